#pragma once
// One page of a printable report: its size in millimetres, background,
// paper data and margins, and the drawing items placed on it (texts,
// pictures, embedded sub-layouts, ...).
//
// Page geometry: one millimetre is 4 pixels of the painting surface, so a
// page covers 4 × Largura by 4 × Altura pixels; the items' X, Y, X2, Y2 are
// in those pixels with the origin at the page's top left corner.
//
// Painting (renderizarPagina) draws kind 7 (text), kind 10 (picture) and,
// while a study is open, kind 14 (sub-layout: the layout file named by the
// item's text, painted at the item's position); other kinds are not
// painted. Placeholders in texts and paths ("[avulsas]", "[quz]", "[rels]",
// "=Nome", "=Indicacao", "=DataAtendimento", "=Idade") are replaced from the
// open study's patient as stores/DadosPaciente.h fills them (an unknown
// value takes its phrase with it). A sub-layout that names a layout already being painted (the
// page itself or one of the layouts that contain it) is not painted again:
// the painting notes why and goes on with the next item.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct CDesenho;
class QPainter;

class CPaginaImpressao {
public:
    QString Nome;               ///< the name it was listed under, or the path it was read from
    QList<CDesenho*> desenhos;  ///< items in painting order (owned)
    std::int32_t Largura = 0;   ///< millimetres
    std::int32_t Altura = 0;    ///< millimetres
    std::int32_t CorFundo = 0;  ///< 0xAARRGGBB; 0 none
    std::int32_t Resolucao = 0;
    std::int32_t IdGrupo = 0;
    QString Tag;
    QString caminho;  ///< the file it was listed or read from
    QString Papel;
    std::int32_t Orientacao = 0;
    std::int32_t MargemEsq = 0, MargemSup = 0, MargemDir = 0, MargemInf = 0;
    bool Desativado = false;
    std::int32_t PageCount = 0;       ///< read, never written
    QString pastaAvulsas;             ///< replaces "[avulsas]" (the opener sets the case folder)
    std::int32_t molduraImagens = 0;  ///< 1: outline every picture's box while painting

    CPaginaImpressao() = default;
    ~CPaginaImpressao();
    CPaginaImpressao(const CPaginaImpressao&) = delete;
    CPaginaImpressao& operator=(const CPaginaImpressao&) = delete;

    /// Paints the items on an open painter with the page's origin moved by
    /// (dx, dy) (each truncated); the painter's state is restored afterwards
    /// and, with `terminar`, the painter is ended. No background is painted.
    /// Notes about items that could not be painted (a sub-layout that
    /// includes itself) go to the log and, when given, to `avisos`.
    void renderizarPagina(QPainter* painter, double dx, double dy, bool terminar, QStringList* avisos = nullptr) const;

    /// `texto` with its placeholders replaced (any letter case) while a
    /// study is open; unchanged otherwise.
    QString substituirMarcadores(const QString& texto) const;

    /// The page painted into an image of 4 × Largura × 3.33 by
    /// 4 × Altura × 3.33 pixels at 320 dots per inch, saved (through a
    /// temporary file and a rename) in the format the path's suffix names.
    /// Returns false, with the reason in `erro`, when nothing was saved.
    bool exportarPaginaJpg(const QString& caminho, QString* erro = nullptr) const;

    /// The background of the exports: CorFundo as 0xAARRGGBB, or opaque
    /// black when it is 0.
    std::uint32_t corFundoExportacao() const;

private:
    void renderizar(QPainter* painter, double dx, double dy, QStringList& emPintura, QStringList* avisos) const;
};

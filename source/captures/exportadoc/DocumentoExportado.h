#pragma once
// The document exporter's input and layout: the description the
// presentation editor wrote into the case folder ("Relatorio.xml" for
// print, preview and PDF; "Apresentacao.xml" for the slide show), read into
// slides and laid out one page per slide.
//
// Coordinates: a detail's x, y, w, h are in the slide's own units, a
// 1024 x 768 slide (the slide show's layout); a report description carries
// no places, so its details are stacked down the page in the order given.
// Pages are A4 landscape; the slide is scaled to the area under the title.
//
// Bad input: a description larger than kLimiteDescricao, one that is not
// well formed (cut short), one without its root element, or one naming a
// picture outside the case folder or that the checked picture reader
// refuses is refused whole, with the reason, and nothing is written.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace exportaDoc {

constexpr qint64 kLimiteDescricao = 8 * 1024 * 1024;
constexpr int kLarguraSlide = 1024;
constexpr int kAlturaSlide = 768;

struct DetalheDoc {
    QString titulo;
    QString caminho;  ///< whole path inside the case folder, or empty
    QString tabela;   ///< lines of ";"-separated cells
    bool temLugar = false;
    double x = 0, y = 0;
    int w = 0, h = 0;
    int posicaoTabela = 1;  ///< 0 above, 1 below, 2 right, 3 left
    QImage imagem;          ///< the picture read, when caminho names one
    bool video = false;     ///< caminho names a video: shown by name
};

struct SlideDoc {
    QString titulo;
    QList<DetalheDoc> detalhes;
};

/// The case folder of `pastaFonte` holding `arquivo`: the folder itself, or
/// the folder + "_imagens" (that of an opened DICOM folder). Empty when
/// neither holds it.
QString pastaCasoDe(const QString& pastaFonte, const QString& arquivo);

/// Reads "<pastaCaso>/Relatorio.xml" (apresentacao false) or
/// "<pastaCaso>/Apresentacao.xml", pictures included. False with the reason.
bool lerDescricao(const QString& pastaCaso, bool apresentacao, QList<SlideDoc>* slides, QString* erro);

/// The page area of a detail (picture box) for a page of `pagina` device
/// units: the slide's places scaled, or the stacked place of detail `i` of
/// `n` for a description without places.
QRectF caixaDetalhe(const DetalheDoc& d, int i, int n, const QRectF& area);

/// A detail's box cut into its body (under a title of `alturaTitulo`), its
/// picture's part and its table's part: with both a picture and a table the
/// table takes the side posicaoTabela names, else each takes the body.
void dividirCaixa(const DetalheDoc& d, const QRectF& caixa, double alturaTitulo, QRectF* corpo, QRectF* figura,
                  QRectF* tabela);

/// The four templates shipped: "SYM3D", "OR3D", "VPC", "SEG"; an unknown
/// name takes the first.
QString modeloValido(const QString& nome);

/// Writes the slides as a PDF at `caminho` (through a temporary file),
/// one page per slide, with the template's heading. False with the reason.
bool gravarPdf(const QList<SlideDoc>& slides, const QString& modelo, const QString& caminho, QString* erro);

/// Writes the slides as an Office Open XML presentation at `caminho`
/// (through a temporary file): one slide per slide, its pictures at their
/// places and its texts as text boxes. False with the reason.
bool gravarPptx(const QList<SlideDoc>& slides, const QString& caminho, QString* erro);

/// Runs the exporter with its command line (kind, source folder, "true" to
/// open the result, template); returns the exit status. Errors go to
/// standard error.
int executarExportador(const QStringList& argumentos);

}  // namespace exportaDoc

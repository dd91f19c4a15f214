#pragma once
// The slides of one presentation: the file "Slide/<name>.sld" of the data
// folder, holding the whole presentation:
//   int32 number of slides; for each slide its 240-byte record (Slide),
//   then four lists, each an int32 count followed by its records: the
//   pictures (ImagemSlide, 944 bytes), the overlays (SobreposicaoSlide,
//   216), the 32-byte records (MarcaSlide) and the curves (CurvaSlide: 216
//   bytes, an int32 count and that many 24-byte points).
// A damaged file gives what it really holds: every count is bounded by the
// bytes present and reading stops where the data end.
//
// A presentation name becomes a file name, so with the data-folder flag it
// must be one safe file name once ".sld" is added; another name is refused.
//
// One column, "Titulo".

#include "stores/CModeloLista.h"
#include "stores/Slide.h"

#include <QList>

class CFatoresPST;
class CRelatoriosPST;

class CSlidePST : public CModeloLista<Slide> {
public:
    /// An empty model; it reads nothing.
    explicit CSlidePST(QObject* pai = nullptr);

    /// carregarArquivo(nome, true, dano).
    bool carregar(const QString& nome, QString* dano = nullptr);
    /// When "<nome>.sld" exists ("Slide/" of the data folder with the flag,
    /// else nome is a whole path without the extension), appends its slides
    /// to the list (the list is not emptied). Returns whether it was there.
    /// `dano` receives why the file did not read whole (a count beyond its
    /// data, bytes left after the last slide, none at all), and is emptied
    /// when it did: such a presentation is never saved back over its file.
    bool carregarArquivo(const QString& nome, bool relativo, QString* dano = nullptr);
    /// Appends a slide.
    void adicionar(Slide* slide);
    /// salvarSlides(nome, true).
    bool salvar(const QString& nome);
    /// Writes the whole list to "<nome>.sld" (see carregarArquivo for the
    /// place), replacing the file; an empty list gives zero slides. False
    /// when not written (the old file is then left whole) or the name is
    /// refused.
    bool salvarSlides(const QString& nome, bool relativo) const;
    /// The file image salvarSlides writes.
    QByteArray imagemApresentacao() const;

    /// The landmark point ids that slide `idSlide` needs, each once, in the
    /// order found: the point ids of its overlays, those of the factors they
    /// name (with their sub-factors, each factor once); then, with an
    /// analyses model, the points and factors of the rows of the analyses its
    /// pictures show. Without a factor model factors add nothing.
    QList<int> pontosNecessarios(int idSlide, const CRelatoriosPST* relatorios, const CFatoresPST* fatores) const;

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    QString textoCabecalho(int secao) const override;
};

/// A presentation read for one look (its slides listed, checked or
/// exported): the model owns what it holds, and the slides go with it, with
/// their pictures. The presentation editor keeps CSlidePST itself, since its
/// records travel between its models.
class ApresentacaoLida : public CSlidePST {
public:
    using CSlidePST::CSlidePST;
    ~ApresentacaoLida() override;
    ApresentacaoLida(const ApresentacaoLida&) = delete;
    ApresentacaoLida& operator=(const ApresentacaoLida&) = delete;
};

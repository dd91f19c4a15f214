#pragma once
// The pictures of one slide, shown from the slide's own list (not owned;
// set by the slide editor after construction, no rows until then). Column 0
// the picture's title ("Sem título" when it has none), column 1 the name of
// the analysis it shows, looked up in the model's own analysis catalogue
// (empty when no analysis has that id). Headers "Titulo", "Relatorio".

#include "stores/CModeloLista.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ImagemSlide.h"

class CImagemSlidePST : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Builds the model with its own analysis catalogue.
    explicit CImagemSlidePST(QObject* pai = nullptr);

    /// The slide's picture list shown (may be null).
    QList<ImagemSlide*>* imagens = nullptr;
    /// Points the model at a slide's picture list and resets it.
    void definirImagens(QList<ImagemSlide*>* lista);

    /// The analysis catalogue that names the pictures' analyses.
    CRelatoriosPST& relatorios() { return m_relatorios; }

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    CRelatoriosPST m_relatorios;
};

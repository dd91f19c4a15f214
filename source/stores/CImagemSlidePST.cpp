/*
 * Shows slide images as a two-column table, title and report name. The model keeps only a pointer
 * to the caller's list and reads it on every call, so the list must outlive its use here;
 * definirImagens swaps it inside a model reset, and null empties the table.
 */
#include "stores/CImagemSlidePST.h"

#include "stores/ListaRegistros.h"

CImagemSlidePST::CImagemSlidePST(QObject* pai) : QAbstractTableModel(pai) {}

void CImagemSlidePST::definirImagens(QList<ImagemSlide*>* lista) {
    beginResetModel();
    imagens = lista;
    endResetModel();
}

int CImagemSlidePST::rowCount(const QModelIndex& pai) const {
    return pai.isValid() || !imagens ? 0 : static_cast<int>(imagens->size());
}

int CImagemSlidePST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 2;
}

QVariant CImagemSlidePST::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || !imagens || indice.row() >= imagens->size()) return {};
    const ImagemSlide* img = imagens->at(indice.row());
    if (indice.column() == 0) {
        const QString t = img->textoTitulo();
        // An untitled image gets a placeholder, so its row is not blank.
        return t.isEmpty() ? QString::fromUtf8("Sem t\xc3\xadtulo") : t;
    }
    if (indice.column() == 1) {
        // Matches the image's report id against the model's own report list; an unknown id leaves
        // the cell empty.
        const CRelatorios* r = buscarPorIdLista(m_relatorios.lista, img->idRel);
        return r ? r->textoNome() : QString();
    }
    return {};
}

QVariant CImagemSlidePST::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) return {};
    if (secao == 0) return QStringLiteral("Titulo");
    if (secao == 1) return QStringLiteral("Relatorio");
    return {};
}

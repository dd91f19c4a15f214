#pragma once
// The table-model part that every record store shares: a list of record
// pointers shown one row per record, with horizontal header texts for the
// display role only (every other request gives an invalid value).
//
// The stores below replace their list only through operations that announce
// a model reset, so attached views re-read it.

#include "stores/ListaRegistros.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

template <class T>
class CModeloLista : public QAbstractTableModel {
public:
    /// The rows. Public: editors and other parts read and replace entries;
    /// after changing it directly call reiniciarModelo.
    QList<T*> lista;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override {
        return pai.isValid() ? 0 : static_cast<int>(lista.size());
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override {
        if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) return {};
        const QString t = textoCabecalho(secao);
        if (t.isNull()) return {};
        return t;
    }

    /// Announces a reset (begin and end together) after the caller changed
    /// the list.
    void anunciarReinicio() {
        beginResetModel();
        endResetModel();
    }

protected:
    explicit CModeloLista(QObject* pai = nullptr) : QAbstractTableModel(pai) {}
    /// The header of column `secao`; a null text for none.
    virtual QString textoCabecalho(int secao) const = 0;
};

/// The first record of a store's list whose leading int32 id equals `id`,
/// or null. Works on every record-store model.
template <class Modelo>
auto buscarPorId(const Modelo& modelo, std::int32_t id) {
    return buscarPorIdLista(modelo.lista, id);
}

/// Announces a reset of the model (begin and end together) so that attached
/// views re-read it after the caller changed its list.
template <class T>
void reiniciarModelo(CModeloLista<T>& modelo) {
    modelo.anunciarReinicio();
}

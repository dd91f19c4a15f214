#pragma once
// The table-model part that every record store shares: a list of record
// pointers shown one row per record, with horizontal header texts for the
// display role only (every other request gives an invalid value).
//
// The stores below replace their list only through operations that announce
// a model reset, so attached views re-read it.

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

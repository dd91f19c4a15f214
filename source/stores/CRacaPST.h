#pragma once
// The races: "Raca/" of the data folder, one "<id>.rca" file of 56 bytes per
// race (see CArmazemFixo). Sorted by id; columns "ID" and "Nome".

#include "stores/CArmazemFixo.h"
#include "stores/Raca.h"

class CRacaPST : public CArmazemFixo<Raca> {
    Q_OBJECT
public:
    /// Loads every race of the folder, sorted by id.
    explicit CRacaPST(QObject* pai = nullptr);

    /// The next free id (see CArmazemFixo).
    int proximoId() const { return proximoIdArmazenado(); }

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    QString textoCabecalho(int secao) const override;
    QString textoNomeRegistro(const Raca& r) const override { return r.textoNome(); }
    void ordenarCarregados() override;
};

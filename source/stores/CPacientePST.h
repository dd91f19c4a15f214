#pragma once
// The local patient list: "Paciente/" of the data folder (created when
// missing), one "<id>.pac" file of 136 bytes per patient (see
// CArmazemFixo). Listing order; columns "ID" and "Nome"/"Name".

#include "stores/CArmazemFixo.h"
#include "stores/Paciente.h"

class CPacientePST : public CArmazemFixo<Paciente> {
    Q_OBJECT
public:
    /// Creates the folder with its parents and loads every patient.
    explicit CPacientePST(QObject* pai = nullptr);

    int proximoId() const { return proximoIdArmazenado(); }
    /// The list becomes the stored patients that the text selects: by id
    /// when it is a whole number, else by name (letter case ignored); all
    /// for an empty text. Listing order; fresh copies of the records.
    void pesquisar(const QString& texto) { pesquisarArmazenados(texto); }

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    QString textoCabecalho(int secao) const override;
    QString textoNomeRegistro(const Paciente& r) const override { return r.textoNome(); }
};

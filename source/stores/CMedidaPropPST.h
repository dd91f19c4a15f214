#pragma once
// The measurement profiles: "MedidaProp/" of the data folder, one
// "<id>.mdp" JSON file per profile (see CArmazemJson). Headers "ID" and
// "Nome" (Portuguese) or "Name".
//
// The store makes sure that three default profiles exist ("0,00mm", "0,0°"
// and "Curva"); a profile whose name has the same name key is taken for the
// default, so the user's changes to them survive every start.

#include "stores/CArmazemJson.h"
#include "stores/MedidaProp.h"

class CMedidaPropPST : public CArmazemJson<MedidaProp> {
    Q_OBJECT
public:
    /// Creates the folder, loads every profile, adds the missing defaults
    /// and loads again.
    explicit CMedidaPropPST(QObject* pai = nullptr);

    /// The name key: white space removed, lower case, and U+00BA, U+02DA
    /// and U+FFFD replaced by the degree sign U+00B0.
    static QString normalizarNome(const QString& texto);
    /// Whether a profile of the list has a name whose key equals `chave`.
    bool existeNome(const QString& chave) const;
    /// Adds `registro` (taking ownership) unless its name is taken: it gets
    /// the id one above the largest of the list, is saved as "<id>.mdp" and
    /// appended. Returns whether it was added and saved; a record not added
    /// is deleted.
    bool adicionarSeAusente(MedidaProp* registro, const QString& chave);
    /// Offers the three default profiles through adicionarSeAusente.
    void criarPadroes();

protected:
    QString textoCabecalho(int secao) const override;
};

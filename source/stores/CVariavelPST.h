#pragma once
// The variables: "Variavel/" of the data folder, one "<name>.var" file of
// 312 bytes per variable, named by the variable's name (see CArmazemFixo).
// Sorted by name byte by byte; one column "Nome".

#include "stores/CArmazemFixo.h"
#include "stores/Variavel.h"

class CVariavelPST : public CArmazemFixo<Variavel> {
    Q_OBJECT
public:
    /// Loads every variable of the folder, sorted by name.
    explicit CVariavelPST(QObject* pai = nullptr);

    /// The file name of a variable: its name reduced to one safe file name
    /// (separators, "..", control characters replaced) and ".var".
    static QString nomeArquivo(const Variavel& variavel);
    /// The whole path of the variable's file in "Variavel/" (nomeArquivo),
    /// the one file a save writes and a delete removes.
    static QString caminhoArquivo(const Variavel& variavel);
    /// Writes the 312 bytes of `registro` to the file `nome` ("Variavel/"
    /// with the flag, which creates the folder; else a whole path),
    /// replacing it; false when it could not be written (the old file is
    /// then left whole). `nome` comes from nomeArquivo, never from typed text.
    static bool salvarVariavel(const QString& nome, const Variavel& registro, bool relativo);

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    QString textoCabecalho(int secao) const override;
    QString textoNomeRegistro(const Variavel& r) const override { return r.textoNome(); }
    void ordenarCarregados() override;
};

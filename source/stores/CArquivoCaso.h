#pragma once
// The case-file object of the data store: reads and writes the binary case
// file "paciente.cef" (see ArquivoCaso.h). It holds no state.

#include "stores/ArquivoCaso.h"

class CArquivoCaso {
public:
    /// salvarCaso of ArquivoCaso.h.
    bool salvarCaso(const QString& arquivo, const ListasPontos& listas, const RegistroCaso& caso,
                    QString* erro = nullptr) const {
        return ::salvarCaso(arquivo, listas, caso, erro);
    }
    /// carregarCaso of ArquivoCaso.h.
    void carregarCaso(const QString& arquivo, RegistroCaso* caso, ListasPontos* listas = nullptr) const {
        ::carregarCaso(arquivo, caso, listas);
    }
};

#pragma once
// The windowed form of the user-interaction seam: QMessageBox.

#include "app/CInteracaoUsuario.h"

class CInteracaoUsuarioJanela : public CInteracaoUsuario {
public:
    int mostrar(const Mensagem& m) override;
    bool escolherImpressora(QPrinter& impressora) override;
};

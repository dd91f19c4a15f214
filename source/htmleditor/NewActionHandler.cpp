#include "htmleditor/NewActionHandler.h"

#include "app/CInteracaoUsuario.h"

#include <QString>

namespace htmleditor {

void NewActionHandler::execute(const TextCommand& command) {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Informacao;
    m.titulo = QStringLiteral("Acao externa");
    // One arg() with both values: a "%2" inside the action is not replaced again.
    m.texto = QStringLiteral("Acao '%1' disparada pelo atalho '%2'.")
                  .arg(QString::fromStdString(command.action), QString::fromStdString(command.shortcut));
    m.botoes = CInteracaoUsuario::Ok;
    m.padrao = CInteracaoUsuario::Ok;
    mostrarMensagem(m);
}

}  // namespace htmleditor

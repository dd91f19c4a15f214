/*
 * Routes a report request to the one installed editor, a process-wide slot, or without one to the
 * one-shot actions or the notice.
 */
#include "reports/ReportEditorRequest.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "reports/AcoesRelatorio.h"
#include "reports/LinhaComandoRelatorio.h"

namespace {

// A local static is built on first use, so the slot exists however early an editor is installed.
EditorRelatorio& editorAtual() {
    static EditorRelatorio editor;
    return editor;
}

}  // namespace

EditorRelatorio instalarEditorRelatorio(EditorRelatorio editor) {
    EditorRelatorio anterior = std::move(editorAtual());
    editorAtual() = std::move(editor);
    return anterior;
}

bool ReportEditorRequest::execute() const {
    // An installed editor gets one-shot actions too, and its false is final: nothing falls through
    // to the code below.
    if (editorAtual()) return editorAtual()(*this);
    if (!ehAcaoJanelaRelatorio(action)) return executarAcaoRelatorio(*this);
    return avisarEditorIndisponivel(*this);
}

bool avisarEditorIndisponivel(const ReportEditorRequest& pedido) {
    gravarLog(QStringLiteral("[OzraDxViewer] editor de relatorios nao disponivel: acao '%1', relatorio '%2'")
                  .arg(pedido.action, pedido.reportPath));
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("O editor de relatórios não está disponível nesta versão."),
                             QStringLiteral("The report editor is not available in this version.")));
    return false;
}

bool ReportEditorRequest::executeEdit() const {
    // The method is const, so the action is changed in a copy, hooks included.
    ReportEditorRequest copia = *this;
    copia.action = QStringLiteral("editar");
    return copia.execute();
}

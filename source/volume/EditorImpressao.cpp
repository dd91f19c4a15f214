/*
 * Resolves a layout name to a file, loads it, records it in the study and hands it to the
 * installed opener. Both public functions share one process-wide opener slot, so a window appears
 * only if an opener was installed before the call.
 */
#include "volume/EditorImpressao.h"

#include "app/Log.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/CBuildPST.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "volume/CVolumeCTR.h"

#include <QFileInfo>

namespace {

// The local static is built on first use, so an opener can be installed even during another file's
// static initialisation.
AbridorEditorImpressao& abridorAtual() {
    static AbridorEditorImpressao abridor;
    return abridor;
}

/// The file of the listed page named `nome` (by path or listed name,
/// ignoring case); empty when none.
QString arquivoListado(CBuildPST* dados, const QString& nome) {
    if (!dados) return QString();
    for (const QList<CPaginaImpressao*>* lista : {dados->layoutsImpressao(), dados->layoutsImpressaoCaso()})
        for (const CPaginaImpressao* p : *lista)
            if (p &&
                (p->caminho.compare(nome, Qt::CaseInsensitive) == 0 || p->Nome.compare(nome, Qt::CaseInsensitive) == 0))
                return p->caminho;
    return QString();
}

}  // namespace

AbridorEditorImpressao instalarAbridorEditorImpressao(AbridorEditorImpressao abridor) {
    // A moved-from std::function has an unspecified value, so the slot is refilled at once.
    AbridorEditorImpressao anterior = std::move(abridorAtual());
    abridorAtual() = std::move(abridor);
    return anterior;
}

std::shared_ptr<CPaginaImpressao> abrirEditorImpressao(CVolumeCTR* contexto, const QString& nome) {
    const QString procurado = nome.trimmed();
    if (procurado.isEmpty()) return nullptr;
    QString arquivo = arquivoListado(contexto ? contexto->dados : nullptr, procurado);
    // The name comes lower-cased from the templates tree: the file is found
    // whatever the case of its name on disk.
    if (arquivo.isEmpty()) arquivo = ozra::plataforma::encontrarSemCaixa(procurado);
    // Also stops a listed page whose file is gone, or a folder; the study is still unchanged here.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        gravarLog(QStringLiteral("[OzraDxViewer] layout de impressao nao encontrado: %1").arg(procurado));
        return nullptr;
    }
    std::shared_ptr<CPaginaImpressao> layout = carregarLayoutImpressao(arquivo);
    const QString pasta = contexto ? contexto->pastaCaso : QFileInfo(arquivo).absolutePath();
    layout->pastaAvulsas = pasta;
    if (contexto) contexto->layoutRelatorioAtual = layout;
    // Calling an empty std::function throws, hence the test; study and opener share the same
    // layout object.
    if (abridorAtual())
        abridorAtual()(layout, pasta);
    else
        gravarLog(QStringLiteral("[OzraDxViewer] editor de impressao nao instalado: %1").arg(arquivo));
    return layout;
}

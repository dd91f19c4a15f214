#include "captures/CfrmEditor.h"

#include "app/Traducao.h"
#include "app/ui/AvisoIndisponivel.h"
#include "stores/CPaginaImpressao.h"
#include "stores/ListagemPastas.h"

#include <QCoreApplication>
CfrmEditor::CfrmEditor(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(791, 516);
    setWindowTitle(QStringLiteral("Form"));
    m_aviso = instalarAvisoIndisponivel(
        this, textoIdioma(QStringLiteral("O editor de páginas de impressão ainda não está disponível nesta versão."),
                          QStringLiteral("The print page editor is not available in this version yet.")));
}

void CfrmEditor::setRelatorio(std::shared_ptr<CPaginaImpressao> relatorio) {
    if (!relatorio) return;
    m_relatorio = std::move(relatorio);
    setWindowTitle(m_relatorio->Nome);
}

void CfrmEditor::carregarPasta(const QString& pasta) {
    m_pasta = pasta;
    m_arquivos.clear();
    for (const QString& nome : listarArquivos(pasta, QStringLiteral("*.jpg"))) {
        QCoreApplication::processEvents();
        adicionarArquivo(QStringLiteral("%1/%2").arg(pasta, nome));
    }
}

void CfrmEditor::adicionarArquivo(const QString& caminho) {
    if (caminho.contains(QLatin1String("nada.jpg"))) return;
    m_arquivos << caminho;
}

#include "reports/ui/ProgramaRelatorio.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "app/FiltroExcecao.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/TraducaoQt.h"
#include "app/Versao.h"
#include "app/ui/CInteracaoUsuarioJanela.h"
#include "app/ui/RegrasInterface.h"
#include "platform/LogPlataforma.h"
#include "reports/LinhaComandoRelatorio.h"
#include "reports/ui/ReportEditorWindow.h"
#include "voice/ReconhecimentoFala.h"

#include <QApplication>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdio>

namespace {

/// The visible top-level windows: the editor's, or the document editor a
/// document action opened.
QStringList titulosJanelasVisiveis() {
    QStringList titulos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow()) titulos << w->windowTitle();
    return titulos;
}

}  // namespace

PreparoProgramaRelatorio::PreparoProgramaRelatorio() {
    // The names the viewer's settings and windows go by, so both programs
    // share them.
    QCoreApplication::setApplicationName(QStringLiteral("Ozra Viewer"));
    QCoreApplication::setOrganizationName(QStringLiteral("QUZ Software"));
    QCoreApplication::setApplicationVersion(versaoPrograma());
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"));

    if (!CInteracaoUsuario::atual()) {
        const QString roteiro = QString::fromLocal8Bit(qgetenv("OZRADX_RESPOSTAS"));
        if (!roteiro.isEmpty())
            m_interacao = std::make_unique<CInteracaoUsuarioRoteiro>(roteiro);
        else
            m_interacao = std::make_unique<CInteracaoUsuarioJanela>();
        CInteracaoUsuario::instalar(m_interacao.get());
    }

    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->carregarIni();
    if (cfg->idioma.startsWith(QLatin1String("ar"))) qApp->setLayoutDirection(Qt::RightToLeft);
    // The editor's windows follow the viewer's size, Esc, naming and wheel
    // rules, and Qt's own buttons speak the interface's language.
    instalarRegrasInterface();
    aplicarTraducaoQt();
    ozra::plataforma::definirFuncaoLog(&gravarLog);
    gravarLog(QStringLiteral("[OzraReport] programa de laudos iniciado"));

    // The templates and catalogues the editor reads come from the data
    // folder; what the program ships is copied there as the viewer does.
    const ozra::dados::ResultadoInstalacao dados =
        ozra::dados::instalarDadosDistribuidos(ozra::dados::pastaDistribuida(), cfg->pastaDados);
    if (!dados.manifestoLido)
        gravarLog(QStringLiteral("[OzraReport] dados do programa ausentes em %1").arg(ozra::dados::pastaDistribuida()));
    for (const QString& f : dados.falhas) gravarLog(QStringLiteral("[OzraReport] dado nao copiado: %1").arg(f));

    // The document editor's AI panel and dictation read their keys here,
    // on the UI thread, once.
    prepararServicosFala();
    instalarFiltroExcecao();
    instalarTratadorMensagens();
}

PreparoProgramaRelatorio::~PreparoProgramaRelatorio() {
    if (m_interacao && CInteracaoUsuario::atual() == m_interacao.get()) CInteracaoUsuario::instalar(nullptr);
}

int rodarOzraReport(const QStringList& argumentos) {
    const LinhaComandoRelatorio linha = lerLinhaComandoRelatorio(argumentos);
    if (!linha.erro.isEmpty()) {
        gravarLog(QStringLiteral("[OzraReport] linha de comando recusada (%1): %2")
                      .arg(argumentos.join(QLatin1Char(' ')), linha.erro));
        // No message box: the viewer runs the program waited for, once per
        // picture of an assessment group ("cortar", a word of the older
        // program), and a box per run would pile up behind it. Whoever runs
        // it by hand reads standard error.
        std::fprintf(stderr, "OzraReport: %s\n", linha.erro.toLocal8Bit().constData());
        return 2;
    }
    const ReportEditorRequest& pedido = linha.pedido;
    gravarLog(QStringLiteral("[OzraReport] acao '%1', relatorio '%2', pasta do paciente '%3'")
                  .arg(pedido.action, pedido.reportPath, pedido.patientPath));

    const EditorRelatorio anterior = instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    const bool feito = pedido.execute();
    int codigo = feito ? 0 : 1;
    if (feito && linha.janela) {
        const QStringList titulos = titulosJanelasVisiveis();
        for (const QString& t : titulos) gravarLog(QStringLiteral("[OzraReport] janela aberta: %1").arg(t));
        // A document action whose dialog was cancelled leaves no window:
        // nothing to wait for.
        if (!titulos.isEmpty()) {
            QApplication::setQuitOnLastWindowClosed(true);
            codigo = QApplication::exec();
        }
    }
    if (!feito) gravarLog(QStringLiteral("[OzraReport] acao '%1' nao realizada").arg(pedido.action));
    // Windows hidden but alive (the one that carries a document action)
    // go before the application object.
    ReportEditorWindow::closeAllEditors();
    QList<QPointer<ReportEditorWindow>> restantes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<ReportEditorWindow*>(w)) restantes << e;
    for (const QPointer<ReportEditorWindow>& e : restantes) delete e.data();
    instalarEditorRelatorio(anterior);
    gravarLog(QStringLiteral("[OzraReport] encerrado com codigo %1").arg(codigo));
    return codigo;
}

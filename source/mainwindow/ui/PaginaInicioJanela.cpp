#include "mainwindow/ui/PaginaInicioJanela.h"

#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "portas/IJanelaInicio.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QObject>

namespace {

/// The port, owned by the window (a child object), so a page outliving
/// nothing keeps a valid pointer while the window lives.
class PortaInicioJanela : public QObject, public IJanelaInicio {
public:
    explicit PortaInicioJanela(QUZ3dView* janela) : QObject(janela), m_janela(janela) {
        setObjectName(QStringLiteral("portaInicioJanela"));
    }
    void abrirG(QString arq) override { m_janela->abrirG(arq); }
    void abrirG(QString arq, int tp) override { m_janela->abrirG(arq, tp); }
    void abrirPasta(QString ch) override { m_janela->abrirPasta(ch); }
    void abrirPastaBln(QString ch, QWidget* fechar) override { m_janela->abrirPastaBln(ch, fechar); }
    void showMessage(QString msg, QString controle, QString p) override { m_janela->showMessage(msg, controle, p); }
    void mensagemTrayIcon(QString titulo, QString msg, QString controle) override {
        m_janela->mensagemTrayIcon(titulo, msg, controle);
    }
    bool encerrarPrograma(int codigo) override {
        // As the exit command: the window's close asks about an unsaved
        // study, and a cancelled close keeps the program running.
        if (!m_janela->close()) return false;
        QCoreApplication::exit(codigo);
        return true;
    }
    IJanelaPrincipal* janelaPrincipal() override { return m_janela; }
    void salvarComoDicomMultiArquivos() override { m_janela->converterAtor_MF(); }
    QString descompactaEzip(QString arquivo) override { return m_janela->descompactaEzip(arquivo); }
    void addGaleria(QString arquivo) override { m_janela->addGaleria(arquivo); }
    void abrirOzraCloud(bool exame) override { m_janela->abrirOzraCloud(exame); }

private:
    QUZ3dView* m_janela;
};

PortaInicioJanela* portaDe(QUZ3dView* janela) {
    if (auto* p =
            janela->findChild<PortaInicioJanela*>(QStringLiteral("portaInicioJanela"), Qt::FindDirectChildrenOnly))
        return p;
    return new PortaInicioJanela(janela);
}

}  // namespace

CfrmInicio* paginaInicioAberta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmInicio"))
            if (auto* p = qobject_cast<CfrmInicio*>(w)) return p;
    return nullptr;
}

CfrmInicio* mostrarPaginaInicio(QUZ3dView* janela) {
    CfrmInicio* pagina = paginaInicioAberta();
    if (!pagina) {
        pagina = new CfrmInicio(janela->window());
        pagina->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    pagina->janela = portaDe(janela);
    pagina->show();
    QCoreApplication::processEvents();
    pagina->setRecentes(janela->dados());
    return pagina;
}

CfrmWelcomeWorkstation* paginaBoasVindasAberta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmWelcomeWorkstation"))
            if (auto* p = qobject_cast<CfrmWelcomeWorkstation*>(w)) return p;
    return nullptr;
}

CfrmWelcomeWorkstation* mostrarPaginaBoasVindas(QUZ3dView* janela) {
    CfrmWelcomeWorkstation* pagina = paginaBoasVindasAberta();
    if (!pagina) pagina = new CfrmWelcomeWorkstation(janela);
    pagina->janela = portaDe(janela);
    pagina->show();
    QCoreApplication::processEvents();
    pagina->popularRecentes(janela->dados());
    return pagina;
}

QWidget* mostrarPaginaInicial(QUZ3dView* janela) {
    if (configuracaoGlobal()->valor(QStringLiteral("RecursosNovos")) == QLatin1String("S"))
        return mostrarPaginaBoasVindas(janela);
    return mostrarPaginaInicio(janela);
}

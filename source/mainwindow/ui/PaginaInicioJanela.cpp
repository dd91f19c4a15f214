#include "mainwindow/ui/PaginaInicioJanela.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/PostagemInterface.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "portas/IJanelaInicio.h"
#include "volume/CasoExemplo.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <thread>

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

/// The example case's thread, a child of the window: the window's end
/// waits for it (a case folder is written aside and renamed whole, but the
/// DICOM guard it reads through goes with the process).
class PreparoCasoExemplo : public QObject {
public:
    PreparoCasoExemplo(QUZ3dView* janela, const QString& serie) : QObject(janela), m_serie(serie) {
        setObjectName(QStringLiteral("preparoCasoExemplo"));
        auto pronto = m_pronto;
        QPointer<PreparoCasoExemplo> eu(this);
        m_thread = std::thread([serie, pronto, eu] {
            prepararCasoExemplo(serie);
            pronto->store(true);
            ozra::volume::postarNaInterface([eu] {
                if (eu) eu->terminou();
            });
        });
    }
    ~PreparoCasoExemplo() override {
        if (m_thread.joinable()) m_thread.join();
    }
    bool emPreparo() const { return !m_pronto->load(); }
    const QString& serie() const { return m_serie; }
    /// Blocks until the case is made; the page's refresh still comes from
    /// the thread's posted end.
    void aguardar() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    void terminou() {
        if (m_thread.joinable()) m_thread.join();
        // The examples the page listed before the case was made.
        if (CfrmWelcomeWorkstation* pagina = paginaBoasVindasAberta()) pagina->atualizarExemplosListados();
    }

    const QString m_serie;
    std::shared_ptr<std::atomic<bool>> m_pronto = std::make_shared<std::atomic<bool>>(false);
    std::thread m_thread;
};

PreparoCasoExemplo* preparoDe(QUZ3dView* janela) {
    return janela->findChild<PreparoCasoExemplo*>(QStringLiteral("preparoCasoExemplo"), Qt::FindDirectChildrenOnly);
}

/// Whether `caminho` (a file or a folder) lies in the series folder `serie`.
bool naSerie(const QString& serie, const QString& caminho) {
    if (caminho.isEmpty() || serie.isEmpty()) return false;
    const QFileInfo info(caminho);
    const QString pasta = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    return pasta.compare(QDir::cleanPath(QFileInfo(serie).absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

}  // namespace

void prepararCasoExemploAoFundo(QUZ3dView* janela) {
    const QString serie = serieExemplo();
    if (preparoDe(janela) || !QFileInfo(serie).isDir()) return;
    // Made once: a later start finds it and reads nothing.
    if (QFileInfo(serie + QStringLiteral("_imagens/paciente.cef")).isFile()) return;
    new PreparoCasoExemplo(janela, serie);
}

bool casoExemploEmPreparo(QUZ3dView* janela) {
    const PreparoCasoExemplo* p = preparoDe(janela);
    return p && p->emPreparo();
}

bool naSerieExemplo(const QString& caminho) {
    return naSerie(serieExemplo(), caminho);
}

void aguardarCasoExemplo(QUZ3dView* janela, const QString& caminho) {
    PreparoCasoExemplo* p = preparoDe(janela);
    if (!p || !p->emPreparo() || !naSerie(p->serie(), caminho)) return;
    gravarLog(QStringLiteral("[OzraDxViewer] Abertura aguarda o caso do exemplo: %1").arg(p->serie()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    p->aguardar();
    QApplication::restoreOverrideCursor();
}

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

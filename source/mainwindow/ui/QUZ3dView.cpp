#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/ui/Janelas.h"
#include "mainwindow/ui/AcoesDialogosShell.h"
#include "ui_QUZ3dView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSplashScreen>

namespace {
// Swallows mouse and keyboard input of the whole application while the
// splash screen is visible; removes itself once the splash is gone.
class FiltroEntradaSplash : public QObject {
public:
    explicit FiltroEntradaSplash(QSplashScreen* splash) : QObject(qApp), m_splash(splash) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (!m_splash || !m_splash->isVisible()) {
            qApp->removeEventFilter(this);
            deleteLater();
            return QObject::eventFilter(alvo, e);
        }
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::ShortcutOverride:
                return true;
            default:
                return QObject::eventFilter(alvo, e);
        }
    }

private:
    QPointer<QSplashScreen> m_splash;
};
}  // namespace

QUZ3dView::QUZ3dView(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("QUZ3dView"));
    m_splash = qobject_cast<QSplashScreen*>(encontrarJanelaPorNome(QStringLiteral("splash")));
    if (m_splash && m_splash->isVisible()) qApp->installEventFilter(new FiltroEntradaSplash(m_splash));
    informarProgresso(1);

    montarInterface();
    informarProgresso(60);

    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->traduzirTela(this);
    informarProgresso(80);
    cfg->restaurarJanela(QStringLiteral("principal"), nullptr, this);
    cfg->lerEstiloSeta();
    cfg->definirOuvinte(this);
    informarProgresso(100);
    ligarDialogosShell(this);
}

QUZ3dView::~QUZ3dView() {
    if (configuracaoGlobal()->ouvinte == this) configuracaoGlobal()->definirOuvinte(nullptr);
}

void QUZ3dView::informarProgresso(int percentual) {
    if (!m_splash || !m_splash->isVisible()) return;
    m_splash->showMessage(QStringLiteral("Loading %1%...").arg(percentual), Qt::AlignHCenter | Qt::AlignBottom, Qt::white);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QUZ3dView::montarInterface() {
    ui.reset(new Ui_QUZ3dView);
    ui->setupUi(this);
    // The form's own style sheet only serves the form designer; the program's
    // look comes from the application's style sheet and the widget style
    // sheets of the form.
    setStyleSheet(QString());
    setWindowTitle(QCoreApplication::applicationName());
    setWindowIcon(QIcon(QStringLiteral(":/img/Icons/ozra.png")));

    connect(ui->actionSair, &QAction::triggered, this, &QWidget::close);
    connect(ui->actionSobre, &QAction::triggered, this, [] {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    });
}

int QUZ3dView::podeExecutar(QString arquivo) {
    switch (tipoAbertura(arquivo)) {
        case TipoAbertura::Nenhum:
            break;
        case TipoAbertura::PastaDoArquivo:
        case TipoAbertura::Pacote:
        case TipoAbertura::Arquivo:
            // Opening studies arrives with the volume subsystem; until then the
            // window opens empty and says why.
            gravarLog(QStringLiteral("[OzraDxViewer] Abertura de estudos indisponivel nesta versao: '%1'").arg(arquivo));
            break;
    }
    showMaximized();
    return 0;
}

QUZ3dView::TipoAbertura QUZ3dView::tipoAbertura(const QString& arquivo) {
    if (arquivo.isEmpty()) return TipoAbertura::Nenhum;
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == QLatin1String("cef") || ext == QLatin1String("plan") || ext == QLatin1String("dcm"))
        return TipoAbertura::PastaDoArquivo;
    if (ext == QLatin1String("ezip") || ext == QLatin1String("zip")) return TipoAbertura::Pacote;
    return TipoAbertura::Arquivo;
}

void QUZ3dView::atualizarControles() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString esquema = cfg->valor(QStringLiteral("Schema"));
    const QString texto = cfg->valor(QStringLiteral("VW") + esquema);
    for (const QString& entrada : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList partes = entrada.split(QLatin1Char(','));
        if (partes.size() < 2) continue;
        bool ok = false;
        const int id = partes.at(0).trimmed().toInt(&ok);
        if (!ok || id < 1 || id > 38) continue;
        if (QWidget* w = controlesBarra.value(id)) w->setVisible(partes.at(1).trimmed() == QLatin1String("1"));
    }
}

void QUZ3dView::showMessage(const QString& msg, const QString& controle, const QString& parametro1) {
    QString texto = msg;
    if (!controle.isEmpty()) {
        for (const Traducao& e : *configuracaoGlobal()->listaTraducao())
            if (e.Controle == controle) {
                texto = e.Texto;
                break;
            }
    }
    texto.replace(QStringLiteral("%0"), parametro1);
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto);
}

void QUZ3dView::closeEvent(QCloseEvent* e) {
    const QRect g = geometry();
    configuracaoGlobal()->salvarJanela(QStringLiteral("principal"), g.x(), g.y(), g.width(), g.height());
    QMainWindow::closeEvent(e);
}

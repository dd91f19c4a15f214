#include "mainwindow/inicio/InicioPrograma.h"
#include "app/Versao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/FiltroExcecao.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/TraducaoQt.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/CAplicacao3d.h"
#include "app/ui/CInteracaoUsuarioJanela.h"
#include "app/ui/IConversaoDicom.h"
#include "app/ui/VerificacaoOpenGL.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/MarcadorBeta.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/CanalMandibular.h"
#include "mainwindow/ui/segmentacao/SegmentacaoDental.h"
#include "platform/LogPlataforma.h"
#include "platform/MemoriaProcesso.h"
#include "views/slices/CCranio.h"
#include "voice/ReconhecimentoFala.h"
#include "volume/CDlgSeries.h"
#include "volume/ConversaoDicomEstudo.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QSplashScreen>
#include <QSurfaceFormat>

#include <QTimer>

#include <QVTKOpenGLNativeWidget.h>

#include <cstring>
#include <exception>
#include <memory>

ObservadorInicio::~ObservadorInicio() = default;

bool deveMostrarSplash(const QString& arquivoAbrir, const QStringList& argumentos) {
    return arquivoAbrir.isEmpty() && !(argumentos.size() > 2 && argumentos.at(2) == QLatin1String("reabrir"));
}

namespace {
// The interaction seam for this process: message boxes, or the scripted
// answers a test asked for through OZRADX_RESPOSTAS.
std::unique_ptr<CInteracaoUsuario> criarInteracao() {
    const QString roteiro = QString::fromLocal8Bit(qgetenv("OZRADX_RESPOSTAS"));
    if (!roteiro.isEmpty()) return std::make_unique<CInteracaoUsuarioRoteiro>(roteiro);
    return std::make_unique<CInteracaoUsuarioJanela>();
}
}  // namespace

int programaPrincipal(int argc, char** argv, ObservadorInicio* observador) {
    // Before any thread: one heap for every thread, so that what a worker
    // frees can go back to the system (MemoriaProcesso.h says why).
    ozra::plataforma::usarHeapUnico();

    // The network layer's start-up step: it must come before the
    // application object (a static initialiser would be dropped from our
    // static libraries).
    prepararRedeInicio();

    // Every OpenGL surface uses the format of the VTK views.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat(false));

    // High-DPI switch, before the application object exists.
    if (argc > 1 && std::strcmp(argv[1], "1") == 0) QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    if (argc > 1 && std::strcmp(argv[1], "2") == 0) QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);

    // The application object with the names its settings and windows go by.
    CAplicacao3d app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ozra Viewer"));
    QCoreApplication::setOrganizationName(QStringLiteral("QUZ Software"));
    QCoreApplication::setApplicationVersion(versaoPrograma());
    // The pages' style sheets name the Windows fonts "Segoe UI" and
    // "Consolas", missing on Debian: DejaVu (fonts-dejavu-core) stands in.
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"));

    std::unique_ptr<CInteracaoUsuario> interacao;
    if (!CInteracaoUsuario::atual()) {
        interacao = criarInteracao();
        CInteracaoUsuario::instalar(interacao.get());
    }
    struct Desinstalar {
        CInteracaoUsuario* impl;
        ~Desinstalar() {
            if (impl && CInteracaoUsuario::atual() == impl) CInteracaoUsuario::instalar(nullptr);
        }
    } desinstalar{interacao.get()};

    // The settings, then the log of the platform layer through the program log.
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->carregarIni();
    // Qt's own buttons and dialogs speak the interface's language.
    if (!aplicarTraducaoQt()) gravarLog(QStringLiteral("[OzraDxViewer] traducao do Qt para portugues ausente"));
    gravarLog(QStringLiteral("[OzraDxViewer] Aplicacao iniciada e configuracoes carregadas"));
    // The platform layer (the DICOM guard among it) logs through the program log.
    ozra::plataforma::definirFuncaoLog(&gravarLog);
    // The cloud's address and the application key (from the credential
    // storage) are read here, once, so that a worker's first request to the
    // cloud never waits on them.
    prepararAcessoNuvem();
    // The voice services' addresses and the keys this installation keeps in
    // the keyring, likewise read once here: a recognition's worker never
    // waits on the keyring.
    prepararServicosFala();

    // The conversion window of the shell converts through the study's import.
    static ConversaoDicomEstudo conversao;
    if (!conversaoDicom()) definirConversaoDicom(&conversao);
    // The shell's series choice is the study's series dialog.
    // (Its callers know the identifiers only: no preview.)
    if (!abridoresJanelas().escolherSerie)
        abridoresJanelas().escolherSerie = [](const QStringList& uids) {
            QList<RegistroSerie> series;
            for (const QString& u : uids) series.append({u, {}});
            return CDlgSeries::escolher(series);
        };

    // The exported canal generation forwards to the window's implementation.
    instalarCanalMandibular();
    // The guided guide flow's automatic mode reaches the dental segmentation
    // through the study.
    instalarSegmentacaoDental();

    // Crashes and Qt messages go to the log from here on.
    instalarFiltroExcecao();
    instalarTratadorMensagens();

    // A video card or driver without what the views need ends the program with a message.
    QString motivo;
    if (!verificarOpenGL(motivo)) {
        gravarLog(QStringLiteral("[CRASH] Placa de video/driver incompativel - %1").arg(motivo));
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Critico;
        m.titulo =
            textoIdioma(QStringLiteral("Placa de video incompativel"), QStringLiteral("Incompatible graphics card"));
        m.texto = textoIdioma(
            QStringLiteral(
                "Nao foi possivel inicializar o OpenGL necessario para exibir o Ozra Dx Viewer.\n\nA placa de video ou "
                "o "
                "driver instalado nesta maquina nao suportam o recurso exigido (OpenGL 3.2 ou superior).\n\nAtualize o "
                "driver de video pelo site do fabricante da placa (nao apenas pelo Windows Update) e tente novamente. "
                "Se "
                "o computador tiver duas placas de video (integrada e dedicada), configure o Windows para usar a placa "
                "dedicada com este programa."),
            QStringLiteral(
                "Could not initialize the OpenGL support required to display Ozra Dx Viewer.\n\nThe graphics card or "
                "driver installed on this machine does not support the required feature (OpenGL 3.2 or higher).\n\n"
                "Update the graphics driver from the card manufacturer's website (not just Windows Update) and try "
                "again. If this computer has two graphics cards (integrated and dedicated), configure Windows to use "
                "the dedicated card with this program."));
        m.botoes = CInteracaoUsuario::Ok;
        m.padrao = CInteracaoUsuario::Ok;
        mostrarMensagem(m);
        return 1;
    }

    // The splash, unless a file to open or a command line says otherwise.
    const bool mostrarSplash = deveMostrarSplash(cfg->arquivoAbrir, QCoreApplication::arguments());
    QPixmap imagem(QStringLiteral(":/img/img/%1.png").arg(cfg->nomeProduto.toLower()));
    QSplashScreen splash(imagem);
    splash.setObjectName(QStringLiteral("splash"));
    centralizarNaJanelaPrincipal(&splash);
    auto* versao = new QLabel(&splash);
    QFont fonte = versao->font();
    fonte.setPointSize(18);
    fonte.setWeight(75);
    versao->setFont(fonte);
    versao->resize(150, 50);
    versao->move(740, 280);
    versao->setAttribute(Qt::WA_TranslucentBackground);
    versao->setText(QCoreApplication::applicationVersion());
    versao->setStyleSheet(QStringLiteral("color:white"));

    if (mostrarSplash) {
        splash.showMessage(textoIdioma(QStringLiteral("Iniciando..."), QStringLiteral("Initiating...")),
                           Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom, Qt::white);
        splash.repaint();
        splash.show();
        versao->show();
        QTimer::singleShot(5000, &splash, &QWidget::close);
    }
    if (observador) observador->splashCriado(&splash, mostrarSplash);

    registrarRotinas();
    // The study dialogs' skull windows are the slice views'.
    registrarJanelaCranio();

    // The window is built while the splash shows.
    QCoreApplication::processEvents();
    gravarLog(QStringLiteral("[OzraDxViewer] Construindo janela principal (QUZ3dView)"));

    // A failure while building or running the window is logged and passed on.
    try {
        QUZ3dView janela;
        gravarLog(QStringLiteral("[OzraDxViewer] QUZ3dView construido - parametroReabrir=nao-nulo"));
        if (observador) observador->janelaConstruida(&janela);
        const QString arquivo = cfg->arquivoAbrir;
        gravarLog(QStringLiteral("[OzraDxViewer] Argumento de podeExecutar avaliado: '%1' - chamando podeExecutar()")
                      .arg(arquivo));
        if (janela.podeExecutar(arquivo) != 0) {
            gravarLog(QStringLiteral("[OzraDxViewer] podeExecutar retornou negativo - encerrando aplicacao"));
            return 0;
        }
        gravarLog(QStringLiteral("[OzraDxViewer] podeExecutar() concluido - finalizando splash"));
        splash.finish(&janela);
        // The update check never holds the window back: it asks once the
        // window shows, in the event loop.
        QTimer::singleShot(0, &janela, [&janela] { verificarAtualizacaoJanela(&janela); });
        gravarLog(QStringLiteral("[OzraDxViewer] Carregamento concluido - entrando no loop principal"));
        if (observador) observador->antesDoLaco();
        return QCoreApplication::exec();
    } catch (const std::exception& e) {
        gravarLog(
            QStringLiteral("[CRASH] Excecao nao tratada escapou da construcao ou execucao da janela principal: %1")
                .arg(QString::fromUtf8(e.what())));
        throw;
    } catch (...) {
        gravarLog(QStringLiteral(
            "[CRASH] Excecao desconhecida nao tratada escapou da construcao ou execucao da janela principal"));
        throw;
    }
}

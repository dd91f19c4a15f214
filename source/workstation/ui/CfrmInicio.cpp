/*
 * Builds and runs the viewer's start page, a tabbed window where the user picks a case from
 * recents, a folder scan, examples, courses, a cloud or clinic server or a PACS, and passes it on
 * through janela. The constructor creates the controls (montar), connects them (ligar), then loads
 * settings and hides tabs. trocouTab fills a tab on entry and sets listaAtual, on which the
 * context menu acts. List items carry their data in tool tips and status tips, which the
 * double-click slots read back. Clinic-server requests need parseServidorSO to have set
 * enderecoServidor first.
 */
#include "workstation/ui/CfrmInicio.h"

#include "analysis/CfrmDicomInfo.h"
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CLoginNuvem.h"
#include "app/CofreSenhas.h"
#include "app/Log.h"
#include "app/RecusaImagem.h"
#include "app/TextoWindows1252.h"
#include "app/Traducao.h"
#include "app/Versao.h"
#include "app/ui/ProgressoTrabalho.h"
#include "cloud/ArquivosNuvem.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/CGuardaDicom.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "portas/IJanelaInicio.h"
#include "portas/IJanelaPrincipal.h"
#include "stores/ArquivoCaso.h"
#include "stores/CBuildPST.h"
#include "stores/ListaRecentes.h"
#include "stores/Paciente.h"
#include "stores/RegistroCaso.h"
#include "web/CaminhosServidorClinica.h"
#include "web/DownloadArquivo.h"
#include "web/RequisicaoHttp.h"
#include "web/ServidorImagens.h"
#include "workstation/FerramentaSync.h"
#include "workstation/PacienteDicom.h"
#include "workstation/PacsDicom.h"
#include "workstation/ProtocoloProcessos.h"
#include "workstation/ui/CFrmProcessos.h"
#include "workstation/ui/DownloadsInicio.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <type_traits>

// Plain pointers to the page's controls, null until montar fills them. The struct owns none of
// them: the Qt parent tree deletes the widgets and the destructor frees just this struct. montar
// gives each control an object name equal to its member name, and trocouTab and selecionaRecente
// compare such names, so renaming a tab page or the course list in one place alone breaks those
// tests.
struct CfrmInicio::Controles {
    QTabWidget* tabInicio = nullptr;
    QWidget *tabRec = nullptr, *tabPaciente = nullptr, *tabExemplos = nullptr, *tabCursos = nullptr, *tab_2 = nullptr,
            *tab_3 = nullptr;
    QLabel *label_2 = nullptr, *lblVersao = nullptr;
    QPushButton* btnFechar = nullptr;
    QCommandLinkButton* btnEnglish = nullptr;
    QToolButton *btnFb = nullptr, *btnQUZ = nullptr, *btnYtube = nullptr;
    // Recents.
    QGroupBox *groupBox = nullptr, *grpServico = nullptr;
    QPushButton *btnNovo1 = nullptr, *btnNovo2 = nullptr;
    QLabel *label_10 = nullptr, *label_11 = nullptr, *label_12 = nullptr, *label_13 = nullptr;
    QCheckBox* chkAvancado = nullptr;
    QListWidget* lstRecentes = nullptr;
    // Patients.
    QLabel *lblPasta = nullptr, *lblCodigoNome = nullptr;
    QComboBox* cmbPasta = nullptr;
    QLineEdit* txtNome = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QTableWidget* grdPacientes = nullptr;
    // Examples and courses.
    QListWidget *lstExemplos = nullptr, *lstCursos = nullptr;
    // btnDownloadExemplos and btnDownloadCurso share one slot, which tells them apart by comparing
    // sender() with these two pointers.
    QPushButton *btnExemplos = nullptr, *btnDICOM = nullptr, *btnUltima = nullptr, *btnDownloadExemplos = nullptr,
                *btnDownloadCurso = nullptr;
    QLabel *lblNomeCurso = nullptr, *lblPasta_2 = nullptr;
    QLineEdit* txtNomeCurso = nullptr;
    QComboBox* cmbPastaCursos = nullptr;
    // Work orders.
    QLineEdit *txtApp = nullptr, *txtUsuario = nullptr, *txtSenha = nullptr, *txtNomePac = nullptr;
    QPushButton *btnLogin = nullptr, *btnBaixarAbrir = nullptr, *btnConverter = nullptr, *btnProcessos = nullptr;
    QLabel* lblClinica = nullptr;
    QComboBox *cmbClinica = nullptr, *cmbProcessos = nullptr, *cmbSituacao = nullptr;
    // Each item's status tip holds "number;uid;clinic;date", written by popularGrid and split
    // again by selecionaWeb.
    QListWidget* lstWeb = nullptr;
    QCheckBox* chkSistemaExterno = nullptr;
    // PACS.
    QLineEdit *txtNomePacPacs = nullptr, *txtPACSID = nullptr, *txtServidorPacs = nullptr, *txtPortaPacs = nullptr,
              *txtAETitle = nullptr, *txtCallAPP = nullptr, *txtPortaSCP = nullptr;
    QPushButton *btnQuery = nullptr, *btnBaixarPacs = nullptr;
    QListWidget *lvwPacientesPacs = nullptr, *lvwStudies = nullptr;
};

namespace {

/// The process list is a few names: more than this is no list of ours.
constexpr qint64 kMaximoListaProcessos = 4 * 1024 * 1024;

// Creates a widget with its object name, so the name and the member can be set in one statement. A
// text is applied to buttons (check boxes included) and labels; for another type such as QLineEdit
// a passed text is dropped without notice.
template <class T>
T* criar(QWidget* pai, const char* nome, const QString& texto = QString()) {
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    // This has to be decided at compile time: the template is also used for QWidget, QComboBox and
    // QTableWidget, which have no setText, so an ordinary if would not compile.
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel>) {
        if (!texto.isEmpty()) w->setText(texto);
    }
    return w;
}

// The common look of the card lists. Adjust lays the cards out again when the window is resized,
// and Static keeps the user from dragging a card out of its place.
QListWidget* listaIcones(QWidget* pai, const char* nome) {
    auto* l = criar<QListWidget>(pai, nome);
    l->setViewMode(QListView::IconMode);
    l->setIconSize(QSize(200, 200));
    l->setResizeMode(QListView::Adjust);
    l->setMovement(QListView::Static);
    l->setWordWrap(true);
    return l;
}

/// A form row of a label and a field.
void linha(QGridLayout* g, int r, QWidget* rotulo, QWidget* campo) {
    g->addWidget(rotulo, r, 0);
    g->addWidget(campo, r, 1);
}

// Adds a slash when there is none at the end, so "/a/b" and "/a/b/" both give "/a/b/". An empty
// text becomes "/", the root, so callers must not pass an empty folder.
QString comBarra(const QString& pasta) {
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

/// The first existing thumbnail of a case folder, else the data folder's.
QString miniaturaCaso(const QString& pasta) {
    // The first two suffixes extend the folder's own name and so point to a sibling folder: for
    // "/c/ana" the order is "/c/ana_imagens/fs.jpg", "/c/ana_imagens/inicio.png", "/c/ana/fs.jpg",
    // "/c/ana/inicio.png". The first that exists wins, so a picture in the sibling hides one in
    // the case folder itself.
    for (const char* sufixo : {"_imagens/fs.jpg", "_imagens/inicio.png", "/fs.jpg", "/inicio.png"}) {
        const QString c = pasta + QLatin1String(sufixo);
        if (QFileInfo::exists(c)) return c;
    }
    return caminhoDados(QStringLiteral("img/ffr.jpg"));
}

/// An icon made by the checked image reader: a file that does not decode
/// gives an empty icon, never a crash of the list.
QIcon iconeDe(const QString& arquivo) {
    QPixmap p;
    if (!p.load(arquivo)) return QIcon();
    return QIcon(p);
}

/// The sub-folders of `pasta` by name, case ignored, hidden ones included.
QStringList subpastas(const QString& pasta) {
    // A folder that does not exist gives an empty list, the same answer as a folder without
    // sub-folders; callers cannot tell the two apart.
    return QDir(pasta).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                 QDir::Name | QDir::IgnoreCase);
}

QString nomeCaso(const RegistroCaso& c) {
    return RegistroCaso::texto(c.paciente);
}

QString indicacaoCaso(const RegistroCaso& c) {
    // The length comes from sizeof, which is right just as long as indicacao is an array inside
    // the record. Were it changed to a pointer, this would still compile and read the size of the
    // pointer.
    return textoWindows1252(c.indicacao, sizeof c.indicacao);
}

// Makes the card of one case folder for the example and course lists. The folder goes into the
// tool tip, which selecionaRecente and the context menu actions later use as the path to open, so
// that text is data and not mere help.
QListWidgetItem* cartaoCaso(const QString& pasta, const QString& icone) {
    RegistroCaso caso;
    // The outcome of the read is not tested. A record that yields no patient name gets the folder
    // path as its title two lines below, so the card still shows which folder it stands for.
    carregarCaso(pasta + QStringLiteral("/paciente.cef"), caso.limpar());
    QString nome = nomeCaso(caso);
    if (nome.isEmpty()) nome = pasta;
    auto* item =
        new QListWidgetItem(QStringLiteral("%0\r\n%1\r\n%2").arg(nome, caso.dataFormatada(), indicacaoCaso(caso)));
    item->setToolTip(pasta);
    item->setIcon(iconeDe(icone));
    item->setForeground(Qt::white);
    return item;
}

/// Sorted as texts, case ignored.
void ordenarSemCaixa(QStringList& lista) {
    // Entries that differ in case alone compare as equal, and std::sort does not promise their
    // order among themselves.
    std::sort(lista.begin(), lista.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

}  // namespace

// Makes a sort key in which single digits that stand alone between spaces get a leading zero, so
// that text order follows number order. "Caso 2" becomes "Caso 02 " and "Caso 10" becomes "Caso 10
// ", so case 2 sorts before case 10. The part "3a" is padded to "03a" in the same way.
QString chaveOrdemCaso(const QString& caminho) {
    QString chave;
    // The split is by spaces alone, so a digit touching a slash or a letter is left as it is: in
    // "/ex/2 dentes" the first part is "/ex/2", which is no single digit. The key is longer than
    // the path and ends in a space, so it serves for sorting and cannot be used as a path.
    for (const QString& parte : caminho.split(QLatin1Char(' '))) {
        const bool digito = parte.size() == 1 && parte.at(0) >= QLatin1Char('0') && parte.at(0) <= QLatin1Char('9');
        if (digito || parte == QLatin1String("3a")) chave += QLatin1Char('0');
        chave += parte + QLatin1Char(' ');
    }
    return chave;
}

// The order of the steps counts. montar must run before anything touches ui, settings are loaded
// into controls that already exist, and the tab titles are recorded before aplicarAbasVisiveis
// takes tabs away.
CfrmInicio::CfrmInicio(QWidget* parent) : QMainWindow(parent), ui(new Controles), pai(parent) {
    montar();
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->traduzirTela(this);
    // Set after traduzirTela, so the title chosen here is the one that stays. The same holds for
    // the btnDICOM caption, which is replaced by the configured DICOM folder further down.
    ui->groupBox->setTitle(textoIdioma(QStringLiteral("Importar Dataset : "), QStringLiteral("Import Data : ")));
    ui->btnNovo1->setIcon(QIcon(QStringLiteral(":/img/img/arquivo.png")));
    ui->btnNovo2->setIcon(QIcon(QStringLiteral(":/img/img/pasta.png")));
    // The background and logo pictures of the product's display name, when
    // the bundle holds them.
    const QString nome = QGuiApplication::applicationDisplayName().toLower();
    const QString fundo = QStringLiteral(":/img/img/inicio%0.png").arg(nome);
    if (QFile::exists(fundo))
        setStyleSheet(QStringLiteral("background: url(%0) 0 0 0 0 stretch stretch;background-repeat:none").arg(fundo));
    else
        // Without the product's background the page takes the program's
        // dark surfaces, on which the white card texts and captions show.
        setStyleSheet(
            QStringLiteral("QWidget { background-color: #1D2229; color: #E6EBF1; }"
                           "QPushButton, QToolButton { background-color: #2A313A; border: 1px solid #3A434F;"
                           " border-radius: 4px; padding: 3px 4px; text-align: left; }"
                           "QLineEdit, QComboBox { background-color: #2A313A; border: 1px solid #3A434F; }"
                           "QTabBar::tab { background-color: #2A313A; padding: 5px 8px; }"
                           "QTabBar::tab:selected { background-color: #4EA1F5; color: #1D2229; }"));
    // The logo is looked up separately from the background, so a bundle may hold one without the
    // other; without a logo the label simply stays empty.
    const QString logo = QStringLiteral(":/img/img/logo%0.png").arg(nome);
    if (QFile::exists(logo))
        ui->label_2->setStyleSheet(QStringLiteral("background: url(%0);background-repeat:none").arg(logo));
    // Hidden until abrirCloud has run once and shows it again.
    ui->btnConverter->hide();
    // The recents are the first tab, and no tab change may have happened yet when the context menu
    // is first asked for, so the list it acts on needs a start value.
    listaAtual = ui->lstRecentes;
    ui->btnDICOM->setText(cfg->caminhoDicom);
    for (QListWidget* l : {ui->lstRecentes, ui->lstCursos, ui->lstExemplos}) {
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this, &CfrmInicio::contextMenuRecentes);
    }
    // Connecting here, after montar, keeps the tab insertions and the first setCurrentWidget from
    // calling trocouTab. The tab hiding further down runs with the slots connected: if it removes
    // the current page, another one becomes current and trocouTab fills it during construction.
    ligar();
    {
        // Loaded from the same "Config" group that btnLoginClick saves to, so the last login used
        // is offered again. The object is needed for these three reads and goes at the end of the
        // block.
        const CLoginNuvem login(QStringLiteral("Config"));
        ui->txtApp->setText(login.app);
        ui->txtUsuario->setText(login.usuario);
        ui->txtSenha->setText(login.senha);
    }
    // Ticked at the start of each page. While it is ticked, selecionaWeb does not try
    // executarFerramentaSync and goes straight to baixarPaciente.
    ui->chkSistemaExterno->setChecked(true);
    ui->txtNomeCurso->setText(cfg->valor(QStringLiteral("nomeCurso")));
    ui->grpServico->hide();
    ui->lblVersao->setText(QStringLiteral("Vers.: ") + versaoPrograma());
    // Until setRecentes supplies one, removerItem removes the card alone, as there is no list
    // behind it to update.
    build = nullptr;
    // Replaces the default texts montar wrote into the PACS fields with the stored ones.
    carregarCamposPacs();
    QFont f8 = font();
    f8.setPointSize(8);
    f8.setBold(false);
    const QString dica = QStringLiteral("QToolTip { color: #fff; background-color: #000; border: none; }");
    for (QListWidget* l : {ui->lstRecentes, ui->lstExemplos, ui->lstCursos, ui->lstWeb}) {
        l->setFont(f8);
        l->setStyleSheet(dica);
    }
    ui->lvwPacientesPacs->setStyleSheet(dica);
    ui->lvwStudies->setStyleSheet(dica);
    ui->lblClinica->hide();
    ui->cmbClinica->hide();
    // Both folder boxes share pastaClick. They are refilled later under a signal blocker, so this
    // slot answers to the user's choice and not to the filling.
    connect(ui->cmbPasta, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CfrmInicio::pastaClick);
    connect(ui->cmbPastaCursos, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CfrmInicio::pastaClick);
    // Tab bookkeeping: a hidden tab comes back at its canonical place.
    abasTodas = {ui->tabRec, ui->tabPaciente, ui->tabExemplos, ui->tabCursos, ui->tab_2, ui->tab_3};
    // Records which pages are tabs now and under which title. mostrarAba ignores pages absent from
    // abasGeridas and needs titulosAbas to put a page back, since QTabWidget forgets the title
    // when a tab is removed.
    for (QWidget* p : qAsConst(abasTodas)) {
        const int i = ui->tabInicio->indexOf(p);
        if (i < 0) continue;
        abasGeridas << p;
        titulosAbas.insert(p, ui->tabInicio->tabText(i));
    }
    // Must follow the loop above: a tab hidden before its title was recorded could not be brought
    // back.
    aplicarAbasVisiveis();
    ui->chkAvancado->setToolTip(textoIdioma(QStringLiteral("Use esta opção se o DICOM não abre de modo normal."),
                                            QStringLiteral("Use this option if your DICOM is not opening...")));
}

// Frees the struct of pointers. The widgets belong to the Qt parent tree; a page whose tab was
// removed also stays a child inside the tab widget and goes with it.
CfrmInicio::~CfrmInicio() {
    delete ui;
}

// Creates every control of the page and the six tabs, without any signal connected and without
// reading settings. Captions of the form "Fechar||Close" hold the Portuguese and the English text;
// they are set here and the constructor then calls traduzirTela on the whole window.
void CfrmInicio::montar() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("frmInicio"));
    setWindowTitle(QStringLiteral("Inicio"));
    resize(1006, 633);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    central->setStyleSheet(QStringLiteral(
        "QToolTip { border: 1px solid black; background-color: white; padding: 1px; border-radius: 3px; }"));
    setCentralWidget(central);
    auto* raiz = new QVBoxLayout(central);
    auto* topo = new QHBoxLayout;
    ui->label_2 = criar<QLabel>(central, "label_2");
    ui->label_2->setMinimumSize(240, 60);
    ui->lblVersao = criar<QLabel>(central, "lblVersao");
    ui->btnFb = criar<QToolButton>(central, "btnFb");
    ui->btnQUZ = criar<QToolButton>(central, "btnQUZ");
    ui->btnYtube = criar<QToolButton>(central, "btnYtube");
    ui->btnEnglish =
        criar<QCommandLinkButton>(central, "btnEnglish", QStringLiteral("Select language/English version"));
    ui->btnFechar = criar<QPushButton>(central, "btnFechar", QStringLiteral("Fechar||Close"));
    topo->addWidget(ui->label_2);
    topo->addWidget(ui->lblVersao);
    topo->addStretch();
    // The element type is spelled out because the list mixes QToolButton, QCommandLinkButton and
    // QPushButton pointers, from which the compiler could not deduce one common type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->btnFb, ui->btnQUZ, ui->btnYtube, ui->btnEnglish, ui->btnFechar})
        topo->addWidget(w);
    raiz->addLayout(topo);
    ui->tabInicio = criar<QTabWidget>(central, "tabInicio");
    raiz->addWidget(ui->tabInicio, 1);

    // Recents: the open group at fixed places (its height follows the
    // buttons that are shown), then the cards.
    ui->tabRec = criar<QWidget>(nullptr, "tabRec");
    auto* lr = new QHBoxLayout(ui->tabRec);
    ui->groupBox = criar<QGroupBox>(ui->tabRec, "groupBox");
    QFont f12 = ui->groupBox->font();
    f12.setPointSize(12);
    ui->groupBox->setFont(f12);
    // The controls in this group have set positions and no layout, so the group cannot work out a
    // size by itself. The width is given here and the height comes from aplicarAbasVisiveis, which
    // measures the lowest control shown.
    ui->groupBox->setFixedWidth(250);
    ui->btnNovo1 = criar<QPushButton>(ui->groupBox, "btnNovo1");
    ui->btnNovo1->setIconSize(QSize(64, 64));
    ui->btnNovo1->setGeometry(10, 30, 230, 90);
    // The captions are labels lying on top of the button instead of the button's own text, which
    // allows a title and a smaller explanation beside the icon.
    ui->label_13 = criar<QLabel>(ui->btnNovo1, "label_13", QStringLiteral("Abrir Arquivo||Open File"));
    ui->label_13->setGeometry(80, 10, 145, 20);
    ui->label_12 = criar<QLabel>(ui->btnNovo1, "label_12",
                                 QStringLiteral("Clique aqui para abrir um arquivo \nSTL, DICOM ou uma imagem."));
    ui->label_12->setGeometry(80, 32, 145, 50);
    ui->btnNovo2 = criar<QPushButton>(ui->groupBox, "btnNovo2");
    ui->btnNovo2->setIconSize(QSize(64, 64));
    ui->btnNovo2->setGeometry(10, 130, 230, 90);
    ui->label_10 = criar<QLabel>(ui->btnNovo2, "label_10", QStringLiteral("Abrir Pasta DICOM||Open DICOM Folder"));
    ui->label_10->setGeometry(80, 10, 145, 20);
    QFont f9 = ui->label_10->font();
    f9.setPointSize(9);
    f9.setWeight(75);
    ui->label_10->setFont(f9);
    ui->label_11 = criar<QLabel>(ui->btnNovo2, "label_11",
                                 QStringLiteral("Clique aqui para importar uma pasta \ncom multiplos arquivos DICOM."));
    ui->label_11->setGeometry(80, 32, 145, 50);
    // As children drawn over the buttons, the labels would otherwise take the mouse press and the
    // button under the text would not react. The transparent background lets the button show
    // through.
    for (QLabel* l : {ui->label_10, ui->label_11, ui->label_12, ui->label_13}) {
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ui->chkAvancado = criar<QCheckBox>(ui->groupBox, "chkAvancado",
                                       QStringLiteral("Mostra Opções ao abrir...||Show options before loading..."));
    ui->chkAvancado->setGeometry(10, 228, 230, 22);
    ui->grpServico = criar<QGroupBox>(ui->tabRec, "grpServico");
    ui->lstRecentes = listaIcones(ui->tabRec, "lstRecentes");
    auto* colunaAbrir = new QVBoxLayout;
    colunaAbrir->addWidget(ui->groupBox);
    colunaAbrir->addWidget(ui->grpServico);
    colunaAbrir->addStretch();
    lr->addLayout(colunaAbrir);
    lr->addWidget(ui->lstRecentes, 1);

    // Patients.
    ui->tabPaciente = criar<QWidget>(nullptr, "tabPaciente");
    auto* lp = new QVBoxLayout(ui->tabPaciente);
    auto* filtro = new QHBoxLayout;
    ui->lblPasta = criar<QLabel>(ui->tabPaciente, "lblPasta", QStringLiteral("Pasta : ||Folder :"));
    ui->cmbPasta = criar<QComboBox>(ui->tabPaciente, "cmbPasta");
    ui->lblCodigoNome = criar<QLabel>(ui->tabPaciente, "lblCodigoNome", QStringLiteral("Nome :||Name :"));
    ui->txtNome = criar<QLineEdit>(ui->tabPaciente, "txtNome");
    ui->btnPesquisar = criar<QPushButton>(ui->tabPaciente, "btnPesquisar", QStringLiteral("Pesquisar||Search"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->lblPasta, ui->cmbPasta, ui->lblCodigoNome, ui->txtNome, ui->btnPesquisar})
        filtro->addWidget(w);
    lp->addLayout(filtro);
    ui->grdPacientes = criar<QTableWidget>(ui->tabPaciente, "grdPacientes");
    ui->grdPacientes->setStyleSheet(QStringLiteral("background-image: url(:/img/img/P1_Vermelho.ico);"));
    lp->addWidget(ui->grdPacientes, 1);

    // Examples.
    ui->tabExemplos = criar<QWidget>(nullptr, "tabExemplos");
    auto* le = new QVBoxLayout(ui->tabExemplos);
    auto* botoesEx = new QHBoxLayout;
    ui->btnExemplos = criar<QPushButton>(ui->tabExemplos, "btnExemplos", QStringLiteral("Exemplos||Examples"));
    ui->btnDICOM = criar<QPushButton>(ui->tabExemplos, "btnDICOM", QStringLiteral("Padrão||Default"));
    ui->btnUltima = criar<QPushButton>(ui->tabExemplos, "btnUltima", QStringLiteral("Procurar...||Browse..."));
    ui->btnDownloadExemplos = criar<QPushButton>(ui->tabExemplos, "btnDownloadExemplos", QStringLiteral("Download"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->btnExemplos, ui->btnDICOM, ui->btnUltima, ui->btnDownloadExemplos})
        botoesEx->addWidget(w);
    botoesEx->addStretch();
    le->addLayout(botoesEx);
    ui->lstExemplos = listaIcones(ui->tabExemplos, "lstExemplos");
    le->addWidget(ui->lstExemplos, 1);

    // Courses.
    ui->tabCursos = criar<QWidget>(nullptr, "tabCursos");
    auto* lc = new QVBoxLayout(ui->tabCursos);
    auto* botoesCur = new QHBoxLayout;
    ui->lblNomeCurso = criar<QLabel>(ui->tabCursos, "lblNomeCurso", QStringLiteral("Nome do Curso:||Course Name:"));
    ui->txtNomeCurso = criar<QLineEdit>(ui->tabCursos, "txtNomeCurso");
    ui->btnDownloadCurso = criar<QPushButton>(ui->tabCursos, "btnDownloadCurso", QStringLiteral("Download"));
    ui->lblPasta_2 = criar<QLabel>(ui->tabCursos, "lblPasta_2", QStringLiteral("Pasta : ||Folder :"));
    ui->cmbPastaCursos = criar<QComboBox>(ui->tabCursos, "cmbPastaCursos");
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblNomeCurso, ui->txtNomeCurso, ui->btnDownloadCurso,
                                                      ui->lblPasta_2, ui->cmbPastaCursos})
        botoesCur->addWidget(w);
    lc->addLayout(botoesCur);
    ui->lstCursos = listaIcones(ui->tabCursos, "lstCursos");
    lc->addWidget(ui->lstCursos, 1);

    // Work orders.
    ui->tab_2 = criar<QWidget>(nullptr, "tab_2");
    auto* lw = new QHBoxLayout(ui->tab_2);
    auto* formW = new QGridLayout;
    ui->txtApp = criar<QLineEdit>(ui->tab_2, "txtApp");
    ui->txtUsuario = criar<QLineEdit>(ui->tab_2, "txtUsuario");
    ui->txtSenha = criar<QLineEdit>(ui->tab_2, "txtSenha");
    ui->txtSenha->setEchoMode(QLineEdit::Password);
    ui->btnLogin = criar<QPushButton>(ui->tab_2, "btnLogin", QStringLiteral("Ok"));
    ui->lblClinica = criar<QLabel>(ui->tab_2, "lblClinica", QStringLiteral("Clinica : ||Clinic :"));
    ui->cmbClinica = criar<QComboBox>(ui->tab_2, "cmbClinica");
    ui->cmbProcessos = criar<QComboBox>(ui->tab_2, "cmbProcessos");
    ui->cmbSituacao = criar<QComboBox>(ui->tab_2, "cmbSituacao");
    ui->txtNomePac = criar<QLineEdit>(ui->tab_2, "txtNomePac");
    // r is the next free grid row. Adding a row in the middle needs no renumbering, because each
    // call takes the current value and moves on.
    int r = 0;
    linha(formW, r++, criar<QLabel>(ui->tab_2, "lblApp", QStringLiteral("Nome App||App name")), ui->txtApp);
    linha(formW, r++, criar<QLabel>(ui->tab_2, "lblUsuario", QStringLiteral("Usuário :||User:")), ui->txtUsuario);
    linha(formW, r++, criar<QLabel>(ui->tab_2, "lblSenha", QStringLiteral("Senha :||Password:")), ui->txtSenha);
    formW->addWidget(ui->btnLogin, r++, 1);
    linha(formW, r++, ui->lblClinica, ui->cmbClinica);
    linha(formW, r++, criar<QLabel>(ui->tab_2, "lblPesquisa_3", QStringLiteral("Filtro : ||Filter: ")),
          ui->cmbProcessos);
    linha(formW, r++, criar<QLabel>(ui->tab_2, "lblPesquisa_4", QStringLiteral("Situação : ||Status: ")),
          ui->cmbSituacao);
    linha(formW, r++, criar<QLabel>(ui->tab_2, "lblPesquisa", QStringLiteral("Nome Paciente:||Patient name:")),
          ui->txtNomePac);
    ui->btnBaixarAbrir = criar<QPushButton>(ui->tab_2, "btnBaixarAbrir", QStringLiteral("Baixar/Abrir||Download/Open"));
    ui->btnConverter = criar<QPushButton>(ui->tab_2, "btnConverter", QStringLiteral("Salvar como...||Save as..."));
    ui->btnProcessos = criar<QPushButton>(ui->tab_2, "btnProcessos", QStringLiteral("Visualizar Processos||Process"));
    ui->chkSistemaExterno =
        criar<QCheckBox>(ui->tab_2, "chkSistemaExterno", QStringLiteral("Usar Sistema externo||Use external Software"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->btnBaixarAbrir, ui->btnConverter, ui->btnProcessos, ui->chkSistemaExterno})
        formW->addWidget(w, r++, 1);
    // r is now one past the last used row. Giving this empty row the stretch pushes the form to
    // the top instead of spreading its rows over the height.
    formW->setRowStretch(r, 1);
    lw->addLayout(formW);
    ui->lstWeb = listaIcones(ui->tab_2, "lstWeb");
    lw->addWidget(ui->lstWeb, 1);

    // PACS.
    ui->tab_3 = criar<QWidget>(nullptr, "tab_3");
    auto* lq = new QHBoxLayout(ui->tab_3);
    auto* formQ = new QGridLayout;
    ui->txtNomePacPacs = criar<QLineEdit>(ui->tab_3, "txtNomePacPacs");
    ui->txtPACSID = criar<QLineEdit>(ui->tab_3, "txtPACSID");
    ui->txtServidorPacs = criar<QLineEdit>(ui->tab_3, "txtServidorPacs");
    ui->txtPortaPacs = criar<QLineEdit>(ui->tab_3, "txtPortaPacs");
    // The texts set on the PACS fields here repeat the defaults in camposPacs. The constructor
    // calls carregarCamposPacs afterwards, so a default changed here alone has no effect on the
    // page.
    ui->txtPortaPacs->setText(QStringLiteral("5678"));
    ui->txtAETitle = criar<QLineEdit>(ui->tab_3, "txtAETitle");
    ui->txtAETitle->setText(QStringLiteral("DAZUR"));
    ui->txtCallAPP = criar<QLineEdit>(ui->tab_3, "txtCallAPP");
    ui->txtCallAPP->setText(QStringLiteral("ROVEDED"));
    ui->txtPortaSCP = criar<QLineEdit>(ui->tab_3, "txtPortaSCP");
    ui->txtPortaSCP->setText(QStringLiteral("1225"));
    // Starts again at 0 because this form has a grid of its own.
    r = 0;
    linha(formQ, r++, criar<QLabel>(ui->tab_3, "lblPesquisa_2", QStringLiteral("Nome Paciente:||Patient name:")),
          ui->txtNomePacPacs);
    linha(formQ, r++, criar<QLabel>(ui->tab_3, "lblApp_2", QStringLiteral("ID :")), ui->txtPACSID);
    linha(formQ, r++, criar<QLabel>(ui->tab_3, "lblApp_4", QStringLiteral("Servidor:||Server:")), ui->txtServidorPacs);
    linha(formQ, r++, criar<QLabel>(ui->tab_3, "lblApp_5", QStringLiteral("Porta:||Port:")), ui->txtPortaPacs);
    linha(formQ, r++, criar<QLabel>(ui->tab_3, "lblApp_6", QStringLiteral("AE Title:")), ui->txtAETitle);
    linha(formQ, r++, criar<QLabel>(ui->tab_3, "lblApp_8", QStringLiteral("Call APP:")), ui->txtCallAPP);
    linha(formQ, r++, criar<QLabel>(ui->tab_3, "lblApp_7", QStringLiteral("Porta SCP:||SCP port:")), ui->txtPortaSCP);
    ui->btnQuery = criar<QPushButton>(ui->tab_3, "btnQuery", QStringLiteral("Ok"));
    formQ->addWidget(ui->btnQuery, r++, 1);
    formQ->setRowStretch(r, 1);
    lq->addLayout(formQ);
    auto* listasQ = new QVBoxLayout;
    ui->lvwPacientesPacs = criar<QListWidget>(ui->tab_3, "lvwPacientesPacs");
    ui->lvwStudies = criar<QListWidget>(ui->tab_3, "lvwStudies");
    ui->btnBaixarPacs = criar<QPushButton>(ui->tab_3, "btnBaixarPacs", QStringLiteral("Baixar||Download"));
    listasQ->addWidget(ui->lvwPacientesPacs, 1);
    listasQ->addWidget(criar<QLabel>(ui->tab_3, "lblApp_3", QStringLiteral("Estudo:||Study:")));
    listasQ->addWidget(ui->lvwStudies, 1);
    listasQ->addWidget(ui->btnBaixarPacs);
    lq->addLayout(listasQ, 1);

    const std::pair<QWidget*, const char*> paginas[] = {{ui->tabRec, "Recentes||Recents"},
                                                        {ui->tabPaciente, "Pacientes||Patients"},
                                                        {ui->tabExemplos, "Exemplos||Examples"},
                                                        {ui->tabCursos, "Cursos||Courses"},
                                                        {ui->tab_2, "Ozra Cloud"},
                                                        {ui->tab_3, "PACS"}};
    // The pages were made without a parent; addTab takes them over, and from then on the tab
    // widget owns them. The order of this table must match abasTodas in the constructor, or a tab
    // that is hidden and shown again would return to another place.
    for (const auto& [p, titulo] : paginas) ui->tabInicio->addTab(p, QString::fromUtf8(titulo));
    ui->tabInicio->setCurrentWidget(ui->tabRec);
}

// Connects the controls to their slots. Most buttons use pressed, so they act as the mouse goes
// down, while btnEnglish waits for clicked. Some slots serve two sources and look at sender(): the
// example and course lists share lstExamplesDoubleClick, the two download buttons share
// btnDownloadExemplosClick. Both PACS lists start the same retrieve.
void CfrmInicio::ligar() {
    connect(ui->btnEnglish, &QAbstractButton::clicked, this, &CfrmInicio::changeToEnglish);
    connect(ui->btnFechar, &QAbstractButton::pressed, this, &CfrmInicio::fechar);
    connect(ui->btnFb, &QAbstractButton::pressed, this, &CfrmInicio::abrirFb);
    connect(ui->btnQUZ, &QAbstractButton::pressed, this, &CfrmInicio::abrirQUZ);
    connect(ui->btnYtube, &QAbstractButton::pressed, this, &CfrmInicio::abrirYtube);
    connect(ui->btnNovo1, &QAbstractButton::pressed, this, &CfrmInicio::abrirArquivo);
    connect(ui->btnNovo2, &QAbstractButton::pressed, this, &CfrmInicio::abrirDicom);
    connect(ui->lstRecentes, &QListWidget::itemDoubleClicked, this, &CfrmInicio::selecionaRecente);
    connect(ui->lstExemplos, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lstExamplesDoubleClick);
    connect(ui->lstCursos, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lstExamplesDoubleClick);
    connect(ui->lstWeb, &QListWidget::itemDoubleClicked, this, &CfrmInicio::selecionaWeb);
    connect(ui->btnLogin, &QAbstractButton::pressed, this, &CfrmInicio::btnLoginClick);
    connect(ui->btnProcessos, &QAbstractButton::pressed, this, &CfrmInicio::btnProcessosClick);
    connect(ui->btnPesquisar, &QAbstractButton::pressed, this, &CfrmInicio::btnPesquisarClick);
    connect(ui->btnQuery, &QAbstractButton::pressed, this, &CfrmInicio::btnQuery_Click);
    connect(ui->lvwStudies, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lvwStudies_DblClick);
    connect(ui->lvwPacientesPacs, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lvwStudies_DblClick);
    connect(ui->tabInicio, &QTabWidget::currentChanged, this, &CfrmInicio::trocouTab);
    connect(ui->btnExemplos, &QAbstractButton::pressed, this, &CfrmInicio::btnExemplosClick);
    connect(ui->btnDICOM, &QAbstractButton::pressed, this, &CfrmInicio::btnDICOMClick);
    connect(ui->btnUltima, &QAbstractButton::pressed, this, &CfrmInicio::btnUltimaClick);
    connect(ui->btnDownloadExemplos, &QAbstractButton::pressed, this, &CfrmInicio::btnDownloadExemplosClick);
    connect(ui->btnDownloadCurso, &QAbstractButton::pressed, this, &CfrmInicio::btnDownloadExemplosClick);
    connect(ui->grdPacientes, &QAbstractItemView::doubleClicked, this, &CfrmInicio::grdPacientesDblClick);
    connect(ui->btnBaixarAbrir, &QAbstractButton::pressed, this, &CfrmInicio::btnBaixarAbrirClick);
    connect(ui->btnConverter, &QAbstractButton::pressed, this, &CfrmInicio::btnConverterClick);
}

// --- tabs ---------------------------------------------------------------------

void CfrmInicio::aplicarAbasVisiveis() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // A setting hides its part of the page when it is exactly "N". An empty value or other text, a
    // lower-case "n" included, leaves it shown.
    const auto mostra = [cfg](const char* chave) { return cfg->valor(QLatin1String(chave)) != QLatin1String("N"); };
    mostrarAba(ui->tabRec, mostra("Inicio/Recentes"));
    mostrarAba(ui->tabExemplos, mostra("Inicio/Exemplos"));
    mostrarAba(ui->tabCursos, mostra("Inicio/Cursos"));
    mostrarAba(ui->tab_2, mostra("Inicio/OzraCloud"));
    mostrarAba(ui->tab_3, mostra("Inicio/Pacs"));
    // Not a tab but the second open button with its two captions and the options box, which are
    // hidden together.
    const bool pastaDicom = mostra("Inicio/AbrirPastaDicom");
    for (QWidget* w : std::initializer_list<QWidget*>{ui->btnNovo2, ui->label_10, ui->label_11, ui->chkAvancado})
        w->setVisible(pastaDicom);
    // The group ends 15 below the last control shown. With the folder button that is the check
    // box: top 228, height 22, bottom 249, group height 264. Without it the first button counts:
    // top 30, height 90, bottom 119, group height 134. QRect::bottom() is top + height - 1. Moving
    // these controls in montar changes the height by itself.
    const QRect base = pastaDicom ? ui->chkAvancado->geometry() : ui->btnNovo1->geometry();
    ui->groupBox->setFixedHeight(base.bottom() + 15);
}

// Shows or hides one tab and leaves it alone if it is already in the wanted state, so it can be
// called repeatedly. removeTab does not delete the page, whose controls keep their contents and
// can be used through ui while it is hidden.
void CfrmInicio::mostrarAba(QWidget* pagina, bool mostrar) {
    if (!abasGeridas.contains(pagina)) return;
    const int atual = ui->tabInicio->indexOf(pagina);
    if (!mostrar) {
        if (atual >= 0) ui->tabInicio->removeTab(atual);
        return;
    }
    if (atual >= 0) return;
    // The place is the number of visible tabs that come before this page in abasTodas. With the
    // examples hidden, tab_2 has the recents, patients and courses before it, which gives index 3;
    // with the examples visible it would be 4.
    int indice = 0;
    for (QWidget* p : qAsConst(abasTodas)) {
        if (p == pagina) break;
        if (ui->tabInicio->indexOf(p) >= 0) ++indice;
    }
    ui->tabInicio->insertTab(indice, pagina, titulosAbas.value(pagina));
}

void CfrmInicio::trocouTab(int) {
    // The default for the tabs without a card list of their own; the example and course branches
    // below replace it. Without the reset, the context menu would still act on the list of the tab
    // left behind.
    listaAtual = ui->lstRecentes;
    const QString pagina = ui->tabInicio->currentWidget() ? ui->tabInicio->currentWidget()->objectName() : QString();
    if (pagina == QLatin1String("tabPaciente")) {
        // The box is filled first because the scan reads the chosen folder from it. Both run on
        // each entry to the tab, so new folders appear without a restart and the user's earlier
        // choice in the box is reset.
        listarPastas();
        listarPacientesDicom();
    } else if (pagina == QLatin1String("tabExemplos")) {
        listaAtual = ui->lstExemplos;
        QString pasta = caminhoDados(QStringLiteral("exemplos"));
        popularPastas(&pasta, ui->lstExemplos);
    } else if (pagina == QLatin1String("tabCursos")) {
        // Refilling the box puts it back on its first entry, so popularExemplos below lists the
        // courses of every sub-folder.
        listarPastasCursos();
        listaAtual = ui->lstCursos;
        popularExemplos(1);
    } else if (pagina == QLatin1String("tab_2")) {
        // With a clinic server, the address is resolved anew on each entry, and the filters are
        // loaded if the lookup gave a web address. For the cloud, the clinics are fetched while
        // the box is still empty, which spares a request at each later entry.
        if (ui->txtApp->text() != QLatin1String("ozracloud")) {
            parseServidorSO();
            if (enderecoServidor.contains(QLatin1String("http"))) parseProcessos();
        } else if (ui->cmbClinica->count() == 0) {
            parseListaClinicas();
        }
    }
}

// Empties the grid and sets up its six columns for both users of it, the local scan and the cloud
// list. `linhas` is an upper limit: listarPacientesDicom cuts the surplus rows off at the end.
void CfrmInicio::prepararGradePacientes(QTableWidget* grid, int linhas) {
    // clear() drops the header texts as well as the cells, which is why the headings are set again
    // on each call.
    grid->clear();
    grid->setRowCount(linhas);
    grid->setColumnCount(6);
    const QString nome = traduzirChave(configuracaoGlobal()->listaTraducao(), QStringLiteral("ltrNome"),
                                       QStringLiteral("Paciente"), QString());
    grid->setHorizontalHeaderLabels({textoIdioma(QStringLiteral("Codigo"), QStringLiteral("Id")), nome,
                                     textoIdioma(QStringLiteral("Indicacao"), QStringLiteral("Doctor")),
                                     textoIdioma(QStringLiteral("Data Atend"), QStringLiteral("Exam Date")),
                                     textoIdioma(QStringLiteral("Exames"), QStringLiteral("Exams")),
                                     textoIdioma(QStringLiteral("Detalhes"), QStringLiteral("Details"))});
    const int larguras[] = {50, 250, 250, 120, 200, 200};
    for (int i = 0; i < 6; ++i) grid->setColumnWidth(i, larguras[i]);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(false);
}

void CfrmInicio::escondeServicos() {
    ui->grpServico->hide();
}

// --- window and maker's pages ---------------------------------------------------

void CfrmInicio::fechar() {
    close();
}

void CfrmInicio::abrirPaginaFabricante(const QString& chave) {
    // QUrl turns the scheme into lower case, so the comparison below also accepts an address
    // written in capitals. An empty value has no scheme and ends in the log line.
    const QUrl url(configuracaoGlobal()->valor(chave));
    // Only a web address goes to the system's handler: a setting must not
    // start a program or open a local file.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        // The log names the setting and leaves out its value.
        gravarLog(QStringLiteral("[OzraDxViewer] frmInicio: endereco recusado em %1").arg(chave));
        return;
    }
    abrirUrlDesktop(url);
}

void CfrmInicio::abrirFb() {
    abrirPaginaFabricante(QStringLiteral("Inicio/PaginaSocial"));
}
void CfrmInicio::abrirQUZ() {
    abrirPaginaFabricante(QStringLiteral("Inicio/PaginaSite"));
}
void CfrmInicio::abrirYtube() {
    abrirPaginaFabricante(QStringLiteral("Inicio/PaginaVideos"));
}

// --- recents and open actions ------------------------------------------------------

QString CfrmInicio::lerRecente(const QString& caminho, QString* previa) {
    // For a file the case folder is the one that holds it; a path that is not an existing folder
    // is treated in the same way.
    const QFileInfo info(caminho);
    const QString pasta = info.isDir() ? caminho : info.absolutePath();
    RegistroCaso caso;
    // The record in the sibling folder is preferred: for "/c/ana/a.dcm" the code looks for
    // "/c/ana_imagens/paciente.cef" and, if that does not exist, reads "/c/ana/paciente.cef".
    const QString emImagens = QStringLiteral("%0_imagens/paciente.cef").arg(pasta);
    carregarCaso(QFileInfo::exists(emImagens) ? emImagens : QStringLiteral("%0/paciente.cef").arg(pasta),
                 caso.limpar());
    const QString minusculo = caminho.toLower();
    const bool imagem = minusculo.endsWith(QLatin1String(".jpg")) || minusculo.endsWith(QLatin1String(".png"));
    const bool malha = minusculo.endsWith(QLatin1String(".stl"));
    // A lone picture or mesh is shown under its own path, even when a record of another patient
    // lies in the same folder. The date and indication still come from that record.
    if (imagem || malha) caso.setNome(caminho);
    QString nome = nomeCaso(caso);
    if (nome.isEmpty()) nome = caminho;
    // The preview is optional, so a caller that needs just the text can pass null. A picture is
    // its own preview, a mesh gets a stock picture and other paths go through miniaturaCaso.
    if (previa) {
        if (imagem)
            *previa = caminho;
        else if (malha)
            *previa = caminhoDados(QStringLiteral("img/MF.jpg"));
        else
            *previa = miniaturaCaso(pasta);
    }
    // The three-argument arg replaces the markers in one pass. Chained calls would look again at
    // the text already inserted and would replace a "%1" found inside a patient's name or a path.
    return QStringLiteral("%0\r\n%1\r\n%2").arg(nome, caso.dataFormatada(), indicacaoCaso(caso));
}

// Fills the recents from the build object, whose pointer is kept but not owned; null empties the
// list. One card is added for each path, in order and without leaving out files that no longer
// exist. removerItem relies on that match between the row of a card and its place in recentes().
void CfrmInicio::setRecentes(CBuildPST* b) {
    build = b;
    ui->lstRecentes->clear();
    if (!build) return;
    for (const QString& caminho : *build->recentes()) {
        QString previa;
        auto* item = new QListWidgetItem(lerRecente(caminho, &previa));
        item->setToolTip(caminho);
        item->setStatusTip(caminho);
        item->setIcon(iconeDe(previa));
        item->setForeground(Qt::white);
        ui->lstRecentes->addItem(item);
    }
}

// Called before a path is opened, so the setting is in place when the main window starts. An
// unticked box writes nothing; it does not reset a value set earlier.
void CfrmInicio::pedirOpcoesSeMarcado() {
    if (ui->chkAvancado->isChecked())
        configuracaoGlobal()->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
}

void CfrmInicio::selecionaRecente(QListWidgetItem* item) {
    if (!item) return;
    pedirOpcoesSeMarcado();
    // Copied out of the item before the page closes, and used from here on instead of the item.
    const QString caminho = item->toolTip();
    // A course's exercise volume is copied into the course once; an
    // existing copy (the student's work) is never overwritten.
    if (sender() && sender()->objectName() == QLatin1String("lstCursos")) {
        // The exercise lies in a folder beside the lesson whose name ends in " - Exercicio": for
        // "/cursos/A/Aula 1" the source is "/cursos/A/Aula 1 - Exercicio/Volume.dquz" and the
        // target "/cursos/A/Aula 1/Volume.dquz". This runs before the open below, so that a first
        // visit already finds the volume.
        const QString exercicio = caminho + QStringLiteral(" - Exercicio/Volume.dquz");
        const QString alvo = caminho + QStringLiteral("/Volume.dquz");
        if (QFileInfo(exercicio).isFile() && !QFileInfo::exists(alvo)) QFile::copy(exercicio, alvo);
    }
    // The page closes just when there is something to open; a path that leads nowhere leaves it on
    // screen with the message at the end.
    if (QFileInfo::exists(caminho)) {
        close();
        if (janela) janela->abrirG(caminho);
        return;
    }
    // The listed path may be gone while its sibling "_imagens" still holds a volume. The three
    // names are tried in this order, but they decide just whether the sibling is opened: what is
    // passed on is the folder, not the file found.
    for (const char* v : {"_imagens/volume.dquz", "_imagens/volumecomp.dquz", "_imagens/volume.raw"}) {
        if (!QFileInfo::exists(caminho + QLatin1String(v))) continue;
        close();
        if (janela) janela->abrirG(caminho + QStringLiteral("_imagens"));
        return;
    }
    if (janela)
        janela->showMessage(textoIdioma(QStringLiteral("Arquivo ou pasta inexistente!"),
                                        QStringLiteral("File or folder does not exists!")),
                            QStringLiteral("msg.arqOuPastaExiste"), QString());
}

void CfrmInicio::lstExamplesDoubleClick(QListWidgetItem* item) {
    // A plain call within the same object keeps sender() pointing to the list that was
    // double-clicked. selecionaRecente depends on this to recognise the course list; a queued call
    // or an intermediate signal would lose it.
    selecionaRecente(item);
}

// The position given by the signal is ignored because the menu opens at the cursor. The actions
// take the list from listaAtual, which trocouTab keeps in step with the visible tab.
void CfrmInicio::contextMenuRecentes(QPoint) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    QMenu menu(this);
    menu.addAction(QStringLiteral("Dicom Info"), this, &CfrmInicio::abrirForm);
    menu.addAction(cfg->traduzir(QStringLiteral("Abrir Pasta de imagens"), QStringLiteral("ltr.abrirPastaImagens"),
                                 QStringLiteral("Open images folder")),
                   this, &CfrmInicio::abrirPastaImagens);
    // Offered for the recents alone, since removerItem works on lstRecentes and the stored recents
    // and would remove the wrong thing for an example or a course.
    if (listaAtual == ui->lstRecentes)
        menu.addAction(
            cfg->traduzir(QStringLiteral("Remover"), QStringLiteral("ltr.remover"), QStringLiteral("Remove")), this,
            &CfrmInicio::removerItem);
    menu.addAction(cfg->traduzir(QStringLiteral("Abrir como Dicom FX"), QStringLiteral("ltr.abrirDicomFX"),
                                 QStringLiteral("Open as Dicom FX")),
                   this, &CfrmInicio::abrirEspecial);
    if (QAction* a = escolherMenuUsuario(&menu, QCursor::pos())) a->trigger();
}

void CfrmInicio::abrirForm() {
    // The tool tip is the path in the recents, examples and courses alike, so one action serves
    // the three lists. With no current item nothing is opened.
    QListWidgetItem* item = listaAtual ? listaAtual->currentItem() : nullptr;
    if (!item) return;
    auto* info = new CfrmDicomInfo(this);
    info->carregarArquivo(item->toolTip());
    info->show();
}

void CfrmInicio::abrirPastaImagens() {
    QListWidgetItem* item = listaAtual ? listaAtual->currentItem() : nullptr;
    if (item) abrirPastaImagensDe(item->toolTip());
}

void CfrmInicio::abrirPastaImagensDe(QString caminho) {
    // Cut as text: QFileInfo would fold a share's leading "//" into one.
    if (!QFileInfo(caminho).isDir()) {
        // For a file, everything from the last slash on is cut: "//srv/casos/ana/a.dcm" becomes
        // "//srv/casos/ana". When there is no slash, or just one at the very start, the folder is
        // taken from QFileInfo instead, because the cut would leave an empty text.
        const int barra = caminho.lastIndexOf(QLatin1Char('/'));
        caminho = barra > 0 ? caminho.left(barra) : QFileInfo(caminho).absolutePath();
    }
    // The sibling picture folder is preferred when it exists; otherwise the case folder itself is
    // shown.
    const QString imagens =
        QFileInfo(caminho + QStringLiteral("_imagens")).isDir() ? caminho + QStringLiteral("_imagens") : caminho;
    // A network share ("//server/...") keeps its two slashes after "file:".
    abrirUrlDesktop(imagens.startsWith(QLatin1String("//")) ? QUrl(QStringLiteral("file:") + imagens)
                                                            : QUrl::fromLocalFile(imagens));
}

void CfrmInicio::abrirEspecial() {
    // Works on the selection, whereas the other menu actions use the current item. With nothing
    // selected it returns before the page is closed.
    const QList<QListWidgetItem*> sel = listaAtual ? listaAtual->selectedItems() : QList<QListWidgetItem*>();
    if (sel.isEmpty()) return;
    close();
    if (janela) janela->abrirG(sel.first()->toolTip(), 3);
}

void CfrmInicio::abrirArquivo() {
    close();
    if (janela) janela->abrirPasta(QStringLiteral("actionAbrir_DICOM_single_file"));
}

void CfrmInicio::abrirDicom() {
    pedirOpcoesSeMarcado();
    // Unlike abrirArquivo this does not close the page first; it hands the page itself to the main
    // window's open call.
    if (janela) janela->abrirPastaBln(QStringLiteral("actionAbrir_DICOM"), this);
}

void CfrmInicio::removerItem() {
    // The row serves as the index into recentes() too, which holds because setRecentes adds one
    // card per path in the same order. Sorting or filtering the cards would break this and remove
    // another entry.
    const int linha = ui->lstRecentes->currentRow();
    if (linha < 0) return;
    // takeItem passes the ownership of the item to the caller, so it has to be deleted here.
    delete ui->lstRecentes->takeItem(linha);
    if (build) removerRecente(*build->recentes(), linha);
}

// --- examples, courses and folders ----------------------------------------------------

void CfrmInicio::btnExemplosClick() {
    QString pasta = caminhoDados(QStringLiteral("exemplos"));
    popularPastas(&pasta, ui->lstExemplos);
}

void CfrmInicio::btnDICOMClick() {
    QString pasta = configuracaoGlobal()->caminhoDicom;
    popularPastas(&pasta, ui->lstExemplos);
}

void CfrmInicio::btnUltimaClick() {
    // The result is passed on without a test: an empty path clears the example list and leaves it
    // empty, as popularPastas does for anything that is not a folder.
    QString pasta = escolherPastaUsuario(this, QCoreApplication::translate("QFileDialog", "Open Directory"),
                                         configuracaoGlobal()->pastaDicom);
    popularPastas(&pasta, ui->lstExemplos);
}

// Type 0 refills the examples and type 1 the courses; other values do nothing.
void CfrmInicio::popularExemplos(int tipo) {
    if (tipo == 0) {
        QString pasta = caminhoDados(QStringLiteral("exemplos"));
        popularPastas(&pasta, ui->lstExemplos);
    } else if (tipo == 1) {
        QString pasta = caminhoDados(QStringLiteral("cursos"));
        // Index 0 is the "All" entry, whose text is no folder name, so the whole course folder is
        // searched. Other entries are names of sub-folders and narrow the search to that one.
        if (ui->cmbPastaCursos->currentIndex() != 0)
            pasta = QDir(pasta).filePath(QDir::cleanPath(ui->cmbPastaCursos->currentText()));
        popularPastas(&pasta, ui->lstCursos);
    }
}

// Lists as cards the folder and its sub-folders at every depth that hold a "paciente.cef". The
// list is cleared before the path is tested, so a bad path shows an empty list and not the
// previous cards.
void CfrmInicio::popularPastas(QString* pasta, QListWidget* ctr) {
    if (!ctr) return;
    ctr->clear();
    if (!pasta || pasta->isEmpty() || !QFileInfo(*pasta).isDir()) return;
    QStringList casos;
    const auto registrar = [&casos](const QString& p) {
        // Each entry is the sort key, a semicolon and the path, so that sorting the texts sorts
        // the paths by their key. "/ex/Caso 2" is stored as "/ex/Caso 02 ;/ex/Caso 2" and comes
        // before "/ex/Caso 10 ;/ex/Caso 10".
        if (QFileInfo(p + QStringLiteral("/paciente.cef")).isFile()) casos << chaveOrdemCaso(p) + QLatin1Char(';') + p;
    };
    // The iterator below yields just what lies under the folder, so the folder itself is tested
    // here: a single case chosen directly is listed too.
    registrar(QDir::cleanPath(*pasta));
    QDirIterator it(*pasta, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) registrar(it.next());
    ordenarSemCaixa(casos);
    // The order has been settled by the key; sorting in the list widget would arrange the cards by
    // their visible text instead.
    ctr->setSortingEnabled(false);
    for (const QString& c : qAsConst(casos)) {
        const QString p = c.mid(c.lastIndexOf(QLatin1Char(';')) + 1);
        ctr->addItem(cartaoCaso(p, miniaturaCaso(p)));
    }
}

void CfrmInicio::listarPastas() {
    QStringList lista = subpastas(configuracaoGlobal()->caminhoDicom);
    // The second insert at 1 pushes the first one back, and the insert at 2 does so again. The box
    // ends as "/", "d:/dicom/", the cloud entry, "c:/dicom/", then the sub-folders. Index 1,
    // selected below, is therefore "d:/dicom/", which is the entry listarPacientesDicom maps
    // through caminhoLocal.
    lista.insert(0, QStringLiteral("/"));
    lista.insert(1, QStringLiteral("c:/dicom/"));
    lista.insert(1, QStringLiteral("d:/dicom/"));
    lista.insert(2, QStringLiteral("Ozra Cloud"));
    // Without the blocker, the clearing, filling and selecting would each be able to start
    // pastaClick and with it a folder scan; trocouTab runs the one scan wanted right after this.
    const QSignalBlocker b(ui->cmbPasta);
    ui->cmbPasta->clear();
    ui->cmbPasta->addItems(lista);
    ui->cmbPasta->setCurrentIndex(1);
}

void CfrmInicio::listarPastasCursos() {
    // Blocked for the same reason: trocouTab fills the course list itself once the box is ready.
    // After refilling an emptied box, Qt selects its first entry, "All".
    const QSignalBlocker b(ui->cmbPastaCursos);
    ui->cmbPastaCursos->clear();
    QStringList lista = subpastas(caminhoDados(QStringLiteral("cursos")));
    lista.insert(0, textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")));
    ui->cmbPastaCursos->addItems(lista);
}

namespace {

/// Whether `nome` matches one of the scan's patterns "*.cef", "*.dcm" and
/// "*." as QDir matches them (without regard to case).
bool entradaPaciente(const QString& nome) {
    // A name that ends in a dot also covers the directory's own entries "." and "..", which
    // coletarAbaixo counts on.
    return nome.endsWith(QLatin1Char('.')) || nome.endsWith(QLatin1String(".cef"), Qt::CaseInsensitive) ||
           nome.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive);
}

/// The scan below the folder `caminho`, whose own listing is `subs`. One
/// sorted listing of each folder gives both its matching entries and its
/// subfolders: name filters would make QDir compile their patterns again
/// for every folder, which was most of the scan's time.
void coletarAbaixo(const QString& caminho, const QStringList& subs, QStringList* lista) {
    for (const QString& sub : subs) {
        // Skips a folder named exactly "bk" with everything below it. The test is case-sensitive;
        // listarPacientesDicom drops paths that run through one written otherwise.
        if (sub == QLatin1String("bk")) continue;
        const QString filho = comBarra(caminho) + sub;
        const QFileInfoList entradas =
            QDir(filho).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        // The listing includes "." and "..", which both match and normally sort first. The third
        // match is therefore usually the first real file: with ".", "..", "a.dcm" and
        // "paciente.cef" it is "a.dcm". Leaving the dot entries out of the listing would mean that
        // a folder needs three files of its own to be found.
        int casam = 0;
        QString terceira;
        QStringList netos;
        for (const QFileInfo& e : entradas) {
            const QString nome = e.fileName();
            // The match counter moves in the condition itself, and the name is kept at the moment
            // the count reaches 3. Later matches still count but do not replace it.
            if (entradaPaciente(nome) && ++casam == 3) terceira = nome;
            // The dot entries must be left out here, although they are counted above: following
            // them would send the recursion round the same folders without end.
            if (e.isDir() && nome != QLatin1String(".") && nome != QLatin1String("..")) netos << nome;
        }
        // The entry is "file;folder", for instance "a.dcm;/dicom/7/00". The file's suffix later
        // decides whether the patient data is read from a record or from a DICOM header.
        if (casam >= 3) lista->append(terceira + QLatin1Char(';') + filho);
        coletarAbaixo(filho, netos, lista);
    }
}

}  // namespace

void CfrmInicio::coletarPastasPacientes(const QString& pasta, QStringList* lista) {
    // Looks at the folders below `pasta`; files lying directly in it do not make an entry.
    coletarAbaixo(pasta, subpastas(pasta), lista);
}

// Fills the patient grid from the folder chosen in the box. It collects the matching folders,
// sorts them by file name and then path, reads the DICOM headers together and builds one row per
// folder that passes the name filter. The scan starts afresh at each call, also for a changed
// filter text.
void CfrmInicio::listarPacientesDicom() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // The old drive folders are mapped under the base folder.
    const QString texto = ui->cmbPasta->currentText();
    QString raiz = cfg->caminhoDicom + QLatin1Char('/') + texto + QLatin1Char('/');
    if (ui->cmbPasta->currentIndex() == 1) raiz = ozra::plataforma::caminhoLocal(texto, cfg->pastaBase);
    QStringList entradas;
    coletarPastasPacientes(raiz, &entradas);
    ordenarSemCaixa(entradas);
    // Every DICOM header of the list in one read by the guard's child.
    QStringList dicom;
    // This list is built in the order of `entradas` and with the same suffix test as the loop
    // further down, so the n-th header belongs to the n-th ".dcm" entry. A change to the test in
    // one place must be made in the other.
    for (const QString& e : qAsConst(entradas)) {
        const int sep = e.indexOf(QLatin1Char(';'));
        if (e.left(sep).toLower().endsWith(QLatin1String(".dcm"))) dicom << QDir(e.mid(sep + 1)).filePath(e.left(sep));
    }
    // With no DICOM file there is nothing to ask the reader for, so it is not called at all.
    const QVector<ozra::plataforma::CabecalhoDicom> cabecalhos =
        dicom.isEmpty() ? QVector<ozra::plataforma::CabecalhoDicom>()
                        : ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalhos(dicom, tagsPacienteDicom());
    QTableWidget* g = ui->grdPacientes;
    prepararGradePacientes(g, entradas.size());
    const QString filtro = ui->txtNome->text();
    int linhaGrade = 0;
    int indiceDicom = 0;
    for (const QString& e : qAsConst(entradas)) {
        const int sep = e.indexOf(QLatin1Char(';'));
        const QString arquivo = e.left(sep).toLower();
        const QString pasta = e.mid(sep + 1);
        const bool ehDicom = arquivo.endsWith(QLatin1String(".dcm"));
        // The counter has to advance for each ".dcm" entry, before the `continue` lines below can
        // skip one. If "a.dcm" is skipped as a backup and "b.dcm" follows, then b must still take
        // header 1; counting shown rows instead would give it a's patient.
        const int este = ehDicom ? indiceDicom++ : -1;
        // Catches the backup folders the collector let through because of their case, such as
        // "/BK/". The folder must lie inside the path: a path that merely ends in "/bk" does not
        // contain "/bk/".
        if (pasta.toLower().contains(QLatin1String("/bk/"))) continue;
        QString nome, codigo, indicacao, data;
        if (arquivo.endsWith(QLatin1String(".cef"))) {
            RegistroCaso caso;
            // The data comes from "paciente.cef" in that folder, whichever ".cef" file made the
            // entry.
            carregarCaso(QDir(pasta).filePath(QStringLiteral("paciente.cef")), caso.limpar());
            nome = nomeCaso(caso);
            // Shown as an unsigned 32-bit number, so a stored -1 would appear as 4294967295.
            codigo = QString::number(static_cast<quint32>(caso.seqAtend));
            indicacao = indicacaoCaso(caso);
            data = caso.dataFormatada();
            if (nome.isEmpty()) nome = pasta;
        } else if (ehDicom) {
            Paciente p;
            // If fewer headers came back than files were asked for, the index lies past the end
            // and the record stays as constructed.
            if (este < cabecalhos.size()) pacienteDeCabecalho(cabecalhos.at(este), &p);
            nome = p.textoNome();
            codigo = QString::number(p.id);
            indicacao = p.textoIndicacao();
            const QDate d = Paciente::paraData(p.dataAtend);
            // A date that cannot be read leaves the cell empty.
            if (d.isValid()) data = d.toString(cfg->formatoData);
            if (nome.isEmpty()) nome = pasta;
        }
        // Tested once the name is settled, so for a nameless patient the filter looks at the
        // folder path that stands in for the name. Case is ignored and the text may lie anywhere
        // in the name.
        if (!filtro.isEmpty() && !nome.contains(filtro, Qt::CaseInsensitive)) continue;
        const QString valores[] = {codigo, nome, indicacao, data, pasta, QString()};
        for (int c = 0; c < 6; ++c) g->setItem(linhaGrade, c, new QTableWidgetItem(valores[c]));
        // grdPacientesDblClick takes the path to open from column 0, whichever cell was clicked.
        // The item must therefore exist in each row, even if the code is empty.
        g->item(linhaGrade, 0)->setStatusTip(pasta);
        ++linhaGrade;
    }
    // The grid was given a row for each entry; skipped and filtered ones leave empty rows at the
    // end, which are removed here.
    g->setRowCount(linhaGrade);
}

void CfrmInicio::pastaClick(int) {
    // The sender tells which of the two boxes changed. The cloud entry of the patient box is no
    // folder: it requests the cloud's list with the grid as its target, and the local scan is not
    // run.
    if (sender() == ui->cmbPastaCursos) {
        popularExemplos(1);
        return;
    }
    if (ui->cmbPasta->currentIndex() > 0 && ui->cmbPasta->currentText() == QLatin1String("Ozra Cloud")) {
        abrirCloud(true);
        return;
    }
    listarPacientesDicom();
}

// --- the cloud tab's filters ------------------------------------------------------------

void CfrmInicio::parseListaClinicas() {
    // The two controls stay hidden until a cloud login needs them. The request uses the login
    // fields as they stand on the page, saved or not.
    ui->lblClinica->show();
    ui->cmbClinica->show();
    const QSignalBlocker b(ui->cmbClinica);
    ui->cmbClinica->clear();
    const QJsonObject corpo{{QStringLiteral("email"), ui->txtUsuario->text()},
                            {QStringLiteral("senha"), ui->txtSenha->text()}};
    // A dead back end must not hang the page: the same limit as a GET.
    QString resposta;
    postJsonNuvem(urlClinicasNuvem(), QJsonDocument(corpo), &resposta, nullptr, 30000);
    // Each entry carries the clinic's id as its data, which abrirCloud sends with the list
    // request.
    for (const EntradaIdNome& e : lerListaIdNome(resposta)) ui->cmbClinica->addItem(e.nome, e.id);
    if (ui->cmbClinica->count() != 1) {
        ui->cmbClinica->insertItem(0, QStringLiteral("Todos"), -1);
        ui->cmbClinica->setCurrentIndex(1);
    } else {
        ui->cmbClinica->setCurrentIndex(0);
    }
}

// Fills the two filters of the work-order tab. The number kept with each entry is what abrirWeb
// sends, with -1 standing for "all". enderecoServidor must hold a web address by now, which the
// caller checks.
void CfrmInicio::parseProcessos() {
    ui->cmbSituacao->clear();
    ui->cmbSituacao->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    ui->cmbSituacao->addItem(QStringLiteral("Em Aberto"), 0);
    ui->cmbSituacao->addItem(textoIdioma(QString::fromUtf8("Concluídos"), QStringLiteral("Completed")), 1);
    ui->cmbSituacao->addItem(QStringLiteral("Em Andamento"), 2);
    const QString arquivo = caminhoDados(QStringLiteral("processos.txt"));
    // Through a temporary file: a failed download leaves the last list.
    baixarArquivo((enderecoServidor + QStringLiteral("/api/mobile/Processos/listaprocessos/0")).toLatin1(),
                  QFile::encodeName(arquivo), 0);
    // Read whether or not the download worked, so without a connection the filter shows the list
    // of the last successful time. If there is no file at all, the box holds just its "all" entry.
    QFile f(arquivo);
    QString texto;
    if (f.open(QIODevice::ReadOnly)) texto = QString::fromUtf8(f.read(kMaximoListaProcessos));
    ui->cmbProcessos->clear();
    ui->cmbProcessos->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    for (const EntradaIdNome& e : lerListaIdNome(texto)) ui->cmbProcessos->addItem(e.nome, e.id);
}

void CfrmInicio::btnPesquisarClick() {
    listarPacientesDicom();
}

void CfrmInicio::grdPacientesDblClick(QModelIndex idx) {
    // Column 0 holds the folder in its status tip. A row without that item is ignored.
    QTableWidgetItem* item = idx.isValid() ? ui->grdPacientes->item(idx.row(), 0) : nullptr;
    if (!item) return;
    if (janela) janela->abrirG(item->statusTip());
    close();
}

// --- the language switch --------------------------------------------------------------

void CfrmInicio::changeToEnglish() {
    QMessageBox caixa(this);
    caixa.setText(QStringLiteral("Select language/Selecione seu idioma"));
    QPushButton* ingles = caixa.addButton(QStringLiteral("English"), QMessageBox::YesRole);
    // The choice is read back through the object name and not the caption, so the visible text may
    // change freely.
    ingles->setObjectName(QStringLiteral("pButtonEnglish"));
    QPushButton* portugues = caixa.addButton(QString::fromUtf8("Portugu\xc3\xaas"), QMessageBox::YesRole);
    portugues->setObjectName(QStringLiteral("pButtonPortugues"));
    // Only one of the two closes the box.
    caixa.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    executarDialogo(&caixa);
    QAbstractButton* escolhido = caixa.clickedButton();
    // A box that closed without a choice (nobody to ask) changes nothing.
    if (!escolhido) return;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString nomePrograma = QGuiApplication::applicationDisplayName();
    // Ends the program through the main window when there is one, else through the application's
    // event loop. Both language branches use it, because the windows already built keep their old
    // texts until a restart.
    const auto encerrar = [this] {
        if (janela)
            janela->encerrarPrograma(0);
        else
            QCoreApplication::exit(0);
    };
    if (escolhido->objectName() == QLatin1String("pButtonPortugues")) {
        // Portuguese needs no table check; the choice is saved, announced and the program ends.
        cfg->idioma = QStringLiteral("pt-br");
        cfg->salvar();
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     QStringLiteral("Reabra ") + nomePrograma +
                         QString::fromUtf8(" para aplicar a vers\xc3\xa3o em portugu\xc3\xaas!"));
        encerrar();
        return;
    }
    // The code is written before any check: it holds from the next start
    // even when the table below cannot be made usable.
    cfg->idioma = QStringLiteral("en-us");
    cfg->salvar();
    const QString arquivo = caminhoDados(cfg->idioma + QStringLiteral(".xml"));
    // Without the table file the copy from the program's resources is put in its place before the
    // first load below.
    if (!QFileInfo::exists(arquivo)) {
        cfg->listaTraducao();
        restaurarTraducaoRecurso();
    }
    // A probe for a usable table: traduzirChave is given a word no translation would contain as
    // its fallback. Getting that word back means that the key is not in the table, so a file that
    // exists but is empty or damaged is noticed too.
    const QString chave = QStringLiteral("ltr.excluir");
    const QString ausente = QStringLiteral("nonono");
    TabelaTraducao tabela = carregarTraducao();
    if (traduzirChave(&tabela, chave, ausente, QString()) == ausente) {
        // A second attempt with the copy from the resources. The table has to be loaded again,
        // because the one in memory still comes from the unusable file.
        restaurarTraducaoRecurso();
        tabela = carregarTraducao();
    }
    // The windows keep their texts; what is translated from now on reads
    // the new table.
    *cfg->listaTraducao() = tabela;
    // Reached with the key still absent just when the restored copy did not help either. The
    // program then goes on running after the message; the language itself was already saved above.
    if (traduzirChave(&tabela, chave, ausente, QString()) == ausente) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     QStringLiteral("Translation file not found! Check your internet connection or firewall rules!"));
        return;
    }
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 QStringLiteral("Reopen ") + nomePrograma + QStringLiteral(" to apply English version!"));
    encerrar();
}

// --- the work-order tab ---------------------------------------------------------------

namespace {

// The app name that selects the cloud service. btnLoginClick, popularGrid and selecionaWeb compare
// it with the field exactly, capitals included; another name means a clinic server.
constexpr char kAppNuvem[] = "ozracloud";
/// The largest list answer kept in "hostcli.txt".
constexpr qint64 kMaximoListaServidor = 16 * 1024 * 1024;

/// The special app of the older server, which lists by an account hash (a
/// setting, compared in lower case); empty when none is configured.
QString appHashInicio() {
    return configuracaoGlobal()->valor(QStringLiteral("AppHash")).trimmed().toLower();
}

/// A whole number of a server's answer: 0 when the member is missing, not a
/// number, not finite or out of range.
qint64 inteiroResposta(const QJsonValue& v) {
    // A number sent as a text also counts as no number and gives 0. The range test comes before
    // the cast because converting a double that does not fit is undefined in C++. A fraction is
    // cut: 12.7 gives 12, and 3000000000 gives 0 since it is above 2147483647.
    const double d = v.toDouble(0);
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return 0;
    return static_cast<qint64>(d);
}

/// Whether `endereco` lies on the clinic server `base` (same scheme, host and
/// port): the server names its own thumbnails, and an address elsewhere is
/// not fetched.
bool noServidor(const QString& endereco, const QString& base) {
    // An absent port is replaced by the scheme's usual one, so an https address without a port
    // equals the same one written with :443. A base that is no web address, such as the "erro" of
    // a failed lookup, has no host and matches nothing.
    const QUrl u(endereco), b(base);
    return u.isValid() && b.isValid() && !b.host().isEmpty() && u.scheme() == b.scheme() && u.host() == b.host() &&
           u.port(u.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

/// The icon of a downloaded thumbnail, judged by its header before it is
/// decoded; the data folder's "img/ffr.jpg" when there is none or it is
/// refused.
QIcon iconeMiniaturaBaixada(const QString& arquivo) {
    // The header test runs first and an empty reason means the file is accepted. A file that
    // passes it but does not decode gives a null icon and falls through to the stock picture.
    if (QFileInfo(arquivo).isFile() && motivoRecusa(arquivo).isEmpty()) {
        const QIcon i = iconeDe(arquivo);
        if (!i.isNull()) return i;
    }
    return iconeDe(caminhoDados(QStringLiteral("img/ffr.jpg")));
}

}  // namespace

void CfrmInicio::btnLoginClick() {
    {
        // Saved before the server is asked, so the login is kept even if the request fails. The
        // object's block ends before the requests start.
        CLoginNuvem login(QStringLiteral("Config"));
        login.usuario = ui->txtUsuario->text();
        login.app = ui->txtApp->text();
        login.senha = ui->txtSenha->text();
        login.salvar();
    }
    if (ui->txtApp->text() == QLatin1String(kAppNuvem)) {
        // The clinics must be loaded before the list, as abrirCloud sends the selected one. They
        // are not fetched again while the box has entries.
        if (ui->cmbClinica->count() == 0) parseListaClinicas();
        abrirCloud(false);
        return;
    }
    // With no hash configured the text is empty, and the test for that keeps an empty app name
    // from matching it.
    const QString especial = appHashInicio();
    if (!especial.isEmpty() && ui->txtApp->text().toLower() == especial) {
        // The account hash lives in the credential storage, as the
        // work-order list keeps it.
        hashUsuario = cofre::ler(cofre::chaveCofre(configuracaoGlobal()->caminhoIni, QStringLiteral("Config"),
                                                   QStringLiteral("hash")))
                          .value_or(QString());
    }
    // A failed lookup leaves a text without "http" in the address, and then no list is requested.
    parseServidorSO();
    if (enderecoServidor.contains(QLatin1String("http"))) abrirWeb(nullptr);
}

// Asks the cloud for the work orders and shows them in the card list, and with `grid` in the
// patient grid as well. The patient box calls it that way, possibly before the work-order tab was
// ever opened.
void CfrmInicio::abrirCloud(bool grid) {
    const QJsonObject corpo{
        {QStringLiteral("email"), ui->txtUsuario->text()},
        {QStringLiteral("senha"), ui->txtSenha->text()},
        {QStringLiteral("pagina"), 0},
        {QStringLiteral("clinica"), ui->cmbClinica->currentIndex() >= 0 ? ui->cmbClinica->currentData().toInt() : 0},
        {QStringLiteral("processo"), -1},
        {QStringLiteral("tipo"), -1},
        {QStringLiteral("nomePaciente"), ui->txtNomePac->text()}};
    // A dead back end must not hang the page: the clinic list's limit.
    QString resposta;
    QString erro;
    // When the request fails without an answer, the error text goes on in its place. popularGrid
    // accepts nothing but a list, so the cards already shown stay.
    if (!postJsonNuvem(urlListaProcessosNuvem(), QJsonDocument(corpo), &resposta, &erro, 30000) && resposta.isEmpty())
        resposta = erro;
    popularGrid(resposta, grid);
    ui->btnConverter->show();
}

void CfrmInicio::abrirWeb(QString*) {
    const QString nome = ui->txtNomePac->text();
    // The box has no entries until parseProcessos has run; -1 then means that no process filter is
    // set.
    const int processo = ui->cmbProcessos->currentIndex() >= 0 ? ui->cmbProcessos->currentData().toInt() : -1;
    const int situacao = ui->cmbSituacao->currentIndex() >= 0 ? ui->cmbSituacao->currentData().toInt() : -1;
    const QString especial = appHashInicio();
    // The credentials (or the hash) go in the body of a POST, never in the
    // address, where the server's and every proxy's logs would keep them.
    PedidoServidorClinica pedido;
    // The kind of request is chosen in this order: a chosen process comes first, even for the
    // server that lists by hash; then the hash; and without either the plain login. The status
    // filter takes part in the first kind alone.
    if (processo > 0)
        pedido = pedidoListaPorLoginProcesso(enderecoServidor, ui->txtUsuario->text(), ui->txtSenha->text(), processo,
                                             situacao, nome);
    else if (!especial.isEmpty() && enderecoServidor.toLower().contains(especial))
        pedido = pedidoListaInicioPorHash(enderecoServidor, hashUsuario, nome);
    else
        pedido = pedidoListaPorLoginIndicacao(enderecoServidor, ui->txtUsuario->text(), ui->txtSenha->text(), nome);
    QString texto;
    if (!pedido.url.isEmpty()) {
        // The content type is sent just when there is a body. The limit below cuts what is written
        // to the file; the grid is filled from the whole text.
        texto = executarRequisicao(pedido.url, pedido.corpo ? QStringLiteral("application/json") : QString(),
                                   pedido.corpo, true);
        // The last answer stays in "hostcli.txt" until the next list.
        ozra::plataforma::gravarArquivoSeguro(caminhoDados(QStringLiteral("hostcli.txt")),
                                              texto.toUtf8().left(kMaximoListaServidor));
    }
    // The server reports problems as plain text containing this word, which is shown as it came.
    // The grid call still follows and decides by itself whether the text is a list.
    if (texto.contains(QLatin1String("Erro"))) avisoTraduzido(texto, QString(), QString());
    popularGrid(texto, false);
}

// Turns a server's answer into the cards of the work-order list, for the cloud and for clinic
// servers. An answer that is not a list changes nothing, while an empty list does clear the old
// cards.
void CfrmInicio::popularGrid(QString val, bool gridArqs) {
    bool ehLista = false;
    const QList<QJsonObject> linhas = lerLinhasProcessos(val, &ehLista);
    if (!ehLista) return;
    ui->lstWeb->clear();
    if (gridArqs) prepararGradePacientes(ui->grdPacientes, linhas.size());
    // Read once before the loop, so that all rows are treated as coming from the same kind of
    // server.
    const bool nuvem = ui->txtApp->text() == QLatin1String(kAppNuvem);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    int linha = 0;
    for (const QJsonObject& o : linhas) {
        // The numbers go through inteiroResposta because they later name folders; an unusable one
        // becomes 0.
        const qint64 idClinica = inteiroResposta(o.value(QStringLiteral("IdClinica")));
        const qint64 seq = inteiroResposta(o.value(QStringLiteral("SeqAtend")));
        // One value for the whole page: the last row's stays and decides in selecionaWeb whether
        // the sync tool is tried.
        tipoUsuario = o.value(QStringLiteral("TipoUsuario")).toString();
        const QDateTime data = QDateTime::fromString(o.value(QStringLiteral("DataAtend")).toString(), Qt::ISODate);
        const QString paciente = o.value(QStringLiteral("Paciente")).toString();
        const QString indicacao = o.value(QStringLiteral("Indicacao")).toString();
        const QString uid = o.value(QStringLiteral("Uid")).toString();
        const QString imagem = o.value(QStringLiteral("Imagem")).toString();
        auto* item =
            new QListWidgetItem(QStringLiteral("%1\r\n%2\r\n%3").arg(paciente, QString::number(seq), indicacao));
        // The order of the fields is fixed by selecionaWeb, which reads them by position. An
        // unreadable date leaves the last field empty, as in "123;u1;7;", so the earlier positions
        // do not move.
        item->setStatusTip(QStringList{QString::number(seq), uid, QString::number(idClinica),
                                       data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString()}
                               .join(QLatin1Char(';')));
        // A tool tip would render a server's markup: it is shown as text.
        item->setToolTip(imagem.toHtmlEscaped());
        item->setForeground(Qt::white);
        if (nuvem) {
            item->setIcon(QIcon(QStringLiteral(":/img/img/poligono.png")));
            if (gridArqs) {
                auto* codigo = new QTableWidgetItem(QString::number(seq));
                codigo->setStatusTip(uid);
                // The cloud rows fill the first three of the six columns; date, exams and details
                // stay without items.
                ui->grdPacientes->setItem(linha, 0, codigo);
                ui->grdPacientes->setItem(linha, 1, new QTableWidgetItem(paciente));
                ui->grdPacientes->setItem(linha, 2, new QTableWidgetItem(indicacao));
            }
        } else {
            // Each appointment has its own folder, which must exist before the download can write
            // its thumbnail there.
            const QString pasta = cfg->pastaImagensCodigo(seq);
            QDir().mkpath(pasta);
            const QString local = pasta + QStringLiteral("ftcam.jpg");
            QString endereco;
            // A value without "http" is a file name on the server, and the address is built from
            // it. A full address gets a new time stamp instead: "...&id=5&dt=101500" is cut to
            // "...&id=5" and receives the current time. It must then lie on the clinic server, or
            // it is emptied and not fetched.
            if (!imagem.contains(QLatin1String("http"))) {
                endereco = caminhoArquivoServidorClinica(enderecoServidor, seq, imagem);
            } else {
                const int dt = imagem.indexOf(QLatin1String("&dt="));
                endereco = (dt >= 0 ? imagem.left(dt) : imagem) + QStringLiteral("&dt=") +
                           QTime::currentTime().toString(QStringLiteral("hhmmss"));
                if (!noServidor(endereco, enderecoServidor)) endereco.clear();
            }
            if (!endereco.isEmpty()) baixarArquivo(endereco.toLatin1(), QFile::encodeName(local), 0);
            // The file on disk decides, not the result of the download: with a refused address or
            // a failed download, an earlier thumbnail of this appointment is still shown if there
            // is one.
            item->setIcon(iconeMiniaturaBaixada(local));
        }
        ui->lstWeb->addItem(item);
        ++linha;
    }
}

void CfrmInicio::btnBaixarAbrirClick() {
    if (QListWidgetItem* item = ui->lstWeb->currentItem()) selecionaWeb(item);
}

void CfrmInicio::btnConverterClick() {
    QListWidgetItem* item = ui->lstWeb->currentItem();
    if (!item) return;
    // selecionaWeb downloads and opens before it returns, so the save that follows works on the
    // case the main window then has open. It gives no result that could be tested here.
    selecionaWeb(item);
    if (janela) janela->salvarComoDicomMultiArquivos();
}

void CfrmInicio::btnProcessosClick() {
    // Made under the page's parent and not under the page, because the page closes at the end of
    // this method while the list window stays. It deletes itself when the user closes it.
    auto* lista = new CFrmProcessos(pai);
    lista->setAttribute(Qt::WA_DeleteOnClose);
    lista->janelaPrincipal = janela ? janela->janelaPrincipal() : nullptr;
    lista->show();
    close();
}

// Opens a work order. "Yes" downloads it from the cloud or the clinic server; "No" looks for a
// copy on this computer, in a folder layout that differs between the two.
void CfrmInicio::selecionaWeb(QListWidgetItem* item) {
    if (!item) return;
    const QStringList campos = item->statusTip().split(QLatin1Char(';'));
    // value() gives an empty text for a position that does not exist, so a status tip with fewer
    // fields does not go out of range.
    const QString seq = campos.value(0);
    const QString uid = campos.value(1);
    const QString clinica = campos.value(2);
    const QString data = campos.value(3);
    const bool nuvem = ui->txtApp->text() == QLatin1String(kAppNuvem);
    if (perguntarSimNao(textoIdioma(QStringLiteral("Baixar os arquivos?\n"), QStringLiteral("Download files?\n")),
                        true)) {
        if (nuvem) {
            baixarPacienteCloud(uid, clinica.toInt(), seq.toInt(), data);
            return;
        }
        QString numero = seq;
        // The sync tool is tried for this user type when the external-software box is unticked. If
        // it reports success the work is done; otherwise the built-in download below takes over.
        if (tipoUsuario == QLatin1String("F") && !ui->chkSistemaExterno->isChecked() &&
            executarFerramentaSync(seq, QString(), this, true))
            return;
        baixarPaciente(&numero);
        return;
    }
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    if (nuvem) {
        // The number and the clinic come from the server: each must be one
        // plain number before it names a folder.
        bool okSeq = false, okClinica = false;
        const qint64 n = seq.toLongLong(&okSeq);
        const qint64 c = clinica.toLongLong(&okClinica);
        if (!okSeq || !okClinica || n < 0 || c < 0) return;
        // Pads the number to six digits for the folder name: 42 becomes "00000042", whose last six
        // characters are "000042".
        const QString seis = (QStringLiteral("000000") + QString::number(n)).right(6);
        const QString pasta = cfg->caminhoDicom + QLatin1Char('/') + QString::number(c) + QLatin1Char('/') + seis;
        QStringList series;
        // Series 00 to 04 are looked for; one counts as present when its "paciente.cef" exists.
        // The single digit is kept and the leading 0 is added again when the path is built.
        for (int i = 0; i <= 4; ++i)
            if (QFileInfo::exists(pasta + QStringLiteral("/0%1/paciente.cef").arg(i))) series << QString::number(i);
        if (series.isEmpty()) {
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QString::fromUtf8("Este caso não está neste computador."),
                                     QStringLiteral("This case is not on this computer.")));
            return;
        }
        QString serie = series.first();
        if (series.size() > 1) {
            QMessageBox caixa(this);
            caixa.setText(textoIdioma(QString::fromUtf8("O paciente possui mais de uma série, selecione uma!"),
                                      QStringLiteral("The patient has more than one serie, select one!")));
            for (const QString& sr : qAsConst(series))
                caixa.addButton(QStringLiteral("Volume 0%1").arg(sr), QMessageBox::AcceptRole)
                    ->setObjectName(QStringLiteral("Volume%1").arg(sr));
            executarDialogo(&caixa);
            QAbstractButton* b = caixa.clickedButton();
            // Closing the box without choosing a series opens nothing and leaves the page as it
            // was.
            if (!b) return;
            // Gets the digit back from the button's caption: "Volume 02" loses "Volume", is
            // trimmed to "02" and gives "2", from which the path below makes "/02". A change to
            // the caption has to keep this form.
            serie = b->text().remove(QStringLiteral("Volume")).trimmed().mid(1);
        }
        close();
        if (janela) janela->abrirG(pasta + QStringLiteral("/0%1/paciente.cef").arg(serie));
        return;
    }
    bool okSeq = false;
    const qint64 n = seq.toLongLong(&okSeq);
    if (!okSeq) return;
    const QString pasta = cfg->pastaDicomCodigo(n);
    const QStringList subs =
        QDir(pasta).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // True both for a folder that does not exist and for one without sub-folders, since entryList
    // answers the same for the two.
    if (subs.isEmpty()) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.titulo = QGuiApplication::applicationDisplayName();
        m.texto = textoIdioma(
            QString::fromUtf8("A pasta do paciente não foi encontrada!\nDeseja criar a estrutura de pastas?"),
            QStringLiteral("Patient s folder not found!\nCreate a new folder structure?"));
        m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
        m.padrao = CInteracaoUsuario::Sim;
        if (mostrarMensagem(m) == CInteracaoUsuario::Sim) {
            // The first series folder is made together with its parents and shown, so that files
            // can be put into it. Nothing is opened in the viewer and the page stays.
            const QString serie00 = comBarra(pasta) + QStringLiteral("00");
            QDir().mkpath(serie00);
            // The file manager in the explorer's place.
            abrirUrlDesktop(QUrl::fromLocalFile(serie00));
        }
        return;
    }
    if (subs.size() == 1) {
        const QString volume = comBarra(pasta) + subs.first() + QStringLiteral("/volume.dquz");
        close();
        if (QFileInfo(volume).isFile()) {
            if (janela) janela->abrirG(volume);
            return;
        }
        // Without a ready volume, the series folder is set as the current DICOM folder before the
        // main window's open action is started, so the dialog begins there.
        cfg->pastaDicom = comBarra(pasta) + subs.first();
        if (janela) janela->abrirPasta(QStringLiteral("actionAbrir_DICOM"));
        return;
    }
    // Several series: the open dialog starts in the first one.
    close();
    cfg->pastaDicom = comBarra(pasta) + subs.first();
    if (janela) janela->abrirPasta(QStringLiteral("actionAbrir_DICOM"));
}

// --- a clinic server's patient downloaded ------------------------------------------------

namespace {

/// What the server may keep of a case, in the order it is fetched.
QStringList arquivosCasoServidor() {
    QStringList l{QStringLiteral("Volume.dquz"),   QStringLiteral("Paciente.cef"),
                  QStringLiteral("Paciente.plan"), QStringLiteral("Posicao.dat"),
                  QStringLiteral("filtros.dat"),   QStringLiteral("dicom.xml"),
                  QStringLiteral("fatores.dat"),   QStringLiteral("fatoresNormalidade.dat"),
                  QStringLiteral("pontos.dat"),    QStringLiteral("relatorios.dat")};
    const char* const prefixos[] = {"mx", "md", "sfn"};
    // The outer loop is the extension, so the order is "mx.ply", "md.ply", "sfn.ply", "mx.obj" and
    // so on. Ten records, 21 meshes and pictures, nine property files and two archives make 42
    // names, each a request of its own.
    for (const char* ext : {".ply", ".obj", ".stl", ".mtl", ".jpg", ".gif", ".png"})
        for (const char* pre : prefixos) l << QLatin1String(pre) + QLatin1String(ext);
    for (const char* ext : {".ply.prop", ".obj.prop", ".stl.prop"})
        for (const char* pre : prefixos) l << QLatin1String(pre) + QLatin1String(ext);
    l << QStringLiteral("dcm.zip") << QStringLiteral("dcm01.zip");
    return l;
}

/// The age a local copy may have: the small records are fetched every
/// time, the rest once a day.
double idadeArquivoServidor(const QString& nome) {
    // The suffix test is case-sensitive and works on a bare name and on a full path. "Posicao.dat"
    // gives 0 and is fetched each time, "Volume.dquz" gives 1.
    return nome.endsWith(QLatin1String(".dat")) || nome.endsWith(QLatin1String(".plan")) ||
                   nome.endsWith(QLatin1String(".cef"))
               ? 0
               : 1;
}

/// `link` without its time stamp, stamped with the current time (the
/// server caches by address).
QString comCarimboHora(const QString& link) {
    // Everything from "&dt=" on is dropped, so the stamp has to be the last part of a link. An
    // empty link becomes a stamp without a host, which noServidor refuses.
    const int dt = link.indexOf(QLatin1String("&dt="));
    return (dt >= 0 ? link.left(dt) : link) + QStringLiteral("&dt=") +
           QTime::currentTime().toString(QStringLiteral("hhmmss"));
}

/// The progress window of a patient download: no way to cancel it.
std::unique_ptr<QProgressDialog> progressoDownload(QWidget* pai) {
    auto d = std::make_unique<QProgressDialog>(QStringLiteral("Baixando imagens..."), QString(), 0, 100, pai);
    d->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    d->setCancelButton(nullptr);
    d->setFixedSize(250, 100);
    // For a modal progress dialog setValue also processes events, so the window is repainted
    // during the download while other windows get no input. Closing and resetting by itself is
    // turned off because the bar may pass its end while files are still being fetched.
    d->setWindowModality(Qt::WindowModal);
    d->setAutoClose(false);
    d->setAutoReset(false);
    d->setValue(0);
    d->show();
    // The downloads that follow block this thread; without this call the window might first appear
    // when they are over.
    QCoreApplication::processEvents();
    return d;
}

/// The image-list account of the clinic server: its user (the setting
/// "UsuarioListaImagens") and its password, kept in the credential storage.
/// A password the installer wrote into the settings ("SenhaListaImagens")
/// moves into the storage on first use and leaves the settings file; without
/// a storage it serves the run from there.
QPair<QString, QString> contaListaImagens() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString usuario = cfg->valor(QStringLiteral("UsuarioListaImagens"));
    const QString nome = QStringLiteral("SenhaListaImagens");
    const QString entrada = cofre::chaveCofre(cfg->caminhoIni, cfg->grupo, nome);
    const QString noIni = cfg->valor(nome);
    const std::optional<QString> guardada = cofre::ler(entrada);
    // The stored password comes first, and a copy left in the settings is emptied. An empty stored
    // entry counts as none, so that the one in the settings can still move.
    if (guardada && !guardada->isEmpty()) {
        if (!noIni.isEmpty()) cfg->gravarValor(nome, QString(), true);
        return {usuario, *guardada};
    }
    if (!noIni.isEmpty()) {
        QString erro;
        // The settings are emptied just after the storage has accepted the password. The other
        // order could lose the sole copy when the storage refuses it.
        if (cofre::gravar(entrada, noIni, &erro))
            cfg->gravarValor(nome, QString(), true);
        else
            gravarLog(QStringLiteral("[OzraDxViewer] frmInicio: image-list password not stored in the keyring: %1")
                          .arg(erro));
    }
    return {usuario, noIni};
}

}  // namespace

// Downloads one appointment from the clinic server and opens the best of what arrived: the case
// volume, else a picture or an archive. It fetches the pictures, then the server's file listing,
// then the case files, and closes the page if there is something to open.
void CfrmInicio::baixarPaciente(QString* str) {
    if (!str) return;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const std::unique_ptr<QProgressDialog> progresso = progressoDownload(this);
    bool ehLista = false;
    const QList<QJsonObject> registros =
        lerLinhasProcessos(requisicaoGet(caminhoListaPorNomeServidorClinica(enderecoServidor, *str)), &ehLista);
    // Outlives the loop on purpose: the folders and file addresses after it use the number of the
    // last record. With no record it stays 0.
    qint64 s = 0;
    QString candidato;
    QStringList imagens;
    for (const QJsonObject& r : registros) {
        s = inteiroResposta(r.value(QStringLiteral("SeqAtend")));
        const QString pastaImagens = cfg->pastaImagensCodigo(s);
        cfg->criarPasta(pastaImagens);
        const QJsonArray lista = r.value(QStringLiteral("ImagensPaciente")).toArray();
        for (int i = 0; i < lista.size(); ++i) {
            const QJsonObject img = lista.at(i).toObject();
            const QString complemento = img.value(QStringLiteral("Complemento")).toString();
            const QString link = comCarimboHora(img.value(QStringLiteral("Link")).toString());
            // The bar shows the images already handled, so four images give 0, 25, 50 and 75. It
            // starts again at 0 for each record. The wider integer keeps the product from
            // overflowing.
            progresso->setValue(static_cast<int>(qint64(i) * 100 / lista.size()));
            // The server's names become files here: one plain name each, and
            // links only to the server itself.
            if (!ozra::plataforma::ehNomeArquivoSeguro(complemento) || !noServidor(link, enderecoServidor)) {
                gravarLog(QStringLiteral("[OzraDxViewer] frmInicio: image of appointment %1 refused: %2")
                              .arg(s)
                              .arg(complemento));
                continue;
            }
            const QString local = pastaImagens + complemento;
            baixarArquivo(link.toLatin1(), QFile::encodeName(local), idadeArquivoServidor(local));
            // A file from an earlier download also counts; what matters is that it is there now.
            if (!QFileInfo(local).isFile()) continue;
            imagens << local;
            const QString minusculo = local.toLower();
            // The first ".jpg" or ".zip" is taken, but a name ending in "tl.jpg" replaces whatever
            // was chosen. From "a.jpg", "btl.jpg" and "c.jpg" the choice goes from a to btl and
            // stays there. An archive after a picture is not chosen.
            if ((candidato.isEmpty() && minusculo.endsWith(QLatin1String(".jpg"))) ||
                minusculo.endsWith(QLatin1String("tl.jpg")) ||
                (candidato.isEmpty() && minusculo.endsWith(QLatin1String(".zip"))))
                candidato = local;
        }
    }
    // Made before the listing is known, as the place for a case whose volume the listing does not
    // name.
    cfg->criarPasta(cfg->pastaImagensCodigo(s) + QStringLiteral("_Dicom"));
    QString pastaCaso = cfg->pastaImagensCodigo(s) + QStringLiteral("_Dicom_Imagens");
    cfg->criarPasta(pastaCaso);
    // The file listing: the image-list account in the body, never the path.
    const QPair<QString, QString> conta = contaListaImagens();
    const PedidoServidorClinica listagem =
        pedidoListaArquivosServidorClinica(enderecoServidor, str->toLongLong(), conta.first, conta.second);
    const QString resposta =
        listagem.url.isEmpty()
            ? QString()
            : executarRequisicao(listagem.url, QStringLiteral("application/json"), listagem.corpo, true);
    QString prefixo;
    QString componenteVolume;
    // The listing is searched as text and not parsed. Finding the volume's name moves the case
    // folder from the picture folders to the DICOM folders.
    const int posVolume = resposta.indexOf(QLatin1String("Volume.dquz"), 0, Qt::CaseInsensitive);
    if (posVolume >= 0) {
        cfg->criarPasta(cfg->pastaDicomCodigo(s) + QStringLiteral("_Dicom"));
        pastaCaso = cfg->pastaDicomCodigo(s) + QStringLiteral("_Dicom_Imagens");
        cfg->criarPasta(pastaCaso);
        const QString antes = resposta.left(posVolume);
        const int arroba = antes.lastIndexOf(QLatin1Char('@'));
        prefixo = arroba >= 0 ? antes.mid(arroba) : antes;
        componenteVolume = QStringLiteral("Volume");
        for (const QString& nome : arquivosCasoServidor()) {
            // The case folder's names are one file whatever their case.
            const QString local = ozra::plataforma::caminhoExistenteOu(comBarra(pastaCaso) + nome);
            baixarArquivo(caminhoArquivoServidorClinica(enderecoServidor, s, prefixo + nome).toLatin1(),
                          QFile::encodeName(local), idadeArquivoServidor(nome));
            QFile f(local);
            // A small file that mentions this page name is the server's answer page and not the
            // file asked for. It is deleted, so that the viewer does not read it as case data. A
            // file that was not downloaded cannot be opened and is passed over.
            if (f.size() < 1024 && f.open(QIODevice::ReadOnly) && f.readAll().contains("getfile.aspx")) {
                f.close();
                f.remove();
            }
        }
    }
    // Asked for in both cases. If the listing named a volume, this is the same file again under
    // the one-day age. If not, prefix and name are empty and the request is for ".dquz" alone, the
    // short form the extras below also use.
    const QString volume = ozra::plataforma::caminhoExistenteOu(comBarra(pastaCaso) + QStringLiteral("volume.dquz"));
    baixarArquivo(
        caminhoArquivoServidorClinica(enderecoServidor, s, prefixo + componenteVolume + QStringLiteral(".dquz"))
            .toLatin1(),
        QFile::encodeName(volume), 1);
    // A volume of 2000 bytes or less, or none, is not taken as one, and the picture chosen above
    // remains what is opened.
    if (QFileInfo(volume).size() > 2000) {
        // The left name is the one on the server, the right one the local name: ".cef" is stored
        // as "Paciente.cef".
        const QPair<const char*, const char*> extras[] = {{".cef", "Paciente.cef"},
                                                          {".plan", "Paciente.plan"},
                                                          {"pos.dat", "Posicao.dat"},
                                                          {"filtros.dat", "filtros.dat"},
                                                          {"dicom.xml", "dicom.xml"}};
        for (const auto& e : extras)
            baixarArquivo(
                caminhoArquivoServidorClinica(enderecoServidor, s, QLatin1String(e.first)).toLatin1(),
                QFile::encodeName(ozra::plataforma::caminhoExistenteOu(comBarra(pastaCaso) + QLatin1String(e.second))),
                1);
        // The case folder takes the place of a picture found earlier, because the volume is what
        // the user came for.
        if (QFileInfo(volume).isFile()) candidato = pastaCaso;
    }
    progresso->close();
    // Nothing usable arrived: the user is told and the page stays open for another choice.
    if (candidato.isEmpty()) {
        avisoTraduzido(textoIdioma(QStringLiteral("Nao existem arquivos para visualizacao"),
                                   QStringLiteral("(0) Image(s) found!")),
                       QStringLiteral("ltr.naoExitemArqs"), QString());
        return;
    }
    close();
    if (janela) {
        if (candidato.toLower().endsWith(QLatin1String(".zip"))) {
            // The archive goes through the window's checked unpacker; a
            // refused one opens nothing.
            const QString caso = janela->descompactaEzip(candidato).replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!caso.isEmpty()) janela->abrirG(QFileInfo(caso).path());
        } else {
            janela->abrirG(candidato);
        }
        // The pictures go to the gallery after the case has been opened, whatever was opened; they
        // include the one that served as the candidate.
        for (const QString& i : qAsConst(imagens)) janela->addGaleria(i);
    }
}

// --- a cloud case downloaded -----------------------------------------------------------

void CfrmInicio::baixarPacienteCloud(QString str, int idClinica, int seqAtend, QString dataAtend) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const std::unique_ptr<QProgressDialog> progresso = progressoDownload(this);
    // Each override must be matched by one restore. The cursor is given back for the question
    // further down, set again after it, and restored before the first return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString lista = urlStorageNuvem(str);
    // The uid may give no address, and then an empty answer is read and the list stays empty. The
    // files are limited to the folder "00".
    const QVector<SArquivoNuvem> arquivos = filtrarArquivosPorPasta(
        lerListaArquivosNuvem(lista.isEmpty() ? QByteArray() : requisicaoGet(lista).toUtf8()), QStringLiteral("00"));
    // A volume is recognised by its suffix anywhere in the name, case ignored. The labels below
    // and the choice between volumes are built on this test.
    const auto ehVolume = [](const QString& nome) {
        return nome.contains(QLatin1String(".dfx"), Qt::CaseInsensitive) ||
               nome.contains(QLatin1String(".dquz"), Qt::CaseInsensitive);
    };
    // Whole megabytes, rounded down: 5000000 bytes show as 4.
    const auto megas = [](qint64 bytes) { return QString::number(bytes / 1048576); };
    QStringList rotulos;
    for (const SArquivoNuvem& a : arquivos)
        if (ehVolume(a.nome)) rotulos << QStringLiteral("%1 %2 MB").arg(a.nome, megas(a.tamanho));
    // A placeholder that holds no file's name: no volume is chosen.
    QString escolha = QStringLiteral("\n");
    // A single volume is taken without asking. With several, the same case is offered in different
    // sizes and the user picks one for the speed of the connection; closing the box leaves the
    // placeholder, and no volume is then downloaded.
    if (rotulos.size() == 1) {
        escolha = rotulos.first();
    } else if (rotulos.size() > 1) {
        QApplication::restoreOverrideCursor();
        QMessageBox caixa;
        caixa.setText(textoIdioma(QStringLiteral("Selecione o arquivo de acordo com sua conexao"),
                                  QStringLiteral("Select file according to your connection")));
        for (int i = 0; i < rotulos.size(); ++i)
            caixa.addButton(rotulos.at(i), QMessageBox::AcceptRole)->setObjectName(QStringLiteral("Volume%1").arg(i));
        executarDialogo(&caixa);
        if (QAbstractButton* b = caixa.clickedButton()) escolha = b->text();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QString abrir;
    for (int i = 0; i < arquivos.size(); ++i) {
        const SArquivoNuvem& a = arquivos.at(i);
        progresso->setValue(static_cast<int>(qint64(i) * 100 / arquivos.size()));
        // The link must lie under the storage address and its path inside
        // the DICOM folder; anything else is not fetched.
        const QString local = destinoArquivoNuvem(a, str, cfg->caminhoDicom);
        if (local.isEmpty()) {
            gravarLog(QStringLiteral("[OzraDxViewer] frmInicio: cloud file refused: %1").arg(a.nome));
            continue;
        }
        QDir().mkpath(QFileInfo(local).path());
        const bool volume = local.endsWith(QLatin1String(".dquz")) || local.endsWith(QLatin1String(".dfx"));
        bool pulado = false;
        // A file already on disk is not fetched again. Volumes that were not chosen are left out,
        // while the small files around them are fetched regardless of the choice.
        if (!QFileInfo::exists(local)) {
            // The choice is a label such as "name 40 MB", so the file is recognised by its name
            // inside that text.
            if (volume && !escolha.contains(a.nome)) {
                pulado = true;
            } else {
                progresso->setLabelText(QStringLiteral("Downloading\n%1\n%2 MB").arg(a.nome, megas(a.tamanho)));
                progresso->show();
                QCoreApplication::processEvents();
                requisicaoWeb(a.link, local, 0);
            }
        }
        // Only a file that is there is opened: a failed download is not.
        if (abrir.isEmpty() && !pulado && volume && QFileInfo(local).isFile()) abrir = local;
    }
    QApplication::restoreOverrideCursor();
    progresso->close();
    // No volume on disk: the page stays open and no message is shown here.
    if (abrir.isEmpty()) return;
    close();
    if (!janela) return;
    // The setting is held at "S" for just this one open and then put back, so that later opens see
    // the user's own value.
    const QString naoFechar = cfg->valor(QStringLiteral("NaoFechar"));
    cfg->gravarValor(QStringLiteral("NaoFechar"), QStringLiteral("S"), false);
    janela->abrirG(abrir);
    cfg->gravarValor(QStringLiteral("NaoFechar"), naoFechar, false);
    IJanelaPrincipal* principal = janela->janelaPrincipal();
    // Asked for after the open, because the record to be changed is that of the case just opened.
    // Without a main window or an open case there is nothing to mark.
    RegistroCaso* caso = principal ? principal->casoAbertoEditavel() : nullptr;
    if (!caso) return;
    // Writes the cloud's identity into the record and saves it, so the local copy can be matched
    // with its cloud entry later. An empty date leaves the one in the file.
    caso->seqAtend = seqAtend;
    RegistroCaso::definirTexto(caso->idclinica, QString::number(idClinica));
    RegistroCaso::definirTexto(caso->uuid, str);
    if (!dataAtend.isEmpty()) RegistroCaso::definirTexto(caso->dataAtend, dataAtend);
    principal->salvar();
}

// --- not built in this version -------------------------------------------------------

void CfrmInicio::parseServidorSO() {
    // An unknown app name gives "erro". That text stays in enderecoServidor, and the callers' test
    // for "http" then keeps them from sending a request; the notice in the tray needs a main
    // window.
    enderecoServidor = urlServidorImagens(ui->txtApp->text());
    if (enderecoServidor == QLatin1String("erro") && janela)
        janela->mensagemTrayIcon(
            textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")),
            textoIdioma(QString::fromUtf8("O nome do app não foi localizado!"), QStringLiteral("App name not found!")),
            QStringLiteral("ltr.appnotfound"));
}
void CfrmInicio::btnDownloadExemplosClick() {
    // Both buttons come here; the sender tells them apart. Called without
    // either, nothing was downloaded and nothing is reported as done.
    const QObject* origem = sender();
    if (origem == ui->btnDownloadExemplos) {
        const ResultadoDownloadInicio r = baixarPacoteExemplos();
        // The list is refreshed before the result is reported, so the new examples are already
        // visible behind the message.
        btnExemplosClick();
        avisarDownloadInicio(r);
    } else if (origem == ui->btnDownloadCurso) {
        const QString curso = ui->txtNomeCurso->text();
        if (curso.isEmpty()) return;
        // Stored before the download, so the course name is filled in at the next start even if
        // the download fails.
        configuracaoGlobal()->gravarValor(QStringLiteral("nomeCurso"), curso, true);
        const ResultadoDownloadInicio r = baixarPacoteCurso(curso, this);
        popularExemplos(1);
        avisarDownloadInicio(r);
    } else {
        gravarLog(QStringLiteral("[OzraDxViewer] frmInicio: download pedido sem um dos seus botoes"));
    }
}
// --- PACS query and retrieve ---------------------------------------------------------

namespace {
/// The Patient ID of a listed PACS patient.
constexpr int kPapelIdPacs = Qt::UserRole + 1;

/// One query or retrieve of a page at a time: a second click while one
/// waits (before its progress dialog shows) is not a second association.
class UmaOperacaoPacs {
public:
    // The state is read before it is set, so a second guard on the same page finds the mark and is
    // not free. The mark is a property of the page, which lets the query and the retrieve, two
    // separate slots, shut each other out.
    explicit UmaOperacaoPacs(QObject* pagina) : m_pagina(pagina), m_livre(!pagina->property(kOcupada).toBool()) {
        if (m_livre) pagina->setProperty(kOcupada, true);
    }
    // Just the guard that set the mark removes it; otherwise a refused second click would release
    // the operation still running. The pointer may have become null, as the page can be destroyed
    // while the operation waits.
    ~UmaOperacaoPacs() {
        if (m_livre && m_pagina) m_pagina->setProperty(kOcupada, false);
    }
    bool livre() const { return m_livre; }

private:
    static constexpr const char* kOcupada = "operacaoPacsEmCurso";
    QPointer<QObject> m_pagina;
    bool m_livre;
};

/// A PACS tab's field and the setting that keeps it; the shipped value
/// stands while the setting is empty.
struct CampoPacs {
    // The three belong together: the edit field, the settings key it is loaded from and saved to,
    // and the text used when that key is empty.
    QLineEdit* campo;
    const char* chave;
    const char* padrao;
};

/// The fields of a page's controls `ui`, in the tab's order.
template <class Controles>
std::array<CampoPacs, 6> camposPacs(const Controles* ui) {
    // The patient ID field is not among them, so it is not kept between runs.
    return {{{ui->txtNomePacPacs, "Inicio/PacsPadraoNome", "*"},
             {ui->txtServidorPacs, "Inicio/PacsServidor", "127.0.0.1"},
             {ui->txtPortaPacs, "Inicio/PacsPorta", "5678"},
             {ui->txtAETitle, "Inicio/PacsAETitle", "DAZUR"},
             {ui->txtCallAPP, "Inicio/PacsCallAPP", "ROVEDED"},
             {ui->txtPortaSCP, "Inicio/PacsPortaSCP", "1225"}}};
}
}  // namespace

void CfrmInicio::carregarCamposPacs() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    for (const CampoPacs& c : camposPacs(ui)) {
        const QString salvo = cfg->valor(QLatin1String(c.chave));
        // An empty stored value means the default, so a port the user clears comes back as "5678"
        // at the next start. setText also resets the field's modified mark, so loading does not
        // count as an edit.
        c.campo->setText(salvo.isEmpty() ? QLatin1String(c.padrao) : salvo);
        // Left changed (focus out or Return), the field is kept at once.
        QLineEdit* campo = c.campo;
        connect(campo, &QLineEdit::editingFinished, this, [this, campo] {
            // editingFinished is also sent when the focus merely passes through a field. The
            // modified mark, which typing sets, keeps such a visit from writing the settings.
            if (campo->isModified()) gravarCamposPacs();
        });
    }
}

// Stores the six fields, writing just those that differ from the settings. Besides leaving a
// field, a query that completed and a retrieve that brought images call it, so that values which
// worked are kept.
void CfrmInicio::gravarCamposPacs() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    for (const CampoPacs& c : camposPacs(ui)) {
        if (cfg->valor(QLatin1String(c.chave)) != c.campo->text())
            cfg->gravarValor(QLatin1String(c.chave), c.campo->text(), true);
        // Cleared for unchanged fields as well, so the next focus change does not start another
        // round.
        c.campo->setModified(false);
    }
}

void CfrmInicio::btnQuery_Click() {
    // Declared first and so destroyed last: the page stays marked as busy until the method ends,
    // its error message included.
    const UmaOperacaoPacs uma(this);
    if (!uma.livre()) return;
    // The fields are read before the work starts, so the worker uses plain copies and does not
    // touch the controls. A port that is no number becomes 0.
    const QString nome = ui->txtNomePacPacs->text();
    const QString host = ui->txtServidorPacs->text();
    const int porta = ui->txtPortaPacs->text().toInt();
    const QString ae = ui->txtAETitle->text();
    const QString aeChamado = ui->txtCallAPP->text();
    QString erro;
    QVector<PacientePacs> achados;
    // The page can be destroyed while the progress dialog waits. After it, `eu` is tested before
    // any member is used.
    QPointer<CfrmInicio> eu(this);
    CProgressoTrabalho progresso(
        this, textoIdioma(QStringLiteral("Consultando o PACS..."), QStringLiteral("Querying the PACS...")),
        QStringLiteral("dlgProgressoPacs"));
    const bool concluida = progresso.executar([&](const std::atomic<bool>& cancelar) {
        achados = consultarPacs(nome, host, porta, ae, aeChamado, &erro, &cancelar);
    });
    // A cancelled query leaves the earlier result on the page.
    if (!eu || !concluida) return;
    ui->lvwPacientesPacs->clear();
    for (const PacientePacs& p : achados) {
        auto* item = new QListWidgetItem(p.nome, ui->lvwPacientesPacs);
        // The retrieve sends the patient's unique key with the name.
        item->setData(kPapelIdPacs, p.id);
    }
    // The error is shown when nothing was found. A query without an error and without matches just
    // leaves an empty list and still saves the fields.
    if (achados.isEmpty() && !erro.isEmpty()) {
        gravarLog(QStringLiteral("[OzraDxViewer] frmInicio: PACS query: %1").arg(erro));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("A consulta ao PACS falhou: %1").arg(erro),
                                 QStringLiteral("The PACS query failed: %1").arg(erro)));
        return;
    }
    gravarCamposPacs();
}
// Retrieves the double-clicked patient's images from the PACS into the DICOM folder under the base
// folder and opens them. Both PACS lists are connected to it; an item without a stored id sends an
// empty one.
void CfrmInicio::lvwStudies_DblClick(QListWidgetItem* item) {
    const UmaOperacaoPacs uma(this);
    if (!item || !uma.livre()) return;
    // Copied now: the list may change while the retrieve waits.
    const QString nome = item->text();
    const QString id = item->data(kPapelIdPacs).toString();
    const QString base = configuracaoGlobal()->pastaBase + QStringLiteral("/DICOM/");
    const QString host = ui->txtServidorPacs->text();
    const int porta = ui->txtPortaPacs->text().toInt();
    const QString ae = ui->txtAETitle->text();
    const QString aeChamado = ui->txtCallAPP->text();
    const int portaScp = ui->txtPortaSCP->text().toInt();
    // Builds the caption for the dialog and for each later count. It holds its own copy of the
    // name, as it is also called during the retrieve.
    const auto textoRecebendo = [nome](int n) {
        return textoIdioma(QStringLiteral("Recebendo as imagens de %1 do PACS...\n%2 recebida(s)"),
                           QStringLiteral("Receiving the images of %1 from the PACS...\n%2 received"))
            .arg(nome, QString::number(n));
    };
    QPointer<CfrmInicio> eu(this);
    CProgressoTrabalho progresso(this, textoRecebendo(0), QStringLiteral("dlgProgressoPacs"));
    // Fetched before the work starts. The retrieve reports its count through this function object,
    // so it does not set the dialog's text itself.
    const std::function<void(const QString&)> texto = progresso.textoDeFundo();
    ResultadoMovimentoPacs r;
    const bool concluida = progresso.executar([&](const std::atomic<bool>& cancelar) {
        r = moverEstudoPacs(nome, host, porta, ae, aeChamado, portaScp, base, id, &cancelar,
                            [&](int n) { texto(textoRecebendo(n)); });
    });
    // Tested before the cancel branch too, because the page may be gone whichever way the wait
    // ended.
    if (!eu) return;
    if (!concluida) {
        // The user's own choice: the page stays as it was, nothing opens.
        gravarLog(QStringLiteral("[OzraDxViewer] frmInicio: PACS retrieve of %1 cancelled by the user").arg(nome));
        return;
    }
    // The number of images decides, not the error text: a retrieve that brought at least one image
    // goes on and is opened.
    if (r.recebidos == 0) {
        // Opening an empty folder would show nothing and lose the list.
        const QString motivo = r.erro.isEmpty() ? QStringLiteral("-") : r.erro;
        gravarLog(
            QStringLiteral("[OzraDxViewer] frmInicio: PACS retrieve of %1 brought nothing (%2)").arg(nome, motivo));
        // The PACS's own word (a refused move's status) tells the user why.
        const QString porque = r.erro.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.erro);
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Nenhuma imagem foi recebida do PACS para %1.%2").arg(nome, porque),
                                 QStringLiteral("No images were received from the PACS for %1.%2").arg(nome, porque)));
        return;
    }
    // Reached after a successful retrieve, so the stored fields are ones that worked, the
    // receiving port included.
    gravarCamposPacs();
    // The page the user asked from closes: this page, or the welcome or
    // PACS page that hosts it hidden (it is then a child of that page).
    IJanelaInicio* principal = janela;
    // `principal` was copied beforehand because closing the window may take this page with it;
    // after this line no member is used. The folder opened is the one the retrieve reported.
    window()->close();
    if (principal) principal->abrirG(r.pasta);
}
void CfrmInicio::lvwPacientesPacs_Click(QListWidgetItem*) {}
void CfrmInicio::btnBaixarPacs_Click() {}

#include "findings/ui/ReportPivexView.h"

#include "app/RecusaImagem.h"
#include "app/Traducao.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

}  // namespace

ReportPivexView::ReportPivexView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reportPivexView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopStrip();
    buildDocks();
    layout->addWidget(m_interna, 1);

    auto* faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("pivexStatusStrip"));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(10, 2, 10, 4);
    h->setSpacing(6);
    auto* estado = new QLabel(t("Pronto", "Ready"), faixa);
    estado->setObjectName(QStringLiteral("pivexStatusLabel"));
    h->addWidget(estado, 1, Qt::AlignLeft);
    layout->addWidget(faixa, 0);
}

void ReportPivexView::buildTopStrip() {
    auto* faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("pivexTopStrip"));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(10, 3, 10, 3);
    h->setSpacing(8);
    auto* menus = new QMenuBar(faixa);
    menus->setNativeMenuBar(false);
    menus->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    buildMenus(menus);
    h->addWidget(menus);
    h->addSpacing(14);
    h->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(t("Clinica:", "Clinic:")), faixa));
    m_rotuloClinica = new QLabel(QStringLiteral("QUZ Software"), faixa);
    m_rotuloClinica->setObjectName(QStringLiteral("pivexClinicLabel"));
    h->addWidget(m_rotuloClinica);
    h->addStretch(1);
    h->addSpacing(10);
    m_voltar = new QPushButton(t("Voltar ao relatorio", "Back to report"), faixa);
    m_voltar->setObjectName(QStringLiteral("pivexBackButton"));
    connect(m_voltar, &QPushButton::clicked, this, &ReportPivexView::returnRequested);
    h->addWidget(m_voltar);
    static_cast<QVBoxLayout*>(layout())->addWidget(faixa, 0);
}

namespace {

/// A command of the older product that this screen does not offer: it says
/// so in the window's status line.
struct EntradaIndisponivel {
    int menu;  ///< 0 File, 1 Edit, 2 Report
    const char* pt;
    const char* en;
    const char* atalho;
    const char* statusPt;
    const char* statusEn;
};

}  // namespace

void ReportPivexView::buildMenus(QMenuBar* menus) {
    QMenu* arquivo = menus->addMenu(t("Arquivo", "File"));
    QMenu* editar = menus->addMenu(t("Editar", "Edit"));
    m_menuExibir = menus->addMenu(t("Exibir", "View"));
    QMenu* laudo = menus->addMenu(t("Laudo", "Report"));
    arquivo->setObjectName(QStringLiteral("pivexFileMenu"));
    editar->setObjectName(QStringLiteral("pivexEditMenu"));
    m_menuExibir->setObjectName(QStringLiteral("pivexViewMenu"));
    laudo->setObjectName(QStringLiteral("pivexReportMenu"));
    QMenu* const destino[] = {arquivo, editar, laudo};
    auto indisponivel = [&](const EntradaIndisponivel& e) {
        QAction* a = destino[e.menu]->addAction(t(e.pt, e.en));
        if (e.atalho) a->setShortcut(QKeySequence(QLatin1String(e.atalho)));
        const QString texto = t(e.statusPt, e.statusEn);
        connect(a, &QAction::triggered, this, [this, texto] { emit statusMessageRequested(texto); });
    };
    auto gerar = [this](QMenu* m, const QKeySequence& atalho) {
        QAction* a = m->addAction(t("Gerar Documento", "Generate Document"));
        a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, &ReportPivexView::gerarDocumentoRequested);
    };
    static const EntradaIndisponivel abrir[] = {
        {0, "Abrir", "Open", nullptr, "Abrir no Pivex nao esta disponivel nesta tela.",
         "Open in Pivex is not available on this screen."},
        {0, "Abrir da Central de Diagnóstico", "Open from Diagnostic Center", nullptr,
         "Abrir da Central de Diagnóstico nao esta disponivel nesta tela.",
         "Open from Diagnostic Center is not available on this screen."},
        {0, "Abrir Odontograma", "Open Odontogram", nullptr, "Abrir Odontograma nao esta disponivel nesta tela.",
         "Open Odontogram is not available on this screen."}};
    for (const auto& e : abrir) indisponivel(e);
    arquivo->addSeparator();
    gerar(arquivo, QKeySequence(Qt::Key_F5));
    arquivo->addSeparator();
    static const EntradaIndisponivel central[] = {
        {0, "Enviar para Central de Diagnóstico", "Send to Diagnostic Center", nullptr,
         "Enviar para Central de Diagnóstico depende do backend legado.",
         "Sending to Diagnostic Center depends on the legacy backend."},
        {0, "Consulta", "Consultation", nullptr, "Consulta nao esta disponivel nesta tela.",
         "Consultation is not available on this screen."}};
    for (const auto& e : central) indisponivel(e);
    arquivo->addSeparator();
    connect(arquivo->addAction(t("Fechar", "Close")), &QAction::triggered, this, &ReportPivexView::returnRequested);

    static const EntradaIndisponivel edicao[] = {
        {1, "Doc do Paciente", "Patient Document", "Ctrl+W", "Doc do Paciente nao esta disponivel nesta tela.",
         "Patient Document is not available on this screen."},
        {1, "Template", "Template", nullptr, "Template nao esta disponivel nesta tela.",
         "Template is not available on this screen."},
        {1, "Propriedades do desenho", "Drawing Properties", "F4",
         "Propriedades do desenho permanecerao no fluxo atual.",
         "Drawing properties will remain in the current workflow."},
        {1, "Importar desenhos do ozra", "Import drawings from Ozra", nullptr,
         "Importar desenhos do ozra nao esta disponivel nesta tela.",
         "Importing drawings from Ozra is not available on this screen."}};
    for (const auto& e : edicao) indisponivel(e);

    gerar(laudo, QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    static const EntradaIndisponivel relatorio[] = {
        {2, "Gerar Todos", "Generate All", "Ctrl+Shift+T", "Gerar Todos segue o fluxo do relatorio.",
         "Generate All follows the report workflow."},
        {2, "Enviar Ozra Cloud", "Send to Ozra Cloud", nullptr, "Enviar Ozra Cloud depende do backend legado.",
         "Sending to Ozra Cloud depends on the legacy backend."},
        {2, "Impressão", "Print", nullptr, "Impressao segue o fluxo atual do relatorio.",
         "Printing follows the current report workflow."},
        {2, "Enviar para IA", "Send to AI", "Ctrl+Shift+I", "Enviar para IA depende do backend legado.",
         "Sending to AI depends on the legacy backend."}};
    for (const auto& e : relatorio) indisponivel(e);
}

void ReportPivexView::buildDocks() {
    m_interna = new QMainWindow(this);
    m_interna->setWindowFlags(Qt::Widget);
    m_interna->setObjectName(QStringLiteral("pivexInnerWindow"));
    m_interna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_interna->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                              QMainWindow::AllowTabbedDocks);
    m_interna->setDockNestingEnabled(true);
    m_interna->setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    m_interna->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    m_interna->setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    // The document page comes with the document's own panel.
    m_interna->setCentralWidget(new QWidget(m_interna));

    const auto esquerda = Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
    const auto soltas =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    auto criar = [&](const char* nome, const QString& titulo, QWidget* conteudo,
                     QDockWidget::DockWidgetFeatures recursos, Qt::DockWidgetAreas areas) {
        auto* d = new QDockWidget(titulo, m_interna);
        d->setObjectName(QLatin1String(nome));
        if (!conteudo) conteudo = new QWidget(d);
        d->setWidget(conteudo);
        d->setFeatures(recursos);
        d->setAllowedAreas(areas);
        m_docks.append(d);
        return d;
    };
    criar("pivexDockOdontograma", t("Odontograma", "Odontogram"), nullptr, soltas, esquerda);
    criar("pivexDockInfo", t("Informações", "Information"), nullptr, soltas, esquerda);
    criar("pivexDockFindings", t("Achados do Dente", "Tooth Findings"), nullptr, soltas, esquerda);
    auto* previa = new QTextEdit();
    previa->setObjectName(QStringLiteral("pivexWordPreview"));
    previa->setReadOnly(true);
    previa->setLineWrapMode(QTextEdit::WidgetWidth);
    criar("pivexDockWordPreview", t("Prévia do Word", "Word Preview"), previa, soltas, esquerda);
    criar("pivexDockTools", t("Ferramentas", "Tools"), nullptr, QDockWidget::DockWidgetClosable,
          Qt::RightDockWidgetArea);
    criar("pivexDockGenerate", t("Gerar", "Generate"), nullptr, QDockWidget::DockWidgetClosable,
          Qt::RightDockWidgetArea);
    criar("pivexDockObservations", QStringLiteral("OBS"), nullptr, QDockWidget::DockWidgetClosable,
          Qt::RightDockWidgetArea);
    QDockWidget* impressao = criar("pivexDockPrint", t("Impressão", "Print"), buildPrintDock(),
                                   QDockWidget::DockWidgetClosable, Qt::RightDockWidgetArea);
    criar("pivexDockGaleriaOzra", QStringLiteral("Galeria Ozra"), nullptr, soltas, esquerda);
    connect(impressao, &QDockWidget::visibilityChanged, this, &ReportPivexView::onPrintDockVisibilityChanged);
    if (m_menuExibir) {
        m_menuExibir->addSeparator();
        for (QDockWidget* d : m_docks) m_menuExibir->addAction(d->toggleViewAction());
    }
    applyDefaultDockLayout();
}

QWidget* ReportPivexView::buildPrintDock() {
    auto* painel = new QWidget();
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    m_filtroImpressao = new QLineEdit(painel);
    m_filtroImpressao->setObjectName(QStringLiteral("pivexPrintFilter"));
    m_filtroImpressao->setPlaceholderText(t("Filtrar imagens...", "Filter images..."));
    v->addWidget(m_filtroImpressao);
    printImageList = new QListWidget(painel);
    printImageList->setObjectName(QStringLiteral("pivexPrintImageList"));
    printImageList->setViewMode(QListView::IconMode);
    printImageList->setIconSize(QSize(90, 90));
    printImageList->setFlow(QListView::LeftToRight);
    printImageList->setWrapping(true);
    printImageList->setResizeMode(QListView::Adjust);
    printImageList->setSpacing(2);
    printImageList->setUniformItemSizes(true);
    v->addWidget(printImageList, 1);
    auto* linha = new QHBoxLayout();
    auto* impressoras = new QPushButton(t("Impressoras", "Printers"), painel);
    impressoras->setObjectName(QStringLiteral("pivexPrintersButton"));
    linha->addWidget(impressoras);
    v->addLayout(linha);
    return painel;
}

QDockWidget* ReportPivexView::dock(const char* nome) const {
    for (QDockWidget* d : m_docks)
        if (d->objectName() == QLatin1String(nome)) return d;
    return nullptr;
}

void ReportPivexView::applyDefaultDockLayout() {
    QDockWidget* galeria = dock("pivexDockGaleriaOzra");
    QDockWidget* odonto = dock("pivexDockOdontograma");
    QDockWidget* info = dock("pivexDockInfo");
    QDockWidget* previa = dock("pivexDockWordPreview");
    QDockWidget* achados = dock("pivexDockFindings");
    QDockWidget* ferramentas = dock("pivexDockTools");
    m_interna->addDockWidget(Qt::LeftDockWidgetArea, galeria);
    m_interna->splitDockWidget(galeria, odonto, Qt::Vertical);
    m_interna->splitDockWidget(odonto, info, Qt::Vertical);
    m_interna->splitDockWidget(info, previa, Qt::Vertical);
    m_interna->splitDockWidget(info, achados, Qt::Horizontal);
    m_interna->addDockWidget(Qt::RightDockWidgetArea, ferramentas);
    for (const char* nome : {"pivexDockGenerate", "pivexDockObservations", "pivexDockPrint"})
        m_interna->tabifyDockWidget(ferramentas, dock(nome));
    ferramentas->raise();
    galeria->hide();
    applyDefaultDockSizes();
}

void ReportPivexView::applyDefaultDockSizes() {
    if (!m_interna) return;
    m_interna->resizeDocks({dock("pivexDockOdontograma"), dock("pivexDockTools")}, {390, 360}, Qt::Horizontal);
    applyLeftColumnHeights();
}

void ReportPivexView::applyLeftColumnHeights() {
    if (!m_interna) return;
    QList<QDockWidget*> docks;
    QList<int> alturas;
    QDockWidget* galeria = dock("pivexDockGaleriaOzra");
    if (galeria->isVisible() && !galeria->isFloating()) {
        docks << galeria;
        alturas << 300;
    }
    docks << dock("pivexDockOdontograma") << dock("pivexDockInfo") << dock("pivexDockWordPreview");
    alturas << 260 << 220 << 220;
    m_interna->resizeDocks(docks, alturas, Qt::Vertical);
}

void ReportPivexView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_tamanhosNaPrimeiraExibicao && m_interna) {
        applyDefaultDockSizes();
        m_tamanhosNaPrimeiraExibicao = false;
    }
}

void ReportPivexView::onPrintDockVisibilityChanged(bool visivel) {
    if (visivel && printImagesPending) refreshPrintImageList();
}

void ReportPivexView::refreshPrintImageList() {
    if (!printImageList) return;
    printImageList->clear();
    for (const ReportAttendanceImage& img : m_contexto.images) {
        if (img.path.isEmpty()) continue;
        auto* item = new QListWidgetItem(img.label.isEmpty() ? img.kind : img.label, printImageList);
        // A picture is decoded only after its header passed, and only at
        // the icon's size: a patient folder holds full-size radiographs.
        if (!motivoRecusa(img.path).isEmpty()) continue;
        QImageReader leitor(img.path);
        const QSize tamanho = leitor.size();
        if (tamanho.isValid()) leitor.setScaledSize(tamanho.scaled(64, 64, Qt::KeepAspectRatio));
        const QImage imagem = leitor.read();
        if (!imagem.isNull()) item->setIcon(QIcon(QPixmap::fromImage(imagem)));
    }
    printImagesPending = false;
}

void ReportPivexView::setAttendanceContext(const ReportAttendanceContext& contexto) {
    m_contexto = contexto;
}

void ReportPivexView::reloadFromContext() {
    // The steps whose widgets are not built yet do nothing.
    if (m_rotuloClinica) m_rotuloClinica->setText(m_contexto.clinicName);
    printImagesPending = true;
}

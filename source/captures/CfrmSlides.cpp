/*
 * Edits slide presentations kept as ".sld" files: the first tab lists them, the second edits the
 * slides of the open one and the details of each slide. selecionaAp loads a file into a new model;
 * from then on m_nome names the file, and m_slide and m_detalhe point at the records being edited.
 * The editing methods change records in memory and write the whole presentation, and do nothing
 * while m_nome is empty. Slide changes go through salvar, which also reads the file back and finds
 * the current records again by position. Replaced models and records live until the window goes,
 * because pointers may still refer to them.
 */
#include "captures/CfrmSlides.h"

#include "app/ArquivoDanificado.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/TextoWindows1252.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "stores/CImagemSlidePST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ImagemSlide.h"
#include "stores/ListagemPastas.h"
#include "stores/Slide.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <cmath>
#include <cstring>

namespace {

// Longest image path in bytes that still leaves room for the closing zero in the record's fixed
// field.
constexpr std::size_t kLarguraCaminho = sizeof(ImagemSlide::caminho) - 1;

// Creates a named control at a fixed place. The parent owns it, so the pointers kept in m_ui must
// not be deleted.
template <class W>
W* criar(QWidget* pai, const char* nome, const QRect& r) {
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    w->setGeometry(r);
    return w;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QRect& r) {
    auto* b = criar<QPushButton>(pai, nome, r);
    b->setText(texto);
    return b;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const QRect& r) {
    auto* l = criar<QLabel>(pai, nome, r);
    l->setText(texto);
    return l;
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto, bool marcada, const QRect& r) {
    auto* c = criar<QCheckBox>(pai, nome, r);
    c->setText(texto);
    c->setChecked(marcada);
    return c;
}

// Text in the records sits in fixed char arrays, so the caller passes the array's size along with
// it.
QString textoCampo(const char* campo, std::size_t largura) {
    return textoWindows1252(campo, largura);
}

}  // namespace

CfrmSlides::CfrmSlides(QWidget* pai, std::function<CVolumeCTR*()> estudo)
    : QMainWindow(pai), m_estudo(std::move(estudo)) {
    setObjectName(QStringLiteral("frmSlides"));
    setWindowFlag(Qt::Window);
    // The window is deleted once it closes, so it must be created with new and not be used after
    // cancelar.
    setAttribute(Qt::WA_DeleteOnClose);
    montarFormulario();
    // Needs the combo boxes montarFormulario creates, and must come before a detail is shown,
    // since mostrarDetalhe looks its values up in these lists.
    ListaRelatorios();
    // An empty model stands in until a presentation is opened, so the other methods can use
    // m_modelo without a null test.
    m_modelo = novoModelo();
    m_ui.grdSlides->setModel(m_modelo);
    carregarSlides();
}

CfrmSlides::~CfrmSlides() {
    // The views let go of the models before the models and records go.
    m_ui.grdSlides->setModel(nullptr);
    m_ui.grdImagens->setModel(nullptr);
    // The two registries own the records, not the lists: a record taken out of a presentation, or
    // created and not saved, is in no list but still in its registry.
    for (ImagemSlide* d : m_registrosDetalhe) delete d;
    for (Slide* s : m_registrosSlide) {
        // The details were deleted just above, so the slide must not be destroyed while its list
        // still points at them.
        s->imagens.clear();
        delete s;
    }
}

void CfrmSlides::montarFormulario() {
    resize(770, 526);
    setWindowTitle(textoIdioma(QStringLiteral("Apresentações"), QStringLiteral("Presentations")));
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(centro);
    // A reference to the member, so each assignment below sets the control the other methods use.
    Controles& u = m_ui;
    u.tabWidget = criar<QTabWidget>(centro, "tabWidget", QRect(5, 5, 760, 516));

    // Created without a parent; addTab hands the page over to the tab widget.
    auto* aba0 = new QWidget;
    aba0->setObjectName(QStringLiteral("tab"));
    u.tabWidget->addTab(aba0, textoIdioma(QStringLiteral("Apresentações"), QStringLiteral("Presentations")));
    u.lstArqs = criar<QListWidget>(aba0, "lstArqs", QRect(10, 10, 420, 460));
    u.btnNovo =
        botao(aba0, "btnNovo", textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")), QRect(445, 10, 140, 28));
    u.btnDuplicar = botao(aba0, "btnDuplicar", textoIdioma(QStringLiteral("Duplicar"), QStringLiteral("Duplicate")),
                          QRect(595, 10, 140, 28));
    u.btnGerarPPT = botao(aba0, "btnGerarPPT", textoIdioma(QStringLiteral("Gerar PPT"), QStringLiteral("Generate PPT")),
                          QRect(445, 60, 140, 28));
    u.btnGerarPDF = botao(aba0, "btnGerarPDF", textoIdioma(QStringLiteral("Gerar PDF"), QStringLiteral("Generate PDF")),
                          QRect(595, 60, 140, 28));
    u.btnGerarVideo =
        botao(aba0, "btnGerarVideo", textoIdioma(QStringLiteral("Gerar Video"), QStringLiteral("Generate Video")),
              QRect(445, 95, 140, 28));
    u.btnGerarViewer =
        botao(aba0, "btnGerarViewer", textoIdioma(QStringLiteral("Gerar Viewer"), QStringLiteral("Generate Viewer")),
              QRect(595, 95, 140, 28));
    u.btnVisualizar = botao(aba0, "btnVisualizar", textoIdioma(QStringLiteral("Visualizar"), QStringLiteral("Preview")),
                            QRect(445, 130, 140, 28));
    u.btnImprimir = botao(aba0, "btnImprimir", textoIdioma(QStringLiteral("Imprimir"), QStringLiteral("Print")),
                          QRect(595, 130, 140, 28));
    u.cmbTemplate = criar<QComboBox>(aba0, "cmbTemplate", QRect(445, 175, 290, 26));
    u.cmbTemplate->addItems(
        {QStringLiteral("SYM3D"), QStringLiteral("OR3D"), QStringLiteral("VPC"), QStringLiteral("SEG")});
    u.chkAbrirArq = caixa(aba0, "chkAbrirArq",
                          textoIdioma(QStringLiteral("Abrir arquivo gerado"), QStringLiteral("Open generated file")),
                          true, QRect(445, 215, 290, 22));
    u.chkGerarNovamente = caixa(aba0, "chkGerarNovamente",
                                textoIdioma(QStringLiteral("Gerar imagens"), QStringLiteral("Generate images")), true,
                                QRect(445, 240, 290, 22));
    u.chkGerarJson = caixa(aba0, "chkGerarJson",
                           textoIdioma(QStringLiteral("Gerar Arquivo para IA"), QStringLiteral("Generate File for AI")),
                           false, QRect(445, 265, 290, 22));

    auto* aba1 = new QWidget;
    aba1->setObjectName(QStringLiteral("tab_2"));
    u.tabWidget->addTab(aba1, QStringLiteral("Slides"));
    // The returned pointer is dropped because the page owns the caption. label_3 is kept, since
    // mostrarDetalhe rewrites its text.
    rotulo(aba1, "label", QStringLiteral("Slides:"), QRect(10, 5, 200, 18));
    u.grdSlides = criar<QTableView>(aba1, "grdSlides", QRect(10, 25, 300, 380));
    rotulo(aba1, "label_2", textoIdioma(QStringLiteral("Titulo do Slide:"), QStringLiteral("Slide Title:")),
           QRect(10, 412, 300, 18));
    u.txtSlideTitulo = criar<QLineEdit>(aba1, "txtSlideTitulo", QRect(10, 432, 300, 24));
    u.btnSlideSalvar = botao(aba1, "btnSlideSalvar", textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")),
                             QRect(10, 460, 145, 26));
    u.btnSlideNovo = botao(aba1, "btnSlideNovo", textoIdioma(QStringLiteral("Novo Slide"), QStringLiteral("New Slide")),
                           QRect(165, 460, 145, 26));
    u.label_3 = rotulo(aba1, "label_3", QStringLiteral("Detalhes :"), QRect(325, 5, 420, 18));
    u.grdImagens = criar<QTableView>(aba1, "grdImagens", QRect(325, 25, 420, 200));
    rotulo(aba1, "label_4", QStringLiteral("Titulo:"), QRect(325, 235, 120, 20));
    u.txtImgTitulo = criar<QLineEdit>(aba1, "txtImgTitulo", QRect(445, 235, 300, 24));
    rotulo(aba1, "label_5", QStringLiteral("Caminho Imagem:"), QRect(325, 265, 120, 20));
    u.txtImgCaminho = criar<QLineEdit>(aba1, "txtImgCaminho", QRect(445, 265, 300, 24));
    rotulo(aba1, "label_6", textoIdioma(QStringLiteral("Posição da Tabela:"), QStringLiteral("Table Position:")),
           QRect(325, 295, 120, 20));
    // Left empty here; ListaRelatorios fills this list and the evaluation list.
    u.cmbImgPosTab = criar<QComboBox>(aba1, "cmbImgPosTab", QRect(445, 295, 300, 24));
    rotulo(aba1, "label_7", textoIdioma(QStringLiteral("Avaliação:"), QStringLiteral("Evaluation:")),
           QRect(325, 325, 120, 20));
    u.cmbImgRelatorio = criar<QComboBox>(aba1, "cmbImgRelatorio", QRect(445, 325, 300, 24));
    rotulo(aba1, "label_8", QStringLiteral("X: "), QRect(325, 360, 30, 20));
    u.txtImgX = criar<QLineEdit>(aba1, "txtImgX", QRect(355, 360, 80, 24));
    rotulo(aba1, "label_9", QStringLiteral("Y: "), QRect(445, 360, 30, 20));
    u.txtImgY = criar<QLineEdit>(aba1, "txtImgY", QRect(475, 360, 80, 24));
    rotulo(aba1, "label_10", QStringLiteral("Largura: "), QRect(325, 392, 60, 20));
    u.txtImgW = criar<QLineEdit>(aba1, "txtImgW", QRect(385, 392, 80, 24));
    rotulo(aba1, "label_11", QStringLiteral("Altura:"), QRect(475, 392, 60, 20));
    u.txtImgH = criar<QLineEdit>(aba1, "txtImgH", QRect(535, 392, 80, 24));
    u.btnImgSalvar = botao(aba1, "btnImgSalvar", textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")),
                           QRect(445, 460, 145, 26));
    u.btnImgNovo = botao(aba1, "btnImgNovo", textoIdioma(QStringLiteral("Novo Detalhe"), QStringLiteral("New Detail")),
                         QRect(600, 460, 145, 26));

    // Both grids share one menu slot, which tells them apart by sender(). The move and delete
    // methods use the current row as the index in the list behind the grid.
    for (QTableView* grade : {u.grdSlides, u.grdImagens}) {
        grade->setContextMenuPolicy(Qt::CustomContextMenu);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
        // contextMenuEvent is also the name of QWidget's event handler, so QOverload spells out
        // the signature that is meant.
        connect(grade, &QWidget::customContextMenuRequested, this,
                QOverload<const QPoint&>::of(&CfrmSlides::contextMenuEvent));
    }
    connect(u.btnSlideSalvar, &QPushButton::pressed, this, &CfrmSlides::salvarSlide);
    connect(u.btnImgSalvar, &QPushButton::pressed, this, &CfrmSlides::salvarDetalhe);
    connect(u.btnSlideNovo, &QPushButton::pressed, this, &CfrmSlides::novoSlide);
    connect(u.btnImgNovo, &QPushButton::pressed, this, &CfrmSlides::novoDetalhe);
    connect(u.grdSlides, &QTableView::clicked, this, &CfrmSlides::selecionaSlide);
    connect(u.grdImagens, &QTableView::clicked, this, &CfrmSlides::selecionaDetalhe);
    connect(u.btnNovo, &QPushButton::pressed, this, &CfrmSlides::novaApresentacao);
    connect(u.btnImprimir, &QPushButton::pressed, this, &CfrmSlides::imprimir);
    connect(u.btnGerarPDF, &QPushButton::pressed, this, &CfrmSlides::gerarPDF);
    connect(u.btnGerarVideo, &QPushButton::pressed, this, &CfrmSlides::gerarVideo);
    connect(u.btnGerarViewer, &QPushButton::pressed, this, &CfrmSlides::gerarViewer);
    connect(u.btnGerarPPT, &QPushButton::pressed, this, &CfrmSlides::gerarPPT);
    connect(u.btnVisualizar, &QPushButton::pressed, this, &CfrmSlides::visualizar);
    connect(u.btnDuplicar, &QPushButton::pressed, this, &CfrmSlides::duplicar);
    // Opening takes a double click; a single click only makes the item current, which is what
    // duplicar reads.
    connect(u.lstArqs, &QListWidget::itemDoubleClicked, this, &CfrmSlides::selecionaAp);
}

// --- records and models -------------------------------------------------------

CSlidePST* CfrmSlides::novoModelo() {
    // m_modelos owns the model. The raw pointer stays good when the container grows, because the
    // unique_ptr moves and the object does not.
    m_modelos.push_back(std::make_unique<CSlidePST>());
    return m_modelos.back().get();
}

// Puts the records of a freshly loaded model under the window's ownership. It has to follow each
// load into a model from novoModelo, or the destructor would not free those records.
void CfrmSlides::adotar(CSlidePST* modelo) {
    for (Slide* s : modelo->lista) {
        m_registrosSlide.insert(s);
        for (ImagemSlide* d : s->imagens) m_registrosDetalhe.insert(d);
    }
}

// Registered at once, so a slide the user abandons before saving is still freed with the window.
Slide* CfrmSlides::novoRegistroSlide() {
    auto* s = new Slide();
    m_registrosSlide.insert(s);
    return s;
}

ImagemSlide* CfrmSlides::novoRegistroDetalhe() {
    auto* d = new ImagemSlide();
    m_registrosDetalhe.insert(d);
    return d;
}

// Writes the current model under m_nome and tells the user of a failure itself, so callers only
// decide whether to go on. Unlike salvar it does not read the file back, and the current records
// stay the same objects.
bool CfrmSlides::gravarApresentacao() {
    if (m_modelo->salvar(m_nome)) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] apresentacao nao gravada: %1").arg(m_nome));
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("Não foi possível gravar a apresentação \"%1\"."),
                             QStringLiteral("The presentation \"%1\" could not be saved."))
                     .arg(m_nome));
    return false;
}

void CfrmSlides::atualizarDetalhes() {
    // Builds a new model at each call and keeps the earlier ones alive. Call it after m_slide or
    // its detail list changes, or the grid goes on showing the former state.
    m_modelosDetalhes.push_back(std::make_unique<CImagemSlidePST>());
    m_modeloDetalhes = m_modelosDetalhes.back().get();
    // The model gets the address of the slide's own list, not of a copy made here, or null when
    // there is no slide.
    m_modeloDetalhes->definirImagens(m_slide ? &m_slide->imagens : nullptr);
    m_ui.grdImagens->setModel(m_modeloDetalhes);
    m_ui.grdImagens->resizeColumnsToContents();
}

void CfrmSlides::notificar(const QString& titulo) {
    // The message is optional: with no listener registered, a save goes by without one.
    if (IEventListener* ouvinte = configuracaoGlobal()->ouvinte)
        ouvinte->mensagemTrayIcon(titulo, QStringLiteral("Registro salvo com sucesso!"),
                                  QStringLiteral("ltr.registroSalvo"));
}

// --- the presentations ---------------------------------------------------------

void CfrmSlides::carregarSlides() {
    m_ui.lstArqs->clear();
    const QString pasta = ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Slide")));
    for (const QString& arquivo : listarArquivos(pasta + QLatin1Char('/'), QStringLiteral("*.sld"))) {
        if (arquivo.toLower().startsWith(QLatin1String("temp"))) continue;
        // The item's text is the bare name, "caso" for "caso.sld", and is later passed as it
        // stands to carregar and becomes m_nome.
        QString nome = arquivo;
        nome.replace(QLatin1String(".sld"), QString());
        m_ui.lstArqs->addItem(nome);
    }
}

void CfrmSlides::ListaRelatorios() {
    QComboBox* posicao = m_ui.cmbImgPosTab;
    posicao->clear();
    // The number beside each text is what a detail stores as posicaoTabela. Texts and order may
    // change, but a number must keep its meaning or stored details would change position.
    posicao->addItem(textoIdioma(QStringLiteral("Acima"), QStringLiteral("Above")), 0);
    posicao->addItem(textoIdioma(QStringLiteral("Abaixo"), QStringLiteral("Below")), 1);
    posicao->addItem(textoIdioma(QStringLiteral("Direita"), QStringLiteral("Right")), 2);
    posicao->addItem(textoIdioma(QStringLiteral("Esquerda"), QStringLiteral("Left")), 3);
    m_catalogo = std::make_unique<CRelatoriosPST>();
    QComboBox* avaliacoes = m_ui.cmbImgRelatorio;
    avaliacoes->clear();
    for (const CRelatorios* r : m_catalogo->lista)
        if (r) avaliacoes->addItem(textoCampo(r->nome, sizeof r->nome), r->id);
    // Sorting by text breaks any link between row and catalogue order; the id stored with each
    // item is what mostrarDetalhe searches for and salvarDetalhe stores.
    avaliacoes->model()->sort(0, Qt::AscendingOrder);
    // No evaluation is chosen until a detail is shown; saving without a choice stores 0.
    avaliacoes->setCurrentIndex(-1);
}

// Returns an empty string for a cancelled question, an empty answer and a refused name alike, so
// callers need one test. Only the refused name brings a message.
QString CfrmSlides::pedirNomeApresentacao() {
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = QApplication::applicationDisplayName();
    pedido.rotulo = QStringLiteral("Nome: ");
    QString nome;
    if (!pedirTextoUsuario(pedido, nome) || nome.isEmpty()) return QString();
    // "temp…" names are the program's scratch presentations, hidden from
    // every list; a name must also be one file name once ".sld" is added.
    if (nome.toLower().startsWith(QLatin1String("temp")) || !ozra::plataforma::ehNomeArquivoSeguro(nome) ||
        !ozra::plataforma::ehNomeArquivoSeguro(nome + QStringLiteral(".sld"))) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, QStringLiteral("Nome inválido! Tente outro."));
        return QString();
    }
    return nome;
}

void CfrmSlides::novaApresentacao() {
    const QString nome = pedirNomeApresentacao();
    if (!nome.isEmpty()) {
        // Saving a model with no slides is what creates the file. The presentation open in the
        // other tab is not touched.
        CSlidePST vazia;
        if (!vazia.salvar(nome))
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("Não foi possível gravar a apresentação \"%1\"."),
                                     QStringLiteral("The presentation \"%1\" could not be saved."))
                             .arg(nome));
    }
    // Runs after a cancel or a failure too, so the list is read again from the folder in each
    // case.
    carregarSlides();
}

void CfrmSlides::duplicar() {
    QListWidgetItem* item = m_ui.lstArqs->currentItem();
    if (!item) return;
    CSlidePST* copia = novoModelo();
    // The copy is made from the file, not from the open model. No damage report is requested, so
    // whatever could be read goes on to be saved, which is what the warning in selecionaAp offers.
    copia->carregar(item->text());
    // Adopted before the name is asked, so the records are freed with the window even if the user
    // cancels.
    adotar(copia);
    const QString nome = pedirNomeApresentacao();
    if (!nome.isEmpty() && !copia->salvar(nome))
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Não foi possível gravar a apresentação \"%1\"."),
                                 QStringLiteral("The presentation \"%1\" could not be saved."))
                         .arg(nome));
    carregarSlides();
}

void CfrmSlides::selecionaAp(QListWidgetItem* item) {
    if (!item) return;
    // Read into a model of its own, so a damaged file leaves the presentation already open, with
    // its name and current slide, as it was.
    CSlidePST* lido = novoModelo();
    QString dano;
    lido->carregar(item->text(), &dano);
    // Comes before the damage test, so the records of a presentation that is not opened are owned
    // too.
    adotar(lido);
    if (!dano.isEmpty()) {
        // Every edit of a presentation saves it whole: one that did not
        // read whole is not opened, so nothing replaces its file.
        mostrarAviso(
            CInteracaoUsuario::Icone::Aviso,
            textoArquivoDanificado(ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Slide"))) +
                                       QStringLiteral("/%1.sld").arg(item->text()),
                                   dano,
                                   textoIdioma(QStringLiteral("A apresentação não foi aberta; Duplicar guarda "
                                                              "o que pôde ser lido com outro nome."),
                                               QStringLiteral("The presentation was not opened; Duplicate "
                                                              "keeps what could be read under another name."))));
        return;
    }
    // Name and model change together, because every later save writes m_modelo under m_nome.
    m_nome = item->text();
    m_modelo = lido;
    // An empty presentation gets a blank slide that is not in its list; salvarSlide adds it when
    // the user saves.
    m_slide = m_modelo->lista.isEmpty() ? novoRegistroSlide() : m_modelo->lista.first();
    m_ui.grdSlides->setModel(m_modelo);
    mostrarSlide(m_slide);
    m_ui.grdSlides->resizeColumnsToContents();
    m_ui.grdImagens->resizeColumnsToContents();
    m_ui.tabWidget->setCurrentIndex(1);
}

// --- showing ------------------------------------------------------------------

void CfrmSlides::mostrarSlide(Slide* slide) {
    if (!slide) return;
    m_ui.txtSlideTitulo->setText(textoCampo(slide->titulo, sizeof slide->titulo));
    // Must precede atualizarDetalhes, which builds the detail grid from m_slide.
    m_slide = slide;
    atualizarDetalhes();
    if (!slide->imagens.isEmpty()) {
        m_detalhe = slide->imagens.first();
        mostrarDetalhe(m_detalhe);
    } else {
        // While no detail is current, salvarDetalhe returns without writing.
        m_detalhe = nullptr;
    }
}

void CfrmSlides::mostrarDetalhe(ImagemSlide* detalhe) {
    if (!detalhe) return;
    m_ui.label_3->setText(textoIdioma(QStringLiteral("Detalhes "), QStringLiteral("Details ")) +
                          QString::number(detalhe->idRel) + QStringLiteral(" :"));
    m_ui.txtImgTitulo->setText(textoCampo(detalhe->titulo, sizeof detalhe->titulo));
    m_ui.txtImgCaminho->setText(textoCampo(detalhe->caminho, sizeof detalhe->caminho));
    // Looked up by stored value, not by row. findData gives -1 for a value not in the list, which
    // leaves the box with no choice.
    m_ui.cmbImgPosTab->setCurrentIndex(m_ui.cmbImgPosTab->findData(detalhe->posicaoTabela));
    m_ui.cmbImgRelatorio->setCurrentIndex(m_ui.cmbImgRelatorio->findData(detalhe->idRel));
    // At most six significant digits are shown: 0.1234567 appears as 0.123457.
    m_ui.txtImgX->setText(QString::number(detalhe->ponto.x, 'g', 6));
    m_ui.txtImgY->setText(QString::number(detalhe->ponto.y, 'g', 6));
    m_ui.txtImgW->setText(QString::number(detalhe->largura));
    m_ui.txtImgH->setText(QString::number(detalhe->altura));
}

void CfrmSlides::selecionaSlide(const QModelIndex& indice) {
    // An invalid index, as an empty grid gives, keeps the slide already current. The menu relies
    // on this when it passes the current index without testing it.
    if (indice.isValid() && indice.row() >= 0 && indice.row() < m_modelo->lista.size())
        mostrarSlide(m_modelo->lista.at(indice.row()));
    m_ui.grdImagens->resizeColumnsToContents();
}

void CfrmSlides::selecionaDetalhe(const QModelIndex& indice) {
    if (!m_slide || !indice.isValid() || indice.row() < 0 || indice.row() >= m_slide->imagens.size()) return;
    // mostrarDetalhe only fills the fields, so the record that salvarDetalhe will change has to be
    // set here.
    m_detalhe = m_slide->imagens.at(indice.row());
    mostrarDetalhe(m_detalhe);
}

// --- editing ------------------------------------------------------------------

void CfrmSlides::salvar() {
    if (m_nome.isEmpty()) return;
    // Positions are taken before the reload, which replaces every record: afterwards the old
    // pointers are no longer in the model's list.
    const int posSlide = m_modelo->lista.indexOf(m_slide);
    const int posDetalhe = m_slide ? m_slide->imagens.indexOf(m_detalhe) : -1;
    // A presentation that did not reach the disk is not read back over
    // what the user has made.
    if (!gravarApresentacao()) return;
    // From here the window edits the records read from the file. The former ones stay allocated,
    // which keeps pointers to them valid until the window goes.
    m_modelo = novoModelo();
    m_modelo->carregar(m_nome);
    adotar(m_modelo);
    // A slide outside the list gives -1 and m_slide stays on its old record, as happens after the
    // last slide is deleted.
    if (posSlide >= 0 && posSlide < m_modelo->lista.size()) {
        m_slide = m_modelo->lista.at(posSlide);
        // A detail not yet saved gives -1 and stays current. That lets the detail novoSlide
        // prepares be added to the reloaded slide by the next salvarDetalhe.
        if (posDetalhe >= 0 && posDetalhe < m_slide->imagens.size()) m_detalhe = m_slide->imagens.at(posDetalhe);
    }
    // A new model leaves no row current: a new slide saved next goes last.
    m_ui.grdSlides->setModel(m_modelo);
    // m_slide may now be another record, so the detail grid is rebuilt on the new slide's list.
    atualizarDetalhes();
    m_ui.grdSlides->resizeColumnsToContents();
    notificar(QStringLiteral("Slide"));
}

void CfrmSlides::salvarSlide() {
    if (m_nome.isEmpty() || !m_slide) return;
    m_slide->definirTitulo(m_ui.txtSlideTitulo->text());
    // Shown again from the record, so the field holds what was really stored.
    m_ui.txtSlideTitulo->setText(textoCampo(m_slide->titulo, sizeof m_slide->titulo));
    // A slide from novoSlide is not listed yet, while one already listed was changed in place and
    // keeps its position.
    if (!m_modelo->lista.contains(m_slide)) {
        const QModelIndex atual = m_ui.grdSlides->currentIndex();
        // The new slide takes the current row and pushes that one down: with row 2 current it
        // becomes row 2 and the old row 2 becomes row 3. With no current row, -1 sends it to the
        // end.
        const int linha = atual.isValid() && atual.row() < m_modelo->lista.size() ? atual.row() : -1;
        if (linha >= 0)
            m_modelo->lista.insert(linha, m_slide);
        else
            m_modelo->lista.append(m_slide);
        // The list was changed directly, not through the model, so the model is restarted before
        // the grid uses it again.
        reiniciarModelo(*m_modelo);
    }
    salvar();
}

void CfrmSlides::salvarDetalhe() {
    if (m_nome.isEmpty() || !m_slide || !m_detalhe) return;
    const QString caminho = m_ui.txtImgCaminho->text();
    // Counted in UTF-8 bytes, not characters: "ç" takes two. The test precedes every change, so a
    // path that is too long leaves the record as it was.
    if (static_cast<std::size_t>(caminho.toUtf8().size()) > kLarguraCaminho) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O caminho da imagem é longo demais (até %1 bytes)."),
                                 QStringLiteral("The image path is too long (up to %1 bytes)."))
                         .arg(kLarguraCaminho));
        return;
    }
    ImagemSlide& d = *m_detalhe;
    d.definirTitulo(m_ui.txtImgTitulo->text());
    m_ui.txtImgTitulo->setText(textoCampo(d.titulo, sizeof d.titulo));
    const QByteArray bytes = caminho.toUtf8();
    // Clearing the whole field removes the tail of a longer earlier path and supplies the closing
    // zero, since at most kLarguraCaminho bytes are copied.
    std::memset(d.caminho, 0, sizeof d.caminho);
    std::memcpy(d.caminho, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Without a choice 0 is stored, which here is the value of the "above" entry.
    d.posicaoTabela = m_ui.cmbImgPosTab->currentIndex() >= 0 ? m_ui.cmbImgPosTab->currentData().toInt() : 0;
    d.idRel = m_ui.cmbImgRelatorio->currentIndex() >= 0 ? m_ui.cmbImgRelatorio->currentData().toInt() : 0;
    bool ok = false;
    double v = lerNumeroDigitado(m_ui.txtImgX->text(), &ok);
    // Text that does not read as a number is stored as 0, without a message.
    d.ponto.x = ok ? v : 0;
    v = lerNumeroDigitado(m_ui.txtImgY->text(), &ok);
    d.ponto.y = ok ? v : 0;
    const int largura = m_ui.txtImgW->text().toInt(&ok);
    d.largura = ok ? largura : 0;
    v = lerNumeroDigitado(m_ui.txtImgH->text(), &ok);
    // The range is tested first because converting a double that does not fit an int32 is
    // undefined. The fraction is dropped toward zero: 12.9 gives 12 and -12.9 gives -12.
    d.altura = ok && std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<std::int32_t>(std::trunc(v)) : 0;
    // A detail from novoDetalhe joins the slide only here, at the end; one already listed was
    // changed in place.
    if (!m_slide->imagens.contains(m_detalhe)) m_slide->imagens.append(m_detalhe);
    // There is no reload, so m_slide and m_detalhe stay current for further edits. The grid is
    // refreshed even if the write failed, because the record in memory has changed.
    const bool gravada = gravarApresentacao();
    atualizarDetalhes();
    if (gravada) notificar(QStringLiteral("Detalhe"));
}

void CfrmSlides::cancelar() {
    close();
}

void CfrmSlides::novoSlide() {
    // The slide is neither listed nor written until salvarSlide adds it.
    m_slide = novoRegistroSlide();
    ImagemSlide* detalhe = novoRegistroDetalhe();
    mostrarSlide(m_slide);
    // Set after mostrarSlide, which clears m_detalhe for a slide with no details.
    m_detalhe = detalhe;
}

void CfrmSlides::novoDetalhe() {
    // Stays outside the slide's list until salvarDetalhe appends it, so leaving it unsaved changes
    // nothing in the presentation.
    m_detalhe = novoRegistroDetalhe();
    mostrarDetalhe(m_detalhe);
}

void CfrmSlides::Buscar() {}

void CfrmSlides::excluirSlide() {
    if (m_nome.isEmpty()) return;
    const QModelIndex atual = m_ui.grdSlides->currentIndex();
    if (atual.isValid() && atual.row() < m_modelo->lista.size()) {
        // Only the list entry goes; the record stays registered and is freed in the destructor, so
        // m_slide does not dangle in the meantime.
        m_modelo->lista.removeAt(atual.row());
        reiniciarModelo(*m_modelo);
    }
    // The first slide becomes current before salvar, which then finds it again at position 0. With
    // none left, an unlisted blank slide takes its place.
    m_slide = m_modelo->lista.isEmpty() ? novoRegistroSlide() : m_modelo->lista.first();
    m_detalhe = m_slide->imagens.isEmpty() ? nullptr : m_slide->imagens.first();
    salvar();
    // Follows salvar because the reload may have replaced the record m_slide points at.
    mostrarSlide(m_slide);
}

void CfrmSlides::excluirDetalhe() {
    if (m_nome.isEmpty() || !m_slide) return;
    const QModelIndex atual = m_ui.grdImagens->currentIndex();
    if (atual.isValid() && atual.row() < m_slide->imagens.size()) {
        // takeAt gives the record back without deleting it; its registry still owns it.
        ImagemSlide* removido = m_slide->imagens.takeAt(atual.row());
        // The removed detail is no longer one to save again.
        if (removido == m_detalhe) m_detalhe = nullptr;
    }
    gravarApresentacao();
    atualizarDetalhes();
}

void CfrmSlides::setAcima() {
    if (m_nome.isEmpty()) return;
    const int r = m_ui.grdSlides->currentIndex().row();
    // With no current row, row() is -1 and nothing is moved or written.
    if (r < 0 || r >= m_modelo->lista.size()) return;
    Slide* s = m_modelo->lista.takeAt(r);
    // Row 2 goes to row 1; for row 0 the lower bound of 0 puts the slide back where it was.
    m_modelo->lista.insert(std::max(0, r - 1), s);
    reiniciarModelo(*m_modelo);
    // The new order is written at once, and salvar finds the current slide at its new position.
    salvar();
}

void CfrmSlides::setAbaixo() {
    if (m_nome.isEmpty()) return;
    const int r = m_ui.grdSlides->currentIndex().row();
    if (r < 0 || r >= m_modelo->lista.size()) return;
    Slide* s = m_modelo->lista.takeAt(r);
    // The size is read after takeAt has shortened the list. With three slides, row 0 goes to 1,
    // and row 2 leaves two behind, so min(2, 3) puts it last again.
    m_modelo->lista.insert(std::min<int>(m_modelo->lista.size(), r + 1), s);
    reiniciarModelo(*m_modelo);
    salvar();
}

void CfrmSlides::setImageAcima() {
    if (m_nome.isEmpty() || !m_slide) return;
    const int r = m_ui.grdImagens->currentIndex().row();
    // The first row has nowhere to go and is left alone, as is the -1 of no current row.
    if (r > 0 && r < m_slide->imagens.size()) m_slide->imagens.move(r, r - 1);
    gravarApresentacao();
    atualizarDetalhes();
}

void CfrmSlides::setImagemAbaixo() {
    if (m_nome.isEmpty() || !m_slide) return;
    const int r = m_ui.grdImagens->currentIndex().row();
    const int n = m_slide->imagens.size();
    // The target stops at the last row: with three details, row 1 goes to 2 and row 2 stays at 2.
    if (r >= 0 && r < n) m_slide->imagens.move(r, std::min(n - 1, r + 1));
    gravarApresentacao();
    atualizarDetalhes();
}

void CfrmSlides::contextMenuEvent(const QPoint&) {
    // Works only as a slot of the two grids; any other caller would be given the detail menu.
    const bool slides = sender() == m_ui.grdSlides;
    // Makes the current row the current slide first, so the slide and details on screen match the
    // row the menu acts on.
    if (slides) selecionaSlide(m_ui.grdSlides->currentIndex());
    QMenu menu(this);
    QAction* acima = menu.addAction(QStringLiteral("Acima"));
    QAction* abaixo = menu.addAction(QStringLiteral("Abaixo"));
    QAction* excluir = menu.addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    if (slides) {
        connect(acima, &QAction::triggered, this, &CfrmSlides::setAcima);
        connect(abaixo, &QAction::triggered, this, &CfrmSlides::setAbaixo);
        connect(excluir, &QAction::triggered, this, &CfrmSlides::excluirSlide);
    } else {
        // As with the slides, the actions work on the grid's current row; the click position is
        // not used.
        connect(acima, &QAction::triggered, this, &CfrmSlides::setImageAcima);
        connect(abaixo, &QAction::triggered, this, &CfrmSlides::setImagemAbaixo);
        connect(excluir, &QAction::triggered, this, &CfrmSlides::excluirDetalhe);
    }
    // The menu lives on the stack and goes when this method returns, so its actions are connected
    // before it opens.
    acionarMenuUsuario(&menu, QCursor::pos());
}

void CfrmSlides::removeAba() {
    // Index 1 is the slide editing tab. removeTab takes the page out without deleting it, so the
    // m_ui pointers to its controls stay valid. With the two buttons disabled as well, the window
    // can no longer create or duplicate a presentation.
    m_ui.tabWidget->removeTab(1);
    m_ui.btnNovo->setEnabled(false);
    m_ui.btnDuplicar->setEnabled(false);
}

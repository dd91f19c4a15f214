/*
 * Keeps two tables and one edit form in step with record files. Loading builds a new model, hands
 * it to its table and deletes the one before; the selected id is then read back from column 0 of
 * the current row. A script travels from the table through mostrarVideo() into the form, and from
 * the form through lerVideo() into a file, after which the table is loaded again. Work that
 * belongs to the window, such as recording, replaying or applying an assessment, leaves as a
 * signal.
 */
#include "panels/CAvaliacaoWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "panels/FormularioPaineis.h"
#include "stores/CBuildPST.h"
#include "stores/CGravaVideoPST.h"
#include "stores/CRelatoriosPST.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using ozra::paineis::moldura;
using ozra::paineis::nomeado;
using ozra::paineis::rotulo;

// Plain pointers to the form's widgets, null until montar() has run. The widgets are created under
// Qt parents that delete them, so this struct frees nothing.
struct CAvaliacaoWidget::Formulario {
    QTabWidget* tabWidget2 = nullptr;
    QWidget* tabRelatorio = nullptr;
    QTableView* grdAvaliacao = nullptr;
    QFrame* frame_4 = nullptr;
    QPushButton* btnRemoverAvaliacao = nullptr;
    QLabel* label_7 = nullptr;
    QLineEdit* txtPesquisaAvaliacao = nullptr;
    QTextEdit* txtLog = nullptr;
    QWidget* tabVideo = nullptr;
    QTableView* grdVideos = nullptr;
    QFrame* frame_41 = nullptr;
    QLineEdit* txtVideoId = nullptr;
    QPushButton* btnVideoGerar = nullptr;
    QComboBox* cmbVideoAvaliacao = nullptr;
    QLineEdit* txtVideoNome = nullptr;
    QLineEdit* txtVideoIni = nullptr;
    QLineEdit* txtVideoFim = nullptr;
    QComboBox* cmbVideoEixo = nullptr;
    QLineEdit* txtVideoTempo = nullptr;
    QComboBox* cmbVideoJanela = nullptr;
    QLineEdit* txtVideoComp = nullptr;
    QPushButton* btnVideoExcluir = nullptr;
    QPushButton* btnVideoSalvar = nullptr;
    QPushButton* btnVideoNovo = nullptr;

    // Runs once, before anything else touches `ui`. Captions are written here as
    // "Portuguese||English" and stay that way until the constructor's translation pass, so a
    // caption added later in that form would need its own translation.
    void montar(CAvaliacaoWidget* painel) {
        if (painel->objectName().isEmpty()) painel->setObjectName(QStringLiteral("CAvaliacaoWidget"));
        painel->resize(400, 560);
        auto* raiz = new QVBoxLayout(painel);
        raiz->setContentsMargins(0, 0, 0, 0);
        tabWidget2 = nomeado<QTabWidget>(painel, "tabWidget2");
        raiz->addWidget(tabWidget2);

        // The assessments list.
        tabRelatorio = nomeado<QWidget>(tabWidget2, "tabRelatorio");
        tabRelatorio->setToolTip(QString());
        auto* lista = new QVBoxLayout(tabRelatorio);
        lista->setContentsMargins(2, 2, 2, 2);
        grdAvaliacao = nomeado<QTableView>(tabRelatorio, "grdAvaliacao");
        // Makes the table emit customContextMenuRequested, which the constructor connects to the
        // menu slot.
        grdAvaliacao->setContextMenuPolicy(Qt::CustomContextMenu);
        grdAvaliacao->setSelectionBehavior(QAbstractItemView::SelectRows);
        grdAvaliacao->setSelectionMode(QAbstractItemView::SingleSelection);
        // Without edit triggers a double click opens no cell editor and is free to apply the
        // assessment; the script table uses the same setting for its replay.
        grdAvaliacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdAvaliacao->verticalHeader()->hide();
        lista->addWidget(grdAvaliacao, 1);
        frame_4 = moldura(tabRelatorio, "frame_4");
        frame_4->setMinimumHeight(60);
        auto* busca = new QGridLayout(frame_4);
        btnRemoverAvaliacao = nomeado<QPushButton>(frame_4, "btnRemoverAvaliacao");
        btnRemoverAvaliacao->setText(QString::fromUtf8("Sem avaliação||No evaluation"));
        label_7 = rotulo(frame_4, "label_7", QStringLiteral("Pesquisar : ||Search:"));
        txtPesquisaAvaliacao = nomeado<QLineEdit>(frame_4, "txtPesquisaAvaliacao");
        busca->addWidget(btnRemoverAvaliacao, 0, 0, 1, 2);
        busca->addWidget(label_7, 1, 0);
        busca->addWidget(txtPesquisaAvaliacao, 1, 1);
        lista->addWidget(frame_4);
        txtLog = nomeado<QTextEdit>(tabRelatorio, "txtLog");
        txtLog->setFixedHeight(100);
        txtLog->setReadOnly(true);
        lista->addWidget(txtLog);
        tabWidget2->addTab(tabRelatorio, QStringLiteral("Lista||List"));

        // The camera-video scripts.
        tabVideo = nomeado<QWidget>(tabWidget2, "tabVideo");
        tabVideo->setToolTip(QString::fromUtf8("Vídeos||Videos"));
        auto* videos = new QVBoxLayout(tabVideo);
        videos->setContentsMargins(2, 2, 2, 2);
        grdVideos = nomeado<QTableView>(tabVideo, "grdVideos");
        grdVideos->setSelectionBehavior(QAbstractItemView::SelectRows);
        grdVideos->setSelectionMode(QAbstractItemView::SingleSelection);
        grdVideos->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdVideos->verticalHeader()->hide();
        videos->addWidget(grdVideos, 1);
        frame_41 = moldura(tabVideo, "frame_41");
        frame_41->setMinimumHeight(240);
        auto* f = new QGridLayout(frame_41);
        // Puts a caption in column c and its field in column c + 1. Rows whose field spans three
        // columns (assessment and name) are placed by hand instead.
        const auto linha = [&](int l, int c, const char* nomeRotulo, const QString& texto, QWidget* campo) {
            f->addWidget(rotulo(frame_41, nomeRotulo, texto), l, c);
            f->addWidget(campo, l, c + 1);
        };
        txtVideoId = nomeado<QLineEdit>(frame_41, "txtVideoId");
        // The user cannot type here: the id comes from the record on show, and onVideoSalvar()
        // makes the file name from it.
        txtVideoId->setEnabled(false);
        linha(0, 0, "label_28", QStringLiteral("ID :"), txtVideoId);
        btnVideoGerar = nomeado<QPushButton>(frame_41, "btnVideoGerar");
        btnVideoGerar->setText(QString::fromUtf8("Gerar Vídeos||Generate Videos"));
        f->addWidget(btnVideoGerar, 0, 2, 1, 2);
        cmbVideoAvaliacao = nomeado<QComboBox>(frame_41, "cmbVideoAvaliacao");
        f->addWidget(rotulo(frame_41, "label_24", QString::fromUtf8("Avaliação :||Evaluation:")), 1, 0);
        f->addWidget(cmbVideoAvaliacao, 1, 1, 1, 3);
        txtVideoNome = nomeado<QLineEdit>(frame_41, "txtVideoNome");
        f->addWidget(rotulo(frame_41, "label_20", QStringLiteral("Nome :||Name :")), 2, 0);
        f->addWidget(txtVideoNome, 2, 1, 1, 3);
        txtVideoIni = nomeado<QLineEdit>(frame_41, "txtVideoIni");
        txtVideoFim = nomeado<QLineEdit>(frame_41, "txtVideoFim");
        linha(3, 0, "label_21", QStringLiteral("Inicio :||Start :"), txtVideoIni);
        linha(3, 2, "label_22", QStringLiteral("Fim :||End :"), txtVideoFim);
        cmbVideoEixo = nomeado<QComboBox>(frame_41, "cmbVideoEixo");
        // The record keeps the position in this list, 0 for X and 1 for Y, so changing the order
        // would change the meaning of existing records.
        cmbVideoEixo->addItems({QStringLiteral("X"), QStringLiteral("Y")});
        txtVideoTempo = nomeado<QLineEdit>(frame_41, "txtVideoTempo");
        linha(4, 0, "label_23", QStringLiteral("Eixo :||Axe :"), cmbVideoEixo);
        linha(4, 2, "label_25", QStringLiteral("Tempo (s) :||Time (s) :"), txtVideoTempo);
        cmbVideoJanela = nomeado<QComboBox>(frame_41, "cmbVideoJanela");
        // Stored by position as well: 0 is "3D" and 4 is "Axial Inferior". A new pane belongs at
        // the end.
        cmbVideoJanela->addItems({QStringLiteral("3D"), QStringLiteral("Axial"), QStringLiteral("Sagital"),
                                  QStringLiteral("Coronal"), QStringLiteral("Axial Inferior")});
        txtVideoComp = nomeado<QLineEdit>(frame_41, "txtVideoComp");
        linha(5, 0, "label_26", QStringLiteral("Janela :||Window :"), cmbVideoJanela);
        linha(5, 2, "label_27", QStringLiteral("Complemento :||Comp. :"), txtVideoComp);
        auto* botoes = new QHBoxLayout();
        btnVideoExcluir = nomeado<QPushButton>(frame_41, "btnVideoExcluir");
        btnVideoExcluir->setText(QStringLiteral("Excluir||Delete"));
        btnVideoSalvar = nomeado<QPushButton>(frame_41, "btnVideoSalvar");
        btnVideoSalvar->setText(QStringLiteral("Salvar||Save"));
        btnVideoNovo = nomeado<QPushButton>(frame_41, "btnVideoNovo");
        btnVideoNovo->setText(QStringLiteral("Novo||New"));
        botoes->addWidget(btnVideoExcluir);
        botoes->addWidget(btnVideoSalvar);
        botoes->addWidget(btnVideoNovo);
        f->addLayout(botoes, 6, 0, 1, 4);
        videos->addWidget(frame_41);
        tabWidget2->addTab(tabVideo, QString::fromUtf8("Vídeos||Videos"));
        tabWidget2->setCurrentIndex(0);
    }
};

namespace {

/// The first column of `linha` of a table's model as an integer (0 when the
/// table has no model or the row is not there).
int idDaLinha(const QAbstractItemModel* modelo, int linha) {
    // Accepts a null model and any row number, so callers can pass what the view gives them.
    if (!modelo || linha < 0 || linha >= modelo->rowCount()) return 0;
    // Text that is not a number also gives 0, while the -1 of "Nenhum" passes through unchanged.
    // Callers therefore test for 0, not for a negative id.
    return modelo->data(modelo->index(linha, 0)).toString().toInt();
}

}  // namespace

CAvaliacaoWidget::CAvaliacaoWidget(QWidget* parent) : QWidget(parent), ui(std::make_unique<Formulario>()) {
    // First, because every line below uses the widgets it creates.
    ui->montar(this);
    configuracaoGlobal()->traduzirTela(this);
    // Set after the translation pass, so the tooltip holds one language whatever the pass made of
    // the "||" text.
    ui->tabVideo->setToolTip(textoIdioma(QString::fromUtf8("Vídeos"), QStringLiteral("Videos")));
    connect(ui->grdAvaliacao, &QWidget::customContextMenuRequested, this, &CAvaliacaoWidget::onContextMenuAvaliacao);
    connect(ui->txtPesquisaAvaliacao, &QLineEdit::textChanged, this,
            &CAvaliacaoWidget::onPesquisarAvaliacaoTextChanged);
    // The script buttons act on the mouse press, as the old panel did.
    connect(ui->btnVideoNovo, &QPushButton::pressed, this, &CAvaliacaoWidget::onVideoNovo);
    connect(ui->btnVideoSalvar, &QPushButton::pressed, this, &CAvaliacaoWidget::onVideoSalvar);
    connect(ui->btnVideoExcluir, &QPushButton::pressed, this, &CAvaliacaoWidget::onVideoExcluir);
    connect(ui->btnVideoGerar, &QPushButton::pressed, this, &CAvaliacaoWidget::onVideoGerar);
    // A double click starts with a press, so the form already shows the script when the replay is
    // asked for.
    connect(ui->grdVideos, &QAbstractItemView::pressed, this, &CAvaliacaoWidget::onVideoClicked);
    connect(ui->grdVideos, &QAbstractItemView::doubleClicked, this, &CAvaliacaoWidget::onVideoDoubleClicked);
    // This overload passes the item's text, which the slot copies into the name box. It fires for
    // changes made by code too, not just for the user's choice.
    connect(ui->cmbVideoAvaliacao, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            &CAvaliacaoWidget::onAvaliacaoSelecionar);
    connect(ui->grdAvaliacao, &QAbstractItemView::doubleClicked, this, &CAvaliacaoWidget::onAvaliacaoDoubleClicked);
    // Signal to signal: the panel does nothing of its own here.
    connect(ui->btnRemoverAvaliacao, &QPushButton::clicked, this, &CAvaliacaoWidget::signalRemoverAvaliacao);
}

// Defined here because unique_ptr needs the complete Formulario to delete it, and the header only
// declares that type.
CAvaliacaoWidget::~CAvaliacaoWidget() = default;

void CAvaliacaoWidget::carregarAvaliacoes() {
    auto* novo = new CRelatoriosPST(this);
    // Sorted before use, so that the table and the combo filled below share one order.
    novo->ordenar(1);
    ui->grdAvaliacao->setModel(novo);
    // The view already has the new model, so it is not left on a deleted one; on the first load
    // this deletes null. A pointer taken earlier from modeloAvaliacoes() is invalid from here on,
    // and the table has no current row until one is chosen.
    delete m_modeloAvaliacoes;
    m_modeloAvaliacoes = novo;
    ui->grdAvaliacao->resizeColumnsToContents();
    // Emptied first, or a second load would list each assessment twice. Column 1 becomes the text
    // and the id the user data, which mostrarVideo() searches and lerVideo() reads.
    ui->cmbVideoAvaliacao->clear();
    for (int i = 0; i < novo->rowCount(); ++i)
        ui->cmbVideoAvaliacao->addItem(novo->data(novo->index(i, 1)).toString(), idDaLinha(novo, i));
    carregarVideos();
}

void CAvaliacaoWidget::carregarVideos() {
    auto* novo = new CGravaVideoPST(this);
    ui->grdVideos->setModel(novo);
    // Same order as for the assessments: the view changes over first, then the old model goes. The
    // selection goes with it, so videoSelecionado() gives 0 after a load.
    delete m_modeloVideos;
    m_modeloVideos = novo;
    ui->grdVideos->resizeColumnsToContents();
}

void CAvaliacaoWidget::adicionarLog(const QString& linha) {
    // A new paragraph of plain text: a message that holds "<" (a path, a
    // patient's name) is shown as it is, never as markup.
    QTextCursor c(ui->txtLog->document());
    // A cursor of its own on the document: it writes although the box is read-only, and leaves the
    // user's selection in the box alone.
    c.movePosition(QTextCursor::End);
    // Skipped for an empty box, which would otherwise begin with a blank line.
    if (!ui->txtLog->document()->isEmpty()) c.insertBlock();
    // The line break opens one more paragraph. After "a" and "b" the box holds "a", a blank line,
    // "b" and a blank end; log() drops the blanks and returns the two messages.
    c.insertText(linha + QLatin1Char('\n'));
}

void CAvaliacaoWidget::limparLog() {
    ui->txtLog->clear();
}

// Splits by line and not by message: a message with a line break inside comes back as two entries.
QStringList CAvaliacaoWidget::log() const {
    return ui->txtLog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Follows the current cell, not the selection. 0 means no row, and -1 is a real answer, the
// "Nenhum" row.
int CAvaliacaoWidget::avaliacaoSelecionada() const {
    const QModelIndex i = ui->grdAvaliacao->currentIndex();
    return i.isValid() ? idDaLinha(ui->grdAvaliacao->model(), i.row()) : 0;
}

int CAvaliacaoWidget::videoSelecionado() const {
    const QModelIndex i = ui->grdVideos->currentIndex();
    if (!i.isValid() || !ui->grdVideos->model()) return 0;
    return idDaLinha(ui->grdVideos->model(), i.row());
}

// Copies the values into the boxes and keeps no pointer, so a caller may pass a local record. If
// the combo has no item with the record's assessment id, findData() gives -1 and the combo shows
// no choice.
void CAvaliacaoWidget::mostrarVideo(const CGravaVideo* v) {
    if (!v) return;
    ui->txtVideoId->setText(QString::number(v->id));
    // The assessment first: choosing it copies its name into the name box,
    // which the record's own name then replaces.
    ui->cmbVideoAvaliacao->setCurrentIndex(ui->cmbVideoAvaliacao->findData(v->avaliacao, Qt::UserRole));
    ui->txtVideoNome->setText(v->nome);
    ui->txtVideoIni->setText(QString::number(v->inicio));
    ui->txtVideoFim->setText(QString::number(v->fim));
    ui->cmbVideoEixo->setCurrentIndex(v->eixo);
    // Up to six significant digits without trailing zeros: 3.0 appears as "3", which lerVideo()
    // can read back as an integer.
    ui->txtVideoTempo->setText(QString::number(v->tempo, 'g', 6));
    ui->cmbVideoJanela->setCurrentIndex(v->janela);
    ui->txtVideoComp->setText(v->complemento);
}

// Reads the boxes as they stand and reports no error: text that is not a number becomes 0.
CGravaVideo* CAvaliacaoWidget::lerVideo() const {
    auto* v = new CGravaVideo;
    v->id = ui->txtVideoId->text().toInt();
    v->nome = ui->txtVideoNome->text();
    // With no assessment chosen the data is invalid and reads as 0.
    v->avaliacao = ui->cmbVideoAvaliacao->currentData(Qt::UserRole).toInt();
    // "12,7" and "12.7" both start at 12 degrees.
    QString inicio = ui->txtVideoIni->text();
    inicio.replace(QLatin1Char(','), QLatin1Char('.'));
    const double graus = inicio.trimmed().toDouble();
    v->inicio = std::isfinite(graus) ? static_cast<int>(std::trunc(std::clamp(graus, -2.0e9, 2.0e9))) : 0;
    v->fim = ui->txtVideoFim->text().toInt();
    v->eixo = ui->cmbVideoEixo->currentIndex();
    // Whole seconds only: "2.5" reads as 0, "3" as 3.0.
    v->tempo = ui->txtVideoTempo->text().toInt();
    v->complemento = ui->txtVideoComp->text();
    v->janela = ui->cmbVideoJanela->currentIndex();
    return v;
}

void CAvaliacaoWidget::mostrarGerarVideos(bool mostrar) {
    ui->btnVideoGerar->setVisible(mostrar);
    ui->btnVideoGerar->setEnabled(mostrar);
}

// The position argument is ignored. "Editar" and "Atualizar" are recognised by their action
// pointers; the three others carry an object name, and that name is the command sent to the
// window.
void CAvaliacaoWidget::onContextMenuAvaliacao(QPoint) {
    CConfiguracaoGlobal* g = configuracaoGlobal();
    QMenu menu(this);
    QAction* editar = menu.addAction(g->traduzir(QStringLiteral("Editar"), QStringLiteral("ltr.editar"), QString()));
    QAction* planos = menu.addAction(
        g->traduzir(QStringLiteral("Definir como Plano Vert e horiz"), QStringLiteral("ltr.definirHV"), QString()));
    // The caption changes with the language, so the command travels as this name; the window's
    // dispatcher has to know the same text.
    planos->setObjectName(QStringLiteral("pSelecionaPlanos"));
    QAction* atualizar =
        menu.addAction(g->traduzir(QStringLiteral("Atualizar"), QStringLiteral("ltr.atualizar"), QString()));
    QAction* stlTodos = menu.addAction(
        g->traduzir(QStringLiteral("Exportar STL - Todos"), QStringLiteral("ltr.exportarStlTodos"), QString()));
    stlTodos->setObjectName(QStringLiteral("pAvalicaoSTLAction"));
    QAction* stlSeparado = menu.addAction(
        g->traduzir(QStringLiteral("Exportar STL - separado"), QStringLiteral("ltr.exportarStlSep"), QString()));
    stlSeparado->setObjectName(QStringLiteral("pAvaliacaoSTLSepAction"));
    // At the mouse cursor, as the old panel did (not at the cell).
    QAction* escolhida = escolherMenuUsuario(&menu, QCursor::pos());
    // Null when the menu was closed without a choice.
    if (!escolhida) return;
    if (escolhida == editar) {
        emit signalEditarRelatorio();
    } else if (escolhida == atualizar) {
        // Done by the panel itself, without a signal: both tables are loaded again.
        carregarAvaliacoes();
    } else {
        emit signalMenuController(escolhida->objectName(), QString());
    }
}

// Runs at each change of the search text and looks for it anywhere in column 1. With no match the
// selection stays where it was.
void CAvaliacaoWidget::onPesquisarAvaliacaoTextChanged(QString texto) {
    const QAbstractItemModel* m = ui->grdAvaliacao->model();
    if (!m) return;
    const int n = m->rowCount();
    const QModelIndex atual = ui->grdAvaliacao->currentIndex();
    // Starting on the current row, not after it, keeps the selection still while further letters
    // go on matching. With 10 rows and row 6 current, it looks at 6 to 9 and then at 0 to 9.
    const int inicio = atual.isValid() ? atual.row() : 0;
    // From the current row to the end, then once more from the top.
    for (int passada = 0; passada < 2; ++passada)
        for (int linha = passada == 0 ? inicio : 0; linha < n; ++linha)
            if (m->data(m->index(linha, 1)).toString().contains(texto, Qt::CaseInsensitive)) {
                // Also makes the row current, so the next search starts from it.
                ui->grdAvaliacao->selectRow(linha);
                return;
            }
}

// Fills the form with a blank record under the id the model proposes. No file is written until
// onVideoSalvar() runs.
void CAvaliacaoWidget::onVideoNovo() {
    CGravaVideoPST modelo;
    CGravaVideo novo;
    novo.id = modelo.proximoId();
    mostrarVideo(&novo);
}

void CAvaliacaoWidget::onVideoSalvar() {
    // Takes ownership of the record that lerVideo() allocates.
    std::unique_ptr<CGravaVideo> v(lerVideo());
    CGravaVideoPST modelo;
    // The id alone makes the name, such as "7.gvd", so saving a shown script again goes to the
    // same file name.
    modelo.salvarVideo(QStringLiteral("%1.gvd").arg(v->id), *v);
    // Shows the values as they were read: a start typed as "12,7" turns into 12 in the form.
    mostrarVideo(v.get());
    carregarVideos();
}

void CAvaliacaoWidget::onVideoExcluir() {
    const int id = videoSelecionado();
    // No current row: nothing to delete, and no question is asked.
    if (id == 0) return;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = QCoreApplication::applicationName();
    m.texto = textoIdioma(QStringLiteral("Excluir video?\n"), QStringLiteral("Delete video?\n"));
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    m.padrao = CInteracaoUsuario::Sim;
    // Any answer but yes leaves the file in place.
    if (mostrarMensagem(m) != CInteracaoUsuario::Sim) return;
    // The name has to match the one onVideoSalvar() builds from the id.
    QFile::remove(caminhoDados(QStringLiteral("GravaVideo/%1.gvd").arg(id)));
    // The table is read again whether or not the removal worked, so a file that stayed is listed
    // again. The form is not cleared: saving it afterwards writes the script anew under the same
    // id.
    carregarVideos();
}

void CAvaliacaoWidget::onVideoGerar() {
    emit signalGerarVideos(true);
}

void CAvaliacaoWidget::onVideoClicked(QModelIndex) {
    const int id = videoSelecionado();
    if (id == 0) return;
    CGravaVideoPST modelo;
    // Looked up through a fresh model, not the one on the table; if the result is null, the form
    // keeps its content.
    mostrarVideo(modelo.buscarPorId(id));
}

void CAvaliacaoWidget::onVideoDoubleClicked(QModelIndex index) {
    if (!index.isValid() || !index.model()) return;
    // Kept as text, the form in which filtrar() is given it.
    const QString id = index.model()->data(index.model()->index(index.row(), 0)).toString();
    vtkRenderWindow* janela = m_janela3d ? m_janela3d() : nullptr;
    CBuildPST* dados = m_dados ? m_dados() : nullptr;
    // An empty call-back counts as null. The render window is tested here only for being there;
    // the data store is what the next step uses.
    if (!janela || !dados) return;
    // The old panel set a setting of the render window here; the replay
    // needs none, so the window is left as it is.
    dados->gravaVideo()->filtrar(id);
    // Sent after the list has been narrowed to this id, since false asks the window to replay that
    // narrowed list.
    emit signalGerarVideos(false);
}

// Runs whenever the combo's current item changes, so choosing an assessment replaces a name typed
// before. Code that sets both must set the name last, as mostrarVideo() does.
void CAvaliacaoWidget::onAvaliacaoSelecionar(QString text) {
    ui->txtVideoNome->setText(text);
}

// Sends the index first, even an invalid one, and then the id for a valid row. The id may be -1,
// for "Nenhum".
void CAvaliacaoWidget::onAvaliacaoDoubleClicked(QModelIndex index) {
    emit signalSelecionaAvaliacao(index);
    if (!index.isValid() || !index.model()) return;
    emit signalSelecionaAvaliacaoId(idDaLinha(index.model(), index.row()));
}

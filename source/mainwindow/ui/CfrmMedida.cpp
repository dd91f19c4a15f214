// The measurement profiles' editor window and picker.

#include "mainwindow/ui/CfrmMedida.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/Janelas.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CAtor.h"
#include "stores/CMedidaPropPST.h"
#include "stores/MedidaProp.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

/// The id of a profile row of the picker's list.
constexpr int kPapelId = Qt::UserRole + 1;

double numero(const QLineEdit* e) {
    QString t = e->text();
    return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Formats with six significant digits and a dot whatever the locale, so 0.30000000000000004 shows
// as "0.3". The text can be read back by numero().
QString g(double v) {
    return QString::number(v, 'g', 6);
}

// Stores the font size as a whole number, cutting the fraction: 8.7 is written as 8. Anything that
// cuts to zero or less, such as 0.9 or an empty field read as 0, is written as 6.
void gravarFonteCurva(double tamFonte) {
    const int fonte = static_cast<int>(tamFonte);
    configuracaoGlobal()->gravarValor(QStringLiteral("FonteCurvaMedida"), QString::number(fonte > 0 ? fonte : 6), true);
}

/// A profile named by the number it shows ("0,00mm", "0.0°") reads with the
/// interface's decimal separator; the stored name stays as it is.
QString nomePerfilNaTela(const QString& nome) {
    // Anchored at the start, so only a leading number counts. Static, so the pattern is built once
    // and not for each row.
    static const QRegularExpression numero(QStringLiteral("^(\\d+)[.,](\\d+)"));
    const QRegularExpressionMatch m = numero.match(nome);
    if (!m.hasMatch()) return nome;
    // With a comma as separator, "0.0°" splits into "0" and "0", and the rest "°" is appended
    // unchanged, giving "0,0°".
    return m.captured(1) + separadorDecimal() + m.captured(2) + nome.mid(m.capturedEnd());
}

// The object name lets the button be found by name; the parent given here owns it until a layout
// moves it to another widget.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// The field is created without a parent; addRow() gives it to the widget that holds the form
// layout, which then deletes it.
QLineEdit* campo(QFormLayout* f, const char* nome, const QString& rotulo) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    f->addRow(rotulo, e);
    return e;
}

}  // namespace

// Both spellings count whatever the interface language. It is a substring test, so "Medida Curva
// 2" and "Curvatura" match too. Saving and applying a profile both branch on this answer, so
// renaming a profile can change the tool it selects.
bool perfilDeCurva(const QString& nome) {
    const QString k = nome.simplified().toLower().remove(QLatin1Char(' '));
    return k.contains(QLatin1String("curva")) || k.contains(QLatin1String("curve"));
}

// Builds the two tabs, wires the buttons and ends with an empty new profile on the form. The
// widgets must exist before recarregar() and novo() run, since those fill them.
CfrmMedida::CfrmMedida(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMedida"));
    setWindowTitle(textoIdioma(QStringLiteral("Medidas"), QStringLiteral("Measurements")));
    resize(417, 338);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    setCentralWidget(tabWidget);

    auto* lista = new QWidget;
    lista->setObjectName(QStringLiteral("tab_2"));
    auto* vl = new QVBoxLayout(lista);
    tableView = new QTableView;
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    txtBusca = new QLineEdit;
    txtBusca->setObjectName(QStringLiteral("txtBusca"));
    vl->addWidget(txtBusca);
    QPushButton* btnBusca = botao(lista, "btnBusca", textoIdioma(QStringLiteral("Buscar"), QStringLiteral("Search")));
    vl->addWidget(btnBusca);
    vl->addWidget(tableView);
    QPushButton* btnExcluir =
        botao(lista, "btnExcluir", textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    vl->addWidget(btnExcluir);

    auto* cadastro = new QWidget;
    cadastro->setObjectName(QStringLiteral("tabCadastro"));
    auto* f = new QFormLayout(cadastro);
    txtId = campo(f, "txtId", QStringLiteral("ID :"));
    txtNome = campo(f, "txtNome", textoIdioma(QStringLiteral("Nome:"), QStringLiteral("Name:")));
    txtHaste = campo(f, "txtHaste", textoIdioma(QStringLiteral("Haste da Linha:"), QStringLiteral("Line rod:")));
    txtEspessura =
        campo(f, "txtEspessura", textoIdioma(QStringLiteral("Espessura da Linha:"), QStringLiteral("Line tickness:")));
    txtTamFonte =
        campo(f, "txtTamFonte", textoIdioma(QStringLiteral("Tamanho da Fonte:"), QStringLiteral("Font Size:")));
    txtCasas = campo(f, "txtCasas", textoIdioma(QStringLiteral("Casas Decimais:"), QStringLiteral("Decimal places:")));
    txtSufixo = campo(f, "txtSufixo", textoIdioma(QStringLiteral("Sufixo do Número:"), QStringLiteral("Number sufix")));
    ckbLinque = new QCheckBox(textoIdioma(QStringLiteral("Lincar Número:"), QStringLiteral("Link Number")));
    ckbLinque->setObjectName(QStringLiteral("ckbLinque"));
    chkAngulo = new QCheckBox(textoIdioma(QStringLiteral("Angulo"), QStringLiteral("Angle")));
    chkAngulo->setObjectName(QStringLiteral("chkAngulo"));
    f->addRow(ckbLinque);
    f->addRow(chkAngulo);
    lstCores = new QListWidget;
    lstCores->setObjectName(QStringLiteral("lstCores"));
    f->addRow(textoIdioma(QStringLiteral("Cores:"), QStringLiteral("Colors:")), lstCores);
    QPushButton* btnCorAdd = botao(cadastro, "btnCorAdd", QStringLiteral("Add"));
    QPushButton* btnCorDel = botao(cadastro, "btnCorDel", QStringLiteral("Del"));
    QPushButton* btnNovo = botao(cadastro, "btnNovo", textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")));
    QPushButton* btnSalvar =
        botao(cadastro, "btnSalvar", textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
    QPushButton* btnCancelar =
        botao(cadastro, "btnCancelar", textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    for (QPushButton* b : {btnCorAdd, btnCorDel, btnNovo, btnSalvar, btnCancelar}) f->addRow(b);

    tabWidget->addTab(lista, textoIdioma(QStringLiteral("Lista"), QStringLiteral("List")));
    tabWidget->addTab(cadastro, textoIdioma(QStringLiteral("Cadastro"), QStringLiteral("Form")));
    // Tab 1 is the form, by the order of the addTab() calls above; editarPorId() relies on the
    // same index.
    tabWidget->setCurrentIndex(1);

    connect(btnSalvar, &QPushButton::pressed, this, &CfrmMedida::salvar);
    connect(btnCancelar, &QPushButton::pressed, this, &CfrmMedida::cancelar);
    connect(btnNovo, &QPushButton::pressed, this, &CfrmMedida::novo);
    connect(btnExcluir, &QPushButton::pressed, this, &CfrmMedida::excluirRegistro);
    connect(btnCorAdd, &QPushButton::pressed, this, &CfrmMedida::AddCor);
    connect(btnCorDel, &QPushButton::pressed, this, &CfrmMedida::DelCor);
    connect(btnBusca, &QPushButton::pressed, this, &CfrmMedida::Buscar);
    connect(txtBusca, &QLineEdit::returnPressed, this, &CfrmMedida::Buscar);
    connect(tableView, &QTableView::doubleClicked, this, &CfrmMedida::seleciona);
    // Uses clicked and not toggled, so the setChecked() in mostrar() does not run chkAnguloClick()
    // and overwrite the suffix just loaded.
    connect(chkAngulo, &QCheckBox::clicked, this, &CfrmMedida::chkAnguloClick);

    // The order matters: mostrar() assigns into m_atual, and novo() asks the store for the next
    // id, so both objects must exist first.
    m_atual = std::make_unique<MedidaProp>();
    recarregar();
    novo();
}

// Defined here because the header only forward-declares the store and the profile; unique_ptr
// needs their full types to delete them.
CfrmMedida::~CfrmMedida() = default;

// Builds a new store in place of the old one. Pointers taken from the old m_armazem->lista are
// dead afterwards, so callers keep an id or a row number and look the profile up again.
void CfrmMedida::recarregar() {
    // Detached first, so the view never holds a model that the next line destroys; the view does
    // not own its model.
    tableView->setModel(nullptr);
    m_armazem = std::make_unique<CMedidaPropPST>();
    tableView->setModel(m_armazem.get());
    tableView->resizeColumnsToContents();
}

// Copies the profile into m_atual and fills the form from it. Edits made later stay in the widgets
// and do not reach m_atual until a save shows the profile again.
void CfrmMedida::mostrar(const MedidaProp& p) {
    *m_atual = p;
    txtId->setText(QString::number(p.id));
    txtNome->setText(p.nome);
    txtHaste->setText(g(p.haste));
    txtEspessura->setText(g(p.espLinha));
    txtTamFonte->setText(g(p.tamFonte));
    txtCasas->setText(QString::number(p.casas));
    txtSufixo->setText(p.sufixo);
    ckbLinque->setChecked(p.lincar);
    // There is no angle flag in the profile: the box is derived from a degree sign in the suffix
    // together with the link option, the same pair chkAnguloClick() sets.
    chkAngulo->setChecked(p.sufixo.contains(QChar(0x00B0)) && p.lincar);
    lstCores->clear();
    // Each call makes its row current, so the last colour ends up selected.
    for (int cor : p.cores) adicionarCor(QColor::fromRgb(static_cast<QRgb>(cor)));
}

// Builds the profile from the widgets alone, writes it, then reloads the store and shows the saved
// record.
bool CfrmMedida::salvar() {
    MedidaProp p;
    p.id = txtId->text().toInt();
    p.nome = txtNome->text();
    p.haste = numero(txtHaste);
    p.espLinha = numero(txtEspessura);
    p.tamFonte = numero(txtTamFonte);
    p.casas = txtCasas->text().toInt();
    p.sufixo = txtSufixo->text();
    p.lincar = ckbLinque->isChecked();
    if (perfilDeCurva(p.nome)) gravarFonteCurva(p.tamFonte);
    // The colour chosen last comes first: it is the next one taken.
    const int atual = lstCores->currentRow();
    // With rows red, green and blue and green current, the saved order is green, red, blue. With
    // no current row the list order is kept.
    if (atual >= 0) p.cores << static_cast<int>(lstCores->item(atual)->background().color().rgb());
    for (int i = 0; i < lstCores->count(); ++i)
        if (i != atual) p.cores << static_cast<int>(lstCores->item(i)->background().color().rgb());
    // The id names the file, so id 7 goes to "7.mdp", the name excluirRegistro() removes. An id
    // field that is not a number reads as 0.
    if (!m_armazem->salvar(QStringLiteral("%1.mdp").arg(p.id), p, true)) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Não foi possível salvar a medida \"%1\".").arg(p.nome),
                                 QStringLiteral("The measurement \"%1\" could not be saved.").arg(p.nome)));
        return false;
    }
    // The table gets a fresh store, then the profile is found again by its id, because its row may
    // have changed.
    recarregar();
    editarPorId(p.id);
    if (m_fecharAoSalvar) {
        // Sent after the file is written, since the picker answers by reading the profiles again
        // and looking for this id.
        emit medidaSalva(p.id);
        close();
    }
    return true;
}

void CfrmMedida::cancelar() {
    close();
}

// Only fills the form with default values and the next id; nothing is stored until salvar().
void CfrmMedida::novo() {
    MedidaProp p;
    p.id = m_armazem->proximoId();
    mostrar(p);
}

// Runs from the button and from Enter in the search field. The store searched is also the table's
// model.
void CfrmMedida::Buscar() {
    m_armazem->pesquisar(txtBusca->text());
}

void CfrmMedida::AddCor() {
    adicionarCor(escolherCorUsuario(Qt::white, this));
}

// The row carries the colour as its background and has no text; salvar() reads it back from there.
// An invalid colour is ignored, and the new row becomes current, which puts it first on saving.
void CfrmMedida::adicionarCor(const QColor& cor) {
    if (!cor.isValid()) return;
    auto* item = new QListWidgetItem(lstCores);
    item->setBackground(cor);
    lstCores->setCurrentItem(item);
}

void CfrmMedida::DelCor() {
    // takeItem() hands the row over to the caller, so it has to be deleted here.
    if (lstCores->currentRow() >= 0) delete lstCores->takeItem(lstCores->currentRow());
}

void CfrmMedida::seleciona(const QModelIndex& indice) {
    if (!indice.isValid()) return;
    // The id is read from column 0 of the row, so a double click on another column opens the same
    // profile.
    editarPorId(m_armazem->index(indice.row(), 0).data().toInt());
}

void CfrmMedida::excluirRegistro() {
    // The row is -1 when the table has no current cell, which the next check turns into doing
    // nothing.
    const int linha = tableView->currentIndex().row();
    if (linha < 0 || linha >= m_armazem->lista.size()) return;
    // The id is taken before recarregar() frees the record it comes from.
    QFile::remove(caminhoDados(QStringLiteral("MedidaProp/%1.mdp").arg(m_armazem->lista.at(linha)->id)));
    recarregar();
    if (m_armazem->lista.isEmpty()) {
        novo();
        return;
    }
    // Shows the row that moved into the deleted one's place, or the new last row: with three rows,
    // deleting row 2 leaves two and min(2, 1) shows row 1.
    const int mostrada = std::min(linha, static_cast<int>(m_armazem->lista.size()) - 1);
    mostrar(*m_armazem->lista.at(mostrada));
    tableView->selectRow(mostrada);
}

// Checking the box sets both the degree suffix and the link. Unchecking restores "mm" but leaves
// the link as it is.
void CfrmMedida::chkAnguloClick() {
    if (chkAngulo->isChecked()) {
        txtSufixo->setText(QString(QChar(0x00B0)));
        ckbLinque->setChecked(true);
    } else {
        txtSufixo->setText(QStringLiteral("mm"));
    }
}

void CfrmMedida::editarPorId(int id) {
    bool achou = false;
    for (int i = 0; i < m_armazem->lista.size(); ++i)
        if (m_armazem->lista.at(i)->id == id) {
            mostrar(*m_armazem->lista.at(i));
            tableView->selectRow(i);
            achou = true;
            break;
        }
    // An unknown id falls back to a new profile, so the form does not keep showing the previous
    // one.
    if (!achou) novo();
    tabWidget->setCurrentIndex(1);
}

CfrmSelMedida::CfrmSelMedida(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSelMedida"));
    resize(170, 200);
    lwMedida = new QListWidget(this);
    lwMedida->setObjectName(QStringLiteral("lwMedida"));
    lwMedida->setGeometry(10, 10, 151, 180);
    // The view does not take ownership of a delegate; the dialog passed here is both its parent
    // and the object it calls for edit clicks.
    lwMedida->setItemDelegate(new CMedidaItemDelegate(this));
    connect(lwMedida, &QListWidget::itemClicked, this, &CfrmSelMedida::seleciona);
    popular();
    setWindowTitle(textoIdioma(QStringLiteral("Selecionar"), QStringLiteral("Select")));
}

CfrmSelMedida::~CfrmSelMedida() = default;

void CfrmSelMedida::popular() {
    // Replacing the store frees the profiles of the previous one, so a profile pointer must be
    // looked up after this call.
    m_armazem = std::make_unique<CMedidaPropPST>();
    lwMedida->clear();
    for (const MedidaProp* p : m_armazem->lista) {
        auto* item = new QListWidgetItem(nomePerfilNaTela(p->nome), lwMedida);
        item->setData(kPapelId, p->id);
    }
    auto* adicionar = new QListWidgetItem(textoIdioma(QStringLiteral("+Adicionar"), QStringLiteral("+Add")), lwMedida);
    // The id -1 marks the add row: seleciona() opens the editor for it, and the delegate gives it
    // no icon.
    adicionar->setData(kPapelId, -1);
}

// Prepares an editor without showing it. It closes after a successful save, deletes itself on
// closing, and reports the saved id to onMedidaSalva(). Parented to the main window when that is
// found, so its life does not hang on the picker.
CfrmMedida* CfrmSelMedida::abrirEditor() {
    QWidget* pai = encontrarJanelaPorNome(QStringLiteral("QUZ3dView"));
    auto* editor = new CfrmMedida(pai ? pai : this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setFecharAoSalvar(true);
    connect(editor, &CfrmMedida::medidaSalva, this, &CfrmSelMedida::onMedidaSalva);
    return editor;
}

void CfrmSelMedida::seleciona(QListWidgetItem* item) {
    // A click on the edit icon reaches this slot too, because the view still emits its click after
    // the delegate has handled the release. The flag swallows that one click, which would
    // otherwise apply the profile.
    if (m_editando) {
        m_editando = false;
        return;
    }
    if (!item) return;
    const int id = item->data(kPapelId).toInt();
    if (id != -1) {
        aplicarMedida(id);
        return;
    }
    CfrmMedida* editor = abrirEditor();
    // The picker ends before the editor appears; if it runs as a modal dialog, it would keep input
    // from the editor.
    done(QDialog::Accepted);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void CfrmSelMedida::editarMedidaPorId(int id) {
    // Leaves before the flag is set, so the next ordinary click is not lost.
    if (id < 0) return;
    m_editando = true;
    CfrmMedida* editor = abrirEditor();
    editor->editarPorId(id);
    done(QDialog::Accepted);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void CfrmSelMedida::onMedidaSalva(int idMedida) {
    aplicarMedida(idMedida);
}

void CfrmSelMedida::aplicarMedida(int id) {
    if (id < 0) return;
    // Read again first: a profile the editor has just saved is not in the old store. The pointer
    // found below belongs to this new store.
    popular();
    // The study of the window the chooser belongs to.
    auto* janela = qobject_cast<QUZ3dView*>(parentWidget());
    CVolumeCTR* estudo = janela ? janela->estudo() : nullptr;
    const MedidaProp* escolhido = nullptr;
    for (const MedidaProp* p : m_armazem->lista)
        if (p->id == id) escolhido = p;
    // The values are copied into the study's own profile, so the study does not depend on the
    // picker's store. Without a matching profile, a study or its profile, nothing is applied, yet
    // the picker still closes as accepted.
    if (escolhido && estudo && estudo->medidaProp) {
        *estudo->medidaProp = *escolhido;
        // A new profile starts again at its first colour.
        if (estudo->cortes && estudo->cortes->editorDesenhos) estudo->cortes->editorDesenhos->indiceCor = 0;
        if (perfilDeCurva(escolhido->nome)) {
            // The curve the window starts next is drawn with the profile.
            CAtor* modelo = estudo->atorPendente;
            if (modelo) {
                modelo->nome = textoIdioma(QStringLiteral("Curva"), QStringLiteral("Curve"));
                modelo->medida = true;
                if (!escolhido->cores.isEmpty()) modelo->cor = escolhido->cores.first();
                modelo->espessura = escolhido->espLinha;
                modelo->tipo = kTipoAtorCurvaMedida;
            }
            gravarFonteCurva(escolhido->tamFonte);
            QWidget* janela = encontrarJanelaPorNome(QStringLiteral("QUZ3dView"));
            // The slot is called by name, so its name and QString argument are checked only at run
            // time. When there is no window or no such slot, the result is false and the curve
            // tool is set directly.
            const bool iniciada =
                janela && QMetaObject::invokeMethod(janela, "adicionarCurva",
                                                    Q_ARG(QString, QStringLiteral("actionAdicionar_Curva")));
            if (!iniciada && estudo->cortes) estudo->cortes->setFerramenta(kFerramentaCurva);
        } else if (estudo->cortes) {
            // A profile whose name does not say curve selects the measuring tool.
            estudo->cortes->setFerramenta(kFerramentaMedir);
        }
    }
    done(QDialog::Accepted);
}

CMedidaItemDelegate::CMedidaItemDelegate(CfrmSelMedida* seletor)
    : QStyledItemDelegate(seletor), m_seletor(seletor), m_icone(QStringLiteral(":/img/img/editarRelatorio.png")) {}

QRect CMedidaItemDelegate::quadradoIcone(const QRect& linha) {
    // QRect::right() is one less than the true edge, hence the + 1. For a row at 0, 0 of 149 x 20
    // the square starts at x = 148 + 1 - 19 = 130 and y = (20 - 14) / 2 = 3.
    return QRect(linha.right() + 1 - 19, linha.top() + (linha.height() - 14) / 2, 14, 14);
}

void CMedidaItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
    if (indice.data(kPapelId).toInt() < 0) {
        QStyledItemDelegate::paint(painter, opcao, indice);
        return;
    }
    QStyleOptionViewItem texto(opcao);
    // Only the copy is narrowed, by 26 pixels, so the text ends 7 pixels before the icon; the icon
    // is placed from the full row.
    texto.rect.setRight(texto.rect.right() - 26);
    QStyledItemDelegate::paint(painter, texto, indice);
    m_icone.paint(painter, quadradoIcone(opcao.rect), Qt::AlignCenter);
}

// Handles the left press and release inside the icon and leaves other events to the base class.
// The editor opens on the release, so one click opens it once.
bool CMedidaItemDelegate::editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcao,
                                      const QModelIndex& indice) {
    const int id = indice.data(kPapelId).toInt();
    const bool pressao = evento->type() == QEvent::MouseButtonPress;
    const bool soltura = evento->type() == QEvent::MouseButtonRelease;
    if (id >= 0 && (pressao || soltura)) {
        // The cast is valid because only mouse press and release events get here.
        const auto* m = static_cast<QMouseEvent*>(evento);
        if (m->button() == Qt::LeftButton && quadradoIcone(opcao.rect).contains(m->pos())) {
            if (soltura) m_seletor->editarMedidaPorId(id);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(evento, modelo, opcao, indice);
}

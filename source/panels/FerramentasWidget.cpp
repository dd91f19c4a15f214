/*
 * Shows a panel of tool buttons that the user can reorder, choose from and collapse.
 * setFerramentas copies the tools, has carregarEstado merge their ids with the saved state, and
 * has reconstruirGrade make the buttons. After that, personalizar and alternarRecolhido change the
 * shared order, selection or collapsed flag, save it and rebuild. The grid is empty until
 * setFerramentas runs, and a rebuild deletes the old buttons, so a pointer from botao() must not
 * be kept across one.
 */
#include "panels/FerramentasWidget.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kGrupo = "QUZ3dView/FerramentasWidget";

// Set on containerGrade, so it does not reach btnPersonalizarFerramentas in the header row.
// Pressed has to follow hover: both match a button pressed under the mouse, and the later of two
// equally specific rules wins.
const char* const kEstiloGrade =
    "QToolButton{font-size:10px;border-radius:3px;background:rgba(255,255,255,8);"
    "border:1px solid rgba(170,170,170,70);}"
    "QToolButton:hover{background:rgba(90,150,255,85);border:1px solid rgba(170,210,255,210);}"
    "QToolButton:pressed{background:rgba(90,150,255,130);border:1px solid rgba(200,230,255,255);}"
    "QToolButton:checked{background:rgba(90,150,255,170);border:1px solid rgba(90,150,230,220);}"
    "QToolButton:checked:hover{background:rgba(90,150,255,205);border:1px solid rgba(110,170,240,240);}"
    "QToolButton:disabled{background:rgba(0,0,0,0);border:1px solid rgba(90,90,90,60);}";

/// The short button text of the ids that have one.
bool textoCurto(const QString& id, QString& texto) {
    static const struct {
        const char* id;
        const char* pt;
        const char* en;
    } tabela[] = {
        {"cefalometria", "Cefalometria", "Cephalometry"},
        {"laudo-falado", "Laudo", "Report"},
        {"editor-texto", "Editor de Texto", "Text Editor"},
        {"ozra-cloud", "Cloud", "Cloud"},
        {"panoramica", "Panoramica", "Panoramic"},
        {"atualizacao", "Atualização", "Update"},
        {"canal-mandibular", "Canal", "Canal"},
        {"segmentacao-dental", "Dentes", "Teeth"},
        {"segmentacao", "Segmentação", "Segmentation"},
    };
    for (const auto& t : tabela)
        if (id == QLatin1String(t.id)) {
            texto = textoIdioma(QString::fromUtf8(t.pt), QString::fromUtf8(t.en));
            return true;
        }
    // texto is left untouched here; criarBotao then falls back to the tool's full label.
    return false;
}

}  // namespace

FerramentasWidget::FerramentasWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FerramentasWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* cabecalho = new QWidget(this);
    auto* linha = new QHBoxLayout(cabecalho);
    linha->setContentsMargins(0, 2, 0, 2);
    linha->setSpacing(4);
    btnRecolherFerramentas = new QPushButton(textoIdioma(QStringLiteral("Ferramentas"), QStringLiteral("Tools")));
    btnRecolherFerramentas->setObjectName(QStringLiteral("btnRecolherFerramentas"));
    btnRecolherFerramentas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    btnPersonalizarFerramentas = new QToolButton;
    btnPersonalizarFerramentas->setObjectName(QStringLiteral("btnPersonalizarFerramentas"));
    btnPersonalizarFerramentas->setText(textoIdioma(QStringLiteral("Personalizar"), QStringLiteral("Customize")));
    btnPersonalizarFerramentas->setToolTip(
        textoIdioma(QStringLiteral("Personalizar ferramentas"), QStringLiteral("Customize tools")));
    btnPersonalizarFerramentas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    linha->addWidget(btnRecolherFerramentas);
    linha->addWidget(btnPersonalizarFerramentas);
    layout->addWidget(cabecalho);

    containerGrade = new QWidget(this);
    containerGrade->setObjectName(QStringLiteral("containerGrade"));
    containerGrade->setStyleSheet(QLatin1String(kEstiloGrade));
    grade = new QGridLayout(containerGrade);
    grade->setContentsMargins(2, 4, 2, 6);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);
    for (int c = 0; c < kColunas; ++c) grade->setColumnStretch(c, 1);
    layout->addWidget(containerGrade);

    connect(btnPersonalizarFerramentas, &QToolButton::clicked, this, &FerramentasWidget::personalizar);
    connect(btnRecolherFerramentas, &QPushButton::clicked, this, &FerramentasWidget::alternarRecolhido);
}

FerramentasWidget::~FerramentasWidget() = default;

void FerramentasWidget::setFerramentas(const std::vector<DefinicaoFerramenta>& lista) {
    definicoes.clear();
    ordem.clear();
    for (const DefinicaoFerramenta& d : lista) {
        definicoes.push_back(std::make_unique<DefinicaoFerramenta>(d));
        ordem << d.id;
    }
    // carregarEstado takes ordem as the known ids in definition order, so ordem must be filled
    // before this call, and the grid can be built only from the merged result.
    carregarEstado();
    reconstruirGrade();
}

void FerramentasWidget::setPersonalizarVisivel(bool visivel) {
    btnPersonalizarFerramentas->setVisible(visivel);
}

void FerramentasWidget::carregarEstado() {
    QSettings s;
    s.beginGroup(QLatin1String(kGrupo));
    const QStringList salva = s.value(QStringLiteral("ordem")).toStringList();
    const QStringList salvasVisiveis = s.value(QStringLiteral("visiveis")).toStringList();
    recolhido = s.value(QStringLiteral("recolhido"), false).toBool();
    s.endGroup();

    // With tools A, B, C and a saved order C, X, C, A, the first loop keeps C, A and the second
    // appends B. With nothing saved the definition order stands.
    if (!salva.isEmpty()) {
        QStringList nova;
        for (const QString& id : salva)
            if (ordem.contains(id) && !nova.contains(id)) nova << id;
        for (const QString& id : ordem)
            if (!nova.contains(id)) nova << id;
        ordem = nova;
    }
    // An empty saved selection counts as none made: all tools are taken and the cut below leaves
    // the first eight.
    visiveis = salvasVisiveis.isEmpty() ? ordem : salvasVisiveis;
    for (int i = visiveis.size() - 1; i >= 0; --i)
        if (!ordem.contains(visiveis.at(i))) visiveis.removeAt(i);
    // With ten tools and three saved as visible, the first five others in ordem join them.
    // Appending at the end does not affect where a button stands, since reconstruirGrade takes
    // positions from ordem alone.
    for (const QString& id : ordem) {
        if (visiveis.size() >= kMaximoVisiveis) break;
        if (!visiveis.contains(id)) visiveis << id;
    }
    while (visiveis.size() > kMaximoVisiveis) visiveis.removeLast();
}

void FerramentasWidget::salvarEstado() const {
    QSettings s;
    s.beginGroup(QLatin1String(kGrupo));
    s.setValue(QStringLiteral("ordem"), ordem);
    s.setValue(QStringLiteral("visiveis"), visiveis);
    s.setValue(QStringLiteral("recolhido"), recolhido);
    s.endGroup();
    s.sync();
}

QToolButton* FerramentasWidget::criarBotao(const DefinicaoFerramenta& d) {
    // The parent matters twice: the grid's style sheet applies through it, and botao() searches
    // its children by name.
    auto* b = new QToolButton(containerGrade);
    b->setObjectName(QStringLiteral("btnFerramenta_") + d.id);
    QString texto;
    if (!textoCurto(d.id, texto)) texto = textoIdioma(d.textoPt, d.textoEn);
    b->setText(texto);
    b->setToolTip(textoIdioma(d.textoPt, d.textoEn));
    QPixmap imagem(d.icone);
    if (!imagem.isNull()) {
        // The cloud's logo is wide: its left square is the mark.
        if (d.id == QLatin1String("ozra-cloud") && imagem.width() > imagem.height())
            imagem = imagem.copy(0, 0, imagem.height(), imagem.height());
        b->setIcon(QIcon(imagem));
    }
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(70);
    b->setFixedHeight(58);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The click handler keeps its own copy of the function, since setFerramentas destroys the old
    // definitions while their buttons still exist. The test inside is needed because calling an
    // empty std::function throws.
    const std::function<void()> acao = d.acao;
    connect(b, &QToolButton::clicked, this, [acao] {
        if (acao) acao();
    });
    return b;
}

void FerramentasWidget::reconstruirGrade() {
    // Deleting a layout item does not delete its widget, so both are deleted. The button goes at
    // once, not through deleteLater, or botao() could still find the old one under the same name.
    while (QLayoutItem* item = grade->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int n = 0;
    for (const QString& id : ordem) {
        if (!visiveis.contains(id)) continue;
        for (const auto& d : definicoes) {
            if (d->id != id) continue;
            // n counts only the shown buttons, so hidden tools leave no gap: the sixth has n = 5
            // and lands in row 1, column 1.
            grade->addWidget(criarBotao(*d), n / kColunas, n % kColunas);
            ++n;
        }
    }
    // The buttons exist even while collapsed, so botao() still finds them; only their container is
    // hidden.
    containerGrade->setVisible(!recolhido);
}

QToolButton* FerramentasWidget::botao(const QString& id) const {
    return containerGrade->findChild<QToolButton*>(QStringLiteral("btnFerramenta_") + id);
}

void FerramentasWidget::alternarRecolhido() {
    recolhido = !recolhido;
    salvarEstado();
    reconstruirGrade();
}

void FerramentasWidget::personalizar() {
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgPersonalizarFerramentas"));
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Personalizar ferramentas"), QStringLiteral("Customize tools")));
    dialogo.setMinimumWidth(300);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(
        new QLabel(textoIdioma(QStringLiteral("Arraste para reordenar e marque até 8 ferramentas visíveis."),
                               QStringLiteral("Drag to reorder and check up to 8 visible tools."))));
    auto* lista = new QListWidget(&dialogo);
    lista->setObjectName(QStringLiteral("lstFerramentas"));
    // A drag moves the row instead of copying it, so an id does not end up in the list twice.
    lista->setDragDropMode(QAbstractItemView::InternalMove);
    lista->setDefaultDropAction(Qt::MoveAction);
    for (const QString& id : ordem)
        for (const auto& d : definicoes) {
            if (d->id != id) continue;
            auto* item = new QListWidgetItem(QIcon(d->icone), textoIdioma(d->textoPt, d->textoEn), lista);
            item->setData(Qt::UserRole, id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
            item->setCheckState(visiveis.contains(id) ? Qt::Checked : Qt::Unchecked);
        }
    layout->addWidget(lista);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    layout->addWidget(botoes);
    // Any result but Accepted leaves order, selection and settings as they were. lista belongs to
    // dialogo, which lives until the method ends, so it can still be read below.
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;

    QStringList novaOrdem, novasVisiveis;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* item = lista->item(i);
        const QString id = item->data(Qt::UserRole).toString();
        novaOrdem << id;
        // The dialog itself does not limit the ticks, so the limit applies here: with ten ticked,
        // the first eight in list order stay.
        if (item->checkState() == Qt::Checked && novasVisiveis.size() < kMaximoVisiveis) novasVisiveis << id;
    }
    // With nothing ticked the first tool stays visible; an empty saved list would be read by
    // carregarEstado as no selection made.
    if (novasVisiveis.isEmpty() && !novaOrdem.isEmpty()) novasVisiveis << novaOrdem.first();
    ordem = novaOrdem;
    visiveis = novasVisiveis;
    salvarEstado();
    reconstruirGrade();
}

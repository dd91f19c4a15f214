/*
 * Runs a modal dialog for choosing an implant mesh: a folder is loaded into a catalogue, a search
 * text and filters narrow it to a sorted list, and the chosen entry is drawn in a 3D preview with
 * its details. Loading an existing folder, changing a filter and toggling a favourite end in
 * atualizarBusca, which rebuilds the rows and reloads the preview. The chosen file's path is the
 * shared state that the details, the favourite button and acceptance work from. Ok is enabled only
 * while the chosen mesh is loaded.
 */
#include "planning/CDlgImportaImplante.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "planning/CatalogoImplantes.h"
#include "planning/GuideCropWidget.h"
#include "views/slices/LeitorStl.h"

#include <QVTKInteractor.h>
#include <QVTKOpenGLNativeWidget.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Both literals are decoded as UTF-8, so accented captions can be written in place.
QString idioma(const char* portugues, const char* ingles) {
    return textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles));
}

/// "<caption>: <value>".
QString campo(const QString& rotulo, const QString& valor) {
    return QStringLiteral("%1: %2").arg(rotulo, valor);
}

/// A label for text that comes from outside (names of files and folders).
QLabel* rotuloTexto(const QString& nome, const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    // Without this, QLabel guesses the format, and a name such as "<b>x</b>" would be drawn as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

/// A tooltip that shows `texto` as it stands: QToolTip renders anything
/// that looks like HTML, so the text is escaped and its lines kept.
QString dicaTexto(const QString& texto) {
    return Qt::convertFromPlainText(texto, Qt::WhiteSpaceNormal);
}

// The first entry has an empty text as its data, which the callers read as no filter. The earlier
// choice is looked up by data and falls back to that first entry when it is no longer offered.
// Filling a combo emits currentIndexChanged, so the caller has to raise reconstruindoFiltros
// around this call.
void preencherCombo(QComboBox* combo, const QString& todos, const std::set<QString>& valores, const QString& antes) {
    combo->clear();
    combo->addItem(todos, QString());
    for (const QString& v : valores) combo->addItem(v, v);
    const int i = combo->findData(antes);
    combo->setCurrentIndex(i >= 0 ? i : 0);
}

/// Distinct texts, ordered by character codes (std::set of QString: operator<).
template <class F>
std::set<QString> distintos(const CatalogoImplantes& catalogo, F&& valor) {
    // `valor` returns a pointer to the entry's text, or null to leave the entry out.
    std::set<QString> r;
    for (const ImplanteBiblioteca& e : catalogo)
        if (const QString* v = valor(e)) r.insert(*v);
    return r;
}

}  // namespace

// Builds the form first and connects the signals afterwards, so that setting the first values does
// not run slots on a half-built dialog.
CDlgImportaImplante::CDlgImportaImplante(QWidget* parent)
    : QDialog(parent), m_renderizador(vtkSmartPointer<vtkRenderer>::New()) {
    setObjectName(QStringLiteral("CDlgImportaImplante"));
    setWindowTitle(idioma("Biblioteca de implantes", "Implant library"));
    setModal(true);
    setMinimumSize(1100, 660);

    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(14, 14, 14, 14);
    externo->setSpacing(10);
    auto* intro =
        new QLabel(idioma("Escolha um STL da biblioteca, filtre por fabricante ou linha e confirme para inserir "
                          "ou substituir o implante selecionado.",
                          "Choose an STL from the library, filter by manufacturer or line, and confirm to "
                          "insert or replace the selected implant."),
                   this);
    intro->setObjectName(QStringLiteral("lblIntroducao"));
    intro->setWordWrap(true);
    externo->addWidget(intro);

    auto* linha = new QHBoxLayout;
    linha->setSpacing(12);
    externo->addLayout(linha, 1);

    // Left column: folder, library (search, filters, list), insertion mode.
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(10);
    // Stretch 0 here and 1 for the right column: extra width goes to the preview.
    linha->addLayout(esquerda, 0);
    auto* abrir = new QPushButton(idioma("Abrir pasta...", "Open folder..."), this);
    abrir->setObjectName(QStringLiteral("btnAbrirPasta"));
    connect(abrir, &QPushButton::clicked, this, &CDlgImportaImplante::selecionarPasta);
    esquerda->addWidget(abrir);
    m_lblPasta =
        rotuloTexto(QStringLiteral("lblPasta"), idioma("Nenhuma pasta selecionada.", "No folder selected."), this);
    esquerda->addWidget(m_lblPasta);

    auto* biblioteca = new QGroupBox(idioma("Biblioteca", "Library"), this);
    biblioteca->setObjectName(QStringLiteral("grpBiblioteca"));
    auto* grade = new QGridLayout(biblioteca);
    grade->setContentsMargins(10, 10, 10, 10);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(8);
    grade->addWidget(new QLabel(idioma("Buscar", "Search"), biblioteca), 0, 0);
    m_txtBusca = new QLineEdit(biblioteca);
    m_txtBusca->setObjectName(QStringLiteral("txtBusca"));
    grade->addWidget(m_txtBusca, 0, 1, 1, 3);
    grade->addWidget(new QLabel(idioma("Fabricante", "Manufacturer"), biblioteca), 1, 0);
    m_cboFabricante = new QComboBox(biblioteca);
    m_cboFabricante->setObjectName(QStringLiteral("cboFabricante"));
    grade->addWidget(m_cboFabricante, 1, 1);
    grade->addWidget(new QLabel(idioma("Linha", "Line"), biblioteca), 1, 2);
    m_cboLinha = new QComboBox(biblioteca);
    m_cboLinha->setObjectName(QStringLiteral("cboLinha"));
    grade->addWidget(m_cboLinha, 1, 3);
    m_chkFavoritos = new QCheckBox(idioma("Somente favoritos", "Favorites only"), biblioteca);
    m_chkFavoritos->setObjectName(QStringLiteral("chkSomenteFavoritos"));
    grade->addWidget(m_chkFavoritos, 2, 0, 1, 2);
    m_btnFavorito = new QPushButton(idioma("Adicionar aos favoritos", "Add to favorites"), biblioteca);
    m_btnFavorito->setObjectName(QStringLiteral("btnFavorito"));
    // Stays disabled until the chosen file is found in the catalogue (atualizarBotaoFavorito).
    m_btnFavorito->setEnabled(false);
    grade->addWidget(m_btnFavorito, 2, 2, 1, 2);
    m_lista = new QTreeWidget(biblioteca);
    m_lista->setObjectName(QStringLiteral("lstImplantes"));
    m_lista->setColumnCount(6);
    m_lista->setHeaderLabels({QStringLiteral("Fav"), idioma("Implante", "Implant"),
                              idioma("Fabricante", "Manufacturer"), idioma("Linha", "Line"), QStringLiteral("Diam."),
                              QStringLiteral("L")});
    // The widths add up to 600, more than the list's minimum of 520, so at its narrowest the list
    // scrolls sideways instead of squeezing the columns.
    int coluna = 0;
    for (int largura : {40, 190, 120, 140, 55, 55}) m_lista->setColumnWidth(coluna++, largura);
    m_lista->setRootIsDecorated(false);
    m_lista->setAlternatingRowColors(true);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view measure one row and reuse its height, which keeps a long library quick to lay
    // out. It holds only as long as the rows have the same height.
    m_lista->setUniformRowHeights(true);
    m_lista->header()->setStretchLastSection(false);
    m_lista->setMinimumWidth(520);
    grade->addWidget(m_lista, 3, 0, 1, 4);
    esquerda->addWidget(biblioteca, 1);

    auto* insercao = new QGroupBox(idioma("Insercao", "Insertion"), this);
    insercao->setObjectName(QStringLiteral("grpInsercao"));
    auto* modos = new QVBoxLayout(insercao);
    modos->setContentsMargins(10, 10, 10, 10);
    modos->setSpacing(6);
    m_rbNovo = new QRadioButton(idioma("Inserir como novo implante", "Insert as a new implant"), insercao);
    m_rbNovo->setObjectName(QStringLiteral("rbInserirNovo"));
    m_rbNovo->setChecked(true);
    // Both radio buttons are children of the same group box, which makes them exclusive: checking
    // one unchecks the other.
    m_rbSubstituir = new QRadioButton(
        idioma("Substituir implante selecionado mantendo pose", "Replace selected implant and keep pose"), insercao);
    m_rbSubstituir->setObjectName(QStringLiteral("rbSubstituir"));
    m_rbSubstituir->setEnabled(false);
    m_lblModo = rotuloTexto(QStringLiteral("lblModo"), QString(), insercao);
    modos->addWidget(m_rbNovo);
    modos->addWidget(m_rbSubstituir);
    modos->addWidget(m_lblModo);
    esquerda->addWidget(insercao);

    // Right column: the 3D preview and the details.
    auto* direita = new QVBoxLayout;
    direita->setSpacing(10);
    linha->addLayout(direita, 1);
    m_vista = new QVTKOpenGLNativeWidget(this);
    m_vista->setObjectName(QStringLiteral("vtkPreviaImplante"));
    m_vista->setMinimumSize(560, 420);
    // The widget keeps its own reference to the render window, so the window outlives this local
    // handle. The interactor below belongs to that window and is therefore asked for after it is
    // set.
    vtkNew<vtkGenericOpenGLRenderWindow> janela;
    m_vista->setRenderWindow(janela);
    m_renderizador->SetBackground(0.11, 0.12, 0.15);
    janela->AddRenderer(m_renderizador);
    // Dragging turns the implant, the wheel zooms.
    if (vtkRenderWindowInteractor* interador = m_vista->interactor()) {
        vtkNew<vtkInteractorStyleTrackballCamera> estilo;
        interador->SetInteractorStyle(estilo);
    }
    direita->addWidget(m_vista, 1);
    auto* detalhes = new QGroupBox(idioma("Detalhes do implante", "Implant details"), this);
    detalhes->setObjectName(QStringLiteral("grpDetalhes"));
    auto* colunaDetalhes = new QVBoxLayout(detalhes);
    colunaDetalhes->setContentsMargins(10, 10, 10, 10);
    colunaDetalhes->setSpacing(6);
    m_lblTitulo = rotuloTexto(QStringLiteral("lblTitulo"), QString(), detalhes);
    QFont negrito = m_lblTitulo->font();
    negrito.setBold(true);
    m_lblTitulo->setFont(negrito);
    m_lblResumo = rotuloTexto(
        QStringLiteral("lblResumo"),
        idioma("Selecione uma pasta para carregar a biblioteca.", "Select a folder to load the library."), detalhes);
    m_lblDetalhes = rotuloTexto(QStringLiteral("lblDetalhes"), QString(), detalhes);
    colunaDetalhes->addWidget(m_lblTitulo);
    colunaDetalhes->addWidget(m_lblResumo);
    colunaDetalhes->addWidget(m_lblDetalhes);
    direita->addWidget(detalhes);

    m_botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_botoes->setObjectName(QStringLiteral("botoes"));
    m_botoes->button(QDialogButtonBox::Cancel)->setText(idioma("Cancelar", "Cancel"));
    m_botoes->button(QDialogButtonBox::Ok)->setEnabled(false);
    externo->addWidget(m_botoes);

    connect(m_txtBusca, &QLineEdit::textChanged, this, &CDlgImportaImplante::atualizarBusca);
    connect(m_cboFabricante, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgImportaImplante::atualizarFiltros);
    connect(m_cboLinha, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgImportaImplante::atualizarFiltros);
    connect(m_chkFavoritos, &QCheckBox::stateChanged, this, &CDlgImportaImplante::atualizarFiltros);
    connect(m_btnFavorito, &QPushButton::clicked, this, &CDlgImportaImplante::alternarFavorito);
    connect(m_lista, &QTreeWidget::itemClicked, this, &CDlgImportaImplante::selecionarArquivoDaLista);
    // Switching the mode makes both buttons emit toggled, so the caption and the text are
    // refreshed twice with the same result.
    connect(m_rbNovo, &QRadioButton::toggled, this, &CDlgImportaImplante::atualizarModoInsercao);
    connect(m_rbSubstituir, &QRadioButton::toggled, this, &CDlgImportaImplante::atualizarModoInsercao);
    connect(m_botoes, &QDialogButtonBox::rejected, this, &CDlgImportaImplante::reject);
    connect(m_botoes, &QDialogButtonBox::accepted, this, &CDlgImportaImplante::accept);

    // At its minimum size the preview leaves the details a few lines; it
    // opens large enough to read them all, where the screen allows.
    QSize tamanho(1240, 880);
    if (const QScreen* tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    // The minimum size wins over the screen: on an available area of 1024 x 728 the size is first
    // cut to 1024 x 728 and then widened to 1100 x 728.
    resize(tamanho.expandedTo(minimumSize()));

    // No folder is loaded yet, so these calls fill in the texts for an empty catalogue and draw an
    // empty preview.
    atualizarModoInsercao();
    atualizarDetalhes();
    renderizarPreview();
}

CDlgImportaImplante::~CDlgImportaImplante() = default;

bool CDlgImportaImplante::modoSubstituir() const {
    // A button that is checked but disabled does not count as replace mode.
    return m_rbSubstituir->isEnabled() && m_rbSubstituir->isChecked();
}

// Takes the last used folder if it is still a directory, else the default. The result is
// remembered even when it does not exist, since selecionarPasta passes it to the folder chooser;
// in that case nothing is loaded and the opening texts stay.
void CDlgImportaImplante::carregarPastaInicial(const QString& pastaPadrao) {
    const QString ultima = lerUltimaPasta();
    const QString pasta = !ultima.isEmpty() && QFileInfo(ultima).isDir() ? ultima : pastaPadrao;
    m_pastaBiblioteca = pasta;
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) carregarPasta(pasta);
}

void CDlgImportaImplante::selecionarPasta() {
    // The chosen file may lie in a subfolder of the library, so its own folder is preferred as the
    // starting place.
    const QString inicio =
        m_arquivoSelecionado.isEmpty() ? m_pastaBiblioteca : QFileInfo(m_arquivoSelecionado).absolutePath();
    const QString pasta =
        escolherPastaUsuario(this, idioma("Abrir biblioteca de implantes...", "Open implant library..."), inicio);
    // An empty path leaves the current library and selection as they are.
    if (!pasta.isEmpty()) carregarPasta(pasta);
}

void CDlgImportaImplante::carregarPasta(const QString& pasta) {
    m_pastaBiblioteca = pasta;
    carregarBiblioteca(pasta, m_catalogo);
    m_lista->clear();
    // Also forgets the chosen path, so atualizarBusca finds no earlier choice and takes the first
    // row of the new library.
    limparPreview();
    const QString nativa = QDir::toNativeSeparators(pasta);
    m_lblPasta->setText(nativa);
    m_lblPasta->setToolTip(dicaTexto(nativa));
    // This path does not go on to atualizarBusca, whose summary would overwrite the message. The
    // details, the favourite button and the preview are refreshed here instead.
    if (!QFileInfo(pasta).isDir()) {
        m_lblResumo->setText(idioma("A pasta selecionada nao existe.", "The selected folder does not exist."));
        atualizarDetalhes();
        atualizarBotaoFavorito();
        renderizarPreview();
        return;
    }
    // The filters come first: atualizarBusca reads the combos, which must already offer the new
    // library's values.
    preencherFiltros();
    atualizarBusca();
}

void CDlgImportaImplante::preencherFiltros() {
    // Both choices are read before the combos are cleared, so that they can be restored by value.
    const QString fabricante = m_cboFabricante->currentData().toString();
    const QString linha = m_cboLinha->currentData().toString();
    // While this is set, atualizarFiltros returns at once; otherwise each change made to a combo
    // here would start another rebuild or search.
    reconstruindoFiltros = true;
    preencherCombo(m_cboFabricante, idioma("Todos", "All"),
                   distintos(m_catalogo, [](const ImplanteBiblioteca& e) { return &e.fabricante; }), fabricante);
    // Read again rather than taken from `fabricante`: the earlier manufacturer may be gone from
    // the catalogue, and the combo has then fallen back to "All".
    const QString escolhido = m_cboFabricante->currentData().toString();
    preencherCombo(m_cboLinha, idioma("Todas", "All"),
                   distintos(m_catalogo,
                             [&](const ImplanteBiblioteca& e) {
                                 // Only the lines of the chosen manufacturer are offered, or all
                                 // of them when none is chosen. If line X exists only under
                                 // manufacturer B, choosing A drops X and the line filter goes
                                 // back to "All".
                                 return escolhido.isEmpty() || e.fabricante == escolhido ? &e.linha : nullptr;
                             }),
                   linha);
    reconstruindoFiltros = false;
}

void CDlgImportaImplante::atualizarFiltros() {
    if (reconstruindoFiltros) return;
    // Only a change of manufacturer alters which lines are on offer; the line combo and the
    // favourites box just need a new search.
    if (sender() == m_cboFabricante) preencherFiltros();
    atualizarBusca();
}

void CDlgImportaImplante::atualizarBusca(const QString& /*texto*/) {
    // The earlier choice, looked for among the new rows so that it survives a change of search or
    // filter.
    const QString escolhido = m_arquivoSelecionado;
    m_lista->clear();
    // These point into m_catalogo, which must not be changed while they are in use; they are
    // dropped at the end of this method.
    std::vector<const ImplanteBiblioteca*> visiveis;
    const QString fabricante = m_cboFabricante->currentData().toString();
    const QString linha = m_cboLinha->currentData().toString();
    for (const ImplanteBiblioteca& e : m_catalogo)
        if (aceitaFiltros(e, fabricante, linha, m_chkFavoritos->isChecked(), m_txtBusca->text()))
            visiveis.push_back(&e);
    // Stable, so entries that compare as equal keep their order in the catalogue.
    std::stable_sort(visiveis.begin(), visiveis.end(), [](const ImplanteBiblioteca* a, const ImplanteBiblioteca* b) {
        return compararImplantes(*a, *b);
    });

    QTreeWidgetItem* atual = nullptr;
    for (const ImplanteBiblioteca* e : visiveis) {
        // Constructing the item with the list as its parent appends it and gives the list
        // ownership; the clear() above deleted the earlier rows.
        auto* item = new QTreeWidgetItem(m_lista);
        item->setText(0, e->favorito ? QStringLiteral("*") : QString());
        item->setText(1, e->nome);
        if (e->favorito) {
            QFont f = item->font(1);
            f.setBold(true);
            item->setFont(1, f);
        }
        item->setText(2, e->fabricante);
        item->setText(3, e->linha);
        item->setText(4, e->diametro);
        item->setText(5, e->comprimento);
        // The path is the row's only link to its entry. Rows hold no pointers, so they cannot
        // dangle when the catalogue is loaded again.
        item->setData(0, Qt::UserRole, e->caminho);
        QStringList dica{e->nome, campo(idioma("Fabricante", "Manufacturer"), e->fabricante),
                         campo(idioma("Linha", "Line"), e->linha),
                         campo(idioma("Arquivo", "File"), e->caminhoRelativo)};
        const QString tamanho = rotuloTamanho(*e);
        if (!tamanho.isEmpty()) dica << campo(idioma("Dimensoes detectadas", "Detected dimensions"), tamanho);
        if (e->favorito) dica << idioma("Marcado como favorito.", "Marked as favorite.");
        if (e->indiceRecente == 0) dica << idioma("Usado recentemente.", "Used recently.");
        item->setToolTip(1, dicaTexto(dica.join(QLatin1Char('\n'))));
        if (!atual && e->caminho == escolhido) atual = item;
    }
    // Comes after the loop because the summary counts the rows in the list.
    atualizarResumo();

    // Without an earlier choice, or with one that was filtered out, the first row takes over. An
    // empty list gives null here and leads to the branch that clears the preview.
    if (!atual) atual = m_lista->topLevelItem(0);
    if (atual) {
        // Making a row current from code does not emit itemClicked, so the preview is loaded by
        // hand.
        m_lista->setCurrentItem(atual);
        carregarPreview(atual->data(0, Qt::UserRole).toString());
    } else {
        limparPreview();
        atualizarDetalhes();
        atualizarBotaoFavorito();
        renderizarPreview();
    }
}

void CDlgImportaImplante::atualizarResumo() {
    // Counted over the whole catalogue and not the visible rows, so a search can show 3 visible
    // next to 5 favourites.
    const int favoritos =
        static_cast<int>(std::count_if(m_catalogo.begin(), m_catalogo.end(), [](const auto& e) { return e.favorito; }));
    QString resumo = QStringLiteral("%1: %2  |  %3: %4  |  %5: %6")
                         .arg(idioma("Visiveis", "Visible"))
                         .arg(m_lista->topLevelItemCount())
                         .arg(QStringLiteral("Total"))
                         .arg(static_cast<int>(m_catalogo.size()))
                         .arg(idioma("Favoritos", "Favorites"))
                         .arg(favoritos);
    QStringList filtros;
    const QString busca = m_txtBusca->text().trimmed();
    if (!busca.isEmpty()) filtros << campo(idioma("Busca", "Search"), busca);
    const QString fabricante = m_cboFabricante->currentData().toString();
    if (!fabricante.isEmpty()) filtros << campo(idioma("Fabricante", "Manufacturer"), fabricante);
    const QString linha = m_cboLinha->currentData().toString();
    if (!linha.isEmpty()) filtros << campo(idioma("Linha", "Line"), linha);
    if (m_chkFavoritos->isChecked()) filtros << idioma("Somente favoritos", "Favorites only");
    // Active filters are added on a second line below the counts. The message about no STL files
    // replaces the counts only when the catalogue is empty and no filter is active.
    if (!filtros.isEmpty())
        resumo += QStringLiteral("\n%1: %2").arg(idioma("Filtros", "Filters"), filtros.join(QStringLiteral(" | ")));
    else if (m_catalogo.empty())
        resumo = idioma("Nenhum STL encontrado na pasta ou subpastas.",
                        "No STL files were found in the folder or subfolders.");
    m_lblResumo->setText(resumo);
}

void CDlgImportaImplante::selecionarArquivoDaLista(QTreeWidgetItem* item, int /*coluna*/) {
    if (!item) return;
    carregarPreview(item->data(0, Qt::UserRole).toString());
}

// Forgets the choice, its counts and its extents, and disables Ok. The labels, the favourite
// button and the redraw are left to the caller, which knows what should be shown next.
void CDlgImportaImplante::limparPreview() {
    m_arquivoSelecionado.clear();
    m_botoes->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_pontos = m_celulas = 0;
    std::fill(std::begin(m_extensao), std::end(m_extensao), 0.0);
    m_renderizador->RemoveAllViewProps();
    m_ator = nullptr;
}

// Returns whether the mesh could be read and has points. `caminho` must not refer to
// m_arquivoSelecionado itself, because limparPreview empties that member before the path is read.
bool CDlgImportaImplante::carregarPreview(const QString& caminho) {
    limparPreview();
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    QString erro;
    // Points merged as VTK's own STL reader gives them, so the counts are
    // those of the mesh and not of loose triangles.
    const bool lido = lerStl(caminho, malha, &erro, true) && malha->GetNumberOfPoints() > 0;
    // Set before the refreshes below, since implanteSelecionado finds the entry by this path.
    m_arquivoSelecionado = caminho;
    if (!lido) {
        // Still the chosen entry: it stays chosen across refreshes and can
        // be marked favourite, but not used.
        m_lblTitulo->setText(idioma("Falha ao abrir o STL selecionado.", "Failed to open the selected STL."));
        m_lblDetalhes->setText(idioma("Escolha outro arquivo para continuar.", "Choose another file to continue."));
        atualizarBotaoFavorito();
        renderizarPreview();
        return false;
    }
    const double cor[3] = {0.94, 0.79, 0.22};
    m_ator = mostrarMalhaPrevia(m_renderizador, malha, cor, 0.25, 0.85, 0.18, m_extensao);
    m_pontos = malha->GetNumberOfPoints();
    m_celulas = malha->GetNumberOfCells();
    m_botoes->button(QDialogButtonBox::Ok)->setEnabled(true);
    // Runs after the mesh has been shown and counted, as it prints m_extensao and both counts.
    atualizarDetalhes();
    atualizarBotaoFavorito();
    renderizarPreview();
    return true;
}

// Render() draws the scene into the window's buffer, and update() asks Qt to repaint the widget
// with it.
void CDlgImportaImplante::renderizarPreview() {
    if (m_vista && m_vista->renderWindow()) m_vista->renderWindow()->Render();
    if (m_vista) m_vista->update();
}

// Paths are compared in normalised form on both sides. The result points into m_catalogo, so it
// holds only until the catalogue changes; it is null when no file is chosen or the file is not in
// the catalogue.
ImplanteBiblioteca* CDlgImportaImplante::implanteSelecionado() {
    if (m_arquivoSelecionado.isEmpty()) return nullptr;
    const QString p = caminhoNormalizado(m_arquivoSelecionado);
    for (ImplanteBiblioteca& e : m_catalogo)
        if (caminhoNormalizado(e.caminho) == p) return &e;
    return nullptr;
}

void CDlgImportaImplante::atualizarDetalhes() {
    const ImplanteBiblioteca* e = implanteSelecionado();
    if (!e) {
        // Two different empty states: nothing loaded at all, or a loaded library in which no entry
        // is chosen, for instance because the filters hide every row.
        if (m_catalogo.empty()) {
            m_lblTitulo->setText(idioma("Nenhum implante carregado.", "No implant loaded."));
            m_lblDetalhes->setText(idioma("Selecione uma pasta de biblioteca para localizar arquivos STL de implantes.",
                                          "Select a library folder to locate implant STL files."));
        } else {
            m_lblTitulo->setText(idioma("Nenhum implante selecionado.", "No implant selected."));
            m_lblDetalhes->setText(
                idioma("Ajuste os filtros ou escolha um implante na lista para visualizar a previa e "
                       "os metadados.",
                       "Adjust filters or choose an implant from the list to see the preview and "
                       "metadata."));
        }
        return;
    }
    m_lblTitulo->setText(e->nome);
    QStringList linhas{campo(idioma("Fabricante", "Manufacturer"), e->fabricante),
                       campo(idioma("Linha", "Line"), e->linha)};
    const QString tamanho = rotuloTamanho(*e);
    if (!tamanho.isEmpty()) linhas << campo(idioma("Dimensoes detectadas", "Detected dimensions"), tamanho);
    // One axis above zero is enough, so a flat mesh of 4 x 4 x 0 still gets its line. The extents
    // are all zero after limparPreview, and the line is then left out.
    if (m_extensao[0] > 0 || m_extensao[1] > 0 || m_extensao[2] > 0)
        linhas << QStringLiteral("%1: %2 x %3 x %4 mm")
                      .arg(idioma("Envelope STL", "STL envelope"), formatarNumeroCompacto(m_extensao[0]),
                           formatarNumeroCompacto(m_extensao[1]), formatarNumeroCompacto(m_extensao[2]));
    linhas << campo(idioma("Arquivo", "File"), QFileInfo(e->caminho).fileName())
           << campo(idioma("Caminho", "Path"), e->caminhoRelativo)
           << campo(idioma("Tamanho", "Size"), formatarTamanhoArquivo(e->tamanhoBytes));
    if (e->modificadoEm.isValid())
        linhas << campo(idioma("Modificado", "Modified"), e->modificadoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (m_pontos > 0)
        linhas << campo(idioma("Pontos", "Points"), QString::number(m_pontos))
               << campo(idioma("Triangulos", "Triangles"), QString::number(m_celulas));
    if (e->favorito) linhas << idioma("Marcado como favorito.", "Marked as favorite.");
    if (e->indiceRecente == 0) linhas << idioma("Usado recentemente.", "Used recently.");
    m_lblDetalhes->setText(linhas.join(QLatin1Char('\n')));
}

void CDlgImportaImplante::atualizarBotaoFavorito() {
    // Depends on the catalogue entry and not on the mesh, so the button also works for a file that
    // failed to load.
    const ImplanteBiblioteca* e = implanteSelecionado();
    m_btnFavorito->setEnabled(e != nullptr);
    m_btnFavorito->setText(e && e->favorito ? idioma("Remover dos favoritos", "Remove from favorites")
                                            : idioma("Adicionar aos favoritos", "Add to favorites"));
}

void CDlgImportaImplante::alternarFavorito() {
    ImplanteBiblioteca* e = implanteSelecionado();
    if (!e) return;
    alternarFavoritoCatalogo(*e, m_catalogo);
    // Rebuilds the rows so that the star, the bold name and the favourite count follow the change.
    // The choice is kept by its path as long as its row still passes the filters.
    atualizarBusca();
}

// Reads nomeImplanteAtual and substituicaoDisponivel as they are at the time of the call, so it
// has to run again after either of them changes for the text to follow.
void CDlgImportaImplante::atualizarModoInsercao() {
    QPushButton* ok = m_botoes->button(QDialogButtonBox::Ok);
    const QString atual =
        nomeImplanteAtual.isEmpty() ? idioma("Implante selecionado", "Selected implant") : nomeImplanteAtual;
    if (modoSubstituir()) {
        ok->setText(idioma("Substituir implante", "Replace implant"));
        m_lblModo->setText(
            idioma("O implante atual sera substituido mantendo posicao e rotacao.\nAtual: %1",
                   "The current implant will be replaced while keeping position and rotation.\nCurrent: %1")
                .arg(atual));
        return;
    }
    ok->setText(idioma("Usar implante", "Use implant"));
    QString modo = idioma("Um novo implante sera inserido no ponto atual do MPR.",
                          "A new implant will be inserted at the current MPR position.");
    if (substituicaoDisponivel)
        modo += idioma("\nImplante selecionado para troca: %1", "\nSelected implant available for replacement: %1")
                    .arg(atual);
    m_lblModo->setText(modo);
}

// Without a chosen file the dialog stays open. The file is registered as recent only on
// acceptance, before the dialog closes, so cancelling or just browsing previews does not register
// one.
void CDlgImportaImplante::accept() {
    if (m_arquivoSelecionado.isEmpty()) return;
    registrarRecente(m_arquivoSelecionado);
    QDialog::accept();
}

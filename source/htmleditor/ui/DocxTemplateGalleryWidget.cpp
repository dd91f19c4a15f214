/*
 * Shows documents and document models as cards in a scrolling gallery and lets the user open, add
 * and delete models or edit their prompts. The folders on disk are the source of truth:
 * reloadCurrentFolder clears the layout and builds the lists anew, and adding, deleting or typing
 * in the search box leads back to it. Each card carries its path and kind as item data, which the
 * choice, the menu and the delete button read to decide what applies. Thumbnails come from a
 * picture beside the file or from a rendered first page, kept in a cache that lasts as long as the
 * program.
 */
#include "htmleditor/ui/DocxTemplateGalleryWidget.h"

#include "htmleditor/ModelosDocumento.h"
#include "htmleditor/PromptModelo.h"
#include "htmleditor/ui/DocxTemplatePromptDialog.h"
#include "htmleditor/ui/GalleryGridList.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "stores/ListagemPastas.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Absolute path of the card's file. An empty one stands for the blank document, which can be
// chosen but neither deleted nor given a prompt.
constexpr int kPapelCaminho = Qt::UserRole;
// True for a document and false for a model. Only models can be deleted or have their prompt
// edited here.
constexpr int kPapelDocumento = Qt::UserRole + 1;

// The # selectors match the object names given to the widgets below, so a name changed in one
// place only loses its style without any error.
const char* const kEstilo =
    "#docxTemplateTitle { font-size:16px; font-weight:bold; color:#f0f0f0; }"
    "#docxTemplateAddButton { background:#3d3d3d; color:#eeeeee; border:1px solid #565656; border-radius:3px; "
    "padding:4px 8px; }"
    "#docxTemplateAddButton:hover { background:#505050; }"
    "#docxTemplateDeleteButton { background:#3d3d3d; color:#eeeeee; border:1px solid #565656; border-radius:3px; "
    "padding:4px 8px; }"
    "#docxTemplateDeleteButton:hover:enabled { background:#7a3030; border-color:#b85c5c; }"
    "#docxTemplateDeleteButton:disabled { background:#2a2a2a; color:#7b7b7b; border:1px solid #404040; }"
    "#docxTemplateScroll, #docxTemplateContent { background:#232323; }"
    "#docxTemplateSectionHeader { color:#f5f5f5; font-size:17px; font-weight:bold; padding:8px 0 6px 0; "
    "margin-top:2px; border-bottom:2px solid #00a8b8; }"
    "#docxTemplateGroupHeader { color:#f5f5f5; font-size:15px; font-weight:bold; padding:7px 0 7px 12px; "
    "margin-top:6px; border-left:4px solid #00a8b8; background:#2a2a2a; border-radius:2px; }"
    "#docxTemplateEmptyState { background:transparent; border:none; color:#999; font-size:13px; }"
    "QListWidget { background:#232323; border:0; outline:0; font-size:13px; }"
    "QListWidget::item { color:#e8e8e8; border:1px solid transparent; padding:6px; }"
    "QListWidget::item:selected { border:2px solid #00a8b8; background:#2a2a2a; }";

/// One A4 page at 96 dots per inch, and its 12.6 mm margin.
constexpr double kLarguraA4 = 793.7007874015749;
// Millimetres become dots as mm / 25.4 * 96: the page height of 297 mm gives 1122.52 and the
// margin of 12.6 mm gives 47.62.
constexpr double kAlturaA4 = 1122.5196850393702;
constexpr double kMargemA4 = 47.62204724409449;

// Counts real conversions; a preview answered from the cache does not add to it.
int g_conversoes = 0;

/// The rendered pages of this run, by file identity and size asked; a null
/// picture records a file that gave no page.
QHash<QString, QImage>& previasGuardadas() {
    // Built at the first call and shared by all galleries. Entries are never removed, and no lock
    // guards them, so previews must be asked for from the GUI thread.
    static QHash<QString, QImage> guardadas;
    return guardadas;
}

// Size and modification time are part of the key, so a file that is rewritten gets a new key and
// is rendered again. The wanted width and height are in it too, because the stored picture is
// already scaled.
QString chavePrevia(const QFileInfo& info, int w, int h) {
    return QStringLiteral("%1\n%2\n%3\n%4x%5")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(w)
        .arg(h);
}

void aviso(const QString& titulo, const QString& texto) {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Aviso;
    m.titulo = titulo;
    m.texto = texto;
    m.botoes = CInteracaoUsuario::Ok;
    m.padrao = CInteracaoUsuario::Ok;
    mostrarMensagem(m);
}

}  // namespace

// Builds the frame and the connections only: no card exists until reloadCurrentFolder runs.
DocxTemplateGalleryWidget::DocxTemplateGalleryWidget(QWidget* parent) : QWidget(parent) {
    QHBoxLayout* topo = nullptr;
    QVBoxLayout* coluna = montarColunaGaleria(this, QStringLiteral("docxTemplateGallery"), kEstilo, topo);
    auto* titulo =
        new QLabel(textoIdioma(QStringLiteral("Modelos de Documento"), QStringLiteral("Document Models")), this);
    titulo->setObjectName(QStringLiteral("docxTemplateTitle"));
    m_adicionar =
        new QPushButton(textoIdioma(QStringLiteral("Adicionar novo modelo"), QStringLiteral("Add new model")), this);
    m_adicionar->setObjectName(QStringLiteral("docxTemplateAddButton"));
    m_excluir = new QPushButton(textoIdioma(QStringLiteral("Excluir modelo"), QStringLiteral("Delete model")), this);
    m_excluir->setObjectName(QStringLiteral("docxTemplateDeleteButton"));
    // Nothing is selected yet; updateDeleteButton switches it on when a model's card is.
    m_excluir->setEnabled(false);
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(m_adicionar);
    topo->addWidget(m_excluir);
    coluna->addLayout(topo);

    const PartesGaleria partes = montarBuscaERolagem(
        this, coluna, QStringLiteral("docxTemplate"),
        textoIdioma(QStringLiteral("Nome do modelo ou documento"), QStringLiteral("Model or document name")), 14);
    m_busca = partes.busca;
    m_rolagem = partes.rolagem;
    m_conteudo = partes.conteudo;
    m_layoutConteudo = partes.layoutConteudo;

    connect(m_adicionar, &QPushButton::clicked, this, &DocxTemplateGalleryWidget::adicionarModelo);
    connect(m_excluir, &QPushButton::clicked, this, &DocxTemplateGalleryWidget::deleteTemplate);
    // Each change of the search text rebuilds all the lists, which stays affordable because
    // rendered pages come from the cache.
    connect(m_busca, &QLineEdit::textChanged, this, &DocxTemplateGalleryWidget::reloadCurrentFolder);
}

// Creates the folder when it is missing but does not refresh the gallery; the cards change at the
// next reloadCurrentFolder. An empty path unsets the library, and adicionarModelo then refuses to
// run.
void DocxTemplateGalleryWidget::setLibraryFolder(const QString& path) {
    m_biblioteca = path.isEmpty() ? QString() : QDir::cleanPath(path);
    if (!m_biblioteca.isEmpty()) QDir().mkpath(m_biblioteca);
}

void DocxTemplateGalleryWidget::setDocumentsFolder(const QString& path) {
    m_documentos = path.isEmpty() ? QString() : QDir::cleanPath(path);
    if (!m_documentos.isEmpty()) QDir().mkpath(m_documentos);
}

// Rebuilds the gallery in a fixed order: documents, models at the library's top level, then one
// section for each group. Item pointers held from before the call must not be kept, since the
// cards are made again.
void DocxTemplateGalleryWidget::reloadCurrentFolder() {
    esvaziarLayoutGaleria(m_layoutConteudo);
    const QString filtro = m_busca->text().trimmed().toLower();

    QStringList raiz;
    QMap<QString, QStringList> grupos;
    listarArquivosGaleria(m_biblioteca, QStringLiteral("*.docx;*.html;*.htm;*.docy"), raiz, grupos);
    ordenarPorNomeGaleria(raiz);

    QStringList documentos;
    // The documents section is optional: without a folder, or with no file that passes the filter,
    // not even its header appears.
    if (!m_documentos.isEmpty() && QDir(m_documentos).exists()) {
        const QDir dir(m_documentos);
        // The listing gives names, while the cards, thumbnails and signals work with full paths.
        for (const QString& nome : listarArquivos(m_documentos, QStringLiteral("*.html;*.htm;*.docy")))
            documentos << QFileInfo(dir.filePath(nome)).absoluteFilePath();
        ordenarPorNomeGaleria(documentos);
        documentos = filtrarPorNomeGaleria(documentos, filtro);
    }

    // Counts the cards that passed the filter. The blank card is left out, or a search without
    // results would never be noticed.
    int mostrados = 0;
    if (!documentos.isEmpty()) {
        addLabel(textoIdioma(QStringLiteral("Documentos"), QStringLiteral("Documents")), "docxTemplateSectionHeader");
        GalleryGridList* lista = createGridList();
        for (const QString& d : documentos) addCard(lista, d, true);
        m_layoutConteudo->addWidget(lista);
        mostrados += documentos.size();
    }

    addLabel(textoIdioma(QStringLiteral("Modelos"), QStringLiteral("Models")), "docxTemplateSectionHeader");
    // Taken between the header and the list, so that the "no item" message can later go right
    // under the header. With no documents shown the header is at 0 and this is 1; inserting there
    // pushes the list with the blank card to 2.
    const int posicaoModelos = m_layoutConteudo->count();
    GalleryGridList* modelos = createGridList();
    // The blank card is added before any filtering, so it stays available whatever the search text
    // is.
    modelos->addItem(novoCartaoEmBranco());
    const QStringList doTopo = filtrarPorNomeGaleria(raiz, filtro);
    for (const QString& m : doTopo) addCard(modelos, m, false);
    mostrados += doTopo.size();
    m_layoutConteudo->addWidget(modelos);

    // QMap iterates in key order, so the groups come out sorted by name without a sort of their
    // own.
    for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
        QStringList arquivos = g.value();
        ordenarPorNomeGaleria(arquivos);
        arquivos = filtrarPorNomeGaleria(arquivos, filtro);
        // Tested before the header is added, so a group with no match leaves no empty section
        // behind.
        if (arquivos.isEmpty()) continue;
        addLabel(QStringLiteral("%1 %2").arg(textoIdioma(QStringLiteral("Grupo:"), QStringLiteral("Group:")), g.key()),
                 "docxTemplateGroupHeader");
        GalleryGridList* lista = createGridList();
        for (const QString& a : arquivos) addCard(lista, a, false);
        m_layoutConteudo->addWidget(lista);
        mostrados += arquivos.size();
    }

    // Only a search earns the message; an empty library without a filter just shows the blank
    // card.
    if (mostrados == 0 && !filtro.isEmpty()) {
        auto* vazio = new QLabel(
            textoIdioma(QStringLiteral("Nenhum item encontrado."), QStringLiteral("No item found.")), m_conteudo);
        vazio->setObjectName(QStringLiteral("docxTemplateEmptyState"));
        vazio->setAlignment(Qt::AlignCenter);
        m_layoutConteudo->insertWidget(posicaoModelos, vazio, 0, Qt::AlignCenter);
    }
    // Takes up the spare height, so a short gallery stays at the top instead of spreading out.
    m_layoutConteudo->addStretch();
    updateDeleteButton();
}

QLabel* DocxTemplateGalleryWidget::addLabel(const QString& text, const char* objectName) {
    auto* rotulo = new QLabel(text, m_conteudo);
    rotulo->setObjectName(QString::fromLatin1(objectName));
    m_layoutConteudo->addWidget(rotulo);
    return rotulo;
}

// The list must be a direct child of m_conteudo: updateDeleteButton and selectedTemplateItem
// search only that level, and a list placed deeper would keep its selection unseen.
GalleryGridList* DocxTemplateGalleryWidget::createGridList() {
    auto* lista = new GalleryGridList(m_conteudo);
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lista, &QWidget::customContextMenuRequested, this, &DocxTemplateGalleryWidget::mostrarMenuDoCard);
    connect(lista, &QListWidget::itemActivated, this, &DocxTemplateGalleryWidget::emitChoice);
    connect(lista, &QListWidget::itemSelectionChanged, this, &DocxTemplateGalleryWidget::updateDeleteButton);
    return lista;
}

QListWidgetItem* DocxTemplateGalleryWidget::addCard(GalleryGridList* list, const QString& file, bool document) {
    const QFileInfo info(file);
    // completeBaseName drops only the last suffix, so "laudo.v2.docy" is shown as "laudo.v2". The
    // full path goes into the tooltip, which tells apart cards with the same name.
    auto* item = new QListWidgetItem(QIcon(documentThumbnail(file)), info.completeBaseName());
    item->setData(kPapelCaminho, info.absoluteFilePath());
    item->setData(kPapelDocumento, document);
    item->setToolTip(info.absoluteFilePath());
    item->setSizeHint(kTamanhoCartaoGaleria);
    list->addItem(item);
    return item;
}

// The empty path is tested first because the blank card has no file to send; the kind then decides
// between the two signals that carry a path.
void DocxTemplateGalleryWidget::emitChoice(QListWidgetItem* item) {
    if (!item) return;
    const QString caminho = item->data(kPapelCaminho).toString();
    if (caminho.isEmpty())
        emit blankDocumentChosen();
    else if (item->data(kPapelDocumento).toBool())
        emit documentChosen(caminho);
    else
        emit templateChosen(caminho);
}

// Keeps one selection across all the lists, though each list manages only its own. The list that
// changed is found through sender(); when the call comes from reloadCurrentFolder after typing,
// the sender is no list and only the button is brought up to date.
void DocxTemplateGalleryWidget::updateDeleteButton() {
    auto* origem = qobject_cast<QListWidget*>(sender());
    if (origem && !origem->selectedItems().isEmpty()) {
        // Clearing a list makes it signal and enter this method again, now as the sender with
        // nothing selected. That nested call skips this loop, so the recursion ends there.
        for (QListWidget* outra : m_conteudo->findChildren<QListWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (outra != origem) outra->clearSelection();
    }
    m_excluir->setEnabled(selectedTemplateItem() != nullptr);
}

// Returns the selected card only when it is a model with a file. A selected document or blank card
// gives null, which is what keeps the delete button off for them.
QListWidgetItem* DocxTemplateGalleryWidget::selectedTemplateItem() const {
    for (QListWidget* lista : m_conteudo->findChildren<QListWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QList<QListWidgetItem*> escolhidos = lista->selectedItems();
        if (escolhidos.isEmpty()) continue;
        QListWidgetItem* item = escolhidos.first();
        if (!item->data(kPapelDocumento).toBool() && !item->data(kPapelCaminho).toString().isEmpty()) return item;
    }
    return nullptr;
}

void DocxTemplateGalleryWidget::deleteTemplate() {
    if (!m_excluir || !m_excluir->isEnabled()) return;
    confirmDeleteTemplate(selectedTemplateItem());
}

// Deletes a model after asking. The kind and path are tested here again because the context menu
// calls this directly, without passing by the button.
void DocxTemplateGalleryWidget::confirmDeleteTemplate(QListWidgetItem* item) {
    if (!item || item->data(kPapelDocumento).toBool()) return;
    const QString caminho = item->data(kPapelCaminho).toString();
    if (caminho.isEmpty()) return;
    // The file may have gone since the gallery was built. There is nothing to ask then, so the
    // stale card is simply removed by a reload.
    if (!QFileInfo::exists(caminho)) {
        reloadCurrentFolder();
        return;
    }
    const QString titulo = textoIdioma(QStringLiteral("Excluir modelo"), QStringLiteral("Delete model"));
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = titulo;
    m.texto = textoIdioma(QStringLiteral("Deseja excluir o modelo \"%1\"?\nO arquivo sera removido da biblioteca."),
                          QStringLiteral("Delete the model \"%1\"?\nThe file will be removed from the library."))
                  .arg(QFileInfo(caminho).completeBaseName());
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    // No is the default, so a hasty Enter does not delete the file.
    m.padrao = CInteracaoUsuario::Nao;
    if (mostrarMensagem(m) != CInteracaoUsuario::Sim) return;
    if (!QFile::remove(caminho)) {
        aviso(titulo, textoIdioma(QStringLiteral("Nao foi possivel excluir o modelo."),
                                  QStringLiteral("Could not delete the model.")));
        return;
    }
    // The prompt goes only after the file is gone: when the delete fails, the model keeps its
    // prompt.
    htmleditor::removeTemplatePrompt(caminho);
    reloadCurrentFolder();
}

// Opens the menu for a model's card; documents, the blank card and the empty area get none. It
// must be reached through a list's signal, since sender() tells which list was clicked.
void DocxTemplateGalleryWidget::mostrarMenuDoCard(const QPoint& posicao) {
    auto* lista = qobject_cast<QListWidget*>(sender());
    if (!lista) return;
    QListWidgetItem* item = lista->itemAt(posicao);
    if (!item || item->data(kPapelDocumento).toBool() || item->data(kPapelCaminho).toString().isEmpty()) return;
    // Selecting the card shows what the menu acts on and, through updateDeleteButton, clears the
    // selection in the other lists.
    lista->setCurrentItem(item);
    QMenu menu(this);
    QAction* excluir = menu.addAction(textoIdioma(QStringLiteral("Excluir modelo"), QStringLiteral("Delete model")));
    QAction* prompt = menu.addAction(textoIdioma(QStringLiteral("Editar prompt"), QStringLiteral("Edit prompt")));
    // For a scrolling list the position is relative to the viewport, so the viewport has to map it
    // to the screen. A result that is neither of the two actions does nothing.
    QAction* escolhida = escolherMenuUsuario(&menu, lista->viewport()->mapToGlobal(posicao));
    // The delete rebuilds the gallery, this list among the rest: the lists
    // are deleted later, so `item` and `lista` stay valid until we return.
    if (escolhida == excluir)
        confirmDeleteTemplate(item);
    else if (escolhida == prompt)
        editTemplatePrompt(item);
}

void DocxTemplateGalleryWidget::editTemplatePrompt(QListWidgetItem* item) {
    if (!item || item->data(kPapelDocumento).toBool()) return;
    const QString caminho = item->data(kPapelCaminho).toString();
    if (caminho.isEmpty()) return;
    // The dialog starts from the stored prompt, so accepting it unchanged writes the same rules
    // back, and cancelling writes nothing.
    htmleditor::DocxTemplatePromptDialog dialogo(QFileInfo(caminho).completeBaseName(),
                                                 htmleditor::readTemplatePrompt(caminho), this);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    if (!htmleditor::writeTemplatePrompt(caminho, dialogo.textoRegras()))
        aviso(textoIdioma(QStringLiteral("Prompt do modelo"), QStringLiteral("Model prompt")),
              textoIdioma(QStringLiteral("Nao foi possivel gravar o prompt do modelo."),
                          QStringLiteral("Could not save the model prompt.")));
}

// Asks everything first and writes afterwards: the prompt, then the name, then the file, then the
// prompt's storage. A cancel at any question therefore leaves the library as it was.
void DocxTemplateGalleryWidget::adicionarModelo() {
    const QString titulo = textoIdioma(QStringLiteral("Novo modelo"), QStringLiteral("New model"));
    if (m_biblioteca.isEmpty()) {
        aviso(titulo, textoIdioma(QStringLiteral("A pasta da biblioteca de modelos nao esta configurada."),
                                  QStringLiteral("The model library folder is not configured.")));
        return;
    }
    // The seam's message has one text: the explanation follows the question.
    CInteracaoUsuario::Mensagem pergunta;
    pergunta.icone = CInteracaoUsuario::Icone::Pergunta;
    pergunta.titulo = titulo;
    pergunta.texto =
        textoIdioma(QStringLiteral("Deseja inserir um prompt?"), QStringLiteral("Do you want to enter a prompt?")) +
        QStringLiteral("\n\n") +
        textoIdioma(QStringLiteral("O prompt vale apenas para este modelo: a IA segue essas regras sempre que ele "
                                   "estiver aberto."),
                    QStringLiteral("The prompt applies to this model only: the AI follows these rules whenever it "
                                   "is open."));
    pergunta.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
    pergunta.padrao = CInteracaoUsuario::Sim;
    const int resposta = mostrarMensagem(pergunta);
    // Both Yes and No go on, with and without a prompt. Any other answer, Cancel included, ends
    // the whole creation.
    if (resposta != CInteracaoUsuario::Sim && resposta != CInteracaoUsuario::Nao) return;

    // Both stay empty when the answer is No, and the signal at the end then carries empty strings.
    QString prompt;
    QString arquivoRegras;
    if (resposta == CInteracaoUsuario::Sim) {
        htmleditor::DocxTemplatePromptDialog dialogo(QString(), QString(), this);
        if (executarDialogo(&dialogo) != QDialog::Accepted) return;
        prompt = dialogo.textoRegras();
        arquivoRegras = dialogo.arquivoCarregado();
    }

    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = titulo;
    pedido.rotulo = textoIdioma(QStringLiteral("Como o modelo deve se chamar?"),
                                QStringLiteral("What should the model be called?"));
    QString digitado;
    if (!pedirTextoUsuario(pedido, digitado)) return;
    QString nome = digitado.trimmed();
    // These characters are forbidden in Windows file names, and the slashes would also lead into
    // another folder. They are dropped rather than refused, so "a/b" becomes "ab".
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) nome.remove(c);
    // Removing characters can uncover spaces at the ends: ": laudo" becomes " laudo" and then
    // "laudo". A name made only of such characters ends up empty and is refused below.
    nome = nome.trimmed();
    if (nome.isEmpty()) {
        aviso(titulo, textoIdioma(QStringLiteral("Informe um nome de modelo valido (sem os caracteres \\ / : * ? \" < "
                                                 "> |)."),
                                  QStringLiteral("Enter a valid model name (without the characters \\ / : * ? \" < > "
                                                 "|).")));
        return;
    }
    QDir().mkpath(m_biblioteca);
    // The suffix is appended, not exchanged, so "v1.2" gives "v1.2.docy" and its card reads "v1.2"
    // again.
    const QString caminho = QDir(m_biblioteca).filePath(nome + QStringLiteral(".docy"));
    // Must come before the save, because committing a QSaveFile replaces a file that has the same
    // name.
    if (QFileInfo::exists(caminho)) {
        aviso(titulo, textoIdioma(QStringLiteral("Ja existe um modelo com esse nome na biblioteca."),
                                  QStringLiteral("A model with this name already exists in the library.")));
        return;
    }
    QSaveFile arquivo(caminho);
    bool gravado = arquivo.open(QIODevice::WriteOnly | QIODevice::Text);
    if (gravado) {
        // The result of the write needs no test of its own: QSaveFile remembers a write error and
        // commit then returns false, leaving no file under the final name.
        arquivo.write(QByteArrayLiteral("<p></p>"));
        gravado = arquivo.commit();
    }
    if (!gravado) {
        aviso(titulo, textoIdioma(QStringLiteral("Nao foi possivel criar o arquivo do modelo na biblioteca."),
                                  QStringLiteral("Could not create the model file in the library.")));
        return;
    }
    // An empty prompt is not stored, so answering Yes and accepting the dialog without rules
    // leaves the model without one.
    if (!prompt.isEmpty() && !htmleditor::writeTemplatePrompt(caminho, prompt)) {
        aviso(titulo, textoIdioma(QStringLiteral("O modelo foi criado, mas nao foi possivel gravar o prompt dele."),
                                  QStringLiteral("The model was created, but its prompt could not be saved.")));
        return;
    }
    // The rebuild comes before the signal, so a receiver runs when the lists already reflect the
    // new file.
    reloadCurrentFolder();
    emit modeloCriado(caminho, prompt, arquivoRegras);
}

// Draws a card's picture. A .jpg and then a .png with the file's base name win over rendering: for
// "laudo.docy" these are "laudo.jpg" and "laudo.png" in the same folder. This path skips the
// conversion and the cache, so a replaced picture shows at the next reload.
QPixmap DocxTemplateGalleryWidget::documentThumbnail(const QString& file, int w, int h) {
    const QFileInfo info(file);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    for (const QString& candidata : {base + QStringLiteral(".jpg"), base + QStringLiteral(".png")}) {
        const QImage figura(candidata);
        // A missing or unreadable picture loads as null, and the next candidate is tried.
        if (!figura.isNull()) return figuraCentradaEscura(figura, w, h);
    }
    QPixmap quadro = figuraCentradaEscura(QImage(), w, h);
    QPainter p(&quadro);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The page leaves 6 pixels free on each side, so a frame of 120 by 150 holds a page of 108 by
    // 138.
    const QRect pagina(6, 6, w - 12, h - 12);
    p.fillRect(pagina, Qt::white);
    p.setPen(QPen(QColor(145, 145, 145), 1));
    p.drawRect(pagina);
    const QImage previa = renderDocumentPreview(file, pagina.width(), pagina.height());
    if (!previa.isNull()) {
        // The preview keeps its proportions and can be smaller than the page on one axis, so the
        // rest is split in two: 97 pixels in a width of 108 start 5 pixels in.
        p.drawImage(pagina.x() + (pagina.width() - previa.width()) / 2,
                    pagina.y() + (pagina.height() - previa.height()) / 2, previa);
    } else {
        // With no preview the page shows the file's suffix in capitals, such as "DOCX", so the
        // card still tells what it is.
        QFont fonte(QStringLiteral("Arial"), 18);
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(QColor(90, 90, 90));
        p.drawText(pagina, Qt::AlignCenter, info.suffix().toUpper());
    }
    return quadro;
}

// Renders the first page of a file, scaled to fit within the size asked. The result may be null,
// and the caller must test for it.
QImage DocxTemplateGalleryWidget::renderDocumentPreview(const QString& file, int width, int height) {
    const QFileInfo info(file);
    const QString chave = chavePrevia(info, width, height);
    auto& guardadas = previasGuardadas();
    const auto achada = guardadas.constFind(chave);
    // A null picture is a valid hit: a file that gave no page is not converted again until its
    // size, its time or the size asked changes.
    if (achada != guardadas.constEnd()) return achada.value();

    ++g_conversoes;
    const QString html = htmleditor::convertTemplateToHtml(file, QString(), {});
    QImage previa;
    if (!html.trimmed().isEmpty()) {
        QTextDocument doc;
        doc.setDocumentMargin(kMargemA4);
        // The width makes the text wrap as on an A4 page. The margin lies inside it, which leaves
        // 793.70 - 2 * 47.62 = 698.46 for the text.
        doc.setTextWidth(kLarguraA4);
        doc.setHtml(html);
        // The page measures 793.70 by 1122.52, rounded up here to whole pixels so that no edge is
        // cut off.
        QImage pagina(794, 1123, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the text is drawn over them, so the paper has
        // to be filled first.
        pagina.fill(Qt::white);
        {
            // The painter lives in a block of its own, so it has finished with the image before
            // the image is scaled.
            QPainter p(&pagina);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            const QRectF recorte(0, 0, kLarguraA4, kAlturaA4);
            // No page height is set on the document, so it is one long column; the clip keeps what
            // falls on the first A4 height and drops the rest.
            p.setClipRect(recorte);
            doc.drawContents(&p, recorte);
        }
        previa = pagina.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Stored even when null, which is what makes a failed conversion count as done.
    guardadas.insert(chave, previa);
    return previa;
}

int DocxTemplateGalleryWidget::previewConversionCount() {
    return g_conversoes;
}

/*
 * Shows a study's pictures, PDFs and videos as a tree of folders, each folder with files holding
 * its own thumbnail list, above a strip of stamps that can be dragged out. A file's path is turned
 * into a folder key, the key finds or creates the list, and the file is inserted there by date.
 * The root and image folders decide the keys, so they are set before files are added, and the
 * lookup maps are emptied together with the tree whose widgets they point to. The study, the
 * viewer and the upload are reached through hooks that are tested before use. Commands take their
 * file paths from the status tips of the selected items.
 */
#include "panels/CGaleriaWidget.h"

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CLoginNuvem.h"
#include "app/Log.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "app/ui/ImpressaoImagem.h"
#include "panels/FormularioPaineis.h"
#include "platform/video/LeituraVideo.h"
#include "stores/ListagemPastas.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "web/ServidorImagens.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The largest thumbnail size: pictures are decoded at most this big.
constexpr int kMaiorMiniatura = 350;
// The sort keys are stored on the item, the file's time here and its cleaned absolute path below,
// so posicaoInsercao compares items without going back to the disk.
constexpr int kRoleData = Qt::UserRole + 1;
constexpr int kRoleAbsoluto = Qt::UserRole + 2;

bool ehPdf(const QString& caminho) {
    return caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// The ending alone decides, without opening the file. Thumbnails and double clicks share this
// test, so a file shown as a video is also opened as one.
bool ehVideo(const QString& caminho) {
    return caminho.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ||
           caminho.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
}

/// The item's picture: the PDF mark, a video's first frame (the film mark
/// when it cannot be read), or the picture itself decoded small; an empty
/// icon for a picture that cannot be read.
QIcon iconeDoArquivo(const QString& caminho) {
    if (ehPdf(caminho)) return QIcon(QStringLiteral(":/img/img/pdf.png"));
    if (ehVideo(caminho)) {
        ozra::video::QuadroVideo q;
        if (!ozra::video::lerPrimeiroQuadro(caminho, kMaiorMiniatura, kMaiorMiniatura, q))
            return QIcon(QStringLiteral(":/img/img/filmar.png"));
        // This image only wraps the frame's buffer, using its own row stride. The copy on the next
        // line detaches the pixels before q and its buffer go out of scope.
        const QImage img(q.dados.data(), q.largura, q.altura, q.passo, QImage::Format_RGB888);
        return QIcon(QPixmap::fromImage(img.copy()));
    }
    QImageReader leitor(caminho);
    // The orientation stored in a photograph is applied, so a picture taken upright is shown
    // upright.
    leitor.setAutoTransform(true);
    // The size usually comes from the file's header without decoding. When a format does not
    // report it the size is invalid and the picture is decoded in full.
    const QSize tamanho = leitor.size();
    // The scaling is done while reading, which avoids holding a large picture in memory: 4000 x
    // 3000 is read as 350 x 262. Smaller pictures are not enlarged.
    if (tamanho.isValid() && (tamanho.width() > kMaiorMiniatura || tamanho.height() > kMaiorMiniatura))
        leitor.setScaledSize(tamanho.scaled(kMaiorMiniatura, kMaiorMiniatura, Qt::KeepAspectRatio));
    const QImage img = leitor.read();
    return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

QString texto(const char* portugues, const char* chave, const QString& ingles = QString()) {
    return configuracaoGlobal()->traduzir(QString::fromUtf8(portugues), QString::fromLatin1(chave), ingles);
}

}  // namespace

CGaleriaWidget::CGaleriaWidget(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("CGaleriaWidget"));
    resize(400, 500);
    auto* v = ozra::paineis::layoutSemMargens<QVBoxLayout>(this, "verticalLayout_2");
    m_arvore = ozra::paineis::nomeado<QTreeWidget>(this, "twGaleria");
    m_arvore->setColumnCount(1);
    m_arvore->headerItem()->setText(0, textoIdioma(QStringLiteral("Pasta"), QStringLiteral("Folder")));
    m_arvore->header()->setVisible(false);
    m_arvore->setRootIsDecorated(true);
    m_arvore->setIndentation(16);
    v->addWidget(m_arvore, 1);
    m_carimbos = ozra::paineis::nomeado<QListWidget>(this, "lstCarimbos");
    m_carimbos->setFixedHeight(115);
    m_carimbos->setIconSize(QSize(50, 50));
    m_carimbos->setFlow(QListView::LeftToRight);
    m_carimbos->setViewMode(QListView::IconMode);
    m_carimbos->setDragEnabled(true);
    // Stamps can be dragged out of the strip, but nothing can be dropped on it.
    m_carimbos->setDragDropMode(QAbstractItemView::DragOnly);
    v->addWidget(m_carimbos);
    connect(m_carimbos, &QListWidget::itemDoubleClicked, this, &CGaleriaWidget::signalCarimboDoubleClicked);
}

CGaleriaWidget::~CGaleriaWidget() = default;

CVolumeCTR* CGaleriaWidget::volumeAtual() const {
    // The window hands its study; without the hook the gallery has none.
    return m_volumeAtual ? m_volumeAtual() : nullptr;
}

// --- folders and items ---------------------------------------------------------------------

QString CGaleriaWidget::chaveDaPasta(const QString& caminho) const {
    // The key is the file's folder relative to the root, with forward slashes. For root "/d/p",
    // "/d/p/a/b/x.jpg" gives "a/b" and "/d/p/x.jpg" gives the empty key, while "/d/q/x.jpg"
    // becomes "../q/x.jpg" and is therefore external.
    const QString externo = QStringLiteral("Externo");
    if (m_pastaRaiz.isEmpty()) return externo;
    const QString absoluto = QFileInfo(caminho).absoluteFilePath();
    const auto relativa = [](const QString& pasta, const QString& arquivo) {
        QString r = QDir(pasta).relativeFilePath(arquivo);
        r.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return r;
    };
    // An absolute result is what Qt returns when the file is on another drive. The slash in the
    // test keeps a folder whose name merely begins with two dots inside.
    const auto fora = [](const QString& r) {
        return r == QLatin1String("..") || r.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(r);
    };
    const auto pastaDe = [](const QString& r) {
        // Qt reports "." as the folder of a bare file name; it becomes the empty key, under which
        // the root node is registered.
        const QString p = QFileInfo(r).path();
        return p == QLatin1String(".") ? QString() : p;
    };
    const QString r = relativa(m_pastaRaiz, absoluto);
    // The root is tried first, so an image folder lying inside it keeps its ordinary relative key.
    if (!fora(r)) return pastaDe(r);
    // The study's image folder beside a folder study: under its own name.
    if (!m_pastaImagens.isEmpty()) {
        const QString ri = relativa(m_pastaImagens, absoluto);
        if (!fora(ri)) {
            // With the image folder "/d/Img", the file "/d/Img/v/a.mp4" gets "Img/v" and
            // "/d/Img/a.jpg" gets "Img".
            const QString sub = pastaDe(ri);
            const QString nome = QFileInfo(m_pastaImagens).fileName();
            return sub.isEmpty() ? nome : nome + QLatin1Char('/') + sub;
        }
    }
    return externo;
}

void CGaleriaWidget::configurarLista(QListWidget* lista) {
    lista->setObjectName(QStringLiteral("lstGaleria"));
    lista->setLayoutDirection(Qt::LeftToRight);
    lista->setIconSize(m_tamanhoMiniatura);
    lista->setResizeMode(QListView::Adjust);
    lista->setLayoutMode(QListView::SinglePass);
    lista->setViewMode(QListView::IconMode);
    lista->setMovement(QListView::Static);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    lista->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    lista->setDragEnabled(true);
    lista->setDragDropMode(QAbstractItemView::DragOnly);
    connect(lista, &QWidget::customContextMenuRequested, this, &CGaleriaWidget::onContextMenuGaleria);
    connect(lista, &QListWidget::itemDoubleClicked, this, &CGaleriaWidget::onGaleriaDoubleClicked);
    // The filter lets the panel see the Delete key while one of the lists has the focus.
    lista->installEventFilter(this);
}

void CGaleriaWidget::ajustarAltura(QListWidget* lista) const {
    // The height is reckoned as one row per item and kept between 60 and 600 px, after which the
    // list scrolls. At 87 px, three items give 99 * 3 = 297, and seven give 693, cut to 600.
    const int h = std::clamp((m_tamanhoMiniatura.height() + 12) * lista->count(), 60, 600);
    lista->setMinimumHeight(h);
    lista->setMaximumHeight(h);
}

QListWidget* CGaleriaWidget::listaDaPasta(const QString& chave) {
    if (QListWidget* l = m_listasPorPasta.value(chave)) return l;
    // The root node is made with the first list, so a gallery without files stays an empty tree.
    // It is registered under the empty key.
    if (!m_itemRaiz) {
        m_itemRaiz = new QTreeWidgetItem(m_arvore);
        // The name is empty when no root is set or the root is a whole drive; the general label is
        // used then.
        const QString nome = QFileInfo(m_pastaRaiz).fileName();
        m_itemRaiz->setText(0, nome.isEmpty() ? configuracaoGlobal()->traduzirFrase(QStringLiteral("Paciente")) : nome);
        m_nosPorPasta.insert(QString(), m_itemRaiz);
    }
    QTreeWidgetItem* no = m_itemRaiz;
    QString acumulada;
    // The path is walked one segment at a time and missing nodes are created: "a/b" looks up "a",
    // then "a/b". A folder holding only sub-folders thus gets a node but no list.
    for (const QString& parte : chave.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        acumulada = acumulada.isEmpty() ? parte : acumulada + QLatin1Char('/') + parte;
        QTreeWidgetItem* filho = m_nosPorPasta.value(acumulada);
        if (!filho) {
            filho = new QTreeWidgetItem(no);
            filho->setText(0, parte);
            m_nosPorPasta.insert(acumulada, filho);
        }
        no = filho;
    }
    // The list sits in a child row of its own, since the folder's row shows the name. The tree
    // owns the list once it is set as item widget.
    auto* suporte = new QTreeWidgetItem(no);
    auto* lista = new QListWidget(m_arvore);
    configurarLista(lista);
    m_arvore->setItemWidget(suporte, 0, lista);
    ajustarAltura(lista);
    // The shown folder's own list is open, a sub-folder's closed; the
    // study's image folder (its captures and videos) is open too.
    no->setExpanded(chave.isEmpty() || (!m_pastaImagens.isEmpty() && chave == QFileInfo(m_pastaImagens).fileName()));
    // The root is opened as well, otherwise the open folders below it would stay out of sight.
    m_itemRaiz->setExpanded(true);
    m_listasPorPasta.insert(chave, lista);
    return lista;
}

int CGaleriaWidget::posicaoInsercao(QListWidget* lista, const QDateTime& data, const QString& absoluto) const {
    // The new item goes before `outro` when it is newer, has a date the
    // other lacks, or (dates equal or both missing) its path sorts first.
    const auto antes = [&](const QListWidgetItem* outro) {
        const QDateTime d = outro->data(kRoleData).toDateTime();
        if (data.isValid() != d.isValid()) return data.isValid();
        if (data.isValid() && data != d) return data > d;
        const QString a = outro->data(kRoleAbsoluto).toString();
        // Case is ignored first and used only to break a tie, so "a.jpg" and "A.jpg" still have a
        // fixed order.
        const int c = absoluto.compare(a, Qt::CaseInsensitive);
        if (c != 0) return c < 0;
        return absoluto.compare(a, Qt::CaseSensitive) < 0;
    };
    // A binary search, valid because items are inserted only at the place found here and so stay
    // sorted. The new item belongs after those below baixo and before those from alto on. With
    // days 10, 8, 5 and a new day 7: the middle is 8, so baixo becomes 2; then 5 is older, so alto
    // becomes 2, and the item goes in at index 2.
    int baixo = 0, alto = lista->count();
    while (baixo < alto) {
        const int meio = (baixo + alto) / 2;
        if (antes(lista->item(meio)))
            alto = meio;
        else
            baixo = meio + 1;
    }
    return baixo;
}

void CGaleriaWidget::adicionarImagem(const QString& caminho) {
    if (caminho.contains(QLatin1String("nada.jpg"))) return;
    QListWidget* lista = listaDaPasta(chaveDaPasta(caminho));
    const QFileInfo info(caminho);
    // A missing file gets an invalid date, which sorts it after the dated ones.
    const QDateTime data = info.exists() ? info.lastModified() : QDateTime();
    // Cleaning the path makes different spellings of one location equal, such as "/d/a/../x.jpg"
    // and "/d/x.jpg", so the search below finds the earlier item.
    const QString absoluto = QDir::cleanPath(QDir::fromNativeSeparators(info.absoluteFilePath()));
    // One item per file: a file added again (a capture the view reports and
    // the window adds too, a picture written over) replaces its item.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(kRoleAbsoluto).toString() == absoluto) {
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete lista->takeItem(i);
            break;
        }
    auto* item = new QListWidgetItem;
    item->setToolTip(caminho);
    // The status tip carries the path as it was given; selection, deletion, printing and opening
    // read it back from there.
    item->setStatusTip(caminho);
    item->setData(kRoleData, data);
    item->setData(kRoleAbsoluto, absoluto);
    item->setForeground(Qt::black);
    item->setIcon(iconeDoArquivo(caminho));
    lista->insertItem(posicaoInsercao(lista, data, absoluto), item);
    ajustarAltura(lista);
}

void CGaleriaWidget::carregarPasta(const QString& pasta, const QString& prefixo) {
    QStringList filtros;
    for (const char* ext : {"jpg", "jpeg", "png", "tif", "tiff", "pdf", "mp4", "avi"}) {
        const QString e = QString::fromLatin1(ext);
        // Each extension is asked for in lower and upper case, behind the prefix: "123456" gives
        // "123456*.jpg" and "123456*.JPG". An empty prefix takes every file of these kinds.
        filtros << prefixo + QStringLiteral("*.") + e << prefixo + QStringLiteral("*.") + e.toUpper();
    }
    const QDir d(pasta);
    for (const QString& nome : listarArquivosFiltro(pasta, filtros.join(QLatin1Char(';')), true)) {
        // Decoding many thumbnails takes time, so pending events are handled between files and the
        // window keeps painting. Other slots can therefore run in the middle of this loop.
        QCoreApplication::processEvents();
        adicionarImagem(d.filePath(nome));
    }
}

void CGaleriaWidget::carregarImagens(const QString& pasta) {
    CVolumeCTR* estudo = volumeAtual();
    if (!estudo) return;
    QString folder = pasta;
    QString prefixo;
    // For these two study types the argument is a file, not a folder. "/d/123456_x.stl" is split
    // into the folder "/d" and the prefix "123456", so only files whose names begin alike are
    // shown.
    if (estudo->tipoEstudo == kEstudoMalha || estudo->tipoEstudo == kEstudoImagem) {
        const QFileInfo f(pasta);
        folder = f.absolutePath();
        prefixo = f.fileName().left(6);
    }
    // The root must be set before loading, because each added file derives its key from it. Old
    // items are not removed here; the caller clears them first.
    m_pastaRaiz = QDir::cleanPath(folder);
    carregarPasta(folder, prefixo);
}

void CGaleriaWidget::atualizarGaleria() {
    CVolumeCTR* estudo = volumeAtual();
    // The tree's enabled state doubles as the mark that the gallery is loaded: an enabled tree is
    // left alone, a disabled one is filled and then enabled.
    if (!estudo || m_arvore->isEnabled()) return;
    if (estudo->tipoEstudo == kEstudoVolume) {
        m_pastaRaiz = QDir::cleanPath(estudo->pastaEstudo);
        // The old image folder is forgotten first, so that the test further down measures the new
        // one against the root alone. That test appends "/x" because chaveDaPasta expects a file
        // path and looks at its folder.
        m_pastaImagens.clear();
        const QString imagens = m_pastaImagensEstudo ? QDir::cleanPath(m_pastaImagensEstudo(*estudo)) : QString();
        limparGaleria();
        carregarImagens(estudo->pastaEstudo);
        // Captures and camera videos live in the image folder beside a
        // folder study: they are the patient's too.
        if (!imagens.isEmpty() && chaveDaPasta(imagens + QStringLiteral("/x")) == QLatin1String("Externo") &&
            QFileInfo(imagens).isDir()) {
            // Set only after the test has shown that the folder lies outside the root. From here
            // on its files are grouped under its own name instead of the external key.
            m_pastaImagens = imagens;
            carregarPasta(imagens, QString());
        }
    }
    m_arvore->setEnabled(true);
}

// Clearing the tree destroys the nodes and the lists inside it, so both maps and the root pointer
// have to be reset in the same step; listaDaPasta would otherwise return dead pointers.
void CGaleriaWidget::limparGaleria() {
    m_arvore->clear();
    m_listasPorPasta.clear();
    m_nosPorPasta.clear();
    m_itemRaiz = nullptr;
}

// Disabling also marks the gallery for loading, since atualizarGaleria works only on a disabled
// tree.
void CGaleriaWidget::setGaleriaHabilitada(bool habilitada) {
    m_arvore->setEnabled(habilitada);
}

void CGaleriaWidget::carregarCarimbos() {
    m_carimbos->clear();
    const QString pasta = caminhoDados(QStringLiteral("Carimbos"));
    for (const QString& nome : listarArquivos(pasta, QStringLiteral("*.png"))) {
        const QString caminho = QStringLiteral("%1/%2").arg(pasta, nome);
        // Passing the list as parent appends the item at once, so the stamps keep the order of the
        // listing.
        auto* item = new QListWidgetItem(m_carimbos);
        item->setToolTip(caminho);
        item->setStatusTip(caminho);
        item->setForeground(Qt::black);
        item->setIcon(QIcon(caminho));
    }
}

void CGaleriaWidget::definirTamanhoMiniatura(const QSize& tamanho) {
    // The size is remembered for lists made later. Existing icons were decoded at up to 350 px,
    // the largest size offered in the menu, so no file is read again.
    m_tamanhoMiniatura = tamanho;
    for (QListWidget* l : qAsConst(m_listasPorPasta)) {
        l->setIconSize(tamanho);
        ajustarAltura(l);
    }
}

QString CGaleriaWidget::imagemSelecionada() const {
    // Each list has its own selection, so several folders can have selected items at once; the
    // first list found with a selection decides.
    for (QListWidget* l : m_listasPorPasta) {
        const QList<QListWidgetItem*> s = l->selectedItems();
        if (!s.isEmpty()) return s.first()->statusTip();
    }
    return QString();
}

QStringList CGaleriaWidget::imagensSelecionadas() const {
    QStringList r;
    for (QListWidget* l : m_listasPorPasta)
        for (QListWidgetItem* i : l->selectedItems()) r << i->statusTip();
    return r;
}

QStringList CGaleriaWidget::imagens() const {
    QStringList r;
    for (QListWidget* l : m_listasPorPasta)
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->statusTip();
    return r;
}

QString CGaleriaWidget::carimboSelecionado() const {
    const QList<QListWidgetItem*> s = m_carimbos->selectedItems();
    return s.isEmpty() ? QString() : s.first()->statusTip();
}

bool CGaleriaWidget::eventFilter(QObject* objeto, QEvent* evento) {
    // The cast to a key event is valid only because the type is tested first. The key is consumed
    // when it comes from one of the gallery's own lists, and passes on otherwise.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        auto* lista = qobject_cast<QListWidget*>(objeto);
        if (lista && std::find(m_listasPorPasta.cbegin(), m_listasPorPasta.cend(), lista) != m_listasPorPasta.cend()) {
            onExcluirImagem();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- commands ------------------------------------------------------------------------------

void CGaleriaWidget::onContextMenuGaleria(QPoint) {
    QMenu menu(this);
    const struct {
        QString rotulo;
        void (CGaleriaWidget::*slot)();
    } acoes[] = {
        {texto("Imagens Grandes", "ltr.ImgGrandes"), &CGaleriaWidget::onImagemGrande},
        {texto("Imagens Medias", "ltr.ImgMedias"), &CGaleriaWidget::onImagemMedia},
        {texto("Imagens Pequenas", "ltr.ImgPequenas"), &CGaleriaWidget::onImagemPequena},
        {texto("Excluir", "ltr.excluir"), &CGaleriaWidget::onExcluirImagem},
        {texto("Atualizar", "ltr.atualizar"), &CGaleriaWidget::onAtualizar},
        {configuracaoGlobal()->traduzir(textoIdioma(QStringLiteral("Escolher Pasta"), QStringLiteral("Choose Folder")),
                                        QStringLiteral("ltr.escolherPasta"), QString()),
         &CGaleriaWidget::onEscolherPasta},
        {configuracaoGlobal()->traduzir(textoIdioma(QStringLiteral("Imprimir"), QStringLiteral("Print")),
                                        QStringLiteral("ltr.imprimir"), QString()),
         &CGaleriaWidget::onImprimir},
        {configuracaoGlobal()->traduzir(textoIdioma(QStringLiteral("Enviar para ZV"), QStringLiteral("Send to ZV")),
                                        QStringLiteral("ltr.sendZV"), QString()),
         &CGaleriaWidget::onEnviarZV},
    };
    // The actions are kept in the same order as the table, so the index of the chosen one selects
    // the slot. Anything that is not in the list gives -1 and runs nothing.
    QList<QAction*> feitas;
    for (const auto& a : acoes) feitas << menu.addAction(a.rotulo);
    QAction* escolhida = escolherMenuUsuario(&menu, QCursor::pos());
    const int i = feitas.indexOf(escolhida);
    if (i >= 0) (this->*acoes[i].slot)();
}

void CGaleriaWidget::onImagemGrande() {
    definirTamanhoMiniatura(QSize(350, 350));
}
void CGaleriaWidget::onImagemMedia() {
    definirTamanhoMiniatura(QSize(175, 175));
}
void CGaleriaWidget::onImagemPequena() {
    definirTamanhoMiniatura(QSize(87, 87));
}

void CGaleriaWidget::onExcluirImagem() {
    // The files themselves are deleted from disk, over the selections of all folders.
    // selectedItems returns its own list of pointers, so taking items out during the loop does not
    // disturb it.
    for (QListWidget* l : qAsConst(m_listasPorPasta))
        for (QListWidgetItem* item : l->selectedItems()) {
            // Copied first, because the next line destroys the item that holds it.
            const QString caminho = item->statusTip();
            delete l->takeItem(l->row(item));
            // A file that was already gone is not logged; one that still exists after the attempt
            // is. The item leaves the list in either case.
            if (!QFile::remove(caminho) && QFileInfo::exists(caminho))
                gravarLog(QStringLiteral("[GALERIA] nao removido: %1").arg(caminho));
        }
}

void CGaleriaWidget::onImprimir() {
    const QString caminho = imagemSelecionada();
    if (!caminho.isEmpty()) imprimirImagem(caminho);
}

void CGaleriaWidget::onEnviarZV() {
    const QString caminho = imagemSelecionada();
    CVolumeCTR* estudo = volumeAtual();
    // Sending needs a selected file and a study with at least one element, whose name supplies the
    // number below.
    if (caminho.isEmpty() || !estudo || !estudo->elementos || estudo->elementos->elementos.isEmpty()) return;
    const CAtor* primeiro = estudo->elementos->elementos.first();
    bool numero = false;
    // The first six characters of the element's file name must form a number: "123456_x.stl" gives
    // 123456, while "model.stl" fails to convert and 0 is sent.
    const int atendimento = primeiro ? QFileInfo(primeiro->nome).fileName().left(6).toInt(&numero) : 0;
    CLoginNuvem login(QStringLiteral("Config"));
    const QString servidor = urlServidorImagens(login.app);
    // The word "erro" is the answer that stands for a server that is not configured; the user is
    // told and nothing is sent.
    if (servidor == QLatin1String("erro")) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QString::fromUtf8("O servidor de imagens não está configurado."),
                                 QStringLiteral("The image server is not configured.")));
        return;
    }
    const QString atd = QString::number(numero ? atendimento : 0);
    // All five places are filled in one call, so a percent sign inside the server's address is not
    // taken for another place. The number is used twice, for atd and for p.
    const QString url = QStringLiteral("%0/p/PostFile.aspx?nome=%1&atd=%2&p=%3&ovr=S&lwt=%4&painel=N")
                            .arg(servidor, QStringLiteral("m.jpg"), atd, atd,
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm")));
    // The transfer itself belongs to the hook; without one the request is only logged.
    if (m_enviarArquivo)
        m_enviarArquivo(url, caminho);
    else
        gravarLog(QStringLiteral("[GALERIA] envio nao disponivel: %1").arg(caminho));
}

void CGaleriaWidget::onAtualizar() {
    // The tree is disabled first because atualizarGaleria returns at once for an enabled one.
    m_arvore->setEnabled(false);
    atualizarGaleria();
}

void CGaleriaWidget::onEscolherPasta() {
    CInteracaoUsuario::PedidoArquivo p;
    p.pai = this;
    p.titulo = configuracaoGlobal()->traduzirFrase(QStringLiteral("Abrir arquivo..."));
    p.filtros =
        textoIdioma(QStringLiteral("Filtro (*.jpg *.jpg);;Todos (*)"), QStringLiteral("Filter (*.jpg *.jpg);;All (*)"))
            .split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QString arquivo = escolherArquivoUsuario(p);
    if (!arquivo.isEmpty()) {
        // The user picks a file, but only its folder is used.
        const QString pasta = QFileInfo(arquivo).absolutePath();
        m_pastaRaiz = QDir::cleanPath(pasta);
        // Without an image folder the keys depend on the chosen folder alone.
        m_pastaImagens.clear();
        limparGaleria();
        // The chosen folder itself, whatever the study was opened from.
        if (volumeAtual()) carregarPasta(pasta, QString());
        // Enabling marks the gallery as loaded, so atualizarGaleria keeps the chosen folder on
        // screen until the tree is disabled again, as onAtualizar does.
        m_arvore->setEnabled(true);
    }
    // The signal is sent even when the dialog was cancelled and the gallery stayed as it was.
    emit signalEscolherPasta();
}

void CGaleriaWidget::onGaleriaDoubleClicked(QListWidgetItem* item) {
    const auto dbg = [](const QString& t) { gravarLog(QStringLiteral("[GALERIA-DBG] ") + t); };
    if (!item) {
        dbg(QStringLiteral("galeriaItemClique item nulo"));
        return;
    }
    const QString caminho = item->statusTip().trimmed();
    if (caminho.isEmpty()) {
        dbg(QStringLiteral("galeriaItemClique caminho vazio"));
        return;
    }
    const QFileInfo info(caminho);
    QString absoluto = info.absoluteFilePath();
    if (absoluto.isEmpty()) absoluto = caminho;
    dbg(QStringLiteral("galeriaItemClique data=%1 tooltip=%2 caminho=%3 existe=%4 ext=%5")
            .arg(caminho, item->toolTip(), absoluto, info.exists() ? QStringLiteral("1") : QStringLiteral("0"),
                 info.suffix().toLower()));
    // PDFs and videos go to the desktop's own program, anything else to the viewer hook, or just
    // to the log when that hook is missing.
    if (ehPdf(absoluto) || ehVideo(absoluto)) {
        dbg(QStringLiteral("galeriaItemClique abrirExterno caminho=%1").arg(absoluto));
        abrirUrlDesktop(QUrl::fromLocalFile(absoluto));
    } else {
        dbg(QStringLiteral("galeriaItemClique abrirImageViewer caminho=%1").arg(absoluto));
        if (m_abrirImageViewer)
            m_abrirImageViewer(absoluto);
        else
            dbg(QStringLiteral("galeriaItemClique abrirImageViewer nao disponivel"));
    }
    // The slices are drawn again after either way of opening, provided a study with slice views is
    // there.
    CVolumeCTR* estudo = volumeAtual();
    if (estudo && estudo->cortes) estudo->cortes->renderizarCortes();
    dbg(QStringLiteral("galeriaItemClique renderAll concluido"));
}

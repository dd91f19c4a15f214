// The patient gallery alone over a study folder written here: the folder
// tree and its keys, the order of the thumbnails, the list heights, the
// stale mark, the commands of the context menu, the Delete key, the double
// click and the stamps.
#include "mainwindow/videos/ApoioVideos.h"

#include "app/TiposEstudo.h"
#include "app/ui/ImpressaoImagem.h"
#include "panels/CGaleriaWidget.h"
#include "platform/video/CGravadorVideo.h"
#include "support/AmbienteTeste.h"
#include "support/SondaVideo.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <sys/time.h>

using namespace ozra::teste;

namespace {

void imagem(const QString& caminho, QColor cor = Qt::red, QSize tamanho = QSize(40, 30)) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QImage i(tamanho, QImage::Format_RGB32);
    i.fill(cor);
    // PNG bytes whatever the name says (no TIFF writer is installed; the
    // gallery reads a picture by its content).
    ASSERT_TRUE(i.save(caminho, "PNG"));
}

/// Sets a file's modification time (seconds since the epoch).
void datar(const QString& caminho, qint64 segundos) {
    const timeval t[2] = {{segundos, 0}, {segundos, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(caminho).constData(), t), 0) << caminho.toStdString();
}

/// A folder study (open mode 0) at <home>/estudo, with its image folder
/// "estudo_imagens" beside it, and the gallery shown over it.
struct Galeria {
    RoteiroInstalado r;
    const char* idioma;
    CVolumeCTR estudo;
    std::unique_ptr<CGaleriaWidget> g;
    QString pasta = pastaPessoal() + QStringLiteral("/estudo");
    QString imagens = pastaPessoal() + QStringLiteral("/estudo_imagens");
    QStringList visualizados;
    explicit Galeria(const char* lingua = "pt-BR") : idioma(lingua) {
        prepararIdioma(idioma);
        QDir(pasta).removeRecursively();
        QDir(imagens).removeRecursively();
        QDir().mkpath(pasta);
        estudo.pastaEstudo = pasta;
        g = std::make_unique<CGaleriaWidget>();
        g->setVolumeAtual([this] { return &estudo; });
        g->setPastaImagens([this](const CVolumeCTR&) { return imagens; });
        g->setAbrirImageViewer([this](const QString& c) { visualizados << c; });
        g->resize(400, 700);
        g->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(g.get()));
        g->setGaleriaHabilitada(false);
    }
    QStringList nomes(const QString& chave) const {
        QStringList r;
        QListWidget* l = g->listaDaChave(chave);
        for (int i = 0; l && i < l->count(); ++i) r << QFileInfo(l->item(i)->statusTip()).fileName();
        return r;
    }
    /// The context menu of a folder list, answered with the entry `n`.
    void menu(QListWidget* lista, int n) {
        r.roteiro.responderMenu([n](QMenu* m) { return m->actions().value(n); });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), lista->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(lista->viewport(), &e);
    }
};

}  // namespace

// The shown folder's pictures, PDFs and videos in one list per folder,
// nested by path; hidden folders and "nada.jpg" left out; the image folder
// beside the study under its own name; a file from elsewhere under
// "Externo". Items carry the path as tool tip and status tip, the date and
// the absolute path; a PDF gets its mark, a video its first frame.
TEST(PainelGaleria, TheTreeFollowsTheFoldersAndSkipsWhatItShould) {
    Galeria t;
    imagem(t.pasta + "/a.jpg");
    imagem(t.pasta + "/B.PNG");
    imagem(t.pasta + "/sub/c.tif");
    imagem(t.pasta + "/sub/x/y/d.jpeg");
    imagem(t.pasta + "/.oculta/e.jpg");
    imagem(t.pasta + "/sub/nada.jpg");
    imagem(t.pasta + "/outro.bmp");
    gravarArquivo(t.pasta + "/laudo.pdf", "%PDF-1.4\n%%EOF\n");
    imagem(t.imagens + "/captura.jpg");
    {
        ozra::video::CGravadorVideo v;
        ASSERT_TRUE(v.iniciar({t.imagens + "/giro.mp4", 10, 80, 4}));
        ozra::video::QuadroVideo q = ozra::video::QuadroVideo::alocar(64, 48, ozra::video::FormatoPixel::Rgb);
        std::fill(q.dados.begin(), q.dados.end(), 200);
        ASSERT_TRUE(v.adicionar(q));
        ASSERT_TRUE(v.concluir());
    }
    t.g->atualizarGaleria();
    EXPECT_TRUE(t.g->arvore()->isEnabled());
    EXPECT_EQ(t.g->pastaRaiz(), QDir::cleanPath(t.pasta));
    EXPECT_EQ(t.g->chaves(), (QStringList{"", "estudo_imagens", "sub", "sub/x/y"}));
    QStringList raiz = t.nomes(QString());
    raiz.sort();
    EXPECT_EQ(raiz, (QStringList{"B.PNG", "a.jpg", "laudo.pdf"}));
    EXPECT_EQ(t.nomes("sub"), QStringList{"c.tif"});
    EXPECT_EQ(t.nomes("sub/x/y"), QStringList{"d.jpeg"});
    QStringList casoImagens = t.nomes("estudo_imagens");
    casoImagens.sort();
    EXPECT_EQ(casoImagens, (QStringList{"captura.jpg", "giro.mp4"}));
    // The tree: root named after the folder and open, sub-folders closed,
    // each folder's list in an untitled child.
    QTreeWidgetItem* raizItem = t.g->arvore()->topLevelItem(0);
    ASSERT_TRUE(raizItem);
    EXPECT_EQ(raizItem->text(0), QStringLiteral("estudo"));
    EXPECT_TRUE(raizItem->isExpanded());
    QTreeWidgetItem* sub = nullptr;
    for (int i = 0; i < raizItem->childCount(); ++i)
        if (raizItem->child(i)->text(0) == QLatin1String("sub")) sub = raizItem->child(i);
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->isExpanded());
    for (int i = 0; i < raizItem->childCount(); ++i) {
        if (raizItem->child(i)->text(0) == QLatin1String("estudo_imagens")) {
            EXPECT_TRUE(raizItem->child(i)->isExpanded());
        }
    }
    EXPECT_EQ(t.g->listaDaChave("sub")->objectName(), QStringLiteral("lstGaleria"));
    // Items.
    QListWidget* l = t.g->listaDaChave(QString());
    QListWidgetItem* pdf = nullptr;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->statusTip().endsWith("laudo.pdf")) pdf = l->item(i);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->toolTip(), pdf->statusTip());
    EXPECT_EQ(pdf->data(Qt::UserRole + 2).toString(), QFileInfo(t.pasta + "/laudo.pdf").absoluteFilePath());
    EXPECT_TRUE(pdf->data(Qt::UserRole + 1).toDateTime().isValid());
    EXPECT_EQ(pdf->icon().pixmap(48).toImage(), QIcon(QStringLiteral(":/img/img/pdf.png")).pixmap(48).toImage());
    QListWidget* lc = t.g->listaDaChave("estudo_imagens");
    for (int i = 0; i < lc->count(); ++i) {
        if (!lc->item(i)->statusTip().endsWith("giro.mp4")) continue;
        const QImage miniatura = lc->item(i)->icon().pixmap(64, 48).toImage();
        EXPECT_GT(qGray(miniatura.pixel(30, 20)), 150);  // the frame's grey 200
    }
    // A file from elsewhere, and one when no folder is shown yet.
    imagem(pastaPessoal() + "/fora/f.jpg");
    t.g->adicionarImagem(pastaPessoal() + "/fora/f.jpg");
    EXPECT_EQ(t.nomes("Externo"), QStringList{"f.jpg"});
    t.g->adicionarImagem(t.pasta + "/sub/nada.jpg");
    EXPECT_EQ(t.nomes("sub"), QStringList{"c.tif"});
    // A file added again keeps one item.
    t.g->adicionarImagem(t.pasta + "/sub/c.tif");
    t.g->adicionarImagem(t.pasta + "/sub/../sub/c.tif");
    EXPECT_EQ(t.nomes("sub"), QStringList{"c.tif"});
}

// Newest first; equal dates by path ignoring case, then exactly; files
// whose date cannot be read last.
TEST(PainelGaleria, ThumbnailsAreNewestFirstThenByPath) {
    Galeria t;
    t.g->atualizarGaleria();
    const struct {
        const char* nome;
        qint64 data;  ///< 0: the file does not exist
    } arquivos[] = {{"b.jpg", 1000},   {"A.jpg", 1000},   {"a.jpg", 1000},   {"novo.jpg", 5000},
                    {"velho.jpg", 10}, {"sumido.jpg", 0}, {"Sumido2.jpg", 0}};
    for (const auto& a : arquivos) {
        const QString c = t.pasta + "/" + a.nome;
        if (a.data) {
            imagem(c);
            datar(c, a.data);
        }
        t.g->adicionarImagem(c);
    }
    EXPECT_EQ(t.nomes(QString()),
              (QStringList{"novo.jpg", "A.jpg", "a.jpg", "b.jpg", "velho.jpg", "sumido.jpg", "Sumido2.jpg"}));
}

// With 175 × 175 thumbnails a list is 60 high empty, 187 with one item, 600
// from four on; the sizes of the menu apply to every list and later ones.
TEST(PainelGaleria, ListHeightsFollowTheThumbnailSize) {
    Galeria t;
    t.g->atualizarGaleria();
    imagem(t.pasta + "/um.jpg");
    t.g->adicionarImagem(t.pasta + "/um.jpg");
    QListWidget* l = t.g->listaDaChave(QString());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->maximumHeight(), 187);
    EXPECT_EQ(l->minimumHeight(), 187);
    for (int i = 2; i <= 4; ++i) {
        imagem(t.pasta + QStringLiteral("/%1.jpg").arg(i));
        t.g->adicionarImagem(t.pasta + QStringLiteral("/%1.jpg").arg(i));
    }
    EXPECT_EQ(l->maximumHeight(), 600);
    const struct {
        int entrada;
        int lado;
        int altura;  ///< of four items
    } casos[] = {{0, 350, 600}, {2, 87, 396}, {1, 175, 600}};
    for (const auto& c : casos) {
        t.menu(l, c.entrada);
        EXPECT_EQ(l->iconSize(), QSize(c.lado, c.lado));
        EXPECT_EQ(l->maximumHeight(), c.altura);
    }
    t.menu(l, 2);
    imagem(t.pasta + "/nova/n.jpg");
    t.g->adicionarImagem(t.pasta + "/nova/n.jpg");
    EXPECT_EQ(t.g->listaDaChave("nova")->iconSize(), QSize(87, 87));
    EXPECT_EQ(t.g->listaDaChave("nova")->maximumHeight(), 99);
    // "nada.jpg" makes no list at all.
    t.g->limparGaleria();
    t.g->adicionarImagem(t.pasta + "/nada.jpg");
    EXPECT_TRUE(t.g->chaves().isEmpty());
}

// Refreshing twice reloads once; Update always reloads; the Delete key
// deletes the selected files of every list at once, without a question.
TEST(PainelGaleria, StaleMarkUpdateAndTheDeleteKey) {
    Galeria t;
    imagem(t.pasta + "/a.jpg");
    imagem(t.pasta + "/sub/b.jpg");
    imagem(t.pasta + "/sub/c.jpg");
    t.g->atualizarGaleria();
    imagem(t.pasta + "/depois.jpg");
    t.g->atualizarGaleria();  // loaded: nothing
    EXPECT_EQ(t.g->imagens().size(), 3);
    t.menu(t.g->listaDaChave(QString()), 4);  // Update
    EXPECT_EQ(t.g->imagens().size(), 4);
    EXPECT_TRUE(t.g->arvore()->isEnabled());
    t.g->setGaleriaHabilitada(false);
    t.g->recarregar();
    EXPECT_EQ(t.g->imagens().size(), 4);

    QListWidget* raiz = t.g->listaDaChave(QString());
    QListWidget* sub = t.g->listaDaChave("sub");
    for (int i = 0; i < raiz->count(); ++i) raiz->item(i)->setSelected(raiz->item(i)->statusTip().endsWith("a.jpg"));
    sub->item(0)->setSelected(true);
    const QString naSub = sub->item(0)->statusTip();
    EXPECT_EQ(t.g->imagensSelecionadas().size(), 2);
    EXPECT_TRUE(t.g->imagemSelecionada().endsWith("a.jpg"));
    raiz->setFocus();
    QTest::keyClick(raiz, Qt::Key_Delete);
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(t.pasta + "/a.jpg"));
    EXPECT_FALSE(QFileInfo::exists(naSub));
    EXPECT_EQ(t.g->imagens().size(), 2);
    EXPECT_TRUE(t.g->imagensSelecionadas().isEmpty());
    EXPECT_TRUE(t.g->imagemSelecionada().isEmpty());
}

// Choose Folder loads the chosen file's folder itself, also for a study
// opened from one picture (whose own load keeps only the names that start
// like the picture's); cancelled, it changes nothing; without a study it
// empties the gallery and marks it loaded; the signal comes every time.
TEST(PainelGaleria, ChooseFolderLoadsTheChosenFolder) {
    Galeria t;
    QSignalSpy escolheu(t.g.get(), &CGaleriaWidget::signalEscolherPasta);
    const QString outra = pastaPessoal() + "/outra";
    imagem(outra + "/123456_a.jpg");
    imagem(outra + "/999999_b.jpg");
    imagem(outra + "/fundo/c.jpg");
    imagem(t.pasta + "/proprio.jpg");
    t.g->atualizarGaleria();
    t.estudo.tipoEstudo = kEstudoImagem;  // as if opened from a picture
    t.g->limparGaleria();
    t.g->carregarImagens(outra + "/123456_a.jpg");
    EXPECT_EQ(t.nomes(QString()), QStringList{"123456_a.jpg"});
    t.g->limparGaleria();
    t.g->atualizarGaleria();  // loaded: nothing
    t.g->adicionarImagem(t.pasta + "/proprio.jpg");

    // (A stale gallery is disabled: its menu opens once it is loaded.)
    t.r.roteiro.responderArquivo(outra + "/999999_b.jpg");
    t.menu(t.g->listaDaChave("Externo"), 5);
    EXPECT_EQ(t.r.roteiro.arquivosPedidos.last().titulo, QStringLiteral("Abrir arquivo..."));
    EXPECT_EQ(t.g->pastaRaiz(), QDir::cleanPath(outra));
    EXPECT_EQ(t.g->imagens().size(), 3);  // the folder itself, its sub-folder too
    EXPECT_TRUE(t.g->arvore()->isEnabled());

    t.r.roteiro.responderArquivo(QString());
    t.menu(t.g->listaDaChave(QString()), 5);
    EXPECT_EQ(t.g->imagens().size(), 3);
    EXPECT_EQ(t.g->pastaRaiz(), QDir::cleanPath(outra));

    t.g->setVolumeAtual([]() -> CVolumeCTR* { return nullptr; });
    t.r.roteiro.responderArquivo(outra + "/999999_b.jpg");
    t.menu(t.g->listaDaChave(QString()), 5);
    EXPECT_TRUE(t.g->imagens().isEmpty());
    EXPECT_TRUE(t.g->arvore()->isEnabled());
    EXPECT_EQ(escolheu.size(), 3);
}

// A double click: a picture goes to the window's image viewer, a PDF and a
// video to the desktop, each traced in the log; the print command asks the
// print dialog and prints nothing when it is cancelled.
TEST(PainelGaleria, DoubleClickOpensAndPrintAsks) {
    Galeria t;
    AbridorGravado desktop;
    imagem(t.pasta + "/foto.jpg");
    gravarArquivo(t.pasta + "/laudo.pdf", "%PDF-1.4\n%%EOF\n");
    gravarArquivo(t.pasta + "/filme.mp4", "nao e video");
    t.g->atualizarGaleria();
    QListWidget* l = t.g->listaDaChave(QString());
    ASSERT_EQ(l->count(), 3);
    QTest::qWait(50);
    ASSERT_TRUE(l->isVisible());
    for (int i = 0; i < l->count(); ++i) {
        const QRect r = l->visualItemRect(l->item(i));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(t.visualizados, QStringList{QFileInfo(t.pasta + "/foto.jpg").absoluteFilePath()});
    QStringList abertos;
    for (const QUrl& u : desktop.abertos) abertos << u.toLocalFile();
    abertos.sort();
    EXPECT_EQ(abertos, (QStringList{QFileInfo(t.pasta + "/filme.mp4").absoluteFilePath(),
                                    QFileInfo(t.pasta + "/laudo.pdf").absoluteFilePath()}));
    const QByteArray log = lerArquivo(configuracaoGlobal()->caminhoLog());
    EXPECT_TRUE(log.contains("[GALERIA-DBG] galeriaItemClique abrirImageViewer caminho="));
    EXPECT_TRUE(log.contains("[GALERIA-DBG] galeriaItemClique abrirExterno caminho="));
    EXPECT_TRUE(log.contains("existe=1 ext=pdf"));
    EXPECT_TRUE(log.contains("[GALERIA-DBG] galeriaItemClique renderAll concluido"));
    t.g->onGaleriaDoubleClicked(nullptr);
    EXPECT_TRUE(lerArquivo(configuracaoGlobal()->caminhoLog()).contains("galeriaItemClique item nulo"));

    // Print: nothing selected, nothing asked; selected, the dialog is asked.
    l->clearSelection();
    t.menu(l, 6);
    EXPECT_EQ(t.r.roteiro.impressoesPerguntadas, 0);
    l->item(0)->setSelected(true);
    t.menu(l, 6);
    EXPECT_EQ(t.r.roteiro.impressoesPerguntadas, 1);
}

// The picture printed at the page's top-left corner, as wide as the page.
TEST(PainelGaleria, APrintedPictureFillsThePageWidthFromTheTopLeft) {
    Galeria t;
    const QString foto = t.pasta + "/larga.png";
    imagem(foto, Qt::blue, QSize(200, 100));
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = pastaPessoal() + "/impresso.pdf";
    impressora.setOutputFileName(pdf);
    t.r.roteiro.imprimirResposta = true;
    ASSERT_TRUE(imprimirImagem(foto, &impressora));
    bool ok = false;
    const QString base = pastaPessoal() + "/pagina";
    rodar(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base},
        &ok);
    ASSERT_TRUE(ok);
    const QImage pagina(base + ".png");
    ASSERT_FALSE(pagina.isNull());
    const QRect v = impressora.pageLayout().paintRectPixels(20);
    // Blue across the top of the printable area, white well below half the
    // width's height.
    const QPoint topo = v.topLeft() + QPoint(v.width() / 2, v.width() / 8);
    EXPECT_GT(qBlue(pagina.pixel(topo)), 200);
    EXPECT_LT(qRed(pagina.pixel(topo)), 60);
    const QPoint abaixo = v.topLeft() + QPoint(v.width() / 2, v.width() * 3 / 4);
    EXPECT_GT(qRed(pagina.pixel(abaixo)), 200);
    // Cancelled: nothing.
    t.r.roteiro.imprimirResposta = false;
    EXPECT_FALSE(imprimirImagem(foto, &impressora));
}

// The stamps: the PNGs of "Carimbos/" by name, path as tool and status tip;
// a double click hands the item on.
TEST(PainelGaleria, TheStampsListTheCarimbosFolder) {
    Galeria t;
    const QString pasta = caminhoDados(QStringLiteral("Carimbos"));
    imagem(pasta + "/b.png", Qt::green);
    imagem(pasta + "/A.png", Qt::blue);
    imagem(pasta + "/nao.jpg");
    t.g->carregarCarimbos();
    QListWidget* c = t.g->carimbos();
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->item(0)->statusTip(), pasta + "/A.png");
    EXPECT_EQ(c->item(1)->toolTip(), pasta + "/b.png");
    EXPECT_EQ(c->iconSize(), QSize(50, 50));
    EXPECT_EQ(c->height(), 115);
    EXPECT_TRUE(t.g->carimboSelecionado().isEmpty());
    QList<QListWidgetItem*> duplo;
    QObject::connect(t.g.get(), &CGaleriaWidget::signalCarimboDoubleClicked, [&](QListWidgetItem* i) { duplo << i; });
    QTest::mouseClick(c->viewport(), Qt::LeftButton, {}, c->visualItemRect(c->item(1)).center());
    QTest::mouseDClick(c->viewport(), Qt::LeftButton, {}, c->visualItemRect(c->item(1)).center());
    ASSERT_EQ(duplo.size(), 1);
    EXPECT_EQ(duplo.first(), c->item(1));
    EXPECT_EQ(t.g->carimboSelecionado(), pasta + "/b.png");
    t.g->carregarCarimbos();
    EXPECT_EQ(c->count(), 2);
}

// The context menu in English: the translation table's texts for the
// first five, the English texts for the last three.
TEST(PainelGaleria, TheContextMenuSpeaksEnglish) {
    Galeria t("en-US");
    imagem(t.pasta + "/a.jpg");
    t.g->atualizarGaleria();
    QStringList rotulos;
    t.r.roteiro.responderMenu([&rotulos](QMenu* m) {
        for (QAction* a : m->actions()) rotulos << a->text();
        return nullptr;
    });
    QListWidget* l = t.g->listaDaChave(QString());
    ASSERT_TRUE(l);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), l->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(l->viewport(), &e);
    EXPECT_EQ(rotulos, (QStringList{"Large images", "Medium images", "Small images", "Delete", "Update",
                                    "Choose Folder", "Print", "Send to ZV"}));
}

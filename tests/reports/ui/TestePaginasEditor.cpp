// The report editor window's pages: the cut-series expansion of Save to
// patient (its cases as a table, with the trace it writes, the question,
// and one Undo taking its pages back), the thumbnails' size and pixels,
// the page slots, and Copy, Paste and Delete acting on pages while the
// page list has the focus.

#include "JanelaEditor.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/ui/PageListWidget.h"
#include "reports/ui/ReportPagePanel.h"
#include "stores/LayoutImpressao.h"
#include "support/Espera.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QListWidget>
#include <QProcess>

using namespace ozra::teste;

namespace {

QStringList lerTraco(const QString& pasta) {
    QFile f(QDir(pasta).filePath(QStringLiteral("_pg_debug.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/// A picture of one colour: each page of a series shows its own.
QString gravarCor(const QString& caminho, QRgb cor) {
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(cor);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    EXPECT_TRUE(img.save(caminho)) << caminho.toStdString();
    return caminho;
}

CDesenho* imagem(const QString& referencia, int fase) {
    CDesenho* d = novoObjeto(10, 40, 40, 400, 300, referencia);
    d->Fase = fase;
    d->tag = QStringLiteral("OZ_MARCA");
    d->previewImagemB64 = QStringLiteral("AAAA");
    return d;
}

/// The file names of the pictures of every page, page by page.
QMap<int, QStringList> imagensPorPagina(const CPaginaImpressao* d, const QString& pasta) {
    QMap<int, QStringList> r;
    for (const CDesenho* o : d->desenhos)
        if (o->tipo == 10) r[o->Fase < 1 ? 1 : o->Fase] << QFileInfo(resolveAvulsasPath(o->texto, pasta)).fileName();
    return r;
}

}  // namespace

TEST(PaginasEditorRelatorio, CutSeriesExpansionCases) {
    struct Caso {
        const char* nome;
        QStringList arquivos;       // files in the patient's "Imagens" folder
        QStringList pagina1;        // pictures placed on page 1 (names in that folder)
        QStringList outrasPaginas;  // one picture per further page (2, 3, ...)
        int resposta;
        bool aceito;
        QMap<int, QStringList> esperado;
        const char* ultimaLinha;  // the trace's last line starts so
    };
    const int sim = CInteracaoUsuario::Sim;
    const Caso casos[] = {
        {"three more pages in order, the old page after them",
         {"Cortes_Pg1_01.jpg", "Cortes_Pg2_01.jpg", "Cortes_Pg3_01.jpg", "Cortes_Pg10.jpg", "outra.jpg"},
         {"Cortes_Pg1_01.jpg"},
         {"outra.jpg"},
         sim,
         true,
         {{1, {"Cortes_Pg1_01.jpg"}},
          {2, {"Cortes_Pg2_01.jpg"}},
          {3, {"Cortes_Pg3_01.jpg"}},
          {4, {"Cortes_Pg10.jpg"}},
          {5, {"outra.jpg"}}},
         "pagina 10 criada: newPageNumber="},
        {"a page already present is not made again",
         {"Cortes_Pg1_01.jpg", "Cortes_Pg2_01.jpg", "Cortes_Pg3_01.jpg"},
         {"Cortes_Pg1_01.jpg"},
         {"Cortes_Pg2_01.jpg"},
         sim,
         true,
         {{1, {"Cortes_Pg1_01.jpg"}}, {2, {"Cortes_Pg3_01.jpg"}}, {3, {"Cortes_Pg2_01.jpg"}}},
         "pagina 3 criada: newPageNumber="},
        {"a lone page-1 picture",
         {"Panoramica_Pg1.jpg", "Outra_Pg1.jpg"},
         {"Panoramica_Pg1.jpg"},
         {},
         sim,
         false,
         {{1, {"Panoramica_Pg1.jpg"}}},
         "abort: nenhuma candidata resolveu"},
        {"the mark ignores case",
         {"Cortes_pg1.JPG", "Cortes_pg2.JPG"},
         {"Cortes_pg1.JPG"},
         {},
         sim,
         true,
         {{1, {"Cortes_pg1.JPG"}}, {2, {"Cortes_pg2.JPG"}}},
         "pagina 2 criada"},
        {"Pg12 is no page-1 mark",
         {"Cortes_Pg12.jpg", "Cortes_Pg2.jpg"},
         {"Cortes_Pg12.jpg"},
         {},
         sim,
         false,
         {{1, {"Cortes_Pg12.jpg"}}},
         "abort: nenhuma imagem _Pg1_ encontrada na pagina 1"},
        {"of two siblings of one page the first by name wins",
         {"Cortes_Pg1_a.jpg", "Cortes_Pg2_b.jpg", "Cortes_Pg2_a.jpg"},
         {"Cortes_Pg1_a.jpg"},
         {},
         sim,
         true,
         {{1, {"Cortes_Pg1_a.jpg"}}, {2, {"Cortes_Pg2_a.jpg"}}},
         "pagina 2 criada"},
        {"No keeps the document",
         {"Cortes_Pg1_01.jpg", "Cortes_Pg2_01.jpg"},
         {"Cortes_Pg1_01.jpg"},
         {},
         CInteracaoUsuario::Nao,
         false,
         {{1, {"Cortes_Pg1_01.jpg"}}},
         "abort: usuario optou por nao usar multiplas paginas"},
        {"a missing picture is skipped",
         {"Cortes_Pg2_01.jpg"},
         {"Cortes_Pg1_01.jpg"},
         {},
         sim,
         false,
         {{1, {"Cortes_Pg1_01.jpg"}}},
         "abort: nenhuma candidata"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EditorTeste e;
        const QString imagens = e.paciente + QStringLiteral("/Imagens");
        QRgb cor = qRgb(10, 20, 30);
        for (const QString& a : c.arquivos) gravarCor(imagens + QLatin1Char('/') + a, cor += 0x102030);
        auto* d = new CPaginaImpressao();
        d->Largura = 210;
        d->Altura = 297;
        const int fase1 = c.outrasPaginas.isEmpty() ? 0 : 1;
        for (const QString& a : c.pagina1)
            d->desenhos << imagem(toAvulsasPath(imagens + QLatin1Char('/') + a, e.paciente), fase1);
        d->desenhos << novoObjeto(7, 40, 400, 400, 460, QStringLiteral("Laudo"));
        d->desenhos.last()->Fase = fase1;
        int p = 2;
        for (const QString& a : c.outrasPaginas)
            d->desenhos << imagem(toAvulsasPath(imagens + QLatin1Char('/') + a, e.paciente), p++);
        e.janela->setReport(d, e.pedido());
        ReportCanvas* canvas = e.janela->canvas();
        const int paginasAntes = canvas->pageCount();
        const int desfazerAntes = canvas->undoCount();
        e.roteiro.roteiro.responder(c.resposta);

        EXPECT_EQ(ReportEditorWindow::expandCortesPagination(d, canvas, e.paciente), c.aceito);
        EXPECT_EQ(imagensPorPagina(d, e.paciente), c.esperado);
        const QStringList traco = lerTraco(e.paciente);
        ASSERT_FALSE(traco.isEmpty());
        EXPECT_TRUE(traco.first().startsWith(QStringLiteral("=== expandCortesPagination patientFolder=[")));
        EXPECT_TRUE(traco.last().startsWith(QLatin1String(c.ultimaLinha))) << traco.last().toStdString();
        const int perguntas = e.perguntas();
        const bool perguntou = traco.join(QLatin1Char('\n')).contains(QStringLiteral("seed escolhido="));
        EXPECT_EQ(perguntas, perguntou ? 1 : 0);
        if (perguntou) {
            const auto& m = e.roteiro.roteiro.mostradas.last();
            EXPECT_EQ(m.titulo, QStringLiteral("Multiplas paginas"));
            EXPECT_EQ(m.padrao, CInteracaoUsuario::Sim);
        }
        if (QString::fromLatin1(c.nome).startsWith(QLatin1String("a page already"))) {
            EXPECT_TRUE(traco.contains(QStringLiteral("pagina 2 -> alreadyPresent=sim")));
        }
        // Every new page is page 1 copied with only its picture changed:
        // the copy drops page 1's markers and preview and names its picture
        // in the patient folder's stored form.
        int copias = 0;
        for (const CDesenho* o : d->desenhos) {
            if (o->tipo == 7) {
                EXPECT_EQ(o->texto, QStringLiteral("Laudo"));
            }
            if (o->tipo != 10 || !o->tag.isEmpty()) continue;
            ++copias;
            EXPECT_TRUE(o->previewImagemB64.isEmpty());
            EXPECT_TRUE(o->texto.startsWith(QStringLiteral("[avulsas]"))) << o->texto.toStdString();
        }
        EXPECT_EQ(copias, canvas->pageCount() - paginasAntes);
        EXPECT_EQ(d->desenhos.size(), (c.pagina1.size() + 1) * (1 + copias) + c.outrasPaginas.size());
        if (c.aceito && canvas->pageCount() > paginasAntes) {
            // One Undo takes every made page back.
            EXPECT_EQ(canvas->undoCount(), desfazerAntes + 1);
            ASSERT_TRUE(canvas->undo());
            EXPECT_EQ(canvas->pageCount(), paginasAntes);
            EXPECT_EQ(d->desenhos.size(), c.pagina1.size() + 1 + c.outrasPaginas.size());
        } else {
            EXPECT_EQ(canvas->pageCount(), paginasAntes);
        }
    }
}

TEST(PaginasEditorRelatorio, ExpansionTraceAppendsOneRunPerCallAndAnEmptyFolderWritesNothing) {
    EditorTeste e;
    auto* d = new CPaginaImpressao();
    e.janela->setReport(d, e.pedido());
    EXPECT_FALSE(ReportEditorWindow::expandCortesPagination(d, e.janela->canvas(), e.paciente));
    EXPECT_FALSE(ReportEditorWindow::expandCortesPagination(d, e.janela->canvas(), e.paciente));
    EXPECT_FALSE(ReportEditorWindow::expandCortesPagination(nullptr, e.janela->canvas(), e.paciente));
    const QStringList traco = lerTraco(e.paciente);
    ASSERT_EQ(traco.size(), 6);
    EXPECT_EQ(traco[1], QStringLiteral("abort: nenhuma imagem _Pg1_ encontrada na pagina 1"));
    EXPECT_EQ(traco[2], traco[0]);
    EXPECT_EQ(traco[5], QStringLiteral("abort: rel/desenhos/canvas nulo"));
    ReportEditorWindow::appendPaginationDebug(QString(), QStringLiteral("x"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("_pg_debug.txt")));
}

TEST(PaginasEditorRelatorio, SaveToPatientWithYesAddsTheSeriesPagesShowsTheirThumbnailsAndExportsThreePdfPages) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    const QString imagens = e.paciente + QStringLiteral("/Imagens");
    const QRgb cores[] = {qRgb(220, 0, 0), qRgb(0, 180, 0), qRgb(0, 0, 220)};
    for (int i = 0; i < 3; ++i) gravarCor(imagens + QStringLiteral("/Corte_1x1_t_1_Pg%1_01.jpg").arg(i + 1), cores[i]);
    const QString relatorio = e.paciente + QStringLiteral("/laudo.rel.xml");
    {
        auto d = std::make_unique<CPaginaImpressao>();
        d->Largura = 210;
        d->Altura = 297;
        CDesenho* o = novoObjeto(10, 0, 0, 840, 1188,
                                 toAvulsasPath(imagens + QStringLiteral("/Corte_1x1_t_1_Pg1_01.jpg"), e.paciente));
        o->estiloImagem = QStringLiteral("S");
        d->desenhos << o;
        ASSERT_TRUE(salvarRelatorioQUZ(d.get(), relatorio));
    }
    ASSERT_TRUE(w.openReportFile(e.pedido(relatorio), false));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    e.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    w.saveReportToPatient();
    EXPECT_EQ(e.perguntas(), 1);
    ASSERT_EQ(w.canvas()->pageCount(), 3);
    EXPECT_EQ(w.pagePanel()->pageList()->count(), 3);
    // Each thumbnail shows its own picture.
    for (int i = 0; i < 3; ++i) {
        const QImage mini = w.pagePanel()->pageList()->item(i)->icon().pixmap(141, 200).toImage();
        ASSERT_FALSE(mini.isNull());
        EXPECT_TRUE(perto(mini.pixelColor(mini.width() / 2, mini.height() / 2), QColor(cores[i]), 40))
            << "page " << i + 1 << " " << cor(mini.pixelColor(mini.width() / 2, mini.height() / 2));
    }
    const QStringList traco = lerTraco(e.paciente);
    EXPECT_TRUE(traco.contains(QStringLiteral("pagina 3 criada: newPageNumber=3")));
    // The saved report holds the three pages.
    ASSERT_FALSE(w.lastWrittenFiles().isEmpty());
    std::unique_ptr<CPaginaImpressao> lido = carregarLayoutImpressao(w.lastWrittenFiles().first());
    ASSERT_TRUE(lido);
    EXPECT_EQ(imagensPorPagina(lido.get(), e.paciente).size(), 3);

    w.exportPdf();
    QString pdf;
    for (const QString& f : w.lastWrittenFiles())
        if (f.endsWith(QStringLiteral(".pdf"))) pdf = f;
    ASSERT_FALSE(pdf.isEmpty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))));
    QTemporaryDir saida;
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), pdf,
                                           saida.filePath(QStringLiteral("p"))});
    ASSERT_TRUE(ppm.waitForFinished(30000));
    const QStringList paginas = QDir(saida.path()).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(paginas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QImage img(saida.filePath(paginas[i]));
        EXPECT_TRUE(perto(img.pixelColor(img.width() / 2, img.height() / 2), QColor(cores[i]), 40)) << i + 1;
    }
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor");
    QDir().mkpath(pasta);
    w.grab().save(QDir(pasta).filePath(QStringLiteral("cut-series-pages.png")));
}

TEST(PaginasEditorRelatorio, ThumbnailOfAnA4PageIs141By200WithEveryObjectWhateverItsPage) {
    auto d = std::make_unique<CPaginaImpressao>();
    d->Largura = 210;
    d->Altura = 297;
    d->CorFundo = static_cast<std::int32_t>(0xFFFFFFFFu);
    d->desenhos << quadroCheio(0, 0, 420, 1188, qRgb(200, 0, 0), 7);
    const QImage mini = ReportEditorWindow::renderPageThumbnail(d.get(), QString(), 0);
    EXPECT_EQ(mini.size(), QSize(141, 200));
    EXPECT_TRUE(perto(mini.pixelColor(30, 100), QColor(200, 0, 0), 30)) << cor(mini.pixelColor(30, 100));
    EXPECT_TRUE(perto(mini.pixelColor(120, 100), Qt::white, 10)) << cor(mini.pixelColor(120, 100));
    d->Largura = 0;
    d->Altura = 0;
    EXPECT_EQ(ReportEditorWindow::renderPageThumbnail(d.get(), QString(), 0).size(), QSize(141, 200));
    d->Largura = 400;
    d->Altura = 100;
    EXPECT_EQ(ReportEditorWindow::renderPageThumbnail(d.get(), QString(), 0).size(), QSize(150, 37));
}

TEST(PaginasEditorRelatorio, RemovingTheOnlyPageDoesNothingAndDuplicatingPage2Of3ShowsTheCopyAsPage4) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    w.setReport(paginaComQuadro(), e.pedido());
    w.removePage(1);
    EXPECT_EQ(w.canvas()->pageCount(), 1);
    EXPECT_EQ(w.report()->desenhos.size(), 1);
    EXPECT_FALSE(w.isModified());

    const QRgb cores[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
    auto* tres = new CPaginaImpressao();
    tres->Largura = 150;
    tres->Altura = 90;
    for (int p = 1; p <= 3; ++p) tres->desenhos << quadroCheio(10, 10, 500, 300, cores[p - 1], p);
    w.setReport(tres, e.pedido());
    w.duplicatePage(2);
    ASSERT_EQ(w.canvas()->pageCount(), 4);
    EXPECT_EQ(w.canvas()->currentPage(), 4);
    EXPECT_EQ(w.pagePanel()->currentPage(), 4);
    EXPECT_TRUE(w.pagePanel()->canPaste());
    ASSERT_EQ(w.report()->desenhos.size(), 4);
    EXPECT_EQ(w.report()->desenhos[3]->Fase, 4);
    EXPECT_EQ(static_cast<QRgb>(w.report()->desenhos[3]->cor), cores[1]);
    const QImage mini = w.pagePanel()->pageList()->item(3)->icon().pixmap(150, 90).toImage();
    EXPECT_TRUE(perto(mini.pixelColor(mini.width() / 2, mini.height() / 2), QColor(cores[1]), 30));
    EXPECT_TRUE(w.isModified());
}

TEST(PaginasEditorRelatorio, WithThePageListFocusedCopyPasteAndDeleteActOnPagesElseOnTheObject) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    w.setReport(paginaComQuadro(), e.pedido());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    PageListWidget* lista = w.pagePanel()->pageList();
    // Delete on a one-page report removes nothing and marks nothing.
    ASSERT_TRUE(pressionarNoFoco(lista, Qt::Key_Delete));
    rodarPor(150);
    EXPECT_EQ(w.report()->desenhos.size(), 1);
    EXPECT_FALSE(w.isModified());
    ASSERT_TRUE(w.pagePanel()->hasListFocus());
    ASSERT_TRUE(pressionarNoFoco(lista, Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(esperarAte([&] { return w.pagePanel()->canPaste(); }));
    ASSERT_TRUE(pressionarNoFoco(lista, Qt::Key_V, Qt::ControlModifier));
    ASSERT_TRUE(esperarAte([&] { return w.canvas()->pageCount() == 2; }));
    EXPECT_EQ(w.canvas()->currentPage(), 2);
    EXPECT_EQ(lista->count(), 2);
    ASSERT_EQ(w.report()->desenhos.size(), 2);
    EXPECT_EQ(w.report()->desenhos[1]->Fase, 2);
    // Delete with the list focused removes the current page.
    ASSERT_TRUE(pressionarNoFoco(lista, Qt::Key_Delete));
    ASSERT_TRUE(esperarAte([&] { return w.canvas()->pageCount() == 1; }));
    EXPECT_EQ(w.report()->desenhos.size(), 1);

    // With the focus elsewhere: the selected object is copied, pasted and
    // deleted, the pages stay.
    QAbstractButton* outro = w.toolButtons()->button(0);
    w.canvas()->selectObject(0);
    ASSERT_TRUE(pressionarNoFoco(outro, Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(esperarAte([&] { return w.canvas()->hasCopiedObject(); }));
    ASSERT_TRUE(pressionarNoFoco(outro, Qt::Key_V, Qt::ControlModifier));
    ASSERT_TRUE(esperarAte([&] { return w.report()->desenhos.size() == 2; }));
    EXPECT_EQ(w.canvas()->pageCount(), 1);
    w.canvas()->deleteSelection();
    ASSERT_EQ(w.report()->desenhos.size(), 1);
    w.canvas()->selectObject(0);
    ASSERT_TRUE(pressionarNoFoco(outro, Qt::Key_Delete));
    EXPECT_TRUE(esperarAte([&] { return w.report()->desenhos.isEmpty(); }));
}

TEST(PaginasEditorRelatorio, PageEditsInAReadOnlyWindowDoNothingButCopyAndChangePageWork) {
    EditorTeste e;
    const QString arquivo = e.paciente + QStringLiteral("/r.rel.xml");
    {
        auto d = std::make_unique<CPaginaImpressao>();
        d->Largura = 150;
        d->Altura = 90;
        for (int p = 1; p <= 2; ++p) d->desenhos << quadroCheio(10, 10, 100, 100, qRgb(200, 0, 0), p);
        ASSERT_TRUE(salvarRelatorioQUZ(d.get(), arquivo));
    }
    ASSERT_TRUE(e.janela->openReportFile(e.pedido(arquivo), true));
    ReportEditorWindow& w = *e.janela;
    ASSERT_EQ(w.canvas()->pageCount(), 2);
    w.addPage();
    w.removePage(1);
    w.duplicatePage(1);
    w.copyPage(2);
    EXPECT_TRUE(w.pagePanel()->canPaste());
    w.pastePage();
    EXPECT_EQ(w.canvas()->pageCount(), 2);
    w.changePage(2);
    EXPECT_EQ(w.canvas()->currentPage(), 2);
    EXPECT_FALSE(w.isModified());
}

TEST(PaginasEditorRelatorio, AReorderOfTheThumbnailsReordersThePagesAndTheirThumbnailsOnceUndoable) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    const QRgb cores[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
    auto* d = new CPaginaImpressao();
    d->Largura = 150;
    d->Altura = 90;
    for (int p = 1; p <= 3; ++p) d->desenhos << quadroCheio(10, 10, 500, 300, cores[p - 1], p);
    w.setReport(d, e.pedido());
    w.refreshThumbnails();
    // The page list's drag (its own test drives it with the pointer) ends in
    // this signal: the third page moved to the top.
    emit w.pagePanel()->pagesReordered({3, 1, 2});
    auto corDaPagina = [&](int pagina) {
        for (const CDesenho* o : w.report()->desenhos)
            if (o->Fase == pagina) return static_cast<QRgb>(o->cor);
        return QRgb(0);
    };
    EXPECT_EQ(corDaPagina(1), cores[2]);
    EXPECT_EQ(corDaPagina(2), cores[0]);
    EXPECT_EQ(corDaPagina(3), cores[1]);
    const QImage mini = w.pagePanel()->pageList()->item(0)->icon().pixmap(150, 90).toImage();
    EXPECT_TRUE(perto(mini.pixelColor(mini.width() / 2, mini.height() / 2), QColor(cores[2]), 30));
    EXPECT_TRUE(w.isModified());
    ASSERT_TRUE(w.canvas()->undo());
    EXPECT_EQ(corDaPagina(1), cores[0]);
}

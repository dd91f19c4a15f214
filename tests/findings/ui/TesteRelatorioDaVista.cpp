// The report file and its drawings in the findings view, reached as a user
// reaches them: a three-page report the test writes (a picture whose file
// is there, one whose file was removed but whose preview remains, spoken-
// report links) with two findings drawings of another group beside it in
// ".pivex.pt"; the report opened in the editor and "Open in Pivex"
// clicked; an image unlocked with the document's context menu and dragged
// with the mouse; "Salvar anotacoes" and "Voltar ao relatorio" clicked; the
// report file read back with the report reader.
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/JanelaCanvas.h"
#include "reports/ui/JanelaCanvasPainel.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"
#include "stores/LayoutImpressao.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"

#include "CatalogoTeste.h"
#include "GestosTeste.h"
#include "PdfTeste.h"
#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace ozra::teste;

namespace {

const QColor kVerde(20, 200, 40);     // the picture whose file is there
const QColor kVermelho(230, 20, 20);  // the picture only its preview shows
const QColor kAmarelo(240, 220, 0);   // the stored findings drawings

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    QDir().mkpath(pasta);
    return pasta;
}

QByteArray bytesDe(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pngBase64(const QColor& cor, const QSize& tamanho) {
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return QString::fromLatin1(dados.toBase64());
}

/// A findings arrow as the view stores it, on a region, in another group.
CDesenho* setaGuardada(const char* ref, const char* regiao, const char* rotulo, int fase, double x) {
    CDesenho* d = novoObjeto(4, x, 200, x + 120, 300);
    d->tag = QStringLiteral("%1\nOZ_LOC_REF=%2\nOZ_LOC_LABEL=%3")
                 .arg(QLatin1String(ref), QLatin1String(regiao), QLatin1String(rotulo));
    d->grupoVisivel = QStringLiteral("outro");
    d->cor = static_cast<std::int32_t>(kAmarelo.rgba());
    d->espessura = 6;
    d->Fase = fase;
    return d;
}

/// The report of the tests opened in the editor (read-only or not) and the
/// view entered, with the odontogram of the tests loaded. With `modelo` the
/// report is a shared template in a folder of its own ("Impressao"), not
/// the patient's, and the drawings stored beside it are another patient's.
struct VistaRelatorio {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    VistaInstalada instalada;
    EditorTeste e;
    ReportPivexView* vista = nullptr;
    ReportCanvas* doc = nullptr;
    ReportPivexAnnotationCanvas* odonto = nullptr;
    QString relatorio = e.paciente + QStringLiteral("/laudo.rel.xml");
    QString anotacoes = e.paciente + QStringLiteral("/laudo.pivex.pt");
    QString foto = e.paciente + QStringLiteral("/foto.png");
    QString sumida = e.paciente + QStringLiteral("/sumida.png");
    QString figura;
    QByteArray gravado;  ///< the report file's bytes as the test wrote them

    /// `antes` runs once the files are written, before the report opens; a
    /// `modelo` report lies in the data folder's templates, not in the case.
    explicit VistaRelatorio(bool somenteLeitura = false, const std::function<void(VistaRelatorio&)>& antes = {},
                            bool modelo = false) {
        if (modelo) {
            relatorio = e.tmp.filePath(QStringLiteral("Impressao/laudo.rel.xml"));
            anotacoes = e.tmp.filePath(QStringLiteral("Impressao/laudo.pivex.pt"));
        }
        gravarCatalogoTeste({{1, "Carie", "CX", 0xFFE03030}, {2, "Restauracao", "RES", 0xFF2050D0}});
        QImage verde(100, 80, QImage::Format_RGB32);
        verde.fill(kVerde);
        verde.save(foto);
        auto d = std::make_unique<CPaginaImpressao>();
        d->Largura = 150;
        d->Altura = 90;
        d->PageCount = 3;
        d->desenhos << quadroCheio(20, 20, 120, 80, qRgb(30, 60, 200), 1);
        CDesenho* imagem = novoObjeto(10, 200, 60, 300, 140, foto);
        imagem->estiloImagem = QStringLiteral("N");
        imagem->Fase = 1;
        d->desenhos << imagem;
        CDesenho* previa = novoObjeto(10, 360, 60, 460, 140, sumida);
        previa->estiloImagem = QStringLiteral("N");
        previa->previewImagemB64 = pngBase64(kVermelho, QSize(100, 80));
        previa->IdOrigemLaudoFalado = 7;
        previa->Fase = 1;
        d->desenhos << previa;
        CDesenho* falado = quadroCheio(20, 20, 120, 80, qRgb(30, 60, 200), 2);
        falado->IdOrigemLaudoFalado = 9;
        d->desenhos << falado << quadroCheio(20, 20, 120, 80, qRgb(30, 60, 200), 3);
        if (!salvarRelatorioQUZ(d.get(), relatorio)) return;
        gravado = bytesDe(relatorio);
        QList<CDesenho*> guardados{setaGuardada("CX", "D11", "11", 1, 60), setaGuardada("RES", "D21", "21", 2, 300)};
        const bool escrito = salvarArrayOfDesenho(anotacoes, guardados);
        qDeleteAll(guardados);
        if (antes) antes(*this);
        if (!escrito || !e.janela->openReportFile(e.pedido(relatorio), somenteLeitura)) return;
        pastaModelo = arquivosDaPasta(QFileInfo(relatorio).absolutePath());
        entrar();
    }
    /// The report's folder as the test wrote it: each file with its bytes.
    QMap<QString, QByteArray> pastaModelo;
    static QMap<QString, QByteArray> arquivosDaPasta(const QString& pasta) {
        QMap<QString, QByteArray> r;
        for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden))
            r.insert(f.fileName(), bytesDe(f.filePath()));
        return r;
    }
    QMap<QString, QByteArray> pastaDoRelatorio() const { return arquivosDaPasta(QFileInfo(relatorio).absolutePath()); }
    /// A button of the editor's ribbon clicked.
    void clicarFaixa(const char* comando) {
        for (QAbstractButton* b : e.janela->ribbon()->findChildren<QAbstractButton*>())
            if (b->property("ribbonCommand").toString() == QLatin1String(comando)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no " << comando << " on the ribbon";
    }
    void entrar() {
        vista = entrarNaVista(e, QSize(1500, 1000));
        if (!vista) return;
        doc = vista->documentCanvas();
        odonto = mostrarOdontogramaTeste(vista, e.paciente, figura);
    }
    bool pronta() const { return vista && doc && odonto; }
    template <typename T>
    T* filho(const char* nome) const {
        return vista->findChild<T*>(QLatin1String(nome));
    }
    QStringList referenciasMarcadas() const {
        QStringList r;
        for (int i = 0; i < vista->markedTable()->rowCount(); ++i) r << vista->markedTable()->item(i, 2)->text();
        return r;
    }
    /// The working copy's object showing `arquivo`, or null.
    CDesenho* objetoDe(const QString& arquivo) const {
        for (CDesenho* d : doc->report()->desenhos)
            if (d->texto == arquivo) return d;
        return nullptr;
    }
    QList<const CDesenho*> autos() const {
        QList<const CDesenho*> r;
        for (const CDesenho* d : doc->report()->desenhos)
            if (d->grupoVisivel == QLatin1String("auto")) r << d;
        return r;
    }
    /// The picture unlocked with the document's context menu (a right click,
    /// answered
    /// through the menu seam) and dragged by `passo` document pixels.
    bool destravarEMover(const QPointF& passo) {
        CDesenho* imagem = objetoDe(foto);
        if (!imagem) return false;
        const QPointF centro(250, 100);
        e.roteiro.roteiro.responderMenu([](QMenu* m) -> QAction* {
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String("menuUnlockImage")) return a;
            ADD_FAILURE() << "no unlock entry among " << m->actions().size();
            return nullptr;
        });
        // A right click: the canvas opens its menu at the release.
        const QPointF p = doc->toWidgetPoint(centro);
        enviarMouse(doc, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        enviarMouse(doc, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        if (!doc->isImageUnlockedForFindings(imagem)) {
            ADD_FAILURE() << "the menu did not unlock the picture; menus asked: "
                          << e.roteiro.roteiro.menusPedidos.size();
            return false;
        }
        const QPointF antes(imagem->x, imagem->y);
        arrastarWidget(doc, doc->toWidgetPoint(centro), doc->toWidgetPoint(centro + passo));
        const bool movida =
            std::abs(imagem->x - antes.x() - passo.x()) < 1.5 && std::abs(imagem->y - antes.y() - passo.y()) < 1.5;
        if (!movida) ADD_FAILURE() << "moved to " << imagem->x << ", " << imagem->y;
        return movida;
    }
    /// The arrow tool and a description chosen, then a drag on the page shown.
    CDesenho* desenharAchado(const char* ref, const char* nome, const QPointF& de, const QPointF& ate) {
        for (QToolButton* b : vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton")))
            if (b->property("tool").toInt() == 4) {
                filho<QDockWidget>("pivexDockTools")->raise();
                QTest::qWait(20);
                b->click();
            }
        doc->setPivexDescription(QLatin1String(ref), QLatin1String(nome));
        const int antes = doc->report()->desenhos.size();
        arrastarWidget(doc, doc->toWidgetPoint(de), doc->toWidgetPoint(ate));
        return doc->report()->desenhos.size() == antes + 1 ? doc->report()->desenhos.last() : nullptr;
    }
    void clicar(const char* botao, const char* doca = nullptr) {
        if (doca)
            if (QDockWidget* d = filho<QDockWidget>(doca)) d->raise();
        QTest::qWait(20);
        QTest::mouseClick(filho<QPushButton>(botao), Qt::LeftButton);
    }
    /// "Voltar ao relatorio", then "Open in Pivex" again.
    bool sairEEntrar() {
        clicar("pivexBackButton");
        if (vista->isVisible()) return false;
        entrar();
        return pronta();
    }
};

/// The fields of the report reader's objects as text, one per object.
QStringList objetosLidos(const CPaginaImpressao& d) {
    QStringList r;
    for (const CDesenho* o : d.desenhos)
        r << QString::fromUtf8(QJsonDocument(o->paraJson()).toJson(QJsonDocument::Compact)) +
                 QStringLiteral(" laudo=%1").arg(o->IdOrigemLaudoFalado);
    return r;
}

}  // namespace

TEST(DesenhosGuardadosVista, TheStoredDrawingsComeBackAutoOnTheirRegionsAndThePreviewOnlyPictureIsLeftOut) {
    Idioma lingua{QStringLiteral("pt")};
    VistaRelatorio v;
    ASSERT_TRUE(v.pronta());
    EXPECT_EQ(v.filho<QLabel>("pivexPageLabel")->text(), QStringLiteral("1 de 3"));
    // The editor keeps the preview-only picture; the findings page does not.
    ASSERT_EQ(v.e.janela->report()->desenhos.size(), 5);
    EXPECT_EQ(v.objetoDe(v.sumida), nullptr);
    ASSERT_TRUE(v.objetoDe(v.foto));
    const QList<const CDesenho*> autos = v.autos();
    ASSERT_EQ(autos.size(), 2) << "stored in group \"outro\", shown as \"auto\"";
    EXPECT_EQ(v.doc->report()->desenhos.size(), 4 + 2);
    EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "RES"}));
    EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("CX")), QStringList{"11"});
    EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("RES")), QStringList{"21"});
    EXPECT_EQ(v.vista->regionFindings(QStringLiteral("D11")), QStringList{"CX"});
    EXPECT_EQ(v.vista->regionFindings(QStringLiteral("D21")), QStringList{"RES"});

    const QImage tela = v.doc->grab().toImage();
    EXPECT_GT(pixelsDaCor(tela, kVerde), 200);
    EXPECT_GT(pixelsDaCor(tela, kAmarelo), 50) << "the stored CX arrow on page 1";
    EXPECT_EQ(pixelsDaCor(tela, kVermelho), 0);

    v.clicar("pivexGenerateJpgButton", "pivexDockGenerate");
    const QImage jpg(v.e.paciente + QStringLiteral("/Imagens/laudo_trab_1.jpg"));
    ASSERT_FALSE(jpg.isNull());
    EXPECT_GT(pixelsDaCor(jpg, kVerde), 200);
    EXPECT_EQ(pixelsDaCor(jpg, kVermelho), 0);
    v.clicar("pivexGeneratePdfButton", "pivexDockGenerate");
    const QImage pdf = paginaPdf(v.e.paciente + QStringLiteral("/Documentos/laudo_trab.pdf"), 1);
    ASSERT_FALSE(pdf.isNull());
    EXPECT_GT(pixelsDaCor(pdf, kVerde), 100);
    EXPECT_EQ(pixelsDaCor(pdf, kVermelho), 0);
    EXPECT_GT(pixelsDaCor(paginaPdf(v.e.paciente + QStringLiteral("/Documentos/laudo_trab.pdf"), 2), kAmarelo), 20)
        << "the stored RES arrow on page 2";
}

TEST(DesenhosGuardadosVista, AFindingDrawnOnPageTwoStaysWhileTheCopyIsCurrentAndOnlyASaveBringsItBack) {
    VistaRelatorio v;
    ASSERT_TRUE(v.pronta());
    QTest::mouseClick(v.filho<QPushButton>("pivexNextPageButton"), Qt::LeftButton);
    ASSERT_EQ(v.doc->currentPage(), 2);
    CDesenho* achado = v.desenharAchado("CX", "Carie", {150, 150}, {250, 250});
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->Fase, 2);
    const CPaginaImpressao* copia = v.vista->workingReport();

    // Handed again, unchanged: the same copy, the drawing kept, page 1.
    v.vista->setReport(v.e.janela->report(), v.e.paciente);
    EXPECT_EQ(v.vista->workingReport(), copia);
    EXPECT_EQ(v.autos().size(), 3);
    EXPECT_EQ(v.doc->currentPage(), 1);

    // Stale: a fresh copy with the stored drawings only.
    v.vista->clearPreviewFlag();
    v.vista->setReport(v.e.janela->report(), v.e.paciente);
    EXPECT_NE(v.vista->workingReport(), nullptr);
    ASSERT_EQ(v.autos().size(), 2);
    for (const CDesenho* d : v.autos()) EXPECT_FALSE(d->Fase == 2 && d->tag.startsWith(QLatin1String("CX")));

    // Drawn again and saved, it comes back with the others.
    QTest::mouseClick(v.filho<QPushButton>("pivexNextPageButton"), Qt::LeftButton);
    ASSERT_TRUE(v.desenharAchado("CX", "Carie", {150, 150}, {250, 250}));
    v.clicar("pivexSaveAnnotationsButton");
    v.vista->clearPreviewFlag();
    v.vista->setReport(v.e.janela->report(), v.e.paciente);
    ASSERT_EQ(v.autos().size(), 3);
    int naPagina2 = 0;
    for (const CDesenho* d : v.autos()) naPagina2 += d->Fase == 2 && d->tag.startsWith(QLatin1String("CX"));
    EXPECT_EQ(naPagina2, 1);
}

TEST(RelatorioSalvoVista, SavingAMovedImageKeepsThePreviewOnlyPicturePageCountAndLinksAndWritesNoAutoObject) {
    VistaRelatorio v;
    ASSERT_TRUE(v.pronta());
    // The source as the editor holds it (its painting may have locked the
    // preview-only picture to its preview, a line of its tag).
    const QStringList a = objetosLidos(*v.e.janela->report());
    ASSERT_EQ(a.size(), 5);
    const QString previa = v.e.janela->report()->desenhos[2]->previewImagemB64;
    ASSERT_TRUE(v.destravarEMover({100, 40}));
    const CDesenho movidaNaVista = *v.objetoDe(v.foto);
    EXPECT_TRUE(v.vista->hasUnlockedDocumentImages());
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    v.clicar("pivexSaveAnnotationsButton");
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("Anotacoes salvas"));

    const QByteArray bytes = bytesDe(v.relatorio);
    EXPECT_FALSE(bytes.contains("auto"));
    EXPECT_FALSE(bytes.contains("OZ_SOURCE_INDEX"));
    const std::unique_ptr<CPaginaImpressao> depois = carregarLayoutImpressao(v.relatorio);
    ASSERT_EQ(depois->desenhos.size(), 5) << "the preview-only picture keeps its place";
    EXPECT_EQ(depois->PageCount, 3);
    const QStringList b = objetosLidos(*depois);
    for (int i : {0, 2, 3, 4}) EXPECT_EQ(b.at(i), a.at(i)) << i;
    EXPECT_EQ(depois->desenhos[2]->IdOrigemLaudoFalado, 7);
    EXPECT_EQ(depois->desenhos[3]->IdOrigemLaudoFalado, 9);
    EXPECT_EQ(depois->desenhos[2]->previewImagemB64, previa);
    EXPECT_EQ(depois->desenhos[2]->texto, v.sumida);
    const CDesenho* movida = depois->desenhos[1];
    EXPECT_EQ(movida->texto, v.foto);
    EXPECT_NEAR(movida->x, 300, 1.5);
    EXPECT_NEAR(movida->y, 100, 1.5);
    EXPECT_EQ(movida->x, movidaNaVista.x);
    EXPECT_EQ(movida->y2, movidaNaVista.y2);
    EXPECT_TRUE(movida->tag.isEmpty()) << movida->tag.toStdString();
    // The findings drawings stay in their own file, now all "auto".
    QList<CDesenho*> guardados;
    carregarArrayOfDesenho(v.anotacoes, guardados);
    EXPECT_EQ(guardados.size(), 2);
    qDeleteAll(guardados);

    // Back in the editor: the file's content, the moved image with it.
    v.clicar("pivexBackButton");
    ASSERT_FALSE(v.vista->isVisible());
    ASSERT_TRUE(v.e.janela->report());
    EXPECT_EQ(objetosLidos(*v.e.janela->report()), b);
    EXPECT_EQ(v.e.janela->report()->PageCount, 3);
    EXPECT_EQ(bytesDe(v.relatorio), bytes) << "leaving wrote the same content";
}

// The report's findings drawings file cut short or with garbage in its
// middle, and the attendance's note with garbage in it (a plain text cut
// short reads as a shorter text): entering the view says which files are
// damaged; the drawings that could be read show, and a finding drawn and
// "Salvar anotacoes" clicked write neither file; the damaged note shows as
// it could be read and cannot be edited.
TEST(DesenhosGuardadosVista, DamagedFindingsFilesAreShownButNeverWrittenOver) {
    const auto lixo = [](const QByteArray& b) {
        return b.left(b.size() / 2) + QByteArray("\x00\xff<&lixo", 9) + b.mid(b.size() / 2);
    };
    const struct {
        const char* nome;
        std::function<QByteArray(const QByteArray&)> danificar;
        bool notaDanificada;
    } casos[] = {
        {"cut short", [](const QByteArray& b) { return b.left(b.size() * 2 / 3); }, false},
        {"garbage in the middle", lixo, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray anotacoes, nota;
        VistaRelatorio v(false, [&](VistaRelatorio& w) {
            anotacoes = c.danificar(bytesDe(w.anotacoes));
            gravarArquivo(w.anotacoes, anotacoes);
            nota = QStringLiteral("Paciente relata dor no 46.\nRetorno em 30 dias.").toUtf8();
            if (c.notaDanificada) nota = lixo(nota);
            gravarArquivo(w.e.paciente + QStringLiteral("/pivex_observacoes.txt"), nota);
        });
        ASSERT_TRUE(v.pronta());
        QStringList avisos;
        for (const auto& m : v.e.roteiro.roteiro.mostradas) avisos << m.texto;
        const auto avisou = [&avisos](const QString& arquivo) {
            for (const QString& a : avisos)
                if (a.contains(QDir::toNativeSeparators(arquivo))) return true;
            return false;
        };
        EXPECT_TRUE(avisou(v.anotacoes)) << avisos.join('\n').toStdString();
        EXPECT_EQ(avisou(v.e.paciente + QStringLiteral("/pivex_observacoes.txt")), c.notaDanificada)
            << avisos.join('\n').toStdString();
        EXPECT_EQ(v.vista->observationsEdit()->isReadOnly(), c.notaDanificada);
        ASSERT_TRUE(v.desenharAchado("CX", "Carie", QPointF(200, 200), QPointF(300, 260)));
        QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
        v.clicar("pivexSaveAnnotationsButton");
        ASSERT_FALSE(estado.isEmpty());
        EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("Falha ao salvar anotacoes"));
        EXPECT_EQ(bytesDe(v.anotacoes), anotacoes);
        EXPECT_EQ(bytesDe(v.e.paciente + QStringLiteral("/pivex_observacoes.txt")), nota);
        EXPECT_EQ(bytesDe(v.relatorio), v.gravado);
    }
}

TEST(RelatorioSalvoVista, AReadOnlyReportIsNeverWrittenWhileItsImageStillMovesOnTheFindingsPages) {
    VistaRelatorio v(true);
    ASSERT_TRUE(v.pronta());
    ASSERT_TRUE(v.e.janela->isReadOnly());
    EXPECT_TRUE(v.vista->reportReadOnly());
    ASSERT_TRUE(v.destravarEMover({100, 40}));
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    v.clicar("pivexSaveAnnotationsButton");
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("Anotacoes salvas"));
    EXPECT_EQ(bytesDe(v.relatorio), v.gravado);

    // The view's own pages show it moved: in the JPG the green picture
    // stands 100 document pixels further right.
    v.clicar("pivexGenerateJpgButton", "pivexDockGenerate");
    const QImage jpg(v.e.paciente + QStringLiteral("/Imagens/laudo_trab_1.jpg"));
    ASSERT_FALSE(jpg.isNull());
    const double escala = jpg.width() / 600.0;
    const auto verdeEm = [&](double x, double y) {
        const QColor c = jpg.pixelColor(QPointF(x * escala, y * escala).toPoint());
        return std::abs(c.red() - kVerde.red()) < 40 && std::abs(c.green() - kVerde.green()) < 40 &&
               std::abs(c.blue() - kVerde.blue()) < 40;
    };
    EXPECT_TRUE(verdeEm(350, 140));
    EXPECT_FALSE(verdeEm(220, 80));

    v.clicar("pivexBackButton");
    EXPECT_EQ(bytesDe(v.relatorio), v.gravado);
    ASSERT_TRUE(v.e.janela->report());
    EXPECT_TRUE(v.e.janela->isReadOnly());
    EXPECT_EQ(v.e.janela->report()->desenhos[1]->x, 200) << "the editor's report is not moved";
    EXPECT_TRUE(v.sairEEntrar());
    EXPECT_EQ(bytesDe(v.relatorio), v.gravado) << "nor by the save of the next entry";
}

TEST(RelatorioSalvoVista, AFailedWriteLeavesTheReportWholeSaysSoAndTheEditorKeepsItsDocument) {
    VistaRelatorio v;
    ASSERT_TRUE(v.pronta());
    ASSERT_TRUE(v.destravarEMover({100, 40}));
    ASSERT_GT(v.gravado.size(), 3000);
    const auto arquivos = [&v] { return QDir(v.e.paciente).entryList(QDir::Files | QDir::Hidden); };
    const QStringList antes = arquivos();
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    {
        LimiteGravacao limite(2000);
        v.clicar("pivexSaveAnnotationsButton");
    }
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("Falha ao salvar anotacoes"));
    EXPECT_EQ(bytesDe(v.relatorio), v.gravado);
    EXPECT_EQ(arquivos(), antes) << "no temporary file left";

    // Leaving with the write failing again: the editor keeps what it shows.
    {
        LimiteGravacao limite(2000);
        v.clicar("pivexBackButton");
    }
    EXPECT_EQ(bytesDe(v.relatorio), v.gravado);
    ASSERT_TRUE(v.e.janela->report());
    EXPECT_EQ(v.e.janela->report()->desenhos.size(), 5);
    EXPECT_EQ(v.e.janela->report()->desenhos[1]->x, 200);
}

TEST(RelatorioSalvoVista, AfterAnUndoTheImageUnlockedAgainIsStillWrittenOverItsOwnPlace) {
    VistaRelatorio v;
    ASSERT_TRUE(v.pronta());
    ASSERT_TRUE(v.destravarEMover({100, 40}));
    // Undo gives the canvas new objects; the pairing with the source stays.
    v.doc->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(v.doc->undo());
    ASSERT_EQ(v.objetoDe(v.foto)->x, 200);
    ASSERT_TRUE(v.destravarEMover({-150, 100}));
    v.clicar("pivexSaveAnnotationsButton");
    const std::unique_ptr<CPaginaImpressao> depois = carregarLayoutImpressao(v.relatorio);
    ASSERT_EQ(depois->desenhos.size(), 5);
    EXPECT_EQ(depois->desenhos[1]->texto, v.foto);
    EXPECT_NEAR(depois->desenhos[1]->x, 50, 1.5);
    EXPECT_NEAR(depois->desenhos[1]->y, 160, 1.5);
    EXPECT_EQ(depois->desenhos[2]->texto, v.sumida);
    EXPECT_EQ(depois->desenhos[2]->x, 360);
}

// A template outside the patient folder, with another patient's drawings
// left beside it: the patient sees none of them; what is drawn for the
// patient waits in the patient folder, goes with the copy Save to patient
// makes and is kept beside it from then on; Save asks for a name in the
// patient folder and that report takes them too. The template's folder is
// never written.
TEST(ModeloDaVista, TheFindingsDrawnOnATemplateStayWithThePatientAndGoWithThePatientsCopies) {
    VistaRelatorio v(false, {}, true);
    ASSERT_TRUE(v.pronta());
    ASSERT_EQ(v.pastaModelo.size(), 2);
    EXPECT_TRUE(v.autos().isEmpty()) << "another patient's drawings beside the template";
    EXPECT_TRUE(v.referenciasMarcadas().isEmpty());
    ASSERT_TRUE(v.desenharAchado("CX", "Carie", {150, 150}, {250, 250}));
    v.clicar("pivexSaveAnnotationsButton");
    const QString pendente = v.e.paciente + QStringLiteral("/rep/pivex_template/laudo.pivex.pt");
    EXPECT_TRUE(bytesDe(pendente).contains("CX"));
    EXPECT_EQ(v.pastaDoRelatorio(), v.pastaModelo);

    // Back and saved into the patient: the copy takes the finding.
    v.clicar("pivexBackButton");
    v.clicarFaixa("savePatient");
    const QString copia = v.e.paciente + QStringLiteral("/laudo_01.pivex.pt");
    ASSERT_TRUE(QFileInfo(v.e.paciente + QStringLiteral("/laudo_01.rel.xml")).isFile());
    EXPECT_TRUE(bytesDe(copia).contains("CX"));
    EXPECT_FALSE(QFileInfo::exists(pendente)) << "it waited for the copy only";
    EXPECT_EQ(v.e.janela->report()->caminho, v.relatorio) << "the window still names the template";

    // In again: the finding back from the copy; one more is kept beside it.
    v.entrar();
    ASSERT_TRUE(v.pronta());
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"CX"});
    ASSERT_EQ(v.autos().size(), 1);
    ASSERT_TRUE(v.desenharAchado("RES", "Restauracao", {300, 150}, {400, 250}));
    v.clicar("pivexBackButton");
    EXPECT_TRUE(bytesDe(copia).contains("RES"));
    EXPECT_FALSE(QFileInfo::exists(pendente));

    // Save: a name in the patient folder, and that report has both.
    v.e.roteiro.roteiro.responderArquivo(v.e.paciente + QStringLiteral("/meu"));
    v.clicarFaixa("save");
    ASSERT_FALSE(v.e.roteiro.roteiro.arquivosSalvarPedidos.isEmpty());
    EXPECT_EQ(v.e.roteiro.roteiro.arquivosSalvarPedidos.last().pasta, v.e.paciente);
    ASSERT_TRUE(QFileInfo(v.e.paciente + QStringLiteral("/meu.rel.xml")).isFile());
    const QByteArray meu = bytesDe(v.e.paciente + QStringLiteral("/meu.pivex.pt"));
    EXPECT_TRUE(meu.contains("CX") && meu.contains("RES"));
    EXPECT_TRUE(bytesDe(copia).contains("RES")) << "the copy keeps its own";
    EXPECT_EQ(v.pastaDoRelatorio(), v.pastaModelo);
}

// An image unlocked and moved on a template outside the patient folder:
// the template is never written; back in the editor the moved image is a
// change of its report, which Save to patient writes into the copy.
TEST(ModeloDaVista, AnImageMovedOnATemplateIsAChangeOfTheReportSavedWithThePatient) {
    VistaRelatorio v(false, {}, true);
    ASSERT_TRUE(v.pronta());
    ASSERT_TRUE(v.destravarEMover({100, 40}));
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    v.clicar("pivexSaveAnnotationsButton");
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("Anotacoes salvas"));
    EXPECT_EQ(v.pastaDoRelatorio(), v.pastaModelo);

    v.clicar("pivexBackButton");
    EXPECT_EQ(v.pastaDoRelatorio(), v.pastaModelo);
    ReportEditorWindow& w = *v.e.janela;
    ASSERT_TRUE(w.report());
    ASSERT_EQ(w.report()->desenhos.size(), 5) << "the preview-only picture stays in the report";
    EXPECT_NEAR(w.report()->desenhos[1]->x, 300, 1.5);
    EXPECT_EQ(w.report()->caminho, v.relatorio);
    EXPECT_TRUE(w.isModified());
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" *")));

    v.clicarFaixa("savePatient");
    const QString copia = v.e.paciente + QStringLiteral("/laudo_01.rel.xml");
    const QByteArray bytes = bytesDe(copia);
    EXPECT_FALSE(bytes.contains("auto"));
    EXPECT_FALSE(bytes.contains("OZ_SOURCE_INDEX"));
    const std::unique_ptr<CPaginaImpressao> salvo = carregarLayoutImpressao(copia);
    ASSERT_TRUE(salvo);
    ASSERT_EQ(salvo->desenhos.size(), 5);
    EXPECT_NEAR(salvo->desenhos[1]->x, 300, 1.5);
    EXPECT_EQ(salvo->desenhos[2]->texto, v.sumida);
    EXPECT_FALSE(w.isModified());
    EXPECT_EQ(v.pastaDoRelatorio(), v.pastaModelo);
}

TEST(RelatorioDaVista, FindingsDrawnOnAPageAndOnTheOdontogramArePrintedAndComeBackWhenTheViewIsEnteredAgain) {
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QLatin1String(idioma)};
        VistaRelatorio v;
        ASSERT_TRUE(v.pronta());
        // On page 2 of the report, and an arrow on tooth 21 of the odontogram.
        QTest::mouseClick(v.filho<QPushButton>("pivexNextPageButton"), Qt::LeftButton);
        CDesenho* achado = v.desenharAchado("CX", "Carie", {150, 150}, {250, 250});
        ASSERT_TRUE(achado);
        const QColor cor = QColor::fromRgba(static_cast<QRgb>(achado->cor));
        ASSERT_EQ(v.odonto->tool(), 4);
        v.odonto->setDescription(QStringLiteral("RES"), QStringLiteral("Restauracao"), QColor(255, 0, 0));
        const QPointF noDente = v.odonto->imageToWidget({220, 80});
        arrastarWidget(v.odonto, noDente, noDente, 0);
        ASSERT_EQ(v.odonto->drawingsForReference(QStringLiteral("RES")).size(), 1);
        EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("RES")), QStringList{"21"});

        v.clicar("pivexGeneratePdfButton", "pivexDockGenerate");
        const QString pdf = v.e.paciente + QStringLiteral("/Documentos/laudo_trab.pdf");
        EXPECT_GT(pixelsDaCor(paginaPdf(pdf, 2), cor), 20);
        EXPECT_EQ(pixelsDaCor(paginaPdf(pdf, 1), cor), 0);

        ASSERT_TRUE(v.sairEEntrar());
        int cx = 0;
        for (const CDesenho* d : v.autos()) cx += d->Fase == 2 && d->tag.startsWith(QLatin1String("CX"));
        EXPECT_EQ(cx, 1) << "the drawn CX arrow is back on page 2";
        EXPECT_EQ(v.autos().size(), 3);
        EXPECT_EQ(v.odonto->drawingsForReference(QStringLiteral("RES")).size(), 1);
        EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "RES"}));
        EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("RES")), QStringList{"21"});
        QTest::mouseClick(v.filho<QPushButton>("pivexNextPageButton"), Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_GT(pixelsDaCor(v.doc->grab().toImage(), cor), 20);
        EXPECT_TRUE(v.e.janela->grab().save(pastaTelas() + QStringLiteral("/entered-again-%1.png").arg(idioma)));
    }
}

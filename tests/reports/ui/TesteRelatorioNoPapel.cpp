// The report that leaves the workstation, made in the report editor window
// as a user makes it and read back from its PDF (pdftotext for the words,
// pdftoppm for what is drawn): new objects take a colour that shows on
// their page; pictures double-clicked from the Images panel land inside the
// page, in the first empty picture frame when there is one; the shipped
// template's header and footer are filled from the patient record, else the
// study's DICOM attributes, with nothing left dangling. Screenshots and PDF
// pages under the build folder's screenshots/relatorio-papel/.
#include "JanelaEditor.h"

#include "app/CConfiguracaoGlobal.h"
#include "findings/ReportAttendanceContext.h"
#include "htmleditor/ModelosDocumento.h"
#include "reports/ui/DocumentoGerado.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportColorPaletteWidget.h"
#include "reports/ui/ReportObjectPropertiesPanel.h"
#include "stores/LayoutImpressao.h"
#include "stores/TiposDesenho.h"
#include "support/JanelaAtiva.h"
#include "support/PacienteCaso.h"
#include "support/PdfLido.h"
#include "support/SecaoGaleria.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

using namespace ozra::teste;

namespace {

const QString kCapturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/relatorio-papel");

/// The shipped template "Laudo" and the header it draws, copied from the
/// program's data into this test's data folder, as a fresh install has it.
QString instalarModeloLaudo() {
    const QString origem = QStringLiteral(OZRA_BINARY_DIR "/source/app/dados/Impressao");
    const QString destino = caminhoDados(QStringLiteral("Impressao"));
    for (const char* nome : {"Laudo.rel.xml", "Laudo.rel", "Base/Cabecalho.rel.xml"}) {
        const QString para = QDir(destino).filePath(QLatin1String(nome));
        QDir().mkpath(QFileInfo(para).absolutePath());
        QFile::remove(para);
        EXPECT_TRUE(QFile::copy(QDir(origem).filePath(QLatin1String(nome)), para)) << nome;
    }
    return QDir(destino).filePath(QStringLiteral("Laudo.rel.xml"));
}

/// The editor window at the size of a small laptop screen, shown and active.
void mostrar(ReportEditorWindow& w) {
    w.resize(1366, 768);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ativarJanela(&w);
    QCoreApplication::processEvents();
}

/// Pointer events on the window's canvas, at page points, sent to the
/// window as the windowing system delivers them.
struct NoCanvas {
    ReportEditorWindow& w;
    QPoint ponto(const QPointF& pagina) const {
        const QPoint local = w.canvas()->toWidgetPoint(pagina).toPoint();
        EXPECT_TRUE(w.canvas()->rect().contains(local)) << "the page point is off the canvas";
        return w.canvas()->mapTo(&w, local);
    }
    void pressionar(const QPointF& p) {
        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, ponto(p));
        QCoreApplication::processEvents();
    }
    void mover(const QPointF& p) {
        QTest::mouseMove(w.windowHandle(), ponto(p));
        QCoreApplication::processEvents();
    }
    void soltar(const QPointF& p) {
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, ponto(p));
        QCoreApplication::processEvents();
    }
    void arrastar(const QPointF& de, const QPointF& para) {
        pressionar(de);
        for (int i = 1; i <= 4; ++i) mover(de + (para - de) * (i / 4.0));
        soltar(para);
    }
    void clicar(const QPointF& p) {
        pressionar(p);
        soltar(p);
    }
    void duploClique(const QPointF& p) {
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, ponto(p));
        QCoreApplication::processEvents();
    }
};

QRectF moldura(const CDesenho* d) {
    return QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
}

/// A page rectangle on the canvas's grab.
QRect naTela(ReportCanvas* c, const QRectF& pagina) {
    return QRectF(c->toWidgetPoint(pagina.topLeft()), c->toWidgetPoint(pagina.bottomRight())).toAlignedRect();
}

/// The window's File > Export to PDF; the PDF it wrote.
QString exportarPdf(ReportEditorWindow& w) {
    QAction* pdf = w.findChild<QAction*>(QStringLiteral("actionExportarPdf"));
    EXPECT_TRUE(pdf);
    if (!pdf) return {};
    pdf->trigger();
    for (const QString& f : w.lastWrittenFiles())
        if (f.endsWith(QLatin1String(".pdf"))) return f;
    ADD_FAILURE() << "no PDF written";
    return {};
}

/// A document page written to the patient folder and opened in the window.
bool abrirPagina(EditorTeste& e, const QString& nome, std::int32_t fundo, QList<CDesenho*> objetos = {}) {
    CPaginaImpressao d;
    d.Largura = 210;
    d.Altura = 297;
    d.CorFundo = fundo;
    d.desenhos = objetos;
    const QString arquivo = QDir(e.paciente).filePath(nome);
    if (!salvarRelatorioQUZ(&d, arquivo)) return false;
    return e.janela->openReportFile(e.pedido(arquivo), false);
}

/// A JPEG capture of one colour, of `lado` pixels at `dpi`.
QString captura(const QString& caminho, QSize tamanho, QRgb cor, int dpi) {
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    EXPECT_TRUE(img.save(caminho, "JPG", 95)) << caminho.toStdString();
    return caminho;
}

QListWidgetItem* itemDoArquivo(QListWidget* lista, const QString& arquivo) {
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toString() == QFileInfo(arquivo).absoluteFilePath())
            return lista->item(i);
    return nullptr;
}

/// The Images tab, then a double click on the capture's thumbnail.
void duploCliqueNaImagem(ReportEditorWindow& w, const QString& arquivo) {
    QTabBar* abas = w.rightTabs()->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    ASSERT_EQ(w.rightTabs()->currentWidget(), w.assetsPanel());
    QListWidget* lista = w.assetsPanel()->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemDoArquivo(lista, arquivo) != nullptr; }, 3000))
        << arquivo.toStdString();
    QTest::qWait(150);  // the reloads that showing the tab started are over
    duploCliqueItem(lista, itemDoArquivo(lista, arquivo));
}

bool dentro(const QRectF& r, const QRectF& area, double folga = 0.5) {
    return r.left() >= area.left() - folga && r.top() >= area.top() - folga && r.right() <= area.right() + folga &&
           r.bottom() <= area.bottom() + folga;
}

std::string texto(const QRectF& r) {
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

}  // namespace

TEST(RelatorioNoPapel, NewObjectsTakeAColourThatShowsOnTheirPageOnScreenAndInThePdf) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    // A white page: the shipped template's background.
    ASSERT_TRUE(abrirPagina(e, QStringLiteral("Branco.rel.xml"), static_cast<std::int32_t>(0xFFFFFFFFu)));
    mostrar(w);
    ReportCanvas* c = w.canvas();
    c->setZoom(60);
    NoCanvas em{w};
    // The editor's tool strip draws text, lines, frames, circles and
    // sub-report frames; arrows, measures, marks and curves are the same
    // canvas's tools that the findings view arms.
    const struct {
        int ferramenta;
        QPointF de, para;
    } casos[] = {
        {1, {80, 80}, {80, 80}},      {2, {80, 200}, {360, 260}},   {3, {420, 80}, {620, 180}},
        {4, {420, 220}, {620, 320}},  {6, {80, 320}, {300, 420}},   {7, {420, 380}, {620, 440}},
        {8, {80, 480}, {300, 540}},   {9, {420, 500}, {640, 500}},  {10, {120, 620}, {120, 620}},
        {11, {420, 580}, {480, 640}}, {12, {300, 620}, {300, 620}}, {13, {80, 720}, {300, 780}},
        {14, {420, 700}, {620, 780}},
    };
    QList<const CDesenho*> feitos;
    for (const auto& caso : casos) {
        SCOPED_TRACE("tool " + std::to_string(caso.ferramenta));
        if (QAbstractButton* b = w.toolButtons()->button(caso.ferramenta)) {
            QTest::mouseClick(b, Qt::LeftButton);
            ASSERT_EQ(c->tool(), caso.ferramenta);
        } else {
            c->setTool(caso.ferramenta);
        }
        const int antes = w.report()->desenhos.size();
        if (caso.ferramenta == 13) {
            em.clicar(caso.de);
            em.clicar((caso.de + caso.para) / 2 + QPointF(0, 40));
            em.duploClique(caso.para);
        } else {
            em.arrastar(caso.de, caso.para);
        }
        if (caso.ferramenta == 1) {
            ASSERT_EQ(c->interactionMode(), ReportCanvas::EditandoTexto);
            ASSERT_TRUE(digitarNoFoco(c, QStringLiteral("Lesao periapical")));
            ASSERT_TRUE(pressionarNoFoco(c, Qt::Key_Escape));
        }
        ASSERT_EQ(w.report()->desenhos.size(), antes + 1);
        const CDesenho* d = w.report()->desenhos.last();
        EXPECT_EQ(static_cast<QRgb>(d->cor), qRgb(0, 0, 0)) << "black on the white page";
        feitos << d;
    }
    QTest::mouseClick(w.toolButtons()->button(0), Qt::LeftButton);
    c->selectObject(-1);  // the selection's handles are dark of their own
    QCoreApplication::processEvents();
    QDir().mkpath(kCapturas);
    const QImage tela = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(w.grab().save(kCapturas + QStringLiteral("/ferramentas-pagina-branca.png")));
    const QImage pagina =
        primeiraPaginaPdf(exportarPdf(w), kCapturas + QStringLiteral("/ferramentas-pagina-branca-pdf"));
    ASSERT_FALSE(pagina.isNull());
    for (const CDesenho* d : feitos) {
        SCOPED_TRACE("kind " + std::to_string(d->tipo));
        // Marks and references stand around their point.
        const double folga = d->tipo == kDesenhoCarie || d->tipo == kDesenhoReferencia ? 24 : 10;
        const QRectF caixa = moldura(d).adjusted(-folga, -folga, folga, folga);
        EXPECT_GT(pixelsEscuros(tela, naTela(c, caixa)), 6) << "invisible in the editor";
        EXPECT_GT(pixelsEscuros(pagina, caixa.toAlignedRect(), 160), 10) << "invisible on paper";
    }

    // A dark page: its new objects are white; a stored white (Cor -1) stays
    // white, and is written back as it was read.
    auto* guardado = novoObjeto(kDesenhoTexto, 80, 500, 700, 560, QStringLiteral("Texto branco guardado"));
    guardado->cor = -1;
    guardado->tamanhoFonte = 24;
    ASSERT_TRUE(abrirPagina(e, QStringLiteral("Escuro.rel.xml"), 0, {guardado}));
    c->setZoom(60);
    QTest::mouseClick(w.toolButtons()->button(3), Qt::LeftButton);
    em.arrastar({100, 100}, {400, 300});
    const CDesenho* noEscuro = w.report()->desenhos.last();
    EXPECT_EQ(static_cast<QRgb>(noEscuro->cor), qRgb(255, 255, 255));
    const QImage escura = primeiraPaginaPdf(exportarPdf(w), kCapturas + QStringLiteral("/pagina-escura-pdf"));
    EXPECT_GT(pixelsClaros(escura, moldura(noEscuro).adjusted(-3, -3, 3, 3).toAlignedRect()), 100);
    EXPECT_GT(pixelsClaros(escura, QRect(80, 500, 620, 60)), 50) << "the stored white text";
    w.saveReport();
    EXPECT_TRUE(lerArquivo(QDir(e.paciente).filePath(QStringLiteral("Escuro.rel.xml"))).contains("<Cor>-1</Cor>"));

    // The colour chosen in the palette is the next objects' colour.
    QTest::mouseClick(w.toolButtons()->button(0), Qt::LeftButton);
    em.clicar(moldura(noEscuro).center());
    ASSERT_EQ(c->selectedObject(), noEscuro);
    auto* paleta = w.propertiesPanel()->findChild<ReportColorPaletteWidget*>();
    ASSERT_TRUE(paleta);
    int escolhida = -1;
    for (int i = 0; i < paleta->cores().size() && escolhida < 0; ++i)
        if (paleta->cores()[i].red() > 150 && paleta->cores()[i].green() < 90 && paleta->cores()[i].blue() < 90)
            escolhida = i;
    ASSERT_GE(escolhida, 0) << "the palette has a red";
    w.rightTabs()->setCurrentWidget(w.propertiesPanel());
    QTest::mouseClick(paleta, Qt::LeftButton, {}, paleta->retanguloAmostra(escolhida).center());
    const QColor vermelho = paleta->cores()[escolhida];
    EXPECT_EQ(static_cast<QRgb>(noEscuro->cor), vermelho.rgba());
    QTest::mouseClick(w.toolButtons()->button(2), Qt::LeftButton);
    em.arrastar({100, 700}, {600, 760});
    const CDesenho* linha = w.report()->desenhos.last();
    EXPECT_EQ(static_cast<QRgb>(linha->cor), vermelho.rgba());
    c->selectObject(-1);
    // Drawn red (thin lines blend with the dark page: red well above the rest).
    const QImage comLinha = c->grab().toImage();
    int vermelhos = 0;
    const QRect caixaLinha = naTela(c, moldura(linha).adjusted(-4, -4, 4, 4)).intersected(comLinha.rect());
    for (int y = caixaLinha.top(); y <= caixaLinha.bottom(); ++y)
        for (int x = caixaLinha.left(); x <= caixaLinha.right(); ++x) {
            const QColor p = comLinha.pixelColor(x, y);
            vermelhos += p.red() > p.green() + 60 && p.red() > p.blue() + 60;
        }
    EXPECT_GT(vermelhos, 6);
    EXPECT_TRUE(w.grab().save(kCapturas + QStringLiteral("/cor-da-paleta.png")));
}

TEST(RelatorioNoPapel, APictureDoubleClickedIntoAReportLandsInsideThePageInTheFirstEmptyPictureFrame) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    const QString modelo = instalarModeloLaudo();
    ASSERT_TRUE(w.openReportFile(e.pedido(modelo), false));
    mostrar(w);
    // The shipped template's picture frames "Imagem 1" and "Imagem 2".
    QList<QRectF> quadros;
    for (const CDesenho* d : w.report()->desenhos)
        if (d->tipo == kDesenhoQuadro && d->estilo == QLatin1String("D")) quadros << moldura(d);
    ASSERT_EQ(quadros.size(), 2);
    // A pane captured whole (1852 pixels at 192 dpi: 245 mm) and a small one.
    const QString grande =
        captura(QDir(e.paciente).filePath(QStringLiteral("Grande.jpg")), {1852, 1852}, qRgb(0, 170, 0), 192);
    const QString pequena =
        captura(QDir(e.paciente).filePath(QStringLiteral("Pequena.jpg")), {320, 200}, qRgb(200, 0, 200), 96);
    const struct {
        QString arquivo;
        QColor cor;
        int quadro;
    } casos[] = {{grande, QColor(0, 170, 0), 0}, {pequena, QColor(200, 0, 200), 1}};
    QList<QRectF> colocadas;
    for (const auto& caso : casos) {
        SCOPED_TRACE(QFileInfo(caso.arquivo).fileName().toStdString());
        const int antes = w.report()->desenhos.size();
        duploCliqueNaImagem(w, caso.arquivo);
        ASSERT_EQ(w.report()->desenhos.size(), antes + 1);
        const CDesenho* d = w.report()->desenhos.last();
        ASSERT_EQ(d->tipo, kDesenhoImagem);
        const QRectF r = w.canvas()->imageShownRect(d);
        const QRectF q = quadros[caso.quadro];
        EXPECT_TRUE(dentro(r, q)) << texto(r) << " outside the frame " << texto(q);
        // Fitted: as wide or as tall as the frame, its proportions kept.
        const QImage foto(caso.arquivo);
        EXPECT_TRUE(std::abs(r.width() - q.width()) < 1 || std::abs(r.height() - q.height()) < 1) << texto(r);
        EXPECT_NEAR(r.width() / r.height(), double(foto.width()) / foto.height(), 0.02);
        colocadas << r;
    }
    EXPECT_TRUE(w.grab().save(kCapturas + QStringLiteral("/capturas-nos-quadros.png")));
    const QImage pagina = primeiraPaginaPdf(exportarPdf(w), kCapturas + QStringLiteral("/capturas-nos-quadros-pdf"));
    ASSERT_FALSE(pagina.isNull());
    for (const auto& caso : casos) {
        const QRect desenhada = caixaDaCor(pagina, caso.cor);
        ASSERT_FALSE(desenhada.isNull()) << "the picture is not on the page";
        EXPECT_TRUE(dentro(desenhada, quadros[caso.quadro], 2.5))
            << texto(desenhada) << " drawn outside its frame " << texto(quadros[caso.quadro]);
    }

    // A page without frames: the large capture scaled down to fit inside the
    // margins at the page's centre, the small one at its own size.
    ASSERT_TRUE(abrirPagina(e, QStringLiteral("Livre.rel.xml"), static_cast<std::int32_t>(0xFFFFFFFFu)));
    const QRectF margens(40, 40, 760, 1108);  // 10 mm inside the A4 page
    duploCliqueNaImagem(w, grande);
    const QRectF r = w.canvas()->imageShownRect(w.report()->desenhos.last());
    EXPECT_TRUE(dentro(r, margens)) << texto(r);
    EXPECT_NEAR(r.width(), margens.width(), 1);
    EXPECT_NEAR(r.center().x(), 420, 1);
    EXPECT_NEAR(r.center().y(), 594, 1);
    duploCliqueNaImagem(w, pequena);
    const QRectF p = w.canvas()->imageShownRect(w.report()->desenhos.last());
    EXPECT_NEAR(p.width(), 320 * 4000.0 / qRound(96 / 0.0254), 1) << "a small capture keeps its size";
    EXPECT_NEAR(p.center().x(), 420, 1);
    const QImage livre = primeiraPaginaPdf(exportarPdf(w), kCapturas + QStringLiteral("/captura-sem-quadro-pdf"));
    const QRect verde = caixaDaCor(livre, QColor(0, 170, 0));
    ASSERT_FALSE(verde.isNull());
    EXPECT_TRUE(dentro(verde, margens, 2.5)) << texto(verde);
}

TEST(RelatorioNoPapel, TheShippedTemplatesHeaderIsFilledFromThePatientRecordElseTheStudysDicom) {
    const QString formato = configuracaoGlobal()->formatoData;
    configuracaoGlobal()->formatoData = QStringLiteral("dd/MM/yyyy");
    const struct {
        const char* nome;
        bool registro;
        bool nascimento;
        QStringList presentes;
        QStringList ausentes;
    } casos[] = {
        {"RegistroVazio",
         false,
         true,
         {"Paciente: Ysolde Quelbrant", "Idade: 37 anos", "Data do exame: 12/03/2024", "Indicação: Ines Drummond",
          "Atendimento de 12/03/2024."},
         {"^", "Prado"}},
        {"RegistroPreenchido",
         true,
         true,
         {"Paciente: Ysolde Quelbrant Prado", "Idade: 38 anos", "Data do exame: 15/03/2024",
          "Indicação: Dra. Lia Campos", "Atendimento de 15/03/2024."},
         {"^", "Drummond"}},
        {"SemNascimento", false, false, {"Paciente: Ysolde Quelbrant", "Data do exame: 12/03/2024"}, {"Idade", "anos"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EditorTeste e;
        const PacienteCaso paciente =
            PacienteCaso::gravar(e.tmp.path(), QLatin1String(caso.nome), caso.registro, caso.nascimento);
        e.paciente = paciente.caso;
        ReportEditorWindow& w = *e.janela;
        ASSERT_TRUE(w.openReportFile(e.pedido(instalarModeloLaudo()), false));
        mostrar(w);
        EXPECT_TRUE(w.grab().save(kCapturas + QStringLiteral("/cabecalho-%1.png").arg(QLatin1String(caso.nome))));
        const QString pdf = exportarPdf(w);
        primeiraPaginaPdf(pdf, kCapturas + QStringLiteral("/cabecalho-%1-pdf").arg(QLatin1String(caso.nome)), 60);
        const QString lido = textoPdf(pdf);
        const QString palavras = lido.simplified();
        for (const QString& t : caso.presentes)
            EXPECT_TRUE(palavras.contains(t)) << t.toStdString() << "\n" << lido.toStdString();
        for (const QString& t : caso.ausentes)
            EXPECT_FALSE(palavras.contains(t)) << t.toStdString() << "\n" << lido.toStdString();
        for (const char* marcador : {"=Nome", "=Idade", "=Indicacao", "=DataAtendimento", " de ."})
            EXPECT_FALSE(lido.contains(QLatin1String(marcador))) << marcador;

        // The document models take the same patient: a model's fields
        // filled, an unknown one's phrase left out.
        const ReportAttendanceContext contexto = ReportAttendanceContext::load(e.pedido(), QString());
        const QString documento = htmleditor::mergeTemplateFields(
            QStringLiteral("<p>Paciente: [NomePaciente]</p><p>Idade: [Idade] anos</p><p>Exame: [DataAtend]</p>"),
            QString(), placeholdersDocumento(contexto, false, QString()));
        EXPECT_TRUE(documento.contains(caso.presentes[0].mid(10))) << documento.toStdString();
        EXPECT_EQ(documento.contains(QLatin1String("anos")), caso.nascimento) << documento.toStdString();
        EXPECT_FALSE(documento.contains(QLatin1Char('['))) << documento.toStdString();
    }
    configuracaoGlobal()->formatoData = formato;
}

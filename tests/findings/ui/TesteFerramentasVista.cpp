// The chosen finding and tool in the findings view, reached as a user
// reaches them: the report opened in the editor with the host's tool-arm
// hook recording each state, "Open in Pivex" clicked, then the tool
// buttons, the rows of the descriptions, marked and tooth-findings tables,
// the check boxes, the spin boxes and the colour button clicked, and
// drawings made with the mouse on the odontogram and on the document
// (screenshots under the build folder's screenshots/findings-view/).
#include "app/CConfiguracaoGlobal.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/EscolhaCor.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "stores/TiposDesenho.h"
#include "support/AmbienteTeste.h"

#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

/// The tomographic catalogue of the data folder: an arrow finding with its
/// tool row, a line finding labelled by name with the tooth number and two
/// colours to cycle, a circle finding only in the second group, and a
/// measure finding.
void gravarCatalogo() {
    const auto item = [](int id, const char* nome, const char* ref, int grupo, quint32 cor, const char* ferramenta) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), id);
        o.insert(QStringLiteral("nome"), QLatin1String(nome));
        o.insert(QStringLiteral("referencia"), QLatin1String(ref));
        o.insert(QStringLiteral("grupo"), QJsonArray{grupo});
        o.insert(QStringLiteral("cor"), static_cast<qint64>(static_cast<qint32>(cor)));
        o.insert(QStringLiteral("ferramentaPadrao"), QLatin1String(ferramenta));
        o.insert(QStringLiteral("ordem"), id + 10);
        return o;
    };
    QJsonObject carie = item(1, "Carie", "CX", 1, 0xFFE03030, "seta");
    QJsonObject linha;
    linha.insert(QStringLiteral("ferramenta"), QStringLiteral("seta"));
    linha.insert(QStringLiteral("espessura"), 5);
    linha.insert(QStringLiteral("tamanhoFonte"), 16);
    carie.insert(QStringLiteral("ferramentas"), QJsonArray{linha});
    QJsonObject fratura = item(2, "Fratura de Raiz", "FR", 1, 0xFF20A0A0, "linha");
    fratura.insert(QStringLiteral("tipoTexto"), 2);
    fratura.insert(QStringLiteral("addNumeroDente"), true);
    fratura.insert(QStringLiteral("inicioSeta"), false);
    fratura.insert(QStringLiteral("listaCores"), QJsonArray{static_cast<qint64>(static_cast<qint32>(0xFF0000FF)),
                                                            static_cast<qint64>(static_cast<qint32>(0xFF00FF00))});
    const QJsonArray a{carie, fratura, item(3, "Perda Ossea", "PO", 2, 0xFF806040, "circulo"),
                       item(4, "Medida Raiz", "MR", 1, 0xFF404080, "medida")};
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))), QJsonDocument(a).toJson());
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))),
                  R"([{"id":1,"nome":"Dentes"},{"id":2,"nome":"Periodonto"}])");
}

void clicar(Canvas* c, const QPointF& p) {
    const QPointF w = c->imageToWidget(p);
    arrastarWidget(c, w, w, 0);
}

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    QDir().mkpath(pasta);
    return pasta;
}

/// A check box clicked on its box, where a user clicks.
void clicarCaixa(QCheckBox* c) {
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}

/// A table row clicked in its column-1 cell.
void clicarLinha(QTableWidget* t, int linha) {
    t->scrollToItem(t->item(linha, 1));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(linha, 1)).center());
}

/// The colour dialog answered by the test; what it was opened with is kept.
struct CorRespondida {
    QColor resposta;
    QList<QColor> iniciais;
    EscolhaCor anterior;
    explicit CorRespondida(const QColor& cor) : resposta(cor) {
        anterior = definirEscolhaCor([this](const QColor& inicial, QWidget*) {
            iniciais << inicial;
            return resposta;
        });
    }
    ~CorRespondida() { definirEscolhaCor(anterior); }
};

/// The report opened in the editor with the tool-arm hook recording each
/// state, the findings view entered from the ribbon, the odontogram showing
/// the test picture and region tree.
struct VistaFerramentas {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    VistaInstalada instalada;
    EditorTeste e;
    QList<PivexToolState> estados;
    ReportPivexView* vista = nullptr;
    Canvas* odonto = nullptr;
    ReportCanvas* doc = nullptr;
    ReportPivexToolsPanel* painel = nullptr;
    ReportPivexDescriptionsPanel* descricoes = nullptr;
    QString relatorio = e.paciente + QStringLiteral("/laudo.rel.xml");

    VistaFerramentas() {
        gravarCatalogo();
        const QString figura = gravarFigura(e.paciente);
        std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
        ReportEditorRequest p = e.pedido(relatorio);
        p.armFindingTool = [this](const PivexToolState& s) { estados << s; };
        if (!salvarRelatorioQUZ(d.get(), relatorio) || !e.janela->openReportFile(p, false)) return;
        vista = entrarNaVista(*e.janela, QSize(1500, 1000));
        if (!vista) return;
        odonto = vista->odontogramCanvas();
        doc = vista->documentCanvas();
        painel = vista->toolsPanel();
        descricoes = vista->descriptionsPanel();
        odonto->setRegions(arvoreTeste());
        odonto->loadImage(figura, vista->attendanceContext().odontogramAnnotationsFile);
        odonto->setZoom(100);
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
        QTest::qWait(30);
    }
    bool pronta() const { return vista && odonto && doc && painel && descricoes; }
    QAbstractButton* ferramenta(int codigo) const { return painel->toolGroup()->button(codigo); }
    void escolher(int codigo) { QTest::mouseClick(ferramenta(codigo), Qt::LeftButton); }
    QLabel* info(const char* nome) const { return vista->findChild<QLabel*>(QLatin1String(nome)); }
    QTableWidget* tabela() const { return descricoes->descriptionsTable(); }
    int linhaDe(QTableWidget* t, const char* ref) const {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 1) && t->item(r, 1)->data(Qt::UserRole + 1).toString() == QLatin1String(ref)) return r;
        return -1;
    }
    /// The description's row clicked in the "Todas" table.
    bool escolherDescricao(const char* ref) {
        const int r = linhaDe(tabela(), ref);
        if (r < 0) return false;
        clicarLinha(tabela(), r);
        return tabela()->currentRow() == r;
    }
    /// The region under `p` chosen with the selection tool.
    void selecionarRegiao(const QPointF& p) {
        escolher(0);
        clicar(odonto, p);
    }
    /// The search field emptied and `texto` typed.
    void pesquisar(const char* texto) {
        QLineEdit* campo = descricoes->searchField();
        QTest::mouseClick(campo, Qt::LeftButton);
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, QLatin1String(texto));
    }
    /// A drag on the document, in page points.
    CDesenho* desenharNoDocumento(const QPointF& de, const QPointF& ate) {
        const int antes = doc->report()->desenhos.size();
        arrastarWidget(doc, doc->toWidgetPoint(de), doc->toWidgetPoint(ate));
        return doc->report()->desenhos.size() == antes + 1 ? doc->report()->desenhos.last() : nullptr;
    }
    QString dica() const {
        CDicaFerramentaCursor* d = CDicaFerramentaCursor::instancia();
        return d ? d->texto() : QString();
    }
};

/// How many pixels of the image are near the colour (the odontogram
/// blends its drawings into the picture).
int pixelsPerto(const QImage& img, const QColor& cor) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += perto(QColor(img.pixel(x, y)), cor, 40);
    return n;
}

/// How many pixels of the image have exactly the colour.
int pixelsDaCor(const QImage& img, const QColor& cor) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)).rgb() == cor.rgb();
    return n;
}

}  // namespace

TEST(FerramentasVista, ToolNamesGiveTheirCodesAndEveryCodeTheDocumentsTool) {
    const std::pair<const char*, int> nomes[] = {
        {"Círculo ", 6}, {"CURVAS", 11},  {"seta 3 pontos", 12}, {"lápis", 0},      {"selecionar", 0},
        {"nenhum", 0},   {"  Pincel", 1}, {"linha", 2},          {"MEDIDA", 3},     {"seta", 4},
        {"quadro", 5},   {"circulo", 6},  {"texto", 7},          {"referência", 8}, {"Referencia", 8},
        {"xis", 9},      {"Cárie", 10},   {"carie", 10},         {"bezier", 11},    {"seta3pontos", 12},
        {"", 0}};
    for (const auto& [nome, codigo] : nomes) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(toolCodeFromName(QString::fromUtf8(nome)), codigo);
    }
    // Every name of a code gives the code back; outside 1..12, "nenhum".
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(toolCodeFromName(toolNameFromCode(c)), c) << c;
    for (int c : {0, 13, -1, 99}) EXPECT_EQ(toolNameFromCode(c), QStringLiteral("nenhum")) << c;
    const std::pair<int, int> documento[] = {{0, 0},  {1, 8},  {2, 2},   {3, 9},   {4, 7},   {5, 3},  {6, 4}, {7, 1},
                                             {8, 10}, {9, 11}, {10, 12}, {11, 13}, {12, 14}, {13, 0}, {-1, 0}};
    for (const auto& [codigo, ferramenta] : documento)
        EXPECT_EQ(documentToolForAnnotationTool(codigo), ferramenta) << codigo;
}

TEST(FerramentasVista, TheToothPanelShowsTheSelectedRegionsFindingsAndARowClickedAppliesIt) {
    Idioma lingua{QStringLiteral("pt")};
    VistaFerramentas v;
    ASSERT_TRUE(v.pronta());
    auto* cabecalho = v.vista->findChild<QLabel*>(QStringLiteral("pivexToothHeader"));
    auto* contagem = v.vista->findChild<QLabel*>(QStringLiteral("pivexToothCount"));
    QTableWidget* dente = v.vista->toothFindingsTable();
    ASSERT_TRUE(cabecalho && contagem && dente);
    EXPECT_EQ(v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockFindings"))->widget()->objectName(),
              QStringLiteral("pivexToothPanel"));
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Nenhuma regiao selecionada"));
    EXPECT_EQ(contagem->text(), QStringLiteral("0 itens"));
    EXPECT_EQ(dente->horizontalHeaderItem(1)->text(), QStringLiteral("Achado"));

    // The host's region states: a tooth by its digits, another region by
    // its label, a reference without a label as nothing selected.
    v.vista->setSelectedRegionState(QStringLiteral(" D11 "), QStringLiteral("11"));
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Dente 11"));
    v.vista->setSelectedRegionState(QStringLiteral("LI"), QStringLiteral("Lingual"));
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Lingual"));
    v.vista->setSelectedRegionState(QStringLiteral("D111"), QStringLiteral("Dente 111"));
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Dente 111")) << "three digits are no tooth";
    v.vista->setSelectedRegionState(QStringLiteral("D21"), QString());
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Nenhuma regiao selecionada"));

    // Tooth 11 clicked, Carie drawn on it with its arrow, then a drawing of
    // a description the catalogue does not hold.
    v.selecionarRegiao({60, 100});
    ASSERT_EQ(v.vista->activeRegionRef(), QStringLiteral("D11"));
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Dente 11"));
    ASSERT_TRUE(v.escolherDescricao("CX"));
    v.escolher(4);
    clicar(v.odonto, {60, 80});
    ASSERT_EQ(v.odonto->drawings().size(), 1);
    v.odonto->setDescription(QStringLiteral("XX"), QStringLiteral("Antiga"), QColor(9, 9, 9));
    clicar(v.odonto, {70, 90});
    ASSERT_EQ(v.odonto->drawings().size(), 2);
    EXPECT_EQ(v.vista->regionFindings("D11"), (QStringList{"CX", "XX"}));
    ASSERT_EQ(dente->rowCount(), 1) << "no row for a description that left the catalogue";
    EXPECT_EQ(contagem->text(), QStringLiteral("1 itens"));
    EXPECT_EQ(dente->item(0, 1)->text(), QStringLiteral("11 - Carie (CX)"));
    EXPECT_EQ(dente->item(0, 1)->data(Qt::UserRole + 1).toString(), QStringLiteral("CX"));
    const QColor corMarcada = v.vista->markedTable()->item(0, 1)->data(Qt::UserRole + 3).value<QColor>();
    EXPECT_EQ(dente->item(0, 1)->data(Qt::UserRole + 3).value<QColor>(), corMarcada);
    EXPECT_EQ(dente->item(0, 0)->background().color(), corMarcada);

    // Another description picked, then the tooth finding clicked: Carie is
    // the current description again, on both canvases and for the host.
    ASSERT_TRUE(v.escolherDescricao("FR"));
    EXPECT_EQ(v.odonto->descriptionRef(), QStringLiteral("FR"));
    clicarLinha(dente, 0);
    EXPECT_EQ(v.tabela()->currentRow(), v.linhaDe(v.tabela(), "CX"));
    EXPECT_EQ(v.odonto->descriptionRef(), QStringLiteral("CX"));
    EXPECT_EQ(v.odonto->descriptionLabel(), QStringLiteral("Carie"));
    EXPECT_EQ(v.odonto->tool(), 4);
    EXPECT_EQ(v.odonto->thickness(), 5) << "the thickness of the description's tool row";
    EXPECT_EQ(v.doc->pivexFontSize(), 16);
    EXPECT_EQ(v.vista->toolColor(), corMarcada);
    ASSERT_FALSE(v.estados.isEmpty());
    EXPECT_EQ(v.estados.last().descriptionReference, QStringLiteral("CX"));
    EXPECT_EQ(v.estados.last().toolName, QStringLiteral("seta"));

    // Tooth 12 has nothing.
    v.selecionarRegiao({120, 100});
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Dente 12"));
    EXPECT_EQ(dente->rowCount(), 0);
    EXPECT_EQ(contagem->text(), QStringLiteral("0 itens"));
}

TEST(FerramentasVista, TheInformationPanelComposesTheLabelFromTheOptionsAndTheRegion) {
    VistaFerramentas v;
    ASSERT_TRUE(v.pronta());
    QLabel* ferramenta = v.info("pivexInfoTool");
    QLabel* texto = v.info("pivexInfoText");
    QLabel* seta = v.info("pivexInfoArrow");
    QLabel* dente = v.info("pivexInfoAddTooth");
    QLabel* tomo = v.info("pivexInfoTomography");
    ASSERT_TRUE(ferramenta && texto && seta && dente && tomo);
    EXPECT_TRUE(texto->isVisible());
    QCheckBox* abreviado = v.painel->abbrevCheck();
    QCheckBox* nome = v.painel->nameCheck();
    QCheckBox* addDente = v.painel->addToothCheck();
    QCheckBox* inicio = v.painel->textArrowCheck();

    // No description (the search finds none), tooth 36 selected.
    v.pesquisar("qqqq");
    ASSERT_EQ(v.tabela()->rowCount(), 0);
    v.selecionarRegiao({284, 95});
    ASSERT_EQ(v.vista->activeRegionRef(), QStringLiteral("D36"));
    ASSERT_TRUE(abreviado->isChecked());
    EXPECT_EQ(ferramenta->text(), QStringLiteral("select"));
    EXPECT_EQ(texto->text(), QStringLiteral("D36"));
    EXPECT_EQ(dente->text(), QStringLiteral("No"));
    clicarCaixa(addDente);
    EXPECT_EQ(texto->text(), QStringLiteral("D36 36"));
    EXPECT_EQ(dente->text(), QStringLiteral("Yes"));

    // Abbreviated and Name: the only checked one stays; Name unchecks it.
    clicarCaixa(abreviado);
    EXPECT_TRUE(abreviado->isChecked());
    EXPECT_FALSE(nome->isChecked());
    clicarCaixa(nome);
    EXPECT_TRUE(nome->isChecked());
    EXPECT_FALSE(abreviado->isChecked());
    // The arrow row's words stay Portuguese in English.
    // The first description put the label at the arrow's start.
    ASSERT_TRUE(inicio->isChecked());
    EXPECT_EQ(seta->text(), QStringLiteral("Início (Nome)"));
    clicarCaixa(inicio);
    EXPECT_EQ(seta->text(), QStringLiteral("Fim (Nome)"));
    clicarCaixa(nome);
    EXPECT_TRUE(nome->isChecked());

    // The tomography row: the case's first image, "-" after a tool button
    // until the panel is refreshed.
    const QString imagem = firstImageSummary(v.vista->attendanceContext());
    ASSERT_NE(imagem, QStringLiteral("-"));
    EXPECT_TRUE(imagem.endsWith(QStringLiteral("odonto"))) << imagem.toStdString();
    EXPECT_EQ(tomo->text(), imagem);
    v.escolher(2);
    EXPECT_EQ(tomo->text(), QStringLiteral("-"));
    EXPECT_EQ(ferramenta->text(), QStringLiteral("linha"));
    clicarCaixa(inicio);
    EXPECT_EQ(tomo->text(), imagem);

    // With a description: Name gives its name, with the tooth's digits;
    // the canvases take the same label.
    v.pesquisar("");
    ASSERT_TRUE(v.escolherDescricao("CX"));
    EXPECT_TRUE(abreviado->isChecked()) << "the description's text type";
    EXPECT_FALSE(addDente->isChecked());
    EXPECT_EQ(texto->text(), QStringLiteral("CX"));
    clicarCaixa(nome);
    clicarCaixa(addDente);
    EXPECT_EQ(texto->text(), QStringLiteral("Carie 36"));
    EXPECT_EQ(v.odonto->referenceText(), QStringLiteral("Carie 36"));
    EXPECT_EQ(v.doc->pivexLabel(), QStringLiteral("Carie 36"));
    EXPECT_EQ(ferramenta->text(), QStringLiteral("seta"));
    // Fratura asks for its name, the tooth number and the label at the end.
    ASSERT_TRUE(v.escolherDescricao("FR"));
    EXPECT_TRUE(nome->isChecked());
    EXPECT_FALSE(abreviado->isChecked());
    EXPECT_TRUE(addDente->isChecked());
    EXPECT_FALSE(inicio->isChecked());
    EXPECT_EQ(texto->text(), QStringLiteral("Fratura de Raiz 36"));
    EXPECT_EQ(v.doc->pivexLabel(), QStringLiteral("Fratura de Raiz 36"));
    EXPECT_EQ(seta->text(), QStringLiteral("Fim (Nome)"));

    for (const char* idioma : {"pt", "en"}) {
        Idioma lingua{QLatin1String(idioma)};
        VistaFerramentas outra;
        ASSERT_TRUE(outra.pronta());
        outra.selecionarRegiao({60, 100});
        ASSERT_TRUE(outra.escolherDescricao("CX"));
        outra.escolher(4);
        const QString sufixo = QLatin1String(idioma) + QStringLiteral(".png");
        QWidget* corpo = outra.vista->findChild<QWidget*>(QStringLiteral("pivexInfoBody"));
        ASSERT_TRUE(corpo && corpo->isVisible());
        const QImage tela = corpo->grab().toImage();
        ASSERT_TRUE(tela.save(pastaTelas() + QStringLiteral("/information-panel-") + sufixo));
        // The values are drawn in their green.
        EXPECT_GT(pixelsPerto(tela, QColor(0x6e, 0xe7, 0xa8)), 20);
        EXPECT_EQ(outra.info("pivexInfoTool")->text(), QStringLiteral("seta"));
    }
}

TEST(FerramentasVista, TheBarAndFontRowsFollowTheToolAndTheSelectedDocumentDrawing) {
    VistaFerramentas v;
    ASSERT_TRUE(v.pronta());
    QSpinBox* barra = v.painel->barSpin();
    QSpinBox* fonte = v.painel->fontSizeSpin();
    v.escolher(3);
    EXPECT_TRUE(barra->isVisible());
    EXPECT_TRUE(v.painel->barLabel()->isVisible());
    v.escolher(2);
    EXPECT_FALSE(barra->isVisible());
    EXPECT_FALSE(v.painel->barLabel()->isVisible());

    // A measure drawn on the document stays selected: the line button
    // keeps the bar row.
    v.escolher(3);
    CDesenho* medida = v.desenharNoDocumento({360, 230}, {560, 300});
    ASSERT_TRUE(medida);
    ASSERT_EQ(medida->tipo, kDesenhoMedida);
    ASSERT_EQ(v.doc->selectedObject(), medida);
    v.escolher(2);
    EXPECT_TRUE(barra->isVisible()) << "a measure is selected";
    EXPECT_FALSE(fonte->isVisible());

    // A text of font size 14.7 selected with the pointer: the box reads 14
    // and nothing new goes to the canvases or the host.
    auto* texto = new CDesenho();
    texto->tipo = kDesenhoTexto;
    texto->texto = QStringLiteral("Nota");
    texto->x = 120;
    texto->y = 260;
    texto->x2 = 320;
    texto->y2 = 340;
    texto->espessura = 2;
    texto->tamanhoFonte = 14.7f;
    // A typed finding: the findings view's own, as every drawing it selects.
    texto->tag = QStringLiteral("CX");
    texto->grupoVisivel = QStringLiteral("auto");
    v.doc->report()->desenhos.append(texto);
    v.doc->update();
    v.escolher(0);
    const int chamadas = v.estados.size();
    const int espessuraDoc = v.doc->pivexThickness();
    const int fonteDoc = v.doc->pivexFontSize();
    const QPointF centro = v.doc->toWidgetPoint({220, 300});
    arrastarWidget(v.doc, centro, centro, 0);
    ASSERT_EQ(v.doc->selectedObject(), texto);
    EXPECT_EQ(fonte->value(), 14);
    EXPECT_TRUE(fonte->isVisible());
    EXPECT_FALSE(barra->isVisible());
    EXPECT_EQ(v.painel->thicknessSpin()->value(), 2);
    EXPECT_EQ(v.estados.size(), chamadas);
    EXPECT_EQ(v.doc->pivexThickness(), espessuraDoc);
    EXPECT_EQ(v.doc->pivexFontSize(), fonteDoc);
    EXPECT_FLOAT_EQ(texto->tamanhoFonte, 14.7f) << "showing its size does not restyle it";

    // A size typed into the box restyles the selected drawing, in one
    // change without an undo step, and goes to the host.
    QTest::mouseClick(fonte, Qt::LeftButton);
    fonte->selectAll();
    QTest::keyClicks(fonte, QStringLiteral("20"));
    EXPECT_EQ(fonte->value(), 20);
    EXPECT_FLOAT_EQ(texto->tamanhoFonte, 20.0f);
    EXPECT_EQ(v.doc->pivexFontSize(), 20);
    ASSERT_GT(v.estados.size(), chamadas);
    EXPECT_EQ(v.estados.last().textSize, 20);
}

TEST(FerramentasVista, AChosenColourDrawsExactlyAndTheNextDescriptionCyclesItsOwn) {
    VistaFerramentas v;
    ASSERT_TRUE(v.pronta());
    QPushButton* cor = v.painel->colorButton();
    ASSERT_TRUE(v.escolherDescricao("CX"));
    v.escolher(4);
    const QColor escolhida(10, 200, 30);
    {
        CorRespondida dialogo(escolhida);
        const QColor antes = v.vista->toolColor();
        QTest::mouseClick(cor, Qt::LeftButton);
        ASSERT_EQ(dialogo.iniciais, QList<QColor>{antes}) << "opened once, at the tool colour";
    }
    EXPECT_EQ(v.vista->toolColor(), escolhida);
    EXPECT_EQ(cor->styleSheet(), QStringLiteral("background:#0ac81e;"));
    EXPECT_EQ(v.odonto->color(), escolhida);
    ASSERT_FALSE(v.estados.isEmpty());
    EXPECT_EQ(v.estados.last().colourArgb, escolhida.rgba());

    // The next two findings drawings on the document: exactly that colour.
    for (const QPointF& de : {QPointF(340, 220), QPointF(340, 290)}) {
        CDesenho* d = v.desenharNoDocumento(de, de + QPointF(100, 40));
        ASSERT_TRUE(d);
        EXPECT_EQ(static_cast<QRgb>(d->cor), escolhida.rgba());
    }
    v.escolher(0);
    QTest::qWait(20);
    EXPECT_GT(pixelsDaCor(v.doc->grab().toImage(), escolhida), 40);

    // Fratura then draws in its own two colours, in turn.
    ASSERT_TRUE(v.escolherDescricao("FR"));
    v.escolher(4);
    QList<QRgb> cores;
    for (const QPointF& de : {QPointF(20, 215), QPointF(20, 260), QPointF(20, 305)}) {
        CDesenho* d = v.desenharNoDocumento(de, de + QPointF(60, 30));
        ASSERT_TRUE(d);
        cores << static_cast<QRgb>(d->cor);
    }
    EXPECT_EQ(cores, (QList<QRgb>{0xFF0000FF, 0xFF00FF00, 0xFF0000FF}));

    // A cancelled dialog keeps the colour and the button.
    const QColor antes = v.vista->toolColor();
    const QString estilo = cor->styleSheet();
    {
        CorRespondida dialogo{QColor()};
        QTest::mouseClick(cor, Qt::LeftButton);
        EXPECT_EQ(dialogo.iniciais.size(), 1);
    }
    EXPECT_EQ(v.vista->toolColor(), antes);
    EXPECT_EQ(cor->styleSheet(), estilo);
    CDesenho* d = v.desenharNoDocumento({480, 30}, {560, 80});
    ASSERT_TRUE(d);
    EXPECT_EQ(static_cast<QRgb>(d->cor), 0xFF00FF00u) << "still Fratura's cycle";
}

TEST(FerramentasVista, TheStateSentToTheHostAndTheCursorTip) {
    VistaFerramentas v;
    ASSERT_TRUE(v.pronta());
    // The hook got the state at once, as the view had it when the host set it.
    ASSERT_FALSE(v.estados.isEmpty());
    EXPECT_EQ(v.estados.last().descriptionReference, v.vista->currentToolState().descriptionReference);

    v.selecionarRegiao({60, 100});
    ASSERT_TRUE(v.escolherDescricao("CX"));
    v.estados.clear();
    v.escolher(4);
    ASSERT_FALSE(v.estados.isEmpty());
    const PivexToolState s = v.estados.last();
    EXPECT_EQ(s.toolName, QStringLiteral("seta"));
    EXPECT_EQ(s.descriptionReference, QStringLiteral("CX"));
    EXPECT_EQ(s.regionReference, QStringLiteral("D11"));
    EXPECT_EQ(s.regionName, QStringLiteral("Dente 11"));
    EXPECT_EQ(s.labelText, QStringLiteral("CX"));
    EXPECT_EQ(s.labelText, v.info("pivexInfoText")->text());
    EXPECT_EQ(s.colourArgb, 0xFFE03030u);
    EXPECT_EQ(s.lineThickness, 5);
    EXPECT_EQ(s.textSize, v.painel->fontSizeSpin()->value());
    EXPECT_FALSE(s.autoBold);
    EXPECT_EQ(v.dica(), QStringLiteral("CX 11"));

    // Every option sends again: thickness typed, automatic bold clicked.
    QSpinBox* espessura = v.painel->thicknessSpin();
    QTest::mouseClick(espessura, Qt::LeftButton);
    espessura->selectAll();
    QTest::keyClicks(espessura, QStringLiteral("7"));
    EXPECT_EQ(v.estados.last().lineThickness, 7);
    EXPECT_EQ(v.odonto->thickness(), 7);
    EXPECT_EQ(v.doc->pivexThickness(), 7);
    clicarCaixa(v.painel->autoBoldCheck());
    EXPECT_TRUE(v.estados.last().autoBold);
    EXPECT_TRUE(v.odonto->bold());

    // The selection tool hides the tip; a real tool shows it again.
    v.escolher(0);
    EXPECT_EQ(v.estados.last().toolName, QStringLiteral("nenhum"));
    EXPECT_TRUE(v.dica().isEmpty());
    v.escolher(6);
    EXPECT_EQ(v.estados.last().toolName, QStringLiteral("circulo"));
    EXPECT_EQ(v.dica(), QStringLiteral("CX 11"));
    v.selecionarRegiao({120, 100});
    v.escolher(2);
    EXPECT_EQ(v.dica(), QStringLiteral("CX 12"));
    EXPECT_EQ(v.estados.last().regionReference, QStringLiteral("D12"));
    v.escolher(0);
}

TEST(FerramentasVista, AMarkedFindingOfAnotherGroupSwitchesTheGroupAndSelectsItsRow) {
    VistaFerramentas v;
    ASSERT_TRUE(v.pronta());
    QComboBox* grupos = v.descricoes->groupCombo();
    ASSERT_EQ(grupos->currentText(), QStringLiteral("Dentes"));
    ASSERT_LT(v.linhaDe(v.tabela(), "PO"), 0);
    v.vista->markFindingFromHost(QStringLiteral("PO"), QStringLiteral("D11"), QStringLiteral("Dente 11"));
    QTableWidget* marcadas = v.vista->markedTable();
    ASSERT_EQ(marcadas->rowCount(), 1);
    auto* abas = v.descricoes->findChild<QTabWidget*>();
    ASSERT_TRUE(abas);
    int aba = -1;
    for (int i = 0; i < abas->count(); ++i)
        if (abas->widget(i)->isAncestorOf(marcadas)) aba = i;
    ASSERT_GE(aba, 0);
    QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(aba).center());
    ASSERT_TRUE(marcadas->isVisible());
    clicarLinha(marcadas, 0);
    EXPECT_EQ(grupos->currentText(), QStringLiteral("Periodonto"));
    const int linha = v.linhaDe(v.tabela(), "PO");
    ASSERT_GE(linha, 0);
    EXPECT_EQ(v.tabela()->currentRow(), linha);
    EXPECT_EQ(v.tabela()->currentColumn(), 1);
    EXPECT_EQ(v.odonto->descriptionRef(), QStringLiteral("PO"));
    EXPECT_EQ(v.odonto->tool(), 6);
    EXPECT_EQ(v.painel->toolGroup()->checkedId(), 6);
    EXPECT_EQ(v.estados.last().descriptionReference, QStringLiteral("PO"));
    EXPECT_EQ(v.estados.last().toolName, QStringLiteral("circulo"));
}

TEST(FerramentasVista, AToothsFindingPickedAndRestyledDrawsItsArrowOnBothCanvasesInTheChosenColour) {
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        Idioma lingua{QLatin1String(idioma)};
        VistaFerramentas v;
        ASSERT_TRUE(v.pronta());
        // Fratura on tooth 21, then tooth 21 clicked and its finding picked
        // from the tooth's list.
        ASSERT_TRUE(v.escolherDescricao("FR"));
        v.selecionarRegiao({220, 100});
        v.escolher(4);
        clicar(v.odonto, {220, 80});
        ASSERT_EQ(v.odonto->drawings().size(), 1);
        ASSERT_TRUE(v.escolherDescricao("CX"));
        v.selecionarRegiao({220, 100});
        QTableWidget* dente = v.vista->toothFindingsTable();
        ASSERT_EQ(dente->rowCount(), 1);
        clicarLinha(dente, 0);
        EXPECT_EQ(v.odonto->descriptionRef(), QStringLiteral("FR"));
        // The arrow tool, a thickness and a colour chosen.
        v.escolher(4);
        QSpinBox* espessura = v.painel->thicknessSpin();
        QTest::mouseClick(espessura, Qt::LeftButton);
        espessura->selectAll();
        QTest::keyClicks(espessura, QStringLiteral("6"));
        const QColor escolhida(250, 120, 0);
        {
            CorRespondida dialogo(escolhida);
            QTest::mouseClick(v.painel->colorButton(), Qt::LeftButton);
        }
        // The arrow on both canvases.
        clicar(v.odonto, {228, 60});
        ASSERT_EQ(v.odonto->drawings().size(), 2);
        const CDesenho* noOdonto = v.odonto->drawings().last();
        EXPECT_EQ(static_cast<QRgb>(noOdonto->cor), escolhida.rgba());
        EXPECT_EQ(noOdonto->espessura, 6);
        CDesenho* noDoc = v.desenharNoDocumento({360, 230}, {520, 300});
        ASSERT_TRUE(noDoc);
        EXPECT_EQ(noDoc->tipo, kDesenhoSeta);
        EXPECT_EQ(static_cast<QRgb>(noDoc->cor), escolhida.rgba());
        EXPECT_EQ(noDoc->espessura, 6);
        EXPECT_TRUE(noDoc->tag.startsWith(QStringLiteral("FR\n")));
        EXPECT_EQ(v.estados.last().colourArgb, escolhida.rgba());
        EXPECT_EQ(v.estados.last().descriptionReference, QStringLiteral("FR"));
        v.escolher(0);
        QTest::qWait(30);
        EXPECT_GT(pixelsPerto(v.odonto->grab().toImage(), escolhida), 20);
        EXPECT_GT(pixelsDaCor(v.doc->grab().toImage(), escolhida), 20);
        auto* cabecalho = v.vista->findChild<QLabel*>(QStringLiteral("pivexToothHeader"));
        EXPECT_EQ(cabecalho->text(), pt ? QStringLiteral("Dente 21") : QStringLiteral("Tooth 21"));
        const QString sufixo = QLatin1String(idioma) + QStringLiteral(".png");
        QWidget* painelDente = v.vista->findChild<QWidget*>(QStringLiteral("pivexToothPanel"));
        ASSERT_TRUE(painelDente && painelDente->isVisible());
        ASSERT_TRUE(painelDente->grab().toImage().save(pastaTelas() + QStringLiteral("/tooth-findings-") + sufixo));
        ASSERT_TRUE(v.vista->findChild<QWidget*>(QStringLiteral("pivexInfoBody"))
                        ->grab()
                        .toImage()
                        .save(pastaTelas() + QStringLiteral("/information-after-arrow-") + sufixo));
        ASSERT_TRUE(v.e.janela->grab().toImage().save(pastaTelas() + QStringLiteral("/arrow-both-canvases-") + sufixo));
    }
}

TEST(FerramentasVista, PickingADescriptionWhileADocumentDrawingIsSelectedRestylesThatDrawing) {
    VistaFerramentas v;
    ASSERT_TRUE(v.pronta());
    ASSERT_TRUE(v.escolherDescricao("CX"));
    v.escolher(4);
    CDesenho* seta = v.desenharNoDocumento({360, 230}, {520, 300});
    ASSERT_TRUE(seta);
    ASSERT_EQ(v.doc->selectedObject(), seta);
    EXPECT_EQ(seta->espessura, 5);
    // Fratura's thickness (3) goes into the box, and from there onto the
    // selected arrow, which keeps its own finding.
    ASSERT_TRUE(v.escolherDescricao("FR"));
    EXPECT_EQ(v.painel->thicknessSpin()->value(), 3);
    EXPECT_EQ(seta->espessura, 3);
    EXPECT_TRUE(seta->tag.startsWith(QStringLiteral("CX")));
    EXPECT_TRUE(v.vista->overlayDirty());
}

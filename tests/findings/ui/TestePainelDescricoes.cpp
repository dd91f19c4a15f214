// The findings view's Tools dock as a user meets it from the report
// editor's "Open in Pivex": the thirteen tool buttons and their options,
// the odontogram's camera buttons, and the descriptions catalogue searched,
// grouped, coloured and edited (screenshots under the build folder's
// screenshots/findings-view/).

#include "app/CConfiguracaoGlobal.h"
#include "findings/OdontogramaTipos.h"
#include "findings/PivexCatalogo.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportPivexDescriptionDialog.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"

#include "VistaAchadosTeste.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

using namespace ozra::teste;

namespace {

// One catalogue entry as the tests declare it, turned into JSON by objeto(). cor is 0xAARRGGBB,
// and 0 stands for no colour of its own, which leaves the choice of colour to the catalogue.
struct Descricao {
    const char* nome;
    const char* referencia;
    int grupo;
    quint32 cor;
    const char* ferramenta;
};

// In name order, as the catalogue sorts them: the position is the one the
// generated colours count.
const Descricao kCatalogo[] = {
    {"Abfracao", "ABF", 1, 0xFFC83232, "linha"},
    {"Abscesso", "ABS", 3, 0xFF3264C8, "circulo"},
    {"Amalgama", "AMG", 1, 0, "quadro"},  // position 2, no colour of its own
    {"Carie Oclusal", "CO", 1, 0xFFE03030, "carie"},
    {"Carie Oclusal Profunda", "COP", 1, 0xFFB02020, "carie"},
    {"Coroa Carimbo", "CORC", 4, 0xFF804020, "referencia"},
    {"Fratura de Raiz", "FR", 3, 0xFF20A0A0, "linha"},
    {"Implante Carimbo", "IMPC", 4, 0xFF208040, "referencia"},
    {"Lesao Periapical", "LP", 2, 0xFFA0A020, "circulo"},
    {"Oclusal com Carie Mesial", "OCM", 1, 0xFF602060, "carie"},
    {"Perda de Osso", "PO", 3, 0xFF406080, "linha"},
    {"Reabsorcao", "RQZ", 2, 0xFF808080, "seta"},
};

// Builds one entry of descricoes.json. Tests that need a catalogue of their own call it directly,
// and the shared one goes through catalogoTeste().
QJsonObject objeto(int id, const QString& nome, const QString& referencia, int grupo, quint32 cor,
                   const QString& ferramenta) {
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("nome"), nome);
    o.insert(QStringLiteral("referencia"), referencia);
    // The file holds a list of group ids, because a description can belong to several; these tests
    // put each one in a single group.
    o.insert(QStringLiteral("grupo"), QJsonArray{grupo});
    // The colour goes into the file as a signed 32-bit number, so an opaque colour comes out
    // negative: 0xFFC83232 is written as -3657166. Without the inner cast it would be a positive
    // number above the 32-bit signed range.
    o.insert(QStringLiteral("cor"), static_cast<qint64>(static_cast<qint32>(cor)));
    o.insert(QStringLiteral("ferramentaPadrao"), ferramenta);
    return o;
}

/// About 30 descriptions in 4 groups: the table above and fillers named
/// "Zona NN" (after it in name order), written in reverse so the
/// catalogue's own sort is what puts them in order.
QByteArray catalogoTeste() {
    QJsonArray a;
    // The fillers take ids 101 to 118, clear of the ids 1 to 12 given to the table below. Their
    // group is 1 + n % 4, so n = 18 falls in group 3, and n = 4, 8, 12 and 16 fall in group 1.
    for (int n = 18; n >= 1; --n)
        a.append(objeto(100 + n, QStringLiteral("Zona %1").arg(n, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Z%1").arg(n), 1 + n % 4, 0xFF505050, QStringLiteral("linha")));
    // Ids follow the table's order from 1, which makes "Amalgama", the third row, id 3;
    // RowsShowTheirColourOrTheirStamp relies on that number.
    int id = 1;
    for (const Descricao& d : kCatalogo)
        a.append(objeto(id++, QString::fromUtf8(d.nome), QString::fromUtf8(d.referencia), d.grupo, d.cor,
                        QString::fromUtf8(d.ferramenta)));
    return QJsonDocument(a).toJson();
}

// The tomography group stands second here on purpose: the group box is expected to move it to the
// end, which a file that already had it last could not show.
const QByteArray kGrupos =
    R"([{"id":1,"nome":"Dentes"},{"id":2,"nome":"TOMO Achados"},{"id":3,"nome":"Periodonto"},{"id":4,"nome":"Endo"}])";

// A picture of one flat colour, so any pixel read from the middle of a painted stamp identifies
// which picture it was.
QImage quadrado(QRgb cor) {
    QImage i(40, 40, QImage::Format_RGB32);
    i.fill(cor);
    return i;
}

/// The data folder's catalogue and groups, and the stamp folder with the
/// two stamps' pictures (the folder named in the settings when `comCarimbos`).
struct DadosCatalogo {
    // A member initialiser, so the path is ready before the constructor body creates the folder
    // and saves into it.
    QString pastaCarimbos = pastaPessoal() + QStringLiteral("/carimbos");
    // Build this before the view: the files and the setting have to be in place when the panel
    // loads its catalogue. With comGrupos false no group file is written, but one already there is
    // not removed either.
    explicit DadosCatalogo(bool comCarimbos = true, bool comGrupos = true) {
        gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))), catalogoTeste());
        if (comGrupos) gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))), kGrupos);
        QDir().mkpath(pastaCarimbos);
        // The stamps' colours differ clearly from their rows' own: IMPC is green (0, 200, 0)
        // against 0x208040, and CORC is blue (0, 0, 230) against 0x804020. A pixel therefore tells
        // whether the stamp or the colour was painted.
        EXPECT_TRUE(quadrado(qRgb(0, 200, 0)).save(pastaCarimbos + QStringLiteral("/IMPC.png")));
        EXPECT_TRUE(quadrado(qRgb(0, 0, 230)).save(pastaCarimbos + QStringLiteral("/CORC.png")));
        // The pictures are saved in both cases and only the setting changes, so with comCarimbos
        // false a row without a stamp is due to the blank folder name and not to a missing file.
        configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoCarimbo"), comCarimbos ? pastaCarimbos : QString(),
                                          false);
    }
    static QString arquivo() { return QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))); }
};

/// The view opened from the editor with its Tools dock in front.
struct VistaComPainel {
    // Declared first, so it is in place before the editor and the view are built and goes away
    // after them.
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    EditorComVista comVista;
    // Members are built in declaration order, and this one needs the editor inside comVista; moved
    // above it, abrirVista would be given an editor that does not exist yet.
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1500, 1000));
    ReportPivexDescriptionsPanel* painel = nullptr;
    QTableWidget* tabela = nullptr;
    QLineEdit* pesquisa = nullptr;
    // When the view did not open, the other pointers stay null and pronta() reports it, so the
    // test fails on an assertion and not on a null pointer.
    VistaComPainel() {
        if (!vista) return;
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
        painel = vista->findChild<ReportPivexDescriptionsPanel*>(QStringLiteral("pivexDescriptionsPanel"));
        tabela = vista->findChild<QTableWidget*>(QStringLiteral("pivexDescriptionsTable"));
        pesquisa = vista->findChild<QLineEdit*>(QStringLiteral("pivexDescriptionSearch"));
        // Gives the event loop time to lay out and paint the raised dock; the tests then click at
        // positions and read pixels taken from that layout.
        QTest::qWait(50);
    }
    // The precondition of the helpers below, which use these pointers unchecked. Tests assert it
    // right after building the view.
    bool pronta() const { return vista && painel && tabela && pesquisa; }
    // The names as listed now, top to bottom. The table's columns are 0 for the colour or stamp, 1
    // for the name and 2 for the reference.
    QStringList nomes() const {
        QStringList l;
        for (int r = 0; r < tabela->rowCount(); ++r) l << tabela->item(r, 1)->text();
        return l;
    }
    /// As a user: the field clicked, emptied with the keys, the text typed.
    void digitar(const QString& texto) {
        // Every key reaches the field as its own event, so the list is filtered along the way and
        // the tests look at the state after the last key. An empty text only empties the field.
        QTest::mouseClick(pesquisa, Qt::LeftButton);
        QTest::keyClick(pesquisa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pesquisa, Qt::Key_Backspace);
        // Letters outside ASCII come as the key events of a keyboard that
        // has them: no key code, the character as text.
        for (const QChar c : texto) {
            // In "cárie" the c, r, i and e go as ordinary keys, while á (code 225) takes the other
            // branch, since a key click built from a char is meant for ASCII.
            if (c.unicode() < 128)
                QTest::keyClick(pesquisa, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, pesquisa, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Finds a button by the tool code in its "tool" property, not by its place in the grid, so
    // rearranging the grid does not change which button is clicked. Gives null for a code no
    // button has.
    QToolButton* botaoFerramenta(int codigo) const {
        for (QToolButton* b : vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton")))
            if (b->property("tool").toInt() == codigo) return b;
        return nullptr;
    }
    /// The colour in the middle of the table's column-0 cell of a row.
    QColor corDaLinha(int linha) const {
        // A selected row is painted in the selection colour.
        tabela->clearSelection();
        // The viewport's picture holds only what is scrolled into view, so the row is brought
        // there first. The rectangle has to be read after that, because scrolling moves it.
        tabela->scrollToItem(tabela->item(linha, 0));
        const QRect r = tabela->visualItemRect(tabela->item(linha, 0));
        return QColor(tabela->viewport()->grab().toImage().pixel(r.center()));
    }
    // Looks only through the rows listed at the moment, comparing the reference exactly, case
    // included. It gives -1 when the row is filtered out, so callers check the result before
    // asking for the row's items.
    int linhaDe(const char* referencia) const {
        for (int r = 0; r < tabela->rowCount(); ++r)
            if (tabela->item(r, 2)->text() == QLatin1String(referencia)) return r;
        return -1;
    }
};

/// A check box clicked on its box, where a user clicks.
void clicarCaixa(QCheckBox* c) {
    // A click without a position lands in the widget's centre, which in a check box stretched
    // wider than its caption can be empty space that toggles nothing. Eight pixels from the left
    // edge falls on the box itself.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}

}  // namespace

// The panel and the odontogram share one set of tool codes, while the document canvas numbers the
// same tools differently, so each click is checked against both numbers.
TEST(PainelFerramentasAchados, ToolButtonsAreOneExclusiveGroupAndSetTheToolOnBothCanvases) {
    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    auto* dock = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"));
    EXPECT_EQ(dock->widget(), v.painel);
    ASSERT_TRUE(v.painel->toolsPanel()->isVisible());
    const QList<QToolButton*> botoes = v.vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton"));
    ASSERT_EQ(botoes.size(), 13);
    QButtonGroup* grupo = v.painel->toolsPanel()->toolGroup();
    EXPECT_EQ(grupo->checkedId(), 0);
    EXPECT_TRUE(v.botaoFerramenta(0)->isChecked());

    // The grid follows the panel order: carie (10) is the first of row 1.
    EXPECT_EQ(v.botaoFerramenta(10)->y(), v.botaoFerramenta(7)->y());
    EXPECT_LT(v.botaoFerramenta(10)->x(), v.botaoFerramenta(7)->x());
    // Tool 0 is on a row above tool 10, and the next check places tool 6 on that same upper row.
    EXPECT_GT(v.botaoFerramenta(10)->y(), v.botaoFerramenta(0)->y());
    EXPECT_EQ(v.botaoFerramenta(6)->y(), v.botaoFerramenta(0)->y());

    // Each button shows its drawing: pixels unlike the button's corner.
    for (QToolButton* b : botoes) {
        SCOPED_TRACE(b->property("tool").toInt());
        EXPECT_EQ(b->size(), QSize(38, 38));
        EXPECT_FALSE(b->icon().isNull());
        const QImage img = b->grab().toImage();
        // The pixel at (1, 1) is taken as the button's background. Pixels farther than 40 from it
        // count as ink, so light shading does not, and a button that shows an empty icon stays
        // under the limit of 30.
        const QRgb fundo = img.pixel(1, 1);
        int tinta = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) tinta += !perto(QColor(img.pixel(x, y)), QColor(fundo), 40);
        EXPECT_GT(tinta, 30);
    }

    ReportPivexAnnotationCanvas* odonto = v.vista->odontogramCanvas();
    // codigo is the tool on the panel and the odontogram, documento the number the document canvas
    // must report for it; barra and fonte tell whether the bar and font size boxes are shown.
    struct Caso {
        int codigo;
        int documento;
        bool barra;
        bool fonte;
    };
    // The order matters: 3 shows the bar box and 4 must swap it for the font box in one click, 12
    // leaves the font box open, and 1 must then hide it. Ending on 0 brings back the starting
    // state.
    const Caso casos[] = {{3, 9, true, false},   {4, 7, false, true},  {7, 1, false, true},    {8, 10, false, true},
                          {12, 14, false, true}, {1, 8, false, false}, {10, 12, false, false}, {0, 0, false, false}};
    QSpinBox* barra = v.vista->findChild<QSpinBox*>(QStringLiteral("pivexBarSpin"));
    QSpinBox* fonte = v.vista->findChild<QSpinBox*>(QStringLiteral("pivexFontSizeSpin"));
    ASSERT_TRUE(barra && fonte);
    // Tool 0 is the one checked at the start and has no option, so both boxes begin hidden.
    EXPECT_FALSE(barra->isVisible());
    EXPECT_FALSE(fonte->isVisible());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        QTest::mouseClick(v.botaoFerramenta(c.codigo), Qt::LeftButton);
        EXPECT_EQ(grupo->checkedId(), c.codigo);
        // The checked buttons are counted one by one, since checkedId() names a single button and
        // would not reveal a second one left pressed.
        int marcados = 0;
        for (QToolButton* b : botoes) marcados += b->isChecked();
        EXPECT_EQ(marcados, 1);
        EXPECT_EQ(odonto->tool(), c.codigo);
        EXPECT_EQ(v.vista->documentCanvas()->tool(), c.documento);
        EXPECT_EQ(barra->isVisible(), c.barra);
        EXPECT_EQ(fonte->isVisible(), c.fonte);
        EXPECT_FALSE(barra->isVisible() && fonte->isVisible());
    }

    // "Abreviado" and "Nome": exactly one stays checked.
    auto* abreviado = v.vista->findChild<QCheckBox*>(QStringLiteral("pivexAbbrevCheck"));
    auto* nome = v.vista->findChild<QCheckBox*>(QStringLiteral("pivexNameCheck"));
    ASSERT_TRUE(abreviado && nome);
    EXPECT_TRUE(abreviado->isChecked());
    EXPECT_FALSE(nome->isChecked());
    // The pair is driven by clicks and not by setChecked(), so that the handling of a real click
    // on an already checked box is covered too.
    clicarCaixa(nome);
    EXPECT_TRUE(nome->isChecked());
    EXPECT_FALSE(abreviado->isChecked());
    clicarCaixa(nome);
    EXPECT_TRUE(nome->isChecked()) << "unchecking the checked one checks it again";
    EXPECT_FALSE(abreviado->isChecked());
    clicarCaixa(abreviado);
    EXPECT_TRUE(abreviado->isChecked());
    EXPECT_FALSE(nome->isChecked());

    // "Negrito" is off in the settings: automatic bold starts unchecked.
    auto* negrito = v.vista->findChild<QCheckBox*>(QStringLiteral("pivexAutoBoldCheck"));
    ASSERT_TRUE(negrito);
    EXPECT_FALSE(negrito->isChecked());
}

TEST(PainelFerramentasAchados, NegritoInTheFindingsIniChecksAutomaticBold) {
    // caminhoLocal gives the place on this machine that stands for the Windows path; the program
    // looks the file up through the same mapping.
    const QString ini = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini"));
    QDir().mkpath(QFileInfo(ini).absolutePath());
    // Written before the view opens, as the check box takes its state from it then. The key is in
    // lower case with spaces around the equals sign, yet it must be found when asked for as
    // "Negrito".
    gravarArquivo(ini, "[Geral]\r\nnegrito = Sim\r\n");
    EXPECT_TRUE(readPivexIniFlag(QStringLiteral("Negrito")));
    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    EXPECT_TRUE(v.vista->findChild<QCheckBox*>(QStringLiteral("pivexAutoBoldCheck"))->isChecked());
    // The main setting decides once it is not blank.
    configuracaoGlobal()->gravarValor(QStringLiteral("Negrito"), QStringLiteral("N"), false);
    EXPECT_FALSE(readPivexIniFlag(QStringLiteral("Negrito")));
}

// The accepted spellings are s, sim, true and 1, in upper or lower case, with spaces around them
// ignored. The whole text has to match: "11" and "Simm" merely begin like a true value, and "s i
// m" shows that inner spaces are kept.
TEST(PainelFerramentasAchados, AFlagIsTrueOnlyForItsFourSpellings) {
    const std::pair<const char*, bool> casos[] = {{"S", true},   {" sim ", true}, {"True", true},  {"1", true},
                                                  {"N", false},  {"", false},     {"0", false},    {"yes", false},
                                                  {"11", false}, {"Simm", false}, {"s i m", false}};
    for (const auto& [texto, esperado] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(pivexFlagTrue(QString::fromLatin1(texto)), esperado);
    }
}

TEST(PainelFerramentasAchados, CameraButtonsReadP1ToP5FlushRightAboveTheCanvas) {
    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    ReportPivexAnnotationCanvas* canvas = v.vista->odontogramCanvas();
    ASSERT_TRUE(canvas->isVisible());
    EXPECT_GE(canvas->minimumWidth(), 300);
    EXPECT_EQ(canvas->minimumSize(), QSize(300, 245));
    // The buttons are searched within the canvas's parent, so both share one coordinate system and
    // their geometries can be compared directly.
    QWidget* pagina = canvas->parentWidget();
    const QList<QPushButton*> botoes = pagina->findChildren<QPushButton*>(QStringLiteral("pivexPosicaoCameraButton"));
    ASSERT_EQ(botoes.size(), 5);
    // The view's own list must hold the same buttons in the same order, as an index into it means
    // the camera position: index 0 is P1.
    EXPECT_EQ(botoes, v.vista->cameraButtons());
    // Starts left of the page so that the first button passes; from then on each button must lie
    // to the right of the one before.
    int x = -1;
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = botoes.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(b->text(), QStringLiteral("P%1").arg(i + 1));
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->size(), QSize(38, 26));
        EXPECT_GT(b->x(), x);
        x = b->x();
        EXPECT_LE(b->geometry().bottom(), canvas->geometry().top());
        // With this policy a right click on the button is announced by a signal, which lets the
        // view answer it in its own way.
        EXPECT_EQ(b->contextMenuPolicy(), Qt::CustomContextMenu);
        EXPECT_TRUE(b->toolTip().contains(QString::number(i + 1)));
    }
    // Flush right: the last button ends at the page's right margin, the
    // first starts well right of the page's left edge.
    EXPECT_EQ(botoes.last()->geometry().right(), canvas->geometry().right());
    // A row aligned to the left would begin near x = 0, so a third of the page's width tells the
    // two layouts apart.
    EXPECT_GT(botoes.first()->x(), pagina->width() / 3);
}

TEST(PainelFerramentasAchados, TypedSearchFoldsAccentsKeepsStopWordsMatchesReferencesAndKeepsTheFocus) {
    DadosCatalogo dados;
    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    // Twelve table rows and eighteen fillers make 30; a smaller catalogue would mean entries were
    // dropped in loading.
    const int total = static_cast<int>(std::size(kCatalogo)) + 18;
    ASSERT_EQ(v.painel->descriptionCatalogue().size(), total);

    // Empty text, first group (Dentes, id 1): that group only.
    EXPECT_EQ(v.painel->selectedGroupId(), 1);
    const QStringList dentes = v.nomes();
    EXPECT_TRUE(dentes.contains(QStringLiteral("Carie Oclusal")));
    EXPECT_FALSE(dentes.contains(QStringLiteral("Abscesso")));
    // The expected count comes from the loaded catalogue: five table rows and four fillers belong
    // to group 1, so nine rows are listed.
    int doGrupo = 0;
    for (const CDescricao& d : v.painel->descriptionCatalogue()) doGrupo += d.grupo.contains(1);
    EXPECT_EQ(dentes.size(), doGrupo);

    // The words are looked for separately and in any order, which is why "Oclusal com Carie
    // Mesial" is found too; the á typed here matches the plain a in the names.
    v.digitar(QStringLiteral("cárie oclusal"));
    EXPECT_EQ(v.nomes(), (QStringList{"Carie Oclusal", "Carie Oclusal Profunda", "Oclusal com Carie Mesial"}));
    // The window's focusWidget() names the field that holds the focus inside the window even when
    // the window is not the active one, which a test run cannot count on.
    EXPECT_EQ(v.vista->window()->focusWidget(), v.pesquisa);
    EXPECT_EQ(v.tabela->currentRow(), 0);
    EXPECT_EQ(v.tabela->currentColumn(), 1);

    // The exact phrase: only names holding the whole phrase.
    auto* exata = v.vista->findChild<QCheckBox*>(QStringLiteral("pivexExactPhraseCheck"));
    ASSERT_TRUE(exata);
    clicarCaixa(exata);
    ASSERT_TRUE(exata->isChecked());
    EXPECT_EQ(v.nomes(), (QStringList{"Carie Oclusal", "Carie Oclusal Profunda"}));
    // Switched off again because the next search depends on it: no name holds "de a" as one
    // phrase.
    clicarCaixa(exata);

    // Stop words alone still filter.
    v.digitar(QStringLiteral("de a"));
    EXPECT_EQ(v.nomes(), (QStringList{"Fratura de Raiz", "Perda de Osso"}));

    // A term found only in the reference, from every group.
    v.digitar(QStringLiteral("rqz"));
    EXPECT_EQ(v.nomes(), QStringList{"Reabsorcao"});
    v.digitar(QStringLiteral("fratura"));
    EXPECT_EQ(v.nomes(), QStringList{"Fratura de Raiz"}) << "group 3, listed although the box shows Dentes";
    EXPECT_EQ(v.vista->findChild<QComboBox*>(QStringLiteral("pivexDescriptionGroupCombo"))->currentText(),
              QStringLiteral("Dentes"));
    // Each refill hands the focus back to the field, wherever it was.
    v.tabela->setFocus();
    // The key is sent straight to the field although the table has the focus. It leaves "fratur",
    // which still finds the same single name, so what is tested is the refill and not a change in
    // the list.
    QTest::keyClick(v.pesquisa, Qt::Key_Backspace);
    EXPECT_EQ(v.nomes(), QStringList{"Fratura de Raiz"});
    EXPECT_EQ(v.vista->window()->focusWidget(), v.pesquisa);

    // Emptied again: the group's list comes back.
    v.digitar(QString());
    EXPECT_EQ(v.nomes(), dentes);
}

TEST(PainelFerramentasAchados, GroupsComeFromTheFileWithTomographyLastOrFromTheDescriptions) {
    {
        // The inner block closes this view before the second half replaces the catalogue and
        // removes the group file.
        DadosCatalogo dados;
        VistaComPainel v;
        ASSERT_TRUE(v.pronta());
        auto* grupos = v.vista->findChild<QComboBox*>(QStringLiteral("pivexDescriptionGroupCombo"));
        ASSERT_TRUE(grupos);
        QStringList textos;
        for (int i = 0; i < grupos->count(); ++i) textos << grupos->itemText(i);
        EXPECT_EQ(textos, (QStringList{"Dentes", "Periodonto", "Endo", "TOMO Achados"}));
        // Each item carries its group id as data. The last item is id 2, so the position in the
        // box must not be used as the id.
        EXPECT_EQ(grupos->itemData(3).toInt(), 2);
        EXPECT_EQ(grupos->currentIndex(), 0);
        // A group chosen in the box lists that group.
        grupos->setCurrentIndex(1);
        // Position 1 is "Periodonto", whose id is 3.
        EXPECT_EQ(v.painel->selectedGroupId(), 3);
        EXPECT_TRUE(v.nomes().contains(QStringLiteral("Perda de Osso")));
        EXPECT_FALSE(v.nomes().contains(QStringLiteral("Carie Oclusal")));
    }
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        // Set before the view is built, because the group names checked below are made in the
        // language in force when the panel fills the box.
        Idioma lingua{QLatin1String(idioma)};
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        // Group 7 comes first and twice, group 3 once. The box must show each id once and in
        // rising order: 3, then 7.
        QJsonArray a{objeto(1, QStringLiteral("Sete"), QStringLiteral("S7"), 7, 0, QStringLiteral("linha")),
                     objeto(2, QStringLiteral("Tres"), QStringLiteral("S3"), 3, 0, QStringLiteral("linha")),
                     objeto(3, QStringLiteral("Outro Sete"), QStringLiteral("S77"), 7, 0, QStringLiteral("linha"))};
        gravarArquivo(DadosCatalogo::arquivo(), QJsonDocument(a).toJson());
        // The first half left a group file behind. While it exists the names come from it, and the
        // fallback to the descriptions would not be reached.
        QFile::remove(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))));
        VistaComPainel v;
        ASSERT_TRUE(v.pronta());
        auto* grupos = v.vista->findChild<QComboBox*>(QStringLiteral("pivexDescriptionGroupCombo"));
        ASSERT_EQ(grupos->count(), 2);
        EXPECT_EQ(grupos->itemText(0), pt ? QStringLiteral("Grupo 3") : QStringLiteral("Group 3"));
        EXPECT_EQ(grupos->itemText(1), pt ? QStringLiteral("Grupo 7") : QStringLiteral("Group 7"));
        // The first item, group 3, is the one selected, so of the three descriptions only its own
        // is listed.
        EXPECT_EQ(v.nomes(), QStringList{"Tres"});
    }
}

TEST(PainelFerramentasAchados, RowsShowTheirColourOrTheirStamp) {
    // The same rows are checked with and without a stamp folder; the expectations before the
    // branch hold in both runs.
    for (bool comCarimbos : {true, false}) {
        SCOPED_TRACE(comCarimbos);
        DadosCatalogo dados(comCarimbos);
        VistaComPainel v;
        ASSERT_TRUE(v.pronta());
        // Every group: "Amalgama" (no colour, position 2) and the two stamps.
        v.digitar(QStringLiteral("a"));
        const int amalgama = v.linhaDe("AMG");
        ASSERT_GE(amalgama, 0);
        QTableWidgetItem* nome = v.tabela->item(amalgama, 1);
        // The name cell carries the row's data by role: +1 the reference, +2 the default tool, +3
        // the colour, +4 the stamp's reference and +5 the id. Code that reads a row depends on
        // these offsets.
        EXPECT_EQ(nome->data(Qt::UserRole + 3).value<QColor>(), QColor(94, 142, 158));
        EXPECT_EQ(nome->data(Qt::UserRole + 1).toString(), QStringLiteral("AMG"));
        EXPECT_EQ(nome->data(Qt::UserRole + 2).toString(), QStringLiteral("quadro"));
        EXPECT_EQ(nome->data(Qt::UserRole + 5).toInt(), 3);
        // The generated colour has to be painted as well as stored: the role could be right while
        // the cell shows something else.
        EXPECT_TRUE(perto(v.corDaLinha(amalgama), QColor(94, 142, 158)));
        const int abfracao = v.linhaDe("ABF");
        EXPECT_TRUE(perto(v.corDaLinha(abfracao), QColor(0xC8, 0x32, 0x32)));

        const int implante = v.linhaDe("IMPC");
        const int coroa = v.linhaDe("CORC");
        ASSERT_GE(implante, 0);
        ASSERT_GE(coroa, 0);
        // The stamp's reference is kept even when no folder is set; only the icon and the painted
        // colour depend on the folder.
        EXPECT_EQ(v.tabela->item(implante, 1)->data(Qt::UserRole + 4).toString(), QStringLiteral("IMPC"));
        if (comCarimbos) {
            EXPECT_FALSE(v.tabela->item(implante, 0)->icon().isNull());
            EXPECT_TRUE(perto(v.corDaLinha(implante), QColor(0, 200, 0), 30));
            EXPECT_TRUE(perto(v.corDaLinha(coroa), QColor(0, 0, 230), 30));
            const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
            ASSERT_TRUE(QDir().mkpath(pasta));
            ASSERT_TRUE(v.tabela->grab().toImage().save(pasta + QStringLiteral("/findings-descriptions-stamps.png")));
        } else {
            // Without a folder the row falls back to the description's own colour, in place of an
            // empty cell.
            EXPECT_TRUE(v.tabela->item(implante, 0)->icon().isNull());
            EXPECT_TRUE(perto(v.corDaLinha(implante), QColor(0x20, 0x80, 0x40)));
            EXPECT_TRUE(perto(v.corDaLinha(coroa), QColor(0x80, 0x40, 0x20)));
        }
    }
}

TEST(PainelFerramentasAchados, StampIconsRefuseReferencesLeavingTheFolderAndFilesThatAreNoPicture) {
    // No editor is opened here, and pictures and icons need a running application object, so it is
    // created explicitly.
    aplicacao();
    const QString pasta = pastaPessoal() + QStringLiteral("/carimbos");
    QDir().mkpath(pasta + QStringLiteral("/sub"));
    ASSERT_TRUE(quadrado(qRgb(1, 2, 3)).save(pasta + QStringLiteral("/OK.png")));
    // This picture and FORA.png below really exist, so an empty icon for "sub/X" or "../FORA"
    // means the reference was refused and not that the file was missing.
    ASSERT_TRUE(quadrado(qRgb(1, 2, 3)).save(pasta + QStringLiteral("/sub/X.png")));
    ASSERT_TRUE(quadrado(qRgb(1, 2, 3)).save(pastaPessoal() + QStringLiteral("/FORA.png")));
    // It has the right ending and place but text for content, so the icon can only be refused
    // after trying to decode it.
    gravarArquivo(pasta + QStringLiteral("/FALSO.png"), "not a picture at all");
    const QIcon ok = loadStampIcon(pasta, QStringLiteral("OK"), 30);
    ASSERT_FALSE(ok.isNull());
    // The source picture is 40 by 40; the icon has to come out at the requested 30.
    EXPECT_EQ(ok.availableSizes().value(0), QSize(30, 30));
    // The list covers a folder separator of either kind, the parent folder, an empty reference, a
    // file that is not a picture and one that does not exist.
    for (const char* ref : {"sub/X", "sub\\X", "../FORA", "..", "", "FALSO", "FALTA"}) {
        SCOPED_TRACE(ref);
        EXPECT_TRUE(loadStampIcon(pasta, QLatin1String(ref), 30).isNull());
    }
    EXPECT_TRUE(loadStampIcon(QString(), QStringLiteral("OK"), 30).isNull());
    EXPECT_EQ(stampFile(pasta, QStringLiteral("OK")), QDir(pasta).filePath(QStringLiteral("OK.png")));
    EXPECT_EQ(resolveStampFolder(pasta), pasta);
}

TEST(PainelFerramentasAchados, AnXRayTypeReadsBothCachesOrNothing) {
    DadosCatalogo dados;
    const QString raioX = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/descricao/Raio X"));
    EXPECT_EQ(QFileInfo(xRayDescriptionsFile()).absolutePath(), QFileInfo(raioX).absoluteFilePath());
    // The folder's existence matters in itself: where it is absent, the X-ray types list the data
    // folder's catalogue, as the last test of the suite checks.
    QDir().mkpath(raioX);
    gravarArquivo(xRayDescriptionsFile(),
                  QJsonDocument(QJsonArray{objeto(1, QStringLiteral("Radiolucidez"), QStringLiteral("RL"), 5, 0,
                                                  QStringLiteral("circulo"))})
                      .toJson());
    gravarArquivo(xRayGroupsFile(), R"([{"id":5,"nome":"Raio X"}])");
    EXPECT_TRUE(isTomographicType(QStringLiteral(" Tomografico ")));
    EXPECT_TRUE(isTomographicType(QStringLiteral("tom")));
    EXPECT_FALSE(isTomographicType(QStringLiteral("adulto")));

    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    EXPECT_TRUE(v.nomes().contains(QStringLiteral("Carie Oclusal")));
    // contexto is a copy, so the changed type reaches the view only through setAttendanceContext,
    // and the reload after it brings the panel's lists into line.
    ReportAttendanceContext contexto = v.vista->attendanceContext();
    contexto.odontogramType = QStringLiteral("adulto");
    v.vista->setAttendanceContext(contexto);
    v.vista->reloadFromContext();
    auto* grupos = v.vista->findChild<QComboBox*>(QStringLiteral("pivexDescriptionGroupCombo"));
    // The X-ray cache replaces the ordinary catalogue and is not added to it: one description and
    // one group remain of what was listed before.
    EXPECT_EQ(v.nomes(), QStringList{"Radiolucidez"});
    ASSERT_EQ(grupos->count(), 1);
    EXPECT_EQ(grupos->itemText(0), QStringLiteral("Raio X"));
    EXPECT_EQ(v.painel->catalogueFile(), xRayDescriptionsFile());

    // Half a cache is not read: both are made again from the older folder,
    // which holds no description here, so both lists come out empty.
    ASSERT_TRUE(QFile::remove(xRayGroupsFile()));
    QString porque;
    // An empty result still counts as success, and porque then carries a message that is not an
    // error. The descriptions file, which still held "Radiolucidez", is overwritten with an empty
    // list.
    EXPECT_TRUE(ensureXRayDescriptionCache(&porque));
    EXPECT_EQ(porque, QStringLiteral("Cache de descricoes Raio X gerado em %1").arg(xRayDescriptionsFile()));
    // Parsed documents are compared, so the spacing the writer chooses does not matter.
    EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(xRayDescriptionsFile())), QJsonDocument(QJsonArray()));
    EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(xRayGroupsFile())), QJsonDocument(QJsonArray()));
    v.vista->reloadFromContext();
    EXPECT_EQ(v.tabela->rowCount(), 0);
    EXPECT_EQ(grupos->count(), 0);
    // With no group in the box the selected id is -1, so code using it has to expect a value that
    // is no group's.
    EXPECT_EQ(v.painel->selectedGroupId(), -1);
}

TEST(PainelFerramentasAchados, DoubleClickEditsTheDescriptionAndAFailedSaveIsToldKeepingTheTable) {
    DadosCatalogo dados;
    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    v.digitar(QStringLiteral("perda"));
    ASSERT_EQ(v.nomes(), QStringList{"Perda de Osso"});
    // Mouse events for a table go to its viewport, and visualItemRect is measured in the
    // viewport's coordinates, so both are used together.
    auto duploClique = [&](int linha) {
        const QPoint p = v.tabela->visualItemRect(v.tabela->item(linha, 1)).center();
        QTest::mouseClick(v.tabela->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v.tabela->viewport(), Qt::LeftButton, {}, p);
    };
    // Returns the answer for the next dialog. It has to be handed to responderDialogo before the
    // double click, because the dialog opens and closes within that click.
    auto novaReferencia = [](const char* referencia) {
        return [referencia](QDialog* dlg) {
            auto* d = qobject_cast<ReportPivexDescriptionDialog*>(dlg);
            EXPECT_TRUE(d);
            // The cast to int gives both returns one type, as a lambda with a deduced result
            // needs; result() is an int.
            if (!d) return int(QDialog::Rejected);
            // Confirms that the double click opened the clicked row's description before anything
            // is changed in it.
            EXPECT_EQ(d->descricao().nome, QStringLiteral("Perda de Osso"));
            auto* ref = dlg->findChild<QLineEdit*>(QStringLiteral("txtReferenciaDescricao"));
            // Selects the old reference so that the typing replaces it; otherwise the new text
            // would be added to "PO".
            ref->selectAll();
            QTest::keyClicks(ref, QLatin1String(referencia));
            d->accept();
            // Reports what the dialog itself decided, so if it did not accept the input the test
            // would not claim that it did.
            return d->result();
        };
    };

    // A write the disk refuses: the reason in the window's status line, the
    // file and the table as they were.
    const QByteArray antes = lerArquivo(DadosCatalogo::arquivo());
    v.comVista.e.roteiro.roteiro.responderDialogo(novaReferencia("PX1"));
    {
        // The limit is far below the size of the catalogue, so saving fails. The block ends it
        // right after the double click, before the file is read back and the second save is tried.
        LimiteGravacao limite(64);
        duploClique(0);
    }
    // Shows that the dialog ran, so the unchanged file below is due to the failed save and not to
    // a double click that opened nothing.
    EXPECT_EQ(v.comVista.e.roteiro.roteiro.dialogosExecutados, 1);
    auto* estado = v.comVista.e.janela->findChild<QLabel*>(QStringLiteral("statusLabel"));
    ASSERT_TRUE(estado);
    EXPECT_FALSE(estado->text().isEmpty());
    EXPECT_NE(estado->text(), QStringLiteral("Pronto"));
    EXPECT_EQ(lerArquivo(DadosCatalogo::arquivo()), antes);
    EXPECT_EQ(v.tabela->item(0, 2)->text(), QStringLiteral("PO"));
    // The catalogue in memory must keep the old reference too; if only the table were unchanged,
    // the next refill would show a value the file does not hold.
    EXPECT_EQ(buscarDescricaoPorNome(v.painel->descriptionCatalogue(), QStringLiteral("PO")).nome,
              QStringLiteral("Perda de Osso"));

    // Accepted and written: the file holds the new reference and its row
    // is the current one.
    v.comVista.e.roteiro.roteiro.responderDialogo(novaReferencia("PX2"));
    duploClique(0);
    const QJsonArray gravado = QJsonDocument::fromJson(lerArquivo(DadosCatalogo::arquivo())).array();
    bool achou = false;
    // The entry is looked for anywhere in the file, since its position after a save is not part of
    // what is tested.
    for (const QJsonValue& o : gravado)
        achou = achou || (o.toObject().value(QStringLiteral("nome")).toString() == QLatin1String("Perda de Osso") &&
                          o.toObject().value(QStringLiteral("referencia")).toString() == QLatin1String("PX2"));
    EXPECT_TRUE(achou);
    // The count is still 30: the edited description replaced its old entry and was not added
    // beside it.
    EXPECT_EQ(gravado.size(), static_cast<int>(std::size(kCatalogo)) + 18);
    ASSERT_GE(v.tabela->currentRow(), 0);
    EXPECT_EQ(v.tabela->item(v.tabela->currentRow(), 2)->text(), QStringLiteral("PX2"));
}

TEST(PainelFerramentasAchados, AFindingKindFoundByTypingAndAToolPressedWithScreenshots) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QLatin1String(idioma)};
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        DadosCatalogo dados;
        VistaComPainel v;
        ASSERT_TRUE(v.pronta());
        EXPECT_EQ(v.botaoFerramenta(3)->toolTip(), pt ? QStringLiteral("Medida") : QStringLiteral("Measure"));
        EXPECT_EQ(v.pesquisa->placeholderText(), pt ? QStringLiteral("Pesquisa...") : QStringLiteral("Search..."));
        // Typing is needed to reach this row: it belongs to group 2, while the box starts on group
        // 1.
        v.digitar(QStringLiteral("lesao periapical"));
        ASSERT_EQ(v.nomes(), QStringList{"Lesao Periapical"});
        const QPoint p = v.tabela->visualItemRect(v.tabela->item(0, 1)).center();
        QTest::mouseClick(v.tabela->viewport(), Qt::LeftButton, {}, p);
        EXPECT_EQ(v.tabela->currentRow(), 0);
        EXPECT_EQ(v.tabela->item(v.tabela->currentRow(), 1)->data(Qt::UserRole + 1).toString(), QStringLiteral("LP"));
        QTest::mouseClick(v.botaoFerramenta(6), Qt::LeftButton);
        EXPECT_EQ(v.vista->odontogramCanvas()->tool(), 6);
        // The same press must give the document canvas its own number for the tool, 4 where the
        // odontogram has 6.
        EXPECT_EQ(v.vista->documentCanvas()->tool(), 4);
        // The row's colour is painted in column 0.
        EXPECT_TRUE(perto(v.corDaLinha(0), QColor(0xA0, 0xA0, 0x20)));
        // corDaLinha has just cleared the selection; the wait lets the dock repaint before it is
        // photographed.
        QTest::qWait(50);
        auto* dock = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"));
        ASSERT_TRUE(dock->grab().toImage().save(
            pasta + QStringLiteral("/findings-tools-dock-%1.png").arg(QLatin1String(idioma))));
    }
}

TEST(PainelFerramentasAchados, AReloadMakesTheFirstT0ReferenceCurrentAndPushesTheToolOptionsToBothCanvases) {
    // In name order; "T01" and "T0X" only look like the default reference.
    QJsonArray catalogo;
    catalogo.append(objeto(1, QStringLiteral("Abfracao"), QStringLiteral("ABF"), 1, 0, QStringLiteral("linha")));
    catalogo.append(objeto(2, QStringLiteral("Bolsa"), QStringLiteral("T01"), 1, 0, QStringLiteral("linha")));
    catalogo.append(objeto(3, QStringLiteral("Canal"), QStringLiteral("T0X"), 1, 0, QStringLiteral("linha")));
    // The reference has spaces and lower case and still counts as a T0 one. It is also placed
    // before the plain "T0" of the next entry, so the first match in the list must win over the
    // exact one.
    catalogo.append(objeto(4, QStringLiteral("Dente higido"), QStringLiteral(" t0-h "), 1, 0, QStringLiteral("xis")));
    catalogo.append(objeto(5, QStringLiteral("Normal"), QStringLiteral("T0"), 1, 0, QStringLiteral("seta")));
    gravarArquivo(DadosCatalogo::arquivo(), QJsonDocument(catalogo).toJson());
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))), kGrupos);
    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    ReportPivexToolsPanel* ferramentas = v.vista->toolsPanel();
    ReportCanvas* documento = v.vista->documentCanvas();
    ASSERT_TRUE(ferramentas && documento);
    // Options changed on the panel without telling the canvases, as a
    // stored layout or a setting can leave them before a new attendance.
    {
        // While blocked, the two controls change without emitting signals, so the canvases hear
        // nothing. The block's end lifts this before the reload.
        const QSignalBlocker a(ferramentas->barSpin()), b(ferramentas->autoBoldCheck());
        // Both values are derived from what the canvases hold now, 7 more for the bar and the
        // opposite for bold, so that panel and canvases disagree until the reload.
        ferramentas->barSpin()->setValue(documento->pivexBarSize() + 7);
        ferramentas->autoBoldCheck()->setChecked(!v.vista->odontogramCanvas()->bold());
    }
    // Moves the current row away from the default description, so finding row 3 current afterwards
    // is the work of the reload.
    v.tabela->setCurrentCell(0, 1);

    // The context goes back unchanged: the default row and the options have to be applied on a
    // reload even when the attendance data is the same.
    v.vista->setAttendanceContext(v.vista->attendanceContext());
    v.vista->reloadFromContext();
    ASSERT_EQ(v.nomes(), (QStringList{"Abfracao", "Bolsa", "Canal", "Dente higido", "Normal"}));
    EXPECT_EQ(v.tabela->currentRow(), 3) << "the first T0 reference is the default description";
    // The canvas gets the reference without its outer spaces but in the case it was written in.
    EXPECT_EQ(v.vista->odontogramCanvas()->descriptionRef(), QStringLiteral("t0-h")) << "it is the one applied";
    EXPECT_EQ(documento->pivexBarSize(), ferramentas->barSpin()->value());
    EXPECT_EQ(v.vista->odontogramCanvas()->bold(), ferramentas->autoBoldCheck()->isChecked());

    // Without a T0 reference the fill's first row stands.
    catalogo.removeAt(4);
    // Removing from the end keeps this index valid: after "Normal" is gone, position 3 is still
    // "Dente higido".
    catalogo.removeAt(3);
    gravarArquivo(DadosCatalogo::arquivo(), QJsonDocument(catalogo).toJson());
    v.vista->setAttendanceContext(v.vista->attendanceContext());
    v.vista->reloadFromContext();
    ASSERT_EQ(v.nomes(), (QStringList{"Abfracao", "Bolsa", "Canal"}));
    // "T01" and "T0X" are still listed, so row 0 also shows that neither was taken for a default
    // reference.
    EXPECT_EQ(v.tabela->currentRow(), 0);
}

TEST(PainelFerramentasAchados, WithoutAnOlderCatalogueEveryTypeListsTheDataFoldersDescriptions) {
    DadosCatalogo dados;
    // The test only means something while this folder is absent; if it existed, the X-ray types
    // could read their own cache.
    ASSERT_FALSE(
        QFileInfo::exists(configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/descricao/Raio X"))));
    VistaComPainel v;
    ASSERT_TRUE(v.pronta());
    // The list under the type the view opens with serves as the reference for the other three
    // types.
    const QStringList tomografico = v.nomes();
    ASSERT_FALSE(tomografico.isEmpty());
    for (const char* tipo : {"adulto", "infantil", "numerado"}) {
        SCOPED_TRACE(tipo);
        ReportAttendanceContext contexto = v.vista->attendanceContext();
        // odontogramTypeCode turns the name into the form the context stores.
        contexto.odontogramType = odontogramTypeCode(QLatin1String(tipo));
        v.vista->setAttendanceContext(contexto);
        v.vista->reloadFromContext();
        EXPECT_EQ(v.nomes(), tomografico);
        // Equal names could also come from a copy, so the path is compared too: an edit made under
        // these types goes to the data folder's file.
        EXPECT_EQ(v.painel->catalogueFile(), DadosCatalogo::arquivo());
        auto* grupos = v.vista->findChild<QComboBox*>(QStringLiteral("pivexDescriptionGroupCombo"));
        EXPECT_EQ(grupos->count(), 4);
    }
}

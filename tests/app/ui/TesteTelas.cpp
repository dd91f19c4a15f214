/*
 * Checks how traduzirTela picks the text of each control from a "Portuguese||English" caption and
 * a translation table, and how salvarJanela and restaurarJanela keep a window's rectangle. A
 * translation case calls preparar first, which sets the language and writes the table, then builds
 * its form and translates it. The cases share the global configuration object, so each one loads
 * the ini again before it relies on it. No window is shown: captions and geometry are read
 * straight from the widgets.
 */
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using ozra::teste::gravarArquivo;

namespace {
// Writes the table under the name the language gives: "en-us" goes to en-us.xml in pastaDados. The
// entries are the same for every language, so a case that expects a caption's own side for
// btnAbrir also proves that the table was not used.
CConfiguracaoGlobal* preparar(const char* idioma) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    // Set after the load, so the language of the case holds whatever the ini left here.
    c->idioma = idioma;
    // A control's key is the form's object name, a dot and its own name, with TT before its own
    // name for a tool tip. A tree column adds c and its index: arvorec1 is column 1 of arvore. A
    // tab's key has no form, just the tab widget's name, an underscore and the page's. lblNome,
    // chkSim and column 0 have no entry, which leaves them to their captions.
    gravarArquivo(c->pastaDados + QString(idioma).toLower() + ".xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?><ArrayOfTraducao>"
                  "<Traducao><Controle>ltr.excluir</Controle><Texto>Delete</Texto></Traducao>"
                  "<Traducao><Controle>frmTeste.btnAbrir</Controle><Texto>Open file (table)</Texto></Traducao>"
                  "<Traducao><Controle>frmTeste.TTbtnAbrir</Controle><Texto>Tip (table)</Texto></Traducao>"
                  "<Traducao><Controle>frmTeste.grpA</Controle><Texto>Group (table)</Texto></Traducao>"
                  "<Traducao><Controle>tabs_pagina1</Controle><Texto>General (table)</Texto></Traducao>"
                  "<Traducao><Controle>frmTeste.arvorec1</Controle><Texto>Second (table)</Texto></Traducao>"
                  "<Traducao><Controle>frmTeste.actX</Controle><Texto>Action (table)</Texto></Traducao>"
                  "<Traducao><Controle>TTbtnMedida</Controle><Texto>Measure (main)</Texto></Traducao>"
                  "<Traducao><Controle>frmConfig.TTbtnMedida</Controle><Texto>Measure (config)</Texto></Traducao>"
                  "</ArrayOfTraducao>");
    return c;
}

// The object names must match the keys written by preparar, or the table cases fall back to the
// captions. The form owns every control, through its layout or as the menu's parent, so the
// pointers hold only while the Formulario lives.
struct Formulario {
    QWidget form;
    QPushButton* abrir;
    QLabel* nome;
    QCheckBox* sim;
    QGroupBox* grupo;
    QTabWidget* tabs;
    QTreeWidget* arvore;
    QMenu* menu;
    QAction* acao;
    QRadioButton* radio;

    Formulario() {
        form.setObjectName("frmTeste");
        form.setWindowTitle("Janela||Window");
        auto* l = new QVBoxLayout(&form);
        abrir = new QPushButton("Abrir||Open");
        abrir->setObjectName("btnAbrir");
        abrir->setToolTip("Abrir arquivo||Open a file");
        nome = new QLabel("Nome||Name");
        nome->setObjectName("lblNome");
        sim = new QCheckBox("Sim||Yes");
        sim->setObjectName("chkSim");
        grupo = new QGroupBox("Grupo||Group");
        grupo->setObjectName("grpA");
        tabs = new QTabWidget;
        tabs->setObjectName("tabs");
        auto* pagina = new QWidget;
        pagina->setObjectName("pagina1");
        tabs->addTab(pagina, "Geral||General");
        arvore = new QTreeWidget;
        arvore->setObjectName("arvore");
        arvore->setHeaderLabels({"Nome||Name", "Segunda||Second"});
        menu = new QMenu("Menu||Menu", &form);
        menu->setObjectName("menuX");
        acao = menu->addAction("Acao||Action");
        acao->setObjectName("actX");
        radio = new QRadioButton("Radio||RadioEn");
        radio->setObjectName("rdo");
        for (QWidget* w : std::initializer_list<QWidget*>{abrir, nome, sim, grupo, tabs, arvore, radio})
            l->addWidget(w);
    }
};
}  // namespace

// pt-br.xml holds "Open file (table)" for btnAbrir too, so "Abrir" here shows that the entry was
// passed over.
TEST(TraduzirTela, PortugueseTakesTheLeftSideWithoutLookUps) {
    preparar("pt-br");
    Formulario f;
    configuracaoGlobal()->traduzirTela(&f.form);
    EXPECT_EQ(f.form.windowTitle(), "Janela");
    EXPECT_EQ(f.abrir->text(), "Abrir");
    EXPECT_EQ(f.abrir->toolTip(), "Abrir arquivo");
    EXPECT_EQ(f.nome->text(), "Nome");
    EXPECT_EQ(f.sim->text(), "Sim");
    EXPECT_EQ(f.grupo->title(), "Grupo");
    EXPECT_EQ(f.tabs->tabText(0), "Geral");
    EXPECT_EQ(f.arvore->headerItem()->text(1), "Segunda");
    EXPECT_EQ(f.menu->title(), "Menu");
    EXPECT_EQ(f.acao->text(), "Acao");
    EXPECT_EQ(f.radio->text(), "Radio||RadioEn");  // radio buttons are left alone
}

TEST(TraduzirTela, EnglishTakesTheTableTextOrTheRightSide) {
    preparar("en-us");
    Formulario f;
    configuracaoGlobal()->traduzirTela(&f.form);
    EXPECT_EQ(f.form.windowTitle(), "Window");
    EXPECT_EQ(f.abrir->text(), "Open file (table)");
    EXPECT_EQ(f.abrir->toolTip(), "Tip (table)");
    EXPECT_EQ(f.nome->text(), "Name");  // no entry: the English side stays
    EXPECT_EQ(f.sim->text(), "Yes");
    EXPECT_EQ(f.grupo->title(), "Group (table)");
    EXPECT_EQ(f.tabs->tabText(0), "General (table)");
    EXPECT_EQ(f.arvore->headerItem()->text(0), "Name");
    EXPECT_EQ(f.arvore->headerItem()->text(1), "Second (table)");
    EXPECT_EQ(f.acao->text(), "Action (table)");
    EXPECT_EQ(f.radio->text(), "Radio||RadioEn");
}

// pt.xml exists with the same entries, yet "pt" yields neither them nor the Portuguese side:
// btnAbrir reads "Open", not "Open file (table)" or "Abrir".
TEST(TraduzirTela, LanguageWithoutRegionShowsEnglishSidesUnchanged) {
    preparar("pt");
    Formulario f;
    configuracaoGlobal()->traduzirTela(&f.form);
    EXPECT_EQ(f.abrir->text(), "Open");
    EXPECT_EQ(f.abrir->toolTip(), "Open a file");
    EXPECT_EQ(f.grupo->title(), "Group");
}

// Both forms hold a button of the same name, and the table has an entry for each way of building
// its key. Under QUZ3dView the key is TTbtnMedida, under frmConfig it is frmConfig.TTbtnMedida.
TEST(TraduzirTela, MainWindowKeysHaveNoFormPrefix) {
    preparar("en-us");
    for (const char* forma : {"QUZ3dView", "frmConfig"}) {
        QWidget form;
        form.setObjectName(forma);
        auto* b = new QToolButton(&form);
        b->setObjectName("btnMedida");
        b->setToolTip("Medida||Measure");
        configuracaoGlobal()->traduzirTela(&form);
        EXPECT_EQ(b->toolTip(), QString(forma) == "QUZ3dView" ? "Measure (main)" : "Measure (config)");
    }
}

TEST(GeometriaJanela, StoredGeometryIsRestoredOnlyOnAScreen) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    c->salvarJanela("teste", tela.x() + 10, tela.y() + 20, 300, 200);
    // A separate reader on the same path proves that the values reached the ini file, in a group
    // named Janela_ plus the window's name.
    QSettings s(c->caminhoJanelas(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Janela_teste/larg").toInt(), 300);
    EXPECT_EQ(c->caminhoJanelas(), c->pastaBase + "/OzraDxViewer_janelas.ini");

    QWidget w;
    w.setGeometry(50, 60, 120, 90);
    QRect lido;
    c->restaurarJanela("teste", &lido, &w);
    EXPECT_EQ(lido, QRect(tela.x() + 10, tela.y() + 20, 300, 200));
    EXPECT_EQ(w.geometry(), lido);

    // The rectangle spans x from -2000 to -1701, so the case counts on no screen lying there.
    c->salvarJanela("fora", -2000, 20, 300, 200);
    QWidget fora;
    fora.setGeometry(50, 60, 120, 90);
    // Starts with values that differ from the stored ones, so a call that left it untouched would
    // fail the check.
    QRect r(1, 2, 3, 4);
    c->restaurarJanela("fora", &r, &fora);
    EXPECT_EQ(r, QRect(-2000, 20, 300, 200));  // the rectangle is read either way
    EXPECT_EQ(fora.geometry(), QRect(50, 60, 120, 90));

    // With nothing stored under the name the window keeps its own geometry, and the rectangle may
    // be null when the caller does not want it.
    QWidget nova;
    nova.setGeometry(5, 6, 70, 80);
    c->restaurarJanela("nunca-guardada", nullptr, &nova);
    EXPECT_EQ(nova.geometry(), QRect(5, 6, 70, 80));
}

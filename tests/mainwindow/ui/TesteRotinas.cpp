/*
 * Follows a routine from its JSON file to the panel built from it. gravarRotinasPadrao writes a
 * built-in file when it is missing or older, lerRotina reads it, validarRotina names what is wrong
 * with it, and carregarRotina turns it into a CGUIGrid or gives a message and returns null. The
 * menu and the shell's opener lead to the same panels. The tests build an AmbienteRotinas first:
 * it holds the data folder, the main window, the study and the scripted answers, so files and open
 * panels are counted from a fresh start.
 */
#include "AmbienteRotinas.h"
#include "app/ui/AbridoresJanelas.h"
#include "mainwindow/ui/Rotinas.h"
#include "mainwindow/ui/RotinasPadrao.h"
#include "support/LimiteGravacao.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

namespace {
// Reads the file directly and not through lerRotina, so the checks see what is on disk. Text that
// is missing or no valid JSON gives an empty object, whose values read as 0 or empty text.
QJsonObject objetoDe(const QString& caminho) {
    return QJsonDocument::fromJson(ozra::teste::lerArquivo(caminho)).object();
}

// Writes a small routine that is valid but differs from any built-in one, so a test can tell by
// the bytes whether the file was replaced.
void gravarVersao(const QString& caminho, int versao) {
    QJsonObject o;
    o.insert("nome", "minha");
    o.insert("versao", versao);
    o.insert("passos", QJsonArray{montarPassoBotao("", "btnDesenhar", "Marcar", "Minha curva")});
    ozra::teste::gravarArquivo(caminho, QJsonDocument(o).toJson());
}

// Gives "name=caption" for each push button, in the order of controles(), as "btnGerarSTL=Gerar".
// Other controls are skipped, and the closing button is not in that list, so tests look for it
// with findChild.
QStringList textosBotoes(CGUIGrid* g) {
    QStringList r;
    for (QWidget* w : g->controles())
        if (auto* b = qobject_cast<QPushButton*>(w)) r << b->objectName() + "=" + b->text();
    return r;
}
}  // namespace

// --- built-in routine files ---------------------------------------------------------

TEST(RotinasPadrao, EveryBuiltInRoutineIsWrittenInAnEmptyDataFolderAndReadBack) {
    AmbienteRotinas a;
    struct Caso {
        const char* nome;
        int versao;
        int passos;
    };
    // Versions and step counts of the built-in routines. A file already in a data folder is
    // replaced only by a higher version, so a changed routine needs a higher number to reach it,
    // and a new number here.
    const Caso casos[] = {{"Marcar", 1, 2},         {"Calcular Volume", 2, 4}, {"Gerar STL", 5, 11},
                          {"Criar MultiQUZ", 1, 3}, {"Exportar", 1, 3},        {"Gerar3d", 1, 6},
                          {"Fatira3d", 1, 1},       {"Importa Dicom", 1, 5},   {"Endoscopy", 1, 4},
                          {"FiltrosMix", 2, 4}};
    // Equals the rows of the table above, so a routine added to the built-in ones fails here until
    // it gets a row.
    ASSERT_EQ(arquivosRotinasPadrao().size(), 10);
    for (const Caso& c : casos) {
        const QString caminho = a.caminho(c.nome);
        // The folder must start empty, or the write below would not prove that a missing file is
        // created.
        ASSERT_FALSE(QFileInfo::exists(caminho));
        EXPECT_TRUE(gravarRotinasPadrao(caminho)) << c.nome;
        const QJsonObject o = lerRotina(c.nome).object();
        EXPECT_EQ(o.value("versao").toInt(), c.versao) << c.nome;
        // The name stored in the file is the whole path it was written to, not the short name. The
        // panel later shows it as its title.
        EXPECT_EQ(o.value("nome").toString(), caminho) << c.nome;
        EXPECT_EQ(o.value("passos").toArray().size(), c.passos) << c.nome;
        EXPECT_EQ(lerRotina(caminho), lerRotina(c.nome));
        // validarRotina returns the reason for a refusal, so an empty text means the routine is
        // accepted.
        EXPECT_TRUE(validarRotina(lerRotina(c.nome)).isEmpty()) << c.nome;
    }
    // The writer's layout: indented, keys in alphabetical order, the two
    // steps of "Marcar" without "controle".
    const QByteArray texto = ozra::teste::lerArquivo(a.caminho("Gerar STL"));
    EXPECT_TRUE(texto.contains("\n    \"nome\""));
    const QJsonObject passo = objetoDe(a.caminho("Gerar STL")).value("passos").toArray().at(0).toObject();
    // keys() returns the names sorted, so the expected list has to be in alphabetical order.
    EXPECT_EQ(passo.keys(), (QStringList{"acao", "botao", "condicao", "controle", "label"}));
    // The kind of control, then minimum, maximum and first value: this slider runs from -1000 to
    // 3000 and starts at 400.
    EXPECT_EQ(passo.value("controle").toString(), "slider,-1000,3000,400");
    const QJsonArray marcar = objetoDe(a.caminho("Marcar")).value("passos").toArray();
    EXPECT_FALSE(marcar.at(0).toObject().contains("controle"));
    // The first step is shown only while no second volume is open. The second has an empty
    // condition and is shown either way.
    EXPECT_EQ(marcar.at(0).toObject().value("condicao").toString(), "nao tem segundo volume");
    EXPECT_EQ(marcar.at(1).toObject().value("condicao").toString(), "");
}

TEST(RotinasPadrao, OnlyAnOlderFileIsReplacedAndAUserRoutineNeverIsWritten) {
    AmbienteRotinas a;
    struct Caso {
        const char* nome;
        int versaoGravada;
        bool reescrita;
    };
    // The built-in "Gerar STL" has version 5: a file with 4 is replaced, while 5 and 7 stay. An
    // equal version is kept too, so changes a user made to the current file survive.
    const Caso casos[] = {{"Gerar STL", 4, true},       {"Gerar STL", 5, false}, {"Gerar STL", 7, false},
                          {"Calcular Volume", 1, true}, {"Exportar", 1, false},  {"FiltrosMix", 0, true}};
    for (const Caso& c : casos) {
        const QString caminho = a.caminho(c.nome);
        gravarVersao(caminho, c.versaoGravada);
        const QByteArray antes = ozra::teste::lerArquivo(caminho);
        // The result tells whether the file was written, not whether it is up to date: a current
        // file gives false.
        EXPECT_EQ(gravarRotinasPadrao(caminho), c.reescrita) << c.nome << " " << c.versaoGravada;
        if (c.reescrita) {
            // gravarVersao writes the file anew for each row, so the three rows of "Gerar STL" do
            // not depend on each other.
            EXPECT_GT(objetoDe(caminho).value("versao").toInt(), c.versaoGravada) << c.nome;
        } else {
            EXPECT_EQ(ozra::teste::lerArquivo(caminho), antes) << c.nome;
        }
    }
    // A routine of the user's own, and one without a built-in file.
    for (const char* nome : {"Minha", "Lesao"}) {
        // False is also the answer for a name without a built-in routine, and no empty file may be
        // left behind for it.
        EXPECT_FALSE(gravarRotinasPadrao(a.caminho(nome))) << nome;
        EXPECT_FALSE(QFileInfo::exists(a.caminho(nome))) << nome;
    }
    // A "versao" that is no number counts as 0.
    QJsonObject texto;
    // toInt() on a JSON text gives 0 and does not parse it. Read as the number 9, this file would
    // be newer than version 1 of "Exportar" and would be kept.
    texto.insert("versao", "9");
    ozra::teste::gravarArquivo(a.caminho("Exportar"), QJsonDocument(texto).toJson());
    EXPECT_TRUE(gravarRotinasPadrao(a.caminho("Exportar")));
}

TEST(RotinasPadrao, AFailedWriteLeavesTheOldFile) {
    AmbienteRotinas a;
    const QString caminho = a.caminho("Gerar STL");
    gravarVersao(caminho, 1);
    const QByteArray antes = ozra::teste::lerArquivo(caminho);
    {
        // The limit holds until the end of this block. The built-in routine is longer than 64
        // bytes, so the write fails partway, and the old file must not have been cut or emptied by
        // then.
        ozra::teste::LimiteGravacao limite(64);
        EXPECT_FALSE(gravarRotinasPadrao(caminho));
    }
    EXPECT_EQ(ozra::teste::lerArquivo(caminho), antes);
    // With the limit gone the same call succeeds: the file still has version 1, below the built-in
    // 5, so a failed update is made up for by the next one.
    EXPECT_TRUE(gravarRotinasPadrao(caminho));
}

TEST(RotinasPadrao, LabelsAreShownInTheLanguageAndOtherTextsUnchanged) {
    AmbienteRotinas a;
    // The size of the label table, to be changed here when a label is added or removed.
    EXPECT_EQ(numeroRotulos(), 53);
    struct Caso {
        const char* chave;
        const char* pt;
        const char* en;
    };
    // The key is compared with its case: "Level" becomes "Nível" in Portuguese, while "level" is
    // not found and comes back as it is. A key may also differ from both of its texts, as "Feat
    // Angle" does.
    const Caso casos[] = {{"Level", "Nível", "Level"},
                          {"level", "level", "level"},
                          {"Feat Angle", "Ângulo de feição", "Feature angle"},
                          {"Selec", "Selecione", "Select"},
                          {"Compactacao Volume 2", "Compactação Volume 2", "Volume 2 compression"},
                          {"Usar img orig", "Usar imagem original", "Use original image"},
                          {"STL", "STL", "STL"},
                          {"Abrir 2.o volume", "Abrir 2.o volume", "Abrir 2.o volume"}};
    for (const char* idioma : {"pt-BR", "en-US"}) {
        // Changed between calls without any other step, so traduzirRotulo has to look at the
        // language each time it is called.
        configuracaoGlobal()->idioma = idioma;
        const bool pt = QString(idioma).startsWith("pt");
        for (const Caso& c : casos) EXPECT_EQ(traduzirRotulo(c.chave), QString::fromUtf8(pt ? c.pt : c.en)) << c.chave;
    }
}

// --- routine panels ----------------------------------------------------------------

TEST(PainelRotina, GerarStlShowsItsSlidersButtonsAndCheckBoxesInTheirCells) {
    AmbienteRotinas a;
    CGUIGrid* g = carregarRotina("Gerar STL");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->windowTitle(), a.caminho("Gerar STL"));
    // The panel is placed from the main window, here at 100, 80 and 1000 wide: 310 left of its
    // right edge and 130 below its top, which gives 790, 210.
    EXPECT_EQ(g->geometry().topLeft(), QPoint(100 + 1000 - 310, 80 + 130));
    const int iniciais[5] = {400, 400, 4, 0, 60};
    const char* legendas[5] = {"Threshold Ini.", "Threshold Final", "Compactar", "Suavizar", "Ângulo de feição"};
    for (int linha = 0; linha < 5; ++linha) {
        // A slider step fills one row: caption in column 0, slider in column 1 and current value
        // in column 2.
        auto* s = qobject_cast<QSlider*>(g->controleNaCelula(linha, 1));
        ASSERT_TRUE(s) << linha;
        EXPECT_EQ(s->orientation(), Qt::Horizontal);
        EXPECT_EQ(s->value(), iniciais[linha]);
        EXPECT_EQ(qobject_cast<QLabel*>(g->controleNaCelula(linha, 0))->text(), QString::fromUtf8(legendas[linha]));
        EXPECT_EQ(qobject_cast<QLabel*>(g->controleNaCelula(linha, 2))->text(), QString(" %1").arg(iniciais[linha]));
    }
    auto* primeiro = qobject_cast<QSlider*>(g->controleNaCelula(0, 1));
    EXPECT_EQ(primeiro->minimum(), -1000);
    EXPECT_EQ(primeiro->maximum(), 3000);
    EXPECT_EQ(primeiro->objectName(), "setThreshold");
    // The slider carries the name of its action as object name, yet controlePorNome does not find
    // it. Code that needs a slider has to ask for its cell.
    EXPECT_EQ(g->controlePorNome("setThreshold"), nullptr);
    EXPECT_EQ(textosBotoes(g),
              (QStringList{"btnAtualizarSTL=Atualizar", "btnGerarSTL=Gerar", "mnuOcultarFotos=Ocultar"}));
    // The eleven steps take a row each: sliders in 0 to 4, buttons in 5 to 7 and check boxes in 8
    // to 10, with the caption of a check box in the column before it.
    for (int linha : {8, 9, 10}) EXPECT_TRUE(qobject_cast<QCheckBox*>(g->controleNaCelula(linha, 2))) << linha;
    EXPECT_EQ(qobject_cast<QLabel*>(g->controleNaCelula(9, 1))->text(), "Salvar Invertido em Y");
    EXPECT_TRUE(g->findChild<QPushButton*>("btnFechar"));

    // The value label follows its slider.
    auto* compactar = qobject_cast<QSlider*>(g->controleNaCelula(2, 1));
    // Set from code and not by the mouse, so the label must follow the value itself and not a
    // drag. The text keeps the space before the number.
    compactar->setValue(5);
    EXPECT_EQ(qobject_cast<QLabel*>(g->controleNaCelula(2, 2))->text(), " 5");
}

TEST(PainelRotina, ChoiceItemsAndCaptionsAreTranslatedPerLanguage) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        // A new environment for each language, so the panel is built from nothing in that language
        // and no panel of the pass before is left open.
        AmbienteRotinas a(idioma);
        const bool pt = QString(idioma).startsWith("pt");
        CGUIGrid* g = carregarRotina("Gerar3d");
        ASSERT_TRUE(g);
        auto* tipo = qobject_cast<QComboBox*>(g->controlePorNome("cmbTipo"));
        auto* articulador = qobject_cast<QComboBox*>(g->controlePorNome("cmbArticulador"));
        ASSERT_TRUE(tipo && articulador);
        EXPECT_EQ(tipo->itemText(0), pt ? "Manter" : "Keep");
        // Items without a translation stay as the routine file has them, here "STL" and below
        // "Type A", in both languages.
        EXPECT_EQ(tipo->itemText(1), "STL");
        EXPECT_EQ(tipo->count(), 4);
        EXPECT_EQ(articulador->itemText(0), pt ? "Nenhum" : "None");
        EXPECT_EQ(articulador->itemText(2), "Type A");
        for (const char* n : {"chkGirarX", "chkGirarY", "chkGirarZ"})
            EXPECT_TRUE(qobject_cast<QCheckBox*>(g->controlePorNome(n))) << n;
        EXPECT_EQ(qobject_cast<QLabel*>(g->controleNaCelula(0, 1))->text(), pt ? "Girar X" : "Rotate X");
        EXPECT_EQ(textosBotoes(g), QStringList{QString("btnGerar3d=") + (pt ? "Gerar" : "Generate")});
        EXPECT_EQ(g->findChild<QPushButton*>("btnFechar")->text(), pt ? "Fechar" : "Close");
    }
}

TEST(PainelRotina, EveryBuiltInPanelShowsItsSteps) {
    AmbienteRotinas a("en-US");
    struct Caso {
        const char* nome;
        QStringList botoes;
        int sliders;
    };
    // "Gerar STL" and "Gerar3d" have tests of their own above, and "Importa Dicom" is modal and
    // needs a scripted answer, so they are not listed. The captions follow the order of the steps,
    // and one without a translation, as "Abrir", stays as it is in English too.
    const Caso casos[] = {
        {"Calcular Volume", {"tabFiltros3d=Filters", "btnDesenhar=Mark", "btnMostrarVias_Aereas=Show"}, 1},
        {"Criar MultiQUZ", {"btnGerarMultiQUZ=Generate"}, 2},
        {"Exportar", {"btnGerarSTL=Generate", "btnGerarPLY=Generate", "btnGerarOBJ=Generate"}, 0},
        {"Fatira3d", {"btnSlice3d=Run"}, 0},
        {"Endoscopy", {"tabFiltros3d=Filters", "btnDesenhar=Mark", "btnEndoscopy=Endoscopy", "btnFecharEndo=Close"}, 0},
        {"FiltrosMix", {}, 2},
        {"Marcar", {"btnAbreSegundo=Abrir", "btnMarcarPontos=Mark"}, 0},
    };
    for (const Caso& c : casos) {
        CGUIGrid* g = carregarRotina(c.nome);
        ASSERT_TRUE(g) << c.nome;
        EXPECT_EQ(textosBotoes(g), c.botoes) << c.nome;
        EXPECT_EQ(g->findChildren<QSlider*>().size(), c.sliders) << c.nome;
    }
    // The cells the actions read.
    CGUIGrid* mix = carregarRotina("FiltrosMix");
    // These positions are a contract with the actions, which find their values by row and column.
    // A step inserted above one of them moves it down a row, and the action then reads another
    // cell.
    EXPECT_TRUE(qobject_cast<QComboBox*>(mix->controleNaCelula(2, 2)));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(mix->controleNaCelula(3, 2)));
    EXPECT_TRUE(qobject_cast<QSlider*>(carregarRotina("Calcular Volume")->controleNaCelula(2, 1)));
}

TEST(PainelRotina, TheSecondVolumeConditionHidesItsStepOnlyWhileThereIsOne) {
    AmbienteRotinas a;
    EXPECT_TRUE(carregarRotina("Marcar")->controlePorNome("btnAbreSegundo"));
    // The condition is looked at when a panel is loaded, so each change of the study is followed
    // by a new call of carregarRotina.
    a.estudo.segundoVolume = true;
    CGUIGrid* com = carregarRotina("Marcar");
    EXPECT_FALSE(com->controlePorNome("btnAbreSegundo"));
    EXPECT_TRUE(com->controlePorNome("btnMarcarPontos"));
    a.estudo.segundoVolume = false;
    EXPECT_TRUE(carregarRotina("Marcar")->controlePorNome("btnAbreSegundo"));
}

TEST(PainelRotina, AModalRoutineRunsThroughTheQuestionSeamWithItsRowsBuilt) {
    AmbienteRotinas a;
    QStringList itens;
    // No panel has -1 rows, so the value would show that the dialog handler below never ran.
    int linhas = -1;
    // Runs in place of the modal loop, so what it sees is what a user would see. The rows must be
    // complete by then, as nothing can add them while the dialog is open.
    a.roteiro.responderDialogo([&](QDialog* d) {
        auto* g = qobject_cast<CGUIGrid*>(d);
        linhas = g->linhaAtual();
        auto* c = qobject_cast<QComboBox*>(g->controlePorNome("cmbVolume1"));
        for (int i = 0; i < c->count(); ++i) itens << c->itemText(i);
        return 0;
    });
    CGUIGrid* g = carregarRotina("Importa Dicom");
    ASSERT_TRUE(g);
    EXPECT_EQ(a.roteiro.dialogosExecutados, 1);
    // The first item is the label "Selec" put into Portuguese. The numbers are no labels and pass
    // through unchanged.
    EXPECT_EQ(itens, (QStringList{"Selecione", "0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(linhas, 5);  // three choice boxes, the button, the closing row; "modal" adds none
    // The routine marks itself as modal with a step of that name. It sets how the panel runs and
    // must not turn into a control.
    EXPECT_FALSE(g->controlePorNome("modal"));
}

TEST(PainelRotina, ARoutineWithoutFileOrBuiltInOpensAnEmptyPanel) {
    AmbienteRotinas a;
    // A plain name with neither a file nor a built-in routine is no error: the panel opens with
    // nothing but its closing button and without a message. A file that exists but cannot be read
    // is treated otherwise, as the tests of damaged files show.
    CGUIGrid* g = carregarRotina("Lesao");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->windowTitle().isEmpty());
    EXPECT_EQ(g->findChildren<QPushButton*>().size(), 1);
    EXPECT_TRUE(g->findChild<QPushButton*>("btnFechar"));
    EXPECT_TRUE(a.roteiro.mostradas.isEmpty());
}

TEST(PainelRotina, APanelOfANarrowMainWindowAtTheLeftEdgeOpensLeftOfIt) {
    AmbienteRotinas a;
    a.principal.setGeometry(0, 50, 300, 400);
    CGUIGrid* g = carregarRotina("Fatira3d");
    ASSERT_TRUE(g);
    // The usual rule gives 0 + 300 - 310 = -10 and 50 + 130 = 180. The negative position is kept
    // and not moved back to 0.
    EXPECT_EQ(g->geometry().x(), -10);
    EXPECT_EQ(g->geometry().y(), 180);
}

TEST(PainelRotina, SliderTextsWithMissingOrBadNumbersReadThemAsZero) {
    AmbienteRotinas a;
    QJsonObject o;
    o.insert("nome", "Curtos");
    // The missing maximum and value read as 0, so the range asked for is 5 to 0. QSlider's
    // setRange then makes the minimum the one legal value, and the 0 is raised to 5.
    o.insert("passos", QJsonArray{montarPasso("", "setLevel", "", "Level", "slider,5"),
                                  montarPasso("", "nivel1", "", "x", "slider,a,b,c"),
                                  montarPasso("", "nivel2", "", "y", "slider,-10,10,3")});
    ozra::teste::gravarArquivo(a.caminho("Curtos"), QJsonDocument(o).toJson());
    CGUIGrid* g = carregarRotina("Curtos");
    ASSERT_TRUE(g);
    auto* s0 = qobject_cast<QSlider*>(g->controleNaCelula(0, 1));
    auto* s1 = qobject_cast<QSlider*>(g->controleNaCelula(1, 1));
    auto* s2 = qobject_cast<QSlider*>(g->controleNaCelula(2, 1));
    ASSERT_TRUE(s0 && s1 && s2);
    EXPECT_EQ(s0->minimum(), 5);
    EXPECT_EQ(s0->value(), 5);
    EXPECT_EQ(s1->maximum(), 0);
    EXPECT_EQ(s2->minimum(), -10);
    EXPECT_EQ(s2->value(), 3);
}

// --- outside input ------------------------------------------------------------------

TEST(PainelRotina, ADamagedOrHostileRoutineFileGivesAMessageAndNoPanel) {
    AmbienteRotinas a("en-US");
    // Wraps the steps in an otherwise valid routine, so the refusal comes from the step under
    // test.
    auto passos = [](const QJsonArray& p) {
        QJsonObject o;
        o.insert("nome", "x");
        o.insert("passos", p);
        return QJsonDocument(o).toJson();
    };
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        const char* motivo;
    };
    // The reasons are parts of the English messages, hence the language set above. "Lista" is
    // valid JSON but no object, and gets the same reason as a broken file. A slider or button must
    // name a known action, while the choice box in "ComboNome" fails on the form of its name.
    const Caso casos[] = {
        {"Truncada", "{\"nome\": \"a\", \"passos\": [", "not valid JSON"},
        {"Lista", "[1, 2, 3]", "not valid JSON"},
        {"Vazia", "", "not valid JSON"},
        {"PassosTexto", "{\"passos\": \"rm -rf /\"}", "\"passos\" is not a list"},
        {"PassoNumero", passos({1}), "step 1 is not an object"},
        {"Programa", passos({montarPassoBotao("", "/bin/sh -c 'rm -rf ~'", "x", "y")}), "unknown action"},
        {"Relativo", passos({montarPassoBotao("", "../../etc/passwd", "x", "y")}), "unknown action"},
        {"Inventada", passos({montarPassoBotao("", "btnApagarTudo", "x", "y")}), "unknown action"},
        {"SliderShell", passos({montarPasso("", "$(reboot)", "", "y", "slider,0,1,0")}), "unknown action"},
        {"ComboNome", passos({montarPasso("", "a/b", "", "y", "combo,1,2")}), "invalid control name"},
        {"Enorme", QByteArray(300 * 1024, ' ') + "{}", "too large"},
    };
    for (const Caso& c : casos) {
        ozra::teste::gravarArquivo(a.caminho(c.nome), c.conteudo);
        const int antes = a.roteiro.mostradas.size();
        EXPECT_EQ(carregarRotina(c.nome), nullptr) << c.nome;
        // Exactly one message for each file, and fatal because the next lines read the last one.
        ASSERT_EQ(a.roteiro.mostradas.size(), antes + 1) << c.nome;
        EXPECT_TRUE(a.roteiro.mostradas.last().texto.contains(c.motivo))
            << c.nome << ": " << a.roteiro.mostradas.last().texto.toStdString();
        EXPECT_TRUE(a.roteiro.mostradas.last().texto.contains(c.nome)) << c.nome;
    }
    // None of the refused files may leave a panel behind, not even a partly built one.
    EXPECT_TRUE(gradesAbertas().isEmpty());
    EXPECT_TRUE(lerRotina("Truncada").object().isEmpty());

    // A built-in name over a damaged file: the file is kept as it was, not
    // replaced by the built-in routine.
    const QByteArray danificado = "{\"versao\": 9, \"passos\": [ ";
    ozra::teste::gravarArquivo(a.caminho("Gerar STL"), danificado);
    EXPECT_EQ(carregarRotina("Gerar STL"), nullptr);
    EXPECT_EQ(ozra::teste::lerArquivo(a.caminho("Gerar STL")), danificado);
    EXPECT_TRUE(a.roteiro.mostradas.last().texto.contains("not valid JSON"));

    // A device under a routine's name is not read.
    ASSERT_TRUE(QFile::link("/dev/zero", a.caminho("Zero")));
    EXPECT_EQ(carregarRotina("Zero"), nullptr);
    EXPECT_TRUE(a.roteiro.mostradas.last().texto.contains("not a regular file"));
}

TEST(PainelRotina, ARoutineNameThatIsNoPlainFileNameIsRefused) {
    AmbienteRotinas a;
    // A routine file outside the routines folder, reachable by "..".
    ozra::teste::gravarArquivo(a.dados.path() + "/fora.rot", QJsonDocument(QJsonObject{{"nome", "fora"}}).toJson());
    // The second name ends in a built-in routine, the fourth has a backslash and the last is
    // empty. Unlike an unknown plain name, which opens an empty panel, each of these gives a
    // message.
    for (const char* nome : {"../fora", "sub/Gerar STL", "..", "a\\b", ""}) {
        const int antes = a.roteiro.mostradas.size();
        EXPECT_EQ(carregarRotina(nome), nullptr) << nome;
        EXPECT_EQ(a.roteiro.mostradas.size(), antes + 1) << nome;
    }
    // The name is refused before anything is written: no folder is made for the built-in file it
    // ends in.
    EXPECT_FALSE(QFileInfo::exists(a.dados.path() + "/rotinas/sub"));
    EXPECT_TRUE(gradesAbertas().isEmpty());
}

TEST(PainelRotina, AUserRoutineMayNameACommandOfTheMainWindow) {
    AmbienteRotinas a;
    auto* acao = new QAction("Add", &a.principal);
    // The routine refers to the command by this object name, so without it the step would be an
    // unknown action.
    acao->setObjectName("actionAddVolume");
    QJsonObject o;
    o.insert("nome", "Minha");
    o.insert("passos", QJsonArray{montarPassoBotao("", "actionAddVolume", "Abrir", "Segundo")});
    ozra::teste::gravarArquivo(a.caminho("Minha"), QJsonDocument(o).toJson());
    CGUIGrid* g = carregarRotina("Minha");
    ASSERT_TRUE(g);
    qobject_cast<QPushButton*>(g->controlePorNome("actionAddVolume"))->click();
    // The click reaches the main window as the name of the action with parentheses, the form in
    // which its calls are noted.
    EXPECT_EQ(a.janela.chamadas, QStringList{"actionAddVolume()"});
    // Deleting the action also takes it out of the main window. The unchanged file is refused
    // afterwards, so known commands are looked up at each load and not kept from the first.
    delete acao;
    EXPECT_EQ(carregarRotina("Minha"), nullptr);
}

TEST(MenuRotinas, RegistroGoesToTheMainWindowAndTheOthersOpenTheirPanel) {
    // The menu itself is the window's (its construction test reads it).
    AmbienteRotinas a;
    const QStringList nomes = nomesRotinas();
    EXPECT_EQ(nomes.first(), "Registro");
    EXPECT_EQ(nomes.size(), 11);
    // "Marcar" is a built-in routine but not offered in the menu, so this list is not the same as
    // the one of the built-in files.
    EXPECT_FALSE(nomes.contains("Marcar"));
    selecionaRotina("Registro");
    // "Registro" has no panel: choosing it calls the main window and opens nothing, while the
    // other choice below loads a routine file.
    EXPECT_EQ(a.janela.chamadas, QStringList{"btnRegistro()"});
    EXPECT_TRUE(gradesAbertas().isEmpty());
    selecionaRotina("Exportar");
    ASSERT_EQ(gradesAbertas().size(), 1);
    EXPECT_EQ(gradesAbertas().first()->windowTitle(), a.caminho("Exportar"));
}

TEST(MenuRotinas, TheShellsRoutineOpenerOpensThePanel) {
    AmbienteRotinas a;
    ASSERT_TRUE(abrirRotina("Criar MultiQUZ"));
    ASSERT_EQ(gradesAbertas().size(), 1);
    EXPECT_TRUE(gradesAbertas().first()->findChild<QPushButton*>("btnGerarMultiQUZ"));
    EXPECT_TRUE(abrirRotina("../Exportar"));  // registered: refused by the panel itself
    // The true above tells that an opener was there, not that a panel opened. A caller cannot
    // learn of the refusal from the result: the panel count stays at 1 and one message was shown.
    EXPECT_EQ(gradesAbertas().size(), 1);
    EXPECT_EQ(a.roteiro.mostradas.size(), 1);
}

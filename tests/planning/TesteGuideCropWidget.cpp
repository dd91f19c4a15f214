// The guided implant-guide panel on its own: its captions in both
// languages, its signals from clicks (which change nothing stored), the
// primary button at each step, the checklist and the guide file's preview
// and summary. The window's step machine is tested with the main window.
#include "BibliotecaTeste.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Traducao.h"
#include "planning/GuideCropWidget.h"
#include "support/AmbienteTeste.h"
#include "support/MalhasTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <vtkRenderer.h>

using namespace ozra::teste;

namespace {

// Exercises the guide panel without the main window, through clicks, setters and the text it
// shows. Clicks on choices only emit signals; the setters store the value, and the prepare calls
// lay out a step and decide from the stored values whether the primary button is enabled. The
// tests therefore play the host, answering a signal with a setter where a step should go on.
// Widgets are reached by accessor or object name, and a label that isn't found fails the test and
// reads as empty text.
QString rotulo(const GuideCropWidget& p, const char* nome) {
    const auto* l = p.findChild<QLabel*>(QString::fromLatin1(nome));
    EXPECT_TRUE(l) << nome;
    return l ? l->text() : QString();
}

/// Every caption the panel makes at construction and for the arch step.
QStringList legendas(const GuideCropWidget& p) {
    // The order of this list is what the expected captions are compared against: checklist,
    // arches, modes, then browse, file field, primary, cancel, title and status, 17 texts in all.
    QStringList t;
    for (int i = 0; i < 6; ++i) t << p.entradaChecklist(i)->text();
    // Arch and mode ids start at 1, as 0 stands for no choice; the checklist above counts from 0.
    for (int id = 1; id <= 3; ++id) t << p.botaoArcada(id)->text();
    for (int id = 1; id <= 2; ++id) t << p.botaoModo(id)->text();
    t << p.botaoProcurar()->text() << p.findChild<QLineEdit*>(QStringLiteral("txtGuideFile"))->placeholderText()
      << p.botaoPrincipal()->text() << p.botaoCancelar()->text() << rotulo(p, "lblGuideFlowTitle")
      << rotulo(p, "lblGuideStatus");
    return t;
}

/// A click on a check box's indicator (a click past its text misses it).
void clicarEntrada(QCheckBox* c) {
    // Six pixels from the left edge, at half the height, falls on the indicator in a left-to-right
    // layout.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

/// An OBJ triangle of extents (x, y, z), padded with a comment to `bytes`
/// bytes when that is larger than the triangle.
QString gravarObj(const QString& nome, double x, double y, double z, int bytes = 0) {
    // The corners (0,0,0), (x,0,0) and (0,y,z) span a box of exactly x by y by z, which is what
    // the summary should report. Numbers are written with a point whatever the interface language.
    QByteArray d = QStringLiteral("v 0 0 0\nv %1 0 0\nv 0 %2 %3\nf 1 2 3\n").arg(x).arg(y).arg(z).toUtf8();
    // Comment lines of 64 bytes, then one that makes up the rest.
    while (bytes - d.size() > 128) d += "#" + QByteArray(62, 'x') + "\n";
    // The mark and the line break take two bytes, hence the 2. For 8192 bytes with 10, 20.25 and
    // 30.5, the triangle takes 40; 126 lines of 64 bring it to 8104, and this line adds the
    // remaining 88. With `bytes` at 0 neither padding step runs.
    if (bytes > d.size() + 2) d += "#" + QByteArray(bytes - d.size() - 2, 'x') + "\n";
    const QString caminho = pastaPessoal() + QStringLiteral("/guias/") + nome;
    gravarArquivo(caminho, d);
    // The size on disk is checked here, because the size text tested later depends on it being
    // exact.
    EXPECT_EQ(QFileInfo(caminho).size(), bytes > 0 ? bytes : d.size());
    return caminho;
}

}  // namespace

TEST(PainelGuia, CaptionsArePortugueseWithoutATextFunctionAndEnglishWithTheWindowsOne) {
    // The configuration is set to English on purpose: the Portuguese captions below show that the
    // panel's built-in texts do not follow it until a text function is given.
    CConfiguracaoGlobal* cfg = prepararBiblioteca(QStringLiteral("en-us"));
    GuideCropWidget p;
    EXPECT_TRUE(p.isHidden()) << "made hidden";
    EXPECT_EQ(p.objectName(), "GuideCropWidget") << "the name its style sheet selects";
    EXPECT_EQ(p.botaoPrincipal()->objectName(), "btnPrimaryGuideFlow");
    EXPECT_EQ(legendas(p), (QStringList{"Arcada", "Modo de Selecao", "Dentes", "Importar Guia", "Recorte", "Implante",
                                        "Maxila", "Mandibula", "Ambos", "Automatico", "Manual", "Procurar...",
                                        "Nenhum arquivo selecionado.", "Proximo", "Cancelar", "Planejamento",
                                        "Selecione um arquivo para liberar o proximo passo."}));
    QToolButton hospedeiro;
    // Gives an existing panel its text function and the button that hosts it. The captions already
    // on the widgets are replaced, and the button receives the tool tip.
    p.configurar({&textoIdioma, &hospedeiro});
    EXPECT_EQ(legendas(p), (QStringList{"Arch", "Selection Mode", "Teeth", "Import Guide", "Crop", "Implant", "Maxilla",
                                        "Mandible", "Both", "Automatic", "Manual", "Browse...", "No file selected.",
                                        "Next", "Cancel", "Planning", "Select a file to unlock the next step."}));
    EXPECT_EQ(hospedeiro.toolTip(), "Guided implant workflow");
    EXPECT_TRUE(rotulo(p, "lblGuideFlowDescription").startsWith(QLatin1String("First choose which part")));
    cfg->idioma = QStringLiteral("pt-BR");
    // Function and button are the same as before; the language alone has changed, so any
    // difference in the captions comes from it.
    p.configurar({&textoIdioma, &hospedeiro});
    EXPECT_EQ(p.entradaChecklist(0)->text(), "Arcada") << "the function follows the interface language";
    EXPECT_EQ(hospedeiro.toolTip(), "Fluxo de implante guiado");
}

// Checks the split between asking and storing: a click reports the wish, and the choice counts
// once the host calls the setter.
TEST(PainelGuia, ClicksEmitTheirValuesAndChangeNothingStored) {
    prepararBiblioteca();
    GuideCropWidget p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // The spies are connected before the first click, since they record only what is emitted from
    // then on.
    QSignalSpy arcada(&p, &GuideCropWidget::signalArcadaSelecionada);
    QSignalSpy modo(&p, &GuideCropWidget::signalModoSelecaoAlterado);
    QSignalSpy avancar(&p, &GuideCropWidget::signalAvancar);
    QSignalSpy cancelar(&p, &GuideCropWidget::signalCancelar);

    // "Ambos": 3, the stored arch and the primary button untouched.
    QTest::mouseClick(p.botaoArcada(3), Qt::LeftButton);
    ASSERT_EQ(arcada.size(), 1);
    EXPECT_EQ(arcada.at(0).at(0).toInt(), 3);
    EXPECT_EQ(p.arcada(), 0);
    // The primary button depends on the stored arch, which is still 0, and not on which arch
    // button looks pressed.
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());
    // This is the host's answer to the signal; storing the arch is what enables the next step.
    p.setArcada(3);
    EXPECT_EQ(p.arcada(), 3);
    EXPECT_TRUE(p.botaoPrincipal()->isEnabled());
    EXPECT_TRUE(p.botaoArcada(3)->isChecked());
    p.setArcada(0);
    for (int id = 1; id <= 3; ++id) EXPECT_FALSE(p.botaoArcada(id)->isChecked()) << "0 unchecks them all";
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());
    QTest::mouseClick(p.botaoPrincipal(), Qt::LeftButton);
    EXPECT_EQ(avancar.size(), 0) << "disabled";

    // At the mode step an arch change leaves the primary button as it was.
    p.prepararEtapaModoSelecao();
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());
    // The arch is stored and shown as checked, but the step in view is the mode's, and its value
    // is still 0.
    p.setArcada(2);
    EXPECT_TRUE(p.botaoArcada(2)->isChecked());
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());
    p.setModoSelecao(1);
    EXPECT_TRUE(p.botaoPrincipal()->isEnabled());
    // The opposite case: clearing the arch must not disable a button that now depends on mode 1.
    p.setArcada(0);
    EXPECT_TRUE(p.botaoPrincipal()->isEnabled()) << "still the mode's";
    QTest::mouseClick(p.botaoModo(2), Qt::LeftButton);
    ASSERT_EQ(modo.size(), 1);
    EXPECT_EQ(modo.at(0).at(0).toInt(), 2);
    // Clicking mode 2 was reported, but the stored mode remains the 1 that was set before.
    EXPECT_EQ(p.modoSelecao(), 1);
    QTest::mouseClick(p.botaoPrincipal(), Qt::LeftButton);
    EXPECT_EQ(avancar.size(), 1);
    QTest::mouseClick(p.botaoCancelar(), Qt::LeftButton);
    EXPECT_EQ(cancelar.size(), 1);
    // The stored choices come back when their step is prepared again.
    p.setArcada(1);
    // The arch was set during the mode step, where it had no say over the button. Preparing its
    // own step evaluates it again.
    p.prepararEtapaArcada();
    EXPECT_TRUE(p.botaoArcada(1)->isChecked());
    EXPECT_TRUE(p.botaoPrincipal()->isEnabled());
}

// Each entry carries the number found in its label, and selection goes by that number instead of
// by row.
TEST(PainelGuia, TheToothListSelectsByFdiNumberAndItsEntriesEmitTheirNumbers) {
    prepararBiblioteca();
    GuideCropWidget p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // The mode is set before the step is prepared, as it decides which description the step shows.
    p.setModoSelecao(2);
    p.prepararEtapaDentes({"Dente 35", "Dente 36", "Dente XX"});
    QListWidget* lista = p.listaDentes();
    ASSERT_EQ(lista->count(), 3);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->item(1)->data(Qt::UserRole).toInt(), 36);
    EXPECT_EQ(lista->item(2)->data(Qt::UserRole).toInt(), 0) << "no number in the label";
    EXPECT_EQ(lista->item(0)->background().color(), QColor("#111111"));
    EXPECT_EQ(lista->item(1)->background().color(), QColor("#2a2a2a"));
    EXPECT_TRUE(rotulo(p, "lblGuideFlowDescription").startsWith(QLatin1String("Selecione o dente")));
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());

    // 36 is looked up among the entries' numbers and found in row 1.
    p.selecionarDente(36);
    EXPECT_TRUE(lista->item(1)->isSelected());
    EXPECT_FALSE(lista->item(0)->isSelected());
    EXPECT_EQ(p.denteSelecionado(), 36);
    EXPECT_TRUE(p.botaoPrincipal()->isEnabled());
    p.selecionarDente(0);
    // The third entry carries 0 as well, because its label has no number. Asking for 0 must clear
    // the selection and not match that row.
    EXPECT_TRUE(lista->selectedItems().isEmpty());
    EXPECT_EQ(p.denteSelecionado(), 0);
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());

    // Created after the calls above, so it counts the clicks alone.
    QSignalSpy dente(&p, &GuideCropWidget::signalDenteSelecionado);
    for (int linha : {1, 2}) {
        // The item's rectangle is in viewport coordinates, which is why the click goes to the
        // viewport and not to the list.
        const QRect r = lista->visualItemRect(lista->item(linha));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }
    ASSERT_EQ(dente.size(), 2);
    EXPECT_EQ(dente.at(0).at(0).toInt(), 36);
    // An entry without a number still emits, with 0, so a receiver has to expect that value.
    EXPECT_EQ(dente.at(1).at(0).toInt(), 0);
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled()) << "a click alone enables nothing";
    // Another mode's description.
    p.setModoSelecao(1);
    p.prepararEtapaDentes({});
    // Preparing the step replaces the list: the three earlier entries are gone, and an empty set
    // of labels is accepted.
    EXPECT_EQ(lista->count(), 0);
    EXPECT_TRUE(rotulo(p, "lblGuideFlowDescription").startsWith(QLatin1String("Agora clique no dente")));
}

// Entries differ in two independent ways: a state from 0 to 2, which drives the tick and the look,
// and an enabled flag, which decides whether a click is reported.
TEST(PainelGuia, TheChecklistEmitsOnlyFromEnabledEntriesAndIsStyledByState) {
    prepararBiblioteca();
    GuideCropWidget p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QSignalSpy etapa(&p, &GuideCropWidget::signalChecklistEtapaSelecionada);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.entradaChecklist(i)->property("guideStage").toInt(), i);
        EXPECT_FALSE(p.entradaChecklist(i)->isEnabled());
    }
    clicarEntrada(p.entradaChecklist(4));
    EXPECT_EQ(etapa.size(), 0) << "a disabled entry emits nothing";
    // The marking of step 3 (index 2).
    for (int i = 0; i < 6; ++i) p.setEstadoEtapa(i, i < 2 ? 2 : i == 2 ? 1 : 0, i <= 2);
    // Valid indices run from 0 to 5; one past the end and one before the start have to be ignored
    // without harm.
    p.setEstadoEtapa(6, 2, true);
    p.setEstadoEtapa(-1, 2, true);
    p.atualizarEstiloChecklist(2);
    // State 2 ticks the box and state 1 leaves it clear. Entries 0 and 1 were given 2, entry 2 was
    // given 1, and the rest 0.
    EXPECT_TRUE(p.entradaChecklist(0)->isChecked());
    EXPECT_FALSE(p.entradaChecklist(2)->isChecked());
    EXPECT_EQ(p.entradaChecklist(1)->property("guideChecklistState").toInt(), 2);
    // Three looks are told apart here: a finished entry, the current one whose index was passed
    // in, and one not reached yet.
    EXPECT_EQ(p.entradaChecklist(0)->styleSheet(), "font-weight: 500; color: #cfe8ff;");
    EXPECT_EQ(p.entradaChecklist(2)->styleSheet(), "font-weight: 700; color: #ffffff;");
    EXPECT_EQ(p.entradaChecklist(4)->styleSheet(), "font-weight: 400; color: #d0d0d0;");
    // Ticking by code must not count as a click, or a host that marks the steps in answer to this
    // signal would set itself off again.
    EXPECT_EQ(etapa.size(), 0) << "marking emits nothing";
    clicarEntrada(p.entradaChecklist(4));
    // Entry 4 was marked as not enabled, so it stays silent after the marking just as it did
    // before.
    EXPECT_EQ(etapa.size(), 0);
    clicarEntrada(p.entradaChecklist(2));
    clicarEntrada(p.entradaChecklist(0));
    ASSERT_EQ(etapa.size(), 2);
    EXPECT_EQ(etapa.at(0).at(0).toInt(), 2) << "the current entry its own index";
    EXPECT_EQ(etapa.at(1).at(0).toInt(), 0);
}

// Loads two good files in turn, then an empty one, checking at each point the summary, the scene
// and the primary button.
TEST(PainelGuia, TheGuidePreviewSummarisesTheFileAndTheImportStepFollowsIt) {
    // The language matters for the numbers: sizes and dimensions are expected with a decimal
    // comma.
    prepararBiblioteca(QStringLiteral("pt-BR"));
    GuideCropWidget p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    p.prepararEtapaImportacao();
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());
    EXPECT_EQ(rotulo(p, "lblGuideSummary"), "Formatos aceitos: .stl, .ply e .obj");

    struct Caso {
        const char* nome;
        int bytes;
        const char* tamanho;
    };
    // 8192 / 1024 gives 8 KB, and 1572864 / 1048576 gives 1.5 MB. The two cover both units, and a
    // whole number shown without decimals.
    for (const Caso& c : {Caso{"oito.obj", 8192, "8 KB"}, Caso{"grande.obj", 1572864, "1,5 MB"}}) {
        SCOPED_TRACE(c.nome);
        const QString caminho = gravarObj(QString::fromLatin1(c.nome), 10, 20.25, 30.5, c.bytes);
        ASSERT_TRUE(p.carregarPreviewGuia(caminho));
        EXPECT_EQ(rotulo(p, "lblGuideSummary"),
                  QStringLiteral("Arquivo: %1\nTamanho: %2\nPontos: 3\nPoligonos: 1\nDimensoes aproximadas: 10 x "
                                 "20,25 x 30,5")
                      .arg(QString::fromLatin1(c.nome), QString::fromLatin1(c.tamanho)));
        EXPECT_EQ(rotulo(p, "lblGuideStatus"), "Preview carregado. Confirme para continuar no fluxo de guia.");
        EXPECT_TRUE(p.botaoPrincipal()->isEnabled());
        // Still one actor on the second pass: a new guide replaces the former one in the scene and
        // is not drawn over it.
        EXPECT_EQ(p.renderizadorPrevia()->GetActors()->GetNumberOfItems(), 1);
    }
    // An empty file: its size, the failure, the path kept.
    const QString vazio = pastaPessoal() + QStringLiteral("/guias/vazia.stl");
    gravarArquivo(vazio, QByteArray());
    EXPECT_FALSE(p.carregarPreviewGuia(vazio));
    // The size comes from the file itself, so it can be shown even when no mesh could be read.
    EXPECT_TRUE(rotulo(p, "lblGuideSummary").contains(QLatin1String("Tamanho: 0 B\n")));
    EXPECT_EQ(rotulo(p, "lblGuideStatus"), "Falha ao abrir o arquivo selecionado. Use um .stl, .ply ou .obj valido.");
    EXPECT_EQ(p.arquivoGuia(), vazio);
    // The field shows the path with the platform's separators, while the accessor returns it
    // unchanged.
    EXPECT_EQ(p.findChild<QLineEdit*>(QStringLiteral("txtGuideFile"))->text(), QDir::toNativeSeparators(vazio));
    // The guide loaded before has to leave the scene, or the failed file would appear to be the
    // one shown.
    EXPECT_EQ(p.renderizadorPrevia()->GetActors()->GetNumberOfItems(), 0) << "an empty preview";
    // After a failed load the button stays off; preparing the step again
    // turns it on, the path being set.
    EXPECT_FALSE(p.botaoPrincipal()->isEnabled());
    p.prepararEtapaImportacao();
    EXPECT_TRUE(p.botaoPrincipal()->isEnabled());
}

// The file chooser is replaced by scripted answers, so each request can be inspected for its
// title, filters and starting folder.
TEST(PainelGuia, BrowseAsksThroughTheSeamRemembersTheFolderAndReadsAnUpperCaseObj) {
    prepararBiblioteca();
    CInteracaoUsuarioRoteiro roteiro;
    // Installing returns the object that was in place, kept so that it can be put back at the end.
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    {
        GuideCropWidget p;
        // The host button is optional: with a null pointer the panel still takes its texts.
        p.configurar({&textoIdioma, nullptr});
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        p.prepararEtapaImportacao();
        const QString obj = gravarObj(QStringLiteral("GUIDE.OBJ"), 4, 5, 6);
        // Queued before the click, because the chooser is asked for while the click is handled.
        roteiro.responderArquivo(obj);
        QTest::mouseClick(p.botaoProcurar(), Qt::LeftButton);
        ASSERT_EQ(roteiro.arquivosPedidos.size(), 1);
        EXPECT_EQ(roteiro.arquivosPedidos.at(0).titulo, "Select guide");
        EXPECT_EQ(roteiro.arquivosPedidos.at(0).filtros,
                  (QStringList{"3D Guide (*.stl *.ply *.obj)", "STL (*.stl)", "PLY (*.ply)", "OBJ (*.obj)"}));
        EXPECT_EQ(p.arquivoGuia(), obj);
        EXPECT_TRUE(p.botaoPrincipal()->isEnabled()) << "read through the OBJ path";
        EXPECT_TRUE(rotulo(p, "lblGuideSummary").contains(QLatin1String("Approx. dimensions: 4 x 5 x 6")));
        // What is remembered is the folder of the chosen file, written to the main INI file, where
        // a separate settings object finds it.
        EXPECT_EQ(QSettings(caminhoIniPrincipal(), QSettings::IniFormat).value("Guia/UltimaPasta").toString(),
                  QFileInfo(obj).absolutePath());
        // The next chooser opens there; a cancelled one changes nothing.
        roteiro.responderArquivo(QString());
        // An empty path is how the chooser reports cancelling; the guide already loaded has to
        // survive it.
        QTest::mouseClick(p.botaoProcurar(), Qt::LeftButton);
        ASSERT_EQ(roteiro.arquivosPedidos.size(), 2);
        EXPECT_EQ(roteiro.arquivosPedidos.at(1).pasta, QFileInfo(obj).absolutePath());
        EXPECT_EQ(p.arquivoGuia(), obj);
        // A remembered folder gone: the current guide's folder.
        QSettings(caminhoIniPrincipal(), QSettings::IniFormat)
            .setValue("Guia/UltimaPasta", pastaPessoal() + QStringLiteral("/sumiu"));
        roteiro.responderArquivo(QString());
        // Called directly this time, without the button. The remembered folder does not exist, so
        // it cannot be offered as a starting point.
        p.procurarArquivoGuia();
        ASSERT_EQ(roteiro.arquivosPedidos.size(), 3);
        EXPECT_EQ(roteiro.arquivosPedidos.at(2).pasta, QFileInfo(obj).absolutePath());
        // Another ending is refused but kept.
        const QString outro = pastaPessoal() + QStringLiteral("/guias/guia.vtk");
        // The content is STL text under another ending, so the refusal rests on the name and not
        // on unreadable data.
        gravarArquivo(outro, stlAscii());
        EXPECT_FALSE(p.carregarPreviewGuia(outro));
        EXPECT_EQ(p.arquivoGuia(), outro);
        EXPECT_FALSE(p.botaoPrincipal()->isEnabled());
    }
    // The scripted object is local, so the former one is put back before it goes out of scope. The
    // block above has already destroyed the panel that used it.
    CInteracaoUsuario::instalar(anterior);
}

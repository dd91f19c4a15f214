// The action dispatcher, the tool selection and the pane layouts of the
// main window.
#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/CfrmConfig.h"
#include "app/ui/GerenciaGpu.h"
#include "app/ui/IExibicaoEstudo.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/AcoesDialogosShell.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CfrmMedida.h"
#include "mainwindow/ui/CfrmTextoCarimbo.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/PacoteCaso.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CfrmHistograma.h"
#include "platform/DescompactacaoPacote.h"
#include "portas/IEstudoRotinas.h"
#include "portas/IJanelaRotinas.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/CListaCortes.h"
#include "stores/CMedidaPropPST.h"
#include "stores/MedidaProp.h"
#include "stores/RegistroCaso.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "support/EsperaNiveis.h"
#include "support/MalhasTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"
#include "volume/RotinasEstudo.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkInteractorStyleImage.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <algorithm>

#include <cstring>
#include <memory>
#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the main window by command names, buttons and scripted dialogs, mostly over a small
// synthetic volume, and checks what reaches the study, its views, the settings and the files on
// disk. Much of the state is process-wide: the global configuration, the installed user
// interaction, the current study and the routine interfaces. The helper structs therefore install
// on construction and undo it on destruction, so tests can follow one another in one process.
// Where views are needed, the window is shown first, the phantom attached next, then the panes
// linked and the 3D and slice views mounted. Answers to dialogs are queued before the command that
// asks, and the list of shown messages is read afterwards.
struct Roteiro {
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior;
    // instalar hands back the interaction that was active before, which is kept for the
    // destructor. The member roteiro is declared first, so it is fully built by the time its
    // address is installed.
    Roteiro() : anterior(CInteracaoUsuario::instalar(&roteiro)) {}
    ~Roteiro() { CInteracaoUsuario::instalar(anterior); }
};

// A bare study without an image, wired by hand into the global configuration and, when a window is
// given, into that window. It is enough for tests of commands and layouts that need an open study
// but no voxels. The window must outlive it, because the destructor still calls into it.
struct Estudo {
    CVolumeCTR estudo;
    CCortesMPR cortes{&estudo};
    QUZ3dView* janela;
    // A null window is accepted: the study then becomes the current one without being handed to a
    // window, and its listener is null. The folder given here is the base from which the patient
    // log's "_imagens" folder is derived.
    explicit Estudo(QUZ3dView* j, const QString& pasta) : janela(j) {
        configuracaoGlobal()->volumeAtual = &estudo;
        if (j) entregarEstudoJanela(*j, &estudo);
        estudo.setListener(j);
        estudo.cortes = &cortes;
        estudo.pastaEstudo = pasta;
    }
    // The body runs while both members are still alive. The pointer to the slice set is cleared
    // first because cortes, declared after estudo, is destroyed before it. The configuration and
    // the window then let go of a study that is about to vanish.
    ~Estudo() {
        estudo.cortes = nullptr;
        configuracaoGlobal()->volumeAtual = nullptr;
        if (janela) entregarEstudoJanela(*janela, nullptr);
    }
};

/// The window shown with the phantom study attached to its panes, the
/// scripted user answering its dialogs.
struct JanelaComFantasma {
    // The panes come with the first study, into the window already shown:
    // their size rules reach the window, which the test platform cannot
    // pass on.
    ozra::teste::AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    // Members are destroyed in reverse order: the phantom first, then the window, then the
    // scripted user, and the expected warning last. The window therefore has the scripted user
    // installed for its whole life, and a dialog opened during teardown would still meet it.
    Roteiro r;
    QUZ3dView j;
    std::unique_ptr<ozra::teste::Fantasma> f;
    // The phantom is built only after the window has been exposed, so its panes are attached to a
    // window already on screen. A window that never appears is recorded as a failure but does not
    // stop the construction, since the fatal assertions cannot be used in a constructor.
    JanelaComFantasma(int largura, int altura) {
        j.resize(largura, altura);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<ozra::teste::Fantasma>(&j, 0, 1.0, 64);
    }
    // Runs before the members go, while window and phantom both exist. The panes are unlinked
    // first. The editor pointer is then cleared, so the slice set does not hold a drawing editor
    // while it is being destroyed; one test lends it an editor of its own. The slice set may be
    // missing, hence the check.
    ~JanelaComFantasma() {
        j.desligarPaineis();
        if (f->cortes) f->cortes->editorDesenhos = nullptr;
    }
};

/// The window over the phantom with its 3D and slice panes made, as the
/// open road leaves it, and the Display window's view of it.
struct JanelaMontada : JanelaComFantasma {
    IExibicaoEstudo* e = nullptr;
    // The order matters to the tests that use this: panes linked, one turn of the event loop, 3D
    // view, slice views, and only then the display interface fetched. Tests that need a view
    // before this sequence use the base struct and call the steps themselves.
    JanelaMontada() : JanelaComFantasma(1400, 900) {
        j.ligarPaineis();
        // The panes, made for the study into the shown window, show at the
        // next turn of the event loop, as the open's turns let them.
        QCoreApplication::processEvents();
        f->montar3d();
        f->montarCortes();
        e = exibicaoDaJanela(&j);
    }
};

// Lists the object names of a splitter's children by index, so comparing two lists checks both
// which panes it holds and their order. A child without a name would appear as an empty string.
QStringList nomes(QSplitter* s) {
    QStringList r;
    for (int i = 0; i < s->count(); ++i) r << s->widget(i)->objectName();
    return r;
}

}  // namespace

// Walks a table of layout patterns and compares the whole splitter tree after each switch. The
// panes are shared by all patterns, so each switch has to take them out of the places the previous
// one gave them.
TEST(Disposicao, EveryPatternHoldsItsPanesInOrderAndSwitchingBackRestoresThem) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    // The two groups and the frame sit among the panes as splitter children. They are given names
    // here so that nomes can report them in the expected lists.
    j.grupoA()->setObjectName("grupoA");
    j.grupoB()->setObjectName("grupoB");
    j.moldura()->setObjectName("moldura");
    const struct {
        int padrao;
        Qt::Orientation vistas;
        // sup and inf are the upper and lower rows; a and b are the contents of the two nested
        // groups. Patterns without groups leave a and b empty, while patterns with groups list
        // grupoA and grupoB themselves in inf.
        QStringList sup, inf, a, b;
    } casos[] = {
        {0,
         Qt::Vertical,
         {"widPan", "wid3d", "widCoro2", "widAxi", "widAxi2"},
         {"widCortes", "widSagi", "widCoro"},
         {},
         {}},
        {1,
         Qt::Vertical,
         {"widPan", "widAxi", "wid3d", "widAxi2"},
         {"widCortes", "widCoro", "widSagi", "widCoro2"},
         {},
         {}},
        {2,
         Qt::Vertical,
         {"widCortes", "widCoro", "widSagi", "widAxi2"},
         {"widPan", "widAxi", "wid3d", "widCoro2"},
         {},
         {}},
        {3,
         Qt::Horizontal,
         {"widSagi"},
         {"grupoA", "grupoB"},
         {"wid3d", "widPan", "widAxi2"},
         {"widAxi", "widCortes", "widCoro", "widCoro2"}},
        {4,
         Qt::Horizontal,
         {"widSagi"},
         {"grupoA", "grupoB"},
         {"widAxi", "widPan", "widAxi2", "widCortes", "widCoro2"},
         {"widCoro", "wid3d"}},
        {5,
         Qt::Horizontal,
         {"widSagi", "widCoro"},
         {"grupoA", "grupoB"},
         {"widAxi", "widPan", "widAxi2", "widCortes", "widCoro2"},
         {"wid3d"}},
        {6,
         Qt::Vertical,
         {"wid3d", "widCoro2", "widSagi"},
         {"grupoA", "grupoB"},
         {"widPan", "widAxi2"},
         {"moldura", "widAxi", "widCoro", "widCortes"}},
        {7,
         Qt::Vertical,
         {"wid3d", "widCoro2", "widCoro"},
         {"grupoA", "grupoB"},
         {"widPan", "widAxi2"},
         {"moldura", "widAxi", "widSagi", "widCortes"}},
        {8,
         Qt::Vertical,
         {"wid3d", "widCoro2", "widAxi"},
         {"grupoA", "grupoB"},
         {"widPan", "widAxi2"},
         {"moldura", "widCoro", "widSagi", "widCortes"}},
        {42,
         Qt::Vertical,
         {"widPan", "wid3d", "widCoro2", "widAxi", "widAxi2"},
         {"widCortes", "widSagi", "widCoro"},
         {},
         {}},
    };
    // The second round reaches each pattern again after the panes have been through all the
    // others. Pattern 0, for instance, is first applied to a fresh window and then straight after
    // 42, whose expected layout equals that of 0, as an unknown number falls back to it.
    for (int volta = 0; volta < 2; ++volta)
        for (const auto& c : casos) {
            j.setDisposicao(c.padrao);
            SCOPED_TRACE(c.padrao);
            EXPECT_EQ(j.splitterVistas()->orientation(), c.vistas);
            EXPECT_EQ(nomes(j.linhaSuperior()), c.sup);
            EXPECT_EQ(nomes(j.linhaInferior()), c.inf);
            // An expected content for the first group is what marks a pattern as grouped: true for
            // 3 to 8, false for 0, 1, 2 and 42. Without groups both group splitters must be hidden
            // as well as unused.
            const bool grupos = !c.a.isEmpty();
            // The lower row lies across the outer splitter when it holds groups. In patterns 3 to
            // 5 the outer one is horizontal, so the groups are stacked vertically; in 6 to 8 the
            // outer one is vertical and the groups sit side by side. Ungrouped rows are
            // horizontal.
            EXPECT_EQ(j.linhaInferior()->orientation(),
                      grupos && c.vistas == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
            EXPECT_EQ(j.grupoA()->isHidden(), !grupos);
            EXPECT_EQ(j.grupoB()->isHidden(), !grupos);
            // The frame belongs to patterns 6, 7 and 8 alone. The fallback number 42 lies above
            // that range, so it must be hidden there too.
            EXPECT_EQ(j.moldura()->isHidden(), c.padrao < 6 || c.padrao > 8);
            if (grupos) {
                EXPECT_EQ(nomes(j.grupoA()), c.a);
                EXPECT_EQ(nomes(j.grupoB()), c.b);
            }
        }
}

// The window writes the pattern into the study attached to it, so the layout can travel with the
// study. The study is attached before the switch because the value goes to whichever study the
// window holds at that moment.
TEST(Disposicao, ThePatternIsStoredInTheOpenStudy) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    Estudo e(&j, QDir(ozra::teste::pastaPessoal()).filePath("caso"));
    j.setDisposicao(5);
    EXPECT_EQ(e.estudo.disposicao, 5);
}

TEST(Despachante, NamesRunTheirCommandsUnknownOnesDoNothingAndThePatientLogGetsEveryName) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    // An empty address is stored so that the download command below takes its
    // incomplete-configuration branch whatever value was there before.
    c->gravarValor("servicoDados", "", false);
    Roteiro r;
    QUZ3dView j;
    // No study: the anonymous switch and the panel commands still run.
    EXPECT_FALSE(j.isModoAnonimoAtivo());
    // The command is a toggle without arguments: the first call switches the anonymous mode on,
    // the second switches it off. Both work with no study attached.
    j.menuController("mnuModoAnonimo", "");
    EXPECT_TRUE(j.isModoAnonimoAtivo());
    j.menuController("mnuModoAnonimo", "");
    EXPECT_FALSE(j.isModoAnonimoAtivo());
    j.menuController("tabFiltros3d", "");
    EXPECT_EQ(j.ui->tabWidget->currentWidget(), j.ui->tabFiltros3d);
    EXPECT_EQ(j.ui->widFiltros3d->secaoAberta(), CFiltros3dWidget::Secao::Filtros);
    j.menuController("actionMouse", "");
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas.last().titulo, "Mouse");
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains("Ctrl+x"));
    // Without the data service address the download reports that it is incomplete.
    j.menuController("actionDownload_Filtros", "");
    ASSERT_EQ(r.roteiro.mostradas.size(), 2);
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains("incomplet"));
    // Reset answered No keeps the filters folder.
    const QString filtros = caminhoDados("/filtros/");
    QDir().mkpath(filtros);
    // The answer is queued before the command because the question is asked and answered inside
    // the menuController call. The question itself is also recorded among the shown messages,
    // which makes it the third one.
    r.roteiro.responder(CInteracaoUsuario::Nao);
    j.menuController("actionRedefinir_Originais", "");
    EXPECT_TRUE(QDir(filtros).exists());
    // The names of parts not built yet are accepted and only logged.
    for (const QString& n : comandosIndisponiveis()) {
        // Each name listed as unavailable must leave its own line in the application log. A name
        // that is added to the list without being routed to that log line fails here, with the
        // name printed.
        j.menuController(n, "");
        EXPECT_TRUE(ozra::teste::lerArquivo(c->caminhoLog()).contains(("nao disponivel nesta versao: " + n).toUtf8()))
            << n.toStdString();
    }
    // The count is still three: the mouse help, the download report and the reset question.
    // Unavailable commands are logged without disturbing the user, and the unknown name that
    // follows must not raise a message either.
    EXPECT_EQ(r.roteiro.mostradas.size(), 3);
    j.menuController("nomeQueNaoExiste", "");
    EXPECT_EQ(r.roteiro.mostradas.size(), 3);
    EXPECT_TRUE(ozra::teste::lerArquivo(c->caminhoLog()).contains("sem estudo aberto: nomeQueNaoExiste"));

    // With a volume study every name is appended to its patient log.
    const QString pasta = QDir(ozra::teste::pastaPessoal()).filePath("caso");
    // The folder has to exist beforehand, since a patient log line is dropped when its folder is
    // missing. The log's place is the study folder's path with "_imagens" appended.
    QDir().mkpath(pasta + "_imagens");
    {
        // The inner scope limits the life of the study: when it closes, the window and the global
        // configuration are detached again before the window itself is destroyed.
        Estudo e(&j, pasta);
        j.menuController("nomeQueNaoExiste", "");
        j.menuController("tabFiltros3d", "");
        // An unknown name is logged just like a known one, one name per line in the order of the
        // calls. The file is compared whole, so the commands run earlier without a study must not
        // have left a line in it.
        EXPECT_EQ(ozra::teste::lerArquivo(pasta + "_imagens/logpaciente.txt"), "nomeQueNaoExiste\ntabFiltros3d\n");
        e.estudo.tipoEstudo = kEstudoMalha;  // a mesh opened as the study writes none
        j.menuController("actionMouse", "");
        EXPECT_EQ(ozra::teste::lerArquivo(pasta + "_imagens/logpaciente.txt"), "nomeQueNaoExiste\ntabFiltros3d\n");
    }
}

// A case folder already known to the study wins, in exactly the spelling it has. Only when it is
// empty is the name derived: "/p/Serie" gives "/p/Serie_imagens". A study folder that already ends
// in "_imagens" together with the same case folder must not get the suffix twice.
TEST(Despachante, ThePicturesOfAStudyGoToItsCaseFolderHoweverItWasOpened) {
    ozra::teste::aplicacao();
    const struct {
        const char* caso;
        const char* estudo;
        const char* pastaCaso;
        const char* imagens;
    } casos[] = {
        {"a DICOM folder", "/p/Serie", "/p/Serie_imagens", "/p/Serie_imagens"},
        {"its case folder spelt otherwise", "/p/Serie", "/p/Serie_IMAGENS", "/p/Serie_IMAGENS"},
        {"the case's own volume file", "/p/Serie_imagens", "/p/Serie_imagens", "/p/Serie_imagens"},
        {"no case folder yet", "/p/Serie", "", "/p/Serie_imagens"},
    };
    for (const auto& c : casos) {
        CVolumeCTR estudo;
        estudo.pastaEstudo = QLatin1String(c.estudo);
        estudo.pastaCaso = QLatin1String(c.pastaCaso);
        EXPECT_EQ(pastaImagensEstudo(estudo), QLatin1String(c.imagens)) << c.caso;
    }
}

// The helper appends to a file but does not create folders. With the folder missing it returns
// false and leaves nothing behind, so writing the log cannot create a case folder as a side
// effect.
TEST(Despachante, PatientLogLineIsSkippedWhenItsFolderIsMissing) {
    ozra::teste::aplicacao();
    const QString sem = QDir(ozra::teste::pastaPessoal()).filePath("nao/existe/log.txt");
    EXPECT_FALSE(acrescentarLinhaArquivo(sem, "x"));
    EXPECT_FALSE(QFile::exists(sem));
}

TEST(Despachante, FlipPreferenceFileIsOneSafeName) {
    // The scanner's name becomes a file name under the filter folder, spaces included. A name that
    // is empty, is a parent reference or contains either kind of slash yields an empty path, which
    // callers have to treat as having no preference file.
    ozra::teste::prepararPaineis();
    EXPECT_TRUE(arquivoPreferenciaFlip("Scanner X1").endsWith("Filtros/Scanner X1.ini"));
    for (const char* ruim : {"", "..", "../x", "a/b", "a\\b"})
        EXPECT_TRUE(arquivoPreferenciaFlip(ruim).isEmpty()) << ruim;
}

// Slicing along a side also chooses the pane layout that suits it, so the stored pattern shows
// which branch ran. The second half checks that the 3D pane's scroll bar picks up the position of
// the side being sliced.
TEST(Despachante, Slicing3dSetsItsLayoutAndOtherValuesOnlyRefresh) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    Estudo e(&j, QDir(ozra::teste::pastaPessoal()).filePath("caso"));
    const struct {
        int lado;
        int padrao;
    } casos[] = {{3, 8}, {2, 6}, {1, 7}, {4, 7}, {0, 0}};
    // The rows run in order on one study. Side 4 expects the 7 that side 1 has just left, so
    // moving that row would change its meaning; side 0 returns to the plain pattern 0.
    for (const auto& c : casos) {
        j.menuFatiar3d(c.lado);
        EXPECT_EQ(e.estudo.disposicao, c.padrao) << c.lado;
    }
    // The range is set first because a scroll bar clamps its value to its range. With 0 to 90 the
    // 33 stays as given, and it is what the 3D bar must show once slicing by side 2 begins.
    j.builderDoLado(kLadoSagital)->barraRolagem()->setRange(0, 90);
    j.builderDoLado(kLadoSagital)->barraRolagem()->setValue(33);
    j.menuFatiar3d(2);
    EXPECT_EQ(j.builderDoLado(kLado3d)->barraRolagem()->value(), 33);
}

// The window registers itself as the target of routine actions when constructed and withdraws when
// destroyed. The inner scope makes both ends visible, and afterwards the pointer must be null so
// that routines cannot call into a window that is gone.
TEST(Despachante, RoutineActionsReachTheDispatcher) {
    ozra::teste::prepararPaineis();
    {
        QUZ3dView j;
        ASSERT_NE(janelaRotinas(), nullptr);
        janelaRotinas()->encaminharAcao("mnuModoAnonimo", "");
        EXPECT_TRUE(j.isModoAnonimoAtivo());
    }
    EXPECT_EQ(janelaRotinas(), nullptr);
}

TEST(Ferramentas, ToolButtonsSetTheToolOfThePhantomsSliceViewsAndThreeLayoutsAreCaptured) {
    ozra::teste::prepararPaineis();
    JanelaComFantasma jf(1400, 900);
    // std::tie makes a tuple of references, so j and f are the fixture's own window and phantom
    // and not copies. The same form is used in the tests below.
    auto [j, f] = std::tie(jf.j, *jf.f);
    j.ligarPaineis();
    f.montar3d();
    f.montarCortes();
    CCortesMPR& cortes = *f.cortes;
    // The expected tool code after clicking each button in turn. The brightness button appears
    // twice on purpose: its first click selects tool 0 and its second, with 0 active, goes back to
    // navigation, tool 2. The two rows must stay adjacent.
    const struct {
        QToolButton* botao;
        int codigo;
    } casos[] = {{j.ui->btnLinha, 8},   {j.ui->btnDesenhar, 4},        {j.ui->btnPontos, 6},
                 {j.ui->btnNavegar, 2}, {j.ui->btnBrilhoContraste, 0}, {j.ui->btnBrilhoContraste, 2}};
    for (const auto& c : casos) {
        c.botao->click();
        EXPECT_EQ(cortes.ferramentaAtual(), c.codigo) << c.botao->objectName().toStdString();
        // The tool is held by the slice set and by each slice view, so both are compared. Entries
        // in the list may be null and are passed over.
        for (CCorte2d* v : cortes.cortesLista)
            if (v) {
                EXPECT_EQ(v->ferramenta(), c.codigo);
            }
    }
    // The points button does more than select a tool: it also brings the 3D filter tab forward and
    // opens its points section, where the points are handled.
    j.ui->btnPontos->click();
    EXPECT_EQ(j.ui->tabWidget->currentWidget(), j.ui->tabFiltros3d);
    EXPECT_EQ(j.ui->widFiltros3d->secaoAberta(), CFiltros3dWidget::Secao::Pontos);
    // Tools can be selected by action name as well as by button. This one has code 14, and
    // voltarParaNavegar is the common way back to tool 2.
    j.setFerramenta("actionFerramentaQuadro");
    EXPECT_EQ(cortes.ferramentaAtual(), 14);
    j.voltarParaNavegar();
    EXPECT_EQ(cortes.ferramentaAtual(), 2);

    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/mainwindow";
    QDir().mkpath(pasta);
    for (int padrao : {1, 3, 7}) {
        // The three patterns cover the three kinds of splitter tree: 1 has plain rows, 3 has
        // stacked groups and 7 has groups beside each other with the frame. A failed save of the
        // picture fails the test.
        j.setDisposicao(padrao);
        for (QWidget* w : {j.ui->wid3d, j.ui->widCoro, j.ui->widSagi, j.ui->widAxi}) w->show();
        // Reparented panes get their final sizes through posted layout and resize events. Several
        // turns of the loop are run because one turn can post further events, and the views are
        // rendered only after that, so each picture shows settled panes.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        for (CFormBuilder* b : j.formBuilders()) b->renderJan();
        EXPECT_TRUE(j.grab().save(pasta + QStringLiteral("/disposicao-%1.png").arg(padrao)));
    }
    j.setDisposicao(0);
}

TEST(TextoCarimbo, FontFamiliesAndSpinMinimaAndModes) {
    ozra::teste::prepararPaineis();
    CfrmTextoCarimbo d;
    const struct {
        const char* nome;
        const char* escolhida;
    } fontes[] = {{"Times", "Times New Roman"}, {"times new roman", "Times New Roman"},
                  {" COURIER ", "Courier New"}, {"verdana", "Verdana"},
                  {"Comic Sans", "Arial"},      {"", "Arial"}};
    // The lookup ignores case and surrounding blanks and accepts a short form: " COURIER " gives
    // "Courier New" and "Times" gives "Times New Roman". A family it does not know, or an empty
    // name, ends up as Arial.
    for (const auto& f : fontes) {
        d.setFonte(f.nome);
        EXPECT_EQ(d.fonte(), f.escolhida) << f.nome;
    }
    // One dialog serves both texts and arrows. With true it shows the arrow thickness and is 280
    // pixels high; with false that row is hidden and the height shrinks to 256.
    d.configurarModo(true);
    EXPECT_EQ(d.size(), QSize(360, 280));
    EXPECT_FALSE(d.findChild<QWidget*>("spnEspessuraSeta")->isHidden());
    EXPECT_EQ(d.findChild<QWidget*>("btnOk")->geometry(), QRect(190, 245, 75, 24));
    // Both values lie below their minimum and are raised to it instead of being refused: a font
    // size of 3 becomes 6 and an arrow thickness of 0 becomes 1.
    d.setTamanhoFonte(3);
    d.setEspessuraSeta(0);
    EXPECT_EQ(d.tamanhoFonte(), 6);
    EXPECT_EQ(d.espessuraSeta(), 1);
    d.configurarModo(false);
    EXPECT_EQ(d.size(), QSize(360, 256));
    EXPECT_TRUE(d.findChild<QWidget*>("spnEspessuraSeta")->isHidden());
    // The colour appears in two spellings: upper case hexadecimal as the button's text and lower
    // case in its style sheet. The comparisons are exact, so the case matters.
    d.setCor(QColor(0x12, 0xab, 0xef));
    auto* botao = d.findChild<QPushButton*>("btnCor");
    EXPECT_EQ(botao->text(), "#12ABEF");
    EXPECT_EQ(botao->styleSheet(), "background-color: #12abef;");
}

TEST(TextoCarimbo, TextAndArrowToolsStoreTheirOptionsAndArmTheirTools) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    // Declared before the fixture so that it is destroyed after it. The slice set only holds a
    // pointer to this editor, and the fixture's destructor clears that pointer while the editor
    // still exists.
    CEditorDesenhos editor;
    JanelaComFantasma jf(1000, 700);
    auto [r, j, f] = std::tie(jf.r, jf.j, *jf.f);
    f.cortes->editorDesenhos = &editor;
    j.ligarPaineis();
    CCortesMPR& cortes = *f.cortes;
    // Builds the answer to a dialog: the returned function fills in the form and gives back the
    // result code the caller should see. Thickness, colour and font are the same on each use, so
    // later checks tell the calls apart by text, size and boldness.
    const auto preencher = [](const QString& texto, int tamanho, bool negrito, int accept) {
        return [=](QDialog* d) {
            auto* t = qobject_cast<CfrmTextoCarimbo*>(d);
            // Another kind of dialog is answered with 0, the value of QDialog::Rejected, so an
            // unexpected window counts as cancelled and the checks that follow fail.
            if (!t) return 0;
            t->setTexto(texto);
            t->setTamanhoFonte(tamanho);
            t->setNegrito(negrito);
            t->setEspessuraSeta(7);
            t->setCor(QColor(0x10, 0x20, 0x30));
            t->setFonte("georgia");
            return accept;
        };
    };
    // Starts from navigation, tool 2, so that the unchanged tool after the empty text can be told
    // from one set by the command.
    j.ui->btnNavegar->click();
    // Text accepted with an empty text: options stored, tool unchanged.
    r.roteiro.responderDialogo(preencher("", 20, true, QDialog::Accepted));
    j.ui->btnTexto->click();
    EXPECT_EQ(cortes.ferramentaAtual(), 2);
    EXPECT_EQ(j.opcoesTexto().tamanhoFonte, 20);
    EXPECT_TRUE(j.opcoesTexto().negrito);
    // The colour is stored as a plain number with red in the high byte: 0x10, 0x20 and 0x30 become
    // 0x102030. The font is stored under its resolved family name, not as typed.
    EXPECT_EQ(j.opcoesTexto().cor, 0x102030);
    EXPECT_EQ(j.opcoesTexto().fonte, "Georgia");
    // The drawing editor takes them for new texts.
    EXPECT_FLOAT_EQ(editor.tamanhoFonteTexto, 20);
    EXPECT_TRUE(editor.negritoTexto);
    EXPECT_EQ(editor.corTexto, 0x102030);
    EXPECT_EQ(editor.fonteTexto, "Georgia");
    // With a text: tool 15 and the pending text.
    r.roteiro.responderDialogo(preencher("Dente 36", 14, false, QDialog::Accepted));
    j.ui->btnTexto->click();
    EXPECT_EQ(cortes.ferramentaAtual(), 15);
    EXPECT_EQ(editor.textoPendente, "Dente 36");
    // Cancelled: nothing changes.
    r.roteiro.responderDialogo(preencher("outro", 40, true, QDialog::Rejected));
    j.ui->btnTexto->click();
    // The tool is still 15 from the accepted text before, and the size is still 14 and not the 40
    // typed into the cancelled form: a rejected dialog must not leave part of its input behind.
    EXPECT_EQ(cortes.ferramentaAtual(), 15);
    EXPECT_EQ(j.opcoesTexto().tamanhoFonte, 14);

    // Arrow accepted: tool 5, trimmed text, options written to the settings.
    r.roteiro.responderDialogo(preencher("  seta  ", 12, true, QDialog::Accepted));
    j.ui->btnSeta->click();
    EXPECT_EQ(cortes.ferramentaAtual(), 5);
    EXPECT_EQ(editor.textoPendente, "seta");
    // The settings hold text, so the thickness is "7", the colour is the decimal form of 0x102030,
    // which is 1056816, and a true flag is "S". A reader of these keys has to convert them back.
    EXPECT_EQ(c->valor("SetaEspessura"), "7");
    EXPECT_EQ(c->valor("SetaCor"), QString::number(0x102030));
    EXPECT_EQ(c->valor("SetaNegrito"), "S");
    EXPECT_EQ(c->valor("SetaFonte"), "Georgia");
    EXPECT_EQ(editor.espessuraSeta, 7);
    EXPECT_EQ(editor.corSeta, 0x102030);
    EXPECT_FLOAT_EQ(editor.tamanhoFonteSeta, 12);
    EXPECT_TRUE(editor.negritoSeta);
    // Arrow cancelled: back to navigation.
    r.roteiro.responderDialogo(preencher("x", 12, true, QDialog::Rejected));
    j.ui->btnSeta->click();
    // Cancelling differs between the two tools: a cancelled arrow drops back to navigation, while
    // a cancelled text above left the current tool alone.
    EXPECT_EQ(cortes.ferramentaAtual(), 2);
}

// Works on the profile editor alone, without a main window: it saves a new profile, flips the
// angle switch twice, then deletes a default. The steps build on one another, since the same form
// and store are used throughout.
TEST(PerfisMedida, EditorKeepsTheColourOrderTheCurveFontTheAngleSwitchAndTheDefaults) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    Roteiro r;
    CfrmMedida editor;
    // The store made its three defaults; the form shows a new profile after them.
    ASSERT_EQ(editor.armazem()->lista.size(), 3);
    EXPECT_GT(editor.atual().id, 3 - 1);
    auto* nome = editor.findChild<QLineEdit*>("txtNome");
    auto* fonte = editor.findChild<QLineEdit*>("txtTamFonte");
    auto* cores = editor.findChild<QListWidget*>("lstCores");
    nome->setText(" Minha  curva ");
    // A curve font size of 0 is below the minimum. Saving stores 6 instead, which the settings
    // check below reads back.
    fonte->setText("0");
    for (QColor cor : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) editor.adicionarCor(cor);
    // The row selected when saving decides the first colour. With red, green and blue entered and
    // row 1 selected, green moves to the front and the others keep their order, giving green, red,
    // blue.
    cores->setCurrentRow(1);
    const int id = editor.atual().id;
    ASSERT_TRUE(editor.salvar());
    EXPECT_EQ(c->valor("FonteCurvaMedida"), "6");
    // Saving keeps the profile's id, so the form goes on editing the stored profile and a second
    // save would not create another one.
    EXPECT_EQ(editor.atual().id, id);
    ASSERT_EQ(editor.atual().cores.size(), 3);
    // The mask keeps the 24 colour bits and drops the top byte, where Qt's colour values carry the
    // alpha, so the comparison does not depend on it.
    EXPECT_EQ(editor.atual().cores[0] & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(editor.atual().cores[1] & 0xFFFFFF, 0xFF0000);
    EXPECT_EQ(editor.atual().cores[2] & 0xFFFFFF, 0x0000FF);

    auto* angulo = editor.findChild<QCheckBox*>("chkAngulo");
    auto* link = editor.findChild<QCheckBox*>("ckbLinque");
    auto* sufixo = editor.findChild<QLineEdit*>("txtSufixo");
    // Switching to angles puts the degree sign in the suffix and ticks the link box. Switching
    // back restores "mm" but leaves the link box ticked, so the second click is not a full undo of
    // the first.
    angulo->click();
    EXPECT_EQ(sufixo->text(), QString(QChar(0x00B0)));
    EXPECT_TRUE(link->isChecked());
    angulo->click();
    EXPECT_EQ(sufixo->text(), "mm");
    EXPECT_TRUE(link->isChecked());

    // Deleting a default brings it back under a new id.
    auto* tabela = editor.findChild<QTableView*>("tableView");
    // The row is looked up by name because the position of a profile in the store is not assumed.
    // It starts at -1, so a missing profile stops the test before the list is indexed with it.
    int linhaCurva = -1;
    for (int i = 0; i < editor.armazem()->lista.size(); ++i)
        if (editor.armazem()->lista[i]->nome == "Curva") linhaCurva = i;
    ASSERT_GE(linhaCurva, 0);
    // The id is copied out before the deletion, since the profile object may not survive it. The
    // default that comes back carries the same name, so only a different id shows that it is a new
    // record.
    const int idCurva = editor.armazem()->lista[linhaCurva]->id;
    tabela->setCurrentIndex(editor.armazem()->index(linhaCurva, 0));
    editor.excluirRegistro();
    bool voltou = false;
    for (const MedidaProp* p : editor.armazem()->lista)
        if (p->nome == "Curva") {
            voltou = true;
            EXPECT_NE(p->id, idCurva);
        }
    EXPECT_TRUE(voltou);
    // Neither the deletion nor the saving may have asked or told the user anything through the
    // scripted interaction.
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
}

TEST(PerfisMedida, AProfileThatCannotBeWrittenIsReportedAndNeitherAnnouncedNorApplied) {
    ozra::teste::prepararPaineis();
    Roteiro r;
    CfrmMedida editor;
    // The form is told to close after a successful save. That makes its staying visible below a
    // real check: after a failed write the user keeps the form and the input.
    editor.setFecharAoSalvar(true);
    editor.show();
    // The id also names the profile's file, which is why it is read first: the folder made next
    // has to sit exactly where that file would be written.
    const int id = editor.atual().id;
    // A folder where the file must go: the write fails.
    QDir().mkpath(caminhoDados(QStringLiteral("MedidaProp/%1.mdp").arg(id)));
    QSignalSpy salvas(&editor, &CfrmMedida::medidaSalva);
    editor.findChild<QLineEdit*>("txtNome")->setText("Nova");
    {
        // The write failure produces a warning on the log, which is declared as expected for this
        // block only. The same text outside the block would not be covered.
        ozra::teste::AvisoEsperado aviso("Couldn't open save file.");
        EXPECT_FALSE(editor.salvar());
    }
    EXPECT_EQ(salvas.count(), 0);
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(r.roteiro.mostradas[0].texto.contains("Nova"));
}

TEST(PerfisMedida, PickerListsTheProfilesAndAppliesTheChosenOneWithItsTool) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    JanelaComFantasma jf(1000, 700);
    auto [r, j, f] = std::tie(jf.r, jf.j, *jf.f);
    j.ligarPaineis();
    j.ui->btnNavegar->click();
    CCortesMPR& cortes = *f.cortes;
    // Builds an answer that picks the list row with the given text by calling the picker's own
    // selection method, then returns the result that method left. If no row matches, the dialog's
    // result is returned untouched.
    const auto escolher = [](const QString& nome) {
        return [=](QDialog* d) {
            auto* s = qobject_cast<CfrmSelMedida*>(d);
            if (!s) return 0;
            for (int i = 0; i < s->lista()->count(); ++i)
                if (s->lista()->item(i)->text() == nome) s->seleciona(s->lista()->item(i));
            return s->result();
        };
    };
    // Cancelled: back to navigation.
    r.roteiro.responderDialogo([](QDialog*) { return 0; });
    j.ui->btnMedida->click();
    EXPECT_EQ(cortes.ferramentaAtual(), 2);
    // The picker is looked for only after the first click, because the command creates it as a
    // child of the window. Later clicks must find this same object again.
    auto* seletor = j.findChild<CfrmSelMedida*>("frmSelMedida");
    ASSERT_TRUE(seletor);
    QStringList linhas;
    for (int i = 0; i < seletor->lista()->count(); ++i) linhas << seletor->lista()->item(i)->text();
    // The three default profiles plus one last row for adding a profile. That row carries -1 where
    // the others carry their profile id, so code reading the id must treat -1 as a request for a
    // new profile.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas.last(), "+Adicionar");
    EXPECT_EQ(seletor->lista()->item(3)->data(Qt::UserRole + 1).toInt(), -1);
    EXPECT_TRUE(linhas.contains("0,00mm"));
    EXPECT_TRUE(linhas.contains("Curva"));

    r.roteiro.responderDialogo(escolher("0,00mm"));
    j.ui->btnMedida->click();
    // The kind of profile decides the tool: the distance profile arms tool 1, while the curve
    // profile chosen below arms tool 4. In both cases the study's current profile changes along
    // with the tool.
    EXPECT_EQ(cortes.ferramentaAtual(), 1);
    EXPECT_EQ(f.estudo->medidaProp->nome, "0,00mm");
    EXPECT_EQ(j.findChildren<CfrmSelMedida*>().size(), 1);  // the picker is reused

    r.roteiro.responderDialogo(escolher("Curva"));
    j.ui->btnMedida->click();
    EXPECT_EQ(cortes.ferramentaAtual(), 4);
    EXPECT_EQ(f.estudo->medidaProp->nome, "Curva");
    EXPECT_FALSE(c->valor("FonteCurvaMedida").isEmpty());
}

TEST(Despachante, FlipCancelledChangesNothingAndTheDefaultIsWrittenBeforeTheImageIsFlipped) {
    ozra::teste::prepararPaineis();
    JanelaComFantasma jf(800, 600);
    auto [r, j, f] = std::tie(jf.r, jf.j, *jf.f);
    RegistroCaso caso;
    RegistroCaso::definirTexto(caso.aparelho, QStringLiteral("Scanner X1"));
    f.estudo->caso = &caso;
    // The image pointer is taken once and used for the readings before and after, so the test sees
    // the flip only because it is done inside this image object.
    vtkImageData* img = f.estudo->imagemBruta;
    // The block lies in x 40..56: flipped horizontally it lies in 7..23.
    const auto valor = [img](int x) { return img->GetScalarComponentAsDouble(x, 16, 16, 0); };
    // The image is 64 voxels wide, so a horizontal flip sends x to 63 - x and 48 to 15. One
    // position lies in the bright block and the other outside it, so the flip swaps the two
    // readings.
    ASSERT_GT(valor(48), 1000);
    ASSERT_LT(valor(15), 1000);
    // Builds an answer that first sets the "make it the default" tick and then clicks the button
    // with the given text. The tick comes first because the click ends the dialog. A dialog of
    // another kind is answered with 0.
    const auto responder = [](const QString& botao, bool padrao) {
        return [=](QDialog* d) {
            auto* caixa = qobject_cast<QMessageBox*>(d);
            if (!caixa) return 0;
            if (caixa->checkBox()) caixa->checkBox()->setChecked(padrao);
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == botao) b->click();
            return caixa->result();
        };
    };
    const QString ini = arquivoPreferenciaFlip("Scanner X1");
    // The tick is on although the answer is Cancel: cancelling must win, leaving both the voxels
    // and the preference file untouched.
    r.roteiro.responderDialogo(responder("Cancelar", true));
    j.menuController("actionFlip", "");
    EXPECT_GT(valor(48), 1000);
    EXPECT_FALSE(QFile::exists(ini));

    r.roteiro.responderDialogo(responder("Inverter Horiz", true));
    j.menuController("actionFlip", "");
    EXPECT_LT(valor(48), 1000);
    EXPECT_GT(valor(15), 1000);
    ASSERT_TRUE(QFile::exists(ini));
    // A horizontal flip alone is recorded as "1/0" under the scanner's own file, read here through
    // a fresh settings object so that the value comes from the disk.
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Config/flip").toString(), "1/0");
    // The reminder was shown first.
    ASSERT_FALSE(r.roteiro.mostradas.isEmpty());
    // The record is a local variable declared after the fixture, so it is destroyed before the
    // study. The pointer has to be cleared here or the study would be left holding a dead record
    // during its teardown.
    f.estudo->caso = nullptr;
}

TEST(ExibicaoJanela, TheDisplayWindowsRequestsReachTheStudysViews) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [j, f, e] = std::tie(jm.j, *jm.f, jm.e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(exibicaoDaJanela(&j), e);  // one per window

    vtkRenderer* r3d = f.vista->renderizador;
    // The requests take Qt colours from 0 to 255 while the renderer keeps fractions from 0 to 1,
    // so 10 is expected as 10/255.
    e->corFundo3d(QColor(10, 20, 30));
    EXPECT_NEAR(r3d->GetBackground()[0], 10 / 255.0, 1e-9);
    EXPECT_NEAR(r3d->GetBackground()[2], 30 / 255.0, 1e-9);
    e->degrade3d(false);
    EXPECT_FALSE(r3d->GetGradientBackground());
    e->degrade3d(true);
    EXPECT_TRUE(r3d->GetGradientBackground());

    e->corFundoCortes(QColor(40, 50, 60));
    // Counts the views that were really compared, since null entries and views without a renderer
    // are skipped. Requiring at least three keeps the loop from passing without checking anything.
    int vistas = 0;
    for (CCorte2d* v : f.cortes->cortesLista) {
        if (!v || !v->renderer) continue;
        ++vistas;
        EXPECT_NEAR(v->renderer->GetBackground()[1], 50 / 255.0, 1e-9);
    }
    EXPECT_GE(vistas, 3);

    // A quarter turn about the view-up keeps the distance to the focal point.
    vtkCamera* c = r3d->GetActiveCamera();
    const double distancia = c->GetDistance();
    double antes[3], depois[3];
    c->GetDirectionOfProjection(antes);
    e->girarCamera(90, 0, 0);
    c->GetDirectionOfProjection(depois);
    EXPECT_NEAR(c->GetDistance(), distancia, 1e-6 * distancia);
    // After a turn of 90 degrees the old and new viewing directions are perpendicular, so their
    // dot product is 0. The distance check beside it tells a turn about the focal point from a
    // camera that has moved nearer or farther.
    EXPECT_NEAR(vtkMath::Dot(antes, depois), 0, 1e-6);

    // The cursor sphere goes where the three slice planes cross.
    f.estudo->perfilDisplay->posicaoCirculo = true;
    e->cursorNoCruzamento();
    ASSERT_TRUE(f.estudo->cursor3d.esfera);
    const Ponto3d centro = f.cortes->centroCortes();
    EXPECT_NEAR(f.estudo->cursor3d.esfera->GetCenter()[0], centro.x, 1e-9);
    EXPECT_NEAR(f.estudo->cursor3d.esfera->GetCenter()[2], centro.z, 1e-9);
}

TEST(ExibicaoJanela, StereoResolutionSlicingCurveAndToolColourReachTheStudy) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [j, f, e] = std::tie(jm.j, *jm.f, jm.e);
    ASSERT_NE(e, nullptr);
    CVolumeCTR& estudo = *f.estudo;

    vtkRenderWindow* janela3d = f.vista->janela;
    ASSERT_NE(janela3d, nullptr);
    // The starting state is read rather than assumed, so the test asks only that one call changes
    // it and a second one brings it back.
    const bool stereoAntes = janela3d->GetStereoRender();
    e->alternarStereo();
    EXPECT_NE(janela3d->GetStereoRender(), stereoAntes);
    e->alternarStereo();
    EXPECT_EQ(janela3d->GetStereoRender(), stereoAntes);

    // Half the resolution halves every dimension of what the mapper renders;
    // (0, 0) gives the full volume back.
    int cheio[3];
    estudo.imagemAtual()->GetDimensions(cheio);
    // The first argument is a percentage and the second the strength of the smoothing. The result
    // is read from the mapper's input, because the study's own image stays at full size. One voxel
    // of tolerance leaves room for rounding each dimension.
    e->resolucao3d(50, 0);
    auto* entrada = vtkImageData::SafeDownCast(estudo.mapperVolume->GetInputDataObject(0, 0));
    ASSERT_NE(entrada, nullptr);
    int reduzido[3];
    entrada->GetDimensions(reduzido);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(reduzido[i], cheio[i] / 2.0, 1.0) << "axis " << i;
    double faixaReduzida[2];
    entrada->GetScalarRange(faixaReduzida);
    // Smoothing lowers the brightest voxel of the phantom.
    e->resolucao3d(50, 2.0);
    // The input is fetched again after each change, since the mapper may have been given another
    // image. Both ranges are taken at 50 percent, so the drop in the maximum comes from the
    // smoothing alone.
    entrada = vtkImageData::SafeDownCast(estudo.mapperVolume->GetInputDataObject(0, 0));
    ASSERT_NE(entrada, nullptr);
    double faixaSuave[2];
    entrada->GetScalarRange(faixaSuave);
    EXPECT_LT(faixaSuave[1], faixaReduzida[1]);
    e->resolucao3d(0, 0);
    entrada = vtkImageData::SafeDownCast(estudo.mapperVolume->GetInputDataObject(0, 0));
    ASSERT_NE(entrada, nullptr);
    int restaurado[3];
    entrada->GetDimensions(restaurado);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(restaurado[i], cheio[i]);

    // "In the middle" centres the slab on the slice, "Beginning" puts it behind.
    estudo.espessuraFatia = 4;
    const double z = f.cortes->axial->posicaoCorte();
    // With a thickness of 4 and a factor of 2 the slab reaches from z - 2 to z + 2. Elements 4 and
    // 5 of the crop box are its lower and upper limits along z. The factor is set before slicing
    // because the box is computed in that call.
    e->fatorFatiar(2.0);
    j.menuFatiar3d(3);
    EXPECT_NEAR(f.cortes->caixaRecorte[4], z - 2, 1e-9);
    EXPECT_NEAR(f.cortes->caixaRecorte[5], z + 2, 1e-9);
    j.menuFatiar3d(0);
    e->fatorFatiar(1.0);
    EXPECT_DOUBLE_EQ(estudo.posicaoFatia, 1.0);

    // The curve of the current angulation position follows the switch.
    CListaCortes posicao;
    std::strcpy(posicao.nome, "Natural");
    estudo.posicoes << &posicao;
    auto ator = vtkSmartPointer<vtkActor>::New();
    auto* curva = new CAtor();
    // The curve is found by name: the position's name followed by " curva", so "Natural" leads to
    // "Natural curva". The type must match too, which is why both are set here.
    curva->nome = QStringLiteral("Natural curva");
    curva->tipo = 11;  // the position's curve is a path
    curva->ator = ator;
    estudo.elementos->elementos << curva;
    // The position was appended last, so this index makes it the current one. The switch acts on
    // the curve of the current position.
    f.cortes->indicePosicao = estudo.posicoes.size() - 1;
    e->mostrarCurvaFase(false);
    EXPECT_FALSE(ator->GetVisibility());
    e->mostrarCurvaFase(true);
    EXPECT_TRUE(ator->GetVisibility());
    estudo.posicoes.removeAll(&posicao);

    // New drawings take the tool colour.
    e->corFerramenta(0x12AB34);
    CEditorDesenhos* editor = f.cortes->editorDesenhos;
    ASSERT_NE(editor, nullptr);
    // The colour is checked on a drawing started after the request, which shows that the editor
    // hands its current tool colour to new drawings.
    editor->iniciarDesenho(1);
    ASSERT_NE(editor->desenhoAtual, nullptr);
    EXPECT_EQ(editor->desenhoAtual->cor, 0x12AB34);
}

TEST(ExibicaoJanela, SavedSettingsPutThe3dCursorWhereTheSlicesCross) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [j, f] = std::tie(jm.j, *jm.f);
    f.estudo->perfilDisplay->posicaoCirculo = true;
    // Three different coordinates, so a cursor left at its starting place or with two axes
    // exchanged cannot match by chance.
    f.cortes->moverCortes(20, 25, 30);
    j.ui->actionConfig->trigger();
    auto* config = j.findChild<CfrmConfig*>(QStringLiteral("frmConfig"));
    ASSERT_NE(config, nullptr);
    // The signal is emitted directly, so the test covers the window's reaction to saved settings
    // without writing any. The dialog must first have been opened by its action, as that is when
    // the window creates it and connects to it.
    emit config->configuracaoSalva();
    ASSERT_TRUE(f.estudo->cursor3d.esfera);
    const double* c = f.estudo->cursor3d.esfera->GetCenter();
    // The sagittal slice gives x, the coronal gives y and the axial gives z. The last check
    // against 30 also proves that the slices had moved, not merely that cursor and slices agree.
    EXPECT_NEAR(c[0], f.cortes->sagital->posicaoCorte(), 1e-9);
    EXPECT_NEAR(c[1], f.cortes->coronal->posicaoCorte(), 1e-9);
    EXPECT_NEAR(c[2], f.cortes->axial->posicaoCorte(), 1e-9);
    EXPECT_NEAR(c[2], 30, 1e-9);
    config->close();
}

TEST(ExibicaoJanela, TheGpuReportNamesTheModeTheStudysVolumeWasRenderedIn) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    // Before the first rendering the report must start with neither "CPU" nor "GPU", since the
    // mapper has not yet settled on a mode. Reading it here also keeps the later check from
    // passing on a fixed text.
    const QString antes = modoVolumeDoEstudo(jm.j.estudo());
    EXPECT_FALSE(antes.startsWith(QLatin1String("CPU")) || antes.startsWith(QLatin1String("GPU")))
        << antes.toStdString();
    jm.f->vista->janela->Render();
    const QString modo = modoVolumeDoEstudo(jm.j.estudo());
    EXPECT_TRUE(modo.startsWith(QLatin1String("CPU")) || modo.startsWith(QLatin1String("GPU"))) << modo.toStdString();
    // Under Xvfb the renderer is Mesa's software one: the view chose the CPU ray cast.
    if (jm.f->vista->rayCastCpu) {
        EXPECT_TRUE(modo.startsWith(QLatin1String("CPU"))) << modo.toStdString();
    }
    // The report without an argument must give the same text as the one for this study, so both
    // ways of asking name the same mode.
    EXPECT_TRUE(modoVolumeEmUso() == modo);
}

TEST(Despachante, Slicing3dCropsTheVolumeToTheSlabOfTheAxialSliceAndOffAgain) {
    ozra::teste::prepararPaineis();
    JanelaComFantasma jf(1400, 900);
    auto [j, f] = std::tie(jf.j, *jf.f);
    j.ligarPaineis();
    f.montar3d();
    f.montarCortes();
    CVolumeCTR& estudo = *f.estudo;
    // Thickness and slab factor are set straight on the study here, without the display interface.
    // The expected box is the same: 4 thick with a factor of 2 reaches 2 to each side of the axial
    // slice.
    estudo.espessuraFatia = 4;
    estudo.posicaoFatia = 2;
    CCorte2d* axial = f.cortes->axial;
    ASSERT_NE(axial, nullptr);
    const double z = axial->posicaoCorte();
    j.menuFatiar3d(3);
    EXPECT_TRUE(estudo.recorteLigado);
    EXPECT_NEAR(f.cortes->caixaRecorte[4], z - 2, 1e-9);
    EXPECT_NEAR(f.cortes->caixaRecorte[5], z + 2, 1e-9);
    j.menuFatiar3d(0);
    // Side 0 ends the slicing and switches the crop off in the study, so the whole volume is shown
    // again.
    EXPECT_FALSE(estudo.recorteLigado);
}

// The case archive: the image folder packed beside it under the patient's
// name, told to the user only once written; a failure says why and leaves
// an earlier archive whole.
TEST(Despachante, TheCaseArchiveHoldsTheImageFolderAndIsToldOnlyOnceWritten) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    JanelaComFantasma jf(800, 600);
    auto [r, j, f] = std::tie(jf.r, jf.j, *jf.f);
    const QString pasta = QDir(ozra::teste::pastaPessoal()).filePath("ezip/caso");
    QDir().mkpath(pasta + "_imagens/sub");
    ozra::teste::gravarArquivo(pasta + "_imagens/a.txt", "um");
    // A subfolder and a file larger than 64 KiB go in as well, so the round trip covers nested
    // paths and more than a trivial amount of data, not just one short text.
    ozra::teste::gravarArquivo(pasta + "_imagens/sub/b.bin", QByteArray(70000, 'x'));
    f.estudo->pastaEstudo = pasta;
    RegistroCaso::definirTexto(f.estudo->caso->paciente, QLatin1String("Ana Maria"));
    // The archive stands beside the image folder and not inside it, so it does not end up packing
    // itself. The patient's name is appended with its space turned into an underscore.
    const QString arquivo = pasta + "_imagens_Ana_Maria.ezip";
    const int antes = r.roteiro.mostradas.size();
    j.menuController("actionSalvar_como_eZip", "");
    // Packed off the UI thread: told once it is whole.
    QTRY_COMPARE_WITH_TIMEOUT(r.roteiro.mostradas.size(), antes + 1, 20000);
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_FALSE(r.roteiro.mostradas.last().texto.contains("could not"));
    const QString volta = QDir(ozra::teste::pastaPessoal()).filePath("ezip/volta");
    QString erro;
    // The archive is unpacked into a separate folder with the program's own limits for one member
    // and for the total size. This shows that what is written can be read back under those same
    // limits.
    ASSERT_TRUE(ozra::plataforma::descompactarPacote(arquivo, volta, kLimiteMembroPacote, kLimiteTotalPacote, &erro))
        << erro.toStdString();
    EXPECT_EQ(ozra::teste::lerArquivo(volta + "/a.txt"), "um");
    EXPECT_EQ(ozra::teste::lerArquivo(volta + "/sub/b.bin"), QByteArray(70000, 'x'));
    // The patient log line of the command itself went in first.
    EXPECT_EQ(ozra::teste::lerArquivo(volta + "/logpaciente.txt"), "actionSalvar_como_eZip\n");

    // A folder that cannot be packed: the user is told, the archive before stays.
    QDir(pasta + "_imagens").removeRecursively();
    // The earlier archive is read before the failing attempt. The comparison afterwards is byte
    // for byte, so an attempt that opened or shortened the file would be noticed.
    const QByteArray anterior = ozra::teste::lerArquivo(arquivo);
    j.menuController("actionSalvar_como_eZip", "");
    QTRY_COMPARE_WITH_TIMEOUT(r.roteiro.mostradas.size(), antes + 2, 20000);
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains("eZip")) << r.roteiro.mostradas.last().texto.toStdString();
    EXPECT_EQ(ozra::teste::lerArquivo(arquivo), anterior);
    EXPECT_TRUE(ozra::teste::lerArquivo(c->caminhoLog()).contains("eZip nao gerado"));
    // Without a study nothing is packed or told.
    ozra::teste::tirarEstudo(j);
    j.menuController("actionSalvar_como_eZip", "");
    // Packing runs off the UI thread, so an unwanted message would come late. The loop is
    // therefore kept running for a moment before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(r.roteiro.mostradas.size(), antes + 2);
    // The study was only taken away for the check above. It is given back so that the fixture's
    // teardown finds the window as it was set up.
    ozra::teste::devolverEstudo(j, f.estudo.get());
}

TEST(Despachante, TheArchiveNameIsOneSafeComponentBesideTheImageFolder) {
    // Slashes and blanks become underscores and leading dots are dropped: "../../etc x" turns into
    // "_.._etc_x", joined to the folder name by one more underscore. An empty name becomes a
    // single underscore, so the file name is still well formed.
    const struct {
        const char* paciente;
        const char* nome;
    } casos[] = {{"Ana Maria", "caso_imagens_Ana_Maria.ezip"},
                 {"../../etc x", "caso_imagens__.._etc_x.ezip"},
                 {"", "caso_imagens__.ezip"}};
    for (const auto& k : casos) {
        // The image folder is given with a trailing slash, which must not make the archive land
        // inside it: the path stays "/t".
        const QFileInfo fi(arquivoPacoteCaso(QStringLiteral("/t/caso_imagens/"), QLatin1String(k.paciente)));
        EXPECT_EQ(fi.path(), "/t") << k.paciente;
        EXPECT_EQ(fi.fileName(), QLatin1String(k.nome)) << k.paciente;
    }
}

// The model commands ask for a file and add it to the study as an element;
// a cancelled choice adds nothing.
TEST(Despachante, TheModelCommandsAddTheChosenFileAsAnElement) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [r, j, f] = std::tie(jm.r, jm.j, *jm.f);
    const QString stl = QDir(ozra::teste::pastaPessoal()).filePath("modelo.stl");
    {
        // A generated sphere serves as the model file. The inner scope releases the writer before
        // the commands read the file.
        vtkNew<vtkSphereSource> esfera;
        vtkNew<vtkSTLWriter> w;
        w->SetInputConnection(esfera->GetOutputPort());
        w->SetFileName(QFile::encodeName(stl).constData());
        ASSERT_EQ(w->Write(), 1);
    }
    const int antes = f.estudo->elementos->elementos.size();
    // Both commands get the same file, and two elements are expected: adding a model does not look
    // for duplicates.
    for (const char* nome : {"actionAbrir_STL", "actionInserir_Modelo_Superior"}) {
        r.roteiro.responderArquivo(stl);
        j.menuController(QLatin1String(nome), "");
        ASSERT_FALSE(r.roteiro.arquivosPedidos.isEmpty());
        EXPECT_TRUE(r.roteiro.arquivosPedidos.last().filtros.join(' ').contains("*.stl")) << nome;
    }
    ASSERT_EQ(f.estudo->elementos->elementos.size(), antes + 2);
    EXPECT_EQ(f.estudo->elementos->elementos.last()->nome, stl);
    // An empty file name is how the scripted user cancels a file choice. The command must then
    // leave the element list as it was.
    r.roteiro.responderArquivo(QString());
    j.menuController("actionInserir_Modelo_Inferior", "");
    EXPECT_EQ(f.estudo->elementos->elementos.size(), antes + 2);
    EXPECT_FALSE(comandosIndisponiveis().contains("actionAbrir_STL"));
    EXPECT_FALSE(comandosIndisponiveis().contains("actionSalvar_como_eZip"));
}

// The model-file command's menu entry, as a user picks it: a damaged scan
// is refused with its message and adds nothing (no element, no actor in
// the 3D view); a sound OBJ with its material comes in through the model
// guard's child with the material's colour.
TEST(Despachante, TheModelMenuEntryImportsAScanAndRefusesADamagedOne) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [r, j, f] = std::tie(jm.r, jm.j, *jm.f);
    const QDir pasta(ozra::teste::pastaPessoal());
    const QString ruim = pasta.filePath("arcada-ruim.ply");
    // The file declares three vertices but its face names vertex 9, while 0 to 2 are the valid
    // ones. The syntax is fine, so it is the index check that has to refuse it.
    ozra::teste::gravarArquivo(ruim, ozra::teste::cabecalhoPly("ascii", "3", "1") + "0 0 0\n10 0 0\n0 10 0\n3 0 1 9\n");
    const QString bom = pasta.filePath("arcada.obj");
    // The material's diffuse colour is pure green, easy to tell from a default grey. The OBJ
    // refers to it by a relative name, so both files lie in the same folder.
    ozra::teste::gravarArquivo(pasta.filePath("arcada.mtl"), "newmtl m\nKd 0 1 0\n");
    ozra::teste::gravarArquivo(bom, "mtllib arcada.mtl\nv 0 0 0\nv 10 0 0\nv 0 10 0\nusemtl m\nf 1 2 3\n");
    QAction* entrada = j.findChild<QAction*>(QStringLiteral("actionInserir_Modelo_Inferior"));
    ASSERT_TRUE(entrada);
    vtkRenderer* ren = f.estudo->volume3d->renderizador;
    const int elementos = f.estudo->elementos->elementos.size();
    // The props in the renderer are counted as well as the study's elements, because an import
    // that failed halfway could leave an actor on screen without an element in the list.
    const int props = ren->GetViewProps()->GetNumberOfItems();
    r.roteiro.mostradas.clear();
    r.roteiro.responderArquivo(ruim);
    entrada->trigger();
    EXPECT_EQ(f.estudo->elementos->elementos.size(), elementos);
    EXPECT_EQ(ren->GetViewProps()->GetNumberOfItems(), props);
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(r.roteiro.mostradas.first().texto.contains(ruim));
    EXPECT_TRUE(r.roteiro.mostradas.first().texto.contains("names vertex 9"))
        << r.roteiro.mostradas.first().texto.toStdString();

    r.roteiro.mostradas.clear();
    r.roteiro.responderArquivo(bom);
    entrada->trigger();
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    ASSERT_EQ(f.estudo->elementos->elementos.size(), elementos + 1);
    const CAtor* a = f.estudo->elementos->elementos.last();
    EXPECT_EQ(a->nome, bom);
    ASSERT_TRUE(a->ator && a->ator->GetMapper());
    // The three vertices of the single triangle come through, and the green component of the
    // diffuse colour is 1, so both geometry and material survived the import. The actor must also
    // be in the renderer.
    EXPECT_EQ(a->ator->GetMapper()->GetInput()->GetNumberOfPoints(), 3);
    EXPECT_NEAR(a->ator->GetProperty()->GetDiffuseColor()[1], 1, 1e-6);
    EXPECT_TRUE(ren->GetViewProps()->IsItemPresent(a->ator));
}

// The 3D filter panel sees every command first: its names stop there, any
// other goes on to the dispatcher's own tables.
TEST(Despachante, TheFilterPanelTakesItsOwnNamesFirst) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    Roteiro r;
    QUZ3dView j;
    CFiltros3dWidget* painel = j.ui->widFiltros3d;
    // The panel's whole list of names is run through it directly, with no study open, so each
    // command has to accept that state and still report the name as taken.
    for (const QString& n : CFiltros3dWidget::acoesFiltro())
        EXPECT_TRUE(painel->executarAcaoFiltro(n, "")) << n.toStdString();
    EXPECT_FALSE(painel->executarAcaoFiltro("actionMouse", ""));
    EXPECT_FALSE(painel->executarAcaoFiltro("pLimparVideoX", ""));
    // "actionCadastro3D" is the panel's: the dispatcher's tables never see it.
    // It opens the transfer-function editor over the window, one for the
    // window however often it is asked for.
    j.menuController("actionCadastro3D", "");
    // Only direct children are searched, so the count covers the editors opened over this window
    // and not ones nested in another widget.
    const QList<CfrmHistograma*> editores =
        j.findChildren<CfrmHistograma*>(QStringLiteral("frmHistograma"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(editores.size(), 1);
    EXPECT_TRUE(editores.front()->isVisible());
    EXPECT_FALSE(ozra::teste::lerArquivo(c->caminhoLog()).contains("nao disponivel nesta versao: actionCadastro3D"));
    EXPECT_FALSE(ozra::teste::lerArquivo(c->caminhoLog()).contains("sem estudo aberto: actionCadastro3D"));
    editores.front()->close();
    // Other names still reach the tables.
    j.menuController("actionMouse", "");
    // The mouse help is the only message so far, so none of the panel's commands above reported
    // anything to the user in a window without a study.
    EXPECT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(painel->listaFiltrosVideo().isEmpty());
}

// Navigate leaves the 3D view's crop mode and enters the angulated
// navigation; pressed again while navigating it resets the main views.
TEST(Ferramentas, NavigateLeavesThe3dCropModeAndEntersTheAngulatedNavigation) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [j, f] = std::tie(jm.j, *jm.f);
    CCortesMPR& cortes = *f.cortes;
    CVolume3d& v3d = *f.vista;
    vtkRenderWindowInteractor* interador = v3d.janela->GetInteractor();
    ASSERT_TRUE(interador);
    // A different interactor style, installed by hand so that a change of style can be seen. The
    // same object is used later to show that navigating leaves the style alone outside the crop
    // mode.
    vtkNew<vtkInteractorStyleImage> outro;
    interador->SetInteractorStyle(outro);
    v3d.modoRecorte = true;
    v3d.recorteMalha = true;
    f.estudo->angulacaoMPR = false;
    j.setFerramenta("btnNavegar");
    EXPECT_FALSE(v3d.modoRecorte);
    EXPECT_FALSE(v3d.recorteMalha);
    EXPECT_TRUE(vtkInteractorStyleTrackballCamera::SafeDownCast(interador->GetInteractorStyle()));
    EXPECT_TRUE(f.estudo->angulacaoMPR);
    // Entering navigation also turns the angulated slices on, in angulation mode 2, although the
    // flag was set to false just before the call.
    EXPECT_EQ(f.estudo->modoAngulacao, 2);
    EXPECT_EQ(cortes.ferramentaAtual(), 2);
    // Outside the crop mode the 3D view keeps the style it has.
    interador->SetInteractorStyle(outro);
    f.estudo->perfilDisplay->guias = false;
    // Used as a marker: the reset of the main views clears it. Here tool 2 is already active, so
    // pressing navigate again must reset. After tool 8 below, the flag must stay set.
    cortes.angulosAlterados = true;
    j.setFerramenta("actionNavegarMPR");
    EXPECT_EQ(interador->GetInteractorStyle(), outro.GetPointer());
    EXPECT_TRUE(f.estudo->perfilDisplay->guias);
    EXPECT_TRUE(f.estudo->angulacaoMPR);
    // Already navigating: the main views were reset.
    EXPECT_FALSE(cortes.angulosAlterados);
    // From another tool, navigate only sets the tool back.
    cortes.setFerramenta(8);
    cortes.angulosAlterados = true;
    j.setFerramenta("btnNavegar");
    EXPECT_EQ(cortes.ferramentaAtual(), 2);
    EXPECT_TRUE(cortes.angulosAlterados);
}

// The picker's edit icon opens the profile instead of applying it, and a
// curve profile arms the study's curve template before the curve starts.
TEST(PerfisMedida, TheEditIconOpensTheProfileAndACurveProfileArmsTheCurveTemplate) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    JanelaComFantasma jf(1000, 700);
    auto [j, f] = std::tie(jf.j, *jf.f);
    j.ligarPaineis();
    CCortesMPR& cortes = *f.cortes;
    // The icon is a 14 pixel square, centred in height and 5 pixels from the right edge: 151 - 14
    // - 5 gives x = 132, and 10 + (20 - 14) / 2 gives y = 13.
    EXPECT_EQ(CMedidaItemDelegate::quadradoIcone(QRect(0, 10, 151, 20)), QRect(132, 13, 14, 14));
    auto* seletor = new CfrmSelMedida(&j);
    seletor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(seletor));
    QListWidget* lista = seletor->lista();
    ASSERT_TRUE(qobject_cast<CMedidaItemDelegate*>(lista->itemDelegate()));
    cortes.setFerramenta(2);
    const QRect linha = lista->visualItemRect(lista->item(0));
    // The click goes to the list's viewport, the widget whose coordinates visualItemRect uses, and
    // lands in the middle of the first row's icon.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, CMedidaItemDelegate::quadradoIcone(linha).center());
    // The editor holds the row's profile; the tool is unchanged.
    CfrmMedida* editor = nullptr;
    // The editor may be a window of its own or a child of the main window, so both places are
    // searched, and only a visible one counts.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<CfrmMedida*>(w); e && e->isVisible()) editor = e;
    for (CfrmMedida* e : j.findChildren<CfrmMedida*>())
        if (e->isVisible()) editor = e;
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->findChild<QLineEdit*>("txtNome")->text(), lista->item(0)->text());
    EXPECT_EQ(cortes.ferramentaAtual(), 2);
    editor->close();

    // A click on the name itself applies it.
    seletor->show();
    int curva = -1;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == "Curva") curva = lista->item(i)->data(Qt::UserRole + 1).toInt();
    ASSERT_GE(curva, 0);
    // Values that the profile has to overwrite: a colour index of 2 must return to 0 and a
    // template type of 0 must become 12. Without them, the checks below could pass on the starting
    // state.
    cortes.editorDesenhos->indiceCor = 2;
    f.estudo->atorPendente->tipo = 0;
    seletor->aplicarMedida(curva);
    CAtor* modelo = f.estudo->atorPendente;
    // The template's name depends on the program's language, so the expected text goes through the
    // same translation call. Width and colour come from the chosen profile, and the colour only
    // when it has one.
    EXPECT_EQ(modelo->nome, textoIdioma("Curva", "Curve"));
    EXPECT_TRUE(modelo->medida);
    EXPECT_EQ(modelo->tipo, 12);
    EXPECT_DOUBLE_EQ(modelo->espessura, f.estudo->medidaProp->espLinha);
    if (!f.estudo->medidaProp->cores.isEmpty()) {
        EXPECT_EQ(modelo->cor, f.estudo->medidaProp->cores.first());
    }
    EXPECT_EQ(cortes.editorDesenhos->indiceCor, 0);
    // The window's curve command started the curve.
    EXPECT_EQ(cortes.ferramentaAtual(), 4);
    EXPECT_FALSE(c->valor("FonteCurvaMedida").isEmpty());
    // The picker was created by hand with the window as its parent. Deleting it here, while the
    // window is alive, also removes it from the window's children, so it is not deleted twice.
    delete seletor;
}

// The study's side of the routine actions: installed by the study, taken
// back when it goes, and each operation reaching the study's own parts.
TEST(RotinasEstudo, TheStudyInstallsItsSideAndTheRoutineActionsReachIt) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [j, f] = std::tie(jm.j, *jm.f);
    // Mounting the window and its views does not publish a study to the routines; that takes an
    // explicit call. The short-lived second study then shows that its destruction leaves no
    // pointer to it behind.
    ASSERT_EQ(estudoRotinas(), nullptr);
    {
        CVolumeCTR outro;
        outro.publicarRotinas();
        EXPECT_NE(estudoRotinas(), nullptr);
    }
    EXPECT_EQ(estudoRotinas(), nullptr);
    f.estudo->publicarRotinas();
    IEstudoRotinas* e = estudoRotinas();
    ASSERT_TRUE(e);
    // A routine button reaches the slice-view set through it.
    CGUIGrid grade(QStringLiteral("teste"));
    auto* desenhar = new QPushButton(&grade);
    desenhar->setObjectName("btnDesenhar");
    grade.adicionarControle(QString(), desenhar);
    f.cortes->setFerramenta(2);
    processarAcaoRotina(&grade, "btnDesenhar");
    EXPECT_EQ(f.cortes->ferramentaAtual(), 4);

    vtkNew<vtkSphereSource> esfera;
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(esfera->GetOutputPort());
    vtkNew<vtkActor> ator;
    ator->SetMapper(mapper);
    // The count before the insertion is the index of the element added next, used in the calls
    // below. One past it and -1 are the invalid indexes: they give a null actor and type -1.
    const int n = e->numeroElementos();
    f.estudo->elementos->adicionarAtor(ator, "/x/modelo.stl", 0, 0, 17, true);
    ASSERT_EQ(e->numeroElementos(), n + 1);
    EXPECT_EQ(e->tipoElemento(n), 17);
    EXPECT_EQ(e->arquivoElemento(n), "/x/modelo.stl");
    EXPECT_TRUE(e->elementoTemAtor(n));
    EXPECT_FALSE(e->elementoEhVolume(n));
    e->definirTipoElemento(n, 0);
    EXPECT_EQ(f.estudo->elementos->elementos.at(n)->tipo, 0);
    EXPECT_EQ(e->atorElemento(n + 1), nullptr);
    EXPECT_EQ(e->tipoElemento(-1), -1);

    // One step of the move pads, in the plane of each view.
    e->definirPassoGraus(125);
    e->definirPassoMM(200);
    EXPECT_EQ(f.cortes->passoGiro, 125);
    EXPECT_EQ(f.cortes->passoMovimento, 200);
    CAtor* a = e->atorElemento(n);
    // The view number decides which axes the pad moves: view 1 works in x and z, view 2 in y and
    // z, view 3 has y as its upward direction. So "btnSobe" raises z in view 1 but y in view 3.
    const struct {
        const char* acao;
        int tipo;
        double dx, dy, dz;
    } passos[] = {{"btnSobe", 1, 0, 0, 2},
                  {"btnDireita", 1, 2, 0, 0},
                  {"btnEsquerda", 2, 0, -2, 0},
                  {"btnSobe", 3, 0, 2, 0},
                  {"btnDesce", 2, 0, 0, -2}};
    for (const auto& p : passos) {
        double antes[3];
        // The position is copied because the pointer VTK returns refers to the actor's own values,
        // which the move changes. The moves add up, so each one is measured as a difference.
        ator->GetPosition(antes);
        e->moverElemento(a, QLatin1String(p.acao), p.tipo);
        const double* depois = ator->GetPosition();
        EXPECT_NEAR(depois[0] - antes[0], p.dx, 1e-9) << p.acao << p.tipo;
        EXPECT_NEAR(depois[1] - antes[1], p.dy, 1e-9) << p.acao << p.tipo;
        EXPECT_NEAR(depois[2] - antes[2], p.dz, 1e-9) << p.acao << p.tipo;
    }
    e->moverElemento(a, "btnGirarE", 3);
    EXPECT_NEAR(ator->GetOrientation()[2], 1.25, 1e-9);
    double giro[4];
    std::copy_n(ator->GetOrientationWXYZ(), 4, giro);
    e->moverElemento(a, "btnGirarD", 2);
    const double* depois = ator->GetOrientationWXYZ();
    // The second turn is made in another view, so the rotation axis must tilt away from z. The
    // axis is compared instead of the angles, and any clear change of its x or y part will do.
    EXPECT_GT(std::abs(depois[0] - giro[0]) + std::abs(depois[1] - giro[1]), 0.1);
    EXPECT_TRUE(f.estudo->alterado);

    // The render sizes of the sagittal and axial views.
    const QSize t = e->tamanhoVistas();
    // The size combines two views: the width of the sagittal window and the height of the axial
    // one.
    EXPECT_EQ(t.width(), f.cortes->sagital->janela->GetSize()[0]);
    EXPECT_EQ(t.height(), f.cortes->axial->janela->GetSize()[1]);

    // The skull surface of the phantom's block, in the study folder.
    const QString pasta = QDir(ozra::teste::pastaPessoal()).filePath("cranio");
    QDir().mkpath(pasta);
    f.estudo->pastaEstudo = pasta;
    // The format is accepted in either case and becomes a lower case extension. Since it ends up
    // in a file name, a value with path parts is refused, and the folder holds just the two files
    // written before.
    EXPECT_TRUE(e->gravarSuperficieCranio("PLY"));
    EXPECT_GT(QFileInfo(pasta + "/Cranio.ply").size(), 1000);
    EXPECT_TRUE(e->gravarSuperficieCranio("obj"));
    EXPECT_TRUE(ozra::teste::lerArquivo(pasta + "/Cranio.obj").contains("\nf "));
    EXPECT_FALSE(e->gravarSuperficieCranio("../x"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(e->pastaCaso(), f.estudo->pastaCaso);

    // The density of a cube of 8 mm around the crossing point (inside the
    // phantom's block): the crop box becomes the cube and the crop is on.
    EXPECT_EQ(e->medirDensidade(8),
              "Densidade Media : 2000\n\nDensidade Coronal : 2000\nDensidade Sagital : 2000\n"
              "Densidade Axial : 2000\n");
    // The cube's edge is 8, so its lower corner lies 4 below the crossing point: 44 for a crossing
    // at x = 48 and 52 for one at y = 56. The whole cube is inside the block, hence a density of
    // exactly 2000.
    EXPECT_DOUBLE_EQ(f.cortes->caixaRecorte[0], 44);
    EXPECT_DOUBLE_EQ(f.cortes->caixaRecorte[2], 52);
    EXPECT_TRUE(f.estudo->recorteLigado);
    // Measuring also writes this setting, a side effect outside the study that any change to the
    // measurement has to keep.
    EXPECT_EQ(configuracaoGlobal()->valor("ignorarRecorte"), "S");
    // A cube reaching out of the block: less than the block's density.
    const QString grande = e->medirDensidade(40);
    EXPECT_TRUE(grande.startsWith("Densidade Media : ")) << grande.toStdString();
    EXPECT_LT(grande.section('\n', 0, 0).section(':', 1).trimmed().toDouble(), 2000);

    // The threshold image in the 3D view: the block kept or dropped.
    const auto faixa3d = [&] {
        double r[2] = {-1, -1};
        if (auto* img = vtkImageData::SafeDownCast(f.estudo->mapperVolume->GetInput())) img->GetScalarRange(r);
        return std::make_pair(r[0], r[1]);
    };
    // Mode 2 keeps values inside the band and sets the rest to 0, so the block of 2000 survives
    // 1500 to 2500. The last argument chooses the source: true starts from the original image,
    // false from what is shown now.
    e->limiarImagem(2, 1500, 2500, true);
    EXPECT_EQ(faixa3d(), std::make_pair(0.0, 2000.0));
    e->limiarImagem(6, 0, 1000, false);  // below 1000, of what is shown: nothing left
    EXPECT_EQ(faixa3d(), std::make_pair(0.0, 0.0));
    e->limiarImagem(5, 1000, 0, true);  // above 1000, of the original image
    EXPECT_EQ(faixa3d(), std::make_pair(0.0, 2000.0));
    e->limiarImagem(2, 2500, 3000, true);
    EXPECT_EQ(faixa3d(), std::make_pair(0.0, 0.0));

    // The endoscopic view: at the crossing point without a curve, one unit
    // into the selected curve looking along it with one.
    vtkCamera* camera = f.vista->renderizador->GetActiveCamera();
    e->ajustarZoom3d();
    const double* l = f.estudo->limites;
    // With no curve selected, the zoom is derived from the volume's size: the longest side divided
    // by 30 is the parallel scale, a close view from inside.
    EXPECT_NEAR(camera->GetParallelScale(), std::max({l[1] - l[0], l[3] - l[2], l[5] - l[4]}) / 30.0, 1e-9);
    EXPECT_NEAR(camera->GetPosition()[0], f.cortes->sagital->posicaoCorte(), 1e-9);
    EXPECT_NEAR(camera->GetPosition()[1], f.cortes->coronal->posicaoCorte(), 1e-9);
    EXPECT_NEAR(camera->GetPosition()[2], f.cortes->axial->posicaoCorte(), 1e-9);
    auto curva = std::make_shared<Template>();
    // The first number is the parameter along the curve, followed by x, y and z. The curve runs
    // along y from 3 to 13, so one unit into it is y = 4 and the point looked at is y = 5.
    curva->adicionarPonto(1, 2, 3, 4);
    curva->adicionarPonto(2, 2, 13, 4);
    a->curva = curva;
    f.estudo->elementos->limparSelecao();
    f.estudo->elementos->selecionar(n);
    e->ajustarZoom3d();
    EXPECT_NEAR(camera->GetPosition()[1], 4, 1e-9);
    EXPECT_NEAR(camera->GetFocalPoint()[1], 5, 1e-9);
    EXPECT_NEAR(camera->GetFocalPoint()[0], 2, 1e-9);
    a->curva = nullptr;

    // The band is the study's current image, in the slice views too; a band
    // over the whole range of the original gives the block back.
    EXPECT_EQ(f.estudo->imagemAtual()->GetScalarRange()[1], 0);
    // The previous threshold left an image of zeros. The block has to be brought back here, or the
    // median level below would have nothing to keep.
    e->limiarImagem(2, -5000, 5000, true);
    EXPECT_EQ(f.estudo->imagemAtual()->GetScalarRange()[1], 2000);
    // A median level: shown in the 3D view and written whole.
    const QString nivel = pasta + "/7-mquz3.dquz";
    int respostas = 0;
    bool gravado = true;
    const auto ouvir = [&](bool g) {
        ++respostas;
        gravado = g;
    };
    // Level 0 is not a valid level. The callback is answered with false before the call returns,
    // and no file appears, so a caller always hears back even when nothing is started.
    e->gravarNivelMediana(0, nivel, ouvir);
    EXPECT_FALSE(QFileInfo::exists(nivel));
    EXPECT_EQ(respostas, 1);
    EXPECT_FALSE(gravado);
    e->gravarNivelMediana(3, nivel, ouvir);
    // A valid level is computed and written in the background, so the answer and the file can only
    // be checked after waiting for the pending levels.
    ASSERT_TRUE(ozra::teste::esperarNiveis(*f.estudo));
    EXPECT_EQ(respostas, 2);
    EXPECT_TRUE(gravado) << "heard once the file is written";
    // A file that cannot be written (its folder would lie under a file) is
    // heard of as such.
    ozra::teste::gravarArquivo(pasta + "/arquivo", "x");
    e->gravarNivelMediana(3, pasta + "/arquivo/7-mquz3.dquz", ouvir);
    ASSERT_TRUE(ozra::teste::esperarNiveis(*f.estudo));
    EXPECT_EQ(respostas, 3);
    EXPECT_FALSE(gravado);
    vtkNew<vtkImageData> lido;
    QString erro;
    ASSERT_TRUE(ozra::volume::lerMetaImage(nivel, lido, &erro)) << erro.toStdString();
    int d[3];
    lido->GetDimensions(d);
    EXPECT_EQ(d[0], 64);
    EXPECT_EQ(d[2], 64);
    // A voxel well inside the block keeps its 2000 and one near the corner stays 0. A median
    // preserves flat regions, so only voxels near the block's border could change.
    EXPECT_DOUBLE_EQ(lido->GetScalarComponentAsDouble(48, 16, 16, 0), 2000);
    EXPECT_DOUBLE_EQ(lido->GetScalarComponentAsDouble(2, 2, 2, 0), 0);
    EXPECT_EQ(faixa3d(), std::make_pair(0.0, 2000.0));
    definirEstudoRotinas(nullptr);
}

// The mean-density tool: opened by its menu entry, its button reaches the
// open study's density report through the routine actions.
TEST(RotinasEstudo, TheMeanDensityToolShowsTheStudysReport) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto [j, f] = std::tie(jm.j, *jm.f);
    f.estudo->publicarRotinas();
    // The grid's dispatcher is shared by all grids. The previous one is kept and put back at the
    // end, after this tool has been deleted.
    const CGUIGrid::Despachante antes = CGUIGrid::definirDespachante(&processarAcaoRotina);
    j.menuController("actionDensidade_Media", "");
    CGUIGrid* g = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmDensidadeMedia") g = qobject_cast<CGUIGrid*>(w);
    ASSERT_TRUE(g);
    auto* saida = g->findChild<QLabel*>("lblsaida");
    ASSERT_TRUE(saida);
    // Nothing is clicked in the test: the report is expected in the label as soon as the tool has
    // been opened. The text is the one the 8 mm cube gave in the test above.
    EXPECT_EQ(saida->text(),
              "Densidade Media : 2000\n\nDensidade Coronal : 2000\nDensidade Sagital : 2000\n"
              "Densidade Axial : 2000\n");
    EXPECT_FALSE(comandosIndisponiveis().contains("actionDensidade_Media"));
    g->close();
    delete g;
    CGUIGrid::definirDespachante(antes);
    definirEstudoRotinas(nullptr);
}

// The mesh export of the STL and 3D routines through the open study: beside
// the element's file, named after the options, through the element's place
// in the scene (the naming rules themselves: tests/volume).
TEST(RotinasEstudo, AnElementsMeshIsWrittenWhereItStandsUnderTheOptionsName) {
    ozra::teste::prepararPaineis();
    JanelaMontada jm;
    auto& f = *jm.f;
    f.estudo->publicarRotinas();
    IEstudoRotinas* e = estudoRotinas();
    ASSERT_TRUE(e);
    const QString pasta = QDir(ozra::teste::pastaPessoal()).filePath("malhas");
    QDir().mkpath(pasta);
    vtkNew<vtkSphereSource> esfera;
    esfera->SetRadius(5);
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(esfera->GetOutputPort());
    // Updating the mapper runs the sphere source, so the geometry exists before the element is
    // exported.
    mapper->Update();
    vtkNew<vtkActor> ator;
    ator->SetMapper(mapper);
    ator->SetPosition(30, 0, 0);
    const int n = e->numeroElementos();
    f.estudo->elementos->adicionarAtor(ator, pasta + "/modelo.stl", 0, 0, 0, true);
    // A picture with the model's base name. The model is an STL, so the picture must not be copied
    // along with the exported OBJ.
    ozra::teste::gravarArquivo(pasta + "/modelo.png", "textura");
    // Reads an exported file back, fills in its bounds and returns the number of points, so that a
    // missing or empty file shows up as 0 before the bounds are used.
    const auto ler = [](const QString& arquivo, double b[6]) {
        vtkNew<vtkSTLReader> r;
        r->SetFileName(QFile::encodeName(arquivo).constData());
        r->Update();
        r->GetOutput()->GetBounds(b);
        return r->GetOutput()->GetNumberOfPoints();
    };
    IEstudoRotinas::ExportacaoMalha o;
    o.formato = "stl";
    EXPECT_TRUE(e->exportarMalha(n, o));
    double b[6];
    ASSERT_GT(ler(pasta + "/modelo_posicionado.stl", b), 0);
    // The sphere was built around the origin and only its actor stands at x = 30. A centre of 30
    // in the file proves that the actor's placement was applied to the written points. The
    // tolerance allows for single precision.
    EXPECT_NEAR((b[0] + b[1]) / 2, 30, 0.01);  // where the element stands
    o.formato = "obj";
    // Options add to the file name in turn, so the half turn gives "_posicionado_giradoZ". The
    // option object is reused, so this one stays on for the articulator export below.
    o.girarZ = true;
    EXPECT_TRUE(e->exportarMalha(n, o));
    EXPECT_TRUE(ozra::teste::lerArquivo(pasta + "/modelo_posicionado_giradoZ.obj").contains("\nv "));
    // Only an OBJ model's own picture goes with it.
    EXPECT_FALSE(QFileInfo::exists(pasta + "/modelo_posicionado_giradoZ.png"));
    // With an articulator, moved by its offsets (none here: no file).
    o.formato = "stl";
    o.articulador = 1;
    EXPECT_TRUE(e->exportarMalha(n, o));
    ASSERT_GT(ler(pasta + "/modelo_bioart_giradoZ.stl", b), 0);
    // The half turn is still on, so the centre of 30 becomes -30. The articulator then shifts it
    // by the coronal slice position minus 159. In the name, "_bioart" takes the place of
    // "_posicionado".
    EXPECT_NEAR((b[0] + b[1]) / 2, -30 + f.cortes->coronal->posicaoCorte() - 159, 0.01);
    // An element without a mesh: nothing written, and the caller told.
    EXPECT_FALSE(e->exportarMalha(n + 1, o));
    definirEstudoRotinas(nullptr);
}

// The guided implant-guide flow in the shown main window on a phantom
// study: the step machine's primary button per step, the tooth lists, the
// checklist going back, the automatic mode's refusal without a dental model
// and its segmentation with one, the guide import, the
// crop and the implant library at the end; walked by clicking the panel.
#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "PercursoGuia.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/SegmentacaoDental.h"
#include "planning/CDlgImportaImplante.h"
#include "planning/GuideCropWidget.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "stores/CAtor.h"
#include "stores/CFases.h"
#include "stores/TiposAtor.h"
#include "support/MalhasTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/SegmentacaoDentesEstudo.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>

using namespace ozra::teste;

namespace {

/// The shown window with the phantom study open, its folder in a fresh
/// temporary folder, and the scripted user.
struct JanelaGuia {
    // The scripted user comes first among the members, so it is in place before the window is
    // built and is removed only after the window is gone.
    RoteiroInstalado r;
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;
    QTemporaryDir pasta;
    std::unique_ptr<PercursoGuia> p;
    // The order matters: the window is shown, the phantom is tied to the window's data and given
    // its folder, the phases are loaded, and only then is the walker made on the finished set. A
    // constructor cannot use the fatal ASSERT macros, hence EXPECT.
    JanelaGuia() {
        EXPECT_TRUE(mostrarJanela(j));
        f = std::make_unique<Fantasma>(&j, 0, 1.0, 64);
        f->estudo->dados = j.dados();
        f->estudo->elementos->volume = f->estudo.get();
        f->estudo->pastaEstudo = pasta.filePath(QStringLiteral("estudo"));
        // The folder must exist on disk: the implant test later looks for the copied model under
        // it.
        QDir().mkpath(f->estudo->pastaEstudo);
        f->ligarMontado(j);
        j.carregarFases();
        p = std::make_unique<PercursoGuia>(j, r.roteiro);
    }
    ~JanelaGuia() {
        // Members are destroyed after this body in reverse order, p, pasta, f, j and r, so the
        // study goes before the window. The panels are detached while both still exist.
        j.desligarPaineis();
        // A study may have no cuts, so the pointer is checked before its editor is cleared.
        if (f->cortes) f->cortes->editorDesenhos = nullptr;
    }
    CVolumeCTR& e() { return *f->estudo; }
    // Valid from the end of the constructor on, since p is the last thing it makes.
    GuideCropWidget& painel() { return *p->painel; }
    /// A guide mesh file in the temporary folder: a sphere of radius 8 mm.
    QString guia() {
        // The space in the file name makes every caller also exercise a path with a space.
        const QString caminho = pasta.filePath(QStringLiteral("guia cirurgica.stl"));
        vtkNew<vtkSphereSource> esfera;
        esfera->SetRadius(8);
        esfera->SetThetaResolution(32);
        esfera->SetPhiResolution(16);
        vtkNew<vtkSTLWriter> w;
        w->SetInputConnection(esfera->GetOutputPort());
        w->SetFileTypeToBinary();
        const QByteArray nome = QFile::encodeName(caminho);
        w->SetFileName(nome.constData());
        // VTK's writer returns 1 on success. The function returns a value, so a fatal ASSERT would
        // not compile here.
        EXPECT_EQ(w->Write(), 1);
        return caminho;
    }
    void capturar(int etapa) {
        // The layout settles the new texts in the event loop first.
        QTest::qWait(50);
        QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning"));
        EXPECT_TRUE(
            painel().grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning/guide-step-%1.png").arg(etapa)));
    }
};

/// The checklist's states, in step order.
QList<int> estados(GuideCropWidget& g) {
    QList<int> s;
    // The tests read 0 as not reached, 1 as the current step and 2 as done. A property that was
    // never set also reads as 0.
    for (int i = 0; i < 6; ++i) s << g.entradaChecklist(i)->property("guideChecklistState").toInt();
    return s;
}

}  // namespace

TEST(FluxoGuia, EachStepsPrimaryButtonFollowsItsChoiceAndTheChecklistMarksTheWay) {
    prepararPaineis();
    JanelaGuia t;
    GuideCropWidget& g = t.painel();
    // One pointer serves the whole walk: the panel is expected to change this button's text and
    // state from step to step, not to replace the button.
    QPushButton* principal = g.botaoPrincipal();
    t.p->iniciar();
    QWidget* secao = t.j.ui->widElementos->findChild<QWidget*>(QStringLiteral("btnACCElementos"));
    ASSERT_TRUE(secao);
    EXPECT_TRUE(secao->isHidden()) << "the elements panel's sections hide while the flow runs";
    struct Passo {
        int etapa;
        const char* texto;
        bool antes;  // enabled before the step's choice
        std::function<void()> escolher;
    };
    // The guide file is written before the table, because the action of step 4 holds this path by
    // reference.
    const QString arquivo = t.guia();
    const Passo passos[] = {
        {1, "Proximo", false, [&] { t.p->arcada(3); }},
        {2, "Proximo", false, [&] { t.p->modo(2); }},
        {3, "Proximo", false, [&] { t.p->dente(48); }},
        {4, "Proximo", false, [&] { t.p->guia(arquivo); }},
        {5, "Recortar", true, [] {}},
        {6, "Selecionar Implante", true, [] {}},
    };
    for (const Passo& s : passos) {
        SCOPED_TRACE(s.etapa);
        ASSERT_EQ(t.j.fluxoGuia().etapa, s.etapa);
        // The flow counts its steps from 1, the panel from 0.
        EXPECT_EQ(g.etapaAtual(), s.etapa - 1);
        EXPECT_EQ(principal->text(), s.texto);
        EXPECT_EQ(principal->isEnabled(), s.antes);
        QList<int> esperado;
        // At step 3 this gives 2, 2, 1, 0, 0, 0: two steps done, the third current, the rest
        // ahead.
        for (int i = 1; i <= 6; ++i) esperado << (i < s.etapa ? 2 : i == s.etapa ? 1 : 0);
        EXPECT_EQ(estados(g), esperado);
        // Done steps and the current one can be clicked. At step 3 the entries 0 to 2 are enabled
        // and 3 to 5 are locked.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(g.entradaChecklist(i)->isEnabled(), i < s.etapa) << i;
        if (s.etapa == 3) {
            // Both arches in manual mode: 32 teeth, 11 to 48.
            QListWidget* lista = g.listaDentes();
            // Eight teeth per quadrant: items 0 to 15 run 11 to 18 and 21 to 28, items 16 to 31
            // run 31 to 38 and 41 to 48. The four items read below are the ends of each arch.
            ASSERT_EQ(lista->count(), 32);
            EXPECT_EQ(lista->item(0)->text(), "Dente 11");
            EXPECT_EQ(lista->item(15)->text(), "Dente 28");
            EXPECT_EQ(lista->item(16)->text(), "Dente 31");
            EXPECT_EQ(lista->item(31)->text(), "Dente 48");
            // The checklist's step 5 is locked: a click does nothing.
            QTest::mouseClick(g.entradaChecklist(4), Qt::LeftButton, {},
                              QPoint(6, g.entradaChecklist(4)->height() / 2));
            // A disabled entry sends no click, so the window's own handler is also called
            // directly: the lock must hold there as well, not just in the widget.
            t.j.selecionarEtapaChecklistGuia(4);
            EXPECT_EQ(t.j.fluxoGuia().etapa, 3);
            EXPECT_FALSE(g.entradaChecklist(4)->isChecked());
        }
        s.escolher();
        EXPECT_TRUE(principal->isEnabled());
        t.capturar(s.etapa);
        // The primary button of step 6 would open the implant library. The walk stops here so that
        // cancelling is what ends the flow and the dialog count stays at 0.
        if (s.etapa == 6) break;
        t.p->proximo();
    }
    EXPECT_EQ(t.j.fluxoGuia().arcada, 3);
    EXPECT_EQ(t.j.fluxoGuia().dente, 48);
    // Cancel at the last step: the flow ends, the panel hides, the sections return.
    PercursoGuia::clicar(g.botaoCancelar());
    EXPECT_FALSE(t.j.fluxoGuia().ativo);
    EXPECT_TRUE(g.isHidden());
    EXPECT_FALSE(secao->isHidden());
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, 0) << "no implant dialog when cancelled";
}

TEST(FluxoGuia, GoingBackToTheArchKeepsItAndClearsTheModeAndTooth) {
    prepararPaineis();
    JanelaGuia t;
    GuideCropWidget& g = t.painel();
    t.p->iniciar();
    t.p->arcada(2);
    t.p->proximo();
    t.p->modo(2);
    t.p->proximo();
    // The lower arch alone gives half of the 32 teeth, 31 to 38 and 41 to 48.
    EXPECT_EQ(g.listaDentes()->count(), 16);
    EXPECT_EQ(g.listaDentes()->item(0)->text(), "Dente 31") << "the lower arch's teeth";
    t.p->dente(36);
    t.p->proximo();
    ASSERT_EQ(t.j.fluxoGuia().etapa, 4);
    // The checklist's first entry, clicked.
    PercursoGuia::clicar(g.entradaChecklist(0));
    EXPECT_EQ(t.j.fluxoGuia().etapa, 1);
    EXPECT_EQ(t.j.fluxoGuia().arcada, 2);
    EXPECT_EQ(t.j.fluxoGuia().modo, 0);
    EXPECT_EQ(t.j.fluxoGuia().dente, 0);
    EXPECT_TRUE(g.botaoPrincipal()->isEnabled()) << "the arch is kept";
    EXPECT_TRUE(g.botaoArcada(2)->isChecked());
    // Entry 1 is step 2, which was done a moment ago. Going back must lock it again, or the user
    // could jump ahead without a mode.
    EXPECT_FALSE(g.entradaChecklist(1)->isEnabled());
    t.p->proximo();
    ASSERT_EQ(t.j.fluxoGuia().etapa, 2);
    EXPECT_FALSE(g.botaoPrincipal()->isEnabled()) << "the mode must be chosen again";
    EXPECT_FALSE(g.botaoModo(2)->isChecked());
    // Pressing the disabled button must leave the flow where it is; a step to 3 here would open
    // the tooth list with no mode chosen.
    t.p->proximo();
    EXPECT_EQ(t.j.fluxoGuia().etapa, 2);
}

TEST(FluxoGuia, WithoutADentalModelTheAutomaticModeWarnsAndStaysAtTheSelectionStep) {
    // Installed as the program installs it: no model file, so the warning.
    instalarSegmentacaoDental();
    const struct {
        const char* idioma;
        const char* texto;
    } casos[] = {{"pt-BR", "Segmentacao dental nao esta disponivel nesta compilacao."},
                 {"en-US", "Dental segmentation is not available in this build."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        // The language is set before the window is built, and each case gets a window and scripted
        // user of its own, so exactly one message is expected per case.
        prepararPaineis()->idioma = QLatin1String(c.idioma);
        JanelaGuia t;
        GuideCropWidget& g = t.painel();
        t.p->iniciar();
        t.p->arcada(1);
        t.p->proximo();
        t.p->modo(1);
        // The mode itself can be chosen; the refusal comes only when the user goes on.
        EXPECT_TRUE(g.botaoPrincipal()->isEnabled());
        t.p->proximo();
        EXPECT_EQ(t.j.fluxoGuia().etapa, 2);
        // After the warning the button is off again, so a mode has to be picked anew before
        // another try.
        EXPECT_FALSE(g.botaoPrincipal()->isEnabled());
        ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(t.r.roteiro.mostradas.at(0).texto, QLatin1String(c.texto));
        EXPECT_EQ(t.r.roteiro.mostradas.at(0).icone, CInteracaoUsuario::Icone::Aviso);
    }
    // The installed segmentation is replaced by an empty one, so that later tests in this process
    // do not inherit it.
    instalarSegmentacaoDentesEstudo({});
}

TEST(FluxoGuia, WithADentalModelTheAutomaticModeSegmentsTheStudyAndGoesToTheTeethStep) {
    prepararPaineis();
    instalarSegmentacaoDental();
    // The density band model as the dental model, where the program looks.
    QDir().mkpath(pastaModeloDental());
    const QString modelos = QStringLiteral(OZRA_MODELOS_TESTE "/");
    // QFile::copy does not overwrite, so these two lines also require that no earlier model was
    // left in the folder. The clean-up at the end of the test keeps that true for the next run.
    ASSERT_TRUE(QFile::copy(modelos + "faixas_hu.onnx", caminhoModeloDental()));
    ASSERT_TRUE(QFile::copy(modelos + "faixas_hu.json", caminhoConfiguracaoDental()));
    {
        // The inner block ends the window and its study before the model folder is removed.
        JanelaGuia t;
        CVolumeCTR& e = t.e();
        // Counts are compared, not fixed numbers, since the phantom may bring elements of its own.
        const int antes = e.elementos->elementos.size();
        t.p->iniciar();
        t.p->arcada(1);
        t.p->proximo();
        t.p->modo(1);
        t.p->proximo();
        EXPECT_EQ(t.j.fluxoGuia().etapa, 3) << "step 2 passed";
        EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());
        ASSERT_GT(e.elementos->elementos.size(), antes);
        EXPECT_EQ(e.elementos->elementos.last()->nome, QStringLiteral("Cranio (Referencia)"));
        // Asked again: the study's segmentation stands, no second run.
        const int depois = e.elementos->elementos.size();
        // The call still answers true, although nothing is added: a study that is already
        // segmented counts as success.
        EXPECT_TRUE(e.segmentarDentes());
        EXPECT_EQ(e.elementos->elementos.size(), depois);
    }
    QDir(pastaModeloDental()).removeRecursively();
    instalarSegmentacaoDentesEstudo({});
}

TEST(FluxoGuia, TheGuideEntersInItsPhaseTheCropKeepsTheBoxAndTheLibraryAddsTheImplant) {
    prepararPaineis();
    JanelaGuia t;
    CVolumeCTR& e = t.e();
    GuideCropWidget& g = t.painel();
    t.p->ateImportacao();
    ASSERT_EQ(t.j.fluxoGuia().etapa, 4);
    // No guide has been chosen in this window yet, so the flow must hold at step 4.
    t.p->proximo();
    EXPECT_EQ(t.j.fluxoGuia().etapa, 4) << "no guide file: nothing happens";
    const int antes = e.elementos->elementos.size();
    t.p->guia(t.guia());
    t.p->proximo();
    ASSERT_EQ(t.j.fluxoGuia().etapa, 5);
    ASSERT_EQ(e.elementos->elementos.size(), antes + 1);
    const CAtor* guia = e.elementos->elementos.last();
    EXPECT_EQ(guia->tipo, kTipoAtorGuia);
    ASSERT_TRUE(e.faseAtual);
    EXPECT_EQ(QString::fromLatin1(e.faseAtual->descricao), "Guia");
    // The element carries the number of the phase that importing made current, which ties the
    // guide to "Guia".
    EXPECT_EQ(guia->fase, e.faseAtual->numero);
    // The crop step: the crop is on; the user's box kept by "Recortar".
    EXPECT_TRUE(e.recorteLigado);
    // The pointer leads into the cuts' own box, so writing the six values changes the box the crop
    // will use, without dragging it on screen.
    double* caixa = e.cortes->caixaRecorte;
    const double box[6] = {10, 5, 40, 30, 8, 50};  // xmin, ymin, xmax, ymax, zmin, zmax
    for (int i = 0; i < 6; ++i) caixa[i] = box[i];
    t.p->proximo();
    ASSERT_EQ(t.j.fluxoGuia().etapa, 6);
    EXPECT_FALSE(e.recorteLigado);
    vtkImageData* entrada = vtkImageData::SafeDownCast(e.mapperVolume->GetInput());
    ASSERT_TRUE(entrada);
    double b[6];
    entrada->GetBounds(b);
    // VTK gives bounds as min and max per axis, while the box holds both minima of x and y, then
    // both maxima, then z. So {10, 5, 40, 30, 8, 50} must come back as {10, 40, 5, 30, 8, 50}.
    const double esperado[6] = {10, 40, 5, 30, 8, 50};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(b[i], esperado[i]) << i;
    ASSERT_TRUE(e.cortes->axial);

    // The implant step: the library on the study's image folder, answered.
    const QString stl = e.pastaEstudo + QStringLiteral("_imagens/Implante 4.1x10.stl");
    gravarArquivo(stl, stlBinario());
    // The answer is registered before the button is pressed, because the dialog is answered while
    // that press is still running. The early return of 0 avoids using a null pointer if another
    // dialog turns up.
    t.r.roteiro.responderDialogo([&](QDialog* d) {
        auto* biblioteca = qobject_cast<CDlgImportaImplante*>(d);
        EXPECT_TRUE(biblioteca);
        if (!biblioteca) return 0;
        EXPECT_EQ(biblioteca->arquivoSelecionado(), stl);
        biblioteca->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return biblioteca->result();
    });
    const int antesImplante = e.elementos->elementos.size();
    t.p->proximo();
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, 1);
    ASSERT_EQ(e.elementos->elementos.size(), antesImplante + 1);
    const CAtor* implante = e.elementos->elementos.last();
    EXPECT_EQ(implante->tipo, kTipoAtorCaixa);
    // The stored path is relative to the study folder, so it has to be joined with pastaEstudo, as
    // the next check does, before the file can be found.
    EXPECT_TRUE(implante->arquivoModelo.startsWith(QLatin1String("implantes/")))
        << implante->arquivoModelo.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(e.pastaEstudo).filePath(implante->arquivoModelo)));
    EXPECT_FALSE(t.j.fluxoGuia().ativo);
    EXPECT_TRUE(g.isHidden());
}

TEST(FluxoGuia, CancellingAtTheCropStepSwitchesTheCropOffAndHidesThePanel) {
    prepararPaineis();
    JanelaGuia t;
    CVolumeCTR& e = t.e();
    GuideCropWidget& g = t.painel();
    t.p->ateImportacao();
    t.p->guia(t.guia());
    t.p->proximo();
    ASSERT_EQ(t.j.fluxoGuia().etapa, 5);
    ASSERT_TRUE(e.recorteLigado);
    PercursoGuia::clicar(g.botaoCancelar());
    EXPECT_FALSE(e.recorteLigado);
    EXPECT_TRUE(g.isHidden());
    EXPECT_FALSE(t.j.fluxoGuia().ativo);
    // A cancelled flow rests at step 0, below the first real step.
    EXPECT_EQ(t.j.fluxoGuia().etapa, 0);
    // A second flow finds the guide of the first still chosen.
    t.p->ateImportacao(12);
    // Step 4 is reached again without choosing a file, yet the button is on. In a window where no
    // guide was ever chosen, the same press leads nowhere.
    EXPECT_TRUE(g.botaoPrincipal()->isEnabled());
    EXPECT_FALSE(g.arquivoGuia().isEmpty());
}

// Tried as a new user would: the phantom open, the implant button and its
// entry "Implante", the six steps with a guide STL and a library of the
// user's own; the implant appears in the 3D view.
TEST(FluxoGuia, ANewUserWalksTheStepsAndSeesTheImplantIn3d) {
    prepararPaineis();
    JanelaGuia t;
    CVolumeCTR& e = t.e();
    const QString minha = t.pasta.filePath(QStringLiteral("biblioteca"));
    gravarArquivo(minha + QStringLiteral("/Cone_Regular-4.3x13.stl"), stlBinario());
    // The folder answer has to be in place before the dialog's open-folder button is clicked
    // inside the handler below.
    t.r.roteiro.responderPasta(minha);
    t.p->ateImplante(t.guia());
    t.r.roteiro.responderDialogo([&](QDialog* d) {
        auto* biblioteca = qobject_cast<CDlgImportaImplante*>(d);
        EXPECT_TRUE(biblioteca);
        if (!biblioteca) return 0;
        // The dialog may open with a file already selected. The handler opens the folder only if
        // there is none, and asks again before clicking the first row, since opening the folder
        // may itself select one.
        if (biblioteca->arquivoSelecionado().isEmpty())
            QTest::mouseClick(biblioteca->findChild<QPushButton*>(QStringLiteral("btnAbrirPasta")), Qt::LeftButton);
        auto* lista = biblioteca->findChild<QTreeWidget*>(QStringLiteral("lstImplantes"));
        EXPECT_TRUE(lista && lista->topLevelItemCount() > 0);
        if (biblioteca->arquivoSelecionado().isEmpty() && lista && lista->topLevelItemCount() > 0)
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              lista->visualItemRect(lista->topLevelItem(0)).center());
        QPushButton* usar = biblioteca->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_TRUE(usar->isEnabled());
        QTest::mouseClick(usar, Qt::LeftButton);
        return biblioteca->result();
    });
    const int antes = e.elementos->elementos.size();
    t.p->proximo();
    ASSERT_EQ(e.elementos->elementos.size(), antes + 1);
    const CAtor* implante = e.elementos->elementos.last();
    EXPECT_EQ(implante->tipo, kTipoAtorCaixa);
    ASSERT_TRUE(implante->ator);
    // Being in the study's list is not enough to be seen: the actor must also belong to the 3D
    // renderer and be visible.
    EXPECT_TRUE(e.volume3d->renderizador->HasViewProp(implante->ator)) << "in the 3D view";
    EXPECT_TRUE(implante->ator->GetVisibility());
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning"));
    t.j.grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning/guide-implant-in-3d.png"));
}

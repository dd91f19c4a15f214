// The window's save command and the close of the window with a changed
// study: the question, its three answers, the automatic save, a save that
// fails, and a study read straight from DICOM.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "panels/CElementosWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CfrmSalvarTemplate.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CPaginaImpressao.h"
#include "stores/ListaVetores.h"
#include "stores/Template.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/ArquivosVolume.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <vtkImageData.h>
#include <vtkNew.h>

#include <string>

using namespace ozra::teste;

namespace {

// Shared setup for each case here. Members initialise in the order written, so the scripted user
// is installed only after prepararPaineis() has run, and `antes` keeps the one it replaced. Tests
// declare it before the window, so the window is destroyed first, while the script is still
// installed.
struct Ambiente {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    QString caso = pastaPessoal() + QStringLiteral("/salvar-janela/caso_imagens");

    // Every case starts from an empty case folder, AutoSave off and no stored main window
    // geometry. Without this, files or keys left by an earlier case would satisfy the checks of
    // the next one.
    Ambiente() {
        QDir(caso).removeRecursively();
        QDir().mkpath(caso);
        cfg->gravarValor(QStringLiteral("AutoSave"), QStringLiteral("N"), false);
        QSettings(cfg->caminhoJanelas(), QSettings::IniFormat).remove(QStringLiteral("Janela_principal"));
    }
    ~Ambiente() {
        // The script is a member and dies with this object, so the previous interaction object
        // must be put back first or the installed pointer would dangle.
        CInteracaoUsuario::instalar(antes);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->findChild<QPushButton*>(QStringLiteral("btnGerar3d"))) w->deleteLater();
        // deleteLater() only posts an event, and these tests run no main event loop that would
        // deliver it. Sending the deferred deletes here makes the panels go before the next case
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // True only if the geometry was written since the constructor, which removes the whole
    // Janela_principal group.
    bool geometriaGravada() const {
        return QSettings(cfg->caminhoJanelas(), QSettings::IniFormat).contains(QStringLiteral("Janela_principal/larg"));
    }
    // Lists plain files only. A subfolder is left out, and a folder that does not exist gives an
    // empty list.
    QStringList arquivosCaso() const { return QDir(caso).entryList(QDir::Files); }
};

// Counts the study's save question among the messages shown so far. Both languages are accepted,
// and only the start is compared, so text after the question does not matter. The count is
// cumulative over the life of the script.
int perguntas(const CInteracaoUsuarioRoteiro& r) {
    int n = 0;
    for (const auto& m : r.mostradas)
        if (m.texto.startsWith(QLatin1String("Salvar dados?")) || m.texto.startsWith(QLatin1String("Save project?")))
            ++n;
    return n;
}

}  // namespace

// Each row runs with its own environment, window and study. The row gives the state before the
// close and the answer, then the three outcomes: whether the window closes, whether the project is
// saved and whether the question appears.
TEST(SalvarJanela, ClosingWithChangesAsksAndFollowsTheAnswer) {
    const struct {
        const char* nome;
        bool alterado;
        const char* autoSave;
        int resposta;        // 0: no question expected
        bool bloquear;       // the case file cannot be written
        bool naoConvertido;  // read straight from DICOM
        bool fecha, salvo, pergunta;
    } casos[] = {
        {"Save saves and closes", true, "N", CInteracaoUsuario::Sim, false, false, true, true, true},
        {"Discard closes without saving", true, "N", CInteracaoUsuario::Nao, false, false, true, false, true},
        {"Cancel keeps the window", true, "N", CInteracaoUsuario::Cancelar, false, false, false, false, true},
        {"AutoSave saves without asking", true, "S", 0, false, false, true, true, false},
        {"an unchanged study asks nothing", false, "N", 0, false, false, true, false, false},
        {"a failed save keeps the window", true, "N", CInteracaoUsuario::Sim, true, false, false, false, true},
        {"a study read straight from DICOM gets its case volume and closes", true, "N", CInteracaoUsuario::Sim, false,
         true, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        a.cfg->gravarValor(QStringLiteral("AutoSave"), QString::fromLatin1(c.autoSave), false);
        if (c.bloquear) {
            // A folder stands where the file paciente.cef should go, with another folder inside it
            // so that it is not empty. Opening that path for writing then fails, while the other
            // files of the case folder can still be written.
            ASSERT_TRUE(QDir().mkpath(a.caso + "/paciente.cef/bloqueio"));
        }
        QUZ3dView j;
        Fantasma f(&j);
        f.estudo->pastaCaso = a.caso;
        f.estudo->alterado = c.alterado;
        f.estudo->naoConvertido = c.naoConvertido;
        // With 0 no answer is queued. The count of questions further down then shows that the
        // window closed without asking.
        if (c.resposta) a.roteiro.responder(c.resposta);
        j.show();
        // close() returns whether the close event was accepted, so a refusal shows both in this
        // value and in the window staying visible.
        const bool fechou = j.close();
        EXPECT_EQ(fechou, c.fecha);
        EXPECT_EQ(j.isVisible(), !c.fecha);
        EXPECT_EQ(perguntas(a.roteiro), c.pergunta ? 1 : 0);
        // A failed save still writes every file it can.
        EXPECT_EQ(QFileInfo(a.caso + "/paciente.plan").isFile(), c.salvo || c.bloquear);
        // isFile() matters in the blocked case: the folder made above exists under this name, so a
        // plain exists() would report a save that never happened.
        EXPECT_EQ(QFileInfo(a.caso + "/paciente.cef").isFile(), c.salvo);
        // The volume is expected only for a study read straight from DICOM. An ordinary save must
        // leave no Volume.dquz behind.
        EXPECT_EQ(QFileInfo(a.caso + "/Volume.dquz").isFile(), c.salvo && c.naoConvertido);
        // A study still changed after the close is one the user kept.
        EXPECT_EQ(f.estudo->alterado, c.alterado && !c.salvo);
        // A refused close leaves the geometry file as it was.
        EXPECT_EQ(a.geometriaGravada(), c.fecha);
        // At least two messages are needed: the save question, then the failure notice, which must
        // be the last one.
        if (c.bloquear) {
            // The user was told which file failed.
            ASSERT_GE(a.roteiro.mostradas.size(), 2);
            EXPECT_TRUE(a.roteiro.mostradas.last().texto.contains("paciente.cef"));
        }
    }
}

// Drives the real menu with the mouse instead of calling the slots, so the test also covers the
// link between the menu entries and the close of the window.
TEST(SalvarJanela, TheExitCommandsCloseTheWindowThroughItsQuestion) {
    // File > Exit with changes asks as closing the window does, and saves on
    // Yes; Cancel keeps the window and the changes. Exit without saving
    // asks nothing and writes nothing.
    const struct {
        const char* acao;
        int resposta;
        bool fecha, salvo, pergunta;
    } casos[] = {
        {"actionSair", CInteracaoUsuario::Sim, true, true, true},
        {"actionSair", CInteracaoUsuario::Cancelar, false, false, true},
        {"actionSair_sem_salvar", CInteracaoUsuario::Sim, true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.acao) + " " + std::to_string(c.resposta));
        Ambiente a;
        QUZ3dView j;
        Fantasma f(&j);
        f.estudo->pastaCaso = a.caso;
        f.estudo->alterado = true;
        // An answer is queued for the exit without saving too. Should that command ask after all,
        // the Yes would save the project and both the question count and the paciente.plan check
        // would fail.
        a.roteiro.responder(c.resposta);
        j.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        auto* menu = j.findChild<QMenu*>(QStringLiteral("menuArquivo"));
        auto* acao = j.findChild<QAction*>(QLatin1String(c.acao));
        ASSERT_TRUE(menu && acao);
        // popup() returns at once, where exec() would block the test until the menu closed. The
        // menu must be on screen before the click, because the click position comes from the laid
        // out geometry of the entry.
        menu->popup(j.mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(acao).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(j.isVisible(), !c.fecha);
        EXPECT_EQ(perguntas(a.roteiro), c.pergunta ? 1 : 0);
        EXPECT_EQ(QFileInfo(a.caso + "/paciente.plan").isFile(), c.salvo);
        // Exit without saving also clears the flag: its row gives true && false, so false is
        // expected. Cancel on actionSair gives true && true, and the changes stay pending. The
        // std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(f.estudo->alterado, !c.salvo && c.acao == std::string("actionSair"));
    }
}

TEST(SalvarJanela, TheSaveActionWritesTheProject) {
    Ambiente a;
    QUZ3dView j;
    Fantasma f(&j);
    f.estudo->pastaCaso = a.caso;
    f.estudo->alterado = true;
    QAction* acao = j.findChild<QAction*>(QStringLiteral("actionSalvar"));
    ASSERT_TRUE(acao);
    // trigger() stands for the user's choice of the command, and the checks follow directly
    // because the save has finished when it returns.
    acao->trigger();
    EXPECT_FALSE(f.estudo->alterado);
    EXPECT_TRUE(a.arquivosCaso().contains("paciente.plan"));
    EXPECT_TRUE(a.arquivosCaso().contains("projeto.json"));
}

TEST(SalvarJanela, AStudyReadStraightFromDicomGetsItsCaseFolderAndVolumeBeforeTheProject) {
    Ambiente a;
    QUZ3dView j;
    Fantasma f(&j);
    const QString caso = a.caso + QStringLiteral("-novo");
    // The folder is removed and not created again, unlike the one Ambiente prepares, so the save
    // itself has to make it before writing the volume.
    QDir(caso).removeRecursively();
    f.estudo->pastaCaso = caso;
    f.estudo->alterado = true;
    f.estudo->naoConvertido = true;
    // The study's second image is the same object as the phantom's, which is why the file read
    // back below can be compared with f.imagem.
    f.estudo->imagem2 = f.imagem;
    ASSERT_TRUE(j.salvar());
    // The case folder, the volume as read and the project files.
    const QStringList arquivos = QDir(caso).entryList(QDir::Files);
    for (const char* n : {"Volume.dquz", "paciente.cef", "paciente.plan", "projeto.json"})
        EXPECT_TRUE(arquivos.contains(QString::fromLatin1(n))) << n << " " << arquivos.join(' ').toStdString();
    vtkNew<vtkImageData> lido;
    QString erro;
    // Reading the volume back proves more than its presence: size, spacing and the highest voxel
    // value must survive the trip through the file.
    ASSERT_TRUE(ozra::volume::lerMetaImage(caso + "/Volume.dquz", lido, &erro)) << erro.toStdString();
    int d[3];
    lido->GetDimensions(d);
    EXPECT_EQ(d[0], 64);
    EXPECT_EQ(d[2], 64);
    EXPECT_DOUBLE_EQ(lido->GetSpacing()[0], f.imagem->GetSpacing()[0]);
    EXPECT_EQ(lido->GetScalarRange()[1], f.imagem->GetScalarRange()[1]);
    // Once the case volume exists the study counts as converted, so a later save has no reason to
    // write the volume again.
    EXPECT_FALSE(f.estudo->naoConvertido);
    EXPECT_FALSE(f.estudo->alterado);
    // No routine panel stands in for the save any more.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->findChild<QPushButton*>(QStringLiteral("btnGerar3d")));

    // A case folder that cannot be made: the user is told, nothing is
    // written and the study stays as it was.
    const QString bloqueado = a.caso + QStringLiteral("/arquivo");
    // A plain file takes the place of the parent folder. No folder can be created below a file, so
    // making arquivo/caso_imagens fails on every platform.
    gravarArquivo(bloqueado, "x");
    f.estudo->pastaCaso = bloqueado + QStringLiteral("/caso_imagens");
    // The successful save above cleared both flags. They are set again so that the checks below
    // can tell a study left alone from one that was half saved.
    f.estudo->naoConvertido = true;
    f.estudo->alterado = true;
    // Clearing the earlier messages lets the check below demand exactly one message for this save.
    a.roteiro.mostradas.clear();
    EXPECT_FALSE(j.salvar());
    EXPECT_TRUE(f.estudo->naoConvertido);
    EXPECT_TRUE(f.estudo->alterado);
    ASSERT_EQ(a.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(a.roteiro.mostradas.first().texto.contains("caso_imagens"))
        << a.roteiro.mostradas.first().texto.toStdString();
}

TEST(SalvarJanela, WithoutAStudyTheSaveDoesNothing) {
    Ambiente a;
    QUZ3dView j;
    // With no current study the save must return false without a message, since there is nothing
    // to ask about or to report.
    configuracaoGlobal()->volumeAtual = nullptr;
    EXPECT_FALSE(j.salvar());
    EXPECT_TRUE(a.roteiro.mostradas.isEmpty());
}

TEST(SalvarJanela, ANamedPanePictureLandsInTheImagesFolderAndTheGallery) {
    Ambiente a;
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    const QString estudo = pastaPessoal() + QStringLiteral("/salvar-janela/estudo");
    // The picture folder is the study path with "_imagens" added. It is emptied first so that
    // exactly one picture can be expected after the capture.
    QDir(estudo + "_imagens").removeRecursively();
    f.estudo->pastaEstudo = estudo;
    f.estudo->arquivoUnico = false;
    // A pane name that tries to leave the folder stays one file name in it.
    j.salvarImg(QStringLiteral("../3D"), 0);
    const QStringList jpg = QDir(estudo + "_imagens").entryList({"*.jpg"}, QDir::Files);
    ASSERT_EQ(jpg.size(), 1);
    EXPECT_TRUE(jpg.first().endsWith("3D.jpg")) << jpg.first().toStdString();
    EXPECT_FALSE(jpg.first().contains('/'));
    // A QImage that fails to load has width 0, so this shows that the file is a readable picture
    // and not just a name in the folder.
    EXPECT_GT(QImage(estudo + "_imagens/" + jpg.first()).width(), 0);
    const QStringList galeria = j.ui->widGaleria->imagens();
    ASSERT_EQ(galeria.size(), 1);
    // The gallery holds paths, so only the file name is compared with the one found in the folder.
    EXPECT_EQ(QFileInfo(galeria.first()).fileName(), jpg.first());
}

namespace {

/// A report editor window that answers the close as its user would.
class EditorTeste : public QWidget {
public:
    explicit EditorTeste(bool aceita) : m_aceita(aceita) {}
    int perguntas = 0;
    void aceitar() { m_aceita = true; }

protected:
    void closeEvent(QCloseEvent* e) override {
        ++perguntas;
        if (m_aceita)
            e->accept();
        else
            e->ignore();
    }

private:
    bool m_aceita;
};

// Builds a curve of three points for the vector and template tests. The element list is tied to
// its study before the curve is added. The points differ in every coordinate, and the last has z =
// 9.5, so swapped axes or a z cut to a whole number would show after a round trip.
CAtor* curvaComPontos(CVolumeCTR& estudo, const QString& nome, int cor, double espessura) {
    estudo.elementos->volume = &estudo;
    CAtor* a = estudo.elementos->adicionarCurva(nome);
    a->cor = cor;
    a->espessura = espessura;
    a->curva->adicionarPonto(0, 1, 2, 3);
    a->curva->adicionarPonto(0, 4, 5, 6);
    a->curva->adicionarPonto(0, 7, 8, 9.5);
    return a;
}

/// Answers the save-as-template wizard as the user would: "Fechar e
/// Salvar" pressed and `caminho` given to its file dialog (empty: cancelled).
CInteracaoUsuarioRoteiro::RespostaDialogo salvarTemplateEm(CInteracaoUsuarioRoteiro& roteiro, const QString& caminho) {
    return [&roteiro, caminho](QDialog* d) {
        auto* w = qobject_cast<CfrmSalvarTemplate*>(d);
        if (!w) return 0;
        // The file answer is queued before the click, because the click opens the file dialog and
        // does not return until that has been answered.
        roteiro.responderArquivo(caminho);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnSalvar")), Qt::LeftButton);
        return w->result();
    };
}

}  // namespace

TEST(SalvarJanela, AReportEditorThatRefusesKeepsTheWindowAndTheStudyAsTheyAre) {
    Ambiente a;
    QUZ3dView j;
    Fantasma f(&j);
    f.estudo->pastaCaso = a.caso;
    f.estudo->alterado = true;
    // A report editor with changes: its own save question comes first.
    QPointer<ReportEditorWindow> editor = new ReportEditorWindow();
    auto* documento = new CPaginaImpressao();
    editor->setReport(documento, ReportEditorRequest());
    editor->markDirty();
    editor->show();
    j.show();
    // Only one answer is queued. The editor's question takes it, and the refusal must stop the
    // close before the study's own question, which would have no answer waiting.
    a.roteiro.responder(CInteracaoUsuario::Cancelar);
    EXPECT_FALSE(j.close());
    EXPECT_TRUE(j.isVisible());
    EXPECT_TRUE(editor && editor->isVisible());
    // Counts the editor's question in either language by its full text, apart from the study's
    // question, which perguntas() counts.
    auto doEditor = [&] {
        int n = 0;
        for (const auto& m : a.roteiro.mostradas)
            n += m.texto == QLatin1String("Salvar o relatorio?") || m.texto == QLatin1String("Save the report?");
        return n;
    };
    EXPECT_EQ(doEditor(), 1);
    EXPECT_EQ(perguntas(a.roteiro), 0);  // no save question of the study after the refusal
    EXPECT_TRUE(f.estudo->alterado);
    EXPECT_FALSE(a.geometriaGravada());
    EXPECT_TRUE(a.arquivosCaso().isEmpty());
    // Once the editor lets go (No), the study's question follows and the
    // window closes.
    a.roteiro.responder(CInteracaoUsuario::Nao);
    // Two answers of No are needed, and their order matters: the first goes to the editor, the
    // second to the study.
    a.roteiro.responder(CInteracaoUsuario::Nao);
    EXPECT_TRUE(j.close());
    // Both counts run over the whole test: one editor question from the refused close plus one
    // from this close gives 2, while the study was asked only now.
    EXPECT_EQ(doEditor(), 2);
    EXPECT_EQ(perguntas(a.roteiro), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
}

TEST(SalvarJanela, TheCloudWorkstationClosesWithTheWindow) {
    Ambiente a;
    QUZ3dView j;
    QPointer<CfrmProcessosWorkstation> nuvem = new CfrmProcessosWorkstation(&j);
    // Constructing the workstation registers it as the current one. The window finds it that way,
    // as the second half shows with a workstation that has no parent.
    ASSERT_EQ(workstationAtual(), nuvem.data());
    nuvem->show();
    j.show();
    EXPECT_TRUE(j.close());
    EXPECT_EQ(workstationAtual(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(nuvem.isNull());
    // A workstation waiting on a request defers its close: it hides, drops
    // its registration, and the window still closes.
    QPointer<CfrmProcessosWorkstation> ocupada = new CfrmProcessosWorkstation(nullptr);
    ocupada->show();
    {
        // The guard marks the workstation busy until the end of this block. The window k is
        // declared after it and so is destroyed first, while the workstation is still busy.
        CfrmProcessosWorkstation::GuardaOcupado guarda(ocupada);
        QUZ3dView k;
        k.show();
        EXPECT_TRUE(k.close());
        EXPECT_EQ(workstationAtual(), nullptr);
        EXPECT_FALSE(ocupada->isVisible());
        // The close is remembered, not lost: it is carried out once the guard has gone.
        EXPECT_TRUE(ocupada->fechamentoPendente());
    }
    // Waits at most 100 times 10 ms, about one second, for the delayed close. The loop ends early
    // when the QPointer turns null, and deferred deletes are sent by hand as in the rest of the
    // file.
    for (int i = 0; i < 100 && ocupada; ++i) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(ocupada.isNull()) << "closed once the operation ended";
}

TEST(SalvarJanela, TheCurrentCurveIsSavedAsANamedVector) {
    Ambiente a;
    QUZ3dView j;
    Fantasma f(&j);
    const QString pasta = pastaVetores();
    // Vector files from an earlier run are removed, because the checks below count the library's
    // entries and the files matching *x.vec.
    for (const char* n : {"Meu canal.vec", "_x.vec"}) QFile::remove(pasta + n);
    curvaComPontos(*f.estudo, QStringLiteral("Canal"), 0x12AB34, 0.7);
    const std::size_t antes = j.dados()->vetores()->size();

    // The answer false means cancelled. The text given with it must be ignored, so the library
    // keeps its size.
    a.roteiro.responderTexto(false, QStringLiteral("Cancelado"));
    j.salvarVetorComo();
    EXPECT_EQ(j.dados()->vetores()->size(), antes);
    ASSERT_EQ(a.roteiro.textosPedidos.size(), 1);
    EXPECT_EQ(a.roteiro.textosPedidos.first().titulo, QStringLiteral("Vectors"));
    EXPECT_EQ(a.roteiro.textosPedidos.first().rotulo, QStringLiteral("Nome :"));

    // The spaces around the name are deliberate input: they must be trimmed from both the file
    // name and the stored name.
    a.roteiro.responderTexto(true, QStringLiteral(" Meu canal "));
    j.salvarVetorComo();
    ASSERT_TRUE(QFile::exists(pasta + "Meu canal.vec"));
    // Read back from disk, not from the library in memory, so that name, colour and thickness are
    // shown to be in the file.
    const CVetor lido = lerArquivoVetor(QStringLiteral("Meu canal.vec"));
    EXPECT_EQ(lido.nome, QStringLiteral("Meu canal"));
    EXPECT_EQ(lido.cor, 0x12AB34);
    EXPECT_DOUBLE_EQ(lido.espessura, 0.7);
    ASSERT_EQ(j.dados()->vetores()->size(), antes + 1);
    EXPECT_EQ(j.dados()->vetores()->back().nome, QStringLiteral("Meu canal"));
    // Saved again under the same name, the library keeps one.
    a.roteiro.responderTexto(true, QStringLiteral("Meu canal"));
    j.salvarVetorComo();
    EXPECT_EQ(j.dados()->vetores()->size(), antes + 1);
    // A name that tries to leave the folder stays one file in it.
    a.roteiro.responderTexto(true, QStringLiteral("../x"));
    j.salvarVetorComo();
    EXPECT_FALSE(QFile::exists(pasta + "../x.vec"));
    EXPECT_EQ(QDir(pasta).entryList({"*x.vec"}, QDir::Files).size(), 1);
}

TEST(SalvarJanela, ACurveSavedAsATemplateComesBackWithItsPoints) {
    Ambiente a;
    QUZ3dView j;
    Fantasma f(&j);
    const QString arquivo = caminhoDados(QStringLiteral("templates")) + QStringLiteral("/guia teste.tpt");
    QFile::remove(arquivo);
    CAtor* curva = curvaComPontos(*f.estudo, QStringLiteral("Guia"), 0xFF0000, 1);
    QListWidget* lista = j.ui->widElementos->listaAtores();
    // The index in the study's element list serves as the row in the list widget. It is used only
    // if the widget has an item for it, otherwise -1 makes the next check stop the test.
    const int linha = j.ui->widElementos->itemAtor(f.estudo->elementos->elementos.indexOf(curva))
                          ? f.estudo->elementos->elementos.indexOf(curva)
                          : -1;
    ASSERT_GE(linha, 0);
    // The save-as-template command works on the selected element, so the curve's row must be
    // current before it is called.
    lista->setCurrentRow(linha);

    // A cancelled file dialog writes nothing.
    a.roteiro.responderDialogo(salvarTemplateEm(a.roteiro, QString()));
    j.salvarComoTemplate();
    EXPECT_EQ(a.roteiro.dialogosExecutados, 1);
    EXPECT_EQ(a.roteiro.arquivosSalvarPedidos.size(), 1);
    EXPECT_FALSE(QFile::exists(arquivo));

    // The name chosen without its suffix gets ".tpt".
    a.roteiro.responderDialogo(salvarTemplateEm(a.roteiro, arquivo.chopped(4)));
    j.salvarComoTemplate();
    ASSERT_TRUE(QFile::exists(arquivo));

    // Several files at once, one of them holding no point: each good one
    // becomes a curve, the empty one is named to the user.
    const QString vazio = caminhoDados(QStringLiteral("templates")) + QStringLiteral("/vazio teste.tpt");
    QFile v(vazio);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    // This file has content but no points, so it opens without error and still has to be turned
    // down.
    v.write("novo");
    v.close();
    const int antes = f.estudo->elementos->elementos.size();
    const int avisos = a.roteiro.mostradas.size();
    // The good file is listed twice, on both sides of the empty one. Both copies count, giving two
    // new curves, and the bad file in the middle must not stop the one after it.
    a.roteiro.responderArquivos({arquivo, vazio, arquivo});
    j.inserirTemplate();
    ASSERT_EQ(f.estudo->elementos->elementos.size(), antes + 2);
    // New curves go to the end of the list, so they stand at the old size and the place after it.
    for (int k : {antes, antes + 1}) {
        const CAtor* nova = f.estudo->elementos->elementos.at(k);
        ASSERT_TRUE(nova && nova->curva);
        // The name comes from the file, not from the curve that was saved, which was called
        // "Guia".
        EXPECT_EQ(nova->nome, QStringLiteral("guia teste"));
        ASSERT_EQ(nova->curva->itens.size(), 3);
        EXPECT_DOUBLE_EQ(nova->curva->itens[2].z, 9.5);
        EXPECT_DOUBLE_EQ(nova->curva->itens[1].x, 4);
        EXPECT_TRUE(nova->ator->GetVisibility());
    }
    // One message covers the whole selection, and it names only the file that gave no curve.
    ASSERT_EQ(a.roteiro.mostradas.size(), avisos + 1);
    EXPECT_TRUE(a.roteiro.mostradas.last().texto.contains(QStringLiteral("vazio teste.tpt")));
    EXPECT_FALSE(a.roteiro.mostradas.last().texto.contains(QStringLiteral("guia teste.tpt")));
    // The dialog starts in the templates folder; cancelling inserts nothing.
    EXPECT_EQ(a.roteiro.arquivosPedidos.last().pasta, caminhoDados(QStringLiteral("templates")));
    j.inserirTemplate();
    EXPECT_EQ(f.estudo->elementos->elementos.size(), antes + 2);
}

TEST(SalvarJanela, ACaptureWithoutItsSoundFileGoesOnInSilence) {
    Ambiente a;
    QUZ3dView j;
    const QString som = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("camera.wav"));
    // The case depends on camera.wav being absent beside the test program. If it were there, the
    // checks below would prove nothing about the silent path.
    ASSERT_FALSE(QFile::exists(som));
    // A missing sound is reported only by the return value. The user sees no message, as the last
    // check confirms.
    EXPECT_FALSE(j.tocarSomCamera());
    j.salvarImagemAtual(77);  // no pane of that code: nothing captured, nothing played
    EXPECT_TRUE(a.roteiro.mostradas.isEmpty());
}

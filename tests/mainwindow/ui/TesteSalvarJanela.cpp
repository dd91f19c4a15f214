// The window's save command and the close of the window with a changed
// study: the question, its three answers, the automatic save, a save that
// fails, and a study read straight from DICOM.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "panels/CGaleriaWidget.h"
#include "ui_QUZ3dView.h"
#include "stores/CBuildPST.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSettings>

using namespace ozra::teste;

namespace {

struct Ambiente {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    QString caso = pastaPessoal() + QStringLiteral("/salvar-janela/caso_imagens");

    Ambiente() {
        QDir(caso).removeRecursively();
        QDir().mkpath(caso);
        cfg->gravarValor(QStringLiteral("AutoSave"), QStringLiteral("N"), false);
        QSettings(cfg->caminhoJanelas(), QSettings::IniFormat).remove(QStringLiteral("Janela_principal"));
    }
    ~Ambiente() {
        CInteracaoUsuario::instalar(antes);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->findChild<QPushButton*>(QStringLiteral("btnGerar3d"))) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool geometriaGravada() const {
        return QSettings(cfg->caminhoJanelas(), QSettings::IniFormat).contains(QStringLiteral("Janela_principal/larg"));
    }
    QStringList arquivosCaso() const { return QDir(caso).entryList(QDir::Files); }
};

int perguntas(const CInteracaoUsuarioRoteiro& r) {
    int n = 0;
    for (const auto& m : r.mostradas)
        if (m.texto.startsWith(QLatin1String("Salvar dados?")) || m.texto.startsWith(QLatin1String("Save project?")))
            ++n;
    return n;
}

}  // namespace

TEST(SalvarJanela, ClosingWithChangesAsksAndFollowsTheAnswer) {
    const struct {
        const char* nome;
        bool alterado;
        const char* autoSave;
        int resposta;  // 0: no question expected
        bool bloquear;      // the case file cannot be written
        bool naoConvertido;  // read straight from DICOM
        bool fecha, salvo, pergunta;
    } casos[] = {
        {"Save saves and closes", true, "N", CInteracaoUsuario::Sim, false, false, true, true, true},
        {"Discard closes without saving", true, "N", CInteracaoUsuario::Nao, false, false, true, false, true},
        {"Cancel keeps the window", true, "N", CInteracaoUsuario::Cancelar, false, false, false, false, true},
        {"AutoSave saves without asking", true, "S", 0, false, false, true, true, false},
        {"an unchanged study asks nothing", false, "N", 0, false, false, true, false, false},
        {"a failed save keeps the window", true, "N", CInteracaoUsuario::Sim, true, false, false, false, true},
        {"a study without its volume keeps the window", true, "N", CInteracaoUsuario::Sim, false, true, false, false,
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        a.cfg->gravarValor(QStringLiteral("AutoSave"), QString::fromLatin1(c.autoSave), false);
        if (c.bloquear) ASSERT_TRUE(QDir().mkpath(a.caso + "/paciente.cef/bloqueio"));
        QUZ3dView j;
        Fantasma f(&j);
        f.estudo->pastaCaso = a.caso;
        f.estudo->alterado = c.alterado;
        f.estudo->naoConvertido = c.naoConvertido;
        if (c.resposta) a.roteiro.responder(c.resposta);
        j.show();
        const bool fechou = j.close();
        EXPECT_EQ(fechou, c.fecha);
        EXPECT_EQ(j.isVisible(), !c.fecha);
        EXPECT_EQ(perguntas(a.roteiro), c.pergunta ? 1 : 0);
        // A failed save still writes every file it can.
        EXPECT_EQ(QFileInfo(a.caso + "/paciente.plan").isFile(), c.salvo || c.bloquear);
        EXPECT_EQ(QFileInfo(a.caso + "/paciente.cef").isFile(), c.salvo);
        // A study still changed after the close is one the user kept.
        EXPECT_EQ(f.estudo->alterado, c.alterado && !c.salvo);
        // A refused close leaves the geometry file as it was.
        EXPECT_EQ(a.geometriaGravada(), c.fecha);
        if (c.bloquear) {
            // The user was told which file failed.
            ASSERT_GE(a.roteiro.mostradas.size(), 2);
            EXPECT_TRUE(a.roteiro.mostradas.last().texto.contains("paciente.cef"));
        }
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
    acao->trigger();
    EXPECT_FALSE(f.estudo->alterado);
    EXPECT_TRUE(a.arquivosCaso().contains("paciente.plan"));
    EXPECT_TRUE(a.arquivosCaso().contains("projeto.json"));
}

TEST(SalvarJanela, AStudyReadStraightFromDicomOpensTheGenerateRoutineAndWritesNothing) {
    Ambiente a;
    QUZ3dView j;
    Fantasma f(&j);
    f.estudo->pastaCaso = a.caso;
    f.estudo->alterado = true;
    f.estudo->naoConvertido = true;
    EXPECT_FALSE(j.salvar());
    EXPECT_TRUE(a.arquivosCaso().isEmpty());
    EXPECT_TRUE(f.estudo->alterado);
    int paineis = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QPushButton*>(QStringLiteral("btnGerar3d"))) ++paineis;
    EXPECT_EQ(paineis, 1);
}

TEST(SalvarJanela, WithoutAStudyTheSaveDoesNothing) {
    Ambiente a;
    QUZ3dView j;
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
    QDir(estudo + "_imagens").removeRecursively();
    f.estudo->pastaEstudo = estudo;
    f.estudo->arquivoUnico = false;
    // A pane name that tries to leave the folder stays one file name in it.
    j.salvarImg(QStringLiteral("../3D"), 0);
    const QStringList jpg = QDir(estudo + "_imagens").entryList({"*.jpg"}, QDir::Files);
    ASSERT_EQ(jpg.size(), 1);
    EXPECT_TRUE(jpg.first().endsWith("3D.jpg")) << jpg.first().toStdString();
    EXPECT_FALSE(jpg.first().contains('/'));
    EXPECT_GT(QImage(estudo + "_imagens/" + jpg.first()).width(), 0);
    const QStringList galeria = j.ui->widGaleria->imagens();
    ASSERT_EQ(galeria.size(), 1);
    EXPECT_EQ(QFileInfo(galeria.first()).fileName(), jpg.first());
}

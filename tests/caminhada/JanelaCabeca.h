#pragma once
// The real main window over the phantom head, opened as a user opens it
// (the open button, the chooser answered with a file of the series), for
// the walks that check what the window tells and shows: the controls are
// found by their object names and clicked with QTest, the questions are
// answered through the question seam, and each step leaves a screenshot in
// the build folder's screenshots/caminhada-2/.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "mainwindow/ui/ApoioAbertura.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/CabecaFantasma.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace ozra::teste {

class JanelaCabeca : public ::testing::Test {
protected:
    /// `idioma`: the interface language of the window the test builds.
    void preparar(const char* idioma) {
        cfg = prepararAbertura();
        cfg->idioma = QLatin1String(idioma);
        antes = CInteracaoUsuario::instalar(&roteiro);
        // The data the program ships, as the program finds it beside itself.
        ozra::dados::definirPastaDistribuida(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"));
        raiz = pastaPessoal() + QStringLiteral("/caminhada-2");
        QDir(raiz).removeRecursively();
        serie = raiz + QStringLiteral("/cabeca");
        ASSERT_EQ(cabeca.gravar(serie).size(), cabeca.fatias);
    }
    void TearDown() override {
        if (j) {
            if (j->estudo()) j->estudo()->alterado = false;
            j->close();
            j.reset();
        }
        CInteracaoUsuario::instalar(antes);
        ozra::dados::definirPastaDistribuida(QString());
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
    }

    /// The window built, sized `largura` x `altura` and shown.
    void mostrar(int largura, int altura) {
        j = std::make_unique<QUZ3dView>();
        j->resize(largura, altura);
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        esperar(50);
    }
    /// The open button, answered with a file of the series.
    void abrir() {
        roteiro.responderArquivo(serie + QStringLiteral("/IM0060.dcm"));
        clicar("btnAbrir");
        ASSERT_TRUE(j->estudo()) << "the open button opened nothing";
        esperar(200);
    }

    static void esperar(int ms = 30) {
        QTest::qWait(ms);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    template <class W = QWidget>
    W* controle(const char* nome) {
        W* w = j->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    void clicar(const char* nome) {
        auto* b = controle<QAbstractButton>(nome);
        ASSERT_TRUE(b);
        clicar(b);
    }
    static void clicar(QAbstractButton* b) {
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString() << " cannot be clicked";
        QTest::mouseClick(b, Qt::LeftButton);
        esperar();
    }
    /// The pane's VTK widget.
    QVTKOpenGLNativeWidget* painel(int lado) const {
        CFormBuilder* b = j->builderDoLado(lado);
        return b ? b->janelaVTK() : nullptr;
    }
    /// Texts of the messages shown since the last call.
    QStringList textos() {
        QStringList r;
        for (const auto& m : roteiro.mostradas) r << m.texto;
        roteiro.mostradas.clear();
        return r;
    }
    /// The whole screen as the user sees it (the window and the dialogs
    /// over it) saved as screenshots/caminhada-2/<nome>.png.
    void foto(const QString& nome) {
        esperar();
        if (j)
            for (CFormBuilder* b : j->formBuilders()) b->renderJan();
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/caminhada-2");
        QDir().mkpath(pasta);
        QScreen* tela = QGuiApplication::primaryScreen();
        ASSERT_TRUE(tela);
        EXPECT_TRUE(tela->grabWindow(0).save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png")))
            << nome.toStdString();
    }

    CConfiguracaoGlobal* cfg = nullptr;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
    QString raiz, serie;
    CabecaFantasma cabeca;
    std::unique_ptr<QUZ3dView> j;
};

}  // namespace ozra::teste

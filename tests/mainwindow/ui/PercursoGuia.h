#pragma once
// The guided implant-guide flow walked as a user walks it in the shown main
// window: the elements tab, the implant section, the implant button and its
// one entry, then each step's own control in the guide panel and its
// primary button. The question seam answers the implant entry's menu and
// the guide file's chooser.

#include "app/CInteracaoUsuarioRoteiro.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "planning/GuideCropWidget.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace ozra::teste {

struct PercursoGuia {
    QUZ3dView& j;
    CInteracaoUsuarioRoteiro& roteiro;
    GuideCropWidget* painel = nullptr;

    PercursoGuia(QUZ3dView& janela, CInteracaoUsuarioRoteiro& r)
        : j(janela), roteiro(r), painel(janela.findChild<GuideCropWidget*>(QStringLiteral("GuideCropWidget"))) {
        EXPECT_TRUE(painel);
    }
    /// A click on `w` (on a check box's indicator, which a click past its
    /// text misses).
    static void clicar(QWidget* w) {
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        if (qobject_cast<QCheckBox*>(w))
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
        else
            QTest::mouseClick(w, Qt::LeftButton);
    }
    /// The elements tab, its implant section, the implant button and "Implante".
    void iniciar() {
        auto* abas = j.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        ASSERT_TRUE(abas);
        const int aba = abas->indexOf(j.findChild<QWidget*>(QStringLiteral("tabAtores")));
        ASSERT_GE(aba, 0);
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(aba).center());
        QToolButton* implante = j.ui->widElementos->botaoAdicionarImplante();
        ASSERT_TRUE(implante);
        if (!implante->isVisible()) clicar(j.findChild<QPushButton*>(QStringLiteral("btnACCPino")));
        roteiro.responderMenu([](QMenu* m) { return m->actions().value(0); });
        clicar(implante);
        ASSERT_TRUE(j.fluxoGuia().ativo);
        ASSERT_TRUE(painel->isVisible());
    }
    void proximo() { clicar(painel->botaoPrincipal()); }
    void arcada(int id) { clicar(painel->botaoArcada(id)); }
    void modo(int id) { clicar(painel->botaoModo(id)); }
    /// A click on the tooth list's entry "Dente <fdi>".
    void dente(int fdi) {
        QListWidget* lista = painel->listaDentes();
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->data(Qt::UserRole).toInt() == fdi) {
                lista->scrollToItem(lista->item(i));
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                  lista->visualItemRect(lista->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no entry for tooth " << fdi;
    }
    /// Browse, answered with `arquivo`.
    void guia(const QString& arquivo) {
        roteiro.responderArquivo(arquivo);
        clicar(painel->botaoProcurar());
    }
    /// From the implant button to the import step: upper arch, manual
    /// mode, tooth `fdi`.
    void ateImportacao(int fdi = 11) {
        iniciar();
        arcada(1);
        proximo();
        modo(2);
        proximo();
        dente(fdi);
        proximo();
        EXPECT_EQ(j.fluxoGuia().etapa, 4);
    }
    /// On to the implant step: the guide `arquivo`, the crop kept as it is.
    void ateImplante(const QString& arquivo) {
        ateImportacao();
        guia(arquivo);
        proximo();
        proximo();
        EXPECT_EQ(j.fluxoGuia().etapa, 6);
    }
};

}  // namespace ozra::teste

// The planning panel alone: a phase's double click names the pane its name
// sets up and hands that to the window's hook, only while the pane it needs
// is shown.

#include "mainwindow/ui/ApoioPaineis.h"
#include "panels/CPlanejamentoWidget.h"

#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include <optional>

using ozra::teste::prepararPaineis;

TEST(PainelPlanejamento, ADoubleClickedPhaseHandsItsPaneAndNamePiecesToTheWindow) {
    prepararPaineis();
    const struct {
        const char* nome;
        bool panVisivel, cortesVisivel;
        int lado;  // -1: the hook is not called
    } casos[] = {
        {"3d_x_40_1", false, false, 0},
        {"Axi_3x4_40_2", false, false, 3},
        {"CORO_x_30_1", false, false, 1},
        {"sagi", false, false, 2},
        {"Pan_x_30_1", true, false, 4},
        {"Pan_x_30_1", false, true, -1},
        {"Cortes_3x4_40_2", false, true, 8},
        {"ctsf_2x2_20_1", false, true, 8},
        {"Md_3x4_40_2", true, false, -1},
        {"Planejamento_1_2_3", true, true, -1},
        {"", true, true, -1},
    };
    for (const auto& c : casos) {
        CPlanejamentoWidget painel;
        QObject janela;
        std::optional<int> lado;
        QStringList partes;
        ChamadasPlanejamento chamadas;
        chamadas.janela = &janela;
        chamadas.panVisivel = [&c] { return c.panVisivel; };
        chamadas.cortesVisivel = [&c] { return c.cortesVisivel; };
        chamadas.aplicarFaseNoLado = [&](int l, const QStringList& p) {
            EXPECT_FALSE(lado) << "called once";
            lado = l;
            partes = p;
        };
        painel.setChamadas(std::move(chamadas));
        QTreeWidgetItem item({QString::fromLatin1(c.nome)});
        painel.faseDuploClique(&item, 0);
        EXPECT_EQ(lado.value_or(-1), c.lado) << c.nome;
        if (lado) {
            EXPECT_EQ(partes, QString::fromLatin1(c.nome).split(QLatin1Char('_'))) << c.nome;
        }
    }
    // Without a window to ask, a double click does nothing.
    CPlanejamentoWidget sozinho;
    bool chamado = false;
    ChamadasPlanejamento semJanela;
    semJanela.aplicarFaseNoLado = [&](int, const QStringList&) { chamado = true; };
    sozinho.setChamadas(std::move(semJanela));
    QTreeWidgetItem item({QStringLiteral("Axi_3x4_40_2")});
    sozinho.faseDuploClique(&item, 0);
    EXPECT_FALSE(chamado);
}

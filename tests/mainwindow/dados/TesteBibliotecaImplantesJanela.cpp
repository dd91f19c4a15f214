// The implant library tried as a new user tries it, in this test's fresh
// HOME: the first start ships the generic library and the guided flow's
// implant step opens the library dialog on it; with that folder gone the
// dialog opens on its hints; "Open folder..." on a library of one's own
// lists it, a search and a favourite work, and "Use implant" puts the
// chosen implant into the study. Everything is reached by clicking the
// window's and the dialog's controls.
#include "../ui/ApoioPaineis.h"
#include "../ui/FantasmaJanela.h"
#include "../ui/PercursoGuia.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/DadosDistribuidos.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "planning/BibliotecaTeste.h"
#include "planning/CDlgImportaImplante.h"
#include "planning/CatalogoImplantes.h"
#include "planning/GuideCropWidget.h"
#include "stores/CAtor.h"
#include "support/AmbienteTeste.h"
#include "support/MalhasTeste.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace ozra::teste;

namespace {

template <class T>
T* controle(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_TRUE(c) << nome;
    return c;
}

QString rotulo(QWidget* w, const char* nome) {
    QLabel* l = controle<QLabel>(w, nome);
    return l ? l->text() : QString();
}

}  // namespace

TEST(BibliotecaImplantesJanela, ANewUserOpensTheShippedLibraryFromTheGuideFlowThenTheirOwnAndUsesAnImplant) {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    cfg->idioma = QStringLiteral("en-us");
    ozra::dados::definirPastaDistribuida(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"));
    RoteiroInstalado r;
    const QString generica = QDir::cleanPath(cfg->pastaDados + QStringLiteral("implantes"));
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        // The first start shipped the library and made it the dialog's folder.
        EXPECT_EQ(lerUltimaPasta(), generica);
        Fantasma f(&j, 0, 1.0, 64);
        f.estudo->dados = j.dados();
        f.estudo->elementos->volume = f.estudo.get();
        f.estudo->pastaEstudo = pastaPessoal() + QStringLiteral("/estudo");
        f.ligarMontado(j);
        CVolumeCTR& e = *f.estudo;

        QToolButton* implante = j.ui->widElementos->botaoAdicionarImplante();
        ASSERT_TRUE(implante);
        // The elements tab of the side panel, then its implant section.
        QTabWidget* abas = controle<QTabWidget>(&j, "tabWidget");
        ASSERT_TRUE(abas);
        const int aba = abas->indexOf(controle<QWidget>(&j, "tabAtores"));
        ASSERT_GE(aba, 0);
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(aba).center());
        if (!implante->isVisible()) QTest::mouseClick(controle<QPushButton>(&j, "btnACCPino"), Qt::LeftButton);
        ASSERT_TRUE(implante->isVisible());
        auto* guia = j.findChild<GuideCropWidget*>(QStringLiteral("GuideCropWidget"));
        ASSERT_TRUE(guia);
        // The implant button's one entry, then each step's choice and the
        // panel's next button; the last step runs the dialog.
        const QString arquivoGuia = pastaPessoal() + QStringLiteral("/guia.stl");
        gravarArquivo(arquivoGuia, stlBinario());
        PercursoGuia percurso(j, r.roteiro);
        auto implantes = [&] {
            int n = 0;
            for (const CAtor* a : e.elementos->elementos) n += a->tipo == 10;
            return n;
        };
        auto percorrerFluxo = [&](std::function<void(CDlgImportaImplante&)> usar) {
            percurso.ateImplante(arquivoGuia);
            ASSERT_TRUE(j.fluxoGuia().ativo);
            int executados = 0;
            r.roteiro.responderDialogo([&](QDialog* d) {
                ++executados;
                auto* dialogo = qobject_cast<CDlgImportaImplante*>(d);
                EXPECT_TRUE(dialogo);
                if (!dialogo) return 0;
                EXPECT_EQ(dialogo->parentWidget(), &j);
                dialogo->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialogo));
                usar(*dialogo);
                return dialogo->result();
            });
            EXPECT_EQ(executados, 0) << "the library opens only at the last step";
            ASSERT_TRUE(guia->botaoAvancar()->isEnabled());
            percurso.proximo();
            EXPECT_EQ(executados, 1);
            EXPECT_FALSE(j.fluxoGuia().ativo) << "the flow ends with the dialog";
        };

        // 1. The shipped generic library: two lines of sixteen sizes.
        const int antes = implantes();
        percorrerFluxo([&](CDlgImportaImplante& d) {
            EXPECT_EQ(d.pastaBiblioteca(), generica);
            EXPECT_EQ(rotulo(&d, "lblPasta"), generica);
            EXPECT_EQ(d.catalogo().size(), 32u);
            QTreeWidget* lista = controle<QTreeWidget>(&d, "lstImplantes");
            EXPECT_EQ(lista->topLevelItemCount(), 32);
            QComboBox* fabricantes = controle<QComboBox>(&d, "cboFabricante");
            EXPECT_EQ(fabricantes->count(), 2);
            // The shipped folders read in the interface's language.
            EXPECT_EQ(fabricantes->itemText(1), "Generic");
            QComboBox* linhasCombo = controle<QComboBox>(&d, "cboLinha");
            EXPECT_EQ(linhasCombo->count(), 3);
            EXPECT_EQ(linhasCombo->itemText(1), "Cylindrical");
            EXPECT_EQ(linhasCombo->itemText(2), "Tapered");
            EXPECT_EQ(nomesDasLinhas(lista).first(), "Cylindrical 3.5x10");
            EXPECT_EQ(rotulo(&d, "lblTitulo"), "Cylindrical 3.5x10");
            EXPECT_GT(d.pontosPrevia(), 0);
            EXPECT_TRUE(rotulo(&d, "lblDetalhes").contains(QLatin1String("Detected dimensions: Diam. 3.5 x 10 mm")));
            QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning"));
            d.grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning/implant-library-shipped.png"));
            QTest::mouseClick(controle<QDialogButtonBox>(&d, "botoes")->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        EXPECT_EQ(implantes(), antes) << "cancelled: no implant added";

        // 2. The stored folder removed, no "_imagens" beside the study: the
        // hints; then a library of one's own, a search, a favourite, use.
        ASSERT_TRUE(QDir(generica).removeRecursively());
        const QString minha = pastaPessoal() + QStringLiteral("/Minha biblioteca");
        gravarBiblioteca(minha, {QStringLiteral("Vendor/Cone/RP/Cone_Regular-4.3x13.stl"),
                                 QStringLiteral("Vendor/Cone/NP/Cone_Narrow-3.5x10.stl"),
                                 QStringLiteral("Marca_A/impl-3,75X10.STL")});
        const QString escolhido = minha + QStringLiteral("/Vendor/Cone/RP/Cone_Regular-4.3x13.stl");
        r.roteiro.responderPasta(minha);
        percorrerFluxo([&](CDlgImportaImplante& d) {
            EXPECT_EQ(rotulo(&d, "lblTitulo"), "No implant loaded.");
            EXPECT_EQ(rotulo(&d, "lblResumo"), "Select a folder to load the library.");
            EXPECT_TRUE(d.catalogo().empty());
            QTest::mouseClick(controle<QPushButton>(&d, "btnAbrirPasta"), Qt::LeftButton);
            QTreeWidget* lista = controle<QTreeWidget>(&d, "lstImplantes");
            EXPECT_EQ(nomesDasLinhas(lista),
                      (QStringList{"impl 3,75X10", "Cone Narrow 3.5x10", "Cone Regular 4.3x13"}));
            QTest::keyClicks(controle<QLineEdit>(&d, "txtBusca"), QStringLiteral("4.3 VENDOR"));
            EXPECT_EQ(nomesDasLinhas(lista), QStringList{"Cone Regular 4.3x13"});
            EXPECT_EQ(d.arquivoSelecionado(), escolhido);
            QTest::mouseClick(controle<QPushButton>(&d, "btnFavorito"), Qt::LeftButton);
            ASSERT_EQ(lista->topLevelItemCount(), 1);
            EXPECT_EQ(lista->topLevelItem(0)->text(0), "*");
            controle<QLineEdit>(&d, "txtBusca")->clear();
            EXPECT_EQ(nomesDasLinhas(lista).first(), "Cone Regular 4.3x13") << "the favourite first";
            clicarLinha(lista, QStringLiteral("Cone Regular 4.3x13"));
            QPushButton* usar = controle<QDialogButtonBox>(&d, "botoes")->button(QDialogButtonBox::Ok);
            EXPECT_EQ(usar->text(), "Use implant");
            ASSERT_TRUE(usar->isEnabled());
            QTest::mouseClick(usar, Qt::LeftButton);
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.arquivoSelecionado(), escolhido);
        });
        ASSERT_EQ(r.roteiro.pastasPedidas.size(), 1);
        EXPECT_EQ(lerUltimaPasta(), minha);
        EXPECT_EQ(lerFavoritos(), QStringList{escolhido});
        EXPECT_EQ(lerRecentes(), QStringList{escolhido});
        // The path handed back became the study's new, selected implant.
        ASSERT_EQ(implantes(), antes + 1);
        const CAtor* novo = e.elementos->elementos.last();
        EXPECT_EQ(novo->tipo, 10);
        EXPECT_EQ(novo->nome, "Cone_Regular-4.3x13");
        EXPECT_TRUE(QFileInfo::exists(QDir(e.pastaEstudo).filePath(novo->arquivoModelo)));
        EXPECT_EQ(e.elementoSelecionado, e.elementos->elementos.size() - 1);
        for (const auto& pedido : r.roteiro.arquivosPedidos)
            EXPECT_EQ(pedido.titulo, "Select guide") << "no file question but the guide's: the dialog is the way in";

        j.desligarPaineis();
        if (f.cortes) f.cortes->editorDesenhos = nullptr;
    }
    cfg->idioma = QStringLiteral("pt-BR");
}

// The shipped findings catalogue on the example study, as a fresh install
// meets it: the example opens in the window, the planning panel's report
// form starts a finding, the phase dialog searches the shipped catalogue
// for "carie" and a result is chosen; then a detail is dictated through the
// AI dictation against the scripted realtime transcription and findings
// service, its row clicked and the dialog accepted. And the report form's
// items and details, built, reordered and pruned, saved from the File menu
// and found as left when the example is opened in a new window.
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "mainwindow/ui/CliqueMenu.h"
#include "mainwindow/ui/LaudoPlanejamento.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "support/AchadosVozTeste.h"
#include "support/AmbienteTeste.h"
#include "support/DitadoEditorTeste.h"
#include "support/PreparoPaineis.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "voice/ui/CfrmPesquisaDescricao.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

using namespace ozra::teste;

namespace {

QStringList nomesGrade(const QTableWidget* g) {
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i) r << (g->item(i, 0) ? g->item(i, 0)->text() : QString());
    return r;
}

void clicarLinha(QTableWidget* g, int linha) {
    QTableWidgetItem* c = g->item(linha, 0);
    ASSERT_TRUE(c) << linha;
    g->scrollToItem(c);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualItemRect(c).center());
}

/// The dialog that the click of `botao` in the report form opens, answered
/// by `acao` with its search form and phase text.
void responder(CInteracaoUsuarioRoteiro& roteiro, CfrmLaudoDinamico* form, const char* botao, bool inteligente,
               const std::function<int(CfrmPesquisaDescricao*, QTextEdit*)>& acao) {
    bool visto = false;
    roteiro.responderDialogo([&](QDialog* d) {
        visto = true;
        auto* p = d->findChild<CfrmPesquisaDescricao*>(QStringLiteral("frmPesquisaDescricao"));
        auto* texto = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
        EXPECT_TRUE(p && texto);
        if (!p || !texto) return int(QDialog::Rejected);
        d->show();
        if (inteligente) p->abas()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const int r = acao(p, texto);
        d->hide();
        return r;
    });
    auto* b = form->findChild<QPushButton*>(QLatin1String(botao));
    ASSERT_TRUE(b) << botao;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visto) << botao;
}

/// `j` shown with the study of `pasta` open.
bool mostrarEAbrir(QUZ3dView& j, const QString& pasta) {
    if (!mostrarJanela(j)) return false;
    j.abrirG(pasta);
    return j.estudo() && j.estudo()->imagemAtual();
}

}  // namespace

TEST(AchadosExemplo, TheShippedCatalogueIsSearchedAndDictatedIntoTheExamplesReport) {
    PrimeiroInicio inicio;
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    ProvedorIATeste provedor;
    ServicoAchadosTeste servico{provedor.ia};
    const int tempoConexao = temposReconhecimentoContinuo().conexaoMs.exchange(3000);
    CfrmPesquisaDescricao::limparAchadosSessao();
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarEAbrir(j, exemplo));
        // The catalogue the fresh install was given.
        ASSERT_GE(j.dados()->descricoes()->size(), 10);
        ASSERT_GE(j.dados()->regioes()->size(), 52);
        CfrmLaudoDinamico* form = abrirLaudoDinamico(j);
        ASSERT_TRUE(form);

        // A new item: "carie" typed key by key finds the shipped caries
        // (accents folded), a result is chosen and its text comes in.
        responder(inicio.roteiro, form, "btnNovoAchado", false, [&](CfrmPesquisaDescricao* p, QTextEdit* texto) {
            auto* caixa = p->findChild<QLineEdit*>(QStringLiteral("txtPesquisa"));
            auto* grade = p->findChild<QTableWidget*>(QStringLiteral("grdDescricao"));
            EXPECT_TRUE(caixa && grade);
            if (!caixa || !grade) return int(QDialog::Rejected);
            QTest::keyClicks(caixa, QStringLiteral("carie"));
            EXPECT_EQ(nomesGrade(grade),
                      (QStringList{"Nenhum", QString::fromUtf8("Cárie"), QString::fromUtf8("Cárie oclusal"),
                                   QString::fromUtf8("Cárie proximal"), QString::fromUtf8("Cárie recidivante")}));
            clicarLinha(grade, 3);
            EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Imagem hipodensa sugestiva de cárie proximal"));
            return int(QDialog::Accepted);
        });
        CFases* item = j.estudo()->faseAtual;
        ASSERT_TRUE(item);
        EXPECT_EQ(item->achado, QStringLiteral("CAPX"));
        ASSERT_GE(form->gradeItens()->rowCount(), 1);

        // A detail dictated: the transcription's phrase goes to the
        // findings service, which names a shipped description and tooth.
        servico.responderAchados(QString::fromUtf8("cárie oclusal no dente 36"),
                                 {achadoServico(QString::fromUtf8("Cárie oclusal"), QStringLiteral("36"),
                                                QString::fromUtf8("Primeiro molar inferior esquerdo (36)"),
                                                QString::fromUtf8("cárie oclusal no dente 36"))});
        clicarLinha(form->gradeItens(), 0);
        responder(inicio.roteiro, form, "btnNovoDetalhe", true, [&](CfrmPesquisaDescricao* p, QTextEdit* texto) {
            auto* iniciar = p->findChild<QPushButton*>(QStringLiteral("btnIniciarSessaoIA"));
            auto* tabela = p->findChild<QTableWidget*>(QStringLiteral("tblAchadosIA"));
            auto* regioes = p->findChild<QComboBox*>(QStringLiteral("cmbRegiao"));
            EXPECT_TRUE(iniciar && tabela && regioes);
            if (!iniciar || !tabela || !regioes) return int(QDialog::Rejected);
            QTest::mouseClick(iniciar, Qt::LeftButton);
            EXPECT_TRUE(provedor.confirmar(1));
            provedor.completo(QStringLiteral("a"), QString::fromUtf8("cárie oclusal no dente 36"));
            EXPECT_TRUE(esperarDitado([&] { return tabela->rowCount() == 1; }));
            if (tabela->rowCount() != 1) return int(QDialog::Rejected);
            EXPECT_EQ(tabela->item(0, 1)->text(), QString::fromUtf8("Cárie oclusal"));
            clicarLinha(tabela, 0);
            EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Imagem hipodensa sugestiva de cárie na face oclusal"));
            EXPECT_EQ(regioes->currentData().toString(), QStringLiteral("36"));
            EXPECT_EQ(regioes->currentText(), QString::fromUtf8("Primeiro molar inferior esquerdo (36)"));
            QTest::mouseClick(iniciar, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        CFases* detalhe = j.estudo()->faseAtual;
        ASSERT_TRUE(detalhe);
        EXPECT_NE(detalhe, item);
        EXPECT_EQ(detalhe->achado, QStringLiteral("CAOC"));
        EXPECT_EQ(detalhe->regiao, QStringLiteral("36"));
        EXPECT_EQ(detalhe->textoAnotacao(), QString::fromUtf8("Imagem hipodensa sugestiva de cárie na face oclusal"));
        j.estudo()->alterado = false;
    }
    CfrmPesquisaDescricao::limparAchadosSessao();
    temposReconhecimentoContinuo().conexaoMs = tempoConexao;
    EXPECT_EQ(servico.problemas(), QStringList());
}

namespace {

void clicarBotao(QWidget* dono, const char* nome) {
    auto* b = dono->findChild<QPushButton*>(QLatin1String(nome));
    ASSERT_TRUE(b) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

/// Each row of `g`: its text with the line break as " | ".
QStringList linhas(const QTableWidget* g) {
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i)
        r << (g->item(i, 0) ? g->item(i, 0)->text().replace(QLatin1Char('\n'), QStringLiteral(" | ")) : QString());
    return r;
}

}  // namespace

TEST(AchadosExemplo, TheExamplesDynamicReportIsAsLeftAfterSavingClosingAndOpeningAgain) {
    PrimeiroInicio inicio;
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    const auto aceitar = [&](const QString& texto) {
        inicio.roteiro.responderDialogo([texto](QDialog* d) {
            auto* caixa = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
            EXPECT_TRUE(caixa);
            if (caixa) caixa->setPlainText(texto);
            return int(QDialog::Accepted);
        });
    };
    QStringList itens, detalhes;
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarEAbrir(j, exemplo));
        CfrmLaudoDinamico* form = abrirFormularioLaudo(j);
        ASSERT_TRUE(form);
        QTableWidget* grade = form->gradeItens();
        ASSERT_EQ(grade->rowCount(), 0) << "a fresh example has no report items";
        for (const char* texto : {"primeiro", "segundo"}) {
            aceitar(QLatin1String(texto));
            clicarBotao(form, "btnNovoAchado");
        }
        ASSERT_EQ(grade->rowCount(), 2);
        // A detail under the second, which then moves above the first.
        clicarLinha(grade, 1);
        aceitar(QStringLiteral("detalhe de segundo"));
        clicarBotao(form, "btnNovoDetalhe");
        clicarLinha(grade, 1);
        clicarBotao(form, "btnUp");
        aceitar(QStringLiteral("terceiro"));
        clicarBotao(form, "btnNovoAchado");
        // "primeiro", now the second row, deleted from its context menu.
        inicio.roteiro.responderMenu([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("pExcluirItem")); });
        const QPoint p = grade->visualItemRect(grade->item(1, 0)).center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, grade->viewport()->mapToGlobal(p));
        QCoreApplication::sendEvent(grade->viewport(), &menu);
        QCoreApplication::processEvents();
        itens = linhas(grade);
        EXPECT_EQ(itens, (QStringList{"Item | segundo", "Item | terceiro"}));
        clicarLinha(grade, 0);
        detalhes = linhas(form->gradeDetalhes());
        EXPECT_EQ(detalhes, QStringList{"Nova posicao | detalhe de segundo"});
        ASSERT_TRUE(j.estudo()->alterado);

        // Saved from the File menu; the window closes without asking.
        ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuArquivo"), QStringLiteral("actionSalvar")));
        EXPECT_FALSE(j.estudo()->alterado) << "the save went through";
        const int perguntas = inicio.roteiro.mostradas.size();
        EXPECT_TRUE(j.close());
        EXPECT_EQ(inicio.roteiro.mostradas.size(), perguntas);
    }
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarEAbrir(j, exemplo));
        CfrmLaudoDinamico* form = abrirFormularioLaudo(j);
        ASSERT_TRUE(form);
        EXPECT_EQ(linhas(form->gradeItens()), itens);
        clicarLinha(form->gradeItens(), 0);
        EXPECT_EQ(linhas(form->gradeDetalhes()), detalhes);
        j.estudo()->alterado = false;
    }
}

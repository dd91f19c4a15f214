// The shipped findings catalogue on the example study, as a fresh install
// meets it: the example opens in the window, the planning panel's report
// form starts a finding, the phase dialog searches the shipped catalogue
// for "carie" and a result is chosen; then a detail is dictated through the
// AI dictation against the scripted realtime transcription and findings
// service, its row clicked and the dialog accepted.
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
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

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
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
        ASSERT_TRUE(mostrarJanela(j));
        j.abrirG(exemplo);
        ASSERT_TRUE(j.estudo() && j.estudo()->imagemAtual());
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

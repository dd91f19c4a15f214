// The findings voice search as the main window hands it: the report
// request's maker of the controller, called as the findings view calls it,
// and the findings push-to-talk key pressed and released in the window over
// the phantom study with a findings catalogue. Against the AI provider
// played on 127.0.0.1, the audio reaches the realtime service while the key
// is held and the dictated phrase comes back as the catalogue's finding.
//
// The window stops a held search when the application loses the activation
// (the key's release would go to another program), and the hold lasts
// through the service's whole exchange: the test runs on an X server of its
// own, where no other test's window takes the activation meanwhile.
#include "JanelaRelatorios.h"

#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CRegiao.h"
#include "support/AchadosVozTeste.h"
#include "support/ServidorProprio.h"
#include "voice/CPivexPesquisaVozController.h"
#include "voice/VoiceFindingsAssistant.h"

#include <QApplication>
#include <QTest>

using namespace ozra::teste;

namespace {

void pesquisarComATeclaPressionada() {
    JanelaRelatorios t;
    ProvedorIATeste provedor;
    ServicoAchadosTeste servico(provedor.ia);
    servico.responderAchados(QStringLiteral("carie no dente 16"),
                             {achadoServico(QStringLiteral("Carie"), QStringLiteral("16"),
                                            QStringLiteral("Maxila direita"), QStringLiteral("carie no dente 16"))});
    const int tempoConexao = temposReconhecimentoContinuo().conexaoMs.exchange(3000);
    CVolumeCTR& e = t.estudo();
    ASSERT_TRUE(e.dados);
    ASSERT_EQ(e.dados, t.j.dados()) << "the study reads the window's data store";
    e.dados->descricoes()->append(descricaoAchado(QStringLiteral("Carie"), QStringLiteral("CAR")));
    e.dados->regioes()->append(regiaoAchado(QStringLiteral("Maxila direita"), QStringLiteral("MXD")));
    configuracaoGlobal()->gravarValor(QStringLiteral("AtalhoMicrofonePivex"), QStringLiteral("F8"), false);
    t.j.atualizarAtalhoMicrofonePivex();

    // The findings view asks for its controller and connects to it.
    t.j.chamaOzraReport(QStringLiteral("pivex"));
    ASSERT_EQ(t.pedidos.size(), 1);
    ASSERT_TRUE(t.pedidos[0].createVoiceSearchController);
    QObject vista;
    auto* pesquisa = qobject_cast<CPivexPesquisaVozController*>(t.pedidos[0].createVoiceSearchController(&vista));
    ASSERT_TRUE(pesquisa);
    EXPECT_EQ(t.j.pesquisaVoz(), pesquisa);
    QStringList achados, frases, erros;
    QObject::connect(pesquisa, &CPivexPesquisaVozController::achadoIdentificado,
                     [&](const QString& d, const QString& r, const QString& rotulo, qulonglong n) {
                         achados << QStringLiteral("%1|%2|%3|%4").arg(d, r, rotulo).arg(n);
                     });
    QObject::connect(pesquisa, &CPivexPesquisaVozController::fraseReconhecida,
                     [&](const QString& f, qulonglong n) { frases << QStringLiteral("%1:%2").arg(n).arg(f); });
    QObject::connect(pesquisa, &CPivexPesquisaVozController::erro, [&](const QString& m) { erros << m; });

    QApplication::setActiveWindow(&t.j);
    t.j.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QUZ3dView::focoEmCampoTexto(); }, 5000));
    QTest::keyPress(&t.j, Qt::Key_F8);
    ASSERT_TRUE(pesquisa->escutando()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(provedor.confirmar());
    EXPECT_TRUE(provedor.dicas().contains(QStringLiteral("Carie"))) << "the catalogue's hints";
    ASSERT_TRUE(esperarDitado([] { return !CapturaEmpurrada::atual().isNull(); }));
    CapturaEmpurrada::atual()->empurrar(QByteArray(9600, '\0'));
    ASSERT_TRUE(esperarDitado([&] { return provedor.quadros("input_audio_buffer.append") >= 1; }))
        << "the server receives the audio";
    provedor.completo(QStringLiteral("a"), QStringLiteral("carie no dente dezesseis"));
    ASSERT_TRUE(esperarDitado([&] { return !achados.isEmpty(); }));
    EXPECT_EQ(frases, QStringList{QStringLiteral("1:carie no dente dezesseis")});
    EXPECT_EQ(achados, QStringList{QStringLiteral("CAR|MXD|Maxila direita|1")});
    ASSERT_EQ(provedor.frasesEnviadas(), QStringList{QStringLiteral("carie no dente 16")});
    EXPECT_EQ(descricoesOferecidasNoPedido(provedor.ia.pedidos(kChatAchados)[0]), QStringList{QStringLiteral("Carie")});
    EXPECT_TRUE(pesquisa->escutando());
    QTest::keyRelease(&t.j, Qt::Key_F8);
    EXPECT_FALSE(pesquisa->escutando()) << "the key came up";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(servico.problemas(), QStringList());
    temposReconhecimentoContinuo().conexaoMs = tempoConexao;
}

}  // namespace

TEST(PesquisaVozJanela, TheFindingsKeyHeldInTheWindowSendsTheAudioAndTheDictatedFindingComesBack) {
    aplicacao();
    noServidorProprio(
        "OZRA_TECLA_ACHADOS",
        QStringLiteral("PesquisaVozJanela.TheFindingsKeyHeldInTheWindowSendsTheAudioAndTheDictatedFindingComesBack"),
        QStringLiteral("1400x1000x24"), pesquisarComATeclaPressionada);
}

// Dictation into the report editor as the main window hands it: the window's
// report request carries the dictation controller's maker, which the report
// editor calls with its editor widget and drives by invoking `toggle` by
// name. Against the AI provider played on 127.0.0.1, a dictated phrase of
// the open study is written with its catalogue's spelling and its misheard
// term comes back corrected.
#include "JanelaRelatorios.h"

#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "support/DitadoEditorTeste.h"
#include "voice/CEditorDictationController.h"
#include "voice/VoiceTranscriptCorrector.h"

#include <QMetaObject>

using namespace ozra::teste;

TEST(DitadoEditorJanela, TheReportRequestsControllerDictatesTheStudysTermsAndTheServiceCorrectsAMisheardOne) {
    JanelaRelatorios t;
    ProvedorIATeste provedor;
    provedor.ia.roteiroDinamico("/v1/chat/completions", [](const PedidoHttp& p) {
        return ProvedorIATeste::correcaoTrocando(p, QStringLiteral("ostiolise"), QStringLiteral("osteolise"));
    });
    const int tempoCorrecao = temposCorrecaoTranscricao().respostaMs.exchange(3000);
    CVolumeCTR& e = t.estudo();
    ASSERT_TRUE(e.dados);
    CDescricao lesao;
    lesao.nome = QStringLiteral("Lesão Periapical");
    lesao.referencia = QStringLiteral("LP");
    e.dados->descricoes()->append(lesao);
    // The study open in the window is the one the settings publish.
    CConfiguracaoGlobal* c = configuracaoGlobal();
    EstudoPublicado anterior = c->volumeAtual;
    c->volumeAtual = &e;

    t.j.chamaOzraReport(QStringLiteral("pivex"));
    ASSERT_EQ(t.pedidos.size(), 1);
    ASSERT_TRUE(t.pedidos[0].createDictationController);
    EditorDitadoTeste editor;
    QObject* ditado = t.pedidos[0].createDictationController(&editor, nullptr);
    auto* controlador = qobject_cast<CEditorDictationController*>(ditado);
    ASSERT_TRUE(controlador);
    EXPECT_EQ(ditado->parent(), &editor);
    editor.ligar(controlador);

    ASSERT_TRUE(QMetaObject::invokeMethod(ditado, "toggle"));
    ASSERT_TRUE(provedor.confirmar());
    EXPECT_EQ(editor.eventos, (QStringList{QStringLiteral("paragrafo"), QStringLiteral("ouvindo")}));
    const QJsonArray dicas = provedor.dicas();
    EXPECT_TRUE(dicas.contains(QStringLiteral("Lesão Periapical")));
    EXPECT_TRUE(dicas.contains(QStringLiteral("LP")));
    EXPECT_TRUE(dicas.contains(QStringLiteral("Pausar")));

    provedor.completo(QStringLiteral("a"), QStringLiteral("lesao periapical com ostiolise em lp"));
    ASSERT_TRUE(esperarDitado([&] { return editor.eventos.size() >= 4; }));
    EXPECT_EQ(editor.eventos.mid(2),
              (QStringList{QStringLiteral("texto:Lesão Periapical com ostiolise em LP"),
                           QStringLiteral("correcao:Lesão Periapical com ostiolise em LP=>Lesão Periapical com "
                                          "osteolise em LP")}));
    EXPECT_EQ(editor.texto, QStringLiteral("\nLesão Periapical com osteolise em LP"));
    const QList<PedidoHttp> pedidos = provedor.ia.pedidos("/v1/chat/completions");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].cabecalhos.value("authorization"), QByteArray("Bearer ") + ProvedorIATeste::chave());
    for (const PedidoHttp& p : provedor.ia.pedidos())
        EXPECT_FALSE(p.alvo.contains(ProvedorIATeste::chave())) << "the key is never in an address";

    ASSERT_TRUE(QMetaObject::invokeMethod(ditado, "toggle"));
    EXPECT_EQ(editor.eventos.last(), QStringLiteral("parado"));
    c->volumeAtual = anterior;
    temposCorrecaoTranscricao().respostaMs = tempoCorrecao;
}

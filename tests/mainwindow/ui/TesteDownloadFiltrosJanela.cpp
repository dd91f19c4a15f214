// "Download Filters" of the Help menu, clicked as a user does, against a
// data service on 127.0.0.1: the manifest request reaches the service's
// record, the manifest is kept and the user is told; a failing service
// leaves the kept manifest and says the download is incomplete.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/ServidorHttpTeste.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

using namespace ozra::teste;

// Each case runs the whole click path on its own configuration, service and window, so nothing
// kept by one answer can help the next. The box that ends the download is the signal to look:
// request, kept file and leftovers are read only after it.
TEST(DownloadFiltros, TheMenuEntryFetchesTheManifestFromTheDataService) {
    const QByteArray manifesto = "<arqs><file><name>filtros/a.flt.deploy</name><size>12</size></file></arqs>";
    // Only the first answer is to be kept. The others fail differently: a server error, a redirect
    // whose body is nevertheless the good manifest, and a 200 whose entry name climbs out of the
    // folder with "../../".
    const struct {
        RespostaRoteiro resposta;
        bool completo;
        QByteArray guardado;  ///< the kept manifest afterwards
    } casos[] = {
        {RespostaRoteiro::texto(200, manifesto, "text/xml"), true, manifesto},
        {RespostaRoteiro::json(500, R"({"Message":"down"})"), false, "<arqs/>"},
        {RespostaRoteiro::texto(302, manifesto).com("Location", "http://127.0.0.1:1/"), false, "<arqs/>"},
        {RespostaRoteiro::texto(200, "<arqs><file><name>../../x</name><size>1</size></file></arqs>"), false, "<arqs/>"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.resposta.status);
        CConfiguracaoGlobal* c = prepararPaineis();
        RoteiroInstalado r;
        ServidorHttpTeste servico;
        // The answer and the service address are set before the window exists, so the click finds
        // both in place.
        servico.roteiro("/cli/p/getdados.aspx", k.resposta);
        c->gravarValor(QStringLiteral("servicoDados"), servico.base() + "cli/p/", false);
        const QString app = c->nomeProduto.toLower();
        const QString guardado = caminhoDados(QStringLiteral("atualizar-%1-2.xml").arg(app));
        // An empty manifest is already there, so a failed download shows as "<arqs/>" unchanged
        // and not merely as a missing file.
        gravarArquivo(guardado, "<arqs/>");
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionDownload_Filtros")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !r.roteiro.mostradas.isEmpty(); }, 60000));
        const QList<PedidoHttp> pedidos = servico.pedidos("/cli/p/getdados.aspx");
        ASSERT_EQ(pedidos.size(), 1);
        // The request target holds path and query, so it is parsed as a URL to compare the
        // parameters one by one, whatever their order.
        const QUrlQuery q(QUrl(QString::fromLatin1(pedidos[0].alvo)));
        EXPECT_EQ(pedidos[0].metodo, "GET");
        EXPECT_EQ(q.queryItemValue("app"), app);
        EXPECT_EQ(q.queryItemValue("pasta"), "2");
        EXPECT_EQ(q.queryItemValue("so"), "windows");
        EXPECT_EQ(lerArquivo(guardado), k.guardado);
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(r.roteiro.mostradas[0].texto.contains("incompleto"), !k.completo)
            << r.roteiro.mostradas[0].texto.toStdString();
        // Neither the partial file beside the manifest nor a hidden temporary entry may remain,
        // after success or failure alike.
        EXPECT_FALSE(QFile::exists(guardado + ".download"));
        EXPECT_TRUE(QDir(c->pastaDados).entryList({".download-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

// "Download Filters" of the Help menu, clicked as a user does, against a
// data service and a download service on 127.0.0.1: the progress dialog
// shows while the package's files come, the user is told, and the new
// filter is listed in the 3D filters panel (screenshots in Portuguese and
// English under the build folder's screenshots/web/); a failing service
// leaves the kept manifest and says the download is incomplete. The help
// videos' menu lists the list of the interface's language, fetched when
// missing.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/ui/Janelas.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/ServicoDadosFalso.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>
#include <QUrlQuery>

using namespace ozra::teste;

namespace {

/// What a watcher saw of the progress dialog while the downloads ran.
struct VigiaProgresso {
    QTimer timer;
    int maximo = -1;
    QList<int> valores;
    QImage tela;
    explicit VigiaProgresso(QWidget& janela) {
        QObject::connect(&timer, &QTimer::timeout, [this, &janela] {
            auto* d = qobject_cast<QProgressDialog*>(encontrarJanelaPorNome(QStringLiteral("dlgProgressoDados")));
            if (!d || !d->isVisible()) return;
            maximo = d->maximum();
            if (valores.isEmpty() || valores.last() != d->value()) valores << d->value();
            // The window with the dialog over it, once a file came.
            if (tela.isNull() && d->value() >= 1) {
                tela = janela.grab().toImage();
                QPainter p(&tela);
                p.drawPixmap(janela.mapFromGlobal(d->mapToGlobal(QPoint(0, 0))), d->grab());
            }
        });
        timer.start(1);
    }
};

/// The names listed in the 3D filters panel.
QStringList filtrosListados(QUZ3dView& j) {
    QStringList r;
    for (QListWidget* l : j.ui->widFiltros3d->findChildren<QListWidget*>(QStringLiteral("lstFiltros")))
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->data(Qt::StatusTipRole).toString();
    return r;
}

}  // namespace

TEST(DownloadFiltros, TheMenuEntryShowsItsProgressTellsTheUserAndListsTheNewFilter) {
    const QByteArray filtro = lerArquivo(QStringLiteral(OZRA_SOURCE_DIR "/data/arquivos/filtros/FLT016.flt"));
    const QByteArray previa = lerArquivo(QStringLiteral(OZRA_SOURCE_DIR "/data/arquivos/filtros/FLT016.bmp"));
    ASSERT_FALSE(filtro.isEmpty());
    const struct {
        const char* idioma;
        const char* sucesso;
        const char* captura;
    } casos[] = {
        {"pt-BR", "Filtros baixados com sucesso!", "download-filtros-pt.png"},
        {"en-US", "Filters Downloaded Successfully!", "download-filtros-en.png"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.idioma);
        CConfiguracaoGlobal* c = prepararPaineis();
        c->idioma = QLatin1String(k.idioma);
        // A fresh data folder: the other language's run left the filter there.
        QDir(c->pastaDados).removeRecursively();
        QDir().mkpath(c->pastaDados + QStringLiteral("Filtros"));
        RoteiroInstalado r;
        ServicoDadosFalso servico;
        servico.configurar(c);
        servico.manifesto(
            ServicoDadosFalso::montarManifesto({{"filtros/Baixados/Osso Novo.flt.deploy", filtro.size(), {}},
                                                {"filtros/Baixados/Osso Novo.bmp", previa.size(), {}}}));
        servico.arquivo(QStringLiteral("filtros/Baixados/Osso Novo.flt.deploy"), filtro);
        // A file that takes a moment, so the dialog is seen between files.
        servico.resposta(QStringLiteral("filtros/Baixados/Osso Novo.bmp"), RespostaRoteiro::gotejar(previa, 4, 150));
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        EXPECT_FALSE(filtrosListados(j).contains("Baixados/Osso Novo.flt"));
        // The window asked for its help videos as it was built.
        const int antes = servico.arquivosPedidos().size();
        VigiaProgresso vigia(j);
        ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionDownload_Filtros")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !r.roteiro.mostradas.isEmpty(); }, 60000));
        vigia.timer.stop();
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(r.roteiro.mostradas[0].texto, QLatin1String(k.sucesso));
        EXPECT_EQ(vigia.maximo, 2);
        EXPECT_TRUE(vigia.valores.contains(1)) << "the dialog was seen after the first file";
        auto* dialogo = qobject_cast<QProgressDialog*>(encontrarJanelaPorNome(QStringLiteral("dlgProgressoDados")));
        EXPECT_TRUE(!dialogo || !dialogo->isVisible()) << "closed at the end";
        EXPECT_EQ(servico.arquivosPedidos().mid(antes),
                  QStringList({"filtros/Baixados/Osso Novo.flt.deploy", "filtros/Baixados/Osso Novo.bmp"}));
        EXPECT_EQ(lerArquivo(caminhoDados("Filtros/Baixados/Osso Novo.flt")), filtro) << "into the existing folder";
        EXPECT_TRUE(filtrosListados(j).contains("Baixados/Osso Novo.flt"))
            << filtrosListados(j).join(", ").toStdString();
        ASSERT_FALSE(vigia.tela.isNull());
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/web");
        QDir().mkpath(pasta);
        EXPECT_TRUE(vigia.tela.save(pasta + "/" + k.captura));
    }
}

TEST(DownloadFiltros, AFailingServiceKeepsTheManifestAndSaysTheDownloadIsIncomplete) {
    const QByteArray manifesto = "<arqs><file><name>filtros/a.flt.deploy</name><size>12</size></file></arqs>";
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
        ServicoDadosFalso servico;
        servico.respostaManifesto(k.resposta);
        servico.arquivo(QStringLiteral("filtros/a.flt.deploy"), "0123456789ab");
        // The older setting of the data service, whose path ends in "cli/p/".
        servico.configurar(c);
        c->gravarValor(QStringLiteral("EnderecoServicoDados"), QString(), false);
        c->gravarValor(QStringLiteral("servicoDados"), servico.servidor.base() + "cli/p/", false);
        const QString app = c->nomeProduto.toLower();
        const QString guardado = caminhoDados(QStringLiteral("atualizar-%1-2.xml").arg(app));
        gravarArquivo(guardado, "<arqs/>");
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionDownload_Filtros")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !r.roteiro.mostradas.isEmpty(); }, 60000));
        const QList<PedidoHttp> pedidos = servico.pedidosManifesto();
        ASSERT_EQ(pedidos.size(), 1);
        const QUrlQuery q(QUrl(QString::fromLatin1(pedidos[0].alvo)));
        EXPECT_EQ(pedidos[0].metodo, "GET");
        EXPECT_EQ(q.queryItemValue("app"), app);
        EXPECT_EQ(q.queryItemValue("pasta"), "2");
        EXPECT_EQ(q.queryItemValue("so"), "windows");
        EXPECT_EQ(lerArquivo(guardado), k.guardado);
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(r.roteiro.mostradas[0].texto.contains("incompleto"), !k.completo)
            << r.roteiro.mostradas[0].texto.toStdString();
        EXPECT_FALSE(QFile::exists(guardado + ".download"));
        EXPECT_TRUE(QDir(c->pastaDados).entryList({".download-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

// The Help menu's videos: the list of the interface's language, fetched from
// the download service when it is missing in the data folder.
TEST(DownloadFiltros, TheHelpMenuListsTheVideosOfTheLanguage) {
    CConfiguracaoGlobal* c = prepararPaineis();
    c->idioma = QStringLiteral("en-US");
    ServicoDadosFalso servico;
    servico.configurar(c);
    servico.arquivo("/" + c->nomeProduto + "Videosen.json.deploy",
                    R"([{"nome":"Opening a study","link":"https://videos.example/1"},
                        {"nome":"Measuring","link":"https://videos.example/2"}])");
    servico.arquivo("/" + c->nomeProduto + "Videos.json.deploy", R"([{"nome":"Abrir","link":"https://v/pt"}])");
    QUZ3dView j;
    QStringList titulos, enderecos;
    for (QAction* a : j.ui->menuVideos->actions()) {
        titulos << a->text();
        enderecos << a->data().toString();
    }
    EXPECT_EQ(titulos, QStringList({"Opening a study", "Measuring"}));
    EXPECT_EQ(enderecos, QStringList({"https://videos.example/1", "https://videos.example/2"}));
    EXPECT_TRUE(QFile::exists(caminhoDados(c->nomeProduto + "Videosen.json")));
    EXPECT_EQ(servico.arquivosPedidos(), QStringList({"/" + c->nomeProduto + "Videosen.json.deploy"}));
}

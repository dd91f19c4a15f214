// The volume state of the cloud rows and the list filtered by it: where a
// volume counts as local, the storage check, and the filtered pages built
// from the server's pages (a server that scripts up to 50 pages and counts
// the requests).
#include "AmbienteProcessos.h"

#include "app/CConfiguracaoGlobal.h"
#include "cloud/CBancoLocal.h"
#include "cloud/PastasNuvem.h"
#include "support/AmbienteTeste.h"
#include "support/ServidorHttpTeste.h"
#include "workstation/ui/CFrmProcessos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using namespace ozra::teste;

namespace {

/// A row of clinic 12 with attendance `seq` and uid "v-<seq>"; without an
/// upload date unless `enviado`.
QJsonObject linhaVolume(int seq, bool enviado = false) {
    return QJsonObject{{"Id", 5000 + seq},
                       {"IdClinica", 12},
                       {"SeqAtend", seq},
                       {"Uid", QString("v-%1").arg(seq)},
                       {"Paciente", QString("P%1").arg(seq)},
                       {"DataUpload", enviado ? QJsonValue("2024-05-06") : QJsonValue()}};
}

/// Server pages given by a function of the page number (rows of it).
struct PaginasRoteiro {
    std::function<QJsonArray(int)> pagina;
};

/// A window whose cloud list answers with scripted pages, DICOM folder of
/// its own, and the filter that `filtro` sets.
struct Bancada : Ambiente {
    QTemporaryDir dicom;
    QString dicomAntes = configuracaoGlobal()->caminhoDicom;
    std::shared_ptr<PaginasRoteiro> paginas = std::make_shared<PaginasRoteiro>();

    Bancada() {
        configuracaoGlobal()->caminhoDicom = dicom.path();
        paginas->pagina = [](int) { return QJsonArray(); };
        auto p = paginas;
        servidor.roteiroDinamico(kLista, [p](const PedidoHttp& r) {
            const int n = corpo(r).value("pagina").toInt();
            return RespostaRoteiro::json(200, QJsonDocument(p->pagina(n)).toJson(QJsonDocument::Compact));
        });
        janela->modoEnviar();
        janela->limparCachePaginas();
    }
    ~Bancada() { configuracaoGlobal()->caminhoDicom = dicomAntes; }
    /// Server pages of `tamanhos[k]` rows each (none after them).
    void tamanhos(std::vector<int> t, bool enviado = false) {
        paginas->pagina = [t, enviado](int n) {
            QJsonArray a;
            if (n < 0 || n >= int(t.size())) return a;
            for (int i = 0; i < t[n]; ++i) a.append(linhaVolume(n * 100 + i + 1, enviado));
            return a;
        };
    }
    int pedidosLista() { return servidor.pedidos(kLista).size(); }
    /// Makes the local case folder of attendance `seq`, series "00", with
    /// the file `arquivo` (none when empty), under `raiz`.
    QString pastaCaso(const QString& raiz, int seq, const QString& arquivo = QString()) {
        const QString p = QString("%1/12/%2/00").arg(raiz).arg(seq, 6, 10, QChar('0'));
        EXPECT_TRUE(QDir().mkpath(p));
        if (!arquivo.isEmpty()) gravarArquivo(p + "/" + arquivo, "x");
        return p;
    }
};

QStringList seqs(const QJsonArray& a) {
    QStringList s;
    for (const QJsonValue& v : a) s << QString::number(v.toObject().value("SeqAtend").toInt());
    return s;
}

}  // namespace

// The filtered pages against the server's pages: how many rows each list
// page gets, how many requests it costs, and where the data ends.
TEST(VolumesProcessos, FilteredPagesFromTheServersPages) {
    const struct {
        const char* nome;
        std::vector<int> servidor;  ///< rows per server page (all without volume)
        int filtro;
        int pagina;           ///< the list page asked for, in a fresh cache
        int linhas;           ///< its rows
        int pedidos;          ///< server pages fetched for it
        int ultimaPagina;     ///< -1: the end is not known yet
        int inicios;          ///< list page starts known afterwards
        QPair<int, int> fim;  ///< the last known start
    } casos[] = {
        {"45 rows, page 0", {20, 20, 5}, 0, 0, 20, 1, -1, 2, {0, 20}},
        {"45 rows, page 2 builds 0 and 1 first", {20, 20, 5}, 0, 2, 5, 3, 2, 3, {1, 20}},
        {"a page ending at row 20 of a full page", {20, 3}, 0, 0, 20, 1, -1, 2, {0, 20}},
        {"from row 20 on to the next page", {20, 3}, 0, 1, 3, 2, 1, 2, {0, 20}},
        {"data ending at a full page", {20, 20}, 0, 1, 20, 2, -1, 3, {1, 20}},
        {"the empty page after it ends the data", {20, 20}, 0, 2, 0, 3, 2, 3, {1, 20}},
        {"50 full pages without a match", std::vector<int>(60, 20), 2, 0, 0, 50, 0, 1, {0, 0}},
        {"an empty list", {}, 0, 0, 0, 1, 0, 1, {0, 0}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        Bancada b;
        b.tamanhos(k.servidor);
        b.janela->filtroVolume = k.filtro;
        const int antes = b.pedidosLista();
        QJsonArray linhas{QJsonValue("stale")};
        ASSERT_TRUE(b.janela->obterPagina(k.pagina, &linhas)) << b.janela->ultimoErro.toStdString();
        EXPECT_EQ(linhas.size(), k.linhas);
        EXPECT_EQ(b.pedidosLista() - antes, k.pedidos);
        EXPECT_EQ(b.janela->ultimaPagina, k.ultimaPagina);
        EXPECT_EQ(b.janela->inicioPaginas.size(), k.inicios);
        EXPECT_EQ(b.janela->inicioPaginas.last(), k.fim);
        EXPECT_EQ(b.janela->inicioPaginas.first(), qMakePair(0, 0));
        // Each server page was asked for once, in order.
        QList<int> numeros;
        for (const PedidoHttp& p : b.servidor.pedidos(kLista).mid(antes)) numeros << corpo(p).value("pagina").toInt();
        for (int i = 0; i < numeros.size(); ++i) EXPECT_EQ(numeros[i], i);
    }
}

TEST(VolumesProcessos, TheLastPagesComeFromTheCacheAndTheCountsUseThem) {
    Bancada b;
    b.tamanhos({20, 20, 5});
    b.janela->filtroVolume = 0;
    EXPECT_EQ(b.janela->contarItensPagina(0), 20);
    EXPECT_EQ(b.janela->contarItensPagina(1), 20);
    EXPECT_EQ(b.janela->contarItensPagina(2), 5);
    const int pedidos = b.pedidosLista();
    EXPECT_EQ(pedidos - 0, b.servidor.pedidos(kLista).size());
    // Past the end: no rows, no request; a page already built: no request.
    QJsonArray linhas;
    EXPECT_TRUE(b.janela->obterPagina(3, &linhas));
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_EQ(b.janela->contarItensPagina(1), 20);
    EXPECT_TRUE(b.janela->obterPagina(-1, &linhas));
    EXPECT_EQ(b.pedidosLista(), pedidos);
    // Rows in server order, page by page.
    ASSERT_TRUE(b.janela->obterPagina(1, &linhas));
    EXPECT_EQ(seqs(linhas).first(), "101");
    EXPECT_EQ(seqs(linhas).last(), "120");

    // Another patient name is another filter: the cache starts again.
    b.w<QLineEdit>("txtNomePac")->setText("Maria");
    EXPECT_EQ(b.janela->contarItensPagina(0), 20);
    EXPECT_EQ(b.pedidosLista(), pedidos + 1);
    EXPECT_TRUE(b.janela->chaveFiltro.contains("|Maria|"));
    EXPECT_EQ(b.janela->ultimaPagina, -1);
    EXPECT_EQ(corpo(b.servidor.pedidos(kLista).last()).value("nomePaciente").toString(), "Maria");

    // A failed server page fails the request; what was gathered stays.
    b.tamanhos({20, 20, 5});
    b.servidor.roteiro(kLista, RespostaRoteiro::json(500, R"({"Message": "Falha da lista"})"));
    EXPECT_EQ(b.janela->contarItensPagina(2), -1);
    EXPECT_EQ(b.janela->ultimoErro, "Falha da lista");
    EXPECT_EQ(b.janela->inicioPaginas.size(), 2);
    EXPECT_TRUE(b.janela->paginasServidor.contains(0));
}

// Where a row's volume counts as local, with and without the processed
// volume the cloud workstation asks for, and what the server adds.
TEST(VolumesProcessos, TheVolumeStateOfARow) {
    Bancada b;
    const QString padrao = QDir::cleanPath(pastaDicomPadrao());
    EXPECT_TRUE(padrao.endsWith("/DICOM")) << padrao.toStdString();
    EXPECT_TRUE(padrao.startsWith(configuracaoGlobal()->pastaBase)) << padrao.toStdString();

    b.pastaCaso(b.dicom.path(), 7);                // an empty folder
    b.pastaCaso(b.dicom.path(), 8, "IM0001.dcm");  // DICOM only
    b.pastaCaso(b.dicom.path(), 9, "caso.DFX");    // a processed volume
    b.pastaCaso(padrao, 10, "volume.dquz");        // the default folder
    const struct {
        int seq;
        bool enviado;
        bool exigir;
        int estado;
    } casos[] = {
        {6, false, false, 0}, {6, true, false, 2}, {7, false, false, 1},  {7, true, false, 3},
        {8, false, false, 1}, {7, true, true, 2},  {8, true, true, 2},    {9, true, true, 3},
        {10, true, false, 3}, {10, true, true, 3}, {10, false, false, 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.seq << " enviado " << k.enviado << " exigir " << k.exigir);
        b.janela->exigirVolumeProcessado = k.exigir;
        EXPECT_EQ(b.janela->estadoVolume(linhaVolume(k.seq, k.enviado)), k.estado);
    }
    // A missing "DataUpload" counts as uploaded; another series is another
    // folder.
    b.janela->exigirVolumeProcessado = false;
    QJsonObject semCampo = linhaVolume(6);
    semCampo.remove("DataUpload");
    EXPECT_EQ(b.janela->estadoVolume(semCampo), 2);
    b.w<QComboBox>("cmbSerieDicom")->setCurrentIndex(1);
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(7)), 0);
    EXPECT_TRUE(b.servidor.pedidos("/api/v1/Storage/Lista/v-7").isEmpty());
}

// A local volume without an upload date is state 1, listed as "no volume";
// with the strict check the storage list decides, once per case.
TEST(VolumesProcessos, ALocalVolumeOnlyIsListedAsNoVolumeAndTheStorageIsAskedOnce) {
    Bancada b;
    b.pastaCaso(b.dicom.path(), 2);
    b.paginas->pagina = [](int n) {
        QJsonArray a;
        if (n == 0)
            for (int s : {1, 2, 3}) a.append(linhaVolume(s, s == 3));
        return a;
    };
    const struct {
        int filtro;
        QStringList seqs;
    } casos[] = {{0, {"1", "2"}}, {2, {"3"}}, {3, {}}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.filtro);
        b.janela->filtroVolume = k.filtro;
        QJsonArray linhas;
        ASSERT_TRUE(b.janela->obterPagina(0, &linhas));
        EXPECT_EQ(seqs(linhas), k.seqs);
    }
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(2)), 1);

    // The strict check of the cloud workstation: a processed volume here,
    // no upload date, the server's storage list has files.
    b.janela->exigirVolumeProcessado = true;
    gravarArquivo(b.dicom.path() + "/12/000002/00/v.dquz", "x");
    const QByteArray storage = "/api/v1/Storage/Lista/v-2";
    b.servidor.roteiro(storage, RespostaRoteiro::json(500, "{}"));
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(2)), 1);
    // A failure is not kept: the next call asks again.
    b.servidor.roteiro(storage, RespostaRoteiro::json(200, R"({"x": [1], "00": ["a.dcm"]})"));
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(2)), 3);
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(2)), 3);
    EXPECT_EQ(b.servidor.pedidos(storage).size(), 2);
    EXPECT_EQ(b.servidor.pedidos(storage).last().metodo, "GET");
    EXPECT_FALSE(b.servidor.pedidos(storage).last().cabecalhos.contains("content-type"));
}

// The copies the account's local volumes cache records count as local.
TEST(VolumesProcessos, ACopyRecordedInTheAccountsVolumesCacheCounts) {
    Bancada b;
    QTemporaryDir copia;
    gravarArquivo(copia.path() + "/v.dfx", "x");
    // Recorded as a download records it: the account's folder and its
    // marker are the cache's own.
    {
        CBancoLocal cache(caminhoDados("cache/volumes/"));
        ASSERT_TRUE(cache.abrirConta("ana@clinica.br"));
        ASSERT_TRUE(cache.registrarVolume("v-4", "01", copia.path()));
    }
    b.janela->exigirVolumeProcessado = false;
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(4, true)), 3);
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(5, true)), 2);
    // Another account has no such record.
    b.w<QLineEdit>("txtUsuario")->setText("outra@clinica.br");
    EXPECT_EQ(b.janela->estadoVolume(linhaVolume(4, true)), 2);
}

// The grid shows the state as the name's colour and tool tip.
TEST(VolumesProcessos, TheGridShowsTheStateByColour) {
    Bancada b;
    b.pastaCaso(b.dicom.path(), 1);
    b.pastaCaso(b.dicom.path(), 2);
    b.paginas->pagina = [](int n) {
        QJsonArray a;
        if (n == 0)
            for (int s : {1, 2, 3, 4}) a.append(linhaVolume(s, s % 2 == 0));
        return a;
    };
    emit b.w<QPushButton>("btnLogin")->pressed();
    ASSERT_EQ(b.grade()->rowCount(), 4);
    EXPECT_EQ(b.grade()->item(0, 1)->foreground().color(), QColor("yellow"));
    EXPECT_TRUE(b.grade()->item(0, 1)->toolTip().contains("Pendente de envio"));
    EXPECT_TRUE(b.grade()->item(1, 1)->toolTip().contains("local e no servidor"));
    EXPECT_TRUE(b.grade()->item(2, 1)->toolTip().contains("Somente cadastrado"));
    EXPECT_EQ(b.grade()->item(3, 1)->foreground().color(), QColor("orange"));
    // The volume filter's list: only the rows on the server alone.
    b.janela->filtroVolume = 2;
    b.janela->irParaPagina(0);
    ASSERT_EQ(b.grade()->rowCount(), 1);
    EXPECT_EQ(b.grade()->item(0, 0)->text(), "4");
}

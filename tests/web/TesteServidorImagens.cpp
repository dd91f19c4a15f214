// The clinic's image server: its address from a client code (an address
// itself, the maker's look-up service, or the setting that stands for it),
// and an appointment's images brought up to date from a clinic server on
// 127.0.0.1 by the 2021 rule, with names that must stay one file.
#include "ApoioRede.h"
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/ServidorHttpTeste.h"
#include "web/CaminhosServidorClinica.h"
#include "web/ServidorImagens.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

using namespace ozra::teste;

namespace {
QString parametro(const PedidoHttp& p, const char* nome) {
    return QUrlQuery(QUrl(QStringLiteral("http://x") + QString::fromLatin1(p.alvo)))
        .queryItemValue(QLatin1String(nome), QUrl::FullyDecoded);
}
}  // namespace

// A code that is an address gives it; without a look-up service any other
// code takes the setting that stands for it, and "erro" while it is empty.
TEST(ServidorImagens, AddressesFromTheCodeOrTheSetting) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const struct {
        const char* codigo;
        const char* configurado;
        const char* esperado;
    } casos[] = {
        {"192.168.0.10", "", "http://192.168.0.10:8089"},
        {"10.0.0.1", "http://outro:1", "http://10.0.0.1:8089"},
        {"http://clinica.local:9000", "", "http://clinica.local:9000"},
        {"12345", "", "erro"},  // a digit but no dot: a client number
        {"ozracloud", "", "erro"},
        {"", "", "erro"},
        {"HTTP://x", "", "erro"},  // the prefix is compared as written
        {"ozracloud", "http://127.0.0.1:8089/", "http://127.0.0.1:8089"},
        {"12345", " http://srv ", "http://srv"},
    };
    for (const auto& k : casos) {
        c->gravarValor(QStringLiteral("ServidorImagens"), QString::fromLatin1(k.configurado), false);
        EXPECT_EQ(urlServidorImagens(QString::fromLatin1(k.codigo)), QString::fromLatin1(k.esperado))
            << k.codigo << " / " << k.configurado;
    }
}

// With a look-up service, a client code is asked for (percent-encoded) and
// only an answer that is an http(s) address counts; the setting no longer
// answers, and codes that are addresses ask nothing.
TEST(ServidorImagens, TheLookUpServiceResolvesClientCodes) {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    ServidorHttpTeste consulta;
    consulta.roteiroDinamico("/cli/p/so.ashx", [](const PedidoHttp& p) {
        const QString so = parametro(p, "so");
        if (parametro(p, "geturl") != "S") return RespostaRoteiro::texto(400, "geturl?");
        if (so == "4321") return RespostaRoteiro::texto(200, "http://127.0.0.1:8089");
        if (so == "espacos") return RespostaRoteiro::texto(200, "  https://clinica.example:9000/ \r\n");
        if (so == "arquivo") return RespostaRoteiro::texto(200, "file:///etc/passwd");
        if (so == "mencao") return RespostaRoteiro::texto(200, "sem http aqui");
        if (so == "falha") return RespostaRoteiro::texto(500, "http://127.0.0.1:1");
        if (so == "clínica/1?x=&#") return RespostaRoteiro::texto(200, "http://codificado:8089");
        return RespostaRoteiro::texto(200, "cliente nao encontrado");
    });
    c->gravarValor(QStringLiteral("EnderecoServicoConsulta"), consulta.base(), false);
    c->gravarValor(QStringLiteral("ServidorImagens"), QStringLiteral("http://nao-usado:1"), false);
    const struct {
        const char* codigo;
        const char* esperado;
        bool pergunta;
    } casos[] = {
        {"4321", "http://127.0.0.1:8089", true},
        {"espacos", "https://clinica.example:9000", true},
        {"desconhecido", "erro", true},
        {"arquivo", "erro", true},
        {"mencao", "erro", true},
        {"falha", "erro", true},
        {"clínica/1?x=&#", "http://codificado:8089", true},
        {"192.168.0.10", "http://192.168.0.10:8089", false},
        {"http://clinica.local:9000", "http://clinica.local:9000", false},
        {"", "erro", false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        const int antes = consulta.pedidos().size();
        EXPECT_EQ(urlServidorImagens(QString::fromUtf8(k.codigo)), QString::fromLatin1(k.esperado));
        ASSERT_EQ(consulta.pedidos().size(), antes + (k.pergunta ? 1 : 0));
        if (k.pergunta) {
            EXPECT_EQ(consulta.pedidos().last().metodo, "GET");
        }
    }
    EXPECT_TRUE(consulta.pedidos("/cli/p/so.ashx").last().alvo.contains("so=cl%C3%ADnica%2F1%3Fx%3D%26%23&geturl=S"));
}

TEST(ServidorImagens, TheClinicServerPathsEncodeEveryParameter) {
    EXPECT_EQ(caminhoListaImagensAgendamento("http://s:8089", 7),
              "http://s:8089/api/mobile/AgendamentoAtendimento/GetListaImagens/7/0/S");
    EXPECT_EQ(caminhoListaImagensAgendamento("http://s:8089", 1234567),
              "http://s:8089/api/mobile/AgendamentoAtendimento/GetListaImagens/1234567/0/S");
    EXPECT_EQ(caminhoArquivoServidorClinica("http://s:8089", 7, "ftcam.jpg"),
              "http://s:8089/p/getfile.aspx?err=S&atd=7&cmp=ftcam.jpg");
    EXPECT_EQ(caminhoArquivoServidorClinica("http://s", 12, "a/b c&d=e#f%.zip"),
              "http://s/p/getfile.aspx?err=S&atd=12&cmp=a%2Fb%20c%26d%3De%23f%25.zip");
}

namespace {

/// A clinic server: the image list of each appointment, and each file
/// answered with its component name and a "DataModif" header.
struct ServidorClinica {
    // The application first: the test server and its sockets need it.
    const bool comAplicacao = (aplicacao(), true);
    ServidorHttpTeste servidor;
    QByteArray dataModif = "01/05/2023 10:00:00";
    ServidorClinica() {
        servidor.roteiroDinamico("/p/getfile.aspx", [this](const PedidoHttp& p) {
            return RespostaRoteiro::texto(200, "img:" + parametro(p, "cmp").toUtf8()).com("DataModif", dataModif);
        });
    }
    void lista(qint64 atendimento, const QByteArray& json) {
        servidor.roteiro(
            "/api/mobile/AgendamentoAtendimento/GetListaImagens/" + QByteArray::number(atendimento) + "/0/S",
            RespostaRoteiro::json(200, json));
    }
    QStringList componentes(int desde = 0) const {
        QStringList r;
        for (const PedidoHttp& p : servidor.pedidos("/p/getfile.aspx").mid(desde)) r << parametro(p, "cmp");
        r.sort();
        return r;
    }
};

CConfiguracaoGlobal* prepararImagens(const ServidorClinica& clinica) {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->caminhoImagens = pastaPessoal() + "/imagens";
    QDir(c->caminhoImagens).removeRecursively();
    c->gravarValor(QStringLiteral("EnderecoServicoConsulta"), QString(), false);
    QString base = clinica.servidor.base();
    base.chop(1);
    c->gravarValor(QStringLiteral("ServidorImagens"), base, false);
    return c;
}

bool datar(const QString& caminho, const QDateTime& quando) {
    QFile f(caminho);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(quando, QFileDevice::FileModificationTime);
}

}  // namespace

// Only new images and those changed on the server since 2021 are fetched,
// each taking the server's "DataModif" time; a Complemento that is not one
// file name writes nothing; a second run finds everything current.
TEST(ServidorImagens, AnAppointmentsNewAndChangedImagesAreFetched) {
    ServidorClinica clinica;
    CConfiguracaoGlobal* c = prepararImagens(clinica);
    clinica.lista(7, R"([
        {"Complemento":"ftcam.jpg","DataAlteracao":"2023-05-01T10:00:00"},
        {"Complemento":"velha.jpg","DataAlteracao":"2022-01-01T00:00:00"},
        {"Complemento":"atual.jpg","DataAlteracao":"2022-01-01T00:00:00"},
        {"Complemento":"antiga.jpg","DataAlteracao":"2019-01-01T00:00:00"},
        {"Complemento":"sem-data.jpg","DataAlteracao":"ontem"},
        {"Complemento":"../fora.jpg","DataAlteracao":"2023-01-01T00:00:00"},
        {"Complemento":"a/b.jpg","DataAlteracao":"2023-01-01T00:00:00"},
        {"Complemento":"ç x&y.jpg","DataAlteracao":"2023-01-01T00:00:00"},
        "nao e objeto"])");
    const QString grupo = c->caminhoImagens + "/000";
    // The group folder is missing for the first image; the existing ones
    // are made after it is.
    const auto existente = [&](const char* nome, const QDateTime& quando) {
        gravarArquivo(grupo + "/000007" + nome, "local");
        EXPECT_TRUE(datar(grupo + "/000007" + nome, quando)) << nome;
    };
    QDir(grupo).removeRecursively();
    sincronizarImagensAgendamento(4321, 7);
    EXPECT_TRUE(QFileInfo(grupo).isDir()) << "the missing group folder is made";
    EXPECT_EQ(clinica.componentes(),
              QStringList({"antiga.jpg", "atual.jpg", "ftcam.jpg", "sem-data.jpg", "velha.jpg", "ç x&y.jpg"}))
        << "a first run takes every safe name";

    QDir(grupo).removeRecursively();
    existente("velha.jpg", QDateTime(QDate(2021, 6, 1), QTime(0, 0)));
    existente("atual.jpg", QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
    existente("antiga.jpg", QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    existente("sem-data.jpg", QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    const int antes = clinica.servidor.pedidos("/p/getfile.aspx").size();
    sincronizarImagensAgendamento(4321, 7);
    EXPECT_EQ(clinica.componentes(antes), QStringList({"ftcam.jpg", "velha.jpg", "ç x&y.jpg"}));
    EXPECT_EQ(lerArquivo(grupo + "/000007ftcam.jpg"), "img:ftcam.jpg");
    EXPECT_EQ(lerArquivo(grupo + "/000007velha.jpg"), "img:velha.jpg");
    EXPECT_EQ(lerArquivo(grupo + "/000007atual.jpg"), "local");
    EXPECT_EQ(lerArquivo(grupo + "/000007antiga.jpg"), "local");
    EXPECT_EQ(lerArquivo(grupo + "/000007ç x&y.jpg"), "img:ç x&y.jpg");
    EXPECT_EQ(QFileInfo(grupo + "/000007ftcam.jpg").lastModified(), QDateTime(QDate(2023, 5, 1), QTime(10, 0)));
    EXPECT_FALSE(QFile::exists(c->caminhoImagens + "/fora.jpg"));
    EXPECT_FALSE(QFile::exists(c->caminhoImagens + "/000007fora.jpg"));
    EXPECT_FALSE(QDir(grupo + "/000007a").exists());
    const QString log = QString::fromUtf8(lerArquivo(c->caminhoLog()));
    EXPECT_TRUE(log.contains("nome recusado: ../fora.jpg"));
    EXPECT_TRUE(log.contains("nome recusado: a/b.jpg"));
    const QList<PedidoHttp> pedidos = clinica.servidor.pedidos("/p/getfile.aspx");
    bool codificado = false;
    for (const PedidoHttp& p : pedidos)
        codificado = codificado || p.alvo == "/p/getfile.aspx?err=S&atd=7&cmp=%C3%A7%20x%26y.jpg";
    EXPECT_TRUE(codificado);

    // Everything fetched took the server's time: nothing is current-less now.
    const int depois = clinica.servidor.pedidos("/p/getfile.aspx").size();
    clinica.lista(7, R"([{"Complemento":"ftcam.jpg","DataAlteracao":"2023-05-01T10:00:00"},
                        {"Complemento":"velha.jpg","DataAlteracao":"2022-01-01T00:00:00"}])");
    sincronizarImagensAgendamento(4321, 7);
    EXPECT_EQ(clinica.servidor.pedidos("/p/getfile.aspx").size(), depois);
}

// The folder and prefix of an appointment; an empty list, an unresolved
// server and a list that never comes fetch nothing.
TEST(ServidorImagens, FoldersOfAppointmentsAndListsThatBringNothing) {
    ServidorClinica clinica;
    CConfiguracaoGlobal* c = prepararImagens(clinica);
    clinica.lista(1234567, R"([{"Complemento":"ffr_.jpg","DataAlteracao":"2023-01-01T00:00:00"}])");
    sincronizarImagensAgendamento(1, 1234567);
    EXPECT_EQ(lerArquivo(c->caminhoImagens + "/234/234567ffr_.jpg"), "img:ffr_.jpg");
    EXPECT_EQ(clinica.servidor.pedidos("/p/getfile.aspx").last().alvo,
              "/p/getfile.aspx?err=S&atd=1234567&cmp=ffr_.jpg");

    const int antes = clinica.servidor.pedidos().size();
    clinica.lista(8, "[]");
    sincronizarImagensAgendamento(1, 8);
    EXPECT_EQ(clinica.servidor.pedidos().size(), antes + 1);
    EXPECT_FALSE(QDir(c->caminhoImagens + "/000").exists()) << "an empty list makes nothing";

    // The list request's 30 s (shortened here) end a silent server.
    const TemposCurtos tempos(30000, 400);
    clinica.servidor.roteiro("/api/mobile/AgendamentoAtendimento/GetListaImagens/9/0/S", RespostaRoteiro::mudo());
    sincronizarImagensAgendamento(1, 9);
    EXPECT_EQ(clinica.servidor.pedidos("/p/getfile.aspx").size(), 1);

    // No image server: nothing is sent at all.
    c->gravarValor(QStringLiteral("ServidorImagens"), QString(), false);
    const int todos = clinica.servidor.pedidos().size();
    sincronizarImagensAgendamento(1, 7);
    EXPECT_EQ(clinica.servidor.pedidos().size(), todos);
}

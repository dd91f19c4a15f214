// The copy of the program's shipped data into the data folder: what is
// missing comes in, what the user changed or owns stays, a newer shipped
// version replaces only what the user never touched.
#include "app/CConfiguracaoGlobal.h"
#include "app/DadosDistribuidos.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace ozra::dados;
using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

struct Pastas {
    QString origem = ozra::teste::pastaPessoal() + "/distribuido";
    QString destino = ozra::teste::pastaPessoal() + "/quz/3d";

    void distribuir(const QString& relativo, const QByteArray& dados) {
        gravarArquivo(origem + "/" + relativo, dados);
        QString erro;
        ASSERT_TRUE(escreverManifesto(origem, &erro)) << erro.toStdString();
    }
    ResultadoInstalacao instalar() const { return instalarDadosDistribuidos(origem, destino); }
    QByteArray noDestino(const QString& relativo) const { return lerArquivo(destino + "/" + relativo); }
};

TEST(DadosDistribuidos, PrimeiraInstalacaoCopiaTudoERegistraAsSomas) {
    Pastas p;
    p.distribuir("filtros/FLT016.flt", "osso");
    p.distribuir("Pontos/1.pto", QByteArray(928, '\1'));
    const ResultadoInstalacao r = p.instalar();
    ASSERT_TRUE(r.manifestoLido);
    EXPECT_EQ(r.copiados.size(), 2);
    EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(';').toStdString();
    EXPECT_EQ(p.noDestino("filtros/FLT016.flt"), "osso");
    EXPECT_EQ(p.noDestino("Pontos/1.pto"), QByteArray(928, '\1'));
    // The shipped folder's own manifest is not data.
    EXPECT_FALSE(QFileInfo::exists(p.destino + "/" + kManifestoDistribuido));
    QMap<QString, QString> registrados;
    ASSERT_TRUE(lerManifesto(p.destino + "/" + kManifestoInstalado, &registrados));
    EXPECT_EQ(registrados.value("filtros/FLT016.flt"), somaArquivo(p.origem + "/filtros/FLT016.flt"));
    // A second start with nothing changed writes nothing.
    const ResultadoInstalacao r2 = p.instalar();
    EXPECT_TRUE(r2.copiados.isEmpty());
    EXPECT_TRUE(r2.atualizados.isEmpty());
}

// Each case: the data folder after the first start is changed as the user
// would, the program may ship a newer version, and the program restarts.
TEST(DadosDistribuidos, ReinicioGuardaOQueOUsuarioMudouEDevolveOApagado) {
    struct Caso {
        const char* nome;
        bool usuarioMuda;
        bool usuarioApaga;
        bool novaVersao;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {"mudado e reiniciado", true, false, false, "do usuario"},
        {"mudado e nova versao", true, false, true, "do usuario"},
        {"intocado e nova versao", false, false, true, "versao 2"},
        {"apagado", false, true, false, "versao 1"},
        {"apagado e nova versao", false, true, true, "versao 2"},
        {"intocado", false, false, false, "versao 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pastas p;
        QDir(p.origem).removeRecursively();
        QDir(p.destino).removeRecursively();
        p.distribuir("filtros/Osso.flt", "versao 1");
        ASSERT_EQ(p.instalar().copiados, QStringList{"filtros/Osso.flt"});
        if (c.usuarioMuda) gravarArquivo(p.destino + "/filtros/Osso.flt", "do usuario");
        if (c.usuarioApaga) {
            ASSERT_TRUE(QFile::remove(p.destino + "/filtros/Osso.flt"));
        }
        if (c.novaVersao) p.distribuir("filtros/Osso.flt", "versao 2");
        const ResultadoInstalacao r = p.instalar();
        EXPECT_TRUE(r.falhas.isEmpty());
        EXPECT_EQ(p.noDestino("filtros/Osso.flt"), c.esperado);
        // A file the user changed is still taken as the user's at the next start.
        if (c.usuarioMuda) {
            p.distribuir("filtros/Osso.flt", "versao 3");
            p.instalar();
            EXPECT_EQ(p.noDestino("filtros/Osso.flt"), "do usuario");
        }
    }
}

TEST(DadosDistribuidos, ArquivoQueOUsuarioJaTinhaNaoESobrescritoNemRegistrado) {
    Pastas p;
    gravarArquivo(p.destino + "/Filtros/FLT016.flt", "meu filtro");
    p.distribuir("filtros/FLT016.flt", "osso");
    p.distribuir("filtros/Dentes.flt", "dentes");
    const ResultadoInstalacao r = p.instalar();
    EXPECT_EQ(r.mantidos, QStringList{"filtros/FLT016.flt"});
    // The folder is matched whatever its case: no second "filtros/" beside "Filtros/".
    EXPECT_EQ(lerArquivo(p.destino + "/Filtros/FLT016.flt"), "meu filtro");
    EXPECT_EQ(lerArquivo(p.destino + "/Filtros/Dentes.flt"), "dentes");
    EXPECT_FALSE(QFileInfo::exists(p.destino + "/filtros"));
    QMap<QString, QString> registrados;
    ASSERT_TRUE(lerManifesto(p.destino + "/" + kManifestoInstalado, &registrados));
    EXPECT_FALSE(registrados.contains("filtros/FLT016.flt"));
    // Nor is it replaced by a later version.
    p.distribuir("filtros/FLT016.flt", "osso 2");
    p.instalar();
    EXPECT_EQ(lerArquivo(p.destino + "/Filtros/FLT016.flt"), "meu filtro");
}

TEST(DadosDistribuidos, ManifestoHostilOuInconsistenteNaoEscreveForaNemDadosErrados) {
    Pastas p;
    gravarArquivo(p.origem + "/a.txt", "a");
    gravarArquivo(p.origem + "/" + kManifestoDistribuido,
                  R"({"arquivos": {"../fora.txt": "00", "/abs.txt": "00", "a\\b.txt": "00",
                      "a.txt": "0000000000000000000000000000000000000000000000000000000000000000",
                      "falta.txt": "00"}})");
    const ResultadoInstalacao r = p.instalar();
    ASSERT_TRUE(r.manifestoLido);
    EXPECT_FALSE(QFileInfo::exists(ozra::teste::pastaPessoal() + "/quz/fora.txt"));
    EXPECT_FALSE(QFileInfo::exists(p.destino + "/a.txt"));  // content differs from its checksum
    EXPECT_EQ(r.falhas.size(), 2);
    for (const char* c : {"a.txt", "x/../y", "./a", "a//b", "c:/x", "x\ny"})
        EXPECT_EQ(ehCaminhoRelativoSeguro(c), QString(c) == "a.txt") << c;
}

TEST(DadosDistribuidos, SemPastaDistribuidaNadaAcontece) {
    Pastas p;
    const ResultadoInstalacao r = p.instalar();
    EXPECT_FALSE(r.manifestoLido);
    EXPECT_FALSE(QFileInfo::exists(p.destino + "/" + kManifestoInstalado));
    gravarArquivo(p.origem + "/" + kManifestoDistribuido, "{ nao e json");
    EXPECT_FALSE(p.instalar().manifestoLido);
}

TEST(DadosDistribuidos, CopiaQueNaoPodeSerGravadaRelataFalhaSemPerderNada) {
    Pastas p;
    p.distribuir("filtros/FLT016.flt", "osso");
    p.distribuir("Pontos/1.pto", "ponto");
    // A file where the folder should be: nothing can be written below it.
    gravarArquivo(p.destino + "/filtros", "um arquivo, nao uma pasta");
    const ResultadoInstalacao r = p.instalar();
    EXPECT_EQ(r.falhas.size(), 1);
    EXPECT_EQ(r.copiados, QStringList{"Pontos/1.pto"});
    EXPECT_EQ(lerArquivo(p.destino + "/filtros"), "um arquivo, nao uma pasta");
    // What failed is not recorded: the next start, with the way clear, copies it.
    ASSERT_TRUE(QFile::remove(p.destino + "/filtros"));
    EXPECT_EQ(p.instalar().copiados, QStringList{"filtros/FLT016.flt"});
    EXPECT_EQ(p.noDestino("filtros/FLT016.flt"), "osso");
}

TEST(DadosDistribuidos, BibliotecaDeImplantesViraAUltimaPastaQuandoNenhumaEstaGuardada) {
    Pastas p;
    const QString ini = ozra::teste::pastaPessoal() + "/quz/OzraDxViewer.ini";
    EXPECT_FALSE(definirPastaImplantesPadrao(ini, p.destino));  // no library yet
    gravarArquivo(p.destino + "/implantes/Generico/Cilindrico/Implante_4.0x10.stl", "solid x");
    ASSERT_TRUE(definirPastaImplantesPadrao(ini, p.destino));
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Implantes/UltimaPasta").toString(),
              QDir::cleanPath(p.destino + "/implantes"));
    // A folder the user chose stays.
    QSettings(ini, QSettings::IniFormat).setValue("Implantes/UltimaPasta", "/escolhida");
    EXPECT_FALSE(definirPastaImplantesPadrao(ini, p.destino));
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Implantes/UltimaPasta").toString(), "/escolhida");
}

}  // namespace

// A file with its English copy: an English interface gets the copy in its
// place, a Portuguese one the Portuguese file, and the language folder is
// never copied as such; a change of language brings the other text over
// the untouched file, while one the user changed stays.
TEST(DadosDistribuidos, AnEnglishInterfaceGetsTheEnglishCopyInPlaceOfThePortugueseFile) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString idiomaAntes = cfg->idioma;
    Pastas p;
    p.distribuir("Impressao/Laudo.rel.xml", "Laudo");
    p.distribuir(QString::fromLatin1(kPastaIdiomaIngles) + "/Impressao/Laudo.rel.xml", "Report");
    p.distribuir("Impressao/Outro.rel.xml", "Outro");
    p.distribuir("filtros/FLT016.flt", "osso");
    const struct {
        const char* idioma;
        QByteArray laudo;
    } casos[] = {{"en-US", "Report"}, {"pt-BR", "Laudo"}, {"en-us", "Report"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        cfg->idioma = QString::fromLatin1(c.idioma);
        const ResultadoInstalacao r = p.instalar();
        EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(';').toStdString();
        EXPECT_EQ(p.noDestino("Impressao/Laudo.rel.xml"), c.laudo);
        EXPECT_EQ(p.noDestino("Impressao/Outro.rel.xml"), "Outro");
        EXPECT_FALSE(QFileInfo::exists(p.destino + "/idiomas")) << "the language folder was copied as such";
    }
    // The user's own version stays through a change of language.
    gravarArquivo(p.destino + "/Impressao/Laudo.rel.xml", "meu laudo");
    cfg->idioma = QStringLiteral("pt-BR");
    p.instalar();
    EXPECT_EQ(p.noDestino("Impressao/Laudo.rel.xml"), "meu laudo");
    cfg->idioma = idiomaAntes;
}

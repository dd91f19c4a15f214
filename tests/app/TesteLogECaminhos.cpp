#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Log.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <thread>
#include <vector>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {
CConfiguracaoGlobal* carregado() {
    ozra::teste::aplicacao();
    configuracaoGlobal()->carregarIni();
    return configuracaoGlobal();
}

QList<QByteArray> linhasDoLog() {
    QByteArray t = lerArquivo(configuracaoGlobal()->caminhoLog());
    QList<QByteArray> linhas = t.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}
}  // namespace

TEST(Log, EachCallIsOneTimeStampedLineEndingInCrLf) {
    carregado();
    QFile::remove(configuracaoGlobal()->caminhoLog());
    gravarLog("[OzraDxViewer] primeira");
    gravarLog("[OzraDxViewer] segunda\ncontinua");
    const QByteArray t = lerArquivo(configuracaoGlobal()->caminhoLog());
    static const QRegularExpression linha(
        "^(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d)  \\[OzraDxViewer\\] primeira\r\n"
        "(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d)  \\[OzraDxViewer\\] segunda\ncontinua\r\n$");
    const auto m = linha.match(QString::fromUtf8(t));
    ASSERT_TRUE(m.hasMatch()) << t.constData();
    const QDateTime quando = QDateTime::fromString(m.captured(1), "dd.MM.yyyy hh:mm:ss");
    EXPECT_LE(qAbs(quando.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(Log, LinesOfConcurrentThreadsStayWhole) {
    carregado();
    QFile::remove(configuracaoGlobal()->caminhoLog());
    constexpr int kThreads = 8, kLinhas = 250;
    const QString carga(300, QLatin1Char('x'));
    std::vector<std::thread> ts;
    for (int t = 0; t < kThreads; ++t)
        ts.emplace_back([t, &carga] {
            for (int i = 0; i < kLinhas; ++i) gravarLog(QString("[T%1] %2 %3").arg(t).arg(i).arg(carga));
        });
    for (auto& t : ts) t.join();
    const auto linhas = linhasDoLog();
    ASSERT_EQ(linhas.size(), kThreads * kLinhas);
    static const QRegularExpression forma("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d  \\[T\\d\\] \\d+ x{300}\r$");
    for (const QByteArray& l : linhas) ASSERT_TRUE(forma.match(QString::fromUtf8(l)).hasMatch()) << l.constData();
}

TEST(Log, MissingBaseFolderLogsNothingAndCreatesNothing) {
    CConfiguracaoGlobal* c = carregado();
    const QString antiga = c->pastaBase;
    c->pastaBase = QDir::tempPath() + "/ozra-nao-existe-" + QString::number(QCoreApplication::applicationPid());
    gravarLog("perdida");
    EXPECT_FALSE(QFileInfo::exists(c->pastaBase));
    c->pastaBase = antiga;
}

TEST(Caminhos, DataFolderAndPerIdFolders) {
    CConfiguracaoGlobal* c = carregado();
    c->caminhoImagens = "/img";
    c->caminhoDicom = "/dcm";
    EXPECT_EQ(c->pastaImagensCodigo(7), "/img/000/000007");
    EXPECT_EQ(c->pastaImagensCodigo(1234567), "/img/234/234567");
    EXPECT_EQ(c->pastaDicomCodigo(42), "/dcm/000/000042");
    EXPECT_EQ(c->pastaDicomCodigo(123456), "/dcm/123/123456");
    EXPECT_EQ(caminhoDados("Pontos/1.pto"), c->pastaDados + "Pontos/1.pto");
    EXPECT_EQ(c->montarCaminho("Fatores/", "3.ftr"), c->pastaDados + "Fatores/3.ftr");
    EXPECT_EQ(caminhoDadosSe("Fatores/", "copia.dat", true), c->pastaDados + "Fatores/copia.dat");
    EXPECT_EQ(caminhoDadosSe("Fatores/", "relativo/copia.dat", false), "relativo/copia.dat");
    EXPECT_EQ(QString::fromStdString(caminhoDadosStd("a.xml")), c->pastaDados + "a.xml");
}

TEST(Caminhos, ArrowStyleDefaultsAndRoundTrip) {
    CConfiguracaoGlobal* c = carregado();
    const struct {
        const char* espessura;
        const char* tamanho;
        double fontMedida;
        int espEsperada;
        float tamEsperado;
    } casos[] = {
        {"", "", 8, 5, 8},           {"0", "0", 8, 5, 8},   {"3", "0", 0, 3, 11},
        {"-2", "12.5", 8, 5, 12.5f}, {"x", "-1", 0, 5, 11},
    };
    for (const auto& k : casos) {
        c->fontMedida = k.fontMedida;
        c->gravarValor("SetaEspessura", k.espessura, false);
        c->gravarValor("SetaFonteTamanho", k.tamanho, false);
        const EstiloSeta e = c->lerEstiloSeta();
        EXPECT_EQ(e.espessura, k.espEsperada) << k.espessura;
        EXPECT_FLOAT_EQ(e.tamanhoFonte, k.tamEsperado) << k.tamanho;
    }
    EstiloSeta e;
    e.espessura = 0;
    e.cor = 0x00ff8800;
    e.tamanhoFonte = 14.25f;
    e.negrito = true;
    e.sombra = true;
    e.fonte = "DejaVu Sans";
    c->gravarEstiloSeta(e);
    QSettings s(c->caminhoIni, QSettings::IniFormat);
    EXPECT_EQ(s.value("Config/SetaEspessura").toString(), "5");
    EXPECT_EQ(s.value("Config/SetaNegrito").toString(), "S");
    EXPECT_EQ(s.value("Config/SetaItalico").toString(), "N");
    const EstiloSeta l = c->lerEstiloSeta();
    EXPECT_EQ(l.espessura, 5);
    EXPECT_EQ(l.cor, 0x00ff8800);
    EXPECT_FLOAT_EQ(l.tamanhoFonte, 14.25f);
    EXPECT_TRUE(l.negrito);
    EXPECT_FALSE(l.italico);
    EXPECT_TRUE(l.sombra);
    EXPECT_EQ(l.fonte, "DejaVu Sans");
}

TEST(Caminhos, StampFolderFromSettingOrFindingsSettingsFile) {
    CConfiguracaoGlobal* c = carregado();
    c->gravarValor("CaminhoCarimbo", "  /carimbos//\\/  ", false);
    EXPECT_EQ(c->caminhoCarimbo(), "/carimbos");
    c->gravarValor("CaminhoCarimbo", "", false);
    gravarArquivo(c->pastaBase + "/Pivex.ini",
                  "[Geral]\n=nada\n caminhocarimbo = /de/pivex/ \nCaminhoCarimbo=/segundo\n");
    EXPECT_EQ(c->caminhoCarimbo(), "/de/pivex");
}

TEST(AvisoTraduzido, EmptyKeyShowsTheTextExactly) {
    carregado();
    CInteracaoUsuarioRoteiro r;
    CInteracaoUsuario::instalar(&r);
    avisoTraduzido("Arquivo %0 salvo 100%", QString(), "x");
    configuracaoGlobal()->idioma = "pt-BR";
    avisoTraduzido("Arquivo %0 salvo", "ltr.qualquer", "paciente.cef");
    CInteracaoUsuario::instalar(nullptr);
    ASSERT_EQ(r.mostradas.size(), 2);
    EXPECT_EQ(r.mostradas[0].texto, "Arquivo %0 salvo 100%");
    EXPECT_EQ(r.mostradas[0].icone, CInteracaoUsuario::Icone::Aviso);
    EXPECT_EQ(r.mostradas[1].texto, "Arquivo paciente.cef salvo");
}

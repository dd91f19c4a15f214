// The older installation's catalogue and regions read in: the fixtures
// written by the real .NET binary formatter (tests/support/legado, with the
// generator that wrote them) are copied under the test's HOME, converted,
// and the caches compared with documents written out by hand; then the
// reuse rules, and hostile region files.
#include "findings/ConversaoLegado.h"
#include "findings/LeitorSerializacaoNet.h"
#include "findings/PivexCatalogo.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CCatalogoDescricoes.h"
#include "support/AmbienteTeste.h"

#include "LegadoTeste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

QByteArray ler(const QString& caminho) {
    return ozra::teste::lerArquivo(caminho);
}

void escrever(const QString& caminho, const QByteArray& bytes) {
    ozra::teste::gravarArquivo(caminho, bytes);
}

/// The keys of a JSON text in the order they appear, at every level.
QStringList chavesEmOrdem(const QByteArray& texto) {
    // Scans the raw bytes, because a parsed QJsonObject no longer knows the order its keys were
    // written in. A quoted string counts as a key when the next non-space byte after its closing
    // quote is a colon; otherwise it is a value and is dropped.
    QStringList chaves;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto[i] != '"') continue;
        QByteArray s;
        int j = i + 1;
        for (; j < texto.size() && texto[j] != '"'; ++j) {
            // An escape keeps just the byte after the backslash, so an escaped quote does not end
            // the string. The text is not fully unescaped, which is enough because both documents
            // go through this same scan.
            if (texto[j] == '\\') ++j;
            s += texto[j];
        }
        int k = j + 1;
        while (k < texto.size() && QChar(texto[k]).isSpace()) ++k;
        if (k < texto.size() && texto[k] == ':') chaves << QString::fromUtf8(s);
        // Resumes at the closing quote, so the loop's own step moves past it and it is not taken
        // for the start of another string.
        i = j;
    }
    return chaves;
}

/// The written cache equals the expected document value for value and key
/// for key, in order.
void esperarDocumento(const QString& caminho, const QByteArray& esperado) {
    // Two comparisons are needed. QJsonDocument equality covers the values and the order of arrays
    // but ignores the order of keys in an object, so the key sequence is compared from the raw
    // text.
    const QByteArray escrito = ler(caminho);
    QJsonParseError erro{};
    const QJsonDocument lido = QJsonDocument::fromJson(escrito, &erro);
    // A fatal assertion returns from this helper alone; the calling test goes on with its next
    // line.
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << caminho.toStdString();
    const QJsonDocument alvo = QJsonDocument::fromJson(esperado, &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << "expected document";
    EXPECT_EQ(lido, alvo) << escrito.toStdString();
    EXPECT_EQ(chavesEmOrdem(escrito), chavesEmOrdem(esperado));
}

// The regions stand in order of abbr (11, 21, ARC), not of file name, which would put a_dente21
// first. A box spans the starting points of a region's own drawings: for 21 the starts (120, 40),
// (150, 40) and (110.5, 90) give x 110.5, y 40, x2 150, y2 90. For 11 both starts have y 38, so y2
// is 38 although a line ends at 92. A region without drawings has neither a drawings key nor a
// box, even when a child has them, as ARC shows.
const char* const kRegioesNumerado = R"([
  {"type": "numerado", "file": "b_dente11.ldr", "name": "Incisivo central superior direito", "abbr": "11",
   "children": [
     {"type": "numerado", "file": "b_dente11.ldr", "name": "Coroa 11", "abbr": "11C", "children": [],
      "drawings": [{"x": 62, "y": 40, "x2": 92, "y2": 58, "drawingType": 5, "thickness": 1}],
      "x": 62, "y": 40, "x2": 62, "y2": 40}],
   "drawings": [{"x": 60, "y": 38, "x2": 95, "y2": 38, "drawingType": 1, "thickness": 3},
                {"x": 95, "y": 38, "x2": 90, "y2": 92, "drawingType": 1, "thickness": 3}],
   "x": 60, "y": 38, "x2": 95, "y2": 38},
  {"type": "numerado", "file": "a_dente21.ldr", "name": "Incisivo central superior esquerdo", "abbr": "21",
   "children": [
     {"type": "numerado", "file": "a_dente21.ldr", "name": "Coroa 21", "abbr": "21C", "children": [],
      "drawings": [{"x": 118, "y": 42, "x2": 148, "y2": 60, "drawingType": 5, "thickness": 1}],
      "x": 118, "y": 42, "x2": 118, "y2": 42},
     {"type": "numerado", "file": "a_dente21.ldr", "name": "Raiz 21", "abbr": "21R", "children": []}],
   "drawings": [{"x": 120, "y": 40, "x2": 150, "y2": 40, "drawingType": 1, "thickness": 2.5},
                {"x": 150, "y": 40, "x2": 150, "y2": 90, "drawingType": 1, "thickness": 2.5},
                {"x": 110.5, "y": 90, "x2": 120, "y2": 40, "drawingType": 1, "thickness": 2.5}],
   "x": 110.5, "y": 40, "x2": 150, "y2": 90},
  {"type": "numerado", "file": "c_arcada.ldr", "name": "Arcada inferior", "abbr": "ARC",
   "children": [
     {"type": "numerado", "file": "c_arcada.ldr", "name": "Incisivo central inferior esquerdo", "abbr": "31",
      "children": [],
      "drawings": [{"x": 118, "y": 150, "x2": 146, "y2": 200, "drawingType": 1, "thickness": 2}],
      "x": 118, "y": 150, "x2": 118, "y2": 150}]}
])";

// The entries follow the file names 001.ldd to 004.ldd, not the ordem field, whose values here run
// 3, 1, 2, 4. An absent grupoWord is written as null and empty lists as empty arrays, so the keys
// are the same for each description.
const char* const kDescricoes = R"([
  {"id": 1, "nome": "Cárie oclusal", "referencia": "CARIE", "ferramentaPadrao": "carie", "cor": -65536,
   "grupo": [1, 2], "grupoWord": null, "naoDetalhaRegiao": false, "naoVinculaDente": false, "autoInverter": true,
   "sombra": false, "inicioSeta": false, "tipoTexto": 1, "addNumeroDente": true, "ordem": 3, "larguraPadrao": 40,
   "alturaPadrao": 30, "nomeArquivo": "001.ldd", "listaCores": [-65536, -16711936],
   "ferramentas": [
     {"ferramenta": "carie", "texto": "Cárie", "texto2": "Cárie oclusal no dente", "texto3": "", "espessura": 3,
      "mostrarDente": true, "mostrarGeral": false, "estilo": "normal", "tamanhoFonte": 12},
     {"ferramenta": "seta", "texto": "Seta", "texto2": "", "texto3": "Lesão cariosa", "espessura": 2,
      "mostrarDente": false, "mostrarGeral": true, "estilo": "negrito", "tamanhoFonte": 14}]},
  {"id": 2, "nome": "Lesão periapical", "referencia": "LESAO", "ferramentaPadrao": "circulo", "cor": -16776961,
   "grupo": [2], "grupoWord": {"id": 7, "nome": "Laudo periapical", "ordem": 2, "nomeArquivo": "periapical.docx"},
   "naoDetalhaRegiao": true, "naoVinculaDente": false, "autoInverter": false, "sombra": true, "inicioSeta": true,
   "tipoTexto": 0, "addNumeroDente": false, "ordem": 1, "larguraPadrao": 0, "alturaPadrao": 0,
   "nomeArquivo": "002.ldd", "listaCores": [],
   "ferramentas": [
     {"ferramenta": "circulo", "texto": "Lesão", "texto2": "Lesão periapical", "texto3": "", "espessura": 2,
      "mostrarDente": true, "mostrarGeral": true, "estilo": "normal", "tamanhoFonte": 10}]},
  {"id": 3, "nome": "Restauração", "referencia": "REST", "ferramentaPadrao": "pincel", "cor": -8355712,
   "grupo": [], "grupoWord": null, "naoDetalhaRegiao": false, "naoVinculaDente": true, "autoInverter": false,
   "sombra": false, "inicioSeta": false, "tipoTexto": 2, "addNumeroDente": false, "ordem": 2, "larguraPadrao": 0,
   "alturaPadrao": 0, "nomeArquivo": "003.ldd", "listaCores": [-15724528],
   "ferramentas": [
     {"ferramenta": "pincel", "texto": "Rest.", "texto2": "", "texto3": "", "espessura": 4,
      "mostrarDente": false, "mostrarGeral": false, "estilo": "", "tamanhoFonte": 9}]},
  {"id": 4, "nome": "Canal tratado", "referencia": "CANAL", "ferramentaPadrao": "linha", "cor": 0,
   "grupo": [1], "grupoWord": null, "naoDetalhaRegiao": false, "naoVinculaDente": false, "autoInverter": false,
   "sombra": false, "inicioSeta": false, "tipoTexto": 0, "addNumeroDente": false, "ordem": 4, "larguraPadrao": 0,
   "alturaPadrao": 0, "nomeArquivo": "004.ldd", "listaCores": [], "ferramentas": []}
])";

const char* const kGrupos = R"([{"id": 1, "nome": "Dentes"}, {"id": 2, "nome": "Periápice"}])";

// Gives each test its own prepared older installation, which the tests then rename, damage or
// delete at will. The members are public because the lambdas of CasoReuso receive the fixture from
// outside the class.
class ConversaoLegado : public ::testing::Test {
public:
    void SetUp() override {
        ozra::teste::aplicacao();
        // The Windows path is mapped to a local one by the configuration object. The expected
        // messages are built from the same mapped path, so they hold wherever the files end up.
        legado = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex"));
        ASSERT_TRUE(ozra::teste::copiarLegado(legado));
        numerado = legado + QStringLiteral("/odontograma/numerado");
        cacheNumerado = numerado + QStringLiteral("/numerado_regions.json");
        raioX = legado + QStringLiteral("/descricao/Raio X");
    }

    QString legado, numerado, cacheNumerado, raioX;
};

TEST_F(ConversaoLegado, RegionsCacheHoldsTheFixturesSortedByAbbreviationWithBoxesFromTheDrawingsStarts) {
    QString mensagem;
    ASSERT_TRUE(convertLegacyOdontogram(QStringLiteral("numerado"), cacheNumerado, &mensagem));
    // On success the message is this one line; a skipped region file would add a warning line
    // after it, as RegiaoHostil checks.
    EXPECT_EQ(mensagem, QStringLiteral("Cache legado do odontograma gerado em %1").arg(cacheNumerado));
    esperarDocumento(cacheNumerado, kRegioesNumerado);
}

TEST_F(ConversaoLegado, XRayCachesHoldTheDescriptionsInFileOrderReadableByTheCatalogue) {
    QString mensagem;
    ASSERT_TRUE(convertLegacyXRayDescriptions(&mensagem));
    EXPECT_EQ(xRayDescriptionsFile(), raioX + QStringLiteral("/RaioX_descricoes.json"));
    EXPECT_EQ(mensagem, QStringLiteral("Cache de descricoes Raio X gerado em %1").arg(xRayDescriptionsFile()));
    esperarDocumento(xRayDescriptionsFile(), kDescricoes);
    esperarDocumento(xRayGroupsFile(), kGrupos);

    // Reads the cache back through the class that loads catalogues, so a document that matches
    // kDescricoes but that the catalogue could not load would still fail here.
    const CCatalogoDescricoes catalogo(xRayDescriptionsFile());
    ASSERT_EQ(catalogo.lista.size(), 4);
    // The look-up is given the referencia code, not the nome, and must still find the description:
    // LESAO leads to "Lesão periapical".
    const CDescricao lesao = buscarDescricaoPorNome(catalogo.lista, QStringLiteral("LESAO"));
    EXPECT_EQ(lesao.nome, QStringLiteral("Lesão periapical"));
    EXPECT_EQ(lesao.grupoWord.nome, QStringLiteral("Laudo periapical"));
    EXPECT_EQ(lesao.grupoWord.nomeArquivo, QStringLiteral("periapical.docx"));
    const CDescricao carie = buscarDescricaoPorNome(catalogo.lista, QStringLiteral("CARIE"));
    EXPECT_EQ(carie.ferramentas.size(), 2);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(carie.grupo, (QList<qint32>{1, 2}));
    // The null grupoWord of the first description must load as a group that is not filled in.
    EXPECT_FALSE(carie.grupoWord.preenchido());
}

TEST_F(ConversaoLegado, MissingOlderFoldersFailAtOnceWithTheirMessage) {
    QDir(legado).removeRecursively();
    QString mensagem;
    // The same message variable serves the calls in turn, so each failure has to replace the text
    // left by the one before.
    EXPECT_FALSE(convertLegacyXRayDescriptions(&mensagem));
    EXPECT_EQ(mensagem, QStringLiteral("Pasta legado de descricoes Raio X nao encontrada em %1").arg(raioX));
    EXPECT_FALSE(convertLegacyOdontogram(QStringLiteral("numerado"), cacheNumerado, &mensagem));
    EXPECT_EQ(mensagem, QStringLiteral("Pasta legado do odontograma nao encontrada em %1").arg(numerado));
    EXPECT_FALSE(QFileInfo::exists(cacheNumerado));
    // The look-up that would reuse caches has none here, so it falls through to the conversion and
    // reports the same missing folder.
    EXPECT_FALSE(ensureXRayDescriptionCache(&mensagem));
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Pasta legado de descricoes Raio X nao encontrada")));
}

TEST_F(ConversaoLegado, ATypeFolderIsOneNameInsideTheOlderOdontogramFolder) {
    // The fixtures' region files one level up and beside the folder: no type
    // text reaches them.
    const QString fora = legado + QStringLiteral("/fora");
    // After the move, "../fora" joined to the odontograma folder would lead to real region files,
    // and ".." and "." to folders that exist. An existence test alone would accept all three, so
    // the refusal has to come from the form of the name.
    ASSERT_TRUE(QDir().rename(numerado, fora));
    for (const QString& tipo : {QStringLiteral("../fora"), QStringLiteral(".."), QStringLiteral(".")}) {
        SCOPED_TRACE(tipo.toStdString());
        QString mensagem;
        // The cache path is a writable place outside the type folders, so the final check shows
        // that the refusal came before any writing.
        EXPECT_FALSE(convertLegacyOdontogram(tipo, legado + QStringLiteral("/x_regions.json"), &mensagem));
        EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Pasta legado do odontograma nao encontrada")));
    }
    EXPECT_FALSE(QFileInfo::exists(legado + QStringLiteral("/x_regions.json")));
}

/// One edge case of the reuse rules: what the folder holds before, and what
/// must hold after.
struct CasoReuso {
    // Becomes part of the GoogleTest test name, so it must be unique in the list and made of ASCII
    // letters and digits.
    const char* nome;
    // Runs after SetUp, on a complete copy of the older files, and takes away or adds what the
    // case needs. The conversion calls belong in verificar.
    std::function<void(ConversaoLegado&)> preparar;
    std::function<void(ConversaoLegado&)> verificar;
};

// The parameter is an index into casosReuso(), not the case itself, which keeps the parameter
// printable and lets the name generator look the case up.
class ReusoCaches : public ConversaoLegado, public ::testing::WithParamInterface<int> {};

// Differs from anything the fixtures convert to, so finding these bytes afterwards proves reuse
// and finding kRegioesNumerado proves a rebuild.
const QByteArray kCacheAntigo = R"([{"type": "numerado", "name": "antigo", "abbr": "00", "children": []}])";

QList<CasoReuso> casosReuso() {
    return {
        {"BothXRayCachesWithTheOlderFolderDeleted",
         [](ConversaoLegado& t) {
             escrever(xRayDescriptionsFile(), R"([{"id": 9, "nome": "Guardada", "referencia": "G"}])");
             escrever(xRayGroupsFile(), R"([{"id": 9, "nome": "Guardado"}])");
             // Removes the source files but leaves the folder, because the descriptions cache lies
             // inside it and would go with it.
             for (const QFileInfo& a : QDir(t.raioX).entryInfoList({"*.ldd", "*.gpo"}, QDir::Files))
                 QFile::remove(a.filePath());
         },
         [](ConversaoLegado&) {
             // The preset text shows that reusing the caches succeeds without touching the
             // message.
             QString mensagem = QStringLiteral("sem mudanca");
             EXPECT_TRUE(ensureXRayDescriptionCache(&mensagem));
             EXPECT_EQ(mensagem, QStringLiteral("sem mudanca"));
             // Compares bytes rather than parsed values, so even a rewrite with equal content but
             // other spacing would be noticed.
             EXPECT_EQ(ler(xRayDescriptionsFile()),
                       QByteArray(R"([{"id": 9, "nome": "Guardada", "referencia": "G"}])"));
             const CCatalogoDescricoes catalogo(xRayDescriptionsFile());
             ASSERT_EQ(catalogo.lista.size(), 1);
             EXPECT_EQ(catalogo.lista[0].nome, QStringLiteral("Guardada"));
         }},
        {"OnlyTheDescriptionsCacheRewritesBoth",
         [](ConversaoLegado&) { escrever(xRayDescriptionsFile(), R"([{"id": 9, "nome": "Velha"}])"); },
         [](ConversaoLegado&) {
             // The two caches count as a pair: with the groups file absent, the descriptions file
             // is not trusted and both are written anew from the older files. The old entry with
             // id 9 must be gone.
             EXPECT_TRUE(ensureXRayDescriptionCache());
             esperarDocumento(xRayDescriptionsFile(), kDescricoes);
             esperarDocumento(xRayGroupsFile(), kGrupos);
         }},
        {"FolderWithoutRegionFilesReusesItsCache",
         [](ConversaoLegado& t) {
             for (const QFileInfo& a : QDir(t.numerado).entryInfoList({"*.ldr"}, QDir::Files))
                 QFile::remove(a.filePath());
             escrever(t.cacheNumerado, kCacheAntigo);
         },
         [](ConversaoLegado& t) {
             QString mensagem;
             EXPECT_TRUE(convertLegacyOdontogram(QStringLiteral("numerado"), t.cacheNumerado, &mensagem));
             // A reused cache has its own message, which tells this path apart from a fresh
             // conversion; both return true.
             EXPECT_EQ(mensagem,
                       QStringLiteral("Cache legado do odontograma reaproveitado de %1").arg(t.cacheNumerado));
             EXPECT_EQ(ler(t.cacheNumerado), kCacheAntigo);
         }},
        {"FolderWithoutRegionFilesOrCacheWritesAnEmptyArray",
         [](ConversaoLegado& t) {
             for (const QFileInfo& a : QDir(t.numerado).entryInfoList({"*.ldr"}, QDir::Files))
                 QFile::remove(a.filePath());
         },
         [](ConversaoLegado& t) {
             // No region files and no cache is still a success, and the file is written as an
             // empty array rather than left out.
             EXPECT_TRUE(convertLegacyOdontogram(QStringLiteral("numerado"), t.cacheNumerado));
             EXPECT_EQ(QJsonDocument::fromJson(ler(t.cacheNumerado)), QJsonDocument(QJsonArray()));
         }},
        {"ACurrentCacheIsReusedAndATouchedRegionFileRebuildsIt",
         [](ConversaoLegado& t) {
             escrever(t.cacheNumerado, kCacheAntigo);
             // setFileTime needs an open file, and ReadWrite opens it without cutting its content.
             // One hour ahead puts the cache later than the region files just copied, with no
             // dependence on the clock's resolution.
             QFile cache(t.cacheNumerado);
             ASSERT_TRUE(cache.open(QIODevice::ReadWrite));
             ASSERT_TRUE(
                 cache.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
         },
         [](ConversaoLegado& t) {
             QString mensagem;
             EXPECT_TRUE(convertLegacyOdontogram(QStringLiteral("numerado"), t.cacheNumerado, &mensagem));
             EXPECT_EQ(ler(t.cacheNumerado), kCacheAntigo) << "a cache newer than every region file is kept";
             // Two hours ahead is later than the cache's one hour, so this single region file
             // makes the cache stale. The content is unchanged, and the rebuilt cache must
             // therefore equal kRegioesNumerado.
             QFile regiao(t.numerado + QStringLiteral("/b_dente11.ldr"));
             ASSERT_TRUE(regiao.open(QIODevice::ReadWrite));
             ASSERT_TRUE(
                 regiao.setFileTime(QDateTime::currentDateTime().addSecs(7200), QFileDevice::FileModificationTime));
             // Closed before the conversion, which opens the same file to read it.
             regiao.close();
             EXPECT_TRUE(convertLegacyOdontogram(QStringLiteral("numerado"), t.cacheNumerado, &mensagem));
             EXPECT_EQ(mensagem, QStringLiteral("Cache legado do odontograma gerado em %1").arg(t.cacheNumerado));
             esperarDocumento(t.cacheNumerado, kRegioesNumerado);
         }},
        {"QuotesInTheFolderNameAreHarmless",
         [](ConversaoLegado& t) {
             // Holds a straight quote, an accented letter and a curly quote, so the name would
             // break if it were pasted unescaped into quoted text or passed through a narrow
             // encoding.
             const QString estranha = t.legado + QStringLiteral("/odontograma/d'Ávila’s");
             ASSERT_TRUE(QDir().rename(t.numerado, estranha));
         },
         [](ConversaoLegado& t) {
             const QString tipo = QStringLiteral("d'Ávila’s");
             // Both %1 marks are filled by the one arg call, giving a cache named after its
             // folder.
             const QString cache = t.legado + QStringLiteral("/odontograma/%1/%1_regions.json").arg(tipo);
             QString mensagem;
             ASSERT_TRUE(convertLegacyOdontogram(tipo, cache, &mensagem)) << mensagem.toStdString();
             const QJsonArray regioes = QJsonDocument::fromJson(ler(cache)).array();
             ASSERT_EQ(regioes.size(), 3);
             // The type value comes from the folder name passed in, not from the region files,
             // which are the same ones that give "numerado" elsewhere.
             EXPECT_EQ(regioes[0].toObject().value(QStringLiteral("type")).toString(), tipo);
             EXPECT_EQ(regioes[2].toObject().value(QStringLiteral("abbr")).toString(), QStringLiteral("ARC"));
         }},
    };
}

TEST_P(ReusoCaches, Case) {
    // Copied by value, since the list returned by casosReuso() is a temporary that dies at the end
    // of this statement.
    const CasoReuso caso = casosReuso().at(GetParam());
    SCOPED_TRACE(caso.nome);
    caso.preparar(*this);
    caso.verificar(*this);
}

// The range follows the size of the list, so a new case is picked up without a change here. Both
// the range and the names call casosReuso() while tests are being registered, so building the list
// must not need the fixture's files.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ReusoCaches, ::testing::Range(0, static_cast<int>(casosReuso().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(casosReuso().at(i.param).nome);
                         });

TEST_F(ConversaoLegado, AFailedCatalogueConversionIsNotRunAgainUntilTheOlderFolderChanges) {
    const QString arquivo = raioX + QStringLiteral("/003.ldd");
    const QByteArray bom = ler(arquivo);
    // A separate copy: writing to its first byte detaches it, and bom keeps the good bytes for
    // later.
    QByteArray ruim = bom;
    ruim[0] = 'X';  // no stream header: the same size, refused
    escrever(arquivo, ruim);
    // One fixed moment is reused after the repair below, because a fresh write would otherwise
    // give the file a new time and count as a change.
    const QDateTime quando = QDateTime::currentDateTime().addSecs(-600);
    auto datar = [&](const QDateTime& t) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    datar(quando);
    QString primeira, segunda;
    EXPECT_FALSE(ensureXRayDescriptionCache(&primeira));
    // One bad description file fails the whole catalogue, unlike a bad region file, which is
    // skipped with a warning. The message names the cache that was to be written and then the file
    // at fault.
    EXPECT_TRUE(primeira.startsWith(
        QStringLiteral("Falha ao gerar o cache de descricoes Raio X em %1. 003.ldd: ").arg(xRayDescriptionsFile())))
        << primeira.toStdString();
    EXPECT_FALSE(QFileInfo::exists(xRayDescriptionsFile())) << "nothing is written from a bad catalogue";
    EXPECT_FALSE(QFileInfo::exists(xRayGroupsFile()));
    // The file made good with its name, size and time unchanged is not
    // read again: the look-up answers from the failure it remembers.
    escrever(arquivo, bom);
    datar(quando);
    EXPECT_FALSE(ensureXRayDescriptionCache(&segunda));
    // The same text must come back, including the reason for the refusal, although the file on
    // disk is now readable.
    EXPECT_EQ(segunda, primeira);
    EXPECT_FALSE(QFileInfo::exists(xRayDescriptionsFile()));
    // Once the folder changes the conversion runs again.
    datar(quando.addSecs(60));
    // The file was already good before this call; moving its time by 60 seconds is the whole
    // difference, so the time alone is enough to lift the remembered failure.
    EXPECT_TRUE(ensureXRayDescriptionCache());
    esperarDocumento(xRayDescriptionsFile(), kDescricoes);
}

// --- hostile region files ---------------------------------------------------

/// A stream of the serialisation format, written record by record.
struct Fluxo {
    // The bytes so far. The methods append to it and return the stream, so calls chain in file
    // order, and nothing checks that the result is well formed; that freedom is what the hostile
    // cases use.
    QByteArray b;
    Fluxo& u8(int v) {
        b.append(static_cast<char>(v));
        return *this;
    }
    Fluxo& i32(qint32 v) {
        // Lowest byte first, as the format stores integers. The cast to unsigned keeps the shift
        // well defined for negative values: -1 becomes four 0xff bytes.
        for (int i = 0; i < 4; ++i) b.append(static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xff));
        return *this;
    }
    Fluxo& texto(const QByteArray& s) {
        // The length goes first, in groups of seven bits, lowest first, with the high bit set
        // while more follow: 300 becomes 0xAC 0x02. The do loop makes an empty text still write
        // its single zero byte.
        quint32 n = static_cast<quint32>(s.size());
        do {
            u8((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
            n >>= 7;
        } while (n);
        b.append(s);
        return *this;
    }
    // The stream header: record type 0, the id of the root object, the header id -1 and format
    // version 1.0, 17 bytes in all.
    Fluxo& cabecalho(qint32 raiz) { return u8(0).i32(raiz).i32(-1).i32(1).i32(0); }
    Fluxo& biblioteca(qint32 id) { return u8(12).i32(id).texto("Legado"); }
    /// A region class record (id) with Nome, Abreviado as strings and
    /// Detalhes as an object array, library 100; its values follow.
    Fluxo& classeRegiao(qint32 id) {
        // Record type 5 defines a class with its members: the id, the name, the member count 3 and
        // the three names.
        u8(5).i32(id).texto("Regiao").i32(3).texto("Nome").texto("Abreviado").texto("Detalhes");
        // The member types follow in the same order, 1 for a string and 5 for an object array,
        // then the library id. The id 100 must have been declared by biblioteca(100) earlier in
        // the stream.
        return u8(1).u8(1).u8(5).i32(100);
    }
    Fluxo& objetoTexto(qint32 id, const QByteArray& s) { return u8(6).i32(id).texto(s); }
    Fluxo& referencia(qint32 id) { return u8(9).i32(id); }
    Fluxo& fim() { return u8(11); }
};

/// The first region file of the fixtures.
QByteArray regiaoValida() {
    // Read from the source tree and not from a copy, so the plain tests that do not use the
    // ConversaoLegado fixture can call it too.
    return ler(QStringLiteral(OZRA_SOURCE_DIR "/tests/support/legado/quz/Pivex/odontograma/numerado/b_dente11.ldr"));
}

TEST(LeitorSerializacaoNet, ReadsAutoPropertiesPlainFieldsListsReferencesAndNulls) {
    const QByteArray bytes = regiaoValida();
    ozra::legado::GrafoNet g;
    QString erro;
    ASSERT_TRUE(g.ler(bytes, &erro)) << erro.toStdString();
    const ozra::legado::RegistroNet* raiz = g.registro(g.raiz());
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->classe, QStringLiteral("QUZ.Legado.RegiaoOdontograma"));
    ozra::legado::ValorNet v;
    ASSERT_TRUE(ozra::legado::GrafoNet::membro(*raiz, QStringLiteral("Abreviado"), v));
    EXPECT_EQ(g.texto(v), QStringLiteral("11"));
    ASSERT_TRUE(ozra::legado::GrafoNet::membro(*raiz, QStringLiteral("Desenhos"), v));
    QList<ozra::legado::ValorNet> desenhos;
    ASSERT_TRUE(g.elementos(v, desenhos, &erro)) << erro.toStdString();
    // The array behind a List<T> may be longer than the list, with unused slots at its end. The
    // two drawings are those of region 11 in kRegioesNumerado.
    EXPECT_EQ(desenhos.size(), 2) << "a List<T> is cut to its size, not its capacity";
    EXPECT_FALSE(ozra::legado::GrafoNet::membro(*raiz, QStringLiteral("Outro"), v));

    const QByteArray ferramenta =
        ler(QStringLiteral(OZRA_SOURCE_DIR "/tests/support/legado/quz/Pivex/descricao/Raio X/001.ldd"));
    JsonOrdenado d;
    // A description file is read through the same kind of stream; the second row of its tools is
    // the "seta" one, whose style is "negrito" in kDescricoes.
    ASSERT_TRUE(lerDescricaoLegado(ferramenta, QStringLiteral("001.ldd"), d, &erro)) << erro.toStdString();
    // Plain fields of the tool rows.
    EXPECT_EQ(d.valor(QStringLiteral("ferramentas")).itens.value(1).valor(QStringLiteral("estilo")).escalar.toString(),
              QStringLiteral("negrito"));
}

TEST(LeitorSerializacaoNet, RefusesEveryCutOfARegionFile) {
    const QByteArray bytes = regiaoValida();
    // Guards the loop below, which would pass without checking anything if the fixture could not
    // be read and came back empty.
    ASSERT_GT(bytes.size(), 100);
    // Runs from the empty file to one that lacks just its last byte, the end record, so a stream
    // that holds all its objects but is not closed is refused as well.
    for (int n = 0; n < bytes.size(); ++n) {
        JsonOrdenado no;
        QString erro;
        EXPECT_FALSE(lerRegiaoLegado(bytes.left(n), QStringLiteral("x.ldr"), QStringLiteral("numerado"), no, &erro))
            << "cut at " << n;
        EXPECT_FALSE(erro.isEmpty()) << "cut at " << n;
    }
}

/// One hostile file and the reason it must be refused with.
struct CasoHostil {
    const char* nome;
    QByteArray bytes;
    // A part of the expected error text, looked for both in the reader's own error and in the
    // warning line of the folder conversion.
    const char* motivo;
};

QList<CasoHostil> casosHostis() {
    QList<CasoHostil> casos;
    // A class name claiming 2^31 bytes.
    Fluxo longo;
    longo.cabecalho(1).biblioteca(100).u8(5).i32(1);
    // Written by hand because texto would store the true length. The four 0x80 bytes add nothing
    // but say that more follows, and 0x08 then lands at bit 28: 8 × 2^28 = 2147483648, one more
    // than a signed 32-bit integer can hold.
    longo.u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x08);
    longo.b.append("Regiao");
    casos.append({"StringLengthTwoToThe31", longo.b, "comprimento de texto 2147483648 acima do que resta"});
    // A primitive array of 2^31 - 1 integers in a few bytes.
    Fluxo contagem;
    // Record type 15 is an array of primitives and 8 the code for 32-bit integers. One element and
    // the end record follow, five bytes, so the count has to be checked against what remains
    // before room is made for it.
    contagem.cabecalho(1).u8(15).i32(1).i32(0x7fffffff).u8(8).i32(1).fim();
    casos.append({"ArrayCountBeyondTheFile", contagem.b, "quantidade de elementos 2147483647 acima do que resta"});
    // A region whose details hold the region itself.
    Fluxo ciclo;
    // Region 1 names array 4 as its details before that array appears, which the format allows;
    // the array's single element then refers back to region 1. The stream is well formed, and the
    // loop shows up when the references are followed.
    ciclo.cabecalho(1).biblioteca(100).classeRegiao(1).objetoTexto(2, "Ciclo").objetoTexto(3, "C").referencia(4);
    ciclo.u8(16).i32(4).i32(1).referencia(1).fim();
    casos.append({"ReferenceCycle", ciclo.b, "ciclo de referencias"});
    // Arrays inside arrays, 10 000 deep, written in place.
    Fluxo fundo;
    fundo.cabecalho(1);
    // Each array of length 1 has the next array as its element, so no record ends until the null
    // written after the loop. A reader that recurses per record would go 10 000 calls deep.
    for (int i = 0; i < 10000; ++i) fundo.u8(16).i32(i + 1).i32(1);
    fundo.u8(10).fim();
    casos.append({"NestingTenThousandDeepInPlace", fundo.b, "aninhamento acima de 64 niveis"});
    // Regions each holding the next by reference, 10 000 deep.
    Fluxo cadeia;
    cadeia.cabecalho(1).biblioteca(100);
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        // Regions take the odd ids and their arrays the even ones: region 1 holds array 2, which
        // refers to region 3, which holds array 4, and so on.
        const qint32 id = 2 * i + 1;
        if (i == 0)
            cadeia.classeRegiao(id);
        else
            cadeia.u8(1).i32(id).i32(1);
        // Nome and Abreviado are null, and Detalhes refers to the array written next. Records here
        // stand side by side instead of inside one another, so the limit on nesting in place is
        // not reached and the depth has to be limited again while following references.
        cadeia.u8(10).u8(10).referencia(id + 1);
        cadeia.u8(16).i32(id + 1).i32(1);
        if (i + 1 < n)
            cadeia.referencia(id + 2);
        else
            cadeia.u8(10);
    }
    cadeia.fim();
    casos.append({"NestingTenThousandDeepByReference", cadeia.b, "regioes aninhadas acima de 64 niveis"});
    return casos;
}

// Takes the installation from ConversaoLegado, so the hostile file can be placed among good region
// files.
class RegiaoHostil : public ConversaoLegado, public ::testing::WithParamInterface<int> {};

TEST_P(RegiaoHostil, IsSkippedWithItsWarningWhileTheOthersConvert) {
    const CasoHostil caso = casosHostis().at(GetParam());
    JsonOrdenado no;
    QString erro;
    // First the reader alone, where the refusal must carry the right reason; then the same bytes
    // inside a folder, where the conversion as a whole must succeed.
    EXPECT_FALSE(lerRegiaoLegado(caso.bytes, QStringLiteral("h.ldr"), QStringLiteral("numerado"), no, &erro));
    EXPECT_TRUE(erro.contains(QLatin1String(caso.motivo))) << erro.toStdString();

    escrever(numerado + QStringLiteral("/hostil.ldr"), caso.bytes);
    QString mensagem;
    ASSERT_TRUE(convertLegacyOdontogram(QStringLiteral("numerado"), cacheNumerado, &mensagem));
    // The first line reports the cache and each skipped file adds one warning line, so exactly two
    // lines mean that no good file was skipped.
    const QStringList linhas = mensagem.split(QLatin1Char('\n'));
    ASSERT_EQ(linhas.size(), 2) << mensagem.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Cache legado do odontograma gerado em %1").arg(cacheNumerado));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("AVISO: falha ao ler hostil.ldr: ")));
    EXPECT_TRUE(linhas[1].contains(QLatin1String(caso.motivo))) << linhas[1].toStdString();
    // The refused file leaves nothing behind in the cache, not even a partly read region.
    esperarDocumento(cacheNumerado, kRegioesNumerado);
}

INSTANTIATE_TEST_SUITE_P(Files, RegiaoHostil, ::testing::Range(0, static_cast<int>(casosHostis().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(casosHostis().at(i.param).nome);
                         });

TEST_F(ConversaoLegado, CutRegionFilesBesideGoodOnesAreEachSkipped) {
    const QByteArray bytes = regiaoValida();
    // The cuts fall inside the header, right after its 17 bytes, within the body, and just before
    // the last byte. The padded number gives each cut its own file name, such as
    // z_cortado_0017.ldr; the count of 4 below relies on the names being distinct, so the fixture
    // must be longer than 201 bytes.
    for (int corte : {1, 17, 200, static_cast<int>(bytes.size()) - 1})
        escrever(numerado + QStringLiteral("/z_cortado_%1.ldr").arg(corte, 4, 10, QLatin1Char('0')), bytes.left(corte));
    QString mensagem;
    ASSERT_TRUE(convertLegacyOdontogram(QStringLiteral("numerado"), cacheNumerado, &mensagem));
    EXPECT_EQ(mensagem.count(QStringLiteral("AVISO: falha ao ler z_cortado_")), 4) << mensagem.toStdString();
    esperarDocumento(cacheNumerado, kRegioesNumerado);
}

TEST_F(ConversaoLegado, ConvertsOnlyTypeFoldersWithoutAnEditorFileOrCache) {
    const QString adulto = legado + QStringLiteral("/odontograma/adulto");
    const QString infantil = legado + QStringLiteral("/odontograma/infantil");
    for (const QString& p : {adulto, infantil}) {
        ASSERT_TRUE(QDir().mkpath(p));
        for (const QFileInfo& a : QDir(numerado).entryInfoList({"*.ldr"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(a.filePath(), p + QLatin1Char('/') + a.fileName()));
    }
    // An editor file without any region still keeps the folder from being converted, so its
    // presence decides and not its content.
    escrever(adulto + QStringLiteral("/regioes_editor.json"), "[]");
    convertAllLegacyOdontograms();
    EXPECT_TRUE(QFileInfo::exists(cacheNumerado));
    EXPECT_TRUE(QFileInfo::exists(infantil + QStringLiteral("/infantil_regions.json")));
    EXPECT_FALSE(QFileInfo::exists(adulto + QStringLiteral("/adulto_regions.json")));
    // Three regions show that the new folder was really converted from its copied files and did
    // not just get an empty cache.
    EXPECT_EQ(QJsonDocument::fromJson(ler(infantil + QStringLiteral("/infantil_regions.json"))).array().size(), 3);
}

}  // namespace

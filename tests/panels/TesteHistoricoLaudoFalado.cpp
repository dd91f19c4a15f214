// The case's history of dictated findings, "laudo_falado_historico.json",
// through its file functions alone: the entries appended in order with
// their keys, the first-match removal, and what a negative phase number or
// a file without an array gets.
#include "panels/HistoricoLaudoFalado.h"
#include "panels/RegistroHistoricoLaudoFalado.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace ozra::teste;

namespace {

// The timestamp is fixed and not empty, so a test can check that it is stored unchanged; a test
// that needs a missing one clears it on the returned copy.
RegistroHistoricoLaudoFalado registro(int fase, const QString& texto = QStringLiteral("cárie no 36")) {
    RegistroHistoricoLaudoFalado r;
    r.referenciaDescricao = QStringLiteral("CAR");
    r.referenciaDente = QStringLiteral("36");
    r.referenciaRegiao = QStringLiteral("O");
    r.textoOriginal = texto;
    r.timestamp = QStringLiteral("2025-01-14T09:30:12");
    r.numeroFase = fase;
    return r;
}

// Text that does not parse and a top-level object both come back as an empty array, so tests on
// unchanged files compare the raw bytes instead.
QJsonArray lido(const QString& caminho) {
    return QJsonDocument::fromJson(lerArquivo(caminho)).array();
}

QList<int> fases(const QJsonArray& a) {
    QList<int> f;
    // A phase that is missing or not a number shows up as -99, so it cannot pass for 0 or for the
    // -1 used in the removals.
    for (const QJsonValue& v : a) f.append(v.toObject().value(QStringLiteral("numeroFase")).toInt(-99));
    return f;
}

}  // namespace

TEST(HistoricoLaudoFalado, EntriesAreAppendedInOrderWithTheirKeysIntoAFolderItCreates) {
    QTemporaryDir raiz;
    // Neither level exists under the temporary folder yet, so the first append has to create both.
    const QString pasta = raiz.filePath(QStringLiteral("caso/novo"));
    EXPECT_EQ(caminhoHistoricoLaudoFalado(QString()), QString());
    const QString c = caminhoHistoricoLaudoFalado(pasta);
    EXPECT_EQ(c, QDir(pasta).filePath(QStringLiteral("laudo_falado_historico.json")));

    ASSERT_TRUE(acrescentarHistoricoLaudoFalado(c, registro(7, QString::fromUtf8("lesão \"periapical\" <46> & 47"))));
    QJsonArray a = lido(c);
    ASSERT_EQ(a.size(), 1);
    const QJsonObject o = a.first().toObject();
    // QJsonObject returns its keys sorted, hence the alphabetical list; the equality also fails on
    // an extra key.
    EXPECT_EQ(o.keys(), (QStringList{"numeroFase", "referenciaDente", "referenciaDescricao", "referenciaRegiao",
                                     "textoOriginal", "timestamp"}));
    // Comparing QJsonValues checks the type too: the text "7" would not be equal.
    EXPECT_EQ(o.value(QStringLiteral("numeroFase")), QJsonValue(7));
    EXPECT_EQ(o.value(QStringLiteral("textoOriginal")).toString(), QString::fromUtf8("lesão \"periapical\" <46> & 47"));
    EXPECT_EQ(o.value(QStringLiteral("timestamp")).toString(), QStringLiteral("2025-01-14T09:30:12"));

    RegistroHistoricoLaudoFalado semHora = registro(3);
    // An entry with an empty timestamp is expected to get the current time when it is appended.
    semHora.timestamp.clear();
    ASSERT_TRUE(acrescentarHistoricoLaudoFalado(c, semHora));
    a = lido(c);
    EXPECT_EQ(fases(a), (QList<int>{7, 3}));
    const QDateTime quando =
        QDateTime::fromString(a.last().toObject().value(QStringLiteral("timestamp")).toString(), Qt::ISODate);
    // This check has to stand beside the next one: secsTo gives 0 for an invalid date, so an
    // unreadable timestamp would pass the tolerance alone.
    EXPECT_TRUE(quando.isValid());
    EXPECT_LE(std::abs(quando.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(HistoricoLaudoFalado, OnlyTheFirstEntryOfAPhaseIsRemovedAndANegativePhaseNone) {
    QTemporaryDir pasta;
    const QString c = caminhoHistoricoLaudoFalado(pasta.path());
    // Phase 7 sits on both sides of 3, so the order left tells which one went: 3, 7 if the first
    // was removed, 7, 3 if the last was.
    for (int f : {7, 3, 7}) ASSERT_TRUE(acrescentarHistoricoLaudoFalado(c, registro(f, QStringLiteral("f%1").arg(f))));

    EXPECT_TRUE(removerHistoricoLaudoFalado(c, 7));
    EXPECT_EQ(fases(lido(c)), (QList<int>{3, 7}));
    // The bytes after the successful removal are the baseline: a removal that finds nothing must
    // leave even the formatting alone.
    const QByteArray depois = lerArquivo(c);
    EXPECT_FALSE(removerHistoricoLaudoFalado(c, 5));
    EXPECT_EQ(lerArquivo(c), depois);
    EXPECT_FALSE(removerHistoricoLaudoFalado(c, -1));
    EXPECT_EQ(lerArquivo(c), depois);
    EXPECT_FALSE(removerHistoricoLaudoFalado(pasta.filePath(QStringLiteral("nenhum.json")), 3));
    EXPECT_FALSE(removerHistoricoLaudoFalado(QString(), 3));
}

TEST(HistoricoLaudoFalado, ANegativePhaseDoesNotTakeAnEntryWithoutAPhaseNumber) {
    QTemporaryDir pasta;
    const QString c = caminhoHistoricoLaudoFalado(pasta.path());
    // An entry without "numeroFase", one with a text there, a plain number
    // that is not an object, then phase 2.
    gravarArquivo(c, R"([{"textoOriginal": "sem fase"}, {"numeroFase": "2"}, 5, {"numeroFase": 2}])");
    // If a missing or textual phase were read as -1, the removal below would match the first
    // entry.
    const QByteArray antes = lerArquivo(c);
    EXPECT_FALSE(removerHistoricoLaudoFalado(c, -1));
    EXPECT_EQ(lerArquivo(c), antes);

    // Removing phase 2 takes the real number; the element that was not an
    // object comes back as an empty one.
    EXPECT_TRUE(removerHistoricoLaudoFalado(c, 2));
    // Four elements become three: the text "2" at index 1 is passed over although it comes first,
    // and the 5 at index 2 becomes {}.
    const QJsonArray a = lido(c);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].toObject().value(QStringLiteral("textoOriginal")).toString(), QStringLiteral("sem fase"));
    EXPECT_EQ(a[1].toObject().value(QStringLiteral("numeroFase")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(a[2].isObject());
    EXPECT_TRUE(a[2].toObject().isEmpty());
}

TEST(HistoricoLaudoFalado, AFileWithoutAnArrayIsKeptAsideBeforeANewOneStartsAndIsNeverEmptiedByARemoval) {
    QTemporaryDir pasta;
    const QString c = caminhoHistoricoLaudoFalado(pasta.path());
    const QByteArray objeto = R"({"numeroFase": 4, "textoOriginal": "um objeto, não uma lista"})";
    gravarArquivo(c, objeto);
    // The object's own phase is 4, so the refusal comes from the missing array and not from a
    // number that differs.
    EXPECT_FALSE(removerHistoricoLaudoFalado(c, 4));
    EXPECT_EQ(lerArquivo(c), objeto);

    ASSERT_TRUE(acrescentarHistoricoLaudoFalado(c, registro(9)));
    // The new list holds phase 9 alone; nothing of the old object is merged into it.
    EXPECT_EQ(fases(lido(c)), QList<int>{9});
    const QStringList aparte =
        QDir(pasta.path()).entryList({QStringLiteral("laudo_falado_historico.json.*.bak")}, QDir::Files);
    // The wildcard leaves the middle of the backup's name open, so the count is checked before
    // first() is used.
    ASSERT_EQ(aparte.size(), 1);
    EXPECT_EQ(lerArquivo(QDir(pasta.path()).filePath(aparte.first())), objeto);
}

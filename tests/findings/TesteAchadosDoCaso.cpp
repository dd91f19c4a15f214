// The findings of a case without widgets: the plan's findings read from a
// "paciente.plan" the plan writer wrote, the tooth number and text of a
// region, the location lines of a findings drawing, and the two files the
// findings view writes (the findings drawings with their point lists, the
// observation note through a temporary file).
#include "findings/AchadosDoCaso.h"

#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPlanoTratamento.h"
#include "support/AmbienteTeste.h"
#include "support/PastaSomenteLeitura.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// One row of a test plan. The order of the rows is the order of the phases in the written file,
// and `pai` names the `id` of another row of the same list. No row has id 0, so a phase whose
// `pai` is 0 is given no parent.
struct FaseTeste {
    int id;
    int pai;  ///< 0: top level
    const char* achado;
    const char* regiao;
};

/// Writes the phases with the plan writer, then gives every phase's scene
/// elements an `Ator` holding `Id`, `Pai`, `Achado` and `Regiao` of its own,
/// as an older plan's elements do: a reader that does not skip them takes
/// the phase's fields from them.
QString gravarPlano(const QString& pasta, const QList<FaseTeste>& fases) {
    // Gives back the text now in the file, or an empty string when saving, reopening or rewriting
    // failed. Callers must test for that before they read the plan.
    CPlanoTratamento plano;
    for (const FaseTeste& f : fases) {
        auto* fase = new CFases();
        fase->numero = f.id;
        fase->achado = QLatin1String(f.achado);
        fase->regiao = QLatin1String(f.regiao);
        plano.fases.append(fase);
    }
    // Parents are linked in a second pass, once each phase exists, so a row may name a parent that
    // stands later in the list. Index `i` is valid in both lists because the phases were appended
    // in row order: row {11, 10} finds the phase with `numero` 10 and becomes its child.
    for (int i = 0; i < fases.size(); ++i)
        for (CFases* p : plano.fases)
            if (p->numero == fases[i].pai) plano.fases[i]->pai = p;
    // The report root itself is a phase of the plan.
    const QString caminho = QDir(pasta).filePath(QStringLiteral("paciente.plan"));
    const bool ok = salvarPlano(&plano, caminho, nullptr, nullptr);
    // The phases made above are deleted here, before the result of the save is tested, so a failed
    // save leaves none behind.
    qDeleteAll(plano.fases);
    if (!ok) return QString();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    // Both spellings of an empty element list are matched, `<Atores/>` and an open and close tag
    // with only blanks between. The planted `Id` and `Pai` are the number the tests give the
    // report root, once more a level deeper in `Sub`, so a reader that picks up nested fields
    // would add FALSO findings or mistake the root.
    xml.replace(QRegularExpression(QStringLiteral("<Atores\\s*/>|<Atores>\\s*</Atores>")),
                QStringLiteral("<Atores><Ator><Id>8999</Id><Pai>8999</Pai><Achado>FALSO</Achado>"
                               "<Regiao>99</Regiao><Sub><Id>8999</Id></Sub></Ator></Atores>"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    // The bytes reach the disk at the latest when `f` is destroyed on return, so the caller can
    // read the file at once.
    f.write(xml.toUtf8());
    return xml;
}

using Pares = QList<QPair<QString, QString>>;

}  // namespace

// Rows under the root 8999 are the items and the rows under an item are its details. The expected
// pairs are finding and region, compared in order.
TEST(AchadosDoCaso, ThePlansFindingsAreTheItemsAndDetailsUnderTheReportRoot) {
    struct Caso {
        const char* nome;
        QList<FaseTeste> fases;
        Pares esperado;
    };
    // Only an empty finding drops a phase. Item 10 with region 11 and no finding gives nothing,
    // while EF with no region still gives a pair. In the second case 12 hangs under detail 11, one
    // level too deep, so PE is left out.
    const QList<Caso> casos{
        {"an item with an empty finding adds nothing, its detail with one counts",
         {{8999, 0, "", ""}, {10, 8999, "", "11"}, {11, 10, "CX", "D21"}},
         {{"CX", "D21"}}},
        {"a phase two levels below the root does not count",
         {{8999, 0, "", ""}, {10, 8999, "FR", "36"}, {11, 10, "CX", "11"}, {12, 11, "PE", "12"}},
         {{"FR", "36"}, {"CX", "11"}}},
        {"phases outside the root, even holding elements that name it, do not count",
         {{8999, 0, "", ""}, {5, 0, "AB", "11"}, {6, 5, "CD", "12"}, {20, 8999, "EF", ""}},
         {{"EF", ""}}},
        {"document order is kept",
         {{8999, 0, "", ""}, {31, 8999, "B", "2"}, {30, 8999, "A", "1"}},
         {{"B", "2"}, {"A", "1"}}},
    };
    for (const Caso& c : casos) {
        // A new folder for each case, so a plan left by the case before cannot be read by mistake.
        QTemporaryDir pasta;
        const QString xml = gravarPlano(pasta.path(), c.fases);
        ASSERT_FALSE(xml.isEmpty()) << c.nome;
        // The replacement does nothing when its pattern finds no match. Without this check the
        // cases could pass with no nested ids in the file at all.
        ASSERT_TRUE(xml.contains(QLatin1String("<Atores><Ator><Id>8999</Id>"))) << "the elements carry ids";
        EXPECT_EQ(readPlanFindings(pasta.path()), c.esperado) << c.nome;
    }
}

TEST(AchadosDoCaso, AMissingPlanGivesNothingAndAMalformedOneWhatCameBeforeTheError) {
    QTemporaryDir pasta;
    // A folder without a plan and an empty folder path both give an empty list.
    EXPECT_TRUE(readPlanFindings(pasta.path()).isEmpty());
    EXPECT_TRUE(readPlanFindings(QString()).isEmpty());
    const QString xml = gravarPlano(pasta.path(), {{8999, 0, "", ""}, {10, 8999, "CX", "11"}, {11, 8999, "FR", "21"}});
    ASSERT_FALSE(xml.isEmpty());
    // Cut inside the second finding: the first stays, the cut one goes.
    const int corte = xml.indexOf(QLatin1String("<Achado>FR</Achado>"));
    // `indexOf` gives -1 when the text is absent, and `left(-1)` returns the whole string, so the
    // file would not be cut at all.
    ASSERT_GT(corte, 0);
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("paciente.plan")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The end tag `</Oops>` does not match `<Achado>`, which is where an XML parser must stop; the
    // proper end tags after it change nothing. The letter F read just before the error must not
    // turn up as a finding.
    f.write(xml.left(corte).toUtf8() + "<Achado>F</Oops></Fase></ArrayOfFase>");
    f.close();
    EXPECT_EQ(readPlanFindings(pasta.path()), (Pares{{"CX", "11"}}));
}

// The number is taken from two digits with an optional D before them, in any case and with blanks
// around. The text is the label with the number in brackets, unless the label already holds the
// number or there is none.
TEST(AchadosDoCaso, ToothNumbersAndRegionTexts) {
    struct Caso {
        const char* ref;
        const char* rotulo;
        const char* dente;
        const char* texto;
    };
    // D5 has one digit too few and D111 one too many, so neither gives a number. D+1 has the right
    // length, but "+1" would pass an ordinary integer conversion, so the characters themselves
    // must be digits.
    const Caso casos[] = {
        {"D11", "", "11", "11"},
        {"11", "", "11", "11"},
        {" d21 ", "", "21", "21"},
        {"D5", "", "", ""},
        {"D111", "", "", ""},
        {"LI", "", "", ""},
        {"D36", "Molar", "36", "Molar (36)"},
        {"D36", "Molar 36", "36", "Molar 36"},
        {"LI", "Lingual", "", "Lingual"},
        {"D+1", "", "", ""},
        {"Dx1", "Dente", "", "Dente"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(toothNumberOfRegion(QLatin1String(c.ref)), QLatin1String(c.dente)) << c.ref;
        EXPECT_EQ(regionDisplayText(QLatin1String(c.ref), QLatin1String(c.rotulo)), QLatin1String(c.texto))
            << c.ref << " " << c.rotulo;
    }
}

// The first line of a tag is the finding's reference, and the marker lines follow it. Writing the
// location replaces the old location lines and drops the preview lock line, but leaves the first
// line as it was, blanks included.
TEST(AchadosDoCaso, LocationLinesFollowTheReferenceAndNeverChangeIt) {
    CDesenho d;
    d.tag = QStringLiteral(" CX \nOZ_PREVIEW_LOCK=1\nOZ_LOC_REF=D11");
    writeLocationMarkers(&d, QStringLiteral(" D36 "), QStringLiteral(" Dente 36 "));
    EXPECT_EQ(d.tag, QStringLiteral(" CX \nOZ_LOC_REF=D36\nOZ_LOC_LABEL=Dente 36"));
    // The blanks kept in the tag are trimmed only when the reference is read, so " CX " gives CX.
    EXPECT_EQ(findingReferenceOfTag(d.tag), QStringLiteral("CX"));
    QString ref, rotulo;
    ASSERT_TRUE(readLocationMarkers(&d, ref, rotulo));
    EXPECT_EQ(ref, QStringLiteral("D36"));
    EXPECT_EQ(rotulo, QStringLiteral("Dente 36"));

    // An empty reference writes no line of its own and also removes the old D36 line, so no stale
    // tooth stays beside the new label.
    writeLocationMarkers(&d, QString(), QStringLiteral("Lingual"));
    EXPECT_EQ(d.tag, QStringLiteral(" CX \nOZ_LOC_LABEL=Lingual"));
    d.tag = QStringLiteral("CX\n  oz_loc_ref=D12  ");
    // Both strings still hold the values of the first read; clearing them makes sure that what is
    // checked next comes from this one.
    ref.clear();
    rotulo.clear();
    EXPECT_TRUE(readLocationMarkers(&d, ref, rotulo)) << "the prefix in any case";
    EXPECT_EQ(ref, QStringLiteral("D12"));
    d.tag = QStringLiteral("CX");
    EXPECT_FALSE(readLocationMarkers(&d, ref, rotulo));
    EXPECT_FALSE(readLocationMarkers(nullptr, ref, rotulo));
    // The reference is looked for in the first line only. With a marker there, in either case, the
    // result is empty, even when CX stands on the second line.
    for (const char* tag : {"", "  ", "OZ_LOC_REF=D11", "oz_preview_lock=1\nCX"})
        EXPECT_TRUE(findingReferenceOfTag(QLatin1String(tag)).isEmpty()) << tag;
}

TEST(AchadosDoCaso, TheFindingsDrawingsFileKeepsTheirPointListsAndAFailedWriteKeepsTheOldFile) {
    QTemporaryDir pasta;
    CPaginaImpressao relatorio;
    auto* curva = new CDesenho();
    curva->tipo = 12;
    curva->tag = QStringLiteral("CX\nOZ_LOC_REF=D11");
    // Blanks and capitals around the mark must not matter. The second drawing gets no mark at all
    // and is therefore left out of the list.
    curva->grupoVisivel = QStringLiteral(" AUTO ");
    // The points are copied into `filhos` by value. The last one has x = 10 * 3 = 30, which is the
    // value looked for after reading back.
    for (int i = 0; i < 4; ++i) {
        CDesenho n;
        n.x = 10 * i;
        n.y = 5 * i;
        curva->filhos.push_back(n);
    }
    auto* moldura = new CDesenho();
    moldura->tipo = 5;
    relatorio.desenhos << curva << moldura;
    const QList<CDesenho*> achados = findingsDrawingsOf(&relatorio);
    ASSERT_EQ(achados, QList<CDesenho*>{curva}) << "only the objects marked auto";
    EXPECT_TRUE(findingsDrawingsOf(nullptr).isEmpty());

    // The folder `rep` does not exist yet, so the writer has to make it.
    const QString arquivo = pasta.path() + QStringLiteral("/rep/laudo.pivex.pt");
    ASSERT_TRUE(writeFindingsDrawingsFile(arquivo, achados));
    QList<CDesenho*> lidos = readFindingsDrawingsFile(arquivo);
    ASSERT_EQ(lidos.size(), 1);
    EXPECT_EQ(lidos[0]->tag, curva->tag);
    ASSERT_EQ(lidos[0]->filhos.size(), 4u) << "the curve comes back whole";
    EXPECT_EQ(lidos[0]->filhos[3].x, 30);
    // The reader hands out objects that the caller must delete.
    qDeleteAll(lidos);

    QFile antes(arquivo);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray gravado = antes.readAll();
    antes.close();
    {
        // The folder stays closed only while this object lives, so the block ends before the old
        // file is compared. Where closing has no effect the write would succeed, and the test is
        // skipped.
        ozra::teste::PastaSomenteLeitura fechada(pasta.path() + QStringLiteral("/rep"));
        if (!fechada.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
        // `achados` points to this same curve, so a write that got through would leave bytes
        // different from those saved above.
        curva->tag = QStringLiteral("FR");
        QString erro;
        EXPECT_FALSE(writeFindingsDrawingsFile(arquivo, achados, &erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    EXPECT_EQ(antes.readAll(), gravado);
}

// A report written to a new file takes the findings drawn for it along:
// copied, or moved when they only waited for that copy; the curve keeps
// its points there (its side file comes along).
TEST(AchadosDoCaso, TheFindingsDrawingsGoWithTheReportsNewFileCopiedOrMoved) {
    QTemporaryDir pasta;
    auto curva = std::make_unique<CDesenho>();
    curva->tipo = 12;
    curva->tag = QStringLiteral("CX");
    for (int i = 0; i < 3; ++i) {
        CDesenho n;
        n.x = 7 * i;
        curva->filhos.push_back(n);
    }
    const QString de = pasta.path() + QStringLiteral("/rep/pivex_template/Laudo.pivex.pt");
    ASSERT_TRUE(writeFindingsDrawingsFile(de, {curva.get()}));
    // Sheet and side file are kept as bytes, so that both rounds below compare whole files and not
    // just what the reader makes of them.
    const QByteArray folha = ozra::teste::lerArquivo(de);
    const QByteArray lado = ozra::teste::lerArquivo(de + QStringLiteral(".nos"));
    // Two empty results would compare equal below, so the side file must be shown to have content
    // first.
    ASSERT_FALSE(lado.isEmpty());
    // The order matters: the copy must leave the source in place for the move, and the move leaves
    // it gone, which the step after the loop relies on.
    for (const bool mover : {false, true}) {
        SCOPED_TRACE(mover ? "moved" : "copied");
        const QString para =
            pasta.path() + (mover ? QStringLiteral("/Laudo_02.pivex.pt") : QStringLiteral("/Laudo_01.pivex.pt"));
        // A side file an older sheet left there goes.
        QFile velho(para + QStringLiteral(".nos"));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("{}");
        velho.close();
        QString erro;
        ASSERT_TRUE(carryFindingsDrawings(de, para, mover, &erro)) << erro.toStdString();
        EXPECT_EQ(ozra::teste::lerArquivo(para), folha);
        EXPECT_EQ(ozra::teste::lerArquivo(para + QStringLiteral(".nos")), lado);
        const QList<CDesenho*> lidos = readFindingsDrawingsFile(para);
        ASSERT_EQ(lidos.size(), 1);
        EXPECT_EQ(lidos[0]->filhos.size(), 3u);
        qDeleteAll(lidos);
        EXPECT_EQ(QFileInfo::exists(de), !mover);
        EXPECT_EQ(QFileInfo::exists(de + QStringLiteral(".nos")), !mover);
    }
    // Nothing to carry: no file, or the file itself.
    const QString alvo = pasta.path() + QStringLiteral("/Outro.pivex.pt");
    // The source was moved away in the last round. Having nothing to carry counts as success and
    // creates no target.
    EXPECT_TRUE(carryFindingsDrawings(de, alvo, true));
    EXPECT_FALSE(QFileInfo::exists(alvo));
    const QString um = pasta.path() + QStringLiteral("/Laudo_01.pivex.pt");
    // Both paths name one file, spelled differently. A move that compared the plain text would
    // copy the file onto itself and then delete it.
    EXPECT_TRUE(carryFindingsDrawings(um, pasta.path() + QStringLiteral("/./Laudo_01.pivex.pt"), true));
    EXPECT_EQ(ozra::teste::lerArquivo(um), folha) << "a file carried onto itself stays";
    // A copy that cannot be written keeps the findings where they were.
    {
        ozra::teste::PastaSomenteLeitura fechada(pasta.path() + QStringLiteral("/rep"));
        if (!fechada.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
        QString erro;
        // This asks for a move, so the source may be removed only once the copy has succeeded;
        // sheet and side file are both checked below.
        EXPECT_FALSE(carryFindingsDrawings(um, pasta.path() + QStringLiteral("/rep/Laudo_03.pivex.pt"), true, &erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    EXPECT_EQ(ozra::teste::lerArquivo(um), folha);
    EXPECT_TRUE(QFileInfo::exists(um + QStringLiteral(".nos")));
}

TEST(AchadosDoCaso, TheObservationNoteIsPlainUtf8WithSingleLineBreaksWrittenWhole) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/a/b/pivex_observacoes.txt");
    // The accented letters take two bytes each in UTF-8, so a file written in a one-byte code page
    // would fail the byte comparison.
    const QString nota = QStringLiteral("Reabsorção apical\nno 36");
    ASSERT_TRUE(writeObservationsFile(arquivo, nota)) << "the missing folders are made";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), nota.toUtf8()) << "no byte-order mark, no header";
    f.close();
    EXPECT_EQ(readObservationsFile(arquivo), nota);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("linha 1\r\nlinha 2\r\n");
    f.close();
    // Windows line breaks become single ones on reading, and the break at the end of the text is
    // kept.
    EXPECT_EQ(readObservationsFile(arquivo), QStringLiteral("linha 1\nlinha 2\n"));
    EXPECT_TRUE(readObservationsFile(QString()).isEmpty());
    EXPECT_TRUE(readObservationsFile(pasta.path() + QStringLiteral("/nada.txt")).isEmpty());
    EXPECT_FALSE(writeObservationsFile(QString(), nota));

    {
        // Closing the folder stops new files from being made in it, so the temporary file fails
        // before the old note is touched.
        ozra::teste::PastaSomenteLeitura fechada(pasta.path() + QStringLiteral("/a/b"));
        if (!fechada.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
        QString erro;
        EXPECT_FALSE(writeObservationsFile(arquivo, QStringLiteral("perdida"), &erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    EXPECT_EQ(readObservationsFile(arquivo), QStringLiteral("linha 1\nlinha 2\n")) << "the old note stays whole";
}

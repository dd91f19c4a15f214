// Marker lines of report objects, the capture state beside a picture and
// the stored form of file references.
#include "ApoioRelatorios.h"

#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "reports/MarcadoresRelatorio.h"

#include <cstring>

using namespace ozra::teste;

namespace {

// Covers text that report objects and their files share with the outside: marker lines in an
// object's tag, the state file beside a picture and file references in stored form. The helpers
// build a recognisable view state record and its marker line, which the first test reads, replaces
// and damages. The remaining tests check the general marker rewriting, the choice between two
// state file names, and the conversion of paths to and from the placeholder form. Files are
// created only where their presence changes the answer.
CPosicao registroMarcado(char marca) {
    CPosicao r;
    r.disposicao = 8;
    r.direcao = 2;
    std::memset(r.tags, 0, sizeof r.tags);
    r.tags[0] = marca;
    return r;
}

// Bytes are chopped before encoding, so a shortened record is still valid base64 and must be
// refused for its length alone.
QString linhaPosicao(const CPosicao& r, int cortar = 0) {
    QByteArray bytes = r.paraBytes();
    bytes.chop(cortar);
    return QStringLiteral("OZ_TEMPLATE_POS_B64=") + QString::fromLatin1(bytes.toBase64());
}

}  // namespace

TEST(MarcadoresRelatorio, TheEmbeddedViewStateIsReadFromTheFirstMarkerAndRewrittenAlone) {
    const CPosicao a = registroMarcado('A'), b = registroMarcado('B');
    CDesenho d;
    d.tag = QStringLiteral("carimbo\n") +
            linhaPosicao(a).replace(QStringLiteral("OZ_TEMPLATE_POS_B64="), QStringLiteral("oz_template_pos_b64=")) +
            QLatin1Char('\n') + linhaPosicao(b);
    CPosicao lido;
    ASSERT_TRUE(readEmbeddedViewState(&d, &lido));
    EXPECT_EQ(lido.tags[0], 'A') << "the lower-case line comes first";
    EXPECT_EQ(lido.disposicao, 8);
    // Writing removes both old marker lines, whatever their letter case, and puts a single new one
    // after the lines kept. Leaving one behind would let a later read find the stale record first.
    writeEmbeddedViewState(&d, &b);
    const QStringList linhas = d.tag.split(QLatin1Char('\n'));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], QStringLiteral("carimbo"));
    EXPECT_EQ(linhas[1], linhaPosicao(b));
    ASSERT_TRUE(readEmbeddedViewState(&d, &lido));
    EXPECT_EQ(lido.tags[0], 'B');

    // What does not decode to one whole record leaves the record untouched.
    const struct {
        const char* nome;
        QString tag;
    } recusados[] = {
        {"1471 bytes", linhaPosicao(a, 1)},
        {"empty value", QStringLiteral("OZ_TEMPLATE_POS_B64=  ")},
        {"not base64", QStringLiteral("OZ_TEMPLATE_POS_B64=@@@@")},
        {"no marker", QStringLiteral("carimbo")},
        {"first line damaged", linhaPosicao(a, 1) + QLatin1Char('\n') + linhaPosicao(b)},
        {"blank", QStringLiteral("  \n ")},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.nome);
        CDesenho o;
        o.tag = r.tag;
        // The mark Z shows whether a failed read has written anything into the caller's record.
        CPosicao destino = registroMarcado('Z');
        EXPECT_FALSE(readEmbeddedViewState(&o, &destino));
        EXPECT_EQ(destino.tags[0], 'Z');
    }
    EXPECT_FALSE(readEmbeddedViewState(nullptr, &lido));
    EXPECT_FALSE(readEmbeddedViewState(&d, nullptr));

    // Without a Tag: exactly one line of 1984 characters.
    CDesenho novo;
    writeEmbeddedViewState(&novo, &a);
    // The record has 1472 bytes, which base64 turns into 491 groups of four, or 1964 characters;
    // the prefix adds 20.
    EXPECT_EQ(novo.tag.size(), 1984);
    EXPECT_FALSE(novo.tag.contains(QLatin1Char('\n')));
    writeEmbeddedViewState(nullptr, &a);
}

// The tag is trimmed as a whole and not line by line, so the spaces after "carimbo" and the indent
// of "recuo" survive once they are inside it. The prefix is matched in any letter case, and the
// new line goes to the end even if the old one stood first.
TEST(MarcadoresRelatorio, WritersKeepOtherLinesAndDropBlankOnes) {
    const struct {
        const char* antes;
        const char* prefixo;
        const char* linha;
        const char* depois;
    } casos[] = {
        {"  carimbo  \n\n   recuo\nOZ_TEMPLATE_SIDECAR=x\n  ", "OZ_TEMPLATE_SIDECAR=", "OZ_TEMPLATE_SIDECAR=y",
         "carimbo  \n   recuo\nOZ_TEMPLATE_SIDECAR=y"},                 // the whole Tag is trimmed first
        {"a\nOZ_TEMPLATE_SIDECAR=x", "OZ_TEMPLATE_SIDECAR=", "", "a"},  // an empty value removes it
        {"", "OZ_PREVIEW_LOCK=", "OZ_PREVIEW_LOCK=1", "OZ_PREVIEW_LOCK=1"},
        {"OZ_PREVIEW_LOCK=0\nb", "oz_preview_lock=", "OZ_PREVIEW_LOCK=1", "b\nOZ_PREVIEW_LOCK=1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes);
        EXPECT_EQ(substituirMarcador(QString::fromLatin1(c.antes), QLatin1String(c.prefixo), QLatin1String(c.linha)),
                  QLatin1String(c.depois));
    }
    CDesenho d;
    d.tag = QStringLiteral("carimbo\n  OZ_TEMPLATE_SIDECAR=  [avulsas]\\rep\\a.ozpos  ");
    // Spaces around the value are dropped, but the placeholder is handed back unresolved; turning
    // it into a path is a separate step.
    EXPECT_EQ(templateSidecarPath(&d), QStringLiteral("[avulsas]\\rep\\a.ozpos"));
    d.tag = QStringLiteral("carimbo");
    EXPECT_TRUE(templateSidecarPath(&d).isEmpty());
    EXPECT_TRUE(templateSidecarPath(nullptr).isEmpty());
    EXPECT_TRUE(ehLinhaMarcador(QStringLiteral("  oz_template_pos_b64=x")));
    EXPECT_FALSE(ehLinhaMarcador(QStringLiteral("carimbo")));
}

TEST(MarcadoresRelatorio, TheCaptureStateBesideAPictureFollowsTheCaptureRule) {
    aplicacaoRelatorios();
    const QString imagens = pasta(QStringLiteral("p/Imagens"));
    const QString cap = imagens + QStringLiteral("/cap.jpg");
    // No state file exists yet, so this name is an answer about where it would be and not a sign
    // that it is there.
    EXPECT_EQ(imageSidecarPath(cap), imagens + QStringLiteral("/cap.ozpos"));
    gravarArquivo(imagens + QStringLiteral("/cap.ozpos"), "x");
    EXPECT_EQ(imageSidecarPath(cap), imagens + QStringLiteral("/cap.ozpos"));
    gravarArquivo(cap + QStringLiteral(".ozpos"), "x");
    // With both files present, the one that adds .ozpos to the full picture name wins over the one
    // that replaces the extension.
    EXPECT_EQ(imageSidecarPath(cap), cap + QStringLiteral(".ozpos"));
    EXPECT_EQ(imageSidecarPath(cap), localizarEstadoCaptura(cap)) << "one rule with the capture's reader";
    // Only the last extension is replaced, so "cap.a" keeps its inner dot.
    EXPECT_EQ(imageSidecarPath(imagens + QStringLiteral("/cap.a.jpg")), imagens + QStringLiteral("/cap.a.ozpos"));
    EXPECT_TRUE(imageSidecarPath(QString()).isEmpty());
}

TEST(MarcadoresRelatorio, StoredReferencesUseThePatientFolderPlaceholder) {
    aplicacaoRelatorios();
    // A folder name with spaces and accents, to show that both conversions carry such text through
    // unharmed.
    const QString base = pasta(QString::fromUtf8("Radiografias São João"));
    const QString outra = pasta(QStringLiteral("q"));
    gravarArquivo(base + QStringLiteral("/Imagens/a.jpg"), "x");
    gravarArquivo(outra + QStringLiteral("/a.jpg"), "x");
    // The placeholder replaces the base, and the separators become backslashes, even for a file
    // that is missing. Paths outside the base, paths without a base and references already in
    // stored form come back unchanged.
    const struct {
        QString caminho;
        QString base;
        QString armazenado;
    } armazenar[] = {
        {base + QStringLiteral("/Imagens/a.jpg"), base, QStringLiteral("[avulsas]\\Imagens\\a.jpg")},
        {base + QStringLiteral("/Imagens/b.jpg"), base, QStringLiteral("[avulsas]\\Imagens\\b.jpg")},  // missing
        {outra + QStringLiteral("/a.jpg"), base, outra + QStringLiteral("/a.jpg")},
        {base + QStringLiteral("/Imagens/a.jpg"), QString(), base + QStringLiteral("/Imagens/a.jpg")},
        {QStringLiteral("Imagens/a.jpg"), QString(), QStringLiteral("Imagens/a.jpg")},
        {QStringLiteral("[avulsas]\\Imagens\\a.jpg"), base, QStringLiteral("[avulsas]\\Imagens\\a.jpg")},
    };
    for (const auto& c : armazenar) {
        SCOPED_TRACE(c.caminho.toStdString());
        EXPECT_EQ(toAvulsasPath(c.caminho, c.base), c.armazenado);
    }
    const QString a = base + QStringLiteral("/Imagens/a.jpg");
    // A relative reference must lead to an existing file or the result is empty, while an absolute
    // one is returned even when nothing is there. Names are matched in any letter case and the
    // result has the spelling found on disk.
    const struct {
        QString referencia;
        QString base;
        QString caminho;
    } resolver[] = {
        {QStringLiteral("[AVULSAS]\\Imagens\\a.jpg"), base, a},
        {QStringLiteral("Imagens/a.jpg"), base, a},
        {QStringLiteral("imagens\\A.JPG"), base, a},  // made on Windows
        {QStringLiteral("Imagens/nada.jpg"), base, QString()},
        {outra + QStringLiteral("/nada.jpg"), base, outra + QStringLiteral("/nada.jpg")},
        {QStringLiteral("[avulsas]\\Imagens\\a.jpg"), QString(), QString()},  // no base: no root path
        {QString(), base, QString()},
    };
    for (const auto& c : resolver) {
        SCOPED_TRACE(c.referencia.toStdString());
        EXPECT_EQ(resolveAvulsasPath(c.referencia, c.base), c.caminho);
    }
    // A relative reference is not taken from the working folder.
    const QString antes = QDir::currentPath();
    // The file does exist relative to this folder, so an empty answer shows that the working
    // folder was not consulted.
    QDir::setCurrent(base);
    EXPECT_TRUE(resolveAvulsasPath(QStringLiteral("Imagens/a.jpg"), QString()).isEmpty());
    EXPECT_EQ(resolveAvulsasPath(QStringLiteral("Imagens/a.jpg"), outra), QString());
    // The working folder belongs to the whole process; later tests would otherwise start from this
    // one.
    QDir::setCurrent(antes);
}

// Archives from outside unpacked in the process: every format and filter
// the program reads, the limits on a member and on the whole, and hostile
// members under compression as well as plain.
#include "platform/DescompactacaoPacote.h"
#include "support/AmbienteTeste.h"
#include "support/PacotesTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace ozra::plataforma;
using ozra::teste::FormatoPacote;
using ozra::teste::gravarPacote;
using ozra::teste::lerArquivo;
using ozra::teste::MembroPacote;

namespace {

// 2^40 bytes (1 TiB), far above what these tests write. A case that passes it for one limit can
// only be refused by the other. The cast comes before the shift because 40 bits would overflow an
// int.
constexpr qint64 kSemLimite = qint64(1) << 40;

// Named after the running test, so it must be called from inside one: outside a test
// current_test_info() is null. The folder is emptied first, because files left by an earlier run
// would show up in the listings compared below.
QString raizTeste() {
    const QString r = ozra::teste::pastaPessoal() + QStringLiteral("/pacotes-") +
                      QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir(r).removeRecursively();
    QDir().mkpath(r);
    return r;
}

// Paths are relative to `pasta` and sorted, since the iterator promises no order. Hidden and
// System matter for the hostile cases: without them a stray dot file, FIFO, device or dangling
// link would go unlisted and the checks would pass. A folder that does not exist gives an empty
// list.
QStringList entradas(const QString& pasta) {
    QStringList r;
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Such bytes hardly
// compress, so the filters have to carry them nearly in full.
QByteArray aleatorio(int n) {
    QByteArray b(n, '\0');
    QRandomGenerator g(75);
    for (char& c : b) c = static_cast<char>(g.bounded(256));
    return b;
}

}  // namespace

TEST(DescompactacaoPacote, EveryFormatAndFilterUnpacksItsTree) {
    const QString raiz = raizTeste();
    const QByteArray modelo = aleatorio(200000);
    // No member announces modelos/canal, so the unpacker has to create that parent itself. The
    // "./" prefix must vanish from the result, and the member without data must still become a
    // file.
    const std::vector<MembroPacote> membros = {
        {"modelos", {}, MembroPacote::Tipo::Pasta},
        {"modelos/canal/Modelo.onnx", modelo},
        {"./leia-me.txt", "texto"},
        {"vazio.bin", {}},
    };
    const struct {
        const char* nome;
        FormatoPacote formato;
    } casos[] = {
        {"tar", FormatoPacote::Tar},
        {"tar.gz", FormatoPacote::TarGz},
        {"tar.xz", FormatoPacote::TarXz},
        {"zip", FormatoPacote::Zip},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pacote = raiz + QStringLiteral("/pacote.") + QLatin1String(c.nome);
        ASSERT_TRUE(gravarPacote(pacote, c.formato, membros));
        const QString pasta = raiz + QStringLiteral("/saida-") + QLatin1String(c.nome);
        QString erro;
        ASSERT_TRUE(descompactarPacote(pacote, pasta, kSemLimite, kSemLimite, &erro)) << erro.toStdString();
        EXPECT_EQ(entradas(pasta),
                  QStringList({"leia-me.txt", "modelos", "modelos/canal", "modelos/canal/Modelo.onnx", "vazio.bin"}));
        EXPECT_EQ(lerArquivo(pasta + "/modelos/canal/Modelo.onnx"), modelo);
        EXPECT_EQ(lerArquivo(pasta + "/leia-me.txt"), QByteArray("texto"));
        EXPECT_TRUE(QFileInfo(pasta + "/vazio.bin").isFile());
    }
}

TEST(DescompactacaoPacote, LimitsOnOneMemberAndOnTheWholeAreKept) {
    const QString raiz = raizTeste();
    // Each member below the member limit, together above the total.
    const std::vector<MembroPacote> dois = {{"a.bin", QByteArray(800, 'a')}, {"b.bin", QByteArray(800, 'b')}};
    // A small compressed archive that expands far beyond its own size.
    const std::vector<MembroPacote> bomba = {{"zeros.bin", QByteArray(4 << 20, '\0')}};
    // The limits are inclusive: 800 bytes pass a member limit of 800, and 800 + 800 passes a total
    // of 1600. At 799 the first member is already too large; at a total of 1500 the first fits and
    // the second brings the sum to 1600. The 4 MiB of zeros are 64 times the 65536 allowed.
    const struct {
        const char* nome;
        FormatoPacote formato;
        std::vector<MembroPacote> membros;
        qint64 membro, total;
        bool aceito;
        const char* motivo;
    } casos[] = {
        {"dentro", FormatoPacote::Tar, dois, 800, 1600, true, ""},
        {"membro", FormatoPacote::Tar, dois, 799, kSemLimite, false, "larger than 799 bytes"},
        {"total", FormatoPacote::Tar, dois, 1000, 1500, false, "more than 1500 bytes"},
        {"total-zip", FormatoPacote::Zip, dois, 1000, 1500, false, "more than 1500 bytes"},
        {"bomba-gz", FormatoPacote::TarGz, bomba, kSemLimite, 65536, false, "more than 65536 bytes"},
        {"bomba-xz", FormatoPacote::TarXz, bomba, 65536, kSemLimite, false, "larger than 65536 bytes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The file name has no extension and the call below passes no format, so the unpacker has
        // only the content to recognise it by.
        const QString pacote = raiz + QLatin1Char('/') + QLatin1String(c.nome);
        ASSERT_TRUE(gravarPacote(pacote, c.formato, c.membros));
        // The archive itself is smaller than the limit, so the refusal must come from counting the
        // expanded bytes, not from the size of the file on disk.
        if (c.formato == FormatoPacote::TarGz) {
            EXPECT_LT(QFileInfo(pacote).size(), 65536);
        }
        QString erro;
        EXPECT_EQ(descompactarPacote(pacote, pacote + "-saida", c.membro, c.total, &erro), c.aceito)
            << erro.toStdString();
        EXPECT_TRUE(erro.contains(QLatin1String(c.motivo))) << erro.toStdString();
    }
    // A header that claims more than its data: refused by the claim before
    // a byte is written.
    const QString falso = raiz + QStringLiteral("/falso.tar");
    // The header claims 5 GiB over 12 bytes of data, against a member limit of 4 GiB. Both numbers
    // need more than 32 bits, so a size cut to an int would also show here.
    ASSERT_TRUE(ozra::teste::gravarTarTamanhoFalso(falso, "grande.onnx", qint64(5) << 30, "poucos bytes"));
    QString erro;
    EXPECT_FALSE(descompactarPacote(falso, falso + "-saida", qint64(4) << 30, kSemLimite, &erro));
    EXPECT_TRUE(erro.contains(QLatin1String("grande.onnx"))) << erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(falso + "-saida/grande.onnx"));
}

TEST(DescompactacaoPacote, HostileMembersAreRefusedUnderEveryFilter) {
    const QString raiz = raizTeste();
    const QString fora = raiz + QStringLiteral("/fora");
    // The target folder has to exist: otherwise a member that escaped could fail just for lack of
    // a parent, and the check on `fora` would prove nothing.
    QDir().mkpath(fora);
    using T = MembroPacote::Tipo;
    // From raiz/alvo, "../fora/subida.txt" lands in raiz/fora, and so does
    // "a/../../fora/interna.txt", whose climb is hidden behind a harmless first part. In "ligacao"
    // the second member would be written through the link made by the first.
    const struct {
        const char* nome;
        std::vector<MembroPacote> membros;
    } casos[] = {
        {"absoluto", {{"ok.txt", "a"}, {(fora + "/absoluto.txt").toUtf8(), "x"}}},
        {"subida", {{"../fora/subida.txt", "x"}}},
        {"subida-interna", {{"a/../../fora/interna.txt", "x"}}},
        {"unidade", {{"c:/fora.txt", "x"}}},
        {"ligacao", {{"link", fora.toUtf8(), T::Ligacao}, {"link/pela-ligacao.txt", "x"}}},
        {"ligacao-fisica", {{"duro", (fora + "/alvo.txt").toUtf8(), T::LigacaoFisica}}},
        {"dispositivo", {{"nulo", {}, T::Dispositivo}}},
        {"fifo", {{"cano", {}, T::Fifo}}},
    };
    for (FormatoPacote formato : {FormatoPacote::Tar, FormatoPacote::TarGz, FormatoPacote::TarXz}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(static_cast<int>(formato)));
            const QString pacote = raiz + QLatin1Char('/') + QLatin1String(c.nome);
            ASSERT_TRUE(gravarPacote(pacote, formato, c.membros));
            const QString pasta = raiz + QStringLiteral("/alvo");
            QString erro;
            EXPECT_FALSE(descompactarPacote(pacote, pasta, kSemLimite, kSemLimite, &erro));
            EXPECT_FALSE(erro.isEmpty());
            EXPECT_TRUE(entradas(fora).isEmpty()) << entradas(fora).join(',').toStdString();
            const QStringList dentro = entradas(pasta);
            // In "absoluto" the good member comes before the hostile one, so ok.txt may already be
            // on disk when the refusal comes. Nothing else may remain, not even the link itself.
            EXPECT_TRUE(dentro.isEmpty() || dentro == QStringList({"ok.txt"})) << dentro.join(',').toStdString();
            // The cases share this folder; an ok.txt left here would be taken for the output of
            // the next one.
            QDir(pasta).removeRecursively();
        }
    }
}

TEST(DescompactacaoPacote, WhatIsNotAnArchiveIsRefused) {
    const QString raiz = raizTeste();
    const QString lixo = raiz + QStringLiteral("/lixo.zip");
    ozra::teste::gravarArquivo(lixo, aleatorio(5000));
    QString erro;
    EXPECT_FALSE(descompactarPacote(lixo, raiz + "/saida", kSemLimite, kSemLimite, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(descompactarPacote(raiz + "/nao-existe.tar", raiz + "/saida2", kSemLimite, kSemLimite, &erro));
    // `erro` still holds the message of the previous call, so the text is checked rather than just
    // that it is not empty.
    EXPECT_TRUE(erro.contains(QLatin1String("cannot read the archive"))) << erro.toStdString();
    // A tar cut in the middle of a member.
    const QString inteiro = raiz + QStringLiteral("/inteiro.tar");
    ASSERT_TRUE(gravarPacote(inteiro, FormatoPacote::Tar, {{"a.bin", aleatorio(20000)}}));
    // The first 9000 bytes hold the 512-byte header and at most 8488 of the 20000 data bytes, so
    // the member starts well and then runs out. The last check wants no partial a.bin left under
    // its final name.
    ozra::teste::gravarArquivo(raiz + "/cortado.tar", lerArquivo(inteiro).left(9000));
    EXPECT_FALSE(descompactarPacote(raiz + "/cortado.tar", raiz + "/saida3", kSemLimite, kSemLimite, &erro));
    EXPECT_FALSE(QFileInfo::exists(raiz + "/saida3/a.bin"));
}

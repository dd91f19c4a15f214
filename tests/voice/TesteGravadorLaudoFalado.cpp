// The dictation's recording on real files: a phrase spoken by espeak-ng and
// turned by sox into 24 kHz and 16 kHz mono, fed in blocks to the recorder as
// the realtime client hands them over; the case recordings it writes read
// back with soxi. The private temporary folder is this test's own (TMPDIR).
#include "platform/CaminhosPlataforma.h"
#include "platform/EntradaAudio.h"
#include "support/AmbienteTeste.h"
#include "support/PastaSomenteLeitura.h"
#include "voice/LaudoFaladoAudioRecorder.h"
#include "voice/RodarProcesso.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

#include <cmath>

using namespace ozra::teste;

namespace {

// Counted in bytes, not samples: 24000 samples a second at two bytes each make 48000 bytes, and a
// tenth of that is 4800.
constexpr int kBlocoCaptura = 4800;  // 100 ms at 24 kHz, as the client's blocks

// A failed read is only an EXPECT, so the function still returns whatever PCM it has; SetUp then
// refuses to run a test on an empty phrase.
QByteArray pcmDe(const QString& wav) {
    ozra::plataforma::AudioPcm a;
    QString erro;
    EXPECT_TRUE(ozra::plataforma::lerWav(lerArquivo(wav), &a, &erro)) << erro.toStdString();
    return a.pcm;
}

/// The phrase at 24 and 16 kHz, made once for the whole program.
struct Fala {
    // Owned by the one static Fala, so the folder and both WAV paths stay valid until the program
    // ends, across all the tests.
    QTemporaryDir pasta;
    QString wav24, wav16;
    QByteArray pcm24, pcm16;
    Fala() {
        const QString f = pasta.filePath(QStringLiteral("f.wav"));
        wav24 = pasta.filePath(QStringLiteral("f24.wav"));
        wav16 = pasta.filePath(QStringLiteral("f16.wav"));
        rodar(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("pt-br"), QStringLiteral("-w"), f,
                                            QStringLiteral("lesão periapical no dente quarenta e seis")});
        // Both rates are made from the same f.wav, so they hold the same phrase with nearly the
        // same duration. Forcing one channel and 16 bits gives the sample layout the recorder is
        // fed, two bytes a sample.
        for (const auto& [saida, taxa] :
             {std::make_pair(wav24, QStringLiteral("24000")), std::make_pair(wav16, QStringLiteral("16000"))})
            rodar(QStringLiteral("sox"), {f, QStringLiteral("-r"), taxa, QStringLiteral("-c"), QStringLiteral("1"),
                                          QStringLiteral("-b"), QStringLiteral("16"), saida});
        pcm24 = pcmDe(wav24);
        pcm16 = pcmDe(wav16);
    }
};

// Built on the first call and then shared. Tests take slices of its PCM and read its WAV files but
// must not write to them, since later tests compare against the same bytes.
const Fala& fala() {
    static Fala f;
    return f;
}

// Trimming drops the newline soxi prints, so the callers can compare the answer directly with a
// number turned into text.
QString soxi(const QString& opcao, const QString& wav) {
    QByteArray saida;
    rodar(QStringLiteral("soxi"), {opcao, wav}, &saida);
    return QString::fromUtf8(saida).trimmed();
}

// In the canonical 44-byte header, offset 4 holds the RIFF length and offset 40 the length of the
// samples. With chunks in between, the sample length sits four bytes before the first sample.
quint32 u32Em(const QByteArray& b, int offset) {
    return qFromLittleEndian<quint32>(b.constData() + offset);
}

QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

/// A chunk with its pad byte.
QByteArray bloco(const char* id, const QByteArray& corpo) {
    // The length field counts the body without its pad byte. A body of "abc" writes 3 there but
    // takes 8 + 3 + 1 = 12 bytes, so a reader has to round up to reach the next chunk. The id must
    // have four characters, as four bytes are copied from it.
    QByteArray c = QByteArray(id, 4) + u32(static_cast<quint32>(corpo.size())) + corpo;
    if (corpo.size() % 2) c.append('\0');
    return c;
}

/// A RIFF/WAVE file of the given chunks.
QByteArray riff(const QByteArray& blocos) {
    // The RIFF length leaves out its own first eight bytes but counts the word "WAVE", hence the
    // 4. It therefore equals the whole size minus 8, which the append tests check again after the
    // recording grows.
    return "RIFF" + u32(static_cast<quint32>(blocos.size() + 4)) + "WAVE" + blocos;
}

// Builds the 16-byte body of a "fmt " chunk; bloco adds the id and length. For (1, 1, 24000, 16)
// the derived fields are 24000 * 1 * 16 / 8 = 48000 bytes a second and 2 bytes a frame.
QByteArray fmt(quint16 codificacao, quint16 canais, quint32 taxa, quint16 bits) {
    QByteArray f(16, '\0');
    qToLittleEndian(codificacao, f.data());
    qToLittleEndian(canais, f.data() + 2);
    qToLittleEndian(taxa, f.data() + 4);
    qToLittleEndian(taxa * canais * bits / 8, f.data() + 8);
    qToLittleEndian(static_cast<quint16>(canais * bits / 8), f.data() + 12);
    qToLittleEndian(bits, f.data() + 14);
    return f;
}

/// `n` bytes of a ramp of samples, different from the phrase.
QByteArray rampa(int n, int passo = 3) {
    QByteArray b(n, '\0');
    // An odd n leaves its last byte at zero: 401 bytes are 200 samples and half of another, which
    // the "half a sample" case relies on. In long ramps the cast wraps values past the 16-bit
    // range, which does no harm because only the bytes are compared.
    for (int i = 0; i + 1 < n; i += 2) qToLittleEndian(static_cast<qint16>((i / 2) * passo), b.data() + i);
    return b;
}

// Identifies the file behind a path, so a rename (same inode) can be told from a copy (a new one).
// Returns 0 when stat fails.
ino_t inode(const QString& caminho) {
    struct stat s {};
    return ::stat(QFile::encodeName(caminho).constData(), &s) == 0 ? s.st_ino : 0;
}

/// The recorder with a private temporary folder of this test's own and a
/// study folder.
class Gravador : public ::testing::Test {
protected:
    // Both folders are created with the fixture, before SetUp changes TMPDIR, so neither lies
    // inside the other. The recorder is declared after them and so is destroyed before its folders
    // are removed.
    QTemporaryDir tmp, estudo;
    // Read while the fixture is constructed, which is before SetUp overwrites the variable;
    // TearDown needs this earlier value.
    QByteArray tmpAntigo = qgetenv("TMPDIR");
    LaudoFaladoAudioRecorder gravador;

    void SetUp() override {
        // This must come before TMPDIR is changed. The first call creates the shared phrase's
        // folder, and under the new TMPDIR it would lie inside this test's tmp and vanish with it,
        // leaving later tests without their WAV files.
        ASSERT_FALSE(fala().pcm24.isEmpty());
        ASSERT_FALSE(fala().pcm16.isEmpty());
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        ASSERT_FALSE(privada().isEmpty());
    }
    void TearDown() override {
        // Discards a capture still running while its temporary folder exists and TMPDIR still
        // points there.
        gravador.descartar();
        // An empty value is taken as "was not set", so the variable is removed instead of being
        // left behind as an empty string.
        if (tmpAntigo.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAntigo);
    }
    // Asked again at each use and not stored, because one test moves TMPDIR after SetUp and the
    // answer has to follow it.
    static QString privada() { return ozra::plataforma::pastaTemporariaPrivada(); }
    // Lists what captures remain in the private folder; an empty list shows that the recorder
    // cleaned up after itself.
    static QStringList capturasNaPrivada() {
        return QDir(privada()).entryList({QStringLiteral("laudoFalado*.wav")}, QDir::Files);
    }
    // The name only: nothing creates the file here, so a test that does not write it first
    // exercises the path of a first capture.
    QString destino() const { return estudo.filePath(QStringLiteral("laudo_falado.wav")); }
    /// One capture of `pcm` at `taxa`, fed in client-sized blocks.
    bool capturar(const QByteArray& pcm, int taxa, int tamanhoBloco = kBlocoCaptura) {
        // Returns only whether the capture started, and leaves it running: the caller still has to
        // finish or discard it. The last block may be short, since mid() stops at the end: 10000
        // bytes go in as 4800, 4800 and 400.
        if (!gravador.iniciar(taxa)) return false;
        for (int i = 0; i < pcm.size(); i += tamanhoBloco) gravador.receberAudio(pcm.mid(i, tamanhoBloco));
        return true;
    }
};

}  // namespace

TEST_F(Gravador, TheFirstCaptureBecomesTheCaseRecordingByRenamingItsTemporaryFile) {
    const QByteArray& pcm = fala().pcm24;
    ASSERT_TRUE(capturar(pcm, 24000));
    ASSERT_TRUE(gravador.estaGravando());
    const QString captura = gravador.caminhoCaptura();
    EXPECT_EQ(QFileInfo(captura).absolutePath(), QFileInfo(privada()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^laudoFalado\\d{17}\\.wav$"))
                    .match(QFileInfo(captura).fileName())
                    .hasMatch())
        << captura.toStdString();
    // Streamed while capturing: the samples are on disk before the end.
    EXPECT_EQ(QFileInfo(captura).size(), 44 + pcm.size());
    // Taken before finalizar, since the capture's path no longer exists afterwards.
    const ino_t noCaptura = inode(captura);

    ASSERT_TRUE(gravador.finalizar(destino()));
    EXPECT_FALSE(gravador.estaGravando());
    EXPECT_FALSE(QFileInfo::exists(captura));
    // Empty after a success; a path appears here only when a finished capture could not be put
    // into its destination.
    EXPECT_TRUE(gravador.capturaMantida().isEmpty());
    struct stat a {
    }, b{};
    ::stat(QFile::encodeName(privada()).constData(), &a);
    ::stat(QFile::encodeName(estudo.path()).constData(), &b);
    // A rename keeps the inode only within one file system. If the two folders are on different
    // devices the comparison means nothing, so it is left out.
    if (a.st_dev == b.st_dev) {
        EXPECT_EQ(inode(destino()), noCaptura);  // renamed, not rewritten
    }

    EXPECT_EQ(soxi(QStringLiteral("-r"), destino()), QStringLiteral("24000"));
    EXPECT_EQ(soxi(QStringLiteral("-s"), destino()), QString::number(pcm.size() / 2));
    EXPECT_EQ(soxi(QStringLiteral("-c"), destino()), QStringLiteral("1"));
    const QByteArray w = lerArquivo(destino());
    ASSERT_EQ(w.size(), 44 + pcm.size());
    // The sizes are known only once the capture ends, so this also shows that the header was
    // completed with the final byte count and not left as it was at the start.
    EXPECT_EQ(w.left(44), LaudoFaladoAudioRecorder::cabecalhoWav(24000, static_cast<quint32>(pcm.size())));
    // 36 is the 44-byte header without the eight bytes that the RIFF length does not count.
    EXPECT_EQ(u32Em(w, 4), static_cast<quint32>(pcm.size() + 36));
    EXPECT_EQ(u32Em(w, 40), static_cast<quint32>(pcm.size()));
    EXPECT_EQ(w.mid(44), pcm);
    EXPECT_TRUE(capturasNaPrivada().isEmpty());
}

TEST_F(Gravador, TheHeaderIsTheFortyFourBytesOfSixteenBitMonoPcm) {
    const QByteArray h = LaudoFaladoAudioRecorder::cabecalhoWav(24000, 1000);
    ASSERT_EQ(h.size(), 44);
    // Numbers are little-endian: 0c 04 00 00 is 0x040c = 1036, the 1000 bytes of samples plus 36
    // of header. The function takes the sample length in bytes, not in samples.
    const QByteArray esperado = QByteArray::fromHex(
        "52494646"  // RIFF
        "0c040000"  // 1036
        "57415645"  // WAVE
        "666d7420"  // "fmt "
        "10000000"  // 16
        "0100"
        "0100"      // PCM, mono
        "c05d0000"  // 24000
        "80bb0000"  // 48000 bytes a second
        "0200"
        "1000"        // 2 bytes a frame, 16 bits
        "64617461"    // data
        "e8030000");  // 1000
    EXPECT_EQ(h, esperado);
}

TEST_F(Gravador, ASecondCaptureIsAppendedAndBothSizesGrow) {
    const QByteArray velho = rampa(96000);
    gravarArquivo(destino(), LaudoFaladoAudioRecorder::cabecalhoWav(24000, 96000) + velho);
    const QByteArray novo = fala().pcm24.left(48000);
    // left() returns less when the phrase is shorter, so a full second is required here; the fixed
    // sums below (96000 + 48000 = 144000 bytes, 72000 samples) depend on it.
    ASSERT_EQ(novo.size(), 48000);
    ASSERT_TRUE(capturar(novo, 24000));
    const QString captura = gravador.caminhoCaptura();
    ASSERT_TRUE(gravador.finalizar(destino()));
    EXPECT_FALSE(QFileInfo::exists(captura));
    const QByteArray w = lerArquivo(destino());
    ASSERT_EQ(w.size(), 44 + 144000);
    EXPECT_EQ(u32Em(w, 40), 144000u);
    EXPECT_EQ(u32Em(w, 4), 144036u);
    EXPECT_EQ(w.mid(44, 96000), velho);
    EXPECT_EQ(w.mid(44 + 96000), novo);
    EXPECT_EQ(soxi(QStringLiteral("-s"), destino()), QStringLiteral("72000"));
    // No temporary file is left beside the recording.
    EXPECT_EQ(QDir(estudo.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"laudo_falado.wav"});

    // A third capture, in odd-sized blocks, grows it again.
    ASSERT_TRUE(capturar(fala().pcm24, 24000, 333));
    ASSERT_TRUE(gravador.finalizar(destino()));
    const QByteArray w3 = lerArquivo(destino());
    EXPECT_EQ(u32Em(w3, 40), static_cast<quint32>(144000 + fala().pcm24.size()));
    // Blocks of 333 bytes end in the middle of a sample at every odd boundary (333, 999 and so
    // on). The whole phrase must still come out byte for byte, so the halves have to meet again
    // across blocks.
    EXPECT_EQ(w3.mid(44 + 144000), fala().pcm24);
}

TEST_F(Gravador, AChunkAfterTheSamplesStaysBehindTheNewSamples) {
    // sox writes the recording; an INFO list is added behind its samples,
    // as other recorders put it.
    const QString feito = estudo.filePath(QStringLiteral("sox.wav"));
    ASSERT_TRUE(rodar(QStringLiteral("sox"),
                      {fala().wav24, feito, QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("0.5")}));
    QByteArray w = lerArquivo(feito);
    BlocoDadosWav b;
    ASSERT_TRUE(LaudoFaladoAudioRecorder::localizarBlocoDados(w, &b));
    // The LIST chunk is about to be added at the end of the bytes, which is directly behind the
    // samples only if nothing follows them yet.
    ASSERT_EQ(b.offset + b.tamanho, w.size());
    // The comment text has 15 characters, so ICMT takes 8 + 15 + 1 = 24 bytes and LIST 8 + 4 + 24
    // = 36. The inner pad byte must be counted in the outer length, which bloco does because it
    // receives the finished inner chunk.
    const QByteArray lista = bloco("LIST", "INFO" + bloco("ICMT", "caso 12 - laudo"));
    w += lista;
    // The RIFF length has to cover the added chunk. Left at its old value it would disagree with
    // the size of the file, and the recorder refuses such a destination.
    qToLittleEndian(static_cast<quint32>(w.size() - 8), w.data() + 4);
    gravarArquivo(destino(), w);
    ASSERT_EQ(soxi(QStringLiteral("-s"), destino()), QString::number(b.tamanho / 2));

    const QByteArray novo = fala().pcm24.left(24000);
    ASSERT_TRUE(capturar(novo, 24000));
    ASSERT_TRUE(gravador.finalizar(destino()));
    const QByteArray g = lerArquivo(destino());
    ASSERT_EQ(g.size(), w.size() + novo.size());
    // New samples go in where the old ones ended, not at the end of the file; bytes written after
    // LIST would lie outside the data chunk and not be played.
    EXPECT_EQ(g.mid(static_cast<int>(b.offset + b.tamanho), novo.size()), novo);
    EXPECT_TRUE(g.endsWith(lista));
    EXPECT_EQ(u32Em(g, 4), static_cast<quint32>(g.size() - 8));
    // The four bytes before the first sample are the data chunk's own length; it grows by the new
    // samples only, while the RIFF length also covers LIST.
    EXPECT_EQ(u32Em(g, static_cast<int>(b.offset) - 4), static_cast<quint32>(b.tamanho + novo.size()));
    EXPECT_EQ(soxi(QStringLiteral("-s"), destino()), QString::number((b.tamanho + novo.size()) / 2));
}

TEST_F(Gravador, AnOddSizedChunkBeforeTheSamplesIsWalkedPastWithItsPadByte) {
    const QByteArray velho = rampa(2000);
    const QByteArray w = riff(bloco("fmt ", fmt(1, 1, 24000, 16)) + bloco("junk", "abc") + bloco("data", velho));
    BlocoDadosWav b;
    ASSERT_TRUE(LaudoFaladoAudioRecorder::localizarBlocoDados(w, &b));
    // The sum is the RIFF header (12), "fmt " (8 + 16), "junk" with its pad byte (12) and the
    // header of "data" (8), 56 in all. Without the pad byte the search would look for the next id
    // one byte too early and miss "data".
    EXPECT_EQ(b.offset, 12 + 24 + 12 + 8);  // "junk": 8 + 3 + the pad byte
    EXPECT_EQ(b.tamanho, 2000);
    gravarArquivo(destino(), w);
    ASSERT_TRUE(capturar(fala().pcm24.left(4800), 24000));
    ASSERT_TRUE(gravador.finalizar(destino()));
    const QByteArray g = lerArquivo(destino());
    // Takes everything before the data length field and changes only the RIFF length, so the
    // comparison proves that the format and the unknown "junk" chunk survive untouched. Here the
    // length is 56 + 2000 + 4800 - 8 = 6848.
    QByteArray cabecalho = w.left(static_cast<int>(b.offset) - 4);
    cabecalho.replace(4, 4, u32(static_cast<quint32>(g.size() - 8)));
    EXPECT_EQ(g.left(static_cast<int>(b.offset) - 4), cabecalho);
    EXPECT_EQ(g.mid(static_cast<int>(b.offset)), velho + fala().pcm24.left(4800));
    EXPECT_EQ(soxi(QStringLiteral("-s"), destino()), QString::number((2000 + 4800) / 2));
}

TEST_F(Gravador, TheSamplesOfABufferAndOfAFileAreFoundAlikeAndOutsideBytesCannotMisleadThem) {
    const QByteArray dados = rampa(64);
    const QByteArray bom = riff(bloco("fmt ", fmt(1, 1, 16000, 16)) + bloco("data", dados));
    QByteArray cortado = bom;
    // Offset 40 is the length field of "data". It now promises 1000 bytes where 64 follow.
    cortado.replace(40, 4, u32(1000));  // the data chunk overruns the file
    QByteArray enorme = bom;
    // Offset 16 is the length field of "fmt ", whose body starts at 20. In 32-bit arithmetic 20 +
    // 0xFFFFFFF0 would wrap round to 4, back inside the file, so this case catches a search that
    // adds chunk lengths without room for the carry.
    enorme.replace(16, 4, u32(0xFFFFFFF0));  // "fmt " says 4 GB
    const struct {
        const char* nome;
        QByteArray bytes;
        bool achado;
        // Compared only when the samples should be found. The offset is that of the first sample,
        // not of the chunk: 12 + 8 = 20 when "data" comes first, 44 behind a 16-byte format.
        qint64 offset, tamanho;
    } casos[] = {
        {"empty", {}, false, 0, 0},
        {"eleven bytes", bom.left(11), false, 0, 0},
        {"RIFF only", bom.left(12), false, 0, 0},
        {"not RIFF", "RIFX" + bom.mid(4), false, 0, 0},
        {"not WAVE", bom.left(8) + "AVI " + bom.mid(12), false, 0, 0},
        {"no data chunk", riff(bloco("fmt ", fmt(1, 1, 16000, 16))), false, 0, 0},
        {"data overruns", cortado, false, 0, 0},
        {"chunk size beyond the file", enorme, false, 0, 0},
        {"canonical", bom, true, 44, 64},
        {"data first, no format", riff(bloco("data", dados)), true, 20, 64},
        {"empty data", riff(bloco("fmt ", fmt(1, 1, 16000, 16)) + bloco("data", {})), true, 44, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoDadosWav b, d;
        EXPECT_EQ(LaudoFaladoAudioRecorder::localizarBlocoDados(c.bytes, &b), c.achado);
        QBuffer dispositivo;
        dispositivo.setData(c.bytes);
        ASSERT_TRUE(dispositivo.open(QIODevice::ReadOnly));
        // The overload for a device must agree with the one for bytes in memory, in what it
        // rejects as well as in what it finds. Each case has a fresh buffer, so reading starts at
        // position 0.
        EXPECT_EQ(LaudoFaladoAudioRecorder::localizarBlocoDados(dispositivo, &d), c.achado);
        if (!c.achado) continue;
        EXPECT_EQ(b.offset, c.offset);
        EXPECT_EQ(b.tamanho, c.tamanho);
        EXPECT_EQ(d.offset, b.offset);
        EXPECT_EQ(d.tamanho, b.tamanho);
        EXPECT_EQ(d.temFormato, b.temFormato);
    }
    BlocoDadosWav b;
    ASSERT_TRUE(LaudoFaladoAudioRecorder::localizarBlocoDados(bom, &b));
    // A missing format does not stop the samples being found, as the "data first" case shows; a
    // caller has to look at temFormato before it relies on the fields below.
    EXPECT_TRUE(b.temFormato);
    EXPECT_EQ(b.codificacao, 1);
    EXPECT_EQ(b.canais, 1);
    EXPECT_EQ(b.taxaAmostragem, 16000);
    EXPECT_EQ(b.bitsPorAmostra, 16);
}

TEST_F(Gravador, ADestinationItCannotAppendToKeepsItsBytesAndTheCaptureStaysInThePrivateFolder) {
    const QString stereo = estudo.filePath(QStringLiteral("s.wav")), oito = estudo.filePath(QStringLiteral("8.wav"));
    const QString flutuante = estudo.filePath(QStringLiteral("f.wav"));
    // Real sox output is used for the formats that cannot be appended to, so the refusal is tested
    // on headers this test did not build itself.
    ASSERT_TRUE(rodar(QStringLiteral("sox"), {fala().wav24, QStringLiteral("-c"), QStringLiteral("2"), stereo}));
    ASSERT_TRUE(rodar(QStringLiteral("sox"), {fala().wav24, QStringLiteral("-b"), QStringLiteral("8"), oito}));
    ASSERT_TRUE(rodar(QStringLiteral("sox"), {fala().wav24, QStringLiteral("-e"), QStringLiteral("floating-point"),
                                              QStringLiteral("-b"), QStringLiteral("32"), flutuante}));
    // The header announces 9600 bytes of samples but only 4000 follow, as in a recording whose
    // writing was interrupted.
    QByteArray cortado = LaudoFaladoAudioRecorder::cabecalhoWav(24000, 9600) + rampa(4000);
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"a text file", "laudo: sem alteracoes\n"},
        {"RIFF of another kind", "RIFF" + u32(12) + "AVI " + bloco("data", rampa(4))},
        {"a WAVE without samples", riff(bloco("fmt ", fmt(1, 1, 24000, 16)))},
        {"its samples cut short", cortado},
        {"two channels (sox)", lerArquivo(stereo)},
        {"8-bit (sox)", lerArquivo(oito)},
        {"floating point (sox)", lerArquivo(flutuante)},
        {"no format chunk", riff(bloco("data", rampa(400)))},
        {"half a sample", riff(bloco("fmt ", fmt(1, 1, 24000, 16)) + bloco("data", rampa(401)))},
        // Bytes put into its samples, and a chunk after them cut short: the
        // RIFF length is no longer the file's.
        {"garbage in the middle of its samples",
         [] {
             // The data chunk still starts at 44 and its 400 bytes still fit, so walking the
             // chunks finds nothing odd. Only the RIFF length tells: it says 436, while the file,
             // now 451 bytes, would need 443. The explicit 7 is needed because the inserted bytes
             // contain a zero.
             QByteArray w = riff(bloco("fmt ", fmt(1, 1, 24000, 16)) + bloco("data", rampa(400)));
             return w.insert(w.size() / 2, QByteArray("\xff\x00lixo\x7f", 7));
         }()},
        {"cut short after its samples",
         riff(bloco("fmt ", fmt(1, 1, 24000, 16)) + bloco("data", rampa(400)) + bloco("LIST", QByteArray(64, 'x')))
             .chopped(40)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // An unreadable sox file would give an empty array and quietly test a different case.
        ASSERT_FALSE(c.bytes.isEmpty());
        gravarArquivo(destino(), c.bytes);
        ASSERT_TRUE(capturar(fala().pcm24, 24000));
        const QString captura = gravador.caminhoCaptura();
        EXPECT_FALSE(gravador.finalizar(destino()));
        EXPECT_EQ(lerArquivo(destino()), c.bytes);
        // On a refusal the spoken audio is not lost: finalizar returns false, leaves the capture
        // where it was recorded and gives its path here.
        EXPECT_EQ(gravador.capturaMantida(), captura);
        ASSERT_TRUE(QFileInfo::exists(captura));
        EXPECT_EQ(QFileInfo(captura).absolutePath(), QFileInfo(privada()).absoluteFilePath());
        // The kept capture is a whole recording of its own.
        EXPECT_EQ(soxi(QStringLiteral("-s"), captura), QString::number(fala().pcm24.size() / 2));
        // Filtered by name because the sox files made above lie in the same folder; what must not
        // appear is a second file named after the recording.
        EXPECT_EQ(QDir(estudo.path()).entryList({QStringLiteral("laudo_falado*")}, QDir::Files | QDir::Hidden),
                  QStringList{"laudo_falado.wav"});
        // The recorder has let go of a kept capture and will not delete it when the next one
        // starts, so each round clears its own.
        QFile::remove(captura);
    }
}

TEST_F(Gravador, ACaptureAtAnotherRateIsResampledSoTheDurationsAddUp) {
    ASSERT_TRUE(capturar(fala().pcm24, 24000));
    ASSERT_TRUE(gravador.finalizar(destino()));
    const double d24 = soxi(QStringLiteral("-D"), destino()).toDouble();
    const double d16 = soxi(QStringLiteral("-D"), fala().wav16).toDouble();
    ASSERT_GT(d24, 0.5);
    ASSERT_GT(d16, 0.5);

    // 3200 bytes are 100 ms at 16 kHz, the same duration as a normal block at 24 kHz.
    ASSERT_TRUE(capturar(fala().pcm16, 16000, 3200));
    ASSERT_TRUE(gravador.finalizar(destino()));
    // The existing recording's rate wins; the capture is converted to it and the old samples are
    // not resampled.
    EXPECT_EQ(soxi(QStringLiteral("-r"), destino()), QStringLiteral("24000"));
    EXPECT_NEAR(soxi(QStringLiteral("-D"), destino()).toDouble(), d24 + d16, 0.010);
    const qint64 n16 = fala().pcm16.size() / 2;
    // 24000 / 16000 is 3 / 2, and adding 1 before halving rounds to the nearest sample: 5 captured
    // samples give (15 + 1) / 2 = 8, for 7.5. The count is exact, where the duration above is
    // allowed 10 ms.
    EXPECT_EQ(soxi(QStringLiteral("-s"), destino()).toLongLong(), fala().pcm24.size() / 2 + (n16 * 3 + 1) / 2);
    // The first recording's samples are untouched.
    EXPECT_EQ(lerArquivo(destino()).mid(44, fala().pcm24.size()), fala().pcm24);
}

TEST_F(Gravador, ResampledSamplesFollowTheSignalBetweenTheOriginalOnes) {
    // A 440 Hz tone at 16 kHz onto a 24 kHz recording, and at 48 kHz onto a
    // 16 kHz one: each output sample is the tone at its own instant, within
    // what linear interpolation and rounding allow.
    const struct {
        int taxaGravacao, taxaCaptura;
        // In sample units, for a tone of amplitude 10000. A straight line between samples 1/16000
        // s apart misses a 440 Hz sine by at most about 10000 * (2 * pi * 440 / 16000)^2 / 8 = 37,
        // and rounding adds a little. From 48 kHz to 16 kHz each output falls on every third input
        // sample, so little more than rounding remains.
        double tolerancia;
    } casos[] = {{24000, 16000, 60.0}, {16000, 48000, 40.0}, {22050, 16000, 60.0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.taxaCaptura);
        QFile::remove(destino());
        // A recording with no samples fixes the target rate. Without it the capture would be a
        // first one, moved into place at its own rate, and nothing would be resampled.
        gravarArquivo(destino(), LaudoFaladoAudioRecorder::cabecalhoWav(c.taxaGravacao, 0));
        const int n = c.taxaCaptura / 4;
        QByteArray tom(2 * n, '\0');
        const auto valor = [](double t) { return 10000.0 * std::sin(2 * M_PI * 440.0 * t); };
        for (int i = 0; i < n; ++i)
            qToLittleEndian(static_cast<qint16>(std::lround(valor(double(i) / c.taxaCaptura))), tom.data() + 2 * i);
        // Blocks of 1000 bytes hold 500 samples, so many output samples fall between two blocks. A
        // jump at a seam would show up in the worst error below.
        ASSERT_TRUE(capturar(tom, c.taxaCaptura, 1000));
        ASSERT_TRUE(gravador.finalizar(destino()));
        const QByteArray w = lerArquivo(destino());
        // Rounded to the nearest sample by adding half the divisor. A quarter of a second at 16
        // kHz is 4000 samples, which become 6000 at 24 kHz and, from 5512.5, 5513 at 22050 Hz.
        const qint64 esperadas = (qint64(n) * c.taxaGravacao + c.taxaCaptura / 2) / c.taxaCaptura;
        ASSERT_EQ(w.size(), 44 + 2 * esperadas);
        EXPECT_EQ(u32Em(w, 40), static_cast<quint32>(2 * esperadas));
        double pior = 0;
        // The last output samples lie past the last input one: left out.
        for (qint64 j = 0; j < esperadas - 2; ++j) {
            const double y = qFromLittleEndian<qint16>(w.constData() + 44 + 2 * j);
            // Keeps the worst single difference, not an average, so one wrong sample is enough to
            // fail the case.
            pior = std::max(pior, std::abs(y - valor(double(j) / c.taxaGravacao)));
        }
        EXPECT_LT(pior, c.tolerancia);
    }
}

TEST_F(Gravador, NoAudioNoDestinationOrNoRateLeaveNoFileBehind) {
    // No audio block: the capture goes and the recording is as it was.
    ASSERT_TRUE(gravador.iniciar(24000));
    const QString semAudio = gravador.caminhoCaptura();
    ASSERT_TRUE(QFileInfo::exists(semAudio));
    // An empty block does not count as audio, so finalizar must behave as if nothing had been
    // received.
    gravador.receberAudio(QByteArray());
    EXPECT_FALSE(gravador.finalizar(destino()));
    EXPECT_FALSE(QFileInfo::exists(semAudio));
    EXPECT_FALSE(QFileInfo::exists(destino()));

    // No study open: an empty destination.
    ASSERT_TRUE(capturar(fala().pcm24, 24000));
    const QString semDestino = gravador.caminhoCaptura();
    // An empty destination discards the capture even though it holds audio; that differs from a
    // destination that refuses it, where the capture is kept.
    EXPECT_FALSE(gravador.finalizar(QString()));
    EXPECT_FALSE(QFileInfo::exists(semDestino));

    // No rate: nothing starts and blocks are ignored.
    for (int taxa : {0, -24000}) {
        EXPECT_FALSE(gravador.iniciar(taxa));
        EXPECT_FALSE(gravador.estaGravando());
        // The path of the previous capture must not linger after a failed start, or a caller could
        // take it for a running one.
        EXPECT_TRUE(gravador.caminhoCaptura().isEmpty());
        gravador.receberAudio(fala().pcm24);
        EXPECT_FALSE(gravador.finalizar(destino()));
        EXPECT_FALSE(QFileInfo::exists(destino()));
    }

    // A second start discards the first; the destructor the last.
    ASSERT_TRUE(capturar(fala().pcm24, 24000));
    const QString primeira = gravador.caminhoCaptura();
    {
        // A second recorder works beside the first without disturbing it. Its capture is neither
        // finished nor discarded, so only the destructor at the end of this block can remove the
        // file; the check on the private folder below covers it.
        LaudoFaladoAudioRecorder outro;
        ASSERT_TRUE(outro.iniciar(16000));
        outro.receberAudio(fala().pcm16);
        ASSERT_TRUE(QFileInfo::exists(outro.caminhoCaptura()));
    }
    // Starting again while a capture runs drops the earlier audio without saving it: a caller that
    // wants it must call finalizar first.
    ASSERT_TRUE(gravador.iniciar(16000));
    EXPECT_FALSE(QFileInfo::exists(primeira));
    gravador.descartar();
    EXPECT_FALSE(gravador.estaGravando());
    EXPECT_TRUE(capturasNaPrivada().isEmpty()) << capturasNaPrivada().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QDir(estudo.path()).isEmpty());
}

TEST_F(Gravador, AnUnwritableStudyFolderLeavesTheOldRecordingByteForByteTheSame) {
    ASSERT_TRUE(capturar(fala().pcm24, 24000));
    ASSERT_TRUE(gravador.finalizar(destino()));
    const QByteArray antes = lerArquivo(destino());
    {
        // The folder stays closed only for the life of this object, so the block must end before
        // the last append is tried.
        PastaSomenteLeitura fechada(estudo.path());
        if (!fechada.ativa()) GTEST_SKIP() << "this file system cannot close a folder to root";
        ASSERT_TRUE(capturar(fala().pcm16, 16000));
        const QString captura = gravador.caminhoCaptura();
        EXPECT_FALSE(gravador.finalizar(destino()));
        EXPECT_EQ(lerArquivo(destino()), antes);
        EXPECT_EQ(gravador.capturaMantida(), captura);
        // The kept capture still has its own 16 kHz sample count, so a failed append did not
        // resample it in place.
        EXPECT_EQ(soxi(QStringLiteral("-s"), captura), QString::number(fala().pcm16.size() / 2));
        EXPECT_EQ(QDir(estudo.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"laudo_falado.wav"});

        // Nor can a first capture be moved into it: it stays too.
        const QString outroCaso = estudo.filePath(QStringLiteral("novo.wav"));
        ASSERT_TRUE(capturar(fala().pcm24, 24000));
        const QString segunda = gravador.caminhoCaptura();
        EXPECT_FALSE(gravador.finalizar(outroCaso));
        EXPECT_FALSE(QFileInfo::exists(outroCaso));
        EXPECT_EQ(gravador.capturaMantida(), segunda);
        // The first kept capture outlives the start and the failure of the second, though
        // capturaMantida now names only the latest. A caller that needs both paths has to note
        // each one after its own finalizar.
        EXPECT_TRUE(QFileInfo::exists(captura));
        EXPECT_TRUE(QFileInfo::exists(segunda));
    }
    // Once the folder opens again the next capture is appended.
    LaudoFaladoAudioRecorder depois;
    ASSERT_TRUE(depois.iniciar(24000));
    depois.receberAudio(fala().pcm24.left(4800));
    ASSERT_TRUE(depois.finalizar(destino()));
    // Grows by exactly the new 4800 bytes: captures kept from earlier failures are not added on
    // their own.
    EXPECT_EQ(lerArquivo(destino()).size(), antes.size() + 4800);
}

TEST_F(Gravador, AcrossFileSystemsTheFirstCaptureIsCopiedAndTheNextAppended) {
    // The private temporary folder in memory (tmpfs), the study folder on
    // the disk: no plain rename reaches from one to the other.
    QTemporaryDir memoria(QStringLiteral("/dev/shm/ozra-gravador-XXXXXX"));
    struct stat m {
    }, e{};
    // The test means something only if the two folders are on different devices; with equal st_dev
    // a plain rename would succeed and the copy would go untested.
    if (!memoria.isValid() || ::stat(QFile::encodeName(memoria.path()).constData(), &m) != 0 ||
        ::stat(QFile::encodeName(estudo.path()).constData(), &e) != 0 || m.st_dev == e.st_dev)
        GTEST_SKIP() << "no second file system for the temporary folder";
    // Replaces the value set by SetUp for this test alone; TearDown restores the one from before
    // the fixture.
    qputenv("TMPDIR", QFile::encodeName(memoria.path()));
    ASSERT_TRUE(capturar(fala().pcm24, 24000));
    const QString captura = gravador.caminhoCaptura();
    // Shows that the recorder follows the current TMPDIR when a capture starts. Otherwise both
    // folders could share a device and the checks below would pass without crossing file systems.
    ASSERT_TRUE(captura.startsWith(memoria.path()));
    ASSERT_TRUE(gravador.finalizar(destino()));
    // A copy does not remove its source as a rename does, so the recorder has to delete the
    // temporary file itself.
    EXPECT_FALSE(QFileInfo::exists(captura));
    EXPECT_EQ(lerArquivo(destino()).mid(44), fala().pcm24);
    // The second capture has another rate, so appending across file systems is tested together
    // with resampling.
    ASSERT_TRUE(capturar(fala().pcm16, 16000));
    ASSERT_TRUE(gravador.finalizar(destino()));
    EXPECT_EQ(soxi(QStringLiteral("-r"), destino()), QStringLiteral("24000"));
    EXPECT_EQ(soxi(QStringLiteral("-s"), destino()).toLongLong(),
              fala().pcm24.size() / 2 + (fala().pcm16.size() / 2 * 3 + 1) / 2);
    EXPECT_TRUE(QDir(ozra::plataforma::pastaTemporariaPrivada())
                    .entryList({QStringLiteral("laudoFalado*.wav")}, QDir::Files)
                    .isEmpty());
}

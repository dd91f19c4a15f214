// The case recording of the spoken report, "laudo_falado.wav", which the
// dictation's recorder reads before it appends a capture. What the header
// reader answers lies inside the bytes; an append either grows the file by
// exactly the new samples, with both sizes right and every old byte in
// place, or leaves the file as it was.
#include "NucleoFuzz.h"

#include "voice/LaudoFaladoAudioRecorder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// A file that can't be opened gives the same empty array as an empty file.
QByteArray lerTudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes n 16-bit little-endian samples on a ramp, -3000, -2903, -2806 and so on, so a shifted or
// swapped sample shows. Values fit 16 bits up to n = 369.
QByteArray amostras(int n) {
    QByteArray b(2 * n, '\0');
    for (int i = 0; i < n; ++i) qToLittleEndian(static_cast<qint16>(i * 97 - 3000), b.data() + 2 * i);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    BlocoDadosWav b;
    const bool achado = LaudoFaladoAudioRecorder::localizarBlocoDados(bytes, &b);
    // 20 is the 12-byte RIFF/WAVE opening plus one 8-byte chunk header. The checks below rely on
    // it when they read the size field at b.offset - 4.
    if (achado && (b.offset < 20 || b.tamanho < 0 || b.offset + b.tamanho > bytes.size()))
        ozra::fuzz::falha(QStringLiteral("the samples were placed outside the bytes"));

    const QString destino = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("laudo_falado.wav"));
    QFile arquivo(destino);
    BlocoDadosWav d;
    // The offsets are compared only when a block was found; otherwise agreeing that there is none
    // is enough.
    if (!arquivo.open(QIODevice::ReadOnly) || LaudoFaladoAudioRecorder::localizarBlocoDados(arquivo, &d) != achado ||
        (achado && (d.offset != b.offset || d.tamanho != b.tamanho)))
        ozra::fuzz::falha(QStringLiteral("the file and its bytes were read differently"));
    arquivo.close();

    // A capture at 16 kHz: appended as it is onto a 16 kHz recording,
    // resampled onto another rate.
    const QByteArray novo = amostras(160);
    LaudoFaladoAudioRecorder gravador;
    if (!gravador.iniciar(16000)) ozra::fuzz::falha(QStringLiteral("no capture could start"));
    gravador.receberAudio(novo);
    const bool acrescentado = gravador.finalizar(destino);
    const QByteArray depois = lerTudo(destino);
    const QString mantida = gravador.capturaMantida();
    if (!acrescentado) {
        if (depois != bytes) ozra::fuzz::falha(QStringLiteral("a refused append changed the recording"));
        if (mantida.isEmpty() || !QFileInfo::exists(mantida))
            ozra::fuzz::falha(QStringLiteral("a refused append lost the capture"));
        // The kept capture is a real file, so it is removed here or one would pile up for each
        // refused input.
        QFile::remove(mantida);
        return 0;
    }
    if (!achado || !b.temFormato) ozra::fuzz::falha(QStringLiteral("appended to a file without samples or format"));
    if (QFileInfo::exists(mantida) && !mantida.isEmpty())
        ozra::fuzz::falha(QStringLiteral("an append kept its capture"));
    const qint64 acrescimo = depois.size() - bytes.size();
    // Adding 8000, half the divisor, rounds the sample count to the nearest. At 22050 Hz, 160
    // samples become 3536000 / 16000 = 221, so 442 bytes; at 16000 Hz the 320 bytes stay.
    const qint64 esperado = b.taxaAmostragem == 16000 ? novo.size() : 2 * ((160 * b.taxaAmostragem + 8000) / 16000);
    if (acrescimo != esperado) ozra::fuzz::falha(QStringLiteral("the append added another number of bytes"));
    const qint64 fim = b.offset + b.tamanho;
    // Compares from byte 8 up to the data size field, then what followed the samples, now
    // acrescimo bytes later, then the old samples. The two size fields are left out because an
    // append must change them.
    if (depois.left(static_cast<int>(b.offset - 4)).mid(8) != bytes.left(static_cast<int>(b.offset - 4)).mid(8) ||
        depois.mid(static_cast<int>(fim + acrescimo)) != bytes.mid(static_cast<int>(fim)) ||
        depois.mid(static_cast<int>(b.offset), static_cast<int>(b.tamanho)) !=
            bytes.mid(static_cast<int>(b.offset), static_cast<int>(b.tamanho)))
        ozra::fuzz::falha(QStringLiteral("an old byte moved or changed"));
    // With a 44-byte header and 128 bytes of samples, adding 320 makes a 492-byte file: the RIFF
    // size must be 484 and the data size 448.
    if (qFromLittleEndian<quint32>(depois.constData() + 4) != static_cast<quint32>(depois.size() - 8) ||
        qFromLittleEndian<quint32>(depois.constData() + b.offset - 4) != static_cast<quint32>(b.tamanho + acrescimo))
        ozra::fuzz::falha(QStringLiteral("the sizes were not updated"));
    // Resampled values are not compared, only their count above.
    if (b.taxaAmostragem == 16000 && depois.mid(static_cast<int>(fim), novo.size()) != novo)
        ozra::fuzz::falha(QStringLiteral("the new samples were changed"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QByteArray pcm = amostras(64);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("canonico.wav"),
                              LaudoFaladoAudioRecorder::cabecalhoWav(16000, static_cast<quint32>(pcm.size())) + pcm);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("24k.wav"),
                              LaudoFaladoAudioRecorder::cabecalhoWav(24000, static_cast<quint32>(pcm.size())) + pcm);
    // An odd chunk before the samples and a list after them.
    QByteArray w = LaudoFaladoAudioRecorder::cabecalhoWav(16000, static_cast<quint32>(pcm.size())).left(36);
    // The declared size is 3, and the last zero is the pad byte that keeps chunks on even offsets.
    // The explicit length is needed because the literal holds zeros.
    w += QByteArray("junk\x03\0\0\0abc\0", 12);
    // Only the four size bytes at 40 are taken from this second header, so its rate of 0 never
    // reaches the seed.
    w += QByteArray("data", 4) + LaudoFaladoAudioRecorder::cabecalhoWav(0, static_cast<quint32>(pcm.size())).mid(40);
    w += pcm;
    w += QByteArray("LIST\x08\0\0\0INFOabcd", 16);
    // The copied RIFF size does not count the added chunks; the file is now 200 bytes, so 192 is
    // written.
    qToLittleEndian(static_cast<quint32>(w.size() - 8), w.data() + 4);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("blocos.wav"), w);
    // The samples start at byte 56, so 14 of the 128 declared bytes remain.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("cortado.wav"), w.left(70));
}

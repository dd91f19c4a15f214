// The WAV files the audio input seam reads. What the reader accepts has a
// format it stands for and whole frames only; a canonical file it writes
// reads back to the same samples.
#include "NucleoFuzz.h"

#include "platform/EntradaAudio.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    ozra::plataforma::AudioPcm a;
    QString erro;
    if (ozra::plataforma::lerWav(bytes, &a, &erro)) {
        if (a.canais < 1 || a.canais > 2 || (a.bitsPorAmostra != 8 && a.bitsPorAmostra != 16) ||
            a.taxaAmostragem < 8000 || a.taxaAmostragem > 192000)
            ozra::fuzz::falha(QStringLiteral("a format outside the accepted ones was read"));
        if (a.pcm.size() % (a.canais * a.bitsPorAmostra / 8) != 0)
            ozra::fuzz::falha(QStringLiteral("a partial frame was kept"));
        if (a.pcm.size() > bytes.size()) ozra::fuzz::falha(QStringLiteral("more samples than bytes"));
    } else if (erro.isEmpty()) {
        ozra::fuzz::falha(QStringLiteral("a refusal without a reason"));
    }
    QByteArray pcm = bytes.left(bytes.size() & ~1);
    ozra::plataforma::AudioPcm b;
    if (!ozra::plataforma::lerWav(ozra::plataforma::escreverWav(pcm, 16000), &b, &erro) || b.pcm != pcm)
        ozra::fuzz::falha(QStringLiteral("its own WAV did not read back"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    QByteArray pcm;
    for (int i = 0; i < 64; ++i) pcm.append(char(i * 7)).append(char(i));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("fala.wav"), ozra::plataforma::escreverWav(pcm, 16000));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("cortado.wav"), ozra::plataforma::escreverWav(pcm, 16000).left(60));
}

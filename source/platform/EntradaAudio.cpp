/*
 * Parses and builds WAV bytes, hands out a WAV file as a stream of chunks, and finds the start and
 * end of speech by loudness. FonteAudioWav loads the file through lerWav when opened, and each
 * read then advances a position in that buffer, sleeping when real-time pacing is on.
 * DetectorFimFala keeps its noise floor and run lengths between calls, so one detector must
 * receive the chunks of one stream in order. Durations come from sample counts, not from the
 * clock, so detection gives the same result at any delivery speed.
 */
#include "platform/EntradaAudio.h"

#include "platform/CapturaAudio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ozra::plataforma {

namespace {

quint32 u32(const char* p) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(p));
}
quint16 u16(const char* p) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(p));
}

bool falhar(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
    return false;
}

// Milliseconds on a clock shared by all callers and started at the first call; only differences
// between two readings mean anything.
qint64 agoraMs() {
    static QElapsedTimer relogio = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return relogio.elapsed();
}

}  // namespace

bool lerWav(const QByteArray& bytes, AudioPcm* saida, QString* erro) {
    const qint64 n = bytes.size();
    const char* d = bytes.constData();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return falhar(erro, QStringLiteral("not a RIFF/WAVE file"));
    AudioPcm a;
    bool temFormato = false;
    qint64 pos = 12;
    while (pos + 8 <= n) {
        // The size comes from the file, so it is compared as 64-bit with the bytes left; adding it
        // to a 32-bit position could wrap.
        const quint32 tamanho = u32(d + pos + 4);
        const qint64 inicio = pos + 8;
        if (qint64(tamanho) > n - inicio) {
            // A data chunk cut short (a recording that stopped) keeps what
            // is there; any other chunk must be whole.
            if (std::memcmp(d + pos, "data", 4) != 0) return falhar(erro, QStringLiteral("chunk overruns the file"));
        }
        const qint64 disponivel = std::min<qint64>(tamanho, n - inicio);
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (tamanho < 16) return falhar(erro, QStringLiteral("format chunk too short"));
            if (u16(d + inicio) != 1) return falhar(erro, QStringLiteral("not PCM"));
            a.canais = u16(d + inicio + 2);
            a.taxaAmostragem = int(u32(d + inicio + 4));
            a.bitsPorAmostra = u16(d + inicio + 14);
            temFormato = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (!temFormato) return falhar(erro, QStringLiteral("data before the format chunk"));
            a.pcm = bytes.mid(int(inicio), int(disponivel));
            break;
        }
        // RIFF chunks start on even offsets, so an odd one is followed by a pad byte: a 5-byte
        // chunk moves the position by 6.
        pos = inicio + disponivel + (disponivel & 1);
    }
    if (!temFormato) return falhar(erro, QStringLiteral("no format chunk"));
    if (a.canais < 1 || a.canais > 2) return falhar(erro, QStringLiteral("unsupported channel count"));
    if (a.bitsPorAmostra != 8 && a.bitsPorAmostra != 16) return falhar(erro, QStringLiteral("unsupported sample size"));
    if (a.taxaAmostragem < 8000 || a.taxaAmostragem > 192000)
        return falhar(erro, QStringLiteral("unsupported sample rate"));
    // The checks above limit a frame to 1, 2 or 4 bytes, so the remainder never divides by zero. A
    // cut recording may end inside a frame: 1003 bytes of 16-bit stereo are trimmed to 1000.
    const int quadro = a.canais * a.bitsPorAmostra / 8;
    a.pcm.truncate(a.pcm.size() - a.pcm.size() % quadro);
    if (saida) *saida = a;
    return true;
}

QByteArray escreverWav(const QByteArray& pcm, int taxa) {
    QByteArray w(44, '\0');
    auto p32 = [&](int em, quint32 v) { qToLittleEndian<quint32>(v, reinterpret_cast<uchar*>(w.data() + em)); };
    auto p16 = [&](int em, quint16 v) { qToLittleEndian<quint16>(v, reinterpret_cast<uchar*>(w.data() + em)); };
    std::memcpy(w.data(), "RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 320 bytes of PCM make a 364-byte file and
    // store 356 here.
    p32(4, quint32(36 + pcm.size()));
    std::memcpy(w.data() + 8, "WAVEfmt ", 8);
    p32(16, 16);
    p16(20, 1);
    p16(22, 1);
    p32(24, quint32(taxa));
    p32(28, quint32(taxa * 2));
    p16(32, 2);
    p16(34, 16);
    std::memcpy(w.data() + 36, "data", 4);
    p32(40, quint32(pcm.size()));
    return w + pcm;
}

FonteAudio::~FonteAudio() = default;

CapturaAudio::~CapturaAudio() = default;

FonteAudioWav::FonteAudioWav(QString caminho, bool tempoReal, int pedacoMs)
    : m_caminho(std::move(caminho)), m_tempoReal(tempoReal), m_pedacoMs(std::max(1, pedacoMs)) {}

bool FonteAudioWav::abrir(QString* erro) {
    QFile f(m_caminho);
    if (!f.open(QIODevice::ReadOnly)) return falhar(erro, QStringLiteral("cannot open ") + m_caminho);
    AudioPcm a;
    QString motivo;
    // Reads at most 64 MiB; in a longer file the data chunk then looks cut short, and lerWav keeps
    // the part that was read.
    if (!lerWav(f.read(qint64(64) << 20), &a, &motivo)) return falhar(erro, motivo);
    if (a.canais != 1 || a.bitsPorAmostra != 16) return falhar(erro, QStringLiteral("not 16-bit mono"));
    m_audio = a;
    m_posicao = 0;
    m_inicioMs = agoraMs();
    m_entregueMs = 0;
    return true;
}

int FonteAudioWav::taxaAmostragem() const {
    return m_audio.taxaAmostragem;
}

bool FonteAudioWav::lerPedaco(QByteArray* pedaco, QString* erro) {
    if (erro) erro->clear();
    if (m_posicao >= m_audio.pcm.size()) return false;
    // Samples are computed first and doubled last, so a chunk never splits a 16-bit sample: 16000
    // Hz and 20 ms give 320 samples, 640 bytes. The minimum of one sample keeps the position
    // moving.
    const int bytes = std::max(2, m_audio.taxaAmostragem * m_pedacoMs / 1000 * 2);
    *pedaco = m_audio.pcm.mid(m_posicao, bytes);
    m_posicao += pedaco->size();
    if (m_tempoReal) {
        m_entregueMs += qint64(pedaco->size() / 2) * 1000 / m_audio.taxaAmostragem;
        // Waits until the chunk's last sample would have been recorded, measured from the open.
        // Time the caller spends between reads is thus taken off the wait instead of adding up.
        const qint64 falta = m_inicioMs + m_entregueMs - agoraMs();
        if (falta > 0) QThread::msleep(quint64(falta));
    }
    return true;
}

DetectorFimFala::Evento DetectorFimFala::alimentar(const QByteArray& pedaco, int taxa) {
    if (pedaco.size() < 2 || taxa < 1) return Evento::Nada;
    const int n = pedaco.size() / 2;
    qint64 soma = 0;
    for (int i = 0; i < n; ++i) {
        const qint16 s = qFromLittleEndian<qint16>(reinterpret_cast<const uchar*>(pedaco.constData() + 2 * i));
        soma += qint64(s) * s;
    }
    const double rms = std::sqrt(double(soma) / n);
    const int d = std::max(1, int(qint64(n) * 1000 / taxa));
    // The first chunk seeds the noise floor, capped at 200 so that a stream opening with speech
    // does not take the voice for noise: an RMS of 3000 gives a floor of 200 and a start threshold
    // of 500.
    if (m_nivelRuido <= 0) m_nivelRuido = std::min(rms, 200.0);
    const double limiarInicio = std::max(2.5 * m_nivelRuido, 450.0);
    // Lower than the start threshold, so a voice that dips between the two, say to 400 with a
    // floor of 200 (500 and 320), still counts as speech.
    const double limiarFim = std::max(1.6 * m_nivelRuido, 292.5);
    if (!m_falando) {
        if (rms < limiarInicio) {
            m_msFala = 0;
            // The floor adapts only on quiet chunks outside speech, a tenth of the way each time,
            // so a voice cannot raise its own threshold.
            m_nivelRuido = 0.1 * rms + 0.9 * m_nivelRuido;
            return Evento::Nada;
        }
        // One quiet chunk resets this run, so a click does not count as speech; with 20 ms chunks
        // the sixth loud one in a row confirms it.
        m_msFala += d;
        if (m_msFala < 120) return Evento::Nada;
        m_falando = true;
        m_msSilencio = 0;
        return Evento::InicioFala;
    }
    if (rms <= limiarFim) {
        m_msSilencio += d;
        if (m_msSilencio < 400) return Evento::Nada;
        m_falando = false;
        m_msFala = 0;
        m_msSilencio = 0;
        return Evento::FimFala;
    }
    // A chunk above the end threshold restarts the silence count, so short pauses do not add up to
    // an end of speech.
    m_msSilencio = 0;
    return Evento::Nada;
}

}  // namespace ozra::plataforma

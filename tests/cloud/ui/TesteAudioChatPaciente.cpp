// The chat's voice recorder on its own, fed by a capture the test drives:
// the resampling of each capture rate to 16 kHz (a linear ramp stays a ramp
// under linear interpolation, so each output sample is known from the rate
// alone), the WAV header it finishes, and the file it leaves or deletes on
// every way a recording ends.
#include "cloud/ui/AudioChatPaciente.h"

#include "platform/CapturaAudio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace {

/// PCM handed over as the test supplies it, announced by readyRead.
class FontePcm : public QIODevice {
public:
    FontePcm() { open(QIODevice::ReadOnly); }
    void fornecer(const QByteArray& b) {
        m_dados += b;
        emit readyRead();
    }
    qint64 bytesAvailable() const override { return m_dados.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* dados, qint64 max) override {
        const qint64 n = qMin<qint64>(max, m_dados.size());
        memcpy(dados, m_dados.constData(), size_t(n));
        m_dados.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_dados;
};

class CapturaTeste : public ozra::plataforma::CapturaAudio {
public:
    CapturaTeste(int taxa, bool inicia, bool* parada) : m_taxa(taxa), m_inicia(inicia), m_parada(parada) {}
    Inicio iniciar() override {
        if (!m_inicia) return Inicio::SemDispositivo;
        m_fonte = std::make_unique<FontePcm>();
        return Inicio::Iniciada;
    }
    QIODevice* dispositivo() const override { return m_fonte.get(); }
    int taxaAmostragem() const override { return m_taxa; }
    void parar() override {
        if (m_parada) *m_parada = true;
        m_fonte.reset();
    }
    FontePcm* fonte() const { return m_fonte.get(); }

private:
    int m_taxa;
    bool m_inicia;
    bool* m_parada;
    std::unique_ptr<FontePcm> m_fonte;
};

QByteArray pcm(const QVector<qint16>& amostras) {
    QByteArray b(amostras.size() * 2, '\0');
    for (int i = 0; i < amostras.size(); ++i) qToLittleEndian<qint16>(amostras[i], b.data() + 2 * i);
    return b;
}

QStringList arquivosEm(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files);
}

// Each capture rate becomes 16 kHz: n ramp samples x[i] = 8 i at rate r give
// the outputs j with j r / 16000 <= n - 1, each round(8 j r / 16000). The PCM
// comes in blocks of an odd number of bytes, so samples and the
// interpolation's phase straddle blocks; part of it comes through readyRead,
// the rest is read when the recording ends.
TEST(AudioChatPaciente, EachCaptureRateBecomesA16kHzMonoWav) {
    for (int taxa : {16000, 32000, 8000, 44100, 48000, 11025}) {
        SCOPED_TRACE(taxa);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AudioChatPaciente audio;
        auto captura = std::make_unique<CapturaTeste>(taxa, true, nullptr);
        CapturaTeste* c = captura.get();
        ASSERT_EQ(audio.iniciarGravacao(std::move(captura), dir.path()), AudioChatPaciente::Inicio::Iniciada);
        ASSERT_TRUE(audio.gravando());
        const int n = 3000;
        QVector<qint16> rampa(n);
        for (int i = 0; i < n; ++i) rampa[i] = qint16(8 * i);
        const QByteArray bytes = pcm(rampa);
        const int corte = 2 * n - 333;
        for (int p = 0; p < corte; p += 333) c->fonte()->fornecer(bytes.mid(p, qMin(333, corte - p)));
        const QString caminho = audio.arquivo();
        ASSERT_FALSE(caminho.isEmpty());
        {
            // The rest waits in the capture, unannounced, until the end.
            const QSignalBlocker bloqueio(c->fonte());
            c->fonte()->fornecer(bytes.mid(corte));
        }
        ASSERT_TRUE(audio.encerrarCaptura());
        EXPECT_FALSE(audio.gravando());
        EXPECT_EQ(audio.tomarArquivo(), caminho);
        EXPECT_TRUE(audio.arquivo().isEmpty());

        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray wav = f.readAll();
        ASSERT_GE(wav.size(), 44);
        const int esperadas = int(std::floor(double(n - 1) * AudioChatPaciente::kTaxa / taxa)) + 1;
        EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
        EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1);
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(AudioChatPaciente::kTaxa));
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16);
        EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(2 * esperadas));
        ASSERT_EQ(wav.size(), 44 + 2 * esperadas);
        int erradas = 0;
        for (int j = 0; j < esperadas; ++j) {
            const qint16 v = qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * j);
            const long certo = std::lround(8.0 * j * taxa / AudioChatPaciente::kTaxa);
            if (std::abs(v - certo) > 1 && erradas++ < 5)
                ADD_FAILURE() << "sample " << j << ": " << v << " != " << certo;
        }
        EXPECT_EQ(erradas, 0);
    }
}

// Every way a recording fails or ends: what iniciarGravacao answers, whether
// the capture was stopped, and which files the folder keeps.
TEST(AudioChatPaciente, FailuresCancelAndTheEndLeaveOnlyWhatWasAskedFor) {
    enum class Fim { Nenhum, CancelarComDados, EncerrarVazio, DestruirGravando, TomarArquivo };
    struct Caso {
        const char* nome;
        bool comCaptura;
        bool inicia;
        int taxa;
        bool pastaExiste;
        Fim fim;
        AudioChatPaciente::Inicio inicio;
        bool encerrarOk;
        int arquivosNoFim;
    };
    using I = AudioChatPaciente::Inicio;
    const Caso casos[] = {
        {"no capture", false, true, 16000, true, Fim::Nenhum, I::SemCaptura, false, 0},
        {"capture does not start", true, false, 16000, true, Fim::Nenhum, I::SemCaptura, false, 0},
        {"capture without a rate", true, true, 0, true, Fim::Nenhum, I::SemCaptura, false, 0},
        {"folder missing", true, true, 16000, false, Fim::Nenhum, I::SemArquivo, false, 0},
        {"cancel after data", true, true, 16000, true, Fim::CancelarComDados, I::Iniciada, false, 0},
        {"nothing recorded", true, true, 16000, true, Fim::EncerrarVazio, I::Iniciada, false, 0},
        {"recorder goes while recording", true, true, 48000, true, Fim::DestruirGravando, I::Iniciada, false, 0},
        {"file taken", true, true, 16000, true, Fim::TomarArquivo, I::Iniciada, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Someone else's file in the folder is never touched.
        {
            QFile alheio(dir.filePath(QStringLiteral("alheio.wav")));
            ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
            alheio.write("x");
        }
        const QString pasta = c.pastaExiste ? dir.path() : dir.filePath(QStringLiteral("naoExiste"));
        bool parada = false;
        auto audio = std::make_unique<AudioChatPaciente>();
        std::unique_ptr<ozra::plataforma::CapturaAudio> captura;
        CapturaTeste* ct = nullptr;
        if (c.comCaptura) {
            auto nova = std::make_unique<CapturaTeste>(c.taxa, c.inicia, &parada);
            ct = nova.get();
            captura = std::move(nova);
        }
        EXPECT_EQ(audio->iniciarGravacao(std::move(captura), pasta), c.inicio);
        if (c.inicio != I::Iniciada) {
            EXPECT_FALSE(audio->gravando());
            EXPECT_TRUE(audio->arquivo().isEmpty());
            if (c.comCaptura) {
                EXPECT_TRUE(parada);
            }
        } else {
            const QString caminho = audio->arquivo();
            EXPECT_TRUE(QFile::exists(caminho));
            // A second start while one runs is refused and changes nothing.
            EXPECT_EQ(audio->iniciarGravacao(std::make_unique<CapturaTeste>(16000, true, nullptr), pasta),
                      I::SemArquivo);
            EXPECT_EQ(audio->arquivo(), caminho);
            if (c.fim != Fim::EncerrarVazio) ct->fonte()->fornecer(pcm({1, 2, 3, 4, 5, 6, 7, 8}));
            switch (c.fim) {
                case Fim::CancelarComDados:
                    audio->cancelarGravacao();
                    EXPECT_TRUE(audio->arquivo().isEmpty());
                    break;
                case Fim::EncerrarVazio:
                    EXPECT_EQ(audio->encerrarCaptura(), c.encerrarOk);
                    EXPECT_EQ(audio->arquivo(), caminho);
                    break;
                case Fim::DestruirGravando: audio.reset(); break;
                case Fim::TomarArquivo:
                    EXPECT_EQ(audio->encerrarCaptura(), c.encerrarOk);
                    EXPECT_EQ(audio->tomarArquivo(), caminho);
                    // Once taken, a cancel no longer deletes it.
                    audio->cancelarGravacao();
                    EXPECT_TRUE(QFile::exists(caminho));
                    break;
                case Fim::Nenhum: break;
            }
            EXPECT_TRUE(parada);
        }
        audio.reset();
        EXPECT_EQ(arquivosEm(dir.path()).size(), 1 + c.arquivosNoFim) << arquivosEm(dir.path()).join(' ').toStdString();
        EXPECT_TRUE(arquivosEm(dir.path()).contains(QStringLiteral("alheio.wav")));
    }
}

TEST(AudioChatPaciente, TheClockCountsWholeSecondsFromEachStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AudioChatPaciente audio;
    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada);
        ASSERT_EQ(audio.iniciarGravacao(std::make_unique<CapturaTeste>(16000, true, nullptr), dir.path()),
                  AudioChatPaciente::Inicio::Iniciada);
        EXPECT_EQ(audio.segundos(), 0);
        for (int s = 1; s <= 3 + rodada; ++s) EXPECT_EQ(audio.contarSegundo(), s);
        audio.cancelarGravacao();
    }
    EXPECT_TRUE(arquivosEm(dir.path()).isEmpty());
}

}  // namespace

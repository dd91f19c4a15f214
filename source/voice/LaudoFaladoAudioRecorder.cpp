#include "voice/LaudoFaladoAudioRecorder.h"

#include "platform/CaminhosPlataforma.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

constexpr int kCabecalho = 44;
constexpr qint64 kLimiteRiff = std::numeric_limits<quint32>::max();
constexpr qint64 kBloco = 1 << 16;
// The rates a recording may be appended to, as the audio input reads them.
constexpr qint64 kTaxaMinima = 8000;
constexpr qint64 kTaxaMaxima = 192000;

/// A little-endian field to write over the bytes at `posicao` of the file
/// being copied.
struct Remendo {
    qint64 posicao;
    QByteArray bytes;
};

QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

/// Copies [inicio, fim) of `origem` into `destino`, writing the remendos over
/// the bytes they cover. False when a read or a write fails.
bool copiarTrecho(QIODevice& origem, qint64 inicio, qint64 fim, QIODevice& destino,
                  const QVector<Remendo>& remendos = {}) {
    if (!origem.seek(inicio)) return false;
    for (qint64 p = inicio; p < fim;) {
        QByteArray bloco = origem.read(std::min(kBloco, fim - p));
        if (bloco.isEmpty()) return false;
        for (const Remendo& r : remendos)
            for (int k = 0; k < r.bytes.size(); ++k) {
                const qint64 q = r.posicao + k;
                if (q >= p && q < p + bloco.size()) bloco[static_cast<int>(q - p)] = r.bytes[k];
            }
        if (destino.write(bloco) != bloco.size()) return false;
        p += bloco.size();
    }
    return true;
}

/// The 16-bit samples of a span of a file, read a block at a time; indexes
/// only grow, apart from the step back to the previous sample.
class LeitorAmostras {
public:
    LeitorAmostras(QIODevice& d, qint64 inicio, qint64 quantidade) : m_d(d), m_inicio(inicio), m_n(quantidade) {}
    bool ok() const { return m_ok; }
    qint16 amostra(qint64 i) {
        i = std::min(i, m_n - 1);
        if (i < m_base || i >= m_base + m_janela.size() / 2) carregar(std::max<qint64>(0, i - 1));
        const qint64 k = 2 * (i - m_base);
        if (k + 1 >= m_janela.size()) {
            m_ok = false;
            return 0;
        }
        return qFromLittleEndian<qint16>(m_janela.constData() + k);
    }

private:
    void carregar(qint64 base) {
        m_base = base;
        const qint64 n = std::min<qint64>(kBloco / 2, m_n - base);
        m_janela = m_d.seek(m_inicio + 2 * base) ? m_d.read(2 * n) : QByteArray();
        if (m_janela.size() != 2 * n) m_ok = false;
    }
    QIODevice& m_d;
    qint64 m_inicio, m_n;
    qint64 m_base = 0;
    QByteArray m_janela;
    bool m_ok = true;
};

/// `n` samples at `taxaOrigem` from `origem` (starting at byte `inicio`),
/// linearly interpolated to `saidas` samples, written to `destino`.
bool reamostrar(QIODevice& origem, qint64 inicio, qint64 n, qint64 taxaOrigem, qint64 taxaDestino, qint64 saidas,
                QIODevice& destino) {
    LeitorAmostras x(origem, inicio, n);
    QByteArray bloco;
    bloco.reserve(static_cast<int>(kBloco));
    for (qint64 j = 0; j < saidas; ++j) {
        // The source position of output j is j * taxaOrigem / taxaDestino.
        const qint64 num = j * taxaOrigem;
        const qint64 i = num / taxaDestino;
        const qint64 frac = num % taxaDestino;
        const qint64 a = x.amostra(i);
        const qint64 b = x.amostra(i + 1);
        qint64 y = a * taxaDestino + (b - a) * frac;
        y = (y >= 0 ? y + taxaDestino / 2 : y - taxaDestino / 2) / taxaDestino;
        y = std::clamp<qint64>(y, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        char s[2];
        qToLittleEndian(static_cast<qint16>(y), s);
        bloco.append(s, 2);
        if (bloco.size() >= kBloco || j + 1 == saidas) {
            if (!x.ok() || destino.write(bloco) != bloco.size()) return false;
            bloco.clear();
        }
    }
    return x.ok();
}

enum class Acrescimo { Feito, CapturaInvalida, Recusado };

}  // namespace

LaudoFaladoAudioRecorder::LaudoFaladoAudioRecorder(QObject* parent) : QObject(parent) {}

LaudoFaladoAudioRecorder::~LaudoFaladoAudioRecorder() {
    descartar();
}

QByteArray LaudoFaladoAudioRecorder::cabecalhoWav(int taxa, quint32 tamanhoDados) {
    QByteArray h;
    h.reserve(kCabecalho);
    const auto u16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const quint32 t = static_cast<quint32>(taxa);
    h.append("RIFF").append(u32(tamanhoDados + 36)).append("WAVE");
    h.append("fmt ").append(u32(16)).append(u16(1)).append(u16(1)).append(u32(t)).append(u32(t * 2));
    h.append(u16(2)).append(u16(16));
    h.append("data").append(u32(tamanhoDados));
    return h;
}

bool LaudoFaladoAudioRecorder::localizarBlocoDados(const QByteArray& wav, BlocoDadosWav* bloco) {
    QBuffer b;
    b.setData(wav);
    return b.open(QIODevice::ReadOnly) && localizarBlocoDados(b, bloco);
}

bool LaudoFaladoAudioRecorder::localizarBlocoDados(QIODevice& wav, BlocoDadosWav* bloco) {
    const qint64 total = wav.size();
    if (total < 12 || !wav.seek(0)) return false;
    const QByteArray riff = wav.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return false;
    BlocoDadosWav r;
    // Every size comes from outside: positions are 64-bit and checked
    // against the length before anything is read.
    for (qint64 pos = 12; total - pos >= 8;) {
        if (!wav.seek(pos)) return false;
        const QByteArray cab = wav.read(8);
        if (cab.size() != 8) return false;
        const qint64 tamanho = qFromLittleEndian<quint32>(cab.constData() + 4);
        const qint64 corpo = pos + 8;
        if (cab.startsWith("data")) {
            if (tamanho > total - corpo) return false;
            r.offset = corpo;
            r.tamanho = tamanho;
            if (bloco) *bloco = r;
            return true;
        }
        if (cab.startsWith("fmt ") && tamanho >= 16 && tamanho <= total - corpo) {
            const QByteArray f = wav.read(16);
            if (f.size() != 16) return false;
            r.temFormato = true;
            r.codificacao = qFromLittleEndian<quint16>(f.constData());
            r.canais = qFromLittleEndian<quint16>(f.constData() + 2);
            r.taxaAmostragem = qFromLittleEndian<quint32>(f.constData() + 4);
            r.bitsPorAmostra = qFromLittleEndian<quint16>(f.constData() + 14);
        }
        pos = corpo + tamanho + (tamanho & 1);
    }
    return false;
}

bool LaudoFaladoAudioRecorder::iniciar(int taxa) {
    descartar();
    if (taxa <= 0) return false;
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada();
    if (pasta.isEmpty()) return false;
    const auto nome = [&pasta] {
        return QDir(pasta).filePath(
            QStringLiteral("laudoFalado%1.wav")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"))));
    };
    caminhoTemporario = nome();
    // A file of that name is a capture an append of this millisecond kept:
    // the next millisecond gives a new name rather than deleting it.
    for (int i = 0; i < 20 && QFileInfo::exists(caminhoTemporario); ++i) {
        QThread::msleep(1);
        caminhoTemporario = nome();
    }
    QFile::remove(caminhoTemporario);
    arquivoTemporario = new QFile(caminhoTemporario, this);
    if (!arquivoTemporario->open(QIODevice::ReadWrite | QIODevice::Truncate) ||
        arquivoTemporario->write(cabecalhoWav(taxa, 0)) != kCabecalho) {
        const bool criado = arquivoTemporario->isOpen();
        delete arquivoTemporario;
        arquivoTemporario = nullptr;
        if (criado) QFile::remove(caminhoTemporario);
        caminhoTemporario.clear();
        return false;
    }
    taxaAmostragem = taxa;
    bytesDados = 0;
    return true;
}

void LaudoFaladoAudioRecorder::receberAudio(const QByteArray& pcm) {
    if (!arquivoTemporario || pcm.isEmpty()) return;
    // The header's sizes are 32-bit: beyond them a block is dropped.
    if (bytesDados + pcm.size() + 36 > kLimiteRiff) return;
    // Each block goes to the disk as it comes: memory holds none of the
    // capture.
    const qint64 escritos = arquivoTemporario->write(pcm);
    arquivoTemporario->flush();
    if (escritos > 0) bytesDados += escritos;
}

void LaudoFaladoAudioRecorder::descartar() {
    if (arquivoTemporario) {
        arquivoTemporario->close();
        delete arquivoTemporario;
        arquivoTemporario = nullptr;
    }
    if (!caminhoTemporario.isEmpty()) {
        QFile::remove(caminhoTemporario);
        caminhoTemporario.clear();
    }
    bytesDados = 0;
}

bool LaudoFaladoAudioRecorder::finalizar(const QString& destino) {
    if (!arquivoTemporario) return false;
    m_capturaMantida.clear();
    bool escrito = true;
    // Half a sample at the end (a block cut in two) is not a sample.
    if (bytesDados % 2 != 0) {
        --bytesDados;
        escrito = arquivoTemporario->resize(kCabecalho + bytesDados);
    }
    escrito = escrito && arquivoTemporario->seek(0) &&
              arquivoTemporario->write(cabecalhoWav(taxaAmostragem, static_cast<quint32>(bytesDados))) == kCabecalho &&
              arquivoTemporario->flush();
    arquivoTemporario->close();
    const QString capturado = caminhoTemporario;
    const qint64 bytes = bytesDados;
    delete arquivoTemporario;
    arquivoTemporario = nullptr;
    caminhoTemporario.clear();
    bytesDados = 0;

    if (bytes == 0 || destino.isEmpty()) {
        QFile::remove(capturado);
        return false;
    }
    if (!escrito) {
        m_capturaMantida = capturado;
        return false;
    }
    if (!QFileInfo::exists(destino)) {
        // Across file systems Qt copies and then removes the capture.
        if (QFile::rename(capturado, destino)) return true;
        m_capturaMantida = capturado;
        return false;
    }
    if (acrescentar(capturado, destino)) {
        QFile::remove(capturado);
        return true;
    }
    if (QFileInfo::exists(capturado)) m_capturaMantida = capturado;
    return false;
}

bool LaudoFaladoAudioRecorder::acrescentar(const QString& capturado, const QString& destino) {
    const auto resultado = [&]() -> Acrescimo {
        QFile captura(capturado);
        BlocoDadosWav novo;
        if (!captura.open(QIODevice::ReadOnly) || !localizarBlocoDados(captura, &novo) || novo.tamanho < 2 ||
            !novo.temFormato || novo.taxaAmostragem <= 0)
            return Acrescimo::CapturaInvalida;

        QFile antigo(destino);
        BlocoDadosWav velho;
        if (!antigo.open(QIODevice::ReadOnly) || !localizarBlocoDados(antigo, &velho)) return Acrescimo::Recusado;
        // A recording whose RIFF length is not its file's was cut or had
        // bytes put into it: samples appended at its declared end would
        // leave the rest of it behind, unplayed.
        if (!antigo.seek(4)) return Acrescimo::Recusado;
        const QByteArray riff = antigo.read(4);
        if (riff.size() != 4 || qint64(qFromLittleEndian<quint32>(riff.constData())) + 8 != antigo.size())
            return Acrescimo::Recusado;
        // Only samples of the same kind may follow the recording's: 16-bit
        // integer mono, whole samples, at a rate audio is recorded at.
        // Another rate is converted below.
        if (!velho.temFormato || velho.codificacao != 1 || velho.canais != 1 || velho.bitsPorAmostra != 16 ||
            velho.taxaAmostragem < kTaxaMinima || velho.taxaAmostragem > kTaxaMaxima || velho.tamanho % 2 != 0)
            return Acrescimo::Recusado;

        const qint64 amostras = novo.tamanho / 2;
        const bool mesmaTaxa = novo.taxaAmostragem == velho.taxaAmostragem;
        const qint64 saidas =
            mesmaTaxa ? amostras : (amostras * velho.taxaAmostragem + novo.taxaAmostragem / 2) / novo.taxaAmostragem;
        const qint64 bytesNovos = 2 * saidas;
        const qint64 comprimento = antigo.size() + bytesNovos;
        if (saidas == 0 || velho.tamanho + bytesNovos > kLimiteRiff || comprimento - 8 > kLimiteRiff)
            return Acrescimo::Recusado;

        // The grown recording is built beside the old one and renamed over
        // it only once it is whole.
        QSaveFile saida(destino);
        if (!saida.open(QIODevice::WriteOnly)) return Acrescimo::Recusado;
        const qint64 fimDados = velho.offset + velho.tamanho;
        const QVector<Remendo> tamanhos{{4, u32(static_cast<quint32>(comprimento - 8))},
                                        {velho.offset - 4, u32(static_cast<quint32>(velho.tamanho + bytesNovos))}};
        bool ok = copiarTrecho(antigo, 0, fimDados, saida, tamanhos);
        if (ok && mesmaTaxa)
            ok = copiarTrecho(captura, novo.offset, novo.offset + bytesNovos, saida);
        else if (ok)
            ok = reamostrar(captura, novo.offset, amostras, novo.taxaAmostragem, velho.taxaAmostragem, saidas, saida);
        // Chunks after the samples stay behind them.
        ok = ok && copiarTrecho(antigo, fimDados, antigo.size(), saida);
        if (!ok || !saida.flush()) {
            saida.cancelWriting();
            return Acrescimo::Recusado;
        }
        antigo.close();
        return saida.commit() ? Acrescimo::Feito : Acrescimo::Recusado;
    }();
    if (resultado == Acrescimo::CapturaInvalida) QFile::remove(capturado);
    return resultado == Acrescimo::Feito;
}

/*
 * Turns a run of pictures into a movie or numbered PNG files, through one state object that abrir
 * replaces for each run. abrir only records the settings; the first escrever opens the encoder,
 * because the size is not known before. Each picture is converted into one reused frame, sent to
 * the encoder, and the packets that are ready go to the container or to PNG files. concluir drains
 * the encoder, ends the movie and moves it into place. A failure in escrever marks the run as
 * spoilt: it refuses further pictures, and concluir then discards.
 */
#include "platform/video/CCodificadorVideo.h"

#include "platform/GravacaoSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ozra::video {

namespace {

// av_strerror fills the buffer with a generic text even for a code it does not know, so the result
// can be used without a check.
QString textoErroAv(int codigo) {
    char texto[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(codigo, texto, sizeof(texto));
    return QString::fromUtf8(texto);
}

AVPixelFormat formatoAv(FormatoPixel f) {
    switch (f) {
        case FormatoPixel::Rgba: return AV_PIX_FMT_RGBA;
        case FormatoPixel::Rgb: return AV_PIX_FMT_RGB24;
        case FormatoPixel::Bgra: return AV_PIX_FMT_BGRA;
    }
    // Reached only by a value outside the enumerators; with no default case, the compiler can warn
    // when a new one is not handled.
    return AV_PIX_FMT_RGBA;
}

/// libav's own messages would go to the standard error output at every
/// frame (x264 prints its settings and statistics): only its errors do.
void silenciarLibav() {
    // The log level belongs to the whole process, so it is set once, and a level chosen later by
    // other code is not overwritten by the next encoder.
    static std::once_flag feito;
    std::call_once(feito, [] { av_log_set_level(AV_LOG_ERROR); });
}

}  // namespace

struct CCodificadorVideo::Estado {
    QString arquivo;
    QString parcial;
    Tipo tipo = Tipo::Nenhum;
    int taxa = 25;
    int qualidade = 80;
    // `aberto` stays true after a failure, with `estragado` set beside it, so that concluir and
    // the destructor still know there are files to remove.
    bool aberto = false;
    bool estragado = false;
    int largura = 0, altura = 0;
    // Also the timestamp of the next frame, counted in units of 1 / taxa seconds.
    int escritos = 0;
    QStringList pngs;

    // Stays null for PNG, which has no container; so does `fluxo`, which `formato` owns.
    AVFormatContext* formato = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* fluxo = nullptr;
    AVFrame* quadro = nullptr;
    AVPacket* pacote = nullptr;
    SwsContext* conversor = nullptr;
    bool cabecalhoEscrito = false;

    ~Estado() { liberar(); }

    // Freeing the format context does not close its file, so `pb` is closed first. The libav calls
    // for codec, frame and packet null their pointers, but sws_freeContext does not, hence the
    // assignment after it. A second call therefore finds nothing left to free.
    void liberar() {
        if (formato) {
            if (formato->pb) avio_closep(&formato->pb);
            avformat_free_context(formato);
            formato = nullptr;
        }
        avcodec_free_context(&codec);
        av_frame_free(&quadro);
        av_packet_free(&pacote);
        sws_freeContext(conversor);
        conversor = nullptr;
        fluxo = nullptr;
        cabecalhoEscrito = false;
    }

    // Cuts the four characters of ".png" in whatever case: "/v/clip.PNG" gives "/v/clip".
    // Meaningful only for a PNG run.
    QString basePng() const { return arquivo.left(arquivo.size() - 4); }

    /// The encoder for a video of w × h, opened at the first picture.
    bool abrirCodificador(int w, int h, QString* erro) {
        largura = w;
        altura = h;
        AVPixelFormat formatoSaida = AV_PIX_FMT_YUV420P;
        const AVCodec* c = nullptr;
        if (tipo == Tipo::Mp4) {
            c = avcodec_find_encoder_by_name("libx264");
            // 4:2:0 needs an even size.
            largura = std::max(2, w & ~1);
            // Clearing the lowest bit rounds down: 641 becomes 640. A height of 1 would become 0,
            // so the result is held at 2 or more.
            altura = std::max(2, h & ~1);
        } else if (tipo == Tipo::Avi) {
            c = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
            largura = std::max(2, w & ~1);
            altura = std::max(2, h & ~1);
        } else {
            c = avcodec_find_encoder(AV_CODEC_ID_PNG);
            // No alpha channel in the output: the transparency of an Rgba or Bgra picture is not
            // kept.
            formatoSaida = AV_PIX_FMT_RGB24;
        }
        if (!c) {
            if (erro) *erro = QStringLiteral("no encoder for %1 in this libavcodec").arg(arquivo);
            return false;
        }
        codec = avcodec_alloc_context3(c);
        quadro = av_frame_alloc();
        pacote = av_packet_alloc();
        if (!codec || !quadro || !pacote) {
            if (erro) *erro = QStringLiteral("out of memory opening the encoder");
            return false;
        }
        codec->width = largura;
        codec->height = altura;
        codec->pix_fmt = formatoSaida;
        // One tick is one frame, so timestamps are plain frame numbers.
        codec->time_base = AVRational{1, taxa};
        codec->framerate = AVRational{taxa, 1};
        codec->thread_count = 0;  // as many as the encoder finds useful
        if (tipo == Tipo::Mp4) {
            // No B-frames: the frames leave in order, and the MP4 starts at
            // time 0 without an edit list.
            codec->max_b_frames = 0;
            // At most two seconds between key frames: 50 frames at 25 per second.
            codec->gop_size = std::max(1, taxa * 2);
            av_opt_set(codec->priv_data, "preset", "veryfast", 0);
            av_opt_set_double(codec->priv_data, "crf", fatorTaxaConstante(qualidade), 0);
        } else if (tipo == Tipo::Avi) {
            codec->max_b_frames = 0;
            codec->gop_size = std::max(1, taxa * 2);
            codec->flags |= AV_CODEC_FLAG_QSCALE;
            // global_quality is in lambda units, not quantiser steps: quality 80 gives quantiser
            // 8, and 8 × 118 = 944.
            codec->global_quality = FF_QP2LAMBDA * quantizador(qualidade);
        }
        if (tipo != Tipo::Png) {
            // The container is chosen by its short name, since the ".parcial" ending of the path
            // would tell libav nothing.
            const AVOutputFormat* saida = av_guess_format(tipo == Tipo::Mp4 ? "mp4" : "avi", nullptr, nullptr);
            const QByteArray url = "file:" + QFile::encodeName(parcial);
            int r = avformat_alloc_output_context2(&formato, saida, nullptr, url.constData());
            if (r < 0 || !formato) {
                if (erro) *erro = QStringLiteral("cannot make the container: %1").arg(textoErroAv(r));
                return false;
            }
            // Must come before avcodec_open2: it makes the encoder put its stream headers in
            // extradata, where a container such as MP4 expects them.
            if (formato->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            r = avcodec_open2(codec, c, nullptr);
            if (r < 0) {
                if (erro) *erro = QStringLiteral("cannot open the encoder: %1").arg(textoErroAv(r));
                return false;
            }
            fluxo = avformat_new_stream(formato, nullptr);
            if (!fluxo) {
                if (erro) *erro = QStringLiteral("cannot add the video stream");
                return false;
            }
            fluxo->time_base = codec->time_base;
            fluxo->avg_frame_rate = codec->framerate;
            // Copied after the encoder is open, because opening fills in extradata.
            avcodec_parameters_from_context(fluxo->codecpar, codec);
            r = avio_open(&formato->pb, url.constData(), AVIO_FLAG_WRITE);
            if (r < 0) {
                if (erro) *erro = QStringLiteral("cannot write %1: %2").arg(parcial, textoErroAv(r));
                return false;
            }
            r = avformat_write_header(formato, nullptr);
            if (r < 0) {
                if (erro) *erro = QStringLiteral("cannot write the file's header: %1").arg(textoErroAv(r));
                return false;
            }
            cabecalhoEscrito = true;
        } else {
            const int r = avcodec_open2(codec, c, nullptr);
            if (r < 0) {
                if (erro) *erro = QStringLiteral("cannot open the PNG encoder: %1").arg(textoErroAv(r));
                return false;
            }
        }
        quadro->format = codec->pix_fmt;
        quadro->width = largura;
        quadro->height = altura;
        // Format and size must be set before this call, which allocates from them; 0 lets libav
        // choose the alignment.
        const int r = av_frame_get_buffer(quadro, 0);
        if (r < 0) {
            if (erro) *erro = QStringLiteral("out of memory for a frame: %1").arg(textoErroAv(r));
            return false;
        }
        return true;
    }

    /// Hands every packet the encoder has ready to the file.
    bool receberPacotes(QString* erro) {
        // Two codes end the loop as success: EAGAIN, when the encoder wants another picture first,
        // and EOF, when a flush has been drained.
        for (;;) {
            const int r = avcodec_receive_packet(codec, pacote);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) {
                if (erro) *erro = QStringLiteral("the encoder failed: %1").arg(textoErroAv(r));
                return false;
            }
            if (tipo == Tipo::Png) {
                const int numero = pngs.size() + 1;  // an intra-only encoder: one packet a frame, in order
                const QString nome = QStringLiteral("%1_%2.png").arg(basePng()).arg(numero, 4, 10, QLatin1Char('0'));
                // This constructor copies the bytes, so the packet can be released before the file
                // is written.
                const QByteArray dados(reinterpret_cast<const char*>(pacote->data), pacote->size);
                av_packet_unref(pacote);
                QString motivo;
                if (!ozra::plataforma::gravarArquivoSeguro(nome, dados, &motivo)) {
                    if (erro) *erro = QStringLiteral("cannot write %1: %2").arg(nome, motivo);
                    return false;
                }
                // Listed only once written, so the numbering has no gap and descartar removes just
                // the files of this run.
                pngs << nome;
                continue;
            }
            // One tick, that is one frame. It has to be set before the rescale below, which
            // converts the duration too.
            if (pacote->duration <= 0) pacote->duration = 1;
            // avformat_write_header may replace the stream's time base with its own. If it picks
            // 1/12800 at 25 frames per second, frame 3 goes from 3 to 1536.
            av_packet_rescale_ts(pacote, codec->time_base, fluxo->time_base);
            pacote->stream_index = fluxo->index;
            // Takes over the packet's reference and leaves the packet blank, so no unref follows
            // and it can be reused at once.
            const int w = av_interleaved_write_frame(formato, pacote);
            if (w < 0) {
                if (erro) *erro = QStringLiteral("cannot write %1: %2").arg(parcial, textoErroAv(w));
                return false;
            }
        }
    }
};

CCodificadorVideo::Tipo CCodificadorVideo::tipoDoNome(const QString& arquivo) {
    // Only the part after the last dot counts: "a.b.MP4" is a movie, "a.mp4.parcial" is not.
    const QString s = QFileInfo(arquivo).suffix().toLower();
    if (s == QLatin1String("mp4")) return Tipo::Mp4;
    if (s == QLatin1String("avi")) return Tipo::Avi;
    if (s == QLatin1String("png")) return Tipo::Png;
    return Tipo::Nenhum;
}

double CCodificadorVideo::fatorTaxaConstante(int qualidade) {
    // A lower factor means a better picture, so the line falls: quality 80 gives 50 - 30.4 = 19.6.
    return 50.0 - 0.38 * std::clamp(qualidade, 0, 100);
}

int CCodificadorVideo::quantizador(int qualidade) {
    // Falls as quality rises, rounded to a whole step: for 80, 0.29 × 80 = 23.2 rounds to 23, and
    // 31 - 23 = 8.
    return 31 - static_cast<int>(std::lround(0.29 * std::clamp(qualidade, 0, 100)));
}

CCodificadorVideo::CCodificadorVideo() : m(std::make_unique<Estado>()) {
    silenciarLibav();
}

CCodificadorVideo::~CCodificadorVideo() {
    // Destroying the state frees libav's objects but leaves the files on disk; descartar removes
    // those.
    if (m->aberto) descartar();
}

bool CCodificadorVideo::abrir(const QString& arquivo, int taxa, int qualidade, QString* erro) {
    // An unfinished run is dropped before its state is replaced, since the names of its files
    // would be lost with it. This happens even if the new name or rate is then refused.
    if (m->aberto) descartar();
    m = std::make_unique<Estado>();
    m->tipo = tipoDoNome(arquivo);
    if (m->tipo == Tipo::Nenhum) {
        if (erro) *erro = QStringLiteral("%1 is not a .mp4, .avi or .png name").arg(arquivo);
        return false;
    }
    if (taxa < 1) {
        if (erro) *erro = QStringLiteral("a video needs at least 1 frame per second (asked: %1)").arg(taxa);
        return false;
    }
    const QFileInfo info(arquivo);
    if (!info.absoluteDir().exists()) {
        if (erro) *erro = QStringLiteral("the folder of %1 does not exist").arg(arquivo);
        return false;
    }
    // Made absolute so that a later change of working directory does not move the target.
    m->arquivo = info.absoluteFilePath();
    m->parcial = m->tipo == Tipo::Png ? m->arquivo : m->arquivo + QStringLiteral(".parcial");
    m->taxa = taxa;
    m->qualidade = qualidade;
    m->aberto = true;
    return true;
}

bool CCodificadorVideo::escrever(const QuadroVideo& q, QString* erro) {
    if (!m->aberto || m->estragado) {
        if (erro) *erro = QStringLiteral("the video is not open");
        return false;
    }
    if (!q.valido()) {
        if (erro) *erro = QStringLiteral("a picture of %1 x %2 without its pixels").arg(q.largura).arg(q.altura);
        m->estragado = true;
        return false;
    }
    // A null codec means that no picture has come yet. An opening that fails halfway may leave it
    // set, but `estragado` then stops the next call before this test.
    if (!m->codec && !m->abrirCodificador(q.largura, q.altura, erro)) {
        m->estragado = true;
        return false;
    }
    const AVPixelFormat origem = formatoAv(q.formato);
    // Returns the same context while size and format stay the same; otherwise it frees the old one
    // and makes another, so the old pointer must be overwritten.
    m->conversor =
        sws_getCachedContext(m->conversor, q.largura, q.altura, origem, m->largura, m->altura,
                             static_cast<AVPixelFormat>(m->quadro->format), SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m->conversor) {
        if (erro) *erro = QStringLiteral("cannot convert the picture's pixels");
        m->estragado = true;
        return false;
    }
    // The encoder may still hold a reference to the previous picture's buffer. This gives the
    // frame its own buffer in that case; otherwise the conversion would overwrite a picture still
    // waiting to be encoded.
    int r = av_frame_make_writable(m->quadro);
    if (r < 0) {
        if (erro) *erro = QStringLiteral("out of memory for a frame: %1").arg(textoErroAv(r));
        m->estragado = true;
        return false;
    }
    // A picture read back from OpenGL starts at its bottom row: the
    // conversion walks it from the last row up.
    const std::uint8_t* linhas[4] = {q.dados.data(), nullptr, nullptr, nullptr};
    int passos[4] = {q.passo, 0, 0, 0};
    if (q.deBaixoParaCima) {
        // With 4 rows of 8 bytes the start is byte 24 and the step -8, so rows are read at 24, 16,
        // 8 and 0. The casts come before the product so that it is not computed in int.
        linhas[0] = q.dados.data() + static_cast<std::size_t>(q.passo) * static_cast<std::size_t>(q.altura - 1);
        passos[0] = -q.passo;
    }
    sws_scale(m->conversor, linhas, passos, 0, q.altura, m->quadro->data, m->quadro->linesize);
    m->quadro->pts = m->escritos;
    // A fixed quantiser is read from each frame (MPEG-4 in AVI).
    if (m->tipo == Tipo::Avi) m->quadro->quality = m->codec->global_quality;
    r = avcodec_send_frame(m->codec, m->quadro);
    if (r < 0) {
        if (erro) *erro = QStringLiteral("the encoder refused a frame: %1").arg(textoErroAv(r));
        m->estragado = true;
        return false;
    }
    ++m->escritos;
    // Drained after each frame, so the encoder has room to accept the next one.
    if (!m->receberPacotes(erro)) {
        m->estragado = true;
        return false;
    }
    return true;
}

bool CCodificadorVideo::concluir(QString* erro) {
    if (!m->aberto) {
        if (erro) *erro = QStringLiteral("the video is not open");
        return false;
    }
    // A spoilt run goes straight to descartar without touching `erro`; the escrever that failed
    // has already given the reason.
    bool ok = !m->estragado;
    // Also keeps the flush below from running with no encoder, since none exists before the first
    // picture.
    if (ok && m->escritos == 0) {
        if (erro) *erro = QStringLiteral("no frame was recorded");
        ok = false;
    }
    if (ok) {
        // Flush: the encoder gives back the frames it still holds.
        const int r = avcodec_send_frame(m->codec, nullptr);
        // EOF here means the encoder was already flushed, which is not a failure.
        ok = (r >= 0 || r == AVERROR_EOF) && m->receberPacotes(erro);
    }
    if (ok && m->tipo != Tipo::Png) {
        const int r = av_write_trailer(m->formato);
        if (r < 0) {
            if (erro) *erro = QStringLiteral("cannot end %1: %2").arg(m->parcial, textoErroAv(r));
            ok = false;
        }
        // Writes are buffered, so a full disk may show only after this flush. The error field must
        // be read before liberar closes the file.
        if (ok && m->formato->pb) {
            avio_flush(m->formato->pb);
            ok = m->formato->pb->error >= 0;
            if (!ok && erro)
                *erro = QStringLiteral("cannot write %1: %2").arg(m->parcial, textoErroAv(m->formato->pb->error));
        }
        m->liberar();
        // The file is closed by now. QFile::rename does not overwrite an existing target, so the
        // old file has to be removed first.
        if (ok) {
            // The old file of that name goes only once the new one is whole.
            if (QFileInfo::exists(m->arquivo) && !QFile::remove(m->arquivo)) {
                if (erro) *erro = QStringLiteral("cannot replace %1").arg(m->arquivo);
                ok = false;
            } else if (!QFile::rename(m->parcial, m->arquivo)) {
                if (erro) *erro = QStringLiteral("cannot rename %1 to %2").arg(m->parcial, m->arquivo);
                ok = false;
            }
        }
    }
    if (!ok) {
        descartar();
        return false;
    }
    // For PNG this is where the encoder is freed; for a movie it was done above and this call does
    // nothing.
    m->liberar();
    m->aberto = false;
    return true;
}

void CCodificadorVideo::descartar() {
    // Closes the partial file before it is removed below.
    m->liberar();
    if (m->tipo == Tipo::Png) {
        for (const QString& n : m->pngs) QFile::remove(n);
        m->pngs.clear();
    } else if (!m->parcial.isEmpty()) {
        QFile::remove(m->parcial);
    }
    m->aberto = false;
    m->estragado = false;
}

bool CCodificadorVideo::aberto() const {
    return m->aberto;
}
CCodificadorVideo::Tipo CCodificadorVideo::tipo() const {
    return m->tipo;
}
QString CCodificadorVideo::arquivo() const {
    return m->arquivo;
}
QString CCodificadorVideo::arquivoParcial() const {
    return m->parcial;
}
// Keeps its value after concluir or descartar, until the next abrir; the sizes below do too.
int CCodificadorVideo::quadrosEscritos() const {
    return m->escritos;
}
// Still filled after concluir, but emptied by descartar together with the files.
QStringList CCodificadorVideo::arquivosPng() const {
    return m->pngs;
}
int CCodificadorVideo::largura() const {
    return m->largura;
}
int CCodificadorVideo::altura() const {
    return m->altura;
}

}  // namespace ozra::video

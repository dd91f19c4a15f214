/*
 * Decodes one picture of a video with libav and scales it to RGB. The steps build on each other:
 * open the file, find the video stream, open its decoder, feed it packets until a frame comes,
 * convert that frame. Each libav object is held by a unique_ptr, so an early return through falha
 * releases what was opened so far.
 */
#include "platform/video/LeituraVideo.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace ozra::video {

namespace {

// One deleter serves all the libav types used here. Its parameters are copies of the pointers, so
// the calls that take an address null only the copy.
struct Fechar {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
    void operator()(AVFrame* f) const { av_frame_free(&f); }
    void operator()(AVPacket* p) const { av_packet_free(&p); }
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

bool falha(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
    return false;
}

}  // namespace

bool lerPrimeiroQuadro(const QString& arquivo, int larguraMax, int alturaMax, QuadroVideo& saida, QString* erro) {
    AVFormatContext* bruto = nullptr;
    // The prefix names libav's file protocol, so a colon in the file name is not taken for the end
    // of another protocol's name.
    const QByteArray url = "file:" + QFile::encodeName(arquivo);
    if (avformat_open_input(&bruto, url.constData(), nullptr, nullptr) < 0)
        return falha(erro, QStringLiteral("%1 is not a video that can be read").arg(arquivo));
    // Owned only from here: avformat_open_input frees the context itself when it fails.
    std::unique_ptr<AVFormatContext, Fechar> formato(bruto);
    if (avformat_find_stream_info(formato.get(), nullptr) < 0)
        return falha(erro, QStringLiteral("%1 has no readable stream").arg(arquivo));
    const AVCodec* c = nullptr;
    const int fluxo = av_find_best_stream(formato.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &c, 0);
    if (fluxo < 0 || !c) return falha(erro, QStringLiteral("%1 has no video stream").arg(arquivo));
    std::unique_ptr<AVCodecContext, Fechar> codec(avcodec_alloc_context3(c));
    if (!codec || avcodec_parameters_to_context(codec.get(), formato->streams[fluxo]->codecpar) < 0 ||
        avcodec_open2(codec.get(), c, nullptr) < 0)
        return falha(erro, QStringLiteral("%1: the video's decoder cannot open").arg(arquivo));
    std::unique_ptr<AVFrame, Fechar> quadro(av_frame_alloc());
    std::unique_ptr<AVPacket, Fechar> pacote(av_packet_alloc());
    bool achou = false;
    // Packets until the decoder gives its first picture (bounded: a file
    // that never gives one is not read to its end).
    for (int lidos = 0; !achou && lidos < 1000 && av_read_frame(formato.get(), pacote.get()) >= 0; ++lidos) {
        // A decoder may take a packet and have no frame to give yet; the negative result then
        // keeps the loop reading.
        if (pacote->stream_index == fluxo && avcodec_send_packet(codec.get(), pacote.get()) >= 0)
            achou = avcodec_receive_frame(codec.get(), quadro.get()) >= 0;
        av_packet_unref(pacote.get());
    }
    // A null packet drains the decoder, which may still hold back the only frame of a short file.
    if (!achou && avcodec_send_packet(codec.get(), nullptr) >= 0)
        achou = avcodec_receive_frame(codec.get(), quadro.get()) >= 0;
    if (!achou || quadro->width <= 0 || quadro->height <= 0)
        return falha(erro, QStringLiteral("%1 has no picture").arg(arquivo));
    // The 1.0 prevents enlarging. A 1280 × 720 frame in a 320 × 320 box gives min(1, 0.25, 0.44),
    // so 320 × 180.
    const double escala = std::min(
        {1.0, double(std::max(1, larguraMax)) / quadro->width, double(std::max(1, alturaMax)) / quadro->height});
    // A very flat picture keeps at least one pixel: 4000 × 2 in a 100 × 100 box has a height of
    // 0.05, cut to 0 and raised to 1.
    const int w = std::max(1, static_cast<int>(quadro->width * escala));
    const int h = std::max(1, static_cast<int>(quadro->height * escala));
    std::unique_ptr<SwsContext, Fechar> conversor(
        sws_getContext(quadro->width, quadro->height, static_cast<AVPixelFormat>(quadro->format), w, h,
                       AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!conversor) return falha(erro, QStringLiteral("%1: the picture cannot be converted").arg(arquivo));
    QuadroVideo q = QuadroVideo::alocar(w, h, FormatoPixel::Rgb);
    std::uint8_t* destino[4] = {q.dados.data(), nullptr, nullptr, nullptr};
    int passos[4] = {q.passo, 0, 0, 0};
    sws_scale(conversor.get(), quadro->data, quadro->linesize, 0, quadro->height, destino, passos);
    saida = std::move(q);
    return true;
}

}  // namespace ozra::video

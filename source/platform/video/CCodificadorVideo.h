#pragma once
// Writes pictures as a video file with Debian's libavformat, libavcodec and
// libswscale, on the calling thread (CGravadorVideo runs it on a worker).
//
// The kind of file comes from the name's extension (any case):
//  - ".mp4": H.264 (libx264) in MP4, 4:2:0, no B-frames;
//  - ".avi": MPEG-4 Part 2 in AVI;
//  - ".png": one PNG picture per frame, named "<name>_0001.png",
//    "<name>_0002.png" and on ("<name>" is the name without ".png").
// `taxa` is frames per second: frame n is shown at n / taxa seconds, so N
// frames last N / taxa seconds. `qualidade` 0 (smallest file) to 100 (best
// picture) becomes x264's constant rate factor 50 to 12 and MPEG-4's
// quantiser 31 to 2; PNG is lossless whatever it says.
//
// The size of the video is the first picture's (rounded down to even for
// the 4:2:0 movies); later pictures of another size are scaled to it.
//
// A movie is written to "<name>.parcial" beside the target and renamed over
// it only when concluir succeeds, so a recording that failed or was
// discarded never leaves a cut file and never destroys an older file of the
// same name. PNG frames are each written whole (temporary file and rename);
// a failed or discarded run removes the frames it wrote.

#include "platform/video/QuadroVideo.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ozra::video {

class CCodificadorVideo {
public:
    enum class Tipo { Nenhum, Mp4, Avi, Png };
    /// The kind a file name asks for (Nenhum for any other extension).
    static Tipo tipoDoNome(const QString& arquivo);
    /// x264's constant rate factor for a quality 0..100 (clamped).
    static double fatorTaxaConstante(int qualidade);
    /// MPEG-4's quantiser for a quality 0..100 (clamped).
    static int quantizador(int qualidade);

    CCodificadorVideo();
    ~CCodificadorVideo();  ///< discards an unfinished file
    CCodificadorVideo(const CCodificadorVideo&) = delete;
    CCodificadorVideo& operator=(const CCodificadorVideo&) = delete;

    /// Prepares `arquivo` (the folder must exist). False with the reason for
    /// an unknown extension, a rate below 1 or a folder that is missing.
    /// Nothing is written before the first frame.
    bool abrir(const QString& arquivo, int taxa, int qualidade, QString* erro = nullptr);
    /// Encodes one picture (opening the encoder at the first). False with
    /// the reason when the picture is not valid or the encoder or the disk
    /// failed; the run is then spoilt (concluir fails, and discards).
    bool escrever(const QuadroVideo& quadro, QString* erro = nullptr);
    /// Writes what the encoder still holds and the file's end, and renames
    /// the movie into place. False (nothing left behind) when anything failed
    /// or no frame was written.
    bool concluir(QString* erro = nullptr);
    /// Drops the run: the partial movie or the frames written are removed.
    void descartar();

    bool aberto() const;
    Tipo tipo() const;
    QString arquivo() const;
    /// Where the movie is written until concluir (the target for PNG frames).
    QString arquivoParcial() const;
    /// Frames encoded so far.
    int quadrosEscritos() const;
    /// The PNG files written so far.
    QStringList arquivosPng() const;
    /// The size of the video (0 × 0 before the first picture).
    int largura() const;
    int altura() const;

private:
    struct Estado;
    std::unique_ptr<Estado> m;
};

}  // namespace ozra::video

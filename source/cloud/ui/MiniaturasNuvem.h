#pragma once
// The thumbnails of remote pictures (the folder cards' image, the chat's
// picture attachments and positions): kept in memory for the owner's life
// and on disk across runs, keyed by link and side, so that a redraw at the
// same size asks nothing of the network. A failure is remembered in memory
// (and never written to disk), so it is not asked again.
//
// The picture is outside input: its header is judged before any decoder
// sees it (app/RecusaImagem.h), a picture stating more than 64 megapixels
// is refused, and what is decoded is decoded at the thumbnail's size.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

class MiniaturasNuvem {
public:
    /// The bytes at `link`, at most `maximo` of them within `limiteMs`;
    /// empty when they could not be had. It may wait in an event loop.
    using Busca = std::function<QByteArray(const QString& link, int limiteMs, qint64 maximo)>;

    /// `pastaDisco`: the folder of the disk cache (with its trailing "/").
    MiniaturasNuvem(const QString& pastaDisco, Busca busca);

    /// The thumbnail of the remote picture at `link`, `lado` pixels square
    /// with rounded corners: from memory, else from the disk cache
    /// ("<SHA-1 of "link@lado">.png"), else fetched (at most 8 MiB, from the
    /// storage service only) and decoded at that size. Null when it cannot
    /// be had.
    QPixmap miniatura(const QString& link, int lado);
    /// Whether the thumbnail is in memory or on disk already.
    bool emCache(const QString& link, int lado) const;
    /// The disk cache's file of that thumbnail.
    QString arquivo(const QString& link, int lado) const;

    /// `origem` scaled to cover `lado` x `lado`, centred and cut to a
    /// rounded square of corner radius `raio`; null for a null source.
    static QPixmap arredondar(const QPixmap& origem, int lado, int raio);
    /// A downloaded picture decoded to cover `lado` square, refused when its
    /// bytes or its size are out of bounds.
    static QImage decodificar(const QByteArray& dados, int lado);

private:
    QString m_pastaDisco;
    Busca m_busca;
    /// By key ("link@lado"); a null pixmap for one that failed.
    QHash<QString, QPixmap> m_memoria;
};

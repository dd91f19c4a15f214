/*
 * Unpacks an archive into a folder one member at a time, in archive order, stopping at the first
 * problem. For each header the stored name becomes a clean relative path, then the entry's type,
 * declared size and destination are checked before a folder or file is created for it. File data
 * flows in 64 KiB blocks from libarchive to a QSaveFile, with a count per member and a running
 * total compared with the limits before each block is written. A failure after the open drops the
 * current member's temporary file, but members already committed stay.
 */
#include "platform/DescompactacaoPacote.h"

#include "platform/NomesSeguros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace ozra::plataforma {

namespace {

// Lets unique_ptr release the reader on every return path; archive_read_free also closes the
// archive if it is still open.
struct FecharArquivo {
    void operator()(archive* a) const { archive_read_free(a); }
};

// The member's path inside the folder, or empty (with the reason) when it
// could reach outside it.
QString caminhoMembro(const QString& nome, QString* motivo) {
    if (nome.isEmpty()) {
        *motivo = QStringLiteral("a member has no name");
        return QString();
    }
    // Backslashes count as separators, so "..\x" meets the same ".." test as "../x", and "a\b.txt"
    // unpacks as b.txt inside folder a.
    const QString barras = QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon test looks at the second character alone, so "C:/x", "C:x" and even a plain file
    // named "a:b" are refused.
    if (barras.startsWith(QLatin1Char('/')) || (barras.size() > 1 && barras.at(1) == QLatin1Char(':'))) {
        *motivo = QStringLiteral("member \"%1\" has an absolute path").arg(nome);
        return QString();
    }
    QStringList partes;
    // Components are compared whole: "./a//b/./c" becomes "a/b/c", and a name such as "a..b" is
    // kept. A name made only of "." and "/" gives an empty result with no reason set.
    for (const QString& p : barras.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("..")) {
            *motivo = QStringLiteral("member \"%1\" leaves the archive's folder").arg(nome);
            return QString();
        }
        if (p != QLatin1String(".")) partes << p;
    }
    return partes.join(QLatin1Char('/'));
}

// No folder between `pasta` and the member may be a link: one put there
// earlier would carry the write elsewhere.
bool semLigacoes(const QString& pasta, const QString& relativo) {
    QString atual = pasta;
    const QStringList partes = relativo.split(QLatin1Char('/'));
    // Stops before the last component: for "a/b/c.dcm" it tests a and a/b under the folder.
    // Folders that do not exist yet are not links and pass.
    for (int i = 0; i + 1 < partes.size(); ++i) {
        atual += QLatin1Char('/') + partes.at(i);
        if (QFileInfo(atual).isSymLink()) return false;
    }
    return true;
}

}  // namespace

bool descompactarPacote(const QString& arquivo, const QString& pasta, qint64 limiteMembro, qint64 limiteTotal,
                        QString* erro) {
    QString motivo;
    const auto falhar = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    std::unique_ptr<archive, FecharArquivo> a(archive_read_new());
    // Only the formats and filters enabled here are recognised; anything else fails at the open or
    // at the first header.
    archive_read_support_format_tar(a.get());
    archive_read_support_format_zip(a.get());
    // Compressed tars; libarchive decompresses them in the process (zlib,
    // liblzma), never through an outside program.
    archive_read_support_filter_gzip(a.get());
    archive_read_support_filter_xz(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(arquivo).constData(), 1 << 16) != ARCHIVE_OK)
        return falhar(QStringLiteral("cannot read the archive %1: %2")
                          .arg(arquivo, QString::fromLocal8Bit(archive_error_string(a.get()))));
    if (!QDir().mkpath(pasta)) return falhar(QStringLiteral("cannot create the folder %1").arg(pasta));
    const QString raiz = QFileInfo(pasta).absoluteFilePath();
    const auto excedeTotal = [&]() {
        return falhar(QStringLiteral("the archive %1 unpacks to more than %2 bytes").arg(arquivo).arg(limiteTotal));
    };
    qint64 totalGeral = 0;
    archive_entry* e = nullptr;
    int r;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        const char* utf8 = archive_entry_pathname_utf8(e);
        // The UTF-8 name is null when libarchive cannot convert the stored one; the raw name is
        // then decoded with the local file name encoding.
        const QString nome = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(e));
        const QString relativo = caminhoMembro(nome, &motivo);
        // An empty path with a reason is a refusal, without one it is the root folder. This works
        // because `motivo` stays empty until a refusal, which returns at once.
        if (relativo.isEmpty() && !motivo.isEmpty()) return falhar(motivo);
        if (relativo.isEmpty()) continue;  // "." itself
        const mode_t tipo = archive_entry_filetype(e);
        // A tar hard link can carry the type of a regular file, so the link fields are tested
        // besides the type.
        if (archive_entry_hardlink(e) || archive_entry_symlink(e) || (tipo != AE_IFREG && tipo != AE_IFDIR))
            return falhar(QStringLiteral("member \"%1\" is not a plain file or folder").arg(nome));
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > limiteMembro)
            return falhar(QStringLiteral("member \"%1\" is larger than %2 bytes").arg(nome).arg(limiteMembro));
        // Compares with what is left of the total: with a limit of 100 and 60 bytes unpacked, a
        // declared 40 passes and 41 fails. Members that declare no size are caught only by the
        // counting below.
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > limiteTotal - totalGeral) return excedeTotal();
        const QString destino = raiz + QLatin1Char('/') + relativo;
        if (!caminhoDentroDe(raiz, destino) || !semLigacoes(raiz, relativo))
            return falhar(QStringLiteral("member \"%1\" leaves the archive's folder").arg(nome));
        if (tipo == AE_IFDIR) {
            if (QFileInfo(destino).isSymLink() || !QDir().mkpath(destino))
                return falhar(QStringLiteral("cannot create the folder %1").arg(destino));
            continue;
        }
        // An archive may list a file before its folder, or never list the folder.
        if (!QDir().mkpath(QFileInfo(destino).path()))
            return falhar(QStringLiteral("cannot create the folder of %1").arg(destino));
        QSaveFile saida(destino);
        if (!saida.open(QIODevice::WriteOnly)) return falhar(QStringLiteral("cannot write %1").arg(destino));
        qint64 total = 0;
        char bloco[1 << 16];
        la_ssize_t n;
        while ((n = archive_read_data(a.get(), bloco, sizeof bloco)) > 0) {
            total += n;
            totalGeral += n;
            // The header's size may lie, and a compressed archive may
            // expand without end: the bytes themselves are counted.
            if (total > limiteMembro) {
                saida.cancelWriting();
                return falhar(QStringLiteral("member \"%1\" is larger than %2 bytes").arg(nome).arg(limiteMembro));
            }
            if (totalGeral > limiteTotal) {
                saida.cancelWriting();
                return excedeTotal();
            }
            if (saida.write(bloco, n) != n) {
                saida.cancelWriting();
                return falhar(QStringLiteral("cannot write %1").arg(destino));
            }
        }
        if (n < 0) {
            saida.cancelWriting();
            return falhar(QStringLiteral("member \"%1\" cannot be read: %2")
                              .arg(nome, QString::fromLocal8Bit(archive_error_string(a.get()))));
        }
        if (!saida.commit()) return falhar(QStringLiteral("cannot write %1").arg(destino));
    }
    // Only ARCHIVE_EOF is a normal end; any other code that left the loop, a warning included, is
    // reported as damage.
    if (r != ARCHIVE_EOF)
        return falhar(QStringLiteral("the archive %1 is damaged: %2")
                          .arg(arquivo, QString::fromLocal8Bit(archive_error_string(a.get()))));
    return true;
}

}  // namespace ozra::plataforma

/*
 * Writes test archives in two ways. gravarPacote describes each member to libarchive, which
 * produces the headers, padding and compression. gravarTarTamanhoFalso lays out the tar blocks by
 * hand, because its header must disagree with the data behind it. Both report failure by returning
 * false and may then leave a partial file at the path.
 */
#include "PacotesTeste.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/sysmacros.h>

namespace ozra::teste {

bool gravarPacote(const QString& caminho, FormatoPacote formato, const std::vector<MembroPacote>& membros) {
    // The deleter frees the writer on every return, the failed open included.
    std::unique_ptr<archive, int (*)(archive*)> a(archive_write_new(), archive_write_free);
    if (formato == FormatoPacote::Zip) {
        archive_write_set_format_zip(a.get());
    } else {
        // Pax restricted writes plain ustar headers and adds extended ones only for members that
        // need them. Format and filters must be chosen before the file is opened.
        archive_write_set_format_pax_restricted(a.get());
        if (formato == FormatoPacote::TarGz) archive_write_add_filter_gzip(a.get());
        if (formato == FormatoPacote::TarXz) archive_write_add_filter_xz(a.get());
    }
    if (archive_write_open_filename(a.get(), QFile::encodeName(caminho).constData()) != ARCHIVE_OK) return false;
    bool ok = true;
    for (const MembroPacote& m : membros) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(e.get(), m.nome.constData());
        archive_entry_set_perm(e.get(), 0644);
        using T = MembroPacote::Tipo;
        switch (m.tipo) {
            case T::Arquivo:
                archive_entry_set_filetype(e.get(), AE_IFREG);
                // The size goes into the header, so it must be set before the header is written.
                archive_entry_set_size(e.get(), m.dados.size());
                break;
            case T::Pasta:
                archive_entry_set_filetype(e.get(), AE_IFDIR);
                // Replaces the 0644 set above, since a folder needs its execute bits to be
                // entered.
                archive_entry_set_perm(e.get(), 0755);
                break;
            case T::Ligacao:
                archive_entry_set_filetype(e.get(), AE_IFLNK);
                archive_entry_set_symlink(e.get(), m.dados.constData());
                break;
            case T::LigacaoFisica:
                archive_entry_set_filetype(e.get(), AE_IFREG);
                // A hard link is a regular entry that names another member's path and carries no
                // data of its own.
                archive_entry_set_hardlink(e.get(), m.dados.constData());
                break;
            case T::Dispositivo:
                archive_entry_set_filetype(e.get(), AE_IFCHR);
                archive_entry_set_rdev(e.get(), makedev(1, 3));
                break;
            case T::Fifo: archive_entry_set_filetype(e.get(), AE_IFIFO); break;
        }
        // A mere warning counts as failure too, yet the loop goes on to the remaining members.
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK) ok = false;
        // For links `dados` has already served as the target, so contents are written for regular
        // files alone; a short count is a failure.
        if (m.tipo == T::Arquivo && !m.dados.isEmpty() &&
            archive_write_data(a.get(), m.dados.constData(), static_cast<size_t>(m.dados.size())) != m.dados.size())
            ok = false;
    }
    // Closing writes out what is still buffered and the archive's end, so a late write error shows
    // up here.
    if (archive_write_close(a.get()) != ARCHIVE_OK) ok = false;
    return ok;
}

// For example, 5 bytes declared as 1000000 give the size field "00003641100" and a file of 512 +
// 512 + 1024 = 2048 bytes.
bool gravarTarTamanhoFalso(const QString& caminho, const QByteArray& nome, qint64 tamanhoDeclarado,
                           const QByteArray& dados) {
    char h[512] = {};
    // Stops at 99 bytes so that the 100-byte name field keeps a closing zero.
    std::memcpy(h, nome.constData(), static_cast<size_t>(std::min<qsizetype>(nome.size(), 99)));
    // Numbers are octal text: seven digits and the terminator fill the 8 bytes.
    std::snprintf(h + 100, 8, "%07o", 0644);
    std::snprintf(h + 108, 8, "%07o", 0);
    std::snprintf(h + 116, 8, "%07o", 0);
    std::snprintf(h + 124, 12, "%011llo", static_cast<unsigned long long>(tamanhoDeclarado));
    std::snprintf(h + 136, 12, "%011o", 0);
    h[156] = '0';
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    // The checksum is taken with its own field as blanks.
    std::memset(h + 148, ' ', 8);
    unsigned soma = 0;
    // Bytes are added as unsigned, so a non-ASCII name cannot lower the sum.
    for (unsigned char c : h) soma += c;
    // Six digits are enough, as 512 bytes of 255 add up to octal 377000; the terminator lands at
    // 154 and the blank follows it.
    std::snprintf(h + 148, 8, "%06o", soma);
    h[155] = ' ';
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray corpo = dados;
    // Pads to a whole block: 5 bytes gain 507 zeros, while 0 or 512 gain none.
    corpo.append(QByteArray((512 - corpo.size() % 512) % 512, '\0'));
    // Two zero blocks mark the end of a tar.
    return f.write(h, 512) == 512 && f.write(corpo) == corpo.size() && f.write(QByteArray(1024, '\0')) == 1024;
}

}  // namespace ozra::teste

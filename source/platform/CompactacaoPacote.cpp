#include "platform/CompactacaoPacote.h"

#include "platform/LogPlataforma.h"
#include "platform/NomesSeguros.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace ozra::plataforma {

namespace {

struct FecharEscrita {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct LiberarEntrada {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

QString erroArchive(archive* a) {
    const char* e = archive_error_string(a);
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("unknown archive error");
}

/// A descriptor closed on every way out.
struct Descritor {
    int fd = -1;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

/// A header written: a name the writer could not convert to the locale's
/// charset is only warned of, and its UTF-8 bytes are written as they are.
bool cabecalhoEscrito(archive* a, archive_entry* e) {
    const int r = archive_write_header(a, e);
    return r == ARCHIVE_OK || r == ARCHIVE_WARN;
}

/// Writes one member's header and bytes; false with the reason.
bool escreverMembro(archive* a, const MembroEscrito& m, bool zip, QString& motivo) {
    std::unique_ptr<archive_entry, LiberarEntrada> e(archive_entry_new());
    const QByteArray nome = m.nome.toUtf8();
    // The ZIP writer takes the name as UTF-8 and marks it so. The tar
    // writer would convert a UTF-8 name to the process locale and, outside
    // a UTF-8 locale (a process that never set one), find no name to
    // write: it gets the bytes as they are.
    if (zip)
        archive_entry_set_pathname_utf8(e.get(), nome.constData());
    else
        archive_entry_copy_pathname(e.get(), nome.constData());
    archive_entry_set_mtime(e.get(), std::time(nullptr), 0);
    if (m.pasta) {
        archive_entry_set_filetype(e.get(), AE_IFDIR);
        archive_entry_set_perm(e.get(), 0755);
        if (!cabecalhoEscrito(a, e.get())) {
            motivo = erroArchive(a);
            return false;
        }
        return true;
    }
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    if (m.origem.isEmpty()) {
        archive_entry_set_size(e.get(), m.dados.size());
        if (!cabecalhoEscrito(a, e.get())) {
            motivo = erroArchive(a);
            return false;
        }
        if (!m.dados.isEmpty() && archive_write_data(a, m.dados.constData(), static_cast<size_t>(m.dados.size())) !=
                                      static_cast<la_ssize_t>(m.dados.size())) {
            motivo = erroArchive(a);
            return false;
        }
        return true;
    }
    // The file is opened without following a link, and must be a plain
    // file once open: an entry swapped for a link after the walk is
    // refused, not followed.
    Descritor d;
    d.fd = ::open(QFile::encodeName(m.origem).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (d.fd < 0 || ::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        motivo = QStringLiteral("cannot read %1 as a plain file: %2")
                     .arg(m.origem, QString::fromLocal8Bit(std::strerror(d.fd < 0 ? errno : EINVAL)));
        return false;
    }
    const qint64 tamanho = st.st_size;
    archive_entry_set_size(e.get(), tamanho);
    archive_entry_set_mtime(e.get(), st.st_mtime, 0);
    if (!cabecalhoEscrito(a, e.get())) {
        motivo = erroArchive(a);
        return false;
    }
    std::vector<char> bloco(1 << 16);
    qint64 escritos = 0;
    // Exactly the size the header gave: a file that grows meanwhile is not
    // written past it, and one that shrinks fails the write.
    while (escritos < tamanho) {
        const ssize_t n =
            ::read(d.fd, bloco.data(), static_cast<size_t>(std::min<qint64>(qint64(bloco.size()), tamanho - escritos)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (archive_write_data(a, bloco.data(), static_cast<size_t>(n)) != n) {
            motivo = erroArchive(a);
            return false;
        }
        escritos += n;
    }
    if (escritos != tamanho) {
        motivo = QStringLiteral("%1 changed or could not be read while it was packed").arg(m.origem);
        return false;
    }
    return true;
}

}  // namespace

bool escreverPacote(const QString& arquivo, FormatoEscrita formato, const QList<MembroEscrito>& membros,
                    QString* erro) {
    const auto falhar = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    if (arquivo.isEmpty()) return falhar(QStringLiteral("no archive name"));
    const QString temporario = arquivo + QStringLiteral(".parcial");
    QFile::remove(temporario);
    std::unique_ptr<archive, FecharEscrita> a(archive_write_new());
    const bool formatoOk = formato == FormatoEscrita::Zip
                               ? archive_write_set_format_zip(a.get()) == ARCHIVE_OK &&
                                     archive_write_zip_set_compression_deflate(a.get()) == ARCHIVE_OK &&
                                     archive_write_set_options(a.get(), "zip:hdrcharset=UTF-8") == ARCHIVE_OK
                               : archive_write_set_format_pax_restricted(a.get()) == ARCHIVE_OK;
    if (!formatoOk) return falhar(erroArchive(a.get()));
    if (archive_write_open_filename(a.get(), QFile::encodeName(temporario).constData()) != ARCHIVE_OK)
        return falhar(QStringLiteral("cannot write %1: %2").arg(temporario, erroArchive(a.get())));
    bool ok = true;
    QString motivo;
    for (const MembroEscrito& m : membros) {
        if (!(ok = escreverMembro(a.get(), m, formato == FormatoEscrita::Zip, motivo))) break;
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK && ok) {
        ok = false;
        motivo = erroArchive(a.get());
    }
    if (!ok) {
        QFile::remove(temporario);
        return falhar(QStringLiteral("the archive %1 was not written: %2").arg(arquivo, motivo));
    }
    // The finished archive takes the place of an earlier one only now, in
    // one step: there is never a moment without either.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(arquivo).constData()) != 0) {
        const QString causa = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporario);
        return falhar(QStringLiteral("cannot rename %1 to %2: %3").arg(temporario, arquivo, causa));
    }
    return true;
}

QList<MembroEscrito> membrosDaPasta(const QString& pasta, const QStringList& excluidos, QStringList* deixados) {
    QList<MembroEscrito> r;
    const QDir base(QFileInfo(pasta).absoluteFilePath());
    QStringList fora;
    for (const QString& x : excluidos) fora << QFileInfo(x).absoluteFilePath();
    // QDirIterator does not descend through links to folders unless told
    // to, so a link cycle or a link to "/" ends the walk at the link.
    QStringList caminhos;
    QDirIterator it(base.absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) caminhos << it.next();
    std::sort(caminhos.begin(), caminhos.end());
    for (const QString& caminho : caminhos) {
        const QFileInfo fi(caminho);
        if (fora.contains(fi.absoluteFilePath())) continue;
        const QString nome = QStringLiteral("./") + base.relativeFilePath(caminho);
        if (fi.isSymLink() || (!fi.isFile() && !fi.isDir())) {
            escreverLog(
                QStringLiteral("[OzraDxViewer] pacote: %1 deixado de fora (nem arquivo nem pasta)").arg(caminho));
            if (deixados) *deixados << nome;
            continue;
        }
        MembroEscrito m;
        m.nome = nome;
        m.pasta = fi.isDir();
        if (!m.pasta) m.origem = fi.absoluteFilePath();
        r << m;
    }
    return r;
}

namespace {

bool compactarPasta(const QString& pasta, const QString& arquivo, FormatoEscrita formato, QString* erro) {
    if (!QFileInfo(pasta).isDir()) {
        if (erro) *erro = QStringLiteral("the folder %1 does not exist").arg(pasta);
        return false;
    }
    // The archive itself may lie inside the folder it packs.
    const QList<MembroEscrito> membros =
        membrosDaPasta(pasta, {arquivo, arquivo + QStringLiteral(".parcial")}, nullptr);
    return escreverPacote(arquivo, formato, membros, erro);
}

}  // namespace

bool compactarPacote(const QString& pasta, const QString& arquivo, QString* erro) {
    return compactarPasta(pasta, arquivo, FormatoEscrita::Tar, erro);
}

bool compactarPastaZip(const QString& pasta, const QString& arquivo, QString* erro) {
    return compactarPasta(pasta, arquivo, FormatoEscrita::Zip, erro);
}

QString arquivoPacoteCaso(const QString& pasta, const QString& paciente) {
    QString base = QDir::cleanPath(pasta);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
    QString nome = paciente.trimmed();
    nome.replace(QLatin1Char(' '), QLatin1Char('_'));
    return base + QLatin1Char('_') + nomeArquivoSeguro(nome) + QStringLiteral(".ezip");
}

}  // namespace ozra::plataforma

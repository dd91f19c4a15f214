#include "mainwindow/ui/PacoteCaso.h"

#include "platform/NomesSeguros.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <memory>

QString pastaAlvoPacote(const QString& arquivo) {
    QString r = arquivo;
    r.replace(QLatin1String(".ezip"), QLatin1String("_ozra"), Qt::CaseInsensitive);
    r.replace(QLatin1String(".zip"), QLatin1String("_ozra"), Qt::CaseInsensitive);
    return r;
}

namespace {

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
    const QString barras = QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (barras.startsWith(QLatin1Char('/')) || (barras.size() > 1 && barras.at(1) == QLatin1Char(':'))) {
        *motivo = QStringLiteral("member \"%1\" has an absolute path").arg(nome);
        return QString();
    }
    QStringList partes;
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
    for (int i = 0; i + 1 < partes.size(); ++i) {
        atual += QLatin1Char('/') + partes.at(i);
        if (QFileInfo(atual).isSymLink()) return false;
    }
    return true;
}

}  // namespace

bool descompactarPacote(const QString& arquivo, const QString& pasta, qint64 limite, QString* erro) {
    QString motivo;
    const auto falhar = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    std::unique_ptr<archive, FecharArquivo> a(archive_read_new());
    archive_read_support_format_tar(a.get());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(arquivo).constData(), 1 << 16) != ARCHIVE_OK)
        return falhar(QStringLiteral("cannot read the archive %1: %2")
                          .arg(arquivo, QString::fromLocal8Bit(archive_error_string(a.get()))));
    if (!QDir().mkpath(pasta)) return falhar(QStringLiteral("cannot create the folder %1").arg(pasta));
    const QString raiz = QFileInfo(pasta).absoluteFilePath();
    archive_entry* e = nullptr;
    int r;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        const char* utf8 = archive_entry_pathname_utf8(e);
        const QString nome = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(e));
        const QString relativo = caminhoMembro(nome, &motivo);
        if (relativo.isEmpty() && !motivo.isEmpty()) return falhar(motivo);
        if (relativo.isEmpty()) continue;  // "." itself
        const mode_t tipo = archive_entry_filetype(e);
        if (archive_entry_hardlink(e) || archive_entry_symlink(e) || (tipo != AE_IFREG && tipo != AE_IFDIR))
            return falhar(QStringLiteral("member \"%1\" is not a plain file or folder").arg(nome));
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > limite)
            return falhar(QStringLiteral("member \"%1\" is larger than %2 bytes").arg(nome).arg(limite));
        const QString destino = raiz + QLatin1Char('/') + relativo;
        if (!ozra::plataforma::caminhoDentroDe(raiz, destino) || !semLigacoes(raiz, relativo))
            return falhar(QStringLiteral("member \"%1\" leaves the archive's folder").arg(nome));
        if (tipo == AE_IFDIR) {
            if (QFileInfo(destino).isSymLink() || !QDir().mkpath(destino))
                return falhar(QStringLiteral("cannot create the folder %1").arg(destino));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(destino).path()))
            return falhar(QStringLiteral("cannot create the folder of %1").arg(destino));
        QSaveFile saida(destino);
        if (!saida.open(QIODevice::WriteOnly)) return falhar(QStringLiteral("cannot write %1").arg(destino));
        qint64 total = 0;
        char bloco[1 << 16];
        la_ssize_t n;
        while ((n = archive_read_data(a.get(), bloco, sizeof bloco)) > 0) {
            total += n;
            // The header's size may lie: the bytes themselves are counted.
            if (total > limite) {
                saida.cancelWriting();
                return falhar(QStringLiteral("member \"%1\" is larger than %2 bytes").arg(nome).arg(limite));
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
    if (r != ARCHIVE_EOF)
        return falhar(QStringLiteral("the archive %1 is damaged: %2")
                          .arg(arquivo, QString::fromLocal8Bit(archive_error_string(a.get()))));
    return true;
}

QString arquivoPacoteCaso(const QString& pasta, const QString& paciente) {
    QString base = QDir::cleanPath(pasta);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
    QString nome = paciente.trimmed();
    nome.replace(QLatin1Char(' '), QLatin1Char('_'));
    return base + QLatin1Char('_') + ozra::plataforma::nomeArquivoSeguro(nome) + QStringLiteral(".ezip");
}

namespace {

struct FecharEscrita {
    void operator()(archive* a) const { archive_write_free(a); }
};

}  // namespace

bool compactarPacote(const QString& pasta, const QString& arquivo, QString* erro) {
    const auto falhar = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    const QFileInfo raiz(pasta);
    if (!raiz.isDir()) return falhar(QStringLiteral("the folder %1 does not exist").arg(pasta));
    const QString temporario = arquivo + QStringLiteral(".parcial");
    QFile::remove(temporario);
    std::unique_ptr<archive, FecharEscrita> a(archive_write_new());
    archive_write_set_format_pax_restricted(a.get());
    if (archive_write_open_filename(a.get(), QFile::encodeName(temporario).constData()) != ARCHIVE_OK)
        return falhar(QStringLiteral("cannot write %1: %2")
                          .arg(temporario, QString::fromLocal8Bit(archive_error_string(a.get()))));
    const QDir base(raiz.absoluteFilePath());
    const QString alvo = QFileInfo(temporario).absoluteFilePath();
    const QString final = QFileInfo(arquivo).absoluteFilePath();
    bool ok = true;
    QString motivo;
    QDirIterator it(base.absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (ok && it.hasNext()) {
        const QString caminho = it.next();
        const QFileInfo fi = it.fileInfo();
        // The archive itself may lie inside the folder it packs.
        if (fi.absoluteFilePath() == alvo || fi.absoluteFilePath() == final) continue;
        if (fi.isSymLink() || (!fi.isFile() && !fi.isDir())) continue;
        const QByteArray nome = (QStringLiteral("./") + base.relativeFilePath(caminho)).toUtf8();
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(e.get(), nome.constData());
        archive_entry_set_perm(e.get(), fi.isDir() ? 0755 : 0644);
        archive_entry_set_mtime(e.get(), fi.lastModified().toSecsSinceEpoch(), 0);
        if (fi.isDir()) {
            archive_entry_set_filetype(e.get(), AE_IFDIR);
            ok = archive_write_header(a.get(), e.get()) == ARCHIVE_OK;
            if (!ok) motivo = QString::fromLocal8Bit(archive_error_string(a.get()));
            continue;
        }
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) {
            ok = false;
            motivo = QStringLiteral("cannot read %1").arg(caminho);
            break;
        }
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_size(e.get(), f.size());
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK) {
            ok = false;
            motivo = QString::fromLocal8Bit(archive_error_string(a.get()));
            break;
        }
        char bloco[1 << 16];
        const qint64 tamanho = f.size();
        qint64 n = 0;
        qint64 escritos = 0;
        // Exactly the size the header gave: a file that grows meanwhile is
        // not written past it.
        while (escritos < tamanho && (n = f.read(bloco, qMin<qint64>(sizeof bloco, tamanho - escritos))) > 0) {
            if (archive_write_data(a.get(), bloco, static_cast<size_t>(n)) != n) {
                ok = false;
                motivo = QString::fromLocal8Bit(archive_error_string(a.get()));
                break;
            }
            escritos += n;
        }
        if (ok && escritos != tamanho) {
            ok = false;
            motivo = QStringLiteral("%1 changed or could not be read while it was packed").arg(caminho);
        }
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK && ok) {
        ok = false;
        motivo = QString::fromLocal8Bit(archive_error_string(a.get()));
    }
    if (!ok) {
        QFile::remove(temporario);
        return falhar(QStringLiteral("the archive %1 was not written: %2").arg(arquivo, motivo));
    }
    // The finished archive takes the place of an earlier one only now, in
    // one step: there is never a moment without either.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(arquivo).constData()) != 0) {
        QFile::remove(temporario);
        return falhar(QStringLiteral("cannot rename %1 to %2").arg(temporario, arquivo));
    }
    return true;
}

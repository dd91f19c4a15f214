#include "mainwindow/ui/PacoteCaso.h"

#include "platform/NomesSeguros.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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

#include "app/Log.h"

#include "app/CConfiguracaoGlobal.h"

#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

void gravarLog(const QString& mensagem) {
    const QByteArray caminho = QFile::encodeName(configuracaoGlobal()->caminhoLog());
    const QByteArray linha = (QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
                              QStringLiteral("  ") + mensagem + QStringLiteral("\r\n"))
                                 .toUtf8();
    // O_APPEND makes every write land at the end; one write per line keeps
    // lines of concurrent callers whole.
    const int fd = ::open(caminho.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    qsizetype feito = 0;
    while (feito < linha.size()) {
        const ssize_t w = ::write(fd, linha.constData() + feito, static_cast<size_t>(linha.size() - feito));
        if (w <= 0) break;
        feito += w;
    }
    ::close(fd);
}

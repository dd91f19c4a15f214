#include "app/Log.h"

#include "app/CConfiguracaoGlobal.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {
// The local time as "dd.MM.yyyy hh:mm:ss", from the C library: Qt 5's
// QDateTime sets up the local time zone lazily and, when several threads
// log at once for the first time, can hand one of them an empty text.
QByteArray carimboAgora() {
    const std::time_t agora = std::time(nullptr);
    std::tm t{};
    if (!::localtime_r(&agora, &t)) return QByteArray("00.00.0000 00:00:00");
    char texto[64];
    std::snprintf(texto, sizeof texto, "%02d.%02d.%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return QByteArray(texto);
}
}  // namespace

void gravarLog(const QString& mensagem) {
    const QByteArray caminho = QFile::encodeName(configuracaoGlobal()->caminhoLog());
    const QByteArray linha = carimboAgora() + "  " + mensagem.toUtf8() + "\r\n";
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

void registrarLogGaleria(const QString& mensagem) {
    gravarLog(QStringLiteral("[GALERIA-DBG] ") + mensagem);
}

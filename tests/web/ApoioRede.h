#pragma once
// What the web tests share: shorter time-outs for one test, and file times.

#include "web/LimitesRede.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace ozra::teste {

/// While alive, the web layer's time-outs are the given ones (the real
/// values come back at the end).
class TemposCurtos {
public:
    explicit TemposCurtos(int ociosoMs, int requisicaoMs = 30000)
        : m_ocioso(temposRede().ociosoMs.exchange(ociosoMs)),
          m_requisicao(temposRede().requisicaoMs.exchange(requisicaoMs)) {}
    ~TemposCurtos() {
        temposRede().ociosoMs = m_ocioso;
        temposRede().requisicaoMs = m_requisicao;
    }
    TemposCurtos(const TemposCurtos&) = delete;
    TemposCurtos& operator=(const TemposCurtos&) = delete;

private:
    int m_ocioso;
    int m_requisicao;
};

/// The file's status as stat(2) gives it; all zero when it is missing.
inline struct stat estado(const QString& caminho) {
    struct stat s {};
    if (::stat(QFile::encodeName(caminho).constData(), &s) != 0) s = {};
    return s;
}

/// Sets the file's modification time `dias` days back from now.
inline bool envelhecer(const QString& caminho, int dias) {
    QFile f(caminho);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addDays(-dias), QFileDevice::FileModificationTime);
}

}  // namespace ozra::teste

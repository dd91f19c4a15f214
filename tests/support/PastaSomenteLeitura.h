#pragma once
// A folder nothing can be written into while this object lives: its
// permissions without write, and for root (whom permissions do not stop)
// the file system's immutable flag. `ativa()` says whether the folder is
// really closed; a test that needs it skips when it is not (a file system
// or a container without the flag).

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ozra::teste {

class PastaSomenteLeitura {
public:
    explicit PastaSomenteLeitura(QString pasta) : m_pasta(std::move(pasta)) {
        m_permissoes = QFile::permissions(m_pasta);
        QFile::setPermissions(m_pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (::geteuid() == 0) m_imutavel = marcar(true);
        m_ativa = ::geteuid() != 0 || m_imutavel;
    }
    ~PastaSomenteLeitura() {
        if (m_imutavel) marcar(false);
        QFile::setPermissions(m_pasta, m_permissoes);
    }
    PastaSomenteLeitura(const PastaSomenteLeitura&) = delete;
    PastaSomenteLeitura& operator=(const PastaSomenteLeitura&) = delete;

    bool ativa() const { return m_ativa; }

private:
    bool marcar(bool imutavel) {
        const int fd = ::open(QFile::encodeName(m_pasta).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = imutavel ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_pasta;
    QFileDevice::Permissions m_permissoes;
    bool m_imutavel = false;
    bool m_ativa = false;
};

}  // namespace ozra::teste

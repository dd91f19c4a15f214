/*
 * Serves byte bodies of a requested length over loopback HTTP and measures how far the process's
 * resident peak climbs during a transfer. The constructor fills the shared buffer and opens the
 * socket before the accepting thread starts; after that the connection threads only read the
 * buffer, so no lock guards it. Server and client code share one process, so memory touched by
 * either counts in the measure.
 */
#pragma once
// The loopback server of the download benchmarks: it sends a prepared
// buffer on a thread per connection, the body "/<bytes>" long, with
// Connection: close; and the measure of one transfer's rise of the peak
// resident size.

#include "comum/StatusProcesso.h"

#include <QString>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

/// The loopback server: accepts until the process ends.
class ServidorBanco {
public:
    ServidorBanco() : m_buffer(4 * kMiB) {
        for (size_t i = 0; i < m_buffer.size(); ++i) m_buffer[i] = char(i * 31 % 251);
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int sim = 1;
        ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_escuta, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 || ::listen(m_escuta, 128) != 0)
            std::abort();
        // Port 0 in the zeroed address let the kernel pick a free port, so the number has to be
        // read back for url().
        socklen_t n = sizeof e;
        ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&e), &n);
        m_porta = ntohs(e.sin_port);
        std::thread([this] { aceitar(); }).detach();
    }
    QString url(qint64 bytes) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_porta).arg(bytes); }

private:
    void aceitar() {
        for (;;) {
            const int c = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::thread([this, c] { atender(c); }).detach();
        }
    }
    void atender(int c) {
        std::string pedido;
        char b[4096];
        while (pedido.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(c, b, sizeof b);
            if (n <= 0) {
                ::close(c);
                return;
            }
            pedido.append(b, size_t(n));
        }
        // Skips the space and the slash: in "GET /1048576 HTTP/1.1" the space is at 3, so parsing
        // starts at 5 and atoll stops before " HTTP".
        const size_t i = pedido.find(' ') + 2;
        const long long total = std::atoll(pedido.c_str() + i);
        const std::string cab =
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(total) +
            "\r\nConnection: close\r\n\r\n";
        bool ok = ::send(c, cab.data(), cab.size(), MSG_NOSIGNAL) == ssize_t(cab.size());
        for (long long enviados = 0; ok && enviados < total;) {
            const size_t n = size_t(std::min<long long>(total - enviados, (long long)m_buffer.size()));
            const ssize_t k = ::send(c, m_buffer.data(), n, MSG_NOSIGNAL);
            ok = k > 0;
            enviados += k;
        }
        ::shutdown(c, SHUT_WR);
        // Drains until the client closes, since closing with unread input can reset the connection
        // and lose the body's tail.
        while (::read(c, b, sizeof b) > 0) {
        }
        ::close(c);
    }

    std::vector<char> m_buffer;
    int m_escuta = -1;
    quint16 m_porta = 0;
};

ServidorBanco& servidor() {
    static ServidorBanco s;
    return s;
}

void zerarPico() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

/// Measures one transfer's rise of the peak resident size, in MiB.
template <class F>
double picoMiB(F&& transferir) {
    // The peak must drop to the current size first, or an earlier, higher one would be reported.
    // With 102400 kB before and a peak of 114688 kB, the result is 12.
    zerarPico();
    const long antes = campoStatusKb("VmRSS:");
    transferir();
    return double(campoStatusKb("VmHWM:") - antes) / 1024.0;
}

}  // namespace

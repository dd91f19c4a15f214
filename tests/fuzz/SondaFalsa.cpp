// A hostile or broken DICOM guard child, for the guard's fuzz target: it
// sends the bytes of the file named by OZRA_FUZZ_RESPOSTAS down the
// channel as they are (greeting, answers, garbage), closes its sending side
// so the parent sees the end of them, and then takes the parent's requests
// without answering until the parent lets go. Plain C++: it reads nothing
// it is sent, so it needs no sanitizer of its own.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    constexpr int kCanal = 3;
    std::vector<char> bytes;
    if (const char* nome = std::getenv("OZRA_FUZZ_RESPOSTAS")) {
        if (std::FILE* f = std::fopen(nome, "rb")) {
            char buf[65536];
            std::size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
            std::fclose(f);
        }
    }
    std::size_t enviado = 0;
    while (enviado < bytes.size()) {
        const ssize_t w = ::write(kCanal, bytes.data() + enviado, bytes.size() - enviado);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return 0;  // the parent stopped listening
        enviado += static_cast<std::size_t>(w);
    }
    ::shutdown(kCanal, SHUT_WR);
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(kCanal, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;
    }
}

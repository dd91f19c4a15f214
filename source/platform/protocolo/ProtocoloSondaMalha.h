#pragma once
// What the model child ozra_malha_sonda hands back to CGuardaMalha through
// a shared-memory file (memfd) the parent made and the child inherits.
//
// The child writes it only after the read passed its checks; the parent
// reads it after the child ended, through LeituraQuadro
// (ProtocoloSondaDicom.h), which never reads past the file's end, and checks
// every count and index again, since the child read a hostile file.
//
// Little-endian, in this order:
//   8 bytes     kAssinatura
//   uint32      actor count
//   per actor:
//     uint8     flags (kComAtor: an importer's actor; kDefinido: the VRML
//               node named after the file, the model's own actor)
//     9 x f64   ambient, diffuse and specular colour (0..1 each)
//     4 x f64   ambient, diffuse and specular coefficients, specular power
//     f64       opacity, then 16 x f64 matrix (rows)
//     text      texture file the importer read (empty: none)
//     uint64    point count P, then P x 3 f64 coordinates
//     uint8     normals present, then P x 3 f64
//     uint8     texture coordinates present, then P x 2 f64
//     4 x       vertices, lines, polygons, strips: uint64 cells C, uint64
//               connectivity entries N, and when C > 0: (C + 1) x uint64
//               offsets (0 first, N last, never decreasing), N x uint64
//               point ids
//
// Plain C++: the child does not load Qt.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <unistd.h>

namespace ozra::sonda::malha {

constexpr char kAssinatura[8] = {'O', 'Z', 'M', 'A', 'L', 'H', 'A', '1'};
constexpr std::uint8_t kComAtor = 1;
constexpr std::uint8_t kDefinido = 2;

/// Writes the fields to a descriptor through a buffer; fechar() says
/// whether every byte reached it.
class Escrita {
public:
    explicit Escrita(int fd) : m_fd(fd) { m_buffer.reserve(kBloco + 64); }
    void bytes(const char* p, std::size_t n) {
        m_buffer.append(p, n);
        if (m_buffer.size() >= kBloco) esvaziar();
    }
    void u8(std::uint8_t v) { bytes(reinterpret_cast<const char*>(&v), 1); }
    void u32(std::uint32_t v) {
        char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        bytes(b, 4);
    }
    void u64(std::uint64_t v) {
        char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        bytes(b, 8);
    }
    void f64(double v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, 8);
        u64(b);
    }
    void texto(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes(s.data(), s.size());
    }
    bool fechar() {
        esvaziar();
        return m_ok;
    }

private:
    static constexpr std::size_t kBloco = 1u << 20;
    void esvaziar() {
        std::size_t feito = 0;
        while (m_ok && feito < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + feito, m_buffer.size() - feito);
            if (n <= 0) {
                m_ok = false;
                break;
            }
            feito += static_cast<std::size_t>(n);
        }
        m_buffer.clear();
    }
    int m_fd;
    bool m_ok = true;
    std::string m_buffer;
};

}  // namespace ozra::sonda::malha

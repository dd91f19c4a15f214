#pragma once
// The messages between CGuardaDicom and its child program ozra_dicom_sonda.
//
// Both sides speak over one stream socket (the child's descriptor 3). Every
// message is a frame: a little-endian uint32 length N (1 to kMaximoQuadro),
// then N bytes whose first byte is the message kind. Numbers are
// little-endian; texts are a uint32 length followed by that many bytes (any
// bytes, NUL included).
//
//   child -> parent  Saudacao            uint32 version, once at start
//   parent -> child  PedidoCabecalho     uint32 sequence, uint32 tag count,
//                                        count x (uint16 group, uint16 element),
//                                        text path (bytes as the file system
//                                        takes them); no tags asks for every
//                                        element of the main data set
//   child -> parent  RespostaCabecalho   uint32 sequence, uint8 parsed (0/1),
//                                        text reason, uint32 element count,
//                                        count x (uint16 group, uint16 element,
//                                        text dictionary name, text value)
//
// Requests are answered one by one in the order they came, so the parent may
// send a whole series at once. Other kinds of work (a whole-volume read
// handing the voxels back through shared memory) will be new message kinds;
// the child refuses kinds it does not know by ending.
//
// Plain C++ only: the child does not load Qt.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace ozra::sonda {

constexpr std::uint32_t kVersaoProtocolo = 1;
/// Largest frame either side accepts; a longer length ends the exchange.
constexpr std::uint32_t kMaximoQuadro = 64u * 1024u * 1024u;
/// Descriptor of the socket in the child.
constexpr int kDescritorCanal = 3;

enum TipoMensagem : std::uint8_t {
    Saudacao = 0x01,
    PedidoCabecalho = 0x10,
    RespostaCabecalho = 0x11,
};

/// Little-endian numbers and texts appended to a byte string.
inline void anexarU8(std::string& s, std::uint8_t v) {
    s.push_back(static_cast<char>(v));
}
inline void anexarU16(std::string& s, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    s.append(b, 2);
}
inline void anexarU32(std::string& s, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    s.append(b, 4);
}
inline void anexarTexto(std::string& s, const char* p, std::size_t n) {
    anexarU32(s, static_cast<std::uint32_t>(n));
    s.append(p, n);
}

/// Builds one frame: call the add functions, then fechar() for the bytes.
class EscritaQuadro {
public:
    explicit EscritaQuadro(std::uint8_t tipo) : m_dados(4, '\0') { u8(tipo); }
    void u8(std::uint8_t v) { anexarU8(m_dados, v); }
    void u16(std::uint16_t v) { anexarU16(m_dados, v); }
    void u32(std::uint32_t v) { anexarU32(m_dados, v); }
    void texto(const char* p, std::size_t n) { anexarTexto(m_dados, p, n); }
    void texto(const std::string& s) { texto(s.data(), s.size()); }
    /// Bytes already encoded with the functions above.
    void bytes(const std::string& s) { m_dados += s; }
    /// The whole frame, length first.
    const std::string& fechar() {
        const std::uint32_t n = static_cast<std::uint32_t>(m_dados.size() - 4);
        for (int i = 0; i < 4; ++i) m_dados[i] = static_cast<char>((n >> (8 * i)) & 0xff);
        return m_dados;
    }

private:
    std::string m_dados;
};

/// Reads the fields of one frame's payload; every read checks the bytes left
/// and fails (returns false) instead of reading past the end.
class LeituraQuadro {
public:
    LeituraQuadro(const char* p, std::size_t n) : m_p(reinterpret_cast<const unsigned char*>(p)), m_n(n) {}
    bool u8(std::uint8_t& v) {
        if (m_n - m_i < 1) return false;
        v = m_p[m_i++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        if (m_n - m_i < 2) return false;
        v = static_cast<std::uint16_t>(m_p[m_i] | (m_p[m_i + 1] << 8));
        m_i += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (m_n - m_i < 4) return false;
        v = static_cast<std::uint32_t>(m_p[m_i]) | (static_cast<std::uint32_t>(m_p[m_i + 1]) << 8) |
            (static_cast<std::uint32_t>(m_p[m_i + 2]) << 16) | (static_cast<std::uint32_t>(m_p[m_i + 3]) << 24);
        m_i += 4;
        return true;
    }
    /// A text: `p` points into the frame, `n` is its length.
    bool texto(const char*& p, std::size_t& n) {
        std::uint32_t t = 0;
        if (!u32(t) || m_n - m_i < t) return false;
        p = reinterpret_cast<const char*>(m_p + m_i);
        n = t;
        m_i += t;
        return true;
    }
    std::size_t restante() const { return m_n - m_i; }

private:
    const unsigned char* m_p;
    std::size_t m_n;
    std::size_t m_i = 0;
};

/// The length of the frame that starts at `p` (n bytes available): 0 while
/// the length itself is incomplete; kMaximoQuadro + 1 for a length outside
/// 1..kMaximoQuadro.
inline std::uint32_t comprimentoQuadro(const char* p, std::size_t n) {
    if (n < 4) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    const std::uint32_t v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    if (v == 0 || v > kMaximoQuadro) return kMaximoQuadro + 1;
    return v;
}

}  // namespace ozra::sonda

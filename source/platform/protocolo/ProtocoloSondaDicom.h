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
//   parent -> child  PedidoPlanoVolume   uint32 sequence, uint8 reader
//                                        (LeitorVolume), text series wanted
//                                        (empty: the reader's first), uint32
//                                        file count, count x text path
//   child -> parent  RespostaPlanoVolume uint32 sequence, uint8 ok, text
//                                        reason, uint8 VTK scalar type, uint8
//                                        components, 3 x uint32 dimensions,
//                                        3 x f64 spacing, 3 x f64 origin,
//                                        9 x f64 direction (rows), text
//                                        patient name, text study UID, text
//                                        series read, uint32 series count,
//                                        count x text series identifier,
//                                        uint32 slice-file count, count x
//                                        (uint32 index into the request's
//                                        list, uint32 first slice, uint32
//                                        slices of that file)
//   parent -> child  PedidoMemoria       uint64 size; the shared-memory
//                                        descriptor travels with it
//                                        (SCM_RIGHTS)
//   parent -> child  PedidoFatia         uint32 sequence, uint8 reader, uint8
//                                        scalar type, uint8 components,
//                                        3 x uint32 dimensions of this file's
//                                        part, uint64 offset into the shared
//                                        memory, uint8 last (the child lets
//                                        the memory go after answering it),
//                                        text path
//   child -> parent  RespostaFatia       uint32 sequence, uint8 ok, text reason
//   parent -> child  PedidoConversao     uint32 sequence, text source, text
//                                        target (written there; the parent
//                                        renames it into place)
//   child -> parent  RespostaConversao   uint32 sequence, uint8 ok, text reason
//   parent -> child  PedidoAnonimizacao  uint32 sequence, text source, text
//                                        target, text patient name, text
//                                        UID key (as PedidoConversao: the
//                                        parent renames the target into
//                                        place)
//   child -> parent  RespostaAnonimizacao uint32 sequence, uint8 ok, text
//                                        reason
//   parent -> child  PedidoSerieDerivada uint32 sequence, 3 x uint32
//                                        dimensions, 3 x int32 first index,
//                                        3 x f64 spacing, 3 x f64 origin,
//                                        9 x f64 direction (rows), uint32 file
//                                        count (the slices), count x (text
//                                        file, text temporary file), uint32
//                                        element count, count x (uint16 group,
//                                        uint16 element, text value); the
//                                        int16 voxels are in the shared memory
//                                        of the PedidoMemoria before it (after
//                                        kCabecalhoMemoria bytes, x fastest),
//                                        which the child lets go after
//                                        answering
//   child -> parent  RespostaSerieDerivada uint32 sequence, uint8 ok, text
//                                        reason, uint32 files written, uint32
//                                        count, count x (uint16 group, uint16
//                                        element, text reason): the elements
//                                        not written
//
// Requests are answered one by one in the order they came, so the parent may
// send a whole series at once. The child refuses kinds it does not know by
// ending.
//
// Plain C++ only (VTK's type ids aside): the child does not load Qt.

#include <vtkType.h>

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
    PedidoPlanoVolume = 0x20,
    RespostaPlanoVolume = 0x21,
    PedidoMemoria = 0x22,
    PedidoFatia = 0x23,
    RespostaFatia = 0x24,
    PedidoConversao = 0x30,
    RespostaConversao = 0x31,
    PedidoAnonimizacao = 0x32,
    RespostaAnonimizacao = 0x33,
    PedidoSerieDerivada = 0x34,
    RespostaSerieDerivada = 0x35,
};

/// The readers the child runs for a whole volume (platform/VolumeDicom.h
/// says what each one is).
enum LeitorVolume : std::uint8_t {
    LeitorVtk = 1,
    LeitorItkSerie = 2,
    LeitorItkPasta = 3,
    LeitorGdcm = 4,
};

/// Bytes of one value of a VTK scalar type the readers give; 0 for others.
inline int tamanhoEscalar(int tipo) {
    switch (tipo) {
        case VTK_CHAR:
        case VTK_SIGNED_CHAR:
        case VTK_UNSIGNED_CHAR: return 1;
        case VTK_SHORT:
        case VTK_UNSIGNED_SHORT: return 2;
        case VTK_INT:
        case VTK_UNSIGNED_INT:
        case VTK_FLOAT: return 4;
        case VTK_DOUBLE: return 8;
        default: return 0;
    }
}

/// Bytes before the voxels in the shared memory of a volume: the parent
/// keeps the mapping's size there, so the array's free function can unmap it.
constexpr std::uint64_t kCabecalhoMemoria = 4096;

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
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
    void f64(double v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, 8);
        u64(b);
    }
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
    bool u64(std::uint64_t& v) {
        std::uint32_t a = 0, b = 0;
        if (!u32(a) || !u32(b)) return false;
        v = a | (static_cast<std::uint64_t>(b) << 32);
        return true;
    }
    bool f64(double& v) {
        std::uint64_t b = 0;
        if (!u64(b)) return false;
        std::memcpy(&v, &b, 8);
        return true;
    }
    /// `n` doubles in a row (a vector or matrix of the geometry).
    bool f64(double* v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (!f64(v[i])) return false;
        return true;
    }
    bool texto(std::string& s) {
        const char* p = nullptr;
        std::size_t n = 0;
        if (!texto(p, n)) return false;
        s.assign(p, n);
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

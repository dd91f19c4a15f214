#pragma once
// The checks a surface model file from outside passes in the program's own
// process before VTK's reader sees it (CGuardaMalha runs them; the others
// go to its child).
//
// VTK 9.1's PLY reader trusts its input: a file cut short aborts the whole
// process, and a header announcing two billion vertices makes it allocate
// them. Its PLY and OBJ readers keep a face index beyond the point count
// (an OBJ index 0, or a negative one reaching before the first vertex,
// too), and the views that draw such a mesh read outside its points. So
// the file is walked here with the reader's own grammar and refused when:
// a count of the header is more than the file's size can hold, the data end
// before the header's counts, a face names a vertex that is not there, a
// coordinate is not a finite number, or it holds nothing to draw. The walk
// allocates nothing from the file's counts.
//
// STL is read by our own reader (views/slices/LeitorStl.h), which walks it
// with percorrerStl below: VTK's STL reader never sees it.
//
// Every function returns false with a reason in `motivo` (English, without
// the file's name: the caller names it) and reads the file only.

#include <QByteArray>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ozra::plataforma {

/// A PLY file, ASCII or binary (either byte order): a "vertex" element
/// with x, y and z, and optionally a "face" element whose "vertex_indices"
/// (or "vertex_index") list names vertices of the file.
bool verificarPly(const QString& caminho, QString* motivo);
/// A Wavefront OBJ file as VTK's OBJ reader reads it: "v" lines of three
/// finite coordinates, "vt" of two, "vn" of three, and "f", "l", "p" lines
/// whose vertex, texture and normal indices (1-based, or negative counting
/// back from the last one read) name entries of the file.
bool verificarObj(const QString& caminho, QString* motivo);
/// A Wavefront material file beside the OBJ in `pasta`: every texture map
/// it names ("map_Kd", "bump", ...: the file name is the line's last word)
/// is a relative name that stays inside `pasta`.
bool verificarMaterial(const QString& caminho, const QString& pasta, QString* motivo);
/// Whether `arquivo` (absolute or relative to `pasta`) lies inside `pasta`
/// once links and ".." are resolved; false for a file that does not exist.
bool dentroDaPasta(const QString& arquivo, const QString& pasta);
/// An STL file, binary or ASCII, by percorrerStl.
bool verificarStl(const QString& caminho, QString* motivo);

namespace stl {
constexpr qint64 kCabecalho = 84;
constexpr qint64 kFaceta = 50;

/// The words of an ASCII STL, one at a time, as views into the data.
class Palavras {
public:
    Palavras(const char* d, qint64 n) : m_p(d), m_fim(d + n) { avancar(); }
    bool tem() const { return m_n > 0; }
    bool igual(const char* w) const {
        const std::size_t n = std::strlen(w);
        return m_n == n && std::memcmp(m_ini, w, n) == 0;
    }
    /// The current word as a number (then the next word); false when it is
    /// not one whole.
    bool numero(double& x) {
        if (!tem()) return false;
        const char* a = m_ini;
        const char* b = m_ini + m_n;
        if (*a == '+') ++a;
        const auto r = std::from_chars(a, b, x);
        if (r.ec != std::errc() || r.ptr != b) return false;
        avancar();
        return true;
    }
    void avancar() {
        while (m_p < m_fim && espaco(*m_p)) ++m_p;
        m_ini = m_p;
        while (m_p < m_fim && !espaco(*m_p)) ++m_p;
        m_n = static_cast<std::size_t>(m_p - m_ini);
    }

private:
    static bool espaco(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f'; }
    const char* m_p;
    const char* m_fim;
    const char* m_ini = nullptr;
    std::size_t m_n = 0;
};

/// Whether `dados` are a binary STL: its size is exactly the header, the
/// facet count and 50 bytes per facet.
inline bool binario(const char* dados, qint64 n) {
    if (n < kCabecalho) return false;
    std::uint32_t facetas = 0;
    std::memcpy(&facetas, dados + 80, 4);
    return kCabecalho + static_cast<qint64>(facetas) * kFaceta == n;
}
}  // namespace stl

/// Walks the STL in `dados` (binary when its size says so, ASCII when it
/// starts with "solid"), handing each triangle's three vertices (x, y, z
/// each) to `triangulo`; false, before or after some triangles were handed
/// over, when the data are neither, a number is not finite, the ASCII
/// grammar (facet normal / outer loop / three vertices / endloop / endfacet,
/// then endsolid) is broken, or there is no triangle.
template <class F>
bool percorrerStl(const QByteArray& dados, F&& triangulo) {
    const char* d = dados.constData();
    const qint64 n = dados.size();
    std::uint64_t vistos = 0;
    if (stl::binario(d, n)) {
        std::uint32_t facetas = 0;
        std::memcpy(&facetas, d + 80, 4);
        for (std::uint32_t f = 0; f < facetas; ++f) {
            const char* base = d + stl::kCabecalho + static_cast<qint64>(f) * stl::kFaceta + 12;
            double p[9];
            for (int k = 0; k < 9; ++k) {
                float x;
                std::memcpy(&x, base + 4 * k, 4);
                if (!std::isfinite(x)) return false;
                p[k] = x;
            }
            triangulo(p);
            ++vistos;
        }
        return vistos > 0;
    }
    // ASCII: walked word by word in place (no copy of the text), numbers
    // read with from_chars (the C form whatever the locale).
    stl::Palavras w(d, n);
    if (!w.igual("solid")) return false;
    w.avancar();
    // The solid's name runs up to the first facet (or the end).
    while (w.tem() && !w.igual("facet") && !w.igual("endsolid")) w.avancar();
    auto numero = [&](double& x) { return w.numero(x) && std::isfinite(x); };
    auto palavra = [&](const char* p) {
        const bool ok = w.igual(p);
        if (ok) w.avancar();
        return ok;
    };
    while (w.igual("facet")) {
        w.avancar();
        double x;
        if (!palavra("normal") || !numero(x) || !numero(x) || !numero(x)) return false;
        if (!palavra("outer") || !palavra("loop")) return false;
        double p[9];
        for (int v = 0; v < 3; ++v)
            if (!palavra("vertex") || !numero(p[3 * v]) || !numero(p[3 * v + 1]) || !numero(p[3 * v + 2])) return false;
        if (!palavra("endloop") || !palavra("endfacet")) return false;
        triangulo(p);
        ++vistos;
    }
    return vistos > 0 && w.igual("endsolid");
}

}  // namespace ozra::plataforma

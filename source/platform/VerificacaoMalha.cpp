/*
 * Walks PLY, OBJ, material and STL files and reports whether each one keeps the rules its later
 * reader depends on. The PLY and OBJ checks share one path: ConteudoArquivo holds the bytes, a
 * line reader moves a position through them, Palavras cuts each line into views, and the number
 * readers turn a view into a value. The PLY check must read the header first, because its types,
 * counts and vertex total steer the walk through the data. The OBJ check has no counts to start
 * from, so it settles its positive indices after the last line. The material check compares
 * texture paths with the model's folder, and the STL check hands its bytes to percorrerStl. The
 * first broken rule ends a check with its reason.
 */
#include "platform/VerificacaoMalha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <limits>

namespace ozra::plataforma {

namespace {

// Returns false in every case, so that a check can refuse and give its reason in one return
// statement. A null `motivo` is allowed and just drops the text.
bool falhar(QString* motivo, const QString& texto) {
    if (motivo) *motivo = texto;
    return false;
}

/// The file's bytes, mapped rather than copied where the system allows.
class ConteudoArquivo {
public:
    // To be called once, before dados() and tamanho(). After it returns true there is at least one
    // byte, and verificarPly counts on that when it looks at the file's last one.
    bool abrir(const QString& caminho, QString* motivo) {
        m_arquivo.setFileName(caminho);
        if (!m_arquivo.open(QIODevice::ReadOnly)) return falhar(motivo, QStringLiteral("it cannot be opened"));
        m_tamanho = m_arquivo.size();
        if (m_tamanho == 0) return falhar(motivo, QStringLiteral("it is empty"));
        // map gives null where the file cannot be mapped, and the bytes are then read into m_copia
        // instead. The size comparison there catches a read that stopped early.
        m_dados = reinterpret_cast<const char*>(m_arquivo.map(0, m_tamanho));
        if (!m_dados) {
            m_copia = m_arquivo.readAll();
            if (m_copia.size() != m_tamanho) return falhar(motivo, QStringLiteral("it cannot be read"));
            m_dados = m_copia.constData();
        }
        return true;
    }
    // The pointer leads into the mapping or into m_copia, so it is good only while this object
    // lives. The lines and words cut from it are bound by the same limit.
    const char* dados() const { return m_dados; }
    qint64 tamanho() const { return m_tamanho; }

private:
    QFile m_arquivo;
    QByteArray m_copia;
    const char* m_dados = nullptr;
    qint64 m_tamanho = 0;
};

/// One line of `dados` from `pos` (without its line end); false at the end.
bool proximaLinha(const char* dados, qint64 tamanho, qint64& pos, const char*& inicio, qint64& comprimento) {
    // An empty line still returns true, with a length of 0; false means only that no bytes are
    // left.
    if (pos >= tamanho) return false;
    inicio = dados + pos;
    const void* fim = std::memchr(inicio, '\n', static_cast<std::size_t>(tamanho - pos));
    // The last line may have no '\n', and then runs to the end of the data.
    const qint64 n = fim ? static_cast<const char*>(fim) - inicio : tamanho - pos;
    // The position moves by the raw length, before the '\r' is taken off. For "ply\r\n" n is 4, so
    // `pos` goes 5 bytes on while the caller sees the 3 bytes of "ply".
    pos += n + (fim ? 1 : 0);
    comprimento = n;
    if (comprimento > 0 && inicio[comprimento - 1] == '\r') --comprimento;
    return true;
}

// '\n' is missing from the list because the lines given to separar have already been cut at it.
bool espaco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

/// The words of one line, as views into it.
struct Palavras {
    // Points into the line and has no terminating zero, so string functions that look for one
    // cannot be used on `p`.
    struct Vista {
        const char* p;
        int n;
    };
    QVector<Vista> lista;

    // Replaces the words of the line before, so one Palavras serves a whole file. Runs of
    // separators give no empty words: each view has n of at least 1, and callers read its first or
    // last character without testing.
    void separar(const char* p, qint64 n) {
        lista.clear();
        qint64 i = 0;
        while (i < n) {
            while (i < n && espaco(p[i])) ++i;
            const qint64 inicio = i;
            while (i < n && !espaco(p[i])) ++i;
            if (i > inicio) lista.push_back({p + inicio, static_cast<int>(i - inicio)});
        }
    }
    int tamanho() const { return lista.size(); }
    // An index past the last word gives false rather than an error, so callers may ask for word 1
    // without counting first. The lengths must agree too, which keeps "v" from matching "vt".
    bool igual(int k, const char* w) const {
        const std::size_t n = std::strlen(w);
        return k < lista.size() && static_cast<std::size_t>(lista[k].n) == n && std::memcmp(lista[k].p, w, n) == 0;
    }
    // Copies the word, so the result outlives the line. Unlike igual it does not test `k`: the
    // caller must have checked tamanho() first.
    QByteArray texto(int k) const { return QByteArray(lista[k].p, lista[k].n); }
};

// Takes a word only when all of it is a decimal integer that fits a long long: "12" passes, while
// "12a", "1.0" and an empty view fail.
bool lerInteiro(const Palavras::Vista& v, long long& x) {
    char buf[32];
    // strtoll needs a terminating zero, which a view lacks, hence the copy. One byte of the 32 is
    // kept for that zero, so a word of 32 characters or more is refused.
    if (v.n <= 0 || v.n >= static_cast<int>(sizeof buf)) return false;
    std::memcpy(buf, v.p, static_cast<std::size_t>(v.n));
    buf[v.n] = 0;
    char* fim = nullptr;
    // strtoll reports overflow only through errno and never clears it, so an older error would
    // otherwise be taken for one of this call.
    errno = 0;
    x = std::strtoll(buf, &fim, 10);
    return errno == 0 && fim == buf + v.n;
}

/// A whole word as a number, in the C form whatever the process's locale
/// (strtod would take "0.5" as 0 under a locale with a decimal comma).
bool lerReal(const Palavras::Vista& v, double& x) {
    const char* a = v.p;
    const char* b = v.p + v.n;
    // from_chars does not accept a leading '+', which these text formats may hold, so it is
    // stepped over. A lone "+" leaves nothing and is refused by the next test.
    if (a < b && *a == '+') ++a;
    if (a >= b) return false;
    // A value out of a double's range, such as 1e999, comes back as an error here, but the words
    // "inf" and "nan" are read as numbers. Callers that need a finite value must test for it
    // themselves.
    const auto r = std::from_chars(a, b, x);
    return r.ec == std::errc() && r.ptr == b;
}

/// One logical line of an OBJ file: a line ending in a backslash goes on
/// in the next one (joined in `junta`). `fisicas` counts the lines read.
bool proximaLinhaObj(const char* dados, qint64 tamanho, qint64& pos, QByteArray& junta, const char*& linha, qint64& n,
                     qint64& fisicas) {
    // `junta` belongs to the caller because `linha` may point into it on return. The line is
    // therefore good only until the next call, which clears it.
    junta.clear();
    const char* inicio = nullptr;
    qint64 m = 0;
    while (proximaLinha(dados, tamanho, pos, inicio, m)) {
        ++fisicas;
        if (m > 0 && inicio[m - 1] == '\\') {
            junta.append(inicio, static_cast<int>(m - 1));
            // The space stands for the line break, so "f 1 2\" followed by "3" becomes "f 1 2 3"
            // and not "f 1 23". It also leaves `junta` non-empty after any continuation, which the
            // test below relies on.
            junta.append(' ');
            continue;
        }
        // The usual case, a line with no continuation, is handed out as a view into the file
        // without copying.
        if (junta.isEmpty()) {
            linha = inicio;
            n = m;
        } else {
            junta.append(inicio, static_cast<int>(m));
            linha = junta.constData();
            n = junta.size();
        }
        return true;
    }
    return false;
}

// --- PLY ------------------------------------------------------------------------

/// The longest line VTK's PLY reader takes whole: it reads lines into a
/// buffer of 4096 bytes, and splits a longer one in two.
constexpr qint64 kLinhaPly = 4000;

// Nenhum has two uses: an unknown type name, which the header check refuses, and the mark of a
// scalar in PropriedadePly::contagem.
enum class TipoPly { Nenhum, Int8, Uint8, Int16, Uint16, Int32, Uint32, Float32, Float64 };

// Each type has an old and a sized name, as "uchar" and "uint8". The comparison is exact, so
// "Float" is unknown and gives Nenhum.
TipoPly tipoPly(const QByteArray& nome) {
    static const struct {
        const char* nome;
        TipoPly tipo;
    } tipos[] = {{"char", TipoPly::Int8},      {"int8", TipoPly::Int8},       {"uchar", TipoPly::Uint8},
                 {"uint8", TipoPly::Uint8},    {"short", TipoPly::Int16},     {"int16", TipoPly::Int16},
                 {"ushort", TipoPly::Uint16},  {"uint16", TipoPly::Uint16},   {"int", TipoPly::Int32},
                 {"int32", TipoPly::Int32},    {"uint", TipoPly::Uint32},     {"uint32", TipoPly::Uint32},
                 {"float", TipoPly::Float32},  {"float32", TipoPly::Float32}, {"double", TipoPly::Float64},
                 {"float64", TipoPly::Float64}};
    for (const auto& t : tipos)
        if (nome == t.nome) return t.tipo;
    return TipoPly::Nenhum;
}

// Gives 0 for Nenhum alone. The data walk divides by this size, which works because the header
// check lets no list through with an unknown item type.
int bytesPly(TipoPly t) {
    switch (t) {
        case TipoPly::Int8:
        case TipoPly::Uint8: return 1;
        case TipoPly::Int16:
        case TipoPly::Uint16: return 2;
        case TipoPly::Int32:
        case TipoPly::Uint32:
        case TipoPly::Float32: return 4;
        case TipoPly::Float64: return 8;
        case TipoPly::Nenhum: break;
    }
    return 0;
}

// Used for list counts and face indices, where a float type makes no sense. Nenhum is excluded
// too, so one call also refuses an unknown type name.
bool inteiroPly(TipoPly t) {
    return t != TipoPly::Float32 && t != TipoPly::Float64 && t != TipoPly::Nenhum;
}

// The two flags are worked out once, while the header is read, so that the data loops need not
// compare names for every value.
struct PropriedadePly {
    QByteArray nome;
    TipoPly tipo = TipoPly::Nenhum;      ///< of the value, or of a list's items
    TipoPly contagem = TipoPly::Nenhum;  ///< of a list's count; Nenhum for a scalar
    bool coordenada = false;             ///< x, y or z of the vertices
    bool indices = false;                ///< the faces' vertex list
};

struct ElementoPly {
    QByteArray nome;
    qint64 quantidade = 0;
    QVector<PropriedadePly> propriedades;
    /// Bytes of one instance at least (lists empty), binary files.
    qint64 minimoBytes() const {
        qint64 n = 0;
        // A list adds only the size of its count, since it may be empty. A face with a list of
        // uchar counts and int items thus takes 1 byte at least, and a vertex of three floats 12.
        for (const PropriedadePly& p : propriedades) n += bytesPly(p.contagem != TipoPly::Nenhum ? p.contagem : p.tipo);
        return n;
    }
};

/// A binary value of type `t` at `p`, in the file's byte order.
double valorBinario(const char* p, TipoPly t, bool trocar) {
    // The value may lie at any address in the file, so it is copied out before being read as a
    // wider type. The caller must have checked that bytesPly(t) bytes are left at `p`.
    unsigned char b[8];
    const int n = bytesPly(t);
    std::memcpy(b, p, static_cast<std::size_t>(n));
    // Mirrors the bytes in place: 00 00 01 02 becomes 02 01 00 00, which a little-endian machine
    // reads as the int 258. A single byte stays as it is, since n / 2 is 0.
    if (trocar)
        for (int i = 0; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
    switch (t) {
        // Each integer type here has at most 32 bits, and a double holds all of those exactly.
        // Counts and indices can therefore be compared as doubles without rounding.
        case TipoPly::Int8: return static_cast<std::int8_t>(b[0]);
        case TipoPly::Uint8: return b[0];
        case TipoPly::Int16: {
            std::int16_t v;
            std::memcpy(&v, b, 2);
            return v;
        }
        case TipoPly::Uint16: {
            std::uint16_t v;
            std::memcpy(&v, b, 2);
            return v;
        }
        case TipoPly::Int32: {
            std::int32_t v;
            std::memcpy(&v, b, 4);
            return v;
        }
        case TipoPly::Uint32: {
            std::uint32_t v;
            std::memcpy(&v, b, 4);
            return v;
        }
        case TipoPly::Float32: {
            float v;
            std::memcpy(&v, b, 4);
            return v;
        }
        case TipoPly::Float64: {
            double v;
            std::memcpy(&v, b, 8);
            return v;
        }
        case TipoPly::Nenhum: break;
    }
    return 0;
}

// The number 1 in two bytes has its 1 first in memory on a little-endian machine and its 0 first
// on a big-endian one.
bool bigEndianMaquina() {
    const std::uint16_t um = 1;
    unsigned char b;
    std::memcpy(&b, &um, 1);
    return b == 0;
}

QString nomeElemento(const ElementoPly& e) {
    return QString::fromLatin1(e.nome);
}

}  // namespace

// Runs in a fixed order: header lines, rules on the elements as a whole, counts against the file's
// size, then the data. The later steps use types and counts without testing them again, so a new
// property type or element rule must be checked in the header part.
bool verificarPly(const QString& caminho, QString* motivo) {
    ConteudoArquivo arquivo;
    if (!arquivo.abrir(caminho, motivo)) return false;
    const char* dados = arquivo.dados();
    const qint64 tamanho = arquivo.tamanho();
    qint64 pos = 0;
    const char* linha = nullptr;
    qint64 n = 0;
    Palavras w;

    // The header.
    if (!proximaLinha(dados, tamanho, pos, linha, n) || QByteArray(linha, static_cast<int>(n)).trimmed() != "ply")
        return falhar(motivo, QStringLiteral("it is not a PLY file"));
    // `trocar` is set only by the binary formats and read only when a binary value is taken.
    enum { Ascii, Binario } formato = Ascii;
    bool trocar = false;
    bool temFormato = false, fimCabecalho = false;
    QVector<ElementoPly> elementos;
    while (proximaLinha(dados, tamanho, pos, linha, n)) {
        if (n > kLinhaPly) return falhar(motivo, QStringLiteral("a header line is too long"));
        // VTK's reader splits a header line at spaces and tabs only: a line
        // this check would split at another control character (a form feed
        // between "property" and its type) means another header to VTK,
        // which then reads through an element it never made.
        for (qint64 i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(linha[i]);
            if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
                return falhar(motivo, QStringLiteral("a header line holds a control character"));
        }
        w.separar(linha, n);
        // VTK's reader compares the first word of every header line, and of
        // a line without one it reads a word it never set.
        if (w.tamanho() == 0) return falhar(motivo, QStringLiteral("its header holds an empty line"));
        // Comments are skipped only after the length and control character tests above, so those
        // rules hold for them as well.
        if (w.igual(0, "comment") || w.igual(0, "obj_info")) continue;
        if (w.igual(0, "end_header")) {
            // `pos` now stands just past the line end of end_header, where the data begin. Nothing
            // else may be read before the data walk.
            fimCabecalho = true;
            break;
        }
        if (w.igual(0, "format")) {
            if (w.tamanho() < 2) return falhar(motivo, QStringLiteral("its format line is incomplete"));
            if (w.igual(1, "ascii")) {
                formato = Ascii;
            } else if (w.igual(1, "binary_little_endian") || w.igual(1, "binary_big_endian")) {
                formato = Binario;
                // Bytes are swapped only when the file and the machine differ: a big-endian file
                // on a little-endian machine gives true, a little-endian one there gives false.
                trocar = w.igual(1, "binary_big_endian") != bigEndianMaquina();
            } else {
                return falhar(motivo,
                              QStringLiteral("its format \"%1\" is unknown").arg(QString::fromLatin1(w.texto(1))));
            }
            temFormato = true;
        } else if (w.igual(0, "element")) {
            long long q = -1;
            // The whole word must be a number from 0 to INT_MAX, so "8x", "-1" and 2147483648 are
            // refused. A count of 0 is taken here, and the rules below decide whether it may
            // stand.
            if (w.tamanho() < 3 || !lerInteiro(w.lista[2], q) || q < 0 || q > INT_MAX)
                return falhar(motivo, QStringLiteral("an element count of its header is not valid"));
            ElementoPly e;
            e.nome = w.texto(1);
            e.quantidade = q;
            elementos.push_back(e);
        } else if (w.igual(0, "property")) {
            // A property line belongs to the element line before it, and last() further down needs
            // the list to hold one.
            if (elementos.isEmpty()) return falhar(motivo, QStringLiteral("a property comes before any element"));
            PropriedadePly p;
            if (w.igual(1, "list")) {
                if (w.tamanho() < 5) return falhar(motivo, QStringLiteral("a list property is incomplete"));
                p.contagem = tipoPly(w.texto(2));
                p.tipo = tipoPly(w.texto(3));
                p.nome = w.texto(4);
                // The item type may be a float, since lists other than the face indices can hold
                // such values. The count must be an integer type.
                if (!inteiroPly(p.contagem) || p.tipo == TipoPly::Nenhum)
                    return falhar(motivo, QStringLiteral("a list property has an unknown type"));
            } else {
                if (w.tamanho() < 3) return falhar(motivo, QStringLiteral("a property is incomplete"));
                p.tipo = tipoPly(w.texto(1));
                p.nome = w.texto(2);
                if (p.tipo == TipoPly::Nenhum)
                    return falhar(
                        motivo,
                        QStringLiteral("the property \"%1\" has an unknown type").arg(QString::fromLatin1(p.nome)));
            }
            ElementoPly& e = elementos.last();
            // Only a scalar counts as a coordinate: a list that happens to be named "x" leaves the
            // vertex without an x.
            p.coordenada = e.nome == "vertex" && p.contagem == TipoPly::Nenhum &&
                           (p.nome == "x" || p.nome == "y" || p.nome == "z");
            p.indices = e.nome == "face" && p.contagem != TipoPly::Nenhum &&
                        (p.nome == "vertex_indices" || p.nome == "vertex_index");
            if (p.indices && !inteiroPly(p.tipo))
                return falhar(motivo, QStringLiteral("its face indices are not integers"));
            e.propriedades.push_back(p);
        } else {
            return falhar(motivo, QStringLiteral("its header holds an unknown line \"%1\"")
                                      .arg(QString::fromLatin1(w.texto(0).left(40))));
        }
    }
    if (!fimCabecalho) return falhar(motivo, QStringLiteral("its header has no end"));
    if (!temFormato) return falhar(motivo, QStringLiteral("its header names no format"));

    // An element without properties takes no bytes and is never read, but
    // VTK's reader frees the property list it never made for it, even for
    // an element of none.
    for (const ElementoPly& e : elementos)
        if (e.propriedades.empty())
            return falhar(
                motivo,
                QStringLiteral("its element \"%1\" has no properties").arg(QString::fromLatin1(e.nome.left(40))));
    // Stays -1 when there is no vertex element, so the one test after the loop covers both a
    // missing element and a count of 0. Being known before the data are read, the total also
    // serves files whose faces come before their vertices.
    qint64 vertices = -1;
    for (const ElementoPly& e : elementos) {
        if (e.nome != "vertex") continue;
        // Each of x, y and z once: VTK's reader looks each up by name, and
        // a vertex of "z, y, z" counts three coordinates without an x (VTK
        // then reads through a null element).
        int vistas[3] = {0, 0, 0};
        // The letters x, y and z follow each other, so the subtraction gives 0, 1 and 2. The flag
        // guarantees that the name is one of the three.
        for (const PropriedadePly& p : e.propriedades)
            if (p.coordenada) ++vistas[p.nome[0] - 'x'];
        if (vistas[0] != 1 || vistas[1] != 1 || vistas[2] != 1)
            return falhar(motivo, QStringLiteral("its vertices have no x, y and z"));
        vertices = e.quantidade;
    }
    if (vertices <= 0) return falhar(motivo, QStringLiteral("it holds no vertices"));
    // VTK's reader reads the faces' corners from a list named vertex_indices
    // or vertex_index only; faces without one it frees a list it never
    // read, and the process goes down.
    for (const ElementoPly& e : elementos) {
        // An element of no faces has no list to read, so it may go without the index property.
        if (e.nome != "face" || e.quantidade == 0) continue;
        bool temIndices = false;
        for (const PropriedadePly& p : e.propriedades) temIndices = temIndices || p.indices;
        if (!temIndices) return falhar(motivo, QStringLiteral("its faces have no vertex index list"));
    }

    // The header's counts against what the file holds.
    const qint64 corpo = tamanho - pos;
    if (formato == Binario) {
        qint64 minimo = 0;
        for (const ElementoPly& e : elementos) {
            const qint64 b = e.minimoBytes();
            // The division avoids a product of the announced count before that count is known to
            // fit. With 100 bytes of data and vertices of 12 bytes, 100 / 12 is 8: 8 vertices pass
            // and 9 are refused.
            if (b > 0 && e.quantidade > (corpo - minimo) / b)
                return falhar(motivo, QStringLiteral("its header announces %1 %2 elements, more than its %3 bytes "
                                                     "hold")
                                          .arg(e.quantidade)
                                          .arg(nomeElemento(e))
                                          .arg(tamanho));
            // What passed the test fits in the bytes left, so `minimo` never goes beyond `corpo`
            // and the next element is measured against the rest. In the example above, 8 vertices
            // leave 4 bytes for the faces.
            minimo += b * e.quantidade;
        }
    } else {
        // ASCII has no fixed size per element, so the counts are added up and compared as lines.
        // The extra 1 in the test leaves room for a last line without its end: 10 bytes allow up
        // to 6 elements.
        qint64 minimo = 0;
        for (const ElementoPly& e : elementos) minimo += e.quantidade;
        // Every element takes a line of two bytes at least.
        if (minimo > corpo / 2 + 1)
            return falhar(motivo, QStringLiteral("its header announces %1 elements, more than its %2 bytes hold")
                                      .arg(minimo)
                                      .arg(tamanho));
    }

    // The data, element by element.
    bool semFimDeLinha = false;
    for (const ElementoPly& e : elementos) {
        for (qint64 k = 0; k < e.quantidade; ++k) {
            // `k` counts from 0, so "vertex 7 of 10" means that 7 whole ones came before it. In an
            // ASCII file the same reason is given for a line with fewer words than its properties
            // need.
            const auto curto = [&] {
                return falhar(motivo, QStringLiteral("it ends inside %1 %2 of %3 (the file is cut short)")
                                          .arg(nomeElemento(e))
                                          .arg(k)
                                          .arg(e.quantidade));
            };
            if (formato == Binario) {
                for (const PropriedadePly& p : e.propriedades) {
                    if (p.contagem == TipoPly::Nenhum) {
                        const int b = bytesPly(p.tipo);
                        // The header test counted lists as empty, so real lists may use up bytes
                        // that later values were expected to have. Each read therefore checks the
                        // bytes left again.
                        if (tamanho - pos < b) return curto();
                        const double v = valorBinario(dados + pos, p.tipo, trocar);
                        // Only x, y and z must be finite; other values, such as a normal or a
                        // quality, are stepped over whatever they hold.
                        if (p.coordenada && !std::isfinite(v))
                            return falhar(motivo, QStringLiteral("vertex %1 has a coordinate that is not a finite "
                                                                 "number")
                                                      .arg(k));
                        pos += b;
                        continue;
                    }
                    const int bc = bytesPly(p.contagem);
                    if (tamanho - pos < bc) return curto();
                    const double itens = valorBinario(dados + pos, p.contagem, trocar);
                    pos += bc;
                    const int bi = bytesPly(p.tipo);
                    // Comparing with the number of items that still fit comes before the
                    // conversion to an integer and before any item is read. A count of 3 four-byte
                    // indices with 10 bytes left is refused, since 10 / 4 is 2. Negative counts,
                    // possible with signed types, go the same way.
                    if (itens < 0 || itens > static_cast<double>((tamanho - pos) / bi)) return curto();
                    const qint64 m = static_cast<qint64>(itens);
                    if (p.indices)
                        for (qint64 j = 0; j < m; ++j) {
                            const double v = valorBinario(dados + pos + j * bi, p.tipo, trocar);
                            // PLY indices count from 0, so with 8 vertices the last valid one is
                            // 7.
                            if (v < 0 || v >= static_cast<double>(vertices))
                                return falhar(motivo, QStringLiteral("face %1 names vertex %2, but there are %3 "
                                                                     "vertices")
                                                          .arg(k)
                                                          .arg(static_cast<qint64>(v))
                                                          .arg(vertices));
                        }
                    // Moves past the whole list, whether its items were checked as indices or not,
                    // so that the next property starts at the right byte.
                    pos += m * bi;
                }
                continue;
            }
            // ASCII: one line per element, read whole as VTK reads it.
            if (!proximaLinha(dados, tamanho, pos, linha, n)) return curto();
            // VTK's reader frees a pointer it never set when the line it
            // needs last has no line end (told once the lines are read, so
            // that a cut file says it is cut).
            semFimDeLinha = pos >= tamanho && dados[tamanho - 1] != '\n';
            if (n > kLinhaPly)
                return falhar(motivo, QStringLiteral("the line of %1 %2 is too long").arg(nomeElemento(e)).arg(k));
            w.separar(linha, n);
            // The next word to use. It runs on across the properties of one element, because lists
            // make the place of later values vary from line to line.
            int i = 0;
            for (const PropriedadePly& p : e.propriedades) {
                if (p.contagem == TipoPly::Nenhum) {
                    double v = 0;
                    if (i >= w.tamanho()) return curto();
                    if (!lerReal(w.lista[i++], v) || (p.coordenada && !std::isfinite(v)))
                        return falhar(motivo, QStringLiteral("%1 %2 holds a value that is not a finite number")
                                                  .arg(nomeElemento(e))
                                                  .arg(k));
                    continue;
                }
                long long itens = 0;
                if (i >= w.tamanho()) return curto();
                if (!lerInteiro(w.lista[i++], itens) || itens < 0)
                    return falhar(
                        motivo, QStringLiteral("%1 %2 has a list count that is not valid").arg(nomeElemento(e)).arg(k));
                // Tested before the loop, which takes words without looking at how many there are.
                // The line "3 0 1" has 2 words after its count, fewer than the 3 it promises.
                if (itens > w.tamanho() - i) return curto();
                for (long long j = 0; j < itens; ++j) {
                    const Palavras::Vista& v = w.lista[i++];
                    if (!p.indices) {
                        double x;
                        if (!lerReal(v, x))
                            return falhar(
                                motivo,
                                QStringLiteral("%1 %2 holds a value that is not a number").arg(nomeElemento(e)).arg(k));
                        continue;
                    }
                    long long indice = -1;
                    // The index is read as an integer and not as a real number, so "1.0" is
                    // refused here even though lerReal would take it.
                    if (!lerInteiro(v, indice) || indice < 0 || indice >= vertices)
                        return falhar(motivo, QStringLiteral("face %1 names vertex %2, but there are %3 vertices")
                                                  .arg(k)
                                                  .arg(QString::fromLatin1(QByteArray(v.p, v.n)))
                                                  .arg(vertices));
                }
            }
        }
    }
    // The flag is written anew for each ASCII element line, so it tells about the last one read;
    // in a binary file it stays false.
    if (semFimDeLinha) return falhar(motivo, QStringLiteral("its last line has no line end"));
    return true;
}

// --- OBJ --------------------------------------------------------------------------

bool verificarObj(const QString& caminho, QString* motivo) {
    ConteudoArquivo arquivo;
    if (!arquivo.abrir(caminho, motivo)) return false;
    const char* dados = arquivo.dados();
    const qint64 tamanho = arquivo.tamanho();
    qint64 pos = 0;
    qint64 n = 0;
    Palavras w;
    QByteArray junta;
    // Counts read so far, and the largest positive index of each kind (a
    // positive index may name an entry read later).
    qint64 v = 0, vt = 0, vn = 0;
    // The largest index is enough to judge them all: if it names an entry, so does every smaller
    // positive one. The line it was found on is kept beside it for the message, since the check
    // comes after the last line.
    qint64 maiorV = 0, maiorVt = 0, maiorVn = 0;
    qint64 linhaMaior = 0, linhaMaiorVt = 0, linhaMaiorVn = 0;
    qint64 celulas = 0;
    qint64 numeroLinha = 0;
    const char* linha = nullptr;
    while (proximaLinhaObj(dados, tamanho, pos, junta, linha, n, numeroLinha)) {
        w.separar(linha, n);
        const auto recusar = [&](const QString& texto) {
            return falhar(motivo, QStringLiteral("line %1: %2").arg(numeroLinha).arg(texto));
        };
        // Needs the keyword and at least `quantas` numbers after it. Further words, such as a
        // fourth coordinate, are not looked at.
        const auto coordenadas = [&](int quantas) {
            if (w.tamanho() < quantas + 1) return false;
            for (int k = 1; k <= quantas; ++k) {
                double x;
                if (!lerReal(w.lista[k], x) || !std::isfinite(x)) return false;
            }
            return true;
        };
        // Blank lines and comments need no check. The count must be tested first, since an empty
        // line has no word 0. Lines with a keyword none of the branches name, such as "usemtl" or
        // "g", pass through in the same way.
        if (w.tamanho() == 0 || w.lista[0].p[0] == '#') {
        } else if (w.igual(0, "v")) {
            if (!coordenadas(3)) return recusar(QStringLiteral("a vertex without three finite coordinates"));
            ++v;
        } else if (w.igual(0, "vt")) {
            if (!coordenadas(2)) return recusar(QStringLiteral("a texture coordinate without two finite numbers"));
            ++vt;
        } else if (w.igual(0, "vn")) {
            if (!coordenadas(3)) return recusar(QStringLiteral("a normal without three finite numbers"));
            ++vn;
        } else if (w.igual(0, "f") || w.igual(0, "l") || w.igual(0, "p")) {
            if (w.tamanho() < 2) return recusar(QStringLiteral("a face without vertices"));
            // Each entry is judged alone, so entries of different forms in one face are not
            // compared with each other.
            for (int k = 1; k < w.tamanho(); ++k) {
                const Palavras::Vista& entrada = w.lista[k];
                // VTK's reader scans an entry with sscanf, whose %d skips
                // spaces: "1/ 2" is vertex 1 with texture coordinate 2 to
                // it, read from the next entry and never counted here.
                if (entrada.p[entrada.n - 1] == '/')
                    return recusar(QStringLiteral("a face entry \"%1\" that ends in a slash")
                                       .arg(QString::fromLatin1(QByteArray(entrada.p, entrada.n))));
                // v, v/vt, v//vn or v/vt/vn.
                int parte = 0;
                // `de` is where the current index starts inside the entry, and `parte` is how many
                // have been seen.
                int de = 0;
                // Runs one step past the end, so that the end of the entry closes the last index
                // as a slash would. In "7//3" the slashes close "7" and an empty part, and the end
                // closes "3".
                for (int c = 0; c <= entrada.n; ++c) {
                    if (c < entrada.n && entrada.p[c] != '/') continue;
                    if (parte > 2) return recusar(QStringLiteral("a face entry with more than three indices"));
                    const Palavras::Vista indice{entrada.p + de, c - de};
                    de = c + 1;
                    const int qual = parte++;
                    // Only the texture and normal places may be empty. An empty vertex place, as
                    // in "/2", goes on to lerInteiro, which refuses it.
                    if (indice.n == 0 && qual > 0) continue;
                    long long x = 0;
                    if (!lerInteiro(indice, x) || x == 0)
                        return recusar(QStringLiteral("a face index \"%1\" that names nothing")
                                           .arg(QString::fromLatin1(QByteArray(indice.p, indice.n))));
                    // A negative index counts back from what has been read up to this line, so it
                    // can be judged at once. After 4 vertices, -1 names the fourth and -4 the
                    // first, while -5 reaches too far.
                    const qint64 lidos = qual == 0 ? v : qual == 1 ? vt : vn;
                    if (x < 0 && -x > lidos)
                        return recusar(QStringLiteral("the face index %1 reaches before the first of %2 entries")
                                           .arg(x)
                                           .arg(lidos));
                    if (x > 0) {
                        qint64& maior = qual == 0 ? maiorV : qual == 1 ? maiorVt : maiorVn;
                        qint64& onde = qual == 0 ? linhaMaior : qual == 1 ? linhaMaiorVt : linhaMaiorVn;
                        // Strictly greater, so the message names the first line that used the
                        // largest index and not a later repeat.
                        if (x > maior) {
                            maior = x;
                            onde = numeroLinha;
                        }
                    }
                }
            }
            ++celulas;
        }
    }
    // Shared by the three kinds of index. OBJ indices count from 1, so 8 vertices allow an index
    // of 8, and 9 is refused with the line that named it.
    const auto alem = [&](qint64 maior, qint64 onde, qint64 lidos, const char* tipo) {
        return falhar(motivo, QStringLiteral("line %1: the face index %2 is beyond the %3 %4 of the file")
                                  .arg(onde)
                                  .arg(maior)
                                  .arg(lidos)
                                  .arg(QLatin1String(tipo)));
    };
    if (maiorV > v) return alem(maiorV, linhaMaior, v, "vertices");
    if (maiorVt > vt) return alem(maiorVt, linhaMaiorVt, vt, "texture coordinates");
    if (maiorVn > vn) return alem(maiorVn, linhaMaiorVn, vn, "normals");
    if (v == 0) return falhar(motivo, QStringLiteral("it holds no vertices"));
    if (celulas == 0 && v == 0) return falhar(motivo, QStringLiteral("it holds nothing to draw"));
    return true;
}

// --- MTL --------------------------------------------------------------------------

bool dentroDaPasta(const QString& arquivo, const QString& pasta) {
    // canonicalFilePath resolves links and "..", and gives an empty string for a path that does
    // not exist. The emptiness tests below turn that into false, for the folder as well as the
    // file.
    const QString base = QFileInfo(pasta).canonicalFilePath();
    // A relative name is taken from `pasta`, not from the process's working directory.
    const QFileInfo fi(QDir::isAbsolutePath(arquivo) ? arquivo : QDir(pasta).filePath(arquivo));
    const QString real = fi.canonicalFilePath();
    // The added slash makes the match end at a folder name: without it "/m/car2/a.png" would count
    // as inside "/m/car".
    return !base.isEmpty() && !real.isEmpty() && real.startsWith(base + QLatin1Char('/'));
}

// Judges where the texture names lead, not whether the textures exist: a missing file inside the
// folder is accepted.
bool verificarMaterial(const QString& caminho, const QString& pasta, QString* motivo) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return falhar(motivo, QStringLiteral("its material file cannot be opened"));
    const QByteArray dados = f.readAll();
    qint64 pos = 0;
    const char* inicio = nullptr;
    qint64 n = 0;
    Palavras w;
    qint64 numero = 0;
    while (proximaLinha(dados.constData(), dados.size(), pos, inicio, n)) {
        ++numero;
        w.separar(inicio, n);
        if (w.tamanho() < 2) continue;
        // Keywords are compared in lower case, so "map_Kd" and "MAP_KD" are both taken as texture
        // lines.
        const QByteArray chave = w.texto(0).toLower();
        if (!chave.startsWith("map_") && chave != "bump" && chave != "disp" && chave != "decal" && chave != "refl")
            continue;
        const QString nome = QString::fromUtf8(w.texto(w.tamanho() - 1));
        // Resolves ".." in the text alone, which also works for files that do not exist. With the
        // folder "/m/car", the name "../a.png" becomes "/m/a.png" and fails the prefix test below.
        const QString limpo = QDir::cleanPath(QDir(pasta).filePath(nome));
        // A backslash separates folders on Windows but is an ordinary character elsewhere, where
        // cleanPath would leave "..\a.png" unresolved. Names holding one are refused on every
        // platform.
        const bool fora = QDir::isAbsolutePath(nome) || nome.contains(QLatin1Char('\\')) ||
                          !limpo.startsWith(QDir::cleanPath(pasta) + QLatin1Char('/'));
        // The text test cannot see links, so a texture that exists is also checked by its real
        // path. The existence test is needed because dentroDaPasta is false for a missing file,
        // which would refuse it.
        if (fora || (QFileInfo::exists(limpo) && !dentroDaPasta(limpo, pasta)))
            return falhar(motivo, QStringLiteral("its material file (line %1) names the texture \"%2\" outside the "
                                                 "model's folder")
                                      .arg(numero)
                                      .arg(nome));
    }
    return true;
}

// --- STL --------------------------------------------------------------------------

bool verificarStl(const QString& caminho, QString* motivo) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return falhar(motivo, QStringLiteral("it cannot be opened"));
    const QByteArray dados = f.readAll();
    if (dados.isEmpty()) return falhar(motivo, QStringLiteral("it is empty"));
    // The callback drops each triangle, since only the result of the walk matters here. Using the
    // same walk as the reader keeps the two from disagreeing about which files are valid. Its
    // false carries no detail, so one reason covers broken grammar, numbers that are not finite
    // and a file without triangles.
    if (!percorrerStl(dados, [](const double*) {}))
        return falhar(motivo, QStringLiteral("it is damaged or holds no triangles"));
    return true;
}

}  // namespace ozra::plataforma

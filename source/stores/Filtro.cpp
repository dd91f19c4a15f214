/*
 * Converts a volume filter between memory and its binary, text and JSON forms. The two shifting
 * readers fetch the installation's shift, parse settings and points while adding it, store it in
 * deslocamento, mend the lock flag, take the path as name and sort. Saving goes back through
 * corpoBinario, which subtracts that stored value, so the points and deslocamento must change
 * together. Text input runs through a tokenizer in which one bad token ends all later reads, while
 * a binary record is laid over an image of the current fields.
 */
#include "stores/Filtro.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "stores/LeituraJson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSettings>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <type_traits>

using namespace ozra::binario;

namespace {

// One byte per character, so a field of width 10 holds 9 characters and its closing NUL.
constexpr auto kLatin1 = Codificacao::Latin1;

/// Reads the white-space separated numbers of the text form in order. A
/// token that is not a number ends the data, as a C stream would stop there.
class LeitorNumeros {
public:
    // Splits the whole text up front into copied tokens, so the reader does not depend on the
    // caller's buffer afterwards.
    explicit LeitorNumeros(const QByteArray& texto) {
        const char* p = texto.constData();
        const char* fim = p + texto.size();
        // The casts to unsigned char are needed because isspace is undefined for negative char
        // values, which bytes above 127 can be.
        while (p < fim) {
            while (p < fim && std::isspace(static_cast<unsigned char>(*p))) ++p;
            const char* ini = p;
            while (p < fim && !std::isspace(static_cast<unsigned char>(*p))) ++p;
            // Trailing white space leaves p equal to ini at the end of the text; the test keeps
            // that from becoming an empty token, which would read as a bad number.
            if (p > ini) m_tokens.push_back(QByteArray(ini, static_cast<int>(p - ini)));
        }
    }

    bool fim() const { return m_i >= m_tokens.size(); }

    // On failure v is left untouched, so callers can pass a field directly and keep its earlier
    // value.
    bool real(double& v) {
        if (fim()) return false;
        bool ok = false;
        const double d = m_tokens[m_i].toDouble(&ok);
        if (!ok) {
            // Moving the cursor to the end makes each later read fail too, so values after a bad
            // token cannot slip into the wrong fields.
            m_i = m_tokens.size();
            return false;
        }
        ++m_i;
        v = d;
        return true;
    }

    // Takes one whole token: "1.7" fails as an integer, is read as a real and gives 1, and the
    // ".7" is not left over for the next read.
    bool inteiro(int& v) {
        if (fim()) return false;
        bool ok = false;
        int n = m_tokens[m_i].toInt(&ok);
        if (!ok) {
            // "%d" stops at a decimal point; take the whole part of a real.
            const double d = m_tokens[m_i].toDouble(&ok);
            // The range is tested before the cast, because converting an infinite, NaN or too
            // large double to int is undefined.
            ok = ok && std::isfinite(d) && std::fabs(d) < 2147483647.0;
            n = ok ? static_cast<int>(d) : 0;
        }
        if (!ok) {
            m_i = m_tokens.size();
            return false;
        }
        ++m_i;
        v = n;
        return true;
    }

private:
    std::vector<QByteArray> m_tokens;
    std::size_t m_i = 0;
};

/// Reads a value; a missing one keeps the field (C reader) or becomes 0
/// (raw reader).
template <class T>
void lerValor(LeitorNumeros& l, T& campo, bool zerarFaltantes) {
    // The field's type picks the parser: int fields accept a real and drop its fraction, the
    // others are read as doubles.
    if constexpr (std::is_same<T, int>::value) {
        int v = 0;
        if (l.inteiro(v))
            campo = v;
        else if (zerarFaltantes)
            campo = 0;
    } else {
        double v = 0;
        if (l.real(v))
            campo = v;
        else if (zerarFaltantes)
            campo = 0;
    }
}

// A missing, unreadable or negative count becomes 0, so the loops that use it do not run; "-3"
// gives an empty list.
int contagem(LeitorNumeros& l) {
    int n = 0;
    if (!l.inteiro(n)) return 0;
    return std::max(n, 0);
}

// Appends to the three lists, so callers clear them first. The values have no names in the file:
// the order of the reads below is the format, and moving one would shift the meaning of those
// after it.
void lerFormaTexto(Filtro& f, LeitorNumeros& l, bool zerarFaltantes, double desloc) {
    // Points: a count larger than the data present yields the points present;
    // a point cut by the end of the data keeps 0 in its missing values, and
    // one whose first value is not there is not a point.
    for (int k = contagem(l); k > 0 && !l.fim(); --k) {
        PontoCor p;
        // Only the first value decides whether there is a point; the reads below ignore their
        // results so that a cut point is still kept.
        if (!l.real(p.x)) break;
        l.real(p.r);
        l.real(p.g);
        l.real(p.b);
        l.real(p.midpoint);
        l.real(p.sharpness);
        p.x += desloc;
        f.color.push_back(p);
    }
    for (int lista = 0; lista < 2; ++lista) {
        auto& destino = lista == 0 ? f.scalarOpacity : f.gradientOpacity;
        // The shift is in voxel units and belongs to scalar values; adding a constant to all
        // voxels does not change their gradients, so the gradient list gets 0.
        const double d = lista == 0 ? desloc : 0.0;
        for (int k = contagem(l); k > 0 && !l.fim(); --k) {
            PontoOpacidade p;
            if (!l.real(p.x)) break;
            l.real(p.y);
            l.real(p.midpoint);
            l.real(p.sharpness);
            p.x += d;
            destino.push_back(p);
        }
    }
    // From here zerarFaltantes decides what a short file does: false keeps the record's present
    // settings, true sets the absent ones to 0.
    lerValor(l, f.interpolationType, zerarFaltantes);
    lerValor(l, f.shade, zerarFaltantes);
    lerValor(l, f.ambient, zerarFaltantes);
    lerValor(l, f.diffuse, zerarFaltantes);
    lerValor(l, f.specular, zerarFaltantes);
    lerValor(l, f.specularPower, zerarFaltantes);
    lerValor(l, f.scalarOpacityUnitDistance, zerarFaltantes);
    lerValor(l, f.disableGradientOpacity, zerarFaltantes);
    lerValor(l, f.clamping, zerarFaltantes);
    lerValor(l, f.colorSpace, zerarFaltantes);
    // The background line is optional.
    for (double& c : f.background) lerValor(l, c, zerarFaltantes);
}

// Any byte other than the two known flags, including the 0 of an unfilled record, counts as not
// locked.
void corrigirBloqueio(Filtro& f) {
    if (f.bloqueado != 'F' && f.bloqueado != 'V') f.bloqueado = 'F';
}

// Cuts the Latin-1 form rather than the QString, so text from JSON is held to the same byte widths
// as text from a binary record.
QString textoCortado(const QString& s, std::size_t largura) {
    return QString::fromLatin1(cortarTexto(s, largura, kLatin1));
}

}  // namespace

Filtro::Filtro() = default;

// --- binary record ----------------------------------------------------------

QByteArray Filtro::registroBinario() const {
    // Built in a plain buffer: GCC's overflow check misreads writes through a
    // freshly allocated QByteArray's data().
    std::vector<char> img(tamanhoRegistro, '\0');
    // The buffer starts zeroed, so the bytes that no field covers (260 to 263 and 289 to 319) have
    // a fixed value and equal records give equal images.
    char* d = img.data();
    gravarTexto(d, posNome, larguraNome, nome, kLatin1);
    gravarI32(d, posInterpolationType, interpolationType);
    gravarI32(d, posShade, shade);
    gravarF64(d, posAmbient, ambient);
    gravarF64(d, posDiffuse, diffuse);
    gravarF64(d, posSpecular, specular);
    gravarF64(d, posSpecularPower, specularPower);
    gravarF64(d, posScalarOpacityUnitDistance, scalarOpacityUnitDistance);
    gravarI32(d, posDisableGradientOpacity, disableGradientOpacity);
    gravarI32(d, posClamping, clamping);
    gravarI32(d, posColorSpace, colorSpace);
    for (std::size_t i = 0; i < 3; ++i) gravarF64(d, posBackground + 8 * i, background[i]);
    d[posBloqueado] = bloqueado;
    gravarTexto(d, posVersao, larguraVersao, versao, kLatin1);
    gravarTexto(d, posTag, larguraTag, tag, kLatin1);
    gravarTexto(d, posDescricao, larguraDescricao, descricao, kLatin1);
    // Copies at most 500 of the 501 bytes, which leaves the record's last byte, 635 + 500 = 1135,
    // as the closing NUL.
    const int nr = std::min<int>(reservado.size(), static_cast<int>(larguraReservado) - 1);
    if (nr > 0) std::memcpy(d + posReservado, reservado.constData(), static_cast<std::size_t>(nr));
    return QByteArray(img.data(), static_cast<int>(img.size()));
}

void Filtro::lerRegistroBinario(const char* dados, std::size_t n, bool antigo) {
    // Starting from the current record's own image is what lets fields beyond a short input keep
    // their values: with n = 216, the name through ambient are replaced and diffuse onwards
    // survives.
    QByteArray img = registroBinario();
    img.detach();
    const std::size_t limite = antigo ? tamanhoRegistroAntigo : tamanhoRegistro;
    // Bounded by the layout as well as by n, so a caller may pass a longer buffer without later
    // bytes entering the record.
    std::memcpy(img.data(), dados, std::min(n, limite));
    const char* d = img.constData();
    nome = lerTexto(d, posNome, larguraNome, kLatin1);
    interpolationType = lerI32(d, posInterpolationType);
    shade = lerI32(d, posShade);
    ambient = lerF64(d, posAmbient);
    diffuse = lerF64(d, posDiffuse);
    specular = lerF64(d, posSpecular);
    specularPower = lerF64(d, posSpecularPower);
    scalarOpacityUnitDistance = lerF64(d, posScalarOpacityUnitDistance);
    disableGradientOpacity = lerI32(d, posDisableGradientOpacity);
    clamping = lerI32(d, posClamping);
    colorSpace = lerI32(d, posColorSpace);
    for (std::size_t i = 0; i < 3; ++i) background[i] = lerF64(d, posBackground + 8 * i);
    bloqueado = d[posBloqueado];
    // In the old layout bytes 320 to 415 do not hold the marker, tag and description, though they
    // now lie over those places in the image; returning here keeps them out of the fields.
    if (antigo) return;
    versao = lerTexto(d, posVersao, larguraVersao, kLatin1);
    tag = lerTexto(d, posTag, larguraTag, kLatin1);
    descricao = lerTexto(d, posDescricao, larguraDescricao, kLatin1);
    // The text ends at its first NUL; when the field has none, 500 bytes are taken, the most
    // registroBinario can write back.
    const void* nul = std::memchr(d + posReservado, 0, larguraReservado);
    const std::size_t nr =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - (d + posReservado)) : larguraReservado - 1;
    reservado = QByteArray(d + posReservado, static_cast<int>(nr));
}

// Lists are cleared before anything is read, so data that ends early leaves the remaining lists
// empty instead of holding points of the previous filter.
std::size_t Filtro::lerPontosBinario(const char* dados, std::size_t n, double deslocamentoX) {
    color.clear();
    scalarOpacity.clear();
    gradientOpacity.clear();
    std::size_t pos = 0;
    const auto lerContagem = [&](std::int64_t& c) {
        // Both sizes are unsigned, so this test relies on pos never passing n; a larger pos would
        // wrap to a huge remainder.
        if (n - pos < 4) return false;
        c = lerI32(dados, pos);
        pos += 4;
        return true;
    };
    std::int64_t c = 0;
    if (!lerContagem(c)) return pos;
    // The stored count is limited by the bytes left: a count of 5 with 100 bytes remaining reads
    // two 48-byte points.
    for (std::size_t k = registrosPresentes(c, static_cast<std::int64_t>(n - pos), PontoCor::tamanhoArquivo); k > 0;
         --k) {
        PontoCor p = PontoCor::deBytes(dados + pos);
        p.x += deslocamentoX;
        color.push_back(p);
        pos += PontoCor::tamanhoArquivo;
    }
    for (int lista = 0; lista < 2; ++lista) {
        if (!lerContagem(c)) return pos;
        auto& destino = lista == 0 ? scalarOpacity : gradientOpacity;
        const double d = lista == 0 ? deslocamentoX : 0.0;
        for (std::size_t k = registrosPresentes(c, static_cast<std::int64_t>(n - pos), PontoOpacidade::tamanhoArquivo);
             k > 0; --k) {
            PontoOpacidade p = PontoOpacidade::deBytes(dados + pos);
            p.x += d;
            destino.push_back(p);
            pos += PontoOpacidade::tamanhoArquivo;
        }
    }
    return pos;
}

// With semDeslocamento, a point stored at 100 and loaded with shift 24 sits at 124 in memory and
// is written as 100 again. Without it the x values go out as they are in memory.
QByteArray Filtro::corpoBinario(bool semDeslocamento) const {
    const double d = semDeslocamento ? static_cast<double>(deslocamento) : 0.0;
    QByteArray r = registroBinario();
    const auto anexarContagem = [&r](std::size_t c) {
        char b[4];
        gravarI32(b, 0, static_cast<std::int32_t>(c));
        r.append(b, 4);
    };
    anexarContagem(color.size());
    // Iterates over copies, so taking the shift off for the file leaves the points in memory
    // shifted.
    for (PontoCor p : color) {
        char b[PontoCor::tamanhoArquivo];
        p.x -= d;
        p.paraBytes(b);
        r.append(b, sizeof b);
    }
    for (int lista = 0; lista < 2; ++lista) {
        const auto& origem = lista == 0 ? scalarOpacity : gradientOpacity;
        // Mirrors the readers: gradient points never received the shift, so none is taken off.
        const double dl = lista == 0 ? d : 0.0;
        anexarContagem(origem.size());
        for (PontoOpacidade p : origem) {
            char b[PontoOpacidade::tamanhoArquivo];
            p.x -= dl;
            p.paraBytes(b);
            r.append(b, sizeof b);
        }
    }
    return r;
}

bool Filtro::pareceDocumento(const char* dados, std::size_t n) {
    const void* nul = std::memchr(dados, 0, n);
    const std::size_t t = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - dados) : n;
    // fromRawData wraps the bytes without copying, which is enough for a search that ends before
    // dados can go away.
    return QByteArray::fromRawData(dados, static_cast<int>(t)).contains("DOCTYPE");
}

// Read again on each call, so a load uses the shift found at that moment, while records loaded
// earlier keep their own in deslocamento.
int Filtro::lerDeslocamentoAparelho() {
    const QString caminho =
        ozra::plataforma::caminhoExistenteOu(configuracaoGlobal()->pastaBase + QStringLiteral("/ozradx.ini"));
    if (!QFileInfo::exists(caminho)) return 0;
    QSettings ini(caminho, QSettings::IniFormat);
    bool ok = false;
    // Surrounding blanks are accepted, but the rest must be a whole number: " 24 " gives 24 and
    // "1.5" gives 0.
    const int v = ini.value(QStringLiteral("Config/shift")).toString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

// --- readers ----------------------------------------------------------------

bool Filtro::carregar(const QString& caminho) {
    if (caminho.endsWith(QLatin1String(".flt"))) return carregarTexto(caminho);
    // Passing false asks for the current layout first; carregarBinario falls back to the old one
    // by itself.
    return carregarBinario(caminho, false);
}

bool Filtro::carregarBinario(const QString& caminho, bool registroAntigo) {
    const int desloc = lerDeslocamentoAparelho();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        color.clear();
        scalarOpacity.clear();
        gradientOpacity.clear();
        nome = caminho;
        return false;
    }
    const QByteArray dados = f.readAll();
    f.close();
    const auto tamanho = static_cast<std::size_t>(dados.size());

    // The record's length also fixes where the point lists begin, 416 or 1136, so the layout must
    // be settled before any points are read.
    const std::size_t tamRegistro = registroAntigo ? tamanhoRegistroAntigo : tamanhoRegistro;
    const std::size_t n = std::min(tamanho, tamRegistro);
    // Tested before the first field is written, which is what leaves the record as it was when the
    // file is refused.
    if (pareceDocumento(dados.constData(), n)) return false;
    if (!registroAntigo) {
        // The length test comes first so that the comparison stays inside the data. Five bytes are
        // compared, so the NUL after "novo" must match too.
        const bool atual =
            n >= posVersao + larguraVersao && std::memcmp(dados.constData() + posVersao, "novo\0", 5) == 0;
        // Reads the file again as an old record. The recursion goes one level deep, because with
        // registroAntigo true this block is skipped.
        if (!atual) return carregarBinario(caminho, true);
    }

    lerRegistroBinario(dados.constData(), n, registroAntigo);
    // For a file shorter than its record n equals tamanho, so zero bytes are passed and the lists
    // end up empty.
    lerPontosBinario(dados.constData() + n, tamanho - n, desloc);
    // Must be the very value added to the points above, since salvar subtracts it.
    deslocamento = desloc;
    corrigirBloqueio(*this);
    // Comes after the record is read, because that step fills nome with the text stored in the
    // file.
    nome = caminho;
    // lerRegistroBinario leaves these fields alone for an old record, so without the reset they
    // would still hold the values of the filter loaded before.
    if (registroAntigo) {
        versao = QStringLiteral("novo");
        tag.clear();
        descricao.clear();
        reservado.clear();
    }
    ordenarPontos();
    return true;
}

bool Filtro::carregarTexto(const QString& caminho) {
    const int desloc = lerDeslocamentoAparelho();
    QFile f(caminho);
    // Returns ahead of the clearing below, so a failed open keeps the present points, unlike
    // carregarBinario.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    LeitorNumeros leitor(f.readAll());
    f.close();
    color.clear();
    scalarOpacity.clear();
    gradientOpacity.clear();
    lerFormaTexto(*this, leitor, false, desloc);
    deslocamento = desloc;
    // The text form has no lock flag, so this checks the value the record already had; tag and
    // description likewise stay from before.
    corrigirBloqueio(*this);
    nome = caminho;
    ordenarPontos();
    return true;
}

bool Filtro::carregarTextoBruto(const QString& caminho) {
    QFile f(caminho);
    const bool aberto = f.open(QIODevice::ReadOnly | QIODevice::Text);
    // A file that does not open is parsed as empty text: the points are cleared, the settings
    // become 0, and only the result tells it from an empty file.
    LeitorNumeros leitor(aberto ? f.readAll() : QByteArray());
    color.clear();
    scalarOpacity.clear();
    gradientOpacity.clear();
    lerFormaTexto(*this, leitor, true, 0.0);
    // No shift was added, so a value left from an earlier load would make salvar move the points.
    deslocamento = 0;
    return aberto;
}

// --- writer -----------------------------------------------------------------

QString Filtro::caminhoSaida(const QString& caminho) {
    if (!caminho.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive)) return caminho;
    // Drops the four characters of the extension in whatever case: "a.FLT" becomes "a.f3d".
    return caminho.left(caminho.size() - 4) + QStringLiteral(".f3d");
}

bool Filtro::salvar(const QString& caminho) const {
    const QString saida = caminhoSaida(caminho);
    // The new file is written before the old one is removed, so a failed write leaves the original
    // in place.
    if (!ozra::plataforma::gravarArquivoSeguro(saida, corpoBinario(true))) return false;
    // Removes the source only when the extension changed; otherwise it is the file just written. A
    // failed removal does not alter the result.
    if (saida != caminho && QFileInfo::exists(caminho)) QFile::remove(caminho);
    return true;
}

// --- JSON -------------------------------------------------------------------

void Filtro::lerJson(const QJsonObject& o) {
    using namespace ozra::json;
    nome = textoCortado(lerTexto(o, QStringLiteral("nome")), larguraNome);
    interpolationType = lerInteiro(o, QStringLiteral("interpolationType"));
    shade = lerInteiro(o, QStringLiteral("shade"));
    ambient = lerNumero(o, QStringLiteral("ambient"));
    diffuse = lerNumero(o, QStringLiteral("diffuse"));
    specular = lerNumero(o, QStringLiteral("specular"));
    specularPower = lerNumero(o, QStringLiteral("specularPower"));
    scalarOpacityUnitDistance = lerNumero(o, QStringLiteral("scalarOpacityUnitDistance"));
    disableGradientOpacity = lerInteiro(o, QStringLiteral("disableGradientOpacity"));
    clamping = lerInteiro(o, QStringLiteral("clamping"));
    colorSpace = lerInteiro(o, QStringLiteral("colorSpace"));
    background[0] = lerNumero(o, QStringLiteral("background0"));
    background[1] = lerNumero(o, QStringLiteral("background1"));
    background[2] = lerNumero(o, QStringLiteral("background2"));
    // The flag travels as its character code, 86 for 'V' and 70 for 'F'.
    bloqueado = static_cast<char>(lerInteiro(o, QStringLiteral("bloqueado")));

    // Each list is emptied before filling, so reading into a used record replaces its points
    // instead of adding to them.
    color.clear();
    for (const QJsonValue v : lerArray(o, QStringLiteral("color"))) {
        PontoCor p;
        p.lerJson(lerObjeto(v));
        color.push_back(p);
    }
    scalarOpacity.clear();
    for (const QJsonValue v : lerArray(o, QStringLiteral("scalarOpacity"))) {
        PontoOpacidade p;
        p.lerJson(lerObjeto(v));
        scalarOpacity.push_back(p);
    }
    gradientOpacity.clear();
    for (const QJsonValue v : lerArray(o, QStringLiteral("gradientOpacity"))) {
        PontoOpacidade p;
        p.lerJson(lerObjeto(v));
        gradientOpacity.push_back(p);
    }

    versao = textoCortado(lerTexto(o, QStringLiteral("versao")), larguraVersao);
    tag = textoCortado(lerTexto(o, QStringLiteral("tag")), larguraTag);
    descricao = textoCortado(lerTexto(o, QStringLiteral("descricao")), larguraDescricao);
    // The points are taken as received, so there is no shift for a later salvar to remove.
    deslocamento = 0;
    ordenarPontos();
}

// Points carry the x they have in memory, including any scanner shift; neither deslocamento nor
// the reserved text is written.
QJsonObject Filtro::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("nome"), nome);
    o.insert(QStringLiteral("interpolationType"), interpolationType);
    o.insert(QStringLiteral("shade"), shade);
    o.insert(QStringLiteral("ambient"), ambient);
    o.insert(QStringLiteral("diffuse"), diffuse);
    o.insert(QStringLiteral("specular"), specular);
    o.insert(QStringLiteral("specularPower"), specularPower);
    o.insert(QStringLiteral("scalarOpacityUnitDistance"), scalarOpacityUnitDistance);
    o.insert(QStringLiteral("disableGradientOpacity"), disableGradientOpacity);
    o.insert(QStringLiteral("clamping"), clamping);
    o.insert(QStringLiteral("colorSpace"), colorSpace);
    o.insert(QStringLiteral("background0"), background[0]);
    o.insert(QStringLiteral("background1"), background[1]);
    o.insert(QStringLiteral("background2"), background[2]);
    // Going through unsigned char keeps the number between 0 and 255 where plain char is signed.
    o.insert(QStringLiteral("bloqueado"), static_cast<int>(static_cast<unsigned char>(bloqueado)));
    QJsonArray cores;
    for (const PontoCor& p : color) cores.append(p.paraJson());
    o.insert(QStringLiteral("color"), cores);
    QJsonArray escalar;
    for (const PontoOpacidade& p : scalarOpacity) escalar.append(p.paraJson());
    o.insert(QStringLiteral("scalarOpacity"), escalar);
    QJsonArray gradiente;
    for (const PontoOpacidade& p : gradientOpacity) gradiente.append(p.paraJson());
    o.insert(QStringLiteral("gradientOpacity"), gradiente);
    o.insert(QStringLiteral("versao"), versao);
    o.insert(QStringLiteral("tag"), tag);
    o.insert(QStringLiteral("descricao"), descricao);
    return o;
}

// The sort is stable, so points that share an x keep their order: opacity 0 and then 1, both at x
// = 100, remain a step upwards instead of possibly being swapped.
void Filtro::ordenarPontos() {
    std::stable_sort(color.begin(), color.end(), [](const PontoCor& a, const PontoCor& b) { return a.x < b.x; });
    std::stable_sort(scalarOpacity.begin(), scalarOpacity.end(),
                     [](const PontoOpacidade& a, const PontoOpacidade& b) { return a.x < b.x; });
}

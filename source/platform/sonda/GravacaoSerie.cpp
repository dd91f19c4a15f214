/*
 * Vets the text of DICOM elements and writes an int16 volume from shared memory as a series.
 * gravarSerieDerivada builds one dictionary for the whole series from the elements
 * motivoValorRecusado lets through, plus UIDs and geometry. It then maps the slices window by
 * window, wraps each mapping as an ITK image without copying it, and has the series writer fill
 * the temporary files. A progress observer lets Colocacao rename finished files while the writer
 * still runs. Both sides share ResultadoSerie::escritos: the count of placed files, the next one
 * to rename and the first temporary to remove after a failure.
 */
#include "platform/sonda/GravacaoSerie.h"

#include "platform/protocolo/ProtocoloSondaDicom.h"

#include <gdcmDict.h>
#include <gdcmDicts.h>
#include <gdcmGlobal.h>
#include <gdcmTag.h>
#include <gdcmUIDGenerator.h>
#include <gdcmVM.h>
#include <gdcmVR.h>

#include <itkGDCMImageIO.h>
#include <itkImage.h>
#include <itkImageSeriesWriter.h>
#include <itkMetaDataObject.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace ozra::sonda {

namespace {

using Volume = itk::Image<short, 3>;
using Fatia = itk::Image<short, 2>;

/// The voxels of one share of slices mapped at a time, at most.
constexpr std::uint64_t kMaiorJanela = std::uint64_t(64) << 20;

// Splits at each backslash and keeps empty pieces, because the multiplicity check counts them: an
// empty string gives one empty piece. After a final backslash `de` equals v.size(), which find and
// substr both accept.
std::vector<std::string> valores(const std::string& v) {
    std::vector<std::string> r;
    std::size_t de = 0;
    for (;;) {
        const std::size_t barra = v.find('\\', de);
        r.push_back(v.substr(de, barra == std::string::npos ? std::string::npos : barra - de));
        if (barra == std::string::npos) return r;
        de = barra + 1;
    }
}

/// Without the spaces that pad a value at either end.
std::string aparado(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    // Empty or nothing but spaces. Going on would call substr with npos, which throws
    // std::out_of_range.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// True for an empty string too, which is why digitos tests for emptiness itself.
bool todosEm(const std::string& s, const char* permitidos) {
    return s.find_first_not_of(permitidos) == std::string::npos;
}

bool digitos(const std::string& s) {
    return !s.empty() && todosEm(s, "0123456789");
}

// The digits are checked before strtold runs, so it cannot meet "inf", hexadecimal or trailing
// text. Both bounds are inclusive. "+12" and " 12 " have a valid form; a lone "-" and an empty
// text do not.
bool inteiro(const std::string& texto, long double minimo, long double maximo) {
    const std::string s = aparado(texto);
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (!digitos(s.substr(i))) return false;
    const long double v = std::strtold(s.c_str(), nullptr);
    return v >= minimo && v <= maximo;
}

// Walks over an optional sign, digits, a point with more digits and an exponent, and accepts if
// the walk stops exactly at the end. "5.", ".5" and "1.5e-3" pass; "." has no digit, "1e" has no
// exponent digit, and "1 2" stops at the inner space.
bool decimal(const std::string& texto) {
    const std::string s = aparado(texto);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t antes = 0, depois = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++antes;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++depois;
    }
    if (antes + depois == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t e = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++e;
        if (e == 0) return false;
    }
    return i == s.size();
}

// The callers have already checked that these characters exist and are digits: substr throws when
// `de` lies past the end, and atoi reports no errors. It reads base ten, so "08" gives 8.
int numero(const std::string& s, std::size_t de, std::size_t n) {
    return std::atoi(s.substr(de, n).c_str());
}

bool data(const std::string& texto) {
    const std::string s = aparado(texto);
    if (s.size() != 8 || !digitos(s)) return false;
    const int mes = numero(s, 4, 2), dia = numero(s, 6, 2);
    return mes >= 1 && mes <= 12 && dia >= 1 && dia <= 31;
}

/// HH[MM[SS[.F{1,6}]]].
bool hora(const std::string& texto) {
    const std::string s = aparado(texto);
    const std::size_t ponto = s.find('.');
    const std::string inteira = s.substr(0, ponto);
    // Whole pairs of digits, three at most; being non-empty and even, the text has the two hour
    // digits read next. "1430" passes, "143" does not.
    if (!digitos(inteira) || inteira.size() % 2 || inteira.size() > 6) return false;
    if (numero(inteira, 0, 2) > 23) return false;
    if (inteira.size() >= 4 && numero(inteira, 2, 2) > 59) return false;
    // 60 is let through for a leap second.
    if (inteira.size() >= 6 && numero(inteira, 4, 2) > 60) return false;
    if (ponto == std::string::npos) return true;
    const std::string fracao = s.substr(ponto + 1);
    // A fraction needs the seconds before it: "101530.25" passes, "1015.25" does not.
    return inteira.size() == 6 && digitos(fracao) && fracao.size() <= 6;
}

/// YYYY[MM[DD[HH[MM[SS[.F{1,6}]]]]]][&ZZXX].
bool dataHora(const std::string& texto) {
    std::string s = aparado(texto);
    // The search starts after the four year digits. In "202401-0300" the sign is at 6, the five
    // characters from there are the offset, and "202401" is left for the checks below.
    const std::size_t fuso = s.find_first_of("+-", 4);
    if (fuso != std::string::npos) {
        if (s.size() - fuso != 5 || !digitos(s.substr(fuso + 1))) return false;
        s.resize(fuso);
    }
    const std::size_t ponto = s.find('.');
    const std::string inteira = s.substr(0, ponto);
    if (!digitos(inteira) || inteira.size() < 4 || inteira.size() > 14 || inteira.size() % 2) return false;
    if (inteira.size() >= 6 && (numero(inteira, 4, 2) < 1 || numero(inteira, 4, 2) > 12)) return false;
    if (inteira.size() >= 8 && (numero(inteira, 6, 2) < 1 || numero(inteira, 6, 2) > 31)) return false;
    // The part after the day is checked by hora with its fraction put back: "20240131101530.5"
    // hands it "101530.5".
    if (inteira.size() > 8 && !hora(inteira.substr(8) + (ponto == std::string::npos ? "" : s.substr(ponto))))
        return false;
    // Refuses a fraction on a text that ends at the day or earlier, which hora was not given:
    // "20240131.5".
    return ponto == std::string::npos || inteira.size() == 14;
}

bool uid(const std::string& texto) {
    // A UI value is padded with NUL, not space.
    std::string s = texto;
    while (!s.empty() && s.back() == '\0') s.pop_back();
    if (s.empty() || s.size() > 64 || !todosEm(s, "0123456789.")) return false;
    std::size_t de = 0;
    for (;;) {
        const std::size_t ponto = s.find('.', de);
        const std::string c = s.substr(de, ponto == std::string::npos ? std::string::npos : ponto - de);
        // A component may not be empty, nor start with 0 unless it is just "0": "1.0.3" passes;
        // "1.02.3", "1..3" and a dot at either end fail.
        if (c.empty() || (c.size() > 1 && c[0] == '0')) return false;
        if (ponto == std::string::npos) return true;
        de = ponto + 1;
    }
}

/// Control characters other than those the VR allows (ESC always; CR, LF,
/// FF and TAB in the texts of one value).
bool controleProibido(const std::string& s, bool texto) {
    for (const char c : s) {
        // Compared as unsigned: where char is signed, the bytes from 0x80 up, as in accented
        // letters, would be negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || u == 0x1b) continue;
        if (texto && (u == '\r' || u == '\n' || u == '\f' || u == '\t')) continue;
        return true;
    }
    return false;
}

std::string comprido(std::size_t maximo) {
    return "mais de " + std::to_string(maximo) + " caracteres";
}

// Drops one significant digit at a time until the text fits: one third takes 17 characters with 15
// digits and 16 with 14. Magnitudes below 1e-12 become 0, so that rounding residue in a direction
// cosine is not written out.
std::string textoDePosicao(double v) {
    // DS holds 16 characters: the most digits that fit.
    for (int p = 15; p > 0; --p) {
        char b[64];
        std::snprintf(b, sizeof b, "%.*g", p, std::abs(v) < 1e-12 ? 0.0 : v);
        if (std::strlen(b) <= 16) return b;
    }
    return "0";
}

// textoDePosicao does not return an empty text, so an empty r means that no value has been added
// yet and no separator is due.
std::string multiplos(std::initializer_list<double> vs) {
    std::string r;
    for (double v : vs) {
        if (!r.empty()) r += '\\';
        r += textoDePosicao(v);
    }
    return r;
}

// Lower-case hexadecimal matters: (0x0020, 0x000d) gives "0020|000d", and the literal keys used
// further down have to match this text exactly.
std::string chave(std::uint16_t g, std::uint16_t e) {
    char b[16];
    std::snprintf(b, sizeof b, "%04x|%04x", g, e);
    return b;
}

/// Puts the files written so far into place, in order.
class Colocacao {
public:
    // Both are held by reference and must outlive this object.
    Colocacao(const PedidoSerie& p, ResultadoSerie& r) : m_p(p), m_r(r) {}
    /// The files up to (not including) `ate` are whole.
    bool colocarAte(std::size_t ate) {
        // Resumes at escritos, so a repeated or lower `ate` does nothing and no file is renamed
        // twice. When a rename fails, escritos stays on that file and limpar removes its temporary
        // with the rest.
        for (; m_r.escritos < ate; ++m_r.escritos) {
            const std::size_t i = m_r.escritos;
            if (::rename(m_p.temporarios[i].c_str(), m_p.arquivos[i].c_str()) != 0) {
                m_r.motivo = "o arquivo " + m_p.arquivos[i] + " nao pode ser posto no lugar: " + std::strerror(errno);
                return false;
            }
        }
        return true;
    }
    /// Removes the temporary files left from `de` on.
    void limpar() {
        // The names before escritos have been renamed away. For a temporary that was not created
        // yet unlink fails, and that is ignored.
        for (std::size_t i = m_r.escritos; i < m_p.temporarios.size(); ++i) ::unlink(m_p.temporarios[i].c_str());
    }

private:
    const PedidoSerie& m_p;
    ResultadoSerie& m_r;
};

}  // namespace

std::string motivoValorRecusado(const std::string& vr, const std::string& valor) {
    static const char* const kBinarios[] = {"OB", "OD", "OF", "OL", "OV", "OW", "UN", "SQ", "AT"};
    // Tested before the empty value, so an empty OB or SQ is refused as well.
    for (const char* b : kBinarios)
        if (vr == b) return "valor binario ou sequencia";
    if (valor.empty()) return {};
    // One value whatever its characters: these texts hold "\" as a character.
    if (vr == "LT" || vr == "ST" || vr == "UT") {
        const std::size_t maximo = vr == "LT" ? 10240 : vr == "ST" ? 1024 : std::size_t(0xfffffffe);
        if (valor.size() > maximo) return comprido(maximo);
        return controleProibido(valor, true) ? "caractere de controle" : std::string();
    }
    if (vr == "UR") {
        // Padding at the ends is accepted, a space inside is not. The value is not split, so a
        // backslash does not separate anything here.
        if (aparado(valor).find(' ') != std::string::npos) return "espaco numa URI";
        return controleProibido(valor, false) ? "caractere de controle" : std::string();
    }
    for (const std::string& v : valores(valor)) {
        if (controleProibido(v, false)) return "caractere de controle";
        // Below, lengths are measured on v, padding included, while dates, times and numbers are
        // checked on the trimmed t.
        const std::string t = aparado(v);
        if (vr == "AE") {
            if (v.size() > 16) return comprido(16);
        } else if (vr == "AS") {
            // "045Y" passes, "45Y" does not. strchr also finds the terminator of its list, so a
            // NUL in t[3] would pass as a unit had controleProibido not refused it above.
            if (!t.empty() && (t.size() != 4 || !digitos(t.substr(0, 3)) || !std::strchr("DWMY", t[3])))
                return "idade fora da forma nnnD, nnnW, nnnM ou nnnY";
        } else if (vr == "CS") {
            if (v.size() > 16) return comprido(16);
            if (!todosEm(v, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _")) return "caractere fora de um CS";
        } else if (vr == "DA") {
            if (!t.empty() && !data(t)) return "data fora da forma AAAAMMDD";
        } else if (vr == "DS") {
            if (v.size() > 16) return comprido(16);
            if (!t.empty() && !decimal(t)) return "numero decimal invalido";
        } else if (vr == "DT") {
            if (v.size() > 26) return comprido(26);
            if (!t.empty() && !dataHora(t)) return "data e hora invalidas";
        } else if (vr == "IS") {
            if (v.size() > 12) return comprido(12);
            // Twelve characters can hold more than 32 bits, so the range is checked too:
            // "2147483648" is short enough but refused.
            if (!t.empty() && !inteiro(t, -2147483648.0L, 2147483647.0L)) return "numero inteiro invalido";
        } else if (vr == "LO" || vr == "SH" || vr == "UC") {
            const std::size_t maximo = vr == "LO" ? 64 : vr == "SH" ? 16 : std::size_t(0xfffffffe);
            if (v.size() > maximo) return comprido(maximo);
        } else if (vr == "PN") {
            // The limit holds for each group between "=" signs, not for the whole: two groups of
            // 40 characters pass although the value is 81 long.
            for (std::size_t de = 0;;) {
                const std::size_t igual = v.find('=', de);
                if ((igual == std::string::npos ? v.size() : igual) - de > 64) return comprido(64);
                if (igual == std::string::npos) break;
                de = igual + 1;
            }
        } else if (vr == "TM") {
            if (v.size() > 16) return comprido(16);
            if (!t.empty() && !hora(t)) return "hora fora da forma HHMMSS.FFFFFF";
        } else if (vr == "UI") {
            if (!uid(v)) return "UID invalido";
        } else if (vr == "US" || vr == "SS" || vr == "UL" || vr == "SL" || vr == "UV" || vr == "SV") {
            // The last case of each chain is the default: a minimum of 0 serves US, UL and UV, and
            // the final maximum is that of SV.
            const long double minimo = vr == "SS"   ? -32768.0L
                                       : vr == "SL" ? -2147483648.0L
                                       : vr == "SV" ? -9223372036854775808.0L
                                                    : 0.0L;
            const long double maximo = vr == "US"   ? 65535.0L
                                       : vr == "SS" ? 32767.0L
                                       : vr == "UL" ? 4294967295.0L
                                       : vr == "SL" ? 2147483647.0L
                                       : vr == "UV" ? 18446744073709551615.0L
                                                    : 9223372036854775807.0L;
            // An empty piece among several is refused here, whereas DS and IS let it pass.
            if (!inteiro(t, minimo, maximo)) return "numero fora do tipo " + vr;
        } else if (vr == "FL" || vr == "FD") {
            if (!decimal(t)) return "numero decimal invalido";
        } else {
            // A VR with no branch above is refused instead of going through unchecked.
            return "representacao " + vr + " desconhecida";
        }
    }
    return {};
}

void gravarSerieDerivada(const PedidoSerie& p, int fd, std::uint64_t tamanho, ResultadoSerie& r) {
    // Needed when the caller reuses a result: Colocacao starts from escritos, and a leftover count
    // would make it skip files. The object lives outside the try so that the cleanup after the
    // handlers can use it.
    r = ResultadoSerie();
    Colocacao colocacao(p, r);
    try {
        const std::uint64_t nx = p.dimensoes[0], ny = p.dimensoes[1], nz = p.dimensoes[2];
        const std::uint64_t bytesFatia = nx * ny * sizeof(short);
        // Must come before the next check, which divides by bytesFatia. Both name lists are
        // indexed by slice, so their sizes have to equal nz.
        if (nx == 0 || ny == 0 || nz == 0 || p.arquivos.size() != nz || p.temporarios.size() != nz) {
            r.motivo = "serie sem fatias";
            return;
        }
        // The comparison with kCabecalhoMemoria comes first so that the unsigned subtraction
        // cannot wrap. Dividing by the slice size avoids a product with nz that could overflow.
        if (fd < 0 || tamanho < kCabecalhoMemoria || (tamanho - kCabecalhoMemoria) / bytesFatia < nz) {
            r.motivo = "os voxels nao cabem na memoria compartilhada";
            return;
        }

        // The elements every file carries, each checked against its VR.
        const gdcm::Dict& dicionario = gdcm::Global::GetInstance().GetDicts().GetPublicDict();
        itk::MetaDataDictionary comum;
        for (const ElementoSerie& e : p.elementos) {
            const gdcm::Tag tag(e.grupo, e.elemento);
            const gdcm::DictEntry& entrada = dicionario.GetDictEntry(tag);
            const gdcm::VR vr = entrada.GetVR();
            std::string motivo;
            // A tag the dictionary lacks is answered with its (ffff,ffff) entry.
            if (tag.IsPrivate() || tag.IsGroupLength() || vr == gdcm::VR::INVALID ||
                &entrada == &dicionario.GetDictEntry(gdcm::Tag(0xffff, 0xffff)))
                motivo = "fora do dicionario DICOM";
            else if (vr.IsDual())
                motivo = "representacao ambigua no dicionario";
            else
                motivo = motivoValorRecusado(gdcm::VR::GetVRString(static_cast<gdcm::VR::VRType>(vr)), e.valor);
            // For a VR that holds a single value the backslash is an ordinary character, so its
            // pieces are not counted. For the others the count must suit the dictionary: "0.5\0.5"
            // counts as two.
            const bool umValor = (static_cast<gdcm::VR::VRType>(vr) & gdcm::VR::VR_VM1) != 0;
            if (motivo.empty() && !e.valor.empty() && !umValor &&
                !gdcm::VM::IsValid(static_cast<int>(valores(e.valor).size()), entrada.GetVM()))
                motivo = "numero de valores fora do dicionario";
            // A refused element does not stop the series: it is reported in recusados and the rest
            // is written without it.
            if (!motivo.empty()) {
                r.recusados.push_back({e.grupo, e.elemento, motivo});
                continue;
            }
            itk::EncapsulateMetaData<std::string>(comum, chave(e.grupo, e.elemento), e.valor);
        }

        // One series of one frame of reference, in the study the elements
        // name (a new one when they name none); every file an instance of
        // its own (GDCM makes its UID).
        gdcm::UIDGenerator uids;
        // Made once, before any window, so that all files share them. A key the elements have
        // already set is kept, the series UID included.
        for (const char* k : {"0020|000d", "0020|000e", "0020|0052"})
            if (!comum.HasKey(k)) itk::EncapsulateMetaData<std::string>(comum, k, uids.Generate());

        // The volume's geometry: each slice's position comes from its index.
        Volume::Pointer geometria = Volume::New();
        Volume::IndexType inicio;
        Volume::SizeType tamanhoVolume;
        Volume::SpacingType espaco;
        Volume::PointType origem;
        Volume::DirectionType direcao;
        for (unsigned i = 0; i < 3; ++i) {
            inicio[i] = p.inicio[i];
            tamanhoVolume[i] = p.dimensoes[i];
            espaco[i] = p.espacamento[i];
            origem[i] = p.origem[i];
            // The request holds the matrix row by row: its entry 5 becomes direcao[1][2].
            for (unsigned j = 0; j < 3; ++j) direcao[i][j] = p.direcao[3 * i + j];
        }
        // No Allocate follows: this image has no voxels and serves to turn indices into positions.
        geometria->SetRegions(Volume::RegionType(inicio, tamanhoVolume));
        geometria->SetSpacing(espaco);
        geometria->SetOrigin(origem);
        geometria->SetDirection(direcao);
        // The row direction is the x axis, the column direction the y axis;
        // Pixel Spacing is the distance between rows, then between columns.
        itk::EncapsulateMetaData<std::string>(
            comum, "0020|0037",
            multiplos({direcao[0][0], direcao[1][0], direcao[2][0], direcao[0][1], direcao[1][1], direcao[2][1]}));
        // Set after the elements, so the geometry replaces an orientation or spacing they may
        // carry. An x spacing of 0.5 and a y spacing of 0.7 give "0.7\0.5".
        itk::EncapsulateMetaData<std::string>(comum, "0028|0030", multiplos({espaco[1], espaco[0]}));

        itk::GDCMImageIO::Pointer io = itk::GDCMImageIO::New();
        // The UIDs above as they stand: otherwise the writer makes its own
        // study in place of the one the elements name.
        io->KeepOriginalUIDOn();
        const long pagina = ::sysconf(_SC_PAGESIZE);
        // A 512 x 512 slice takes 524288 bytes, so a window holds 128 of them and 300 slices go in
        // windows of 128, 128 and 44. The minimum of 1 covers a slice larger than the limit: with
        // 0 the loop would not advance.
        const std::uint64_t porJanela = std::max<std::uint64_t>(1, kMaiorJanela / bytesFatia);
        for (std::uint64_t k0 = 0; k0 < nz; k0 += porJanela) {
            const std::uint64_t kn = std::min(porJanela, nz - k0);
            const std::uint64_t de = kCabecalhoMemoria + k0 * bytesFatia;
            // mmap wants an offset that is a multiple of the page size, so the mapping starts at
            // the page boundary at or before the first slice and is longer by the difference. With
            // 4096-byte pages, de = 10000 gives 8192, and the voxels begin 1808 bytes in.
            const std::uint64_t alinhado = de / std::uint64_t(pagina) * std::uint64_t(pagina);
            const std::size_t comprimento = static_cast<std::size_t>(de - alinhado + kn * bytesFatia);
            void* base = ::mmap(nullptr, comprimento, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(alinhado));
            if (base == MAP_FAILED) {
                r.motivo = "os voxels nao puderam ser lidos da memoria compartilhada";
                colocacao.limpar();
                return;
            }
            // Declared before parte and escritor and therefore destroyed after them, also when
            // Update throws: the mapping outlasts the image that points into it.
            struct Desmapear {
                void* b;
                std::size_t n;
                ~Desmapear() { ::munmap(b, n); }
            } desmapear{base, comprimento};

            // This share of slices as an image of its own, its index where
            // the volume has it: the writer places and numbers it.
            Volume::Pointer parte = Volume::New();
            Volume::IndexType inicioParte = inicio;
            // Only the index moves; the origin stays that of the volume. With inicio[2] = 0 and
            // 128 slices per window, the second window starts at index 128.
            inicioParte[2] += static_cast<Volume::IndexValueType>(k0);
            Volume::SizeType tamanhoParte = tamanhoVolume;
            tamanhoParte[2] = kn;
            parte->SetRegions(Volume::RegionType(inicioParte, tamanhoParte));
            parte->SetSpacing(espaco);
            parte->SetOrigin(origem);
            parte->SetDirection(direcao);
            // Read only: the writer copies each slice out.
            short* voxels = reinterpret_cast<short*>(static_cast<char*>(base) + (de - alinhado));
            // The false leaves ownership with the mapping: the container must not free this
            // memory. The pages are PROT_READ, so a write through voxels would fault.
            parte->GetPixelContainer()->SetImportPointer(voxels, static_cast<std::size_t>(nx * ny * kn), false);

            // A copy of the common elements for each slice. The vector has its final size from the
            // start, so the addresses kept in ponteiros stay valid; both vectors must live until
            // Update returns.
            std::vector<itk::MetaDataDictionary> dicionarios(static_cast<std::size_t>(kn), comum);
            std::vector<itk::MetaDataDictionary*> ponteiros;
            for (std::uint64_t k = 0; k < kn; ++k) {
                Volume::IndexType indice = inicioParte;
                indice[2] += static_cast<Volume::IndexValueType>(k);
                Volume::PointType posicao;
                // The index counts from the volume's start, not the window's. With an identity
                // direction, origin z 10 and spacing 2.5, index 130 lies at 10 + 130 x 2.5 = 335.
                geometria->TransformIndexToPhysicalPoint(indice, posicao);
                itk::EncapsulateMetaData<std::string>(dicionarios[k], "0020|0032",
                                                      multiplos({posicao[0], posicao[1], posicao[2]}));
                // The files' order within the series, 1 first.
                itk::EncapsulateMetaData<std::string>(dicionarios[k], "0020|0013", std::to_string(k0 + k + 1));
                ponteiros.push_back(&dicionarios[k]);
            }
            using Escritor = itk::ImageSeriesWriter<Volume, Fatia>;
            Escritor::Pointer escritor = Escritor::New();
            escritor->SetInput(parte);
            escritor->SetImageIO(io);
            escritor->SetFileNames(std::vector<std::string>(p.temporarios.begin() + std::ptrdiff_t(k0),
                                                            p.temporarios.begin() + std::ptrdiff_t(k0 + kn)));
            escritor->SetMetaDataDictionaryArray(&ponteiros);
            // Each slice goes into place as soon as it is whole.
            bool colocados = true;
            escritor->AddObserver(itk::ProgressEvent(), [&](const itk::EventObject&) {
                // Progress is a fraction of this window's slices. The product can fall just short
                // of a whole number, and truncating it would count one slice too few.
                const auto feitos = static_cast<std::size_t>(std::lround(escritor->GetProgress() * double(kn)));
                // After a failed rename the flag stays false and later events skip the call, so
                // r.motivo keeps the first reason. The writer itself runs on; the flag is read
                // after Update.
                colocados = colocados && colocacao.colocarAte(static_cast<std::size_t>(k0) + feitos);
            });
            escritor->Update();
            // Places whatever the events did not account for, and does nothing if escritos is
            // already there.
            if (!colocados || !colocacao.colocarAte(static_cast<std::size_t>(k0 + kn))) {
                colocacao.limpar();
                return;
            }
        }
        // Reached after the last window, so ok means that all nz files are in place.
        r.ok = true;
    } catch (const std::bad_alloc&) {
        r.motivo = "memoria insuficiente para gravar a serie";
    } catch (const std::exception& e) {
        // ITK's exceptions derive from std::exception, so a failed write arrives here with its own
        // text.
        r.motivo = e.what();
    } catch (...) {
        r.motivo = "erro ao gravar a serie";
    }
    // After an exception the remaining temporaries go; files already renamed stay and remain
    // counted in escritos.
    if (!r.ok) colocacao.limpar();
}

}  // namespace ozra::sonda

/*
 * Converts a calculated-point record between its fixed binary layout, its fields and JSON, and
 * picks the unit shown with its result. paraBytes and deBytes are mirror images that share the
 * same byte offsets, so a change to one must be made in the other or stored records are misread.
 * Texts are decoded as UTF-8 throughout, while the reserved tail travels only through the binary
 * form.
 */
#include "stores/CPontoCalculado.h"

#include "app/CamposFixos.h"

#include <cstring>

using namespace ozra::binario;

namespace {
constexpr Codificacao kTexto = Codificacao::Utf8;

// Tells unidade which calculation types give an angle. The types are not one continuous range: 34
// and 39 count, 35 to 38 do not.
bool ehAngulo(std::int32_t t) {
    switch (t) {
        case 7:
        case 8:
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 39: return true;
        default: return false;
    }
}
}  // namespace

CPontoCalculado::CPontoCalculado() {
    // Clears every byte, padding included, and overwrites whatever the members' own constructors
    // set; cor is therefore assigned again below. A member that manages memory, such as a QString,
    // could not be added to this type while this line stands.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    cor = CorBinaria();
    traduzir = 'S';
}

QByteArray CPontoCalculado::paraBytes() const {
    // Starting from zeros gives the bytes that no field covers, such as 87 and 164 to 167, a fixed
    // value, so equal records give equal bytes.
    char d[TAMANHO] = {};
    gravarI32(d, 0, id);
    gravarCampo(d, 4, nome);
    gravarI32(d, 56, sequencia);
    gravarI32(d, 60, tipoCalculo);
    gravarI32(d, 64, tipo);
    cor.gravar(d, 68);
    gravar<bool>(d, 84, consideraDirecaoX);
    gravar<bool>(d, 85, consideraDirecaoY);
    gravar<bool>(d, 86, inverterSinal);
    gravarPonto3d(d, 88, desvio);
    gravarI32(d, 112, posicaoImpressao);
    gravarI32(d, 116, ponto1);
    gravarI32(d, 120, ponto2);
    gravarI32(d, 124, ponto3);
    gravarI32(d, 128, ponto4);
    gravarI32(d, 132, fator1);
    gravarI32(d, 136, fator2);
    gravarI32(d, 140, fator3);
    gravarI32(d, 144, fator4);
    gravarI32(d, 148, ponto1reta1);
    gravarI32(d, 152, ponto1reta2);
    gravarI32(d, 156, ponto2reta1);
    gravarI32(d, 160, ponto2reta2);
    gravarF64(d, 168, parametro1);
    gravarF64(d, 176, parametro2);
    gravarI32(d, 184, espessura);
    gravarI32(d, 188, estilo);
    gravar<bool>(d, 192, vertical);
    gravarCampo(d, 193, texto);
    gravarI32(d, 216, argb);
    gravar<bool>(d, 220, consideraDirecaoZ);
    gravar<char>(d, 221, traduzir);
    gravarCampo(d, 222, nomeeng);
    gravarCampo(d, 272, nomeesp);
    // The reserved bytes are written back as they were read, so their content survives loading and
    // saving.
    std::memcpy(d + 322, reservado, sizeof reservado);
    // The explicit length is needed because the record contains zero bytes; without it the array
    // would end at the first one, and a record with id 0 would come out empty.
    return QByteArray(d, static_cast<int>(TAMANHO));
}

void CPontoCalculado::deBytes(const char* d) {
    id = lerI32(d, 0);
    lerCampo(d, 4, nome);
    sequencia = lerI32(d, 56);
    tipoCalculo = lerI32(d, 60);
    tipo = lerI32(d, 64);
    cor = CorBinaria::ler(d, 68);
    // A byte other than 0 reads as true (one-byte flags of older writers).
    consideraDirecaoX = d[84] != 0;
    // Comparing the raw byte with 0 avoids copying a value such as 2 into a bool, which C++ does
    // not define.
    consideraDirecaoY = d[85] != 0;
    inverterSinal = d[86] != 0;
    desvio = lerPonto3d(d, 88);
    posicaoImpressao = lerI32(d, 112);
    ponto1 = lerI32(d, 116);
    ponto2 = lerI32(d, 120);
    ponto3 = lerI32(d, 124);
    ponto4 = lerI32(d, 128);
    fator1 = lerI32(d, 132);
    fator2 = lerI32(d, 136);
    fator3 = lerI32(d, 140);
    fator4 = lerI32(d, 144);
    ponto1reta1 = lerI32(d, 148);
    ponto1reta2 = lerI32(d, 152);
    ponto2reta1 = lerI32(d, 156);
    ponto2reta2 = lerI32(d, 160);
    parametro1 = lerF64(d, 168);
    parametro2 = lerF64(d, 176);
    espessura = lerI32(d, 184);
    estilo = lerI32(d, 188);
    vertical = d[192] != 0;
    lerCampo(d, 193, texto);
    argb = lerI32(d, 216);
    consideraDirecaoZ = d[220] != 0;
    traduzir = d[221];
    lerCampo(d, 222, nomeeng);
    lerCampo(d, 272, nomeesp);
    std::memcpy(reservado, d + 322, sizeof reservado);
}

void CPontoCalculado::lerBytes(const char* dados, std::size_t n) {
    sobreporBytes(*this, dados, n);
}

QString CPontoCalculado::textoNome() const {
    return textoCampo(nome, kTexto);
}

// Texts go out decoded and the flags as JSON booleans. The reserved bytes are left out, so this
// form cannot rebuild the binary record exactly.
QJsonObject CPontoCalculado::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("nome"), textoCampo(nome, kTexto));
    o.insert(QStringLiteral("sequencia"), sequencia);
    o.insert(QStringLiteral("tipoCalculo"), tipoCalculo);
    o.insert(QStringLiteral("tipo"), tipo);
    o.insert(QStringLiteral("cor"), cor.argb());
    o.insert(QStringLiteral("consideraDirecaoX"), consideraDirecaoX);
    o.insert(QStringLiteral("consideraDirecaoY"), consideraDirecaoY);
    o.insert(QStringLiteral("consideraDirecaoZ"), consideraDirecaoZ);
    o.insert(QStringLiteral("inverterSinal"), inverterSinal);
    o.insert(QStringLiteral("desvio"), pontoParaJson(desvio));
    o.insert(QStringLiteral("posicaoImpressao"), posicaoImpressao);
    o.insert(QStringLiteral("ponto1"), ponto1);
    o.insert(QStringLiteral("ponto2"), ponto2);
    o.insert(QStringLiteral("ponto3"), ponto3);
    o.insert(QStringLiteral("ponto4"), ponto4);
    o.insert(QStringLiteral("fator1"), fator1);
    o.insert(QStringLiteral("fator2"), fator2);
    o.insert(QStringLiteral("fator3"), fator3);
    o.insert(QStringLiteral("fator4"), fator4);
    o.insert(QStringLiteral("ponto1reta1"), ponto1reta1);
    o.insert(QStringLiteral("ponto1reta2"), ponto1reta2);
    o.insert(QStringLiteral("ponto2reta1"), ponto2reta1);
    o.insert(QStringLiteral("ponto2reta2"), ponto2reta2);
    o.insert(QStringLiteral("parametro1"), parametro1);
    o.insert(QStringLiteral("parametro2"), parametro2);
    o.insert(QStringLiteral("espessura"), espessura);
    o.insert(QStringLiteral("estilo"), estilo);
    o.insert(QStringLiteral("vertical"), vertical);
    o.insert(QStringLiteral("texto"), textoCampo(texto, kTexto));
    o.insert(QStringLiteral("argb"), argb);
    // Written as a number from 0 to 255: 'S' gives 83. The step through unsigned char keeps a byte
    // such as 200 from becoming -56 where char is signed.
    o.insert(QStringLiteral("traduzir"), static_cast<int>(static_cast<unsigned char>(traduzir)));
    o.insert(QStringLiteral("nomeeng"), textoCampo(nomeeng, kTexto));
    o.insert(QStringLiteral("nomeesp"), textoCampo(nomeesp, kTexto));
    return o;
}

// The leading space lets the unit follow a number directly, as in "12 mm". Without a definition
// the answer is millimetres, whatever outro holds.
QString CPontoCalculado::unidade(const CPontoCalculado* definicao, const CPontoCalculado* outro) {
    QString u = QStringLiteral(" mm");
    if (!definicao) return u;
    // An angle on either side is enough: a definition of type 1 with an outro of type 7 gives
    // degrees.
    if (ehAngulo(definicao->tipoCalculo) || (outro && ehAngulo(outro->tipoCalculo))) u = QString::fromUtf8(" \xc2\xb0");
    // Tested last so that type 12 in the definition wins over an angle in outro; type 12 in outro
    // alone has no effect.
    if (definicao->tipoCalculo == 12) u = QStringLiteral(" %");
    return u;
}

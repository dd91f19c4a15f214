/*
 * Turns a landmark record into its fixed 928-byte file form and back, and one way into JSON.
 * paraBytes and deBytes spell out the same offsets separately, so a field moved in one has to move
 * in the other too. The six reference points and six tool offsets are separate named fields, and
 * all three conversions reach them by index through pontoF and desvio.
 */
#include "stores/Ponto.h"

#include "app/CamposFixos.h"

#include <cstring>

using namespace ozra::binario;

namespace {
constexpr Codificacao kTexto = Codificacao::Utf8;

// Member pointers let a loop address the separately named fields. Their order here is file order,
// since entry i is stored at 704 + 24 * i: desvioFerramenta3 is entry 2 and starts at 752.
Ponto3d Ponto::*const kDesvios[6] = {&Ponto::desvioFerramenta1, &Ponto::desvioFerramenta2, &Ponto::desvioFerramenta3,
                                     &Ponto::desvioFerramenta4, &Ponto::desvioFerramenta5, &Ponto::desvioFerramenta6};
std::int32_t Ponto::*const kPontosF[6] = {&Ponto::pontoF1, &Ponto::pontoF2, &Ponto::pontoF3,
                                          &Ponto::pontoF4, &Ponto::pontoF5, &Ponto::pontoF6};
}  // namespace

Ponto::Ponto() {
    // Clears the padding along with the fields. The colour is assigned afterwards because this
    // call would overwrite it with zero bytes.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    cor = CorBinaria();
}

// The index goes straight into the table, so i has to be 0 to 5; the same holds for pontoF.
Ponto3d* Ponto::desvio(int i) {
    return &(this->*kDesvios[i]);
}
const Ponto3d* Ponto::desvio(int i) const {
    return &(this->*kDesvios[i]);
}
std::int32_t* Ponto::pontoF(int i) {
    return &(this->*kPontosF[i]);
}
const std::int32_t* Ponto::pontoF(int i) const {
    return &(this->*kPontosF[i]);
}

QByteArray Ponto::paraBytes() const {
    // Starts as zeros, so the padding at 700 and 926 is written as zeros whatever the struct's own
    // padding holds.
    char d[TAMANHO] = {};
    gravarI32(d, 0, id);
    gravarCampo(d, 4, nome);
    gravarCampo(d, 54, sigla);
    gravarCampo(d, 64, descricao);
    gravarI32(d, 564, sequencia);
    gravarF64(d, 568, x);
    gravarF64(d, 576, y);
    gravarF64(d, 584, z);
    gravarCampo(d, 592, filtro1);
    gravarCampo(d, 612, filtro2);
    gravarCampo(d, 632, filtro3);
    gravarI32(d, 652, tipo);
    gravarCampo(d, 656, ferramenta);
    for (int i = 0; i < 6; ++i) gravarI32(d, 676 + 4 * i, *pontoF(i));
    for (int i = 0; i < 6; ++i) gravarPonto3d(d, 704 + 24 * i, *desvio(i));
    cor.gravar(d, 848);
    gravarF64(d, 864, aux1);
    gravarF64(d, 872, aux2);
    gravarI32(d, 880, tipoCalculo);
    gravarI32(d, 884, grupo);
    gravarF64(d, 888, aux3);
    gravarCampo(d, 896, sx);
    gravarCampo(d, 906, sy);
    gravarCampo(d, 916, sz);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

// Takes no length and reads up to byte 925, so the buffer has to hold a whole record; lerBytes is
// the entry that takes a byte count. The struct's padding members are left as they were.
void Ponto::deBytes(const char* d) {
    id = lerI32(d, 0);
    lerCampo(d, 4, nome);
    lerCampo(d, 54, sigla);
    lerCampo(d, 64, descricao);
    sequencia = lerI32(d, 564);
    x = lerF64(d, 568);
    y = lerF64(d, 576);
    z = lerF64(d, 584);
    lerCampo(d, 592, filtro1);
    lerCampo(d, 612, filtro2);
    lerCampo(d, 632, filtro3);
    tipo = lerI32(d, 652);
    lerCampo(d, 656, ferramenta);
    for (int i = 0; i < 6; ++i) *pontoF(i) = lerI32(d, 676 + 4 * i);
    for (int i = 0; i < 6; ++i) *desvio(i) = lerPonto3d(d, 704 + 24 * i);
    cor = CorBinaria::ler(d, 848);
    aux1 = lerF64(d, 864);
    aux2 = lerF64(d, 872);
    tipoCalculo = lerI32(d, 880);
    grupo = lerI32(d, 884);
    aux3 = lerF64(d, 888);
    lerCampo(d, 896, sx);
    lerCampo(d, 906, sy);
    lerCampo(d, 916, sz);
}

void Ponto::lerBytes(const char* dados, std::size_t n) {
    sobreporBytes(*this, dados, n);
}

QJsonObject Ponto::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("sequencia"), sequencia);
    o.insert(QStringLiteral("tipo"), tipo);
    o.insert(QStringLiteral("tipoCalculo"), tipoCalculo);
    o.insert(QStringLiteral("grupo"), grupo);
    o.insert(QStringLiteral("nome"), textoCampo(nome, kTexto));
    o.insert(QStringLiteral("sigla"), textoCampo(sigla, kTexto));
    o.insert(QStringLiteral("descricao"), textoCampo(descricao, kTexto));
    o.insert(QStringLiteral("filtro1"), textoCampo(filtro1, kTexto));
    o.insert(QStringLiteral("filtro2"), textoCampo(filtro2, kTexto));
    o.insert(QStringLiteral("filtro3"), textoCampo(filtro3, kTexto));
    o.insert(QStringLiteral("ferramenta"), textoCampo(ferramenta, kTexto));
    o.insert(QStringLiteral("sx"), textoCampo(sx, kTexto));
    o.insert(QStringLiteral("sy"), textoCampo(sy, kTexto));
    o.insert(QStringLiteral("sz"), textoCampo(sz, kTexto));
    o.insert(QStringLiteral("x"), x);
    o.insert(QStringLiteral("y"), y);
    o.insert(QStringLiteral("z"), z);
    o.insert(QStringLiteral("aux1"), aux1);
    o.insert(QStringLiteral("aux2"), aux2);
    o.insert(QStringLiteral("aux3"), aux3);
    // Indexes count from 0 and the keys from 1: i = 0 writes "pontoF1" and "desvioFerramenta1", i
    // = 5 the two ending in 6.
    for (int i = 0; i < 6; ++i) {
        o.insert(QStringLiteral("pontoF%1").arg(i + 1), *pontoF(i));
        o.insert(QStringLiteral("desvioFerramenta%1").arg(i + 1), pontoParaJson(*desvio(i)));
    }
    o.insert(QStringLiteral("cor"), cor.argb());
    return o;
}

// The order carries the codes, so a name inserted before another would shift the code of the later
// one.
QStringList gruposPonto() {
    return {QStringLiteral("SEG"), QStringLiteral("4qjx"), QStringLiteral("cef")};
}

/*
 * Moves a point record between its fields and the file block, one field at a time at fixed
 * offsets, so paraBytes and deBytes must agree on every position. The first position is set by
 * definirPonto; the second, together with the kind, by definir.
 */
#include "app/RegistroPonto.h"

#include "app/CamposFixos.h"

using namespace ozra::binario;

void RegistroPonto::definir(double vx2, double vy2, double vz2, std::int32_t vtipo) {
    x2 = vx2;
    y2 = vy2;
    z2 = vz2;
    tipo = vtipo;
}

void RegistroPonto::setNome(QString texto) {
    definirCampo(nome, texto, Codificacao::Latin1);
}

QString RegistroPonto::textoNome() const {
    return textoCampo(nome, Codificacao::Latin1);
}

QByteArray RegistroPonto::paraBytes() const {
    // Zero-filled first, so bytes 48 to 55 come out zero whatever reservado holds.
    char d[TAMANHO] = {};
    gravarF64(d, 0, x);
    gravarF64(d, 8, y);
    gravarF64(d, 16, z);
    gravarF64(d, 24, x2);
    gravarF64(d, 32, y2);
    gravarF64(d, 40, z2);
    // 48..55: an in-memory reference in the original layout; zero in files.
    gravarI32(d, 56, tipo);
    gravarI32(d, 60, id);
    gravarCampo(d, 64, nome);
    gravarI32(d, 84, lado);
    gravarF64(d, 88, tamanhoFonteLegenda);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

// Needs 96 readable bytes, since no length is passed; reservado keeps its value.
void RegistroPonto::deBytes(const char* d) {
    x = lerF64(d, 0);
    y = lerF64(d, 8);
    z = lerF64(d, 16);
    x2 = lerF64(d, 24);
    y2 = lerF64(d, 32);
    z2 = lerF64(d, 40);
    tipo = lerI32(d, 56);
    id = lerI32(d, 60);
    lerCampo(d, 64, nome);
    lado = lerI32(d, 84);
    tamanhoFonteLegenda = lerF64(d, 88);
}

void RegistroPonto::lerBytes(const char* dados, std::size_t n) {
    sobreporBytes(*this, dados, n);
}

void definirPonto(RegistroPonto* r, double x, double y, double z) {
    r->x = x;
    r->y = y;
    r->z = z;
}

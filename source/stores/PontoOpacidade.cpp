/*
 * Moves an opacity node between its fields, JSON and 32 bytes of a filter file. The byte methods
 * take no length, so the caller's buffer has to hold the whole node.
 */
#include "stores/PontoOpacidade.h"

#include "app/CamposBinarios.h"
#include "stores/LeituraJson.h"

using namespace ozra::binario;

void PontoOpacidade::lerJson(const QJsonObject& o) {
    x = ozra::json::lerNumero(o, QStringLiteral("x"));
    y = ozra::json::lerNumero(o, QStringLiteral("y"));
    midpoint = ozra::json::lerNumero(o, QStringLiteral("midpoint"));
    sharpness = ozra::json::lerNumero(o, QStringLiteral("sharpness"));
}

QJsonObject PontoOpacidade::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("x"), x);
    o.insert(QStringLiteral("y"), y);
    o.insert(QStringLiteral("midpoint"), midpoint);
    o.insert(QStringLiteral("sharpness"), sharpness);
    return o;
}

// Four doubles lie 8 bytes apart, the last at 24 to 31; paraBytes repeats these offsets and has to
// change with them.
PontoOpacidade PontoOpacidade::deBytes(const char* d) {
    PontoOpacidade p;
    p.x = lerF64(d, 0);
    p.y = lerF64(d, 8);
    p.midpoint = lerF64(d, 16);
    p.sharpness = lerF64(d, 24);
    return p;
}

void PontoOpacidade::paraBytes(char* d) const {
    gravarF64(d, 0, x);
    gravarF64(d, 8, y);
    gravarF64(d, 16, midpoint);
    gravarF64(d, 24, sharpness);
}

/*
 * Moves a colour node between its fields, JSON and 48 bytes of a filter file. The byte methods
 * know no buffer length, so the caller supplies all 48 bytes and steps from node to node.
 */
#include "stores/PontoCor.h"

#include "app/CamposBinarios.h"
#include "stores/LeituraJson.h"

using namespace ozra::binario;

void PontoCor::lerJson(const QJsonObject& o) {
    x = ozra::json::lerNumero(o, QStringLiteral("x"));
    r = ozra::json::lerNumero(o, QStringLiteral("r"));
    g = ozra::json::lerNumero(o, QStringLiteral("g"));
    b = ozra::json::lerNumero(o, QStringLiteral("b"));
    midpoint = ozra::json::lerNumero(o, QStringLiteral("midpoint"));
    sharpness = ozra::json::lerNumero(o, QStringLiteral("sharpness"));
}

QJsonObject PontoCor::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("x"), x);
    o.insert(QStringLiteral("r"), r);
    o.insert(QStringLiteral("g"), g);
    o.insert(QStringLiteral("b"), b);
    o.insert(QStringLiteral("midpoint"), midpoint);
    o.insert(QStringLiteral("sharpness"), sharpness);
    return o;
}

// Fields lie 8 bytes apart, so sharpness, the sixth, starts at 5 * 8 = 40 and ends the node at 48.
// paraBytes has to keep the same order.
PontoCor PontoCor::deBytes(const char* d) {
    PontoCor p;
    p.x = lerF64(d, 0);
    p.r = lerF64(d, 8);
    p.g = lerF64(d, 16);
    p.b = lerF64(d, 24);
    p.midpoint = lerF64(d, 32);
    p.sharpness = lerF64(d, 40);
    return p;
}

void PontoCor::paraBytes(char* d) const {
    gravarF64(d, 0, x);
    gravarF64(d, 8, r);
    gravarF64(d, 16, g);
    gravarF64(d, 24, b);
    gravarF64(d, 32, midpoint);
    gravarF64(d, 40, sharpness);
}

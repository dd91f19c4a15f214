#include "app/Ponto3d.h"

#include "app/CamposBinarios.h"

Ponto3d* iniciarPonto(Ponto3d* p, double x, double y, double z) {
    p->x = x;
    p->y = y;
    p->z = z;
    return p;
}

Ponto3d* zerarPonto(Ponto3d* p) {
    return iniciarPonto(p, 0.0, 0.0, 0.0);
}

void copiarPonto(Ponto3d* destino, const Ponto3d* origem) {
    *destino = *origem;
}

void definirPonto(Ponto3d* p, double x, double y, double z) {
    iniciarPonto(p, x, y, z);
}

void pontoDeJson(Ponto3d* p, const QJsonObject& objeto) {
    p->x = objeto.value(QStringLiteral("x")).toDouble(0);
    p->y = objeto.value(QStringLiteral("y")).toDouble(0);
    p->z = objeto.value(QStringLiteral("z")).toDouble(0);
}

QJsonObject pontoParaJson(const Ponto3d& p) {
    QJsonObject o;
    o.insert(QStringLiteral("x"), p.x);
    o.insert(QStringLiteral("y"), p.y);
    o.insert(QStringLiteral("z"), p.z);
    return o;
}

void gravarPonto3d(char* base, std::size_t o, const Ponto3d& p) {
    ozra::binario::gravarF64(base, o, p.x);
    ozra::binario::gravarF64(base, o + 8, p.y);
    ozra::binario::gravarF64(base, o + 16, p.z);
}

Ponto3d lerPonto3d(const char* base, std::size_t o) {
    return Ponto3d{ozra::binario::lerF64(base, o), ozra::binario::lerF64(base, o + 8),
                   ozra::binario::lerF64(base, o + 16)};
}

#include "app/ParametrosImagem2d.h"

#include "app/CamposBinarios.h"

using namespace ozra::binario;

void ParametrosImagem2d::gravar(char* d, std::size_t o) const {
    gravarI32(d, o, sharpen);
    gravarI32(d, o + 4, 0);
    gravarF64(d, o + 8, raio);
    gravarF64(d, o + 16, window);
    gravarF64(d, o + 24, level);
    gravarF64(d, o + 32, ambiente);
    gravarF64(d, o + 40, difuso);
    gravarF64(d, o + 48, opacidade);
    gravarF64(d, o + 56, thickness);
}

void ParametrosImagem2d::ler(const char* d, std::size_t o) {
    sharpen = lerI32(d, o);
    preenchimento = 0;
    raio = lerF64(d, o + 8);
    window = lerF64(d, o + 16);
    level = lerF64(d, o + 24);
    ambiente = lerF64(d, o + 32);
    difuso = lerF64(d, o + 40);
    opacidade = lerF64(d, o + 48);
    thickness = lerF64(d, o + 56);
}

void limparBlocoPreset(ParametrosImagem2d* bloco) {
    *bloco = ParametrosImagem2d();
}

QJsonObject presetParaJson(const ParametrosImagem2d& b) {
    QJsonObject o;
    o.insert(QStringLiteral("sharpen"), b.sharpen);
    o.insert(QStringLiteral("raio"), b.raio);
    o.insert(QStringLiteral("window"), b.window);
    o.insert(QStringLiteral("level"), b.level);
    o.insert(QStringLiteral("ambiente"), b.ambiente);
    o.insert(QStringLiteral("difuso"), b.difuso);
    o.insert(QStringLiteral("opacidade"), b.opacidade);
    o.insert(QStringLiteral("thickness"), b.thickness);
    return o;
}

void presetDeJson(ParametrosImagem2d* b, const QJsonObject& o) {
    b->sharpen = o.value(QStringLiteral("sharpen")).toInt(0);
    b->raio = o.value(QStringLiteral("raio")).toDouble(0);
    b->window = o.value(QStringLiteral("window")).toDouble(0);
    b->level = o.value(QStringLiteral("level")).toDouble(0);
    b->ambiente = o.value(QStringLiteral("ambiente")).toDouble(0);
    b->difuso = o.value(QStringLiteral("difuso")).toDouble(0);
    b->opacidade = o.value(QStringLiteral("opacidade")).toDouble(0);
    b->thickness = o.value(QStringLiteral("thickness")).toDouble(0);
}

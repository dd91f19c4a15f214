/*
 * Switches an element's own crop on and off and writes the element's state as one JSON object.
 * Both work on `caixaRecorte`, a box this object owns and deletes.
 */
#include "views/volume3d/CAtor.h"

#include "views/volume3d/CCrop.h"

CAtor::~CAtor() {
    delete caixaRecorte;
}

// Switching on takes a copy of the current box, so later changes to `caixaAtual` do not reach it.
// Switching off only clears the flag; the box stays and `paraJson` still writes it.
void CAtor::alternarRecorte(const CCrop& caixaAtual) {
    if (recortado) {
        recortado = false;
        return;
    }
    recortado = true;
    auto* nova = new CCrop();
    nova->xmin = caixaAtual.xmin;
    nova->ymin = caixaAtual.ymin;
    nova->xmax = caixaAtual.xmax;
    nova->ymax = caixaAtual.ymax;
    nova->zmin = caixaAtual.zmin;
    nova->zmax = caixaAtual.zmax;
    // Deleted only after the values are copied, so `caixaAtual` may be this very box.
    delete caixaRecorte;
    caixaRecorte = nova;
}

QJsonObject CAtor::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("status"), status);
    o.insert(QStringLiteral("nome"), nome);
    o.insert(QStringLiteral("lado"), lado);
    o.insert(QStringLiteral("fase"), fase);
    o.insert(QStringLiteral("bloqueado"), bloqueado);
    // Vectors are stored as one key per component: posicao0, posicao1, posicao2.
    for (int i = 0; i < 3; ++i) {
        o.insert(QStringLiteral("posicao%1").arg(i), posicao[i]);
        o.insert(QStringLiteral("escala%1").arg(i), escala[i]);
        o.insert(QStringLiteral("orientacao%1").arg(i), orientacao[i]);
    }
    o.insert(QStringLiteral("opacidade"), opacidade);
    o.insert(QStringLiteral("cor"), cor);
    o.insert(QStringLiteral("espessura"), espessura);
    o.insert(QStringLiteral("comprimento"), comprimento);
    o.insert(QStringLiteral("volumeCubico"), volumeCubico);
    o.insert(QStringLiteral("corteParasag"), corteParasag);
    o.insert(QStringLiteral("contorno"), contorno);
    o.insert(QStringLiteral("tipo"), tipo);
    o.insert(QStringLiteral("respeitaAngular"), respeitaAngular);
    o.insert(QStringLiteral("recortado"), recortado);
    o.insert(QStringLiteral("regiao"), regiao);
    // Without a box the key is still written, with an empty object.
    o.insert(QStringLiteral("crop"), caixaRecorte ? caixaRecorte->paraJson() : QJsonObject());
    return o;
}

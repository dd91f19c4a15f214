#include "stores/CAtor.h"

#include "stores/CCrop.h"

CAtor::~CAtor() {
    delete caixaRecorte;
}

// A field added to the record changes its size and stops the build here:
// whoever adds it checks that the member-wise copy below is right for it
// (a field that owns what it points to, as the crop box does, needs its own
// copy) and that the copy test fills it, then updates the size.
#if defined(__x86_64__)
static_assert(sizeof(CAtor) == 1152, "CAtor changed: check CAtor::copiar and its test for the new field");
#endif

CAtor* CAtor::copiar() const {
    auto* c = new CAtor(*this);
    c->caixaRecorte = caixaRecorte ? new CCrop(*caixaRecorte) : nullptr;
    return c;
}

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
    delete caixaRecorte;
    caixaRecorte = nova;
}

// QJsonObject keeps its keys sorted, so the written order is not the order
// listed here; no reader depends on it, only on the key set and the values.
QJsonObject CAtor::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("status"), status);
    o.insert(QStringLiteral("nome"), nome);
    o.insert(QStringLiteral("lado"), lado);
    o.insert(QStringLiteral("fase"), fase);
    o.insert(QStringLiteral("bloqueado"), bloqueado);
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
    o.insert(QStringLiteral("crop"), caixaRecorte ? caixaRecorte->paraJson() : QJsonObject());
    return o;
}

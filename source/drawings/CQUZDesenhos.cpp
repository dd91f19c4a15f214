#include "drawings/CQUZDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

void CQUZDesenhos::adicionarPonto(double x, double y, double z, int tipo) {
    CVolumeCTR* estudo = configuracaoGlobal()->volumeAtual;
    if (!estudo || !estudo->pontos) return;
    auto* r = new RegistroPonto();  // the study's point list owns it
    definirPonto(r, x, y, z);
    r->definir(x, y, z, tipo);
    r->lado = m_lado;
    estudo->pontos->lista1.append(r);
    if (estudo->cortes) estudo->cortes->pontoAtual = static_cast<int>(estudo->pontos->lista1.size()) - 1;
}

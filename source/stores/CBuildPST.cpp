#include "stores/CBuildPST.h"

#include "stores/CPlanoTratamento.h"

CBuildPST::CBuildPST() = default;
CBuildPST::~CBuildPST() = default;

CPlanoTratamento* CBuildPST::fases() {
    if (!m_fases) m_fases = std::make_unique<CPlanoTratamento>();
    return m_fases.get();
}

QList<CPosicao*>* CBuildPST::posicoes() {
    if (!m_posicoes) m_posicoes = std::make_unique<QList<CPosicao*>>();
    return m_posicoes.get();
}

ResumoDicom* CBuildPST::resumoDicom() {
    if (!m_resumoDicom) m_resumoDicom = std::make_unique<ResumoDicom>();
    return m_resumoDicom.get();
}

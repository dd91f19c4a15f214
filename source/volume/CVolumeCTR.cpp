#include "volume/CVolumeCTR.h"

#include "app/Log.h"
#include "mainwindow/IEventListener.h"
#include "stores/CBuildPST.h"

CVolumeCTR::CVolumeCTR(CBuildPST* dadosEstudo) : dados(dadosEstudo) {
    if (!dados) {
        m_dadosProprios = std::make_unique<CBuildPST>();
        dados = m_dadosProprios.get();
    }
}

CVolumeCTR::~CVolumeCTR() = default;

void CVolumeCTR::registrar(const QString& mensagem) const {
    if (listener)
        listener->addLog(mensagem, 0);
    else
        gravarLog(mensagem);
}

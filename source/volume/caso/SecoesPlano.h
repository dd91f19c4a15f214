#pragma once
// The sections of the treatment-plan file, written and read by
// PlanoTratamentoArquivo.cpp. Each reader is called on its section's start
// tag and returns on its end tag, at the end of the document or at the XML
// reader's first error, whichever comes first.

#include "stores/LeituraPlano.h"

#include <QString>
#include <QXmlStreamReader>

class CEscritorXmlNet;
class CListaElementos;
class CVolumeCTR;
struct CAtor;
struct CFases;
struct CPlanoTratamento;

namespace ozra::plano {

// Phases (Fase, Ator).
void escreverFases(CEscritorXmlNet& w, const CPlanoTratamento& plano, CListaElementos* lista,
                   const QString& caminhoPlano, const CVolumeCTR* estudo);
/// A new phase read from its `Fase` element; its parent is looked up among
/// the phases already in `plano`.
CFases* lerFase(QXmlStreamReader& leitor, const CPlanoTratamento& plano, const CVolumeCTR* estudo);

// Implants.
void escreverImplantes(CEscritorXmlNet& w, const CPlanoTratamento& plano, const CListaElementos* lista);
void lerImplantes(QXmlStreamReader& leitor, CPlanoTratamento& plano);

// View settings: Reposicao, Angulo, selecao, obliquo, varios, config.
void escreverVistas(CEscritorXmlNet& w, const CListaElementos* lista, const CVolumeCTR* estudo);
void lerReposicao(QXmlStreamReader& leitor, CListaElementos* lista);
void lerAngulo(QXmlStreamReader& leitor, CListaElementos* lista);
void lerSelecao(QXmlStreamReader& leitor, CVolumeCTR* estudo);
void lerObliquo(QXmlStreamReader& leitor, CVolumeCTR* estudo);
void lerVarios(QXmlStreamReader& leitor, CVolumeCTR* estudo);
void lerConfig(QXmlStreamReader& leitor, CVolumeCTR* estudo);

// Case header and attachments: projeto, DicomInfo, imagens.
void escreverAnexos(CEscritorXmlNet& w, const CVolumeCTR* estudo);
void lerProjeto(QXmlStreamReader& leitor, CVolumeCTR* estudo);
void lerDicomInfo(QXmlStreamReader& leitor, CVolumeCTR* estudo);

}  // namespace ozra::plano

/*
 * Loads and saves a treatment plan as one XML document, leaving the content of the sections to the
 * readers and writers of SecoesPlano.h. Loading is a single forward pass: the loop stops at a
 * start tag, the matching reader consumes its section up to the end tag, and the loop goes on from
 * there. Protocol phases join the plan only after the file's own phases. Saving builds the whole
 * document in memory and hands it to the file writer in one last step.
 */
#include "volume/caso/PlanoTratamentoArquivo.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/GravacaoSegura.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Protocolos.h"
#include "volume/CVolumeCTR.h"
#include "volume/caso/SecoesPlano.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <exception>

using namespace ozra::plano;

void carregarPlano(CPlanoTratamento* plano, const QString& caminho, CListaElementos* lista, CVolumeCTR* estudo) {
    if (!plano) return;
    plano->fases.clear();
    plano->fasesArquivo.clear();
    plano->implantes.clear();

    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return;

    QXmlStreamReader leitor(&f);
    try {
        while (!parou(leitor)) {
            leitor.readNext();
            if (!leitor.isStartElement()) continue;
            // The view points into the reader's own storage and goes stale when the reader moves
            // on, so nome must not be used after a section reader has run.
            const QStringView nome = leitor.name();
            // Each phase joins the plan before the next one is read, because lerFase looks for a
            // parent among the phases already there.
            if (nome == QLatin1String("Fase"))
                adicionarFasePlano(plano, lerFase(leitor, *plano, estudo));
            else if (nome == QLatin1String("Reposicao"))
                lerReposicao(leitor, lista);
            else if (nome == QLatin1String("Angulo"))
                lerAngulo(leitor, lista);
            else if (nome == QLatin1String("selecao"))
                lerSelecao(leitor, estudo);
            else if (nome == QLatin1String("varios"))
                lerVarios(leitor, estudo);
            else if (nome == QLatin1String("obliquo"))
                lerObliquo(leitor, estudo);
            else if (nome == QLatin1String("config"))
                lerConfig(leitor, estudo);
            else if (nome == QLatin1String("projeto"))
                lerProjeto(leitor, estudo);
            else if (nome == QLatin1String("DicomInfo"))
                lerDicomInfo(leitor, estudo);
            else if (nome == QLatin1String("Implantes"))
                lerImplantes(leitor, *plano);
            // ArrayOfFase and unknown elements: their content is visited
            // token by token in the same way.
        }
    } catch (const std::exception&) {
        // Out of memory while reading: keep what was read.
    }

    const QString protocolos = caminhoDados(QStringLiteral("protocolos.xml"));
    if (!plano->fases.isEmpty() && QFileInfo::exists(protocolos)) {
        std::int32_t contador = primeiroIdProtocolo();
        lerProtocolos(&contador, protocolos, &plano->fases);
    }
}

bool salvarPlano(const CPlanoTratamento* plano, const QString& caminho, CListaElementos* lista,
                 const CVolumeCTR* estudo, QString* erro) {
    if (!plano) {
        if (erro) *erro = QStringLiteral("no plan");
        return false;
    }
    // The order of these calls is the order of the sections in the file.
    CEscritorXmlNet w(QStringLiteral("ArrayOfFase"));
    escreverFases(w, *plano, lista, caminho, estudo);
    escreverImplantes(w, *plano, lista);
    escreverVistas(w, lista, estudo);
    escreverAnexos(w, estudo);
    return ozra::plataforma::gravarArquivoSeguro(caminho, w.documento(), erro);
}

/*
 * Builds the phases of the reference plan from its XML, then hands the same list to the protocol
 * reader. lerFasesReferencia looks for each Fase and lets lerCampoFase take the child elements it
 * knows; the ones it refuses are skipped whole. Either way the reader ends on the child's end tag,
 * which lets lerAte recognise the tag that closes the phase.
 */
#include "stores/LeituraPlano.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CFases.h"
#include "stores/Protocolos.h"
#include "stores/ValoresXml.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace ozra::plano {

using ozra::xml::lerFlag;
using ozra::xml::lerInteiro;

// Each branch reads its element to the end, so true means the reader has moved on, while false
// leaves it on the start tag for the caller to read or skip.
bool lerCampoFase(QXmlStreamReader& leitor, const QString& n, CFases* fase, const QList<CFases*>& fases) {
    if (n == QLatin1String("Id")) {
        fase->numero = lerInteiro(textoElemento(leitor));
    } else if (n == QLatin1String("Mostrar")) {
        fase->mostrar = lerFlag(textoElemento(leitor));
    } else if (n == QLatin1String("Descricao")) {
        fase->setDescricao(textoElemento(leitor));
    } else if (n == QLatin1String("Ordem")) {
        fase->ordem = lerInteiro(textoElemento(leitor));
    } else if (n == QLatin1String("FerramentaPadrao")) {
        fase->ferramentaPadrao = lerInteiro(textoElemento(leitor));
    } else if (n == QLatin1String("Cor")) {
        fase->cor = lerInteiro(textoElemento(leitor));
    } else if (n == QLatin1String("Ajuda")) {
        fase->setAjuda(textoElemento(leitor));
    } else if (n == QLatin1String("Anotacao")) {
        textoParaStd(fase, textoElemento(leitor));
    } else if (n == QLatin1String("TipoElemento")) {
        fase->tipoElemento = lerInteiro(textoElemento(leitor));
    } else if (n == QLatin1String("Elemento")) {
        fase->elemento = lerInteiro(textoElemento(leitor));
    } else if (n == QLatin1String("Pai")) {
        const int numero = lerInteiro(textoElemento(leitor));
        fase->pai = nullptr;
        // The first phase with the number wins, and only phases already in the list can be found,
        // so a parent has to come before its children. With phases 1 and 2 read so far, a Pai of 2
        // links to the second and a Pai of 7 leaves pai null.
        for (CFases* f : fases)
            if (f && f->numero == numero) {
                fase->pai = f;
                break;
            }
    } else if (n == QLatin1String("NomeArquivo")) {
        fase->setArquivo(textoElemento(leitor));
    } else if (n == QLatin1String("Icone")) {
        fase->setIcone(textoElemento(leitor));
    } else if (n == QLatin1String("DestacarImagem")) {
        fase->destacar = lerFlag(textoElemento(leitor));
    } else if (n == QLatin1String("Relatorio")) {
        fase->relatorio = lerInteiro(textoElemento(leitor));
    } else if (n == QLatin1String("Variaveis")) {
        fase->variaveis = textoElemento(leitor);
    } else if (n == QLatin1String("Achado")) {
        fase->achado = textoElemento(leitor);
    } else if (n == QLatin1String("Regiao")) {
        fase->regiao = textoElemento(leitor);
    } else if (n == QLatin1String("TipoImagem")) {
        fase->tipoImagem = lerInteiro(textoElemento(leitor));
    } else {
        return false;
    }
    return true;
}

QString caminhoPlanoReferencia() {
    return caminhoDados(configuracaoGlobal()->nomeProduto + QStringLiteral(".xml"));
}

QList<CFases*> lerFasesReferencia(const QString& caminho) {
    QList<CFases*> fases;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return fases;
    QXmlStreamReader leitor(&f);
    try {
        while (!parou(leitor)) {
            leitor.readNext();
            if (!leitor.isStartElement() || leitor.name() != QLatin1String("Fase")) continue;
            auto* fase = new CFases();
            // Appended before its fields are read, so that a phase cut short by damage is still
            // returned, and owned by the caller, with the fields read up to then.
            fases.append(fase);
            // The phase's elements and view state belong to a study: skipped.
            lerAte(leitor, QLatin1String("Fase"), [&](const QString& n) {
                // Skipping the element with its children keeps names nested inside it from being
                // taken for fields of this phase.
                if (!lerCampoFase(leitor, n, fase, fases)) leitor.skipCurrentElement();
            });
        }
    } catch (const std::exception&) {
        // Out of memory while reading: keep what was read.
    }
    const QString protocolos = caminhoDados(QStringLiteral("protocolos.xml"));
    if (!fases.isEmpty() && QFileInfo::exists(protocolos)) {
        std::int32_t contador = primeiroIdProtocolo();
        lerProtocolos(&contador, protocolos, &fases);
    }
    return fases;
}

}  // namespace ozra::plano

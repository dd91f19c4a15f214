/*
 * Reads protocol phases from XML into a plan's phase list. lerProtocolos finds each "Protocolo"
 * element, appends a numbered phase and lets lerProtocolo fill it from the child elements; only
 * then is it compared with the phases already there and kept or deleted. Both functions share one
 * XML reader, so each has to leave it where the other expects to go on.
 */
#include "stores/Protocolos.h"

#include "stores/CFases.h"
#include "stores/ListaRegistros.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {
std::int32_t grupoDoProtocolo(int v) {
    switch (v) {
        case 9: return 254;
        case 7: return 252;
        case 8: return 253;
        case 0: return 251;
        default: return 252;
    }
}

// Reads the children of one "Protocolo" element into `fase`.
void lerProtocolo(QXmlStreamReader& xml, CFases* fase, const QList<CFases*>& fases) {
    // Each child element is consumed up to its own end tag, so the next "Protocolo" end tag met
    // here closes this phase.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("Protocolo")) return;
        if (t != QXmlStreamReader::StartElement) continue;
        const QString nome = xml.name().toString();
        // Stepped over with all they contain, so an "Id" nested in one of them does not reach the
        // phase.
        if (nome == QLatin1String("Atores") || nome == QLatin1String("Posicao")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString texto = xml.readElementText(QXmlStreamReader::SkipChildElements);
        // Leaves before the assignment, so a text cut short by an XML error is not stored; the
        // fields read earlier stay.
        if (xml.hasError()) return;
        // Worked out for every child but used only by the numeric ones: " 3 " gives 3, and text
        // that is no number gives 0.
        const int inteiro = texto.trimmed().toInt();
        // Element and field names do not match one to one: "Nome" goes to setDescricao and
        // "Descricao" to setAjuda.
        if (nome == QLatin1String("Id"))
            fase->numero = inteiro;
        else if (nome == QLatin1String("Mostrar"))
            fase->mostrar = inteiro != 0;
        else if (nome == QLatin1String("Nome"))
            fase->setDescricao(texto);
        else if (nome == QLatin1String("Ordem"))
            fase->ordem = inteiro;
        else if (nome == QLatin1String("FerramentaPadrao"))
            fase->ferramentaPadrao = inteiro;
        else if (nome == QLatin1String("Cor"))
            fase->cor = inteiro;
        else if (nome == QLatin1String("Descricao"))
            fase->setAjuda(texto);
        else if (nome == QLatin1String("Anotacao"))
            textoParaStd(fase, texto);
        else if (nome == QLatin1String("TipoElemento"))
            fase->tipoElemento = inteiro;
        else if (nome == QLatin1String("Elemento"))
            fase->elemento = inteiro;
        else if (nome == QLatin1String("IdGrupo"))
            fase->pai = buscarPorIdLista(fases, grupoDoProtocolo(inteiro));
        else if (nome == QLatin1String("DestacarImagem"))
            fase->destacar = inteiro != 0;
        else if (nome == QLatin1String("Icone"))
            fase->setIcone(texto);
        else if (nome == QLatin1String("NomeArquivo"))
            fase->setArquivo(texto);
        else if (nome == QLatin1String("TipoImagem"))
            fase->tipoImagem = inteiro;
        else if (nome == QLatin1String("Relatorio"))
            fase->relatorio = inteiro;
    }
}
}  // namespace

std::int32_t primeiroIdProtocolo() {
    return 7000;
}

void lerProtocolos(std::int32_t* proximoId, const QString& caminho, QList<CFases*>* fases) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Protocolo")) continue;
        auto* fase = new CFases();
        fase->tipoElemento = 10;
        // The counter moves on even if the phase is dropped below as a duplicate: starting at 7000
        // with the second of three dropped, the third still gets 7002.
        fase->numero = (*proximoId)++;
        // Appended before it is read, so the phase is the last entry while its children are
        // handled; the duplicate test and removeLast below rely on that. A parent is looked up in
        // the list as it stands at that moment, so a phase from a later element is not found.
        fases->append(fase);
        lerProtocolo(xml, fase, *fases);
        // A plan saved with its protocol phases brings them back itself:
        // appending them again gave a reopened case a second copy of each
        // (a third after the next save). The saved phase, with what the user
        // put in it, stays.
        const bool jaNoPlano = std::any_of(fases->cbegin(), fases->cend() - 1, [fase](const CFases* outra) {
            // Compared after reading, because an "Id" child may have replaced the counter's
            // number. The range stops one short of the end so that the phase is not matched with
            // itself.
            return outra && outra->tipoElemento == 10 && outra->numero == fase->numero;
        });
        if (jaNoPlano) {
            fases->removeLast();
            delete fase;
        }
    }
}

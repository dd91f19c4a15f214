#pragma once
// Reading the treatment-plan XML (root `ArrayOfFase`): the token loop the
// section readers share, the fields of a `Fase` element, and the
// installation's reference plan, the phase set a new plan starts from.
//
// The reference plan is the data folder's file named after the product
// ("OzraDxViewer.xml") in the plan file's form; only its phases count (no
// elements, view states or other sections). When it holds a phase and the
// data folder has "protocolos.xml", the protocols follow as phases of kind
// 10, as after every plan read. A missing or damaged file gives the phases
// read before the damage (none for a missing one).

#include <QList>
#include <QString>
#include <QXmlStreamReader>

struct CFases;

namespace ozra::plano {

/// True when the reader can go no further (end of document or an error).
inline bool parou(const QXmlStreamReader& leitor) {
    return leitor.atEnd() || leitor.hasError();
}

/// Reads tokens up to the end tag `fim`, calling `aoIniciar(name)` at every
/// start tag (the reader stands on it; the call may read the element's
/// text or its children). Returns true on the end tag, false when the
/// reader stopped first.
template <class F>
bool lerAte(QXmlStreamReader& leitor, QLatin1String fim, F aoIniciar) {
    while (!parou(leitor)) {
        leitor.readNext();
        if (leitor.hasError()) return false;
        if (leitor.isEndElement() && leitor.name() == fim) return true;
        if (leitor.isStartElement()) aoIniciar(leitor.name().toString());
    }
    return false;
}

/// The text of the value element the reader stands on, read whole.
inline QString textoElemento(QXmlStreamReader& leitor) {
    return leitor.readElementText();
}

/// Reads the phase field element `nome` the reader stands on into `fase`
/// (its parent looked up among `fases` by number). False, reading nothing,
/// for an element that is not one of the plain phase fields (`Ator`,
/// `IndexPosicao`, `Concluido`, unknown names).
bool lerCampoFase(QXmlStreamReader& leitor, const QString& nome, CFases* fase, const QList<CFases*>& fases);

/// The reference plan's path in the data folder.
QString caminhoPlanoReferencia();

/// New phases (the caller owns them) of the reference plan at `caminho`,
/// then the protocols as the header says.
QList<CFases*> lerFasesReferencia(const QString& caminho = caminhoPlanoReferencia());

}  // namespace ozra::plano

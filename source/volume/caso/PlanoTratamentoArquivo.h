#pragma once
// The treatment-plan file "paciente.plan" of a study folder.
//
// An XML document (UTF-8, no byte-order mark, CR LF, four-space indents;
// the form of stores/CEscritorXmlNet.h) whose root `ArrayOfFase` holds, in
// this order: one `Fase` per phase of the plan (with the scene elements of
// the phase as `Ator` items), `Implantes`, `Reposicao`, `Angulo`, `selecao`,
// `obliquo`, `varios`, `config` (only when the study has its slice-view
// set), `projeto`, `DicomInfo` and `imagens`. Reals are written with 6
// significant digits (17 in `Implantes`).
//
// Both operations are handed the study whose plan it is, for what the file
// holds beside the phases: its case record, selected cross-sections,
// oblique curves, plane selections, 2D display settings, saved view states
// and DICOM summary. Sections that need a study are read over without
// effect when none is given.
//
// Reading never hangs and never reads past the XML reader's first error:
// a document cut short gives everything before the cut (a phase cut in the
// middle is kept as read, with one warning to the user).

#include <QList>
#include <QString>

class CListaElementos;
struct CListaCortes;
class CVolumeCTR;
struct CPlanoTratamento;

/// Empties the plan's three lists (destroying no phase) and fills them, the
/// scene element list's repositioning and angles, and `estudo` (may be
/// null) from the file. A missing or unreadable file leaves the plan empty. When at
/// least one phase was read and the data folder has "protocolos.xml", its
/// protocol phases are appended.
void carregarPlano(CPlanoTratamento* plano, const QString& caminho, CListaElementos* lista, CVolumeCTR* estudo);

/// Writes the plan, the elements of `lista` that belong to its phases and
/// the settings of `estudo` (may be null) to `caminho` through a temporary file and a
/// rename. Returns false, with the reason in `erro`, when the file could not
/// be written; the earlier file then stays as it was.
bool salvarPlano(const CPlanoTratamento* plano, const QString& caminho, CListaElementos* lista,
                 const CVolumeCTR* estudo, QString* erro = nullptr);

/// Frees a study's oblique positions (its `posicoes`) and the element
/// records the plan reader made for them, and empties the list.
void liberarPosicoesObliquas(QList<CListaCortes*>& posicoes);

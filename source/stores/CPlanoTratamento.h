#pragma once
// The treatment-plan object of a study, held by the per-study data store:
// every phase in plan order, the phases that name a file, the implants read
// from the plan file (kept so that the next save writes them again) and the
// number of the root phase. The lists hold pointers only.

#include <QList>

#include <cstdint>

struct CAtor;
struct CFases;

struct CPlanoTratamento {
    QList<CFases*> fases;
    QList<CFases*> fasesArquivo;  ///< phases whose arquivo is not empty, in the order added
    QList<CAtor*> implantes;
    /// Phases whose parent has this number are top-level items; new phases
    /// of the panels hang under it.
    std::int32_t idFaseRaiz = 248;
};

/// Appends the phase to the plan (and to fasesArquivo when it names a
/// file). For an oblique-protocol position (kind 6) it first repairs the
/// name ("Posi??o Natural", "Mand?bula"; with a Portuguese interface any
/// "Mand?bula" / "Posi?atural" spelling of elements 2 and 0), then names
/// the phase's first element after it.
void adicionarFasePlano(CPlanoTratamento* plano, CFases* fase);

// The engine's shared library exports the engine's members and kMaxUndo, the
// canal generation's entry and its installer, and none of the other names it
// holds (the surface pipeline, the performance
// lines, the worker, the platform's paths).

#include "support/NomesExportados.h"

#include <gtest/gtest.h>

// Checks the exported names in both directions: the loop over the set rejects an extra name, and
// the lookups after it reject an absent one. Either half alone would pass with a helper leaked or
// with a member dropped.
TEST(MotorExportado, TheLibraryExportsOnlyTheEngine) {
    const QSet<QString> nomes = ozra::teste::nomesExportados(QStringLiteral(OZRA_SEGMENTACAO_BIBLIOTECA));
    // An empty set would let the loop below pass without checking a single name, so the test ends
    // here.
    ASSERT_FALSE(nomes.isEmpty());
    // Engine members pass by prefix, so a new member needs no change here. The two free functions
    // must match in full: a longer name that starts with one of them fails.
    for (const QString& n : nomes)
        EXPECT_TRUE(n.startsWith(QLatin1String("CDynamicSegEngine::")) || n == QLatin1String("GerarCanalMandibular") ||
                    n == QLatin1String("instalarGerarCanalMandibular"))
            << n.toStdString();
    // The loop tolerates these two names but does not demand them, hence the explicit lookups.
    EXPECT_TRUE(nomes.contains(QStringLiteral("GerarCanalMandibular")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("instalarGerarCanalMandibular")));
    // Every member the interface names is there.
    const char* const membros[] = {"Instance",
                                   "Initialize",
                                   "ApplyBrush",
                                   "BeginBrushStroke",
                                   "EndBrushStroke",
                                   "IsBrushStrokeActive",
                                   "SaveUndoSnapshot",
                                   "Undo",
                                   "Redo",
                                   "CanUndo",
                                   "CanRedo",
                                   "GetMaskSnapshot",
                                   "FlushMaskModifiedCallback",
                                   "RequestMeshUpdate",
                                   "HasPendingMesh",
                                   "TakePendingMesh",
                                   "SetBrushRadius",
                                   "GetBrushRadius",
                                   "SetLabel",
                                   "SetHUConstraints",
                                   "SetTargetActor",
                                   "GetTargetActor",
                                   "SetMaskModifiedCallback",
                                   "SetMeshUpdateCallback",
                                   "SetResultCallback",
                                   "SetRenderCallback",
                                   "SetHistoryCallback",
                                   "CDynamicSegEngine",
                                   "~CDynamicSegEngine",
                                   "MeshWorkerLoop",
                                   "ReconstructMesh",
                                   "kMaxUndo",
                                   "SetHostServices"};
    // Names are looked up qualified and without parameters, so the constructor is sought as
    // "CDynamicSegEngine::CDynamicSegEngine". The list is kept by hand: a member missing from it
    // still passes the prefix test above, but its absence from the library would go unnoticed.
    for (const char* m : membros)
        EXPECT_TRUE(nomes.contains(QStringLiteral("CDynamicSegEngine::") + QLatin1String(m))) << m;
}

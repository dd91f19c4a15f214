// The engine's shared library exports the engine's members and kMaxUndo, and
// none of the other names it holds (the surface pipeline, the performance
// lines, the worker, the platform's paths).

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QString>

TEST(MotorExportado, TheLibraryExportsOnlyTheEngine) {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral("-C"),
                                    QStringLiteral(OZRA_SEGMENTACAO_BIBLIOTECA)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0);
    QSet<QString> nomes;
    for (const QByteArray& linha : nm.readAllStandardOutput().split('\n')) {
        const QString l = QString::fromUtf8(linha).trimmed();
        if (l.isEmpty()) continue;
        // "<address> <kind> <name>"; the version node of the script is no name.
        if (l.section(QLatin1Char(' '), 1, 1) == QLatin1String("A")) continue;
        nomes << l.section(QLatin1Char(' '), 2).section(QLatin1Char('('), 0, 0);
    }
    for (const QString& n : nomes) EXPECT_TRUE(n.startsWith(QLatin1String("CDynamicSegEngine::"))) << n.toStdString();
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
    for (const char* m : membros)
        EXPECT_TRUE(nomes.contains(QStringLiteral("CDynamicSegEngine::") + QLatin1String(m))) << m;
}

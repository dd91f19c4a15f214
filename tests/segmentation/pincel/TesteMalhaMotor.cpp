// The engine's mesh worker: it runs off the calling thread, refuses a second
// start, reports a failed rebuild and goes on, hands back nothing once
// stopped or once its mask went, coalesces requests, keeps only the newest
// pending mesh, and builds from the mask's labelled region the surface the
// whole mask gives.

#include "ApoioMotor.h"

#include "platform/PrioridadeThread.h"
#include "segmentation/nucleo/SuperficieMascara.h"
#include "segmentation/nucleo/TrabalhadorPeriodico.h"

#include <gtest/gtest.h>

#include <vtkPoints.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <system_error>

using namespace ozra::teste;

namespace {

/// A tube along x and a ball, labelled `v`, in a mask of `n` voxels a side
/// (spacing `s`), the shapes around the mask's centre.
vtkSmartPointer<vtkImageData> tuboEBola(int n, double s, unsigned char v = 5, double escala = 1) {
    vtkSmartPointer<vtkImageData> m = mascaraVazia(n, n, n, s, s, s);
    // Half the side in mm, with the origin at 0: 40 voxels of 0.5 mm give 10.
    const double c = n * s / 2;
    pintar(m, v, [&](double x, double y, double z) {
        // The tube's axis lies 3 mm above the centre in z and the ball's centre 3 mm below, both
        // times `escala`. With radii of 2.2 and 3.5 mm that leaves 6 - 5.7 = 0.3 mm between them
        // at scale 1, so they are two separate shapes. At scale 2.2 in a 20 mm mask both run past
        // the border and are cut there, as `pintar` visits just the voxels of the extent.
        const double ty = y - c, tz = z - c - 3 * escala;
        const bool tubo = std::fabs(x - c) < 8 * escala && ty * ty + tz * tz < 2.2 * 2.2 * escala * escala;
        const double bx = x - c - 2 * escala, by = y - c, bz = z - c + 3 * escala;
        return tubo || bx * bx + by * by + bz * bz < 3.5 * 3.5 * escala * escala;
    });
    return m;
}

/// Surfaces equal as data: as many points and cells, points within `tol` mm.
void esperarIguais(vtkPolyData* a, vtkPolyData* b, double tol = 1e-5) {
    // A fatal assertion in a helper ends the helper alone; the calling test goes on after it.
    ASSERT_TRUE(a && b);
    // Equal counts come first so that each index of the loop is valid in both surfaces.
    ASSERT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints());
    ASSERT_EQ(a->GetNumberOfPolys(), b->GetNumberOfPolys());
    // Points are paired by index, so the same surface with its points in another order fails. The
    // worst difference along a single axis is kept, not the distance between the points.
    double pior = 0;
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i) {
        double p[3], q[3];
        a->GetPoint(i, p);
        b->GetPoint(i, q);
        for (int k = 0; k < 3; ++k) pior = std::max(pior, std::fabs(p[k] - q[k]));
    }
    EXPECT_LE(pior, tol);
}

// Three workers in turn: one whose hour-long sleep is cut by the stop, one that tries to stop
// itself, and one started at a lower priority.
TEST(TrabalhadorMalha, ThePeriodicWorkerRefusesASecondStartAndStopsItsSleep) {
    TrabalhadorPeriodico t;
    // The worker writes these flags while the test polls them, hence the atomics.
    std::atomic<int> voltas{0};
    std::atomic<bool> acordouCedo{false};
    const auto chamador = std::this_thread::get_id();
    std::atomic<bool> outraThread{false};
    ASSERT_TRUE(t.iniciar([&] {
        outraThread = std::this_thread::get_id() != chamador;
        while (t.rodando()) {
            ++voltas;
            if (!t.aguardar(std::chrono::hours(1))) acordouCedo = true;
        }
    }));
    EXPECT_FALSE(t.iniciar([] {})) << "a second start while it runs";
    // The stop must reach a worker that has entered its loop. If it came sooner, `rodando()` could
    // be false at the first check, no sleep would be cut and `acordouCedo` would stay false.
    ASSERT_TRUE(esperar([&] { return voltas.load() == 1; }));
    const auto antes = std::chrono::steady_clock::now();
    t.parar();
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(5)) << "the stop cut the sleep short";
    // The flags are read without polling, which holds because `parar()` returns after the worker's
    // function has ended.
    EXPECT_TRUE(acordouCedo);
    EXPECT_TRUE(outraThread);
    EXPECT_FALSE(t.rodando());
    // Stopping from the worker itself is a deadlock, told as such.
    TrabalhadorPeriodico u;
    // 0 means no answer yet, 1 the deadlock code, 2 another system error. The poll ends on either
    // answer and the check after it tells them apart.
    std::atomic<int> codigo{0};
    ASSERT_TRUE(u.iniciar([&] {
        try {
            u.parar();
        } catch (const std::system_error& e) {
            codigo = e.code() == std::errc::resource_deadlock_would_occur ? 1 : 2;
        }
    }));
    ASSERT_TRUE(esperar([&] { return codigo.load() != 0; }));
    EXPECT_EQ(codigo.load(), 1);
    // The refused stop left the worker to be stopped from outside, which this thread does.
    u.parar();
    // A worker below the caller's priority.
    TrabalhadorPeriodico baixo;
    // -100 lies outside the range of thread priorities, so it marks a value not read yet.
    std::atomic<int> prioridade{-100};
    const int minha = ozra::plataforma::prioridadeDaThread();
    ASSERT_TRUE(baixo.iniciar([&] { prioridade = ozra::plataforma::prioridadeDaThread(); }, 5));
    ASSERT_TRUE(esperar([&] { return prioridade.load() != -100; }));
    // A larger number is a lower priority, and 19 is the lowest: a caller at 0 gives 5, a caller
    // at 16 gives 19 and not 21.
    EXPECT_EQ(prioridade.load(), std::min(minha + 5, 19));
    EXPECT_EQ(ozra::plataforma::prioridadeDaThread(), minha) << "the caller keeps its own";
}

TEST(TrabalhadorMalha, TheEnginesWorkerRebuildsOffTheCallingThreadAndRefusesASecondStart) {
    ServicosTeste servicos;
    auto motor = CDynamicSegEngineTeste::novo();
    FilaResultados fila(*motor);
    // The counters are destroyed before `motor`, whose worker may still run then, so the callbacks
    // that refer to them are cleared at the end of the test.
    std::atomic<int> renders{0};
    std::atomic<int> atualizacoes{0};
    motor->SetRenderCallback([&] { ++renders; });
    motor->SetMeshUpdateCallback([&](vtkPolyData*) { ++atualizacoes; });
    vtkSmartPointer<vtkImageData> m = tuboEBola(40, 0.5);
    // A rebuild needs the mask alone; the study matters to dabs, which are refused without one.
    motor->Initialize(nullptr, m);
    motor->RequestMeshUpdate();
    ASSERT_TRUE(esperar([&] { return fila.tamanho() == 1; }));
    EXPECT_NE(fila.thread(0), std::this_thread::get_id());
    EXPECT_EQ(fila.thread(0), CDynamicSegEngineTeste::worker(*motor).idThread());
    // The queue fills through the result callback, which says nothing about whether the render
    // callback has run yet, so both counters are polled.
    EXPECT_TRUE(esperar([&] { return renders.load() == 1 && atualizacoes.load() == 1; }));
    EXPECT_TRUE(motor->HasPendingMesh());
    // The pending slot holds the very object the result callback received, and taking it empties
    // the slot.
    vtkSmartPointer<vtkPolyData> pendente = motor->TakePendingMesh();
    EXPECT_EQ(pendente, fila.malha(0));
    EXPECT_FALSE(motor->HasPendingMesh());
    EXPECT_FALSE(motor->TakePendingMesh()) << "each mesh is taken once";
    // A refusal here shows that the engine's worker is still running after its rebuild.
    EXPECT_FALSE(CDynamicSegEngineTeste::worker(*motor).iniciar([] {}));
    // The line follows the callbacks.
    EXPECT_TRUE(esperar([] { return linhasPerfCom(QStringLiteral("[PAN-PERF] ReconstructMesh took ")).size() == 1; }));
    motor->SetRenderCallback(nullptr);
    motor->SetMeshUpdateCallback(nullptr);
}

TEST(TrabalhadorMalha, AFailedRebuildIsReportedAndTheNextOneRuns) {
    ServicosTeste servicos;
    auto motor = CDynamicSegEngineTeste::novo();
    FilaResultados fila(*motor);
    std::atomic<int> chamadas{0};
    motor->SetMeshUpdateCallback([&](vtkPolyData*) {
        // The post-increment yields the old count: the first call sees 0 and throws, the second
        // sees 1 and returns.
        if (chamadas++ == 0) throw std::runtime_error("no room for the mesh");
    });
    // The mask is a temporary that ends with this statement, so both rebuilds rely on the engine
    // holding its own reference.
    motor->Initialize(nullptr, tuboEBola(32, 0.5));
    motor->RequestMeshUpdate();
    ASSERT_TRUE(esperar([&] { return !servicos.log().empty(); }));
    EXPECT_EQ(servicos.log().front(), "[CDynamicSegEngine] mesh rebuild failed: no room for the mesh");
    // The queue stays empty because the update callback, which throws, runs before the result
    // callback.
    EXPECT_EQ(fila.tamanho(), 0u) << "the rebuild stopped at the throw";
    // Asked for once the failure is in the log. A request made earlier could merge with the first
    // one, and no second rebuild would follow.
    motor->RequestMeshUpdate();
    EXPECT_TRUE(esperar([&] { return fila.tamanho() == 1; })) << "the loop went on";
    motor->SetMeshUpdateCallback(nullptr);
}

TEST(TrabalhadorMalha, AStopDuringARebuildHandsBackNothing) {
    ServicosTeste servicos;
    auto motor = CDynamicSegEngineTeste::novo();
    // One counter serves both callbacks, so a zero proves that neither was called.
    std::atomic<int> publicadas{0};
    motor->SetResultCallback([&](vtkPolyData*) { ++publicadas; });
    motor->SetMeshUpdateCallback([&](vtkPolyData*) { ++publicadas; });
    // A mask whose rebuild takes long enough to be caught in the middle.
    vtkSmartPointer<vtkImageData> m = tuboEBola(160, 0.125, 5, 2.2);
    // 160 voxels a side make about 4.1 million, against 64,000 for the 40-voxel mask used above.
    motor->Initialize(nullptr, m);
    motor->RequestMeshUpdate();
    // The worker clears the flag as its rebuild begins.
    ASSERT_TRUE(esperar([&] { return !CDynamicSegEngineTeste::sujo(*motor); }));
    CDynamicSegEngineTeste::worker(*motor).parar();
    // Read at once, without a wait: the rebuild has ended by the time `parar()` returns.
    EXPECT_EQ(publicadas.load(), 0);
    EXPECT_FALSE(motor->HasPendingMesh());
    // The performance line is written after the callbacks, so an abandoned rebuild leaves none.
    // The file was emptied when `servicos` was made.
    EXPECT_TRUE(linhasPerfCom(QStringLiteral("ReconstructMesh")).isEmpty());
}

// A mask let go while its surface is being built (another study opened, the
// window closed): when the binding returns, the rebuild has ended and handed
// back nothing, then or later.
TEST(TrabalhadorMalha, LettingAMaskGoEndsItsRebuildWhichHandsBackNothing) {
    ServicosTeste servicos;
    auto motor = CDynamicSegEngineTeste::novo();
    std::atomic<int> publicadas{0};
    motor->SetResultCallback([&](vtkPolyData*) { ++publicadas; });
    // A mask whose rebuild takes long enough to be caught in the middle, let
    // go at several points of it.
    vtkSmartPointer<vtkImageData> m = tuboEBola(160, 0.125, 5, 2.2);
    // The delays place the release at different stages of the rebuild, from its first moments to a
    // point where it may be over.
    for (const int ms : {0, 10, 25, 50, 100, 200}) {
        SCOPED_TRACE(ms);
        motor->Initialize(nullptr, m);
        motor->RequestMeshUpdate();
        ASSERT_TRUE(esperar([&] { return !CDynamicSegEngineTeste::sujo(*motor); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        motor->Initialize(nullptr, nullptr);
        // With a long delay the surface may have been published before the mask went, so later
        // counts are compared with this one and not with zero.
        const int aoVoltar = publicadas.load();
        // Even a mesh finished in time goes with its mask: the pending slot is empty whichever
        // came first.
        EXPECT_FALSE(motor->HasPendingMesh());
        // Leaves a rebuild that outlived the release time to publish and be caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_EQ(publicadas.load(), aoVoltar) << "a surface of the mask that went, after it went";
        EXPECT_FALSE(motor->HasPendingMesh());
    }
    motor->SetResultCallback(nullptr);
}

// Each case gets an engine and a queue of its own. A fatal assertion inside a case leaves that
// case's lambda, and the loop goes on to the next one.
TEST(TrabalhadorMalha, MeshEdgeCases) {
    ServicosTeste servicos;
    const struct {
        const char* nome;
        std::function<void(CDynamicSegEngine&, FilaResultados&)> passos;
    } casos[] = {
        {"everything erased publishes nothing",
         [](CDynamicSegEngine& motor, FilaResultados& fila) {
             // A study is bound here because `ApplyBrush` refuses to work without one.
             EstudosFalsos estudos;
             vtkSmartPointer<vtkImageData> m = tuboEBola(32, 0.5);
             motor.Initialize(estudos.estudo(), m);
             motor.RequestMeshUpdate();
             ASSERT_TRUE(esperar([&] { return fila.tamanho() == 1; }));
             // Empties the slot, so that the last check on it speaks of the second rebuild alone.
             motor.TakePendingMesh();
             // One dab erases it all: the last surface stays where it is.
             const double c[3] = {8, 8, 8};
             // The mask is 16 mm wide and its farthest corner lies about 14 mm from (8, 8, 8), so
             // a radius of 50 mm reaches every voxel.
             ASSERT_TRUE(motor.ApplyBrush(c, 50, 5, BrushMode::Erase));
             ASSERT_EQ(std::count(bytes(m), bytes(m) + tamanho(m), 0), static_cast<long>(tamanho(m)));
             // The dab itself marked the mesh dirty. The cleared flag shows that the worker took
             // the request, and the pause after it gives a rebuild time to finish.
             ASSERT_TRUE(esperar([&] { return !CDynamicSegEngineTeste::sujo(motor); }));
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
             EXPECT_EQ(fila.tamanho(), 1u);
             EXPECT_FALSE(motor.HasPendingMesh());
             // The one line is the first rebuild's: a mask without labelled voxels adds none.
             EXPECT_EQ(linhasPerfCom(QStringLiteral("ReconstructMesh")).size(), 1);
         }},
        {"no mask publishes nothing",
         [](CDynamicSegEngine& motor, FilaResultados& fila) {
             motor.Initialize(nullptr, nullptr);
             motor.RequestMeshUpdate();
             // The worker clears the flag even when there is no mask to build from.
             ASSERT_TRUE(esperar([&] { return !CDynamicSegEngineTeste::sujo(motor); }));
             std::this_thread::sleep_for(std::chrono::milliseconds(120));
             EXPECT_EQ(fila.tamanho(), 0u);
             EXPECT_FALSE(motor.HasPendingMesh());
         }},
        {"a request during a rebuild makes exactly one more",
         [](CDynamicSegEngine& motor, FilaResultados& fila) {
             motor.Initialize(nullptr, tuboEBola(120, 0.15, 5, 1.6));
             motor.RequestMeshUpdate();
             // The requests must fall inside the first rebuild. Made before it began, they would
             // merge into it and the total would be one.
             ASSERT_TRUE(esperar([&] { return !CDynamicSegEngineTeste::sujo(motor); }));
             // Three requests while it runs coalesce into one rebuild.
             for (int i = 0; i < 3; ++i) motor.RequestMeshUpdate();
             ASSERT_TRUE(esperar([&] { return fila.tamanho() == 2; }, 20000));
             // A rebuild too many would show up during this pause.
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             EXPECT_EQ(fila.tamanho(), 2u);
             EXPECT_FALSE(CDynamicSegEngineTeste::sujo(motor));
         }},
        {"another mask takes the pending mesh of the one that went; the same mask again keeps it",
         [](CDynamicSegEngine& motor, FilaResultados& fila) {
             vtkSmartPointer<vtkImageData> m = tuboEBola(32, 0.5);
             motor.Initialize(nullptr, m);
             motor.RequestMeshUpdate();
             ASSERT_TRUE(esperar([&] { return fila.tamanho() == 1; }));
             motor.Initialize(nullptr, m);
             EXPECT_TRUE(motor.HasPendingMesh());
             // The new mask has the same voxels but is another object: identity decides what
             // happens to the pending mesh, not content.
             motor.Initialize(nullptr, tuboEBola(32, 0.5));
             EXPECT_FALSE(motor.HasPendingMesh()) << "the surface of the mask that went";
             EXPECT_FALSE(motor.TakePendingMesh());
         }},
        {"the newest pending mesh wins",
         [](CDynamicSegEngine& motor, FilaResultados& fila) {
             EstudosFalsos estudos;
             vtkSmartPointer<vtkImageData> m = tuboEBola(32, 0.5);
             motor.Initialize(estudos.estudo(), m);
             motor.RequestMeshUpdate();
             ASSERT_TRUE(esperar([&] { return fila.tamanho() == 1; }));
             // The dab lies clear of both shapes, almost 9 mm from the ball's centre, so it
             // changes voxels and brings a second rebuild.
             const double c[3] = {3, 3, 3};
             ASSERT_TRUE(motor.ApplyBrush(c, 1.5, 5, BrushMode::Paint));  // marks the mesh dirty
             ASSERT_TRUE(esperar([&] { return fila.tamanho() == 2; }));
             // Two distinct objects, or the next check could not tell the newest mesh from the
             // oldest.
             ASSERT_NE(fila.malha(0), fila.malha(1));
             EXPECT_EQ(motor.TakePendingMesh(), fila.malha(1));
             EXPECT_FALSE(motor.TakePendingMesh());
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        limparPerf();
        auto motor = CDynamicSegEngineTeste::novo();
        FilaResultados fila(*motor);
        c.passos(*motor, fila);
    }
}

// The worker builds from the labelled region with the filters' reach: the
// surface equals the one the whole mask gives, wherever the region lies.
TEST(TrabalhadorMalha, TheRebuildFromTheLabelledRegionEqualsTheWholeMasksSurface) {
    ServicosTeste servicos;
    const struct {
        const char* nome;
        int dims[3];
        double espacamento[3];
        double deslocamento[3];  ///< of the shapes from the mask's centre, mm
        int extentInicio[3];
    } casos[] = {
        {"isotropic, in the middle", {80, 72, 64}, {0.5, 0.5, 0.5}, {0, 0, 0}, {0, 0, 0}},
        {"anisotropic (resampled in z)", {90, 90, 40}, {0.3, 0.3, 0.9}, {0, 0, 0}, {0, 0, 0}},
        {"touching the mask's border", {60, 60, 60}, {0.5, 0.5, 0.5}, {-10.5, 0, 9.5}, {0, 0, 0}},
        {"an extent that does not start at 0", {64, 64, 64}, {0.5, 0.5, 0.5}, {3, -2, 0}, {-20, 7, 100}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto m = vtkSmartPointer<vtkImageData>::New();
        // Extents include both ends: 64 voxels from -20 run to 43.
        m->SetExtent(c.extentInicio[0], c.extentInicio[0] + c.dims[0] - 1, c.extentInicio[1],
                     c.extentInicio[1] + c.dims[1] - 1, c.extentInicio[2], c.extentInicio[2] + c.dims[2] - 1);
        m->SetSpacing(c.espacamento[0], c.espacamento[1], c.espacamento[2]);
        m->SetOrigin(1.25, -3, 4);
        m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        std::memset(m->GetScalarPointer(), 0, tamanho(m));
        double centro[3];
        // The centre follows the origin, the spacing and the extent. In the last case x gives 1.25
        // + 0.5 x (-20 + 43) / 2 = 7 mm, so the shapes stay inside the mask wherever its extent
        // starts.
        m->GetCenter(centro);
        // In the border case the mask reaches 14.75 mm from its centre. The tube would reach 10.5
        // + 7 = 17.5 mm in x and 9.5 + 3 + 2.5 = 15 mm in z, so it is cut on two faces.
        for (int i = 0; i < 3; ++i) centro[i] += c.deslocamento[i];
        pintar(m, 5, [&](double x, double y, double z) {
            const double ty = y - centro[1], tz = z - centro[2] - 3;
            const bool tubo = std::fabs(x - centro[0]) < 7 && ty * ty + tz * tz < 2.5 * 2.5;
            const double bx = x - centro[0] - 2, by = y - centro[1], bz = z - centro[2] + 3;
            return tubo || bx * bx + by * by + bz * bz < 3.6 * 3.6;
        });
        // The worker stays idle (nothing marks the mesh dirty); the rebuild
        // runs here.
        auto motor = CDynamicSegEngineTeste::novo();
        motor->Initialize(nullptr, m);
        CDynamicSegEngineTeste::reconstruir(*motor);
        vtkSmartPointer<vtkPolyData> daRegiao = motor->TakePendingMesh();
        vtkSmartPointer<vtkPolyData> daMascara = BuildMaskSurface(m, MaskSurfaceOptions{});
        // Two empty surfaces would compare equal, so the reference must have some substance.
        ASSERT_GT(daMascara->GetNumberOfPoints(), 100);
        esperarIguais(daRegiao, daMascara);
    }
}

// Masks of 0/1 and of 0/5 (the engine's label) contour at 0.5 and 2.5: the same surface.
TEST(TrabalhadorMalha, MasksOfOnesAndOfFivesGiveTheSameSurface) {
    vtkSmartPointer<vtkImageData> cinco = tuboEBola(48, 0.4, 5);
    vtkSmartPointer<vtkImageData> um = tuboEBola(48, 0.4, 1);
    vtkSmartPointer<vtkPolyData> a = BuildMaskSurface(cinco, MaskSurfaceOptions{});
    vtkSmartPointer<vtkPolyData> b = BuildMaskSurface(um, MaskSurfaceOptions{});
    ASSERT_GT(a->GetNumberOfPoints(), 100);
    // The tolerance is wider than the default because the two contours interpolate between
    // different values and may round differently.
    esperarIguais(a, b, 1e-4);
    vtkSmartPointer<vtkImageData> limpaCinco = CleanMaskImage(cinco, MaskCleanupOptions{});
    vtkSmartPointer<vtkImageData> limpaUm = CleanMaskImage(um, MaskCleanupOptions{});
    ASSERT_TRUE(limpaCinco && limpaUm);
    double faixa[2];
    // The upper end of the range is the label: cleaning gives back the value that came in, 5 or 1.
    limpaCinco->GetScalarRange(faixa);
    EXPECT_EQ(faixa[1], 5);
    limpaUm->GetScalarRange(faixa);
    EXPECT_EQ(faixa[1], 1);
    // Voxel by voxel, 0 must pair with 0 and 1 with 5, so what cleaning keeps cannot depend on the
    // label's value.
    for (std::size_t i = 0; i < tamanho(cinco); ++i) ASSERT_EQ(bytes(limpaCinco)[i], 5 * bytes(limpaUm)[i]) << i;
}

// The expected factor of an axis is its spacing divided by the finest one, held between 1 and the
// cap: 0.6 / 0.3 = 2, while 0.9 / 0.3 = 3 is cut to 2.5. In the row with the 0.001 mm floor,
// 0.0001 gives 0.1 and is raised to 1, 0.01 gives 10 and is cut to 2.5, and 0.002 gives 2.
TEST(TrabalhadorMalha, ResamplingFactorsRefineTowardTheFinestSpacingWithinTheCap) {
    const struct {
        double espacamento[3];
        double maximo;
        double esperado[3];
    } casos[] = {
        {{0.3, 0.3, 0.9}, 2.5, {1, 1, 2.5}},  // 3 would exceed the cap
        {{0.3, 0.3, 0.6}, 2.5, {1, 1, 2}},         {{0.5, 0.5, 0.5}, 2.5, {1, 1, 1}},
        {{0.0001, 0.01, 0.002}, 2.5, {1, 2.5, 2}},  // the finest counts as 0.001 mm
        {{0.3, 0.3, 0.9}, 1, {1, 1, 1}},            // 1 or below: no resampling
    };
    for (const auto& c : casos) {
        double f[3];
        fatoresReamostragemMascara(c.espacamento, c.maximo, f);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(f[i], c.esperado[i]) << c.espacamento[0] << " " << i;
    }
}

}  // namespace

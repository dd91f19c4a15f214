// The weld of the study volume with the second volume, the bake of the
// second volume's placement and the transform stage, on small volumes built
// here. A merge is checked against a reference computed voxel by voxel from
// the union box, the offsets and the priority rule.

// The SMP back end's TBB headers come before Qt's, which define one of
// their names as a keyword.
#include <vtkSMPTools.h>

#include "support/AmbienteTeste.h"
#include "volume/CVolumeCTR.h"
#include "volume/FusaoVolume.h"
#include "volume/vtkReamostragemDireta.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

namespace {

using namespace ozra::volume;

/// A volume of `tipo` whose voxels are drawn from [lo, hi] (a fixed seed).
vtkSmartPointer<vtkImageData> imagem(int nx, int ny, int nz, std::array<double, 3> origem, int tipo = VTK_SHORT,
                                     int lo = -1500, int hi = 2500, unsigned semente = 1,
                                     std::array<double, 3> esp = {1, 1, 1}) {
    // Dimensions have to be set before AllocateScalars, which sizes the buffer from them. The
    // fixed seed repeats the voxels on each run with one standard library, but another library may
    // draw other numbers, so tests compare against computed references and not stored values.
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(nx, ny, nz);
    im->SetOrigin(origem.data());
    im->SetSpacing(esp.data());
    im->AllocateScalars(tipo, 1);
    std::mt19937 g(semente);
    std::uniform_int_distribution<int> d(lo, hi);
    for (vtkIdType i = 0; i < im->GetNumberOfPoints(); ++i) im->GetPointData()->GetScalars()->SetTuple1(i, d(g));
    return im;
}

vtkSmartPointer<vtkImageData> constante(int n, std::array<double, 3> origem, double valor, int tipo = VTK_SHORT) {
    auto im = imagem(n, n, n, origem, tipo, 0, 0);
    im->GetPointData()->GetScalars()->Fill(valor);
    return im;
}

/// The int16 value of a voxel read as the merge reads it: a plain
/// conversion, no clamping.
short voxel(vtkImageData* im, int i, int j, int k) {
    const double v = im->GetScalarComponentAsDouble(i, j, k, 0);
    // The step through a 64-bit integer matters: a double outside the int16 range may not be
    // converted to short directly. So 40000 wraps to -25536, and 2.7 is cut to 2.
    return static_cast<short>(static_cast<std::int64_t>(v));
}

/// The weld of F and S computed the plain way: for every output voxel, the
/// two voxels and the priority rule.
vtkSmartPointer<vtkImageData> referencia(vtkImageData* f, vtkImageData* s) {
    double bf[6], bs[6];
    f->GetBounds(bf);
    s->GetBounds(bs);
    const double* ef = f->GetSpacing();
    const double* es = s->GetSpacing();
    int n[3], of[3], os[3];
    for (int a = 0; a < 3; ++a) {
        const double lo = std::min(bf[2 * a], bs[2 * a]), hi = std::max(bf[2 * a + 1], bs[2 * a + 1]);
        // VTK bounds run from the first voxel centre to the last, hence the + 1. F at 0 to 3 and S
        // at 10 to 13 give n = 13 - 0 + 1 = 14, of = 0 and os = 10.
        n[a] = int(std::trunc(hi / ef[a])) - int(std::trunc(lo / ef[a])) + 1;
        of[a] = int(std::trunc((bf[2 * a] - lo) / ef[a]));
        // Offsets count voxels from the low corner of the union, each in the image's own spacing,
        // and drop the fraction: S at 2.6 lands on column 2. Voxels are then copied one for one,
        // with no interpolation.
        os[a] = int(std::trunc((bs[2 * a] - lo) / es[a]));
    }
    // The image that starts higher in z has priority, and a tie goes to S. With F at z = 2 and S
    // at z = 0, of is 2 and os is 0, so F wins the overlap.
    const bool prioridadeF = os[2] < of[2];
    vtkImageData* p = prioridadeF ? f : s;
    vtkImageData* q = prioridadeF ? s : f;
    const int* op = prioridadeF ? of : os;
    const int* oq = prioridadeF ? os : of;
    auto r = vtkSmartPointer<vtkImageData>::New();
    r->SetDimensions(n);
    r->SetSpacing(ef[0], ef[1], ef[2]);
    r->AllocateScalars(VTK_SHORT, 1);
    auto dentro = [](vtkImageData* im, const int i[3]) {
        const int* d = im->GetDimensions();
        return i[0] >= 0 && i[1] >= 0 && i[2] >= 0 && i[0] < d[0] && i[1] < d[1] && i[2] < d[2];
    };
    for (int z = 0; z < n[2]; ++z)
        for (int y = 0; y < n[1]; ++y)
            for (int x = 0; x < n[0]; ++x) {
                const int ip[3] = {x - op[0], y - op[1], z - op[2]}, iq[3] = {x - oq[0], y - oq[1], z - oq[2]};
                const bool temP = dentro(p, ip), temQ = dentro(q, iq);
                const short vp = temP ? voxel(p, ip[0], ip[1], ip[2]) : 0;
                const short vq = temQ ? voxel(q, iq[0], iq[1], iq[2]) : 0;
                // -1500 stays where neither image reaches. A priority voxel below -1000 counts as
                // air and gives way only if the other image has a voxel there: -1200 over 300
                // gives 300, but -1200 alone stays -1200.
                short v = -1500;
                if (temP && (vp >= -1000 || !temQ))
                    v = vp;
                else if (temQ)
                    v = vq;
                *static_cast<short*>(r->GetScalarPointer(x, y, z)) = v;
            }
    return r;
}

::testing::AssertionResult iguais(vtkImageData* a, vtkImageData* b) {
    if (!a || !b) return ::testing::AssertionFailure() << "missing image";
    const int* da = a->GetDimensions();
    const int* db = b->GetDimensions();
    for (int i = 0; i < 3; ++i)
        if (da[i] != db[i])
            return ::testing::AssertionFailure() << "dimension " << i << ": " << da[i] << " vs " << db[i];
    if (a->GetScalarType() != VTK_SHORT) return ::testing::AssertionFailure() << "not int16";
    // Each mismatch is counted but only the first three are printed: the increment sits after the
    // &&, so it runs for differing voxels alone.
    int diferentes = 0;
    for (int z = 0; z < da[2]; ++z)
        for (int y = 0; y < da[1]; ++y)
            for (int x = 0; x < da[0]; ++x)
                if (voxel(a, x, y, z) != voxel(b, x, y, z) && diferentes++ < 3)
                    ADD_FAILURE() << "voxel " << x << "," << y << "," << z << ": " << voxel(a, x, y, z) << " vs "
                                  << voxel(b, x, y, z);
    if (diferentes) return ::testing::AssertionFailure() << diferentes << " voxels differ";
    return ::testing::AssertionSuccess();
}

/// A study with its volume (F) and a second volume (S), no views.
struct Estudo {
    // The first image's stage, mapper and volume are in place before the second image is added.
    // The smart pointers are declared before estudo and so outlive it, which keeps both input
    // images readable after a merge.
    Estudo(vtkSmartPointer<vtkImageData> f, vtkSmartPointer<vtkImageData> s) : primeira(f), segunda(s) {
        ozra::teste::aplicacao();
        estudo.estagioImagem->SetInputData(f);
        estudo.mapperVolume = vtkSmartPointer<vtkSmartVolumeMapper>::New();
        estudo.mapperVolume->SetInputData(f);
        estudo.volume = vtkSmartPointer<vtkVolume>::New();
        estudo.volume->SetMapper(estudo.mapperVolume);
        estudo.adicionarVolume2(s);
    }
    // Asks the mapper anew on each call, because a bake or a merge replaces its input. The pointer
    // is not owned: take a smart pointer to keep the image beyond the next replacement.
    vtkImageData* segundaImagem() { return vtkImageData::SafeDownCast(estudo.mapperVolume2->GetInput()); }
    vtkSmartPointer<vtkImageData> primeira, segunda;
    CVolumeCTR estudo;
};

/// Restores the slab runner when a test ends.
struct ExecutorTemporario {
    // definirExecutorTarefas hands back the runner it replaces. The destructor puts it back even
    // when an assertion or an exception leaves the test early, so later tests don't run on a stub.
    explicit ExecutorTemporario(ExecutorTarefas e) : anterior(definirExecutorTarefas(std::move(e))) {}
    ~ExecutorTemporario() { definirExecutorTarefas(anterior); }
    ExecutorTarefas anterior;
};

vtkSmartPointer<vtkMatrix4x4> placement(double graus, double dx, double dy, double dz, const double centro[3]) {
    vtkNew<vtkTransform> t;
    // PostMultiply makes the steps apply in the order written: centre to the origin, turn about z,
    // back plus the shift. The centre itself therefore moves by exactly (dx, dy, dz). In VTK's
    // default order the last step would act first.
    t->PostMultiply();
    t->Translate(-centro[0], -centro[1], -centro[2]);
    t->RotateZ(graus);
    t->Translate(centro[0] + dx, centro[1] + dy, centro[2] + dz);
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    m->DeepCopy(t->GetMatrix());
    return m;
}

}  // namespace

TEST(FusaoVolume, SlabsAreNxOverEightPlusOneColumnsAndTheLastTasksMayGetNothing) {
    struct Caso {
        int nx;
        int k;
        int primeira, ultima;
    };
    // Task k starts at k times the slab width and is cut at the last column. For 15 columns the
    // width is 15 / 8 + 1 = 2, so task 7 gets 14 to 14; for 512 it is 65, so task 7 starts at 455
    // and stops at 511 instead of 519.
    const Caso casos[] = {
        {15, 0, 0, 1}, {15, 6, 12, 13}, {15, 7, 14, 14},
        {8, 0, 0, 1},  {8, 3, 6, 7},    {8, 4, 8, 7},  // nothing: 8 / 8 + 1 = 2 columns, four tasks cover all
        {1, 0, 0, 0},  {1, 1, 1, 0},    {512, 7, 455, 511},
    };
    for (const Caso& c : casos) {
        int a, b;
        fatiaTarefa(c.nx, c.k, a, b);
        if (c.primeira <= c.ultima) {
            EXPECT_EQ(a, c.primeira) << c.nx << " task " << c.k;
            EXPECT_EQ(b, c.ultima) << c.nx << " task " << c.k;
        } else {
            EXPECT_GT(a, b) << c.nx << " task " << c.k << " should get nothing";
        }
    }
    // Every column of a width-15 image is covered once.
    std::multiset<int> colunas;
    // A multiset keeps repeats, so both a gap and an overlap show. An overlap would let two
    // threads write the same column.
    for (int k = 0; k < 8; ++k) {
        int a, b;
        fatiaTarefa(15, k, a, b);
        for (int x = a; x <= b; ++x) colunas.insert(x);
    }
    ASSERT_EQ(colunas.size(), 15u);
    for (int x = 0; x < 15; ++x) EXPECT_EQ(colunas.count(x), 1u) << x;
}

TEST(FusaoVolume, TheEdgeCasesOfThePriorityRuleAndTheUnion) {
    struct Caso {
        const char* nome;
        vtkSmartPointer<vtkImageData> f, s;
        // the output voxel checked, and what it must hold
        int x, y, z;
        short esperado;
    };
    // In the uint16 case S starts three voxels higher and has priority, but the voxel (1, 1, 1)
    // lies below it. F stands alone there, so its wrapped value -25536 is kept although it is
    // under -1000.
    const Caso casos[] = {
        // No overlap: the union covers both, -1500 outside both.
        {"apart, inside F", constante(4, {0, 0, 0}, 100), constante(4, {10, 10, 10}, 200), 1, 1, 1, 100},
        {"apart, inside S", constante(4, {0, 0, 0}, 100), constante(4, {10, 10, 10}, 200), 12, 12, 12, 200},
        {"apart, outside both", constante(4, {0, 0, 0}, 100), constante(4, {10, 10, 10}, 200), 12, 1, 1, -1500},
        {"apart, the far corner", constante(4, {0, 0, 0}, 100), constante(4, {10, 10, 10}, 200), 0, 13, 13, -1500},
        // Equal offsets: S has priority; air of the priority image gives way.
        {"-1200 over 300", constante(6, {0, 0, 0}, 300), constante(6, {0, 0, 0}, -1200), 2, 2, 2, 300},
        {"-900 is kept", constante(6, {0, 0, 0}, 300), constante(6, {0, 0, 0}, -900), 2, 2, 2, -900},
        {"equal z offsets: S wins", constante(6, {0, 0, 0}, 700), constante(6, {0, 0, 0}, 500), 3, 3, 3, 500},
        // S lower in z: F has priority.
        {"S lower in z: F wins", constante(6, {0, 0, 2}, 700), constante(6, {0, 0, 0}, 500), 3, 3, 3, 700},
        {"S lower in z, F air gives way", constante(6, {0, 0, 2}, -1100), constante(6, {0, 0, 0}, 500), 3, 3, 3, 500},
        // Unsigned 16-bit is converted without clamping.
        {"uint16 F", constante(5, {0, 0, 0}, 40000, VTK_UNSIGNED_SHORT), constante(5, {0, 0, 3}, -1500), 1, 1, 1,
         static_cast<short>(40000 - 65536)},
    };
    for (const Caso& c : casos) {
        Estudo e(c.f, c.s);
        vtkImageData* r = e.estudo.fundirVolume(c.f);
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->GetScalarType(), VTK_SHORT) << c.nome;
        EXPECT_EQ(voxel(r, c.x, c.y, c.z), c.esperado) << c.nome;
        EXPECT_TRUE(iguais(r, referencia(c.f, c.s))) << c.nome;
    }
    // The union of 4-voxel cubes at 0 and 10 spans 14 voxels per axis.
    Estudo apart(constante(4, {0, 0, 0}, 100), constante(4, {10, 10, 10}, 200));
    vtkImageData* r = apart.estudo.fundirVolume(apart.primeira);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetDimensions()[0], 14);
    // Neither constant is -1500, so counting that value counts the voxels outside both cubes: 2744
    // - 128 = 2616.
    int fora = 0;
    for (vtkIdType i = 0; i < r->GetNumberOfPoints(); ++i)
        fora += r->GetPointData()->GetScalars()->GetTuple1(i) == -1500;
    EXPECT_EQ(fora, 14 * 14 * 14 - 2 * 64);
}

TEST(FusaoVolume, TheMergeMatchesTheReferenceWithOneThreadAndWithEight) {
    struct Caso {
        const char* nome;
        std::array<double, 3> origemS;
        int tipoF, tipoS;
        int nx;  // F's width (15: slabs of two columns)
    };
    const Caso casos[] = {
        {"S above and beside", {5, 4, 7}, VTK_SHORT, VTK_SHORT, 23},
        {"S below: F has priority", {-3, 2, -4}, VTK_SHORT, VTK_SHORT, 15},
        {"other types read while read", {2, -2, 1}, VTK_UNSIGNED_SHORT, VTK_FLOAT, 19},
        {"a fractional offset", {2.6, 1.4, 3.5}, VTK_SHORT, VTK_INT, 17},
    };
    for (const Caso& c : casos)
        for (int threads : {1, 8}) {
            // Unsigned F voxels span the full 16 bits, so about half of them wrap to negative
            // values in the merge. Different seeds for F and S make a voxel taken from the wrong
            // image stand out.
            auto f = imagem(c.nx, 14, 12, {0, 0, 0}, c.tipoF, c.tipoF == VTK_UNSIGNED_SHORT ? 0 : -1500,
                            c.tipoF == VTK_UNSIGNED_SHORT ? 65535 : 2500, 3);
            auto s = imagem(13, 11, 10, c.origemS, c.tipoS, -1500, 2500, 4);
            Estudo e(f, s);
            vtkImageData* r = nullptr;
            // LocalScope limits the thread count to this one call and restores it afterwards. It
            // returns nothing, so the result leaves through the captured r.
            vtkSMPTools::LocalScope(vtkSMPTools::Config{threads}, [&] { r = e.estudo.fundirVolume(f); });
            ASSERT_TRUE(r) << c.nome;
            EXPECT_TRUE(iguais(r, referencia(f, s))) << c.nome << ", " << threads << " threads";
            // The study now shows the merge as its second image and as its
            // current image, sharing the merged voxels.
            EXPECT_EQ(e.estudo.imagemAtual(), r) << c.nome;
            EXPECT_EQ(e.segundaImagem()->GetScalarPointer(), r->GetScalarPointer()) << c.nome;
            // The squares add up to 0 only if all three coordinates are 0. The merge thus sits at
            // the origin even when S starts at -3.
            const double* o = r->GetOrigin();
            EXPECT_EQ(o[0] * o[0] + o[1] * o[1] + o[2] * o[2], 0.0);
        }
}

TEST(FusaoVolume, TheSlabsAreHandedToTheRunnerAsEightTasks) {
    Estudo e(imagem(40, 8, 8, {0, 0, 0}), imagem(30, 8, 8, {3, 0, 0}));
    std::mutex m;
    std::set<int> vistas;
    int tarefas = 0;
    // This runner calls the task once for each index and returns only when all are done.
    // vtkSMPTools::For blocks until then, so the counters can be read without the lock afterwards.
    ExecutorTemporario contar([&](int n, const std::function<void(int)>& tarefa) {
        EXPECT_EQ(n, 8);
        vtkSMPTools::For(0, n, 1, [&](int a, int b) {
            for (int k = a; k < b; ++k) {
                {
                    // The lock covers just the bookkeeping and is released before tarefa(k), so
                    // the slabs can still run side by side.
                    std::lock_guard<std::mutex> t(m);
                    vistas.insert(k);
                    ++tarefas;
                }
                tarefa(k);
            }
        });
    });
    vtkImageData* r = e.estudo.fundirVolume(e.primeira);
    ASSERT_TRUE(r);
    EXPECT_EQ(tarefas, 8);
    EXPECT_EQ(vistas.size(), 8u);
    EXPECT_TRUE(iguais(r, referencia(e.primeira, e.segunda)));
}

TEST(FusaoVolume, ABackEndThatCannotRunTheSlabsRaisesTheSystemErrorAndChangesNothing) {
    Estudo e(imagem(20, 8, 8, {0, 0, 0}), imagem(10, 8, 8, {4, 0, 0}));
    // The runner's own exception type doesn't reach the caller: fundirVolume turns it into a
    // std::system_error. The code must match in category too, here the generic one.
    ExecutorTemporario falhar(
        [](int, const std::function<void(int)>&) { throw std::runtime_error("no thread for the slabs"); });
    try {
        e.estudo.fundirVolume(e.primeira);
        ADD_FAILURE() << "the merge should have failed";
    } catch (const std::system_error& erro) {
        EXPECT_EQ(erro.code(), std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    EXPECT_FALSE(e.estudo.reamostragem) << "no merged image is produced";
    // The failed merge must leave the study as it was: the second mapper still holds S itself, and
    // the current image still has F's voxels. Comparing buffers allows the image stage to hand out
    // an image object of its own.
    EXPECT_EQ(e.segundaImagem(), e.segunda.Get());
    EXPECT_EQ(e.estudo.imagemAtual()->GetScalarPointer(), e.primeira->GetScalarPointer());
}

TEST(FusaoVolume, WithoutASecondVolumeNothingIsMerged) {
    ozra::teste::aplicacao();
    CVolumeCTR estudo;
    auto f = imagem(5, 5, 5, {0, 0, 0});
    // A missing second volume raises no exception: the call returns null and leaves a message in
    // ultimoErro.
    EXPECT_EQ(estudo.fundirVolume(f), nullptr);
    EXPECT_FALSE(estudo.ultimoErro.isEmpty());
}

TEST(FusaoVolume, BakingAPlacementKeepsABrightDotAtItsWorldPointAndClearsThePlacement) {
    auto s = constante(21, {0, 0, 0}, 0);
    // A 3 x 3 x 3 dot centred on the voxel (15, 5, 14), away from the centre of rotation so that
    // both the turn and the shift move it.
    for (int z = 13; z <= 15; ++z)
        for (int y = 4; y <= 6; ++y)
            for (int x = 14; x <= 16; ++x) *static_cast<short*>(s->GetScalarPointer(x, y, z)) = 3000;
    Estudo e(constante(21, {0, 0, 0}, 0), s);
    const double centro[3] = {10, 10, 10};
    vtkSmartPointer<vtkMatrix4x4> m = placement(5, 3.2, -2.5, 1.5, centro);
    e.estudo.volume2->SetUserMatrix(m);
    const double ponto[4] = {15, 5, 14, 1};
    double mundo[4];
    // Where the dot has to end up. Its offset (5, -5, 4) from the centre turns to about (5.42,
    // -4.55, 4), which with the centre and the shift gives about (18.62, 2.95, 15.50).
    m->MultiplyPoint(ponto, mundo);

    ASSERT_TRUE(e.estudo.fixarVolume2(2));
    vtkImageData* fixada = e.segundaImagem();
    ASSERT_NE(fixada, s.Get());
    EXPECT_EQ(e.estudo.volume2->GetUserMatrix(), nullptr);
    EXPECT_EQ(e.estudo.volume2->GetUserTransform(), nullptr);
    // The dot's centre voxel, found at its world point in the baked image.
    // The dot's intensity centroid.
    double soma = 0, onde[3] = {0, 0, 0}, melhor = 0;
    for (int z = 0; z < fixada->GetDimensions()[2]; ++z)
        for (int y = 0; y < fixada->GetDimensions()[1]; ++y)
            for (int x = 0; x < fixada->GetDimensions()[0]; ++x) {
                const double v = fixada->GetScalarComponentAsDouble(x, y, z, 0);
                melhor = std::max(melhor, v);
                // Background voxels and edges mixed with it are negative; as weights they would
                // pull the centroid away from the dot.
                if (v <= 0) continue;
                soma += v;
                const int i[3] = {x, y, z};
                for (int a = 0; a < 3; ++a) onde[a] += v * (fixada->GetOrigin()[a] + i[a] * fixada->GetSpacing()[a]);
            }
    ASSERT_GT(soma, 0);
    for (double& o : onde) o /= soma;
    // Half a voxel of shift, or a turn the wrong way, about 0.87 off in x, would far exceed this
    // limit. The peak above 1500 shows that interpolation didn't smear the dot out.
    EXPECT_LT(std::hypot(onde[0] - mundo[0], onde[1] - mundo[1], onde[2] - mundo[2]), 0.05);
    EXPECT_GT(melhor, 1500);
    // Outside the placed volume the baked image holds the "no data" level.
    EXPECT_EQ(fixada->GetScalarComponentAsDouble(0, 0, 0, 0), -1500);

    // A second bake has nothing left to move.
    ASSERT_TRUE(e.estudo.fixarVolume2(2));
    EXPECT_EQ(e.segundaImagem(), fixada);
    // Another kind does nothing.
    e.estudo.volume2->SetUserMatrix(m);
    // Kind 1 also reports success, so the return value alone doesn't tell whether anything was
    // baked; the matrix left in place does.
    ASSERT_TRUE(e.estudo.fixarVolume2(1));
    EXPECT_EQ(e.segundaImagem(), fixada);
    EXPECT_EQ(e.estudo.volume2->GetUserMatrix(), m.Get());
}

TEST(FusaoVolume, TheBakeFillsVtkImageReslicesGridWithItsVoxels) {
    auto s = imagem(24, 20, 18, {1.5, -2, 3}, VTK_SHORT, -1000, 2000, 9);
    Estudo e(constante(8, {0, 0, 0}, 0), s);
    const double centro[3] = {12, 8, 12};
    vtkSmartPointer<vtkMatrix4x4> m = placement(5, 10, 0, 0, centro);
    e.estudo.volume2->SetUserMatrix(m);
    ASSERT_TRUE(e.estudo.fixarVolume2(2));
    vtkImageData* fixada = e.segundaImagem();

    // vtkImageReslice maps output points back to input points, so it needs the inverse of the
    // placement, which maps input to world.
    vtkNew<vtkTransform> inversa;
    inversa->SetMatrix(m);
    inversa->PostMultiply();
    inversa->Inverse();
    vtkNew<vtkImageReslice> corte;
    corte->SetInputData(s);
    corte->SetResliceTransform(inversa);
    corte->SetInterpolationModeToLinear();
    // The same fill level and a grid cropped to the whole turned volume are needed for a voxel by
    // voxel comparison with the bake.
    corte->SetBackgroundLevel(-1500);
    corte->AutoCropOutputOn();
    corte->Update();
    vtkImageData* vtk = corte->GetOutput();
    double bf[6], bv[6];
    fixada->GetBounds(bf);
    vtk->GetBounds(bv);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(bf[i], bv[i], 1e-9) << i;
    ASSERT_EQ(fixada->GetNumberOfPoints(), vtk->GetNumberOfPoints());
    int diferentes = 0, maior = 0;
    for (vtkIdType i = 0; i < vtk->GetNumberOfPoints(); ++i) {
        const int d = std::abs(int(fixada->GetPointData()->GetScalars()->GetTuple1(i)) -
                               int(vtk->GetPointData()->GetScalars()->GetTuple1(i)));
        diferentes += d != 0;
        maior = std::max(maior, d);
    }
    // Rounding of the last bit only.
    EXPECT_LE(maior, 1);
    EXPECT_LT(diferentes, vtk->GetNumberOfPoints() / 100);
}

TEST(FusaoVolume, APlacementSampledWhileMergingGivesTheVoxelsOfTheBakeFirst) {
    const double centro[3] = {8, 8, 6};
    vtkSmartPointer<vtkMatrix4x4> m = placement(5, 10, 0, 0, centro);
    for (int tipoS : {VTK_SHORT, VTK_UNSIGNED_SHORT}) {
        auto f = imagem(20, 18, 14, {0, 0, 0}, VTK_SHORT, -1500, 2500, 5);
        auto s = imagem(16, 16, 12, {2, 1, 3}, tipoS, tipoS == VTK_SHORT ? -1500 : 0, 2500, 6);
        Estudo direto(f, s);
        direto.estudo.volume2->SetUserMatrix(m);
        vtkImageData* r = direto.estudo.fundirVolume(f);
        ASSERT_TRUE(r);
        EXPECT_EQ(direto.estudo.volume2->GetUserMatrix(), nullptr) << "the placement is baked";

        // The second route, on a fresh study: bake, then merge. Both routes must agree voxel for
        // voxel, so sampling the placed volume during the merge has to round as the bake does.
        Estudo antes(f, s);
        antes.estudo.volume2->SetUserMatrix(m);
        ASSERT_TRUE(antes.estudo.fixarVolume2(2));
        // Held by a smart pointer, because the merge replaces the mapper's input and the reference
        // below still reads the baked image.
        vtkSmartPointer<vtkImageData> fixada = antes.segundaImagem();
        vtkImageData* r2 = antes.estudo.fundirVolume(f);
        ASSERT_TRUE(r2);
        EXPECT_TRUE(iguais(r, r2)) << tipoS;
        EXPECT_TRUE(iguais(r, referencia(f, fixada))) << tipoS;
    }
}

TEST(FusaoVolume, TheTransformStageFeedsTheVolumeMapperAndImagemAtualOrTheSecondImage) {
    auto f = imagem(12, 10, 8, {0, 0, 0}, VTK_SHORT, -1000, 2000, 7);
    Estudo e(f, imagem(6, 6, 6, {0, 0, 0}));
    vtkNew<vtkTransform> t;
    t->Translate(2, 0, 0);  // the output at p reads the input at p + 2 mm in x
    ASSERT_TRUE(e.estudo.aplicarTransformacao(t, 1));
    vtkImageData* atual = e.estudo.imagemAtual();
    ASSERT_NE(atual, f.Get());
    ASSERT_TRUE(e.estudo.reamostragem);
    EXPECT_EQ(e.estudo.mapperVolume->GetInputConnection(0, 0), e.estudo.reamostragem->GetOutputPort());
    // Auto-crop: the output keeps the whole moved input, shifted by -2 mm.
    EXPECT_DOUBLE_EQ(atual->GetBounds()[0], -2);
    // The input spans 0 to 11 in x and the output -2 to 9. World x = 1 is thus output column 1 + 2
    // = 3, which holds the input at x = 3; y and z are unchanged.
    double p[3] = {1, 3, 4};
    int ijk[3];
    double pc[3];
    ASSERT_TRUE(atual->ComputeStructuredCoordinates(p, ijk, pc));
    EXPECT_EQ(atual->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0), f->GetScalarComponentAsDouble(3, 3, 4, 0));

    // Kind 2 adopts the result as the second image; the first stays.
    vtkImageData* segundaAntes = e.segundaImagem();
    ASSERT_TRUE(e.estudo.aplicarTransformacao(t, 2));
    EXPECT_NE(e.segundaImagem(), segundaAntes);
    EXPECT_DOUBLE_EQ(e.segundaImagem()->GetBounds()[0], -2);
    EXPECT_EQ(e.estudo.imagemAtual(), atual);
    // Another kind or no transform does nothing.
    EXPECT_FALSE(e.estudo.aplicarTransformacao(t, 3));
    // Unlike fixarVolume2, which returns true for a kind it ignores, this call reports false, and
    // the current image stays the same object.
    EXPECT_FALSE(e.estudo.aplicarTransformacao(nullptr, 1));
    EXPECT_EQ(e.estudo.imagemAtual(), atual);
}

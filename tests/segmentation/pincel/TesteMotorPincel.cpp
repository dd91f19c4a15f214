// The brush engine's dabs and history: the edge cases of a dab in one table,
// the history's in another, a random run against a model that keeps the
// whole copies the history stands for, and the history's memory.

#include "ApoioMotor.h"
#include "support/SobSanitizador.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <vtkShortArray.h>
#include <vtkUnsignedCharArray.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <random>

using namespace ozra::teste;

namespace {

// One call of `ApplyBrush`: centre and radius in world mm, label, mode. The tables fill it by
// position and mostly stop after the radius, so the order of the fields and the defaults (paint
// with label 5) are part of each row.
struct Dab {
    double p[3];
    double r;
    int rotulo = 5;
    BrushMode modo = BrushMode::Paint;
};

/// The engine's dab in the form its "[PAN-PERF]" line takes.
QRegularExpression linhaDab(bool modificou, const Dab& d) {
    // The radius goes through a stream to get the form of the log line, six significant digits at
    // most. It is then escaped, or the dot of "1.5" would match any character.
    std::ostringstream raio;
    raio << d.r;
    // The pattern is anchored at both ends, so the duration is the one part of the line left free.
    return QRegularExpression(QStringLiteral("^\\[PAN-PERF\\] ApplyBrush modified=%1 radius=%2 mode=%3 took \\d+ ms$")
                                  .arg(modificou ? 1 : 0)
                                  .arg(QRegularExpression::escape(QString::fromStdString(raio.str())))
                                  .arg(static_cast<int>(d.modo)));
}

/// A source image of the mask's shape holding `valor(x, y, z)`.
template <class F>
vtkSmartPointer<vtkImageData> fonteDe(vtkImageData* m, F&& valor) {
    // Takes the mask's dimensions, spacing and origin but no scalars; these are allocated here as
    // signed 16-bit values, since a byte could not hold -1001 or 3001.
    auto f = vtkSmartPointer<vtkImageData>::New();
    f->CopyStructure(m);
    f->AllocateScalars(VTK_SHORT, 1);
    const int* d = f->GetDimensions();
    // x runs fastest and z slowest. With a random `valor` this order fixes which draw lands in
    // which voxel, so changing it changes a seeded run.
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) *static_cast<short*>(f->GetScalarPointer(x, y, z)) = valor(x, y, z);
    return f;
}

// One row of the dab table, filled by position: name, spacing, size, whether a study and a mask
// are bound, whether the dabs share a stroke, the earlier dabs, the dab under test, then what is
// expected of it.
struct CasoDab {
    const char* nome;
    double espacamento[3];
    int dims[3];
    bool comEstudo;
    bool comMascara;
    bool traco;
    std::vector<Dab> antes;  ///< dabs before the one under test
    Dab dab;
    // The return value tells whether a voxel changed, which is not the same as `linha`: a dab
    // refused up front gives false and no line, one that ran without effect gives false and a line
    // with modified=0.
    bool esperado;
    bool linha;  ///< the dab appends its line
    /// Makes the study's source image (null: none) for the mask.
    std::function<vtkSmartPointer<vtkImageData>(vtkImageData*)> fonte = nullptr;
    /// Further checks of the mask after the dab.
    std::function<void(vtkImageData*)> conferir = nullptr;
};

TEST(MotorPincel, DabEdgeCases) {
    // The values depend on x alone and sit on and just outside -1000 and 3000. No row sets a
    // range, so those bounds are the ones a new engine starts with.
    const auto valorFonte = [](int x, int, int) -> short {
        // Along x: -1001, -1000, 3000, 3001, then 0.
        static const short v[] = {-1001, -1000, 3000, 3001};
        return x < 4 ? v[x] : 0;
    };
    const CasoDab casos[] = {
        {"radius 0", {1, 1, 1}, {16, 16, 16}, true, true, false, {}, {{8, 8, 8}, 0}, false, false},
        {"negative radius", {1, 1, 1}, {16, 16, 16}, true, true, false, {}, {{8, 8, 8}, -1}, false, false},
        {"radius not a number",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{8, 8, 8}, std::numeric_limits<double>::quiet_NaN()},
         false,
         false},
        {"no mask", {1, 1, 1}, {16, 16, 16}, true, false, false, {}, {{8, 8, 8}, 2}, false, false},
        {"no study", {1, 1, 1}, {16, 16, 16}, false, true, false, {}, {{8, 8, 8}, 2}, false, false},
        {"no study, PaintInHURange",
         {1, 1, 1},
         {16, 16, 16},
         false,
         true,
         false,
         {},
         {{8, 8, 8}, 2, 5, BrushMode::PaintInHURange},
         false,
         false},
        // t = max(0.75 x 0.5, 0.35 x 2) = 0.7 mm; 0.6 mm away is too close.
        {"closer than the minimum distance in a stroke",
         {0.5, 0.5, 0.5},
         {16, 16, 16},
         true,
         true,
         true,
         {{{4, 4, 4}, 2}},
         {{4.6, 4, 4}, 2},
         false,
         false},
        {"the same dab outside a stroke",
         {0.5, 0.5, 0.5},
         {16, 16, 16},
         true,
         true,
         false,
         {{{4, 4, 4}, 2}},
         {{4.6, 4, 4}, 2},
         true,
         true},
        {"far enough in a stroke",
         {0.5, 0.5, 0.5},
         {16, 16, 16},
         true,
         true,
         true,
         {{{4, 4, 4}, 2}},
         {{4.71, 4, 4}, 2},
         true,
         true},
        // The centre voxel is truncated toward zero: (-2.2 + 0.5) gives -1.
        {"clipped at the border",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{-2.2, 5, 5}, 3},
         true,
         true,
         nullptr,
         [](vtkImageData* m) {
             // Distances are measured from the centre voxel at x = -1, not from -2.2. A radius of
             // 3 mm therefore reaches x = 2, while rounding down to -2 would have ended it at x =
             // 1.
             EXPECT_EQ(voxel(m, 0, 5, 5), 5);
             EXPECT_EQ(voxel(m, 2, 5, 5), 5) << "3 mm from the centre voxel";
             EXPECT_EQ(voxel(m, 3, 5, 5), 0);
         }},
        {"wholly outside", {1, 1, 1}, {16, 16, 16}, true, true, false, {}, {{-20, 5, 5}, 3}, false, false},
        {"centre not a number",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{std::numeric_limits<double>::quiet_NaN(), 5, 5}, 3},
         false,
         false},
        {"centre beyond any index", {1, 1, 1}, {16, 16, 16}, true, true, false, {}, {{1e300, 5, 5}, 3}, false, false},
        {"radius beyond any index", {1, 1, 1}, {16, 16, 16}, true, true, false, {}, {{5, 5, 5}, 1e300}, false, false},
        {"0.25 x 0.25 x 0.5 mm sphere of 2 mm",
         {0.25, 0.25, 0.5},
         {40, 40, 20},
         true,
         true,
         false,
         {},
         {{5, 5, 5}, 2},
         true,
         true,
         nullptr,
         [](vtkImageData* m) {
             // The centre voxel (20, 20, 10); the voxels at exactly 2 mm count.
             for (int d : {-8, 8}) {
                 // Eight steps of 0.25 mm are exactly 2 mm, so the sphere's comparison must
                 // include equality.
                 EXPECT_EQ(voxel(m, 20 + d, 20, 10), 5) << d;
                 EXPECT_EQ(voxel(m, 20, 20 + d, 10), 5) << d;
             }
             // Nine steps are 2.25 mm, just outside.
             for (int d : {-9, 9}) {
                 EXPECT_EQ(voxel(m, 20 + d, 20, 10), 0) << d;
                 EXPECT_EQ(voxel(m, 20, 20 + d, 10), 0) << d;
             }
             // The slices are 0.5 mm apart, so four of them make the 2 mm here, and the fifth, at
             // 2.5 mm, stays empty.
             EXPECT_EQ(voxel(m, 20, 20, 14), 5);
             EXPECT_EQ(voxel(m, 20, 20, 6), 5);
             EXPECT_EQ(voxel(m, 20, 20, 15), 0);
             EXPECT_EQ(voxel(m, 20, 20, 5), 0);
             // Counts over the whole mask catch stray voxels that the probes above would miss.
             // Steps of 0.25 and 0.5 mm and their squares are exact in binary, so the comparison
             // with 4.0 (2 mm squared) suffers no rounding at the border.
             std::size_t n = 0, esperado = 0;
             for (int z = 0; z < 20; ++z)
                 for (int y = 0; y < 40; ++y)
                     for (int x = 0; x < 40; ++x) {
                         n += voxel(m, x, y, z) == 5;
                         const double a = (x - 20) * 0.25, b = (y - 20) * 0.25, c = (z - 10) * 0.5;
                         esperado += a * a + b * b + c * c <= 4.0;
                     }
             EXPECT_EQ(n, esperado);
         }},
        {"painting over the label",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {{{8, 8, 8}, 2}},
         {{8, 8, 8}, 2},
         false,
         true},
        {"label 261 writes its low byte",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{8, 8, 8}, 1, 261},
         true,
         true,
         nullptr,
         [](vtkImageData* m) { EXPECT_EQ(voxel(m, 8, 8, 8), 5); }},
        {"erase",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {{{8, 8, 8}, 3}},
         {{8, 8, 8}, 1, 5, BrushMode::Erase},
         true,
         true,
         nullptr,
         [](vtkImageData* m) {
             // The eraser's radius is 1 mm inside a painted ball of 3 mm: the centre is cleared,
             // and the voxel 2 mm away keeps its label.
             EXPECT_EQ(voxel(m, 8, 8, 8), 0);
             EXPECT_EQ(voxel(m, 10, 8, 8), 5);
         }},
        {"PaintInHURange without a source",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{1, 1, 1}, 3, 5, BrushMode::PaintInHURange},
         false,
         true},
        {"PaintInHURange at the range's bounds",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{1, 1, 1}, 3, 5, BrushMode::PaintInHURange},
         true,
         true,
         [&](vtkImageData* m) { return fonteDe(m, valorFonte); },
         [](vtkImageData* m) {
             // The four voxels lie 1, 0, 1 and 2 mm from the dab's centre, all within its 3 mm, so
             // the source value alone decides between them.
             EXPECT_EQ(voxel(m, 0, 1, 1), 0) << "-1001";
             EXPECT_EQ(voxel(m, 1, 1, 1), 5) << "-1000, the minimum";
             EXPECT_EQ(voxel(m, 2, 1, 1), 5) << "3000, the maximum";
             EXPECT_EQ(voxel(m, 3, 1, 1), 0) << "3001";
         }},
        {"PaintInHURange with a source of another size",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{1, 1, 1}, 3, 5, BrushMode::PaintInHURange},
         false,
         true,
         [&](vtkImageData*) {
             // Eight voxels a side against the mask's sixteen. Such a source counts as none: the
             // dab runs and logs its line but changes nothing.
             vtkSmartPointer<vtkImageData> pequena = mascaraVazia(8, 8, 8);
             return fonteDe(pequena, valorFonte);
         }},
        {"an unknown mode",
         {1, 1, 1},
         {16, 16, 16},
         true,
         true,
         false,
         {},
         {{8, 8, 8}, 2, 5, BrushMode(7)},
         false,
         true},
    };
    for (const CasoDab& c : casos) {
        SCOPED_TRACE(c.nome);
        limparPerf();
        // Declared before the engine and so destroyed after it: the host services stay installed
        // while the engine is torn down.
        ServicosTeste servicos;
        EstudosFalsos estudos;
        auto motor = CDynamicSegEngineTeste::novo();
        vtkSmartPointer<vtkImageData> m =
            mascaraVazia(c.dims[0], c.dims[1], c.dims[2], c.espacamento[0], c.espacamento[1], c.espacamento[2]);
        // The source goes into the map before the engine is bound, so a lookup finds it whenever
        // the engine asks.
        if (c.fonte) servicos.fontes[estudos.estudo()] = c.fonte(m);
        // In the "no mask" row `m` still exists but is not bound, and the later comparisons show
        // that it stayed as it was.
        motor->Initialize(c.comEstudo ? estudos.estudo() : nullptr, c.comMascara ? m.Get() : nullptr);
        int avisos = 0;
        // The callback must hand over the caller's own image, not a copy of it.
        motor->SetMaskModifiedCallback([&](vtkImageData* recebida) {
            EXPECT_EQ(recebida, m.Get());
            ++avisos;
        });
        // The stroke begins before the earlier dabs, because the minimum distance is measured from
        // a dab of the same stroke.
        if (c.traco) motor->BeginBrushStroke();
        // Each earlier dab has to change something: a dab without effect would give the next one
        // no position to be measured from.
        for (const Dab& d : c.antes) EXPECT_TRUE(motor->ApplyBrush(d.p, d.r, d.rotulo, d.modo));
        // The counts and the mask's bytes are taken after the earlier dabs, so the differences
        // belong to the dab under test.
        const int avisosAntes = avisos;
        const int linhasAntes = linhasPerfCom(QStringLiteral("ApplyBrush")).size();
        const std::vector<unsigned char> antes(bytes(m), bytes(m) + tamanho(m));
        const bool r = motor->ApplyBrush(c.dab.p, c.dab.r, c.dab.rotulo, c.dab.modo);
        EXPECT_EQ(r, c.esperado);
        EXPECT_EQ(avisos - avisosAntes, r ? 1 : 0) << "the mask-modified callback follows a changing dab";
        if (!r) {
            // False promises an untouched mask, and this holds for refused dabs and for those that
            // ran without effect.
            EXPECT_TRUE(std::equal(antes.begin(), antes.end(), bytes(m)));
        }
        const QStringList linhas = linhasPerfCom(QStringLiteral("ApplyBrush"));
        // Fatal, because `linhas.last()` below needs at least one line.
        ASSERT_EQ(linhas.size(), linhasAntes + (c.linha ? 1 : 0));
        if (c.linha) {
            EXPECT_TRUE(linhaDab(r, c.dab).match(linhas.last()).hasMatch()) << linhas.last().toStdString();
        }
        if (c.conferir) c.conferir(m);
        if (c.traco) motor->EndBrushStroke();
    }
}

// A mask of another kind counts as none: nothing is painted, kept or undone.
TEST(MotorPincel, AMaskThatIsNotOneUnsignedByteCountsAsNone) {
    ServicosTeste servicos;
    EstudosFalsos estudos;
    auto motor = CDynamicSegEngineTeste::novo();
    for (int tipo : {VTK_SHORT, VTK_FLOAT}) {
        SCOPED_TRACE(tipo);
        auto m = vtkSmartPointer<vtkImageData>::New();
        m->SetDimensions(8, 8, 8);
        m->AllocateScalars(tipo, 1);
        // Filled through the array, as the size of a voxel differs between the two types tried.
        m->GetPointData()->GetScalars()->Fill(0);
        int historicos = 0;
        motor->SetHistoryCallback([&] { ++historicos; });
        motor->Initialize(estudos.estudo(), m);
        const double c[3] = {4, 4, 4};
        EXPECT_FALSE(motor->ApplyBrush(c, 2, 5, BrushMode::Paint));
        // Without a usable mask a snapshot records no step and does not call the history callback
        // either.
        motor->SaveUndoSnapshot();
        EXPECT_FALSE(motor->CanUndo());
        EXPECT_EQ(historicos, 1) << "only Initialize's";
        EXPECT_FALSE(motor->GetMaskSnapshot());
        // The callback refers to a counter that goes with this turn of the loop, while the engine
        // lives on.
        motor->SetHistoryCallback(nullptr);
    }
    // Two components per voxel are no mask either.
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetDimensions(8, 8, 8);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 2);
    motor->Initialize(estudos.estudo(), m);
    const double c[3] = {4, 4, 4};
    EXPECT_FALSE(motor->ApplyBrush(c, 2, 5, BrushMode::Paint));
}

// --- history ----------------------------------------------------------------------------

/// An engine over a 20 x 20 x 20 mask with its callbacks' calls in order.
struct Historia {
    // The callbacks capture `this`, so an instance must stay where it was built; copying or moving
    // it would leave them writing to the old one.
    ServicosTeste servicos;
    EstudosFalsos estudos;
    CDynamicSegEngineTeste::Motor motor = CDynamicSegEngineTeste::novo();
    vtkSmartPointer<vtkImageData> m = mascaraVazia(20, 20, 20);
    std::vector<std::string> chamadas;
    Historia() {
        motor->SetHistoryCallback([this] { chamadas.push_back("historico"); });
        motor->SetMaskModifiedCallback([this](vtkImageData*) { chamadas.push_back("mascara"); });
        motor->Initialize(estudos.estudo(), m);
        // Drops the entry that `Initialize` made, so each case starts with an empty record.
        chamadas.clear();
    }
    /// A dab of label `k` (as its own stroke) at voxel (k, k, k).
    bool pintar(int k, double r = 1) {
        // With a spacing of 1 and the origin at 0, world coordinates equal voxel indices. `k` is
        // also the label, so dabs at different places can be told apart; 0 would paint zeros on an
        // empty mask and change nothing. No stroke is open, so no minimum distance applies.
        const double c[3] = {double(k), double(k), double(k)};
        return motor->ApplyBrush(c, r, k, BrushMode::Paint);
    }
    // Copies as many bytes as the mask has now, so states taken before and after a change of size
    // differ in length.
    std::vector<unsigned char> agora() const { return {bytes(m), bytes(m) + tamanho(m)}; }
};

TEST(MotorPincel, HistoryEdgeCases) {
    const struct {
        const char* nome;
        std::function<void(Historia&)> passos;
    } casos[] = {
        {"twenty-one snapshots keep the last twenty",
         [](Historia& h) {
             std::vector<std::vector<unsigned char>> estados;
             for (int k = 0; k < 21; ++k) {
                 // The state is taken before the snapshot and the dab, so `estados[k]` is what
                 // undoing dab `k` must bring back.
                 estados.push_back(h.agora());
                 h.motor->SaveUndoSnapshot();
                 // Centres and labels run from 2 to 16, then start again. Dab 15 repeats dab 0 and
                 // still changes the mask: dab 1, of radius 1.5 around (3, 3, 3), had overwritten
                 // voxels that both cover, such as (3, 3, 2).
                 EXPECT_TRUE(h.pintar(k % 15 + 2, 1.5));
             }
             EXPECT_EQ(CDynamicSegEngineTeste::maxUndo(), 20);
             // Twenty-one snapshots against a limit of twenty drop `estados[0]`, so the undos run
             // from `estados[20]` down to `estados[1]`.
             for (int k = 20; k >= 1; --k) {
                 ASSERT_TRUE(h.motor->Undo()) << k;
                 EXPECT_EQ(h.agora(), estados[k]) << k;
             }
             EXPECT_FALSE(h.motor->CanUndo());
             EXPECT_FALSE(h.motor->Undo()) << "the first snapshot was dropped";
             // The refused undo left the mask at the oldest state still kept.
             EXPECT_EQ(h.agora(), estados[1]);
             // Twenty redos bring the last state back; the redo history is full.
             for (int k = 0; k < 20; ++k) ASSERT_TRUE(h.motor->Redo()) << k;
             EXPECT_FALSE(h.motor->Redo());
         }},
        {"an undo after a new snapshot finds an empty redo history",
         [](Historia& h) {
             h.motor->SaveUndoSnapshot();
             h.pintar(5);
             EXPECT_TRUE(h.motor->Undo());
             EXPECT_TRUE(h.motor->CanRedo());
             // A new snapshot starts another branch of the history, so the step that was just
             // undone can no longer be redone.
             h.motor->SaveUndoSnapshot();
             EXPECT_FALSE(h.motor->CanRedo());
             EXPECT_FALSE(h.motor->Redo());
         }},
        {"an empty history: false and no callback",
         [](Historia& h) {
             EXPECT_FALSE(h.motor->Undo());
             EXPECT_FALSE(h.motor->Redo());
             EXPECT_TRUE(h.chamadas.empty());
         }},
        {"the history callback before the mask-modified callback",
         [](Historia& h) {
             h.motor->SaveUndoSnapshot();
             // Taking a snapshot changes the history but no voxel, so one callback runs and not
             // the other.
             EXPECT_EQ(h.chamadas, (std::vector<std::string>{"historico"}));
             h.pintar(4);
             // The dab has reported a changed mask; that entry is dropped to leave what the undo
             // itself reports.
             h.chamadas.clear();
             EXPECT_TRUE(h.motor->Undo());
             EXPECT_EQ(h.chamadas, (std::vector<std::string>{"historico", "mascara"}));
             h.chamadas.clear();
             EXPECT_TRUE(h.motor->Redo());
             EXPECT_EQ(h.chamadas, (std::vector<std::string>{"historico", "mascara"}));
         }},
        {"a flush without change calls the callback once",
         [](Historia& h) {
             // The flush reports the mask whether or not it changed.
             h.motor->FlushMaskModifiedCallback();
             EXPECT_EQ(h.chamadas, (std::vector<std::string>{"mascara"}));
         }},
        {"a snapshot of another size is discarded, the step still counts",
         [](Historia& h) {
             h.motor->SaveUndoSnapshot();
             h.pintar(3);
             {
                 // The caller's image takes another size behind the engine's
                 // back, while the worker is not reading it (the dab made it
                 // rebuild).
                 const auto trava = CDynamicSegEngineTeste::travarMascara(*h.motor);
                 // The image object stays the same, so the engine gets no notice of the new size.
                 // The lock lasts to the end of this block and is given back before the undo.
                 h.m->SetDimensions(10, 10, 10);
                 h.m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
                 std::memset(bytes(h.m), 7, 1000);
             }
             h.chamadas.clear();
             EXPECT_TRUE(h.motor->Undo());
             // The step holds 8000 voxels and the mask now 1000, so nothing is copied back. The
             // step is used up all the same, and both callbacks run.
             EXPECT_EQ(h.agora(), std::vector<unsigned char>(1000, 7));
             EXPECT_EQ(h.chamadas, (std::vector<std::string>{"historico", "mascara"}));
             EXPECT_TRUE(h.motor->CanRedo());
             // The undo first stored the current 1000 sevens as the redo step. That step fits, so
             // the redo restores the same content.
             EXPECT_TRUE(h.motor->Redo());
             EXPECT_EQ(h.agora(), std::vector<unsigned char>(1000, 7));
         }},
        {"scalars replaced by others of the same size keep the history exact",
         [](Historia& h) {
             h.pintar(6, 2);
             const std::vector<unsigned char> s0 = h.agora();
             h.motor->SaveUndoSnapshot();
             h.pintar(12, 2);
             const std::vector<unsigned char> s1 = h.agora();
             // Other voxels behind the engine's back (as a DeepCopy gives).
             auto outros = vtkSmartPointer<vtkUnsignedCharArray>::New();
             // 8000 is 20 x 20 x 20: the array has the mask's size, so size alone cannot reveal
             // the exchange.
             outros->SetNumberOfTuples(8000);
             std::copy(s1.begin(), s1.end(), outros->GetPointer(0));
             // The first and the last voxel are opposite corners, outside all three dabs. A
             // history that tracked the dabbed voxels alone would miss them.
             outros->SetValue(0, 9);
             outros->SetValue(7999, 9);
             {
                 const auto trava = CDynamicSegEngineTeste::travarMascara(*h.motor);
                 h.m->GetPointData()->SetScalars(outros);
             }
             const std::vector<unsigned char> s2 = h.agora();
             h.motor->SaveUndoSnapshot();
             h.pintar(16, 2);
             ASSERT_TRUE(h.motor->Undo());
             // The corners changed before the second snapshot, so undoing back to it must keep
             // their nines.
             EXPECT_EQ(h.agora(), s2);
             ASSERT_TRUE(h.motor->Undo());
             // The older step must take the nines out again, although no dab ever touched those
             // voxels.
             EXPECT_EQ(h.agora(), s0);
             ASSERT_TRUE(h.motor->Redo());
             EXPECT_EQ(h.agora(), s2) << "the outside change is part of the newer state";
         }},
        {"no mask: no snapshot and no callback",
         [](Historia& h) {
             h.motor->Initialize(h.estudos.estudo(), nullptr);
             // Binding the null mask has called the history callback itself, so the record is
             // emptied before the calls under test.
             h.chamadas.clear();
             h.motor->SaveUndoSnapshot();
             h.motor->FlushMaskModifiedCallback();
             EXPECT_FALSE(h.motor->CanUndo());
             EXPECT_TRUE(h.chamadas.empty());
             EXPECT_FALSE(h.motor->GetMaskSnapshot());
         }},
        {"Initialize clears both histories and tells the history callback",
         [](Historia& h) {
             h.motor->SaveUndoSnapshot();
             h.pintar(3);
             h.motor->SaveUndoSnapshot();
             h.pintar(8);
             // Two snapshots and one undo leave a step in each history, so that clearing them can
             // be observed.
             h.motor->Undo();
             ASSERT_TRUE(h.motor->CanUndo() && h.motor->CanRedo());
             h.chamadas.clear();
             // The same mask is bound again and the histories still go, unlike a pending mesh,
             // which survives a second binding of its mask.
             h.motor->Initialize(h.estudos.estudo(), h.m);
             EXPECT_FALSE(h.motor->CanUndo());
             EXPECT_FALSE(h.motor->CanRedo());
             EXPECT_EQ(h.chamadas, (std::vector<std::string>{"historico"}));
         }},
        {"the snapshot copy is the mask's, deep",
         [](Historia& h) {
             // Painted first, so that the comparison does not pass on two buffers of zeros.
             h.pintar(5, 2);
             vtkSmartPointer<vtkImageData> copia = h.motor->GetMaskSnapshot();
             ASSERT_TRUE(copia);
             EXPECT_NE(copia->GetScalarPointer(), h.m->GetScalarPointer());
             EXPECT_TRUE(std::equal(bytes(h.m), bytes(h.m) + 8000, bytes(copia)));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Historia h;
        c.passos(h);
    }
}

// --- against the whole copies ---------------------------------------------------------------

/// The history as whole copies of the mask and the dab as its arithmetic
/// reads, independent of the engine's blocks.
struct Modelo {
    // Serves as the reference for the random run: `M` is the mask, `U` and `R` are whole copies
    // for undo and redo, newest at the back. Each engine call in the run has a counterpart here,
    // and the two must agree after every step, so a rule changed in the engine has to change here
    // too.
    int dims[3] = {0, 0, 0};
    double s[3] = {1, 1, 1}, o[3] = {0, 0, 0};
    std::vector<unsigned char> M;
    bool temMascara = false, temEstudo = false;
    std::deque<std::vector<unsigned char>> U, R;
    bool traco = false, temUltimo = false;
    double ultimo[3] = {0, 0, 0};
    int huMin = -1000, huMax = 3000;
    vtkImageData* fonte = nullptr;

    // Rereads a mask that was changed from outside. The histories and the last dab's position
    // stay, which sets this apart from `inicializar`.
    void ler(vtkImageData* m) {
        if (!m) {
            temMascara = false;
            M.clear();
            return;
        }
        temMascara = true;
        m->GetDimensions(dims);
        m->GetSpacing(s);
        m->GetOrigin(o);
        M.assign(bytes(m), bytes(m) + tamanho(m));
    }
    // Binding clears both histories and the last position but leaves `traco` alone: a stroke that
    // was open stays open over the new mask.
    void inicializar(bool estudo, vtkImageData* m, vtkImageData* f) {
        temEstudo = estudo;
        ler(m);
        fonte = estudo ? f : nullptr;
        U.clear();
        R.clear();
        temUltimo = false;
    }
    bool dab(const Dab& d) {
        // Written as a negated comparison so that a radius that is not a number is refused too;
        // `d.r <= 0` would let it through.
        if (!(d.r > 0) || !temMascara || !temEstudo) return false;
        if (traco && temUltimo) {
            // The minimum distance is the larger of 0.75 of the coarsest spacing and 0.35 of the
            // radius. With the run's 0.4 x 0.5 x 0.7 mm voxels a radius of 1 gives max(0.525,
            // 0.35) = 0.525 mm, and a radius of 2 gives 0.7 mm.
            const double t = std::max(0.75 * std::max({s[0], s[1], s[2]}), 0.35 * d.r);
            double d2 = 0;
            for (int i = 0; i < 3; ++i) d2 += (d.p[i] - ultimo[i]) * (d.p[i] - ultimo[i]);
            if (d2 < t * t) return false;
        }
        long long c[3], de[3], ate[3];
        for (int i = 0; i < 3; ++i) {
            // The cast truncates toward zero, so below the origin this is not rounding to the
            // nearest: -0.9 mm at 0.4 mm a voxel gives -2.25 + 0.5 = -1.75 and hence -1. The
            // engine must do the same, or dabs just outside the border would differ.
            c[i] = static_cast<long long>((d.p[i] - o[i]) / s[i] + 0.5);
            const long long r = static_cast<long long>(d.r / s[i]);
            // The box is one voxel wider on each side than the truncated radius and is then
            // clipped to the mask: 1 mm at 0.4 mm gives 2, so 3 voxels each way. The sphere test
            // below decides which of them count.
            de[i] = std::max(c[i] - r - 1, 0LL);
            ate[i] = std::min(c[i] + r + 1, static_cast<long long>(dims[i]) - 1);
            // An empty range on one axis means that the dab misses the mask.
            if (de[i] > ate[i]) return false;
        }
        const short* hu = nullptr;
        if (fonte && d.modo == BrushMode::PaintInHURange) {
            const int* fd = fonte->GetDimensions();
            // A source of another size leaves `hu` null, and the dab then changes nothing. The
            // cast to `short` holds because `fonteDe` makes such images.
            if (fd[0] == dims[0] && fd[1] == dims[1] && fd[2] == dims[2])
                hu = static_cast<const short*>(fonte->GetScalarPointer());
        }
        bool mudou = false;
        for (long long z = de[2]; z <= ate[2]; ++z)
            for (long long y = de[1]; y <= ate[1]; ++y)
                for (long long x = de[0]; x <= ate[0]; ++x) {
                    const double a = static_cast<double>(x - c[0]) * s[0], b = static_cast<double>(y - c[1]) * s[1],
                                 e = static_cast<double>(z - c[2]) * s[2];
                    // Voxels at exactly the radius are inside.
                    if (a * a + b * b + e * e > d.r * d.r) continue;
                    const std::size_t i = static_cast<std::size_t>((z * dims[1] + y) * dims[0] + x);
                    unsigned char v;
                    if (d.modo == BrushMode::Erase) {
                        v = 0;
                    } else if (d.modo == BrushMode::Paint) {
                        // The low byte of the label is written: 261 & 0xff is 5.
                        v = static_cast<unsigned char>(d.rotulo & 0xff);
                    } else if (d.modo == BrushMode::PaintInHURange) {
                        // Both bounds belong to the range. `hu` shares the mask's index, which is
                        // why the sizes had to match.
                        if (!hu || hu[i] < huMin || hu[i] > huMax) continue;
                        v = static_cast<unsigned char>(d.rotulo & 0xff);
                    } else {
                        continue;
                    }
                    // A voxel that already holds the value does not count as changed, so painting
                    // over the same label returns false.
                    if (M[i] != v) {
                        M[i] = v;
                        mudou = true;
                    }
                }
        // A dab that changed nothing does not become the reference for the minimum distance; the
        // next one is still measured from the last effective dab.
        if (mudou) {
            std::copy(d.p, d.p + 3, ultimo);
            temUltimo = true;
        }
        return mudou;
    }
    void salvar() {
        if (!temMascara) return;
        // The oldest copy goes before the new one is added, so the history holds twenty at most.
        // Without a mask this is not reached, and the redo history stays as it is.
        if (U.size() == 20) U.pop_front();
        U.push_back(M);
        R.clear();
    }
    // Serves both directions: undo takes from `U` and stores into `R`, redo the other way round.
    // The current mask is stored before it is overwritten, or the step could not be reversed.
    bool passo(std::deque<std::vector<unsigned char>>& de, std::deque<std::vector<unsigned char>>& para) {
        if (de.empty() || !temMascara) return false;
        if (para.size() == 20) para.pop_front();
        para.push_back(M);
        // A copy of another size is dropped without touching the mask, yet the step counts and
        // true is returned.
        if (de.back().size() == M.size()) M = de.back();
        de.pop_back();
        return true;
    }
};

TEST(MotorPincel, ARandomRunKeepsTheMaskEqualToTheWholeCopyModel) {
    // Fixed seeds make a failing step repeatable. One generator feeds masks, sources and actions,
    // so an added or removed draw shifts everything after it.
    for (unsigned semente : {1u, 7u, 2024u}) {
        SCOPED_TRACE(semente);
        ServicosTeste servicos;
        EstudosFalsos estudos;
        auto motor = CDynamicSegEngineTeste::novo();
        Modelo modelo;
        std::mt19937 gerador(semente);
        auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(gerador); };
        auto inteiro = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gerador); };
        // Sizes that never come back, so a step of another size is never
        // mistaken for one of the current size.
        int proximoLado = 23;
        auto novaMascara = [&] {
            const int nx = proximoLado++, ny = inteiro(17, 33), nz = inteiro(9, 21);
            vtkSmartPointer<vtkImageData> m = mascaraVazia(nx, ny, nz, 0.4, 0.5, 0.7);
            // About one voxel in ten starts at 5, so that dabs of label 5 or 261 also meet voxels
            // that already hold their value.
            for (std::size_t i = 0; i < tamanho(m); ++i) bytes(m)[i] = inteiro(0, 9) == 0 ? 5 : 0;
            return m;
        };
        vtkSmartPointer<vtkImageData> m = novaMascara();
        auto fonteAleatoria = [&](vtkImageData* mascara) {
            // The values run past -1000 and 3000 on both sides, so some voxels under a dab are
            // accepted and others refused.
            return fonteDe(mascara, [&](int, int, int) { return static_cast<short>(inteiro(-1500, 3500)); });
        };
        servicos.fontes[estudos.estudo()] = fonteAleatoria(m);
        motor->Initialize(estudos.estudo(), m);
        modelo.inicializar(true, m, servicos.fontes[estudos.estudo()]);
        for (int passo = 0; passo < 1500; ++passo) {
            // Half of the draws are dabs; the rest are strokes, history steps and the rarer
            // changes from outside. Without a mask, the draws meant for replaced scalars or a new
            // size fall through to the last branch and set the HU range.
            const int acao = inteiro(0, 99);
            std::string nome;
            if (acao < 50) {
                Dab d;
                // With no mask bound the dab is placed by the model's last known size; both sides
                // must refuse it.
                const int* n = m ? m->GetDimensions() : modelo.dims;
                // Centres may lie up to 2 mm outside the mask on either side, which exercises
                // clipping and truncation below zero.
                for (int i = 0; i < 3; ++i) d.p[i] = real(-2, n[i] * modelo.s[i] + 2);
                // One dab in twenty-one has a radius of 0 and must be refused.
                d.r = inteiro(0, 20) == 0 ? 0 : real(0.2, 3);
                d.rotulo = std::vector<int>{5, 5, 1, 261, 7}[inteiro(0, 4)];
                // One dab in ten uses mode 3, which the model handles as unknown: it must change
                // nothing.
                d.modo = static_cast<BrushMode>(inteiro(0, 9) == 0 ? 3 : inteiro(0, 2));
                nome = "dab";
                EXPECT_EQ(motor->ApplyBrush(d.p, d.r, d.rotulo, d.modo), modelo.dab(d)) << passo;
            } else if (acao < 58) {
                nome = "stroke";
                if (modelo.traco) {
                    motor->EndBrushStroke();
                } else {
                    motor->BeginBrushStroke();
                }
                modelo.traco = !modelo.traco;
                // Beginning and ending a stroke both forget the last dab's position.
                modelo.temUltimo = false;
            } else if (acao < 70) {
                nome = "snapshot";
                motor->SaveUndoSnapshot();
                modelo.salvar();
            } else if (acao < 82) {
                nome = "undo";
                EXPECT_EQ(motor->Undo(), modelo.passo(modelo.U, modelo.R)) << passo;
            } else if (acao < 92) {
                nome = "redo";
                EXPECT_EQ(motor->Redo(), modelo.passo(modelo.R, modelo.U)) << passo;
            } else if (acao < 94) {
                nome = "initialize";
                // 0 takes the mask away and 1 brings a new one; 2 and 3 bind the current mask
                // again, or a new one if there is none.
                const int q = inteiro(0, 3);
                if (q == 0) {
                    m = nullptr;
                } else if (q == 1 || !m) {
                    m = novaMascara();
                    servicos.fontes[estudos.estudo()] = fonteAleatoria(m);
                }
                // One binding in five has no study. Dabs are refused until the next binding, while
                // snapshots, undo and redo still work.
                const bool comEstudo = inteiro(0, 4) != 0;
                motor->Initialize(comEstudo ? estudos.estudo() : nullptr, m);
                modelo.inicializar(comEstudo, m, servicos.fontes[estudos.estudo()]);
            } else if (acao < 96 && m) {
                nome = "scalars replaced, same size";
                auto outros = vtkSmartPointer<vtkUnsignedCharArray>::New();
                outros->SetNumberOfTuples(static_cast<vtkIdType>(tamanho(m)));
                // The new array starts as a copy with up to five voxels altered, so the engine
                // faces a small outside change in a buffer it has not seen.
                std::copy(bytes(m), bytes(m) + tamanho(m), outros->GetPointer(0));
                for (int k = 0; k < 5; ++k)
                    outros->SetValue(inteiro(0, static_cast<int>(tamanho(m)) - 1),
                                     static_cast<unsigned char>(inteiro(0, 7)));
                {
                    const auto trava = CDynamicSegEngineTeste::travarMascara(*motor);
                    m->GetPointData()->SetScalars(outros);
                }
                // The voxels are reread and the histories kept, as the engine was not bound anew.
                modelo.ler(m);
            } else if (acao < 97 && m) {
                nome = "another size";
                vtkSmartPointer<vtkImageData> outra = novaMascara();
                {
                    const auto trava = CDynamicSegEngineTeste::travarMascara(*motor);
                    // The image object stays bound and takes the new size in place, so older steps
                    // no longer fit and must be used up without being copied back.
                    m->SetDimensions(outra->GetDimensions());
                    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
                    std::copy(bytes(outra), bytes(outra) + tamanho(outra), bytes(m));
                }
                modelo.ler(m);
            } else {
                nome = "HU range";
                // `b` is drawn from `a` upward, so the range is never inverted.
                const int a = inteiro(-1500, 1000), b = inteiro(a, 3500);
                motor->SetHUConstraints(a, b);
                modelo.huMin = a;
                modelo.huMax = b;
            }
            ASSERT_EQ(static_cast<bool>(m), modelo.temMascara);
            if (m) {
                // The whole mask is compared after each step, so a difference is reported at the
                // action that caused it and not many steps later.
                ASSERT_TRUE(std::equal(modelo.M.begin(), modelo.M.end(), bytes(m))) << passo << " " << nome;
            }
            ASSERT_EQ(motor->CanUndo(), !modelo.U.empty()) << passo << " " << nome;
            ASSERT_EQ(motor->CanRedo(), !modelo.R.empty()) << passo << " " << nome;
        }
    }
}

// Strokes spread over a large mask: the history holds their blocks, not
// twenty copies of the mask.
TEST(MotorPincel, TheHistoryHoldsTheStrokesNotCopiesOfTheMask) {
    OZRA_PULAR_SOB_SANITIZADOR("the allocator counts the history is measured with");
    ServicosTeste servicos;
    EstudosFalsos estudos;
    auto motor = CDynamicSegEngineTeste::novo();
    // No rebuild may allocate meanwhile.
    CDynamicSegEngineTeste::worker(*motor).parar();
    vtkSmartPointer<vtkImageData> m = mascaraVazia(256, 256, 200, 0.4, 0.4, 0.4);
    motor->Initialize(estudos.estudo(), m);
    // Taken after the binding, so the mask and whatever `Initialize` allocates stay outside the
    // difference.
    const std::size_t antes = mallinfo2().uordblks;
    std::mt19937 gerador(3);
    for (int traco = 0; traco < 20; ++traco) {
        motor->BeginBrushStroke();
        // One snapshot per stroke, and twenty strokes fill the undo history to its limit.
        motor->SaveUndoSnapshot();
        double p[3] = {std::uniform_real_distribution<double>(10, 90)(gerador),
                       std::uniform_real_distribution<double>(10, 90)(gerador),
                       std::uniform_real_distribution<double>(10, 70)(gerador)};
        for (int d = 0; d < 50; ++d) {
            // Each stroke runs along one axis, x, y and z in turn. The 1.2 mm step exceeds the
            // minimum distance of max(0.75 x 0.4, 0.35 x 3) = 1.05 mm, so no dab is refused for
            // being too close. Fifty steps make 60 mm, and some strokes leave the mask.
            p[traco % 3] += 1.2;
            motor->ApplyBrush(p, 3, 5, BrushMode::Paint);
        }
        motor->EndBrushStroke();
    }
    // Ten undos leave ten steps on each side, so the measure covers the undo and the redo history
    // together.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(motor->Undo());
    const std::size_t depois = mallinfo2().uordblks;
    // The counts are unsigned: a plain difference would wrap to a huge number if memory use had
    // dropped.
    const std::size_t historia = depois > antes ? depois - antes : 0;
    // Twenty whole copies would be 20 x 13 MB; the strokes' blocks are
    // less than one.
    EXPECT_LT(historia, tamanho(m)) << historia;
    // A measure that saw no allocation at all would satisfy the upper limit, so it must also have
    // seen something.
    EXPECT_GT(historia, 0u);
}

}  // namespace

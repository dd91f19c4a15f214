// Landmark registration of a scan and of the second volume, the surface
// refinement and the angulation by the photographs' landmark pairs, on a
// study with marked points built here.

#include "stores/CAtor.h"
#include "stores/CListaCortes.h"
#include "support/AmbienteTeste.h"
#include "support/MovimentoRigido.h"
#include "support/estudo/EstudoControlador.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/vtkReamostragemDireta.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <array>
#include <cmath>

using ozra::teste::EstudoComPontos;

namespace {

/// A known rigid motion: turns about a tilted axis through (5, -3, 8), then
/// a shift.
vtkSmartPointer<vtkMatrix4x4> movimento(double graus, std::array<double, 3> desloc) {
    return ozra::teste::movimentoRigido({5, -3, 8}, {0.3, 0.5, 0.8}, graus, desloc);
}

using ozra::teste::aplicarMatriz;

// The largest difference of the 16 elements, so one tolerance covers rotation terms and shifts in
// mm alike.
double diferencaMatrizes(vtkMatrix4x4* a, vtkMatrix4x4* b) {
    double d = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) d = std::max(d, std::fabs(a->GetElement(i, j) - b->GetElement(i, j)));
    return d;
}

// Gives nullptr for an id that isn't marked. Most callers use the result directly, so they may ask
// just for landmarks they know to be there.
const RegistroPonto* ponto(EstudoComPontos& t, int id) {
    for (const RegistroPonto* r : t.pontos.lista1)
        if (r->id == id) return r;
    return nullptr;
}

double distancia(const RegistroPonto* r, std::array<double, 3> p) {
    return std::hypot(r->x - p[0], r->y - p[1], r->z - p[2]);
}

// Not on one line, which a rigid motion needs to be determined by three points. The distances
// between them also differ, so pairs matched in the wrong order would give another motion.
const std::array<double, 3> kAlvos[3] = {{10, 20, 30}, {45, 22, 28}, {30, 60, 35}};

/// A study whose registration landmarks are marked: targets at kAlvos,
/// sources where the motion g^-1 sends them (`falta`: an id left unmarked).
/// The element registered is a scan (an actor) or, with `volume`, the
/// study's second volume, placed by `placement` before the registration.
struct EstudoRegistro {
    // Pair `par` uses the ids 10000 + 2 * par for the target and 10001 + 2 * par for the source,
    // so the second pair is 10002 and 10003. With `falta` 0 all are marked.
    explicit EstudoRegistro(vtkMatrix4x4* g, int falta = 0, bool volume = false, vtkMatrix4x4* placement = nullptr) {
        if (volume) {
            t.estudo.adicionarVolume2(vtkNew<vtkImageData>().GetPointer());
            elemento.volume = t.estudo.volume2;
            movido = t.estudo.volume2;
        } else {
            elemento.ator = scan;
            movido = scan;
        }
        // Set on whichever prop is being moved, before the registration runs, so a test can tell
        // composing with an earlier placement from overwriting it.
        if (placement) movido->SetUserMatrix(placement);
        vtkNew<vtkMatrix4x4> inversa;
        vtkMatrix4x4::Invert(g, inversa);
        for (int par = 0; par < 3; ++par) {
            // Taking the sources from the inverse makes g itself the answer: g carries each source
            // exactly onto its target, so the test can expect it with no fitting error.
            const std::array<double, 3> s = aplicarMatriz(inversa, kAlvos[par]);
            if (10000 + 2 * par != falta) t.marcar(10000 + 2 * par, kAlvos[par][0], kAlvos[par][1], kAlvos[par][2]);
            if (10001 + 2 * par != falta) t.marcar(10001 + 2 * par, s[0], s[1], s[2]);
        }
        // A further pair: its source follows the element, its target stays.
        t.marcar(10006, 1, 2, 3);
        t.marcar(10007, 4, 5, 6);
    }
    EstudoComPontos t;
    CAtor elemento;
    vtkNew<vtkActor> scan;
    // Points at the scan or at the study's second volume and owns neither; it lets the tests read
    // the resulting matrix the same way in both cases.
    vtkProp3D* movido = nullptr;
};

}  // namespace

TEST(RegistroEstudo, AKnownRigidMotionIsRecoveredAfterThePlacementAlreadyThereForAScanAndForAVolume) {
    vtkSmartPointer<vtkMatrix4x4> g = movimento(9, {4, -6, 2.5});
    vtkSmartPointer<vtkMatrix4x4> p = movimento(-4, {1, 2, 3});  // the placement before
    for (bool volume : {false, true}) {
        EstudoRegistro e(g, 0, volume, p);
        CVolumeCTR& estudo = e.t.estudo;
        CAtor& elemento = e.elemento;
        vtkProp3D* movido = e.movido;
        // A copy, not the pointer, because registering changes the record itself.
        const RegistroPonto antes10007 = *ponto(e.t, 10007);
        estudo.registrarPorPontos(&elemento);

        vtkNew<vtkMatrix4x4> esperado;
        // The product g * p applies p first and g after it. The reverse order would turn the
        // element about the wrong place, as the two motions don't commute.
        vtkMatrix4x4::Multiply4x4(g, p, esperado);
        ASSERT_TRUE(movido->GetUserMatrix()) << volume;
        EXPECT_LT(diferencaMatrizes(movido->GetUserMatrix(), esperado), 1e-6) << volume;
        EXPECT_TRUE(estudo.alterado);
        // The element's landmarks went where it went; the study's stay.
        for (int par = 0; par < 3; ++par) {
            EXPECT_LT(distancia(ponto(e.t, 10001 + 2 * par), kAlvos[par]), 1e-6) << volume << " pair " << par;
            EXPECT_LT(distancia(ponto(e.t, 10000 + 2 * par), kAlvos[par]), 1e-12) << volume << " pair " << par;
        }
        // The landmark gets g alone, not g * p: it was marked where the element already stood, so
        // the earlier placement is part of its position. It took no part in the fit, so this shows
        // that the whole element's landmarks are carried along.
        const std::array<double, 3> movido10007 = aplicarMatriz(g, {antes10007.x, antes10007.y, antes10007.z});
        EXPECT_LT(distancia(ponto(e.t, 10007), movido10007), 1e-6);
        EXPECT_EQ(ponto(e.t, 10007)->x2, ponto(e.t, 10007)->x) << "both positions of a marked point move";
        EXPECT_LT(distancia(ponto(e.t, 10006), {1, 2, 3}), 1e-12);

        // Registering again with the landmarks as they now are leaves
        // everything in place.
        vtkNew<vtkMatrix4x4> primeira;
        // Copied because GetUserMatrix gives the prop's live matrix, which would otherwise be
        // compared with itself after the second run.
        primeira->DeepCopy(movido->GetUserMatrix());
        const RegistroPonto fonte = *ponto(e.t, 10003);
        // The sources now lie on the targets, so the motion found is the identity. If the
        // landmarks had stayed behind when the element moved, this run would apply g a second
        // time.
        estudo.registrarPorPontos(&elemento);
        EXPECT_LT(diferencaMatrizes(movido->GetUserMatrix(), primeira), 1e-6) << volume;
        EXPECT_LT(distancia(ponto(e.t, 10003), {fonte.x, fonte.y, fonte.z}), 1e-6) << volume;
    }
}

TEST(RegistroEstudo, AMissingLandmarkMovesNothingAndNamesItWithoutVtkErrors) {
    vtkSmartPointer<vtkMatrix4x4> g = movimento(9, {4, -6, 2.5});
    vtkSmartPointer<vtkMatrix4x4> p = movimento(-4, {1, 2, 3});
    // A target, a source: sets of different sizes.
    for (int falta : {10004, 10003}) {
        // 10004 is the target of the third pair and 10003 the source of the second. Either way one
        // set has two points and the other three, which can't be fitted.
        for (bool volume : {false, true}) {
            EstudoRegistro e(g, falta, volume, p);
            const RegistroPonto antes = *ponto(e.t, 10001);
            e.t.estudo.registrarPorPontos(&e.elemento);
            // The earlier placement must remain, rather than being replaced by an identity, and
            // the sources that are marked must stay put too.
            EXPECT_LT(diferencaMatrizes(e.movido->GetUserMatrix(), p), 1e-12) << falta << " " << volume;
            EXPECT_LT(distancia(ponto(e.t, 10001), {antes.x, antes.y, antes.z}), 1e-12) << falta << " " << volume;
            // One message per attempt, and it has to hold the id, so the user knows which landmark
            // to mark.
            EXPECT_EQ(e.t.ouvinte.contar(QStringLiteral("Registration by points")), 1);
            EXPECT_TRUE(e.t.ouvinte.linhas.join(QString()).contains(QString::number(falta)));
        }
    }
    // Two pairs only (equal sizes, too few): also the identity.
    EstudoRegistro dois(g, 0);
    for (int id : {10004, 10005}) {
        auto& l = dois.t.pontos.lista1;
        // Runs from the end because takeAt shifts the later entries down. The record is deleted
        // here since taking it out of the list leaves nothing else to free it.
        for (int i = l.size() - 1; i >= 0; --i)
            if (l[i]->id == id) delete l.takeAt(i);
    }
    dois.t.estudo.registrarPorPontos(&dois.elemento);
    // No placement was given, so the scan may have no matrix at all; that and an identity both
    // mean it wasn't moved.
    EXPECT_TRUE(!dois.scan->GetUserMatrix() || dois.scan->GetUserMatrix()->IsIdentity());
}

namespace {

/// Bone (1000) in air (-1000): balls of different sizes and a bar, so that
/// no turn or shift maps the shape onto itself.
vtkSmartPointer<vtkImageData> cranio() {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(72, 72, 72);
    im->SetSpacing(1, 1, 1);
    im->AllocateScalars(VTK_SHORT, 1);
    struct Bola {
        double c[3], r;
    };
    // Origin 0 and 1 mm spacing make a voxel's index equal to its position in mm, so centres and
    // radii can be read as either.
    const Bola bolas[] = {{{30, 34, 36}, 14}, {{50, 28, 30}, 7}, {{36, 52, 44}, 5}};
    for (int z = 0; z < 72; ++z)
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 72; ++x) {
                // The bar is 37 by 5 by 7 voxels, both ends included, and its length along x makes
                // a turn visible that the balls alone would show less.
                bool osso = x >= 18 && x <= 54 && y >= 14 && y <= 18 && z >= 20 && z <= 26;
                for (const Bola& b : bolas) osso = osso || std::hypot(x - b.c[0], y - b.c[1], z - b.c[2]) <= b.r;
                *static_cast<short*>(im->GetScalarPointer(x, y, z)) = osso ? 1000 : -1000;
            }
    return im;
}

/// The intensity centroid of the bone inside a box (world mm).
std::array<double, 3> centroide(vtkImageData* im, const double caixa[6]) {
    // The box must hold some bone, since the sums are divided by the total weight at the end.
    double soma = 0, c[3] = {0, 0, 0};
    const int* d = im->GetDimensions();
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                double p[3];
                // Adds the index straight to the origin, so it holds just for images with 1 mm
                // spacing, as all those in this test are meant to have.
                for (int a = 0; a < 3; ++a) p[a] = im->GetOrigin()[a] + (a == 0 ? x : a == 1 ? y : z);
                if (p[0] < caixa[0] || p[0] > caixa[1] || p[1] < caixa[2] || p[1] > caixa[3] || p[2] < caixa[4] ||
                    p[2] > caixa[5])
                    continue;
                // Air weighs 0 and bone 2000, and a voxel that interpolation left at 0 weighs
                // 1000. Edge voxels so count by their share of bone, which gives the centroid a
                // precision finer than a voxel.
                const double w = std::max(0.0, im->GetScalarComponentAsDouble(x, y, z, 0) + 1000);
                soma += w;
                for (int a = 0; a < 3; ++a) c[a] += w * p[a];
            }
    return {c[0] / soma, c[1] / soma, c[2] / soma};
}

}  // namespace

TEST(RegistroEstudo, TheSurfaceRefinementBringsAPhantomMovedByTwoMillimetresAndTwoDegreesBack) {
    ozra::teste::aplicacao();
    vtkSmartPointer<vtkImageData> alvo = cranio();
    // The source: the phantom moved by 2 mm and 2 degrees.
    vtkNew<vtkTransform> g;
    // With PostMultiply the steps apply in the order written: the centre goes to the origin, the
    // turn follows, then the way back. The extra (1.2, -1.6, 0) in the last step is a shift of
    // exactly 2 mm.
    g->PostMultiply();
    g->Translate(-36, -36, -36);
    g->RotateWXYZ(2, 0.2, 0.4, 1);
    g->Translate(36 + 1.2, 36 - 1.6, 36);
    vtkNew<vtkTransform> inversa;
    inversa->DeepCopy(g);
    inversa->Inverse();
    vtkNew<vtkImageReslice> mover;
    mover->SetInputData(alvo);
    // A reslice transform leads from output positions to input positions, so moving the phantom by
    // g takes the inverse of g.
    mover->SetResliceTransform(inversa);
    mover->SetInterpolationModeToLinear();
    // Voxels that come from beyond the old borders must be air; the default of 0 would put a false
    // edge there.
    mover->SetBackgroundLevel(-1000);
    mover->Update();
    auto fonte = vtkSmartPointer<vtkImageData>::New();
    fonte->DeepCopy(mover->GetOutput());

    CVolumeCTR estudo;
    // The study is put together by hand here: the image stage and the volume mapper both get the
    // source, so the test can see each of them switch to the resampled image.
    estudo.estagioImagem->SetInputData(fonte);
    estudo.mapperVolume = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    estudo.mapperVolume->SetInputData(fonte);
    // The first box lies around the large ball and the second around the next one, with little
    // room to spare. Two separate places are needed, since a remaining turn could leave one of
    // them right and the other off.
    const double caixas[2][6] = {{14, 46, 18, 50, 20, 52}, {41.5, 58.5, 20.5, 35.5, 22.5, 37.5}};
    const std::array<double, 3> original[2] = {centroide(alvo, caixas[0]), centroide(alvo, caixas[1])};
    const std::array<double, 3> deslocado = centroide(fonte, caixas[0]);
    // Guards against an empty success: if the source weren't clearly displaced to begin with, the
    // final tolerance of 0.2 mm would prove nothing.
    ASSERT_GT(std::hypot(deslocado[0] - original[0][0], deslocado[1] - original[0][1], deslocado[2] - original[0][2]),
              1.5);

    ASSERT_TRUE(estudo.refinarRegistro(estudo.imagemAtual(), alvo));
    vtkImageData* refinada = estudo.imagemAtual();
    ASSERT_NE(refinada, fonte.Get());
    // The mapper must draw what the refinement resampled. Left on the old input, the picture would
    // stay unchanged although the current image is the new one.
    EXPECT_EQ(estudo.mapperVolume->GetInputConnection(0, 0), estudo.reamostragem->GetOutputPort());
    for (int b = 0; b < 2; ++b) {
        const std::array<double, 3> c = centroide(refinada, caixas[b]);
        EXPECT_LT(std::hypot(c[0] - original[b][0], c[1] - original[b][1], c[2] - original[b][2]), 0.2) << b;
    }
}

TEST(RegistroEstudo, TheBoneSurfaceIsTheIsoSurfaceAtFourHundredWithAtMostAHundredThousandPoints) {
    // A large bright block: its surface has far more than 100 000 points.
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(230, 230, 230);
    im->AllocateScalars(VTK_SHORT, 1);
    // The pointer runs through the buffer in step with the loops, which works because x changes
    // fastest in VTK's layout; changing the loop order would scramble the shape.
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < 230; ++z)
        for (int y = 0; y < 230; ++y)
            for (int x = 0; x < 230; ++x)
                *v++ = (x > 4 && x < 225 && y > 4 && y < 225 && z > 4 && z < 225 &&
                        std::hypot(x - 115, y - 115, z - 115) < 118)
                           ? 1000
                           : -1000;
    vtkSmartPointer<vtkPolyData> s = CVolumeCTR::superficieRegistro(im);
    ASSERT_TRUE(s);
    EXPECT_LE(s->GetNumberOfPoints(), 100000);
    // The lower bound keeps a reduction that leaves next to nothing from passing as "at most 100
    // 000".
    EXPECT_GT(s->GetNumberOfPoints(), 1000);
    // Every point lies on the bone's edge, not inside it.
    double b[6];
    s->GetBounds(b);
    // The first bone voxel is at 5 and the last air voxel at 4. The value 400 is crossed 1400 /
    // 2000 = 0.7 of the way between them, at 4.7, and the check accepts 4.4 to 6.0. A surface
    // lying deeper in the bone would fall outside that.
    EXPECT_NEAR(b[0], 5 - 0.5 + (400.0 + 1000) / 2000, 0.8);
    // A mesh goes as it is; an empty image gives nothing.
    EXPECT_EQ(CVolumeCTR::superficieRegistro(s)->GetNumberOfPoints(), s->GetNumberOfPoints());
    EXPECT_FALSE(CVolumeCTR::superficieRegistro(vtkNew<vtkImageData>().GetPointer()));
}

namespace {

/// A study with photograph elements in panes 1 and 2 and the first
/// angulation position.
struct EstudoFotografias {
    // The photographs start at scale 1.5 rather than 1, so the tests can tell multiplying the
    // scale from setting it. `lado` numbers the views from 1: coronal, sagittal, axial in `fotos`.
    EstudoFotografias() {
        t.estudo.setListener(&t.ouvinte);
        for (int lado : {1, 2, 3}) {
            auto* a = new CAtor();
            a->lado = lado;
            auto* foto = vtkActor::New();
            foto->SetScale(1.5, 1.5, 1.5);
            a->prop = foto;
            fotos[lado - 1] = foto;
            t.estudo.elementos->elementos << a;
        }
        t.estudo.posicoes << &posicao;
    }
    // The props are taken off the elements before the actors are released, so no element is left
    // pointing at a freed one. `posicao` is a member declared after the study and is destroyed
    // before it, so its address has to leave the study's list here.
    ~EstudoFotografias() {
        for (CAtor* a : t.estudo.elementos->elementos) a->prop = nullptr;
        for (vtkActor* f : fotos) f->Delete();
        t.estudo.posicoes.clear();
    }
    /// The pairs of the coronal view (x, z), of the sagittal view (y, z),
    /// and the axial pair.
    void marcarCoronal(double comprimento1, double comprimento2, double grausSegundo) {
        // The first pair lies along x; the second starts at (10, 10) in x and z and falls in z for
        // a positive angle. Length 20 at 30 degrees puts 2907 at about x = 27.32 and z = 0.
        const double r = grausSegundo * M_PI / 180;
        t.marcar(2904, 0, 7, 0);
        t.marcar(2905, comprimento1, 7, 0);
        t.marcar(2906, 10, 7, 10);
        t.marcar(2907, 10 + comprimento2 * std::cos(r), 7, 10 - comprimento2 * std::sin(r));
    }
    // Both pairs are 10 long and run along y, so this view gives scale 1 and angle 0 and leaves
    // the tests to the other two.
    void marcarSagital() {
        t.marcar(2900, 3, 0, 0);
        t.marcar(2901, 3, 10, 0);
        t.marcar(2902, 3, 5, 5);
        t.marcar(2903, 3, 15, 5);
    }
    EstudoComPontos t;
    CListaCortes posicao;
    vtkActor* fotos[3] = {};
};

}  // namespace

TEST(RegistroEstudo, PhotographPairsScaleByTheRatioOfTheirLengthsInEitherOrderAndAngulate) {
    struct Caso {
        double l1, l2, graus;
        double escala, angulo;
    };
    // The scale is the longer pair over the shorter, so 20 against 40 and 40 against 20 both give
    // 2 and the photograph is never made smaller. Thirty degrees come out as 30 * pi / 3.14, about
    // 30.0152, far enough from 30 for the tolerance of 1e-6 to notice.
    const Caso casos[] = {
        {20, 40, 0, 2, 0},
        {40, 20, 0, 2, 0},
        {20, 20, 30, 1, 30},
        {10, 30, -15, 3, -15},
    };
    for (const Caso& c : casos) {
        EstudoFotografias e;
        e.marcarCoronal(c.l1, c.l2, c.graus);
        e.marcarSagital();
        e.t.marcar(2908, 10, 10, 4);
        e.t.marcar(2909, 30, 10, 4);
        e.t.estudo.angularPelaFotografia();
        EXPECT_NEAR(e.fotos[0]->GetScale()[0], 1.5 * c.escala, 1e-9) << c.l1 << " " << c.l2;
        EXPECT_NEAR(e.fotos[0]->GetScale()[2], 1.5 * c.escala, 1e-9) << "uniform";
        EXPECT_NEAR(e.fotos[1]->GetScale()[0], 1.5, 1e-12) << "the sagittal pairs are equal";
        // The program's degrees are radians times 180 / 3.14.
        EXPECT_NEAR(e.posicao.angx, c.angulo * M_PI / 3.14, 1e-6);
        EXPECT_NEAR(e.posicao.angy, 0, 1e-9);
        EXPECT_NEAR(e.posicao.angz, 0, 1e-9);
        // Applying the photographs' angles also leaves the angulation mode at 0 and the MPR
        // angulation off, for each of the four cases.
        EXPECT_EQ(e.t.estudo.modoAngulacao, 0);
        EXPECT_FALSE(e.t.estudo.angulacaoMPR);
    }
}

TEST(RegistroEstudo, AHorizontalAxialPairGivesZeroOrOneEightyWhenItPointsToNegativeX) {
    struct Caso {
        double x9;
        double esperado;
    };
    // Both landmarks have y = 10, so the slope is zero and just the sign along x tells the
    // directions apart: from 10 to 30 gives 0, from 10 to -12 gives 180. It is exactly 180;
    // through the 3.14 conversion it would be about 180.09 and miss the tolerance.
    for (const Caso& c : {Caso{30, 0}, Caso{-12, 180}}) {
        EstudoFotografias e;
        e.marcarCoronal(20, 20, 0);
        e.marcarSagital();
        e.t.marcar(2908, 10, 10, 4);
        e.t.marcar(2909, c.x9, 10, 4);
        e.t.estudo.angularPelaFotografia();
        EXPECT_NEAR(e.posicao.angz, c.esperado, 1e-9) << c.x9;
        EXPECT_NEAR(e.fotos[2]->GetScale()[0], 1.5, 1e-12) << "the axial pair is its own reference";
    }
}

TEST(RegistroEstudo, AViewWithAMissingLandmarkOrAPairWithoutLengthIsLeftAsItIsAndNamed) {
    {
        EstudoFotografias e;
        e.marcarCoronal(20, 40, 25);
        e.marcarSagital();
        // 2909 is not marked: the axial view keeps angle 0 and scale 1.
        e.t.marcar(2908, 10, 10, 4);
        e.t.estudo.angularPelaFotografia();
        // The coronal pairs of 20 and 40 still double the scale from 1.5 to 3.0: each view is
        // judged by its own landmarks, so a gap in one doesn't stop the rest.
        EXPECT_NEAR(e.fotos[0]->GetScale()[0], 3.0, 1e-9) << "the other views still work";
        EXPECT_NEAR(e.posicao.angx, 25 * M_PI / 3.14, 1e-6);
        EXPECT_EQ(e.posicao.angz, 0);
        EXPECT_NEAR(e.fotos[2]->GetScale()[0], 1.5, 1e-12);
        // The message gives both the view and the missing id, and comes once, not again for the
        // landmark 2908 that is marked.
        EXPECT_EQ(
            e.t.ouvinte.contar(QStringLiteral("Angulation by photographs: the axial view lacks the landmarks 2909")),
            1);
    }
    {
        EstudoFotografias e;
        // The ratio of the lengths would need a division by zero and the pair has no direction
        // either, so neither a scale nor an angle can be had from this view.
        e.marcarCoronal(0, 40, 25);  // 2904 on 2905: no length
        e.marcarSagital();
        e.t.marcar(2908, 10, 10, 4);
        e.t.marcar(2909, 30, 10, 4);
        e.t.estudo.angularPelaFotografia();
        // Scale and angle keep their starting values together; taking the 25 degrees of the second
        // pair alone would angulate against a reference that doesn't exist.
        EXPECT_NEAR(e.fotos[0]->GetScale()[0], 1.5, 1e-12);
        EXPECT_EQ(e.posicao.angx, 0);
        EXPECT_EQ(e.t.ouvinte.contar(QStringLiteral("Angulation by photographs: a landmark pair of the coronal view")),
                  1);
    }
}

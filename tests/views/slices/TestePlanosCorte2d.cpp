// Slice view planes: the mirror and its undo, the plane angulation that
// replaces the previous turn, and the filtered slice under that turn.
#include "EstudoVistas.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "drawings/CQUZDesenhos.h"
#include "stores/CAtor.h"
#include "stores/RegistroCaso.h"
#include "stores/Template.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CVolume3d.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using ozra::teste::EstudoVistas;
using ozra::teste::kMarcador;
using ozra::teste::quadro;
using ozra::teste::salvarCaptura;

namespace {

// The ASSERT only leaves this helper, so on a null matrix the calling test records the failure and
// carries on. The text in onde names the object whose matrix differs.
void esperarMatriz(vtkMatrix4x4* m, vtkMatrix4x4* esperada, const char* onde) {
    ASSERT_NE(m, nullptr) << onde;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m->GetElement(i, j), esperada->GetElement(i, j), 1e-9) << onde;
}

// A point turned about c: about z by zc, then x by xa, then y by yb.
vtkSmartPointer<vtkMatrix4x4> giroEsperado(double xa, double yb, double zc, const Ponto3d& c) {
    auto t = vtkSmartPointer<vtkTransform>::New();
    // With PostMultiply each call acts after the ones before it, so the steps below reach the
    // point in the order they are written: centre to the origin, z, x, y, back. VTK's default
    // order would apply the last call first.
    t->PostMultiply();
    t->Translate(-c.x, -c.y, -c.z);
    t->RotateZ(zc);
    t->RotateX(xa);
    t->RotateY(yb);
    t->Translate(c.x, c.y, c.z);
    // The transform owns the matrix it returns and is gone when this function ends, so the caller
    // gets a deep copy.
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    m->DeepCopy(t->GetMatrix());
    return m;
}

TEST(PlanosCorte2d, AViewMirroredTwiceIsAsItWas) {
    const struct {
        int modo;
        bool vertical;
    } casos[] = {{0, false}, {0, true}, {2, false}, {2, true}};
    for (const auto& c : casos) {
        // A new study for each case: flags, cameras and planes changed by one case must not reach
        // the next.
        EstudoVistas e({1, 2, 3});
        e.estudo.modoAngulacao = c.modo;
        // Mode 2 puts every camera's focal point on its plane; start from
        // there so that only the mirror is measured.
        if (c.modo == 2)
            for (CCorte2d* v : e.cortes->cortesLista) v->alinharOutrasVistas(false);
        for (CCorte2d* v : e.cortes->cortesLista) {
            v->inverterVertical = c.vertical;
            vtkCamera* cam = v->renderer->GetActiveCamera();
            double p0[3], f0[3], u0[3], n0[3], p1[3];
            cam->GetPosition(p0);
            cam->GetFocalPoint(f0);
            cam->GetViewUp(u0);
            v->planoCorte()->GetNormal(n0);
            v->espelhar();
            EXPECT_TRUE(v->espelhado);
            cam->GetPosition(p1);
            // The camera goes to the opposite side of its focal point, which itself stays put:
            // with the focal point at 30 and the camera at 230, the mirrored camera is at -170.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p1[k], 2 * f0[k] - p0[k], 1e-9) << v->ladoVista;
            if (c.modo == 2) {
                // In mode 2 the cutting plane has to turn round along with the camera. The index
                // picks the component along the view's own axis: x for sagittal, y for coronal, z
                // for axial.
                EXPECT_NEAR(v->planoCorte()->GetNormal()[v->ladoVista == kLadoSagital   ? 0
                                                         : v->ladoVista == kLadoCoronal ? 1
                                                                                        : 2],
                            -n0[v->ladoVista == kLadoSagital   ? 0
                                : v->ladoVista == kLadoCoronal ? 1
                                                               : 2],
                            1e-9);
            }
            // The same call is also the undo. Position, focal point, view up and plane normal are
            // all compared with the values read before the first call, not with those in between.
            v->espelhar();
            EXPECT_FALSE(v->espelhado);
            double p2[3], f2[3], u2[3], n2[3];
            cam->GetPosition(p2);
            cam->GetFocalPoint(f2);
            cam->GetViewUp(u2);
            v->planoCorte()->GetNormal(n2);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(p2[k], p0[k], 1e-9) << c.modo << " " << v->ladoVista;
                EXPECT_NEAR(f2[k], f0[k], 1e-9);
                EXPECT_NEAR(u2[k], u0[k], 1e-9);
                EXPECT_NEAR(n2[k], n0[k], 1e-9);
            }
        }
    }
}

TEST(PlanosCorte2d, APlaneAngulationReplacesThePreviousTurn) {
    EstudoVistas e({1, 2, 3});
    CVolumeCTR& s = e.estudo;
    auto canal = std::make_unique<CAtor>();
    auto outro = std::make_unique<CAtor>();
    auto atorCanal = vtkSmartPointer<vtkActor>::New();
    auto atorOutro = vtkSmartPointer<vtkActor>::New();
    canal->nome = QStringLiteral("canal mandibular esquerdo");
    canal->ator = atorCanal;
    // Both elements are set up alike except for the name, so the name alone decides which of them
    // turns.
    outro->nome = QStringLiteral("Canal Manibular");
    outro->ator = atorOutro;
    s.elementos->elementos << canal.get() << outro.get();
    // The crossing is moved before any turn because the turn is made about it; the same point must
    // come back as the centre stored in the case.
    s.cortes->moverCortes(20, 30, 40);
    const Ponto3d centro{20, 30, 40};

    // Outside the plane angulation mode nothing happens.
    s.modoAngulacao = 0;
    e.cortes->axial->angularVolume(10, 20, 30, false);
    EXPECT_EQ(s.volume->GetUserTransform(), nullptr);

    s.modoAngulacao = 1;
    e.cortes->axial->angularVolume(10, 20, 30, false);
    EXPECT_DOUBLE_EQ(s.caso->centrox, 20);
    EXPECT_DOUBLE_EQ(s.caso->centroy, 30);
    EXPECT_DOUBLE_EQ(s.caso->centroz, 40);
    // The case stores the angles negated and with x and y exchanged: the call (10, 20, 30) is kept
    // as angx -20, angy -10, angz -30. The matrices below use the angles as they were passed.
    EXPECT_DOUBLE_EQ(s.caso->angx, -20);
    EXPECT_DOUBLE_EQ(s.caso->angy, -10);
    EXPECT_DOUBLE_EQ(s.caso->angz, -30);
    auto primeiro = giroEsperado(10, 20, 30, centro);
    for (CCorte2d* v : e.cortes->cortesLista) esperarMatriz(v->imagem->GetUserMatrix(), primeiro, "image");
    esperarMatriz(s.volume->GetUserMatrix(), primeiro, "volume");
    esperarMatriz(atorCanal->GetUserMatrix(), primeiro, "canal");
    EXPECT_EQ(atorOutro->GetUserTransform(), nullptr);  // not an angulation-following name

    // The second call leaves its own turn only.
    e.cortes->axial->angularVolume(0, 0, 15, false);
    // Were the turns added up, this would be the first turn followed by 15 degrees more about z;
    // the expected matrix is 15 degrees about z and nothing else.
    auto segundo = giroEsperado(0, 0, 15, centro);
    esperarMatriz(s.volume->GetUserMatrix(), segundo, "volume");
    for (CCorte2d* v : e.cortes->cortesLista) esperarMatriz(v->imagem->GetUserMatrix(), segundo, "image");
    esperarMatriz(atorCanal->GetUserMatrix(), segundo, "canal");

    // Zero angles only store; forced, they straighten everything.
    e.cortes->axial->angularVolume(0, 0, 0, false);
    EXPECT_DOUBLE_EQ(s.caso->angz, 0);
    // The stored angle is now 0 while the volume still stands at 15 degrees, so after an unforced
    // zero call the case does not tell which turn is on screen.
    esperarMatriz(s.volume->GetUserMatrix(), segundo, "volume");
    e.cortes->axial->angularVolume(0, 0, 0, true);
    auto identidade = vtkSmartPointer<vtkMatrix4x4>::New();
    // Straightened means an identity matrix, not a missing one: the helper fails on null.
    esperarMatriz(s.volume->GetUserMatrix(), identidade, "volume");
    // The list holds raw pointers, and both elements are destroyed before the study because they
    // were declared after it. They are taken out so that the study is not left with dangling
    // pointers.
    s.elementos->elementos.removeOne(canal.get());
    s.elementos->elementos.removeOne(outro.get());
}

TEST(PlanosCorte2d, TheFilteredSliceShowsTheTurnedImageLikeThePlainOne) {
    EstudoVistas e({3});
    CVolumeCTR& s = e.estudo;
    CCorte2d* v = e.cortes->axial;
    s.modoAngulacao = 1;
    // Window 3000 about level 1500 spreads the values 0 to 3000 over the whole grey range.
    e.cortes->propriedade->SetColorWindow(3000);
    e.cortes->propriedade->SetColorLevel(1500);
    // The crossing goes to the marker's z so that the axial slice passes through the marker.
    e.cortes->moverCortes(32, 32, kMarcador[2]);
    v->resetarCamera();
    v->angularVolume(0, 0, 25, true);
    v->renderizar();
    // This check and the one after the switch prove that the two frames come from different
    // mappers. Without them, two frames from the same mapper would agree and the test would show
    // nothing.
    ASSERT_EQ(v->imagem->GetMapper(), v->mapper.Get());
    auto plano = quadro(v->janela);
    v->setNivelNitidez(1);  // the chain, without smoothing
    v->renderizar();
    ASSERT_EQ(v->imagem->GetMapper(), v->sliceMapper.Get());
    auto filtrada = quadro(v->janela);
    salvarCaptura(filtrada, QStringLiteral("corte2d-angulado-filtrado.png"));
    const auto* a = static_cast<unsigned char*>(plano->GetScalarPointer());
    const auto* b = static_cast<unsigned char*>(filtrada->GetScalarPointer());
    // Counts colour bytes, three to a pixel. The count comes from the plain frame and indexes both
    // buffers, so the two frames must be of the same size.
    const vtkIdType n = plano->GetNumberOfPoints() * 3;
    double soma = 0;
    vtkIdType claros = 0;
    for (vtkIdType k = 0; k < n; ++k) {
        // Both bytes are promoted to int before the subtraction, so a negative difference does not
        // wrap round.
        soma += std::abs(a[k] - b[k]);
        claros += a[k] > 200;
    }
    // Guards against two black frames, which would match perfectly.
    EXPECT_GT(claros, 0);      // the marker is in view
    EXPECT_LT(soma / n, 2.0);  // the same picture, up to resampling
    // Back to the plain slice: the turn is the image's again.
    v->setNivelNitidez(0);
    v->renderizar();
    // Compares pointers: the image must hold the view's own transform object again, not one with
    // equal values.
    EXPECT_EQ(v->imagem->GetUserTransform(), v->giroImagem.Get());
}

TEST(PlanosCorte2d, PlanesAreSharedPushedAndCopied) {
    EstudoVistas e({1, 2, 3});
    CCorte2d* v = e.cortes->coronal;
    v->setImagem(ozra::teste::fantasma(16));
    auto plano = vtkSmartPointer<vtkPlane>::New();
    plano->SetOrigin(10, 20, 30);
    // The normal has length 1, so a push of 5 moves the origin by exactly 5 along it: y from 20 to
    // 20 + 5 * 0.6 = 23, z from 30 to 30 + 5 * 0.8 = 34.
    plano->SetNormal(0, 0.6, 0.8);
    v->setPlano(plano);
    // Both mappers hold this very plane object, so a push that changes it in place reaches them
    // without setting it again.
    EXPECT_EQ(v->mapper->GetSlicePlane(), plano.Get());
    EXPECT_EQ(v->mapper2->GetSlicePlane(), plano.Get());
    const int barras = e.ouvinte.barras;
    v->empurrarPlano(5);
    EXPECT_NEAR(plano->GetOrigin()[1], 23, 1e-9);
    EXPECT_NEAR(plano->GetOrigin()[2], 34, 1e-9);
    EXPECT_EQ(e.ouvinte.barras, barras + 1);
    auto copia = vtkSmartPointer<vtkPlane>::New();
    // True reverses the normal in the copy and leaves the origin alone; false, below, copies the
    // normal as it is.
    v->copiarPlano(copia, true);
    EXPECT_NEAR(copia->GetNormal()[1], -0.6, 1e-12);
    EXPECT_NEAR(copia->GetOrigin()[2], 34, 1e-9);
    v->copiarPlano(copia, false);
    EXPECT_NEAR(copia->GetNormal()[2], 0.8, 1e-12);
    // A view record without mappers ignores them all.
    CCorte2d registro;
    registro.setPlano(plano);
    registro.empurrarPlano(3);
    // Still 23 from the first push: the record was given the same plane, yet its own push did not
    // move it.
    EXPECT_NEAR(plano->GetOrigin()[1], 23, 1e-9);
    v->setImagem(nullptr);
}

}  // namespace

TEST(PlanosCorte2d, TheRotationAngleOfEachViewStaysWithinAHalfTurnEitherWay) {
    EstudoVistas e({1, 2, 3});
    CCortesMPR& s = *e.cortes;
    // Unturned, every view's reference line gives no rotation.
    for (CCorte2d* v : {s.coronal, s.sagital, s.axial}) {
        ASSERT_TRUE(v && v->desenhos);
        v->desenhos->atualizarLinhasReferencia();
        EXPECT_NEAR(v->anguloRotacao(), 0, 1e-9) << v->lado();
    }
    // The horizontal point turned about the crossing by angles all round:
    // the answer is the turn, always in (-180, 180].
    const double kFator = 3.14159265358979 / 3.14;
    for (CCorte2d* v : {s.coronal, s.sagital, s.axial}) {
        CQUZDesenhos* d = v->desenhos;
        // A pointer to the drawing's crossing, not a copy of it.
        const double* c = d->pontoCruzamento;
        // Steps of 17 give 22 angles from -179 to 178, none of them a multiple of 90.
        for (int graus = -179; graus <= 180; graus += 17) {
            const double t = graus * 3.14159265358979 / 180;
            // q - p along the view's horizontal axis (-x, -y on the sagittal
            // view), turned by t in the view's plane the way the angle reads.
            double q[3] = {c[0], c[1], c[2]};
            // Signs differ by view: a positive t lowers y on the axial view and z on the sagittal
            // one, but raises z on the coronal one.
            if (v->lado() == kLadoAxial) q[0] -= 10 * std::cos(t), q[1] -= 10 * std::sin(t);
            if (v->lado() == kLadoCoronal) q[0] -= 10 * std::cos(t), q[2] += 10 * std::sin(t);
            if (v->lado() == kLadoSagital) q[1] -= 10 * std::cos(t), q[2] -= 10 * std::sin(t);
            std::copy(q, q + 3, d->pontoHorizontal);
            const double a = v->anguloRotacao();
            EXPECT_GT(a, -180) << v->lado() << " " << graus;
            EXPECT_LE(a, 180) << v->lado() << " " << graus;
            // The expected angle carries the factor too: a turn of 100 degrees should read about
            // 100.05. The remainder lies in [-180, 180], and the next line moves the lower end to
            // 180 to match the range of the answer.
            double esperado = std::remainder(graus * kFator, 360.0);
            if (esperado <= -180) esperado += 360;
            // Within the factor's error over a whole turn (0.18 degrees).
            EXPECT_NEAR(std::remainder(a - esperado, 360.0), 0, 0.2) << v->lado() << " " << graus;
        }
    }
}

TEST(PlanosCorte2d, MarkedPointsAndCurvesFollowOnlyTheLatestTurn) {
    EstudoVistas e({1, 2, 3});
    CVolumeCTR& s = e.estudo;
    CVolume3d vista(&s);
    s.volume3d = &vista;
    ListasPontos pontos;
    RegistroPonto marcado;
    definirPonto(&marcado, 30, 30, 40);  // 10 mm along x from the crossing
    pontos.lista1 << &marcado;
    // The study's own list is kept and put back at the end, as the one set here lives on this
    // test's stack.
    ListasPontos* antes = s.pontos;
    s.pontos = &pontos;
    auto curva = std::make_shared<Template>();
    curva->adicionarPonto(1, 20, 40, 40);  // 10 mm along y
    CAtor elemento;
    elemento.curva = curva;
    s.elementos->elementos << &elemento;
    s.cortes->moverCortes(20, 30, 40);
    s.modoAngulacao = 1;

    // A quarter turn about z: the point and the curve turn about the crossing.
    e.cortes->axial->angularVolume(0, 0, 90, false);
    const double x1 = marcado.x, y1 = marcado.y;
    EXPECT_NEAR(std::hypot(x1 - 20, y1 - 30), 10, 1e-9);
    // The distance of 10 is kept and nothing of it is left along x, so the point now lies along y;
    // the absolute value leaves open on which side.
    EXPECT_NEAR(std::abs(x1 - 20), 0, 1e-9);
    EXPECT_NEAR(marcado.z, 40, 1e-9);
    EXPECT_NEAR(std::hypot(curva->itens[0].x - 20, curva->itens[0].y - 30), 10, 1e-9);
    EXPECT_NEAR(std::abs(curva->itens[0].y - 30), 0, 1e-9);
    // The next turn replaces it: back by the stored turn, then the new one.
    e.cortes->axial->angularVolume(0, 0, 180, false);
    // 180 degrees from the marked place takes x from 30 to 10. Turned on from the previous 90 it
    // would be at 270, with x at 20.
    EXPECT_NEAR(marcado.x, 10, 1e-9);
    EXPECT_NEAR(marcado.y, 30, 1e-9);
    // Straightened, everything is where it was marked.
    e.cortes->axial->angularVolume(0, 0, 0, true);
    EXPECT_NEAR(marcado.x, 30, 1e-9);
    EXPECT_NEAR(marcado.y, 30, 1e-9);
    EXPECT_NEAR(curva->itens[0].x, 20, 1e-9);
    EXPECT_NEAR(curva->itens[0].y, 40, 1e-9);

    s.elementos->elementos.removeOne(&elemento);
    elemento.curva = nullptr;
    s.pontos = antes;
    s.volume3d = nullptr;
}

TEST(PlanosCorte2d, CanalMeshesAndThePanoramicCurveTurnWithTheVolume) {
    EstudoVistas e({1, 2, 3});
    CVolumeCTR& s = e.estudo;
    CVolume3d vista(&s);
    s.volume3d = &vista;
    auto malha = [] {
        auto m = vtkSmartPointer<vtkPolyData>::New();
        auto p = vtkSmartPointer<vtkPoints>::New();
        p->InsertNextPoint(30, 30, 40);
        m->SetPoints(p);
        return m;
    };
    // An element turns only if its tipo is 14 and respeitaAngular is set; the second and third
    // cases each miss one of the two.
    const struct {
        int tipo;
        bool segue;
        bool gira;
    } casos[] = {{14, true, true}, {14, false, false}, {3, true, false}};
    std::vector<std::unique_ptr<CAtor>> atores;
    std::vector<vtkSmartPointer<vtkPolyData>> malhas;
    for (const auto& c : casos) {
        atores.push_back(std::make_unique<CAtor>());
        // Each element needs a mesh of its own because the turn changes the points in place. The
        // second list keeps the same meshes at hand to read them afterwards.
        malhas.push_back(malha());
        atores.back()->tipo = c.tipo;
        atores.back()->respeitaAngular = c.segue;
        atores.back()->malha = malhas.back();
        s.elementos->elementos << atores.back().get();
    }
    PanControle pan(&s);
    pan.pontos = vtkSmartPointer<vtkPoints>::New();
    pan.pontos->InsertNextPoint(30, 30, 40);
    s.panControle = &pan;
    const double centro[3] = {20, 30, 40};
    // A quarter turn about z: (10, 0, 0) from the centre becomes (0, 10, 0).
    vista.girarGeometria(centro, 0, 0, -90, false);
    EXPECT_NEAR(pan.pontos->GetPoint(0)[0], 20, 1e-9);
    EXPECT_NEAR(pan.pontos->GetPoint(0)[1], 40, 1e-9);
    for (std::size_t i = 0; i < atores.size(); ++i) {
        const double* p = malhas[i]->GetPoint(0);
        const double esperado[3] = {casos[i].gira ? 20.0 : 30.0, casos[i].gira ? 40.0 : 30.0, 40};
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], esperado[k], 1e-9) << "element " << i;
        // The unturned shape is kept only for an element that did turn.
        EXPECT_EQ(atores[i]->malhaOriginal != nullptr, casos[i].gira) << "element " << i;
    }
    ASSERT_NE(atores[0]->malhaOriginal, nullptr);
    EXPECT_NEAR(atores[0]->malhaOriginal->GetPoint(0)[0], 30, 1e-9);
    // The undo form with the same angles brings it back; the kept shape stays the first.
    vtkPolyData* primeira = atores[0]->malhaOriginal;
    vista.girarGeometria(centro, 0, 0, -90, true);
    EXPECT_NEAR(malhas[0]->GetPoint(0)[0], 30, 1e-9);
    EXPECT_NEAR(malhas[0]->GetPoint(0)[1], 30, 1e-9);
    vista.girarGeometria(centro, 0, 0, -90, false);
    // The same object as after the first turn: turning again must not replace the kept shape with
    // a later one.
    EXPECT_EQ(atores[0]->malhaOriginal, primeira);
    for (auto& a : atores) s.elementos->elementos.removeOne(a.get());
    s.panControle = nullptr;
    s.volume3d = nullptr;
}

TEST(PlanosCorte2d, APlaneFromThreePointsAndItsOutlineInTheOtherViews) {
    EstudoVistas e({1, 2, 3});
    CVolumeCTR& s = e.estudo;
    CVolume3d vista(&s);
    s.volume3d = &vista;
    CCorte2d* ax = e.cortes->axial;
    // Origin (10, 10, 20); the points give the normal (1, 0, 0) × (0, 1, 0) = z.
    ax->definirPlanoPorPontos({11, 10, 20}, {10, 10, 20}, {10, 11, 20});
    const double* n = ax->planoCorte()->GetNormal();
    // The middle argument is the plane's origin; the normal is (first - origin) × (third -
    // origin).
    EXPECT_NEAR(n[2], 1, 1e-12);
    EXPECT_NEAR(ax->planoCorte()->GetOrigin()[2], 20, 1e-12);
    EXPECT_EQ(ax->mapper->GetSlicePlane(), ax->planoCorte());
    // Off at start: no outline is made.
    EXPECT_EQ(ax->atorPlano, nullptr);
    // A mirrored view swaps the points: the normal faces its camera.
    configuracaoGlobal()->contornoPlano = true;
    ax->espelhado = true;
    ax->definirPlanoPorPontos({11, 10, 25}, {10, 10, 25}, {10, 11, 25});
    // With the points swapped the product is (0, 1, 0) × (1, 0, 0) = -z.
    EXPECT_NEAR(ax->planoCorte()->GetNormal()[2], -1, 1e-12);
    ax->espelhado = false;
    ASSERT_NE(ax->atorPlano, nullptr);
    for (CCorte2d* v : {e.cortes->axial, e.cortes->sagital, e.cortes->coronal})
        EXPECT_TRUE(v->renderer->HasViewProp(ax->atorPlano)) << v->ladoVista;
    EXPECT_TRUE(vista.renderizador->HasViewProp(ax->atorPlano));
    EXPECT_NEAR(ax->contornoPlano->GetCenter()[2], 25, 1e-9);
    EXPECT_DOUBLE_EQ(ax->atorPlano->GetProperty()->GetColor()[0], 1);  // the axial plane is red
    EXPECT_DOUBLE_EQ(ax->atorPlano->GetProperty()->GetOpacity(), 0.20015);
    // A moved plane takes its outline along.
    ax->empurrarPlano(-5);
    // The plane still has the normal (0, 0, -1) from the mirrored case, since clearing the flag
    // did not turn it back. A push of -5 therefore raises z from 25 to 30.
    ax->atualizarPlano();
    EXPECT_NEAR(ax->contornoPlano->GetCenter()[2], 30, 1e-9);
    CCorte2d* sag = e.cortes->sagital;
    sag->atualizarPlano();
    ASSERT_NE(sag->atorPlano, nullptr);
    EXPECT_DOUBLE_EQ(sag->atorPlano->GetProperty()->GetColor()[1], 1);  // sagittal green
    // Either direction of the normal will do; only the axis matters.
    EXPECT_NEAR(std::fabs(sag->contornoPlano->GetNormal()[0]), 1, 1e-9);
    configuracaoGlobal()->contornoPlano = false;
    for (CCorte2d* v : {e.cortes->axial, e.cortes->sagital, e.cortes->coronal})
        for (CCorte2d* c : {ax, sag}) v->renderer->RemoveActor(c->atorPlano);
    vista.renderizador->RemoveActor(ax->atorPlano);
    vista.renderizador->RemoveActor(sag->atorPlano);
    s.volume3d = nullptr;
}

// Every style of element section, drawn on the phantom's three main views:
// a kind-17 cylinder outlined in its colour, a guide in yellow whatever its
// colour, a placed object as its label image in its colour, an implant as
// its silhouette and handle in its colour with its axis in white; each at
// the place its world geometry projects to. Then the rules of the styles
// as one table of cases.

#include "CenaContornos.h"

#include "stores/TiposAtor.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/ContornosElementos.h"

#include <QColor>
#include <QFile>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkCutter.h>
#include <vtkIdList.h>
#include <vtkImageMapper3D.h>
#include <vtkImageSlice.h>
#include <vtkInteractorObserver.h>
#include <vtkLineSource.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataSilhouette.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkVolume.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

bool magenta(const unsigned char* p) {
    return p[0] > 150 && p[1] < 80 && p[2] > 150;
}
bool amarelo(const unsigned char* p) {
    return p[0] > 150 && p[1] > 150 && p[2] < 80;
}
bool ciano(const unsigned char* p) {
    return p[0] < 80 && p[1] > 150 && p[2] > 150;
}
bool verde(const unsigned char* p) {
    return p[0] < 80 && p[1] > 150 && p[2] < 80;
}
bool branco(const unsigned char* p) {
    return p[0] > 245 && p[1] > 245 && p[2] > 245;
}

/// Label image of a block: value 1 on the voxels whose centres lie in
/// [8.5, 17.5] x [38.5, 47.5] x [26.5, 35.5], 0 around it.
vtkSmartPointer<vtkImageData> rotuloBloco() {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(20, 20, 20);
    im->SetOrigin(3.5, 33.5, 21.5);
    im->SetSpacing(1, 1, 1);
    im->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const double w[3] = {3.5 + x, 33.5 + y, 21.5 + z};
                const bool dentro = w[0] > 8 && w[0] < 18 && w[1] > 38 && w[1] < 48 && w[2] > 26 && w[2] < 36;
                *static_cast<unsigned char*>(im->GetScalarPointer(x, y, z)) = dentro ? 1 : 0;
            }
    return im;
}

struct Estilo {
    const char* nome;
    double centro[3];  ///< where the slices cross for this element
    double caixa[6];   ///< world bounds the section must fill in each view
    bool (*cor)(const unsigned char*);
};

}  // namespace

TEST(SecoesElementos, EachStyleDrawsInEachMainViewInItsColourWhereItsGeometryLies) {
    CenaContornos c;
    CListaElementos& lista = *c.e.estudo.elementos;
    // Kind 17: a cylinder of radius 5 along y.
    auto cilindro = vtkSmartPointer<vtkCylinderSource>::New();
    cilindro->SetRadius(5);
    cilindro->SetHeight(20);
    cilindro->SetResolution(64);
    cilindro->SetCenter(24, 24, 32);
    CAtor* geometria =
        lista.adicionarAtor(atorMalha(cilindro, 1, 0, 1), QStringLiteral("cilindro"), 0, 0, kTipoAtorGeometria, true);
    // A guide coloured blue: its outline stays yellow.
    auto guiaFonte = vtkSmartPointer<vtkCubeSource>::New();
    guiaFonte->SetBounds(36, 46, 36, 46, 26, 38);
    CAtor* guia = lista.adicionarAtor(atorMalha(guiaFonte, 1, 1, 1), QStringLiteral("guia"), 0, 0, kTipoAtorGuia, true);
    c.e.estudo.setCorElemento(lista.elementos.indexOf(guia), QColor(0, 0, 255));
    // A placed object in cyan with its label image.
    auto objetoFonte = vtkSmartPointer<vtkCubeSource>::New();
    objetoFonte->SetBounds(8, 18, 38, 48, 26, 36);
    CAtor* objeto =
        lista.adicionarAtor(atorMalha(objetoFonte, 0, 1, 1), QStringLiteral("dente"), 0, 0, kTipoAtorObjeto, true);
    vtkSmartPointer<vtkImageData> rotulo = rotuloBloco();
    objeto->rotulo = rotulo;
    // A green implant standing at (44, 20, 32): 1.5 mm wide below, 2.5 mm
    // above, 12 mm long.
    const auto m = translacao(44, 20, 32);
    CAtor* implante = c.implante(1.5, 2.5, 12, m.data(), 0x00ff00);
    ASSERT_TRUE(implante);
    ASSERT_TRUE(geometria && guia && objeto);

    const Estilo estilos[] = {
        // Planes on voxel centres, through the cylinder's own vertices: the
        // section lies where the slice image is drawn.
        {"cilindro", {24, 24, 32}, {19, 29, 14, 34, 27, 37}, magenta},
        {"guia", {41, 41, 32}, {36, 46, 36, 46, 26, 38}, amarelo},
        {"objeto", {13, 43, 31}, {8, 18, 38, 48, 26, 36}, ciano},
        // Silhouette and handle: the post's outline seen along each view.
        {"implante", {44, 20, 32}, {41.5, 46.5, 17.5, 22.5, 26, 38}, verde},
        // The axis: the post's length and 6 mm beyond each end, along z.
        {"eixo", {44, 20, 32}, {44, 44, 20, 20, 20, 44}, branco},
    };
    const char* nomesVistas[] = {"coronal", "sagital", "axial"};
    for (const Estilo& k : estilos) {
        SCOPED_TRACE(k.nome);
        c.e.cortes->moverCortes(k.centro[0], k.centro[1], k.centro[2]);
        c.e.cortes->renderizarCortes();
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(nomesVistas[v]);
            CCorte2d* vista = c.vista(v);
            // The overlay's guide lines, frame and texts share these colours.
            vista->rendererSobreposicao->DrawOff();
            vista->renderizar();
            vista->rendererSobreposicao->DrawOn();
            vtkSmartPointer<vtkImageData> q = quadro(vista->janela);
            salvarCaptura(q, QStringLiteral("secao_%1_%2.png").arg(k.nome, nomesVistas[v]));
            // The axis seen end-on is a point under the handle.
            if (k.cor == branco && v == 2) continue;
            const Mancha achada = mancha(q, k.cor);
            // The section lies in the view's plane: the box flattened onto it.
            double b[6];
            std::copy(k.caixa, k.caixa + 6, b);
            const int normal = v == 0 ? 1 : v == 1 ? 0 : 2;
            b[2 * normal] = b[2 * normal + 1] = k.centro[normal];
            const Mancha esperada = telaDaCaixa(vista, b);
            ASSERT_GT(achada.n, 8);
            const int tol = 3;
            EXPECT_NEAR(achada.x0, esperada.x0, tol);
            EXPECT_NEAR(achada.x1, esperada.x1, tol);
            EXPECT_NEAR(achada.y0, esperada.y0, tol);
            EXPECT_NEAR(achada.y1, esperada.y1, tol);
        }
    }
}

namespace {

vtkActor* atorVista(const CAtor* a, int triplo, int v) {
    return vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(triplo) + v]);
}

template <class Fonte>
Fonte* fonte(vtkActor* ator) {
    return ator ? Fonte::SafeDownCast(ator->GetMapper()->GetInputAlgorithm()) : nullptr;
}

void esperarPonto(const double* p, const double* q, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], q[i], tol) << i;
}

/// The implant's world origin, its axis ends and its handle on view v.
struct Eixo {
    double origem[3], p1[3], p2[3];
};
Eixo eixo(CenaContornos& c, const CAtor* a) {
    Eixo e;
    eixoImplante(c.e.estudo, a, e.origem, e.p1, e.p2);
    return e;
}

/// A box of edge `lado` centred off the origin, written as an STL whose
/// triangles hold their own points.
CAtor* implanteCubo(CenaContornos& c, double lado, const double* matriz) {
    auto cubo = vtkSmartPointer<vtkCubeSource>::New();
    cubo->SetXLength(lado);
    cubo->SetYLength(lado);
    cubo->SetZLength(lado);
    cubo->SetCenter(3, 2, 1);
    auto tri = vtkSmartPointer<vtkTriangleFilter>::New();
    tri->SetInputConnection(cubo->GetOutputPort());
    tri->Update();
    const QString caminho = c.pasta.filePath(QStringLiteral("cubo.stl"));
    escreverStl(tri->GetOutput(), caminho);
    return c.e.estudo.criarImplante(caminho, QString(), QStringLiteral("cubo"), 0, matriz, nullptr, 0xff0000, 1);
}

/// A cube mesh element over [20, 40] on each axis, of kind `tipo`.
CAtor* elementoCubo(CenaContornos& c, int tipo, double r, double g, double b, const QString& nome) {
    auto fonteMalha = vtkSmartPointer<vtkCubeSource>::New();
    fonteMalha->SetBounds(20, 40, 20, 40, 20, 40);
    return c.e.estudo.elementos->adicionarAtor(atorMalha(fonteMalha, r, g, b), nome, 0, 0, tipo, true);
}

struct CasoBorda {
    const char* nome;
    std::function<void(CenaContornos&)> verificar;
};

}  // namespace

TEST(SecoesElementos, EdgeCasesOfTheStylesAndTheImplantOperations) {
    const auto m = translacao(30, 28, 32);
    const CasoBorda casos[] = {
        {"an empty kind-17 mesh loses its outlines",
         [](CenaContornos& c) {
             CAtor* a = elementoCubo(c, kTipoAtorGeometria, 1, 0, 1, QStringLiteral("g"));
             c.e.cortes->renderizarCortes();
             vtkProp* antes[3];
             for (int v = 0; v < 3; ++v) {
                 antes[v] = a->propsVista[CAtor::slotTriplo(kTriploContornoMalha) + v];
                 ASSERT_TRUE(antes[v]);
             }
             auto vazio = vtkSmartPointer<vtkPolyDataMapper>::New();
             vazio->SetInputData(vtkSmartPointer<vtkPolyData>::New());
             a->ator->SetMapper(vazio);
             c.e.cortes->renderizarCortes();
             EXPECT_FALSE(prepararContornoMalha(c.e.estudo, a));
             for (int v = 0; v < 3; ++v) {
                 EXPECT_EQ(a->propsVista[CAtor::slotTriplo(kTriploContornoMalha) + v], nullptr);
                 EXPECT_FALSE(c.vista(v)->renderer->HasViewProp(antes[v]));
             }
         }},
        {"a guide stays yellow after setCorElemento",
         [](CenaContornos& c) {
             CAtor* a = elementoCubo(c, kTipoAtorGuia, 1, 1, 1, QStringLiteral("g"));
             const int i = c.e.estudo.elementos->elementos.indexOf(a);
             for (const QColor& cor : {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 0)}) {
                 c.e.estudo.setCorElemento(i, cor);
                 for (int v = 0; v < 3; ++v) {
                     vtkActor* ator = atorVista(a, kTriploContornoGuia, v);
                     ASSERT_TRUE(ator);
                     const double* k = ator->GetProperty()->GetColor();
                     EXPECT_EQ(k[0], 1);
                     EXPECT_EQ(k[1], 1);
                     EXPECT_EQ(k[2], 0);
                 }
             }
         }},
        {"an implant of equal sides takes x as its axis, end 1 beyond the high end",
         [m](CenaContornos& c) {
             CAtor* a = implanteCubo(c, 8, m.data());
             ASSERT_TRUE(a);
             // Centred on its own centre: the local bounds are +-4.
             EXPECT_NEAR(a->limites[0], -4, 1e-6);
             EXPECT_NEAR(a->limites[5], 4, 1e-6);
             const Eixo e = eixo(c, a);
             const double o[3] = {30, 28, 32}, p1[3] = {30 + 4 + 4, 28, 32}, p2[3] = {30 - 4 - 4, 28, 32};
             esperarPonto(e.origem, o);
             esperarPonto(e.p1, p1, 1e-6);
             esperarPonto(e.p2, p2, 1e-6);
         }},
        {"an implant of zero length draws its handle and both axis ends at its origin",
         [m](CenaContornos& c) {
             // One triangle whose corners are one point.
             auto pts = vtkSmartPointer<vtkPoints>::New();
             auto tri = vtkSmartPointer<vtkCellArray>::New();
             const vtkIdType ids[3] = {pts->InsertNextPoint(1, 2, 3), pts->InsertNextPoint(1, 2, 3),
                                       pts->InsertNextPoint(1, 2, 3)};
             tri->InsertNextCell(3, ids);
             auto ponto = vtkSmartPointer<vtkPolyData>::New();
             ponto->SetPoints(pts);
             ponto->SetPolys(tri);
             const QString caminho = c.pasta.filePath(QStringLiteral("ponto.stl"));
             escreverStl(ponto, caminho);
             CAtor* a = c.e.estudo.criarImplante(caminho, QString(), QStringLiteral("p"), 0, m.data(), nullptr, 0, 1);
             ASSERT_TRUE(a);
             const Eixo e = eixo(c, a);
             esperarPonto(e.p1, e.origem);
             esperarPonto(e.p2, e.origem);
             c.e.cortes->renderizarCortes();
             for (int v = 0; v < 3; ++v) {
                 SCOPED_TRACE(v);
                 const double* centro = fonte<vtkSphereSource>(atorVista(a, kTriploAlcaImplante, v))->GetCenter();
                 auto* linha = fonte<vtkLineSource>(atorVista(a, kTriploEixoImplante, v));
                 esperarPonto(linha->GetPoint1(), centro);
                 esperarPonto(linha->GetPoint2(), centro);
                 // The origin on the plane, moved toward the camera.
                 const Ponto3d n = normalParaCamera(c.vista(v));
                 const Ponto3d q = projetarNoCorte(c.vista(v), Ponto3d{30, 28, 32});
                 const double k = std::max(2 * raioAlcaImplante(c.e.estudo), 0.8);
                 const double esperado[3] = {q.x + k * n.x, q.y + k * n.y, q.z + k * n.z};
                 esperarPonto(centro, esperado);
             }
         }},
        {"an implant as wide at both ends has end 1 beyond its high end, else beyond its wider end",
         [m](CenaContornos& c) {
             CAtor* reto = c.implante(2, 2, 10, m.data(), 0);
             CAtor* largoEmBaixo = c.implante(3, 1.5, 10, m.data(), 0);
             CAtor* largoEmCima = c.implante(1.5, 3, 10, m.data(), 0);
             ASSERT_TRUE(reto && largoEmBaixo && largoEmCima);
             EXPECT_NEAR(raioMedioExtremidade(reto, 2, 0), raioMedioExtremidade(reto, 2, 1), 1e-9);
             // 10 mm long: 5 mm beyond each end.
             const double alto[3] = {30, 28, 42}, baixo[3] = {30, 28, 22};
             esperarPonto(eixo(c, reto).p1, alto, 1e-6);
             esperarPonto(eixo(c, reto).p2, baixo, 1e-6);
             esperarPonto(eixo(c, largoEmBaixo).p1, baixo, 1e-6);
             esperarPonto(eixo(c, largoEmCima).p1, alto, 1e-6);
         }},
        {"opacities at o = 1 and o = 0",
         [m](CenaContornos& c) {
             CAtor* a = c.implante(1.5, 2.5, 12, m.data(), 0x00ff00);
             ASSERT_TRUE(a);
             const struct {
                 double o, silhueta, alca, eixo, eixo3d;
             } linhas[] = {{1, 0.65, 1, 1, 1}, {0, 0.45, 0.1, 0.35, 0.25}};
             for (const auto& l : linhas) {
                 SCOPED_TRACE(l.o);
                 a->opacidade = l.o;
                 c.e.cortes->renderizarCortes();
                 for (int v = 0; v < 3; ++v) {
                     EXPECT_NEAR(atorVista(a, kTriploSilhuetaImplante, v)->GetProperty()->GetOpacity(), l.silhueta,
                                 1e-12);
                     EXPECT_NEAR(atorVista(a, kTriploAlcaImplante, v)->GetProperty()->GetOpacity(), l.alca, 1e-12);
                     EXPECT_NEAR(atorVista(a, kTriploEixoImplante, v)->GetProperty()->GetOpacity(), l.eixo, 1e-12);
                     EXPECT_EQ(atorVista(a, kTriploEixoImplante, v)->GetProperty()->GetColor()[2], 1);
                 }
                 auto* eixo3d = vtkActor::SafeDownCast(a->propsVista[CAtor::slotSimples(kSimplesEixo3dImplante)]);
                 ASSERT_TRUE(eixo3d);
                 EXPECT_NEAR(eixo3d->GetProperty()->GetOpacity(), l.eixo3d, 1e-12);
             }
         }},
        {"a turn by 0.0009 degrees changes nothing and marks nothing",
         [m](CenaContornos& c) {
             CAtor* a = c.implante(1.5, 2.5, 12, m.data(), 0);
             ASSERT_TRUE(a);
             const int i = c.e.estudo.elementos->elementos.indexOf(a);
             double antes[16];
             std::copy(a->matriz, a->matriz + 16, antes);
             c.e.estudo.alterado = false;
             c.e.estudo.girarImplante(i, 1, 0.0009);
             c.e.estudo.girarImplanteNoCorte(i, 3, -0.0009);
             for (int k = 0; k < 16; ++k) EXPECT_EQ(a->matriz[k], antes[k]);
             EXPECT_FALSE(c.e.estudo.alterado);
             // 0.002 degrees is a turn.
             c.e.estudo.girarImplante(i, 1, 0.002);
             EXPECT_TRUE(c.e.estudo.alterado);
             EXPECT_NE(a->matriz[2], antes[2]);
         }},
        {"a turn in a view is about the view's normal, whatever the implant's own turn",
         [m](CenaContornos& c) {
             CAtor* a = c.implante(1.5, 2.5, 12, m.data(), 0);
             ASSERT_TRUE(a);
             const int i = c.e.estudo.elementos->elementos.indexOf(a);
             c.e.estudo.girarImplante(i, 0, 40);  // its own tilt about x
             auto antes = vtkSmartPointer<vtkMatrix4x4>::New();
             antes->DeepCopy(a->matriz);
             c.e.estudo.girarImplanteNoCorte(i, 3, 30);
             // Expected: the world turn about the axial normal facing the
             // camera, through the implant's origin, after the old placement.
             const Ponto3d n = normalParaCamera(c.vista(2));
             auto giro = vtkSmartPointer<vtkTransform>::New();
             giro->RotateWXYZ(30, n.x, n.y, n.z);
             auto esperada = vtkSmartPointer<vtkMatrix4x4>::New();
             vtkMatrix4x4::Multiply4x4(giro->GetMatrix(), antes, esperada);
             for (int k = 0; k < 3; ++k) esperada->SetElement(k, 3, antes->GetElement(k, 3));
             for (int k = 0; k < 16; ++k) EXPECT_NEAR(a->matriz[k], esperada->GetElement(k / 4, k % 4), 1e-9) << k;
             EXPECT_NEAR(std::fabs(n.z), 1, 1e-12);
         }},
        {"a slice move runs no placement filter and no colour map, only cutters and reslices",
         [](CenaContornos& c) {
             CAtor* malha = elementoCubo(c, kTipoAtorGeometria, 1, 0, 1, QStringLiteral("g"));
             CAtor* objeto = elementoCubo(c, kTipoAtorObjeto, 0, 1, 1, QStringLiteral("o"));
             vtkSmartPointer<vtkImageData> rotulo = rotuloBloco();
             objeto->rotulo = rotulo;
             objeto->opacidade = 0.65;  // not a whole 8-bit step
             c.e.cortes->renderizarCortes();
             auto* ator = atorVista(malha, kTriploContornoMalha, 2);
             auto* cortador = vtkCutter::SafeDownCast(ator->GetMapper()->GetInputAlgorithm());
             auto* fatia = vtkImageSlice::SafeDownCast(objeto->propsVista[CAtor::slotTriplo(kTriploFatiaObjeto) + 2]);
             ASSERT_TRUE(cortador && fatia);
             vtkAlgorithm* filtro = cortador->GetInputAlgorithm();
             vtkAlgorithm* cores = fatia->GetMapper()->GetInputAlgorithm();
             int execucoes[3] = {0, 0, 0};
             vtkAlgorithm* observados[3] = {filtro, cores, cortador};
             vtkSmartPointer<vtkCallbackCommand> contadores[3];
             for (int k = 0; k < 3; ++k) {
                 contadores[k] = vtkSmartPointer<vtkCallbackCommand>::New();
                 contadores[k]->SetClientData(&execucoes[k]);
                 contadores[k]->SetCallback([](vtkObject*, unsigned long, void* n, void*) { ++*static_cast<int*>(n); });
                 observados[k]->AddObserver(vtkCommand::StartEvent, contadores[k]);
             }
             for (double z : {30.0, 31.0, 33.5}) {
                 c.e.cortes->moverCortes(32, 32, z);
                 c.e.cortes->renderizarCortes();
             }
             EXPECT_EQ(execucoes[0], 0) << "placement filter";
             EXPECT_EQ(execucoes[1], 0) << "colour map";
             EXPECT_EQ(execucoes[2], 3) << "axial cutter";
             // A placement that changes runs the filter once.
             auto t = vtkSmartPointer<vtkTransform>::New();
             t->Translate(1, 0, 0);
             malha->ator->SetUserTransform(t);
             c.e.cortes->renderizarCortes();
             c.e.cortes->renderizarCortes();
             EXPECT_EQ(execucoes[0], 1);
         }},
        {"implanteNoPonto picks at 14 px but not at 15 px",
         [m](CenaContornos& c) {
             CAtor* a = c.implante(1.5, 2.5, 12, m.data(), 0);
             ASSERT_TRUE(a);
             const int i = c.e.estudo.elementos->elementos.indexOf(a);
             c.e.cortes->renderizarCortes();
             CCorte2d* axial = c.vista(2);
             const double* centro = fonte<vtkSphereSource>(atorVista(a, kTriploAlcaImplante, 2))->GetCenter();
             double d[3];
             vtkInteractorObserver::ComputeWorldToDisplay(axial->renderer, centro[0], centro[1], centro[2], d);
             const struct {
                 double dx, dy;
                 int esperado;
             } pontos[] = {{0, 0, i}, {13.99, 0, i}, {0, -13.99, i}, {13.99, 13.99, i}, {15, 0, -1}, {0, 15, -1}};
             for (const auto& p : pontos) {
                 SCOPED_TRACE(p.dx);
                 double w[4];
                 vtkInteractorObserver::ComputeDisplayToWorld(axial->renderer, d[0] + p.dx, d[1] + p.dy, d[2], w);
                 EXPECT_EQ(c.e.estudo.implanteNoPonto(w[0], w[1], w[2], 3), p.esperado);
             }
             EXPECT_EQ(c.e.estudo.implanteNoPonto(centro[0], centro[1], centro[2], 4), -1);
             // A hidden implant is not picked.
             c.e.estudo.elementos->ocultar(i);
             EXPECT_EQ(c.e.estudo.implanteNoPonto(centro[0], centro[1], centro[2], 3), -1);
         }},
        {"recortarElemento(null) clears the box",
         [](CenaContornos& c) {
             auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
             const double caixa[6] = {1, 2, 11, 12, 3, 13};  // xmin, ymin, xmax, ymax, zmin, zmax
             c.e.estudo.recortarElemento(caixa, mapper);
             ASSERT_EQ(mapper->GetClippingPlanes()->GetNumberOfItems(), 6);
             EXPECT_EQ(mapper->GetClippingPlanes()->GetItem(1)->GetOrigin()[0], 11);
             c.e.estudo.recortarElemento(nullptr, mapper);
             EXPECT_TRUE(!mapper->GetClippingPlanes() || mapper->GetClippingPlanes()->GetNumberOfItems() == 0);
         }},
        {"marcarGuia makes a guide and writes its .prop",
         [](CenaContornos& c) {
             const QString nome = c.pasta.filePath(QStringLiteral("guia ção.stl"));
             CAtor* a = elementoCubo(c, 0, 1, 0.5, 0, nome);
             a->ator->GetProperty()->SetOpacity(0.4);
             const int i = c.e.estudo.elementos->elementos.indexOf(a);
             a->cor = 0;
             c.e.estudo.marcarGuia(i, true);
             EXPECT_EQ(a->tipo, kTipoAtorGuia);
             EXPECT_DOUBLE_EQ(a->opacidade, 0.4);
             EXPECT_EQ(a->cor, 0xff8000);
             EXPECT_TRUE(atorVista(a, kTriploContornoGuia, 2));
             EXPECT_TRUE(QFile::exists(nome + QStringLiteral(".prop")));
             // A colour already set stays; without salvar nothing is written.
             CAtor* b = elementoCubo(c, 0, 1, 1, 1, c.pasta.filePath(QStringLiteral("b")));
             b->cor = 0x123456;
             c.e.estudo.marcarGuia(c.e.estudo.elementos->elementos.indexOf(b), false);
             EXPECT_EQ(b->cor, 0x123456);
             EXPECT_FALSE(QFile::exists(c.pasta.filePath(QStringLiteral("b.prop"))));
             c.e.estudo.marcarGuia(99, true);  // a bad index does nothing
         }},
    };
    for (const CasoBorda& k : casos) {
        SCOPED_TRACE(k.nome);
        CenaContornos c;
        k.verificar(c);
    }
}

// Implants are read by the checked STL reader with merged points: the same
// points, in the same order, and the same triangles as vtkSTLReader gives
// by default, so the silhouette filter finds the edges the triangles share
// (it finds none while every triangle holds its own points).
TEST(SecoesElementos, TheCheckedReaderMergesPointsAsVtkSTLReaderDoes) {
    QTemporaryDir pasta;
    vtkSmartPointer<vtkPolyData> solto = poste(1.5, 2.5, 12);
    // A triangle whose corners coincide is dropped by both.
    const vtkIdType ids[3] = {solto->GetPoints()->InsertNextPoint(9, 9, 9),
                              solto->GetPoints()->InsertNextPoint(9, 9, 9),
                              solto->GetPoints()->InsertNextPoint(9, 9, 9)};
    solto->GetPolys()->InsertNextCell(3, ids);
    const QString caminho = pasta.filePath(QStringLiteral("poste ção.stl"));
    escreverStl(solto, caminho);
    auto vtk = vtkSmartPointer<vtkSTLReader>::New();
    const QByteArray nome = caminho.toUtf8();
    vtk->SetFileName(nome.constData());
    vtk->Update();
    vtkPolyData* referencia = vtk->GetOutput();
    auto nossa = vtkSmartPointer<vtkPolyData>::New();
    QString erro;
    ASSERT_TRUE(lerStl(caminho, nossa, &erro, true)) << erro.toStdString();
    ASSERT_EQ(nossa->GetNumberOfPoints(), referencia->GetNumberOfPoints());
    EXPECT_EQ(nossa->GetNumberOfPoints(), 24 * 2 + 2 + 1);
    for (vtkIdType k = 0; k < nossa->GetNumberOfPoints(); ++k) {
        double a[3], b[3];
        nossa->GetPoint(k, a);
        referencia->GetPoint(k, b);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(a[i], b[i]) << k;
    }
    ASSERT_EQ(nossa->GetNumberOfPolys(), referencia->GetNumberOfPolys());
    EXPECT_EQ(nossa->GetNumberOfPolys(), 24 * 4);
    auto c1 = vtkSmartPointer<vtkIdList>::New();
    auto c2 = vtkSmartPointer<vtkIdList>::New();
    for (vtkIdType k = 0; k < nossa->GetNumberOfCells(); ++k) {
        nossa->GetCellPoints(k, c1);
        referencia->GetCellPoints(k, c2);
        ASSERT_EQ(c1->GetNumberOfIds(), 3);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(c1->GetId(i), c2->GetId(i)) << k;
    }
    // Seen from the side, the merged post's silhouette is its outline; on
    // the loose one every triangle edge borders one triangle only, and the
    // filter gives them all: a wire frame instead of an outline.
    auto camera = vtkSmartPointer<vtkCamera>::New();
    camera->SetPosition(0, -100, 0);
    camera->SetFocalPoint(0, 0, 0);
    auto solta = vtkSmartPointer<vtkPolyData>::New();
    ASSERT_TRUE(lerStl(caminho, solta, &erro));
    auto linhas = [&](vtkPolyData* malha) {
        auto s = vtkSmartPointer<vtkPolyDataSilhouette>::New();
        s->SetInputData(malha);
        s->SetCamera(camera);
        s->SetDirectionToCameraVector();
        s->Update();
        return s->GetOutput()->GetNumberOfLines();
    };
    EXPECT_EQ(linhas(solta), 3 * solta->GetNumberOfPolys());
    const vtkIdType contorno = linhas(nossa);
    EXPECT_GT(contorno, 0);
    EXPECT_LT(contorno, nossa->GetNumberOfPolys());
}

// An implant made from an STL: centred on its own centre, placed by its
// matrix or else at the slices' crossing point undone from the plane
// angulation, drawn by A · M in the 3D view, and its 3D outline follows it
// while it is the selected element.
TEST(SecoesElementos, AnImplantIsCentredPlacedAndOutlinedIn3dWhileSelected) {
    CenaContornos c;
    CVolumeCTR& estudo = c.e.estudo;
    // Without a saved matrix: at the crossing point, default colour, and an
    // opacity of 0 or less gives 1.
    c.e.cortes->moverCortes(20, 30, 40);
    CAtor* a = c.implante(1.5, 2.5, 12, nullptr, 0, 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tipo, kTipoAtorCaixa);
    EXPECT_EQ(a->cor, 0xffcc00);
    EXPECT_EQ(a->opacidade, 1);
    EXPECT_EQ(a->arquivoModelo, QStringLiteral("implantes/x.stl"));
    EXPECT_EQ(a->matriz[3], 20);
    EXPECT_EQ(a->matriz[7], 30);
    EXPECT_EQ(a->matriz[11], 40);
    // The file's post stood at (5, -6, 7): that is its centre, and the mesh
    // is centred on the origin.
    EXPECT_NEAR(a->centroLocal[0], 5, 1e-5);
    EXPECT_NEAR(a->centroLocal[1], -6, 1e-5);
    EXPECT_NEAR(a->centroLocal[2], 7, 1e-5);
    EXPECT_NEAR(a->limites[4], -6, 1e-5);
    EXPECT_NEAR(a->limites[5], 6, 1e-5);
    EXPECT_TRUE(c.vista3d.vista->renderizador->HasViewProp(a->ator));
    EXPECT_EQ(c.e.estudo.elementos->elementos.last(), a);
    // With a plane angulation of 90 degrees about z through (32, 32, 32):
    // the new implant's translation is the crossing point carried back.
    auto giro = vtkSmartPointer<vtkTransform>::New();
    giro->PostMultiply();
    giro->Translate(-32, -32, -32);
    giro->RotateZ(90);
    giro->Translate(32, 32, 32);
    estudo.volume = vtkSmartPointer<vtkVolume>::New();
    estudo.volume->SetUserTransform(giro);
    c.e.cortes->moverCortes(40, 32, 32);  // (40, 32) is (32, 24) turned
    CAtor* b = c.implante(1.5, 2.5, 12, nullptr, 0x0000ff, 0.5);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->matriz[3], 32, 1e-9);
    EXPECT_NEAR(b->matriz[7], 24, 1e-9);
    EXPECT_NEAR(b->matriz[11], 32, 1e-9);
    // Drawn at A · M: its world origin is the crossing point again, and its
    // own z axis stays the world's.
    double o[3], p1[3], p2[3];
    eixoImplante(estudo, b, o, p1, p2);
    EXPECT_NEAR(o[0], 40, 1e-9);
    EXPECT_NEAR(o[1], 32, 1e-9);
    const double* w = b->ator->GetMatrix()->GetData();
    EXPECT_NEAR(w[3], 40, 1e-9);
    EXPECT_NEAR(w[7], 32, 1e-9);
    // Moved by (1, 2, 3) in the world: the matrix takes it unturned.
    const int ib = estudo.elementos->elementos.indexOf(b);
    estudo.moverImplante(ib, Ponto3d{1, 2, 3});
    eixoImplante(estudo, b, o, p1, p2);
    EXPECT_NEAR(o[0], 41, 1e-9);
    EXPECT_NEAR(o[1], 34, 1e-9);
    EXPECT_NEAR(o[2], 35, 1e-9);
    EXPECT_NEAR(b->matriz[3], 34, 1e-9);
    EXPECT_NEAR(b->matriz[7], 23, 1e-9);
    // Placed from the axial view: x and y replaced, z kept.
    estudo.posicionarImplanteNoCorte(ib, 3, 30, 31, 99);
    eixoImplante(estudo, b, o, p1, p2);
    EXPECT_NEAR(o[0], 30, 1e-9);
    EXPECT_NEAR(o[1], 31, 1e-9);
    EXPECT_NEAR(o[2], 35, 1e-9);

    // A 3D render refreshes the implant's placement and its 3D axis first.
    b->matriz[11] += 5;
    estudo.renderizar3d();
    auto* eixo3d = vtkActor::SafeDownCast(b->propsVista[CAtor::slotSimples(kSimplesEixo3dImplante)]);
    ASSERT_TRUE(eixo3d);
    eixoImplante(estudo, b, o, p1, p2);
    EXPECT_NEAR(o[2], 40, 1e-9);
    auto* linha3d = vtkLineSource::SafeDownCast(eixo3d->GetMapper()->GetInputAlgorithm());
    esperarPonto(linha3d->GetPoint1(), p1);
    EXPECT_NEAR(b->ator->GetMatrix()->GetElement(2, 3), 40, 1e-9);

    // The selected implant's 3D outline: its mesh's box carried by its world
    // transform; another element selected hides it.
    estudo.elementoSelecionado = ib;
    estudo.atualizarContornos();
    vtkActor* contorno = c.vista3d.vista->contornoWidget;
    ASSERT_TRUE(contorno);
    EXPECT_TRUE(contorno->GetVisibility());
    EXPECT_EQ(contorno->GetUserTransform(), b->ator->GetUserTransform());
    EXPECT_TRUE(c.vista3d.vista->renderizador->HasViewProp(contorno));
    double caixa[6], mundo[6];
    contorno->GetBounds(caixa);
    b->ator->GetBounds(mundo);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(caixa[k], mundo[k], 1e-5) << k;
    estudo.elementoSelecionado = estudo.elementos->elementos.indexOf(a);
    estudo.atualizarContornos();
    EXPECT_EQ(contorno->GetUserTransform(), a->ator->GetUserTransform());
    c.vista3d.vista->atualizarWidget(nullptr);
    EXPECT_FALSE(contorno->GetVisibility());
    estudo.volume = nullptr;
}

TEST(SecoesElementos, NoImplantFromAnEmptyOrUnreadableFileOrWithoutTheViews) {
    CenaContornos c;
    const QString vazio = c.pasta.filePath(QStringLiteral("vazio.stl"));
    QFile f(vazio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(80, ' '));
    f.write(QByteArray(4, '\0'));  // binary, no facet
    f.close();
    const int antes = c.e.estudo.elementos->elementos.size();
    for (const QString& caminho : {vazio, c.pasta.filePath(QStringLiteral("nenhum.stl"))}) {
        SCOPED_TRACE(caminho.toStdString());
        EXPECT_EQ(c.e.estudo.criarImplante(caminho, QString(), QString(), 0, nullptr, nullptr, 0, 1), nullptr);
    }
    CVolume3d* vista = c.e.estudo.volume3d;
    c.e.estudo.volume3d = nullptr;
    EXPECT_EQ(c.implante(1, 1, 4, nullptr, 0), nullptr);
    c.e.estudo.volume3d = vista;
    EXPECT_EQ(c.e.estudo.elementos->elementos.size(), antes);
}

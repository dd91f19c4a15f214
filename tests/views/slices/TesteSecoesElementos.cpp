// Every style of element section, drawn on the phantom's three main views:
// a kind-17 cylinder outlined in its colour, a guide in yellow whatever its
// colour, a placed object as its label image in its colour, an implant as
// its silhouette and handle in its colour with its axis in white; each at
// the place its world geometry projects to. Then the rules of the styles
// as one table of cases.

#include "CenaContornos.h"

#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/TiposAtor.h"
#include "volume/ContornosElementos.h"

#include <QColor>
#include <QFile>

#include <vtkCamera.h>
#include <vtkImageSlice.h>
#include <vtkLineSource.h>
#include <vtkMapper.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkSphereSource.h>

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
    CAtor* geometria = lista.adicionarAtor(atorMalha(cilindro, 1, 0, 1), QStringLiteral("cilindro"), 0, 0,
                                           kTipoAtorGeometria, true);
    // A guide coloured blue: its outline stays yellow.
    auto guiaFonte = vtkSmartPointer<vtkCubeSource>::New();
    guiaFonte->SetBounds(36, 46, 36, 46, 26, 38);
    CAtor* guia = lista.adicionarAtor(atorMalha(guiaFonte, 1, 1, 1), QStringLiteral("guia"), 0, 0, kTipoAtorGuia,
                                      true);
    c.e.estudo.setCorElemento(lista.elementos.indexOf(guia), QColor(0, 0, 255));
    // A placed object in cyan with its label image.
    auto objetoFonte = vtkSmartPointer<vtkCubeSource>::New();
    objetoFonte->SetBounds(8, 18, 38, 48, 26, 36);
    CAtor* objeto = lista.adicionarAtor(atorMalha(objetoFonte, 0, 1, 1), QStringLiteral("dente"), 0, 0,
                                        kTipoAtorObjeto, true);
    vtkSmartPointer<vtkImageData> rotulo = rotuloBloco();
    objeto->rotulo = rotulo;
    // A green implant standing at (44, 20, 32): 1.5 mm wide below, 2.5 mm
    // above, 12 mm long.
    const auto m = translacao(44, 20, 32);
    CAtor* implante = c.implante(1.5, 2.5, 12, m.data(), 0x00ff00);
    ASSERT_TRUE(implante);
    ASSERT_TRUE(geometria && guia && objeto);

    const Estilo estilos[] = {
        {"cilindro", {24.5, 24.5, 32.5}, {19, 29, 14, 34, 27, 37}, magenta},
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

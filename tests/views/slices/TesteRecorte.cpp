// The crop of a study: the axis-aligned, angled and slab forms on the
// volume mappers, the slice views and the scene elements, the setting that
// ignores it, the undo that restores the uncropped views exactly, the box
// fitted to the content, and a study whose origin is not 0.
#include "EstudoVistas.h"

#include "app/TiposEstudo.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CCrop.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/RelatorioDetalhe.h"
#include "stores/Template.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/RecorteVolume.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkCubeSource.h>
#include <vtkImageResliceMapper.h>
#include <vtkMath.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using ozra::teste::cinzaEm;
using ozra::teste::EstudoVistas;
using ozra::teste::quadro;
using ozra::teste::salvarCaptura;

namespace {

// The phantom moved to a world origin that is not 0.
constexpr double kOrigem[3] = {100, -50, 20};

vtkSmartPointer<vtkImageData> fantasmaDeslocado() {
    auto im = ozra::teste::fantasma();
    im->SetOrigin(kOrigem[0], kOrigem[1], kOrigem[2]);
    return im;
}

int planos(vtkAbstractMapper* m) {
    return m && m->GetClippingPlanes() ? m->GetClippingPlanes()->GetNumberOfItems() : 0;
}

// A study over the shifted phantom whose volume mapper reads it, with
// scene elements of its own: a mesh, a mesh with its own crop box and a
// curve.
struct EstudoRecorte {
    EstudoRecorte() : e({1, 2, 3}, 200, fantasmaDeslocado()) {
        e.estudo.mapperVolume->SetInputConnection(e.estudo.estagioImagem->GetOutputPort());
        e.estudo.volume->SetMapper(e.estudo.mapperVolume);
        e.estudo.imagemAtual()->GetBounds(e.estudo.limites);
        for (int i = 0; i < 3; ++i) {
            auto cubo = vtkSmartPointer<vtkCubeSource>::New();
            cubo->SetCenter(kOrigem[0] + 32, kOrigem[1] + 32, kOrigem[2] + 32);
            auto m = vtkSmartPointer<vtkPolyDataMapper>::New();
            m->SetInputConnection(cubo->GetOutputPort());
            auto ator = vtkSmartPointer<vtkActor>::New();
            ator->SetMapper(m);
            atores.push_back(ator);
            auto* a = new CAtor();
            a->ator = ator;
            e.estudo.elementos->elementos << a;
            elementos.push_back(a);
        }
        elementos[1]->recortado = true;
        elementos[1]->caixaRecorte = new CCrop();
        *elementos[1]->caixaRecorte = CCrop{1, 2, 3, 4, 5, 6};
        elementos[2]->curva = std::make_shared<Template>();  // a curve element without points
        e.estudo.resetarCaixaRecorte();
    }
    ~EstudoRecorte() {
        for (CAtor* a : elementos) {
            e.estudo.elementos->elementos.removeOne(a);
            delete a;
        }
        configuracaoGlobal()->gravarValor(QStringLiteral("ignorarRecorte"), QStringLiteral("N"), false);
    }
    void caixa(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
        double* c = e.cortes->caixaRecorte;
        c[0] = xmin, c[1] = ymin, c[2] = xmax, c[3] = ymax, c[4] = zmin, c[5] = zmax;
        atualizarCentroTamanho(c);
    }
    vtkAbstractMapper* mapperElemento(int i) const { return atores[static_cast<size_t>(i)]->GetMapper(); }

    EstudoVistas e;
    std::vector<vtkSmartPointer<vtkActor>> atores;
    std::vector<CAtor*> elementos;
};

TEST(Recorte, TheBoxStartsOnTheSceneAtTheStudysOrigin) {
    EstudoRecorte r;
    const double* c = r.e.cortes->caixaRecorte;
    const double esperado[12] = {kOrigem[0],
                                 kOrigem[1],
                                 kOrigem[0] + 63,
                                 kOrigem[1] + 63,
                                 kOrigem[2],
                                 kOrigem[2] + 63,
                                 kOrigem[0] + 31.5,
                                 kOrigem[1] + 31.5,
                                 kOrigem[2] + 31.5,
                                 63,
                                 63,
                                 63};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(c[i], esperado[i], 1e-9) << i;
    // A shown element beyond the volume widens the scene; a hidden one does not.
    r.atores[0]->SetPosition(100, 0, 0);
    double b[6];
    r.e.estudo.limitesCena(b);
    EXPECT_NEAR(b[1], kOrigem[0] + 32 + 100 + 0.5, 1e-9);
    r.elementos[0]->status = 1;
    r.e.estudo.limitesCena(b);
    EXPECT_NEAR(b[1], kOrigem[0] + 63, 1e-9);
}

TEST(Recorte, TheAxisAlignedCropClipsVolumeViewsAndElementsAndItsUndoRestoresTheViews) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    s.cortes->propriedade->SetColorWindow(2000);
    s.cortes->propriedade->SetColorLevel(1000);
    s.cortes->moverCortes(kOrigem[0] + 32, kOrigem[1] + 32, kOrigem[2] + 32);
    for (CCorte2d* v : s.cortes->cortesLista) v->resetarCamera();
    s.cortes->renderizarCortes();
    std::vector<vtkSmartPointer<vtkImageData>> antes;
    for (CCorte2d* v : s.cortes->cortesLista) antes.push_back(quadro(v->janela));

    // The world box: 10 mm into the cube on the low x side.
    const double bx[6] = {kOrigem[0] + 26, kOrigem[0] + 50, kOrigem[1] + 10,
                          kOrigem[1] + 60, kOrigem[2] + 5,  kOrigem[2] + 58};
    r.caixa(bx[0], bx[1], bx[2], bx[3], bx[4], bx[5]);
    s.setRecorte(true);
    EXPECT_TRUE(s.mapperVolume->GetCropping());
    const double* regiao = s.mapperVolume->GetCroppingRegionPlanes();
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(regiao[i], bx[i]) << i;
    EXPECT_EQ(planos(s.mapperVolume), 0);
    for (CCorte2d* v : s.cortes->cortesLista) EXPECT_EQ(planos(v->mapper), 4) << v->ladoVista;
    // The mesh to the box, the one with its own box to that, the curve whole.
    ASSERT_EQ(planos(r.mapperElemento(0)), 6);
    double o[3];
    r.mapperElemento(0)->GetClippingPlanes()->GetItem(5)->GetOrigin(o);
    EXPECT_DOUBLE_EQ(o[0], bx[1]);
    ASSERT_EQ(planos(r.mapperElemento(1)), 6);
    r.mapperElemento(1)->GetClippingPlanes()->GetItem(0)->GetOrigin(o);
    EXPECT_DOUBLE_EQ(o[0], 1);
    EXPECT_DOUBLE_EQ(o[1], 2);
    EXPECT_EQ(planos(r.mapperElemento(2)), 0);
    // On the axial view the cube is cut at the box's low x (world, origin
    // included): 4 mm inside the box it shows, 4 mm outside it does not.
    s.cortes->renderizarCortes();
    CCorte2d* ax = s.cortes->axial;
    auto q = quadro(ax->janela);
    const double z = kOrigem[2] + 32;
    EXPECT_GE(cinzaEm(ax, q, bx[0] + 4, kOrigem[1] + 32, z), 120);
    EXPECT_LE(cinzaEm(ax, q, bx[0] - 4, kOrigem[1] + 32, z), 5);

    // Ignoring the crop: the volume and the views whole, elements still clipped.
    configuracaoGlobal()->gravarValor(QStringLiteral("ignorarRecorte"), QStringLiteral("S"), false);
    s.setRecorte(true);
    EXPECT_FALSE(s.mapperVolume->GetCropping());
    for (CCorte2d* v : s.cortes->cortesLista) EXPECT_EQ(planos(v->mapper), 0);
    EXPECT_EQ(planos(r.mapperElemento(0)), 6);
    configuracaoGlobal()->gravarValor(QStringLiteral("ignorarRecorte"), QStringLiteral("N"), false);

    // Off: nothing clipped, the frames exactly as before the crop.
    s.setRecorte(true);
    s.setRecorte(false);
    EXPECT_FALSE(s.mapperVolume->GetCropping());
    EXPECT_EQ(planos(r.mapperElemento(0)), 0);
    EXPECT_EQ(planos(r.mapperElemento(1)), 0);
    s.cortes->renderizarCortes();
    for (int i = 0; i < s.cortes->cortesLista.size(); ++i) {
        CCorte2d* v = s.cortes->cortesLista[i];
        EXPECT_EQ(planos(v->mapper), 0);
        auto depois = quadro(v->janela);
        const auto* a = static_cast<unsigned char*>(antes[static_cast<size_t>(i)]->GetScalarPointer());
        const auto* d = static_cast<unsigned char*>(depois->GetScalarPointer());
        const vtkIdType n = depois->GetNumberOfPoints() * 3;
        vtkIdType diferentes = 0;
        for (vtkIdType k = 0; k < n; ++k) diferentes += a[k] != d[k];
        EXPECT_EQ(diferentes, 0) << v->ladoVista;
    }
}

TEST(Recorte, TheAngledCropFollowsTheSlicePlanes) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    r.caixa(kOrigem[0] + 16, kOrigem[0] + 48, kOrigem[1] + 16, kOrigem[1] + 48, kOrigem[2] + 16, kOrigem[2] + 48);
    s.recorteLigado = true;
    s.recorteAngulado = true;
    EXPECT_TRUE(s.recorteAnguladoAtivo());
    EXPECT_FALSE(s.modoRecorteAtivo());

    // Untilted: the unit frame, and the oblique planes are the box's.
    Ponto3d X, Y, Z;
    ASSERT_TRUE(s.eixosRecorte(X, Y, Z));
    EXPECT_DOUBLE_EQ(X.x, 1);
    EXPECT_DOUBLE_EQ(Y.y, 1);
    EXPECT_DOUBLE_EQ(Z.z, 1);
    const auto seis = s.planosCaixaObliqua(s.cortes->caixaRecorte);
    const auto caixa = planosCaixaAlinhada(kOrigem[0] + 16, kOrigem[0] + 48, kOrigem[1] + 16, kOrigem[1] + 48,
                                           kOrigem[2] + 16, kOrigem[2] + 48);
    ASSERT_EQ(seis.size(), 6);
    // Same planes, pairs in X, Y, Z order (the box helper goes Z, Y, X).
    for (int i = 0; i < 6; ++i) {
        const int j = (2 - i / 2) * 2 + i % 2;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(seis[i]->GetNormal()[k], caixa[j]->GetNormal()[k], 1e-12);
            EXPECT_NEAR(vtkMath::Dot(seis[i]->GetNormal(), seis[i]->GetOrigin()),
                        vtkMath::Dot(caixa[j]->GetNormal(), caixa[j]->GetOrigin()), 1e-9);
        }
    }

    // The sagittal plane turned 30 degrees about z: X follows it, the frame
    // stays right-handed and orthonormal, the bounds hold the turned box.
    const double a = vtkMath::RadiansFromDegrees(30.0);
    s.cortes->sagital->mapper->GetSlicePlane()->SetNormal(std::cos(a), std::sin(a), 0);
    ASSERT_TRUE(s.eixosRecorte(X, Y, Z));
    EXPECT_NEAR(X.x, std::cos(a), 1e-9);
    EXPECT_NEAR(X.y, std::sin(a), 1e-9);
    double x[3] = {X.x, X.y, X.z}, y[3] = {Y.x, Y.y, Y.z}, zz[3] = {Z.x, Z.y, Z.z}, c[3];
    EXPECT_NEAR(vtkMath::Dot(x, y), 0, 1e-9);
    vtkMath::Cross(x, y, c);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], zz[k], 1e-9);
    s.atualizarLimitesRecorte();
    const double* cx = s.cortes->caixaRecorte;
    const double meia = 16 * (std::cos(a) + std::sin(a));
    EXPECT_NEAR(cx[2] - cx[0], 2 * meia, 1e-9);
    EXPECT_NEAR(cx[5] - cx[4], 32, 1e-9);

    s.setRecorte(true);
    EXPECT_FALSE(s.mapperVolume->GetCropping());
    EXPECT_EQ(planos(s.mapperVolume), 6);
    EXPECT_EQ(planos(r.mapperElemento(0)), 6);
    EXPECT_EQ(planos(r.mapperElemento(2)), 0);
    // Each view: the four planes of its rectangle, across its own axes.
    for (CCorte2d* v : s.cortes->cortesLista) {
        ASSERT_EQ(planos(v->mapper), 4) << v->ladoVista;
        Ponto3d u, w;
        double largura = 0, altura = 0;
        ASSERT_TRUE(s.planoRecorte(v->lado(), u, w, largura, altura));
        const double* n = v->mapper->GetClippingPlanes()->GetItem(0)->GetNormal();
        EXPECT_NEAR(n[0], u.x, 1e-12);
        EXPECT_NEAR(n[1], u.y, 1e-12);
        EXPECT_NEAR(n[2], u.z, 1e-12);
    }
    // "ignorarRecorte": nothing clipped in the angled crop.
    configuracaoGlobal()->gravarValor(QStringLiteral("ignorarRecorte"), QStringLiteral("S"), false);
    s.setRecorte(true);
    EXPECT_EQ(planos(s.mapperVolume), 0);
    EXPECT_EQ(planos(r.mapperElemento(0)), 0);
    EXPECT_EQ(planos(r.mapperElemento(1)), 6);  // its own box still holds
    for (CCorte2d* v : s.cortes->cortesLista) EXPECT_EQ(planos(v->mapper), 0);
    configuracaoGlobal()->gravarValor(QStringLiteral("ignorarRecorte"), QStringLiteral("N"), false);
    s.setRecorte(true);

    // For review: the cropped volume beside the axial view.
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetSize(300, 300);
    janela->OffScreenRenderingOn();
    auto ren = vtkSmartPointer<vtkRenderer>::New();
    janela->AddRenderer(ren);
    auto cor = vtkSmartPointer<vtkColorTransferFunction>::New();
    cor->AddRGBPoint(0, 0, 0, 0);
    cor->AddRGBPoint(1000, 0.9, 0.8, 0.6);
    cor->AddRGBPoint(3000, 1, 0.2, 0.2);
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(0, 0);
    opacidade->AddPoint(500, 0.05);
    opacidade->AddPoint(3000, 0.6);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(cor);
    prop->SetScalarOpacity(opacidade);
    s.volume->SetProperty(prop);
    ren->AddVolume(s.volume);
    ren->GetActiveCamera()->Azimuth(30);
    ren->GetActiveCamera()->Elevation(25);
    ren->ResetCamera();
    janela->Render();
    salvarCaptura(quadro(janela), QStringLiteral("recorte-angulado-3d.png"));
    s.cortes->renderizarCortes();
    salvarCaptura(quadro(s.cortes->axial->janela), QStringLiteral("recorte-angulado-axial.png"));
    ren->RemoveVolume(s.volume);
}

TEST(Recorte, ASlabLiesBehindTheSliceUnlessCentred) {
    const struct {
        int tipo;
        double posicao;
        int ia, ib;      // box indices of the slab's two ends
        double de, ate;  // relative to the slice position, in thicknesses
    } casos[] = {{2, 1, 0, 2, 0, 1},  {2, 0.5, 0, 2, 0, 1},    {1, 1, 1, 3, -1, 0},
                 {3, 1, 4, 5, -1, 0}, {3, 2, 4, 5, -0.5, 0.5}, {2, 2, 0, 2, -0.5, 0.5}};
    for (const auto& c : casos) {
        EstudoRecorte r;
        CVolumeCTR& s = r.e.estudo;
        s.espessuraFatia = 4;
        s.posicaoFatia = c.posicao;
        s.cortes->moverCortes(kOrigem[0] + 30, kOrigem[1] + 20, kOrigem[2] + 40);
        s.recortarPelaFatia(c.tipo, false);
        const double p = c.tipo == 2 ? kOrigem[0] + 30 : c.tipo == 1 ? kOrigem[1] + 20 : kOrigem[2] + 40;
        const double* cx = s.cortes->caixaRecorte;
        EXPECT_NEAR(cx[c.ia], p + 4 * c.de, 1e-9) << c.tipo << " " << c.posicao;
        EXPECT_NEAR(cx[c.ib], p + 4 * c.ate, 1e-9) << c.tipo << " " << c.posicao;
        EXPECT_TRUE(s.recorteLigado);
        EXPECT_FALSE(s.recorteAngulado);
        EXPECT_TRUE(s.mapperVolume->GetCropping());
        // A slab crop leaves the slices whole.
        for (CCorte2d* v : s.cortes->cortesLista) EXPECT_EQ(planos(v->mapper), 0);
    }
    // Kind 0: the flag on and the box reset, nothing clipped.
    EstudoRecorte r;
    r.caixa(1, 2, 3, 4, 5, 6);
    r.e.estudo.recortarPelaFatia(0, false);
    EXPECT_TRUE(r.e.estudo.recorteLigado);
    EXPECT_FALSE(r.e.estudo.mapperVolume->GetCropping());
    EXPECT_NEAR(r.e.cortes->caixaRecorte[2], kOrigem[0] + 63, 1e-9);
}

TEST(Recorte, AStudyThatIsNotAVolumeOnlyKeepsTheFlag) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    s.tipoEstudo = kEstudoMalha;
    s.recorteAngulado = true;
    s.setRecorte(true);
    EXPECT_TRUE(s.recorteLigado);
    EXPECT_TRUE(s.recorteAngulado);
    EXPECT_FALSE(s.mapperVolume->GetCropping());
    EXPECT_EQ(planos(r.mapperElemento(0)), 0);
    s.setRecorte(false);
    EXPECT_FALSE(s.recorteAngulado);
    s.tipoEstudo = kEstudoVolume;
}

TEST(Recorte, TheBoxFitsTheContentInWorldCoordinates) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    // The phantom's cube (1000) over voxels 16..47, margins 12 / 10 mm at 1 mm.
    s.ajustarCaixaConteudo();
    const double* c = s.cortes->caixaRecorte;
    EXPECT_DOUBLE_EQ(c[0], kOrigem[0] + 16 - 12);
    EXPECT_DOUBLE_EQ(c[2], kOrigem[0] + 47 + 12);
    EXPECT_DOUBLE_EQ(c[1], kOrigem[1] + 16 - 12);
    EXPECT_DOUBLE_EQ(c[3], kOrigem[1] + 47 + 12);
    EXPECT_DOUBLE_EQ(c[4], kOrigem[2] + 16 - 10);
    EXPECT_DOUBLE_EQ(c[5], kOrigem[2] + 47 + 10);
    EXPECT_DOUBLE_EQ(c[6], (c[0] + c[2]) / 2);
    EXPECT_DOUBLE_EQ(c[11], c[5] - c[4]);
    EXPECT_FALSE(s.recorteLigado);

    // A low-range image (top below 600) takes 55 % of its range; the box
    // never leaves the extent.
    auto baixa = vtkSmartPointer<vtkImageData>::New();
    baixa->SetDimensions(20, 20, 20);
    baixa->SetOrigin(-5, 0, 0);
    baixa->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(baixa->GetScalarPointer());
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) *v++ = (x >= 2 && x < 6) ? 500 : (x >= 10 ? 250 : 0);
    s.imagemBruta = baixa;
    s.estagioImagem->SetInputData(baixa);
    s.estagioImagem->Update();
    s.ajustarCaixaConteudo();
    // Threshold 275: only the 500 slab counts; margins 12 clamp to the extent.
    EXPECT_DOUBLE_EQ(c[0], -5);
    EXPECT_DOUBLE_EQ(c[2], -5 + 5 + 12);
    EXPECT_DOUBLE_EQ(c[1], 0);
    EXPECT_DOUBLE_EQ(c[3], 19);
}

TEST(Recorte, AnAnalysisItemWithAPlusKeepsItsPhasesElementsWhole) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    CBuildPST dados;
    CFases fase;
    fase.numero = 7;
    std::strcpy(fase.arquivo, "modelos/Guia_Superior.stl");
    dados.fases()->fases << &fase;
    s.dados = &dados;
    r.elementos[0]->fase = 7;
    RelatorioDetalhe item;
    item.tipo = 4;
    s.relatorioAtual->detalhes << &item;
    const struct {
        const char* texto;
        int tipo;
        bool inteiro;
    } casos[] = {{"guia_SUPERIOR+", 4, true},
                 {"guia_superior", 4, false},
                 {"guia_superior+", 3, false},
                 {"outra+", 4, false},
                 {"+", 4, false}};
    for (bool angulado : {false, true})
        for (const auto& c : casos) {
            std::strcpy(item.texto, c.texto);
            item.tipo = c.tipo;
            r.caixa(kOrigem[0] + 10, kOrigem[0] + 50, kOrigem[1] + 10, kOrigem[1] + 50, kOrigem[2] + 10,
                    kOrigem[2] + 50);
            s.recorteLigado = true;
            s.recorteAngulado = angulado;
            s.setRecorte(true);
            EXPECT_EQ(planos(r.mapperElemento(0)), c.inteiro ? 0 : 6) << c.texto << " " << angulado;
            EXPECT_EQ(planos(r.mapperElemento(1)), 6);  // another phase: its own box
        }
    s.relatorioAtual->detalhes.removeOne(&item);
    dados.fases()->fases.removeOne(&fase);
    s.dados = nullptr;
}

TEST(Recorte, InSearchModeEachViewIsClippedToARectangleFacingItsCamera) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    s.angulacaoMPR = true;
    s.modoAngulacao = 2;
    s.recorteLigado = true;
    s.recorteAngulado = false;
    ASSERT_TRUE(s.modoRecorteAtivo());
    r.caixa(kOrigem[0] + 10, kOrigem[0] + 50, kOrigem[1] + 20, kOrigem[1] + 40, kOrigem[2] + 10, kOrigem[2] + 50);
    CCorte2d* ax = r.e.cortes->axial;
    ax->renderer->GetActiveCamera()->Roll(40);  // the view turned in its plane
    s.setRecorte(true);
    vtkCamera* cam = ax->renderer->GetActiveCamera();
    double p[3], up[3], u[3];
    cam->GetDirectionOfProjection(p);
    cam->GetViewUp(up);
    vtkMath::Normalize(up);
    vtkMath::Cross(p, up, u);
    vtkMath::Normalize(u);
    ASSERT_EQ(planos(ax->mapper), 4);
    const double* n = ax->mapper->GetClippingPlanes()->GetItem(0)->GetNormal();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], u[k], 1e-9);
    // Its half width is half the box's x size from the centre.
    const double* o = ax->mapper->GetClippingPlanes()->GetItem(0)->GetOrigin();
    const double* c = r.e.cortes->caixaRecorte;
    EXPECT_NEAR(std::hypot(o[0] - c[6], o[1] - c[7]), 20, 1e-9);
    // The axis-aligned region still crops the volume.
    EXPECT_TRUE(s.mapperVolume->GetCropping());
    // Aligning the views clips again along the new planes.
    ax->removerRecortes();
    ax->alinharOutrasVistas(false);
    EXPECT_EQ(planos(ax->mapper), 4);
}

TEST(Recorte, AnAngledSlabIsTwoFacingPlanesAndCanBringThe3dCameraToTheSlice) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    CVolume3d vista(&s);
    s.volume3d = &vista;
    s.angulacaoMPR = true;
    s.modoAngulacao = 2;
    s.espessuraFatia = 6;
    CCorte2d* ax = r.e.cortes->axial;
    ax->renderer->GetActiveCamera()->Roll(30);
    vtkCamera* c3d = vista.renderizador->GetActiveCamera();
    c3d->SetPosition(500, 500, 500);
    s.recortarPelaFatia(3, false);
    ASSERT_EQ(planos(s.mapperVolume), 2);
    // The planes face each other, each 3 mm from the slice.
    const double z = ax->posicaoCorte();
    for (int i = 0; i < 2; ++i) {
        auto* p = vtkPlane::SafeDownCast(s.mapperVolume->GetClippingPlanes()->GetItem(i));
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(std::fabs(p->GetNormal()[2]), 1, 1e-9);
        EXPECT_NEAR(std::fabs(p->GetOrigin()[2] - z), 3, 1e-9);
    }
    EXPECT_NEAR(c3d->GetPosition()[0], 500, 1e-9);  // not asked to follow
    s.recortarPelaFatia(3, true);
    vtkCamera* cax = ax->renderer->GetActiveCamera();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(c3d->GetPosition()[k], cax->GetPosition()[k], 1e-6);
        EXPECT_NEAR(c3d->GetFocalPoint()[k], cax->GetFocalPoint()[k], 1e-6);
    }
    EXPECT_NEAR(c3d->GetRoll(), cax->GetRoll(), 1e-6);
    s.volume3d = nullptr;
}

// An image of `n` voxels a side at 1 mm, 0 but for a bright block.
vtkSmartPointer<vtkImageData> imagemComBloco(int n, const int b[6], short valor) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(n, n, n);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                *v++ = x >= b[0] && x <= b[1] && y >= b[2] && y <= b[3] && z >= b[4] && z <= b[5] ? valor : 0;
    return im;
}

TEST(Recorte, ALargeScanIsSearchedFromItsUpperPartFirst) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    const struct {
        int n;
        int bloco[6];
        int esperado[6];  // voxel bounds of the box
    } casos[] = {
        // 190 mm: of an upper block (above 45 % in z, 35 % in y) and a low one
        // only the upper is found
        // (z sampled every 2nd voxel from 85: 121..139)...
        {190, {40, 60, 100, 120, 120, 140}, {28, 72, 88, 132, 111, 149}},
        // ...a low block is found by the later searches from the start.
        {190, {40, 60, 10, 30, 10, 30}, {28, 72, 0, 42, 0, 40}},
        // A small scan is searched whole at once; margins stop at the extent.
        {40, {1, 5, 30, 38, 2, 6}, {0, 17, 18, 39, 0, 16}},
        // One bright voxel counts less than 4 on every axis: the whole image.
        {12, {5, 5, 5, 5, 5, 5}, {0, 11, 0, 11, 0, 11}},
    };
    for (const auto& c : casos) {
        auto im = imagemComBloco(c.n, c.bloco, 1500);
        s.imagemBruta = im;
        s.estagioImagem->SetInputData(im);
        s.estagioImagem->Update();
        if (c.n == 190 && c.bloco[4] > 100) {
            // A second block low in the scan, which the first search skips.
            for (int z = 10; z <= 30; ++z)
                for (int y = 10; y <= 30; ++y)
                    for (int x = 100; x <= 150; ++x) *static_cast<short*>(im->GetScalarPointer(x, y, z)) = 1500;
            im->Modified();
            s.estagioImagem->Update();
        }
        s.ajustarCaixaConteudo();
        const double* cx = s.cortes->caixaRecorte;
        const double obtido[6] = {cx[0], cx[2], cx[1], cx[3], cx[4], cx[5]};
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(obtido[i], c.esperado[i]) << c.n << " " << c.bloco[0] << " " << i;
    }
}

}  // namespace

TEST(Recorte, ThePresetsAndANewLightApplyTheCropAgainInTheNormalLayout) {
    EstudoRecorte r;
    CVolumeCTR& s = r.e.estudo;
    CVolume3d vista(&s);
    s.volume3d = &vista;
    vista.renderizador->AddVolume(s.volume);
    s.setRecorte(true);
    ASSERT_TRUE(s.mapperVolume->GetCropping());
    const struct {
        int disposicao;
        bool recorte;
    } casos[] = {{0, true}, {1, false}};
    for (const auto& c : casos) {
        s.disposicao = c.disposicao;
        s.mapperVolume->CroppingOff();
        vista.posicionarCamera('A', false);
        EXPECT_EQ(s.mapperVolume->GetCropping() != 0, c.recorte) << c.disposicao;
        s.mapperVolume->CroppingOff();
        vista.setLuz(100, 100, 100);  // a new light
        EXPECT_TRUE(s.mapperVolume->GetCropping()) << c.disposicao;
        vista.setLuz(0, 0, 0);
    }
    s.disposicao = 0;
    s.setRecorte(false);
    s.volume3d = nullptr;
}

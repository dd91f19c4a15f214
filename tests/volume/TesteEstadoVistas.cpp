// The view state of a phantom study moved into a record and back, and a
// damaged record restoring what it can.
#include "../views/slices/EstudoVistas.h"

#include "app/CPosicao.h"
#include "app/PerfilDisplay.h"

#include <QDir>
#include <QImage>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkPNGWriter.h>
#include <vtkPlane.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

void salvarQuadro(vtkRenderWindow* janela, const QString& nome) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/fases");
    QDir().mkpath(pasta);
    auto w = vtkSmartPointer<vtkPNGWriter>::New();
    w->SetInputData(ozra::teste::quadro(janela));
    w->SetFileName((pasta + "/" + nome).toLocal8Bit().constData());
    w->Write();
}

int diferencas(vtkImageData* a, vtkImageData* b) {
    const auto* pa = static_cast<const unsigned char*>(a->GetScalarPointer());
    const auto* pb = static_cast<const unsigned char*>(b->GetScalarPointer());
    const long n = a->GetNumberOfPoints() * 3;
    int d = 0;
    for (long k = 0; k < n; ++k)
        if (std::abs(pa[k] - pb[k]) > 2) ++d;
    return d;
}

}  // namespace

TEST(EstadoVistas, ASavedStateBringsTheSliceViewsBack) {
    ozra::teste::EstudoVistas v;
    CCortesMPR& c = *v.cortes;
    // The marker probe sits on the slice crossing, where the reference
    // lines put their centre dot.
    ASSERT_NE(v.estudo.perfilDisplay, nullptr);
    v.estudo.perfilDisplay->guias = false;
    c.axial->setPosicaoCorte(31);  // through the marker
    c.sagital->setPosicaoCorte(21);
    c.coronal->setPosicaoCorte(41);
    c.axial->renderer->GetActiveCamera()->SetParallelScale(20);
    c.renderizarCortes();
    const auto antes = ozra::teste::quadro(v.janelas[2]);
    salvarQuadro(v.janelas[2], QStringLiteral("estado_salvo.png"));

    CPosicao estado;
    v.estudo.capturarEstado(&estado);
    EXPECT_DOUBLE_EQ(estado.corteAxial, 31);
    EXPECT_DOUBLE_EQ(estado.corteSagital, 21);
    EXPECT_DOUBLE_EQ(estado.corteCoronal, 41);
    EXPECT_DOUBLE_EQ(estado.zoomAxi, 20);
    EXPECT_EQ(estado.modo, 0);

    c.axial->setPosicaoCorte(10);
    c.sagital->setPosicaoCorte(50);
    c.coronal->setPosicaoCorte(5);
    c.axial->renderer->GetActiveCamera()->SetParallelScale(60);
    c.renderizarCortes();
    EXPECT_GT(diferencas(antes, ozra::teste::quadro(v.janelas[2])), 100);

    v.estudo.restaurarEstado(&estado);
    c.renderizarCortes();
    EXPECT_DOUBLE_EQ(c.axial->posicaoCorte(), 31);
    EXPECT_DOUBLE_EQ(c.sagital->posicaoCorte(), 21);
    EXPECT_DOUBLE_EQ(c.coronal->posicaoCorte(), 41);
    const auto depois = ozra::teste::quadro(v.janelas[2]);
    salvarQuadro(v.janelas[2], QStringLiteral("estado_restaurado.png"));
    EXPECT_EQ(diferencas(antes, depois), 0);
    // The marker is bright at its place in the axial view again.
    EXPECT_GT(ozra::teste::cinzaEm(c.axial, depois, 21, 41, 31), 200);
}

TEST(EstadoVistas, ADamagedRecordRestoresWhatItCan) {
    ozra::teste::EstudoVistas v;
    CCortesMPR& c = *v.cortes;
    c.renderizarCortes();
    vtkCamera* cam = c.axial->renderer->GetActiveCamera();
    const double escala = cam->GetParallelScale();

    CPosicao estado;
    v.estudo.capturarEstado(&estado);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* nome;
        void (*estragar)(CPosicao&, double);
    };
    const Caso casos[] = {
        {"zero view-up",
         [](CPosicao& e, double) {
             e.vuAxi = {0, 0, 0};
         }},
        {"non-finite scale", [](CPosicao& e, double n) { e.zoomAxi = n; }},
        {"negative scale", [](CPosicao& e, double) { e.zoomAxi = -3; }},
        {"non-finite position", [](CPosicao& e, double n) { e.posAxi.x = n; }},
    };
    for (const Caso& k : casos) {
        CPosicao e = estado;
        e.zoomAxi = 99;  // would show if the camera were applied
        k.estragar(e, nan);
        e.corteAxial = 12;
        v.estudo.restaurarEstado(&e);
        EXPECT_DOUBLE_EQ(cam->GetParallelScale(), escala) << k.nome;
        const double* agora = cam->GetViewUp();
        EXPECT_TRUE(std::isfinite(agora[0]) && std::isfinite(agora[1]) && std::isfinite(agora[2])) << k.nome;
        // The sound parts are applied all the same.
        EXPECT_DOUBLE_EQ(c.axial->posicaoCorte(), 12) << k.nome;
    }
    CPosicao inteiro = estado;
    inteiro.zoomAxi = 99;
    v.estudo.restaurarEstado(&inteiro);
    EXPECT_DOUBLE_EQ(cam->GetParallelScale(), 99);  // the same record undamaged is applied

    // Non-finite slice positions, an inverted crop box and a filter name
    // that is a path are skipped.
    CPosicao e = estado;
    e.corteAxial = nan;
    e.corteSagital = std::numeric_limits<double>::infinity();
    e.corte = true;
    e.Cropx1 = 50;
    e.Cropx2 = 10;
    std::strcpy(e.filtro3d, "../../fltPac.f3d");
    c.axial->setPosicaoCorte(20);
    v.estudo.restaurarEstado(&e);
    EXPECT_DOUBLE_EQ(c.axial->posicaoCorte(), 20);
    EXPECT_TRUE(std::isfinite(c.sagital->posicaoCorte()));
    EXPECT_LE(c.caixaRecorte[0], c.caixaRecorte[2]);  // the box went back to the volume
    EXPECT_TRUE(v.estudo.recorteLigado);
}

TEST(EstadoVistas, ADamagedPositionFileRestoresTheStatesItHolds) {
    struct Ouvinte : ozra::teste::OuvinteVistas {
        void setDisposicao(int d) override { disposicoes << d; }
        QList<int> disposicoes;
    };
    ozra::teste::EstudoVistas v;
    Ouvinte ouvinte;
    v.estudo.listener = &ouvinte;
    CCortesMPR& c = *v.cortes;
    c.renderizarCortes();
    c.axial->setPosicaoCorte(31);
    CPosicao bom;
    v.estudo.capturarEstado(&bom);
    bom.disposicao = 2;

    // A good record, one of noise (every byte 0xFF: NaN doubles, -1
    // counts and codes) and a record cut short.
    QByteArray arquivo(4, '\0');
    arquivo[0] = 3;
    arquivo += bom.paraBytes();
    // The noise keeps the current version marker, so that no upgrade
    // tidies it before the restore sees it.
    QByteArray ruido(static_cast<int>(CPosicao::TAMANHO), '\xFF');
    ruido[static_cast<int>(offsetof(CPosicao, Ver1))] = '2';
    ruido[static_cast<int>(offsetof(CPosicao, Ver1)) + 1] = '\0';
    arquivo += ruido;
    arquivo += bom.paraBytes().left(500);
    const QString caminho = QDir::tempPath() + "/ozra-posicao-danificada.dat";
    ozra::teste::gravarArquivo(caminho, arquivo);
    QList<CPosicao*> estados;
    carregarPosicoes(&estados, caminho);
    ASSERT_EQ(estados.size(), 2);  // only whole records

    c.axial->setPosicaoCorte(10);
    v.estudo.restaurarEstado(estados[0]);
    EXPECT_DOUBLE_EQ(c.axial->posicaoCorte(), 31);
    EXPECT_EQ(ouvinte.disposicoes, QList<int>{2});
    vtkCamera* cam = c.axial->renderer->GetActiveCamera();
    const double escala = cam->GetParallelScale();

    v.estudo.disposicao = 2;
    v.estudo.restaurarEstado(estados[1]);
    // Nothing of the noise is applied: the slice, the camera and the layout
    // stay, the crop box is the volume's.
    EXPECT_DOUBLE_EQ(c.axial->posicaoCorte(), 31);
    EXPECT_DOUBLE_EQ(cam->GetParallelScale(), escala);
    EXPECT_EQ(ouvinte.disposicoes, QList<int>{2});
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(c.caixaRecorte[i])) << i;
    EXPECT_LE(c.caixaRecorte[0], c.caixaRecorte[2]);
    EXPECT_EQ(v.estudo.fatiaRecorte, 0);
    qDeleteAll(estados);
    QFile::remove(caminho);
}

TEST(EstadoVistas, ObliqueSlicePlanesAreSavedAndRestoredOrSkippedWhenTheyDefineNoPlane) {
    ozra::teste::EstudoVistas v;
    CCortesMPR& c = *v.cortes;
    c.renderizarCortes();
    v.estudo.angulacaoMPR = true;
    v.estudo.modoAngulacao = 2;
    double n[3] = {0, 0.3, 1};
    vtkMath::Normalize(n);
    vtkPlane* plano = c.axial->planoCorte();
    ASSERT_TRUE(plano);
    plano->SetOrigin(30, 32, 31);
    plano->SetNormal(n);
    c.axial->setPlano(plano);

    CPosicao estado;
    v.estudo.capturarEstado(&estado);
    EXPECT_EQ(estado.modo, 2);
    EXPECT_DOUBLE_EQ(estado.planoAxi.x1, 30);
    EXPECT_DOUBLE_EQ(estado.planoAxi.z1, 31);

    auto normalAxial = [&] {
        double r[3];
        c.axial->planoCorte()->GetNormal(r);
        return Ponto3d{r[0], r[1], r[2]};
    };
    // Straight again, out of the oblique mode.
    c.axial->endireitarPlano();
    v.estudo.angulacaoMPR = false;
    v.estudo.modoAngulacao = 0;
    v.estudo.restaurarEstado(&estado);
    EXPECT_TRUE(v.estudo.angulacaoMPR);
    EXPECT_EQ(v.estudo.modoAngulacao, 2);
    const Ponto3d r = normalAxial();
    EXPECT_NEAR(r.x, n[0], 1e-9);
    EXPECT_NEAR(r.y, n[1], 1e-9);
    EXPECT_NEAR(r.z, n[2], 1e-9);
    double o[3];
    c.axial->planoCorte()->GetOrigin(o);
    EXPECT_NEAR(o[0], 30, 1e-9);
    EXPECT_NEAR(o[1], 32, 1e-9);

    // Three points on one line, or a NaN, define no plane: the view keeps
    // the plane it has.
    c.axial->endireitarPlano();
    for (auto estragar : {+[](CPosicao& e) {
                              e.planoAxi = CPlano3Pontos({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
                          },
                          +[](CPosicao& e) { e.planoAxi.y2 = std::numeric_limits<double>::quiet_NaN(); }}) {
        CPosicao e = estado;
        estragar(e);
        v.estudo.restaurarEstado(&e);
        const Ponto3d agora = normalAxial();
        EXPECT_DOUBLE_EQ(agora.x, 0);
        EXPECT_DOUBLE_EQ(agora.y, 0);
        EXPECT_DOUBLE_EQ(std::abs(agora.z), 1);
    }
}

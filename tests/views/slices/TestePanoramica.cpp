// The panoramic: the surface sampler against VTK's probe filter, what each
// setting costs it, and the panoramic controller over a U-shaped bright arch
// (pixel checks of the flattened arch), its parameters, layouts, series,
// joint blocks, cut lines, labels and STL models.
#include "PanoramicaArco.h"

#include "app/CPosicao.h"
#include "app/ParametrosImagem2d.h"
#include "app/RegistroPonto.h"
#include "stores/CFases.h"
#include "support/AmbienteTeste.h"
#include "support/EsperaNiveis.h"
#include "views/slices/CAmostradorSuperficie.h"
#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/LeitorStl.h"
#include "views/slices/PanControle.h"
#include "views/slices/RotuloCorte.h"
#include "views/slices/vtkPath2.h"

#include <QDir>
#include <QFile>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellData.h>
#include <vtkCharArray.h>
#include <vtkImageCast.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProbeFilter.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTextActor3D.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace ozra::teste;

namespace {

/// The sheet of the arch curve at the working height, built as the
/// controller builds it, with the plane of its panoramic scene.
struct Folha {
    Folha() {
        for (RegistroPonto* r : curva.lista) pan.pontos->InsertNextPoint(r->x, r->y, kAlturaTrabalho - kAlturaPan / 2);
        pan.gerarSuperficie(kAlturaPan);
        plano->SetOrigin(0, 0, 0);
        plano->SetPoint1(0, pan.comprimentoPan, 0);
        plano->SetPoint2(kAlturaPan, 0, 0);
    }
    CurvaArco curva;
    PanControle pan;
    vtkNew<vtkPlaneSource> plano;
};

/// The reference blend of one texel: vtkProbeFilter at the offsets along
/// the normal, averaged (or the maximum) over the samples inside.
double referencia(vtkImageData* fonte, const double p[3], const double n[3], const std::vector<double>& d,
                  bool maxima) {
    vtkNew<vtkPoints> pts;
    for (double o : d) pts->InsertNextPoint(p[0] + o * n[0], p[1] + o * n[1], p[2] + o * n[2]);
    vtkNew<vtkPolyData> sonda;
    sonda->SetPoints(pts);
    vtkNew<vtkProbeFilter> probe;
    probe->SetInputData(sonda);
    probe->SetSourceData(fonte);
    probe->Update();
    vtkDataArray* v = probe->GetOutput()->GetPointData()->GetScalars();
    auto* validos = vtkArrayDownCast<vtkCharArray>(
        probe->GetOutput()->GetPointData()->GetArray(probe->GetValidPointMaskArrayName()));
    double soma = 0, maior = -1e30;
    int n_ = 0;
    for (vtkIdType i = 0; i < pts->GetNumberOfPoints(); ++i) {
        if (!validos->GetValue(i)) continue;
        soma += v->GetTuple1(i);
        maior = std::max(maior, v->GetTuple1(i));
        ++n_;
    }
    return n_ == 0 ? 0 : (maxima ? maior : soma / n_);
}

}  // namespace

// --- the surface sampler ---------------------------------------------------------------

TEST(AmostradorSuperficie, EveryTexelLiesOnTheSheetAtItsTextureCoordinates) {
    Folha f;
    vtkNew<CAmostradorSuperficie> a;
    a->setGeometria(f.plano->GetOutputPort());
    a->setSonda(f.pan.superficie);
    a->setFonte(fantasmaArco());
    a->setDimensoes(300, 80);
    a->Update();
    // The smoothed curve (the sheet's lower edge) with its arc lengths.
    vtkPolyData* s = f.pan.superficie;
    const vtkIdType n = s->GetNumberOfPoints() / 2;
    ASSERT_GT(n, 10);
    std::vector<double> d(static_cast<size_t>(n), 0.0);
    for (vtkIdType i = 1; i < n; ++i) {
        double a0[3], b0[3];
        s->GetPoint(i - 1, a0);
        s->GetPoint(i, b0);
        d[i] = d[i - 1] + std::sqrt(vtkMath::Distance2BetweenPoints(a0, b0));
    }
    int vistos = 0;
    for (int is = 0; is < 300; is += 7)
        for (int it = 0; it < 80; it += 9) {
            double p[3], nr[3];
            ASSERT_TRUE(a->texel(is, it, p, nr)) << is << " " << it;
            const double arco = (is + 0.5) / 300 * f.pan.comprimentoPan;
            const vtkIdType k = std::upper_bound(d.begin(), d.end(), arco) - d.begin();
            ASSERT_GT(k, 0);
            ASSERT_LT(k, n);
            const double t = (arco - d[k - 1]) / (d[k] - d[k - 1]);
            double a0[3], b[3];
            s->GetPoint(k - 1, a0);
            s->GetPoint(k, b);
            const double esperado[3] = {a0[0] + t * (b[0] - a0[0]), a0[1] + t * (b[1] - a0[1]),
                                        kAlturaTrabalho + kAlturaPan / 2 - (it + 0.5) / 80 * kAlturaPan};
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], esperado[i], 1e-6) << is << " " << it << " " << i;
            // The normal is horizontal and across the curve.
            double tangente[3] = {b[0] - a0[0], b[1] - a0[1], 0};
            vtkMath::Normalize(tangente);
            EXPECT_NEAR(nr[2], 0, 1e-6);
            // Vertex normals interpolated across the smoothed curve's 3 mm
            // segments: within 5 degrees of the segment's own normal.
            EXPECT_NEAR(vtkMath::Dot(nr, tangente), 0, 0.087);
            EXPECT_NEAR(vtkMath::Norm(nr), 1, 1e-6);
            ++vistos;
        }
    EXPECT_GT(vistos, 300);
}

TEST(AmostradorSuperficie, TheBlendAgreesWithTheProbeFilterAlongTheNormals) {
    // Both interpolate trilinearly; the sampler's output is float: they
    // agree within 0.05 (of values 0..2000) for the average and the maximum.
    Folha f;
    auto fonte = fantasmaArco();
    // The probe filter writes its samples in the source's type: it reads a
    // float copy, so that its reference is not rounded to integers.
    vtkNew<vtkImageCast> real;
    real->SetInputData(fonte);
    real->SetOutputScalarTypeToFloat();
    real->Update();
    // The sheet as built (standing: the sampler's column pass) and tilted
    // 8 degrees about a horizontal axis (its row pass). The 40 mm slab
    // leaves the volume beside the U's legs but not at its middle, so
    // neighbouring columns blended together are some standing inside and
    // some sampled with checks.
    vtkNew<vtkTransform> giro;
    giro->Translate(48, 40, kAlturaTrabalho);
    giro->RotateX(8);
    giro->Translate(-48, -40, -kAlturaTrabalho);
    vtkNew<vtkTransformPolyDataFilter> inclinar;
    inclinar->SetInputData(f.pan.superficie);
    inclinar->SetTransform(giro);
    inclinar->Update();
    vtkNew<CAmostradorSuperficie> a;
    a->setGeometria(f.plano->GetOutputPort());
    a->setFonte(fonte);
    a->setDimensoes(150, 40);
    for (vtkPolyData* folha : {f.pan.superficie.Get(), inclinar->GetOutput()})
        for (int modo : {CAmostradorSuperficie::MisturaMedia, CAmostradorSuperficie::MisturaMaxima})
            for (double largura : {12.0, 3.5, 0.0, 40.0}) {
                a->setSonda(folha);
                a->setModoMistura(modo);
                a->setLarguraMistura(largura);
                a->Update();
                vtkImageData* saida = a->GetOutput();
                ASSERT_EQ(saida->GetDimensions()[0], 40);   // scene x: the height
                ASSERT_EQ(saida->GetDimensions()[1], 150);  // scene y: along the curve
                const std::vector<double> d = a->deslocamentosMistura();
                EXPECT_EQ(d.size(), largura > 0 ? static_cast<size_t>(std::ceil(largura)) : 1u);
                double maiorDiferenca = 0;
                int claros = 0;
                for (int is = 0; is < 150; is += 3)
                    for (int it = 0; it < 40; ++it) {
                        double p[3], nr[3];
                        ASSERT_TRUE(a->texel(is, it, p, nr));
                        const double ref =
                            referencia(real->GetOutput(), p, nr, d, modo == CAmostradorSuperficie::MisturaMaxima);
                        const double v = saida->GetScalarComponentAsDouble(it, is, 0, 0);
                        maiorDiferenca = std::max(maiorDiferenca, std::abs(v - ref));
                        if (ref > 100) ++claros;
                    }
                EXPECT_LT(maiorDiferenca, 0.05) << modo << " " << largura;
                EXPECT_GT(claros, 50) << "the arch was sampled";
            }
}

TEST(AmostradorSuperficie, WindowLevelTouchOnlyThePropertyAndThicknessOnlyTheBlend) {
    Folha f;
    vtkNew<CAmostradorSuperficie> a;
    a->setGeometria(f.plano->GetOutputPort());
    a->setSonda(f.pan.superficie);
    a->setFonte(fantasmaArco());
    a->Update();
    EXPECT_EQ(a->getMapeamentos(), 1u);
    EXPECT_EQ(a->getMisturas(), 1u);
    // One texel per millimetre (the voxel size) over 40 x length.
    EXPECT_EQ(a->GetOutput()->GetDimensions()[0], 40);
    EXPECT_EQ(a->GetOutput()->GetDimensions()[1], static_cast<int>(std::ceil(f.pan.comprimentoPan - 1e-9)));
    a->setJanela(300);
    a->setNivel(40);
    a->Update();
    EXPECT_EQ(a->getMisturas(), 1u);
    EXPECT_DOUBLE_EQ(a->getPropriedade()->GetColorWindow(), 300);
    EXPECT_DOUBLE_EQ(a->getPropriedade()->GetColorLevel(), 40);
    a->setLarguraMistura(6);
    a->Update();
    a->setModoMistura(CAmostradorSuperficie::MisturaMaxima);
    a->Update();
    EXPECT_EQ(a->getMisturas(), 3u);
    EXPECT_EQ(a->getMapeamentos(), 1u);
    // A setter with the value in force changes nothing.
    a->setModoMistura(CAmostradorSuperficie::MisturaMaxima);
    a->setLarguraMistura(6);
    a->Update();
    EXPECT_EQ(a->getMisturas(), 3u);
    // A new sheet or texel count maps again.
    a->setDimensoes(50, 20);
    a->Update();
    EXPECT_EQ(a->getMapeamentos(), 2u);
    f.pan.gerarSuperficie(kAlturaPan);
    a->setSonda(f.pan.superficie);
    a->Update();
    EXPECT_EQ(a->getMapeamentos(), 3u);
}

TEST(AmostradorSuperficie, MissingPiecesGiveOneTexelAndABadSheetIsTold) {
    vtkNew<CAmostradorSuperficie> a;
    a->Update();
    EXPECT_EQ(a->GetOutput()->GetNumberOfPoints(), 1);
    Folha f;
    a->setGeometria(f.plano->GetOutputPort());
    a->setFonte(fantasmaArco());
    a->Update();  // no sheet yet: nothing to say
    EXPECT_EQ(a->GetOutput()->GetNumberOfPoints(), 1);
    vtkNew<vtkPolyData> semCoordenadas;
    semCoordenadas->DeepCopy(f.pan.superficie);
    semCoordenadas->GetPointData()->SetTCoords(nullptr);
    a->setSonda(semCoordenadas);
    {
        const AvisoEsperado aviso(QStringLiteral("no texture coordinates"));
        a->Update();
    }
    // Every texel uncovered: the source's lowest value.
    vtkDataArray* v = a->GetOutput()->GetPointData()->GetScalars();
    EXPECT_GT(v->GetNumberOfTuples(), 1);
    EXPECT_EQ(v->GetRange()[1], 0);
    // A geometry whose texture axes are not the scene's.
    vtkNew<vtkPlaneSource> torto;
    torto->SetOrigin(0, 0, 0);
    torto->SetPoint1(3, 4, 0);
    torto->SetPoint2(-4, 3, 0);
    a->setGeometria(torto->GetOutputPort());
    a->setSonda(f.pan.superficie);
    {
        const AvisoEsperado aviso(QStringLiteral("do not run along scene x and y"));
        a->Update();
    }
    EXPECT_EQ(a->GetOutput()->GetNumberOfPoints(), 1);
}

// --- the panoramic of the arch ------------------------------------------------------------

TEST(PanControle, TheArchBecomesOneStraightBrightBandAtItsHeight) {
    Panoramica p;
    ASSERT_NE(p.pan.mapeadorPan, nullptr);
    ASSERT_TRUE(p.pan.atorPan->GetVisibility());
    EXPECT_NEAR(p.pan.comprimentoPan, 56 + M_PI * 30, 2.0);
    EXPECT_NEAR(p.pan.comprimentoCurva(), p.pan.comprimentoPan, 0.5);
    // The distance along the curve runs left to right, the height bottom
    // to top.
    int x0, y0, x1, y1;
    p.tela(0, 0, x0, y0);
    p.tela(kAlturaPan, p.pan.comprimentoPan, x1, y1);
    EXPECT_GT(x1, x0 + 300);
    EXPECT_GT(y1, y0 + 100);
    const double hArco = kAlturaTrabalho + kAlturaPan / 2 - kZArco;
    struct Caso {
        int modoProjecao;
        int claroMinimo;
        const char* captura;
    };
    const Caso casos[] = {{2, 120, "media.png"}, {1, 240, "maxima.png"}};
    for (const Caso& c : casos) {
        p.pan.setModoProjecao(c.modoProjecao);
        p.janela->Render();
        auto q = quadro(p.janela);
        salvarPanoramica(q, QString::fromLatin1(c.captura));
        const double L = p.pan.comprimentoPan;
        std::vector<int> centros;
        for (double frac : {0.08, 0.2, 0.35, 0.5, 0.65, 0.8, 0.92}) {
            const double s = frac * L;
            EXPECT_GE(p.cinza(q, hArco, s), c.claroMinimo) << c.captura << " s " << s;
            for (double dh : {-6.0, -9.0, 6.0, 9.0, 15.0}) EXPECT_LE(p.cinza(q, hArco + dh, s), 10) << s << " " << dh;
            // The band's middle row in this column.
            int px, py;
            p.tela(hArco, s, px, py);
            int soma = 0, peso = 0;
            for (int y = std::max(0, py - 40); y < std::min(300, py + 40); ++y) {
                const int g = static_cast<const unsigned char*>(q->GetScalarPointer(px, y, 0))[2];
                if (g > 60) {
                    soma += y;
                    ++peso;
                }
            }
            ASSERT_GT(peso, 0);
            centros.push_back(soma / peso);
            EXPECT_NEAR(soma / peso, py, 2) << "at its height";
        }
        // Straight: one row for the whole arch.
        EXPECT_LE(*std::max_element(centros.begin(), centros.end()) - *std::min_element(centros.begin(), centros.end()),
                  1);
    }
}

TEST(PanControle, DisplaySettingsReachTheSamplerWithoutSamplingTheSheetAgain) {
    Panoramica p;
    CAmostradorSuperficie* a = p.pan.mapeadorPan;
    const auto mapas = a->getMapeamentos();
    const auto misturas = a->getMisturas();
    p.pan.setJanelaNivelPan(2000, 700);
    renderizarPan(&p.pan);
    EXPECT_EQ(a->getMisturas(), misturas);
    EXPECT_DOUBLE_EQ(a->getJanela(), 2000);
    EXPECT_DOUBLE_EQ(p.pan.propriedadePan->GetColorLevel(), 700);
    // The 2D filter panel writes the settings and asks for a render.
    p.pan.pan.janela = 900;
    renderizarPan(&p.pan);
    EXPECT_DOUBLE_EQ(a->getJanela(), 900);
    EXPECT_EQ(a->getMisturas(), misturas);
    p.pan.setEspessuraPan(4);
    EXPECT_DOUBLE_EQ(a->getLarguraMistura(), 4);
    p.pan.setModoProjecao(1);
    EXPECT_EQ(a->getModoMistura(), CAmostradorSuperficie::MisturaMaxima);
    p.pan.setModoProjecao(7);
    EXPECT_EQ(a->getModoMistura(), CAmostradorSuperficie::MisturaMaxima);
    p.janela->Render();
    EXPECT_EQ(a->getMisturas(), misturas + 1);
    EXPECT_EQ(a->getMapeamentos(), mapas);
    ParametrosImagem2d r;
    r.window = 1234;
    r.level = 321;
    r.sharpen = 3;
    r.raio = 2;
    r.thickness = 8;
    p.pan.aplicarJanelaPan(&r);
    EXPECT_DOUBLE_EQ(p.pan.getJanelaPan(), 1234);
    EXPECT_DOUBLE_EQ(a->getNivel(), 321);
    EXPECT_DOUBLE_EQ(p.pan.espessuraPan, 8);
    EXPECT_TRUE(p.pan.nitidezPanAtiva());
    p.pan.aplicarJanelaPan(nullptr);
    EXPECT_DOUBLE_EQ(p.pan.getJanelaPan(), 1234);
}

TEST(PanControle, OnePointShowsNothingAndTheSecondBuildsThePanoramic) {
    Panoramica p(false);
    p.pan.novaCurva();
    p.pan.adicionarPonto(0, 25, kAlturaTrabalho - kAlturaPan / 2, true);
    ASSERT_NE(p.pan.atorPan, nullptr);
    EXPECT_FALSE(p.pan.atorPan->GetVisibility());
    ASSERT_NE(p.pan.estiloPan, nullptr);
    EXPECT_EQ(p.janela->GetInteractor()->GetInteractorStyle(), p.pan.estiloPan.Get());
    p.pan.adicionarPonto(40, 25, kAlturaTrabalho - kAlturaPan / 2, true);
    EXPECT_TRUE(p.pan.atorPan->GetVisibility());
    EXPECT_NEAR(p.pan.comprimentoPan, 40, 1e-6);
    EXPECT_NEAR(p.pan.posicaoAtual, 20, 1e-6);  // the current cut starts at the middle
    // A line across the left leg: the wall stands at x 16..20 only.
    auto q = quadro(p.janela);
    salvarPanoramica(q, QStringLiteral("atraves.png"));
    const double hArco = kAlturaTrabalho + kAlturaPan / 2 - kZArco;
    EXPECT_GE(p.cinza(q, hArco, 18), 200);
    EXPECT_LE(p.cinza(q, hArco, 5), 10);
    EXPECT_LE(p.cinza(q, hArco, 32), 10);
    // A curve of repeated points is one place: nothing shows.
    p.pan.novaCurva();
    p.pan.adicionarPonto(18, 20, 4, false);
    p.pan.adicionarPonto(18, 20, 4, true);
    EXPECT_FALSE(p.pan.atorPan->GetVisibility());
}

TEST(PanControle, ACurveGivenBeforeThePaneHasItsWindowShowsOnceItHas) {
    Panoramica p(false);
    PanControle pan(&p.e.estudo);
    p.e.estudo.panControle = &pan;
    pan.setAlturaCurva(kAlturaTrabalho);
    pan.setAlturaPan(kAlturaPan);
    pan.pontosCurva(&p.curva.lista);
    pan.gerarSpline();
    pan.montarCortes(true);  // no window: nothing to show it in
    EXPECT_EQ(pan.rendererPan, nullptr);
    auto janela = janelaPan(300, 150);
    pan.setJanelaRenderPan(janela);
    pan.montarCortes(true);
    ASSERT_NE(pan.rendererPan, nullptr);
    EXPECT_TRUE(pan.rendererPan->HasViewProp(pan.atorPan));
    EXPECT_TRUE(pan.atorPan->GetVisibility());
    p.e.estudo.panControle = &p.pan;
}

TEST(PanControle, EditingACurvePointRebuildsTheSheetOnce) {
    Panoramica p;
    CAmostradorSuperficie* a = p.pan.mapeadorPan;
    const auto mapas = a->getMapeamentos();
    RegistroPonto* meio = p.curva.lista[9];
    meio->y += 3;
    p.pan.pontosCurva(nullptr);
    p.pan.gerarSpline();
    p.pan.montarCortes(false);
    EXPECT_EQ(a->getMapeamentos(), mapas + 1);
    // The working height moves the path; the sheet follows at the next build.
    EXPECT_DOUBLE_EQ(p.pan.setAlturaCurva(kAlturaTrabalho), kAlturaTrabalho);
    EXPECT_FALSE(p.pan.geometriaAlterada);
    const double antes = p.pan.caminho->getPontos()->GetPoint(0)[2];
    EXPECT_DOUBLE_EQ(p.pan.setAlturaCurva(kAlturaTrabalho + 5), kAlturaTrabalho);
    EXPECT_NEAR(p.pan.caminho->getPontos()->GetPoint(0)[2], antes + 5, 1e-9);
    EXPECT_NEAR(p.pan.pontos->GetPoint(0)[2], kAlturaTrabalho + 5 - kAlturaPan / 2, 1e-9);
    p.pan.moverAlturaCurva(-5);
    EXPECT_DOUBLE_EQ(p.pan.alturaTrabalho, kAlturaTrabalho);
}

// --- parameters, layouts, series and joint blocks --------------------------------------------

TEST(PanControle, ParameterClamps) {
    aplicacao();
    PanControle pan;
    struct Caso {
        int valor, esperado;
    };
    for (const Caso& c : {Caso{0, 1}, Caso{-4, 1}, Caso{3, 3}}) {
        pan.setNumeroSeries(c.valor);
        EXPECT_EQ(pan.getNumeroSeries(), c.esperado) << c.valor;
        pan.setMultiplicador(c.valor);
        EXPECT_EQ(pan.multiplicador, c.esperado) << c.valor;
        pan.setGradeCortes(c.valor, c.valor);
        EXPECT_EQ(pan.linhas, c.esperado);
        EXPECT_EQ(pan.colunas, c.esperado);
    }
    for (const Caso& c : {Caso{15, 10}, Caso{-3, 0}, Caso{4, 4}}) {
        pan.setVolumeMulti(c.valor);
        EXPECT_EQ(pan.volumeMulti, c.esperado) << c.valor;
    }
    pan.alterado = false;
    pan.setMultiplicador(3);
    EXPECT_FALSE(pan.alterado);
    EXPECT_DOUBLE_EQ(pan.setAlturaPan(50), 50);
    EXPECT_FALSE(pan.alterado);
    EXPECT_DOUBLE_EQ(pan.setAlturaPan(60), 50);
    EXPECT_TRUE(pan.alterado);
    pan.setTamanhoCortes(20, 30);
    EXPECT_DOUBLE_EQ(pan.larguraCorte, 20);
    // The ticks follow the new width: the first one 0.4 mm in from the
    // right edge, 5 mm below the half width.
    EXPECT_NEAR(pan.escalaCorte->GetPoints()->GetPoint(0)[0], 20 - 0.4, 1e-5);
    EXPECT_NEAR(pan.escalaCorte->GetPoints()->GetPoint(0)[1], 10 - 5, 1e-5);
    EXPECT_DOUBLE_EQ(pan.espacamentoImagem(), 1);  // without an image
    pan.setFerramenta(0);
    pan.setTipoDesenho(12);
    EXPECT_EQ(pan.ferramenta, 0);
    EXPECT_EQ(pan.getTipoDesenho(), 12);
}

// The multi-scale levels as the panoramic's source. Level 0 samples the
// study's image; level n is made once, as a median over n voxels each way,
// kept in slot n and sampled. The wall is 5 voxels thick and high: a median
// over 3 keeps its middle, one over 10 wipes it out.
TEST(PanControle, AMultiScaleLevelIsMadeOnceKeptInItsSlotAndSampled) {
    Panoramica p;
    CVolumeCTR& e = p.e.estudo;
    const double hArco = kAlturaTrabalho + kAlturaPan / 2 - kZArco;
    const auto parede = [&p, hArco] {
        p.janela->Render();
        return p.cinza(quadro(p.janela), hArco, 0.5 * p.pan.comprimentoPan);
    };
    ASSERT_GE(parede(), 120);
    struct Caso {
        int pedido, nivel;
        bool parede;
    };
    for (const Caso& c : {Caso{3, 3, true}, Caso{0, 0, true}, Caso{15, 10, false}, Caso{-2, 0, true}}) {
        p.pan.setNivelMultiEscala(c.pedido);
        ASSERT_TRUE(ozra::teste::esperarNiveis(e));
        EXPECT_EQ(p.pan.volumeMulti, c.nivel) << c.pedido;
        vtkImageData* fonte = c.nivel ? e.imagens[c.nivel].Get() : e.imagemAtual();
        ASSERT_NE(fonte, nullptr) << c.pedido;
        EXPECT_EQ(p.pan.mapeadorPan->getFonte(), fonte) << c.pedido;
        if (c.parede) {
            EXPECT_GE(parede(), 120) << c.pedido;
        } else {
            EXPECT_LE(parede(), 10) << c.pedido;
        }
    }
    for (int n : {1, 2, 4, 5, 6, 7, 8, 9}) EXPECT_FALSE(e.imagens[n]) << "level " << n << " never asked for";
    // Asked again, level 3 is the slot's volume, not a new median of the
    // image: emptied, the panoramic shows it empty.
    vtkImageData* tres = e.imagens[3];
    auto* v = static_cast<short*>(tres->GetScalarPointer());
    std::fill(v, v + tres->GetNumberOfPoints(), short(0));
    tres->Modified();
    p.pan.setNivelMultiEscala(3);
    EXPECT_EQ(e.imagens[3].Get(), tres);
    EXPECT_LE(parede(), 10);
}

TEST(PanControle, LayoutsForceTheirSeries) {
    aplicacao();
    PanControle pan;
    struct Passo {
        int layout;
        int layoutEsperado, seriesEsperadas;
        bool atmIniciado;
    };
    // Joint blocks placed while in two series are forgotten on leaving.
    const Passo passos[] = {{5, 2, 2, true}, {2, 2, 2, true}, {0, 0, 1, false}, {-1, 0, 1, true},
                            {1, 1, 1, true}, {2, 2, 2, true}, {1, 1, 1, false}};
    for (const Passo& p : passos) {
        pan.alterado = false;
        pan.deslocamentoAxial = 3;
        const int antes = pan.layout;
        pan.setLayoutCortes(p.layout);
        EXPECT_EQ(pan.layout, p.layoutEsperado) << p.layout;
        EXPECT_EQ(pan.series, p.seriesEsperadas) << p.layout;
        if (antes != pan.layout) {
            EXPECT_TRUE(pan.alterado);
            EXPECT_DOUBLE_EQ(pan.deslocamentoAxial, 0);
        }
        if (!p.atmIniciado) {
            EXPECT_FALSE(pan.atmIniciado);
            EXPECT_DOUBLE_EQ(pan.inicioAtm1, -1);
        }
        pan.atmIniciado = true;
        pan.inicioAtm1 = pan.inicioAtm2 = 5;
    }
    // The same layout 0 with two series falls back to one.
    pan.setLayoutCortes(0);
    pan.series = 2;
    pan.alterado = false;
    pan.setLayoutCortes(0);
    EXPECT_EQ(pan.series, 1);
    EXPECT_TRUE(pan.alterado);
}

TEST(PanControle, SeriesPositionsAlongTheCurve) {
    Panoramica p(false);
    PanControle& pan = p.pan;
    // A straight 30 mm curve.
    pan.novaCurva();
    pan.pontos->InsertNextPoint(10, 10, 4);
    pan.pontos->InsertNextPoint(40, 10, 4);
    pan.gerarSpline();
    EXPECT_NEAR(pan.comprimentoCurva(), 30, 1e-6);
    pan.setGradeCortes(3, 4);
    pan.setDistanciaCortes(5);
    pan.centralizarCortes(0);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, 0);
    pan.setGradeCortes(1, 4);
    pan.centralizarCortes(0);
    EXPECT_NEAR(pan.inicioSerie1, 7.5, 1e-6);
    pan.setLayoutCortes(2);
    pan.centralizarCortes(0);
    EXPECT_NEAR(pan.inicioSerie1, 0, 1e-6);   // 8 cuts over 35 mm > 30
    EXPECT_NEAR(pan.inicioSerie2, 20, 1e-6);  // after the 4 of series 1
    pan.setLayoutCortes(0);
    // Types 1..3 keep the positions.
    pan.inicioSerie1 = 3;
    pan.centralizarCortes(2);
    EXPECT_EQ(pan.tipoSecao, 2);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, 3);
    pan.centralizarCortes(9);
    EXPECT_EQ(pan.tipoSecao, 0);
    EXPECT_EQ(pan.caminhoSecundario, nullptr);
    pan.setPosicaoInicialPercentual(50);
    EXPECT_NEAR(pan.inicioSerie1, 15, 1e-6);
    pan.setPosicaoInicial(1);
    pan.setGradeCortes(1, 4);
    pan.setDistanciaCortes(0.6);
    pan.avancarPagina(1);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, 3);  // the integer part of 2.4
    pan.avancarPagina(-1);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, 1);
    // Layouts 0 and 2 move the series; layout 1 the stack, the other way.
    struct Caso {
        int layout;
        double s1, s2, axial;
    };
    for (const Caso& c : {Caso{0, 1 + 2 + 1.2, 10 + 3 + 0.6, 0}, Caso{1, 1, 10 + 0.6, -(2 + 1.2 + 3)}}) {
        pan.setLayoutCortes(c.layout);
        pan.inicioSerie1 = 1;
        pan.inicioSerie2 = 10;
        pan.deslocamentoAxial = 0;
        pan.moverSerie1(2);
        pan.moverSerie1Cortes(2);
        pan.moverSerie2(3);
        pan.moverSerie2Cortes(1);
        EXPECT_NEAR(pan.inicioSerie1, c.s1, 1e-12) << c.layout;
        EXPECT_NEAR(pan.inicioSerie2, c.s2, 1e-12) << c.layout;
        EXPECT_NEAR(pan.deslocamentoAxial, c.axial, 1e-12) << c.layout;
    }
    // The path of section types 1 to 3, centred likewise.
    pan.setLayoutCortes(0);
    pan.setDistanciaCortes(5);
    RegistroPonto a, b;
    a.x = 0;
    b.x = 60;
    pan.setPontosCurva({&a});
    EXPECT_EQ(pan.caminhoSecundario, nullptr);
    pan.setPontosCurva({&a, nullptr, &b});
    ASSERT_NE(pan.caminhoSecundario, nullptr);
    EXPECT_NEAR(pan.caminhoSecundario->getComprimento(), 60, 1e-6);
    EXPECT_NEAR(pan.inicioSerie1, (60 - 15) / 2.0, 1e-6);
}

TEST(PanControle, JointBlocksInTheJointPhase) {
    Panoramica p;
    PanControle& pan = p.pan;
    CFases fase;
    std::strcpy(fase.descricao, "ATM Lateral");
    pan.setLayoutCortes(2);
    EXPECT_FALSE(pan.modoAtm());  // no phase, no cut
    p.e.estudo.faseAtual = &fase;
    p.e.estudo.recorteLigado = true;
    ASSERT_TRUE(pan.modoAtm());
    const double L = pan.comprimentoPan;
    pan.posicionarBlocosAtm();
    EXPECT_DOUBLE_EQ(pan.inicioAtm1, 0);
    EXPECT_DOUBLE_EQ(pan.inicioAtm2, L - 42);
    EXPECT_DOUBLE_EQ(pan.inicioSerie2, L - 42);
    int alca = 0;
    EXPECT_TRUE(pan.alcaAtmNoPonto(kAlturaPan / 2 + 1, 21 + 2, &alca));
    EXPECT_EQ(alca, 3);
    EXPECT_TRUE(pan.alcaAtmNoPonto(kAlturaPan / 2, L - 21 - 2.4, &alca));
    EXPECT_EQ(alca, 4);
    EXPECT_FALSE(pan.alcaAtmNoPonto(kAlturaPan / 2 + 3, 21, &alca));
    EXPECT_EQ(alca, -1);
    EXPECT_DOUBLE_EQ(pan.moverBlocoAtm(3, 10), 10);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, 10);
    EXPECT_DOUBLE_EQ(pan.moverBlocoAtm(4, 50), L - 42);
    EXPECT_DOUBLE_EQ(pan.moverBlocoAtm(3, -100), 0);
    EXPECT_DOUBLE_EQ(pan.moverBlocoAtm(7, 1), 0);
    // Another phase name: no joint mode, the blocks are forgotten.
    std::strcpy(fase.descricao, "Implante");
    pan.posicionarBlocosAtm();
    EXPECT_FALSE(pan.atmIniciado);
    EXPECT_DOUBLE_EQ(pan.moverBlocoAtm(3, 1), 0);
    // On a 40 mm curve both blocks start at 0.
    std::strcpy(fase.descricao, "atm");
    pan.novaCurva();
    pan.adicionarPonto(18, 12, 4, false);
    pan.adicionarPonto(18, 52, 4, false);
    pan.gerarSpline();
    pan.montarCortes(false);
    pan.posicionarBlocosAtm();
    EXPECT_DOUBLE_EQ(pan.inicioAtm1, 0);
    EXPECT_DOUBLE_EQ(pan.inicioAtm2, 0);
    p.e.estudo.faseAtual = nullptr;
}

TEST(PanControle, CutLinesOfEachLayout) {
    aplicacao();
    PanControle pan;
    pan.comprimentoPan = 100;
    pan.posicaoAtual = 50;
    pan.setGradeCortes(1, 4);
    pan.inicioSerie1 = 10;
    struct Caso {
        int layout;
        bool atual;
        int celulas;
    };
    for (const Caso& c : {Caso{0, true, 3 + 4 + 1}, Caso{0, false, 4}, Caso{1, true, 3 + 4 + 1}, Caso{2, false, 8}}) {
        pan.setLayoutCortes(c.layout);
        pan.desenharLinhasCorte(c.atual);
        vtkPolyData* l = pan.linhasCorte;
        ASSERT_EQ(l->GetNumberOfCells(), c.celulas) << c.layout;
        auto* cores = vtkArrayDownCast<vtkUnsignedCharArray>(l->GetCellData()->GetScalars());
        ASSERT_NE(cores, nullptr);
        EXPECT_STREQ(cores->GetName(), "Colors");
        EXPECT_EQ(cores->GetNumberOfComponents(), 4);
        const int primeiraMarca = c.atual ? 3 : 0;
        EXPECT_EQ(cores->GetValue(4 * primeiraMarca + 3), 120);
        if (c.atual) {
            EXPECT_EQ(cores->GetValue(4 * 1), 255);                    // red middle line
            EXPECT_EQ(cores->GetValue(4 * (c.celulas - 1) + 1), 255);  // yellow current cut
        }
    }
    // The band defaults to the sheet's middle: (50 - 40) / 2.
    EXPECT_DOUBLE_EQ(pan.deslocamentoFaixa, 5);
    // Layout 0: marks across the band at 10, 11, 12, 13 mm.
    pan.setLayoutCortes(0);
    pan.desenharLinhasCorte(false);
    for (int j = 0; j < 4; ++j) {
        double a[3], b[3];
        pan.linhasCorte->GetPoint(2 * j, a);
        pan.linhasCorte->GetPoint(2 * j + 1, b);
        EXPECT_DOUBLE_EQ(a[1], 10 + j);
        EXPECT_DOUBLE_EQ(a[0], 5);
        EXPECT_DOUBLE_EQ(b[0], 45);
    }
    // Layout 1: the stack along the whole length, centred on the band.
    pan.setLayoutCortes(1);
    pan.desenharLinhasCorte(false);
    double a[3];
    pan.linhasCorte->GetPoint(0, a);
    EXPECT_DOUBLE_EQ(a[0], 20 + 5 - 1 * 1.0);
    pan.linhasCorte->GetPoint(7, a);
    EXPECT_DOUBLE_EQ(a[0], 20 + 5 + 2 * 1.0);
    EXPECT_DOUBLE_EQ(a[1], 100);
}

TEST(PanControle, StylesFollowTheTool) {
    Panoramica p;
    ASSERT_NE(p.pan.estiloPan, nullptr);
    p.pan.setFerramenta(0);
    EXPECT_EQ(p.pan.estiloPan->getModo(), CImagemInteractorStyle::kModoJanela);
    p.pan.setTipoDesenho(3);
    p.pan.setFerramenta(2);
    EXPECT_EQ(p.pan.estiloPan->getModo(), CImagemInteractorStyle::kModoCurva);
    EXPECT_EQ(p.pan.estiloPan->getTipoDesenho(), 3);
    EXPECT_NE(p.pan.atorContextoPan, nullptr);
}

TEST(PanControle, TheViewStateKeepsCamerasLayoutFirstCutHeightAndMiddleLine) {
    Panoramica p;
    PanControle& pan = p.pan;
    pan.setLayoutCortes(2);
    pan.setPosicaoInicial(7);
    pan.posicaoAtual = 33;
    vtkCamera* cam = pan.rendererPan->GetActiveCamera();
    const double escala = cam->GetParallelScale();
    CPosicao e;
    std::strcpy(e.tags, "SRC_LADO=4;PAN_LINHA_MEDIA=1.000");
    p.e.estudo.capturarEstado(&e);
    EXPECT_EQ(e.direcao, 2);
    EXPECT_DOUBLE_EQ(e.cortePan, 7);
    EXPECT_DOUBLE_EQ(e.zoomPan, escala);
    EXPECT_STREQ(e.tags, "SRC_LADO=4;PAN_ALTURA_TRAB=24.000;PAN_LINHA_MEDIA=33.000");
    // Changed, then brought back by the panoramic mode of the state.
    pan.setLayoutCortes(0);
    pan.setPosicaoInicial(1);
    pan.setAlturaCurva(30);
    pan.posicaoAtual = 5;
    cam->SetParallelScale(escala * 2);
    e.modo = 1;
    p.e.estudo.restaurarEstado(&e);
    EXPECT_EQ(pan.layout, 2);
    EXPECT_EQ(pan.series, 2);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, 7);
    EXPECT_DOUBLE_EQ(pan.alturaTrabalho, 24);
    EXPECT_DOUBLE_EQ(pan.posicaoAtual, 33);
    EXPECT_NEAR(pan.rendererPan->GetActiveCamera()->GetParallelScale(), escala, 1e-9);
    // A height of 0 (or text that is no number) leaves the height alone.
    std::strcpy(e.tags, "PAN_ALTURA_TRAB=0.000;PAN_LINHA_MEDIA=x");
    pan.setAlturaCurva(26);
    p.e.estudo.restaurarEstado(&e);
    EXPECT_DOUBLE_EQ(pan.alturaTrabalho, 26);
    EXPECT_DOUBLE_EQ(pan.posicaoAtual, 33);
}

// --- labels and models ---------------------------------------------------------------------

TEST(RotuloCorte, LabelsAndTickMarks) {
    aplicacao();
    RotuloCorte r;
    r.setVisivel(false);  // before the tick marks: the labels alone
    EXPECT_FALSE(r.texto1->GetVisibility());
    EXPECT_FALSE(r.texto2->GetVisibility());
    EXPECT_EQ(r.marca, nullptr);
    r.setTexto1(QStringLiteral("12,5"), 1, 2, 3);
    r.setTexto1(QStringLiteral("Mesial ç"), 4, 5, 6);
    EXPECT_STREQ(r.texto1->GetInput(), "Mesial ç");
    EXPECT_DOUBLE_EQ(r.texto1->GetPosition()[0], 4);
    EXPECT_DOUBLE_EQ(r.texto1->GetScale()[0], 0.2);
    vtkNew<vtkRenderer> ren;
    PanControle pan;
    r.criarMarca(ren, pan.escalaCorte, 7, 8, 9);
    ASSERT_NE(r.marca, nullptr);
    EXPECT_TRUE(ren->HasViewProp(r.marca));
    EXPECT_DOUBLE_EQ(r.marca->GetPosition()[2], 9);
    r.setVisivel(true);
    EXPECT_TRUE(r.marca->GetVisibility());
    EXPECT_TRUE(r.texto2->GetVisibility());
}

TEST(LeitorStl, GoodFilesReadAndDamagedOnesAreTold) {
    aplicacao();
    const QString pasta = QDir(pastaPessoal()).filePath(QStringLiteral("modelos ção"));
    QDir().mkpath(pasta);
    // A binary file of two facets.
    QByteArray binario(80, 'x');
    const quint32 n = 2;
    binario.append(reinterpret_cast<const char*>(&n), 4);
    for (quint32 f = 0; f < n; ++f) {
        const float v[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, static_cast<float>(f)};
        binario.append(reinterpret_cast<const char*>(v), 48);
        binario.append(2, '\0');
    }
    const QByteArray texto =
        "solid peça\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
        "   vertex 0 1 0\n  endloop\n endfacet\nendsolid peça\n";
    struct Caso {
        const char* nome;
        QByteArray dados;
        int triangulos;  // -1: damaged
    };
    const Caso casos[] = {
        {"binário.stl", binario, 2},
        {"texto.stl", texto, 1},
        {"truncado.stl", binario.left(binario.size() - 7), -1},
        {"contagem.stl", binario.left(84), -1},
        {"vazio.stl", QByteArray(), -1},
        {"texto-quebrado.stl", QByteArray(texto).replace("vertex 1 0 0", "vertex 1 zero 0"), -1},
        {"sem-fim.stl", texto.left(texto.indexOf("endsolid")), -1},
    };
    PanControle pan;
    for (const Caso& c : casos) {
        const QString caminho = QDir(pasta).filePath(QString::fromUtf8(c.nome));
        gravarArquivo(caminho, c.dados);
        vtkNew<vtkPolyData> malha;
        QString erro;
        const bool ok = lerStl(caminho, malha, &erro);
        EXPECT_EQ(ok, c.triangulos >= 0) << c.nome;
        if (ok) {
            EXPECT_EQ(malha->GetNumberOfPolys(), c.triangulos) << c.nome;
            EXPECT_TRUE(erro.isEmpty());
        } else {
            EXPECT_EQ(malha->GetNumberOfPoints(), 0) << c.nome;
            EXPECT_TRUE(erro.contains(QStringLiteral("damaged"))) << c.nome;
        }
        QString erro2;
        EXPECT_EQ(pan.adicionarModeloArquivo(caminho, &erro2), ok) << c.nome;
    }
    EXPECT_EQ(pan.modelos.size(), 2);
    QString erro;
    EXPECT_FALSE(pan.adicionarModeloArquivo(QDir(pasta).filePath(QStringLiteral("nenhum.stl")), &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("Cannot open")));
}

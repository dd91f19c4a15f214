// What a slice view shows: the filtered slice (median, unsharp mask)
// against a reference convolution, the slab, the colour modes, the 2D filter
// files and the crop clipping of a view.
#include "EstudoVistas.h"

#include "drawings/EventosMouse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkDiscretizableColorTransferFunction.h>
#include <vtkImageCast.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageMathematics.h>
#include <vtkImageMedian3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPNGWriter.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPointData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ozra::teste::cinzaEm;
using ozra::teste::EstudoVistas;
using ozra::teste::kMarcador;
using ozra::teste::quadro;
using ozra::teste::salvarCaptura;

namespace {

// An axial view of the phantom through the marker, in the angulation mode
// where the filtered slice is used, showing 0..3000.
struct VistaAxial {
    VistaAxial() {
        e.estudo.modoAngulacao = 1;
        v = e.cortes->axial;
        e.cortes->propriedade->SetColorWindow(3000);
        e.cortes->propriedade->SetColorLevel(1500);
        e.cortes->moverCortes(kMarcador[0], kMarcador[1], kMarcador[2]);
        v->resetarCamera();
    }
    EstudoVistas e{{3}};
    CCorte2d* v = nullptr;
};

// Value of a filter stage's output at a world point of the slice plane.
double valorEm(CCorte2d* v, vtkAlgorithm* estagio, double x, double y, double z) {
    estagio->Update();
    auto* im = vtkImageData::SafeDownCast(estagio->GetOutputDataObject(0));
    const double w[3] = {x, y, z};
    double o[3], local[3];
    for (int i = 0; i < 3; ++i) o[i] = v->matrizEixos->GetElement(i, 3);
    for (int c = 0; c < 3; ++c) {
        local[c] = 0;
        for (int i = 0; i < 3; ++i) local[c] += v->matrizEixos->GetElement(i, c) * (w[i] - o[i]);
    }
    const vtkIdType id = im->FindPoint(local);
    EXPECT_GE(id, 0);
    return id < 0 ? 0 : im->GetPointData()->GetScalars()->GetComponent(id, 0);
}

TEST(ExibicaoCorte2d, StrengthAndRadiusGiveTheGainAndDeviation) {
    const struct {
        int forca;
        double raio, tamanho, k, sigma;
    } casos[] = {
        {100, 100, 2, 20, 0.8},
        {50, 200, 2, (9.9 * std::pow(0.5, 0.8) + 0.1) * 2, 1.4},
        {300, 900, 2, 20, 0.6 * 2 + 0.8},  // both clamped
        {0, 0, 1, 9.9 * std::pow(0.01, 0.8) + 0.1, 0.6 * std::pow(0.01, 0.35) + 0.2},
        {25, 50, 4, (9.9 * std::pow(0.25, 0.8) + 0.1) * 4, 0.6 * std::pow(0.5, 0.35) + 0.2},
    };
    for (const auto& c : casos) {
        double k = 0, s = 0;
        CCorte2d::parametrosNitidez(c.forca, c.raio, c.tamanho, k, s);
        EXPECT_NEAR(k, c.k, 1e-9) << c.forca << " " << c.raio;
        EXPECT_NEAR(s, c.sigma, 1e-9) << c.forca << " " << c.raio;
    }
    EXPECT_NEAR((9.9 * std::pow(0.5, 0.8) + 0.1) * 2, 11.57, 0.01);

    CCorte2d registro;
    registro.setNitidezAtiva(1);
    registro.setNitidez(1, 1.5);
    EXPECT_EQ(registro.nitidezLigada, 1);
    registro.setNitidez(1, 1.0);
    EXPECT_EQ(registro.nitidezLigada, 0);
    registro.setNitidezAtiva(1);
    registro.setNitidez(50, 1.0);
    EXPECT_FALSE(registro.nitidezEfetiva());  // radius not above 1
    registro.setNitidez(50, 2.0);
    EXPECT_TRUE(registro.nitidezEfetiva());
    registro.setNitidez(0, 2.0);
    EXPECT_FALSE(registro.nitidezEfetiva());
}

TEST(ExibicaoCorte2d, TheSharpenedSliceIsTheUnsharpMaskOfAReferenceConvolution) {
    VistaAxial a;
    CCorte2d* v = a.v;
    v->renderizar();
    auto plano = quadro(v->janela);
    EXPECT_EQ(v->imagem->GetMapper(), v->mapper.Get());  // nothing asked: the plain slice

    v->setNitidez(100, 100);
    v->setNitidezAtiva(1);
    v->renderizar();
    ASSERT_TRUE(v->sliceMapper);
    EXPECT_EQ(v->imagem->GetMapper(), v->sliceMapper.Get());
    EXPECT_EQ(v->imagem->GetUserMatrix(), v->matrizEixos.Get());
    EXPECT_EQ(v->fonteSliceMapper, 1);
    EXPECT_NEAR(v->kCache, 20, 1e-9);
    EXPECT_NEAR(v->desvioCache, 0.8, 1e-9);
    double f[3];
    v->gaussiana->GetRadiusFactors(f);
    EXPECT_DOUBLE_EQ(f[0], 2);
    EXPECT_DOUBLE_EQ(f[2], 0);
    int kernel[3];
    v->mediana->GetKernelSize(kernel);
    EXPECT_EQ(kernel[0] * kernel[1] * kernel[2], 1);

    // Reference: m + K (m - G(m)), G the normalised separable Gaussian of
    // deviation 0.8 px truncated at radius floor(0.8 x 2) = 1, on the
    // interior of the slice.
    v->imagemCast->Update();
    v->realcada->Update();
    vtkImageData* m = v->imagemCast->GetOutput();
    vtkImageData* r = v->realcada->GetOutput();
    int ext[6];
    m->GetExtent(ext);
    const double sigma = 0.8, k = 20;
    const double w1 = std::exp(-1 / (2 * sigma * sigma));
    const double pesos[3] = {w1 / (1 + 2 * w1), 1 / (1 + 2 * w1), w1 / (1 + 2 * w1)};
    auto em = [](vtkImageData* im, int i, int j) {
        return static_cast<double>(*static_cast<float*>(im->GetScalarPointer(i, j, 0)));
    };
    double maiorDiferenca = 0, maiorRealce = 0;
    for (int j = ext[2] + 2; j <= ext[3] - 2; ++j)
        for (int i = ext[0] + 2; i <= ext[1] - 2; ++i) {
            double g = 0;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) g += pesos[di + 1] * pesos[dj + 1] * em(m, i + di, j + dj);
            const double mm = em(m, i, j);
            const double esperado = mm + k * (mm - g);
            maiorDiferenca = std::max(maiorDiferenca, std::abs(em(r, i, j) - esperado));
            maiorRealce = std::max(maiorRealce, std::abs(esperado - mm));
        }
    EXPECT_LT(maiorDiferenca, 0.05);
    EXPECT_GT(maiorRealce, 1000);  // the phantom's edges are really sharpened

    // On the screen: inside the cube next to its edge the sharpened slice
    // overshoots (brighter), outside it undershoots to black; the cube's
    // plain middle is unchanged.
    auto agudo = quadro(v->janela);
    salvarCaptura(agudo, QStringLiteral("corte2d-nitidez.png"));
    const double z = kMarcador[2];
    EXPECT_GT(cinzaEm(v, agudo, 16.2, 30, z), cinzaEm(v, plano, 16.2, 30, z) + 20);
    EXPECT_NEAR(cinzaEm(v, agudo, 32, 24, z), cinzaEm(v, plano, 32, 24, z), 3);
}

TEST(ExibicaoCorte2d, LevelsDragsAndModesChooseThePipeline) {
    VistaAxial a;
    CCorte2d* v = a.v;
    const struct {
        int modoAngulacao, nivel, nitidez;
        double raio;
        bool filtrada;
        int fonte, kernel;
    } casos[] = {
        {1, 0, 0, 0, false, 0, 0},     // nothing asked
        {1, 1, 0, 0, true, 3, 1},      // median stage, no smoothing
        {1, 5, 0, 0, true, 3, 5},      // 5 x 5 x 1 median
        {1, 5, 100, 100, true, 1, 5},  // median then sharpened
        {1, 0, 100, 100, true, 1, 1},  // sharpen alone
        {1, 12, 0, 0, true, 3, 10},    // level clamped to 10
        {0, 5, 100, 100, false, 0, 0}  // angulation mode 0: the plain slice
    };
    for (const auto& c : casos) {
        a.e.estudo.modoAngulacao = c.modoAngulacao;
        v->setNivelNitidez(c.nivel);
        v->setNitidez(c.nitidez, c.raio);
        v->setNitidezAtiva(c.nitidez ? 1 : 0);
        v->renderizar();
        const bool filtrada = v->imagem->GetMapper() == v->sliceMapper.Get() && v->sliceMapper;
        EXPECT_EQ(filtrada, c.filtrada) << c.nivel << " " << c.nitidez;
        if (filtrada) {
            EXPECT_EQ(v->fonteSliceMapper, c.fonte) << c.nivel;
            int kk[3];
            v->mediana->GetKernelSize(kk);
            EXPECT_EQ(kk[0], c.kernel);
            EXPECT_EQ(kk[1], c.kernel);
            EXPECT_EQ(kk[2], 1);
        } else {
            EXPECT_EQ(v->imagem->GetUserMatrix(), nullptr);
        }
    }
    // The old sharpen setting, like mode 0, keeps the plain slice unless a
    // second image is shown over it.
    a.e.estudo.modoAngulacao = 1;
    v->setNivelNitidez(0);
    v->setNitidez(100, 100);
    v->setNitidezAtiva(1);
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), false);
    v->renderizar();
    EXPECT_EQ(v->imagem->GetMapper(), v->mapper.Get());
    v->setImagem(ozra::teste::fantasma(16));
    v->renderizar();
    EXPECT_EQ(v->imagem->GetMapper(), v->sliceMapper.Get());
    v->setImagem(nullptr);
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("N"), false);
    v->setNitidezAtiva(0);

    // A drag with a drawing tool shows the plain slice; the next render
    // after the drag brings the filtered one back.
    a.e.estudo.modoAngulacao = 1;
    v->setNivelNitidez(3);
    v->renderizar();
    EXPECT_EQ(v->imagem->GetMapper(), v->sliceMapper.Get());
    a.e.cortes->setFerramenta(6);
    a.e.cortes->pressionado = 1;
    v->renderizar();
    EXPECT_EQ(v->imagem->GetMapper(), v->mapper.Get());
    a.e.cortes->pressionado = 0;
    v->renderizar();
    EXPECT_EQ(v->imagem->GetMapper(), v->sliceMapper.Get());
    a.e.cortes->setFerramenta(0);
}

TEST(ExibicaoCorte2d, WindowAndLevelDoNotRunTheChainAgain) {
    VistaAxial a;
    CCorte2d* v = a.v;
    v->setNitidez(80, 150);
    v->setNitidezAtiva(1);
    v->renderizar();
    int execucoes = 0;
    auto cb = vtkSmartPointer<vtkCallbackCommand>::New();
    cb->SetClientData(&execucoes);
    cb->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
    v->gaussiana->AddObserver(vtkCommand::EndEvent, cb);
    v->reslice->AddObserver(vtkCommand::EndEvent, cb);
    for (double janela : {1000.0, 2000.0, 4000.0}) {
        a.e.cortes->propriedade->SetColorWindow(janela);
        a.e.cortes->propriedade->SetColorLevel(janela / 3);
        v->renderizar();
    }
    v->renderizar();
    EXPECT_EQ(execucoes, 0);
    // A new strength re-runs the Gaussian? No: only K changes, so the detail
    // and sum run, the smoothing does not; a new radius runs it.
    v->setNitidez(40, 150);
    v->renderizar();
    EXPECT_EQ(execucoes, 0);
    v->setNitidez(40, 250);
    v->renderizar();
    EXPECT_EQ(execucoes, 1);
    // A new plane runs the whole chain once.
    v->setPosicaoCorte(20);
    v->renderizar();
    EXPECT_EQ(execucoes, 3);
}

TEST(ExibicaoCorte2d, ASlabOfNSlicesAveragesAsItsKindSays) {
    VistaAxial a;
    CCorte2d* v = a.v;
    v->setNivelNitidez(1);   // the chain shows the reslice through the median of 1
    v->setPosicaoCorte(16);  // the cube's lowest slice: below it is 0, above 1000
    const struct {
        int codigo;
        double espessura;
        int fatias;
        double valor;
    } casos[] = {{0, 3, 3, 2000.0 / 3}, {1, 3, 3, 1000}, {2, 3, 3, 2000},
                 {3, 3, 3, 0},          {0, 0, 1, 1000}, {0, 4.5, 5, 3000.0 / 5}};
    for (const auto& c : casos) {
        v->setTipoSlab(c.codigo);
        v->setEspessura(c.espessura);
        EXPECT_EQ(v->reslice->GetSlabNumberOfSlices(), c.fatias) << c.codigo << " " << c.espessura;
        // The reslice keeps the study's integer type: the mean is rounded.
        EXPECT_NEAR(valorEm(v, v->mediana, 30, 30, 16), c.valor, 0.5) << c.codigo << " " << c.espessura;
    }
}

TEST(ExibicaoCorte2d, ColourModesMapThePhantomsValues) {
    VistaAxial a;
    CCorte2d* v = a.v;
    vtkImageProperty* p = a.e.cortes->propriedade;
    const double z = kMarcador[2];
    const struct { double x, y, valor; } pontos[] = {{5, 5, 0}, {32, 24, 1000}, {kMarcador[0], kMarcador[1], 3000}};
    for (int modo : {0, 1, 2, 3, 4}) {
        v->setPaleta(modo);
        EXPECT_EQ(v->paleta, modo == 4 ? 2 : modo);
        vtkScalarsToColors* t = p->GetLookupTable();
        EXPECT_EQ(t == nullptr, modo == 0) << modo;
        if (modo == 4) {
            auto* lut = vtkLookupTable::SafeDownCast(t);
            ASSERT_NE(lut, nullptr);
            EXPECT_EQ(lut->GetRange()[0], 9000);
            EXPECT_EQ(lut->GetScale(), VTK_SCALE_LINEAR);
            EXPECT_EQ(lut->GetRamp(), VTK_RAMP_SCURVE);
            continue;
        }
        v->renderizar();
        auto q = quadro(v->janela);
        if (modo == 1) salvarCaptura(q, QStringLiteral("corte2d-paleta-cor.png"));
        for (const auto& pt : pontos) {
            double esperado[3] = {pt.valor / 3000, pt.valor / 3000, pt.valor / 3000};
            if (t) {
                // Every mode's table is stretched over the window.
                ASSERT_TRUE(vtkLookupTable::SafeDownCast(t)) << modo;
                const double* faixa = t->GetRange();
                t->GetColor(faixa[0] + pt.valor / 3000 * (faixa[1] - faixa[0]), esperado);
                if (modo != 2 && pt.valor == 0) esperado[0] = esperado[1] = esperado[2] = 0;
            }
            v->renderer->SetWorldPoint(pt.x, pt.y, z, 1);
            v->renderer->WorldToDisplay();
            const double* d = v->renderer->GetDisplayPoint();
            const auto* px = static_cast<unsigned char*>(
                q->GetScalarPointer(static_cast<int>(std::lround(d[0])), static_cast<int>(std::lround(d[1])), 0));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(px[c], 255 * esperado[c], 6) << "mode " << modo << " value " << pt.valor << " c " << c;
        }
    }
    // Mode 2 follows window and level too: over 1000..3000 the value 1000
    // takes the map's blue end and 3000 its red end (a colour function with
    // its own points at 0 and 1000 would show 1000 red).
    v->setPaleta(2);
    p->SetColorWindow(2000);
    p->SetColorLevel(2000);
    v->renderizar();
    {
        auto q = quadro(v->janela);
        salvarCaptura(q, QStringLiteral("corte2d-paleta-2-janela.png"));
        const struct {
            double x, y;
            double rgb[3];
        } fim[] = {{32, 24, {0.23, 0.299, 0.754}}, {kMarcador[0], kMarcador[1], {0.706, 0.016, 0.15}}};
        for (const auto& f : fim) {
            v->renderer->SetWorldPoint(f.x, f.y, z, 1);
            v->renderer->WorldToDisplay();
            const double* d = v->renderer->GetDisplayPoint();
            const auto* px = static_cast<unsigned char*>(
                q->GetScalarPointer(static_cast<int>(std::lround(d[0])), static_cast<int>(std::lround(d[1])), 0));
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], 255 * f.rgb[c], 8) << "at " << f.x << " c " << c;
        }
    }
    p->SetColorWindow(3000);
    p->SetColorLevel(1500);
    // Mode 1: the lowest value black, the highest red; mode 3 ends in blue.
    v->setPaleta(1);
    double c[3];
    p->GetLookupTable()->GetColor(1, c);
    EXPECT_NEAR(c[0], 1, 1e-6);
    EXPECT_NEAR(c[2], 0, 1e-6);
    v->setPaleta(3);
    p->GetLookupTable()->GetColor(1, c);
    EXPECT_NEAR(c[2], 1, 1e-6);
    v->setPaleta(7);  // unknown: nothing changes
    EXPECT_EQ(v->paleta, 3);
    v->setPaleta(0);
    EXPECT_EQ(p->GetLookupTable(), nullptr);
}

class OuvinteMensagens : public ozra::teste::OuvinteVistas {
public:
    void showMessage(QString msg, QString controle, QString) override {
        mensagens << controle + QLatin1Char(' ') + msg;
    }
    QStringList mensagens;
};

TEST(ExibicaoCorte2d, FilterFilesRoundTripAndAMissingOneIsTold) {
    EstudoVistas e({3});
    CCorte2d* v = e.cortes->axial;
    OuvinteMensagens ouvinte;
    e.estudo.listener = &ouvinte;
    vtkImageProperty* p = e.cortes->propriedade;
    p->SetColorWindow(1234.5);
    p->SetColorLevel(-321.25);
    p->SetAmbient(0.75);
    p->SetDiffuse(0.25);
    p->SetOpacity(0.5);
    v->setNitidez(42, 3.5);
    QTemporaryDir pasta;
    const QByteArray caminho = QDir(pasta.path()).filePath(QStringLiteral("meu.f2d")).toLocal8Bit();
    v->salvarFiltro2d(caminho.constData());
    QFile f(QString::fromLocal8Bit(caminho));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1234.500000\n-321.250000\n0.750000\n0.250000\n0.500000\n42\n3.500000\n"));
    f.close();

    p->SetColorWindow(1);
    p->SetColorLevel(1);
    p->SetAmbient(1);
    p->SetDiffuse(0);
    p->SetOpacity(1);
    e.cortes->propriedade2->SetLookupTable(nullptr);
    v->carregarFiltro2d(caminho.constData(), false);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 1234.5);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), -321.25);
    EXPECT_DOUBLE_EQ(p->GetAmbient(), 0.75);
    EXPECT_DOUBLE_EQ(p->GetDiffuse(), 0.25);
    EXPECT_DOUBLE_EQ(p->GetOpacity(), 0.5);
    EXPECT_DOUBLE_EQ(e.cortes->propriedade2->GetColorWindow(), 1234.5);
    EXPECT_TRUE(ouvinte.mensagens.isEmpty());

    // A second property with a table gets the fixed 0..255 window.
    auto tabela = vtkSmartPointer<vtkLookupTable>::New();
    e.cortes->propriedade2->SetLookupTable(tabela);
    v->carregarFiltro2d(caminho.constData(), false);
    EXPECT_DOUBLE_EQ(e.cortes->propriedade2->GetColorWindow(), 255);
    EXPECT_DOUBLE_EQ(e.cortes->propriedade2->GetColorLevel(), 127.5);

    // Fewer than five numbers: the rest are 0.
    const QByteArray curto = QDir(pasta.path()).filePath(QStringLiteral("curto.f2d")).toLocal8Bit();
    QFile c(QString::fromLocal8Bit(curto));
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write("800 400\n0.5\n");
    c.close();
    v->carregarFiltro2d(curto.constData(), false);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 800);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 400);
    EXPECT_DOUBLE_EQ(p->GetAmbient(), 0.5);
    EXPECT_DOUBLE_EQ(p->GetDiffuse(), 0);
    EXPECT_DOUBLE_EQ(p->GetOpacity(), 0);

    // Missing: told once, the property keeps its values.
    p->SetColorWindow(77);
    const QByteArray falta = QDir(pasta.path()).filePath(QStringLiteral("nao.f2d")).toLocal8Bit();
    v->carregarFiltro2d(falta.constData(), true);
    ASSERT_EQ(ouvinte.mensagens.size(), 1);
    EXPECT_TRUE(ouvinte.mensagens[0].startsWith(QLatin1String("msg.no-filter ")));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 77);

    // A save that cannot be made leaves the old file whole.
    const QByteArray dentro = QDir(pasta.path()).filePath(QStringLiteral("sem/pasta.f2d")).toLocal8Bit();
    v->salvarFiltro2d(dentro.constData());
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(dentro)));
    e.estudo.listener = &e.ouvinte;
}

TEST(ExibicaoCorte2d, CropClippingLeavesTheViewsOwnPairOut) {
    EstudoVistas e({1, 2, 3});
    const struct {
        CCorte2d* v;
        std::vector<int> planos;  // rows of the plane table, 1-based
    } casos[] = {{e.cortes->axial, {3, 4, 5, 6}}, {e.cortes->coronal, {1, 2, 5, 6}}, {e.cortes->sagital, {1, 2, 3, 4}}};
    const double caixa[6] = {10, 50, 12, 40, 8, 30};
    const double normais[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (const auto& c : casos) {
        auto im2 = ozra::teste::fantasma(16);
        c.v->setImagem(im2);
        c.v->setPlanoObliquo(caixa[0], caixa[1], caixa[2], caixa[3], caixa[4], caixa[5]);
        for (vtkImageResliceMapper* m : {c.v->mapper.Get(), c.v->mapper2.Get()}) {
            vtkPlaneCollection* pc = m->GetClippingPlanes();
            ASSERT_NE(pc, nullptr);
            ASSERT_EQ(pc->GetNumberOfItems(), 4) << c.v->ladoVista;
            for (int i = 0; i < 4; ++i) {
                const int linha = c.planos[i] - 1;
                double n[3], o[3];
                pc->GetItem(i)->GetNormal(n);
                pc->GetItem(i)->GetOrigin(o);
                for (int k = 0; k < 3; ++k) EXPECT_EQ(n[k], normais[linha][k]);
                for (int k = 0; k < 3; ++k) EXPECT_EQ(o[k], caixa[2 * k + (linha % 2)]);
            }
        }
        c.v->removerRecortes();
        EXPECT_EQ(c.v->mapper->GetClippingPlanes()->GetNumberOfItems(), 0);
        EXPECT_EQ(c.v->mapper2->GetClippingPlanes()->GetNumberOfItems(), 0);
        c.v->setImagem(nullptr);
    }
    // The filtered slice carries copies of the planes; on the screen the
    // cube is cut at the box's x = 30 while the plain slice is not.
    CCorte2d* v = e.cortes->axial;
    e.estudo.modoAngulacao = 1;
    e.cortes->propriedade->SetColorWindow(2000);
    e.cortes->propriedade->SetColorLevel(1000);
    e.cortes->moverCortes(32, 32, 32);
    v->resetarCamera();
    v->setNivelNitidez(1);
    v->setPlanoObliquo(0, 30, 0, 64, 0, 64);
    v->renderizar();
    ASSERT_EQ(v->imagem->GetMapper(), v->sliceMapper.Get());
    EXPECT_EQ(v->sliceMapper->GetClippingPlanes()->GetNumberOfItems(), 4);
    EXPECT_NE(v->sliceMapper->GetClippingPlanes()->GetItem(0), v->mapper->GetClippingPlanes()->GetItem(0));
    auto q = quadro(v->janela);
    EXPECT_GE(cinzaEm(v, q, 25, 32, 32), 120);
    EXPECT_LE(cinzaEm(v, q, 40, 32, 32), 5);
    v->removerRecortes();
    v->renderizar();
    q = quadro(v->janela);
    EXPECT_GE(cinzaEm(v, q, 40, 32, 32), 120);
}

}  // namespace

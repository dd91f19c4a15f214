// The 3D view's voxel tools on phantoms built here: the airway marking
// along a curve, the threshold subtraction inside the crop box, the density
// cube, the 27-voxel mean and the enlarged volume.
#include "ApoioVista3d.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "stores/CAtor.h"
#include "stores/Filtro.h"
#include "stores/ItemTemplate.h"
#include "stores/Template.h"
#include "support/LimiteGravacao.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"

#include <QFileInfo>

#include <vtkColorTransferFunction.h>
#include <vtkMetaImageReader.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolumeProperty.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ozra::teste;

namespace {

constexpr short kTecido = 40, kAr = -1000;

/// A volume of tissue with an air cavity: `ar(x, y, z)` in world mm tells
/// which voxels are air. Origin 0.
vtkSmartPointer<vtkImageData> cavidade(const double tamanho[3], const double s[3],
                                       const std::function<short(double, double, double)>& valor,
                                       int tipo = VTK_SHORT) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    const int n[3] = {int(tamanho[0] / s[0]), int(tamanho[1] / s[1]), int(tamanho[2] / s[2])};
    img->SetDimensions(n[0], n[1], n[2]);
    img->SetSpacing(s[0], s[1], s[2]);
    img->AllocateScalars(tipo, 1);
    for (int z = 0; z < n[2]; ++z)
        for (int y = 0; y < n[1]; ++y)
            for (int x = 0; x < n[0]; ++x)
                img->SetScalarComponentFromDouble(x, y, z, 0, valor(x * s[0], y * s[1], z * s[2]));
    return img;
}

/// The study with its 3D view, its element list and its three slice views
/// in off-screen windows; the messages go to a scripted seam.
struct EstudoVoxel {
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    EstudoVista e;
    std::unique_ptr<CCortesMPR> cortes;
    QList<vtkSmartPointer<vtkRenderWindow>> janelas;

    explicit EstudoVoxel(vtkImageData* imagem) : e(imagem) {
        aplicacao();
        e.estudo->setListener(&e.ouvinte);
        e.estudo->imagemBruta = imagem;
        cortes = cortesForaDaTela(e.estudo.get(), janelas);
        // A filter layer (as a binary filter gives), so that the airway ramp
        // has one to join.
        auto osso = std::make_unique<Filtro>();
        osso->color = {PontoCor{-1000, 0, 0, 0, 0.5, 0}, PontoCor{500, 0, 0, 0, 0.5, 0},
                       PontoCor{1000, 1, 1, 1, 0.5, 0}, PontoCor{3000, 1, 1, 1, 0.5, 0}};
        osso->scalarOpacity = {PontoOpacidade{-1000, 0, 0.5, 0}, PontoOpacidade{500, 0, 0.5, 0},
                               PontoOpacidade{1000, 1, 0.5, 0}, PontoOpacidade{3000, 1, 0.5, 0}};
        e.vista->usarCopiaUnica(std::move(osso));
        e.vista->aplicarCamadas(false, true, true, false);
    }
    ~EstudoVoxel() {
        e.estudo->cortes = nullptr;
        cortes.reset();
        CInteracaoUsuario::instalar(anterior);
    }

    /// A curve element through `pontos` (world mm), drawn in that order.
    CAtor* curva(const QList<std::array<double, 3>>& pontos) {
        CAtor* a = e.estudo->elementos->adicionarCurva(QStringLiteral("Vias"));
        for (const auto& p : pontos) {
            ItemTemplate it;
            it.x = p[0];
            it.y = p[1];
            it.z = p[2];
            a->curva->itens.append(it);
        }
        return a;
    }
};

/// The centre of the S-shaped tube at height z: it bends 15 mm in y between
/// z = 8 and z = 48.
double centroS(double z) {
    const double t = std::clamp((z - 8) / 40, 0.0, 1.0);
    return 17.5 + 15 * (3 * t * t - 2 * t * t * t);
}

struct Cavidade {
    const char* nome;
    double s[3];
    bool emS;
    bool estreita;  // narrowed to half its width in the middle
};

short valorCavidade(const Cavidade& c, double x, double y, double z) {
    if (z < 8 || z >= 48) return kTecido;
    const double cy = c.emS ? centroS(z) : 25.0;
    double escala = 1;
    if (c.estreita) escala = 1 - 0.5 * std::exp(-std::pow((z - 28) / 5, 2));
    const double a = 7 * escala, b = 4.5 * escala;
    const double u = (x - 30) / a, v = (y - cy) / b;
    return u * u + v * v <= 1 ? kAr : kTecido;
}

/// Air voxels of slice k of the study image.
long arNaFatia(vtkImageData* img, int k) {
    const int* d = img->GetDimensions();
    long n = 0;
    for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x)
            if (img->GetScalarComponentAsDouble(x, y, k, 0) == kAr) ++n;
    return n;
}

}  // namespace

// The airway volume of each phantom, drawn upwards and downwards, is the
// cavity's voxels over the scanned slices; each slice's air is marked
// 18000 + its count; the narrowest slice is found and shown.
TEST(FerramentasVoxel, AirwayVolumeOfEachCavityWhicheverWayTheCurveIsDrawn) {
    const Cavidade casos[] = {
        {"elliptic cylinder at 0.4 mm", {0.4, 0.4, 0.4}, false, false},
        {"elliptic cylinder at 0.3 x 0.3 x 0.5 mm", {0.3, 0.3, 0.5}, false, false},
        {"S-shaped tube bending 15 mm in y", {0.4, 0.4, 0.4}, true, false},
        {"cylinder narrowed in its middle", {0.4, 0.4, 0.4}, false, true},
    };
    const double tamanho[3] = {60, 50, 56};
    for (const Cavidade& c : casos) {
        auto img = cavidade(tamanho, c.s, [&](double x, double y, double z) { return valorCavidade(c, x, y, z); });
        for (const bool subindo : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (subindo ? ", drawn upwards" : ", drawn downwards"));
            EstudoVoxel t(img);
            QList<std::array<double, 3>> pontos;
            for (double z = 12; z <= 44.01; z += 4) pontos.append({30, c.emS ? centroS(z) : 25.0, z});
            if (!subindo) std::reverse(pontos.begin(), pontos.end());
            t.curva(pontos);
            t.e.vista->executarFerramentaVolume(1, 100);

            // The scanned slices: from the lower end's slice to the higher's.
            const int k0 = int(12 / c.s[2]), k1 = int(44 / c.s[2]);
            const double vv = c.s[0] * c.s[1] * c.s[2];
            long total = 0, menor = std::numeric_limits<long>::max(), maior = 0;
            int fatiaMenor = -1;
            for (int k = k0; k <= k1; ++k) {
                const long n = arNaFatia(img, k);
                total += n;
                if (n < menor) {
                    menor = n;
                    fatiaMenor = k;
                }
                maior = std::max(maior, n);
            }
            ASSERT_GT(total, 0);
            const double esperado = total * vv / 1000;  // cm³
            EXPECT_NEAR(t.e.vista->volumeVias / 1000, esperado, esperado * 0.01);
            EXPECT_EQ(t.e.vista->contagemMinima, menor);
            EXPECT_EQ(t.e.vista->contagemMaxima, maior);
            EXPECT_EQ(t.e.vista->baseMarcacao, 18000);
            EXPECT_EQ(t.e.vista->contagemMedia, (menor + maior) / 2);
            EXPECT_EQ(t.e.vista->quartoFaixa, (maior - menor) / 4);
            EXPECT_EQ(t.e.vista->fatiaMinimaVias, fatiaMenor);
            EXPECT_NEAR(t.cortes->axial->posicaoCorte(), fatiaMenor * c.s[2], 1e-6);

            // The marks: 18000 + the slice's count on its air, nothing on
            // tissue, nothing outside the scanned slices.
            vtkImageData* m = t.e.estudo->imagemSegundoVolume();
            ASSERT_NE(m, nullptr);
            ASSERT_NE(m, img.Get());
            const int* d = m->GetDimensions();
            for (const int k : {k0, (k0 + k1) / 2, k1, k0 - 1, k1 + 1}) {
                const long n = arNaFatia(img, k);
                const bool varrida = k >= k0 && k <= k1;
                long marcados = 0, errados = 0;
                for (int y = 0; y < d[1]; ++y)
                    for (int x = 0; x < d[0]; ++x) {
                        const double antes = img->GetScalarComponentAsDouble(x, y, k, 0);
                        const double agora = m->GetScalarComponentAsDouble(x, y, k, 0);
                        if (varrida && antes == kAr) {
                            if (agora == 18000 + n)
                                ++marcados;
                            else
                                ++errados;
                        } else if (agora != antes) {
                            ++errados;
                        }
                    }
                EXPECT_EQ(errados, 0) << "slice " << k;
                if (varrida) {
                    EXPECT_EQ(marcados, n) << "slice " << k;
                }
            }

            // "Volume2" is listed and the ramp is in the second volume's
            // transfer functions: red at the narrowest count, blue at the
            // widest.
            bool listado = false;
            for (const CAtor* a : t.e.estudo->elementos->elementos) listado |= a && a->nome == "Volume2";
            EXPECT_TRUE(listado);
            ASSERT_TRUE(t.e.estudo->volume2);
            vtkVolumeProperty* p = t.e.estudo->volume2->GetProperty();
            ASSERT_NE(p, nullptr);
            if (c.estreita) {
                ASSERT_LT(menor * 2, maior);
                double cor[3];
                p->GetRGBTransferFunction(0)->GetColor(18000 + menor, cor);
                EXPECT_NEAR(cor[0], 1, 1e-6);
                EXPECT_NEAR(cor[2], 0, 1e-6);
                p->GetRGBTransferFunction(0)->GetColor(18000 + maior, cor);
                EXPECT_NEAR(cor[2], 1, 1e-6);
                EXPECT_NEAR(cor[0], 0, 1e-6);
                EXPECT_NEAR(p->GetScalarOpacity(0)->GetValue(18000 + maior), 0.5, 1e-6);
            }
        }
    }
}

// A slice whose window holds nothing in range counts 0, becomes the
// narrowest and marks nothing; tolerance 0 marks only the seed's value.
TEST(FerramentasVoxel, AirwayEmptySlicesAndToleranceZero) {
    const double s[3] = {0.5, 0.5, 0.5};
    const double tamanho[3] = {60, 50, 40};
    // Air from z 5 to 25 mm; its left half at -990.
    auto img = cavidade(tamanho, s, [](double x, double y, double z) -> short {
        if (z < 5 || z >= 25) return kTecido;
        const double u = (x - 30) / 7, v = (y - 25) / 4.5;
        if (u * u + v * v > 1) return kTecido;
        return x < 30 ? -990 : kAr;
    });
    {
        SCOPED_TRACE("the curve goes on above the air");
        EstudoVoxel t(img);
        t.curva({{{30.5, 25, 10}}, {{30.5, 25, 20}}, {{30.5, 25, 34}}});
        t.e.vista->executarFerramentaVolume(1, 100);
        EXPECT_EQ(t.e.vista->contagemMinima, 0);
        EXPECT_EQ(t.e.vista->fatiaMinimaVias, int(25 / s[2]));  // the first slice above the air
        vtkImageData* m = t.e.estudo->imagemSegundoVolume();
        ASSERT_NE(m, nullptr);
        const int* d = m->GetDimensions();
        long mudados = 0;
        for (int k = int(25 / s[2]); k <= int(34 / s[2]); ++k)
            for (int y = 0; y < d[1]; ++y)
                for (int x = 0; x < d[0]; ++x)
                    mudados += m->GetScalarComponentAsDouble(x, y, k, 0) != img->GetScalarComponentAsDouble(x, y, k, 0);
        EXPECT_EQ(mudados, 0);
        EXPECT_GT(t.e.vista->volumeVias, 0);
    }
    {
        SCOPED_TRACE("tolerance 0");
        EstudoVoxel t(img);
        // Through the widest column of the -1000 half, which the y search
        // follows.
        t.curva({{{30.25, 25, 10}}, {{30.25, 25, 20}}});
        t.e.vista->executarFerramentaVolume(1, 0);
        long iguais = 0;
        for (int k = int(10 / s[2]); k <= int(20 / s[2]); ++k) {
            const int* d = img->GetDimensions();
            for (int y = 0; y < d[1]; ++y)
                for (int x = 0; x < d[0]; ++x) iguais += img->GetScalarComponentAsDouble(x, y, k, 0) == kAr;
        }
        EXPECT_NEAR(t.e.vista->volumeVias, iguais * s[0] * s[1] * s[2], 1e-6);
        // Tolerance 100 takes the -990 half too.
        EstudoVoxel u(img);
        u.curva({{{30.25, 25, 10}}, {{30.25, 25, 20}}});
        u.e.vista->executarFerramentaVolume(1, 100);
        EXPECT_GT(u.e.vista->volumeVias, t.e.vista->volumeVias * 1.5);
    }
}

// A study of unsigned voxels gets the warning and is still scanned (its
// values read as signed 16-bit).
TEST(FerramentasVoxel, AirwayWarnsAboutUnsignedVoxelsAndStillRuns) {
    const double s[3] = {0.5, 0.5, 0.5};
    const double tamanho[3] = {60, 50, 40};
    auto img = cavidade(
        tamanho, s,
        [](double x, double y, double z) -> short {
            const double u = (x - 30) / 7, v = (y - 25) / 4.5;
            return z >= 5 && z < 35 && u * u + v * v <= 1 ? 0 : 1040;
        },
        VTK_UNSIGNED_SHORT);
    EstudoVoxel t(img);
    t.curva({{{30, 25, 10}}, {{30, 25, 30}}});
    t.e.vista->executarFerramentaVolume(1, 100);
    ASSERT_EQ(t.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(t.roteiro.mostradas.first().texto == "Check DICOM data type" ||
                t.roteiro.mostradas.first().texto == "Verifique tipo de dados do DICOM");
    EXPECT_GT(t.e.vista->volumeVias, 0);
    // The same on a signed study: no warning.
    auto assinada = cavidade(tamanho, s, [](double x, double y, double z) -> short {
        const double u = (x - 30) / 7, v = (y - 25) / 4.5;
        return z >= 5 && z < 35 && u * u + v * v <= 1 ? 0 : 1040;
    });
    EstudoVoxel a(assinada);
    a.curva({{{30, 25, 10}}, {{30, 25, 30}}});
    a.e.vista->executarFerramentaVolume(1, 100);
    EXPECT_TRUE(a.roteiro.mostradas.isEmpty());
    EXPECT_DOUBLE_EQ(a.e.vista->volumeVias, t.e.vista->volumeVias);
}

// Without a curve element nothing is marked.
TEST(FerramentasVoxel, AirwayWithoutACurveMarksNothing) {
    const double s[3] = {1, 1, 1};
    const double tamanho[3] = {20, 20, 20};
    auto img = cavidade(tamanho, s, [](double, double, double) -> short { return kAr; });
    EstudoVoxel t(img);
    t.e.vista->executarFerramentaVolume(1, 100);
    EXPECT_EQ(t.e.vista->volumeVias, 0);
    EXPECT_EQ(t.e.estudo->imagemSegundoVolume(), nullptr);
}

// The density cube of 10 mm around the crossing (30, 40, 50): the crop box
// and the crop switch, and the means of a phantom whose value is x + y + z.
TEST(FerramentasVoxel, DensityCubeSetsTheCropBoxAndSwitchesTheCropOn) {
    const double s[3] = {1, 1, 1};
    const double tamanho[3] = {64, 64, 64};
    auto img = cavidade(tamanho, s, [](double x, double y, double z) -> short { return short(x + 2 * y + 3 * z); });
    EstudoVoxel t(img);
    t.cortes->sagital->setPosicaoCorte(30);
    t.cortes->coronal->setPosicaoCorte(40);
    t.cortes->axial->setPosicaoCorte(50);
    ASSERT_FALSE(t.e.estudo->recorteLigado);
    QString texto = QStringLiteral("antes\n");
    t.e.vista->calcularDensidades(10, &texto);
    const double* b = t.cortes->caixaRecorte;
    EXPECT_DOUBLE_EQ(b[0], 25);
    EXPECT_DOUBLE_EQ(b[2], 35);
    EXPECT_DOUBLE_EQ(b[1], 35);
    EXPECT_DOUBLE_EQ(b[3], 45);
    EXPECT_DOUBLE_EQ(b[4], 45);
    EXPECT_DOUBLE_EQ(b[5], 55);
    EXPECT_TRUE(t.e.estudo->recorteLigado);
    EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("ignorarRecorte")), QStringLiteral("S"));
    // Mean of x + 2y + 3z over the box 25..35 × 35..45 × 45..55, and over its
    // planes through the crossing: 30 + 80 + 150 in each.
    EXPECT_EQ(texto, QStringLiteral("antes\nDensidade Media : 260\n\nDensidade Coronal : 260\nDensidade Sagital : "
                                    "260\nDensidade Axial : 260\n"));
    // Off-centre planes tell the planes apart.
    t.cortes->sagital->setPosicaoCorte(31);
    texto.clear();
    t.e.vista->calcularDensidades(10, &texto);
    EXPECT_TRUE(texto.contains("Densidade Sagital : 261\n")) << texto.toStdString();
}

TEST(FerramentasVoxel, BoxAndNeighbourhoodMeans) {
    const double s[3] = {1, 1, 1};
    const double tamanho[3] = {8, 8, 8};
    auto img = cavidade(tamanho, s, [](double x, double, double) -> short { return short(10 * x); });
    // Interior: the mean of 10x over x-1..x+1.
    EXPECT_DOUBLE_EQ(CVolume3d::mediaVizinhanca(img, 3, 3, 3), 30);
    // On any border, a missing neighbour makes it not a number.
    for (const auto& p : {std::array<int, 3>{0, 3, 3}, {3, 7, 3}, {3, 3, 0}, {7, 7, 7}})
        EXPECT_TRUE(std::isnan(CVolume3d::mediaVizinhanca(img, p[0], p[1], p[2]))) << p[0] << p[1] << p[2];
    // The box counts only voxels that exist: x 6..9 holds 6 and 7.
    EXPECT_DOUBLE_EQ(CVolume3d::mediaCaixa(6, 9, 0, 0, 0, 0, img, "short"), 65);
    EXPECT_TRUE(std::isnan(CVolume3d::mediaCaixa(9, 12, 0, 0, 0, 0, img, "short")));
    EXPECT_TRUE(std::isnan(CVolume3d::mediaCaixa(0, 3, 0, 3, 0, 3, img, "float")));
}

// The subtraction changes voxels in range inside the crop box only.
TEST(FerramentasVoxel, BandSubtractionOnlyInsideTheCropBox) {
    const double s[3] = {1, 1, 1};
    const double tamanho[3] = {32, 32, 32};
    auto img = cavidade(tamanho, s, [](double x, double, double) -> short { return x < 16 ? 6000 : 30000; });
    EstudoVoxel t(img);
    double* b = t.cortes->caixaRecorte;  // xmin, ymin, xmax, ymax, zmin, zmax
    b[0] = 4;
    b[2] = 24;
    b[1] = 8;
    b[3] = 20;
    b[4] = 2;
    b[5] = 10;
    t.e.vista->subtrairFaixa(5000, 25000, 5000);
    vtkImageData* ed = t.e.vista->imagemEditada;
    ASSERT_NE(ed, nullptr);
    ASSERT_NE(ed, img.Get());
    long fora = 0, dentroSub = 0, dentroFaixa = 0, dentroFora = 0;
    for (int z = 0; z < 32; ++z)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const double v = ed->GetScalarComponentAsDouble(x, y, z, 0);
                const double o = img->GetScalarComponentAsDouble(x, y, z, 0);
                const bool naCaixa = x >= 4 && x < 24 && y >= 8 && y < 20 && z >= 2 && z < 10;
                if (!naCaixa) {
                    fora += v != o;
                } else if (o == 6000) {
                    ++dentroFaixa;
                    dentroSub += v == 1000;
                } else {
                    dentroFora += v != o;  // 30000 is outside the band
                }
            }
    EXPECT_EQ(fora, 0);
    EXPECT_EQ(dentroFora, 0);
    EXPECT_EQ(dentroFaixa, 12L * 12 * 8);
    EXPECT_EQ(dentroSub, dentroFaixa);
    // The study's image is not touched; the 3D view shows the edited one.
    EXPECT_EQ(img->GetScalarComponentAsDouble(5, 9, 3, 0), 6000);
    EXPECT_EQ(t.e.estudo->mapperVolume->GetInput(), ed);
}

// The enlarged volume: 100 voxels of -1500 after each axis, moved to the
// study's volume name unless that exists, and the reopen message; a failed
// write is told and keeps the folder's files.
TEST(FerramentasVoxel, EnlargedVolumeBesideTheStudyVolume) {
    const double s[3] = {1, 1, 1};
    const double tamanho[3] = {6, 5, 4};
    auto img = cavidade(tamanho, s, [](double x, double, double) -> short { return short(x); });
    const QString pasta = pastaPessoal() + QStringLiteral("/estudo-mha");
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    const struct {
        const char* nome;
        bool dquzAntes;
        bool falhar;
    } casos[] = {
        {"no Volume.dquz yet", false, false}, {"beside Volume.dquz", true, false}, {"the write fails", true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(pasta + "/Volume.mha");
        QFile::remove(pasta + "/Volume.dquz");
        if (c.dquzAntes) gravarArquivo(pasta + "/Volume.dquz", "antigo");
        EstudoVoxel t(img);
        t.e.estudo->pastaCaso = pasta;
        t.e.ouvinte.mensagens.clear();
        t.e.ouvinte.controles.clear();
        bool ok;
        {
            LimiteGravacao limite(c.falhar ? 1000 : RLIM_INFINITY);
            ok = t.e.vista->salvarMha();
        }
        EXPECT_EQ(ok, !c.falhar);
        ASSERT_EQ(t.e.ouvinte.controles.size(), 1);
        EXPECT_EQ(t.e.ouvinte.controles.first() == "msg.abrirNovamente", !c.falhar);
        if (c.dquzAntes) {
            EXPECT_EQ(lerArquivo(pasta + "/Volume.dquz"), QByteArray("antigo"));
        }
        const QStringList restos = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
        if (c.falhar) {
            EXPECT_FALSE(QFile::exists(pasta + "/Volume.mha"));
            EXPECT_EQ(restos, QStringList{"Volume.dquz"});
            continue;
        }
        const QString feito = c.dquzAntes ? pasta + "/Volume.mha" : pasta + "/Volume.dquz";
        EXPECT_EQ(restos, c.dquzAntes ? (QStringList{"Volume.dquz", "Volume.mha"}) : QStringList{"Volume.dquz"});
        if (!c.dquzAntes) {
            // Moved: read it under a MetaImage name.
            ASSERT_TRUE(QFile::copy(feito, pasta + "/leitura.mha"));
        }
        vtkNew<vtkMetaImageReader> leitor;
        const QByteArray nome = QFile::encodeName(c.dquzAntes ? feito : pasta + "/leitura.mha");
        leitor->SetFileName(nome.constData());
        leitor->Update();
        const int* d = leitor->GetOutput()->GetDimensions();
        EXPECT_EQ(d[0], 106);
        EXPECT_EQ(d[1], 105);
        EXPECT_EQ(d[2], 104);
        EXPECT_EQ(leitor->GetOutput()->GetScalarComponentAsDouble(5, 4, 3, 0), 5);
        EXPECT_EQ(leitor->GetOutput()->GetScalarComponentAsDouble(6, 4, 3, 0), -1500);
        EXPECT_EQ(leitor->GetOutput()->GetScalarComponentAsDouble(2, 2, 100, 0), -1500);
        QFile::remove(pasta + "/leitura.mha");
    }
}

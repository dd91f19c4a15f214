// The gradients of a shaded frame prepared off the UI thread: the numbers
// are VTK's own (every voxel, against vtkFixedPointVolumeRayCastMapper's
// computation), the workers run off the calling thread, a second start is
// refused, a failing worker is reported, a cancel hands back nothing; the
// study's mapper draws a coarse unshaded frame while they are prepared and
// then the very frame VTK draws when it computes them in the render; the
// still frame samples every half of the smallest spacing and draws a phantom
// sphere without wood-grain rings.
#include "ApoioGradientes.h"
#include "ApoioVista3d.h"
#include "platform/PrioridadeThread.h"
#include "support/SobSanitizador.h"
#include "views/volume3d/PreparoGradientes.h"
#include "views/volume3d/vtkEspacoVazioPreparado.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "views/volume3d/vtkRayCastSombreado.h"

#include <gtest/gtest.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkDataArray.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkSphericalDirectionEncoder.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolumeProperty.h>
#include <vtkVolumeRayCastSpaceLeapingImageFilter.h>
#include <vtkWeakPointer.h>

#include <QElapsedTimer>
#include <QImage>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace ozra::teste;
using ozra::cena::GeometriaGradientes;
using ozra::cena::PreparoGradientes;

namespace {

/// VTK's ray caster with its own gradient computation reachable.
class RayCastReferencia : public vtkFixedPointVolumeRayCastMapper {
public:
    static RayCastReferencia* New();
    vtkTypeMacro(RayCastReferencia, vtkFixedPointVolumeRayCastMapper);
    void calcular(vtkVolume* v) {
        CurrentScalars = GetInput()->GetPointData()->GetScalars();
        ComputeGradients(v);
    }
    unsigned short normal(vtkIdType i, vtkIdType fatia) const { return GradientNormal[i / fatia][i % fatia]; }
    unsigned char magnitude(vtkIdType i, vtkIdType fatia) const { return GradientMagnitude[i / fatia][i % fatia]; }
};
vtkStandardNewMacro(RayCastReferencia);

/// Noise over a sphere of another value and a ramp, or a constant.
vtkSmartPointer<vtkImageData> voxels(int tipo, const int d[3], const double s[3], bool constante) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(d[0], d[1], d[2]);
    img->SetSpacing(s[0], s[1], s[2]);
    img->AllocateScalars(tipo, 1);
    vtkDataArray* a = img->GetPointData()->GetScalars();
    unsigned semente = 7;
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                semente = semente * 1664525u + 1013904223u;
                const double r = std::hypot(std::hypot(x - d[0] / 2.0, y - d[1] / 2.0), z - d[2] / 2.0);
                double v = (r < d[0] / 3.0 ? 180 : 20 + 2 * x) + (semente >> 28);
                if (tipo == VTK_SHORT) v = v * 7 - 500;
                if (constante) v = 42;
                a->SetComponent(x + vtkIdType(d[0]) * (y + vtkIdType(d[1]) * z), 0, v);
            }
    return img;
}

TEST(Gradientes, PreparedGradientsAreVtksOwnForEveryVoxel) {
    const struct {
        const char* nome;
        int tipo;
        int dim[3];
        double espacamento[3];
        int blocos;
        bool independentes;
        bool constante;
    } casos[] = {
        {"short, one block, anisotropic", VTK_SHORT, {37, 29, 23}, {0.3, 0.4, 0.5}, 1, true, false},
        {"short, three blocks", VTK_SHORT, {37, 29, 23}, {0.3, 0.4, 0.5}, 3, true, false},
        {"short, eight blocks of eight slices", VTK_SHORT, {40, 30, 64}, {0.25, 0.25, 0.25}, 8, true, false},
        {"unsigned char, four blocks", VTK_UNSIGNED_CHAR, {33, 31, 20}, {1, 1, 2}, 4, true, false},
        {"unsigned short, two blocks", VTK_UNSIGNED_SHORT, {24, 20, 18}, {0.5, 0.3, 0.3}, 2, true, false},
        {"dependent components", VTK_SHORT, {20, 20, 16}, {1, 1, 1}, 2, false, false},
        {"constant volume", VTK_SHORT, {16, 16, 12}, {1, 1, 1}, 2, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        vtkSmartPointer<vtkImageData> img = voxels(c.tipo, c.dim, c.espacamento, c.constante);
        auto volume = vtkSmartPointer<vtkVolume>::New();
        auto propriedade = vtkSmartPointer<vtkVolumeProperty>::New();
        propriedade->SetIndependentComponents(c.independentes);
        volume->SetProperty(propriedade);
        auto vtk = vtkSmartPointer<RayCastReferencia>::New();
        vtk->SetNumberOfThreads(c.blocos);
        vtk->SetInputData(img);
        vtk->calcular(volume);

        GeometriaGradientes g;
        std::copy(c.dim, c.dim + 3, g.dimensoes);
        std::copy(c.espacamento, c.espacamento + 3, g.espacamento);
        img->GetPointData()->GetScalars()->GetRange(g.faixa, 0);
        g.blocos = c.blocos;
        g.independentes = c.independentes;
        ASSERT_TRUE(ozra::cena::gradientesSuportados(c.tipo, 1, g));
        // By the workers, several of them, as the mapper asks for them.
        PreparoGradientes preparo(img->GetPointData()->GetScalars(), g);
        ASSERT_TRUE(preparo.iniciar([](bool) {}, 3));
        preparo.aguardar();
        ASSERT_TRUE(preparo.concluido());
        std::unique_ptr<unsigned short[]> normais(preparo.tomarNormais());
        std::unique_ptr<unsigned char[]> magnitudes(preparo.tomarMagnitudes());
        ASSERT_TRUE(normais && magnitudes);
        EXPECT_FALSE(preparo.tomarNormais()) << "handed over once";

        const vtkIdType fatia = vtkIdType(c.dim[0]) * c.dim[1];
        const vtkIdType n = fatia * c.dim[2];
        vtkIdType normaisDiferentes = 0, magnitudesDiferentes = 0;
        for (vtkIdType i = 0; i < n; ++i) {
            normaisDiferentes += normais[i] != vtk->normal(i, fatia);
            magnitudesDiferentes += magnitudes[i] != vtk->magnitude(i, fatia);
        }
        EXPECT_EQ(normaisDiferentes, 0) << "of " << n;
        EXPECT_EQ(magnitudesDiferentes, 0) << "of " << n;
    }
    // What VTK would read before the first slice, and what the workers do
    // not read, is left to VTK.
    GeometriaGradientes poucas;
    poucas.dimensoes[0] = poucas.dimensoes[1] = 8;
    poucas.dimensoes[2] = 15;
    poucas.blocos = 8;
    EXPECT_FALSE(ozra::cena::gradientesSuportados(VTK_SHORT, 1, poucas));
    poucas.dimensoes[2] = 16;
    EXPECT_TRUE(ozra::cena::gradientesSuportados(VTK_SHORT, 1, poucas));
    EXPECT_FALSE(ozra::cena::gradientesSuportados(VTK_INT, 1, poucas));
    EXPECT_FALSE(ozra::cena::gradientesSuportados(VTK_SIGNED_CHAR, 1, poucas));
    EXPECT_FALSE(ozra::cena::gradientesSuportados(VTK_FLOAT, 1, poucas));
    EXPECT_FALSE(ozra::cena::gradientesSuportados(VTK_SHORT, 2, poucas));
}

TEST(Gradientes, TheValuesAnOpacityFunctionMayShowAreItsStretchesNotZeroWidenedByTheMargin) {
    using ozra::cena::FaixasVisiveis;
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* nome;
        std::vector<std::array<double, 2>> pontos;
        bool clamping;
        double folga;
        std::vector<std::array<double, 3>> consultas;  // minimum, maximum, visible
    };
    const Caso casos[] = {
        {"bone from 500, clamped",
         {{-1000, 0}, {500, 0}, {1000, 1}, {3000, 1}},
         true,
         0,
         {{-1000, 400, 0}, {-1000, 600, 1}, {499, 499, 0}, {500, 500, 1}, {4000, 5000, 1}, {-inf, -2000, 0}}},
        {"bone from 500, not clamped",
         {{-1000, 0}, {500, 0}, {1000, 1}, {3000, 1}},
         false,
         0,
         {{3000, 3000, 1}, {3001, 5000, 0}, {-1000, 400, 0}}},
        {"widened by 10", {{-1000, 0}, {500, 0}, {1000, 1}}, true, 10, {{-1000, 489, 0}, {-1000, 491, 1}}},
        {"a bump and a ramp",
         {{0, 0}, {100, 0.5}, {200, 0}, {1000, 0}, {1200, 0.3}},
         true,
         0,
         {{150, 160, 1}, {300, 900, 0}, {201, 999, 0}, {199, 201, 1}, {5000, 6000, 1}, {-50, -1, 0}}},
        {"one point, clamped", {{0, 0.5}}, true, 0, {{-5000, -4000, 1}, {7000, 8000, 1}}},
        {"one point, not clamped", {{0, 0.5}}, false, 0, {{-5000, -1, 0}, {-1, 1, 1}, {1, 8000, 0}}},
        {"no point", {}, true, 0, {{-inf, inf, 0}}},
        {"a negative opacity", {{0, -0.1}, {10, 0}, {20, 0}}, true, 0, {{5, 5, 1}, {11, 19, 0}, {-9, -1, 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = vtkSmartPointer<vtkPiecewiseFunction>::New();
        f->SetClamping(c.clamping);
        for (const auto& p : c.pontos) f->AddPoint(p[0], p[1]);
        const FaixasVisiveis faixas = FaixasVisiveis::daFuncao(f, c.folga);
        EXPECT_EQ(faixas.vazia(), c.pontos.empty());
        for (const auto& q : c.consultas) EXPECT_EQ(faixas.cruza(q[0], q[1]), q[2] != 0) << q[0] << " to " << q[1];
    }
    EXPECT_TRUE(FaixasVisiveis::todas().cruza(-inf, -inf));
    EXPECT_TRUE(FaixasVisiveis::todas().cruza(12, 13));
}

/// A bright ball (1800) of radius `raio` voxels at `centro` in a dark
/// volume (-1000) of 0.3 mm voxels, with a little noise when asked.
vtkSmartPointer<vtkImageData> bolaNoEscuro(const int d[3], const double centro[3], double raio, bool ruido) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(d[0], d[1], d[2]);
    img->SetSpacing(0.3, 0.3, 0.3);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(img->GetScalarPointer());
    unsigned semente = 3;
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                semente = semente * 1664525u + 1013904223u;
                const bool bola = std::hypot(std::hypot(x - centro[0], y - centro[1]), z - centro[2]) < raio;
                *v++ = static_cast<short>((bola ? 1800 : -1000) + (ruido ? int(semente >> 27) : 0));
            }
    return img;
}

/// Whether each page wholly inside `bytes` bytes at `p` is resident.
std::vector<bool> paginasResidentes(const void* p, std::size_t bytes, std::uintptr_t& primeira) {
    const auto pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto inicio = (reinterpret_cast<std::uintptr_t>(p) + pagina - 1) & ~(pagina - 1);
    const auto fim = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(pagina - 1);
    primeira = inicio / pagina;
    std::vector<unsigned char> v(fim > inicio ? (fim - inicio) / pagina : 0);
    if (!v.empty() && ::mincore(reinterpret_cast<void*>(inicio), fim - inicio, v.data()) != 0) return {};
    return std::vector<bool>(v.begin(), v.end());
}

TEST(Gradientes, ThePagesOfRowsTheFrameCannotShowAreNeverMadeResident) {
    OZRA_PULAR_SOB_SANITIZADOR("which pages of a fresh buffer are resident");
    // Big enough that the normals get fresh pages of their own (not memory
    // the allocator used before): a small ball in a dark volume.
    const int d[3] = {512, 256, 136};
    const double centro[3] = {100, 60, 70};
    vtkSmartPointer<vtkImageData> img = bolaNoEscuro(d, centro, 9, false);
    GeometriaGradientes g;
    std::copy(d, d + 3, g.dimensoes);
    img->GetSpacing(g.espacamento);
    img->GetPointData()->GetScalars()->GetRange(g.faixa, 0);
    g.blocos = 8;
    g.magnitudes = false;
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(500, 0);
    opacidade->AddPoint(1000, 1);
    PreparoGradientes preparo(img->GetPointData()->GetScalars(), g, ozra::cena::FaixasVisiveis::daFuncao(opacidade, 1));
    ASSERT_TRUE(preparo.iniciar([](bool) {}, 4));
    preparo.aguardar();
    ASSERT_TRUE(preparo.concluido());
    std::unique_ptr<unsigned short[]> normais(preparo.tomarNormais());
    const auto linhas = preparo.linhas();
    ASSERT_TRUE(normais && linhas);
    EXPECT_FALSE(preparo.tomarMagnitudes()) << "none asked for";

    const std::size_t pagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t bytesLinha = std::size_t(d[0]) * sizeof(unsigned short);
    std::uintptr_t primeira = 0;
    const std::vector<bool> residentes = paginasResidentes(normais.get(), bytesLinha * d[1] * d[2], primeira);
    ASSERT_FALSE(residentes.empty());
    std::set<std::uintptr_t> comLinhas;
    for (std::size_t r = 0; r < linhas->calculada.size(); ++r)
        if (linhas->calculada[r])
            for (std::size_t b : {std::size_t(0), bytesLinha / 2, bytesLinha - 1})
                comLinhas.insert((reinterpret_cast<std::uintptr_t>(normais.get()) + r * bytesLinha + b) / pagina);
    std::size_t fora = 0, total = 0;
    for (std::size_t i = 0; i < residentes.size(); ++i) {
        total += residentes[i];
        fora += residentes[i] && !comLinhas.count(primeira + i);
    }
    EXPECT_EQ(fora, 0u) << "resident pages that hold no computed row";
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, residentes.size() / 50) << "a ball of 9 voxels in 512 x 256 x 136";
}

TEST(Gradientes, OnlyRowsTheOpacityCanShowAreComputedAsVtkDoesTheOthersStayOutOfMemoryAndAreCompletedLater) {
    // A small bright ball in a dark volume: most rows only see the dark.
    const int d[3] = {512, 48, 24};
    const double centro[3] = {300, 20, 12};
    vtkSmartPointer<vtkImageData> img = bolaNoEscuro(d, centro, 5, true);
    vtkDataArray* escalares = img->GetPointData()->GetScalars();
    auto volume = vtkSmartPointer<vtkVolume>::New();
    volume->SetProperty(vtkSmartPointer<vtkVolumeProperty>::New());
    auto vtk = vtkSmartPointer<RayCastReferencia>::New();
    vtk->SetNumberOfThreads(4);
    vtk->SetInputData(img);
    vtk->calcular(volume);

    GeometriaGradientes g;
    std::copy(d, d + 3, g.dimensoes);
    img->GetSpacing(g.espacamento);
    escalares->GetRange(g.faixa, 0);
    g.blocos = 4;
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(-1000, 0);
    opacidade->AddPoint(500, 0);
    opacidade->AddPoint(1000, 1);
    const auto faixas = ozra::cena::FaixasVisiveis::daFuncao(opacidade, 1);
    PreparoGradientes preparo(escalares, g, faixas);
    ASSERT_TRUE(preparo.iniciar([](bool) {}, 3));
    preparo.aguardar();
    ASSERT_TRUE(preparo.concluido());
    std::unique_ptr<unsigned short[]> normais(preparo.tomarNormais());
    std::unique_ptr<unsigned char[]> magnitudes(preparo.tomarMagnitudes());
    const std::shared_ptr<ozra::cena::LinhasGradientes> linhas = preparo.linhas();
    ASSERT_TRUE(normais && magnitudes && linhas);

    // Every voxel a cell of visible values reaches has its row computed,
    // with VTK's numbers; few rows are.
    const vtkIdType fatia = vtkIdType(d[0]) * d[1];
    const auto valor = [&](int x, int y, int z) {
        return static_cast<const short*>(img->GetScalarPointer())[x + d[0] * (y + vtkIdType(d[1]) * z)];
    };
    int rowsPrecisas = 0;
    vtkIdType diferentes = 0;
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y) {
            const std::size_t r = std::size_t(z) * d[1] + y;
            bool precisa = false;
            for (int x = 0; x < d[0] && !precisa; ++x)
                for (int cz = std::max(z - 1, 0); cz <= std::min(z, d[2] - 2) && !precisa; ++cz)
                    for (int cy = std::max(y - 1, 0); cy <= std::min(y, d[1] - 2) && !precisa; ++cy)
                        for (int cx = std::max(x - 1, 0); cx <= std::min(x, d[0] - 2) && !precisa; ++cx) {
                            int menor = 1 << 20, maior = -(1 << 20);
                            for (int k = 0; k < 8; ++k) {
                                const int w = valor(cx + (k & 1), cy + (k >> 1 & 1), cz + (k >> 2));
                                menor = std::min(menor, w);
                                maior = std::max(maior, w);
                            }
                            precisa = faixas.cruza(menor, maior);
                        }
            rowsPrecisas += precisa;
            if (precisa) {
                EXPECT_TRUE(linhas->calculada[r]) << "row " << y << " of slice " << z;
            }
            if (!linhas->calculada[r]) continue;
            for (int x = 0; x < d[0]; ++x) {
                const vtkIdType i = z * fatia + vtkIdType(y) * d[0] + x;
                diferentes += normais[i] != vtk->normal(i, fatia) || magnitudes[i] != vtk->magnitude(i, fatia);
            }
        }
    EXPECT_EQ(diferentes, 0);
    EXPECT_GT(rowsPrecisas, 0);
    EXPECT_LE(linhas->calculadas(), std::size_t(rowsPrecisas) * 2) << "the rows near the ball only";
    EXPECT_LT(linhas->calculadas(), linhas->calculada.size() / 4);
    EXPECT_EQ(linhas->faltantes(faixas), 0u);

    // A filter that shows every value completes the other rows into the
    // same arrays: the whole arrays are VTK's then.
    PreparoGradientes complemento(escalares, ozra::cena::FaixasVisiveis::todas(), linhas, normais.get(),
                                  magnitudes.get());
    EXPECT_TRUE(complemento.complemento());
    ASSERT_TRUE(complemento.iniciar([](bool) {}, 2));
    complemento.aguardar();
    ASSERT_TRUE(complemento.concluido());
    EXPECT_FALSE(complemento.tomarNormais()) << "the arrays stay the caller's";
    EXPECT_EQ(linhas->calculadas(), linhas->calculada.size());
    diferentes = 0;
    for (vtkIdType i = 0; i < fatia * d[2]; ++i)
        diferentes += normais[i] != vtk->normal(i, fatia) || magnitudes[i] != vtk->magnitude(i, fatia);
    EXPECT_EQ(diferentes, 0);
}

// The 3D view's work off the UI thread (the gradient workers, the shaded
// frame) gives way to every thread of the window: it runs in the idle class
// at the lowest nice value, and so do the threads it starts (VTK's ray
// casting threads); the thread that started it keeps its own.
TEST(Gradientes, TheThreeDViewsWorkRunsInTheIdleClassAndTheThreadsItStartsDoToo) {
    ASSERT_FALSE(ozra::plataforma::threadNoOcio());
    const int minha = ozra::plataforma::prioridadeDaThread();
    bool noOcio = false, filhaNoOcio = false;
    int prioridade = 0;
    std::thread([&] {
        ozra::cena::rebaixarPrioridade();
        noOcio = ozra::plataforma::threadNoOcio();
        prioridade = ozra::plataforma::prioridadeDaThread();
        std::thread([&] { filhaNoOcio = ozra::plataforma::threadNoOcio(); }).join();
    }).join();
    EXPECT_TRUE(noOcio);
    EXPECT_EQ(prioridade, 19);
    EXPECT_TRUE(filhaNoOcio) << "a thread the work starts runs as it does";
    EXPECT_FALSE(ozra::plataforma::threadNoOcio());
    EXPECT_EQ(ozra::plataforma::prioridadeDaThread(), minha) << "the caller keeps its own";
}

TEST(Gradientes, WorkersRunOffTheCallingThreadRefuseASecondStartReportAFailureAndACancelHandsBackNothing) {
    const int d[3] = {24, 24, 24};
    const double s[3] = {1, 1, 1};
    vtkSmartPointer<vtkImageData> img = voxels(VTK_SHORT, d, s, false);
    GeometriaGradientes g;
    std::copy(d, d + 3, g.dimensoes);
    img->GetPointData()->GetScalars()->GetRange(g.faixa, 0);
    g.blocos = 2;
    const int antes = PreparoGradientes::ativos();
    {
        // Off the calling thread, told once, with its result.
        std::mutex m;
        std::vector<std::thread::id> quem;
        std::vector<bool> resultados;
        PreparoGradientes p(img->GetPointData()->GetScalars(), g);
        EXPECT_EQ(PreparoGradientes::ativos(), antes + 1);
        {
            Portao portao;
            ASSERT_TRUE(p.iniciar([&](bool ok) {
                std::lock_guard<std::mutex> l(m);
                quem.push_back(std::this_thread::get_id());
                resultados.push_back(ok);
            }));
            ASSERT_TRUE(portao.aguardarAlguem());
            // A second start while the workers run is refused.
            EXPECT_FALSE(p.iniciar([](bool) {}));
            portao.abrir();
            p.aguardar();
        }
        ASSERT_EQ(quem.size(), 1u);
        EXPECT_NE(quem.front(), std::this_thread::get_id());
        EXPECT_TRUE(resultados.front());
        EXPECT_TRUE(p.concluido());
        EXPECT_FALSE(p.iniciar([](bool) {})) << "a finished work does not start again";
    }
    {
        // A cancel waits for the workers and hands back nothing.
        Portao portao;
        int avisos = 0;
        PreparoGradientes p(img->GetPointData()->GetScalars(), g);
        ASSERT_TRUE(p.iniciar([&](bool) { ++avisos; }));
        ASSERT_TRUE(portao.aguardarAlguem());
        p.cancelar();
        EXPECT_FALSE(p.concluido());
        EXPECT_FALSE(p.tomarNormais());
        EXPECT_FALSE(p.tomarMagnitudes());
        EXPECT_EQ(avisos, 0);
    }
    {
        // A worker that throws ends the work as failed.
        PreparoGradientes::definirGanchoFatia([](const std::atomic<bool>&) { throw std::runtime_error("no"); });
        std::vector<bool> resultados;
        std::mutex m;
        PreparoGradientes p(img->GetPointData()->GetScalars(), g);
        ASSERT_TRUE(p.iniciar([&](bool ok) {
            std::lock_guard<std::mutex> l(m);
            resultados.push_back(ok);
        }));
        p.aguardar();
        PreparoGradientes::definirGanchoFatia({});
        ASSERT_EQ(resultados.size(), 1u);
        EXPECT_FALSE(resultados.front());
        EXPECT_TRUE(p.falhou());
        EXPECT_FALSE(p.tomarNormais());
    }
    EXPECT_EQ(PreparoGradientes::ativos(), antes);
}

/// A bone sphere (2000 in 0) of radius 14 voxels in a 48 cube of 0.5 mm.
vtkSmartPointer<vtkImageData> esferaOsso() {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(48, 48, 48);
    img->SetSpacing(0.5, 0.5, 0.5);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int z = 0; z < 48; ++z)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) *p++ = std::hypot(std::hypot(x - 24.0, y - 22.0), z - 25.0) < 14 ? 2000 : 0;
    return img;
}

/// The study's 3D pane off screen with a shaded bone filter (and gradient
/// opacity when asked).
struct PaneSombreado {
    vtkSmartPointer<vtkImageData> imagem = esferaOsso();
    EstudoVista e{imagem};
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkRenderWindowInteractor> interador = vtkSmartPointer<vtkRenderWindowInteractor>::New();
    vtkMapperVolumeEstudo* mapper = vtkMapperVolumeEstudo::SafeDownCast(e.estudo->mapperVolume);
    int calculosVtk = 0;

    explicit PaneSombreado(bool opacidadeGradiente = false) {
        ligarPaneForaDaTela(e, janela, interador);
        TextoFiltro f = filtroOsso();
        f.shade = 1;
        if (opacidadeGradiente) {
            f.shade = 0;
            f.gradientes = {{{0, 0}}, {{40, 1}}, {{255, 1}}};
        }
        f.gravar(e.dados("osso-sombreado.flt"));
        e.vista->carregarFiltro(e.dados("osso-sombreado.flt"));
        e.vista->renderizador->AddVolume(e.estudo->volume);
        e.vista->posicionarCamera('A', false);
        e.vista->renderizador->GetActiveCamera()->Azimuth(30);
        e.vista->renderizador->GetActiveCamera()->Elevation(20);
        // VTK's own computation of the gradients, inside a render.
        auto contar = vtkSmartPointer<vtkCallbackCommand>::New();
        contar->SetClientData(this);
        contar->SetCallback(
            [](vtkObject*, unsigned long, void* d, void*) { ++static_cast<PaneSombreado*>(d)->calculosVtk; });
        mapper->GetRayCastSombreado()->AddObserver(vtkCommand::VolumeMapperComputeGradientsStartEvent, contar);
    }
    ~PaneSombreado() {
        e.vista->marcadorOrientacao = nullptr;
        janela->Finalize();
    }
    QImage quadro() {
        janela->Render();
        return mostrado();
    }
    /// What the window shows, not rendered again.
    QImage mostrado() {
        auto px = vtkSmartPointer<vtkUnsignedCharArray>::New();
        janela->GetPixelData(0, 0, kLadoPane - 1, kLadoPane - 1, 1, px);
        QImage q(kLadoPane, kLadoPane, QImage::Format_RGB32);
        for (int y = 0; y < kLadoPane; ++y)
            for (int x = 0; x < kLadoPane; ++x) {
                const unsigned char* c = px->GetPointer(3 * (x + kLadoPane * y));
                q.setPixel(x, kLadoPane - 1 - y, qRgb(c[0], c[1], c[2]));
            }
        return q;
    }
    /// The news of the prepared gradients, then of the full-quality frame
    /// cast off the UI thread: the study renders its window at each; what
    /// it shows in the end.
    QImage quadroFinal(FilaInterface& fila) {
        for (int i = 0; i < 4 && mapper->GetPreparando(); ++i)
            if (fila.drenar() == 0) break;
        EXPECT_FALSE(mapper->GetPreparando());
        return mostrado();
    }
    /// The study lets its volume go (as another open does): true when the
    /// mapper stopped its work and nothing of the voxels is held after.
    bool soltarVolume() {
        vtkWeakPointer<vtkDataArray> voxels = imagem->GetPointData()->GetScalars();
        e.estudo->estagioImagem->RemoveAllInputs();
        e.estudo->estagioImagem->GetOutputDataObject(0)->ReleaseData();
        mapper->LiberarVolume();
        const bool parou = !mapper->GetPreparando() && PreparoGradientes::ativos() == 0;
        imagem = nullptr;
        e.estudo->volume->SetMapper(nullptr);
        return parou && !voxels;
    }
    /// The frame VTK draws when it computes the gradients in the render.
    QImage quadroSincrono() {
        mapper->SetPreparoAssincrono(false);
        mapper->GetRayCastSombreado()->LiberarGradientes();
        const int antes = calculosVtk;
        QImage q = quadro();
        EXPECT_EQ(calculosVtk, antes + 1) << "VTK computed them in the render";
        mapper->SetPreparoAssincrono(true);
        return q;
    }
};

int brancos(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) n += qRed(q.pixel(x, y)) > 150;
    return n;
}

TEST(Gradientes, TheStudysPaneDrawsACoarseUnshadedFrameWhileTheyArePreparedThenVtksShadedFrame) {
    for (bool opacidadeGradiente : {false, true}) {
        SCOPED_TRACE(opacidadeGradiente ? "gradient opacity" : "shaded");
        FilaInterface fila;
        PaneSombreado pane(opacidadeGradiente);
        ASSERT_TRUE(pane.mapper);
        const QImage provisorio = pane.quadro();
        ASSERT_TRUE(pane.e.vista->rayCastCpu) << "the software renderer's CPU ray cast";
        EXPECT_TRUE(pane.mapper->GetPreparando());
        EXPECT_EQ(pane.calculosVtk, 0) << "nothing computed inside the render";
        EXPECT_GT(brancos(provisorio), 500) << "the sphere shows at once";
        provisorio.save(pastaCapturasVista3d() +
                        QStringLiteral("/gradientes-provisorio-%1.png").arg(opacidadeGradiente));
        // Frames before the news stay provisional.
        EXPECT_EQ(pane.quadro(), provisorio);
        // The news comes on the UI thread and the study renders its window.
        int avisos = 0;
        auto contar = vtkSmartPointer<vtkCallbackCommand>::New();
        contar->SetClientData(&avisos);
        contar->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
        pane.mapper->AddObserver(vtkMapperVolumeEstudo::GradientesProntosEvent, contar);
        ASSERT_EQ(fila.drenar(), 1);
        EXPECT_EQ(avisos, 1);
        // The gradients are taken; the full-quality frame is cast off the UI
        // thread, the pane keeps the coarse picture meanwhile.
        EXPECT_TRUE(pane.mapper->GetPreparando()) << "the full-quality frame is being cast";
        EXPECT_EQ(pane.quadro(), provisorio);
        EXPECT_EQ(pane.calculosVtk, 0);
        // Then the news of the frame, and the study renders its window again.
        ASSERT_EQ(fila.drenar(), 1);
        EXPECT_EQ(avisos, 2);
        EXPECT_FALSE(pane.mapper->GetPreparando());
        const QImage final = pane.mostrado();
        EXPECT_EQ(pane.calculosVtk, 0) << "the prepared gradients serve as VTK's";
        EXPECT_NE(final, provisorio);
        final.save(pastaCapturasVista3d() + QStringLiteral("/gradientes-final-%1.png").arg(opacidadeGradiente));
        const QImage sincrono = pane.quadroSincrono();
        EXPECT_EQ(final, sincrono) << "the final frame is the one VTK draws";
    }
}

TEST(Gradientes, SpaceLeapingRangesComputedAheadServeAsVtksOwnAndNewVoxelsDropThem) {
    // The same pane drawn with VTK's own ranges and with ranges computed
    // ahead of its first frame: the coarse frame and the final one agree.
    FilaInterface filaVtk;
    PaneSombreado vtk;
    ASSERT_TRUE(vtk.mapper);
    const QImage provisorioVtk = vtk.quadro();
    const QImage finalVtk = vtk.quadroFinal(filaVtk);
    ASSERT_GT(brancos(provisorioVtk), 500) << "the sphere shows";

    FilaInterface fila;
    PaneSombreado adiantado;
    vtkRayCastSombreado* raios = adiantado.mapper->GetRayCastSombreado();
    adiantado.mapper->PrepararEspacoVazio(adiantado.e.estudo->volume);
    EXPECT_TRUE(raios->GetEspacoVazioPreparado()) << "computed off the UI thread";
    // The open draws the first frame once they are computed, not waiting
    // for them in the render.
    QElapsedTimer espera;
    espera.start();
    while (adiantado.mapper->GetEspacoVazioEmCalculo() && espera.elapsed() < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(adiantado.mapper->GetEspacoVazioEmCalculo());
    EXPECT_TRUE(raios->GetEspacoVazioPreparado()) << "computed, and kept for the first frame";
    const QImage provisorio = adiantado.quadro();
    EXPECT_FALSE(raios->GetEspacoVazioPreparado()) << "the first frame took them";
    EXPECT_EQ(provisorio, provisorioVtk);
    EXPECT_EQ(adiantado.quadroFinal(fila), finalVtk);

    // Voxels changed after the ranges were computed: they are dropped and
    // VTK computes its own for the new voxels.
    FilaInterface filaTrocado;
    PaneSombreado trocado;
    trocado.mapper->PrepararEspacoVazio(trocado.e.estudo->volume);
    vtkDataArray* voxels = trocado.imagem->GetPointData()->GetScalars();
    for (vtkIdType i = 0; i < voxels->GetNumberOfTuples(); i += 2) voxels->SetTuple1(i, 0);
    voxels->Modified();
    const QImage provisorioTrocado = trocado.quadro();
    EXPECT_FALSE(trocado.mapper->GetRayCastSombreado()->GetEspacoVazioPreparado());
    const QImage finalTrocado = trocado.quadroFinal(filaTrocado);
    EXPECT_NE(finalTrocado, finalVtk) << "half the voxels are gone";
    EXPECT_EQ(finalTrocado, trocado.quadroSincrono());

    // Ranges being computed when the study lets its volume go stop with it.
    PaneSombreado solto;
    solto.mapper->PrepararEspacoVazio(solto.e.estudo->volume);
    EXPECT_TRUE(solto.soltarVolume()) << "nothing of the voxels is held";
    EXPECT_FALSE(solto.mapper->GetRayCastSombreado()->GetEspacoVazioPreparado());
}

// The ranges the 3D view computes ahead count a CT's voxels block row by
// block row: what they hand the mapper is VTK's own pass's output to the
// bit, at every edge a volume's size leaves its last blocks, for every
// type counted so and through a table mapping that scales the voxels.
TEST(Gradientes, SpaceLeapingRangesCountedByBlockRowsAreVtksOwnToTheBit) {
    const struct {
        const char* nome;
        int tipo;
        int d[3];
        double fator;  // the voxels are stretched by it: a range VTK's tables scale
        float escala;
        bool fluxoGradiente;
    } casos[] = {
        {"int16, 4k + 1 samples a side", VTK_SHORT, {33, 21, 17}, 1, 1.0f, false},
        {"int16, ragged edges, scaled", VTK_SHORT, {30, 23, 14}, 1, 0.37f, false},
        {"uint16, a wide range", VTK_UNSIGNED_SHORT, {19, 40, 9}, 250, 0.49f, false},
        {"uint8", VTK_UNSIGNED_CHAR, {13, 7, 6}, 1, 1.0f, false},
        {"int8, with the gradient flags", VTK_SIGNED_CHAR, {12, 9, 11}, 0.5, 1.0f, true},
        {"one voxel", VTK_SHORT, {1, 1, 1}, 1, 1.0f, false},
        {"a slab two samples thick", VTK_SHORT, {40, 37, 2}, 1, 1.0f, false},
        {"a line of samples", VTK_UNSIGNED_SHORT, {1, 1, 50}, 1, 1.0f, false},
    };
    const double s[3] = {1, 1, 1};
    // The flags the blocks got, over all the volumes.
    std::set<unsigned short> bandeiras;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        vtkSmartPointer<vtkImageData> img = voxels(c.tipo, c.d, s, false);
        vtkDataArray* a = img->GetPointData()->GetScalars();
        for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i) a->SetTuple1(i, std::floor(a->GetTuple1(i) * c.fator));
        a->Modified();
        double faixa[2];
        a->GetRange(faixa);
        const float desvio = static_cast<float>(-faixa[0]);
        const int tamanho = static_cast<int>((faixa[1] - faixa[0]) * c.escala) + 1;
        // Opacity from a third of the table on, in stretches with gaps: the
        // blocks' flags differ.
        std::vector<unsigned short> opacidade(static_cast<std::size_t>(tamanho));
        for (int i = 0; i < tamanho; ++i) opacidade[i] = i > tamanho / 3 && (i / 7) % 3 != 0 ? 100 : 0;
        std::vector<unsigned short> opacidadeGradiente(256);
        for (int i = 0; i < 256; ++i) opacidadeGradiente[i] = i >= 10 ? 50 : 0;
        const auto calcular = [&](vtkVolumeRayCastSpaceLeapingImageFilter* f, int d[4]) {
            f->SetInputData(img);
            f->SetCurrentScalars(a);
            f->SetIndependentComponents(1);
            f->SetComputeMinMax(1);
            f->SetComputeGradientOpacity(0);
            f->SetUpdateGradientOpacityFlags(c.fluxoGradiente);
            float desvios[4] = {desvio, 0, 0, 0}, escalas[4] = {c.escala, 1, 1, 1};
            int tamanhos[4] = {tamanho, 1, 1, 1};
            f->SetTableShift(desvios);
            f->SetTableScale(escalas);
            f->SetTableSize(tamanhos);
            f->SetScalarOpacityTable(0, opacidade.data());
            f->SetGradientOpacityTable(0, opacidadeGradiente.data());
            f->Update();
            const unsigned short* v = f->GetMinMaxVolume(d);
            return std::vector<unsigned short>(v, v + std::size_t(3) * d[0] * d[1] * d[2] * d[3]);
        };
        vtkNew<vtkVolumeRayCastSpaceLeapingImageFilter> vtk;
        vtkNew<vtkEspacoVazioPreparado> nosso;
        int dVtk[4] = {0, 0, 0, 0}, dNosso[4] = {0, 0, 0, 0};
        const std::vector<unsigned short> esperado = calcular(vtk, dVtk);
        const std::vector<unsigned short> obtido = calcular(nosso, dNosso);
        ASSERT_EQ(std::vector<int>(dNosso, dNosso + 4), std::vector<int>(dVtk, dVtk + 4));
        ASSERT_EQ(obtido.size(), esperado.size());
        for (std::size_t i = 2; i < esperado.size(); i += 3) bandeiras.insert(esperado[i] & 1);
        for (std::size_t i = 0; i < esperado.size(); ++i)
            ASSERT_EQ(obtido[i], esperado[i]) << "block " << i / 3
                                              << (i % 3 == 0   ? ", minimum"
                                                  : i % 3 == 1 ? ", maximum"
                                                               : ", flags");
    }
    EXPECT_EQ(bandeiras.size(), 2u) << "some blocks show, some do not";
}

TEST(Gradientes, GradientsLetGoWithADiscardLeaveTheMapperAtOnceAndAreFreedWhereTheDiscardRuns) {
    FilaInterface fila;
    PaneSombreado pane;
    pane.quadro();
    pane.quadroFinal(fila);
    vtkRayCastSombreado* raios = pane.mapper->GetRayCastSombreado();
    ASSERT_TRUE(raios->GetGradientNormal()) << "the shaded frame holds its normals";
    std::function<void()> descarte;
    pane.mapper->LiberarVolume(&descarte);
    EXPECT_FALSE(raios->GetGradientNormal()) << "the mapper holds none of them";
    EXPECT_FALSE(raios->GetGradientMagnitude());
    ASSERT_TRUE(descarte);
    // Freed on another thread, as the open does.
    std::thread(descarte).join();
    // A mapper without gradients lets its volume go with nothing to discard.
    std::function<void()> vazio;
    pane.mapper->LiberarVolume(&vazio);
    EXPECT_FALSE(vazio);
}

TEST(Gradientes, AFilterThatShowsMoreOfTheVolumeCompletesTheGradientsUnshadedMeanwhileThenDrawsVtksFrame) {
    FilaInterface fila;
    PaneSombreado pane;
    pane.quadro();
    const QImage osso = pane.quadroFinal(fila);
    // The filter now shows the dark around the sphere too: rows the bone
    // alone did not need.
    pane.e.estudo->volume->GetProperty()->GetScalarOpacity()->AddPoint(0, 0.05);
    const QImage provisorio = pane.quadro();
    EXPECT_TRUE(pane.mapper->GetPreparando()) << "the rows it shows now are being computed";
    EXPECT_EQ(pane.calculosVtk, 0) << "not inside the render";
    const QImage final = pane.quadroFinal(fila);
    EXPECT_FALSE(pane.mapper->GetPreparando());
    EXPECT_EQ(pane.calculosVtk, 0);
    EXPECT_NE(final, osso);
    EXPECT_NE(final, provisorio);
    EXPECT_EQ(final, pane.quadroSincrono()) << "the frame VTK draws with every gradient";
    // Back to the bone alone: the rows held serve, nothing is computed.
    pane.e.estudo->volume->GetProperty()->GetScalarOpacity()->RemovePoint(0);
    pane.quadro();
    EXPECT_FALSE(pane.mapper->GetPreparando());
    EXPECT_EQ(fila.drenar(100), 0);
}

/// The pane once its gradients are taken, the full-quality frame's cast
/// held at the gate.
struct QuadroRetido {
    FilaInterface fila;
    PaneSombreado pane;
    Portao portao{Portao::Alvo::Quadro};
    QImage provisorio = pane.quadro();
    bool retido = fila.drenar() == 1 && portao.aguardarAlguem() && pane.mapper->GetPreparando();
};

TEST(Gradientes, AFrameBeingCastStopsForAnotherViewForACaptureAndWhenTheStudyLetsItsVolumeGo) {
    {
        // Repaints of the same view show the coarse picture; another view
        // stops the cast and casts its own, which is VTK's frame of it.
        QuadroRetido r;
        ASSERT_TRUE(r.retido);
        FilaInterface& fila = r.fila;
        PaneSombreado& pane = r.pane;
        const QImage& provisorio = r.provisorio;
        EXPECT_EQ(pane.quadro(), provisorio);
        EXPECT_EQ(pane.quadro(), provisorio);
        EXPECT_TRUE(pane.mapper->GetPreparando()) << "the same view: the cast goes on";
        pane.e.vista->renderizador->GetActiveCamera()->Azimuth(25);
        const QImage outra = pane.quadro();
        EXPECT_NE(outra, provisorio) << "the coarse picture of the new view";
        EXPECT_TRUE(pane.mapper->GetPreparando());
        ASSERT_TRUE(r.portao.aguardarAlguem());
        r.portao.abrir();
        const QImage final = pane.quadroFinal(fila);
        EXPECT_EQ(fila.drenar(100), 0) << "the cast stopped tells nothing";
        EXPECT_EQ(pane.calculosVtk, 0);
        EXPECT_EQ(final, pane.quadroSincrono());
    }
    {
        // A capture draws the full-quality frame in its render.
        QuadroRetido r;
        ASSERT_TRUE(r.retido);
        FilaInterface& fila = r.fila;
        PaneSombreado& pane = r.pane;
        pane.mapper->ConcluirPreparo();
        EXPECT_FALSE(pane.mapper->GetPreparando());
        const QImage capturado = pane.quadro();
        EXPECT_FALSE(pane.mapper->GetPreparando());
        EXPECT_EQ(fila.drenar(100), 0);
        EXPECT_EQ(capturado, pane.quadroSincrono());
    }
    {
        // The study lets its volume go while the frame is cast.
        QuadroRetido r;
        ASSERT_TRUE(r.retido);
        FilaInterface& fila = r.fila;
        PaneSombreado& pane = r.pane;
        EXPECT_TRUE(pane.soltarVolume()) << "the cast stopped and nothing of the voxels is held";
        EXPECT_EQ(fila.drenar(100), 0);
    }
}

TEST(Gradientes, OtherVoxelsACaptureAndTheStudyLettingItsVolumeGoEachEndTheWorkInProgress) {
    FilaInterface fila;
    PaneSombreado pane;
    {
        Portao portao;
        pane.quadro();
        ASSERT_TRUE(pane.mapper->GetPreparando());
        ASSERT_TRUE(portao.aguardarAlguem());
        EXPECT_EQ(PreparoGradientes::ativos(), 1);
        // Other voxels: the work starts again for them.
        pane.imagem->GetPointData()->GetScalars()->Modified();
        pane.imagem->Modified();
        pane.quadro();
        EXPECT_TRUE(pane.mapper->GetPreparando());
        EXPECT_EQ(PreparoGradientes::ativos(), 1) << "the first work was cancelled";
        portao.abrir();
        // A capture waits for the gradients: it holds the full-quality frame.
        const QString arquivo = pastaCapturasVista3d() + QStringLiteral("/gradientes-captura.png");
        ASSERT_TRUE(pane.e.vista->capturarJanela(arquivo, 0, pane.e.vista->renderizador, pane.janela, 96, false, true));
        EXPECT_FALSE(pane.mapper->GetPreparando());
        EXPECT_EQ(pane.calculosVtk, 0);
        const QImage capturada(arquivo);
        EXPECT_EQ(capturada.convertToFormat(QImage::Format_RGB32), pane.quadroSincrono());
    }
    fila.drenar();
    {
        // The study lets its volume go while the work runs: it stops, and
        // nothing of the voxels is held any more.
        Portao portao;
        pane.imagem->Modified();
        pane.imagem->GetPointData()->GetScalars()->Modified();
        pane.quadro();
        ASSERT_TRUE(portao.aguardarAlguem());
        EXPECT_TRUE(pane.soltarVolume()) << "the work stopped and no copy of the voxels is left";
    }
}

TEST(Gradientes, VoxelsTheWorkersDoNotHandleAreComputedByVtkInTheRenderAsBefore) {
    FilaInterface fila;
    PaneSombreado pane;
    // The sphere as float voxels: VTK's own rule for them.
    auto flutuante = vtkSmartPointer<vtkImageData>::New();
    flutuante->SetDimensions(pane.imagem->GetDimensions());
    flutuante->SetSpacing(pane.imagem->GetSpacing());
    flutuante->AllocateScalars(VTK_FLOAT, 1);
    vtkDataArray* origem = pane.imagem->GetPointData()->GetScalars();
    vtkDataArray* destino = flutuante->GetPointData()->GetScalars();
    for (vtkIdType i = 0; i < origem->GetNumberOfTuples(); ++i) destino->SetTuple1(i, origem->GetTuple1(i));
    pane.e.estudo->estagioImagem->SetInputData(flutuante);
    pane.e.estudo->estagioImagem->Update();
    const QImage q = pane.quadro();
    EXPECT_FALSE(pane.mapper->GetPreparando());
    EXPECT_EQ(pane.calculosVtk, 1) << "VTK computed them in the render";
    EXPECT_GT(brancos(q), 500);
    EXPECT_EQ(fila.drenar(200), 0) << "nothing was posted";
}

/// A sphere whose values fall off from its centre (1000 at radius 26
/// voxels, 100 more per voxel inwards) in a 64 cube of 0.3 mm.
vtkSmartPointer<vtkImageData> esferaGradual(const double espacamento[3]) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(64, 64, 64);
    img->SetSpacing(espacamento[0], espacamento[1], espacamento[2]);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int z = 0; z < 64; ++z)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double r = std::hypot(std::hypot(x - 32.0, y - 32.0), z - 32.0);
                *p++ = static_cast<short>(std::clamp(1000 + 100 * (26 - r), 0.0, 3000.0));
            }
    return img;
}

/// Rises of more than one level along 16 radii of the disc in `q`, from
/// its centre outwards: rings.
int aneis(const QImage& q) {
    int n = 0;
    const int c = q.width() / 2;
    for (int a = 0; a < 16; ++a) {
        const double angulo = a * M_PI / 8 + 0.1;
        int menor = 1000;
        for (int r = 0; r < c - 2; ++r) {
            const int v =
                qRed(q.pixel(c + int(std::lround(r * std::cos(angulo))), c + int(std::lround(r * std::sin(angulo)))));
            if (v > menor + 1) ++n;
            menor = std::min(menor, v);
        }
    }
    return n;
}

TEST(Gradientes, TheStillFrameSamplesEveryHalfTheSmallestSpacingAndDrawsTheSphereWithoutRings) {
    const double anisotropico[3] = {0.4, 0.3, 0.6};
    EXPECT_DOUBLE_EQ(vtkRayCastSombreado::AmostragemParada(anisotropico), 0.15);
    const double nulo[3] = {0, 0, 0};
    EXPECT_DOUBLE_EQ(vtkRayCastSombreado::AmostragemParada(nulo), 0);
    // The coarse frame while the gradients are prepared: a sample per voxel
    // up to 256 voxels across, then no more than 256 samples across.
    struct Provisoria {
        double espacamento[3];
        double limites[6];
        double passo;
    };
    const Provisoria provisorias[] = {
        {{0.3, 0.3, 0.3}, {0, 76.5, 0, 76.5, 0, 59.7}, 0.3},             // 256 x 256 x 200
        {{0.3, 0.3, 0.3}, {0, 153.3, 0, 153.3, 0, 149.7}, 153.3 / 256},  // 512 x 512 x 500
        {{0.2, 0.2, 0.2}, {0, 159.8, 0, 159.8, 0, 119.8}, 159.8 / 256},  // 800 x 800 x 600
        {{0.4, 0.3, 0.6}, {-10, 10, 0, 12, 5, 40}, 0.3},                 // small, anisotropic
        {{0, 0, 0}, {0, 100, 0, 100, 0, 100}, 0},
    };
    for (const Provisoria& c : provisorias)
        EXPECT_DOUBLE_EQ(vtkRayCastSombreado::AmostragemProvisoria(c.espacamento, c.limites), c.passo)
            << c.limites[1] - c.limites[0];

    const double espacamento[3] = {0.3, 0.3, 0.3};
    vtkSmartPointer<vtkImageData> img = esferaGradual(espacamento);
    auto cor = vtkSmartPointer<vtkColorTransferFunction>::New();
    cor->AddRGBPoint(1000, 0.1, 0.1, 0.1);
    cor->AddRGBPoint(1400, 1, 1, 1);
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(999, 0);
    opacidade->AddPoint(1400, 0.9);
    const auto desenhar = [&](vtkVolumeMapper* mapper, const QString& nome) {
        auto volume = vtkSmartPointer<vtkVolume>::New();
        auto p = vtkSmartPointer<vtkVolumeProperty>::New();
        p->SetColor(cor);
        p->SetScalarOpacity(opacidade);
        p->SetInterpolationTypeToLinear();
        volume->SetProperty(p);
        mapper->SetInputData(img);
        volume->SetMapper(mapper);
        auto ren = vtkSmartPointer<vtkRenderer>::New();
        ren->AddVolume(volume);
        auto janela = vtkSmartPointer<vtkRenderWindow>::New();
        janela->SetOffScreenRendering(1);
        janela->SetMultiSamples(0);
        janela->SetSize(256, 256);
        janela->AddRenderer(ren);
        vtkCamera* camera = ren->GetActiveCamera();
        camera->ParallelProjectionOn();
        ren->ResetCamera();
        camera->Azimuth(17);
        camera->Elevation(11);
        ren->ResetCamera();
        janela->Render();
        auto px = vtkSmartPointer<vtkUnsignedCharArray>::New();
        janela->GetPixelData(0, 0, 255, 255, 1, px);
        QImage q(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const unsigned char* c = px->GetPointer(3 * (x + 256 * y));
                q.setPixel(x, 255 - y, qRgb(c[0], c[1], c[2]));
            }
        q.save(pastaCapturasVista3d() + QStringLiteral("/esfera-%1.png").arg(nome));
        janela->Finalize();
        return q;
    };
    auto estudo = vtkSmartPointer<vtkMapperVolumeEstudo>::New();
    estudo->SetRequestedRenderModeToRayCast();
    const QImage parado = desenhar(estudo, QStringLiteral("quadro-parado"));
    EXPECT_FLOAT_EQ(estudo->GetRayCastSombreado()->GetSampleDistance(), 0.15f);
    EXPECT_GT(brancos(parado), 2000) << "the sphere is drawn";
    EXPECT_EQ(aneis(parado), 0);
    // The check sees rings where they are: a sample every voxel draws them.
    auto grosso = vtkSmartPointer<vtkFixedPointVolumeRayCastMapper>::New();
    grosso->LockSampleDistanceToInputSpacingOff();
    grosso->SetSampleDistance(0.3f);
    EXPECT_GT(aneis(desenhar(grosso, QStringLiteral("uma-amostra-por-voxel"))), 20);
}

}  // namespace

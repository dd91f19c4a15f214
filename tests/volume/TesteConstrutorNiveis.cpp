// The study's builder of multi-scale levels: one build per level whoever
// asks, a newer request of the same caller replacing its older one (whose
// build, needed by nobody else, stops), Cancel from the study's progress
// leaving the slot empty (how fast it stops: bench_mediana_nivel), a result
// from a source that changed meanwhile dropped and made again, the
// background levels 5, 6 and 7 queued once and waited for, the marker of
// the level being built, and a study closed mid-build that stops and joins
// its worker.

#include "support/AmbienteTeste.h"
#include "support/EsperaNiveis.h"
#include "volume/CVolumeCTR.h"
#include "volume/ConstrutorNiveis.h"
#include "volume/IProgressoEstudo.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

using ozra::teste::esperarNiveis;

namespace {

vtkSmartPointer<vtkImageData> volume(int nx, int ny, int nz, short base = 0) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(nx, ny, nz);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    uint32_t s = 99;
    for (vtkIdType i = 0; i < im->GetNumberOfPoints(); ++i) {
        s = s * 1664525u + 1013904223u;
        v[i] = short(base + int((s >> 20) % 2000));
    }
    return im;
}

struct Estudo {
    explicit Estudo(vtkSmartPointer<vtkImageData> im) : imagem(im) {
        ozra::teste::aplicacao();
        estudo = std::make_unique<CVolumeCTR>();
        estudo->imagemBruta = im;
        estudo->estagioImagem->SetInputData(im);
    }
    /// Asks for `nivel` as `dono`, recording how the request ended.
    struct Resposta {
        int chamadas = 0;
        bool pronto = false;
        vtkImageData* imagem = nullptr;
    };
    bool pedir(int nivel, const void* dono, Resposta& r) {
        return estudo->pedirNivel(nivel, dono, [&r](bool p, vtkImageData* im) {
            ++r.chamadas;
            r.pronto = p;
            r.imagem = im;
        });
    }
    /// Waits until the worker has taken level `nivel`.
    bool aguardarInicio(int nivel) {
        QElapsedTimer t;
        t.start();
        while (estudo->nivelEmConstrucao() != nivel)
            if (t.elapsed() > 10000) return false;
        return true;
    }
    vtkSmartPointer<vtkImageData> imagem;
    std::unique_ptr<CVolumeCTR> estudo;
};

class ProgressoCancelavel : public IProgressoEstudo {
public:
    void definirValor(double v) override { valores << v; }
    void mostrar() override {}
    void iniciarConstrucao(const QString&) override { ++iniciadas; }
    void terminarConstrucao() override { ++terminadas; }
    bool construcaoCancelada() override { return cancelada; }
    QList<double> valores;
    int iniciadas = 0, terminadas = 0;
    bool cancelada = false;
};

}  // namespace

TEST(ConstrutorNiveis, ALevelIsBuiltOnceForEveryoneWhoAsks) {
    Estudo e(volume(40, 36, 30));
    Estudo::Resposta a, b;
    const int antes = e.estudo->niveis()->construidos();
    EXPECT_FALSE(e.pedir(4, &a, a));
    EXPECT_FALSE(e.pedir(4, &b, b));
    EXPECT_EQ(e.estudo->imagemNivel(4), nullptr) << "nothing installed before the UI thread takes it";
    ASSERT_TRUE(esperarNiveis(*e.estudo));
    EXPECT_EQ(e.estudo->niveis()->construidos() - antes, 1);
    EXPECT_EQ(a.chamadas, 1);
    EXPECT_EQ(b.chamadas, 1);
    EXPECT_TRUE(a.pronto && b.pronto);
    ASSERT_NE(a.imagem, nullptr);
    EXPECT_EQ(a.imagem, b.imagem);
    EXPECT_EQ(e.estudo->imagens[4].Get(), a.imagem);
    // Asked again: there at once, not built again.
    Estudo::Resposta c;
    EXPECT_TRUE(e.pedir(4, &c, c));
    EXPECT_EQ(c.chamadas, 1);
    EXPECT_EQ(c.imagem, a.imagem);
    EXPECT_EQ(e.estudo->niveis()->construidos() - antes, 1);
    // Level 0 is the current image, at once.
    Estudo::Resposta zero;
    EXPECT_TRUE(e.pedir(0, &zero, zero));
    EXPECT_EQ(zero.imagem, e.estudo->imagemAtual());
}

TEST(ConstrutorNiveis, ANewerRequestReplacesTheOlderAndItsBuildStops) {
    Estudo e(volume(200, 200, 120));
    Estudo::Resposta primeira, segunda;
    const int dono = 0;
    e.pedir(10, &dono, primeira);
    ASSERT_TRUE(e.aguardarInicio(10));
    EXPECT_EQ(e.estudo->nivelEmConstrucao(), 10);
    e.pedir(2, &dono, segunda);
    EXPECT_EQ(primeira.chamadas, 1);
    EXPECT_FALSE(primeira.pronto);
    ASSERT_TRUE(esperarNiveis(*e.estudo));
    EXPECT_FALSE(e.estudo->imagens[10]) << "the replaced build was stopped, not installed";
    EXPECT_TRUE(segunda.pronto);
    EXPECT_EQ(e.estudo->imagens[2].Get(), segunda.imagem);
    EXPECT_EQ(e.estudo->nivelEmConstrucao(), 0);

    // Asked for again while its stopped build is still winding down, the
    // level is made after all, not reported cancelled.
    Estudo::Resposta terceira, quarta;
    e.pedir(9, &dono, terceira);
    ASSERT_TRUE(e.aguardarInicio(9));
    e.pedir(3, &dono, quarta);
    Estudo::Resposta deNovo;
    e.pedir(9, &dono, deNovo);
    EXPECT_EQ(quarta.chamadas, 1);
    EXPECT_FALSE(quarta.pronto);
    ASSERT_TRUE(esperarNiveis(*e.estudo));
    EXPECT_EQ(deNovo.chamadas, 1);
    EXPECT_TRUE(deNovo.pronto);
    EXPECT_TRUE(e.estudo->imagens[9]);
    EXPECT_FALSE(e.estudo->imagens[3]) << "nobody waits for it any more";
}

TEST(ConstrutorNiveis, CancelFromTheProgressStopsTheBuildAndLeavesTheSlotEmpty) {
    Estudo e(volume(256, 256, 160));
    ProgressoCancelavel progresso;
    e.estudo->progresso = &progresso;
    Estudo::Resposta r;
    const int dono = 0;
    e.pedir(10, &dono, r);
    EXPECT_EQ(progresso.iniciadas, 1);
    ASSERT_TRUE(e.aguardarInicio(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    progresso.cancelada = true;
    ASSERT_TRUE(esperarNiveis(*e.estudo));
    EXPECT_EQ(r.chamadas, 1);
    EXPECT_FALSE(r.pronto);
    EXPECT_FALSE(e.estudo->imagens[10]);
    EXPECT_EQ(progresso.terminadas, 1);
    EXPECT_EQ(e.estudo->nivelEmConstrucao(), 0);
    e.estudo->progresso = nullptr;
}

TEST(ConstrutorNiveis, AResultFromASourceThatChangedIsDroppedAndMadeAgain) {
    Estudo e(volume(30, 30, 30));
    Estudo::Resposta r;
    const int dono = 0;
    e.pedir(3, &dono, r);
    // The study shows another image before the result is taken in.
    ASSERT_TRUE(e.aguardarInicio(3) || e.estudo->niveis()->ocupado());
    auto outra = volume(24, 22, 20, 5000);
    e.estudo->estagioImagem->SetInputData(outra);
    ASSERT_TRUE(esperarNiveis(*e.estudo));
    ASSERT_TRUE(r.pronto);
    int d[3];
    r.imagem->GetDimensions(d);
    EXPECT_EQ(d[0], 24);
    EXPECT_EQ(d[2], 20);
    EXPECT_GE(static_cast<short*>(r.imagem->GetScalarPointer())[0], 5000);
}

TEST(ConstrutorNiveis, BackgroundLevelsAreQueuedOnceAndARequestWaitsForThem) {
    Estudo e(volume(120, 120, 90));
    const int antes = e.estudo->niveis()->construidos();
    e.estudo->salvarVolume(2, true);
    e.estudo->salvarVolume(2, true);  // already queued: nothing more
    ASSERT_TRUE(e.aguardarInicio(5));
    Estudo::Resposta sete;
    const int dono = 0;
    EXPECT_FALSE(e.pedir(7, &dono, sete));
    EXPECT_TRUE(e.estudo->niveis()->pendente(7));
    // Waited for, level 7 goes before 6, which nobody waits for.
    bool seisAntes = false;
    while (e.estudo->niveis()->ocupado() && !sete.pronto) {
        if (e.estudo->imagens[6]) seisAntes = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    EXPECT_TRUE(sete.pronto);
    EXPECT_FALSE(seisAntes);
    Estudo::Resposta seis;
    e.pedir(6, &dono, seis);
    ASSERT_TRUE(esperarNiveis(*e.estudo));
    EXPECT_TRUE(seis.pronto);
    EXPECT_EQ(e.estudo->imagens[6].Get(), seis.imagem);
    for (int n : {5, 6, 7}) EXPECT_TRUE(e.estudo->imagens[n]) << n;
    EXPECT_EQ(e.estudo->niveis()->construidos() - antes, 3);
    EXPECT_EQ(e.estudo->nivelEmConstrucao(), 0);
    // Built already: queued again, nothing is built.
    e.estudo->salvarVolume(2, true);
    EXPECT_FALSE(e.estudo->niveis()->ocupado());
}

TEST(ConstrutorNiveis, AStudyClosedMidBuildStopsAndJoinsItsWorker) {
    Estudo e(volume(256, 256, 160));
    Estudo::Resposta r;
    const int dono = 0;
    e.pedir(10, &dono, r);
    ASSERT_TRUE(e.aguardarInicio(10));
    e.estudo.reset();
    // The caller heard of it once, while the study was whole; whatever was
    // posted for it finds it gone.
    EXPECT_EQ(r.chamadas, 1);
    EXPECT_FALSE(r.pronto);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.chamadas, 1);
}

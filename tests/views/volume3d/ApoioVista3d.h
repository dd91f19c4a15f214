#pragma once
// A study with its 3D view for the 3D view's tests: the real study
// controller published as the current study, a listener that records the
// messages, and folders of this test's own (base folder, data folder);
// the phantom's 3D pane rendered off screen.

#include "app/CConfiguracaoGlobal.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace ozra::teste {

class OuvinteTeste : public OuvinteVazio {
public:
    void showMessage(QString msg, QString controle, QString) override {
        mensagens << msg;
        controles << controle;
    }
    void addGaleria(QString arquivo) override { galeria << arquivo; }
    void atualizaCameraSolumbra() override { ++camerasAvisadas; }
    QStringList mensagens, controles, galeria;
    int camerasAvisadas = 0;
};

/// A cube of int16 voxels (spacing 1 mm, origin 0) of value `fundo`, with
/// the block [x0, x1) × [y0, y1) × [z0, z1) of value `bloco`.
inline vtkSmartPointer<vtkImageData> fantoma(int n, short fundo, short bloco, const int caixa[6]) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(n, n, n);
    img->SetSpacing(1, 1, 1);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const bool dentro =
                    x >= caixa[0] && x < caixa[1] && y >= caixa[2] && y < caixa[3] && z >= caixa[4] && z < caixa[5];
                *p++ = dentro ? bloco : fundo;
            }
    return img;
}

/// Writes a 3D filter text file: colour nodes (x r g b), opacity nodes
/// (x y), gradient nodes (x y), then interpolation 1, `shade`, ambient
/// `ambient`, diffuse 0.6, specular 0.2, power 10, unit distance 1, flags
/// 0 1 0, and the background when `fundo` is given.
struct TextoFiltro {
    std::vector<std::array<double, 4>> cores;
    std::vector<std::array<double, 2>> opacidades;
    std::vector<std::array<double, 2>> gradientes = {{{0, 1}}, {{255, 1}}};
    int shade = 0;
    double ambient = 0.3;
    const double* fundo = nullptr;

    QByteArray texto() const {
        QByteArray t;
        const auto add = [&t](const QString& s) { t += s.toLatin1(); };
        add(QString::asprintf("%d\n", static_cast<int>(cores.size())));
        for (const auto& c : cores)
            add(QString::asprintf("%3.3f %3.3f %3.3f %3.3f %3.3f %3.3f\n", c[0], c[1], c[2], c[3], 0.5, 0.0));
        add(QString::asprintf("%d\n", static_cast<int>(opacidades.size())));
        for (const auto& o : opacidades) add(QString::asprintf("%3.3f %3.3f %3.3f %3.3f\n", o[0], o[1], 0.5, 0.0));
        add(QString::asprintf("%d\n", static_cast<int>(gradientes.size())));
        for (const auto& o : gradientes) add(QString::asprintf("%3.3f %3.3f %3.3f %3.3f\n", o[0], o[1], 0.5, 0.0));
        add(QString::asprintf("1\n%d\n%3.3f\n0.600\n0.200\n10.000\n1.000\n0\n1\n0\n", shade, ambient));
        if (fundo) add(QString::asprintf("%3.3f %3.3f %3.3f\n", fundo[0], fundo[1], fundo[2]));
        return t;
    }
    void gravar(const QString& caminho) const { gravarArquivo(caminho, texto()); }
};

/// A bone look: transparent below 500, white and opaque from 1000.
inline TextoFiltro filtroOsso() {
    TextoFiltro f;
    f.cores = {{{-1000, 0, 0, 0}}, {{500, 0, 0, 0}}, {{1000, 1, 1, 1}}, {{3000, 1, 1, 1}}};
    f.opacidades = {{{-1000, 0}}, {{500, 0}}, {{1000, 1}}, {{3000, 1}}};
    return f;
}

/// The published study with its 3D view and a phantom in its volume.
struct EstudoVista {
    OuvinteTeste ouvinte;
    std::unique_ptr<CVolumeCTR> estudo;
    std::unique_ptr<CVolume3d> vista;

    explicit EstudoVista(vtkImageData* imagem = nullptr, const char* aparelho = "") {
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->pastaBase = pastaPessoal() + QStringLiteral("/base");
        cfg->pastaDados = pastaPessoal() + QStringLiteral("/dados/");
        // Every study starts from empty folders: what a test before it in
        // the same process wrote there (an installation shift, filters of
        // the library) is not this one's.
        QDir(cfg->pastaBase).removeRecursively();
        QDir(cfg->pastaDados).removeRecursively();
        QDir().mkpath(cfg->pastaBase);
        QDir().mkpath(cfg->pastaDados + QStringLiteral("Filtros"));
        estudo = std::make_unique<CVolumeCTR>();
        estudo->listener = &ouvinte;
        std::strncpy(estudo->caso->aparelho, aparelho, sizeof(estudo->caso->aparelho) - 1);
        cfg->volumeAtual = estudo.get();
        vista = std::make_unique<CVolume3d>(estudo.get());
        estudo->volume3d = vista.get();
        if (imagem) {
            // As the open routine does: the raw stage feeds the mapper.
            estudo->estagioImagem->SetInputData(imagem);
            estudo->estagioImagem->Update();
            estudo->mapperVolume->SetInputConnection(estudo->estagioImagem->GetOutputPort());
            estudo->volume->SetMapper(estudo->mapperVolume);
            imagem->GetBounds(estudo->limites);
        }
    }
    ~EstudoVista() {
        estudo->volume3d = nullptr;
        vista.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
    }
    QString dados(const QString& nome) const { return configuracaoGlobal()->pastaDados + nome; }
};

/// The study's slice-view set with its coronal, sagittal and axial views,
/// each in a small off-screen window kept in `janelas`.
inline std::unique_ptr<CCortesMPR> cortesForaDaTela(CVolumeCTR* estudo,
                                                    QList<vtkSmartPointer<vtkRenderWindow>>& janelas) {
    auto cortes = std::make_unique<CCortesMPR>(estudo);
    estudo->cortes = cortes.get();
    for (int pane : {1, 2, 3}) {
        auto j = vtkSmartPointer<vtkRenderWindow>::New();
        j->SetSize(64, 64);
        j->OffScreenRenderingOn();
        j->SetMultiSamples(0);
        janelas << j;
        cortes->adicionarCorte(j, pane);
    }
    return cortes;
}

/// The 3D pane of the phantom study rendered off screen, kLadoPane pixels
/// square, with the bone filter.
inline constexpr int kLadoPane = 200;

inline QString pastaCapturasVista3d() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR) + QStringLiteral("/screenshots/views");
    QDir().mkpath(p);
    return p;
}

/// Gives the study's 3D view `janela` (off screen, kLadoPane pixels square,
/// with `interador`) and its background.
inline void ligarPaneForaDaTela(EstudoVista& e, vtkRenderWindow* janela, vtkRenderWindowInteractor* interador) {
    janela->SetSize(kLadoPane, kLadoPane);
    janela->SetMultiSamples(0);
    janela->SetOffScreenRendering(1);
    interador->SetRenderWindow(janela);
    e.vista->janela = janela;
    e.vista->configurarFundo();
}

/// The phantom: 64 mm cube of air (0) with a bone block (2000) at high x,
/// low y and low z.
struct PaneVista3d {
    const int caixa[6] = {40, 56, 8, 24, 8, 24};
    vtkSmartPointer<vtkImageData> imagem = fantoma(64, 0, 2000, caixa);
    EstudoVista e{imagem};
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();
    // A generic interactor: VTK 9.1's X one keeps an X connection open for good.
    vtkSmartPointer<vtkRenderWindowInteractor> interador = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();

    PaneVista3d() {
        ligarPaneForaDaTela(e, janela, interador);
        filtroOsso().gravar(e.dados("osso.flt"));
        e.vista->carregarFiltro(e.dados("osso.flt"));
        e.vista->renderizador->AddVolume(e.estudo->volume);
    }
    ~PaneVista3d() {
        e.vista->marcadorOrientacao = nullptr;
        janela->Finalize();
    }

    /// Bone pixels (white) in each quadrant of the capture: top-left,
    /// top-right, bottom-left, bottom-right.
    std::array<int, 4> quadrantes(const QString& arquivo) {
        EXPECT_TRUE(e.vista->capturarJanela(arquivo, 0, e.vista->renderizador, janela, 96, true, false));
        const QImage q(arquivo);
        std::array<int, 4> n{};
        EXPECT_EQ(q.width(), kLadoPane);
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x) {
                const QRgb p = q.pixel(x, y);
                if (qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150)
                    ++n[(y >= q.height() / 2) * 2 + (x >= q.width() / 2)];
            }
        return n;
    }
};

}  // namespace ozra::teste

#pragma once
// The 3D transfer-function editor over a phantom study: the real study
// controller with its data store (a filter library written by the test in
// the data folder's "Filtros/"), its 3D view rendered off screen and its
// three main slice views, published as the current study; the user's
// answers scripted through the question seam and the colour seam.
//
// The phantom (int16, 1 mm voxels, n³ with n = 64): air (-1000) everywhere,
// a bone block of 1800 over x 5n/8..7n/8, y n/8..3n/8, z n/8..7n/8 (40..56,
// 8..24, 8..56), and one voxel of 3000 at the origin, so the study's range
// is -1000 to 3000.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ui/EscolhaCor.h"
#include "panels/CfrmHistograma.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/Filtro.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"
#include "support/OuvinteVazio.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/ApoioVista3d.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/CapturaJanela.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkWindowToImageFilter.h>

#include <deque>
#include <memory>
#include <vector>

namespace ozra::teste {

constexpr short kArEditor = -1000;
constexpr short kOssoEditor = 1800;
constexpr int kLadoEditor = 64;

/// The voxels of the bone block of an n³ phantom.
constexpr int voxelsOsso(int n) {
    return (n / 4) * (n / 4) * (3 * n / 4);
}

inline vtkSmartPointer<vtkImageData> fantasmaEditor(int n = kLadoEditor, short fundo = kArEditor,
                                                    short osso = kOssoEditor, short pico = 3000) {
    const int bloco[6] = {5 * n / 8, 7 * n / 8, n / 8, 3 * n / 8, n / 8, 7 * n / 8};
    vtkSmartPointer<vtkImageData> img = fantoma(n, fundo, osso, bloco);
    *static_cast<short*>(img->GetScalarPointer(0, 0, 0)) = pico;
    return img;
}

/// One chart point: density, opacity and colour (0..1).
struct PontoTeste {
    double x, y, r, g, b;
};

/// A filter record of these points (colour and opacity point i together),
/// linear interpolation, no shading.
inline Filtro filtroDePontos(const std::vector<PontoTeste>& pontos) {
    Filtro f;
    f.interpolationType = 1;
    f.ambient = 0.2;
    f.diffuse = 0.7;
    f.specular = 0.3;
    f.specularPower = 10;
    f.scalarOpacityUnitDistance = 1;
    f.disableGradientOpacity = 1;
    for (const PontoTeste& p : pontos) {
        PontoCor c;
        c.x = p.x;
        c.r = p.r;
        c.g = p.g;
        c.b = p.b;
        f.color.push_back(c);
        PontoOpacidade o;
        o.x = p.x;
        o.y = p.y;
        f.scalarOpacity.push_back(o);
    }
    return f;
}

/// The bone look: air and soft densities clear, the node at 1700 opaque red
/// (the block of 1800 shows red), clear again at 3000.
inline Filtro filtroOssoVermelho() {
    return filtroDePontos({{-1000, 0, 0, 0, 0}, {1500, 0, 0, 0, 0}, {1700, 1, 1, 0, 0}, {3000, 0, 1, 0, 0}});
}

/// Three coloured points well apart from the grid lines.
inline Filtro filtroTresCores() {
    return filtroDePontos({{-600, 0.3, 1, 0, 0}, {800, 0.7, 0, 0, 1}, {2300, 0.45, 1, 1, 0}});
}

/// Colours answered in order; an invalid colour is a cancel.
struct RespostasCor {
    std::deque<QColor> fila;
    int perguntas = 0;
    QColor ultimaInicial;
    EscolhaCor anterior;
    RespostasCor() {
        anterior = definirEscolhaCor([this](const QColor& inicial, QWidget*) {
            ++perguntas;
            ultimaInicial = inicial;
            if (fila.empty()) return QColor();
            const QColor c = fila.front();
            fila.pop_front();
            return c;
        });
    }
    ~RespostasCor() { definirEscolhaCor(anterior); }
};

struct BancadaEditor3d {
    OuvinteVazio ouvinte;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* roteiroAnterior = nullptr;
    RespostasCor cores;
    std::unique_ptr<CBuildPST> dados;
    std::unique_ptr<CVolumeCTR> estudo;
    std::unique_ptr<CVolume3d> vista;
    std::unique_ptr<CCortesMPR> cortes;
    vtkSmartPointer<vtkImageData> imagem;
    vtkSmartPointer<vtkRenderWindow> janela3d = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkRenderWindowInteractor> interador = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
    std::vector<vtkSmartPointer<vtkRenderWindow>> janelasCortes;
    std::unique_ptr<CfrmHistograma> editor;

    /// `biblioteca`: file names under "Filtros/" and their records, in
    /// listing order; the first is the study's current filter.
    BancadaEditor3d(const std::vector<std::pair<QString, Filtro>>& biblioteca,
                    vtkSmartPointer<vtkImageData> img = fantasmaEditor(), bool comCortes = false) {
        aplicacao();
        roteiroAnterior = CInteracaoUsuario::instalar(&roteiro);
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->pastaBase = pastaPessoal() + QStringLiteral("/base");
        cfg->pastaDados = pastaPessoal() + QStringLiteral("/dados/");
        QDir(cfg->pastaBase).removeRecursively();
        QDir(cfg->pastaDados).removeRecursively();
        QDir().mkpath(cfg->pastaBase);
        QDir().mkpath(pastaFiltros());
        for (const auto& [nome, f] : biblioteca) EXPECT_TRUE(f.salvar(pastaFiltros() + QLatin1Char('/') + nome));
        dados = std::make_unique<CBuildPST>();
        imagem = img;
        estudo = std::make_unique<CVolumeCTR>(dados.get());
        estudo->listener = &ouvinte;
        cfg->volumeAtual = estudo.get();
        vista = std::make_unique<CVolume3d>(estudo.get());
        estudo->volume3d = vista.get();
        estudo->imagemBruta = imagem;
        estudo->estagioImagem->SetInputData(imagem);
        estudo->estagioImagem->Update();
        estudo->mapperVolume->SetInputConnection(estudo->estagioImagem->GetOutputPort());
        estudo->volume->SetMapper(estudo->mapperVolume);
        imagem->GetBounds(estudo->limites);
        janela3d->SetSize(200, 200);
        janela3d->SetMultiSamples(0);
        janela3d->SetOffScreenRendering(1);
        interador->SetRenderWindow(janela3d);
        vista->janela = janela3d;
        vista->configurarFundo();
        vista->renderizador->AddVolume(estudo->volume);
        vista->posicionarCamera('A', false);
        if (comCortes) {
            cortes = std::make_unique<CCortesMPR>(estudo.get());
            estudo->cortes = cortes.get();
            for (int pane : {1, 2, 3}) {
                auto j = vtkSmartPointer<vtkRenderWindow>::New();
                j->SetSize(160, 160);
                j->OffScreenRenderingOn();
                j->SetMultiSamples(0);
                janelasCortes.push_back(j);
                cortes->adicionarCorte(j, pane);
            }
            cortes->moverCortes(48, 16, 32);
            cortes->resetarCameras();
        }
        if (!biblioteca.empty()) {
            const QString atual = pastaFiltros() + QLatin1Char('/') + biblioteca.front().first;
            vista->carregarFiltro(atual);
            vista->caminhoFiltro = atual;
        }
    }
    ~BancadaEditor3d() {
        editor.reset();
        if (cortes) {
            cortes.reset();
            estudo->cortes = nullptr;
        }
        estudo->volume3d = nullptr;
        vista->marcadorOrientacao = nullptr;
        vista.reset();
        janela3d->Finalize();
        if (configuracaoGlobal()->volumeAtual == estudo.get()) configuracaoGlobal()->volumeAtual = nullptr;
        CInteracaoUsuario::instalar(roteiroAnterior);
    }

    static QString pastaFiltros() { return configuracaoGlobal()->pastaDados + QStringLiteral("Filtros"); }
    QString filtro(const QString& nome) const { return pastaFiltros() + QLatin1Char('/') + nome; }

    /// The editor made and shown, its chart laid out.
    CfrmHistograma& abrir() {
        editor = std::make_unique<CfrmHistograma>();
        editor->show();
        QApplication::processEvents();
        return *editor;
    }
    /// The stack's first filter.
    Filtro& camada(std::size_t i = 0) const { return *vista->camadasFiltro.at(i); }
    /// The chart pixel of opacity point j of stack entry k.
    QPoint pixel(std::size_t j, std::size_t k = 0) const {
        const PontoOpacidade& o = vista->camadasFiltro.at(k)->scalarOpacity.at(j);
        const CFPoint p{o.x, o.y};
        return editor->filterToPoint(&p);
    }

    // --- the chart's mouse, as the window gets it -------------------------------
    void enviar(QEvent::Type tipo, QPoint pixelGrafico, Qt::MouseButton botao, Qt::MouseButtons botoes,
                Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* g = editor->ui.widGrafico;
        QMouseEvent e(tipo, pixelGrafico, g->mapToGlobal(pixelGrafico), botao, botoes, mod);
        QApplication::sendEvent(g, &e);
    }
    void pressionar(QPoint p, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        enviar(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mod);
    }
    void mover(QPoint p) { enviar(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void soltar(QPoint p) { enviar(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    /// A left click (press and release) and the event-loop turn after it.
    void clicar(QPoint p, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        pressionar(p, mod);
        soltar(p);
        QApplication::processEvents();
    }
    void arrastar(QPoint de, QPoint para) {
        pressionar(de);
        mover(para);
        soltar(para);
        QApplication::processEvents();
    }

    /// The 3D view rendered at full quality and read back: as a capture, it
    /// waits for what the view prepares off the UI thread.
    QImage quadro3d() {
        if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(estudo->mapperVolume)) m->ConcluirPreparo();
        return lerJanela(janela3d);
    }
    static QImage lerJanela(vtkRenderWindow* j) {
        j->Render();
        return ozra::cena::imagemJanela(j);
    }
};

/// Pixels whose red is above 120 and at least twice green and blue.
inline int pixelsVermelhos(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y);
            if (qRed(p) > 120 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p)) ++n;
        }
    return n;
}

inline QString pastaCapturasFiltros() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(p);
    return p;
}

}  // namespace ozra::teste

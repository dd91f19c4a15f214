#pragma once
// A study with a phantom volume built in code, published while it lives,
// and its slice-view set with one offscreen render window per pane, as the
// pane builders make them. The listener counts what the views tell the
// window.
//
// The phantom (int16, spacing 1 mm, origin 0): background 0, a cube of 1000
// over voxels 16..47 on every axis, and a bright 3 x 3 x 3 marker of 3000
// centred on voxel (21, 41, 31), inside the cube.

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"
#include "support/QuadroJanela.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QList>
#include <QPair>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace ozra::teste {

class OuvinteVistas : public OuvinteVazio {
public:
    void atualizarControles() override { ++controles; }
    void atualizaSBR() override { ++barras; }
    void PontoSelecionado(int idPonto, int seq) override { pontosSelecionados << qMakePair(idPonto, seq); }
    void objetoSelecionado(int tipo, int id) override { objetos << qMakePair(tipo, id); }
    void menuController(QString comando, QString parametros) override {
        comandos << comando + QLatin1Char(' ') + parametros;
    }
    bool isPanVisible() override { return panVisivel; }
    void showMessage(QString, QString chave, QString) override { mensagens << chave; }
    void atualizaCameraSolumbra() override { ++cameras; }
    void atualizarCanaisFastPan() override { ++canais; }
    void objetoAdicionado(int tipo, int id) override { adicionados << qMakePair(tipo, id); }
    void addGaleria(QString arquivo) override { galeria << arquivo; }

    int controles = 0;
    int barras = 0;
    int cameras = 0;
    int canais = 0;
    QList<QPair<int, int>> pontosSelecionados;
    QList<QPair<int, int>> objetos;
    QList<QPair<int, int>> adicionados;
    QStringList comandos;
    QStringList mensagens;  ///< the keys of the messages shown
    QStringList galeria;    ///< the files the gallery was told of
    bool panVisivel = false;
};

constexpr int kLadoFantasma = 64;
constexpr double kMarcador[3] = {21, 41, 31};

inline vtkSmartPointer<vtkImageData> fantasma(int n = kLadoFantasma) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(n, n, n);
    im->SetSpacing(1, 1, 1);
    im->SetOrigin(0, 0, 0);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                short valor = 0;
                const bool cubo = x >= 16 && x < 48 && y >= 16 && y < 48 && z >= 16 && z < 48;
                if (cubo) valor = 1000;
                if (std::abs(x - 21) <= 1 && std::abs(y - 41) <= 1 && std::abs(z - 31) <= 1) valor = 3000;
                v[(static_cast<long>(z) * n + y) * n + x] = valor;
            }
    return im;
}

class EstudoVistas {
public:
    /// `panes`: the pane numbers in pane order; `lado` pixels per window.
    explicit EstudoVistas(const QList<int>& panes = {1, 2, 3}, int lado = 200,
                          vtkSmartPointer<vtkImageData> imagem = fantasma()) {
        aplicacao();
        configuracaoGlobal()->volumeAtual = &estudo;
        estudo.setListener(&ouvinte);
        estudo.imagemBruta = imagem;
        estudo.estagioImagem->SetInputData(imagem);
        estudo.imagemAtual()->GetBounds(estudo.limites);
        cortes = std::make_unique<CCortesMPR>(&estudo);
        estudo.cortes = cortes.get();
        for (int p : panes) adicionar(p, lado);
    }
    ~EstudoVistas() {
        cortes.reset();
        estudo.cortes = nullptr;
        if (configuracaoGlobal()->volumeAtual == &estudo) configuracaoGlobal()->volumeAtual = nullptr;
    }

    vtkRenderWindow* adicionar(int pane, int lado = 200) {
        auto janela = vtkSmartPointer<vtkRenderWindow>::New();
        janela->SetSize(lado, lado);
        janela->OffScreenRenderingOn();
        janela->SetMultiSamples(0);
        janelas << janela;
        cortes->adicionarCorte(janela, pane);
        return janela;
    }

    OuvinteVistas ouvinte;
    CVolumeCTR estudo;
    QList<vtkSmartPointer<vtkRenderWindow>> janelas;
    std::unique_ptr<CCortesMPR> cortes;
};

/// Calls `f` before every render of `janela` while alive.
class AoRenderizar {
public:
    AoRenderizar(vtkRenderWindow* janela, std::function<void()> f) : m_janela(janela), m_f(std::move(f)) {
        m_cb = vtkSmartPointer<vtkCallbackCommand>::New();
        m_cb->SetClientData(this);
        m_cb->SetCallback(
            [](vtkObject*, unsigned long, void* dados, void*) { static_cast<AoRenderizar*>(dados)->m_f(); });
        m_tag = janela->AddObserver(vtkCommand::StartEvent, m_cb);
    }
    ~AoRenderizar() { m_janela->RemoveObserver(m_tag); }

private:
    vtkRenderWindow* m_janela;
    std::function<void()> m_f;
    vtkSmartPointer<vtkCallbackCommand> m_cb;
    unsigned long m_tag = 0;
};

/// A frame for review under the build folder's screenshots/<topico>/.
inline void salvarCaptura(vtkImageData* q, const QString& nome, const QString& topico = QStringLiteral("views")) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/") + topico;
    QDir().mkpath(pasta);
    auto w = vtkSmartPointer<vtkPNGWriter>::New();
    w->SetInputData(q);
    w->SetFileName(QDir(pasta).filePath(nome).toLocal8Bit().constData());
    w->Write();
}

/// Grey level of the frame at the display point of a world point.
inline int cinzaEm(CCorte2d* v, vtkImageData* q, double x, double y, double z) {
    v->renderer->SetWorldPoint(x, y, z, 1);
    v->renderer->WorldToDisplay();
    const double* d = v->renderer->GetDisplayPoint();
    const int px = static_cast<int>(std::lround(d[0]));
    const int py = static_cast<int>(std::lround(d[1]));
    int ext[6];
    q->GetExtent(ext);
    if (px < ext[0] || px > ext[1] || py < ext[2] || py > ext[3]) return -1;
    return static_cast<const unsigned char*>(q->GetScalarPointer(px, py, 0))[0];
}

}  // namespace ozra::teste

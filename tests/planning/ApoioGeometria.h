#pragma once
// What the special-geometry tests share: a phantom sphere study (its 3D
// view and slice views rendered off screen, the slices crossing at the
// sphere's centre), the scripted user, a listener that records the
// dispatcher commands, and the dialog made the way the vectors panel makes
// it.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "panels/CfrmGeometriaEspecial.h"
#include "stores/CAtor.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/OuvinteVazio.h"
#include "views/volume3d/ApoioVista3d.h"
#include "views/volume3d/CListaElementos.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <vtkFeatureEdges.h>
#include <vtkMassProperties.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <functional>
#include <memory>

namespace ozra::teste {

/// The sphere phantom: a cube of kLadoEsfera voxels of 0.5 mm (origin 0),
/// air (0) with a sphere of value kValorEsfera, radius kRaioEsfera mm,
/// centred at kCentroEsfera mm on every axis.
inline constexpr int kLadoEsfera = 64;
inline constexpr double kEspacamentoEsfera = 0.5;
inline constexpr double kCentroEsfera = 16;
inline constexpr double kRaioEsfera = 10;
inline constexpr short kValorEsfera = 200;
inline constexpr double kPi = 3.14159265358979323846;

inline double volumeEsfera() {
    return 4.0 / 3.0 * kPi * kRaioEsfera * kRaioEsfera * kRaioEsfera;
}

inline vtkSmartPointer<vtkImageData> imagemEsfera() {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(kLadoEsfera, kLadoEsfera, kLadoEsfera);
    img->SetSpacing(kEspacamentoEsfera, kEspacamentoEsfera, kEspacamentoEsfera);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int z = 0; z < kLadoEsfera; ++z)
        for (int y = 0; y < kLadoEsfera; ++y)
            for (int x = 0; x < kLadoEsfera; ++x) {
                const double dx = x * kEspacamentoEsfera - kCentroEsfera, dy = y * kEspacamentoEsfera - kCentroEsfera,
                             dz = z * kEspacamentoEsfera - kCentroEsfera;
                *p++ = dx * dx + dy * dy + dz * dz <= kRaioEsfera * kRaioEsfera ? kValorEsfera : 0;
            }
    return img;
}

/// Records the dispatcher commands the dialog sends to the window.
class OuvinteComandos : public OuvinteVazio {
public:
    void menuController(QString ch, QString parametros) override {
        comandos << ch;
        this->parametros << parametros;
        if (aoComando) aoComando(ch);
    }
    void objetoSelecionado(int tipo, int id) override { selecionados << QPair<int, int>(tipo, id); }
    QStringList comandos, parametros;
    QList<QPair<int, int>> selecionados;
    std::function<void(const QString&)> aoComando;
};

/// The scripted user installed as the question seam while it lives.
struct UsuarioRoteiro {
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior;
    UsuarioRoteiro() : anterior(CInteracaoUsuario::instalar(&roteiro)) {}
    ~UsuarioRoteiro() { CInteracaoUsuario::instalar(anterior); }
    UsuarioRoteiro(const UsuarioRoteiro&) = delete;
    UsuarioRoteiro& operator=(const UsuarioRoteiro&) = delete;
    /// The texts of the messages shown so far.
    QStringList textos() const {
        QStringList t;
        for (const auto& m : roteiro.mostradas) t << m.texto;
        return t;
    }
};

/// Settings of a fresh start in `idioma`, the base and data folders under
/// the test's home.
inline void prepararGeometria(const char* idioma = "en-US") {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->cacheValores.clear();
    c->idioma = QString::fromLatin1(idioma);
    c->pastaBase = pastaPessoal() + QStringLiteral("/base");
    c->pastaDados = pastaPessoal() + QStringLiteral("/dados/");
    QDir().mkpath(c->pastaBase);
    QDir().mkpath(c->pastaDados + QStringLiteral("Filtros"));
}

/// The sphere study, published as the open study, with its views off
/// screen and the listener of the window's commands; its folder is
/// `pasta()`.
struct EstudoEsfera {
    OuvinteComandos comandos;
    vtkSmartPointer<vtkImageData> imagem = imagemEsfera();
    std::unique_ptr<EstudoVista> e;
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkRenderWindowInteractor> interador = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
    QList<vtkSmartPointer<vtkRenderWindow>> janelasCortes;
    std::unique_ptr<CCortesMPR> cortes;

    explicit EstudoEsfera(const char* idioma = "en-US") {
        e = std::make_unique<EstudoVista>(imagem);
        // The element list, as the open road makes it.
        e->estudo->setListener(&e->ouvinte);
        configuracaoGlobal()->idioma = QString::fromLatin1(idioma);
        configuracaoGlobal()->definirOuvinte(&comandos);
        ligarPaneForaDaTela(*e, janela, interador);
        e->vista->renderizador->AddVolume(e->estudo->volume);
        cortes = cortesForaDaTela(e->estudo.get(), janelasCortes);
        cortes->moverCortes(kCentroEsfera, kCentroEsfera, kCentroEsfera);
        // Read from a DICOM folder, its case beside it, as the window opens one.
        e->estudo->pastaEstudo = pastaPessoal() + QStringLiteral("/estudo");
        e->estudo->pastaCaso = pastaPessoal() + QStringLiteral("/estudo_imagens");
        QDir().mkpath(e->estudo->pastaEstudo);
        QDir().mkpath(e->estudo->pastaCaso);
        inicial = elementos();
    }
    ~EstudoEsfera() {
        if (configuracaoGlobal()->ouvinte == &comandos) configuracaoGlobal()->definirOuvinte(nullptr);
        e->estudo->cortes = nullptr;
        cortes.reset();
        e.reset();
    }
    CVolumeCTR* estudo() const { return e->estudo.get(); }
    /// The case folder, where what the study makes is written.
    QString pasta() const { return e->estudo->pastaCaso; }
    int elementos() const { return static_cast<int>(e->estudo->elementos->elementos.size()); }
    CAtor* elemento(int i) const { return e->estudo->elementos->elemento(i); }
    /// The elements added since the study was set up (the slice views'
    /// images come first), and the k-th of them.
    int novos() const { return elementos() - inicial; }
    CAtor* novo(int k) const { return elemento(inicial + k); }
    int inicial = 0;
};

/// The mesh an element's actor draws.
inline vtkPolyData* malhaDe(const CAtor* a) {
    auto* m = a && a->ator ? vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper()) : nullptr;
    return m ? vtkPolyData::SafeDownCast(m->GetInputDataObject(0, 0)) : nullptr;
}

/// Boundary and non-manifold edges of a mesh: 0 for a closed surface.
inline vtkIdType bordasAbertas(vtkPolyData* m) {
    vtkNew<vtkFeatureEdges> f;
    f->SetInputData(m);
    f->BoundaryEdgesOn();
    f->NonManifoldEdgesOn();
    f->FeatureEdgesOff();
    f->ManifoldEdgesOff();
    f->Update();
    return f->GetOutput()->GetNumberOfCells();
}

/// The volume a closed mesh encloses, mm³.
inline double volumeMalha(vtkPolyData* m) {
    vtkNew<vtkTriangleFilter> t;
    t->SetInputData(m);
    vtkNew<vtkMassProperties> v;
    v->SetInputConnection(t->GetOutputPort());
    v->Update();
    return v->GetVolume();
}

/// Lets queued calls and the debounce timer run for `ms`.
inline void esperarMs(int ms) {
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

}  // namespace ozra::teste

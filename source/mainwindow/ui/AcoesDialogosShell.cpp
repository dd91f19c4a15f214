/*
 * Lets the Settings and Display dialogs act on the study open in a viewer window. An adapter looks
 * the study up again through the window on each request, so it keeps working when a study is
 * closed or replaced, and a request that finds no study or view changes nothing. One adapter hangs
 * on each window as a child object, created the first time it is asked for. The Settings dialog
 * answers through two signals, one applying what was saved and the other restarting the program.
 */
#include "mainwindow/ui/AcoesDialogosShell.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "workstation/ui/CfrmInicio.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/ProcessoExterno.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "app/ui/CfrmConfig.h"
#include "app/ui/GerenciaGpu.h"
#include "app/ui/IExibicaoEstudo.h"
#include "app/ui/frmDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/Filtro.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "voice/ReconhecimentoFala.h"
#include "volume/CVolumeCTR.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>

namespace {
// The Display window's view of the open study: the study's profile, its 3D
// cursor, its 3D filters, the 3D view and the slice views. Stereo, the 3D
// resampling, the slicing start factor, the phase curve and the drawing
// colour are not carried by the views yet: those requests change nothing.
class ExibicaoEstudoCTR : public IExibicaoEstudo {
public:
    explicit ExibicaoEstudoCTR(QUZ3dView* janela) : m_janela(janela) {}

    PerfilDisplay* perfilAtual() override { return estudo() ? estudo()->perfilDisplay : nullptr; }
    void renderizar3d() override {
        if (CVolumeCTR* v = estudo()) v->renderizar3d();
    }
    void renderizarCortes() override {
        if (CVolumeCTR* v = estudo(); v && v->cortes) v->cortes->renderizarCortes();
    }
    void cursorNoCruzamento() override {
        CVolumeCTR* v = estudo();
        if (!v || !v->cortes) return;
        const Ponto3d c = v->cortes->centroCortes();
        v->posicionarCursor3d(c.x, c.y, c.z);
    }
    // Moves the sphere source far away and leaves the actor's visibility flag alone, so
    // visibilidadeCursor(true, ...) by itself does not bring the sphere back; its centre has to be
    // set again.
    void esconderEsfera() override {
        if (auto* e = esfera()) e->SetCenter(-1000, -1000, -1000);
    }
    void visibilidadeCursor(bool mostrarEsfera, bool linhas) override {
        CVolumeCTR* v = estudo();
        if (!v) return;
        if (v->cursor3d.atorEsfera) v->cursor3d.atorEsfera->SetVisibility(mostrarEsfera);
        // The raw pointers are only borrowed for the loop; the cursor's smart pointers keep the
        // actors alive.
        for (vtkActor* a : {v->cursor3d.atorX.Get(), v->cursor3d.atorY.Get(), v->cursor3d.atorZ.Get()})
            if (a) a->SetVisibility(linhas);
    }
    void mostrarCurvaFase(bool mostrar) override {
        CVolumeCTR* v = estudo();
        if (!v || !v->cortes) return;
        if (mostrar)
            v->cortes->mostrarElementoPosicao();
        else
            v->cortes->ocultarElementoPosicao();
    }
    // Only flips the renderer's flag; the picture changes at the next render.
    void degrade3d(bool ligado) override {
        if (vtkRenderer* r = renderizador3d()) r->SetGradientBackground(ligado);
    }
    void corFundoCortes(const QColor& cor) override {
        if (CVolumeCTR* v = estudo(); v && v->cortes) v->cortes->setCorFundo(cor.red(), cor.green(), cor.blue());
    }
    // The colour goes to two places: the live 3D view, when it has a renderer, and each 3D filter,
    // even when it has none. Filters store components from 0 to 255, so pure red becomes {255, 0,
    // 0}.
    void corFundo3d(const QColor& cor) override {
        CVolumeCTR* v = estudo();
        if (!v) return;
        if (v->volume3d && v->volume3d->renderizador) v->volume3d->setCorFundo(cor.red(), cor.green(), cor.blue());
        for (auto& f : v->filtros3d)
            if (f) f->background = {{double(cor.red()), double(cor.green()), double(cor.blue())}};
    }
    // The mask drops the top byte: 0xFF3366CC is stored as 0x3366CC, which also keeps the value
    // non-negative in an int.
    void corFerramenta(unsigned cor) override {
        // New drawings take it; nothing is redrawn.
        if (CVolumeCTR* v = estudo(); v && v->cortes && v->cortes->editorDesenhos)
            v->cortes->editorDesenhos->cor = static_cast<int>(cor & 0xFFFFFFu);
    }
    bool possuiEsfera() override { return estudo() && estudo()->cursor3d.atorEsfera; }
    // VTK properties take components from 0 to 1, hence redF() and its siblings: 255 is passed as
    // 1.0.
    void corEsfera(const QColor& cor) override {
        if (possuiEsfera())
            estudo()->cursor3d.atorEsfera->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
    }
    // Changes the sphere source rather than its actor, so the mesh is rebuilt when the pipeline
    // next updates; no render is requested here.
    void tamanhoEsfera(double raio) override {
        if (auto* e = esfera()) {
            e->SetRadius(raio);
            e->SetPhiResolution(20);
        }
    }
    void marcadorOrientacao() override {
        if (CVolumeCTR* v = estudo(); v && v->volume3d && v->volume3d->renderizador)
            v->volume3d->criarMarcadorOrientacao();
    }
    void logomarca() override {
        if (CVolumeCTR* v = estudo(); v && v->volume3d && v->volume3d->renderizador) v->volume3d->ligarLogomarca();
    }
    // Toggles the window's current stereo state and renders at once; the stereo type is left as it
    // is.
    void alternarStereo() override {
        CVolumeCTR* v = estudo();
        if (!v || !v->volume3d || !v->volume3d->janela) return;
        vtkRenderWindow* j = v->volume3d->janela;
        j->SetStereoRender(!j->GetStereoRender());
        renderizar3d();
    }
    void resolucao3d(int percentual, double desvio) override {
        CVolumeCTR* v = estudo();
        if (!v || !v->volume3d) return;
        v->volume3d->setResolucao3d(percentual, desvio);
        renderizar3d();
    }
    // The angles are in degrees and are applied in this order; swapping the rotations would end in
    // a different view.
    void girarCamera(double azimute, double elevacao, double rolagem) override {
        vtkRenderer* r = renderizador3d();
        if (!r || !r->GetActiveCamera()) return;
        vtkCamera* c = r->GetActiveCamera();
        c->Azimuth(azimute);
        c->Elevation(elevacao);
        c->Roll(rolagem);
        // Elevation turns the camera without correcting its view-up vector. Making the vector
        // perpendicular again keeps later turns from drifting towards a degenerate orientation.
        c->OrthogonalizeViewUp();
        // The near and far planes still fit the old camera position and could cut the scene after
        // the turn.
        r->ResetCameraClippingRange();
        renderizar3d();
    }
    void fatorFatiar(double fator) override {
        if (CVolumeCTR* v = estudo()) v->posicaoFatia = fator;
    }
    void atualizarControles() override {
        if (m_janela) m_janela->atualizarControles();
    }

private:
    // Looked up on each call and not cached, because the window may have another study, or none,
    // by the next request.
    CVolumeCTR* estudo() const { return m_janela ? m_janela->estudo() : nullptr; }
    vtkRenderer* renderizador3d() const {
        CVolumeCTR* v = estudo();
        return v && v->volume3d ? v->volume3d->renderizador.Get() : nullptr;
    }
    vtkSphereSource* esfera() const { return estudo() ? estudo()->cursor3d.esfera.Get() : nullptr; }

    // Turns null when the window is destroyed, so estudo() returns null instead of following a
    // dangling pointer.
    QPointer<QUZ3dView> m_janela;
};

// Holds the adapter for as long as the window lives.
class PortadorExibicao : public QObject {
public:
    // Being a child of the window, the holder is deleted by it, and the adapter goes with it as a
    // plain member.
    explicit PortadorExibicao(QUZ3dView* janela) : QObject(janela), exibicao(janela) {
        setObjectName(QStringLiteral("exibicaoEstudo"));
    }
    ExibicaoEstudoCTR exibicao;
};

}  // namespace

// Repeated calls for one window return the same adapter, so callers must not delete it. The window
// must not be null.
IExibicaoEstudo* exibicaoDaJanela(QUZ3dView* janela) {
    // The holder class has no Q_OBJECT macro, so qobject_cast could not single it out;
    // dynamic_cast over the direct children does.
    for (QObject* filho : janela->children())
        if (auto* p = dynamic_cast<PortadorExibicao*>(filho)) return &p->exibicao;
    return &(new PortadorExibicao(janela))->exibicao;
}

void abrirConfig(QUZ3dView* janela) {
    auto* config = new CfrmConfig(janela);
    config->setAttribute(Qt::WA_DeleteOnClose);
    // The window is the context object of both connections, so neither lambda runs once it is
    // destroyed.
    QObject::connect(config, &CfrmConfig::configuracaoSalva, janela, [janela] { configuracaoSalvaNaJanela(janela); });
    QObject::connect(config, &CfrmConfig::reinicioPedido, janela, [janela] { reiniciarPrograma(janela); });
    config->show();
}

// The first argument decides: "1" followed by a file name gives {"1", "reabrir"}, "/cfg" with
// "sala2" gives {"/cfg", "sala2"}, and "SUPER" is kept as typed. A "/cfg" with nothing after it
// matches no case and yields an empty list.
QStringList argumentosReinicio(const QStringList& argumentos) {
    const QString a1 = argumentos.value(1);
    if (a1 == QLatin1String("1") || a1 == QLatin1String("2")) return {a1, QStringLiteral("reabrir")};
    if (a1 == QLatin1String("/cfg") && argumentos.size() >= 3) return {a1, argumentos.at(2)};
    if (a1.compare(QLatin1String("super"), Qt::CaseInsensitive) == 0) return {a1};
    return {};
}

bool reiniciarPrograma(QUZ3dView* janela) {
    // Closing comes first because the user can refuse it; nothing has been started by then, so the
    // program simply carries on.
    if (!janela || !janela->close()) return false;
    PedidoProcesso pedido;
    pedido.programa = QCoreApplication::applicationFilePath();
    pedido.argumentos = argumentosReinicio(QCoreApplication::arguments());
    const ResultadoProcesso r = executarProcesso(pedido);
    // A failed start is logged and shown, but the exit below still happens, since the window has
    // already closed.
    if (!r.iniciado) {
        gravarLog(QStringLiteral("[OzraDxViewer] Reinicio para o novo idioma falhou: %1").arg(r.erro));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O programa não pôde ser reiniciado (%1). Abra-o de novo para usar o "
                                                "novo idioma."),
                                 QStringLiteral("The program could not be restarted (%1). Open it again to use the new "
                                                "language."))
                         .arg(r.erro));
    }
    // The window closed: the program ends with it, as the exit command ends it.
    QCoreApplication::exit(0);
    // exit() only tells the event loop to finish, so control does come back here.
    return r.iniciado;
}

void configuracaoSalvaNaJanela(QUZ3dView* janela) {
    // A key typed into the dialog is the voice services' from now on.
    prepararServicosFala(true);
    // The start page's tabs follow the settings too.
    if (CfrmInicio* inicio = paginaInicioAberta()) inicio->aplicarAbasVisiveis();
    CVolumeCTR* v = janela->estudo();
    // Other kinds of study stop here, after the voice services and the tabs have already been
    // refreshed.
    if (!v || v->tipoEstudo != kEstudoVolume || !v->cortes) return;
    const CCortesMPR& c = *v->cortes;
    if (!c.sagital || !c.coronal || !c.axial) return;
    // Each plane supplies the coordinate along its own normal: sagittal at 120, coronal at 88 and
    // axial at 40 put the cursor at (120, 88, 40).
    v->posicionarCursor3d(c.sagital->posicaoCorte(), c.coronal->posicaoCorte(), c.axial->posicaoCorte());
    exibicaoDaJanela(janela)->renderizar3d();
}

void abrirDisplay(QUZ3dView* janela) {
    if (!janela->estudo()) return;
    auto* display = janela->findChild<frmDisplay*>(QStringLiteral("frmDisplay"));
    if (!display) {
        display = new frmDisplay(janela, exibicaoDaJanela(janela));
        display->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Also runs for a dialog that was already open, which is reloaded instead of duplicated.
    display->carregarDaVista(exibicaoDaJanela(janela));
    display->show();
}

QString modoVolumeDoEstudo(const CVolumeCTR* v) {
    if (!v || !v->mapperVolume)
        return textoIdioma(QStringLiteral("nenhum estudo aberto"), QStringLiteral("no study open"));
    // The mapper reports the mode of its last render, not the requested one, so a volume that was
    // never drawn falls to the default case.
    switch (v->mapperVolume->GetLastUsedRenderMode()) {
        case vtkSmartVolumeMapper::GPURenderMode:
            return textoIdioma(QStringLiteral("GPU (ray casting no OpenGL)"),
                               QStringLiteral("GPU (OpenGL ray casting)"));
        case vtkSmartVolumeMapper::RayCastRenderMode:
            return textoIdioma(QStringLiteral("CPU (ray casting por software)"),
                               QStringLiteral("CPU (software ray casting)"));
        default: return textoIdioma(QStringLiteral("volume ainda não exibido"), QStringLiteral("volume not shown yet"));
    }
}

void ligarDialogosShell(QUZ3dView* janela) {
    // The query is handed to code outside the window and may be called after the window is gone;
    // the guarded pointer then leads to "no study open".
    const QPointer<QUZ3dView> j(janela);
    definirConsultaModoVolume([j] { return modoVolumeDoEstudo(j ? j->estudo() : nullptr); });
    // The actions themselves reach the window's slots abrirConfig,
    // abrirDisplay and gpuTeste through its connection table.
}

/*
 * Turns a curve of points laid over a volume into a flattened panoramic image and draws the
 * cross-section positions over it. The points feed two separate things: gerarSuperficie raises
 * them into an upright sheet that mapeadorPan samples, and construirCaminho makes the spline path
 * whose length places the series. Most setters only store a value and mark a change; montarCortes
 * then refreshes source, sheet, plane and sampler in that order and hands over to
 * atualizarCurvaPan. criarMapeadorPan makes sampler and renderer on first need, so points may come
 * before the window. Pane coordinates are x across the sheet's height and y along the curve.
 */
#include "views/slices/PanControle.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ParametrosImagem2d.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "stores/CFases.h"
#include "views/slices/CAmostradorSuperficie.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CFastPanOverlay.h"
#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/JanelaAuxiliar.h"
#include "views/slices/LeitorStl.h"
#include "views/slices/RotuloCorte.h"
#include "views/slices/vtkPath2.h"
#include "volume/CVolumeCTR.h"
#include "volume/ConstrutorNiveis.h"

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkDoubleArray.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricSpline.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyLine.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSplineFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

namespace {

// The number of points along a path. The parametric source makes one point more than its
// resolution, which is why the resolution is set to 1999.
constexpr int kAmostrasCaminho = 2000;
// Length along the curve of one joint block, in the units of comprimentoPan. A block starting at s
// covers s to s + 42 and has its handle at s + 21.
constexpr double kBlocoAtm = 42;

/// Asking the window for its size refreshes the size it keeps.
void aoRedimensionar(vtkObject* chamador, unsigned long, void*, void*) {
    if (auto* janela = vtkRenderWindow::SafeDownCast(chamador)) janela->GetSize();
}

// Samples an open spline through the points and loads the result into a path. A path that is
// passed in is refilled and returned, so a holder of the same object sees the new curve. It needs
// at least two distinct points; construirCaminho checks that first.
vtkSmartPointer<vtkPath2> caminhoPorSpline(vtkPoints* origem, vtkSmartPointer<vtkPath2> destino) {
    vtkNew<vtkParametricSpline> spline;
    spline->SetPoints(origem);
    spline->ClosedOff();
    vtkNew<vtkParametricFunctionSource> amostras;
    amostras->SetParametricFunction(spline);
    amostras->SetUResolution(kAmostrasCaminho - 1);
    amostras->SetScalarModeToNone();
    amostras->GenerateTextureCoordinatesOff();
    amostras->Update();
    auto linha = vtkSmartPointer<vtkPolyData>::New();
    // The path gets a line of its own, independent of the sampling source, which ends with this
    // function.
    linha->DeepCopy(amostras->GetOutput());
    if (!destino) destino = vtkSmartPointer<vtkPath2>::New();
    destino->setEntrada(linha);
    destino->atualizar(false);
    destino->ajustarNormal();
    return destino;
}

/// The points without consecutive repeats (a spline cannot pass twice
/// through one place in a row).
vtkSmartPointer<vtkPoints> semRepetidos(vtkPoints* p) {
    // Double precision, so that filtering does not round the positions. A null input gives an
    // empty set.
    auto r = vtkSmartPointer<vtkPoints>::New();
    r->SetDataTypeToDouble();
    double anterior[3] = {0, 0, 0};
    for (vtkIdType i = 0; i < (p ? p->GetNumberOfPoints() : 0); ++i) {
        double x[3];
        p->GetPoint(i, x);
        // The limit is a squared distance: points closer than 1e-6 count as one. The comparison is
        // with the last point kept, not with the whole set, so A, A, B, A becomes A, B, A and a
        // curve may return to an earlier place.
        if (r->GetNumberOfPoints() > 0 && vtkMath::Distance2BetweenPoints(x, anterior) < 1e-12) continue;
        r->InsertNextPoint(x);
        std::copy(x, x + 3, anterior);
    }
    return r;
}

// Adds one segment with two points of its own and exactly one colour. Cells and colours must grow
// together, because the mapper colours line i with tuple i. Each end is given as height first,
// then distance along the curve.
void adicionarLinha(vtkPoints* pts, vtkCellArray* celulas, vtkUnsignedCharArray* cores, double h0, double s0, double h1,
                    double s1, const unsigned char cor[4]) {
    const vtkIdType a = pts->InsertNextPoint(h0, s0, 0);
    const vtkIdType b = pts->InsertNextPoint(h1, s1, 0);
    const vtkIdType ids[2] = {a, b};
    celulas->InsertNextCell(2, ids);
    cores->InsertNextTypedTuple(cor);
}

}  // namespace

PanControle::PanControle(CVolumeCTR* estudo)
    : pontos(vtkSmartPointer<vtkPoints>::New()),
      escalaCorte(vtkSmartPointer<vtkPolyData>::New()),
      linhasCorte(vtkSmartPointer<vtkPolyData>::New()) {
    pontos->SetDataTypeToDouble();
    gerarEscalaCorte(-5, 5, larguraCorte);
    m_estudo = estudo;
}

PanControle::~PanControle() {
    // setNivelMultiEscala leaves a callback with the builder that captures this controller, so the
    // builder is told first that the requester is going.
    if (m_estudo && m_estudo->niveis()) m_estudo->niveis()->esquecer(this);
    if (janelaRenderPan && observadorTamanho) janelaRenderPan->RemoveObserver(observadorTamanho);
    // The panes' windows, their renderers and the study's axial view may
    // outlive the controller: what they keep of it (the overlays, the
    // rulers' observer, the mouse styles, all holding it by a plain
    // pointer) is taken out, so a later frame or event never reaches it.
    if (rendererPan && observadorReguas) rendererPan->RemoveObserver(observadorReguas);
    for (CFastPanOverlay* s : {sobreposicaoPan.Get(), sobreposicaoCortes.Get(), sobreposicaoAxial.Get()})
        if (s) s->configurar(nullptr, false, false);
    if (rendererPan && atorContextoPan) rendererPan->RemoveActor(atorContextoPan);
    if (rendererCortes && atorContextoCortes) rendererCortes->RemoveActor(atorContextoCortes);
    if (rendererAxial && atorContextoAxial) rendererAxial->RemoveActor(atorContextoAxial);
    // The style is cleared only while it is still this controller's own; one that somebody else
    // installed since then stays in place.
    if (interactorPan && estiloPan && interactorPan->GetInteractorStyle() == estiloPan)
        interactorPan->SetInteractorStyle(nullptr);
    if (interactorCortes && estiloCortes && interactorCortes->GetInteractorStyle() == estiloCortes)
        interactorCortes->SetInteractorStyle(nullptr);
    // The panes' windows keep what is added to them: the renderers go, with
    // the study's image that their props show.
    if (janelaRenderPan && rendererPan) janelaRenderPan->RemoveRenderer(rendererPan);
    if (janelaRenderCortes && rendererCortes) janelaRenderCortes->RemoveRenderer(rendererCortes);
    // The auxiliary windows leave the panes' windows and give their styles back.
    m_auxiliares.clear();
    // The controller owns these labels; the list alone would not delete them.
    qDeleteAll(rotulos);
}

// --- set-up ---------------------------------------------------------------------

void PanControle::setImagem(vtkImageData* im) {
    // With a study that has a current image, the next atualizarFonte puts the study's image or the
    // chosen slot in place of this one. It lasts only when there is no such source.
    imagem = im;
    geometriaAlterada = true;
}

// Records the window and moves the resize observer from the old window to the new one. No renderer
// is made here; criarMapeadorPan does that when the sampler is first needed, or montarCortes asks
// for it again once a window exists.
void PanControle::setJanelaRenderPan(vtkRenderWindow* janela) {
    if (janela == janelaRenderPan) return;
    if (janelaRenderPan && observadorTamanho) janelaRenderPan->RemoveObserver(observadorTamanho);
    janelaRenderPan = janela;
    if (!janela) return;
    // One command object serves each window in turn, so removing it by pointer takes off exactly
    // what was added.
    if (!observadorTamanho) {
        observadorTamanho = vtkSmartPointer<vtkCallbackCommand>::New();
        observadorTamanho->SetCallback(aoRedimensionar);
    }
    janela->AddObserver(vtkCommand::WindowResizeEvent, observadorTamanho);
}

void PanControle::setJanelaRenderCortes(vtkRenderWindow* janela) {
    janelaRenderCortes = janela;
}

// --- curve ----------------------------------------------------------------------

void PanControle::novaCurva() {
    // Only the points are replaced. The path in caminho, and so comprimentoCurva, keeps the former
    // curve until gerarSpline or setAlturaCurva rebuilds it.
    pontos = vtkSmartPointer<vtkPoints>::New();
    pontos->SetDataTypeToDouble();
    geometriaAlterada = true;
    novaMarcacao();
}

// Sets the index in both mouse styles to -1. Either style may still be null, since the panorama's
// one is born with its renderer.
void PanControle::novaMarcacao() {
    for (CImagemInteractorStyle* e : {estiloPan.Get(), estiloCortes.Get()})
        if (e) e->setIndiceImplante(-1);
}

// Reads the curve from a list of records; a null list reads the last one again, for instance after
// the working height changed. The list is borrowed, not copied, so it must live as long as it may
// be read again. The panoramic itself changes at the next montarCortes.
void PanControle::pontosCurva(const QList<RegistroPonto*>* lista) {
    if (lista) {
        fontePontos = lista;
        posicaoDefinida = false;
    }
    // The sampler is made here with the points held so far, before they are replaced below.
    if (!mapeadorPan) {
        criarMapeadorPan();
        atualizarCurvaPan(this, true);
    }
    pontos = vtkSmartPointer<vtkPoints>::New();
    pontos->SetDataTypeToDouble();
    // The record's own z is not used. The points go to the lower edge of the sheet, which
    // gerarSuperficie raises by alturaPan, so that the sheet is centred on the working height:
    // with a working height of 30 and a panoramic height of 20 the points lie at 20 and the sheet
    // spans 20 to 40.
    if (fontePontos)
        for (const RegistroPonto* r : *fontePontos)
            if (r) pontos->InsertNextPoint(r->x, r->y, alturaTrabalho - alturaPan / 2);
    geometriaAlterada = true;
}

// Appends one point at its own z. Passing montar as false lets a caller add a whole series of
// points and pay for one rebuild at the end.
void PanControle::adicionarPonto(double x, double y, double z, bool montar) {
    if (!mapeadorPan) {
        criarMapeadorPan();
        atualizarCurvaPan(this, true);
    }
    pontos->InsertNextPoint(x, y, z);
    pontos->Modified();
    geometriaAlterada = true;
    if (montar) montarCortes(true);
}

void PanControle::adicionarPonto(const RegistroPonto* p, bool montar) {
    if (p) adicionarPonto(p->x, p->y, p->z, montar);
}

// Fills the destination from the points, creating it when it is null, so that afterwards it is
// never null, even for an empty or one-point curve.
void PanControle::construirCaminho(vtkSmartPointer<vtkPath2>& destino, vtkPoints* origem) {
    vtkSmartPointer<vtkPoints> p = semRepetidos(origem);
    if (p->GetNumberOfPoints() < 2) {
        // One place is no path: an empty one answers length 0.
        if (!destino) destino = vtkSmartPointer<vtkPath2>::New();
        destino->setEntrada(vtkSmartPointer<vtkPolyData>::New());
        destino->atualizar(false);
        return;
    }
    destino = caminhoPorSpline(p, destino);
}

// Points added one by one do not reach caminho by themselves; this brings the path up to date with
// them.
void PanControle::gerarSpline() {
    construirCaminho(caminho, pontos);
    geometriaAlterada = true;
}

// Shifts every point by the difference between the heights, so a curve whose points differ in z
// keeps its shape: going from 30 to 32.5 adds 2.5 to each. It rebuilds the path but not the sheet,
// and returns the former height. An equal height changes nothing.
double PanControle::setAlturaCurva(double z) {
    const double anterior = alturaTrabalho;
    if (z == alturaTrabalho) return anterior;
    alturaTrabalho = z;
    alterado = true;
    const double dz = z - anterior;
    for (vtkIdType i = 0; i < pontos->GetNumberOfPoints(); ++i) {
        double p[3];
        pontos->GetPoint(i, p);
        pontos->SetPoint(i, p[0], p[1], p[2] + dz);
    }
    pontos->Modified();
    construirCaminho(caminho, pontos);
    geometriaAlterada = false;
    return anterior;
}

void PanControle::moverAlturaCurva(double dz) {
    if (dz != 0) setAlturaCurva(alturaTrabalho + dz);
}

// Centres the whole run of cross-sections on the path, which must not be null. On a path of 100
// with a 2 by 4 grid and a spacing of 2, one series spans 7 gaps, 14, and starts at 43. Two series
// span 15 gaps, 30: the first starts at 35, the second at 35 + 16 = 51. A run longer than the path
// starts at 0.
void PanControle::centralizarSeries(vtkPath2* base) {
    const int n = std::max(1, linhas * colunas);
    const double total = (n * std::max(1, series) - 1) * distanciaCortes;
    inicioSerie1 = std::max(0.0, (base->getComprimento() - std::max(0.0, total)) / 2);
    if (series >= 2) inicioSerie2 = inicioSerie1 + n * distanciaCortes;
}

// Builds the secondary path, each point keeping its own z, and centres the series on that path
// instead of the main one. Null records are skipped; with fewer than two left, the former
// secondary path and the series starts stay.
void PanControle::setPontosCurva(const QList<RegistroPonto*>& lista) {
    if (lista.size() <= 1) return;
    vtkNew<vtkPoints> p;
    p->SetDataTypeToDouble();
    for (const RegistroPonto* r : lista)
        if (r) p->InsertNextPoint(r->x, r->y, r->z);
    if (p->GetNumberOfPoints() >= 2) {
        construirCaminho(caminhoSecundario, p);
        centralizarSeries(caminhoSecundario);
    }
    geometriaAlterada = true;
}

// This is the length of the spline path, 0 before there is one. comprimentoPan is measured
// separately on the sheet's smoothed line, so the two need not be equal.
double PanControle::comprimentoCurva() const {
    return caminho ? caminho->getComprimento() : 0.0;
}

// --- geometry and series parameters -------------------------------------------------

double PanControle::setAlturaPan(double altura) {
    // Only stores the height and returns the former one; the sheet and the plane take it when
    // montarCortes next builds them.
    const double anterior = alturaPan;
    if (altura != alturaPan) {
        alturaPan = altura;
        alterado = true;
    }
    return anterior;
}

// The scale is placed about half the width and near the right edge, so it has to be drawn again
// for each new width.
void PanControle::setTamanhoCortes(double largura, double altura) {
    if (largura == larguraCorte && altura == alturaCorte) return;
    larguraCorte = largura;
    alturaCorte = altura;
    gerarEscalaCorte(-5, 5, larguraCorte);
    alterado = true;
}

// Both counts are kept at 1 or more, because their product is the number of sections on a page.
void PanControle::setGradeCortes(int l, int c) {
    l = std::max(1, l);
    c = std::max(1, c);
    if (l != linhas || c != colunas) alterado = true;
    linhas = l;
    colunas = c;
}

void PanControle::setMultiplicador(int m) {
    m = std::max(1, m);
    if (m != multiplicador) alterado = true;
    multiplicador = m;
}

void PanControle::setNumeroSeries(int n) {
    n = std::max(1, n);
    if (n != series) alterado = true;
    series = n;
}

// Makes the next posicionarBlocosAtm put the blocks back at the two ends of the curve. It is the
// flag that decides this; the -1 values are overwritten there.
void PanControle::resetarAtm() {
    atmIniciado = false;
    inicioAtm1 = inicioAtm2 = -1;
}

// Keeps the layout and the number of series in agreement: layout 2 needs at least two series, the
// others have one, and going back to one forgets the joint blocks. A value outside 0..2 is
// clamped, so 5 means 2.
void PanControle::setLayoutCortes(int v) {
    const int c = std::clamp(v, 0, 2);
    if (c != layout) {
        alterado = true;
        deslocamentoAxial = 0;
        layout = c;
        if (c == 2 && series <= 1) series = 2;
        if (c != 2 && series >= 2) {
            resetarAtm();
            series = 1;
        }
        return;
    }
    // The layout is the same, but setNumeroSeries may have changed the count since, so the
    // agreement is restored here without touching the axial offset.
    if (c == 2 && series <= 1) {
        series = 2;
        alterado = true;
    } else if (c != 2 && series >= 2) {
        alterado = true;
        resetarAtm();
        series = 1;
    }
}

// Types 1 to 3 are only stored; their sections follow the secondary path given by setPontosCurva.
// Any other value means type 0: the secondary path is dropped and the series are centred on the
// main one, if it exists.
void PanControle::centralizarCortes(int tipo) {
    if (tipo >= 1 && tipo <= 3) {
        tipoSecao = tipo;
        return;
    }
    tipoSecao = 0;
    caminhoSecundario = nullptr;
    if (caminho) centralizarSeries(caminho);
}

// Takes a percentage of the main path: 25 on a path of 200 starts the first series at 50. Values
// outside 0..100 are not clamped.
void PanControle::setPosicaoInicialPercentual(double p) {
    inicioSerie1 = comprimentoCurva() * p / 100;
}

// Truncation drops the fraction of the page's length towards zero: 4 columns, 2 rows and a spacing
// of 1.2 give 9.6, which moves by 9. A step back truncates to -9, so one page forward and one back
// end where they began.
void PanControle::avancarPagina(int n) {
    inicioSerie1 += std::trunc(colunas * distanciaCortes * linhas * n);
}

// The multiplier goes through its setter, which keeps it at 1 or more and marks the change; the
// positions are put back as they were saved.
void PanControle::restaurarPaginas(const EstadoPaginas& e) {
    inicioSerie1 = e.inicioSerie1;
    inicioSerie2 = e.inicioSerie2;
    deslocamentoAxial = e.deslocamentoAxial;
    setMultiplicador(e.multiplicador);
}

// In layout 1 the section lines run the whole length of the curve and are stacked over its height,
// so there is no start along the curve to move. The shift goes to the shared axial offset instead,
// with its sign reversed.
void PanControle::moverSerie1(double mm) {
    if (layout == 1)
        deslocamentoAxial -= mm;
    else
        inicioSerie1 += mm;
}

void PanControle::moverSerie1Cortes(double n) {
    moverSerie1(n * distanciaCortes);
}

void PanControle::moverSerie2(double mm) {
    if (layout == 1)
        deslocamentoAxial -= mm;
    else
        inicioSerie2 += mm;
}

void PanControle::moverSerie2Cortes(double n) {
    inicioSerie2 += n * distanciaCortes;
}

// Slot 0 stands for the study's current image; a higher slot is used only once it holds a volume,
// as atualizarFonte checks.
void PanControle::setVolumeMulti(int slot) {
    volumeMulti = std::clamp(slot, 0, CVolumeCTR::kSlotsImagem - 1);
    atualizarFonte();
}

void PanControle::setNivelMultiEscala(int nivel) {
    nivel = std::clamp(nivel, 0, CVolumeCTR::kSlotsImagem - 1);
    CVolumeCTR* e = estudo();
    if (!e) {
        setVolumeMulti(nivel);
        return;
    }
    // The level's volume is made in its slot (by the study's builder, beside
    // the work); choosing the slot then re-sources the panoramic. A level
    // that comes later also rebuilds the cut planes and shows them; until
    // then the panoramic keeps the level it shows.
    auto agora = std::make_shared<bool>(true);
    // The callback may run inside this call or after it, and the shared flag tells it which. While
    // the flag is still true only the slot is chosen; once it is false nobody else is about to
    // redraw, so the callback rebuilds and renders. The flag is shared because the callback can
    // outlive this function's locals.
    e->pedirNivel(nivel, this, [this, nivel, agora](bool pronto, vtkImageData*) {
        if (!pronto) return;
        setVolumeMulti(nivel);
        if (*agora) return;
        montarCortes(false);
        renderizarPan(this);
    });
    *agora = false;
}

void PanControle::atualizarFonte() {
    CVolumeCTR* e = estudo();
    vtkImageData* fonte = e ? e->imagemAtual() : nullptr;
    // A slot holds its volume whether the 3D view or the panoramic made it.
    if (e && volumeMulti > 0 && e->imagens[volumeMulti]) fonte = e->imagens[volumeMulti];
    // With no source to offer, the last image stays in use.
    if (!fonte) return;
    // Images are compared by pointer: a volume whose voxels change in place does not count as new,
    // so the canals are not marked for projection again.
    if (fonte != imagem) {
        imagem = fonte;
        geometriaAlterada = true;
    }
    if (mapeadorPan) mapeadorPan->setFonte(imagem);
}

// --- display ------------------------------------------------------------------------

void PanControle::setJanelaNivelPan(double janela, double nivel) {
    // The values are kept in pan as well, because criarMapeadorPan hands them to a sampler made
    // later. The sampler's property and pan.propriedade are separate objects, and both have to
    // follow. Nothing is rendered here.
    pan.janela = janela;
    pan.nivel = nivel;
    if (mapeadorPan) {
        mapeadorPan->setJanela(janela);
        mapeadorPan->setNivel(nivel);
    }
    pan.propriedade->SetColorWindow(janela);
    pan.propriedade->SetColorLevel(nivel);
}

void PanControle::setJanelaNivelCortes(double janela, double nivel) {
    cortes.janela = janela;
    cortes.nivel = nivel;
    cortes.propriedade->SetColorWindow(janela);
    cortes.propriedade->SetColorLevel(nivel);
    cortes.propriedade->Modified();
}

// Stores the settings without filtering anything. The amount is rounded to the nearest whole
// number, halves away from zero: 2.5 becomes 3.
void PanControle::setNitidezPan(int raio, double quantidade) {
    pan.raio = raio;
    pan.nitidez = static_cast<int>(std::lround(quantidade));
}

void PanControle::setNitidezCortes(int raio, double quantidade) {
    cortes.raio = raio;
    cortes.nitidez = static_cast<int>(std::lround(quantidade));
}

// The radius is cut to a whole number, so 2.9 becomes 2, while setNitidezPan rounds the amount. A
// thickness of 0 or less leaves the current one.
void PanControle::aplicarJanelaPan(const ParametrosImagem2d* p) {
    if (!p) return;
    setJanelaNivelPan(p->window, p->level);
    setNitidezPan(static_cast<int>(p->raio), p->sharpen);
    if (p->thickness > 0) setEspessuraPan(p->thickness);
}

void PanControle::aplicarJanelaCortes(const ParametrosImagem2d* p) {
    if (!p) return;
    setJanelaNivelCortes(p->window, p->level);
    setNitidezCortes(static_cast<int>(p->raio), p->sharpen);
    if (p->thickness > 0) espessuraCorte = p->thickness;
}

void PanControle::setEspessuraPan(double e) {
    espessuraPan = e;
    if (mapeadorPan) mapeadorPan->setLarguraMistura(e);
}

// Mode 1 takes the maximum through the slab, mode 2 the mean; other values change nothing. The
// mode is held by the sampler alone, and criarMapeadorPan starts a new one on the mean.
void PanControle::setModoProjecao(int modo) {
    if (!mapeadorPan) return;
    if (modo == 1) mapeadorPan->setModoMistura(CAmostradorSuperficie::MisturaMaxima);
    if (modo == 2) mapeadorPan->setModoMistura(CAmostradorSuperficie::MisturaMedia);
}

vtkRenderer* PanControle::getRendererPan() const {
    return rendererPan;
}

vtkRenderer* PanControle::getRendererCortes() const {
    return rendererCortes;
}

// The image chosen for the panoramic comes first; the study's current one stands in only while
// none has been set.
vtkImageData* PanControle::imagemFonte() const {
    if (imagem) return imagem;
    CVolumeCTR* e = estudo();
    return e ? e->imagemAtual() : nullptr;
}

// Takes the spacing along z in layout 1 and along x in the others. The sign is dropped, and a
// spacing of practically zero, like a missing image, answers 1, so the result is always positive.
double PanControle::espacamentoImagem() const {
    vtkImageData* im = imagemFonte();
    if (!im) return 1;
    const double e = std::abs(im->GetSpacing()[layout == 1 ? 2 : 0]);
    return e <= 1e-6 ? 1 : e;
}

void PanControle::setVisivel(bool visivel) {
    if (!atorContextoAxial) return;
    atorContextoAxial->SetVisibility(visivel);
    if (rendererAxial && rendererAxial->GetRenderWindow()) rendererAxial->GetRenderWindow()->Render();
}

void PanControle::setFerramenta(int f) {
    ferramenta = f;
    aplicarFerramentaEstilos();
}

void PanControle::setTipoDesenho(int tipo) {
    tipoDesenho = tipo;
    aplicarFerramentaEstilos();
}

void PanControle::limparSelecaoEstilos() {
    for (CImagemInteractorStyle* s : {estiloPan.Get(), estiloCortes.Get()})
        if (s) s->limparSelecao();
}

// Brings both mouse styles in line with the current tool. Window and level dragging is ended
// before the mode changes, so a drag in progress is not left open when another tool is picked.
void PanControle::aplicarFerramentaEstilos() {
    for (CImagemInteractorStyle* s : {estiloPan.Get(), estiloCortes.Get()}) {
        if (!s) continue;
        if (ferramenta != kFerramentaJanelaNivel) {
            s->terminarJanelaNivel();
            s->setModo(CImagemInteractorStyle::kModoCurva);
        } else {
            s->setModo(CImagemInteractorStyle::kModoJanela);
        }
        s->setTipoDesenho(tipoDesenho);
    }
}

namespace {
/// A fast overlay of `controle` carried by a new context actor in `r`.
void carregarSobreposicao(PanControle* controle, vtkRenderer* r, bool eCortes, bool eAxial,
                          vtkSmartPointer<vtkContextActor>& ator, vtkSmartPointer<CFastPanOverlay>& item) {
    // The item holds the controller by a plain pointer. Item and actor are both handed back so
    // that the destructor can detach the one and remove the other.
    item = vtkSmartPointer<CFastPanOverlay>::New();
    item->configurar(controle, eCortes, eAxial);
    ator = vtkSmartPointer<vtkContextActor>::New();
    ator->GetScene()->AddItem(item);
    r->AddActor(ator);
}
}  // namespace

// Each overlay is made only while its actor is missing, so repeated calls fill in what has become
// possible since and never add a second one. The axial renderer belongs to the study's view and is
// only borrowed.
void PanControle::criarSobreposicoes() {
    auto carregador = [this](vtkRenderer* r, bool eCortes, bool eAxial, vtkSmartPointer<vtkContextActor>& ator,
                             vtkSmartPointer<CFastPanOverlay>& item) {
        carregarSobreposicao(this, r, eCortes, eAxial, ator, item);
    };
    if (rendererPan && !atorContextoPan) carregador(rendererPan, false, false, atorContextoPan, sobreposicaoPan);
    if (rendererCortes && !atorContextoCortes)
        carregador(rendererCortes, true, false, atorContextoCortes, sobreposicaoCortes);
    CVolumeCTR* e = estudo();
    if (e && e->cortes && e->cortes->axial && e->cortes->axial->renderer && !atorContextoAxial) {
        rendererAxial = e->cortes->axial->renderer;
        carregador(rendererAxial, false, true, atorContextoAxial, sobreposicaoAxial);
    }
}

void PanControle::gerarEscalaCorte(int de, int ate, double largura) {
    vtkNew<vtkPoints> p;
    vtkNew<vtkCellArray> l;
    auto traco = [&p, &l](double x0, double y0, double x1, double y1) {
        const vtkIdType ids[2] = {p->InsertNextPoint(x0, y0, 0), p->InsertNextPoint(x1, y1, 0)};
        l->InsertNextCell(2, ids);
    };
    // A millimetre scale near the right edge and one on the bottom edge,
    // both about the width's half; every fifth tick is longer.
    const double meio = largura / 2;
    // Both ends are included: -5 to 5 gives 11 ticks on each edge, with the long ones at -5, 0 and
    // 5. For a width of 20 the bottom ticks stand at x 5 to 15, and the vertical scale's ticks
    // start at x 19.6.
    for (int k = de; k <= ate; ++k) {
        const double comprimento = (k - de) % 5 == 0 ? 0.5 : 0.25;
        traco(largura - 0.4, k + meio, largura - 0.4 - comprimento, k + meio);
        traco(k + meio, 0, k + meio, comprimento);
    }
    // The same data object is refilled, so whatever already shows it gets the new scale.
    escalaCorte->SetPoints(p);
    escalaCorte->SetLines(l);
}

// Safe to repeat: criarMapeadorPan may run twice, and a ruler or observer that exists is left as
// it is.
void PanControle::criarReguas() {
    auto regua = [this](vtkSmartPointer<vtkPolyData>& dados, vtkSmartPointer<vtkActor2D>& ator) {
        if (!dados) dados = vtkSmartPointer<vtkPolyData>::New();
        if (ator) return;
        vtkNew<vtkPolyDataMapper2D> m;
        m->SetInputData(dados);
        ator = vtkSmartPointer<vtkActor2D>::New();
        ator->SetMapper(m);
        // The colour is read once, when the ruler is made; a later change of the setting does not
        // reach an existing ruler.
        const QColor cor = configuracaoGlobal()->corRegua;
        ator->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
        ator->GetProperty()->SetOpacity(cor.alphaF());
        ator->GetProperty()->SetLineWidth(1.5);
        ator->SetVisibility(true);
        if (rendererPan) rendererPan->AddActor2D(ator);
    };
    regua(reguaVertical, atorReguaVertical);
    regua(reguaHorizontal, atorReguaHorizontal);
    if (rendererPan && !observadorReguas) {
        observadorReguas = vtkSmartPointer<vtkCallbackCommand>::New();
        observadorReguas->SetClientData(this);
        observadorReguas->SetCallback(
            [](vtkObject*, unsigned long, void* c, void*) { atualizarReguas(static_cast<PanControle*>(c)); });
        // The start event comes before each frame is drawn, so the rulers are worked out for the
        // view about to be shown.
        rendererPan->AddObserver(vtkCommand::StartEvent, observadorReguas);
    }
}

// --- building -------------------------------------------------------------------------

void PanControle::gerarSuperficie(double altura) {
    // Builds the sheet the panoramic is sampled on: the curve is smoothed by a spline, raised
    // along z by the given height, and given normals and texture coordinates. It also measures
    // comprimentoPan. With fewer than two distinct points the sheet stays empty and the length 0,
    // which the callers take as nothing to show.
    vtkSmartPointer<vtkPoints> p = semRepetidos(pontos);
    // A new object is made each time, so the sampler must be given the sheet again afterwards, as
    // montarCortes does with setSonda.
    superficie = vtkSmartPointer<vtkPolyData>::New();
    comprimentoPan = 0;
    if (p->GetNumberOfPoints() < 2) return;
    vtkNew<vtkPolyData> linha;
    linha->SetPoints(p);
    vtkNew<vtkPolyLine> celula;
    celula->GetPointIds()->SetNumberOfIds(p->GetNumberOfPoints());
    for (vtkIdType i = 0; i < p->GetNumberOfPoints(); ++i) celula->GetPointIds()->SetId(i, i);
    vtkNew<vtkCellArray> linhas;
    linhas->InsertNextCell(celula);
    linha->SetLines(linhas);

    vtkNew<vtkSplineFilter> suave;
    suave->SetInputData(linha);
    suave->SetSubdivideToSpecified();
    // The 50 pieces are for the whole line, not for each pair of points, so the sheet's detail
    // does not depend on how many points were set.
    suave->SetNumberOfSubdivisions(50);
    suave->Update();
    vtkPoints* ps = suave->GetOutput()->GetPoints();
    const vtkIdType n = ps ? ps->GetNumberOfPoints() : 0;
    if (n < 2) return;
    // Running distance along the smoothed line: gaps of 3 and 4 give 0, 3, 7. The last entry is
    // the sheet's length.
    std::vector<double> d(static_cast<size_t>(n), 0.0);
    for (vtkIdType i = 1; i < n; ++i) {
        double a[3], b[3];
        ps->GetPoint(i - 1, a);
        ps->GetPoint(i, b);
        d[static_cast<size_t>(i)] = d[static_cast<size_t>(i - 1)] + std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    comprimentoPan = d.back();
    // Written as a negation so that a length that is not a number also stops here, before it is
    // used as a divisor.
    if (!(comprimentoPan > 0)) return;

    vtkNew<vtkLinearExtrusionFilter> extrusao;
    extrusao->SetInputConnection(suave->GetOutputPort());
    extrusao->SetExtrusionTypeToVectorExtrusion();
    extrusao->SetVector(0, 0, altura);
    vtkNew<vtkPolyDataNormals> normais;
    normais->SetInputConnection(extrusao->GetOutputPort());
    normais->ConsistencyOn();
    // Splitting would duplicate points at sharp bends. The code below relies on the extrusion's
    // order, point i on the curve and point n + i above it, and the count check guards that.
    normais->SplittingOff();
    normais->ComputePointNormalsOn();
    normais->ComputeCellNormalsOff();
    normais->Update();
    vtkPolyData* folha = normais->GetOutput();
    if (folha->GetNumberOfPoints() != 2 * n) return;
    // The sheet stands vertically, so its normal at a point of the curve
    // is the same at every height. vtkPolyDataNormals weighs the two
    // triangles of a quad differently at its lower and upper corner, which
    // would lean the slab by a few degrees from bottom to top: both corners
    // take their mean.
    if (vtkDataArray* nr = folha->GetPointData()->GetNormals()) {
        for (vtkIdType i = 0; i < n; ++i) {
            double a[3], b[3];
            nr->GetTuple(i, a);
            nr->GetTuple(n + i, b);
            for (int k = 0; k < 3; ++k) a[k] += b[k];
            // Two normals that cancel out have no direction to share; that pair is left as it
            // came.
            if (vtkMath::Normalize(a) <= 0) continue;
            nr->SetTuple(i, a);
            nr->SetTuple(n + i, a);
        }
    }
    vtkNew<vtkDoubleArray> tc;
    tc->SetName("TCoords");
    tc->SetNumberOfComponents(2);
    tc->SetNumberOfTuples(2 * n);
    for (vtkIdType i = 0; i < n; ++i) {
        // The first coordinate follows the distance, not the point's index, so unevenly spaced
        // samples do not stretch the image: distances 0, 3, 7 give 0, 3/7 and 1. The second is 1
        // on the curve and 0 on the upper edge.
        const double s = d[static_cast<size_t>(i)] / comprimentoPan;
        tc->SetTuple2(i, s, 1);
        tc->SetTuple2(n + i, s, 0);
    }
    // The copy comes first because it replaces the sheet's point data; coordinates set before it
    // would be lost.
    superficie->ShallowCopy(folha);
    superficie->GetPointData()->SetTCoords(tc);
}

// Frames the panoramic by its own extent, height in x and length in y, so lines, rulers and
// overlays do not influence the framing. Without an extent, it frames whatever is visible.
void PanControle::ajustarCameraPan() {
    if (!rendererPan) return;
    vtkCamera* cam = rendererPan->GetActiveCamera();
    if (alturaPan > 0 && comprimentoPan > 0) {
        cam->ParallelProjectionOn();
        const double limites[6] = {0, alturaPan, 0, comprimentoPan, 0, 0};
        rendererPan->ResetCamera(limites);
        rendererPan->ResetCameraClippingRange(limites);
        // In parallel projection this divides the visible height by 1.8. The reset just above sets
        // the scale afresh, so repeated calls do not zoom in further and further.
        cam->Zoom(1.8);
    } else {
        rendererPan->ResetCamera();
        rendererPan->ResetCameraClippingRange();
    }
}

// Makes the sampler and the props that show it. It can run before the pane has a window; then
// everything but the renderer's side is made, and montarCortes runs it again later. Renderer,
// interactor and style are made once, while sampler, image slice and line actor are new on each
// run.
void PanControle::criarMapeadorPan() {
    aplicarFerramentaEstilos();
    if (!rendererPan && janelaRenderPan) {
        rendererPan = vtkSmartPointer<vtkRenderer>::New();
        janelaRenderPan->AddRenderer(rendererPan);
        interactorPan = janelaRenderPan->GetInteractor();
        if (!interactorPan) {
            // A generic one: an X interactor would open a connection of its own.
            interactorPan = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
            interactorPan->SetRenderWindow(janelaRenderPan);
        }
        estiloPan = vtkSmartPointer<CImagemInteractorStyle>::New();
        estiloPan->configurar(CImagemInteractorStyle::kModoCurva, rendererPan, this);
        interactorPan->SetInteractorStyle(estiloPan);
        criarSobreposicoes();
        // The call at the top found no style for a pane being made now, so the new style receives
        // the current tool here.
        aplicarFerramentaEstilos();
    }
    // Must come before the plane is sized, since it sets comprimentoPan.
    gerarSuperficie(alturaPan);
    if (!planoPan) planoPan = vtkSmartPointer<vtkPlaneSource>::New();
    planoPan->SetOrigin(0, 0, 0);
    // A curve of less than two points has no length: the plane keeps a
    // placeholder millimetre, and the panoramic stays hidden.
    planoPan->SetPoint1(0, comprimentoPan > 0 ? comprimentoPan : 1, 0);
    // The plane has the sheet's own size, its height in x and its length in y, so a distance in
    // the pane equals the distance along the curve or up the sheet.
    planoPan->SetPoint2(alturaPan > 0 ? alturaPan : 1, 0, 0);
    mapeadorPan = vtkSmartPointer<CAmostradorSuperficie>::New();
    mapeadorPan->setGeometria(planoPan->GetOutputPort());
    mapeadorPan->setSonda(superficie);
    mapeadorPan->setFonte(imagemFonte());
    mapeadorPan->setModoMistura(CAmostradorSuperficie::MisturaMedia);
    mapeadorPan->setLarguraMistura(espessuraPan);
    mapeadorPan->setJanela(pan.janela);
    mapeadorPan->setNivel(pan.nivel);

    exibidorPan = vtkSmartPointer<vtkImageSliceMapper>::New();
    exibidorPan->SetInputConnection(mapeadorPan->GetOutputPort());
    atorPan = vtkSmartPointer<vtkImageSlice>::New();
    atorPan->SetMapper(exibidorPan);
    // The slice is shown with the sampler's property, not with pan.propriedade, which is why the
    // window and level are written to both.
    atorPan->SetProperty(mapeadorPan->getPropriedade());
    // Two points in the same place pass the count but have no length, so both conditions are
    // needed.
    atorPan->SetVisibility(pontos->GetNumberOfPoints() >= 2 && comprimentoPan > 0);
    pan.propriedade->SetColorWindow(pan.janela);
    pan.propriedade->SetColorLevel(pan.nivel);

    vtkNew<vtkPolyDataMapper> mapeadorLinhas;
    mapeadorLinhas->SetInputData(linhasCorte);
    // Colours are one per line, as desenharLinhasCorte stores them on the cells.
    mapeadorLinhas->SetScalarModeToUseCellData();
    // The lines lie on the image's plane: drawn in front of it.
    mapeadorLinhas->SetRelativeCoincidentTopologyLineOffsetParameters(0, -66000);
    atorLinhasCorte = vtkSmartPointer<vtkActor>::New();
    atorLinhasCorte->SetMapper(mapeadorLinhas);
    atorLinhasCorte->SetPosition(0, 0, 0);
    if (rendererPan) {
        rendererPan->AddViewProp(atorPan);
        rendererPan->AddActor(atorLinhasCorte);
    }
    criarReguas();
    if (!rendererPan) return;
    vtkNew<vtkCamera> camera;
    camera->SetFocalPoint(0, 0, 0);
    camera->ParallelProjectionOn();
    camera->SetPosition(0, 0, -1);
    camera->SetViewUp(0, 1, 0);
    // The camera looks along +z with y up. Rolling by -90 degrees turns x upwards, so the curve
    // runs across the pane from left to right and the height stands vertically.
    camera->Roll(-90);
    rendererPan->SetActiveCamera(camera);
    ajustarCameraPan();
    janelaRenderPan->Render();
}

// Brings the panoramic up to date with the points, the sizes and the image; enquadrar also resets
// the view, so false keeps the user's zoom. With fewer than two points both panes are emptied and
// rendered at once.
void PanControle::montarCortes(bool enquadrar) {
    atualizarFonte();
    if (pontos->GetNumberOfPoints() >= 2) {
        // A sampler made before the pane had its window (a curve given
        // first) is made again with the pane's renderer, or the panoramic
        // would never show.
        if (!mapeadorPan || (!rendererPan && janelaRenderPan)) {
            if (!janelaRenderPan || !imagemFonte()) return;
            criarMapeadorPan();
        }
        if (!mapeadorPan || !rendererPan || !janelaRenderPan) return;
        gerarSuperficie(alturaPan);
        // Repeated points can satisfy the count above and still give a sheet of length 0; the
        // image is then hidden while the plane keeps a valid size.
        const bool mostrar = comprimentoPan > 0;
        atorPan->SetVisibility(mostrar);
        if (fatiaCortes && mosaico) fatiaCortes->SetVisibility(true);
        planoPan->SetPoint1(0, mostrar ? comprimentoPan : 1, 0);
        planoPan->SetPoint2(alturaPan > 0 ? alturaPan : 1, 0, 0);
        mapeadorPan->setGeometria(planoPan->GetOutputPort());
        mapeadorPan->setSonda(superficie);
        mapeadorPan->Update();
        // Projecting the canals is repeated only when the curve or the image has changed, not on
        // every redraw. The flag is cleared afterwards so that the next call can skip it.
        if (geometriaAlterada) {
            projetarCanais();
            geometriaAlterada = false;
        }
        if (enquadrar) ajustarCameraPan();
        // The page of cross-sections renders the panoramic with its own
        // windows; a render here first would draw the panoramic twice.
        atualizarCurvaPan(this, enquadrar);
        return;
    }
    ocultarPan();
    if (fatiaCortes) fatiaCortes->SetVisibility(false);
    if (janelaRenderPan) janelaRenderPan->Render();
    if (janelaRenderCortes) janelaRenderCortes->Render();
}

// Rebuilds all the lines over the panoramic from scratch. With atual it adds the band's two grey
// edges, its red middle and the yellow line at the current position; the section marks depend on
// the study's display profile.
void PanControle::desenharLinhasCorte(bool atual) {
    // Comes first because deslocamentoFaixa is read right after it.
    faixa();
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> celulas;
    vtkNew<vtkUnsignedCharArray> cores;
    cores->SetName("Colors");
    cores->SetNumberOfComponents(4);
    const double f = deslocamentoFaixa;
    if (atual) {
        const unsigned char cinza[4] = {128, 128, 128, 255}, vermelho[4] = {255, 0, 0, 255};
        adicionarLinha(pts, celulas, cores, f, 0, f, comprimentoPan, cinza);
        adicionarLinha(pts, celulas, cores, f + alturaCorte / 2, 0, f + alturaCorte / 2, comprimentoPan, vermelho);
        adicionarLinha(pts, celulas, cores, f + alturaCorte, 0, f + alturaCorte, comprimentoPan, cinza);
    }
    CVolumeCTR* e = estudo();
    // The marks are drawn unless a profile exists and switches its reference off; a missing study
    // or profile counts as on.
    if (!e || !e->perfilDisplay || e->perfilDisplay->referencia) {
        const unsigned char marca[4] = {179, 209, 230, 120};
        const int n = linhas * colunas * multiplicador;
        const int nSeries = std::max(1, series);
        // Sections of type 1 to 3 are tilted against the sheet, so their outlines are projected
        // corner by corner. Without both paths and an image, the plain lines below are drawn.
        if (tipoSecao != 0 && caminhoSecundario && caminho && imagem) {
            const double comprimento2 = caminhoSecundario->getComprimento();
            for (int i = 0; i < nSeries; ++i) {
                const double inicio = i == 0 ? inicioSerie1 : inicioSerie2;
                for (int j = 0; j < n; ++j) {
                    const double p = inicio + j * distanciaCortes;
                    // A position off either end of the secondary path has no section there, so no
                    // outline is drawn for it.
                    if (p < 0 || p > comprimento2) continue;
                    vtkSmartPointer<vtkMatrix4x4> m =
                        matrizCorte(caminhoSecundario, p, larguraCorte, alturaCorte, alturaPan, tipoSecao);
                    if (!m) continue;
                    double c[4][3];
                    for (int k = 0; k < 3; ++k) {
                        // Column 3 of the matrix is the section's corner, columns 0 and 1 its
                        // width and height directions. The four corners are stored going round the
                        // rectangle, so joining each to the next, and the last to the first,
                        // closes the outline.
                        const double o = m->GetElement(k, 3), u = m->GetElement(k, 0), v = m->GetElement(k, 1);
                        c[0][k] = o;
                        c[1][k] = o + larguraCorte * u;
                        c[2][k] = c[1][k] + alturaCorte * v;
                        c[3][k] = o + alturaCorte * v;
                    }
                    double q[4][3];
                    bool finitos = true;
                    for (int k = 0; k < 4; ++k) {
                        mundoParaPan(c[k], q[k]);
                        q[k][2] = 0;
                        finitos = finitos && std::isfinite(q[k][0]) && std::isfinite(q[k][1]);
                    }
                    // One corner that cannot be placed on the pane drops the whole outline;
                    // otherwise a line would run to an infinite coordinate.
                    if (!finitos) continue;
                    for (int k = 0; k < 4; ++k)
                        adicionarLinha(pts, celulas, cores, q[k][0], q[k][1], q[(k + 1) % 4][0], q[(k + 1) % 4][1],
                                       marca);
                }
            }
        } else if (layout != 1) {
            // Each section is a line across the band: a start of 10, a spacing of 2 and three
            // sections give lines at 10, 12 and 14.
            for (int i = 0; i < nSeries; ++i) {
                const double inicio = i == 0 ? inicioSerie1 : inicioSerie2;
                for (int j = 0; j < n; ++j) {
                    const double p = inicio + j * distanciaCortes;
                    adicionarLinha(pts, celulas, cores, f, p, f + alturaCorte, p, marca);
                }
            }
        } else {
            // The half count is a whole-number division, so one line falls on the band's middle
            // even for an even count. With a band offset of 5, a height of 40, no axial offset, a
            // spacing of 2 and 4 lines, the middle is 25 and the lines lie at 23, 25, 27 and 29.
            const double base = alturaCorte / 2 + f + deslocamentoAxial - ((n - 1) / 2) * distanciaCortes;
            for (int i = 0; i < n; ++i) {
                const double h = base + i * distanciaCortes;
                adicionarLinha(pts, celulas, cores, h, 0, h, comprimentoPan, marca);
            }
        }
    }
    if (atual) {
        const unsigned char amarelo[4] = {255, 255, 0, 255};
        adicionarLinha(pts, celulas, cores, f, posicaoAtual, f + alturaCorte, posicaoAtual, amarelo);
    }
    // The contents are replaced, not the object, since the mapper made in criarMapeadorPan holds
    // this very one.
    linhasCorte->SetPoints(pts);
    linhasCorte->SetLines(celulas);
    linhasCorte->GetCellData()->SetScalars(cores);
    linhasCorte->Modified();
}

// --- joint layout -----------------------------------------------------------------------

bool PanControle::modoAtm() const {
    // True only when every part is there: slice views, a phase, the crop switched on, exactly two
    // series and both lengths above 0. The phase is recognised by its whole name, ignoring case.
    CVolumeCTR* e = estudo();
    if (!e || !e->cortes || !e->faseAtual || !e->recorteLigado) return false;
    if (series != 2 || !(comprimentoPan > 0) || !(comprimentoCurva() > 0)) return false;
    const QString nome = QString::fromLatin1(e->faseAtual->descricao).toLower();
    return nome == QLatin1String("atm lateral") || nome == QLatin1String("atm frontal") || nome == QLatin1String("atm");
}

// Places the two joint blocks and makes the series start with them. On a length of 150 the limit
// is 108, so the blocks first cover 0 to 42 and 108 to 150; a curve shorter than a block puts both
// at 0. Later calls only clamp, which keeps positions the user has moved. Leaving the mode clears
// the flag, so the next entry begins at the ends.
void PanControle::posicionarBlocosAtm() {
    if (!modoAtm()) {
        atmIniciado = false;
        return;
    }
    const double limite = std::max(comprimentoPan - kBlocoAtm, 0.0);
    if (!atmIniciado) {
        inicioAtm1 = 0;
        inicioAtm2 = limite;
        atmIniciado = true;
    } else {
        inicioAtm1 = std::clamp(inicioAtm1, 0.0, limite);
        inicioAtm2 = std::clamp(inicioAtm2, 0.0, limite);
    }
    inicioSerie1 = inicioAtm1;
    inicioSerie2 = inicioAtm2;
}

// Finds the block handle under a pane point: 3 for the first block, 4 for the second, -1 for none.
// It is not a pure query, as it places the blocks first and so may change the series starts.
bool PanControle::alcaAtmNoPonto(double h, double s, int* alca) {
    int escolhida = -1;
    if (alca) *alca = -1;
    if (!modoAtm()) return false;
    posicionarBlocosAtm();
    const double meio = kBlocoAtm / 2;
    const double d1 = (h - alturaPan / 2) * (h - alturaPan / 2) + (s - inicioAtm1 - meio) * (s - inicioAtm1 - meio);
    const double d2 = (h - alturaPan / 2) * (h - alturaPan / 2) + (s - inicioAtm2 - meio) * (s - inicioAtm2 - meio);
    // 6.25 is 2.5 squared. With a height of 60 and the first block at 0 its handle is at (30, 21),
    // so the point (31, 23) has 1 + 4 = 5 and hits it. Where both handles are in reach the nearer
    // wins, and a tie goes to the first.
    if (d1 <= 6.25) escolhida = 3;
    if (d2 <= 6.25 && (escolhida == -1 || d2 < d1)) escolhida = 4;
    if (alca) *alca = escolhida;
    return escolhida != -1;
}

// Moves one block along the curve and returns its new start; 0 also answers a wrong handle or a
// mode that is off. With a limit of 108, moving by 20 from 100 stops at 108. A block is held
// inside the curve but not kept apart from the other one.
double PanControle::moverBlocoAtm(int alca, double ds) {
    if (!modoAtm() || (alca != 3 && alca != 4)) return 0;
    posicionarBlocosAtm();
    const double limite = std::max(comprimentoPan - kBlocoAtm, 0.0);
    double& inicio = alca == 3 ? inicioAtm1 : inicioAtm2;
    inicio = std::clamp(inicio + ds, 0.0, limite);
    inicioSerie1 = inicioAtm1;
    inicioSerie2 = inicioAtm2;
    return inicio;
}

// --- other models ---------------------------------------------------------------------------

bool PanControle::adicionarModeloArquivo(const QString& caminhoArquivo, QString* erro) {
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    // A failed read returns before anything is stored, so the list of models and the windows stay
    // as they were.
    if (!lerStl(caminhoArquivo, malha, erro)) return false;
    vtkNew<vtkPolyDataMapper> m;
    m->SetInputData(malha);
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(m);
    modelos << ator;
    // The same actor is shared by the auxiliary windows that exist at this moment.
    for (const auto& j : m_auxiliares) j->adicionarProp(ator);
    return true;
}

// --- auxiliary windows ----------------------------------------------------------------

void PanControle::criarJanelaAuxiliar(vtkRenderWindow* janela, int tipo) {
    auto j = std::make_unique<JanelaAuxiliar>();
    // The study's current image is preferred to the panoramic's own, which may be the volume of
    // another slot.
    j->imagem = m_estudo ? m_estudo->imagemAtual() : imagem.Get();
    j->janelaRender = janela;
    j->controlador = this;
    j->montar(tipo);
    // The axial overlay exists only once: this window takes it when the study's axial view has
    // not. From then on setVisivel and renderizarPan act on this window.
    if (tipo == 3 && !atorContextoAxial && j->renderizador) {
        rendererAxial = j->renderizador;
        carregarSobreposicao(this, rendererAxial, false, true, atorContextoAxial, sobreposicaoAxial);
    }
    m_auxiliares.push_back(std::move(j));
}

// Lets each of the first three windows show the planes of the other two. It does nothing until
// three exist, so it has to be called after the third is made.
void PanControle::ligarJanelasAuxiliares() {
    if (m_auxiliares.size() < 3) return;
    JanelaAuxiliar* a[3] = {m_auxiliares[0].get(), m_auxiliares[1].get(), m_auxiliares[2].get()};
    a[0]->mostrarPlanos(a[1]->plano(), a[2]->plano());
    a[1]->mostrarPlanos(a[0]->plano(), a[2]->plano());
    a[2]->mostrarPlanos(a[0]->plano(), a[1]->plano());
}

void PanControle::aplicarParametrosAuxiliares(double mediana, double nitidez, double raio) {
    for (const auto& j : m_auxiliares) j->aplicarFiltro(mediana, nitidez, raio);
}

// The number counts from 1 in the order the windows were made; it is not the type that was given
// to criarJanelaAuxiliar. A number out of range is ignored.
void PanControle::aplicarAuxiliar(int tipo, vtkPlane* plano) {
    if (tipo < 1 || tipo > static_cast<int>(m_auxiliares.size())) return;
    m_auxiliares[static_cast<std::size_t>(tipo - 1)]->reslicePorPlano(plano);
}

// The pointers are borrowed: the windows belong to the controller and end with it.
QList<JanelaAuxiliar*> PanControle::janelasAuxiliares() const {
    QList<JanelaAuxiliar*> l;
    for (const auto& j : m_auxiliares) l << j.get();
    return l;
}

// --- free functions -------------------------------------------------------------------------

void renderizarPan(PanControle* controle) {
    // Redraws the panoramic, the cross-sections and the axial view, each if present, without
    // rebuilding any geometry; a changed curve or size needs montarCortes.
    if (!controle) return;
    // The filter panel writes the settings and asks for a render: the
    // sampler takes the window and level here (a display setting only).
    if (controle->mapeadorPan) {
        controle->mapeadorPan->setJanela(controle->pan.janela);
        controle->mapeadorPan->setNivel(controle->pan.nivel);
    }
    if (controle->janelaRenderPan) controle->janelaRenderPan->Render();
    if (controle->janelaRenderCortes) controle->janelaRenderCortes->Render();
    if (controle->atorContextoAxial && controle->rendererAxial && controle->rendererAxial->GetRenderWindow())
        controle->rendererAxial->GetRenderWindow()->Render();
}

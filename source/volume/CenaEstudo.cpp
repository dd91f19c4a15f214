// The study's 3D cursor, camera helpers, render and capture of its panes,
// and the writer of the 3D filter text form.
#include "app/TiposEstudo.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/PerfilDisplay.h"
#include "platform/MemoriaProcesso.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/RecorteBorda.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"

#include <QFileInfo>
#include <QSaveFile>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkLineSource.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <cmath>

namespace {

// The mapper is connected to the source's output port, not to a copy of its data, so later changes
// to the source show at the next render without building the actor again.
vtkSmartPointer<vtkActor> atorDe(vtkAlgorithm* fonte) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(fonte->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    return ator;
}

}  // namespace

// Moves the 3D cursor, a small sphere with three lines through it, and builds it on the first call
// that needs it. It renders nothing itself; the new position shows at the next render.
void CVolumeCTR::posicionarCursor3d(double x, double y, double z) {
    if (configuracaoGlobal()->valor(QStringLiteral("Flipado")) == QLatin1String("S")) {
        // In a flipped study z is mirrored against the image's upper z bound: with a bound of 80,
        // z = 30 becomes 50.
        if (vtkImageData* img = imagemAtual()) z = img->GetBounds()[5] - z;
    }
    // The sphere doubles as the "already built" mark. The conditions below only decide whether the
    // cursor is created; once it exists, each call moves it, whatever the tool or display setting.
    if (!cursor3d.esfera) {
        const bool ferramentaMarcar = volume3d && volume3d->estadoCortes.ferramentaAtual == kFerramentaPontos;
        const bool mostrarPosicao = perfilDisplay && perfilDisplay->posicaoCirculo;
        if (!ferramentaMarcar && !mostrarPosicao) return;
        // Checked before anything is created, because a sphere made without its actors would pass
        // for a finished cursor on the next call.
        if (!volume3d) return;
        cursor3d.esfera = vtkSmartPointer<vtkSphereSource>::New();
        cursor3d.esfera->SetRadius(0.3);
        cursor3d.linhaX = vtkSmartPointer<vtkLineSource>::New();
        cursor3d.linhaY = vtkSmartPointer<vtkLineSource>::New();
        cursor3d.linhaZ = vtkSmartPointer<vtkLineSource>::New();
        cursor3d.atorEsfera = atorDe(cursor3d.esfera);
        cursor3d.atorX = atorDe(cursor3d.linhaX);
        cursor3d.atorY = atorDe(cursor3d.linhaY);
        cursor3d.atorZ = atorDe(cursor3d.linhaZ);
        for (vtkActor* a :
             {cursor3d.atorEsfera.Get(), cursor3d.atorX.Get(), cursor3d.atorY.Get(), cursor3d.atorZ.Get()})
            volume3d->renderizador->AddActor(a);
    }
    cursor3d.esfera->SetCenter(x, y, z);
    const double h = limites[1] * 0.5;
    // Without a 3D view the default cut state supplies the plane normals.
    const EstadoCortes padrao;
    const EstadoCortes& planos = volume3d ? volume3d->estadoCortes : padrao;
    vtkLineSource* linhas[3] = {cursor3d.linhaX, cursor3d.linhaY, cursor3d.linhaZ};
    // Pairs each line with the plane whose normal it follows: linhaX with the axial, linhaY with
    // the sagittal, linhaZ with the coronal. The order must match `linhas` above.
    const int vistas[3] = {EstadoCortes::AXIAL, EstadoCortes::SAGITAL, EstadoCortes::CORONAL};
    for (int i = 0; i < 3; ++i) {
        const double* n = planos.normais[vistas[i]];
        // The line reaches `h` to each side of the cursor. With limites[1] = 160 and a unit
        // normal, `h` is 80 and the line is 160 long. Turned planes turn the lines too, as the
        // normals are read on each call.
        linhas[i]->SetPoint1(x - h * n[0], y - h * n[1], z - h * n[2]);
        linhas[i]->SetPoint2(x + h * n[0], y + h * n[1], z + h * n[2]);
    }
    // Read again on each call, so a changed width setting takes effect when the cursor next moves.
    const auto largura = static_cast<float>(configuracaoGlobal()->espCursor3d);
    for (vtkActor* a : {cursor3d.atorX.Get(), cursor3d.atorY.Get(), cursor3d.atorZ.Get()})
        a->GetProperty()->SetLineWidth(largura);
}

void CVolumeCTR::setVisibilidadeCursor(bool esfera, bool linhas) {
    // A cursor that was never built has nothing to show or hide, and it is not created here.
    if (!cursor3d.atorEsfera) return;
    cursor3d.atorEsfera->SetVisibility(esfera);
    for (vtkActor* a : {cursor3d.atorX.Get(), cursor3d.atorY.Get(), cursor3d.atorZ.Get()})
        a->SetVisibility(esfera && linhas);
}

void CVolumeCTR::posicionarCamera3d(char letra, bool renderizar) {
    if (volume3d) volume3d->posicionarCamera(letra, renderizar);
}

void CVolumeCTR::girarCamera(int azimute, int elevacao, int rolagem) {
    if (!volume3d) return;
    vtkCamera* camera = volume3d->renderizador->GetActiveCamera();
    // Each turn starts from the camera the one before left behind, so the same angles in another
    // order give another view.
    if (azimute != 0) camera->Azimuth(azimute);
    if (elevacao != 0) camera->Elevation(elevacao);
    if (rolagem != 0) camera->Roll(rolagem);
    volume3d->atualizarVista(camera, true);
}

void CVolumeCTR::ajustarZoom3d() {
    if (!volume3d || !volume3d->renderizador) return;
    // The zoom follows the study's size: limites[5] = 90 gives a parallel scale of 3.
    volume3d->renderizador->GetActiveCamera()->SetParallelScale(limites[5] / 30);
    volume3d->percorrerCurva(1);
}

void CVolumeCTR::renderizar3d() {
    // Without a positive upper z limit there is no study to draw yet.
    if (limites[5] <= 0) return;
    // While renders are held the request is only noted, so any number of requests become a single
    // render at release.
    if (m_rendersSegurados > 0) {
        m_render3dDevido = true;
        return;
    }
    // The implants' 3D axes and placements are refreshed with the outlines.
    atualizarContornos();
    // The study type limits only the main window; the extra 3D windows are rendered for all types.
    if (tipoEstudo < 2 && volume3d && volume3d->janela) volume3d->janela->Render();
    for (vtkRenderWindow* j : janelas3dExtras)
        if (j) j->Render();
}

void CVolumeCTR::aoAvancarPreparo3d() {
    renderizar3d();
    // The rows' ranges, the coarse and the cast pictures of the preparation
    // are free in the allocator by now: the memory the shaded view keeps is
    // the gradients and VTK's own.
    auto* mapper = vtkMapperVolumeEstudo::SafeDownCast(mapperVolume);
    // Memory is given back only once the mapper has finished preparing and no render is held.
    // Under a hold, the render above was merely put off.
    if (!m_rendersSegurados && mapper && !mapper->GetPreparando()) ozra::plataforma::devolverMemoriaLivre();
}

// Holds are counted and may nest; each one needs its own release.
void CVolumeCTR::segurarRenders() {
    ++m_rendersSegurados;
}

void CVolumeCTR::soltarRenders() {
    // Only the last release renders: after two holds the first release brings the count to 1 and
    // returns. A release without a hold also returns, so the count never goes below zero.
    if (m_rendersSegurados == 0 || --m_rendersSegurados > 0) return;
    const bool tres = m_render3dDevido, fatias = m_cortesDevidos;
    // The marks are copied and cleared before rendering, so a request made during these renders is
    // not wiped out afterwards.
    m_render3dDevido = m_cortesDevidos = false;
    if (fatias && cortes) cortes->renderizarCortes();
    if (tres) renderizar3d();
}

// Releases like soltarRenders, but hands the owed renders to the caller, who must then do them.
// Both outputs are false unless this was the last hold, and the marks are cleared, so nothing here
// will render them later.
void CVolumeCTR::soltarRendersSemRenderizar(bool& cortesDevidos, bool& render3dDevido) {
    cortesDevidos = render3dDevido = false;
    if (m_rendersSegurados == 0 || --m_rendersSegurados > 0) return;
    cortesDevidos = m_cortesDevidos;
    render3dDevido = m_render3dDevido;
    m_render3dDevido = m_cortesDevidos = false;
}

// Sets the current holds aside so that renders run at once, then brings them back. The counts are
// added, not assigned: with 2 holds suspended and 1 taken meanwhile, resuming gives 3. Marks for
// owed renders are not touched.
void CVolumeCTR::suspenderRenders(bool suspenso) {
    if (suspenso) {
        m_rendersSuspensos += m_rendersSegurados;
        m_rendersSegurados = 0;
    } else {
        m_rendersSegurados += m_rendersSuspensos;
        m_rendersSuspensos = 0;
    }
}

bool CVolumeCTR::capturarImagem3d(const QString& caminho, int lado, int escala, bool recortar) {
    if (!perfilDisplay || caminho.isEmpty()) return false;
    PerfilDisplay& perfil = *perfilDisplay;
    // Kept because the capture may switch the border and guides off; both are put back at the end,
    // whether or not the picture was written.
    const bool borda = perfil.borda, guias = perfil.guias;
    CConfiguracaoGlobal::criarPasta(pastaEstudo);
    // The capture state must be set before the view is captured, since the profile is what carries
    // it.
    perfil.capturando = true;
    perfil.fatorCaptura = escala;
    if (perfil.ocultarMPRSalvar) perfil.guias = false;
    if (perfil.ocultarBordaSalvar) perfil.borda = false;
    bool escrito = false;
    // -1 the screen-size capture; other values the print-scale magnification.
    if (volume3d) escrito = volume3d->capturar(caminho, lado, escala);
    // Trimming works on the file just written, so it needs a successful write and is skipped for a
    // print. Its outcome does not change the result.
    if (escrito && recortar && !ehImpressao(caminho)) ozra::cena::recortarBordaArquivo(caminho);
    perfil.capturando = false;
    // Goes back to 2, not to the value it had before the call.
    perfil.fatorCaptura = 2;
    perfil.borda = borda;
    perfil.guias = guias;
    return escrito;
}

// Returns 0 for another study type, for a study without a 3D view and for an unknown letter, so a
// caller can't tell these from a cut lying at 0.
double CVolumeCTR::posicaoCorteEixo(char letra) const {
    if (tipoEstudo != kEstudoVolume || !volume3d) return 0;
    // The slice views know where they cut; the 3D view's copy of their
    // state stands in only where the study has no such view.
    CCorte2d* vista = nullptr;
    int indice = -1;
    switch (letra) {
        case 'X':
            vista = cortes ? cortes->coronal : nullptr;
            indice = EstadoCortes::CORONAL;
            break;
        case 'Y':
            vista = cortes ? cortes->sagital : nullptr;
            indice = EstadoCortes::SAGITAL;
            break;
        case 'Z':
            vista = cortes ? cortes->axial : nullptr;
            indice = EstadoCortes::AXIAL;
            break;
        default: return 0;
    }
    // A view without a cut plane has no position to give, so the 3D view's copy is used then as
    // well. `indice` is valid here because the default case has already returned.
    if (vista && vista->planoCorte()) return vista->posicaoCorte();
    return volume3d->estadoCortes.posicoes[indice];
}

vtkImageData* CVolumeCTR::imagemSegundoVolume() const {
    // Null when there is no second volume, and also when its mapper has no input.
    return mapperVolume2 ? vtkImageData::SafeDownCast(mapperVolume2->GetInput()) : nullptr;
}

// Returns a pointer into the current image's own buffer, so writing through it changes the volume,
// and it must not be kept once that image is replaced. Null when the point lies outside or the
// voxels are not two bytes wide.
std::int16_t* CVolumeCTR::voxelEm(double x, double y, double z) {
    vtkImageData* img = imagemAtual();
    if (!img || img->GetScalarSize() != 2 || !img->GetPointData()->GetScalars()) return nullptr;
    const double* o = img->GetOrigin();
    const double* s = img->GetSpacing();
    const double p[3] = {x, y, z};
    int ijk[3];
    const int* ext = img->GetExtent();
    for (int i = 0; i < 3; ++i) {
        if (s[i] == 0) return nullptr;
        // Drops the fraction instead of rounding: with origin 0 and spacing 0.3, position 10 gives
        // 33.33 and so voxel 33.
        const double indice = std::trunc((p[i] - o[i]) / s[i]);
        // Tested while still a double, because converting NaN or a huge value to int is undefined.
        // The extent includes both ends and need not start at 0.
        if (!std::isfinite(indice) || indice < ext[2 * i] || indice > ext[2 * i + 1]) return nullptr;
        ijk[i] = static_cast<int>(indice);
    }
    return static_cast<std::int16_t*>(img->GetScalarPointer(ijk[0], ijk[1], ijk[2]));
}

// Writes the volume's colours, opacities, shading and background as plain numbers, one record per
// line. Nothing is labelled, so a reader knows a value only by its position; changing the order
// below changes the format.
bool CVolumeCTR::salvarFiltro3d(const QString& caminho) {
    if (listener && listener->isPanVisible()) return false;
    if (!volume || !volume->GetProperty() || !volume3d || caminho.isEmpty()) return false;
    vtkVolumeProperty* p = volume->GetProperty();
    vtkColorTransferFunction* c = p->GetRGBTransferFunction(0);
    vtkPiecewiseFunction* o = p->GetScalarOpacity(0);
    vtkPiecewiseFunction* g = p->GetGradientOpacity(0);
    QByteArray texto;
    // Formats like printf, so each value's type must match its placeholder: %d for int, %3.3f for
    // double. Numbers keep three decimals, and finer detail is lost.
    const auto linha = [&texto](const char* formato, auto... valores) {
        texto += QString::asprintf(formato, valores...).toLatin1();
    };
    // Sized for the larger case: a colour node fills six values (position, red, green, blue,
    // midpoint, sharpness), an opacity node only the first four.
    double no[6];
    linha("%d\n", c->GetSize());
    for (int i = 0; i < c->GetSize(); ++i) {
        c->GetNodeValue(i, no);
        linha("%3.3f %3.3f %3.3f %3.3f %3.3f %3.3f\n", no[0], no[1], no[2], no[3], no[4], no[5]);
    }
    // Scalar opacity comes first, then gradient opacity. Each list starts with its node count,
    // which tells a reader where it ends.
    for (vtkPiecewiseFunction* f : {o, g}) {
        linha("%d\n", f->GetSize());
        for (int i = 0; i < f->GetSize(); ++i) {
            f->GetNodeValue(i, no);
            linha("%3.3f %3.3f %3.3f %3.3f\n", no[0], no[1], no[2], no[3]);
        }
    }
    linha("%d\n", p->GetInterpolationType());
    linha("%d\n", p->GetShade(0));
    for (double v : {p->GetAmbient(0), p->GetDiffuse(0), p->GetSpecular(0), p->GetSpecularPower(0),
                     p->GetScalarOpacityUnitDistance(0)})
        linha("%3.3f\n", v);
    linha("%d\n", p->GetDisableGradientOpacity(0));
    linha("%d\n", c->GetClamping());
    linha("%d\n", c->GetColorSpace());
    double fundo[3];
    volume3d->renderizador->GetBackground(fundo);
    // VTK keeps the background from 0 to 1 and the file has it from 0 to 255, so 0.5 is written as
    // 127.500.
    linha("%3.3f %3.3f %3.3f\n", fundo[0] * 255, fundo[1] * 255, fundo[2] * 255);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure on
    // the way leaves an existing filter file as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    if (arquivo.write(texto) != texto.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

// Tells whether a stored direction and scale can be given to a camera. A NaN component gets past
// the zero test, since it is not equal to 0, so finiteness is checked as well. A scale of 0 or
// less would show nothing usable.
bool cameraValida(const Ponto3d& vetor, double escala) {
    const bool nulo = vetor.x == 0 && vetor.y == 0 && vetor.z == 0;
    return !nulo && std::isfinite(vetor.x) && std::isfinite(vetor.y) && std::isfinite(vetor.z) &&
           std::isfinite(escala) && escala > 0;
}

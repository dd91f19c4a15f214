/*
 * Serves the open study to tool windows, covering its 3D filters, element renaming and DICOM
 * export. No study pointer is kept here: each method that needs one asks m_estudo again, so a
 * study closed or swapped between two calls is not reached through an old pointer. The filter
 * list, the preview and the load share one path test, so a listed path is accepted by the other
 * two as long as its file still exists. The preview builds its own rendering pipeline and leaves
 * the 3D view's filter as it is.
 */
#include "mainwindow/ui/ServicosEstudoJanela.h"

#include "app/ArquivoAparelho.h"
#include "app/Log.h"
#include "platform/NomesSeguros.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/Filtro.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/CapturaJanela.h"
#include "volume/CVolumeCTR.h"
#include "volume/ExportacaoMalha.h"
#include "volume/ExportacaoSerieDicom.h"
#include "volume/ReferencialPaciente.h"

#include <QDir>
#include <QFileInfo>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

namespace {

// True only for an existing regular file under the filter folder. A blank path, a directory or a
// deleted file fails before the folder test is reached.
bool naBiblioteca(const QString& caminho) {
    return !caminho.trimmed().isEmpty() && QFileInfo(caminho).isFile() &&
           ozra::plataforma::caminhoDentroDe(ozra::aparelho::pastaFiltrosDados(), caminho);
}

}  // namespace

// Either function may be empty, so each is tested before it is called.
ServicosEstudoJanela::ServicosEstudoJanela(std::function<CVolumeCTR*()> estudoAtual,
                                           std::function<void()> elementosMudaram)
    : m_estudo(std::move(estudoAtual)), m_elementosMudaram(std::move(elementosMudaram)) {}

QString ServicosEstudoJanela::pastaEstudo() const {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    // An empty string tells the caller that no study is open.
    if (!e) return QString();
    // The program never writes into the DICOM source folder.
    return !e->pastaCaso.isEmpty() ? e->pastaCaso : e->pastaEstudo;
}

void ServicosEstudoJanela::renomearElemento(int indice, const QString& caminho) {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    CAtor* a = e && e->elementos ? e->elementos->elemento(indice) : nullptr;
    if (!a || caminho.isEmpty()) {
        gravarLog(QStringLiteral("[OzraDxViewer] Renomear elemento %1: sem elemento ou sem nome").arg(indice));
        return;
    }
    // The name doubles as a file path, so its folder is made now: "D:/caso/novo/coroa.stl" creates
    // "D:/caso/novo".
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    a->nome = caminho;
    e->alterado = true;
    // Called last, so the hook already sees the new name and the changed flag.
    if (m_elementosMudaram) m_elementosMudaram();
}

bool ServicosEstudoJanela::temSegundoVolume() const {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    return e && e->volume2;
}

QStringList ServicosEstudoJanela::filtros3d() const {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    QStringList r;
    if (!e || !e->dados) return r;
    // Null entries are skipped, as are filters whose name is not a library file.
    for (const auto& f : *e->dados->filtros())
        if (f && naBiblioteca(f->nome)) r << f->nome;
    return r;
}

QImage ServicosEstudoJanela::miniaturaFiltro3d(const QString& caminho, const QSize& tamanho) {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    // A size with a zero or negative side counts as empty and gives a null image, like the other
    // refusals here.
    if (!e || !e->imagemBruta || !naBiblioteca(caminho) || tamanho.isEmpty()) return QImage();
    // Loaded into a local object, so previewing doesn't alter the filters held by the study.
    Filtro f;
    if (!f.carregar(caminho)) return QImage();
    // The study's volume under the filter's nodes, in a window of its own.
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const PontoCor& p : f.color) c->AddRGBPoint(p.x, p.r, p.g, p.b, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(0, c);
    prop->SetScalarOpacity(0, o);
    prop->SetInterpolationTypeToLinear();
    auto mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    // The mapper reads the study's own voxels; no second copy of the volume is made.
    mapper->SetInputData(e->imagemBruta);
    // Ray casting here is VTK's software path, so the preview doesn't depend on GPU volume
    // rendering.
    mapper->SetRequestedRenderModeToRayCast();
    auto v = vtkSmartPointer<vtkVolume>::New();
    v->SetMapper(mapper);
    v->SetProperty(prop);
    auto r = vtkSmartPointer<vtkRenderer>::New();
    r->AddVolume(v);
    // VTK takes colours from 0 to 1, so a stored 51 becomes 0.2.
    r->SetBackground(f.background[0] / 255.0, f.background[1] / 255.0, f.background[2] / 255.0);
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetOffScreenRendering(1);
    j->SetMultiSamples(0);
    j->SetSize(tamanho.width(), tamanho.height());
    j->AddRenderer(r);
    // Needs the volume already added, because the camera is framed on the bounds of what the
    // renderer holds.
    r->ResetCamera();
    j->Render();
    // The pixels are read before Finalize releases the window's graphics resources.
    QImage q = ozra::cena::imagemJanela(j);
    j->Finalize();
    return q;
}

QString ServicosEstudoJanela::filtro3dEmUso() const {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    // Empty both without a study and without a 3D view.
    return e && e->volume3d ? e->volume3d->caminhoFiltro : QString();
}

void ServicosEstudoJanela::carregarFiltro3d(const QString& caminho) {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    if (!e || !naBiblioteca(caminho)) return;
    e->carregarFiltro3d(caminho);
}

void ServicosEstudoJanela::renderizar3d() {
    if (CVolumeCTR* e = m_estudo ? m_estudo() : nullptr) e->renderizar3d();
}

void ServicosEstudoJanela::exportarSerieDicom(const QString& pasta, const OpcoesExportacaoDicom& opcoes) {
    CVolumeCTR* e = m_estudo ? m_estudo() : nullptr;
    if (!e || !e->elementos) return;
    // The current element placed as in the scene: a volume element is
    // resampled into the image, a mesh element is written beside its file.
    exportacaoMalha::Opcoes o;
    o.girarX = opcoes.girarX;
    o.girarY = opcoes.girarY;
    o.girarZ = opcoes.girarZ;
    o.articulador = opcoes.articulador;
    // Fixed here rather than taken from the caller's options, unlike the rotations and the
    // articulator choice.
    o.posicionado = true;
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    if (!exportarMalha(*e, e->elementos->elemento(e->elementoSelecionado), o, imagem, opcoes.volume, nullptr, &erro))
        gravarLog(QStringLiteral("[OzraDxViewer] Exportar serie DICOM: %1").arg(erro));
    // The resampled image lies in the study's current world: its slices go
    // where that world lies in the patient.
    const EixosPaciente referencial = ozra::volume::referencialAtual(*e);
    // The DICOM summary is null when the study has no data store.
    salvarSerieDicomDerivada(imagem, pasta, opcoes.exportarTags, opcoes.invertido,
                             e->dados ? e->dados->resumoDicom() : nullptr, nullptr, &referencial);
}

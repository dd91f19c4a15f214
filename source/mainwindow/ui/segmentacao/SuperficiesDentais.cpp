/*
 * Turns the label image into one coloured mesh per label, plus a reference mesh from the float
 * volume, and adds them to the scene. construirSegmentosDentais rewrites a single mask for each
 * label and sends it through malhaDoRotulo; entregarSegmentosDentais then adds the meshes in the
 * same order and colours the new elements. The kRotulos table feeds both the building and
 * ehSuperficieDental, so renaming an entry also changes which existing elements are recognised.
 */
#include "mainwindow/ui/segmentacao/SuperficiesDentais.h"

#include "app/Geometria.h"
#include "mainwindow/ui/segmentacao/ImagensVtkItk.h"
#include "mainwindow/ui/segmentacao/ProgressoCanal.h"
#include "stores/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <vtkActor.h>
#include <vtkDecimatePro.h>
#include <vtkDiscreteMarchingCubes.h>
#include <vtkImageData.h>
#include <vtkProperty.h>
#include <vtkSmoothPolyDataFilter.h>

namespace {

struct RotuloDental {
    unsigned char valor;
    const char* nome;
    const char* cor;
    // The fraction of triangles to remove: 0.8 aims to leave 200 of 1000, 0.2 leaves 800.
    double reducao;  ///< decimation's target reduction
    int iteracoes;   ///< smoothing iterations
};

constexpr RotuloDental kRotulos[] = {
    {1, "Maxilla IA", "#F2E8C9", 0.8, 30},          {2, "Mandibula IA", "#C39BD3", 0.8, 40},
    {3, "Dentes Sup IA", "#E59866", 0.2, 30},       {4, "Dentes Inf IA", "#F9E79F", 0.2, 30},
    {5, "Canal Mandibular IA", "#E74C3C", 0.2, 30},
};

// The call is queued, so the new value shows only once the receiver's thread processes events, as
// pausaEntreRotulos does. The slot is found by its name at run time; a renamed slot would not fail
// to compile.
void enfileirarValor(IProgressoCanal* p, int valor) {
    if (p && p->receptor())
        QMetaObject::invokeMethod(p->receptor(), "setValue", Qt::QueuedConnection, Q_ARG(int, valor));
}

void enfileirarRotulo(IProgressoCanal* p, const QString& texto) {
    if (p && p->receptor())
        QMetaObject::invokeMethod(p->receptor(), "setLabelText", Qt::QueuedConnection, Q_ARG(QString, texto));
}

/// The surface enclosing the voxels of `imagem` equal to `valor` (discrete
/// marching cubes; no scalars or normals kept: the element's colour is
/// the actor's).
vtkSmartPointer<vtkPolyData> superficieDiscreta(vtkImageData* imagem, double valor) {
    vtkNew<vtkDiscreteMarchingCubes> mc;
    mc->SetInputData(imagem);
    mc->SetValue(0, valor);
    mc->ComputeScalarsOff();
    mc->ComputeNormalsOff();
    mc->ComputeGradientsOff();
    mc->Update();
    // The smart pointer takes its own reference, so the mesh outlives the filter that made it.
    vtkSmartPointer<vtkPolyData> r = mc->GetOutput();
    return r;
}

vtkSmartPointer<vtkPolyData> malhaDoRotulo(vtkImageData* mascara, const RotuloDental& r) {
    vtkSmartPointer<vtkPolyData> bruta = superficieDiscreta(mascara, 255);
    // A label without voxels ends here as null, which the caller skips, and the filters below
    // never see an empty mesh.
    if (!bruta || bruta->GetNumberOfPoints() < 1) return nullptr;
    vtkNew<vtkDecimatePro> decimacao;
    decimacao->SetInputData(bruta);
    decimacao->SetTargetReduction(r.reducao);
    // Keeps the decimation from tearing holes or splitting the surface, at the price that it may
    // stop short of the target reduction.
    decimacao->PreserveTopologyOn();
    vtkNew<vtkSmoothPolyDataFilter> suavizacao;
    suavizacao->SetInputConnection(decimacao->GetOutputPort());
    suavizacao->SetNumberOfIterations(r.iteracoes);
    // Each iteration moves a point 15 % of the way towards the average of its neighbours: 1 mm
    // away from it, the first step is 0.15 mm.
    suavizacao->SetRelaxationFactor(0.15);
    suavizacao->Update();
    vtkSmartPointer<vtkPolyData> m = suavizacao->GetOutput();
    return m;
}

/// Processes pending events and forwards a cancel of the dialog: true once
/// the run is cancelled.
bool pausaEntreRotulos(IProgressoCanal* progresso, std::atomic<bool>& cancelar) {
    QCoreApplication::processEvents();
    // The flag is only ever raised here, never cleared, so a cancel requested from elsewhere is
    // kept and returned as well.
    if (progresso && progresso->cancelado()) cancelar.exchange(true);
    return cancelar.load();
}

}  // namespace

std::vector<SegmentoIA> construirSegmentosDentais(const ImagemItkRotulos* rotulos, const ImagemItkFloat* entrada,
                                                  IProgressoCanal* progresso, std::atomic<bool>& cancelar) {
    std::vector<SegmentoIA> segmentos;
    if (!rotulos) return segmentos;
    enfileirarRotulo(progresso, QString::fromUtf8("Gerando malhas STL..."));
    // One mask image, rewritten for each label.
    vtkSmartPointer<vtkImageData> mascara = novaImagemVtkNaGrade(rotulos, VTK_UNSIGNED_CHAR);
    // One flat index k addresses the same voxel in the labels and in the mask, so both must have
    // the same size and order.
    const size_t n = rotulos->GetBufferedRegion().GetNumberOfPixels();
    const unsigned char* v = rotulos->GetBufferPointer();
    auto* m = static_cast<unsigned char*>(mascara->GetScalarPointer());
    // The bound must match the number of entries in kRotulos.
    for (int i = 0; i < 5 && !cancelar.load(); ++i) {
        const RotuloDental& r = kRotulos[i];
        // Gives 87 for the first label and 95 for the fifth.
        enfileirarValor(progresso, 85 + 2 * (i + 1));
        // Writes every voxel, zeros included, so nothing of the previous label stays in the reused
        // mask.
        for (size_t k = 0; k < n; ++k) m[k] = v[k] == r.valor ? 255 : 0;
        // VTK does not notice writes through a raw pointer; this marks the image as changed.
        mascara->Modified();
        if (vtkSmartPointer<vtkPolyData> malha = malhaDoRotulo(mascara, r))
            segmentos.push_back({malha, QByteArray(r.nome), QColor(QLatin1String(r.cor)), 1.0});
        pausaEntreRotulos(progresso, cancelar);
    }
    mascara = nullptr;
    if (cancelar.load()) return segmentos;
    enfileirarRotulo(progresso, QStringLiteral("Gerando contexto..."));
    vtkSmartPointer<vtkImageData> contexto = imagemItkParaVtk(entrada);
    // An empty mesh stands in when there is no context image, so the point count below needs no
    // null test.
    vtkSmartPointer<vtkPolyData> malha =
        contexto ? superficieDiscreta(contexto, 200) : vtkSmartPointer<vtkPolyData>::New();
    if (malha->GetNumberOfPoints() > 0) {
        vtkNew<vtkDecimatePro> decimacao;
        decimacao->SetInputData(malha);
        // Aims to keep 20 of 1000 triangles. Topology is not preserved here, since that could stop
        // so strong a reduction early.
        decimacao->SetTargetReduction(0.98);
        decimacao->Update();
        malha = decimacao->GetOutput();
    }
    segmentos.push_back({malha, QByteArray("Cranio (Referencia)"), QColor(QStringLiteral("#E5E5E5")), 1.0});
    return segmentos;
}

void entregarSegmentosDentais(CVolumeCTR& e, const std::vector<SegmentoIA>& segmentos) {
    for (const SegmentoIA& s : segmentos) {
        // A missing list counts as 0, so a list that appears with its first element still passes
        // the growth test below.
        const int antes = e.elementos ? e.elementos->elementos.size() : 0;
        e.adicionarCanalIA(s.malha, QString::fromLatin1(s.nome), 1, 0);
        // The newest element, when this one was added (never an older one).
        if (!e.elementos || e.elementos->elementos.size() <= antes) continue;
        CAtor* a = e.elementos->elementos.last();
        if (!a || !a->ator) continue;
        // The colour is kept twice, in the element and in the actor's property, on different
        // scales: a channel of E5 is 229 here and about 0.898 for SetColor.
        a->cor = corParaInt(s.cor.red(), s.cor.green(), s.cor.blue());
        vtkProperty* p = a->ator->GetProperty();
        p->SetColor(s.cor.redF(), s.cor.greenF(), s.cor.blueF());
        p->SetOpacity(s.opacidade);
        a->opacidade = s.opacidade;
        p->SetInterpolationToPhong();
    }
}

bool ehSuperficieDental(const QString& nome) {
    for (const RotuloDental& r : kRotulos)
        if (nome == QLatin1String(r.nome)) return true;
    return false;
}

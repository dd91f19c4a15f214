// The contour crop of the 3D view: the volume, or a mesh element, cut along
// a contour drawn over the picture, seen along the viewing direction; the
// volume cuts kept as replayable records, the mesh cuts with the mesh they
// replaced, and one undo stack for both.
// Before Qt: TBB's headers use a name Qt defines as a macro.
#include <vtkSMPTools.h>

#include "views/volume3d/CVolume3d.h"

#include "app/Traducao.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageStencilData.h>
#include <vtkImplicitSelectionLoop.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

double distancia2(const double a[3], const double b[3]) {
    return vtkMath::Distance2BetweenPoints(a, b);
}

/// The projection shared by the volume and mesh forms (`d` the minimum
/// spacing of the projected points).
bool projetar(vtkPoints* contorno, const double direcao[3], double d, const int* extensao, RegistroContorno& r) {
    // Flattens the contour onto the plane through its first point, perpendicular to the direction.
    // Too few points or a zero direction fails before r is touched; too few points left after
    // thinning also gives false, but with r already filled, so r counts only when the result is
    // true.
    if (!contorno || contorno->GetNumberOfPoints() <= 2 || !direcao) return false;
    double n[3] = {direcao[0], direcao[1], direcao[2]};
    if (vtkMath::Normalize(n) == 0) return false;
    r.pontos = vtkSmartPointer<vtkPoints>::New();
    for (int i = 0; i < 6; ++i) r.extensao[i] = extensao ? extensao[i] : 0;
    std::copy(n, n + 3, r.normal);
    double p0[3];
    contorno->GetPoint(0, p0);
    std::vector<std::array<double, 3>> aceitos;
    for (vtkIdType i = 0; i < contorno->GetNumberOfPoints(); ++i) {
        double p[3];
        contorno->GetPoint(i, p);
        // k is the signed distance of the point from that plane; subtracting k * n drops it onto
        // the plane. With n = (0, 0, 1) and a first point at z = 5, the point (3, 4, 9) has k = 4
        // and becomes (3, 4, 5).
        const double k = (p[0] - p0[0]) * n[0] + (p[1] - p0[1]) * n[1] + (p[2] - p0[2]) * n[2];
        const std::array<double, 3> q{p[0] - k * n[0], p[1] - k * n[1], p[2] - k * n[2]};
        // The distance is taken to the last accepted point, not to the one before, so a slow
        // stroke of tiny steps still yields a point each time it has moved d.
        if (!aceitos.empty() && distancia2(q.data(), aceitos.back().data()) < d * d) continue;
        aceitos.push_back(q);
    }
    // The polygon closes by itself: a last point on the first is dropped.
    if (aceitos.size() > 2 && distancia2(aceitos.front().data(), aceitos.back().data()) < d * d) aceitos.pop_back();
    for (const auto& q : aceitos) r.pontos->InsertNextPoint(q.data());
    return aceitos.size() > 2;
}

// Both ends are inclusive: equal ends are one voxel thick, not empty.
bool extensaoVazia(const int e[6]) {
    return e[1] < e[0] || e[3] < e[2] || e[5] < e[4];
}

vtkPolyDataMapper* mapperMalha(const CAtor* a) {
    return a && a->ator ? vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper()) : nullptr;
}

// Null unless the element is drawn by a polygon mapper whose mesh has points and cells, so callers
// need no test of their own for an empty one. Update runs first so that a mapper fed by a pipeline
// shows its current mesh.
vtkPolyData* malhaDe(const CAtor* a) {
    vtkPolyDataMapper* m = mapperMalha(a);
    if (!m) return nullptr;
    m->Update();
    vtkPolyData* p = m->GetInput();
    return p && p->GetNumberOfPoints() > 0 && p->GetNumberOfCells() > 0 ? p : nullptr;
}

}  // namespace

bool CVolume3d::projetarContornoImagem(vtkImageData* imagem, vtkPoints* contorno, const double direcao[3],
                                       const int extensao[6], RegistroContorno& registro) {
    if (!imagem || !extensao) return false;
    const double* s = imagem->GetSpacing();
    // The thinning distance follows the coarsest axis: spacing (0.4, 0.4, 0.5) gives 0.35 * 0.5 =
    // 0.175. The 0.01 floor keeps it above zero, so that exact duplicates are dropped even when
    // the spacing is zero.
    const double d = 0.35 * std::max({std::fabs(s[0]), std::fabs(s[1]), std::fabs(s[2]), 0.01});
    return projetar(contorno, direcao, d, extensao, registro);
}

bool CVolume3d::projetarContornoMalha(vtkPolyData* malha, vtkPoints* contorno, const double direcao[3],
                                      RegistroContorno& registro) {
    if (!malha) return false;
    double b[6];
    malha->GetBounds(b);
    const double lado = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
    const double d = 0.35 * std::max(lado / 500, 0.01);
    return projetar(contorno, direcao, d, nullptr, registro);
}

vtkSmartPointer<vtkPolyData> CVolume3d::extrudarContorno(const RegistroContorno& registro, vtkImageData* imagem,
                                                         const int e[6]) {
    if (!imagem || !registro.pontos || registro.pontos->GetNumberOfPoints() <= 2 || extensaoVazia(e)) return nullptr;
    const double* s = imagem->GetSpacing();
    const double* o = imagem->GetOrigin();
    const double t = std::max({std::fabs(s[0]), std::fabs(s[1]), std::fabs(s[2])});
    double diagonal = 0, centro[3];
    for (int i = 0; i < 3; ++i) {
        const double lado = (e[2 * i + 1] - e[2 * i]) * s[i];
        diagonal += lado * lado;
        centro[i] = o[i] + (e[2 * i] + e[2 * i + 1]) / 2.0 * s[i];
    }
    const double D = std::sqrt(diagonal);
    // No voxel centre of the range is further than D / 2 from the range's centre, so a prism of
    // length D + 2 * t centred there passes the range by at least t at both ends. For 101 voxels a
    // side at spacing 1, D is about 173.2 and u about 175.2.
    const double u = D + 2 * t;
    const double* n = registro.normal;
    // The drawing plane lies where the contour was picked, often on the
    // near surface: the prism is centred on the index range's centre along
    // the normal, so it reaches through the whole range whatever the
    // plane's depth.
    double p0[3];
    registro.pontos->GetPoint(0, p0);
    // h is how far the range's centre lies from the contour's plane along the normal, so the prism
    // runs from h - u / 2 to h + u / 2. With h = 40 and u = 100 it starts 10 behind the plane and
    // ends 90 ahead of it.
    const double h = (centro[0] - p0[0]) * n[0] + (centro[1] - p0[1]) * n[1] + (centro[2] - p0[2]) * n[2];
    const double inicio = h - u / 2;
    auto pontos = vtkSmartPointer<vtkPoints>::New();
    auto poligono = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType quantos = registro.pontos->GetNumberOfPoints();
    poligono->InsertNextCell(quantos);
    for (vtkIdType i = 0; i < quantos; ++i) {
        double p[3];
        registro.pontos->GetPoint(i, p);
        for (int k = 0; k < 3; ++k) p[k] += inicio * n[k];
        poligono->InsertCellPoint(pontos->InsertNextPoint(p));
    }
    auto base = vtkSmartPointer<vtkPolyData>::New();
    base->SetPoints(pontos);
    base->SetPolys(poligono);
    auto extrusao = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
    extrusao->SetInputData(base);
    extrusao->SetExtrusionTypeToVectorExtrusion();
    extrusao->SetVector(n[0], n[1], n[2]);
    extrusao->SetScaleFactor(u);
    extrusao->CappingOn();
    extrusao->Update();
    auto prisma = vtkSmartPointer<vtkPolyData>::New();
    prisma->DeepCopy(extrusao->GetOutput());
    return prisma;
}

bool CVolume3d::recortarVolumePorContorno(vtkImageData* imagem, const RegistroContorno& registro,
                                          std::vector<RegistroContorno::Trecho>* trechos) {
    // Cleared before any check, so a cut that fails leaves no stale runs. trechos may point into
    // registro itself, as in recortarVolumeDesenhado and reaplicarRecortesVolume, so nothing after
    // this line may read registro.trechos.
    if (trechos) trechos->clear();
    if (!imagem || !registro.pontos || registro.pontos->GetNumberOfPoints() <= 2) return false;
    int E[6];
    imagem->GetExtent(E);
    // The record's extent can come from a crop box and reach outside the image; the overlap keeps
    // the indices used below inside the buffer.
    for (int i = 0; i < 3; ++i) {
        E[2 * i] = std::max(E[2 * i], registro.extensao[2 * i]);
        E[2 * i + 1] = std::min(E[2 * i + 1], registro.extensao[2 * i + 1]);
    }
    if (extensaoVazia(E)) return false;
    vtkSmartPointer<vtkPolyData> prisma = extrudarContorno(registro, imagem, E);
    if (!prisma || prisma->GetNumberOfPoints() == 0) return false;
    auto estencil = vtkSmartPointer<vtkPolyDataToImageStencil>::New();
    estencil->SetInputData(prisma);
    estencil->SetOutputOrigin(imagem->GetOrigin());
    estencil->SetOutputSpacing(imagem->GetSpacing());
    estencil->SetOutputWholeExtent(E);
    estencil->Update();
    vtkImageStencilData* dentro = estencil->GetOutput();
    // The inside of the prism is written in place, run by run of the
    // stencil: no copy of the range is made, and only voxels that were not
    // cut already count as changed (an earlier cut wrote the same value).
    const int componentes = imagem->GetNumberOfScalarComponents();
    const int tipo = imagem->GetScalarType();
    // The slices are cut side by side; each keeps its own runs, joined in
    // slice order afterwards.
    const int fatias = E[5] - E[4] + 1;
    std::vector<std::vector<RegistroContorno::Trecho>> porFatia(static_cast<std::size_t>(fatias));
    // char rather than bool: vector<bool> packs several flags into one word, and threads writing
    // the flags of different slices would then race.
    std::vector<char> mudouFatia(static_cast<std::size_t>(fatias), 0);
    const auto cortarTrecho = [&](auto* linha, int y, int z, int x0, int x1) {
        using T = std::remove_pointer_t<decltype(linha)>;
        const T valor = static_cast<T>(kVoxelRecortado);
        const std::size_t f = static_cast<std::size_t>(z - E[4]);
        int inicio = -1;
        // The extra step past x1 touches no voxel; its muda stays false and so closes a run that
        // reaches the end. For x0 = 10 and x1 = 14 with 10 and 11 already cut, the run opens at 12
        // and is closed at x = 15 as 12 to 14.
        for (int x = x0; x <= x1 + 1; ++x) {
            bool muda = false;
            if (x <= x1) {
                T* v = linha + static_cast<std::ptrdiff_t>(x - x0) * componentes;
                for (int c = 0; c < componentes; ++c)
                    if (v[c] != valor) {
                        muda = true;
                        v[c] = valor;
                    }
            }
            if (muda && inicio < 0) inicio = x;
            if (!muda && inicio >= 0) {
                if (trechos) porFatia[f].push_back({y, z, inicio, x - 1});
                inicio = -1;
                mudouFatia[f] = 1;
            }
        }
    };
    // The end is exclusive, hence E[5] + 1. Threads share the stencil and the image, but each
    // writes the voxels, runs and flags of its own slices only.
    vtkSMPTools::For(E[4], E[5] + 1, [&](int z0, int z1) {
        for (int z = z0; z < z1; ++z)
            for (int y = E[2]; y <= E[3]; ++y) {
                // iter holds the stencil's place within the row and must restart at 0 for every
                // row; a concave contour can give one row several runs.
                int r1 = 0, r2 = 0, iter = 0;
                while (dentro->GetNextExtent(r1, r2, E[0], E[1], y, z, iter)) {
                    if (r2 < r1) continue;
                    void* linha = imagem->GetScalarPointer(r1, y, z);
                    if (!linha) continue;
                    switch (tipo) { vtkTemplateMacro(cortarTrecho(static_cast<VTK_TT*>(linha), y, z, r1, r2)); }
                }
            }
    });
    const bool mudou = std::any_of(mudouFatia.begin(), mudouFatia.end(), [](char m) { return m != 0; });
    if (trechos)
        for (auto& f : porFatia) trechos->insert(trechos->end(), f.begin(), f.end());
    if (mudou) imagem->Modified();
    return mudou;
}

bool CVolume3d::recortarMalhaPorContorno(vtkPolyData* malha, const RegistroContorno& registro) {
    if (!malha || malha->GetNumberOfPoints() == 0 || malha->GetNumberOfCells() == 0 || !registro.pontos ||
        registro.pontos->GetNumberOfPoints() <= 2)
        return false;
    // The loop swept along the normal is an implicit function, negative inside and positive
    // outside. With InsideOutOff the clip keeps the positive part, so what falls inside the
    // contour is removed and cells across its edge are split. The automatic normal is off because
    // the cut follows the direction kept in the record.
    auto laco = vtkSmartPointer<vtkImplicitSelectionLoop>::New();
    laco->SetLoop(registro.pontos);
    laco->AutomaticNormalGenerationOff();
    laco->SetNormal(const_cast<double*>(registro.normal));
    // No point inside the contour's prism: nothing is cut (the clip may
    // hand back the same mesh with its points in another order).
    bool dentro = false;
    for (vtkIdType i = 0; !dentro && i < malha->GetNumberOfPoints(); ++i)
        dentro = laco->EvaluateFunction(malha->GetPoint(i)) < 0;
    if (!dentro) return false;
    auto recorte = vtkSmartPointer<vtkClipPolyData>::New();
    recorte->SetInputData(malha);
    recorte->SetClipFunction(laco);
    recorte->SetValue(0);
    recorte->InsideOutOff();
    recorte->Update();
    vtkPolyData* O = recorte->GetOutput();
    // A contour that takes the whole mesh is refused, not turned into an empty mesh: malha stays
    // as it was.
    if (O->GetNumberOfPoints() == 0 || O->GetNumberOfCells() == 0) return false;
    bool mudou = true;
    // Equal counts alone do not prove an unchanged mesh, so the bounds are compared first and then
    // the points by index, both to 0.001 (1e-6 when squared). Different counts are a change
    // without further tests.
    if (O->GetNumberOfPoints() == malha->GetNumberOfPoints() && O->GetNumberOfCells() == malha->GetNumberOfCells()) {
        double a[6], b[6];
        malha->GetBounds(a);
        O->GetBounds(b);
        mudou = false;
        for (int i = 0; i < 6; ++i)
            if (std::fabs(a[i] - b[i]) > 0.001) mudou = true;
        for (vtkIdType i = 0; !mudou && i < O->GetNumberOfPoints(); ++i) {
            double p[3], q[3];
            O->GetPoint(i, p);
            malha->GetPoint(i, q);
            if (distancia2(p, q) > 1e-6) mudou = true;
        }
    }
    if (!mudou) return false;
    malha->DeepCopy(O);
    malha->Modified();
    return true;
}

bool CVolume3d::contornoNoAtor(const CAtor* elemento, const RegistroContorno& registro, RegistroContorno& local) {
    if (!elemento || !elemento->ator || !registro.pontos || registro.pontos->GetNumberOfPoints() <= 2) return false;
    auto inversa = vtkSmartPointer<vtkMatrix4x4>::New();
    // The contour is in world coordinates and the mesh in the actor's own, so the contour goes
    // through the inverse of the actor's matrix. With an actor moved by 10 in x, a contour point
    // at x = 12 lands at 2 on the mesh.
    vtkMatrix4x4::Invert(elemento->ator->GetMatrix(), inversa);
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->SetMatrix(inversa);
    local.pontos = vtkSmartPointer<vtkPoints>::New();
    t->TransformPoints(registro.pontos, local.pontos);
    t->TransformNormal(registro.normal, local.normal);
    std::copy(registro.extensao, registro.extensao + 6, local.extensao);
    return vtkMath::Normalize(local.normal) > 0;
}

void CVolume3d::recortarVolumeDesenhado() {
    // Every way out of the function drops the drawn contour, so the next stroke starts from an
    // empty one.
    const auto limpar = [this] { contorno = vtkSmartPointer<vtkPoints>::New(); };
    if (!contorno || contorno->GetNumberOfPoints() <= 2 || !volumeCTR) return limpar();
    if (!imagemEditada) {
        // The uncut input is what undo restores from: while it is the
        // study's own image it is referred to, not copied.
        if (!imagemOriginal) imagemOriginal = volumeCTR->imagemAtual();
        if (imagemOriginal)
            definirEntrada3d(imagemOriginal, false);
        else
            desfazerTodosRecortes(false);
    }
    if (!imagemEditada) return limpar();
    if (!imagemOriginal) {
        // An input that came from elsewhere (a snapshot): without its uncut
        // state the undo of this cut would have nothing to restore from.
        imagemOriginal = vtkSmartPointer<vtkImageData>::New();
        // Has to be a deep copy made before the cut: with a shared buffer the cut would write into
        // the state undo restores. Marking right after lets the coming cut be undone from its
        // runs.
        imagemOriginal->DeepCopy(imagemEditada);
        marcarEdicao();
    }
    int extensao[6];
    imagemEditada->GetExtent(extensao);
    const double* caixa = volumeCTR->cortes ? volumeCTR->cortes->caixaRecorte : nullptr;
    // The crop box bounds the cut only while the crop is on or no slice is
    // shown in the 3D pane. Its layout: xmin, ymin, xmax, ymax, zmin, zmax.
    const bool usarCaixa = volumeCTR->recorteLigado || volumeCTR->vistaAtual == 0;
    if (usarCaixa && caixa && caixa[2] > caixa[0] && caixa[3] > caixa[1] && caixa[5] > caixa[4]) {
        const double* s = imagemEditada->GetSpacing();
        const double* o = imagemEditada->GetOrigin();
        // Reordered to minimum and maximum per axis, so that i / 2 picks the axis. Positions
        // become indices, truncated towards zero: with origin 0 and spacing 0.5, a side from 10.3
        // to 20.9 gives indices 20 to 41.
        const double lim[6] = {caixa[0], caixa[2], caixa[1], caixa[3], caixa[4], caixa[5]};
        for (int i = 0; i < 6; ++i) extensao[i] = static_cast<int>(std::trunc((lim[i] - o[i / 2]) / s[i / 2]));
    }
    double direcao[3];
    renderizador->GetActiveCamera()->GetDirectionOfProjection(direcao);
    RegistroContorno registro;
    if (!projetarContornoImagem(imagemEditada, contorno, direcao, extensao, registro)) return limpar();
    // Asked before the cut, because a cut that changes voxels moves the image's time stamp and the
    // answer would then be false.
    const bool podiaDesfazerRapido = edicaoSemMudancaAlheia();
    if (recortarVolumePorContorno(imagemEditada, registro, &registro.trechos)) {
        recortesVolume.push_back(registro);
        pilhaDesfazer.push_back(0);
        // Another writer since the last cut makes the stored runs of the
        // earlier cuts unreliable: their undo replays in full.
        if (podiaDesfazerRapido) marcarEdicao();
    }
    // Nothing reads the copy: it shares the edited image's buffer.
    copiaEditada = vtkSmartPointer<vtkImageData>::New();
    copiaEditada->ShallowCopy(imagemEditada);
    if (volumeCTR->mapperVolume) volumeCTR->mapperVolume->SetInputData(imagemEditada);
    limpar();
    if (volumeCTR->listener) volumeCTR->listener->atualizaCropSolumbra(nullptr);
    renderizarJanela();
}

vtkMTimeType CVolume3d::marcaImagemEditada() const {
    if (!imagemEditada) return 0;
    // The later of the two stamps, so that a change signalled on the image or on its scalars alone
    // is noticed. A writer that calls Modified on neither goes unseen here.
    vtkMTimeType m = imagemEditada->GetMTime();
    if (vtkDataArray* e = imagemEditada->GetPointData()->GetScalars()) m = std::max(m, e->GetMTime());
    return m;
}

// Call it after the write and its Modified; called before, our own write would later look like
// someone else's and force a full replay.
void CVolume3d::marcarEdicao() {
    imagemMarcada = imagemEditada;
    marcaEdicao = marcaImagemEditada();
}

bool CVolume3d::edicaoSemMudancaAlheia() const {
    // Runs can be copied back only if the edited image is the very object that was marked, its
    // stamp has not moved, and it has the original's extent, type and component count, since the
    // same indices are used in both buffers.
    if (!imagemEditada || !imagemOriginal || imagemMarcada != imagemEditada.Get() ||
        marcaImagemEditada() != marcaEdicao)
        return false;
    int a[6], b[6];
    imagemEditada->GetExtent(a);
    imagemOriginal->GetExtent(b);
    return std::equal(a, a + 6, b) && imagemEditada->GetScalarType() == imagemOriginal->GetScalarType() &&
           imagemEditada->GetNumberOfScalarComponents() == imagemOriginal->GetNumberOfScalarComponents();
}

// Needs imagemEditada to exist. Modified comes before marcarEdicao so that the mark includes it.
// Without alimentar the mapper is left alone, but the listener is still told.
void CVolume3d::editadaMudou(bool alimentar) {
    imagemEditada->Modified();
    marcarEdicao();
    copiaEditada = vtkSmartPointer<vtkImageData>::New();
    copiaEditada->ShallowCopy(imagemEditada);
    if (alimentar && volumeCTR && volumeCTR->mapperVolume) {
        volumeCTR->mapperVolume->SetInputData(imagemEditada);
        if (volumeCTR->volume) volumeCTR->volume->SetMapper(volumeCTR->mapperVolume);
    }
    if (volumeCTR && volumeCTR->listener) volumeCTR->listener->atualizaCropSolumbra(nullptr);
}

bool CVolume3d::restaurarTrechos(const RegistroContorno& registro) {
    // False leaves the image untouched, for the caller to replay instead. When the check passes,
    // the voxels of the runs held the original's values before this cut, so copying them from the
    // original undoes it.
    if (!edicaoSemMudancaAlheia()) return false;
    // Bytes per voxel over all components. A run from 12 to 14 of one 16-bit component is 3 * 2 =
    // 6 bytes, contiguous because x runs fastest.
    const std::size_t voxel =
        static_cast<std::size_t>(imagemEditada->GetScalarSize()) * imagemEditada->GetNumberOfScalarComponents();
    // The runs never overlap: they are restored side by side.
    const auto& trechos = registro.trechos;
    vtkSMPTools::For(std::size_t{0}, trechos.size(), [&](std::size_t i0, std::size_t i1) {
        for (std::size_t i = i0; i < i1; ++i) {
            const RegistroContorno::Trecho& t = trechos[i];
            auto* destino = static_cast<unsigned char*>(imagemEditada->GetScalarPointer(t.x0, t.y, t.z));
            const auto* origem = static_cast<const unsigned char*>(imagemOriginal->GetScalarPointer(t.x0, t.y, t.z));
            if (destino && origem) std::memcpy(destino, origem, static_cast<std::size_t>(t.x1 - t.x0 + 1) * voxel);
        }
    });
    editadaMudou(true);
    renderizarJanela();
    return true;
}

CAtor* CVolume3d::malhaParaRecorte() const {
    CListaElementos* lista = volumeCTR ? volumeCTR->elementos : nullptr;
    if (!lista) return nullptr;
    // The first selected element is tried first, then the rest of the selection, then the current
    // element. Those whose mesh malhaDe refuses are passed over, so the target can differ from the
    // first selected one.
    if (CAtor* a = lista->primeiroSelecionado(); malhaDe(a)) return a;
    for (int i : lista->selecao)
        if (CAtor* a = lista->elemento(i); malhaDe(a)) return a;
    CAtor* atual = lista->elemento(volumeCTR->elementoSelecionado);
    return malhaDe(atual) ? atual : nullptr;
}

bool CVolume3d::haMalhaParaRecorte() const {
    return malhaParaRecorte() != nullptr;
}

void CVolume3d::recortarMalhaSelecionada() {
    const auto limpar = [this] { contorno = vtkSmartPointer<vtkPoints>::New(); };
    if (!contorno || contorno->GetNumberOfPoints() <= 2 || !volumeCTR) return limpar();
    IEventListener* janelaPrincipal = volumeCTR->listener;
    CAtor* alvo = malhaParaRecorte();
    if (!alvo) {
        limpar();
        if (janelaPrincipal)
            janelaPrincipal->showMessage(textoIdioma(QStringLiteral("Selecione um ator PolyData para recortar."),
                                                     QStringLiteral("Select a PolyData actor to crop.")),
                                         QStringLiteral("msg.selecioneAtorPolyDataRecorte"), QString());
        return;
    }
    vtkPolyData* malha = malhaDe(alvo);
    double direcao[3];
    renderizador->GetActiveCamera()->GetDirectionOfProjection(direcao);
    RegistroContorno registro, local;
    if (!projetarContornoMalha(malha, contorno, direcao, registro) || !contornoNoAtor(alvo, registro, local))
        return limpar();
    // Two copies: anterior is what undo hands back to the mapper, trabalho is the one that is cut.
    // The mesh the mapper shows is not written, so a failed cut leaves the element as it was.
    auto anterior = vtkSmartPointer<vtkPolyData>::New();
    anterior->DeepCopy(malha);
    auto trabalho = vtkSmartPointer<vtkPolyData>::New();
    trabalho->DeepCopy(malha);
    if (recortarMalhaPorContorno(trabalho, local)) {
        vtkPolyDataMapper* m = mapperMalha(alvo);
        m->SetInputData(trabalho);
        m->Modified();
        recortesMalha.push_back({alvo, anterior, local});
        pilhaDesfazer.push_back(1);
    } else if (janelaPrincipal) {
        janelaPrincipal->showMessage(
            textoIdioma(QStringLiteral("O contorno nao gerou recorte valido no ator selecionado."),
                        QStringLiteral("The contour did not create a valid crop on the selected actor.")),
            QStringLiteral("msg.recortePolyDataSemAlteracao"), QString());
    }
    limpar();
    renderizarJanela();
}

void CVolume3d::reaplicarRecortesVolume(bool alimentar, bool renderizar) {
    if (!imagemOriginal || !volumeCTR) return;
    if (!imagemEditada) imagemEditada = vtkSmartPointer<vtkImageData>::New();
    // The replay starts from the uncut input and goes in drawing order, which decides which record
    // holds a voxel: with cut A over x 10 to 20 and cut B over 15 to 30 of a row, A records 10 to
    // 20 and B only 21 to 30.
    imagemEditada->DeepCopy(imagemOriginal);
    // Each replayed cut keeps the runs it changed on this input.
    for (RegistroContorno& r : recortesVolume) recortarVolumePorContorno(imagemEditada, r, &r.trechos);
    editadaMudou(alimentar);
    if (renderizar) renderizarJanela();
}

void CVolume3d::descartarInstantaneos() {
    instantaneos.clear();
}

void CVolume3d::desfazerUltimoRecorte() {
    contorno = vtkSmartPointer<vtkPoints>::New();
    // Snapshots are reached only once the stack of cuts is empty; a null one is dropped and ends
    // the call without changing the picture.
    if (pilhaDesfazer.empty()) {
        if (instantaneos.empty() || !instantaneos.back()) {
            if (!instantaneos.empty()) instantaneos.pop_back();
            return;
        }
        if (!imagemEditada) imagemEditada = vtkSmartPointer<vtkImageData>::New();
        imagemEditada->DeepCopy(instantaneos.back());
        instantaneos.pop_back();
        imagemEditada->Modified();
        copiaEditada = vtkSmartPointer<vtkImageData>::New();
        copiaEditada->ShallowCopy(imagemEditada);
        if (volumeCTR && volumeCTR->mapperVolume) volumeCTR->mapperVolume->SetInputData(imagemEditada);
        renderizarJanela();
        return;
    }
    // The mark tells which list holds the last cut, 0 for the volume and 1 for a mesh, so cuts of
    // both kinds are undone in the reverse of the order they were made: marks 0, 0, 1 undo the
    // mesh cut first, then the two volume cuts.
    const int tipo = pilhaDesfazer.back();
    pilhaDesfazer.pop_back();
    if (tipo == 1 && !recortesMalha.empty()) {
        const RegistroRecorteMalha r = recortesMalha.back();
        recortesMalha.pop_back();
        if (vtkPolyDataMapper* m = mapperMalha(r.elemento); m && r.malhaAnterior) {
            m->SetInputData(r.malhaAnterior);
            m->Modified();
            renderizarJanela();
        }
    } else if (tipo == 0 && !recortesVolume.empty()) {
        const RegistroContorno ultimo = recortesVolume.back();
        // Taken off the list before restoring: the replay runs every record still in it and would
        // otherwise make this cut again.
        recortesVolume.pop_back();
        // Only the voxels the last cut changed go back: no earlier cut
        // touched them. After another writer, the remaining cuts replay.
        if (!restaurarTrechos(ultimo)) reaplicarRecortesVolume(true, true);
    }
}

void CVolume3d::desfazerTodosRecortes(bool alimentar) {
    recortesVolume.clear();
    // Only the volume marks go; mesh cuts and their order stay undoable. Marks 0, 1, 0, 1 become
    // 1, 1, in step with recortesMalha, which is not cleared here.
    pilhaDesfazer.erase(std::remove(pilhaDesfazer.begin(), pilhaDesfazer.end(), 0), pilhaDesfazer.end());
    descartarInstantaneos();
    contorno = vtkSmartPointer<vtkPoints>::New();
    // Undoing every cut ends the crop: the pane's camera style comes back.
    const bool recortando = modoRecorte || recorteMalha;
    modoRecorte = false;
    recorteMalha = false;
    if (recortando) criarInteracao();
    if (!volumeCTR) return;
    if (imagemOriginal) {
        definirEntrada3d(imagemOriginal, alimentar);
        if (!alimentar) return;
    } else {
        // Without a stored original the study's current image is the source, deep copied so that
        // later cuts do not write into the study's own voxels.
        vtkImageData* fonte = volumeCTR->imagemAtual();
        if (!fonte) return;
        imagemEditada = vtkSmartPointer<vtkImageData>::New();
        imagemEditada->DeepCopy(fonte);
        copiaEditada = vtkSmartPointer<vtkImageData>::New();
        copiaEditada->ShallowCopy(imagemEditada);
        if (!alimentar) return;
        imagemEditada->Modified();
        if (volumeCTR->mapperVolume) {
            volumeCTR->mapperVolume->SetInputData(imagemEditada);
            if (volumeCTR->volume) volumeCTR->volume->SetMapper(volumeCTR->mapperVolume);
        }
    }
    renderizarJanela();
}

void CVolume3d::criarCamadaDesenho() {
    vtkRenderWindowInteractor* interador = janela ? janela->GetInteractor() : nullptr;
    // The layer is built once; later calls only attach the interactor and the style again.
    // corteDesenhoProprio owns the object while corteDesenho and the overlay hold plain pointers
    // to it, so the owner has to outlive their use.
    if (!corteDesenho) {
        corteDesenhoProprio = std::make_unique<CCorte2d>(volumeCTR);
        corteDesenho = corteDesenhoProprio.get();
        corteDesenho->idVista = 0;
        corteDesenho->ladoVista = 0;
        corteDesenho->janela = janela;
        corteDesenho->renderer = renderizador;
        auto overlay = vtkSmartPointer<CQUZDesenhos>::New();
        overlay->corte = corteDesenho;
        overlay->volume = volumeCTR;
        overlay->setLado(0);
        overlayDesenho = overlay;
        auto ator = vtkSmartPointer<vtkContextActor>::New();
        ator->GetScene()->AddItem(overlay);
        renderizador->AddActor(ator);
        auto estilo = vtkSmartPointer<EventosMouse>::New();
        estilo->setVolume(volumeCTR);
        estilo->setLado(0);
        estilo->setDesenhos(overlayDesenho);
        estiloDesenho = estilo;
    }
    // The pane's own interactor: a second one on the window would never
    // get the widget's events.
    corteDesenho->interactor = interador;
    if (interador) interador->SetInteractorStyle(estiloDesenho);
    m_estilo = estiloDesenho;
}

// Surfaces built from the study's volume: the iso-surface between two CT
// values and the surface of the region grown from the slices' crossing
// point, both on the part of the volume inside the crop, made the mesh of a
// scene element.
//
// Meshes made from the volume stand turned 180 degrees about x relative to
// the image grid (the special geometry element turns them back); in the
// angled crop the mesh is built on the crop frame's grid and placed by the
// crop frame matrix, which carries the same turn.
#include "volume/SuperficieVolume.h"

#include "app/Ponto3d.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/ContornosElementos.h"
#include "volume/MalhaLimiar.h"

#include <QStringList>

#include <vtkActor.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

// Separates a missing field from an unreadable one: past the end gives `padrao`, while a present
// but empty or non-numeric field gives 0. `ok` is false in both cases. For a region, "50;50;1"
// therefore takes the default angle 60, but "50;50;1;;" has an empty fifth field and reads 0.
double numero(const QStringList& campos, int i, double padrao, bool* ok = nullptr) {
    if (ok) *ok = false;
    if (i >= campos.size()) return padrao;
    bool lido = false;
    const double v = campos[i].trimmed().toDouble(&lido);
    if (!lido || !std::isfinite(v)) return 0;
    if (ok) *ok = true;
    return v;
}

/// The crop frame matrix: a point of the crop frame's grid (origin 0) to
/// the element's coordinates, the frame placement followed by the turn of
/// 180 degrees about x.
vtkSmartPointer<vtkMatrix4x4> matrizQuadroRecorte(const FonteSuperficie& f) {
    // The y and z rows are negated, translation included, which applies the turn after the
    // placement. With identity axes and corner (10, 20, 30), grid point (1, 2, 3) goes to (11,
    // -22, -33).
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    for (int i = 0; i < 3; ++i) {
        const double sinal = i == 0 ? 1 : -1;
        m->SetElement(i, 0, sinal * f.X[i]);
        m->SetElement(i, 1, sinal * f.Y[i]);
        m->SetElement(i, 2, sinal * f.Z[i]);
        m->SetElement(i, 3, sinal * f.canto[i]);
    }
    return m;
}

// A null or empty mesh comes back as a new empty one, never null, so callers can hand the result
// straight to a mapper.
vtkSmartPointer<vtkPolyData> transformar(vtkPolyData* malha, vtkMatrix4x4* m) {
    if (!malha || malha->GetNumberOfPoints() == 0) return vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkTransform> t;
    t->SetMatrix(m);
    vtkNew<vtkTransformPolyDataFilter> f;
    f->SetTransform(t);
    f->SetInputData(malha);
    f->Update();
    return f->GetOutput();
}

// Null when the list, the element, its actor or a poly data mapper is absent; both surface
// operations take that as having no target.
vtkPolyDataMapper* mapperMalha(CListaElementos* lista, int i) {
    CAtor* a = lista ? lista->elemento(i) : nullptr;
    return a && a->ator ? vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper()) : nullptr;
}

// Breadth-first flood fill over flat voxel indices, with the mask written as voxels leave the
// queue. The caller guarantees that `semente` is a valid index and that `regiao` holds one byte
// per voxel.
template <class T>
long long crescer(const T* v, int componentes, const int dim[3], vtkIdType semente, double minimo, double maximo,
                  unsigned char* regiao) {
    // The first factor is widened before multiplying, so the slice and volume sizes are computed
    // in vtkIdType and not in int.
    const vtkIdType nx = dim[0], nxy = static_cast<vtkIdType>(dim[0]) * dim[1];
    const vtkIdType total = nxy * dim[2];
    std::fill(regiao, regiao + total, static_cast<unsigned char>(0));
    auto valor = [&](vtkIdType i) { return static_cast<double>(v[i * componentes]); };
    const double sv = valor(semente);
    // Written as a negated test so that a NaN seed also ends here. The mask has already been
    // cleared, so the caller gets a valid empty region.
    if (!(sv >= minimo && sv <= maximo)) return 0;
    std::vector<unsigned char> visitado(static_cast<size_t>(total), 0);
    std::deque<vtkIdType> fila;
    visitado[static_cast<size_t>(semente)] = 1;
    fila.push_back(semente);
    long long n = 0;
    while (!fila.empty()) {
        const vtkIdType p = fila.front();
        fila.pop_front();
        regiao[p] = 1;
        ++n;
        // Undoes the flat index: in a 10 x 10 x 10 grid, p = 234 gives x = 4, y = 3, z = 2. The
        // neighbour loops need the separate coordinates to stop at the borders instead of wrapping
        // into the next row or slice.
        const int x = static_cast<int>(p % nx), y = static_cast<int>((p / nx) % dim[1]), z = static_cast<int>(p / nxy);
        for (int dz = -1; dz <= 1; ++dz) {
            const int zz = z + dz;
            if (zz < 0 || zz >= dim[2]) continue;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= dim[1]) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= dim[0] || (dx == 0 && dy == 0 && dz == 0)) continue;
                    const vtkIdType q = zz * nxy + yy * nx + xx;
                    if (visitado[static_cast<size_t>(q)]) continue;
                    // Marked when first met, before the range test. An accepted voxel is thus
                    // queued once, which keeps `n` an exact count, and a rejected one is not
                    // tested again from its other neighbours.
                    visitado[static_cast<size_t>(q)] = 1;
                    const double w = valor(q);
                    if (w >= minimo && w <= maximo) fila.push_back(q);
                }
            }
        }
    }
    return n;
}

}  // namespace

// Parses both operations' texts; `regiao` selects the meaning of the later fields. A bad field
// never stops the parse, it just clears `valido` when it is one of the first two.
ParametrosSuperficie lerParametrosSuperficie(const QString& texto, bool regiao) {
    const QStringList campos = texto.split(QLatin1Char(';'));
    ParametrosSuperficie p;
    bool ok1 = false, ok2 = false;
    p.campo1 = numero(campos, 0, 0, &ok1);
    p.campo2 = numero(campos, 1, 0, &ok2);
    p.valido = ok1 && ok2;
    p.reamostrar = numero(campos, 2, 0);
    p.suavizar = numero(campos, 3, 0);
    p.anguloNormais = numero(campos, 4, regiao ? 60 : 0);
    if (regiao) {
        // A region's smoothing value drives both the image blur and the mesh smoothing: 10 gives a
        // deviation of 0.2 and 10 iterations, 75 gives 1.5 and the ceiling of 40. A small positive
        // value such as 0.3 rounds to 0 and is raised to 1 iteration.
        p.desvio = p.suavizar > 0 ? p.suavizar / 50 : 0;
        p.iteracoes = p.suavizar > 0 ? std::max(1, std::min(40, static_cast<int>(std::lround(p.suavizar)))) : 0;
    } else {
        p.desvio = p.suavizar / 10;
        // The sixth field is an integer: "1.5" is no integer and reads 0.
        bool ok = false;
        p.preencherBuracos = campos.size() >= 6 && campos[5].trimmed().toInt(&ok) != 0 && ok;
    }
    return p;
}

// Checks the images and the seed, turns the tolerances into absolute bounds and runs `crescer` for
// the scalar type. The checks come first because `crescer` indexes both buffers without testing
// them.
long long crescerRegiao(vtkImageData* fonte, const int semente[3], double abaixo, double acima, vtkImageData* mascara) {
    if (!fonte || !mascara || !fonte->GetPointData()->GetScalars() || !mascara->GetPointData()->GetScalars()) return -1;
    int dim[3], dimMascara[3], ext[6];
    fonte->GetDimensions(dim);
    mascara->GetDimensions(dimMascara);
    fonte->GetExtent(ext);
    if (!std::equal(dim, dim + 3, dimMascara) || mascara->GetScalarType() != VTK_UNSIGNED_CHAR ||
        mascara->GetNumberOfScalarComponents() != 1)
        return -1;
    for (int e = 0; e < 3; ++e)
        if (semente[e] < ext[2 * e] || semente[e] > ext[2 * e + 1]) return -1;
    // The extent need not start at 0, so its lower corner is subtracted first. With 10 voxels per
    // axis and an extent starting at (5, 5, 5), seed (7, 6, 5) becomes flat index 12.
    const vtkIdType s =
        (static_cast<vtkIdType>(semente[2] - ext[4]) * dim[1] + (semente[1] - ext[2])) * dim[0] + (semente[0] - ext[0]);
    auto* regiao = static_cast<unsigned char*>(mascara->GetScalarPointer());
    const int componentes = fonte->GetNumberOfScalarComponents();
    const double sv = fonte->GetPointData()->GetScalars()->GetComponent(s, 0);
    // A negative tolerance leaves the range empty (or the seed outside it).
    const double minimo = abaixo < 0 || acima < 0 ? 1 : sv - abaixo;
    // A seed of 1000 with tolerances 50 and 100 accepts 950 to 1100. With a negative tolerance the
    // bounds are 1 and 0, which no value can satisfy.
    const double maximo = abaixo < 0 || acima < 0 ? 0 : sv + acima;
    // The macro expands to one case per VTK scalar type, and the return inside it leaves the
    // function from the matching case.
    switch (fonte->GetScalarType()) {
        vtkTemplateMacro(return crescer(static_cast<const VTK_TT*>(fonte->GetScalarPointer()), componentes, dim, s,
                                        minimo, maximo, regiao));
        default: return -1;
    }
}

// Rounds to the nearest voxel: origin 10, spacing 0.5 and p = 12.3 give 4.6, hence index 5.
void indiceSemente(vtkImageData* fonte, const double p[3], const double origemIndice[3], int indice[3]) {
    double s[3];
    int ext[6];
    fonte->GetSpacing(s);
    fonte->GetExtent(ext);
    for (int e = 0; e < 3; ++e) {
        const double i = s[e] == 0 ? 0 : std::floor((p[e] - origemIndice[e]) / s[e] + 0.5);
        // Clamped while still a double, since converting a far-off value to int first would be
        // undefined. A non-finite position falls back to the first index of the axis.
        indice[e] =
            !std::isfinite(i)
                ? ext[2 * e]
                : static_cast<int>(std::clamp(i, static_cast<double>(ext[2 * e]), static_cast<double>(ext[2 * e + 1])));
    }
}

// Has three outcomes: the whole volume when the crop is off, a cropped image in world placement,
// or a cropped image with `angulado` set and the frame's corner and axes filled in. Callers test
// `imagem` for null before using the rest.
FonteSuperficie CVolumeCTR::fonteSuperficie(bool iso) {
    FonteSuperficie f;
    vtkImageData* entrada = nullptr;
    if (mapperVolume) {
        // The producer is brought up to date first, so that the input object read next holds
        // current voxels.
        if (vtkAlgorithm* produtor = mapperVolume->GetInputAlgorithm()) produtor->Update();
        entrada = vtkImageData::SafeDownCast(mapperVolume->GetInputDataObject(0, 0));
    }
    if (!entrada) return f;
    f.imagem = vtkSmartPointer<vtkImageData>::New();
    if (!recorteLigado) {
        // Nothing here writes the voxels: the mapper's own are enough.
        f.imagem->ShallowCopy(entrada);
        return f;
    }
    extrairRecorteObliquo(1, f.imagem);
    Ponto3d X, Y, Z;
    // The order of the tests matters: `cortes` is checked before its crop box is read, and
    // eixosRecorte, which fills X, Y and Z, runs last. The iso-surface further requires the box to
    // yield six planes.
    f.angulado = recorteAngulado && fatiaRecorte == 0 && cortes &&
                 (!iso || planosCaixaObliqua(cortes->caixaRecorte).size() == 6) && eixosRecorte(X, Y, Z);
    if (!f.angulado) return f;
    const Ponto3d* eixos[3] = {&X, &Y, &Z};
    double* saida[3] = {f.X, f.Y, f.Z};
    for (int e = 0; e < 3; ++e) {
        saida[e][0] = eixos[e]->x;
        saida[e][1] = eixos[e]->y;
        saida[e][2] = eixos[e]->z;
    }
    // Must be read before the iso branch resets the origin to 0, otherwise the corner that places
    // the mesh would be lost.
    f.imagem->GetOrigin(f.canto);
    if (iso) {
        // The extracted image is this operation's own: its grid becomes the
        // crop frame's, from 0 and unturned.
        f.imagem->SetOrigin(0, 0, 0);
        vtkNew<vtkMatrix3x3> identidade;
        f.imagem->SetDirectionMatrix(identidade);
    }
    return f;
}

// Replaces the mesh of an existing element with the iso-surface. The target is checked before any
// volume work, so a wrong index costs nothing and changes nothing.
void CVolumeCTR::gerarSuperficieElemento(int elemento, QString parametros) {
    vtkPolyDataMapper* mapper = mapperMalha(elementos, elemento);
    if (!mapper) return;
    const ParametrosSuperficie p = lerParametrosSuperficie(parametros, false);
    FonteSuperficie f = fonteSuperficie(true);
    if (!f.imagem) return;
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    // The fourth argument is false in the crop frame, where matrizQuadroRecorte supplies both the
    // turn and the placement afterwards.
    const double volumeMalha = gerarMalhaLimiar(f.imagem, p.campo1, p.campo2, !f.angulado, malha, p.reamostrar,
                                                p.suavizar, false, p.anguloNormais, p.preencherBuracos);
    f.imagem = nullptr;
    // Not null here: mapperMalha already reached this element's actor through the same list and
    // index.
    CAtor* a = elementos->elemento(elemento);
    a->volumeCubico = volumeMalha;
    if (f.angulado) malha = transformar(malha, matrizQuadroRecorte(f));
    alterado = true;
    mapper->SetInputData(malha);
    mapper->ScalarVisibilityOff();
    // Follows SetInputData so that the element's actor already carries the new mesh when its
    // contour is updated.
    if (a->tipo == kTipoAtorGeometria) atualizarContornoMalha(*this, a);
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
}

// Seeds at the slices' crossing point, grows a 0/1 mask, surfaces it at 0.5, smooths it and places
// the result on the element.
void CVolumeCTR::gerarGeometriaPorRegiao(int elemento, QString parametros) {
    const ParametrosSuperficie p = lerParametrosSuperficie(parametros, true);
    if (!p.valido || !cortes) return;
    FonteSuperficie f = fonteSuperficie(false);
    vtkImageData* fonte = f.imagem;
    if (!fonte || !fonte->GetPointData()->GetScalars() || fonte->GetNumberOfPoints() == 0) return;
    const Ponto3d centro = cortes->centroCortes();
    double semente[3] = {centro.x, centro.y, centro.z}, origemIndice[3] = {0, 0, 0};
    if (f.angulado) {
        const double d[3] = {centro.x - f.canto[0], centro.y - f.canto[1], centro.z - f.canto[2]};
        const double* eixos[3] = {f.X, f.Y, f.Z};
        // Projects the offset from the corner onto the frame axes. With corner (10, 20, 30),
        // centre (10, 25, 30) and X = (0, 1, 0), the first coordinate is 5, which at spacing 0.5
        // is index 10.
        for (int e = 0; e < 3; ++e) semente[e] = d[0] * eixos[e][0] + d[1] * eixos[e][1] + d[2] * eixos[e][2];
    } else {
        fonte->GetOrigin(origemIndice);
    }
    int indice[3];
    indiceSemente(fonte, semente, origemIndice, indice);

    auto mascara = vtkSmartPointer<vtkImageData>::New();
    mascara->SetExtent(fonte->GetExtent());
    mascara->SetSpacing(fonte->GetSpacing());
    // In the angled crop this origin stays 0 and the direction is the default identity, although
    // the source keeps its own. The surface then comes out in the grid coordinates that
    // matrizQuadroRecorte expects.
    mascara->SetOrigin(origemIndice);
    mascara->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    crescerRegiao(fonte, indice, p.campo1, p.campo2, mascara);
    f.imagem = nullptr;

    vtkSmartPointer<vtkImageData> im = mascara;
    // Leaves `im` as the one local reference to the mask, so replacing `im` in a later stage lets
    // go of the previous image.
    mascara = nullptr;
    if (p.reamostrar > 0 || p.desvio > 0) {
        // Smoothed or resampled in 8 bits, the 0/1 mask would truncate to 0
        // everywhere but deep inside, and the surface at 0.5 would vanish.
        vtkNew<vtkImageCast> real;
        real->SetOutputScalarTypeToFloat();
        real->SetInputData(im);
        real->Update();
        im = real->GetOutput();
    }
    if (p.reamostrar > 0)
        if (vtkSmartPointer<vtkImageData> r = malhaLimiar::reamostrar(im, p.reamostrar)) im = r;
    // A null result from resampling or smoothing keeps the image of the step before.
    if (vtkSmartPointer<vtkImageData> s = malhaLimiar::suavizar(im, p.desvio)) im = s;
    const double meio = 0.5;
    vtkSmartPointer<vtkPolyData> malha = malhaLimiar::limpar(malhaLimiar::isoSuperficie(im, &meio, 1));
    im = nullptr;
    // An empty mesh skips the filter. Smoothing moves the vertices, so it has to precede the
    // normals computed below.
    if (p.iteracoes > 0 && malha->GetNumberOfCells() > 0) {
        vtkNew<vtkWindowedSincPolyDataFilter> suave;
        suave->SetNumberOfIterations(p.iteracoes);
        // In this filter a lower pass band smooths more; normalized coordinates keep the result
        // numerically stable whatever the mesh's size.
        suave->SetPassBand(0.1);
        suave->BoundarySmoothingOff();
        suave->FeatureEdgeSmoothingOff();
        suave->NonManifoldSmoothingOn();
        suave->NormalizeCoordinatesOn();
        suave->SetInputData(malha);
        suave->Update();
        malha = suave->GetOutput();
    }
    malha = malhaLimiar::normais(malha, p.anguloNormais);
    if (f.angulado) {
        malha = transformar(malha, matrizQuadroRecorte(f));
    } else {
        // Outside the crop frame the mesh is already in world position and needs just the turn:
        // (x, y, z) becomes (x, -y, -z).
        vtkNew<vtkMatrix4x4> giro;
        giro->SetElement(1, 1, -1);
        giro->SetElement(2, 2, -1);
        malha = transformar(malha, giro);
    }
    // The target is looked up last; without one the mesh is dropped, and the study is neither
    // marked as changed nor redrawn.
    if (vtkPolyDataMapper* mapper = mapperMalha(elementos, elemento)) {
        mapper->SetInputData(malha);
        mapper->ScalarVisibilityOff();
        alterado = true;
        renderizar3d();
        cortes->renderizarCortes();
    }
}

// Canal elements of the study: the AI and generator canals entering the
// element list, and the canal label image of the slice views shown while a
// canal is visible.
#include "volume/CanaisEstudo.h"

#include "app/Lados.h"
#include "stores/CAtor.h"
#include "stores/CFases.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkImageSlice.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

namespace {

bool contemAlgum(const QString& nome, std::initializer_list<const char*> textos) {
    for (const char* t : textos)
        if (nome.contains(QString::fromUtf8(t), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

bool ehCanalGeradoIngles(const QString& nome) {
    return nome.contains(QLatin1String(kCanalGeradoIngles), Qt::CaseInsensitive);
}

bool ehCanal(const CAtor* a) {
    if (!a || a->nome.isEmpty()) return false;
    return contemAlgum(a->nome,
                       {"Canal Mandibular", "Canal Manibular", "Segmentacao do Canal Mandibular", kCanalGeradoIngles});
}

bool ehCanalIA(const QString& nome) {
    return contemAlgum(nome, {"Canal Mandibular (IA)", "Segmentação do Canal Mandibular",
                              "Segmentacao do Canal Mandibular", kCanalGeradoIngles});
}

bool haCanalVisivel(const CVolumeCTR* estudo) {
    if (!estudo || !estudo->elementos) return false;
    const CListaElementos* lista = estudo->elementos;
    for (int i = 0; i < lista->elementos.size(); ++i)
        if (ehCanal(lista->elementos[i]) && lista->visivel(i)) return true;
    return false;
}

void CVolumeCTR::adicionarCanalIA(vtkPolyData* malha, const QString& nome, int /*ignorado*/, int tipo) {
    if (!elementos) return;
    const bool ia = ehCanalIA(nome);
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputData(malha);
    auto ator = vtkSmartPointer<vtkActor>::New();
    const int fase = faseAtual ? faseAtual->numero : 0;
    CAtor* a = elementos->adicionarAtor(ator, nome, kLado3d, fase, tipo, true);
    if (!a) return;
    // An AI canal belongs to no phase and keeps no saved placement.
    if (!faseAtual || ia) a->fase = 0;
    if (!ia) elementos->lerProp(nome, a);
    if (tipo != 0) a->tipo = tipo;
    ator->SetMapper(mapper);
    if (volume3d && volume3d->renderizador) volume3d->renderizador->AddViewProp(ator);
    // A canal from the generator is drawn in the three slice views too.
    if (!ia && cortes)
        for (CCorte2d* v : cortes->cortesLista)
            if (v && v->renderer &&
                (v->idVista == kLadoCoronal || v->idVista == kLadoSagital || v->idVista == kLadoAxial))
                v->renderer->AddViewProp(ator);
    ator->VisibilityOn();
}

void CVolumeCTR::atualizarCanaisCortes() {
    if (!cortes) return;
    const bool visivel = haCanalVisivel(this);
    for (CCorte2d* v : cortes->cortesLista)
        if (v && v->imagem2) v->imagem2->SetVisibility(visivel);
    cortes->renderizarCortes();
}

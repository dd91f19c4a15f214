// Implants of the study: an STL mesh centred on its own centre, placed by a
// matrix, shown in the 3D view with its axis and on the main slice views
// with its silhouette, handle and axis (ContornosElementos.h).

#include "volume/CVolumeCTR.h"

#include "app/Geometria.h"
#include "app/Log.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/TiposAtor.h"
#include "volume/ContornosElementos.h"

#include <vtkActor.h>
#include <vtkLineSource.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataSilhouette.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>

namespace {

/// Default implant colour: red 255, green 204, blue 0.
constexpr int kCorImplante = 0xffcc00;

/// An actor on `fonte` with the element's colour, kept by the list.
vtkActor* atorDe(CListaElementos& lista, vtkAlgorithm* fonte, const double cor[3], double opacidade, double largura) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(fonte->GetOutputPort());
    mapper->ScalarVisibilityOff();
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetColor(cor[0], cor[1], cor[2]);
    ator->GetProperty()->SetOpacity(opacidade);
    ator->GetProperty()->SetLineWidth(static_cast<float>(largura));
    ator->PickableOff();
    lista.guardar(ator);
    lista.guardar(fonte);
    return ator;
}

const CFases* faseDoNumero(const CVolumeCTR& e, int numero) {
    if (!e.dados) return nullptr;
    for (const CFases* f : e.dados->fases()->fases)
        if (f && f->numero == numero) return f;
    return nullptr;
}

}  // namespace

CAtor* CVolumeCTR::criarImplante(const QString& caminho, const QString& caminhoGuardado, const QString& nome, int fase,
                                 const double* matriz, const double* centro, int cor, double opacidade) {
    if (!volume3d || !volume3d->renderizador || !cortes || !elementos) return nullptr;
    auto lida = vtkSmartPointer<vtkPolyData>::New();
    QString erro;
    // Merged points: the silhouettes need triangles that share their edges.
    if (!lerStl(caminho, lida, &erro, true) || lida->GetNumberOfPoints() < 1) {
        gravarLog(QStringLiteral("Implant not created: %1").arg(erro.isEmpty() ? caminho : erro));
        return nullptr;
    }
    double c[3];
    lida->GetCenter(c);
    auto centrar = vtkSmartPointer<vtkTransform>::New();
    centrar->Translate(-c[0], -c[1], -c[2]);
    auto filtroCentro = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    filtroCentro->SetInputData(lida);
    filtroCentro->SetTransform(centrar);
    filtroCentro->Update();
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    malha->ShallowCopy(filtroCentro->GetOutput());

    auto* a = new CAtor();
    a->tipo = kTipoAtorCaixa;
    a->nome = nome;
    a->fase = fase;
    a->lado = 0;
    a->arquivoModelo = caminhoGuardado;
    a->nomeModelo = caminho;
    a->malha = malha;
    elementos->guardar(malha);
    auto local = vtkSmartPointer<vtkTransform>::New();
    auto mundo = vtkSmartPointer<vtkTransform>::New();
    local->PostMultiply();
    mundo->PostMultiply();
    a->transformacao = local;
    a->transformacao2 = mundo;
    auto filtro = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    filtro->SetInputData(malha);
    filtro->SetTransform(mundo);
    a->filtroTransformacao = filtro;
    for (vtkObjectBase* o :
         {static_cast<vtkObjectBase*>(local), static_cast<vtkObjectBase*>(mundo), static_cast<vtkObjectBase*>(filtro)})
        elementos->guardar(o);
    malha->GetBounds(a->limites);
    const double* centroUsado = centro ? centro : c;
    std::copy(centroUsado, centroUsado + 3, a->centroLocal);
    if (matriz) {
        std::copy(matriz, matriz + 16, a->matriz);
    } else {
        const Ponto3d t = desfazerAngulacao(cortes->centroCortes());
        a->matriz[3] = t.x;
        a->matriz[7] = t.y;
        a->matriz[11] = t.z;
    }
    local->SetMatrix(matrizDeValores(a->matriz));

    const CFases* f = faseDoNumero(*this, fase);
    a->cor = cor != 0 ? cor : f && f->cor != 0 ? f->cor : kCorImplante;
    a->opacidade = opacidade > 0 ? opacidade : 1.0;
    Ponto3d rgb;
    corRgbParaPonto(a->cor, &rgb);
    double corD[3] = {rgb.x, rgb.y, rgb.z};
    const double o = a->opacidade;

    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputData(malha);
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetColor(corD);
    ator->GetProperty()->SetOpacity(o);
    elementos->guardar(ator);
    a->ator = ator;
    atualizarTransformacaoImplante(*this, a);
    volume3d->renderizador->AddActor(ator);

    auto eixo3d = vtkSmartPointer<vtkLineSource>::New();
    vtkActor* atorEixo3d = atorDe(*elementos, eixo3d, corD, std::min(o + 0.25, 1.0), 4);
    atorEixo3d->GetProperty()->SetAmbient(1);
    atorEixo3d->GetProperty()->SetDiffuse(0);
    a->propsVista[CAtor::slotSimples(kSimplesEixo3dImplante)] = atorEixo3d;
    volume3d->renderizador->AddActor(atorEixo3d);

    const double branco[3] = {1, 1, 1};
    CCorte2d* vistas[3] = {cortes->coronal, cortes->sagital, cortes->axial};
    for (int v = 0; v < 3; ++v) {
        CCorte2d* vista = vistas[v];
        if (!vista || !vista->renderer || !vista->planoCorte()) continue;
        auto silhueta = vtkSmartPointer<vtkPolyDataSilhouette>::New();
        silhueta->SetInputConnection(filtro->GetOutputPort());
        silhueta->SetCamera(vista->renderer->GetActiveCamera());
        // The slice views look along parallel rays.
        silhueta->SetDirectionToCameraVector();
        vtkActor* s = atorDe(*elementos, silhueta, corD, std::clamp(0.65 * o, 0.45, 0.9), 2);
        auto esfera = vtkSmartPointer<vtkSphereSource>::New();
        esfera->SetRadius(raioAlcaImplante(*this));
        vtkActor* alca = atorDe(*elementos, esfera, corD, 0.9, 1);
        auto linha = vtkSmartPointer<vtkLineSource>::New();
        vtkActor* eixo = atorDe(*elementos, linha, branco, 1, 4);
        a->propsVista[CAtor::slotTriplo(kTriploSilhuetaImplante) + v] = s;
        a->propsVista[CAtor::slotTriplo(kTriploAlcaImplante) + v] = alca;
        a->propsVista[CAtor::slotTriplo(kTriploEixoImplante) + v] = eixo;
        for (vtkActor* p : {s, alca, eixo}) vista->renderer->AddActor(p);
    }
    elementos->adicionar(a);
    if (f && !f->mostrar) elementos->ocultar(elementos->elementos.indexOf(a));
    return a;
}

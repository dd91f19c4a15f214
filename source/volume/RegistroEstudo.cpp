// Bringing other data into the study's frame: landmark registration of a
// scan or of the second volume, surface refinement, and the angulation by
// the landmark pairs drawn on the photographs.

#include "app/Geometria.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "stores/CAtor.h"
#include "stores/CListaCortes.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/IProgressoEstudo.h"

#include <vtkActor.h>
#include <vtkDecimatePro.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMaskPoints.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProp3D.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPrimeiroRegistro = 10000;
constexpr int kUltimoRegistro = 10009;
/// The bone surface, as the skull export makes it.
constexpr double kNivelOsso = 400.0;
constexpr vtkIdType kMaximoPontosSuperficie = 100000;

/// The user matrix of a prop (identity when it has none), as a copy.
vtkSmartPointer<vtkMatrix4x4> matrizDe(vtkProp3D* p) {
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    if (p)
        if (vtkMatrix4x4* u = p->GetUserMatrix()) m->DeepCopy(u);
    return m;
}

/// a after b: the point goes through b first.
vtkSmartPointer<vtkMatrix4x4> depois(vtkMatrix4x4* a, vtkMatrix4x4* b) {
    auto r = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Multiply4x4(a, b, r);
    return r;
}

}  // namespace

void CVolumeCTR::registrarPorPontos(CAtor* elemento) {
    if (!elemento) return;
    vtkNew<vtkPoints> origem, alvo;
    // Double points: the motion is recovered to the landmarks' precision.
    origem->SetDataTypeToDouble();
    alvo->SetDataTypeToDouble();
    QStringList ausentes;
    for (int par = 0; par < 3; ++par) {
        const int idAlvo = kPrimeiroRegistro + 2 * par, idOrigem = idAlvo + 1;
        // A point not found is left out of its own set only.
        if (auto r = buscarPonto(idOrigem))
            origem->InsertNextPoint(r->x, r->y, r->z);
        else
            ausentes << QString::number(idOrigem);
        if (auto r = buscarPonto(idAlvo))
            alvo->InsertNextPoint(r->x, r->y, r->z);
        else
            ausentes << QString::number(idAlvo);
    }
    auto l = vtkSmartPointer<vtkMatrix4x4>::New();
    // Sets VTK would refuse (different sizes, too few pairs) keep the
    // identity here, without VTK's error output.
    if (origem->GetNumberOfPoints() == alvo->GetNumberOfPoints() && origem->GetNumberOfPoints() >= 3) {
        vtkNew<vtkLandmarkTransform> marcos;
        marcos->SetSourceLandmarks(origem);
        marcos->SetTargetLandmarks(alvo);
        marcos->SetModeToRigidBody();
        marcos->Update();
        l->DeepCopy(marcos->GetMatrix());
    } else {
        registrar(QStringLiteral("Registration by points: the landmarks %1 are not marked; nothing was moved.")
                      .arg(ausentes.join(QStringLiteral(", "))));
    }

    if (!elemento->volume) {
        vtkProp3D* prop = elemento->ator ? static_cast<vtkProp3D*>(elemento->ator) : elemento->prop;
        if (prop) prop->SetUserMatrix(depois(l, matrizDe(prop)));
    } else if (volume2) {
        vtkSmartPointer<vtkMatrix4x4> t = depois(l, matrizDe(volume2));
        volume2->SetUserMatrix(t);
        if (cortes)
            for (CCorte2d* v : {cortes->axial, cortes->coronal, cortes->sagital})
                if (v && v->imagem2) v->imagem2->SetUserMatrix(t);
    }
    // The landmarks marked on the element move with it (by L, the motion
    // just made): registering again with them finds the identity.
    if (pontos && !l->IsIdentity())
        for (RegistroPonto* r : pontos->lista1) {
            if (!r || r->id < kPrimeiroRegistro || r->id > kUltimoRegistro || r->id % 2 == 0) continue;
            double p[4] = {r->x, r->y, r->z, 1}, q[4];
            l->MultiplyPoint(p, q);
            definirPonto(r, q[0], q[1], q[2]);
            r->x2 = q[0];
            r->y2 = q[1];
            r->z2 = q[2];
        }
    alterado = true;
    if (volume3d) renderizar3d();
    if (cortes) cortes->renderizarCortes();
}

vtkSmartPointer<vtkPolyData> CVolumeCTR::superficieRegistro(vtkDataSet* dados) {
    if (auto* conjunto = vtkPointSet::SafeDownCast(dados)) {
        auto malha = vtkSmartPointer<vtkPolyData>::New();
        if (auto* poly = vtkPolyData::SafeDownCast(conjunto))
            malha->ShallowCopy(poly);
        else
            malha->SetPoints(conjunto->GetPoints());
        return malha;
    }
    auto* imagem = vtkImageData::SafeDownCast(dados);
    if (!imagem || imagem->GetNumberOfPoints() == 0) return nullptr;
    vtkNew<vtkFlyingEdges3D> superficie;
    superficie->SetInputData(imagem);
    superficie->SetValue(0, kNivelOsso);
    superficie->ComputeNormalsOff();
    superficie->ComputeGradientsOff();
    superficie->ComputeScalarsOff();
    superficie->Update();
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    malha->ShallowCopy(superficie->GetOutput());
    const vtkIdType n = malha->GetNumberOfPoints();
    if (n > kMaximoPontosSuperficie) {
        vtkNew<vtkDecimatePro> reduzir;
        reduzir->SetInputData(malha);
        reduzir->SetTargetReduction(1.0 - 0.95 * double(kMaximoPontosSuperficie) / double(n));
        reduzir->PreserveTopologyOff();
        reduzir->SplittingOn();
        reduzir->BoundaryVertexDeletionOn();
        reduzir->Update();
        malha = vtkSmartPointer<vtkPolyData>::New();
        malha->ShallowCopy(reduzir->GetOutput());
    }
    if (malha->GetNumberOfPoints() > kMaximoPontosSuperficie) {
        // A surface the decimation could not bring down keeps an even
        // sample of its points.
        vtkNew<vtkMaskPoints> amostra;
        amostra->SetInputData(malha);
        amostra->SetMaximumNumberOfPoints(kMaximoPontosSuperficie);
        amostra->SetOnRatio(int(malha->GetNumberOfPoints() / kMaximoPontosSuperficie) + 1);
        amostra->GenerateVerticesOn();
        amostra->SingleVertexPerCellOn();
        amostra->Update();
        malha = vtkSmartPointer<vtkPolyData>::New();
        malha->ShallowCopy(amostra->GetOutput());
    }
    return malha->GetNumberOfPoints() > 0 ? malha : nullptr;
}

bool CVolumeCTR::refinarRegistro(vtkDataSet* fonte, vtkDataSet* alvo) {
    vtkSmartPointer<vtkPolyData> s = superficieRegistro(fonte), t = superficieRegistro(alvo);
    if (!s || !t) {
        registrar(QStringLiteral("Registration refinement: no bone surface to fit."));
        return false;
    }
    vtkNew<vtkIterativeClosestPointTransform> icp;
    icp->SetSource(s);
    icp->SetTarget(t);
    icp->GetLandmarkTransform()->SetModeToRigidBody();
    icp->SetMaximumNumberOfIterations(20);
    // Every point of the (decimated) source surface takes part: the default
    // sample of 200 leaves the fit half a millimetre off.
    icp->SetMaximumNumberOfLandmarks(static_cast<int>(s->GetNumberOfPoints()));
    icp->Update();
    vtkSmartPointer<vtkMatrix4x4> m = depois(icp->GetMatrix(), matrizDe(volume2));
    // The ICP takes the source's points onto the target's; a reslice asks
    // for each output point where to read the input, so it runs through the
    // inverse, and the source's anatomy lands where the target has it.
    vtkNew<vtkTransform> reamostrar;
    reamostrar->SetMatrix(m);
    reamostrar->Inverse();
    if (!aplicarTransformacao(reamostrar, 1)) return false;
    alterado = true;
    if (volume3d) renderizar3d();
    if (cortes) cortes->renderizarCortes();
    return true;
}

namespace {

/// One view of the angulation by photographs: its pane, the two landmark
/// pairs and the two world axes of its plane.
struct VistaFotografia {
    int lado;
    const char* nome;
    int a1, b1, a2, b2;  ///< b2 < 0: the horizontal through a2 toward +x
    int u, v;
};

constexpr VistaFotografia kVistasFotografia[] = {
    {1, "coronal", 2904, 2905, 2906, 2907, 0, 2},
    {2, "sagittal", 2900, 2901, 2902, 2903, 1, 2},
    {3, "axial", 2908, 2909, 2908, -1, 0, 1},
};

}  // namespace

void CVolumeCTR::angularPelaFotografia() {
    double angulos[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const VistaFotografia& vista = kVistasFotografia[i];
        const auto coordenadas = [&](const RegistroPonto& r, double& u, double& v) {
            const double p[3] = {r.x, r.y, r.z};
            u = p[vista.u];
            v = p[vista.v];
        };
        const std::optional<RegistroPonto> a1 = buscarPonto(vista.a1), b1 = buscarPonto(vista.b1),
                                           a2 = buscarPonto(vista.a2);
        const std::optional<RegistroPonto> b2 = vista.b2 < 0 ? b1 : buscarPonto(vista.b2);
        QStringList ausentes;
        const int ids[4] = {vista.a1, vista.b1, vista.a2, vista.b2 < 0 ? vista.b1 : vista.b2};
        const std::optional<RegistroPonto>* todos[4] = {&a1, &b1, &a2, &b2};
        for (int k = 0; k < 4; ++k)
            if (!*todos[k] && !ausentes.contains(QString::number(ids[k]))) ausentes << QString::number(ids[k]);
        if (!ausentes.isEmpty()) {
            registrar(
                QStringLiteral("Angulation by photographs: the %1 view lacks the landmarks %2; it is left as it is.")
                    .arg(QLatin1String(vista.nome), ausentes.join(QStringLiteral(", "))));
            continue;
        }
        double x1, y1, x2, y2, x3, y3, x4, y4;
        coordenadas(*a1, x1, y1);
        coordenadas(*b1, x2, y2);
        coordenadas(*a2, x3, y3);
        coordenadas(*b2, x4, y4);
        if (vista.b2 < 0) {
            // The reference is the horizontal from the first point toward
            // +x, as long as the pair: a pair already horizontal gives 0, or
            // 180 when it points to -x.
            x4 = x3 + std::fabs(x2 - x1);
            y4 = y3;
        }
        const double l1 = distancia2d(x1, y1, x2, y2), l2 = distancia2d(x3, y3, x4, y4);
        if (l1 < 1e-6 || l2 < 1e-6) {
            registrar(QStringLiteral("Angulation by photographs: a landmark pair of the %1 view has no length; it is "
                                     "left as it is.")
                          .arg(QLatin1String(vista.nome)));
            continue;
        }
        // The difference of two angles of 0 to 360, as the same turn within
        // (-180, 180].
        double angulo = anguloLinhaGrausQuadrante(x3, y3, x4, y4) - anguloLinhaGrausQuadrante(x1, y1, x2, y2);
        while (angulo <= -180) angulo += 360;
        while (angulo > 180) angulo -= 360;
        angulos[i] = angulo;
        const double escala = std::max(l1, l2) / std::min(l1, l2);
        if (elementos && std::fabs(escala - 1) > 1e-12)
            for (CAtor* e : elementos->elementos) {
                if (!e || e->lado != vista.lado || !e->prop) continue;
                const double s = escala * e->prop->GetScale()[0];
                e->prop->SetScale(s, s, s);
            }
    }
    if (cortes) cortes->resetarCortes(false, false, true);
    modoAngulacao = 0;
    angulacaoMPR = false;
    if (volume3d) volume3d->setAngulacao(angulos[0], -angulos[1], angulos[2], true, true);
    if (!posicoes.isEmpty() && posicoes.first()) {
        posicoes.first()->angx = angulos[0];
        posicoes.first()->angy = -angulos[1];
        posicoes.first()->angz = angulos[2];
    }
    if (progresso) progresso->definirValor(100);
    if (cortes) cortes->renderizarCortes();
    if (volume3d) renderizar3d();
}

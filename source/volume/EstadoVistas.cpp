// The view state of the study: the cameras, slice positions, 2D window,
// crop box, layout and display profile moved into a saved record and back.
//
// A record may come from a damaged file or an old plan: restoring checks
// every value it applies and skips what does not hold, so what is sound is
// still applied.
#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "app/PerfilDisplay.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "stores/CListaCortes.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/RecorteVolume.h"

#include <QDateTime>
#include <QDir>
#include <QPair>
#include <QStringList>

#include <vtkCamera.h>
#include <vtkImageResliceMapper.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool finito(const Ponto3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool iguais(const Ponto3d& a, const Ponto3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

struct Camera {
    Ponto3d* vu;
    Ponto3d* pos;
    Ponto3d* fp;
    double* zoom;
};

vtkCamera* cameraDe(vtkRenderer* r) {
    return r ? r->GetActiveCamera() : nullptr;
}

vtkCamera* cameraDe(const CCorte2d* v) {
    return v ? cameraDe(v->renderer.Get()) : nullptr;
}

void capturarCamera(vtkCamera* c, const Camera& destino) {
    if (!c) return;
    const double* vu = c->GetViewUp();
    const double* pos = c->GetPosition();
    const double* fp = c->GetFocalPoint();
    *destino.vu = {vu[0], vu[1], vu[2]};
    *destino.pos = {pos[0], pos[1], pos[2]};
    *destino.fp = {fp[0], fp[1], fp[2]};
    *destino.zoom = c->GetParallelScale();
}

/// Applies a saved camera when it holds: a valid view-up and scale, finite
/// points, and a position apart from the focal point (when the focal point
/// is applied). False when it was skipped.
bool aplicarCamera(vtkCamera* c, const Ponto3d& vu, const Ponto3d& pos, const Ponto3d& fp, double zoom, bool comFoco) {
    if (!c || !cameraValida(vu, zoom) || !finito(pos)) return false;
    if (comFoco && (!finito(fp) || iguais(fp, pos))) return false;
    if (comFoco) c->SetFocalPoint(fp.x, fp.y, fp.z);
    c->SetPosition(pos.x, pos.y, pos.z);
    c->SetViewUp(vu.x, vu.y, vu.z);
    c->SetParallelScale(zoom);
    c->OrthogonalizeViewUp();
    return true;
}

void copiarTexto(char* destino, std::size_t tamanho, const QString& texto) {
    std::memset(destino, 0, tamanho);
    const QByteArray b = texto.toUtf8().left(static_cast<int>(tamanho) - 1);
    std::memcpy(destino, b.constData(), static_cast<std::size_t>(b.size()));
}

QString lerTexto(const char* origem, std::size_t tamanho) {
    return QString::fromUtf8(origem, static_cast<int>(qstrnlen(origem, static_cast<uint>(tamanho))));
}

/// The panoramic's part of the state: its two cameras, layout, first cut,
/// working height and middle line.
void capturarPan(PanControle& p, CPosicao& e) {
    capturarCamera(cameraDe(p.getRendererPan()), {&e.vuPan, &e.posPan, &e.fpPan, &e.zoomPan});
    capturarCamera(cameraDe(p.getRendererCortes()), {&e.vuCortes, &e.posCortes, &e.fpCortes, &e.zoomCortes});
    e.direcao = p.layout;
    e.cortePan = p.inicioSerie1;
    setTagCaptura(&e, QStringLiteral("PAN_ALTURA_TRAB"), QString::asprintf("%.3f", p.alturaTrabalho));
    setTagCaptura(&e, QStringLiteral("PAN_LINHA_MEDIA"), QString::asprintf("%.3f", p.posicaoAtual));
}

void restaurarPan(PanControle& p, const CPosicao& e, bool comFoco) {
    aplicarCamera(cameraDe(p.getRendererPan()), e.vuPan, e.posPan, e.fpPan, e.zoomPan, comFoco);
    aplicarCamera(cameraDe(p.getRendererCortes()), e.vuCortes, e.posCortes, e.fpCortes, e.zoomCortes, comFoco);
    p.setLayoutCortes(e.direcao);
    if (std::isfinite(e.cortePan)) p.setPosicaoInicial(e.cortePan);
    bool ok = false;
    const double altura = valorDaChave(e, QStringLiteral("PAN_ALTURA_TRAB")).toDouble(&ok);
    if (ok && altura > 0 && std::isfinite(altura)) p.setAlturaCurva(altura);
    const double linha = valorDaChave(e, QStringLiteral("PAN_LINHA_MEDIA")).toDouble(&ok);
    if (ok && linha > 0 && std::isfinite(linha)) p.posicaoAtual = linha;
    p.montarCortes(false);
    renderizarPan(&p);
}

bool caixaValida(const CPosicao& e) {
    const double v[6] = {e.Cropx1, e.Cropy1, e.Cropz1, e.Cropx2, e.Cropy2, e.Cropz2};
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return e.Cropx1 <= e.Cropx2 && e.Cropy1 <= e.Cropy2 && e.Cropz1 <= e.Cropz2;
}

bool janelaValida(const ParametrosImagem2d& j) {
    const double v[7] = {j.raio, j.window, j.level, j.ambiente, j.difuso, j.opacidade, j.thickness};
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return j.window > 0 && j.thickness >= 0;
}

/// Three points of a view's slice plane: its origin and the origin moved
/// by two in-plane unit vectors u, v with u x v the plane's normal, so that
/// the plane the points define is the view's, facing the same way.
CPlano3Pontos planoDaVista(const CCorte2d* vista) {
    vtkPlane* p = vista ? vista->planoCorte() : nullptr;
    if (!p) return {};
    double o[3], n[3];
    p->GetOrigin(o);
    p->GetNormal(n);
    if (vtkMath::Normalize(n) == 0) return {};
    double a[3] = {1, 0, 0};
    if (std::abs(n[0]) > 0.9) a[0] = 0, a[1] = 1;
    double u[3], v[3];
    vtkMath::Cross(a, n, u);
    vtkMath::Normalize(u);
    vtkMath::Cross(n, u, v);
    return CPlano3Pontos({o[0], o[1], o[2]}, {o[0] + u[0], o[1] + u[1], o[2] + u[2]},
                         {o[0] + v[0], o[1] + v[1], o[2] + v[2]});
}

/// The view's slice plane through the three points: origin at the first,
/// normal (P2 - P1) x (P3 - P1). Points that are not finite or that lie on
/// one line define no plane: the view keeps its own. False then.
bool aplicarPlano(CCorte2d* vista, const CPlano3Pontos& q) {
    vtkPlane* p = vista ? vista->planoCorte() : nullptr;
    const double v[9] = {q.x1, q.y1, q.z1, q.x2, q.y2, q.z2, q.x3, q.y3, q.z3};
    for (double x : v)
        if (!std::isfinite(x)) return false;
    if (!p) return false;
    const double a[3] = {q.x2 - q.x1, q.y2 - q.y1, q.z2 - q.z1};
    const double b[3] = {q.x3 - q.x1, q.y3 - q.y1, q.z3 - q.z1};
    double n[3];
    vtkMath::Cross(a, b, n);
    const double escala = std::max(vtkMath::Norm(a) * vtkMath::Norm(b), 1e-300);
    if (vtkMath::Norm(n) / escala < 1e-9) return false;
    vtkMath::Normalize(n);
    p->SetOrigin(q.x1, q.y1, q.z1);
    p->SetNormal(n);
    vista->setPlano(p);
    return true;
}

/// The pane layouts: the patterns 0 to 99 and the expanded panes 500 to 503.
bool disposicaoValida(int d) {
    return (d >= 0 && d < 100) || (d >= 500 && d <= 503);
}

}  // namespace

void CVolumeCTR::capturarEstado(CPosicao* estado) {
    if (!estado) return;
    CPosicao& e = *estado;
    std::memcpy(e.Ver1, CPosicao().Ver1, sizeof e.Ver1);

    // The current 3D filter is kept beside the case as a file of its own,
    // so that the state brings back exactly what was shown.
    if (volume3d && volume && !pastaCaso.isEmpty()) {
        const QString nome =
            QStringLiteral("fltPac%1.f3d").arg(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmss")));
        volume3d->abrirFiltro(QDir(pastaCaso).filePath(nome), nome, QStringLiteral("paciente"), true);
        copiarTexto(e.filtro3d, sizeof e.filtro3d, nome);
    }

    e.qualidade3d = 0;
    e.stereo = false;
    e.modo = 0;
    if (angulacaoMPR && modoAngulacao == 2) e.modo = 2;
    if (listener && listener->isPanVisible()) e.modo = 1;

    if (volume3d) capturarCamera(cameraDe(volume3d->renderizador.Get()), {&e.vu3d, &e.pos3d, &e.fp3d, &e.zoom3d});
    if (cortes) {
        capturarCamera(cameraDe(cortes->axial), {&e.vuAxi, &e.posAxi, &e.fpAxi, &e.zoomAxi});
        capturarCamera(cameraDe(cortes->sagital), {&e.vuSagi, &e.posSagi, &e.fpSagi, &e.zoomSagi});
        capturarCamera(cameraDe(cortes->coronal), {&e.vuCoro, &e.posCoro, &e.fpCoro, &e.zoomCoro});
        e.mpr2d = cortes->janelaAtual();
        // The crop box: xmin, ymin, xmax, ymax, zmin, zmax.
        const double* c = cortes->caixaRecorte;
        e.Cropx1 = c[0];
        e.Cropy1 = c[1];
        e.Cropx2 = c[2];
        e.Cropy2 = c[3];
        e.Cropz1 = c[4];
        e.Cropz2 = c[5];
    }
    e.corte = recorteLigado;
    e.disposicao = disposicao;
    e.espessura3d = e.suavizacao3d = e.ruido3d = 0;

    if (cortes && cortes->indicePosicao >= 0 && cortes->indicePosicao < posicoes.size() &&
        posicoes[cortes->indicePosicao])
        copiarTexto(e.obliquo, sizeof e.obliquo, nomeCurva(posicoes[cortes->indicePosicao]));

    if (cortes && e.modo == 2) {
        e.planoAxi = planoDaVista(cortes->axial);
        e.planoSagi = planoDaVista(cortes->sagital);
        e.planoCoro = planoDaVista(cortes->coronal);
    }
    if (cortes) {
        if (cortes->coronal) e.corteCoronal = cortes->coronal->posicaoCorte();
        if (cortes->sagital) e.corteSagital = cortes->sagital->posicaoCorte();
        if (cortes->axial) e.corteAxial = cortes->axial->posicaoCorte();
        if (cortes->axial && cortes->axial->mapper) {
            e.thickAxi = cortes->axial->mapper->GetSlabThickness();
            if (cortes->sagital && cortes->sagital->mapper) e.thickSagi = cortes->sagital->mapper->GetSlabThickness();
            if (cortes->coronal && cortes->coronal->mapper) e.thickCoro = cortes->coronal->mapper->GetSlabThickness();
        }
    }
    if (panControle) capturarPan(*panControle, e);
    if (perfilDisplay) e.perfil = *perfilDisplay;
}

void CVolumeCTR::restaurarEstado(const CPosicao* estado) {
    if (!estado) return;
    const CPosicao& e = *estado;

    // A filter name from the record is one file name of the case folder or
    // of the filter library, never a path.
    const QString filtro = lerTexto(e.filtro3d, sizeof e.filtro3d).trimmed();
    if (!filtro.isEmpty() && volume3d && ozra::plataforma::ehNomeArquivoSeguro(filtro)) {
        if (filtro.startsWith(QLatin1String("fltPac"), Qt::CaseInsensitive)) {
            if (!pastaCaso.isEmpty()) volume3d->carregarFiltro(QDir(pastaCaso).filePath(filtro));
        } else {
            const QString caminho = caminhoDados(QStringLiteral("filtros/") + filtro);
            volume3d->carregarFiltro(caminho);
            volume3d->caminhoFiltro = caminho;
        }
    }

    fatiaRecorte = e.disposicao == 6 ? 2 : e.disposicao == 7 ? 1 : e.disposicao == 8 ? 3 : 0;
    const bool comFoco = e.Ver1[0] == '2';
    auto cameraAxial = [&] {
        if (cortes) aplicarCamera(cameraDe(cortes->axial), e.vuAxi, e.posAxi, e.fpAxi, e.zoomAxi, comFoco);
    };
    auto camerasLaterais = [&] {
        if (!cortes) return;
        aplicarCamera(cameraDe(cortes->sagital), e.vuSagi, e.posSagi, e.fpSagi, e.zoomSagi, comFoco);
        aplicarCamera(cameraDe(cortes->coronal), e.vuCoro, e.posCoro, e.fpCoro, e.zoomCoro, comFoco);
    };
    const bool cortesFinitos =
        std::isfinite(e.corteAxial) && std::isfinite(e.corteSagital) && std::isfinite(e.corteCoronal);
    auto moverLaterais = [&] {
        if (!cortes || !cortesFinitos) return;
        for (CCorte2d* v : {cortes->coronal, cortes->sagital})
            if (v) v->moverPara(e.corteSagital, e.corteCoronal, e.corteAxial);
    };

    cameraAxial();
    if (cortes && std::isfinite(e.corteAxial)) {
        if (modoAngulacao == 2) {
            const Ponto3d c = cortes->centroCortes();
            cortes->moverCortes(c.x, c.y, e.corteAxial);
        } else if (cortes->axial) {
            cortes->axial->setPosicaoCorte(e.corteAxial);
        }
    }
    if (cortes && janelaValida(e.mpr2d)) cortes->aplicarJanela(e.mpr2d, true);

    recorteLigado = e.corte;
    recorteAngulado = e.modo == 2 && e.corte;
    if (cortes) {
        double* c = cortes->caixaRecorte;
        if ((e.corte || e.direcao == 1) && caixaValida(e)) {
            c[0] = e.Cropx1;
            c[1] = e.Cropy1;
            c[2] = e.Cropx2;
            c[3] = e.Cropy2;
            c[4] = e.Cropz1;
            c[5] = e.Cropz2;
        } else {
            resetarCaixaRecorte();
        }
        atualizarCentroTamanho(c);
        setRecorte(recorteLigado);
    }

    switch (e.modo) {
        case 0:
        case 2:
            if (volume3d)
                aplicarCamera(cameraDe(volume3d->renderizador.Get()), e.vu3d, e.pos3d, e.fp3d, e.zoom3d, comFoco);
            if (e.modo == 0) {
                angulacaoMPR = false;
                modoAngulacao = 0;
                camerasLaterais();
                moverLaterais();
            } else {
                angulacaoMPR = true;
                modoAngulacao = 2;
                if (cortes) {
                    const QPair<CCorte2d*, const CPlano3Pontos*> planos[] = {
                        {cortes->axial, &e.planoAxi}, {cortes->sagital, &e.planoSagi}, {cortes->coronal, &e.planoCoro}};
                    for (const auto& p : planos)
                        if (aplicarPlano(p.first, *p.second)) p.first->alinharOutrasVistas(false);
                }
                if (recorteLigado) setRecorte(true);
            }
            break;
        case 1:
            // The panoramic controller's part of the state; the slice
            // planes follow in every case.
            if (panControle) restaurarPan(*panControle, e, comFoco);
            moverLaterais();
            break;
        default: break;
    }

    if (perfilDisplay) *perfilDisplay = e.perfil;

    // A layout code from a damaged record is no layout: the panes stay.
    if (listener && e.disposicao != disposicao && disposicaoValida(e.disposicao)) {
        if (disposicao >= 500 && e.modo != 1) listener->setVisualizacao(1);
        listener->setDisposicao(e.disposicao);
    }
    if (fatiaRecorte != 0) {
        recortarPelaFatia(fatiaRecorte, true);
        if (e.modo == 0) {
            cameraAxial();
            camerasLaterais();
        }
    }
    if (listener) listener->setVisualizacao(0);
    if (fatiaRecorte == 0 && e.modo == 2) {
        cameraAxial();
        camerasLaterais();
    }
}

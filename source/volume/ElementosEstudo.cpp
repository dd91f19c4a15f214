// The study's operations on its scene elements: colour, opacity, tube
// thickness, scale, slice position and rotation, selection, visibility,
// phase visibility and the removal of the placed objects.
#include "volume/CVolumeCTR.h"
#include "volume/CanaisEstudo.h"
#include "volume/ContornosElementos.h"

#include "app/Geometria.h"
#include "app/Lados.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListaRegistros.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"

#include <QColor>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyLine.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Element kinds as CAtor::tipo stores them. Scaling and turning leave kImplante out, and the
// object functions below act on kObjeto alone.
constexpr int kImplante = 10;
constexpr int kGuia = 15;
constexpr int kObjeto = 16;
constexpr int kGeometria = 17;
// A setter whose new value differs from the old one by no more than this leaves `alterado` as it
// was, so repeating the same value does not mark the study as changed.
constexpr double kTolerancia = 1e-6;

// Tells a canal by its name, whatever its tipo; a null element is not a canal.
bool ehCanalNome(const CAtor* a) {
    return a &&
           (a->nome.contains(QLatin1String("Canal Mandibular"), Qt::CaseInsensitive) || ehCanalGeradoIngles(a->nome));
}

/// The opacity of an image prop (a picture's image slice or an actor); nothing
/// for props without one.
std::optional<double> opacidadeProp(vtkProp3D* p) {
    // An empty result is not the same as opacity 0: it lets opacidadeElemento go on to the
    // element's other actors.
    if (auto* ator = vtkActor::SafeDownCast(p)) return ator->GetProperty()->GetOpacity();
    if (auto* imagem = vtkImageSlice::SafeDownCast(p)) return imagem->GetProperty()->GetOpacity();
    return std::nullopt;
}

// The origin is set first because VTK turns a prop about its origin. The angle is in degrees and
// adds to the turn the prop already has; an `eixo` outside 0 to 2 changes the origin only.
void girarProp(vtkProp3D* p, const double centro[3], double angulo, int eixo) {
    p->SetOrigin(centro[0], centro[1], centro[2]);
    switch (eixo) {
        case 0: p->RotateX(angulo); break;
        case 1: p->RotateY(angulo); break;
        case 2: p->RotateZ(angulo); break;
        default: break;
    }
}

}  // namespace

void CVolumeCTR::renderizarVistas() {
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
}

// Red stands for "no colour to read": an index without an element, or an element without its main
// actor.
QColor CVolumeCTR::corElemento(int i) const {
    const CAtor* a = i >= 0 && elementos ? elementos->elemento(i) : nullptr;
    if (!a || !a->ator) return QColor(255, 0, 0);
    const double* c = a->ator->GetProperty()->GetColor();
    // Colour components are normally 0 to 1, but a property with a component above 1 is read as 0
    // to 255. So 0.5 gives 127 (the fraction is cut off), while a colour holding 200 keeps it as
    // 200.
    const bool unitario = c[0] <= 1 && c[1] <= 1 && c[2] <= 1;
    const double f = unitario ? 255.0 : 1.0;
    return QColor(static_cast<int>(c[0] * f), static_cast<int>(c[1] * f), static_cast<int>(c[2] * f), 255);
}

// The prop is asked first, then the main actor, then the second one. An element with none of them
// counts as opaque.
double CVolumeCTR::opacidadeElemento(int i) const {
    const CAtor* a = i >= 0 && elementos ? elementos->elemento(i) : nullptr;
    if (!a) return 1;
    if (const auto o = opacidadeProp(a->prop)) return *o;
    if (a->ator) return a->ator->GetProperty()->GetOpacity();
    if (a->ator2) return a->ator2->GetProperty()->GetOpacity();
    return 1;
}

double CVolumeCTR::espessuraElemento(int i) const {
    const CAtor* a = i >= 0 && elementos ? elementos->elemento(i) : nullptr;
    return a && a->tubo ? a->tubo->GetRadius() : 1;
}

// The x factor is enough, since setEscalaElemento and setEscalaImagem give the three axes the same
// one.
double CVolumeCTR::escalaElemento(int i) const {
    const CAtor* a = i >= 0 && elementos ? elementos->elemento(i) : nullptr;
    if (!a) return 1;
    if (a->prop) return a->prop->GetScale()[0];
    if (a->ator) return a->ator->GetScale()[0];
    return 1;
}

void CVolumeCTR::setCorElemento(int i, const QColor& cor) {
    // The next new canal takes this colour, whatever the element.
    if (atorCanal) atorCanal->cor = corParaInt(cor.red(), cor.green(), cor.blue());
    // A negative index ends here, having changed nothing but the colour for the next canal.
    if (i < 0) return;
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    bool mudou = false;
    if (a && a->ator) {
        // QColor packs the colour as 0xAARRGGBB, so an opaque one is negative as a signed number:
        // opaque red, 0xFFFF0000, is stored as -65536. The comparison must come before the record
        // is overwritten.
        const auto argb = static_cast<std::int32_t>(cor.rgba());
        mudou = a->cor != argb;
        a->cor = argb;
        a->ator->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
        if (a->ator2) a->ator2->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
    }
    // Recolouring a canal also repaints the label image over the slices. Entry 0 stays fully
    // transparent so that the slice shows where there is no label, and entries 1 to 255 all take
    // the new colour.
    if (a && ehCanalNome(a) && cortes && cortes->propriedade2) {
        if (auto* tabela = vtkLookupTable::SafeDownCast(cortes->propriedade2->GetLookupTable())) {
            tabela->SetNumberOfTableValues(256);
            tabela->SetTableValue(0, 0, 0, 0, 0);
            for (int k = 1; k < 256; ++k) tabela->SetTableValue(k, cor.redF(), cor.greenF(), cor.blueF(), 1);
            cortes->propriedade2->Modified();
            for (CCorte2d* c : {cortes->axial, cortes->sagital, cortes->coronal})
                if (c) c->renderizar();
        }
    }
    renderizarVistas();
    if (mudou) alterado = true;
}

void CVolumeCTR::setOpacidadeElemento(int i, double opacidade) {
    if (i < 0) return;
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a) return;
    // Read before aplicarOpacidade writes the new value; afterwards the two would be equal and no
    // change would be noticed.
    const double antes = opacidadeElemento(i);
    aplicarOpacidade(a, opacidade);
    if (std::abs(antes - opacidade) > kTolerancia) alterado = true;
}

// Sets every prop of the element that has an opacity, stores the value and draws the views. It
// does not touch `alterado`: that is left to the caller, as setOpacidadeElemento does.
void CVolumeCTR::aplicarOpacidade(CAtor* a, double x) {
    if (!a) return;
    if (auto* ator = vtkActor::SafeDownCast(a->prop)) ator->GetProperty()->SetOpacity(x);
    if (auto* imagem = vtkImageSlice::SafeDownCast(a->prop)) imagem->GetProperty()->SetOpacity(x);
    if (a->ator) a->ator->GetProperty()->SetOpacity(x);
    if (a->ator2) a->ator2->GetProperty()->SetOpacity(x);
    // These kinds, and elements with a contour, store the opacity as given; the others store a
    // tenth of it. With x = 0.8 an implant's record holds 0.8 and another element's 0.08, though
    // both are drawn at 0.8.
    const bool propria =
        a->tipo == kImplante || a->tipo == kGuia || a->tipo == kObjeto || a->tipo == kGeometria || a->contorno;
    // What is stored for the other kinds is kept as the files have it.
    a->opacidade = propria ? x : x / 10;
    renderizarVistas();
}

// Works on elements that have a tube filter. The radius goes to both the record and the filter, so
// that what is stored and what is drawn agree; for other elements the views are just drawn again.
void CVolumeCTR::setEspessuraElemento(int i, double raio) {
    if (i < 0) return;
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (a && a->tubo) {
        const double antes = a->espessura;
        a->espessura = raio;
        a->tubo->SetRadius(raio);
        a->tubo->Update();
        if (std::abs(antes - raio) > kTolerancia) alterado = true;
    }
    renderizarVistas();
}

void CVolumeCTR::setEscalaElemento(int i, double fator) {
    if (i < 0) return;
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a || a->tipo == kImplante) return;
    // The old factor has to be read before the props are rescaled, or the test at the end would
    // compare the new value with itself.
    const double antes = escalaElemento(i);
    if (a->prop) a->prop->SetScale(fator);
    if (a->ator) a->ator->SetScale(fator);
    renderizarVistas();
    if (std::abs(antes - fator) > kTolerancia) alterado = true;
}

// The bare scaling of an element's prop: unlike setEscalaElemento it neither draws the views nor
// marks the study as changed, so the caller sees to both.
void CVolumeCTR::setEscalaImagem(int i, double fator) {
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (a && a->prop) a->prop->SetScale(fator);
}

// `p` is a slice position with two special values. -2 moves the slice to the element, -1 brings
// the element to the slice its own view shows now, and any other value puts the element at that
// position.
void CVolumeCTR::setPosicaoElemento(int i, double p) {
    if (i < 0) return;
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a) return;
    // The prop lies one unit off its slice, on the opposite side for kLadoAxial2. For slice 40 it
    // goes to z = 41, or 39 on kLadoAxial2; the -2 case takes the same step off again and gets 40
    // back.
    const double c = a->lado == kLadoAxial2 ? -1 : 1;
    if (p == -2) {
        // Going to the element makes sense along z alone, so elements of the other sides are left
        // out.
        if (a->lado != kLadoAxial && a->lado != kLadoAxial2 && a->lado != kLadoAxial3) return;
        bool moveu = false;
        if (cortes && a->prop) {
            const double z = a->prop->GetPosition()[2];
            // Both ends are excluded: a prop at z = 0 or at the top limit and beyond moves no
            // slice, and the study is not marked as changed.
            if (z > 0 && z < limites[5]) {
                for (CCorte2d* v : cortes->cortesLista) {
                    if (!v || v->idVista != a->lado) continue;
                    v->setPosicaoCorte(z - c);
                    moveu = true;
                    if (v->idVista == kLadoAxial)
                        if (CCorte2d* baixo = cortes->buscarCorte(kLadoAxial3)) baixo->setPosicaoCorte(z - c);
                }
            }
        }
        if (cortes) cortes->renderizarCortes();
        if (moveu) alterado = true;
        return;
    }
    if (p == -1 && cortes) {
        for (CCorte2d* v : cortes->cortesLista)
            if (v && v->idVista == a->lado) p = v->posicaoCorte();
    }
    if (a->curva) {
        // Every point takes the same height, so the curve ends up flat in the plane `p`, without
        // the one-unit step the prop gets.
        for (ItemTemplate& item : a->curva->itens) item.z = p;
        if (cortes) cortes->renderizarCortes();
        alterado = true;
    }
    if (a->prop) {
        const double* pos = a->prop->GetPosition();
        a->prop->SetPosition(pos[0], pos[1], p + c);
        alterado = true;
    }
}

// Turns an element by `angulo` degrees. Props and plain actors turn about a centre taken from the
// slice positions, while curves have their points rewritten instead. Implants are left out.
void CVolumeCTR::girarElemento(int i, double angulo, int eixo) {
    if (i < 0) return;
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a || a->tipo == kImplante) return;
    double centro[3] = {0, 0, 0};
    if (cortes) {
        if (cortes->coronal) centro[0] = cortes->coronal->posicaoCorte();
        if (cortes->sagital) centro[1] = cortes->sagital->posicaoCorte();
        if (cortes->axial) centro[2] = cortes->axial->posicaoCorte();
    }
    if (a->prop) girarProp(a->prop, centro, angulo, eixo);
    // A curve's actor is not turned here: the curve is turned through its points below, and doing
    // both would turn it twice.
    if (a->ator && !a->curva) {
        if (cortes)
            for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
                if (v && v->renderer) v->renderer->GetActiveCamera()->SetFocalPoint(centro);
        girarProp(a->ator, centro, angulo, eixo);
    }
    if (a->curva) {
        // The selected curves turn about the vertical axis through each
        // curve's centre.
        const double r = angulo * M_PI / 180.0;
        // The C++ functions want radians, while the VTK rotations above take the angle in degrees.
        const double co = std::cos(r), se = std::sin(r);
        // Element `i` only opens this branch. The curves that turn are those in the list's
        // selection, so `i` turns when it is selected too; empty curves are skipped, which also
        // avoids dividing by zero.
        for (int k : elementos->selecao) {
            CAtor* s = elementos->elemento(k);
            if (!s || !s->curva || s->curva->itens.isEmpty()) continue;
            double cx = 0, cy = 0;
            for (const ItemTemplate& it : s->curva->itens) {
                cx += it.x;
                cy += it.y;
            }
            // The centre is the mean of the points and must be complete before the first one
            // moves. Points (10, 0) and (20, 0) have centre (15, 0); a turn of 90 degrees takes
            // them to (15, -5) and (15, 5), and z is kept.
            cx /= s->curva->itens.size();
            cy /= s->curva->itens.size();
            for (ItemTemplate& it : s->curva->itens) {
                const double dx = it.x - cx, dy = it.y - cy;
                it.x = cx + dx * co - dy * se;
                it.y = cy + dx * se + dy * co;
            }
        }
    }
    renderizarVistas();
    if (std::abs(angulo) > kTolerancia) alterado = true;
}

// Selects a placed object that has an actor. Any other index, including one without an element,
// clears the selection, so this also serves to deselect.
void CVolumeCTR::selecionarObjeto(int i, bool centrar) {
    if (!elementos) return;
    CAtor* a = elementos->elemento(i);
    if (a && a->tipo == kObjeto && a->ator) {
        elementoSelecionado = i;
        elementos->limparSelecao();
        elementos->selecionar(i);
        if (centrar && cortes) {
            double b[6];
            // The slices go to the middle of the actor's world bounding box, so bounds of 10 to 30
            // along x put that position at 20.
            a->ator->GetBounds(b);
            cortes->moverCortes((b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2);
        }
    } else {
        elementoSelecionado = -1;
        elementos->limparSelecao();
    }
    renderizarVistas();
}

// Gives the 3D manipulator to a visible implant. For a hidden implant, another kind or no element,
// the widget is switched off and nothing stays selected. Without a 3D view it does nothing.
void CVolumeCTR::ativarWidgetElemento(int i, bool moverCortes) {
    if (!volume3d) return;
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (a && a->tipo == kImplante && elementos->visivel(i)) {
        elementoSelecionado = i;
        if (moverCortes && cortes && a->ator) {
            double origem[3];
            // An implant is placed by its transform, not by the actor's
            // position (which stays at the origin): the slices go to its
            // world origin.
            if (ehImplante(a))
                transformacaoImplante(*this, a)->TransformPoint(std::array<double, 3>{0, 0, 0}.data(), origem);
            else
                a->ator->GetPosition(origem);
            cortes->moverCortes(origem[0], origem[1], origem[2]);
        }
        volume3d->mostrarManipulador(a);
    } else {
        elementoSelecionado = -1;
        volume3d->desligarWidget();
    }
    renderizarVistas();
}

// An existing element goes through ativarWidgetElemento, which brings the slices to it if it is a
// visible implant. An index without an element just forgets the selection.
void CVolumeCTR::selecionarElemento(int i) {
    if (elementos && elementos->elemento(i)) {
        ativarWidgetElemento(i, true);
        return;
    }
    elementoSelecionado = -1;
    if (volume3d) renderizarVistas();
}

void CVolumeCTR::mostrarElemento(int i) {
    if (!elementos) return;
    elementos->mostrar(i);
    // The slices show canals through a label image, which has to be worked out again when one
    // appears or disappears.
    if (ehCanal(elementos->elemento(i))) atualizarCanaisCortes();
}

void CVolumeCTR::ocultarElemento(int i) {
    if (!elementos) return;
    elementos->ocultar(i);
    if (ehCanal(elementos->elemento(i))) atualizarCanaisCortes();
}

int CVolumeCTR::alternarVisibilidadeElemento(int i) {
    // This test also covers the uses of the element after the toggle, which read it without
    // checking for null.
    if (!elementos || !elementos->elemento(i)) return -1;
    const int estado = elementos->alternarVisibilidade(i);
    // The shown or hidden state is saved with the plan.
    if (estado >= 0) alterado = true;
    const CAtor* a = elementos->elemento(i);
    if (ehCanal(a)) atualizarCanaisCortes();
    // When the toggle reports 1 for the selected implant, the selection is dropped and the views
    // are drawn again.
    if (i == elementoSelecionado && a->tipo == kImplante && estado == 1) {
        elementoSelecionado = -1;
        renderizarVistas();
    }
    return estado;
}

// Records whether phase `fase` is shown (any `mostrar` other than 0), then brings every element in
// line with its own phase. Elements whose phase is not in the list keep their visibility.
void CVolumeCTR::aplicarVisibilidadeFases(int fase, int mostrar, bool renderizar) {
    if (!dados) return;
    const QList<CFases*>& fases = dados->fases()->fases;
    definirMostrarFase(fases, fase, mostrar != 0);
    bool canal = false;
    if (elementos) {
        for (int k = 0; k < elementos->elementos.size(); ++k) {
            const CAtor* a = elementos->elemento(k);
            if (!a) continue;
            const CFases* f = buscarPorIdLista(fases, a->fase);
            if (!f) continue;
            if (f->mostrar)
                elementos->mostrar(k);
            else
                elementos->ocultar(k);
            // Only noted here, so that the label image is rebuilt once after the loop instead of
            // once per canal.
            canal = canal || ehCanal(a);
        }
    }
    // The canal label image follows the canals' phases.
    if (canal) atualizarCanaisCortes();
    if (renderizar) renderizarVistas();
}

// Takes the placed objects out of the 3D and slice renderers. The list does not shrink, so indices
// held elsewhere still point to the same elements.
void CVolumeCTR::limparObjetos() {
    if (!elementos) return;
    for (int k = elementos->elementos.size() - 1; k >= 0; --k) {
        CAtor* a = elementos->elemento(k);
        if (!a || a->tipo != kObjeto) continue;
        // The record stays where it is: only its props leave the renderers.
        for (vtkProp* p : {static_cast<vtkProp*>(a->ator), static_cast<vtkProp*>(a->prop), a->volume,
                           static_cast<vtkProp*>(a->ator2)}) {
            if (!p) continue;
            if (volume3d && volume3d->renderizador) volume3d->renderizador->RemoveViewProp(p);
            for (vtkRenderer* r : elementos->renderizadoresCortes)
                if (r) r->RemoveViewProp(p);
        }
        for (vtkProp* p : a->propsVista)
            if (p)
                for (vtkRenderer* r : elementos->renderizadoresCortes)
                    if (r) r->RemoveViewProp(p);
    }
    // Nothing may stay selected or grabbed, since it could be one of the objects just taken away.
    elementoSelecionado = -1;
    elementos->elementoPego = -1;
    elementos->pontoPego = -1;
    if (limites[5] > 0) renderizar3d();
    if (cortes) cortes->renderizarCortes();
}

// Turns the pending element and the clicked points into a scene element. Returns null, with
// nothing created, without a list, without a pending element or with fewer than two points. The
// pending record is read but not altered.
CAtor* CVolumeCTR::concluirCurvaPendente(const QList<Ponto3d>& pontos) {
    if (!elementos || !atorPendente || pontos.size() < 2) return nullptr;
    const CAtor& p = *atorPendente;
    vtkNew<vtkPoints> vertices;
    vtkNew<vtkPolyLine> linha;
    // One polyline cell through all the points: its k-th entry refers to point k, so the order of
    // `pontos` is the order of the curve.
    linha->GetPointIds()->SetNumberOfIds(pontos.size());
    for (int k = 0; k < pontos.size(); ++k) {
        vertices->InsertNextPoint(pontos.at(k).x, pontos.at(k).y, pontos.at(k).z);
        linha->GetPointIds()->SetId(k, k);
    }
    vtkNew<vtkCellArray> celulas;
    celulas->InsertNextCell(linha);
    vtkNew<vtkPolyData> malha;
    malha->SetPoints(vertices);
    malha->SetLines(celulas);
    vtkNew<vtkPolyDataMapper> mapper;
    const bool canal = p.tipo == kTipoAtorCanal || p.tipo == kTipoAtorTubo;
    vtkSmartPointer<vtkTubeFilter> tubo;
    if (canal) {
        tubo = vtkSmartPointer<vtkTubeFilter>::New();
        tubo->SetInputData(malha);
        // The thickness is used as the tube's radius. Zero or a negative value would give no
        // usable tube, so 1 takes its place.
        tubo->SetRadius(p.espessura > 0 ? p.espessura : 1.0);
        tubo->SetNumberOfSides(12);
        mapper->SetInputConnection(tubo->GetOutputPort());
    } else {
        mapper->SetInputData(malha);
    }
    vtkNew<vtkActor> ator;
    // The local vtkNew gives up its reference when the function returns, so the actor is handed to
    // the list first.
    elementos->guardar(ator);
    ator->SetMapper(mapper);
    // Drops the alpha byte and splits the rest: 0xFF3366CC becomes 0x3366CC, which gives 0.2, 0.4
    // and 0.8 for red, green and blue.
    const int cor = p.cor & 0xFFFFFF;
    ator->GetProperty()->SetColor(((cor >> 16) & 0xff) / 255.0, ((cor >> 8) & 0xff) / 255.0, (cor & 0xff) / 255.0);
    ator->GetProperty()->SetLineWidth(3);
    auto curva = std::make_shared<Template>();
    // The record keeps the points beside the mesh: these are what girarElemento and
    // setPosicaoElemento change.
    for (const Ponto3d& q : pontos) curva->adicionarPonto(0, q.x, q.y, q.z);
    const QString nome = p.nome.isEmpty() ? QStringLiteral("Curva") : p.nome;
    // The list announces the element: its record must be whole by then, so
    // it is filled before it joins the list.
    auto* a = new CAtor();
    a->ator = ator;
    a->curva = curva;
    a->nome = nome;
    a->lado = kLado3d;
    a->fase = faseAtual ? faseAtual->numero : 0;
    a->tipo = p.tipo == kTipoAtorGenerico ? kTipoAtorCurva : p.tipo;
    a->cor = cor;
    a->espessura = p.espessura;
    a->medida = p.medida;
    a->comprimento = p.comprimento;
    a->rotuloCanal = p.rotuloCanal;
    if (tubo) {
        // Kept like the actor, because setEspessuraElemento later changes the radius through this
        // filter.
        elementos->guardar(tubo);
        a->tubo = tubo;
    }
    if (volume3d && volume3d->renderizador) {
        volume3d->renderizador->AddActor(ator);
        // The camera's depth range was fitted to what was there before.
        volume3d->renderizador->ResetCameraClippingRange();
    }
    // The list takes the element out of the same slice renderers it shows in.
    if (cortes) {
        CCorte2d* vistas[3] = {cortes->coronal, cortes->sagital, cortes->axial};
        // Only empty places are filled, so renderers the list already has are not replaced.
        for (int k = 0; k < 3; ++k)
            if (!elementos->renderizadoresCortes[k] && vistas[k])
                elementos->renderizadoresCortes[k] = vistas[k]->renderer;
    }
    for (vtkRenderer* r : elementos->renderizadoresCortes)
        if (r) r->AddActor(ator);
    elementos->adicionar(a);
    alterado = true;
    renderizarVistas();
    return a;
}

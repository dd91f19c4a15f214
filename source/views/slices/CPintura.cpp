/*
 * Draws the landmark dots and the caption of the pending landmark over a window's scene.
 * configurar supplies the renderer and the study. Each Paint then reads the study's records,
 * display profile and cut set afresh, so no point data is kept between paints and a changed record
 * shows at the next one.
 */
#include "views/slices/CPintura.h"

#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "stores/Ponto.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "volume/CVolumeCTR.h"

#include <QString>

#include <vtkBrush.h>
#include <vtkContext2D.h>
#include <vtkObjectFactory.h>
#include <vtkPen.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextProperty.h>

vtkStandardNewMacro(CPintura);

namespace {
/// Kind of the marked records that are landmark points.
constexpr int kTipoMarco = 6;
/// Radius in pixels of a landmark dot.
constexpr float kRaioPonto = 2;

/// A landmark's name: the record's text up to its first NUL, never past
/// its field.
QString nomeMarco(const Ponto& p) {
    return QString::fromUtf8(p.nome, static_cast<int>(qstrnlen(p.nome, sizeof p.nome)));
}
}  // namespace

void CPintura::configurar(vtkRenderer* renderer, CVolumeCTR* estudo) {
    renderizador = renderer;
    volume = estudo;
}

void CPintura::setLimites(double x, double y, double z) {
    limites[0] = x;
    limites[1] = y;
    limites[2] = z;
}

bool CPintura::Paint(vtkContext2D* painter) {
    // Reset before the early return, so a paint that draws nothing reports zero instead of the
    // previous counts.
    pontosPintados = 0;
    legendasPintadas = 0;
    CVolumeCTR* e = volume.get();
    if (!e || !e->perfilDisplay || e->perfilDisplay->suspenderDesenhos || janela || !renderizador) return true;
    const PerfilDisplay& perfil = *e->perfilDisplay;
    CCortesMPR* cortes = e->cortes;
    // Without a cut set no tool counts as active, so no point is selected, no caption is drawn and
    // dots appear only under mostrarTodosPontos.
    const int ferramenta = cortes ? cortes->ferramentaAtual() : 0;
    if (e->pontos) {
        const QList<RegistroPonto*>& lista = e->pontos->lista1;
        for (int i = 0; i < lista.size(); ++i) {
            const RegistroPonto* r = lista.at(i);
            if (!r || r->tipo != kTipoMarco) continue;
            // pontoAtual indexes the whole list, other kinds included: with landmarks at 1 and 3,
            // the value 3 selects the second landmark.
            const bool selecionado = cortes && i == cortes->pontoAtual;
            if (!perfil.mostrarTodosPontos && !(selecionado && ferramenta == kFerramentaPontos)) continue;
            renderizador->SetWorldPoint(r->x, r->y, r->z, 1);
            renderizador->WorldToDisplay();
            const double* d = renderizador->GetDisplayPoint();
            // The outline first tells the selected point apart; the dot
            // itself is drawn red.
            if (selecionado)
                painter->GetPen()->SetColorF(1, 1, 1);
            else
                painter->GetPen()->SetColorF(0, 1, 0);
            painter->GetPen()->SetColorF(1, 0, 0);
            painter->GetBrush()->SetColorF(1, 0, 0);
            // The radius is in pixels, so the dot stays 4 pixels across at any zoom.
            painter->DrawEllipse(static_cast<float>(d[0]), static_cast<float>(d[1]), kRaioPonto, kRaioPonto);
            ++pontosPintados;
        }
    }
    // A capture leaves out the caption but keeps the dots drawn above.
    if (ferramenta == kFerramentaPontos && !perfil.capturando) {
        painter->GetTextProp()->SetJustificationToLeft();
        if (cortes && cortes->pontoPendente) {
            // Display y grows upwards, so in a window 600 pixels high the caption sits at y 580,
            // near the top.
            const int altura = renderizador->GetRenderWindow() ? renderizador->GetRenderWindow()->GetSize()[1] : 0;
            const QString texto = QStringLiteral("%0").arg(nomeMarco(*cortes->pontoPendente));
            painter->DrawString(30, static_cast<float>(altura - 20), texto.toUtf8().constData());
            ++legendasPintadas;
        }
        painter->GetTextProp()->SetJustificationToCentered();
    }
    return true;
}

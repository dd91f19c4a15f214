#pragma once
// An axial slice view (200 x 200 pixels) of the phantom study, its drawing
// editor and pixel probes of its frames. Drawings are put on the view's
// slice; the overlay paints them at each render.

#include "views/slices/EstudoVistas.h"

#include "app/PerfilDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "stores/CDesenho.h"
#include "stores/MedidaProp.h"
#include "stores/RegistroCaso.h"

#include <QDir>
#include <QImage>

#include <vtkImageData.h>

#include <functional>

namespace ozra::teste {

struct Rgb {
    int r, g, b;
};

inline Rgb pixel(vtkImageData* q, int x, int y) {
    int ext[6];
    q->GetExtent(ext);
    if (x < ext[0] || x > ext[1] || y < ext[2] || y > ext[3]) return {-1, -1, -1};
    const auto* p = static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
    return {p[0], p[1], p[2]};
}

/// Pixels of the box [x0, x1] x [y0, y1] (display pixels) that satisfy `f`.
inline int contar(vtkImageData* q, double x0, double y0, double x1, double y1, const std::function<bool(Rgb)>& f) {
    int n = 0;
    for (int y = static_cast<int>(std::floor(std::min(y0, y1))); y <= static_cast<int>(std::ceil(std::max(y0, y1)));
         ++y)
        for (int x = static_cast<int>(std::floor(std::min(x0, x1))); x <= static_cast<int>(std::ceil(std::max(x0, x1)));
             ++x) {
            const Rgb c = pixel(q, x, y);
            if (c.r >= 0 && f(c)) ++n;
        }
    return n;
}

inline bool branco(Rgb c) {
    return c.r >= 235 && c.g >= 235 && c.b >= 235;
}
inline bool vermelho(Rgb c) {
    return c.r >= 200 && c.g <= 60 && c.b <= 60;
}
inline bool verde(Rgb c) {
    return c.g >= 200 && c.r <= 60 && c.b <= 60;
}
inline bool azul(Rgb c) {
    return c.b >= 200 && c.r <= 60 && c.g <= 60;
}
/// Not a grey level of the phantom (the image is grey; overlays are not).
inline bool colorido(Rgb c) {
    return std::abs(c.r - c.g) > 40 || std::abs(c.g - c.b) > 40;
}

class VistaDesenhos {
public:
    /// `panes`: the panes made; the axial one is probed.
    explicit VistaDesenhos(int lado = 200, const QList<int>& panes = {3}) : e(panes, lado) {
        m_perfil = e.estudo.perfilDisplay;
        m_caso = e.estudo.caso;
        m_medida = e.estudo.medidaProp;
        e.estudo.perfilDisplay = &perfil;
        e.estudo.caso = &caso;
        e.estudo.medidaProp = &medida;
        v = e.cortes->axial;
        editor = e.cortes->editorDesenhos;
        editor->volume = &e.estudo;
        v->renderizar();
    }
    ~VistaDesenhos() {
        e.estudo.perfilDisplay = m_perfil;
        e.estudo.caso = m_caso;
        e.estudo.medidaProp = m_medida;
    }

    double corte() const { return v->posicaoCorte(); }
    /// The display point of the world point (x, y) on the view's slice.
    PontoTela tela(double x, double y) const { return CEditorDesenhos::paraTela(v->renderer, x, y, corte()); }

    /// A drawing of kind `tipo` from (x1, y1) to (x2, y2) on the view's
    /// slice, owned by the editor.
    CDesenho* adicionar(int tipo, double x1, double y1, double x2, double y2, int cor = 0xff0000) {
        auto* d = new CDesenho();
        d->tipo = tipo;
        d->x = x1;
        d->y = y1;
        d->z = corte();
        d->x2 = x2;
        d->y2 = y2;
        d->z2 = corte();
        d->lado = 3;
        d->corte = corte();
        d->cor = cor;
        d->espessura = 2;
        editor->desenhos.append(d);
        return d;
    }

    vtkSmartPointer<vtkImageData> renderizar() {
        v->renderizar();
        return quadro(v->janela);
    }

    /// Saves the last frame under the build folder's screenshots/drawings.
    void salvar(const QString& nome) {
        vtkSmartPointer<vtkImageData> q = quadro(v->janela);
        int d[3];
        q->GetDimensions(d);
        QImage im(d[0], d[1], QImage::Format_RGB888);
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                const Rgb c = pixel(q, x, y);
                im.setPixel(x, d[1] - 1 - y, qRgb(c.r, c.g, c.b));
            }
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/drawings");
        QDir().mkpath(pasta);
        im.save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }

    PerfilDisplay perfil;
    RegistroCaso caso;
    MedidaProp medida;
    EstudoVistas e;
    CCorte2d* v = nullptr;
    CEditorDesenhos* editor = nullptr;

private:
    PerfilDisplay* m_perfil = nullptr;
    RegistroCaso* m_caso = nullptr;
    MedidaProp* m_medida = nullptr;
};

}  // namespace ozra::teste

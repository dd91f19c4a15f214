/*
 * Reads the pixels of a VTK render window into a video frame and can tell a recorder when a render
 * has ended. capturar hands the held window to the static lerJanela, which checks the size, reuses
 * or allocates the buffer and does the read. avisarQuadros stores one callback and hangs one
 * observer on the window, which the destructor takes off again. The window is held weakly, so it
 * is tested for null before each use.
 */
#include "views/volume3d/CFonteJanelaRender.h"

#include "app/Traducao.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>

#include <cstring>

using ozra::video::FormatoPixel;
using ozra::video::QuadroVideo;

CFonteJanelaRender::CFonteJanelaRender(vtkRenderWindow* janela, bool anunciar)
    : m_janela(janela), m_anunciar(anunciar) {}

CFonteJanelaRender::~CFonteJanelaRender() {
    // The observer carries a raw pointer to this object, so it must go before the object does. A
    // zero tag means none was added, and a destroyed window reads as null.
    if (m_janela && m_tag) m_janela->RemoveObserver(m_tag);
}

namespace {
QString janelaFechada() {
    return textoIdioma(QStringLiteral("a janela gravada foi fechada"),
                       QStringLiteral("the recorded window was closed"));
}
}  // namespace

bool CFonteJanelaRender::disponivel(QString& erro) const {
    if (m_janela) return true;
    erro = janelaFechada();
    return false;
}

bool CFonteJanelaRender::lerJanela(vtkRenderWindow* janela, QuadroVideo& q, QString& erro) {
    if (!janela) {
        erro = janelaFechada();
        return false;
    }
    const int* tamanho = janela->GetSize();
    const int w = tamanho[0], h = tamanho[1];
    if (w <= 0 || h <= 0) {
        erro = textoIdioma(QStringLiteral("a janela gravada não tem tamanho"),
                           QStringLiteral("the recorded window has no size"));
        return false;
    }
    // A frame that already has this size and format keeps its buffer, which spares an allocation
    // per picture.
    if (q.largura != w || q.altura != h || q.formato != FormatoPixel::Rgba || !q.valido())
        q = QuadroVideo::alocar(w, h, FormatoPixel::Rgba, true);
    q.deBaixoParaCima = true;
    // The back buffer holds the last render (VTK renders into its own
    // frame buffer, which a swap does not clear). VTK writes straight into
    // the picture's bytes; should it have allocated its own, they are copied.
    vtkNew<vtkUnsignedCharArray> pixels;
    // Widened before the multiplication so that it is not done in int; a 1920 x 1080 window gives
    // 8294400 bytes.
    const vtkIdType n = static_cast<vtkIdType>(w) * h * 4;
    pixels->SetNumberOfComponents(4);
    // The last argument, 1, leaves the memory with the frame: the array must not free it.
    pixels->SetArray(q.dados.data(), n, 1);
    if (janela->GetRGBACharPixelData(0, 0, w - 1, h - 1, 0, pixels) == VTK_ERROR || pixels->GetNumberOfValues() != n) {
        erro = textoIdioma(QStringLiteral("a imagem da janela não pôde ser lida"),
                           QStringLiteral("the window's picture could not be read"));
        return false;
    }
    if (pixels->GetPointer(0) != q.dados.data())
        std::memcpy(q.dados.data(), pixels->GetPointer(0), static_cast<size_t>(n));
    return true;
}

bool CFonteJanelaRender::capturar(QuadroVideo& quadro, QString& erro) {
    return lerJanela(m_janela, quadro, erro);
}

bool CFonteJanelaRender::avisarQuadros(std::function<void()> aviso) {
    if (!m_janela || !m_anunciar) return false;
    m_aviso = std::move(aviso);
    // A later call only replaces the callback; a second observer would announce each render twice.
    if (!m_observador) {
        m_observador = vtkSmartPointer<vtkCallbackCommand>::New();
        m_observador->SetClientData(this);
        m_observador->SetCallback([](vtkObject*, unsigned long, void* dados, void*) {
            auto* eu = static_cast<CFonteJanelaRender*>(dados);
            if (eu->m_aviso) eu->m_aviso();
        });
        m_tag = m_janela->AddObserver(vtkCommand::EndEvent, m_observador);
    }
    return true;
}

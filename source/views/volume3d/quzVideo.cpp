/*
 * Records a render window frame by frame, over either a camera turn or a sweep of the panoramic's
 * cross-sections. Both runs pass verificar, start a recorder, raise gravando, then loop: change
 * the scene, render, read the window back, append the picture. The first failure ends the loop.
 * The camera or page is put back before the recorder is cancelled or concluded, so this happens on
 * either outcome.
 */
#include "views/volume3d/quzVideo.h"

#include "platform/video/CGravadorVideo.h"
#include "views/slices/PanControle.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CFonteJanelaRender.h"

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <algorithm>
#include <cstdio>

namespace {

/// Ends a run however it leaves: the flag goes down.
struct Gravando {
    bool& flag;
    explicit Gravando(bool& f) : flag(f) { flag = true; }
    ~Gravando() { flag = false; }
};

}  // namespace

bool quzVideo::falhar(const QString& motivo) {
    m_erro = motivo;
    std::fprintf(stderr, "quzVideo: %s\n", motivo.toLocal8Bit().constData());
    return false;
}

bool quzVideo::verificar() {
    m_erro.clear();
    m_quadroAtual = 0;
    if (!m_janela) {
        // Written directly, since falhar would put its own prefix before this fixed text.
        m_erro = QStringLiteral("quzVideo::Update: Please set render window");
        std::fputs("quzVideo::Update: Please set render window\n", stderr);
        return false;
    }
    if (m_arquivo.isEmpty()) {
        m_erro = QStringLiteral("quzVideo::Update: Please set filename");
        std::fputs("quzVideo::Update: Please set filename\n", stderr);
        return false;
    }
    // Only the last three letters count, with no dot required: "clipmp4" also selects MP4.
    m_formato = m_arquivo.endsWith(QLatin1String("mp4"))   ? kEscritorMp4
                : m_arquivo.endsWith(QLatin1String("png")) ? kEscritorPng
                : m_arquivo.endsWith(QLatin1String("avi")) ? kEscritorAvi
                                                           : kEscritorNenhum;
    if (m_formato == kEscritorNenhum)
        return falhar(QStringLiteral("%1 does not end in mp4, avi or png (lower case)").arg(m_arquivo));
    return true;
}

bool quzVideo::gravar() {
    if (!verificar()) return false;
    vtkRenderer* renderizador = m_janela->GetRenderers()->GetFirstRenderer();
    vtkCamera* camera = renderizador ? renderizador->GetActiveCamera() : nullptr;
    // GetActiveCamera creates a missing camera, so null here means there is no renderer.
    if (!camera) return falhar(QStringLiteral("the render window has no renderer"));
    if (m_quadros <= 0) return falhar(QStringLiteral("no frame to record (%1 frames asked)").arg(m_quadros));
    ozra::video::CGravadorVideo gravador;
    QString motivo;
    if (!gravador.iniciar({m_arquivo, std::max(1, m_taxa), m_qualidade, 8}, &motivo)) return falhar(motivo);
    Gravando g(gravando);
    vtkNew<vtkCamera> guardada;
    guardada->DeepCopy(camera);
    // The filters, then the analyses, each for an equal share of the turn.
    const int itens = m_filtros.size() + m_relatorios.size();
    int proximo = 0;
    const auto mostrarAte = [&](int quadro) {
        // Cross-multiplied to stay in whole numbers: with 4 items over 90 frames, item 1 is due
        // once 90 <= 4 × quadro, at frame 23. The loop lets several items fall due on one frame.
        while (proximo < itens &&
               static_cast<long long>(proximo) * m_quadros <= static_cast<long long>(quadro) * itens) {
            if (proximo < m_filtros.size()) {
                if (carregarFiltro) carregarFiltro(m_filtros.at(proximo));
            } else if (aplicarRelatorio) {
                aplicarRelatorio(m_relatorios.at(proximo - m_filtros.size()));
            }
            // Advances even when the hook is unset; otherwise the loop would never end.
            ++proximo;
        }
    };
    ozra::video::QuadroVideo q;
    bool ok = true;
    for (m_quadroAtual = 0; m_quadroAtual < m_quadros && ok; ++m_quadroAtual) {
        mostrarAte(m_quadroAtual);
        // Frame 0 is not turned, so 90 frames make 89 turns, 178 degrees.
        if (m_quadroAtual > 0) {
            if (m_eixoVertical == 0) {
                camera->Azimuth(2);
            } else {
                camera->Elevation(2);
                // Without this, repeated elevation would bring the view-up parallel to the line of
                // sight, where the view is undefined.
                camera->OrthogonalizeViewUp();
            }
            renderizador->ResetCameraClippingRange();
        }
        m_janela->Render();
        ok = CFonteJanelaRender::lerJanela(m_janela, q, motivo) && gravador.adicionar(q);
        // An empty motivo means the read succeeded and the recorder refused the frame, so the
        // reason comes from it.
        if (!ok && motivo.isEmpty()) motivo = gravador.erro();
    }
    camera->DeepCopy(guardada);
    renderizador->ResetCameraClippingRange();
    m_janela->Render();
    if (!ok) {
        gravador.cancelar();
        return falhar(motivo);
    }
    if (!gravador.concluir(&motivo)) return falhar(motivo);
    return true;
}

bool quzVideo::gravarCortes() {
    if (!verificar()) return false;
    PanControle* pan = panoramica ? panoramica() : nullptr;
    // The pane's window must exist, but the frames are read from m_janela.
    if (!pan || !pan->caminho || pan->comprimentoPan <= 0 || !pan->janelaRenderCortes)
        return falhar(QStringLiteral("quzVideo::gravarCortes: the study has no panoramic with its cross-sections"));
    ozra::video::CGravadorVideo gravador;
    QString motivo;
    if (!gravador.iniciar({m_arquivo, std::max(1, m_taxa), m_qualidade, 8}, &motivo)) return falhar(motivo);
    Gravando g(gravando);
    const double inicioGuardado = pan->inicioSerie1;
    const int porPagina = std::max(1, pan->linhas * pan->colunas);
    // A page of n cuts spans n - 1 gaps: 12 cuts 1 mm apart on a 100 mm curve give a last start of
    // 89 mm. A page longer than the curve gives 0, hence one frame.
    const double fim = std::max(0.0, pan->comprimentoPan - (porPagina - 1) * pan->distanciaCortes);
    // The small term keeps a quotient just under a whole number from losing a step; the 1 counts
    // the starting position. For 89 mm: 356 + 1 = 357 frames.
    const int passos = static_cast<int>(fim / kPassoCortes + 1e-9) + 1;
    ozra::video::QuadroVideo q;
    bool ok = true;
    for (m_quadroAtual = 0; m_quadroAtual < passos && ok; ++m_quadroAtual) {
        // A page never starts at 0 or before: the panoramic would centre it.
        pan->setPosicaoInicial(std::max(1e-3, m_quadroAtual * kPassoCortes));
        montarPaginaCortes(pan, false, true);
        m_janela->Render();
        ok = CFonteJanelaRender::lerJanela(m_janela, q, motivo) && gravador.adicionar(q);
        if (!ok && motivo.isEmpty()) motivo = gravador.erro();
    }
    // Restored after a failed frame too, and the page rebuilt to match.
    pan->setPosicaoInicial(inicioGuardado);
    montarPaginaCortes(pan, false, true);
    if (!ok) {
        gravador.cancelar();
        return falhar(motivo);
    }
    if (!gravador.concluir(&motivo)) return falhar(motivo);
    return true;
}

#include "views/volume3d/quzVideo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkOggTheoraWriter.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cstdio>

bool quzVideo::gravar() {
    if (!m_janela) {
        std::fputs("quzVideo::Update: Please set render window\n", stderr);
        return false;
    }
    if (m_arquivo.isEmpty()) {
        std::fputs("quzVideo::Update: Please set filename\n", stderr);
        return false;
    }
    m_escritor = m_arquivo.endsWith(QLatin1String("mp4"))   ? kEscritorMp4
                 : m_arquivo.endsWith(QLatin1String("png")) ? kEscritorPng
                                                            : kEscritorNenhum;
    // The filters and analyses the video shows are set up first, in the
    // order they were listed.
    for (const QString& f : m_filtros)
        if (carregarFiltro) carregarFiltro(f);
    for (CRelatorios* r : m_relatorios)
        if (aplicarRelatorio) aplicarRelatorio(r);
    vtkRenderer* renderizador = m_janela->GetRenderers()->GetFirstRenderer();
    vtkCamera* camera = renderizador ? renderizador->GetActiveCamera() : nullptr;
    if (!camera || m_quadros <= 0) return false;
    vtkNew<vtkCamera> guardada;
    guardada->DeepCopy(camera);
    gravando = true;
    vtkNew<vtkWindowToImageFilter> quadro;
    quadro->SetInput(m_janela);
    quadro->ReadFrontBufferOff();
    const bool png = m_arquivo.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    const QString base = png ? m_arquivo.left(m_arquivo.size() - 4) : m_arquivo;
    // A movie goes to a temporary name beside it and replaces the old file
    // only once it is whole.
    const QString temporario = m_arquivo + QStringLiteral(".parcial");
    vtkNew<vtkOggTheoraWriter> filme;
    if (!png) {
        filme->SetInputConnection(quadro->GetOutputPort());
        filme->SetFileName(QFile::encodeName(temporario).constData());
        filme->SetRate(std::max(1, m_valor));
        filme->SetQuality(std::clamp(m_qualidade * 3 / 101, 0, 2));
    }
    bool ok = true;
    QStringList escritos;
    for (int k = 0; k < m_quadros && ok; ++k) {
        if (k > 0) {
            if (m_eixoVertical == 0) {
                camera->Azimuth(2);
            } else {
                camera->Elevation(2);
                camera->OrthogonalizeViewUp();
            }
            renderizador->ResetCameraClippingRange();
        }
        m_janela->Render();
        quadro->Modified();
        if (png) {
            const QString nome = QStringLiteral("%1_%2.png").arg(base).arg(k + 1, 4, 10, QLatin1Char('0'));
            vtkNew<vtkPNGWriter> w;
            w->SetInputConnection(quadro->GetOutputPort());
            w->SetFileName(QFile::encodeName(nome).constData());
            w->Write();
            ok = QFileInfo(nome).size() > 0;
            escritos << nome;
        } else {
            if (k == 0) filme->Start();
            filme->Write();
            ok = filme->GetError() == 0;
        }
    }
    if (!png) {
        filme->End();
        ok = ok && QFileInfo(temporario).size() > 0;
        if (ok && QFileInfo::exists(m_arquivo)) ok = QFile::remove(m_arquivo);
        ok = ok && QFile::rename(temporario, m_arquivo);
        if (!ok) QFile::remove(temporario);
    } else if (!ok) {
        for (const QString& n : escritos) QFile::remove(n);
    }
    camera->DeepCopy(guardada);
    renderizador->ResetCameraClippingRange();
    m_janela->Render();
    gravando = false;
    return ok;
}

#pragma once
// What the capture tests share: a saved picture compared with a grab of the
// pane's window framed as the capture frames it, a program's output and a
// state file's tags.

#include "app/CConfiguracaoGlobal.h"
#include "app/CPosicao.h"

#include <QImage>
#include <QProcess>
#include <QString>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ozra::teste {

/// The pane's window as it draws now (its back buffer), top row first.
inline QImage grabJanela(vtkRenderWindow* janela) {
    janela->Render();
    auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
    grab->SetInput(janela);
    grab->SetInputBufferTypeToRGB();
    grab->ReadFrontBufferOff();
    grab->Update();
    vtkImageData* g = grab->GetOutput();
    int d[3];
    g->GetDimensions(d);
    QImage q(d[0], d[1], QImage::Format_RGB888);
    for (int y = 0; y < d[1]; ++y)
        std::copy_n(static_cast<const unsigned char*>(g->GetScalarPointer(0, d[1] - 1 - y, 0)), d[0] * 3,
                    q.scanLine(y));
    return q;
}

/// The mean gray difference (0..255) between `a` and `b` of one size.
inline double diferencaMedia(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 255;
    double soma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) soma += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return soma / (a.width() * a.height());
}

/// How far the saved picture `captura` is from the pane as its window shows
/// it with the framing of a physical-size capture: the camera reset on the
/// scene and `escalaParalela` (half the picture's height in millimetres).
/// The part both show (the capture's middle when the window shows less of
/// it) is compared at the capture's pixel size. The camera comes back.
inline double diferencaComJanela(const QImage& captura, vtkRenderer* ren, vtkRenderWindow* janela,
                                 double escalaParalela) {
    if (captura.isNull() || !ren || !janela) return 255;
    vtkCamera* camera = ren->GetActiveCamera();
    auto guardada = vtkSmartPointer<vtkCamera>::New();
    guardada->DeepCopy(camera);
    ren->ResetCamera();
    ren->ResetCameraClippingRange();
    camera->SetParallelScale(escalaParalela);
    const QImage tela = grabJanela(janela);
    camera->DeepCopy(guardada);
    janela->Render();
    // Both show the same height; the widths they share, centred.
    const double aspectoTela = double(tela.width()) / tela.height();
    const double aspectoCaptura = double(captura.width()) / captura.height();
    const double comum = std::min(aspectoTela, aspectoCaptura);
    const int wc = std::max(1, int(std::lround(captura.height() * comum)));
    const int wt = std::max(1, int(std::lround(tela.height() * comum)));
    const QImage parteCaptura = captura.copy((captura.width() - wc) / 2, 0, wc, captura.height());
    const QImage parteTela = tela.copy((tela.width() - wt) / 2, 0, wt, tela.height())
                                 .scaled(parteCaptura.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return diferencaMedia(parteCaptura.convertToFormat(QImage::Format_RGB32),
                          parteTela.convertToFormat(QImage::Format_RGB32));
}

/// The standard output of a program run to its end (30 s at most).
inline QString saidaDe(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

/// The tag string of a state file ("<unreadable>" when it cannot be read).
inline QString tagsEstado(const QString& estado) {
    CPosicao r;
    if (!carregarPosicao(estado, &r, nullptr)) return QStringLiteral("<unreadable>");
    return QString::fromLatin1(r.tags, static_cast<int>(qstrnlen(r.tags, sizeof r.tags)));
}

}  // namespace ozra::teste

// Renders the thumbnail of every shipped 3D filter from the jaw phantom, as
// the gallery shows them (".bmp", the longer side 100 pixels):
//
//   ozra_miniaturas_filtros <phantom.mha> <filter folder> [<large render folder>]
//
// Run by scripts/miniaturas-filtros under a virtual X server; its output is
// committed. The volume property is built from the filter file as the 3D
// view reads the text form (no scanner shift), with the CPU ray caster the
// view uses on a software renderer, from the front of the face.
#include "stores/Filtro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkMetaImageReader.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

#include <cstdio>
#include <cstring>

namespace {

vtkSmartPointer<vtkVolumeProperty> propriedade(const Filtro& f) {
    auto cor = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto gradiente = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const PontoCor& c : f.color) cor->AddRGBPoint(c.x, c.r, c.g, c.b, c.midpoint, c.sharpness);
    for (const PontoOpacidade& o : f.scalarOpacity) opacidade->AddPoint(o.x, o.y, o.midpoint, o.sharpness);
    for (const PontoOpacidade& g : f.gradientOpacity) gradiente->AddPoint(g.x, g.y, g.midpoint, g.sharpness);
    cor->SetClamping(f.clamping);
    cor->SetColorSpace(f.colorSpace);
    auto p = vtkSmartPointer<vtkVolumeProperty>::New();
    p->SetColor(cor);
    p->SetScalarOpacity(opacidade);
    p->SetGradientOpacity(gradiente);
    p->SetInterpolationType(f.interpolationType);
    p->SetShade(f.shade);
    p->SetAmbient(f.ambient);
    p->SetDiffuse(f.diffuse);
    p->SetSpecular(f.specular);
    p->SetSpecularPower(f.specularPower);
    p->SetScalarOpacityUnitDistance(f.scalarOpacityUnitDistance);
    p->SetDisableGradientOpacity(f.disableGradientOpacity);
    return p;
}

QImage renderizar(vtkImageData* volume, const Filtro& f, int lado) {
    auto mapper = vtkSmartPointer<vtkFixedPointVolumeRayCastMapper>::New();
    mapper->SetInputData(volume);
    auto ator = vtkSmartPointer<vtkVolume>::New();
    ator->SetMapper(mapper);
    ator->SetProperty(propriedade(f));
    auto renderizador = vtkSmartPointer<vtkRenderer>::New();
    renderizador->AddVolume(ator);
    renderizador->SetBackground(f.background[0] / 255.0, f.background[1] / 255.0, f.background[2] / 255.0);
    double b[6];
    volume->GetBounds(b);
    const double c[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    vtkCamera* camera = renderizador->GetActiveCamera();
    // From the front of the face (small y), the head up (+z), a little from
    // the side and above so that the arch shows its depth.
    camera->SetFocalPoint(c);
    camera->SetPosition(c[0] - 250, c[1] - 600, c[2] + 180);
    camera->SetViewUp(0, 0, 1);
    renderizador->ResetCamera();
    camera->Zoom(1.35);
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetOffScreenRendering(1);
    janela->SetMultiSamples(0);
    janela->SetSize(lado, lado);
    janela->AddRenderer(renderizador);
    janela->Render();
    auto captura = vtkSmartPointer<vtkWindowToImageFilter>::New();
    captura->SetInput(janela);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->Update();
    vtkImageData* im = captura->GetOutput();
    int d[3];
    im->GetDimensions(d);
    QImage r(d[0], d[1], QImage::Format_RGB888);
    auto* px = static_cast<unsigned char*>(im->GetScalarPointer());
    for (int y = 0; y < d[1]; ++y)
        std::memcpy(r.scanLine(d[1] - 1 - y), px + static_cast<std::size_t>(y) * d[0] * 3,
                    static_cast<std::size_t>(d[0]) * 3);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: ozra_miniaturas_filtros <fantasma.mha> <pasta de filtros> [<pasta grande>]\n");
        return 2;
    }
    auto leitor = vtkSmartPointer<vtkMetaImageReader>::New();
    leitor->SetFileName(argv[1]);
    leitor->Update();
    vtkImageData* volume = leitor->GetOutput();
    if (!volume || volume->GetNumberOfPoints() == 0) {
        std::fprintf(stderr, "fantasma ilegivel: %s\n", argv[1]);
        return 1;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[2]));
    const QString grande = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (!grande.isEmpty()) QDir().mkpath(grande);
    int falhas = 0;
    for (const QString& nome : pasta.entryList({QStringLiteral("*.flt")}, QDir::Files, QDir::Name)) {
        Filtro f;
        if (!f.carregarTextoBruto(pasta.filePath(nome)) || f.color.empty()) {
            std::fprintf(stderr, "filtro ilegivel: %s\n", qPrintable(nome));
            ++falhas;
            continue;
        }
        const QImage img = renderizar(volume, f, 300);
        const QString bmp = pasta.filePath(QFileInfo(nome).completeBaseName() + QStringLiteral(".bmp"));
        if (!img.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(bmp, "BMP")) ++falhas;
        if (!grande.isEmpty()) img.save(QDir(grande).filePath(QFileInfo(nome).completeBaseName() + ".png"));
        std::printf("%s\n", qPrintable(bmp));
    }
    return falhas ? 1 : 0;
}

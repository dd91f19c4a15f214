// The start-up benchmark's bare baseline: a Qt program that shows one
// window holding one VTK render window (an empty renderer on a dark
// background), as large as the welcome page, with the VTK surface format
// as the default as the program sets it; it reports its first paint and
// its idle memory as the program does (comum/PinturaInicio.h). Started by
// bench_inicio_programa, never on its own.

#include "comum/PinturaInicio.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QMainWindow>
#include <QSurfaceFormat>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <cstdlib>

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat(false));
    QApplication app(argc, argv);
    const char* ocioso = std::getenv("OZRA_BANCO_OCIOSO_MS");
    QMainWindow janela;
    auto* vista = new QVTKOpenGLNativeWidget(&janela);
    vtkNew<vtkGenericOpenGLRenderWindow> render;
    vtkNew<vtkRenderer> renderer;
    renderer->SetBackground(0.18, 0.16, 0.15);
    render->AddRenderer(renderer);
    vista->setRenderWindow(render);
    janela.setCentralWidget(vista);
    janela.resize(1188, 676);
    MarcaPinturaInicio marca([&janela](QWidget* w) { return w->window() == &janela; }, {},
                             ocioso ? std::atoi(ocioso) : 1000);
    janela.show();
    return QApplication::exec();
}

#pragma once
// The program entry: process start to running main window.
//
// Order: default surface format of the VTK views, high-DPI switch (argument
// 1 "1" on, "2" off), application object, settings, crash filter and message
// handler, graphics check (exit code 1 when it fails), splash screen (not
// shown with a file to open or "reabrir" as argument 2), main window,
// podeExecutar, event loop.

#include <QString>
#include <QStringList>

class QSplashScreen;
class QUZ3dView;

/// Hooks for tests that run the start-up in their own process.
class ObservadorInicio {
public:
    virtual ~ObservadorInicio();
    virtual void splashCriado(QSplashScreen* splash, bool mostrado) {}
    virtual void janelaConstruida(QUZ3dView* janela) {}
    /// Just before the event loop starts.
    virtual void antesDoLaco() {}
};

/// Whether the splash is shown: no file to open and argument 2 not exactly
/// "reabrir".
bool deveMostrarSplash(const QString& arquivoAbrir, const QStringList& argumentos);

int programaPrincipal(int argc, char** argv, ObservadorInicio* observador = nullptr);

#pragma once
// The progress dialog of the data-package downloads, as a seam: the web
// layer has no widgets, so the window installs the real dialog and a test
// may install its own. Without an installed form, or off the application's
// thread (the start-up check runs on a worker), there is no dialog at all.
//
// The dialog has no cancel button and is shown at once; the downloads set
// its value between files and let pending events run, so it paints.

#include <QString>

#include <functional>
#include <memory>

class QObject;

class IProgressoDados {
public:
    virtual ~IProgressoDados();
    /// Files done so far (from 0 to the maximum; the maximum closes it).
    virtual void definirValor(int valor) = 0;
};

/// Makes a shown dialog with its label and range 0 to `maximo`, modal to
/// `pai` (a window; null: to the application).
using FabricaProgressoDados =
    std::function<std::unique_ptr<IProgressoDados>(const QString& rotulo, int maximo, QObject* pai)>;

/// Installs the form of the dialog; an empty function removes it. Any
/// thread.
void instalarProgressoDados(FabricaProgressoDados fabrica);

/// The dialog: null without an installed form or off the application's
/// thread.
std::unique_ptr<IProgressoDados> abrirProgressoDados(const QString& rotulo, int maximo, QObject* pai);

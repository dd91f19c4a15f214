#pragma once
// What the pane and call-back tests share: a fresh start of the settings
// (support/PreparoPaineis.h) and a count of a render window's renders.

#include "support/PreparoPaineis.h"
#include "support/RoteiroInstalado.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

namespace ozra::teste {

/// Counts the renders of a render window (its end events) while it lives.
struct ContaRender {
    vtkRenderWindow* janela;
    unsigned long id = 0;
    int n = 0;
    explicit ContaRender(vtkRenderWindow* w) : janela(w) {
        auto cb = vtkSmartPointer<vtkCallbackCommand>::New();
        cb->SetClientData(this);
        cb->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++static_cast<ContaRender*>(d)->n; });
        id = janela->AddObserver(vtkCommand::EndEvent, cb);
    }
    ~ContaRender() { janela->RemoveObserver(id); }
    ContaRender(const ContaRender&) = delete;
    ContaRender& operator=(const ContaRender&) = delete;
};

}  // namespace ozra::teste

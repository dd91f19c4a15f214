#include "mainwindow/IEstudoRotinas.h"
#include "mainwindow/IJanelaRotinas.h"

#include <utility>

IEstudoRotinas::~IEstudoRotinas() = default;
IJanelaRotinas::~IJanelaRotinas() = default;

namespace {
// The one installed implementation of each interface (not owned).
template <class T>
T*& instalado() {
    static T* atual = nullptr;
    return atual;
}
}  // namespace

IEstudoRotinas* definirEstudoRotinas(IEstudoRotinas* estudo) {
    return std::exchange(instalado<IEstudoRotinas>(), estudo);
}

IEstudoRotinas* estudoRotinas() {
    return instalado<IEstudoRotinas>();
}

IJanelaRotinas* definirJanelaRotinas(IJanelaRotinas* janela) {
    return std::exchange(instalado<IJanelaRotinas>(), janela);
}

IJanelaRotinas* janelaRotinas() {
    return instalado<IJanelaRotinas>();
}

/*
 * Defines the out-of-line destructors and default answers of the port interfaces, and keeps what
 * is currently installed in function-local statics. Each definir function swaps a new value into
 * its slot and hands back the old one, so a caller can restore it afterwards; the getters and
 * criarJanelaCranio read the same slots.
 */
#include "portas/IEstudoRotinas.h"
#include "portas/IJanelaCranio.h"
#include "portas/IJanelaPrincipal.h"
#include "portas/IJanelaRotinas.h"

#include <utility>

IEstudoRotinas::~IEstudoRotinas() = default;
IJanelaRotinas::~IJanelaRotinas() = default;
IJanelaPrincipal::~IJanelaPrincipal() = default;

bool IJanelaPrincipal::abrirPastaBln(QString, QWidget*) {
    return false;
}
void IJanelaPrincipal::abrirPasta(QString) {}
bool IJanelaPrincipal::salvar() {
    return false;
}
QString IJanelaPrincipal::pastaEstudoAberto() const {
    return QString();
}
void IJanelaPrincipal::definirPastaEstudoAberto(const QString&) {}
void IJanelaPrincipal::marcarEstudoAlterado() {}
RegistroCaso* IJanelaPrincipal::casoAbertoEditavel() {
    return nullptr;
}

namespace {
// The one installed implementation of each interface (not owned).
template <class T>
T*& instalado() {
    // Each T has its own static, null until something is installed. Nothing here deletes the
    // pointer, so whoever installs an object must replace it before that object dies.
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

IJanelaCranio::~IJanelaCranio() = default;

namespace {
FabricaJanelaCranio& fabricaCranio() {
    static FabricaJanelaCranio f;
    return f;
}
}  // namespace

FabricaJanelaCranio definirFabricaJanelaCranio(FabricaJanelaCranio fabrica) {
    return std::exchange(fabricaCranio(), std::move(fabrica));
}

std::unique_ptr<IJanelaCranio> criarJanelaCranio(vtkRenderWindow* janela) {
    // Calling an empty std::function throws std::bad_function_call, hence the test first.
    if (!fabricaCranio()) return nullptr;
    return fabricaCranio()(janela);
}

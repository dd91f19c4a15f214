// VTK's warnings and errors in a test: like Qt's, an unexpected one fails the
// running test; one declared with AvisoEsperado is let through.
#include "AmbienteTeste.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>

#include <QString>

#include <cstdio>

namespace ozra::teste {
bool avisoFoiEsperado(const QString& mensagem);

namespace {
class SaidaVtkTeste : public vtkOutputWindow {
public:
    static SaidaVtkTeste* New();
    vtkTypeMacro(SaidaVtkTeste, vtkOutputWindow);

    // An error reaches relatar as a warning does and fails the test alike; the word given only
    // tells them apart in the message.
    void DisplayErrorText(const char* texto) override { relatar("error", texto); }
    void DisplayWarningText(const char* texto) override { relatar("warning", texto); }
    void DisplayGenericWarningText(const char* texto) override { relatar("warning", texto); }
    // Plain text is no report, so it is printed without failing the test.
    void DisplayText(const char* texto) override { std::fprintf(stderr, "%s", texto ? texto : ""); }

protected:
    SaidaVtkTeste() = default;

private:
    // A null text counts as an empty message. ADD_FAILURE marks the running test as failed but
    // lets it go on, so later messages are still reported.
    void relatar(const char* tipo, const char* texto) {
        const QString msg = QString::fromUtf8(texto ? texto : "");
        if (avisoFoiEsperado(msg)) return;
        std::fprintf(stderr, "VTK %s: %s\n", tipo, msg.toLocal8Bit().constData());
        ADD_FAILURE() << "Unexpected VTK " << tipo << ": " << msg.toStdString();
    }
};
vtkStandardNewMacro(SaidaVtkTeste);
}  // namespace

// SetInstance takes its own reference to the window, so it outlives `saida`, which drops its
// reference on return.
void instalarSaidaVtkTeste() {
    vtkNew<SaidaVtkTeste> saida;
    vtkOutputWindow::SetInstance(saida);
}
}  // namespace ozra::teste

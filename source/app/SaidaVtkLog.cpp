/*
 * Carries VTK's messages into the program log. An instance of a vtkOutputWindow subclass becomes
 * VTK's global output window; its Display overrides then receive the texts, linhaLogVtk folds each
 * one into a single line, and gravarLog writes it. Debug texts are dropped.
 */
#include "app/SaidaVtkLog.h"

#include "app/Log.h"

#include <QStringList>

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>

namespace {

class SaidaVtkLog : public vtkOutputWindow {
public:
    static SaidaVtkLog* New();
    vtkTypeMacro(SaidaVtkLog, vtkOutputWindow);

    void DisplayErrorText(const char* texto) override { gravarLog(linhaLogVtk("erro", texto)); }
    void DisplayWarningText(const char* texto) override { gravarLog(linhaLogVtk("aviso", texto)); }
    void DisplayGenericWarningText(const char* texto) override { gravarLog(linhaLogVtk("aviso", texto)); }
    void DisplayText(const char* texto) override { gravarLog(linhaLogVtk("texto", texto)); }
    void DisplayDebugText(const char*) override {}

protected:
    SaidaVtkLog() = default;
};
vtkStandardNewMacro(SaidaVtkLog);

}  // namespace

QString linhaLogVtk(const char* tipo, const char* texto) {
    QStringList partes;
    for (const QString& l : QString::fromUtf8(texto ? texto : "").split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        // "ERROR: In /path/vtkPLYReader.cxx, line 123" names VTK's source.
        if (t.isEmpty() || ((t.startsWith(QLatin1String("ERROR: In ")) || t.startsWith(QLatin1String("Warning: In ")) ||
                             t.startsWith(QLatin1String("Generic Warning: In "))) &&
                            t.contains(QLatin1String(", line "))))
            continue;
        partes << t;
    }
    // One arg call fills both places, so a "%1" inside VTK's text is kept as it is.
    return QStringLiteral("[VTK] %1: %2").arg(QLatin1String(tipo), partes.join(QLatin1Char(' ')));
}

void instalarSaidaVtkLog() {
    vtkNew<SaidaVtkLog> saida;
    // SetInstance takes a reference of its own, so the window outlives `saida`.
    vtkOutputWindow::SetInstance(saida);
}

/*
 * Collects GPU facts from a throwaway render window, the adapter list and the installed mode
 * query, then shows them as one text.
 */
#include "app/ui/GerenciaGpu.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"

#include <QRegularExpression>

#include <vtkNew.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace {
ConsultaModoVolume& consultaModo() {
    static ConsultaModoVolume c;
    return c;
}

// One field of the capability report ("OpenGL renderer string:  ...").
QString campo(const QString& relatorio, const char* nome) {
    // Takes the rest of the line after the label, trimmed; a report without that label gives an
    // empty string.
    const QRegularExpression re(QStringLiteral("OpenGL %1 string:\\s*([^\\n]*)").arg(QLatin1String(nome)));
    return re.match(relatorio).captured(1).trimmed();
}
}  // namespace

void definirConsultaModoVolume(ConsultaModoVolume consulta) {
    consultaModo() = std::move(consulta);
}

QString modoVolumeEmUso() {
    if (consultaModo()) return consultaModo()();
    return textoIdioma(QStringLiteral("não conhecido ainda"), QStringLiteral("not known yet"));
}

InfoOpenGL lerInfoOpenGL(vtkRenderWindow* janela) {
    InfoOpenGL info;
    if (!janela) return info;
    // Tells a null window apart from one that is not OpenGL: the latter is valid but keeps its
    // three strings unset.
    info.janelaValida = true;
    auto* gl = vtkOpenGLRenderWindow::SafeDownCast(janela);
    info.janelaOpenGL = gl != nullptr;
    janela->Render();  // the context exists only after a first render
    if (!gl) return info;
    const QString relatorio = QString::fromStdString(gl->ReportCapabilities());
    info.renderer = campo(relatorio, "renderer");
    info.vendor = campo(relatorio, "vendor");
    info.versao = campo(relatorio, "version");
    return info;
}

QString gerenciarGpu() {
    // Applies to the whole process and stays set after the report; CUDA reads it when it
    // initialises.
    qputenv("CUDA_VISIBLE_DEVICES", "0");
    vtkNew<vtkRenderWindow> janela;
    janela->SetMultiSamples(0);
    // Rendering off screen keeps this small window from appearing; vtkNew releases it when the
    // function ends.
    janela->SetOffScreenRendering(1);
    janela->SetSize(16, 16);
    vtkNew<vtkRenderer> renderizador;
    janela->AddRenderer(renderizador);
    const QString texto = montarRelatorioGpu(listarAdaptadoresGpu(), lerInfoOpenGL(janela), modoVolumeEmUso());
    mostrarAviso(CInteracaoUsuario::Icone::Informacao, texto, QStringLiteral("Config"));
    return texto;
}

// The report program "OzraReport <action> <folder> [<report>] [<count>]",
// started by the viewer when the settings choose the external report
// program. Its work is in the report libraries (reports/ui/ProgramaRelatorio.h).
#include "app/ui/CAplicacao3d.h"
#include "findings/ui/ReportPivexView.h"
#include "platform/MemoriaProcesso.h"
#include "reports/ui/ProgramaRelatorio.h"
#include "reports/ui/ReportFindingsPage.h"
#include "web/RequisicaoHttp.h"

int main(int argc, char** argv) {
    // As in the viewer: one heap for every thread, and the network layer's
    // start-up step before the application object.
    ozra::plataforma::usarHeapUnico();
    prepararRedeInicio();
    CAplicacao3d app(argc, argv);
    const PreparoProgramaRelatorio preparo;
    // The editor's findings page is the findings view, as in the viewer.
    instalarPaginaAchados([](QWidget* pai) { return new ReportPivexView(pai); });
    const int codigo = rodarOzraReport(QCoreApplication::arguments().mid(1));
    instalarPaginaAchados({});
    return codigo;
}

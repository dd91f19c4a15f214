#include "cloud/ui/Workstation.h"

QPointer<QWidget>& workstationNuvem() {
    static QPointer<QWidget> janela;
    return janela;
}

bool fecharWorkstation() {
    QPointer<QWidget>& janela = workstationNuvem();
    if (!janela) return true;
    if (!janela->close()) return false;
    janela.clear();
    return true;
}

void fecharWorkstationSemRetorno() {
    fecharWorkstation();
}

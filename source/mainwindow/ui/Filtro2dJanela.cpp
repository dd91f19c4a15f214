// The window's command that saves the 2D filter of the slice views as a
// text file ("actionSalvar_filtro_2d_como").

#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CFatiaCTR.h"
#include "volume/CVolumeCTR.h"

#include <QFile>

#include <vtkImageProperty.h>

bool QUZ3dView::salvarFiltro2dComo(const QString& arquivo) {
    CVolumeCTR* e = estudo();
    CCortesMPR* cortes = e ? e->cortes : nullptr;
    if (arquivo.isEmpty() || !cortes || !cortes->axial) return false;
    const int tipo = e->fatCTR                        ? e->fatCTR->modoExibicao
                     : !cortes->cortesLista.isEmpty() ? cortes->cortesLista.first()->lado()
                                                      : cortes->axial->lado();
    if (tipo == 4 && !e->fatCTR) return false;
    vtkImageProperty* p = tipo == 4 ? e->fatCTR->cortes.getPropriedadeImagem() : cortes->axial->propriedadeImagem();
    if (!p) return false;
    const QByteArray nome = QFile::encodeName(arquivo);
    cortes->axial->salvarFiltro2d(nome.constData(), p);
    // The views' writer does not say whether it wrote: the file must now
    // begin with the window it was given.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.readLine().trimmed() == QByteArray::number(p->GetColorWindow(), 'f', 6);
}

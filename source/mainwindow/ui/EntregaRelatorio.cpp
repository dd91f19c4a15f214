// The least of the report launcher: every report command of the window
// ends in chamaOzraReport; here only the screen recording's words reach
// their work (GravacaoTela.cpp), every other word says it is not available.
#include "app/Log.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "ui_QUZ3dView.h"

#include <QToolButton>

#include <vtkRenderWindow.h>

void QUZ3dView::chamaOzraReport(QString acao) {
    const QString u = acao.isEmpty() && sender() ? sender()->objectName() : acao;
    const bool gravandoJanela = m_janelaGravacao.Get() != nullptr;
    if (u == QLatin1String("actionIniciar") || gravandoJanela ||
        (u == QLatin1String("btnScreenRecord") && !ui->btnScreenRecord->isChecked())) {
        iniciarGravacaoTelaRelatorio(u);
        return;
    }
    if (u == QLatin1String("actionPararTela") || u == QLatin1String("btnScreenRecord")) {
        pararGravacaoTelaRelatorio();
        return;
    }
    registrarIndisponivel(QStringLiteral("chamaOzraReport ") + u);
}

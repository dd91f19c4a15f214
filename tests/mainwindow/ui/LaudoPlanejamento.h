#pragma once
// The planning panel's report section opened over a plan read again without
// phases above the report root (so the first new item is 9101), for the
// tests that add findings through its dynamic report form.

#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPlanejamentoWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "ui_QUZ3dView.h"
#include "voice/ui/CfrmLaudoDinamico.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

namespace ozra::teste {

/// The planning panel's report form, opened as a clinician opens it, over
/// the plan as it stands.
inline CfrmLaudoDinamico* abrirFormularioLaudo(QUZ3dView& j) {
    j.ui->tabWidget->setCurrentWidget(j.ui->tabPlanejamento);
    if (!j.ui->widPlanejamento->laudoAberto())
        QTest::mouseClick(j.ui->widPlanejamento->findChild<QPushButton*>(QStringLiteral("btnACCLaudo")),
                          Qt::LeftButton);
    j.garantirLaudoDinamicoPlanejamento();
    QCoreApplication::processEvents();
    return j.laudoDinamico();
}

inline CfrmLaudoDinamico* abrirLaudoDinamico(QUZ3dView& j) {
    j.carregarFases();
    QList<CFases*>& fases = j.dados()->fases()->fases;
    for (int k = fases.size() - 1; k >= 0; --k)
        if (fases.at(k)->numero > 8999) fases.removeAt(k);
    return abrirFormularioLaudo(j);
}

}  // namespace ozra::teste

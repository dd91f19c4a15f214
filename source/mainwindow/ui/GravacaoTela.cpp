// The screen recording of the report commands ("actionIniciar",
// "actionPararTela", "btnScreenRecord"). So far only the controls follow
// the recording state: the recorder itself comes with the camera videos.
#include "mainwindow/ui/FuncoesBotoes.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "ui_QUZ3dView.h"

#include <QAction>
#include <QToolButton>

namespace {

/// The button's checked state. A button being pressed by the user is
/// toggled by its own click on release, so it is left to that.
void marcarBotaoGravacao(QToolButton* botao, bool gravando) {
    if (botao && !botao->isDown()) marcarBotaoExclusivoSemSinal(botao, gravando);
}

}  // namespace

void QUZ3dView::iniciarGravacaoTelaRelatorio(const QString& acao) {
    Q_UNUSED(acao);
    ui->actionIniciar->setEnabled(false);
    ui->actionPararTela->setEnabled(true);
    marcarBotaoGravacao(ui->btnScreenRecord, true);
}

void QUZ3dView::pararGravacaoTelaRelatorio() {
    marcarBotaoGravacao(ui->btnScreenRecord, false);
    ui->actionIniciar->setEnabled(true);
    ui->actionPararTela->setEnabled(false);
}

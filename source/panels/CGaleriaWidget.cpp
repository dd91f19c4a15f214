#include "panels/CGaleriaWidget.h"

#include "app/Log.h"

void CGaleriaWidget::recarregar() {
    gravarLog(QStringLiteral("[OzraDxViewer] recarregar galeria: nao disponivel"));
}

/*
 * The constructor applies the whole look once; the size limits bound whatever size a layout gives
 * the button.
 */
#include "reports/ui/ReportToolButton.h"

ReportToolButton::ReportToolButton(const QString& texto, const QIcon& icone, QWidget* parent) : QToolButton(parent) {
    setText(texto);
    setIcon(icone);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    setMinimumSize(46, 48);
    setMaximumSize(62, 54);
    setCursor(Qt::PointingHandCursor);
}

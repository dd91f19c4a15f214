#include "findings/ui/ReportPivexView.h"

ReportPivexView::ReportPivexView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pivexView"));
}

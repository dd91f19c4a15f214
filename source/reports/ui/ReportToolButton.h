#pragma once
// The button of the report editor's vertical tool bar beside the canvas: a
// QToolButton with the text under a 24 × 24 icon, between 46 × 48 and
// 62 × 54, with the pointing-hand cursor. It has no behaviour of its own;
// the window makes it checkable, groups it and hands its tool code to the
// canvas.

#include <QIcon>
#include <QString>
#include <QToolButton>

class ReportToolButton : public QToolButton {
    Q_OBJECT

public:
    ReportToolButton(const QString& texto, const QIcon& icone, QWidget* parent = nullptr);
};

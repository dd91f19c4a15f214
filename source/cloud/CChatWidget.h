#pragma once
// The chat panel that the main window places in its cloud tab
// ("verticalLayout_22"): the chat of the open study's cloud appointment.

#include <QWidget>

class CChatWidget : public QWidget {
    Q_OBJECT
public:
    explicit CChatWidget(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("chatWidget")); }
};

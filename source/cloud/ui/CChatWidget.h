#pragma once
// The chat panel that the main window places in its cloud tab
// ("verticalLayout_22"): the chat of the open study's cloud appointment.

#include <QWidget>

#include <functional>

class IConsultaEstudo;

class CChatWidget : public QWidget {
    Q_OBJECT
public:
    explicit CChatWidget(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("chatWidget")); }
    /// What the panel asks of the window, held by value.
    struct Callbacks {
        /// Opens the cloud workstation at the open study's appointment.
        std::function<void()> abrirAtendimento;
        /// The current study as the records see it (null when none is open).
        std::function<IConsultaEstudo*()> estudoAtual;
    };
    void setCallbacks(Callbacks c) { m_callbacks = std::move(c); }
    const Callbacks& callbacks() const { return m_callbacks; }

private:
    Callbacks m_callbacks;
};

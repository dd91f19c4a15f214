#pragma once
// Application-wide filter that swallows user input while the splash screen
// is visible, so that nothing reaches the half-built main window. Input
// passes while a modal dialog is open (a question asked during start-up
// must be answerable). The first input event after the splash is gone or
// hidden removes the filter from the application and deletes it.

#include <QObject>
#include <QPointer>

class QSplashScreen;

class CBloqueioEntradaSplashFilter : public QObject {
    Q_OBJECT
public:
    CBloqueioEntradaSplashFilter(QSplashScreen* splash, QObject* parent);

    /// Whether the filter looks at events of this type at all.
    static bool eventoDeEntrada(int tipo);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    QPointer<QSplashScreen> m_splash;
    bool m_removido = false;
};

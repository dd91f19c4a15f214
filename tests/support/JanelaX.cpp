/*
 * Finds windows and reads titles by running xdotool as a child process, but closes them over a
 * short-lived Xlib connection; window ids travel between the two as decimal text.
 */
#include "support/JanelaX.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// Xlib last: its macros (None, Status, Bool) clash with Qt's names.
#include <X11/Xlib.h>

namespace ozra::teste {

namespace {

QString saidaXdotool(const QStringList& argumentos) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) return {};
    QProcess p;
    p.start(xdotool, argumentos);
    // A failed start or a run past 30 seconds gives the same empty text as no match.
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QStringList janelasX(const QString& trecho) {
    // xdotool reads the name as a regular expression; escaped, "a.b" does not match "axb".
    return saidaXdotool({"search", "--onlyvisible", "--name", QRegularExpression::escape(trecho)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString tituloX(const QString& janela) {
    return saidaXdotool({"getwindowname", janela}).trimmed();
}

bool fecharJanelaX(const QString& janela) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(janela.toULongLong());
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const int enviado = XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    // Nonzero means the event was converted and queued, not that the window has closed.
    return enviado != 0;
}

}  // namespace ozra::teste

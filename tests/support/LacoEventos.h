#pragma once
// A command that ends the application's event loop (an exit, a language
// switch) tested as the program meets it: the loop runs, the command is
// started from inside it, and the code the loop ended with is read.

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace ozra::teste {

/// Runs the application's event loop, starts `acao` from inside it, and
/// returns the loop's exit code; `semFim` when nothing ended it within
/// `limiteMs`.
inline int codigoDoLaco(const std::function<void()>& acao, int limiteMs, int semFim = 99) {
    QTimer inicio;
    inicio.setSingleShot(true);
    QObject::connect(&inicio, &QTimer::timeout, acao);
    inicio.start(0);
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [semFim] { QCoreApplication::exit(semFim); });
    guarda.start(limiteMs);
    return QCoreApplication::exec();
}

}  // namespace ozra::teste

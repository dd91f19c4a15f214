#pragma once
// The one seam through which the program starts an external program (the
// report program, the screen recorder): detached, or waited for up to a
// limit on the calling thread. The program uses QProcess; a test installs a
// recorder, so no program of the machine running the tests is started.
//
// The program is started with an argument list, never through a shell, so
// no argument can change what runs. A waited program that outlives its limit
// is left running (the caller goes on, as it would with a slow program) and
// its process object is freed when it ends, unless the request asks for it
// to be ended there.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

struct PedidoProcesso {
    QString programa;  ///< path of the executable
    QStringList argumentos;
    QString pasta;         ///< working folder; empty: the program's own
    bool esperar = false;  ///< wait for the end (up to limiteMs)
    int limiteMs = 30000;
    /// A waited program still running at the limit is ended rather than
    /// left running.
    bool encerrarNoLimite = false;
    /// Without waiting: the program runs attached to this object and is
    /// ended with it at the latest (null: detached).
    QObject* dono = nullptr;
    /// Without waiting, with `dono`: called on the owner's thread once the
    /// program ends, with its exit code (-1 when it crashed) and what it
    /// wrote on standard error, which is then kept instead of forwarded.
    std::function<void(int codigoSaida, const QString& erroPadrao)> aoTerminar;
};

struct ResultadoProcesso {
    bool iniciado = false;  ///< the program started
    bool terminou = false;  ///< a waited program ended within its limit
    int codigoSaida = -1;   ///< its exit code when it ended
    QString erro;           ///< why it did not start, or did not end in time
};

using ExecutorProcesso = std::function<ResultadoProcesso(const PedidoProcesso&)>;
/// Installs `executor` (an empty one restores QProcess) and returns the one
/// it replaces (empty when it was the default).
ExecutorProcesso instalarExecutorProcesso(ExecutorProcesso executor);
/// Starts the program of `pedido` through the installed executor. A missing
/// or unstartable program gives `iniciado` false with the reason.
ResultadoProcesso executarProcesso(const PedidoProcesso& pedido);
/// The QProcess form itself, whatever is installed (for an executor that
/// only changes the request, as a test that points it at a script).
ResultadoProcesso executarProcessoPadrao(const PedidoProcesso& pedido);

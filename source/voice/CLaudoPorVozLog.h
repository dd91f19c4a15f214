#pragma once
// The spoken report's step log: a small diary, in memory only, of what the
// spoken-report session does (capture start, partial text, phrase, term
// corrected, pause, error), one timed line per step, so the speech
// pipeline's steps and the time between them can be read in order. It
// lives as long as the process and keeps the latest 500 steps; nothing of it
// goes to disk or to the program log. The texts arrive already in the
// user's language. Everything runs on the user-interface thread.

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

/// One step.
struct EntradaLogLaudoPorVoz {
    QDateTime momento;       ///< local date and time of the step
    QString etapa;           ///< the step's text
    qint64 decorridoMs = 0;  ///< milliseconds since the previous step; 0 for the first after a restart
};

class CLaudoPorVozLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximoEntradas = 500;

    /// The process's log, made on first use. (Other instances are
    /// independent logs, for a test that needs a fresh one.)
    static CLaudoPorVozLog* instancia();
    explicit CLaudoPorVozLog(QObject* parent = nullptr);

    /// The kept steps, oldest first.
    QList<EntradaLogLaudoPorVoz> entradas() const { return m_entradas; }

    /// "HH:mm:ss.zzz  +<decorridoMs>ms  <etapa>".
    static QString formatarLinha(const EntradaLogLaudoPorVoz& entrada);

public slots:
    /// Records one step timed from the previous one and tells
    /// entradaRegistrada; beyond 500 steps the oldest goes.
    void registrar(const QString& etapa);
    /// The next step starts the stopwatch again at 0.
    void reiniciarCronometro();

signals:
    void entradaRegistrada(const QString& linhaFormatada, const QString& etapa);

private:
    QList<EntradaLogLaudoPorVoz> m_entradas;
    QElapsedTimer m_cronometro;
    bool cronometroIniciado = false;
};

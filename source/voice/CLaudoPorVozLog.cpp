/*
 * Appends timed steps to a bounded list in memory and announces each as a formatted line. The flag
 * and the stopwatch work together: the first step after a reset starts the clock and counts 0 ms,
 * and later ones measure from the step before.
 */
#include "voice/CLaudoPorVozLog.h"

CLaudoPorVozLog* CLaudoPorVozLog::instancia() {
    static CLaudoPorVozLog log;
    return &log;
}

CLaudoPorVozLog::CLaudoPorVozLog(QObject* parent) : QObject(parent) {}

QString CLaudoPorVozLog::formatarLinha(const EntradaLogLaudoPorVoz& entrada) {
    return QStringLiteral("%1  +%2ms  %3")
        .arg(entrada.momento.toString(QStringLiteral("HH:mm:ss.zzz")), QString::number(entrada.decorridoMs),
             entrada.etapa);
}

void CLaudoPorVozLog::registrar(const QString& etapa) {
    qint64 decorrido = 0;
    if (cronometroIniciado) {
        decorrido = m_cronometro.restart();
    } else {
        m_cronometro.start();
        cronometroIniciado = true;
    }
    EntradaLogLaudoPorVoz e;
    e.momento = QDateTime::currentDateTime();
    e.etapa = etapa;
    e.decorridoMs = decorrido;
    m_entradas.append(e);
    while (m_entradas.size() > kMaximoEntradas) m_entradas.removeFirst();
    // Emitted after the append, so a slot that reads entradas() already finds this step.
    emit entradaRegistrada(formatarLinha(e), etapa);
}

void CLaudoPorVozLog::reiniciarCronometro() {
    cronometroIniciado = false;
    m_cronometro.invalidate();
}

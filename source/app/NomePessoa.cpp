#include "app/NomePessoa.h"

#include <QStringList>

QString nomePessoaDicom(const QString& nome) {
    const QString alfabetico = nome.section(QLatin1Char('='), 0, 0);
    if (!alfabetico.contains(QLatin1Char('^'))) return alfabetico.trimmed();
    const QStringList c = alfabetico.split(QLatin1Char('^'));
    const QStringList ordem = {c.value(3), c.value(1), c.value(2), c.value(0), c.value(4)};
    QStringList partes;
    for (const QString& p : ordem)
        if (!p.trimmed().isEmpty()) partes << p.trimmed();
    return partes.join(QLatin1Char(' '));
}

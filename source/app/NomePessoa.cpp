#include "app/NomePessoa.h"

#include <QStringList>

QString nomePessoaDicom(const QString& nome) {
    // Some records write the name's spaces as underscores.
    QString n = nome;
    n.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Alphabetic, ideographic and phonetic groups: the first is the one
    // that reads in this interface.
    const QString alfabetico = n.section(QLatin1Char('='), 0, 0);
    if (!alfabetico.contains(QLatin1Char('^'))) return alfabetico.simplified();
    const QStringList c = alfabetico.split(QLatin1Char('^'));
    const QStringList ordem = {c.value(3), c.value(1), c.value(2), c.value(0), c.value(4)};
    QStringList partes;
    for (const QString& p : ordem)
        if (!p.simplified().isEmpty()) partes << p.simplified();
    return partes.join(QLatin1Char(' '));
}

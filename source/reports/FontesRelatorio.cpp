#include "reports/FontesRelatorio.h"

#include <QFontDatabase>

#include <algorithm>

QStringList reportPreferredFontFamilies() {
    return {QStringLiteral("Microsoft Sans Serif"),
            QStringLiteral("Arial"),
            QStringLiteral("Times New Roman"),
            QStringLiteral("Calibri"),
            QStringLiteral("Tahoma"),
            QStringLiteral("Verdana"),
            QStringLiteral("Segoe UI"),
            QStringLiteral("Courier New"),
            QStringLiteral("Georgia"),
            QStringLiteral("Trebuchet MS")};
}

QStringList reportFontFamilies() {
    const QStringList familias = reportPreferredFontFamilies();
    QStringList outras;
    for (const QString& f : QFontDatabase().families())
        if (!familias.contains(f, Qt::CaseInsensitive) && !outras.contains(f, Qt::CaseInsensitive)) outras << f;
    std::sort(outras.begin(), outras.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return familias + outras;
}

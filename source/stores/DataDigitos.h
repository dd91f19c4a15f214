#pragma once
// Dates stored as fixed digits ("dd/MM/yyyy" in a case record, "yyyyMMdd"
// in a DICOM header), read without Qt's format parser: that parser builds a
// local date-time for every call, which asks the C library for the time
// zone each time and costs more than the rest of a patients-list row.

#include <QDate>
#include <QString>

/// The date whose day, month and year are the two, two and four digits of
/// `texto` at `dia`, `mes` and `ano`; an invalid date when one of those
/// places holds something other than an ASCII digit or lies past the end,
/// or the digits name no day of the calendar.
inline QDate dataDeDigitos(const QString& texto, int dia, int mes, int ano) {
    const auto numero = [&texto](int de, int n, int* v) {
        if (de < 0 || de + n > texto.size()) return false;
        *v = 0;
        for (int i = de; i < de + n; ++i) {
            const ushort c = texto.at(i).unicode();
            if (c < '0' || c > '9') return false;
            *v = *v * 10 + (c - '0');
        }
        return true;
    };
    int d = 0, m = 0, a = 0;
    if (!numero(dia, 2, &d) || !numero(mes, 2, &m) || !numero(ano, 4, &a)) return QDate();
    return QDate(a, m, d);
}

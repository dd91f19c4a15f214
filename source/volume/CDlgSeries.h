#pragma once
// The series choice of a DICOM folder that holds more than one series: a
// grid dialog "Dicom Series" listing the series identifiers, run modally
// through the user-interaction seam (tests answer it there).

#include "app/ui/CGUIGrid.h"

#include <QStringList>

class QListWidget;

class CDlgSeries : public CGUIGrid {
public:
    /// The list "lstSeries" holds `series` in order, none current.
    explicit CDlgSeries(const QStringList& series, QWidget* pai = nullptr);

    /// The current item's text, or the first item's when none is current;
    /// empty for an empty list.
    QString serieEscolhida() const;
    QListWidget* lista() const { return m_lista; }

    /// Shows the dialog for `series` with the normal cursor (a wait cursor
    /// again afterwards) and returns the series chosen. However the dialog
    /// ends, a series is chosen: the current or the first one.
    static QString escolher(const QStringList& series);

private:
    QListWidget* m_lista;
};

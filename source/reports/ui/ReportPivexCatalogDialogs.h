#pragma once
// The findings catalogue's editors as the findings view opens them: the
// descriptions list, one description, the odontogram regions and the
// findings view's settings. Each is a modal dialog the caller runs through
// the question seam (executarDialogo) and then reads back. The regions'
// editing comes later; until then that dialog says so and changes nothing.

#include "findings/ReportAttendanceContext.h"
#include "reports/ui/ReportPivexDescricoesListDialog.h"
#include "reports/ui/ReportPivexDescriptionDialog.h"
#include "reports/ui/ReportPivexSettingsDialog.h"

#include <QDialog>
#include <QString>

/// The odontogram regions of the attendance's odontogram folder.
class ReportPivexRegioesDialog : public QDialog {
    Q_OBJECT

public:
    ReportPivexRegioesDialog(const ReportAttendanceContext& contexto, QWidget* parent = nullptr);
    /// True when a region or detail was saved or deleted, a drawing
    /// committed or an odontogram created.
    bool changed() const { return m_alterado; }
    /// Records that the regions changed, for the editing to come (and a
    /// test standing in for it): the findings view then reloads its tree.
    void markChanged() { m_alterado = true; }

private:
    bool m_alterado = false;
};

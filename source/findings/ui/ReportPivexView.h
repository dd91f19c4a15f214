#pragma once
// The findings view of a patient inside the report editor window (the
// window's third page), on one attendance (findings/ReportAttendanceContext.h).
// For now it holds the top strip's clinic label and its way back to the
// report; the window enters it from the ribbon and leaves it on
// returnRequested.

#include "findings/ReportAttendanceContext.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class ReportPivexView : public QWidget {
    Q_OBJECT

public:
    explicit ReportPivexView(QWidget* parent = nullptr);

    /// Marks the view's working copy of the report stale, so that it is
    /// rebuilt the next time the view is shown.
    void clearPreviewFlag() { m_previaValida = false; }
    bool previewValid() const { return m_previaValida; }

    /// Makes the record the view's attendance (its own copy).
    void setAttendanceContext(const ReportAttendanceContext& contexto);
    /// Refills the view's widgets from its attendance.
    void reloadFromContext();
    const ReportAttendanceContext& attendanceContext() const { return m_contexto; }

signals:
    void returnRequested();
    void statusMessageRequested(QString text);
    void gerarDocumentoRequested();
    void atalhoMicrofoneAlteradoRequested();

private:
    void buildTopStrip();

    ReportAttendanceContext m_contexto;
    QLabel* m_rotuloClinica = nullptr;
    QPushButton* m_voltar = nullptr;
    bool m_previaValida = false;
};

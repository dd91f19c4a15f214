#pragma once
// The findings view of a patient inside the report editor window (the
// window's third page). It is an empty page for now: the window connects
// its signals and tells it when the report changed, and nothing opens it
// yet.

#include <QWidget>

class ReportPivexView : public QWidget {
    Q_OBJECT

public:
    explicit ReportPivexView(QWidget* parent = nullptr);

    /// Marks the view's working copy of the report stale, so that it is
    /// rebuilt the next time the view is shown.
    void clearPreviewFlag() { m_previaValida = false; }
    bool previewValid() const { return m_previaValida; }

signals:
    void returnRequested();
    void statusMessageRequested(QString text);
    void gerarDocumentoRequested();
    void atalhoMicrofoneAlteradoRequested();

private:
    bool m_previaValida = false;
};

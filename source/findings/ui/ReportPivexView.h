#pragma once
// The findings view of a patient inside the report editor window (the
// window's third page), on one attendance (findings/ReportAttendanceContext.h).
// It holds the top strip (the View menu, the clinic, the way back to the
// report), the nine docks around the document and the status strip; the
// docks' contents come with their panels. The window enters it from the
// ribbon and leaves it on returnRequested.

#include "findings/ReportAttendanceContext.h"

#include <QString>
#include <QWidget>

class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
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
    /// Fills the print dock's image list from the attendance's images.
    void refreshPrintImageList();

    /// The docks in creation order, the View menu.
    const QList<QDockWidget*>& docks() const { return m_docks; }
    QMenu* viewMenu() const { return m_menuExibir; }
    /// The default arrangement: the gallery (hidden) over the odontogram,
    /// information beside the tooth findings, the Word preview, on the
    /// left; one tab group on the right with the tools in front.
    void applyDefaultDockLayout();
    void applyDefaultDockSizes();
    void applyLeftColumnHeights();

signals:
    void returnRequested();
    void statusMessageRequested(QString text);
    void gerarDocumentoRequested();
    void atalhoMicrofoneAlteradoRequested();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onPrintDockVisibilityChanged(bool visivel);

private:
    void buildTopStrip();
    void buildMenus(QMenuBar* menus);
    void buildDocks();
    QWidget* buildPrintDock();
    QDockWidget* dock(const char* nome) const;

    ReportAttendanceContext m_contexto;
    QLabel* m_rotuloClinica = nullptr;
    QPushButton* m_voltar = nullptr;
    QMenu* m_menuExibir = nullptr;
    QMainWindow* m_interna = nullptr;
    QList<QDockWidget*> m_docks;
    QLineEdit* m_filtroImpressao = nullptr;
    QListWidget* printImageList = nullptr;
    bool printImagesPending = true;
    bool m_tamanhosNaPrimeiraExibicao = true;
    bool m_previaValida = false;
};

#pragma once
// The findings page of the report editor window, as the window sees it.
// The findings view is built over the report canvas of this library, so the
// window cannot make it itself: the main window installs how to make it
// (instalarPaginaAchados), and a window without one says that the findings
// view is not available.

#include "findings/ReportAttendanceContext.h"
#include "reports/PivexToolState.h"
#include "stores/CPaginaImpressao.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ReportFindingsPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    /// Makes the record the page's attendance (its own copy).
    virtual void setAttendanceContext(const ReportAttendanceContext& contexto) = 0;
    /// Refills the page's widgets from its attendance.
    virtual void reloadFromContext() = 0;
    /// The page shows a working copy of `relatorio` (never the report
    /// itself), its pictures found under `pastaBase`; a report the window
    /// holds read-only is never written by the page.
    virtual void setReport(const CPaginaImpressao* relatorio, const QString& pastaBase,
                           bool somenteLeitura = false) = 0;
    /// Whether the page changed images of the report that its save writes
    /// into the report file (the window then reads the file again).
    virtual bool hasUnlockedDocumentImages() const { return false; }
    /// The report as the window handed it with the images changed on the
    /// page (without the findings drawings), for a report the page does not
    /// write itself (a shared template): the window's document from then
    /// on. Null when nothing was changed or the window's report moved on.
    virtual std::unique_ptr<CPaginaImpressao> reportWithUnlockedImages() { return nullptr; }
    /// Marks the working copy stale: the report changed in the window.
    virtual void clearPreviewFlag() = 0;
    /// The host refreshes its push-to-talk shortcut through this hook when
    /// the page goes.
    virtual void setCloseHook(std::function<void()> gancho) = 0;

    // The host's part in the findings of the case (each hook optional): a
    // finding removed, all findings cleared, whether the host's study still
    // draws a reference, a finding drawn (reference, region, region label).
    virtual void setFindingRemovedHook(std::function<void(const QString&)>) {}
    virtual void setFindingsClearedHook(std::function<void()>) {}
    virtual void setReferenceKnownHook(std::function<bool(const QString&)>) {}
    virtual void setDrawnFindingHook(std::function<void(const QString&, const QString&, const QString&)>) {}
    /// A finding the host drew on its views (reference, region, region
    /// label), and one it removed there: the page follows.
    virtual void markFindingFromHost(const QString&, const QString&, const QString&) {}
    virtual void removeFindingFromHost(const QString&) {}
    /// The tool the page arms, for the host to arm the same on its views.
    virtual void setToolArmHook(std::function<void(const PivexToolState&)>) {}
    /// Writes the page's state; false when something could not be written.
    virtual bool saveCurrentState() { return true; }
    /// The findings text for a generated document (empty: none).
    virtual QString findingsHtml() const { return QString(); }
    /// Makes the findings text again from the page's findings and options.
    virtual void onWordTextOptionsToggled() {}
    /// The host's maker of a voice-search controller (the page its parent);
    /// empty, or a maker that gives none, leaves the page without voice.
    virtual void attachVoiceSearch(std::function<QObject*(QObject*)>) {}

signals:
    void returnRequested();
    void statusMessageRequested(QString text);
    void gerarDocumentoRequested();
    void atalhoMicrofoneAlteradoRequested();
};

using FabricaPaginaAchados = std::function<ReportFindingsPage*(QWidget* pai)>;

/// Installs how report editor windows made from now on make their findings
/// page; returns the previous one.
FabricaPaginaAchados instalarPaginaAchados(FabricaPaginaAchados fabrica);
/// The installed maker's page as a child of `pai`, or null.
ReportFindingsPage* criarPaginaAchados(QWidget* pai);

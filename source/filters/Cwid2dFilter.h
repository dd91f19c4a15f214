#pragma once
// The 2D filter host widget that the main window places in its 2D filter
// tab ("verticalLayout_13"). It hosts the 2D filter panel once a volume
// study is open: the panel is made the first time the tab is shown with one
// and then lives as long as the host; a new study resets it.

#include "volume/ReferenciaEstudo.h"

#include <QWidget>

class CVolumeCTR;
class CfrmFiltro2d;
class QVBoxLayout;

class Cwid2dFilter : public QWidget {
    Q_OBJECT
public:
    explicit Cwid2dFilter(QWidget* parent = nullptr);

    /// The tab was shown: makes the panel when there is none and the study
    /// is a volume study, then reloads its controls and its window.
    void abaMostrada();
    /// A study was opened: remembered, and the panel (when made) reset.
    void resetar(CVolumeCTR* estudo);

    /// The study last reset to, while it lives.
    CVolumeCTR* estudo() const { return m_estudo.get(); }
    CfrmFiltro2d* painel() const { return m_painel; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    ReferenciaEstudo m_estudo;
    CfrmFiltro2d* m_painel = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

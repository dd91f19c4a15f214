#pragma once
// A plain pointer to a study that reads null once the study is gone. For
// what may outlive the study it points at: an interaction style left on a
// pane's interactor (the pane's render widget belongs to the window), a tool
// window, a call queued for later. It watches the study's context object
// (CVolumeCTR::contexto), which the study's destructor destroys first.
//
// UI thread only, like the study.

#include <QObject>
#include <QPointer>

class CVolumeCTR;

class ReferenciaEstudo {
public:
    ReferenciaEstudo() = default;
    /// Watches `estudo` (may be null).
    explicit ReferenciaEstudo(CVolumeCTR* estudo);
    ReferenciaEstudo& operator=(CVolumeCTR* estudo) { return *this = ReferenciaEstudo(estudo); }

    /// The study while it lives; null before one was set and after it went.
    CVolumeCTR* get() const { return m_contexto ? m_estudo : nullptr; }
    CVolumeCTR* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    CVolumeCTR* m_estudo = nullptr;
    QPointer<QObject> m_contexto;
};

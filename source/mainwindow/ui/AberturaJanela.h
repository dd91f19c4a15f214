#pragma once
// What the window's open road hands to the study it reads: the progress
// dialog as the study sees it, and the VTK observer that feeds the dialog
// from the readers' events.

#include "mainwindow/ui/AberturaJanelaEmCurso.h"
#include "volume/IProgressoEstudo.h"

#include <QPointer>
#include <QProgressDialog>

#include <vtkCommand.h>

/// The window's progress dialog behind the study's progress seam, and the
/// open in progress (AberturaJanelaEmCurso.h) behind its work off the UI
/// thread.
class ProgressoAbertura : public IProgressoEstudo {
public:
    explicit ProgressoAbertura(QProgressDialog* dialogo) : m_dialogo(dialogo) {}
    void definirValor(double valor) override;
    void mostrar() override;
    /// The same dialog, not modal, with a Cancel button, over the window
    /// while the work goes on.
    void iniciarConstrucao(const QString& texto) override;
    void terminarConstrucao() override;
    bool construcaoCancelada() override;
    /// Through the open in progress; outside an open (a second volume read
    /// into the study later), on the UI thread as before.
    bool foraDaInterface(const Trabalho& trabalho) override;
    void definirAbertura(AberturaEmCurso* abertura) { m_abertura = abertura; }

private:
    QPointer<QProgressDialog> m_dialogo;
    QPointer<AberturaEmCurso> m_abertura;
    QString m_textoAbertura;
    bool m_construindo = false;
    Qt::WindowModality m_modalidade = Qt::WindowModal;
};

/// The window's progress dialog as the open shows it: modal over its parent,
/// no Cancel, shown only when the study asks. (The open itself shows it
/// without modality: the panes answer the user while it fills them, and
/// AberturaEmCurso keeps every other command waiting.)
QProgressDialog* criarDialogoProgresso(QWidget* pai);

/// Readers' progress (events 6, 58, 65: the call data is a fraction) as the
/// dialog's value x 99; events 88 and 99 change its label. A reader run off
/// the UI thread calls it there: the change reaches the dialog on the UI
/// thread.
class AbreVolumeCallback : public vtkCommand {
public:
    static AbreVolumeCallback* New() { return new AbreVolumeCallback; }
    void Execute(vtkObject* chamador, unsigned long evento, void* dados) override;
    QPointer<QProgressDialog> dialogo;
};

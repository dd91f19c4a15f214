#pragma once
// The move dialogs of an element: kind 0 holds the step sizes (two
// sliders, hundredths of a degree and of a millimetre), kinds 1, 2 and 3 a
// pad of six buttons that move or turn the element by one step in the
// coronal, sagittal or axial plane. The steps belong to the slice-view set,
// so they hold for all four dialogs. The dialogs belong to the study of
// their element: when that study goes they forget the element and close
// (abrirMovimentar binds them to it).

#include "app/ui/CGUIGrid.h"

class QLabel;
struct CAtor;

class CMovimentar : public CGUIGrid {
    Q_OBJECT
public:
    CMovimentar(const QString& titulo, QWidget* pai, int tipo);
    ~CMovimentar() override;

    int tipo;                    ///< 0 step sizes, 1 coronal, 2 sagittal, 3 axial
    QLabel* lblGraus = nullptr;  ///< kind 0
    QLabel* lblMM = nullptr;     ///< kind 0
    CAtor* ator = nullptr;       ///< the element moved; set by the opener (not owned)
    /// Binds the dialog to the life of the study of `ator`: when the study's
    /// context object goes, the element is forgotten and the dialog closes
    /// and is deleted. Null binds nothing.
    void ligarEstudo(QObject* contextoEstudo);

public slots:
    /// From a pad button: its action and kind, from the object name.
    void girarE() override;
    /// From "sldGraus" or "sldMM": the new step; other senders are ignored.
    void sldChange(int v) override;
};

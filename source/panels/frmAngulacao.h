#pragma once
// The angulation window "Angulações" / "Angulations" that goes with angling
// the slice planes: the coronal, sagittal and axial turn of the three main
// slice views, in degrees (-360 to 360; a box clamps what goes beyond).
//
// The main window makes one, hidden, with itself as parent; shows it when
// the user starts angling the planes and refreshes it (atualizar) when a
// guide turn ends. The +/- buttons nudge their angle by the step box (a
// negative step turns them the other way); typing in the angle boxes does
// nothing at once. "Definir como posição natural" turns the volume by the
// opposite of the three angles (CVolume3d::setAngulacao, its first angle
// the coronal one), so that the orientation shown becomes the study's
// natural head position, records that turn in the study's first angulation
// position, resets the slice views' rolls and hides the window. Closing it
// from its title bar only hides it. UI thread only.
//
// Bad input: without a study, or a study without its slice-view set,
// atualizar and "Definir como posição natural" do nothing.

#include <QMainWindow>

#include <functional>

class CVolumeCTR;

namespace Ui {
class frmAngulacao;
}

class frmAngulacao : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAngulacao(QWidget* parent = nullptr);
    ~frmAngulacao() override;

    /// The study the window acts on (the window's open study; null none).
    std::function<CVolumeCTR*()> callbackVolume;

    /// The three boxes := the turn of the study's coronal, sagittal and
    /// axial slice views (CCorte2d::anguloRotacao).
    void atualizar();

public slots:
    /// One of the six +/- buttons (told apart by the sender's name): its
    /// angle plus or minus the step.
    void btnMaisClick();
    /// "Definir como posição natural" (see the file comment).
    void btnFinalizarClick();

private:
    Ui::frmAngulacao* ui = nullptr;
    CVolumeCTR* estudo() const;
};

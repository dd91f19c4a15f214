#pragma once
// The occlusogram window of the occlusion layout: shows or hides the two
// arch pairs (the current upper and lower arches, phases 92 and 110, and the
// 4QJX upper and lower arches, phases 128 and 129) and moves the 4QJX
// arches, a horizontal and a vertical shift (world x and y, millimetres) and
// a turn ("Giro", degrees about z) per arch, kept apart for a surgical and a
// therapeutic repositioning and applied as their sum for "Ambos".
//
// The window holds no logic and declares no slots: the main window reads
// and connects its form's controls by object name (the four visibility
// buttons "btnAtualSup", "btnAtualInf", "btn4qjxSup", "btn4qjxInf", checked
// meaning shown; the apply toggles "btnReplicaSup", "btnReplicaInf"; the
// spin boxes "dsbSupX", "dsbSupY", "dsbGiroSup", "dsbInfX", "dsbInfY",
// "dsbGiroInf"; the choice "cmbReposicao"). Its height is fixed at 300;
// its captions stay Portuguese but for the right-hand group's title.

#include <QMainWindow>

class QToolButton;

namespace Ui {
class frmOclusograma;
}

class CfrmOclusograma : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmOclusograma(QWidget* parent = nullptr);
    ~CfrmOclusograma() override;

    /// The visibility button of plan phase `fase` (92, 110, 128 or 129);
    /// null for any other phase.
    QToolButton* botaoFase(int fase) const;

private:
    Ui::frmOclusograma* ui = nullptr;
};

#pragma once
// The save-as-template wizard "Salvar Template" over one scene element with
// legs (the points of its control set, world millimetres): for each leg in
// turn the user picks the landmark point that anchors it ("# Perna: n" /
// "# Leg: n", Back and Next going round the legs), and "Fechar e Salvar"
// asks for a ".tpt" file (starting in the data folder's "templates") and
// has the study write, per leg, the chosen landmark's id and the leg's
// offset from the study's position of that landmark
// (CVolumeCTR::gravarTemplate). Such a template places the same legs
// relative to the same landmarks on another study.
//
// While it is open the current leg is the study's marked leg
// (marcarPernaAtual); the mark stays when it closes. A leg never visited
// stores 0 (its offset is then its own position); a leg keeps the point the
// list showed when the user moved on. A cancelled file dialog writes
// nothing; a file that could not be written is named to the user and an
// older file of that name is left whole. An element without legs (or no
// element) is named to the user by setControlador, and running the wizard
// then closes it at once.

#include <QDialog>
#include <QList>

class CVolumeCTR;

namespace Ui {
class frmSalvarTemplate;
}

class CfrmSalvarTemplate : public QDialog {
    Q_OBJECT
public:
    explicit CfrmSalvarTemplate(QWidget* parent = nullptr);
    ~CfrmSalvarTemplate() override;

    /// The element (index in the study's element list); set by the opener
    /// before setControlador.
    int indiceElemento = -1;

    /// The landmark id per leg (index 0 is leg 1; 0 none yet).
    const QList<int>& pontosPerna() const { return m_pontosPerna; }
    /// The current leg, from 1.
    int pernaAtual() const { return m_pernaAtual; }

    /// Without legs the wizard does not run: Rejected at once.
    int exec() override;

public slots:
    /// The previous leg (from leg 1 the last).
    void voltar();
    /// The next leg (from the last leg 1).
    void avancar();
    /// Asks for the file, writes the template and closes.
    void salvar();
    /// The landmark point definitions of the data folder, by name.
    void carregaPontos();
    /// Takes the study's element `indiceElemento`: one 0 per leg, its first
    /// leg marked.
    void setControlador(CVolumeCTR* estudo);

private:
    Ui::frmSalvarTemplate* ui = nullptr;
    QList<int> m_pontosPerna;
    int m_pernaAtual = 1;
    CVolumeCTR* m_estudo = nullptr;
    void guardarPontoAtual();
    void irParaPerna(int perna);
    void mostrarPerna();
};

/// The study's marked leg := leg `perna` (from 1) of element
/// `indiceElemento` of the current study, and its slice views render.
/// Nothing without that study, element or leg.
void marcarPernaAtual(int indiceElemento, int perna);

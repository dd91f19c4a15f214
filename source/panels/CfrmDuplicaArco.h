#pragma once
// The modal dialog "Duplicar Elemento" in which the user chooses how the
// selected arch elements of the elements panel are duplicated: into which
// plan phase (`resultado`, the phase id; 0 cancelled), onto which axial pane
// (getLado: 3 "Axial Superior", 103 "Axial Inferior"), under which name
// (getNome: empty for "Manter"), mirrored about the arch's centre line or
// not, and widened (positive, millimetres) or narrowed by how much. It only
// collects the choices; the elements panel duplicates with the study after
// it closes.
//
// OK, Cancel and a double-click on a phase close it; OK without a current
// phase gives 0, and so does Escape, whatever the opener preset. The phase
// tree follows the plan's nesting; a phase whose parent comes later in the
// plan's list (or is not in it) is a top-level item. Captions are
// Portuguese in both languages, but for the options group's title.

#include <QDialog>

class CBuildPST;
class QKeyEvent;
class QTreeWidgetItem;

namespace Ui {
class frmDuplicaArco;
}

class CfrmDuplicaArco : public QDialog {
    Q_OBJECT
public:
    /// The phases are those of `dados` (the study's data store; none
    /// without it).
    explicit CfrmDuplicaArco(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                             CBuildPST* dados = nullptr);
    ~CfrmDuplicaArco() override;

    /// Id of the chosen phase; 0 when cancelled. The opener may preset it.
    int resultado = 0;

public slots:
    virtual void cancelar();
    virtual void ok();
    virtual void selecionaFase(QTreeWidgetItem* item, int coluna);
    /// "Arco Superior" / "Arco Inferior" enable the value with +2.5 / -2.5
    /// and pick their pane; "Manter" sets 0 and disables it, leaving the
    /// pane. The text is not read: the index decides.
    virtual void nomeAlteraIndex(const QString& texto);
    /// The plan's phases, one item each (text the name, id under the
    /// status-tip role, the list icon), nested and fully expanded.
    void carregaFases();
    /// Selects "Axial Inferior".
    void alteraCorteAtual();
    bool espelhar() const;
    double getValor() const;
    /// Empty for "Manter", else the name shown.
    QString getNome() const;
    /// 3 for "Axial Superior", 103 for "Axial Inferior".
    int getLado() const;

protected:
    /// Escape counts as Cancel.
    void keyPressEvent(QKeyEvent* e) override;

private:
    Ui::frmDuplicaArco* ui = nullptr;
    CBuildPST* m_dados = nullptr;
};

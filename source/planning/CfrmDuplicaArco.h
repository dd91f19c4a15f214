#pragma once
// The dialog in which the user chooses how the selected arch elements are
// duplicated: into which phase (`resultado`, 0 cancelled), onto which axial
// pane, under which name, mirrored or not and widened by how much. It only
// collects the choices; the elements panel duplicates.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class CfrmDuplicaArco : public QDialog {
    Q_OBJECT
public:
    explicit CfrmDuplicaArco(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    /// Id of the chosen phase; 0 when cancelled. The opener may preset it.
    int resultado = 0;

    /// Selects "Axial Inferior".
    void alteraCorteAtual();
    bool espelhar() const;
    double getValor() const;
    /// Empty for "Manter", else the name shown.
    QString getNome() const;
    /// 3 for "Axial Superior", 103 for "Axial Inferior".
    int getLado() const;

public slots:
    virtual void cancelar();
    virtual void ok();
    virtual void selecionaFase(QTreeWidgetItem* item, int coluna);
    virtual void nomeAlteraIndex(const QString& texto);
    /// The open study's phases, one item each (id under the status-tip role).
    void carregaFases();

private:
    QTreeWidget* m_fases = nullptr;
    QComboBox* m_nome = nullptr;
    QComboBox* m_lado = nullptr;
    QDoubleSpinBox* m_valor = nullptr;
    QCheckBox* m_espelhar = nullptr;
};

#pragma once
// The save-as-template wizard over one element: the element's control
// points are written as a template file of the data folder's "templates/",
// under the name the user gives, so that they can be inserted into another
// study later.

#include <QDialog>

class CVolumeCTR;
class QLineEdit;

class CfrmSalvarTemplate : public QDialog {
    Q_OBJECT
public:
    explicit CfrmSalvarTemplate(QWidget* parent = nullptr);
    /// The element (index in the study's element list) whose points are saved.
    int indiceElemento = -1;
    /// Prepares the wizard for the study's element `indiceElemento`: the
    /// name proposed is the element's.
    void setControlador(CVolumeCTR* estudo);
    QLineEdit* campoNome() const { return m_nome; }
    /// Writes the template; false (and the user told) when the name is no
    /// single file name, the element has no point, or the file was not
    /// written (an older file of that name is then left whole).
    bool salvar();
    void accept() override;

private:
    CVolumeCTR* m_estudo = nullptr;
    QLineEdit* m_nome = nullptr;
};

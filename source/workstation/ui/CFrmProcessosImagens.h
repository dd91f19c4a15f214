#pragma once
// The patient images dialog of the work-order list (object name
// "frmProcessosImagens", 640 x 420): the photographs and 3D models the
// clinic's image folder holds for one attendance, to check and open in the
// viewer. The first chosen file opens as the study, the further models are
// added to it; further pictures are ignored. Its parent is the work-order
// list window, through which it reaches the main window; any other parent
// opens nothing and says so.
//
// Items keep the file's absolute path (UTF-8, as Qt holds it) under the
// status-tip role (4) and as their tool tip. The names are matched with
// the case-sensitive patterns of the older program ("%1*.jpg", "%1*.JPG",
// ...), so a mixed-case suffix such as ".Jpg" is not listed.

#include <QDialog>

class QListWidget;

class CFrmProcessosImagens : public QDialog {
    Q_OBJECT
public:
    explicit CFrmProcessosImagens(QWidget* parent);
    ~CFrmProcessosImagens() override;

    /// Lists the files of attendance `seqAtend` in its image sub-folder,
    /// unchecked, sorted by name.
    void carregarImagens(int seqAtend);

public slots:
    void marcarTodos();
    void desmarcarTodos();
    void abrirImagens();

private:
    QListWidget* m_lista = nullptr;
};

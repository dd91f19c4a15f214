#pragma once
// The batch converter: a window where the user lists DICOM folders, one per
// line, and converts them in one run into the program's volume files. Line i
// (from 0) with last folder name N goes to "<target>/<i>-<N>", its volume
// files beside it in "<target>/<i>-<N>_Imagens", at the chosen compression
// (item 0 writes no reduced volume; 1 to 8 the reduced volume at that
// level), and the full volume too when the check box says so.
//
// The folders are read through the DICOM guard: a folder that gives no
// volume, or whose files kill the guard's child, is named at the end and the
// batch goes on. Folder names typed or pasted become one safe path component.
// Any number of these windows may be open; each keeps nothing beyond its
// controls. UI thread.

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmConverterLote : public QMainWindow {
    Q_OBJECT
public:
    explicit frmConverterLote(const QString& texto = QString(), QWidget* pai = nullptr);

    /// The folder name a listed line converts under: the text after its last
    /// "\" (when one follows the first character), else after its last "/",
    /// else the whole line; made into one safe path component.
    static QString nomePasta(const QString& linha);
    /// The progress text while line `i` (from 0) of `n` converts:
    /// "Convertendo 2/3" in Portuguese, "Converting 2/3" otherwise.
    static QString textoProgresso(int i, int n);

    QPlainTextEdit* txtPastas = nullptr;
    QLineEdit* txtDestino = nullptr;
    QComboBox* cmbCompactacao = nullptr;
    QCheckBox* chkCompleto = nullptr;
    QPushButton* btnConverter = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnAdd = nullptr;

public slots:
    /// Asks for a file and lists the folder that holds it.
    void btnAddClick();
    /// Converts every listed folder.
    void btnConverterClick();
};

#pragma once
// The options window for saving the study as DICOM multi-files: the layout,
// filters, second volume, tags, inversion, rotation and articulator options
// and its OK and Cancel buttons. What the export does with them belongs to
// the volume writers; this is the form they read.

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QSpinBox;

class Ui_dlgSalvarDicom {
public:
    QComboBox* cmbLayout = nullptr;
    QCheckBox* chkFiltros = nullptr;
    QCheckBox* chkVolume2 = nullptr;
    QCheckBox* chkTags = nullptr;
    QCheckBox* chkInverter = nullptr;
    QSpinBox* spnRotacao = nullptr;
    QComboBox* cmbArticulador = nullptr;
    QDialogButtonBox* botoes = nullptr;

    /// Builds the form into `dialogo` ("dlgSalvarDicom", titled "Salvar DICOM" /
    /// "Save DICOM"); OK accepts, Cancel rejects.
    void setupUi(QDialog* dialogo);
};

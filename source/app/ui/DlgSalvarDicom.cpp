/*
 * Fills a dialog with the export options and leaves the widgets in public members for the caller
 * to fill in and read. The dialog is the parent of every widget and deletes them, so the members
 * are null before setupUi and must not be used once the dialog is gone. Call setupUi once per
 * dialog, because Qt refuses a second layout on the same widget.
 */
#include "app/ui/DlgSalvarDicom.h"

#include "app/Traducao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

void Ui_dlgSalvarDicom::setupUi(QDialog* dialogo) {
    dialogo->setObjectName(QStringLiteral("dlgSalvarDicom"));
    dialogo->setWindowTitle(textoIdioma(QStringLiteral("Salvar DICOM"), QStringLiteral("Save DICOM")));
    auto* form = new QFormLayout(dialogo);
    // Returns the widget it was given, so each static_cast below only restores the type just
    // created.
    const auto nomear = [](QWidget* w, const char* nome) {
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    };
    cmbLayout = static_cast<QComboBox*>(nomear(new QComboBox(dialogo), "cmbLayout"));
    chkFiltros = static_cast<QCheckBox*>(nomear(new QCheckBox(dialogo), "chkFiltros"));
    chkVolume2 = static_cast<QCheckBox*>(nomear(new QCheckBox(dialogo), "chkVolume2"));
    chkTags = static_cast<QCheckBox*>(nomear(new QCheckBox(dialogo), "chkTags"));
    chkInverter = static_cast<QCheckBox*>(nomear(new QCheckBox(dialogo), "chkInverter"));
    spnRotacao = static_cast<QSpinBox*>(nomear(new QSpinBox(dialogo), "spnRotacao"));
    spnRotacao->setRange(0, 270);
    // The arrows visit 0, 90, 180 and 270; the step does not restrict what is typed within the
    // range.
    spnRotacao->setSingleStep(90);
    cmbArticulador = static_cast<QComboBox*>(nomear(new QComboBox(dialogo), "cmbArticulador"));
    // Rows appear in the order they are added. Both combo boxes are still empty here.
    form->addRow(textoIdioma(QStringLiteral("Layout"), QStringLiteral("Layout")), cmbLayout);
    form->addRow(textoIdioma(QStringLiteral("Filtros"), QStringLiteral("Filters")), chkFiltros);
    form->addRow(textoIdioma(QStringLiteral("Segundo volume"), QStringLiteral("Second volume")), chkVolume2);
    form->addRow(QStringLiteral("Tags"), chkTags);
    form->addRow(textoIdioma(QStringLiteral("Inverter"), QStringLiteral("Invert")), chkInverter);
    form->addRow(textoIdioma(QStringLiteral("Rotação"), QStringLiteral("Rotation")), spnRotacao);
    form->addRow(textoIdioma(QStringLiteral("Articulador"), QStringLiteral("Articulator")), cmbArticulador);
    botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogo);
    botoes->setObjectName(QStringLiteral("botoes"));
    form->addRow(botoes);
    QObject::connect(botoes, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
}

#pragma once
// The pieces the cloud window's sending dialogs share (new appointment,
// clinic choice, Upload DICOM): the right-aligned button row and the clinic
// combo filled from the clinic list.

#include <QString>
#include <QStringList>

#include <utility>

class QComboBox;
class QJsonArray;
class QPushButton;
class QVBoxLayout;
class QWidget;

/// Adds to `layout` a row with a stretch, the secondary "Cancel" and the
/// primary `textoPrincipal` button, neither of them a default button;
/// both are named (`nomeCancelar`, `nomePrincipal`). The pair (Cancel, the
/// primary one).
std::pair<QPushButton*, QPushButton*> adicionarBotoesDialogo(QVBoxLayout* layout, QWidget* dialogo,
                                                             const QString& textoPrincipal, const char* nomeCancelar,
                                                             const char* nomePrincipal);

/// One entry per clinic in list order: its "Nome" as the text, its "Id" as
/// the data.
void preencherClinicas(QComboBox* combo, const QJsonArray& clinicas);

/// The paragraph a success message gets for the files refused for their
/// type: a blank line and their count and names; empty when there are none.
QString paragrafoRecusados(const QStringList& recusados);

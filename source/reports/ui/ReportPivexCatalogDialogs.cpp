/*
 * Builds a modal dialog that shows one line of text and a Close button. The constructor leaves the
 * whole layout to a helper, and the attendance context it receives is not read.
 */
#include "reports/ui/ReportPivexCatalogDialogs.h"

#include "app/Traducao.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

/// The dialog's one line saying that its editing comes later, and Close.
void montarIndisponivel(QDialog* d, const QString& titulo, const QString& recurso) {
    d->setWindowTitle(titulo);
    d->setModal(true);
    auto* v = new QVBoxLayout(d);
    auto* texto = new QLabel(
        t("%1 ainda não está disponível nesta versão.", "%1 is not available in this version yet.").arg(recurso), d);
    texto->setObjectName(QStringLiteral("pivexDialogNotAvailable"));
    // Plain text keeps Qt from reading markup in the inserted name.
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    v->addWidget(texto);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, d);
    // Close has the reject role, so the box emits rejected, not accepted, and the dialog ends as
    // Rejected.
    QObject::connect(botoes, &QDialogButtonBox::rejected, d, &QDialog::reject);
    v->addWidget(botoes);
}

}  // namespace

ReportPivexRegioesDialog::ReportPivexRegioesDialog(const ReportAttendanceContext& contexto, QWidget* parent)
    : QDialog(parent) {
    Q_UNUSED(contexto);
    setObjectName(QStringLiteral("pivexRegioesDialog"));
    montarIndisponivel(this, t("Regiões", "Regions"), t("A edição das regiões", "Editing the regions"));
}

#include "reports/ui/ReportPivexCatalogDialogs.h"

#include "app/CConfiguracaoGlobal.h"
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
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    v->addWidget(texto);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, d);
    QObject::connect(botoes, &QDialogButtonBox::rejected, d, &QDialog::reject);
    v->addWidget(botoes);
}

}  // namespace

ReportPivexDescricoesListDialog::ReportPivexDescricoesListDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pivexDescricoesListDialog"));
    montarIndisponivel(this, t("Descrições", "Descriptions"), t("A edição das descrições", "Editing the descriptions"));
}

ReportPivexDescriptionDialog::ReportPivexDescriptionDialog(const CDescricao& descricao, QWidget* parent)
    : QDialog(parent), m_descricao(descricao), m_referenciaOriginal(descricao.referencia) {
    setObjectName(QStringLiteral("pivexDescriptionDialog"));
    m_pastaCarimbo = configuracaoGlobal()->caminhoCarimbo();
    montarIndisponivel(this, t("Descrições de Laudo", "Report Descriptions"),
                       t("A edição da descrição", "Editing the description"));
}

ReportPivexRegioesDialog::ReportPivexRegioesDialog(const ReportAttendanceContext& contexto, QWidget* parent)
    : QDialog(parent) {
    Q_UNUSED(contexto);
    setObjectName(QStringLiteral("pivexRegioesDialog"));
    montarIndisponivel(this, t("Regiões", "Regions"), t("A edição das regiões", "Editing the regions"));
}

ReportPivexSettingsDialog::ReportPivexSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pivexSettingsDialog"));
    montarIndisponivel(this, t("Configurações", "Settings"), t("A configuração do Pivex", "The Pivex settings"));
}

#include "voice/ui/CFrmLogsLaudoPorVoz.h"

#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "voice/ui/AvisoIndisponivel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<CFrmLogsLaudoPorVoz>& instancia() {
    static QPointer<CFrmLogsLaudoPorVoz> janela;
    return janela;
}
}  // namespace

CFrmLogsLaudoPorVoz::CFrmLogsLaudoPorVoz(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CFrmLogsLaudoPorVoz"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayoutLogsLaudoPorVoz"));
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(criarAvisoIndisponivel(
        this, QStringLiteral("lblLogsLaudoPorVozIndisponivel"),
        textoIdioma(QStringLiteral("O registro de etapas do laudo por voz não está disponível nesta versão."),
                    QStringLiteral("The spoken report's step log is not available in this version."))));
    resize(560, 420);
    setWindowTitle(
        textoIdioma(QStringLiteral("Logs do sistema - Laudo por voz"), QStringLiteral("System logs - Spoken report")));
    instancia() = this;
}

CFrmLogsLaudoPorVoz::~CFrmLogsLaudoPorVoz() = default;

CFrmLogsLaudoPorVoz* logsLaudoPorVozAtual() {
    return instancia();
}

bool trazerLogsLaudoPorVozParaFrente() {
    return trazerParaFrente(instancia());
}

/*
 * Shows the spoken report's log in a tool window that replays the kept entries as it opens and
 * then follows new ones through a signal. One slot, onEntradaRegistrada, serves the replay and the
 * live signal alike, so the list and the current-step label change together. A guarded static
 * pointer holds the newest window and reads null once that is destroyed, which the two free
 * functions at the end rely on.
 */
#include "voice/ui/CFrmLogsLaudoPorVoz.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "voice/CLaudoPorVozLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// A function-local static, built at first use. The QPointer clears itself when the window is
// deleted, so no code has to reset it.
QPointer<CFrmLogsLaudoPorVoz>& instancia() {
    static QPointer<CFrmLogsLaudoPorVoz> janela;
    return janela;
}
}  // namespace

CFrmLogsLaudoPorVoz::CFrmLogsLaudoPorVoz(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    if (objectName().isEmpty()) setObjectName(QStringLiteral("CFrmLogsLaudoPorVoz"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayoutLogsLaudoPorVoz"));
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* titulo = new QLabel(QStringLiteral("Etapa atual||Current step"), this);
    titulo->setObjectName(QStringLiteral("lblTituloEtapaAtualLog"));
    layout->addWidget(titulo);
    lblEtapaAtualLog = new QLabel(QStringLiteral("Aguardando atividade...||Waiting for activity..."), this);
    lblEtapaAtualLog->setObjectName(QStringLiteral("lblEtapaAtualLog"));
    lblEtapaAtualLog->setWordWrap(true);
    // The steps are the program's and the services' texts, never markup.
    lblEtapaAtualLog->setTextFormat(Qt::PlainText);
    lblEtapaAtualLog->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    layout->addWidget(lblEtapaAtualLog);
    lstLogLaudoPorVoz = new QListWidget(this);
    lstLogLaudoPorVoz->setObjectName(QStringLiteral("lstLogLaudoPorVoz"));
    layout->addWidget(lstLogLaudoPorVoz);
    auto* botoes = new QHBoxLayout();
    botoes->setObjectName(QStringLiteral("layoutBotoesLogLaudoPorVoz"));
    botoes->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnLimparLogLaudoPorVoz = new QPushButton(QStringLiteral("Limpar||Clear"), this);
    btnLimparLogLaudoPorVoz->setObjectName(QStringLiteral("btnLimparLogLaudoPorVoz"));
    botoes->addWidget(btnLimparLogLaudoPorVoz);
    layout->addLayout(botoes);

    resize(560, 420);
    // Runs once the children exist with their two-language "pt||en" texts. The title is set after
    // it and comes from textoIdioma in one language already.
    configuracaoGlobal()->traduzirTela(this);
    setWindowTitle(
        textoIdioma(QStringLiteral("Logs do sistema - Laudo por voz"), QStringLiteral("System logs - Spoken report")));
    instancia() = this;

    CLaudoPorVozLog* log = CLaudoPorVozLog::instancia();
    // Queued, so an entry logged during construction is delivered from the event loop, after the
    // replay below has filled the list.
    connect(log, &CLaudoPorVozLog::entradaRegistrada, this, &CFrmLogsLaudoPorVoz::onEntradaRegistrada,
            Qt::QueuedConnection);
    connect(btnLimparLogLaudoPorVoz, &QPushButton::pressed, this, &CFrmLogsLaudoPorVoz::limparLog);
    // The replay leaves the label on the last kept entry's step; with no entries it keeps the
    // waiting text.
    for (const EntradaLogLaudoPorVoz& e : log->entradas())
        onEntradaRegistrada(CLaudoPorVozLog::formatarLinha(e), e.etapa);
}

CFrmLogsLaudoPorVoz::~CFrmLogsLaudoPorVoz() = default;

void CFrmLogsLaudoPorVoz::onEntradaRegistrada(const QString& linhaFormatada, const QString& etapa) {
    lstLogLaudoPorVoz->addItem(linhaFormatada);
    lstLogLaudoPorVoz->scrollToBottom();
    lblEtapaAtualLog->setText(etapa);
}

// The current-step label keeps its last text.
void CFrmLogsLaudoPorVoz::limparLog() {
    lstLogLaudoPorVoz->clear();
}

CFrmLogsLaudoPorVoz* logsLaudoPorVozAtual() {
    return instancia();
}

bool trazerLogsLaudoPorVozParaFrente() {
    return trazerParaFrente(instancia());
}

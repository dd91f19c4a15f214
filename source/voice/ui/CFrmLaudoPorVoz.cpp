#include "voice/ui/CFrmLaudoPorVoz.h"

#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ui/AvisoIndisponivel.h"

#include <QVBoxLayout>

namespace {
QPointer<CFrmLaudoPorVoz>& instancia() {
    static QPointer<CFrmLaudoPorVoz> janela;
    return janela;
}
}  // namespace

CFrmLaudoPorVoz::CFrmLaudoPorVoz(QWidget* parent, CLaudoPorVozSession* sessao)
    : QMainWindow(parent, Qt::Window), m_sessao(sessao) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CFrmLaudoPorVoz"));
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayoutLaudoPorVoz"));
    layout->setSpacing(4);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(
        criarAvisoIndisponivel(central, QStringLiteral("lblLaudoPorVozIndisponivel"),
                               textoIdioma(QStringLiteral("O laudo por voz não está disponível nesta versão."),
                                           QStringLiteral("The spoken report is not available in this version."))));
    setCentralWidget(central);
    resize(720, 600);
    setWindowTitle(textoIdioma(QStringLiteral("Laudo por voz"), QStringLiteral("Spoken report")));
    instancia() = this;
}

CFrmLaudoPorVoz::~CFrmLaudoPorVoz() = default;

CLaudoPorVozSession* CFrmLaudoPorVoz::sessao() const {
    return m_sessao;
}

CFrmLaudoPorVoz* laudoPorVozAtual() {
    return instancia();
}

bool trazerLaudoPorVozParaFrente() {
    return trazerParaFrente(instancia());
}

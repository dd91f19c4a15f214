/*
 * Keeps a panel of three stacked pages (login, message, conversation) in step with the account and
 * the open exam. A repeating timer drives one evaluation, which walks through the conditions in
 * order and ends on the first page that fits. The conversation itself belongs to a cloud window
 * that is made on first need, owned by this panel, and whose chat page is moved into the third
 * page once. The uid of the open appointment is the shared state: while it matches the exam and
 * the conversation is showing, a tick changes nothing, and clearing it forces the next evaluation
 * to decide afresh.
 */
#include "cloud/ui/CChatWidget.h"

#include "app/Traducao.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "stores/IConsultaEstudo.h"
#include "stores/RegistroCaso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds a centred page around a label, and a button if one is given. Both arrive without a parent
// and get the page as theirs here, so the page deletes them. Adding the page to the stack is left
// to the caller.
QWidget* paginaTexto(QWidget* pai, const char* nome, QLabel* rotulo, QPushButton* botao) {
    auto* p = new QWidget(pai);
    p->setObjectName(QLatin1String(nome));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(20, 40, 20, 40);
    l->setSpacing(16);
    l->addStretch(1);
    rotulo->setParent(p);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setWordWrap(true);
    l->addWidget(rotulo);
    if (botao) {
        auto* linha = new QHBoxLayout;
        linha->addStretch(1);
        botao->setParent(p);
        linha->addWidget(botao);
        linha->addStretch(1);
        l->addLayout(linha);
    }
    l->addStretch(1);
    return p;
}

}  // namespace

CChatWidget::CChatWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatWidget"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_paginas = new QStackedWidget(this);
    m_paginas->setObjectName(QStringLiteral("paginasChatWidget"));
    l->addWidget(m_paginas);

    auto* aviso = new QLabel(textoIdioma(QString::fromUtf8("É necessário logar para usar o chat."),
                                         QStringLiteral("You need to log in to use chat.")));
    aviso->setObjectName(QStringLiteral("lblLoginChat"));
    auto* login = new QPushButton(QStringLiteral("Login"));
    login->setObjectName(QStringLiteral("btnLoginChat"));
    login->setCursor(Qt::PointingHandCursor);
    // The callback is looked up at the click and not at construction, so it can be supplied after
    // the panel exists. Until then the button does nothing.
    connect(login, &QPushButton::clicked, this, [this] {
        if (m_callbacks.abrirAtendimento) m_callbacks.abrirAtendimento();
    });
    m_paginaLogin = paginaTexto(m_paginas, "paginaLoginChat", aviso, login);
    m_mensagem = new QLabel;
    m_mensagem->setObjectName(QStringLiteral("lblMensagemChat"));
    m_mensagem->setTextFormat(Qt::PlainText);
    m_paginaMensagem = paginaTexto(m_paginas, "paginaMensagemChat", m_mensagem, nullptr);
    // This page starts empty; abrirConversa fills its layout the first time an appointment is
    // opened.
    m_paginaConversa = new QWidget(m_paginas);
    m_paginaConversa->setObjectName(QStringLiteral("paginaConversaChat"));
    m_layoutConversa = new QVBoxLayout(m_paginaConversa);
    m_layoutConversa->setContentsMargins(0, 0, 0, 0);
    m_layoutConversa->setSpacing(0);
    for (QWidget* p : {m_paginaLogin, m_paginaMensagem, m_paginaConversa}) m_paginas->addWidget(p);
    // The login page stands until the first evaluation, which comes one timer interval after
    // construction unless atualizarEstado is called earlier.
    m_paginas->setCurrentWidget(m_paginaLogin);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timerRecheckChat"));
    m_timer->setInterval(temposNuvem().recheckChatMs);
    connect(m_timer, &QTimer::timeout, this, &CChatWidget::onTimerRecheckLogin);
    m_timer->start();
}

// The order matters: the timer stops first so that no tick starts an evaluation during the
// teardown, then the cloud window goes, then its embedded page. The page is held by a QPointer, so
// if the window already took it along, the pointer is null and the delete does nothing.
CChatWidget::~CChatWidget() {
    m_timer->stop();
    delete m_workstation;
    m_workstation = nullptr;
    // The embedded page's window is gone: nothing of it may draw any more.
    delete m_paginaChatEmbutida.data();
    m_callbacks = Callbacks{};
}

QWidget* CChatWidget::paginaAtual() const {
    return m_paginas->currentWidget();
}

QString CChatWidget::textoMensagem() const {
    return m_mensagem->text();
}

// The configured interval is read again on each tick, so a changed value takes effect without a
// restart. It is set only when it differs, because setting the interval of a running QTimer
// restarts its countdown.
void CChatWidget::onTimerRecheckLogin() {
    if (m_timer->interval() != temposNuvem().recheckChatMs) m_timer->setInterval(temposNuvem().recheckChatMs);
    atualizarEstado();
}

// The checks run from cheapest to dearest: sign-in, open exam, linked uid, conversation already
// shown, and only then the access check, which may go to the network. Each one that settles the
// outcome returns at once.
void CChatWidget::atualizarEstado() {
    // The access request waits in a local event loop, where this panel's
    // next tick would start a second evaluation and send it again.
    if (m_avaliando) return;
    m_avaliando = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{m_avaliando};
    QPointer<CChatWidget> eu(this);

    if (!workstationForaDaLista()) {
        // Leaving the conversation and signing the window out happen only on the change from
        // signed in to signed out. Later ticks find m_estavaLogado false and just keep the login
        // page up.
        if (m_estavaLogado && m_workstation) {
            m_workstation->sairConversaChatPaciente();
            m_workstation->deslogar();
            m_uidAtual.clear();
        }
        m_estavaLogado = false;
        m_paginas->setCurrentWidget(m_paginaLogin);
        return;
    }
    m_estavaLogado = true;
    garantirWorkstation();
    // When the saved credentials turn out to have changed, the uid is forgotten, so the same
    // appointment is checked and opened again under the new account instead of being taken as
    // already shown.
    if (m_workstation && m_workstation->sincronizarCredenciaisSalvas()) m_uidAtual.clear();

    IConsultaEstudo* estudo = m_callbacks.estudoAtual ? m_callbacks.estudoAtual() : nullptr;
    const RegistroCaso* caso = estudo ? estudo->casoConsulta() : nullptr;
    if (!caso) {
        m_uidAtual.clear();
        mostrarMensagem(
            textoIdioma(QStringLiteral("Abra um exame para ver a conversa do atendimento correspondente."),
                        QStringLiteral("Open an exam to see the corresponding appointment's conversation.")));
        return;
    }
    const QString uid = RegistroCaso::texto(caso->uuid).trimmed();
    if (uid.isEmpty()) {
        mostrarMensagem(
            textoIdioma(QString::fromUtf8("Este exame ainda não está vinculado a um atendimento do Ozra Cloud."),
                        QStringLiteral("This exam is not linked to an Ozra Cloud appointment yet.")));
        m_uidAtual.clear();
        return;
    }
    // Both conditions are needed: the uid alone doesn't tell whether a message has since covered
    // the conversation. While this holds, access isn't checked again.
    if (m_paginas->currentWidget() == m_paginaConversa && m_uidAtual == uid) return;
    bool numero = false;
    // The case's values are copied out before the access check, whose event loop may let the open
    // exam change. Ids that are not positive numbers go on as -1: "12" gives 12, while "12a", "0"
    // and an empty text give -1.
    const int idClinica = RegistroCaso::texto(caso->idclinica).trimmed().toInt(&numero, 10);
    const int seq = caso->seqAtend;
    const QString paciente = RegistroCaso::texto(caso->paciente).trimmed();
    const bool acesso = verificarAcesso(uid);
    if (!eu) return;
    if (acesso) {
        abrirConversa(uid, numero && idClinica > 0 ? idClinica : -1, seq > 0 ? seq : -1, paciente, QString());
        return;
    }
    m_uidAtual.clear();
    mostrarMensagem(
        textoIdioma(QString::fromUtf8("Sua conta não tem acesso ao atendimento do Ozra Cloud vinculado a este exame."),
                    QStringLiteral("Your account does not have access to the Ozra Cloud appointment linked to this "
                                   "exam.")));
}

// Creates the cloud window on first need and does nothing on later calls. Delete-on-close is
// switched off because this panel holds the raw pointer and deletes it in its destructor; a window
// that deleted itself would leave that pointer dangling. The main window is recognised by its
// class name, which spares this file its header.
void CChatWidget::garantirWorkstation() {
    if (m_workstation) return;
    m_workstation = new CfrmProcessosWorkstation(this, 0, true);
    m_workstation->setAttribute(Qt::WA_DeleteOnClose, false);
    m_workstation->carregarCredenciaisSalvas();
    if (window() && window()->inherits("QUZ3dView")) m_workstation->definirJanelaPrincipal(window());
}

// Answers from the last reply while account and uid stay the same. A changed key asks at once; a
// negative reply, which settles nothing, is asked again after novaConsultaAcessoMs. Replies of 0
// and 1 are kept for as long as the key holds, and only 1 grants access. The uid is lowercased so
// that a difference in case alone doesn't cause a new request.
bool CChatWidget::verificarAcesso(const QString& uid) {
    garantirWorkstation();
    if (!m_workstation) return false;
    const QString chave = m_workstation->emailLogado() + QLatin1Char('|') + uid.toLower();
    if (chave != m_chaveAcesso ||
        (m_respostaAcesso < 0 &&
         (!m_relogioAcesso.isValid() || m_relogioAcesso.elapsed() >= temposNuvem().novaConsultaAcessoMs))) {
        // The panel can be deleted while the request waits, so the reply goes into a local first
        // and the members are written only if the panel is still there.
        QPointer<CChatWidget> eu(this);
        const int resposta = m_workstation->temAcessoAtendimento(uid);
        if (!eu) return false;
        m_respostaAcesso = resposta;
        m_chaveAcesso = chave;
        m_relogioAcesso.start();
    }
    return m_respostaAcesso == 1;
}

// Opens the appointment in the hidden window and brings its chat page into view. The page is moved
// once, and later appointments reuse it in place. If the window has no chat page yet, the flag
// stays false and the next opening tries again.
void CChatWidget::abrirConversa(const QString& uid, int idClinica, int seqAtend, const QString& paciente,
                                const QString& rotulo) {
    garantirWorkstation();
    if (!m_workstation) return;
    m_uidAtual = uid;
    // Both values go into one arg call, so a "%2" inside the label is kept as text and not
    // replaced by the uid.
    const QString subtitulo = QStringLiteral("%1   #%2").arg(rotulo, uid);
    QPointer<CChatWidget> eu(this);
    m_workstation->abrirTelaPacienteNoChat(uid, idClinica, seqAtend, paciente, subtitulo);
    if (!eu || !m_workstation) return;
    if (!m_chatEmbutido) {
        if (QWidget* pagina = m_workstation->paginaChatPaciente()) {
            m_layoutConversa->addWidget(pagina, 1);
            pagina->show();
            m_paginaChatEmbutida = pagina;
            m_chatEmbutido = true;
        }
    }
    m_paginas->setCurrentWidget(m_paginaConversa);
}

// Leaves m_uidAtual alone: callers clear it themselves, otherwise the panel would go on reporting
// an appointment that is no longer shown. The leave call is repeated on each tick that ends in a
// message.
void CChatWidget::mostrarMensagem(const QString& texto) {
    m_mensagem->setText(texto);
    m_paginas->setCurrentWidget(m_paginaMensagem);
    sairConversa();
}

void CChatWidget::sairConversa() {
    if (m_workstation) m_workstation->sairConversaChatPaciente();
}

// Signing in and out: the login card, the sign-in through the back end's
// clinic list (the credential test), the account status and the forced
// password change, what is stored, the start action of a new window, the
// take-over of the signed-in state and the logout.
#include "app/CLoginNuvem.h"
#include "app/Traducao.h"
#include "app/ui/ProgressoTrabalho.h"
#include "cloud/RespostasNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString textoServicoNaoConfigurado() {
    return textoIdioma(QStringLiteral("O serviço de nuvem não está configurado."),
                       QStringLiteral("The cloud service is not configured."));
}

/// The wait of a sign-in's requests, over the window: each request is sent
/// from a worker while the window paints, and Cancel ends the one under way.
QString textoEntrando() {
    return textoIdioma(QStringLiteral("Entrando no Ozra Cloud..."), QStringLiteral("Signing in to Ozra Cloud..."));
}

/// The remembered sign-in that starts one by itself: "lembrar", a non-blank
/// e-mail and a stored password.
bool loginLembrado(const CLoginNuvem& c) {
    // The e-mail is trimmed for the test and the password is not: an e-mail of three spaces counts
    // as blank, while a password of three spaces counts as stored.
    return c.lembrar && !c.usuario.trimmed().isEmpty() && !c.senha.isEmpty();
}

/// A card centred on `tela` between stretches.
QVBoxLayout* cartaoCentral(QWidget* tela, QFrame* cartao) {
    // Returns the card's inner layout, not the outer one, so callers add their widgets into the
    // card from top to bottom. Qt ownership follows the parents: the outer layout belongs to tela
    // and the inner one to cartao, so nothing here needs a delete.
    auto* l = new QVBoxLayout(tela);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch(1);
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    linha->addWidget(cartao);
    linha->addStretch(1);
    l->addLayout(linha);
    l->addStretch(1);
    // A fixed width of 360 less margins of 26 on either side leaves at most 308 for the content,
    // so the 220-wide logo fits and long messages have to wrap.
    cartao->setFixedWidth(360);
    auto* lc = new QVBoxLayout(cartao);
    lc->setContentsMargins(26, 26, 26, 20);
    lc->setSpacing(10);
    return lc;
}

}  // namespace

// Forwards to m_sessao, which must already exist, as the pointer is used without a test.
bool CfrmProcessosWorkstation::postarNuvem(const QString& caminho, const QJsonObject& corpo, QString* resposta,
                                           QString* erro) {
    return m_sessao->postar(caminho, corpo, resposta, erro);
}

// Builds the login page from the stored record and adds it to m_telas, which must exist first. The
// e-mail and password edits are not created here: they already belong to the form and are moved
// into the card, so the code that reads m_txtUsuario and m_txtSenha keeps working with the same
// objects. Either may be null, and then only its label appears.
void CfrmProcessosWorkstation::montarTelaLogin() {
    const CLoginNuvem registro(QStringLiteral("Config"));
    m_telaLogin = new QWidget(m_telas);
    m_telaLogin->setObjectName(QStringLiteral("telaLoginWorkstation"));
    m_fundoLogin = criarFundoTela(m_telaLogin);
    m_telaLogin->installEventFilter(this);
    auto* cartao = new QFrame(m_telaLogin);
    cartao->setObjectName(QStringLiteral("cartaoLogin"));
    // The selector names the card itself. QLabel derives from QFrame, so a bare QFrame rule would
    // draw the background and border round the labels inside as well.
    cartao->setStyleSheet(
        QStringLiteral("QFrame#cartaoLogin { background: rgba(0, 0, 0, 90); border: 1px solid "
                       "rgba(255, 255, 255, 38); border-radius: 8px; }"));
    QVBoxLayout* l = cartaoCentral(m_telaLogin, cartao);

    auto* logo = new QLabel(cartao);
    const QPixmap imagem(QStringLiteral(":/img/img/ozracloud_logo.png"));
    // A pixmap that could not be loaded is null; the card then shows the name as styled text in
    // place of the picture.
    if (!imagem.isNull()) {
        logo->setPixmap(imagem.scaledToWidth(220, Qt::SmoothTransformation));
        logo->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; }"));
    } else {
        logo->setText(QStringLiteral("Ozra Cloud"));
        logo->setStyleSheet(
            QStringLiteral("QLabel { background: transparent; border: none; color: #1FB5E5; "
                           "font: 700 22pt \"Segoe UI\"; }"));
    }
    logo->setAlignment(Qt::AlignCenter);
    l->addWidget(logo);
    l->addSpacing(12);

    m_erroLogin = new QLabel(cartao);
    m_erroLogin->setObjectName(QStringLiteral("lblErroLogin"));
    m_erroLogin->setWordWrap(true);
    // The message can be text returned by ultimoErro. Plain text shows it literally, where
    // QLabel's default would detect markup and render it.
    m_erroLogin->setTextFormat(Qt::PlainText);
    m_erroLogin->setStyleSheet(QLatin1String(tema_nuvem::kEstiloErroLogin));
    // A hidden widget takes no room in the layout, so the card grows only once mostrarErroLogin
    // has something to show.
    m_erroLogin->hide();
    l->addWidget(m_erroLogin);

    auto* rotuloEmail = new QLabel(QStringLiteral("E-mail"), cartao);
    rotuloEmail->setStyleSheet(QLatin1String(tema_nuvem::kEstiloRotulo));
    l->addWidget(rotuloEmail);
    if (m_txtUsuario) {
        // setParent also hands the edit's ownership to the card and hides it, even if it was
        // visible before, which is why show() follows.
        m_txtUsuario->setParent(cartao);
        m_txtUsuario->setPlaceholderText(exemploEmailClinica());
        m_txtUsuario->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaLogin));
        m_txtUsuario->setEnabled(true);
        m_txtUsuario->show();
        connect(m_txtUsuario, &QLineEdit::returnPressed, this, &CfrmProcessosWorkstation::btnEntrarClick);
        // Connected before the stored text is set below, so that change already calls
        // atualizarBotaoEntrar. The call returns early while m_btnEntrar is null; the one at the
        // end of this method sets the real state.
        connect(m_txtUsuario, &QLineEdit::textChanged, this, &CfrmProcessosWorkstation::atualizarBotaoEntrar);
        if (!registro.usuario.trimmed().isEmpty()) m_txtUsuario->setText(registro.usuario);
        auto* completar = new QCompleter(historicoEmailsNuvem(QStringLiteral("Config")), m_txtUsuario);
        completar->setCaseSensitivity(Qt::CaseInsensitive);
        // Unfiltered, the popup lists the whole history whatever has been typed: after "a",
        // entries that begin with "b" are still offered.
        completar->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completar->popup()->setStyleSheet(QStringLiteral("outline: 0;"));
        m_txtUsuario->setCompleter(completar);
        m_txtUsuario->installEventFilter(this);
        l->addWidget(m_txtUsuario);
    }
    auto* rotuloSenha = new QLabel(textoIdioma(QStringLiteral("Senha"), QStringLiteral("Password")), cartao);
    rotuloSenha->setStyleSheet(QLatin1String(tema_nuvem::kEstiloRotulo));
    l->addWidget(rotuloSenha);
    if (m_txtSenha) {
        m_txtSenha->setParent(cartao);
        m_txtSenha->setEchoMode(QLineEdit::Password);
        m_txtSenha->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaLogin));
        m_txtSenha->setEnabled(true);
        m_txtSenha->show();
        connect(m_txtSenha, &QLineEdit::returnPressed, this, &CfrmProcessosWorkstation::btnEntrarClick);
        connect(m_txtSenha, &QLineEdit::textChanged, this, &CfrmProcessosWorkstation::atualizarBotaoEntrar);
        // The e-mail above is restored whether or not lembrar is set; the password needs both the
        // flag and a stored value.
        if (registro.lembrar && !registro.senha.isEmpty()) m_txtSenha->setText(registro.senha);
        l->addWidget(m_txtSenha);
    }
    auto* linhaEsqueci = new QHBoxLayout;
    linhaEsqueci->setContentsMargins(0, 0, 0, 0);
    linhaEsqueci->addStretch(1);
    auto* esqueci = new QPushButton(
        textoIdioma(QStringLiteral("Esqueceu sua senha?"), QStringLiteral("Forgot your password?")), cartao);
    esqueci->setObjectName(QStringLiteral("btnEsqueciSenha"));
    esqueci->setFlat(true);
    esqueci->setCursor(Qt::PointingHandCursor);
    esqueci->setStyleSheet(QLatin1String(tema_nuvem::kEstiloLink));
    connect(esqueci, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarDialogoEsqueciSenha);
    linhaEsqueci->addWidget(esqueci);
    l->addLayout(linhaEsqueci);
    l->addSpacing(2);
    m_lembrar = new QCheckBox(textoIdioma(QStringLiteral("Lembrar credenciais neste computador"),
                                          QStringLiteral("Remember credentials on this computer")),
                              cartao);
    m_lembrar->setObjectName(QStringLiteral("chkLembrar"));
    m_lembrar->setChecked(registro.lembrar);
    m_lembrar->setStyleSheet(
        QStringLiteral("QCheckBox { color: rgba(255, 255, 255, 190); font: 8pt \"Segoe UI\"; "
                       "background: transparent; outline: none; }"));
    l->addWidget(m_lembrar);
    l->addSpacing(4);
    m_btnEntrar = new QPushButton(textoIdioma(QStringLiteral("Entrar"), QStringLiteral("Sign in")), cartao);
    m_btnEntrar->setObjectName(QStringLiteral("btnEntrar"));
    m_btnEntrar->setCursor(Qt::ArrowCursor);
    m_btnEntrar->setMinimumHeight(32);
    m_btnEntrar->setStyleSheet(QLatin1String(tema_nuvem::kEstiloBotaoPrimario) +
                               QStringLiteral("QPushButton { border-radius: 5px; font: bold 10pt \"Segoe UI\"; }"));
    connect(m_btnEntrar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::btnEntrarClick);
    l->addWidget(m_btnEntrar);
    l->addSpacing(6);
    auto* cadastro = new QPushButton(textoIdioma(QStringLiteral("Cadastre-se"), QStringLiteral("Sign up")), cartao);
    cadastro->setObjectName(QStringLiteral("btnCadastrar"));
    cadastro->setCursor(Qt::ArrowCursor);
    cadastro->setMinimumHeight(30);
    cadastro->setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 5px; border: 1px solid rgba(255,255,255,60); outline: none; background: "
        "transparent; color: rgba(255,255,255,190); font: 9pt \"Segoe UI\"; }QPushButton:hover { border-color: "
        "#7FD4EE; color: #E6E6E6; }"));
    connect(cadastro, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarDialogoCadastro);
    l->addWidget(cadastro);
    m_telas->addWidget(m_telaLogin);
    // Needed because the fields were filled before the button existed: with both restored the
    // button starts enabled, with the password missing it starts disabled.
    atualizarBotaoEntrar();
}

// Builds the page that btnEntrarClick shows when the account status is "P". Unlike the login
// fields, both password edits are created here, and their contents are read by
// confirmarTrocaSenha.
void CfrmProcessosWorkstation::montarTelaSenha() {
    m_telaSenha = new QWidget(m_telas);
    m_telaSenha->setObjectName(QStringLiteral("telaSenhaWorkstation"));
    m_telaSenha->setStyleSheet(QStringLiteral("QWidget#telaSenhaWorkstation { background: #141414; }"));
    auto* cartao = new QFrame(m_telaSenha);
    cartao->setObjectName(QStringLiteral("cartaoSenha"));
    cartao->setStyleSheet(
        QStringLiteral("QFrame#cartaoSenha { background: #232323; border: 1px solid #1E1E1E; border-radius: 6px; }"));
    QVBoxLayout* l = cartaoCentral(m_telaSenha, cartao);
    auto* titulo = new QLabel(
        textoIdioma(QString::fromUtf8("Troca de senha obrigatória"), QStringLiteral("Password change required")),
        cartao);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font: bold 13pt \"Segoe UI\"; background: transparent; border: none; }"));
    l->addWidget(titulo);
    auto* texto =
        new QLabel(textoIdioma(QString::fromUtf8("Este é o seu primeiro acesso. Defina uma nova senha para continuar."),
                               QStringLiteral("This is your first access. Set a new password to continue.")),
                   cartao);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    texto->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; background: transparent; border: none; }"));
    l->addWidget(texto);
    l->addSpacing(8);
    m_mensagemSenha = new QLabel(cartao);
    m_mensagemSenha->setObjectName(QStringLiteral("lblMensagemSenha"));
    m_mensagemSenha->setWordWrap(true);
    m_mensagemSenha->setTextFormat(Qt::PlainText);
    m_mensagemSenha->setStyleSheet(
        QStringLiteral("QLabel { color: #E67E22; font: 9pt \"Segoe UI\"; background: transparent; border: none; }"));
    m_mensagemSenha->hide();
    l->addWidget(m_mensagemSenha);
    const QString estiloRotulo =
        QStringLiteral("QLabel { color: #8B95A0; background: transparent; border: none; font: 700 8pt \"Segoe UI\";}");
    // Adds a label and a masked edit to the card in call order and returns the edit. It captures
    // the locals by reference, so it must not outlive this method. The label text serves as
    // placeholder too.
    const auto campo = [&](const QString& rotulo, const QString& nome) {
        auto* r = new QLabel(rotulo, cartao);
        r->setStyleSheet(estiloRotulo);
        l->addWidget(r);
        auto* c = new QLineEdit(cartao);
        c->setObjectName(nome);
        c->setEchoMode(QLineEdit::Password);
        c->setPlaceholderText(rotulo);
        c->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
        l->addWidget(c);
        return c;
    };
    m_novaSenha = campo(textoIdioma(QStringLiteral("Nova senha"), QStringLiteral("New password")),
                        QStringLiteral("txtNovaSenha"));
    m_confirmaSenha = campo(textoIdioma(QStringLiteral("Confirmar nova senha"), QStringLiteral("Confirm new password")),
                            QStringLiteral("txtConfirmarSenha"));
    l->addSpacing(4);
    m_btnConfirmar = criarBotao(textoIdioma(QStringLiteral("Confirmar"), QStringLiteral("Confirm")), cartao, true);
    m_btnConfirmar->setObjectName(QStringLiteral("btnConfirmarSenha"));
    m_btnConfirmar->setMinimumHeight(32);
    l->addWidget(m_btnConfirmar);
    // Enter in the second field goes through the button's click(), which does nothing while the
    // button is disabled, so both routes end in confirmarTrocaSenha under the same condition.
    connect(m_confirmaSenha, &QLineEdit::returnPressed, m_btnConfirmar, &QPushButton::click);
    connect(m_btnConfirmar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::confirmarTrocaSenha);
    m_telas->addWidget(m_telaSenha);
}

// Holds the rule for a usable form: an e-mail that is not blank after trimming and a password of
// at least one character. For example, "  " with "x" leaves the button disabled. btnEntrarClick
// tests the same again, because Enter in a field and the automatic sign-in reach it without the
// button.
void CfrmProcessosWorkstation::atualizarBotaoEntrar() {
    if (!m_btnEntrar) return;
    m_btnEntrar->setEnabled(m_txtUsuario && m_txtSenha && !m_txtUsuario->text().trimmed().isEmpty() &&
                            !m_txtSenha->text().isEmpty());
}

// Switches the card between waiting and ready. On the way back the button is not simply enabled
// but handed to atualizarBotaoEntrar, so it stays disabled if a field is empty, as after a logout.
void CfrmProcessosWorkstation::definirEstadoEntrando(bool entrando) {
    if (m_btnEntrar)
        m_btnEntrar->setText(entrando ? textoIdioma(QStringLiteral("Entrando..."), QStringLiteral("Signing in..."))
                                      : textoIdioma(QStringLiteral("Entrar"), QStringLiteral("Sign in")));
    for (QLineEdit* c : {m_txtUsuario.data(), m_txtSenha.data()})
        if (c) c->setEnabled(!entrando);
    // The completion list is a popup window of its own, so disabling the edit would not be enough
    // to take it off the screen.
    if (entrando && m_txtUsuario && m_txtUsuario->completer()) m_txtUsuario->completer()->popup()->hide();
    if (entrando) {
        if (m_btnEntrar) m_btnEntrar->setEnabled(false);
    } else {
        atualizarBotaoEntrar();
    }
    // Lets the new state paint before the caller goes on. Other pending events are delivered here
    // too, so slots may run before this method returns.
    QApplication::processEvents();
}

// Only shows the text. It leaves the button and the fields alone, so a caller that has entered the
// waiting state must also leave it through definirEstadoEntrando(false).
void CfrmProcessosWorkstation::mostrarErroLogin(const QString& texto) {
    if (!m_erroLogin) return;
    m_erroLogin->setText(texto);
    m_erroLogin->show();
}

// Reached from the button, from Enter in either field, and from the timers of a remembered
// sign-in. Loading the clinic list tests the credentials: it counts as accepted when m_cmbClinica
// exists and ultimoErro gives no text. Then the account status decides between the forced password
// change and the normal finish, and only the finish stores anything.
void CfrmProcessosWorkstation::btnEntrarClick() {
    if (!m_retaguarda.formulario || !m_txtUsuario || !m_txtSenha) return;
    // Events run while the requests are under way, so the window may be destroyed before a call
    // returns. The guarded pointer turns null in that case and is tested before members are
    // touched again.
    QPointer<CfrmProcessosWorkstation> eu(this);
    GuardaOcupado guarda(this);
    if (m_erroLogin) m_erroLogin->hide();
    if (m_txtUsuario->text().trimmed().isEmpty() || m_txtSenha->text().isEmpty()) {
        mostrarErroLogin(
            textoIdioma(QStringLiteral("Informe e-mail e senha."), QStringLiteral("Enter e-mail and password.")));
        return;
    }
    if (urlBaseNuvem().isEmpty()) {
        mostrarErroLogin(textoServicoNaoConfigurado());
        return;
    }
    // Entered only after the checks above, so their early returns have no waiting state to undo.
    definirEstadoEntrando(true);
    CProgressoTrabalho progresso(this, textoEntrando(), QStringLiteral("dlgProgressoEntrada"));
    progresso.iniciar();
    // Declared after progresso on purpose: locals are destroyed in reverse order, so the scope
    // ends before the cancellation object it points to.
    const EscopoRedeEmFundo rede(&progresso.cancelamento());
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    // Raised while the clinic list loads. The password page, the successful finish and the failure
    // below each lower it again.
    m_paginacaoSuspensa = true;
    if (m_retaguarda.carregarClinicasNuvem) m_retaguarda.carregarClinicasNuvem();
    // The order of the test matters: m_abandonada is a member and may be read only once eu is
    // known to be alive.
    if (!eu || m_abandonada) return;
    // The hook is optional. Without it the error text is empty, and the existence of m_cmbClinica
    // alone decides.
    QString erro = m_retaguarda.ultimoErro ? m_retaguarda.ultimoErro() : QString();
    if (m_cmbClinica && erro.isEmpty()) {
        QString status;
        QString erroStatus;
        const bool comStatus = consultarStatusAcesso(&status, &erroStatus);
        if (!eu || m_abandonada) return;
        // The clinic list has already accepted the old password here, but nothing is stored yet:
        // confirmarTrocaSenha does that once the new one is in place. The old password stays in
        // m_txtSenha, where the change request needs it.
        if (comStatus && status == QLatin1String("P")) {
            definirEstadoEntrando(false);
            m_paginacaoSuspensa = false;
            mostrarTela(Tela::Senha);
            return;
        }
        // A status the user cancelled is no status that failed: the
        // sign-in stops there and keeps nothing.
        if (progresso.cancelado()) erro = erroStatus;
    }
    // Tested anew because a cancelled status request may have filled erro since the first test.
    if (m_cmbClinica && erro.isEmpty()) {
        persistirCredenciaisLoginBemSucedido();
        finalizarTelaAposLoginBemSucedido();
        return;
    }
    m_paginacaoSuspensa = false;
    // The timer was started before the outcome was known, so a failed sign-in has to stop it.
    if (m_timerNotificacoes) m_timerNotificacoes->stop();
    definirEstadoEntrando(false);
    mostrarErroLogin(!erro.isEmpty() ? erro
                                     : textoIdioma(QString::fromUtf8("E-mail ou senha inválidos."),
                                                   QString::fromUtf8("Invalid e-mail or password.")));
}

// Asks with the fields as they stand; the e-mail is not trimmed here. If either edit is missing it
// returns false and leaves both outputs untouched.
bool CfrmProcessosWorkstation::consultarStatusAcesso(QString* status, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return m_sessao->consultarStatus(m_txtUsuario->text(), m_txtSenha->text(), status, erro);
}

// Takes the credentials from the fields, so they must hold the accepted ones when it is called:
// confirmarTrocaSenha puts the new password into m_txtSenha first. The e-mail is stored trimmed,
// the password exactly as typed.
void CfrmProcessosWorkstation::persistirCredenciaisLoginBemSucedido() {
    if (m_retaguarda.salvarUsuario) m_retaguarda.salvarUsuario(m_lembrar && m_lembrar->isChecked());
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    const QString senha = m_txtSenha ? m_txtSenha->text() : QString();
    CLoginNuvem registro(QStringLiteral("Config"));
    registro.usuario = email;
    registro.senha = senha;
    registro.app = m_txtApp ? m_txtApp->text() : QStringLiteral("ozracloud");
    registro.lembrar = m_lembrar && m_lembrar->isChecked();
    registro.salvar();
    adicionarHistoricoEmailNuvem(QStringLiteral("Config"), email);
    // Kept in memory for this run; assumirSessaoNuvem fills the fields of later windows from it.
    sessaoNuvem() = {email, senha};
    // Comes after the history was extended, so the address just used is offered at once. The
    // completer deletes its old model when it is that model's parent, so repeated sign-ins do not
    // pile up models.
    if (m_txtUsuario && m_txtUsuario->completer())
        m_txtUsuario->completer()->setModel(
            new QStringListModel(historicoEmailsNuvem(QStringLiteral("Config")), m_txtUsuario->completer()));
}

// The common end of a normal sign-in and of a forced password change. It expects the credentials
// to be stored already, since marking the run as signed in lets other windows rely on
// sessaoNuvem().
void CfrmProcessosWorkstation::finalizarTelaAposLoginBemSucedido() {
    GuardaOcupado guarda(this);
    // Remembered until the clinic has been selected: if the patient page of an open exam was
    // shown, the list page must not replace it.
    const bool paciente = mostrarTelaPacienteDoExameAberto();
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    conectarSocketNotificacoes();
    concluirAberturaPendente();
    if (m_retaguarda.selecionarClinica) m_retaguarda.selecionarClinica(0);
    m_paginacaoSuspensa = false;
    if (!paciente) mostrarTela(Tela::Lista);
    definirEstadoEntrando(false);
    setWindowTitle(QString::fromUtf8("Ozra Cloud — %1").arg(m_txtUsuario ? m_txtUsuario->text() : QString()));
    if (m_menu) m_menu->show();
    // From here on a new window takes the session over through assumirSessaoNuvem, and
    // iniciarLoginAutomaticoNuvem returns at once.
    nuvemLogada() = true;
    configurarColunasLista();
    configurarColunasLista();
    resetarPaginaUI(false, true);
    concluirAberturaPendente();
    if (m_sessao->envioPendente()) enviarPendente();
}

// Checks the two fields, sends the change and then finishes like an ordinary sign-in. Every
// refusal stays on this page with a message and leaves the typed text in place, so the user can
// correct it.
void CfrmProcessosWorkstation::confirmarTrocaSenha() {
    CProgressoTrabalho progresso(this, textoEntrando(), QStringLiteral("dlgProgressoEntrada"));
    progresso.iniciar();
    const EscopoRedeEmFundo rede(&progresso.cancelamento());
    if (!m_novaSenha || !m_confirmaSenha || !m_mensagemSenha) return;
    const auto mostrar = [this](const QString& t) {
        m_mensagemSenha->setText(t);
        m_mensagemSenha->show();
    };
    const QString nova = m_novaSenha->text();
    if (nova.isEmpty() || m_confirmaSenha->text().isEmpty()) {
        mostrar(textoIdioma(QStringLiteral("Informe e confirme a nova senha."),
                            QStringLiteral("Enter and confirm the new password.")));
        return;
    }
    // Compared exactly, without trimming: "abc" and "abc " do not match.
    if (nova != m_confirmaSenha->text()) {
        mostrar(textoIdioma(QString::fromUtf8("As senhas informadas não coincidem."),
                            QStringLiteral("The passwords entered do not match.")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    QString erro;
    // The request identifies the user by the old password still held in m_txtSenha, so that field
    // may be overwritten only after success.
    const bool ok = trocarSenhaNuvem(nova, &erro);
    if (!eu) return;
    if (!ok) {
        // The general text also covers a false return that left erro empty, as when one of the
        // login fields is missing.
        mostrar(!erro.isEmpty() ? erro
                                : textoIdioma(QStringLiteral("Falha ao trocar a senha."),
                                              QStringLiteral("Failed to change the password.")));
        return;
    }
    m_mensagemSenha->hide();
    m_novaSenha->clear();
    m_confirmaSenha->clear();
    // Must come before the two calls below, which store and publish whatever this field holds.
    if (m_txtSenha) m_txtSenha->setText(nova);
    persistirCredenciaisLoginBemSucedido();
    finalizarTelaAposLoginBemSucedido();
}

bool CfrmProcessosWorkstation::trocarSenhaNuvem(const QString& novaSenha, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return m_sessao->trocarSenha(m_txtUsuario->text(), m_txtSenha->text(), novaSenha, erro);
}

// Ends the session for the whole run first, then resets this window and returns to the login page.
// The e-mail stays in its field; only the password is cleared.
void CfrmProcessosWorkstation::deslogar() {
    nuvemLogada() = false;
    sessaoNuvem() = {};
    // The cached entries came from the account that is leaving and must not turn up under the next
    // one.
    cacheAtendimentoPorUid().clear();
    {
        CLoginNuvem registro(QStringLiteral("Config"));
        // The record is loaded and written back with just this flag changed. With it false
        // loginLembrado fails, so the next window waits for the user instead of signing in again
        // by itself.
        registro.lembrar = false;
        registro.salvar();
    }
    // Stopped before the two resets below, so that no later tick works for a session that has
    // ended.
    for (QTimer* t : {m_timerPollChat, m_timerNotificacoes, m_timerReconexao, m_timerGravacao})
        if (t) t->stop();
    reiniciarNotificacoesNoLogout();
    reiniciarChatNoLogout();
    if (m_txtSenha) m_txtSenha->clear();
    if (m_erroLogin) m_erroLogin->hide();
    setWindowTitle(QStringLiteral("Ozra Cloud"));
    mostrarTela(Tela::Login);
    // With the password cleared above, this puts the normal caption back and leaves the button
    // disabled until something is typed.
    definirEstadoEntrando(false);
}

// Chooses how a window starts, in this order: take over a session that exists, wait for an
// automatic sign-in under way, or show the login page and start a remembered sign-in from there.
// The order matters, since a second sign-in would otherwise start beside the first.
void CfrmProcessosWorkstation::iniciarTelaWorkstation() {
    // Also ends the repetition below: a window about to close does not schedule another round.
    if (m_fechamentoPendente) return;
    if (nuvemLogada() && m_retaguarda.formulario) {
        assumirSessaoNuvem();
        return;
    }
    if (loginAutomaticoNuvemPendente() && m_retaguarda.formulario) {
        if (telaAtual() == Tela::Login && !mostrarTelaPacienteDoExameAberto()) mostrarTela(Tela::Lista);
        // Calls this method again until the automatic sign-in has ended. If it succeeded, the next
        // round takes the session over; if it failed, the next round falls through to the login
        // page, where a remembered sign-in runs again and can show its error. With this as
        // context, Qt drops the call if the window is destroyed.
        QTimer::singleShot(temposNuvem().repeticaoInicioMs, this, &CfrmProcessosWorkstation::iniciarTelaWorkstation);
        return;
    }
    if (!m_retaguarda.formulario) return;
    if (telaAtual() != Tela::Login) mostrarTela(Tela::Login);
    // Delayed to the next turn of the event loop, so the caller finishes first. btnEntrarClick
    // then reads the fields that montarTelaLogin filled, not this record.
    if (loginLembrado(CLoginNuvem(QStringLiteral("Config"))))
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::btnEntrarClick);
}

// Brings a window into a session that another one opened. No credentials are tested and nothing is
// stored; apart from that it follows the steps of finalizarTelaAposLoginBemSucedido.
void CfrmProcessosWorkstation::assumirSessaoNuvem() {
    GuardaOcupado guarda(this);
    CProgressoTrabalho progresso(this, textoEntrando(), QStringLiteral("dlgProgressoEntrada"));
    progresso.iniciar();
    const EscopoRedeEmFundo rede(&progresso.cancelamento());
    // Without "remember" nothing of the password was stored: the fields get
    // this run's accepted credentials from memory.
    const SessaoNuvem s = sessaoNuvem();
    // An empty value leaves the field as it is, so a stored e-mail already shown is not wiped.
    if (m_txtUsuario && !s.email.isEmpty()) m_txtUsuario->setText(s.email);
    if (m_txtSenha && !s.senha.isEmpty()) m_txtSenha->setText(s.senha);
    if (!mostrarTelaPacienteDoExameAberto()) mostrarTela(Tela::Lista);
    if (m_menu) m_menu->show();
    show();
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    conectarSocketNotificacoes();
    concluirAberturaPendente();
    // Raised only around the choice of clinic entry 0; the page itself is reset further down, once
    // the columns are configured.
    m_paginacaoSuspensa = true;
    if (m_retaguarda.selecionarClinica) m_retaguarda.selecionarClinica(0);
    m_paginacaoSuspensa = false;
    if (m_txtUsuario) setWindowTitle(QString::fromUtf8("Ozra Cloud — %1").arg(m_txtUsuario->text()));
    configurarColunasLista();
    configurarColunasLista();
    resetarPaginaUI(false, true);
    concluirAberturaPendente();
    if (m_sessao->envioPendente()) enviarPendente();
}

// Signs in ahead of the first visible window. A window that this function never shows does the
// work through btnEntrarClick and is then deleted; what remains is nuvemLogada() and
// sessaoNuvem(), which later windows pick up.
void iniciarLoginAutomaticoNuvem(QWidget* dono) {
    if (nuvemLogada() || loginAutomaticoNuvemPendente()) return;
    // The sign-in file alone first: a start with nothing remembered asks the
    // keyring nothing (its answer waits in an event loop of its own).
    QSettings arquivo(caminhoLoginNuvem(), QSettings::IniFormat);
    arquivo.beginGroup(QStringLiteral("Config"));
    // A missing flag counts as true, so the e-mail decides for an absent file: lembrar reads as
    // true, usuario as empty, and the function returns.
    if (!arquivo.value(QStringLiteral("lembrar"), true).toBool() ||
        arquivo.value(QStringLiteral("usuario")).toString().trimmed().isEmpty())
        return;
    if (!loginLembrado(CLoginNuvem(QStringLiteral("Config")))) return;
    auto* janela = new CfrmProcessosWorkstation(dono, 0, true);
    // Set before the event loop runs again, so a window opened in the meantime waits in
    // iniciarTelaWorkstation instead of starting its own sign-in.
    loginAutomaticoNuvemPendente() = true;
    QPointer<CfrmProcessosWorkstation> p(janela);
    QTimer::singleShot(0, janela, [p] {
        // The record is read again because it may have changed since the shot was scheduled.
        if (p && loginLembrado(CLoginNuvem(QStringLiteral("Config")))) p->btnEntrarClick();
        // Lowered only after btnEntrarClick has returned. On success nuvemLogada() is true by
        // then, so a waiting window never sees both flags false and starts a second sign-in.
        loginAutomaticoNuvemPendente() = false;
        // Tested again because the window may have gone while the sign-in was running events.
        if (p) p->deleteLater();
    });
}

// The notifications: the unread query with the cache's watermarks, the
// bell's badge and menu, a row's click, Clear, and the push socket that asks
// for a query when the cloud has news.
//
// At most one query is in flight (ControleNotificacoes.h); it is aborted
// after the request time-out, so a cloud that never answers cannot stop the
// notifications until the next sign-in. Its answer is dropped when the
// e-mail field changed meanwhile, or when something was marked seen here
// after it was sent (it would bring back what the user just dismissed).
// Server text reaches the log escaped and
// the menu as plain text; the password reaches neither.
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QWidgetAction>

namespace {

const char* const kPaleta[] = {"#2d6e8a", "#8a5a2d", "#4a6e2d", "#6a2d8a", "#8a2d4a"};

const QString kEstiloPill = QStringLiteral(
    "QLabel { background: #E53935; color: white; font: bold 8pt; border-radius: 10px; padding: 0px 5px; }");

QString estiloMenuNotificacoes() {
    return QLatin1String(tema_nuvem::kEstiloMenuEscuro) +
           QStringLiteral("QMenu { padding: 0; }QMenu::separator { margin: 0; height: 1px; background: #1E1E1E; }");
}

QLabel* rotuloNotificacao(const QString& texto, const QString& estilo, QWidget* pai) {
    auto* r = new QLabel(pai);
    // Names come from the server: never read as rich text.
    r->setTextFormat(Qt::PlainText);
    r->setText(texto);
    r->setStyleSheet(estilo);
    return r;
}

QLabel* pill(int n, QWidget* pai, const char* nome) {
    QLabel* p = rotuloNotificacao(textoContagemNotificacoes(n), kEstiloPill, pai);
    p->setObjectName(QLatin1String(nome));
    p->setAlignment(Qt::AlignCenter);
    p->setFixedHeight(20);
    p->setMinimumWidth(20);
    return p;
}

QString textoLinhaNova(int n) {
    return (n < 2 ? textoIdioma(QString::fromUtf8("+%1 notificação nova"), QStringLiteral("+%1 new notification"))
                  : textoIdioma(QString::fromUtf8("+%1 notificações novas"), QStringLiteral("+%1 new notifications")))
        .arg(n);
}

}  // namespace

void CfrmProcessosWorkstation::buscarNotificacoesNaoLidas() {
    if (m_suspenso) return;
    gravarLog(QStringLiteral("[NOTIF-DBG] buscarNotificacoesNaoLidas() chamada - txtUsuario=%1 txtSenha=%2 buscando=%3")
                  .arg(m_txtUsuario ? QStringLiteral("ok") : QStringLiteral("NULO"),
                       m_txtSenha ? QStringLiteral("ok") : QStringLiteral("NULO"),
                       m_notificacoes.buscando() ? QStringLiteral("true") : QStringLiteral("false")));
    const QString base = urlBaseNuvem();
    quint64 marcasEnviadas = 0;
    if (!m_txtUsuario || !m_txtSenha || m_notificacoes.buscando() || m_abandonada || base.isEmpty() ||
        !m_notificacoes.iniciarBusca(&marcasEnviadas)) {
        gravarLog(QStringLiteral("[NOTIF-DBG] abortou por guarda de entrada (retorna sem chamar rede)"));
        return;
    }
    const QString email = m_txtUsuario->text();
    m_bancoChat.abrirConta(email);
    QJsonArray marcas;
    for (const SMarcaConversaChat& m : m_bancoChat.marcasConversas())
        marcas.append(QJsonObject{{QStringLiteral("uid"), m.uid},
                                  {QStringLiteral("ultimoIdLido"), m.maiorIdVisto},
                                  {QStringLiteral("idCompartilhamentoVisto"), m.idCompartilhamentoVisto}});
    const QJsonObject corpo{{QStringLiteral("email"), email},
                            {QStringLiteral("senha"), m_txtSenha->text()},
                            {QStringLiteral("watermarks"), marcas}};
    QNetworkRequest pedido(QUrl(base + QStringLiteral("/api/v1/Chat/ListaNaoLidas")));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* r = gerenciadorRede()->post(pedido, QJsonDocument(corpo).toJson(QJsonDocument::Compact));
    m_respostaNotificacoes = r;
    // Without a limit one request that never ends would keep the guard up,
    // and no later tick, push or menu would ever ask again.
    auto* limite = new QTimer(r);
    limite->setSingleShot(true);
    connect(limite, &QTimer::timeout, r, &QNetworkReply::abort);
    limite->start(temposNuvem().requisicaoMs);
    gravarLog(
        QStringLiteral("[NOTIF-DBG] requisicao POST ListaNaoLidas disparada (email=%1)").arg(escaparTextoLog(email)));
    connect(r, &QNetworkReply::finished, this,
            [this, r, email, marcasEnviadas] { concluirBuscaNotificacoes(r, email, marcasEnviadas); });
}

void CfrmProcessosWorkstation::concluirBuscaNotificacoes(QNetworkReply* r, const QString& email, quint64 marcas) {
    r->deleteLater();
    if (m_respostaNotificacoes != r) return;  // dropped by a logout
    m_respostaNotificacoes = nullptr;
    const bool erroRede = r->error() != QNetworkReply::NoError;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString atual = m_txtUsuario ? m_txtUsuario->text() : QString();
    switch (m_notificacoes.concluirBusca(erroRede, status, email, m_txtUsuario ? &atual : nullptr, marcas,
                                         erroRede ? QByteArray() : r->readAll())) {
        case ControleNotificacoes::Fim::ErroRede:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: erro de rede (%1): %2")
                          .arg(QString::number(int(r->error())), escaparTextoLog(r->errorString())));
            return;
        case ControleNotificacoes::Fim::ErroHttp:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: erro de rede (%1): HTTP %2")
                          .arg(QString::number(int(QNetworkReply::UnknownServerError)), QString::number(status)));
            return;
        case ControleNotificacoes::Fim::EmailDefasado:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: descartado por e-mail defasado (requisicao=%1, atual=%2)")
                          .arg(escaparTextoLog(email),
                               m_txtUsuario ? escaparTextoLog(atual) : QStringLiteral("txtUsuario NULO")));
            return;
        case ControleNotificacoes::Fim::MarcasDefasadas:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: descartado, marcas alteradas depois da requisicao"));
            return;
        case ControleNotificacoes::Fim::Aceita: break;
    }
    gravarLog(QStringLiteral("[NOTIF-DBG] callback: sucesso, %1 atendimento(s) com notificacao - atualizando badges")
                  .arg(m_notificacoes.lista().size()));
    montarCelulasAcoes();
    atualizarBadgeNotificacoes();
}

void CfrmProcessosWorkstation::atualizarBadgeNotificacoes() {
    if (!m_btnNotificacoes) return;
    m_btnNotificacoes->setText(textoIdioma(QString::fromUtf8("Notificações"), QStringLiteral("Notifications")));
    if (!m_badgeNotificacoes) return;
    const int total = m_notificacoes.total();
    if (total <= 0) {
        m_badgeNotificacoes->hide();
        return;
    }
    m_badgeNotificacoes->setText(textoContagemNotificacoes(total));
    m_badgeNotificacoes->adjustSize();
    m_badgeNotificacoes->show();
    posicionarBadgeNotificacoes();
}

void CfrmProcessosWorkstation::posicionarBadgeNotificacoes() {
    if (!m_btnNotificacoes || !m_badgeNotificacoes) return;
    const QRect b = m_btnNotificacoes->geometry();
    const int x = b.x() + b.width() - m_badgeNotificacoes->width() / 2;
    const int y = qMax(0, b.y() - m_badgeNotificacoes->height() / 2);
    m_badgeNotificacoes->move(x, y);
    m_badgeNotificacoes->raise();
}

void CfrmProcessosWorkstation::reiniciarNotificacoesNoLogout() {
    m_sessao->esquecerAcesso();
    for (QTimer* t : {m_timerNotificacoes, m_timerReconexao})
        if (t) t->stop();
    if (m_socketNotificacoes && m_socketNotificacoes->state() != QAbstractSocket::UnconnectedState)
        m_socketNotificacoes->close(QWebSocketProtocol::CloseCodeNormal, QString());
    m_notificacoes.reiniciar();
    atualizarBadgeNotificacoes();
    // A query in flight answers for the account that left: it is dropped.
    if (QNetworkReply* r = m_respostaNotificacoes) {
        m_respostaNotificacoes = nullptr;
        r->abort();
    }
}

void CfrmProcessosWorkstation::conectarSocketNotificacoes() {
    if (!m_socketNotificacoes || m_socketNotificacoes->state() != QAbstractSocket::UnconnectedState || m_abandonada)
        return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    obterAcessoLogadoChatPaciente();
    if (!eu || !m_socketNotificacoes) return;
    const QString base = urlBaseNuvem();
    if (m_sessao->idAcesso() > 0 && !base.isEmpty()) {
        const QString url = enderecoSocketNotificacoes(base, m_sessao->idAcesso());
        gravarLog(QStringLiteral("[NOTIF-DBG] conectarSocketNotificacoes: abrindo %1").arg(escaparTextoLog(url)));
        if (m_socketNotificacoes->state() == QAbstractSocket::UnconnectedState) m_socketNotificacoes->open(QUrl(url));
        return;
    }
    gravarLog(QStringLiteral("[NOTIF-DBG] conectarSocketNotificacoes: idAcessoLogado nao resolvido - reagendando"));
    iniciarTimer(m_timerReconexao);
}

bool CfrmProcessosWorkstation::notificacoesConectadas() const {
    return m_socketNotificacoes && m_socketNotificacoes->state() == QAbstractSocket::ConnectedState;
}

void CfrmProcessosWorkstation::notificacoesSocketConectado() {
    gravarLog(QStringLiteral("[NOTIF-DBG] socketNotificacoes CONECTADO com sucesso"));
    if (m_timerReconexao) m_timerReconexao->stop();
}

void CfrmProcessosWorkstation::notificacoesSocketDesconectado() {
    gravarLog(QStringLiteral("[NOTIF-DBG] socketNotificacoes desconectado (erro=%1: %2) - reagendando")
                  .arg(QString::number(int(m_socketNotificacoes->error())),
                       escaparTextoLog(m_socketNotificacoes->errorString())));
    if (m_sessao->idAcesso() > 0) iniciarTimer(m_timerReconexao);
}

void CfrmProcessosWorkstation::notificacoesSocketErro(QAbstractSocket::SocketError erro) {
    gravarLog(QStringLiteral("[NOTIF-DBG] socketNotificacoes erro (%1): %2")
                  .arg(QString::number(int(erro)), escaparTextoLog(m_socketNotificacoes->errorString())));
    if (m_sessao->idAcesso() > 0) iniciarTimer(m_timerReconexao);
}

void CfrmProcessosWorkstation::notificacoesMensagemRecebida(const QString& mensagem) {
    gravarLog(QStringLiteral("[NOTIF-DBG] push recebido via socketNotificacoes: %1").arg(escaparTextoLog(mensagem)));
    if (quadroPedeNotificacoes(mensagem)) buscarNotificacoesNaoLidas();
}

QIcon CfrmProcessosWorkstation::iconeBalaoChat(const QColor& cor) {
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);
    QPainterPath balao;
    balao.addRoundedRect(QRectF(1, 1, 18, 14), 4, 4);
    QPainterPath cauda;
    cauda.moveTo(5, 15);
    cauda.lineTo(5, 19);
    cauda.lineTo(9, 15);
    cauda.closeSubpath();
    pintor.drawPath(balao.united(cauda));
    pintor.end();
    return QIcon(p);
}

QWidget* CfrmProcessosWorkstation::criarCabecalhoNotificacoes(QWidget* pai, const QString& titulo, bool comLimpar,
                                                              QMenu* menu) {
    auto* cab = new QWidget(pai);
    cab->setObjectName(QStringLiteral("cabecalhoNotificacoes"));
    cab->setAttribute(Qt::WA_StyledBackground);
    cab->setStyleSheet(
        QStringLiteral("QWidget#cabecalhoNotificacoes { background: #1c1c1c; border-bottom: 1px solid #1E1E1E; }"));
    auto* l = new QHBoxLayout(cab);
    l->setContentsMargins(14, 10, 14, 10);
    QLabel* t = rotuloNotificacao(
        titulo, QStringLiteral("QLabel { color: #E6E6E6; font: bold 10pt; background: transparent; }"), cab);
    t->setObjectName(QStringLiteral("tituloNotificacoes"));
    l->addWidget(t);
    l->addStretch(1);
    const int total = m_notificacoes.total();
    if (comLimpar && total > 0) {
        auto* limpar = new QPushButton(textoIdioma(QStringLiteral("Limpar"), QStringLiteral("Clear")), cab);
        limpar->setObjectName(QStringLiteral("btnLimparNotificacoes"));
        limpar->setFlat(true);
        limpar->setCursor(Qt::PointingHandCursor);
        limpar->setStyleSheet(
            QStringLiteral("QPushButton { color: #1FB5E5; font: bold 8pt; border: none; padding: 2px 6px; background: "
                           "transparent; }QPushButton:hover { color: #5CD0F0; text-decoration: underline; }"));
        QPointer<QMenu> m(menu);
        connect(limpar, &QPushButton::clicked, this, [this, m] {
            limparTodasNotificacoes();
            if (m) m->close();
        });
        l->addWidget(limpar);
        l->addWidget(pill(total, cab, "pillCabecalhoNotificacoes"));
    }
    return cab;
}

void CfrmProcessosWorkstation::abrirMenuNotificacoes() {
    if (!m_btnNotificacoes) return;
    buscarNotificacoesNaoLidas();
    // The answer may come while the menu is open: it keeps the rows it was
    // built with, each acting on its own copy.
    const QList<SNotificacaoAtendimento> lista = m_notificacoes.lista();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuNotificacoes"));
    menu->setMinimumWidth(300);
    menu->setStyleSheet(estiloMenuNotificacoes());
    auto* acaoCab = new QWidgetAction(menu);
    acaoCab->setDefaultWidget(criarCabecalhoNotificacoes(
        menu, textoIdioma(QString::fromUtf8("Notificações"), QStringLiteral("Notifications")), true, menu));
    menu->addAction(acaoCab);
    menu->addSeparator();
    if (lista.isEmpty()) {
        auto* vazio = new QWidget(menu);
        vazio->setObjectName(QStringLiteral("vazioNotificacoes"));
        auto* l = new QVBoxLayout(vazio);
        l->setContentsMargins(20, 28, 20, 28);
        auto* figura = new QLabel(vazio);
        figura->setFixedSize(28, 28);
        figura->setPixmap(iconeBalaoChat(QColor(QStringLiteral("#5a5a5a"))).pixmap(28, 28));
        figura->setScaledContents(true);
        l->addWidget(figura, 0, Qt::AlignHCenter);
        QLabel* texto = rotuloNotificacao(
            textoIdioma(QStringLiteral("Nenhuma mensagem nova"), QStringLiteral("No new messages")),
            QStringLiteral("QLabel { color: #8B95A0; font: 9pt; margin-top: 8px; background: transparent; }"), vazio);
        texto->setAlignment(Qt::AlignCenter);
        l->addWidget(texto);
        auto* acao = new QWidgetAction(menu);
        acao->setDefaultWidget(vazio);
        menu->addAction(acao);
    } else {
        for (int i = 0; i < qMin(lista.size(), 5); ++i) menu->addAction(criarAcaoLinhaNotificacao(menu, lista[i], i));
    }
    if (lista.size() > 5) {
        menu->addSeparator();
        auto* linha = new QWidget(menu);
        linha->setObjectName(QStringLiteral("linhaNotificacao"));
        linha->setProperty("linhaMaisNotificacoes", true);
        linha->setAttribute(Qt::WA_Hover);
        linha->setAttribute(Qt::WA_StyledBackground);
        linha->installEventFilter(this);
        linha->setStyleSheet(
            QStringLiteral("QWidget#linhaNotificacao { background: transparent; }"
                           "QWidget#linhaNotificacao:hover { background: #1FB5E5; }"));
        auto* l = new QHBoxLayout(linha);
        l->setContentsMargins(14, 9, 14, 9);
        QLabel* texto =
            rotuloNotificacao(textoLinhaNova(lista.size() - 5),
                        QStringLiteral("QLabel { color: #AEB8C2; font: 8pt; background: transparent; }"), linha);
        texto->setObjectName(QStringLiteral("textoMaisNotificacoes"));
        l->addWidget(texto, 1);
        l->addWidget(rotuloNotificacao(QString::fromUtf8("›"),
                                 QStringLiteral("QLabel { color: #AEB8C2; font: bold 10pt; background: transparent; }"),
                                 linha));
        auto* acao = new QWidgetAction(menu);
        acao->setDefaultWidget(linha);
        // The query above answers later: the list is still the rows' one.
        acao->setMenu(criarSubmenuTodasNotificacoes(menu, 5));
        menu->addAction(acao);
    }
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (m_cursorMaoNotificacao) {
            QApplication::restoreOverrideCursor();
            m_cursorMaoNotificacao = false;
        }
    });
    // Modal; a row's choice runs through its action's `triggered`. The menu
    // and all in it go once it has returned.
    QPointer<CfrmProcessosWorkstation> eu(this);
    const QPoint ponto = m_btnNotificacoes->mapToGlobal(QPoint(0, m_btnNotificacoes->height()));
    escolherMenuUsuario(menu, ponto);
    if (eu) menu->deleteLater();
}

QWidgetAction* CfrmProcessosWorkstation::criarAcaoLinhaNotificacao(QMenu* menuPai, const SNotificacaoAtendimento& n,
                                                                   int indiceCor) {
    auto* linha = new QWidget(menuPai);
    linha->setObjectName(QStringLiteral("linhaNotificacao"));
    linha->setAttribute(Qt::WA_Hover);
    linha->setAttribute(Qt::WA_StyledBackground);
    linha->installEventFilter(this);
    linha->setStyleSheet(
        QStringLiteral("QWidget#linhaNotificacao { background: transparent; }"
                       "QWidget#linhaNotificacao:hover { background: rgba(31, 181, 229, 55); }"));
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(14, 9, 14, 9);
    l->setSpacing(10);
    const QString titulo = n.compartilhamento
                               ? (!n.compartilhadoPor.trimmed().isEmpty()
                                      ? n.compartilhadoPor
                                      : textoIdioma(QString::fromUtf8("Alguém"), QStringLiteral("Someone")))
                               : n.paciente;
    const QString aparado = titulo.trimmed();
    const int cor = ((indiceCor % 5) + 5) % 5;
    QLabel* avatar =
        rotuloNotificacao(aparado.isEmpty() ? QStringLiteral("?") : aparado.left(1).toUpper(),
                    QStringLiteral("QLabel { background: %1; color: white; font: bold 11pt; border-radius: 17px; }")
                        .arg(QLatin1String(kPaleta[cor])),
                    linha);
    avatar->setObjectName(QStringLiteral("avatarNotificacao"));
    avatar->setProperty("corAvatar", QLatin1String(kPaleta[cor]));
    avatar->setFixedSize(34, 34);
    avatar->setAlignment(Qt::AlignCenter);
    l->addWidget(avatar);
    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(1);
    QLabel* t = rotuloNotificacao(
        titulo, QStringLiteral("QLabel { color: #F2F2F2; font: bold 9pt; background: transparent; }"), linha);
    t->setObjectName(QStringLiteral("tituloNotificacao"));
    coluna->addWidget(t);
    const QString subtitulo =
        n.compartilhamento
            ? textoIdioma(QStringLiteral("Compartilhamento de atendimento"), QStringLiteral("Appointment sharing"))
            : (n.naoLidas < 2 ? textoIdioma(QStringLiteral("%1 mensagem nova"), QStringLiteral("%1 new message"))
                              : textoIdioma(QStringLiteral("%1 mensagens novas"), QStringLiteral("%1 new messages")))
                  .arg(n.naoLidas);
    QLabel* sub =
        rotuloNotificacao(subtitulo, QStringLiteral("QLabel { color: #AEB8C2; font: 8pt; background: transparent; }"), linha);
    sub->setObjectName(QStringLiteral("subtituloNotificacao"));
    coluna->addWidget(sub);
    if (n.compartilhamento) {
        QLabel* p = rotuloNotificacao(
            n.paciente, QStringLiteral("QLabel { color: #6b7480; font: 8pt; background: transparent; }"), linha);
        p->setObjectName(QStringLiteral("pacienteNotificacao"));
        coluna->addWidget(p);
    }
    l->addLayout(coluna, 1);
    if (!n.compartilhamento) l->addWidget(pill(n.naoLidas, linha, "pillNotificacao"));
    auto* acao = new QWidgetAction(menuPai);
    acao->setDefaultWidget(linha);
    connect(acao, &QAction::triggered, this, [this, n] { abrirNotificacao(n); });
    return acao;
}

QMenu* CfrmProcessosWorkstation::criarSubmenuTodasNotificacoes(QWidget* parent, int indiceInicial) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("submenuNotificacoes"));
    menu->setMinimumWidth(300);
    menu->setStyleSheet(estiloMenuNotificacoes());
    auto* cab = new QWidgetAction(menu);
    cab->setDefaultWidget(criarCabecalhoNotificacoes(
        menu, textoIdioma(QString::fromUtf8("Mais notificações"), QStringLiteral("More notifications")), false, menu));
    menu->addAction(cab);
    menu->addSeparator();
    const QList<SNotificacaoAtendimento>& lista = m_notificacoes.lista();
    for (int i = qMax(indiceInicial, 0); i < lista.size(); ++i)
        menu->addAction(criarAcaoLinhaNotificacao(menu, lista[i], i));
    return menu;
}

void CfrmProcessosWorkstation::abrirNotificacao(const SNotificacaoAtendimento& n) {
    if (n.compartilhamento && n.idCompartilhamento > 0) {
        m_bancoChat.marcarCompartilhamentoVisto(n.uid, n.idCompartilhamento);
        m_notificacoes.compartilhamentoVisto(n.uid);
        montarCelulasAcoes();
        atualizarBadgeNotificacoes();
    }
    abrirTelaPaciente(n.uid, n.idClinica, n.seqAtend, n.paciente, QStringLiteral("%1   #%2").arg(n.nomeClinica, n.uid),
                      true);
}

void CfrmProcessosWorkstation::limparTodasNotificacoes() {
    if (!m_bancoChat.estaAberto()) return;
    for (const SNotificacaoAtendimento& n : m_notificacoes.lista()) {
        m_bancoChat.marcarMensagensVistas(n.uid, n.maiorIdMsg);
        if (n.compartilhamento && n.idCompartilhamento > 0)
            m_bancoChat.marcarCompartilhamentoVisto(n.uid, n.idCompartilhamento);
    }
    m_notificacoes.limpar();
    montarCelulasAcoes();
    atualizarBadgeNotificacoes();
}

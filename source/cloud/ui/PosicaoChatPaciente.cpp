// The viewing position shared in the chat: the sender's view state, the
// joined 3D filter and a picture of the panes go as one message of kind
// "position"; its bubble shows the picture and applies the state to the
// receiver's open study.
//
// The study is reached only through the hooks the main window installs
// (CasoNuvem.h). A received payload is outside input: its view state passes
// the study's own checks, its filter is installed only under one safe file
// name of a filter file, with bounded point lists, and never over a filter
// the study has; the receiver's display profile stays as it was.
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/Traducao.h"
#include "cloud/RespostasNuvem.h"
#include "cloud/ui/AnexosChatPaciente.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/PosicaoChat.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "platform/JsonExterno.h"
#include "platform/NomesSeguros.h"
#include "stores/Filtro.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <memory>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

// Uploads the captured image file and hands back the address the server gave it. The upload itself
// runs in `AnexosChatPaciente::enviarArquivoUnico`; what is decided here is whether the reply
// counts as a success. `link` is written only when the result is true, and both output pointers
// may be null.
bool CfrmProcessosWorkstation::enviarImagemPosicaoChat(const QString& endereco, const QString& caminho,
                                                       const QString& email, const QString& senha, QString* link,
                                                       QString* erro) {
    QByteArray corpo;
    if (!AnexosChatPaciente::enviarArquivoUnico(
            endereco, caminho, email, senha,
            textoIdioma(QString::fromUtf8("Não foi possível abrir a imagem capturada."),
                        QStringLiteral("Could not open the captured image.")),
            &corpo, erro))
        return false;
    // A finished upload is not enough: the reply must be a JSON object whose "Link" is a non-empty
    // string. A reply such as {"Link":""} or {"Link":5} therefore ends as a failure, with the
    // error text drawn from the same body.
    const QJsonDocument d = ozra::plataforma::lerJson(corpo);
    const QJsonValue v = d.isObject() ? d.object().value(QStringLiteral("Link")) : QJsonValue();
    if (!v.isString() || v.toString().isEmpty()) {
        if (erro) *erro = mensagemErroResposta(corpo);
        return false;
    }
    if (link) *link = v.toString();
    return true;
}

// Builds the small progress window without showing it. It is a child of this window, so it dies
// with it, and callers hold it in a QPointer for that reason. The hints leave a title bar without
// a close button; the caller ends the dialog, by deleting it or by closing it.
QDialog* CfrmProcessosWorkstation::criarDialogoProgressoChat(const QString& titulo, const QString& texto) {
    auto* d = new QDialog(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d->setObjectName(QStringLiteral("dialogoProgressoChat"));
    d->setWindowTitle(titulo);
    d->setFixedSize(300, 90);
    d->setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(d);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* rotulo = new QLabel(texto, d);
    rotulo->setWordWrap(true);
    rotulo->setStyleSheet(
        QStringLiteral("QLabel { color: #E6E6E6; font: 9pt \"Segoe UI\"; background: transparent; }"));
    l->addWidget(rotulo);
    auto* barra = new QProgressBar(d);
    // A range of 0 to 0 makes Qt draw a busy bar with no percentage, since the length of the work
    // is unknown.
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    l->addWidget(barra);
    // Not modal, and shown with show() rather than exec(), so the caller carries on with its work
    // while the dialog stays up.
    d->setModal(false);
    return d;
}

// Decides whether sending may start. A missing conversation or missing credential fields end it
// silently, a viewer without a study gets a notice, and a study that seems to belong to another
// appointment is left to the user's answer.
bool CfrmProcessosWorkstation::verificarVolumeParaPosicao() {
    if (m_uidAtendimentoAtual.isEmpty() || !m_txtUsuario || !m_txtSenha) return false;
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    if (!dono || !aberto.temEstudo || !aberto.temEstudo(dono) || !aberto.capturarPosicao) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QString::fromUtf8("Nenhum volume está aberto no visualizador 3D."),
                                 QStringLiteral("No volume is open in the 3D viewer.")),
                     textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")));
        return false;
    }
    // The ownership check may outlive this window, so its answer goes into a local and the window
    // is tested before anything else of it is used.
    QPointer<CfrmProcessosWorkstation> eu(this);
    const bool pertence = casoAbertoPertenceAoAtendimento();
    if (!eu) return false;
    if (pertence) return true;
    return perguntarSimNao(
        textoIdioma(QString::fromUtf8("O volume aberto no visualizador parece ser de um atendimento diferente desta "
                                      "conversa. Enviar a posição mesmo assim?"),
                    QStringLiteral("The volume open in the viewer seems to be from a different appointment than this "
                                   "conversation. Send the position anyway?")),
        false, textoIdioma(QStringLiteral("Atendimento diferente"), QStringLiteral("Different appointment")));
}

// Builds the payload in order of importance: the view state first, then the filter, the Solumbra
// flag and the picture's address. An empty object means that no state was captured. Once "posicao"
// is in, each later failure returns what has been gathered so far, so a position can be sent
// without a picture.
QJsonObject CfrmProcessosWorkstation::montarPosicaoChatPaciente() {
    QJsonObject carga;
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    if (!dono || !aberto.capturarPosicao) return carga;
    QJsonObject posicao;
    QJsonObject filtro;
    if (!aberto.capturarPosicao(dono, &posicao, &filtro)) return carga;
    carga.insert(QStringLiteral("posicao"), posicao);
    if (!filtro.isEmpty()) carga.insert(QStringLiteral("filtro3d"), filtro);
    // A hook that is not installed counts as not open, so the key is present in each payload that
    // holds a state.
    carga.insert(QStringLiteral("solumbraAberto"), aberto.solumbraAberto && aberto.solumbraAberto(dono));
    if (!aberto.capturarJanelas) return carga;
    QPointer<CfrmProcessosWorkstation> eu(this);
    bool semEstudo = false;
    const QString captura = aberto.capturarJanelas(dono, &semEstudo);
    if (!eu || captura.isEmpty() || !QFileInfo(captura).isFile()) return carga;
    const QString base = urlBaseNuvem();
    if (base.isEmpty() || !m_txtUsuario || !m_txtSenha) return carga;
    QString link;
    QString erro;
    // The appointment id is percent-encoded to stay a single path segment: "12/3" would go out as
    // "12%2F3" instead of adding a level to the route.
    const QString endereco = base + QStringLiteral("/api/v1/Chat/PostUploadImagemPosicao/") +
                             QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual));
    // The window is tested after the upload because it may go while the request waits. A failed
    // upload only leaves "imagemUrl" out; its error text stays in this method and is not shown.
    if (enviarImagemPosicaoChat(endereco, captura, m_txtUsuario->text(), m_txtSenha->text(), &link, &erro) && eu)
        carga.insert(QStringLiteral("imagemUrl"), link);
    return carga;
}

// Runs the whole send: check, progress dialog, payload, request, then a reload or an error text.
// Several of these calls can let events run, and the window may be deleted meanwhile, so `eu` is
// tested after them before a member is touched. Keep that test when adding a step.
void CfrmProcessosWorkstation::enviarPosicaoChatPaciente() {
    QPointer<CfrmProcessosWorkstation> eu(this);
    if (!verificarVolumeParaPosicao() || !eu) return;
    definirEnviandoChatPaciente(true);
    if (!eu) return;
    esconderStatusChat();
    bool ok = false;
    QString erro;
    {
        GuardaOcupado guarda(this);
        QPointer<QDialog> dialogo(criarDialogoProgressoChat(
            textoIdioma(QString::fromUtf8("Enviando posição"), QStringLiteral("Sending position")),
            textoIdioma(QString::fromUtf8("Capturando e enviando a posição de visualização..."),
                        QStringLiteral("Capturing and sending the viewing position..."))));
        dialogo->show();
        // Lets the dialog paint before the blocking work starts; events handled here can also
        // close this window, hence the test that follows.
        QCoreApplication::processEvents();
        if (!eu) return;
        QPointer<QTimer> poll(m_timerPollChat);
        // Remembers whether polling was running, so that a timer that was already stopped is not
        // started by this send.
        const bool pollParado = poll && poll->isActive();
        if (pollParado) poll->stop();
        obterAcessoLogadoChatPaciente();
        if (!eu) return;
        const QJsonObject carga = montarPosicaoChatPaciente();
        if (!eu) return;
        const QString base = urlBaseNuvem();
        if (!carga.isEmpty() && !base.isEmpty() && m_txtUsuario && m_txtSenha) {
            // The payload travels as compact JSON text inside the string field "posicaoJson", not
            // as a nested object. The bubble and the apply step parse a message's text in that
            // same form.
            const QJsonObject pedido{{QStringLiteral("email"), m_txtUsuario->text()},
                                     {QStringLiteral("senha"), m_txtSenha->text()},
                                     {QStringLiteral("uid"), m_uidAtendimentoAtual},
                                     {QStringLiteral("posicaoJson"),
                                      QString::fromUtf8(QJsonDocument(carga).toJson(QJsonDocument::Compact))}};
            QString resposta;
            ok = postJsonNuvem(base + QStringLiteral("/api/v1/Chat/PostEnviaPosicaoGrupo"), QJsonDocument(pedido),
                               &resposta, &erro, temposNuvem().envioMidiaChatMs);
            if (!eu) return;
        }
        // Deleting through the QPointer is harmless when the dialog has already gone, as it then
        // yields null.
        delete dialogo.data();
        // Polling resumes only if it was stopped above and the patient screen is still the one
        // shown, since the user may have moved on during the request.
        if (pollParado && poll && telaAtual() == Tela::Paciente) iniciarTimer(poll);
        definirEnviandoChatPaciente(false);
        if (!eu) return;
        // A sent position is not drawn from local data; the last page is loaded again. When the
        // payload was empty or no request could be made, `erro` is still empty and the general
        // failure text is used.
        if (ok) {
            carregarUltimaPaginaChatPaciente();
        } else {
            mostrarStatusChat(!erro.isEmpty()
                                  ? erro
                                  : textoIdioma(QString::fromUtf8("Falha ao enviar a posição de visualização."),
                                                QStringLiteral("Failed to send the viewing position.")));
        }
    }
}

// Stacks the picture, the caption and the Apply button in one bubble. The picture helper adds
// nothing when the message has no image address, so the bubble then begins with the caption.
QWidget* CfrmProcessosWorkstation::criarBolhaPosicaoChatPaciente(const SMensagemChat& m, QWidget* coluna) {
    QFrame* bolha = criarBolhaChat(QStringLiteral("bolhaPosicaoChatPaciente"), m.minha, coluna);
    auto* l = new QVBoxLayout(bolha);
    l->setContentsMargins(12, 10, 12, 10);
    l->setSpacing(8);
    adicionarImagemPosicaoChatPaciente(m, bolha, l);
    auto* legenda = new QLabel(bolha);
    legenda->setObjectName(QStringLiteral("legendaPosicaoChatPaciente"));
    legenda->setTextFormat(Qt::PlainText);
    legenda->setWordWrap(true);
    legenda->setText(textoIdioma(QString::fromUtf8("Posição de visualização compartilhada"),
                                 QStringLiteral("Shared viewing position")));
    legenda->setStyleSheet(QStringLiteral("QLabel { color: %1; font: 9pt \"Segoe UI\"; background: transparent; }")
                               .arg(m.minha ? QStringLiteral("#06212E") : QStringLiteral("#E6E6E6")));
    l->addWidget(legenda);
    QPushButton* aplicar = criarBotao(textoIdioma(QStringLiteral("Aplicar"), QStringLiteral("Apply")), bolha, true);
    aplicar->setObjectName(QStringLiteral("btnAplicarPosicaoChat"));
    l->addWidget(aplicar);
    // Queued: the apply runs local loops, and a redraw meanwhile may delete
    // this bubble.
    connect(aplicar, &QPushButton::clicked, this, [this, texto = m.texto] {
        // The message text is captured by value, so it survives the bubble and the message it came
        // from. With this window as the timer's context, the call is dropped if the window is
        // deleted first.
        QTimer::singleShot(0, this, [this, texto] { aplicarPosicaoChatPaciente(texto); });
    });
    return bolha;
}

void CfrmProcessosWorkstation::adicionarImagemPosicaoChatPaciente(const SMensagemChat& m, QFrame* bolha,
                                                                  QVBoxLayout* l) {
    // Text that is not a JSON object, or an "imagemUrl" that is missing or not a string, gives an
    // empty address and no picture; the rest of the bubble is still built.
    const QJsonDocument d = ozra::plataforma::lerJson(m.texto.toUtf8());
    const QString endereco = d.isObject() ? d.object().value(QStringLiteral("imagemUrl")).toString() : QString();
    if (endereco.isEmpty()) return;
    const int lado = larguraCardAnexoChatPaciente();
    auto* imagem = new QLabel(bolha);
    imagem->setObjectName(QStringLiteral("imagemPosicaoChatPaciente"));
    imagem->setFixedSize(lado, lado);
    imagem->setCursor(Qt::PointingHandCursor);
    // The label carries its own address, and this window filters its events, so a handler can tell
    // which picture was hit without a separate table.
    imagem->setProperty("urlImagemPosicaoChatPaciente", endereco);
    imagem->installEventFilter(this);
    const char* const kPlaceholder = "QLabel { background: #1c1c1c; border-radius: 12px; }";
    // A cached thumbnail is drawn at once. One that is cached but yields a null pixmap keeps the
    // placeholder and is not queued again.
    if (miniaturaEmCache(endereco, lado)) {
        const QPixmap p = arredondarMiniatura(miniaturaRemota(endereco, lado), lado, 12);
        imagem->setStyleSheet(QLatin1String(p.isNull() ? kPlaceholder : "QLabel { background: transparent; }"));
        if (!p.isNull()) imagem->setPixmap(p);
    } else {
        imagem->setStyleSheet(QLatin1String(kPlaceholder));
        // Queued with a QPointer because a redraw may delete the label before its thumbnail is
        // handled.
        m_miniaturasPendentesChat.append({QPointer<QLabel>(imagem), endereco, lado});
    }
    l->addWidget(imagem);
}

bool CfrmProcessosWorkstation::instalarFiltroPosicaoChat(const QJsonObject& carga, const CPosicao& posicao) {
    std::unique_ptr<Filtro> filtro = filtroRecebidoChat(carga, nomeFiltroPosicaoChat(posicao));
    return filtro && instalarFiltroRecebidoChat(m_dono, std::move(filtro));
}

// Applies a received position to the open study: parse the text, install the filter, apply the
// state, then, if wanted, open Solumbra and finish once it is ready. Both this window and the
// viewer are tracked by QPointer, since either may go during these steps.
void CfrmProcessosWorkstation::aplicarPosicaoChatPaciente(const QString& texto) {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QPointer<QWidget> dono(m_dono);
    if (!dono || !aberto.temEstudo || !aberto.temEstudo(dono) || !aberto.aplicarPosicao) {
        mostrarAviso(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QString::fromUtf8("Abra o volume deste atendimento no visualizador 3D antes de aplicar "
                                          "a posição."),
                        QStringLiteral("Open this appointment's volume in the 3D viewer before applying the "
                                       "position.")),
            textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    QPointer<QDialog> dialogo(criarDialogoProgressoChat(
        textoIdioma(QString::fromUtf8("Aplicando posição"), QStringLiteral("Applying position")),
        textoIdioma(QString::fromUtf8("Aplicando a posição de visualização..."),
                    QStringLiteral("Applying the viewing position..."))));
    // Closing the dialog also deletes it, which clears the QPointer; that is why `dialogo` is
    // tested before each close.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->show();
    QCoreApplication::processEvents();
    if (!eu) return;
    PosicaoRecebidaChat recebida = lerPosicaoRecebidaChat(texto);
    if (!recebida.objeto) {
        // The progress dialog goes first, so that it does not stay up beside the error notice.
        if (dialogo) dialogo->close();
        mostrarAviso(CInteracaoUsuario::Icone::Critico,
                     textoIdioma(QString::fromUtf8("Não foi possível interpretar os dados de posição recebidos."),
                                 QStringLiteral("Could not parse the received position data.")),
                     textoIdioma(QStringLiteral("Erro"), QStringLiteral("Error")));
        return;
    }
    const CPosicao& posicao = recebida.posicao;
    // The filter goes in before the state that names it. The result is ignored on purpose of flow:
    // a message without a filter, or with "Bone.f3d" when the study already has "bone.F3D", still
    // has its state applied, and the study keeps its own filter.
    instalarFiltroRecebidoChat(m_dono, std::move(recebida.filtro));
    if (!eu || !dono) return;
    aberto.aplicarPosicao(dono, posicao);
    if (!eu) return;
    // Solumbra follows only when the sender had it open, this viewer shows its button and both
    // hooks needed to open and await it are installed. Otherwise the work ends here.
    const bool solumbra = dono && recebida.solumbraAberto && aberto.botaoSolumbraVisivel &&
                          aberto.botaoSolumbraVisivel(dono) && aberto.garantirSolumbraAberto &&
                          aberto.aguardarSolumbraPronto;
    if (!solumbra) {
        if (dialogo) dialogo->close();
        return;
    }
    aberto.garantirSolumbraAberto(dono);
    if (!eu) return;
    QPointer<QTimer> poll(m_timerPollChat);
    // Polling stays stopped beyond this method's return; `concluirPosicaoSolumbra` gets the flag
    // and starts the timer again.
    const bool pollParado = poll && poll->isActive();
    if (pollParado) poll->stop();
    // Run once, by whichever comes first: the view ready, or the time-out.
    auto feito = std::make_shared<bool>(false);
    const QString filtro = recebida.nomeFiltro;
    // Captures copies and guarded pointers, because it can run after this method has returned. The
    // shared flag is common to all copies of the lambda, so the second caller finds it set and
    // leaves.
    const auto concluir = [eu, dono, dialogo, feito, filtro, pollParado] {
        if (*feito) return;
        *feito = true;
        if (eu) eu->concluirPosicaoSolumbra(dono, dialogo, filtro, pollParado);
    };
    aberto.aguardarSolumbraPronto(dono, concluir);
    // The ready hook may already have called `concluir` before returning, in which case no
    // time-out is needed.
    if (!*feito) QTimer::singleShot(temposNuvem().esperaSolumbraMs, this, concluir);
}

// The closing step for both outcomes, ready or timed out, so the refresh is attempted either way.
// A viewer that has gone arrives as null and skips only the refresh; the dialog is still closed
// and polling still resumes if it was paused and the patient screen is shown.
void CfrmProcessosWorkstation::concluirPosicaoSolumbra(QWidget* dono, QDialog* dialogo, const QString& filtro,
                                                       bool pollParado) {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    if (dono && aberto.atualizarSolumbra) aberto.atualizarSolumbra(dono, filtro);
    if (dialogo) dialogo->close();
    if (pollParado && m_timerPollChat && telaAtual() == Tela::Paciente) iniciarTimer(m_timerPollChat);
}

// The chat's attachments: the Attach menu, the pending chips above the
// composer, and the one multipart message that carries every pending file.
//
// Files are streamed from disk into the request (a QFile per part, read by
// the network stack while the local loop waits), never read into memory
// first. The upload's time-out bounds the time without progress, so a slow
// but moving upload of a large file is never cut.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/EnvioArquivosNuvem.h"
#include "cloud/RespostasNuvem.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "platform/JsonExterno.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <memory>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

const char* const kEstiloMenuAnexar =
    "QMenu { background: #232323; border: 1px solid #1E1E1E; color: #E6E6E6; font: 9pt \"Segoe UI\"; padding: 4px; }"
    "QMenu::item { padding: 6px 24px 6px 12px; border-radius: 3px; }"
    "QMenu::item:selected { background: #1FB5E5; color: #06212E; }";

QHttpPart parteTexto(const QString& nome, const QString& valor) {
    QHttpPart p;
    p.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(nome));
    p.setBody(valor.toUtf8());
    return p;
}

void avisar(const QString& titulo, const QString& texto) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto, titulo);
}

}  // namespace

bool CfrmProcessosWorkstation::ehArquivoImagem(const QString& nome) {
    static const char* const kExtensoes[] = {".jpg", ".jpeg", ".png", ".bmp", ".gif", ".tif", ".tiff"};
    for (const char* e : kExtensoes)
        if (nome.endsWith(QLatin1String(e), Qt::CaseInsensitive)) return true;
    return false;
}

void CfrmProcessosWorkstation::mostrarMenuAnexarChatPaciente() {
    if (!m_btnAnexarChat) return;
    QMenu menu(this);
    menu.setStyleSheet(QLatin1String(kEstiloMenuAnexar));
    QAction* arquivo = menu.addAction(textoIdioma(QStringLiteral("Arquivo"), QStringLiteral("File")));
    arquivo->setObjectName(QStringLiteral("acaoAnexarArquivoChat"));
    QAction* posicao = menu.addAction(textoIdioma(QString::fromUtf8("Posição"), QStringLiteral("Position")));
    posicao->setObjectName(QStringLiteral("acaoAnexarPosicaoChat"));
    QAction* janelas = menu.addAction(textoIdioma(QStringLiteral("Janelas"), QStringLiteral("Windows")));
    janelas->setObjectName(QStringLiteral("acaoAnexarJanelasChat"));
    const QPoint canto = m_btnAnexarChat->mapToGlobal(QPoint(0, 0));
    QPointer<CfrmProcessosWorkstation> eu(this);
    QAction* escolhida = escolherMenuUsuario(&menu, canto - QPoint(0, menu.sizeHint().height()));
    if (!eu) return;
    if (escolhida == arquivo)
        anexarArquivoChatPaciente();
    else if (escolhida == janelas)
        anexarJanelasChatPaciente();
    else if (escolhida == posicao)
        enviarPosicaoChatPaciente();
}

void CfrmProcessosWorkstation::anexarArquivoChatPaciente() {
    if (m_uidAtendimentoAtual.isEmpty()) return;
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Anexar arquivo(s)"), QStringLiteral("Attach file(s)"));
    pedido.filtros << textoIdioma(QStringLiteral("Imagens e documentos"), QStringLiteral("Images and documents")) +
                          QStringLiteral(
                              " (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff *.webp *.heic *.pdf *.doc "
                              "*.docx *.xls *.xlsx *.ppt *.pptx *.txt *.csv *.rtf *.zip)");
    QPointer<CfrmProcessosWorkstation> eu(this);
    const QStringList escolhidos = escolherArquivosUsuario(pedido);
    if (!eu || escolhidos.isEmpty()) return;
    QStringList recusados;
    for (const QString& c : escolhidos) {
        const QFileInfo fi(c);
        if (fi.size() <= kMaximoAnexoChat)
            m_anexosPendentesChat.append(c);
        else
            recusados << fi.fileName();
    }
    if (!recusados.isEmpty()) {
        avisar(textoIdioma(QStringLiteral("Arquivo muito grande"), QStringLiteral("File too large")),
               textoIdioma(QString::fromUtf8("Não anexado(s) por exceder 20 MB: %0"),
                           QStringLiteral("Not attached for exceeding 20 MB: %0"))
                   .replace(QLatin1String("%0"), recusados.join(QStringLiteral(", "))));
        if (!eu) return;
    }
    renderizarAnexosPendentesChatPaciente();
}

void CfrmProcessosWorkstation::anexarJanelasChatPaciente() {
    if (m_uidAtendimentoAtual.isEmpty()) return;
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    if (!dono || !aberto.capturarJanelas) {
        avisar(textoIdioma(QString::fromUtf8("Não disponível"), QStringLiteral("Not available")),
               textoIdioma(QString::fromUtf8("Não foi possível acessar as janelas do visualizador."),
                           QStringLiteral("Could not access the viewer windows.")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    bool semEstudo = false;
    const QString captura = aberto.capturarJanelas(dono, &semEstudo);
    if (!eu) return;
    if (semEstudo) {
        avisar(textoIdioma(QStringLiteral("Nenhuma janela aberta"), QStringLiteral("No window open")),
               textoIdioma(QStringLiteral("Abra um volume/projeto no visualizador antes de anexar as janelas."),
                           QStringLiteral("Open a volume/project in the viewer before attaching the windows.")));
        return;
    }
    // With a study open the capture may still be empty (nothing written,
    // or a layout whose joined image comes in several pages): telling the
    // user to open a volume would be wrong then.
    if (captura.isEmpty() || !QFileInfo(captura).isFile()) {
        avisar(textoIdioma(QString::fromUtf8("Captura não realizada"), QStringLiteral("Capture not made")),
               textoIdioma(QString::fromUtf8("Não foi possível capturar as janelas do visualizador."),
                           QStringLiteral("The viewer windows could not be captured.")));
        return;
    }
    m_anexosPendentesChat.append(captura);
    renderizarAnexosPendentesChatPaciente();
}

QFrame* CfrmProcessosWorkstation::criarChipAnexoPendenteChatPaciente(const QString& caminho, int indice) {
    auto* chip = new QFrame(m_barraAnexosPendentesChat);
    chip->setObjectName(QStringLiteral("chipAnexoPendenteChatPaciente"));
    chip->setFixedSize(56, 56);
    chip->setStyleSheet(
        QStringLiteral("QFrame#chipAnexoPendenteChatPaciente { background: #2e2e2e; border-radius: 8px; }"));
    chip->setToolTip(QFileInfo(caminho).fileName());
    auto* conteudo = new QLabel(chip);
    conteudo->setObjectName(QStringLiteral("conteudoChipAnexoChat"));
    conteudo->setTextFormat(Qt::PlainText);
    conteudo->setGeometry(0, 0, 56, 56);
    conteudo->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (ehArquivoImagem(caminho)) {
        // The user's own file; still decoded at the chip's size, through
        // the same size check as the cloud's pictures.
        QFile f(caminho);
        QImage img;
        if (f.size() <= kMaximoAnexoChat && f.open(QIODevice::ReadOnly))
            img = MiniaturasNuvem::decodificar(f.readAll(), 56);
        if (!img.isNull()) conteudo->setPixmap(arredondarMiniatura(QPixmap::fromImage(img), 56, 8));
        conteudo->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    } else {
        conteudo->setAlignment(Qt::AlignCenter);
        conteudo->setText(QFileInfo(caminho).suffix().left(4).toUpper());
        conteudo->setStyleSheet(
            QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7FD4EE, stop:1 "
                           "#0B6D8C); color: #06212E; font: 800 8pt \"Segoe UI\"; border-radius: 8px; }"));
    }
    auto* remover = new QLabel(QStringLiteral("×"), chip);
    remover->setObjectName(QStringLiteral("removerAnexoPendenteChat"));
    remover->setGeometry(38, 0, 18, 18);
    remover->setAlignment(Qt::AlignCenter);
    remover->setCursor(Qt::PointingHandCursor);
    remover->setToolTip(textoIdioma(QStringLiteral("Remover"), QStringLiteral("Remove")));
    remover->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(0,0,0,180); color: #E6E6E6; font: 700 9pt \"Segoe UI\"; "
                       "border-radius: 9px; }"));
    remover->setProperty("indiceAnexoPendenteChatPaciente", indice);
    remover->installEventFilter(this);
    remover->raise();
    return chip;
}

void CfrmProcessosWorkstation::renderizarAnexosPendentesChatPaciente() {
    if (!m_barraAnexosPendentesChat || !m_barraAnexosPendentesChat->layout()) return;
    QLayout* l = m_barraAnexosPendentesChat->layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_barraAnexosPendentesChat->setVisible(!m_anexosPendentesChat.isEmpty());
    auto* lh = static_cast<QHBoxLayout*>(l);
    for (int i = 0; i < m_anexosPendentesChat.size(); ++i)
        lh->addWidget(criarChipAnexoPendenteChatPaciente(m_anexosPendentesChat[i], i));
    lh->addStretch(1);
}

bool CfrmProcessosWorkstation::enviarAnexosPendentesComoMensagemChatPaciente(const QString& texto, QString* erro) {
    const QString base = urlBaseNuvem();
    if (base.isEmpty() || !m_txtUsuario || !m_txtSenha) return false;
    if (m_progressoEnvioChat) {
        m_progressoEnvioChat->setValue(0);
        m_progressoEnvioChat->show();
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    QPointer<QProgressBar> barra(m_progressoEnvioChat);
    QJsonObject resposta;
    QStringList naoAbertos;
    const QString endereco = base + QStringLiteral("/api/v1/Chat/PostEnviaAnexoGrupo/") +
                             QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual));
    const bool ok = enviarMultipartChatPaciente(endereco, m_anexosPendentesChat, m_txtUsuario->text(),
                                                m_txtSenha->text(), texto, barra, &resposta, erro, &naoAbertos);
    if (!eu) return false;
    if (barra) barra->hide();
    // The files that could not be read were not sent: the user is told
    // which, rather than led to believe the whole message went.
    if (ok && !naoAbertos.isEmpty())
        m_avisoEnvioChat = textoIdioma(QString::fromUtf8("Não enviado(s), não foi possível ler: %0"),
                                       QStringLiteral("Not sent, could not be read: %0"))
                               .replace(QLatin1String("%0"), naoAbertos.join(QStringLiteral(", ")));
    return ok;
}

bool CfrmProcessosWorkstation::enviarMultipartChatPaciente(const QString& endereco, const QStringList& caminhos,
                                                           const QString& email, const QString& senha,
                                                           const QString& legenda, QProgressBar* barra,
                                                           QJsonObject* resposta, QString* erro,
                                                           QStringList* naoAbertos) {
    auto* corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    corpo->append(parteTexto(QStringLiteral("email"), email));
    corpo->append(parteTexto(QStringLiteral("senha"), senha));
    if (!legenda.isEmpty()) corpo->append(parteTexto(QStringLiteral("legenda"), legenda));
    qint64 total = 0;
    int abertos = 0;
    for (int i = 0; i < caminhos.size(); ++i) {
        const qint64 tamanho = anexarArquivoMultipart(corpo, caminhos[i], i);
        if (tamanho < 0) {
            if (naoAbertos) naoAbertos->append(QFileInfo(caminhos[i]).fileName());
            continue;
        }
        total += tamanho;
        ++abertos;
    }
    if (abertos == 0) {
        delete corpo;
        if (erro)
            *erro = textoIdioma(QString::fromUtf8("Não foi possível abrir os arquivos selecionados."),
                                QStringLiteral("Could not open the selected files."));
        return false;
    }
    // A manager of its own, gone with this request.
    std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
    QNetworkReply* r = gerenciador->post(QNetworkRequest(QUrl(endereco)), corpo);
    corpo->setParent(r);
    QTimer ocioso;
    ocioso.setSingleShot(true);
    ocioso.setInterval(temposNuvem().envioAnexoChatMs);
    QPointer<QProgressBar> guardaBarra(barra);
    QEventLoop laco;
    bool esgotado = false;
    QObject::connect(&ocioso, &QTimer::timeout, &laco, [&] {
        esgotado = true;
        laco.quit();
    });
    QObject::connect(r, &QNetworkReply::uploadProgress, &laco, [&](qint64 enviados, qint64) {
        ocioso.start();
        if (!guardaBarra || total <= 0) return;
        const int pct = int(qBound<qint64>(0, enviados * 100 / total, 100));
        if (pct > guardaBarra->value()) guardaBarra->setValue(pct);
    });
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    ocioso.start();
    if (!r->isFinished()) laco.exec();
    ocioso.stop();
    QByteArray corpoResposta;
    if (!concluirEnvioChat(r, esgotado, &corpoResposta, erro)) return false;
    if (resposta) {
        const QJsonDocument d = ozra::plataforma::lerJson(corpoResposta);
        if (d.isObject()) *resposta = d.object();
    }
    return true;
}

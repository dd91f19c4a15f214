// What a click on the chat's pictures and files does: a picture opens in the
// image viewer (fetched into memory each time), any other attachment is
// downloaded once into the appointment's media folder and handed to the
// desktop from there.
//
// Everything here comes from the cloud: the appointment uid and the file
// names become path components only as safe names, so a download always
// lands inside the media folder; a file the desktop would run (a program, a
// script, a launcher) is never handed to it, only shown in its folder; a
// picture is decoded only after its header says a size within bounds.
#include "app/AreaTrabalho.h"
#include "app/CInteracaoUsuario.h"
#include "app/GerenciadorArquivos.h"
#include "app/Traducao.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/PastasNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "web/AcessoNuvem.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

/// Larger pictures are refused from their header, before any decoding.
constexpr qint64 kMaximoPixelsImagemChat = qint64(64) << 20;
/// Attachments beyond this are not downloaded, whatever size the cloud lists.
constexpr qint64 kMaximoDownloadAnexoChat = qint64(2) << 30;

// Takes both kinds of slash, whatever the platform: "fotos\a.png" gives "a.png". Without a slash
// lastIndexOf returns -1 and the whole name is kept; a trailing slash gives an empty string.
QString ultimoComponente(QString nome) {
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
}

/// The picture in `dados`, or a null image when its format is not one of
/// the picture formats the chat sends or its header gives no size or too
/// large a one.
QImage decodificarImagemChat(const QByteArray& dados) {
    // The byte limit is tested here as well as in the download, so the function holds its bounds
    // whoever calls it.
    if (dados.isEmpty() || dados.size() > CfrmProcessosWorkstation::kMaximoImagemChat) return QImage();
    QBuffer b;
    b.setData(dados);
    if (!b.open(QIODevice::ReadOnly)) return QImage();
    QImageReader leitor(&b);
    static const QList<QByteArray> kFormatos = {"png", "jpeg", "jpg", "bmp", "gif", "tiff", "tif"};
    // The reader's own idea of the format decides, not the attachment's extension; an unrecognised
    // format is empty and so not in the list.
    if (!kFormatos.contains(leitor.format().toLower())) return QImage();
    const QSize s = leitor.size();
    // The product is taken in 64 bits so that huge stated sides cannot overflow. 8192 x 8192 is
    // exactly the limit and passes; 8193 x 8192 is refused.
    if (!s.isValid() || s.isEmpty() || qint64(s.width()) * s.height() > kMaximoPixelsImagemChat) return QImage();
    QImage img;
    if (!leitor.read(&img)) return QImage();
    return img;
}

// Takes the title before the text, the reverse of mostrarAviso, so the two calls are not
// interchangeable.
void avisar(CInteracaoUsuario::Icone icone, const QString& titulo, const QString& texto) {
    mostrarAviso(icone, texto, titulo);
}

}  // namespace

// The result ends in a slash, so callers append the file name directly.
QString CfrmProcessosWorkstation::pastaMidiaChat(const QString& uid) {
    const QString nome = ozra::plataforma::nomeArquivoSeguro(uid.trimmed());
    return pastaDicomPadrao() + QLatin1Char('/') + nome + QStringLiteral("/chat_midia/");
}

// Runs four tests, and one hit is enough: permission bits, suffix, first bytes, then MIME type. A
// file that is missing or cannot be read is still judged by its name.
bool CfrmProcessosWorkstation::ehArquivoExecutavel(const QString& caminho) {
    const QFileInfo fi(caminho);
    if (fi.exists() && (fi.permissions() & (QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther)))
        return true;
    static const QStringList kSufixos = {QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("sh"),
                                         QStringLiteral("bash"),    QStringLiteral("run"),      QStringLiteral("exe"),
                                         QStringLiteral("com"),     QStringLiteral("bat"),      QStringLiteral("cmd"),
                                         QStringLiteral("msi"),     QStringLiteral("scr"),      QStringLiteral("jar"),
                                         QStringLiteral("so"),      QStringLiteral("bin"),      QStringLiteral("elf")};
    if (kSufixos.contains(fi.suffix().toLower())) return true;
    QFile f(caminho);
    QByteArray inicio;
    // If the file cannot be opened, inicio stays empty and the tests on its first bytes find
    // nothing.
    if (f.open(QIODevice::ReadOnly)) inicio = f.read(4096);
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // ELF is one. The desktop entry header is searched for anywhere in the block, since comment
    // lines may come before it.
    if (inicio.startsWith("\x7f"
                          "ELF") ||
        inicio.startsWith("#!") || inicio.startsWith("MZ") || inicio.contains("[Desktop Entry]"))
        return true;
    static const char* const kTipos[] = {
        "application/x-executable", "application/x-sharedlib",   "application/x-pie-executable",
        "application/x-desktop",    "application/x-shellscript", "application/x-ms-dos-executable",
        "application/x-msdownload", "application/x-msi",         "application/x-java-archive",
        "application/x-appimage",   "application/vnd.appimage",  "application/x-executable-script"};
    const QMimeDatabase banco;
    // The type is looked up once by name and once by content, so a misleading extension does not
    // hide what the bytes show. inherits() also matches types derived from the listed ones.
    for (const QMimeType& tipo :
         {banco.mimeTypeForFile(fi, QMimeDatabase::MatchExtension), banco.mimeTypeForData(inicio)})
        for (const char* t : kTipos)
            if (tipo.inherits(QLatin1String(t))) return true;
    return false;
}

// Shrinks to fit within 85% of the screen and never enlarges. On 1920 x 1080 the bound is 1632 x
// 918, so a 4000 x 3000 picture becomes 1224 x 918, while an 800 x 600 one keeps its size.
QSize CfrmProcessosWorkstation::tamanhoVisualizadorImagem(const QSize& imagem, const QSize& disponivel) {
    const QSize maximo(qRound(disponivel.width() * 0.85), qRound(disponivel.height() * 0.85));
    if (imagem.width() <= maximo.width() && imagem.height() <= maximo.height()) return imagem;
    return imagem.scaled(maximo, Qt::KeepAspectRatio);
}

// The widget's dynamic properties say what was clicked, and the first one that applies decides.
// True means the release was consumed; false leaves it to normal handling.
bool CfrmProcessosWorkstation::tratarCliqueMidia(QObject* o, QEvent* e) {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    const Qt::MouseButton botao = static_cast<QMouseEvent*>(e)->button();
    // Every action is queued: each may run a local loop or a modal dialog,
    // and the thread's redraw may delete the widget this event is for.
    const QVariant pasta = o->property("pastaArquivoPaciente");
    // Only folders insist on the left button; with another button the checks below still run.
    if (pasta.isValid() && botao == Qt::LeftButton) {
        QTimer::singleShot(0, this, [this, p = pasta.toString()] { abrirPastaArquivos(p); });
        return true;
    }
    const QVariant anexo = o->property("idAnexoChatPaciente");
    if (anexo.isValid()) {
        QTimer::singleShot(0, this, [this, id = anexo.toLongLong()] { abrirAnexoChatPaciente(id); });
        return true;
    }
    const QVariant imagem = o->property("urlImagemPosicaoChatPaciente");
    if (imagem.isValid()) {
        // A position has only an address, so an attachment is made up around it to reuse the
        // viewer. Its name becomes the window title and the file name suggested when saving.
        SAnexoChat a;
        a.nomeArquivo = textoIdioma(QString::fromUtf8("posição.jpg"), QStringLiteral("position.jpg"));
        a.extensao = QStringLiteral("jpg");
        a.link = imagem.toString();
        QTimer::singleShot(0, this, [this, a] { visualizarImagemChatPaciente(a); });
        return true;
    }
    const QVariant indice = o->property("indiceAnexoPendenteChatPaciente");
    if (indice.isValid()) {
        const int i = indice.toInt();
        if (i >= 0 && i < m_anexos->pendentes().size())
            QTimer::singleShot(0, this, [this, i, caminho = m_anexos->pendentes()[i]] {
                // Both index and path go to remover because the pending list may have changed
                // between the click and this queued call. The list is redrawn only when something
                // was removed.
                if (m_anexos->remover(i, caminho)) renderizarAnexosPendentesChatPaciente();
            });
        // An index out of range is consumed too, with nothing queued.
        return true;
    }
    return false;
}

// Matches are copied out first: opening one can run an event loop in which the conversation is
// updated, and a loop over its own lists would then be left on stale data. An unknown id does
// nothing.
void CfrmProcessosWorkstation::abrirAnexoChatPaciente(qint64 id) {
    QList<SAnexoChat> achados;
    for (const SMensagemChat& m : qAsConst(m_conversa.estado().mensagens))
        for (const SAnexoChat& a : m.anexos)
            if (a.idAnexo == id) achados.append(a);
    QPointer<CfrmProcessosWorkstation> eu(this);
    for (const SAnexoChat& a : qAsConst(achados)) {
        // The previous attachment may have kept a dialog or download running long enough for the
        // window to be destroyed.
        if (!eu) return;
        // Only the extension is known to matter, so a dummy stem makes it a file name: "png" is
        // tested as "x.png".
        if (ehArquivoImagem(QStringLiteral("x.") + a.extensao)) {
            visualizarImagemChatPaciente(a);
            continue;
        }
        // Pictures need no folder and were handled above; a file without a current appointment has
        // nowhere to go, and the loop ends here.
        if (m_uidAtendimentoAtual.isEmpty()) return;
        // The id in front keeps attachments with equal names apart: id 42 with "docs/laudo.pdf"
        // goes in as "42_laudo.pdf".
        const QString nome = ozra::plataforma::nomeArquivoSeguro(QString::number(a.idAnexo) + QLatin1Char('_') +
                                                                 ultimoComponente(a.nomeArquivo));
        const QString caminho = pastaMidiaChat(m_uidAtendimentoAtual) + nome;
        // Presence alone counts as downloaded. Deleting the file makes the next click fetch it
        // again.
        if (QFileInfo(caminho).isFile())
            abrirArquivoLocalChat(caminho);
        else
            baixarAnexoChatPaciente(a, caminho);
    }
}

// Fresh downloads and files kept from earlier both pass through here, so the executable test is
// repeated at each opening, with the content on disk to read.
void CfrmProcessosWorkstation::abrirArquivoLocalChat(const QString& caminho) {
    if (ehArquivoExecutavel(caminho))
        mostrarNoGerenciadorArquivos(caminho);
    else
        abrirUrlDesktop(QUrl::fromLocalFile(caminho));
}

void CfrmProcessosWorkstation::baixarAnexoChatPaciente(const SAnexoChat& a, const QString& caminho) {
    const QString pasta = caminho.left(caminho.lastIndexOf(QLatin1Char('/')));
    const QString raiz = pastaDicomPadrao();
    // The order matters: the path is checked before mkpath, so no folder is created outside the
    // root, and the folder is checked again once it exists.
    if (!ozra::plataforma::caminhoDentroDe(raiz, caminho) || !QDir().mkpath(pasta) ||
        !ozra::plataforma::caminhoDentroDe(raiz, pasta)) {
        mostrarStatusChat(textoIdioma(QStringLiteral("Falha ao baixar o anexo. Tente novamente."),
                                      QStringLiteral("Failed to download the attachment. Please try again.")));
        return;
    }
    // Held weakly, because the bar can be destroyed while events are processed during the
    // download.
    QPointer<QProgressBar> barra(m_progressoEnvioChat);
    if (barra) {
        barra->setValue(0);
        barra->show();
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    // Lets the bar appear before the transfer starts. It may also run handlers that destroy the
    // window, hence the test right after.
    QCoreApplication::processEvents();
    if (!eu) return;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        // The listed size is kept between the two constants: a listed 0 gives kMaximoAnexoChat, a
        // listed 3 GiB gives 2 GiB.
        const qint64 limite = qBound(kMaximoAnexoChat, a.tamanho, kMaximoDownloadAnexoChat);
        // Without a listed size, the limit is passed in its place as the expected size.
        ok = baixarArquivoComProgresso(
            a.link, caminho, raiz, 0, a.tamanho > 0 ? a.tamanho : limite,
            [barra](int p) {
                if (barra) barra->setValue(p);
            },
            nullptr, limite);
        if (!eu) return;
        if (barra) barra->hide();
        if (ok) {
            abrirArquivoLocalChat(caminho);
        } else {
            mostrarStatusChat(textoIdioma(QStringLiteral("Falha ao baixar o anexo. Tente novamente."),
                                          QStringLiteral("Failed to download the attachment. Please try again.")));
        }
    }
}

// Fetches and decodes the picture, then shows it in a modal dialog with the chat's polling paused.
// A refused address, a failed download and a refused picture all end in the same error message.
void CfrmProcessosWorkstation::visualizarImagemChatPaciente(const SAnexoChat& a) {
    QPointer<CfrmProcessosWorkstation> eu(this);
    GuardaOcupado guarda(this);
    QByteArray bytes;
    // Only the cloud's own hosts: the address is message text.
    const QString armazenamento = urlArmazenamentoNuvem();
    const QString base = urlBaseNuvem();
    // The slash after each prefix matters: without it, a longer host name that merely begins with
    // the same text would match. An empty prefix is skipped, as it would match links starting with
    // a slash. If neither matches, bytes stays empty and decoding gives a null image.
    if ((!armazenamento.isEmpty() && a.link.startsWith(armazenamento + QLatin1Char('/'))) ||
        (!base.isEmpty() && a.link.startsWith(base + QLatin1Char('/'))))
        bytes = baixarBytes(a.link, 8000, kMaximoImagemChat);
    // The window may have been destroyed during the download, so no member is touched before this
    // test.
    if (!eu) return;
    const QImage img = decodificarImagemChat(bytes);
    if (img.isNull()) {
        avisar(CInteracaoUsuario::Icone::Critico, textoIdioma(QStringLiteral("Erro"), QStringLiteral("Error")),
               textoIdioma(QString::fromUtf8("Não foi possível carregar a imagem."),
                           QStringLiteral("Could not load the image.")));
        return;
    }
    // The dialog is a child of this window and goes with it; the weak pointer then turns null
    // instead of dangling.
    QPointer<QDialog> dialogo(new QDialog(this));
    dialogo->setObjectName(QStringLiteral("visualizadorImagemChat"));
    // The received bytes go along with the decoded picture, so that saving writes the original and
    // not the scaled copy.
    montarVisualizadorImagemChat(dialogo, a, bytes, QPixmap::fromImage(img));
    QPointer<QTimer> poll(m_timerPollChat);
    // Remembered so that a timer that was already stopped is not started when the viewer closes.
    const bool pollAtivo = poll && poll->isActive();
    if (pollAtivo) poll->stop();
    executarDialogo(dialogo);
    if (!eu) return;
    delete dialogo.data();
    // The user may have left the patient screen while the dialog ran, and polling must not resume
    // there.
    if (pollAtivo && poll && telaAtual() == Tela::Paciente) iniciarTimer(poll);
}

void CfrmProcessosWorkstation::montarVisualizadorImagemChat(QDialog* d, const SAnexoChat& a, const QByteArray& bytes,
                                                            const QPixmap& imagem) {
    d->setWindowTitle(a.nomeArquivo);
    d->setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(d);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    QScreen* tela = screen();
    if (!tela) tela = QGuiApplication::primaryScreen();
    const QSize disponivel = tela ? tela->availableGeometry().size() : QSize(1024, 768);
    const QSize tamanho = tamanhoVisualizadorImagem(imagem.size(), disponivel);
    // A picture that already fits is shown as it is, without a needless resampling.
    const QPixmap mostrada =
        tamanho == imagem.size() ? imagem : imagem.scaled(tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto* rotulo = new QLabel(d);
    rotulo->setObjectName(QStringLiteral("imagemVisualizadorChat"));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setStyleSheet(QStringLiteral("QLabel { background: #000000; }"));
    rotulo->setPixmap(mostrada);
    l->addWidget(rotulo, 1);
    auto* barra = new QFrame(d);
    barra->setObjectName(QStringLiteral("barraVisualizadorImagemChat"));
    barra->setFixedHeight(50);
    barra->setStyleSheet(QStringLiteral("QFrame { background: #1e1e1e; border-top: 1px solid #000000; }"));
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(10, 8, 10, 8);
    lb->setSpacing(8);
    lb->addStretch(1);
    QPushButton* baixar =
        criarBotao(textoIdioma(QStringLiteral("Baixar imagem"), QStringLiteral("Download image")), barra, true);
    baixar->setObjectName(QStringLiteral("btnBaixarImagemChat"));
    lb->addWidget(baixar);
    QPushButton* fechar = criarBotao(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), barra, false);
    fechar->setObjectName(QStringLiteral("btnFecharImagemChat"));
    lb->addWidget(fechar);
    l->addWidget(barra);
    connect(fechar, &QPushButton::clicked, d, &QDialog::reject);
    QPointer<QDialog> guardado(d);
    // The lambda keeps its own copies of the attachment and bytes, so saving needs no second
    // download.
    connect(baixar, &QPushButton::clicked, this, [this, guardado, a, bytes] {
        if (guardado) salvarImagemChatComo(guardado, a, bytes);
    });
    // The bar's height is added to the picture's: 1224 x 918 gives a dialog of 1224 x 968.
    d->resize(mostrada.width(), mostrada.height() + barra->height());
}

// Writes the bytes as received, so the picture's format stays the same whatever extension the user
// types.
void CfrmProcessosWorkstation::salvarImagemChatComo(QDialog* d, const SAnexoChat& a, const QByteArray& bytes) {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = d;
    pedido.titulo = textoIdioma(QStringLiteral("Salvar imagem como..."), QStringLiteral("Save image as..."));
    // Carries a full path, the home folder plus the suggested file name, not just a folder.
    pedido.pasta =
        QDir::homePath() + QLatin1Char('/') + ozra::plataforma::nomeArquivoSeguro(ultimoComponente(a.nomeArquivo));
    const QString destino = escolherArquivoSalvarUsuario(pedido);
    // An empty path means no destination was chosen, so it ends without a message.
    if (destino.isEmpty()) return;
    // Through a temporary file and a rename: a failed write leaves the file
    // it would replace as it was.
    if (ozra::plataforma::gravarArquivoSeguro(destino, bytes))
        avisar(CInteracaoUsuario::Icone::Informacao, textoIdioma(QStringLiteral("Sucesso"), QStringLiteral("Success")),
               textoIdioma(QStringLiteral("Imagem salva com sucesso."), QStringLiteral("Image saved successfully.")));
    else
        avisar(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("Erro"), QStringLiteral("Error")),
               textoIdioma(QStringLiteral("Falha ao salvar a imagem."), QStringLiteral("Failed to save the image.")));
}

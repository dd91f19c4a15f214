// Asking the maker's support service for help from the main window: the
// screens photographed into the support folder, the first picture uploaded
// and the request page opened on the desktop with the upload's answer; the
// tray's message page, the update check (the manual one and the one at
// start-up) and the version label's beta marker.

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/GravacaoImagem.h"
#include "app/IdentificacaoInstalacao.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "mainwindow/ui/MarcadorBeta.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/TelasSuporte.h"
#include "web/Atualizacao.h"
#include "web/CAtualizador.h"
#include "web/EnderecoWeb.h"
#include "web/EnvioArquivo.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

TelasSuporte& telasInstaladas() {
    static TelasSuporte telas;
    return telas;
}

void avisarSuporteNaoConfigurado() {
    gravarLog(QStringLiteral("[OzraDxViewer] Servico de suporte nao configurado (EnderecoServicoDados)"));
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("O serviço de suporte não está configurado: nada foi capturado nem "
                                            "enviado."),
                             QStringLiteral("The support service is not configured: nothing was captured or sent.")));
}

/// A page of the support service; invalid when the service is not configured.
QUrl paginaSuporte(const QString& pagina) {
    return enderecoPaginaServico(QUZ3dView::baseServicoSuporte(), pagina);
}

/// A query of encoded pairs: every value travels as one value, whatever it
/// holds ("&", "=", "+", "#" and spaces all encoded), so a text the service
/// answered cannot add parameters of its own.
QString consulta(std::initializer_list<std::pair<const char*, QString>> pares) {
    QStringList partes;
    for (const auto& [chave, valor] : pares)
        partes << QLatin1String(chave) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(valor));
    return partes.join(QLatin1Char('&'));
}

}  // namespace

TelasSuporte instalarTelasSuporte(TelasSuporte telas) {
    TelasSuporte anterior = telasInstaladas();
    telasInstaladas() = std::move(telas);
    return anterior;
}

QList<QSize> tamanhosTelasSuporte() {
    if (telasInstaladas().tamanhos) return telasInstaladas().tamanhos();
    QList<QSize> tamanhos;
    for (const QScreen* tela : QGuiApplication::screens()) tamanhos << tela->geometry().size();
    return tamanhos;
}

QPixmap capturarTelaSuporte(const QRect& area) {
    if (telasInstaladas().capturar) return telasInstaladas().capturar(area);
    QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->grabWindow(0, area.x(), area.y(), area.width(), area.height()) : QPixmap();
}

QString QUZ3dView::baseServicoSuporte() {
    return enderecoServicoDados();
}

QString QUZ3dView::pastaSuporte() {
    return QDir(configuracaoGlobal()->pastaBase).filePath(QStringLiteral("suporte"));
}

QString QUZ3dView::sendfile(int tipo, QString* url, QString* arq, bool abrir) {
    QUrl destino;
    if (url) {
        destino = QUrl(url->trimmed());
        if (!enderecoWebValido(destino)) {
            gravarLog(QStringLiteral("[OzraDxViewer] Endereco de envio invalido: %1").arg(*url));
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("O endereço de envio não é válido: %1"),
                                     QStringLiteral("The upload address is not valid: %1"))
                             .arg(*url));
            return QString();
        }
    } else {
        destino = paginaSuporte(QStringLiteral("cli/p/upload.aspx"));
        if (!destino.isValid()) {
            avisarSuporteNaoConfigurado();
            return QString();
        }
        destino.setQuery(
            consulta(
                {{"maquina", identificadorInstalacao()}, {"f", QStringLiteral("novo")}, {"t", QStringLiteral("1")}}),
            QUrl::StrictMode);
    }
    const QString arquivo = arq ? *arq : QDir(pastaSuporte()).filePath(QStringLiteral("tela1.jpg"));
    const QString resposta = enviarArquivoFormulario(destino, arquivo);
    if (!abrir) return resposta;

    QUrl pagina = paginaSuporte(QStringLiteral("cli/p/solicitarSuporte.aspx"));
    if (!pagina.isValid()) {
        avisarSuporteNaoConfigurado();
        return resposta;
    }
    pagina.setQuery(consulta({{"maquina", identificadorInstalacao()},
                              {"s", QString::number(kCodigoProduto)},
                              {"tipo", QString::number(tipo)},
                              {"tela", resposta}}),
                    QUrl::StrictMode);
    if (!abrirUrlDesktop(pagina))
        gravarLog(QStringLiteral("[OzraDxViewer] Pagina de suporte nao aberta: %1").arg(pagina.toString()));
    return resposta;
}

void QUZ3dView::solicitarSuporte(int tipo) {
    // Nothing of the screen is taken while there is nowhere to send it.
    if (!paginaSuporte(QStringLiteral("cli/p/upload.aspx")).isValid()) {
        avisarSuporteNaoConfigurado();
        return;
    }
    const QDir pasta(pastaSuporte());
    if (!QDir().mkpath(pasta.path()))
        gravarLog(QStringLiteral("[OzraDxViewer] Pasta de suporte nao criada: %1").arg(pasta.path()));
    int x = 0;
    int n = 0;
    for (const QSize& tamanho : tamanhosTelasSuporte()) {
        const QString nome = pasta.filePath(QStringLiteral("tela%1.jpg").arg(++n));
        // A picture of an earlier request never goes out in place of a grab
        // that failed now.
        QFile::remove(nome);
        if (!gravarImagemSegura(capturarTelaSuporte(QRect(QPoint(x, 0), tamanho)).toImage(), nome, "JPG", 99))
            gravarLog(QStringLiteral("[OzraDxViewer] Tela de suporte nao gravada: %1").arg(nome));
        x += tamanho.width();
    }
    sendfile(tipo, nullptr, nullptr, true);
}

void aplicarMarcadorBeta(QLabel* rotulo) {
    if (!rotulo) return;
    rotulo->setText(QCoreApplication::applicationVersion());
    if (configuracaoGlobal()->valor(QStringLiteral("ExisteAtualizacaoBeta")) != QLatin1String("S")) return;
    rotulo->setText(QCoreApplication::applicationVersion() + QLatin1Char('*'));
    rotulo->setToolTip(
        textoIdioma(QStringLiteral("Versão Beta Disponível "), QStringLiteral("Beta Version Available ")));
    rotulo->setStyleSheet(QStringLiteral("QLabel { color : yellow; }"));
}

namespace {

/// While alive, the update's wait notice shows over `janela` (unless a
/// notice is installed already).
class AvisoAtualizacao {
public:
    explicit AvisoAtualizacao(QWidget* janela) : m_anterior(instalarAmbienteAtualizacao({})) {
        AmbienteAtualizacao a = m_anterior;
        if (!a.aguardar)
            a.aguardar = [janela](const QString& texto) -> std::function<void()> {
                QPointer<QDialog> aviso = mostrarAguarde(janela, texto);
                return [aviso] {
                    if (aviso) aviso->close();
                };
            };
        instalarAmbienteAtualizacao(std::move(a));
    }
    ~AvisoAtualizacao() { instalarAmbienteAtualizacao(std::move(m_anterior)); }
    AvisoAtualizacao(const AvisoAtualizacao&) = delete;
    AvisoAtualizacao& operator=(const AvisoAtualizacao&) = delete;

private:
    AmbienteAtualizacao m_anterior;
};

}  // namespace

void verificarAtualizacaoJanela(QWidget* janela) {
    const AvisoAtualizacao aviso(janela);
    QPointer<QWidget> alvo(janela);
    verificarAtualizacaoInicio(QCoreApplication::applicationVersion(), [alvo] {
        if (alvo) aplicarMarcadorBeta(alvo->findChild<QLabel*>(QStringLiteral("lblVersao")));
    });
}

void QUZ3dView::verificarAtualizacao_UI() {
    configuracaoGlobal()->listaTraducao();
    restaurarTraducaoRecurso();
    const AvisoAtualizacao aviso(this);
    atualizarAplicativo(false);
    // The folder deployment says nothing to the user: what it refused is in
    // its error text, which the window does not ask for.
    CAtualizador::verificar(configuracaoGlobal()->caminhoLocal(QStringLiteral("c:/quz/ozradx7/bin")),
                            QStringLiteral("ozradx"), QStringLiteral("7.0"));
}

void QUZ3dView::messageClicked() {
    const QUrl pagina = paginaSuporte(QStringLiteral("cli/p/CentralMsg.aspx"));
    if (!pagina.isValid()) {
        avisarSuporteNaoConfigurado();
        return;
    }
    if (!abrirUrlDesktop(pagina))
        gravarLog(QStringLiteral("[OzraDxViewer] Pagina de mensagens nao aberta: %1").arg(pagina.toString()));
}

void QUZ3dView::iconActivated(int) {
    showNormal();
    raise();
    activateWindow();
}

/*
 * Finds out whether a newer version is published and installs it, with a signature check against
 * the configured certificate before a downloaded file is used. The start-up check asks the version
 * service, writes the result into the session settings and lets the user choose a path. One path
 * starts the core updater and leaves the program; the other, also taken when the updater is
 * refused or does not start, downloads the program file, verifies it, backs up the current one and
 * renames the new one over it. Paths, waiting notice and exit go through a replaceable
 * environment.
 */
#include "web/Atualizacao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/IdentificacaoInstalacao.h"
#include "app/Log.h"
#include "app/ProcessoExterno.h"
#include "app/Traducao.h"
#include "platform/AssinaturaPacote.h"
#include "platform/GravacaoSegura.h"
#include "web/CDownloadDados.h"
#include "web/DownloadArquivo.h"
#include "web/EnderecoWeb.h"
#include "web/RequisicaoHttp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <utility>

using ozra::plataforma::MotivoAssinatura;
using ozra::plataforma::VerificacaoAssinatura;

namespace {

// One instance for the whole process, created at first use. An empty hook in it means the default
// behaviour, so each hook is tested before it is called.
AmbienteAtualizacao& ambiente() {
    static AmbienteAtualizacao a;
    return a;
}

QString programaAtual() {
    return ambiente().programa ? ambiente().programa() : QCoreApplication::applicationFilePath();
}

// By default this only asks the event loop to end and then returns, so callers must return
// themselves after it.
void pedirSaida(int codigo) {
    if (ambiente().sair)
        ambiente().sair(codigo);
    else
        QCoreApplication::exit(codigo);
}

// A missing or non-numeric part counts as 0, so "7.x" reads as 7, 0, 0, 0 and versions of
// different lengths can be compared.
int parteVersao(const QStringList& partes, int i) {
    if (i >= partes.size()) return 0;
    bool ok = false;
    const int v = partes.at(i).toInt(&ok);
    return ok ? v : 0;
}

void valorSessao(const char* chave, const QString& valor) {
    configuracaoGlobal()->gravarValor(QLatin1String(chave), valor, false);
}

QString simNao(bool v) {
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

/// Why nothing was installed, for the user.
QString textoMotivo(const VerificacaoAssinatura& v) {
    // A missing certificate is a matter of configuration, not of the file, so it gets a whole
    // sentence of its own and skips the "refused" frame built below.
    if (v.motivo == MotivoAssinatura::SemCertificado)
        return textoIdioma(QStringLiteral("As atualizações precisam de um certificado de assinatura configurado "
                                          "(CertificadoAtualizacao): nenhuma atualização foi aplicada."),
                           QStringLiteral("Updates need a configured signing certificate (CertificadoAtualizacao): "
                                          "no update was applied."));
    QString motivo;
    switch (v.motivo) {
        case MotivoAssinatura::CertificadoIlegivel:
            motivo = textoIdioma(QStringLiteral("o certificado configurado não pôde ser lido"),
                                 QStringLiteral("the configured certificate could not be read"));
            break;
        case MotivoAssinatura::ArquivoIlegivel:
            motivo = textoIdioma(QStringLiteral("o arquivo baixado não pôde ser lido"),
                                 QStringLiteral("the downloaded file could not be read"));
            break;
        case MotivoAssinatura::SemAssinatura:
            motivo =
                textoIdioma(QStringLiteral("o arquivo não está assinado"), QStringLiteral("the file is not signed"));
            break;
        // Takes every reason without a case above, so a reason added to the enumeration later is
        // reported as a signature mismatch until it gets its own text.
        default:
            motivo = textoIdioma(QStringLiteral("a assinatura não confere com o certificado configurado"),
                                 QStringLiteral("the signature does not match the configured certificate"));
            break;
    }
    return textoIdioma(QStringLiteral("A atualização foi recusada: %1. Nada foi instalado."),
                       QStringLiteral("The update was refused: %1. Nothing was installed."))
        .arg(motivo);
}

void avisarFalha(const QString& texto) {
    gravarLog(QStringLiteral("[OzraDxViewer] Atualizacao nao aplicada: ") + texto);
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto);
}

QString textoFalhaDownload() {
    return textoIdioma(QStringLiteral("Não foi possível baixar a atualização: nada foi instalado."),
                       QStringLiteral("The update could not be downloaded: nothing was installed."));
}

QString textoPastaSemEscrita() {
    return textoIdioma(QStringLiteral("A pasta do programa não permite escrita: nada foi instalado."),
                       QStringLiteral("The program folder is not writable: nothing was installed."));
}

// The certificate setting is read at each check, so a changed setting applies from the next file
// on.
VerificacaoAssinatura verificar(const QString& arquivo) {
    return ozra::plataforma::verificarAssinaturaArquivo(arquivo, certificadoAtualizacao());
}

/// A download into `alvo` that lands only when its signature verified; the
/// program folder sees nothing of a refused file.
bool baixarVerificado(const QString& url, const QString& alvo) {
    const auto baixador = [](const QString& endereco, const QString& caminho) {
        return int(requisicaoWeb(endereco, caminho, 0));
    };
    // Only valid or not valid passes through here; the reason for a refusal is lost. Code that
    // needs the reason calls verificar itself.
    const auto validador = [](const QString& caminho) { return verificar(caminho).valida(); };
    // An empty address, which enderecoArquivoAtualizador gives when the service address is
    // invalid, fails here without a request.
    return url.isEmpty() ? false : baixarValidarSubstituir(url, alvo, baixador, validador);
}

QString caminhoBiblioteca(const QString& atualizador) {
    QString b = atualizador;
    // The library lies beside the updater, and only the file name is swapped, in any case:
    // "/opt/app/QUZCoreUpdate.exe" gives "/opt/app/QUZFxUpdate.dll".
    b.replace(QStringLiteral("quzcoreupdate.exe"), QStringLiteral("QUZFxUpdate.dll"), Qt::CaseInsensitive);
    return b;
}

QString enderecoArquivoAtualizador(const QString& nome, const QString& selo) {
    QUrl url = enderecoPaginaServico(enderecoServicoDownload(), QStringLiteral("install/diversos/%1.deploy").arg(nome));
    if (!url.isValid()) return QString();
    return comConsulta(url, QStringLiteral("x=3&dt=222-") + selo).toString(QUrl::FullyEncoded);
}

/// The executable bit, given only to a file that verified just now.
bool tornarExecutavel(const QString& caminho) {
    QFile f(caminho);
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

/// Hands the update to the core updater: both its files verified now, the
/// updater made executable and started with the program name and "beta".
bool entregarAoAtualizadorCentral(const QString& atualizador, VerificacaoAssinatura& recusa) {
    // Both files are verified at every hand-over, since they may have been in the folder since an
    // earlier run and not come from a download just made.
    const VerificacaoAssinatura v = verificar(atualizador);
    const VerificacaoAssinatura vb = verificar(caminhoBiblioteca(atualizador));
    if (!v.valida() || !vb.valida()) {
        // When both files are refused, the updater's own reason is the one reported.
        recusa = v.valida() ? vb : v;
        gravarLog(QStringLiteral("[OzraDxViewer] Atualizador central recusado: ") + recusa.detalhe);
        return false;
    }
    if (!tornarExecutavel(atualizador)) return false;
    PedidoProcesso pedido;
    pedido.programa = atualizador;
    pedido.argumentos = QStringList{configuracaoGlobal()->nomeProduto, QStringLiteral("beta")};
    // Success means that the process started; its exit code plays no part. A false result sends
    // atualizarAplicativo on to the direct update.
    const ResultadoProcesso r = executarProcesso(pedido);
    if (!r.iniciado) gravarLog(QStringLiteral("[OzraDxViewer] Atualizador central nao iniciado: ") + r.erro);
    return r.iniciado;
}

/// Replaces the program file by `novo`: the backup is made and checked
/// first, ".bak" kept by a copy, and the new file written beside the
/// program and renamed over it, so a program file exists at every moment.
/// Empty on success, else the text for the user.
QString substituirPrograma(const QString& programa, const QString& novo) {
    // The order matters: until the final rename the program file is only read, so each earlier
    // failure leaves the installed program as it was, with at most extra backup files beside it.
    const QFileInfo info(programa);
    const QString pasta = info.absolutePath();
    const QString backup =
        QStringLiteral("%1/BK_%2")
            .arg(pasta, QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss")));
    const QString copia = QDir(backup).filePath(info.fileName());
    QString erro;
    // The size comparison also counts a copy that reported success but came out shorter or longer
    // as a failed backup, and the replacement stops before anything else is written.
    if (!QDir().mkpath(backup) || !ozra::plataforma::copiarArquivoSeguro(programa, copia, true, &erro) ||
        QFileInfo(copia).size() != info.size()) {
        gravarLog(QStringLiteral("[OzraDxViewer] Copia de seguranca do programa falhou: ") + erro);
        return textoPastaSemEscrita();
    }
    if (!ozra::plataforma::copiarArquivoSeguro(programa, programa + QStringLiteral(".bak"), true, &erro)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Copia .bak do programa falhou: ") + erro);
        return textoPastaSemEscrita();
    }
    // The temporary file must be in the program's own folder: rename(2) works only within one file
    // system, and the download may lie on another.
    const QString temporario = QDir(pasta).filePath(QStringLiteral(".%1.novo").arg(info.fileName()));
    // Clears what an interrupted earlier run may have left under this fixed name.
    QFile::remove(temporario);
    // The new file takes over the current program's permissions plus the owner's executable bit.
    // This comes before the rename, so the file under the program's name can be started from its
    // first moment.
    if (!ozra::plataforma::copiarArquivoSeguro(novo, temporario, true, &erro) ||
        !QFile(temporario).setPermissions(QFile(programa).permissions() | QFileDevice::ExeOwner)) {
        QFile::remove(temporario);
        gravarLog(QStringLiteral("[OzraDxViewer] Novo programa nao gravado: ") + erro);
        return textoPastaSemEscrita();
    }
    // rename(2) replaces the program in one step; QFile::rename would not
    // replace an existing file.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(programa).constData()) != 0) {
        QFile::remove(temporario);
        return textoPastaSemEscrita();
    }
    return QString();
}

}  // namespace

// Returns the environment that was in place, so a caller can put it back later by passing it in
// again.
AmbienteAtualizacao instalarAmbienteAtualizacao(AmbienteAtualizacao novo) {
    return std::exchange(ambiente(), std::move(novo));
}

QString certificadoAtualizacao() {
    return configuracaoGlobal()->valor(QStringLiteral("CertificadoAtualizacao")).trimmed();
}

// Reads two kinds of answer: a JSON object with the version fields, or plain text holding the
// keyword. An answer that is neither, an empty one included, yields empty fields and avisoTexto at
// its default, which the caller treats as no newer version.
RespostaVersao lerRespostaVersao(const QByteArray& corpo) {
    RespostaVersao r;
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    if (!doc.isObject()) {
        const QString texto = QString::fromUtf8(corpo);
        // The keyword is accepted in any case, so its position is kept as the fallback for the
        // exact-case search that follows.
        const int pos = texto.indexOf(QStringLiteral("atualizar_versao"), 0, Qt::CaseInsensitive);
        if (pos >= 0) {
            r.avisoTexto = true;
            // The text in front of the keyword as it is written (exact case).
            const int exato = texto.indexOf(QStringLiteral("atualizar_versao"));
            // For "Versao 7.2.ATUALIZAR_VERSAO" the exact search finds nothing and `pos` is 11, so
            // the text is cut to "Versao 7.2." and the loop below takes off the final dot, leaving
            // "Versao 7.2".
            QString msg = texto.left(exato >= 0 ? exato : pos);
            while (msg.endsWith(QLatin1Char('.'))) msg.chop(1);
            r.mensagem = msg;
            return r;
        }
    }
    // For a body that is not a JSON object this object is empty, and a missing or non-string field
    // reads as an empty string.
    const QJsonObject o = doc.object();
    r.versaoRelease = o.value(QStringLiteral("versaoRelease")).toString();
    r.versaoBeta = o.value(QStringLiteral("versaoBeta")).toString();
    r.data = o.value(QStringLiteral("data")).toString();
    return r;
}

bool versaoMaisNova(const QString& atual, const QString& candidata) {
    const QStringList a = atual.split(QLatin1Char('.'));
    const QStringList c = candidata.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        const int va = parteVersao(a, i);
        const int vc = parteVersao(c, i);
        if (va < vc) return true;
        if (va > vc) return false;
    }
    return false;
}

// Asks the service once and leaves the result in two places: the session settings, and `texto`,
// which is appended to and not cleared. The return value speaks of the release version only; a
// newer beta shows up just in ExisteAtualizacaoBeta.
bool verificarNovaVersao(const QString& atual, QString* texto) {
    QString corpo;
    const QUrl url = enderecoPaginaServico(enderecoServicoVersao(),
                                           QStringLiteral("cli/api/mobile/clientes/VerificaAtualizacao/%1/%2/1")
                                               .arg(codificarParametro(identificadorInstalacao()))
                                               .arg(kCodigoProduto));
    // With an invalid service address no request is made and `corpo` stays empty, which ends as no
    // update.
    if (url.isValid()) corpo = executarRequisicao(url.toString(QUrl::FullyEncoded), QString(), std::nullopt, true);
    const RespostaVersao r = lerRespostaVersao(corpo.toUtf8());
    // A text answer carries no version numbers, so it counts as an update without a comparison,
    // and this return leaves the version and beta settings as they were.
    if (r.avisoTexto) {
        valorSessao("ExisteAtualizacao", QStringLiteral("S"));
        if (texto) *texto += r.mensagem;
        return true;
    }
    valorSessao("VersaoRelease", r.versaoRelease);
    valorSessao("VersaoBeta", r.versaoBeta);
    const bool release = versaoMaisNova(atual, r.versaoRelease);
    valorSessao("ExisteAtualizacao", simNao(release));
    valorSessao("ExisteAtualizacaoBeta", simNao(versaoMaisNova(atual, r.versaoBeta)));
    const QStringList partes = r.versaoRelease.split(QLatin1Char('.'));
    if (texto && partes.size() >= 2) {
        QStringList quatro;
        for (int i = 0; i < 4; ++i) quatro << QString::number(parteVersao(partes, i));
        *texto += quatro.join(QLatin1Char('.'));
        *texto += textoIdioma(QStringLiteral("\nPublicada em "), QStringLiteral("\nPublished ")) + r.data;
        *texto += textoIdioma(QStringLiteral("\nConsulte o menu Ajuda->Novidades para saber o que mudou!"), QString());
    }
    return release;
}

unsigned baixarAtualizadorCentral(const QString& caminho) {
    const QString selo = QDateTime::currentDateTime().toString(QStringLiteral("hhMMss"));
    baixarVerificado(enderecoArquivoAtualizador(QStringLiteral("QUZFxUpdate.dll"), selo), caminhoBiblioteca(caminho));
    // The result, 0 for success, tells of the updater file alone. Whether the library is usable is
    // settled in entregarAoAtualizadorCentral, which verifies both files before the start.
    return baixarVerificado(enderecoArquivoAtualizador(QStringLiteral("QUZCoreUpdate.exe"), selo), caminho) ? 0 : 1;
}

QString prepararAtualizadorCentral() {
    const QString caminho = QFileInfo(programaAtual()).absolutePath() + QStringLiteral("/QUZCoreUpdate.exe");
    // An updater already present is not downloaded again. The path is returned even when the
    // download failed, so a caller must verify the file before using it.
    if (!QFileInfo::exists(caminho)) baixarAtualizadorCentral(caminho);
    return caminho;
}

void atualizarAplicativo(bool pular) {
    std::function<void()> fecharAviso;
    if (ambiente().aguardar)
        fecharAviso = ambiente().aguardar(textoIdioma(QStringLiteral("Aguarde...\nBaixando atualizador"),
                                                      QStringLiteral("Please wait...\nDownloading updater")));
    const auto fechar = [&fecharAviso] {
        // The exchange empties `fecharAviso` before the call, so closing the notice again on a
        // later path does nothing. The fall-through from the core updater to the direct update
        // relies on this, as both call `fechar`.
        if (fecharAviso) std::exchange(fecharAviso, {})();
    };
    const QString nome = configuracaoGlobal()->nomeProduto;
    QFile::remove(caminhoDados(nome + QStringLiteral(".xml")));
    QFile::remove(caminhoDados(QStringLiteral("DataDownload-%1-2-b.txt").arg(nome)));

    const QString atualizador = prepararAtualizadorCentral();
    VerificacaoAssinatura recusa;
    // With `pular` false the core updater goes first, and success ends the function here. If it is
    // refused or does not start, control falls through to the direct update below, by then without
    // the waiting notice.
    if (!pular) {
        fechar();
        if (entregarAoAtualizadorCentral(atualizador, recusa)) {
            pedirSaida(0);
            return;
        }
    }

    const QString programa = programaAtual();
    const QString pasta = QFileInfo(programa).absolutePath();
    // The runtime package writes into the program folder: every file of it
    // verified before it replaces anything.
    ServicosDados servicos = ServicosDados::atuais();
    // Set before the download object is built from `servicos`, so that the package is requested
    // for this platform.
    servicos.so = QStringLiteral("linux");
    CDownloadDados pacote(servicos);
    pacote.atualizarManifesto(3, QStringLiteral("ozra-runtime"), QString(), false);
    pacote.baixarArquivosManifesto(
        QStringLiteral("ozra-runtime"), pasta, QString(), nullptr,
        [](const QString& carga, const EntradaManifesto&) { return verificar(carga).valida(); });

    // The program file comes into a private folder of this user and enters
    // the program folder ("updates/") only once it verified, so a refused
    // file leaves that folder as it was.
    QTemporaryDir privada(QDir(QDir::tempPath()).filePath(QStringLiteral("ozra-atualizacao-XXXXXX")));
    // The download keeps the program's file name. The private folder is deleted with its contents
    // when `privada` goes out of scope, so each return below also cleans up.
    const QString baixado = privada.filePath(QFileInfo(programa).fileName());
    QUrl url = enderecoPaginaServico(enderecoServicoDados(), QStringLiteral("install/getupdate.aspx"));
    if (url.isValid()) url = comConsulta(url, QStringLiteral("app=%1&so=linux").arg(codificarParametro(nome)));
    // The folder and the address are tested before the request, and the short circuit keeps a
    // download from starting without either. A result of 0 from requisicaoWeb means success.
    if (!privada.isValid() || !url.isValid() || requisicaoWeb(url.toString(QUrl::FullyEncoded), baixado, 0) != 0) {
        fechar();
        avisarFalha(textoFalhaDownload());
        return;
    }
    // Verified directly here, not through baixarVerificado, because textoMotivo needs the reason
    // of a refusal to tell the user.
    const VerificacaoAssinatura v = verificar(baixado);
    if (!v.valida()) {
        fechar();
        avisarFalha(textoMotivo(v));
        return;
    }
    const QString pastaNovo = pasta + QStringLiteral("/updates");
    CConfiguracaoGlobal::criarPasta(pastaNovo);
    const QString novo = QDir(pastaNovo).filePath(QFileInfo(programa).fileName());
    if (!ozra::plataforma::copiarArquivoSeguro(baixado, novo, true)) {
        fechar();
        avisarFalha(textoPastaSemEscrita());
        return;
    }
    // Takes the copy in "updates" as its source. An empty text means the program file was
    // replaced; otherwise the text goes to the user and the program keeps running.
    const QString falha = substituirPrograma(programa, novo);
    fechar();
    if (!falha.isEmpty()) {
        avisarFalha(falha);
        return;
    }
    pedirSaida(0);
}

void verificarAtualizacaoInicio(const QString& atual, const std::function<void()>& marcarBeta) {
    // Without a valid service address nothing is requested, no session value changes and
    // `marcarBeta` is not called.
    if (!enderecoWebValido(QUrl(enderecoServicoVersao()))) return;
    QString texto;
    const bool existe = verificarNovaVersao(atual, &texto);
    // Must come after verificarNovaVersao, which writes the beta flag into the session settings,
    // and before the return below, so that it also runs when only a beta is newer.
    if (marcarBeta) marcarBeta();
    if (!existe) return;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.texto = textoIdioma(QStringLiteral("Uma nova versão está disponível: %1\n\nAtualizar agora?\nSim: pelo "
                                         "atualizador central\nNão: atualização direta\nCancelar: agora não"),
                          QStringLiteral("A new version is available: %1\n\nUpdate now?\nYes: through the core "
                                         "updater\nNo: direct update\nCancel: not yet"))
                  .arg(texto);
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
    m.padrao = CInteracaoUsuario::Sim;
    // Yes tries the core updater first, No goes straight to the direct update, and any other
    // answer leaves the program as it is.
    const int resposta = mostrarMensagem(m);
    if (resposta == CInteracaoUsuario::Sim)
        atualizarAplicativo(false);
    else if (resposta == CInteracaoUsuario::Nao)
        atualizarAplicativo(true);
}

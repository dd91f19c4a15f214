/*
 * Keeps local data files current: it validates and fetches manifests, has the files they list
 * fetched, and separately replaces single XML files. Marker files on disk carry the state between
 * runs. A retry marker is written before a manifest download and removed after it; the completion
 * marker is removed before a package download and written back only when all of it succeeded. A
 * run cut short in between therefore makes the next one try again.
 */
#include "web/VerificacaoDados.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "web/DownloadArquivo.h"
#include "web/EnderecoWeb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

constexpr qint64 kValidadeMarcadorS = 7 * 24 * 3600;
// The line feed belongs to the mark, so a marker cut off after "completed-v2" does not match.
const char kMarcaCompleta[] = "completed-v2\n";

/// The marker's first line, its line feed included, is exactly the mark.
bool marcaCompleta(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) && f.readLine(64) == kMarcaCompleta;
}

/// A whole XML document with a root element.
bool ehXml(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader r(&f);
    bool raiz = false;
    // The reader also reports its end on an error, so the loop stops at the first one. A truncated
    // document has seen its root by then, hence both tests below.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) raiz = true;
    }
    return raiz && !r.hasError();
}

}  // namespace

int pastaPacoteDados(const QString& app) {
    return app == QLatin1String("ozradx") ? 7 : 2;
}

// Gives a clean relative path, or an empty text for a refused name: "\Dados\a.xml.deploy" gives
// "Dados/a.xml", while "a/../b" is refused although it would stay inside.
QString caminhoRelativoSeguro(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    // The suffix goes before the checks: "x/...deploy" becomes "x/.." here and is then refused.
    if (n.endsWith(QLatin1String(".deploy"))) n.chop(7);
    if (n.isEmpty() || n.contains(QLatin1Char(':'))) return QString();
    for (const QString& parte : n.split(QLatin1Char('/')))
        if (parte == QLatin1String("..")) return QString();
    for (const QChar c : n)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return QString();
    // cleanPath would fold ".." away, so it runs after that check; here it drops "." parts and
    // doubled slashes: "a/./b//c" gives "a/b/c".
    const QString limpo = QDir::cleanPath(n);
    return limpo == QLatin1String(".") ? QString() : limpo;
}

bool validarManifesto(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != QLatin1String("arqs")) return false;
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("file")) {
            r.skipCurrentElement();
            continue;
        }
        int filhos = 0, nomes = 0, tamanhos = 0;
        while (r.readNextStartElement()) {
            ++filhos;
            if (r.name() == QLatin1String("name")) {
                ++nomes;
                if (caminhoRelativoSeguro(r.readElementText()).isEmpty()) return false;
            } else if (r.name() == QLatin1String("size")) {
                ++tamanhos;
                bool ok = false;
                const qlonglong t = r.readElementText().trimmed().toLongLong(&ok);
                if (!ok || t < 0) return false;
            } else if (r.name() == QLatin1String("Id") || r.name() == QLatin1String("versao") ||
                       r.name() == QLatin1String("date") || r.name() == QLatin1String("mensagem")) {
                // The loader reads these as plain text: an element inside
                // one is an error there, so it is here.
                r.readElementText();
                if (r.hasError()) return false;
            } else {
                r.skipCurrentElement();
            }
        }
        if (filhos == 0 || nomes != 1 || tamanhos != 1) return false;
    }
    while (!r.atEnd()) r.readNext();
    // Reading on to the end brings out errors after the root element, such as a second root. An
    // "arqs" without any file is valid.
    return !r.hasError();
}

bool validarManifesto(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kLimiteManifesto) return false;
    // One byte more than the limit is asked for, so a file that grew after the size check is
    // refused instead of being cut and parsed.
    const QByteArray xml = f.read(kLimiteManifesto + 1);
    return xml.size() <= kLimiteManifesto && validarManifesto(xml);
}

bool arquivoRecente(const QString& caminho, qint64 maximoSegundos, const QDateTime& momento) {
    const QFileInfo info(caminho);
    if (!info.isFile()) return false;
    const QDateTime mod = info.lastModified();
    if (!mod.isValid()) return false;
    // Negative when the file's time lies ahead of `momento`, as after the clock was set back; such
    // a file is not recent. With a maximum of 60, ages 0 to 59 pass.
    const qint64 idade = mod.secsTo(momento);
    return idade >= 0 && idade < maximoSegundos;
}

// The first value tells whether a valid manifest is in place, the second whether it counts as up
// to date. After a failed fetch the pair is {usavelAntes, false}, so an older copy stays usable.
std::pair<bool, bool> baixarManifesto(const QString& url, const QString& caminho, bool forcar, qint64 maximoSegundos,
                                      const BaixadorArquivo& baixador) {
    const bool usavelAntes = validarManifesto(caminho);
    const QString marcador = caminho + QStringLiteral(".retry");
    if (!forcar && usavelAntes && !QFileInfo::exists(marcador) &&
        arquivoRecente(caminho, maximoSegundos, QDateTime::currentDateTime()))
        return {true, true};
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) return {usavelAntes, false};
    // Written before the download, so an interruption leaves it behind and the next call ignores
    // the file's age.
    if (!ozra::plataforma::gravarArquivoSeguro(marcador, QByteArrayLiteral("pending\n"))) return {usavelAntes, false};
    const auto validador = [](const QString& carga) { return validarManifesto(carga); };
    if (!baixarValidarSubstituir(url, caminho, baixador, validador)) return {usavelAntes, false};
    // A marker that cannot be removed gives {true, false}: the manifest is usable, yet the next
    // call fetches again.
    return {true, QFile::remove(marcador)};
}

PedidoVerificacaoDados pedidoVerificacaoDados(const QString& app, bool forcar) {
    PedidoVerificacaoDados p;
    p.app = app;
    p.servicos = ServicosDados::atuais();
    p.forcar = forcar;
    return p;
}

bool verificarDownloadDados(const QString& app, bool forcar) {
    return verificarDownloadDados(pedidoVerificacaoDados(app, forcar));
}

bool verificarDownloadDados(const PedidoVerificacaoDados& p, const std::atomic<bool>* cancelar) {
    const QString& app = p.app;
    // The name becomes part of the marker's and the manifest's file names.
    if (!ozra::plataforma::ehNomeArquivoSeguro(app)) return false;
    const int pasta = pastaPacoteDados(app);
    const QString& dados = p.servicos.pastaDados;
    // pastaDados is joined on without a separator, so it has to end in "/".
    const QString marcador = dados + QStringLiteral("DataDownload-%1-%2-b.txt").arg(app).arg(pasta);
    const QString manifesto = dados + QStringLiteral("atualizar-%1-%2.xml").arg(app).arg(pasta);
    CDownloadDados download(p.servicos, cancelar);

    if (!p.forcar && arquivoRecente(marcador, kValidadeMarcadorS, QDateTime::currentDateTime()) &&
        marcaCompleta(marcador) && download.carregarManifesto(manifesto)) {
        bool falta = false;
        for (const EntradaManifesto& e : download.entradas())
            falta = falta || CDownloadDados::arquivoFaltando(dados, e);
        if (!falta) return true;
    }

    // The old marker goes before the work starts; left in place, it would vouch for a run that
    // failed halfway.
    if (QFileInfo::exists(marcador) && !QFile::remove(marcador)) {
        gravarLog(QStringLiteral("Nao foi possivel invalidar o marcador de download: ") + marcador);
        return false;
    }
    // No data service configured (the maker's is not part of this build):
    // nothing is asked for, and the cache stays as it is.
    if (p.servicos.servicoDados.isEmpty()) return false;
    // The files are fetched also when only an older cached manifest loaded.
    const bool manifestoOk = download.atualizarManifesto(unsigned(pasta), app, QString(), p.forcar);
    const bool arquivosOk = download.baixarArquivosManifesto(app, dados, QString(), nullptr);
    // A cancel that arrives after the last file still withholds the marker, so the next check does
    // the work again.
    if (manifestoOk && arquivosOk && !(cancelar && cancelar->load())) {
        const QByteArray marca =
            QByteArray(kMarcaCompleta) + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
        if (ozra::plataforma::gravarArquivoSeguro(marcador, marca)) return true;
    }
    gravarLog(QStringLiteral("Download de dados incompleto; nova tentativa na proxima abertura: ") + app);
    return false;
}

// For "Solumbra/CameraPresets.xml.deploy" the download goes to that name plus ".new", and
// "CameraPresets.xml" is replaced, its former content kept as "CameraPresets.xml.old".
bool atualizarArquivoDados(const QString& nome) {
    const QString novo = caminhoDados(nome) + QStringLiteral(".new");
    QString semDeploy = nome;
    semDeploy.remove(QStringLiteral(".deploy"));
    // The name is one of this program's, never outside text; the data
    // folder is matched without regard to case.
    const QString atual = ozra::plataforma::caminhoExistenteOu(caminhoDados(semDeploy));
    const QString antigo = atual + QStringLiteral(".old");
    const QUrl base = enderecoPaginaServico(enderecoServicoDownload(), QStringLiteral("install/ozradx/Dados5/") + nome);
    if (!base.isValid()) {
        gravarLog(QStringLiteral("Servico de download nao configurado; arquivo de dados mantido: ") + atual);
        return false;
    }
    const QUrl url =
        comConsulta(base, QStringLiteral("dt=") + QDateTime::currentDateTime().toString(QStringLiteral("mmss")));
    QDir().mkpath(QFileInfo(novo).absolutePath());
    const int codigo = baixarArquivo(url.toString(QUrl::FullyEncoded).toLatin1(), QFile::encodeName(novo), 0);
    // Every refusal after the download started comes through here, so no rejected ".new" file is
    // left for later.
    const auto recusar = [&](const char* motivo) {
        QFile::remove(novo);
        gravarLog(QStringLiteral("Arquivo de dados nao atualizado (%1): %2").arg(QLatin1String(motivo), atual));
        return false;
    };
    if (codigo != 0) return recusar("download");
    if (!ehXml(novo)) return recusar("nao e XML");
    // The previous content is kept before the new copy takes its name; a
    // copy that cannot be kept leaves the current file as it is.
    if (QFileInfo(atual).isFile()) {
        QFile origem(atual);
        if (!origem.open(QIODevice::ReadOnly) || !ozra::plataforma::gravarArquivoSeguro(antigo, origem.readAll()))
            return recusar("copia .old");
    }
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(atual).constData()) != 0)
        return recusar("renomear");
    return true;
}

// The results are ignored on purpose of independence: one failure, already logged, does not keep
// the next file from being tried.
void atualizarPresetsSolumbra() {
    for (const char* nome : {"Solumbra/AppearancePresets.xml.deploy", "Solumbra/CameraPresets.xml.deploy",
                             "Solumbra/LightingPresets.xml.deploy"})
        atualizarArquivoDados(QLatin1String(nome));
}

#include "web/VerificacaoDados.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "web/DownloadArquivo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace {
constexpr qint64 kValidadeMarcadorS = 7 * 24 * 3600;
const char kMarcaCompleta[] = "completed-v2";

QString caminhoMarcador(const QString& pastaDados, const QString& app, int pasta) {
    return pastaDados + QStringLiteral("DataDownload-%1-%2-b.txt").arg(app).arg(pasta);
}

bool marcadorRecente(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.readLine().trimmed() != kMarcaCompleta) return false;
    const QDateTime mod = QFileInfo(caminho).lastModified();
    if (!mod.isValid()) return false;
    const qint64 idade = mod.secsTo(QDateTime::currentDateTime());
    return idade >= 0 && idade < kValidadeMarcadorS;
}

}  // namespace

int pastaPacoteDados(const QString& app) {
    return app == QLatin1String("ozradx") ? 7 : 2;
}

QString caminhoRelativoSeguro(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    if (n.endsWith(QLatin1String(".deploy"))) n.chop(7);
    if (n.isEmpty() || n.contains(QLatin1Char(':'))) return QString();
    for (const QString& parte : n.split(QLatin1Char('/')))
        if (parte == QLatin1String("..")) return QString();
    for (const QChar c : n)
        if (c.unicode() < 0x20) return QString();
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
            } else {
                r.skipCurrentElement();
            }
        }
        if (filhos == 0 || nomes != 1 || tamanhos != 1) return false;
    }
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

PedidoVerificacaoDados pedidoVerificacaoDados(const QString& app, bool forcar) {
    PedidoVerificacaoDados p;
    p.app = app;
    p.servico = configuracaoGlobal()->valor(QStringLiteral("servicoDados")).trimmed();
    p.pastaDados = caminhoDados(QString());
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
    const QString marcador = caminhoMarcador(p.pastaDados, app, pasta);
    if (!p.forcar && marcadorRecente(marcador)) return true;

    QString base = p.servico;
    if (base.isEmpty()) return false;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    QUrl url(base + QStringLiteral("getdados.aspx"));
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("app"), app);
    q.addQueryItem(QStringLiteral("pasta"), QString::number(pasta));
    q.addQueryItem(QStringLiteral("d"), QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyHHmm")));
    q.addQueryItem(QStringLiteral("maq"), QString::fromLatin1(QSysInfo::machineUniqueId().toHex()));
    q.addQueryItem(QStringLiteral("subpasta"), QString());
    q.addQueryItem(QStringLiteral("so"), QStringLiteral("windows"));
    url.setQuery(q);

    // The cached manifest is replaced only by one that downloaded whole
    // and reads as a manifest.
    const QString cache = p.pastaDados + QStringLiteral("atualizar-%1-%2.xml").arg(app).arg(pasta);
    const auto baixador = [cancelar](const QString& endereco, const QString& caminho) {
        return int(requisicaoWeb(endereco, caminho, 0, nullptr, kLimiteCorpoMemoria, cancelar));
    };
    const auto validador = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) && validarManifesto(f.readAll());
    };
    if (!baixarValidarSubstituir(url.toString(QUrl::FullyEncoded), cache, baixador, validador)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Download de dados falhou: %1").arg(app));
        return false;
    }
    const QByteArray marca =
        QByteArray(kMarcaCompleta) + '\n' + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    return ozra::plataforma::gravarArquivoSeguro(marcador, marca);
}

/*
 * Decides which addresses the web layer may use, joins service pages and queries to them, and
 * reads service roots and host names from the global settings object. An empty service root gives
 * an invalid URL in enderecoPaginaServico, so an unconfigured service is caught by the same check
 * as a malformed address.
 */
#include "web/EnderecoWeb.h"

#include "app/CConfiguracaoGlobal.h"

#include <QSettings>
#include <QUrl>

bool enderecoWebValido(const QUrl& endereco) {
    const QString esquema = endereco.scheme().toLower();
    return endereco.isValid() && !endereco.host().isEmpty() &&
           (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

QUrl enderecoPaginaServico(const QString& base, const QString& pagina) {
    QUrl url(base.trimmed());
    if (!enderecoWebValido(url)) return QUrl();
    QString caminho = url.path();
    if (!caminho.endsWith(QLatin1Char('/'))) caminho += QLatin1Char('/');
    QString resto = pagina;
    while (resto.startsWith(QLatin1Char('/'))) resto.remove(0, 1);
    url.setPath(caminho + resto);
    url.setQuery(QString());
    return url;
}

QString hostFabricante(HostFabricante qual) {
    const char* chave = "HostDownload2";
    const char* padrao = "";
    switch (qual) {
        case HostFabricante::ServicoDados:
            chave = "HostServicoDados";
            padrao = "dados.ozradx.com";
            break;
        case HostFabricante::Dominio:
            chave = "DominioFabricante";
            padrao = "ozradx.com";
            break;
        case HostFabricante::SegundoDownload: break;
    }
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString k = QString::fromLatin1(chave);
    // An entry written empty is a choice (no replacement); only an absent
    // one takes the shipped host.
    if (!c->cacheValores.contains(k)) {
        // A key that is not in the cache may still be in the ini file, so the file is asked before
        // the default is taken.
        QSettings s(c->caminhoIni, QSettings::IniFormat);
        s.beginGroup(c->grupo);
        if (!s.contains(k)) return QString::fromLatin1(padrao);
    }
    return c->valor(k).trimmed();
}

QString codificarParametro(const QString& valor) {
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

QUrl comConsulta(QUrl url, const QString& consulta) {
    // Strict: the encoded values stay as the caller made them.
    url.setQuery(consulta, QUrl::StrictMode);
    return url;
}

namespace {
QString valorAparado(const char* chave) {
    return configuracaoGlobal()->valor(QLatin1String(chave)).trimmed();
}
}  // namespace

QString enderecoServicoDados() {
    const QString raiz = valorAparado("EnderecoServicoDados");
    if (!raiz.isEmpty()) return raiz;
    QString antigo = valorAparado("servicoDados");
    while (antigo.endsWith(QLatin1Char('/'))) antigo.chop(1);
    if (antigo.endsWith(QLatin1String("cli/p"), Qt::CaseInsensitive)) antigo.chop(5);
    return antigo;
}

QString enderecoServicoDownload() {
    return valorAparado("EnderecoServicoDownload");
}

QString enderecoServicoConsulta() {
    return valorAparado("EnderecoServicoConsulta");
}

QString enderecoServicoVersao() {
    return valorAparado("EnderecoServicoVersao");
}

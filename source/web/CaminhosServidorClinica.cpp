#include "web/CaminhosServidorClinica.h"

#include "web/EnderecoWeb.h"
#include "web/JsonOrdenado.h"

namespace {

const char kAgendamento[] = "/api/mobile/AgendamentoAtendimento/";

/// The segments of `partes`, each one segment; null when one would climb
/// or stay (a segment of dots alone: QUrl decodes "%2E", and a server takes
/// "/../" as a step up), so that no request is made.
QString segmentos(std::initializer_list<QString> partes) {
    QString s(QLatin1String(""));
    for (const QString& p : partes) {
        const QString seg = segmentoCaminho(p);
        if (seg.isNull()) return QString();
        s += QLatin1Char('/') + seg;
    }
    return s;
}

/// `inicio`, `resto` and `fim` joined, or a null text (nothing is sent)
/// when `resto` is null.
QString juntar(const QString& inicio, const QString& resto, const QString& fim = QString()) {
    return resto.isNull() ? QString() : inicio + resto + fim;
}

QString caminhoAgendamento(const QString& base, const QString& endpoint) {
    return base + QLatin1String(kAgendamento) + endpoint;
}

}  // namespace

QString segmentoCaminho(const QString& valor) {
    if (!valor.isEmpty() && valor.count(QLatin1Char('.')) == valor.size()) return QString();
    // Not null when empty: a null text here means "refused".
    const QString s = codificarParametro(valor);
    return s.isNull() ? QString(QLatin1String("")) : s;
}

QString caminhoListaImagensAgendamento(const QString& base, qint64 atendimento) {
    return juntar(caminhoAgendamento(base, QStringLiteral("GetListaImagens")),
                  segmentos({QString::number(atendimento)}), QStringLiteral("/0/S"));
}

QString caminhoArquivoServidorClinica(const QString& base, qint64 atendimento, const QString& componente) {
    return base + QStringLiteral("/p/getfile.aspx?err=S&atd=") + codificarParametro(QString::number(atendimento)) +
           QStringLiteral("&cmp=") + codificarParametro(componente);
}

QString caminhoSerieZipServidorClinica(const QString& base, qint64 atendimento, const QString& serie) {
    return caminhoArquivoServidorClinica(base, atendimento, QStringLiteral("dcm") + serie + QStringLiteral(".zip"));
}

QByteArray corpoCredenciaisServidorClinica(const QString& usuario, const QString& senha) {
    return jsonOrdenado({{QStringLiteral("usuario"), usuario}, {QStringLiteral("senha"), senha}});
}

QByteArray corpoHashServidorClinica(const QString& hash) {
    return jsonOrdenado({{QStringLiteral("hash"), hash}});
}

PedidoServidorClinica pedidoListaProcessosAtendimento(const QString& base, const QString& usuario, const QString& senha,
                                                      int pagina, int processo, int situacao, const QString& nome) {
    return {juntar(caminhoAgendamento(base, QStringLiteral("ListaProcessosAtendimento")),
                   segmentos({QString::number(pagina), QString::number(processo), QString::number(situacao), nome})),
            corpoCredenciaisServidorClinica(usuario, senha)};
}

PedidoServidorClinica pedidoListaProcessoPorHash(const QString& base, const QString& hash, int processo, int situacao,
                                                 const QString& nome) {
    return {juntar(caminhoAgendamento(base, QStringLiteral("ListaProcessoPorHash")),
                   segmentos({QStringLiteral("0"), QString::number(processo), QString::number(situacao), nome})),
            corpoHashServidorClinica(hash)};
}

PedidoServidorClinica pedidoListaInicioPorHash(const QString& base, const QString& hash, const QString& nome) {
    return pedidoListaProcessoPorHash(base, hash, -1, -1, nome);
}

PedidoServidorClinica pedidoListaPorLoginIndicacao(const QString& base, const QString& usuario, const QString& senha,
                                                   const QString& nome) {
    return {juntar(caminhoAgendamento(base, QStringLiteral("ListaPorLoginIndicacao2")),
                   segmentos({QStringLiteral("0"), nome})),
            corpoCredenciaisServidorClinica(usuario, senha)};
}

PedidoServidorClinica pedidoListaPorLoginProcesso(const QString& base, const QString& usuario, const QString& senha,
                                                  int processo, int situacao, const QString& nome) {
    return {juntar(caminhoAgendamento(base, QStringLiteral("ListaPorLoginProcesso")),
                   segmentos({QStringLiteral("0"), QString::number(processo), QString::number(situacao),
                              QStringLiteral("1901-01-01") + nome})),
            corpoCredenciaisServidorClinica(usuario, senha)};
}

QString dataBaixaServidorClinica(const QDate& data) {
    return QStringLiteral("%1-%2-%3").arg(data.month()).arg(data.day()).arg(data.year());
}

PedidoServidorClinica pedidoBaixaPorLogin(const QString& base, const QString& usuario, const QString& senha,
                                          int idAtendimento, int processo, int situacao, const QDate& hoje) {
    return {juntar(caminhoAgendamento(base, QStringLiteral("BaixaPorLogin")),
                   segmentos({QString::number(idAtendimento), QString::number(processo), QString::number(situacao),
                              dataBaixaServidorClinica(hoje)})),
            corpoCredenciaisServidorClinica(usuario, senha)};
}

QString caminhoListaProcessosServidorClinica(const QString& base) {
    return base + QStringLiteral("/api/mobile/Processos/listaprocessos/0");
}

QString caminhoListaPorNomeServidorClinica(const QString& base, const QString& texto) {
    return juntar(caminhoAgendamento(base, QStringLiteral("ListaPorNome")), segmentos({QStringLiteral("0"), texto}));
}

PedidoServidorClinica pedidoListaArquivosServidorClinica(const QString& base, qint64 atendimento,
                                                         const QString& usuario, const QString& senha) {
    return {juntar(base + QStringLiteral("/api/mobile/imagens"), segmentos({QString::number(atendimento)})),
            corpoCredenciaisServidorClinica(usuario, senha)};
}

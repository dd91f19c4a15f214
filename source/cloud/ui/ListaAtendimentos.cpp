// The appointment list's arithmetic and look-ups that need no table: the
// window of page numbers in the footer and the search for one appointment
// by its cloud uid.
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "platform/JsonExterno.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

#include <algorithm>
#include <climits>

namespace {
/// Rows the cloud answers per page: a shorter page is the last one.
constexpr int kLinhasPorPagina = 20;
}  // namespace

CfrmProcessosWorkstation::JanelaPaginas CfrmProcessosWorkstation::calcularJanelaPaginas(int paginaAtual,
                                                                                        int maiorPaginaVista,
                                                                                        int totalPaginas,
                                                                                        bool paginaCheia) {
    // In 64 bits: a page number near the int limit must not wrap around.
    const qint64 atual = std::max(1, paginaAtual);
    qint64 limite = totalPaginas > 0 ? totalPaginas : std::max<qint64>(maiorPaginaVista, atual);
    if (totalPaginas <= 0 && paginaCheia) limite = std::max(limite, atual + 4);
    const qint64 ultima = std::min({std::max<qint64>(atual - 2, 1) + 4, limite, qint64(INT_MAX)});
    const qint64 primeira = std::max<qint64>(ultima - 4, 1);
    JanelaPaginas j;
    for (qint64 p = primeira; p <= ultima; ++p) j.paginas.append(int(p));
    j.reticenciasAntes = primeira > 2;
    j.reticenciasDepois = totalPaginas > 0 ? ultima < totalPaginas : paginaCheia;
    return j;
}

QHash<QString, QJsonObject>& CfrmProcessosWorkstation::cacheAtendimentoPorUid() {
    static QHash<QString, QJsonObject> cache;
    return cache;
}

bool CfrmProcessosWorkstation::buscarAtendimentoPorUid(const QString& uid, int seqAtend, const QString& paciente,
                                                       QJsonObject* atendimento) {
    if (!m_txtUsuario || !m_txtSenha || uid.isEmpty()) return false;
    const QString chave = m_txtUsuario->text().trimmed().toLower() + QLatin1Char('|') + uid.toLower();
    const auto guardado = cacheAtendimentoPorUid().constFind(chave);
    if (guardado != cacheAtendimentoPorUid().constEnd()) {
        if (atendimento) *atendimento = *guardado;
        return true;
    }
    QStringList termos;
    if (seqAtend > 0) termos << QStringLiteral("%1").arg(seqAtend, 2, 10, QLatin1Char('0'));
    // A name starting with a digit would be read by the server as a code.
    if (paciente.size() >= 2 && !paciente.at(0).isDigit()) termos << paciente;
    GuardaOcupado guarda(this);
    for (const QString& termo : termos) {
        QString primeiroAnterior;
        for (int pagina = 0; pagina < temposNuvem().paginasBuscaUid; ++pagina) {
            // The fields are looked up again after every wait.
            if (!m_txtUsuario || !m_txtSenha) return false;
            const QJsonObject corpo{{QStringLiteral("email"), m_txtUsuario->text()},
                                    {QStringLiteral("senha"), m_txtSenha->text()},
                                    {QStringLiteral("pagina"), pagina},
                                    {QStringLiteral("clinica"), -1},
                                    {QStringLiteral("processo"), -1},
                                    {QStringLiteral("tipo"), -1},
                                    {QStringLiteral("nomePaciente"), termo}};
            QString resposta;
            QString erro;
            if (!postarNuvem(QStringLiteral("api/v1/Atendimento/PostListaProcesso"), corpo, &resposta, &erro)) break;
            const QJsonArray linhas = ozra::plataforma::lerJson(resposta.toUtf8()).array();
            if (linhas.isEmpty()) break;
            const QString primeiro = linhas.first().toObject().value(QStringLiteral("Uid")).toString();
            // A server that answers the same page again would be scanned
            // to the bound for nothing.
            if (pagina > 0 && primeiro.compare(primeiroAnterior, Qt::CaseInsensitive) == 0) break;
            primeiroAnterior = primeiro;
            for (const QJsonValue& v : linhas) {
                const QJsonObject o = v.toObject();
                if (o.value(QStringLiteral("Uid")).toString().compare(uid, Qt::CaseInsensitive) != 0) continue;
                cacheAtendimentoPorUid().insert(chave, o);
                if (atendimento) *atendimento = o;
                return true;
            }
            if (linhas.size() < kLinhasPorPagina) break;
        }
    }
    return false;
}

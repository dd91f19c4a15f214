#pragma once
// The cloud's embedding endpoint played by the HTTPS test server on
// 127.0.0.1: each request's texts get vectors computed from the texts
// (`vetorTeste`), so a test knows every value, and every batch is kept.
// A batch may be made to fail with a 500 or to answer one vector short.

#include "app/CConfiguracaoGlobal.h"
#include "support/ServidorHttpTeste.h"
#include "web/AcessoNuvem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVector>

#include <memory>
#include <mutex>

namespace ozra::teste {

/// The vector the fake endpoint gives `texto`: its length, its first code
/// unit, the sum of its code units modulo 97, and 1.
inline QVector<float> vetorTeste(const QString& texto) {
    int soma = 0;
    for (const QChar c : texto) soma += c.unicode();
    return {float(texto.size()), float(texto.isEmpty() ? 0 : texto.at(0).unicode()), float(soma % 97), 1.0f};
}

class EmbeddingsFalso {
public:
    static constexpr const char* kCaminho = "/api/v1/Embedding/Lote";
    ServidorHttpTeste servidor{ServidorHttpTeste::Protocolo::Https};

    /// The program's cloud pointed here, the installer's key `chave` in the
    /// INI, and read.
    void apontar(CConfiguracaoGlobal* c, const QString& chave) const {
        c->gravarValor(QStringLiteral("chaveAplicativo"), chave, true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), servidor.base(), false);
        prepararAcessoNuvem();
    }

    EmbeddingsFalso() {
        servidor.roteiroDinamico(kCaminho, [this](const PedidoHttp& p) {
            const QJsonObject o = QJsonDocument::fromJson(p.corpo).object();
            QStringList textos;
            for (const QJsonValue& v : o.value(QLatin1String("textos")).toArray()) textos << v.toString();
            std::lock_guard<std::mutex> l(m_mutex);
            const int indice = int(m_lotes.size());
            m_lotes << textos;
            m_modelos << o.value(QLatin1String("modelo")).toString();
            if (indice == m_falhar) return RespostaRoteiro::json(500, "{\"Message\":\"falhou\"}");
            QJsonArray vetores;
            for (const QString& t : textos) {
                QJsonArray v;
                for (const float c : vetorTeste(t)) v.append(double(c));
                vetores.append(v);
            }
            if (indice == m_curto && !vetores.isEmpty()) vetores.removeLast();
            return RespostaRoteiro::json(200, QJsonDocument(QJsonObject{{"vetores", vetores}}).toJson());
        });
    }

    /// The batch of index `i` (from 0) fails with a 500.
    void falharLote(int i) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_falhar = i;
    }
    /// The batch of index `i` answers one vector short.
    void encurtarLote(int i) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_curto = i;
    }
    QList<QStringList> lotes() const {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_lotes;
    }
    QStringList modelos() const {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_modelos;
    }

private:
    mutable std::mutex m_mutex;
    QList<QStringList> m_lotes;
    QStringList m_modelos;
    int m_falhar = -1;
    int m_curto = -1;
};

}  // namespace ozra::teste

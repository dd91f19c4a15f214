/*
 * Holds a nested map from name to text to vector and mirrors it to a JSON file. The constructor
 * settles the path and then loads; a file counts only if its model and format match what salvar
 * would write now, so a change of model starts from an empty map. sincronizar first prunes the
 * map, then asks for all missing texts in one list and pairs the answers with their names by
 * position. maisSimilares only reads the map, so its ranking is as fresh as the last load or
 * synchronisation.
 */
#include "stores/embeddings/CCacheEmbeddings.h"

#include "app/Log.h"
#include "platform/JsonExterno.h"
#include "web/AcessoNuvem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Raising this number makes carregar discard the files written under the former one.
constexpr int kFormato = 2;
constexpr int kDimensoes = 1536;

// Read at load and again at save, so the file is stamped with the model configured at that moment.
QString modeloEmbedding() {
    const QString m = acessoNuvem().modelo;
    return m.isEmpty() ? QString::fromLatin1(kModeloEmbeddingPadrao) : m;
}

}  // namespace

CCacheEmbeddings::CCacheEmbeddings(const QString& caminhoCatalogo) : caminho(caminhoCache(caminhoCatalogo)) {
    carregar();
}

QString CCacheEmbeddings::caminhoCache(const QString& caminhoCatalogo) {
    const QFileInfo info(caminhoCatalogo);
    // Only the last suffix goes: "a.b.json" gives "a.b.embeddings.json".
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".embeddings.json"));
}

void CCacheEmbeddings::carregar() {
    itens.clear();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    const QJsonObject raiz = ozra::plataforma::lerJson(f.readAll()).object();
    f.close();
    // Vectors of different models cannot be compared, so a mismatch drops the whole file instead
    // of mixing them.
    if (raiz.value(QLatin1String("modelo")).toString() != modeloEmbedding()) return;
    if (raiz.value(QLatin1String("formato")).toInt(0) != kFormato) return;
    const QJsonObject nomes = raiz.value(QLatin1String("itens")).toObject();
    for (auto n = nomes.constBegin(); n != nomes.constEnd(); ++n) {
        const QJsonObject textos = n.value().toObject();
        Textos lidos;
        for (auto t = textos.constBegin(); t != textos.constEnd(); ++t) {
            VetorEmbedding v = vetorDeJson(t.value());
            if (!v.isEmpty()) lidos.insert(t.key(), std::move(v));
        }
        // A name without any usable vector gets no entry, so sincronizar sees its texts as
        // missing.
        if (!lidos.isEmpty()) itens.insert(n.key(), std::move(lidos));
    }
}

void CCacheEmbeddings::salvar() {
    QJsonObject nomes;
    for (auto n = itens.constBegin(); n != itens.constEnd(); ++n) {
        QJsonObject textos;
        for (auto t = n.value().constBegin(); t != n.value().constEnd(); ++t) {
            QJsonArray componentes;
            for (const float c : t.value()) componentes.append(double(c));
            textos.insert(t.key(), componentes);
        }
        nomes.insert(n.key(), textos);
    }
    QJsonObject raiz;
    raiz.insert(QStringLiteral("modelo"), modeloEmbedding());
    raiz.insert(QStringLiteral("formato"), kFormato);
    raiz.insert(QStringLiteral("dimensoes"), kDimensoes);
    raiz.insert(QStringLiteral("itens"), nomes);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    // Without the fallback, open fails when no temporary file can be made, rather than writing
    // straight over the old cache.
    f.setDirectWriteFallback(false);
    const QByteArray texto = QJsonDocument(raiz).toJson(QJsonDocument::Indented);
    // The order matters: commit runs only after a complete write, and a QSaveFile never committed
    // leaves the old file in place.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text) || f.write(texto) != texto.size() || !f.commit())
        gravarLog(QStringLiteral("Cache de embeddings nao gravado: %1 (%2)").arg(caminho, f.errorString()));
}

bool CCacheEmbeddings::sincronizar(const QList<CDescricao>& descricoes, QString& erro) {
    QMap<QString, QStringList> desejados;
    for (const CDescricao& d : descricoes) {
        if (d.nome.isEmpty()) continue;
        // The first description of a name creates the list and later ones of the same name add to
        // it.
        QStringList& lista = desejados[d.nome];
        if (!lista.contains(d.nome)) lista.append(d.nome);
        for (const QString& s : d.sinonimos) {
            const QString t = s.trimmed();
            if (!t.isEmpty() && !lista.contains(t)) lista.append(t);
        }
    }
    bool mudou = false;
    for (auto it = itens.begin(); it != itens.end();) {
        if (desejados.contains(it.key())) {
            ++it;
            continue;
        }
        // erase returns the next entry, so the iterator must not be advanced as well.
        it = itens.erase(it);
        mudou = true;
    }
    QStringList faltando;
    QList<QPair<QString, QString>> pendentes;
    for (auto d = desejados.constBegin(); d != desejados.constEnd(); ++d) {
        // For a new name this stays at end(), which the loop below takes as "every text is
        // missing".
        auto entrada = itens.find(d.key());
        if (entrada != itens.end()) {
            for (auto t = entrada->begin(); t != entrada->end();) {
                if (d.value().contains(t.key())) {
                    ++t;
                    continue;
                }
                t = entrada->erase(t);
                mudou = true;
            }
        }
        for (const QString& t : d.value()) {
            if (entrada != itens.end() && entrada->contains(t)) continue;
            faltando.append(t);
            // Grows in step with faltando: index i of both means the same text, the only link
            // between an answer and its name. A text shared by two names is requested once for
            // each.
            pendentes.append({d.key(), t});
        }
    }
    // A name whose texts all went waits, without an entry, for its new ones.
    for (auto it = itens.begin(); it != itens.end();) it = it->isEmpty() ? itens.erase(it) : std::next(it);
    if (faltando.isEmpty()) {
        if (mudou) salvar();
        return true;
    }
    QList<VetorEmbedding> vetores;
    QString motivo;
    // A reply of the wrong length counts as a failure, since pairing by position could give a text
    // another one's vector.
    if (!gerarEmbeddings(faltando, vetores, motivo) || vetores.size() != faltando.size()) {
        if (mudou) salvar();
        erro = motivo.isEmpty() ? QString::fromLatin1(kErroRespostaEmbedding) : motivo;
        return false;
    }
    for (int i = 0; i < pendentes.size(); ++i) {
        // A vector without components is no vector: that text stays missing.
        if (vetores.at(i).isEmpty()) continue;
        // operator[] makes the entry of a name that has none yet.
        itens[pendentes.at(i).first].insert(pendentes.at(i).second, vetores.at(i));
    }
    salvar();
    return true;
}

QStringList CCacheEmbeddings::maisSimilares(const VetorEmbedding& consulta, int n) const {
    QStringList r;
    if (itens.isEmpty() || consulta.isEmpty() || n <= 0) return r;
    float somaConsulta = 0.0f;
    for (const float c : consulta) somaConsulta += c * c;
    const float normaConsulta = std::sqrt(somaConsulta);
    // Written as a negation so that a NaN norm is turned away along with zero.
    if (!(normaConsulta > 0.0f)) return r;
    const float* q = consulta.constData();
    // Points at the map's own keys instead of copying them; this holds because nothing changes the
    // map during the ranking.
    QVector<QPair<float, const QString*>> pontuados;
    pontuados.reserve(itens.size());
    for (auto it = itens.constBegin(); it != itens.constEnd(); ++it) {
        float melhor = -1.0f;
        for (const VetorEmbedding& v : it.value()) {
            // Vectors of unequal length are compared over the shorter one. Query {3, 4} has norm
            // 5; against {1, 0} the product is 3 and the norm 1, so the score is 3 / (1 * 5) =
            // 0.6.
            const int m = std::min(consulta.size(), v.size());
            if (m == 0) continue;
            const float* p = v.constData();
            float produto = 0.0f, soma = 0.0f;
            for (int i = 0; i < m; ++i) {
                produto += q[i] * p[i];
                soma += p[i] * p[i];
            }
            const float norma = std::sqrt(soma);
            if (!(norma > 0.0f)) continue;
            melhor = std::max(melhor, produto / (norma * normaConsulta));
        }
        if (melhor > -1.0f) pontuados.append({melhor, &it.key()});
    }
    // The list was built in key order, and a stable sort keeps that order among equal scores.
    std::stable_sort(pontuados.begin(), pontuados.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const int quantos = std::min(n, int(pontuados.size()));
    r.reserve(quantos);
    for (int i = 0; i < quantos; ++i) r.append(*pontuados.at(i).second);
    return r;
}

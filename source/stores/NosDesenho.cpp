/*
 * Saves the points of drawings in a side file next to the drawings sheet and puts them back on
 * loading. The side file carries a SHA-256 digest of the sheet's bytes and the type of each
 * drawing, so points are attached only to the very sheet they were saved with. The sheet must
 * therefore be written before salvarNosDesenho runs, and on loading the items must already be read
 * from it.
 */
#include "stores/NosDesenho.h"

#include "app/ArquivoDanificado.h"
#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"
#include "stores/CDesenho.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// A point list longer than this is not one a hand drew: refused whole.
constexpr int kNosMaximos = 1000000;

QString resumo(const QByteArray& folha) {
    return QString::fromLatin1(QCryptographicHash::hash(folha, QCryptographicHash::Sha256).toHex());
}

// The size is checked before reading, so an oversized file is never brought into memory; a file of
// exactly `limite` bytes is accepted.
bool lerArquivo(const QString& caminho, QByteArray& dados, qint64 limite) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.size() > limite) return false;
    dados = f.readAll();
    return true;
}

// Leaves `saida` untouched when the value is not a finite number.
bool numero(const QJsonValue& v, double& saida) {
    if (!v.isDouble() || !std::isfinite(v.toDouble())) return false;
    saida = v.toDouble();
    return true;
}

}  // namespace

QString caminhoNosDesenho(const QString& caminhoDesenhos) {
    return caminhoDesenhos + QStringLiteral(".nos");
}

bool salvarNosDesenho(const QString& caminhoDesenhos, const QList<CDesenho*>& items, QString* erro) {
    QJsonArray lista;
    int indice = 0;
    for (const CDesenho* d : items) {
        // The sheet skips empty slots, so the indices count what it holds.
        if (!d) continue;
        if (!d->filhos.empty()) {
            QJsonArray nos;
            for (const CDesenho& n : d->filhos) nos.append(QJsonArray{n.x, n.y, n.x2, n.y2});
            lista.append(QJsonObject{
                {QStringLiteral("indice"), indice}, {QStringLiteral("tipo"), d->tipo}, {QStringLiteral("nos"), nos}});
        }
        // Counted for drawings without points too: for a drawing, an empty slot and a second
        // drawing, the indices are 0 and 1, as in the list read back from the sheet.
        ++indice;
    }
    const QString lado = caminhoNosDesenho(caminhoDesenhos);
    if (lista.isEmpty()) {
        // With no points left, an earlier side file has to go; one that never existed counts as
        // success.
        if (!QFileInfo::exists(lado) || QFile::remove(lado)) return true;
        if (erro) *erro = QStringLiteral("Nao foi possivel remover %1").arg(lado);
        return false;
    }
    QByteArray folha;
    // The digest is taken from the bytes on disk, not from `items`, since loading compares it with
    // the file's bytes.
    if (!lerArquivo(caminhoDesenhos, folha, std::numeric_limits<qint64>::max())) {
        if (erro) *erro = QStringLiteral("Nao foi possivel ler %1").arg(caminhoDesenhos);
        return false;
    }
    QJsonArray tipos;
    for (const CDesenho* d : items)
        if (d) tipos.append(d->tipo);
    const QJsonObject raiz{{QStringLiteral("resumo"), resumo(folha)},
                           {QStringLiteral("tipos"), tipos},
                           {QStringLiteral("desenhos"), lista}};
    return ozra::plataforma::gravarArquivoSeguro(lado, QJsonDocument(raiz).toJson(QJsonDocument::Compact), erro);
}

bool aplicarNosDesenho(const QByteArray& lado, const QByteArray& folha, QList<CDesenho*>& items) {
    const QJsonDocument doc = ozra::plataforma::lerJson(lado);
    if (!doc.isObject()) return false;
    const QJsonObject raiz = doc.object();
    // A sheet rewritten without its side file has another digest, and the old points are then
    // refused.
    if (raiz.value(QStringLiteral("resumo")).toString() != resumo(folha)) return false;
    const QJsonArray tipos = raiz.value(QStringLiteral("tipos")).toArray();
    // Here an empty slot in `items` is a refusal, unlike in saving, because a list read from the
    // sheet has none.
    if (tipos.size() != items.size()) return false;
    for (int i = 0; i < items.size(); ++i)
        if (!items[i] || tipos[i].toInt(-1) != items[i]->tipo) return false;
    // Everything is read and checked before any drawing changes, so a side
    // file bad anywhere gives nothing rather than half.
    QList<QPair<int, std::vector<CDesenho>>> listas;
    for (const QJsonValue& v : raiz.value(QStringLiteral("desenhos")).toArray()) {
        const QJsonObject o = v.toObject();
        // The default of -1 makes a missing or non-integer index fail the range test instead of
        // passing as drawing 0.
        const int indice = o.value(QStringLiteral("indice")).toInt(-1);
        if (indice < 0 || indice >= items.size()) return false;
        const CDesenho& dono = *items[indice];
        if (o.value(QStringLiteral("tipo")).toInt(-1) != dono.tipo) return false;
        const QJsonArray nos = o.value(QStringLiteral("nos")).toArray();
        if (nos.size() > kNosMaximos) return false;
        std::vector<CDesenho> filhos;
        filhos.reserve(static_cast<size_t>(nos.size()));
        for (const QJsonValue& p : nos) {
            const QJsonArray c = p.toArray();
            CDesenho n;
            if (c.size() != 4 || !numero(c[0], n.x) || !numero(c[1], n.y) || !numero(c[2], n.x2) || !numero(c[3], n.y2))
                return false;
            // Only coordinates are stored for a point; thickness and colour come from the owning
            // drawing, so they follow what the sheet says.
            n.tipo = kDesenhoPincel;
            n.espessura = dono.espessura;
            n.cor = dono.cor;
            filhos.push_back(n);
        }
        listas.append({indice, std::move(filhos)});
    }
    // Nothing can be refused from here on. Drawings not listed keep the points they had, and if an
    // index is listed twice the later list stays.
    for (auto& l : listas) items[l.first]->filhos = std::move(l.second);
    return true;
}

// False alone does not mean damage: a missing side file, or a whole one whose digest or types do
// not match, returns false with `dano` empty. `dano` is filled when the side file exists but
// cannot be read or is over the limit, or when it is not a JSON object.
bool carregarNosDesenho(const QString& caminhoDesenhos, QList<CDesenho*>& items, QString* dano) {
    if (dano) dano->clear();
    QByteArray lado, folha;
    const QString caminhoLado = caminhoNosDesenho(caminhoDesenhos);
    // A side file is a few bytes per point; one beyond this is not ours.
    if (!lerArquivo(caminhoLado, lado, 256LL * 1024 * 1024)) {
        if (dano && QFileInfo::exists(caminhoLado)) *dano = motivoArquivoIlegivel(caminhoLado);
        return false;
    }
    // This parse only fills in the reason; a malformed file still goes on to aplicarNosDesenho,
    // which refuses it.
    if (dano && !ozra::plataforma::lerJson(lado).isObject())
        *dano = textoIdioma(QStringLiteral("%1 não é um objeto JSON inteiro"),
                            QStringLiteral("%1 is not a whole JSON object"))
                    .arg(QFileInfo(caminhoLado).fileName());
    if (!lerArquivo(caminhoDesenhos, folha, std::numeric_limits<qint64>::max())) return false;
    return aplicarNosDesenho(lado, folha, items);
}

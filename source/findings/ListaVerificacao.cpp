/*
 * Locates the check list XML, reads its `Fase` elements into items, sorts them, and turns them
 * into a flat list of nodes linked by parent index. Data runs from checklistFilePath through
 * readChecklist to arrangeChecklist. The sort has to come before the arranging, because which
 * entry of a repeated id counts as first or last depends on that order. checklistSectionHtml
 * stands apart and formats texts the caller has already gathered. Nothing is kept between calls.
 */
#include "findings/ListaVerificacao.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/CaminhosPlataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

/// The element's text; false when it holds child elements (the reader then
/// carries the error that ends the reading).
bool lerTexto(QXmlStreamReader& xml, QString& destino) {
    // On success this also consumes the element's end tag, which is why lerFase does not count
    // these elements in its depth.
    const QString texto = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml.hasError()) return false;
    destino = texto;
    return true;
}

/// Reads the inside of one `Fase` element into `item`; false on a reader
/// error.
bool lerFase(QXmlStreamReader& xml, ChecklistItem& item) {
    // Depth 1 is the open `Fase` itself. In `<Fase><Grupo><Id>7</Id></Grupo></Fase>` it goes 1, 2,
    // 1, 0, and the id found inside `Grupo` still lands in the item. A nested `Fase` is handled
    // the same way, so its fields overwrite those of the outer one.
    int profundidade = 1;
    while (profundidade > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType tipo = xml.readNext();
        if (tipo == QXmlStreamReader::EndElement) {
            --profundidade;
            continue;
        }
        if (tipo != QXmlStreamReader::StartElement) continue;
        const QStringRef nome = xml.name();
        QString texto;
        if (nome == QLatin1String("Id") || nome == QLatin1String("Descricao") || nome == QLatin1String("Pai") ||
            nome == QLatin1String("Ordem") || nome == QLatin1String("OrdemGeral") || nome == QLatin1String("Ajuda") ||
            nome == QLatin1String("Anotacao") || nome == QLatin1String("Mostrar")) {
            // The name is a view into the reader's own storage, so it is copied before lerTexto
            // moves the reader on.
            const QString chave = nome.toString();
            if (!lerTexto(xml, texto)) return false;
            if (chave == QLatin1String("Id"))
                item.id = texto.trimmed();
            else if (chave == QLatin1String("Descricao"))
                item.description = texto.trimmed();
            else if (chave == QLatin1String("Pai"))
                item.parentId = texto.trimmed();
            else if (chave == QLatin1String("Ordem"))
                item.order = texto.trimmed();
            else if (chave == QLatin1String("OrdemGeral"))
                item.overallOrder = texto.trimmed();
            else if (chave == QLatin1String("Ajuda"))
                item.help = texto;
            else if (chave == QLatin1String("Anotacao"))
                item.annotation = texto;
            else
                item.initiallyTicked = texto.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else {
            // Passed over: the elements inside it are examined as well.
            ++profundidade;
        }
    }
    // A file cut inside the element leaves the loop through atEnd with the reader's error set, so
    // it gives false here.
    return !xml.hasError();
}

// Compares as numbers, so "9" comes before "10". Empty text, "2a" or a value too large for an int
// all give 0.
int ordemNumerica(const QString& texto) {
    bool ok = false;
    const int n = texto.toInt(&ok, 10);
    return ok ? n : 0;
}

}  // namespace

QString checklistFilePath() {
    QString base = configuracaoGlobal()->pastaBase.trimmed();
    if (base.isEmpty()) base = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz"));
    const QStringList candidatos{
        QDir(base).filePath(QStringLiteral("Pivex/CheckList/CheckList.xml")),
        configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/CheckList/CheckList.xml"))};
    // A folder that happens to bear the file's name does not count as found.
    for (const QString& c : candidatos) {
        const QString achado = ozra::plataforma::encontrarSemCaixa(QDir::cleanPath(c));
        if (!achado.isEmpty() && QFileInfo(achado).isFile()) return achado;
    }
    return QDir::cleanPath(candidatos.first());
}

QList<ChecklistItem> readChecklist(const QString& caminho) {
    QList<ChecklistItem> itens;
    QFile arquivo(caminho);
    if (caminho.isEmpty() || !arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) return itens;
    QXmlStreamReader xml(&arquivo);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Fase")) continue;
        ChecklistItem item;
        const bool inteiro = lerFase(xml, item);
        // The item being read when the error came stays when it has its id.
        if (!item.id.isEmpty()) itens << item;
        // The partly read item was stored just above, so leaving here loses only what follows the
        // error.
        if (!inteiro) break;
    }
    arquivo.close();
    // Stability matters beyond looks: entries with equal keys keep file order, and
    // arrangeChecklist picks the place and the texts of a repeated id by that order. As text, an
    // overallOrder of "10" sorts before "9".
    std::stable_sort(itens.begin(), itens.end(), [](const ChecklistItem& a, const ChecklistItem& b) {
        if (a.overallOrder != b.overallOrder) return a.overallOrder < b.overallOrder;
        return ordemNumerica(a.order) < ordemNumerica(b.order);
    });
    return itens;
}

QList<ChecklistItem> readChecklist() {
    return readChecklist(checklistFilePath());
}

QList<ChecklistNode> arrangeChecklist(const QList<ChecklistItem>& itens) {
    QList<ChecklistNode> nos;
    QHash<QString, int> porId;  // id -> index in nos
    QStringList paiDeclarado;   // per node: the parent its first entry names
    for (const ChecklistItem& item : itens) {
        const auto it = porId.constFind(item.id);
        if (it != porId.constEnd()) {
            // A later entry of the same id gives its texts, not its place.
            nos[*it].item = item;
            continue;
        }
        // The size is taken before the append, so it is the index the new node is about to get.
        porId.insert(item.id, nos.size());
        nos.append({item, -1});
        paiDeclarado << item.parentId;
    }
    // Parents are resolved only once every node has its index, since a child may be listed before
    // its parent. An id that no node carries gives -1, the top level.
    for (int i = 0; i < nos.size(); ++i) {
        const QString& pai = paiDeclarado[i];
        if (pai.isEmpty() || pai == QLatin1String("0")) continue;
        nos[i].parent = porId.value(pai, -1);
    }
    // Cycle members go to the top level: follow each chain at most as many
    // steps as there are nodes; coming back to the start is a cycle.
    QList<int> paiFinal;
    // Results go to a separate list so that each walk sees the links as declared. With 1 under 2
    // and 2 under 1, clearing node 1 in place would hide the cycle from node 2, which would then
    // stay under 1 instead of going to the top as well.
    paiFinal.reserve(nos.size());
    for (int i = 0; i < nos.size(); ++i) {
        int p = nos[i].parent;
        bool ciclo = false;
        // The step limit ends the walk for a node that hangs below a cycle without being part of
        // it. Such a node never meets itself and keeps its parent.
        for (int passos = 0; p >= 0 && passos <= nos.size(); ++passos) {
            if (p == i) {
                ciclo = true;
                break;
            }
            p = nos[p].parent;
        }
        paiFinal << (ciclo ? -1 : nos[i].parent);
    }
    for (int i = 0; i < nos.size(); ++i) nos[i].parent = paiFinal[i];
    return nos;
}

QString checklistSectionHtml(const QStringList& textos) {
    if (textos.isEmpty()) return QString();
    QString html = QStringLiteral("<p style='margin:10px 0 4px 0;'><b>Check List</b></p><ul style='margin:0;'>");
    // Escaping keeps a "<" or "&" in an annotation as visible text instead of markup.
    for (const QString& t : textos) html += QStringLiteral("<li>%1</li>").arg(t.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    return html;
}

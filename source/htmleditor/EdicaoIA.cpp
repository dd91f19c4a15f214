#include "htmleditor/EdicaoIA.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVector>

#include <algorithm>

const QString estiloParagrafoPadrao = QStringLiteral(
    " margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;");
const QString estiloParagrafoAbreviado = QStringLiteral("-qt-p;");

namespace {

const QString kPrefixoVisual = QStringLiteral("QUZ_KEEP_VISUAL_");

constexpr QRegularExpression::PatternOptions kSemCaixa = QRegularExpression::CaseInsensitiveOption;

const QRegularExpression& exprAberturaParagrafo() {
    static const QRegularExpression e(QStringLiteral("<p\\b"), kSemCaixa);
    return e;
}

const QRegularExpression& exprTagParagrafo() {
    static const QRegularExpression e(QStringLiteral("<p\\b[^>]*>"), kSemCaixa);
    return e;
}

// An image tag, or the innermost span or font element whose own text holds
// the square before any tag: nothing but text between its opening and the
// square, and no span, font, image or block tag between the square and its
// closing tag. The span the control writes around a bold word earlier in
// the paragraph therefore never reaches the marker.
const QRegularExpression& exprVisual() {
    static const QRegularExpression e(
        QStringLiteral("<img\\b[^>]*>|<(span|font)\\b[^>]*>[^<]*?(?:&#9632;|&#x25a0;|\u25A0)"
                       "(?:(?!</?(?:span|font|img|p|li|ul|ol|div|table|tr|td|th|h[1-6]|body)\\b)[\\s\\S])*?"
                       "</\\1\\s*>"),
        kSemCaixa);
    return e;
}

const QRegularExpression& exprImagem() {
    static const QRegularExpression e(QStringLiteral("<img\\b[^>]*>"), kSemCaixa);
    return e;
}

const QRegularExpression& exprBloco() {
    static const QRegularExpression e(QStringLiteral("<p\\b[^>]*>[\\s\\S]*?</p>|<li\\b[^>]*>[\\s\\S]*?</li>"),
                                      kSemCaixa);
    return e;
}

const QRegularExpression& exprTag() {
    static const QRegularExpression e(QStringLiteral("<[^>]*>"));
    return e;
}

const QRegularExpression& exprParagrafoSemEstilo() {
    static const QRegularExpression e(QStringLiteral("<p(?![^>]*\\bstyle\\s*=)(\\s[^>]*)?>"), kSemCaixa);
    return e;
}

// An element's opening tag (not a comment, not a closing tag) and, inside
// one, a quoted style attribute's value.
const QRegularExpression& exprTagAbertura() {
    static const QRegularExpression e(QStringLiteral("<[A-Za-z][^>]*>"));
    return e;
}

const QRegularExpression& exprAtributoEstilo() {
    static const QRegularExpression e(QStringLiteral("(\\bstyle\\s*=\\s*)(?:\"([^\"]*)\"|'([^']*)')"), kSemCaixa);
    return e;
}

/// Where each paragraph opens, in order.
QVector<int> aberturasParagrafo(const QString& html) {
    QVector<int> p;
    auto it = exprAberturaParagrafo().globalMatch(html);
    while (it.hasNext()) p << it.next().capturedStart();
    return p;
}

/// `indiceParagrafo` over the openings of the text.
int indiceEm(const QVector<int>& aberturas, int posicao) {
    const int n = static_cast<int>(std::lower_bound(aberturas.begin(), aberturas.end(), posicao) - aberturas.begin());
    return n <= 1 ? 0 : n - 1;
}

/// `texto` with `trocar` applied to the value of every style attribute of
/// every opening tag; everything else as it stands.
template <typename Troca>
QString nosAtributosEstilo(const QString& html, Troca trocar) {
    QString saida;
    saida.reserve(html.size());
    int ultimo = 0;
    auto tags = exprTagAbertura().globalMatch(html);
    while (tags.hasNext()) {
        const QRegularExpressionMatch t = tags.next();
        const QString tag = t.captured();
        if (!tag.contains(QLatin1String("style"), Qt::CaseInsensitive)) continue;
        QString nova;
        int fim = 0;
        auto atributos = exprAtributoEstilo().globalMatch(tag);
        while (atributos.hasNext()) {
            const QRegularExpressionMatch a = atributos.next();
            const int grupo = a.capturedStart(2) >= 0 ? 2 : 3;
            nova += tag.mid(fim, a.capturedStart(grupo) - fim);
            nova += trocar(a.captured(grupo));
            fim = a.capturedEnd(grupo);
        }
        if (fim == 0) continue;
        nova += tag.mid(fim);
        saida += html.mid(ultimo, t.capturedStart() - ultimo);
        saida += nova;
        ultimo = t.capturedEnd();
    }
    if (ultimo == 0) return html;
    saida += html.mid(ultimo);
    return saida;
}

/// How many times `trecho` occurs in `texto`, without overlap.
int ocorrencias(const QString& texto, const QString& trecho) {
    if (trecho.isEmpty()) return 0;
    int n = 0;
    for (int i = texto.indexOf(trecho); i >= 0; i = texto.indexOf(trecho, i + trecho.size())) ++n;
    return n;
}

/// One pass of `semImagensAlheias`; `mudou` tells whether it removed any.
QString passoSemImagensAlheias(const QString& html, const QList<ElementoVisualProtegido>& elementos, bool& mudou) {
    QString saida;
    int ultimo = 0;
    mudou = false;
    auto it = exprImagem().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString tag = m.captured();
        const bool propria = std::any_of(elementos.begin(), elementos.end(), [&tag](const ElementoVisualProtegido& e) {
            return e.imagem && e.trecho == tag;
        });
        if (propria) continue;
        saida += html.mid(ultimo, m.capturedStart() - ultimo);
        ultimo = m.capturedEnd();
        mudou = true;
    }
    if (!mudou) return html;
    saida += html.mid(ultimo);
    return saida;
}

/// Every `<img>` of `html` that is not written exactly as one of the
/// section's own images stood is removed, until none is left: taking one
/// out may join the text around it into another ("<<img a>img b>").
QString semImagensAlheias(QString html, const QList<ElementoVisualProtegido>& elementos) {
    for (bool mudou = true; mudou;) html = passoSemImagensAlheias(html, elementos, mudou);
    return html;
}

// A tag as the control's parser reads one without swallowing text: an
// element's opening or closing tag with well-formed attributes (a quoted
// value may hold ">" but no "<", which would put markup out of sight), or a
// declaration or processing instruction that ends at its first ">".
const QRegularExpression& exprTagInteira() {
    // Possessive throughout: a long run of blanks or of name characters is
    // read once, never tried at every split.
    static const QRegularExpression e(
        QStringLiteral("<(?:/?[A-Za-z][A-Za-z0-9:_.-]*+(?:\\s++[^\\s\"'<>/=]++(?:\\s*+=\\s*+(?:\"[^\"<]*+\"|'[^'<]*+'|"
                       "[^\\s\"'<>`=]++))?)*+\\s*+/?|[!?][^<>]*+)>"));
    return e;
}

/// A private-use character the text does not hold, to mark its text runs.
QChar marcaLivre(const QString& texto) {
    for (char16_t c = 0xE000; c < 0xF8FF; ++c)
        if (!texto.contains(QChar(c))) return QChar(c);
    return QChar(0xF8FF);
}

/// The token's occurrences in `texto`: the first becomes `trecho` while the
/// element is not placed; the others go.
void trocarToken(QString& texto, const QString& token, const QString& trecho, bool& colocado) {
    int i = texto.indexOf(token);
    while (i >= 0) {
        if (!colocado) {
            texto.replace(i, token.size(), trecho);
            colocado = true;
            i = texto.indexOf(token, i + trecho.size());
        } else {
            texto.remove(i, token.size());
            i = texto.indexOf(token, i);
        }
    }
}

}  // namespace

QString separarCorpoHtml(const QString& html, QString& cabeca, QString& cauda) {
    cabeca.clear();
    cauda.clear();
    const int corpo = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (corpo < 0) return html;
    const int fimAbertura = html.indexOf(QLatin1Char('>'), corpo);
    const int fechamento = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (fimAbertura < 0 || fechamento < 0 || fimAbertura >= fechamento) return html;
    cabeca = html.left(fimAbertura + 1);
    cauda = html.mid(fechamento);
    return html.mid(fimAbertura + 1, fechamento - fimAbertura - 1);
}

int indiceParagrafo(const QString& html, int posicao) {
    return indiceEm(aberturasParagrafo(html), posicao);
}

void inserirNoParagrafo(QString& html, const QString& trecho, int indice) {
    QVector<int> fins;
    auto it = exprTagParagrafo().globalMatch(html);
    while (it.hasNext()) fins << it.next().capturedEnd();
    if (fins.isEmpty()) {
        html.prepend(trecho);
        return;
    }
    html.insert(fins[std::clamp(indice, 0, static_cast<int>(fins.size()) - 1)], trecho);
}

HtmlProtegido protegerElementosVisuais(const QString& html) {
    HtmlProtegido r;
    const QVector<int> aberturas = aberturasParagrafo(html);
    int ultimo = 0;
    auto it = exprVisual().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        ElementoVisualProtegido e;
        e.token = QStringLiteral("<!--QUZ_KEEP_VISUAL_%1-->").arg(r.elementos.size());
        e.trecho = m.captured();
        e.indiceParagrafo = indiceEm(aberturas, static_cast<int>(m.capturedStart()));
        e.imagem = e.trecho.startsWith(QLatin1String("<img"), Qt::CaseInsensitive);
        r.html += html.mid(ultimo, m.capturedStart() - ultimo);
        r.html += e.token;
        ultimo = static_cast<int>(m.capturedEnd());
        ++(e.imagem ? r.imagens : r.marcadores);
        r.elementos << e;
    }
    if (r.elementos.isEmpty()) {
        r.html = html;
        return r;
    }
    r.html += html.mid(ultimo);
    return r;
}

QList<BlocoBaseProtegido> protegerBlocosBase(QString& html) {
    QList<BlocoBaseProtegido> blocos;
    const QVector<int> aberturas = aberturasParagrafo(html);
    QString saida;
    int ultimo = 0;
    auto it = exprBloco().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString trecho = m.captured();
        QString visivel = trecho;
        visivel.remove(exprTag());
        visivel.remove(QStringLiteral("&nbsp;"));
        if (visivel.trimmed().isEmpty() && !trecho.contains(kPrefixoVisual)) continue;
        BlocoBaseProtegido b;
        b.token = QStringLiteral("<!--QUZ_KEEP_PIVEX_%1-->").arg(blocos.size());
        b.trecho = trecho;
        b.indiceParagrafo = indiceEm(aberturas, static_cast<int>(m.capturedStart()));
        saida += html.mid(ultimo, m.capturedStart() - ultimo);
        saida += b.token;
        saida += trecho;
        ultimo = static_cast<int>(m.capturedEnd());
        blocos << b;
    }
    if (!blocos.isEmpty()) {
        saida += html.mid(ultimo);
        html = saida;
    }
    return blocos;
}

QString restaurarBlocosBase(const QString& html, const QList<BlocoBaseProtegido>& blocos, int* reinseridos) {
    QString texto = html;
    QList<int> perdidos;
    for (int i = 0; i < blocos.size(); ++i) {
        const QString& token = blocos[i].token;
        const QString escapado = token.toHtmlEscaped();
        if (!texto.contains(token) && !texto.contains(escapado)) {
            perdidos << i;
            continue;
        }
        texto.remove(token);
        texto.remove(escapado);
    }
    for (int k = perdidos.size() - 1; k >= 0; --k)
        inserirNoParagrafo(texto, blocos[perdidos[k]].trecho, blocos[perdidos[k]].indiceParagrafo);
    if (reinseridos) *reinseridos = static_cast<int>(perdidos.size());
    return texto;
}

QString restaurarElementosVisuais(const QString& html, const QList<ElementoVisualProtegido>& elementos,
                                  int* reinseridos) {
    QString texto = html;
    // The copies the model wrote itself, counted before any token is put
    // back: two identical markers then come back one from each token, and a
    // copy we restored is never taken for one the model wrote.
    QHash<QString, int> escritas;
    for (const ElementoVisualProtegido& e : elementos)
        if (!escritas.contains(e.trecho)) escritas.insert(e.trecho, ocorrencias(texto, e.trecho));
    QList<int> perdidos;
    for (int i = 0; i < elementos.size(); ++i) {
        const ElementoVisualProtegido& e = elementos[i];
        int& disponiveis = escritas[e.trecho];
        bool colocado = disponiveis > 0;
        if (colocado) --disponiveis;
        trocarToken(texto, e.token, e.trecho, colocado);
        trocarToken(texto, e.token.toHtmlEscaped(), e.trecho, colocado);
        if (!colocado) perdidos << i;
    }
    for (int k = perdidos.size() - 1; k >= 0; --k)
        inserirNoParagrafo(texto, elementos[perdidos[k]].trecho, elementos[perdidos[k]].indiceParagrafo);
    if (reinseridos) *reinseridos = static_cast<int>(perdidos.size());
    // Last, once every token is gone: removing a duplicate token may itself
    // have joined "<" and "img" into a new tag.
    return semImagensAlheias(texto, elementos);
}

QString abreviarEstiloParagrafo(const QString& html) {
    return nosAtributosEstilo(
        html, [](QString valor) { return valor.replace(estiloParagrafoPadrao, estiloParagrafoAbreviado); });
}

QString expandirEstiloParagrafo(const QString& html) {
    QString texto = nosAtributosEstilo(
        html, [](QString valor) { return valor.replace(estiloParagrafoAbreviado, estiloParagrafoPadrao); });
    texto.replace(exprParagrafoSemEstilo(), QStringLiteral("<p style=\"%1\"\\1>").arg(estiloParagrafoPadrao));
    return texto;
}

SecaoPreparadaIA prepararSecaoIA(const QString& html, bool mesclar) {
    SecaoPreparadaIA s;
    const QString interno = separarCorpoHtml(html, s.cabeca, s.cauda);
    s.visuais = protegerElementosVisuais(interno);
    s.texto = abreviarEstiloParagrafo(s.visuais.html);
    s.visuais.html.clear();
    if (mesclar) s.blocos = protegerBlocosBase(s.texto);
    return s;
}

QString restaurarSecaoIA(const SecaoPreparadaIA& secao, const QString& resposta, int* visuaisReinseridos,
                         int* blocosReinseridos) {
    QString cabeca, cauda;
    QString texto = separarCorpoHtml(resposta, cabeca, cauda);
    texto = restaurarBlocosBase(texto, secao.blocos, blocosReinseridos);
    texto = restaurarElementosVisuais(texto, secao.visuais.elementos, visuaisReinseridos);
    texto = expandirEstiloParagrafo(texto);
    return secao.cabeca + texto + secao.cauda;
}

bool secaoEscondeTexto(const QString& html) {
    QString cabeca, cauda;
    const QString corpo = separarCorpoHtml(html, cabeca, cauda);
    // Every run of text of the body gets a mark of its own in front of it;
    // the parser then shows every mark, or some text was swallowed. The
    // markup between the runs must be such that the parser and this scan
    // agree where it ends.
    const QChar marca = marcaLivre(html);
    const auto marcaDe = [marca](int k) { return marca + QString::number(k) + marca; };
    QString marcado;
    marcado.reserve(corpo.size() + corpo.size() / 8);
    int marcas = 0;
    for (int i = 0; i < corpo.size();) {
        if (corpo.at(i) != QLatin1Char('<')) {
            int fim = corpo.indexOf(QLatin1Char('<'), i);
            if (fim < 0) fim = static_cast<int>(corpo.size());
            const QString texto = corpo.mid(i, fim - i);
            if (!texto.trimmed().isEmpty()) marcado += marcaDe(marcas++);
            marcado += texto;
            i = fim;
            continue;
        }
        int fim = -1;
        if (corpo.midRef(i, 4) == QLatin1String("<!--")) {
            const int fecho = corpo.indexOf(QLatin1String("-->"), i + 4);
            // Unclosed, it swallows the rest; holding markup, it hides the
            // document between its ends.
            if (fecho < 0 || corpo.midRef(i + 4, fecho - i - 4).contains(QLatin1Char('<'))) return true;
            fim = fecho + 3;
        } else {
            const QRegularExpressionMatch m = exprTagInteira().match(corpo, i, QRegularExpression::NormalMatch,
                                                                     QRegularExpression::AnchoredMatchOption);
            if (!m.hasMatch()) return true;
            fim = static_cast<int>(m.capturedEnd());
        }
        marcado += corpo.midRef(i, fim - i);
        i = fim;
    }
    // And a paragraph after all of it: what the answer leaves open (a head
    // begun in the body, a NUL the parser stops at) would swallow the rest
    // of the document even when every run of its own shows.
    marcado += QStringLiteral("<p>") + marcaDe(marcas++) + QStringLiteral("</p>");
    QTextDocument documento;
    documento.setHtml(cabeca + marcado + cauda);
    const QString visivel = documento.toPlainText();
    for (int k = 0; k < marcas; ++k)
        if (!visivel.contains(marcaDe(k))) return true;
    return false;
}

QString edicaoAplicavelIA(const SecaoPreparadaIA& secao, const QString& resposta, int* visuaisReinseridos,
                          int* blocosReinseridos) {
    const QString restaurado = restaurarSecaoIA(secao, resposta, visuaisReinseridos, blocosReinseridos);
    return secaoEscondeTexto(restaurado) ? QString() : restaurado;
}

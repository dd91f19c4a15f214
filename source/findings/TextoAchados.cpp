/*
 * Turns the marked findings into HTML: a list under the catalogue's group headings, and a document
 * made of that list, an optional impressions section and the caller's checklist section. Each
 * marked row is first joined with its catalogue description into an entry that keeps the row's
 * index, and sorting and writing work on those entries. The chosen order steers both the list and
 * the impression headings, through separate comparison rules. Entries hold plain text, which is
 * escaped only when it is written.
 */
#include "findings/TextoAchados.h"

#include "findings/PivexCatalogo.h"
#include "stores/CCatalogoDescricoes.h"

#include <QFileInfo>
#include <QMap>
#include <QUrl>

#include <algorithm>

namespace {

// Sort key of an entry without a known position; it is large, so in ascending order such an entry
// comes after ordinary tooth numbers.
constexpr int kSemPosicao = 1073741823;

const QString& marcacao() {
    static const QString t = QStringLiteral("Marcação");
    return t;
}

QString somenteDigitos(const QString& texto) {
    QString d;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

/// The digits without leading zeros: compared by length, then as text, they
/// order as the numbers they form, however long.
QString numeroCanonico(const QString& digitos) {
    // The loop stops before the last digit, so "000" becomes "0" and not empty text; empty text
    // stays empty.
    int i = 0;
    while (i < digitos.size() - 1 && digitos[i] == QLatin1Char('0')) ++i;
    return digitos.mid(i);
}

int compararNumeros(const QString& a, const QString& b) {
    const QString x = numeroCanonico(a), y = numeroCanonico(b);
    // With the leading zeros gone the longer number is the greater, so "9" comes before "11",
    // where plain text comparison would put it after.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

/// The number formed by the digits, or kSemPosicao when there are none (or
/// too many for a position).
int numeroDosDigitos(const QString& digitos) {
    bool ok = false;
    const int n = numeroCanonico(digitos).toInt(&ok);
    return ok && !digitos.isEmpty() ? n : kSemPosicao;
}

// The digits of the first tooth are padded to six places so that text order follows number order:
// "9" becomes "000009" and sorts before "000011". An entry without tooth digits sorts by its text.
QString textoOrdenacao(const FindingsReportEntry& e) {
    const QString digitos = e.teeth.isEmpty() ? QString() : somenteDigitos(e.teeth.first());
    return digitos.isEmpty() ? e.text : numeroCanonico(digitos).rightJustified(6, QLatin1Char('0'));
}

// The caller's region order is asked first, with the exact text of the first tooth; a tooth it
// does not list falls back to its own number, so "18" gives 18.
int chaveRegiao(const FindingsReportEntry& e, const QHash<QString, int>& ordem) {
    if (e.teeth.isEmpty()) return kSemPosicao;
    const auto it = ordem.constFind(e.teeth.first());
    if (it != ordem.constEnd()) return *it;
    return numeroDosDigitos(somenteDigitos(e.teeth.first()));
}

bool crescente(const FindingsReportEntry& a, const FindingsReportEntry& b) {
    const int c = textoOrdenacao(a).compare(textoOrdenacao(b));
    return c != 0 ? c < 0 : a.row < b.row;
}

enum class Ordem { Marcacao, Crescente, Horario, Cadastro };

// The option is compared exactly, case and accents included; blank or unknown text means
// Crescente.
Ordem ordemDe(const QString& texto) {
    if (texto == marcacao()) return Ordem::Marcacao;
    if (texto == QStringLiteral("Horário")) return Ordem::Horario;
    if (texto == QLatin1String("Cadastro")) return Ordem::Cadastro;
    return Ordem::Crescente;
}

void ordenarAchados(QList<FindingsReportEntry>& lista, Ordem ordem, const QHash<QString, int>& regioes) {
    if (ordem == Ordem::Marcacao) return;
    std::stable_sort(lista.begin(), lista.end(), [&](const FindingsReportEntry& a, const FindingsReportEntry& b) {
        if (ordem == Ordem::Horario) {
            // Findings at the same position fall through to crescente, which decides between them.
            const int x = chaveRegiao(a, regioes), y = chaveRegiao(b, regioes);
            if (x != y) return x < y;
        } else if (ordem == Ordem::Cadastro) {
            if (a.descriptionOrder != b.descriptionOrder) return a.descriptionOrder < b.descriptionOrder;
            return a.row < b.row;
        }
        return crescente(a, b);
    });
}

/// Escaped for a single-quoted attribute.
QString atributo(const QString& texto) {
    // The ampersand must be replaced first, or the ones brought in by the other replacements would
    // be escaped again.
    QString t = texto;
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return t;
}

QString icone(const FindingsReportEntry& e, const FindingsTextOptions& o) {
    if (!o.colours) return QString();
    // A Windows-style setting has backslashes; the stamp's URL is built
    // from the local path, so "/home/..." gets three slashes, not four.
    const QString pasta = QString(o.stampFolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString arquivo = stampFile(pasta, e.reference);
    if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) {
        const QString url = QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()).toString();
        return QStringLiteral("<img src='%1' width='16' height='16'>&nbsp;").arg(atributo(url));
    }
    const QString cor = e.colour.isValid() ? e.colour.name(QColor::HexRgb).toLower() : QStringLiteral("#888888");
    return QStringLiteral("<span style='color:%1;font-size:14px;'>&#9632;</span>&nbsp;").arg(cor);
}

QString linhaAchado(const FindingsReportEntry& e, const FindingsTextOptions& o) {
    QString dentes;
    // Teeth 11 and 12 give ": 11, 12" with toothNumberOnly and ": Dente 11, Dente 12" without it;
    // no teeth leaves the text empty.
    for (int i = 0; i < e.teeth.size(); ++i) {
        dentes += i == 0 ? QStringLiteral(": ") : QStringLiteral(", ");
        const QString dente = o.toothNumberOnly ? e.teeth[i] : QStringLiteral("Dente %1").arg(e.teeth[i]);
        dentes += dente.toHtmlEscaped();
    }
    // The three values go into one arg call: with chained calls a "%2" standing in the finding's
    // own text would be replaced too.
    return QStringLiteral("<p style='margin:2px 0;'>%1<b>%2%3</b></p>")
        .arg(icone(e, o), e.text.toHtmlEscaped(), dentes);
}

QString cabecalhoGrupo(const QString& nome) {
    return QStringLiteral("<p style='margin:8px 0 2px 0;'><b>%1</b></p>").arg(nome.toHtmlEscaped());
}

/// One heading of the impressions: its entries (indexes), first row and
/// tooth.
struct Impressao {
    QString titulo;
    QList<int> entradas;
    int primeiraLinha = 0;
    // The tooth paired with the heading's label, used as its sort key; empty for "Geral" and where
    // no entry pairs the label with a tooth.
    QString dente;
};

bool antesImpressao(const Impressao& a, const Impressao& b, Ordem ordem, const QHash<QString, int>& regioes) {
    const QString ka = a.dente.isEmpty() ? a.titulo : a.dente;
    const QString kb = b.dente.isEmpty() ? b.titulo : b.dente;
    switch (ordem) {
        case Ordem::Marcacao: return a.primeiraLinha < b.primeiraLinha;
        case Ordem::Crescente: {
            const QString da = somenteDigitos(ka), db = somenteDigitos(kb);
            if (!da.isEmpty() && !db.isEmpty()) return compararNumeros(da, db) < 0;
            return ka.compare(kb) < 0;
        }
        // Both orders follow the caller's region order here, and a heading it does not list goes
        // to the end.
        case Ordem::Horario:
        case Ordem::Cadastro: return regioes.value(ka, kSemPosicao) < regioes.value(kb, kSemPosicao);
    }
    return false;
}

QString secaoImpressoes(const QList<FindingsReportEntry>& entradas, const QStringList& gerais,
                        const FindingsTextOptions& o) {
    // Headings by text; each entry filed once under each of its labels.
    QMap<QString, Impressao> porTitulo;
    for (int i = 0; i < entradas.size(); ++i) {
        const FindingsReportEntry& e = entradas[i];
        if (e.impressionTexts.isEmpty()) continue;
        QStringList titulos = e.regionLabels.isEmpty() ? QStringList{QStringLiteral("Geral")} : e.regionLabels;
        // Without this an entry carrying the same label twice would print its impressions twice
        // under that heading.
        titulos.removeDuplicates();
        for (const QString& t : titulos) {
            Impressao& imp = porTitulo[t];
            imp.titulo = t;
            imp.entradas << i;
        }
    }
    if (porTitulo.isEmpty() && gerais.isEmpty()) return QString();
    QList<Impressao> titulos;
    for (Impressao imp : porTitulo) {
        imp.primeiraLinha = entradas[imp.entradas.first()].row;
        QList<int> porLinha = imp.entradas;
        std::stable_sort(porLinha.begin(), porLinha.end(),
                         [&](int a, int b) { return entradas[a].row < entradas[b].row; });
        imp.primeiraLinha = entradas[porLinha.first()].row;
        if (imp.titulo != QLatin1String("Geral"))
            for (int i : porLinha) {
                // Labels and teeth share their index: with labels A, B and teeth 18, 17 the
                // heading B is at index 1 and gets tooth 17. The bound is needed because an entry
                // may have more labels than teeth.
                const int p = entradas[i].regionLabels.indexOf(imp.titulo);
                if (p >= 0 && p < entradas[i].teeth.size()) {
                    imp.dente = entradas[i].teeth[p];
                    break;
                }
            }
        titulos << imp;
    }
    const Ordem ordem = ordemDe(o.order);
    std::stable_sort(titulos.begin(), titulos.end(), [&](const Impressao& a, const Impressao& b) {
        return antesImpressao(a, b, ordem, o.regionOrder);
    });

    QString html = QStringLiteral("<p style='margin:12px 0 4px 0;'><b>IMPRESSÕES DIAGNÓSTICAS:</b></p>");
    for (Impressao& imp : titulos) {
        html += QStringLiteral("<p style='margin:4px 0 0 0;'>&#9702; <b>%1:</b></p><ul style='margin:0;'>")
                    .arg(imp.titulo.toHtmlEscaped());
        std::stable_sort(imp.entradas.begin(), imp.entradas.end(), [&](int a, int b) {
            if (entradas[a].descriptionOrder != entradas[b].descriptionOrder)
                return entradas[a].descriptionOrder < entradas[b].descriptionOrder;
            return entradas[a].row < entradas[b].row;
        });
        // The "[]" in an impression stands for the heading: "Lesão em []" under "18" becomes
        // "Lesão em 18". It is filled in before escaping, so that the heading's text is escaped as
        // well.
        for (int i : imp.entradas)
            for (const QString& texto : entradas[i].impressionTexts)
                html += QStringLiteral("<li>%1</li>")
                            .arg(QString(texto).replace(QLatin1String("[]"), imp.titulo).toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    if (!gerais.isEmpty()) {
        html += QStringLiteral("<p style='margin:4px 0 0 0;'><b>Geral:</b></p><ul style='margin:0;'>");
        for (const QString& g : gerais) html += QStringLiteral("<li>%1</li>").arg(g.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    return html;
}

QString impressaoDoAchado(const CDescricao& d) {
    // The default tool's text wins wherever it stands in the list; otherwise the first usable tool
    // gives the text. A tool without mostrarDente or with a blank texto2 is not usable, even as
    // the default.
    const CFerramentaDescricao* qualquer = nullptr;
    for (const CFerramentaDescricao& f : d.ferramentas) {
        if (!f.mostrarDente || f.texto2.trimmed().isEmpty()) continue;
        if (f.ferramenta == d.ferramentaPadrao) return f.texto2.trimmed();
        if (!qualquer) qualquer = &f;
    }
    return qualquer ? qualquer->texto2.trimmed() : QString();
}

}  // namespace

QString findingDisplayText(const CDescricao& descricao, const QString& coluna1) {
    for (const CFerramentaDescricao& f : descricao.ferramentas)
        if (f.ferramenta == descricao.ferramentaPadrao) {
            // Only the first tool that matches the default counts: when its text is blank the
            // search ends, and the row's column text, then the description's name, is used.
            if (!f.texto.trimmed().isEmpty()) return f.texto.trimmed();
            break;
        }
    const QString linha = coluna1.trimmed();
    return linha.isEmpty() ? descricao.nome.trimmed() : linha;
}

QList<QPair<int, QString>> descriptionGroups(const QList<CDescricao>& descricoes) {
    struct Grupo {
        int id;
        QString nome;
        int ordem;
    };
    QList<Grupo> grupos;
    QList<int> vistos;
    for (const CDescricao& d : descricoes) {
        // The first description that names a group fixes the group's name and order; later ones
        // with the same id are passed over.
        if (!d.grupoWord.preenchido() || vistos.contains(d.grupoWord.id)) continue;
        vistos << d.grupoWord.id;
        grupos.append({d.grupoWord.id, d.grupoWord.nome, d.grupoWord.ordem});
    }
    std::stable_sort(grupos.begin(), grupos.end(), [](const Grupo& a, const Grupo& b) { return a.ordem < b.ordem; });
    QList<QPair<int, QString>> pares;
    for (const Grupo& g : grupos) pares.append({g.id, g.nome});
    return pares;
}

FindingsReportEntry findingsReportEntry(const QList<CDescricao>& catalogo, const MarkedFindingRow& linha, int indice) {
    const CDescricao d = buscarDescricaoPorNome(catalogo, linha.reference);
    // A description with neither reference nor name counts as not found; the entry then keeps the
    // row's own text and has no group and no impression.
    const bool conhecida = !d.referencia.isEmpty() || !d.nome.isEmpty();
    FindingsReportEntry e;
    e.reference = linha.reference;
    e.colour = linha.colour;
    e.text = conhecida ? findingDisplayText(d, linha.column1) : linha.column1.trimmed();
    e.teeth = linha.teeth;
    // The labels are then padded so that each tooth has one, the tooth itself where none was
    // given: teeth 18, 17 with the region "A" give "A", "17". secaoImpressoes relies on this
    // shared index.
    e.regionLabels = linha.regions;
    while (e.regionLabels.size() < e.teeth.size()) e.regionLabels << e.teeth[e.regionLabels.size()];
    e.groupId = conhecida && d.grupoWord.preenchido() ? d.grupoWord.id : -1;
    e.descriptionOrder = conhecida ? d.ordem : 0;
    e.row = indice;
    if (conhecida) {
        const QString impressao = impressaoDoAchado(d);
        if (!impressao.isEmpty()) e.impressionTexts << impressao;
    }
    return e;
}

QString findingGeneralText(const CDescricao& descricao, const QStringList& dentes) {
    for (const CFerramentaDescricao& f : descricao.ferramentas) {
        if (f.ferramenta != descricao.ferramentaPadrao || !f.mostrarGeral || f.texto3.isEmpty()) continue;
        QString texto = f.texto3;
        // "Achados em []" with teeth 18 and 17 becomes "Achados em 18, 17"; without teeth the mark
        // is just removed.
        const QString juntos = dentes.join(QStringLiteral(", "));
        if (texto.contains(QLatin1String("[]")))
            texto.replace(QLatin1String("[]"), juntos);
        else if (!juntos.isEmpty())
            texto += QStringLiteral("[..] ");
        return texto;
    }
    return QString();
}

FindingsText generateFindingsText(const QList<MarkedFindingRow>& linhas, const QList<CDescricao>& catalogo,
                                  const FindingsTextOptions& opcoes, const QString& checklistSection) {
    QList<FindingsReportEntry> entradas;
    QStringList gerais;
    for (int i = 0; i < linhas.size(); ++i) {
        entradas << findingsReportEntry(catalogo, linhas[i], i);
        if (!opcoes.generalText) continue;
        const CDescricao d = buscarDescricaoPorNome(catalogo, linhas[i].reference);
        if (d.referencia.isEmpty() && d.nome.isEmpty()) continue;
        const QString geral = findingGeneralText(d, linhas[i].teeth);
        if (!geral.isEmpty()) gerais << geral;
    }
    const QList<QPair<int, QString>> grupos = descriptionGroups(catalogo);
    auto nomeGrupo = [&](int id, QString* nome) {
        for (const auto& g : grupos)
            if (g.first == id) {
                *nome = g.second;
                return true;
            }
        return false;
    };

    QString lista;
    lista.reserve(2048);
    const Ordem ordem = ordemDe(opcoes.order);
    // Marking order is not broken up by group: a heading is written again when the group changes,
    // so rows of the named groups A, B, A print the heading A twice.
    if (ordem == Ordem::Marcacao) {
        for (int i = 0; i < entradas.size(); ++i) {
            QString nome;
            if ((i == 0 || entradas[i].groupId != entradas[i - 1].groupId) && nomeGrupo(entradas[i].groupId, &nome))
                lista += cabecalhoGrupo(nome);
            lista += linhaAchado(entradas[i], opcoes);
        }
    } else {
        // In the other orders each group is written once, with its entries sorted inside it, and
        // the ungrouped findings follow without a heading. A group with no marked finding leaves
        // no heading behind.
        auto escrever = [&](int grupo, const QString* cabecalho) {
            QList<FindingsReportEntry> doGrupo;
            for (const FindingsReportEntry& e : entradas)
                if (e.groupId == grupo) doGrupo << e;
            if (doGrupo.isEmpty()) return;
            ordenarAchados(doGrupo, ordem, opcoes.regionOrder);
            if (cabecalho) lista += cabecalhoGrupo(*cabecalho);
            for (const FindingsReportEntry& e : doGrupo) lista += linhaAchado(e, opcoes);
        };
        for (const auto& g : grupos) escrever(g.first, &g.second);
        escrever(-1, nullptr);
    }
    // Full stop: a comma ending the last line's bold text.
    const QString fim = QStringLiteral("</b></p>");
    // Done before the list is copied into the result, so that both texts get the full stop. An
    // empty list gives -1 here, which the test on p catches.
    const int p = lista.lastIndexOf(fim);
    if (p > 0 && lista[p - 1] == QLatin1Char(',')) lista[p - 1] = QLatin1Char('.');

    FindingsText texto;
    texto.listHtml = lista;
    texto.documentHtml = lista;
    // The general texts reach the document only through this section. The checklist section is
    // added in either case, as the caller wrote it.
    if (opcoes.doubleDescription && isTomographicType(opcoes.odontogramType))
        texto.documentHtml += secaoImpressoes(entradas, gerais, opcoes);
    texto.documentHtml += checklistSection;
    return texto;
}

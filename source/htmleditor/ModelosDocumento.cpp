#include "htmleditor/ModelosDocumento.h"

#include "htmleditor/EditorDocument.h"
#include "htmleditor/HtmlEscape.h"

#include "platform/DescompactacaoPacote.h"
#include "platform/NomesSeguros.h"
#include "stores/DadosPaciente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace htmleditor {

namespace {

const QString kQuebraPagina = QStringLiteral("<div style=\"page-break-before:always;\"></div>");
const QString kMarcaConteudo = QStringLiteral("[ConteudoRelatorio]");

// The WordprocessingML and relationship namespaces, transitional and strict.
bool ehW(QStringView ns) {
    return ns == QLatin1String("http://schemas.openxmlformats.org/wordprocessingml/2006/main") ||
           ns == QLatin1String("http://purl.oclc.org/ooxml/wordprocessingml/main");
}
const QString kNsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kNsRStrict = QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships");

/// The current element is the WordprocessingML element `nome`.
bool elementoW(const QXmlStreamReader& xml, const char* nome) {
    return xml.name() == QLatin1String(nome) && ehW(xml.namespaceUri());
}

/// A WordprocessingML attribute of the current element, whatever prefix
/// the writer bound the namespace to.
QString atributoW(const QXmlStreamReader& xml, const char* nome) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String(nome) && ehW(a.namespaceUri())) return a.value().toString();
    return QString();
}

QString atributoR(const QXmlStreamReader& xml, const char* nome) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String(nome) && (a.namespaceUri() == kNsR || a.namespaceUri() == kNsRStrict))
            return a.value().toString();
    return QString();
}

/// On/off elements ("b", "i"): on unless "w:val" says off. Word writes
/// "0", other writers "false"; "off" is the older form.
bool ligado(const QXmlStreamReader& xml) {
    const QString v = atributoW(xml, "val").trimmed().toLower();
    return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("off"));
}

/// Reads up to and including the end of the current element, handing each
/// start element below it to `f`, which may consume that element whole
/// (then it returns true) or leave it to be walked into.
template <class F>
void percorrer(QXmlStreamReader& xml, F&& f) {
    int profundidade = 1;
    while (profundidade > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (!f()) ++profundidade;
        } else if (t == QXmlStreamReader::EndElement) {
            --profundidade;
        }
    }
}

QString lerTexto(const QString& caminho, bool* aberto) {
    QFile f(caminho);
    *aberto = f.open(QIODevice::ReadOnly);
    return *aberto ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

QString xmlLocalName(const QXmlStreamReader& xml) {
    const QString nome = xml.qualifiedName().toString();
    const int dois = nome.indexOf(QLatin1Char(':'));
    return dois < 0 ? nome : nome.mid(dois + 1);
}

QString mergeTemplateFields(const QString& templateHtml, const QString& reportContent,
                            const QMap<QString, QString>& placeholders) {
    // A value nobody knows takes its phrase with it, as on a report page:
    // "<p>Idade: [Idade] anos</p>" is not printed half.
    QStringList semValor;
    for (auto it = placeholders.constBegin(); it != placeholders.constEnd(); ++it)
        if (it.value().trimmed().isEmpty()) semValor << QLatin1Char('[') + it.key() + QLatin1Char(']');
    QString texto = removerFrasesComMarcadores(templateHtml, semValor, true, Qt::CaseSensitive);
    for (auto it = placeholders.constBegin(); it != placeholders.constEnd(); ++it)
        texto.replace(QLatin1Char('[') + it.key() + QLatin1Char(']'), escapeHtmlValue(it.value()));
    if (texto.contains(kMarcaConteudo))
        texto.replace(kMarcaConteudo, reportContent);
    else if (!reportContent.trimmed().isEmpty())
        texto += kQuebraPagina + reportContent;
    return texto;
}

QString extractDocyBodyPages(const QString& text) {
    if (!text.contains(QLatin1String("<!--OZ_HTML_EDITOR_V3-->"))) return text;
    // A frame that is not whole is never partly trusted: the text stays as
    // it is, so nothing of it is lost.
    const ParsedDocument d = parseDocumentText(text);
    if (!d.structured || d.pages.isEmpty()) return text;
    QStringList corpos;
    for (const QString& p : d.pages) corpos << p.trimmed();
    return corpos.join(kQuebraPagina);
}

QString readHtmlTemplate(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Nao foi possivel abrir o template HTML.");
        return QString();
    }
    const QByteArray bytes = f.readAll();
    QString texto = QString::fromUtf8(bytes);
    // Not UTF-8: the clinic's older single-byte code page.
    if (texto.contains(QChar::ReplacementCharacter))
        if (QTextCodec* c = QTextCodec::codecForName("Windows-1252")) texto = c->toUnicode(bytes);
    if (texto.trimmed().isEmpty() && error) *error = QStringLiteral("O template HTML esta vazio.");
    return extractDocyBodyPages(texto);
}

QString convertTemplateToHtml(const QString& path, const QString& reportContent,
                              const QMap<QString, QString>& placeholders, QString* error) {
    const QString sufixo = QFileInfo(path).suffix().toLower();
    if (sufixo == QLatin1String("html") || sufixo == QLatin1String("htm") || sufixo == QLatin1String("docy"))
        return mergeTemplateFields(readHtmlTemplate(path, error), reportContent, placeholders);
    if (sufixo == QLatin1String("docx")) return convertDocxTemplate(path, reportContent, placeholders, error);
    if (error) *error = QStringLiteral("Extensao de template nao suportada.");
    return QString();
}

bool extractDocxPackage(const QString& path, QString& pasta, std::unique_ptr<QTemporaryDir>& temporario,
                        QString* error) {
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("O arquivo DOCX nao existe.");
        return false;
    }
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) {
        if (error) *error = QStringLiteral("Nao foi possivel criar uma pasta temporaria.");
        return false;
    }
    const QString destino = dir->path() + QStringLiteral("/content");
    QString motivo;
    if (!ozra::plataforma::descompactarPacote(path, destino, kLimiteMembroDocx, kLimiteTotalDocx, &motivo)) {
        if (error)
            *error = motivo.trimmed().isEmpty()
                         ? QStringLiteral("Nao foi possivel ler o arquivo DOCX.")
                         : QStringLiteral("Nao foi possivel ler o arquivo DOCX: %1").arg(motivo.trimmed());
        return false;
    }
    if (!QFileInfo(destino + QStringLiteral("/[Content_Types].xml")).isFile() ||
        !QFileInfo(destino + QStringLiteral("/word/document.xml")).isFile()) {
        if (error) *error = QStringLiteral("O arquivo nao possui uma estrutura DOCX valida.");
        return false;
    }
    pasta = destino;
    temporario = std::move(dir);
    return true;
}

DocxRelationships readDocxRelationships(const QString& pasta) {
    DocxRelationships relacoes;
    bool aberto = false;
    const QString texto = lerTexto(pasta + QStringLiteral("/word/_rels/document.xml.rels"), &aberto);
    if (!aberto) return relacoes;
    QXmlStreamReader xml(texto);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship")) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString id = a.value(QLatin1String("Id")).toString();
        const QString alvo = a.value(QLatin1String("Target")).toString();
        if (id.isEmpty() || alvo.isEmpty()) continue;
        // An external target names something outside the package, and a
        // target that resolves outside it would embed a file of this
        // machine: neither is a picture of the model.
        if (a.value(QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0) {
            relacoes.remove(id);
            continue;
        }
        const QString caminho = QDir::cleanPath(pasta + QStringLiteral("/word/") + alvo);
        if (!ozra::plataforma::caminhoDentroDe(pasta, caminho)) {
            relacoes.remove(id);
            continue;
        }
        relacoes.insert(id, caminho);
    }
    return relacoes;
}

QString imageFileToDataUri(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QString sufixo = QFileInfo(path).suffix().toLower();
    QString tipo = QStringLiteral("image/png");
    if (sufixo == QLatin1String("jpg") || sufixo == QLatin1String("jpeg"))
        tipo = QStringLiteral("image/jpeg");
    else if (sufixo == QLatin1String("gif"))
        tipo = QStringLiteral("image/gif");
    else if (sufixo == QLatin1String("bmp"))
        tipo = QStringLiteral("image/bmp");
    return QStringLiteral("data:%1;base64,%2").arg(tipo, QString::fromLatin1(f.readAll().toBase64()));
}

QString docxRunToHtml(QXmlStreamReader& xml, const DocxRelationships& relacoes) {
    bool negrito = false, italico = false, sublinhado = false;
    QString fonte, tamanho, cor, conteudo;
    bool temFonte = false;
    percorrer(xml, [&] {
        if (!ehW(xml.namespaceUri())) {
            xml.skipCurrentElement();
            return true;
        }
        const QStringRef nome = xml.name();
        if (nome == QLatin1String("rPr")) {
            percorrer(xml, [&] {
                if (elementoW(xml, "b"))
                    negrito = ligado(xml);
                else if (elementoW(xml, "i"))
                    italico = ligado(xml);
                else if (elementoW(xml, "u")) {
                    const QString v = atributoW(xml, "val").trimmed().toLower();
                    sublinhado = v != QLatin1String("none") && ligado(xml);
                } else if (elementoW(xml, "sz")) {
                    bool ok = false;
                    const int meio = atributoW(xml, "val").toInt(&ok);
                    if (ok && meio > 0) tamanho = QString::number(meio * 0.5, 'g', 6) + QStringLiteral("pt");
                } else if (elementoW(xml, "rFonts")) {
                    fonte = atributoW(xml, "ascii");
                    temFonte = true;
                } else if (elementoW(xml, "color")) {
                    cor = atributoW(xml, "val");
                }
                xml.skipCurrentElement();
                return true;
            });
            return true;
        }
        if (nome == QLatin1String("t")) {
            conteudo += escapeHtmlValue(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            return true;
        }
        if (nome == QLatin1String("tab")) {
            conteudo += QStringLiteral("&emsp;");
        } else if (nome == QLatin1String("br") || nome == QLatin1String("cr")) {
            conteudo += QStringLiteral("<br/>");
        } else if (nome == QLatin1String("drawing")) {
            // The picture of the last blip; text inside a drawing is dropped.
            QString id;
            percorrer(xml, [&] {
                if (xml.name() == QLatin1String("blip")) {
                    const QString embed = atributoR(xml, "embed");
                    if (!embed.isEmpty()) id = embed;
                }
                return false;
            });
            if (!id.isEmpty() && relacoes.contains(id))
                conteudo += QStringLiteral("<img src=\"%1\" />").arg(imageFileToDataUri(relacoes.value(id)));
            return true;
        }
        // Deleted text, field codes, symbols, older vector pictures: nothing
        // of them, their own text included.
        xml.skipCurrentElement();
        return true;
    });
    if (conteudo.isEmpty()) return QString();
    QString estilo;
    if (negrito) estilo += QStringLiteral("font-weight:bold;");
    if (italico) estilo += QStringLiteral("font-style:italic;");
    if (sublinhado) estilo += QStringLiteral("text-decoration:underline;");
    if (temFonte && !fonte.isEmpty()) {
        fonte.remove(QLatin1Char('\''));
        // A family of apostrophes only is no family.
        if (!fonte.isEmpty()) estilo += QStringLiteral("font-family:'%1';").arg(fonte);
    }
    if (!tamanho.isEmpty()) estilo += QStringLiteral("font-size:%1;").arg(tamanho);
    if (!cor.isEmpty() && cor.compare(QLatin1String("auto"), Qt::CaseInsensitive) != 0)
        estilo += QStringLiteral("color:#%1;").arg(escapeHtmlValue(cor));
    if (estilo.isEmpty()) return conteudo;
    return QStringLiteral("<span style=\"") + estilo + QStringLiteral("\">") + conteudo + QStringLiteral("</span>");
}

QString docxParagraphToHtml(QXmlStreamReader& xml, const DocxRelationships& relacoes) {
    QString alinhamento = QStringLiteral("left");
    QString conteudo;
    percorrer(xml, [&] {
        if (elementoW(xml, "pPr")) {
            percorrer(xml, [&] {
                if (elementoW(xml, "jc")) {
                    const QString v = atributoW(xml, "val");
                    if (v == QLatin1String("center") || v == QLatin1String("right")) alinhamento = v;
                }
                // A paragraph mark's own run properties hold no text.
                xml.skipCurrentElement();
                return true;
            });
            return true;
        }
        if (elementoW(xml, "r")) {
            conteudo += docxRunToHtml(xml, relacoes);
            return true;
        }
        // Hyperlinks, insertions, content controls: their runs count.
        return false;
    });
    return QStringLiteral("<p style=\"text-align:") + alinhamento + QStringLiteral(";\">") + conteudo +
           QStringLiteral("</p>");
}

QString docxTableToHtml(QXmlStreamReader& xml, const DocxRelationships& relacoes) {
    // Each nested table is one call deeper: a hostile part nesting tables
    // without end would otherwise run the stack out.
    static thread_local int aninhamento = 0;
    if (aninhamento >= 32) {
        xml.skipCurrentElement();
        return QString();
    }
    struct Nivel {
        Nivel() { ++aninhamento; }
        ~Nivel() { --aninhamento; }
    } nivel;
    QString html = QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse:collapse;width:100%;\">");
    percorrer(xml, [&] {
        if (!elementoW(xml, "tr")) return false;
        html += QStringLiteral("<tr>");
        percorrer(xml, [&] {
            if (!elementoW(xml, "tc")) return false;
            QString celula;
            percorrer(xml, [&] {
                if (elementoW(xml, "p")) {
                    celula += docxParagraphToHtml(xml, relacoes);
                    return true;
                }
                // A table in a cell stays a table in that cell, and the
                // outer table goes on after it.
                if (elementoW(xml, "tbl")) {
                    celula += docxTableToHtml(xml, relacoes);
                    return true;
                }
                return false;
            });
            html += QStringLiteral("<td>") + celula + QStringLiteral("</td>");
            return true;
        });
        html += QStringLiteral("</tr>");
        return true;
    });
    return html + QStringLiteral("</table>");
}

QString docxDocumentToHtml(const QString& pasta, QString* error) {
    bool aberto = false;
    const QString texto = lerTexto(pasta + QStringLiteral("/word/document.xml"), &aberto);
    if (texto.isEmpty()) {
        if (error) *error = QStringLiteral("O documento DOCX esta vazio ou ilegivel.");
        return QString();
    }
    return docxXmlToHtml(texto, readDocxRelationships(pasta), error);
}

QString docxXmlToHtml(const QString& texto, const DocxRelationships& relacoes, QString* error) {
    QXmlStreamReader xml(texto);
    QString html;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (elementoW(xml, "p"))
            html += docxParagraphToHtml(xml, relacoes);
        else if (elementoW(xml, "tbl"))
            html += docxTableToHtml(xml, relacoes);
    }
    if (xml.hasError() && error) *error = xml.errorString();
    return html;
}

QString convertDocxTemplate(const QString& path, const QString& reportContent,
                            const QMap<QString, QString>& placeholders, QString* error) {
    QString pasta;
    std::unique_ptr<QTemporaryDir> temporario;
    if (!extractDocxPackage(path, pasta, temporario, error)) return QString();
    const QString html = docxDocumentToHtml(pasta, error);
    if (html.isEmpty() && error && error->isEmpty())
        *error = QStringLiteral("Nao foi possivel converter o conteudo DOCX.");
    temporario.reset();
    return mergeTemplateFields(html, reportContent, placeholders);
}

QString readRulesFileText(const QString& path, QString* error) {
    if (path.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive)) {
        const QString html = convertDocxTemplate(path, QString(), {}, error);
        QTextDocument documento;
        documento.setHtml(html);
        return documento.toPlainText();
    }
    bool aberto = false;
    const QString texto = lerTexto(path, &aberto);
    if (!aberto && error) *error = QStringLiteral("Nao foi possivel abrir o arquivo.");
    return texto;
}

}  // namespace htmleditor

// The parts of a DOCX model the template conversion reads: the document
// part's XML and its relationships. Whatever the bytes, the HTML has its
// paragraphs and tables closed as they were opened, holds no markup but the
// conversion's own (text comes escaped), and every picture target kept lies
// inside the package folder.
#include "NucleoFuzz.h"

#include "htmleditor/ModelosDocumento.h"

#include "platform/NomesSeguros.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using ozra::fuzz::falha;
    if (tamanho == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(dados) + 1, static_cast<int>(tamanho - 1));
    if (dados[0] & 1) {
        // The relationships of a package folder.
        const QString pasta = ozra::fuzz::pastaEntrada() + QStringLiteral("/pacote");
        QDir().mkpath(pasta + QStringLiteral("/word/_rels"));
        QFile f(pasta + QStringLiteral("/word/_rels/document.xml.rels"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) falha(QStringLiteral("not written"));
        f.close();
        const htmleditor::DocxRelationships r = htmleditor::readDocxRelationships(pasta);
        for (const QString& alvo : r)
            if (!ozra::plataforma::caminhoDentroDe(pasta, alvo))
                falha(QStringLiteral("a relationship target outside the package: ") + alvo);
        return 0;
    }
    QString erro;
    const QString html = htmleditor::docxXmlToHtml(QString::fromUtf8(bytes), {}, &erro);
    if (html.count(QStringLiteral("<p style=")) != html.count(QStringLiteral("</p>")))
        falha(QStringLiteral("paragraphs not closed as opened"));
    if (html.count(QStringLiteral("<table ")) != html.count(QStringLiteral("</table>")) ||
        html.count(QStringLiteral("<td>")) != html.count(QStringLiteral("</td>")))
        falha(QStringLiteral("tables not closed as opened"));
    if (html.contains(QStringLiteral("<script")) || html.contains(QStringLiteral("<w:")))
        falha(QStringLiteral("markup of the input in the HTML"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    ozra::fuzz::gravarSemente(
        pasta, QStringLiteral("documento.xml"),
        QByteArray(1, '\0') + "<?xml version=\"1.0\"?><w:document " + w +
            "><w:body><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b w:val=\"0\"/><w:sz w:val=\"21\"/>"
            "<w:color w:val=\"FF0000\"/></w:rPr><w:t>a &lt;b&gt;</w:t><w:tab/><w:br/></w:r></w:p><w:tbl><w:tr><w:tc>"
            "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>"
            "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt></w:body></w:document>");
    ozra::fuzz::gravarSemente(
        pasta, QStringLiteral("relacoes.xml"),
        "\x01<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"a\" Target=\"media/a.png\"/><Relationship Id=\"b\" Target=\"../../../etc/passwd\"/>"
        "<Relationship Id=\"c\" Target=\"http://x/y\" TargetMode=\"External\"/></Relationships>");
}

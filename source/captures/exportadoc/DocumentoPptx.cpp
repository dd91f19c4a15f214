// The slide show as an Office Open XML presentation: the package parts a
// presentation needs (content types, the package and presentation
// relationships, one slide master with one layout and a theme, the slides
// and their pictures as PNG media), written through the platform's ZIP
// writer. A slide is 4:3, its 1024 x 768 units scaled to EMUs.
#include "captures/exportadoc/DocumentoExportado.h"

#include "platform/CompactacaoPacote.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace exportaDoc {

namespace {

// A PowerPoint length unit (EMU) is 1/914400 inch, so the slide is 10 by 7.5 inches. Both sizes
// keep the 4:3 of the 1024 x 768 slide, which makes one slide unit 8929.6875 EMUs on either axis;
// changing one constant alone would stretch the pictures.
constexpr qint64 kLarguraEmu = 9144000;
constexpr qint64 kAlturaEmu = 6858000;
const char* const kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Goes on the root element of the presentation, the master, the layout and each slide, since the
// fragments built below use the a:, r: and p: prefixes without declaring them.
const char* const kNsP =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
const char* const kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The ampersand is replaced first: done later, it would turn the "&lt;" just written into
// "&amp;lt;". With this order "A<B & C" becomes "A&lt;B &amp; C". A carriage return counts as a
// control character and becomes a space.
QString esc(QString t) {
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    // Control characters have no place in XML 1.0 text.
    for (QChar& c : t)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) c = QLatin1Char(' ');
    return t;
}

// Turns a rectangle in slide units into the position and size element of a shape. The heading's
// box (16, 8, 992, 56) gives x 142875, y 71438, cx 8858250 and cy 500063. Sizes are held to at
// least 1, so a box clipped to nothing still yields a positive extent.
QString xfrm(const QRectF& r) {
    const double sx = static_cast<double>(kLarguraEmu) / kLarguraSlide;
    const double sy = static_cast<double>(kAlturaEmu) / kAlturaSlide;
    return QStringLiteral("<a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>")
        .arg(qRound64(r.left() * sx))
        .arg(qRound64(r.top() * sy))
        .arg(std::max<qint64>(1, qRound64(r.width() * sx)))
        .arg(std::max<qint64>(1, qRound64(r.height() * sy)));
}

// Each line becomes its own paragraph. The font size is written in hundredths of a point, so 28
// becomes 2800. The text is put in by the last arg() call, so a "%1" inside it is not taken for a
// placeholder.
QString caixaTexto(int id, const QRectF& r, const QStringList& linhas, int tamanho, bool negrito) {
    QString ps;
    for (const QString& l : linhas)
        ps += QStringLiteral("<a:p><a:r><a:rPr lang=\"pt-BR\" sz=\"%1\"%2/><a:t>%3</a:t></a:r></a:p>")
                  .arg(tamanho * 100)
                  .arg(negrito ? QStringLiteral(" b=\"1\"") : QString())
                  .arg(esc(l));
    // A text body must hold at least one paragraph, so an empty list still writes an empty one.
    if (ps.isEmpty()) ps = QStringLiteral("<a:p/>");
    return QStringLiteral(
               "<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"Texto %1\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/>"
               "</p:nvSpPr><p:spPr>%2<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>"
               "<p:txBody><a:bodyPr wrap=\"square\" lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\"/>"
               "<a:lstStyle/>%3</p:txBody></p:sp>")
        .arg(id)
        .arg(xfrm(r), ps);
}

// The picture is named only by its relationship id, which the slide's own .rels part must define.
// The fill stretches to the whole rectangle, so the caller has to pass one that already has the
// picture's proportions.
QString figura(int id, const QString& rel, const QRectF& r) {
    return QStringLiteral(
               "<p:pic><p:nvPicPr><p:cNvPr id=\"%1\" name=\"Imagem %1\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
               "<p:blipFill><a:blip r:embed=\"%2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
               "<p:spPr>%3<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
        .arg(id)
        .arg(rel, xfrm(r));
}

QByteArray png(const QImage& imagem) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    imagem.save(&buf, "PNG");
    return b;
}

// The format asks for at least three entries in each of the fill, line, effect and background
// lists, hence the repeated plain ones. The master's colour map refers to the slots defined here,
// such as lt1 and dk1.
QByteArray tema() {
    return QByteArray(kDeclaracao) +
           "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Ozra\"><a:themeElements>"
           "<a:clrScheme name=\"Ozra\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/>"
           "</a:lt1><a:dk2><a:srgbClr val=\"1F4E8C\"/></a:dk2><a:lt2><a:srgbClr val=\"EEEEEE\"/></a:lt2>"
           "<a:accent1><a:srgbClr val=\"1F4E8C\"/></a:accent1><a:accent2><a:srgbClr val=\"2E7D32\"/></a:accent2>"
           "<a:accent3><a:srgbClr val=\"C46A10\"/></a:accent3><a:accent4><a:srgbClr val=\"555555\"/></a:accent4>"
           "<a:accent5><a:srgbClr val=\"4472C4\"/></a:accent5><a:accent6><a:srgbClr val=\"70AD47\"/></a:accent6>"
           "<a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink>"
           "</a:clrScheme><a:fontScheme name=\"Ozra\"><a:majorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
           "<a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
           "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme><a:fmtScheme name=\"Ozra\"><a:fillStyleLst>"
           "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill><a:solidFill><a:schemeClr val=\"phClr\"/>"
           "</a:solidFill><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:fillStyleLst><a:lnStyleLst>"
           "<a:ln w=\"6350\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln><a:ln w=\"12700\">"
           "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln><a:ln w=\"19050\"><a:solidFill>"
           "<a:schemeClr val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle>"
           "<a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/>"
           "</a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/>"
           "</a:solidFill><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill><a:solidFill>"
           "<a:schemeClr val=\"phClr\"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>";
}

// The bare shape tree serves the master and the layout as it is, and each slide as the frame its
// shapes are inserted into. The tree itself takes shape id 1, so a slide's shapes start at 2.
QByteArray arvoreVazia() {
    return "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr/></p:spTree></p:cSld>";
}

// Ids need to be unique only within one .rels part, which is why rId1 appears in several of them
// with different targets.
QByteArray rels(const QString& corpo) {
    return QByteArray(kDeclaracao) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + corpo.toUtf8() +
           "</Relationships>";
}

// The type is given by its last word and completed with kRelBase. A target is relative to the
// folder of the part that owns the relationship: a slide reaches its pictures through "../media/",
// while the presentation reaches a slide through "slides/".
QString rel(const QString& id, const char* tipo, const QString& alvo) {
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2%3\" Target=\"%4\"/>")
        .arg(id, QLatin1String(kRelBase), QLatin1String(tipo), alvo);
}

}  // namespace

// Builds the whole package in memory and touches the disk only at the end. The slides come first
// because they add to the content types and to the presentation's relationships, which can be
// written only once complete. An empty list gives a presentation with no slides. erro must not be
// null.
bool gravarPptx(const QList<SlideDoc>& slides, const QString& caminho, QString* erro) {
    using ozra::plataforma::MembroEscrito;
    QList<MembroEscrito> membros;
    const auto membro = [&membros](const QString& nome, const QByteArray& dados) {
        MembroEscrito m;
        m.nome = nome;
        m.dados = dados;
        membros << m;
    };
    // Parts ending in .rels and .png get their type from the extension. The generic xml type is
    // not enough for the other parts, so each is overridden by name, and the loop adds one
    // override per slide. These names start with a slash, unlike the member names in the ZIP.
    QString tipos = QStringLiteral(
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>");
    QString listaSlides, relsApresentacao;
    relsApresentacao += rel(QStringLiteral("rId1"), "slideMaster", QStringLiteral("slideMasters/slideMaster1.xml"));
    relsApresentacao += rel(QStringLiteral("rId2"), "theme", QStringLiteral("theme/theme1.xml"));
    // Counts pictures over the whole presentation, not per slide, because all of them share the
    // ppt/media folder.
    int midia = 0;
    const QRectF area(0, 0, kLarguraSlide, kAlturaSlide);
    for (int i = 0; i < slides.size(); ++i) {
        const SlideDoc& s = slides.at(i);
        const int n = i + 1;
        tipos += QStringLiteral(
                     "<Override PartName=\"/ppt/slides/slide%1.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>")
                     .arg(n);
        // Slide ids must be 256 or more, and rId1 and rId2 already belong to the master and the
        // theme. The first slide therefore gets id 256 and rId3, the same rId its relationship
        // uses just below.
        listaSlides += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(255 + n).arg(n + 2);
        relsApresentacao +=
            rel(QStringLiteral("rId%1").arg(n + 2), "slide", QStringLiteral("slides/slide%1.xml").arg(n));
        // The heading ends at y 64, and details without a place are stacked from y 72 on.
        QString formas = caixaTexto(2, QRectF(16, 8, kLarguraSlide - 32, 56), {s.titulo}, 28, true);
        QString relsSlide =
            rel(QStringLiteral("rId1"), "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml"));
        int id = 3;
        const QRectF areaDetalhes(0, 72, kLarguraSlide, kAlturaSlide - 72);
        for (int k = 0; k < s.detalhes.size(); ++k) {
            // A detail with a place is clipped to the slide: x 900 with width 300 keeps 124 units.
            // One without a place gets its share of the area under the heading, by its index and
            // the number of details.
            const DetalheDoc& d = s.detalhes.at(k);
            const QRectF caixa = d.temLugar ? QRectF(d.x, d.y, d.w, d.h).intersected(area)
                                            : caixaDetalhe(d, k, s.detalhes.size(), areaDetalhes);
            const double alturaTitulo = d.titulo.isEmpty() ? 0 : 22;
            QRectF corpo, lugarFigura, lugarTabela;
            dividirCaixa(d, caixa, alturaTitulo, &corpo, &lugarFigura, &lugarTabela);
            if (!d.titulo.isEmpty())
                formas += caixaTexto(id++, QRectF(caixa.left(), caixa.top(), caixa.width(), alturaTitulo), {d.titulo},
                                     12, false);
            // A video is tested before the picture, so it is shown as its file name even if an
            // image was read for it.
            if (d.video) {
                formas += caixaTexto(id++, lugarFigura, {QFileInfo(d.caminho).fileName()}, 14, false);
            } else if (!d.imagem.isNull()) {
                const QString nome = QStringLiteral("image%1.png").arg(++midia);
                membro(QStringLiteral("ppt/media/") + nome, png(d.imagem));
                // rId1 of the slide is its layout, so picture 1 is rId2. As midia runs on across
                // slides, the first picture of a later slide may be rId4; gaps in the ids do no
                // harm.
                const QString rid = QStringLiteral("rId%1").arg(midia + 1);
                relsSlide += rel(rid, "image", QStringLiteral("../media/") + nome);
                // The picture keeps its proportions, centred in its place.
                QSizeF tamanho = QSizeF(d.imagem.size()).scaled(lugarFigura.size(), Qt::KeepAspectRatio);
                // For example, a 512 x 512 picture in a place of 400 x 300 becomes 300 x 300, with
                // 50 units free on either side.
                QRectF alvo(QPointF(), tamanho);
                alvo.moveCenter(lugarFigura.center());
                formas += figura(id++, rid, alvo);
            }
            // A table is written as plain lines of text with two spaces between cells, "12;15"
            // becoming "12  15". It takes the whole body when the detail names no file, otherwise
            // the part dividirCaixa set aside for it.
            if (!d.tabela.isEmpty()) {
                QStringList linhas = d.tabela.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                for (QString& l : linhas) l.replace(QLatin1Char(';'), QLatin1String("  "));
                formas += caixaTexto(id++, d.caminho.isEmpty() ? corpo : lugarTabela, linhas, 11, false);
            }
        }
        // The shapes go in before the closing tag so that they stay inside the tree. Their order
        // is also the stacking order: later details are drawn over earlier ones.
        QString corpoSlide = QString::fromUtf8(arvoreVazia());
        corpoSlide.insert(corpoSlide.indexOf(QLatin1String("</p:spTree>")), formas);
        membro(QStringLiteral("ppt/slides/slide%1.xml").arg(n),
               QByteArray(kDeclaracao) + "<p:sld " + kNsP + ">" + corpoSlide.toUtf8() +
                   "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
        membro(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(n), rels(relsSlide));
    }
    membro(QStringLiteral("[Content_Types].xml"),
           QByteArray(kDeclaracao) + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
               tipos.toUtf8() + "</Types>");
    membro(QStringLiteral("_rels/.rels"),
           rels(rel(QStringLiteral("rId1"), "officeDocument", QStringLiteral("ppt/presentation.xml"))));
    // The order of the elements is fixed by the format: masters, slides, slide size, notes size.
    // The notes page has the slide's two measures swapped, so it stands upright.
    membro(QStringLiteral("ppt/presentation.xml"),
           QByteArray(kDeclaracao) + "<p:presentation " + kNsP +
               "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst><p:sldIdLst>" +
               listaSlides.toUtf8() + "</p:sldIdLst><p:sldSz cx=\"" + QByteArray::number(kLarguraEmu) + "\" cy=\"" +
               QByteArray::number(kAlturaEmu) + "\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>");
    membro(QStringLiteral("ppt/_rels/presentation.xml.rels"), rels(relsApresentacao));
    // Master and layout refer to each other through their .rels parts. The layout's id must differ
    // from the master's id in the presentation, so it is the next number.
    membro(QStringLiteral("ppt/slideMasters/slideMaster1.xml"),
           QByteArray(kDeclaracao) + "<p:sldMaster " + kNsP + ">" + arvoreVazia() +
               "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
               "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
               "folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
               "</p:sldLayoutIdLst></p:sldMaster>");
    membro(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
           rels(rel(QStringLiteral("rId1"), "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml")) +
                rel(QStringLiteral("rId2"), "theme", QStringLiteral("../theme/theme1.xml"))));
    membro(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
           QByteArray(kDeclaracao) + "<p:sldLayout " + kNsP + " type=\"blank\">" + arvoreVazia() +
               "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
    membro(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
           rels(rel(QStringLiteral("rId1"), "slideMaster", QStringLiteral("../slideMasters/slideMaster1.xml"))));
    membro(QStringLiteral("ppt/theme/theme1.xml"), tema());
    // An existing folder also counts as made. On failure the package is dropped before the writer
    // is called.
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) {
        *erro = QStringLiteral("folder not made: %1").arg(QFileInfo(caminho).absolutePath());
        return false;
    }
    return ozra::plataforma::escreverPacote(caminho, ozra::plataforma::FormatoEscrita::Zip, membros, erro);
}

}  // namespace exportaDoc

/*
 * Reads an XML description of slides with their pictures and tables, and turns it into printed
 * pages, a PDF or a presentation file. executarExportador drives it: it finds the case folder, has
 * lerDescricao fill the slide list, then hands the list to the output chosen by the first
 * argument. Print, PDF and preview share pintarDocumento, which paints one page per slide through
 * pintarPagina. Reading is all or nothing, so the painting code works from a complete list whose
 * pictures are already loaded. Errors travel up as text and end as a line on stderr and exit code
 * 1.
 */
#include "captures/exportadoc/DocumentoExportado.h"

#include "app/AreaTrabalho.h"
#include "app/CInteracaoUsuario.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/NomesSeguros.h"
#include "volume/FiltrosImagem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

namespace exportaDoc {

namespace {

// Pictures are read to fit this side: a page never needs more.
constexpr int kLadoImagem = 4096;

// Drops line breaks at both ends and makes the inner ones plain "\n", so "\r\nA;B\r\nC;D\n"
// becomes "A;B\nC;D". pintarTabela relies on this when it splits rows at "\n".
QString semQuebras(QString t) {
    while (t.startsWith(QLatin1Char('\r')) || t.startsWith(QLatin1Char('\n'))) t.remove(0, 1);
    while (t.endsWith(QLatin1Char('\r')) || t.endsWith(QLatin1Char('\n'))) t.chop(1);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

struct Modelo {
    const char* nome;
    QColor cor;
};
// The order matters: the first entry is the fallback for an unknown name, both in corModelo and in
// modeloValido.
const Modelo kModelos[] = {
    {"SYM3D", QColor(0x1f, 0x4e, 0x8c)},
    {"OR3D", QColor(0x2e, 0x7d, 0x32)},
    {"VPC", QColor(0xc4, 0x6a, 0x10)},
    {"SEG", QColor(0x55, 0x55, 0x55)},
};

QColor corModelo(const QString& nome) {
    for (const Modelo& m : kModelos)
        if (nome == QLatin1String(m.nome)) return m.cor;
    return kModelos[0].cor;
}

/// Reads the text of the current element; false when the document ends
/// early.
QString textoElemento(QXmlStreamReader& xml) {
    // Text inside nested elements is joined in, where the default behaviour would raise an error.
    // The reader is left on the element's end tag, which the callers' readNextStartElement loops
    // need.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Reads one detail up to its end tag. Position and size count only in a presentation; in a report
// those elements are skipped like unknown ones. False means the reader is in error, and the cause
// stays in the reader for lerDescricao to report.
bool lerDetalhe(QXmlStreamReader& xml, bool apresentacao, DetalheDoc* d) {
    while (xml.readNextStartElement()) {
        // This refers to text held by the reader and goes stale at the next read, so each branch
        // reads one element and does not use the name afterwards.
        const QStringRef n = xml.name();
        if (n == QLatin1String("titulo")) {
            d->titulo = semQuebras(textoElemento(xml));
        } else if (n == QLatin1String("caminho")) {
            d->caminho = semQuebras(textoElemento(xml)).trimmed();
        } else if (n == QLatin1String("tabela")) {
            d->tabela = semQuebras(textoElemento(xml));
        } else if (apresentacao && n == QLatin1String("x")) {
            d->x = textoElemento(xml).toDouble();
        } else if (apresentacao && n == QLatin1String("y")) {
            d->y = textoElemento(xml).toDouble();
        } else if (apresentacao && n == QLatin1String("w")) {
            d->w = textoElemento(xml).toInt();
        } else if (apresentacao && n == QLatin1String("h")) {
            d->h = textoElemento(xml).toInt();
        } else if (apresentacao && n == QLatin1String("posicaoTabela")) {
            d->posicaoTabela = textoElemento(xml).toInt();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Numbers that do not parse become 0, so a bad width or height makes caixaDetalhe fall back to
    // the stacked layout. A bad x or y just places the detail at 0.
    d->temLugar = apresentacao && d->w > 0 && d->h > 0;
    return !xml.hasError();
}

/// Checks and reads a detail's picture: outside the case folder refuses
/// the description; one that cannot be decoded is drawn as a named box.
bool lerImagem(const QString& pastaCaso, DetalheDoc* d, QString* erro) {
    // A detail with only a title or a table is valid.
    if (d->caminho.isEmpty()) return true;
    if (!ozra::plataforma::caminhoDentroDe(pastaCaso, d->caminho)) {
        *erro = QStringLiteral("picture outside the case folder: %1").arg(d->caminho);
        return false;
    }
    const QString sufixo = QFileInfo(d->caminho).suffix().toLower();
    if (sufixo == QLatin1String("avi") || sufixo == QLatin1String("mp4")) {
        // No frame is decoded: the picture stays null, and the page shows a box with the file
        // name.
        d->video = true;
        return true;
    }
    QString motivo;
    d->imagem = filtrosImagem::abreMiniatura(d->caminho, kLadoImagem, &motivo);
    if (d->imagem.isNull())
        std::fprintf(stderr, "QUZExportaDoc: picture not read, left empty: %s (%s)\n", qPrintable(d->caminho),
                     qPrintable(motivo));
    return true;
}

// Draws rows split at "\n" and cells split at ";", with a grey line under each row. The font set
// here stays on the painter, so pintarPagina sets its own again for each detail.
void pintarTabela(QPainter& p, const QString& tabela, const QRectF& caixa) {
    const QStringList linhas = tabela.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (linhas.isEmpty() || caixa.width() < 4 || caixa.height() < 4) return;
    int colunas = 1;
    // The longest row sets the column count, so shorter rows leave empty cells at the right and
    // the columns still line up.
    for (const QString& l : linhas) colunas = std::max(colunas, static_cast<int>(l.split(QLatin1Char(';')).size()));
    // Rows share the height but never exceed 22 pixels: 10 rows in a 150-pixel box get 15 each and
    // a 9-pixel font, while 2 rows get 22 each, a 13-pixel font, and leave the rest blank.
    const double alturaLinha = std::min(caixa.height() / linhas.size(), 22.0);
    QFont f = p.font();
    f.setPixelSize(std::max(6, static_cast<int>(alturaLinha * 0.6)));
    p.setFont(f);
    const double larguraCelula = caixa.width() / colunas;
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList celulas = linhas.at(i).split(QLatin1Char(';'));
        const QRectF linha(caixa.left(), caixa.top() + i * alturaLinha, caixa.width(), alturaLinha);
        p.setPen(QColor(0xcc, 0xcc, 0xcc));
        p.drawLine(linha.bottomLeft(), linha.bottomRight());
        p.setPen(Qt::black);
        for (int c = 0; c < celulas.size(); ++c) {
            const QRectF celula(linha.left() + c * larguraCelula + 2, linha.top(), larguraCelula - 4, alturaLinha);
            p.drawText(celula, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, celulas.at(c).trimmed());
        }
    }
}

// The top tenth is the header: a fifth of it is the coloured band, the rest the title. A page 700
// high gets a 70-pixel header with a 14-pixel band and a 31-pixel title font, and 630 pixels
// remain for the details.
void pintarPagina(QPainter& p, const SlideDoc& slide, const QString& modelo, const QRectF& pagina) {
    const double cabecalho = pagina.height() * 0.1;
    p.fillRect(QRectF(pagina.left(), pagina.top(), pagina.width(), cabecalho * 0.2), corModelo(modelo));
    QFont f = p.font();
    f.setPixelSize(static_cast<int>(cabecalho * 0.45));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(pagina.left(), pagina.top() + cabecalho * 0.2, pagina.width(), cabecalho * 0.8),
               Qt::AlignCenter | Qt::TextSingleLine, slide.titulo);
    const QRectF area(pagina.left(), pagina.top() + cabecalho, pagina.width(), pagina.height() - cabecalho);
    const int n = slide.detalhes.size();
    for (int i = 0; i < n; ++i) {
        const DetalheDoc& d = slide.detalhes.at(i);
        const QRectF caixa = caixaDetalhe(d, i, n, area);
        QFont ft = p.font();
        ft.setBold(false);
        // The title is 8% of the box height, held between 6 and 16 pixels: a box 150 high gives
        // 12, and a title strip of 16.8.
        ft.setPixelSize(std::max(6, static_cast<int>(std::min(caixa.height() * 0.08, 16.0))));
        p.setFont(ft);
        const double alturaTitulo = d.titulo.isEmpty() ? 0 : ft.pixelSize() * 1.4;
        p.drawText(QRectF(caixa.left(), caixa.top(), caixa.width(), alturaTitulo),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, d.titulo);
        QRectF corpo, figura, tabela;
        dividirCaixa(d, caixa, alturaTitulo, &corpo, &figura, &tabela);
        // Decided by the path, not by the loaded picture, so a video or an unreadable picture
        // still keeps its place and is drawn as a named box.
        const bool temFigura = !d.caminho.isEmpty();
        if (temFigura) {
            if (!d.imagem.isNull()) {
                // Fits the picture into its rectangle with its proportions kept; a small picture
                // is enlarged as well.
                QSizeF tamanho = QSizeF(d.imagem.size()).scaled(figura.size(), Qt::KeepAspectRatio);
                QRectF alvo(QPointF(), tamanho);
                alvo.moveCenter(figura.center());
                p.drawImage(alvo, d.imagem);
            } else {
                p.setPen(Qt::gray);
                p.drawRect(figura);
                p.drawText(figura, Qt::AlignCenter | Qt::TextWordWrap, QFileInfo(d.caminho).fileName());
                p.setPen(Qt::black);
            }
        }
        if (!d.tabela.isEmpty()) pintarTabela(p, d.tabela, temFigura ? tabela : corpo);
    }
}

// Paints the slides on an already configured device, one page each. The device must not have
// another active painter. On failure the reason is in erro, and pages already sent to the device
// are not taken back.
bool pintarDocumento(QPagedPaintDevice* dispositivo, const QList<SlideDoc>& slides, const QString& modelo,
                     QString* erro) {
    QPainter p;
    if (!p.begin(dispositivo)) {
        *erro = QStringLiteral("the page device could not be opened");
        return false;
    }
    // Without ligatures: the document's text is searched and copied as
    // typed ("fi" stays two letters).
    QFont fonte = p.font();
    fonte.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(fonte);
    // The layout is in 96-dpi pixels whatever the device (a printer's are
    // many more).
    const double escala = std::max(1, dispositivo->logicalDpiY()) / 96.0;
    // At 600 dpi the scale is 6.25, so a device 6600 pixels wide is laid out as 1056. Dividing the
    // page size by the same factor makes the scaled layout fill the device exactly.
    p.scale(escala, escala);
    const QRectF pagina(0, 0, dispositivo->width() / escala, dispositivo->height() / escala);
    for (int i = 0; i < slides.size(); ++i) {
        // begin has already opened the first page, so a new one is asked for only from the second
        // slide on. An empty list therefore gives one blank page.
        if (i > 0 && !dispositivo->newPage()) {
            *erro = QStringLiteral("no new page");
            return false;
        }
        // These 24 pixels are the margin of the layout itself; gravarPdf sets the page margins to
        // zero.
        pintarPagina(p, slides.at(i), modelo, pagina.adjusted(24, 24, -24, -24));
    }
    return p.end();
}

}  // namespace

// Splits what is left below the title between picture and table. The table gets 35% and the
// picture the remaining 65%: in a body 200 high with the table on top, the table takes 70 and the
// picture the 130 below it.
void dividirCaixa(const DetalheDoc& d, const QRectF& caixa, double alturaTitulo, QRectF* corpo, QRectF* figura,
                  QRectF* tabela) {
    *corpo = QRectF(caixa.left(), caixa.top() + alturaTitulo, caixa.width(), caixa.height() - alturaTitulo);
    *figura = *corpo;
    *tabela = *corpo;
    // With only one of the two present, both rectangles stay equal to the whole body.
    if (d.caminho.isEmpty() || d.tabela.isEmpty()) return;
    // 0 puts the table above, 2 at the right and 3 at the left; any other value, unknown ones
    // included, puts it below.
    switch (d.posicaoTabela) {
        case 0:
            tabela->setHeight(corpo->height() * 0.35);
            figura->setTop(tabela->bottom());
            break;
        case 2:
            tabela->setLeft(corpo->left() + corpo->width() * 0.65);
            figura->setRight(tabela->left());
            break;
        case 3:
            tabela->setWidth(corpo->width() * 0.35);
            figura->setLeft(tabela->right());
            break;
        default:
            tabela->setTop(corpo->top() + corpo->height() * 0.65);
            figura->setBottom(tabela->top());
            break;
    }
}

// Finds which folder holds the description. For "/d/c1/" it tries "/d/c1_imagens" first and then
// "/d/c1", so the pictures folder wins when both have the file. Trailing slashes must go first, or
// the suffix would be added after the slash.
QString pastaCasoDe(const QString& pastaFonte, const QString& arquivo) {
    QString fonte = pastaFonte;
    while (fonte.size() > 1 && fonte.endsWith(QLatin1Char('/'))) fonte.chop(1);
    for (const QString& pasta : {fonte + QStringLiteral("_imagens"), fonte})
        if (QFileInfo(QDir(pasta).filePath(arquivo)).isFile()) return pasta;
    return QString();
}

// Fills slides from the description in pastaCaso, or leaves the list empty and sets erro. Reports
// and presentations differ in file name, root and element names, and go through the same loops.
// The text is read and checked to its end before any picture is opened.
bool lerDescricao(const QString& pastaCaso, bool apresentacao, QList<SlideDoc>* slides, QString* erro) {
    slides->clear();
    const QString caminho =
        QDir(pastaCaso).filePath(apresentacao ? QStringLiteral("Apresentacao.xml") : QStringLiteral("Relatorio.xml"));
    if (!filtrosImagem::arquivoComum(caminho)) {
        *erro = QStringLiteral("no description: %1").arg(caminho);
        return false;
    }
    QFile f(caminho);
    if (f.size() > kLimiteDescricao) {
        *erro = QStringLiteral("description larger than %1 bytes: %2").arg(kLimiteDescricao).arg(caminho);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("description not readable: %1").arg(caminho);
        return false;
    }
    // The size test above avoids reading a file known to be too large; asking for one byte past
    // the limit here also catches one that grew since, or whose size was not reported truly.
    const QByteArray bytes = f.read(kLimiteDescricao + 1);
    if (bytes.size() > kLimiteDescricao) {
        *erro = QStringLiteral("description larger than %1 bytes: %2").arg(kLimiteDescricao).arg(caminho);
        return false;
    }
    const QLatin1String raiz(apresentacao ? "Apresentacao" : "paciente");
    const QLatin1String elementoSlide(apresentacao ? "Slide" : "slide");
    const QLatin1String elementoDetalhe(apresentacao ? "ImagemSlide" : "imagem");
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != raiz) {
        *erro = QStringLiteral("not a description (%1): %2").arg(raiz, caminho);
        return false;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != elementoSlide) {
            xml.skipCurrentElement();
            continue;
        }
        SlideDoc s;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("titulo")) {
                s.titulo = semQuebras(textoElemento(xml));
            } else if (xml.name() == elementoDetalhe) {
                DetalheDoc d;
                // Leaving the loop is enough: a reader in error returns false from each further
                // readNextStartElement, so the outer loops end too and the check after them
                // reports the cause.
                if (!lerDetalhe(xml, apresentacao, &d)) break;
                s.detalhes << d;
            } else if (apresentacao && xml.name() == QLatin1String("ImagemSlides")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() != elementoDetalhe) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    DetalheDoc d;
                    if (!lerDetalhe(xml, apresentacao, &d)) break;
                    s.detalhes << d;
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        *slides << s;
    }
    // Past the root: the document must end properly (a cut file does not).
    while (!xml.atEnd() && !xml.hasError()) xml.readNext();
    if (xml.hasError() && xml.error() != QXmlStreamReader::NoError) {
        *erro = QStringLiteral("description damaged at line %1: %2 (%3)")
                    .arg(xml.lineNumber())
                    .arg(xml.errorString(), caminho);
        slides->clear();
        return false;
    }
    // An unreadable picture only logs, but one outside the case folder rejects the whole
    // description, and the list is emptied so that no part of it is used.
    for (SlideDoc& s : *slides)
        for (DetalheDoc& d : s.detalhes)
            if (!lerImagem(pastaCaso, &d, erro)) {
                slides->clear();
                return false;
            }
    return true;
}

// Gives the box of detail i of n. A detail with its own place is scaled from slide coordinates;
// the others get equal horizontal strips by index. Placed details still count in n and i, so their
// strips are left free.
QRectF caixaDetalhe(const DetalheDoc& d, int i, int n, const QRectF& area) {
    if (d.temLugar) {
        // One factor for both axes keeps the slide's proportions: the smaller ratio makes it fit,
        // and the spare width is shared between left and right.
        const double s = std::min(area.width() / kLarguraSlide, area.height() / kAlturaSlide);
        const QPointF origem(area.left() + (area.width() - kLarguraSlide * s) / 2, area.top());
        return QRectF(origem.x() + d.x * s, origem.y() + d.y * s, d.w * s, d.h * s);
    }
    // Three details in an area 600 high get 200 each, of which 192 are used after the 4-pixel
    // gaps.
    const double altura = area.height() / std::max(1, n);
    return QRectF(area.left(), area.top() + i * altura, area.width(), altura).adjusted(0, 4, 0, -4);
}

// Matches the exact name, case included; an empty or unknown one becomes the first template.
QString modeloValido(const QString& nome) {
    for (const Modelo& m : kModelos)
        if (nome == QLatin1String(m.nome)) return nome;
    return QLatin1String(kModelos[0].nome);
}

// Makes the target folder if needed and writes the PDF through QSaveFile, so an earlier document
// at this path stays untouched until commit succeeds.
bool gravarPdf(const QList<SlideDoc>& slides, const QString& modelo, const QString& caminho, QString* erro) {
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) {
        *erro = QStringLiteral("folder not made: %1").arg(QFileInfo(caminho).absolutePath());
        return false;
    }
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        *erro = QStringLiteral("%1: %2").arg(caminho, arquivo.errorString());
        return false;
    }
    {
        // The inner block destroys the writer before commit, so nothing still holds the file when
        // it is put in place.
        QPdfWriter pdf(&arquivo);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // 96 dpi matches the layout unit, so pintarDocumento's scale is 1 here.
        pdf.setResolution(96);
        pdf.setTitle(slides.isEmpty() ? QString() : slides.first().titulo);
        if (!pintarDocumento(&pdf, slides, modelo, erro)) {
            // Throws the partial output away; erro was already set by pintarDocumento.
            arquivo.cancelWriting();
            return false;
        }
    }
    if (!arquivo.commit()) {
        *erro = QStringLiteral("%1: %2").arg(caminho, arquivo.errorString());
        return false;
    }
    return true;
}

// Runs one export and returns the process exit code, 0 or 1. The list starts at the kind of
// output, without the program name. The third and fourth arguments are optional: value() gives an
// empty string for a missing one, which means do not open and use the first template.
int executarExportador(const QStringList& argumentos) {
    const auto falha = [](const QString& motivo) {
        std::fprintf(stderr, "QUZExportaDoc: %s\n", qPrintable(motivo));
        return 1;
    };
    if (argumentos.size() < 2)
        return falha(
            QStringLiteral("usage: QUZExportaDoc print|preview|pdf|ppt <source folder> [true|false] "
                           "[template]"));
    const QString tipo = argumentos.at(0);
    const bool abrir = argumentos.value(2) == QLatin1String("true");
    const QString modelo = modeloValido(argumentos.value(3));
    const bool apresentacao = tipo == QLatin1String("ppt");
    if (!apresentacao && tipo != QLatin1String("pdf") && tipo != QLatin1String("print") &&
        tipo != QLatin1String("preview"))
        return falha(QStringLiteral("unknown kind: %1").arg(tipo));
    const QString arquivoDescricao =
        apresentacao ? QStringLiteral("Apresentacao.xml") : QStringLiteral("Relatorio.xml");
    const QString pastaCaso = pastaCasoDe(argumentos.at(1), arquivoDescricao);
    if (pastaCaso.isEmpty())
        return falha(QStringLiteral("no %1 for the folder %2").arg(arquivoDescricao, argumentos.at(1)));
    QList<SlideDoc> slides;
    QString erro;
    if (!lerDescricao(pastaCaso, apresentacao, &slides, &erro)) return falha(erro);

    QString saida;
    if (tipo == QLatin1String("print")) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageOrientation(QPageLayout::Landscape);
        // Cancelling in the printer choice counts as a failure, so the caller gets exit code 1 and
        // nothing is painted.
        if (!escolherImpressora(impressora)) return falha(QStringLiteral("printing cancelled"));
        if (!pintarDocumento(&impressora, slides, modelo, &erro)) return falha(erro);
        return 0;
    }
    if (tipo == QLatin1String("pdf")) {
        saida = QDir(pastaCaso).filePath(QStringLiteral("Documentos/Relatorio.pdf"));
        if (!gravarPdf(slides, modelo, saida, &erro)) return falha(erro);
    } else if (tipo == QLatin1String("preview")) {
        // The preview outlives the caller's wait: the desktop shows a file
        // of this user's private folder.
        const QString pasta = ozra::plataforma::pastaTemporariaPrivada(QStringLiteral("exportadoc"));
        if (pasta.isEmpty()) return falha(QStringLiteral("no private temporary folder"));
        saida = QDir(pasta).filePath(QStringLiteral("Relatorio.pdf"));
        if (!gravarPdf(slides, modelo, saida, &erro)) return falha(erro);
        abrirUrlDesktop(QUrl::fromLocalFile(saida));
        // Returns here because the preview has just been opened, whatever the third argument says.
        return 0;
    } else {
        saida = QDir(pastaCaso).filePath(QStringLiteral("Documentos/Apresentacao.pptx"));
        if (!gravarPptx(slides, saida, &erro)) return falha(erro);
    }
    // The document is already written by now, so a desktop that does not open it gives a message
    // but still exit code 0.
    if (abrir && !abrirUrlDesktop(QUrl::fromLocalFile(saida)))
        std::fprintf(stderr, "QUZExportaDoc: the desktop did not open %s\n", qPrintable(saida));
    return 0;
}

}  // namespace exportaDoc

/*
 * Paints a page's items and exports the page as an image. Painting moves the painter to the page's
 * origin and draws the items in list order; a sub-layout is loaded, painted by the same recursive
 * method at its item's position and then dropped. The list of file identities passed down that
 * recursion holds the layouts being painted at that moment and stops cycles and excessive nesting.
 * The export uses the same painting on an enlarged image, encodes the result in memory and only
 * then writes the file.
 */
#include "stores/CPaginaImpressao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "stores/CDesenho.h"
#include "stores/DadosPaciente.h"
#include "stores/IConsultaEstudo.h"
#include "stores/LayoutImpressao.h"
#include "stores/TiposDesenho.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

/// A coordinate truncated to an integer, as the painting takes it; a value
/// that no int can hold (an infinite scale, a box of zero size) gives no
/// value at all.
bool truncar(double v, int* r) {
    // Converting a double outside the int range is undefined in C++, so such values are refused
    // before the cast. The cast cuts toward zero: 7.9 gives 7 and -7.9 gives -7.
    if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    *r = static_cast<int>(v);
    return true;
}

/// How deep sub-layouts may nest, whatever their paths.
constexpr int PROFUNDIDADE_MAXIMA = 16;

// Gives different spellings of one existing file the same text, so that cycles are recognised. The
// canonical path is empty for a file that does not exist; the absolute path then stands in.
QString identidadeArquivo(const QString& caminho) {
    const QFileInfo fi(caminho);
    const QString canonico = fi.canonicalFilePath();
    return canonico.isEmpty() ? fi.absoluteFilePath() : canonico;
}

void desenharTexto(QPainter* p, const CDesenho& d, const QString& texto) {
    QFont fonte(d.fonte);
    int tamanho = 0;
    // A size of zero, below zero or beyond int leaves the font's default size in place.
    if (truncar(d.tamanhoFonte, &tamanho) && tamanho > 0) fonte.setPointSize(tamanho);
    fonte.setWeight(QFont::Normal);
    fonte.setItalic(false);
    p->setFont(fonte);
    p->setPen(QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint32_t>(d.cor))));
    int x = 0, y = 0;
    if (!truncar(d.x, &x) || !truncar(d.y, &y)) return;
    p->drawText(QPoint(x, y), texto);
}

void desenharImagem(QPainter* p, const CDesenho& d, const QString& caminho, bool moldura) {
    const int ponto = caminho.lastIndexOf(QLatin1Char('.'));
    const QByteArray formato = ponto >= 0 ? caminho.mid(ponto + 1).toLower().toLatin1() : QByteArray();
    QImage imagem;
    // A picture that cannot be loaded paints nothing, not even its outline.
    if (!imagem.load(caminho, formato.isEmpty() ? nullptr : formato.constData())) return;
    const double larg = d.x2 - d.x;
    const double alt = d.y2 - d.y;
    const QString& estilo = d.estiloImagem;
    int a = 0, b = 0, c = 0, e = 0;
    if (estilo == QLatin1String("A") || estilo == QLatin1String("E")) {
        // Style "A" fits the picture into the box with its proportions kept: 800 x 400 in a 200 x
        // 200 box gives s = max(4, 2) = 4, so 200 x 100, moved down by 50 to centre it. Style "E"
        // always halves the picture and centres it, even when it is then larger than the box.
        const double s = estilo == QLatin1String("E") ? 2.0 : std::max(imagem.width() / larg, imagem.height() / alt);
        const double w = imagem.width() / s;
        const double h = imagem.height() / s;
        if (truncar((larg - w) * 0.5 + d.x, &a) && truncar((alt - h) * 0.5 + d.y, &b) && truncar(w, &c) &&
            truncar(h, &e))
            p->drawImage(QRect(a, b, c, e), imagem);
    } else if (estilo == QLatin1String("P")) {
        // Style "P" stretches the picture to the box without keeping its proportions.
        if (truncar(d.x, &a) && truncar(d.y, &b) && truncar(larg, &c) && truncar(alt, &e))
            p->drawImage(QRect(a, b, c, e), imagem);
    } else {
        // Any other style draws the picture at its own size from the box's top left corner.
        if (truncar(d.x, &a) && truncar(d.y, &b)) p->drawImage(QPoint(a, b), imagem);
    }
    if (moldura && truncar(d.x, &a) && truncar(d.y, &b) && truncar(larg, &c) && truncar(alt, &e))
        p->drawRect(a, b, c, e);
}

}  // namespace

CPaginaImpressao::~CPaginaImpressao() {
    qDeleteAll(desenhos);
}

std::uint32_t CPaginaImpressao::corFundoExportacao() const {
    return CorFundo == 0 ? 0xFF000000u : static_cast<std::uint32_t>(CorFundo);
}

QString CPaginaImpressao::substituirMarcadores(const QString& texto) const {
    IConsultaEstudo* estudo = estudoConsultado();
    if (!estudo) return texto;
    QString t = texto;
    t.replace(QLatin1String("[avulsas]"), pastaAvulsas, Qt::CaseInsensitive);
    t.replace(QLatin1String("[quz]"), configuracaoGlobal()->pastaDados, Qt::CaseInsensitive);
    t.replace(QLatin1String("[rels]"), caminhoDados(QStringLiteral("Impressao")), Qt::CaseInsensitive);
    // The patient's fields are filled last, on a text whose folder markers are already replaced.
    return preencherCamposPaciente(t, *dadosPacienteEstudo(estudo));
}

void CPaginaImpressao::renderizarPagina(QPainter* painter, double dx, double dy, bool terminar,
                                        QStringList* avisos) const {
    if (!painter) return;
    QStringList emPintura;
    // The page's own file goes in first, so a sub-layout that names this page is caught at once. A
    // page without a path has no identity to compare.
    if (!caminho.isEmpty()) emPintura.append(identidadeArquivo(caminho));
    renderizar(painter, dx, dy, emPintura, avisos);
    if (terminar && painter->isActive()) painter->end();
}

void CPaginaImpressao::renderizar(QPainter* p, double dx, double dy, QStringList& emPintura,
                                  QStringList* avisos) const {
    int ix = 0, iy = 0;
    // Returning here, before save(), keeps save() and restore() paired.
    if (!truncar(dx, &ix) || !truncar(dy, &iy)) return;
    p->save();
    // Offsets add up through nesting: a page at (100, 0) with a sub-layout item at (40, 20) paints
    // that sub-layout from (140, 20).
    p->translate(ix, iy);
    for (const CDesenho* d : desenhos) {
        if (!d) continue;
        switch (d->tipo) {
            case kDesenhoTexto: desenharTexto(p, *d, substituirMarcadores(d->texto)); break;
            case kDesenhoImagem: desenharImagem(p, *d, substituirMarcadores(d->texto), molduraImagens == 1); break;
            case kDesenhoSubrelatorio: {
                if (!estudoConsultado()) break;
                QString nome = substituirMarcadores(d->texto);
                if (!nome.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) nome += QLatin1String(".xml");
                const QString id = identidadeArquivo(nome);
                QString aviso;
                // Only layouts still being painted count, so the same sub-layout may appear twice
                // side by side. Both conditions imply a list that is not empty, which first()
                // needs.
                if (emPintura.contains(id))
                    aviso = QStringLiteral(
                                "Print layout %1 includes itself through the sub-layout %2; it is not "
                                "painted again.")
                                .arg(emPintura.first(), nome);
                else if (emPintura.size() >= PROFUNDIDADE_MAXIMA)
                    aviso = QStringLiteral("Print layout %1 nests sub-layouts more than %2 deep; %3 is not painted.")
                                .arg(emPintura.first())
                                .arg(PROFUNDIDADE_MAXIMA)
                                .arg(nome);
                if (!aviso.isEmpty()) {
                    gravarLog(aviso);
                    if (avisos) avisos->append(aviso);
                    // Leaves the switch only; the loop goes on with the next item.
                    break;
                }
                const std::unique_ptr<CPaginaImpressao> sub = carregarLayoutImpressao(nome);
                // Must be set before painting, because the sub-layout replaces "[avulsas]" from
                // its own field.
                sub->pastaAvulsas = pastaAvulsas;
                emPintura.append(id);
                sub->renderizar(p, d->x, d->y, emPintura, avisos);
                // Takes the identity off again so that later items may use the same layout.
                emPintura.removeLast();
                break;
            }
            default: break;
        }
    }
    p->restore();
}

bool CPaginaImpressao::exportarPaginaJpg(const QString& caminho, QString* erro) const {
    constexpr double ESCALA = 3.33;
    int larg = 0, alt = 0;
    // Multiplying as double avoids integer overflow for huge pages. A width of 210 gives 4 x 210 x
    // 3.33 = 2797.2, so 2797 pixels.
    if (!truncar(4.0 * Largura * ESCALA, &larg) || !truncar(4.0 * Altura * ESCALA, &alt) || larg <= 0 || alt <= 0) {
        if (erro) *erro = QStringLiteral("the page has no size");
        return false;
    }
    QImage imagem(larg, alt, QImage::Format_ARGB32);
    if (imagem.isNull()) {
        if (erro) *erro = QStringLiteral("no memory for a %1 x %2 image").arg(larg).arg(alt);
        return false;
    }
    QPainter p(&imagem);
    p.scale(ESCALA, ESCALA);
    // The new image's pixels are uninitialised and renderizarPagina paints no background, so the
    // page is filled first. The scale is already set, hence the rectangle in unscaled page pixels.
    p.fillRect(QRect(0, 0, 4 * Largura, 4 * Altura), QColor::fromRgba(corFundoExportacao()));
    // Ends the painter, so the image is complete before it is encoded.
    renderizarPagina(&p, 0, 0, true);
    imagem.setDotsPerMeterX(12598);
    imagem.setDotsPerMeterY(12598);

    const QString sufixo = QFileInfo(caminho).suffix().toLower();
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means that a format failure never touches the destination file.
    if (!imagem.save(&buffer, sufixo.isEmpty() ? nullptr : sufixo.toLatin1().constData())) {
        if (erro) *erro = QStringLiteral("the image could not be written as \"%1\"").arg(sufixo);
        return false;
    }
    return ozra::plataforma::gravarArquivoSeguro(caminho, dados, erro);
}

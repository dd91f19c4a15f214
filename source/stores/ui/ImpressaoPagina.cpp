/*
 * Paints one layout page through QPrinter, into a PDF file or onto paper. Both public functions
 * set the paper with prepararPapel, begin a painter and hand it to pintar, which does the scaling
 * and background. The PDF route paints into a temporary file and renames it over the target only
 * once pdfCompleto accepts it; a return before that lets QTemporaryFile delete its file.
 */
#include "stores/ui/ImpressaoPagina.h"

#include "app/CInteracaoUsuario.h"
#include "stores/CPaginaImpressao.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>

namespace {

/// Layout pixels per inch: 4 per millimetre.
constexpr double PIXELS_POR_POLEGADA = 4 * 25.4;

// Looks at the last 16 bytes only; trimming allows a line break after the marker, and a shorter
// file fails.
bool pdfCompleto(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return false;
    f.seek(f.size() - 16);
    return f.read(16).trimmed().endsWith("%%EOF");
}

// Full-page mode puts the painter's origin at the paper's corner, not at the printable area's. A
// page without a positive size keeps the printer's current paper.
void prepararPapel(QPrinter& impressora, const CPaginaImpressao& pagina) {
    impressora.setFullPage(true);
    if (pagina.Largura > 0 && pagina.Altura > 0) {
        // ExactMatch keeps Qt from swapping in a standard size that is merely close.
        const QPageSize tamanho(QSizeF(pagina.Largura, pagina.Altura), QPageSize::Millimeter, QString(),
                                QPageSize::ExactMatch);
        impressora.setPageLayout(QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF()));
    }
}

void pintar(QPainter& p, const QPrinter& impressora, const CPaginaImpressao& pagina, bool fundoPreto) {
    // At 96 dots per inch the scale is 96 / 101.6, about 0.945, so a 210 mm page of 840 layout
    // pixels covers about 794 dots.
    const double escala = impressora.resolution() / PIXELS_POR_POLEGADA;
    p.scale(escala, escala);
    const QRect area(0, 0, 4 * pagina.Largura, 4 * pagina.Altura);
    if (fundoPreto)
        p.fillRect(area, QColor::fromRgba(pagina.corFundoExportacao()));
    else
        p.fillRect(area, QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint32_t>(pagina.CorFundo))));
    pagina.renderizarPagina(&p, 0, 0, true);
}

}  // namespace

bool exportarPaginaPdf(const CPaginaImpressao& pagina, const QString& caminho, QString* erro) {
    const QFileInfo destino(caminho);
    // Sharing the target's folder keeps both names on one file system, which rename needs.
    QTemporaryFile temporario(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() +
                              QStringLiteral(".XXXXXX"));
    if (!temporario.open()) {
        if (erro) *erro = temporario.errorString();
        return false;
    }
    // Only the reserved name is needed from here on: the printer opens the file itself.
    temporario.close();

    {
        // The inner scope destroys painter and printer before the file is checked, so their output
        // is finished by then.
        QPrinter impressora(QPrinter::ScreenResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(temporario.fileName());
        prepararPapel(impressora, pagina);
        QPainter p;
        if (!p.begin(&impressora)) {
            if (erro) *erro = QStringLiteral("the PDF file could not be started");
            return false;
        }
        pintar(p, impressora, pagina, true);
        if (p.isActive() && !p.end()) {
            if (erro) *erro = QStringLiteral("the PDF file could not be finished");
            return false;
        }
    }
    // The printer does not report a failed write: a complete PDF ends with
    // its end-of-file marker.
    if (!pdfCompleto(temporario.fileName())) {
        if (erro) *erro = QStringLiteral("the PDF file could not be written completely");
        return false;
    }
    // The new file takes the permissions of the one it replaces (the
    // temporary file was made readable by its owner only).
    const QFileDevice::Permissions permissoes =
        destino.exists()
            ? QFile::permissions(destino.absoluteFilePath())
            : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(temporario.fileName(), permissoes);
    // rename(2) replaces the target in one step.
    if (std::rename(QFile::encodeName(temporario.fileName()).constData(),
                    QFile::encodeName(destino.absoluteFilePath()).constData()) != 0) {
        if (erro) *erro = QStringLiteral("the PDF file could not replace %1").arg(caminho);
        return false;
    }
    // The temporary name is gone after the rename, so there is nothing left to remove.
    temporario.setAutoRemove(false);
    return true;
}

bool imprimirPagina(const CPaginaImpressao& pagina) {
    QPrinter impressora(QPrinter::ScreenResolution);
    prepararPapel(impressora, pagina);
    if (!escolherImpressora(impressora)) return false;
    // Declared after the printer, so it is destroyed first and ends the job while the printer
    // still exists.
    QPainter p;
    if (!p.begin(&impressora)) return false;
    pintar(p, impressora, pagina, false);
    return true;
}

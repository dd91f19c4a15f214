#include "reports/ExportarRelatorio.h"

#include "app/CInteracaoUsuario.h"
#include "app/GravacaoImagem.h"
#include "platform/GravacaoSegura.h"
#include "reports/DesenharRelatorio.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

QSizeF tamanhoMm(const CPaginaImpressao& d) {
    return QSizeF(d.Largura < 1 ? 210 : d.Largura, d.Altura < 1 ? 297 : d.Altura);
}

QPageLayout leiautePagina(const CPaginaImpressao& d) {
    const QPageSize tamanho(tamanhoMm(d), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

/// The page argument of the renderer for page `i` of `n`.
int paginaDesenho(int i, int n) {
    return n > 1 ? i : 0;
}

bool falhar(QString* erro, const QString& motivo) {
    if (erro) *erro = motivo;
    return false;
}

/// `caminho` without a final `fim` (any case).
QString semFinal(const QString& caminho, const QString& fim) {
    return caminho.endsWith(fim, Qt::CaseInsensitive) ? caminho.left(caminho.size() - fim.size()) : caminho;
}

/// The output's folder made; false with the reason when it cannot be, or
/// when the output names no folder at all.
bool prepararPasta(const QString& arquivo, QString* erro) {
    if (!QDir::isAbsolutePath(arquivo))
        return falhar(erro, QStringLiteral("the output %1 names no folder").arg(arquivo));
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir().mkpath(pasta)) return falhar(erro, QStringLiteral("the folder %1 could not be created").arg(pasta));
    return true;
}

/// The pictures of the pages, one file each: `base_i.ext`, or for one page
/// `unico` (when given) or `base.ext`.
bool exportarImagens(CPaginaImpressao* documento, const QString& pastaBase, const QString& base, const char* extensao,
                     const char* formato, int qualidade, QString* erro, QStringList* arquivos,
                     const QString& unico = QString()) {
    const int n = paginasRelatorio(documento);
    const int r = resolucaoRelatorio(documento);
    QStringList falhas;
    for (int i = 1; i <= n; ++i) {
        const QString arquivo =
            n > 1 ? QStringLiteral("%1_%2.%3").arg(base).arg(i).arg(QLatin1String(extensao))
                  : (!unico.isEmpty() ? unico : QStringLiteral("%1.%2").arg(base, QLatin1String(extensao)));
        QString motivo;
        if (!prepararPasta(arquivo, &motivo)) {
            falhas << motivo;
            continue;
        }
        const QImage pagina = renderizarPaginaImagem(documento, pastaBase, r, -1, paginaDesenho(i, n));
        if (pagina.isNull()) {
            falhas << QStringLiteral("page %1 does not fit in memory").arg(i);
            continue;
        }
        if (!gravarImagemSegura(pagina, arquivo, formato, qualidade, &motivo)) {
            falhas << QStringLiteral("%1: %2").arg(arquivo, motivo);
            continue;
        }
        if (arquivos) *arquivos << arquivo;
    }
    if (falhas.isEmpty()) return true;
    return falhar(erro, falhas.join(QStringLiteral("; ")));
}

}  // namespace

int paginasRelatorio(const CPaginaImpressao* documento) {
    if (!documento) return 1;
    int n = documento->PageCount >= 2 && documento->PageCount <= 99 ? documento->PageCount : 1;
    for (const CDesenho* d : documento->desenhos)
        if (d && d->Fase > n && d->Fase < 100) n = d->Fase;
    return n;
}

int resolucaoRelatorio(const CPaginaImpressao* documento) {
    return documento && documento->Resolucao >= 1 ? documento->Resolucao : 320;
}

QString nomeArquivoRelatorio(const CPaginaImpressao* documento, const QString& pasta) {
    QString base = QStringLiteral("relatorio");
    if (documento && !documento->caminho.isEmpty()) {
        base = QFileInfo(QString(documento->caminho).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
        base.remove(QStringLiteral(".rel"));
    }
    return QDir(pasta).filePath(base + QStringLiteral("_trab"));
}

bool exportarJpg(CPaginaImpressao* documento, const QString& pastaBase, const QString& saida, QString* erro,
                 QStringList* arquivos) {
    if (!documento) return falhar(erro, QStringLiteral("no report"));
    QString base = saida.isEmpty() ? nomeArquivoRelatorio(documento, pastaBase) : saida;
    base = base.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ? semFinal(base, QStringLiteral(".jpg"))
                                                                     : semFinal(base, QStringLiteral(".jpeg"));
    return exportarImagens(documento, pastaBase, base, "jpg", "JPG", 95, erro, arquivos);
}

bool exportarBmp(CPaginaImpressao* documento, const QString& pastaBase, const QString& saida, QString* erro,
                 QStringList* arquivos) {
    if (!documento) return falhar(erro, QStringLiteral("no report"));
    // One page is the output path itself (".bmp" added when it lacks one,
    // any case); several are named from it as the JPG pages are.
    QString arquivo = saida.isEmpty() ? nomeArquivoRelatorio(documento, pastaBase) : saida;
    if (!arquivo.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".bmp");
    return exportarImagens(documento, pastaBase, semFinal(arquivo, QStringLiteral(".bmp")), "bmp", "BMP", -1, erro,
                           arquivos, arquivo);
}

bool exportarPdf(CPaginaImpressao* documento, const QString& pastaBase, const QString& saida, QString* erro,
                 QStringList* arquivos) {
    if (!documento) return falhar(erro, QStringLiteral("no report"));
    QString arquivo = saida.isEmpty() ? nomeArquivoRelatorio(documento, pastaBase) : saida;
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".pdf");
    if (!prepararPasta(arquivo, erro)) return false;
    const int n = paginasRelatorio(documento);
    const int r = resolucaoRelatorio(documento);
    // The document is made in memory and written whole through a temporary
    // file: the writer does not report a write that failed on the way.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&buffer);
        escritor.setCreator(QStringLiteral("Ozra Dx Viewer"));
        escritor.setTitle(QFileInfo(arquivo).completeBaseName());
        escritor.setPageLayout(leiautePagina(*documento));
        escritor.setResolution(r);
        QPainter p;
        if (!p.begin(&escritor)) return falhar(erro, QStringLiteral("the PDF could not be started"));
        for (int i = 1; i <= n; ++i) {
            if (i > 1 && !escritor.newPage()) return falhar(erro, QStringLiteral("page %1 could not be begun").arg(i));
            desenharRelatorio(&p, documento, pastaBase, r / 101.6, false, -1, paginaDesenho(i, n), true);
        }
        if (!p.end()) return falhar(erro, QStringLiteral("the PDF could not be finished"));
    }
    if (!ozra::plataforma::gravarArquivoSeguro(arquivo, pdf, erro)) return false;
    if (arquivos) *arquivos << arquivo;
    return true;
}

bool imprimirRelatorio(CPaginaImpressao* documento, const QString& pastaBase, QWidget* pai, QString* erro) {
    Q_UNUSED(pai);  // the print seam shows its dialog over the active window
    if (erro) erro->clear();
    if (!documento) return falhar(erro, QStringLiteral("no report"));
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    impressora.setPageLayout(leiautePagina(*documento));
    if (!escolherImpressora(impressora)) return false;
    const int n = paginasRelatorio(documento);
    QPainter p;
    if (!p.begin(&impressora)) return falhar(erro, QStringLiteral("the printer could not be started"));
    // Drawn as the PDF export draws, in the printer's own dots and stretched
    // over its paper: the texts stay texts on the paper (a printed file can
    // be searched and read back), and lines and letters keep the printer's
    // sharpness instead of a picture's.
    const QRectF papel = impressora.paperRect(QPrinter::DevicePixel);
    const QSizeF tamanho = tamanhoMm(*documento) * 4;
    const double escala = papel.width() / tamanho.width();
    for (int i = 1; i <= n; ++i) {
        if (i > 1 && !impressora.newPage()) {
            p.end();
            return falhar(erro, QStringLiteral("page %1 could not be begun on the printer").arg(i));
        }
        p.save();
        p.translate(papel.topLeft());
        p.scale(1, papel.height() / (tamanho.height() * escala));
        desenharRelatorio(&p, documento, pastaBase, escala, false, -1, paginaDesenho(i, n), true);
        p.restore();
    }
    if (!p.end()) return falhar(erro, QStringLiteral("the printer did not finish the pages"));
    return true;
}

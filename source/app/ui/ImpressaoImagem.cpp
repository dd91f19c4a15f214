/*
 * Prints one picture on a single page in three stages, choosing the printer, decoding the file and
 * painting, and a failure in one of them ends the call with false.
 */
#include "app/ui/ImpressaoImagem.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>

#include <memory>

bool imprimirImagem(const QString& caminho, QPrinter* impressora) {
    std::unique_ptr<QPrinter> propria;
    if (!impressora) {
        propria = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impressora = propria.get();
    }
    if (!escolherImpressora(*impressora)) return false;
    QImageReader leitor(caminho);
    leitor.setAutoTransform(true);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        gravarLog(QStringLiteral("[OzraDxViewer] imprimirImagem: %1 nao lida: %2").arg(caminho, leitor.errorString()));
        return false;
    }
    QPainter p;
    if (!p.begin(impressora)) return false;
    const QRect pagina = p.viewport();
    // An 800 x 600 picture on a page 4000 wide becomes 4000 x 3000. The null check above also
    // keeps the divisor, the picture's width, from being zero.
    const QSize tamanho(pagina.width(), qRound(double(pagina.width()) * imagem.height() / imagem.width()));
    p.drawImage(QRect(QPoint(0, 0), tamanho), imagem);
    return p.end();
}

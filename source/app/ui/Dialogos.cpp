/*
 * Holds two process-wide pointers, one to the DICOM conversion and one to the open study's
 * services, and runs short dialogs and print jobs on top of them. Both pointers are borrowed and
 * may be null, so the functions that use them fetch the pointer at the moment of use and check it.
 * Answers from the user come back through the interaction calls, and the work starts only after an
 * accepted answer. The two print functions differ only in the picture source and the target
 * rectangle they pass to one shared routine.
 */
#include "app/ui/Dialogos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/ui/IConversaoDicom.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "platform/NomesSeguros.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {
IConversaoDicom* g_conversao = nullptr;
IServicosEstudo* g_servicos = nullptr;

// The description without a trailing parenthesised pattern list.
QString descricaoSemPadroes(const QString& descricao) {
    // "Images (*.png)" gives "Images". A text that is nothing but "(*.png)" would become empty, so
    // it is returned whole, which keeps a visible description in the filter.
    QString d = descricao.trimmed();
    if (d.endsWith(QLatin1Char(')'))) {
        const int abre = d.lastIndexOf(QLatin1Char('('));
        if (abre >= 0) d = d.left(abre).trimmed();
    }
    return d.isEmpty() ? descricao.trimmed() : d;
}
}  // namespace

// The interfaces only declare their destructors; these are the definitions that every implementing
// class links against.
IConversaoDicom::~IConversaoDicom() = default;
IServicosEstudo::~IServicosEstudo() = default;

IConversaoDicom* definirConversaoDicom(IConversaoDicom* conversao) {
    // Handing back the previous pointer lets a caller restore it afterwards. Nothing is deleted on
    // either side of the swap.
    return std::exchange(g_conversao, conversao);
}

IConversaoDicom* conversaoDicom() {
    return g_conversao;
}

IServicosEstudo* definirServicosEstudo(IServicosEstudo* servicos) {
    return std::exchange(g_servicos, servicos);
}

IServicosEstudo* servicosEstudo() {
    return g_servicos;
}

ResultadoConversaoDicom mostrarProgressoConversao(const QString& pasta, bool separarSeries) {
    IConversaoDicom* conversao = conversaoDicom();
    if (!conversao) {
        gravarLog(QStringLiteral("[OzraDxViewer] Conversao indisponivel: %1").arg(pasta));
        return {};
    }
    // The split runs before the progress window exists, and the conversion below then works on the
    // same folder with its new sub-folders.
    if (separarSeries) conversao->separarSeries(pasta);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    QProgressDialog progresso(
        cfg->traduzir(QStringLiteral("Convertendo aguarde..."), QStringLiteral("msg.convertendoAguarde"), QString()),
        cfg->traduzir(QStringLiteral("Cancelar"), QStringLiteral("ltr.cancel"), QString()), 0, 100, janelaPrincipal(),
        Qt::Window | Qt::FramelessWindowHint);
    progresso.setObjectName(QStringLiteral("progressoConversao"));
    progresso.setCancelButton(nullptr);
    progresso.setFixedSize(250, 100);
    progresso.setWindowModality(Qt::WindowModal);
    // Without this, QProgressDialog waits for its default delay before appearing.
    progresso.setMinimumDuration(0);
    progresso.setValue(0);
    progresso.show();
    // The dialog lives in this stack frame, so the pointer passed here is valid only until this
    // function returns.
    const ResultadoConversaoDicom r = conversao->salvarVolumeInterno(pasta, pasta, 0, 0, false, &progresso);
    progresso.close();
    return r;
}

QDialog* mostrarAguarde(QWidget* pai, const QString& mensagem) {
    if (!pai) pai = encontrarJanelaPorNome(QStringLiteral("QUZ3dView"));
    auto* dialogo = new QDialog(pai, Qt::Popup);
    dialogo->setObjectName(QStringLiteral("dlgAguarde"));
    // Closing the dialog deletes it, so the returned pointer must not be used after close().
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    const int largura = pai ? pai->width() : 800;
    auto* layout = new QVBoxLayout(dialogo);
    auto* rotulo = new QLabel(mensagem, dialogo);
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setWordWrap(true);
    layout->addWidget(rotulo);
    // Centres a 300-wide box on the parent's width: a parent 1000 wide gives x = 350, and the
    // fallback width of 800 gives x = 250.
    posicionarJanelaNaTela(dialogo, QRect((largura - 300) / 2, 60, 300, 80));
    dialogo->show();
    // Lets the dialog paint before the caller starts blocking work. Other pending events are
    // handled here too, so their handlers can run before this function returns.
    QCoreApplication::processEvents();
    return dialogo;
}

void nomearElemento(int indice, const QString& extensao) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = janelaPrincipal();
    pedido.titulo = cfg->traduzir(QStringLiteral("Nomear"), QStringLiteral("dlg.nomear"), QString());
    pedido.rotulo = cfg->traduzir(QStringLiteral("Nome :"), QStringLiteral("dlg.nomearNome"), QString());
    pedido.proposto = QStringLiteral("cranio");
    QString nome;
    if (!pedirTextoUsuario(pedido, nome) || nome.isEmpty()) return;
    // Fetched after the prompt, not before, so a study closed while the prompt was open is seen as
    // null.
    IServicosEstudo* estudo = servicosEstudo();
    if (!estudo) return;
    // The typed name becomes a file name in the case folder (pastaEstudo of
    // the services): no separators or ".." may lead it elsewhere.
    const QString arquivo = ozra::plataforma::nomeArquivoSeguro(nome) + QLatin1Char('.') + extensao;
    estudo->renomearElemento(indice, estudo->pastaEstudo() + QLatin1Char('/') + arquivo);
}

namespace {
/// The picture `carregar` gives, printed from the page's top-left over the
/// rectangle `area` gives for the page (printer pixels and resolution), on
/// a printer the user chose first.
bool imprimirNaPagina(const std::function<QImage()>& carregar,
                      const std::function<QRectF(const QImage&, const QRectF& pagina, double dpi)>& area) {
    QPrinter impressora(QPrinter::ScreenResolution);
    // The printer is chosen before the picture is loaded, so declining costs no loading and logs
    // no read failure.
    if (!escolherImpressora(impressora)) return false;
    const QImage imagem = carregar();
    if (imagem.isNull()) return false;
    QPainter p;
    if (!p.begin(&impressora)) return false;
    // Only the size of the printable area is used; the rectangle passed on starts at 0,0, and its
    // pixels match the resolution given as dpi.
    const QRectF pagina = impressora.pageLayout().paintRectPixels(impressora.resolution());
    p.drawImage(area(imagem, QRectF(0, 0, pagina.width(), pagina.height()), impressora.resolution()), imagem);
    return p.end();
}
}  // namespace

bool imprimirArquivoImagem(const QString& caminho) {
    const auto carregar = [&caminho] {
        const QImage imagem(caminho);
        if (imagem.isNull()) gravarLog(QStringLiteral("Imagem nao impressa, nao pode ser lida: %1").arg(caminho));
        return imagem;
    };
    return imprimirNaPagina(carregar, [](const QImage& imagem, const QRectF& pagina, double) {
        // The page's width; the image keeps its aspect ratio.
        const double fator = pagina.width() > 0 ? imagem.width() / pagina.width() : 1.0;
        // An image of 2000 x 1000 on a page 800 wide has a factor of 2.5 and prints at 800 x 400.
        // A page without width leaves the factor at 1.
        return QRectF(0, 0, imagem.width() / fator, imagem.height() / fator);
    });
}

bool imprimirImagemNaOrigem(const QImage& imagem) {
    if (imagem.isNull()) return false;
    return imprimirNaPagina([&imagem] { return imagem; },
                            [](const QImage& i, const QRectF& pagina, double dpi) {
                                // The horizontal density serves both axes, so the aspect ratio
                                // holds. At 300 dots per inch (about 11811 per metre) on a 96 dpi
                                // printer the factor is 0.32: 3000 pixels become 960.
                                const double dpm = i.dotsPerMeterX() > 0 ? i.dotsPerMeterX() : 96 / 0.0254;
                                // Printer pixels per picture pixel at the picture's physical size,
                                // less only when it would not fit the page.
                                double fator = dpi / (dpm * 0.0254);
                                const double w = i.width() * fator, h = i.height() * fator;
                                if (w > pagina.width() || h > pagina.height())
                                    fator *= std::min(pagina.width() / w, pagina.height() / h);
                                return QRectF(0, 0, i.width() * fator, i.height() * fator);
                            });
}

QStringList filtrosNomeQt(const QString& filtro) {
    QStringList saida;
    if (filtro.startsWith(QLatin1Char('|'))) return saida;
    // "Images (*.png)|*.png;*.jpg|All|*.*|" splits into five pieces, the last one empty. The loop
    // takes the pairs at 0 and 2 and stops at 4, which has no partner, giving "Images (*.png
    // *.jpg)" and "All (*)".
    const QStringList partes = filtro.split(QLatin1Char('|'));
    // A text not ending with "|" leaves its last piece unterminated; the
    // platform reads it the same way, as one more piece.
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString& descricao = partes.at(i);
        if (descricao.isEmpty()) break;
        QStringList padroes;
        for (QString p : partes.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
            if (!p.isEmpty() && !padroes.contains(p)) padroes.append(p);
        }
        if (padroes.isEmpty()) {
            // A wholly empty pattern piece ends the list, while one such as ";" drops only its own
            // pair.
            if (partes.at(i + 1).isEmpty()) break;
            continue;
        }
        saida.append(QStringLiteral("%1 (%2)").arg(descricaoSemPadroes(descricao), padroes.join(QLatin1Char(' '))));
    }
    return saida;
}

QByteArray escolherArquivoNativo(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro) {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = pai;
    pedido.titulo = titulo;
    // Callers may still write the folder with backslashes.
    pedido.pasta = QString(pasta).replace(QLatin1Char('\\'), QLatin1Char('/'));
    pedido.filtros = filtrosNomeQt(filtro);
    const QString escolhido = escolherArquivoUsuario(pedido);
    return escolhido.isEmpty() ? QByteArray() : QFile::encodeName(escolhido);
}

QAction* acionarMenuUsuario(QMenu* menu, const QPoint& ponto) {
    if (!menu) return nullptr;
    QAction* disparada = nullptr;
    const QMetaObject::Connection c =
        QObject::connect(menu, &QMenu::triggered, menu, [&disparada](QAction* a) { disparada = a; });
    QAction* escolhida = escolherMenuUsuario(menu, ponto);
    // The lambda refers to a local variable, so the connection must not outlive this call.
    QObject::disconnect(c);
    // Triggers only an entry that was named but not yet run; one the menu already triggered has
    // set disparada.
    if (escolhida && !disparada) escolhida->trigger();
    return escolhida;
}

/*
 * Shows one report page with a strip of files and lets the user move the page's objects, place
 * files on it, and export or print it. The page is shared through m_relatorio, so edits change the
 * caller's object. m_selecionado owns nothing: it points into the page's desenhos or at m_novo, a
 * temporary box not yet on the page. A press sets the selection, moves shift it, and the release
 * hands a strip file to soltarArquivo, where drops from lists and from outside end up too.
 */
#include "captures/CfrmEditor.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/CaminhosPlataforma.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/ListagemPastas.h"
#include "stores/TiposDesenho.h"
#include "stores/ui/ImpressaoPagina.h"
#include "volume/FiltrosImagem.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QMap>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVariant>

#include <cmath>

namespace {

/// A coordinate truncated toward zero, as the page takes its points.
int truncado(double v) {
    // NaN and infinity become 0, since casting them to int is undefined. Otherwise the fraction is
    // dropped: -3.7 gives -3.
    return std::isfinite(v) ? static_cast<int>(v) : 0;
}

/// The item data a list's drag carries (every role of each item).
const QString kDadosLista = QStringLiteral("application/x-qabstractitemmodeldatalist");

/// The path a drop from a list of the program carries: the first selected
/// item's path under the status-tip role (item data role 4), taken from the
/// source list, else from the items the drag carries.
QString caminhoDaLista(QObject* fonte, const QMimeData* dados) {
    // The source is null for a drag from another program, and so is the cast. A selected item
    // settles the result, even with an empty path; the carried data is read only without one.
    if (auto* lista = qobject_cast<QAbstractItemView*>(fonte); lista && lista->selectionModel()) {
        const QModelIndexList itens = lista->selectionModel()->selectedIndexes();
        if (!itens.isEmpty()) return itens.first().data(Qt::StatusTipRole).toString();
    }
    if (!dados || !dados->hasFormat(kDadosLista)) return QString();
    QByteArray bytes = dados->data(kDadosLista);
    QDataStream fluxo(&bytes, QIODevice::ReadOnly);
    while (!fluxo.atEnd()) {
        int linha = 0, coluna = 0;
        QMap<int, QVariant> papeis;
        // Each item is stored as row, column and a map of role to value. Cut-off bytes change the
        // stream's status, which ends the loop.
        fluxo >> linha >> coluna >> papeis;
        if (fluxo.status() != QDataStream::Ok) break;
        const QString caminho = papeis.value(Qt::StatusTipRole).toString();
        if (!caminho.isEmpty()) return caminho;
    }
    return QString();
}

}  // namespace

CfrmEditor::CfrmEditor(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is still hidden, so Qt holds the resize event back until it is shown; by then the
    // frame and slider that resizeEvent uses exist.
    resize(791, 516);
    setWindowTitle(QStringLiteral("Form"));
    setAcceptDrops(true);
    setMouseTracking(true);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setGeometry(0, 0, width(), 21);
    const auto botao = [this](const char* nome, const char* texto, int x) {
        auto* b = new QPushButton(QString::fromLatin1(texto), m_frame);
        b->setObjectName(QString::fromLatin1(nome));
        b->setGeometry(x, 0, 75, 21);
        return b;
    };
    m_print = botao("btnPrint", "Print", 0);
    m_jpg = botao("btnJPG", "JPG", 75);
    m_pdf = botao("btnPdf", "PDF", 150);
    m_zoomSlider = new QSlider(Qt::Horizontal, m_frame);
    m_zoomSlider->setObjectName(QStringLiteral("scrZoom"));
    m_zoomSlider->setRange(10, 300);
    // Set before the connect below, so it does not call setZoom. The range keeps the slider's zoom
    // within 0.1 to 3.0, as pontoPagina divides by it.
    m_zoomSlider->setValue(100);
    m_zoomSlider->setGeometry(width() - 170, 0, 160, 21);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &CfrmEditor::setZoom);
    connect(m_print, &QPushButton::pressed, this, &CfrmEditor::btnPrint);
    connect(m_jpg, &QPushButton::pressed, this, &CfrmEditor::btnExportaJPG);
    connect(m_pdf, &QPushButton::pressed, this, &CfrmEditor::btnExportaPDF);
}

CfrmEditor::~CfrmEditor() = default;

void CfrmEditor::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    // The frame runs along the whole top edge, the zoom near its right end.
    m_frame->setGeometry(0, 0, width(), 21);
    // 225 is where the three 75 wide buttons end. A width of 791 puts the slider at 621; a width
    // of 300 would give 130, so 225 is taken.
    m_zoomSlider->setGeometry(std::max(225, width() - 170), 0, 160, 21);
}

void CfrmEditor::setRelatorio(std::shared_ptr<CPaginaImpressao> relatorio) {
    if (!relatorio) return;
    m_relatorio = std::move(relatorio);
    // The selection may point at an object of the page just replaced, which can be freed by now.
    m_selecionado = nullptr;
    setWindowTitle(m_relatorio->Nome);
    update();
}

void CfrmEditor::carregarPasta(const QString& pasta) {
    m_pasta = pasta;
    m_faixa.clear();
    for (const char* filtro : {"*.jpg", "*.pdf"}) {
        for (const QString& nome : listarArquivos(pasta, QString::fromLatin1(filtro))) {
            // Lets the window repaint and answer input between files, as reading many thumbnails
            // takes time.
            QCoreApplication::processEvents();
            adicionarArquivo(QStringLiteral("%1/%2").arg(pasta, nome));
        }
    }
    update();
}

void CfrmEditor::adicionarArquivo(const QString& caminho) {
    if (caminho.contains(QLatin1String("nada.jpg"))) return;
    if (!filtrosImagem::arquivoComum(caminho)) {
        gravarLog(QStringLiteral("[CfrmEditor] nao listado (nao e um arquivo comum): %1").arg(caminho));
        return;
    }
    EntradaFaixa e;
    e.caminho = caminho;
    if (caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        e.imagem = QImage(QStringLiteral(":/img/img/pdf.png"), "PNG");
    } else {
        QString motivo;
        e.imagem = filtrosImagem::abreMiniatura(caminho, kLadoMiniatura, &motivo);
        if (e.imagem.isNull()) gravarLog(QStringLiteral("[CfrmEditor] miniatura vazia %1: %2").arg(caminho, motivo));
    }
    // An unreadable picture still gets an entry, with a null image: paintEvent leaves its place
    // blank, and podeColocar decides again when it is dropped.
    m_faixa << e;
}

QStringList CfrmEditor::arquivos() const {
    QStringList r;
    for (const EntradaFaixa& e : m_faixa) r << e.caminho;
    return r;
}

void CfrmEditor::setZoom(int valor) {
    m_zoom = valor / 100.0;
    update();
}

// Undoes paintEvent's scale and pan: the zoom is divided out first, then the pan is taken off in
// page units. At zoom 2 with no pan, window x 210 gives 210 / 2 - 5 = 100.
QPoint CfrmEditor::pontoPagina(const QPointF& ponto) const {
    return QPoint(truncado(ponto.x() / m_zoom - m_pan.x() - 5), truncado(ponto.y() / m_zoom - m_pan.y() - kTopoPagina));
}

// The corners may be in either order, so they are sorted: x = 80 and x2 = 20 cover 20 to 80, edges
// included. Where objects overlap, the lowest index wins.
int CfrmEditor::objetoEm(int x, int y) const {
    if (!m_relatorio) return -1;
    for (int i = 0; i < m_relatorio->desenhos.size(); ++i) {
        const CDesenho* d = m_relatorio->desenhos.at(i);
        if (!d) continue;
        const double x0 = std::min(d->x, d->x2), x1 = std::max(d->x, d->x2);
        const double y0 = std::min(d->y, d->y2), y1 = std::max(d->y, d->y2);
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1) return i;
    }
    return -1;
}

int CfrmEditor::entradaSob(const QPointF& ponto) const {
    if (ponto.x() <= width() - kLadoFaixa - m_pan.x()) return -1;
    // The entry drawn under the pointer: entry i covers 30 + 50 i to
    // 30 + 50 (i + 1), moved by the pan.
    const double linha = (ponto.y() + m_pan.y() - kTopoPagina) / kLadoFaixa;
    // A point above the first entry gives a negative quotient and is refused before the cast. With
    // no pan, y = 95 gives (95 - 30) / 50 = 1.3, so entry 1.
    if (!std::isfinite(linha) || linha < 0) return -1;
    const int i = static_cast<int>(std::floor(linha));
    return i < m_faixa.size() ? i : -1;
}

// Frees any earlier temporary box and moves the selection to the new one. The box is not in the
// page's desenhos, so objetoEm cannot hit it while it is dragged.
void CfrmEditor::selecionarNovo(double x1, double y1, double lado, const QString& caminho) {
    m_novo = std::make_unique<CDesenho>();
    m_novo->tipo = kDesenhoImagem;
    m_novo->texto = caminho;
    m_novo->x = x1;
    m_novo->y = y1;
    m_novo->x2 = x1 + lado;
    m_novo->y2 = y1 + lado;
    m_selecionado = m_novo.get();
}

void CfrmEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With the scale set before the pan, a page point v lands at zoom * (v + pan): at zoom 2 and
    // pan 10, point 0 appears at 20.
    p.scale(m_zoom, m_zoom);
    p.translate(m_pan);
    if (!m_relatorio) {
        // In the page's frame, so the button frame does not hide it.
        p.translate(0, kTopoPagina);
        p.drawText(QPoint(20, 20), QStringLiteral("Nenhum relatorio carregado!"));
        return;
    }
    // The sheet in its colour (none: the window shows through), then the
    // objects, every picture's frame outlined.
    if (m_relatorio->CorFundo != 0)
        p.fillRect(QRect(0, kTopoPagina, 4 * m_relatorio->Largura, 4 * m_relatorio->Altura),
                   QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint32_t>(m_relatorio->CorFundo))));
    m_relatorio->molduraImagens = 1;
    m_relatorio->renderizarPagina(&p, 0, kTopoPagina, false);
    // The page painter puts the painter back as it found it: the box of the
    // selection and the strip lie in the page's frame, below the buttons.
    p.translate(0, kTopoPagina);
    if (m_selecionado) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(m_selecionado->x, m_selecionado->y), QPointF(m_selecionado->x2, m_selecionado->y2)));
    }
    for (int i = 0; i < m_faixa.size(); ++i) {
        const QRect alvo(truncado(width() - kLadoFaixa - m_pan.x()), truncado(kLadoFaixa * i - m_pan.y()), kLadoFaixa,
                         kLadoFaixa);
        // Fast scaling: the painter's default, nearest pixel.
        if (!m_faixa.at(i).imagem.isNull()) p.drawImage(alvo, m_faixa.at(i).imagem);
    }
    // Cleared again because the flag lives in the shared page, which the exports and the printing
    // use as well.
    m_relatorio->molduraImagens = 0;
}

void CfrmEditor::mousePressEvent(QMouseEvent* evento) {
    const QPointF pos = evento->localPos();
    if (evento->buttons() & Qt::RightButton) {
        m_ultima = pos;
        update();
        return;
    }
    if (!(evento->buttons() & Qt::LeftButton)) return;
    // mouseMoveEvent measures its first step from here; an old position would make the object
    // jump.
    m_ultima = pos;
    m_selecionado = nullptr;
    if (pos.x() > width() - kLadoFaixa - m_pan.x()) {
        const int i = entradaSob(pos);
        if (i >= 0) {
            m_escolhida = i;
            selecionarNovo((pos.x() - 25) / m_zoom, (pos.y() - 75) / m_zoom, kLadoFaixa, m_faixa.at(i).caminho);
            update();
            return;
        }
    }
    m_escolhida = -1;
    const QPoint pagina = pontoPagina(pos);
    const int o = objetoEm(pagina.x(), pagina.y());
    if (o >= 0) m_selecionado = m_relatorio->desenhos.at(o);
    update();
}

void CfrmEditor::mouseMoveEvent(QMouseEvent* evento) {
    const QPointF pos = evento->localPos();
    const QPointF d = pos - m_ultima;
    if (evento->buttons() & Qt::RightButton) {
        m_pan += d;
        m_ultima = pos;
        update();
    } else if ((evento->buttons() & Qt::LeftButton) && m_selecionado) {
        // Both corners take the same step, so the size stays. An object of the page is changed at
        // once; with m_novo only the temporary box moves.
        m_selecionado->x += d.x();
        m_selecionado->x2 += d.x();
        m_selecionado->y += d.y();
        m_selecionado->y2 += d.y();
        m_ultima = pos;
        update();
    }
}

void CfrmEditor::mouseReleaseEvent(QMouseEvent* evento) {
    // The file is placed before the selection is cleared, since soltarArquivo takes the new
    // object's box from it. The index is tested again because the strip may have been reloaded
    // since the press.
    if (m_escolhida >= 0 && m_escolhida < m_faixa.size())
        soltarArquivo(evento->localPos(), m_faixa.at(m_escolhida).caminho);
    m_selecionado = nullptr;
    m_novo.reset();
    m_escolhida = -1;
    update();
}

// A .pdf in any letter case passes as an ordinary file without being opened. Everything else must
// yield a thumbnail, or the reason goes to the log and the user. A .pdf that is not an ordinary
// file falls through to that test.
bool CfrmEditor::podeColocar(const QString& caminho) const {
    if (caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) && filtrosImagem::arquivoComum(caminho))
        return true;
    QString motivo;
    if (!filtrosImagem::abreMiniatura(caminho, kLadoMiniatura, &motivo).isNull()) return true;
    gravarLog(QStringLiteral("[CfrmEditor] nao colocado %1: %2").arg(caminho, motivo));
    avisoTraduzido(
        textoIdioma(QStringLiteral("A imagem não foi colocada: %0"), QStringLiteral("The picture was not placed: %0")),
        QStringLiteral("msg.fotoRecusada"), QDir::toNativeSeparators(caminho) + QStringLiteral("\n") + motivo);
    return false;
}

// Over an object, the file replaces that object's texto and the box stays. On an empty spot a new
// picture takes the selected box, not the drop point; with nothing selected, nothing is added.
void CfrmEditor::soltarArquivo(const QPointF& ponto, const QString& caminho) {
    if (!m_relatorio || caminho.isEmpty()) return;
    if (!podeColocar(caminho)) {
        update();
        return;
    }
    const QPoint pagina = pontoPagina(ponto);
    const int o = objetoEm(pagina.x(), pagina.y());
    if (o >= 0) {
        m_selecionado = m_relatorio->desenhos.at(o);
        m_selecionado->texto = caminho;
    } else if (m_selecionado) {
        auto* d = new CDesenho();
        d->tipo = kDesenhoImagem;
        d->texto = caminho;
        d->x = m_selecionado->x;
        d->y = m_selecionado->y;
        d->x2 = m_selecionado->x2;
        d->y2 = m_selecionado->y2;
        m_relatorio->desenhos.append(d);
        // The corners are copied by now, so the temporary box can go; the selection moves to the
        // new object instead of pointing at freed memory.
        if (m_selecionado == m_novo.get()) {
            m_novo.reset();
            m_selecionado = d;
        }
    }
    update();
}

// Makes a 30 by 30 box at the page origin with no file yet. If a list item is then dropped on an
// empty spot, soltarArquivo copies this box and uses the dropped path.
void CfrmEditor::selecionaImagem(QListWidgetItem*) {
    selecionarNovo(0, 0, 30, QString());
    update();
}

void CfrmEditor::dragEnterEvent(QDragEnterEvent* evento) {
    // From inside the program (a list of it), or files from outside.
    const QMimeData* dados = evento->mimeData();
    if (evento->source() || (dados && (dados->hasUrls() || dados->hasFormat(kDadosLista))))
        evento->acceptProposedAction();
}

void CfrmEditor::dragMoveEvent(QDragMoveEvent* evento) {
    evento->acceptProposedAction();
}

void CfrmEditor::dropEvent(QDropEvent* evento) {
    QString caminho = caminhoDaLista(evento->source(), evento->mimeData());
    // Without a path from a list, the first URL naming a local file is used; web addresses are
    // skipped, and several dropped files place just one.
    if (caminho.isEmpty() && evento->mimeData())
        for (const QUrl& u : evento->mimeData()->urls())
            if (u.isLocalFile()) {
                caminho = u.toLocalFile();
                break;
            }
    if (caminho.isEmpty()) {
        evento->ignore();
        return;
    }
    soltarArquivo(evento->posF(), caminho);
    evento->acceptProposedAction();
}

QString CfrmEditor::arquivoExportacao(const QString& extensao) {
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada();
    // An empty folder must give an empty path, which the callers test: QDir of an empty string
    // means the working directory, and the export would land there.
    return pasta.isEmpty() ? QString() : QDir(pasta).filePath(QStringLiteral("teste.") + extensao);
}

void CfrmEditor::avisarFalha(const QString& arquivo, const QString& erro) const {
    gravarLog(QStringLiteral("[CfrmEditor] pagina nao exportada %1: %2").arg(arquivo, erro));
    avisoTraduzido(
        textoIdioma(QStringLiteral("A página não foi exportada: %0"), QStringLiteral("The page was not exported: %0")),
        QStringLiteral("msg.paginaNaoExportada"),
        QDir::toNativeSeparators(arquivo) + (erro.isEmpty() ? QString() : QStringLiteral("\n") + erro));
}

void CfrmEditor::btnExportaJPG() {
    if (!m_relatorio) return;
    const QString arquivo = arquivoExportacao(QStringLiteral("jpg"));
    QString erro = arquivo.isEmpty() ? QStringLiteral("no private temporary folder") : QString();
    // The empty path is tested first, so the exporter is not called without one; the message then
    // shows the bare name.
    if (arquivo.isEmpty() || !m_relatorio->exportarPaginaJpg(arquivo, &erro))
        avisarFalha(arquivo.isEmpty() ? QStringLiteral("teste.jpg") : arquivo, erro);
    else
        gravarLog(QStringLiteral("[CfrmEditor] pagina exportada: %1").arg(arquivo));
}

void CfrmEditor::btnExportaPDF() {
    if (!m_relatorio) return;
    const QString arquivo = arquivoExportacao(QStringLiteral("pdf"));
    QString erro = arquivo.isEmpty() ? QStringLiteral("no private temporary folder") : QString();
    if (arquivo.isEmpty() || !exportarPaginaPdf(*m_relatorio, arquivo, &erro))
        avisarFalha(arquivo.isEmpty() ? QStringLiteral("teste.pdf") : arquivo, erro);
    else
        gravarLog(QStringLiteral("[CfrmEditor] pagina exportada: %1").arg(arquivo));
}

void CfrmEditor::btnPrint() {
    if (!m_relatorio) return;
    // A false result is just logged; unlike the exports, this method shows no message of its own.
    if (!imprimirPagina(*m_relatorio)) gravarLog(QStringLiteral("[CfrmEditor] pagina nao impressa"));
}

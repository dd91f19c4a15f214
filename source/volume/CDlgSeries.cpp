/*
 * Lets the user pick one series of a DICOM folder, with an image to judge it by. escolher runs the
 * dialog on the stack and reads the answer from the list after it closes. In between, each change
 * of the current row reaches lwItemClique, which takes the series' middle file, screens its header
 * with previaVazia, reads it through the guard and hands the image to the slice window. List rows
 * and m_series share one index, so the list must stay in insertion order.
 */
#include "volume/CDlgSeries.h"

#include "app/ui/Janelas.h"
#include "platform/CGuardaDicom.h"
#include "views/slices/CFatias.h"

#include <QVTKOpenGLStereoWidget.h>
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>

using ozra::plataforma::CGuardaDicom;
using ozra::plataforma::LeitorDicom;
using ozra::plataforma::PedidoVolumeDicom;
using ozra::plataforma::VolumeDicom;

namespace {

/// True when the preview is better left empty: a file the guard cannot
/// parse, or one whose gantry is tilted (VTK's reader would show it sheared).
bool previaVazia(const QString& arquivo) {
    const auto c = CGuardaDicom::compartilhada().lerCabecalho(arquivo, {{0x0018, 0x1120}});
    if (!c.lido) return true;
    const auto* giro = c.buscar(0x0018, 0x1120);
    if (!giro) return false;
    bool ok = false;
    const double graus = QString::fromLatin1(giro->valor).trimmed().toDouble(&ok);
    // Text that is no number leaves ok false and does not block the preview: "-12.5" gives true,
    // "0.0" and an empty value give false.
    return ok && graus != 0.0;
}

}  // namespace

CDlgSeries::CDlgSeries(const QString& titulo, QWidget* pai, const QList<RegistroSerie>& series)
    : CGUIGrid(titulo, pai),
      m_series(series),
      m_lista(new QListWidget(this)),
      m_vista(new QVTKOpenGLStereoWidget(this)),
      m_fatias(std::make_unique<CFatias>()),
      m_imagem(vtkSmartPointer<vtkImageData>::New()) {
    setObjectName(QStringLiteral("dlgSeries"));
    const QMainWindow* janela = janelaPrincipal();
    // Without a main window the 800 x 600 fallback gives a minimum of 400 x 300 and a list at most
    // 266 wide.
    const QSize base = janela ? janela->size() : QSize(800, 600);
    setMinimumSize(base.width() / 2, base.height() / 2);
    m_lista->setObjectName(QStringLiteral("lstSeries"));
    for (const RegistroSerie& s : m_series) m_lista->addItem(s.uid);
    m_lista->setCurrentRow(-1);
    m_lista->setMaximumWidth(base.width() / 3);
    m_vista->setObjectName(QStringLiteral("vistaPreviaSerie"));
    m_vista->setMinimumSize(200, 200);
    adicionarLinha(m_lista, m_vista, nullptr);
    // The preview draws into the widget's window, through the widget's own
    // interactor; nothing is shown until a series is chosen.
    m_fatias->setJanelaRender(m_vista->renderWindow(), false);
    m_fatias->renderizar();
    // Connected last, so filling the list and resetting its row above trigger no preview.
    connect(m_lista, &QListWidget::currentRowChanged, this, &CDlgSeries::lwItemClique);
}

// Defined here because the header only forward-declares CFatias, and unique_ptr needs the complete
// type to delete it.
CDlgSeries::~CDlgSeries() = default;

QString CDlgSeries::arquivoDoMeio(const RegistroSerie& serie) {
    // Integer division: 5 files give index 2, 4 files also index 2, a single file index 0.
    return serie.arquivos.isEmpty() ? QString() : serie.arquivos.at(serie.arquivos.size() / 2);
}

void CDlgSeries::lwItemClique(int) {
    const int linha = m_lista->currentRow();
    if (linha < 0 || linha >= m_series.size()) return;
    const QString arquivo = arquivoDoMeio(m_series.at(linha));
    // A series without files has nothing to preview.
    if (arquivo.isEmpty()) return;
    // Starts as an empty image, so a skipped or failed read replaces the former preview with
    // nothing.
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    m_arquivoPrevia.clear();
    if (!previaVazia(arquivo)) {
        PedidoVolumeDicom pedido;
        pedido.leitor = LeitorDicom::Vtk;
        pedido.arquivos = QStringList{arquivo};
        const VolumeDicom v = CGuardaDicom::compartilhada().lerVolume(pedido);
        if (v.lido && v.imagem) {
            imagem = v.imagem;
            m_arquivoPrevia = arquivo;
        }
    }
    m_imagem = imagem;
    m_fatias->setVolume(m_imagem);
    m_fatias->renderizar();
}

QString CDlgSeries::serieEscolhida() const {
    if (const QListWidgetItem* atual = m_lista->currentItem()) return atual->text();
    return m_lista->count() > 0 ? m_lista->item(0)->text() : QString();
}

QString CDlgSeries::escolher(const QList<RegistroSerie>& series) {
    CDlgSeries dialogo(QStringLiteral("Dicom Series"), nullptr, series);
    dialogo.adicionarBotaoOk();
    // The open shows a wait cursor: the choice is made with the normal one.
    const bool espera = QApplication::overrideCursor() != nullptr;
    // Qt stacks override cursors, so the arrow is pushed only over an existing one and popped
    // under the same flag, which brings the wait cursor back.
    if (espera) QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialogo.executar();
    if (espera) QApplication::restoreOverrideCursor();
    return dialogo.serieEscolhida();
}

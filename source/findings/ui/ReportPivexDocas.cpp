// The findings view's remembered display: the odontogram's two display
// flags and its five camera positions P1 to P5, kept in the installation's
// window-geometry file; and the gallery dock with the floating image panel
// on the patient folder.

#include "findings/ui/GaleriaOzraViewer.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"

#include "findings/OdontogramaTipos.h"

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/RecusaImagem.h"
#include "app/Traducao.h"
#include "reports/ui/ReportAssetsPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Both the loader and the savers open this group, so their keys land under the same section of the
// window-geometry file. With a different name here the stored values would no longer be found, and
// the view would start from its defaults.
const char* const kGrupoVista = "Pivex";
const char* const kEstiloDefinida = "background:#0084a8;color:white;border:1px solid #35b3d6;border-radius:3px;";

// Positions count from 0 in memory and from 1 in the file: index 0 gives "posicaoCameraOdonto1",
// index 4 gives "posicaoCameraOdonto5". Callers append "Definida", "Zoom", "PanX", "PanY" or
// "Tipo", so loading and saving agree on the names by sharing this prefix.
QString prefixoCamera(int indice) {
    return QStringLiteral("posicaoCameraOdonto%1").arg(indice + 1);
}

}  // namespace

// The key must be one that loadViewFlagsAndCameraPositions reads, "desenhosVisiveis" or "retaHV".
// The settings object is local, so a pending change is written to the file when it is destroyed at
// the end of the call.
void ReportPivexView::saveViewFlag(const QString& chave, bool valor) {
    QSettings janelas(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    janelas.beginGroup(QLatin1String(kGrupoVista));
    janelas.setValue(chave, valor);
}

// Does nothing before the odontogram exists, as the flags are applied straight to it. A file
// without the keys gives visible drawings and hidden centre lines. The menu actions are then set
// to match; setChecked on an action emits toggled but not triggered.
void ReportPivexView::loadViewFlagsAndCameraPositions() {
    if (!m_odontograma) return;
    QSettings janelas(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    janelas.beginGroup(QLatin1String(kGrupoVista));
    const bool desenhos = janelas.value(QStringLiteral("desenhosVisiveis"), true).toBool();
    const bool reta = janelas.value(QStringLiteral("retaHV"), false).toBool();
    m_odontograma->setAnnotationsVisible(desenhos);
    m_odontograma->setCenterLinesVisible(reta);
    if (m_acaoDesenhos) m_acaoDesenhos->setChecked(desenhos);
    if (m_acaoRetaHV) m_acaoRetaHV->setChecked(reta);
    for (int i = 0; i < m_posicoesCamera.size(); ++i) {
        const QString prefixo = prefixoCamera(i);
        // An unmarked position is skipped whole: its entry in memory and its button style stay as
        // they were, and any zoom or pan still in the file under its prefix is ignored.
        if (!janelas.value(prefixo + QStringLiteral("Definida"), false).toBool()) continue;
        OdontoCameraPosition& p = m_posicoesCamera[i];
        p.defined = true;
        bool ok = false;
        // A stored "150" is kept; "abc" fails the conversion, while "0" and "-20" convert but are
        // below 1, so all three end as 100. A missing key gives 100 directly.
        p.zoomPercent = janelas.value(prefixo + QStringLiteral("Zoom"), 100).toInt(&ok);
        // A zoom that is no number or not positive is no zoom to go back to.
        if (!ok || p.zoomPercent < 1) p.zoomPercent = 100;
        p.pan = QPointF(janelas.value(prefixo + QStringLiteral("PanX"), 0.0).toDouble(),
                        janelas.value(prefixo + QStringLiteral("PanY"), 0.0).toDouble());
        // An empty type is valid: recalling such a position applies its zoom and pan to whichever
        // odontogram is on show.
        p.odontogramType = janelas.value(prefixo + QStringLiteral("Tipo"), QString()).toString();
        updateCameraButtonStyle(i);
    }
}

// Buttons and positions are two lists matched by index, so the index is checked against both. The
// call has no effect while the button is not there yet, which lets the loader run before the
// buttons are built.
void ReportPivexView::updateCameraButtonStyle(int indice) {
    if (indice < 0 || indice >= m_botoesCamera.size() || indice >= m_posicoesCamera.size()) return;
    QPushButton* b = m_botoesCamera[indice];
    if (!b) return;
    // Undefined, the view's own rule for the buttons applies.
    b->setStyleSheet(m_posicoesCamera[indice].defined ? QLatin1String(kEstiloDefinida) : QString());
}

// Overwrites whatever the slot held with the present zoom, pan and odontogram type, then restyles
// the button and writes the file at once, so nothing has to be saved when the view closes.
void ReportPivexView::recordCameraPosition(int indice) {
    if (!m_odontograma || indice < 0 || indice >= m_posicoesCamera.size()) return;
    OdontoCameraPosition& p = m_posicoesCamera[indice];
    p.defined = true;
    p.zoomPercent = m_odontograma->zoomPercent();
    p.pan = m_odontograma->pan();
    p.odontogramType = m_contexto.odontogramType;
    updateCameraButtonStyle(indice);
    saveCameraPositions();
}

// Rewrites every position, not just the changed one. Undefined ones are written too, with
// "Definida" false, which is what makes a cleared position stay cleared at the next load.
void ReportPivexView::saveCameraPositions() {
    QSettings janelas(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    janelas.beginGroup(QLatin1String(kGrupoVista));
    for (int i = 0; i < m_posicoesCamera.size(); ++i) {
        const OdontoCameraPosition& p = m_posicoesCamera[i];
        const QString prefixo = prefixoCamera(i);
        janelas.setValue(prefixo + QStringLiteral("Definida"), p.defined);
        janelas.setValue(prefixo + QStringLiteral("Zoom"), p.zoomPercent);
        janelas.setValue(prefixo + QStringLiteral("PanX"), p.pan.x());
        janelas.setValue(prefixo + QStringLiteral("PanY"), p.pan.y());
        janelas.setValue(prefixo + QStringLiteral("Tipo"), p.odontogramType);
    }
}

// Depends on sender(), so it is meaningful only in a slot running from a camera button's signal.
// Callers must handle -1, the result for a sender that is not in the list.
int ReportPivexView::cameraButtonIndex() const {
    return m_botoesCamera.indexOf(qobject_cast<QPushButton*>(sender()));
}

// One button both records and recalls: the first click on an empty position stores the present
// view, and later clicks return to it. Replacing a recorded position goes through the context
// menu.
void ReportPivexView::onOdontoPosicaoCameraClicked() {
    const int i = cameraButtonIndex();
    if (i < 0 || i >= m_posicoesCamera.size() || !m_odontograma) return;
    // Taken as a copy because setting the type box below runs its connected slots before the zoom
    // and pan are used; the recall keeps the values it started with.
    const OdontoCameraPosition p = m_posicoesCamera[i];
    if (!p.defined) {
        recordCameraPosition(i);
        return;
    }
    // A position recorded on another odontogram brings that one back first:
    // the type box's change loads it.
    if (!p.odontogramType.isEmpty() && m_tipoOdontograma) {
        // findText gives -1 when the box has no entry of that name. The recall then stays on the
        // present odontogram and still applies the zoom and pan.
        const int t = m_tipoOdontograma->findText(odontogramTypeName(p.odontogramType));
        if (t >= 0 && t != m_tipoOdontograma->currentIndex()) m_tipoOdontograma->setCurrentIndex(t);
    }
    // Applied after the type change, so that they act on the odontogram it brought and not on the
    // one being left.
    m_odontograma->setZoom(p.zoomPercent);
    m_odontograma->setPan(p.pan);
}

// The position arrives in the button's coordinates and is mapped to the screen for the menu. A
// menu closed without a choice matches neither action and changes nothing.
void ReportPivexView::onOdontoPosicaoCameraContextMenu(const QPoint& pos) {
    const int i = cameraButtonIndex();
    if (i < 0 || i >= m_posicoesCamera.size() || !m_odontograma) return;
    QMenu menu(this);
    QAction* gravar = menu.addAction(QStringLiteral("Gravar posicao atual em P%1").arg(i + 1));
    QAction* limpar = menu.addAction(textoIdioma(QStringLiteral("Limpar"), QStringLiteral("Clear")));
    limpar->setEnabled(m_posicoesCamera[i].defined);
    QAction* escolha = escolherMenuUsuario(&menu, m_botoesCamera[i]->mapToGlobal(pos));
    if (escolha == gravar) {
        recordCameraPosition(i);
    } else if (escolha == limpar && limpar->isEnabled()) {
        // Zoom and pan stay in the file: only the mark goes.
        m_posicoesCamera[i].defined = false;
        m_posicoesCamera[i].odontogramType.clear();
        updateCameraButtonStyle(i);
        saveCameraPositions();
    }
}

// The value saved is read back from the canvas and not taken from the argument, so the file
// records the state the canvas really holds.
void ReportPivexView::onDrawingsActionTriggered(bool marcado) {
    if (!m_odontograma) return;
    m_odontograma->setAnnotationsVisible(marcado);
    saveViewFlag(QStringLiteral("desenhosVisiveis"), m_odontograma->annotationsVisible());
}

// The gallery viewer shares this switch and follows it even without an odontogram; the flag is
// saved only when there is one.
void ReportPivexView::onCenterLinesActionTriggered(bool marcado) {
    if (m_visorGaleria) m_visorGaleria->setCrossVisible(marcado);
    if (!m_odontograma) return;
    m_odontograma->setCenterLinesVisible(marcado);
    saveViewFlag(QStringLiteral("retaHV"), m_odontograma->centerLinesVisible());
}

// The splitter is returned without a parent, so the caller has to place it in a dock, which then
// owns it and both panes. Folder and cross state are those at build time; reloadGalleryFromContext
// and onCenterLinesActionTriggered keep them current afterwards.
QWidget* ReportPivexView::buildGalleryDock() {
    auto* divisor = new QSplitter(Qt::Horizontal);
    divisor->setObjectName(QStringLiteral("pivexGallerySplitter"));
    m_painelGaleria = new ReportAssetsPanel(divisor);
    m_painelGaleria->setObjectName(QStringLiteral("pivexGalleryAssets"));
    m_painelGaleria->setTitleVisible(false);
    CConfiguracaoGlobal* c = configuracaoGlobal();
    m_painelGaleria->setSearchText(c ? c->valor(QStringLiteral("PrefixoPadraoPesquisaOzra")) : QString());
    m_painelGaleria->setPatientFolder(m_contexto.patientFolder);
    connect(m_painelGaleria, &ReportAssetsPanel::assetActivated, this, &ReportPivexView::showAssetInGaleriaOzraViewer);
    m_visorGaleria = new GaleriaOzraViewer(divisor);
    m_visorGaleria->setCrossVisible(m_acaoRetaHV && m_acaoRetaHV->isChecked());
    divisor->addWidget(m_painelGaleria);
    divisor->addWidget(m_visorGaleria);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({260, 220});
    return divisor;
}

// Only the docked gallery is refreshed. The floating image panel takes the patient folder each
// time showImagePanel is called.
void ReportPivexView::reloadGalleryFromContext() {
    if (m_painelGaleria) m_painelGaleria->setPatientFolder(m_contexto.patientFolder);
    applyGalleryZoom();
}

void ReportPivexView::applyGalleryZoom() {
    if (m_visorGaleria) m_visorGaleria->setZoomPercent(m_contexto.zoomGallery > 0 ? m_contexto.zoomGallery : 100);
}

// A PDF is recognised by its suffix in any letter case and gets a fixed picture without being
// opened. An empty name passes a null pixmap on, which replaces the image shown before.
void ReportPivexView::showAssetInGaleriaOzraViewer(const QString& fileName) {
    if (!m_visorGaleria) return;
    QPixmap imagem;
    if (!fileName.isEmpty()) {
        if (QFileInfo(fileName).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            imagem = QPixmap(QStringLiteral(":/img/img/pdf.png"));
        else if (motivoRecusa(fileName).isEmpty())
            // Only a file whose header passed is decoded; a refused one
            // shows the hint as an unreadable one does.
            imagem = QPixmap(fileName);
    }
    m_visorGaleria->setPixmap(imagem);
}

void ReportPivexView::openAssetFile(const QString& fileName) {
    if (fileName.isEmpty()) return;
    abrirUrlDesktop(QUrl::fromLocalFile(fileName));
}

// The window is built on the first call and then reused: closing it merely hides it. Title, folder
// and search text are set on every call, as the patient or the purpose may have changed since the
// last one.
void ReportPivexView::showImagePanel(const QString& titulo, const QString& pesquisa) {
    if (!m_janelaImagens) {
        m_janelaImagens = new QDialog(this, Qt::Window);
        m_janelaImagens->setObjectName(QStringLiteral("pivexImagePanelWindow"));
        m_janelaImagens->resize(420, 560);
        auto* v = new QVBoxLayout(m_janelaImagens);
        v->setContentsMargins(0, 0, 0, 0);
        m_painelImagens = new ReportAssetsPanel(m_janelaImagens);
        m_painelImagens->setObjectName(QStringLiteral("pivexImagePanelAssets"));
        v->addWidget(m_painelImagens);
        connect(m_painelImagens, &ReportAssetsPanel::assetActivated, this, &ReportPivexView::openAssetFile);
    }
    m_janelaImagens->setWindowTitle(titulo);
    m_painelImagens->setTitle(titulo);
    m_painelImagens->setPatientFolder(m_contexto.patientFolder);
    m_painelImagens->setSearchText(pesquisa);
    m_janelaImagens->show();
    m_janelaImagens->raise();
    m_janelaImagens->activateWindow();
}

// Sizes the columns once, the first time the gallery is visible and docked. A hidden or floating
// gallery leaves the flag set, so the sizing waits for a later docked showing, and sizes the user
// sets after it are not overridden.
void ReportPivexView::onGaleriaOzraDockVisibilityChanged(bool visible) {
    QDockWidget* galeria = dock("pivexDockGaleriaOzra");
    if (!visible || !m_galeriaNaPrimeiraExibicao || !galeria || galeria->isFloating()) return;
    m_galeriaNaPrimeiraExibicao = false;
    applyLeftColumnHeights();
    // The odontogram gets its 500 pixels only in an inner window wider than 900; at exactly 900
    // the widths stay as they are.
    if (m_interna && m_interna->width() > 900)
        m_interna->resizeDocks({dock("pivexDockOdontograma")}, {500}, Qt::Horizontal);
}

void ReportPivexView::watchDockMoves() {
    // A type without an arrangement of its own shows the default; laid over
    // itself the default would split the tools' tab group, so it is laid
    // out only over an arrangement that is not the default.
    const auto doUsuario = [this] {
        // Moves made while m_arranjando is set are not counted as the user's, otherwise laying the
        // docks out by code would mark the arrangement as a restored one.
        if (!m_arranjando) m_arranjoRestaurado = true;
    };
    for (QDockWidget* d : m_docks) {
        connect(d, &QDockWidget::topLevelChanged, this, doUsuario);
        connect(d, &QDockWidget::dockLocationChanged, this, doUsuario);
        // triggered comes from choosing the action, not from code that calls show or hide on the
        // dock, so visibilityChanged would be too broad here.
        connect(d->toggleViewAction(), &QAction::triggered, this, doUsuario);
    }
}

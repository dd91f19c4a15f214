// What a view pane's own controls do: the slice scroll bar, expanding a pane
// over the others, the 3D camera presets, mirroring, the slab type and the
// colour map; and the gallery mode, where the pane shows one picture.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "filters/CfrmFiltro2d.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "panels/CElementosWidget.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CDimensionGridPopup.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <algorithm>
#include <cmath>

namespace {

/// The volume axis a view of kind `tipo` slides along: x for the sagittal
/// kind, y for the coronal, z otherwise.
int eixoDoTipo(int tipo) {
    return tipo == 2 ? 0 : tipo == 1 ? 1 : 2;
}

QString hex(const void* p) {
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

/// A widget under 10 pixels in either direction has not been laid out yet.
bool pequeno(const QWidget* w) {
    return w->width() < 10 || w->height() < 10;
}

/// `modelo` with the sizes of the gallery window, the pane's container and
/// its VTK widget (-1 for a missing one).
QString tamanhosGaleria(QString modelo, const QWidget* janela, const QWidget* container, const QWidget* vtk) {
    for (const QWidget* w : {janela, container, vtk})
        modelo = modelo.arg(w ? w->width() : -1).arg(w ? w->height() : -1);
    return modelo;
}

}  // namespace

// --- slice scroll ----------------------------------------------------------------

CCorte2d* CFormBuilder::vistaDoScroll(CVolumeCTR* estudo) const {
    if (m_lado != kLado3d) return m_corte;
    CCortesMPR* c = estudo->cortes;
    if (!c) return nullptr;
    switch (estudo->fatiaRecorte) {
        case 1: return c->coronal;
        case 2: return c->sagital;
        case 3: return c->axial;
        default: return nullptr;
    }
}

void CFormBuilder::moverCorte(int valor) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || m_galeria || m_lado == kLadoGaleria) return;
    if (m_lado == kLadoCortes) {
        // The cross-section renderer is not built: the series follows the
        // controller's curve.
        if (!estudo->fatCTR) geraCortesPan(QString());
        return;
    }
    if (m_lado == kLadoPan) return;  // only the cross-section renderer's window moves here
    CCorte2d* vista = vistaDoScroll(estudo);
    vtkImageData* img = estudo->imagemAtual();
    if (!vista || !img) return;
    const int a = eixoDoTipo(vista->ladoVista);
    // The scroll value counts slices from the volume's first one, so that a
    // volume whose origin is not 0 still scrolls over its own slices.
    const double alvo = img->GetOrigin()[a] + valor * img->GetSpacing()[a];
    vtkPlane* plano = vista->planoCorte();
    if (estudo->angulacaoMPR && plano) {
        // A tilted plane moves along its own normal until it crosses the
        // target on the view's axis.
        double n[3], o[3];
        plano->GetNormal(n);
        plano->GetOrigin(o);
        const double d = alvo - o[a];
        if (std::fabs(n[a]) < 1e-5 || std::fabs(d) < 1e-5) return;
        vista->setOrigem(o[0] + n[0] * d / n[a], o[1] + n[1] * d / n[a], o[2] + n[2] * d / n[a]);
    } else {
        vista->setPosicaoCorte(alvo);
    }
    // The camera stays where it was: its depth range must take in the plane
    // at its new place, or the slice is clipped away.
    if (vista->renderer) vista->renderer->ResetCameraClippingRange();
    if (estudo->fatiaRecorte != 0 && estudo->fatiaRecorte == vista->ladoVista)
        estudo->recortarPelaFatia(vista->ladoVista, false);
    // The slice being scrolled answers before the panes that follow it.
    if (estudo->cortes) estudo->cortes->renderizarCortes(vista);
}

void CFormBuilder::soltaScroll() {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo) return;
    if (m_lado == kLadoCortes && estudo->cortes && estudo->cortes->axial) estudo->cortes->axial->renderizar();
    // The 2D filter panel, when its controls are on screen (on its own, or
    // in the window's 2D filter tab, where its form stays hidden and its
    // controls live in the tab), sharpens the released view on the screen.
    CfrmFiltro2d* filtro = estudo->filtro2d;
    QWidget* controles = filtro ? filtro->getJanelaProp() : nullptr;
    const bool mostrado = filtro && (filtro->isVisible() || (controles && controles->isVisible()));
    if (!mostrado || (estudo->listener && estudo->listener->isPanVisible())) return;
    if (m_lado == kLadoAxial) filtro->atualizaAxi();
    if (m_lado == kLadoSagital) filtro->atualizaSagi();
    if (m_lado == kLadoCoronal) filtro->atualizaCoro();
}

void CFormBuilder::atualizarScroll() {
    if (!sb || !m_corte || !m_volume) return;
    vtkImageData* img = m_volume->imagemAtual();
    const int a = eixoDoTipo(m_corte->ladoVista);
    const double e = img ? img->GetSpacing()[a] : 1.0;
    const double o = img ? img->GetOrigin()[a] : 0.0;
    const bool b = sb->blockSignals(true);
    sb->setValue(static_cast<int>(std::lround((m_corte->posicaoCorte() - o) / (e > 0 ? e : 1.0))));
    sb->blockSignals(b);
}

void CFormBuilder::ajustarScrollEixo(char letra) {
    if (!sb || !m_volume) return;
    vtkImageData* img = m_volume->imagemAtual();
    // The pane of the letter slides along y (coronal 'X'), x (sagittal 'Y')
    // or z (axial 'Z'): its range is that axis's slices.
    const int a = letra == 'X' ? 1 : letra == 'Y' ? 0 : 2;
    int dim[3] = {0, 0, 0};
    if (img) img->GetDimensions(dim);
    const double e = img ? img->GetSpacing()[a] : 1.0;
    const double o = img ? img->GetOrigin()[a] : 0.0;
    const bool b = sb->blockSignals(true);
    sb->setRange(0, std::max(0, dim[a] - 1));
    sb->setValue(static_cast<int>(std::lround((m_volume->posicaoCorteEixo(letra) - o) / (e > 0 ? e : 1.0))));
    sb->blockSignals(b);
}

// --- expand and restore ------------------------------------------------------------

void CFormBuilder::expandir() {
    if (m_lado == kLadoGaleria) return;
    expandir(qobject_cast<QToolButton*>(sender()));
}

void CFormBuilder::expandir(QToolButton* btn) {
    if (!m_container) return;
    if (!btn) btn = btnExpandir;
    if (!btn) return;
    CVolumeCTR* estudo = estudoAtual();
    if (!m_ocultos.isEmpty()) {
        // The layout before the expansion comes back (500 + pane alone would
        // give the pane number, not the layout).
        if (estudo && estudo->disposicao >= 500) estudo->disposicao = m_disposicaoAntes;
        if (m_lado == kLadoAxial3 && janelaVTK_) {
            m_container->setMinimumHeight(janelaVTK_->height());
            m_container->setMinimumWidth(janelaVTK_->width() / 2);
        }
        for (QWidget* w : m_ocultos) w->show();
        m_ocultos.clear();
        btn->setIcon(QIcon(QStringLiteral(":/img/img/expandir.png")));
        btn->setToolTip(textoIdioma(QStringLiteral("Expandir"), QStringLiteral("Expand")));
    } else {
        const int w = m_container->width(), h = m_container->height();
        if (estudo) {
            for (QObject* o : estudo->formBuilders) {
                auto* b = static_cast<CFormBuilder*>(o);
                if (b == this || !b->container() || !b->container()->isVisible()) continue;
                m_ocultos << b->container();
                b->container()->hide();
            }
        }
        m_container->show();
        if (m_lado == kLadoAxial3) {
            m_container->setMinimumHeight(h);
            m_container->setMinimumWidth(static_cast<int>(w * 1.99));
        }
        btn->setIcon(QIcon(QStringLiteral(":/img/img/restaurar.png")));
        btn->setToolTip(textoIdioma(QStringLiteral("Restaurar"), QStringLiteral("Restore")));
        if (estudo) {
            if (estudo->disposicao < 500) m_disposicaoAntes = estudo->disposicao;
            estudo->disposicao = 500 + m_lado;
        }
    }
    if (m_lado == kLado3d) proporcao3d(QString());
}

void CFormBuilder::verificarExpandido() {
    m_ocultos.clear();
}

// --- frame size and 3D proportion --------------------------------------------------------

namespace {

/// A size of two positive integers joined by "x" ("30x40"); false for
/// anything else.
bool lerTamanho(const QString& texto, int& largura, int& altura) {
    const QStringList p = texto.trimmed().split(QLatin1Char('x'));
    if (p.size() != 2) return false;
    bool a = false, b = false;
    largura = p[0].trimmed().toInt(&a);
    altura = p[1].trimmed().toInt(&b);
    return a && b && largura > 0 && altura > 0;
}

/// The two axes (0 x, 1 y, 2 z) of a slice pane's plane: axial x and y,
/// sagittal y and z, coronal x and z.
void eixosDoPainel(int lado, int& u, int& v) {
    u = lado == kLadoSagital ? 1 : 0;
    v = lado == kLadoAxial ? 1 : 2;
}

}  // namespace

void CFormBuilder::quadroCorte(QString texto) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || !estudo->cortes || !ladoCortePrincipal(m_lado)) return;
    if (texto.isEmpty()) texto = valorCombo(cmbTamanhos);
    CCortesMPR* cortes = estudo->cortes;
    double* caixa = cortes->caixaRecorte;
    int u = 0, v = 0;
    eixosDoPainel(m_lado, u, v);
    // The box's range of axis a is caixa[a] (minimum) and caixa[a + 2]
    // for x and y, caixa[4] and caixa[5] for z; its frame size caixa[9 + a].
    const auto faixa = [caixa](int a, double centro, double tamanho) {
        double* minimo = a == 2 ? &caixa[4] : &caixa[a];
        double* maximo = a == 2 ? &caixa[5] : &caixa[a + 2];
        *minimo = centro - tamanho / 2;
        *maximo = centro + tamanho / 2;
    };
    const bool ativo = estudo->recorteAnguladoAtivo();
    if (texto.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0) {
        vtkImageData* img = estudo->imagemAtual();
        if (!ativo && img) {
            double b[6];
            img->GetBounds(b);
            for (int a : {u, v}) faixa(a, (b[2 * a] + b[2 * a + 1]) / 2, b[2 * a + 1] - b[2 * a]);
        } else if (ativo) {
            double e[3];
            estudo->extensaoCenaRecorte(e[0], e[1], e[2]);
            caixa[9 + u] = e[u];
            caixa[9 + v] = e[v];
        }
        estudo->atualizarLimitesRecorte();
        estudo->setRecorte(true);
        estudo->renderizar3d();
        cortes->renderizarCortes();
        return;
    }
    if (texto.compare(QLatin1String("personalizado"), Qt::CaseInsensitive) == 0) {
        CInteracaoUsuario::PedidoTexto pedido;
        pedido.pai = m_container;
        pedido.titulo = textoIdioma(QStringLiteral("Personalizado"), QStringLiteral("Custom"));
        pedido.rotulo = textoIdioma(QStringLiteral("Tamanho :"), QStringLiteral("Size :"));
        pedido.proposto = texto;
        QString novo;
        // The entered size is chosen in its turn, which runs this again.
        if (pedirTextoUsuario(pedido, novo) && !novo.isEmpty() && cmbTamanhos) {
            cmbTamanhos->addItem(novo);
            cmbTamanhos->setCurrentIndex(cmbTamanhos->count() - 1);
        }
        return;
    }
    int w = 0, h = 0;
    if (!lerTamanho(texto, w, h)) return;
    if (!ativo) {
        // Centred on the point where the slice planes meet.
        const double posicao[3] = {cortes->sagital ? cortes->sagital->posicaoCorte() : caixa[6],
                                   cortes->coronal ? cortes->coronal->posicaoCorte() : caixa[7],
                                   cortes->axial ? cortes->axial->posicaoCorte() : caixa[8]};
        faixa(u, posicao[u], w);
        faixa(v, posicao[v], h);
    } else {
        caixa[9 + u] = w;
        caixa[9 + v] = h;
    }
    estudo->atualizarLimitesRecorte();
    cortes->setFerramenta(kFerramentaNavegar);
    estudo->setRecorte(true);
    estudo->renderizar3d();
    cortes->renderizarCortes();
    if (estudo->listener) estudo->listener->atualizarControles();
}

void CFormBuilder::proporcao3d(QString texto) {
    if (!m_container || !janelaVTK_) return;
    if (texto.isEmpty()) texto = valorCombo(cmbTamanhos);
    QWidget* pai = m_esquerda ? m_esquerda->parentWidget() : nullptr;
    const int w = pai ? pai->width() : m_container->width();
    // The pane is laid out again; one the layout hides stays hidden.
    const bool visivel = !m_container->isHidden();
    m_container->hide();
    int d = 0, e = 0;
    if (!lerTamanho(texto, d, e)) {
        for (QWidget* lado : {m_esquerda.data(), m_direita.data()})
            if (lado) lado->hide();
        janelaVTK_->setMaximumWidth(std::max(1, 2 * w));
    } else {
        for (QWidget* lado : {m_esquerda.data(), m_direita.data()})
            if (lado) lado->show();
        const double r = static_cast<double>(d) / e;
        const double largura = e > w ? janelaVTK_->height() / r : janelaVTK_->height() * r;
        janelaVTK_->setMaximumWidth(std::clamp(static_cast<int>(std::lround(largura)), 1, QWIDGETSIZE_MAX));
    }
    if (visivel) m_container->show();
}

// --- camera, mirror, slab type, colour map -------------------------------------------

void CFormBuilder::posicionar() {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || !sender()) return;
    static const struct {
        const char* acao;
        const char* botao;
        char letra;
        int azimute;
    } presets[] = {
        {"actionFrente", "btn3dFrente", 'A', 0},         {"actionAtras", "btn3dAtras", 'P', 0},
        {"actionDireita", "btn3dDireita", 'R', 0},       {"actionEsquerda", "btn3dEsquerda", 'L', 0},
        {"actionInferior", "btn3dAbaixo", 'I', 0},       {"actionSuperior", "btn3dCima", 'S', 0},
        {"actionDireita45", "btn3dDireita45", 'A', -45}, {"actionEsquerda45", "btn3dEsquerda45", 'A', 45},
    };
    const QString nome = sender()->objectName();
    for (const auto& p : presets) {
        if (nome != QLatin1String(p.acao) && nome != QLatin1String(p.botao)) continue;
        estudo->posicionarCamera3d(p.letra, false);
        if (p.azimute != 0) estudo->girarCamera(p.azimute, 0, 0);
        estudo->renderizar3d();
        break;
    }
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

void CFormBuilder::espelhar() {
    if (!estudoAtual() || !m_corte) return;
    m_corte->inverterVertical = sender() && sender()->objectName() == QLatin1String("btnEspelhar2");
    m_corte->espelhar(true, true, true);
}

void CFormBuilder::tipoExibicao(QString) {
    if (!estudoAtual() || !m_corte || !m_corte->mapper || !cmbPan || !ladoCortePrincipal(m_lado)) return;
    switch (cmbPan->currentIndex()) {
        case 1: m_corte->mapper->SetSlabTypeToMax(); break;
        case 2: m_corte->mapper->SetSlabTypeToSum(); break;
        case 3: m_corte->mapper->SetSlabTypeToMin(); break;
        default: m_corte->mapper->SetSlabTypeToMean(); break;
    }
    m_corte->renderizar();
}

void CFormBuilder::cmbMapCorAlteraIndex(QString) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || !estudo->cortes || !cmbMapCor) return;
    CCortesMPR* c = estudo->cortes;
    for (CCorte2d* v : {c->coronal, c->sagital, c->axial})
        if (v) v->setPaleta(cmbMapCor->currentIndex());
    c->renderizarCortes();
}

// --- gallery mode ---------------------------------------------------------------------

void CFormBuilder::addJanelaImagem(const QString& caminho) {
    CVolumeCTR* estudo = estudoAtual();
    registrarLog(QStringLiteral("FormBuilder::addJanelaImagem inicio caminho=%1 existe=%2 CTR=%3 janelaVTK=%4 rw=%5")
                     .arg(caminho)
                     .arg(QFileInfo::exists(caminho) ? 1 : 0)
                     .arg(hex(estudo), hex(janelaVTK_), hex(m_renderWindow.Get())));
    if (!estudo || !estudo->cortes) {
        registrarLog(QStringLiteral("FormBuilder::addJanelaImagem abortado CTR nulo"));
        return;
    }
    if (!estudo->formBuilders.contains(this)) estudo->formBuilders.append(this);
    m_lado = kLadoGaleria;
    m_corte = nullptr;
    m_nome = caminho;
    if (sb) {
        const bool b = sb->blockSignals(true);
        sb->setValue(0);
        sb->setEnabled(false);
        sb->hide();
        sb->blockSignals(b);
    }
    int antes = 0;
    if (m_renderWindow && m_renderWindow->GetRenderers()->GetNumberOfItems() > 0) {
        // The picture before this one leaves the window with all its layers.
        vtkRendererCollection* rs = m_renderWindow->GetRenderers();
        antes = rs->GetNumberOfItems();
        while (rs->GetNumberOfItems() > 0) m_renderWindow->RemoveRenderer(rs->GetFirstRenderer());
        registrarLog(QStringLiteral("FormBuilder::addJanelaImagem removeuRenderers quantidade=%1").arg(antes));
    }
    if (!janelaVTK_) {
        m_renderWindow = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
        registrarLog(QStringLiteral("FormBuilder::addJanelaImagem criando renderWindow=%1 renderersAntes=%2")
                         .arg(hex(m_renderWindow.Get()))
                         .arg(antes));
    } else {
        registrarLog(QStringLiteral("FormBuilder::addJanelaImagem reutilizando rw=%1 renderersAntes=%2")
                         .arg(hex(m_renderWindow.Get()))
                         .arg(antes));
    }
    CCortesMPR* cortes = estudo->cortes;
    const QByteArray local = caminho.toLocal8Bit();
    vtkSmartPointer<vtkRenderWindowInteractor> doWidget = m_renderWindow->GetInteractor();
    cortes->adicionarCorteNomeado(m_renderWindow, local.constData());
    CCorte2d* novo = cortes->cortesLista.isEmpty() ? nullptr : cortes->cortesLista.last();
    // The picture view brings an interactor of its own: left on the window,
    // the widget would never show what the window draws.
    usarInterador(novo, doWidget);
    registrarLog(
        QStringLiteral("FormBuilder::addJanelaImagem fim lado=%1 cortePtr=%2 renderersAntes=%3 renderersDepois=%4")
            .arg(m_lado)
            .arg(hex(novo))
            .arg(antes)
            .arg(m_renderWindow->GetRenderers()->GetNumberOfItems()));
}

void CFormBuilder::preparaJanImagens() {
    // A window made before gives the container back and goes.
    if (m_janelaGaleria) {
        if (m_container) m_container->setParent(nullptr);
        delete m_janelaGaleria.data();
    }
    auto* janela = new QMainWindow;
    janela->setObjectName(QStringLiteral("widOutras"));
    janela->setMinimumSize(420, 320);
    auto* central = new QWidget(janela);
    auto* layout = new QVBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    janela->setCentralWidget(central);
    m_janelaGaleria = janela;
    if (m_container) {
        m_container->setMinimumSize(320, 240);
        layout->addWidget(m_container);
    }
    QWidget* principal = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != janela && w->inherits("QUZ3dView")) principal = w;
    if (principal) {
        const QRect g = principal->frameGeometry();
        janela->setGeometry(g.right() - 550, g.top() + 250, 500, 500);
    } else {
        janela->resize(500, 500);
    }
    if (m_container) m_container->show();
    if (janelaVTK_) {
        janelaVTK_->setMinimumSize(320, 240);
        janelaVTK_->show();
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    QCoreApplication::processEvents();
    if (m_container && m_container->layout()) m_container->layout()->activate();
    if (janelaVTK_ && pequeno(janelaVTK_)) {
        janelaVTK_->resize(480, 430);
        QCoreApplication::processEvents();
    }
    registrarLog(tamanhosGaleria(QStringLiteral("FormBuilder::preparaJanImagens fim jan=%1x%2 mostrar=%3x%4 vtk=%5x%6"),
                                 janela, m_container, janelaVTK_));
}

void CFormBuilder::mostrarJanImagens() {
    QWidget* janela = m_janelaGaleria;
    if (!janela) {
        registrarLog(QStringLiteral("FormBuilder::mostrarJanImagens ignorado widJanelaNova nula"));
        return;
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    if (janela->width() < 200 || janela->height() < 200) janela->resize(500, 500);
    if (m_container) {
        m_container->show();
        if (m_container->layout()) m_container->layout()->activate();
    }
    if (janelaVTK_) {
        janelaVTK_->show();
        janelaVTK_->setMinimumSize(320, 240);
        if (pequeno(janelaVTK_)) janelaVTK_->resize(480, 430);
    }
    QCoreApplication::processEvents();
    registrarLog(
        tamanhosGaleria(QStringLiteral("FormBuilder::mostrarJanImagens fim janela=%1x%2 mostrar=%3x%4 vtk=%5x%6"),
                        janela, m_container, janelaVTK_));
}

bool CFormBuilder::ajustarJanela() {
    if (!janelaVTK_ || !m_renderWindow) return false;
    if (m_container && m_container->layout()) m_container->layout()->activate();
    QSize alvo = janelaVTK_->size();
    if ((alvo.width() < 10 || alvo.height() < 10) && m_container) alvo = m_container->size();
    if (pequeno(janelaVTK_)) janelaVTK_->resize(alvo);
    if (m_container && pequeno(m_container)) m_container->resize(alvo);
    // A render window draws only once its widget has made the OpenGL
    // context; before the pane is shown the widget renders on its first
    // paint, and it never renders at zero size.
    if (!janelaVTK_->isValid() || alvo.width() < 1 || alvo.height() < 1) return false;
    const int* t = m_renderWindow->GetSize();
    if (t[0] != alvo.width() || t[1] != alvo.height()) m_renderWindow->SetSize(alvo.width(), alvo.height());
    return true;
}

void CFormBuilder::renderJan() {
    if (!janelaVTK_) {
        registrarLog(QStringLiteral("FormBuilder::renderJan ignorado janelaVTK nula"));
        return;
    }
    if (!m_renderWindow) {
        registrarLog(QStringLiteral("FormBuilder::renderJan ignorado rw nula"));
        return;
    }
    const int* t = m_renderWindow->GetSize();
    const int antes[2] = {t[0], t[1]};
    if (!ajustarJanela()) return;
    const QSize alvo(t[0], t[1]);
    vtkRendererCollection* rs = m_renderWindow->GetRenderers();
    vtkRenderer* r0 = rs->GetFirstRenderer();
    registrarLog(QStringLiteral("FormBuilder::renderJan inicio rw=%1 size=%2x%3 vtk=%4x%5 alvo=%6x%7 renderers=%8 "
                                "visActorsR0=%9")
                     .arg(hex(m_renderWindow.Get()))
                     .arg(antes[0])
                     .arg(antes[1])
                     .arg(janelaVTK_->width())
                     .arg(janelaVTK_->height())
                     .arg(alvo.width())
                     .arg(alvo.height())
                     .arg(rs->GetNumberOfItems())
                     .arg(r0 ? r0->VisibleActorCount() : 0));
    m_renderWindow->Render();
    registrarLog(QStringLiteral("FormBuilder::renderJan fim"));
}

// --- cross-section settings and the filtered controls ------------------------------

namespace {

/// Two integers joined by "x" ("30x40"); false without "x".
bool lerPar(const QString& texto, int& a, int& b) {
    const QStringList p = texto.split(QLatin1Char('x'));
    if (p.size() != 2) return false;
    a = p[0].trimmed().toInt();
    b = p[1].trimmed().toInt();
    return true;
}

}  // namespace

void CFormBuilder::geraCortesPan(QString texto) {
    CVolumeCTR* estudo = estudoAtual();
    if (!geraCortesLigado || !estudo || !cmbCortesRelacao || !cmbDirecao) return;
    // The joints are seen through one fixed matrix.
    if (cmbDirecao->currentIndex() == 2 && !texto.isEmpty() && sender() == cmbDirecao) {
        const bool b = cmbCortesRelacao->blockSignals(true);
        cmbCortesRelacao->setCurrentIndex(7);
        cmbCortesRelacao->blockSignals(b);
    }
    // The layout, size, direction, thickness, step and pages from the controls; "Personalizado" asks for a size
    // first.
    ParametrosCortes p = m_parametrosCortes;
    if (!lerPar(cmbCortesRelacao->currentText(), p.linhas, p.colunas)) p.linhas = p.colunas = 0;
    const QString tamanho = valorCombo(cmbTamanhos);
    if (tamanho == QLatin1String("Personalizado")) {
        // Asked through the question seam, as every question of the window.
        CInteracaoUsuario::PedidoTexto pedido;
        pedido.pai = m_container;
        pedido.titulo = textoIdioma(QStringLiteral("Personalizado"), QStringLiteral("Custom"));
        pedido.rotulo = textoIdioma(QStringLiteral("Tamanho :"), QStringLiteral("Size :"));
        pedido.proposto = QStringLiteral("30x40");
        QString novo;
        if (pedirTextoUsuario(pedido, novo) && !novo.isEmpty()) {
            cmbTamanhos->addItem(novo);
            cmbTamanhos->setCurrentIndex(cmbTamanhos->count() - 1);
        }
        return;
    }
    if (!lerPar(tamanho, p.largura, p.altura)) p.largura = 30, p.altura = 40;
    p.direcao = cmbDirecao->currentIndex();
    if (cmbCortesEspessura) p.espessura = cmbCortesEspessura->value();
    if (cmbPasso) p.passo = cmbPasso->value();
    if (spnPaginas) p.paginas = static_cast<int>(spnPaginas->value());
    if (spnQtdPularNaPrimeira) p.pularNaPrimeira = spnQtdPularNaPrimeira->value();
    if (cmbTipos) p.exibir = cmbTipos->currentIndex();
    if (chkReposicionarCortes) p.reposicionar = chkReposicionarCortes->isChecked();
    m_parametrosCortes = p;
    ++m_geracoesCortes;
    // The cross-section renderer and the panoramic controller take
    // these settings once they are built; until then they are only kept.
}

void CFormBuilder::chkReposicionarCortes_click() {
    if (chkReposicionarCortes) m_parametrosCortes.reposicionar = chkReposicionarCortes->isChecked();
}

void CFormBuilder::abrirPopupDimensoes() {
    if (!cmbCortesRelacao || popupDimensoes) return;
    const QStringList partes = cmbCortesRelacao->currentText().split(QLatin1Char('x'));
    int linhas = 1, colunas = 1;
    if (partes.size() == 2) {
        linhas = partes.at(0).toInt();
        colunas = partes.at(1).toInt();
    }
    const QPoint ponto = cmbCortesRelacao->mapToGlobal(QPoint(0, cmbCortesRelacao->height()));
    // The guard keeps a picker that outlives its pane from reaching it; the
    // destructor closes an open picker while the builder still stands.
    QPointer<CFormBuilder> eu(this);
    auto escolher = [eu](int linha, int coluna) {
        if (!eu) return;
        eu->popupDimensoes = nullptr;
        if (!eu->cmbCortesRelacao) return;
        const int i = eu->cmbCortesRelacao->findText(QStringLiteral("%1x%2").arg(linha).arg(coluna),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) eu->cmbCortesRelacao->setCurrentIndex(i);
    };
    auto nenhum = [eu] {
        if (!eu) return;
        eu->popupDimensoes = nullptr;
        if (!eu->cmbCortesRelacao) return;
        const int i = eu->cmbCortesRelacao->findText(QCoreApplication::translate("QUZ3dView", "Nenhum"),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) eu->cmbCortesRelacao->setCurrentIndex(i);
    };
    auto cancelar = [eu] {
        if (eu) eu->popupDimensoes = nullptr;
    };
    popupDimensoes = new CDimensionGridPopup(nullptr, linhas, colunas, escolher, nenhum, cancelar);
    mostrarPopupDimensoes(popupDimensoes, ponto);
}

bool CFormBuilder::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type t = evento->type();
    if (t == QEvent::Show && objeto == janelaVTK_ && janelaVTK_) {
        // After the layout has given the pane its size: the views render
        // at the size they show at.
        QMetaObject::invokeMethod(
            this,
            [this] {
                CVolumeCTR* estudo = estudoAtual();
                if (estudo && estudo->cortes && janelaVTK_) estudo->cortes->renderizarPendentes(m_renderWindow);
            },
            Qt::QueuedConnection);
        return QObject::eventFilter(objeto, evento);
    }
    const int tecla = t == QEvent::KeyPress ? static_cast<QKeyEvent*>(evento)->key() : 0;
    const bool confirma = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool aplica = confirma || t == QEvent::FocusOut;
    if (objeto == cmbCortesRelacao && cmbCortesRelacao) {
        // The matrix is chosen on the grid picker, never on the combo's list.
        if (t == QEvent::MouseButtonPress || confirma || tecla == Qt::Key_Space) {
            abrirPopupDimensoes();
            return true;
        }
        return false;
    }
    if (!aplica) return QObject::eventFilter(objeto, evento);
    if ((objeto == cmbPasso && cmbPasso) || (objeto == cmbCortesEspessura && cmbCortesEspessura) ||
        (objeto == spnPaginas && spnPaginas) || (objeto == spnQtdPularNaPrimeira && spnQtdPularNaPrimeira)) {
        geraCortesPan(QString());
    } else if (objeto == spnThickness && spnThickness && ladoCortePrincipal(m_lado)) {
        CVolumeCTR* estudo = estudoAtual();
        if (estudo && estudo->cortes) {
            const double v = spnThickness->value();
            const bool todos = chkThicknessTodos && chkThicknessTodos->isChecked();
            for (int lado : {kLadoCoronal, kLadoSagital, kLadoAxial})
                if (todos || lado == m_lado) estudo->cortes->setEspessura(v, lado);
            estudo->cortes->renderizarCortes();
        }
    }
    return QObject::eventFilter(objeto, evento);
}

// --- pin ---------------------------------------------------------------------------------

/// The window of a pinned pane: closing it keeps its place under "pin-" and
/// the pane number, and puts the pane back into the main window.
class myWidget : public QWidget {
public:
    explicit myWidget(int lado) : m_lado(lado) {}
    int lado() const { return m_lado; }

protected:
    void closeEvent(QCloseEvent* e) override {
        configuracaoGlobal()->gravarValor(QStringLiteral("pin-%1").arg(m_lado),
                                          QStringLiteral("%1,%2,%3,%4").arg(x()).arg(y()).arg(width()).arg(height()),
                                          false);
        if (IEventListener* o = configuracaoGlobal()->ouvinte) o->setContainer(m_lado);
        QWidget::closeEvent(e);
    }

private:
    int m_lado;
};

void CFormBuilder::modoPin() {
    if (!m_container) return;
    if (m_pinado) {
        CVolumeCTR* estudo = estudoAtual();
        IEventListener* o = estudo && estudo->listener ? estudo->listener : configuracaoGlobal()->ouvinte;
        if (o) o->setContainer(m_lado);
        m_pinado = false;
        if (m_janelaPin) {
            m_janelaPin->close();
            // Only an empty window goes: the pane is never freed with it.
            if (!m_janelaPin->isAncestorOf(m_container)) m_janelaPin->deleteLater();
        }
        return;
    }
    auto* janela = new myWidget(m_lado);
    const QStringList g = configuracaoGlobal()->valor(QStringLiteral("pin-%1").arg(m_lado)).split(QLatin1Char(','));
    if (g.size() == 4 && g[0].toInt() != 0)
        janela->setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
    else
        janela->setGeometry(20, 20, m_container->width(), m_container->height());
    auto* layout = new QVBoxLayout(janela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    m_janelaPin = janela;
    // The window may go by its own close button: the builder forgets it.
    connect(janela, &QObject::destroyed, this, [this, janela] {
        if (m_janelaPin == janela) m_janelaPin = nullptr;
    });
    janela->show();
    m_container->show();
    m_pinado = true;
}

// --- the 3D pane's scissors ------------------------------------------------------

namespace {

/// The crop cursor of the main window while a contour is drawn.
constexpr int kCursorRecorte = 30;

/// Ends a volume or mesh crop: the pane's camera style comes back.
void sairDoRecorte(CVolumeCTR* estudo) {
    CVolume3d* v = estudo->volume3d;
    v->modoRecorte = false;
    v->recorteMalha = false;
    v->criarInteracao();
    if (estudo->listener) estudo->listener->setCursorCorte(0, nullptr);
}

}  // namespace

void CFormBuilder::recorte3d() {
    CVolumeCTR* e = estudoAtual();
    if (!e || !e->volume3d || e->tipoEstudo != kEstudoVolume) return;
    if (e->volume3d->modoRecorte) return sairDoRecorte(e);
    if (e->listener) e->listener->setCursorCorte(kCursorRecorte, nullptr);
    e->volume3d->ativarRecorteImagem();
    e->volume3d->contorno = vtkSmartPointer<vtkPoints>::New();
}

void CFormBuilder::recortePolyData() {
    CVolumeCTR* e = estudoAtual();
    if (!e || !e->volume3d || e->tipoEstudo != kEstudoVolume) return;
    if (e->volume3d->recorteMalha) return sairDoRecorte(e);
    // The mesh to cut is the one chosen in the elements panel.
    CElementosWidget* painel = nullptr;
    if (btnRecortePolyData && btnRecortePolyData->window())
        painel = btnRecortePolyData->window()->findChild<CElementosWidget*>(QStringLiteral("widElementos"));
    if (painel && e->elementos) {
        QList<int> linhas = painel->linhasSelecionadas();
        if (linhas.isEmpty() && painel->linhaAtual() >= 0) linhas << painel->linhaAtual();
        e->elementos->limparSelecao();
        for (int i : linhas) e->elementos->selecionar(i);
        if (!linhas.isEmpty()) e->selecionarElemento(linhas.front());
    }
    if (!e->volume3d->haMalhaParaRecorte()) {
        if (e->listener)
            e->listener->showMessage(textoIdioma(QStringLiteral("Selecione um ator PolyData para recortar."),
                                                 QStringLiteral("Select a PolyData actor to crop.")),
                                     QStringLiteral("msg.selecioneAtorPolyDataRecorte"), QString());
        return;
    }
    if (e->listener) e->listener->setCursorCorte(kCursorRecorte, nullptr);
    e->volume3d->ativarRecorteMalha();
    e->volume3d->contorno = vtkSmartPointer<vtkPoints>::New();
}

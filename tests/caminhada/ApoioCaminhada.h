#pragma once
// The walks of the clinician's road through the real main window: the
// fixture that writes the phantom head (CabecaFantasma) as a DICOM series
// and the helpers a walk uses to reach the window as a user does (controls
// by object name, Qt mouse and wheel events on the panes) and to read what
// the panes show.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "app/Lados.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "filters/CfrmFiltro2d.h"
#include "mainwindow/ui/ApoioAbertura.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CliqueMenu.h"
#include "mainwindow/ui/PercursoGuia.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "planning/CDlgImportaImplante.h"
#include "platform/CGuardaDicom.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/EsperaNiveis.h"
#include "support/dicom/CabecaFantasma.h"
#include "support/dicom/FabricaDicom.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/ApoioVista3d.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkPoints.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ozra::teste::caminhada {

inline constexpr double kPi = 3.14159265358979323846;

/// The screenshot folder `nome` under the build folder's screenshots/.
inline QString pastaFotos(const QString& nome) {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/") + nome;
    QDir().mkpath(p);
    return p;
}

/// Lets the window settle: pending events, deferred renders.
inline void esperar(int ms = 30) {
    QTest::qWait(ms);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

/// Pixels of `img` with a grey level above `limiar`.
inline int acima(const QImage& img, int limiar) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) > limiar;
    return n;
}

/// Mean grey level of the square of side 2r+1 about `p`.
inline double cinza(const QImage& img, QPoint p, int r) {
    double s = 0;
    int n = 0;
    for (int y = p.y() - r; y <= p.y() + r; ++y)
        for (int x = p.x() - r; x <= p.x() + r; ++x)
            if (img.valid(x, y)) {
                s += qGray(img.pixel(x, y));
                ++n;
            }
    return n ? s / n : -1;
}

/// The height in pixels of the label drawn at `ancora` between frame
/// `antes` and frame `depois`: the block of rows, right of and above the
/// anchor, where pixels changed and came out much brighter or more
/// coloured than they were across the text (five or more in a row; the
/// leader line from the label to its measurement crosses a row in one or
/// two). A row missing inside the block (between strokes) does not end
/// it. 0 when no row has text.
inline int alturaRotulo(const QImage& antes, const QImage& depois, QPoint ancora) {
    constexpr int kAcima = 40, kAbaixo = 5, kTexto = 5;
    std::vector<int> pontos;
    for (int y = ancora.y() - kAcima; y <= ancora.y() + kAbaixo; ++y) {
        int n = 0;
        for (int x = ancora.x() - 4; x <= ancora.x() + 100; ++x) {
            if (!depois.valid(x, y) || !antes.valid(x, y)) continue;
            const QColor c = depois.pixelColor(x, y), a = antes.pixelColor(x, y);
            const int sat = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            n += (qGray(c.rgb()) > qGray(a.rgb()) + 60 || sat > 80) && c != a;
        }
        pontos.push_back(n);
    }
    // From the lowest row of text upward.
    int base = static_cast<int>(pontos.size()) - 1;
    while (base >= 0 && pontos[base] < kTexto) --base;
    if (base < 0) return 0;
    int topo = base;
    while (topo > 0 && (pontos[topo - 1] >= kTexto || (topo > 1 && pontos[topo - 2] >= kTexto))) --topo;
    if (pontos[topo] < kTexto) ++topo;
    return base - topo + 1;
}

/// An ASCII STL box of `lado` mm about `centro`.
inline QByteArray caixaStl(const double centro[3], double lado) {
    const double h = lado / 2;
    double v[8][3];
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) v[i][k] = centro[k] + ((i >> k) & 1 ? h : -h);
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    QByteArray t = "solid guia\n";
    for (const auto& f : faces) {
        t += "facet normal 0 0 0\nouter loop\n";
        for (int i : f)
            t += QByteArray("vertex ") + QByteArray::number(v[i][0]) + ' ' + QByteArray::number(v[i][1]) + ' ' +
                 QByteArray::number(v[i][2]) + '\n';
        t += "endloop\nendfacet\n";
    }
    return t + "endsolid guia\n";
}

/// The implant of the generic library whose name holds `nome` chosen in the
/// library dialog (its list walked as the user scrolls it), then "Use".
inline int escolherNaBiblioteca(QDialog* d, const QString& nome) {
    auto* biblioteca = qobject_cast<CDlgImportaImplante*>(d);
    EXPECT_TRUE(biblioteca);
    if (!biblioteca) return QDialog::Rejected;
    d->show();
    auto* lista = biblioteca->findChild<QTreeWidget*>(QStringLiteral("lstImplantes"));
    EXPECT_TRUE(lista && lista->topLevelItemCount() > 0) << "the generic library is not offered";
    if (!lista) return QDialog::Rejected;
    QTreeWidgetItem* alvo = nullptr;
    for (QTreeWidgetItemIterator i(lista); *i && !alvo; ++i)
        if ((*i)->childCount() == 0 &&
            ((*i)->text(1).contains(nome) || (*i)->data(0, Qt::UserRole).toString().contains(nome)))
            alvo = *i;
    EXPECT_TRUE(alvo) << "no " << nome.toStdString() << " in the library";
    if (!alvo) return QDialog::Rejected;
    lista->scrollToItem(alvo);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(alvo).center());
    QPushButton* usar = biblioteca->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(usar && usar->isEnabled());
    if (!usar) return QDialog::Rejected;
    QTest::mouseClick(usar, Qt::LeftButton);
    return biblioteca->result();
}

/// The implants (kind 10) of the study.
inline QList<const CAtor*> implantes(const CVolumeCTR* e) {
    QList<const CAtor*> r;
    if (e && e->elementos)
        for (const CAtor* a : e->elementos->elementos)
            if (a && a->tipo == kTipoAtorCaixa) r << a;
    return r;
}

/// The phantom's canal: a tube of radius 1.2 mm along the middle of the
/// lower arch between the heights -40 and -37 mm (LPS).
constexpr double kZCanal = -38.5;

/// How far the patient point `p` lies from the canal's centre line.
inline double foraDoCanal(const PontoLps& p) {
    const double r = CabecaFantasma::kRaioInferior, c = CabecaFantasma::kCentroInferior;
    const double lateral = p[1] < c ? std::fabs(std::hypot(p[0], p[1] - c) - r) : std::fabs(std::fabs(p[0]) - r);
    return std::hypot(lateral, p[2] - kZCanal);
}

/// The canal elements (kind 4) of the study with their control points.
inline QList<const CAtor*> canais(const CVolumeCTR* e) {
    QList<const CAtor*> r;
    if (e && e->elementos)
        for (const CAtor* a : e->elementos->elementos)
            if (a && a->tipo == 4 && a->curva && !a->curva->itens.isEmpty()) r << a;
    return r;
}

/// Pixels of `img` of about the canal's red.
inline int vermelhos(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

class Caminhada : public ::testing::Test {
protected:
    void SetUp() override {
        cfg = prepararAbertura();
        antes = CInteracaoUsuario::instalar(&roteiro);
        QDir().mkpath(cfg->pastaDados + QStringLiteral("filtros"));
        filtroOsso().gravar(cfg->pastaDados + QStringLiteral("filtros/FLT016.flt"));
        raiz = pastaPessoal() + QStringLiteral("/caminhada");
        QDir(raiz).removeRecursively();
        serie = raiz + QStringLiteral("/cabeca");
        ASSERT_EQ(cabeca.gravar(serie).size(), cabeca.fatias);
    }
    void TearDown() override {
        CInteracaoUsuario::instalar(antes);
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
    }

    // --- the window's controls, as a user reaches them -------------------------

    template <class W = QWidget>
    W* controle(QWidget& janela, const char* nome) {
        W* w = janela.findChild<W*>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    void clicar(QWidget& janela, const char* nome) {
        auto* b = controle<QAbstractButton>(janela, nome);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << nome << " cannot be clicked";
        QTest::mouseClick(b, Qt::LeftButton);
        esperar();
    }
    /// The menu entry `nome` chosen as the user chooses it: its menu popped
    /// up and the entry clicked.
    void escolherNoMenu(QWidget& janela, const char* nome) {
        auto* acao = janela.findChild<QAction*>(QString::fromLatin1(nome));
        ASSERT_TRUE(acao) << nome;
        ASSERT_TRUE(acao->isEnabled() && acao->isVisible()) << nome << " cannot be chosen";
        QMenu* menu = nullptr;
        for (QWidget* w : acao->associatedWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && !m->objectName().isEmpty()) menu = m;
        ASSERT_TRUE(menu) << nome << " is in no menu";
        ASSERT_TRUE(clicarMenu(janela, menu->objectName(), QString::fromLatin1(nome))) << nome;
        esperar();
    }
    /// A click on the control `nome` inside the widget `pai` (where the
    /// window holds controls of that name in more than one panel).
    void clicarEm(QWidget& janela, const char* pai, const char* nome) {
        QWidget* p = controle(janela, pai);
        ASSERT_TRUE(p);
        clicar(*p, nome);
    }
    /// The pane's VTK widget.
    static QVTKOpenGLNativeWidget* painel(QUZ3dView& j, int lado) {
        CFormBuilder* b = j.builderDoLado(lado);
        return b ? b->janelaVTK() : nullptr;
    }
    static QImage quadro(QUZ3dView& j, int lado) {
        QVTKOpenGLNativeWidget* w = painel(j, lado);
        return w ? w->grabFramebuffer() : QImage();
    }
    /// The pane's frame once the window has settled: the study's levels
    /// built (a level that comes in redraws the panes), the pane's captions
    /// shown again from now, and the pane's picture the same in two frames
    /// in a row with the events between them run. A frame that a later one
    /// is compared with is taken so, and so is the later one: else a late
    /// frame of the opening, on a loaded machine, reads as a change the
    /// test's click made. The captions matter because a slice pane shows its
    /// patient and acquisition lines for 15 s from its first paint and drops
    /// them at its first render after that: a test slowed past that moment
    /// between two frames saw the lines go with its click's render.
    /// Restarting them (which renders the pane) keeps them in both frames.
    static QImage quadroAssentado(QUZ3dView& j, int lado) {
        CVolumeCTR* e = j.estudo();
        if (e && e->niveis()) {
            EXPECT_TRUE(esperarNiveis(*e, {}, 60000)) << "the study's levels were still being built after 60 s";
        }
        if (CCorte2d* c = e && e->cortes ? e->cortes->buscarCorte(lado) : nullptr; c && c->desenhos)
            c->desenhos->reexibirLegendas();
        QImage anterior = quadro(j, lado), atual;
        const bool estavel = esperarAte(
            [&] {
                QCoreApplication::processEvents();
                atual = quadro(j, lado);
                if (atual == anterior) return true;
                anterior = atual;
                return false;
            },
            20000);
        EXPECT_TRUE(estavel) << "pane " << lado << " was still changing after 20 s";
        return atual;
    }
    /// Two frames of one pane that should be the same. When they are not,
    /// both go to the screenshots as `nome`-antes/-depois.png with the
    /// changed area and count in the message, so that a change seen once on
    /// a loaded machine shows what changed.
    ::testing::AssertionResult mesmoQuadro(const QImage& antes, const QImage& depois, const QString& nome) const {
        if (antes == depois) return ::testing::AssertionSuccess();
        const QString base = pastaFotos(fotos) + QLatin1Char('/') + nome;
        antes.save(base + QStringLiteral("-antes.png"));
        depois.save(base + QStringLiteral("-depois.png"));
        if (antes.size() != depois.size())
            return ::testing::AssertionFailure()
                   << "the pane's size changed (" << base.toStdString() << "-antes/-depois.png)";
        QRect area;
        int n = 0;
        for (int y = 0; y < antes.height(); ++y)
            for (int x = 0; x < antes.width(); ++x)
                if (antes.pixel(x, y) != depois.pixel(x, y)) {
                    ++n;
                    area |= QRect(x, y, 1, 1);
                }
        return ::testing::AssertionFailure()
               << n << " pixels changed in " << area.width() << "x" << area.height() << " at (" << area.x() << ", "
               << area.y() << ") of " << antes.width() << "x" << antes.height() << " (" << base.toStdString()
               << "-antes/-depois.png)";
    }
    /// Where the world point `p` shows on view `c`'s widget (widget pixels).
    static QPoint naTela(CCorte2d* c, QWidget* w, const double p[3]) {
        vtkRenderer* r = c->renderer;
        r->SetWorldPoint(p[0], p[1], p[2], 1);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        const double k = w->devicePixelRatioF();
        const int altura = r->GetRenderWindow()->GetSize()[1];
        return {static_cast<int>(std::lround(d[0] / k)), static_cast<int>(std::lround((altura - 1 - d[1]) / k))};
    }
    /// The world point a patient point (LPS mm about the field's centre)
    /// lies at in the study.
    void mundo(CVolumeCTR* e, const PontoLps& lps, double saida[3]) const {
        double centro[3];
        e->imagemAtual()->GetCenter(centro);
        for (int i = 0; i < 3; ++i) {
            saida[i] = centro[i];
            for (int k = 0; k < 3; ++k) saida[i] += lps[k] * e->eixosPaciente.eixo[i][k];
        }
    }

    /// The patient point (LPS mm about the field's centre) at world `p`.
    PontoLps lps(CVolumeCTR* e, const double p[3]) const {
        double centro[3];
        e->imagemAtual()->GetCenter(centro);
        PontoLps r{0, 0, 0};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) r[k] += (p[i] - centro[i]) * e->eixosPaciente.eixo[i][k];
        return r;
    }
    /// How much of slice pane `lado` (1 coronal, 2 sagittal, 3 axial, 101
    /// "Sorriso", 103 "Axi2") disagrees with the phantom on the pane's
    /// own slice: over a grid of the pane's pixels, each one whose patient
    /// point is clearly air, soft tissue or a tooth on that slice is
    /// compared with the pixel's grey (air dark, soft tissue mid grey, a
    /// tooth bright). The fraction of those that disagree: a black pane, or
    /// a pane still showing another slice, disagrees over much of it.
    double desacordo(QUZ3dView& j, CVolumeCTR* e, int lado, int* amostras = nullptr) {
        // The extra panes: "Sorriso" a second coronal, "Axi2" a second axial.
        CCorte2d* axial = lado == kLadoCoronal2 || lado == kLadoAxial2 ? e->cortes->buscarCorte(lado)
                          : lado == 1                                  ? e->cortes->coronal
                          : lado == 2                                  ? e->cortes->sagital
                                                                       : e->cortes->axial;
        const int eixo = lado == 1 || lado == kLadoCoronal2 ? 1 : lado == 2 ? 0 : 2;
        QVTKOpenGLNativeWidget* w = painel(j, lado);
        const QImage q = quadro(j, lado);
        vtkRenderer* r = axial->renderer;
        const int altura = r->GetRenderWindow()->GetSize()[1];
        const double k = w->devicePixelRatioF();
        // The display depth of the slice plane.
        double centro[3];
        e->imagemAtual()->GetCenter(centro);
        centro[eixo] = axial->posicaoCorte();
        r->SetWorldPoint(centro[0], centro[1], centro[2], 1);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        double limites[6];
        e->imagemAtual()->GetBounds(limites);
        int n = 0, ruins = 0;
        for (int y = 4; y < q.height() - 4; y += 5)
            for (int x = 4; x < q.width() - 4; x += 5) {
                r->SetDisplayPoint(x * k, altura - 1 - y * k, d[2]);
                r->DisplayToWorld();
                double m[4];
                r->GetWorldPoint(m);
                if (m[3] != 0)
                    for (int i = 0; i < 3; ++i) m[i] /= m[3];
                m[eixo] = axial->posicaoCorte();
                // Only the scanned field: the phantom's head reaches past it.
                bool campo = true;
                for (int i = 0; i < 3; ++i)
                    if (i != eixo) campo = campo && m[i] > limites[2 * i] + 1.5 && m[i] < limites[2 * i + 1] - 1.5;
                if (!campo) continue;
                const PontoLps p = lps(e, m);
                const int hu = cabeca.valor(p[0], p[1], p[2]);
                // Only points away from an edge of their class count.
                bool firme = true;
                for (double dx : {-1.0, 1.0})
                    for (double dy : {-1.0, 1.0})
                        for (double dz : {-1.0, 1.0})
                            firme = firme && cabeca.valor(p[0] + dx, p[1] + dy, p[2] + dz) == hu;
                if (!firme) continue;
                const int g = qGray(q.pixel(x, y));
                bool ok;
                if (hu <= -500)
                    ok = g < 30;
                else if (hu < 200)
                    ok = g >= 30 && g < 150;
                else if (hu >= 2000)
                    ok = g >= 150;
                else
                    continue;
                ++n;
                ruins += !ok;
            }
        if (amostras) *amostras = n;
        return n ? double(ruins) / n : 1;
    }

    /// Where the panoramic's scene point (h, s) shows on its pane (widget
    /// pixels).
    static QPointF naPanoramica(QUZ3dView& j, PanControle* pc, double h, double s) {
        vtkRenderer* ren = pc->getRendererPan();
        QVTKOpenGLNativeWidget* w = painel(j, kLadoPan);
        const double k = w->devicePixelRatioF();
        const int altura = ren->GetRenderWindow()->GetSize()[1];
        ren->SetWorldPoint(h, s, 0, 1);
        ren->WorldToDisplay();
        double d[3];
        ren->GetDisplayPoint(d);
        return {d[0] / k, (altura - 1 - d[1]) / k};
    }
    /// The mean grey of each pixel row of the panoramic image as its pane
    /// shows it, by the row's y on the pane: over the middle four fifths of
    /// the curve's length, between the rulers drawn along the image's edges,
    /// leaving out the coloured cut lines and the grey lines of the
    /// cross-section band drawn over it.
    std::vector<std::pair<int, double>> linhasPanoramica(QUZ3dView& j, CVolumeCTR* e) {
        std::vector<std::pair<int, double>> r;
        PanControle* pc = e->panControle;
        QVTKOpenGLNativeWidget* w = painel(j, kLadoPan);
        if (!pc || !pc->getRendererPan() || !w) return r;
        const QImage q = quadro(j, kLadoPan);
        const double c = pc->comprimentoPan, a = pc->alturaPan;
        const QPointF cima = naPanoramica(j, pc, 0.94 * a, c / 2), baixo = naPanoramica(j, pc, 0.06 * a, c / 2);
        const QPointF esquerda = naPanoramica(j, pc, a / 2, 0.1 * c), direita = naPanoramica(j, pc, a / 2, 0.9 * c);
        const int y0 = static_cast<int>(std::ceil(std::min(cima.y(), baixo.y())));
        const int y1 = static_cast<int>(std::floor(std::max(cima.y(), baixo.y())));
        const int x0 = static_cast<int>(std::ceil(std::min(esquerda.x(), direita.x())));
        const int x1 = static_cast<int>(std::floor(std::max(esquerda.x(), direita.x())));
        for (int y = y0; y <= y1; ++y) {
            double soma = 0;
            int n = 0;
            for (int x = x0; x <= x1; ++x) {
                if (!q.valid(x, y)) continue;
                const QColor cor = q.pixelColor(x, y);
                const int saturacao =
                    std::max({cor.red(), cor.green(), cor.blue()}) - std::min({cor.red(), cor.green(), cor.blue()});
                if (saturacao > 20 || cor == QColor(128, 128, 128)) continue;
                soma += qGray(cor.rgb());
                ++n;
            }
            // A row most of whose pixels are lines takes the row above's value.
            if (n > (x1 - x0) / 2)
                r.push_back({y, soma / n});
            else if (!r.empty())
                r.push_back({y, r.back().second});
        }
        return r;
    }

    // --- Qt events on a pane ------------------------------------------------------

    static void mover(QWidget* w, QPoint p, Qt::MouseButtons botoes, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QMouseEvent ev(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, botoes, m);
        QApplication::sendEvent(w, &ev);
    }
    static void roda(QWidget* w, QPoint p, int passos) {
        QWheelEvent ev(p, w->mapToGlobal(p), QPoint(), QPoint(0, passos * 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &ev);
        esperar(5);
    }
    /// Press at `de`, move in `passos` steps, release at `ate`.
    static void arrastar(QWidget* w, Qt::MouseButton b, QPoint de, QPoint ate, int passos = 8,
                         Qt::KeyboardModifiers m = Qt::NoModifier) {
        mover(w, de, Qt::NoButton, m);
        QTest::mousePress(w, b, m, de);
        for (int i = 1; i <= passos; ++i) mover(w, de + (ate - de) * i / passos, b, m);
        QTest::mouseRelease(w, b, m, ate);
        esperar();
    }

    /// After a distance's drag its value follows the pointer until the next
    /// press: the label is put `abaixo` pixels under the middle of the line.
    static void porRotulo(QWidget* w, QPoint a, QPoint b, int abaixo = 30) {
        const QPoint p = (a + b) / 2 + QPoint(0, abaixo);
        mover(w, p, Qt::NoButton);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        esperar();
    }

    void foto(QUZ3dView& j, const QString& nome) {
        esperar();
        for (CFormBuilder* b : j.formBuilders()) b->renderJan();
        EXPECT_TRUE(j.grab().save(pastaFotos(fotos) + QLatin1Char('/') + nome + QStringLiteral(".png")))
            << nome.toStdString();
    }
    QStringList textos() {
        QStringList r;
        for (const auto& m : roteiro.mostradas) r << m.texto;
        roteiro.mostradas.clear();
        return r;
    }
    /// The measurement tool with the profile named `perfil` picked in its
    /// chooser, as a click on its row does.
    void ferramentaMedida(QUZ3dView& j, const QString& perfil) {
        roteiro.responderDialogo([perfil](QDialog* d) {
            d->show();
            auto* lista = d->findChild<QListWidget*>(QStringLiteral("lwMedida"));
            if (!lista) return int(QDialog::Rejected);
            for (int i = 0; i < lista->count(); ++i)
                if (lista->item(i)->text() == perfil) {
                    const QRect r = lista->visualItemRect(lista->item(i));
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
                    break;
                }
            return d->result();
        });
        clicar(j, "btnMedida");
    }

    /// A distance on the axial pane from `pa` to `pb` with the "0,00mm"
    /// profile, its label put 60 pixels under the line's middle; the
    /// label's height on the pane (alturaRotulo).
    int medirDistancia(QUZ3dView& j, QPoint pa, QPoint pb) {
        QWidget* w = painel(j, kLadoAxial);
        ferramentaMedida(j, QStringLiteral("0,00mm"));
        const QImage semRotulo = quadroAssentado(j, kLadoAxial);
        arrastar(w, Qt::LeftButton, pa, pb, 12);
        porRotulo(w, pa, pb, 60);
        return alturaRotulo(semRotulo, quadro(j, kLadoAxial), (pa + pb) / 2 + QPoint(0, 60));
    }

    QList<CDesenho*> medidas(CVolumeCTR* e) const {
        QList<CDesenho*> r;
        for (CDesenho* d : e->cortes->editorDesenhos->desenhos)
            if (d->tipo == 3) r << d;
        return r;
    }

    // --- steps of the road that several walks take ------------------------------

    /// A shown window of `largura` x `altura` (as the program starts: its
    /// shipped data, the implant library among them, copied in first).
    std::unique_ptr<QUZ3dView> novaJanela(int largura, int altura) {
        ozra::dados::definirPastaDistribuida(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"));
        auto j = std::make_unique<QUZ3dView>();
        j->resize(largura, altura);
        j->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        return j;
    }
    /// The series opened with the open button, the chooser answered with
    /// one of its files; the study, or null.
    CVolumeCTR* abrirSerie(QUZ3dView& j) {
        roteiro.responderArquivo(serie + QStringLiteral("/IM0060.dcm"));
        clicar(j, "btnAbrir");
        esperar(200);
        CVolumeCTR* e = j.estudo();
        EXPECT_TRUE(e && e->cortes && e->cortes->axial);
        return e && e->cortes && e->cortes->axial ? e : nullptr;
    }
    /// The series opened (abrirSerie) and the axial pane wheeled down to the
    /// upper teeth's middle height; null when either did not happen.
    CVolumeCTR* abrirNosDentes(QUZ3dView& j) {
        CVolumeCTR* e = abrirSerie(j);
        if (!e) return nullptr;
        double dente[3];
        mundo(e, CabecaFantasma::denteSuperior(0), dente);
        const bool chegou = rodarAxialAte(j, e, dente[2]);
        EXPECT_TRUE(chegou) << "the wheel did not reach the teeth";
        return chegou ? e : nullptr;
    }
    /// The series' folder read-only (as a DICOM source on a disc or a share
    /// often is), or writable again.
    void serieSomenteLeitura(bool sim) {
        const QFileDevice::Permissions leitura = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther;
        QFile::setPermissions(serie, sim ? leitura : leitura | QFileDevice::WriteOwner);
    }
    /// A guide file of the user's own at `caminho`: a box of 20 mm over the
    /// front of the upper arch.
    void gravarGuia(CVolumeCTR* e, const QString& caminho) {
        double c[3];
        mundo(e,
              {0, CabecaFantasma::kCentroSuperior - CabecaFantasma::kRaioSuperior, CabecaFantasma::denteSuperior(0)[2]},
              c);
        gravarArquivo(caminho, caixaStl(c, 20));
    }
    /// The guided implant flow walked from the elements panel: the arch
    /// (1 upper, 2 lower), manual mode, tooth `fdi`, the guide `guia`, the
    /// crop kept, and the implant of the generic library whose name holds
    /// `implante`.
    void planejarImplante(QUZ3dView& j, int fdi, const QString& guia, const QString& implante, int arcada = 1) {
        PercursoGuia p(j, roteiro);
        p.iniciar();
        p.arcada(arcada);
        p.proximo();
        p.modo(2);
        p.proximo();
        p.dente(fdi);
        p.proximo();
        ASSERT_EQ(j.fluxoGuia().etapa, 4);
        p.guia(guia);
        p.proximo();
        ASSERT_EQ(j.fluxoGuia().etapa, 5);
        p.proximo();
        ASSERT_EQ(j.fluxoGuia().etapa, 6);
        roteiro.responderDialogo([implante](QDialog* d) { return escolherNaBiblioteca(d, implante); });
        p.proximo();
        esperar(200);
        EXPECT_FALSE(j.fluxoGuia().ativo);
    }
    /// The wheel over the axial pane, notch by notch, to the slice nearest
    /// to world height `z`. False when it did not get there.
    bool rodarAxialAte(QUZ3dView& j, CVolumeCTR* e, double z) {
        QVTKOpenGLNativeWidget* w = painel(j, kLadoAxial);
        CCorte2d* axial = e->cortes->axial;
        const QPoint meio(w->width() / 2, w->height() / 2);
        const double passo = e->imagemAtual()->GetSpacing()[2];
        // Which way of the wheel goes toward z: one notch tried.
        const double z0 = axial->posicaoCorte();
        roda(w, meio, 1);
        const int sentido = std::fabs(axial->posicaoCorte() - z) <= std::fabs(z0 - z) ? 1 : -1;
        for (int i = 0; i < 400 && std::fabs(axial->posicaoCorte() - z) > passo / 2; ++i) {
            const double antes = std::fabs(axial->posicaoCorte() - z);
            roda(w, meio, sentido);
            if (std::fabs(axial->posicaoCorte() - z) >= antes) break;
        }
        esperar();
        return std::fabs(axial->posicaoCorte() - z) <= passo / 2;
    }
    /// The world point of patient point `p` on the axial pane's slice, and
    /// where it shows on that pane.
    QPoint naAxial(QUZ3dView& j, CVolumeCTR* e, const PontoLps& p) {
        double m[3];
        mundo(e, p, m);
        m[2] = e->cortes->axial->posicaoCorte();
        return naTela(e->cortes->axial, painel(j, kLadoAxial), m);
    }
    /// The upper arch drawn with the curve tool on the axial pane (a press
    /// at each of `pontos` points, a double click at the last), which makes
    /// the panoramic; true when the panoramic took the arch's points.
    bool desenharArco(QUZ3dView& j, CVolumeCTR* e, int pontos = 9) {
        std::vector<std::array<double, 3>> nos;
        for (const PontoLps& lps : CabecaFantasma::arcoSuperior(pontos)) {
            std::array<double, 3> m;
            mundo(e, lps, m.data());
            nos.push_back(m);
        }
        return desenharCurvaAxial(j, e, nos);
    }
    /// A curve drawn the same way through the world points `nos` (each on
    /// the axial pane's slice).
    bool desenharCurvaAxial(QUZ3dView& j, CVolumeCTR* e, const std::vector<std::array<double, 3>>& nos) {
        clicar(j, "btnDesenhar");
        QVTKOpenGLNativeWidget* w = painel(j, kLadoAxial);
        QPoint ultimo;
        for (std::array<double, 3> m : nos) {
            m[2] = e->cortes->axial->posicaoCorte();
            ultimo = naTela(e->cortes->axial, w, m.data());
            mover(w, ultimo, Qt::NoButton);
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, ultimo);
            esperar(300);  // more than a double click's interval apart
        }
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, ultimo);
        esperar(QApplication::doubleClickInterval() + 150);
        QMouseEvent duplo(QEvent::MouseButtonDblClick, ultimo, w->mapToGlobal(ultimo), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &duplo);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, ultimo);
        esperar(200);
        return e->panControle && e->panControle->pontos &&
               e->panControle->pontos->GetNumberOfPoints() == static_cast<vtkIdType>(nos.size());
    }
    /// File > Exit, as the user leaves the program, Yes to a save question;
    /// false when the window stayed.
    bool sairPeloMenu(QUZ3dView& j) {
        roteiro.responder(CInteracaoUsuario::Sim);
        if (!clicarMenu(j, QStringLiteral("menuArquivo"), QStringLiteral("actionSair"))) return false;
        esperar(100);
        return !j.isVisible();
    }
    /// A new window (the program started again) opening the first entry of
    /// its recent list; null when nothing opened.
    std::unique_ptr<QUZ3dView> reabrirRecente(int largura, int altura) {
        auto k = novaJanela(largura, altura);
        auto* recentes = k->findChild<QMenu*>(QStringLiteral("menuRecentes"));
        EXPECT_TRUE(recentes && !recentes->actions().isEmpty()) << "the recent list is empty";
        if (!recentes || recentes->actions().isEmpty()) return nullptr;
        recentes->popup(k->mapToGlobal(QPoint(40, 40)));
        if (!QTest::qWaitForWindowExposed(recentes)) return nullptr;
        QAction* primeira = recentes->actions().first();
        QTest::mouseClick(recentes, Qt::LeftButton, Qt::NoModifier, recentes->actionGeometry(primeira).center());
        esperar(300);
        return k->estudo() ? std::move(k) : nullptr;
    }
    /// Every file below `pasta`, with its size and time, one a line, to
    /// tell that nothing was written there.
    static std::string conteudo(const QString& pasta) {
        QStringList r;
        QDirIterator i(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            i.next();
            r << QStringLiteral("%1 %2 %3")
                     .arg(i.filePath())
                     .arg(i.fileInfo().size())
                     .arg(i.fileInfo().lastModified().toMSecsSinceEpoch());
        }
        r.sort();
        return r.join(QLatin1Char('\n')).toStdString();
    }

    /// Where the phantom's canal shows on the cross-section pane: for each
    /// cut (at most `n`, in the order of their place along the arch), the
    /// pane pixel whose point lies nearest to the canal's centre line, when
    /// that is within 1 mm of it.
    std::vector<QPoint> pixelsDoCanal(QUZ3dView& j, CVolumeCTR* e, std::size_t n) {
        std::vector<QPoint> cliques;
        PanControle* pc = e->panControle;
        QVTKOpenGLNativeWidget* pCortes = painel(j, kLadoCortes);
        if (!pc || !pc->getRendererCortes() || !pCortes) return cliques;
        // The cross-section renderer's scene point under pane pixel `px`.
        const auto cena = [&](QPoint px) {
            vtkRenderer* ren = pc->getRendererCortes();
            const double k = pCortes->devicePixelRatioF();
            ren->SetDisplayPoint(px.x() * k, ren->GetRenderWindow()->GetSize()[1] - 1 - px.y() * k, 0);
            ren->DisplayToWorld();
            double m[4];
            ren->GetWorldPoint(m);
            const double w = m[3] != 0 ? m[3] : 1;
            return std::array<double, 2>{m[0] / w, m[1] / w};
        };
        std::map<long, std::pair<double, QPoint>> porCorte;
        for (int y = 2; y < pCortes->height() - 2; y += 2)
            for (int x = 2; x < pCortes->width() - 2; x += 2) {
                const std::array<double, 2> m = cena({x, y});
                double p[3], posicao = 0;
                if (!pc->pontoNoMosaico(m[0], m[1], p) || !pc->corteNoPonto(m[0], m[1], &posicao, nullptr, nullptr))
                    continue;
                const double d = foraDoCanal(lps(e, p));
                const long id = std::lround(posicao * 100);
                auto it = porCorte.find(id);
                if (it == porCorte.end() || d < it->second.first) porCorte[id] = {d, QPoint(x, y)};
            }
        for (const auto& [id, melhor] : porCorte)
            if (melhor.first < 1.6 && cliques.size() < n) cliques.push_back(melhor.second);
        return cliques;
    }
    /// The canal marked as a user marks it along the arch: a click on the
    /// canal in the first cut shown, then the wheel over the cross-sections
    /// on to cuts `passos` notches further, `n` times. The clicks made.
    std::vector<QPoint> marcarNosCortes(QUZ3dView& j, CVolumeCTR* e, int n, int passos = 8) {
        std::vector<QPoint> feitos;
        QVTKOpenGLNativeWidget* w = painel(j, kLadoCortes);
        for (int k = 0; k < n && w; ++k) {
            const std::vector<QPoint> p = pixelsDoCanal(j, e, 1);
            if (p.empty()) break;
            mover(w, p.front(), Qt::NoButton);
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p.front());
            esperar(300);  // apart: each is a click of its own
            feitos.push_back(p.front());
            for (int i = 0; i < passos; ++i) roda(w, QPoint(w->width() / 4, w->height() / 2), -1);
            esperar(100);
        }
        return feitos;
    }
    /// The elements tab, the canal section and its "Marcar" (btnCanal).
    void marcarCanal(QUZ3dView& j) {
        auto* abas = controle<QTabWidget>(j, "tabWidget");
        ASSERT_TRUE(abas);
        const int aba = abas->indexOf(controle(j, "tabAtores"));
        ASSERT_GE(aba, 0);
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(aba).center());
        esperar();
        QWidget* elementos = controle(j, "widElementos");
        ASSERT_TRUE(elementos);
        auto* marcar = controle<QToolButton>(*elementos, "btnCanal");
        ASSERT_TRUE(marcar);
        if (!marcar->isVisible()) clicar(*elementos, "btnACCCanal");
        ASSERT_TRUE(marcar->isVisible() && marcar->isEnabled());
        QTest::mouseClick(marcar, Qt::LeftButton);
        esperar();
    }

    /// The folder under screenshots/ this walk's pictures go to.
    QString fotos = QStringLiteral("walk");
    CConfiguracaoGlobal* cfg = nullptr;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
    QString raiz, serie;
    CabecaFantasma cabeca;
};

}  // namespace ozra::teste::caminhada

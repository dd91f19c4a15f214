// The sections of the 3D filters panel beside the gallery, driven through
// their controls over the block phantom: the accordion, the landmark grid
// over a catalogue written here (instruction text, linked 3D filter checked
// on the 3D pane's pixels, marked landmarks, search), the positional light
// and the 3D cursor.

#include "BancadaEditor3d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "panels/CFiltros3dWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "stores/Ponto.h"
#include "support/AmbienteTeste.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cstring>

using namespace ozra::teste;

namespace {

/// Pixels whose blue is above 120 and at least twice red and green.
int pixelsAzuis(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y);
            if (qBlue(p) > 120 && qBlue(p) > 2 * qRed(p) && qBlue(p) > 2 * qGreen(p)) ++n;
        }
    return n;
}

Filtro filtroOssoAzul() {
    return filtroDePontos({{-1000, 0, 0, 0, 0}, {1500, 0, 0, 0, 0}, {1700, 1, 0, 0, 1}, {3000, 0, 0, 0, 1}});
}

Filtro filtroVazio() {
    return filtroDePontos({{-1000, 0, 0, 0, 0}, {3000, 0, 0, 0, 0}});
}

/// Shaded white bone: the light's position shows in the shading.
Filtro filtroOssoSombreado() {
    Filtro f = filtroDePontos({{-1000, 0, 0, 0, 0}, {1500, 0, 1, 1, 1}, {1700, 1, 1, 1, 1}, {3000, 1, 1, 1, 1}});
    f.shade = 1;
    f.ambient = 0.1;
    f.diffuse = 0.9;
    f.specular = 0.2;
    return f;
}

/// The text form of a filter (".flt"): the three counted point lists, then
/// the settings.
void escreverTexto(const QString& caminho, const Filtro& f) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream o(&arquivo);
    o << f.color.size() << "\n";
    for (const PontoCor& c : f.color) o << c.x << " " << c.r << " " << c.g << " " << c.b << " 0.5 0\n";
    o << f.scalarOpacity.size() << "\n";
    for (const PontoOpacidade& p : f.scalarOpacity) o << p.x << " " << p.y << " 0.5 0\n";
    o << "0\n";
    o << f.interpolationType << " " << f.shade << " " << f.ambient << " " << f.diffuse << " " << f.specular << " "
      << f.specularPower << " " << f.scalarOpacityUnitDistance << " " << f.disableGradientOpacity << " 1 0\n";
}

struct DefPonto {
    int id;
    const char* nome;
    const char* descricao;
    const char* filtro;
};

/// The catalogue: sequence = row of the case model (the registration
/// points follow these rows).
const DefPonto kCatalogo[] = {
    {11, "GOnion", "angle of the mandible", ""},
    {12, "<i>x", "a & <b>b</b>", "Osso"},
    {13, "Sella", "centre of the sella", "SoAzul"},
    {14, "Pogonion", "chin", "../fora"},
    {15, "Porion", "ear", "Ausente"},
    {16, "Menton", "lowest chin point", ""},
    {17, "Nasion", "nose root", ""},
};

void escreverCatalogo() {
    for (int i = 0; i < static_cast<int>(std::size(kCatalogo)); ++i) {
        const DefPonto& d = kCatalogo[i];
        Ponto p;
        p.id = d.id;
        std::strncpy(p.nome, d.nome, sizeof p.nome - 1);
        std::strncpy(p.descricao, d.descricao, sizeof p.descricao - 1);
        std::strncpy(p.filtro1, d.filtro, sizeof p.filtro1 - 1);
        p.sequencia = i + 1;
        ASSERT_TRUE(CPontosPST::salvarPonto(QString::number(d.id) + QStringLiteral(".pto"), p, true));
    }
}

/// The panel over the bench's study with slice views, in a main window.
struct PainelSecoes {
    BancadaEditor3d b;
    QMainWindow janela;
    CFiltros3dWidget* painel = nullptr;
    bool centralizar = false;

    explicit PainelSecoes(const std::vector<std::pair<QString, Filtro>>& biblioteca)
        : b(biblioteca, fantasmaEditor(), true) {
        escreverCatalogo();
        painel = new CFiltros3dWidget(&janela);
        janela.setCentralWidget(painel);
        CallbacksFiltros3d cb;
        cb.volumeAtual = [this] { return b.estudo.get(); };
        cb.dadosEstudo = [this] { return b.dados.get(); };
        cb.centralizarNoPonto = [this] { return centralizar; };
        painel->setCallbacks(cb);
        painel->configurarGradePontos();
        painel->setModeloPontos(b.dados->pontosCaso());
        painel->mostrarControlesPontos(true);
        painel->ajustarColunasPontos();
        janela.resize(320, 1000);
        janela.show();
        QApplication::processEvents();
    }
    FormularioFiltros3d& ui() { return *painel->ui; }
    QTableView* grade() { return ui().grdPontos; }
    void pressionar(QPushButton* cabecalho) {
        QTest::mousePress(cabecalho, Qt::LeftButton);
        QTest::mouseRelease(cabecalho, Qt::LeftButton);
        QApplication::processEvents();
    }
    /// A click on row `linha` of the grid, as the mouse gives it.
    void clicarLinha(int linha) {
        painel->abrirAcordeon(false, false, true);
        QApplication::processEvents();
        const QModelIndex i = grade()->model()->index(linha, 1);
        grade()->scrollTo(i);
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, Qt::NoModifier, grade()->visualRect(i).center());
        QApplication::processEvents();
    }
    int linhaAtual() { return grade()->currentIndex().isValid() ? grade()->currentIndex().row() : -1; }
    /// A marked point of the study for landmark `id`.
    void marcar(int id, double x, double y, double z) {
        auto* r = new RegistroPonto;
        r->id = id;
        r->x = x;
        r->y = y;
        r->z = z;
        r->tipo = 6;
        b.estudo->pontos->lista1 << r;
    }
    vtkSphereSource* esfera() { return b.estudo->cursor3d.esfera; }
};

void centroEsfera(vtkSphereSource* s, double c[3]) {
    s->GetCenter(c);
}

/// The centre of a slider's handle for `valor`.
QPoint pontoDoValor(QSlider* s, int valor) {
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = valor;
    o.sliderValue = valor;
    o.rect = s->rect();
    return s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s).center();
}

void enviarMouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton botao, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, p, w->mapToGlobal(p), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

}  // namespace

// Header presses toggle one section; abrirAcordeon opens at most one; the
// landmark section stays shut while landmarks are not available; the
// lifelike headers follow their rule.
TEST(SecoesFiltros3d, TheAccordionOpensOneSectionAtATime) {
    configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("S"), true);
    PainelSecoes t({{QStringLiteral("Vazio.f3d"), filtroVazio()}});
    FormularioFiltros3d& f = t.ui();
    using S = CFiltros3dWidget::Secao;
    EXPECT_EQ(t.painel->secaoAberta(), S::Filtros);
    const struct {
        QPushButton* cabecalho;
        S esperada;
    } passos[] = {
        {f.btnACCLuzes, S::Luzes},   {f.btnACCLuzes, S::Nenhuma},   {f.btnACCLuzes, S::Luzes},
        {f.btnACCPontos, S::Pontos}, {f.btnACCFiltros, S::Filtros}, {f.btnACCFiltros, S::Nenhuma},
    };
    for (const auto& p : passos) {
        t.pressionar(p.cabecalho);
        EXPECT_EQ(t.painel->secaoAberta(), p.esperada) << p.cabecalho->objectName().toStdString();
        // Each header is styled open exactly when its section is.
        for (auto [c, s] : {std::pair{f.btnACCFiltros, static_cast<QWidget*>(f.fmACFiltros)},
                            std::pair{f.btnACCLuzes, static_cast<QWidget*>(f.wgACLuzes)},
                            std::pair{f.btnACCPontos, static_cast<QWidget*>(f.fmACPontos)}})
            EXPECT_EQ(c->property("accordionOpen").toBool(), !s->isHidden()) << c->objectName().toStdString();
    }
    const struct {
        bool filtros, luzes, pontos;
        S esperada;
    } chamadas[] = {{true, true, true, S::Filtros},
                    {false, true, true, S::Luzes},
                    {false, false, true, S::Pontos},
                    {false, false, false, S::Nenhuma}};
    for (const auto& c : chamadas) {
        t.painel->abrirAcordeon(c.filtros, c.luzes, c.pontos);
        EXPECT_EQ(t.painel->secaoAberta(), c.esperada) << c.filtros << c.luzes << c.pontos;
    }
    // Landmarks not available: the header goes and the section never opens.
    t.painel->abrirAcordeon(false, false, true);
    t.painel->setPontosDisponiveis(false);
    EXPECT_TRUE(f.btnACCPontos->isHidden());
    EXPECT_TRUE(f.fmACPontos->isHidden());
    t.painel->abrirAcordeon(false, false, true);
    EXPECT_EQ(t.painel->secaoAberta(), S::Nenhuma);
    for (QWidget* w : {static_cast<QWidget*>(f.fmACFiltros), static_cast<QWidget*>(f.wgACLuzes),
                       static_cast<QWidget*>(f.fmACPontos), static_cast<QWidget*>(f.fmACCSolumbraAparencia)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();

    // Lifelike headers: hidden at the start; shown, only the appearance one.
    EXPECT_TRUE(f.btnACCSolumbraAparencia->isHidden());
    t.painel->mostrarSecoesSolumbra(true);
    EXPECT_FALSE(f.btnACCSolumbraAparencia->isHidden());
    EXPECT_TRUE(f.btnACCSolumbraLuzes->isHidden());
    EXPECT_TRUE(f.btnACCSolumbraCamera->isHidden());
    t.pressionar(f.btnACCSolumbraAparencia);
    EXPECT_FALSE(f.fmACCSolumbraAparencia->isHidden());
    EXPECT_TRUE(f.btnACCSolumbraAparencia->property("accordionOpen").toBool());
    EXPECT_EQ(t.painel->secaoAberta(), S::Nenhuma);
    t.painel->mostrarSecoesSolumbra(true);
    EXPECT_TRUE(f.btnACCSolumbraAparencia->property("accordionOpen").toBool());
    t.pressionar(f.btnACCLuzes);
    EXPECT_TRUE(f.fmACCSolumbraAparencia->isHidden());
    t.painel->mostrarSecoesSolumbra(false);
    EXPECT_TRUE(f.btnACCSolumbraAparencia->isHidden());
    EXPECT_FALSE(f.btnACCSolumbraAparencia->property("accordionOpen").toBool());
    for (QWidget* w : {f.fmACCSolumbraAparencia, f.fmACCSolumbraLuzes, f.fmACCSolumbraCamera})
        EXPECT_TRUE(w->isHidden());
    configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"), QString(), true);
}

// An unmarked landmark row: the instruction with its name and description
// shown literally, and its linked filter, ".flt" before ".f3d", only from
// inside "Filtros/"; a missing one keeps the current filter.
TEST(SecoesFiltros3d, AnUnmarkedLandmarkShowsItsInstructionAndLoadsItsFilter) {
    PainelSecoes t({{QStringLiteral("Vazio.f3d"), filtroVazio()},
                    {QStringLiteral("Osso.f3d"), filtroOssoAzul()},
                    {QStringLiteral("SoAzul.f3d"), filtroOssoAzul()}});
    escreverTexto(t.b.filtro(QStringLiteral("Osso.flt")), filtroOssoVermelho());
    // A filter beside the library, reachable only by leaving it.
    escreverTexto(configuracaoGlobal()->pastaDados + QStringLiteral("fora.flt"), filtroOssoVermelho());
    CPontosPST* caso = t.b.dados->pontosCaso();
    ASSERT_GE(caso->lista.size(), static_cast<int>(std::size(kCatalogo)));
    ASSERT_EQ(caso->lista.at(1)->id, 12);
    EXPECT_EQ(pixelsVermelhos(t.b.quadro3d()), 0);
    EXPECT_EQ(pixelsAzuis(t.b.quadro3d()), 0);

    t.clicarLinha(1);
    EXPECT_EQ(t.linhaAtual(), 1);
    EXPECT_EQ(t.b.cortes->indicePontoDefinicao, 1);
    ASSERT_TRUE(t.b.cortes->pontoPendente);
    EXPECT_EQ(t.b.cortes->pontoPendente->id, 12);
    QLabel* l = t.ui().lblPontos;
    EXPECT_EQ(l->textFormat(), Qt::RichText);
    EXPECT_TRUE(l->text().contains(QStringLiteral("<b>&lt;i&gt;x</b>"))) << l->text().toStdString();
    EXPECT_TRUE(l->text().contains(QStringLiteral("a &amp; &lt;b&gt;b&lt;/b&gt;"))) << l->text().toStdString();
    EXPECT_TRUE(l->text().startsWith(QStringLiteral("Adjust the current point in the 3 views"))) << "in English";
    const int vermelhos = pixelsVermelhos(t.b.quadro3d());
    EXPECT_GT(vermelhos, 200) << "the .flt is loaded, not the .f3d";
    EXPECT_EQ(pixelsAzuis(t.b.quadro3d()), 0);

    // Only an ".f3d": it is loaded.
    t.clicarLinha(2);
    EXPECT_EQ(t.b.cortes->pontoPendente->id, 13);
    EXPECT_TRUE(l->text().contains(QStringLiteral("<b>Sella</b>")));
    EXPECT_GT(pixelsAzuis(t.b.quadro3d()), 200);
    EXPECT_EQ(pixelsVermelhos(t.b.quadro3d()), 0);

    // A name leaving "Filtros/" and a name without a file keep the filter.
    for (int linha : {3, 4}) {
        t.clicarLinha(linha);
        EXPECT_EQ(t.b.cortes->pontoPendente->id, kCatalogo[linha].id);
        EXPECT_GT(pixelsAzuis(t.b.quadro3d()), 200) << linha;
        EXPECT_EQ(pixelsVermelhos(t.b.quadro3d()), 0) << linha;
    }
    // The window's forward by id selects that landmark's row.
    t.painel->selecionarPontoAtual(12, 0);
    EXPECT_EQ(t.linhaAtual(), 1);
    EXPECT_GT(pixelsVermelhos(t.b.quadro3d()), 200);
    // An id the case lacks and a row outside the model change nothing.
    t.painel->selecionarPontoAtual(999, 0);
    t.painel->selecionarPontoAtual(0, 500);
    EXPECT_EQ(t.linhaAtual(), 1);
    EXPECT_EQ(t.b.cortes->pontoPendente->id, 12);
}

// A marked landmark: it becomes the current marked point, the slices go
// through it, the 3D cursor moves there and the instruction stays; with
// call-back 3 the cameras look at it.
TEST(SecoesFiltros3d, AMarkedLandmarkMovesTheCursorAndCallBack3CentresTheCameras) {
    PainelSecoes t({{QStringLiteral("Vazio.f3d"), filtroVazio()}});
    t.marcar(99, 1, 1, 1);
    t.marcar(16, 40, 20, 30);
    t.marcar(17, 20, 40, 50);
    // The cursor shows: ticking "Posição MPR" makes it.
    QTest::mouseClick(t.ui().chkPosicaoCirculo, Qt::LeftButton);
    ASSERT_TRUE(t.esfera());
    t.clicarLinha(2);  // unmarked: the instruction is set
    const QString instrucao = t.ui().lblPontos->text();
    ASSERT_TRUE(instrucao.contains(QStringLiteral("Sella")));

    for (const bool centralizar : {false, true}) {
        t.centralizar = centralizar;
        const int linha = centralizar ? 6 : 5;
        const double p[3] = {centralizar ? 20.0 : 40.0, centralizar ? 40.0 : 20.0, centralizar ? 50.0 : 30.0};
        double focoAntes[3];
        t.b.cortes->axial->renderer->GetActiveCamera()->GetFocalPoint(focoAntes);
        t.clicarLinha(linha);
        EXPECT_EQ(t.b.cortes->pontoAtual, centralizar ? 2 : 1);
        EXPECT_DOUBLE_EQ(t.b.cortes->sagital->posicaoCorte(), p[0]);
        EXPECT_DOUBLE_EQ(t.b.cortes->coronal->posicaoCorte(), p[1]);
        EXPECT_DOUBLE_EQ(t.b.cortes->axial->posicaoCorte(), p[2]);
        double c[3];
        centroEsfera(t.esfera(), c);
        EXPECT_DOUBLE_EQ(c[0], p[0]);
        EXPECT_DOUBLE_EQ(c[1], p[1]);
        EXPECT_DOUBLE_EQ(c[2], p[2]);
        EXPECT_EQ(t.ui().lblPontos->text(), instrucao);
        double foco[3];
        t.b.cortes->axial->renderer->GetActiveCamera()->GetFocalPoint(foco);
        if (centralizar) {
            for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(foco[i], p[i]) << i;
        } else {
            for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(foco[i], focoAntes[i]) << i;
        }
    }
}

// The search from the current row on, then from row 0, any case; the
// current row is tried first; no match and an empty text change nothing.
TEST(SecoesFiltros3d, TheSearchStartsAtTheCurrentRowAndWraps) {
    PainelSecoes t({{QStringLiteral("Vazio.f3d"), filtroVazio()}});
    const struct {
        int inicio;
        const char* texto;
        int esperada;
    } casos[] = {
        {5, "go", 0}, {1, "go", 3}, {3, "gon", 3}, {4, "POR", 4}, {2, "zzz", 2}, {6, "sel", 2}, {2, "", 2},
    };
    for (const auto& c : casos) {
        t.grade()->setCurrentIndex(t.grade()->model()->index(c.inicio, 0));
        ASSERT_EQ(t.linhaAtual(), c.inicio);
        QLineEdit* busca = t.ui().txtPesquisarPonto;
        busca->clear();
        QTest::keyClicks(busca, QString::fromLatin1(c.texto));
        EXPECT_EQ(t.linhaAtual(), c.esperada) << c.inicio << " " << c.texto;
    }
}

// Reset clears boxes, sliders and the light; "Ok" applies the boxes; a drag
// of sldLuzY moves its box and the light, and the shading follows.
TEST(SecoesFiltros3d, TheLightFollowsItsControls) {
    PainelSecoes t({{QStringLiteral("Osso.f3d"), filtroOssoSombreado()}});
    FormularioFiltros3d& f = t.ui();
    t.painel->abrirAcordeon(false, true, false);
    QApplication::processEvents();
    EXPECT_EQ(f.sldLuzX->value(), -500);
    EXPECT_EQ(f.sldLuzY->value(), 500);
    EXPECT_EQ(f.sldLuzZ->value(), 500);
    EXPECT_FALSE(f.sldLuzY->hasTracking());
    CVolume3d& v = *t.b.vista;

    f.txtLuzX->setValue(300);
    f.txtLuzY->setValue(-200);
    f.txtLuzZ->setValue(100);
    QTest::mouseClick(f.btnAplicarLuz, Qt::LeftButton);
    ASSERT_TRUE(v.luz);
    EXPECT_TRUE(v.luz->GetSwitch());
    double pos[3];
    v.luz->GetPosition(pos);
    EXPECT_DOUBLE_EQ(pos[0], 300);
    EXPECT_DOUBLE_EQ(pos[1], -200);
    EXPECT_DOUBLE_EQ(pos[2], 100);
    EXPECT_EQ(f.sldLuzX->value(), 300);
    EXPECT_EQ(f.sldLuzY->value(), -200);

    QTest::mouseClick(f.btnResetLuzes, Qt::LeftButton);
    for (QSpinBox* c : {f.txtLuzX, f.txtLuzY, f.txtLuzZ}) EXPECT_EQ(c->value(), 0) << c->objectName().toStdString();
    for (QSlider* s : {f.sldLuzX, f.sldLuzY, f.sldLuzZ}) EXPECT_EQ(s->value(), 0) << s->objectName().toStdString();
    EXPECT_FALSE(v.luzAtiva);
    EXPECT_FALSE(v.luz && v.luz->GetSwitch() && v.renderizador->GetLights()->IsItemPresent(v.luz));

    // The drag: the slider reports sliderMoved while pressed.
    f.txtLuzX->setValue(400);
    f.txtLuzZ->setValue(0);
    QSlider* s = f.sldLuzY;
    const QPoint inicio = pontoDoValor(s, 0);
    enviarMouse(s, QEvent::MouseButtonPress, inicio, Qt::LeftButton, Qt::LeftButton);
    const QPoint meio = pontoDoValor(s, -1500);
    enviarMouse(s, QEvent::MouseMove, meio, Qt::NoButton, Qt::LeftButton);
    const int y1 = f.txtLuzY->value();
    EXPECT_LT(y1, -1000);
    ASSERT_TRUE(v.luz);
    v.luz->GetPosition(pos);
    EXPECT_DOUBLE_EQ(pos[0], 400);
    EXPECT_DOUBLE_EQ(pos[1], y1);
    const QImage quadro1 = t.b.quadro3d();
    const QPoint fim = pontoDoValor(s, 1500);
    enviarMouse(s, QEvent::MouseMove, fim, Qt::NoButton, Qt::LeftButton);
    const int y2 = f.txtLuzY->value();
    EXPECT_GT(y2, 1000);
    v.luz->GetPosition(pos);
    EXPECT_DOUBLE_EQ(pos[1], y2);
    const QImage quadro2 = t.b.quadro3d();
    enviarMouse(s, QEvent::MouseButtonRelease, fim, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(s->value(), y2);
    int diferentes = 0;
    for (int y = 0; y < quadro1.height(); ++y)
        for (int x = 0; x < quadro1.width(); ++x)
            if (std::abs(qGray(quadro1.pixel(x, y)) - qGray(quadro2.pixel(x, y))) > 10) ++diferentes;
    EXPECT_GT(diferentes, 100) << "the shading follows the light";
}

// The 3D cursor: at the slice crossing when ticked, away and hidden when
// not, lines by "Com Linhas", and the sphere's size slider.
TEST(SecoesFiltros3d, TheCursorSitsAtTheSliceCrossing) {
    PainelSecoes t({{QStringLiteral("Vazio.f3d"), filtroVazio()}});
    FormularioFiltros3d& f = t.ui();
    CVolumeCTR& e = *t.b.estudo;
    EXPECT_FALSE(t.esfera());
    QTest::mouseClick(f.chkPosicaoCirculo, Qt::LeftButton);
    ASSERT_TRUE(t.esfera());
    EXPECT_TRUE(e.perfilDisplay->posicaoCirculo);
    double c[3];
    centroEsfera(t.esfera(), c);
    EXPECT_DOUBLE_EQ(c[0], t.b.cortes->sagital->posicaoCorte());
    EXPECT_DOUBLE_EQ(c[1], t.b.cortes->coronal->posicaoCorte());
    EXPECT_DOUBLE_EQ(c[2], t.b.cortes->axial->posicaoCorte());
    EXPECT_DOUBLE_EQ(c[0], 48);
    EXPECT_DOUBLE_EQ(c[1], 16);
    EXPECT_DOUBLE_EQ(c[2], 32);
    EXPECT_TRUE(e.cursor3d.atorEsfera->GetVisibility());
    EXPECT_TRUE(e.cursor3d.atorX->GetVisibility());

    // The picture of the panel beside the 3D pane with its cursor.
    {
        f.sldTamEsfera->setValue(100);
        t.painel->abrirAcordeon(false, true, false);
        QApplication::processEvents();
        const QImage painel = t.janela.grab().toImage();
        const QImage tres = t.b.quadro3d();
        QImage quadro(painel.width() + tres.width(), std::max(painel.height(), tres.height()), QImage::Format_RGB32);
        quadro.fill(Qt::black);
        QPainter p(&quadro);
        p.drawImage(0, 0, painel);
        p.drawImage(painel.width(), 0, tres);
        p.end();
        EXPECT_TRUE(quadro.save(pastaCapturasFiltros() + QStringLiteral("/pontos-luzes-cursor.png")));
    }
    QTest::mouseClick(f.chkPosicaoLinhas, Qt::LeftButton);
    EXPECT_TRUE(e.cursor3d.atorEsfera->GetVisibility());
    for (vtkActor* a : {e.cursor3d.atorX.Get(), e.cursor3d.atorY.Get(), e.cursor3d.atorZ.Get()})
        EXPECT_FALSE(a->GetVisibility());

    f.sldTamEsfera->setValue(50);
    EXPECT_DOUBLE_EQ(t.esfera()->GetRadius(), 0.5);
    EXPECT_EQ(t.esfera()->GetThetaResolution(), 20);

    QTest::mouseClick(f.chkPosicaoCirculo, Qt::LeftButton);
    EXPECT_FALSE(e.perfilDisplay->posicaoCirculo);
    centroEsfera(t.esfera(), c);
    for (double v : c) EXPECT_DOUBLE_EQ(v, -1000);
    EXPECT_FALSE(e.cursor3d.atorEsfera->GetVisibility());
    QTest::mouseClick(f.chkPosicaoLinhas, Qt::LeftButton);
    for (vtkActor* a : {e.cursor3d.atorX.Get(), e.cursor3d.atorY.Get(), e.cursor3d.atorZ.Get()})
        EXPECT_FALSE(a->GetVisibility()) << "lines need the sphere";
}

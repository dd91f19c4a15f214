// The pane commands on a phantom study: the slice scroll bar of each slice
// pane moves its slice (seen in the pane's pixels), expanding and restoring
// a pane, the slab type and colour map controls, and the gallery mode.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "filters/CfrmFiltro2d.h"
#include "filters/Cwid2dFilter.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AmbienteTeste.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CDimensionGridPopup.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVector>
#include <QWheelEvent>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRendererCollection.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace ozra::teste;

namespace {

/// The test platform has no window manager: the grid picker's raise and
/// keyboard grab are refused with a warning.
struct AvisosGrade {
    ozra::teste::AvisoEsperado raise{QStringLiteral("does not support raise()")};
    ozra::teste::AvisoEsperado teclado{QStringLiteral("does not support grabbing the keyboard")};
};

QImage quadro(CFormBuilder* b) {
    b->renderJan();
    return b->janelaVTK()->grabFramebuffer();
}

}  // namespace

// The phantom's block lies on x 40..56, y 8..24, z 8..24 (1 mm voxels): each
// pane's scroll bar moves its slice into the block and out of it.
TEST(ComandosPainel, ScrollBarOfEachSlicePaneMovesItsSlice) {
    prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    const struct {
        int lado;
        int dentro;  // a slice through the block
        int fora;    // a slice beside it
    } casos[] = {{1, 16, 44}, {2, 48, 20}, {3, 16, 44}};
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/mainwindow";
    QDir().mkpath(pasta);
    for (const auto& c : casos) {
        CFormBuilder* b = j.builderDoLado(c.lado);
        ASSERT_TRUE(b->corte()) << c.lado;
        QScrollBar* sb = b->barraRolagem();
        EXPECT_EQ(sb->maximum(), 63) << c.lado;
        emit sb->sliderMoved(c.fora);
        EXPECT_DOUBLE_EQ(b->corte()->posicaoCorte(), c.fora) << c.lado;
        // Beside the block only the pane's white marks are bright; through
        // it the block's section (some thousands of pixels) is.
        const int foraClaros = claros(quadro(b), 100);
        emit sb->sliderMoved(c.dentro);
        EXPECT_DOUBLE_EQ(b->corte()->posicaoCorte(), c.dentro) << c.lado;
        const QImage dentro = quadro(b);
        const int dentroClaros = claros(dentro, 100);
        EXPECT_GT(dentroClaros, foraClaros + 1000) << c.lado << " " << foraClaros << " " << dentroClaros;
        dentro.save(pasta + QStringLiteral("/rolagem-lado%1.png").arg(c.lado));
        // The bar follows a slice moved elsewhere (the view tells the
        // window), without moving it again.
        b->corte()->setPosicaoCorte(c.fora);
        EXPECT_EQ(sb->value(), c.fora) << c.lado;
        EXPECT_DOUBLE_EQ(b->corte()->posicaoCorte(), c.fora) << c.lado;
    }
    // Detached from the study, a pane's bar reaches none of its views.
    const double axial = f.cortes->axial->posicaoCorte();
    j.desligarPaineis();
    emit j.builderDoLado(kLadoAxial)->barraRolagem()->sliderMoved(30);
    EXPECT_DOUBLE_EQ(f.cortes->axial->posicaoCorte(), axial);
}

// The slice being scrolled is drawn before the other slice panes follow it
// (the scroll is answered first): each main pane's bar, in turn.
TEST(ComandosPainel, TheScrolledPaneRendersBeforeTheOtherSlicePanes) {
    prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    const int lados[] = {kLadoCoronal, kLadoSagital, kLadoAxial};
    QVector<int> ordem;
    struct Sonda {
        QVector<int>* ordem;
        int lado;
    };
    std::vector<std::unique_ptr<Sonda>> sondas;
    std::vector<std::pair<vtkRenderWindow*, unsigned long>> observadores;
    for (int lado : lados) {
        vtkRenderWindow* w = j.builderDoLado(lado)->renderWindow();
        ASSERT_TRUE(w) << lado;
        sondas.push_back(std::make_unique<Sonda>(Sonda{&ordem, lado}));
        auto c = vtkSmartPointer<vtkCallbackCommand>::New();
        c->SetClientData(sondas.back().get());
        c->SetCallback([](vtkObject*, unsigned long, void* d, void*) {
            auto* s = static_cast<Sonda*>(d);
            s->ordem->append(s->lado);
        });
        observadores.emplace_back(w, w->AddObserver(vtkCommand::StartEvent, c));
    }
    for (int lado : lados) {
        ordem.clear();
        emit j.builderDoLado(lado)->barraRolagem()->sliderMoved(20 + lado);
        ASSERT_FALSE(ordem.isEmpty()) << lado;
        EXPECT_EQ(ordem.first(), lado) << ordem.size();
        // The others follow in the same scroll.
        for (int outro : lados) EXPECT_TRUE(ordem.contains(outro)) << lado << " " << outro;
    }
    for (const auto& o : observadores) o.first->RemoveObserver(o.second);
}

// Releasing a slice pane's bar has the 2D filter panel, when shown on its
// own, sharpen that view on the screen; the picture then stays until the
// program renders the view itself. A hidden panel does nothing.
TEST(ComandosPainel, ReleasingTheBarSharpensTheViewOnScreenWhileThePanelIsShown) {
    prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    CfrmFiltro2d painel;
    CfrmFiltro2d* antes = f.estudo->filtro2d;
    f.estudo->filtro2d = &painel;
    CFormBuilder* b = j.builderDoLado(kLadoAxial);
    vtkRenderWindowInteractor* interactor = f.cortes->axial->janela->GetInteractor();
    ASSERT_NE(interactor, nullptr);
    interactor->EnableRenderOn();
    emit b->barraRolagem()->sliderReleased();
    EXPECT_TRUE(interactor->GetEnableRender());
    painel.show();
    emit b->barraRolagem()->sliderReleased();
    EXPECT_FALSE(interactor->GetEnableRender());
    // Another pane's release leaves the axial view alone.
    interactor->EnableRenderOn();
    emit j.builderDoLado(kLadoSagital)->barraRolagem()->sliderReleased();
    EXPECT_TRUE(interactor->GetEnableRender());
    f.estudo->filtro2d = antes;
    j.desligarPaineis();
}

namespace {

/// The sum of the grey steps between neighbours along every row of what the
/// render window holds (the buffer the screen sharpening works on).
long long variacaoJanela(vtkRenderWindow* rw, QImage* imagem = nullptr) {
    const int* t = rw->GetSize();
    const int w = t[0], h = t[1];
    unsigned char* p = rw->GetRGBACharPixelData(0, 0, w - 1, h - 1, 0);
    long long soma = 0;
    if (imagem) *imagem = QImage(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y) {
        const unsigned char* linha = p + std::size_t(y) * w * 4;
        if (imagem) std::memcpy(imagem->scanLine(h - 1 - y), linha, std::size_t(w) * 4);
        for (int x = 1; x < w; ++x) soma += std::abs(int(linha[x * 4]) - int(linha[(x - 1) * 4]));
    }
    delete[] p;
    return soma;
}

}  // namespace

// The 2D filter panel in the window's own tab (its form hidden, its
// controls in the tab): releasing a slice pane's bar sharpens that view's
// picture on the screen there too, as with the panel's own window.
TEST(ComandosPainel, ReleasingTheBarSharpensTheViewWithThePanelInTheWindowsTab) {
    prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    auto* abas = j.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QWidget* aba = j.findChild<QWidget*>(QStringLiteral("tabFiltro2d"));
    auto* hospedeiro = j.findChild<Cwid2dFilter*>(QStringLiteral("wid2dFilter"));
    ASSERT_TRUE(abas && aba && hospedeiro);
    abas->setCurrentWidget(aba);
    QCoreApplication::processEvents();
    CfrmFiltro2d* painel = hospedeiro->painel();
    ASSERT_TRUE(painel) << "the tab made no panel";
    ASSERT_EQ(f.estudo->filtro2d, painel);
    EXPECT_FALSE(painel->isVisible());
    EXPECT_TRUE(painel->getJanelaProp()->isVisible());

    f.estudo->modoAngulacao = 1;  // the slice's own sharpening off
    painel->ui->sldAmount->setValue(20);
    painel->ui->sldRadius->setValue(100);
    f.cortes->axial->setNitidezAtiva(0);
    CFormBuilder* b = j.builderDoLado(3);
    emit b->barraRolagem()->sliderMoved(16);  // through the block
    b->renderJan();
    vtkRenderWindow* rw = f.cortes->axial->janela;
    QImage antes, depois;
    const long long variacaoAntes = variacaoJanela(rw, &antes);
    emit b->barraRolagem()->sliderReleased();
    const long long variacaoDepois = variacaoJanela(rw, &depois);
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/mainwindow";
    QDir().mkpath(pasta);
    depois.save(pasta + QStringLiteral("/nitidez-aba-filtro2d.png"));
    // Sharpening steepens the block's edges.
    EXPECT_GT(variacaoDepois, variacaoAntes + variacaoAntes / 10) << variacaoAntes << " " << variacaoDepois;
    EXPECT_FALSE(rw->GetInteractor()->GetEnableRender()) << "the sharpened picture would be drawn over";
    rw->GetInteractor()->EnableRenderOn();
    // The tab not shown: the panel's controls are off the screen, nothing
    // is sharpened.
    abas->setCurrentIndex(abas->indexOf(aba) == 0 ? 1 : 0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(painel->getJanelaProp()->isVisible());
    b->renderJan();
    const long long semPainel = variacaoJanela(rw);
    emit b->barraRolagem()->sliderReleased();
    EXPECT_EQ(variacaoJanela(rw), semPainel);
    EXPECT_TRUE(rw->GetInteractor()->GetEnableRender());
    j.desligarPaineis();
}

// A volume whose origin is not 0 scrolls over its own slices.
TEST(ComandosPainel, ScrollCountsSlicesFromTheVolumesOrigin) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j, 0, 0.5, 64);
    f.imagem->SetOrigin(10, 20, 30);
    f.estudo->estagioImagem->Update();
    j.ligarPaineis();
    f.montarCortes();
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    ASSERT_TRUE(axial->corte());
    emit axial->barraRolagem()->sliderMoved(10);
    EXPECT_DOUBLE_EQ(axial->corte()->posicaoCorte(), 30 + 10 * 1.0);
    axial->atualizarScroll();
    EXPECT_EQ(axial->barraRolagem()->value(), 10);
    j.desligarPaineis();
}

TEST(ComandosPainel, ExpandingTwiceRestoresEveryHiddenPane) {
    prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j);
    j.ligarPaineis();
    f.estudo->disposicao = 3;
    CFormBuilder* sagital = j.builderDoLado(kLadoSagital);
    QList<QWidget*> visiveis;
    for (CFormBuilder* b : j.formBuilders())
        if (b != sagital && b->container()->isVisible()) visiveis << b->container();
    ASSERT_FALSE(visiveis.isEmpty());
    sagital->btnExpandir->click();
    EXPECT_EQ(f.estudo->disposicao, 502);
    EXPECT_TRUE(sagital->container()->isVisible());
    for (QWidget* w : visiveis) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(sagital->btnExpandir->toolTip(), "Restaurar");
    sagital->btnExpandir->click();
    EXPECT_EQ(f.estudo->disposicao, 3);  // the layout before, not the pane number
    for (QWidget* w : visiveis) EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(sagital->btnExpandir->toolTip(), "Expandir");
    j.desligarPaineis();
}

TEST(ComandosPainel, SlabTypeAndColourMapFollowTheirCombos) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    j.ligarPaineis();
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    ASSERT_TRUE(axial->cmbPan && axial->corte() && axial->corte()->mapper);
    const struct {
        int indice;
        int tipo;
    } slabs[] = {{1, VTK_IMAGE_SLAB_MAX}, {2, VTK_IMAGE_SLAB_SUM}, {3, VTK_IMAGE_SLAB_MIN}, {0, VTK_IMAGE_SLAB_MEAN}};
    for (const auto& s : slabs) {
        axial->cmbPan->setCurrentIndex(s.indice);
        EXPECT_EQ(axial->corte()->mapper->GetSlabType(), s.tipo) << s.indice;
    }
    ASSERT_TRUE(axial->cmbMapCor && axial->cmbMapCor->count() > 1);
    axial->cmbMapCor->setCurrentIndex(1);
    for (CCorte2d* v : {f.cortes->coronal, f.cortes->sagital, f.cortes->axial}) {
        ASSERT_TRUE(v);
        EXPECT_EQ(v->paleta, 1);
        EXPECT_NE(v->propriedadeImagem()->GetLookupTable(), nullptr);
    }
    // "Normal" gives the grey scale back to the three views.
    axial->cmbMapCor->setCurrentIndex(0);
    for (CCorte2d* v : {f.cortes->coronal, f.cortes->sagital, f.cortes->axial}) {
        EXPECT_EQ(v->paleta, 0);
        EXPECT_EQ(v->propriedadeImagem()->GetLookupTable(), nullptr);
    }
    j.desligarPaineis();
}

// "Salvar filtro 2d como...": the file asked for receives the axial view's
// 2D filter, which reads back into the views; a cancelled dialog writes nothing.
TEST(ComandosPainel, SaveThe2dFilterAsWritesTheAxialViewsFilter) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    j.ligarPaineis();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("meu.f2d"));
    vtkImageProperty* p = f.cortes->axial->propriedadeImagem();
    p->SetColorWindow(1234);
    p->SetColorLevel(321);
    f.cortes->axial->nitidez = 7;

    j.menuController(QStringLiteral("actionSalvar_filtro_2d_como"), QString());
    EXPECT_FALSE(QFile::exists(arquivo));
    roteiro.responderArquivo(arquivo);
    j.menuController(QStringLiteral("actionSalvar_filtro_2d_como"), QString());
    ASSERT_EQ(roteiro.arquivosSalvarPedidos.size(), 2);
    EXPECT_EQ(roteiro.arquivosSalvarPedidos.at(1).titulo, QStringLiteral("Salvar Filtro"));
    EXPECT_EQ(roteiro.arquivosSalvarPedidos.at(1).filtros, QStringList{QStringLiteral("Filtros 2d(*.f2d)")});
    const QList<QByteArray> linhas = lerArquivo(arquivo).split('\n');
    ASSERT_GE(linhas.size(), 7);
    EXPECT_EQ(linhas.at(0), QByteArray("1234.000000"));
    EXPECT_EQ(linhas.at(1), QByteArray("321.000000"));
    EXPECT_EQ(linhas.at(5), QByteArray("7"));
    p->SetColorWindow(10);
    f.cortes->axial->carregarFiltro2d(QFile::encodeName(arquivo).constData(), false);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 1234);
    // A folder that cannot be written to: false, and no file claimed.
    EXPECT_FALSE(j.salvarFiltro2dComo(pasta.filePath(QStringLiteral("nao/existe/f.f2d"))));
    CInteracaoUsuario::instalar(anterior);
    j.desligarPaineis();
}

// A gallery pane replaces its picture in the same render window, logs the
// routines' steps, and never renders at zero size.
TEST(ComandosPainel, GalleryPaneShowsOnePictureAtATime) {
    prepararPaineis();
    QUZ3dView j;
    QWidget galeria;
    galeria.setObjectName("widOutrasGaleria");
    CFormBuilder b;
    b.criarControles(0, "outras", &galeria, false);
    // The pane asks the window's study, as the window's own gallery does.
    b.definirEstudoJanela([&j] { return j.estudo(); });
    // Without a window the show routine only logs.
    b.mostrarJanImagens();
    EXPECT_EQ(b.janelaGaleria(), nullptr);
    // Without a study nothing is attached.
    b.addJanelaImagem("/nao/existe.jpg");
    EXPECT_EQ(b.lado(), 0);

    Fantasma f(&j);
    const QString foto = QDir(pastaPessoal()).filePath("foto.png");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(foto));
    b.addJanelaImagem(foto);
    EXPECT_EQ(b.lado(), 500);
    EXPECT_EQ(b.nome(), foto);
    EXPECT_TRUE(f.estudo->formBuilders.contains(&b));
    const int primeiro = b.renderWindow()->GetRenderers()->GetNumberOfItems();
    ASSERT_GT(primeiro, 0);
    vtkRenderer* antigo = b.renderWindow()->GetRenderers()->GetFirstRenderer();
    b.addJanelaImagem(foto);
    EXPECT_EQ(b.renderWindow()->GetRenderers()->GetNumberOfItems(), primeiro);
    EXPECT_NE(b.renderWindow()->GetRenderers()->GetFirstRenderer(), antigo);

    b.preparaJanImagens();
    QWidget* janela = b.janelaGaleria();
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->objectName(), "widOutras");
    EXPECT_EQ(galeria.parentWidget()->window(), janela);
    EXPECT_GE(b.janelaVTK()->width(), 10);
    janela->resize(100, 100);
    b.mostrarJanImagens();
    EXPECT_GE(janela->width(), 420);  // the window's minimum holds
    b.renderJan();
    const int* t = b.renderWindow()->GetSize();
    EXPECT_GT(t[0], 0);
    EXPECT_GT(t[1], 0);
    // Scrolling and expanding ignore the gallery pane.
    b.moverCorte(10);
    b.expandir();
    EXPECT_TRUE(b.janelaVTK()->isVisible());
    f.estudo->formBuilders.removeAll(&b);
    galeria.setParent(nullptr);
    delete janela;
}

// The gallery's own window ("widOutras") and the pane's container in it go
// with the builder that made them; made again, the first window goes.
TEST(ComandosPainel, TheGalleryWindowGoesWithItsBuilder) {
    prepararPaineis();
    QPointer<QWidget> primeira, segunda, container;
    {
        auto* galeria = new QWidget;
        galeria->setObjectName("widOutrasGaleria");
        container = galeria;
        CFormBuilder b;
        b.criarControles(0, "outras", galeria, false);
        b.preparaJanImagens();
        primeira = b.janelaGaleria();
        ASSERT_TRUE(primeira);
        b.preparaJanImagens();
        segunda = b.janelaGaleria();
        EXPECT_TRUE(primeira.isNull()) << "the earlier window stayed";
        ASSERT_TRUE(segunda);
        EXPECT_EQ(galeria->window(), segunda.data());
    }
    EXPECT_TRUE(segunda.isNull()) << "the window outlived its builder";
    EXPECT_TRUE(container.isNull());
}

// The cross-section pane's bar, left to right, and the settings its controls
// give; "ATM" picked on the direction combo forces the matrix to index 7.
TEST(ComandosPainel, CrossSectionControlsStoreTheirSettings) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    j.ligarPaineis();
    CFormBuilder* b = j.builderDoLado(kLadoCortes);
    ASSERT_TRUE(b->cmbCortesRelacao && b->cmbDirecao && b->cmbTamanhos && b->cmbPasso && b->spnPaginas);
    const std::pair<QWidget*, int> posicoes[] = {{b->lblEspessuraCortes, 93},
                                                 {b->cmbCortesEspessura, 151},
                                                 {b->lblProporcao, 220},
                                                 {b->cmbTamanhos, 279},
                                                 {b->cmbCortesRelacao, 407},
                                                 {b->cmbPasso, 532},
                                                 {b->cmbTipos, 634},
                                                 {b->cmbDirecao, 713},
                                                 {b->spnPaginas, 848},
                                                 {b->chkReposicionarCortes, 901},
                                                 {b->spnQtdPularNaPrimeira, 1108}};
    // Each at least at its place, in this order; a control whose text
    // needs more than its place is widened and the ones after it move
    // along, so none covers the next or is cut.
    const QWidget* anterior = nullptr;
    for (const auto& p : posicoes) {
        ASSERT_TRUE(p.first) << p.second;
        const std::string nome = p.first->objectName().toStdString();
        EXPECT_GE(p.first->x(), p.second) << nome;
        if (!p.first->isHidden()) {
            EXPECT_GE(p.first->width(), p.first->sizeHint().width()) << nome;
        }
        if (anterior) {
            EXPECT_GE(p.first->x(), anterior->x() + anterior->width()) << nome;
        }
        if (!p.first->isHidden()) anterior = p.first;
    }
    EXPECT_TRUE(b->spnQtdPularNaPrimeira->isHidden());
    EXPECT_EQ(b->cmbCortesRelacao->count(), 208);
    EXPECT_EQ(b->cmbCortesRelacao->currentText(), "1x1");
    EXPECT_EQ(b->cmbCortesRelacao->itemText(10), "6x11");
    EXPECT_EQ(b->cmbCortesRelacao->itemText(207), "14x14");
    EXPECT_EQ(b->cmbTamanhos->count(), 11);

    b->cmbCortesRelacao->setCurrentIndex(b->cmbCortesRelacao->findText("2x8"));
    b->cmbTamanhos->setCurrentIndex(b->cmbTamanhos->findText("50x70"));
    b->cmbPasso->setValue(2);
    QTest::keyClick(b->cmbPasso, Qt::Key_Return);  // applied on Return, not on each value
    ParametrosCortes p = b->parametrosCortes();
    EXPECT_EQ(p.linhas, 2);
    EXPECT_EQ(p.colunas, 8);
    EXPECT_EQ(p.largura, 50);
    EXPECT_EQ(p.altura, 70);
    EXPECT_DOUBLE_EQ(p.passo, 2);
    b->cmbCortesRelacao->setCurrentIndex(0);  // "Nenhum": no matrix
    EXPECT_EQ(b->parametrosCortes().linhas, 0);
    b->cmbDirecao->setCurrentIndex(2);
    EXPECT_EQ(b->cmbCortesRelacao->currentIndex(), 7);
    EXPECT_EQ(b->parametrosCortes().direcao, 2);
    EXPECT_EQ(b->parametrosCortes().linhas, 3);
    b->chkReposicionarCortes->click();
    EXPECT_TRUE(b->parametrosCortes().reposicionar);
    // A press on the matrix combo never opens its own list: the grid picker
    // opens, and closing it changes nothing.
    {
        AvisosGrade avisos;
        QTest::mouseClick(b->cmbCortesRelacao, Qt::LeftButton);
        ASSERT_NE(b->popupDimensoes, nullptr);
        b->popupDimensoes->hide();
    }
    EXPECT_EQ(b->popupDimensoes, nullptr);
    EXPECT_EQ(b->cmbCortesRelacao->currentIndex(), 7);
    j.desligarPaineis();
}

// The matrix is chosen on the grid picker the combo opens under itself: a
// cell selects the first item of its size (the preset before its twin),
// "Nenhum" selects no matrix, and a picker left open when its pane's
// builder goes away closes as a cancel that reaches no builder.
TEST(ComandosPainel, TheMatrixComboOpensTheGridPickerAndItsChoiceSelectsTheItem) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    j.ligarPaineis();
    CFormBuilder* b = j.builderDoLado(kLadoCortes);
    ASSERT_TRUE(b->cmbCortesRelacao);
    QComboBox* combo = b->cmbCortesRelacao;
    AvisosGrade avisos;
    const auto abrir = [&] {
        QTest::mouseClick(combo, Qt::LeftButton);
        return b->popupDimensoes;
    };
    const auto celula = [](CDimensionGridPopup* p, int linha, int coluna) {
        return p->celulas().at((linha - 1) * CDimensionGridPopup::kLado + coluna - 1);
    };
    const auto acesas = [](CDimensionGridPopup* p) {
        int n = 0;
        for (QToolButton* c : p->celulas()) n += c->property("selecionado").toBool();
        return n;
    };
    CDimensionGridPopup* p = abrir();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    // Under the combo, lighting its current "1x1"; a second press opens no second picker.
    const QPoint sob = combo->mapToGlobal(QPoint(0, combo->height()));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(p->y(), sob.y());
    EXPECT_EQ(p->x(), std::min(sob.x(), area.right() + 1 - p->width()));
    EXPECT_EQ(acesas(p), 1);
    EXPECT_EQ(abrir(), p);
    QTest::mouseClick(celula(p, 6, 11), Qt::LeftButton);
    EXPECT_EQ(b->popupDimensoes, nullptr);
    EXPECT_EQ(combo->currentIndex(), 10);
    EXPECT_EQ(b->parametrosCortes().linhas, 6);
    p = abrir();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(acesas(p), 66);
    QTest::mouseClick(celula(p, 2, 4), Qt::LeftButton);
    EXPECT_EQ(combo->currentIndex(), 3);
    p = abrir();
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnNenhum")), Qt::LeftButton);
    EXPECT_EQ(combo->currentText(), "Nenhum");
    // "Nenhum" has no size: one row and one column light.
    p = abrir();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(acesas(p), 1);
    QTest::mouseClick(celula(p, 14, 14), Qt::LeftButton);
    EXPECT_EQ(combo->currentIndex(), 207);
    QCoreApplication::processEvents();
    j.desligarPaineis();

    // A builder destroyed with its picker open.
    auto* sozinho = new CFormBuilder;
    QComboBox matriz;
    matriz.addItems({"Nenhum", "1x1", "2x2"});
    matriz.setCurrentIndex(1);
    sozinho->cmbCortesRelacao = &matriz;
    sozinho->abrirPopupDimensoes();
    QPointer<CDimensionGridPopup> aberto = sozinho->popupDimensoes;
    ASSERT_FALSE(aberto.isNull());
    ASSERT_TRUE(aberto->isVisible());
    delete sozinho;
    EXPECT_FALSE(!aberto.isNull() && aberto->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return aberto.isNull(); }, 2000));
    EXPECT_EQ(matriz.currentIndex(), 1);
}

// A pane pinned for the first time opens at (20, 20) with its own size;
// closing the window keeps its place and puts the pane back.
TEST(ComandosPainel, PinnedPaneOpensInItsOwnWindowAndComesBack) {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    cfg->definirOuvinte(&j);
    cfg->gravarValor("pin-2", QString(), false);
    CFormBuilder* b = j.builderDoLado(kLadoSagital);
    QWidget* principal = b->container()->window();
    const QSize tamanho = b->container()->size();
    b->btnPin->click();
    QWidget* pin = b->container()->window();
    ASSERT_NE(pin, principal);
    EXPECT_EQ(pin->pos(), QPoint(20, 20));
    EXPECT_EQ(pin->size(), tamanho);
    pin->close();
    EXPECT_EQ(b->container()->window(), principal);
    EXPECT_EQ(cfg->valor("pin-2").split(',').size(), 4);
    // The flag stays set: the next press only clears it.
    b->btnPin->click();
    EXPECT_EQ(b->container()->window(), principal);
    cfg->definirOuvinte(nullptr);
    delete pin;
}

// The wheel over a pane steps that pane's own slice: over the second axial
// pane and the smile pane it moves their slice, not the main axial one.
TEST(ComandosPainel, TheWheelOverAnExtraAxialPaneStepsThatPanesSlice) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    j.ligarPaineis();
    ASSERT_TRUE(mostrarJanela(j));
    for (int lado : {kLadoAxial2, kLadoAxial3}) {
        SCOPED_TRACE(lado);
        CFormBuilder* b = j.builderDoLado(lado);
        ASSERT_TRUE(b && b->janelaVTK());
        QWidget* painel = b->janelaVTK();
        // Shown as its layout shows it: a pane draws, and takes the wheel,
        // once it is on the screen.
        painel->parentWidget()->show();
        painel->show();
        QTest::qWait(200);
        CCorte2d* propria = f.estudo->cortes->buscarCorte(lado);
        CCorte2d* axial = f.estudo->cortes->axial;
        ASSERT_TRUE(propria && axial && propria != axial);
        const double antes = propria->posicaoCorte(), axialAntes = axial->posicaoCorte();
        const QPoint centro(painel->width() / 2, painel->height() / 2);
        for (int i = 0; i < 5; ++i) {
            QWheelEvent ev(QPointF(centro), QPointF(painel->mapToGlobal(centro)), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(painel, &ev);
        }
        EXPECT_NE(propria->posicaoCorte(), antes) << "the pane's own slice moved";
        EXPECT_DOUBLE_EQ(axial->posicaoCorte(), axialAntes) << "the main axial slice stayed";
    }
    j.desligarPaineis();
}

// The slice size combo of a slice pane frames the crop on the slices'
// crossing point; "Personalizado" asks for a size, which joins the list and
// frames; "Normal" gives the volume's extent back. The 3D pane's combo
// sets the render widget's proportion.
TEST(ComandosPainel, TheSliceSizeComboFramesTheCropAndShapesThe3dPane) {
    prepararPaineis();
    RoteiroInstalado r;
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    ASSERT_TRUE(axial && axial->cmbTamanhos);
    const double x = f.cortes->sagital->posicaoCorte(), y = f.cortes->coronal->posicaoCorte();
    const double* caixa = f.cortes->caixaRecorte;

    axial->cmbTamanhos->setCurrentIndex(axial->cmbTamanhos->findText(QStringLiteral("20x30")));
    EXPECT_TRUE(f.estudo->recorteLigado);
    EXPECT_DOUBLE_EQ(caixa[0], x - 10);
    EXPECT_DOUBLE_EQ(caixa[2], x + 10);
    EXPECT_DOUBLE_EQ(caixa[1], y - 15);
    EXPECT_DOUBLE_EQ(caixa[3], y + 15);

    // Asked and cancelled: the crop stays as it was.
    axial->cmbTamanhos->setCurrentIndex(axial->cmbTamanhos->findData(QStringLiteral("Personalizado")));
    ASSERT_EQ(r.roteiro.textosPedidos.size(), 1);
    EXPECT_EQ(r.roteiro.textosPedidos[0].titulo, QStringLiteral("Personalizado"));
    EXPECT_EQ(r.roteiro.textosPedidos[0].rotulo, QStringLiteral("Tamanho :"));
    EXPECT_DOUBLE_EQ(caixa[0], x - 10);
    // Answered: the size joins the list, is chosen and frames.
    r.roteiro.responderTexto(true, QStringLiteral("12x8"));
    axial->cmbTamanhos->setCurrentIndex(0);
    axial->cmbTamanhos->setCurrentIndex(axial->cmbTamanhos->findData(QStringLiteral("Personalizado")));
    EXPECT_EQ(axial->cmbTamanhos->currentText(), QStringLiteral("12x8"));
    EXPECT_DOUBLE_EQ(caixa[0], x - 6);
    EXPECT_DOUBLE_EQ(caixa[3], y + 4);

    axial->cmbTamanhos->setCurrentIndex(axial->cmbTamanhos->findText(QStringLiteral("Normal")));
    double b[6];
    f.imagem->GetBounds(b);
    EXPECT_DOUBLE_EQ(caixa[0], b[0]);
    EXPECT_DOUBLE_EQ(caixa[2], b[1]);
    EXPECT_DOUBLE_EQ(caixa[1], b[2]);
    EXPECT_DOUBLE_EQ(caixa[3], b[3]);

    CFormBuilder* tres = j.builderDoLado(kLado3d);
    tres->cmbTamanhos->setCurrentIndex(tres->cmbTamanhos->findText(QStringLiteral("30x70")));
    EXPECT_EQ(tres->janelaVTK()->maximumWidth(), int(std::lround(tres->janelaVTK()->height() * 30.0 / 70)));
    tres->cmbTamanhos->setCurrentIndex(tres->cmbTamanhos->findText(QStringLiteral("Normal")));
    EXPECT_GT(tres->janelaVTK()->maximumWidth(), tres->container()->width());
    EXPECT_TRUE(tres->container()->isVisible());
}

// In the English window the entry that asks for a size reads "Custom" and
// still asks and frames; what a capture of the cross-section pane stores is
// the one value "Personalizado", which older captures hold as well.
TEST(ComandosPainel, TheCustomSliceSizeReadsInTheInterfacesLanguageAndKeepsItsStoredValue) {
    prepararPaineis();
    const QString antes = configuracaoGlobal()->idioma;
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    RoteiroInstalado r;
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        Fantasma f(&j, 0, 1.0, 64);
        f.ligarMontado(j);
        CFormBuilder* axial = j.builderDoLado(kLadoAxial);
        CFormBuilder* cortes = j.builderDoLado(kLadoCortes);
        ASSERT_TRUE(axial && axial->cmbTamanhos && cortes && cortes->cmbTamanhos);
        for (CFormBuilder* b : {axial, cortes}) {
            EXPECT_EQ(b->cmbTamanhos->findText(QStringLiteral("Personalizado")), -1);
            EXPECT_EQ(b->cmbTamanhos->itemText(b->cmbTamanhos->findData(QStringLiteral("Personalizado"))),
                      QStringLiteral("Custom"));
        }
        const double x = f.cortes->sagital->posicaoCorte();
        r.roteiro.responderTexto(true, QStringLiteral("12x8"));
        axial->cmbTamanhos->setCurrentIndex(axial->cmbTamanhos->findText(QStringLiteral("Custom")));
        ASSERT_EQ(r.roteiro.textosPedidos.size(), 1);
        EXPECT_EQ(r.roteiro.textosPedidos[0].titulo, QStringLiteral("Custom"));
        EXPECT_EQ(axial->cmbTamanhos->currentText(), QStringLiteral("12x8"));
        EXPECT_DOUBLE_EQ(f.cortes->caixaRecorte[0], x - 6);

        {
            const QSignalBlocker b(cortes->cmbTamanhos);
            cortes->cmbTamanhos->setCurrentIndex(cortes->cmbTamanhos->findText(QStringLiteral("Custom")));
        }
        ConfigCortesCaptura c;
        ASSERT_TRUE(cortes->configCortesCaptura(c));
        EXPECT_EQ(c.tamanho, QStringLiteral("Personalizado"));
    }
    configuracaoGlobal()->idioma = antes;
}

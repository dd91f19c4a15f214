// The call-back interface: its operations with their signatures in their
// fixed slot order, and what the main window does for each.
#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CObliquoWidget.h"
#include "panels/CPanWidget.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

/// The slot of a virtual member function in its class's table of virtual
/// functions. Under the Itanium C++ ABI (GCC and Clang on Linux) a pointer
/// to a virtual member holds 1 plus the byte offset of its slot.
template <class F>
std::ptrdiff_t slotVirtual(F f) {
    // The member pointer is read as two words, the function part and the adjustment of `this`. An
    // ABI with another size stops the build here instead of yielding wrong slots.
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t partes[2];
    // A member pointer cannot be cast to an integer, so its bytes are copied out.
    std::memcpy(partes, &f, sizeof partes);
    // The low bit tells the two kinds apart. The -1 equals no index of the slot table, so an
    // operation that stopped being virtual fails its row.
    if ((partes[0] & 1) == 0) return -1;  // not virtual
    // With 8-byte pointers the third virtual function lies at byte 16 and is held as 17: (17 - 1)
    // / 8 = 2.
    return (partes[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

/// A study with a slice-view set and an element list, current while it lives.
struct EstudoAberto {
    // Declared before the slice views, which are built on its address; members are destroyed in
    // reverse, so the study also outlives them.
    CVolumeCTR estudo;
    CCortesMPR cortes{&estudo};
    /// The window the study was handed to: `para`, else its listener if
    /// that is a window.
    QPointer<QUZ3dView> janela;
    explicit EstudoAberto(IEventListener* ouvinte, QUZ3dView* para = nullptr)
        : janela(para ? para : dynamic_cast<QUZ3dView*>(ouvinte)) {
        // The global configuration now points into this object, so only one such study should be
        // alive at a time; the destructor sets the pointer back to null.
        configuracaoGlobal()->volumeAtual = &estudo;
        if (janela) entregarEstudoJanela(*janela, &estudo);
        // Set after the hand-over, so the listener given here is the one that stands, even when it
        // is not the window that received the study.
        estudo.setListener(ouvinte);
        estudo.cortes = &cortes;
    }
    // Unhooks the slice views, the global pointer and the window while the members still exist.
    // The window is held in a QPointer, so one destroyed earlier reads as null and is skipped.
    ~EstudoAberto() {
        estudo.cortes = nullptr;
        configuracaoGlobal()->volumeAtual = nullptr;
        if (janela) entregarEstudoJanela(*janela, nullptr);
    }
};

}  // namespace

// Every caller is compiled against the slot order: each operation, with the
// signature given here, must stay in its slot.
TEST(IEventListener, OperationsStandInTheirSlotsWithTheirSignatures) {
    using L = IEventListener;
    // A row's index is the slot it expects: atorAdicionado is 0, and the two setCursorCorte
    // overloads are 17 and 18. The cast picks the overload and fails to compile when a signature
    // changes. A virtual function put ahead of the others, a destructor included, would shift all
    // the rows after it.
    const struct {
        const char* nome;
        std::ptrdiff_t slot;
    } operacoes[] = {
#define OP(nome, tipo) {#nome, slotVirtual(static_cast<tipo>(&L::nome))}
        OP(atorAdicionado, void(L::*)(CAtor*)),
        OP(PontoSelecionado, void(L::*)(int, int)),
        OP(objetoSelecionado, void(L::*)(int, int)),
        OP(empilhaLog, void(L::*)(QString*)),
        OP(addLog, void(L::*)(QString, int)),
        OP(solicitaCalibragem, void(L::*)(double)),
        OP(showMessage, void(L::*)(QString, QString, QString)),
        OP(mensagemTrayIcon, void(L::*)(QString, QString, QString)),
        OP(setVisualizacao, void(L::*)(int)),
        OP(ativaPosicaoGUI, void(L::*)(CFases*)),
        OP(objetoAdicionado, void(L::*)(int, int)),
        OP(contextMenuVTK, void(L::*)(int)),
        OP(addGaleria, void(L::*)(QString)),
        OP(salvarImagemAtual, void(L::*)(int)),
        OP(isPanVisible, bool(L::*)()),
        OP(is3dVisible, bool(L::*)()),
        OP(isCortesVisible, bool(L::*)()),
        OP(setCursorCorte, void(L::*)(int, vtkRenderWindow*)),
        OP(setCursorCorte, void(L::*)(int)),
        OP(trocaCorHistograma, void(L::*)()),
        OP(disparaAcao, void(L::*)(int)),
        OP(novoExibirPan, void(L::*)(int)),
        OP(atualizarCanaisFastPan, void(L::*)()),
        OP(duploClick, void(L::*)(int)),
        OP(atualizaSBR, void(L::*)()),
        OP(alternaTipoFiltro, void(L::*)(int)),
        OP(atualizaWL, void(L::*)()),
        OP(notificarMouseMoveAngulacaoMPR, void(L::*)()),
        OP(setContainer, void(L::*)(int)),
        OP(reabrir, void(L::*)(const char*)),
        OP(fechaProgresso, void(L::*)()),
        OP(getOption, bool(L::*)(int)),
        OP(ligarRastreamento, void(L::*)()),
        OP(atualizarControles, void(L::*)()),
        OP(setDisposicao, void(L::*)(int)),
        OP(setFerramentaDescricao, void(L::*)(CDescricao*, CRegiao*)),
        OP(atualizaCameraSolumbra, void(L::*)()),
        OP(atualizaDatasetSolumbra, void(L::*)()),
        OP(atualizaCropSolumbra, void(L::*)(CCrop*)),
        OP(isMprAngleOnReleaseEnabled, bool(L::*)()),
        OP(menuController, void(L::*)(QString, QString)),
        OP(teclaVTK, void(L::*)(int, int)),
        OP(syncMandibularCanalDisplayFromActor, void(L::*)(int)),
        OP(atualizaFrmAngulacao, void(L::*)()),
#undef OP
    };
    // A row lost in the middle shifts the later ones against their index, but losing the last one
    // would show only in this count.
    ASSERT_EQ(std::size(operacoes), 44u);
    for (std::size_t i = 0; i < std::size(operacoes); ++i)
        EXPECT_EQ(operacoes[i].slot, static_cast<std::ptrdiff_t>(i)) << operacoes[i].nome;
    // The interface is abstract and the window is its implementation.
    EXPECT_TRUE(std::is_abstract<IEventListener>::value);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((std::is_base_of<IEventListener, QUZ3dView>::value));
    // Not abstract means that the window, with its bases, implements each pure operation of the
    // interface.
    EXPECT_FALSE(std::is_abstract<QUZ3dView>::value);
}

// The calls go through the interface pointer, as a study would make them, and the results are read
// from the panels themselves.
TEST(IEventListener, ElementsGalleryLogAndLandmarksReachTheirPanels) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    IEventListener* o = &j;
    // Every element appended to the study's list reaches the panel as row
    // i = element i; a placed object's row (type 16) is there but hidden.
    ozra::teste::Fantasma f(&j);
    CListaElementos& l = *f.estudo->elementos;
    CElementosWidget* painel = j.ui->widElementos;
    auto* objeto = new CAtor;
    objeto->tipo = 16;
    auto* canal = new CAtor;
    canal->tipo = 4;
    l.adicionar(objeto);
    o->atorAdicionado(nullptr);
    o->atorAdicionado(objeto);  // told twice: one row all the same
    // No atorAdicionado call follows this one, so the canal's row has to come from the list's own
    // notice to the window.
    l.adicionar(canal);
    ASSERT_EQ(painel->quantidadeAtores(), l.elementos.size());
    // The indices are looked up, not taken as 0 and 1, so the checks hold even if the list had
    // elements before.
    const int iObjeto = l.elementos.indexOf(objeto), iCanal = l.elementos.indexOf(canal);
    EXPECT_TRUE(painel->itemAtor(iObjeto)->isHidden());
    EXPECT_FALSE(painel->itemAtor(iCanal)->isHidden());
    EXPECT_EQ(painel->linhaAtual(), iCanal);

    o->addGaleria("/p/cap1.jpg");
    o->addGaleria("/p/cap2.jpg");
    EXPECT_EQ(j.ui->widGaleria->imagens(), QStringList({"/p/cap1.jpg", "/p/cap2.jpg"}));

    o->addLog("linha 1", 0);
    // The second argument differs between the two calls (0 and 7) and must affect neither the text
    // nor the order of the lines.
    o->addLog("linha 2", 7);
    EXPECT_EQ(j.ui->widAvaliacao->log(), QStringList({"linha 1", "linha 2"}));

    o->PontoSelecionado(0, 3);
    EXPECT_EQ(j.ui->widFiltros3d->pontoAtual(), 0);
    EXPECT_EQ(j.ui->widFiltros3d->seqPontoAtual(), 3);

    // The current row is first moved away from the canal, which was already current; otherwise the
    // selection below would prove nothing.
    painel->setLinhaAtual(iObjeto);
    o->objetoSelecionado(kSelecaoElemento, iCanal);
    EXPECT_EQ(painel->linhaAtual(), iCanal);
    EXPECT_EQ(painel->linhasSelecionadas(), QList<int>{iCanal});
    // The "no element" value empties the selection instead of being taken as a row index.
    o->objetoSelecionado(kSelecaoElemento, kSelecaoNenhumElemento);
    EXPECT_TRUE(painel->linhasSelecionadas().isEmpty());
}

TEST(IEventListener, SinglePaneDisplayAndSavedViewStatesShowTheirContainers) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    IEventListener* o = &j;
    j.show();
    // isVisibleTo(&j) tells whether a container is hidden on its own account or by a parent below
    // the window, whatever the state of the window itself.
    o->objetoSelecionado(kSelecaoPainel, kLadoSagital);
    for (QWidget* w : {j.ui->wid3d, j.ui->widCoro, j.ui->widAxi, j.ui->widPan, j.ui->widAtm})
        EXPECT_FALSE(w->isVisibleTo(&j)) << w->objectName().toStdString();
    EXPECT_TRUE(j.ui->widSagi->isVisibleTo(&j));
    // Pane 8 lives in the coronal container, which comes back with it.
    o->objetoSelecionado(kSelecaoPainel, kLadoCortes);
    EXPECT_TRUE(o->isCortesVisible());
    EXPECT_FALSE(j.ui->widSagi->isVisibleTo(&j));
    // An unknown pane hides them all.
    o->objetoSelecionado(kSelecaoPainel, 77);
    EXPECT_FALSE(o->isCortesVisible());
    EXPECT_FALSE(j.ui->widCoro->isVisibleTo(&j));

    // State 26 brings up the widAtm container without the 3D one. State 27 then shows the four
    // containers listed below, but not the panoramic one.
    o->setVisualizacao(26);
    EXPECT_TRUE(j.ui->widAtm->isVisibleTo(&j));
    EXPECT_FALSE(o->is3dVisible());
    o->setVisualizacao(27);
    for (QWidget* w : {j.ui->wid3d, j.ui->widCoro, j.ui->widSagi, j.ui->widAxi}) EXPECT_TRUE(w->isVisibleTo(&j));
    EXPECT_TRUE(o->is3dVisible());
    EXPECT_FALSE(o->isPanVisible());
    // Shown directly, without a view state: isPanVisible() has to answer from the container
    // itself, not from the last code set.
    j.ui->widPan->show();
    EXPECT_TRUE(o->isPanVisible());
}

TEST(IEventListener, OptionsTrackingAndFixedAnswers) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    IEventListener* o = &j;
    // Only a checkable QAction can be checked, so this comes before setChecked. The two actions
    // then get opposite states, so that swapped option numbers would fail.
    j.ui->actionCentralizar_Ponto_Atual->setCheckable(true);
    j.ui->actionAplicar_Plano_automaticamente->setCheckable(true);
    j.ui->actionCentralizar_Ponto_Atual->setChecked(true);
    j.ui->actionAplicar_Plano_automaticamente->setChecked(false);
    EXPECT_TRUE(o->getOption(0));
    EXPECT_FALSE(o->getOption(1));
    j.ui->actionAplicar_Plano_automaticamente->setChecked(true);
    EXPECT_TRUE(o->getOption(1));
    // An option number without an action answers false, even while both actions are checked.
    EXPECT_FALSE(o->getOption(2));
    EXPECT_FALSE(o->isMprAngleOnReleaseEnabled());

    // A double click in the cross-section pane does nothing.
    j.show();
    o->duploClick(8);
    EXPECT_TRUE(j.ui->wid3d->isVisibleTo(&j));

    // Tracking is switched on by way of the MPR button: the call must make it emit pressed exactly
    // once.
    QSignalSpy mpr(j.ui->btnMpr, &QToolButton::pressed);
    o->ligarRastreamento();
    EXPECT_EQ(mpr.count(), 1);
}

TEST(IEventListener, SystemLogShowsDiagnosticsOnlyOnceSwitchedOn) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    CInteracaoUsuarioRoteiro r;
    // The scripted interaction is installed globally and records messages instead of showing them.
    // It lives on this test's stack, so it has to be uninstalled before the test returns.
    CInteracaoUsuario::instalar(&r);
    QString texto = "diagnostico";
    j.empilhaLog(&texto);
    EXPECT_TRUE(r.mostradas.isEmpty());
    j.ativarLog_do_sistema();
    j.empilhaLog(&texto);
    // A null text must be ignored: of the three calls, only the second leaves a message.
    j.empilhaLog(nullptr);
    // Uninstalled before the checks, because a failing ASSERT returns at once and would leave the
    // global pointer on a dead object.
    CInteracaoUsuario::instalar(nullptr);
    ASSERT_EQ(r.mostradas.size(), 1);
    EXPECT_EQ(r.mostradas[0].texto, "diagnostico");
    // The text is passed by pointer and still belongs to the caller, who must find it unchanged.
    EXPECT_EQ(texto, "diagnostico");
}

TEST(IEventListener, CursorCodesOnTheWindowAndTheViewWidget) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    IEventListener* o = &j;
    QWidget* vtk3d = j.builderDoLado(kLado3d)->janelaVTK();
    // The codes with the cursor that the window itself must take when no render window is given.
    // Code 0 stands last, so the loop ends on the arrow, which the checks after it start from.
    const struct {
        int codigo;
        Qt::CursorShape janela;
    } casos[] = {
        {1, Qt::ClosedHandCursor}, {2, Qt::OpenHandCursor},   {12, Qt::SizeVerCursor},   {13, Qt::SizeHorCursor},
        {14, Qt::SizeAllCursor},   {15, Qt::BlankCursor},     {16, Qt::SizeFDiagCursor}, {17, Qt::SizeBDiagCursor},
        {18, Qt::CrossCursor},     {24, Qt::ForbiddenCursor}, {0, Qt::ArrowCursor},
    };
    for (const auto& c : casos) {
        o->setCursorCorte(c.codigo, nullptr);
        EXPECT_EQ(j.cursor().shape(), c.janela) << c.codigo;
    }
    // An unknown code changes nothing.
    o->setCursorCorte(55, nullptr);
    EXPECT_EQ(j.cursor().shape(), Qt::ArrowCursor);
    // 89: the pointing hand on the 3D pane's widget only.
    o->setCursorCorte(89, nullptr);
    EXPECT_EQ(vtk3d->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(j.cursor().shape(), Qt::ArrowCursor);
    // Code 90 undoes 89: the 3D widget gets its arrow back.
    o->setCursorCorte(90, nullptr);
    EXPECT_EQ(vtk3d->cursor().shape(), Qt::ArrowCursor);
    // 91 twice: the rotate cursor on both, the leave watch marked once, and
    // leaving the widget brings the arrow back.
    o->setCursorCorte(91, nullptr);
    o->setCursorCorte(91, nullptr);
    EXPECT_NE(vtk3d->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(vtk3d->property("cursorLeaveWatched").toBool());
    QEvent sair(QEvent::Leave);
    // sendEvent delivers at once and through the widget's event filters, so the cursor can be
    // checked without running the event loop.
    QCoreApplication::sendEvent(vtk3d, &sair);
    EXPECT_EQ(vtk3d->cursor().shape(), Qt::ArrowCursor);
}

TEST(IEventListener, ContainersGoBackToTheirSplitterRows) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    IEventListener* o = &j;
    QSplitter* superior = j.linhaSuperior();
    QSplitter* inferior = j.linhaInferior();
    ASSERT_TRUE(superior && inferior);
    ASSERT_EQ(j.ui->widCoro->parentWidget(), inferior);
    // As a pin window would take it, then hand it back.
    j.ui->widSagi->setParent(nullptr);
    o->setContainer(2);
    EXPECT_EQ(j.ui->widSagi->parentWidget(), inferior);
    EXPECT_EQ(inferior->indexOf(j.ui->widSagi), 0);
    j.ui->widCoro->setParent(nullptr);
    o->setContainer(1);
    EXPECT_EQ(inferior->indexOf(j.ui->widCoro), inferior->count() - 1);
    EXPECT_EQ(j.ui->widCoro->parentWidget(), inferior);
    o->setContainer(4);
    EXPECT_EQ(superior->indexOf(j.ui->widPan), 0);
    // The 3D pane goes to the front of the top row even from its end.
    superior->addWidget(j.ui->wid3d);
    o->setContainer(0);
    EXPECT_EQ(superior->indexOf(j.ui->wid3d), 0);
    // A pane without a row is left where it is.
    QWidget* antes = j.ui->widAtm->parentWidget();
    o->setContainer(9);
    EXPECT_EQ(j.ui->widAtm->parentWidget(), antes);
}

TEST(IEventListener, ThreeDScrollBarCopiesTheCurrentSliceView) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    EstudoAberto e(&j);
    QScrollBar* sagital = j.builderDoLado(kLadoSagital)->barraRolagem();
    QScrollBar* tres = j.builderDoLado(kLado3d)->barraRolagem();
    // Values that the 3D bar would not have by itself, so that finding 180 and 42 there proves the
    // copy.
    sagital->setRange(0, 180);
    sagital->setValue(42);
    QSignalSpy mudou(tres, &QScrollBar::valueChanged);
    // With view 0 there is no slice bar to copy: the maximum is 99, not the sagittal 180. View 2
    // then takes over the sagittal bar's range and position.
    e.estudo.vistaAtual = 0;
    j.atualizaSBR();
    EXPECT_EQ(tres->maximum(), 99);
    e.estudo.vistaAtual = 2;
    j.atualizaSBR();
    EXPECT_EQ(tres->maximum(), 180);
    EXPECT_EQ(tres->value(), 42);
    // The 3D bar has to follow silently; a valueChanged signal would reach whatever is connected
    // to it as if the user had scrolled.
    EXPECT_EQ(mudou.count(), 0);
}

TEST(IEventListener, CanalWidgetFollowsTheCanalElementsVisibility) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    EstudoAberto e(&j);
    auto* canalWidget = j.findChild<MandibularCanalWidget*>("MandibularCanalWidget");
    ASSERT_TRUE(canalWidget);
    ASSERT_TRUE(e.estudo.elementos);
    CAtor canal, outro;
    // The canal is told from other elements by its name, and a status of 0 means shown while 1
    // means hidden. Both actors live on the stack and are appended straight to the inner list, at
    // index 0 and 1.
    canal.nome = "canal mandibular D";
    canal.status = 1;
    outro.nome = "Implante";
    outro.status = 1;
    e.estudo.elementos->elementos << &canal << &outro;
    const auto exibido = [&] { return canalWidget->controlador().estado().visible; };
    // Another element and an index outside the list leave the canal's flag.
    ASSERT_FALSE(exibido());
    j.syncMandibularCanalDisplayFromActor(1);
    EXPECT_FALSE(exibido());
    j.syncMandibularCanalDisplayFromActor(5);
    EXPECT_FALSE(exibido());
    // Changing the status does nothing by itself; the widget's flag follows when the canal's index
    // is synchronised.
    canal.status = 0;
    j.syncMandibularCanalDisplayFromActor(0);
    EXPECT_TRUE(exibido());
    // The other element has status 1, yet synchronising it must not hide the canal that is now
    // shown.
    j.syncMandibularCanalDisplayFromActor(1);
    EXPECT_TRUE(exibido());
    canal.status = 1;
    j.syncMandibularCanalDisplayFromActor(0);
    EXPECT_FALSE(exibido());
    // The elements are this test's.
    e.estudo.elementos->elementos.clear();
}

TEST(IEventListener, DoubleClickOnTheAxialPaneEndsTheArchCurve) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    EstudoAberto e(&j);
    // The set's tool is its axial view's.
    j.ligarPaineis();
    // Ending the curve is seen through the generate button of the oblique panel, which the window
    // presses on the user's behalf.
    QSignalSpy gerar(j.ui->widPanWidget->obliquo()->ui->btnPanGerar, &QPushButton::pressed);
    // Both conditions are needed: pane 3 with tool 2 does nothing, pane 3 with tool 4 presses the
    // button once, and pane 2 with tool 4 adds no second press.
    e.cortes.setFerramenta(2);
    j.duploClick(3);
    EXPECT_EQ(gerar.count(), 0);
    e.cortes.setFerramenta(4);
    j.duploClick(3);
    EXPECT_EQ(gerar.count(), 1);
    j.duploClick(2);
    EXPECT_EQ(gerar.count(), 1);
    // The panels are disconnected while the study and its slice views still exist; both go at the
    // end of the test, before the window.
    j.desligarPaineis();
}

TEST(IEventListener, OptionsButtonOfAPaneAsksTheWindowForItsContextMenu) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    // Records the pane codes in the order they arrive; the other operations are left to the empty
    // listener. It is declared outside the block below, so it outlives the study that points to
    // it.
    struct Espiao : ozra::teste::OuvinteVazio {
        QList<int> menus;
        void contextMenuVTK(int lado) override { menus << lado; }
    } espiao;
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    // Without a study there is no listener to ask, so the button must do nothing.
    emit axial->btnContexto->pressed();
    EXPECT_TRUE(espiao.menus.isEmpty());
    {
        // The window gets the study, but the spy is the study's listener, so the menu request is
        // seen to go through the study and not straight to the window.
        EstudoAberto e(&espiao, &j);
        for (int lado : {3, 101, 2}) emit j.builderDoLado(lado)->btnContexto->pressed();
    }
    EXPECT_EQ(espiao.menus, QList<int>({3, 101, 2}));
}

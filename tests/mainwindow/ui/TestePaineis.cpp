// The view panes: each builder's render widget, scroll bar, tool column and
// top bar, the gallery pane, which panes filter their widget's events, and
// the attach of the panes to a phantom study (its 3D view and slice views),
// seen in the pixels of each pane.
#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/ParametrosImagem2d.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/ApoioVista3d.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <memory>
#include <vector>

using namespace ozra::teste;

namespace {

/// The width a bar control needs: its text's, or for a picture-only button
/// its picture's (the button keeps the size its picture was drawn for).
int larguraNecessaria(const QWidget* w) {
    // The cast gives null for labels, combo boxes and spin boxes, so those, like buttons that
    // carry text, fall through to the size hint below.
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->text().isEmpty()) return b->iconSize().width();
    return w->sizeHint().width();
}

// One expected button of a tool column: its object name, its top edge inside the column and
// whether it is offered. Left edge and size are the same for the whole column, so {"btnEspelhar",
// 28, true} stands for the rectangle (0, 28, 24, 24), not hidden. Buttons that exist but are
// hidden need an entry too, with visivel false.
struct Posicao {
    const char* nome;
    int y;
    bool visivel;
};

/// How many slots a signal of `objeto` reaches (QObject keeps the count
/// protected; a member pointer named through a derived class reads it).
struct AcessoReceptores : QObject {
    using QObject::receivers;
};
// `sinal` has to come from the SIGNAL() macro, because QObject::receivers() expects the code
// character that the macro puts before the signature.
int receptores(const QObject* objeto, const char* sinal) {
    // The using declaration makes the name accessible but the member still belongs to QObject, so
    // the pointer has the type int (QObject::*)(const char*) const. It can therefore be applied to
    // any QObject without casting the object to AcessoReceptores.
    int (QObject::*contar)(const char*) const = &AcessoReceptores::receivers;
    return (objeto->*contar)(sinal);
}

/// The object a VTK pointer holds (the views' style class is private to them).
vtkObjectBase* objetoVtk(const vtkSmartPointerBase& p) {
    return p.GetPointer();
}
// Overload for plain pointers, such as the one GetInteractorStyle() returns. With both overloads a
// test can compare a view's smart pointer with the interactor's style by address, without naming
// the style's type.
vtkObjectBase* objetoVtk(vtkObjectBase* p) {
    return p;
}

/// Direct children of `pai` of type W, by object name.
template <class W>
QStringList nomesFilhos(QWidget* pai) {
    QStringList r;
    // Qt lists children in the order they were added, unless one is raised or lowered. The top bar
    // tests compare this order as it comes; conferirColuna sorts the names first.
    for (W* w : pai->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly)) r << w->objectName();
    return r;
}

// Checks a tool column in both directions: the loop finds the expected buttons and their places,
// and the name comparison at the end fails on a button that is not in `esperado`. A failed ASSERT
// leaves this helper but not the test that called it, so the messages carry the pane's number.
void conferirColuna(CFormBuilder* b, const std::vector<Posicao>& esperado) {
    ASSERT_TRUE(b->wgToolBar);
    QStringList nomes;
    for (const Posicao& p : esperado) {
        nomes << p.nome;
        auto* botao = b->wgToolBar->findChild<QToolButton*>(p.nome, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(botao) << b->lado() << " " << p.nome;
        EXPECT_EQ(botao->geometry(), QRect(0, p.y, 24, 24)) << b->lado() << " " << p.nome;
        // isHidden() tells whether the button itself was hidden. isVisible() would be false for
        // all of them here, as the callers do not show the window.
        EXPECT_EQ(!botao->isHidden(), p.visivel) << b->lado() << " " << p.nome;
        EXPECT_EQ(botao->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(botao->toolTip().isEmpty());
    }
    // Hidden buttons are children as well and appear in this list. Sorting both lists makes the
    // creation order irrelevant, while an extra or a doubled button still changes the result.
    QStringList reais = nomesFilhos<QToolButton>(b->wgToolBar);
    reais.sort();
    nomes.sort();
    EXPECT_EQ(reais, nomes) << b->lado();
}

}  // namespace

// Runs through the panes by number and compares the column, the fixed sizes and the nesting of the
// layouts with a table. The window is not shown and no study is attached, so this is the state the
// constructor leaves.
TEST(Paineis, ToolColumnsHoldEachPanesButtonsAtTheirPlaces) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    // Shared by panes 1 and 2. The hidden capture buttons still have places of their own below the
    // visible ones, in the same 28 pixel steps.
    const std::vector<Posicao> fatia12 = {{"btnExpandir", 0, true},      {"btnEspelhar", 28, true},
                                          {"btnFatiar3d", 56, true},     {"btnContexto", 84, true},
                                          {"btnSalvar", 112, false},     {"btnSalvarHD", 140, false},
                                          {"btnPrintScreen", 168, false}};
    // Shared by panes 101, 103 and 203. Here the two save buttons come first and are offered, and
    // there is no btnPrintScreen.
    const std::vector<Posicao> extras = {{"btnSalvar", 0, true},     {"btnSalvarHD", 28, true},
                                         {"btnExpandir", 56, true},  {"btnEspelhar", 84, true},
                                         {"btnFatiar3d", 112, true}, {"btnContexto", 140, true}};
    // The steps are not uniform in pane 0: after the first button at 0 and the second at 28 the
    // column goes on by 26 (54, 80 and so on to 340), then by 28 again (368, 396). With buttons 24
    // high that leaves gaps of 2 or 4 pixels.
    const struct {
        int lado;
        std::vector<Posicao> botoes;
    } casos[] = {
        {0,
         {{"btnExpandir", 0, true},
          {"btn3dFrente", 28, true},
          {"btn3dAtras", 54, true},
          {"btn3dCima", 80, true},
          {"btn3dAbaixo", 106, true},
          {"btn3dEsquerda", 132, true},
          {"btn3dDireita", 158, true},
          {"btn3dEsquerda45", 184, true},
          {"btn3dDireita45", 210, true},
          {"btnRecorte3d", 236, true},
          {"btnRecortePolyData", 262, true},
          {"btnPan3d", 288, true},
          {"btnFlipar", 314, true},
          {"btnSalvar", 340, false},
          {"btnSalvarHD", 368, false},
          {"btnPrintScreen", 396, false}}},
        {1, fatia12},
        {2, fatia12},
        {3,
         {{"btnExpandir", 0, true},
          {"btnEspelhar", 28, true},
          {"btnEspelhar2", 56, true},
          {"btnFatiar3d", 84, true},
          {"btnContexto", 112, true},
          {"btnSalvar", 140, false},
          {"btnSalvarHD", 168, false},
          {"btnPrintScreen", 196, false}}},
        {4,
         {{"btnExpandir", 0, true},
          {"btnEditarCurvaPan", 28, true},
          {"btnSalvar", 56, false},
          {"btnSalvarHD", 84, false}}},
        {8,
         {{"btnSalvar", 0, true}, {"btnSalvarHD", 28, true}, {"btnSalvaVideo", 56, true}, {"btnExpandir", 84, true}}},
        {101, extras},
        {103, extras},
        {203, extras},
    };
    for (const auto& c : casos) {
        CFormBuilder* b = j.builderDoLado(c.lado);
        ASSERT_TRUE(b) << c.lado;
        conferirColuna(b, c.botoes);
        // Equal minimum and maximum fix the column's width; the top bar's height is fixed in the
        // same way at 21, one pixel more than the 20 of its controls.
        EXPECT_EQ(b->wgToolBar->minimumWidth(), 24);
        EXPECT_EQ(b->wgToolBar->maximumWidth(), 24);
        EXPECT_EQ(b->wgBarraTopo->minimumHeight(), 21);
        EXPECT_EQ(b->wgBarraTopo->maximumHeight(), 21);
        // The column ends the main row, the bar is the top row's only item.
        // (The coronal container also holds the cross-section pane.)
        QLayout* externo = b->container()->layout();
        // The outer layout holds two nested layouts, the top row at 0 and the main row at 1.
        // itemAt(i)->layout() is null when the item is a widget, hence the check of both before
        // their names are read.
        ASSERT_TRUE(externo);
        QLayout* topo = externo->itemAt(0)->layout();
        QLayout* principal = externo->itemAt(1)->layout();
        ASSERT_TRUE(principal && topo);
        EXPECT_EQ(topo->objectName(), "hltopo");
        EXPECT_EQ(principal->objectName(), "hl3d");
        EXPECT_EQ(principal->itemAt(principal->count() - 1)->widget(), b->wgToolBar);
        EXPECT_EQ(topo->count(), 1);
        EXPECT_EQ(topo->itemAt(0)->widget(), b->wgBarraTopo);
    }
    // A hidden capture button keeps its connection to the capture slot.
    EXPECT_GT(receptores(j.builderDoLado(kLadoSagital)->btnSalvar, SIGNAL(pressed())), 0);
}

// Two builders get the same number and name and differ in their host widget, whose object name is
// set before criarControles runs. One host ends up with a scroll bar, a tool column and a top bar,
// the other with a bare render widget.
TEST(Paineis, PictureAndGalleryPanesOfPaneZero) {
    ozra::teste::prepararPaineis();
    QWidget outras, galeria;
    outras.setObjectName("widOutras");
    galeria.setObjectName("widOutrasGaleria");
    // Declared after the host widgets, so that the builders are destroyed before the widgets they
    // built their controls in.
    CFormBuilder bOutras, bGaleria;
    bOutras.criarControles(0, "outras", &outras, false);
    bGaleria.criarControles(0, "outras", &galeria, false);

    conferirColuna(&bOutras, {{"btnExpandir", 0, true},
                              {"btnSalvar", 28, false},
                              {"btnSalvarHD", 56, false},
                              {"btnPrintScreen", 84, false}});
    EXPECT_EQ(bOutras.renderWindow()->GetRenderers()->GetNumberOfItems(), 0);
    EXPECT_TRUE(outras.findChild<QScrollBar*>("sb"));
    EXPECT_TRUE(bOutras.janelaVTK()->acceptDrops());

    EXPECT_TRUE(bGaleria.painelGaleria());
    EXPECT_FALSE(bOutras.painelGaleria());
    // findChild searches the whole tree under the host, so these three checks rule the controls
    // out at any depth.
    EXPECT_FALSE(galeria.findChild<QScrollBar*>("sb"));
    EXPECT_FALSE(galeria.findChild<QWidget*>("wgToolBar"));
    EXPECT_FALSE(galeria.findChild<QWidget*>("wgBarraTopo"));
    EXPECT_EQ(bGaleria.renderWindow()->GetRenderers()->GetNumberOfItems(), 0);
    EXPECT_FALSE(bGaleria.janelaVTK()->acceptDrops());
    EXPECT_EQ(bGaleria.janelaVTK()->styleSheet(), "border: 0px;");
    EXPECT_EQ(bGaleria.janelaVTK()->objectName(), "janelaVTK_0");
    // Nothing is compared afterwards: the check is that a render call on a window without
    // renderers returns normally.
    bGaleria.renderJan();
}

TEST(Paineis, OnlyTheThreeMainSlicePanesFilterTheirRenderWidget) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    for (CFormBuilder* b : j.formBuilders()) {
        const bool filtra = ladoCortePrincipal(b->lado());
        EXPECT_EQ(b->objetosObservados().contains(b->janelaVTK()), filtra) << b->lado();
        // Counting as well as searching shows that nothing else is watched at this point. The
        // count holds before a study is attached; afterwards the three main slice panes also watch
        // their thickness box.
        EXPECT_EQ(b->objetosObservados().size(), filtra ? 1 : 0) << b->lado();
    }
    EXPECT_EQ(j.formBuilderForLado(kLadoCortes), j.builderDoLado(kLadoCortes));
    // The two lookups differ: builderDoLado gives a builder for 101, 103 and 203, while
    // formBuilderForLado answers null for them.
    for (int lado : {101, 103, 203, 5}) EXPECT_EQ(j.formBuilderForLado(lado), nullptr) << lado;
    // The panoramic and axial panes know the cross-section pane.
    EXPECT_EQ(j.builderDoLado(kLadoPan)->builderCortes(), j.builderDoLado(kLadoCortes));
    EXPECT_EQ(j.builderDoLado(kLadoAxial)->builderCortes(), j.builderDoLado(kLadoCortes));
    EXPECT_EQ(j.builderDoLado(kLadoCoronal)->builderCortes(), nullptr);
}

TEST(Paineis, TopBarsHoldPinAndPrefixFromStartUp) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    for (const char* idioma : {"pt-BR", "en-US"}) {
        // Set before the window is constructed, because the texts checked below are those the
        // constructor gives the controls.
        c->idioma = idioma;
        QUZ3dView j;
        const bool pt = QString(idioma).startsWith("pt");
        for (CFormBuilder* b : j.formBuilders()) {
            EXPECT_EQ(nomesFilhos<QWidget>(b->wgBarraTopo), QStringList({"btnPin", "cmbPrefixo"}));
            EXPECT_EQ(b->btnPin->geometry(), QRect(0, 0, 20, 20));
            // At its place, at least as wide as its layout gives and as its
            // longest entry ("Sorriso") needs.
            EXPECT_EQ(b->cmbPrefixo->x(), 24);
            // 68 is the room the layout leaves: a box from 24 that is 68 wide ends at pixel 91,
            // and the first control a study adds is laid out from 93. A wider size hint wins over
            // the 68.
            EXPECT_GE(b->cmbPrefixo->width(), std::max(68, b->cmbPrefixo->sizeHint().width()));
            QStringList itens;
            for (int i = 0; i < b->cmbPrefixo->count(); ++i) itens << b->cmbPrefixo->itemText(i);
            // The order counts, as the lists are compared whole. The first entry is the pane's own
            // name, and three of the others change with the language.
            EXPECT_EQ(itens, QStringList({b->nome(), pt ? "Cortes" : "Psg", "Md", "Mx", "CtsA", "CtsB", "CtsC", "CtsD",
                                          "CtsE", "CtsF", pt ? "Fratu" : "Crack", "Espec", pt ? "Grupo" : "Grp", "ATM",
                                          "Max", "Man", "CCoro", "CAxi", "CSagi"}));
            EXPECT_EQ(b->btnPin->toolTip(), pt ? "Salvar" : "Save");
        }
    }
}

// Measures the bars in their fullest state, with a study attached and the window on screen.
// Labels, combo boxes and the remaining controls are measured in different ways, because a size
// hint alone does not show whether a text is cut.
TEST(Paineis, EveryTopBarControlShowsItsTextWholeInBothLanguages) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    // The configuration outlives the windows of this test, so the language is put back at the end.
    const QString antes = c->idioma;
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        c->idioma = idioma;
        QUZ3dView j;
        Fantasma f(&j, 0, 0.5, 64);
        j.ligarPaineis();
        ASSERT_TRUE(mostrarJanela(j));
        for (CFormBuilder* b : j.formBuilders()) {
            for (QWidget* w : b->wgBarraTopo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (w->isHidden()) continue;
                const QString nome = QStringLiteral("%1 %2").arg(b->nome(), w->objectName());
                if (auto* r = qobject_cast<QLabel*>(w)) {
                    EXPECT_LE(r->fontMetrics().horizontalAdvance(r->text()), r->contentsRect().width())
                        << nome.toStdString() << " \"" << r->text().toStdString() << "\" is cut";
                } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
                    // Every entry fits the box's text field and the list.
                    QStyleOptionComboBox o;
                    // Copies the combo box's rectangle, state and font metrics into the option.
                    // The style works out the edit field from that rectangle, which would
                    // otherwise be empty.
                    o.initFrom(cb);
                    const int campo =
                        cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, cb).width();
                    for (int i = 0; i < cb->count(); ++i) {
                        const int texto = cb->fontMetrics().horizontalAdvance(cb->itemText(i));
                        EXPECT_LE(texto, campo)
                            << nome.toStdString() << " \"" << cb->itemText(i).toStdString() << "\" is cut in its box";
                        // The list has not been opened, so its present width says nothing; its
                        // minimum width is what it is sure to get when it pops up.
                        EXPECT_LE(texto, cb->view()->minimumWidth()) << nome.toStdString() << " list";
                    }
                } else {
                    EXPECT_GE(w->width(), larguraNecessaria(w)) << nome.toStdString();
                }
            }
        }
        // The phantom is declared after the window and so dies first at the end of this pass; the
        // panes have to let go of it before that.
        j.desligarPaineis();
    }
    c->idioma = antes;
}

// Attaches one study, changes a value, detaches, destroys that study and attaches another. The
// controls have to be created once and outlive the change, while the slice views have to be
// replaced by those of the new study.
TEST(Paineis, FirstStudyAddsTheStudyControlsOnceAndLaterStudiesKeepThem) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    auto primeiro = std::make_unique<Fantasma>(&j, 0, 0.5, 64);
    j.ligarPaineis();
    // Controls in the order they were added to the bar, which is the order findChildren returns.
    // Panes 101, 103 and 203 list just the pin and the prefix box, since a study adds nothing to
    // their bars.
    const struct {
        int lado;
        std::vector<std::pair<const char*, int>> controles;  // object name (empty: label), left
    } casos[] = {
        {0,
         {{"btnPin", 0},
          {"cmbPrefixo", 24},
          {"", 93},
          {"spnThickness", 152},
          {"chkThicknessTodos", 207},
          {"", 237},
          {"cmbTamanhos", 296},
          {"btnFiltroPrev", 365},
          {"btnFiltroNext", 389},
          {"btnAlternaVol", 421},
          {"btnFiltroGaleria", 459},
          {"btnCursor3d", 523}}},
        {2,
         {{"btnPin", 0},
          {"cmbPrefixo", 24},
          {"", 93},
          {"spnThickness", 152},
          {"chkThicknessTodos", 207},
          {"", 237},
          {"cmbTamanhos", 296},
          {"", 365},
          {"cmbPan", 414},
          {"cmbMapCor", 463}}},
        {4,
         {{"btnPin", 0},
          {"cmbPrefixo", 24},
          {"", 93},
          {"spnThickness", 152},
          {"chkThicknessTodos", 207},
          {"", 237},
          {"cmbAlturaPan", 286},
          {"", 335},
          {"cmbPan", 384},
          {"", 433},
          {"cmbTravarPan ", 502}}},
        {101, {{"btnPin", 0}, {"cmbPrefixo", 24}}},
        {103, {{"btnPin", 0}, {"cmbPrefixo", 24}}},
        {203, {{"btnPin", 0}, {"cmbPrefixo", 24}}},
    };
    // Run after each of the two attachments with the same table, so a control added twice fails
    // the count. The ASSERT on the size also guards the indexing below it, and on failure leaves
    // the lambda, not the test.
    const auto conferir = [&] {
        for (const auto& c : casos) {
            CFormBuilder* b = j.builderDoLado(c.lado);
            const QList<QWidget*> filhos =
                b->wgBarraTopo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_EQ(filhos.size(), static_cast<int>(c.controles.size())) << c.lado;
            for (std::size_t i = 0; i < c.controles.size(); ++i) {
                QWidget* w = filhos[static_cast<int>(i)];
                EXPECT_EQ(w->objectName(), c.controles[i].first) << c.lado << " " << i;
                // At the layout's place, or further along when a control
                // before it needed more room for its text; never over the
                // one before.
                EXPECT_GE(w->x(), c.controles[i].second) << c.lado << " " << i;
                // QRect::right() is left + width - 1, so neighbours may touch but not overlap: the
                // pin covers pixels 0 to 19, and the next control could start at 20 at the
                // earliest.
                if (i > 0) {
                    EXPECT_GT(w->x(), filhos[static_cast<int>(i) - 1]->geometry().right()) << c.lado << " " << i;
                }
                EXPECT_GE(w->width(), larguraNecessaria(w)) << c.lado << " " << i;
                EXPECT_EQ(w->height(), 20);
            }
        }
    };
    conferir();
    CFormBuilder* pan = j.builderDoLado(kLadoPan);
    // Starting values differ by pane: 1.0 in 3D, 12.0 in the panoramic, and 0.5 in the three main
    // slice panes for this phantom.
    EXPECT_DOUBLE_EQ(j.builderDoLado(kLado3d)->spnThickness->value(), 1.0);
    EXPECT_DOUBLE_EQ(pan->spnThickness->value(), 12.0);
    for (int lado : {1, 2, 3}) EXPECT_DOUBLE_EQ(j.builderDoLado(lado)->spnThickness->value(), 0.5) << lado;
    EXPECT_EQ(pan->cmbAlturaPan->currentText(), "50");
    EXPECT_EQ(pan->cmbAlturaPan->count(), 17);
    EXPECT_EQ(j.builderDoLado(kLadoSagital)->cmbTamanhos->count(), 20);
    // The object name ends in a space, so a lookup by name has to include it; the next line
    // confirms that the name without the space finds nothing.
    EXPECT_EQ(pan->wgBarraTopo->findChild<QComboBox*>("cmbTravarPan "), pan->cmbTravarPan);
    EXPECT_FALSE(pan->wgBarraTopo->findChild<QComboBox*>("cmbTravarPan"));
    for (int lado : {1, 2, 3})
        EXPECT_TRUE(j.builderDoLado(lado)->objetosObservados().contains(j.builderDoLado(lado)->spnThickness));
    // Kept for comparison after the second study. If attaching connected the box again, the count
    // would rise from 2 to 4.
    const int ligacoes = receptores(j.builderDoLado(kLadoSagital)->cmbPan, SIGNAL(currentIndexChanged(QString)));
    EXPECT_EQ(ligacoes, 2);  // the display type, then the display switch
    for (int lado : {0, 1, 2, 3, 4, 8, 101, 103, 203})
        EXPECT_TRUE(primeiro->estudo->formBuilders.contains(j.builderDoLado(lado))) << lado;
    // A value unlike the initial 0.5, so that the check after the second study can tell a kept
    // value from one that was set anew.
    j.builderDoLado(kLadoSagital)->spnThickness->setValue(3);

    // A second study: the panes let the first go, attach to the new one and
    // keep their controls, values and connections.
    j.desligarPaineis();
    EXPECT_TRUE(primeiro->estudo->formBuilders.isEmpty());
    // Nothing of the first study's views is left on the panes.
    for (CFormBuilder* b : j.formBuilders()) EXPECT_EQ(b->corte(), nullptr);
    // The seven panes that hold a slice view: the nine attached ones without the 3D pane and the
    // panoramic.
    for (int lado : {1, 2, 3, 8, 101, 103, 203}) {
        CFormBuilder* b = j.builderDoLado(lado);
        // The render window belongs to the pane and outlives the study. A renderer or a style left
        // in it would go on drawing, or receiving events, for a view whose study is gone.
        EXPECT_EQ(b->renderWindow()->GetRenderers()->GetNumberOfItems(), 0) << lado;
        EXPECT_EQ(b->renderWindow()->GetInteractor()->GetInteractorStyle(), nullptr) << lado;
    }
    EXPECT_EQ(primeiro->vista->janela.Get(), nullptr);
    // The first study may go only now: the panes are detached, and the checks above still needed
    // it alive.
    primeiro.reset();
    // Built with other figures than the first phantom, so thickness values taken afresh from the
    // study would not equal the ones kept.
    Fantasma segundo(&j, 0, 0.25, 32);
    j.ligarPaineis();
    conferir();
    EXPECT_DOUBLE_EQ(j.builderDoLado(kLadoSagital)->spnThickness->value(), 3.0);
    EXPECT_EQ(pan->cmbAlturaPan->currentText(), "50");
    EXPECT_EQ(receptores(j.builderDoLado(kLadoSagital)->cmbPan, SIGNAL(currentIndexChanged(QString))), ligacoes);
    // Nine entries match the nine panes checked by name for the first study.
    EXPECT_EQ(segundo.estudo->formBuilders.size(), 9);
    // New pane views, of the new study, one per pane; the panoramic pane
    // adds none.
    for (int lado : {1, 2, 3, 8, 101, 103, 203}) {
        CCorte2d* v = j.builderDoLado(lado)->corte();
        EXPECT_TRUE(segundo.cortes->cortesLista.contains(v)) << lado;
        // A view left over from the first study would point at the destroyed one; this ties the
        // pane's view to the new study.
        EXPECT_EQ(v->volume, segundo.estudo.get()) << lado;
        EXPECT_EQ(objetoVtk(j.builderDoLado(lado)->renderWindow()->GetInteractor()->GetInteractorStyle()),
                  objetoVtk(v->estilo));
    }
    // Together with the loop above this means one view per pane and no spare ones.
    EXPECT_EQ(segundo.cortes->cortesLista.size(), 7);
    EXPECT_EQ(segundo.vista->janela.Get(), j.builderDoLado(kLado3d)->renderWindow());
    EXPECT_EQ(j.builderDoLado(kLado3d)->renderWindow()->GetStereoType(), VTK_STEREO_ANAGLYPH);
    j.desligarPaineis();
}

// The two boxes follow different rules. The size box follows the study attached at the moment and
// is disabled for kind 2. The thickness box is decided by the window's first study, enabled for
// kind 0, and then stays: in the first case kind 2 disables it and the later kind 0 does not bring
// it back.
TEST(Paineis, StudyKindEnablesTheSizeAndThicknessOfTheFirstStudyOnly) {
    ozra::teste::prepararPaineis();
    const struct {
        int primeiro, segundo;
        bool tamanho1, espessura1, tamanho2, espessura2;
    } casos[] = {
        {2, 0, false, false, true, false},
        {1, 0, true, false, true, false},
        {0, 2, true, true, false, true},
    };
    for (const auto& c : casos) {
        // A new window for each case, since the thickness decision lasts as long as the window
        // does.
        QUZ3dView j;
        CFormBuilder* b = j.builderDoLado(kLadoCoronal);
        {
            Fantasma f(&j, c.primeiro);
            j.ligarPaineis();
            EXPECT_EQ(b->cmbTamanhos->isEnabled(), c.tamanho1) << c.primeiro;
            EXPECT_EQ(b->spnThickness->isEnabled(), c.espessura1) << c.primeiro;
            // Has to come before the brace, where the first phantom is destroyed.
            j.desligarPaineis();
        }
        Fantasma f(&j, c.segundo);
        j.ligarPaineis();
        EXPECT_EQ(b->cmbTamanhos->isEnabled(), c.tamanho2) << c.segundo;
        EXPECT_EQ(b->spnThickness->isEnabled(), c.espessura2) << c.segundo;
        j.desligarPaineis();
    }
}

// Covers two ways of having nothing to attach: no study at all, then a study whose slice set is
// missing. In the second case the panes must not be attached halfway, so neither the study's list
// of builders nor the top bar may grow.
TEST(Paineis, NoStudyOrNoSliceSetLeavesThePanesDetached) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    j.ligarPaineis();
    for (CFormBuilder* b : j.formBuilders()) {
        EXPECT_EQ(b->volume(), nullptr);
        // The pin and the prefix box, present from start-up.
        EXPECT_EQ(nomesFilhos<QWidget>(b->wgBarraTopo).size(), 2);
    }
    Fantasma f(&j);
    f.estudo->cortes = nullptr;
    j.ligarPaineis();
    EXPECT_TRUE(f.estudo->formBuilders.isEmpty());
    EXPECT_EQ(nomesFilhos<QWidget>(j.builderDoLado(kLado3d)->wgBarraTopo).size(), 2);
    // The study holds a plain pointer to the slice set that the phantom owns; it is put back
    // before the phantom is destroyed.
    f.estudo->cortes = f.cortes.get();
}

// Checks the whole path from the study to the screen by reading pixels back from the panes. The
// window is shown first and the phantom attached to it afterwards, then the panes are rendered
// explicitly so that the grabs do not depend on pending paint events.
TEST(Paineis, PhantomStudyIsDrawnInItsPanesAndTheWindowIsCaptured) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    for (CFormBuilder* b : j.formBuilders()) b->renderJan();

    // The 3D pane draws the bone block white on the dark background.
    QVTKOpenGLNativeWidget* tres = j.builderDoLado(kLado3d)->janelaVTK();
    ASSERT_TRUE(tres->isVisible());
    const QImage img3d = tres->grabFramebuffer();
    ASSERT_FALSE(img3d.isNull());
    EXPECT_GT(claros(img3d, 150), 50);
    // The lower bound fails on an empty pane and this upper one on a pane that is bright all over.
    // For a pane of 400 by 300 the limit would be 120000 / 4 = 30000 pixels.
    EXPECT_LT(claros(img3d, 150), img3d.width() * img3d.height() / 4);

    // Each main slice pane draws its view of the phantom.
    for (int lado : {1, 2, 3}) {
        CFormBuilder* b = j.builderDoLado(lado);
        ASSERT_TRUE(b->corte()) << lado;
        // The widget's own interactor drives the view's style.
        EXPECT_EQ(b->renderWindow()->GetInteractor(), b->janelaVTK()->interactor()) << lado;
        // With the check above, widget, render window and view share one interactor; the next line
        // then makes sure that the style installed on it is this view's own and not another
        // pane's.
        EXPECT_EQ(b->corte()->interactor.Get(), b->renderWindow()->GetInteractor()) << lado;
        EXPECT_EQ(objetoVtk(b->corte()->interactor->GetInteractorStyle()), objetoVtk(b->corte()->estilo)) << lado;
        EXPECT_TRUE(f.cortes->cortesLista.contains(b->corte())) << lado;
        const QImage img = b->janelaVTK()->grabFramebuffer();
        ASSERT_FALSE(img.isNull()) << lado;
        EXPECT_GT(claros(img, 100), 20) << lado;
    }
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/mainwindow";
    // QImage and QPixmap do not create folders when saving, so the save below would fail in a
    // fresh build folder. mkpath also succeeds when the folder is already there.
    QDir().mkpath(pasta);
    EXPECT_TRUE(j.grab().save(pasta + "/janela-fantasma.png"));
    j.desligarPaineis();
}

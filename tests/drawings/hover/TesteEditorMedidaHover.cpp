// The measurement hover panel driven as a user drives it: the pointer is
// moved on the X server (QCursor::setPos), the measurement style hears the
// view's interactor events, and Qt's own timers open and close the panel.
// The view's widget is a plain window standing where the pointer rests.
#include "drawings/vistas/CenaEventos.h"

#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/MedidaHoverEditor.h"
#include "stores/CDesenho.h"
#include "support/Espera.h"
#include "views/slices/CCortesMPR.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

using ozra::teste::Cena;
using ozra::teste::esperarAte;

namespace {

QWidget* painel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("editorMedidaHover")) return w;
    return nullptr;
}

bool painelVisivel() {
    QWidget* p = painel();
    return p && p->isVisible();
}

/// Reads whether the panel is visible when `ms` have passed, from a precise
/// timer. Qt runs the timers that are due in the order of their deadlines,
/// so however late a loaded machine gets back to its event loop, this reads
/// the panel after every timer due before it (the 100 ms pointer check) and
/// before any due after it (the 1 s delays): "not yet" without a clock.
class PainelAos {
public:
    explicit PainelAos(int ms) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_visivel = painelVisivel();
            m_lido = true;
        });
        m_timer.start(ms);
    }
    /// Runs the event loop until the timer has read the panel.
    bool visivel() {
        EXPECT_TRUE(esperarAte([this] { return m_lido; }, 30000));
        return m_visivel;
    }

private:
    QTimer m_timer;
    bool m_lido = false;
    bool m_visivel = false;
};

void contarRender(vtkObject*, unsigned long, void* contador, void*) {
    ++*static_cast<int*>(contador);
}

/// The axial view of the phantom with two measurements, a window standing
/// for the view's widget under the pointer, and a render counter.
class EditorHover : public ::testing::Test {
protected:
    void SetUp() override {
        roteiroAnterior = CInteracaoUsuario::instalar(&roteiro);
        vista = std::make_unique<QWidget>();
        vista->setObjectName(QStringLiteral("vistaHover"));
        vista->setGeometry(100, 100, 400, 400);
        vista->show();
        ASSERT_TRUE(
            esperarAte([this] { return vista->isVisible() && QApplication::widgetAt(centro()) == vista.get(); }, 3000));
        c = cena.e.cortes->axial;
        cena.e.cortes->setFerramenta(1);
        primeira = medir(40, 40, 90, 60);
        segunda = medir(120, 150, 170, 160);
        cena.e.cortes->setFerramenta(2);
        ASSERT_NE(primeira, nullptr);
        ASSERT_NE(segunda, nullptr);
        // Font size and width 0 (shown as 10 and 1), stem 3.5, 2 decimals.
        std::tie(primeira->tamanhoFonte, primeira->espessura, primeira->Haste, primeira->CasasDecimais, primeira->cor) =
            std::make_tuple(0.f, 0, 3.5, 2, 0x123456);
        std::tie(segunda->tamanhoFonte, segunda->espessura) = std::make_tuple(23.f, 4);
        cena.e.estudo.alterado = false;
        auto cb = vtkSmartPointer<vtkCallbackCommand>::New();
        cb->SetCallback(&contarRender);
        cb->SetClientData(&renders);
        c->renderer->GetRenderWindow()->AddObserver(vtkCommand::EndEvent, cb);
    }
    void TearDown() override {
        Cena::pressionar(c, 5, 5);
        Cena::soltar(c, 5, 5);
        agendarEditorMedida(nullptr, nullptr, nullptr, true);
        CInteracaoUsuario::instalar(roteiroAnterior);
    }

    QPoint centro() const { return QPoint(300, 300); }

    /// A measurement drawn with the tool from display (x0, y0) to (x1, y1).
    CDesenho* medir(int x0, int y0, int x1, int y1) {
        const int antes = cena.e.cortes->editorDesenhos->desenhos.size();
        Cena::pressionar(c, x0, y0);
        Cena::mover(c, (x0 + x1) / 2, (y0 + y1) / 2);
        Cena::mover(c, x1, y1);
        Cena::soltar(c, x1, y1);
        ozra::teste::g_agora += 1000;
        const auto& lista = cena.e.cortes->editorDesenhos->desenhos;
        return lista.size() == antes + 1 ? lista.last() : nullptr;
    }

    /// The pointer rests in the view's window while the style hears a
    /// motion at display (x, y) of the axial view.
    void pairar(int x, int y) {
        QCursor::setPos(centro());
        Cena::mover(c, x, y);
    }
    void pairarPrimeira() { pairar(40, 40); }
    void pairarSegunda() { pairar(120, 150); }
    /// Rests on the first measurement until its panel is open.
    void abrirPrimeira() {
        pairarPrimeira();
        ASSERT_TRUE(esperarAte(&painelVisivel, 2000));
    }

    template <typename T>
    T* controle(const char* nome) {
        QWidget* p = painel();
        return p ? p->findChild<T*>(QLatin1String(nome)) : nullptr;
    }

    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* roteiroAnterior = nullptr;
    Cena cena;
    std::unique_ptr<QWidget> vista;
    CCorte2d* c = nullptr;
    CDesenho* primeira = nullptr;
    CDesenho* segunda = nullptr;
    int renders = 0;
};

TEST_F(EditorHover, OpensAfterASecondOfRestWithTheMeasurementsValuesAndZeroesShownAsTenAndOne) {
    pairarPrimeira();
    EXPECT_FALSE(PainelAos(700).visivel()) << "the panel waits for 1 s of rest";
    ASSERT_TRUE(esperarAte(&painelVisivel, 3000));
    QWidget* p = painel();
    EXPECT_EQ(p->windowFlags() & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_FALSE(p->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(p->pos(), centro() + QPoint(14, 14));
    EXPECT_DOUBLE_EQ(controle<QDoubleSpinBox>("spnFonte")->value(), 10);
    EXPECT_EQ(controle<QSpinBox>("spnEspessura")->value(), 1);
    EXPECT_DOUBLE_EQ(controle<QDoubleSpinBox>("spnHaste")->value(), 3.5);
    EXPECT_EQ(controle<QSpinBox>("spnCasas")->value(), 2);
    EXPECT_TRUE(controle<QPushButton>("btnCor")->styleSheet().contains(QLatin1String("#123456")));
    // Showing the values wrote none of them back.
    EXPECT_FLOAT_EQ(primeira->tamanhoFonte, 0);
    EXPECT_EQ(primeira->espessura, 0);
    EXPECT_FALSE(cena.e.estudo.alterado);
}

TEST_F(EditorHover, HoveringSelectsNothingAndTakesNoUndoSnapshot) {
    CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
    editor->desenhoAtual = segunda;
    editor->parteSelecionada = 2;
    const int desfazer = editor->pilhaDesfazer.size();
    abrirPrimeira();
    EXPECT_EQ(editor->desenhoAtual, segunda);
    EXPECT_EQ(editor->parteSelecionada, 2);
    EXPECT_EQ(editor->pilhaDesfazer.size(), desfazer);
    EXPECT_FALSE(cena.e.estudo.alterado);
}

TEST_F(EditorHover, StaysWhileThePointerIsOnItAndClosesSoonAfterItLeavesViewAndPanel) {
    abrirPrimeira();
    // The style reports no measurement (the pointer went off it), which
    // starts the 1 s close delay; the pointer then rests on the panel.
    Cena::mover(c, 195, 5);
    QCursor::setPos(painel()->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(PainelAos(1500).visivel()) << "the pointer on the panel keeps it";
    // Away from both: closed at the next 100 ms check.
    QCursor::setPos(QPoint(1500, 900));
    // Closed by the 100 ms check, before a second close delay could.
    EXPECT_FALSE(PainelAos(500).visivel()) << "closed by the next pointer check";
}

TEST_F(EditorHover, ASecondMeasurementClosesThePanelAndReopensItForItselfAfterASecond) {
    abrirPrimeira();
    pairarSegunda();
    EXPECT_FALSE(painelVisivel());
    EXPECT_FALSE(PainelAos(600).visivel()) << "the panel waits for 1 s of rest";
    ASSERT_TRUE(esperarAte(&painelVisivel, 3000));
    EXPECT_DOUBLE_EQ(controle<QDoubleSpinBox>("spnFonte")->value(), 23);
    EXPECT_EQ(controle<QSpinBox>("spnEspessura")->value(), 4);
}

TEST_F(EditorHover, ThePanelStaysWhileItsColourDialogIsOpenAndTheChoiceRecoloursTheMeasurement) {
    abrirPrimeira();
    bool visivelDurante = false;
    bool modalReconhecido = false;
    roteiro.responderDialogo([&](QDialog* d) {
        auto* cor = qobject_cast<QColorDialog*>(d);
        if (!cor) return 0;
        d->show();
        modalReconhecido = QApplication::activeModalWidget() == d;
        // The pointer leaves the view and the panel, and the style reports
        // no measurement: both the check and the close delay run.
        QCursor::setPos(QPoint(1500, 900));
        Cena::mover(c, 195, 5);
        visivelDurante = PainelAos(1400).visivel();
        cor->setCurrentColor(QColor(0xab, 0xcd, 0xef));
        d->hide();
        return static_cast<int>(QDialog::Accepted);
    });
    const int antes = renders;
    controle<QPushButton>("btnCor")->click();
    EXPECT_EQ(roteiro.dialogosExecutados, 1);
    EXPECT_TRUE(modalReconhecido);
    EXPECT_TRUE(visivelDurante);
    EXPECT_EQ(primeira->cor, 0xabcdef);
    EXPECT_TRUE(controle<QPushButton>("btnCor")->styleSheet().contains(QLatin1String("#abcdef")));
    EXPECT_TRUE(cena.e.estudo.alterado);
    EXPECT_GT(renders, antes);
}

TEST_F(EditorHover, APressInTheViewClosesItAtOnce) {
    abrirPrimeira();
    Cena::pressionar(c, 190, 190);
    EXPECT_FALSE(painelVisivel());
    Cena::soltar(c, 190, 190);
}

TEST_F(EditorHover, EachEditChangesTheMeasurementMarksTheStudyAndRenders) {
    struct Caso {
        const char* controle;
        double valor;
        std::function<double(const CDesenho&)> campo;
    } casos[] = {
        {"spnFonte", 17.5, [](const CDesenho& d) { return d.tamanhoFonte; }},
        {"spnEspessura", 7, [](const CDesenho& d) { return d.espessura; }},
        {"spnHaste", 12.5, [](const CDesenho& d) { return d.Haste; }},
        {"spnCasas", 5, [](const CDesenho& d) { return d.CasasDecimais; }},
    };
    abrirPrimeira();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.controle);
        cena.e.estudo.alterado = false;
        const int antes = renders;
        QWidget* w = painel()->findChild<QWidget*>(QLatin1String(k.controle));
        ASSERT_NE(w, nullptr);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
            d->setValue(k.valor);
        else
            qobject_cast<QSpinBox*>(w)->setValue(static_cast<int>(k.valor));
        EXPECT_DOUBLE_EQ(k.campo(*primeira), k.valor);
        EXPECT_TRUE(cena.e.estudo.alterado);
        EXPECT_GT(renders, antes);
    }
    EXPECT_EQ(segunda->tamanhoFonte, 23) << "only the hovered measurement changes";
}

TEST_F(EditorHover, EditsOfAMeasurementDeletedMeanwhileAreIgnored) {
    abrirPrimeira();
    CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
    // Taken out of the editor as a deletion does; kept alive here to see
    // that nothing writes into it.
    std::unique_ptr<CDesenho> fora(primeira);
    editor->desenhos.removeOne(primeira);
    const int antes = renders;
    controle<QDoubleSpinBox>("spnFonte")->setValue(44);
    controle<QSpinBox>("spnCasas")->setValue(6);
    EXPECT_FLOAT_EQ(fora->tamanhoFonte, 0);
    EXPECT_EQ(fora->CasasDecimais, 2);
    EXPECT_FALSE(cena.e.estudo.alterado);
    EXPECT_EQ(renders, antes);
}

TEST_F(EditorHover, ADestroyedViewClosesThePanel) {
    abrirPrimeira();
    vista.reset();
    EXPECT_FALSE(painelVisivel());
}

TEST_F(EditorHover, NoMeasurementUnderThePointerClosesTheOpenPanelAfterASecond) {
    abrirPrimeira();
    // The pointer stays in the view, off every measurement.
    pairar(195, 5);
    EXPECT_TRUE(PainelAos(700).visivel()) << "the panel waits for 1 s before it closes";
    ASSERT_TRUE(esperarAte([] { return !painelVisivel(); }, 3000));
}

}  // namespace

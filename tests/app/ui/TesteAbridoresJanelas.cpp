/*
 * Checks that the functions which open windows go through the registry abridoresJanelas() and cope
 * with slots that are empty or fail. A case puts lambdas into the registry, calls the matching
 * function and looks at what the lambda received and what happened to the window or layout it
 * returned. The registry, the open report layout and the main window are state shared by the whole
 * process, so the fixture resets them around each case.
 */
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/Janelas.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace {
// Every test leaves the registrations as it found them: empty.
struct Abridores : ::testing::Test {
    // Widgets need the application first.
    QCoreApplication* app = ozra::teste::aplicacao();
    // Has to stay below app: members are built in the order of declaration, and a QWidget cannot
    // be built before the application.
    QMainWindow principal;
    void SetUp() override {
        principal.setObjectName("QUZ3dView");
        definirJanelaPrincipal(&principal);
        abridoresJanelas() = AbridoresJanelas{};
        layoutRelatorioAberto().layout = nullptr;
    }
    // The lambdas hold references to locals of the case that has just ended, and principal is
    // about to be destroyed, so nothing shared may keep pointing at them.
    void TearDown() override {
        abridoresJanelas() = AbridoresJanelas{};
        layoutRelatorioAberto().layout = nullptr;
        definirJanelaPrincipal(nullptr);
    }
};
}  // namespace

TEST_F(Abridores, WithoutARegisteredWindowNothingOpens) {
    EXPECT_FALSE(abrirRotina("Implante"));
    EXPECT_FALSE(abrirFrmAparelho());
    EXPECT_FALSE(abrirConverterLote());
    EXPECT_FALSE(abrirCadastroPaciente(true));
    EXPECT_FALSE(abrirEditorRelatorio("Laudo"));
    EXPECT_EQ(layoutRelatorioAberto().layout, nullptr);
    // With two series on offer and nobody to ask, the answer is empty; the first one is not picked
    // silently.
    EXPECT_TRUE(escolherSerieDicom({"1.2.3", "1.2.4"}).isEmpty());
}

TEST_F(Abridores, ChildWindowsGetTheMainWindowAndAreShown) {
    QPointer<QWidget> aparelho, paciente;
    bool pedidoDicom = false;
    // Qt::Window makes the widget a window of its own although it has a parent. A plain child
    // would not count as visible here, since principal is never shown.
    abridoresJanelas().aparelho = [&](QWidget* pai) { return aparelho = new QWidget(pai, Qt::Window); };
    abridoresJanelas().cadastroPaciente = [&](QWidget* pai, bool dicom) {
        pedidoDicom = dicom;
        return paciente = new QWidget(pai, Qt::Window);
    };
    ASSERT_TRUE(abrirFrmAparelho());
    ASSERT_TRUE(abrirCadastroPaciente(true));
    ASSERT_TRUE(aparelho && paciente);
    EXPECT_EQ(aparelho->parentWidget(), &principal);
    EXPECT_EQ(paciente->parentWidget(), &principal);
    EXPECT_TRUE(aparelho->isVisible());
    EXPECT_TRUE(paciente->isVisible());
    EXPECT_TRUE(pedidoDicom);
}

TEST_F(Abridores, BatchConverterIsTitledAndAFailedFactoryIsNotOpened) {
    QWidget conversor;
    abridoresJanelas().converterLote = [&] { return &conversor; };
    ASSERT_TRUE(abrirConverterLote());
    EXPECT_EQ(conversor.windowTitle(), "Converter");
    EXPECT_TRUE(conversor.isVisible());

    // A slot that is filled but yields null counts as not opened, the same as an empty slot.
    abridoresJanelas().converterLote = [] { return static_cast<QWidget*>(nullptr); };
    EXPECT_FALSE(abrirConverterLote());
}

TEST_F(Abridores, RoutineReportAndSeriesReachTheirOwners) {
    QString rotina;
    abridoresJanelas().rotina = [&](const QString& r) { rotina = r; };
    ASSERT_TRUE(abrirRotina("Implante"));
    EXPECT_EQ(rotina, "Implante");

    // The layout is opaque to the shell: any address stands for one.
    auto* layout = reinterpret_cast<CLayoutRelatorio*>(&rotina);
    QString pedido;
    // Knows a single report: "Laudo" gives the layout and any other name gives null, which drives
    // the failed open below.
    abridoresJanelas().editorRelatorio = [&](const QString& nome) {
        pedido = nome;
        return nome == "Laudo" ? layout : nullptr;
    };
    ASSERT_TRUE(abrirEditorRelatorio("Laudo"));
    EXPECT_EQ(pedido, "Laudo");
    EXPECT_EQ(layoutRelatorioAberto().layout, layout);
    EXPECT_FALSE(abrirEditorRelatorio("Missing"));
    EXPECT_EQ(layoutRelatorioAberto().layout, layout) << "a failed open keeps the layout in the editor";

    QStringList mostradas;
    abridoresJanelas().escolherSerie = [&](const QStringList& s) {
        mostradas = s;
        return s.last();
    };
    // The chooser takes the last series, so returning the first without asking would fail.
    EXPECT_EQ(escolherSerieDicom({"1.2.3", "1.2.4"}), "1.2.4");
    EXPECT_EQ(mostradas, QStringList({"1.2.3", "1.2.4"}));
    // Cleared so that the check below tells whether the chooser ran again; its s.last() also needs
    // a list that is not empty.
    mostradas.clear();
    EXPECT_TRUE(escolherSerieDicom({}).isEmpty());
    EXPECT_TRUE(mostradas.isEmpty()) << "an empty list is not shown";
}

// Meshes leaving the window, tried as a new user would: a model scan
// imported into the shown study, its row clicked in the elements panel,
// the "Gerar 3d" routine opened from the Routines menu and its "Gerar"
// pressed with PLY chosen writes the model as it stands in the scene beside
// its file; the "Exportar" routine's "Gerar PLY" writes the bone surface of
// the study as "Cranio.ply" in the study folder, and "Gerar OBJ" as
// "Cranio.obj". The window is saved under the build folder's
// screenshots/exportacao/ for review.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"

#include "app/ui/CGUIGrid.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "platform/VerificacaoMalha.h"
#include "portas/IEstudoRotinas.h"
#include "stores/CAtor.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <vtkActor.h>
#include <vtkIdList.h>
#include <vtkMapper.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

using namespace ozra::teste;

namespace {

/// The shown routine panel that holds the button `botao`.
CGUIGrid* painelAberto(const QString& botao) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<CGUIGrid*>(w); g && g->isVisible() && g->findChild<QPushButton*>(botao)) return g;
    return nullptr;
}

/// Opens the routine `rotina` from the window's Routines menu; its panel,
/// known by its button `botao`.
CGUIGrid* abrirRotina(QUZ3dView& j, const QString& rotina, const QString& botao) {
    auto* menu = j.findChild<QMenu*>(QStringLiteral("menuRotinas"));
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toString() == rotina) {
            a->trigger();
            QCoreApplication::processEvents();
            return painelAberto(botao);
        }
    return nullptr;
}

vtkSmartPointer<vtkPolyData> lerPly(const QString& arquivo) {
    QString motivo;
    EXPECT_TRUE(ozra::plataforma::verificarPly(arquivo, &motivo)) << motivo.toStdString();
    vtkNew<vtkPLYReader> r;
    r->SetFileName(QFile::encodeName(arquivo).constData());
    r->Update();
    auto m = vtkSmartPointer<vtkPolyData>::New();
    m->DeepCopy(r->GetOutput());
    return m;
}

/// The shown window with the phantom study (the bone block over voxels x
/// 40..55, y and z 8..23, 1 mm) open in it, its folder with accents, and
/// the routine actions dispatched as the program does.
class ExportacaoJanela : public ::testing::Test {
protected:
    ExportacaoJanela()
        : config(prepararPaineis()), despachoAnterior(CGUIGrid::definirDespachante(&processarAcaoRotina)) {}
    ~ExportacaoJanela() override { CGUIGrid::definirDespachante(despachoAnterior); }

    CConfiguracaoGlobal* config;
    CGUIGrid::Despachante despachoAnterior;
    RoteiroInstalado roteiro;
    const QString pasta = pastaPessoal() + QStringLiteral("/exportação");
};

TEST_F(ExportacaoJanela, AModelAndTheSkullLeaveThroughTheRoutinePanels) {
    QDir().mkpath(pasta);
    {
        QUZ3dView j;
        j.resize(1400, 900);
        j.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        Fantasma f(&j, 0, 1.0, 64);
        f.estudo->pastaEstudo = pasta;
        f.estudo->pastaCaso = pasta;
        f.ligarMontado(j);
        CVolumeCTR& e = *f.estudo;
        // As the open road does once the study is shown.
        e.publicarRotinas();

        // A scan of the model, away from the origin.
        vtkNew<vtkSphereSource> esfera;
        esfera->SetCenter(20, 30, 40);
        esfera->SetRadius(6);
        vtkNew<vtkTriangleFilter> triangulos;
        triangulos->SetInputConnection(esfera->GetOutputPort());
        const QString modelo = pasta + QStringLiteral("/arcada.stl");
        vtkNew<vtkSTLWriter> w;
        w->SetInputConnection(triangulos->GetOutputPort());
        w->SetFileTypeToBinary();
        w->SetFileName(QFile::encodeName(modelo).constData());
        ASSERT_TRUE(w->Write());
        const int antes = static_cast<int>(e.elementos->elementos.size());
        e.importarMalha(modelo);
        ASSERT_EQ(e.elementos->elementos.size(), antes + 1);
        CAtor* a = e.elementos->elementos.last();
        ASSERT_TRUE(a->ator);
        a->ator->SetPosition(2, -3, 4);
        QCoreApplication::processEvents();

        // Its name clicked in the elements panel's tree.
        auto* arvore = j.findChild<QTreeWidget*>(QStringLiteral("tvwElemAtores"));
        ASSERT_TRUE(arvore);
        QTreeWidgetItem* linha = nullptr;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            if ((*it)->parent() && (*it)->text(1).contains(QStringLiteral("arcada"))) linha = *it;
        ASSERT_TRUE(linha);
        linha->parent()->setExpanded(true);
        arvore->scrollToItem(linha);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier,
                          arvore->visualItemRect(linha).center() + QPoint(arvore->columnWidth(0), 0));
        ASSERT_EQ(j.findChild<CElementosWidget*>(QStringLiteral("widElementos"))->linhaAtual(), antes);

        // "Gerar 3d" with PLY chosen.
        CGUIGrid* gerar3d = abrirRotina(j, QStringLiteral("Gerar3d"), QStringLiteral("btnGerar3d"));
        ASSERT_TRUE(gerar3d);
        auto* tipo = gerar3d->findChild<QComboBox*>(QStringLiteral("cmbTipo"));
        ASSERT_TRUE(tipo);
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("PLY")));
        auto* botao = gerar3d->findChild<QPushButton*>(QStringLiteral("btnGerar3d"));
        ASSERT_TRUE(botao);
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString exportado = pasta + QStringLiteral("/arcada_posicionado.ply");
        ASSERT_TRUE(QFileInfo::exists(exportado));
        // Corner by corner, the model where it stands in the scene.
        const auto lida = lerPly(exportado);
        auto* malha = vtkPolyData::SafeDownCast(a->ator->GetMapper()->GetInputDataObject(0, 0));
        ASSERT_TRUE(malha);
        ASSERT_EQ(lida->GetNumberOfPolys(), malha->GetNumberOfPolys());
        double pior = 0;
        vtkNew<vtkIdList> ca, cb;
        for (vtkIdType c = 0; c < malha->GetNumberOfCells(); ++c) {
            malha->GetCellPoints(c, ca);
            lida->GetCellPoints(c, cb);
            for (vtkIdType k = 0; k < ca->GetNumberOfIds(); ++k) {
                const double* p = malha->GetPoint(ca->GetId(k));
                const double* q = lida->GetPoint(cb->GetId(k));
                const double deslocado[3] = {p[0] + 2, p[1] - 3, p[2] + 4};
                for (int d = 0; d < 3; ++d) pior = std::max(pior, std::abs(deslocado[d] - q[d]));
            }
        }
        EXPECT_LT(pior, 1e-4);
        gerar3d->close();

        // "Exportar": "Gerar PLY" and "Gerar OBJ" write the bone surface.
        CGUIGrid* exportar = abrirRotina(j, QStringLiteral("Exportar"), QStringLiteral("btnGerarPLY"));
        ASSERT_TRUE(exportar);
        auto* ply = exportar->findChild<QPushButton*>(QStringLiteral("btnGerarPLY"));
        auto* obj = exportar->findChild<QPushButton*>(QStringLiteral("btnGerarOBJ"));
        ASSERT_TRUE(ply && obj);
        QTest::mouseClick(ply, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString cranio = pasta + QStringLiteral("/Cranio.ply");
        ASSERT_TRUE(QFileInfo::exists(cranio));
        const auto osso = lerPly(cranio);
        ASSERT_GT(osso->GetNumberOfPolys(), 100);
        double b[6];
        osso->GetBounds(b);
        const double bloco[6] = {40, 55, 8, 23, 8, 23};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], bloco[i], 1.0) << i;
        QTest::mouseClick(obj, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(lerArquivo(pasta + QStringLiteral("/Cranio.obj")).contains("\nf "));

        const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/exportacao");
        QDir().mkpath(capturas);
        j.grab().save(capturas + QStringLiteral("/janela.png"));
        exportar->close();
        j.desligarPaineis();
        if (f.cortes) f.cortes->editorDesenhos = nullptr;
        definirEstudoRotinas(nullptr);
    }
}

}  // namespace

// A routine of the elements panel's grid, double-clicked, runs as its menu
// entry does: the panel's signal reaches the window's selecionaRotina.
TEST_F(ExportacaoJanela, ARoutineDoubleClickedInTheElementsPanelOpensItsPanel) {
    QUZ3dView j;
    j.resize(1400, 900);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    f.estudo->publicarRotinas();
    auto* abas = j.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    ASSERT_TRUE(abas);
    abas->setCurrentWidget(j.findChild<QWidget*>(QStringLiteral("tabAtores")));
    auto* stl = j.findChild<QPushButton*>(QStringLiteral("btnACCSTL"));
    ASSERT_TRUE(stl);
    QTest::mouseClick(stl, Qt::LeftButton);
    auto* rotinas = j.findChild<QListWidget*>(QStringLiteral("lstRotinas"));
    ASSERT_TRUE(rotinas);
    ASSERT_TRUE(rotinas->isVisible()) << "the STL section opened";
    QListWidgetItem* gerar3d = nullptr;
    for (int k = 0; k < rotinas->count(); ++k)
        if (rotinas->item(k)->data(Qt::StatusTipRole).toString() == QLatin1String("Gerar3d"))
            gerar3d = rotinas->item(k);
    ASSERT_TRUE(gerar3d);
    ASSERT_FALSE(painelAberto(QStringLiteral("btnGerar3d")));
    rotinas->scrollToItem(gerar3d);
    int sinais = 0;
    QObject::connect(j.findChild<CElementosWidget*>(QStringLiteral("widElementos")),
                     &CElementosWidget::signalSelecionaRotina, &j, [&sinais] { ++sinais; });
    // A person's double click: a click, then the second press that Qt
    // reports as the double click.
    const QPoint centro = rotinas->visualItemRect(gerar3d).center();
    QTest::mouseClick(rotinas->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    QTest::mouseDClick(rotinas->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    QCoreApplication::processEvents();
    ASSERT_EQ(sinais, 1);
    CGUIGrid* painel = painelAberto(QStringLiteral("btnGerar3d"));
    ASSERT_TRUE(painel);
    painel->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(painelAberto(QStringLiteral("btnGerar3d")));
    // Without an open study the same double click opens nothing.
    tirarEstudo(j);
    QTest::mouseClick(rotinas->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    QTest::mouseDClick(rotinas->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    QCoreApplication::processEvents();
    EXPECT_EQ(sinais, 2);
    EXPECT_FALSE(painelAberto(QStringLiteral("btnGerar3d")));
    devolverEstudo(j, f.estudo.get());
}

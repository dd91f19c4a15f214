// The presets of the 2D filter panel over the phantom study, with a data
// folder of preset files made in the test: the tree in both forms and its
// default choice, applying a tree preset (the frame's grey follows), the
// three lists and the blooming "Off", the special buttons, saving, adding
// and deleting, damaged files and unsafe names.

#include "BancadaFiltro2d.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CFiltroPreset.h"
#include "stores/ConsultaResumoDicom.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/EstudoVistas.h"
#include "views/slices/PanControle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkRenderWindow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

using namespace ozra::teste;

namespace {

/// A preset whose three blocks differ: block b gets window w + b, level l + b.
CFiltroPreset preset(double w, double l, double espessura, double difuso = 0.6, int sharpen = 10, double raio = 50) {
    CFiltroPreset p;
    int b = 0;
    for (ParametrosImagem2d* bloco : {&p.mpr2d, &p.pan2d, &p.cortes2d}) {
        bloco->sharpen = sharpen;
        bloco->raio = raio;
        bloco->window = w + b;
        bloco->level = l + b;
        bloco->ambiente = 0.3;
        bloco->difuso = difuso;
        bloco->opacidade = 1;
        bloco->thickness = espessura + b;
        ++b;
    }
    return p;
}

struct BancadaPresets {
    BancadaPresets() : anterior(CInteracaoUsuario::instalar(&roteiro)), antes(configuracaoGlobal()->pastaDados) {
        configuracaoGlobal()->pastaDados = pasta.path() + QLatin1Char('/');
        gravar(QStringLiteral("Filtros/solto.f2d"), preset(1500, 400, 2, 1.0));
        gravar(QStringLiteral("Filtros/grupoA/x.f2d"), preset(2500, 700, 1));
        gravar(QStringLiteral("Filtros/ortho/outro.f2d"), preset(1800, 300, 1));
        gravarArquivo(dados(QStringLiteral("Filtros/danificado.f2d")), "nao e um filtro 2d: texto qualquer");
        CFiltroPreset nan = preset(1000, 100, 1);
        nan.mpr2d.window = std::numeric_limits<double>::quiet_NaN();
        gravar(QStringLiteral("Filtros/nan.f2d"), nan);
        gravar(QStringLiteral("Filtros/FT3.FES"), preset(3333, 1111, 1));
        gravar(QStringLiteral("filtros/ortho/claro.pst"), preset(800, 200, 1));
        gravar(QStringLiteral("filtros/Default/padrao.pst"), preset(900, 250, 1));
        gravar(QStringLiteral("filtros/Default/forte.srp"), preset(0, 0, 0, 0.6, 40, 120));
        gravar(QStringLiteral("filtros/ortho/bar1.bar"), preset(6000, 2500, 1));
        base = std::make_unique<Bancada>([this](EstudoVistas& v) {
            v.estudo.dados = &estudoDados;
            *estudoDados.resumoDicom() = {{"0008,1090", "Manufacturer's Model Name", "Orthophos SL"},
                                          {"0028,0010", "Rows", "64"},
                                          {"0028,0011", "Columns", "64"},
                                          {"0028,0030", "Pixel Spacing", "1\\1"}};
            padrao = nomeFovVoxel(*estudoDados.resumoDicom()) + QStringLiteral(".f2d");
            gravar(QStringLiteral("Filtros/ortho/") + padrao, preset(3000, 900, 1.5));
        });
        vistas = base->vistas.get();
        painel = base->painel;
        ui = base->ui;
    }
    ~BancadaPresets() {
        base.reset();
        CInteracaoUsuario::instalar(anterior);
        configuracaoGlobal()->pastaDados = antes;
    }
    QString dados(const QString& relativo) const { return pasta.filePath(relativo); }
    void gravar(const QString& relativo, const CFiltroPreset& p) {
        QDir().mkpath(QFileInfo(dados(relativo)).path());
        ASSERT_TRUE(p.salvar(dados(relativo)));
    }
    vtkImageProperty* propriedade() const { return base->propriedade(); }
    QTreeWidgetItem* topo(const QString& texto) const {
        for (int i = 0; i < ui->tvwFiltros->topLevelItemCount(); ++i)
            if (ui->tvwFiltros->topLevelItem(i)->text(0) == texto) return ui->tvwFiltros->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem* filho(const QString& grupo, const QString& nome) const {
        QTreeWidgetItem* g = topo(grupo);
        for (int i = 0; g && i < g->childCount(); ++i)
            if (g->child(i)->text(0) == nome) return g->child(i);
        return nullptr;
    }
    QString grupo(const char* nome) const { return painel->textoGrupo + QLatin1Char(' ') + QLatin1String(nome); }
    QListWidgetItem* itemLista(QListWidget* l, const QString& texto) const {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto) return l->item(i);
        return nullptr;
    }
    void clicar(QListWidget* l, const QString& texto) {
        QListWidgetItem* it = itemLista(l, texto);
        ASSERT_NE(it, nullptr) << texto.toStdString();
        l->setCurrentItem(it);
        emit l->itemClicked(it);
    }
    /// Opens the context menu of `origem` and triggers its action `nome`.
    void acaoMenu(QWidget* origem, const QString& nome) {
        QMetaObject::invokeMethod(origem, "customContextMenuRequested", Q_ARG(QPoint, QPoint(4, 4)));
        QMenu* menu = painel->findChild<QMenu*>(QStringLiteral("menuFiltros2d"));
        ASSERT_NE(menu, nullptr);
        QAction* a = menu->findChild<QAction*>(nome);
        ASSERT_NE(a, nullptr) << nome.toStdString();
        a->trigger();
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = nullptr;
    QString antes;
    QTemporaryDir pasta;
    QString padrao;
    CBuildPST estudoDados;
    std::unique_ptr<Bancada> base;
    EstudoVistas* vistas = nullptr;
    CfrmFiltro2d* painel = nullptr;
    FormFiltro2d* ui = nullptr;
};

}  // namespace

TEST(PresetsFiltro2d, TheTreeGroupsTheLibraryAndSelectsTheScannersDefault) {
    BancadaPresets b;
    ASSERT_NE(b.painel, nullptr);
    EXPECT_FALSE(b.painel->formaAparelho);
    ASSERT_NE(b.filho(b.painel->textoSemGrupo, QStringLiteral("solto.f2d")), nullptr);
    EXPECT_NE(b.filho(b.grupo("grupoA"), QStringLiteral("x.f2d")), nullptr);
    EXPECT_NE(b.filho(b.grupo("ortho"), QStringLiteral("outro.f2d")), nullptr);
    EXPECT_EQ(b.filho(b.painel->textoSemGrupo, QStringLiteral("FT3.FES")), nullptr);
    // The study's default preset of its scanner is chosen, its thicknesses shown.
    QTreeWidgetItem* atual = b.ui->tvwFiltros->currentItem();
    ASSERT_NE(atual, nullptr);
    EXPECT_EQ(atual->text(0), b.padrao);
    EXPECT_EQ(atual->parent()->text(0), b.grupo("ortho"));
    // (The MPR box then shows the slab in force, as the controls are reloaded.)
    EXPECT_EQ(b.ui->txtThickPan->text(), QStringLiteral("2.5"));
    EXPECT_EQ(b.ui->txtThickCortes->text(), QStringLiteral("3.5"));

    // Refilling keeps the item chosen and shows all three thicknesses.
    b.painel->preencherArvore(false);
    ASSERT_NE(b.ui->tvwFiltros->currentItem(), nullptr);
    EXPECT_EQ(b.ui->tvwFiltros->currentItem()->text(0), b.padrao);
    EXPECT_EQ(b.ui->txtThickMpr->text(), QStringLiteral("1.5"));

    // A group item applies nothing.
    b.propriedade()->SetColorWindow(123);
    b.painel->selecionaFiltro(b.topo(b.grupo("grupoA")), 0);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 123);

    // The scanner form: the scanner's presets under its folder's name,
    // "Show all" last, which brings the whole library back.
    b.painel->preencherArvore(true);
    EXPECT_TRUE(b.painel->formaAparelho);
    EXPECT_EQ(b.ui->tvwFiltros->topLevelItem(0)->text(0), QStringLiteral("ortho"));
    EXPECT_NE(b.filho(QStringLiteral("ortho"), QStringLiteral("outro.f2d")), nullptr);
    QTreeWidgetItem* todos = b.ui->tvwFiltros->topLevelItem(b.ui->tvwFiltros->topLevelItemCount() - 1);
    EXPECT_EQ(todos->data(0, Qt::StatusTipRole).toInt(), -1000);
    b.painel->selecionaFiltro(todos, 0);
    EXPECT_FALSE(b.painel->formaAparelho);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 123);
    EXPECT_NE(b.filho(b.grupo("grupoA"), QStringLiteral("x.f2d")), nullptr);
    // For review: the presets section with the tree and the three lists.
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros"));
    EXPECT_TRUE(b.base->host->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros/filtro2d_presets.png")));
}

TEST(PresetsFiltro2d, ATreePresetSetsTheSliceViewsAndTheFrameFollows) {
    BancadaPresets b;
    ASSERT_NE(b.painel, nullptr);
    b.ui->sldPercentagem->setValue(40);
    QTreeWidgetItem* solto = b.filho(b.painel->textoSemGrupo, QStringLiteral("solto.f2d"));
    b.ui->tvwFiltros->setCurrentItem(solto);
    emit b.ui->tvwFiltros->itemClicked(solto, 0);
    vtkImageProperty* p = b.propriedade();
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 1500);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 400);
    // A diffuse of exactly 1.0 in the file is shown and applied as 0.5.
    EXPECT_DOUBLE_EQ(p->GetDiffuse(), 0.5);
    for (CCorte2d* v : {b.vistas->cortes->axial, b.vistas->cortes->sagital, b.vistas->cortes->coronal}) {
        EXPECT_EQ(v->nitidez, 10);
        EXPECT_DOUBLE_EQ(v->raio, 50);
        EXPECT_EQ(v->nitidezAtiva(), 1);
        EXPECT_DOUBLE_EQ(v->mapper->GetSlabThickness(), 2);
    }
    EXPECT_EQ(b.vistas->estudo.filtro2dAtual, QStringLiteral("solto.f2d"));
    EXPECT_EQ(b.ui->sldPercentagem->value(), 100);
    EXPECT_EQ(b.ui->txtWindow->text(), QStringLiteral("1500"));
    EXPECT_EQ(b.ui->txtThickPan->text(), QStringLiteral("3"));
    // "Todos" scales the chosen preset's window and level, applied on release.
    b.ui->sldPercentagem->setValue(50);
    EXPECT_EQ(b.ui->sldWindow->value(), 750);
    EXPECT_EQ(b.ui->sldLevel->value(), 200);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 1500);
    b.painel->soltaPercentagem();
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 750);

    // By group and name: the cube (1000) in window 2500 at level 700 is
    // (1000 - (700 - 1250)) / 2500 of white, lit by ambient 0.3 + diffuse 0.6.
    b.painel->setFiltro(QStringLiteral("grupoA/x.f2d"));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 2500);
    EXPECT_EQ(b.vistas->estudo.filtro2dAtual, QStringLiteral("grupoA/x.f2d"));
    b.vistas->cortes->axial->setNitidezAtiva(0);
    auto q = quadro(b.vistas->janelas.at(2));
    EXPECT_NEAR(cinzaEm(b.vistas->cortes->axial, q, 32, 32, 31), 1550.0 / 2500 * 255 * 0.9, 4);
    // No such item: nothing happens.
    b.painel->setFiltro(QStringLiteral("grupoA/nada.f2d"));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 2500);
}

TEST(PresetsFiltro2d, DamagedPresetFilesAreReportedAndChangeNothing) {
    BancadaPresets b;
    ASSERT_NE(b.painel, nullptr);
    vtkImageProperty* p = b.propriedade();
    p->SetColorWindow(777);
    const struct {
        const char* nome;
        const char* motivo;
    } casos[] = {{"danificado.f2d", "bytes"}, {"nan.f2d", "window"}};
    for (const auto& c : casos) {
        b.roteiro.mostradas.clear();
        b.painel->selecionaFiltro(b.filho(b.painel->textoSemGrupo, QString::fromLatin1(c.nome)), 0);
        ASSERT_EQ(b.roteiro.mostradas.size(), 1) << c.nome;
        EXPECT_TRUE(b.roteiro.mostradas.at(0).texto.contains(QString::fromLatin1(c.nome))) << c.nome;
        EXPECT_TRUE(b.roteiro.mostradas.at(0).texto.contains(QString::fromLatin1(c.motivo)))
            << b.roteiro.mostradas.at(0).texto.toStdString();
        EXPECT_DOUBLE_EQ(p->GetColorWindow(), 777) << c.nome;
        EXPECT_TRUE(b.vistas->estudo.filtro2dAtual.isEmpty()) << c.nome;
    }
    // The text form (as "Salvar filtro 2d como..." writes it) is a sound preset.
    gravarArquivo(b.dados(QStringLiteral("Filtros/texto.f2d")),
                  "1234.000000\n321.000000\n0.300000\n0.500000\n1.000000\n7\n50.000000\n");
    b.estudoDados.iniciarPresetsFiltro2d();
    b.painel->preencherArvore(false);
    b.roteiro.mostradas.clear();
    b.painel->selecionaFiltro(b.filho(b.painel->textoSemGrupo, QStringLiteral("texto.f2d")), 0);
    EXPECT_TRUE(b.roteiro.mostradas.isEmpty());
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 1234);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 321);
    EXPECT_EQ(b.vistas->cortes->axial->nitidez, 7);
    p->SetColorWindow(777);
    // A listed file damaged after the listing is refused as well.
    gravarArquivo(b.dados(QStringLiteral("filtros/ortho/claro.pst")), QByteArray(300, 'x'));
    b.roteiro.mostradas.clear();
    b.clicar(b.ui->lstWindowLevel, QStringLiteral("claro"));
    EXPECT_EQ(b.roteiro.mostradas.size(), 1);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 777);
    // A missing special-filter file is named in the message.
    b.roteiro.mostradas.clear();
    b.ui->btnF1_1->click();
    ASSERT_EQ(b.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(b.roteiro.mostradas.at(0).texto.contains(QStringLiteral("FT1.FES")));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 777);
}

TEST(PresetsFiltro2d, ListsApplyTheirPartAndOffRestoresTheWindowFromBeforeTheBlooming) {
    BancadaPresets b;
    ASSERT_NE(b.painel, nullptr);
    // The scanner's files first, then those for every scanner; "Off" last.
    ASSERT_EQ(b.ui->lstWindowLevel->count(), 2);
    EXPECT_EQ(b.ui->lstWindowLevel->item(0)->text(), QStringLiteral("claro"));
    EXPECT_EQ(b.ui->lstWindowLevel->item(1)->text(), QStringLiteral("padrao"));
    EXPECT_TRUE(
        b.ui->lstWindowLevel->item(0)->data(Qt::StatusTipRole).toString().endsWith(QStringLiteral("claro.pst")));
    ASSERT_EQ(b.ui->lstBar->count(), 2);
    EXPECT_EQ(b.ui->lstBar->item(1)->text(), QStringLiteral("Off"));
    EXPECT_EQ(b.ui->lstBar->item(1)->data(Qt::StatusTipRole).toInt(), -1);
    EXPECT_EQ(b.ui->lstWindowLevel->viewMode(), QListView::IconMode);

    vtkImageProperty* p = b.propriedade();
    b.clicar(b.ui->lstWindowLevel, QStringLiteral("claro"));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 800);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 200);
    const double amb = p->GetAmbient();
    b.clicar(b.ui->lstBar, QStringLiteral("bar1"));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 6000);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 2500);
    EXPECT_DOUBLE_EQ(p->GetAmbient(), amb);  // only window and level
    b.clicar(b.ui->lstBar, QStringLiteral("bar1"));
    b.clicar(b.ui->lstBar, QStringLiteral("Off"));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 800);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 200);

    // The sharpen list sets the pair of the three views and nothing else.
    b.clicar(b.ui->lstSharpen, QStringLiteral("forte"));
    for (CCorte2d* v : {b.vistas->cortes->axial, b.vistas->cortes->sagital, b.vistas->cortes->coronal}) {
        EXPECT_EQ(v->nitidez, 40);
        EXPECT_DOUBLE_EQ(v->raio, 120);
    }
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 800);
}

TEST(PresetsFiltro2d, SpecialButtonsReadTheirFileAndOffGoesBackToTheTreePreset) {
    BancadaPresets b;
    ASSERT_NE(b.painel, nullptr);
    EXPECT_FALSE(b.ui->frame->isVisibleTo(b.painel));
    vtkImageProperty* p = b.propriedade();
    p->SetColorWindow(555);
    // "Off" before any tree preset was chosen has nothing to go back to.
    b.ui->btnF1_Off->click();
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 555);
    EXPECT_TRUE(b.roteiro.mostradas.isEmpty());
    b.ui->btnF1_3->click();
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 3333);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 1111);
    // "Off" re-applies the tree preset chosen last, from either form.
    b.painel->preencherArvore(true);
    b.painel->selecionaFiltro(b.filho(QStringLiteral("ortho"), QStringLiteral("outro.f2d")), 0);
    EXPECT_EQ(b.vistas->estudo.filtro2dAtual, QStringLiteral("ortho/outro.f2d"));
    b.ui->btnF1_3->click();
    b.ui->btnF1_Off->click();
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 1800);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 300);
}

TEST(PresetsFiltro2d, SaveSaveAsAddAndDelete) {
    BancadaPresets b;
    ASSERT_NE(b.painel, nullptr);
    // Save without a preset item: the error, and no file written.
    b.ui->tvwFiltros->setCurrentItem(b.topo(b.grupo("grupoA")));
    const QByteArray antes = lerArquivo(b.dados(QStringLiteral("Filtros/grupoA/x.f2d")));
    b.painel->salvar();
    EXPECT_EQ(b.vistas->ouvinte.mensagens, QStringList{QStringLiteral("msg.erroSalvarFiltro")});
    EXPECT_EQ(lerArquivo(b.dados(QStringLiteral("Filtros/grupoA/x.f2d"))), antes);

    // Save writes what the views show back to the selected preset's file.
    b.painel->setFiltro(QStringLiteral("grupoA/x.f2d"));
    b.ui->sldWindow->setValue(1234);
    b.ui->txtThickPan->setText(QStringLiteral("4,5"));
    b.painel->salvar();
    CFiltroPreset lido;
    lido.carregar(b.dados(QStringLiteral("Filtros/grupoA/x.f2d")));
    EXPECT_DOUBLE_EQ(lido.mpr2d.window, 1234);
    EXPECT_DOUBLE_EQ(lido.pan2d.thickness, 4.5);

    // Save as: the file asked for, then the tree in the scanner form.
    const QString novo = b.dados(QStringLiteral("Filtros/ortho/novo.f2d"));
    b.roteiro.responderArquivo(novo);
    b.ui->btnSalvarComo->click();
    ASSERT_EQ(b.roteiro.arquivosSalvarPedidos.size(), 1);
    EXPECT_EQ(b.roteiro.arquivosSalvarPedidos.at(0).titulo, textoIdioma("Salvar Filtro", "Save Filter"));
    EXPECT_EQ(QFileInfo(novo).size(), 192);
    EXPECT_TRUE(b.painel->formaAparelho);
    EXPECT_NE(b.filho(QStringLiteral("ortho"), QStringLiteral("novo.f2d")), nullptr);

    // Add from a list's menu: one file of the scanner's folder.
    b.roteiro.responderTexto(true, QStringLiteral("meu"));
    b.acaoMenu(b.ui->lstWindowLevel, QStringLiteral("pAddActionlstWindowLevel"));
    EXPECT_TRUE(QFile::exists(b.dados(QStringLiteral("filtros/ortho/meu.pst"))));
    EXPECT_NE(b.itemLista(b.ui->lstWindowLevel, QStringLiteral("meu")), nullptr);
    // A typed name that is not one file name writes nothing anywhere.
    b.roteiro.mostradas.clear();
    b.roteiro.responderTexto(true, QStringLiteral("../../fora"));
    b.acaoMenu(b.ui->lstSharpen, QStringLiteral("pAddActionlstSharpen"));
    EXPECT_EQ(b.roteiro.mostradas.size(), 1);
    EXPECT_FALSE(QFile::exists(b.dados(QStringLiteral("fora.srp"))));
    EXPECT_FALSE(QFile::exists(b.dados(QStringLiteral("filtros/fora.srp"))));

    // Delete from the tree asks first; No keeps the file, Yes removes it.
    QTreeWidgetItem* outro = b.filho(QStringLiteral("ortho"), QStringLiteral("outro.f2d"));
    ASSERT_NE(outro, nullptr);
    b.ui->tvwFiltros->setCurrentItem(outro);
    b.roteiro.responder(CInteracaoUsuario::Nao);
    b.acaoMenu(b.ui->tvwFiltros, QStringLiteral("excluir"));
    EXPECT_TRUE(QFile::exists(b.dados(QStringLiteral("Filtros/ortho/outro.f2d"))));
    b.ui->tvwFiltros->setCurrentItem(b.filho(QStringLiteral("ortho"), QStringLiteral("outro.f2d")));
    b.roteiro.responder(CInteracaoUsuario::Sim);
    b.acaoMenu(b.ui->tvwFiltros, QStringLiteral("excluir"));
    EXPECT_FALSE(QFile::exists(b.dados(QStringLiteral("Filtros/ortho/outro.f2d"))));
    EXPECT_EQ(b.filho(QStringLiteral("ortho"), QStringLiteral("outro.f2d")), nullptr);
    // Delete from a list removes that item's file.
    b.ui->lstWindowLevel->setCurrentItem(b.itemLista(b.ui->lstWindowLevel, QStringLiteral("meu")));
    b.roteiro.responder(CInteracaoUsuario::Sim);
    b.acaoMenu(b.ui->lstWindowLevel, QStringLiteral("excluir"));
    EXPECT_FALSE(QFile::exists(b.dados(QStringLiteral("filtros/ortho/meu.pst"))));
    EXPECT_EQ(b.itemLista(b.ui->lstWindowLevel, QStringLiteral("meu")), nullptr);
    // "Show all" from the menu: the complete form again.
    b.acaoMenu(b.ui->tvwFiltros, QStringLiteral("pTodosActiontvwFiltros"));
    EXPECT_FALSE(b.painel->formaAparelho);
}

// The program's own "Default" set, copied into an empty data folder as the
// first start does: the tree and the three lists offer standard, sharp and
// smooth reading, and a tree preset sets the views.
TEST(PresetsFiltro2d, TheShippedDefaultSetIsListedAndApplies) {
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    const QString antes = configuracaoGlobal()->pastaDados;
    QTemporaryDir pasta;
    configuracaoGlobal()->pastaDados = pasta.path() + QLatin1Char('/');
    const ozra::dados::ResultadoInstalacao r =
        ozra::dados::instalarDadosDistribuidos(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"), pasta.path());
    ASSERT_TRUE(r.manifestoLido);
    ASSERT_TRUE(r.falhas.isEmpty()) << r.falhas.join(';').toStdString();
    CBuildPST estudoDados;
    {
        Bancada b([&](EstudoVistas& v) { v.estudo.dados = &estudoDados; });
        ASSERT_NE(b.painel, nullptr);
        const QString grupo = b.painel->textoGrupo + QStringLiteral(" Default");
        QTreeWidgetItem* topo = nullptr;
        for (int i = 0; i < b.ui->tvwFiltros->topLevelItemCount(); ++i)
            if (b.ui->tvwFiltros->topLevelItem(i)->text(0) == grupo) topo = b.ui->tvwFiltros->topLevelItem(i);
        ASSERT_NE(topo, nullptr) << grupo.toStdString();
        QStringList nomes;
        for (int i = 0; i < topo->childCount(); ++i) nomes << topo->child(i)->text(0);
        nomes.sort();
        EXPECT_EQ(nomes, (QStringList{"Nitido.f2d", "Padrao.f2d", "Suave.f2d"}));
        auto textos = [](QListWidget* l) {
            QStringList t;
            for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
            t.sort();
            return t;
        };
        // The shipped presets show their names in the interface's language.
        const QStringList tres = interfaceEmPortugues() ? QStringList{QString::fromUtf8("N\xc3\xadtido"),
                                                                      QString::fromUtf8("Padr\xc3\xa3o"), "Suave"}
                                                        : QStringList{"Default", "Sharp", "Smooth"};
        EXPECT_EQ(textos(b.ui->lstWindowLevel), tres);
        EXPECT_EQ(textos(b.ui->lstSharpen), tres);
        EXPECT_EQ(textos(b.ui->lstBar),
                  interfaceEmPortugues() ? QStringList({"Artefato", "Off"}) : QStringList({"Artifact", "Off"}));
        // The sharp reading: its window and level reach the slice views.
        QTreeWidgetItem* nitido = nullptr;
        for (int i = 0; i < topo->childCount(); ++i)
            if (topo->child(i)->text(0) == QLatin1String("Nitido.f2d")) nitido = topo->child(i);
        ASSERT_NE(nitido, nullptr);
        topo->setExpanded(true);
        b.ui->tvwFiltros->scrollToItem(nitido);
        QTest::mouseClick(b.ui->tvwFiltros->viewport(), Qt::LeftButton, {},
                          b.ui->tvwFiltros->visualItemRect(nitido).center());
        EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 3500);
        EXPECT_DOUBLE_EQ(b.propriedade()->GetColorLevel(), 1100);
        QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros"));
        EXPECT_TRUE(
            b.host->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros/presets_distribuidos.png")));
    }
    CInteracaoUsuario::instalar(anterior);
    configuracaoGlobal()->pastaDados = antes;
}

// Preset files come from outside: each applies to a target exactly the
// block it holds whole and sound, leaves the other targets as they are, and
// a file lacking any block is named to the user once. Read through "BAR 2"
// (the file FT2.FES) onto the slice views, the panoramic and the
// cross-sections in turn.
TEST(PresetsFiltro2d, APresetFileAppliesExactlyTheBlocksItHolds) {
    BancadaPresets b;
    ASSERT_NE(b.painel, nullptr);
    PanControle pan;
    auto janelaPan = vtkSmartPointer<vtkRenderWindow>::New();
    janelaPan->OffScreenRenderingOn();
    janelaPan->SetSize(40, 40);
    pan.setJanelaRenderPan(janelaPan);
    b.vistas->estudo.panControle = &pan;
    pan.setEstudo(&b.vistas->estudo);

    // Block i has the window 1100 + 100 i.
    CFiltroPreset tres = preset(1100, 300, 1);
    tres.pan2d.window = 1200;
    tres.cortes2d.window = 1300;
    ASSERT_TRUE(tres.salvar(b.dados(QStringLiteral("cheio.f2d"))));
    const QByteArray cheio = lerArquivo(b.dados(QStringLiteral("cheio.f2d")));
    ASSERT_EQ(cheio.size(), 192);
    CFiltroPreset nanPan = tres;
    nanPan.pan2d.window = std::numeric_limits<double>::quiet_NaN();
    CFiltroPreset opacidadeNegativa = tres;
    opacidadeNegativa.cortes2d.opacidade = -0.5;
    const auto bytes = [](const CFiltroPreset& p) {
        char d[192];
        p.mpr2d.gravar(d, 0);
        p.pan2d.gravar(d, 64);
        p.cortes2d.gravar(d, 128);
        return QByteArray(d, 192);
    };
    const double j[3] = {1100, 1200, 1300};
    const double t = 1500;  // the text form's window, on all three
    const struct Caso {
        const char* nome;
        QByteArray conteudo;
        bool pasta;
        double esperado[3];  // 0: the target stays as it was
    } casos[] = {
        {"0 bytes", QByteArray(), false, {0, 0, 0}},
        {"63 bytes", cheio.left(63), false, {0, 0, 0}},
        {"64 bytes", cheio.left(64), false, {j[0], 0, 0}},
        {"100 bytes", cheio.left(100), false, {j[0], 0, 0}},
        {"191 bytes", cheio.left(191), false, {j[0], j[1], 0}},
        {"192 bytes", cheio, false, {j[0], j[1], j[2]}},
        {"300 bytes", cheio + QByteArray(108, 'x'), false, {j[0], j[1], j[2]}},
        {"NaN window in the panoramic's block", bytes(nanPan), false, {j[0], 0, j[2]}},
        {"negative opacity in the cross-sections' block", bytes(opacidadeNegativa), false, {j[0], j[1], 0}},
        {"text form", "1500.000000\n321.000000\n0.300000\n0.500000\n1.000000\n7\n50.000000\n", false, {t, t, t}},
        {"text with letters",
         "janela=1500 nivel=400 ambiente=0.3 difuso=0.5 opacidade=1 nitidez=7 raio=50\n",
         false,
         {0, 0, 0}},
        {"a folder of the file's name", QByteArray(), true, {0, 0, 0}},
    };
    const QString arquivo = b.dados(QStringLiteral("Filtros/FT2.FES"));
    const auto alvo = [&](int i) -> double {
        if (i == 0) return b.propriedade()->GetColorWindow();
        return i == 1 ? pan.pan.janela : pan.cortes.janela;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(arquivo).removeRecursively();
        QFile::remove(arquivo);
        if (c.pasta)
            ASSERT_TRUE(QDir().mkpath(arquivo));
        else
            gravarArquivo(arquivo, c.conteudo);
        for (int i = 0; i < 3; ++i) {
            // MPR without the panoramic; then Pan and Cortes with it.
            b.vistas->ouvinte.panVisivel = i != 0;
            if (i == 1) b.ui->btnToPan->click();
            if (i == 2) b.ui->btnToCortes->click();
            b.propriedade()->SetColorWindow(777);
            pan.pan.janela = 777;
            pan.cortes.janela = 777;
            b.roteiro.mostradas.clear();
            b.ui->btnF1_2->click();
            const double esperado = c.esperado[i] != 0 ? c.esperado[i] : 777;
            EXPECT_DOUBLE_EQ(alvo(i), esperado) << "target " << i;
            // The other targets are not touched.
            for (int k = 0; k < 3; ++k) {
                if (k == i) continue;
                EXPECT_DOUBLE_EQ(alvo(k), 777) << "target " << k << " while applying " << i;
            }
            const bool inteiro = c.esperado[0] != 0 && c.esperado[1] != 0 && c.esperado[2] != 0;
            EXPECT_EQ(b.roteiro.mostradas.size(), inteiro ? 0 : 1) << "target " << i;
            for (const auto& m : b.roteiro.mostradas)
                EXPECT_TRUE(m.texto.contains(QStringLiteral("FT2.FES"))) << m.texto.toStdString();
        }
        b.ui->btnToMPR->click();
    }
    b.vistas->estudo.panControle = nullptr;
}

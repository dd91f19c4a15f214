// The 3D filters panel over the block phantom: its gallery, applying
// library filters by name and path, the sliders that shape the rendering
// (checked on the rendered pixels and the volume property), the context
// menu's actions, and the call-backs with their fallbacks.

#include "BancadaEditor3d.h"

#include "app/ArquivoAparelho.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/Janelas.h"
#include "filters/frmAparelho.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CFiltrosFavoritosWidget.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkVolumeProperty.h>

#include <cstring>

using namespace ozra::teste;

namespace {

/// Soft tissue: densities 0 to 1000 opaque green, the bone block clear.
Filtro filtroTecidoMole() {
    return filtroDePontos({{-1000, 0, 0, 0, 0},
                           {-100, 0, 0, 0, 0},
                           {0, 1, 0, 1, 0},
                           {1000, 1, 0, 1, 0},
                           {1200, 0, 0, 0, 0},
                           {3000, 0, 0, 0, 0}});
}

/// Bone at a fifth of the opacity: room for the transparency factor.
Filtro filtroOssoTenue() {
    return filtroDePontos({{-1000, 0, 0, 0, 0}, {1500, 0, 0, 0, 0}, {1700, 0.1, 1, 0, 0}, {3000, 0, 1, 0, 0}});
}

/// A filter file at exactly `caminho` (the record writer puts a ".flt" name
/// beside it as ".f3d").
void escrever(const QString& caminho, const Filtro& f = filtroOssoVermelho()) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    const QString provisorio = caminho + QStringLiteral(".tmp.f3d");
    ASSERT_TRUE(f.salvar(provisorio));
    QFile::remove(caminho);
    ASSERT_TRUE(QFile::rename(provisorio, caminho));
}

/// The panel over the bench's study in a main window (the scanner window
/// and the fallbacks find the panel through it).
struct PainelFiltros {
    BancadaEditor3d b;
    QMainWindow janela;
    CFiltros3dWidget* painel = nullptr;
    int sincronizacoes = 0;
    QString ultimoNome;
    int ultimoShift = 0;
    double ultimaTransparencia = 0;
    int ultimaFaixa = 0;

    explicit PainelFiltros(const std::vector<std::pair<QString, Filtro>>& biblioteca, bool comCortes = false,
                           bool comCallbacks = true)
        : b(biblioteca, fantasmaEditor(), comCortes) {
        painel = new CFiltros3dWidget(&janela);
        janela.setCentralWidget(painel);
        if (comCallbacks) painel->setCallbacks(callbacks());
        janela.resize(320, 900);
        painel->carregarFiltros3d();
        janela.show();
        QApplication::processEvents();
    }
    CallbacksFiltros3d callbacks() {
        CallbacksFiltros3d cb;
        cb.volumeAtual = [this] { return b.estudo.get(); };
        cb.dadosEstudo = [this] { return b.dados.get(); };
        cb.sincronizarFiltro = [this](const QString& n, int s, double t, int f) {
            ++sincronizacoes;
            ultimoNome = n;
            ultimoShift = s;
            ultimaTransparencia = t;
            ultimaFaixa = f;
        };
        return cb;
    }
    FormularioFiltros3d& ui() { return *painel->ui; }
    QListWidget* lista(int grupo = 0) const {
        QTreeWidget* t = painel->arvoreFiltros();
        return qobject_cast<QListWidget*>(t->itemWidget(t->topLevelItem(grupo)->child(0), 0));
    }
    QListWidgetItem* item(const QString& entrada) const {
        QTreeWidget* t = painel->arvoreFiltros();
        for (int g = 0; g < t->topLevelItemCount(); ++g) {
            QListWidget* l = lista(g);
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->data(Qt::StatusTipRole).toString() == entrada) return l->item(i);
        }
        return nullptr;
    }
    /// A click on the item, as the list gets it from the mouse.
    void clicar(QListWidgetItem* it) {
        QListWidget* l = it->listWidget();
        const QPoint p = l->visualItemRect(it).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    /// Right click on the item, the menu answered with the entry named `acao`.
    void menu(QListWidgetItem* it, const char* acao) {
        QListWidget* l = it->listWidget();
        const QPoint p = l->visualItemRect(it).center();
        b.roteiro.responderMenu([acao](QMenu* m) -> QAction* {
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String(acao)) return a;
            return nullptr;
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, l->viewport()->mapToGlobal(p));
        QApplication::sendEvent(l->viewport(), &e);
        QApplication::processEvents();
    }
    int vermelhos() { return pixelsVermelhos(b.quadro3d()); }
    vtkVolumeProperty* propriedade() const { return b.estudo->volume->GetProperty(); }
};

const std::vector<std::pair<QString, Filtro>> kBiblioteca = {{QStringLiteral("Osso.f3d"), filtroOssoVermelho()},
                                                             {QStringLiteral("Mole.f3d"), filtroTecidoMole()},
                                                             {QStringLiteral("Tenue.f3d"), filtroOssoTenue()}};

}  // namespace

// The gallery: groups by folder, display names, tool tips, list heights and
// icons, for each folder layout.
TEST(PainelFiltros3d, TheGalleryGroupsTheLibraryByFolder) {
    const struct {
        const char* caso;
        QStringList arquivos;
        QStringList grupos;
        QList<int> itens;
    } casos[] = {
        {"empty folder", {}, {}, {}},
        {"a file and a folder", {"a.f3d", "Osso/b.flt"}, {"---", "Osso"}, {1, 1}},
        {"a folder beginning with another's name", {"Osso/x.flt", "Osso2/y.flt"}, {"Osso"}, {2}},
        {"a nested folder", {"Osso/x.flt", "Osso/Sub/c.flt", "Pele/p.f3d"}, {"Osso", "Pele"}, {2, 1}},
    };
    for (const auto& c : casos) {
        PainelFiltros t({});
        for (const QString& a : c.arquivos) escrever(t.b.filtro(a));
        t.painel->carregarFiltros3d();
        QTreeWidget* arvore = t.painel->arvoreFiltros();
        ASSERT_EQ(arvore->topLevelItemCount(), c.grupos.size()) << c.caso;
        for (int g = 0; g < c.grupos.size(); ++g) {
            EXPECT_EQ(arvore->topLevelItem(g)->text(0), c.grupos[g]) << c.caso;
            EXPECT_EQ(arvore->topLevelItem(g)->isExpanded(), g == 0) << c.caso;
            EXPECT_EQ(t.lista(g)->count(), c.itens[g]) << c.caso;
            EXPECT_EQ(t.lista(g)->maximumHeight(), 60) << c.caso;
        }
    }
    // The display name drops the first folder and the extension.
    PainelFiltros t({});
    escrever(t.b.filtro("Osso/Sub/c.flt"));
    t.painel->carregarFiltros3d();
    ASSERT_TRUE(t.item("Osso/Sub/c.flt"));
    EXPECT_EQ(t.item("Osso/Sub/c.flt")->toolTip(), QStringLiteral("Sub/c"));
}

TEST(PainelFiltros3d, ListHeightsFollowTheRowsUpTo600AndTheThumbnailReplacesTheStandIn) {
    for (const auto& [n, altura] : {std::pair<int, int>{6, 120}, {50, 600}, {60, 600}, {3, 60}}) {
        PainelFiltros t({});
        for (int i = 0; i < n; ++i) escrever(t.b.filtro(QStringLiteral("G/f%1.flt").arg(i, 2, 10, QChar('0'))));
        t.painel->carregarFiltros3d();
        EXPECT_EQ(t.lista()->minimumHeight(), altura) << n;
        EXPECT_EQ(t.lista()->maximumHeight(), altura) << n;
    }
    PainelFiltros t({});
    escrever(t.b.filtro("ComIcone.flt"));
    escrever(t.b.filtro("SemIcone.flt"));
    QImage azul(20, 20, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    ASSERT_TRUE(azul.save(t.b.filtro("ComIcone.bmp"), "BMP"));
    t.painel->carregarFiltros3d();
    const QImage padrao = QIcon(QStringLiteral(":/img/img/Sim.png")).pixmap(50, 50).toImage();
    const QImage comIcone = t.item("ComIcone.flt")->icon().pixmap(50, 50).toImage();
    EXPECT_NE(comIcone, padrao);
    EXPECT_EQ(QColor(comIcone.pixel(comIcone.width() / 2, comIcone.height() / 2)), QColor(Qt::blue));
    EXPECT_EQ(t.item("SemIcone.flt")->icon().pixmap(50, 50).toImage(), padrao);
}

// Bare names, relative and absolute paths apply the library's record;
// names that leave the library folder apply nothing.
TEST(PainelFiltros3d, FiltersApplyByBareNameAndByPathOnlyFromTheLibrary) {
    PainelFiltros t(kBiblioteca);
    escrever(t.b.filtro("Grupo/Tres.f3d"), filtroTresCores());
    t.b.dados->iniciarFiltros();
    const struct {
        QString nome;
        QString esperado;  // file the view shows afterwards; empty: unchanged
    } casos[] = {
        {"mole.F3D", "Mole.f3d"},
        {"Grupo/Tres.f3d", "Tres.f3d"},
        {"Osso.f3d", "Osso.f3d"},
        {"Grupo\\Tres.f3d", "Tres.f3d"},
        {t.b.filtro("Tenue.f3d"), "Tenue.f3d"},
        {"../fora/Mole.f3d", ""},
        {"Grupo/../../Mole.f3d", ""},
        {"Nenhum.f3d", ""},
        {pastaPessoal() + "/fora/Mole.f3d", ""},
    };
    QString atual = t.b.vista->caminhoFiltro;
    for (const auto& c : casos) {
        const int antes = t.sincronizacoes;
        t.painel->aplicarFiltro3d(c.nome, 0);
        if (c.esperado.isEmpty()) {
            EXPECT_EQ(t.b.vista->caminhoFiltro, atual) << c.nome.toStdString();
            EXPECT_EQ(t.sincronizacoes, antes) << c.nome.toStdString();
            continue;
        }
        atual = t.b.vista->caminhoFiltro;
        EXPECT_EQ(QFileInfo(atual).fileName(), c.esperado) << c.nome.toStdString();
        EXPECT_EQ(t.sincronizacoes, antes + 1);
        EXPECT_EQ(t.ultimoNome, c.nome);
        // The view shows its own copy of the library record.
        ASSERT_EQ(t.b.vista->camadasFiltro.size(), 1u);
        const Filtro* biblioteca = buscarFiltro(*t.b.dados->filtros(), c.esperado);
        ASSERT_TRUE(biblioteca);
        EXPECT_NE(t.b.vista->camadasFiltro.front(), biblioteca);
        EXPECT_EQ(t.b.vista->camadasFiltro.front()->scalarOpacity.size(), biblioteca->scalarOpacity.size());
    }
    // A library re-read leaves the stack whole.
    t.painel->aplicarFiltro3d("Osso.f3d", 0);
    t.b.dados->iniciarFiltros();
    EXPECT_EQ(t.b.camada().scalarOpacity.size(), filtroOssoVermelho().scalarOpacity.size());
    EXPECT_GT(t.vermelhos(), 50);
}

TEST(PainelFiltros3d, WithTheEditorOpenTheEditorGetsTheLibraryIndex) {
    PainelFiltros t(kBiblioteca);
    auto* editor = new CfrmHistograma(&t.janela);
    editor->show();
    QApplication::processEvents();
    const ListaFiltros& lista = *t.b.dados->filtros();
    int indiceMole = -1;
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (QFileInfo(lista[i]->nome).fileName() == QLatin1String("Mole.f3d")) indiceMole = static_cast<int>(i);
    ASSERT_GE(indiceMole, 0);
    t.painel->aplicarFiltro3d(QStringLiteral("Mole.f3d"), 0);
    EXPECT_EQ(editor->ui.cmbFiltro->currentIndex(), indiceMole);
    EXPECT_EQ(t.sincronizacoes, 1);
}

// Pixels: bone and soft tissue differ; shift, transparency and patient range
// change what shows; background colour reaches the pane and the records.
TEST(PainelFiltros3d, TheSlidersChangeWhatTheViewShows) {
    PainelFiltros t(kBiblioteca);
    t.clicar(t.item("Osso.f3d"));
    QTest::mouseDClick(t.item("Osso.f3d")->listWidget()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       t.item("Osso.f3d")->listWidget()->visualItemRect(t.item("Osso.f3d")).center());
    QApplication::processEvents();
    EXPECT_EQ(QFileInfo(t.b.vista->caminhoFiltro).fileName(), QStringLiteral("Osso.f3d"));
    const int osso = t.vermelhos();
    EXPECT_GT(osso, 200);
    QImage q = t.b.quadro3d();
    q.save(pastaCapturasFiltros() + QStringLiteral("/painel-filtros-3d-osso.png"));
    t.painel->aplicarFiltro3d(QStringLiteral("Mole.f3d"), 0);
    EXPECT_LT(t.vermelhos(), osso / 20);

    // Shift 500: the bone node moves past the block, which goes clear.
    t.painel->aplicarFiltro3d(QStringLiteral("Osso.f3d"), 0);
    t.ui().sldShift->setValue(500);
    EXPECT_EQ(t.ui().lblDensidade->text(), QStringLiteral("Value = 500"));
    EXPECT_EQ(t.b.vista->deslocamentoLimiar, 500);
    EXPECT_LT(t.vermelhos(), osso / 20);
    EXPECT_EQ(t.ultimoShift, 500);
    // One value change draws one frame.
    int quadros = 0;
    auto contador = vtkSmartPointer<vtkCallbackCommand>::New();
    contador->SetClientData(&quadros);
    contador->SetCallback([](vtkObject*, unsigned long, void* dados, void*) { ++*static_cast<int*>(dados); });
    const unsigned long observador = t.b.janela3d->AddObserver(vtkCommand::StartEvent, contador);
    t.ui().sldShift->setValue(0);
    t.b.janela3d->RemoveObserver(observador);
    EXPECT_EQ(quadros, 1);
    EXPECT_NEAR(t.vermelhos(), osso, osso / 20);

    // Transparency 300 triples the opacities.
    t.painel->aplicarFiltro3d(QStringLiteral("Tenue.f3d"), 0);
    const double antes = t.propriedade()->GetScalarOpacity()->GetValue(1800);
    ASSERT_GT(antes, 0.0);
    t.ui().sldShiftAltura->setValue(300);
    EXPECT_NEAR(t.propriedade()->GetScalarOpacity()->GetValue(1800), 3 * antes, 1e-6);
    EXPECT_EQ(t.ui().lblTransparencia->text(), QStringLiteral("Value = 300"));
    EXPECT_DOUBLE_EQ(t.ultimaTransparencia, 3.0);
    t.ui().sldShiftAltura->setValue(100);

    // Patient range 500 moves every node by 500, once.
    t.painel->aplicarFiltro3d(QStringLiteral("Osso.f3d"), 0);
    double no[4];
    t.propriedade()->GetScalarOpacity()->GetNodeValue(2, no);
    const double x0 = no[0];
    t.ui().sldShiftPaciente->setValue(500);
    t.propriedade()->GetScalarOpacity()->GetNodeValue(2, no);
    EXPECT_DOUBLE_EQ(no[0], x0 + 500);
    EXPECT_EQ(t.b.vista->faixaPaciente, 500);
    EXPECT_EQ(t.ultimaFaixa, 500);
    EXPECT_LT(t.vermelhos(), osso / 20);
    // The window's refresh puts a stored range back without re-applying.
    t.painel->setShiftPaciente(0);
    EXPECT_EQ(t.b.vista->faixaPaciente, 500);
    t.ui().sldShiftPaciente->setValue(1);
    t.ui().sldShiftPaciente->setValue(0);
    EXPECT_NEAR(t.vermelhos(), osso, osso / 20);

    // Background colour: the pane and the filter records; cancel changes nothing.
    t.b.cores.fila.push_back(QColor(10, 200, 30));
    t.ui().btnCorFundo->click();
    double fundo[3];
    t.b.vista->renderizador->GetBackground(fundo);
    EXPECT_NEAR(fundo[0], 10 / 255.0, 1e-6);
    EXPECT_NEAR(fundo[1], 200 / 255.0, 1e-6);
    EXPECT_EQ(t.b.camada().background[1], 200.0);
    EXPECT_EQ(t.b.cores.ultimaInicial, QColor(Qt::black));
    t.b.cores.fila.push_back(QColor());
    t.ui().btnCorFundo->click();
    t.b.vista->renderizador->GetBackground(fundo);
    EXPECT_NEAR(fundo[1], 200 / 255.0, 1e-6);
    EXPECT_EQ(t.b.cores.perguntas, 2);
    configuracaoGlobal()->traduzirTela(&t.janela);
    EXPECT_EQ(t.ui().chkAjusteFino->text(), QStringLiteral("Fine tuning"));
    const QImage tela = t.janela.grab().toImage();
    tela.save(pastaCapturasFiltros() + QStringLiteral("/painel-filtros-3d.png"));
}

TEST(PainelFiltros3d, ApplyToMprColoursTheSlices) {
    PainelFiltros t(kBiblioteca, true);
    int mpr = 0;
    CallbacksFiltros3d cb = t.callbacks();
    cb.aoAplicarNaMpr = [&] { ++mpr; };
    t.painel->setCallbacks(cb);
    const auto coloridos = [&] {
        int n = 0;
        for (auto& j : t.b.janelasCortes) n += pixelsVermelhos(BancadaEditor3d::lerJanela(j));
        return n;
    };
    t.painel->aplicarFiltro3d(QStringLiteral("Osso.f3d"), 0);
    const int antes = coloridos();
    t.menu(t.item("Osso.f3d"), "menuAplicarMPR");
    EXPECT_EQ(mpr, 1);
    EXPECT_GT(coloridos(), antes + 50);
}

// The context menu's actions, each by its entry.
TEST(PainelFiltros3d, ContextMenuActions) {
    PainelFiltros t(kBiblioteca);
    const QString aparelho = QStringLiteral("Scan:X/1");
    std::strncpy(t.b.estudo->caso->aparelho, "Scan:X/1", sizeof(t.b.estudo->caso->aparelho) - 1);
    const QString antigo = ozra::aparelho::arquivoPadraoAntigo(aparelho);
    gravarArquivo(antigo, lerArquivo(t.b.filtro("Osso.f3d")));
    EXPECT_EQ(CVolume3d::caminhoFiltroPadrao(aparelho, t.b.estudo.get()), antigo);

    // Make default: the scanner's file written, the older one gone, and a
    // reopened study takes it.
    t.menu(t.item("Mole.f3d"), "menuDefinirPadrao");
    const QString padrao = ozra::aparelho::arquivoFiltroPadrao(aparelho);
    EXPECT_TRUE(padrao.endsWith(QStringLiteral("Filtros/default/Scan_X_1.flt"))) << padrao.toStdString();
    EXPECT_TRUE(QFileInfo::exists(padrao));
    EXPECT_FALSE(QFileInfo::exists(antigo));
    EXPECT_EQ(CVolume3d::caminhoFiltroPadrao(aparelho, t.b.estudo.get()), padrao);
    EXPECT_EQ(QFileInfo(t.b.vista->caminhoFiltro).fileName(), QStringLiteral("Mole.f3d"));

    // Lock and unlock: written and read back.
    for (const auto& [acao, letra] : {std::pair<const char*, char>{"menuBloquear", 'V'}, {"menuDesbloquear", 'F'}}) {
        t.menu(t.item("Tenue.f3d"), acao);
        Filtro lido;
        ASSERT_TRUE(lido.carregar(t.b.filtro("Tenue.f3d")));
        EXPECT_EQ(lido.bloqueado, letra) << acao;
    }

    // Thumbnail: the picture written and shown.
    const QImage antes = t.item("Osso.f3d")->icon().pixmap(50, 50).toImage();
    t.painel->aplicarFiltro3d(QStringLiteral("Osso.f3d"), 0);
    t.menu(t.item("Osso.f3d"), "menuAtualizarIcone");
    const QString bmp = CVolume3d::nomePrevia(t.b.filtro("Osso.f3d"));
    EXPECT_TRUE(QFileInfo(bmp).isFile());
    EXPECT_NE(t.item("Osso.f3d")->icon().pixmap(50, 50).toImage(), antes);

    // The video list keeps duplicates, in order; the clear entry empties it.
    t.menu(t.item("Osso.f3d"), "menuAddVideo");
    t.menu(t.item("Mole.f3d"), "menuAddVideo");
    t.menu(t.item("Osso.f3d"), "menuAddVideo");
    EXPECT_EQ(t.painel->listaFiltrosVideo(), (QStringList{"Osso.f3d", "Mole.f3d", "Osso.f3d"}));
    EXPECT_TRUE(t.painel->executarAcaoFiltro(QStringLiteral("pAddVideo"), QString()));
    EXPECT_EQ(t.painel->listaFiltrosVideo().size(), 4);
    t.menu(t.item("Osso.f3d"), "menuLimparVideo");
    EXPECT_TRUE(t.painel->listaFiltrosVideo().isEmpty());

    // Favourites.
    t.menu(t.item("Tenue.f3d"), "menuFavoritos");
    EXPECT_TRUE(t.painel->favoritos->lerFavoritos().contains(QStringLiteral("Tenue.f3d")));
    EXPECT_TRUE(t.b.roteiro.mostradas.isEmpty());

    // Make default with nothing selected: the warning, nothing written.
    QFile::remove(padrao);
    t.painel->carregarFiltros3d();
    t.item("Osso.f3d")->listWidget()->clearSelection();
    t.clicar(t.item("Osso.f3d"));
    t.item("Osso.f3d")->listWidget()->clearSelection();
    t.painel->defineFiltroPadraoSelecionado();
    ASSERT_EQ(t.b.roteiro.mostradas.size(), 1);
    EXPECT_EQ(t.b.roteiro.mostradas[0].texto, QStringLiteral("Select filter"));
    EXPECT_FALSE(QFileInfo::exists(padrao));
}

// Fine tuning narrows the shift; applying a filter resets it without
// re-applying it; noise 8 keeps the input; removing planes and crop.
TEST(PainelFiltros3d, FineTuningNoiseAndRemovingPlanes) {
    PainelFiltros t(kBiblioteca);
    t.ui().sldShift->setValue(200);
    t.ui().chkAjusteFino->click();
    EXPECT_EQ(t.ui().sldShift->minimum(), 50);
    EXPECT_EQ(t.ui().sldShift->maximum(), 350);
    t.ui().chkAjusteFino->click();
    EXPECT_EQ(t.ui().sldShift->minimum(), -1500);
    EXPECT_EQ(t.ui().sldShift->maximum(), 3000);
    t.ui().chkAjusteFino->click();
    const QString rotulo = t.ui().lblDensidade->text();
    t.painel->aplicarFiltro3d(QStringLiteral("Mole.f3d"), 0);
    EXPECT_EQ(t.ui().sldShift->value(), 0);
    EXPECT_EQ(t.ui().sldShift->minimum(), -1500);
    EXPECT_EQ(t.ui().sldShift->maximum(), 3000);
    EXPECT_FALSE(t.ui().chkAjusteFino->isChecked());
    EXPECT_EQ(t.ui().lblDensidade->text(), rotulo);
    EXPECT_EQ(t.ultimoShift, 0);

    // Noise reduction: 4 resamples to 40 %, 8 with smoothing 0 keeps the input.
    int dim[3];
    t.ui().sldReducaoRuido->setValue(4);
    EXPECT_EQ(t.ui().lblRuido->text(), QStringLiteral("4"));
    t.b.vista->imagemOriginal->GetDimensions(dim);
    EXPECT_LT(dim[0], kLadoEditor * 6 / 10);
    t.ui().sldReducaoRuido->setValue(8);
    t.b.vista->imagemOriginal->GetDimensions(dim);
    EXPECT_EQ(dim[0], kLadoEditor);
    EXPECT_EQ(dim[2], kLadoEditor);
    t.ui().sldGaussian->setValue(10);
    EXPECT_EQ(t.ui().lblSuavizacao->text(), QStringLiteral("10"));

    // Remove planes and crop.
    t.b.estudo->recorteLigado = true;
    t.b.estudo->recorteAngulado = true;
    auto esfera = vtkSmartPointer<vtkSphereSource>::New();
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(esfera->GetOutputPort());
    auto analise = vtkSmartPointer<vtkActor>::New();
    analise->SetMapper(mapper);
    t.b.vista->renderizador->AddActor(analise);
    t.b.estudo->desenhosAnalise3d << analise.Get();
    CRelatorios* anterior = t.b.estudo->relatorioAtual;
    t.painel->abrirAcordeon(false, false, true);
    t.ui().btnLimparPlanosERecorte->click();
    EXPECT_FALSE(t.b.estudo->recorteLigado);
    EXPECT_FALSE(t.b.estudo->recorteAngulado);
    EXPECT_FALSE(t.b.vista->renderizador->GetViewProps()->IsItemPresent(analise));
    EXPECT_TRUE(t.b.estudo->desenhosAnalise3d.isEmpty());
    EXPECT_NE(t.b.estudo->relatorioAtual, anterior);
    EXPECT_TRUE(t.b.estudo->relatorioAtual);
}

// With an empty record the panel still reaches the library and the windows
// of its commands; the study is only the one the window hands, so without
// that entry the filter and the shift reach none, even with a study
// published.
TEST(PainelFiltros3d, EveryFallbackRunsWhenItsEntryIsEmpty) {
    PainelFiltros t(kBiblioteca, false, false);
    ASSERT_TRUE(configuracaoGlobal()->volumeAtual == t.b.estudo.get());
    const QString antes = t.b.vista->caminhoFiltro;
    t.painel->aplicarFiltro3d(QStringLiteral("Mole.f3d"), 0);
    EXPECT_EQ(t.b.vista->caminhoFiltro, antes);
    t.ui().sldShift->setValue(120);
    EXPECT_EQ(t.b.vista->deslocamentoLimiar, 0);
    // The editor, the gallery and the scanner window.
    EXPECT_TRUE(t.painel->executarAcaoFiltro(QStringLiteral("actionCadastro3D"), QString()));
    EXPECT_TRUE(t.janela.findChild<CfrmHistograma*>(QStringLiteral("frmHistograma")));
    EXPECT_TRUE(t.painel->executarAcaoFiltro(QStringLiteral("pGaleriaPaciente"), QString()));
    EXPECT_TRUE(encontrarJanelaPorNome(QStringLiteral("frmGaleriaFiltros")));
    if (QWidget* g = encontrarJanelaPorNome(QStringLiteral("frmGaleriaFiltros"))) g->deleteLater();
    definirJanelaPrincipal(&t.janela);
    const auto registrado = abridoresJanelas().aparelho;
    abridoresJanelas().aparelho = [](QWidget* pai) -> QWidget* { return new frmAparelho(pai); };
    t.ui().btnShiftPadrao->click();
    EXPECT_TRUE(t.janela.findChild<frmAparelho*>());
    abridoresJanelas().aparelho = registrado;
    // Repair: the study's used filters re-linked to the library.
    EXPECT_TRUE(t.painel->executarAcaoFiltro(QStringLiteral("pRepararFiltros"), QString()));
    // The set entries win over the fallbacks.
    int faixa = 0, galeria = 0, cadastro = 0, reparo = 0;
    CallbacksFiltros3d cb = t.callbacks();
    cb.acaoFaixaAparelho = [&] { ++faixa; };
    cb.acaoGaleriaFiltros = [&] { ++galeria; };
    cb.acaoCadastro3D = [&] { ++cadastro; };
    cb.acaoRepararFiltros = [&] { ++reparo; };
    t.painel->setCallbacks(cb);
    for (const char* n : {"btnShiftPadrao", "pGaleriaPaciente", "actionCadastro3D", "pRepararFiltros"})
        EXPECT_TRUE(t.painel->executarAcaoFiltro(QLatin1String(n), QString()));
    EXPECT_EQ(faixa + galeria + cadastro + reparo, 4);
    EXPECT_EQ(faixa * galeria * cadastro * reparo, 1);
    definirJanelaPrincipal(nullptr);
}

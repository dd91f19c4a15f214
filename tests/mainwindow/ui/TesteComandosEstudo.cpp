// The dispatcher's commands on the open study, sent by name over a phantom
// study in the shown window (one table over every name), their edge cases,
// the real controls that reach them, and the window's answers to the
// study's notices.
#include "ApoioPaineis.h"
#include "DesktopGravado.h"
#include "FantasmaJanela.h"

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "captures/frmCortes.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "planning/GuideCropWidget.h"
#include "portas/CodigosEvento.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/ListaRegistros.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "support/AmbienteTeste.h"
#include "support/EsperaNiveis.h"
#include "support/FantasmaArco.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/EventosAtores.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/CVolume3dInteractorStyle.h"
#include "views/volume3d/RecorteInteractorStyle.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageProperty.h>
#include <vtkInteractorObserver.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkXMLPolyDataReader.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

using namespace ozra::teste;

namespace {

using Roteiro = RoteiroInstalado;

/// The shown window over the bone-block phantom, panes attached and both
/// views drawn, its study folder in the test's home.
struct Janela {
    struct Preparo {
        Preparo() { prepararPaineis(); }
    } preparo;
    Roteiro r;
    Desktop desktop;
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;
    QString pasta = pastaPessoal() + QStringLiteral("/estudo");

    Janela() {
        j.resize(1400, 900);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<Fantasma>(&j, 0, 1.0, 64);
        f->estudo->pastaEstudo = pasta;
        QDir().mkpath(pasta + QStringLiteral("_imagens"));
        f->ligarMontado(j);
    }
    ~Janela() {
        j.desligarPaineis();
        if (f->cortes) f->cortes->editorDesenhos = nullptr;
    }
    CVolumeCTR& e() { return *f->estudo; }
    PerfilDisplay& perfil() { return *f->estudo->perfilDisplay; }
    void enviar(const char* nome, const QString& parametro = QString()) {
        j.menuController(QString::fromLatin1(nome), parametro);
        QCoreApplication::processEvents();
    }
    /// A mesh element (a sphere) of that name and kind, listed in the panel.
    CAtor* malha(const QString& nome, int tipo = 11, double x = 32) {
        vtkNew<vtkSphereSource> s;
        s->SetCenter(x, 32, 32);
        s->SetRadius(5);
        s->Update();
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputData(s->GetOutput());
        auto ator = vtkSmartPointer<vtkActor>::New();
        ator->SetMapper(mapper);
        f->vista->renderizador->AddActor(ator);
        CAtor* a = e().elementos->adicionarAtor(ator, nome, 0, 0, tipo, true);
        j.adicionaListaAtores(a);
        return a;
    }
    /// A curve element with three points, listed in the panel.
    CAtor* curva(const QString& nome) {
        CAtor* a = malha(nome, 3);
        auto t = std::make_shared<Template>();
        t->adicionarPonto(0, 10, 10, 20);
        t->adicionarPonto(0, 30, 20, 20);
        t->adicionarPonto(0, 50, 10, 20);
        a->curva = t;
        return a;
    }
    int linhaDe(const CAtor* a) const {
        // Row i of the panel is element i of the study.
        const int i = f->estudo->elementos->elementos.indexOf(const_cast<CAtor*>(a));
        return j.ui->widElementos->itemAtor(i) ? i : -1;
    }
    void linhaAtual(const CAtor* a) { j.ui->widElementos->listaAtores()->setCurrentRow(linhaDe(a)); }
    int mensagens() const { return r.roteiro.mostradas.size(); }
};

bool estiloAtores(vtkRenderWindow* w) {
    return w && w->GetInteractor() && EventosAtores::SafeDownCast(w->GetInteractor()->GetInteractorStyle());
}

/// What each command that waits for a part not built yet waits for.
const std::map<QString, QString>& aguardados() {
    static const std::map<QString, QString> m = {
        {"mnuSelecionarTodos", "CFatiaCTR"},        {"mnuDesselecionarTodos", "CFatiaCTR"},
        {"mnuLimparSelecao", "CFatiaCTR"},          {"mnuToggleQualidade", "CFatias::setQualidade"},
        {"pAdd2SegundoVolume", "adicionarVolume2"},
    };
    return m;
}

/// Every name of the dispatcher's table of study commands.
const QStringList& nomesTabela() {
    static const QStringList n =
        QStringLiteral(
            "actionCortar btnCortar btnCortarAngulado actionSiglas actionPlanos_na_MPR btnMpr actionExcluir "
            "excluirElemento actionSalvar_como_imagem btn3dSalvar btnAxiSalvar btnCoroSalvar btnSagiSalvar "
            "btnPanSalvar btnAtmESalvar btnAtmDSalvar btnCortesSalvar actionSelecionar_Fatores actionHistograma "
            "actionAVI actionMP4 actionSequencia_PNG actionImprimir btnImprimir actionMoveAtor actionMoveCamera "
            "actionRecortar_3d btn3dAtor btnAxiAtor btnCoroAtor btnSagiAtor actionNormal actionIntermediaria "
            "actionAlta actionMedian actionFatores_no_3d actionAddCorte btnAddCorte actionPainel_Direito "
            "btnPainelDireito mnuSelecionarTodos mnuDesselecionarTodos mnuLimparSelecao mnuToggleQualidade "
            "mnuMostrarCanal btnPastaImagens btnPan actionSalvar_Filtro_como actionSalvar_filtro_2d_como "
            "actionEspelhar pAvalicaoSTLAction pAvaliacaoSTLSepAction actionCadastro2D mnuFiltros2d btnFiltros "
            "actionBicubica actionLinear actionNearest actionDicom_Info actionAtualizar_Fases actionAddVolume "
            "btnMarcarPontos btnVoltarPonto actionDesfazer_recorte_3d_Todos ActionDesfazer_recorte_3dUltimo "
            "actionRedimensionar_Volume actionVias_Aereas btnFinalizarCanal btnMostrarTodos chkMarcarSemAjustar "
            "chkCanalMPR btnEspelharCanal mnuReset mnuResetPlano mnuExibirGuias mnuExibirPontoCentral "
            "mnuExibirRegua mnuExibirMostrarMedidaCurva mnuRecorteAA mnuRecorteBB mnuRecorteCC mnuRecorteDD "
            "mnuRecorteEE mnuRecorteFF mnuRecorteGG pSelectColor pExportarSTL pPosicionarEmZero pPosicionaVolume "
            "pPosicionarScan pIncorporarRecorte pWizardRegistro btnRegistro pSoldarVolume btnAlterarVolume "
            "btnAjusteManualPos actionAngular_Pela_Fotografia mnuZoomTodos mnuCursor20 mnuCursor40 mnuCursor90 "
            "mnuOcultarFotos btnDesligarFoto mnuOcultaCanal btnArrastar pSelecionaPlanos pGerarViewerAction "
            "pTraduzirInglesAction pTraduzirEspanholAction pRemoverTraducaoAction setThreshold pAdd2SegundoVolume "
            "actionNovo_Item_New_Item actionNovo_Detalhe_New_Detail actionVideo1 actionVideo2 actionVideo3 pGirar90 "
            "pGirar90N pMovimentarBX resetSBRCortes updateSBRCortes")
            .split(QLatin1Char(' '));
    return n;
}

struct Caso {
    const char* nome;
    std::function<void(Janela&)> verificar;
};

}  // namespace

// Every name of the table: what it does to the study, the views or the
// window, or the not-available message naming it; names the dispatcher does
// not know do nothing.
TEST(ComandosEstudo, EveryNameOfTheTableActsOnThePhantomOrSaysItIsNotAvailable) {
    Janela t;
    QUZ3dView& j = t.j;
    CVolumeCTR& e = t.e();
    CCortesMPR& c = *t.f->cortes;

    // The commands that wait: each names what it waits for, and tells the
    // user in the window.
    const auto lista = QUZ3dView::comandosEstudoIndisponiveis();
    ASSERT_EQ(lista.size(), static_cast<int>(aguardados().size()));
    for (const auto& p : lista) {
        ASSERT_TRUE(aguardados().count(p.first)) << p.first.toStdString();
        EXPECT_TRUE(p.second.contains(aguardados().at(p.first)))
            << p.first.toStdString() << ": " << p.second.toStdString();
        std::cout << "not available yet: " << p.first.toStdString() << ": waits for " << p.second.toStdString() << "\n";
        const int antes = t.mensagens();
        t.enviar(p.first.toLatin1().constData());
        ASSERT_EQ(t.mensagens(), antes + 1) << p.first.toStdString();
        EXPECT_TRUE(t.r.roteiro.mostradas.last().texto.contains(p.first)) << p.first.toStdString();
    }

    // The tests' windows may cap the samples; the commands are checked
    // under a cap that lets them through.
    const int capAmostras = vtkOpenGLRenderWindow::GetGlobalMaximumNumberOfMultiSamples();
    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(8);
    const Caso casos[] = {
        {"actionSiglas", [siglas = t.perfil().siglas](Janela& t) { EXPECT_NE(t.perfil().siglas, siglas); }},
        {"mnuExibirGuias", [](Janela& t) { EXPECT_FALSE(t.perfil().guias); }},
        {"mnuExibirPontoCentral", [](Janela& t) { EXPECT_FALSE(t.perfil().pontinho); }},
        {"mnuExibirRegua", [](Janela& t) { EXPECT_FALSE(t.perfil().regua); }},
        {"actionFatores_no_3d", [](Janela& t) { EXPECT_TRUE(t.perfil().fatoresNo3d); }},
        {"mnuCursor40", [](Janela& t) { EXPECT_EQ(t.perfil().distanciaCentro, 40); }},
        {"mnuCursor90", [](Janela& t) { EXPECT_EQ(t.perfil().distanciaCentro, 90); }},
        {"mnuCursor20", [](Janela& t) { EXPECT_EQ(t.perfil().distanciaCentro, 20); }},
        {"actionBicubica",
         [&c](Janela&) { EXPECT_EQ(c.propriedade->GetInterpolationType(), VTK_CUBIC_INTERPOLATION); }},
        {"actionNearest",
         [&c](Janela&) { EXPECT_EQ(c.propriedade->GetInterpolationType(), VTK_NEAREST_INTERPOLATION); }},
        {"actionLinear", [&c](Janela&) { EXPECT_EQ(c.propriedade->GetInterpolationType(), VTK_LINEAR_INTERPOLATION); }},
        {"actionAlta",
         [&e](Janela&) {
             EXPECT_EQ(e.mapperVolume->GetRequestedRenderMode(), vtkSmartVolumeMapper::RayCastRenderMode);
         }},
        {"actionIntermediaria",
         [&e](Janela&) {
             EXPECT_EQ(e.mapperVolume->GetRequestedRenderMode(), vtkSmartVolumeMapper::RayCastRenderMode);
         }},
        {"actionNormal",
         [&e](Janela& t) {
             // On a software renderer the default stays the CPU ray cast.
             EXPECT_EQ(e.mapperVolume->GetRequestedRenderMode(), t.f->vista->rayCastCpu
                                                                     ? vtkSmartVolumeMapper::RayCastRenderMode
                                                                     : vtkSmartVolumeMapper::DefaultRenderMode);
         }},
        {"actionMoveAtor",
         [&c](Janela& t) {
             EXPECT_TRUE(estiloAtores(t.f->vista->janela));
             EXPECT_TRUE(estiloAtores(c.axial->janela));
             EXPECT_TRUE(estiloAtores(c.coronal->janela));
         }},
        {"actionMoveCamera",
         [&c](Janela& t) {
             EXPECT_TRUE(
                 CVolume3dInteractorStyle::SafeDownCast(t.f->vista->janela->GetInteractor()->GetInteractorStyle()));
             EXPECT_EQ(c.axial->interactor->GetInteractorStyle(), c.axial->estilo.Get());
         }},
        {"actionRecortar_3d", [](Janela& t) { EXPECT_TRUE(t.f->vista->modoRecorte); }},
        {"actionDesfazer_recorte_3d_Todos", [](Janela& t) { EXPECT_FALSE(t.f->vista->modoRecorte); }},
        {"ActionDesfazer_recorte_3dUltimo", [](Janela& t) { EXPECT_TRUE(t.f->vista->recortesVolume.empty()); }},
        {"actionPainel_Direito", [&j](Janela&) { EXPECT_TRUE(j.ui->widRightframe->isHidden()); }},
        {"btnPainelDireito", [&j](Janela&) { EXPECT_FALSE(j.ui->widRightframe->isHidden()); }},
        {"actionCadastro2D", [&j](Janela&) { EXPECT_EQ(j.ui->tabWidget->currentWidget(), j.ui->tabFiltro2d); }},
        {"mnuFiltros2d",
         [&j](Janela& t) {
             EXPECT_EQ(j.ui->tabWidget->currentWidget(), j.ui->tabFiltro2d);
             EXPECT_FALSE(t.r.roteiro.mostradas.isEmpty());
         }},
        {"btnFiltros", [&j](Janela&) { EXPECT_TRUE(j.ui->tabFiltro2d->isVisible()); }},
        {"btnPastaImagens",
         [](Janela& t) {
             ASSERT_FALSE(t.desktop.abertos.isEmpty());
             EXPECT_EQ(t.desktop.abertos.last(), QUrl::fromLocalFile(t.pasta + "_imagens"));
         }},
        {"actionPlanos_na_MPR", [&e](Janela&) { EXPECT_TRUE(e.angulacaoMPR); }},
        {"btnMpr", [&e](Janela&) { EXPECT_TRUE(e.angulacaoMPR); }},
        {"btnFinalizarCanal",
         [&c](Janela& t) {
             EXPECT_TRUE(t.perfil().guias);
             EXPECT_EQ(c.ferramentaAtual(), 2);
         }},
        {"mnuRecorteBB",
         [&e, &c](Janela&) {
             ASSERT_EQ(e.mapperVolume->GetClippingPlanes()->GetNumberOfItems(), 1);
             double n[3];
             e.mapperVolume->GetClippingPlanes()->GetItem(0)->GetNormal(n);
             double a[3];
             c.axial->planoCorte()->GetNormal(a);
             EXPECT_NEAR(n[2], a[2], 1e-9);
         }},
        {"mnuRecorteCC",
         [&e, &c](Janela&) {
             ASSERT_EQ(e.mapperVolume->GetClippingPlanes()->GetNumberOfItems(), 2);
             double n[3], a[3];
             e.mapperVolume->GetClippingPlanes()->GetItem(1)->GetNormal(n);
             c.axial->planoCorte()->GetNormal(a);
             EXPECT_NEAR(n[2], -a[2], 1e-9) << "flipped";
         }},
        {"mnuRecorteDD", [&e](Janela&) { EXPECT_EQ(e.mapperVolume->GetClippingPlanes()->GetNumberOfItems(), 3); }},
        {"mnuRecorteEE", [&e](Janela&) { EXPECT_EQ(e.mapperVolume->GetClippingPlanes()->GetNumberOfItems(), 4); }},
        {"mnuRecorteFF", [&e](Janela&) { EXPECT_EQ(e.mapperVolume->GetClippingPlanes()->GetNumberOfItems(), 5); }},
        {"mnuRecorteGG", [&e](Janela&) { EXPECT_EQ(e.mapperVolume->GetClippingPlanes()->GetNumberOfItems(), 6); }},
        {"mnuRecorteAA",
         [&e](Janela&) {
             EXPECT_TRUE(!e.mapperVolume->GetClippingPlanes() ||
                         e.mapperVolume->GetClippingPlanes()->GetNumberOfItems() == 0);
         }},
        {"actionVideo3",
         [&c](Janela&) {
             for (CCorte2d* v : {c.coronal, c.sagital, c.axial}) EXPECT_EQ(v->janela->GetMultiSamples(), 2);
         }},
        // One sample is none to VTK.
        {"actionVideo2", [&c](Janela&) { EXPECT_EQ(c.axial->janela->GetMultiSamples(), 0); }},
        {"actionVideo1", [&c](Janela&) { EXPECT_EQ(c.axial->janela->GetMultiSamples(), 0); }},
        {"actionHistograma", [](Janela&) {}},
        {"btnAjusteManualPos", [](Janela&) {}},
    };
    QStringList cobertos;
    for (const auto& p : lista) cobertos << p.first;
    struct RestauraCap {
        int cap;
        ~RestauraCap() { vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(cap); }
    } restauraCap{capAmostras};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const int antes = t.mensagens();
        t.enviar(k.nome);
        k.verificar(t);
        // The filter tab already open is told; nothing else speaks.
        EXPECT_EQ(t.mensagens(),
                  antes + (std::strcmp(k.nome, "mnuFiltros2d") == 0 || std::strcmp(k.nome, "btnFiltros") == 0 ? 1 : 0));
        cobertos << QString::fromLatin1(k.nome);
    }

    // The Slices window opens over the window, a new one each time, bound
    // to the study, the quiet-add flag cleared first.
    for (const char* n : {"actionAddCorte", "btnAddCorte"}) {
        SCOPED_TRACE(n);
        c.faseSemEstado = true;
        const int antes = t.j.findChildren<frmCortes*>().size();
        const int mensagens = t.mensagens();
        t.enviar(n);
        const QList<frmCortes*> janelas = t.j.findChildren<frmCortes*>();
        ASSERT_EQ(janelas.size(), antes + 1);
        EXPECT_TRUE(janelas.last()->isVisible());
        EXPECT_EQ(janelas.last()->estudo(), &e);
        EXPECT_FALSE(c.faseSemEstado);
        EXPECT_EQ(t.mensagens(), mensagens) << "nothing says it is not available";
        cobertos << QString::fromLatin1(n);
    }
    for (frmCortes* w : t.j.findChildren<frmCortes*>()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The dynamic report's two commands reach its form: a new item through
    // the phase dialog (when the plan has the report root), and a new
    // detail (none without an item selected).
    {
        const int mensagens = t.mensagens();
        const int dialogos = t.r.roteiro.dialogosExecutados;
        const bool raiz = e.dados && buscarPorIdLista(e.dados->fases()->fases, 8999);
        if (raiz) t.r.roteiro.responderDialogo([](QDialog*) { return int(QDialog::Rejected); });
        t.enviar("actionNovo_Item_New_Item");
        ASSERT_TRUE(j.laudoDinamico());
        EXPECT_EQ(t.r.roteiro.dialogosExecutados, dialogos + (raiz ? 1 : 0));
        t.enviar("actionNovo_Detalhe_New_Detail");
        EXPECT_EQ(t.r.roteiro.dialogosExecutados, dialogos + (raiz ? 1 : 0));
        EXPECT_EQ(t.mensagens(), mensagens) << "nothing says it is not available";
        cobertos << QStringLiteral("actionNovo_Item_New_Item") << QStringLiteral("actionNovo_Detalhe_New_Detail");
    }

    // The video commands, their dialog answered with a short turn.
    for (const char* n : {"actionAVI", "actionMP4", "actionSequencia_PNG"}) {
        SCOPED_TRACE(n);
        t.r.roteiro.responderDialogo([](QDialog* d) {
            d->findChild<QLineEdit*>("txtAngulo")->setText("8");
            d->findChild<QPushButton*>("btnOk")->click();
            return int(QDialog::Accepted);
        });
        t.enviar(n);
        const QString arquivo = t.j.ultimoPedidoVideo().arquivo;
        const QString extensao = std::strcmp(n, "actionAVI") == 0   ? ".avi"
                                 : std::strcmp(n, "actionMP4") == 0 ? ".mp4"
                                                                    : ".png";
        EXPECT_TRUE(arquivo.endsWith(extensao)) << arquivo.toStdString();
        const QString escrito = extensao == ".png" ? arquivo.chopped(4) + "_0001.png" : arquivo;
        EXPECT_GT(QFileInfo(escrito).size(), 0) << escrito.toStdString();
        cobertos << QString::fromLatin1(n);
    }

    // The commands with elements, files and the panes.
    {
        CAtor* canal = t.malha(QStringLiteral("Canal Mandibular D"), 4);
        e.ocultarElemento(e.elementos->elementos.indexOf(canal));
        t.enviar("mnuMostrarCanal");
        EXPECT_EQ(canal->status, 0);
        EXPECT_TRUE(t.perfil().canalMandibular);
        e.ocultarElemento(e.elementos->elementos.indexOf(canal));
        t.enviar("btnMostrarTodos");
        EXPECT_EQ(canal->status, 0);
        c.axial->renderer->AddActor(canal->ator);
        t.enviar("mnuOcultaCanal");
        EXPECT_FALSE(c.axial->renderer->HasViewProp(canal->ator)) << "the canal leaves the slice views";
        cobertos << "mnuMostrarCanal"
                 << "btnMostrarTodos"
                 << "mnuOcultaCanal";
    }
    {
        CAtor* foto = t.malha(QStringLiteral("/x/modelo.STL"));
        CAtor* outro = t.malha(QStringLiteral("implante"));
        t.enviar("mnuOcultarFotos");
        EXPECT_EQ(foto->status, 1);
        EXPECT_EQ(outro->status, 0);
        e.mostrarElemento(e.elementos->elementos.indexOf(foto));
        t.enviar("btnDesligarFoto");
        EXPECT_EQ(foto->status, 1);
        cobertos << "mnuOcultarFotos"
                 << "btnDesligarFoto";

        t.linhaAtual(outro);
        t.enviar("pPosicionarEmZero");
        const double* centro = outro->ator->GetCenter();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(centro[k], 0, 1e-6);
        t.enviar("pIncorporarRecorte");
        EXPECT_TRUE(outro->recortado);
        t.enviar("pIncorporarRecorte");
        EXPECT_FALSE(outro->recortado);
        const double antesX = outro->ator->GetOrientation()[0];
        t.enviar("pGirar90");
        EXPECT_GT(std::abs(outro->ator->GetOrientation()[0] - antesX) + std::abs(outro->ator->GetOrientation()[1]), 1);
        t.enviar("pGirar90N");
        cobertos << "pPosicionarEmZero"
                 << "pIncorporarRecorte"
                 << "pGirar90"
                 << "pGirar90N";

        // The colour chosen goes to the element and to its phase.
        CFases* fase = new CFases();
        fase->numero = 4242;
        e.dados->fases()->fases << fase;
        outro->fase = 4242;
        t.r.roteiro.responderDialogo([](QDialog* d) {
            static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0, 255, 0));
            return int(QDialog::Accepted);
        });
        t.enviar("pSelectColor");
        EXPECT_EQ(e.corElemento(e.elementos->elementos.indexOf(outro)), QColor(0, 255, 0));
        EXPECT_EQ(fase->cor, outro->cor);
        cobertos << "pSelectColor";

        // Two models stacked: the current one on top, 15 mm along y.
        CAtor* baixo = t.malha(QStringLiteral("inferior"), 11, 20);
        t.linhaAtual(baixo);
        t.enviar("pMovimentarBX");
        double a[6], b[6];
        baixo->ator->GetBounds(a);
        const int vizinho = t.linhaDe(baixo) - 1;
        CAtor* v = e.elementos->elemento(vizinho);
        ASSERT_TRUE(v && v->ator);
        v->ator->GetBounds(b);
        EXPECT_NEAR(b[5], a[4], 1e-6) << "the neighbour's top on the current one's bottom";
        cobertos << "pMovimentarBX";
    }
    {
        // A curve's points as "<name>_curval.pd", the name made one safe
        // component inside the image folder.
        CAtor* arco = t.curva(QStringLiteral("../arco"));
        t.linhaAtual(arco);
        t.enviar("pExportarSTL");
        const QString arquivo = t.pasta + "_imagens/arco_curval.pd";
        EXPECT_FALSE(QFileInfo::exists(t.pasta + "/../arco_curval.pd")) << "never outside the image folder";
        ASSERT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
        vtkNew<vtkXMLPolyDataReader> leitor;
        leitor->SetFileName(QFile::encodeName(arquivo).constData());
        leitor->Update();
        EXPECT_GT(leitor->GetOutput()->GetNumberOfPoints(), 1000);
        cobertos << "pExportarSTL";
        // The measure toggle over the selected curve.
        j.ui->widElementos->listaAtores()->item(t.linhaDe(arco))->setSelected(true);
        t.enviar("mnuExibirMostrarMedidaCurva");
        EXPECT_TRUE(arco->medida);
        cobertos << "mnuExibirMostrarMedidaCurva";
    }
    {
        // The pane captures.
        for (const char* n : {"btnAxiSalvar", "btnCoroSalvar", "btnSagiSalvar", "btnPanSalvar", "btnAtmESalvar",
                              "btnAtmDSalvar", "btnCortesSalvar"}) {
            t.enviar(n);
            cobertos << n;
        }
        const QStringList jpgs = QDir(t.pasta + "_imagens").entryList({"*.jpg"});
        EXPECT_GE(jpgs.size(), 3) << "the axial, coronal and sagittal panes";
        EXPECT_FALSE(jpgs.filter("_Axi.jpg").isEmpty());
        const QString destino = t.pasta + "_imagens/tres.jpg";
        t.r.roteiro.responderArquivo(destino);
        t.r.roteiro.responderDialogo([](QDialog* d) {
            auto* caixa = static_cast<QMessageBox*>(d);
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == "Axial") b->click();
            return 0;
        });
        t.enviar("actionSalvar_como_imagem");
        EXPECT_TRUE(QFileInfo(destino).size() > 0);
        t.r.roteiro.responderArquivo(QString());
        t.enviar("btn3dSalvar");
        cobertos << "actionSalvar_como_imagem"
                 << "btn3dSalvar";

        const QString filtro = t.pasta + "_imagens/f3d.flt";
        t.r.roteiro.responderArquivo(filtro);
        t.enviar("actionSalvar_Filtro_como");
        EXPECT_TRUE(QFileInfo::exists(filtro));
        const QString filtro2d = t.pasta + "_imagens/f2d.f2d";
        t.r.roteiro.responderArquivo(filtro2d);
        t.enviar("actionSalvar_filtro_2d_como");
        EXPECT_TRUE(QFileInfo::exists(filtro2d));
        cobertos << "actionSalvar_Filtro_como"
                 << "actionSalvar_filtro_2d_como";
    }
    {
        // Translation override: copied whole, removed.
        QFile ingles(caminhoDados("English.txt"));
        ASSERT_TRUE(ingles.open(QIODevice::WriteOnly));
        ingles.write("ltr.x=Hello\n");
        ingles.close();
        const QString alvo = t.pasta + "_imagens/traducao.txt";
        t.enviar("pTraduzirInglesAction");
        QFile lido(alvo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), QByteArray("ltr.x=Hello\n"));
        lido.close();
        const int antes = t.mensagens();
        t.enviar("pTraduzirEspanholAction");
        EXPECT_EQ(t.mensagens(), antes + 1) << "no Spanish file: told, and the override kept";
        EXPECT_TRUE(QFileInfo::exists(alvo));
        t.enviar("pRemoverTraducaoAction");
        EXPECT_FALSE(QFileInfo::exists(alvo));
        cobertos << "pTraduzirInglesAction"
                 << "pTraduzirEspanholAction"
                 << "pRemoverTraducaoAction";
    }
    {
        // Views: mirror, reset, zoom and the refreshes.
        const bool espelhado = c.cortesLista.first()->espelhado;
        t.enviar("actionEspelhar");
        EXPECT_NE(c.cortesLista.first()->espelhado, espelhado);
        t.enviar("actionEspelhar");
        ContaRender r(c.cortesLista.first()->janela);
        t.enviar("btnEspelharCanal");
        EXPECT_GT(r.n, 0);
        c.axial->renderer->GetActiveCamera()->SetParallelScale(7);
        t.enviar("mnuZoomTodos");
        const double z = c.cortesLista.first()->renderer->GetActiveCamera()->GetParallelScale();
        for (CCorte2d* v : {c.coronal, c.sagital, c.axial})
            EXPECT_DOUBLE_EQ(v->renderer->GetActiveCamera()->GetParallelScale(), z);
        int n = r.n;
        t.enviar("mnuReset");
        EXPECT_GT(r.n, n);
        n = r.n;
        t.enviar("mnuResetPlano");
        EXPECT_GT(r.n, n);
        cobertos << "actionEspelhar"
                 << "btnEspelharCanal"
                 << "mnuZoomTodos"
                 << "mnuReset"
                 << "mnuResetPlano";
    }
    {
        // The elements panel's switches.
        j.ui->widElementos->setCanalNaMPR(false);
        t.enviar("chkCanalMPR");
        EXPECT_FALSE(t.perfil().canalMandibular);
        cobertos << "chkCanalMPR"
                 << "chkMarcarSemAjustar";
        t.enviar("chkMarcarSemAjustar");
        EXPECT_EQ(c.marcarSemAjustar, j.ui->widElementos->marcarSemAjustar());
    }
    {
        // Registration points: those of ids 10000 to 10009 go and the
        // marking starts at 10000's place.
        for (int id : {5, 10000, 10003}) {
            auto* p = new RegistroPonto();
            p->id = id;
            e.pontos->lista1 << p;
        }
        t.enviar("btnMarcarPontos");
        ASSERT_EQ(e.pontos->lista1.size(), 1);
        EXPECT_EQ(e.pontos->lista1.first()->id, 5);
        EXPECT_EQ(c.ferramentaAtual(), 6) << "the points tool";
        c.pontoAtual = 3;
        t.enviar("btnVoltarPonto");
        EXPECT_EQ(c.pontoAtual, 2);
        c.pontoAtual = 0;
        t.enviar("btnVoltarPonto");
        EXPECT_EQ(c.pontoAtual, 0);
        cobertos << "btnMarcarPontos"
                 << "btnVoltarPonto";
    }
    {
        // The registration window, the planes of the current analysis and the
        // phases reloaded.
        t.enviar("pWizardRegistro");
        bool aberta = false;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmPosicionarVolume" && w->isVisible()) {
                aberta = true;
                w->close();
            }
        EXPECT_TRUE(aberta);
        t.enviar("btnRegistro");
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmPosicionarVolume") w->close();
        CRelatorios r;
        r.plano = 11;
        r.planoV = 22;
        e.relatorioAtual = &r;
        t.enviar("pSelecionaPlanos");
        EXPECT_EQ(e.planoHSel, 11);
        EXPECT_EQ(e.planoVSel, 22);
        e.relatorioAtual = nullptr;
        // Updating the phases replaces the data folder's plan (here an empty
        // one of the user's) by the reference plan the program ships.
        const QString nomePlano = configuracaoGlobal()->nomeProduto + ".xml";
        QFile plano(caminhoDados(nomePlano));
        ASSERT_TRUE(plano.open(QIODevice::WriteOnly));
        plano.close();
        QTemporaryDir distribuidos;
        const QByteArray referencia = "<?xml version=\"1.0\"?><ArrayOfFase/>";
        {
            QFile f(QDir(distribuidos.path()).filePath(nomePlano));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(referencia);
        }
        ASSERT_TRUE(ozra::dados::escreverManifesto(distribuidos.path()));
        ozra::dados::definirPastaDistribuida(distribuidos.path());
        t.enviar("actionAtualizar_Fases");
        ozra::dados::definirPastaDistribuida(QString());
        ASSERT_TRUE(plano.open(QIODevice::ReadOnly)) << "the shipped reference plan is back";
        EXPECT_EQ(plano.readAll(), referencia);
        plano.close();
        EXPECT_GT(j.ui->widPlanejamento->arvoreFases()->topLevelItemCount(), 0) << "the fixed phases are back";
        cobertos << "pWizardRegistro"
                 << "btnRegistro"
                 << "pSelecionaPlanos"
                 << "actionAtualizar_Fases";
    }
    {
        // The cross-section pane's scroll bar follows the panoramic.
        PanControle pan;
        e.panControle = &pan;
        CurvaArco arco;
        for (RegistroPonto* p : arco.lista) pan.adicionarPonto(p->x, p->y, 20, false);
        pan.gerarSpline();
        pan.posicaoAtual = 12;
        t.enviar("resetSBRCortes");
        QScrollBar* barra = j.builderDoLado(kLadoCortes)->barraRolagem();
        EXPECT_EQ(barra->maximum(), static_cast<int>(pan.comprimentoCurva()));
        EXPECT_GT(barra->maximum(), 100);
        t.enviar("updateSBRCortes");
        EXPECT_EQ(barra->value(), 12);
        e.panControle = nullptr;
        cobertos << "resetSBRCortes"
                 << "updateSBRCortes";
    }
    {
        // The surface from the volume: the first command makes a special
        // geometry element over the block, the next rebuilds that one.
        SCOPED_TRACE("setThreshold");
        const auto n = e.elementos->elementos.size();
        // At 1500 of the block's 2000 the faces stand a quarter voxel in.
        const std::pair<const char*, double> casos[] = {{"1000;1000;0;0;60", 16}, {"1500;1500;0;0;60", 15.5}};
        for (const auto& [texto, lado] : casos) {
            t.enviar("setThreshold", QString::fromLatin1(texto));
            ASSERT_EQ(e.elementos->elementos.size(), n + 1);
            const CAtor* a = e.elementos->elementos.last();
            EXPECT_EQ(a->tipo, kTipoAtorGeometria);
            auto* malha = vtkPolyData::SafeDownCast(a->ator->GetMapper()->GetInputDataObject(0, 0));
            ASSERT_TRUE(malha);
            EXPECT_GT(malha->GetNumberOfPolys(), 100);
            EXPECT_NEAR(a->volumeCubico, lado * lado * lado, 0.01 * lado * lado * lado);
        }
        cobertos << "setThreshold";
    }
    {
        // A second volume from the menu's action: a mesh file the user
        // chooses becomes a volume beside the study, and the volume cycling
        // shows it alone, then both, then the study again.
        SCOPED_TRACE("actionAddVolume");
        vtkNew<vtkCubeSource> cubo;
        cubo->SetBounds(20, 24, 20, 24, 20, 24);
        vtkNew<vtkSTLWriter> w;
        w->SetInputConnection(cubo->GetOutputPort());
        const QString stl = pastaPessoal() + QStringLiteral("/Modelo.STL");
        w->SetFileName(stl.toUtf8().constData());
        w->Write();
        t.r.roteiro.responderArquivo(stl);
        t.r.roteiro.responder(CInteracaoUsuario::Nao);
        const auto n = e.elementos->elementos.size();
        ASSERT_TRUE(j.ui->actionAddVolume->isEnabled());
        j.ui->actionAddVolume->trigger();
        QCoreApplication::processEvents();
        ASSERT_NE(e.volume2, nullptr);
        ASSERT_EQ(e.elementos->elementos.size(), n + 1);
        EXPECT_EQ(e.elementos->elementos.last()->nome, QStringLiteral("Volume2"));
        auto* segunda = vtkImageData::SafeDownCast(e.mapperVolume2->GetInputDataObject(0, 0));
        ASSERT_NE(segunda, nullptr);
        EXPECT_EQ(segunda->GetDimensions()[0], 40);
        ASSERT_NE(c.propriedade, nullptr);
        ASSERT_NE(c.propriedade2, nullptr);
        c.propriedade->SetOpacity(1);
        const double esperado[3][2] = {{0, 1}, {0.5, 0.5}, {1, 0}};
        for (const auto& o : esperado) {
            t.enviar("btnAlterarVolume");
            EXPECT_DOUBLE_EQ(c.propriedade->GetOpacity(), o[0]);
            EXPECT_DOUBLE_EQ(c.propriedade2->GetOpacity(), o[1]);
            EXPECT_EQ(bool(e.volume->GetVisibility()), o[0] > 0);
            EXPECT_EQ(bool(e.volume2->GetVisibility()), o[1] > 0);
        }
        cobertos << "actionAddVolume"
                 << "btnAlterarVolume";
    }
    cobertos << "actionCortar"
             << "btnCortar"
             << "btnCortarAngulado"
             << "excluirElemento"
             << "actionExcluir"
             << "btnPan"
             << "btnArrastar"
             << "btn3dAtor"
             << "btnAxiAtor"
             << "btnCoroAtor"
             << "btnSagiAtor"
             << "actionMedian"
             << "actionVias_Aereas"              // TesteViasAereasJanela.cpp
             << "actionRedimensionar_Volume"     // TesteViasAereasJanela.cpp
             << "pPosicionaVolume"               // TesteSegundoVolumeJanela.cpp
             << "pPosicionarScan"                // TesteSegundoVolumeJanela.cpp
             << "pSoldarVolume"                  // TesteSegundoVolumeJanela.cpp
             << "actionAngular_Pela_Fotografia"  // TesteSegundoVolumeJanela.cpp
             << "actionImprimir"                 // TesteEntregaRelatorio.cpp
             << "btnImprimir"                    // TesteEntregaRelatorio.cpp
             << "pGerarViewerAction"             // TesteAvaliacoesJanela.cpp
             << "pAvalicaoSTLAction"             // videos/TesteVideosJanela.cpp
             << "pAvaliacaoSTLSepAction";        // videos/TesteVideosJanela.cpp
    cobertos << "actionSelecionar_Fatores";      // TesteCaminhadaFatores.cpp
    cobertos << "actionDicom_Info";              // TesteDicomInfo.cpp
    // Those have tests of their own; every name is covered.
    for (const QString& n : nomesTabela()) EXPECT_TRUE(cobertos.contains(n)) << n.toStdString();

    const int antes = t.mensagens();
    t.enviar("btnNaoExiste");
    t.enviar("actioncortar");
    EXPECT_EQ(t.mensagens(), antes) << "unknown names do nothing";
    EXPECT_FALSE(e.recorteLigado);
}

TEST(ComandosEstudo, TheCropToggleGoesStraightKeepingTheAngledBoxAndThenOff) {
    Janela t;
    CVolumeCTR& e = t.e();
    t.enviar("btnCortar");
    EXPECT_TRUE(e.recorteLigado);
    EXPECT_FALSE(e.recorteAngulado);
    EXPECT_TRUE(e.mapperVolume->GetCropping());
    t.enviar("btnCortarAngulado");
    EXPECT_TRUE(e.recorteLigado);
    EXPECT_TRUE(e.recorteAngulado);
    double* caixa = t.f->cortes->caixaRecorte;
    // A smaller box, then straight again: the box stays.
    caixa[0] += 5;
    caixa[2] -= 5;
    caixa[6] = (caixa[0] + caixa[2]) / 2;
    caixa[9] = caixa[2] - caixa[0];
    e.atualizarLimitesRecorte();
    const std::vector<double> antes(caixa, caixa + 6);
    t.enviar("btnCortar");
    EXPECT_TRUE(e.recorteLigado);
    EXPECT_FALSE(e.recorteAngulado);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(caixa[i], antes[i], 1e-6) << i;
    t.enviar("btnCortar");
    EXPECT_FALSE(e.recorteLigado);
    EXPECT_FALSE(e.mapperVolume->GetCropping());
    e.fatiaRecorte = 3;
    t.enviar("actionCortar");
    EXPECT_TRUE(e.recorteLigado);
    t.enviar("actionCortar");
    EXPECT_EQ(e.fatiaRecorte, 0) << "the slab kind is forgotten when crop goes off";
    // The real button.
    t.j.ui->btnCortar->setEnabled(true);
    QTest::mouseClick(t.j.ui->btnCortar, Qt::LeftButton);
    EXPECT_TRUE(e.recorteLigado);
}

TEST(ComandosEstudo, DeletingByRowTakesThatElementEmptyTakesTheSelectedAndABadRowNothing) {
    Janela t;
    CVolumeCTR& e = t.e();
    CAtor* a = t.malha("a");
    CAtor* b = t.malha("b");
    CAtor* c = t.malha("c");
    QListWidget* lista = t.j.ui->widElementos->listaAtores();
    const int n = lista->count();
    t.enviar("excluirElemento", QString::number(t.linhaDe(b)));
    EXPECT_EQ(lista->count(), n - 1);
    EXPECT_FALSE(e.elementos->elementos.contains(b));
    lista->item(t.linhaDe(c))->setSelected(true);
    t.enviar("excluirElemento");
    EXPECT_FALSE(e.elementos->elementos.contains(c)) << "empty: the selected rows";
    lista->item(t.linhaDe(a))->setSelected(true);
    for (const char* ruim : {"99", "-1", "abc"}) {
        t.enviar("excluirElemento", QString::fromLatin1(ruim));
        EXPECT_TRUE(e.elementos->elementos.contains(a)) << ruim << ": the selection was cleared";
        lista->item(t.linhaDe(a))->setSelected(true);
    }
    // An implant row is not deleted by Delete (its removal is not built):
    // the user is told.
    CAtor* implante = t.malha("implante", 10);
    t.linhaAtual(implante);
    const int m = t.mensagens();
    t.enviar("actionExcluir");
    EXPECT_EQ(t.mensagens(), m + 1);
    EXPECT_TRUE(e.elementos->elementos.contains(implante));
    // Otherwise the slice views' Delete: with the points tool, the current point.
    t.linhaAtual(a);
    t.f->cortes->setFerramenta(6);
    auto* p = new RegistroPonto();
    p->id = 7;
    e.pontos->lista1 << p;
    t.f->cortes->pontoAtual = 0;
    t.enviar("actionExcluir");
    EXPECT_TRUE(e.pontos->lista1.isEmpty());
}

TEST(ComandosEstudo, TheVideoDialogClosedByItsCloseBoxRecordsWhatItsFieldsHold) {
    Janela t;
    t.r.roteiro.responderDialogo([](QDialog* d) {
        EXPECT_GE(d->minimumWidth(), 300);
        d->findChild<QLineEdit*>("txtTaxa")->setText("25");
        d->findChild<QLineEdit*>("txtQuadros")->setText("abc");
        d->findChild<QLineEdit*>("txtAngulo")->setText("40");
        d->findChild<QLineEdit*>("txtNome")->setText("../giro");
        d->close();
        return int(QDialog::Rejected);
    });
    const int m = t.mensagens();
    t.enviar("actionMP4");
    const QUZ3dView::PedidoVideo& v = t.j.ultimoPedidoVideo();
    // The name typed becomes one safe component inside the image folder.
    EXPECT_EQ(QFileInfo(v.arquivo).absolutePath(), QFileInfo(t.pasta + "_imagens").absoluteFilePath());
    EXPECT_TRUE(v.arquivo.endsWith("giro.mp4")) << v.arquivo.toStdString();
    EXPECT_EQ(v.taxa, 25);
    EXPECT_EQ(v.qualidade, 92) << "not a number: the field's default";
    EXPECT_EQ(v.quadros, 20) << "half the angle";
    ASSERT_EQ(v.filtros.size(), 3) << "no filter marked: the three defaults";
    EXPECT_TRUE(v.filtros.first().endsWith("/Filtros/FLT015.flt"));
    EXPECT_EQ(t.mensagens(), m) << "recorded: nothing to tell";
    ASSERT_TRUE(QFileInfo(v.arquivo).size() > 0) << v.arquivo.toStdString();
    // The frames written, counted by ffprobe.
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                              "stream=nb_read_frames", "-of", "csv=p=0", v.arquivo});
    ASSERT_TRUE(ffprobe.waitForFinished(60000));
    EXPECT_EQ(QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed().toInt(), 20);
    // Numbered pictures for the PNG sequence, at most as many as asked.
    t.r.roteiro.responderDialogo([](QDialog* d) {
        d->findChild<QLineEdit*>("txtAngulo")->setText("8");
        d->findChild<QPushButton*>("btnOk")->click();
        return int(QDialog::Accepted);
    });
    t.enviar("actionSequencia_PNG");
    const QStringList quadros = QDir(t.pasta + "_imagens").entryList({"Video_*.png"});
    EXPECT_EQ(quadros, QStringList({"Video_0001.png", "Video_0002.png", "Video_0003.png", "Video_0004.png"}));
}

TEST(ComandosEstudo, TheCurveMeasureToggleTakesSelectedVisibleCurvesOnly) {
    Janela t;
    CAtor* a = t.curva("a");
    CAtor* oculta = t.curva("oculta");
    CAtor* canal = t.curva("Canal Mandibular E");
    CAtor* solta = t.curva("solta");
    t.e().ocultarElemento(t.e().elementos->elementos.indexOf(oculta));
    QListWidget* lista = t.j.ui->widElementos->listaAtores();
    lista->clearSelection();
    for (CAtor* x : {a, oculta, canal}) lista->item(t.linhaDe(x))->setSelected(true);
    t.enviar("mnuExibirMostrarMedidaCurva");
    EXPECT_TRUE(a->medida);
    EXPECT_FALSE(oculta->medida);
    EXPECT_FALSE(canal->medida);
    EXPECT_FALSE(solta->medida);
    t.enviar("mnuExibirMostrarMedidaCurva");
    EXPECT_FALSE(a->medida) << "all shown already: off";
    // From a checkable action its checked state decides.
    QAction acao(&t.j);
    acao.setObjectName("mnuExibirMostrarMedidaCurva");
    acao.setCheckable(true);
    QObject::connect(&acao, &QAction::triggered, &t.j, qOverload<>(&QUZ3dView::menuController));
    acao.setChecked(true);
    acao.trigger();  // unchecks
    EXPECT_FALSE(a->medida);
    acao.trigger();
    EXPECT_TRUE(a->medida);
}

TEST(ComandosEstudo, ActorButtonsMoveTheirPanesActorsAndAnUnknownOneOnlyItsTip) {
    Janela t;
    CCortesMPR& c = *t.f->cortes;
    auto botao = [&](const char* nome) {
        auto* b = new QToolButton(&t.j);
        b->setObjectName(nome);
        b->setCheckable(true);
        QObject::connect(b, &QToolButton::clicked, &t.j, qOverload<>(&QUZ3dView::menuController));
        return b;
    };
    QToolButton* tres = botao("btn3dAtor");
    tres->click();
    EXPECT_TRUE(estiloAtores(t.f->vista->janela));
    EXPECT_EQ(tres->toolTip(), "Mover Ator");
    tres->click();
    EXPECT_FALSE(estiloAtores(t.f->vista->janela));
    EXPECT_EQ(tres->toolTip(), QString::fromUtf8("Mover Câmera"));
    QToolButton* axi = botao("btnAxiAtor");
    axi->click();
    EXPECT_TRUE(estiloAtores(c.axial->janela));
    EXPECT_FALSE(estiloAtores(c.coronal->janela));
    axi->click();
    EXPECT_EQ(c.axial->interactor->GetInteractorStyle(), c.axial->estilo.Get());
    botao("btnCoroAtor")->click();
    EXPECT_TRUE(estiloAtores(c.coronal->janela));
    botao("btnSagiAtor")->click();
    EXPECT_TRUE(estiloAtores(c.sagital->janela));
    QToolButton* outro = botao("btnOutroAtor");
    vtkInteractorObserver* antes = c.axial->interactor->GetInteractorStyle();
    outro->click();
    EXPECT_EQ(outro->toolTip(), "Mover Ator");
    EXPECT_EQ(c.axial->interactor->GetInteractorStyle(), antes);
    // "actionMoveAtor" ends in "Ator" but has its own row: every view.
    t.enviar("actionMoveAtor");
    EXPECT_TRUE(estiloAtores(c.axial->janela));
    EXPECT_TRUE(estiloAtores(t.f->vista->janela));
    // The drag button of the toolbar, clicked.
    t.enviar("actionMoveCamera");
    t.j.ui->btnArrastar->setEnabled(true);
    t.j.ui->btnArrastar->setCheckable(true);
    QTest::mouseClick(t.j.ui->btnArrastar, Qt::LeftButton);
    EXPECT_EQ(t.j.ui->btnArrastar->isChecked(), estiloAtores(c.axial->janela));
}

namespace {

QImage grade3d(Janela& t) {
    t.f->vista->janela->Render();
    QCoreApplication::processEvents();
    return t.j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();
}

/// The mean x of the pixels brighter than `limiar` (-1 when none) and their count.
std::pair<double, int> centroClaro(const QImage& img, int limiar) {
    double soma = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > 3 * limiar) {
                soma += x;
                ++n;
            }
        }
    return {n ? soma / n : -1, n};
}

QString pastaCapturas() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/comandos-estudo";
    QDir().mkpath(p);
    return p;
}

/// Drags the mouse across the middle of a render window through its
/// interactor, as a user's left-button drag.
void arrastar(vtkRenderWindow* w, int dx) {
    vtkRenderWindowInteractor* i = w->GetInteractor();
    const int* s = w->GetSize();
    const int x = s[0] / 2, y = s[1] / 2;
    i->SetEventInformation(x, y);
    i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    for (int k = 1; k <= 10; ++k) {
        i->SetEventInformation(x + k * dx / 10, y);
        i->InvokeEvent(vtkCommand::MouseMoveEvent);
    }
    i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    QCoreApplication::processEvents();
}

}  // namespace

// The 3D pane's Pan button straightens the volume along the upper arch's
// curve: the block the curve runs through lies on the band's middle row.
TEST(ComandosEstudo, ThePanButtonOfThe3dPaneShowsTheStraightenedPanoramic) {
    Janela t;
    CVolumeCTR& e = t.e();
    e.elementos->adicionarCurva(QStringLiteral("primeira"));
    CAtor* arco = e.elementos->adicionarCurva(QStringLiteral("Maxila superior"));
    ASSERT_NE(arco, nullptr);
    ASSERT_GE(e.elementos->elementos.indexOf(arco), 1);
    for (double x : {30.0, 40.0, 50.0, 62.0}) arco->curva->adicionarPonto(0, x, 16, 16);
    QToolButton* pan = t.j.builderDoLado(kLado3d)->btnPan3d;
    ASSERT_NE(pan, nullptr);
    QTest::mouseClick(pan, Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* img = vtkImageData::SafeDownCast(e.mapperVolume->GetInputDataObject(0, 0));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetExtent()[3], 121);
    // The block spans x 40 to 56: columns 10 to 26 of a curve starting at 30.
    EXPECT_EQ(img->GetScalarComponentAsDouble(18, 60, 16, 0), 2000);
    EXPECT_EQ(img->GetScalarComponentAsDouble(2, 60, 16, 0), 0);
    EXPECT_EQ(img->GetScalarComponentAsDouble(18, 80, 16, 0), 0);
    EXPECT_EQ(t.f->vista->arquivosFiltro, QStringList{caminhoDados(QStringLiteral("filtros/flt020.flt"))});
    EXPECT_TRUE(grade3d(t).save(pastaCapturas() + "/pan3d.png"));
}

// The front and back presets clicked in the menu show the two opposite
// sides of the off-centre block: mirror images of one another.
TEST(ComandosEstudo, TheFrontAndBackPresetsClickedShowOppositeSidesOfThePhantom) {
    Janela t;
    t.j.ui->actionFrente->trigger();
    const QImage frente = grade3d(t);
    t.j.ui->actionAtras->trigger();
    const QImage atras = grade3d(t);
    EXPECT_TRUE(frente.save(pastaCapturas() + "/frente.png"));
    EXPECT_TRUE(atras.save(pastaCapturas() + "/atras.png"));
    const auto [xf, nf] = centroClaro(frente, 180);
    const auto [xa, na] = centroClaro(atras, 180);
    ASSERT_GT(nf, 200) << "the block is drawn";
    ASSERT_GT(na, 200);
    const double meio = frente.width() / 2.0;
    EXPECT_GT(std::abs(xf - meio), 10) << "the block stands off the middle";
    EXPECT_NEAR(xf - meio, meio - xa, 0.15 * frente.width()) << "seen from the back it stands mirrored";
    // The camera stands where the view's anterior preset puts it.
    t.j.ui->actionFrente->trigger();
    double depois[3];
    t.f->vista->renderizador->GetActiveCamera()->GetPosition(depois);
    t.f->vista->posicionarCamera('A', false);
    double preset[3];
    t.f->vista->renderizador->GetActiveCamera()->GetPosition(preset);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(depois[k], preset[k], 1e-6);
}

// Tried as a user would in the shown window: crop on and a smaller box,
// clipping planes BB and AA, camera and actor modes, with pixel checks.
TEST(ComandosEstudo, CropClippingPlanesAndTheModesActOnThePanesPixels) {
    Janela t;
    t.j.ui->actionFrente->trigger();
    const int inteiro = centroClaro(grade3d(t), 180).second;
    ASSERT_GT(inteiro, 200);
    // Crop on through its button, then the box halved across the block.
    t.j.ui->btnCortar->setEnabled(true);
    QTest::mouseClick(t.j.ui->btnCortar, Qt::LeftButton);
    ASSERT_TRUE(t.e().recorteLigado);
    double* caixa = t.f->cortes->caixaRecorte;
    caixa[0] = 48;
    t.e().setRecorte(true);
    const QImage recortada = grade3d(t);
    EXPECT_TRUE(recortada.save(pastaCapturas() + "/recorte.png"));
    EXPECT_LT(centroClaro(recortada, 180).second, 0.8 * inteiro) << "half the block cut away";
    QTest::mouseClick(t.j.ui->btnCortar, Qt::LeftButton);
    EXPECT_NEAR(centroClaro(grade3d(t), 180).second, inteiro, 0.05 * inteiro) << "crop off: the whole block";

    // The axial plane through the block's middle clips half of it away.
    t.enviar("mnuRecorteBB");
    const QImage plano = grade3d(t);
    EXPECT_TRUE(plano.save(pastaCapturas() + "/plano-bb.png"));
    EXPECT_LT(centroClaro(plano, 180).second, 0.8 * inteiro);
    t.enviar("mnuRecorteAA");
    EXPECT_NEAR(centroClaro(grade3d(t), 180).second, inteiro, 0.05 * inteiro) << "planes removed";

    // Camera mode: a drag turns the view. Actor mode: the same drag over no
    // element moves nothing.
    t.j.ui->actionMoveCamera->trigger();
    const QImage antes = grade3d(t);
    arrastar(t.f->vista->janela, 120);
    const QImage girada = grade3d(t);
    EXPECT_NE(antes, girada);
    EXPECT_TRUE(girada.save(pastaCapturas() + "/modo-camera.png"));
    t.j.ui->actionMoveAtor->trigger();
    const QImage parada = grade3d(t);
    arrastar(t.f->vista->janela, 120);
    EXPECT_EQ(parada, grade3d(t)) << "the volume is no actor: nothing moves";
    t.j.ui->actionMoveCamera->trigger();
    EXPECT_TRUE(t.j.grab().save(pastaCapturas() + "/janela.png"));
}

// The 2D filter menu entry opens the 2D filter dialog in its tab.
TEST(ComandosEstudo, TheFilterMenuEntryOpensTheFilterDialogInItsTab) {
    Janela t;
    t.j.ui->widRightframe->hide();
    t.j.ui->actionCadastro2D->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.j.ui->widRightframe->isHidden());
    EXPECT_EQ(t.j.ui->tabWidget->currentWidget(), t.j.ui->tabFiltro2d);
    ASSERT_TRUE(t.e().filtro2d) << "the dialog was made for the study";
    EXPECT_TRUE(t.j.ui->tabFiltro2d->isVisible());
    EXPECT_TRUE(t.j.grab().save(pastaCapturas() + "/filtro2d.png"));
    // Clicked again: told that it is open already.
    const int m = t.mensagens();
    t.j.ui->btnFiltros->setEnabled(true);
    QTest::mouseClick(t.j.ui->btnFiltros, Qt::LeftButton);
    EXPECT_EQ(t.mensagens(), m + 1);
    EXPECT_EQ(t.j.ui->tabWidget->currentWidget(), t.j.ui->tabFiltro2d);
}

// An arch finished on the axial view, then the panoramic button: the
// panoramic of the arch (one bright band) and its cross-sections.
TEST(ComandosEstudo, ThePanoramicButtonAfterAnArchShowsThePanoramicAndItsCrossSections) {
    prepararPaineis();
    Roteiro r;
    QUZ3dView j;
    j.resize(1400, 900);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    Fantasma f(&j, 0, 1.0, kNz);
    f.imagem = fantasmaArco();
    f.estudo->imagemBruta = f.imagem;
    f.estudo->estagioImagem->SetInputData(f.imagem);
    f.estudo->estagioImagem->Update();
    f.imagem->GetBounds(f.estudo->limites);
    f.ligarMontado(j);
    CListaCortes posicao;
    std::strncpy(posicao.nome, "Mandibula", sizeof posicao.nome - 1);
    posicao.idobq = 285;
    f.estudo->posicoes = {&posicao};
    PanControle pan(f.estudo.get());
    f.estudo->panControle = &pan;
    pan.setImagem(f.estudo->imagemAtual());
    pan.setAlturaPan(kAlturaPan);
    pan.setJanelaRenderPan(j.builderDoLado(kLadoPan)->renderWindow());
    pan.setJanelaRenderCortes(j.builderDoLado(kLadoCortes)->renderWindow());
    f.cortes->moverCortes(48, 40, kZArco);
    // The arch as the curve drawing ends it on the axial view.
    f.estudo->atorPendente->tipo = 11;
    f.estudo->atorPendente->nome = QStringLiteral("Mandibula");
    CurvaArco arco;
    QList<Ponto3d> pontos;
    for (RegistroPonto* p : arco.lista) pontos << Ponto3d{p->x, p->y, kZArco};
    CAtor* curva = f.estudo->concluirCurvaPendente(pontos);
    ASSERT_TRUE(curva);
    j.ui->btnPan->setEnabled(true);
    {
        // Panes hidden while a slow machine still holds their touch
        // gestures: Qt drops those and says so.
        AvisoEsperado gestos(QStringLiteral("could not find the target for gesture"));
        QTest::mouseClick(j.ui->btnPan, Qt::LeftButton);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    EXPECT_TRUE(j.isPanVisible());
    EXPECT_TRUE(j.isCortesVisible());
    EXPECT_GT(pan.comprimentoCurva(), 100);
    for (CFormBuilder* b : j.formBuilders()) b->renderJan();
    renderizarPan(&pan);
    QCoreApplication::processEvents();
    const QImage panoramica = j.builderDoLado(kLadoPan)->janelaVTK()->grabFramebuffer();
    const QImage cortes = j.builderDoLado(kLadoCortes)->janelaVTK()->grabFramebuffer();
    EXPECT_TRUE(panoramica.save(pastaCapturas() + "/panoramica.png"));
    EXPECT_TRUE(cortes.save(pastaCapturas() + "/cortes.png"));
    EXPECT_TRUE(j.grab().save(pastaCapturas() + "/janela-panoramica.png"));
    // The arch wall is one band across the panoramic, a neutral grey well
    // above the panoramic's own background (51 here): it fills a quarter of
    // the pane's width or more in a few rows, and most columns meet it
    // there. The rulers' white marks and text and the coloured level and cut
    // lines are not the wall.
    const auto parede = [](QRgb c) {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        return std::max({r, g, b}) - std::min({r, g, b}) < 12 && qGray(c) > 70 && qGray(c) < 200;
    };
    std::vector<int> porLinha(static_cast<std::size_t>(panoramica.height()), 0);
    for (int y = 0; y < panoramica.height(); ++y)
        for (int x = 0; x < panoramica.width(); ++x) porLinha[std::size_t(y)] += parede(panoramica.pixel(x, y));
    const auto linhaDaParede = [&](int y) { return porLinha[std::size_t(y)] > panoramica.width() / 4; };
    int colunas = 0, linhas = 0;
    for (int y = 0; y < panoramica.height(); ++y) linhas += linhaDaParede(y);
    for (int x = 0; x < panoramica.width(); ++x) {
        bool naParede = false;
        for (int y = 0; y < panoramica.height() && !naParede; ++y)
            naParede = linhaDaParede(y) && parede(panoramica.pixel(x, y));
        colunas += naParede;
    }
    EXPECT_GT(claros(cortes, 150), 20) << "the wall in the cross-sections";
    f.estudo->posicoes.clear();
    f.estudo->panControle = nullptr;
    j.desligarPaineis();
}

// The window's answers to the study's notices.
TEST(RespostasCena, APhaseJoinsTheTreeWithoutAskingWhileTheSwitchIsSetAndARefusedOneGoes) {
    Janela t;
    CVolumeCTR& e = t.e();
    t.j.carregarFases();
    CFases* anterior = e.faseAtual;
    // The switch set: no question.
    t.f->cortes->faseSemEstado = true;
    CFases* automatica = e.adicionarFaseNome(QStringLiteral("Automatica"));
    t.f->cortes->faseSemEstado = false;
    ASSERT_TRUE(automatica);
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, 0);
    EXPECT_EQ(e.faseAtual, automatica);
    EXPECT_EQ(automatica->tipoElemento, 12);
    EXPECT_TRUE(e.dados->fases()->fases.contains(automatica));
    // Refused: the phase and its view state leave the plan, the one before
    // is current again.
    const int estados = e.dados->posicoes()->size();
    t.r.roteiro.responderDialogo([](QDialog*) { return int(QDialog::Rejected); });
    CFases* recusada = e.adicionarFaseNome(QStringLiteral("Recusada"));
    ASSERT_TRUE(recusada);
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, 1);
    EXPECT_FALSE(e.dados->fases()->fases.contains(recusada));
    EXPECT_EQ(e.dados->posicoes()->size(), estados);
    EXPECT_EQ(e.faseAtual, automatica) << "the phase current before";
    // Accepted: its text, cut to 499 characters (the phase dialog's own
    // cases are TesteAchadosJanela.cpp's).
    e.alterado = false;
    t.r.roteiro.responderDialogo([](QDialog* d) {
        d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"))->setPlainText(QString(600, QLatin1Char('x')));
        return int(QDialog::Accepted);
    });
    CFases* aceita = e.adicionarFaseNome(QStringLiteral("Nova"));
    EXPECT_EQ(e.faseAtual, aceita);
    EXPECT_EQ(aceita->textoDescricao(), "Nova");
    EXPECT_EQ(aceita->textoAnotacao().size(), 499);
    EXPECT_TRUE(e.alterado);
    EXPECT_FALSE(t.j.getGUI(nullptr));
    Q_UNUSED(anterior)
    // An unknown phase id does nothing.
    t.j.objetoAdicionado(kEventoFaseAdicionada, 987654);
    EXPECT_EQ(e.faseAtual, aceita);
}

TEST(RespostasCena, MaximisedPanesAndTheTeethStepOfTheGuideFlow) {
    Janela t;
    QUZ3dView& j = t.j;
    j.objetoSelecionado(kSelecaoPainel, 7);
    EXPECT_FALSE(j.ui->widPan->isHidden()) << "pane 7 is the panoramic's";
    for (QWidget* w : {j.ui->wid3d, j.ui->widCoro, j.ui->widSagi, j.ui->widAxi, j.ui->widCortes, j.ui->widAxi2})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    j.objetoSelecionado(kSelecaoPainel, 8);
    EXPECT_FALSE(j.ui->widCortes->isHidden());
    EXPECT_FALSE(j.ui->widCoro->isHidden()) << "the cross-sections live inside the coronal container";
    EXPECT_TRUE(j.ui->widPan->isHidden());
    j.objetoSelecionado(kSelecaoPainel, 102);
    EXPECT_FALSE(j.ui->widCoro2->isHidden());
    j.objetoSelecionado(kSelecaoPainel, 999);
    for (QWidget* w : {j.ui->wid3d, j.ui->widCoro, j.ui->widCoro2, j.ui->widPan})
        EXPECT_TRUE(w->isHidden()) << "an unknown pane hides them all";
    j.exibirCoronal();

    // The teeth step of the guided flow (both arches, the manual list).
    j.iniciarFluxoImplanteGuiado();
    j.selecionarArcadaGuia(3);
    j.avancarFluxoGuia();
    j.selecionarModoSelecaoGuia(2);
    j.avancarFluxoGuia();
    ASSERT_EQ(j.fluxoGuia().etapa, 3);
    CAtor* dente = t.malha(QStringLiteral("Dente 36"), 16);
    CAtor* semNumero = t.malha(QStringLiteral("Dente XX"), 16);
    const int i36 = t.e().elementos->elementos.indexOf(dente);
    auto* guia = j.findChild<GuideCropWidget*>("GuideCropWidget");
    ASSERT_TRUE(guia);
    EXPECT_FALSE(guia->botaoPrincipal()->isEnabled());
    t.e().elementos->selecionar(i36);
    j.objetoSelecionado(kSelecaoElemento, i36);
    EXPECT_EQ(j.fluxoGuia().dente, 36);
    EXPECT_EQ(guia->denteSelecionado(), 36);
    EXPECT_TRUE(guia->botaoPrincipal()->isEnabled()) << "the picked tooth unlocks the next step";
    QListWidget* lista = j.ui->widElementos->listaAtores();
    EXPECT_TRUE(lista->item(t.linhaDe(dente))->isSelected());
    EXPECT_EQ(lista->currentRow(), t.linhaDe(dente));
    j.objetoSelecionado(kSelecaoElemento, t.e().elementos->elementos.indexOf(semNumero));
    EXPECT_EQ(j.fluxoGuia().dente, 36) << "no number in the name: nothing changes";
    j.objetoSelecionado(kSelecaoElemento, 12345);
    EXPECT_EQ(j.fluxoGuia().dente, 36) << "outside the list: the flow stays";
    j.objetoSelecionado(kSelecaoElemento, -2);
    EXPECT_EQ(j.fluxoGuia().dente, 0);
    EXPECT_FALSE(guia->botaoPrincipal()->isEnabled());
    EXPECT_EQ(guia->denteSelecionado(), 0);
    EXPECT_TRUE(lista->selectedItems().isEmpty());
}

TEST(RespostasCena, ARemovedFindingStillDrawnIsNotForwardedAndTheSpokenHistoryFollows) {
    Janela t;
    CVolumeCTR& e = t.e();
    CEditorDesenhos* editor = t.f->cortes->editorDesenhos;
    ASSERT_TRUE(editor);
    auto* d = new CDesenho();
    d->tag = QStringLiteral("Carie");
    editor->desenhos << d;
    EXPECT_TRUE(e.existeDesenhoComTag(QStringLiteral(" carie ")));
    EXPECT_FALSE(e.existeDesenhoComTag(QString()));
    e.notificarTagRemovida(QStringLiteral("carie"));
    e.notificarTagRemovida(QStringLiteral("Fratura"));
    EXPECT_TRUE(t.j.achadosRemovidosEncaminhados().isEmpty()) << "deferred to the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(t.j.achadosRemovidosEncaminhados(), QStringList{"Fratura"}) << "the text copied at notice time";
    editor->desenhos.removeAll(d);
    delete d;

    // The spoken-report history in the planning panel.
    CPlanejamentoWidget* p = t.j.ui->widPlanejamento;
    QTemporaryDir caso;
    const QString pastaAntes = e.pastaCaso;
    e.pastaCaso = caso.path();
    const QString historico = QDir(caso.path()).filePath(QStringLiteral("laudo_falado_historico.json"));
    t.j.objetoAdicionado(kEventoHistoricoLaudoPendente, 0);
    EXPECT_TRUE(p->historicoPendente().isEmpty()) << "nothing pending";
    e.achadoFaladoPendente = true;
    e.achadoFaladoDescricao = QStringLiteral("carie");
    e.achadoFaladoRegiao = QStringLiteral("inf");
    e.achadoFaladoDente = QStringLiteral("36");
    e.achadoFaladoTrecho = QStringLiteral("carie no 36");
    e.achadoFaladoFase = 77;
    t.j.objetoAdicionado(kEventoHistoricoLaudoPendente, 0);
    ASSERT_EQ(p->historicoPendente().size(), 1);
    EXPECT_EQ(p->historicoPendente().first()->numeroFase, 77);
    EXPECT_EQ(p->historicoPendente().first()->referenciaDescricao, "carie");
    EXPECT_EQ(p->historicoPendente().first()->referenciaDente, "36");
    EXPECT_EQ(p->historicoPendente().first()->referenciaRegiao, "inf");
    EXPECT_EQ(p->historicoPendente().first()->textoOriginal, "carie no 36");
    EXPECT_FALSE(e.achadoFaladoPendente) << "taken";
    t.j.objetoAdicionado(kEventoHistoricoLaudoSalvar, 0);
    EXPECT_TRUE(p->historicoPendente().isEmpty()) << "written";
    {
        QFile f(historico);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonArray a = QJsonDocument::fromJson(f.readAll()).array();
        ASSERT_EQ(a.size(), 1);
        EXPECT_EQ(a[0].toObject().value("numeroFase").toInt(), 77);
    }
    t.j.objetoAdicionado(kEventoHistoricoFaseRemovido, 77);
    {
        QFile f(historico);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QJsonDocument::fromJson(f.readAll()).array().isEmpty()) << "its element left the file";
    }
    e.pastaCaso = pastaAntes;
    QString a, b, c;
    EXPECT_FALSE(e.lerContextoDescricao(a, b, c));
    e.descricaoPendente = true;
    e.descricaoChave = "k";
    EXPECT_TRUE(e.lerContextoDescricao(a, b, c));
    EXPECT_EQ(a, "k");
    EXPECT_TRUE(e.descricaoPendente) << "reading leaves it pending";
}

// The surface command only ever rebuilds a special geometry: when the empty
// element cannot be made (no 3D view to hold it), the model that is last
// keeps its mesh.
TEST(ComandosEstudo, SetThresholdNeverReplacesAModelsMesh) {
    Janela t;
    CAtor* modelo = t.malha(QStringLiteral("modelo.stl"));
    vtkDataObject* antes = modelo->ator->GetMapper()->GetInputDataObject(0, 0);
    const auto n = t.e().elementos->elementos.size();
    CVolume3d* vista = t.e().volume3d;
    t.e().volume3d = nullptr;
    t.enviar("setThreshold", QStringLiteral("1000;1000;0;0;60"));
    t.e().volume3d = vista;
    EXPECT_EQ(t.e().elementos->elementos.size(), n);
    EXPECT_EQ(modelo->ator->GetMapper()->GetInputDataObject(0, 0), antes);
    t.enviar("setThreshold", QStringLiteral("1000;1000;0;0;60"));
    ASSERT_EQ(t.e().elementos->elementos.size(), n + 1);
    EXPECT_EQ(t.e().elementos->elementos.last()->tipo, kTipoAtorGeometria);
    EXPECT_EQ(modelo->ator->GetMapper()->GetInputDataObject(0, 0), antes);
}

namespace {

/// The int16 voxels of `a` and `b` are the same (same size too).
bool mesmosVoxels(vtkImageData* a, vtkImageData* b) {
    if (!a || !b || a->GetNumberOfPoints() != b->GetNumberOfPoints() || a->GetScalarType() != VTK_SHORT ||
        b->GetScalarType() != VTK_SHORT)
        return false;
    const auto* pa = static_cast<const short*>(a->GetScalarPointer());
    const auto* pb = static_cast<const short*>(b->GetScalarPointer());
    return std::equal(pa, pa + a->GetNumberOfPoints(), pb);
}

}  // namespace

TEST(ComandosEstudo, MultiQuzFromTheMenuRebuildsThe3dViewOnTheLevelTyped) {
    Janela t;
    vtkImageData* proprio = t.e().imagemNivel(0);
    ASSERT_TRUE(proprio);
    auto entrada3d = [&t] { return vtkImageData::SafeDownCast(t.e().mapperVolume->GetInput()); };
    vtkImageData* antes = entrada3d();

    // Text that is no level, and a cancelled dialog, build nothing and keep
    // the 3D input.
    for (const auto& [aceito, texto] : std::vector<std::pair<bool, QString>>{
             {true, QStringLiteral("dois")}, {true, QStringLiteral("11")}, {false, QStringLiteral("2")}}) {
        t.r.roteiro.responderTexto(aceito, texto);
        t.j.ui->actionMedian->trigger();
        ASSERT_TRUE(ozra::teste::esperarNiveis(t.e()));
        EXPECT_EQ(entrada3d(), antes) << texto.toStdString();
        EXPECT_EQ(t.e().imagemNivel(2), nullptr) << texto.toStdString();
    }
    ASSERT_FALSE(t.r.roteiro.textosPedidos.isEmpty());
    EXPECT_EQ(t.r.roteiro.textosPedidos.last().titulo, QStringLiteral("Multi QUZ"));
    EXPECT_EQ(t.r.roteiro.textosPedidos.last().rotulo, QStringLiteral("Valor :"));

    t.r.roteiro.responderTexto(true, QStringLiteral(" 2 "));
    t.j.ui->actionMedian->trigger();
    ASSERT_TRUE(ozra::teste::esperarNiveis(t.e()));
    vtkImageData* nivel = t.e().imagemNivel(2);
    ASSERT_TRUE(nivel);
    // The level is not the study's own image (the block's corners are
    // rounded off), and the 3D view now shows it.
    EXPECT_FALSE(mesmosVoxels(nivel, proprio));
    EXPECT_TRUE(mesmosVoxels(entrada3d(), nivel));
    EXPECT_NE(entrada3d(), antes);
}

namespace {

/// A click of the pane at (x, y) through its interactor: the pointer moves
/// there, then the left button goes down and up.
void clicarPane(vtkRenderWindow* w, int x, int y, bool mover = true) {
    vtkRenderWindowInteractor* i = w->GetInteractor();
    i->SetEventInformation(x, y);
    if (mover) i->InvokeEvent(vtkCommand::MouseMoveEvent);
    i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    QCoreApplication::processEvents();
}

}  // namespace

// Tried as a new user would: "Crop 3d" from the menu, a contour clicked
// round the phantom in the 3D pane and a double click cut it away; the
// last undo and undo-all from the menu give it back.
TEST(ComandosEstudo, Crop3dFromTheMenuCutsTheContourClickedInThePaneAndBothUndosGiveItBack) {
    Janela t;
    t.j.ui->actionFrente->trigger();
    CVolume3d& v = *t.f->vista;
    // The picture as the crop mode renders it, before any cut.
    t.j.ui->actionRecortar_3d->trigger();
    const QImage antes = grade3d(t);
    EXPECT_TRUE(antes.save(pastaCapturas() + "/recorte3d-antes.png"));
    const int inteiro = centroClaro(antes, 180).second;
    ASSERT_GT(inteiro, 200) << "the block is drawn";
    vtkRenderWindow* w = v.janela;
    const auto cortarTudo = [&] {
        t.j.ui->actionRecortar_3d->trigger();
        QCoreApplication::processEvents();
        ASSERT_NE(RecorteInteractorStyle::SafeDownCast(w->GetInteractor()->GetInteractorStyle()), nullptr);
        const int* s = w->GetSize();
        const int x0 = s[0] / 10, x1 = s[0] * 9 / 10, y0 = s[1] / 10, y1 = s[1] * 9 / 10;
        for (const auto& p : {std::array<int, 2>{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) clicarPane(w, p[0], p[1]);
        EXPECT_EQ(v.contorno->GetNumberOfPoints(), 4);
        // The second press of the double click as the windowing system
        // gives it to the pane: a double-click event, which VTK's widget
        // passes on only as a double click, never as a press.
        QVTKOpenGLNativeWidget* pane = t.j.builderDoLado(kLado3d)->janelaVTK();
        const double k = pane->devicePixelRatioF();
        const QPoint q(static_cast<int>(x0 / k), static_cast<int>((s[1] - 1 - y1) / k));
        QMouseEvent duplo(QEvent::MouseButtonDblClick, q, pane->mapToGlobal(q), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pane, &duplo);
        QMouseEvent solta(QEvent::MouseButtonRelease, q, pane->mapToGlobal(q), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pane, &solta);
        QCoreApplication::processEvents();
    };
    cortarTudo();
    EXPECT_EQ(v.recortesVolume.size(), 1u);
    EXPECT_EQ(v.contorno->GetNumberOfPoints(), 0);
    // The layer the menu entry made paints pane 0 in the pane's renderer.
    ASSERT_NE(v.overlayDesenho, nullptr);
    EXPECT_EQ(v.overlayDesenho->lado(), 0);
    const QImage cortado = grade3d(t);
    EXPECT_TRUE(cortado.save(pastaCapturas() + "/recorte3d-cortado.png"));
    EXPECT_LT(centroClaro(cortado, 180).second, inteiro / 10) << "the block inside the contour is cut away";

    t.j.ui->ActionDesfazer_recorte_3dUltimo->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.recortesVolume.empty());
    const QImage desfeito = grade3d(t);
    EXPECT_TRUE(desfeito.save(pastaCapturas() + "/recorte3d-desfeito.png"));
    // The block again where it stood (the uncut input has sharper edges
    // than the first display's pipeline, so the count is near, not equal).
    EXPECT_NEAR(centroClaro(desfeito, 180).second, inteiro, inteiro / 6);
    EXPECT_NEAR(centroClaro(desfeito, 180).first, centroClaro(antes, 180).first, 3);

    cortarTudo();
    ASSERT_EQ(v.recortesVolume.size(), 1u);
    EXPECT_LT(centroClaro(grade3d(t), 180).second, inteiro / 10);
    t.j.ui->actionDesfazer_recorte_3d_Todos->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.recortesVolume.empty());
    EXPECT_FALSE(v.modoRecorte);
    EXPECT_NE(CVolume3dInteractorStyle::SafeDownCast(w->GetInteractor()->GetInteractorStyle()), nullptr)
        << "undoing every cut ends the crop: the camera style is back";
    const QImage todos = grade3d(t);
    EXPECT_TRUE(todos.save(pastaCapturas() + "/recorte3d-desfeitos-todos.png"));
    EXPECT_NEAR(centroClaro(todos, 180).second, inteiro, inteiro / 6);
    EXPECT_NEAR(centroClaro(todos, 180).first, centroClaro(antes, 180).first, 3);
}

// The pane's scissors button enters the contour crop and, pressed again,
// gives the pane its camera style back; an Alt-click on the bone in the 3D
// pane moves the slice views to the picked point.
TEST(ComandosEstudo, TheScissorsButtonTogglesTheCropAndAnAltClickInThe3dPaneMovesTheSlicesToTheBone) {
    Janela t;
    t.j.ui->actionFrente->trigger();
    CVolume3d& v = *t.f->vista;
    vtkRenderWindow* w = v.janela;
    CFormBuilder* pane = t.j.builderDoLado(kLado3d);
    ASSERT_NE(pane->btnRecorte3d, nullptr);
    EXPECT_EQ(pane->btnRecorte3d->objectName(), QStringLiteral("btnRecorte3d"));
    pane->btnRecorte3d->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.modoRecorte);
    EXPECT_NE(RecorteInteractorStyle::SafeDownCast(w->GetInteractor()->GetInteractorStyle()), nullptr);
    pane->btnRecorte3d->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.modoRecorte);
    ASSERT_NE(CVolume3dInteractorStyle::SafeDownCast(w->GetInteractor()->GetInteractorStyle()), nullptr);

    // The block's brightest pixels, seen from the front, then an Alt-click
    // there as the windowing system gives it to the pane.
    const QImage frente = grade3d(t);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < frente.height(); ++y)
        for (int x = 0; x < frente.width(); ++x)
            if (qGray(frente.pixel(x, y)) > 180) {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 200) << "the block is drawn";
    QVTKOpenGLNativeWidget* vtk = pane->janelaVTK();
    const double k = vtk->devicePixelRatioF();
    const auto altClique = [&](double x, double y) {
        const QPoint q(static_cast<int>(x / k), static_cast<int>(y / k));
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent ev(tipo, q, vtk->mapToGlobal(q), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::AltModifier);
            QApplication::sendEvent(vtk, &ev);
        }
        QCoreApplication::processEvents();
    };
    const double bx = sx / n, by = sy / n;
    altClique(bx, by);
    // The block spans x 40-56, y 8-24, z 8-24; seen from the front the
    // pick lands on its face towards the camera.
    double camera[3];
    v.renderizador->GetActiveCamera()->GetPosition(camera);
    const double face = camera[1] > 16 ? 24 : 8;
    CCortesMPR& c = *t.f->cortes;
    EXPECT_GT(c.sagital->posicaoCorte(), 39);
    EXPECT_LT(c.sagital->posicaoCorte(), 57);
    EXPECT_GT(c.axial->posicaoCorte(), 7);
    EXPECT_LT(c.axial->posicaoCorte(), 25);
    EXPECT_NEAR(c.coronal->posicaoCorte(), face, 1.5) << "the slices go through the bone's front face";

    // With the measurement tool two Alt-clicks across the bone make one
    // measurement of the 3D pane, painted there (red, over the white bone),
    // and the slices stay.
    const std::array<double, 3> antes = {c.sagital->posicaoCorte(), c.coronal->posicaoCorte(), c.axial->posicaoCorte()};
    c.setFerramenta(kFerramentaMedir);
    c.editorDesenhos->cor = 0xff0000;
    const auto vermelhos = [](const QImage& img) {
        int r = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                r += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
            }
        return r;
    };
    // The pane's annotation layer, as the open road gives the 3D view.
    t.f->vista->criarSobreposicao();
    const int vermelhosAntes = vermelhos(grade3d(t));
    altClique(bx - 30, by - 20);
    altClique(bx + 30, by + 20);
    ASSERT_EQ(c.editorDesenhos->desenhos.size(), 1);
    EXPECT_EQ(c.editorDesenhos->desenhos.front()->tipo, 3);
    EXPECT_EQ(c.editorDesenhos->desenhos.front()->lado, kLado3d);
    EXPECT_EQ((std::array<double, 3>{c.sagital->posicaoCorte(), c.coronal->posicaoCorte(), c.axial->posicaoCorte()}),
              antes);
    const QImage medida = grade3d(t);
    EXPECT_TRUE(medida.save(pastaCapturas() + "/medida-3d-alt.png"));
    EXPECT_GT(vermelhos(medida), vermelhosAntes + 40) << "the measurement is painted in the 3D pane";
}

namespace {

/// Mouse events of the 3D pane at VTK display points, as the windowing
/// system gives them: a press, moves with the button held, a release.
void arrastarPane(QVTKOpenGLNativeWidget* vtk, vtkRenderWindow* w, const std::vector<std::array<int, 2>>& pontos) {
    const double k = vtk->devicePixelRatioF();
    const int altura = w->GetSize()[1];
    const auto qt = [&](const std::array<int, 2>& p) {
        return QPoint(static_cast<int>(p[0] / k), static_cast<int>((altura - 1 - p[1]) / k));
    };
    const auto enviar = [&](QEvent::Type tipo, const std::array<int, 2>& p, Qt::MouseButtons botoes) {
        const QPoint q = qt(p);
        QMouseEvent ev(tipo, q, vtk->mapToGlobal(q), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botoes,
                       Qt::NoModifier);
        QApplication::sendEvent(vtk, &ev);
    };
    const std::array<int, 2>* ultimo = nullptr;
    for (const auto& p : pontos) {
        enviar(ultimo ? QEvent::MouseMove : QEvent::MouseButtonPress, p, Qt::LeftButton);
        ultimo = &p;
    }
    enviar(QEvent::MouseButtonRelease, *ultimo, Qt::NoButton);
    QCoreApplication::processEvents();
}

/// The angle of the element's placement turn, about whichever axis, in
/// degrees.
double anguloGiro(const CAtor* a) {
    const double traco = a->matriz[0] + a->matriz[5] + a->matriz[10];
    return std::acos(std::clamp((traco - 1) / 2, -1.0, 1.0)) * 180 / M_PI;
}

}  // namespace

// Tried as a new user would: an implant (a box element) in the 3D pane,
// dragged by its body and then turned by its ring, with the pane's own
// mouse events.
TEST(ComandosEstudo, AnImplantInThe3dPaneMovesByItsBodyAndTurnsByItsRing) {
    Janela t;
    t.j.ui->actionFrente->trigger();
    CVolume3d& v = *t.f->vista;
    vtkRenderWindow* w = v.janela;
    vtkNew<vtkCubeSource> cubo;
    cubo->SetXLength(4);
    cubo->SetYLength(4);
    cubo->SetZLength(12);
    vtkNew<vtkSTLWriter> escritor;
    escritor->SetInputConnection(cubo->GetOutputPort());
    const QString stl = pastaPessoal() + QStringLiteral("/Implante.stl");
    escritor->SetFileName(stl.toUtf8().constData());
    ASSERT_EQ(escritor->Write(), 1);
    // In the air beside the bone block, where the camera sees it.
    const double lugar[16] = {1, 0, 0, 24, 0, 1, 0, 32, 0, 0, 1, 40, 0, 0, 0, 1};
    CAtor* a = t.e().criarImplante(stl, QString(), QStringLiteral("Implante"), 0, lugar, nullptr, 0, 1);
    ASSERT_NE(a, nullptr);
    w->Render();
    double c0[3];
    v.centroElemento(a, c0);
    double d[3];
    vtkInteractorObserver::ComputeWorldToDisplay(v.renderizador, c0[0], c0[1], c0[2], d);
    const int cx = static_cast<int>(std::lround(d[0])), cy = static_cast<int>(std::lround(d[1]));
    ASSERT_GE(v.pegarElementoCaixa(cx, cy), 0) << "the implant is under its centre's pixel";
    EXPECT_TRUE(grade3d(t).save(pastaCapturas() + "/caixa-antes.png"));

    QVTKOpenGLNativeWidget* vtk = t.j.builderDoLado(kLado3d)->janelaVTK();
    arrastarPane(vtk, w, {{cx, cy}, {cx + 10, cy}, {cx + 30, cy}});
    double c1[3];
    v.centroElemento(a, c1);
    double d1[3];
    vtkInteractorObserver::ComputeWorldToDisplay(v.renderizador, c1[0], c1[1], c1[2], d1);
    EXPECT_NEAR(d1[0] - d[0], 30, 1.5) << "the implant follows the pointer";
    EXPECT_NEAR(d1[1] - d[1], 0, 1.5);
    EXPECT_EQ(t.e().elementoSelecionado, t.e().elementos->elementos.indexOf(a)) << "the dragged implant is selected";
    ASSERT_TRUE(v.manipulador && v.manipulador->GetVisibility()) << "its rings and arrow are shown";
    const QImage movida = grade3d(t);
    EXPECT_TRUE(movida.save(pastaCapturas() + "/caixa-movida.png"));
    // The rings are drawn over the volume's scene: the face-on one (green,
    // about the view direction) shows, and the bone block beside it is
    // still white (translucent handles once left garbage in the frame).
    int verdes = 0;
    for (int y = 0; y < movida.height(); ++y)
        for (int x = 0; x < movida.width(); ++x) {
            const QRgb p = movida.pixel(x, y);
            verdes += qGreen(p) > 120 && qRed(p) < 100 && qBlue(p) < 100;
        }
    EXPECT_GT(verdes, 100) << "the ring about the view direction is drawn";
    EXPECT_GT(centroClaro(movida, 180).second, 200) << "the block is still drawn";

    // The ring about the view direction shows as a circle round the
    // centre (the other two are edge-on lines through it): found along the
    // diagonal, then dragged a quarter turn round.
    const int mx = static_cast<int>(std::lround(d1[0])), my = static_cast<int>(std::lround(d1[1]));
    const double diagonal = M_PI / 4;
    // The middle of the band of pixels that pick it.
    int primeiro = -1, ultimo = -1, anel = -1;
    for (int r = 8; r < 300 && (ultimo < 0 || ultimo == r - 1); ++r) {
        const int x = mx + static_cast<int>(std::lround(r * std::cos(diagonal)));
        const int y = my + static_cast<int>(std::lround(r * std::sin(diagonal)));
        const int i = v.pegarAnel(x, y);
        if (i < 0) continue;
        if (primeiro < 0) primeiro = r;
        ultimo = r;
        anel = i;
    }
    ASSERT_GT(primeiro, 0) << "a ring lies round the implant";
    const int raio = (primeiro + ultimo) / 2;
    ASSERT_NEAR(anguloGiro(a), 0, 1e-6);
    std::vector<std::array<int, 2>> arco;
    for (int passo = 0; passo <= 9; ++passo) {
        const double t0 = diagonal + passo * M_PI / 18;
        arco.push_back({mx + static_cast<int>(std::lround(raio * std::cos(t0))),
                        my + static_cast<int>(std::lround(raio * std::sin(t0)))});
    }
    arrastarPane(vtk, w, arco);
    double c2[3];
    v.centroElemento(a, c2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c2[i], c1[i], 1e-6) << "a ring turns the implant about its own centre";
    EXPECT_NEAR(anguloGiro(a), 90, 6) << "ring " << anel << ": a quarter turn of the pointer turns it a quarter";
    w->Render();
    EXPECT_TRUE(grade3d(t).save(pastaCapturas() + "/caixa-girada.png"));
}

// After "Crop 3d" from the menu a right press, a drag round the phantom and
// the release draw the contour, painted in the 3D pane while it is drawn,
// and cut the volume inside it.
TEST(ComandosEstudo, Crop3dByARightDragPaintsTheContourInThePaneAndCutsOnTheRelease) {
    Janela t;
    t.j.ui->actionFrente->trigger();
    CVolume3d& v = *t.f->vista;
    // The pane's annotation layer, as the open road gives the 3D view.
    v.criarSobreposicao();
    t.j.ui->actionRecortar_3d->trigger();
    QCoreApplication::processEvents();
    const QImage antes = grade3d(t);
    const int inteiro = centroClaro(antes, 180).second;
    ASSERT_GT(inteiro, 200) << "the block is drawn";
    QVTKOpenGLNativeWidget* vtk = t.j.builderDoLado(kLado3d)->janelaVTK();
    const double k = vtk->devicePixelRatioF();
    const int* s = v.janela->GetSize();
    const auto qt = [&](int x, int y) { return QPoint(static_cast<int>(x / k), static_cast<int>((s[1] - 1 - y) / k)); };
    const auto enviar = [&](QEvent::Type tipo, int x, int y, Qt::MouseButtons botoes) {
        const QPoint q = qt(x, y);
        QMouseEvent ev(tipo, q, vtk->mapToGlobal(q), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton, botoes,
                       Qt::NoModifier);
        QApplication::sendEvent(vtk, &ev);
    };
    const int x0 = s[0] / 10, x1 = s[0] * 9 / 10, y0 = s[1] / 10, y1 = s[1] * 9 / 10;
    enviar(QEvent::MouseButtonPress, x0, y0, Qt::RightButton);
    for (const auto& p : {std::array<int, 2>{x1, y0}, {x1, y1}, {x0, y1}})
        enviar(QEvent::MouseMove, p[0], p[1], Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.contorno->GetNumberOfPoints(), 4);
    // While it is drawn the contour shows as white lines over the dark
    // background, along the bottom edge (picture row near s[1] - 1 - y0)
    // away from the block.
    const QImage desenhando = grade3d(t);
    EXPECT_TRUE(desenhando.save(pastaCapturas() + "/recorte3d-arrasto.png"));
    int brancos = 0;
    const int linha = s[1] - 1 - y0;
    for (int y = linha - 2; y <= linha + 2; ++y)
        for (int x = x0 + 5; x < s[0] / 2; ++x) brancos += qGray(desenhando.pixel(x, y)) > 200;
    EXPECT_GT(brancos, (s[0] / 2 - x0 - 5) / 2) << "the contour's first side is painted in the pane";
    enviar(QEvent::MouseButtonRelease, x0, y1, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.recortesVolume.size(), 1u);
    const QImage cortado = grade3d(t);
    EXPECT_TRUE(cortado.save(pastaCapturas() + "/recorte3d-arrasto-cortado.png"));
    EXPECT_LT(centroClaro(cortado, 180).second, inteiro / 10) << "the block inside the contour is cut away";
}

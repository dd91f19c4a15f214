// One patient at a time, walked as a clinician walks it at 1366 x 768: a
// case A planned in full on the phantom head (the arch and its panoramic, a
// canal marked on the cross-sections, an implant of the generic library
// through the guided flow with a guide file, a measurement, a finding of the
// shipped catalogue, a pane capture, a report saved into the patient) and
// saved; then, in the same program, another patient opened by each road the
// window offers (a DICOM folder from the open button, a case's ".dquz", the
// welcome page's recent card and its example card), each time after A was
// opened again from its recent entry. What the window shows for the new
// patient (the elements list and the scene, the planning tree, the panes'
// drawings, the patient banner, the title, the gallery and the report
// editor's Images tab) is what a fresh program shows for that patient, no
// message names a file of A, and once the second patient is saved both
// cases reopen in fresh programs with exactly their own objects.
// Screenshots under the build folder's screenshots/um-paciente/.
#include "ApoioCaminhada.h"
#include "htmleditor/ui/GalleryGridList.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/PercursoGuia.h"
#include "panels/CElementosWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CPlanoTratamento.h"
#include "support/CliqueLista.h"
#include "support/SecaoGaleria.h"
#include "ui_QUZ3dView.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "voice/ui/CfrmPesquisaDescricao.h"
#include "volume/CasoExemplo.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

namespace {

/// What the window shows of the study open in it, to be compared with what
/// a fresh program shows of the same study.
struct Retrato {
    QString titulo, faixa;
    /// The scene's elements ("kind name file"), the elements panel's rows
    /// and tree, the planning tree, the rows of the planning panel's report
    /// form, the plan's implant entries, the gallery.
    QStringList elementos, linhas, fases, laudo, implantesPlano, galeria;
    /// The slice panes' pictures (coronal, sagittal, axial).
    QImage paineis[3];
};

/// `origem` copied whole to `destino` (made); false when a file failed.
bool copiarPasta(const QString& origem, const QString& destino) {
    QDir().mkpath(destino);
    QDirIterator it(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString alvo = destino + it.filePath().mid(origem.size());
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (!QFile::copy(it.filePath(), alvo)) return false;
    }
    return true;
}

/// A list as one text, a line an entry, for the failure messages.
std::string linhas(const QStringList& l) {
    return l.join(QLatin1Char('\n')).toStdString();
}

/// Every item text of a tree, depth first.
QStringList textosArvore(const QTreeWidget* arvore) {
    QStringList r;
    if (!arvore) return r;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(arvore)); *it; ++it) r << (*it)->text(0);
    return r;
}

QStringList textosLista(const QListWidget* lista) {
    QStringList r;
    for (int i = 0; lista && i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
}

/// The share of pixels of `a` and `b` (same size) whose colour differs by
/// more than `limiar` in a channel; 1 for pictures of different sizes.
double diferentes(const QImage& a, const QImage& b, int limiar = 40) {
    if (a.size() != b.size() || a.isNull()) return 1;
    long n = 0, d = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            ++n;
            d += std::abs(p.red() - q.red()) > limiar || std::abs(p.green() - q.green()) > limiar ||
                 std::abs(p.blue() - q.blue()) > limiar;
        }
    return n ? double(d) / n : 1;
}

/// Strongly coloured pixels (drawings, curves, contours; the slices are grey).
int coloridos(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
        }
    return n;
}

}  // namespace

class UmPaciente : public Caminhada {
protected:
    void SetUp() override {
        Caminhada::SetUp();
        fotos = QStringLiteral("um-paciente");
        // The second patient: another phantom series, turned half round on
        // the table, under another name.
        CabecaFantasma outra;
        outra.paciente = "Outro^Paciente";
        outra.girada = true;
        serieB = raiz + QStringLiteral("/outro");
        ASSERT_EQ(outra.gravar(serieB, "1.2.826.0.1.3680043.2.1125.46.2").size(), outra.fatias);
        // The example study and its case, as the first start makes them.
        exemplo = cfg->pastaDados + QStringLiteral("exemplos/FantasmaCBCT");
        QProcess gerador;
        gerador.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OZRA_SOURCE_DIR "/scripts/exemplo-cbct"),
                                                           exemplo, QStringLiteral("--voxel"), QStringLiteral("1.5")});
        ASSERT_TRUE(gerador.waitForFinished(180000));
        ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
        ASSERT_TRUE(prepararCasoExemplo(exemplo));
        cfg->gravarValor(QStringLiteral("AutoSave"), QString(), false);
        // Every window of the walk starts as the last one left: 1366 x 768.
        cfg->salvarJanela(QStringLiteral("principal"), 0, 0, 1366, 768);
    }

    QString casoA() const { return serie + QStringLiteral("_imagens"); }

    Retrato retratar(QUZ3dView& j) {
        esperar(100);
        for (CFormBuilder* b : j.formBuilders()) b->renderJan();
        esperar(50);
        Retrato r;
        r.titulo = j.windowTitle();
        r.faixa = j.ui->lblClinica->text();
        if (CVolumeCTR* e = j.estudo(); e && e->elementos)
            for (const CAtor* a : e->elementos->elementos)
                if (a)  // The volume's element is named after what was opened.
                    r.elementos << QStringLiteral("%1 %2 %3")
                                       .arg(a->tipo)
                                       .arg(a->tipo == 0 && a->nome.startsWith(QLatin1Char('/'))
                                                ? QStringLiteral("(volume)")
                                                : a->nome,
                                            a->arquivoModelo);
        r.linhas = textosLista(j.ui->widElementos->listaAtores()) + textosArvore(j.ui->widElementos->arvore) +
                   textosLista(j.ui->widElementos->listaCanais());
        r.fases = textosArvore(j.ui->widPlanejamento->arvoreFases());
        if (QWidget* form = j.laudoDinamico())
            for (const QTableWidget* t : form->findChildren<QTableWidget*>())
                for (int i = 0; i < t->rowCount(); ++i)
                    for (int c = 0; c < t->columnCount(); ++c)
                        if (t->item(i, c) && !t->item(i, c)->text().isEmpty()) r.laudo << t->item(i, c)->text();
        for (const CAtor* a : j.dados()->fases()->implantes)
            if (a) r.implantesPlano << a->arquivoModelo;
        // (A file being written shows for a moment under a hidden name.)
        for (QListWidget* l : j.ui->widGaleria->findChildren<QListWidget*>())
            for (int i = 0; i < l->count(); ++i)
                if (!QFileInfo(l->item(i)->toolTip()).fileName().startsWith(QLatin1Char('.')))
                    r.galeria << l->item(i)->toolTip();
        r.galeria.sort();
        const int lados[3] = {kLadoCoronal, kLadoSagital, kLadoAxial};
        for (int k = 0; k < 3; ++k) r.paineis[k] = quadro(j, lados[k]).convertToFormat(QImage::Format_RGB32);
        return r;
    }

    /// The report editor as the clinician opens it for the open study: the
    /// planning panel's report section, "Editor de relatório", the shipped
    /// template "Laudo" picked in its gallery, its Images tab shown; null
    /// when a step failed.
    ReportEditorWindow* abrirEditorNoLaudo(QUZ3dView& j) {
        j.garantirLaudoDinamicoPlanejamento();
        j.ui->tabWidget->setCurrentWidget(j.ui->tabPlanejamento);
        if (!j.ui->widPlanejamento->laudoAberto())
            QTest::mouseClick(j.ui->widPlanejamento->findChild<QPushButton*>(QStringLiteral("btnACCLaudo")),
                              Qt::LeftButton);
        esperar();
        QPushButton* editor = j.laudoDinamico()->findChild<QPushButton*>(QStringLiteral("btnUpload_2"));
        EXPECT_TRUE(editor && editor->isVisible());
        if (!editor) return nullptr;
        QTest::mouseClick(editor, Qt::LeftButton);
        ReportEditorWindow* w = ReportEditorWindow::currentEditor();
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        if (!w) return nullptr;
        QListWidget* galeria = abrirSecao(w->templateGallery(), QStringLiteral("Templates"));
        QListWidgetItem* laudo = nullptr;
        for (int i = 0; galeria && i < galeria->count() && !laudo; ++i)
            if (QFileInfo(galeria->item(i)->data(Qt::UserRole).toString()).fileName() == QLatin1String("Laudo.rel"))
                laudo = galeria->item(i);
        EXPECT_TRUE(laudo) << "the shipped template is not offered";
        if (!laudo) return nullptr;
        clicarDuplo(galeria, laudo);
        EXPECT_TRUE(w->report());
        QTabBar* abas = w->rightTabs()->tabBar();
        // The tab lists once the reload its showing schedules has run (it
        // merges the changes of a moment).
        const int recargas = w->assetsPanel()->reloadCount();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        EXPECT_TRUE(esperarAte([&] { return w->assetsPanel()->reloadCount() > recargas; }))
            << "the Images tab never listed";
        return w;
    }

    static QStringList arquivosDaAba(ReportEditorWindow* w) {
        QStringList r;
        QListWidget* lista = w->assetsPanel()->list();
        for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->data(Qt::UserRole).toString();
        r.sort();
        return r;
    }

    static void fecharEditor(ReportEditorWindow* w) {
        if (!w) return;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// What the report editor's Images tab lists for the open study.
    QStringList imagensDoRelatorio(QUZ3dView& j) {
        ReportEditorWindow* w = abrirEditorNoLaudo(j);
        if (!w) return {QStringLiteral("(no editor)")};
        const QStringList r = arquivosDaAba(w);
        fecharEditor(w);
        return r;
    }

    /// Case A planned in full in `j` and saved; the objects it holds.
    void planejarCasoA(QUZ3dView& j) {
        CVolumeCTR* e = abrirNosDentes(j);
        ASSERT_TRUE(e);
        ASSERT_TRUE(desenharArco(j, e)) << "the arch made no panoramic";
        clicar(j, "btnPan");
        esperar(300);
        marcarCanal(j);
        ASSERT_EQ(marcarNosCortes(j, e, 4).size(), 4u);
        clicarEm(j, "widElementos", "btnFinalizarCanal");
        ASSERT_EQ(canais(e).size(), 1) << "no canal marked";
        // Back to the slices: the panoramic layout would hide the axial pane.
        clicar(j, "btnPan");
        esperar(300);
        const QString guia = raiz + QStringLiteral("/guias/guia superior.stl");
        QDir().mkpath(QFileInfo(guia).absolutePath());
        gravarGuia(e, guia);
        planejarImplante(j, 16, guia, QStringLiteral("4.0x10"));
        ASSERT_EQ(implantes(e).size(), 1) << "no implant placed";
        const QWidget* axial = painel(j, kLadoAxial);
        medirDistancia(j, QPoint(axial->width() / 3, axial->height() / 2),
                       QPoint(axial->width() * 2 / 3, axial->height() / 2));
        ASSERT_EQ(medidas(e).size(), 1) << "no measurement";
        marcarAchado(j);
        // A capture of the axial pane, and a report saved into the patient.
        CFormBuilder* b = j.builderDoLado(kLadoAxial);
        ASSERT_TRUE(b && b->btnSalvar);
        QTest::mouseClick(b->btnSalvar, Qt::LeftButton);
        ASSERT_TRUE(QFileInfo(b->ultimaCaptura).isFile());
        captura = QFileInfo(b->ultimaCaptura).absoluteFilePath();
        salvarRelatorioNoPaciente(j, captura, casoA());
        foto(j, QStringLiteral("1-caso-a"));
        roteiro.responder(CInteracaoUsuario::Sim);
        clicar(j, "btnSalvar");
        esperar(200);
        e->alterado = false;
    }

    /// A finding of the shipped catalogue marked on the planning tree's
    /// report root, its first description chosen.
    void marcarAchado(QUZ3dView& j) {
        j.ui->tabWidget->setCurrentWidget(j.ui->tabPlanejamento);
        QToolButton* mais = nullptr;
        QTreeWidget* fases = j.ui->widPlanejamento->arvoreFases();
        for (QTreeWidgetItemIterator it(fases); *it; ++it)
            if ((*it)->data(0, Qt::StatusTipRole).toInt() == 8999)
                mais = qobject_cast<QToolButton*>(fases->itemWidget(*it, 2));
        if (!mais)
            for (QTreeWidgetItemIterator it(fases); *it && !mais; ++it)
                if (auto* b = qobject_cast<QToolButton*>(fases->itemWidget(*it, 2)); b && b->isVisible()) mais = b;
        ASSERT_TRUE(mais) << "no + on the report root";
        const int antes = j.dados()->fases()->fases.size();
        roteiro.responderDialogo([&](QDialog* d) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            auto* pesquisa = d->findChild<CfrmPesquisaDescricao*>();
            if (!pesquisa) return int(QDialog::Rejected);
            QTableWidget* g = pesquisa->gradeDescricoes();
            if (!g || g->rowCount() == 0) return int(QDialog::Rejected);
            achado = g->item(0, 0)->text();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 0)).center());
            QCoreApplication::processEvents();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(mais, Qt::LeftButton);
        esperar(100);
        ASSERT_FALSE(achado.isEmpty()) << "the shipped catalogue offered no description";
        ASSERT_GT(j.dados()->fases()->fases.size(), antes) << "the finding made no phase";
    }

    /// The capture `arquivo` double-clicked from the Images tab onto the
    /// shipped template's page and the report saved into the patient, as
    /// `<pastaCaso>/<esperado>.rel.xml`.
    void salvarRelatorioNoPaciente(QUZ3dView& j, const QString& arquivo, const QString& pastaCaso,
                                   const QString& esperado = QStringLiteral("Laudo_01")) {
        QPointer<ReportEditorWindow> w = abrirEditorNoLaudo(j);
        ASSERT_TRUE(w);
        QListWidget* imagens = w->assetsPanel()->list();
        QListWidgetItem* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (int i = 0; i < imagens->count() && !item; ++i)
                    if (imagens->item(i)->data(Qt::UserRole).toString() == arquivo) item = imagens->item(i);
                return item != nullptr;
            },
            3000))
            << "the Images tab does not list the capture:\n"
            << linhas(arquivosDaAba(w));
        clicarDuplo(imagens, item);
        QPushButton* salvarPaciente = nullptr;
        for (QPushButton* b : w->ribbon()->findChildren<QPushButton*>())
            if (b->property("ribbonCommand").toString() == QLatin1String("savePatient")) salvarPaciente = b;
        ASSERT_TRUE(salvarPaciente);
        QTest::mouseClick(salvarPaciente, Qt::LeftButton);
        EXPECT_TRUE(QFileInfo(pastaCaso + QLatin1Char('/') + esperado + QStringLiteral(".rel.xml")).isFile())
            << "no report " << esperado.toStdString() << " in the case";
        fecharEditor(w);
    }

    /// The welcome page brought back with the Home button, its tab `aba`
    /// shown and the card of `caminho` double-clicked.
    void abrirPeloCartao(QUZ3dView& j, int aba, const QString& caminho) {
        clicar(j, "btnHome");
        QPointer<CfrmWelcomeWorkstation> pagina = paginaBoasVindasAberta();
        ASSERT_TRUE(pagina);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
        auto* abas = pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        ASSERT_TRUE(abas);
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(aba).center());
        ASSERT_EQ(abas->currentIndex(), aba);
        QListWidget* lista =
            aba == 2 ? pagina->listaExemplos() : pagina->findChild<QListWidget*>(QStringLiteral("lstRecentes"));
        ASSERT_TRUE(lista);
        QListWidgetItem* cartao = nullptr;
        for (int i = 0; i < lista->count() && !cartao; ++i)
            if (QDir::cleanPath(lista->item(i)->toolTip()).startsWith(QDir::cleanPath(caminho)))
                cartao = lista->item(i);
        ASSERT_TRUE(cartao) << "no card for " << caminho.toStdString();
        QTest::qWait(50);
        const QRect r = lista->visualItemRect(cartao);
        QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        esperar(300);
    }

    /// The case opened again from the first matching entry of the recent
    /// menu.
    void abrirRecente(QUZ3dView& j, const QString& caminho) {
        auto* recentes = j.findChild<QMenu*>(QStringLiteral("menuRecentes"));
        ASSERT_TRUE(recentes);
        recentes->popup(j.mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(recentes));
        QAction* alvo = nullptr;
        for (QAction* a : recentes->actions())
            if (!alvo && QDir::cleanPath(a->text()).startsWith(QDir::cleanPath(caminho))) alvo = a;
        ASSERT_TRUE(alvo) << "no recent entry for " << caminho.toStdString();
        QTest::mouseClick(recentes, Qt::LeftButton, Qt::NoModifier, recentes->actionGeometry(alvo).center());
        esperar(300);
    }

    /// The study opened by the open button, the chooser answered with `arquivo`.
    void abrirPeloBotao(QUZ3dView& j, const QString& arquivo) {
        roteiro.responderArquivo(arquivo);
        clicar(j, "btnAbrir");
        esperar(300);
    }

    /// What a fresh program shows of the study `abrir` opens.
    Retrato retratoNovo(const std::function<void(QUZ3dView&)>& abrir, QStringList* imagens) {
        auto k = novaJanela(1366, 768);
        abrir(*k);
        Retrato r = retratar(*k);
        foto(*k, QStringLiteral("novo-%1").arg(++m_novos));
        if (imagens) *imagens = imagensDoRelatorio(*k);
        if (k->estudo()) k->estudo()->alterado = false;
        k->close();
        k.reset();
        esperar(50);
        return r;
    }

    /// `agora` shows what `novo` (the same study in a fresh program) shows.
    void comparar(const Retrato& agora, const Retrato& novo, const char* estrada) {
        SCOPED_TRACE(estrada);
        EXPECT_EQ(agora.titulo.toStdString(), novo.titulo.toStdString());
        EXPECT_EQ(agora.faixa.toStdString(), novo.faixa.toStdString());
        EXPECT_EQ(linhas(agora.elementos), linhas(novo.elementos));
        EXPECT_EQ(linhas(agora.linhas), linhas(novo.linhas));
        EXPECT_EQ(linhas(agora.fases), linhas(novo.fases));
        EXPECT_EQ(linhas(agora.laudo), linhas(novo.laudo)) << "the planning panel's report form";
        EXPECT_EQ(linhas(agora.implantesPlano), linhas(novo.implantesPlano));
        EXPECT_EQ(linhas(agora.galeria), linhas(novo.galeria));
        const char* nomes[3] = {"coronal", "sagittal", "axial"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(agora.paineis[k].size(), novo.paineis[k].size()) << nomes[k] << " pane";
            // The active pane's frame and the pointer's hover differ between
            // the two programs; a drawing of another case covers far more.
            const double d = diferentes(agora.paineis[k], novo.paineis[k]);
            EXPECT_LT(d, 0.05) << nomes[k] << " pane";
            if (d >= 0.05) {
                const QString base = pastaFotos(fotos) + QStringLiteral("/difere-%1-%2").arg(++m_diferencas).arg(k);
                agora.paineis[k].save(base + QStringLiteral("-agora.png"));
                novo.paineis[k].save(base + QStringLiteral("-novo.png"));
            }
            EXPECT_LE(coloridos(agora.paineis[k]), coloridos(novo.paineis[k]) + 20)
                << nomes[k] << " pane shows drawings a fresh program does not";
        }
        // Nothing of A in what the window shows.
        for (const QStringList* l : {&agora.elementos, &agora.linhas, &agora.fases, &agora.galeria})
            for (const QString& s : *l) EXPECT_FALSE(s.contains(serie)) << s.toStdString();
        EXPECT_FALSE(agora.faixa.contains(QLatin1String("Cabeca")));
    }

    /// No message shown since the last call names a file or folder of A.
    void nenhumaMensagemDeA(const char* estrada) {
        for (const auto& m : roteiro.mostradas) {
            EXPECT_FALSE(m.texto.contains(serie) || m.texto.contains(QLatin1String("implantes/")) ||
                         m.texto.contains(QLatin1String("guia superior")))
                << estrada << ": " << m.texto.toStdString();
        }
        roteiro.mostradas.clear();
    }

    QString serieB, exemplo, captura, achado;
    int m_novos = 0, m_diferencas = 0;
};

TEST_F(UmPaciente, NothingOfOneCaseReachesTheNextStudyByAnyRoadAndEachCaseReopensWithItsOwn) {
    // What fresh programs show of the other patients, on copies of their
    // studies that are opened as the walk opens the originals: a first open
    // writes the case (the patient form saves it), a later one reads it.
    const QString copiaB = raiz + QStringLiteral("/copia/outro");
    const QString copiaExemplo = raiz + QStringLiteral("/copia/FantasmaCBCT_imagens");
    ASSERT_TRUE(copiarPasta(serieB, copiaB));
    ASSERT_TRUE(copiarPasta(exemplo + QStringLiteral("_imagens"), copiaExemplo));
    const auto deCopia = [&](Retrato r, QStringList imagens, QStringList* saida) {
        const auto trocar = [&](QString t) {
            return t.replace(copiaExemplo, exemplo + QStringLiteral("_imagens")).replace(copiaB, serieB);
        };
        r.titulo = trocar(r.titulo);
        for (QStringList* l : {&r.elementos, &r.linhas, &r.fases, &r.laudo, &r.implantesPlano, &r.galeria})
            for (QString& t : *l) t = trocar(t);
        for (QString& t : imagens) t = trocar(t);
        *saida = imagens;
        return r;
    };
    const auto abrirSerieB = [&](const QString& pasta) {
        return [this, pasta](QUZ3dView& k) { abrirPeloBotao(k, pasta + QStringLiteral("/IM0060.dcm")); };
    };
    const auto abrirVolume = [this](const QString& caso) {
        return [this, caso](QUZ3dView& k) { abrirPeloBotao(k, caso + QStringLiteral("/Volume.dquz")); };
    };
    Retrato novoB1, novoB2, novoExemplo1, novoExemplo2;
    QStringList imagensB1, imagensB2, imagensExemplo1, imagensExemplo2, tmp;
    novoB1 = deCopia(retratoNovo(abrirSerieB(copiaB), &tmp), tmp, &imagensB1);
    novoExemplo1 = deCopia(retratoNovo(abrirVolume(copiaExemplo), &tmp), tmp, &imagensExemplo1);
    novoB2 = deCopia(retratoNovo(abrirSerieB(copiaB), &tmp), tmp, &imagensB2);
    novoExemplo2 = deCopia(retratoNovo(abrirVolume(copiaExemplo), &tmp), tmp, &imagensExemplo2);
    ASSERT_FALSE(HasFailure());

    auto j = novaJanela(1366, 768);
    planejarCasoA(*j);
    ASSERT_FALSE(HasFailure());
    const Retrato a = retratar(*j);
    ASSERT_TRUE(std::any_of(a.elementos.begin(), a.elementos.end(),
                            [](const QString& s) { return s.contains(QLatin1String("implantes/")); }));
    roteiro.mostradas.clear();

    struct Estrada {
        const char* nome;
        std::function<void(QUZ3dView&)> abrir;
        const Retrato* novo;
        const QStringList* imagens;
    };
    // The first two open the other patients for the first time, the last
    // two open them again.
    const Estrada estradas[] = {
        {"a DICOM folder from the open button", abrirSerieB(serieB), &novoB1, &imagensB1},
        {"a case's .dquz from the open button", abrirVolume(exemplo + QStringLiteral("_imagens")), &novoExemplo1,
         &imagensExemplo1},
        {"the welcome page's recent card", [&](QUZ3dView& k) { abrirPeloCartao(k, 0, serieB); }, &novoB2, &imagensB2},
        {"the welcome page's example card", [&](QUZ3dView& k) { abrirPeloCartao(k, 2, exemplo); }, &novoExemplo2,
         &imagensExemplo2},
    };
    int n = 0;
    for (const Estrada& estrada : estradas) {
        SCOPED_TRACE(estrada.nome);
        // A again, from its recent entry: it comes back whole.
        if (n > 0) {
            abrirRecente(*j, serie);
            ASSERT_TRUE(j->estudo());
            ASSERT_EQ(QFileInfo(j->estudo()->pastaCaso).canonicalFilePath(), QFileInfo(casoA()).canonicalFilePath());
            EXPECT_EQ(implantes(j->estudo()).size(), 1) << "A's implant did not come back";
            EXPECT_EQ(canais(j->estudo()).size(), 1) << "A's canal did not come back";
            nenhumaMensagemDeA("A reopened");
        }
        estrada.abrir(*j);
        ASSERT_TRUE(j->estudo());
        ASSERT_NE(QFileInfo(j->estudo()->pastaCaso).canonicalFilePath(), QFileInfo(casoA()).canonicalFilePath());
        foto(*j, QStringLiteral("%1-depois-de-a").arg(n + 2));
        comparar(retratar(*j), *estrada.novo, estrada.nome);
        EXPECT_EQ(linhas(imagensDoRelatorio(*j)), linhas(*estrada.imagens)) << "the report editor's Images tab";
        nenhumaMensagemDeA(estrada.nome);
        ++n;
    }

    // B saved after A in this program, then both reopened in fresh programs:
    // each has exactly its own objects.
    abrirRecente(*j, serie);
    abrirPeloBotao(*j, serieB + QStringLiteral("/IM0060.dcm"));
    ASSERT_TRUE(j->estudo());
    j->estudo()->alterado = true;
    clicar(*j, "btnSalvar");
    esperar(200);
    j->estudo()->alterado = false;
    j->close();
    j.reset();
    esperar(100);
    // The order of the scene may differ once read back (the implants come
    // last): the same objects, each once.
    const auto ordenada = [](QStringList l) {
        l.sort();
        return l;
    };
    const Retrato aDeNovo = retratoNovo(abrirSerieB(serie), nullptr);
    EXPECT_EQ(linhas(ordenada(aDeNovo.elementos)), linhas(ordenada(a.elementos))) << "A reopened in a fresh program";
    EXPECT_EQ(aDeNovo.implantesPlano.size(), 1);
    const Retrato bDeNovo = retratoNovo(abrirSerieB(serieB), nullptr);
    EXPECT_EQ(linhas(ordenada(bDeNovo.elementos)), linhas(ordenada(novoB2.elementos)))
        << "B saved after A holds something of A";
    EXPECT_EQ(linhas(bDeNovo.fases), linhas(novoB2.fases)) << "B's plan holds something of A";
    EXPECT_TRUE(bDeNovo.implantesPlano.isEmpty());
}

// A case opened again from its ".dquz" and from its recent card keeps one
// folder: its captures and reports go into "X_imagens", never into a new
// "X_imagens_imagens", and the report editor's Images tab lists them. A case
// that earlier versions split that way is read whole (the second folder's
// captures are listed) and nothing new goes there. The title spells the path
// as it is.
TEST_F(UmPaciente, ACaseOpenedAgainFromItsVolumeFileOrRecentCardStaysInOneFolder) {
    const QString caso = exemplo + QStringLiteral("_imagens");
    const QString dividida = caso + QStringLiteral("_imagens");
    const QString volume = caso + QStringLiteral("/Volume.dquz");
    auto j = novaJanela(1366, 768);
    const auto capturar = [&](QUZ3dView& k) {
        CFormBuilder* b = k.builderDoLado(kLadoAxial);
        EXPECT_TRUE(b && b->btnSalvar);
        if (!b || !b->btnSalvar) return QString();
        QTest::mouseClick(b->btnSalvar, Qt::LeftButton);
        EXPECT_TRUE(QFileInfo(b->ultimaCaptura).isFile());
        return QFileInfo(b->ultimaCaptura).absoluteFilePath();
    };
    const auto noCaso = [&](const QString& arquivo) {
        return QFileInfo(QFileInfo(arquivo).absolutePath()).canonicalFilePath() == QFileInfo(caso).canonicalFilePath();
    };

    // 1. From its volume file.
    abrirPeloBotao(*j, volume);
    ASSERT_TRUE(j->estudo());
    EXPECT_TRUE(j->windowTitle().endsWith(volume)) << j->windowTitle().toStdString();
    const QString primeira = capturar(*j);
    EXPECT_TRUE(noCaso(primeira)) << primeira.toStdString();
    salvarRelatorioNoPaciente(*j, primeira, caso);
    EXPECT_FALSE(QFileInfo::exists(dividida)) << "a second case folder was made";
    foto(*j, QStringLiteral("10-reaberto-do-volume"));
    j->estudo()->alterado = false;
    j->close();
    j.reset();

    // 2. From its recent card, in a new program: the capture and the
    // report before are listed, and the next ones go beside them.
    auto k = novaJanela(1366, 768);
    k->podeExecutar(QString());
    abrirPeloCartao(*k, 0, caso);
    ASSERT_TRUE(k->estudo());
    EXPECT_EQ(QFileInfo(k->estudo()->pastaCaso).canonicalFilePath(), QFileInfo(caso).canonicalFilePath());
    const QString segunda = capturar(*k);
    EXPECT_TRUE(noCaso(segunda)) << segunda.toStdString();
    QStringList imagens = imagensDoRelatorio(*k);
    EXPECT_TRUE(imagens.contains(primeira) && imagens.contains(segunda)) << linhas(imagens);
    salvarRelatorioNoPaciente(*k, segunda, caso, QStringLiteral("Laudo_02"));
    EXPECT_FALSE(QFileInfo::exists(dividida)) << "a second case folder was made";
    foto(*k, QStringLiteral("11-reaberto-do-cartao"));

    // 3. A case split by an earlier version: its second folder is read,
    // never written.
    QDir().mkpath(dividida);
    const QString antiga = dividida + QStringLiteral("/Axi_antiga.jpg");
    ASSERT_TRUE(QImage(primeira).save(antiga));
    k->estudo()->alterado = false;
    abrirPeloBotao(*k, volume);
    imagens = imagensDoRelatorio(*k);
    EXPECT_TRUE(imagens.contains(antiga)) << "the split folder's capture is not listed:\n" << linhas(imagens);
    const QString terceira = capturar(*k);
    EXPECT_TRUE(noCaso(terceira)) << terceira.toStdString();
    EXPECT_EQ(QDir(dividida).entryList(QDir::Files).size(), 1) << "something new went into the split folder";
    k->estudo()->alterado = false;
    k->close();
}

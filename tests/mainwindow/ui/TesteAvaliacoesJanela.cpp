// The group operations of the templates tree on the phantom study, with
// assessments and a report group written by the test: the slice images of
// each referenced assessment (their names, once per assessment, different
// along the view's normal), the group's table, the crop and page runs of
// the external program in order (one overrunning its limit), the viewer
// phases, and the presentation and assessment editors.
#include "JanelaRelatorios.h"
#include "support/Espera.h"
#include "support/PortaTeste.h"

#include "analysis/CfrmRelatorios.h"
#include "app/PerfilDisplay.h"
#include "captures/CfrmSlides.h"
#include "panels/CAvaliacaoWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/Filtro.h"
#include "stores/ImagemSlide.h"
#include "stores/ListaRegistros.h"
#include "stores/Slide.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <vtkPlane.h>

#include <cmath>
#include <cstring>

using namespace ozra::teste;

namespace {

CRelatorios* avaliacao(int id, int tipo, int antes, int depois, const char* opcoes = "", const char* filtro = "") {
    auto* r = new CRelatorios();
    r->id = id;
    r->tipo = tipo;
    r->tipoImagem = 3;  // the axial view
    r->quadrosAntes = antes;
    r->quadrosDepois = depois;
    r->definirNome(QStringLiteral("\u0001Avaliacao %1").arg(id));
    std::strncpy(r->lado, opcoes, sizeof(r->lado) - 1);
    std::strncpy(r->filtro, filtro, sizeof(r->filtro) - 1);
    return r;
}

/// Mean brightness of a picture.
double brilho(const QImage& img) {
    double soma = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) soma += qGray(img.pixel(x, y));
    return img.isNull() ? -1 : soma / (img.width() * img.height());
}

struct Avaliacoes : JanelaRelatorios {
    Avaliacoes() {
        QList<CRelatorios*>& lista = j.dados()->relatorios()->lista;
        lista << avaliacao(12, 1, 2, 1, "", "avaliacao.f3d") << avaliacao(13, 1, 0, 0, "UHD", "pac.flt")
              << avaliacao(14, 0, 0, 0, "", "../fora.flt") << avaliacao(15, 1, 3, 3);
        // Group G: two layouts, both referencing assessment 12.
        const QStringList l1{"[avulsas]/12.jpg", "[avulsas]/13.jpg", "[tab]14", "[tab]15.jpg", "titulo"};
        const QStringList l2{"[avulsas]/12.jpg", "[AVULSAS]/99.jpg"};
        for (const char* ext : {".rel", ".rel.xml"}) {
            gravarLayout(impressao(QStringLiteral("G/L1") + ext), l1);
            gravarLayout(impressao(QStringLiteral("G/L2") + ext), l2);
        }
        // A group whose folder holds no "*.rel.xml" document.
        gravarLayout(impressao("Vazio/x.rel"), {"[avulsas]/12.jpg"});
        // The axial slice at the block's lower edge: the slices around it
        // differ.
        const double* e = f->imagem->GetSpacing();
        f->cortes->moverCortes(48 * e[0], 16 * e[1], 9.0);
        f->cortes->renderizarCortes();
        j.carregarFases();
    }
    ~Avaliacoes() { j.dados()->relatorios()->lista.clear(); }
    QStringList cortados() const {
        QStringList r;
        for (const PedidoProcesso& p : processos) {
            EXPECT_EQ(p.argumentos.value(0), QStringLiteral("cortar"));
            EXPECT_TRUE(p.esperar);
            r << QFileInfo(p.argumentos.value(1)).fileName();
        }
        return r;
    }
};

}  // namespace

TEST(AvaliacoesJanela, TheImagesOfEachAssessmentOnceDifferentAlongTheNormal) {
    Avaliacoes t;
    t.externo();
    t.clicar(itemTexto(t.templates(), "Grupo: G"));
    // The group's command from the planning menu's word.
    t.j.chamaOzraReport(QStringLiteral("avaliacao"));
    // 12 once, though both layouts name it; 13 with "uhd"; 99 is no
    // assessment of the store (an empty record, no images).
    EXPECT_EQ(t.cortados(), (QStringList{"12an0.jpg", "12an1.jpg", "12.jpg", "12dp1.jpg", "13uhd.jpg"}));
    for (const PedidoProcesso& p : t.processos) {
        EXPECT_EQ(p.programa, QUZ3dView::caminhoOzraReport());
        EXPECT_EQ(p.limiteMs, 30000);
        EXPECT_TRUE(QFileInfo::exists(p.argumentos.value(1))) << p.argumentos.value(1).toStdString();
    }
    // The axial slices 7, 8, 9 and 10 mm: outside the block first, inside last.
    const QImage an0(t.pastaCaso + "/12an0.jpg");
    const QImage dp1(t.pastaCaso + "/12dp1.jpg");
    ASSERT_FALSE(an0.isNull() || dp1.isNull());
    EXPECT_LT(brilho(an0) + 5, brilho(dp1));
    // The display switches went off for the captures.
    ASSERT_TRUE(t.estudo().perfilDisplay);
    EXPECT_FALSE(t.estudo().perfilDisplay->regua || t.estudo().perfilDisplay->borda ||
                 t.estudo().perfilDisplay->legenda);

    // The table: 14 (a table assessment) and 15 (an image assessment asked
    // for as a table only); it passes xmllint.
    const QString tabela = t.pastaCaso + "/GTabelas.xml";
    const QByteArray xml = lerArquivo(tabela);
    EXPECT_TRUE(xml.startsWith("<?xml")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<TabelaCollection>\n    <Tabelas>\n        <Tabela>\n            <Id>14</Id>"))
        << xml.toStdString();
    EXPECT_EQ(xml.count("<Tabela>"), 2);
    EXPECT_TRUE(xml.contains("<Id>15</Id>"));
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), tabela}), 0);
}

TEST(AvaliacoesJanela, AnEmptyGroupGivesAnEmptyTableAndNoRuns) {
    Avaliacoes t;
    t.externo();
    t.clicar(itemTexto(t.templates(), "Grupo: Vazio"));
    t.j.chamaOzraReport(QStringLiteral("avaliacao"));
    EXPECT_TRUE(t.processos.isEmpty());
    const QString tabela = t.pastaCaso + "/VazioTabelas.xml";
    const QByteArray xml = lerArquivo(tabela);
    EXPECT_TRUE(xml.contains("<TabelaCollection>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<Tabela>"));
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), tabela}), 0);
    // A group name that is not one path component is refused whole.
    QTreeWidgetItem* falso = new QTreeWidgetItem(t.templates());
    falso->setText(0, QStringLiteral("Grupo: ../G"));
    t.clicar(falso);
    t.j.chamaOzraReport(QStringLiteral("avaliacao"));
    EXPECT_TRUE(t.processos.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/../GTabelas.xml"));
}

TEST(AvaliacoesJanela, RunsGoInOrderAndOneOverrunningItsLimitDoesNotStopTheLoop) {
    Avaliacoes t;
    t.externo();
    // The program: each run waits for a door the test opens only once the
    // loop is over, then appends its picture's name. So no run can finish
    // within its limit, however slow the machine, and the loop can only have
    // gone on past each run.
    const QString registro = pastaPessoal() + "/cortes.txt";
    PortaTeste porta(pastaPessoal() + "/porta");
    const QString script = pastaPessoal() + "/OzraReport";
    gravarArquivo(script,
                  QStringLiteral("#!/bin/sh\n%2\nbasename \"$2\" >> '%1'\n").arg(registro, porta.esperaSh()).toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QList<bool> abertaAoVoltar;
    t.programa = [&](const PedidoProcesso& p) {
        PedidoProcesso local = p;
        local.programa = script;
        const ResultadoProcesso r = executarProcessoPadrao(local);
        abertaAoVoltar << porta.aberta();
        EXPECT_TRUE(r.iniciado);
        EXPECT_FALSE(r.terminou);
        return r;
    };
    t.j.definirLimiteProgramaRelatorio(100);
    t.clicar(itemTexto(t.templates(), "Grupo: G"));
    t.j.chamaOzraReport(QStringLiteral("avaliacao"));
    const QStringList esperado{"12an0.jpg", "12an1.jpg", "12.jpg", "12dp1.jpg", "13uhd.jpg"};
    EXPECT_EQ(t.cortados(), esperado);
    for (const PedidoProcesso& p : t.processos) EXPECT_EQ(p.limiteMs, 100);
    // Each run held the loop for its limit, not until it ended.
    EXPECT_EQ(abertaAoVoltar, (QList<bool>{false, false, false, false, false}));
    // Every run went on by itself and finished once let through. They end
    // together, in whatever order the system runs them.
    porta.abrir();
    EXPECT_TRUE(esperarAte([&] { return QString::fromUtf8(lerArquivo(registro)).count('\n') >= 5; }, 15000));
    QStringList terminados = QString::fromUtf8(lerArquivo(registro)).split('\n', Qt::SkipEmptyParts);
    terminados.sort();
    QStringList ordenados = esperado;
    ordenados.sort();
    EXPECT_EQ(terminados, ordenados);
}

TEST(AvaliacoesJanela, TheGroupsPagesRunBeforeItsPdf) {
    Avaliacoes t;
    t.externo();
    t.clicar(itemTexto(t.templates(), "Grupo: G"));
    t.j.chamaOzraReport(QStringLiteral("grupoPdf"));
    ASSERT_EQ(t.processos.size(), 3);
    const QString pasta = t.impressao("G");
    EXPECT_EQ(t.processos[0].argumentos, (QStringList{"jpg", t.pastaEstudo, pasta + "/l1"}));
    EXPECT_EQ(t.processos[1].argumentos, (QStringList{"jpg", t.pastaEstudo, pasta + "/l2"}));
    EXPECT_TRUE(t.processos[0].esperar && t.processos[1].esperar);
    EXPECT_EQ(t.processos[2].argumentos, (QStringList{"pdf", t.pastaEstudo, pasta + "/L1", "1"}));
    EXPECT_FALSE(t.processos[2].esperar);
}

TEST(AvaliacoesJanela, TheViewerPhasesGoUnder8999WithTheirFilters) {
    Avaliacoes t;
    // The library filter of assessment 12 and the patient filter of 13,
    // the latter found whatever its case.
    Filtro biblioteca;
    biblioteca.color.push_back({0, 0, 0, 0, 0.5, 0});
    biblioteca.color.push_back({3000, 1, 1, 1, 0.5, 0});
    ASSERT_TRUE(biblioteca.salvar(configuracaoGlobal()->pastaDados + "Filtros/avaliacao.f3d"));
    t.j.dados()->iniciarFiltros();
    filtroOsso().gravar(t.pastaCaso + "/PAC.flt");

    // Group H: assessment 12 only.
    gravarLayout(t.impressao("H/L.rel"), {"[avulsas]/12.jpg"});
    gravarLayout(t.impressao("H/L.rel.xml"), {"[avulsas]/12.jpg"});
    t.j.carregarFases();
    t.clicar(itemTexto(t.templates(), "Grupo: H"));
    t.r.roteiro.responder(CInteracaoUsuario::Sim);
    t.j.menuController(QStringLiteral("pGerarViewerAction"), QString());
    CVolume3d* vista = t.estudo().volume3d;
    ASSERT_TRUE(vista && !vista->camadasFiltro.empty());
    EXPECT_TRUE(vista->camadasFiltro.front()->nome.endsWith(QLatin1String("avaliacao.f3d")))
        << vista->camadasFiltro.front()->nome.toStdString();

    const QList<CFases*>& plano = t.j.dados()->fases()->fases;
    const int antes = plano.size();
    t.clicar(itemTexto(t.templates(), "Grupo: G"));
    t.r.roteiro.mostradas.clear();
    t.r.roteiro.responder(CInteracaoUsuario::Nao);
    t.j.menuController(QStringLiteral("pGerarViewerAction"), QString());
    ASSERT_GE(t.r.roteiro.mostradas.size(), 2);
    EXPECT_EQ(t.r.roteiro.mostradas[0].texto, QStringLiteral("Refazer filtros?\n"));
    EXPECT_EQ(t.r.roteiro.mostradas.last().texto, QStringLiteral("Gerado!"));
    // The group's phase, then one per assessment in the order first met.
    ASSERT_EQ(plano.size(), antes + 6);
    const QStringList nomes{"G", "Avaliacao 12", "Avaliacao 13", "Avaliacao 14", "Avaliacao 15", ""};
    for (int k = 0; k < 6; ++k) {
        const CFases* f = plano.at(antes + k);
        ASSERT_TRUE(f->pai);
        EXPECT_EQ(f->pai->numero, 8999);
        if (k == 0) continue;
        EXPECT_EQ(f->tipoElemento, 1);
        const int ids[] = {0, 12, 13, 14, 15, 99};
        EXPECT_EQ(f->elemento, ids[k]);
        if (!nomes[k].isEmpty()) {
            EXPECT_EQ(f->textoDescricao(), nomes[k]);
        }
    }
    // The patient's filter (13) was opened; "../fora.flt" (14) was refused.
    EXPECT_EQ(vista->arquivosFiltro, QStringList{t.pastaCaso + "/PAC.flt"});
    EXPECT_TRUE(lerArquivo(configuracaoGlobal()->caminhoLog()).contains("../fora.flt"));
    EXPECT_TRUE(t.estudo().alterado);
    // No phase asked for its name.
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, 0);
    EXPECT_FALSE(t.estudo().cortes->faseSemEstado);
}

TEST(AvaliacoesJanela, ThePresentationAndAssessmentEditorsOpenFromTheirControls) {
    Avaliacoes t;
    t.j.ui->widAvaliacao->adicionarLog(QStringLiteral("linha"));
    t.j.ui->actionGerarSlides->trigger();
    QCoreApplication::processEvents();
    const QList<CfrmSlides*> slides = t.j.findChildren<CfrmSlides*>();
    ASSERT_EQ(slides.size(), 1);
    EXPECT_TRUE(slides[0]->isVisible());
    // The export-only form: no slides tab, no new or duplicate.
    EXPECT_EQ(slides[0]->ui().tabWidget->count(), 1);
    EXPECT_FALSE(slides[0]->ui().btnNovo->isEnabled());
    EXPECT_FALSE(slides[0]->ui().btnDuplicar->isEnabled());
    EXPECT_TRUE(t.j.ui->widAvaliacao->log().isEmpty());
    // Incomplete patient data: no editor.
    t.estudo().caso->setNome(QString());
    t.j.ui->actionGerarSlides->trigger();
    EXPECT_EQ(t.j.findChildren<CfrmSlides*>().size(), 1);

    emit t.j.ui->widAvaliacao->signalEditarRelatorio();
    const QList<CfrmRelatorios*> editores = t.j.findChildren<CfrmRelatorios*>();
    ASSERT_EQ(editores.size(), 1);
    EXPECT_TRUE(editores[0]->isVisible());
    EXPECT_EQ(editores[0]->dados(), t.j.dados());
    EXPECT_EQ(editores[0]->relatorioEditado(), 0);
}

namespace {

/// The editor "Gerar Apresentação" opens, on presentation "Show": slide
/// "Perfil" placing assessment 12 (`vezes` times, all but the first
/// untitled) and the table assessment 14.
CfrmSlides* editorApresentacao(Avaliacoes& t, int vezes) {
    ApresentacaoLida m;
    auto* s = new Slide();
    s->definirTitulo(QStringLiteral("Perfil"));
    for (int k = 0; k < vezes; ++k) {
        auto* d = new ImagemSlide();
        d->definirTitulo(k == 0 ? QStringLiteral(" axial") : QString());
        d->idRel = 12;
        s->imagens << d;
    }
    auto* tabela = new ImagemSlide();
    tabela->definirTitulo(QStringLiteral("Tabela"));
    tabela->idRel = 14;
    s->imagens << tabela;
    m.lista << s;
    QDir().mkpath(caminhoDados(QStringLiteral("Slide")));
    EXPECT_TRUE(m.salvar(QStringLiteral("Show")));
    t.j.ui->actionGerarSlides->trigger();
    QCoreApplication::processEvents();
    const QList<CfrmSlides*> slides = t.j.findChildren<CfrmSlides*>();
    if (slides.size() != 1) return nullptr;
    CfrmSlides* editor = slides.first();
    const auto achados = editor->ui().lstArqs->findItems(QStringLiteral("Show"), Qt::MatchExactly);
    if (achados.size() != 1) return nullptr;
    editor->ui().lstArqs->setCurrentItem(achados.first());
    return editor;
}

/// A user's press and release on `botao` (the editor's commands run on
/// pressed()).
void apertar(QPushButton* botao) {
    ASSERT_TRUE(botao);
    QTest::mousePress(botao, Qt::LeftButton, {}, botao->rect().center());
    QTest::mouseRelease(botao, Qt::LeftButton, {}, botao->rect().center());
}

double origemNormal(CCorte2d* c) {
    double o[3], n[3];
    c->planoCorte()->GetOrigin(o);
    c->planoCorte()->GetNormal(n);
    return o[0] * n[0] + o[1] * n[1] + o[2] * n[2];
}

}  // namespace

TEST(AvaliacoesJanela, TheSlideShowCapturesEachSeriesAlongTheNormalAndMirrorsBack) {
    Avaliacoes t;
    std::strncpy(t.j.dados()->relatorios()->lista.at(0)->espelhar, "S", 2);
    CfrmSlides* editor = editorApresentacao(t, 1);
    ASSERT_TRUE(editor);
    CCorte2d* axial = t.estudo().cortes->buscarCorte(3);
    ASSERT_TRUE(axial);
    const double antes = origemNormal(axial);
    ASSERT_FALSE(axial->espelhado);
    editor->ui().chkGerarNovamente->setChecked(true);
    apertar(editor->findChild<QPushButton*>(QStringLiteral("btnGerarPPT")));

    // The series of 12 (2 before, 1 after), in order.
    for (const char* nome : {"12an0.jpg", "12an1.jpg", "12.jpg", "12dp1.jpg"})
        EXPECT_TRUE(QFileInfo::exists(t.pastaCaso + QLatin1Char('/') + QLatin1String(nome))) << nome;
    EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/12dp2.jpg"));
    const QImage an0(t.pastaCaso + "/12an0.jpg");
    const QImage dp1(t.pastaCaso + "/12dp1.jpg");
    ASSERT_FALSE(an0.isNull() || dp1.isNull());
    EXPECT_LT(brilho(an0) + 5, brilho(dp1));
    // The series ends 2 mm past its start; the mirror is undone.
    EXPECT_NEAR(std::fabs(origemNormal(axial) - antes), 2.0, 1e-6);
    EXPECT_FALSE(axial->espelhado);
    // The display switches and the other points went off.
    EXPECT_FALSE(t.estudo().perfilDisplay->regua || t.estudo().perfilDisplay->guias ||
                 t.estudo().perfilDisplay->mostrarTodosPontos);
    const QByteArray xml = lerArquivo(t.pastaCaso + "/Apresentacao.xml");
    EXPECT_TRUE(xml.contains("<caminho>" + (t.pastaCaso + "/12.jpg").toUtf8() + "</caminho>")) << xml.toStdString();
    ASSERT_FALSE(t.processos.isEmpty());
    EXPECT_EQ(t.processos.last().argumentos.value(0), QStringLiteral("ppt"));
    EXPECT_EQ(t.processos.last().argumentos.value(1), t.pastaEstudo);
}

TEST(AvaliacoesJanela, ThePresentationsViewerPhasesAndVideo) {
    Avaliacoes t;
    CfrmSlides* editor = editorApresentacao(t, 2);
    ASSERT_TRUE(editor);
    const QList<CFases*>& plano = t.j.dados()->fases()->fases;
    const int antes = plano.size();
    t.r.roteiro.mostradas.clear();
    apertar(editor->findChild<QPushButton*>(QStringLiteral("btnGerarViewer")));
    // The presentation's phase, then one per graph detail: the slide title
    // before the first, the assessment's name for the untitled one.
    ASSERT_EQ(plano.size(), antes + 3);
    const QStringList nomes{"Show", "Perfil axial", "Avaliacao 12"};
    for (int k = 0; k < 3; ++k) {
        const CFases* f = plano.at(antes + k);
        ASSERT_TRUE(f->pai);
        EXPECT_EQ(f->pai->numero, 8999);
        EXPECT_EQ(f->textoDescricao(), nomes[k]);
        if (k > 0) {
            EXPECT_EQ(f->tipoElemento, 1);
            EXPECT_EQ(f->elemento, 12);
        }
    }
    ASSERT_FALSE(t.r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(t.r.roteiro.mostradas.last().texto, QStringLiteral("Gerado!"));
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, 0);

    apertar(editor->findChild<QPushButton*>(QStringLiteral("btnGerarVideo")));
    const QString video = t.pastaCaso + "/video.avi";
    ASSERT_TRUE(QFileInfo(video).isFile());
    QProcess sonda;
    sonda.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=nb_read_frames,r_frame_rate:format=duration", "-of", "default=noprint_wrappers=1", video});
    ASSERT_TRUE(sonda.waitForFinished(60000));
    const QString saida = QString::fromUtf8(sonda.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QLatin1String("nb_read_frames=180"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QLatin1String("r_frame_rate=20/1"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QLatin1String("duration=9.0"))) << saida.toStdString();
}

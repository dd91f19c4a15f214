// The cephalometric analysis tried in the shown window as a new user would:
// the landmarks imported from a markups file with the tool button, an
// analysis chosen in the assessments panel, and the 3D pane turned to the
// analysis's direction, cropped to its landmarks and drawn with its lines
// and planes.
#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "JanelaFantasma.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CamposFixos.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "app/TiposEstudo.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CAvaliacaoWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontoCalculado.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CorBinaria.h"
#include "stores/Ponto.h"
#include "stores/RelatorioDetalhe.h"
#include "support/AmbienteTeste.h"
#include "support/estudo/RegistrosAnalise.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace ozra::teste;

namespace {

/// The shown window over the phantom study (a bone block in a 64 mm cube),
/// the study reading the window's data store.
struct JanelaAnalise : JanelaFantasma {
    JanelaAnalise() : JanelaFantasma([this](Fantasma& f) { f.estudo->dados = j.dados(); }) {}
    ~JanelaAnalise() {
        f->estudo->limparDesenhosAnalise();
        j.dados()->relatorios()->lista.clear();
    }
    CVolumeCTR& estudo() { return *f->estudo; }
    void landmark(int id, const char* sigla) {
        j.dados()->pontos()->lista << novoMarco(id, QString::fromLatin1(sigla));
    }
    CPontoCalculado* fator(int id, int tipo, std::array<int, 3> pontos) {
        CPontoCalculado* f = novoFator(id, tipo, pontos);
        j.dados()->fatores()->lista << f;
        return f;
    }
    /// Clicks the JSON points import button, answering the file dialog with `arquivo`.
    void importar(const QString& arquivo) {
        r.roteiro.responderArquivo(arquivo);
        auto* botao = j.findChild<QToolButton*>(QStringLiteral("btnImportarPontosJson"));
        ASSERT_TRUE(botao);
        botao->setVisible(true);
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QString ultimaMensagem() const {
        return r.roteiro.mostradas.isEmpty() ? QString() : r.roteiro.mostradas.last().texto;
    }
};

QString markups(const QString& nome, const QByteArray& texto) {
    const QString pasta = pastaPessoal() + QStringLiteral("/analise-janela");
    QDir().mkpath(pasta);
    gravarArquivo(pasta + QLatin1Char('/') + nome, texto);
    return pasta + QLatin1Char('/') + nome;
}

}  // namespace

TEST(AnaliseJanela, ImportedLandmarksAndAnAssessmentTurnCropAndDrawThe3dPane) {
    JanelaAnalise t;
    // The catalogue: eight landmarks of a lateral analysis.
    const struct {
        int id;
        const char* sigla;
    } marcos[] = {{1, "S"}, {2, "N"}, {3, "A"}, {4, "B"}, {5, "Po"}, {6, "Or"}, {7, "Go"}, {8, "Me"}};
    for (const auto& m : marcos) t.landmark(m.id, m.sigla);
    // The user's landmarks, LPS, on the bone block's corners and faces.
    const QString arquivo = markups("cranio.mrk.json", R"({"markups":[{"coordinateSystem":"LPS","controlPoints":[
        {"label":"S","position":[10,10,30]},
        {"label":"N","position":[40,50,34]},
        {"label":"A","position":[8,6,12]},
        {"label":"B","position":[58,26,26]},
        {"label":"Po","position":[10,52,30]},
        {"label":"Or","position":[20,52,34]},
        {"label":"Go","position":[32,20,40]},
        {"label":"Me","position":[32,30,40]}]}]})");
    t.importar(arquivo);
    EXPECT_EQ(t.ultimaMensagem(), QStringLiteral("Importacao concluida: 8 ponto(s)."));
    ASSERT_EQ(t.estudo().pontos->lista1.size(), 8);

    // The analysis: H through Po, Or and S (leaning in x and z), V the
    // sagittal plane through Go, the crop from A (upper left), B (lower
    // right), Po and S (depths); a red line S-N and a green axial plane
    // through N drawn.
    t.fator(100, 19, {5, 6, 1});
    t.fator(101, 44, {7, 0, 0});
    CPontoCalculado* linha = t.fator(102, 37, {1, 2, 0});
    linha->cor = CorBinaria::deQColor(QColor(255, 0, 0));
    linha->espessura = 5;
    CPontoCalculado* plano = t.fator(103, 42, {2, 0, 0});
    plano->cor = CorBinaria::deQColor(QColor(0, 255, 0));
    static RelatorioDetalhe linhas[2]{};
    linhas[0].fator = 102;
    linhas[1].fator = 103;
    CRelatorios analise;
    analise.id = 900;
    analise.tipo = 1;
    analise.tipoImagem = 1;
    std::memset(analise.lado, 0, sizeof analise.lado);
    analise.lado[0] = 'A';
    analise.plano = 100;
    analise.planoV = 101;
    analise.superiorEsquerdo = 3;
    analise.inferiorDireito = 4;
    analise.profInicial = 5;
    analise.profFinal = 1;
    analise.detalhes << &linhas[0] << &linhas[1];
    t.j.dados()->relatorios()->lista << &analise;

    vtkCamera* camera = t.f->vista->renderizador->GetActiveCamera();
    camera->SetPosition(31.5, 31.5, 3000);  // seen from above before
    camera->SetFocalPoint(31.5, 31.5, 31.5);
    camera->SetViewUp(0, 1, 0);
    t.f->vista->janela->Render();
    QCoreApplication::processEvents();
    const QImage antes = t.j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();

    // Chosen in the assessments panel (its list is a widget of its own
    // subsystem; the panel's choice is its signal).
    auto* painel = t.j.findChild<CAvaliacaoWidget*>(QStringLiteral("widAvaliacao"));
    ASSERT_TRUE(painel);
    emit painel->signalSelecionaAvaliacaoId(900);
    QCoreApplication::processEvents();

    // The camera looks along -y (V's points Go and Go + (0, 10, 0) lie in
    // H's leaning plane along y), head up.
    const double* d = camera->GetDirectionOfProjection();
    EXPECT_NEAR(d[0], 0, 1e-3);
    EXPECT_NEAR(d[1], -1, 1e-3);
    EXPECT_NEAR(d[2], 0, 1e-3);
    // The crop frames the landmarks: x and z from A and B, y from S and Po.
    const double esperada[6] = {8, 10, 58, 52, 12, 26};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.f->cortes->caixaRecorte[i], esperada[i]) << i;
    EXPECT_TRUE(t.estudo().recorteLigado);
    // The study shows its own copy of the analysis, with the line and the
    // plane's two forms in the 3D pane.
    ASSERT_TRUE(t.estudo().relatorioAtual);
    EXPECT_EQ(t.estudo().relatorioAtual->id, 900);
    ASSERT_EQ(t.estudo().desenhosAnalise3d.size(), 3);
    for (vtkProp* p : t.estudo().desenhosAnalise3d) EXPECT_TRUE(t.f->vista->renderizador->HasViewProp(p));
    EXPECT_EQ(t.estudo().desenhosAnaliseCortes.size(), 1);

    // The pane drawn: the red line shows, and the view changed.
    t.f->vista->janela->Render();
    QCoreApplication::processEvents();
    const QImage depois = t.j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/analise";
    QDir().mkpath(pasta);
    EXPECT_TRUE(depois.save(pasta + "/analise-3d.png"));
    int vermelhos = 0, mudados = 0;
    for (int y = 0; y < depois.height(); ++y)
        for (int x = 0; x < depois.width(); ++x) {
            const QRgb p = depois.pixel(x, y);
            vermelhos += qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
            if (y < antes.height() && x < antes.width() && p != antes.pixel(x, y)) ++mudados;
        }
    EXPECT_GT(vermelhos, 20) << "the line S-N is drawn red";
    EXPECT_GT(mudados, 500) << "the pane turned";

    // Removing the assessment clears its drawings.
    emit painel->signalRemoverAvaliacao();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.estudo().desenhosAnalise3d.isEmpty());
}

TEST(AnaliseJanela, TheImportButtonReportsWhatItRead) {
    JanelaAnalise t;
    t.landmark(1, "S");
    // A file with no usable point: a failed import, nothing marked.
    t.importar(markups("vazio.mrk.json", R"({"markups":[{"controlPoints":[{"label":"S","position":[1,2]}]}]})"));
    EXPECT_EQ(t.ultimaMensagem(), QStringLiteral("Nenhum ponto valido foi importado do arquivo selecionado."));
    EXPECT_TRUE(t.estudo().pontos->lista1.isEmpty());
    // The dialog cancelled: nothing said, nothing read.
    const int ditas = t.r.roteiro.mostradas.size();
    t.importar(QString());
    EXPECT_EQ(t.r.roteiro.mostradas.size(), ditas);
    // The dialog asked for markups files.
    ASSERT_FALSE(t.r.roteiro.arquivosPedidos.isEmpty());
    EXPECT_TRUE(t.r.roteiro.arquivosPedidos.last().filtros.first().contains("*.mrk.json"));
    // One point read: the count is reported and the point is the catalogue's.
    t.importar(markups("um.mrk.json", R"({"markups":[{"controlPoints":[{"label":"s","position":[1,2,3]}]}]})"));
    EXPECT_EQ(t.ultimaMensagem(), QStringLiteral("Importacao concluida: 1 ponto(s)."));
    ASSERT_EQ(t.estudo().pontos->lista1.size(), 1);
    EXPECT_EQ(t.estudo().pontos->lista1.first()->id, 1);
    EXPECT_EQ(t.j.ui->tabWidget->currentWidget(), t.j.ui->tabFiltros3d);
    // A mesh study takes no landmarks.
    t.estudo().tipoEstudo = kEstudoMalha;
    t.importar(markups("um.mrk.json", R"({"markups":[{"controlPoints":[{"label":"s","position":[1,2,3]}]}]})"));
    EXPECT_EQ(t.ultimaMensagem(), QStringLiteral("Abra um volume DICOM para importar pontos."));
    t.estudo().tipoEstudo = kEstudoVolume;
}

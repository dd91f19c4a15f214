// The program's shipped data folder as the build lays it beside the
// executable: every file is in the manifest with its checksum, and each kind
// of file reads with the program's own readers and holds what it is for
// (filters that show bone and teeth of CBCT values, presets, the reference
// plan and protocols, the landmark catalogue and Steiner's analysis with its
// norms, the implant library).
#include "app/CConfiguracaoGlobal.h"
#include "app/DadosDistribuidos.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CFiltroPreset.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontoCalculado.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/FatorNormalidade.h"
#include "stores/Filtro.h"
#include "stores/LeituraPlano.h"
#include "stores/ListaRegistros.h"
#include "stores/Ponto.h"
#include "stores/RelatorioDetalhe.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <vtkFeatureEdges.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <memory>

using namespace ozra::dados;

namespace {

// Points the process-wide data folder at the shipped one, lets the program's own stores load from
// it, and compares what they hold with tables written in the tests. The fixture makes the swap
// before each test body and undoes it afterwards, so a store must be built inside the body to read
// the shipped files. The filter, preset and implant tests open files by path, while the plan and
// analysis tests go through the stores. The damaged-plan test stands outside the fixture and sets
// its own folder.
QString distribuido() {
    return QStringLiteral(OZRA_BINARY_DIR "/source/app/dados");
}

/// The data folder of the test made the shipped folder, read by the
/// program's stores as they read the real one.
class DadosDoPrograma : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting is global to the process, so the old value is kept here for TearDown, which
        // gtest also runs after a failed assertion in the body.
        antes = configuracaoGlobal()->pastaDados;
        configuracaoGlobal()->pastaDados = distribuido() + QLatin1Char('/');
    }
    void TearDown() override { configuracaoGlobal()->pastaDados = antes; }
    QString antes;
};

// Gives the opacity at x by straight lines between nodes sorted by x, with the end values held
// outside them. No nodes means 0. With nodes (0, 0) and (1000, 0.5), x = 500 gives t = 0.5 and an
// opacity of 0.25.
double valor(const std::vector<PontoOpacidade>& nos, double x) {
    // The renderer's piecewise-linear reading of the nodes.
    if (nos.empty()) return 0;
    if (x <= nos.front().x) return nos.front().y;
    for (std::size_t i = 1; i < nos.size(); ++i)
        if (x <= nos[i].x) {
            // The divisor can't be zero: x was found greater than the previous node and is not
            // greater than this one, so the two differ. Of two nodes at the same x, the first one
            // gives the value there.
            const double t = (x - nos[i - 1].x) / (nos[i].x - nos[i - 1].x);
            return nos[i - 1].y + t * (nos[i].y - nos[i - 1].y);
        }
    return nos.back().y;
}

}  // namespace

TEST_F(DadosDoPrograma, EveryShippedFileIsInTheManifestWithItsChecksum) {
    QMap<QString, QString> manifesto;
    ASSERT_TRUE(lerManifesto(distribuido() + "/" + kManifestoDistribuido, &manifesto));
    const QMap<QString, QString> presentes = listarComSomas(distribuido());
    // Equality of the maps works both ways: a file missing from the folder, a file the manifest
    // doesn't list and a changed checksum each fail.
    EXPECT_EQ(manifesto, presentes);
    // Both maps could lose the same file and still be equal, so files from the different kinds are
    // also asked for by name.
    for (const char* f : {"filtros/FLT016.flt", "OzraDxViewer.xml", "protocolos.xml", "normalidades.json",
                          "Relatorios/1.rel", "Pontos/1.pto", "filtros/Default/Padrao.f2d"})
        EXPECT_TRUE(manifesto.contains(QString::fromLatin1(f))) << f;
}

// The bone filter must hide soft tissue and show bone; the teeth filter
// must keep cortical bone fainter than dentin; the others as their names
// say. The values are the phantom's (scripts/exemplo-cbct): air -1000,
// soft tissue 40, cancellous bone 450, cortical bone 1300, dentin 1800 and
// enamel 2700.
TEST_F(DadosDoPrograma, TheFiltersSeparateTheTissuesOfCbctValues) {
    struct Caso {
        const char* arquivo;
        double minimoOsso;            ///< opacity at 1300 at least
        double maximoMole;            ///< opacity at 40 at most
        bool dentinaAcimaDoCortical;  ///< opacity(1800) well above opacity(1300)
        bool arVisivel;               ///< the air/tissue band shows
    };
    // A minimum of 0.0 for bone asks nothing of an opacity that isn't negative, but a maximum of
    // 0.0 for soft tissue demands that it vanish completely.
    const Caso casos[] = {
        {"FLT016.flt", 0.5, 0.0, false, false},           {"DentesOssoDenso.flt", 0.0, 0.0, true, false},
        {"TecidoMole.flt", 0.3, 0.05, false, false},      {"ViasAereas.flt", 0.0, 0.0, false, true},
        {"IntensidadeMaxima.flt", 0.0, 0.0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString caminho = distribuido() + "/filtros/" + c.arquivo;
        Filtro f;
        ASSERT_TRUE(f.carregarTextoBruto(caminho));
        ASSERT_GE(f.color.size(), 3u);
        ASSERT_GE(f.scalarOpacity.size(), 3u);
        // The interpolation below takes the first node at or beyond x, so it relies on this order.
        // Nodes sharing an x still pass.
        EXPECT_TRUE(std::is_sorted(f.scalarOpacity.begin(), f.scalarOpacity.end(),
                                   [](const PontoOpacidade& a, const PontoOpacidade& b) { return a.x < b.x; }));
        // Since values outside the nodes take the end opacity, the nodes themselves must reach
        // from air to beyond enamel for the readings below to mean anything.
        EXPECT_LE(f.scalarOpacity.front().x, -1000);
        EXPECT_GE(f.scalarOpacity.back().x, 3000);
        EXPECT_EQ(valor(f.scalarOpacity, -1000), 0) << "air is never drawn as a block";
        EXPECT_GE(valor(f.scalarOpacity, 1300), c.minimoOsso);
        EXPECT_LE(valor(f.scalarOpacity, 40), c.maximoMole);
        if (c.dentinaAcimaDoCortical) {
            // Strictly more than double: a cortical opacity of 0.2 needs dentin above 0.4, and one
            // of 0 still needs dentin to be visible.
            EXPECT_GT(valor(f.scalarOpacity, 1800), 2 * valor(f.scalarOpacity, 1300));
        }
        if (c.arVisivel) {
            EXPECT_GT(valor(f.scalarOpacity, -500), valor(f.scalarOpacity, 40));
        }
        // Every filter has its thumbnail, at most 100 pixels a side.
        QString previa = caminho;
        previa.replace(QLatin1String(".flt"), QLatin1String(".bmp"));
        const QImage img(previa);
        // A missing or unreadable picture loads as a null image, whose size of 0 would pass the
        // limit below.
        ASSERT_FALSE(img.isNull()) << previa.toStdString();
        EXPECT_LE(std::max(img.width(), img.height()), 100);
    }
}

TEST_F(DadosDoPrograma, ThePresetsHoldStandardSharpAndSmoothReading) {
    struct Caso {
        const char* arquivo;
        double janela, nivel;
        int nitidez;
    };
    // Window and level give the range of values shown: 4000 around 1000 runs from -1000 to 3000,
    // and 3500 around 1100 from -650 to 2850.
    const Caso casos[] = {{"Padrao.f2d", 4000, 1000, 20}, {"Nitido.f2d", 3500, 1100, 60}, {"Suave.f2d", 4500, 1000, 0},
                          {"Padrao.pst", 4000, 1000, 20}, {"Nitido.srp", 3500, 1100, 60}, {"Suave.srp", 4500, 1000, 0},
                          {"Artefato.bar", 6000, 2000, 0}};
    for (const Caso& c : casos) {
        // A new object for each file, so values from the previous preset can't stand in for ones
        // this file fails to set.
        CFiltroPreset p;
        p.carregar(distribuido() + "/filtros/Default/" + c.arquivo);
        // One preset file fills three separate blocks, and all three must carry the same numbers.
        for (const ParametrosImagem2d* b : {&p.mpr2d, &p.pan2d, &p.cortes2d}) {
            EXPECT_EQ(b->window, c.janela) << c.arquivo;
            EXPECT_EQ(b->level, c.nivel) << c.arquivo;
            EXPECT_EQ(b->sharpen, c.nitidez) << c.arquivo;
            EXPECT_EQ(b->opacidade, 1) << c.arquivo;
        }
    }
}

TEST_F(DadosDoPrograma, ANewPlanHoldsTheReferencePhasesAndTheProtocols) {
    CBuildPST dados;
    const QList<CFases*>& fases = dados.fases()->fases;
    // Finds a phase by number in the plan's flat list. The result may be null, hence the
    // assertions before it is dereferenced.
    auto fase = [&](int id) { return buscarPorIdLista(fases, id); };
    for (int grupo : {250, 251, 252, 253, 254}) {
        ASSERT_NE(fase(grupo), nullptr) << grupo;
        EXPECT_EQ(fase(grupo)->pai, nullptr) << "top level: its parent is the plan's root";
    }
    ASSERT_NE(fase(1003), nullptr);
    EXPECT_EQ(fase(1003)->pai, fase(251));
    EXPECT_EQ(fase(1003)->tipoElemento, 1);
    EXPECT_EQ(fase(1003)->elemento, 1) << "the assessment phase applies Steiner's analysis";
    // The accented letter is written as its two UTF-8 bytes. The second escape ends at the "s"
    // because that is no hexadecimal digit.
    EXPECT_EQ(fase(251)->textoDescricao(), QString::fromUtf8("Diagn\xc3\xb3stico||Diagnosis"));
    // Every phase and protocol the program ships names itself, and helps,
    // in both languages ("pt||en", each side filled); only the oblique
    // positions (kind 6) keep the one name the oblique panel translates.
    for (const CFases* f : fases) {
        if (f->tipoElemento == 6) continue;
        SCOPED_TRACE(f->numero);
        for (const QString& t : {f->textoDescricao(), f->textoAjuda()}) {
            const int i = t.indexOf(QLatin1String("||"));
            // The position is -1 without a separator and 0 with an empty first side, so one check
            // rejects both. In "Diagnóstico||Diagnosis" it is 11, and the second side starts at
            // 13.
            ASSERT_GT(i, 0) << t.toStdString();
            EXPECT_FALSE(t.mid(i + 2).trimmed().isEmpty()) << t.toStdString();
            // Identical sides would mean that one text was merely repeated instead of translated.
            EXPECT_NE(t.left(i), t.mid(i + 2)) << t.toStdString();
        }
    }
    // The four oblique positions, as kind 6 phases.
    int posicoes = 0;
    for (const CFases* f : fases) posicoes += f->tipoElemento == 6;
    EXPECT_EQ(posicoes, 4);
    // The protocols follow, numbered from 7000, under their groups.
    ASSERT_NE(fase(7000), nullptr);
    EXPECT_EQ(fase(7000)->tipoElemento, 10);
    EXPECT_EQ(fase(7000)->pai, fase(252));
    ASSERT_NE(fase(7003), nullptr);
    EXPECT_EQ(fase(7003)->pai, fase(254));
}

TEST(FasesReferencia, AMissingOrDamagedReferencePlanGivesWhatWasRead) {
    const QString antes = configuracaoGlobal()->pastaDados;
    const QString pasta = ozra::teste::pastaPessoal() + "/ref/";
    configuracaoGlobal()->pastaDados = pasta;
    // Must run before the file is written below: here the folder holds no reference plan, and both
    // the reader and a new plan come out empty.
    EXPECT_TRUE(ozra::plano::lerFasesReferencia().isEmpty());
    EXPECT_TRUE(CBuildPST().fases()->fases.isEmpty());
    // The text breaks off inside a tag of the second phase, after its number and parent. That
    // phase must still be kept and linked to phase 5, and the escaped ampersand decoded.
    ozra::teste::gravarArquivo(ozra::plano::caminhoPlanoReferencia(),
                               "<ArrayOfFase><Fase><Id>5</Id><Descricao>A &amp; B</Descricao>"
                               "<Ator><Nome>x</Nome></Ator></Fase>"
                               "<Fase><Id>6</Id><Pai>5</Pai><Descri");
    const QList<CFases*> fases = ozra::plano::lerFasesReferencia();
    ASSERT_EQ(fases.size(), 2);
    EXPECT_EQ(fases[0]->textoDescricao(), "A & B");
    EXPECT_TRUE(fases[0]->atores.isEmpty()) << "elements belong to a study";
    EXPECT_EQ(fases[1]->numero, 6);
    EXPECT_EQ(fases[1]->pai, fases[0]);
    // The caller owns the phases read. The list is flat, with parent and child as separate
    // entries, so this deletes each once, after their last use.
    qDeleteAll(fases);
    configuracaoGlobal()->pastaDados = antes;
}

TEST_F(DadosDoPrograma, SteinersAnalysisHasItsPointsFactorsAndNorms) {
    CPontosPST pontos;
    CFatoresPST fatores;
    CFatoresNormalidadePST normalidades;
    auto ponto = [&](int id) {
        for (Ponto* p : pontos.lista)
            if (p->id == id) return p;
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // requires.
        return static_cast<Ponto*>(nullptr);
    };
    EXPECT_GE(pontos.lista.size(), 13);
    std::unique_ptr<CRelatorios> analise(CRelatoriosPST::lerRelatorio(QStringLiteral("1.rel"), true));
    EXPECT_EQ(QString::fromLatin1(analise->nome), "Steiner");
    ASSERT_EQ(analise->detalhes.size(), 10);
    // The norms: mean and deviation of each measure, for both sexes.
    struct Norma {
        const char* nome;
        double media, desvio;
    };
    // Each row becomes a range of mean minus to mean plus deviation: SNA, 82 and 2, must be stored
    // as 80 to 84.
    const Norma normas[] = {{"SNA", 82, 2},
                            {"SNB", 80, 2},
                            {"ANB", 2, 2},
                            {"SN-GoGn", 32, 5},
                            {"SN-Plano oclusal", 14, 4},
                            {"1.NA (graus)", 22, 5},
                            {"1-NA (mm)", 4, 2},
                            {"1.NB (graus)", 25, 5},
                            {"1-NB (mm)", 4, 2},
                            {"Angulo interincisal", 131, 6}};
    for (const Norma& n : normas) {
        SCOPED_TRACE(n.nome);
        const CPontoCalculado* f = fatores.buscarPorNome(QString::fromLatin1(n.nome));
        // An id of 0 counts as a measure not found. Stopping here keeps the checks below from
        // running on it.
        ASSERT_NE(f->id, 0);
        bool naAnalise = false;
        // The analysis refers to a measure by its id, not its name, so the two stores must agree
        // on the numbering.
        for (const RelatorioDetalhe* d : analise->detalhes) naAnalise |= d->fator == f->id;
        EXPECT_TRUE(naAnalise);
        // Only positive numbers are looked up as points, so a measure may leave some of its four
        // places unused.
        for (int p : {f->ponto1, f->ponto2, f->ponto3, f->ponto4})
            if (p > 0) {
                EXPECT_NE(ponto(p), nullptr) << p;
            }
        for (const char* sexo : {"M", "F", ""}) {
            // Refills the filtered list that the next lines index, so the range pointer is used
            // only within this pass. The empty sex must give three ranges as well.
            normalidades.filtrar(f->id, 0, QString::fromLatin1(sexo), 0);
            ASSERT_EQ(normalidades.listaFiltrada.size(), 3) << sexo;
            const FatorNormalidade* normal = normalidades.listaFiltrada[1];
            EXPECT_STREQ(normal->descricao, "Normal");
            EXPECT_DOUBLE_EQ(normal->valorInicio, n.media - n.desvio);
            EXPECT_DOUBLE_EQ(normal->valorFim, n.media + n.desvio);
            // The three ranges leave no value without an evaluation.
            EXPECT_EQ(normalidades.listaFiltrada[0]->valorFim, normal->valorInicio);
            // Neighbouring ranges share their limit exactly: for SNA the first ends at 80 and the
            // last starts at 84.
            EXPECT_EQ(normalidades.listaFiltrada[2]->valorInicio, normal->valorFim);
        }
    }
    // The export of the norms lists the ten measures.
    QFile json(distribuido() + "/normalidades.json");
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonDocument doc = QJsonDocument::fromJson(json.readAll());
    // Text that doesn't parse yields a null document, which is no array, so damaged JSON stops
    // here too.
    ASSERT_TRUE(doc.isArray());
    EXPECT_EQ(doc.array().size(), 10);
}

TEST_F(DadosDoPrograma, TheImplantLibraryHoldsClosedBodiesOfTheSizesTheirNamesGive) {
    // Captures the two numbers around an "x", with optional decimals and spaces: "4.1 x 10" gives
    // 4.1 and 10, compared below with width and height.
    const QRegularExpression tamanho(QStringLiteral("(\\d+(?:[\\.,]\\d+)?)\\s*[xX]\\s*(\\d+(?:[\\.,]\\d+)?)"));
    int n = 0;
    QSet<QString> linhas;
    QDirIterator it(distribuido() + "/implantes/Generico", {QStringLiteral("*.stl")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        linhas << QFileInfo(caminho).dir().dirName();
        // Only the last suffix is dropped, so a decimal point within the size survives.
        const QRegularExpressionMatch m = tamanho.match(QFileInfo(caminho).completeBaseName());
        ASSERT_TRUE(m.hasMatch()) << caminho.toStdString();
        auto leitor = vtkSmartPointer<vtkSTLReader>::New();
        leitor->SetFileName(QFile::encodeName(caminho).constData());
        leitor->Update();
        vtkPolyData* malha = leitor->GetOutput();
        // A file that couldn't be read leaves an empty mesh, which fails here before its bounds
        // are used.
        ASSERT_GT(malha->GetNumberOfCells(), 100) << caminho.toStdString();
        double b[6];
        malha->GetBounds(b);
        // The bounds come as minimum and maximum of x, y and z in turn, so this is the extent
        // along x and the next check the one along z.
        EXPECT_NEAR(b[1] - b[0], m.captured(1).toDouble(), 0.02) << caminho.toStdString();
        EXPECT_NEAR(b[5] - b[4], m.captured(2).toDouble(), 0.02) << caminho.toStdString();
        // With its highest z at 0, the body extends downwards: one 10 long reaches to about -10.
        EXPECT_NEAR(b[5], 0, 1e-6) << "the platform at the origin";
        auto bordas = vtkSmartPointer<vtkFeatureEdges>::New();
        bordas->SetInputData(malha);
        // With only boundary edges switched on, every cell that comes out is an edge used by a
        // single triangle, that is, a hole. This depends on the STL reader merging coincident
        // points, as it does by default; otherwise every triangle would stand alone.
        bordas->BoundaryEdgesOn();
        bordas->FeatureEdgesOff();
        bordas->ManifoldEdgesOff();
        bordas->NonManifoldEdgesOff();
        bordas->Update();
        EXPECT_EQ(bordas->GetOutput()->GetNumberOfCells(), 0) << "closed: " << caminho.toStdString();
        ++n;
    }
    // The exact count also fails when the folder is missing or empty and the loop never ran.
    EXPECT_EQ(n, 32);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(linhas, (QSet<QString>{"Cilindrico", "Conico"}));
}

// The presentation editor's exports pressed on its own buttons over a study
// of the test's (folders only: nothing is captured), with the process and
// desktop seams recording; and the real document exporter run on the
// descriptions, its PDF read back with poppler and its slide show opened
// by LibreOffice.
#include "analysis/ApoioEditores.h"
#include "captures/ApoioCapturas.h"

#include "app/AreaTrabalho.h"
#include "app/CamposFixos.h"
#include "app/ProcessoExterno.h"
#include "captures/CfrmSlides.h"
#include "captures/exportadoc/DocumentoExportado.h"
#include "platform/DescompactacaoPacote.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ImagemSlide.h"
#include "stores/RelatorioDetalhe.h"
#include "stores/Slide.h"
#include "support/PastaSomenteLeitura.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ozra::teste;

namespace {

// The literal is cut after the two bytes of the accented letter because a hex escape takes every
// hex digit that follows it; joined, \xad would swallow the "de" of the next piece.
const QString kVideo = QString::fromUtf8(
    "V\xc3\xad"
    "deo");

// One picture or table of a slide. The constructor lets the tests leave out trailing values:
// {"Perfil", 7} has an empty path, zero place and size, and posicao 1.
struct DetalheTeste {
    DetalheTeste(QString t, int id, QString c = {}, double px = 0, double py = 0, int pw = 0, int ph = 0, int pos = 1)
        : titulo(std::move(t)), idRel(id), caminho(std::move(c)), x(px), y(py), w(pw), h(ph), posicao(pos) {}
    QString titulo;
    int idRel;
    QString caminho;
    double x, y;
    int w, h, posicao;
};
// Plain aggregate, so a whole presentation can be written as nested braces in the test that uses
// it.
struct SlideTeste {
    QString titulo;
    QList<DetalheTeste> detalhes;
};

// Turns the short descriptions into the store's own objects and saves them under `nome`. It
// returns void because ASSERT_TRUE needs that; a failed save leaves this helper, not the calling
// test.
void gravarApresentacao(const QString& nome, const QList<SlideTeste>& slides) {
    ApresentacaoLida m;
    for (const SlideTeste& s : slides) {
        auto* r = new Slide();
        r->definirTitulo(s.titulo);
        for (const DetalheTeste& d : s.detalhes) {
            auto* i = new ImagemSlide();
            i->definirTitulo(d.titulo);
            i->idRel = d.idRel;
            // The path goes in as UTF-8 bytes, which is why the companion file's fields are read
            // back with fromUtf8.
            ozra::binario::definirCampo(i->caminho, d.caminho, ozra::binario::Codificacao::Utf8);
            i->ponto.x = d.x;
            i->ponto.y = d.y;
            i->largura = d.w;
            i->altura = d.h;
            i->posicaoTabela = d.posicao;
            r->imagens << i;
        }
        m.lista << r;
    }
    // mkpath also succeeds when the folder is already there, so saving several presentations is
    // fine.
    QDir().mkpath(caminhoDados(QStringLiteral("Slide")));
    ASSERT_TRUE(m.salvar(nome));
}

/// An evaluation of the catalogue with `linhas` rows naming no factor:
/// each is exported with its own text.
void gravarAvaliacao(int id, const QString& nome, int tipo, const QStringList& linhas = {}) {
    CRelatorios r;
    r.id = id;
    r.tipo = tipo;
    r.definirNome(nome);
    for (const QString& l : linhas) {
        auto* d = new RelatorioDetalhe();
        d->tipo = 1;
        d->fator = 999;
        ozra::binario::definirCampo(d->texto, l, ozra::binario::Codificacao::Utf8);
        r.detalhes << d;
    }
    ASSERT_TRUE(CRelatoriosPST::salvarRelatorio(CRelatoriosPST::nomeArquivo(id), r, true));
    // The list holds raw pointers made in the loop above. They are freed once the save has read
    // them, and r is not used after this.
    qDeleteAll(r.detalhes);
}

/// What avaliar gives for evaluation `id` as the catalogue reads it.
QString tabelaDe(int id, int colunas, bool comAvaliacao) {
    // The catalogue is read anew on each call, so the result reflects the evaluations saved so
    // far; call it after gravarAvaliacao.
    CRelatoriosPST catalogo;
    CRelatorios* r = catalogo.buscarPorId(id);
    CRelatoriosDetalhePST t(colunas, 1);
    // The table borrows the evaluation's list instead of copying it, so the catalogue must live
    // until avaliar returns. The search result is used without a null check: pass an id the
    // catalogue answers with an object.
    t.detalhes = &r->detalhes;
    return t.avaliar(colunas, comAvaliacao);
}

// A local object of each test, not a gtest fixture class, so that a table test can build a new one
// per row. The recorders capture `this`, so it must stay in place while they are installed.
struct Exportacoes : AmbienteEditores {
    CVolumeCTR estudo;
    CfrmSlides* janela = nullptr;
    QList<PedidoProcesso> pedidos;
    QList<QUrl> abertos;
    ExecutorProcesso executorAntes;
    AbridorDesktop abridorAntes;

    Exportacoes() {
        // Just paths are set here; the folders are not made, which lets a test check that an
        // export with nothing selected leaves no case folder behind. The case folder ends as
        // ".../estudo_imagens".
        estudo.pastaEstudo = pastaPessoal() + QStringLiteral("/estudo");
        estudo.pastaCaso = estudo.pastaEstudo + QStringLiteral("_imagens");
        // Stands in for the real process: the request is stored and answered as started, finished
        // and exit code 0. Installing returns the executor that was there before, kept for the
        // destructor.
        executorAntes = instalarExecutorProcesso([this](const PedidoProcesso& p) {
            pedidos << p;
            ResultadoProcesso r;
            r.iniciado = r.terminou = true;
            r.codigoSaida = 0;
            return r;
        });
        // True tells the caller that the address was opened, so no desktop program starts.
        abridorAntes = instalarAbridorDesktop([this](const QUrl& u) {
            abertos << u;
            return true;
        });
    }
    ~Exportacoes() {
        // The window goes first, while the recorders are still installed. The earlier seams must
        // then be put back, or later calls would reach lambdas holding a destroyed object.
        delete janela;
        instalarExecutorProcesso(executorAntes);
        instalarAbridorDesktop(abridorAntes);
    }
    // Shows the window and selects one presentation by a real click on its row. The presentation
    // must be saved beforehand, since its name has to be found exactly once in the list.
    void abrir(const QString& selecionada) {
        janela = new CfrmSlides(nullptr, [this] { return &estudo; });
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
        const auto achados = janela->ui().lstArqs->findItems(selecionada, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1);
        clicarLinha(janela->ui().lstArqs, janela->ui().lstArqs->row(achados.first()));
        // Both boxes get a known state, so the tests do not depend on the window's defaults. A
        // test that needs one on sets it after this call.
        janela->ui().chkGerarNovamente->setChecked(false);
        janela->ui().chkAbrirArq->setChecked(false);
    }
    QByteArray caso(const QString& nome) const { return lerBytes(estudo.pastaCaso + QLatin1Char('/') + nome); }
};

// The report description's lines for the presentation of ModeloRelatorio.
QByteArray relatorioEsperado(const QString& caso) {
    // The column count follows the detail's title: the five names parted by semicolons ask for 5
    // columns, the single "Medidas" for 1. Both tables come from the same evaluation 8.
    const QString t5 = tabelaDe(8, 5, true), t1 = tabelaDe(8, 1, true);
    QString t;
    // Markup characters are expected as numeric references, so the title "A & <B>" becomes "A
    // &#38; &#60;B&#62;".
    t += "<?xml version='1.0' standalone='yes'?>\n<paciente>\n<slide>\n<titulo>\nA &#38; &#60;B&#62;\n</titulo>\n";
    // Evaluation 7, saved with type 1, gives a picture path named after its id and an empty table;
    // evaluation 8, of type 0, gives the reverse.
    t += "<imagem>\n<titulo>\nPerfil\n</titulo>\n<caminho>\n" + caso + "/7.jpg\n</caminho>\n<tabela>\n</tabela>\n";
    t += "</imagem>\n<imagem>\n<titulo>\nFator;Obtido;Padr\u00e3o;Desvio;Obs\n</titulo>\n<caminho>\n</caminho>\n";
    // The ampersand has to be replaced first: done last, it would turn the "&#60;" made from "<"
    // into "&#38;#60;". A copy is edited because replace changes the string in place.
    t += "<tabela>\n" + QString(t5).replace('&', "&#38;").replace('<', "&#60;").replace('>', "&#62;") +
         "\n</tabela>\n</imagem>\n</slide>\n<slide>\n<titulo>\nS\u00f3\n</titulo>\n<imagem>\n<titulo>\nMedidas\n";
    t += "</titulo>\n<caminho>\n</caminho>\n<tabela>\n" +
         QString(t1).replace('&', "&#38;").replace('<', "&#60;").replace('>', "&#62;") +
         "\n</tabela>\n</imagem>\n</slide>\n</paciente>\n";
    // The text above is built with bare line feeds and turned to CRLF in one pass, which also
    // covers the line feeds inside the tables.
    return t.replace(QLatin1String("\n"), QLatin1String("\r\n")).toUtf8();
}

// The smallest presentation that shows both kinds of evaluation, a title with several columns and
// one with a single column. Markup characters sit in a slide title and in a row's text, so the
// escaping of both is exercised.
void modeloRelatorio() {
    gravarAvaliacao(7, QStringLiteral("Cefalo"), 1);
    gravarAvaliacao(8, QStringLiteral("Medidas"), 0, {QStringLiteral("Linha & <x>"), QStringLiteral("Outra")});
    gravarApresentacao(QStringLiteral("Caso"),
                       {{QStringLiteral("A & <B>"),
                         {{QStringLiteral("Perfil"), 7}, {QString::fromUtf8("Fator;Obtido;Padrão;Desvio;Obs"), 8}}},
                        {QString::fromUtf8("Só"), {{QStringLiteral("Medidas"), 8}}}});
}

}  // namespace

TEST(ExportacoesApresentacao, ReportDescriptionIsExactAndTheExporterIsStartedAndWaitedFor) {
    Exportacoes t;
    modeloRelatorio();
    // Guards the comparison below: with an empty table on both sides the description would match
    // without proving that any row is written.
    ASSERT_FALSE(tabelaDe(8, 5, true).isEmpty());
    t.abrir(QStringLiteral("Caso"));
    // Set before the press; it reaches the exporter as the third argument, "true" here.
    t.janela->ui().chkAbrirArq->setChecked(true);
    pressionar(t.janela->ui().btnGerarPDF);
    EXPECT_EQ(t.caso(QStringLiteral("Relatorio.xml")), relatorioEsperado(t.estudo.pastaCaso));
    // An ASSERT, because first() below needs an element.
    ASSERT_EQ(t.pedidos.size(), 1);
    const PedidoProcesso& p = t.pedidos.first();
    EXPECT_EQ(p.programa, caminhoExportador());
    EXPECT_TRUE(p.programa.endsWith(QLatin1String("/QUZExportaDoc")));
    EXPECT_EQ(p.argumentos, (QStringList{"pdf", t.estudo.pastaEstudo, "true", "SYM3D"}));
    EXPECT_TRUE(p.esperar);
    EXPECT_EQ(p.limiteMs, 30000);
    EXPECT_TRUE(p.encerrarNoLimite);
    // "Gerar imagens" off: the capture is named, not made.
    EXPECT_FALSE(QFileInfo::exists(t.estudo.pastaCaso + QStringLiteral("/7.jpg")));
}

// Each row presses one button with the JSON box on or off. The second row shows that the box is
// needed, the last two that it has no effect on printing and previewing.
TEST(ExportacoesApresentacao, TheCopyForAiComesOnlyFromPdfWithItsBoxOn) {
    struct Caso {
        const char* botao;
        bool json;
        const char* tipo;
        bool copia;
    };
    const Caso casos[] = {
        {"btnGerarPDF", true, "pdf", true},
        {"btnGerarPDF", false, "pdf", false},
        {"btnImprimir", true, "print", false},
        {"btnVisualizar", true, "preview", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        Exportacoes t;
        // Removes what an earlier row may have left: a RelatorioIA.xml written by the first row
        // would make the second one fail.
        QDir(t.estudo.pastaCaso).removeRecursively();
        modeloRelatorio();
        t.abrir(QStringLiteral("Caso"));
        t.janela->ui().chkGerarJson->setChecked(c.json);
        t.janela->ui().chkAbrirArq->setChecked(false);
        pressionar(t.janela->findChild<QPushButton*>(QLatin1String(c.botao)));
        ASSERT_EQ(t.pedidos.size(), 1);
        // value() gives an empty string for an index out of range, so a request with too few
        // arguments fails the check instead of stopping the program.
        EXPECT_EQ(t.pedidos.first().argumentos.value(0), QLatin1String(c.tipo));
        EXPECT_EQ(t.pedidos.first().argumentos.value(2), QLatin1String("false"));
        EXPECT_EQ(QFileInfo::exists(t.estudo.pastaCaso + QStringLiteral("/RelatorioIA.xml")), c.copia);
        if (c.copia) {
            EXPECT_EQ(t.caso(QStringLiteral("RelatorioIA.xml")), t.caso(QStringLiteral("Relatorio.xml")));
        }
    }
}

TEST(ExportacoesApresentacao, NoSelectionOrStudyDoesNothingAndAnUnwritableDescriptionStopsTheExporter) {
    Exportacoes t;
    modeloRelatorio();
    // Built by hand because abrir would select a row, and this part needs a window with no
    // selection.
    t.janela = new CfrmSlides(nullptr, [&t] { return &t.estudo; });
    t.janela->show();
    pressionar(t.janela->ui().btnGerarPDF);
    pressionar(t.janela->ui().btnGerarPPT);
    EXPECT_TRUE(t.pedidos.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(t.estudo.pastaCaso));

    // abrir overwrites the pointer, so the first window has to be freed here; the destructor frees
    // just the one it finds there.
    delete t.janela;
    t.janela = nullptr;
    t.abrir(QStringLiteral("Caso"));
    QDir().mkpath(t.estudo.pastaCaso);
    // Declared after t and therefore destroyed before it, so the guard ends before the fixture
    // does.
    PastaSomenteLeitura fechada(t.estudo.pastaCaso);
    // Some users, such as root on Unix, can write in spite of the folder's permissions; the
    // failure could not be provoked then.
    if (!fechada.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
    pressionar(t.janela->ui().btnGerarPDF);
    pressionar(t.janela->ui().btnGerarPPT);
    EXPECT_TRUE(t.pedidos.isEmpty());
    // One message per press and no request: the description is written before the exporter starts,
    // and a failed write ends the export. The first message belongs to the PDF button.
    EXPECT_EQ(t.caixas().size(), 2);
    EXPECT_TRUE(t.caixas().value(0).contains(QLatin1String("Relatorio.xml"))) << t.caixas().value(0).toStdString();
}

TEST(ExportacoesApresentacao, SlideShowDescriptionAndItsCompanionFile) {
    Exportacoes t;
    const QString longa(600, QLatin1Char('x'));
    gravarAvaliacao(7, QStringLiteral("Cefalo"), 1);
    QStringList linhas;
    // Ten rows of 150 characters make a table well above the length at which the companion file
    // cuts it.
    for (int k = 0; k < 10; ++k) linhas << longa.left(150);
    gravarAvaliacao(8, QStringLiteral("Medidas"), 0, linhas);
    // The first slide holds a generated picture, a table, a path inside the case folder, a path
    // leading out of it, and a detail with neither path nor evaluation. The other two slides
    // differ in the accent of their title, which decides the file name expected for evaluation 7.
    gravarApresentacao(QStringLiteral("Show"),
                       {{QStringLiteral("R & D"),
                         {{QStringLiteral("Perfil"), 7, {}, 10.5, 20, 300, 200, 2},
                          {QStringLiteral("Tab"), 8, {}, 1, 2, 3, 4, 0},
                          {QStringLiteral("Foto"), 0, QStringLiteral("fotos/a.png"), 0, 0, 5, 6, 1},
                          {QStringLiteral("Fora"), 0, QStringLiteral("../fora.png"), 0, 0, 5, 6, 1},
                          {QStringLiteral("Vazio"), 0, {}, 0, 0, 1, 1, 3}}},
                        {kVideo, {{QStringLiteral("Filme"), 7}}},
                        {QStringLiteral("Video"), {{QStringLiteral("Sem acento"), 7}}}});
    t.abrir(QStringLiteral("Show"));
    pressionar(t.janela->ui().btnGerarPPT);
    const QString c = t.estudo.pastaCaso;
    // The slide show asks for two columns without the evaluation, whatever the title says, unlike
    // the report, whose columns follow the title.
    const QString tabela = tabelaDe(8, 2, false);
    // Makes sure the cut at 403 further down really drops text, at least 101 characters of it; a
    // shorter table would pass uncut.
    ASSERT_GT(tabela.size(), 503);
    // `tabela` has three meanings: null leaves the element out, an empty string writes it empty,
    // and other text is written inside it. x and y come as text, so the expected number format is
    // spelt out, "10.5" beside "20".
    const auto detalhe = [](const QString& titulo, const QString& caminho, const QString* tabela, const char* x,
                            const char* y, int w, int h, int pos, int id) {
        QString s = "            <ImagemSlide>\n                <titulo>" + titulo + "</titulo>\n";
        s += caminho.isEmpty() ? QStringLiteral("                <caminho></caminho>\n")
                               : "                <caminho>" + caminho + "</caminho>\n";
        if (tabela)
            s += tabela->isEmpty() ? QStringLiteral("                <tabela></tabela>\n")
                                   : "                <tabela>" + *tabela + "</tabela>\n";
        // The first arg call fills %1 and %2 together; each later one fills the lowest marker
        // left, so w, h, pos and id must keep this order.
        s += QStringLiteral(
                 "                <x>%1</x>\n                <y>%2</y>\n                <w>%3</w>\n"
                 "                <h>%4</h>\n                <posicaoTabela>%5</posicaoTabela>\n"
                 "                <idRel>%6</idRel>\n            </ImagemSlide>\n")
                 .arg(QLatin1String(x), QLatin1String(y))
                 .arg(w)
                 .arg(h)
                 .arg(pos)
                 .arg(id);
        return s;
    };
    const QString vazia;
    // "Vazio" has id 0 and no path, so its table is looked up under id 0. It is expected as an
    // empty element, while "Foto", with the same id but a path, has no table element.
    const QString buscaVazia = tabelaDe(0, 2, false);
    // This description uses named entities and bare line feeds, where the report uses numeric
    // references and CRLF.
    QString esperado =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Apresentacao>\n    <Slide>\n"
        "        <titulo>R &amp; D</titulo>\n        <ImagemSlides>\n";
    esperado += detalhe("Perfil", c + "/7.jpg", &vazia, "10.5", "20", 300, 200, 2, 7);
    esperado += detalhe("Tab", {}, &tabela, "1", "2", 3, 4, 0, 8);
    esperado += detalhe("Foto", c + "/fotos/a.png", nullptr, "0", "0", 5, 6, 1, 0);
    // "../fora.png" would climb out of the case folder, so its path is expected empty, yet the
    // detail itself stays in the slide.
    esperado += detalhe("Fora", {}, nullptr, "0", "0", 5, 6, 1, 0);
    esperado += detalhe("Vazio", {}, &buscaVazia, "0", "0", 1, 1, 3, 0);
    esperado += "        </ImagemSlides>\n    </Slide>\n    <Slide>\n        <titulo>" + kVideo +
                "</titulo>\n        <ImagemSlides>\n";
    esperado += detalhe("Filme", c + "/video.avi", &vazia, "0", "0", 0, 0, 1, 7);
    esperado +=
        "        </ImagemSlides>\n    </Slide>\n    <Slide>\n        <titulo>Video</titulo>\n"
        "        <ImagemSlides>\n";
    // Same evaluation as "Filme", but the title has no accent, so the ordinary picture name is
    // expected instead of video.avi.
    esperado += detalhe("Sem acento", c + "/7.jpg", &vazia, "0", "0", 0, 0, 1, 7);
    esperado += "        </ImagemSlides>\n    </Slide>\n</Apresentacao>\n";
    EXPECT_EQ(QString::fromUtf8(t.caso(QStringLiteral("Apresentacao.xml"))), esperado);
    EXPECT_TRUE(buscaVazia.isEmpty());

    // The companion: the generated paths and the table cut to 403.
    ApresentacaoLida companheiro;
    ASSERT_TRUE(companheiro.carregarArquivo(c + QStringLiteral("/Apresentacao"), false));
    ASSERT_EQ(companheiro.lista.size(), 3);
    const QList<ImagemSlide*>& d0 = companheiro.lista.at(0)->imagens;
    ASSERT_EQ(d0.size(), 5);
    EXPECT_EQ(QString::fromUtf8(d0.at(0)->caminho), c + QStringLiteral("/7.jpg"));
    EXPECT_EQ(QString::fromUtf8(d0.at(1)->tabela), tabela.left(403));
    // The companion keeps this path as stored, relative to the case folder, although the XML has
    // it joined to the folder. Generated names such as 7.jpg are full paths in both.
    EXPECT_EQ(QString::fromUtf8(d0.at(2)->caminho), QStringLiteral("fotos/a.png"));
    EXPECT_EQ(QString::fromUtf8(companheiro.lista.at(1)->imagens.at(0)->caminho), c + QStringLiteral("/video.avi"));

    // Not waited for, and attached to the window.
    ASSERT_EQ(t.pedidos.size(), 1);
    EXPECT_EQ(t.pedidos.first().argumentos, (QStringList{"ppt", t.estudo.pastaEstudo, "false", "SYM3D"}));
    EXPECT_FALSE(t.pedidos.first().esperar);
    EXPECT_EQ(t.pedidos.first().dono, t.janela);
}

TEST(ExportacoesApresentacao, AMissingExporterIsToldOnce) {
    Exportacoes t;
    modeloRelatorio();
    // Replaces the fixture's recorder with one that reports a failure. The recorder returned here
    // can be dropped, because the destructor puts back the executor found before the fixture was
    // made.
    instalarExecutorProcesso([&t](const PedidoProcesso& p) {
        t.pedidos << p;
        ResultadoProcesso r;
        r.erro = QStringLiteral("program not found");
        return r;
    });
    t.abrir(QStringLiteral("Caso"));
    pressionar(t.janela->ui().btnGerarPDF);
    pressionar(t.janela->ui().btnImprimir);
    // The second press still tries the exporter, so two requests are recorded, but it adds no
    // second message.
    EXPECT_EQ(t.pedidos.size(), 2);
    ASSERT_EQ(t.caixas().size(), 1);
    EXPECT_TRUE(t.caixas().first().contains(caminhoExportador())) << t.caixas().first().toStdString();
}

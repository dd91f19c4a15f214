// The report program "OzraReport" run for real, as the viewer starts it,
// on a report and a case folder the test writes: "editar" opens the report
// editor window on that report (its title found on the X server, the log's
// marker read) and the program ends when the window is closed as a window
// manager closes it; "pdf" writes the case's PDF (read back with pdfinfo
// and pdftotext) and ends by itself; a missing report or a refused line
// gives a clear message (a box for the report, standard error for the line)
// and a non-zero exit. Every message the program shows is answered and noted
// by the scripted user (OZRADX_RESPOSTAS).
#include "JanelaCanvas.h"
#include "support/JanelaX.h"

#include "app/CConfiguracaoGlobal.h"
#include "reports/RelatorioQUZ.h"
#include "stores/LayoutImpressao.h"
#include "support/PacienteCaso.h"
#include "support/PdfLido.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

using namespace ozra::teste;

namespace {

QString saidaDe(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool esperar(const std::function<bool()>& condicao, int limiteMs) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > limiteMs) return false;
        QThread::msleep(100);
    }
    return true;
}

/// A study folder "<home>/<nome>" whose case folder is "<nome>_imagens",
/// with a report of one text in the case folder, and the program started
/// on them as the viewer starts it.
struct ProgramaTeste {
    QString fonte;
    QString caso;
    QString relatorio;  ///< the stem the viewer hands over
    QString respostas = pastaPessoal() + QStringLiteral("/respostas.jsonl");
    QProcess processo;
    qint64 inicioLog = 0;  ///< where this run's lines begin in the log

    explicit ProgramaTeste(const QString& nome, const QString& texto = QStringLiteral("Laudo do programa"),
                           const char* idioma = "pt-BR") {
        aplicacao();
        // The program reads this home's settings, its language among them.
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->carregarIni();
        cfg->idioma = QLatin1String(idioma);
        cfg->salvar();
        fonte = pastaPessoal() + QLatin1Char('/') + nome;
        caso = fonte + QStringLiteral("_imagens");
        QDir().mkpath(fonte);
        QDir().mkpath(caso);
        relatorio = caso + QLatin1Char('/') + nome;
        CPaginaImpressao d;
        d.Largura = 210;
        d.Altura = 297;
        d.Resolucao = 60;
        d.desenhos << novoObjeto(7, 80, 80, 700, 160, texto);
        EXPECT_TRUE(salvarRelatorioQUZ(&d, relatorio + QStringLiteral(".rel.xml")));
        QFile::remove(respostas);
        // The log is the process's home's, shared by the tests before this
        // one: only what is written from here on is this run's.
        inicioLog = QFileInfo(cfg->caminhoLog()).size();
    }
    ~ProgramaTeste() {
        if (processo.state() != QProcess::NotRunning) {
            processo.kill();
            processo.waitForFinished(5000);
        }
    }
    void iniciar(const QStringList& argumentos) {
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("OZRADX_RESPOSTAS"), respostas);
        amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        processo.setProcessEnvironment(amb);
        processo.start(QStringLiteral(OZRA_REPORT_PROGRAMA), argumentos);
        ASSERT_TRUE(processo.waitForStarted(20000)) << processo.errorString().toStdString();
    }
    /// Runs to its end; the exit code (-1: it did not end in time or crashed).
    int rodar(const QStringList& argumentos, int limiteMs = 90000) {
        iniciar(argumentos);
        if (!processo.waitForFinished(limiteMs)) return -1;
        return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    }
    /// The texts of the messages the program showed, in order.
    QStringList mensagens() const {
        QStringList t;
        for (const QByteArray& linha : lerArquivo(respostas).split('\n'))
            if (!linha.trimmed().isEmpty())
                t << QJsonDocument::fromJson(linha).object().value(QStringLiteral("texto")).toString();
        return t;
    }
    QString log() const { return QString::fromUtf8(lerArquivo(configuracaoGlobal()->caminhoLog()).mid(inicioLog)); }
    QStringList pdfs() const {
        QStringList r;
        for (QDirIterator it(caso + QStringLiteral("/Documentos"), {"*.pdf"}, QDir::Files); it.hasNext();)
            r << it.next();
        return r;
    }
};

}  // namespace

TEST(ProgramaRelatorio, EditOpensTheEditorWindowOnTheReportAndEndsWhenItIsClosed) {
    const struct Idioma {
        const char* codigo;
        const char* titulo;
        const char* sufixo;
    } idiomas[] = {{"pt-BR", "Editor de Relatorios - ", "pt"}, {"en-US", "Report Editor - ", "en"}};
    for (const Idioma& idioma : idiomas) {
        SCOPED_TRACE(idioma.codigo);
        const QString nome = QStringLiteral("EstudoJanelaPrograma_%1").arg(QLatin1String(idioma.sufixo));
        const QString titulo = QLatin1String(idioma.titulo) + nome + QStringLiteral(".rel");
        ProgramaTeste t(nome, QStringLiteral("Laudo do programa"), idioma.codigo);
        t.iniciar({"editar", t.fonte, t.relatorio});
        QStringList janelas;
        ASSERT_TRUE(esperar(
            [&] {
                janelas = janelasX(nome + QStringLiteral(".rel"));
                return !janelas.isEmpty() || t.processo.state() == QProcess::NotRunning;
            },
            60000))
            << "no editor window appeared";
        ASSERT_EQ(janelas.size(), 1) << "the program ended: " << t.processo.readAllStandardError().toStdString();
        EXPECT_EQ(tituloX(janelas[0]), titulo);
        EXPECT_TRUE(t.log().contains(QStringLiteral("[OzraReport] janela aberta: ") + titulo));
        // The patient folder the program took is the case folder.
        EXPECT_TRUE(t.log().contains(QStringLiteral("pasta do paciente '%1'").arg(t.caso)));

        // What the window shows, for a person to look at.
        const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-program");
        QDir().mkpath(capturas);
        const QString captura = capturas + QStringLiteral("/editor-window-%1.png").arg(QLatin1String(idioma.sufixo));
        // The page is drawn: the picture is not one colour. The window is
        // mapped before the other program paints it, which on a loaded
        // machine can take as long as its start, so it is photographed until
        // it shows, for as long as the window was given to appear.
        // Each try goes to a file of this run, so that a try never reads
        // another's picture.
        QTemporaryDir tentativas;
        ASSERT_TRUE(tentativas.isValid());
        const QString tentativa = tentativas.filePath(QStringLiteral("janela.png"));
        QImage imagem;
        QSet<QRgb> cores;
        QElapsedTimer espera;
        espera.start();
        for (int vez = 0; cores.size() <= 20 && espera.elapsed() < 60000; ++vez) {
            if (vez > 0) QTest::qWait(200);
            QFile::remove(tentativa);
            QProcess::execute(QStringLiteral("import"), {"-window", janelas[0], tentativa});
            imagem = QImage(tentativa);
            cores.clear();
            for (int y = 0; y < imagem.height(); y += 7)
                for (int x = 0; x < imagem.width(); x += 7) cores.insert(imagem.pixel(x, y));
        }
        ASSERT_FALSE(imagem.isNull());
        // The picture is kept as the screen gave it. A window caught while it
        // shows only greys comes as a grey PNG with the server's gamma and
        // chromaticities, which Qt would write back as a grey PNG carrying an
        // RGB colour profile, a write libpng warns about.
        QFile::remove(captura);
        EXPECT_TRUE(QFile::copy(tentativa, captura));
        EXPECT_GT(imagem.width(), 400);
        EXPECT_GT(cores.size(), 20);

        EXPECT_EQ(t.processo.state(), QProcess::Running);
        ASSERT_TRUE(fecharJanelaX(janelas[0]));
        ASSERT_TRUE(t.processo.waitForFinished(30000)) << "the program did not end when its window closed";
        EXPECT_EQ(t.processo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(t.processo.exitCode(), 0);
        // An unchanged report asks nothing when its window closes.
        EXPECT_TRUE(t.mensagens().isEmpty()) << t.mensagens().join('|').toStdString();
        EXPECT_TRUE(t.log().trimmed().endsWith(QStringLiteral("[OzraReport] encerrado com codigo 0")));
    }
}

TEST(ProgramaRelatorio, PdfFillsTheShippedHeaderFromTheStudyFoldersPatient) {
    const QString nome = QStringLiteral("QuelbrantPrograma");
    ProgramaTeste t(nome);
    // The study's DICOM series and its case record, left empty (the patient
    // form was never saved); the report saved into the patient from the
    // shipped template, whose header is a sub-report of the data folder.
    PacienteCaso::gravar(pastaPessoal(), nome, false);
    const std::unique_ptr<CPaginaImpressao> modelo =
        carregarLayoutImpressao(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados/Impressao/Laudo.rel.xml"));
    modelo->Resolucao = 60;
    ASSERT_TRUE(salvarRelatorioQUZ(modelo.get(), t.relatorio + QStringLiteral(".rel.xml")));
    ASSERT_EQ(t.rodar({"pdf", t.fonte, t.relatorio}), 0) << t.processo.readAllStandardError().toStdString();
    const QStringList pdfs = t.pdfs();
    ASSERT_EQ(pdfs.size(), 1);
    const QString texto = textoPdf(pdfs[0]);
    for (const char* esperado :
         {"Paciente: Ysolde Quelbrant", "Idade: 37 anos", "Data do exame: 12/03/2024", "Atendimento de 12/03/2024."})
        EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                              << texto.toStdString();
    for (const char* marcador : {"=Nome", "=Idade", "=Indicacao", "=DataAtendimento", "^"})
        EXPECT_FALSE(texto.contains(QLatin1String(marcador))) << marcador << "\n" << texto.toStdString();
}

TEST(ProgramaRelatorio, PdfWritesTheCasesPdfAndEndsByItself) {
    ProgramaTeste t(QStringLiteral("EstudoPdfPrograma"), QStringLiteral("Texto do laudo em PDF"));
    ASSERT_EQ(t.rodar({"pdf", t.fonte, t.relatorio}), 0) << t.processo.readAllStandardError().toStdString();
    EXPECT_TRUE(t.mensagens().isEmpty()) << t.mensagens().join('|').toStdString();
    const QStringList pdfs = t.pdfs();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(QFileInfo(pdfs[0]).fileName().startsWith(QLatin1String("EstudoPdfPrograma"))) << pdfs[0].toStdString();
    const QString info = saidaDe(QStringLiteral("pdfinfo"), {pdfs[0]});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QString texto = saidaDe(QStringLiteral("pdftotext"), {pdfs[0], "-"});
    EXPECT_TRUE(texto.contains(QStringLiteral("Texto do laudo em PDF"))) << texto.toStdString();
    // No window was opened for a one-shot action.
    EXPECT_FALSE(t.log().contains(QStringLiteral("[OzraReport] janela aberta")));
}

TEST(ProgramaRelatorio, AMissingReportOrARefusedLineIsToldAndEndsWithAnError) {
    const struct Caso {
        const char* nome;
        QStringList argumentos;  ///< "<fonte>" and "<nada>" stand for the folders and a missing report
        int codigo;
        const char* mensagem;
    } casos[] = {
        {"editing a missing report",
         {"editar", "<fonte>", "<nada>"},
         1,
         "Nao foi possivel abrir o template selecionado."},
        {"exporting a missing report",
         {"pdf", "<fonte>", "<nada>"},
         1,
         "Nao foi possivel carregar o relatorio para executar a acao."},
        {"an unknown action", {"cortar", "<fonte>", "<nada>"}, 2, "Acao de relatorio nao reconhecida: cortar"},
        {"a count that is not a number", {"pdf", "<fonte>", "<nada>", "x"}, 2, "Quantidade invalida: x"},
    };
    ProgramaTeste t(QStringLiteral("EstudoErroPrograma"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(t.respostas);
        QStringList argumentos = c.argumentos;
        for (QString& a : argumentos) {
            a.replace(QStringLiteral("<fonte>"), t.fonte);
            a.replace(QStringLiteral("<nada>"), t.caso + QStringLiteral("/NaoExiste"));
        }
        EXPECT_EQ(t.rodar(argumentos), c.codigo);
        const QStringList mensagens = t.mensagens();
        if (c.codigo == 2) {
            // A refused line is said on standard error and in the log, with no
            // box: the viewer may run the program once per picture.
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
            EXPECT_TRUE(
                QString::fromLocal8Bit(t.processo.readAllStandardError()).contains(QString::fromUtf8(c.mensagem)));
            EXPECT_TRUE(t.log().contains(QString::fromUtf8(c.mensagem)));
            continue;
        }
        ASSERT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
        EXPECT_TRUE(mensagens[0].startsWith(QString::fromUtf8(c.mensagem))) << mensagens[0].toStdString();
    }
    EXPECT_TRUE(t.pdfs().isEmpty());
}

// The one-shot report actions of a request: where exports go, the report a
// path belongs to, the notices, and every failure told to the user.
#include "ApoioRelatorios.h"

#include "app/AreaTrabalho.h"
#include "reports/AcoesRelatorio.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ReportEditorRequest.h"
#include "support/ImpressoraPdf.h"
#include "support/PastaSomenteLeitura.h"
#include "support/RoteiroInstalado.h"

#include <QUrl>

using namespace ozra::teste;

namespace {

// Shared setup for the action tests: a patient folder holding one saved report, and a desktop
// opener that records addresses instead of opening them. The constructor starts the application
// and sets the language to pt-BR before anything is written. The opener keeps a pointer to this
// object, so a copied or moved instance would still record into the first one.
struct Acoes {
    RoteiroInstalado r;
    QString paciente;
    QString relatorio;
    QList<QUrl> abertos;
    Acoes() {
        aplicacaoRelatorios();
        paciente = pasta(QStringLiteral("pac"));
        relatorio = paciente + QStringLiteral("/laudo.rel");
        CPaginaImpressao d;
        d.Resolucao = 30;
        d.desenhos << objeto(7, 40, 40, 800, 100, QStringLiteral("Laudo de teste"));
        // The document goes into laudo.rel.xml, while laudo.rel holds only a marker. Requests name
        // laudo.rel, so they work only if the path is resolved to its .xml neighbour.
        EXPECT_TRUE(salvarRelatorioQUZ(&d, relatorio + QStringLiteral(".xml")));
        gravarArquivo(relatorio, "marcador");
        instalarAbridorDesktop([this](const QUrl& u) {
            abertos << u;
            return true;
        });
    }
    // The destructor body runs before the members are destroyed, so the opener is removed while
    // `abertos` still exists.
    ~Acoes() { instalarAbridorDesktop({}); }
    // Returned by value, so a test can spoil one field and leave the others valid.
    ReportEditorRequest pedido(const QString& acao) const {
        ReportEditorRequest p;
        p.action = acao;
        p.reportPath = relatorio;
        p.patientPath = paciente;
        return p;
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& m : r.roteiro.mostradas) t << m.texto;
        return t;
    }
};

}  // namespace

TEST(AcoesRelatorio, TheReportThatBelongsToAPath) {
    aplicacaoRelatorios();
    const QString p = pasta(QStringLiteral("pac"));
    const auto arquivo = [&](const char* nome) {
        gravarArquivo(p + QLatin1Char('/') + QLatin1String(nome), "x");
        return p + QLatin1Char('/') + QLatin1String(nome);
    };
    arquivo("a.rel.xml");
    arquivo("b.xml");
    arquivo("c.rel");
    arquivo("c.rel.xml");
    arquivo("d.rel");
    arquivo("e.rel.xml");
    // An image ending is dropped whatever its case, then .rel.xml is tried before .xml: a.JPEG
    // gives a.rel.xml, while b.bmp has no b.rel.xml and gives b.xml. A .rel path gains .xml only
    // when that file exists, so c.rel changes and d.REL comes back as typed. A path without an
    // ending goes through the same two tries. A bare ".jpg" and an empty path stay as they are.
    const struct {
        QString caminho;
        QString arquivo;
    } casos[] = {
        {p + QStringLiteral("/a.jpg"), p + QStringLiteral("/a.rel.xml")},
        {p + QStringLiteral("/a.JPEG"), p + QStringLiteral("/a.rel.xml")},
        {p + QStringLiteral("/b.bmp"), p + QStringLiteral("/b.xml")},
        {p + QStringLiteral("/z.jpg"), p + QStringLiteral("/z.jpg")},  // neither: unchanged
        {p + QStringLiteral("/c.rel"), p + QStringLiteral("/c.rel.xml")},
        {p + QStringLiteral("/d.REL"), p + QStringLiteral("/d.REL")},
        {p + QStringLiteral("/e"), p + QStringLiteral("/e.rel.xml")},
        {p + QStringLiteral("/b"), p + QStringLiteral("/b.xml")},
        {p + QStringLiteral("/b.xml"), p + QStringLiteral("/b.xml")},
        {QStringLiteral(".jpg"), QStringLiteral(".jpg")},
        {QString(), QString()},
    };
    for (const auto& c : casos) EXPECT_EQ(resolverArquivoRelatorio(c.caminho), c.arquivo) << c.caminho.toStdString();
}

TEST(AcoesRelatorio, ExportsGoIntoThePatientsFoldersAndTheNoticesAreShown) {
    Acoes t;
    // Action names match in any case, as "BMP" shows. A known action is named in lower case in its
    // notice (Compartilhar becomes compartilhar), while an unknown one is repeated as typed. "gif"
    // succeeds and gives a notice too, because it writes a JPEG instead.
    const struct {
        const char* acao;
        bool resultado;
        QStringList arquivos;  ///< under the patient folder
        QString aviso;         ///< a part of the one message; empty: none
    } casos[] = {
        {"jpg", true, {"Imagens/laudo_trab.jpg"}, {}},
        {"BMP", true, {"Imagens/laudo_trab.bmp"}, {}},
        {"pdf", true, {"Documentos/laudo_trab.pdf"}, {}},
        {"gif", true, {"Imagens/laudo_trab.jpg"}, QStringLiteral("Exportacao GIF nativa ainda nao possui encoder")},
        {"explorer", true, {}, {}},
        {"ppt", false, {}, QStringLiteral("A acao ppt foi encaminhada")},
        {"Compartilhar", false, {}, QStringLiteral("A acao compartilhar foi encaminhada")},
        {"Xyz", false, {}, QStringLiteral("Acao de relatorio nao reconhecida: Xyz")},
        {"imprimir", false, {}, {}},  // the print dialog cancelled: nothing to tell
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        // Both "jpg" and "gif" write laudo_trab.jpg, so a file left from an earlier row could hide
        // an export that wrote nothing.
        QDir(t.paciente + QStringLiteral("/Imagens")).removeRecursively();
        QDir(t.paciente + QStringLiteral("/Documentos")).removeRecursively();
        t.r.roteiro.mostradas.clear();
        t.abertos.clear();
        EXPECT_EQ(t.pedido(QLatin1String(c.acao)).execute(), c.resultado);
        QStringList escritos;
        // A folder that was not created lists as empty, so rows that export nothing compare equal
        // to an empty list.
        for (const char* sub : {"Imagens", "Documentos"})
            for (const QString& a : QDir(t.paciente + QLatin1Char('/') + QLatin1String(sub)).entryList(QDir::Files))
                escritos << QLatin1String(sub) + QLatin1Char('/') + a;
        EXPECT_EQ(escritos, c.arquivos);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(t.textos().isEmpty()) << t.textos().join('|').toStdString();
        } else {
            // A fatal check, because the next lines read element 0.
            ASSERT_EQ(t.textos().size(), 1);
            EXPECT_TRUE(t.textos()[0].contains(c.aviso)) << t.textos()[0].toStdString();
            EXPECT_EQ(t.r.roteiro.mostradas[0].titulo, QStringLiteral("Editor de Relatorios"));
        }
        EXPECT_EQ(t.abertos.size(), QLatin1String(c.acao) == QLatin1String("explorer") ? 1 : 0);
    }
    // This counter is not cleared between rows, so it covers the whole table: only "imprimir" may
    // ask about printing.
    EXPECT_EQ(t.r.roteiro.impressoesPerguntadas, 1);
    // The folder shown is the patient's.
    t.pedido(QStringLiteral("explorer")).execute();
    // The last row of the table cleared `abertos` and opened nothing, so this one entry comes from
    // the call just made.
    ASSERT_EQ(t.abertos.size(), 1);
    EXPECT_EQ(t.abertos[0], QUrl::fromLocalFile(t.paciente));
    // The window actions still say the editor is not part of this version.
    t.r.roteiro.mostradas.clear();
    EXPECT_FALSE(t.pedido(QStringLiteral("EDITAR")).execute());
    ASSERT_EQ(t.textos().size(), 1);
    EXPECT_TRUE(t.textos()[0].contains(QStringLiteral("não está disponível")));
}

TEST(AcoesRelatorio, EveryFailureIsToldAndWritesNothing) {
    Acoes t;
    // The fatal check inside leaves only this lambda, so after a failure the test still goes on to
    // its next case.
    const auto uma = [&](ReportEditorRequest p, const QString& trecho) {
        t.r.roteiro.mostradas.clear();
        EXPECT_FALSE(p.execute());
        ASSERT_EQ(t.textos().size(), 1) << p.action.toStdString();
        EXPECT_TRUE(t.textos()[0].contains(trecho)) << t.textos()[0].toStdString();
    };
    // A report that cannot be read: the load warning, even for "explorer".
    for (const char* acao : {"jpg", "explorer", "ppt", "Xyz"}) {
        ReportEditorRequest p = t.pedido(QLatin1String(acao));
        // Neither nada.rel nor nada.rel.xml exists. Loading comes before the choice of action, so
        // even "Xyz" gets the load warning and not the unrecognized one.
        p.reportPath = t.paciente + QStringLiteral("/nada.rel");
        uma(p, QStringLiteral("Nao foi possivel carregar o relatorio para executar a acao."));
    }
    EXPECT_TRUE(t.abertos.isEmpty());
    // No patient folder: said, and nothing written (not into the working folder).
    for (const char* acao : {"jpg", "pdf", "bmp", "explorer"}) {
        ReportEditorRequest p = t.pedido(QLatin1String(acao));
        // The report itself still loads, so the missing folder is the only cause of failure.
        p.patientPath.clear();
        uma(p, QStringLiteral("Pasta do paciente nao definida."));
    }
    // Relative names, looked up in the process's working folder, where an export with an empty
    // patient path could end up.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Imagens")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Documentos")));
    EXPECT_TRUE(t.abertos.isEmpty());
    // In English.
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    ReportEditorRequest semPasta = t.pedido(QStringLiteral("pdf"));
    semPasta.patientPath.clear();
    uma(semPasta, QStringLiteral("Patient folder not defined."));
    uma(t.pedido(QStringLiteral("Xyz")), QStringLiteral("Unrecognized report action: Xyz"));
    // The language is global state, and the checks below expect Portuguese text again.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");

    // A printer that does not start: what failed and why.
    {
        ImpressoraPdf quebrada(QStringLiteral("/nao/existe/x.pdf"));
        quebrada.imprimirResposta = true;
        // While installed, this object receives the messages, so they are read from `quebrada` and
        // not through `textos()`. The previous one must be put back before the block ends, or a
        // pointer to a destroyed object would stay installed.
        CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&quebrada);
        AvisoEsperado aviso(QStringLiteral("QPainter::begin"));
        EXPECT_FALSE(t.pedido(QStringLiteral("imprimir")).execute());
        CInteracaoUsuario::instalar(antes);
        ASSERT_EQ(quebrada.mostradas.size(), 1);
        EXPECT_TRUE(quebrada.mostradas[0].texto.contains(QStringLiteral("Nao foi possivel imprimir o relatorio:")));
    }
    // A folder the export cannot write into: what failed and why.
    QDir().mkpath(t.paciente + QStringLiteral("/Documentos"));
    // The folder has to exist before it can be closed to writing.
    PastaSomenteLeitura fechada(t.paciente + QStringLiteral("/Documentos"));
    // Skipping ends the test here, so this case comes last, after the other failures have been
    // checked.
    if (!fechada.ativa()) GTEST_SKIP() << "this file system cannot close a folder to root";
    uma(t.pedido(QStringLiteral("pdf")), QStringLiteral("Nao foi possivel exportar o relatorio em PDF:"));
    // A failed export must not leave a partial file behind.
    EXPECT_TRUE(QDir(t.paciente + QStringLiteral("/Documentos")).entryList(QDir::Files).isEmpty());
}

TEST(AcoesRelatorio, PrintingReachesThePrinterTheUserChose) {
    Acoes t;
    const QString arquivo = pasta(QStringLiteral("impressora")) + QStringLiteral("/saida.pdf");
    ImpressoraPdf impressora(arquivo);
    impressora.imprimirResposta = true;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&impressora);
    // "exe" also prints: the answer set above accepts the dialog, and the output lands in
    // `arquivo`.
    EXPECT_TRUE(t.pedido(QStringLiteral("exe")).execute());
    CInteracaoUsuario::instalar(antes);
    EXPECT_TRUE(impressora.mostradas.isEmpty());
    // PDF files begin with this signature, so an empty or missing output fails here.
    EXPECT_TRUE(lerArquivo(arquivo).startsWith("%PDF"));
}

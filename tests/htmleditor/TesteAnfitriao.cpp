// The host of generated documents on files the test writes (encodings, line
// ends, a write cut short by a full disk), its questions through the
// scripted seam, and the context provider and action handler.
#include "htmleditor/NewActionHandler.h"
#include "htmleditor/NewContextProvider.h"
#include "htmleditor/NewEditorHost.h"
#include "support/AmbienteTeste.h"
#include "support/IdiomaInterface.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// The open and save questions are both compared with this whole list, so the order of the filters
// and their exact wording count, not just their presence.
const QStringList kFiltrosDocumento{QStringLiteral("Documentos Ozra (*.docy)"), QStringLiteral("HTML (*.html *.htm)"),
                                    QStringLiteral("Todos os arquivos (*)")};

// One reading case: the bytes put on disk, the text the host must give back, and the label printed
// when they differ.
struct Leitura {
    QByteArray bytes;
    QString texto;
    const char* caso;
};

}  // namespace

TEST(AnfitriaoEditor, ReadsUtf8Windows1252AndLineEndsAsTheDocumentHadThem) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\xAD" written together with "bula" would swallow the b. In the mixed case the final E9 has
    // no continuation bytes, so the file is not valid UTF-8; the earlier C3 A9, a valid é by
    // itself, then comes out as the two characters Ã and ©.
    const Leitura casos[] = {
        {QByteArray("\xEF\xBB\xBF<p>Mand\xC3\xAD"
                    "bula</p>"),
         QStringLiteral("<p>Mandíbula</p>"), "the byte-order mark is dropped"},
        {QByteArray("<p>a\xC3\xA7\xC3\xA3o</p>"), QStringLiteral("<p>ação</p>"), "UTF-8 without a mark"},
        // The bytes iconv -f UTF-8 -t CP1252 gives for these texts.
        {QByteArray::fromHex("4d616e64ed62756c6120e02065737175657264613a2061e7e36f2c20636f7261e7e36f2c2070e90a"),
         QStringLiteral("Mandíbula à esquerda: ação, coração, pé\n"), "Windows-1252 accents"},
        {QByteArray::fromHex("9361737061739420962080"), QStringLiteral("“aspas” – €"),
         "Windows-1252, not Latin-1: quotes, dash and euro"},
        {QByteArray("ok \xC3\xA9 then \xE9"), QStringLiteral("ok Ã© then é"),
         "one invalid sequence decodes the whole file as Windows-1252"},
        {QByteArray("a\xC3"), QStringLiteral("aÃ"), "a sequence cut at the end is invalid"},
        {QByteArray("<p>1</p>\r\n<p>2</p>\r\n"), QStringLiteral("<p>1</p>\n<p>2</p>\n"), "CR LF comes back as LF"},
        {QByteArray("\xEF\xBB\xBF"
                    "a\r\nb"),
         QStringLiteral("a\nb"), "a mark and CR LF"},
        {QByteArray(), QString(), "an empty file"},
    };
    NewEditorHost host(nullptr, nullptr, QString());
    int i = 0;
    for (const Leitura& c : casos) {
        const QString caminho = pasta.filePath(QStringLiteral("doc%1.docy").arg(i++));
        gravarArquivo(caminho, c.bytes);
        // Starts as false, so the true expected below can only have been set by the host.
        bool ok = false;
        EXPECT_EQ(host.readTextFile(caminho, &ok), c.texto) << c.caso;
        EXPECT_TRUE(ok) << c.caso;
        // Callers may pass no flag at all; the text has to be the same as with one.
        EXPECT_EQ(host.readTextFile(caminho, nullptr), c.texto) << c.caso << ", without ok";
    }
}

TEST(AnfitriaoEditor, AMissingFileIsNotOk) {
    QTemporaryDir pasta;
    NewEditorHost host(nullptr, nullptr, QString());
    bool ok = true;
    EXPECT_TRUE(host.readTextFile(pasta.filePath(QStringLiteral("nada.docy")), &ok).isEmpty());
    EXPECT_FALSE(ok);
    // Set back to true because the first call left it false; without this the folder case would
    // pass even if the host never touched the flag.
    ok = true;
    EXPECT_TRUE(host.readTextFile(pasta.path(), &ok).isEmpty()) << "a folder";
    EXPECT_FALSE(ok);
}

TEST(AnfitriaoEditor, WritesUtf8WithoutAMarkAndCrLfThroughAReplacement) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("documento.docy"));
    NewEditorHost host(nullptr, nullptr, pasta.path());
    // The text mixes bare LF with one ready CR LF. Replacing each LF blindly would turn that pair
    // into CR CR LF, so the host must look at what precedes the LF. Three line ends go in and
    // three CR LF pairs come out.
    ASSERT_TRUE(host.writeTextFile(caminho, QStringLiteral("<p>ação</p>\n<p>b</p>\r\n\n")));
    EXPECT_EQ(lerArquivo(caminho), QByteArray("<p>a\xC3\xA7\xC3\xA3o</p>\r\n<p>b</p>\r\n\r\n"))
        << "every LF as CR LF, one that had its CR keeps one";
    bool ok = false;
    // Reading does not return the string that was written: the CR the caller supplied is gone,
    // because all three CR LF pairs come back as LF. A caller comparing saved and reloaded text
    // has to allow for that.
    EXPECT_EQ(host.readTextFile(caminho, &ok), QStringLiteral("<p>ação</p>\n<p>b</p>\n\n"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("documento.docy")})
        << "no temporary file left";
    EXPECT_FALSE(host.writeTextFile(pasta.filePath(QStringLiteral("falta/documento.docy")), QStringLiteral("x")))
        << "a folder that does not exist";
}

TEST(AnfitriaoEditor, AWriteCutShortFailsAndLeavesTheOldFileWhole) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("documento.docy"));
    const QByteArray antigo = QByteArray("<p>o documento de antes</p>\r\n");
    gravarArquivo(caminho, antigo);
    NewEditorHost host(nullptr, nullptr, pasta.path());
    // Each x is one byte in UTF-8, so the document is nearly 49 times the 4096 given to the limit:
    // the write can start but cannot finish.
    const QString novo = QString(200000, QLatin1Char('x'));
    bool gravou = true;
    {
        // The inner braces destroy the limit right after the write, before the folder and the old
        // file are looked at again.
        const LimiteGravacao disco(4096);
        gravou = host.writeTextFile(caminho, novo);
    }
    EXPECT_FALSE(gravou);
    // The old bytes survive only if the new text goes somewhere else first and takes the
    // document's place once complete; opening the document itself for writing would already have
    // emptied it. The listing that follows checks that the unfinished copy is removed too.
    EXPECT_EQ(lerArquivo(caminho), antigo);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("documento.docy")});
}

TEST(AnfitriaoEditor, AsksThroughTheSeamWithPortugueseCaptionsAndQtFilters) {
    IdiomaInterface portugues{QStringLiteral("pt-BR")};
    RoteiroInstalado r;
    QTemporaryDir pasta;
    NewEditorHost comPasta(nullptr, nullptr, pasta.path());
    NewEditorHost semPasta(nullptr, nullptr, QString());
    EXPECT_EQ(comPasta.resourcePicker(), static_cast<IResourcePicker*>(&comPasta));

    // Answers are queued before the question is asked, and each question takes one. The script
    // also records what was asked, which is what the later expectations read.
    r.roteiro.responderArquivo(QStringLiteral("/a/aberto.docy"));
    EXPECT_EQ(comPasta.chooseDocumentToOpen(), QStringLiteral("/a/aberto.docy"));
    r.roteiro.responderArquivo(QStringLiteral("/a/imagem.png"));
    EXPECT_EQ(comPasta.chooseImage(), QStringLiteral("/a/imagem.png"));
    ASSERT_EQ(r.roteiro.arquivosPedidos.size(), 2);
    EXPECT_EQ(r.roteiro.arquivosPedidos[0].titulo, QStringLiteral("Abrir Documento"));
    EXPECT_TRUE(r.roteiro.arquivosPedidos[0].pasta.isEmpty()) << "no start folder";
    EXPECT_EQ(r.roteiro.arquivosPedidos[0].filtros, kFiltrosDocumento);
    EXPECT_EQ(r.roteiro.arquivosPedidos[1].titulo, QStringLiteral("Selecionar imagem"));
    EXPECT_TRUE(r.roteiro.arquivosPedidos[1].pasta.isEmpty());
    EXPECT_EQ(r.roteiro.arquivosPedidos[1].filtros,
              (QStringList{QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif *.svg)"),
                           QStringLiteral("Todos os arquivos (*)")}));

    r.roteiro.responderArquivo(QStringLiteral("/s/d.docy"));
    EXPECT_EQ(comPasta.chooseDocumentSavePath(), QStringLiteral("/s/d.docy"));
    EXPECT_TRUE(comPasta.choosePdfSavePath().isEmpty()) << "nothing queued: cancelled";
    EXPECT_TRUE(semPasta.chooseDocumentSavePath().isEmpty());
    EXPECT_TRUE(semPasta.choosePdfSavePath().isEmpty());
    // Save questions are recorded apart from open questions. All four count, the three cancelled
    // ones included, in the order asked: document and PDF with a folder, then document and PDF
    // without.
    const auto& salvar = r.roteiro.arquivosSalvarPedidos;
    ASSERT_EQ(salvar.size(), 4);
    EXPECT_EQ(salvar[0].titulo, QStringLiteral("Salvar Documento"));
    // The start path is the host's folder joined with a proposed file name, so the dialog opens
    // there with the name already filled in.
    EXPECT_EQ(salvar[0].pasta, pasta.filePath(QStringLiteral("documento.docy")));
    EXPECT_EQ(salvar[0].filtros, kFiltrosDocumento);
    EXPECT_EQ(salvar[1].titulo, QStringLiteral("Salvar PDF"));
    EXPECT_EQ(salvar[1].pasta, pasta.filePath(QStringLiteral("documento.pdf")));
    EXPECT_EQ(salvar[1].filtros, (QStringList{QStringLiteral("PDF (*.pdf)"), QStringLiteral("Todos os arquivos (*)")}));
    EXPECT_EQ(salvar[2].pasta, QStringLiteral("documento.docy")) << "alone, in the dialog's current folder";
    EXPECT_EQ(salvar[3].pasta, QStringLiteral("documento.pdf"));
}

TEST(AnfitriaoEditor, TheLinkQuestionIsPrefilledWithTheCurrentLink) {
    IdiomaInterface portugues{QStringLiteral("pt-BR")};
    RoteiroInstalado r;
    NewEditorHost host(nullptr, nullptr, QString());
    r.roteiro.responderTexto(true, QStringLiteral("https://novo.example/"));
    EXPECT_EQ(host.askLinkUrl(QStringLiteral("https://antigo.example/")), QStringLiteral("https://novo.example/"));
    // The script hands over a text together with the refusal; the host must go by the refusal and
    // drop the text.
    r.roteiro.responderTexto(false, QStringLiteral("ignored"));
    EXPECT_TRUE(host.askLinkUrl(QString()).isEmpty()) << "cancelled";
    ASSERT_EQ(r.roteiro.textosPedidos.size(), 2);
    EXPECT_EQ(r.roteiro.textosPedidos[0].titulo, QStringLiteral("Inserir link"));
    EXPECT_EQ(r.roteiro.textosPedidos[0].rotulo, QStringLiteral("URL:"));
    EXPECT_EQ(r.roteiro.textosPedidos[0].proposto, QStringLiteral("https://antigo.example/"));
    EXPECT_FALSE(r.roteiro.textosPedidos[0].senha);
}

TEST(AnfitriaoEditor, AnswersItsInterfacesByMetaObjectName) {
    NewEditorHost host(nullptr, nullptr, QString());
    EXPECT_EQ(host.qt_metacast("htmleditor::NewEditorHost"), static_cast<void*>(&host));
    // The host inherits several bases, and an interface part may lie at another address than the
    // object itself. The cast to the interface has to come before the one to void*, or the wrong
    // address would be compared.
    EXPECT_EQ(host.qt_metacast("IEditorHost"), static_cast<void*>(static_cast<IEditorHost*>(&host)));
    EXPECT_EQ(host.qt_metacast("IResourcePicker"), static_cast<void*>(static_cast<IResourcePicker*>(&host)));
    EXPECT_EQ(qobject_cast<IEditorHost*>(&host), static_cast<IEditorHost*>(&host));
    EXPECT_EQ(host.qt_metacast("ICommandBus"), nullptr);
}

namespace {

/// The debug lines of the Qt message log while alive; everything still
/// reaches the handler that was installed before.
class LinhasDepuracao {
public:
    // Qt takes a plain function as handler, with no room for an object, so the state is static.
    // Only one instance may be alive at a time: a second would store tratar as its own
    // predecessor, and tratar would then call itself without end. The lines are cleared first so
    // that each instance starts empty.
    LinhasDepuracao() {
        s_linhas.clear();
        s_anterior = qInstallMessageHandler(&LinhasDepuracao::tratar);
    }
    ~LinhasDepuracao() { qInstallMessageHandler(s_anterior); }
    static const QStringList& linhas() { return s_linhas; }

private:
    // Keeps debug messages only, but passes every type on, so warnings raised during the test
    // still show up where they did before.
    static void tratar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
        if (tipo == QtDebugMsg) s_linhas << texto;
        if (s_anterior) s_anterior(tipo, contexto, texto);
    }
    static inline QStringList s_linhas;
    static inline QtMessageHandler s_anterior = nullptr;
};

}  // namespace

TEST(AnfitriaoEditor, LogsADebugLineMarkedAsTheEditors) {
    NewEditorHost host(nullptr, nullptr, QString());
    // Created after the host, so nothing logged while the host is built gets into the list, which
    // is compared as a whole.
    const LinhasDepuracao depuracao;
    host.log(QStringLiteral("documento aberto: ação"));
    host.log(QString());
    EXPECT_EQ(LinhasDepuracao::linhas(), (QStringList{QStringLiteral("[RiraDereriDuda]documento aberto: ação"),
                                                      QStringLiteral("[RiraDereriDuda]")}));
}

TEST(ContextoAutoTexto, GivesThePatientOrTheThreeSamples) {
    using Mapa = std::map<std::string, std::string>;
    struct Caso {
        QMap<QString, QString> marcadores;
        Mapa esperado;
        const char* caso;
    };
    // The samples appear only when the placeholder map is empty. One unrelated placeholder is
    // enough to make them go away, and a placeholder named like a sample key, such as regiao, is
    // not passed on. What decides for the patient is that the key NomePaciente exists, not that
    // its value holds text.
    const Caso casos[] = {
        {{}, Mapa{{"paciente", "Paciente Exemplo"}, {"regiao", "Mandibula"}, {"lado", "Esquerdo"}}, "no placeholders"},
        {{{QStringLiteral("Data"), QStringLiteral("01/02/2024")}}, Mapa{}, "placeholders without NomePaciente"},
        {{{QStringLiteral("NomePaciente"), QStringLiteral("José Ção")},
          {QStringLiteral("regiao"), QStringLiteral("x")}},
         Mapa{{"paciente", "Jos\xC3\xA9 \xC3\x87\xC3\xA3o"}},
         "the patient alone, in UTF-8"},
        {{{QStringLiteral("NomePaciente"), QString()}}, Mapa{{"paciente", ""}}, "an empty name is still the patient"},
    };
    for (const Caso& c : casos) {
        NewContextProvider p(c.marcadores);
        EXPECT_EQ(p.values(), c.esperado) << c.caso;
        // A second call checks that values() neither uses up nor changes what the provider holds.
        EXPECT_EQ(p.values(), c.esperado) << c.caso << ", again";
    }
}

TEST(AcaoAutoTexto, TellsTheUserWhichActionTheShortcutTriggered) {
    RoteiroInstalado r;
    NewActionHandler h;
    TextCommand odo;
    odo.shortcut = "odo";
    odo.action = "abrir_odontograma";
    h.execute(odo);
    TextCommand vazio;
    vazio.shortcut = "x";
    h.execute(vazio);
    // Percent signs in user data must survive the message template. Filling in the action and then
    // the shortcut with two separate arg() calls would let the second call also replace the %2
    // inside the action, giving 'ba%1ç'. The ç checks that the std::string is decoded as UTF-8.
    TextCommand estranho;
    estranho.shortcut = "a%1";
    estranho.action = "b%2ç";
    h.execute(estranho);
    ASSERT_EQ(r.roteiro.mostradas.size(), 3);
    EXPECT_EQ(r.roteiro.mostradas[0].titulo, QStringLiteral("Acao externa"));
    EXPECT_EQ(r.roteiro.mostradas[0].texto, QStringLiteral("Acao 'abrir_odontograma' disparada pelo atalho 'odo'."));
    EXPECT_EQ(r.roteiro.mostradas[0].icone, CInteracaoUsuario::Icone::Informacao);
    EXPECT_EQ(r.roteiro.mostradas[0].botoes, static_cast<int>(CInteracaoUsuario::Ok));
    EXPECT_EQ(r.roteiro.mostradas[1].texto, QStringLiteral("Acao '' disparada pelo atalho 'x'."));
    EXPECT_EQ(r.roteiro.mostradas[2].texto, QStringLiteral("Acao 'b%2ç' disparada pelo atalho 'a%1'."));
}

// Placeholders of report texts and the files that pictures and sub-reports
// name: the search folders in their order, references made on Windows
// (backslashes, another letter case), no look-up in the working folder,
// and the page size of a sub-report.
#include "ApoioRelatorios.h"

#include "reports/CamposRelatorio.h"
#include "reports/RelatorioQUZ.h"
#include "stores/RegistroCaso.h"
#include "support/estudo/EstudoFalso.h"

#include <QFile>

using namespace ozra::teste;

namespace {

/// Makes the process's working folder `pasta` while alive.
class PastaTrabalho {
public:
    // The member initialiser runs before the body, so the old folder is stored before it is
    // changed. The destructor puts it back even when a failed ASSERT leaves the test early;
    // otherwise later tests in the process would inherit the folder. Two such objects alive
    // together must end in reverse order.
    explicit PastaTrabalho(const QString& pasta) : m_antes(QDir::currentPath()) { QDir::setCurrent(pasta); }
    ~PastaTrabalho() { QDir::setCurrent(m_antes); }

private:
    QString m_antes;
};

// The content is neither a picture nor a layout. That is enough for the look-up tests, which ask
// only which path is chosen and do not load the file.
void tocar(const QString& caminho) {
    gravarArquivo(caminho, "x");
}

}  // namespace

TEST(CamposRelatorio, TextsExpandTheirFolderAndPatientPlaceholders) {
    aplicacaoRelatorios();
    // The expected values below append names directly to this folder, so it has to end in a slash:
    // the placeholder is replaced without adding a separator.
    const QString dados = configuracaoGlobal()->pastaDados;
    CPaginaImpressao doc;
    doc.pastaAvulsas = QStringLiteral("/casos/p");
    // Expands one text in a fresh object against the shared document. The lambda reads the
    // document by reference, so it sees changes made to it between calls.
    const auto texto = [&](const QString& t, const QString& base) {
        CDesenho d;
        d.texto = t;
        return expandirTextoDesenho(&doc, &d, base);
    };
    const struct {
        const char* texto;
        const char* base;
        QString esperado;
    } semEstudo[] = {
        {"[AVULSAS]/logo.png", "C:/p", QStringLiteral("C:/p/logo.png")},
        {"[avulsas]/logo.png", "", QStringLiteral("/casos/p/logo.png")},
        {"[QUZ]Filtros", "", dados + QStringLiteral("Filtros")},
        {"[rels]/Base", "", dados + QStringLiteral("Impressao/Base")},
        {"=Nome tem =Idade anos", "", QStringLiteral("=Nome tem =Idade anos")},  // no study: unchanged
        {"Ã©tica e AnÃ¡lise", "", QString::fromUtf8("ética e Análise")},         // UTF-8 read as Latin-1
        {"Ã fica", "", QString::fromUtf8("Ã fica")},                             // not such a sequence
        {"Ã© € 5", "", QString::fromUtf8("Ã© € 5")},                             // beyond Latin-1: as it is
    };
    for (const auto& c : semEstudo) {
        SCOPED_TRACE(c.texto);
        // A given base wins over the document's own folder, which is used when the base is empty.
        // The repair of accents works on the whole text: the UTF-8 bytes C3 A9 read as Latin-1
        // look like "Ã©" and become "é", but "Ã" before a blank is no valid sequence, and one "€",
        // which Latin-1 lacks, leaves even a valid pair as it is.
        EXPECT_EQ(texto(QString::fromUtf8(c.texto), QString::fromUtf8(c.base)), c.esperado);
    }
    EXPECT_EQ(doc.pastaAvulsas, QStringLiteral("/casos/p")) << "the document's folder is restored";
    // A null object gives an empty text instead of being dereferenced.
    EXPECT_TRUE(expandirTextoDesenho(&doc, nullptr, QString()).isEmpty());

    // With a study open: the patient's fields, the age at the attendance.
    RegistroCaso caso;
    caso.limpar();
    caso.setNome(QString::fromUtf8("José da Silva"));
    RegistroCaso::definirTexto(caso.indicacao, QStringLiteral("Dr. X"));
    // The years differ by 44, but on 01/01/2024 the birthday of 31 December has not come round
    // again, so the age is 43. Counting from today's date instead would make the result change
    // with time.
    RegistroCaso::definirTexto(caso.dataNasc, QStringLiteral("31/12/1980"));
    RegistroCaso::definirTexto(caso.dataAtend, QStringLiteral("01/01/2024"));
    EstudoFalso estudo;
    // The study holds a plain pointer to the record. The record is declared first and so is
    // destroyed last, which keeps the pointer valid for as long as the study exists.
    estudo.caso = &caso;
    publicarEstudoTeste(&estudo);
    EXPECT_EQ(
        texto(QStringLiteral("=Nome, =Idade anos, =DataAtendimento, =indicacao, [avulsas]"), QStringLiteral("/b")),
        QString::fromUtf8("José da Silva, 43 anos, 01/01/2024, Dr. X, /b"));
}

TEST(CamposRelatorio, PicturesAreFoundInTheSearchFoldersInTheirOrder) {
    aplicacaoRelatorios();
    const QString base = pasta(QStringLiteral("paciente"));
    const QString avulsas = pasta(QStringLiteral("avulsas"));
    const QString dir = pasta(QStringLiteral("D"));
    const QString impressao = pasta(QStringLiteral("quz/3d/Impressao"));
    const QString impressaoBase = pasta(QStringLiteral("quz/3d/Impressao/Base"));
    configuracaoGlobal()->pastaDados = QDir(pastaPessoal()).filePath(QStringLiteral("quz/3d/"));
    CPaginaImpressao doc;
    doc.pastaAvulsas = avulsas;
    // No such file is created; the path only tells which folder belongs to the document.
    doc.caminho = QDir(dir).filePath(QStringLiteral("Laudo.rel"));
    tocar(base + QStringLiteral("/so-base.png"));
    tocar(avulsas + QStringLiteral("/a.png"));
    tocar(dir + QStringLiteral("/logo.png"));
    tocar(impressao + QStringLiteral("/fundo.png"));
    tocar(impressaoBase + QStringLiteral("/marca.png"));
    tocar(avulsas + QStringLiteral("/Imagens/Axi_1.JPG"));
    tocar(base + QStringLiteral("/logo.png"));  // the base is searched first
    const struct {
        QString referencia;
        QString base;
        QString esperado;
    } casos[] = {
        {QStringLiteral("logo.png"), QString(), dir + QStringLiteral("/logo.png")},
        {QStringLiteral("logo.png"), base, base + QStringLiteral("/logo.png")},
        {QStringLiteral("  a.png "), QString(), avulsas + QStringLiteral("/a.png")},
        {QStringLiteral("fundo.png"), QString(), impressao + QStringLiteral("/fundo.png")},
        {QStringLiteral("marca.png"), QString(), impressaoBase + QStringLiteral("/marca.png")},
        // Made on Windows: backslashes, another letter case.
        {QStringLiteral("Imagens\\axi_1.jpg"), QString(), avulsas + QStringLiteral("/Imagens/Axi_1.JPG")},
        {avulsas + QStringLiteral("\\imagens\\AXI_1.jpg"), QString(), avulsas + QStringLiteral("/Imagens/Axi_1.JPG")},
        // Nowhere: the reference exactly as given.
        {QStringLiteral(" nada.png"), base, QStringLiteral(" nada.png")},
        {QStringLiteral("/nao/existe.png"), base, QStringLiteral("/nao/existe.png")},
        {QString(), base, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia.toStdString());
        // Blanks around a reference are ignored for the search, yet a reference that is not found
        // comes back with them. A match returns the spelling on disk: "Imagens\axi_1.jpg" gives
        // "Imagens/Axi_1.JPG". The two logo.png rows differ only in the base, which shows that the
        // base is tried before the document's folder.
        EXPECT_EQ(resolverCaminhoImagem(c.referencia, &doc, c.base), c.esperado);
    }
}

TEST(CamposRelatorio, ARelativeReferenceIsNeverTakenFromTheWorkingFolder) {
    aplicacaoRelatorios();
    configuracaoGlobal()->pastaDados = QDir(pastaPessoal()).filePath(QStringLiteral("quz/3d/"));
    const QString trabalho = pasta(QStringLiteral("trabalho"));
    tocar(trabalho + QStringLiteral("/logo.png"));
    tocar(trabalho + QStringLiteral("/Cabecalho.rel.xml"));
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement and restore the old folder before the checks run.
    const PastaTrabalho emTrabalho(trabalho);
    CPaginaImpressao doc;  // no file, no folders: only the working folder holds them
    // A bare file name has "." as its folder, which would lead to the working folder by a side
    // road. That folder must be left out of the search too.
    doc.caminho = QStringLiteral("Laudo.rel");
    EXPECT_EQ(resolverCaminhoImagem(QStringLiteral("logo.png"), &doc, QString()), QStringLiteral("logo.png"));
    // Unlike a picture, which returns its reference when nothing is found, a sub-report returns an
    // empty path. The call after this one also passes a relative base, which must not be resolved
    // against the working folder either.
    EXPECT_TRUE(resolverCaminhoSubrelatorio(QStringLiteral("Cabecalho"), &doc, QString()).isEmpty());
    EXPECT_TRUE(
        resolverCaminhoSubrelatorio(QStringLiteral("Cabecalho.rel.xml"), &doc, QStringLiteral("rel")).isEmpty());
    // The same names under a real folder are found.
    const QString base = pasta(QStringLiteral("paciente"));
    // The working folder is still changed at this point, so this match shows that an absolute base
    // is searched as usual.
    tocar(base + QStringLiteral("/Cabecalho.rel.xml"));
    EXPECT_EQ(resolverCaminhoSubrelatorio(QStringLiteral("Cabecalho"), &doc, base),
              base + QStringLiteral("/Cabecalho.rel.xml"));
}

TEST(CamposRelatorio, SubReportsAreTriedByTheirNamesInTheirFolders) {
    aplicacaoRelatorios();
    configuracaoGlobal()->pastaDados = QDir(pastaPessoal()).filePath(QStringLiteral("quz/3d/"));
    const QString dir = pasta(QStringLiteral("D"));
    const QString base = pasta(QStringLiteral("paciente"));
    const QString modelos = pasta(QStringLiteral("quz/3d/Impressao/Base"));
    CPaginaImpressao doc;
    doc.caminho = QDir(dir).filePath(QStringLiteral("Laudo.rel"));
    tocar(dir + QStringLiteral("/Cabecalho.rel"));  // a marker, not a layout: never tried for "Cabecalho"
    tocar(dir + QStringLiteral("/Cabecalho.xml"));
    tocar(base + QStringLiteral("/Cabecalho.rel.xml"));
    tocar(dir + QStringLiteral("/Rodape.rel"));
    tocar(modelos + QStringLiteral("/Rodape.rel.xml"));
    tocar(modelos + QStringLiteral("/Logo.XML"));
    tocar(base + QStringLiteral("/Titulo.rel.xml"));
    const struct {
        QString referencia;
        QString esperado;
    } casos[] = {
        // Cabecalho: Cabecalho.rel.xml then Cabecalho.xml, folder by folder.
        {QStringLiteral("Cabecalho"), dir + QStringLiteral("/Cabecalho.xml")},
        // Cabecalho.rel: Cabecalho.rel.xml first, in any folder's turn.
        {QStringLiteral("Rodape.rel"), dir + QStringLiteral("/Rodape.rel")},
        {QStringLiteral(" Cabecalho.rel "), dir + QStringLiteral("/Cabecalho.rel")},
        {QStringLiteral("Titulo.rel"), base + QStringLiteral("/Titulo.rel.xml")},
        {QStringLiteral("logo.xml"), modelos + QStringLiteral("/Logo.XML")},
        {QStringLiteral("Sub\\Nada"), QString()},
        {QString(), QString()},
        {dir + QStringLiteral("/Cabecalho.rel"), dir + QStringLiteral("/Cabecalho.rel")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia.toStdString());
        // Folders decide before names do. Cabecalho.xml beside the document is chosen although the
        // base holds Cabecalho.rel.xml, so here, unlike for pictures, the document's folder comes
        // before the base. In the same way Rodape.rel there beats Rodape.rel.xml in the models
        // folder.
        EXPECT_EQ(resolverCaminhoSubrelatorio(c.referencia, &doc, base), c.esperado);
    }
    // With the document in the folder of its own layout, ".rel.xml" wins
    // over the ".rel" marker beside it.
    tocar(dir + QStringLiteral("/Rodape.rel.xml"));
    EXPECT_EQ(resolverCaminhoSubrelatorio(QStringLiteral("Rodape.rel"), &doc, base),
              dir + QStringLiteral("/Rodape.rel.xml"));
}

TEST(CamposRelatorio, TheSizeOfASubReportComesFromItsLayout) {
    aplicacaoRelatorios();
    configuracaoGlobal()->pastaDados = QDir(pastaPessoal()).filePath(QStringLiteral("quz/3d/"));
    const QString base = pasta(QStringLiteral("paciente"));
    CPaginaImpressao semTamanho;
    ASSERT_TRUE(salvarRelatorioQUZ(&semTamanho, base + QStringLiteral("/Vazio.rel.xml")));
    // A layout without any fields, next to one saved with the defaults written out: both must give
    // the size of an A4 page.
    gravarArquivo(base + QStringLiteral("/SemCampos.rel.xml"), "<RelatorioQUZ/>");
    CPaginaImpressao faixa;
    faixa.Largura = 210;
    faixa.Altura = 40;
    ASSERT_TRUE(salvarRelatorioQUZ(&faixa, base + QStringLiteral("/Faixa.rel.xml")));
    CPaginaImpressao doc;
    const auto tamanho = [&](int tipo, const QString& texto) {
        CDesenho d;
        d.tipo = tipo;
        d.texto = texto;
        return tamanhoSubrelatorio(&doc, &d, base);
    };
    // Sizes are in page units, four to the millimetre: 210 x 297 mm gives 840 x 1188, and the
    // strip of 210 x 40 mm gives 840 x 160.
    EXPECT_EQ(tamanho(14, QStringLiteral("SemCampos")), QSizeF(840, 1188));
    EXPECT_EQ(tamanho(14, QStringLiteral("Vazio")), QSizeF(840, 1188));
    EXPECT_EQ(tamanho(14, QStringLiteral("[avulsas]/Faixa")), QSizeF(840, 160));
    EXPECT_FALSE(tamanho(14, QStringLiteral("Nada")).isValid());
    // The strip exists, but an object of kind 10 is not a sub-report, so the size is invalid, just
    // as it is for a missing file.
    EXPECT_FALSE(tamanho(10, QStringLiteral("Faixa")).isValid());
    // A changed file is read again; an unchanged one comes from the cache.
    const auto antes = carregarSubrelatorio(base + QStringLiteral("/Faixa.rel.xml"));
    // Compares the returned pointers, not the contents: the same loaded document must be handed
    // out again.
    EXPECT_EQ(carregarSubrelatorio(base + QStringLiteral("/Faixa.rel.xml")), antes);
    EXPECT_EQ(antes->pastaAvulsas, base);
    faixa.Altura = 50;
    ASSERT_TRUE(salvarRelatorioQUZ(&faixa, base + QStringLiteral("/Faixa.rel.xml")));
    QFile f(base + QStringLiteral("/Faixa.rel.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Changing 40 to 50 leaves the file's length the same, and both saves may fall within one tick
    // of the file system's clock. Moving the modification time five seconds ahead makes the change
    // certain to be seen. ReadWrite opens the file without emptying it, which WriteOnly would do.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(tamanho(14, QStringLiteral("Faixa")), QSizeF(840, 200));
    EXPECT_NE(carregarSubrelatorio(base + QStringLiteral("/Faixa.rel.xml")), antes);
}

// The patient dictionary handed to the report program: both files byte for
// byte against hand-written documents.
#include "stores/DicionarioPaciente.h"

#include "ApoioArmazens.h"
#include "ApoioCasos.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {
// Fills every field with a distinct value, so two swapped fields would show in the output. The
// name carries accents, an ampersand and angle brackets, which XML requires to be escaped.
void preencherCaso(RegistroCaso& c) {
    c.limpar();
    c.seqAtend = 12345;
    c.setNome(QString::fromUtf8("José Conceição & Filhos <Ltda>"));
    RegistroCaso::definirTexto(c.indicacao, QString::fromUtf8("Dr. Müller"));
    RegistroCaso::definirTexto(c.dataNasc, QStringLiteral("25/12/1980"));
    c.sexo = 'F';
    RegistroCaso::definirTexto(c.dataAtend, QStringLiteral("03/04/2024 10:15"));
    RegistroCaso::definirTexto(c.uuid, QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    RegistroCaso::definirTexto(c.clinica, QString::fromUtf8("Clínica Sorriso"));
    RegistroCaso::definirTexto(c.idclinica, QStringLiteral("12345678"));
    RegistroCaso::definirTexto(c.aparelho, QStringLiteral("Scanner X"));
    c.idRaca = 2;
}
}  // namespace

TEST(DicionarioPaciente, BothFilesMatchTheirFormsByteForByte) {
    // gravarDicionarioPaciente takes no patient as an argument. It works on the open study, which
    // this object provides, so it has to live until the last write.
    EstudoTeste e;
    preencherCaso(e.caso);
    e.estudo.pastaCaso = QStringLiteral("/casos/jose_imagens");
    const QString arquivo = QDir::home().filePath(QStringLiteral("paci.xml"));
    QString erro;
    ASSERT_TRUE(gravarDicionarioPaciente(arquivo, false, &erro)) << erro.toStdString();
    EXPECT_EQ(lerArquivo(arquivo), lerArquivo(dadosTeste(QStringLiteral("dicionario/paci.xml"))));
    // One call writes two files: the path given and a second form of the dictionary under the same
    // name with ".new" added.
    EXPECT_EQ(lerArquivo(arquivo + QStringLiteral(".new")),
              lerArquivo(dadosTeste(QStringLiteral("dicionario/paci.xml.new"))));
    EXPECT_TRUE(xmllintAceita(arquivo));
    EXPECT_TRUE(xmllintAceita(arquivo + QStringLiteral(".new")));
    // The slide export writes the same, never anonymous.
    const QString slide = QDir::home().filePath(QStringLiteral("Slide/paci.xml"));
    // The folder is made here first, so the export is only tested with a folder that exists.
    QDir().mkpath(QDir::home().filePath(QStringLiteral("Slide")));
    ASSERT_TRUE(exportarPacienteXml(slide));
    EXPECT_EQ(lerArquivo(slide), lerArquivo(arquivo));
}

TEST(DicionarioPaciente, AnonymousEmptyDatesAndEmptySex) {
    EstudoTeste e;
    e.caso.limpar();
    e.caso.seqAtend = 7;
    // A real name and indication are set so that the test can show them being replaced by the
    // fixed texts and not merely left out.
    e.caso.setNome(QStringLiteral("Fulano"));
    RegistroCaso::definirTexto(e.caso.indicacao, QStringLiteral("Dr. Y"));
    e.estudo.pastaCaso = QStringLiteral("/casos/anonimo");
    const QString arquivo = QDir::home().filePath(QStringLiteral("paci.xml"));
    ASSERT_TRUE(gravarDicionarioPaciente(arquivo, true));
    EXPECT_EQ(lerArquivo(arquivo + QStringLiteral(".new")),
              lerArquivo(dadosTeste(QStringLiteral("dicionario/paci_anonimo.xml.new"))));
    const QByteArray primeira = lerArquivo(arquivo);
    EXPECT_TRUE(primeira.contains("<chave>\r\nNome\r\n</chave>\r\n<valor>\r\nAnonimo\r\n</valor>"));
    EXPECT_TRUE(primeira.contains("<chave>\r\nIndicacao\r\n</chave>\r\n<valor>\r\nOzraDxViewer\r\n</valor>"));
    // An empty date keeps its key, with an empty line where the value would be. The layout uses
    // CRLF and puts each tag and value on its own line.
    EXPECT_TRUE(primeira.contains("<chave>\r\nDataNasc\r\n</chave>\r\n<valor>\r\n\r\n</valor>"));
    EXPECT_FALSE(primeira.contains("BirthDate"));
    EXPECT_FALSE(primeira.contains("DateAtend"));
    EXPECT_FALSE(primeira.contains("Fulano"));
    EXPECT_FALSE(primeira.contains("uuid")) << "the second form's keys stay out of the first";
}

// The text is rearranged by position and not split at the separators: characters 3 and 4, then 2,
// then 0 and 1, then the rest. "25/12/1980" gives "12" + "/" + "25" + "/1980". With one-digit
// parts the positions no longer fit, so "1/2/2003" gives "/2" + "2" + "1/" + "003". Callers need
// two-digit days and months.
TEST(DicionarioPaciente, DatesAreRearrangedMonthFirst) {
    const struct {
        const char* entrada;
        const char* saida;
    } casos[] = {{"25/12/1980", "12/25/1980"},
                 {"01.02.2003", "02.01.2003"},
                 {"1/2/2003", "/221/003"},
                 {"", ""},
                 {"25/12", "12/25"}};
    for (const auto& c : casos) EXPECT_EQ(dataMesDiaAno(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.saida));
}

TEST(DicionarioPaciente, NoStudyOrAFailedFileIsReported) {
    const QString arquivo = QDir::home().filePath(QStringLiteral("paci.xml"));
    QString erro;
    // This call has to come before the EstudoTeste below, while no study is open. It must fail
    // without leaving a file behind.
    EXPECT_FALSE(gravarDicionarioPaciente(arquivo, false, &erro));
    EXPECT_FALSE(QFile::exists(arquivo));

    EstudoTeste e;
    preencherCaso(e.caso);
    gravarArquivo(arquivo, "antigo");
    gravarArquivo(arquivo + QStringLiteral(".new"), "antigo novo");
    // Starts as true so that the false checked later can only come from the call.
    bool salvo = true;
    {
        // Neither form fits in a limit of 200, so the write fails while older versions of both
        // files are in place. Both must keep their old contents, and the message must name the
        // file.
        ozra::teste::LimiteGravacao limite(200);
        salvo = gravarDicionarioPaciente(arquivo, false, &erro);
    }
    EXPECT_FALSE(salvo);
    EXPECT_TRUE(erro.contains(QStringLiteral("paci.xml"))) << erro.toStdString();
    EXPECT_EQ(lerArquivo(arquivo), QByteArray("antigo"));
    EXPECT_EQ(lerArquivo(arquivo + QStringLiteral(".new")), QByteArray("antigo novo"));
}

// The attendance record read from patient folders the tests write: paci.xml
// and its key/value pairs, ages, exam files, local images, the annotation
// file names, the settings and the DICOM summary.
#include "findings/ReportAttendanceContext.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/PivexIni.h"
#include "platform/NomesSeguros.h"
#include "reports/ReportEditorRequest.h"
#include "stores/ResumoDicom.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Gives the process its one Qt application object, reusing one that exists already. It is never
// deleted and lives until the program ends.
QCoreApplication* nucleo() {
    if (QCoreApplication::instance()) return QCoreApplication::instance();
    // `QCoreApplication` keeps a reference to `argc` and the pointer to `argv` for as long as it
    // lives, so these must be static and not locals of the call.
    static int argc = 1;
    static char nome[] = "teste-findings";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return app;
}

// Gives each test a temporary folder of its own with the patient folder ATD123 and one report in
// it. Tests add files or settings and then call `carregar`, which reads everything anew, so a
// later call sees what was written since the last one. The folder name matters: it is the
// attendance code expected when no file gives one.
class ContextoAtendimento : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may take it that the
    // folder and the report exist.
    void SetUp() override {
        nucleo();
        ASSERT_TRUE(tmp.isValid());
        pasta = tmp.path() + QStringLiteral("/ATD123");
        ASSERT_TRUE(QDir().mkpath(pasta));
        relatorio = pasta + QStringLiteral("/Laudo.rel.xml");
        escrever(relatorio, "<Relatorio/>");
    }

    // Makes the missing folders and replaces an existing file. The file is closed on return, so it
    // can be read at once. An ASSERT that fails here leaves only this function, not the test that
    // called it.
    static void escrever(const QString& caminho, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The report stays the same while the patient folder asked for may vary, even to an empty one.
    ReportAttendanceContext carregar(const QString& pastaPedido) const {
        ReportEditorRequest pedido;
        pedido.reportPath = relatorio;
        pedido.patientPath = pastaPedido;
        return ReportAttendanceContext::load(pedido, relatorio);
    }
    ReportAttendanceContext carregar() const { return carregar(pasta); }

    QTemporaryDir tmp;
    QString pasta;
    QString relatorio;
};

// One `paci.xml` and the values expected from it. The age is a text, empty when it is not known.
struct CasoPaci {
    const char* nome;
    const char* xml;
    const char* paciente;
    const char* codigo;
    const char* idade;
    bool aviso;  ///< the reading stopped with the warning note
};

// The file is written as Paci.xml here and as paci.xml in other tests; both names must be found.
TEST_F(ContextoAtendimento, PaciXmlElementosEPares) {
    // A key and value pair read later replaces the name of an element, so Bia wins over Ana. The
    // code is taken only from its element: 77 stays and the pair's 99 is ignored. When reading
    // stops inside `Nome`, code 5 from before it is kept and the age after it is lost. Born on
    // 10/05/2000, the patient is 19 on 09/05/2020 and 20 a day later, unless the file gives an age
    // itself.
    const CasoPaci casos[] = {
        {"Nome e depois Chave Paciente", "<r><Nome>Ana</Nome><Chave>Paciente</Chave><Valor> Bia </Valor></r>", "Bia",
         "ATD123", "", false},
        {"CodPaciente so como elemento",
         "<r><CodPaciente>77</CodPaciente><Chave>CodPaciente</Chave><Valor>99</Valor></r>", "", "77", "", false},
        {"Valor sem Chave ignorado", "<r><Valor>Zeca</Valor></r>", "", "ATD123", "", false},
        {"Nome com filho para a leitura", "<r><Codigo>5</Codigo><Nome><x>y</x></Nome><Idade>40</Idade></r>", "", "5",
         "", true},
        {"idade 19", "<r><DataNasc>10/05/2000</DataNasc><DataAtendimento>09/05/2020</DataAtendimento></r>", "",
         "ATD123", "19", false},
        {"idade 20", "<r><DATANASCIMENTO>10/05/2000</DATANASCIMENTO><Data>10/05/2020</Data></r>", "", "ATD123", "20",
         false},
        {"Idade do arquivo vence a data", "<r><Idade>33</Idade><DataNasc>10/05/2000</DataNasc></r>", "", "ATD123", "33",
         false},
    };
    for (const CasoPaci& caso : casos) {
        SCOPED_TRACE(caso.nome);
        escrever(pasta + QStringLiteral("/Paci.xml"), caso.xml);
        const ReportAttendanceContext c = carregar();
        EXPECT_EQ(c.patientDataFile, pasta + QStringLiteral("/Paci.xml"));
        EXPECT_EQ(c.patientName, QString::fromUtf8(caso.paciente));
        EXPECT_EQ(c.attendanceCode, QString::fromUtf8(caso.codigo));
        EXPECT_EQ(c.patientAge, QString::fromUtf8(caso.idade));
        // Only the fixed beginning of the note is looked for, as the rest depends on the error
        // met.
        const bool temAviso = !c.notes.filter(QStringLiteral("paci.xml lido com aviso: ")).isEmpty();
        EXPECT_EQ(temAviso, caso.aviso);
        QFile::remove(pasta + QStringLiteral("/Paci.xml"));
    }
}

// The age counts full years, so the day before the birthday still gives 19. A birth after the
// reference date and a birth date in another format both give an empty text.
TEST(IdadeDoNascimento, DatasEData) {
    EXPECT_EQ(ageFromBirthDate(QStringLiteral("10/05/2000"), QStringLiteral("09/05/2020")), QStringLiteral("19"));
    EXPECT_EQ(ageFromBirthDate(QStringLiteral(" 10/05/2000 "), QStringLiteral("10/05/2020")), QStringLiteral("20"));
    EXPECT_EQ(ageFromBirthDate(QStringLiteral("10/05/2030"), QStringLiteral("10/05/2020")), QString());
    EXPECT_EQ(ageFromBirthDate(QStringLiteral("2000-05-10"), QStringLiteral("10/05/2020")), QString());
    // A reference that does not parse is today.
    const QDate hoje = QDate::currentDate();
    // Exactly seven years back makes today the birthday. The age is still 7 if midnight passes
    // between this line and the call.
    const QString nasc = hoje.addYears(-7).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ageFromBirthDate(nasc, QStringLiteral("ontem")), QStringLiteral("7"));
}

TEST_F(ContextoAtendimento, SemPaciXmlPadroesENotas) {
    const ReportAttendanceContext c = carregar();
    // Nobody knows the patient: no stand-in, and no date that is not the
    // exam's (the report file's own is not).
    EXPECT_EQ(c.patientName, QString());
    EXPECT_EQ(c.indication, QString());
    // Without a code in any file, the name of the patient folder serves as the code.
    EXPECT_EQ(c.attendanceCode, QStringLiteral("ATD123"));
    EXPECT_EQ(c.attendanceDate, QString());
    // `first()` must not be called on an empty list, so this has to stop the test. The missing
    // `paci.xml` is expected as the very first note.
    ASSERT_FALSE(c.notes.isEmpty());
    EXPECT_EQ(c.notes.first(), QStringLiteral("paci.xml nao encontrado; dados do cabecalho foram inferidos."));
    EXPECT_TRUE(c.notes.contains(QStringLiteral("Nenhuma imagem local encontrada para este atendimento.")));
    EXPECT_EQ(c.clinicName, QStringLiteral("QUZ Software"));
    EXPECT_EQ(c.odontogramType, QStringLiteral("tom"));
    EXPECT_EQ(c.observationsFile, pasta + QStringLiteral("/pivex_observacoes.txt"));
    EXPECT_EQ(c.zoomOdonto, 100);
}

// Three sources in order of rank: the text in `paci.xml`, then OzraReport.json, then
// atendimento.json. Each step changes the files and loads again.
TEST_F(ContextoAtendimento, ExamesDoJsonSemRepetir) {
    // Entries are trimmed and compared without regard to case, so the second ct is dropped and the
    // first spelling stays. The number and the null are no texts and are skipped.
    escrever(pasta + QStringLiteral("/OzraReport.json"), R"({"Exames": ["CT", "  ct  ", "Pano", 3, null]})");
    EXPECT_EQ(carregar().exams, QStringLiteral("CT; Pano"));
    // The text of paci.xml wins, trimmed and not split.
    escrever(pasta + QStringLiteral("/paci.xml"), "<r><Exames> A; B </Exames></r>");
    EXPECT_EQ(carregar().exams, QStringLiteral("A; B"));
    // A file that is not JSON gives nothing, and the next file is tried.
    QFile::remove(pasta + QStringLiteral("/paci.xml"));
    // The text ends inside the array, so it does not parse. `paci.xml` had to go first, or its
    // exams would still win.
    escrever(pasta + QStringLiteral("/OzraReport.json"), "{\"Exames\": [");
    // The exams may also be spread over the objects of an array, under different keys; they are
    // joined in the order of the file.
    escrever(pasta + QStringLiteral("/atendimento.json"), R"([{"Servicos": "Tomo"}, {"NomeServico": "Pano"}])");
    EXPECT_EQ(carregar().exams, QStringLiteral("Tomo; Pano"));
}

TEST_F(ContextoAtendimento, ImagensPorTipo) {
    // The kind comes from the file name. The text file is there to be left out of the list.
    for (const char* nome : {"foto.jpg", "tomo1.png", "p0_a.jpg", "odonto.bmp", "notas.txt"})
        escrever(pasta + QLatin1Char('/') + QLatin1String(nome), "x");
    // Two folders on this system, whatever their names fold to.
    escrever(pasta + QStringLiteral("/avulsas/x.jpg"), "x");
    // This needs a file system that tells capitals apart. Elsewhere the second file would replace
    // the first, and five images would be found instead of six.
    escrever(pasta + QStringLiteral("/Avulsas/x.jpg"), "y");
    const ReportAttendanceContext c = carregar();
    QStringList rotulos;
    for (const ReportAttendanceImage& i : c.images) rotulos << i.label;
    // The images come grouped by kind, not in the order they were written, with the loose ones
    // last.
    EXPECT_EQ(rotulos, (QStringList{"Odontograma - odonto.bmp", "Panoramica - p0_a.jpg", "Tomografia - tomo1.png",
                                    "Avulsa - foto.jpg", "Avulsa - x.jpg", "Avulsa - x.jpg"}));
    ASSERT_EQ(c.images.size(), 6);
    EXPECT_EQ(c.images[0].path, pasta + QStringLiteral("/odonto.bmp"));
    // The annotations lie beside the image, with the image's own extension replaced by `.pt`.
    EXPECT_EQ(c.images[0].annotationsFile, pasta + QStringLiteral("/odonto.pt"));
    // The labels of these two are equal, so only the path tells them apart.
    EXPECT_NE(c.images[4].path, c.images[5].path);
    // A 3D in the name outweighs the Odonto at its start.
    EXPECT_EQ(imageKindFromFileName(QStringLiteral("Odonto_3D.png")), QStringLiteral("Tomografia"));
    EXPECT_EQ(imageKindFromFileName(QStringLiteral("TRAB.jpg")), QStringLiteral("Tomografia"));
}

TEST(NomeAnotacoesRelatorio, Sufixos) {
    EXPECT_EQ(reportAnnotationsFileFor(QStringLiteral("/p/Laudo.REL.XML")), QStringLiteral("/p/Laudo.pivex.pt"));
    EXPECT_EQ(reportAnnotationsFileFor(QStringLiteral("/p/Laudo.docx")), QStringLiteral("/p/Laudo.docx.pivex.pt"));
    EXPECT_EQ(reportAnnotationsFileFor(QStringLiteral("/p/Laudo.rel")), QStringLiteral("/p/Laudo.pivex.pt"));
    EXPECT_EQ(reportAnnotationsFileFor(QStringLiteral("/p/.xml")), QString());
    EXPECT_EQ(reportAnnotationsFileFor(QString()), QString());
}

TEST_F(ContextoAtendimento, ZoomsInvalidosDao100) {
    // Zero, a negative number, a word and an empty text all fall back to 100, so a zoom of 0 or
    // less never reaches the view.
    for (const char* v : {"0", "-5", "abc", ""}) {
        SCOPED_TRACE(v);
        configuracaoGlobal()->gravarValor(QStringLiteral("ZoomOdonto"), QString::fromLatin1(v), false);
        EXPECT_EQ(carregar().zoomOdonto, 100);
    }
    // Each zoom has its own setting: the two written here are taken over, and the gallery's, not
    // written in this test, stays at 100.
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomOdonto"), QStringLiteral("150"), false);
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomDocumento"), QStringLiteral("80"), false);
    const ReportAttendanceContext c = carregar();
    EXPECT_EQ(c.zoomOdonto, 150);
    EXPECT_EQ(c.zoomDocument, 80);
    EXPECT_EQ(c.zoomGallery, 100);
}

TEST_F(ContextoAtendimento, PastaVaziaDoPedidoTomaAPastaDoRelatorio) {
    escrever(pasta + QStringLiteral("/foto.jpg"), "x");
    // With no patient folder in the request, the folder of the report stands in for it, and
    // images, notes and annotations are looked for there.
    const ReportAttendanceContext c = carregar(QString());
    EXPECT_EQ(c.patientFolder, pasta);
    EXPECT_EQ(c.observationsFile, pasta + QStringLiteral("/pivex_observacoes.txt"));
    ASSERT_EQ(c.images.size(), 1);
    // The name is built from the attendance code, here the folder name, and the odontogram type.
    EXPECT_EQ(c.odontogramAnnotationsFile, pasta + QStringLiteral("/ATD123tom.pt"));
    EXPECT_FALSE(c.reportIsShared) << "without a patient every report is its own";
    EXPECT_EQ(c.reportAnnotationsFile, pasta + QStringLiteral("/Laudo.pivex.pt"));
}

// Where the findings drawn on a report for the patient are kept: beside the
// patient's own report (in the folder, below it, or in the folder an older
// save split off it), in the patient folder for any other report; and a
// patient folder that is named, even one not made yet, is never replaced
// by the folder of a report that is not the patient's.
TEST_F(ContextoAtendimento, TheFindingsOfAReportThatIsNotThePatientsStayInThePatientFolder) {
    // This folder is never created, so that the last case can show that its name alone is enough.
    const QString outra = tmp.path() + QStringLiteral("/nao-existe");
    const QString modelo = tmp.path() + QStringLiteral("/dados/Impressao/Laudo.rel");
    // ATD1234 begins with the same letters as ATD123 but belongs to another patient, so comparing
    // the start of the path is not enough. ATD123_imagens, on the other hand, counts as the
    // patient's own. For a shared report the file goes to rep/pivex_template in the patient folder
    // and keeps only the report's base name.
    const struct Caso {
        const char* nome;
        QString relatorio, pastaPedida, pastaPaciente;
        bool compartilhado;
        QString anotacoes;
    } casos[] = {
        {"own report", relatorio, pasta, pasta, false, pasta + QStringLiteral("/Laudo.pivex.pt")},
        {"below the patient folder", pasta + QStringLiteral("/rep/Sub.rel.xml"), pasta, pasta, false,
         pasta + QStringLiteral("/rep/Sub.pivex.pt")},
        {"split case folder", pasta + QStringLiteral("_imagens/Laudo_01.rel.xml"), pasta, pasta, false,
         pasta + QStringLiteral("_imagens/Laudo_01.pivex.pt")},
        {"shared template", modelo, pasta, pasta, true, pasta + QStringLiteral("/rep/pivex_template/Laudo.pivex.pt")},
        {"a folder named alike", tmp.path() + QStringLiteral("/ATD1234/Laudo.rel.xml"), pasta, pasta, true,
         pasta + QStringLiteral("/rep/pivex_template/Laudo.pivex.pt")},
        {"patient folder not made yet", modelo, outra, outra, true,
         outra + QStringLiteral("/rep/pivex_template/Laudo.pivex.pt")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // This makes the folders of the report, but not the patient folder asked for in the last
        // case.
        escrever(c.relatorio, "<Relatorio/>");
        ReportEditorRequest pedido;
        pedido.reportPath = c.relatorio;
        pedido.patientPath = c.pastaPedida;
        const ReportAttendanceContext ctx = ReportAttendanceContext::load(pedido, c.relatorio);
        EXPECT_EQ(ctx.reportIsShared, c.compartilhado);
        EXPECT_EQ(ctx.reportAnnotationsFile, c.anotacoes);
        // The two free functions work out the answer without loading a record and must agree with
        // it.
        EXPECT_EQ(patientAnnotationsFileFor(c.relatorio, c.pastaPedida), c.anotacoes);
        EXPECT_EQ(reportBelongsToPatient(c.relatorio, c.pastaPedida), !c.compartilhado);
        EXPECT_EQ(ctx.patientFolder, c.pastaPaciente);
        EXPECT_EQ(ctx.observationsFile, c.pastaPaciente + QStringLiteral("/pivex_observacoes.txt"));
        // The slash is part of the comparison, as a folder that merely begins with the same name
        // would pass without it.
        EXPECT_TRUE(ctx.odontogramAnnotationsFile.startsWith(c.pastaPaciente + QLatin1Char('/')))
            << ctx.odontogramAnnotationsFile.toStdString();
    }
    // Loading only works out paths; the folder may be made no earlier than the first write.
    EXPECT_FALSE(QFileInfo::exists(outra)) << "nothing was written";
}

TEST_F(ContextoAtendimento, OdontogramaBaseSemAnotacoesEsvazia) {
    // Without a base image the built name stays, with its note.
    ReportAttendanceContext c = carregar();
    EXPECT_EQ(c.odontogramAnnotationsFile, pasta + QStringLiteral("/ATD123tom.pt"));
    EXPECT_TRUE(c.notes.contains(QStringLiteral("Odontograma base nao encontrado no caminho configurado.")));

    const QString base = tmp.path() + QStringLiteral("/odonto");
    escrever(base + QStringLiteral("/tom/imgMaior.jpg"), "x");
    // The setting is read during the load, so it must be written before the next `carregar`.
    configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoOdontograma"), base, false);
    c = carregar();
    EXPECT_EQ(c.odontogramFolder, base);
    EXPECT_EQ(c.odontogramImage, base + QStringLiteral("/tom/imgMaior.jpg"));
    // Once a base image is found, a name whose file does not exist is cleared. Without a base
    // image, as above, the built name stays.
    EXPECT_TRUE(c.odontogramAnnotationsFile.isEmpty());

    escrever(pasta + QStringLiteral("/ATD123tom.pt"), "x");
    // With the file in place the same name is kept.
    EXPECT_EQ(carregar().odontogramAnnotationsFile, pasta + QStringLiteral("/ATD123tom.pt"));
    // The png comes before the jpg in the same folder.
    escrever(base + QStringLiteral("/tom/imgMaior.png"), "x");
    // Both images exist now and the png is chosen. The type is given in capitals, yet the folder
    // `tom` is found.
    EXPECT_EQ(findOdontogramImage(base, QStringLiteral("TOM")), base + QStringLiteral("/tom/imgMaior.png"));
    EXPECT_EQ(findOdontogramImage(base, QString()), QString());
}

// Each step adds a source that outranks those before it, while the earlier ones stay in place.
// This shows the order of rank: older installation, setting, data folder.
TEST_F(ContextoAtendimento, OdontogramasDoProgramaSoSemOutraPasta) {
    // The data folder's own odontograms, last after the older installation
    // and the setting.
    const QString dados = QDir::cleanPath(caminhoDados(QStringLiteral("odontograma")));
    // The folder is called tomografico here, not tom as in the other places, and must be found all
    // the same.
    escrever(dados + QStringLiteral("/tomografico/imgMaior.png"), "x");
    ReportAttendanceContext c = carregar();
    EXPECT_EQ(c.odontogramFolder, dados);
    EXPECT_EQ(c.odontogramImage, dados + QStringLiteral("/tomografico/imgMaior.png"));

    const QString base = tmp.path() + QStringLiteral("/odonto");
    escrever(base + QStringLiteral("/tom/imgMaior.jpg"), "x");
    configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoOdontograma"), base, false);
    EXPECT_EQ(carregar().odontogramFolder, base);
    // The setting still names a valid folder at this point, and the older installation's folder
    // wins over it.
    const QString antigo = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/odontograma"));
    escrever(antigo + QStringLiteral("/tom/imgMaior.png"), "x");
    c = carregar();
    EXPECT_EQ(c.odontogramFolder, QFileInfo(antigo).absoluteFilePath());
    EXPECT_EQ(c.odontogramImage, QFileInfo(antigo + QStringLiteral("/tom/imgMaior.png")).absoluteFilePath());
}

// The code is kept as the file gives it, but the file name built from it must not lead out of the
// patient folder. Joined unchanged, ../../x followed by the type would point two levels up.
TEST_F(ContextoAtendimento, CodigoHostilFicaNaPasta) {
    escrever(pasta + QStringLiteral("/paci.xml"), "<r><Codigo>../../x</Codigo></r>");
    const ReportAttendanceContext c = carregar();
    EXPECT_EQ(c.attendanceCode, QStringLiteral("../../x"));
    // An empty name would make the two path checks below say nothing about the code.
    ASSERT_FALSE(c.odontogramAnnotationsFile.isEmpty());
    EXPECT_EQ(QFileInfo(c.odontogramAnnotationsFile).absolutePath(), pasta);
    EXPECT_TRUE(ozra::plataforma::caminhoDentroDe(pasta, c.odontogramAnnotationsFile));
}

// Each entry holds a DICOM tag, its name and its value. The summary is written with the program's
// own writer, so the test follows its format without repeating it.
TEST_F(ContextoAtendimento, ValoresDicomDoResumoGravado) {
    ResumoDicom resumo;
    resumo.append({QStringLiteral("0008,0070"), QStringLiteral("Manufacturer"), QStringLiteral("Acme")});
    resumo.append({QStringLiteral("0008,1090"), QStringLiteral("Model"), QStringLiteral("CB-9")});
    resumo.append({QStringLiteral("0018,0060"), QStringLiteral("KVP"), QStringLiteral("90")});
    resumo.append({QStringLiteral("0018,0050"), QStringLiteral("Slice Thickness"), QStringLiteral("0.25")});
    ASSERT_TRUE(salvarResumoDicom(resumo, pasta + QStringLiteral("/Dicom.xml")));
    const ReportAttendanceContext c = carregar();
    EXPECT_EQ(c.dicomSummaryFile, pasta + QStringLiteral("/Dicom.xml"));
    EXPECT_EQ(c.dicomManufacturer, QStringLiteral("Acme"));
    EXPECT_EQ(c.dicomModel, QStringLiteral("CB-9"));
    EXPECT_EQ(c.dicomKvp, QStringLiteral("90"));
    EXPECT_EQ(c.dicomSliceThickness, QStringLiteral("0.25"));
    // The summary has no entry for the tube current, so the field stays empty and gets no default.
    EXPECT_TRUE(c.dicomTubeCurrent.isEmpty());
    EXPECT_FALSE(c.notes.contains(
        QStringLiteral("dicom.xml nao encontrado; tomografia sera localizada apenas por arquivos locais.")));
}

TEST_F(ContextoAtendimento, ClinicaECarimboDasConfiguracoes) {
    // The blanks around the name are there to be trimmed on loading.
    configuracaoGlobal()->gravarValor(QStringLiteral("NomeClinica"), QStringLiteral("  Clinica Sorriso "), false);
    const QString carimbos = tmp.path() + QStringLiteral("/carimbos");
    QDir().mkpath(carimbos);
    // The stamp folder from Pivex.ini, written in the Windows code page.
    escrever(configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini")),
             QByteArray("[Geral]\r\nNome=Cl\xednica\r\ncaminhocarimbo = ") + carimbos.toUtf8() + "\r\n");
    const ReportAttendanceContext c = carregar();
    EXPECT_EQ(c.clinicName, QStringLiteral("Clinica Sorriso"));
    // The loaded record and the global configuration must find the same stamp folder in the INI.
    EXPECT_EQ(c.stampFolder, carimbos);
    // The single byte ED is an accented i in Windows-1252 and no valid UTF-8 when an n follows it.
    // The key is found although the file writes it with a capital.
    EXPECT_EQ(readPivexIniValue(QStringLiteral("nome")), QStringLiteral("Cl\u00ednica"));
    EXPECT_EQ(configuracaoGlobal()->caminhoCarimbo(), carimbos);
}

TEST(ValorPivexIni, Utf8OuWindows1252) {
    // The same letter is given once as the two bytes of UTF-8 and once as the single byte of
    // Windows-1252; both must read as the same text.
    EXPECT_EQ(valorPivexIni(QByteArray("A=Cl\xc3\xadnica\n"), QStringLiteral("a")), QStringLiteral("Cl\u00ednica"));
    EXPECT_EQ(valorPivexIni(QByteArray("A=Cl\xednica\n"), QStringLiteral("a")), QStringLiteral("Cl\u00ednica"));
    // A line whose "=" is its first character has no key; the first match wins.
    EXPECT_EQ(valorPivexIni(QByteArray("=x\n[s]\nb = 1\nB=2\n"), QStringLiteral("b")), QStringLiteral("1"));
    // An empty key must not match the line that has nothing before its equals sign.
    EXPECT_EQ(valorPivexIni(QByteArray("=x\n"), QString()), QString());
    // The stamp folder's line in any case, in any section, blanks around "=".
    const struct {
        const char* arquivo;
        const char* esperado;
    } casos[] = {
        {"CaminhoCarimbo = D:/Carimbos/\r\n", "D:/Carimbos/"},
        {"[Outra]\r\n  CAMINHOCARIMBO\t=\tD:/Carimbos/  \r\n", "D:/Carimbos/"},
        {"[Pivex]\ncaminhocarimbo=D:/A\n[Mais]\nCaminhoCarimbo=D:/B\n", "D:/A"},
        {"= CaminhoCarimbo = D:/X\n", ""},
        {"CaminhoCarimboX = D:/X\n", ""},
    };
    for (const auto& k : casos)
        EXPECT_EQ(valorPivexIni(QByteArray(k.arquivo), QStringLiteral("CaminhoCarimbo")), QLatin1String(k.esperado))
            << k.arquivo;
}

TEST(ValorPivexIni, AMissingFileGivesNothingAndTheStampFolderLosesItsTrailingSlash) {
    // This test does not use the fixture, so it has to provide the application object itself.
    nucleo();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString ini = c->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini"));
    QFile::remove(ini);
    // The setting outranks the INI, so it must be blank for the file to decide.
    c->gravarValor(QStringLiteral("CaminhoCarimbo"), QString(), false);
    EXPECT_EQ(readPivexIniValue(QStringLiteral("CaminhoCarimbo")), QString());
    EXPECT_EQ(c->caminhoCarimbo(), QString());
    QDir().mkpath(QFileInfo(ini).absolutePath());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CaminhoCarimbo = D:/Carimbos/\r\n");
    f.close();
    // The slash is gone, but the path is still the one written in the file, not one mapped to this
    // machine.
    EXPECT_EQ(c->caminhoCarimbo(), QStringLiteral("D:/Carimbos"));
    // The setting comes first, trimmed, its trailing separators gone too.
    c->gravarValor(QStringLiteral("CaminhoCarimbo"), QStringLiteral(" /srv/carimbos\\/ "), false);
    // The value ends in a backslash, a slash and a blank, so more than one separator has to be
    // removed, of either kind.
    EXPECT_EQ(c->caminhoCarimbo(), QStringLiteral("/srv/carimbos"));
    // The configuration and the INI outlive this test, so both are emptied again for those that
    // run after it.
    c->gravarValor(QStringLiteral("CaminhoCarimbo"), QString(), false);
    QFile::remove(ini);
}

}  // namespace

// Who the patient of a report is: DICOM person names, the dates the records
// write, the phrases an unknown value takes away (plain text and HTML), and
// the patient of a case folder and of the open study, field by field from
// the patient record, else from the study's DICOM attributes.
#include "stores/DadosPaciente.h"

#include "AmbienteDicom.h"
#include "ApoioCasos.h"
#include "stores/DicionarioPaciente.h"
#include "stores/ResumoDicom.h"
#include "support/PacienteCaso.h"

using ozra::teste::gravarArquivo;
using ozra::teste::PacienteCaso;

namespace {

class DadosPacienteTeste : public AmbienteDicom {};

/// The four fields as one line, for compact comparisons.
std::string campos(const DadosPaciente& d) {
    return QStringLiteral("%1|%2|%3|%4")
        .arg(d.nome, d.indicacao, d.nascimento.toString(QStringLiteral("dd/MM/yyyy")),
             d.exame.toString(QStringLiteral("dd/MM/yyyy")))
        .toStdString();
}

}  // namespace

TEST(DadosPaciente, DicomNamesReadAsAPersonsNameAndDatesInEveryFormTheRecordsWrite) {
    const std::pair<const char*, const char*> nomes[] = {
        {"Quelbrant^Ysolde", "Ysolde Quelbrant"},
        {"SILVA^JOAO^^^", "JOAO SILVA"},
        {"Campos^Lia^Maria^Dra.^Jr.", "Dra. Lia Maria Campos Jr."},
        {"Yamada^Tarou=\xe5\xb1\xb1\xe7\x94\xb0^\xe5\xa4\xaa\xe9\x83\x8e", "Tarou Yamada"},
        {" Silva_Joao ", "Silva Joao"},
        {"Ana  Lima", "Ana Lima"},
        {"^", ""},
        {"", ""},
    };
    for (const auto& [dicom, pessoa] : nomes)
        EXPECT_EQ(nomePessoaDicom(QString::fromUtf8(dicom)), QString::fromUtf8(pessoa)) << dicom;

    const std::pair<const char*, QDate> datas[] = {
        {"12/03/2024", QDate(2024, 3, 12)},
        {"12/03/2024 10:15", QDate(2024, 3, 12)},
        {"20240312", QDate(2024, 3, 12)},
        {"2024-03-12", QDate(2024, 3, 12)},
        {"2024.03.12", QDate(2024, 3, 12)},
        {" 20240312 ", QDate(2024, 3, 12)},
        {"31/02/2024", QDate()},
        {"//", QDate()},
        {"", QDate()},
        {"ontem", QDate()},
    };
    for (const auto& [texto, data] : datas) EXPECT_EQ(lerDataPaciente(QLatin1String(texto)), data) << texto;

    // The age on the exam date; none without a birth date or before it.
    DadosPaciente d;
    d.nascimento = QDate(1987, 2, 14);
    d.exame = QDate(2024, 2, 13);
    EXPECT_EQ(d.idade(), QStringLiteral("36"));
    d.exame = QDate(2024, 2, 14);
    EXPECT_EQ(d.idade(), QStringLiteral("37"));
    d.exame = QDate(1980, 1, 1);
    EXPECT_EQ(d.idade(), QString());
    d.nascimento = QDate();
    EXPECT_EQ(d.idade(), QString());
}

TEST(DadosPaciente, AnUnknownValueTakesItsWholePhraseWithIt) {
    const struct {
        const char* texto;
        const char* esperado;
        bool html;
    } casos[] = {
        // The shipped template's header and footer.
        {"Idade: =Idade anos", "", false},
        {"Paciente: =Nome", "", false},
        {"Documento gerado pelo Ozra Dx Viewer. Atendimento de =DataAtendimento.",
         "Documento gerado pelo Ozra Dx Viewer.", false},
        {"Atendimento de =DataAtendimento. Documento gerado.", "Documento gerado.", false},
        // Lines: a whole line goes with its line break.
        {"Paciente: Ana\nIdade: =Idade anos\nFim", "Paciente: Ana\nFim", false},
        {"Paciente: Ana\nIdade: =Idade anos", "Paciente: Ana", false},
        {"Idade: =idade anos\nFim", "Fim", false},
        // Fields side by side: two blanks, a tab or a bar part them.
        {"Paciente: Ana  Idade: =Idade anos", "Paciente: Ana", false},
        {"Idade: =Idade anos  Paciente: Ana", "Paciente: Ana", false},
        {"Paciente: Ana\tIdade: =Idade anos", "Paciente: Ana", false},
        {"Ana | Idade: =Idade anos | Dr. X", "Ana | Dr. X", false},
        {"Ana; idade =Idade; sexo F", "Ana; sexo F", false},
        // HTML: tags stay, inline ones let the phrase run through them.
        {"<p>Paciente: Ana</p><p>Idade: [Idade] anos</p>", "<p>Paciente: Ana</p><p></p>", true},
        {"<p><span>Idade: </span><b>[Idade]</b> anos</p>", "<p><span></span><b></b></p>", true},
        {"<p>Ana tem [Idade] anos. Veio hoje.</p>", "<p>Veio hoje.</p>", true},
        {"<p>Ana &amp; Cia; [Idade] anos</p>", "<p></p>", true},
        {"<p title=\"[Idade]\">Ana</p>", "<p title=\"[Idade]\">Ana</p>", true},
        // Nothing to take away.
        {"Sem marcadores.", "Sem marcadores.", false},
    };
    for (const auto& c : casos) {
        const QStringList marcadores =
            c.html ? QStringList{QStringLiteral("[Idade]")}
                   : QStringList{QStringLiteral("=Idade"), QStringLiteral("=Nome"), QStringLiteral("=DataAtendimento")};
        EXPECT_EQ(removerFrasesComMarcadores(QString::fromUtf8(c.texto), marcadores, c.html,
                                             c.html ? Qt::CaseSensitive : Qt::CaseInsensitive),
                  QString::fromUtf8(c.esperado))
            << c.texto;
    }
}

TEST(DadosPaciente, TheReportsFieldsAreFilledAndAnUnknownOneLeavesNothingDangling) {
    DadosPaciente d;
    d.nome = QStringLiteral("Ysolde Quelbrant");
    d.indicacao = QStringLiteral("Dr. Ines Drummond");
    d.nascimento = QDate(1987, 2, 14);
    d.exame = QDate(2024, 3, 12);
    const QString formato = configuracaoGlobal()->formatoData;
    const struct {
        const char* formato;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"dd/MM/yyyy", "Paciente: =Nome", "Paciente: Ysolde Quelbrant"},
        {"dd/MM/yyyy", "Idade: =IDADE anos", "Idade: 37 anos"},
        {"dd/MM/yyyy", "Data do exame: =DataAtendimento", "Data do exame: 12/03/2024"},
        {"MM/dd/yyyy", "Data do exame: =DataAtendimento", "Data do exame: 03/12/2024"},
        {"dd/MM/yyyy", "Indicação: =Indicacao. Fim.", "Indicação: Dr. Ines Drummond. Fim."},
    };
    for (const auto& c : casos) {
        configuracaoGlobal()->formatoData = QLatin1String(c.formato);
        EXPECT_EQ(preencherCamposPaciente(QString::fromUtf8(c.texto), d), QString::fromUtf8(c.esperado)) << c.texto;
    }
    configuracaoGlobal()->formatoData = formato;
    // A value inserted never ends the phrase of a later unknown one.
    DadosPaciente semIdade = d;
    semIdade.nascimento = QDate();
    EXPECT_EQ(preencherCamposPaciente(QStringLiteral("Paciente: =Nome. Idade: =Idade anos."), semIdade),
              QStringLiteral("Paciente: Ysolde Quelbrant."));
    EXPECT_EQ(preencherCamposPaciente(QStringLiteral("Atendimento de =DataAtendimento."), DadosPaciente()), QString());
}

TEST_F(DadosPacienteTeste, ACaseFolderGivesThePatientRecordFieldByFieldElseTheStudysDicom) {
    const QString raiz = ozra::teste::pastaPessoal() + QStringLiteral("/casos");
    // The record left empty: everything from the series' headers.
    const PacienteCaso vazio = PacienteCaso::gravar(raiz, QStringLiteral("Vazio"), false);
    const std::optional<DadosPaciente> doDicom = dadosPacientePasta(vazio.caso);
    ASSERT_TRUE(doDicom);
    EXPECT_EQ(campos(*doDicom), "Ysolde Quelbrant|Ines Drummond|14/02/1987|12/03/2024");
    // The record filled: it wins wherever it holds the field.
    const PacienteCaso cheio = PacienteCaso::gravar(raiz, QStringLiteral("Cheio"), true);
    const std::optional<DadosPaciente> doRegistro = dadosPacientePasta(cheio.caso);
    ASSERT_TRUE(doRegistro);
    EXPECT_EQ(campos(*doRegistro), "Ysolde Quelbrant Prado|Dra. Lia Campos|20/06/1985|15/03/2024");

    // A name the viewer copied from DICOM into the record, and a summary
    // beside it: the record's caret form as a person's name, the rest
    // from the summary (which spares reading the series).
    RegistroCaso caso;
    caso.setNome(QStringLiteral("Quelbrant^Ysolde"));
    ListasPontos listas;
    ASSERT_TRUE(salvarCaso(QDir(vazio.caso).filePath(QStringLiteral("paciente.cef")), listas, caso));
    ASSERT_TRUE(salvarResumoDicom({{"0008,0020", "Study Date", "01/04/2024"}, {"0010,0030", "Birth", "02/05/1990"}},
                                  QDir(vazio.caso).filePath(QStringLiteral("Dicom.xml"))));
    const std::optional<DadosPaciente> mudado = dadosPacientePasta(vazio.caso);
    ASSERT_TRUE(mudado);
    EXPECT_EQ(campos(*mudado), "Ysolde Quelbrant||02/05/1990|01/04/2024") << "the folder read again once it changed";

    // The dictionary of an anonymous hand-off comes before the record.
    RegistroCaso anonimo;
    anonimo.setNome(QStringLiteral("Anonimo"));
    RegistroCaso::definirTexto(anonimo.indicacao, QStringLiteral("OzraDxViewer"));
    gravarArquivo(QDir(cheio.caso).filePath(QStringLiteral("paci.xml")),
                  dicionarioChaveValor(camposDicionarioPaciente(anonimo, cheio.caso, QStringLiteral("x"), false)));
    EXPECT_EQ(campos(*dadosPacientePasta(cheio.caso)), "Anonimo|OzraDxViewer|20/06/1985|15/03/2024");

    // A folder of no patient: none, and the open study is not asked.
    const QString nada = raiz + QStringLiteral("/Impressao");
    QDir().mkpath(nada);
    gravarArquivo(nada + QStringLiteral("/Laudo.rel.xml"), "<RelatorioQUZ/>");
    EXPECT_FALSE(dadosPacientePasta(nada));
    EXPECT_FALSE(dadosPacientePasta(QString()));
    EXPECT_FALSE(pacienteDoCaso(nada)) << "no study open, no patient there";
}

TEST_F(DadosPacienteTeste, TheOpenStudysPatientForItsOwnFoldersAndAnotherFoldersForThatOne) {
    const QString raiz = ozra::teste::pastaPessoal() + QStringLiteral("/casos");
    const PacienteCaso outro = PacienteCaso::gravar(raiz, QStringLiteral("Outro"), true);
    EstudoTeste e;
    e.caso.limpar();
    RegistroCaso::definirTexto(e.caso.dataAtend, QStringLiteral("05/06/2023"));
    e.dados.adotarResumoDicom({{"0010,0010", "Patient's Name", "Lima^Ana"},
                               {"0010,0030", "Patient's Birth Date", "10/10/2000"},
                               {"0008,0020", "Study Date", "01/01/2023"}});
    for (const QString& pasta : {QString(), e.estudo.pastaCaso, e.estudo.pastaEstudo}) {
        const std::optional<DadosPaciente> d = pacienteDoCaso(pasta);
        ASSERT_TRUE(d) << pasta.toStdString();
        EXPECT_EQ(campos(*d), "Ana Lima||10/10/2000|05/06/2023") << pasta.toStdString();
        EXPECT_EQ(d->idade(), QStringLiteral("22"));
    }
    EXPECT_EQ(campos(*pacienteDoCaso(outro.caso)), "Ysolde Quelbrant Prado|Dra. Lia Campos|20/06/1985|15/03/2024");
    // A folder of no patient falls back on the open study.
    const QString nada = raiz + QStringLiteral("/Impressao");
    QDir().mkpath(nada);
    EXPECT_EQ(campos(*pacienteDoCaso(nada)), "Ana Lima||10/10/2000|05/06/2023");
}

// The values a generated document is given: the placeholders of a model
// and of the blank document, and the AI panel's context text.
#include "app/CConfiguracaoGlobal.h"
#include "reports/ui/DocumentoGerado.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

// Fills the name, the clinic and the DICOM fields with distinct values, so a swapped pair shows up
// in a comparison. The name carries markup characters on purpose: the map must hand them on raw.
ReportAttendanceContext contexto() {
    ReportAttendanceContext c;
    c.patientName = QStringLiteral("Ana <b> & Cia");
    c.attendanceDate = QStringLiteral("03/04/2024");
    c.indication = QStringLiteral("Dr. X");
    // Age is the one field left empty here; its key still counts in the map, but the context text
    // drops its line.
    c.patientAge = QString();
    c.exams = QStringLiteral("Tomografia");
    c.clinicName = QStringLiteral("Clinica Sorriso");
    c.dicomKvp = QStringLiteral("90");
    c.dicomSliceThickness = QStringLiteral("0.3");
    c.dicomTubeCurrent = QStringLiteral("8");
    c.dicomManufacturer = QStringLiteral("Fabricante");
    c.dicomModel = QStringLiteral("Modelo");
    c.dicomAcquisitionDate = QStringLiteral("20240403");
    return c;
}

}  // namespace

TEST(DocumentoGerado, AModelGetsFourteenKeysTheBlankDocumentEightAndTheValuesStayPlainText) {
    // The clock is passed in, so HoraAtend can be checked exactly: QTime(14, 5) gives "14:05".
    const QDateTime agora(QDate(2024, 4, 3), QTime(14, 5));
    const QString falado = QStringLiteral("a < b\nc");
    const QMap<QString, QString> modelo = placeholdersDocumento(contexto(), true, falado, agora);
    // Seven general keys, six DICOM keys and LaudoFalado make 14; the empty age is among the
    // seven.
    EXPECT_EQ(modelo.size(), 14);
    EXPECT_EQ(modelo.value(QStringLiteral("NomePaciente")), QStringLiteral("Ana <b> & Cia")) << "escaped by the merge";
    EXPECT_EQ(modelo.value(QStringLiteral("HoraAtend")), QStringLiteral("14:05"));
    EXPECT_EQ(modelo.value(QStringLiteral("LaudoFalado")), falado);
    EXPECT_EQ(modelo.value(QStringLiteral("DicomKVP")), QStringLiteral("90"));
    // The DICOM texts without the padding space the files carry.
    ReportAttendanceContext acolchoado = contexto();
    // DICOM pads text to an even length: "Fantasma CBCT" has 13 characters, so a file holds 14,
    // the last a space.
    acolchoado.dicomModel = QStringLiteral("Fantasma CBCT ");
    acolchoado.dicomSliceThickness = QStringLiteral("1.5 ");
    const QMap<QString, QString> semEspaco = placeholdersDocumento(acolchoado, true, falado, agora);
    EXPECT_EQ(semEspaco.value(QStringLiteral("DicomModelo")), QStringLiteral("Fantasma CBCT"));
    EXPECT_EQ(semEspaco.value(QStringLiteral("DicomEspessuraCorte")), QStringLiteral("1.5"));
    const QMap<QString, QString> branco = placeholdersDocumento(contexto(), false, falado, agora);
    // The same context without the six DICOM keys: 14 - 6 = 8, with the dictation still among
    // them.
    EXPECT_EQ(branco.size(), 8);
    for (const QString& k : branco.keys()) EXPECT_FALSE(k.startsWith(QLatin1String("Dicom"))) << k.toStdString();
    // Without a spoken report there is no such key.
    EXPECT_FALSE(
        placeholdersDocumento(contexto(), true, QStringLiteral(" \n"), agora).contains(QStringLiteral("LaudoFalado")));

    // Missing name, indication and date stay empty, keys and all: no
    // stand-in and no date that is not the exam's (the merge leaves their
    // phrases out).
    const QMap<QString, QString> vazio = placeholdersDocumento(ReportAttendanceContext(), true, QString(), agora);
    // The key is checked apart from its value, because QMap::value also returns an empty string
    // for a key that is absent.
    for (const char* chave : {"NomePaciente", "NomeIndicacao", "DataAtend"}) {
        EXPECT_TRUE(vazio.contains(QLatin1String(chave))) << chave;
        EXPECT_EQ(vazio.value(QLatin1String(chave)), QString()) << chave;
    }
}

TEST(DocumentoGerado, TheContextTextListsTheFilledKeysInOrderAndTheDictationLast) {
    // The language is global state and decides the heading expected below. It is put back at the
    // end; the checks between are EXPECTs, so a failed one does not skip that.
    const QString idiomaAntes = configuracaoGlobal()->idioma;
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    QMap<QString, QString> p = placeholdersDocumento(contexto(), true, QStringLiteral("dente onze"),
                                                     QDateTime(QDate(2024, 4, 3), QTime(9, 0)));
    // The value is not empty, so this key can only be left out because of its name.
    p.insert(QStringLiteral("__QUZ_SEM_CABECALHO_RODAPE"), QStringLiteral("1"));
    // QMap iterates by ascending key, hence the alphabetical order expected below. Each value here
    // is a single line, so the split yields one entry per key, then the heading and the dictation.
    const QStringList linhas = textoContextoDocumento(p, QStringLiteral("dente onze")).split(QLatin1Char('\n'));
    EXPECT_EQ(linhas,
              (QStringList{"DataAtend: 03/04/2024", "DicomCorrenteTubo: 8", "DicomDataAquisicao: 20240403",
                           "DicomEspessuraCorte: 0.3", "DicomFabricante: Fabricante", "DicomKVP: 90",
                           "DicomModelo: Modelo", "Exames: Tomografia", "HoraAtend: 09:00",
                           "NomeClinica: Clinica Sorriso", "NomeIndicacao: Dr. X", "NomePaciente: Ana <b> & Cia",
                           "Texto ditado pelo profissional durante o atendimento:", "dente onze"}))
        << "an empty age is left out, and so are the hidden key and the spoken report's own key";
    // With an empty dictation the heading goes too, and no line break trails the last key.
    EXPECT_EQ(textoContextoDocumento({{QStringLiteral("A"), QStringLiteral("1")}}, QString()), QStringLiteral("A: 1"));
    configuracaoGlobal()->idioma = idiomaAntes;
}

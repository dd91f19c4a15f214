// The binary case file "paciente.cef": the file the program writes against
// a fixture made from the file layout, the older versions, damaged files.
#include "app/ListasPontos.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"

#include "ApoioArmazens.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

// Fixtures are only read; tests that need a damaged file write their copy under HOME.
QString fixture(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/casos/") + QLatin1String(nome);
}

/// Point lists that free their records.
struct Listas : ListasPontos {
    // The lists are prepared the same way as those of an open study, before any record is added.
    Listas() { iniciarRegistroListas(this); }
    // The lists hold plain pointers, from ponto or from carregarCaso, and nothing else in these
    // tests frees them.
    ~Listas() {
        qDeleteAll(lista1);
        qDeleteAll(lista2);
    }
};

// The caller owns the result, here by appending it to a Listas. The first three coordinates and
// the second three are set by separate calls, and the id, name, side and caption size are set on
// their own afterwards.
RegistroPonto* ponto(double x, double y, double z, double x2, double y2, double z2, int tipo, int id,
                     const QString& nome, int lado, double fonte) {
    auto* r = new RegistroPonto();
    definirPonto(r, x, y, z);
    r->definir(x2, y2, z2, tipo);
    r->id = id;
    r->setNome(nome);
    r->lado = lado;
    r->tamanhoFonteLegenda = fonte;
    return r;
}

/// The case of the "versao5" fixture, built field by field.
void casoDaFixture(RegistroCaso& c, Listas& l) {
    // Clears the record first, because it is later compared byte by byte and leftovers behind a
    // short text would count as a difference.
    c.limpar();
    RegistroCaso::definirTexto(c.nome, QStringLiteral("Caso Teste"));
    c.angx = 1.5;
    c.angy = -2.25;
    c.angz = 30;
    // Fills `paciente`, not the `nome` set above; the tests read this text back from `paciente`.
    c.setNome(QString::fromUtf8("João da Silva"));
    RegistroCaso::definirTexto(c.dataNasc, QStringLiteral("25/12/1980"));
    c.sexo = 'F';
    RegistroCaso::definirTexto(c.indicacao, QString::fromUtf8("Dr. Müller & <Co>"));
    RegistroCaso::definirTexto(c.dataAtend, QStringLiteral("03/04/2024 10:15"));
    c.idRaca = 2;
    c.seqAtend = 12345;
    RegistroCaso::definirTexto(c.aparelho, QStringLiteral("Scanner X"));
    c.centrox = 100.5;
    c.centroy = 120.25;
    c.centroz = 80.125;
    RegistroCaso::definirTexto(c.clinica, QString::fromUtf8("Clínica Sorriso"));
    RegistroCaso::definirTexto(c.idclinica, QStringLiteral("12345678"));
    RegistroCaso::definirTexto(c.uuid, QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    l.lista1.append(ponto(1, 2, 3, 1, 2, 3, 6, 101, QStringLiteral("Sela"), 1, 0));
    // The one record whose second point differs from its first, so swapped coordinates would show;
    // it also carries an accented name and a caption size.
    l.lista1.append(ponto(10, 20, 30, 40, 50, 60, 1, 248, QString::fromUtf8("Medida ç"), 3, 14.5));
    l.lista2.append(ponto(5, 6, 7, 5, 6, 7, 0, 0, QString(), 4, 0));
}

// Compares the serialised records, which covers their whole stored layout. The size check comes
// first so that b[i] stays in range; when it fails, only this helper returns and the calling test
// goes on.
void esperarPontosIguais(const QList<RegistroPonto*>& a, const QList<RegistroPonto*>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->paraBytes(), b[i]->paraBytes()) << "record " << i;
}

}  // namespace

TEST(ArquivoCaso, WritesTheFileOfTheLayoutAndReadsItBack) {
    RegistroCaso caso;
    Listas listas;
    casoDaFixture(caso, listas);
    const QString arquivo = QDir::home().filePath(QStringLiteral("caso/paciente.cef"));
    QDir().mkpath(QFileInfo(arquivo).path());
    ASSERT_TRUE(salvarCaso(arquivo, listas, caso));
    // Compares with a stored file and not just with what the reader returns, since a mistake made
    // alike in writing and reading would cancel out in a round trip.
    EXPECT_EQ(lerArquivo(arquivo), lerArquivo(fixture("caso_v5.cef")));

    RegistroCaso lido;
    Listas lidas;
    carregarCaso(arquivo, &lido, &lidas);
    EXPECT_EQ(lido.paraBytes(), caso.paraBytes());
    // The record takes 584 bytes. The 163 from offset 421 to its end must be zero, and as the
    // comparison includes the length, it also pins the size of the record.
    EXPECT_EQ(lido.paraBytes().mid(421), QByteArray(163, '\0'));
    esperarPontosIguais(lidas.lista1, listas.lista1);
    esperarPontosIguais(lidas.lista2, listas.lista2);
    EXPECT_EQ(RegistroCaso::texto(lido.paciente), QString::fromUtf8("João da Silva"));
    EXPECT_DOUBLE_EQ(lidas.lista1[1]->tamanhoFonteLegenda, 14.5);
}

TEST(ArquivoCaso, EmptyListsMakeAFileOf648Bytes) {
    RegistroCaso caso;
    Listas listas;
    const QString arquivo = QDir::home().filePath(QStringLiteral("paciente.cef"));
    ASSERT_TRUE(salvarCaso(arquivo, listas, caso));
    const QByteArray b = lerArquivo(arquivo);
    // A header of 56 bytes and the record of 584 end at 640; two counts of 4 bytes each make 648.
    ASSERT_EQ(b.size(), 648);
    // The version text sits at offset 4 and fills 8 bytes with its terminator; the 44 bytes after
    // it complete the header.
    EXPECT_EQ(b.mid(4, 8), QByteArray("versao5\0", 8));
    EXPECT_EQ(b.mid(12, 44), QByteArray(44, '\0'));
    EXPECT_EQ(b.mid(640), QByteArray(8, '\0'));
}

TEST(ArquivoCaso, OlderVersionsReadAsTheirLayoutSays) {
    struct Esperado {
        const char* arquivo;
        const char* paciente;
        const char* clinica;
        const char* idclinica;
        const char* uuid;
        int n1, n2;
    } casos[] = {
        {"caso_v4.cef", "Maria", "Clinica Quatro", "4444", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", 3, 2},
        {"caso_v3.cef", "Tres", "Clinica Tres", "333", "", 1, 0},
        {"caso_v2.cef", "Dois", "", "", "", 1, 1},
        {"caso_outra.cef", "Outra", "", "", "u-outra", 1, 0},
    };
    // The expected texts show what each layout carries: caso_v4.cef has clinic, clinic id and a
    // 40-character uuid, caso_v3.cef lacks the uuid, and caso_v2.cef has none of the three. An
    // absent text must read as empty.
    for (const Esperado& e : casos) {
        SCOPED_TRACE(e.arquivo);
        RegistroCaso caso;
        Listas listas;
        carregarCaso(fixture(e.arquivo), &caso, &listas);
        EXPECT_EQ(RegistroCaso::texto(caso.paciente), QString::fromUtf8(e.paciente));
        EXPECT_EQ(RegistroCaso::texto(caso.clinica), QString::fromUtf8(e.clinica));
        EXPECT_EQ(RegistroCaso::texto(caso.idclinica), QString::fromUtf8(e.idclinica));
        EXPECT_EQ(RegistroCaso::texto(caso.uuid), QString::fromUtf8(e.uuid));
        EXPECT_EQ(caso.textoExtra[0], '\0');
        ASSERT_EQ(listas.lista1.size(), e.n1);
        ASSERT_EQ(listas.lista2.size(), e.n2);
        // These files give no caption size, so the field has to be 0.0 and not stray bytes of the
        // file.
        for (const RegistroPonto* r : listas.lista1 + listas.lista2) EXPECT_EQ(r->tamanhoFonteLegenda, 0.0);
    }
    // The 88-byte records of "versao4" are read whole: the three points of
    // the first list and the two curve points, in order.
    RegistroCaso caso;
    Listas listas;
    carregarCaso(fixture("caso_v4.cef"), &caso, &listas);
    // A record here is 8 bytes shorter than the 96 of "versao5". Reading with the wrong length
    // would still get the first point right and shift the later ones, so all three are checked:
    // ids 201 to 203, names P1 to P3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(listas.lista1[i]->id, 201 + i);
        EXPECT_EQ(listas.lista1[i]->textoNome(), QStringLiteral("P%1").arg(i + 1));
        EXPECT_EQ(listas.lista1[i]->z2, i + 1.0);
        EXPECT_EQ(listas.lista1[i]->lado, 2);
    }
    EXPECT_EQ(listas.lista2[1]->x, 1.0);
    EXPECT_EQ(listas.lista2[1]->lado, 4);
}

// Only the lists are checked: text that is not in the binary layout must not be taken for counts
// and points.
TEST(ArquivoCaso, AnOldXmlCaseFileGivesNoPoints) {
    RegistroCaso caso;
    Listas listas;
    carregarCaso(fixture("caso_xml.cef"), &caso, &listas);
    EXPECT_TRUE(listas.lista1.isEmpty());
    EXPECT_TRUE(listas.lista2.isEmpty());
}

// The lists are optional. This fixture does hold points, and leaving out the argument must not
// disturb the reading of the record.
TEST(ArquivoCaso, WithoutListsOnlyTheRecordIsRead) {
    RegistroCaso caso;
    carregarCaso(fixture("caso_v5.cef"), &caso);
    EXPECT_EQ(caso.seqAtend, 12345);
    EXPECT_EQ(RegistroCaso::texto(caso.indicacao), QString::fromUtf8("Dr. Müller & <Co>"));
}

TEST(ArquivoCaso, ADamagedFileGivesWhatItHolds) {
    const QByteArray inteiro = lerArquivo(fixture("caso_v5.cef"));
    // 640 bytes up to the end of the record, a count, two points of 96, a second count and one
    // curve point: 936 in all. The cuts below are worked out from these sizes.
    ASSERT_EQ(inteiro.size(), 640 + 4 + 2 * 96 + 4 + 96);
    const QString arquivo = QDir::home().filePath(QStringLiteral("danificado.cef"));
    const struct {
        int bytes;
        int n1, n2;
        bool registroCompleto;
    } cortes[] = {
        {300, 0, 0, false},                   // inside the case record
        {640, 0, 0, true},                    // the record and no counts
        {642, 0, 0, true},                    // half a count
        {644 + 96 + 50, 1, 0, true},          // inside the second record of the first list
        {644 + 2 * 96, 2, 0, true},           // no second count
        {644 + 2 * 96 + 4 + 95, 2, 0, true},  // the curve point one byte short
        {inteiro.size(), 2, 1, true},
    };
    for (const auto& c : cortes) {
        SCOPED_TRACE(c.bytes);
        gravarArquivo(arquivo, inteiro.left(c.bytes));
        RegistroCaso caso;
        caso.centroz = 777;  // a field beyond a short file (file offset 360) keeps its value
        Listas listas;
        carregarCaso(arquivo, &caso, &listas);
        EXPECT_EQ(listas.lista1.size(), c.n1);
        EXPECT_EQ(listas.lista2.size(), c.n2);
        EXPECT_EQ(caso.centroz, c.registroCompleto ? 80.125 : 777.0);
        EXPECT_EQ(RegistroCaso::texto(caso.paciente), QString::fromUtf8("João da Silva"));
        // The first two checks of this loop don't stop the test on a wrong size, and cuts without
        // points leave nothing to index.
        if (c.n1 > 0) {
            EXPECT_EQ(listas.lista1[0]->textoNome(), QStringLiteral("Sela"));
        }
    }
}

TEST(ArquivoCaso, CountsAreBoundedByTheBytesPresent) {
    // Ends right after the two points of the first list, with no second count.
    QByteArray b = lerArquivo(fixture("caso_v5.cef")).left(644 + 2 * 96);
    const struct {
        qint32 n1;
        int esperados;
    } casos[] = {{0x7fffffff, 2}, {-5, 0}, {1, 1}};
    const QString arquivo = QDir::home().filePath(QStringLiteral("contagem.cef"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n1);
        // Writing through data() detaches the copy, so `b` stays unchanged for the next case.
        QByteArray d = b;
        std::memcpy(d.data() + 640, &c.n1, 4);
        gravarArquivo(arquivo, d);
        RegistroCaso caso;
        Listas listas;
        carregarCaso(arquivo, &caso, &listas);
        EXPECT_EQ(listas.lista1.size(), c.esperados);
    }
}

TEST(ArquivoCaso, AMissingFileChangesOnlyByte421) {
    RegistroCaso caso;
    caso.seqAtend = 5;
    caso.textoExtra[0] = 'x';
    Listas listas;
    // The record keeps its old values, as the 5 shows, but the first byte of `textoExtra` is
    // cleared even when there is no file to read. A caller must therefore not take the record as
    // untouched.
    carregarCaso(QDir::home().filePath(QStringLiteral("nao-existe.cef")), &caso, &listas);
    EXPECT_EQ(caso.seqAtend, 5);
    EXPECT_EQ(caso.textoExtra[0], '\0');
    EXPECT_TRUE(listas.lista1.isEmpty());
}

TEST(ArquivoCaso, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const QString arquivo = QDir::home().filePath(QStringLiteral("paciente.cef"));
    // The old file is a "versao4" one, so it can't be mistaken for the "versao5" file the save
    // would have written.
    const QByteArray antigo = lerArquivo(fixture("caso_v4.cef"));
    gravarArquivo(arquivo, antigo);
    RegistroCaso caso;
    Listas listas;
    casoDaFixture(caso, listas);
    QString erro;
    // Starts as true, so that the false expected below can only come from the call.
    bool salvo = true;
    {
        // 100 bytes is less than the header and record alone need, so the write can't complete.
        // The block lifts the limit before the checks read files and report.
        ozra::teste::LimiteGravacao limite(100);
        salvo = salvarCaso(arquivo, listas, caso, &erro);
    }
    EXPECT_FALSE(salvo);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(lerArquivo(arquivo), antigo);
    // The pattern matches names that begin with the file's own and hidden files are included, so
    // the count of 1 is the old file alone.
    EXPECT_EQ(QDir::home().entryList({QStringLiteral("paciente.cef*")}, QDir::Files | QDir::Hidden).size(), 1)
        << "a temporary file was left behind";
}

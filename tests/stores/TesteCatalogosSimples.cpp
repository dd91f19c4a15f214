/*
 * Checks the stores for the Raca, Variavel and Paciente records against raw file images. The
 * helpers place each value at a fixed byte offset, so the layout tests compare with hand-built
 * bytes rather than with what the record classes write. Files are put in the data folder before
 * the store that should list them is built, and a second store is built wherever a test has to see
 * what an earlier one saved. The rows are then read through the public list or through the table
 * model calls.
 */
#include "ApoioArmazens.h"

#include "stores/CPacientePST.h"
#include "stores/CRacaPST.h"
#include "stores/CVariavelPST.h"

#include "platform/NomesSeguros.h"

using namespace ozra::teste;

namespace {
// A race file holds 56 bytes, the id at offset 0 and the name from offset 4. Whatever the name
// does not fill stays zero, which the byte-for-byte comparison after saving depends on.
QByteArray imagemRaca(std::int32_t id, const char* nome) {
    QByteArray b = imagemZerada(56);
    poeI32(b, 0, id);
    poeTexto(b, 4, nome);
    return b;
}

// The name is passed as raw Latin-1 bytes, one byte per letter, unlike the race and variable
// names, whose accents are stored as UTF-8.
QByteArray imagemPaciente(std::int32_t id, const QByteArray& nomeLatin1) {
    QByteArray b = imagemZerada(136);
    poeI32(b, 0, id);
    poeTexto(b, 4, nomeLatin1);
    poe<std::int64_t>(b, 56, 2451545);  // 1 Jan 2000
    b[64] = 'F';
    poeTexto(b, 65, "Dr. Silva");
    // The smallest 64-bit value is the Julian day of a null QDate, so this record has no
    // attendance date. Zero would not do, since day 0 is a valid QDate.
    poe<std::int64_t>(b, 120, std::numeric_limits<std::int64_t>::min());
    poeI32(b, 128, 3);
    return b;
}

template <class M>
QList<int> idsDe(const M& m) {
    // Keeps the order of the store's list, so a comparison checks the sorting and the filtering at
    // once.
    QList<int> r;
    for (const auto* x : m.lista) r << x->id;
    return r;
}
}  // namespace

TEST(CRacaPST, EmptyOrMissingFolderGivesNoRowsAndNextIdOne) {
    CRacaPST m;
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.proximoId(), 1);
    EXPECT_FALSE(QFileInfo::exists(emDados(QStringLiteral("Raca")))) << "only the patient store creates its folder";
}

// The next id is one above the highest stored id, here 10 + 1 = 11. The file names 1 and 2 and the
// negative id have no say in it.
TEST(CRacaPST, NextIdFollowsTheStoredIdsWhateverTheFileNames) {
    gravarArquivo(emDados(QStringLiteral("Raca/1.rca")), imagemRaca(10, "Dez"));
    gravarArquivo(emDados(QStringLiteral("Raca/2.rca")), imagemRaca(3, "Tres"));
    gravarArquivo(emDados(QStringLiteral("Raca/neg.rca")), imagemRaca(-7, "Negativa"));
    CRacaPST m;
    EXPECT_EQ(m.proximoId(), 11);
    EXPECT_EQ(idsDe(m), QList<int>({-7, 3, 10})) << "sorted by id";
    // Two editors that add one after the other never share an id.
    CRacaPST outro;
    // Nothing was saved after the first store gave out 11, yet this store gives 12. The ids given
    // out are therefore remembered outside a single store object.
    EXPECT_EQ(outro.proximoId(), 12);
}

TEST(CRacaPST, ShortAndLongFilesAndRepeatedIds) {
    // Cutting at 20 bytes leaves the 4 id bytes and 16 bytes of name, so the text ends inside the
    // second word.
    gravarArquivo(emDados(QStringLiteral("Raca/curto.rca")), imagemRaca(5, "Mediterranea Longa").left(20));
    gravarArquivo(emDados(QStringLiteral("Raca/longo.rca")), imagemRaca(6, "Longa") + QByteArray(100, 'x'));
    gravarArquivo(emDados(QStringLiteral("Raca/a.rca")), imagemRaca(9, "Primeira"));
    gravarArquivo(emDados(QStringLiteral("Raca/b.rca")), imagemRaca(9, "Segunda"));
    // Only two of the four id bytes exist. The rest count as zero, and in little-endian order 07
    // 01 00 00 is 0x107, or 263, which also moves the next id to 264.
    gravarArquivo(emDados(QStringLiteral("Raca/tres.rca")), QByteArray("\x07\x01", 2));
    CRacaPST m;
    ASSERT_EQ(m.rowCount(), 5);
    // Both files with id 9 keep their own row, as a repeated id neither merges nor hides a record.
    EXPECT_EQ(idsDe(m), QList<int>({5, 6, 9, 9, 263}));
    EXPECT_EQ(m.lista.at(0)->textoNome(), QStringLiteral("Mediterranea Lon")) << "the first 16 bytes of the name";
    EXPECT_EQ(m.lista.at(1)->textoNome(), QStringLiteral("Longa"));
    EXPECT_EQ(m.proximoId(), 264);
}

TEST(CRacaPST, SavedRaceHasTheLayoutAndRoundTrips) {
    CRacaPST m;
    Raca r;
    r.id = 4;
    r.definirNome(QString::fromUtf8("Caucasiana \xc3\xa7\xc3\xa3o <&>"));
    ASSERT_TRUE(m.salvar(QStringLiteral("4.rca"), r, true));
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("Raca/4.rca"))), imagemRaca(4, "Caucasiana \xc3\xa7\xc3\xa3o <&>"));
    // The caller owns the record that ler returns, hence the unique_ptr.
    std::unique_ptr<Raca> lida(m.ler(QStringLiteral("4.rca"), true));
    EXPECT_EQ(lida->textoNome(), r.textoNome());
    // A missing file gives an empty record with id 0 and not a null pointer, so callers have to
    // look at the id to tell that nothing was read.
    std::unique_ptr<Raca> ausente(m.ler(QStringLiteral("99.rca"), true));
    EXPECT_EQ(ausente->id, 0);
    EXPECT_TRUE(ausente->textoNome().isEmpty());
}

TEST(CRacaPST, CellsAndHeaders) {
    gravarArquivo(emDados(QStringLiteral("Raca/1.rca")), imagemRaca(1, "Asi\xc3\xa1tica"));
    CRacaPST m;
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QString::fromUtf8("Asi\xc3\xa1tica"));
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::DecorationRole).isValid());
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_FALSE(m.headerData(1, Qt::Vertical).isValid());
}

TEST(CVariavelPST, SortsByNameByteByByte) {
    CVariavelPST escritor;
    for (const char* n : {"beta", "alpha", "Alpha", "\xc3\x89poca", "Zeta"}) {
        Variavel v;
        v.definirNome(QString::fromUtf8(n));
        v.tipo = 1;
        ASSERT_TRUE(escritor.salvar(CVariavelPST::nomeArquivo(v), v, true));
    }
    // A fresh store reads the saved files, so the order tested comes from loading and not from the
    // order of saving.
    CVariavelPST m;
    QStringList nomes;
    for (int i = 0; i < m.rowCount(); ++i) nomes << m.data(m.index(i, 0)).toString();
    // Capitals come before small letters (Z is 0x5A, a is 0x61), and the accented name comes last
    // because its first UTF-8 byte is 0xC3. No locale rules apply.
    EXPECT_EQ(nomes, QStringList({"Alpha", "Zeta", "alpha", "beta", QString::fromUtf8("\xc3\x89poca")}));
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_FALSE(m.headerData(1, Qt::Horizontal).isValid());
}

TEST(CVariavelPST, NamesBecomeSafeFileNames) {
    const struct {
        const char* nome;
        const char* arquivo;
    } casos[] = {
        {"IMC", "IMC.var"}, {"../../etc/x", "_.._etc_x.var"},  {"a/b", "a_b.var"},
        {"..", "_.var"},    {"linha\nnova", "linha_nova.var"}, {"", "_.var"},
    };
    // Any name the user can type must give a usable file name, including an empty one, one made of
    // dots and one with a line break.
    for (const auto& c : casos) {
        Variavel v;
        v.definirNome(QString::fromUtf8(c.nome));
        const QString arquivo = CVariavelPST::nomeArquivo(v);
        EXPECT_TRUE(ozra::plataforma::ehNomeArquivoSeguro(arquivo)) << c.nome;
        EXPECT_EQ(arquivo.right(4), QStringLiteral(".var"));
        EXPECT_FALSE(arquivo.contains(QLatin1Char('/'))) << c.nome;
    }
    CVariavelPST m;
    Variavel v;
    v.definirNome(QStringLiteral("../fora"));
    EXPECT_FALSE(m.salvar(QStringLiteral("../fora.var"), v, true)) << "an unsafe name is refused";
    // This is where Variavel/../fora.var would land if the name were followed.
    EXPECT_FALSE(QFileInfo::exists(emDados(QStringLiteral("fora.var"))));
    ASSERT_TRUE(m.salvar(CVariavelPST::nomeArquivo(v), v, true));
    CVariavelPST lido;
    ASSERT_EQ(lido.rowCount(), 1);
    // Only the file name is altered. The record keeps the typed name, so the list must take names
    // from the contents and not from the files.
    EXPECT_EQ(lido.lista.at(0)->textoNome(), QStringLiteral("../fora")) << "the name itself is kept";
}

TEST(CVariavelPST, SavingAndTheFilePathGoThroughTheSafeName) {
    Variavel v;
    v.definirNome(QStringLiteral("../x"));
    v.tipo = 3;
    const QString caminho = CVariavelPST::caminhoArquivo(v);
    // The slash becomes an underscore and the leading dots are dropped, so the path stays inside
    // Variavel. Asking for the path creates nothing on disk, as the next check shows.
    EXPECT_EQ(caminho, emDados(QStringLiteral("Variavel/_x.var")));
    // The folder is made on the first save.
    ASSERT_FALSE(QFileInfo::exists(emDados(QStringLiteral("Variavel"))));
    ASSERT_TRUE(CVariavelPST::salvarVariavel(CVariavelPST::nomeArquivo(v), v, true));
    EXPECT_EQ(lerArquivo(caminho), v.paraBytes());
    EXPECT_FALSE(CVariavelPST::salvarVariavel(QStringLiteral("../x.var"), v, true)) << "an unsafe name is refused";
    EXPECT_FALSE(QFileInfo::exists(emDados(QStringLiteral("x.var"))));
}

// A variable file holds 312 bytes, the name at offset 0 and the type at 100. Byte 150 belongs to
// no field tested here, and loading then saving must carry it through unchanged.
TEST(CVariavelPST, LayoutKeepsTypeAndReservedBytes) {
    QByteArray b = imagemZerada(312);
    poeTexto(b, 0, "Idade");
    poeI32(b, 100, 2);
    b[150] = 0x11;
    gravarArquivo(emDados(QStringLiteral("Variavel/Idade.var")), b);
    CVariavelPST m;
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.lista.at(0)->tipo, 2);
    ASSERT_TRUE(m.salvar(QStringLiteral("Idade.var"), *m.lista.at(0), true));
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("Variavel/Idade.var"))), b);
    // A new record has to be all zero, or unset bytes would reach the file with chance contents.
    EXPECT_EQ(Variavel().paraBytes(), imagemZerada(312));
}

TEST(CPacientePST, CreatesItsFolderAndReadsTheLayout) {
    // Building this store is enough to create its folder, even with no patient to show.
    CPacientePST vazio;
    EXPECT_TRUE(QFileInfo(emDados(QStringLiteral("Paciente"))).isDir());
    EXPECT_EQ(vazio.proximoId(), 1);
    const QByteArray b = imagemPaciente(12, QByteArray("Jos\xe9 Concei\xe7\xe3o"));
    gravarArquivo(emDados(QStringLiteral("Paciente/12.pac")), b);
    CPacientePST m;
    ASSERT_EQ(m.rowCount(), 1);
    const Paciente* p = m.lista.at(0);
    EXPECT_EQ(p->textoNome(), QString::fromUtf8("Jos\xc3\xa9 Concei\xc3\xa7\xc3\xa3o"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), p->textoNome()) << "the table shows the form's letters";
    // The stored number is a Julian day, and 2451545 is 1 January 2000.
    EXPECT_EQ(Paciente::paraData(p->dataNasc), QDate(2000, 1, 1));
    EXPECT_TRUE(Paciente::paraData(p->dataAtend).isNull());
    EXPECT_EQ(p->sexo, 'F');
    EXPECT_EQ(p->textoIndicacao(), QStringLiteral("Dr. Silva"));
    EXPECT_EQ(p->idRaca, 3);
    EXPECT_EQ(p->paraBytes(), b);
}

// Both dates start as the null day and the sex as M, while every other byte is zero. The second
// half sends a name and a date through paraBytes and lerBytes to show that neither is lost.
TEST(CPacientePST, NewPatientHasNullDatesAndSexM) {
    const QByteArray b = Paciente().paraBytes();
    QByteArray esperado = imagemZerada(136);
    poe<std::int64_t>(esperado, 56, std::numeric_limits<std::int64_t>::min());
    esperado[64] = 'M';
    poe<std::int64_t>(esperado, 120, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(b, esperado);
    Paciente p;
    p.definirNome(QString::fromUtf8("Jo\xc3\xa3o"));
    p.dataNasc = Paciente::deData(QDate(1980, 5, 17));
    Paciente q;
    q.lerBytes(p.paraBytes().constData(), Paciente::TAMANHO);
    EXPECT_EQ(q.textoNome(), QString::fromUtf8("Jo\xc3\xa3o"));
    EXPECT_EQ(Paciente::paraData(q.dataNasc), QDate(1980, 5, 17));
}

TEST(CPacientePST, SearchByIdOrByNameInAnyCase) {
    gravarArquivo(emDados(QStringLiteral("Paciente/1.pac")), imagemPaciente(12, "Maria Souza"));
    gravarArquivo(emDados(QStringLiteral("Paciente/2.pac")), imagemPaciente(3, "Paciente 12"));
    gravarArquivo(emDados(QStringLiteral("Paciente/3.pac")), imagemPaciente(4, "MARIANA"));
    gravarArquivo(emDados(QStringLiteral("Paciente/4.pac")), imagemPaciente(5, "\xc9rica"));
    CPacientePST m;
    // A text that reads as a number is matched with the id alone: "12" finds id 12 but not the
    // name "Paciente 12", and "+3" counts as 3. Other text matches part of a name, ignoring case
    // for accented letters too. The rows here follow the file names 1 to 4 and not the ids, which
    // gives 12, 3, 4, 5.
    const struct {
        const char* texto;
        QList<int> esperado;
    } casos[] = {
        {"12", {12}},          {"maria", {12, 4}}, {"MARIA", {12, 4}}, {"", {12, 3, 4, 5}},
        {"\xc3\xa9rica", {5}}, {"ninguem", {}},    {"+3", {3}},
    };
    for (const auto& c : casos) {
        // The same store is searched again and again, so each search must start from all patients
        // and not from the last result. Otherwise "+3" would find nothing after "ninguem".
        m.pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(idsDe(m), c.esperado) << c.texto;
    }
}

TEST(CPacientePST, HeaderFollowsTheLanguage) {
    CPacientePST m;
    const struct {
        const char* idioma;
        const char* nome;
    } casos[] = {{"pt-BR", "Nome"}, {"en-US", "Name"}, {"PT-br", "Name"}};
    // One model serves all cases, so the header must look up the language at each call. The
    // comparison is exact: "PT-br" gets the English title.
    for (const auto& c : casos) {
        configuracaoGlobal()->idioma = QString::fromLatin1(c.idioma);
        EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QString::fromLatin1(c.nome)) << c.idioma;
    }
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
}

TEST(CPacientePST, FailedWriteKeepsTheOldRecordAndIsReported) {
    CPacientePST m;
    Paciente p;
    p.id = 1;
    p.definirNome(QStringLiteral("Antigo"));
    ASSERT_TRUE(m.salvar(QStringLiteral("1.pac"), p, true));
    const QByteArray antes = lerArquivo(emDados(QStringLiteral("Paciente/1.pac")));
    p.definirNome(QStringLiteral("Novo"));
    {
        // The limit of 64 is below the 136 bytes of a patient, so the record cannot be written
        // whole. The inner scope ends the limit before the file is read back.
        LimiteGravacao limite(64);
        EXPECT_FALSE(m.salvar(QStringLiteral("1.pac"), p, true));
    }
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("Paciente/1.pac"))), antes);
    // The parent folders do not exist, and salvar has to report that by returning false.
    EXPECT_FALSE(m.salvar(emDados(QStringLiteral("sem/pasta/1.pac")), p, false));
}

/*
 * Lays out analysis record files byte by byte, writes them into the test data folder and checks
 * what the analysis store makes of them. A file is a 600-byte record, a 32-bit row count at offset
 * 600 and the rows from offset 604. The helpers build on one another, from record image to file
 * image to file on disk. Tests then either construct a store, which lists the folder, or call the
 * static reader and writer on one file name. Files meant for a store's first list must therefore
 * be written before it is constructed. Records and rows belong to shared arenas tied to the number
 * of living stores, which the ownership test follows to the end.
 */
#include "ApoioArmazens.h"

#include "stores/ArenaRegistros.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaRegistros.h"

#include "app/CamposFixos.h"

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {
// The defaults suit a current file: names kept, angles kept, long rows. Only the order of 0 is
// changed on reading, where it becomes the id. A test overrides just the fields it is about, so
// the order of the members matters to the brace lists below.
struct DadosAnalise {
    int id;
    const char* nome;
    int tipo = 0;
    int ordem = 0;
    char traduzir = 'S';
    char versao = '1';
    // Decides whether the text at offset 96 is written. The reader takes 752-byte rows when it is
    // there and 240-byte rows when it is not.
    bool marcador = true;
};

/// An analysis record image laid out from the record table.
QByteArray imagemRegistro(const DadosAnalise& d) {
    // Starts from zeros, so a field not set below reads back as 0 or as empty text.
    QByteArray b = imagemZerada(600);
    poeI32(b, 0, d.id);
    poeTexto(b, 4, d.nome);
    poeI32(b, 56, d.tipo);
    poeTexto(b, 68, "Osso");
    if (d.marcador) poeTexto(b, 96, "reservado");
    // Two negative values and a positive one: reading turns -4 and -1 into 0 and leaves the 6
    // alone.
    poeI32(b, 112, -4);  // planoV
    poeI32(b, 136, -1);  // quadrosAntes
    poeI32(b, 140, 6);   // quadrosDepois
    poeTexto(b, 144, "S");
    poeI32(b, 148, d.ordem);
    b[152] = d.traduzir;
    // Both translated names are filled in even when `traduzir` is not 'S', so that a test can see
    // the reader clear them.
    poeTexto(b, 153, "English");
    poeTexto(b, 203, "Espanol");
    b[253] = d.versao;
    // Five angle and point values from 10 to 50 at offsets 256 to 272. They survive reading when
    // the version is '1' and become 0 when it is '0'.
    poeI32(b, 256, 10);
    poeI32(b, 260, 20);
    poeI32(b, 264, 30);
    poeI32(b, 268, 40);
    poeI32(b, 272, 50);
    // Non-zero on purpose: a save must write 0 here, which could not be seen if the image began
    // with 0.
    b[276] = 1;
    b[400] = 0x77;  // the rest is kept as read
    return b;
}

/// A detail row image: factor, kind, text and point; `tamanho` bytes.
QByteArray imagemLinha(int fator, int ponto, int tamanho = 752) {
    // The row is built at full length and cut at the end. The point id sits at offset 240, so a
    // cut to 240 bytes drops exactly that field and what follows it.
    QByteArray b = imagemZerada(752);
    poeI32(b, 0, fator);
    poeI32(b, 4, 1);
    poeTexto(b, 8, "linha");
    poeTexto(b, 208, "Arial");
    poeF64(b, 232, 8.25);
    poeI32(b, 240, ponto);
    return b.left(tamanho);
}

// A negative `contagem` writes the true number of rows. Another value is written as given, which
// lets a test promise more rows than the file holds.
QByteArray arquivoAnalise(const DadosAnalise& d, const QList<QByteArray>& linhas, int contagem = -1) {
    QByteArray b = imagemRegistro(d) + i32(contagem < 0 ? linhas.size() : contagem);
    for (const QByteArray& l : linhas) b += l;
    return b;
}

// The file name comes from the id, so writing the same id again replaces the earlier file.
void gravarAnalise(const DadosAnalise& d, const QList<QByteArray>& linhas = {}) {
    gravarArquivo(emDados(QStringLiteral("Relatorios/%1.rel").arg(d.id)), arquivoAnalise(d, linhas));
}

// Keeps the list's present order, so comparing the result checks sorting as well as content.
QList<int> ids(const CRelatoriosPST& m) {
    QList<int> r;
    for (const CRelatorios* a : m.lista) r << a->id;
    return r;
}
}  // namespace

// The order is numeric: -5, 3, 10. Nenhum has id -1 but stays last instead of falling between -5
// and 3.
TEST(CRelatoriosPST, ListEndsWithNenhumAfterTheAnalysesById) {
    {
        // With no files the list still holds Nenhum, and its -1 does not disturb numbering, which
        // starts at 1.
        CRelatoriosPST vazio;
        ASSERT_EQ(vazio.rowCount(), 1);
        EXPECT_EQ(vazio.lista.at(0)->id, -1);
        EXPECT_EQ(vazio.lista.at(0)->textoNome(), QStringLiteral("Nenhum"));
        EXPECT_EQ(vazio.lista.at(0)->tipo, 1);
        EXPECT_EQ(vazio.proximoId(), 1);
    }
    gravarAnalise({10, "Ricketts"});
    gravarAnalise({3, "Steiner"});
    gravarAnalise({-5, "Negativa"});
    CRelatoriosPST m;
    EXPECT_EQ(ids(m), QList<int>({-5, 3, 10, -1}));
    EXPECT_EQ(m.buscarPorId(-1), m.lista.last());
    // An unknown id gives a blank record, not null. It stays out of the list but belongs to the
    // arena, so the caller must not delete it.
    CRelatorios* ausente = m.buscarPorId(77);
    EXPECT_EQ(ausente->id, 0);
    EXPECT_FALSE(m.lista.contains(ausente));
    EXPECT_TRUE(ArenaRegistros<CRelatorios>::adotado(ausente)) << "freed with the stores, not by the caller";
    // The largest id is 10, so the first call gives 11. The second gives 12 although no file was
    // written in between.
    EXPECT_EQ(m.proximoId(), 11);
    EXPECT_EQ(m.proximoId(), 12) << "an id handed out is not handed out again";
}

// A number is matched with the id and not with names: "3" finds record 3 but not record 12, named
// "Analise 3". Text is looked for inside names, ignoring case. Results follow the file names as
// text, so "12.rel" comes before "3.rel", unlike the id order of a new store.
TEST(CRelatoriosPST, SearchNeverAddsNenhum) {
    gravarAnalise({12, "Analise 3"});
    gravarAnalise({3, "McNamara"});
    gravarAnalise({4, "mcnamara 2"});
    CRelatoriosPST m;
    const struct {
        const char* texto;
        QList<int> esperado;  // file-name order: 12, 3, 4
    } casos[] = {{"3", {3}}, {"MCNAMARA", {3, 4}}, {"", {12, 3, 4}}, {"-1", {}}};
    for (const auto& c : casos) {
        m.pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(ids(m), c.esperado) << c.texto;
    }
}

TEST(CRelatoriosPST, RowLayoutFollowsTheMarker) {
    // The old rows start at offsets 604 and 844. They have no room for a point id, so it must come
    // out as 0 and not as bytes borrowed from the next row.
    gravarArquivo(
        emDados(QStringLiteral("Relatorios/1.rel")),
        arquivoAnalise({1, "Antiga", 0, 5, 'S', '1', false}, {imagemLinha(7, 0, 240), imagemLinha(8, 0, 240)}));
    gravarArquivo(emDados(QStringLiteral("Relatorios/2.rel")),
                  arquivoAnalise({2, "Atual"}, {imagemLinha(7, 21), imagemLinha(8, 22)}));
    std::unique_ptr<CRelatorios> antiga(CRelatoriosPST::lerRelatorio(QStringLiteral("1.rel"), true));
    ASSERT_EQ(antiga->detalhes.size(), 2);
    EXPECT_EQ(antiga->detalhes.at(1)->fator, 8);
    EXPECT_EQ(antiga->detalhes.at(1)->ponto, 0) << "an old row holds only its first 240 bytes";
    std::unique_ptr<CRelatorios> atual(CRelatoriosPST::lerRelatorio(QStringLiteral("2.rel"), true));
    ASSERT_EQ(atual->detalhes.size(), 2);
    EXPECT_EQ(atual->detalhes.at(0)->ponto, 21);
    EXPECT_EQ(atual->detalhes.at(1)->ponto, 22);
    EXPECT_EQ(atual->detalhes.at(1)->definicaoCache, nullptr);
    // The old-layout flag reads 240-byte rows even from a current file.
    std::unique_ptr<CRelatorios> forcada(CRelatoriosPST::lerRelatorio(QStringLiteral("2.rel"), true, true));
    // Rows of 240 bytes put the second one at offset 844, which is offset 240 of the first
    // 752-byte row. Its point id 21 is thus read as a factor. The stored count of 2 still ends the
    // reading.
    ASSERT_EQ(forcada->detalhes.size(), 2);
    EXPECT_EQ(forcada->detalhes.at(1)->fator, 21) << "the second 240 bytes begin at the first row's point id";
}

// Orders from 1 to 1300 are kept and others give way to the id: 1300 stays, while 1301, 0 and -2
// do not. Only a capital 'S' keeps the translated names; 'x' and 's' both become 'N' and empty
// them. Version '0' clears the angles and touches nothing else checked here.
TEST(CRelatoriosPST, ReadingCorrectsTheRecord) {
    const struct {
        DadosAnalise d;
        int ordem;
        bool nomes;
        bool angulos;
    } casos[] = {
        {{5, "a", 0, 0}, 5, true, true},
        {{6, "b", 0, 1301}, 6, true, true},
        {{7, "c", 0, 1300}, 1300, true, true},
        {{8, "d", 0, -2}, 8, true, true},
        {{9, "e", 0, 4, 'x'}, 4, false, true},
        {{10, "f", 0, 4, 's'}, 4, false, true},
        {{11, "g", 0, 4, 'S', '0'}, 4, true, false},
    };
    for (const auto& c : casos) {
        gravarAnalise(c.d);
        std::unique_ptr<CRelatorios> r(CRelatoriosPST::lerRelatorio(QStringLiteral("%1.rel").arg(c.d.id), true));
        EXPECT_EQ(r->ordem, c.ordem) << c.d.id;
        EXPECT_EQ(r->traduzir, c.nomes ? 'S' : 'N') << c.d.id;
        EXPECT_EQ(ozra::binario::textoCampo(r->nomeeng, Codificacao::Utf8).isEmpty(), !c.nomes) << c.d.id;
        EXPECT_EQ(ozra::binario::textoCampo(r->nomeespa, Codificacao::Utf8).isEmpty(), !c.nomes) << c.d.id;
        EXPECT_EQ(r->angh, c.angulos ? 10 : 0) << c.d.id;
        EXPECT_EQ(r->pontoDireito, c.angulos ? 50 : 0) << c.d.id;
        EXPECT_EQ(r->planoV, 0);
        EXPECT_EQ(r->quadrosAntes, 0);
        EXPECT_EQ(r->quadrosDepois, 6);
    }
    // The loop has left its seven files in the folder, so this store lists them together with
    // Nenhum.
    CRelatoriosPST m;
    // Sorting moves Nenhum from the end to the front. Records 9, 10 and 11 share order 4 and come
    // out by id. Record 7 is last because its order is 1300, while record 6 sorts as 6 after its
    // 1301 was corrected.
    m.ordenar(1);
    QList<int> ordens;
    for (const CRelatorios* r : m.lista) ordens << r->id;
    EXPECT_EQ(ordens, QList<int>({-1, 9, 10, 11, 5, 6, 8, 7})) << "by order; 0 and 1301 sort as their ids";
    m.ordenar(0);
    EXPECT_EQ(ids(m), QList<int>({-1, 5, 6, 7, 8, 9, 10, 11}));
    m.ordenar(2);
    EXPECT_EQ(ids(m), QList<int>({-1, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(CRelatoriosPST, MissingOrDamagedFilesGiveWhatIsThere) {
    // A missing file gives a blank record with id 0, not null, so callers tell the case by the id.
    std::unique_ptr<CRelatorios> ausente(CRelatoriosPST::lerRelatorio(QStringLiteral("9.rel"), true));
    EXPECT_EQ(ausente->id, 0);
    EXPECT_TRUE(ausente->detalhes.isEmpty());
    // The count claims a million rows but the data holds one. Reading must stop where the bytes
    // end and must not trust the count for its size. The name "a.rel" also shows that the reader
    // goes by the file name given, not by the id inside.
    gravarArquivo(emDados(QStringLiteral("Relatorios/a.rel")), arquivoAnalise({1, "x"}, {imagemLinha(3, 4)}, 1000000));
    std::unique_ptr<CRelatorios> grande(CRelatoriosPST::lerRelatorio(QStringLiteral("a.rel"), true));
    EXPECT_EQ(grande->detalhes.size(), 1);
    gravarArquivo(emDados(QStringLiteral("Relatorios/b.rel")),
                  arquivoAnalise({2, "y"}, {imagemLinha(3, 4), imagemLinha(5, 6).left(100)}));
    std::unique_ptr<CRelatorios> cortada(CRelatoriosPST::lerRelatorio(QStringLiteral("b.rel"), true));
    EXPECT_EQ(cortada->detalhes.size(), 1) << "a row cut short is not invented";
    // At 300 bytes the record itself is cut. Fields that fit, such as the id, are still read, and
    // there is no count to read rows by.
    gravarArquivo(emDados(QStringLiteral("Relatorios/c.rel")), imagemRegistro({3, "z"}).left(300));
    std::unique_ptr<CRelatorios> curta(CRelatoriosPST::lerRelatorio(QStringLiteral("c.rel"), true));
    EXPECT_EQ(curta->id, 3);
    EXPECT_TRUE(curta->detalhes.isEmpty());
}

// The file starts as version '0', so its angles are zeroed on reading. Setting one and saving must
// also set the version to '1', or the next read would throw the new 33 away.
TEST(CRelatoriosPST, SavingMarksTheVersionAndKeepsTheRest) {
    gravarAnalise({4, "Original", 0, 9, 'S', '0'}, {imagemLinha(1, 2)});
    std::unique_ptr<CRelatorios> r(CRelatoriosPST::lerRelatorio(QStringLiteral("4.rel"), true));
    r->angh = 33;
    ASSERT_TRUE(CRelatoriosPST::salvarRelatorio(QStringLiteral("4.rel"), *r, true));
    const QByteArray f = lerArquivo(emDados(QStringLiteral("Relatorios/4.rel")));
    // 600 for the record, 4 for the count and 752 for one row make 1356 bytes.
    ASSERT_EQ(f.size(), 600 + 4 + 752);
    EXPECT_EQ(f.at(253), '1');
    EXPECT_EQ(f.at(276), 0);
    EXPECT_EQ(f.mid(88, 8), QByteArray(8, '\0')) << "no memory address in the file";
    // This byte belongs to no field the test knows of. It was read from the old file and must go
    // back unchanged.
    EXPECT_EQ(static_cast<unsigned char>(f.at(400)), 0x77);
    EXPECT_EQ(ozra::binario::lerI32(f.constData(), 256), 33);
    EXPECT_EQ(ozra::binario::lerI32(f.constData(), 600), 1);
    EXPECT_EQ(f.mid(604), imagemLinha(1, 2));
    std::unique_ptr<CRelatorios> lido(CRelatoriosPST::lerRelatorio(QStringLiteral("4.rel"), true));
    EXPECT_EQ(lido->angh, 33) << "a saved record keeps its angles";
    // Building the image from the record just read gives the same bytes, so reading and writing
    // undo each other.
    EXPECT_EQ(CRelatoriosPST::imagemRelatorio(*lido), f);

    {
        // The limit of 1000 bytes is below the 1356 needed, so the write fails part way. The old
        // file must still be whole afterwards. The block ends the limit before later writes.
        LimiteGravacao limite(1000);
        EXPECT_FALSE(CRelatoriosPST::salvarRelatorio(QStringLiteral("4.rel"), *r, true));
    }
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("Relatorios/4.rel"))), f);
    // A name that leads out of the reports folder is refused.
    EXPECT_FALSE(CRelatoriosPST::salvarRelatorio(QStringLiteral("../4.rel"), *r, true));
}

TEST(CRelatoriosPST, PerCaseCopyReplacesNenhumAndIsBounded) {
    gravarAnalise({3, "A"}, {imagemLinha(1, 2)});
    gravarAnalise({5, "B", 1});
    CRelatoriosPST m;
    const QString copia = pastaPessoal() + QStringLiteral("/relatorios.dat");
    ASSERT_TRUE(m.salvarCopia(copia));
    // A 4-byte count, then three entries of 600 + 4 bytes, for records 3 and 5 and Nenhum, and one
    // 752-byte row: 2568 bytes.
    EXPECT_EQ(lerArquivo(copia).size(), 4 + 3 * 604 + 752);
    CRelatoriosPST outro;
    // Written after `outro` was constructed and absent from the copy, so record 9 must not show
    // up: loading replaces the list and does not merge in the folder.
    gravarAnalise({9, "Outra"});
    ASSERT_TRUE(outro.carregarCopia(copia, false));
    EXPECT_EQ(ids(outro), QList<int>({3, 5, -1})) << "the copy's own entries, its Nenhum included";
    ASSERT_EQ(outro.lista.at(0)->detalhes.size(), 1);
    EXPECT_EQ(outro.lista.at(0)->detalhes.at(0)->ponto, 2);

    // A copy that promises more than it holds.
    QByteArray curta = i32(5) + imagemRegistro({7, "C", 0, 0}) + i32(2) + imagemLinha(1, 2);
    // The copy announces five entries and holds one, which announces two rows and holds one.
    // Loading still succeeds with what is there, and no Nenhum is added because the copy has none.
    gravarArquivo(copia, curta);
    ASSERT_TRUE(outro.carregarCopia(copia, false));
    ASSERT_EQ(ids(outro), QList<int>({7}));
    EXPECT_EQ(outro.lista.at(0)->ordem, 7) << "an order of 0 becomes the id";
    EXPECT_EQ(outro.lista.at(0)->detalhes.size(), 1);
    // A copy that cannot be found returns false and leaves the present list alone.
    EXPECT_FALSE(outro.carregarCopia(pastaPessoal() + QStringLiteral("/nao.dat"), false));
    EXPECT_EQ(ids(outro), QList<int>({7}));
}

// `traduzir` and `versao` go out as character codes, 83 for 'S' and 49 for '1', while `espelhar`
// goes out as text. Readers of the JSON depend on that difference.
TEST(CRelatoriosPST, JsonOfANewRecordAndCells) {
    const QJsonObject j = CRelatorios().paraJson();
    EXPECT_EQ(j.value("espelhar").toString(), QStringLiteral("N"));
    EXPECT_EQ(j.value("traduzir").toInt(), 83);
    EXPECT_EQ(j.value("versao").toInt(), 49);
    EXPECT_TRUE(j.value("detalhes").toArray().isEmpty());
    for (const char* k : {"id",
                          "nome",
                          "tipo",
                          "lado",
                          "plano",
                          "filtro",
                          "planoV",
                          "tipoImagem",
                          "superiorEsquerdo",
                          "inferiorDireito",
                          "profInicial",
                          "profFinal",
                          "quadrosAntes",
                          "quadrosDepois",
                          "ordem",
                          "nomeeng",
                          "nomeespa",
                          "angh",
                          "angv",
                          "ange"})
        EXPECT_TRUE(j.contains(QLatin1String(k))) << k;

    gravarAnalise({2, "Fatorial", 0}, {imagemLinha(4, 5)});
    CRelatoriosPST m;
    EXPECT_EQ(m.paraJson().at(0).toObject().value("detalhes").toArray().size(), 1);
    // The accented word is written as UTF-8 bytes in two literals because 'f' is a hex digit: in
    // one literal it would be taken as part of the \xa1 escape.
    const struct {
        const char* idioma;
        const char* fator;
        const char* grafico;
        const char* nome;
    } casos[] = {{"pt-BR", "Fator",
                  "Gr\xc3\xa1"
                  "fico",
                  "Nome"},
                 {"en-US", "Factor", "Chart", "Name"}};
    for (const auto& c : casos) {
        // The language changes while the store lives, and cells and headings must follow at once,
        // so their texts cannot be fixed at construction.
        configuracaoGlobal()->idioma = QString::fromLatin1(c.idioma);
        EXPECT_EQ(m.data(m.index(0, 2)).toString(), QString::fromUtf8(c.fator));
        EXPECT_EQ(m.data(m.index(1, 2)).toString(), QString::fromUtf8(c.grafico)) << "Nenhum is a chart";
        EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8(c.nome));
    }
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("2"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("Fatorial"));
    // A column past the three with text, or a role other than display, gives an invalid value and
    // not an empty string.
    EXPECT_FALSE(m.data(m.index(0, 3)).isValid());
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::EditRole).isValid());
}

TEST(CRelatoriosPST, TheIdOnDiskCountsOnlyTheFilesThere) {
    EXPECT_EQ(CRelatoriosPST::proximoIdEmDisco(), 1);
    gravarAnalise({3, "Steiner"});
    gravarAnalise({7, "Ricketts"});
    CRelatoriosPST m;
    EXPECT_EQ(m.proximoId(), 8);
    EXPECT_EQ(m.proximoId(), 9) << "the process remembers what it handed out";
    // Asked twice to show that asking changes nothing: the largest file is 7, so both calls give
    // 8, although the store has already handed out 8 and 9.
    EXPECT_EQ(CRelatoriosPST::proximoIdEmDisco(), 8) << "the number on disk reserves nothing";
    EXPECT_EQ(CRelatoriosPST::proximoIdEmDisco(), 8);
    // With 7 gone the largest file left is 3, so the answer falls to 4. An id can thus come back
    // here, which `proximoId` avoids by remembering.
    ASSERT_TRUE(QFile::remove(CRelatoriosPST::caminhoArquivo(7)));
    EXPECT_EQ(CRelatoriosPST::proximoIdEmDisco(), 4) << "after a delete, the files left";
    EXPECT_EQ(CRelatoriosPST::nomeArquivo(12), QStringLiteral("12.rel"));
    EXPECT_EQ(CRelatoriosPST::caminhoArquivo(12), emDados(QStringLiteral("Relatorios/12.rel")));
}

TEST(CRelatoriosPST, ASavedRecordReplacesTheEntryOfItsIdOrIsAppended) {
    // These records live on the stack, so the function must not delete the pointer it replaces.
    // The new one takes the old one's place in the list; an unknown id goes to the end.
    CRelatorios a, b, outroA, c;
    a.id = 1;
    b.id = 2;
    outroA.id = 1;
    c.id = 3;
    QList<CRelatorios*> lista{&a, &b};
    substituirOuAcrescentar(lista, &outroA);
    EXPECT_EQ(lista, QList<CRelatorios*>({&outroA, &b}));
    substituirOuAcrescentar(lista, &outroA);
    EXPECT_EQ(lista, QList<CRelatorios*>({&outroA, &b})) << "the same object is not put in twice";
    substituirOuAcrescentar(lista, &c);
    EXPECT_EQ(lista, QList<CRelatorios*>({&outroA, &b, &c}));
    // The type is spelled out because nullptr gives the template nothing to deduce it from. A null
    // record leaves the list as it was.
    substituirOuAcrescentar<CRelatorios>(lista, nullptr);
    EXPECT_EQ(lista.size(), 3);
}

TEST(CRelatoriosPST, AnalysesAndTheirRowsGoWithTheLastAnalysisStore) {
    // Under the sanitizers (scripts/test-asan) a record freed while a store
    // of its kind lives is a use after free below, one never freed a leak
    // report, one freed twice an error at the last store's end.
    using Analises = ArenaRegistros<CRelatorios>;
    using Linhas = ArenaRegistros<RelatorioDetalhe>;
    // A store left alive elsewhere would keep the count above 0 and nothing would be freed at the
    // end of the block below.
    ASSERT_EQ(Analises::lojasVivas(), 0) << "no other analysis store lives in this test";
    gravarAnalise({4, "Quatro"}, {imagemLinha(7, 1), imagemLinha(8, 2)});
    gravarAnalise({9, "Nove"}, {imagemLinha(3, 5)});
    // Declared outside the block so that the addresses can still be looked up after the last store
    // is gone. By then they must not be followed.
    CRelatorios* quatro = nullptr;
    RelatorioDetalhe* linha = nullptr;
    CRelatorios* novo = nullptr;
    RelatorioDetalhe* linhaNova = nullptr;
    {
        // Held by pointer so that it can be destroyed in the middle of the block, before `busca`.
        auto catalogo = std::make_unique<CRelatoriosPST>();
        quatro = buscarPorIdLista(catalogo->lista, 4);
        ASSERT_NE(quatro, nullptr);
        ASSERT_EQ(quatro->detalhes.size(), 2);
        linha = quatro->detalhes.first();
        EXPECT_TRUE(Analises::adotado(quatro));
        EXPECT_TRUE(Linhas::adotado(linha));
        EXPECT_TRUE(Analises::adotado(catalogo->lista.last())) << "Nenhum";

        // A study's copy shares the rows; a search's store comes and goes.
        CRelatorios copia(*quatro);
        // This second store keeps the arenas alive after `catalogo` is reset. It is declared after
        // `copia` and so ends first, which means `copia` outlives the rows it points to and must
        // not touch them when destroyed.
        CRelatoriosPST busca;
        busca.pesquisar(QStringLiteral("nove"));
        ASSERT_EQ(ids(busca), QList<int>({9}));
        CRelatorios* nove = busca.lista.first();
        // An editor's new analysis and row, handed over as it saves them.
        novo = CRelatoriosPST::guardar(new CRelatorios());
        // The row is handed over separately from its analysis, since the two kinds have separate
        // arenas.
        linhaNova = CRelatoriosPST::guardarLinha(new RelatorioDetalhe());
        novo->detalhes << linhaNova;
        catalogo->lista << novo;
        // A record the caller asked for stays the caller's; its rows do not.
        std::unique_ptr<CRelatorios> lido(CRelatoriosPST::lerRelatorio(QStringLiteral("9.rel"), true));
        // The unique_ptr deletes this record, so the arena must not own it too, or it would be
        // freed twice.
        EXPECT_FALSE(Analises::adotado(lido.get()));
        ASSERT_EQ(lido->detalhes.size(), 1);
        EXPECT_TRUE(Linhas::adotado(lido->detalhes.first()));

        // The first store goes while the search's lives: nothing is freed.
        catalogo.reset();
        EXPECT_EQ(quatro->textoNome(), QStringLiteral("Quatro"));
        EXPECT_EQ(copia.detalhes.at(1)->fator, 8);
        EXPECT_EQ(nove->detalhes.first()->ponto, 5);
        EXPECT_EQ(linhaNova->fator, 0);
    }
    // Both stores have ended here, the last being `busca` at the close of the block.
    EXPECT_EQ(Analises::lojasVivas(), 0);
    for (const CRelatorios* r : {quatro, novo}) EXPECT_FALSE(Analises::adotado(r)) << "freed with the last store";
    EXPECT_FALSE(Linhas::adotado(linha));
    EXPECT_FALSE(Linhas::adotado(linhaNova));
    // A row read while no store lives has no store to go with: it stays
    // until the program ends, whatever store comes and goes meanwhile.
    std::unique_ptr<CRelatorios> avulso(CRelatoriosPST::lerRelatorio(QStringLiteral("4.rel"), true));
    ASSERT_EQ(avulso->detalhes.size(), 2);
    EXPECT_TRUE(Linhas::adotado(avulso->detalhes.first()));
    { const CRelatoriosPST outro; }
    EXPECT_TRUE(Linhas::adotado(avulso->detalhes.first()));
    EXPECT_EQ(avulso->detalhes.at(1)->fator, 8);
}

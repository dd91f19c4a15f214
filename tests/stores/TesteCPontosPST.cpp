/*
 * Checks the point store against real files: helpers lay out binary point records, write them to
 * the Pontos data folder, and the tests then read them back through the model or its static read,
 * save and export calls. The plain constructor already loads that folder, so a test has to write
 * its files before it declares the model, or call carregar() afterwards. Most list checks reduce
 * the model to its ids, which makes both the selection and the order part of the expectation. The
 * per-case model also depends on global state, namely the published study and its scripted
 * answers.
 */
#include "ApoioArmazens.h"

#include "stores/CPontosPST.h"
#include "stores/ConsultaPontosEstudo.h"
#include "support/estudo/EstudoFalso.h"

#include "app/CamposFixos.h"

#include <QXmlStreamReader>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {
// The tables below fill this by position, so the field order matters: {3, "Sela 12", -3, 1, 9}
// means kind -3, group 1, sequence 9. Swapping two of the int fields would still compile.
struct DadosPonto {
    int id;
    const char* nome;
    int tipo;
    int grupo;
    int sequencia;
};

/// A point file image laid out from the record table.
QByteArray imagemPonto(const DadosPonto& d) {
    // Starting from zeros gives every field not set below the value zero. The offsets and the 928
    // bytes must follow the stored record layout; the copy test relies on the same record size.
    QByteArray b = imagemZerada(928);
    poeI32(b, 0, d.id);
    poeTexto(b, 4, d.nome);
    poeI32(b, 564, d.sequencia);
    poeI32(b, 652, d.tipo);
    poeI32(b, 884, d.grupo);
    poeI32(b, 848, 0);
    poe<std::uint16_t>(b, 852, 0xffff);  // the invalid colour: model 0, alpha 65535
    return b;
}

// The file name comes from the id without padding, so names sort as text: 12.pto comes before
// 3.pto. The search test depends on that order.
void gravarPontos(const QList<DadosPonto>& pontos) {
    for (const DadosPonto& d : pontos)
        gravarArquivo(emDados(QStringLiteral("Pontos/%1.pto").arg(d.id)), imagemPonto(d));
}

QList<int> ids(const CPontosPST& m) {
    QList<int> r;
    for (const Ponto* p : m.lista) r << p->id;
    return r;
}

// The ids, file names and sequences each give a different order, so a list sorted by the wrong key
// fails. By id it starts 3, 4, 7; by file name 12, 20, 25; by sequence 20, 4, 30.
const QList<DadosPonto> kPontos = {
    {12, "Nasio", 0, 0, 5},   {3, "Sela 12", -3, 1, 9},   {20, "Orbitario", 2, 0, 1},   {4, "Porio", 0, 2, 2},
    {25, "Pogonio", 5, 2, 7}, {30, "Calculado", 5, 0, 3}, {7, "sela turcica", 0, 0, 4},
};

/// An open study whose landmark answers are scripted.
struct EstudoComRespostas {
    // Held as a member so that the published pointer stays valid for as long as this object lives.
    EstudoFalso estudo;
    EstudoComRespostas() {
        ozra::estudo::ConsultaPontosEstudo c;
        // Only point 12 counts as marked and only point 7 as needed, which leaves point 3 with
        // neither answer. The coordinate output is not written.
        c.buscarPonto = [](std::int32_t id, double*) { return id == 12; };
        c.pontoNecessario = [](std::int32_t id) { return id == 7; };
        ozra::estudo::definirConsultaPontosEstudo(c);
        publicarEstudoTeste(&estudo);
    }
    ~EstudoComRespostas() {
        // The destructor body runs before the members are destroyed, so the global pointer is
        // cleared while the study still exists.
        configuracaoGlobal()->volumeAtual = nullptr;
        ozra::estudo::definirConsultaPontosEstudo({});
    }
};
}  // namespace

TEST(CPontosPST, EmptyFolderGivesNoPointsAndNextIdOne) {
    CPontosPST m;
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.proximoId(), 1);
    QDir().mkpath(emDados(QStringLiteral("Pontos")));
    m.carregar();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(CPontosPST, LoadsSortedByIdAndNumbersAfterTheLargest) {
    gravarPontos(kPontos);
    // The id is taken from the record and not from the file name: negativo.pto is listed as -4.
    // The .xml file beside it must not become a row.
    gravarArquivo(emDados(QStringLiteral("Pontos/negativo.pto")), imagemPonto({-4, "Negativo", 0, 0, 0}));
    gravarArquivo(emDados(QStringLiteral("Pontos/7.xml")), "<CPontos/>");
    CPontosPST m;
    EXPECT_EQ(ids(m), QList<int>({-4, 3, 4, 7, 12, 20, 25, 30}));
    EXPECT_EQ(m.proximoId(), 31);
    EXPECT_EQ(m.proximoId(), 32) << "an id handed out is not handed out again";
}

TEST(CPontosPST, GroupsKindsAndSequence) {
    gravarPontos(kPontos);
    CPontosPST m;
    const struct {
        int tipo;
        QList<int> esperado;
        QList<int> todosGrupos;  ///< what the catalogue editors list (carregarTipo)
    } casos[] = {
        {0, {7, 12, 3}, {4, 7, 12, 3}},  // kinds 0 and below, group below 2, by sequence; 4 is group 2
        {5, {30}, {30, 25}},
        {2, {20}, {20}},
        {1, {}, {}},
    };
    // For kind 5, point 30 has group 0 and sequence 3, point 25 has group 2 and sequence 7. The
    // group load therefore keeps only 30, while the kind load gives 30 and then 25.
    for (const auto& c : casos) {
        m.carregarGrupo(c.tipo);
        EXPECT_EQ(ids(m), c.esperado) << c.tipo;
        m.carregarTipo(c.tipo);
        EXPECT_EQ(ids(m), c.todosGrupos) << c.tipo;
    }
    m.carregar();
    m.ordenar();
    EXPECT_EQ(ids(m), QList<int>({20, 4, 30, 7, 12, 25, 3}));
}

TEST(CPontosPST, TheEditorsListEveryGroupOfAKindWhereTheStudyKeepsItsRule) {
    gravarPontos(kPontos);
    CPontosPST m;
    const struct {
        int tipo;
        QList<int> todos;   // carregarTipo
        QList<int> estudo;  // carregarGrupo, unchanged
    } casos[] = {
        {0, {4, 7, 12, 3}, {7, 12, 3}},  // the "cef" point 4 (group 2) is listed by the editors only
        {5, {30, 25}, {30}},
        {2, {20}, {20}},
        {1, {}, {}},
    };
    // The two loads alternate on one model in the reverse order of the previous test, so a filter
    // or rows left over from one call would show up in the next.
    for (const auto& c : casos) {
        m.carregarTipo(c.tipo);
        EXPECT_EQ(ids(m), c.todos) << c.tipo;
        m.carregarGrupo(c.tipo);
        EXPECT_EQ(ids(m), c.estudo) << c.tipo;
    }
}

TEST(CPontosPST, SearchByIdOrNameWithinAKind) {
    gravarPontos(kPontos);
    CPontosPST m;
    const struct {
        const char* texto;
        int tipo;
        QList<int> esperado;  // file-name order: 12, 20, 25, 3, 30, 4, 7
    } casos[] = {
        {"12", 0, {12}},         // by id even though "Sela 12" holds the digits
        {"", 5, {25, 30}},       // every point of kind 5 whatever its group
        {"SELA", 0, {3, 7}},     // letter case ignored, kind -3 included
        {"12", 5, {}},           // the id is not of that kind
        {"", 0, {12, 3, 4, 7}},  // no group condition
        {"gon", 5, {25}},
    };
    // Search results are not sorted by sequence: an empty text with kind 5 gives 25, 30, where
    // carregarTipo(5) gives 30, 25.
    for (const auto& c : casos) {
        m.pesquisar(QString::fromUtf8(c.texto), c.tipo);
        EXPECT_EQ(ids(m), c.esperado) << c.texto << " " << c.tipo;
    }
}

TEST(CPontosPST, RegistrationPairs) {
    CPontosPST m;
    // The argument counts pairs, so 5 adds ten points. Left points take the even ids and right
    // points the odd ones: i = 3 is id 10003, "Reg Right 2".
    m.adicionarPontosRegistro(5);
    ASSERT_EQ(m.rowCount(), 10);
    const char* nomes[] = {"Reg Left 1",  "Reg Right 1", "Reg Left 2",  "Reg Right 2", "Reg Left 3",
                           "Reg Right 3", "Reg Left 4",  "Reg Right 4", "Reg Left 5",  "Reg Right 5"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(m.lista.at(i)->id, 10000 + i);
        EXPECT_EQ(m.lista.at(i)->sequencia, 10000 + i);
        EXPECT_EQ(ozra::binario::textoCampo(m.lista.at(i)->nome, Codificacao::Utf8), QString::fromLatin1(nomes[i]));
    }
    m.adicionarPontosRegistro(5);
    EXPECT_EQ(m.rowCount(), 10) << "id 10000 already there: nothing added";
    EXPECT_EQ(m.indicePorId(10003), 3);
    EXPECT_EQ(m.indicePorId(42), -1);
}

TEST(CPontosPST, ShortOrMissingFilesGiveClearedPoints) {
    // Thirty bytes hold the id at 0 and the short name at 4, but stop well before the colour at
    // 848, which therefore has to keep its default.
    gravarArquivo(emDados(QStringLiteral("Pontos/curto.pto")), imagemPonto({8, "Curto", 0, 0, 0}).left(30));
    // The caller owns the returned point, hence the unique_ptr. A missing file also gives a
    // default point and not a null pointer.
    std::unique_ptr<Ponto> curto(CPontosPST::lerPonto(QStringLiteral("curto.pto"), true));
    EXPECT_EQ(curto->id, 8);
    EXPECT_EQ(ozra::binario::textoCampo(curto->nome, Codificacao::Utf8), QStringLiteral("Curto"));
    EXPECT_EQ(curto->cor.argb(), Ponto().cor.argb());
    std::unique_ptr<Ponto> ausente(CPontosPST::lerPonto(QStringLiteral("99.pto"), true));
    EXPECT_EQ(ausente->paraBytes(), Ponto().paraBytes());
    std::unique_ptr<Ponto> recusado(CPontosPST::lerPonto(QStringLiteral("../curto.pto"), true));
    EXPECT_EQ(recusado->id, 0);
}

TEST(CPontosPST, SavedPointRoundTripsAndFailuresKeepTheOldFile) {
    Ponto p;
    p.id = 5;
    ozra::binario::definirCampo(p.nome, QString::fromUtf8("Espinha nasal anterior \xc3\xa7\xc3\xa3o"),
                                Codificacao::Utf8);
    p.x = 1.25;
    p.tipo = 1;
    ASSERT_TRUE(CPontosPST::salvarPonto(QStringLiteral("5.pto"), p, true));
    const QByteArray gravado = lerArquivo(emDados(QStringLiteral("Pontos/5.pto")));
    EXPECT_EQ(gravado, p.paraBytes());
    std::unique_ptr<Ponto> lido(CPontosPST::lerPonto(QStringLiteral("5.pto"), true));
    EXPECT_EQ(lido->paraBytes(), gravado);
    {
        // The limit of 500 is below the 928 bytes of a record, so this save cannot complete. The
        // block ends the limit object's life before the old file is compared.
        LimiteGravacao limite(500);
        EXPECT_FALSE(CPontosPST::salvarPonto(QStringLiteral("5.pto"), Ponto(), true));
    }
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("Pontos/5.pto"))), gravado);
    EXPECT_FALSE(CPontosPST::salvarPonto(QStringLiteral("a/5.pto"), p, true));
}

TEST(CPontosPST, XmlExportMatchesTheFormat) {
    Ponto p;
    p.id = 7;
    // A hex escape takes in every hex digit that follows. Here it ends at the r; a letter from a
    // to f in that place would be read as part of the escape.
    ozra::binario::definirCampo(p.nome, QString::fromUtf8("Sela T\xc3\xbarcica & N"), Codificacao::Utf8);
    ozra::binario::definirCampo(p.sigla, QStringLiteral("S"), Codificacao::Utf8);
    ozra::binario::definirCampo(p.descricao, QStringLiteral("Centro da sela <turca"), Codificacao::Utf8);
    p.sequencia = 3;
    p.x = 1.5;
    p.y = -2.25;
    p.z = 1e-07;
    ozra::binario::definirCampo(p.filtro1, QStringLiteral("osso"), Codificacao::Utf8);
    ozra::binario::definirCampo(p.filtro2, QStringLiteral("pele"), Codificacao::Utf8);
    ozra::binario::definirCampo(p.filtro3, QStringLiteral("dente"), Codificacao::Utf8);
    ozra::binario::definirCampo(p.ferramenta, QStringLiteral("Reta"), Codificacao::Utf8);
    p.pontoF1 = 1;
    p.pontoF2 = 2;
    p.pontoF6 = -1;
    p.aux1 = 1234567;
    p.tipoCalculo = 2;
    p.grupo = 1;
    p.aux3 = 0.1;
    p.desvioFerramenta1.x = 99;  // not part of the export
    ASSERT_TRUE(CPontosPST::exportarXml(QStringLiteral("7.xml"), p, true));
    const QByteArray esperado = lerArquivo(QStringLiteral(OZRA_TEST_DATA_DIR "/ponto_exportado.xml"));
    // Without this check, an empty reference and an empty export would compare as equal. The
    // comparison is byte for byte, so changing an exported value above means changing the
    // reference file too.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("Pontos/7.xml"))), esperado);
}

TEST(CPontosPST, XmlExportOfHostileTextsReadsBack) {
    Ponto p;
    // The text already contains an entity, so its ampersand must itself be escaped; otherwise it
    // would read back as a bare &.
    const QString nome = QString::fromUtf8("<a href=\"x\">&amp;'\xc3\xa9 ]]>");
    ozra::binario::definirCampo(p.nome, nome, Codificacao::Utf8);
    QXmlStreamReader r(CPontosPST::documentoXml(p));
    QString lido;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("nome")) lido = r.readElementText();
    }
    // The reader's atEnd() is also true after a parse error, so leaving the loop does not by
    // itself prove that the document was well formed.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(lido, nome);
}

TEST(CPontosPST, PerCaseCopyRoundTripsAndIsBoundedByItsRecords) {
    gravarPontos(kPontos);
    CPontosPST m;
    const QString copia = pastaPessoal() + QStringLiteral("/caso/pontos.dat");
    QDir().mkpath(pastaPessoal() + QStringLiteral("/caso"));
    ASSERT_TRUE(m.salvarCopia(copia));
    const QByteArray bytes = lerArquivo(copia);
    // The copy is a 4-byte count followed by the records: 4 + 7 * 928 = 6500 bytes.
    ASSERT_EQ(bytes.size(), 4 + 7 * 928);
    EXPECT_EQ(ozra::binario::lerI32(bytes.constData(), 0), 7);

    CPontosPST outro;
    // The constructor has already loaded the same seven points from the folder. Emptying the list
    // makes sure the rows compared below come from the copy.
    outro.lista.clear();
    ASSERT_TRUE(outro.carregarCopia(copia, false));
    EXPECT_EQ(ids(outro), ids(m));
    for (int i = 0; i < m.rowCount(); ++i) EXPECT_EQ(outro.lista.at(i)->paraBytes(), m.lista.at(i)->paraBytes());

    // A count of 3 over two records gives the two records.
    gravarArquivo(copia, i32(3) + imagemPonto(kPontos[0]) + imagemPonto(kPontos[1]));
    ASSERT_TRUE(outro.carregarCopia(copia, false));
    EXPECT_EQ(ids(outro), QList<int>({12, 3}));
    // The count promises far more than the 500 bytes present, which is less than one record. The
    // load still succeeds, with no rows.
    gravarArquivo(copia, i32(0x7fffffff) + imagemPonto(kPontos[0]).left(500));
    ASSERT_TRUE(outro.carregarCopia(copia, false));
    EXPECT_EQ(outro.rowCount(), 0);
    // A missing copy leaves the list.
    outro.carregar();
    EXPECT_FALSE(outro.carregarCopia(pastaPessoal() + QStringLiteral("/caso/nao.dat"), false));
    EXPECT_EQ(outro.rowCount(), 7);
}

TEST(CPontosPST, CellsHeadersAndJson) {
    gravarPontos({{12, "Nasio", 0, 0, 5}});
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    CPontosPST m;
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("12"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("Nasio"));
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::DecorationRole).isValid()) << "icons only in the model of the case";
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sigla"));
    EXPECT_FALSE(m.headerData(3, Qt::Horizontal).isValid());
    const QJsonArray j = m.paraJson();
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(j.at(0).toObject().value("nome").toString(), QStringLiteral("Nasio"));
}

TEST(CPontosPST, CaseModelShowsMarkedNeededAndUnmarkedPoints) {
    const QString runtime = pastaPessoal() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG convention asks for a runtime folder that only its owner can access. It is set up
    // before aplicacao(), and the icons below need a GUI application to render pixmaps.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    aplicacao();
    gravarPontos(kPontos);
    {
        // With no study open, the model drops the requested per-case mode and stays empty,
        // although the point files exist.
        CPontosPST semEstudo(1, nullptr);
        EXPECT_EQ(semEstudo.rowCount(), 0);
        EXPECT_EQ(semEstudo.porCaso(), 0);
    }
    // Declared before the model, which needs the open study when it is built, and so destroyed
    // after it.
    EstudoComRespostas estudo;
    CPontosPST m(1, nullptr);
    EXPECT_EQ(m.porCaso(), 1);
    ASSERT_EQ(ids(m), QList<int>({7, 12, 3}));
    auto icone = [&](int linha) { return m.data(m.index(linha, 0), Qt::DecorationRole).value<QIcon>(); };
    EXPECT_FALSE(icone(0).isNull());
    // QIcon has no equality operator, so the rendered images are compared. The rows are 7, 12 and
    // 3: needed but unmarked, marked, and neither.
    EXPECT_EQ(icone(0).pixmap(16).toImage(), QIcon(QStringLiteral(":/img/img/Gray.png")).pixmap(16).toImage());
    EXPECT_EQ(icone(1).pixmap(16).toImage(), QIcon(QStringLiteral(":/img/img/Sim.png")).pixmap(16).toImage());
    EXPECT_EQ(icone(2).pixmap(16).toImage(), QIcon(QStringLiteral(":/img/img/Nao.png")).pixmap(16).toImage());
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::DecorationRole).isValid());
}

TEST(ModelosRegistros, LookUpByIdAndResetWorkOnEveryStore) {
    gravarPontos(kPontos);
    CPontosPST m;
    // The lookup returns the pointer held in the list, not a copy of the point.
    EXPECT_EQ(buscarPorId(m, 20), m.lista.at(m.indicePorId(20)));
    EXPECT_EQ(buscarPorId(m, 99), nullptr);
    int reinicios = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
    // The list is a plain container, so editing it directly tells the views nothing.
    // reiniciarModelo has to follow, and it emits exactly one reset.
    m.lista.removeFirst();
    reiniciarModelo(m);
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(m.rowCount(), 6);
}

// Drawing sheets (ArrayOfDesenho): the document form, the readers' rules
// and damaged documents.
#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"

#include "ApoioArmazens.h"
#include "ApoioCasos.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

// Sets nearly every field away from its default, so that a field the writer or reader drops shows
// up in a comparison. The few left alone, such as sublinhado, espelharHorizontal and
// medTextoOffsetX, let the same test check defaults beside written values. The caller gets a bare
// pointer from new; the tests put it straight into a ListaDona.
CDesenho* textoCompleto() {
    auto* d = new CDesenho();
    d->tipo = 7;
    d->x = 10.5;
    d->y = 20;
    // Ten digits, more than the document keeps: at six significant digits this becomes 1.23457e+06
    // and reads back as 1234570. The next value has just five, so it comes back as -1.2345e-05
    // with nothing lost.
    d->x2 = 1234567.891;
    d->y2 = -0.000012345;
    d->texto = QString::fromUtf8("Olá <b> & \"c\"");
    d->espessura = 3;
    // 0xFF000000 does not fit a signed 32-bit integer as a positive number; the cast keeps the
    // bits and the field holds -16777216, so the document has to carry a negative colour.
    d->cor = static_cast<std::int32_t>(0xFF000000u);
    d->fonte = QStringLiteral("Arial");
    d->tamanhoFonte = 12.5f;
    d->tag = QStringLiteral("t1");
    d->negrito = true;
    d->italico = true;
    // The record's default is true, so false is the value that shows whether the element is
    // written and read at all. The same holds for textoNoInicioSeta below.
    d->sombra = false;
    d->espelharVertical = true;
    d->estiloImagem = QStringLiteral("A");
    d->grupoVisivel = QStringLiteral("auto");
    d->ampliacao = 1.5;
    d->giro = 90;
    d->corteX = 1;
    d->corteY = 2;
    d->corteX2 = 3;
    d->corteY2 = 4;
    d->panX = -5;
    d->panY = 6;
    d->lado = 3;
    d->corte = 12.5;
    d->CasasDecimais = 2;
    d->Sufixo = QStringLiteral(" mm");
    d->lincar = true;
    d->lnkX = 1;
    d->lnkY = 2;
    d->lnkZ = 3;
    d->Fase = 8998;
    d->textoNoInicioSeta = false;
    d->medTextoOffsetY = -6.25;
    d->IdOrigemLaudoFalado = 42;
    return d;
}

// The files lie directly in the home folder. Several tests share the name desenhos.dat, so each of
// them writes the file before reading it.
QString caminhoTeste(const char* nome) {
    return QDir::home().filePath(QLatin1String(nome));
}

/// The items read from a document given as text.
void lerTexto(const QByteArray& xml, ListaDona<CDesenho>& items) {
    // Each call overwrites the same file, and the loader adds to the list it is given, so a caller
    // that wants just this document's items passes an empty list. Nothing is returned: a damaged
    // document shows itself by the items that are absent.
    const QString arquivo = caminhoTeste("lido.dat");
    gravarArquivo(arquivo, xml);
    carregarArrayOfDesenho(arquivo, items);
}

// The children go in as raw XML, without escaping, so a caller can pass several elements, an empty
// one or none.
QByteArray item(const QByteArray& filhos) {
    return "<ArrayOfDesenho><Desenho>" + filhos + "</Desenho></ArrayOfDesenho>";
}

}  // namespace

TEST(ArrayOfDesenho, WritesTheDocumentOfTheTableAndReadsItBack) {
    ListaDona<CDesenho> items;
    items.append(textoCompleto());
    items.append(nullptr);  // an empty slot is skipped
    // An item with just its kind set writes the defaults of all its other fields, which pins their
    // form in the expected file as well.
    items.append(new CDesenho());
    items.last()->tipo = 17;
    const QString arquivo = caminhoTeste("desenhos.dat");
    ASSERT_TRUE(salvarArrayOfDesenho(arquivo, items));
    // Compared byte for byte, so element order, number format and white space are all part of what
    // is tested. A deliberate change to the writer needs the expected file changed with it.
    EXPECT_EQ(lerArquivo(arquivo), lerArquivo(dadosTeste(QStringLiteral("desenhos/desenhos_dois.xml"))));
    QString saida;
    EXPECT_TRUE(xmllintAceita(arquivo, &saida)) << saida.toStdString();

    ListaDona<CDesenho> lidos;
    lidos.append(new CDesenho());  // existing entries stay
    carregarArrayOfDesenho(arquivo, lidos);
    // One entry was there before and two were written, the null slot having left no element. The
    // written items therefore stand at indexes 1 and 2.
    ASSERT_EQ(lidos.size(), 3);
    const CDesenho& a = *lidos[1];
    const CDesenho& o = *items[0];
    EXPECT_EQ(a.tipo, 7);
    EXPECT_EQ(a.texto, o.texto);
    EXPECT_EQ(a.x2, 1234570.0) << "reals keep six significant digits";
    EXPECT_DOUBLE_EQ(a.y2, -1.2345e-05);
    EXPECT_EQ(a.cor, o.cor);
    EXPECT_EQ(a.fonte, o.fonte);
    EXPECT_EQ(a.tamanhoFonte, 12.5f);
    EXPECT_EQ(a.tag, o.tag);
    EXPECT_TRUE(a.negrito && a.italico && a.espelharVertical && a.lincar);
    // Two different proofs: sombra and textoNoInicioSeta start as true, so false must have come
    // from the file, while sublinhado and espelharHorizontal were not touched and must not be
    // switched on by a neighbouring element.
    EXPECT_FALSE(a.sombra || a.sublinhado || a.espelharHorizontal || a.textoNoInicioSeta);
    EXPECT_EQ(a.estiloImagem, o.estiloImagem);
    EXPECT_EQ(a.grupoVisivel, o.grupoVisivel);
    EXPECT_EQ(a.ampliacao, 1.5);
    EXPECT_EQ(a.giro, 90.0);
    EXPECT_EQ(std::make_tuple(a.corteX, a.corteY, a.corteX2, a.corteY2, a.panX, a.panY),
              std::make_tuple(1, 2, 3, 4, -5, 6));
    EXPECT_EQ(a.lado, 3);
    EXPECT_EQ(a.corte, 12.5);
    EXPECT_EQ(a.CasasDecimais, 2);
    EXPECT_EQ(a.Sufixo, QStringLiteral(" mm"));
    EXPECT_EQ(std::make_tuple(a.lnkX, a.lnkY, a.lnkZ), std::make_tuple(1.0, 2.0, 3.0));
    EXPECT_EQ(a.Fase, 8998);
    EXPECT_EQ(a.medTextoOffsetX, 6.0);
    EXPECT_EQ(a.medTextoOffsetY, -6.25);
    EXPECT_EQ(a.IdOrigemLaudoFalado, 42);
    EXPECT_EQ(lidos[2]->tipo, 17);
    EXPECT_EQ(lidos[2]->lado, -1);
}

TEST(ArrayOfDesenho, AnEmptyListWritesARootWithoutItems) {
    const QString arquivo = caminhoTeste("desenhos.dat");
    // The file first holds two drawings, so the save of an empty list has to replace longer
    // content. Bytes left over from the old document after the new root would break the
    // comparison.
    gravarArquivo(arquivo, lerArquivo(dadosTeste(QStringLiteral("desenhos/desenhos_dois.xml"))));
    ASSERT_TRUE(salvarArrayOfDesenho(arquivo, {}));
    EXPECT_EQ(lerArquivo(arquivo), lerArquivo(dadosTeste(QStringLiteral("desenhos/desenhos_vazio.xml"))));
    EXPECT_TRUE(xmllintAceita(arquivo));
    ListaDona<CDesenho> lidos;
    carregarArrayOfDesenho(arquivo, lidos);
    EXPECT_TRUE(lidos.isEmpty());
}

TEST(ArrayOfDesenho, HostileTextsSurviveARoundTrip) {
    // 5000 two-byte letters make 10000 bytes in UTF-8, and the ending "fim" shows that neither the
    // writer nor the reader cuts a long text short.
    const QString longo = QString(5000, QChar(0x00E7)) + QStringLiteral("fim");
    // Each text aims at one way of losing data: markup inside a value, the sequence that ends a
    // CDATA section, a character outside the 16-bit range, and outer spaces that trimming would
    // remove. An XML parser turns a plain CR LF into LF, so the third comes back equal only if the
    // CR is written in an escaped form.
    const QString textos[] = {
        QStringLiteral("<Texto>&amp;</Texto>"),        QString::fromUtf8("aspas \" e ' apóstrofo, ]]> e <!-- -->"),
        QStringLiteral("linha 1\nlinha 2\r\nlinha 3"), QString::fromUtf8("\xf0\x9f\xa6\xb7 dente"),
        QStringLiteral("  espaços nas pontas  "),      longo,
    };
    ListaDona<CDesenho> items;
    for (const QString& t : textos) {
        // The same text goes into three fields, so that escaping is checked for each of them and
        // not just for the main text.
        auto* d = new CDesenho();
        d->texto = t;
        d->grupo = t;
        d->Sufixo = t;
        items.append(d);
    }
    const QString arquivo = caminhoTeste("hostil.dat");
    ASSERT_TRUE(salvarArrayOfDesenho(arquivo, items));
    EXPECT_TRUE(xmllintAceita(arquivo));
    ListaDona<CDesenho> lidos;
    carregarArrayOfDesenho(arquivo, lidos);
    ASSERT_EQ(lidos.size(), items.size());
    for (int i = 0; i < lidos.size(); ++i) {
        EXPECT_EQ(lidos[i]->texto, textos[i]) << i;
        EXPECT_EQ(lidos[i]->grupo, textos[i]) << i;
        EXPECT_EQ(lidos[i]->Sufixo, textos[i]) << i;
    }
    // A control character cannot stand in XML: it is left out, and the
    // document stays readable.
    items.first()->texto = QStringLiteral(
        "a\x01"
        "b\x1b"
        "c");
    ASSERT_TRUE(salvarArrayOfDesenho(arquivo, items));
    EXPECT_TRUE(xmllintAceita(arquivo));
    ListaDona<CDesenho> denovo;
    carregarArrayOfDesenho(arquivo, denovo);
    ASSERT_EQ(denovo.size(), items.size());
    EXPECT_EQ(denovo.first()->texto, QStringLiteral("abc"));
}

TEST(ArrayOfDesenho, TheKindIsReadAsANameOrANumber) {
    // Numbers count from 0 to 18 and may have spaces around them; 19 and -1 fall back to kind 7
    // and leave the text empty. Names must match exactly, in case and without spaces: "pino" gives
    // 17, but "Pino" and " xis" become kind 7 with the word itself, spaces included, as the item's
    // text.
    const struct {
        const char* tipo;
        int esperado;
        const char* texto;  // the item's text afterwards
    } casos[] = {
        {"xis", 11, ""},         {"13", 13, ""},      {"19", 7, ""},     {"-1", 7, ""},     {"Pino", 7, "Pino"},
        {"pino", 17, ""},        {" 12 ", 12, ""},    {"0", 0, ""},      {"video", 18, ""}, {"subrelatorio", 14, ""},
        {"seta3pontos", 16, ""}, {" xis", 7, " xis"}, {"abc", 7, "abc"}, {"18", 18, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        ListaDona<CDesenho> lidos;
        lerTexto(item(QByteArray("<Tipo>") + c.tipo + "</Tipo>"), lidos);
        ASSERT_EQ(lidos.size(), 1);
        EXPECT_EQ(lidos[0]->tipo, c.esperado);
        EXPECT_EQ(lidos[0]->texto, QString::fromUtf8(c.texto));
    }
    // A Texto after the kind replaces the kind's text.
    ListaDona<CDesenho> lidos;
    lerTexto(item("<Tipo>nota</Tipo><Texto>outro</Texto>"), lidos);
    ASSERT_EQ(lidos.size(), 1);
    EXPECT_EQ(lidos[0]->texto, QStringLiteral("outro"));
}

TEST(ArrayOfDesenho, BooleansAreTrueForTrueOrANonZeroInteger) {
    // Case and outer spaces do not matter for "true", and a whole number counts when it is not
    // zero, even a negative one. "1.5" is not a whole number, so it is false like "yes".
    const struct {
        const char* texto;
        bool esperado;
    } casos[] = {{"True", true},   {"TRUE", true}, {"1", true},    {"2", true}, {" 1 ", true},    {"-3", true},
                 {"false", false}, {"0", false},   {"yes", false}, {"", false}, {" true ", true}, {"1.5", false}};
    for (const auto& c : casos) {
        EXPECT_EQ(lerBooleanoXml(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
        ListaDona<CDesenho> lidos;
        // Sombra starts as true in a new record, so the false rows show that an element which is
        // present, even an empty one, overrides the default.
        lerTexto(item(QByteArray("<Negrito>") + c.texto + "</Negrito><Sombra>" + c.texto + "</Sombra>"), lidos);
        ASSERT_EQ(lidos.size(), 1);
        EXPECT_EQ(lidos[0]->negrito, c.esperado) << c.texto;
        EXPECT_EQ(lidos[0]->sombra, c.esperado) << c.texto;
    }
}

TEST(ArrayOfDesenho, MissingElementsKeepTheRecordDefaults) {
    ListaDona<CDesenho> lidos;
    lerTexto(item("<Tipo>2</Tipo><X>abc</X><Espessura>1.5</Espessura>"), lidos);
    ASSERT_EQ(lidos.size(), 1);
    const CDesenho& d = *lidos[0];
    EXPECT_EQ(d.tipo, 2);
    EXPECT_EQ(d.x, 0.0) << "a number that does not parse gives 0";
    // The field is an integer and "1.5" is refused as a whole: the result is 0, not 1.
    EXPECT_EQ(d.espessura, 0);
    EXPECT_TRUE(d.sombra);
    EXPECT_TRUE(d.textoNoInicioSeta);
    EXPECT_EQ(d.lado, -1);
    EXPECT_EQ(d.Haste, 6.0);
    EXPECT_EQ(d.medTextoOffsetX, 6.0);
    EXPECT_EQ(d.medTextoOffsetY, -6.0);
    EXPECT_EQ(d.IdOrigemLaudoFalado, -1);
    EXPECT_EQ(d.CasasDecimais, 0);
    EXPECT_EQ(d.Fase, 0);
}

TEST(ArrayOfDesenho, CortarClearsTheCropAndPanWhereverItStands) {
    const QByteArray depois =
        "<CorteX>5</CorteX><CorteY>6</CorteY><CorteX2>7</CorteX2><CorteY2>8</CorteY2>"
        "<PanX>9</PanX><PanY>10</PanY>";
    // The element counts by being there, whatever its content. In the first document it comes
    // before the values, so clearing them at the moment it is met would not do: the later elements
    // would fill them again.
    for (const QByteArray& filhos : {"<Cortar>qualquer</Cortar>" + depois, depois + "<Cortar/>"}) {
        ListaDona<CDesenho> lidos;
        lerTexto(item(filhos), lidos);
        ASSERT_EQ(lidos.size(), 1);
        const CDesenho& d = *lidos[0];
        EXPECT_EQ(std::make_tuple(d.corteX, d.corteY, d.corteX2, d.corteY2, d.panX, d.panY),
                  std::make_tuple(0, 0, 0, 0, 0, 0));
    }
    // The counter-check: without Cortar the same elements are read, so the zeros above do not come
    // from a reader that ignores them.
    ListaDona<CDesenho> semCortar;
    lerTexto(item(depois), semCortar);
    ASSERT_EQ(semCortar.size(), 1);
    EXPECT_EQ(semCortar[0]->panY, 10);
}

TEST(ArrayOfDesenho, ItemsAreFoundWhereverTheyStand) {
    // Unknown elements are passed over and their children looked at like
    // the item's own; the root's name is not checked.
    ListaDona<CDesenho> lidos;
    // The first item takes its kind 4 from inside Extra and then still reads Lado after Extra has
    // closed. It also stands one level deeper than the second item, and both are found in document
    // order.
    lerTexto(
        "<Qualquer><Grupo><Desenho><Extra><Tipo>4</Tipo></Extra><Lado>2</Lado></Desenho></Grupo>"
        "<Desenho><Tipo>5</Tipo></Desenho></Qualquer>",
        lidos);
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0]->tipo, 4);
    EXPECT_EQ(lidos[0]->lado, 2);
    EXPECT_EQ(lidos[1]->tipo, 5);
}

TEST(ArrayOfDesenho, ReadingStopsAtTheFirstErrorKeepingTheItemsBeforeIt) {
    const QByteArray dois = "<ArrayOfDesenho><Desenho><Tipo>2</Tipo></Desenho><Desenho><Tipo>3</Tipo></Desenho>";
    // In each case the third item has its kind 4 complete before the error comes, yet two items
    // are expected: an item is kept only once it has been read to its end. In the first case the
    // well-formed item after the damage is not picked up either.
    const QByteArray casos[] = {
        dois + "<Desenho><Tipo>4</Tipo><X>1</Y></Desenho><Desenho><Tipo>5</Tipo></Desenho></ArrayOfDesenho>",
        dois + "<Desenho><Tipo>4</Tipo><X>1",                                 // cut in the middle of an item
        dois + "<Desenho><Tipo>4<b>x</b></Tipo></Desenho></ArrayOfDesenho>",  // a value with children
        dois + "<Desenho><Tipo>4</Tipo>&bogus;</Desenho></ArrayOfDesenho>",
    };
    for (const QByteArray& xml : casos) {
        SCOPED_TRACE(xml.toStdString());
        ListaDona<CDesenho> lidos;
        lerTexto(xml, lidos);
        ASSERT_EQ(lidos.size(), 2);
        EXPECT_EQ(lidos[0]->tipo, 2);
        EXPECT_EQ(lidos[1]->tipo, 3);
    }
}

TEST(ArrayOfDesenho, APrintLayoutYieldsItsItemsOnly) {
    ListaDona<CDesenho> lidos;
    // The loader is given a document of another sort and has to pick out its drawings alone.
    carregarArrayOfDesenho(dadosTeste(QStringLiteral("impressao/layout_um.rel")), lidos);
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0]->tipo, 10);
    EXPECT_EQ(lidos[1]->tipo, 7);
    EXPECT_EQ(lidos[0]->IdOrigemLaudoFalado, -1);
}

TEST(ArrayOfDesenho, AFileThatCannotBeReadOrWrittenLosesNothing) {
    ListaDona<CDesenho> lidos;
    lidos.append(new CDesenho());
    carregarArrayOfDesenho(caminhoTeste("nao-existe.dat"), lidos);
    // A missing file is no error to the caller and does not empty the list: the entry that was
    // there remains.
    EXPECT_EQ(lidos.size(), 1);

    const QString arquivo = caminhoTeste("desenhos.dat");
    const QByteArray antigo = lerArquivo(dadosTeste(QStringLiteral("desenhos/desenhos_dois.xml")));
    gravarArquivo(arquivo, antigo);
    ListaDona<CDesenho> items;
    for (int i = 0; i < 20; ++i) items.append(textoCompleto());
    QString erro;
    bool salvo = true;
    {
        // The limit belongs to this inner block, so it has ended before the checks run. Twenty
        // full drawings are far too much for it, so the save has to fail part of the way.
        ozra::teste::LimiteGravacao limite(1000);
        salvo = salvarArrayOfDesenho(arquivo, items, &erro);
    }
    EXPECT_FALSE(salvo);
    EXPECT_FALSE(erro.isEmpty());
    // The old document must still be whole, so the save may not empty or overwrite the target
    // before the new content has been completely written.
    EXPECT_EQ(lerArquivo(arquivo), antigo);
}

// The report file: every page setting and object written and read back
// unchanged, the value forms and defaults other installations rely on, the
// reading rules of the older layouts, and saves that never destroy the
// file they replace.
#include "ApoioRelatorios.h"

#include "reports/RelatorioQUZ.h"
#include "stores/LayoutImpressao.h"
#include "support/LimiteGravacao.h"
#include "support/PastaSomenteLeitura.h"

#include <QFile>

using namespace ozra::teste;

namespace {

/// A text of quotes, markup, ampersands and accents, `n` characters long.
QString textoHostil(int n) {
    // The pattern is 34 characters long, so 40 characters are one whole copy plus `"Laudo`, and
    // 2000 characters are 58 copies plus 28. At 60, the length used for the page's Tag, the cut
    // falls right after the ampersand and its blank, so that text ends in a space which the round
    // trip has to keep.
    const QString base = QString::fromUtf8("\"Laudo\" <b>São João</b> & 'ç' ñ — ");
    QString t;
    while (t.size() < n) t += base;
    return t.left(n);
}

/// A document with every field set and one object of each kind 0 to 18.
std::unique_ptr<CPaginaImpressao> documentoCompleto(const QString& caminho) {
    auto d = std::make_unique<CPaginaImpressao>();
    d->Nome = caminho;  // the reader names a document after its file
    d->Largura = 297;
    d->Altura = 210;
    d->CorFundo = -1;
    d->Resolucao = 150;
    d->IdGrupo = 4;
    d->Tag = textoHostil(60);
    d->Papel = QStringLiteral("A4 <deitado>");
    d->Orientacao = 1;
    d->MargemEsq = 10;
    d->MargemSup = 11;
    d->MargemDir = 12;
    d->MargemInf = 13;
    d->Desativado = true;
    d->PageCount = 3;
    // The loop runs over the kind numbers 0 to 18 in order, so an object's index in the list
    // equals its kind; the reading test relies on this when it pairs objects by position. Numbers
    // and flags are derived from the kind so that neighbouring objects differ and an exchange
    // between them shows.
    for (int tipo = 0; tipo <= 18; ++tipo) {
        // Kind 7 gets 2000 characters and the others 40, so a length limit on texts would show.
        // The coordinate 123.456 has exactly six significant digits, the most that the file keeps
        // for a coordinate, and so it must return unrounded.
        CDesenho* o = objeto(tipo, 10.5 * tipo, 20.25 + tipo, 400 + tipo, 123.456, textoHostil(tipo == 7 ? 2000 : 40));
        o->z = -3;
        // Seven digits on purpose: the file keeps six significant ones, so this value comes back
        // as 1234570.
        o->z2 = 1234567;
        o->espessura = tipo;
        // With the alpha byte at 0xFF the signed colour is negative: kind 0 gives 0xFF000000,
        // which is -16777216. The sign must survive the decimal form used in the file.
        o->cor = static_cast<std::int32_t>(0xFF000000u | static_cast<unsigned>(tipo * 1000));
        o->grupo = QStringLiteral("g&<%1>").arg(tipo);
        o->fonte = tipo % 2 ? QStringLiteral("DejaVu Sans") : QString();  // absent every other kind
        o->tamanhoFonte = 11.7f;
        // The line break inside the text must return as a single `\n`, although the file's own
        // lines end in `\r\n`.
        o->tag = QStringLiteral("carimbo\nOZ_PREVIEW_LOCK=0");
        // Each flag follows a different divisor, so reading one in place of another changes the
        // result for some kind. Kind 6, for example, is underlined and shadowed but neither bold
        // nor italic.
        o->negrito = tipo % 2;
        o->sublinhado = tipo % 3 == 0;
        o->italico = tipo % 5 == 0;
        o->sombra = tipo % 4 != 0;
        o->espelharHorizontal = tipo == 10;
        o->espelharVertical = tipo == 11;
        o->estilo = QStringLiteral("CV");
        // Blanks and lower case are given here to be normalised: this value comes back as "A", and
        // the null of the other kinds comes back as "N".
        o->estiloImagem = tipo == 10 ? QStringLiteral(" a ") : QString();
        o->previewImagemB64 = tipo == 10 ? QStringLiteral("iVBORw0KGgo=") : QString();
        o->grupoVisivel = tipo == 3 ? QStringLiteral("AUTO") : QString();
        o->ampliacao = 12.5;
        o->reducao = 2.25;
        o->giro = -7;
        o->corFundo = static_cast<std::int32_t>(0x80FF0000u);
        o->corteX = 10;
        o->corteY = 5;
        o->corteX2 = 60;
        o->corteY2 = 95;
        o->panX = 20;
        o->panY = -3;
        o->lado = 3;
        // Fifteen significant digits, far more than the coordinates keep. The value checks that
        // this field has its own, finer number format.
        o->corte = 12.3456789012345;
        o->Haste = 4.5;
        o->CasasDecimais = 2;
        o->Sufixo = QStringLiteral(" mm");
        o->lincar = true;
        o->lnkX = 1.5;
        o->lnkY = -2.5;
        o->lnkZ = 3.25;
        o->Fase = 1 + tipo % 3;
        o->textoNoInicioSeta = tipo % 2 == 0;
        // The seventh significant digit is not what counts here: this field is cut to four
        // decimals, so 6.123456 is stored as 6.1235, while -6.5 below needs no rounding.
        o->medTextoOffsetX = 6.123456;
        o->medTextoOffsetY = -6.5;
        o->IdOrigemLaudoFalado = tipo;
        d->desenhos << o;
    }
    return d;
}

// Writes the given bytes to a file in the personal folder and reads them through the ordinary
// loader, so hand-written XML takes the same path as a saved report. Calls with the same name
// replace the previous file, which is fine because the returned document is already in memory.
std::unique_ptr<CPaginaImpressao> lerTexto(const QString& nome, const QByteArray& xml) {
    const QString c = QDir(pastaPessoal()).filePath(nome);
    gravarArquivo(c, xml);
    return carregarLayoutImpressao(c);
}

// Wraps the given children in a single object and sets no page fields. The lines end in a bare
// `\n`, unlike those of a saved file, so the reader is also shown to accept that form.
QByteArray comDesenho(const QByteArray& filhos) {
    return "<?xml version=\"1.0\"?>\n<RelatorioQUZ><Desenho>" + filhos + "</Desenho></RelatorioQUZ>\n";
}

}  // namespace

// Two separate checks work together here. The second save must give the same bytes as the first,
// which shows that writing is stable, and the field comparisons then show that the values
// themselves came back. Equal bytes alone would not notice a field that was lost before the first
// save.
TEST(ArquivoRelatorio, EveryFieldAndKindIsWrittenReadAndWrittenAgainByteForByte) {
    aplicacaoRelatorios();
    const QString caminho = QDir(pastaPessoal()).filePath(QString::fromUtf8("Radiografias São João/Laudo.rel.xml"));
    const auto original = documentoCompleto(caminho);
    QString erro;
    ASSERT_TRUE(salvarRelatorioQUZ(original.get(), caminho, &erro)) << erro.toStdString();
    // A successful save records the path in the document; a failed one leaves it alone, as the
    // test of incomplete saves checks.
    EXPECT_EQ(original->caminho, caminho);
    const QByteArray primeiro = lerArquivo(caminho);
    ASSERT_TRUE(primeiro.startsWith("<?xml version=\"1.0\"?>\r\n<RelatorioQUZ>\r\n"));
    EXPECT_EQ(primeiro.count("<Desenho>"), 19);
    EXPECT_EQ(primeiro.count("<IdOrigemLaudoFalado>"), 19);
    EXPECT_TRUE(primeiro.contains("<PageCount>3</PageCount>"));

    const auto lido = carregarLayoutImpressao(caminho);
    ASSERT_EQ(lido->desenhos.size(), 19);
    ASSERT_TRUE(salvarRelatorioQUZ(lido.get(), caminho, &erro)) << erro.toStdString();
    // Rounded values do not disturb this equality, because rounding a second time changes nothing:
    // 1234567 was stored as 1234570, which has the same six digits when written again. Likewise a
    // null font, read back as the default name, must give the same bytes as before.
    EXPECT_EQ(lerArquivo(caminho), primeiro);

    // What came back is what was written, in the forms of the file.
    EXPECT_EQ(lido->Largura, 297);
    EXPECT_EQ(lido->Altura, 210);
    EXPECT_EQ(lido->CorFundo, -1);
    EXPECT_EQ(lido->Resolucao, 150);
    EXPECT_EQ(lido->IdGrupo, 4);
    EXPECT_EQ(lido->Tag, original->Tag);
    EXPECT_EQ(lido->Papel, original->Papel);
    EXPECT_EQ(lido->Orientacao, 1);
    EXPECT_EQ(lido->MargemEsq + lido->MargemSup + lido->MargemDir + lido->MargemInf, 46);
    EXPECT_TRUE(lido->Desativado);
    EXPECT_EQ(lido->PageCount, 3);
    for (int tipo = 0; tipo <= 18; ++tipo) {
        SCOPED_TRACE(tipo);
        const CDesenho& a = *original->desenhos[tipo];
        const CDesenho& b = *lido->desenhos[tipo];
        EXPECT_EQ(b.tipo, tipo);
        EXPECT_EQ(b.texto, a.texto);
        EXPECT_EQ(b.texto.size(), tipo == 7 ? 2000 : 40);
        EXPECT_DOUBLE_EQ(b.x, a.x);
        EXPECT_DOUBLE_EQ(b.y2, 123.456);
        EXPECT_DOUBLE_EQ(b.z2, 1234570);  // six significant digits
        EXPECT_EQ(b.cor, a.cor);
        EXPECT_EQ(b.grupo, a.grupo);
        // The null font of the even kinds is read as the default family; the odd kinds keep the
        // name they were given.
        EXPECT_EQ(b.fonte, tipo % 2 ? QStringLiteral("DejaVu Sans") : QStringLiteral("Microsoft Sans Serif"));
        EXPECT_FLOAT_EQ(b.tamanhoFonte, 11.7f);
        EXPECT_EQ(b.tag, a.tag);
        EXPECT_EQ(b.negrito, a.negrito);
        EXPECT_EQ(b.sublinhado, a.sublinhado);
        EXPECT_EQ(b.italico, a.italico);
        EXPECT_EQ(b.sombra, a.sombra);
        EXPECT_EQ(b.espelharHorizontal, a.espelharHorizontal);
        EXPECT_EQ(b.espelharVertical, a.espelharVertical);
        EXPECT_EQ(b.estilo, a.estilo);
        // The capital comes from saving, not from reading: the committed report below holds a
        // lower-case "a", and the loader returns it as it is.
        EXPECT_EQ(b.estiloImagem, tipo == 10 ? QStringLiteral("A") : QStringLiteral("N"));
        EXPECT_EQ(b.previewImagemB64, a.previewImagemB64);
        EXPECT_EQ(b.grupoVisivel, a.grupoVisivel);
        EXPECT_DOUBLE_EQ(b.ampliacao + b.reducao + b.giro, 12.5 + 2.25 - 7);
        EXPECT_EQ(b.corFundo, a.corFundo);
        EXPECT_EQ(QList<int>({b.corteX, b.corteY, b.corteX2, b.corteY2, b.panX, b.panY}),
                  QList<int>({10, 5, 60, 95, 20, -3}));
        EXPECT_EQ(b.lado, 3);
        // Near 12 two neighbouring doubles are about 1.8e-15 apart, so this tolerance leaves room
        // for a few last-place steps and nothing more.
        EXPECT_NEAR(b.corte, 12.3456789012345, 1e-14);
        EXPECT_DOUBLE_EQ(b.Haste, 4.5);
        EXPECT_EQ(b.CasasDecimais, 2);
        EXPECT_EQ(b.Sufixo, a.Sufixo);
        EXPECT_TRUE(b.lincar);
        EXPECT_DOUBLE_EQ(b.lnkX + b.lnkY + b.lnkZ, 2.25);
        EXPECT_EQ(b.Fase, a.Fase);
        EXPECT_EQ(b.textoNoInicioSeta, a.textoNoInicioSeta);
        EXPECT_DOUBLE_EQ(b.medTextoOffsetX, 6.1235);  // four decimals
        EXPECT_DOUBLE_EQ(b.medTextoOffsetY, -6.5);
        EXPECT_EQ(b.IdOrigemLaudoFalado, tipo);
    }
}

TEST(ArquivoRelatorio, DefaultsAndReadingRulesOfTheFormat) {
    aplicacaoRelatorios();
    // Zero page fields: the defaults are written and read back.
    {
        // A document fresh from its constructor. Zero sizes and resolution are replaced by 210,
        // 297 and 320, but a PageCount of zero is a real value and stays 0.
        CPaginaImpressao d;
        const QString c = QDir(pastaPessoal()).filePath(QStringLiteral("zero.rel"));
        ASSERT_TRUE(salvarRelatorioQUZ(&d, c));
        const QByteArray xml = lerArquivo(c);
        for (const char* e : {"<Largura>210</Largura>", "<Altura>297</Altura>", "<Resolucao>320</Resolucao>",
                              "<PageCount>0</PageCount>", "<Desativado>0</Desativado>"})
            EXPECT_TRUE(xml.contains(e)) << e;
        const auto lido = carregarLayoutImpressao(c);
        EXPECT_EQ(lido->Largura, 210);
        EXPECT_EQ(lido->Altura, 297);
        EXPECT_EQ(lido->Resolucao, 320);
        EXPECT_EQ(lido->PageCount, 0);
    }
    // The name: the file name up to its first dot only when it is absent.
    {
        // A null name and an empty one are different cases: null means absent and takes the name
        // from the file, while `""` is kept and written as an empty element. Code that tests with
        // isEmpty() instead of isNull() would merge the two and break the third row.
        const struct {
            const char* arquivo;
            QString nome;
            const char* escrito;
        } nomes[] = {
            {"Laudo.rel", QString(), "<Nome>Laudo</Nome>"},
            {"Laudo.rel.xml", QString(), "<Nome>Laudo</Nome>"},
            {"Vazio.rel", QStringLiteral(""), "<Nome/>"},
            {"Outro.rel", QStringLiteral("Meu laudo"), "<Nome>Meu laudo</Nome>"},
        };
        for (const auto& n : nomes) {
            SCOPED_TRACE(n.arquivo);
            CPaginaImpressao d;
            d.Nome = n.nome;
            const QString c = QDir(pasta(QStringLiteral("nomes"))).filePath(QLatin1String(n.arquivo));
            ASSERT_TRUE(salvarRelatorioQUZ(&d, c));
            EXPECT_TRUE(lerArquivo(c).contains(n.escrito)) << lerArquivo(c).left(200).toStdString();
            // The reader names a document after the file it read.
            EXPECT_EQ(carregarLayoutImpressao(c)->Nome, c);
        }
    }
    // An opaque red pen, and the kinds that have only numbers.
    {
        CPaginaImpressao d;
        for (int tipo : {17, 18}) d.desenhos << objeto(tipo, 0, 0, 1, 1);
        // 0xFFFF0000 is 4294901760 unsigned; less 2^32 that is -65536, the signed number expected
        // in the file.
        d.desenhos[0]->cor = static_cast<std::int32_t>(0xFFFF0000u);
        const QString c = QDir(pastaPessoal()).filePath(QStringLiteral("cor.rel"));
        ASSERT_TRUE(salvarRelatorioQUZ(&d, c));
        EXPECT_TRUE(lerArquivo(c).contains("<Cor>-65536</Cor>"));
        const auto lido = carregarLayoutImpressao(c);
        ASSERT_EQ(lido->desenhos.size(), 2);
        EXPECT_EQ(static_cast<std::uint32_t>(lido->desenhos[0]->cor), 0xFFFF0000u);
        EXPECT_EQ(lido->desenhos[0]->tipo, 17);
        EXPECT_EQ(lido->desenhos[1]->tipo, 18);
    }
    // Kinds, booleans and the crop switch as other writers give them.
    const struct {
        const char* nome;
        QByteArray filhos;
        int tipo;
        QString texto;
    } casos[] = {
        {"seta3pontos", "<Tipo>seta3pontos</Tipo>", 16, QString()},
        {"legenda", "<Tipo>legenda</Tipo>", 7, QStringLiteral("legenda")},
        {"25", "<Tipo>25</Tipo><Texto>x</Texto>", 7, QStringLiteral("x")},
        {"-1", "<Tipo>-1</Tipo>", 7, QString()},
        {"0", "<Tipo>0</Tipo>", 0, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A kind can be a name or a number. The word "legenda" gives kind 7 with the word itself
        // as text, and numbers outside 0 to 18, such as 25 and -1, also fall back to 7, keeping
        // the text if there is one. Zero is a valid kind and must not be taken for a failed
        // conversion.
        const auto d = lerTexto(QStringLiteral("tipo.rel"), comDesenho(c.filhos));
        ASSERT_EQ(d->desenhos.size(), 1);
        EXPECT_EQ(d->desenhos[0]->tipo, c.tipo);
        EXPECT_EQ(d->desenhos[0]->texto, c.texto);
    }
    const struct {
        const char* valor;
        bool verdadeiro;
    } booleanos[] = {{" True ", true}, {" 1 ", true}, {"TRUE", true}, {"7", true},
                     {"false", false}, {"0", false},  {"no", false},  {"", false}};
    for (const auto& b : booleanos) {
        SCOPED_TRACE(b.valor);
        // The same value is put in a page field and in an object field, so both must follow one
        // rule: blanks around it and letter case do not matter, "true" and non-zero numbers are
        // true, and other words or an empty element are false.
        const QByteArray xml = QByteArray("<RelatorioQUZ><Desativado>") + b.valor + "</Desativado><Desenho><Negrito>" +
                               b.valor + "</Negrito></Desenho></RelatorioQUZ>";
        const auto d = lerTexto(QStringLiteral("bool.rel"), xml);
        EXPECT_EQ(d->Desativado, b.verdadeiro);
        ASSERT_EQ(d->desenhos.size(), 1);
        EXPECT_EQ(d->desenhos[0]->negrito, b.verdadeiro);
    }
    {
        const auto d = lerTexto(QStringLiteral("cortar.rel"),
                                comDesenho("<Tipo>10</Tipo><CorteX>10</CorteX><CorteY>5</CorteY><CorteX2>60</CorteX2>"
                                           "<CorteY2>70</CorteY2><PanX>3</PanX><PanY>4</PanY><Cortar>sim</Cortar>"));
        ASSERT_EQ(d->desenhos.size(), 1);
        const CDesenho& o = *d->desenhos[0];
        // "sim" does not turn the crop on, so the six values given above are dropped. The bitwise
        // OR is zero only if each of them is zero.
        EXPECT_EQ(o.corteX | o.corteY | o.corteX2 | o.corteY2 | o.panX | o.panY, 0);
    }
    // A stroke's point list is not part of the file.
    {
        CPaginaImpressao d;
        CDesenho* traco = objeto(1, 0, 0, 10, 10);
        // The points are set only in memory. The copy read back must have none, and saving must
        // not empty the list of the object being saved.
        traco->filhos.resize(3);
        d.desenhos << traco;
        const QString c = QDir(pastaPessoal()).filePath(QStringLiteral("traco.rel"));
        ASSERT_TRUE(salvarRelatorioQUZ(&d, c));
        const auto lido = carregarLayoutImpressao(c);
        ASSERT_EQ(lido->desenhos.size(), 1);
        EXPECT_TRUE(lido->desenhos[0]->filhos.empty());
        EXPECT_EQ(traco->filhos.size(), 3u) << "the document's own object keeps its points";
    }
    // Folders that do not exist are made.
    {
        CPaginaImpressao d;
        const QString c = QDir(pastaPessoal()).filePath(QStringLiteral("a/b/c/novo.rel"));
        ASSERT_TRUE(salvarRelatorioQUZ(&d, c));
        EXPECT_TRUE(QFileInfo(c).isFile());
    }
    // No document or no path writes nothing.
    CPaginaImpressao vazio;
    QString erro;
    // A null document must be refused before the path is touched; the last check confirms that no
    // file was created for it.
    EXPECT_FALSE(salvarRelatorioQUZ(nullptr, QDir(pastaPessoal()).filePath(QStringLiteral("n.rel")), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(salvarRelatorioQUZ(&vazio, QString(), &erro));
    EXPECT_FALSE(QFileInfo::exists(QDir(pastaPessoal()).filePath(QStringLiteral("n.rel"))));
}

TEST(ArquivoRelatorio, CommittedFilesOfTheRealFormsRead) {
    aplicacaoRelatorios();
    // The folder macro has to be a string literal, since it is joined to the file name at compile
    // time. The committed files are only read here, never saved over.
    const QString relatorio = QStringLiteral(OZRA_TEST_DATA_DIR "/laudo-real.rel.xml");
    const auto r = carregarLayoutImpressao(relatorio);
    EXPECT_EQ(r->Nome, relatorio);
    EXPECT_EQ(r->caminho, relatorio);
    EXPECT_EQ(r->Largura, 100);
    EXPECT_EQ(r->Altura, 150);
    EXPECT_EQ(r->CorFundo, -1);
    EXPECT_EQ(r->Resolucao, 150);
    EXPECT_EQ(r->IdGrupo, 3);
    EXPECT_EQ(r->Tag, QString::fromUtf8("clínica & cia"));
    EXPECT_EQ(r->Papel, QStringLiteral("A6"));
    EXPECT_EQ(r->MargemInf, 8);
    EXPECT_FALSE(r->Desativado);
    EXPECT_EQ(r->PageCount, 2);
    ASSERT_EQ(r->desenhos.size(), 2);
    const CDesenho& texto = *r->desenhos[0];
    EXPECT_EQ(texto.tipo, 7);
    // Loading keeps the placeholder as written; it is replaced when the text is expanded, not when
    // the file is read.
    EXPECT_EQ(texto.texto, QStringLiteral("Paciente: =Nome"));
    EXPECT_EQ(static_cast<std::uint32_t>(texto.cor), 0xFF000000u);
    EXPECT_FLOAT_EQ(texto.tamanhoFonte, 12.5f);
    EXPECT_TRUE(texto.negrito);
    EXPECT_EQ(texto.estilo, QStringLiteral("CV"));
    EXPECT_EQ(texto.Fase, 2);
    const CDesenho& imagem = *r->desenhos[1];
    EXPECT_EQ(imagem.tipo, 10);
    // The backslashes stay in the loaded text as well. Turning them into a usable path is the work
    // of resolverCaminhoImagem.
    EXPECT_EQ(imagem.texto, QStringLiteral("[avulsas]\\Imagens\\axi_1.jpg"));
    EXPECT_EQ(imagem.estiloImagem, QStringLiteral("a"));
    EXPECT_EQ(imagem.corteX2, 60);
    EXPECT_DOUBLE_EQ(imagem.giro, 7.5);
    EXPECT_TRUE(imagem.espelharHorizontal);
    EXPECT_EQ(imagem.lado, -1);  // missing children keep a new object's values
    EXPECT_DOUBLE_EQ(imagem.Haste, 6);
    EXPECT_EQ(imagem.IdOrigemLaudoFalado, -1);

    // The older print layout: xmlns attributes, no PageCount, "false".
    const QString layout = QStringLiteral(OZRA_TEST_DATA_DIR "/layout-antigo.rel");
    const auto l = carregarLayoutImpressao(layout);
    EXPECT_EQ(l->Largura, 210);
    // 300 differs from the default of 320, so this value must come from the file; the width of 210
    // alone could not show that.
    EXPECT_EQ(l->Resolucao, 300);
    EXPECT_EQ(l->Papel, QStringLiteral("A4"));
    // The Tag must be empty but not null, the same distinction that decides between an absent and
    // an empty name on saving.
    EXPECT_TRUE(!l->Tag.isNull() && l->Tag.isEmpty());
    EXPECT_EQ(l->PageCount, 0);
    ASSERT_EQ(l->desenhos.size(), 2);
    EXPECT_EQ(l->desenhos[0]->estilo, QStringLiteral("D"));
    EXPECT_EQ(l->desenhos[1]->tipo, 14);
    EXPECT_EQ(l->desenhos[1]->texto, QStringLiteral("Cabecalho"));
}

// Two ways of failing are tried on one folder: a write that stops half way and a folder that takes
// no new files. After each, the bytes of the earlier report must be untouched and the error text
// filled.
TEST(ArquivoRelatorio, ASaveThatCannotCompleteLeavesTheOldFileWholeAndSaysWhy) {
    aplicacaoRelatorios();
    const QString dir = pasta(QStringLiteral("salvos"));
    const QString c = QDir(dir).filePath(QStringLiteral("Laudo.rel"));
    CPaginaImpressao antigo;
    antigo.desenhos << objeto(7, 0, 0, 100, 20, QStringLiteral("antigo"));
    ASSERT_TRUE(salvarRelatorioQUZ(&antigo, c));
    const QByteArray antes = lerArquivo(c);

    CPaginaImpressao novo;
    // Fifty texts of 500 characters make at least 25000 bytes, well beyond the 4096 allowed below,
    // so this save cannot fit whatever the XML around them takes.
    for (int i = 0; i < 50; ++i) novo.desenhos << objeto(7, i, i, 100, 20, QString(500, QLatin1Char('n')));
    QString erro;
    {
        // A full disk: no file of this process grows beyond 4 KB.
        LimiteGravacao limite(4096);
        EXPECT_FALSE(salvarRelatorioQUZ(&novo, c, &erro));
    }
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(lerArquivo(c), antes);
    EXPECT_TRUE(novo.caminho.isEmpty()) << "a failed save is not the document's file";
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("Laudo.rel")}) << "no temporary left";

    // The guard comes after the disk-full checks because the skip leaves the test at once: where
    // permissions do not bind the user, the first half has still run.
    PastaSomenteLeitura somenteLeitura(dir);
    if (!somenteLeitura.ativa()) GTEST_SKIP() << "this file system cannot close a folder to root";
    // Cleared so that the message checked next must come from this second failure.
    erro.clear();
    EXPECT_FALSE(salvarRelatorioQUZ(&novo, c, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(lerArquivo(c), antes);
}

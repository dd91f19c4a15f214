/*
 * Tests the binary presentation files that hold slides with their images, overlays, marks and
 * curves, the calculation of the points a slide needs, and the table model for a slide's images.
 * Slides are built in memory or as raw bytes, saved under the data folder, loaded into a fresh
 * ApresentacaoLida and compared field by field or byte by byte. The point calculation also follows
 * factor and analysis files on disk, so those are written before the models that look them up are
 * created.
 */
#include "ApoioArmazens.h"

#include "stores/CFatoresPST.h"
#include "stores/CImagemSlidePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"

#include "app/CamposFixos.h"

using namespace ozra::teste;

namespace {
// Builds a slide with a different number of records of each kind where it can: two images, one
// overlay, two marks and two curves, the second curve without points. Default records follow
// filled ones, so a reader that loses its place between records gives wrong values or counts.
Slide* slideCompleto(int id, const QString& titulo) {
    auto* s = new Slide();
    s->id = id;
    s->definirTitulo(titulo);
    auto* img = new ImagemSlide();
    img->definirTitulo(QStringLiteral("Perfil"));
    ozra::binario::definirCampo(img->caminho, QStringLiteral("fotos/perfil.png"), ozra::binario::Codificacao::Utf8);
    img->posicaoTabela = 2;
    img->largura = 640;
    img->altura = 480;
    img->idRel = 3;
    img->ponto = Ponto3d{1.5, 2.5, 3.5};
    s->imagens << img << new ImagemSlide();
    SobreposicaoSlide o;
    o.definirIdPonto(0, 11);
    o.definirIdFator(1, 7);
    o.dados[10] = 0x42;
    s->sobreposicoes << o;
    MarcaSlide m;
    m.dados[5] = 9;
    s->marcas << m << MarcaSlide();
    CurvaSlide c;
    // The first four bytes of a curve record are its id, which the tests read back through id().
    ozra::binario::gravarI32(c.dados, 0, 77);
    c.pontos << Ponto3d{1, 2, 3} << Ponto3d{-4, 5.5, 6};
    s->curvas << c << CurvaSlide();
    return s;
}

// Returns the bytes of a factor file. A zero in any of the twelve places means no reference, so
// callers fill just the ones they need.
QByteArray fator(int id, std::array<int, 4> pontos, std::array<int, 4> fatores, std::array<int, 4> retas = {}) {
    CPontoCalculado f;
    f.id = id;
    f.ponto1 = pontos[0];
    f.ponto2 = pontos[1];
    f.ponto3 = pontos[2];
    f.ponto4 = pontos[3];
    f.fator1 = fatores[0];
    f.fator2 = fatores[1];
    f.fator3 = fatores[2];
    f.fator4 = fatores[3];
    f.ponto1reta1 = retas[0];
    f.ponto1reta2 = retas[1];
    f.ponto2reta1 = retas[2];
    f.ponto2reta2 = retas[3];
    return f.paraBytes();
}
}  // namespace

TEST(CSlidePST, PresentationRoundTripsWithEverySubRecordInOrder) {
    ApresentacaoLida m;
    m.adicionar(slideCompleto(1, QString::fromUtf8("Introdu\xc3\xa7\xc3\xa3o")));
    m.adicionar(slideCompleto(2, QStringLiteral("Cefalometria <&>")));
    m.adicionar(new Slide());
    ASSERT_TRUE(m.salvar(QStringLiteral("Caso")));
    const QByteArray f = lerArquivo(emDados(QStringLiteral("Slide/Caso.sld")));
    EXPECT_EQ(f, m.imagemApresentacao());
    // Each list is preceded by a four-byte count, and each curve also by the count of its points:
    // 240 for the slide, then two images, one overlay, two marks, two curves and two points of 24
    // bytes, 2912 in all. The empty third slide adds its record and four zero counts, 240 + 16, so
    // the file has 6084 bytes.
    const int porSlide = 240 + 4 + 2 * 944 + 4 + 216 + 4 + 2 * 32 + 4 + 2 * (216 + 4) + 2 * 24;
    EXPECT_EQ(f.size(), 4 + 2 * porSlide + 240 + 16);

    ApresentacaoLida lido;
    ASSERT_TRUE(lido.carregar(QStringLiteral("Caso")));
    ASSERT_EQ(lido.rowCount(), 3);
    // Writing the loaded slides again must give the same bytes, which also covers fields not
    // checked one by one below.
    EXPECT_EQ(lido.imagemApresentacao(), f);
    const Slide* s = lido.lista.at(0);
    EXPECT_EQ(s->textoTitulo(), QString::fromUtf8("Introdu\xc3\xa7\xc3\xa3o"));
    ASSERT_EQ(s->imagens.size(), 2);
    EXPECT_EQ(s->imagens.at(0)->idRel, 3);
    EXPECT_EQ(s->imagens.at(0)->ponto.y, 2.5);
    EXPECT_EQ(s->sobreposicoes.at(0).idPonto(0), 11);
    EXPECT_EQ(s->sobreposicoes.at(0).dados[10], 0x42);
    EXPECT_EQ(s->marcas.at(0).dados[5], 9);
    ASSERT_EQ(s->curvas.size(), 2);
    EXPECT_EQ(s->curvas.at(0).id(), 77);
    ASSERT_EQ(s->curvas.at(0).pontos.size(), 2);
    EXPECT_EQ(s->curvas.at(0).pontos.at(1).y, 5.5);
    EXPECT_EQ(lido.data(lido.index(1, 0)).toString(), QStringLiteral("Cefalometria <&>"));
    EXPECT_EQ(lido.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Titulo"));
    EXPECT_EQ(lido.columnCount(), 1);

    // Loading appends; a missing presentation leaves the list.
    ASSERT_TRUE(lido.carregar(QStringLiteral("Caso")));
    EXPECT_EQ(lido.rowCount(), 6);
    EXPECT_FALSE(lido.carregar(QStringLiteral("Outra")));
    EXPECT_EQ(lido.rowCount(), 6);
}

// The bytes are put together by hand, so an error that the writer and the reader share cannot
// cancel out as it would in a round trip.
TEST(CSlidePST, FileLaidOutFromTheFormatReads) {
    QByteArray b = i32(1);
    QByteArray s = imagemZerada(240);
    poeI32(s, 0, 5);
    poeTexto(s, 4, "Slide cinco");
    poeI32(s, 208, 0x12345678);  // an in-memory list slot: ignored
    b += s + i32(1);
    // In the 944-byte image record the title starts at 0, the analysis id is at 916 and the
    // point's y is at 928.
    QByteArray img = imagemZerada(944);
    poeTexto(img, 0, "Foto");
    poeI32(img, 916, 8);
    poeF64(img, 928, 7.25);
    // After the image come zero overlays, zero marks and one curve, whose own record is followed
    // by its point count.
    b += img + i32(0) + i32(0) + i32(1);
    QByteArray curva = imagemZerada(216);
    poeI32(curva, 0, 3);
    b += curva + i32(1) + QByteArray(24, '\0');
    gravarArquivo(emDados(QStringLiteral("Slide/feito.sld")), b);
    ApresentacaoLida m;
    ASSERT_TRUE(m.carregar(QStringLiteral("feito")));
    ASSERT_EQ(m.rowCount(), 1);
    const Slide* sl = m.lista.at(0);
    EXPECT_EQ(sl->id, 5);
    EXPECT_EQ(sl->textoTitulo(), QStringLiteral("Slide cinco"));
    ASSERT_EQ(sl->imagens.size(), 1);
    EXPECT_EQ(sl->imagens.at(0)->textoTitulo(), QStringLiteral("Foto"));
    EXPECT_EQ(sl->imagens.at(0)->idRel, 8);
    EXPECT_EQ(sl->imagens.at(0)->ponto.y, 7.25);
    ASSERT_EQ(sl->curvas.size(), 1);
    EXPECT_EQ(sl->curvas.at(0).pontos.size(), 1);
    // The four-byte slide count comes before the record, so the slot filled above lies at bytes
    // 212 to 215 of the output, inside the range compared.
    EXPECT_EQ(m.imagemApresentacao().mid(208, 32), QByteArray(32, '\0')) << "no memory addresses written";
}

TEST(CSlidePST, DamagedPresentationsGiveWhatTheyHold) {
    ApresentacaoLida origem;
    origem.adicionar(slideCompleto(1, QStringLiteral("a")));
    origem.adicionar(slideCompleto(2, QStringLiteral("b")));
    const QByteArray inteiro = origem.imagemApresentacao();
    // A count is an upper limit, not a promise: reading ends where the data ends and keeps what
    // was complete. A slide whose 240-byte record is whole is kept even if its lists are cut, as
    // in the third case, where two bytes of the image count remain.
    const struct {
        const char* caso;
        QByteArray dados;
        int slides;
    } casos[] = {
        {"huge slide count", i32(0x7fffffff) + inteiro.mid(4), 2},
        {"cut inside the second slide", inteiro.left(inteiro.size() - 100), 2},
        {"cut after the first slide's record", inteiro.left(4 + 240 + 2), 1},
        {"only a count", i32(3), 0},
        {"empty", QByteArray(), 0},
    };
    for (const auto& c : casos) {
        gravarArquivo(emDados(QStringLiteral("Slide/d.sld")), c.dados);
        ApresentacaoLida m;
        // Loading reports success even for an empty file; the row count alone tells how much was
        // recovered.
        EXPECT_TRUE(m.carregar(QStringLiteral("d")));
        EXPECT_EQ(m.rowCount(), c.slides) << c.caso;
    }
    QByteArray muitasImagens = inteiro;
    // Offset 244 is the image count of the first slide, after the slide count and the slide
    // record.
    muitasImagens.replace(4 + 240, 4, i32(1000000));
    gravarArquivo(emDados(QStringLiteral("Slide/d.sld")), muitasImagens);
    ApresentacaoLida m;
    ASSERT_TRUE(m.carregar(QStringLiteral("d")));
    ASSERT_GE(m.rowCount(), 1);
    // The remaining data limits the images: 5828 bytes less the 248 before the first image leave
    // room for five records of 944, far from the million claimed.
    EXPECT_LE(m.lista.at(0)->imagens.size(), (muitasImagens.size() - 248) / 944);
}

TEST(CSlidePST, PresentationNamesMustBeSafeFileNames) {
    ApresentacaoLida m;
    m.adicionar(new Slide());
    // Each name would leave the folder, name no file or put a line break into a file name.
    for (const char* nome : {"../fora", "a/b", "..", "", "linha\nnova"})
        EXPECT_FALSE(m.salvar(QString::fromUtf8(nome))) << nome;
    EXPECT_FALSE(QFileInfo::exists(emDados(QStringLiteral("fora.sld"))));
    EXPECT_FALSE(m.carregar(QStringLiteral("../fora")));
    ASSERT_TRUE(m.salvar(QString::fromUtf8("Apresenta\xc3\xa7\xc3\xa3o 1")));
    const QString completo = pastaPessoal() + QStringLiteral("/exportada");
    // With false, the first argument is a whole path outside the presentation folder, and the
    // extension is still added.
    ASSERT_TRUE(m.salvarSlides(completo, false));
    EXPECT_TRUE(QFileInfo::exists(completo + QStringLiteral(".sld")));

    const QByteArray antes = lerArquivo(completo + QStringLiteral(".sld"));
    m.adicionar(slideCompleto(4, QStringLiteral("grande")));
    {
        // The limit lasts until the end of the block. The first save took 260 bytes; with the full
        // slide it would take 3172, so this one has to fail partway.
        LimiteGravacao limite(500);
        EXPECT_FALSE(m.salvarSlides(completo, false));
    }
    EXPECT_EQ(lerArquivo(completo + QStringLiteral(".sld")), antes);
}

// Points are listed once each, in the order first met: those of the overlays, then those reached
// through factors, then those of the analyses of the slide's images. A factor gives its own points
// and line points before the factors it refers to.
TEST(CSlidePST, PointsNeededFollowOverlaysFactorsAndAnalyses) {
    // Factor 7 uses factor 9 and factor 9 uses factor 7: the walk ends.
    const QList<QByteArray> fatores = {
        fator(7, {1, 2, 0, 0}, {9, 0, 0, 0}, {3, 0, 0, 0}),
        fator(9, {2, 4, 0, 0}, {7, 12, 0, 0}),
        fator(12, {5, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 6}),
        fator(20, {8, 0, 0, 0}, {7, 0, 0, 0}),
    };
    // The file name is the factor's id, read back from the start of its bytes.
    for (const QByteArray& f : fatores)
        gravarArquivo(emDados(QStringLiteral("Fatores/%1.ftr").arg(ozra::binario::lerI32(f.constData(), 0))), f);
    // Analysis 3: a row with point 30 and factor 20, and a row with point 1.
    CRelatorios analise;
    analise.id = 3;
    auto* l1 = new RelatorioDetalhe();
    l1->ponto = 30;
    l1->fator = 20;
    auto* l2 = new RelatorioDetalhe();
    l2->ponto = 1;
    analise.detalhes << l1 << l2;
    ASSERT_TRUE(CRelatoriosPST::salvarRelatorio(QStringLiteral("3.rel"), analise, true));

    CFatoresPST modeloFatores;
    CRelatoriosPST modeloRelatorios;
    ApresentacaoLida m;
    auto* s = new Slide();
    s->id = 4;
    SobreposicaoSlide o;
    o.definirIdPonto(0, 11);
    o.definirIdPonto(3, 2);
    // Zero and negative ids are not points and must not appear in the result.
    o.definirIdPonto(7, -5);
    o.definirIdFator(0, 7);
    s->sobreposicoes << o;
    auto* img = new ImagemSlide();
    img->idRel = 3;
    auto* semAnalise = new ImagemSlide();
    // No analysis 99 exists. It comes first in the list to show that a missing one does not end
    // the search.
    semAnalise->idRel = 99;
    s->imagens << semAnalise << img;
    m.adicionar(s);

    // The overlay gives 11 and 2; factor 7 adds 1 and 3, factor 9 adds 4, and factor 12 adds 5 and
    // 6. Analysis 3 then adds 30 and, through factor 20, point 8; its second row repeats point 1.
    EXPECT_EQ(m.pontosNecessarios(4, &modeloRelatorios, &modeloFatores), QList<int>({11, 2, 1, 3, 4, 5, 6, 30, 8}));
    // A null model drops its part of the walk: without analyses 30 and 8 are missing, and without
    // factors just the directly named points remain.
    EXPECT_EQ(m.pontosNecessarios(4, nullptr, &modeloFatores), QList<int>({11, 2, 1, 3, 4, 5, 6}));
    EXPECT_EQ(m.pontosNecessarios(4, &modeloRelatorios, nullptr), QList<int>({11, 2, 30, 1}));
    EXPECT_TRUE(m.pontosNecessarios(5, &modeloRelatorios, &modeloFatores).isEmpty());
}

TEST(CImagemSlidePST, TitlesAndAnalysisNames) {
    CRelatorios a;
    a.id = 3;
    a.definirNome(QStringLiteral("Ricketts"));
    ASSERT_TRUE(CRelatoriosPST::salvarRelatorio(QStringLiteral("3.rel"), a, true));
    CImagemSlidePST m;
    EXPECT_EQ(m.rowCount(), 0) << "no rows before a slide is attached";
    EXPECT_FALSE(m.data(m.index(0, 0)).isValid());
    QList<ImagemSlide*> imagens;
    // One row for each case: an analysis on disk, zero, an id without a file, and -1 for no
    // analysis.
    for (int rel : {3, 0, 99, -1}) {
        auto* i = new ImagemSlide();
        i->idRel = rel;
        if (rel == 3) i->definirTitulo(QString::fromUtf8("Tra\xc3\xa7\xc3\xa3o"));
        imagens << i;
    }
    m.definirImagens(&imagens);
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QString::fromUtf8("Tra\xc3\xa7\xc3\xa3o"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("Ricketts"));
    // An image without a title shows a fixed text instead of an empty cell.
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), QString::fromUtf8("Sem t\xc3\xadtulo"));
    // An id whose analysis cannot be found gives an empty cell, which differs from the word shown
    // for -1.
    EXPECT_EQ(m.data(m.index(2, 1)).toString(), QString());
    EXPECT_EQ(m.data(m.index(3, 1)).toString(), QStringLiteral("Nenhum"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Titulo"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Relatorio"));
    EXPECT_FALSE(m.headerData(1, Qt::Vertical).isValid());
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::ToolTipRole).isValid());
}

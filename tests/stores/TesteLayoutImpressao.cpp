// Print layouts: the document, the listing, placeholders, painting and the
// image export.
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "stores/ListaImpressao.h"

#include "ApoioArmazens.h"
#include "ApoioCasos.h"
#include "support/AmbienteTeste.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

// Builds one item of a page. In these tests tipo 7 is a text, 10 a picture whose path is in texto,
// and 14 a sub-layout named by texto. (x, y) is the starting point and (x2, y2) the opposite
// corner of the box, not a width and height; texts and sub-layouts pass 0 for it. The callers here
// append the returned pointer to a page's desenhos.
CDesenho* desenho(int tipo, double x, double y, double x2, double y2, const QString& texto,
                  const QString& estiloImagem = QString()) {
    auto* d = new CDesenho();
    d->tipo = tipo;
    d->x = x;
    d->y = y;
    d->x2 = x2;
    d->y2 = y2;
    d->texto = texto;
    d->estiloImagem = estiloImagem;
    return d;
}

/// The page of the hand-written "layout_um.rel".
std::unique_ptr<CPaginaImpressao> paginaCapa() {
    auto p = std::make_unique<CPaginaImpressao>();
    p->Nome = QStringLiteral("Capa do laudo");
    p->Largura = 210;
    p->Altura = 297;
    // As 32 bits, -1 is 0xFFFFFFFF: opaque white.
    p->CorFundo = -1;
    p->Resolucao = 300;
    p->IdGrupo = 2;
    p->Tag = QStringLiteral("capa");
    p->Papel = QStringLiteral("A4");
    p->Orientacao = 1;
    p->MargemEsq = 10;
    p->MargemSup = 15;
    p->MargemDir = 10;
    p->MargemInf = 15;
    p->PageCount = 3;  // never written
    p->desenhos.append(desenho(10, 100, 50, 500, 250, QStringLiteral("[avulsas]/logo.png"), QStringLiteral("E")));
    // The "&" makes the writer escape the text in the XML, and the round trip must bring it back
    // unchanged.
    CDesenho* t = desenho(7, 40, 900, 0, 0, QStringLiteral("Paciente: =Nome & cia"));
    // 0xFF000000, opaque black, does not fit a signed 32-bit number as written, hence the cast.
    t->cor = static_cast<std::int32_t>(0xFF000000u);
    t->fonte = QStringLiteral("DejaVu Sans");
    t->tamanhoFonte = 14;
    p->desenhos.append(t);
    return p;
}

// Saves a picture of one colour and returns its full path, ready to be the texto of a picture
// item. The callers use .png names: PNG loses nothing, so painted pixels can be compared with the
// exact colour.
QString imagemTeste(const QString& nome, int larg, int alt, QColor cor) {
    const QString caminho = QDir::home().filePath(nome);
    QImage img(larg, alt, QImage::Format_RGB32);
    img.fill(cor);
    EXPECT_TRUE(img.save(caminho));
    return caminho;
}

/// The page painted on a white canvas of `larg` × `alt` pixels.
QImage pintar(const CPaginaImpressao& p, int larg, int alt, QStringList* avisos = nullptr) {
    QImage img(larg, alt, QImage::Format_RGB32);
    // Whatever the page does not paint stays white, which is how the tests tell that nothing was
    // drawn at a place.
    img.fill(Qt::white);
    QPainter painter(&img);
    p.renderizarPagina(&painter, 0, 0, true, avisos);
    return img;
}

/// Every pixel of the rectangle has the colour.
bool cheio(const QImage& img, QRect r, QColor cor) {
    // QRect's right() and bottom() are the last pixels inside, so the loops include them:
    // QRect(400, 450, 200, 100) covers columns 400 to 599 and rows 450 to 549.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) != cor) return false;
    return true;
}

// Counts the pixels darker than mid grey. Text edges are smoothed, so their faint pixels are left
// out and ink is judged by a count, not by exact colours.
int pixelsEscuros(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

}  // namespace

TEST(LayoutImpressao, WritesTheDocumentOfTheFormAndReadsItBack) {
    const auto pagina = paginaCapa();
    const QString arquivo = QDir::home().filePath(QStringLiteral("capa.rel"));
    ASSERT_TRUE(salvarLayoutImpressao(pagina.get(), arquivo, false));
    // Compared byte for byte with the hand-written file, so the order of the elements and the
    // layout of the text count too, not only the values.
    EXPECT_EQ(lerArquivo(arquivo), lerArquivo(dadosTeste(QStringLiteral("impressao/layout_um.rel"))));
    EXPECT_TRUE(xmllintAceita(arquivo));

    const auto lida = carregarLayoutImpressao(arquivo);
    EXPECT_EQ(lida->caminho, arquivo);
    // The document holds "Capa do laudo" as its Nome, but loading puts the path in its place.
    EXPECT_EQ(lida->Nome, arquivo) << "the name is the path it was read from";
    EXPECT_EQ(std::make_tuple(lida->Largura, lida->Altura, lida->CorFundo, lida->Resolucao, lida->IdGrupo),
              std::make_tuple(210, 297, -1, 300, 2));
    EXPECT_EQ(lida->Tag, QStringLiteral("capa"));
    EXPECT_EQ(lida->Papel, QStringLiteral("A4"));
    EXPECT_EQ(std::make_tuple(lida->Orientacao, lida->MargemEsq, lida->MargemSup, lida->MargemDir, lida->MargemInf),
              std::make_tuple(1, 10, 15, 10, 15));
    EXPECT_FALSE(lida->Desativado);
    // The page was saved with 3; the element is not in the file, so the loaded page has 0.
    EXPECT_EQ(lida->PageCount, 0);
    ASSERT_EQ(lida->desenhos.size(), 2);
    EXPECT_EQ(lida->desenhos[0]->estiloImagem, QStringLiteral("E"));
    EXPECT_EQ(lida->desenhos[1]->texto, QStringLiteral("Paciente: =Nome & cia"));
    EXPECT_EQ(lida->desenhos[1]->tamanhoFonte, 14.0f);
}

TEST(LayoutImpressao, ReadingKeepsWhatTheDocumentHolds) {
    const QString arquivo = QDir::home().filePath(QStringLiteral("x.rel"));
    // A document broken on purpose. Spaces around a number are accepted, "abc" gives 0, "True" may
    // have a capital, and a PageCount is read although saving does not write one. The text ends
    // inside Tag, and what came before the break must still be kept.
    gravarArquivo(arquivo,
                  "<Relatorio><Largura> 100 </Largura><PageCount>4</PageCount><Desativado>True</Desativado>"
                  "<Pagina><Altura>abc</Altura></Pagina><Desenho><Tipo>7</Tipo></Desenho><Tag>t");
    const auto p = carregarLayoutImpressao(arquivo);
    // The path becomes the name only when the document has a Nome element; here there is none, so
    // the name stays empty.
    EXPECT_TRUE(p->Nome.isEmpty()) << "no Nome element: no name";
    EXPECT_EQ(p->Largura, 100);
    EXPECT_EQ(p->Altura, 0);
    EXPECT_EQ(p->PageCount, 4);
    EXPECT_TRUE(p->Desativado);
    EXPECT_EQ(p->desenhos.size(), 1);

    // A missing file still gives a page, not null: empty, but with caminho set to the path asked
    // for.
    const auto nenhum = carregarLayoutImpressao(QDir::home().filePath(QStringLiteral("nao-existe.rel")));
    EXPECT_EQ(nenhum->caminho, QDir::home().filePath(QStringLiteral("nao-existe.rel")));
    EXPECT_TRUE(nenhum->Nome.isEmpty());
    EXPECT_EQ(nenhum->Largura, 0);
    EXPECT_TRUE(nenhum->desenhos.isEmpty());
}

TEST(LayoutImpressao, AutomaticItemsAreLeftOutOnlyWithTheSwitch) {
    CPaginaImpressao p;
    p.desenhos.append(desenho(7, 0, 0, 0, 0, QStringLiteral("manual")));
    p.desenhos.append(desenho(7, 0, 0, 0, 0, QStringLiteral("automatico")));
    // The mark must be recognised in spite of the spaces around it and its capital letter.
    p.desenhos.last()->grupoVisivel = QStringLiteral("  Auto ");
    const QString arquivo = QDir::home().filePath(QStringLiteral("a.rel"));
    // The switch is on first. The second save, from the same page, must write both items again,
    // which shows that leaving an item out of the file does not remove it from the page.
    for (bool semAuto : {true, false}) {
        ASSERT_TRUE(salvarLayoutImpressao(&p, arquivo, semAuto));
        const auto lida = carregarLayoutImpressao(arquivo);
        EXPECT_EQ(lida->desenhos.size(), semAuto ? 1 : 2);
        EXPECT_EQ(lida->desenhos.first()->texto, QStringLiteral("manual"));
    }
    // Without a page, or with a path of blanks only, saving reports false.
    EXPECT_FALSE(salvarLayoutImpressao(nullptr, arquivo, false));
    EXPECT_FALSE(salvarLayoutImpressao(&p, QStringLiteral("   "), false));
}

TEST(LayoutImpressao, AFailedWriteKeepsTheOldLayout) {
    const QString arquivo = QDir::home().filePath(QStringLiteral("capa.rel"));
    const QByteArray antigo = lerArquivo(dadosTeste(QStringLiteral("impressao/layout_um.rel")));
    // The old content is the same as a complete save of paginaCapa would give. A file left cut or
    // emptied by the failed write would therefore differ from it, while the false result shows
    // that the save did not go through.
    gravarArquivo(arquivo, antigo);
    const auto pagina = paginaCapa();
    QString erro;
    bool salvo = true;
    {
        // The limit lasts only for this block, so the checks after it run without it.
        ozra::teste::LimiteGravacao limite(500);
        salvo = salvarLayoutImpressao(pagina.get(), arquivo, false, &erro);
    }
    EXPECT_FALSE(salvo);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(lerArquivo(arquivo), antigo);
}

TEST(LayoutImpressao, ListsTheTemplatesAndTheCaseLayouts) {
    const QString modelos = caminhoDados(QStringLiteral("Impressao"));
    // Three of these must be listed. "nota.txt" has another suffix and ".old" is a hidden folder;
    // "B2.REL" counts although its suffix is in capitals. The content is no print layout, and the
    // files are listed all the same.
    for (const char* nome : {"a.rel", "sub/b.rel", ".old/c.rel", "nota.txt", "sub/B2.REL"})
        gravarArquivo(modelos + QLatin1Char('/') + QLatin1String(nome), "<ArrayOfFase/>");
    {
        ListaImpressao lista;
        QStringList nomes, caminhos;
        for (const CPaginaImpressao* p : lista.modelos) {
            nomes << p->Nome;
            caminhos << p->caminho;
        }
        // A template's Nome is its path below the templates folder, while caminho is the full
        // path. The order ignores case: by plain character codes "sub/B2.REL" would come before
        // "sub/b.rel".
        EXPECT_EQ(nomes, QStringList({"a.rel", "sub/b.rel", "sub/B2.REL"}));
        EXPECT_EQ(caminhos.first(), configuracaoGlobal()->pastaDados + QStringLiteral("Impressao/a.rel"));
        EXPECT_TRUE(lista.doCaso.isEmpty()) << "no study open";
    }
    // The study is opened only now, as the list above had to be built without one. A list is
    // filled when it is constructed, so a second one is needed to see the case's layouts.
    EstudoTeste estudo;
    gravarArquivo(estudo.arquivo(QStringLiteral("r.rel")), "<ArrayOfFase/>");
    ListaImpressao lista;
    ASSERT_EQ(lista.doCaso.size(), 1);
    // Unlike a template, a layout of the case has its full path as Nome.
    EXPECT_EQ(lista.doCaso[0]->Nome, estudo.estudo.pastaCaso + QStringLiteral("/r.rel"));
    EXPECT_EQ(lista.doCaso[0]->caminho, lista.doCaso[0]->Nome);
    EXPECT_EQ(lista.modelos.size(), 3);
}

TEST(LayoutImpressao, PlaceholdersComeFromTheOpenStudy) {
    CPaginaImpressao p;
    p.pastaAvulsas = QStringLiteral("/casos/joao");
    // "=NOME" and "[AVULSAS]" are written in capitals to show that the case of a marker does not
    // matter.
    const QString texto = QStringLiteral("=NOME|=indicacao|=DataAtendimento|=Idade|[AVULSAS]|[quz]|[rels]");
    EXPECT_EQ(p.substituirMarcadores(texto), texto) << "no study open: unchanged";
    EstudoTeste e;
    e.caso.setNome(QString::fromUtf8("João"));
    RegistroCaso::definirTexto(e.caso.indicacao, QStringLiteral("Dr. X"));
    RegistroCaso::definirTexto(e.caso.dataAtend, QStringLiteral("03/04/2024"));
    RegistroCaso::definirTexto(e.caso.dataNasc, QStringLiteral("25/12/1980"));
    const QString dados = configuracaoGlobal()->pastaDados;
    // "[avulsas]" gives the page's own pastaAvulsas, "[quz]" the data folder and "[rels]" the
    // Impressao folder in it. The age is 43: 2024 - 1980 is 44, less one because the birthday of
    // 25 December has not come by 3 April.
    EXPECT_EQ(p.substituirMarcadores(texto), QString::fromUtf8("João|Dr. X|03/04/2024|43|/casos/joao|") + dados +
                                                 QLatin1Char('|') + dados + QStringLiteral("Impressao"));
    // The age is the completed years on the attendance date.
    RegistroCaso::definirTexto(e.caso.dataNasc, QStringLiteral("04/04/1980"));
    // The birthday is one day after the attendance on 3 April, so the 44th year is not yet
    // complete; the next check moves the birth to 3 April, and the day itself counts.
    EXPECT_EQ(p.substituirMarcadores(QStringLiteral("=Idade")), QStringLiteral("43"));
    RegistroCaso::definirTexto(e.caso.dataNasc, QStringLiteral("03/04/1980"));
    EXPECT_EQ(p.substituirMarcadores(QStringLiteral("=Idade")), QStringLiteral("44"));
    // Without a birth date there is no age, and no " anos" left dangling.
    RegistroCaso::definirTexto(e.caso.dataNasc, QString());
    EXPECT_EQ(p.substituirMarcadores(QStringLiteral("=Idade anos")), QString());
    // The whole second line goes, its label "Idade:" and the line break before it included.
    EXPECT_EQ(p.substituirMarcadores(QStringLiteral("Paciente: =Nome\nIdade: =Idade anos")),
              QString::fromUtf8("Paciente: João"));
}

TEST(LayoutImpressao, PicturesArePlacedByTheirStyle) {
    ozra::teste::aplicacao();
    // Twice as wide as high, so that in a square box the fitted and the stretched picture differ.
    const QString img = imagemTeste(QStringLiteral("f.png"), 400, 200, Qt::red);
    // The box is 1000 × 1000. "E" gives 200 × 100, with its left edge at (1000 - 200) / 2 = 400
    // and its top at (1000 - 100) / 2 = 450. "A" enlarges by the smaller of 1000 / 400 and 1000 /
    // 200, that is 2.5, to 1000 × 500, with its top at 250.
    const struct {
        const char* estilo;
        QRect esperado;
    } casos[] = {
        {"E", QRect(400, 450, 200, 100)},  // half size, centred in the box
        {"A", QRect(0, 250, 1000, 500)},   // fitted, centred
        {"P", QRect(0, 0, 1000, 1000)},    // stretched
        {"N", QRect(0, 0, 400, 200)},      // own size at the corner
        {"e", QRect(0, 0, 400, 200)},      // the style is compared exactly
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estilo);
        CPaginaImpressao p;
        p.desenhos.append(desenho(10, 0, 0, 1000, 1000, img, QString::fromLatin1(c.estilo)));
        // The canvas is 100 pixels larger than the box, so the pixels just beyond a picture that
        // fills it can still be looked at.
        const QImage r = pintar(p, 1100, 1100);
        const QRect e = c.esperado;
        EXPECT_TRUE(cheio(r, e, Qt::red));
        // Red inside and white just outside together fix the exact size; a picture painted too
        // large would pass the first check alone.
        EXPECT_EQ(r.pixelColor(e.right() + 1, e.top()), QColor(Qt::white));
        EXPECT_EQ(r.pixelColor(e.left(), e.bottom() + 1), QColor(Qt::white));
        // At 0 there is no pixel to the left to look at; the same holds for the top below.
        if (e.left() > 0) {
            EXPECT_EQ(r.pixelColor(e.left() - 1, e.top()), QColor(Qt::white));
        }
        if (e.top() > 0) {
            EXPECT_EQ(r.pixelColor(e.left(), e.top() - 1), QColor(Qt::white));
        }
    }
    // A box of no size neither paints nor crashes; a missing picture
    // paints nothing.
    CPaginaImpressao vazia;
    vazia.desenhos.append(desenho(10, 50, 50, 50, 50, img, QStringLiteral("A")));
    vazia.desenhos.append(desenho(10, 0, 0, 100, 100, QDir::home().filePath(QStringLiteral("nada.png"))));
    EXPECT_TRUE(cheio(pintar(vazia, 200, 200), QRect(0, 0, 200, 200), Qt::white));
}

TEST(LayoutImpressao, PictureFramesAreDrawnOnlyWhenAsked) {
    ozra::teste::aplicacao();
    const QString img = imagemTeste(QStringLiteral("f.png"), 10, 10, Qt::red);
    CPaginaImpressao p;
    // The picture covers only pixels 20 to 29 each way, while the box runs to (120, 80). The point
    // (100, 20) is thus on the top edge of the box and clear of the picture: it can be black only
    // through the frame.
    p.desenhos.append(desenho(10, 20, 20, 120, 80, img, QStringLiteral("N")));
    EXPECT_EQ(pintar(p, 200, 200).pixelColor(100, 20), QColor(Qt::white));
    p.molduraImagens = 1;
    EXPECT_EQ(pintar(p, 200, 200).pixelColor(100, 20), QColor(Qt::black));
}

TEST(LayoutImpressao, TextsArePaintedWithTheirColourFontAndPlaceholders) {
    // Comes before any painting, because Qt can draw text only once a GUI application object
    // exists.
    ozra::teste::aplicacao();
    EstudoTeste e;
    e.caso.setNome(QStringLiteral("WWWWWWWWWW"));
    CPaginaImpressao p;
    CDesenho* t = desenho(7, 40, 200, 0, 0, QStringLiteral("=Nome"));
    t->cor = static_cast<std::int32_t>(0xFF000000u);
    t->fonte = QStringLiteral("DejaVu Sans");
    t->tamanhoFonte = 20;
    p.desenhos.append(t);
    // Lies at y = 400, inside the lower area that must hold no ink, so painting it would fail the
    // last check.
    CDesenho* invisivel = desenho(7, 40, 400, 0, 0, QStringLiteral("WWWWWWWWWW"));
    invisivel->cor = 0x00000000;  // alpha 0 paints nothing
    invisivel->tamanhoFonte = 20;
    p.desenhos.append(invisivel);
    const QImage r = pintar(p, 600, 600);
    // The baseline starts at (40, 200): ink above it, none below the
    // descent or left of the start.
    EXPECT_GT(pixelsEscuros(r, QRect(40, 170, 300, 30)), 200);
    // Columns 0 to 37, which leaves two pixels before the start at 40 for smoothed edges.
    EXPECT_EQ(pixelsEscuros(r, QRect(0, 0, 38, 600)), 0);
    // Rows 210 to 599; the ten rows under the baseline are left for the descent.
    EXPECT_EQ(pixelsEscuros(r, QRect(0, 210, 600, 390)), 0);
}

TEST(LayoutImpressao, SubLayoutsArePaintedAtTheirItemWhileAStudyIsOpen) {
    ozra::teste::aplicacao();
    const QString azul = imagemTeste(QStringLiteral("azul.png"), 20, 20, Qt::blue);
    const QString verde = imagemTeste(QStringLiteral("verde.png"), 10, 10, Qt::green);
    CPaginaImpressao sub;
    // The box has no size, but style "N" paints the picture at its own 20 × 20 from the corner, so
    // none is needed.
    sub.desenhos.append(desenho(10, 0, 0, 0, 0, azul, QStringLiteral("N")));
    const QString pasta = QDir::home().filePath(QStringLiteral("layouts"));
    QDir().mkpath(pasta);
    ASSERT_TRUE(salvarLayoutImpressao(&sub, pasta + QStringLiteral("/sub.xml"), false));
    ASSERT_TRUE(salvarLayoutImpressao(&sub, pasta + QStringLiteral("/rodape.XML"), false));

    CPaginaImpressao p;
    p.pastaAvulsas = pasta;
    // Written without a suffix: ".xml" is added to find the file sub.xml.
    p.desenhos.append(desenho(14, 100, 50, 0, 0, QStringLiteral("[avulsas]/sub")));
    // Stands between the two sub-layouts on purpose. If the shift to (100, 50) were not undone
    // after the first, this picture would land at (110, 60).
    p.desenhos.append(desenho(10, 10, 10, 0, 0, verde, QStringLiteral("N")));
    p.desenhos.append(desenho(14, 300, 300, 0, 0, QStringLiteral("[avulsas]/rodape.XML")));

    EXPECT_TRUE(cheio(pintar(p, 400, 400), QRect(100, 50, 20, 20), Qt::white)) << "no study: not painted";
    // From here on a study is open, and the same page now paints its sub-layouts.
    EstudoTeste e;
    const QImage r = pintar(p, 400, 400);
    EXPECT_TRUE(cheio(r, QRect(100, 50, 20, 20), Qt::blue));
    EXPECT_TRUE(cheio(r, QRect(10, 10, 10, 10), Qt::green)) << "the next item keeps the page's origin";
    EXPECT_TRUE(cheio(r, QRect(300, 300, 20, 20), Qt::blue)) << "a name ending in .XML takes no second suffix";
    EXPECT_EQ(r.pixelColor(99, 50), QColor(Qt::white));

    // "[rels]" names the templates folder.
    QDir().mkpath(caminhoDados(QStringLiteral("Impressao")));
    ASSERT_TRUE(salvarLayoutImpressao(&sub, caminhoDados(QStringLiteral("Impressao/cabecalho.xml")), false));
    CPaginaImpressao comRels;
    comRels.desenhos.append(desenho(14, 5, 5, 0, 0, QStringLiteral("[rels]/cabecalho")));
    EXPECT_TRUE(cheio(pintar(comRels, 100, 100), QRect(5, 5, 20, 20), Qt::blue));
}

TEST(LayoutImpressao, ASubLayoutThatIncludesItselfStopsWithAMessage) {
    ozra::teste::aplicacao();
    // Sub-layouts are painted only while a study is open; without this the loop would not be
    // entered at all.
    EstudoTeste e;
    const QString azul = imagemTeste(QStringLiteral("azul.png"), 4, 4, Qt::blue);
    const QString pasta = QDir::home().filePath(QStringLiteral("layouts"));
    QDir().mkpath(pasta);
    // a.xml holds b, b.xml holds a picture and a again.
    CPaginaImpressao a, b;
    a.desenhos.append(desenho(14, 10, 0, 0, 0, pasta + QStringLiteral("/b")));
    b.desenhos.append(desenho(10, 0, 0, 0, 0, azul, QStringLiteral("N")));
    b.desenhos.append(desenho(14, 10, 0, 0, 0, pasta + QStringLiteral("/a.xml")));
    ASSERT_TRUE(salvarLayoutImpressao(&a, pasta + QStringLiteral("/a.xml"), false));
    ASSERT_TRUE(salvarLayoutImpressao(&b, pasta + QStringLiteral("/b.xml"), false));

    // Loaded from the file rather than taken from the object above, so that the root page carries
    // its caminho, the path by which b.xml names it.
    const auto raiz = carregarLayoutImpressao(pasta + QStringLiteral("/a.xml"));
    QStringList avisos;
    const QImage r = pintar(*raiz, 100, 20, &avisos);
    EXPECT_TRUE(cheio(r, QRect(10, 0, 4, 4), Qt::blue));
    // Positions add up: b is at 10 and its picture there, the inner a at 20, and b inside it would
    // paint a second picture at 30. Columns 20 to 39 take in that place.
    EXPECT_TRUE(cheio(r, QRect(20, 0, 20, 4), Qt::white)) << "the loop was painted again";
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("includes itself"))) << avisos[0].toStdString();

    // A page that names itself directly.
    CPaginaImpressao eu;
    eu.desenhos.append(desenho(14, 0, 0, 0, 0, pasta + QStringLiteral("/eu")));
    ASSERT_TRUE(salvarLayoutImpressao(&eu, pasta + QStringLiteral("/eu.xml"), false));
    const auto lida = carregarLayoutImpressao(pasta + QStringLiteral("/eu.xml"));
    // Emptied so that the count below is of this page's messages alone.
    avisos.clear();
    pintar(*lida, 10, 10, &avisos);
    EXPECT_EQ(avisos.size(), 1);
}

TEST(LayoutImpressao, TheImageExportHasTheSizeAndResolutionOfThePage) {
    ozra::teste::aplicacao();
    const auto pagina = paginaCapa();
    // With no items left, only the background is painted, and any point of the page shows its
    // colour.
    pagina->desenhos.clear();
    const QString arquivo = QDir::home().filePath(QStringLiteral("pagina.jpg"));
    QString erro;
    ASSERT_TRUE(pagina->exportarPaginaJpg(arquivo, &erro)) << erro.toStdString();
    QImageReader leitor(arquivo);
    EXPECT_EQ(leitor.format(), QByteArray("jpeg"));
    const QImage lida = leitor.read();
    // Both sides come to about 13.32 pixels for each unit of the page, the fraction dropped: 210 ×
    // 13.32 is 2797.2 and 297 × 13.32 is 3956.04. The 10 × 10 page below gives 133 in the same
    // way.
    EXPECT_EQ(lida.size(), QSize(2797, 3956));
    // JFIF density: units 1 (dots per inch), 320 × 320.
    const QByteArray b = lerArquivo(arquivo);
    // The length 5 is given so that the closing zero byte is part of the search. From this
    // position the unit is at byte 7 and the two densities at bytes 8 and 10, high byte first.
    const int jfif = b.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_GT(jfif, 0);
    EXPECT_EQ(static_cast<unsigned char>(b[jfif + 7]), 1);
    // 320 is stored as the bytes 1 and 64: 1 × 256 + 64. The casts keep a byte above 127 from
    // turning negative where char is signed. The value expected is 320, although the page's
    // Resolucao is 300.
    EXPECT_EQ((static_cast<unsigned char>(b[jfif + 8]) << 8) | static_cast<unsigned char>(b[jfif + 9]), 320);
    EXPECT_EQ((static_cast<unsigned char>(b[jfif + 10]) << 8) | static_cast<unsigned char>(b[jfif + 11]), 320);
    // CorFundo -1 is opaque white; 0 paints the page black.
    EXPECT_GT(qGray(lida.pixel(100, 100)), 240);
    // Unlike the colour of a text, where alpha 0 paints nothing, a background of 0 still gives a
    // black page.
    pagina->CorFundo = 0;
    pagina->Largura = pagina->Altura = 10;
    ASSERT_TRUE(pagina->exportarPaginaJpg(QDir::home().filePath(QStringLiteral("preta.png"))));
    const QImage preta(QDir::home().filePath(QStringLiteral("preta.png")));
    EXPECT_EQ(preta.size(), QSize(133, 133));
    EXPECT_EQ(preta.pixelColor(60, 60), QColor(Qt::black));
    // QImage counts dots per metre: 320 per inch is 320 / 0.0254, about 12598.
    EXPECT_EQ(preta.dotsPerMeterX(), 12598);
}

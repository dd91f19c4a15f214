// The odontogram canvas: its regions found by point, name and keyboard,
// its annotations tied to them, kept in the patient's file and reloaded,
// and its view transform. The canvas alone (shown, so that its pixels can
// be read) and in the findings view's odontogram dock.

#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "reports/ui/JanelaCanvas.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"
#include "stores/NosDesenho.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"

#include "RegioesTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ozra::teste;
using Canvas = ReportPivexAnnotationCanvas;

// Members are built in declaration order, and that order matters: the application must exist
// before the canvas, a widget, is made, and the temporary folder before the picture is written
// into it. Destruction runs the other way, so the canvas goes before the folder it may hold paths
// into.
struct CanvasTeste {
    QCoreApplication* app = aplicacao();
    QTemporaryDir tmp;
    QString figura = gravarFigura(tmp.path());
    std::unique_ptr<Canvas> c = std::make_unique<Canvas>();
    explicit CanvasTeste(bool comRegioes = true) {
        // The pan test's numbers depend on this size: a 400 x 300 picture fits into 520 x 420 with
        // 15 pixels left above and below.
        c->resize(520, 420);
        if (comRegioes) c->setRegions(arvoreTeste());
    }
    // With the default argument the canvas gets an empty drawings path, so it neither reads nor
    // writes an annotations file.
    bool carregar(const QString& desenhos = QString()) { return c->loadImage(figura, desenhos); }
    // Only joins the name to the temporary folder; no file or subfolder is created by asking for a
    // path.
    QString arquivo(const char* nome) const { return tmp.filePath(QLatin1String(nome)); }
};

// Gives a heap object that the caller owns. setDrawings copies what it is given, so the tests
// release their lists themselves with qDeleteAll. The thickness of 4 set here is what the save
// test later expects on a segment made up for a bare stroke.
CDesenho* desenho(int tipo, double x, double y, double x2, double y2, const char* tag = "") {
    CDesenho* d = novoObjeto(tipo, x, y, x2, y2);
    d->espessura = 4;
    d->cor = static_cast<std::int32_t>(qRgb(220, 30, 30));
    d->tag = QLatin1String(tag);
    return d;
}

// Returned by value because `filhos` holds its points as whole CDesenho objects. A stroke's child
// is a segment with two distinct ends, while the children of the curve and the arrow below repeat
// one point in both corners.
CDesenho no(double x, double y, double x2, double y2) {
    CDesenho n;
    n.x = x;
    n.y = y;
    n.x2 = x2;
    n.y2 = y2;
    return n;
}

// An empty result stands both for an empty file and for one that cannot be opened, so a comparison
// of two results says something only where the files are known to exist.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bitwise CRC-32 that PNG chunks carry. It starts from all ones, works from the lowest bit and
// is complemented at the end.
quint32 crc32(const QByteArray& dados) {
    quint32 c = 0xFFFFFFFFu;
    for (char b : dados) {
        // `char` may be signed; without the cast a byte such as 0x89 would be sign-extended and
        // disturb the upper 24 bits.
        c ^= static_cast<quint8>(b);
        // `0u - (c & 1u)` is a mask: all ones when the lowest bit is set, zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its integers highest byte first, whatever the machine's own order: 100000 is appended
// as 00 01 86 A0.
void escreverBE(QByteArray& a, quint32 v) {
    for (int s = 24; s >= 0; s -= 8) a.append(static_cast<char>((v >> s) & 0xFF));
}

/// A PNG header that claims `lado` x `lado` pixels, with no pixels after it.
QByteArray pngGigante(quint32 lado) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    escreverBE(ihdr, lado);
    escreverBE(ihdr, lado);
    // The explicit length is needed because the data contains zero bytes; read as a C string it
    // would end after the first two.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    // The chunk length counts the data alone: 4 + 4 for the sides and 5 for the rest make 13. The
    // four letters of the type are left out here, yet the checksum below covers them, which is why
    // `ihdr` starts with the type.
    escreverBE(png, 13);
    png.append(ihdr);
    escreverBE(png, crc32(ihdr));
    return png;
}

}  // namespace

// One canvas serves all the cases, so each selection replaces the one before it, and the checks
// after the loop rely on the last case having left D37 selected.
TEST(CanvasOdontograma, ARegionIsFoundByPointAsTheSearchOrderSays) {
    CanvasTeste t;
    ASSERT_TRUE(t.carregar());
    struct Caso {
        const char* nome;
        QPointF ponto;
        const char* regiao;
        QRectF destaque;
    };
    // The expected highlight need not contain the point. In the first case (138, 122) lies below
    // D12's box, which ends at y = 120, and inside 31's frame, which spans x 128 to 192 and y 113
    // to 202; only the marker's reach makes D12 the answer.
    const Caso casos[] = {
        // Within 10 pixels of D12's marker, inside tooth 31's frame.
        {"marker beats frame", {138, 122}, "D12", {100, 40, 40, 80}},
        {"frame of a numbered tooth", {160, 150}, "31", {128, 113, 64, 89}},
        {"inside an outline: the tooth", {60, 80}, "D11", {40, 40, 40, 80}},
        {"under the tomographic group: the child", {300, 70}, "D36", {288, 48, 5, 4}},
        {"second child of the group", {350, 70}, "D37", {320, 38, 5, 4}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // The spies are made anew for each case, so that a count of one means one signal for this
        // selection and not a running total.
        QSignalSpy selecao(t.c.get(), &Canvas::regionSelected);
        QSignalSpy status(t.c.get(), &Canvas::statusMessage);
        ASSERT_TRUE(t.c->selectRegionAt(k.ponto));
        EXPECT_EQ(t.c->selectedRegionRef(), QLatin1String(k.regiao));
        EXPECT_EQ(t.c->regionHighlight(), k.destaque);
        ASSERT_EQ(selecao.count(), 1);
        EXPECT_EQ(selecao[0][0].toString(), QLatin1String(k.regiao));
        ASSERT_EQ(status.count(), 1);
        EXPECT_EQ(status[0][0].toString(), QStringLiteral("Regiao selecionada: %1").arg(QLatin1String(k.regiao)));
    }

    // Outside every region: false, nothing said, the selection kept.
    QSignalSpy qualquer(t.c.get(), &Canvas::regionSelected);
    // Made after the loop, so both spies start at zero and a count of zero shows that the missed
    // point emitted nothing.
    QSignalSpy status(t.c.get(), &Canvas::statusMessage);
    EXPECT_FALSE(t.c->selectRegionAt({390, 290}));
    EXPECT_EQ(qualquer.count(), 0);
    EXPECT_EQ(status.count(), 0);
    EXPECT_EQ(t.c->selectedRegionRef(), QStringLiteral("D37"));
    EXPECT_EQ(t.c->selectedRegionLabel(), QStringLiteral("Dente 37"));
}

TEST(CanvasOdontograma, SelectingByNameNavigatingAndTheStatusTextsWithoutRegions) {
    CanvasTeste t;
    ASSERT_TRUE(t.carregar());

    // By reference or label: the part at the anchor when it is of the
    // node's subtree, else the node itself.
    struct Caso {
        const char* ref;
        const char* rotulo;
        const char* selecionada;
        const char* status;
    };
    // The cases also show that case is ignored in references and labels, and that either one alone
    // is enough. The status names a tooth by its reference but the mesial part by its label. D36M
    // has to stay last, since the checks after the loop read its selection.
    const Caso casos[] = {
        {"d11", "", "D11", "Regiao selecionada: D11"},
        {"", "dente 21", "D21", "Regiao selecionada: D21"},
        // The group's anchor lies in D37, one of its own.
        {"TOM", "", "D37", "Regiao selecionada: D37"},
        // The mesial part's anchor finds its tooth, which is not below it.
        {"D36M", "", "D36M", "Regiao selecionada: Mesial 36"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ref);
        QSignalSpy selecao(t.c.get(), &Canvas::regionSelected);
        QSignalSpy status(t.c.get(), &Canvas::statusMessage);
        ASSERT_TRUE(t.c->selectRegion(QLatin1String(k.ref), QLatin1String(k.rotulo)));
        EXPECT_EQ(t.c->selectedRegionRef(), QLatin1String(k.selecionada));
        ASSERT_EQ(selecao.count(), 1);
        ASSERT_EQ(status.count(), 1);
        EXPECT_EQ(status[0][0].toString(), QLatin1String(k.status));
    }
    EXPECT_EQ(t.c->regionHighlight(), QRectF(290, 50, 20, 40));
    // A name that matches nothing is refused and leaves the earlier selection in place.
    EXPECT_FALSE(t.c->selectRegion(QStringLiteral("D99"), QStringLiteral("nenhum")));
    EXPECT_EQ(t.c->selectedRegionRef(), QStringLiteral("D36M"));

    // "+" from nothing takes the first; from the last there is nothing more.
    t.c->loadImage(t.figura, QString());
    // Loading the picture again has cleared the selection, so the first step starts from nothing.
    // The loop ends only because navigateRegion returns false at the last tooth; if it wrapped
    // round to the first, the test would not finish.
    QStringList passos;
    while (t.c->navigateRegion(+1)) passos << t.c->selectedRegionRef();
    // Navigation stops at six of the twelve entries: the group TOM and the part D36M are passed
    // over. Tooth 31 comes last, so the order is not a numeric one.
    EXPECT_EQ(passos, QStringList({"D11", "D12", "D21", "D36", "D37", "31"}));
    EXPECT_EQ(t.c->selectedRegionRef(), QStringLiteral("31"));
    ASSERT_TRUE(t.c->navigateRegion(-1));
    EXPECT_EQ(t.c->selectedRegionRef(), QStringLiteral("D37"));
    EXPECT_FALSE(t.c->navigateRegion(0));

    QPointF ancora;
    // The reference is trimmed and matched without regard to case, while a blank one, below, finds
    // no region at all.
    ASSERT_TRUE(t.c->regionAnchor(QStringLiteral(" d21 "), ancora));
    EXPECT_EQ(ancora, QPointF(220, 80));
    EXPECT_FALSE(t.c->regionAnchor(QStringLiteral("  "), ancora));
    const auto entradas = t.c->regionEntries();
    ASSERT_EQ(entradas.size(), 12);
    EXPECT_EQ(entradas[0], qMakePair(QStringLiteral("D11"), QStringLiteral("Dente 11")));
    EXPECT_EQ(entradas[8], qMakePair(QStringLiteral("D36M"), QStringLiteral("Mesial 36")));
    EXPECT_TRUE(Canvas::isToothRegion(arvoreTeste()[0]));
    EXPECT_TRUE(Canvas::isToothRegion(arvoreTeste()[4]));
    EXPECT_FALSE(Canvas::isToothRegion(arvoreTeste()[3]));

    // A picture without regions. Here each refused call explains itself with one message, unlike a
    // click that merely misses every region, which says nothing.
    CanvasTeste vazio(false);
    ASSERT_TRUE(vazio.carregar());
    QSignalSpy status(vazio.c.get(), &Canvas::statusMessage);
    EXPECT_FALSE(vazio.c->selectRegionAt({60, 80}));
    EXPECT_FALSE(vazio.c->navigateRegion(+1));
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status[0][0].toString(),
              QStringLiteral("Regioes do odontograma nao carregadas: nao foi possivel identificar o dente clicado."));
    EXPECT_EQ(status[1][0].toString(),
              QStringLiteral("Regioes do odontograma nao carregadas: nao ha como navegar entre os dentes."));
}

// The setters run before any picture is loaded, so their limits must not depend on one.
TEST(CanvasOdontograma, TheSettersClampAndTheReferencesAreListedAndRemoved) {
    CanvasTeste t;
    // `fazer` applies one setter and `ler` reads the value back. The lambdas hold the canvas by
    // reference, so the cases must not outlive `t`.
    struct Caso {
        std::function<void()> fazer;
        std::function<int()> ler;
        int esperado;
    };
    Canvas& c = *t.c;
    // Thickness is kept within 1 to 30 and zoom within 5 to 2000 percent, through either zoom
    // setter. The font size does not go to a nearest limit: 0 gives 22.
    const Caso casos[] = {
        {[&] { c.setThickness(0); }, [&] { return c.thickness(); }, 1},
        {[&] { c.setThickness(99); }, [&] { return c.thickness(); }, 30},
        {[&] { c.setZoom(1); }, [&] { return c.zoomPercent(); }, 5},
        {[&] { c.setZoomPercent(5000); }, [&] { return c.zoomPercent(); }, 2000},
        {[&] { c.setFontSize(0); }, [&] { return c.fontSize(); }, 22},
        {[&] { c.setFontSize(40); }, [&] { return c.fontSize(); }, 40},
    };
    for (const Caso& k : casos) {
        k.fazer();
        EXPECT_EQ(k.ler(), k.esperado);
    }
    // Blank text gives the default reference instead of an empty one; other text is stored
    // trimmed.
    c.setReferenceText(QStringLiteral("   "));
    EXPECT_EQ(c.referenceText(), QStringLiteral("IID+"));
    c.setReferenceText(QStringLiteral(" R1 "));
    EXPECT_EQ(c.referenceText(), QStringLiteral("R1"));
    // An invalid colour is not taken over: the canvas still has a usable one to draw with.
    c.setColor(QColor());
    EXPECT_EQ(c.color(), QColor(0, 128, 128));

    ASSERT_TRUE(t.carregar());
    // Only a tag's first line is its reference, so the fourth drawing is listed as "xyz", and the
    // tag with the preview lock is not listed at all.
    QList<CDesenho*> lista{desenho(2, 1, 1, 5, 5, "abc"), desenho(2, 1, 1, 5, 5, "ABC"),
                           desenho(2, 1, 1, 5, 5, "OZ_PREVIEW_LOCK=1"), desenho(2, 1, 1, 5, 5, "xyz\nOZ_LOC_REF=D11")};
    c.setDrawings(lista);
    EXPECT_EQ(c.annotationReferences(), QStringList({"abc", "ABC", "xyz"}));
    QSignalSpy mudou(&c, &Canvas::changed);
    // Listing tells "abc" and "ABC" apart, but removal does not: both go, and four drawings become
    // two with a single `changed`. A removal that finds nothing emits no signal.
    c.removeAnnotationsWithReference(QStringLiteral(" abc "));
    EXPECT_EQ(c.drawings().size(), 2);
    EXPECT_EQ(mudou.count(), 1);
    c.removeAnnotationsWithReference(QStringLiteral("nada"));
    EXPECT_EQ(mudou.count(), 1);
    c.removeAnnotationsWithReference(QStringLiteral("XYZ"));
    // The drawing left is the one with the preview lock, which is why a drawing remains while the
    // list of references is empty.
    ASSERT_EQ(c.drawings().size(), 1);
    EXPECT_TRUE(c.annotationReferences().isEmpty());
    qDeleteAll(lista);
}

TEST(CanvasOdontograma, AnnotationsPlacedOnARegionAndRegisteredAfterLoading) {
    CanvasTeste t;
    ASSERT_TRUE(t.carregar());
    Canvas& c = *t.c;
    // Sets a current description that differs from the annotation added below, so that the checks
    // further down can show that addAnnotationAt leaves the canvas's own reference, label and
    // colour as they were.
    c.setDescription(QStringLiteral("CX"), QStringLiteral("Carie"), QColor(10, 20, 30));
    QPointF ancora;
    ASSERT_TRUE(c.regionAnchor(QStringLiteral("D21"), ancora));
    QSignalSpy feito(&c, &Canvas::drawingCommitted);
    QSignalSpy criada(&c, &Canvas::annotationCreated);
    QSignalSpy mudou(&c, &Canvas::changed);
    c.addAnnotationAt(ancora, QStringLiteral(" RES "), QStringLiteral(" Restauracao "), QColor(200, 0, 0), 10);
    ASSERT_EQ(c.drawings().size(), 1);
    // Points to an object the canvas owns. It must not be used after the setDrawings further down,
    // which replaces the drawings.
    const CDesenho* d = c.drawings()[0];
    EXPECT_EQ(c.drawingRegionRef(d), QStringLiteral("D21"));
    EXPECT_EQ(c.drawingRegionLabel(d), QStringLiteral("Dente 21"));
    EXPECT_EQ(d->tipo, 8);
    EXPECT_EQ(d->tag, QStringLiteral("RES"));
    EXPECT_EQ(d->grupoVisivel, QStringLiteral("RES"));
    EXPECT_EQ(QPointF(d->x, d->y), ancora);
    EXPECT_EQ(feito.count(), 1);
    EXPECT_EQ(mudou.count(), 1);
    ASSERT_EQ(criada.count(), 1);
    EXPECT_EQ(criada[0][0].toString(), QStringLiteral("RES"));
    EXPECT_EQ(criada[0][1].toString(), QStringLiteral("Restauracao"));
    EXPECT_EQ(criada[0][2].value<QColor>(), QColor(200, 0, 0));
    EXPECT_EQ(c.descriptionRef(), QStringLiteral("CX"));
    EXPECT_EQ(c.descriptionLabel(), QStringLiteral("Carie"));
    EXPECT_EQ(c.color(), QColor(10, 20, 30));
    EXPECT_EQ(c.selectedIndex(), 0);
    EXPECT_TRUE(c.isModified());

    // After loading: each referenced drawing is tied again, one outside
    // every region is announced with no label and no region.
    QList<CDesenho*> lidos{desenho(2, 60, 80, 61, 81, "A1"), desenho(2, 395, 295, 396, 296, "B2"),
                           desenho(2, 120, 80, 121, 81, "")};
    // A colour of zero is announced as (0, 220, 255), so the receiver still gets a visible colour.
    lidos[1]->cor = 0;
    c.setDrawings(lidos);
    qDeleteAll(lidos);
    // The annotation added earlier has already been counted; without clearing, the two expected
    // below would be three. The third drawing has no tag and so is not announced.
    criada.clear();
    QSignalSpy selecao(&c, &Canvas::regionSelected);
    c.registerAnnotationRegions();
    ASSERT_EQ(criada.count(), 2);
    EXPECT_EQ(criada[0][0].toString(), QStringLiteral("A1"));
    EXPECT_EQ(criada[1][0].toString(), QStringLiteral("B2"));
    EXPECT_TRUE(criada[1][1].toString().isEmpty());
    EXPECT_EQ(criada[1][2].value<QColor>(), QColor(0, 220, 255));
    EXPECT_EQ(c.drawingRegionRef(c.drawings()[0]), QStringLiteral("D11"));
    EXPECT_TRUE(c.drawingRegionRef(c.drawings()[1]).isEmpty());
    EXPECT_TRUE(c.selectedRegionRef().isEmpty());
    EXPECT_TRUE(c.regionHighlight().isNull());
    ASSERT_FALSE(selecao.isEmpty());
    // Registering ends with no region selected, and listeners are told so by a last signal with an
    // empty reference and label.
    EXPECT_EQ(selecao.last(), (QList<QVariant>{QString(), QString()}));
}

TEST(CanvasOdontograma, TheRegionEditorsOperationsKeepTheirContract) {
    CanvasTeste t;
    // No drawings path: nothing read, nothing written.
    const QString vizinho = t.arquivo("odonto.png.pt");
    QList<CDesenho*> um{desenho(1, 5, 5, 9, 9, "D11")};
    // A sheet named after the picture and lying beside it must not be picked up: drawings come
    // only from a path that was passed in.
    ASSERT_TRUE(salvarArrayOfDesenho(vizinho, um));
    ASSERT_TRUE(t.carregar());
    EXPECT_TRUE(t.c->drawings().isEmpty());
    Canvas& c = *t.c;
    c.setDrawings(um);
    // With no path to write to, saving counts as a success, so callers need not treat such a
    // canvas as a failed save.
    EXPECT_TRUE(c.saveAnnotations());
    c.clearAnnotations();
    EXPECT_EQ(QDir(t.tmp.path()).entryList(QDir::Files), QStringList({"odonto.png", "odonto.png.pt"}));

    // setDrawings copies.
    c.setDrawings(um);
    ASSERT_EQ(c.drawings().size(), 1);
    EXPECT_NE(c.drawings()[0], um[0]);
    um[0]->x = 77;
    EXPECT_EQ(c.drawings()[0]->x, 5);
    // Hands the canvas its own objects back. The copies must be made before the old drawings are
    // deleted, or they would be read from freed memory.
    c.setDrawings(c.drawings());
    ASSERT_EQ(c.drawings().size(), 1);
    EXPECT_EQ(c.drawings()[0]->tag, QStringLiteral("D11"));
    qDeleteAll(um);

    // The abbreviation as description: new drawings carry it and are found
    // by it again.
    c.setDescription(QStringLiteral(" D12 "), QString(), QColor(1, 2, 3));
    c.setThickness(6);
    // createDrawing only builds the object from the current description, colour and thickness. It
    // does not join the canvas's list, so the caller owns it and deletes it.
    CDesenho* novo = c.createDrawing(5, {10, 10}, {50, 60});
    EXPECT_EQ(novo->tipo, 5);
    EXPECT_EQ(novo->tag, QStringLiteral("D12"));
    EXPECT_EQ(novo->grupoVisivel, QStringLiteral("D12"));
    EXPECT_EQ(novo->espessura, 6);
    EXPECT_EQ(QColor::fromRgba(static_cast<QRgb>(novo->cor)), QColor(1, 2, 3));
    EXPECT_EQ(novo->fonte, QStringLiteral("Arial"));
    delete novo;
    c.addAnnotationAt({60, 80}, QStringLiteral("D12"), QString(), QColor(), 1);
    // Two drawings are on the canvas, tagged D11 and D12, and the lower-case reference finds just
    // the second.
    const auto achados = c.drawingsForReference(QStringLiteral("d12"));
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados[0], c.drawings().last());
    EXPECT_TRUE(c.drawingsForReference(QStringLiteral(" ")).isEmpty());

    // A drawing the editor refuses is taken back as it is committed.
    QObject::connect(&c, &Canvas::drawingCommitted, &c, &Canvas::removeLastDrawing);
    // The connection has one object at both ends, so the slot runs directly inside the signal: the
    // new drawing is already gone when addAnnotationAt returns. `annotationCreated` is still
    // emitted once, so a listener cannot take it as proof that the drawing stayed.
    QSignalSpy criada(&c, &Canvas::annotationCreated);
    const int antes = c.drawings().size();
    c.addAnnotationAt({220, 80}, QStringLiteral("D21"), QStringLiteral("Dente"), QColor(), 1);
    EXPECT_EQ(c.drawings().size(), antes);
    EXPECT_EQ(c.selectedIndex(), -1);
    EXPECT_EQ(criada.count(), 1);
    c.undoLastDrawing();
    // Undo does not bring back the drawing that was refused; it takes the next one off, so two
    // drawings become one.
    EXPECT_EQ(c.drawings().size(), antes - 1);
}

TEST(CanvasOdontograma, AnnotationsAreSavedAndReloadedWithTheirPointLists) {
    CanvasTeste t;
    // Nothing in this test creates the `paciente` folder, so the canvas itself has to make it for
    // the save to succeed.
    const QString pt = t.arquivo("paciente/1adulto.pt");
    ASSERT_TRUE(t.carregar(pt));
    Canvas& c = *t.c;
    CDesenho* traco = desenho(1, 10, 10, 60, 40);
    // The second segment ends at (60, 20) and not at the box's corner (60, 40). That lets the
    // later checks tell the real point list from the single segment made up out of the box.
    traco->filhos = {no(10, 10, 30, 40), no(30, 40, 60, 20)};
    CDesenho* curva = desenho(12, 100, 100, 180, 100);
    curva->filhos = {no(100, 100, 100, 100), no(140, 60, 140, 60), no(180, 100, 180, 100)};
    CDesenho* seta = desenho(16, 200, 200, 300, 200, "CX");
    seta->filhos = {no(250, 150, 250, 150)};
    const QList<CDesenho*> tres{traco, curva, seta};
    c.setDrawings(tres);
    QSignalSpy status(&c, &Canvas::statusMessage);
    ASSERT_TRUE(c.saveAnnotations());
    EXPECT_FALSE(c.isModified());
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status[0][0].toString(), QStringLiteral("Anotacoes salvas: 1adulto.pt"));

    // The sheet is the shared format, as its own writer gives it.
    const QString referencia = t.arquivo("referencia.pt");
    ASSERT_TRUE(salvarArrayOfDesenho(referencia, tres));
    EXPECT_EQ(conteudo(pt), conteudo(referencia));
    ASSERT_TRUE(QFileInfo::exists(caminhoNosDesenho(pt)));

    // Flattens a drawing's children into their corner points, two for each child, so that two
    // point lists can be compared with one equality check.
    auto nos = [](const CDesenho* d) {
        QList<QPointF> r;
        for (const CDesenho& n : d->filhos) r << QPointF(n.x, n.y) << QPointF(n.x2, n.y2);
        return r;
    };
    ASSERT_TRUE(t.carregar(pt));
    ASSERT_EQ(c.drawings().size(), 3);
    // `tres` can still serve as the expected value because the canvas holds copies and has not
    // changed these objects.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nos(c.drawings()[i]), nos(tres[i])) << i;

    // Without the side file, or with one of another sheet: the sheet's own
    // shapes (one segment across the stroke's box, a straight curve, a
    // plain arrow).
    const QByteArray lado = conteudo(caminhoNosDesenho(pt));
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
    };
    const Caso casos[] = {
        {"removed", [&] { QFile::remove(caminhoNosDesenho(pt)); }},
        {"another sheet",
         [&] {
             // The same three types in the same order, with only the arrow's end moved from 200 to
             // 201. A side file must therefore be matched to the content of its sheet; comparing
             // counts or types would accept the wrong one.
             QList<CDesenho*> outros{desenho(1, 10, 10, 60, 40), desenho(12, 100, 100, 180, 100),
                                     desenho(16, 200, 200, 300, 201)};
             ASSERT_TRUE(salvarArrayOfDesenho(pt, outros));
             qDeleteAll(outros);
             QFile f(caminhoNosDesenho(pt));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(lado);
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case starts again from the right sheet. The canvas has no unsaved change here, so
        // loading does not write over what `preparar` has set up.
        ASSERT_TRUE(salvarArrayOfDesenho(pt, tres));
        k.preparar();
        ASSERT_TRUE(t.carregar(pt));
        ASSERT_EQ(c.drawings().size(), 3);
        EXPECT_EQ(nos(c.drawings()[0]), (QList<QPointF>{{10, 10}, {60, 40}}));
        EXPECT_TRUE(c.drawings()[1]->filhos.empty());
        EXPECT_TRUE(c.drawings()[2]->filhos.empty());
    }
    qDeleteAll(tres);

    // A stroke read without segments gets one, a dot when its second corner
    // was never set.
    QList<CDesenho*> soltos{desenho(1, 10, 20, 30, 40), desenho(1, 15, 25, 0, 0)};
    ASSERT_TRUE(salvarArrayOfDesenho(pt, soltos));
    qDeleteAll(soltos);
    QFile::remove(caminhoNosDesenho(pt));
    ASSERT_TRUE(t.carregar(pt));
    ASSERT_EQ(c.drawings().size(), 2);
    EXPECT_EQ(nos(c.drawings()[0]), (QList<QPointF>{{10, 20}, {30, 40}}));
    EXPECT_EQ(nos(c.drawings()[1]), (QList<QPointF>{{15, 25}, {15, 25}}));
    // The segment made up for a bare stroke takes its thickness and colour from the stroke.
    EXPECT_EQ(c.drawings()[1]->filhos[0].espessura, 4);
    EXPECT_EQ(c.drawings()[1]->filhos[0].cor, c.drawings()[1]->cor);
}

// An annotations sheet cut short or with garbage in its middle, and a whole
// sheet whose side file of point lists is cut short: the canvas shows what
// could be read, says which file is damaged, and no save (by itself or
// before the next picture) writes the sheet or its side file.
TEST(CanvasOdontograma, ADamagedAnnotationsFileIsShownButNeverWrittenOver) {
    CanvasTeste t;
    const QString pt = t.arquivo("paciente/1adulto.pt");
    CDesenho* traco = desenho(1, 10, 10, 60, 40);
    traco->filhos = {no(10, 10, 30, 40), no(30, 40, 60, 20)};
    const QList<CDesenho*> dois{desenho(4, 60, 80, 120, 90, "CX"), traco};
    QDir().mkpath(QFileInfo(pt).absolutePath());
    // The sheet and its point lists are written by two separate calls, and both are needed for an
    // undamaged pair whose bytes can then be cut.
    ASSERT_TRUE(salvarArrayOfDesenho(pt, dois));
    ASSERT_TRUE(salvarNosDesenho(pt, dois));
    qDeleteAll(dois);
    const QByteArray folha = conteudo(pt), lado = conteudo(caminhoNosDesenho(pt));
    const int meio = static_cast<int>(folha.size()) / 2;
    const struct {
        const char* nome;
        QByteArray folha, lado;
        QString danificado;
    } casos[] = {
        {"the sheet cut short", folha.left(meio), lado, pt},
        {"garbage in the sheet", folha.left(meio) + QByteArray("\x00<<&lixo", 9) + folha.mid(meio), lado, pt},
        {"the side file cut short", folha, lado.left(lado.size() / 2), caminhoNosDesenho(pt)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Installed before the load and anew for each case, so the single message expected below
        // belongs to this file alone.
        RoteiroInstalado r;
        // Writing under the canvas is possible because each case ends with a picture loaded
        // without a drawings path, so the canvas has no hold on this sheet when the next case
        // begins.
        gravarArquivo(pt, caso.folha);
        gravarArquivo(caminhoNosDesenho(pt), caso.lado);
        ASSERT_TRUE(t.carregar(pt));
        Canvas& c = *t.c;
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_TRUE(r.roteiro.mostradas[0].texto.contains(QDir::toNativeSeparators(pt)))
            << r.roteiro.mostradas[0].texto.toStdString();
        // This is what protects the damaged files: without a path, a save succeeds and writes
        // nothing, just as for a picture opened with no annotations file.
        EXPECT_TRUE(c.drawingsPath().isEmpty()) << "no file of its own";
        // Makes the canvas modified, so that both the explicit save and the one made before the
        // next picture have something they could write.
        c.addAnnotationAt({60, 80}, QStringLiteral("RES"), QString(), QColor(), 2);
        EXPECT_TRUE(c.saveAnnotations());
        const QString outra = gravarFigura(t.tmp.path(), "outra.png");
        ASSERT_TRUE(c.loadImage(outra, QString()));
        EXPECT_EQ(conteudo(pt), caso.folha);
        EXPECT_EQ(conteudo(caminhoNosDesenho(pt)), caso.lado);
    }
    // Whole again: read on its own file, without a word.
    gravarArquivo(pt, folha);
    gravarArquivo(caminhoNosDesenho(pt), lado);
    RoteiroInstalado r;
    ASSERT_TRUE(t.carregar(pt));
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(t.c->drawingsPath(), pt);
    ASSERT_EQ(t.c->drawings().size(), 2);
    EXPECT_EQ(t.c->drawings()[1]->filhos.size(), 2u);
}

TEST(CanvasOdontograma, LoadingSavesFirstAndRefusesBadPicturesAndFailedSaves) {
    CanvasTeste t;
    const QString pt = t.arquivo("paciente/1adulto.pt");
    ASSERT_TRUE(t.carregar(pt));
    Canvas& c = *t.c;
    c.addAnnotationAt({60, 80}, QStringLiteral("CX"), QString(), QColor(), 2);
    const QString outra = gravarFigura(t.tmp.path(), "outra.png");
    // No save was asked for: loading another picture writes the modified drawings to the old path
    // first, and the sheet read back below proves it.
    ASSERT_TRUE(c.loadImage(outra, QString()));
    QList<CDesenho*> lidos;
    carregarArrayOfDesenho(pt, lidos);
    ASSERT_EQ(lidos.size(), 1);
    EXPECT_EQ(lidos[0]->tag, QStringLiteral("CX"));
    qDeleteAll(lidos);
    EXPECT_FALSE(c.isModified());

    // A save that cannot be written (its folder is a file) keeps the
    // drawings, the picture and the modified flag.
    {
        // The block closes the empty file at its end. As `bloqueio` is now a file, no folder of
        // that name can be made and any save below it must fail.
        QFile f(t.arquivo("bloqueio"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString impossivel = t.arquivo("bloqueio/1adulto.pt");
    // The load itself succeeds, since a drawings file that does not exist simply means that there
    // are no annotations yet.
    ASSERT_TRUE(c.loadImage(t.figura, impossivel));
    c.addAnnotationAt({60, 80}, QStringLiteral("CX"), QString(), QColor(), 2);
    EXPECT_FALSE(c.saveAnnotations());
    EXPECT_TRUE(c.isModified());
    // A failed save stops the load before anything is replaced; otherwise the unsaved drawing
    // would be lost with the old picture.
    EXPECT_FALSE(c.loadImage(outra, QString()));
    EXPECT_EQ(c.imagePath(), t.figura);
    EXPECT_EQ(c.drawings().size(), 1);
    EXPECT_TRUE(c.isModified());

    // Pictures the header check refuses leave the canvas empty.
    const QString texto = t.arquivo("texto.png");
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto nao e uma figura\n");
    }
    const QString gigante = t.arquivo("gigante.png");
    {
        QFile f(gigante);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The header's checksum is right and only its claim is huge: at three bytes a pixel,
        // 100000 x 100000 would need 30 GB, so the refusal has to come before memory is set aside.
        f.write(pngGigante(100000));
    }
    for (const QString& ruim : {texto, gigante, t.arquivo("falta.png")}) {
        SCOPED_TRACE(ruim.toStdString());
        // A fresh canvas is needed: the one above holds a drawing it cannot save and would refuse
        // each load for that reason, before the picture mattered.
        CanvasTeste limpo;
        ASSERT_TRUE(limpo.carregar());
        QSignalSpy status(limpo.c.get(), &Canvas::statusMessage);
        // `pt` exists and holds one drawing, so the empty list below shows that no annotations are
        // shown without their picture, although the path is still remembered.
        EXPECT_FALSE(limpo.c->loadImage(ruim, pt));
        EXPECT_TRUE(limpo.c->image().isNull());
        EXPECT_TRUE(limpo.c->drawings().isEmpty());
        EXPECT_TRUE(limpo.c->imageRect().isNull());
        EXPECT_EQ(limpo.c->drawingsPath(), pt);
        ASSERT_EQ(status.count(), 1);
        EXPECT_EQ(status[0][0].toString(), QStringLiteral("Nao foi possivel abrir a imagem selecionada."));
    }
}

TEST(CanvasOdontograma, ThePanIsClampedOnlyAlongAnAxisWiderThanTheWidget) {
    CanvasTeste t;
    ASSERT_TRUE(t.carregar());
    Canvas& c = *t.c;
    // 400 x 300 fitted into 520 x 420 is 520 x 390 at 100 %.
    c.setZoom(100);
    // The scale is the smaller of 520 / 400 = 1.3 and 420 / 300 = 1.4. This gives 520 x 390, and
    // the 30 pixels left over in height are split evenly.
    EXPECT_EQ(c.imageRect(), QRectF(0, 15, 520, 390));
    // At this zoom the picture is no larger than the widget on either axis, so the pan is kept
    // exactly as asked.
    c.setPan({77, 33});
    EXPECT_EQ(c.pan(), QPointF(77, 33));
    c.setZoom(200);
    struct Caso {
        QPointF pedido, obtido;
    };
    // At 200 % the picture is 1040 x 780, which exceeds the widget by 520 and 360. Half of each is
    // the limit, 260 and 180, and each axis is clamped by itself: 1000 becomes 260 while 50 stays.
    for (const Caso& k : {Caso{{1000, 50}, {260, 50}}, Caso{{-1000, -1000}, {-260, -180}}, Caso{{10, 20}, {10, 20}}}) {
        c.setPan(k.pedido);
        EXPECT_EQ(c.pan(), k.obtido);
    }
    const QPointF p(123, 45);
    // Checked with zoom and pan both in effect, so the two conversions must undo each other's
    // scale and offset; the tolerance only allows for floating-point rounding.
    EXPECT_LT(QLineF(c.widgetToImage(c.imageToWidget(p)), p).length(), 1e-9);
}

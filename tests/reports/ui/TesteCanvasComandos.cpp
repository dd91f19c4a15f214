// The report canvas's object commands in the test window, the properties
// panel beside it: the context menu of pictures and sub-reports chosen by
// real right clicks, the image locks, the object clipboard and deleting
// from the keyboard, files dropped onto the page as drag-and-drop events,
// and the view state a picture keeps when its file is replaced.
#include "JanelaCanvasPainel.h"

#include "platform/GravacaoSegura.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "support/PastaSomenteLeitura.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <unistd.h>
#include <functional>

using namespace ozra::teste;

namespace {

// Reference colours for the quarters of the test picture. The checks below read red at the top
// left, green at the top right and blue at the bottom right, so one pixel near a corner tells
// whether the picture was mirrored, cropped or moved.
const QColor kVermelho(220, 0, 0), kVerde(0, 200, 0), kAzul(0, 0, 230), kAmarelo(240, 220, 0);

/// A picture of 100 × 80 pixels (no resolution: 100 × 80 document pixels
/// at style "N") in its own folder under the home folder.
QString fotoQuadrantes(const QString& nome) {
    // The folder lies inside pastaPaciente(), the base folder the canvas gets. That is what lets a
    // picture stored here also be written as "[avulsas]\Imagens\<name>" and resolved back to this
    // path.
    return gravarQuadrantes(QDir(pastaPessoal()).filePath(QStringLiteral("paciente/Imagens/") + nome), 100, 80, 4000);
}

/// An image object showing `arquivo` at (x, y), style "N".
CDesenho* imagem(const QString& arquivo, double x, double y) {
    // The frame measures 100 × 80, the same as the picture from fotoQuadrantes, so at style "N"
    // the picture just fills it and page points map straight to picture points: page (60, 60) is
    // picture (10, 10) for an object at (50, 50). The caller puts the raw pointer into a
    // document's list.
    CDesenho* d = novoObjeto(10, x, y, x + 100, y + 80, arquivo);
    d->estiloImagem = QStringLiteral("N");
    return d;
}

QString pastaPaciente() {
    return QDir(pastaPessoal()).filePath(QStringLiteral("paciente"));
}

/// One picture showing `texto` at (50, 50) on the small page, in the window.
struct JanelaComImagem : JanelaCanvasPainel {
    // This document belongs to the derived struct, so it is destroyed before the base destructor
    // runs. The destructor here therefore has to detach it itself.
    std::unique_ptr<CPaginaImpressao> doc = documentoPequeno();
    CDesenho* q = nullptr;
    // An empty `preparar` is skipped. Otherwise it runs before the object joins the document and
    // before the canvas gets the report, so the prepared state is the starting state and adds no
    // undo step.
    explicit JanelaComImagem(const QString& texto, const std::function<void(CDesenho*)>& preparar = {}) {
        q = imagem(texto, 50, 50);
        if (preparar) preparar(q);
        doc->desenhos << q;
        mostrar();
        canvas->setReport(doc.get(), pastaPaciente());
    }
    // Panel and canvas must let go of the document here, while `doc` is still alive. The base
    // destructor makes the same two calls, but by then the members of this struct are gone, and
    // without these lines both widgets would still point into a freed document.
    ~JanelaComImagem() {
        painel->setDrawing(nullptr);
        canvas->setReport(nullptr, QString());
    }
};

/// Sends a whole drag of `urls` onto the page point through the window;
/// whether the drop was accepted.
bool soltar(JanelaCanvas& j, const QList<QUrl>& urls, const QPointF& pagina) {
    // The mime data lives on the stack, which is enough because sendEvent delivers each event
    // before it returns. The order is enter, move, drop, as in a real drag.
    QMimeData dados;
    dados.setUrls(urls);
    const QPoint ponto = j.canvas->toWidgetPoint(pagina).toPoint();
    QDragEnterEvent entrada(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(j.canvas, &entrada);
    QDragMoveEvent movimento(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(j.canvas, &movimento);
    // A refused enter or move ends the drag before a drop is sent. False can thus mean that the
    // canvas refused the drag or that it ignored the drop itself.
    if (!entrada.isAccepted() || !movimento.isAccepted()) return false;
    QDropEvent queda(QPointF(ponto), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(j.canvas, &queda);
    QApplication::processEvents();
    return queda.isAccepted();
}

/// A key through the window to the canvas. The window hands its keys to its
/// focus widget whether or not it holds the activation (which a neighbouring
/// test may have taken), and no shortcut of this window competes for them;
/// whether `feito` came to hold.
bool teclar(JanelaCanvas& j, Qt::Key tecla, Qt::KeyboardModifiers mods, const std::function<bool()>& feito) {
    // The key is sent only once the canvas is the window's focus widget, since another widget
    // would otherwise receive it. False means either that the focus was not obtained or that
    // `feito` did not hold within 2000 ms, so callers assert on the result before they look at the
    // document.
    j.canvas->setFocus();
    if (j.janela.focusWidget() != j.canvas) return false;
    j.tecla(tecla, mods);
    return QTest::qWaitFor(feito, 2000);
}

// Resident memory of this process in kB, or 0 when it cannot be read. The second field of statm
// counts resident pages, so it is multiplied by the page size in kB: 5000 pages of 4096 bytes give
// 5000 × 4 = 20000.
long residenteKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace

// ------------------------------------------------------------ the menu

TEST(CanvasComandos, AnImagesMenuListsItsEntriesInOrderInBothLanguagesAndOtherKindsGetNone) {
    const QString foto = fotoQuadrantes(QStringLiteral("lista.png"));
    // The entry "Preparar no OzraDx" needs both this .ozpos file beside the picture and the switch
    // set on the canvas below. Without either one the expected lists would be one entry too long.
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(pastaPaciente() + "/Imagens/lista.ozpos", QByteArray(1472, 'v')));
    // The document is declared before the window, so it is destroyed after it, and the window's
    // destructor can detach panel and canvas from a document that still exists. Tests that declare
    // their own document beside a JanelaCanvasPainel depend on this order.
    auto d = documentoPequeno();
    d->desenhos << imagem(foto, 50, 50) << quadroCheio(300, 50, 400, 130, qRgb(40, 40, 200))
                << novoObjeto(7, 300, 200, 400, 240, QStringLiteral("texto"));
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), pastaPaciente());
    j.canvas->setOpenInOzraEnabled(true);
    {
        // The language is global, so each half sets it in its own block. The destructor of Idioma
        // puts the former language back before the next half or the next test starts.
        Idioma pt(QStringLiteral("pt-BR"));
        // An empty name makes the scripted user dismiss the menu without choosing, so only the
        // texts are collected and the document stays as it was for the second language.
        j.menu(QPointF(80, 80), QString());
        ASSERT_EQ(j.menusMostrados(), 1);
        EXPECT_EQ(j.textos,
                  (QStringList{"Selecionar Todos\tCtrl+A", "Copiar\tCtrl+C", "Colar\tCtrl+V", "Excluir\tDel", "—",
                               "Bloquear imagem", "—", "Formatar >", "Alinhar >", "Conteudo >", "—", "Cortar Imagem",
                               "—", "Enviar para frente", "Enviar para tras", "Ferramenta de Selecao",
                               "Preparar no OzraDx", "Atualizar", "Propriedades\tF4"}));
        EXPECT_EQ(j.submenus["menuFormat"],
                  (QStringList{"Estilo: 1:1", "Estilo: Ajustar", "Estilo: Preencher", "Estilo: Ozra 200%", "—",
                               "Espelhar Horizontal", "Espelhar Vertical", "—", "Girar -90", "Girar +90"}));
        EXPECT_EQ(j.submenus["menuAlign"],
                  (QStringList{"Esquerda", "Centro Horizontal", "Direita", "—", "Topo", "Centro Vertical", "Base"}));
        EXPECT_EQ(j.submenus["menuContent"],
                  (QStringList{"Substituir Imagem...", "Ajustar Imagem", "Restaurar Recorte"}));
    }
    {
        Idioma en(QStringLiteral("en-US"));
        j.menu(QPointF(80, 80), QString());
        EXPECT_EQ(j.textos,
                  (QStringList{"Select All\tCtrl+A", "Copy\tCtrl+C", "Paste\tCtrl+V", "Delete\tDel", "—", "Lock image",
                               "—", "Format >", "Align >", "Content >", "—", "Crop Image", "—", "Bring to Front",
                               "Send to Back", "Selection Tool", "Prepare in OzraDx", "Refresh", "Properties\tF4"}));
        EXPECT_EQ(j.submenus["menuFormat"],
                  (QStringList{"Style: 1:1", "Style: Fit", "Style: Fill", "Style: Ozra 200%", "—",
                               "Mirror Horizontally", "Mirror Vertically", "—", "Rotate -90", "Rotate +90"}));
        EXPECT_EQ(j.submenus["menuAlign"],
                  (QStringList{"Left", "Center Horizontally", "Right", "—", "Top", "Center Vertically", "Bottom"}));
        EXPECT_EQ(j.submenus["menuContent"], (QStringList{"Replace Image...", "Fit Image", "Reset Crop"}));
    }
    EXPECT_EQ(j.canvas->selectedIndex(), 0) << "the menu selects its object";
    // A frame and a text get no object menu.
    const int antes = j.menusMostrados();
    // (350, 90) lies in the frame, which spans 300 to 400 by 50 to 130, and (350, 220) in the
    // text, which spans 300 to 400 by 200 to 240. The counter must stay put after both clicks.
    j.cliqueDireito(QPointF(350, 90));
    j.cliqueDireito(QPointF(350, 220));
    EXPECT_EQ(j.menusMostrados(), antes);
}

TEST(CanvasComandos, PrepareInOzraIsOfferedOnlyWhenEnabledAndASidecarExistsAndEmitsTheResolvedPath) {
    const QString foto = fotoQuadrantes(QStringLiteral("preparo.png"));
    const QString sidecar = pastaPaciente() + "/Imagens/preparo.ozpos";
    // The "no sidecar" check below needs the file to be absent, and the folder may still hold one
    // from an earlier run.
    QFile::remove(sidecar);
    // The object holds the marked form of the path, not the absolute one. The comparison with
    // `foto` at the end therefore shows that the signal carries the resolved path.
    JanelaComImagem j(QStringLiteral("[avulsas]\\Imagens\\preparo.png"));
    QSignalSpy pedidos(j.canvas, &ReportCanvas::openInOzraRequested);
    // Opens the menu without choosing anything and searches its texts. Each call is a real right
    // click, so it sees the canvas's settings and the files on disk as they are at that moment.
    const auto oferecido = [&] {
        j.menu(QPointF(80, 80), QString());
        return j.textos.join('|').contains(QStringLiteral("OzraDx"));
    };
    EXPECT_FALSE(oferecido()) << "off at construction";
    j.canvas->setOpenInOzraEnabled(true);
    EXPECT_FALSE(oferecido()) << "no sidecar";
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(sidecar, QByteArray(1472, 'v')));
    EXPECT_TRUE(oferecido());
    j.menu(QPointF(80, 80), QStringLiteral("menuOpenInOzra"));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0][0].toString(), foto);
}

namespace {

// One row of the table below: the object name of the menu entry, an optional change made to the
// picture before the canvas sees it, and the check run once the entry was chosen. A null
// `preparar` leaves the picture as imagem() made it.
struct CasoEntrada {
    const char* entrada;
    std::function<void(CDesenho*)> preparar;
    std::function<void(const CDesenho&, JanelaCanvasPainel&)> conferir;
};

}  // namespace

TEST(CanvasComandos, EachImageEntryChangesTheDocumentAndWhatTheCanvasShows) {
    const QString foto = fotoQuadrantes(QStringLiteral("entradas.png"));
    // Returns a function that sets a crop. The four numbers are captured by value because the
    // function is stored in the table and runs after this call has returned. The pan is made
    // non-zero as well, so a case can tell an entry that clears it from one that leaves it at 7
    // and 9.
    const auto comCorte = [](int x, int y, int x2, int y2) {
        return [=](CDesenho* d) {
            d->corteX = x;
            d->corteY = y;
            d->corteX2 = x2;
            d->corteY2 = y2;
            d->panX = 7;
            d->panY = 9;
        };
    };
    const auto corte = [](const CDesenho& d) { return QList<int>{d.corteX, d.corteY, d.corteX2, d.corteY2}; };
    // Built from two corners without normalising, so the order of the corners counts. With x = 150
    // and x2 = 50 the width would be -100, and the rectangle would not equal one with a width of
    // 100.
    const auto moldura = [](const CDesenho& d) { return QRectF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)); };
    // The page is 600 × 360; the picture 100 × 80 at (50, 50).
    const std::vector<CasoEntrada> casos{
        {"menuStyleA", comCorte(10, 10, 50, 50),
         [&](const CDesenho& d, JanelaCanvasPainel&) {
             // Going from "N" to "A" is a real change of style, which resets the crop to the full
             // 0 to 100 range and clears the pan; before the choice the two pan values added up to
             // 16.
             EXPECT_EQ(d.estiloImagem, "A");
             EXPECT_EQ(corte(d), (QList<int>{0, 0, 100, 100}));
             EXPECT_EQ(d.panX + d.panY, 0);
         }},
        {"menuStyleN", comCorte(10, 10, 50, 50),
         [&](const CDesenho& d, JanelaCanvasPainel&) {
             // The picture already has style "N", so nothing is reset. The loop below still
             // expects one undo step and one reportChanged for this choice.
             EXPECT_EQ(corte(d), (QList<int>{10, 10, 50, 50})) << "the same letter keeps the crop";
         }},
        {"menuMirrorH", nullptr,
         [&](const CDesenho& d, JanelaCanvasPainel& j) {
             EXPECT_TRUE(d.espelharHorizontal);
             EXPECT_FALSE(d.espelharVertical);
             // (60, 60) is 10 inside the top left corner, where the unmirrored picture is red.
             // Mirrored horizontally, the green right half comes to lie there.
             EXPECT_TRUE(perto(j.em(QPointF(60, 60)), kVerde)) << cor(j.em(QPointF(60, 60)));
         }},
        {"menuMirrorV", [](CDesenho* d) { d->espelharVertical = true; },
         [&](const CDesenho& d, JanelaCanvasPainel& j) {
             EXPECT_FALSE(d.espelharVertical) << "a checked mirror is turned off";
             EXPECT_TRUE(perto(j.em(QPointF(60, 60)), kVermelho)) << cor(j.em(QPointF(60, 60)));
         }},
        {"menuRotateMinus", [](CDesenho* d) { d->giro = -90; },
         [&](const CDesenho& d, JanelaCanvasPainel&) { EXPECT_EQ(d.giro, -180) << "no wrapping"; }},
        {"menuRotatePlus", nullptr, [&](const CDesenho& d, JanelaCanvasPainel&) { EXPECT_EQ(d.giro, 90); }},
        {"menuAlignLeft", nullptr,
         [&](const CDesenho& d, JanelaCanvasPainel& j) {
             // Aligning moves the frame along one axis and keeps its size and its other
             // coordinate. On the 600 × 360 page the cases give 600 - 100 = 500 for right, (600 -
             // 100) / 2 = 250 for the horizontal centre, (360 - 80) / 2 = 140 for the vertical
             // centre and 360 - 80 = 280 for the bottom.
             EXPECT_EQ(moldura(d), QRectF(0, 50, 100, 80));
             EXPECT_TRUE(perto(j.em(QPointF(10, 60)), kVermelho)) << cor(j.em(QPointF(10, 60)));
         }},
        {"menuAlignCenterH", nullptr,
         [&](const CDesenho& d, JanelaCanvasPainel&) { EXPECT_EQ(moldura(d), QRectF(250, 50, 100, 80)); }},
        {"menuAlignRight", nullptr,
         [&](const CDesenho& d, JanelaCanvasPainel& j) {
             EXPECT_EQ(moldura(d), QRectF(500, 50, 100, 80));
             EXPECT_TRUE(perto(j.em(QPointF(590, 60)), kVerde)) << cor(j.em(QPointF(590, 60)));
         }},
        {"menuAlignTop", [](CDesenho* d) { std::swap(d->x, d->x2); },
         [&](const CDesenho& d, JanelaCanvasPainel&) {
             // This case starts with x = 150 and x2 = 50. The entry has to find the frame despite
             // the swapped corners and store them in order, or the width here would be negative.
             EXPECT_EQ(moldura(d), QRectF(50, 0, 100, 80)) << "written back as top-left to bottom-right";
         }},
        {"menuAlignCenterV", nullptr,
         [&](const CDesenho& d, JanelaCanvasPainel&) { EXPECT_EQ(moldura(d), QRectF(50, 140, 100, 80)); }},
        {"menuAlignBottom", nullptr,
         [&](const CDesenho& d, JanelaCanvasPainel&) { EXPECT_EQ(moldura(d), QRectF(50, 280, 100, 80)); }},
        {"menuCropImage", nullptr,
         [&](const CDesenho& d, JanelaCanvasPainel&) {
             // The entry works as a toggle. On a picture without a crop it sets one that is 5 in
             // from each end of the 0 to 100 range; on the cropped picture of the next case it
             // takes the crop away.
             EXPECT_EQ(corte(d), (QList<int>{5, 5, 95, 95}));
         }},
        {"menuCropImage", comCorte(0, 0, 50, 50),
         [&](const CDesenho& d, JanelaCanvasPainel& j) {
             // Four zeros mean no crop, not an empty one. The blue check proves it: the point lies
             // in the bottom right quarter, which a crop of 0, 0, 50, 50 leaves out.
             EXPECT_EQ(corte(d), (QList<int>{0, 0, 0, 0}));
             EXPECT_TRUE(perto(j.em(QPointF(140, 120)), kAzul)) << "the whole picture shows again";
         }},
        {"menuResetCrop", comCorte(0, 0, 50, 50),
         [&](const CDesenho& d, JanelaCanvasPainel&) {
             // Unlike a change of style, this entry resets the crop alone.
             EXPECT_EQ(corte(d), (QList<int>{0, 0, 0, 0}));
             EXPECT_EQ(d.panX, 7) << "the pan stays";
         }},
    };
    for (const CasoEntrada& c : casos) {
        SCOPED_TRACE(c.entrada);
        // Each case gets a new document and window, so the undo count starts at 0 and no case
        // inherits the state of another. The spy is made after the constructor has set the report
        // and counts just what the menu causes.
        JanelaComImagem j(foto, c.preparar);
        QSignalSpy mudou(j.canvas, &ReportCanvas::reportChanged);
        j.menu(QPointF(80, 75), QLatin1String(c.entrada));
        // The checks of a case only mean something if its menu was shown and answered, so the case
        // stops here when it was not.
        ASSERT_EQ(j.menusMostrados(), 1);
        EXPECT_EQ(j.canvas->undoCount(), 1) << "one step";
        EXPECT_EQ(mudou.size(), 1);
        c.conferir(*j.q, j);
    }
}

TEST(CanvasComandos, FitImageStackingLocksReplaceAndPropertiesFromTheMenu) {
    const QString foto = fotoQuadrantes(QStringLiteral("pilha.png"));
    const QString outra = gravarQuadrantes(pastaPaciente() + "/Imagens/outra.png", 60, 40, 4000);
    auto d = documentoPequeno();
    CDesenho* q = imagem(foto, 50, 50);
    // The frame is index 0 and the picture index 1, drawn over it. (120, 100) lies inside both, so
    // the clicks there reach the picture only while it is on top.
    d->desenhos << quadroCheio(40, 40, 200, 160, qRgb(200, 120, 40)) << q;
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), pastaPaciente());
    QSignalSpy estado(j.canvas, &ReportCanvas::statusText);
    Idioma pt{QStringLiteral("pt-BR")};

    j.menu(QPointF(120, 100), "menuFitImage");
    EXPECT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoImagem);
    EXPECT_EQ((QList<int>{q->corteX, q->corteY, q->corteX2, q->corteY2}), (QList<int>{0, 0, 100, 100}));
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last()[0].toString(),
              "Edicao de imagem ativa. Arraste para mover dentro do quadro. Esc para finalizar.");
    EXPECT_EQ(j.canvas->undoCount(), 1);
    // The status text names Esc as the way to finish. Editing ends here so that the next right
    // click opens the menu again; the count of 2 below shows that Escape added no undo step.
    j.tecla(Qt::Key_Escape);

    // Topmost already: one step, nothing moves.
    j.menu(QPointF(120, 100), "menuBringToFront");
    EXPECT_EQ(j.canvas->undoCount(), 2);
    EXPECT_EQ(d->desenhos[1], q);
    j.menu(QPointF(120, 100), "menuSendToBack");
    EXPECT_EQ(d->desenhos[0], q);
    // The selection follows the object to its new index; it does not stay on the old position.
    EXPECT_EQ(j.canvas->selectedIndex(), 0);
    EXPECT_TRUE(perto(j.em(QPointF(60, 60)), QColor(200, 120, 40))) << "the frame now covers the picture";
    j.canvas->selectObject(-1);
    j.cliqueDireito(QPointF(45, 45));
    EXPECT_EQ(j.menusMostrados(), 3) << "a frame gets no menu";
    // Puts the picture back on top by editing the list directly, which adds no undo step. The
    // canvas is not told of such a change, so it needs the explicit update.
    d->desenhos.move(0, 1);
    j.canvas->update();

    // Replace: the frame follows the new picture.
    j.roteiro.roteiro.responderArquivo(outra);
    QSignalSpy terminou(j.canvas, &ReportCanvas::editFinished);
    j.menu(QPointF(120, 100), "menuReplace");
    EXPECT_EQ(q->texto, "[avulsas]\\Imagens\\outra.png");
    // The top left corner stays and the frame takes the size of the new picture, 60 × 40, so it
    // now spans 50 to 110 by 50 to 90.
    EXPECT_EQ(QRectF(QPointF(q->x, q->y), QPointF(q->x2, q->y2)), QRectF(50, 50, 60, 40));
    EXPECT_EQ(terminou.size(), 1);
    const int passos = j.canvas->undoCount();
    // The click moves to (70, 70) because (120, 100) is now outside the smaller picture and would
    // hit the frame below it, which has no menu. The single scripted file answer was used up by
    // the first replacement, so this request counts as cancelled.
    j.menu(QPointF(70, 70), "menuReplace");
    EXPECT_EQ(q->texto, "[avulsas]\\Imagens\\outra.png") << "cancelled";
    EXPECT_EQ(j.canvas->undoCount(), passos + 1) << "the step stays";

    QSignalSpy propriedades(j.canvas, &ReportCanvas::propertiesRequested);
    QSignalSpy selecao(j.canvas, &ReportCanvas::selectionChanged);
    j.menu(QPointF(70, 70), "menuProperties");
    EXPECT_EQ(propriedades.size(), 1);
    ASSERT_FALSE(selecao.isEmpty());
    EXPECT_EQ(selecao.last()[0].value<CDesenho*>(), q);

    // Lock: no longer selectable; the empty-space menu unlocks it.
    j.canvas->selectObject(-1);
    // The frame is index 0 again after the move above. It goes so that a click at (70, 70) meets
    // nothing but the picture, and empty space once that is locked. The list holds raw pointers,
    // hence the delete, and the selection was cleared first because the remaining index shifts.
    delete d->desenhos.takeAt(0);
    j.menu(QPointF(70, 70), "menuLockImage");
    EXPECT_TRUE(j.canvas->isImageLocked(q));
    EXPECT_EQ(j.canvas->selectedIndex(), -1);
    j.canvas->setReadOnly(true);
    // The scripted user hands back the named entry even when it is disabled, so the lock staying
    // in place shows that the canvas did not act on the choice.
    j.menu(QPointF(70, 70), "menuUnlockImage");
    EXPECT_EQ(j.textos, QStringList{"Desbloquear imagem"});
    EXPECT_EQ(j.desabilitadas, QStringList{"menuUnlockImage"});
    EXPECT_TRUE(j.canvas->isImageLocked(q)) << "read-only";
    j.canvas->setReadOnly(false);
    j.menu(QPointF(70, 70), "menuUnlockImage");
    EXPECT_FALSE(j.canvas->isImageLocked(q));
}

TEST(CanvasComandos, ASubReportsMenuReplacesItsFileAndOffersNoPictureEntries) {
    auto d = documentoPequeno();
    CDesenho* sub = novoObjeto(14, 50, 50, 250, 150, QStringLiteral("antigo.rel"));
    d->desenhos << sub;
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), pastaPaciente());
    Idioma pt{QStringLiteral("pt-BR")};
    // This path lies outside the base folder, so it is stored as it was chosen, without the
    // "[avulsas]" form that a picture from the patient's folder gets.
    j.roteiro.roteiro.responderArquivo(QStringLiteral("/outro/lugar/novo.rel.xml"));
    j.menu(QPointF(150, 100), "menuReplace");
    ASSERT_EQ(j.menusMostrados(), 1);
    EXPECT_EQ(j.submenus["menuContent"],
              (QStringList{"Substituir SubRelatorio...", "Ajustar Imagem", "Restaurar Recorte"}));
    EXPECT_FALSE(j.textos.contains("Bloquear imagem"));
    // The picture entries are still part of a sub-report's menu but disabled, whereas the lock
    // entry checked above is left out altogether.
    for (const char* e :
         {"menuStyleN", "menuMirrorH", "menuRotatePlus", "menuFitImage", "menuResetCrop", "menuCropImage"})
        EXPECT_TRUE(j.desabilitadas.contains(QLatin1String(e))) << e;
    ASSERT_EQ(j.roteiro.roteiro.arquivosPedidos.size(), 1);
    const auto& pedido = j.roteiro.roteiro.arquivosPedidos[0];
    EXPECT_EQ(pedido.titulo, "Selecionar subrelatorio");
    EXPECT_EQ(pedido.filtros, QStringList{"Relatorios (*.rel *.rel.xml *.xml)"});
    EXPECT_EQ(pedido.pasta, QDir::cleanPath(pastaPessoal())) << "the folder holding the base folder";
    EXPECT_EQ(sub->texto, "/outro/lugar/novo.rel.xml") << "the path as chosen";
    EXPECT_EQ(j.canvas->undoCount(), 1);
}

TEST(CanvasComandos, ReadOnlyEntriesChangeNothingAndTheLockEntryIsDisabled) {
    JanelaComImagem j(fotoQuadrantes(QStringLiteral("leitura.png")));
    CDesenho* q = j.q;
    j.canvas->setReadOnly(true);
    // A copy by value taken before the menus. Comparing the JSON of both covers the stored fields
    // at once, so an entry that changes any of them is noticed.
    const CDesenho antes = *q;
    for (const char* e : {"menuStyleA", "menuMirrorH", "menuRotatePlus", "menuAlignLeft", "menuCropImage",
                          "menuFitImage", "menuBringToFront", "menuPaste", "menuDelete", "menuLockImage"})
        j.menu(QPointF(120, 100), QLatin1String(e));
    EXPECT_EQ(q->paraJson(), antes.paraJson());
    EXPECT_EQ(j.doc->desenhos.size(), 1);
    EXPECT_EQ(j.canvas->undoCount(), 0);
    EXPECT_FALSE(j.canvas->isImageLocked(q));
    // The list is cleared for each menu, so it describes the last one shown. The other entries
    // tried above are thus offered as enabled and have no effect when chosen; a read-only canvas
    // disables just the lock entry.
    EXPECT_EQ(j.desabilitadas, QStringList{"menuLockImage"});
    EXPECT_NE(j.canvas->interactionMode(), ReportCanvas::EditandoImagem);
}

TEST(CanvasComandos, InFindingsModeAnImageNotMarkedAutoGetsTheOneEntryLockMenu) {
    JanelaComImagem j(fotoQuadrantes(QStringLiteral("achados.png")));
    CDesenho* q = j.q;
    // In this mode a picture outside the "auto" group starts out locked, so the first menu offers
    // to unlock it. That state is asked through isImageUnlockedForFindings, not through
    // isImageLocked as in the ordinary mode.
    j.canvas->setPivexMode(true);
    Idioma pt{QStringLiteral("pt-BR")};
    j.menu(QPointF(120, 100), "menuUnlockImage");
    EXPECT_EQ(j.textos, QStringList{"Desbloquear imagem"});
    EXPECT_TRUE(j.canvas->isImageUnlockedForFindings(q));
    // Unlocked, it is hit and keeps the one-entry menu, now to lock it again.
    j.menu(QPointF(47, 47), "menuLockImage");
    // The click at (47, 47) is 3 outside the corner at (50, 50) and still hits the picture, being
    // within the margin.
    EXPECT_EQ(j.textos, QStringList{"Bloquear imagem"}) << "5 of margin around the frame";
    EXPECT_FALSE(j.canvas->isImageUnlockedForFindings(q));
}

// ------------------------------------------------------------ clipboard

TEST(CanvasComandos, APasteLandsTwelveOffInsideThePageAndTheClipboardKeepsItsCopy) {
    auto d = documentoPequeno();
    // Placed so that the offset of 12 would leave the 600 × 360 page on both axes. 600 + 12 = 612
    // is 12 too far, so x goes back to 500; 355 + 12 = 367 is 7 too far, so y ends at 342 - 7 =
    // 335. The size is kept.
    d->desenhos << quadroCheio(500, 330, 600, 355, qRgb(30, 160, 30));
    CDesenho* curva = novoObjeto(12, 100, 100, 140, 100);
    for (const QPointF& p : {QPointF(100, 100), QPointF(120, 140), QPointF(140, 100)}) {
        CDesenho no;
        no.x = p.x();
        no.y = p.y();
        curva->filhos.push_back(no);
    }
    d->desenhos << curva;
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), QString());
    j.canvas->selectObject(0);
    j.canvas->copySelection();
    j.canvas->paste();
    ASSERT_EQ(d->desenhos.size(), 3);
    const CDesenho* colado = d->desenhos[2];
    EXPECT_EQ(colado->x2, 600) << "the right edge on the page edge";
    EXPECT_EQ(colado->y2, 360);
    EXPECT_EQ(colado->x, 500);
    EXPECT_EQ(colado->y, 335);
    EXPECT_EQ(j.canvas->selectedIndex(), 2);

    j.canvas->selectObject(1);
    j.canvas->copySelection();
    j.canvas->paste();
    j.canvas->paste();
    ASSERT_EQ(d->desenhos.size(), 5);
    // Both pastes land on the same place, 100 + 12 = 112, because the offset is taken from the
    // clipboard's copy, which a paste does not move. The middle node goes from 140 to 152 in the
    // same way.
    for (int i : {3, 4}) {
        EXPECT_EQ(d->desenhos[i]->x, 112);
        EXPECT_EQ(d->desenhos[i]->filhos[1].y, 152) << "the nodes move with the copy";
    }
    // Moving a node of the second paste must leave the original and the first paste alone, which
    // holds only if each copy has its own nodes.
    d->desenhos[4]->filhos[1].y = 300;
    EXPECT_EQ(curva->filhos[1].y, 140) << "the pasted curve is its own";
    EXPECT_EQ(d->desenhos[3]->filhos[1].y, 152);

    // Delete takes a curve's nodes one at a time, then the curve.
    j.canvas->selectObject(1);
    j.canvas->deleteSelection();
    EXPECT_EQ(curva->filhos.size(), 2u);
    // With the last node gone, the end point of the curve moves to the node that is now last.
    EXPECT_EQ(QPointF(curva->x2, curva->y2), QPointF(120, 140));
    j.canvas->deleteSelection();
    EXPECT_EQ(curva->filhos.size(), 1u);
    EXPECT_EQ(d->desenhos.size(), 5);
    // One node is left, so this delete removes the curve itself. `curva` is no longer part of the
    // document afterwards, and the checks that follow go through the list.
    j.canvas->deleteSelection();
    EXPECT_EQ(d->desenhos.size(), 4);
    EXPECT_EQ(j.canvas->selectedIndex(), -1);
    // Three pastes and three deletes, one step each. Copying and selecting add none.
    EXPECT_EQ(j.canvas->undoCount(), 6);
}

TEST(CanvasComandos, TwoDrawingsOfOneFindingDeletedTogetherAnnounceItOnce) {
    auto d = documentoPequeno();
    for (int i = 0; i < 3; ++i) {
        CDesenho* o = quadroCheio(50 + 100 * i, 50, 120 + 100 * i, 120, qRgb(200, 0, 0));
        o->grupoVisivel = QStringLiteral("auto");
        // The finding's name is the first line of the tag; what follows the line break is not part
        // of it. The first two frames share "F-1" although their tags have a second line, and the
        // signal carries "F-1" alone.
        o->tag = i < 2 ? QStringLiteral("F-1\nOZ_PREVIEW_LOCK=0") : QStringLiteral("F-2");
        d->desenhos << o;
    }
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), QString());
    j.canvas->setPivexMode(true);
    j.canvas->selectAll();
    QSignalSpy removidos(j.canvas, &ReportCanvas::pivexDrawingRemoved);
    j.canvas->deleteSelection();
    EXPECT_TRUE(d->desenhos.isEmpty());
    // Three drawings go but two findings are announced, in the order of the document, and the
    // whole deletion is a single undo step.
    ASSERT_EQ(removidos.size(), 2);
    EXPECT_EQ(removidos[0][0].toString(), "F-1");
    EXPECT_EQ(removidos[1][0].toString(), "F-2");
    EXPECT_EQ(j.canvas->undoCount(), 1);
}

TEST(CanvasComandos, CtrlCInOneDocumentAndCtrlVInAnotherCopiesTheObject) {
    auto primeiro = documentoPequeno();
    primeiro->desenhos << quadroCheio(60, 60, 160, 140, qRgb(200, 120, 40));
    auto segundo = documentoPequeno();
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(primeiro.get(), QString());
    j.canvas->selectObject(0);
    ASSERT_TRUE(teclar(j, Qt::Key_C, Qt::ControlModifier, [&] { return j.canvas->hasCopiedObject(); }));
    // The clipboard belongs to the canvas and not to the document, so it survives the change of
    // report.
    j.canvas->setReport(segundo.get(), QString());
    ASSERT_TRUE(teclar(j, Qt::Key_V, Qt::ControlModifier, [&] { return !segundo->desenhos.isEmpty(); }));
    ASSERT_EQ(segundo->desenhos.size(), 1);
    EXPECT_EQ(segundo->desenhos[0]->x, 72);
    EXPECT_TRUE(perto(j.em(QPointF(100, 100)), QColor(200, 120, 40))) << cor(j.em(QPointF(100, 100)));
    EXPECT_EQ(primeiro->desenhos.size(), 1);
    // Works without selecting anything first, because a pasted object is left selected.
    ASSERT_TRUE(teclar(j, Qt::Key_Delete, Qt::NoModifier, [&] { return segundo->desenhos.isEmpty(); }));
    EXPECT_TRUE(segundo->desenhos.isEmpty());
}

TEST(CanvasComandos, InsertImageCentresAPictureOfTheFilesSizeWithTheNewPictureFields) {
    const QString foto = fotoQuadrantes(QStringLiteral("inserir.png"));
    auto d = documentoPequeno();
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), pastaPaciente());
    j.canvas->insertImage(foto);
    ASSERT_EQ(d->desenhos.size(), 1);
    const CDesenho* q = d->desenhos[0];
    // At its own size, its centre on the page's (300, 180).
    EXPECT_EQ(QRectF(QPointF(q->x, q->y), QPointF(q->x2, q->y2)), QRectF(250, 140, 100, 80));
    EXPECT_EQ(q->fonte, "Microsoft Sans Serif");
    EXPECT_EQ(q->estiloImagem, "N");
    // The stored colour is an integer that holds alpha and RGB together, so it is cast to QRgb
    // before it is compared.
    EXPECT_EQ(QColor::fromRgba(static_cast<QRgb>(q->cor)), QColor(Qt::white));
    EXPECT_EQ(j.canvas->selectedIndex(), 0);
    // The panel learns of the new object through selectionChanged, so this also checks that an
    // inserted picture is selected with the signal sent.
    EXPECT_EQ(j.painel->drawing(), q) << "the panel shows the new picture";
    EXPECT_TRUE(perto(j.em(QPointF(255, 145)), kVermelho));
    j.canvas->setReadOnly(true);
    j.canvas->insertImage(foto);
    EXPECT_EQ(d->desenhos.size(), 1);
}

// ------------------------------------------------------------------ drops

TEST(CanvasComandos, DroppedFilesReplaceThePictureUnderThemOrArePlacedCentredOnThePoint) {
    const QString foto = fotoQuadrantes(QStringLiteral("velha.png"));
    const QString nova = gravarQuadrantes(pastaPaciente() + "/Imagens/nova.png", 60, 40, 4000);
    const QString terceira = gravarQuadrantes(pastaPaciente() + "/Imagens/terceira.png", 40, 40, 4000);
    // The two sidecars have different contents so that the check after the drop can tell which one
    // survived. The replaced picture's state overwrites the one nova.png already had.
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(pastaPaciente() + "/Imagens/velha.ozpos", "estado velho"));
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(pastaPaciente() + "/Imagens/nova.ozpos", "estado novo"));
    auto d = documentoPequeno();
    CDesenho* q = imagem(foto, 50, 50);
    d->desenhos << q;
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), pastaPaciente());

    EXPECT_TRUE(soltar(j, {QUrl::fromLocalFile(nova)}, QPointF(100, 90)));
    ASSERT_EQ(d->desenhos.size(), 1);
    EXPECT_EQ(q->texto, "[avulsas]\\Imagens\\nova.png");
    EXPECT_EQ(QRectF(QPointF(q->x, q->y), QPointF(q->x2, q->y2)), QRectF(50, 50, 60, 40));
    EXPECT_EQ(lerArquivo(pastaPaciente() + "/Imagens/nova.ozpos"), "estado velho") << "the view state is carried";
    EXPECT_EQ(j.canvas->undoCount(), 1);

    // Empty space: a new picture centred on the point; only the first of three.
    EXPECT_TRUE(soltar(j, {QUrl::fromLocalFile(terceira), QUrl::fromLocalFile(foto), QUrl::fromLocalFile(nova)},
                       QPointF(400, 200)));
    ASSERT_EQ(d->desenhos.size(), 2);
    const CDesenho* novo = d->desenhos[1];
    EXPECT_EQ(novo->texto, "[avulsas]\\Imagens\\terceira.png");
    // The picture is 40 × 40, so centring it on (400, 200) puts its corner at 400 - 20 = 380 and
    // 200 - 20 = 180. The two colour checks below lie 5 inside opposite corners.
    EXPECT_EQ(QRectF(QPointF(novo->x, novo->y), QPointF(novo->x2, novo->y2)), QRectF(380, 180, 40, 40));
    EXPECT_EQ(j.canvas->selectedIndex(), 1);
    EXPECT_TRUE(perto(j.em(QPointF(385, 185)), kVermelho));
    EXPECT_TRUE(perto(j.em(QPointF(415, 215)), kAzul));

    // A remote address is not a file of this machine; read-only refuses the drag.
    EXPECT_FALSE(soltar(j, {QUrl(QStringLiteral("https://127.0.0.1/a.png"))}, QPointF(300, 300)));
    j.canvas->setReadOnly(true);
    EXPECT_FALSE(soltar(j, {QUrl::fromLocalFile(foto)}, QPointF(300, 300)));
    EXPECT_EQ(d->desenhos.size(), 2);
}

TEST(CanvasComandos, HostileFilesDroppedArePlacedWithoutAPreviewAndSaySoWithFlatMemory) {
    const QString pasta = pastaPaciente() + "/Hostis";
    QDir().mkpath(pasta);
    const QString texto = pasta + "/texto.png";
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(texto, "nao sou uma imagem\n"));
    // A whole PNG signature and header chunk claiming 100 000 × 100 000.
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    png += QByteArray::fromHex("000186a0000186a00802000000");
    png += QByteArray(4, '\0');
    png += QByteArray::fromHex("0000000049454e44ae426082");
    const QString gigante = pasta + "/gigante.png";
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(gigante, png));
    auto d = documentoPequeno();
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), pastaPaciente());
    QSignalSpy estado(j.canvas, &ReportCanvas::statusText);
    // Measured once the window is shown and the report set, so their memory does not count towards
    // the difference.
    const long antes = residenteKb();
    EXPECT_TRUE(soltar(j, {QUrl::fromLocalFile(texto)}, QPointF(150, 150)));
    EXPECT_TRUE(soltar(j, {QUrl::fromLocalFile(gigante)}, QPointF(400, 150)));
    j.tela();
    const long depois = residenteKb();
    ASSERT_EQ(d->desenhos.size(), 2);
    for (const CDesenho* o : d->desenhos) {
        // A file that cannot be shown is still placed as an object, with the drop accepted; it
        // only lacks the preview. As no picture size is available, the frame gets a width of 180,
        // and centring it on 150 gives x = 150 - 90 = 60.
        EXPECT_TRUE(o->previewImagemB64.isEmpty());
        EXPECT_EQ(o->x2 - o->x, 180) << "the new picture's frame";
    }
    EXPECT_EQ(d->desenhos[0]->x, 60) << "centred on the point";
    ASSERT_EQ(estado.size(), 2);
    for (const QList<QVariant>& s : estado) EXPECT_TRUE(s[0].toString().startsWith("Imagem sem previa: "));
    // The allowance is 64 × 1024 kB. Decoding the claimed 100 000 × 100 000 pixels at four bytes
    // each would take about 40 GB, so even a small part of such a decode would show here.
    EXPECT_LT(depois - antes, 64 * 1024) << "kB";
}

// ------------------------------------------------------ view state files

TEST(CanvasComandos, CarryingTheViewStateKeepsTheNewOneWhenTheCopyFailsAndTellsTwoSpellingsApart) {
    // The canvas below is a bare widget without one of the test windows, and Qt needs the
    // application object to exist before any widget is made.
    aplicacao();
    const QString pasta = pastaPaciente() + "/Carrega";
    QDir().mkpath(pasta + "/Fechada");
    // These two names differ only in the case of one letter. The test needs a file system that
    // keeps them apart; where case is ignored, both would be one file.
    const QString velha = gravarQuadrantes(pasta + "/Foto.png", 20, 20, 0);
    const QString mesmaGrafia = gravarQuadrantes(pasta + "/foto.png", 20, 20, 0);
    const QString fechada = gravarQuadrantes(pasta + "/Fechada/nova.png", 20, 20, 0);
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(pasta + "/Foto.ozpos", "velho"));
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(pasta + "/foto.ozpos", "outro"));
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(pasta + "/Fechada/nova.ozpos", "proprio"));
    ReportCanvas canvas;
    auto d = documentoPequeno();
    canvas.setReport(d.get(), pastaPaciente());
    QSignalSpy estado(&canvas, &ReportCanvas::statusText);

    canvas.carryImageSidecar(velha, mesmaGrafia);
    EXPECT_EQ(lerArquivo(pasta + "/foto.ozpos"), "velho") << "two spellings are two files";
    // The second path is the marked form of the first one. The canvas has to resolve it before
    // comparing, and then finds a single file, copies nothing and sends no status text.
    canvas.carryImageSidecar(velha, QStringLiteral("[avulsas]\\Carrega\\Foto.png"));
    EXPECT_EQ(lerArquivo(pasta + "/Foto.ozpos"), "velho") << "the same file";
    EXPECT_TRUE(estado.isEmpty());
    {
        // The folder stays read-only for the life of this object, so the block ends before the
        // results are checked. Where the folder cannot be closed the copy would succeed, and the
        // test is skipped.
        PastaSomenteLeitura trava(pasta + "/Fechada");
        if (!trava.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
        canvas.carryImageSidecar(velha, fechada);
    }
    EXPECT_EQ(lerArquivo(pasta + "/Fechada/nova.ozpos"), "proprio") << "a failed copy keeps the new one";
    // Counts over the whole test: the two earlier calls were silent, and the failed copy sends one
    // message that names the file it could not write.
    ASSERT_EQ(estado.size(), 1);
    EXPECT_TRUE(estado[0][0].toString().contains("nova.ozpos")) << estado[0][0].toString().toStdString();
    // `d` is declared after the canvas and so is destroyed before it. The canvas gives up the
    // document here, while it still exists.
    canvas.setReport(nullptr, QString());
}

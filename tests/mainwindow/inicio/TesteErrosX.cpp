// X errors the test main lets pass: only those about a window of another
// program on the same server, never one about a window of this program.
#include "support/AmbienteTeste.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

/// A client of its own on the test's server: another program, as a second
/// test program run beside this one by ctest.
struct OutroClienteX {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~OutroClienteX() { xcb_disconnect(c); }
    /// Waits until the server has carried out every request sent so far.
    void sincronizar() const { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
    xcb_window_t criarJanela() const {
        const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t id = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, tela->root, 0, 0, 16, 16, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          tela->root_visual, 0, nullptr);
        sincronizar();
        return id;
    }
};

QString mensagemBadWindow(quint32 id, const char* pedido) {
    return QStringLiteral(
               "QXcbConnection: XCB error: 3 (BadWindow), sequence: 1809, resource id: %1, major code: 40 (%2), "
               "minor code: 0")
        .arg(id)
        .arg(QLatin1String(pedido));
}

}  // namespace

TEST(ErrosX, OnlyAGoneWindowOfAnotherProgramIsLetPass) {
    ozra::teste::aplicacao();
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    QWidget propria;
    propria.resize(40, 40);
    propria.show();
    const auto nossa = static_cast<quint32>(propria.windowHandle()->winId());
    OutroClienteX outro;
    ASSERT_EQ(xcb_connection_has_error(outro.c), 0);
    const xcb_window_t alheia = outro.criarJanela();

    // The same error, about a window of another client and about one of ours
    // (a window id this program never made is still in its range).
    EXPECT_TRUE(ozra::teste::erroXDeOutroPrograma(mensagemBadWindow(alheia, "TranslateCoords")));
    EXPECT_FALSE(ozra::teste::erroXDeOutroPrograma(mensagemBadWindow(nossa, "TranslateCoords")));
    EXPECT_FALSE(ozra::teste::erroXDeOutroPrograma(mensagemBadWindow(nossa + 7, "TranslateCoords")));
    // Other requests, and other errors, about the same foreign window.
    EXPECT_FALSE(ozra::teste::erroXDeOutroPrograma(mensagemBadWindow(alheia, "GetGeometry")));
    EXPECT_FALSE(ozra::teste::erroXDeOutroPrograma(
        QStringLiteral("QXcbConnection: XCB error: 8 (BadMatch), sequence: 1, resource id: %1, major code: 40 "
                       "(TranslateCoords), minor code: 0")
            .arg(alheia)));

    // Through the test main's message handler, as Qt's X connection hands
    // it the error: the foreign one is counted and passes, ours fails.
    const int antes = ozra::teste::errosXDeOutrosProgramas();
    qWarning("%s", qPrintable(mensagemBadWindow(alheia, "TranslateCoords")));
    EXPECT_EQ(ozra::teste::errosXDeOutrosProgramas(), antes + 1);
    static QString nossaMensagem;
    nossaMensagem = mensagemBadWindow(nossa, "TranslateCoords");
    EXPECT_NONFATAL_FAILURE(qWarning("%s", qPrintable(nossaMensagem)), "Unexpected Qt message");
    EXPECT_EQ(ozra::teste::errosXDeOutrosProgramas(), antes + 1);
    xcb_destroy_window(outro.c, alheia);
    outro.sincronizar();
}

// Qt hands an X error over at its next turn: the window the test showed may
// be gone by then, with no window of this program left alive.
TEST(ErrosX, TheErrorIsStillToldApartOnceEveryWindowOfOursIsGone) {
    // An application of its own: a new X connection, no window of an
    // earlier test alive.
    ozra::teste::encerrarAplicacao();
    ozra::teste::aplicacao();
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    auto* propria = new QWidget;
    propria->resize(40, 40);
    propria->show();
    const auto nossa = static_cast<quint32>(propria->windowHandle()->winId());
    delete propria;
    for (QWindow* w : QGuiApplication::allWindows()) ASSERT_FALSE(w->handle()) << "a window of ours is still alive";
    OutroClienteX outro;
    ASSERT_EQ(xcb_connection_has_error(outro.c), 0);
    const xcb_window_t alheia = outro.criarJanela();
    EXPECT_TRUE(ozra::teste::erroXDeOutroPrograma(mensagemBadWindow(alheia, "TranslateCoords")));
    EXPECT_FALSE(ozra::teste::erroXDeOutroPrograma(mensagemBadWindow(nossa, "TranslateCoords")));
    xcb_destroy_window(outro.c, alheia);
    outro.sincronizar();
}

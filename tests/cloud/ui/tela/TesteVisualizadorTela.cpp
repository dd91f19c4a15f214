// The chat's picture viewer on a real X screen of 1920 x 1080, against the
// test cloud over TLS: the picture clicked in the thread is scaled to 85 %
// of the screen's available area, its aspect kept.
#include "../MidiaChatTeste.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

using namespace ozra::teste;
using namespace chatpaciente;

namespace {

TEST_F(MidiaChat, A4000By3000PictureOnAFullHdScreenIsShownAt1224By918) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    abrirComAnexos({anexo(7, "panoramica.png", "png", pngGrande(4000, 3000))});
    QScreen* tela = janela->screen();
    ASSERT_NE(tela, nullptr);
    // ctest runs under xvfb-run with this screen and no window manager,
    // so no panel takes a part of it.
    ASSERT_EQ(tela->availableGeometry().size(), QSize(1920, 1080));
    QSize mostrada;
    QRect area;
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        auto* rotulo = d->findChild<QLabel*>("imagemVisualizadorChat");
        if (rotulo && rotulo->pixmap()) mostrada = rotulo->pixmap()->size();
        d->show();
        if (!QTest::qWaitForWindowExposed(d)) return int(QDialog::Rejected);
        area = d->frameGeometry();
        return int(QDialog::Rejected);
    });
    QLabel* miniatura = card(7)->findChild<QLabel*>("miniaturaAnexoChatPaciente");
    ASSERT_TRUE(esperarAte([&] { return miniatura->pixmap() && !miniatura->pixmap()->isNull(); }, 5000));
    const int dialogos = roteiro.roteiro.dialogosExecutados;
    QTest::mouseClick(card(7), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return roteiro.roteiro.dialogosExecutados == dialogos + 1; }, 10000));
    EXPECT_EQ(mostrada, QSize(1224, 918));
    EXPECT_TRUE(tela->availableGeometry().contains(area)) << "the viewer fits on the screen";
    EXPECT_TRUE(abertos.isEmpty()) << "pictures never go to the desktop";
}

}  // namespace

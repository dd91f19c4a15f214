// Pictures of the routine panels and the study dialogs in both interface
// languages, written under the build folder's screenshots/rotinas/ for
// review. Each picture is checked too: the window painted something and no
// caption or button text is cut short.
#include "AmbienteRotinas.h"
#include "app/ui/JanelasFerramenta.h"
#include "mainwindow/ui/CFatiarDicom.h"
#include "mainwindow/ui/CMovimentar.h"
#include "mainwindow/ui/CViewDicom.h"
#include "mainwindow/ui/Rotinas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QSlider>
#include <QTest>

namespace {
QString pastaCapturas() {
    return QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/rotinas";
}

// `pintado`: the window must show more than one colour (the slice view
// has only render widgets, empty while no skull window can be made).
void capturar(QWidget* w, const QString& nome, const QString& idioma, bool pintado = true) {
    ASSERT_TRUE(w) << nome.toStdString();
    if (auto* g = qobject_cast<CGUIGrid*>(w))
        g->mostrar();
    else
        w->show();
    // A busy server may have answered only the first of the sizes Qt asked
    // of the new window; it shows the window after all of them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << nome.toStdString();
    const QImage img = w->grab().toImage();
    ASSERT_FALSE(img.isNull()) << nome.toStdString();
    QSet<QRgb> cores;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) cores.insert(img.pixel(x, y));
    if (pintado) {
        EXPECT_GT(cores.size(), 2) << nome.toStdString() << ": nothing painted";
    }
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->minimumSizeHint().width())
                << nome.toStdString() << " " << idioma.toStdString() << ": label cut: " << l->text().toStdString();
        }
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) {
            EXPECT_GE(b->width(), b->minimumSizeHint().width())
                << nome.toStdString() << " " << idioma.toStdString() << ": button cut: " << b->text().toStdString();
        }
    QDir().mkpath(pastaCapturas());
    const QString arquivo = QStringLiteral("%1/%2-%3.png").arg(pastaCapturas(), nome, idioma);
    EXPECT_TRUE(img.save(arquivo)) << arquivo.toStdString();
}
}  // namespace

TEST(CapturasRotinas, EveryRoutinePanelInBothLanguages) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        AmbienteRotinas a(idioma);
        for (const char* nome : {"Marcar", "Calcular Volume", "Gerar STL", "Criar MultiQUZ", "Exportar", "Gerar3d",
                                 "Fatira3d", "Endoscopy", "FiltrosMix", "Lesao"}) {
            CGUIGrid* g = carregarRotina(nome);
            ASSERT_TRUE(g) << nome;
            capturar(g, QString(nome).replace(' ', '_'), idioma);
            delete g;
        }
        // The modal one is pictured while the question seam holds it open.
        a.roteiro.responderDialogo([&](QDialog* d) {
            capturar(d, "Importa_Dicom", idioma);
            return 0;
        });
        ASSERT_TRUE(carregarRotina("Importa Dicom"));
        EXPECT_EQ(a.roteiro.dialogosExecutados, 1);
    }
}

TEST(CapturasRotinas, MoveDialogsAndTheRegistrationAndSliceViews) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        AmbienteRotinas a(idioma);
        for (int tipo = 0; tipo < 4; ++tipo) {
            CMovimentar m("Movimentar", nullptr, tipo);
            capturar(&m, QString("movimentar-%1").arg(tipo), idioma);
        }
        CViewDicom v("Registro", nullptr, 0);
        capturar(&v, "registro", idioma);
        CFatiarDicom f("Slice 3d", nullptr, 0);
        capturar(&f, "fatiar", idioma, false);
    }
}

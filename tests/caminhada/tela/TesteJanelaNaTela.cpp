// The window on a small screen, as a new user meets it on a 1366 x 768 or
// a 1600 x 900 laptop: the window sized to the screen, the phantom head
// opened with the open button, every tab of the right panel clicked, then
// the guided implant steps from the implant button to the implant library.
// At each step every visible control of the right panel, of the implant
// steps and of the dialog they open lies on the screen, or inside a scroll
// area that is on the screen and scrolls the way the control lies; and the
// window never grows past the screen. Each case runs on an X server whose
// screen has the size in its name (com_tela.sh).
#include "caminhada/JanelaCabeca.h"

#include "mainwindow/ui/PercursoGuia.h"
#include "support/MalhasTeste.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <string>

using namespace ozra::teste;

namespace {

struct Tela {
    int largura, altura;
};

/// A control a user reaches: buttons, boxes, fields, sliders, lists and
/// tab bars (a scroll area's own bars are part of the area).
bool ehControle(QWidget* w) {
    if (qobject_cast<QScrollBar*>(w)) return false;
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w);
}

QRect naTela(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

/// Where `w` is: "parent/.../name".
std::string caminho(const QWidget* w) {
    std::string r;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString n =
            p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
        r = n.toStdString() + (r.empty() ? "" : "/") + r;
        if (p->isWindow()) break;
    }
    return r;
}

/// Every visible control under `raiz` lies on `tela`, whole and unclipped by
/// the widgets around it, or inside a scroll area (the nearest one above
/// it) whose viewport is on the screen and that scrolls in each direction
/// the control reaches past it. Failures name the control and the step.
void conferir(QWidget* raiz, const QRect& tela, const std::string& passo) {
    ASSERT_TRUE(raiz);
    int vistos = 0;
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || !ehControle(w)) continue;
        ++vistos;
        const QRect r = naTela(w);
        QAbstractScrollArea* area = nullptr;
        for (QWidget* p = w->parentWidget(); p && !area; p = p->isWindow() ? nullptr : p->parentWidget())
            if (auto* a = qobject_cast<QAbstractScrollArea*>(p); a && a->viewport()->isAncestorOf(w)) area = a;
        if (area) {
            const QRect v = naTela(area->viewport());
            EXPECT_TRUE(tela.contains(v)) << passo << ": the scroll area of " << caminho(w) << " lies off the screen";
            const bool alemX = r.left() < v.left() - 1 || r.right() > v.right() + 1;
            const bool alemY = r.top() < v.top() - 1 || r.bottom() > v.bottom() + 1;
            EXPECT_FALSE(alemX && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                << passo << ": " << caminho(w) << " lies sideways past a scroll area that does not scroll sideways";
            EXPECT_FALSE(alemY && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                << passo << ": " << caminho(w) << " lies below a scroll area that does not scroll down";
            continue;
        }
        EXPECT_TRUE(tela.contains(r)) << passo << ": " << caminho(w) << " at (" << r.x() << ", " << r.y() << ") "
                                      << r.width() << " x " << r.height() << " is off the screen";
        for (QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
            if (!naTela(p).adjusted(-1, -1, 1, 1).contains(r)) {
                ADD_FAILURE() << passo << ": " << caminho(w) << " is cut by " << caminho(p);
                break;
            }
    }
    EXPECT_GT(vistos, 0) << passo << ": no control seen";
}

class JanelaNaTela : public JanelaCabeca, public ::testing::WithParamInterface<Tela> {
protected:
    QRect tela() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    std::string nomeTela() const {
        return std::to_string(GetParam().largura) + "x" + std::to_string(GetParam().altura);
    }
    /// The window and its right panel on the screen, at step `passo`.
    void conferirJanela(const std::string& passo) {
        esperar();
        const QRect t = tela();
        EXPECT_LE(j->frameGeometry().width(), t.width()) << passo << ": the window is wider than the screen";
        EXPECT_LE(j->frameGeometry().height(), t.height()) << passo << ": the window is taller than the screen";
        const QRect g = j->frameGeometry();
        EXPECT_TRUE(t.contains(g)) << passo << ": the window reaches off the screen: (" << g.x() << ", " << g.y()
                                   << ") " << g.width() << " x " << g.height();
        conferir(controle("widRightframe"), t, passo);
    }
};

}  // namespace

TEST_P(JanelaNaTela, TheWindowItsPanelsAndTheImplantStepsFitTheScreen) {
    preparar("en-US");
    const QRect t = tela();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(GetParam().largura, GetParam().altura))
        << "the screen is not the size the case is named after";
    const std::string n = nomeTela();

    // The window sized to the screen, as the program starts maximised; it
    // asks for no more than the screen.
    mostrar(t.width(), t.height());
    j->move(t.topLeft());
    esperar();
    const QSize minimo = j->minimumSizeHint().expandedTo(j->minimumSize());
    EXPECT_LE(minimo.width(), t.width()) << "the window needs " << minimo.width() << " pixels of width";
    EXPECT_LE(minimo.height(), t.height()) << "the window needs " << minimo.height() << " pixels of height";
    abrir();
    conferirJanela("opened");
    foto(QStringLiteral("01-aberto-%1").arg(QString::fromStdString(n)));

    // Every tab of the right panel.
    auto* abas = controle<QTabWidget>("tabWidget");
    ASSERT_TRUE(abas);
    for (int i = 0; i < abas->count(); ++i) {
        if (!abas->isTabEnabled(i) || !abas->isTabVisible(i)) continue;
        abas->tabBar()->setCurrentIndex(i);  // the tab may lie past the bar's scroll buttons
        esperar();
        ASSERT_EQ(abas->currentIndex(), i);
        conferirJanela("tab " + abas->widget(i)->objectName().toStdString());
        foto(QStringLiteral("02-aba-%1-%2").arg(abas->widget(i)->objectName(), QString::fromStdString(n)));
    }

    // The implant steps: each step's panel, then the implant library.
    const QString arquivoGuia = raiz + QStringLiteral("/guia.stl");
    {
        QFile f(arquivoGuia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stlBinario());
    }
    PercursoGuia p(*j, roteiro);
    p.iniciar();
    conferirJanela("implant step 1");
    p.arcada(1);
    p.proximo();
    conferirJanela("implant step 2");
    p.modo(2);
    p.proximo();
    conferirJanela("implant step 3");
    p.dente(16);
    p.proximo();
    conferirJanela("implant step 4");
    p.guia(arquivoGuia);
    p.proximo();
    conferirJanela("implant step 5");
    foto(QStringLiteral("03-passo-recorte-%1").arg(QString::fromStdString(n)));
    p.proximo();
    ASSERT_EQ(j->fluxoGuia().etapa, 6);
    conferirJanela("implant step 6");
    foto(QStringLiteral("04-passo-implante-%1").arg(QString::fromStdString(n)));
    bool abriu = false;
    roteiro.responderDialogo([&](QDialog* d) {
        abriu = true;
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        esperar(50);
        EXPECT_LE(d->frameGeometry().width(), t.width()) << "the implant library is wider than the screen";
        EXPECT_LE(d->frameGeometry().height(), t.height()) << "the implant library is taller than the screen";
        EXPECT_TRUE(t.contains(d->frameGeometry())) << "the implant library reaches off the screen";
        conferir(d, t, "implant library");
        foto(QStringLiteral("05-biblioteca-implantes-%1").arg(QString::fromStdString(n)));
        return int(QDialog::Rejected);
    });
    p.proximo();
    EXPECT_TRUE(abriu) << "the implant step opened no library";
    conferirJanela("after the implant steps");
    foto(QStringLiteral("06-depois-dos-passos-%1").arg(QString::fromStdString(n)));
}

INSTANTIATE_TEST_SUITE_P(Telas, JanelaNaTela, ::testing::Values(Tela{1366, 768}, Tela{1600, 900}),
                         [](const ::testing::TestParamInfo<Tela>& i) {
                             return std::to_string(i.param.largura) + "x" + std::to_string(i.param.altura);
                         });

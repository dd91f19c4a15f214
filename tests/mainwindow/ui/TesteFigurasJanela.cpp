// The main window's pictures and look, as a new user first sees them: the
// window started in this process's fresh HOME on the X server, every tool
// button and action the form gives a picture showing that picture, both
// tool bars written as screenshots under the build folder's
// screenshots/figuras/, and the program's style sheet in force.
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {
// One object of the form that the form gives a picture.
struct ObjetoComFigura {
    QString nome;
    QString classe;  // "QAction" for an action
    QString figura;  // the resource path, ":/img/img/..."
};

// Every widget and action of the window's form with an "icon" property,
// read from the form itself, so a control added to the form with a picture
// is checked without touching this test.
std::vector<ObjetoComFigura> objetosComFigura() {
    QFile f(QStringLiteral(OZRA_SOURCE_DIR "/source/mainwindow/ui/QUZ3dView.ui"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    QXmlStreamReader xml(&f);
    std::vector<ObjetoComFigura> r;
    std::vector<ObjetoComFigura> pilha;  // the widgets and actions enclosing the reader
    std::vector<QString> elementos;
    bool naFigura = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString tag = xml.name().toString();
            const auto a = xml.attributes();
            if (tag == QLatin1String("widget") || tag == QLatin1String("action"))
                pilha.push_back(
                    {a.value("name").toString(),
                     tag == QLatin1String("action") ? QStringLiteral("QAction") : a.value("class").toString(),
                     {}});
            if (tag == QLatin1String("property") && a.value("name") == QLatin1String("icon") && !elementos.empty() &&
                (elementos.back() == QLatin1String("widget") || elementos.back() == QLatin1String("action")))
                naFigura = true;
            if (naFigura && tag == QLatin1String("normaloff")) {
                ObjetoComFigura o = pilha.back();
                o.figura = xml.readElementText().trimmed();
                r.push_back(o);
                continue;  // readElementText consumed the end element
            }
            elementos.push_back(tag);
        } else if (xml.isEndElement()) {
            const QString tag = xml.name().toString();
            if (tag == QLatin1String("property")) naFigura = false;
            if (tag == QLatin1String("widget") || tag == QLatin1String("action")) pilha.pop_back();
            if (!elementos.empty()) elementos.pop_back();
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return r;
}

// The share of a picture's pixels that are drawn (not transparent).
double parteDesenhada(const QImage& img) {
    if (img.isNull()) return 0;
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += qAlpha(a.pixel(x, y)) > 64;
    return double(n) / (a.width() * a.height());
}

// Pixels of a grabbed area that stand out from its first pixel (the
// background the picture is drawn on).
int pixelsDestacados(const QImage& img, const QRect& area) {
    const QRect r = area.intersected(img.rect());
    if (r.isEmpty()) return 0;
    const QColor fundo = img.pixelColor(r.topLeft() + QPoint(1, 1));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::abs(c.red() - fundo.red()) + std::abs(c.green() - fundo.green()) +
                     std::abs(c.blue() - fundo.blue()) >
                 120;
        }
    return n;
}

std::unique_ptr<QUZ3dView> janelaNova(const char* idioma) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = idioma;
    auto j = std::make_unique<QUZ3dView>();
    j->resize(1600, 900);
    j->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return j;
}

QString pastaCapturas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/figuras";
    QDir().mkpath(pasta);
    return pasta;
}
}  // namespace

TEST(FigurasJanela, EveryControlTheFormGivesAPictureShowsIt) {
    const std::vector<ObjetoComFigura> objetos = objetosComFigura();
    // The two tool bars alone give more than thirty buttons a picture.
    ASSERT_GE(objetos.size(), 30u);
    auto j = janelaNova("en-US");
    for (const ObjetoComFigura& o : objetos) {
        SCOPED_TRACE(qPrintable(o.nome + " " + o.figura));
        EXPECT_TRUE(o.figura.startsWith(":/img/")) << "a picture outside the bundle";
        EXPECT_TRUE(QFile::exists(o.figura)) << "the bundle lacks the picture";
        EXPECT_GT(parteDesenhada(QImage(o.figura)), 0.04) << "the picture is blank";
        QObject* obj = j->findChild<QObject*>(o.nome);
        ASSERT_NE(obj, nullptr);
        QIcon icone;
        if (auto* acao = qobject_cast<QAction*>(obj))
            icone = acao->icon();
        else if (auto* botao = qobject_cast<QAbstractButton*>(obj))
            icone = botao->icon();
        else
            ADD_FAILURE() << "neither an action nor a button: " << qPrintable(o.classe);
        ASSERT_FALSE(icone.isNull());
        EXPECT_GT(parteDesenhada(icone.pixmap(24, 24).toImage()), 0.04);
    }
}

TEST(FigurasJanela, BothToolBarsShowAPictureOnEveryButton) {
    auto j = janelaNova("pt-BR");
    struct Barra {
        QWidget* barra;
        const char* arquivo;
    } barras[] = {{j->ui->swBarraFerramentas, "barra-superior.png"}, {j->ui->swFerramentas, "coluna-ferramentas.png"}};
    for (const Barra& b : barras) {
        SCOPED_TRACE(b.arquivo);
        const QImage img = b.barra->grab().toImage();
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(img.save(pastaCapturas() + "/" + b.arquivo));
        int botoes = 0;
        for (QToolButton* t : b.barra->findChildren<QToolButton*>()) {
            if (!t->isVisibleTo(j.get())) continue;
            SCOPED_TRACE(qPrintable(t->objectName()));
            ++botoes;
            // Drawn in code or taken from the bundle, no button is left blank.
            EXPECT_FALSE(t->icon().isNull());
            const QRect area(t->mapTo(b.barra, QPoint(0, 0)), t->size());
            EXPECT_GT(pixelsDestacados(img, area.adjusted(2, 2, -2, -2)), 20) << "no picture on screen";
        }
        EXPECT_GE(botoes, 10);
    }
    EXPECT_TRUE(j->grab().save(pastaCapturas() + "/janela.png"));
}

TEST(FigurasJanela, TheProgramStyleSheetIsInForce) {
    auto j = janelaNova("en-US");
    QFile f(QStringLiteral(":/img/img/ozradxviewer.qss"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString folha = QString::fromLatin1(f.readAll());
    ASSERT_GT(folha.size(), 1000);
    EXPECT_TRUE(qApp->styleSheet().startsWith(folha));

    // Colours the sheet sets, read back from the widgets it styled.
    const QColor texto(0xD9, 0xDE, 0xE4), janela(0x1B, 0x1F, 0x24), menus(0x17, 0x1A, 0x1F);
    QLabel* rotulo = j->ui->lblClinica;
    rotulo->ensurePolished();
    EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), texto);
    EXPECT_EQ(j->palette().color(QPalette::Window), janela);
    // ... and as pixels: the free end of the menu bar.
    const QImage barra = j->ui->menuBar->grab().toImage();
    EXPECT_EQ(barra.pixelColor(barra.width() - 4, barra.height() / 2), menus);
}

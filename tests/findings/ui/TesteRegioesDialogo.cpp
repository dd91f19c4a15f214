// The odontogram regions editor as the clinician reaches it: "Cadastro ▸
// Regiões" in the findings view opens it on the odontogram folders the test
// writes; a region and a detail are typed, the outline dragged on the real
// canvas and saved; the file is read back by python3's json module, the view
// reloads the tree, and reopening shows the outline (pixel checks;
// screenshots under the build folder's screenshots/findings-regions/).
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexRegioesDialog.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/JanelaCanvasPainel.h"
#include "reports/ui/JanelaEditor.h"
#include "support/AmbienteTeste.h"
#include "support/JanelaAtiva.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include "OdontogramasTeste.h"
#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"
#include "support/Espera.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-regions");
    QDir().mkpath(pasta);
    return pasta;
}

/// As a user: the menu's title in the bar, then the entry.
bool clicarNoMenu(QMenuBar* barra, QMenu* menu, const QString& texto) {
    if (!barra || !menu) return false;
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == texto) item = a;
    if (!item) return false;
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

template <class T>
T* filho(QWidget* d, const char* nome) {
    T* w = d->findChild<T*>(QLatin1String(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}

void clicar(QWidget* d, const char* nome) {
    if (auto* b = filho<QPushButton>(d, nome)) QTest::mouseClick(b, Qt::LeftButton);
}

void digitar(QWidget* d, const char* nome, const QString& texto) {
    auto* c = filho<QLineEdit>(d, nome);
    if (!c) return;
    c->selectAll();
    QTest::keyClicks(c, texto);
}

/// A stroke dragged with the mouse through the picture points.
void arrastar(Canvas* c, const QList<QPointF>& pontos) {
    QTest::mousePress(c, Qt::LeftButton, {}, c->imageToWidget(pontos.first()).toPoint());
    for (const QPointF& p : pontos.mid(1)) {
        QMouseEvent mover(QEvent::MouseMove, c->imageToWidget(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c, &mover);
    }
    QTest::mouseRelease(c, Qt::LeftButton, {}, c->imageToWidget(pontos.last()).toPoint());
}

/// The next colour dialog answered as a user would: the colour set, OK.
void responderCor(CInteracaoUsuarioRoteiro& roteiro, const QColor& escolhida) {
    roteiro.responderDialogo([escolhida](QDialog* c) {
        auto* cor = qobject_cast<QColorDialog*>(c);
        EXPECT_TRUE(cor);
        if (!cor) return int(QDialog::Rejected);
        cor->setCurrentColor(escolhida);
        cor->accept();
        return cor->result();
    });
}

QColor corNaFigura(Canvas* c, const QPointF& p) {
    return c->grab().toImage().pixelColor(c->imageToWidget(p).toPoint());
}

bool azul(const QColor& c) {
    return c.blue() > 180 && c.red() < 80 && c.green() < 80;
}

/// "New", the abbreviation typed and "Save" in the regions group.
void salvarNovaRegiao(QWidget* d, const QString& sigla) {
    clicar(d, "pivexRegioesNew");
    digitar(d, "pivexRegioesAbbreviated", sigla);
    clicar(d, "pivexRegioesSave");
}

int linhaDe(QTableWidget* t, const QString& sigla) {
    for (int r = 0; t && r < t->rowCount(); ++r)
        if (t->item(r, 1) && t->item(r, 1)->text() == sigla) return r;
    return -1;
}

}  // namespace

// Registration > Regions: "R1" saved, then the detail "D1" with an outline
// dragged in blue (picked through the colour dialog), saved; the file holds
// R1 with D1 and its one drawing, the view's tree takes R1, and reopening
// the dialog and choosing R1 shows the blue outline. Once per language.
TEST(RegioesDialogo, ARegionAndItsDetailOutlineAreSavedFromTheWindowAndShownAgain) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        const bool pt = idioma[0] == 'p';
        const QString sufixo = QLatin1String(idioma).left(2) + QStringLiteral(".png");
        Idioma lingua{QLatin1String(idioma)};
        Legado legado;
        EditorComVista comVista;
        EditorTeste& e = comVista.e;
        ReportPivexView* vista = abrirVista(e, QSize(1500, 1000));
        ASSERT_TRUE(vista);
        ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("adulto")));
        const QString arquivo = legado.odontograma + QStringLiteral("/adulto/regioes_editor.json");
        auto* barra = vista->findChild<QMenuBar*>();
        auto* cadastro = vista->findChild<QMenu*>(QStringLiteral("pivexRegistrationMenu"));
        const QString entrada = pt ? QStringLiteral("Regiões") : QStringLiteral("Regions");

        bool alteradoNoFim = false;
        e.roteiro.roteiro.responderDialogo([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("pivexRegioesDialog"));
            EXPECT_EQ(d->windowTitle(),
                      pt ? QStringLiteral("Cadastro de Regioes") : QStringLiteral("Region Registration"));
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            auto* tipos = filho<QComboBox>(d, "pivexRegioesTypeBox");
            EXPECT_EQ(tipos ? tipos->currentText() : QString(), QStringLiteral("adulto"));
            clicar(d, "pivexRegioesNew");
            digitar(d, "pivexRegioesName", QStringLiteral("Regiao 1"));
            digitar(d, "pivexRegioesAbbreviated", QStringLiteral("R1"));
            clicar(d, "pivexRegioesSave");
            auto* regioes = filho<QTableWidget>(d, "pivexRegioesTable");
            EXPECT_GE(linhaDe(regioes, QStringLiteral("R1")), 0);

            digitar(d, "pivexRegioesDetailName", QStringLiteral("Detalhe 1"));
            digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("D1"));
            responderCor(e.roteiro.roteiro, QColor(0, 0, 255));
            clicar(d, "pivexRegioesColor");
            auto* canvas = filho<Canvas>(d, "pivexRegioesCanvas");
            if (!canvas) return int(QDialog::Rejected);
            arrastar(canvas, {{100, 100}, {150, 100}, {200, 100}, {200, 150}, {200, 200}});
            EXPECT_EQ(canvas->drawingsForReference(QStringLiteral("D1")).size(), 1);
            clicar(d, "pivexRegioesDetailSave");
            auto* detalhes = filho<QTableWidget>(d, "pivexRegioesDetailsTable");
            EXPECT_EQ(detalhes ? detalhes->rowCount() : 0, 1);
            EXPECT_TRUE(d->grab().save(pastaTelas() + QStringLiteral("/regions-saved-") + sufixo));
            clicar(d, "pivexRegioesClose");
            alteradoNoFim = static_cast<ReportPivexRegioesDialog*>(d)->changed();
            return d->result();
        });
        ASSERT_TRUE(clicarNoMenu(barra, cadastro, entrada));
        EXPECT_TRUE(alteradoNoFim);

        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json,sys\n"
                                     "r=[x for x in json.load(open(sys.argv[1],encoding='utf-8')) if x['abbr']=='R1']\n"
                                     "print(json.dumps([(x['name'],[(c['abbr'],[d['tag'] for d in c['drawings']]) "
                                     "for c in x['children']]) for x in r], ensure_ascii=False))"),
                      arquivo});
        ASSERT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput().trimmed()),
                  QStringLiteral(R"([["Regiao 1", [["D1", ["D1"]]]]])"))
            << python.readAllStandardError().toStdString();

        // The view took the saved tree.
        bool temR1 = false;
        for (const auto& no : vista->odontogramCanvas()->regions()) temR1 = temR1 || no.abbr == QLatin1String("R1");
        EXPECT_TRUE(temR1);

        bool mostrouAzul = false;
        e.roteiro.roteiro.responderDialogo([&](QDialog* d) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            auto* regioes = filho<QTableWidget>(d, "pivexRegioesTable");
            auto* canvas = filho<Canvas>(d, "pivexRegioesCanvas");
            const int linha = linhaDe(regioes, QStringLiteral("R1"));
            EXPECT_GE(linha, 0);
            if (!regioes || !canvas || linha < 0) return int(QDialog::Rejected);
            // Nothing is shown before a region is chosen.
            EXPECT_FALSE(azul(corNaFigura(canvas, {100, 100})));
            regioes->scrollToItem(regioes->item(linha, 0));
            QTest::mouseClick(regioes->viewport(), Qt::LeftButton, {},
                              regioes->visualItemRect(regioes->item(linha, 0)).center());
            EXPECT_EQ(static_cast<ReportPivexRegioesDialog*>(d)->currentRegion().abreviado, QStringLiteral("R1"));
            QTest::qWait(30);
            // The whole outline, the corner and the far end included.
            mostrouAzul = azul(corNaFigura(canvas, {100, 100})) && azul(corNaFigura(canvas, {200, 100})) &&
                          azul(corNaFigura(canvas, {200, 200}));
            EXPECT_TRUE(d->grab().save(pastaTelas() + QStringLiteral("/regions-reopened-") + sufixo));
            clicar(d, "pivexRegioesClose");
            return d->result();
        });
        ASSERT_TRUE(clicarNoMenu(barra, cadastro, entrada));
        EXPECT_TRUE(mostrouAzul);
    }
}

namespace {

/// The dialog over a base folder of the test, shown so mouse events reach
/// its canvas.
struct DialogoRegioes {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado roteiro;
    std::unique_ptr<ReportPivexRegioesDialog> d;

    DialogoRegioes(const QString& base, const QString& tipo) {
        ReportAttendanceContext ctx;
        ctx.odontogramFolder = base;
        ctx.odontogramType = tipo;
        d = std::make_unique<ReportPivexRegioesDialog>(ctx);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    }
    QStringList tipos() const {
        QStringList r;
        auto* c = d->findChild<QComboBox*>(QStringLiteral("pivexRegioesTypeBox"));
        for (int i = 0; c && i < c->count(); ++i) r << c->itemText(i);
        return r;
    }
    QString tipoAtual() const { return d->findChild<QComboBox*>(QStringLiteral("pivexRegioesTypeBox"))->currentText(); }
    QStringList avisos() const {
        QStringList r;
        for (const auto& m : roteiro.roteiro.mostradas) r << m.texto;
        return r;
    }
    QStringList siglasTabela() const {
        QStringList r;
        auto* t = d->findChild<QTableWidget*>(QStringLiteral("pivexRegioesTable"));
        for (int i = 0; t && i < t->rowCount(); ++i) r << t->item(i, 1)->text();
        return r;
    }
};

/// A base folder with a green "adulto" picture, in English.
struct BaseAdulto {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    Idioma lingua{QStringLiteral("en-US")};
    QTemporaryDir base;
    BaseAdulto() { gravarFiguraCor(base.filePath(QStringLiteral("adulto/imgMaior.png")), kVerde); }
};

QByteArray bytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The type list, the type from the context, the tool by type and the picture
// found: each case a base folder written by the test.
TEST(RegioesDialogo, TypesToolsAndPicturesFollowTheBaseFolder) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    Idioma lingua{QStringLiteral("en-US")};
    struct Caso {
        const char* nome;
        QStringList pastas;
        const char* tipoContexto;
        QStringList tiposEsperados;
        const char* atual;
        int ferramenta;
    };
    const Caso casos[] = {
        {"no sub-folders", {}, "", {"adulto", "infantil", "numerado", "tomografico"}, "adulto", 1},
        {"sorted by name", {"b", "A"}, "", {"A", "b"}, "A", 1},
        {"type in another case", {"b", "A"}, "B", {"A", "b"}, "b", 1},
        {"unknown type", {"b", "A"}, "zzz", {"A", "b"}, "A", 1},
        {"numbered in capitals", {"NUMERADO", "adulto"}, "numerado", {"NUMERADO", "adulto"}, "NUMERADO", 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir base;
        for (const QString& p : c.pastas) QDir(base.path()).mkpath(p);
        DialogoRegioes dr(base.path(), QLatin1String(c.tipoContexto));
        EXPECT_EQ(dr.tipos(), c.tiposEsperados);
        EXPECT_EQ(dr.tipoAtual(), QLatin1String(c.atual));
        EXPECT_EQ(dr.d->canvas()->tool(), c.ferramenta);
    }

    QTemporaryDir base;
    gravarFiguraCor(base.filePath(QStringLiteral("adulto/imgMaior.jpg")), kVerde);
    gravarFiguraCor(base.filePath(QStringLiteral("adulto/imgMaior.png")), kAzul);
    gravarFiguraCor(base.filePath(QStringLiteral("infantil/imgmaior.png")), kLaranja);
    EXPECT_EQ(ReportPivexRegioesDialog::localizarImagemOdontograma(base.filePath(QStringLiteral("adulto"))),
              base.filePath(QStringLiteral("adulto/imgMaior.png")));
    EXPECT_EQ(ReportPivexRegioesDialog::localizarImagemOdontograma(base.filePath(QStringLiteral("infantil"))),
              base.filePath(QStringLiteral("infantil/imgmaior.png")));
    EXPECT_TRUE(ReportPivexRegioesDialog::localizarImagemOdontograma(base.filePath(QStringLiteral("nada"))).isEmpty());
    DialogoRegioes dr(base.path(), QStringLiteral("infantil"));
    EXPECT_EQ(dr.d->canvas()->imagePath(), base.filePath(QStringLiteral("infantil/imgmaior.png")));
    auto* tipos = dr.d->findChild<QComboBox*>(QStringLiteral("pivexRegioesTypeBox"));
    tipos->setCurrentIndex(tipos->findText(QStringLiteral("adulto")));
    EXPECT_EQ(dr.d->canvas()->imagePath(), base.filePath(QStringLiteral("adulto/imgMaior.png")));
}

// The search lists what holds the text in its name or abbreviation; a
// drawing without a detail abbreviation is taken back with its warning.
TEST(RegioesDialogo, SearchAndADrawingWithoutAbbreviation) {
    BaseAdulto fixa;
    QTemporaryDir& base = fixa.base;
    QList<No> arvore{contorno("AB1", "Um", 10, 10, 20, 20), contorno("X9", "Cabo", 30, 30, 40, 40),
                     contorno("Z2", "Outro", 50, 50, 60, 60)};
    gravarArquivo(base.filePath(QStringLiteral("adulto/regioes_editor.json")), arquivoEditor(arvore));
    DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
    EXPECT_EQ(dr.siglasTabela(), (QStringList{"AB1", "X9", "Z2"}));
    digitar(dr.d.get(), "pivexRegioesSearch", QStringLiteral("ab"));
    EXPECT_EQ(dr.siglasTabela(), (QStringList{"AB1", "X9"}));
    filho<QLineEdit>(dr.d.get(), "pivexRegioesSearch")->clear();
    EXPECT_EQ(dr.siglasTabela(), (QStringList{"AB1", "X9", "Z2"}));

    digitar(dr.d.get(), "pivexRegioesDetailAbbreviated", QStringLiteral("   "));
    arrastar(dr.d->canvas(), {{50, 50}, {120, 120}});
    EXPECT_TRUE(dr.d->canvas()->drawings().isEmpty());
    EXPECT_EQ(dr.avisos(), QStringList{QStringLiteral("Enter an acronym for the Abbreviation field!")});
    EXPECT_FALSE(dr.d->changed());
}

// A new odontogram: a name that leaves the base folder creates nothing; " Novo
// " with a 1001 x 600 picture makes the folder, the copy and the half-size
// picture, and becomes the current type.
TEST(RegioesDialogo, ANewOdontogramStaysInsideTheBaseFolder) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    Idioma lingua{QStringLiteral("en-US")};
    QTemporaryDir raiz;
    const QString base = raiz.filePath(QStringLiteral("base"));
    QDir().mkpath(base + QStringLiteral("/adulto"));
    DialogoRegioes dr(base, QStringLiteral("adulto"));
    dr.roteiro.roteiro.responderTexto(true, QStringLiteral("../fora"));
    clicar(dr.d.get(), "pivexRegioesNewOdontogram");
    EXPECT_FALSE(QFileInfo::exists(raiz.filePath(QStringLiteral("fora"))));
    EXPECT_EQ(dr.avisos().size(), 1);
    EXPECT_FALSE(dr.d->changed());

    QImage foto(1001, 600, QImage::Format_RGB32);
    foto.fill(kAzul);
    const QString origem = raiz.filePath(QStringLiteral("Foto.JPG"));
    ASSERT_TRUE(foto.save(origem, "JPG"));
    dr.roteiro.roteiro.responderTexto(true, QStringLiteral(" Novo "));
    dr.roteiro.roteiro.responderArquivo(origem);
    clicar(dr.d.get(), "pivexRegioesNewOdontogram");
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/Novo/imgMaior.jpg")));
    EXPECT_EQ(QImage(base + QStringLiteral("/Novo/imgMenor.bmp")).size(), QSize(500, 300));
    EXPECT_EQ(dr.tipoAtual(), QStringLiteral("Novo"));
    EXPECT_EQ(dr.d->canvas()->imagePath(), base + QStringLiteral("/Novo/imgMaior.jpg"));
    EXPECT_TRUE(dr.d->changed());
    EXPECT_EQ(dr.avisos().size(), 1);
}

// A damaged catalogue file is never saved over: the save is refused with the
// store's reason and the file keeps its bytes.
// A catalogue cut short or with garbage in its middle: the window says at
// once which file is damaged, shows none of its regions, refuses the save
// and leaves the file's bytes.
TEST(RegioesDialogo, ADamagedCatalogueIsRefusedAndKept) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    Idioma lingua{QStringLiteral("en-US")};
    const QByteArray inteiro = "[{\"abbr\": \"A1\", \"name\": \"um\"}, {\"abbr\": \"A2\", \"name\": \"dois\"}]";
    const struct {
        const char* nome;
        QByteArray conteudo;
    } casos[] = {
        {"cut short", inteiro.left(20)},
        {"garbage in the middle", inteiro.left(30) + QByteArray("\xff\x00}{lixo", 8) + inteiro.mid(30)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir base;
        const QString arquivo = base.filePath(QStringLiteral("adulto/regioes_editor.json"));
        gravarArquivo(arquivo, c.conteudo);
        DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
        ASSERT_EQ(dr.avisos().size(), 1) << "told when the window opens";
        EXPECT_TRUE(dr.avisos().first().contains(QDir::toNativeSeparators(arquivo)));
        EXPECT_TRUE(dr.avisos().first().contains(QStringLiteral("damaged")));
        clicar(dr.d.get(), "pivexRegioesNew");
        digitar(dr.d.get(), "pivexRegioesAbbreviated", QStringLiteral("R1"));
        clicar(dr.d.get(), "pivexRegioesSave");
        ASSERT_EQ(dr.avisos().size(), 2);
        EXPECT_TRUE(dr.avisos().last().startsWith(QStringLiteral("Failed to save the region.\n")));
        EXPECT_GT(dr.avisos().last().size(), QStringLiteral("Failed to save the region.\n").size());
        EXPECT_EQ(bytes(arquivo), c.conteudo);
        EXPECT_TRUE(dr.siglasTabela().isEmpty());
        EXPECT_FALSE(dr.d->changed());
    }
}

namespace {

/// The regions table's row of the abbreviation clicked, as a user selects it.
void escolherLinha(QDialog* d, const char* tabela, int linha) {
    auto* t = filho<QTableWidget>(d, tabela);
    if (!t || linha < 0 || linha >= t->rowCount()) {
        ADD_FAILURE() << "no row " << linha << " in " << tabela;
        return;
    }
    t->scrollToItem(t->item(linha, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(linha, 0)).center());
}

}  // namespace

// Details: a selected detail saved twice stays one, "New" then a save adds
// one; a renamed region leaves no entry under its old abbreviation; a write
// that fails part-way is told and leaves the file's bytes, and a detail whose
// deletion cannot be written stays on screen and in the file.
TEST(RegioesDialogo, DetailsRenamesAndFailedWritesKeepScreenAndFileInStep) {
    BaseAdulto fixa;
    QTemporaryDir& base = fixa.base;
    const QString arquivo = base.filePath(QStringLiteral("adulto/regioes_editor.json"));
    DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
    QDialog* d = dr.d.get();
    clicar(d, "pivexRegioesNew");
    digitar(d, "pivexRegioesAbbreviated", QStringLiteral("X1"));
    clicar(d, "pivexRegioesSave");
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("A"));
    clicar(d, "pivexRegioesDetailSave");
    escolherLinha(d, "pivexRegioesDetailsTable", 0);
    EXPECT_EQ(dr.d->currentDetail(), 0);
    clicar(d, "pivexRegioesDetailSave");
    EXPECT_EQ(dr.d->currentRegion().children.size(), 1u);
    clicar(d, "pivexRegioesDetailNew");
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("B"));
    clicar(d, "pivexRegioesDetailSave");
    clicar(d, "pivexRegioesDetailSave");
    EXPECT_EQ(dr.d->currentRegion().children.size(), 3u);

    escolherLinha(d, "pivexRegioesTable", 0);
    digitar(d, "pivexRegioesAbbreviated", QStringLiteral("X2"));
    clicar(d, "pivexRegioesSave");
    EXPECT_EQ(dr.siglasTabela(), QStringList{QStringLiteral("X2")});
    const QByteArray salvo = bytes(arquivo);
    EXPECT_FALSE(salvo.contains("\"X1\""));
    EXPECT_TRUE(salvo.contains("\"X2\""));
    EXPECT_TRUE(dr.avisos().isEmpty()) << dr.avisos().join('|').toStdString();

    {
        LimiteGravacao limite(64);
        digitar(d, "pivexRegioesName", QStringLiteral("Renomeada"));
        clicar(d, "pivexRegioesSave");
        escolherLinha(d, "pivexRegioesDetailsTable", 0);
        clicar(d, "pivexRegioesDetailDelete");
    }
    EXPECT_EQ(bytes(arquivo), salvo);
    ASSERT_EQ(dr.avisos().size(), 2);
    EXPECT_TRUE(dr.avisos()[0].startsWith(QStringLiteral("Failed to save the region.\n")));
    EXPECT_TRUE(dr.avisos()[1].startsWith(QStringLiteral("Failed to delete the detail.\n")));
    EXPECT_EQ(filho<QTableWidget>(d, "pivexRegioesDetailsTable")->rowCount(), 3);
    EXPECT_EQ(dr.d->currentRegion().children.size(), 3u);

    // Written now, the deletion leaves two.
    escolherLinha(d, "pivexRegioesDetailsTable", 0);
    clicar(d, "pivexRegioesDetailDelete");
    EXPECT_EQ(filho<QTableWidget>(d, "pivexRegioesDetailsTable")->rowCount(), 2);
    EXPECT_EQ(dr.avisos().size(), 2);
    CCatalogoRegioesEditor lido(base.filePath(QStringLiteral("adulto")));
    ASSERT_EQ(lido.lista.size(), 1);
    EXPECT_EQ(lido.lista.first().children.size(), 2u);
    EXPECT_TRUE(dr.d->changed());
}

// Thickness, zoom and colour reach the canvas; a detail takes its first
// drawing's colour, black without drawings.
TEST(RegioesDialogo, ThicknessZoomAndColourReachTheCanvas) {
    BaseAdulto fixa;
    QTemporaryDir& base = fixa.base;
    DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
    QDialog* d = dr.d.get();
    Canvas* canvas = dr.d->canvas();
    auto* espessura = filho<QComboBox>(d, "pivexRegioesThickness");
    auto* zoom = filho<QComboBox>(d, "pivexRegioesZoom");
    ASSERT_TRUE(espessura && zoom);
    EXPECT_EQ(espessura->currentText(), QStringLiteral("3"));
    EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
    espessura->setCurrentIndex(espessura->findText(QStringLiteral("5")));
    EXPECT_EQ(canvas->thickness(), 5);
    const QPointF a = canvas->imageToWidget({0, 0}), b = canvas->imageToWidget({100, 0});
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
    EXPECT_EQ(canvas->zoomPercent(), 200);
    const QPointF a2 = canvas->imageToWidget({0, 0}), b2 = canvas->imageToWidget({100, 0});
    EXPECT_NEAR((b2 - a2).x(), 2 * (b - a).x(), 1.0);

    responderCor(dr.roteiro.roteiro, QColor(10, 200, 30));
    clicar(d, "pivexRegioesColor");
    EXPECT_EQ(canvas->color(), QColor(10, 200, 30));
    dr.roteiro.roteiro.responderDialogo([](QDialog*) { return int(QDialog::Rejected); });
    clicar(d, "pivexRegioesColor");
    EXPECT_EQ(dr.d->currentColor(), QColor(10, 200, 30));

    clicar(d, "pivexRegioesNew");
    digitar(d, "pivexRegioesAbbreviated", QStringLiteral("R"));
    clicar(d, "pivexRegioesSave");
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("S"));
    clicar(d, "pivexRegioesDetailSave");
    escolherLinha(d, "pivexRegioesDetailsTable", 0);
    EXPECT_EQ(dr.d->currentColor(), QColor(Qt::black));
    EXPECT_EQ(canvas->color(), QColor(Qt::black));
    responderCor(dr.roteiro.roteiro, QColor(200, 20, 20));
    clicar(d, "pivexRegioesColor");
    arrastar(canvas, {{50, 50}, {60, 60}});
    clicar(d, "pivexRegioesDetailSave");
    clicar(d, "pivexRegioesDetailNew");
    escolherLinha(d, "pivexRegioesDetailsTable", 0);
    EXPECT_EQ(dr.d->currentColor(), QColor(200, 20, 20));
    EXPECT_TRUE(dr.avisos().isEmpty()) << dr.avisos().join('|').toStdString();
}

// The older "<type>_regions.json" is read when the editor's file is missing,
// and the next save writes "regioes_editor.json". A region with three details
// shows their drawings and its own; "Show All" shows the whole type's, and a
// drawing made while it is on is taken back with its warning. A "New" region
// under an existing abbreviation replaces it, details included.
TEST(RegioesDialogo, OlderFileShowAllAndANewRegionOverAnExistingOne) {
    BaseAdulto fixa;
    QTemporaryDir& base = fixa.base;
    No r = contorno("R", "Regiao", 10, 10, 30, 30);
    r.children << contorno("R1", "Um", 40, 40, 50, 50) << contorno("R2", "Dois", 60, 60, 70, 70)
               << contorno("R3", "Tres", 80, 80, 90, 90);
    const QList<No> arvore{r, contorno("S", "Outra", 100, 100, 120, 120)};
    gravarArquivo(base.filePath(QStringLiteral("adulto/adulto_regions.json")), arquivoEditor(arvore));
    DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
    QDialog* d = dr.d.get();
    EXPECT_EQ(dr.siglasTabela(), (QStringList{"R", "S"}));
    EXPECT_TRUE(dr.d->canvas()->drawings().isEmpty());
    escolherLinha(d, "pivexRegioesTable", 0);
    EXPECT_EQ(filho<QTableWidget>(d, "pivexRegioesDetailsTable")->rowCount(), 3);
    EXPECT_EQ(dr.d->canvas()->drawings().size(), 16);
    auto* todos = filho<QCheckBox>(d, "pivexRegioesShowAll");
    QTest::mouseClick(todos, Qt::LeftButton, {}, QPoint(4, todos->height() / 2));
    ASSERT_TRUE(todos->isChecked());
    EXPECT_EQ(dr.d->canvas()->drawings().size(), 20);
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("R9"));
    arrastar(dr.d->canvas(), {{200, 200}, {220, 220}});
    EXPECT_EQ(dr.d->canvas()->drawings().size(), 20);
    EXPECT_EQ(dr.avisos(), QStringList{QStringLiteral("Uncheck the Show All option to paint!")});
    QTest::mouseClick(todos, Qt::LeftButton, {}, QPoint(4, todos->height() / 2));
    EXPECT_EQ(dr.d->canvas()->drawings().size(), 16);
    // Drawn now it stays, and Ctrl+Z takes it back.
    arrastar(dr.d->canvas(), {{200, 200}, {220, 220}});
    EXPECT_EQ(dr.d->canvas()->drawings().size(), 17);
    // The dialog's shortcut, which reaches it only while it is active.
    ASSERT_TRUE(pressionarNoFoco(d, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_TRUE(esperarAte([&] { return dr.d->canvas()->drawings().size() == 16; }));

    clicar(d, "pivexRegioesNew");
    EXPECT_TRUE(dr.d->canvas()->drawings().isEmpty());
    digitar(d, "pivexRegioesName", QStringLiteral("Nova"));
    digitar(d, "pivexRegioesAbbreviated", QStringLiteral("r"));
    clicar(d, "pivexRegioesSave");
    EXPECT_EQ(dr.siglasTabela(), (QStringList{"S", "r"}));
    CCatalogoRegioesEditor lido(base.filePath(QStringLiteral("adulto")));
    EXPECT_EQ(lido.arquivoLido, base.filePath(QStringLiteral("adulto/regioes_editor.json")));
    ASSERT_EQ(lido.lista.size(), 2);
    EXPECT_TRUE(lido.lista.last().children.empty());
    EXPECT_EQ(lido.lista.last().nome, QStringLiteral("Nova"));
}

// A detail takes deep copies of exactly the canvas drawings that carry its
// abbreviation, whatever their case and the blanks typed around it; later
// canvas changes leave the saved detail as it was.
TEST(RegioesDialogo, ADetailKeepsCopiesOfItsOwnDrawingsOnly) {
    BaseAdulto fixa;
    QTemporaryDir& base = fixa.base;
    DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
    QDialog* d = dr.d.get();
    Canvas* canvas = dr.d->canvas();
    clicar(d, "pivexRegioesNew");
    digitar(d, "pivexRegioesAbbreviated", QStringLiteral("R"));
    clicar(d, "pivexRegioesSave");
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("D1"));
    arrastar(canvas, {{20, 20}, {40, 40}});
    arrastar(canvas, {{60, 20}, {80, 40}});
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("E"));
    arrastar(canvas, {{100, 20}, {120, 40}});
    ASSERT_EQ(canvas->drawings().size(), 3);
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral(" d1 "));
    clicar(d, "pivexRegioesDetailSave");
    ASSERT_EQ(dr.d->currentRegion().children.size(), 1u);
    const CRegiao& detalhe = dr.d->currentRegion().children.front();
    EXPECT_EQ(detalhe.abreviado, QStringLiteral("d1"));
    ASSERT_EQ(detalhe.drawings.size(), 2u);
    const double x0 = detalhe.drawings[0].x, x1 = detalhe.drawings[1].x;
    EXPECT_NEAR(x0, 20, 2);
    EXPECT_NEAR(x1, 60, 2);
    canvas->clearAnnotations();
    EXPECT_EQ(dr.d->currentRegion().children.front().drawings.size(), 2u);
    EXPECT_EQ(dr.d->currentRegion().children.front().drawings[0].x, x0);
    CCatalogoRegioesEditor lido(base.filePath(QStringLiteral("adulto")));
    ASSERT_EQ(lido.lista.size(), 1);
    ASSERT_EQ(lido.lista.first().children.size(), 1u);
    EXPECT_EQ(lido.lista.first().children.front().drawings.size(), 2u);
    EXPECT_TRUE(dr.avisos().isEmpty()) << dr.avisos().join('|').toStdString();
}

// A brush outline dragged through several points on the real canvas is kept
// whole: reopened, the dialog paints the same pixels along the whole path,
// not a dot where the drag began, and nothing inside the bend.
TEST(RegioesDialogo, ABrushOutlineReopensAlongItsWholePath) {
    BaseAdulto fixa;
    QTemporaryDir& base = fixa.base;
    const QList<QPointF> caminho{{60, 60}, {100, 60}, {140, 60}, {180, 60}, {180, 100}, {180, 140}, {140, 180}};
    // Points on the path between the dragged ones, and one off it.
    const QList<QPointF> aoLongo{{80, 60}, {160, 60}, {180, 80}, {180, 120}, {160, 160}, {150, 170}};
    const QPointF dentro(120, 120);
    QList<QColor> antes;
    {
        DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
        QDialog* d = dr.d.get();
        salvarNovaRegiao(d, QStringLiteral("R"));
        digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("D1"));
        responderCor(dr.roteiro.roteiro, QColor(0, 0, 255));
        clicar(d, "pivexRegioesColor");
        arrastar(dr.d->canvas(), caminho);
        ASSERT_EQ(dr.d->canvas()->drawings().size(), 1);
        EXPECT_GE(dr.d->canvas()->drawings().first()->filhos.size(), 6u);
        clicar(d, "pivexRegioesDetailSave");
        QTest::qWait(30);
        for (const QPointF& p : aoLongo) {
            antes << corNaFigura(dr.d->canvas(), p);
            EXPECT_TRUE(azul(antes.last())) << p.x() << "," << p.y();
        }
        EXPECT_FALSE(azul(corNaFigura(dr.d->canvas(), dentro)));
        EXPECT_TRUE(dr.avisos().isEmpty()) << dr.avisos().join('|').toStdString();
    }
    DialogoRegioes dr(base.path(), QStringLiteral("adulto"));
    escolherLinha(dr.d.get(), "pivexRegioesTable", 0);
    ASSERT_EQ(dr.d->currentRegion().abreviado, QStringLiteral("R"));
    QTest::qWait(30);
    for (int i = 0; i < aoLongo.size(); ++i)
        EXPECT_EQ(corNaFigura(dr.d->canvas(), aoLongo[i]), antes[i]) << aoLongo[i].x() << "," << aoLongo[i].y();
    EXPECT_FALSE(azul(corNaFigura(dr.d->canvas(), dentro)));
    EXPECT_TRUE(dr.d->grab().save(pastaTelas() + QStringLiteral("/regions-brush-reopened-en.png")));
}

namespace {

/// The dialog closed with its window's close button, as a user does.
void fecharPelaJanela(QDialog* d) {
    QCloseEvent evento;
    QApplication::sendEvent(d, &evento);
    QTest::qWait(10);
}

/// A base folder with a green "adulto" picture and a catalogue of the
/// region "R" with one detail "R1".
void gravarRegiaoComDetalhe(const QTemporaryDir& base) {
    No r = contorno("R", "Regiao", 10, 10, 30, 30);
    r.children << contorno("R1", "Um", 40, 40, 50, 50);
    gravarArquivo(base.filePath(QStringLiteral("adulto/regioes_editor.json")), arquivoEditor({r}));
}

}  // namespace

// Whatever changed the catalogue or the picture set, the caller hears of it
// also when the dialog is closed by its window's close button; what changed
// nothing (a refused drawing, a cancelled question) leaves it unchanged.
TEST(RegioesDialogo, TheChangeMarkSurvivesTheWindowsCloseButton) {
    struct Caso {
        const char* nome;
        std::function<void(DialogoRegioes&)> fazer;
        bool alterado;
    };
    const auto escolherR = [](DialogoRegioes& dr) { escolherLinha(dr.d.get(), "pivexRegioesTable", 0); };
    const Caso casos[] = {
        {"nothing done", [](DialogoRegioes&) {}, false},
        {"a region saved", [](DialogoRegioes& dr) { salvarNovaRegiao(dr.d.get(), QStringLiteral("N")); }, true},
        {"a detail saved",
         [&](DialogoRegioes& dr) {
             escolherR(dr);
             digitar(dr.d.get(), "pivexRegioesDetailAbbreviated", QStringLiteral("R2"));
             clicar(dr.d.get(), "pivexRegioesDetailSave");
         },
         true},
        {"a detail deleted",
         [&](DialogoRegioes& dr) {
             escolherR(dr);
             escolherLinha(dr.d.get(), "pivexRegioesDetailsTable", 0);
             clicar(dr.d.get(), "pivexRegioesDetailDelete");
         },
         true},
        {"a region deleted",
         [&](DialogoRegioes& dr) {
             escolherR(dr);
             dr.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
             clicar(dr.d.get(), "pivexRegioesDelete");
         },
         true},
        {"the deletion answered No",
         [&](DialogoRegioes& dr) {
             escolherR(dr);
             dr.roteiro.roteiro.responder(CInteracaoUsuario::Nao);
             clicar(dr.d.get(), "pivexRegioesDelete");
         },
         false},
        {"a drawing accepted",
         [](DialogoRegioes& dr) {
             digitar(dr.d.get(), "pivexRegioesDetailAbbreviated", QStringLiteral("X"));
             arrastar(dr.d->canvas(), {{50, 50}, {90, 90}});
         },
         true},
        {"a drawing refused",
         [](DialogoRegioes& dr) {
             arrastar(dr.d->canvas(), {{50, 50}, {90, 90}});
         },
         false},
        {"a new odontogram without a picture",
         [](DialogoRegioes& dr) {
             dr.roteiro.roteiro.responderTexto(true, QStringLiteral("Outro"));
             dr.roteiro.roteiro.responderArquivo(QString());
             clicar(dr.d.get(), "pivexRegioesNewOdontogram");
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BaseAdulto fixa;
        gravarRegiaoComDetalhe(fixa.base);
        DialogoRegioes dr(fixa.base.path(), QStringLiteral("adulto"));
        c.fazer(dr);
        fecharPelaJanela(dr.d.get());
        EXPECT_FALSE(dr.d->isVisible());
        EXPECT_EQ(dr.d->result(), int(QDialog::Rejected));
        EXPECT_EQ(dr.d->changed(), c.alterado);
    }
}

// Region deletion asks first and No keeps everything; Yes removes it from
// the file, the fields and the canvas. A deletion that finds no entry or
// cannot be written, and a picture that cannot be copied into a new
// odontogram, are told with their reason; a picture not chosen leaves the
// new type listed, current and empty.
TEST(RegioesDialogo, RegionDeletionsAndNewOdontogramFailuresAreTold) {
    BaseAdulto fixa;
    gravarRegiaoComDetalhe(fixa.base);
    const QString arquivo = fixa.base.filePath(QStringLiteral("adulto/regioes_editor.json"));
    DialogoRegioes dr(fixa.base.path(), QStringLiteral("adulto"));
    QDialog* d = dr.d.get();
    escolherLinha(d, "pivexRegioesTable", 0);
    ASSERT_EQ(dr.d->currentRegion().abreviado, QStringLiteral("R"));
    ASSERT_FALSE(dr.d->canvas()->drawings().isEmpty());
    const QByteArray inicial = bytes(arquivo);

    dr.roteiro.roteiro.responder(CInteracaoUsuario::Nao);
    clicar(d, "pivexRegioesDelete");
    ASSERT_EQ(dr.roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(dr.roteiro.roteiro.mostradas[0].titulo, QStringLiteral("Regioes"));
    EXPECT_EQ(dr.roteiro.roteiro.mostradas[0].texto, QStringLiteral("Delete region 'R'?"));
    EXPECT_EQ(bytes(arquivo), inicial);
    EXPECT_EQ(dr.siglasTabela(), QStringList{QStringLiteral("R")});

    // Yes, but the file cannot be written: told, nothing changes.
    {
        // Below even the "[]" the deletion would leave.
        LimiteGravacao limite(2);
        dr.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
        clicar(d, "pivexRegioesDelete");
    }
    // The question again, then the warning.
    ASSERT_EQ(dr.avisos().size(), 3);
    EXPECT_TRUE(dr.avisos()[2].startsWith(QStringLiteral("Failed to delete the region.\n")));
    EXPECT_GT(dr.avisos()[2].size(), QStringLiteral("Failed to delete the region.\n").size());
    EXPECT_EQ(bytes(arquivo), inicial);
    EXPECT_EQ(dr.siglasTabela(), QStringList{QStringLiteral("R")});
    EXPECT_EQ(dr.d->currentRegion().abreviado, QStringLiteral("R"));
    EXPECT_FALSE(dr.d->changed());

    // An abbreviation the catalogue does not hold.
    digitar(d, "pivexRegioesAbbreviated", QStringLiteral("ZZ"));
    dr.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    clicar(d, "pivexRegioesDelete");
    ASSERT_EQ(dr.avisos().size(), 5);
    EXPECT_EQ(dr.avisos()[4], QStringLiteral("Failed to delete the region."));
    EXPECT_EQ(bytes(arquivo), inicial);
    EXPECT_FALSE(dr.d->changed());

    // Yes and written: gone from the file, the fields and the canvas.
    digitar(d, "pivexRegioesAbbreviated", QStringLiteral("r"));
    dr.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    clicar(d, "pivexRegioesDelete");
    EXPECT_EQ(dr.avisos().size(), 6);
    EXPECT_TRUE(dr.siglasTabela().isEmpty());
    EXPECT_TRUE(CCatalogoRegioesEditor(fixa.base.filePath(QStringLiteral("adulto"))).lista.isEmpty());
    EXPECT_TRUE(filho<QLineEdit>(d, "pivexRegioesAbbreviated")->text().isEmpty());
    EXPECT_EQ(filho<QTableWidget>(d, "pivexRegioesDetailsTable")->rowCount(), 0);
    EXPECT_TRUE(dr.d->canvas()->drawings().isEmpty());
    EXPECT_TRUE(dr.d->changed());

    // A picture that vanished before the copy: the type is made, the copy
    // failure told with its reason.
    const QString sumida = fixa.base.filePath(QStringLiteral("sumida.png"));
    dr.roteiro.roteiro.responderTexto(true, QStringLiteral("Sem"));
    dr.roteiro.roteiro.responderArquivo(sumida);
    clicar(d, "pivexRegioesNewOdontogram");
    ASSERT_EQ(dr.avisos().size(), 7);
    EXPECT_TRUE(dr.avisos()[6].startsWith(QStringLiteral("Failed to copy the odontogram image.\n")));
    EXPECT_GT(dr.avisos()[6].size(), QStringLiteral("Failed to copy the odontogram image.\n").size());
    EXPECT_EQ(dr.tipoAtual(), QStringLiteral("Sem"));
    EXPECT_TRUE(QDir(fixa.base.filePath(QStringLiteral("Sem"))).entryList(QDir::Files).isEmpty());

    // No picture chosen: listed, current, with an empty catalogue and no
    // picture of its own.
    dr.roteiro.roteiro.responderTexto(true, QStringLiteral("Vazio"));
    dr.roteiro.roteiro.responderArquivo(QString());
    clicar(d, "pivexRegioesNewOdontogram");
    EXPECT_EQ(dr.avisos().size(), 7);
    EXPECT_EQ(dr.tipos().size(), 3);
    EXPECT_TRUE(dr.tipos().contains(QStringLiteral("Sem")));
    EXPECT_TRUE(dr.tipos().contains(QStringLiteral("Vazio")));
    EXPECT_EQ(dr.tipoAtual(), QStringLiteral("Vazio"));
    EXPECT_TRUE(dr.siglasTabela().isEmpty());
    EXPECT_TRUE(
        ReportPivexRegioesDialog::localizarImagemOdontograma(fixa.base.filePath(QStringLiteral("Vazio"))).isEmpty());
    EXPECT_TRUE(QDir(fixa.base.filePath(QStringLiteral("Vazio"))).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(dr.d->currentTypeFolder(), fixa.base.filePath(QStringLiteral("Vazio")));
}

namespace {

/// The widget pixels of the canvas's grab that hold `cor` (within a few
/// levels), along the row or column through `p`.
int corridaNaLinha(ReportPivexAnnotationCanvas* c, const QPointF& p, bool vertical, const QColor& cor) {
    const QImage img = c->grab().toImage();
    const QPoint q = c->imageToWidget(p).toPoint();
    const auto perto = [&](const QColor& x) {
        return std::abs(x.red() - cor.red()) < 40 && std::abs(x.green() - cor.green()) < 40 &&
               std::abs(x.blue() - cor.blue()) < 40;
    };
    int n = 0;
    const int limite = vertical ? img.height() : img.width();
    for (int i = 0; i < limite; ++i)
        if (perto(img.pixelColor(vertical ? QPoint(q.x(), i) : QPoint(i, q.y())))) ++n;
    return n;
}

}  // namespace

// On screen: the thickness list makes the next stroke thicker, the zoom
// list's 200 % draws the same stroke twice as long, and the colour picked
// through the seam is the next drawing's, in the record and in the pixels.
TEST(RegioesDialogo, ThicknessZoomAndColourShowInTheStrokesPixels) {
    BaseAdulto fixa;
    DialogoRegioes dr(fixa.base.path(), QStringLiteral("adulto"));
    QDialog* d = dr.d.get();
    Canvas* canvas = dr.d->canvas();
    auto* espessura = filho<QComboBox>(d, "pivexRegioesThickness");
    auto* zoom = filho<QComboBox>(d, "pivexRegioesZoom");
    ASSERT_TRUE(espessura && zoom);
    const QColor azulEscolhido(0, 0, 255);
    responderCor(dr.roteiro.roteiro, azulEscolhido);
    clicar(d, "pivexRegioesColor");
    digitar(d, "pivexRegioesDetailAbbreviated", QStringLiteral("T"));

    // A horizontal stroke at thickness 1, another at 5: their heights.
    espessura->setCurrentIndex(espessura->findText(QStringLiteral("1")));
    arrastar(canvas, {{40, 60}, {80, 60}, {120, 60}});
    espessura->setCurrentIndex(espessura->findText(QStringLiteral("5")));
    arrastar(canvas, {{160, 160}, {200, 160}, {240, 160}});
    ASSERT_EQ(canvas->drawings().size(), 2);
    EXPECT_EQ(canvas->drawings()[1]->espessura, 5);
    EXPECT_EQ(canvas->drawings()[1]->cor, static_cast<std::int32_t>(azulEscolhido.rgba()));
    QTest::qWait(20);
    const int fina = corridaNaLinha(canvas, {80, 60}, true, azulEscolhido);
    const int grossa = corridaNaLinha(canvas, {200, 160}, true, azulEscolhido);
    EXPECT_GE(fina, 1);
    EXPECT_GE(grossa, fina + 2) << fina << " " << grossa;

    // The stroke's length on screen at 100 % and at 200 %.
    const int a100 = corridaNaLinha(canvas, {200, 160}, false, azulEscolhido);
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
    canvas->setPan(QPointF(0, 0));
    QTest::qWait(20);
    const int a200 = corridaNaLinha(canvas, {200, 160}, false, azulEscolhido);
    EXPECT_GE(a100, 80);
    EXPECT_NEAR(a200, 2 * a100, 12) << a100 << " " << a200;
    EXPECT_TRUE(dr.avisos().isEmpty()) << dr.avisos().join('|').toStdString();
}

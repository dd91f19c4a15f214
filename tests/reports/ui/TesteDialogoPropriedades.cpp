// The object properties dialog of the report editor: the "Geral" fields
// shown and written back, Cancel, the disabled "Outros" tab, the "OzraDx"
// tab's capture state (loading, controls, "Selecionar tudo", Save), and the
// state file "Preparar no OzraDx" leaves beside a picture.

#include "JanelaEditor.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CPosicao.h"
#include "app/CamposBinarios.h"
#include "app/EstadoCaptura.h"
#include "app/ui/EscolhaCor.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportPropertiesDialog.h"
#include "support/LimiteGravacao.h"
#include "support/PastaSomenteLeitura.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>

using namespace ozra::teste;

namespace {

// Looks a control up by object name and type anywhere below `w`. The result is null when no child
// has both, and some tests use that to assert that a group was never built. The names passed here
// are therefore a contract with the dialog: renaming one there must be matched here.
template <class T>
T* achar(QWidget* w, const char* nome) {
    return w->findChild<T*>(QString::fromLatin1(nome));
}

// Turns an object into bytes that can be compared as a whole. Qt keeps JSON keys sorted, so two
// objects with equal content give equal bytes, and a change in whatever field `paraJson` writes
// shows up without listing fields.
QByteArray json(const CDesenho& d) {
    return QJsonDocument(d.paraJson()).toJson(QJsonDocument::Compact);
}

// Creates the missing folders first, because `QImage::save` does not. The ASSERT returns from this
// helper alone, so after a failed save the calling test is marked failed but keeps running. The
// default size of 40 x 30 is what a later test expects of the preview.
void gravarImagem(const QString& caminho, int largura = 40, int altura = 30) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(qRgb(20, 120, 200));
    ASSERT_TRUE(img.save(caminho, "PNG")) << caminho.toStdString();
}

// Reads the record back out of the object, which is how the tests see what Save embedded. It
// returns a value, so it can use EXPECT but not ASSERT: when there is no readable record the test
// fails here and goes on with a default record.
CPosicao registroEmbutido(const CDesenho& d) {
    CPosicao r;
    EXPECT_TRUE(readEmbeddedViewState(&d, &r));
    return r;
}

// The length is bounded by the size of the array, so a name that fills the field without a
// terminating zero is not read past its end.
QString filtroUtf8(const CPosicao& r) {
    return QString::fromUtf8(r.filtro3d, static_cast<int>(qstrnlen(r.filtro3d, sizeof r.filtro3d)));
}

// Member order matters: the application is obtained before anything else, and `tmp` has to exist
// before the initializer of `paciente` asks it for a path. The temporary folder is deleted with
// this object, so paths from `em` are of no use after it.
struct Pasta {
    QCoreApplication* app = aplicacao();
    QTemporaryDir tmp;
    QString paciente = tmp.filePath(QStringLiteral("paciente"));
    Pasta() { QDir().mkpath(paciente); }
    QString em(const QString& rel) const { return QDir(paciente).filePath(rel); }
};

/// A captured picture in the patient folder with its state file beside it.
struct Captura : Pasta {
    // The base class is complete by now, so `em` can already be used in this initializer and the
    // patient folder exists.
    QString imagem = em(QStringLiteral("Imagens/cap3d.png"));
    CDesenho objeto;
    // The record is saved during construction, so a test has to finish filling `estado` before it
    // creates the capture. With `comArquivoEstado` false the picture exists but has no state file,
    // which the dialog reports differently.
    explicit Captura(const CPosicao& estado, bool comArquivoEstado = true) {
        gravarImagem(imagem);
        if (comArquivoEstado) {
            EXPECT_TRUE(salvarPosicao(estado, imagem + QStringLiteral(".ozpos")));
        }
        // The object points at the picture through the "[avulsas]\" prefix with backslashes. That
        // prefix stands for the patient folder: "[avulsas]\Imagens\cap3d.png" is the file
        // `em("Imagens/cap3d.png")` written just above.
        objeto.tipo = 10;
        objeto.x = 40;
        objeto.y = 40;
        objeto.x2 = 240;
        objeto.y2 = 190;
        objeto.texto = QStringLiteral("[avulsas]\\Imagens\\cap3d.png");
    }
};

}  // namespace

// Table of round trips through the dialog. `preparar` sets the object before the dialog reads it,
// `mexer` checks or changes the controls, and `conferir` looks at the object after `aplicar`. A
// new case needs no more than its row in the list.
TEST(DialogoPropriedades, GeralMostraEGravaOsCamposComoOTextoPede) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    struct Caso {
        const char* nome;
        std::function<void(CDesenho&)> preparar;
        std::function<void(ReportPropertiesDialog&)> mexer;
        std::function<void(ReportPropertiesDialog&, const CDesenho&)> conferir;
    };
    const QList<Caso> casos = {
        {"line shown from its first point, size negative, written back unchanged",
         [](CDesenho& d) {
             d.tipo = 2;
             d.x = 100;
             d.y = 200;
             d.x2 = 40;
             d.y2 = 80;
         },
         [](ReportPropertiesDialog& g) {
             // The boxes show a quarter of the stored units: x 100 gives 25 and y 200 gives 50.
             // The size is second point minus first, (40 - 100) / 4 = -15 and (80 - 200) / 4 =
             // -30. The sign carries the direction of the line, so it must not be normalised away.
             EXPECT_DOUBLE_EQ(achar<QDoubleSpinBox>(&g, "propPosX")->value(), 25);
             EXPECT_DOUBLE_EQ(achar<QDoubleSpinBox>(&g, "propPosY")->value(), 50);
             EXPECT_DOUBLE_EQ(achar<QDoubleSpinBox>(&g, "propWidth")->value(), -15);
             EXPECT_DOUBLE_EQ(achar<QDoubleSpinBox>(&g, "propHeight")->value(), -30);
         },
         [](ReportPropertiesDialog&, const CDesenho& d) {
             // The values come back exactly, with the end still before the start. Had the dialog
             // ordered the two corners, the line would have been turned round.
             EXPECT_EQ(d.x, 100);
             EXPECT_EQ(d.y, 200);
             EXPECT_EQ(d.x2, 40);
             EXPECT_EQ(d.y2, 80);
         }},
        {"position typed moves both points, the size kept",
         [](CDesenho& d) {
             d.tipo = 5;
             // A fractional start makes the case stricter: the width of 40 must come from the
             // stored points and not from what the box displays.
             d.x = 10.3;
             d.y = 20;
             d.x2 = 50.3;
             d.y2 = 60;
         },
         [](ReportPropertiesDialog& g) { achar<QDoubleSpinBox>(&g, "propPosX")->setValue(30); },
         [](ReportPropertiesDialog&, const CDesenho& d) {
             // 30 typed is 30 x 4 = 120 stored, and the second point follows at 120 + 40 = 160.
             // That sum goes through 50.3 - 10.3, which is not exact in binary, hence the
             // tolerance. The y values were not touched and are compared exactly.
             EXPECT_EQ(d.x, 120);
             EXPECT_NEAR(d.x2, 160, 1e-9);
             EXPECT_EQ(d.y, 20);
             EXPECT_EQ(d.y2, 60);
         }},
        {"alignment CV shows Centro and is written C",
         [](CDesenho& d) {
             // The stored style is more varied than the three choices of the box. "CV" falls on
             // the centre entry, index 1, and Save reduces it to the plain letter, so the rewrite
             // happens even though nobody touched the box.
             d.tipo = 7;
             d.estilo = QStringLiteral("CV");
         },
         [](ReportPropertiesDialog& g) { EXPECT_EQ(achar<QComboBox>(&g, "propAlignment")->currentIndex(), 1); },
         [](ReportPropertiesDialog&, const CDesenho& d) { EXPECT_EQ(d.estilo, QStringLiteral("C")); }},
        {"alignment D shows Esquerda and is written L",
         [](CDesenho& d) {
             // "D" is not read as Direita: it lands on index 0, the left entry, and is saved as
             // "L". Right alignment is the letter R, which the next case accepts in lower case
             // too.
             d.tipo = 5;
             d.estilo = QStringLiteral("D");
         },
         [](ReportPropertiesDialog& g) { EXPECT_EQ(achar<QComboBox>(&g, "propAlignment")->currentIndex(), 0); },
         [](ReportPropertiesDialog&, const CDesenho& d) { EXPECT_EQ(d.estilo, QStringLiteral("L")); }},
        {"alignment r shows Direita", [](CDesenho& d) { d.estilo = QStringLiteral("r"); },
         [](ReportPropertiesDialog& g) { EXPECT_EQ(achar<QComboBox>(&g, "propAlignment")->currentIndex(), 2); },
         [](ReportPropertiesDialog&, const CDesenho& d) { EXPECT_EQ(d.estilo, QStringLiteral("R")); }},
        {"an unknown family saves as Microsoft Sans Serif",
         [](CDesenho& d) { d.fonte = QStringLiteral("Familia Que Nao Existe 7"); },
         [](ReportPropertiesDialog& g) {
             // The fallback is visible in the box before Save, so the user sees the family that
             // will replace the unknown one.
             EXPECT_EQ(achar<QComboBox>(&g, "propFontFamily")->currentText(), QStringLiteral("Microsoft Sans Serif"));
         },
         [](ReportPropertiesDialog&, const CDesenho& d) {
             EXPECT_EQ(d.fonte, QStringLiteral("Microsoft Sans Serif"));
         }},
        {"a listed family is kept", [](CDesenho& d) { d.fonte = QStringLiteral("Georgia"); },
         [](ReportPropertiesDialog&) {},
         [](ReportPropertiesDialog&, const CDesenho& d) { EXPECT_EQ(d.fonte, QStringLiteral("Georgia")); }},
        {"font size 11.7 shows and saves 11", [](CDesenho& d) { d.tamanhoFonte = 11.7f; },
         [](ReportPropertiesDialog& g) { EXPECT_EQ(achar<QSpinBox>(&g, "propFontSize")->value(), 11); },
         [](ReportPropertiesDialog&, const CDesenho& d) { EXPECT_EQ(d.tamanhoFonte, 11.0f); }},
        {"font size 0 shows and saves 10", [](CDesenho& d) { d.tamanhoFonte = 0; },
         [](ReportPropertiesDialog& g) { EXPECT_EQ(achar<QSpinBox>(&g, "propFontSize")->value(), 10); },
         [](ReportPropertiesDialog&, const CDesenho& d) { EXPECT_EQ(d.tamanhoFonte, 10.0f); }},
        {"pen width 45 is clamped and saved as 30", [](CDesenho& d) { d.espessura = 45; },
         [](ReportPropertiesDialog& g) { EXPECT_EQ(achar<QSpinBox>(&g, "propPenWidth")->value(), 30); },
         [](ReportPropertiesDialog&, const CDesenho& d) { EXPECT_EQ(d.espessura, 30); }},
        {"image style ' a ' shows Ajustar and keeps its crop",
         [](CDesenho& d) {
             // The style is matched after trimming and without regard to case, so " a " selects
             // the entry whose data is "A". Since the choice itself was not changed, the crop and
             // pan must survive although the text is rewritten as "A".
             d.tipo = 10;
             d.estiloImagem = QStringLiteral(" a ");
             d.corteX = 10;
             d.corteY = 20;
             d.corteX2 = 60;
             d.corteY2 = 70;
             d.panX = 5;
         },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(achar<QComboBox>(&g, "propImageStyle")->currentData().toString(), QStringLiteral("A"));
         },
         [](ReportPropertiesDialog&, const CDesenho& d) {
             EXPECT_EQ(d.estiloImagem, QStringLiteral("A"));
             EXPECT_EQ(QList<int>({d.corteX, d.corteY, d.corteX2, d.corteY2, d.panX}), QList<int>({10, 20, 60, 70, 5}));
         }},
        {"choosing Preencher resets the crop",
         [](CDesenho& d) {
             // Starts from the same style and crop as the case before, so the difference in the
             // result comes from choosing another entry alone. Index 2 is saved as "P", and the
             // crop goes back to the full 0, 0, 100, 100 with no pan.
             d.tipo = 10;
             d.estiloImagem = QStringLiteral(" a ");
             d.corteX = 10;
             d.corteY = 20;
             d.corteX2 = 60;
             d.corteY2 = 70;
             d.panX = 5;
             d.panY = -3;
         },
         [](ReportPropertiesDialog& g) { achar<QComboBox>(&g, "propImageStyle")->setCurrentIndex(2); },
         [](ReportPropertiesDialog&, const CDesenho& d) {
             EXPECT_EQ(d.estiloImagem, QStringLiteral("P"));
             EXPECT_EQ(QList<int>({d.corteX, d.corteY, d.corteX2, d.corteY2, d.panX, d.panY}),
                       QList<int>({0, 0, 100, 100, 0, 0}));
         }},
        {"a frame's crop is not touched by a style change",
         [](CDesenho& d) {
             // Type 5 instead of 10: the style is still written, index 3 giving "E", but the crop
             // reset belongs to type 10 here. The odd value 7 would be replaced by 100 if the
             // reset ran.
             d.tipo = 5;
             d.corteX2 = 7;
         },
         [](ReportPropertiesDialog& g) { achar<QComboBox>(&g, "propImageStyle")->setCurrentIndex(3); },
         [](ReportPropertiesDialog&, const CDesenho& d) {
             EXPECT_EQ(d.estiloImagem, QStringLiteral("E"));
             EXPECT_EQ(d.corteX2, 7);
         }},
        {"zoom, rotation, mirror and toggles written as typed", [](CDesenho& d) { d.ampliacao = 12.34; },
         [](ReportPropertiesDialog& g) {
             // The box rounds 12.34 to one decimal for display. Writing the displayed 12.3 back
             // would lose a little of the value at every Save, so the dialog has to tell an
             // untouched box from an edited one.
             EXPECT_DOUBLE_EQ(achar<QDoubleSpinBox>(&g, "propZoomIn")->value(), 12.3);
             achar<QDoubleSpinBox>(&g, "propRotation")->setValue(-90);
             achar<QCheckBox>(&g, "propMirrorV")->setChecked(true);
             achar<QToolButton>(&g, "propBold")->setChecked(true);
         },
         [](ReportPropertiesDialog&, const CDesenho& d) {
             EXPECT_DOUBLE_EQ(d.ampliacao, 12.34) << "a box left as it was keeps the stored value";
             // The mirror and toggle checks come in pairs of set and unset: only the vertical
             // mirror was ticked, so a swap of the two axes would be caught by the horizontal one.
             EXPECT_EQ(d.giro, -90);
             EXPECT_TRUE(d.espelharVertical);
             EXPECT_FALSE(d.espelharHorizontal);
             EXPECT_TRUE(d.negrito);
         }},
    };
    // Object and dialog are new in every round, so no case sees another's values. The object is
    // declared before the dialog that holds its address and thus outlives it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CDesenho d;
        // Type 5 is the default for cases that do not care; `preparar` runs afterwards and may
        // replace it.
        d.tipo = 5;
        c.preparar(d);
        ReportPropertiesDialog g(&d, p.paciente);
        c.mexer(g);
        g.aplicar();
        c.conferir(g, d);
    }
}

TEST(DialogoPropriedades, CorEscolhidaOuCanceladaPelaCaixaDeCores) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    CDesenho d;
    // `qRgb` sets the alpha byte to 255, so the colour does not fit a positive 32-bit integer. The
    // field keeps the same bits as a signed value, and the cast back to `QRgb` at the end of the
    // test recovers them.
    d.cor = static_cast<std::int32_t>(qRgb(10, 20, 30));
    ReportPropertiesDialog g(&d, p.paciente);
    auto* botao = achar<QPushButton>(&g, "propColor");
    EXPECT_EQ(botao->styleSheet(), QStringLiteral("background:#0a141e; min-width:80px;"));
    // The chooser is a replaceable function, and the setter hands back the one it replaces. An
    // invalid `QColor` is how a cancelled colour box looks to the dialog, so the button must keep
    // its #0a141e, which is 10, 20, 30 in hexadecimal.
    EscolhaCor anterior = definirEscolhaCor([](const QColor&, QWidget*) { return QColor(); });
    botao->click();
    EXPECT_EQ(botao->styleSheet(), QStringLiteral("background:#0a141e; min-width:80px;"));
    definirEscolhaCor([](const QColor& inicial, QWidget*) {
        EXPECT_EQ(inicial, QColor(10, 20, 30));
        return QColor(200, 0, 100);
    });
    botao->click();
    // The chooser is shared by the whole program, so it is put back as soon as the last click is
    // done. Left in place, it would answer for tests that run later.
    definirEscolhaCor(anterior);
    EXPECT_EQ(botao->styleSheet(), QStringLiteral("background:#c80064; min-width:80px;"));
    // Choosing a colour changes the button; the object is compared after `aplicar`, which carries
    // the choice over. 200, 0, 100 is #c80064.
    g.aplicar();
    EXPECT_EQ(static_cast<QRgb>(d.cor), qRgb(200, 0, 100));
}

TEST(DialogoPropriedades, EscolherArquivoComecaOndeOConteudoEstaEGuardaAvulsas) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    // Answers file dialogs from a script and records what they were asked, so no real window
    // blocks the test. The answer has to be set before the click, because the click returns after
    // the file dialog has been answered.
    RoteiroInstalado r;
    gravarImagem(p.em(QStringLiteral("Imagens/velha.png")));
    const QString nova = p.em(QStringLiteral("Imagens/sub/nova.png"));
    gravarImagem(nova);
    CDesenho d;
    d.tipo = 10;
    d.texto = QStringLiteral("[avulsas]\\Imagens\\velha.png");
    ReportPropertiesDialog g(&d, p.paciente);
    r.roteiro.responderArquivo(nova);
    achar<QPushButton>(&g, "propContentBrowse")->click();
    // An ASSERT, since the lines below index the list and must not run on an empty one.
    ASSERT_EQ(r.roteiro.arquivosPedidos.size(), 1);
    // The file dialog opens in the folder of the picture now in the line, not in the patient
    // folder. The chosen file lies one level deeper, and its absolute path is turned back into the
    // "[avulsas]\" form with backslashes.
    EXPECT_EQ(r.roteiro.arquivosPedidos[0].pasta, QDir(p.em(QStringLiteral("Imagens"))).absolutePath());
    EXPECT_EQ(r.roteiro.arquivosPedidos[0].titulo, QStringLiteral("Selecionar imagem"));
    EXPECT_EQ(achar<QLineEdit>(&g, "propContent")->text(), QStringLiteral("[avulsas]\\Imagens\\sub\\nova.png"));

    // Cancelled: the line stays; a sub-report asks for reports.
    CDesenho s;
    s.tipo = 14;
    ReportPropertiesDialog gs(&s, p.paciente);
    // An empty answer is how cancelling looks. This object also has no content yet, so there is no
    // folder to derive and the dialog starts at the patient folder itself.
    r.roteiro.responderArquivo(QString());
    achar<QPushButton>(&gs, "propContentBrowse")->click();
    ASSERT_EQ(r.roteiro.arquivosPedidos.size(), 2);
    EXPECT_EQ(r.roteiro.arquivosPedidos[1].titulo, QStringLiteral("Selecionar subrelatorio"));
    EXPECT_EQ(r.roteiro.arquivosPedidos[1].pasta, p.paciente);
    EXPECT_TRUE(achar<QLineEdit>(&gs, "propContent")->text().isEmpty());

    // Applied after the second dialog was used, which also shows that the two dialogs do not share
    // their content line.
    g.aplicar();
    EXPECT_EQ(d.texto, QStringLiteral("[avulsas]\\Imagens\\sub\\nova.png"));
    EXPECT_EQ(imagemPreview(&d).size(), QSize(40, 30)) << "the preview follows the new picture";
}

TEST(DialogoPropriedades, ImagemGrandeDaPreviaDe4096PorMil) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    const QString grande = p.em(QStringLiteral("Imagens/grande.png"));
    // Both sides are scaled by the same factor, set by the longer one: 4096 / 8000 = 0.512, and
    // 2000 x 0.512 = 1024. The numbers are chosen so that the height comes out whole.
    gravarImagem(grande, 8000, 2000);
    CDesenho d;
    d.tipo = 10;
    d.texto = QStringLiteral("[avulsas]\\Imagens\\grande.png");
    // The preview is locked before the dialog opens, so the test covers two things at once: Save
    // makes a new preview in spite of the lock, and it leaves the lock off.
    definirPreviewTravado(&d, true);
    ReportPropertiesDialog g(&d, p.paciente);
    g.aplicar();
    EXPECT_EQ(imagemPreview(&d).size(), QSize(4096, 1024));
    EXPECT_FALSE(previewTravado(&d, true)) << "Save unlocks the preview";
}

TEST(DialogoPropriedades, OutrosMostraNoveControlesDesligadosQueNadaGravam) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    CDesenho d;
    ReportPropertiesDialog g(&d, p.paciente);
    QWidget* outros = g.abas()->widget(1);
    EXPECT_EQ(g.abas()->tabText(0), QStringLiteral("Geral"));
    EXPECT_EQ(g.abas()->tabText(1), QStringLiteral("Outros"));
    EXPECT_EQ(g.abas()->tabText(2), QStringLiteral("OzraDx"));
    QList<QWidget*> controles;
    // `QAbstractSpinBox` is the common base of the whole-number and decimal boxes, so one search
    // finds both kinds.
    for (auto* c : outros->findChildren<QAbstractSpinBox*>()) controles << c;
    for (auto* c : outros->findChildren<QCheckBox*>()) controles << c;
    // The count is checked before the loop below, which would pass without testing anything if the
    // search had found no controls.
    EXPECT_EQ(controles.size(), 9);
    const QString nota = achar<QLabel>(outros, "otherFiltersNote")->text();
    EXPECT_FALSE(nota.isEmpty());
    // The tip must be the same text as the note on the tab, so the two cannot drift apart when the
    // wording or a translation changes.
    for (QWidget* c : controles) {
        EXPECT_FALSE(c->isEnabled());
        EXPECT_EQ(c->toolTip(), nota);
    }
}

TEST(DialogoPropriedades, CancelarPelaJanelaDeixaOObjetoByteAByte) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    EditorTeste t;
    const QString img = QDir(t.paciente).filePath(QStringLiteral("Imagens/a.png"));
    gravarImagem(img);
    CPosicao estado;
    estado.disposicao = 4;
    // The state file gives the "OzraDx" tab something to load, so that tab too has live controls
    // to disturb before Cancel.
    setTagCaptura(&estado, QStringLiteral("SRC_LADO"), QStringLiteral("0"));
    ASSERT_TRUE(salvarPosicao(estado, img + QStringLiteral(".ozpos")));
    CPaginaImpressao* doc = paginaComQuadro();
    CDesenho* imagem = novoObjeto(10, 20, 20, 220, 160, QStringLiteral("[avulsas]\\Imagens\\a.png"));
    // The tag holds several lines: a name first and a key with its value after it. Together with
    // the unnormalised " a " style it gives Save something to rewrite, so a write that slipped
    // through on Cancel would be seen.
    imagem->tag = QStringLiteral("carimbo\nOZ_PREVIEW_LOCK=1");
    imagem->estiloImagem = QStringLiteral(" a ");
    doc->desenhos << imagem;
    t.janela->setReport(doc, t.pedido());
    // The picture was appended to the page from `paginaComQuadro`, and index 1 is where the test
    // expects it. `imagem` is read again after the dialogs, so the window has to edit this very
    // object and not a copy.
    t.janela->canvas()->selectObject(1);
    // Taken after the report is set and the picture selected, so a difference found later can come
    // from the dialog alone.
    const QByteArray antes = json(*imagem);

    // Changes controls by kind instead of by name, so a control added to the dialog later is
    // covered without editing this test. Disabled boxes are left out, as a user could not change
    // them.
    const auto mexerEmTudo = [](QDialog* dlg) {
        for (auto* c : dlg->findChildren<QDoubleSpinBox*>())
            if (c->isEnabled()) c->setValue(c->value() + 1);
        for (auto* c : dlg->findChildren<QSpinBox*>())
            if (c->isEnabled()) c->setValue(c->value() + 1);
        for (auto* c : dlg->findChildren<QComboBox*>()) c->setCurrentIndex(c->count() - 1);
        for (auto* c : dlg->findChildren<QCheckBox*>())
            if (c->isEnabled()) c->toggle();
        for (auto* c : dlg->findChildren<QToolButton*>()) c->toggle();
        dlg->findChild<QLineEdit*>(QStringLiteral("propContent"))->setText(QStringLiteral("outra.png"));
    };
    // The callback stands in for running the dialog: it receives the dialog ready built, and its
    // result is taken as the dialog's. Here it changes the controls and then reports a cancel.
    t.roteiro.roteiro.responderDialogo([&](QDialog* dlg) {
        mexerEmTudo(dlg);
        return int(QDialog::Rejected);
    });
    t.janela->openPropertiesDialog();
    EXPECT_EQ(t.roteiro.roteiro.dialogosExecutados, 1);
    EXPECT_EQ(json(*imagem), antes);
    EXPECT_FALSE(t.janela->isModified());

    // Save through the same road writes the dialog into the object.
    t.roteiro.roteiro.responderDialogo([](QDialog* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Propriedades - imagem"));
        dlg->findChild<QDoubleSpinBox*>(QStringLiteral("propPosX"))->setValue(10);
        return int(QDialog::Accepted);
    });
    t.janela->openPropertiesDialog();
    // 10 typed is stored as 40, and the width of 220 - 20 = 200 is kept, which puts the second
    // point at 240.
    EXPECT_EQ(imagem->x, 40);
    EXPECT_EQ(imagem->x2, 240);
    EXPECT_TRUE(t.janela->isModified());
    EXPECT_TRUE(imagem->tag.startsWith(QStringLiteral("carimbo\n"))) << "a stamp's name stays the first line";
    CPosicao embutido;
    // Save has also carried the record of the state file into the object. That adds to the tag,
    // which is why its first line is checked just before.
    EXPECT_TRUE(readEmbeddedViewState(imagem, &embutido));

    // Nothing selected: no dialog.
    t.janela->canvas()->selectObject(-1);
    t.janela->openPropertiesDialog();
    // The count stays at the two dialogs run above; no answer was scripted for a third.
    EXPECT_EQ(t.roteiro.roteiro.dialogosExecutados, 2);
}

// Each case edits a default record, saves it beside a picture and checks which groups the "OzraDx"
// tab builds and what they show. A group that does not suit the origin is absent, not merely
// hidden, so the checks compare against null.
TEST(DialogoPropriedadesOzra, CarregamentoEControlesPorOrigemDaCaptura) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    struct Caso {
        const char* nome;
        std::function<void(CPosicao&)> estado;
        std::function<void(ReportPropertiesDialog&)> conferir;
    };
    const QList<Caso> casos = {
        {"layout 7 is a coronal capture: restore group, 3D filter off with its tip",
         [](CPosicao& r) { r.disposicao = 7; },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(g.estadoCaptura().srcLado, 1);
             EXPECT_NE(achar<QGroupBox>(&g, "ozraRestoreGroup"), nullptr);
             auto* filtro = achar<QCheckBox>(&g, "ozraApplyFilter");
             ASSERT_NE(filtro, nullptr);
             EXPECT_FALSE(filtro->isEnabled());
             EXPECT_EQ(filtro->toolTip(), QStringLiteral("Disponivel apenas para imagens de origem 3D."));
             // For this origin the filter check box stays, disabled and with its reason as a tip,
             // but the list of filters is not created. Code that uses the list must allow for
             // null.
             EXPECT_EQ(achar<QComboBox>(&g, "ozraFilterList"), nullptr);
             EXPECT_EQ(achar<QGroupBox>(&g, "ozraSlicesGroup"), nullptr);
         }},
        {"SRC_LADO 8: the cross-section group and no restore group",
         [](CPosicao& r) {
             setTagCaptura(&r, QStringLiteral("SRC_LADO"), QStringLiteral("8"));
             // The fields, separated by bars, are thickness, ratio, layout, step, index of the
             // show box and pages. The direction is not among them: it comes from the record's own
             // `direcao`, where 2 selects "ATM".
             setTagCaptura(&r, QStringLiteral("CCFG"), QStringLiteral("2.25|50x70|2x8|0.50|1|3.00"));
             r.direcao = 2;
         },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(achar<QGroupBox>(&g, "ozraRestoreGroup"), nullptr);
             EXPECT_NE(achar<QGroupBox>(&g, "ozraSlicesGroup"), nullptr);
             // Exact comparison is fine here because 2.25, 0.5 and 3 are all represented exactly
             // in binary.
             EXPECT_EQ(achar<QDoubleSpinBox>(&g, "ozraSlicesThickness")->value(), 2.25);
             EXPECT_EQ(achar<QComboBox>(&g, "ozraSlicesRatio")->currentText(), QStringLiteral("50x70"));
             EXPECT_EQ(achar<QComboBox>(&g, "ozraSlicesLayout")->currentText(), QStringLiteral("2x8"));
             EXPECT_EQ(achar<QDoubleSpinBox>(&g, "ozraSlicesStep")->value(), 0.5);
             EXPECT_EQ(achar<QComboBox>(&g, "ozraSlicesShow")->currentIndex(), 1);
             EXPECT_EQ(achar<QComboBox>(&g, "ozraSlicesDirection")->currentText(), QStringLiteral("ATM"));
             EXPECT_EQ(achar<QDoubleSpinBox>(&g, "ozraSlicesPages")->value(), 3);
             EXPECT_EQ(achar<QComboBox>(&g, "ozraSlicesLayout")->count(), 12 + 196);
         }},
        {"SRC_LADO 8 without CCFG: the defaults",
         [](CPosicao& r) { setTagCaptura(&r, QStringLiteral("SRC_LADO"), QStringLiteral("8")); },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(achar<QDoubleSpinBox>(&g, "ozraSlicesThickness")->value(), 0);
             EXPECT_EQ(achar<QComboBox>(&g, "ozraSlicesRatio")->currentText(), QStringLiteral("30x40"));
             EXPECT_EQ(achar<QComboBox>(&g, "ozraSlicesLayout")->currentText(), QStringLiteral("1x4"));
             EXPECT_EQ(achar<QDoubleSpinBox>(&g, "ozraSlicesStep")->value(), 1);
         }},
        {"panoramic without PCFG: 12, 50, RX",
         [](CPosicao& r) { setTagCaptura(&r, QStringLiteral("SRC_LADO"), QStringLiteral("4")); },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(achar<QGroupBox>(&g, "ozraRestoreGroup"), nullptr);
             EXPECT_EQ(achar<QDoubleSpinBox>(&g, "ozraPanThickness")->value(), 12);
             EXPECT_EQ(achar<QComboBox>(&g, "ozraPanHeight")->currentText(), QStringLiteral("50"));
             EXPECT_EQ(achar<QComboBox>(&g, "ozraPanType")->currentText(), QStringLiteral("RX"));
         }},
        {"crop 49.6 x 50.4 gives 50x50",
         [](CPosicao& r) {
             // Each side is rounded to a whole number before it is looked up: 49.6 goes up to 50
             // and 50.4 goes down to 50, which gives the entry "50x50".
             r.Cropx2 = 49.6;
             r.Cropy2 = 50.4;
         },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(achar<QComboBox>(&g, "ozraMprRatio")->currentText(), QStringLiteral("50x50"));
         }},
        {"crop 33 x 33 gives Normal",
         [](CPosicao& r) {
             // The first corner is not zero here, which shows that the side is a difference: 43 -
             // 10 = 33. No entry fits 33 x 33, so the box falls back to "Normal".
             r.Cropx1 = 10;
             r.Cropx2 = 43;
             r.Cropy2 = 33;
         },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(achar<QComboBox>(&g, "ozraMprRatio")->currentText(), QStringLiteral("Normal"));
         }},
        {"MPR_RATIO wins over the crop",
         [](CPosicao& r) {
             // The same crop that gives "50x50" above, so the "70x40" can come from the tag alone.
             r.Cropx2 = 49.6;
             r.Cropy2 = 50.4;
             setTagCaptura(&r, QStringLiteral("MPR_RATIO"), QStringLiteral("70x40"));
         },
         [](ReportPropertiesDialog& g) {
             EXPECT_EQ(achar<QComboBox>(&g, "ozraMprRatio")->currentText(), QStringLiteral("70x40"));
         }},
        {"APPLY_CROP=true reads as off, a missing APPLY_RATIO as on, 1 as on",
         [](CPosicao& r) {
             // The tags are compared with "1" and not read as words: "true" counts as off. A
             // missing tag counts as on, so older records without these tags behave as if
             // everything were to be restored.
             setTagCaptura(&r, QStringLiteral("APPLY_CROP"), QStringLiteral("true"));
             setTagCaptura(&r, QStringLiteral("APPLY_FILTER3D"), QStringLiteral("1"));
         },
         [](ReportPropertiesDialog& g) {
             EXPECT_FALSE(achar<QCheckBox>(&g, "ozraApplyCrop")->isChecked());
             EXPECT_TRUE(achar<QCheckBox>(&g, "ozraApplyRatio")->isChecked());
             EXPECT_TRUE(achar<QCheckBox>(&g, "ozraApplyFilter")->isChecked());
             EXPECT_TRUE(achar<QCheckBox>(&g, "ozraApplyFilter")->isEnabled());
             // One of the three is off, so the box for selecting everything must not be ticked
             // when the dialog opens.
             EXPECT_FALSE(achar<QCheckBox>(&g, "ozraSelectAll")->isChecked());
         }},
        {"display switches from the record",
         [](CPosicao& r) {
             r.perfil.regua = false;
             r.perfil.reguaMM = true;
             r.perfil.referencia = false;
         },
         [](ReportPropertiesDialog& g) {
             EXPECT_FALSE(achar<QCheckBox>(&g, "ozraRuler")->isChecked());
             EXPECT_TRUE(achar<QCheckBox>(&g, "ozraRulerMm")->isChecked());
             // The border is the one switch the case did not set, so this also checks its default.
             EXPECT_TRUE(achar<QCheckBox>(&g, "ozraBorder")->isChecked());
             EXPECT_FALSE(achar<QCheckBox>(&g, "ozraReferences")->isChecked());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CPosicao r;
        // The record has to be finished before `Captura`, which saves it, and the file has to
        // exist before the dialog, which reads it while being built.
        c.estado(r);
        Captura cap(r);
        ReportPropertiesDialog g(&cap.objeto, cap.paciente);
        EXPECT_EQ(achar<QLabel>(&g, "ozraStatus")->text(),
                  QStringLiteral("Sidecar carregado: [avulsas]\\Imagens\\cap3d.png.ozpos"));
        c.conferir(g);
    }
}

TEST(DialogoPropriedadesOzra, SalvarEscreveAsEtiquetasEOEstadoEmbutido) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    {
        SCOPED_TRACE("coronal: planes reset, restore tags last in order");
        CPosicao r;
        r.disposicao = 7;
        // The mode and one plane coordinate are given values unlike the defaults; otherwise a Save
        // that forgot to reset them would still pass.
        r.modo = 2;
        r.planoAxi.x1 = 77;
        Captura cap(r);
        ReportPropertiesDialog g(&cap.objeto, cap.paciente);
        achar<QCheckBox>(&g, "ozraApplyCrop")->setChecked(false);
        g.aplicar();
        const CPosicao e = registroEmbutido(cap.objeto);
        const CPosicao fresco;
        // Compares the whole plane with that of a new record, so a field added to it later is
        // covered as well.
        EXPECT_EQ(std::memcmp(&e.planoAxi, &fresco.planoAxi, sizeof e.planoAxi), 0);
        EXPECT_EQ(e.modo, 0);
        // The filter box is disabled for a coronal capture and counts as off when written, though
        // the tag was missing when loaded. The ratio was left alone and is written as 1.
        EXPECT_EQ(valorDaChave(e, QStringLiteral("APPLY_FILTER3D")), QStringLiteral("0"));
        EXPECT_EQ(valorDaChave(e, QStringLiteral("APPLY_CROP")), QStringLiteral("0"));
        // `endsWith` checks two rules at once: the restore tags follow one another in this order,
        // and nothing else comes after them.
        EXPECT_TRUE(QString::fromLatin1(e.tags).endsWith(
            QStringLiteral("MPR_RATIO=Normal;APPLY_RATIO=1;APPLY_FILTER3D=0;APPLY_CROP=0")))
            << e.tags;
    }
    {
        SCOPED_TRACE("cross-sections: CCFG and direction, no restore tags");
        CPosicao r;
        setTagCaptura(&r, QStringLiteral("SRC_LADO"), QStringLiteral("8"));
        Captura cap(r);
        ReportPropertiesDialog g(&cap.objeto, cap.paciente);
        achar<QDoubleSpinBox>(&g, "ozraSlicesThickness")->setValue(1.5);
        achar<QComboBox>(&g, "ozraSlicesDirection")->setCurrentIndex(1);
        g.aplicar();
        const CPosicao e = registroEmbutido(cap.objeto);
        // Thickness 1.5 is written with two decimals and the remaining fields are the defaults:
        // ratio 30x40, layout 1x4, step 1, show index 0 and one page. The direction chosen above
        // goes to `direcao` and not into this text.
        EXPECT_EQ(valorDaChave(e, QStringLiteral("CCFG")), QStringLiteral("1.50|30x40|1x4|1.00|0|1.00"));
        EXPECT_EQ(e.direcao, 1);
        EXPECT_TRUE(valorDaChave(e, QStringLiteral("APPLY_RATIO")).isEmpty());
        EXPECT_TRUE(valorDaChave(e, QStringLiteral("MPR_RATIO")).isEmpty());
    }
    {
        SCOPED_TRACE("panoramic: PCFG with a point under a comma locale");
        // A default-constructed `QLocale` is a copy of the current default, kept so it can be
        // restored. Brazilian Portuguese writes 12,00 with a comma; the stored text must have the
        // point whatever the user's locale.
        const QLocale anterior;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        CPosicao r;
        setTagCaptura(&r, QStringLiteral("SRC_LADO"), QStringLiteral("4"));
        Captura cap(r);
        ReportPropertiesDialog g(&cap.objeto, cap.paciente);
        g.aplicar();
        // Restored right after Save and before the checks, so the rest of the program does not go
        // on with the changed locale.
        QLocale::setDefault(anterior);
        const CPosicao e = registroEmbutido(cap.objeto);
        EXPECT_EQ(valorDaChave(e, QStringLiteral("PCFG")), QStringLiteral("12.00|50|0"));
    }
    {
        SCOPED_TRACE("display switches written back");
        CPosicao r;
        Captura cap(r);
        ReportPropertiesDialog g(&cap.objeto, cap.paciente);
        achar<QCheckBox>(&g, "ozraBorder")->setChecked(false);
        achar<QCheckBox>(&g, "ozraRulerMm")->setChecked(true);
        g.aplicar();
        const CPosicao e = registroEmbutido(cap.objeto);
        EXPECT_FALSE(e.perfil.borda);
        EXPECT_TRUE(e.perfil.reguaMM);
        // The ruler was not touched: switching its millimetre variant on must leave it as it was.
        EXPECT_TRUE(e.perfil.regua);
        // Opened again, the embedded state is what the tab reads.
        ReportPropertiesDialog g2(&cap.objeto, cap.paciente);
        // The state file on disk still has the border on, since Save went into the object alone.
        // An unticked box here therefore shows that the embedded record is preferred to the file.
        EXPECT_TRUE(g2.estadoCaptura().embedded);
        EXPECT_EQ(achar<QLabel>(&g2, "ozraStatus")->text(),
                  QStringLiteral("Configuracao do template carregada do quadro do relatorio (estado embutido)."));
        EXPECT_FALSE(achar<QCheckBox>(&g2, "ozraBorder")->isChecked());
    }
}

TEST(DialogoPropriedadesOzra, SelecionarTudoComFiltroDesligado) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    CPosicao r;
    // Layout 7 gives the coronal capture, whose filter box is disabled, and the three tags start
    // at 0 so that the click has something to change.
    r.disposicao = 7;
    setTagCaptura(&r, QStringLiteral("APPLY_RATIO"), QStringLiteral("0"));
    setTagCaptura(&r, QStringLiteral("APPLY_FILTER3D"), QStringLiteral("0"));
    setTagCaptura(&r, QStringLiteral("APPLY_CROP"), QStringLiteral("0"));
    Captura cap(r);
    ReportPropertiesDialog g(&cap.objeto, cap.paciente);
    auto* todos = achar<QCheckBox>(&g, "ozraSelectAll");
    auto* filtro = achar<QCheckBox>(&g, "ozraApplyFilter");
    EXPECT_FALSE(todos->isChecked());
    // `click` is used instead of `setChecked` because it also emits `clicked`, as a user's press
    // does, so the test holds whichever signal the dialog listens to.
    todos->click();
    EXPECT_TRUE(achar<QCheckBox>(&g, "ozraApplyRatio")->isChecked());
    EXPECT_TRUE(achar<QCheckBox>(&g, "ozraApplyCrop")->isChecked());
    // The disabled box is not ticked by the cascade, yet it must not hold the master box back.
    // Without that exception the master could never become ticked for such a capture.
    EXPECT_FALSE(filtro->isChecked());
    EXPECT_TRUE(todos->isChecked()) << "a disabled 3D filter counts as checked";
    // Clearing one box clears the master, and that change must not run the cascade again, or the
    // ratio would be cleared along with it.
    achar<QCheckBox>(&g, "ozraApplyCrop")->click();
    EXPECT_FALSE(todos->isChecked());
    EXPECT_TRUE(achar<QCheckBox>(&g, "ozraApplyRatio")->isChecked()) << "no cascade back to the others";
}

TEST(DialogoPropriedadesOzra, ListaDeFiltrosGemeoEFiltroSalvo) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    const QString img = p.em(QStringLiteral("Imagens/cap.png"));
    gravarImagem(img);
    // Two files called b.flt with different content, one beside the picture and one in the folder
    // above, let the checks tell a match by path from one by bytes. The text file must be ignored,
    // and A.bmp serves as the icon of A.f3d.
    tocar(p.em(QStringLiteral("Imagens/b.flt")), "filtro B");
    tocar(p.em(QStringLiteral("Imagens/A.f3d")), "filtro A");
    tocar(p.em(QStringLiteral("Imagens/A.bmp")), "x");
    tocar(p.em(QStringLiteral("b.flt")), "filtro B de cima");
    tocar(p.em(QStringLiteral("Imagens/leia.txt")), "nao");

    const QList<EntradaFiltro3d> e = listarFiltros3d(img);
    QStringList caminhos;
    for (const auto& f : e) caminhos << f.caminho;
    const QString pastaImg = QDir(p.em(QStringLiteral("Imagens"))).absolutePath();
    const QString pastaPac = QDir(p.paciente).absolutePath();
    // The data folder's filters may come first; ours follow in order.
    const int i = static_cast<int>(caminhos.indexOf(pastaImg + QStringLiteral("/A.f3d")));
    // The first entry is the one without a filter and has an empty path, so a real filter can be
    // at index 1 at the earliest. This also stops the test when the search returned -1, before `i`
    // is used as an index.
    ASSERT_GE(i, 1);
    // The picture's own folder comes first and its parent second. Within a folder case is ignored
    // in the order: by character code A would also precede b, but both extensions are listed
    // together rather than one kind after the other.
    EXPECT_EQ(caminhos.mid(i), QStringList({pastaImg + QStringLiteral("/A.f3d"), pastaImg + QStringLiteral("/b.flt"),
                                            pastaPac + QStringLiteral("/b.flt")}));
    EXPECT_EQ(e[i].nome, QStringLiteral("A"));
    EXPECT_EQ(e[i].icone, pastaImg + QStringLiteral("/A.bmp"));
    EXPECT_EQ(e[i + 1].nome, QStringLiteral("b"));
    EXPECT_TRUE(e[i + 1].icone.isEmpty());
    EXPECT_EQ(e[0].caminho, QString());
    EXPECT_EQ(caminhos.count(pastaImg + QStringLiteral("/b.flt")), 1);

    // The image one level down: its folder's parent is a folder listed
    // already, each full path once.
    const QString funda = p.em(QStringLiteral("Imagens/sub/cap.png"));
    gravarImagem(funda);
    QStringList deNovo;
    // For this picture the search starts in Imagens/sub and goes up to Imagens, the folder the
    // first list began with. Its b.flt must again appear once.
    for (const auto& f : listarFiltros3d(funda)) deNovo << f.caminho;
    EXPECT_EQ(deNovo.count(pastaImg + QStringLiteral("/b.flt")), 1);

    // The saved text is tried in several ways, and the result is an index into the list: 0 for an
    // empty text and -1 when nothing fits.
    EXPECT_EQ(escolherFiltro3d(e, pastaImg + QStringLiteral("/B.FLT"), img), i + 1) << "path ignoring case";
    // A path from another computer cannot exist here, so the file name is what remains to match,
    // and a.f3d finds A.f3d.
    EXPECT_EQ(escolherFiltro3d(e, QStringLiteral("C:\\velho\\a.f3d"), img), i) << "by base name";
    EXPECT_EQ(escolherFiltro3d(e, QString(), img), 0);

    QTemporaryDir fora;
    const QString gemeo = fora.filePath(QStringLiteral("fltPac_17.flt"));
    // The name fits no entry, but the bytes equal those of the b.flt in the patient folder. That
    // is the third of our entries, i + 2, and not the file of the same name beside the picture.
    tocar(gemeo, "filtro B de cima");
    EXPECT_EQ(escolherFiltro3d(e, gemeo, img), i + 2) << "the twin by its bytes";
    const QString semGemeo = fora.filePath(QStringLiteral("fltPac_18.flt"));
    tocar(semGemeo, "outro");
    EXPECT_EQ(escolherFiltro3d(e, semGemeo, img), -1);
    // A file above the bound is no twin, even with equal bytes.
    const QByteArray enorme(static_cast<int>(kLimiteGemeoFiltro) + 1, 'z');
    // The file is put into the picture's folder and the list is built again below; with the
    // earlier list `e` there would be no equal file to refuse and the -1 would prove nothing.
    tocar(p.em(QStringLiteral("Imagens/z.flt")), enorme);
    const QString gemeoEnorme = fora.filePath(QStringLiteral("fltPac_19.flt"));
    tocar(gemeoEnorme, enorme);
    EXPECT_EQ(escolherFiltro3d(listarFiltros3d(img), gemeoEnorme, img), -1);

    // In the dialog: no twin adds "Filtro salvo: %1", written back as it was.
    CPosicao r;
    copiarTextoLatin1(r.filtro3d, sizeof r.filtro3d, QStringLiteral("fltPac_18.flt"));
    ASSERT_TRUE(salvarPosicao(r, img + QStringLiteral(".ozpos")));
    CDesenho d;
    d.tipo = 10;
    d.texto = QStringLiteral("[avulsas]\\Imagens\\cap.png");
    ReportPropertiesDialog g(&d, p.paciente);
    auto* lista = achar<QComboBox>(&g, "ozraFilterList");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->currentText(), QStringLiteral("Filtro salvo: fltPac_18.flt"));
    EXPECT_EQ(lista->iconSize(), QSize(40, 40));
    // Saving must write the original text and not the label with "Filtro salvo: " in front, or the
    // name would change at every Save.
    g.aplicar();
    EXPECT_EQ(filtroUtf8(registroEmbutido(d)), QStringLiteral("fltPac_18.flt"));
}

TEST(DialogoPropriedadesOzra, NomeAcentuadoDoFiltroIdaEVolta) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    const QString img = p.em(QStringLiteral("Imagens/cap.png"));
    gravarImagem(img);
    const QString nome = QStringLiteral("Padr\u00e3o S\u00e3o Paulo.f3d");
    tocar(p.em(QStringLiteral("Imagens/") + nome), "filtro");
    CPosicao r;
    // Writes UTF-8 directly at offset 0 of the record, so it relies on `filtro3d` being the first
    // field of `CPosicao`. If the record's layout changes, this call has to change with it.
    ozra::binario::gravarTexto(reinterpret_cast<char*>(&r), 0, sizeof r.filtro3d, nome,
                               ozra::binario::Codificacao::Utf8);
    ASSERT_TRUE(salvarPosicao(r, img + QStringLiteral(".ozpos")));
    CDesenho d;
    d.tipo = 10;
    d.texto = QStringLiteral("[avulsas]\\Imagens\\cap.png");
    {
        // The dialog lives in its own block, so it is gone before the object is read and opened
        // again.
        ReportPropertiesDialog g(&d, p.paciente);
        auto* lista = achar<QComboBox>(&g, "ozraFilterList");
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->currentText(), QStringLiteral("Padr\u00e3o S\u00e3o Paulo"));
        g.aplicar();
    }
    const CPosicao e = registroEmbutido(d);
    // Together with the replacement character check below, this shows that the accented name was
    // stored whole as UTF-8: each ã takes two bytes.
    EXPECT_LE(qstrnlen(e.filtro3d, sizeof e.filtro3d), 49u);
    EXPECT_TRUE(QString::fromUtf8(e.filtro3d).endsWith(nome)) << e.filtro3d;
    EXPECT_FALSE(QString::fromUtf8(e.filtro3d).contains(QChar::ReplacementCharacter));
    ReportPropertiesDialog g2(&d, p.paciente);
    EXPECT_EQ(achar<QComboBox>(&g2, "ozraFilterList")->currentText(), QStringLiteral("Padr\u00e3o S\u00e3o Paulo"));

    // A name that fills the field is cut on a character boundary.
    const QString longo = QString(25, QChar(0x00e3)) + QStringLiteral(".f3d");  // 54 bytes
    tocar(p.em(QStringLiteral("Imagens/") + longo), "filtro longo");
    ReportPropertiesDialog g3(&d, p.paciente);
    auto* lista = achar<QComboBox>(&g3, "ozraFilterList");
    // Entries carry the full path as their data and the bare name as their text, so the long name
    // is looked up by its absolute path.
    lista->setCurrentIndex(lista->findData(QDir(p.em(QStringLiteral("Imagens"))).absoluteFilePath(longo)));
    g3.aplicar();
    const CPosicao cortado = registroEmbutido(d);
    const QByteArray bytes(cortado.filtro3d, static_cast<int>(qstrnlen(cortado.filtro3d, sizeof cortado.filtro3d)));
    // 25 characters of two bytes plus ".f3d" make 54 bytes. A cut at 49 would split the 25th
    // character, so it moves back to 48, which is 24 whole characters. The text starting with ã
    // also shows that the name was stored without its folder.
    EXPECT_EQ(bytes.size(), 48);
    EXPECT_EQ(QString::fromUtf8(bytes), QString(24, QChar(0x00e3)));
}

TEST(DialogoPropriedadesOzra, CaminhoNaoResolvidoEEstadoAusente) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    CDesenho d;
    d.tipo = 10;
    d.texto = QStringLiteral("sumiu/nada.png");
    CPosicao r;
    // A record is embedded although the picture path leads nowhere. The tab still uses the record,
    // but the status speaks of the path, because that is what the user has to put right.
    writeEmbeddedViewState(&d, &r);
    ReportPropertiesDialog g(&d, p.paciente);
    EXPECT_TRUE(g.estadoCaptura().embedded);
    EXPECT_EQ(achar<QLabel>(&g, "ozraStatus")->text(),
              QStringLiteral("Imagem sem caminho resolvido. O sidecar .ozpos sera criado apenas quando o caminho da "
                             "imagem for valido."));
    EXPECT_FALSE(achar<QCheckBox>(&g, "ozraApplyFilter")->isEnabled());

    CPosicao vazio;
    // The opposite case: the picture exists but has neither a state file nor an embedded record.
    // The status text and the disabled filter box have to reflect that.
    Captura cap(vazio, false);
    ReportPropertiesDialog g2(&cap.objeto, cap.paciente);
    EXPECT_EQ(
        achar<QLabel>(&g2, "ozraStatus")->text(),
        QStringLiteral("Sidecar nao encontrado. Ao salvar, o estado OzraDx sera gravado no quadro do relatorio."));
    EXPECT_FALSE(achar<QCheckBox>(&g2, "ozraApplyFilter")->isEnabled());
    g2.aplicar();
    EXPECT_FALSE(QFileInfo::exists(cap.imagem + QStringLiteral(".ozpos"))) << "the tab never writes a state file";
    // Both spellings of the name are checked: the suffix added to cap3d.png, as in the line above,
    // and the extension replaced.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(cap.imagem).absolutePath() + QStringLiteral("/cap3d.ozpos")));
}

TEST(DialogoPropriedades, AbasDaCaptura3dEmPortuguesEIngles) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor");
    QDir().mkpath(pasta);
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        // The language is set before the dialog is built, since its texts are made then, and it
        // lasts for one round of the loop.
        Idioma lingua(QString::fromLatin1(idioma));
        CPosicao r;
        r.Cropx2 = 40;
        r.Cropy2 = 40;
        Captura cap(r);
        // Placed beside the picture before the dialog is built, because the list of filters is
        // filled at that moment.
        tocar(QFileInfo(cap.imagem).absolutePath() + QStringLiteral("/Osso.flt"), "filtro");
        cap.objeto.cor = static_cast<std::int32_t>(qRgb(0, 160, 0));
        ReportPropertiesDialog g(&cap.objeto, cap.paciente);
        // Drawn without being shown: a dialog shown on a server without a
        // window manager warns.
        g.layout()->activate();
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        EXPECT_EQ(g.windowTitle(), pt ? QStringLiteral("Propriedades - imagem") : QStringLiteral("Properties - image"));
        EXPECT_EQ(achar<QPushButton>(&g, "propertiesSave")->text(),
                  pt ? QStringLiteral("Salvar") : QStringLiteral("Save"));
        EXPECT_EQ(achar<QComboBox>(&g, "ozraFilterList")->itemText(0),
                  pt ? QStringLiteral("Sem Filtro") : QStringLiteral("No Filter"));
        g.abas()->setCurrentIndex(0);
        // Lets pending layout and polish events run after the tab change, so the grabbed picture
        // shows the finished tab.
        QCoreApplication::processEvents();
        const QImage geral = g.grab().toImage();
        // The colour button shows the object's colour (the style lightens
        // it a little).
        auto* botao = achar<QPushButton>(&g, "propColor");
        // The button's centre is in logical pixels while the grabbed image is in device pixels,
        // hence the factor. With a ratio of 2, the point 50, 20 is read at 100, 40.
        const QColor c = geral.pixelColor(botao->mapTo(&g, botao->rect().center()) * geral.devicePixelRatio());
        // A margin of 80 over red and blue instead of an exact colour: it leaves room for the
        // style's shading of 0, 160, 0 and still fails for a grey button.
        EXPECT_TRUE(c.green() > c.red() + 80 && c.green() > c.blue() + 80) << cor(c);
        EXPECT_TRUE(geral.save(pasta + QStringLiteral("/propriedades-geral-%1.png").arg(QLatin1String(idioma))));
        g.abas()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        // `isHidden` is asked and not `isVisible`, which would be false for every child because
        // the dialog itself is never shown.
        EXPECT_FALSE(achar<QLabel>(&g, "ozraStatus")->isHidden());
        EXPECT_TRUE(g.grab().save(pasta + QStringLiteral("/propriedades-ozradx-%1.png").arg(QLatin1String(idioma))));
    }
}

namespace {

/// A host window with the main window's slot.
class HospedeiroOzra : public QWidget {
    Q_OBJECT

public:
    QStringList abertas;
    QByteArray estadoAoAbrir;
public slots:
    // The editor is given a plain `QWidget`, so the slot is reached by name through the
    // meta-object: its name and its `QString` parameter have to stay as they are. It reads the
    // state file at the moment of the call, to show what the host would find on disk.
    void abrirImagemNoOzraDx(QString caminho) {
        abertas << caminho;
        QFile f(caminho + QStringLiteral(".ozpos"));
        if (f.open(QIODevice::ReadOnly)) estadoAoAbrir = f.readAll();
    }
};

// A file that cannot be opened gives an empty array, so comparing the result with a record's bytes
// also fails when the file is absent.
QByteArray lerTudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PrepararNoOzra, AsTresCaixasEOEstadoReescrito) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    EditorTeste t;
    const QString img = QDir(t.paciente).filePath(QStringLiteral("Imagens/cap.png"));
    gravarImagem(img);
    const QString estado = img + QStringLiteral(".ozpos");
    CPosicao velho;
    // The old and the new record differ in layout, so the bytes on disk tell which of them was
    // written last.
    velho.disposicao = 3;
    ASSERT_TRUE(salvarPosicao(velho, estado));

    CPosicao novo;
    novo.disposicao = 5;
    copiarTextoLatin1(novo.filtro3d, sizeof novo.filtro3d, QStringLiteral("Osso.flt"));
    // The report in the window, its picture selected, opened for `host`.
    const auto abrirCom = [&](QWidget* host) {
        // Builds a new page for each host, because the report is handed to the window every time.
        // The new record is embedded in the object, while the file beside the picture still holds
        // the old one.
        CPaginaImpressao* doc = paginaComQuadro();
        CDesenho* objeto = novoObjeto(10, 20, 20, 220, 160, QStringLiteral("[avulsas]\\Imagens\\cap.png"));
        writeEmbeddedViewState(objeto, &novo);
        doc->desenhos << objeto;
        ReportEditorRequest pedido = t.pedido();
        pedido.parentWidget = host;
        t.janela->setReport(doc, pedido);
        t.janela->canvas()->selectObject(1);
    };
    // The messages accumulate over the whole test, so the counts below run 1, 2, 3 and do not
    // start again for each host.
    const auto mensagens = [&t] { return t.roteiro.roteiro.mostradas.size(); };
    const auto ultima = [&t] { return t.roteiro.roteiro.mostradas.last().texto; };

    // No host: a window the slide editor opened.
    abrirCom(nullptr);
    // The empty path is refused before the host is looked at: the window has no host here either,
    // yet the message is about the path.
    t.janela->openImageInOzra(QString());
    ASSERT_EQ(mensagens(), 1);
    EXPECT_EQ(ultima(), QStringLiteral("A imagem selecionada nao possui caminho valido para abrir no OzraDx."));
    EXPECT_EQ(t.roteiro.roteiro.mostradas.last().titulo, QStringLiteral("Editor de Relatorios"));
    t.janela->openImageInOzra(img);
    ASSERT_EQ(mensagens(), 2);
    EXPECT_EQ(ultima(), QStringLiteral("Este editor nao esta conectado a uma instancia do OzraDx."));
    EXPECT_EQ(lerTudo(estado), velho.paraBytes()) << "nothing written without a host";

    // A host without the slot: the refusal told.
    QWidget semSlot;
    abrirCom(&semSlot);
    t.janela->openImageInOzra(img);
    ASSERT_EQ(mensagens(), 3);
    EXPECT_EQ(ultima(), QStringLiteral("A instancia atual do OzraDx nao oferece a acao 'Preparar no OzraDx'."));

    // The host with the slot: the file is rewritten before the queued call.
    ASSERT_TRUE(salvarPosicao(velho, estado));
    // The old record has just been saved again, so the rewrite checked below must come from this
    // call and not from the refused one above.
    HospedeiroOzra host;
    abrirCom(&host);
    t.janela->openImageInOzra(img);
    EXPECT_EQ(mensagens(), 3);
    // The file is already the new one although the host has not been called: the write happens
    // inside the call, and the slot runs when events are processed. In the other order the host
    // would load the old state.
    EXPECT_EQ(lerTudo(estado), novo.paraBytes());
    EXPECT_TRUE(host.abertas.isEmpty()) << "queued";
    QCoreApplication::processEvents();
    EXPECT_EQ(host.abertas, QStringList{img});
    EXPECT_EQ(host.estadoAoAbrir, novo.paraBytes());
}

TEST(PrepararNoOzra, CopiaDoModeloEGravacaoQueFalha) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    Pasta p;
    const QString img = p.em(QStringLiteral("Imagens/cap.png"));
    gravarImagem(img);
    const QString estado = img + QStringLiteral(".ozpos");
    CPosicao proprio;
    // Every record in this test has its own layout number, 1, 2, 6 or 9, so a comparison of bytes
    // shows exactly which source ended up beside the picture.
    proprio.disposicao = 1;
    ASSERT_TRUE(salvarPosicao(proprio, estado));
    CPosicao modelo;
    modelo.disposicao = 2;
    const QString arquivoModelo = p.em(QStringLiteral("rep/ozpos_template/cap_tpl_1_0.ozpos"));
    QDir().mkpath(QFileInfo(arquivoModelo).absolutePath());
    ASSERT_TRUE(salvarPosicao(modelo, arquivoModelo));

    CDesenho d;
    d.tipo = 10;
    // The tag names the template through the same "[avulsas]\" prefix as a picture path, so it is
    // resolved against the patient folder.
    d.tag = QStringLiteral("OZ_TEMPLATE_SIDECAR=[avulsas]\\rep\\ozpos_template\\cap_tpl_1_0.ozpos");
    QString erro;
    EXPECT_TRUE(prepararEstadoNoOzra(&d, img, p.paciente, &erro)) << erro.toStdString();
    EXPECT_EQ(lerTudo(estado), modelo.paraBytes()) << "the template replaces the picture's own by copy";

    // The picture must exist for a state file to be written beside it.
    EXPECT_FALSE(prepararEstadoNoOzra(&d, p.em(QStringLiteral("Imagens/nao.png")), p.paciente, &erro));
    // A refused call must leave nothing behind, under either spelling of the state file's name.
    EXPECT_FALSE(QFileInfo::exists(p.em(QStringLiteral("Imagens/nao.png.ozpos"))));
    EXPECT_FALSE(QFileInfo::exists(p.em(QStringLiteral("Imagens/nao.ozpos"))));

    // A full disk: the copy of another template, then the embedded record,
    // fail after the old file could have been removed; it stays whole.
    CPosicao outroModelo;
    outroModelo.disposicao = 6;
    const QString arquivoOutro = p.em(QStringLiteral("rep/ozpos_template/cap_tpl_2_0.ozpos"));
    ASSERT_TRUE(salvarPosicao(outroModelo, arquivoOutro));
    // Both objects are copies of `d`. The second keeps the first template's tag beside its
    // embedded record, so the two failing calls take different ways of writing: a file copy and a
    // record from memory.
    CDesenho comOutro = d;
    comOutro.tag = QStringLiteral("OZ_TEMPLATE_SIDECAR=[avulsas]\\rep\\ozpos_template\\cap_tpl_2_0.ozpos");
    CPosicao embutido;
    embutido.disposicao = 9;
    CDesenho comEmbutido = d;
    writeEmbeddedViewState(&comEmbutido, &embutido);
    {
        // The limit is in force for this block alone. The file is compared after it ends, so that
        // reading and the later writes are not affected.
        LimiteGravacao disco(100);
        EXPECT_FALSE(prepararEstadoNoOzra(&comOutro, img, p.paciente, &erro));
        EXPECT_FALSE(prepararEstadoNoOzra(&comEmbutido, img, p.paciente, &erro));
    }
    EXPECT_EQ(lerTudo(estado), modelo.paraBytes());

    // A read-only folder: told, and the old file stays whole.
    writeEmbeddedViewState(&d, &embutido);
    {
        PastaSomenteLeitura travada(QFileInfo(img).absolutePath());
        // Where the folder stays writable the failure cannot be produced. The skip leaves the
        // whole test, including the successful write at its end; the checks above have already
        // run.
        if (!travada.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
        // `erro` may still hold the text of the failures above, so it is emptied first; otherwise
        // the check that a message was given would prove nothing.
        erro.clear();
        EXPECT_FALSE(prepararEstadoNoOzra(&d, img, p.paciente, &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(lerTudo(estado), modelo.paraBytes());
    }
    // The same call succeeds once the folder is open again, so the failure came from the folder
    // and left nothing in the way. The object has both a template tag and an embedded record, and
    // the embedded one is written.
    EXPECT_TRUE(prepararEstadoNoOzra(&d, img, p.paciente, &erro));
    EXPECT_EQ(lerTudo(estado), embutido.paraBytes());
}

TEST(PrepararNoOzra, GravacaoQueFalhaPelaJanelaEAvisadaENaoAbre) {
    aplicacao();
    const Idioma lingua(QStringLiteral("pt-BR"));
    EditorTeste t;
    const QString img = QDir(t.paciente).filePath(QStringLiteral("Imagens/cap.png"));
    gravarImagem(img);
    CPosicao velho;
    ASSERT_TRUE(salvarPosicao(velho, img + QStringLiteral(".ozpos")));
    CPaginaImpressao* doc = paginaComQuadro();
    CDesenho* objeto = novoObjeto(10, 20, 20, 220, 160, QStringLiteral("[avulsas]\\Imagens\\cap.png"));
    CPosicao novo;
    // Makes the new record differ from the default one on disk, so the last check can tell whether
    // the file was replaced.
    novo.disposicao = 5;
    writeEmbeddedViewState(objeto, &novo);
    doc->desenhos << objeto;
    HospedeiroOzra host;
    ReportEditorRequest pedido = t.pedido();
    pedido.parentWidget = &host;
    t.janela->setReport(doc, pedido);
    t.janela->canvas()->selectObject(1);
    // Closed after the picture and the state file are in place. It is declared after the editor,
    // so it is released first and the folder is open again when the editor's own files are cleaned
    // up.
    PastaSomenteLeitura travada(QFileInfo(img).absolutePath());
    if (!travada.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
    t.janela->openImageInOzra(img);
    // The host's slot is called through the event queue, so the queue has to be run before its
    // empty list means that no call was made.
    QCoreApplication::processEvents();
    ASSERT_EQ(t.roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(t.roteiro.roteiro.mostradas[0].icone, CInteracaoUsuario::Icone::Aviso);
    EXPECT_TRUE(t.roteiro.roteiro.mostradas[0].texto.startsWith(
        QStringLiteral("Nao foi possivel gravar o estado da imagem para o OzraDx")));
    EXPECT_TRUE(host.abertas.isEmpty());
    EXPECT_EQ(lerTudo(img + QStringLiteral(".ozpos")), velho.paraBytes());
}

#include "TesteDialogoPropriedades.moc"

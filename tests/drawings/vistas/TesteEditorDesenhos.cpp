// The drawing editor on an axial slice view of the phantom: tool kinds,
// creation styles, hit test, selection cycle, undo and redo, deleting, and
// the free functions the painter shares with it.
#include "VistaDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CFases.h"
#include "support/OuvinteVazio.h"

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

/// Sets a setting of the settings object for the test's life.
class Idioma {
public:
    // The old code is saved in the initialiser, before the body overwrites it. Each object
    // restores what it found, so nested or successive uses unwind in the right order.
    explicit Idioma(const QString& codigo) : m_antes(configuracaoGlobal()->idioma) {
        configuracaoGlobal()->idioma = codigo;
    }
    ~Idioma() { configuracaoGlobal()->idioma = m_antes; }

private:
    QString m_antes;
};

/// The world point shown at display (px, py) of the view.
void mundo(const VistaDesenhos& t, double px, double py, double saida[3]) {
    double w[4] = {0, 0, 0, 1};
    const PontoTela ref = t.tela(0, 0);
    (void)ref;
    t.v->renderer->SetDisplayPoint(px, py, 0);
    t.v->renderer->DisplayToWorld();
    t.v->renderer->GetWorldPoint(w);
    // The renderer gives homogeneous coordinates, which become millimetres only after the division
    // by the fourth one.
    saida[0] = w[0] / w[3];
    saida[1] = w[1] / w[3];
    saida[2] = t.corte();
}

}  // namespace

TEST(EditorDesenhos, ToolsGiveTheirDrawingKinds) {
    CEditorDesenhos editor;
    const struct {
        int ferramenta, tipo;
    } casos[] = {{1, 3}, {4, 12}, {5, 4}, {6, 15}, {8, 2}, {14, 5}, {15, 7}, {16, 17}, {0, 0}, {2, 0}, {9, 0}};
    for (const auto& c : casos) EXPECT_EQ(editor.tipoPorFerramenta(c.ferramenta), c.tipo) << c.ferramenta;
    // A pending kind replaces the result of tool 15 only (7 becomes 9). Tool 5 still gives 4.
    editor.tipoPendente = 9;
    EXPECT_EQ(editor.tipoPorFerramenta(15), 9);
    EXPECT_EQ(editor.tipoPorFerramenta(5), 4);
}

TEST(EditorDesenhos, TheTextToolWithAPendingStampTakesTheTextStyleAndTheTag) {
    CEditorDesenhos editor;
    editor.tipoPendente = 9;
    editor.tagPendente = QStringLiteral("implante");
    // The general colour differs from the text style's colour, so the check on cor below tells
    // which of the two the drawing took.
    editor.cor = 0x00ff00;
    // The font name comes padded and in capitals; it is stored as "Courier New" because the style
    // goes through the family normalisation.
    editor.setEstiloTexto(14, true, true, false, 0x0000ff, QStringLiteral(" COURIER "));
    const int tipo = editor.tipoPorFerramenta(15);
    // The styles and the pending values are read while the drawing is made, so they must be set
    // before this call.
    editor.iniciarDesenho(tipo);
    editor.setPosicaoInicial(1, 2, 3, tipo, 3, 31);
    ASSERT_NE(editor.desenhoAtual, nullptr);
    const CDesenho& d = *editor.desenhoAtual;
    EXPECT_EQ(d.tipo, 9);
    EXPECT_EQ(d.tag, QStringLiteral("implante"));
    EXPECT_FLOAT_EQ(d.tamanhoFonte, 14);
    EXPECT_TRUE(d.negrito);
    EXPECT_TRUE(d.italico);
    EXPECT_FALSE(d.sombra);
    EXPECT_EQ(d.cor, 0x0000ff);
    EXPECT_EQ(d.fonte, QStringLiteral("Courier New"));
}

TEST(EditorDesenhos, ArrowsTakeTheArrowStyleWithItsFloors) {
    CEditorDesenhos editor;
    // Both zeros are below the floors: the thickness becomes 1 and the font size 11. The colour
    // and the font are still taken from the call.
    editor.setEstiloSeta(0, 0x123456, 0, true, false, true, QStringLiteral("georgia"));
    editor.iniciarDesenho(4);
    const CDesenho& d = *editor.desenhoAtual;
    EXPECT_EQ(d.espessura, 1);
    EXPECT_EQ(d.cor, 0x123456);
    EXPECT_FLOAT_EQ(d.tamanhoFonte, 11);
    EXPECT_EQ(d.fonte, QStringLiteral("Georgia"));
}

TEST(EditorDesenhos, MeasurementsCycleThroughTheProfilesColours) {
    VistaDesenhos t;
    // Each start of a measurement takes the next colour, so the fourth of them is back at the
    // first.
    t.medida.cores = {0x110000, 0x220000, 0x330000};
    t.medida.espLinha = 2.7;
    t.medida.haste = 3;
    t.medida.casas = 2;
    t.medida.sufixo = QStringLiteral("mm");
    QList<int> cores;
    for (int i = 0; i < 4; ++i) {
        t.editor->iniciarDesenho(3);
        cores << t.editor->desenhoAtual->cor;
    }
    EXPECT_EQ(cores, (QList<int>{0x110000, 0x220000, 0x330000, 0x110000}));
    const CDesenho& d = *t.editor->desenhoAtual;
    // The profile's line width of 2.7 is cut to a whole number, not rounded to 3.
    EXPECT_EQ(d.espessura, 2);
    EXPECT_DOUBLE_EQ(d.Haste, 3);
    EXPECT_EQ(d.CasasDecimais, 2);
    EXPECT_FLOAT_EQ(d.tamanhoFonte, 11);  // the profile's 0 size
    EXPECT_EQ(d.Sufixo, QStringLiteral("mm"));

    // With no colours to cycle through, the editor's own colour is used.
    t.medida.cores.clear();
    t.editor->cor = 0x00ff00;
    t.editor->iniciarDesenho(3);
    EXPECT_EQ(t.editor->desenhoAtual->cor, 0x00ff00);

    // A profile without a suffix, as the "0,00mm" default is, still gives
    // distances their unit; a degree profile keeps its sign.
    const struct {
        QString sufixo, rotulo;
    } casos[] = {{QString(), QStringLiteral("mm")},
                 {QStringLiteral("  "), QStringLiteral("mm")},
                 {QString::fromUtf8("\xc2\xb0"), QString::fromUtf8("\xc2\xb0")},
                 {QStringLiteral("cm"), QStringLiteral("cm")}};
    for (const auto& c : casos) {
        // The profile is read anew at each start, so a changed suffix reaches the next drawing
        // without any reset.
        t.medida.sufixo = c.sufixo;
        t.editor->iniciarDesenho(3);
        EXPECT_EQ(t.editor->desenhoAtual->Sufixo, c.rotulo) << c.sufixo.toStdString();
    }
}

TEST(EditorDesenhos, ADrawingBeyondATenthOfAMillimetreIsNotHit) {
    VistaDesenhos t;
    const double z = t.corte();
    const struct {
        double desvio;
        bool acerta;
    } casos[] = {{0, true}, {0.1, true}, {-0.1, true}, {0.11, false}, {-0.2, false}};
    for (const auto& c : casos) {
        // Without clearing, a line from an earlier round that lies within the limit would answer
        // the pick and hide a miss.
        t.editor->limparDesenhos();
        CDesenho* d = t.adicionar(2, 20, 20, 40, 40);
        // The limit applies to corte and includes 0.1 itself: a shift of 0.1 either way is hit,
        // 0.11 is not. The pick point (30, 30) is the middle of the line, so only the shift can
        // decide.
        d->corte = z + c.desvio;
        EXPECT_EQ(t.editor->selecionarDesenho(30, 30, z, 3, z, t.v->renderer, -1), c.acerta) << c.desvio;
        // After a miss no drawing may stay current.
        EXPECT_EQ(t.editor->desenhoAtual, c.acerta ? d : nullptr);
    }
}

TEST(EditorDesenhos, HitPartsAndTheirPrecedence) {
    VistaDesenhos t;
    const double z = t.corte();
    // Two lines with their first points at the same place: the later wins.
    CDesenho* a = t.adicionar(2, 20, 20, 40, 20);
    CDesenho* b = t.adicionar(2, 20, 20, 20, 40);
    ASSERT_TRUE(t.editor->selecionarDesenho(20, 20, z, 3, z, t.v->renderer, -1));
    EXPECT_EQ(t.editor->desenhoAtual, b);
    // The part tells what was grabbed: 1 the first point, 0 the body and, for a measurement, 3 the
    // label.
    EXPECT_EQ(t.editor->parteSelecionada, 1);
    // The body of the first line.
    ASSERT_TRUE(t.editor->selecionarDesenho(32, 20, z, 3, z, t.v->renderer, -1));
    EXPECT_EQ(t.editor->desenhoAtual, a);
    EXPECT_EQ(t.editor->parteSelecionada, 0);
    // The kind filter.
    EXPECT_FALSE(t.editor->selecionarDesenho(20, 20, z, 3, z, t.v->renderer, 3));
    // Another pane.
    EXPECT_FALSE(t.editor->selecionarDesenho(20, 20, z, 2, z, t.v->renderer, -1));
    // Without a renderer and without a current view.
    EXPECT_FALSE(t.editor->selecionarDesenho(20, 20, z, 3, z, nullptr, -1));
}

TEST(EditorDesenhos, AMeasurementLabelWinsOverANearerEndPoint) {
    VistaDesenhos t;
    const double z = t.corte();
    CDesenho* m = t.adicionar(3, 30, 30, 45, 30);
    m->tamanhoFonte = 11;
    m->lnkX = 24;
    m->lnkY = 44;
    m->lnkZ = z;
    // A line ending right at the label's anchor.
    CDesenho* l = t.adicionar(2, 10, 50, 24, 44);
    const PontoTela ancora = t.tela(24, 44);
    double p[3];
    // The press is 4 pixels right of the anchor and 3 above it, so it is 5 pixels from the line's
    // end point. The same 4 and 3 have to come back as the grab offset, which is kept in pixels.
    mundo(t, ancora.x + 4, ancora.y + 3, p);
    ASSERT_TRUE(t.editor->selecionarDesenho(p[0], p[1], z, 3, z, t.v->renderer, -1));
    EXPECT_EQ(t.editor->desenhoAtual, m);
    EXPECT_EQ(t.editor->parteSelecionada, 3);
    EXPECT_NEAR(t.editor->deslocamentoRotulo[0], 4, 0.5);
    EXPECT_NEAR(t.editor->deslocamentoRotulo[1], 3, 0.5);
    (void)l;

    // Moving the label keeps the grab offset.
    const PontoTela alvo = t.tela(15, 15);
    double q[3];
    mundo(t, alvo.x + 4, alvo.y + 3, q);
    // The pointer goes to the target plus the same offset, so the anchor must land on the target
    // itself. Without the stored offset the label would jump to the pointer.
    t.editor->moverTextoMedida(q[0], q[1], z, t.v->renderer);
    const PontoTela nova = t.tela(m->lnkX, m->lnkY);
    EXPECT_NEAR(nova.x, alvo.x, 0.5);
    EXPECT_NEAR(nova.y, alvo.y, 0.5);
}

TEST(EditorDesenhos, ANegativeThirdPointIsSetForTheHitTest) {
    VistaDesenhos t;
    const double z = t.corte();
    CDesenho* m = t.adicionar(3, 30, 30, 45, 30);
    m->tamanhoFonte = 11;
    // A third point below zero is a real position and must not be taken for one that has not been
    // placed yet.
    m->lnkX = -2;
    m->lnkY = 40;
    m->lnkZ = z;
    const PontoTela ancora = t.tela(-2, 40);
    double p[3];
    mundo(t, ancora.x + 2, ancora.y + 2, p);
    ASSERT_TRUE(t.editor->selecionarDesenho(p[0], p[1], z, 3, z, t.v->renderer, -1));
    EXPECT_EQ(t.editor->parteSelecionada, 3);
}

TEST(EditorDesenhos, TheSecondPassFindsADrawingOfAnotherGroupOrPhase) {
    VistaDesenhos t;
    const double z = t.corte();
    CFases fase;
    fase.numero = 7;
    t.e.estudo.faseAtual = &fase;
    // The phase is compared only with this switch on. A drawing is then visible if its phase is 7,
    // the current one, and its group matches index 2 or is "0".
    t.editor->separarPorFase = true;
    t.editor->indiceFaseVisivel = 2;
    CDesenho* outroGrupo = t.adicionar(2, 20, 20, 40, 20);
    outroGrupo->grupoVisivel = QStringLiteral("5");
    CDesenho* outraFase = t.adicionar(2, 20, 40, 40, 40);
    outraFase->Fase = 3;
    // This line passes both filters but lies 10 mm from each of the picks below. The first pass
    // therefore finds nothing there, and the second, which ignores group and phase, gives the
    // hidden drawing.
    CDesenho* visivel = t.adicionar(2, 20, 30, 40, 30);
    visivel->grupoVisivel = QStringLiteral("0");
    visivel->Fase = 7;
    EXPECT_TRUE(t.editor->grupoVisivel(*visivel));
    EXPECT_FALSE(t.editor->grupoVisivel(*outroGrupo));
    EXPECT_FALSE(t.editor->faseVisivel(*outraFase));
    ASSERT_TRUE(t.editor->selecionarDesenho(30, 20, z, 3, z, t.v->renderer, -1));
    EXPECT_EQ(t.editor->desenhoAtual, outroGrupo);
    ASSERT_TRUE(t.editor->selecionarDesenho(30, 40, z, 3, z, t.v->renderer, -1));
    EXPECT_EQ(t.editor->desenhoAtual, outraFase);
    // "0" is visible with every visible phase index.
    for (int i : {0, 1, 9}) {
        t.editor->indiceFaseVisivel = i;
        EXPECT_TRUE(t.editor->grupoVisivel(*visivel)) << i;
    }
    // The phase is a local declared after the scene and is destroyed before it, so the study must
    // not keep the pointer.
    t.e.estudo.faseAtual = nullptr;
}

TEST(EditorDesenhos, TabCyclesThroughTheVisibleDrawingsOfThePane) {
    VistaDesenhos t;
    CDesenho* a = t.adicionar(2, 10, 10, 20, 10);
    CDesenho* b = t.adicionar(2, 10, 20, 20, 20);
    CDesenho* outro = t.adicionar(2, 10, 25, 20, 25);
    // Being in pane 1, this drawing is left out of the cycle of pane 3.
    outro->lado = 1;
    CDesenho* c = t.adicionar(2, 10, 30, 20, 30);
    QList<CDesenho*> vistos;
    for (int i = 0; i < 4; ++i) {
        t.editor->selecionarProximo(3);
        vistos << t.editor->desenhoAtual;
    }
    // The cycle follows the list order: from b it skips the drawing of the other pane, reaches c
    // and wraps round to a.
    EXPECT_EQ(vistos, (QList<CDesenho*>{b, c, a, b}));
    t.editor->desenhoAtual = outro;
    // From a drawing outside the pane the cycle restarts at the pane's first one, a, and not at c,
    // which comes next in the list.
    t.editor->selecionarProximo(3);
    EXPECT_EQ(t.editor->desenhoAtual, a);
}

TEST(EditorDesenhos, UndoKeepsThirtySnapshotsAndANewPushEmptiesRedo) {
    CEditorDesenhos editor;
    for (int i = 0; i < 31; ++i) {
        editor.iniciarDesenho(2);  // pushes the list before this drawing
        editor.desenhoAtual->x = i;
    }
    // 31 pushes against a limit of 30: the oldest is dropped for the newest.
    EXPECT_EQ(editor.pilhaDesfazer.size(), 30);
    // The oldest snapshot (the empty list) is gone: the oldest left holds one.
    EXPECT_EQ(editor.pilhaDesfazer.first().size(), 1);
    ASSERT_TRUE(editor.desfazer());
    EXPECT_EQ(editor.desenhos.size(), 30);
    // Undo replaces the list's contents, so a current drawing from before could point at something
    // no longer in it.
    EXPECT_EQ(editor.desenhoAtual, nullptr);
    ASSERT_TRUE(editor.desfazer());
    EXPECT_EQ(editor.desenhos.size(), 29);
    ASSERT_TRUE(editor.refazer());
    EXPECT_EQ(editor.desenhos.size(), 30);
    // The drawings were numbered from 0, so the last of 30 carries 29. This shows that redo brings
    // back the contents and not just the count.
    EXPECT_DOUBLE_EQ(editor.desenhos.last()->x, 29);
    // Two undos put two states on the redo stack and one redo took one back.
    EXPECT_EQ(editor.pilhaRefazer.size(), 1);
    editor.guardarDesfazer();
    EXPECT_TRUE(editor.pilhaRefazer.isEmpty());
    EXPECT_FALSE(editor.refazer());
    while (editor.desfazer()) {
    }
    // Undoing to the end stops at one drawing, because the snapshot of the empty list was the one
    // dropped.
    EXPECT_EQ(editor.desenhos.size(), 1);
    EXPECT_FALSE(editor.desfazer());
}

TEST(EditorDesenhos, DeletingAsksForThePaneAndCanBeUndone) {
    VistaDesenhos t;
    CDesenho* d = t.adicionar(2, 10, 10, 20, 10);
    t.editor->desenhoAtual = d;
    t.e.estudo.alterado = false;
    // The drawing is in pane 3, so a delete for pane 1 must leave the list alone and must not mark
    // the study as changed.
    t.editor->excluirDesenhoSelecionado(1);
    EXPECT_EQ(t.editor->desenhos.size(), 1);
    EXPECT_FALSE(t.e.estudo.alterado);
    t.editor->excluirDesenhoSelecionado(3);
    EXPECT_TRUE(t.editor->desenhos.isEmpty());
    EXPECT_EQ(t.editor->desenhoAtual, nullptr);
    EXPECT_TRUE(t.e.estudo.alterado);
    ASSERT_TRUE(t.editor->desfazer());
    ASSERT_EQ(t.editor->desenhos.size(), 1);
    // The restored drawing is recognised by its coordinate and not by d, since undo need not give
    // back the same object.
    EXPECT_DOUBLE_EQ(t.editor->desenhos.first()->x2, 20);
}

TEST(EditorDesenhos, DeletingTellsTheWindowOfItsSpokenReportAndItsFindingTag) {
    struct Ouvinte : OuvinteVazio {
        CVolumeCTR* estudo = nullptr;
        QStringList avisos;
        void objetoAdicionado(int tipo, int id) override {
            // The tag is read inside the call because the study holds it only for the length of
            // the notice; afterwards it is empty again.
            avisos << QStringLiteral("%1:%2:%3").arg(tipo).arg(id).arg(estudo->tagRemovida);
        }
    } ouvinte;
    VistaDesenhos t;
    ouvinte.estudo = &t.e.estudo;
    IEventListener* antes = t.e.estudo.listener;
    t.e.estudo.listener = &ouvinte;
    CDesenho* d = t.adicionar(2, 10, 10, 20, 10);
    d->IdOrigemLaudoFalado = 7;
    d->tag = QStringLiteral("  Carie 16 ");
    t.editor->desenhoAtual = d;
    t.editor->excluirDesenhoSelecionado(3);
    // The spoken report is told first, as type 8 with its id 7 and no tag. The finding follows as
    // type 10 with id 0, its tag trimmed of the spaces.
    EXPECT_EQ(ouvinte.avisos, (QStringList{"8:7:", "10:0:Carie 16"}));
    EXPECT_TRUE(t.e.estudo.tagRemovida.isEmpty());
    // A drawing of no report and no tag tells nothing.
    ouvinte.avisos.clear();
    t.editor->desenhoAtual = t.adicionar(2, 10, 10, 20, 10);
    t.editor->excluirDesenhoSelecionado(3);
    EXPECT_TRUE(ouvinte.avisos.isEmpty());
    t.e.estudo.listener = antes;
}

TEST(EditorDesenhos, TheCreationOrderOfTheInteractionStyles) {
    VistaDesenhos t;
    const double z = t.corte();
    // From here the calls come in the order an interaction style makes them: hit test, kind,
    // start, first position, an end equal to the start, the number, and then the end under the
    // pointer.
    ASSERT_FALSE(t.editor->selecionarDesenho(10, 10, z, 3, z, t.v->renderer, 3));
    const int tipo = t.editor->tipoPorFerramenta(8);
    t.editor->iniciarDesenho(tipo);
    t.editor->setPosicaoInicial(10, 10, z, tipo, 3, z);
    t.editor->setPosicaoFinal(10, 10, z);
    // The number becomes the drawing's visible group, "4", and that is what haDesenhoNoCorte
    // compares below. Pane and group must both match.
    t.editor->setTextoNumero(4);
    t.editor->setPosicaoFinal(30, 12, z);
    const CDesenho& d = *t.editor->desenhos.last();
    EXPECT_EQ(d.tipo, 2);
    EXPECT_EQ(d.lado, 3);
    EXPECT_DOUBLE_EQ(d.corte, z);
    EXPECT_EQ(d.grupoVisivel, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(d.x2, 30);
    EXPECT_EQ(t.editor->paraJson().size(), 1);
    EXPECT_TRUE(t.editor->haDesenhoNoCorte(3, 4));
    EXPECT_FALSE(t.editor->haDesenhoNoCorte(3, 5));
    EXPECT_FALSE(t.editor->haDesenhoNoCorte(1, 4));
    // A marked point of the pane counts, one of kind 6 does not.
    ListasPontos pontos;
    ListasPontos* antes = t.e.estudo.pontos;
    t.e.estudo.pontos = &pontos;
    RegistroPonto marca;
    marca.lado = 1;
    marca.tipo = 6;
    // The list holds the address of the local record, so changing its tipo later is seen at once.
    // The list is emptied and the study's own one put back before both locals go.
    pontos.lista1 << &marca;
    EXPECT_FALSE(t.editor->haDesenhoNoCorte(1, 4));
    marca.tipo = 2;
    EXPECT_TRUE(t.editor->haDesenhoNoCorte(1, 4));
    pontos.lista1.clear();
    t.e.estudo.pontos = antes;
}

TEST(EditorDesenhos, MeasurementTextsByLanguage) {
    CDesenho d;
    // The other coordinates stay at zero, so the distance is 12.346, which two decimals round to
    // 12.35.
    d.x2 = 12.346;
    d.CasasDecimais = 2;
    d.Sufixo = QStringLiteral("mm");
    {
        Idioma i(QStringLiteral("pt-BR"));
        EXPECT_EQ(textoMedida(d, false), QStringLiteral("12,35mm"));
    }
    // The separator is the one of the language the texts are in.
    {
        Idioma i(QStringLiteral("pt-br"));
        EXPECT_EQ(textoMedida(d, false), QStringLiteral("12,35mm"));
    }
    // The language code is compared with its case: "pt-BR" and "pt-br" give a comma, but "PT-BR"
    // gives a point like the others.
    for (const char* ingles : {"en-US", "PT-BR", "ar-SA"}) {
        // The braces are needed: with round brackets this line would declare a function that takes
        // a parameter named ingles.
        Idioma i{QLatin1String(ingles)};
        EXPECT_EQ(textoMedida(d, false), QStringLiteral("12.35mm")) << ingles;
    }
    // The angle at the second point: a right angle.
    CDesenho a;
    // The first point is (10, 0), the second the origin and the third (0, 10), so the arms at the
    // second point are perpendicular. Without the angle flag the same drawing gives the distance
    // of its first two points, 10.
    a.x = 10;
    a.lnkY = 10;
    a.Sufixo = QString::fromUtf8("\xc2\xb0");
    a.CasasDecimais = 0;
    EXPECT_EQ(textoMedida(a, true), QString::fromUtf8("90\xc2\xb0"));
    EXPECT_EQ(textoMedida(a, false), QString::fromUtf8("10\xc2\xb0"));
}

TEST(EditorDesenhos, FontFamiliesAreNormalised) {
    const struct {
        const char* de;
        const char* para;
    } casos[] = {{"arial", "Arial"},         {" Times New Roman ", "Times New Roman"}, {"TREBUCHET MS", "Trebuchet MS"},
                 {"Courier", "Courier New"}, {"Liberation Times", "Times New Roman"},  {"", "Arial"},
                 {"Comic", "Arial"}};
    // Spaces and case are ignored, some names map to a related family, and an empty or unknown
    // name falls back to Arial.
    for (const auto& c : casos) EXPECT_EQ(normalizarFonte(QString::fromUtf8(c.de)), QString::fromUtf8(c.para)) << c.de;
}

TEST(EditorDesenhos, CopiesAreDeep) {
    CDesenho d;
    d.texto = QStringLiteral("a");
    d.filhos.resize(1);
    d.filhos[0].texto = QStringLiteral("filho");
    CDesenho* c = copiarDesenho(&d);
    // Changing the original's child after the copy shows whether the two share it.
    d.filhos[0].texto = QStringLiteral("mudou");
    EXPECT_EQ(c->filhos.at(0).texto, QStringLiteral("filho"));
    // The copy belongs to the caller. A null drawing gives null, so nothing has to be freed there.
    delete c;
    EXPECT_EQ(copiarDesenho(nullptr), nullptr);
}

TEST(EditorDesenhos, TheSetsDeleteCommandDeletesTheSelectedDrawingOfTheCurrentView) {
    VistaDesenhos t;
    CDesenho* d = t.adicionar(2, 10, 10, 20, 10);
    t.adicionar(2, 10, 20, 20, 20);
    t.e.cortes->setFerramenta(8);
    t.editor->desenhoAtual = d;
    // The command needs a current view to know the pane. Without one it does nothing, even though
    // a drawing is selected.
    t.e.cortes->removerUltimoItem();  // no current view yet
    EXPECT_EQ(t.editor->desenhos.size(), 2);
    t.e.cortes->corteClicado = t.v;
    t.e.cortes->removerUltimoItem();
    ASSERT_EQ(t.editor->desenhos.size(), 1);
    // The selected drawing is the first of the list, so the one left is the second, at y 20. The
    // command follows the selection and not the order of creation.
    EXPECT_DOUBLE_EQ(t.editor->desenhos.first()->y, 20);
    EXPECT_EQ(t.editor->desenhoAtual, nullptr);
    t.e.cortes->setFerramenta(0);
}

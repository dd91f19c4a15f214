// A finding of the catalogue armed as the drawing tool of a phantom study's
// slice views: the tool, the pending drawing kind, the text, the colours,
// the styles, the tag and the description context it leaves.
#include "../views/slices/EstudoVistas.h"

#include "drawings/CEditorDesenhos.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CDesenho.h"
#include "stores/CMedidaPropPST.h"
#include "stores/CRegiao.h"
#include "stores/MedidaProp.h"
#include "views/slices/CodigosFerramenta.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Three different colours, so a wrong source shows in the checks. With 0xFF in the top byte each
// is negative as an int: a set colour differs from an unset one by being non-zero, not by being
// positive.
constexpr int kCorEditor = static_cast<int>(0xFF102030);
constexpr int kCorAchado = static_cast<int>(0xFFAA0000);
constexpr int kCorLista = static_cast<int>(0xFF00BB00);

// A fresh study with its slice views. The editor pointer is borrowed from the views inside v, so
// it must not be used once this object is gone.
struct Vistas {
    Vistas() {
        ozra::teste::aplicacao();
        configuracaoGlobal()->pastaDados = ozra::teste::pastaPessoal() + QStringLiteral("/dados/");
        editor = v.cortes->editorDesenhos;
        // A known starting tool: a finding that arms no tool must leave the views on it.
        v.cortes->setFerramenta(kFerramentaNavegar);
    }
    ozra::teste::EstudoVistas v;
    CEditorDesenhos* editor = nullptr;
};

}  // namespace

TEST(FerramentaDescricao, ToolNamesGiveTheirCodes) {
    // Names are trimmed and compared without case, and an empty or unknown name gives -1. The
    // reference name is also taken without its accent. It shares code 15 with the text name; what
    // sets the two apart is the pending kind, 9 against 0, checked in the next test.
    const struct {
        const char* nome;
        int codigo;
    } casos[] = {
        {"", -1},
        {"  ", -1},
        {"nenhum", -1},
        {"Selecionar", -1},
        {"NONE", -1},
        {"referencia", 15},
        {"  Referência óssea  ", 15},
        {"REFERÊNCIA", 15},
        {"seta", 5},
        {"Seta dupla", 5},
        {"medida", 1},
        {"medida angular", -1},  // only the prefixes may be followed by more words
        {"Linha", 8},
        {"quadro", 14},
        {"retangulo", 14},
        {"texto", 15},
        {"Texto livre", -1},
        {"bezier", 4},
        {"curvas", 4},
        {"pincel", 4},
        {"borracha", -1},
    };
    for (const auto& c : casos) EXPECT_EQ(CVolumeCTR::codigoFerramenta(QString::fromUtf8(c.nome)), c.codigo) << c.nome;
}

TEST(FerramentaDescricao, AFindingArmsItsToolTextColoursStylesAndTag) {
    struct Caso {
        const char* nome;
        const char* ferramenta;
        int cor;
        // The first entry wins over cor unless it is 0. {kCorLista, kCorAchado} gives kCorLista,
        // while {0, kCorLista} falls back to cor and ignores the second entry.
        QList<qint32> cores;
        int espessura, tamanhoFonte;  // of the default tool row; 0 = unset
        bool sombra;
        bool comRegiao;
        int ferramentaEsperada;  // the slice views' tool after the arming
        int pendenteEsperado;    // the editor's pending drawing kind
        // With an empty list and cor 0 the editor's own colour stays, here kCorEditor. The same
        // value must reach the general, text and arrow colours.
        int corEsperada;
        // A row with 0 for both sizes comes out as thickness 3 and font 11; set sizes such as 2
        // and 14 pass unchanged.
        int espessuraEsperada, fonteEsperada;
        const char* textoEsperado;
    };
    const Caso casos[] = {
        {"reference arrow, more words",
         "Referência Periapical",
         kCorAchado,
         {},
         2,
         14,
         true,
         false,
         15,
         9,
         kCorAchado,
         2,
         14,
         "LP"},
        {"text in any case", "TEXTO", kCorAchado, {}, 0, 0, false, false, 15, 0, kCorAchado, 3, 11, "LP"},
        {"no tool", "nenhum", kCorAchado, {}, 5, 9, true, false, kFerramentaNavegar, 0, kCorAchado, 5, 9, "LP"},
        {"colour 0 without a list", "seta", 0, {}, 0, 0, false, false, 5, 0, kCorEditor, 3, 11, "LP"},
        {"a colour list's first entry",
         "linha",
         kCorAchado,
         {kCorLista, kCorAchado},
         0,
         0,
         false,
         false,
         8,
         0,
         kCorLista,
         3,
         11,
         "LP"},
        {"a colour list led by 0",
         "quadro",
         kCorAchado,
         {0, kCorLista},
         0,
         0,
         false,
         false,
         14,
         0,
         kCorAchado,
         3,
         11,
         "LP"},
        {"with a region", "texto", kCorAchado, {}, 0, 0, false, true, 15, 0, kCorAchado, 3, 11, "LP 36"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new study for each case, so that nothing armed by one case can satisfy the checks of
        // the next.
        Vistas w;
        CEditorDesenhos* e = w.editor;
        ASSERT_TRUE(e);
        e->cor = kCorEditor;
        e->tipoPendente = 0;
        w.v.estudo.contextoPendente = true;
        CDescricao d;
        d.referencia = QStringLiteral("LP");
        d.ferramentaPadrao = QString::fromUtf8(c.ferramenta);
        d.cor = c.cor;
        d.listaCores = c.cores;
        d.sombra = c.sombra;
        // The row carries the same tool name as the default tool, so its sizes are the ones the
        // arming picks up.
        CFerramentaDescricao linha;
        linha.ferramenta = d.ferramentaPadrao;
        linha.espessura = c.espessura;
        linha.tamanhoFonte = c.tamanhoFonte;
        d.ferramentas << linha;
        CRegiao r;
        // Only the short form goes into the text: the reference, a space and the abbreviation give
        // "LP 36".
        r.abreviado = QStringLiteral("36");
        r.nome = QStringLiteral("Primeiro molar inferior esquerdo");

        w.v.estudo.setFerramentaDescricao(&d, c.comRegiao ? &r : nullptr);

        EXPECT_FALSE(w.v.estudo.contextoPendente);
        EXPECT_FALSE(w.v.estudo.descricaoPendente);  // armed from the catalogue: no context stays
        // With "nenhum" the views stay on navigation, yet the text, tag, colours and styles below
        // are armed all the same, for instance thickness 5 and font 9.
        EXPECT_EQ(w.v.cortes->ferramentaAtual(), c.ferramentaEsperada);
        EXPECT_EQ(e->tipoPendente, c.pendenteEsperado);
        ASSERT_TRUE(w.v.cortes->textoPaciente);
        EXPECT_EQ(*w.v.cortes->textoPaciente, QString::fromLatin1(c.textoEsperado));
        // The tag is the bare reference. With a region the text reads "LP 36" but the tag is still
        // "LP".
        EXPECT_EQ(e->tagPendente, "LP");
        EXPECT_EQ(e->cor, c.corEsperada);
        EXPECT_EQ(e->corTexto, c.corEsperada);
        EXPECT_EQ(e->corSeta, c.corEsperada);
        EXPECT_EQ(e->espessuraTexto, c.espessuraEsperada);
        EXPECT_EQ(e->tamanhoFonteTexto, c.fonteEsperada);
        EXPECT_EQ(e->tamanhoFonteSeta, c.fonteEsperada);
        EXPECT_EQ(e->sombraTexto, c.sombra);
        EXPECT_EQ(e->sombraSeta, c.sombra);
        EXPECT_FALSE(e->negritoTexto || e->italicoTexto || e->negritoSeta || e->italicoSeta);
        EXPECT_EQ(e->fonteTexto, "Arial");
        EXPECT_EQ(e->fonteSeta, "Arial");
        // The next drawing of the text tool is of the pending kind and takes
        // the tag and the style.
        e->iniciarDesenho(e->tipoPorFerramenta(kFerramentaTexto));
        ASSERT_TRUE(e->desenhoAtual);
        EXPECT_EQ(e->desenhoAtual->tag, "LP");
        // Only the pending kind 9 is held to the armed thickness and colour on the drawing itself.
        if (c.pendenteEsperado == 9) {
            EXPECT_EQ(e->desenhoAtual->espessura, c.espessuraEsperada);
            EXPECT_EQ(e->desenhoAtual->cor, c.corEsperada);
        }
    }
}

TEST(FerramentaDescricao, ZeroSizesGiveOneAndElevenAndAKeyLeavesItsContextPending) {
    Vistas w;
    CEditorDesenhos* e = w.editor;
    e->cor = kCorEditor;
    w.v.estudo.contextoPendente = true;
    // The key, group and name come with spaces around them, which the checks below expect to be
    // trimmed.
    w.v.estudo.armarFerramentaDescricao(QStringLiteral("referencia"), QStringLiteral("Cárie 16"), QStringLiteral("CA"),
                                        0, 0, 0, true, false, QStringLiteral("  CA "), QStringLiteral(" 16 "),
                                        QStringLiteral(" Dente 16 "));
    // A thickness of 0 passed here directly gives 1, whereas a catalogue row with 0 gives 3 in the
    // test above.
    EXPECT_EQ(e->espessuraTexto, 1);
    EXPECT_EQ(e->tamanhoFonteTexto, 11);
    EXPECT_EQ(e->tamanhoFonteSeta, 11);
    EXPECT_EQ(e->cor, kCorEditor);  // 0: the editor's current colour
    EXPECT_TRUE(e->negritoTexto && e->negritoSeta);
    EXPECT_EQ(w.v.cortes->ferramentaAtual(), kFerramentaTexto);
    EXPECT_EQ(e->tipoPendente, 9);
    EXPECT_EQ(*w.v.cortes->textoPaciente, QStringLiteral("Cárie 16"));
    EXPECT_EQ(e->tagPendente, "CA");
    // The findings view's arming carries a key: the first drawing finished
    // with the tool is filed under the finding's phase.
    EXPECT_FALSE(w.v.estudo.contextoPendente);
    EXPECT_TRUE(w.v.estudo.descricaoPendente);
    EXPECT_EQ(w.v.estudo.descricaoChave, "CA");
    EXPECT_EQ(w.v.estudo.descricaoGrupo, "16");
    EXPECT_EQ(w.v.estudo.descricaoNome, "Dente 16");
    // A later arming from the catalogue clears it.
    CDescricao d;
    d.referencia = QStringLiteral("LP");
    d.ferramentaPadrao = QStringLiteral("texto");
    // The same study is armed again, so the kind 9 left by the reference has to go back to 0;
    // otherwise the text tool would go on drawing references.
    w.v.estudo.setFerramentaDescricao(&d, nullptr);
    EXPECT_FALSE(w.v.estudo.descricaoPendente);
    EXPECT_TRUE(w.v.estudo.descricaoChave.isEmpty());
    EXPECT_EQ(e->tipoPendente, 0);
}

TEST(FerramentaDescricao, TheMeasurementToolTakesTheFirstProfileFromItsStart) {
    Vistas w;
    CEditorDesenhos* e = w.editor;
    CMedidaPropPST* perfis = w.v.estudo.dados->medidasProp();
    ASSERT_TRUE(perfis);
    ASSERT_FALSE(perfis->lista.isEmpty());
    const MedidaProp* primeiro = perfis->lista.first();
    // A name and a colour index that differ from the expected result, so the checks prove that the
    // arming replaced them.
    w.v.estudo.medidaProp->nome = QStringLiteral("outro");
    e->indiceCor = 2;
    w.v.estudo.armarFerramentaDescricao(QStringLiteral("Medida"), QString(), QString(), kCorAchado, 2, 8, false, false,
                                        QString(), QString(), QString());
    EXPECT_EQ(w.v.cortes->ferramentaAtual(), kFerramentaMedir);
    EXPECT_EQ(w.v.estudo.medidaProp->nome, primeiro->nome);
    EXPECT_EQ(w.v.estudo.medidaProp->id, primeiro->id);
    EXPECT_EQ(e->indiceCor, 0);
}

TEST(FerramentaDescricao, WithoutADescriptionOrSliceViewsOnlyTheContextsChange) {
    Vistas w;
    w.v.estudo.contextoPendente = true;
    // No description: the context is still cleared, but the tool is left as it was.
    w.v.estudo.setFerramentaDescricao(nullptr, nullptr);
    EXPECT_FALSE(w.v.estudo.contextoPendente);
    EXPECT_EQ(w.v.cortes->ferramentaAtual(), kFerramentaNavegar);

    // A study with no slice views, which the arming must do without. The context is kept up all
    // the same: cleared by the first call and, in the second, made pending by the non-empty key.
    CVolumeCTR sem;
    sem.contextoPendente = true;
    CDescricao d;
    d.referencia = QStringLiteral("LP");
    d.ferramentaPadrao = QStringLiteral("texto");
    sem.setFerramentaDescricao(&d, nullptr);
    EXPECT_FALSE(sem.contextoPendente);
    sem.armarFerramentaDescricao(QStringLiteral("texto"), QStringLiteral("x"), QStringLiteral("x"), 0, 0, 0, false,
                                 false, QStringLiteral("LP"), QString(), QString());
    EXPECT_TRUE(sem.descricaoPendente);
    EXPECT_EQ(sem.descricaoChave, "LP");
}

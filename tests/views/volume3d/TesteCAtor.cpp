/*
 * Builds CAtor records by hand and checks the JSON that paraJson writes, the lifetime of the
 * shared curve, and what copiar carries into a new record. The copy test first runs preencher,
 * which moves the fields away from their initial values, so a field that copiar leaves out shows
 * up as a mismatch. The VTK pointers it sets are only addresses into a static array: they are
 * compared and not followed, so no scene or window is needed. The curve is shared between a record
 * and its copy, while the crop box must be a separate object in each.
 */
#include "stores/CAtor.h"
#include "stores/CCrop.h"
#include "stores/Template.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CAtor, NewElementHasItsInitialValuesInTheJsonForm) {
    const CAtor a;
    const QJsonObject o = a.paraJson();
    const struct {
        const char* chave;
        QJsonValue valor;
    } esperados[] = {
        {"status", 0},
        {"nome", ""},
        {"lado", 0},
        {"fase", 0},
        {"bloqueado", false},
        {"posicao0", 0},
        {"posicao1", 0},
        {"posicao2", 0},
        {"escala0", 1},
        {"escala1", 1},
        {"escala2", 1},
        {"orientacao0", 0},
        {"orientacao1", 0},
        {"orientacao2", 0},
        {"opacidade", 1.0},
        {"cor", 0},
        {"espessura", 1.0},
        {"comprimento", 0},
        {"volumeCubico", 0},
        {"corteParasag", 0},
        {"contorno", false},
        {"tipo", 0},
        {"respeitaAngular", true},
        {"recortado", false},
        {"regiao", ""},
        {"crop", QJsonObject()},
    };
    // Equal sizes close the table from the other side: a key that paraJson gains without a row
    // here fails on this count, while a missing key is named by the loop below.
    EXPECT_EQ(o.size(), static_cast<int>(std::size(esperados)));
    for (const auto& e : esperados) {
        // The assertion stops at the first absent key, so the value comparison below is not run on
        // an undefined value.
        ASSERT_TRUE(o.contains(QLatin1String(e.chave))) << e.chave;
        EXPECT_EQ(o.value(QLatin1String(e.chave)), e.valor) << e.chave;
    }
    // Identity placement, no curve.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.matriz[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
    EXPECT_EQ(a.curva, nullptr);
}

// The box is set while recortado keeps its initial false, so the corners must be written from the
// box itself and not from the flag.
TEST(CAtor, CropBoxIsWrittenAsItsTwoCornersWhetherOrNotItIsApplied) {
    CAtor a;
    a.caixaRecorte = new CCrop();
    a.caixaRecorte->xmin = -1;
    a.caixaRecorte->ymin = -2;
    a.caixaRecorte->zmin = -3;
    a.caixaRecorte->xmax = 4;
    a.caixaRecorte->ymax = 5;
    a.caixaRecorte->zmax = 6;
    a.posicao[1] = 2.5;
    // The two escaped bytes are the UTF-8 form of one letter, ç; fromUtf8 joins them, so the name
    // tests a space and a non-ASCII character together.
    a.nome = QString::fromUtf8("guia \xc3\xa7.stl");
    const QJsonObject o = a.paraJson();
    // The default of true is returned when the key is absent or not a boolean, so a missing key
    // fails here instead of passing as false.
    EXPECT_FALSE(o.value("recortado").toBool(true));
    const QJsonObject c = o.value("crop").toObject();
    EXPECT_EQ(c.value("x1").toDouble(), -1);
    EXPECT_EQ(c.value("y1").toDouble(), -2);
    EXPECT_EQ(c.value("z1").toDouble(), -3);
    EXPECT_EQ(c.value("x2").toDouble(), 4);
    EXPECT_EQ(c.value("y2").toDouble(), 5);
    EXPECT_EQ(c.value("z2").toDouble(), 6);
    EXPECT_EQ(o.value("posicao1").toDouble(), 2.5);
    EXPECT_EQ(o.value("nome").toString(), a.nome);
}

TEST(CAtor, TheCurveIsFreedWithTheLastRecordThatHoldsIt) {
    // Both records are on the heap so that the test picks the moment at which each one is
    // destroyed.
    auto* a = new CAtor();
    a->curva = std::make_shared<Template>();
    // A weak pointer watches the curve without adding to its use count, which is 1 here and 2 once
    // copia shares it.
    const std::weak_ptr<Template> curva = a->curva;
    auto* copia = new CAtor();
    copia->curva = a->curva;  // as a duplicate shares it
    delete a;
    // Deleting the first record takes the count from 2 to 1, so the curve must still be alive; the
    // second deletion takes it to 0.
    EXPECT_FALSE(curva.expired());
    delete copia;
    EXPECT_TRUE(curva.expired());
}

namespace {

/// A distinct address for each pointer slot; never dereferenced.
template <typename T>
T* endereco(int n) {
    // There are 64 slots of 16 bytes and no bounds check, so n must stay within 0 to 63. The array
    // is static inside a template, so each T has its own, and the addresses stay valid for the
    // whole run.
    static char blocos[64][16];
    return reinterpret_cast<T*>(blocos[n]);
}

/// Every field of the record set to a value that differs from its initial
/// one and from the other fields.
void preencher(CAtor& a) {
    a.ator = endereco<vtkActor>(1);
    a.prop = endereco<vtkProp3D>(2);
    a.volume = endereco<vtkProp>(3);
    a.ator2 = endereco<vtkActor>(4);
    a.tubo = endereco<vtkTubeFilter>(5);
    a.curva = std::make_shared<Template>();
    a.status = 1;
    a.nome = QStringLiteral("Implante <11> & \"ç\"");
    a.lado = 203;
    a.fase = 9001;
    a.bloqueado = true;
    // At any one index the four arrays hold different values (1.5, 2.5, 3.5 and 4.5 at index 0),
    // so a copy that reads one array in place of another is caught.
    for (int i = 0; i < 3; ++i) {
        a.posicao[i] = 1.5 + i;
        a.escala[i] = 2.5 + i;
        a.orientacao[i] = 3.5 + i;
        a.centroLocal[i] = 4.5 + i;
    }
    a.opacidade = 0.25;
    a.cor = 0x123456;
    a.espessura = 7.5;
    a.tamanhoLegenda = 11;
    a.comprimento = 12.5;
    a.volumeCubico = 13.5;
    a.corteParasag = 14.5;
    a.contorno = true;
    a.tipo = 17;
    a.respeitaAngular = false;
    a.copias = {endereco<vtkProp3D>(7), endereco<vtkProp3D>(8)};
    a.recortado = true;
    a.medida = true;
    a.caixaRecorte = new CCrop();
    // The copy test reads these two values back, zmax from the copy and xmin from the original.
    a.caixaRecorte->xmin = -3;
    a.caixaRecorte->zmax = 42;
    a.regiao = QStringLiteral("36");
    a.rotuloCanal = QStringLiteral("Canal D");
    a.marcas = {1.25, 2.5};
    a.marca = 1;
    a.arquivoModelo = QStringLiteral("/modelos/implante.stl");
    a.nomeModelo = QStringLiteral("implante");
    for (int i = 0; i < 16; ++i) a.matriz[i] = 100 + i;
    for (int i = 0; i < 6; ++i) a.limites[i] = 200 + i;
    a.malha = endereco<vtkPolyData>(9);
    a.malhaOriginal = endereco<vtkPolyData>(10);
    // Slot 54 lies just past the range 14 to 53 that propsVista uses below.
    a.rotulo = endereco<vtkImageData>(54);
    a.transformacao2 = endereco<vtkTransform>(11);
    a.transformacao = endereco<vtkTransform>(12);
    a.filtroTransformacao = endereco<vtkTransformPolyDataFilter>(13);
    // The remainder keeps the slot within 14 to 53 whatever PROPS_VISTA is, so endereco is not
    // asked for a slot past its array; entries 40 apart share an address.
    for (int i = 0; i < CAtor::PROPS_VISTA; ++i) a.propsVista[i] = endereco<vtkProp>(14 + i % 40);
}

}  // namespace

// The copy of an element (the project save writes copies) carries every
// field; a field that the copy lost, as the canal label once was, fails
// here. The record's size is checked beside CAtor::copiar, so a new field
// stops the build until it is added to preencher and to this comparison.
TEST(CAtor, TheCopyCarriesEveryFieldAndOwnsItsCropBox) {
    CAtor o;
    preencher(o);
    // copiar hands back a raw pointer that the caller must free, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CAtor> c(o.copiar());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ator, o.ator);
    EXPECT_EQ(c->prop, o.prop);
    EXPECT_EQ(c->volume, o.volume);
    EXPECT_EQ(c->ator2, o.ator2);
    EXPECT_EQ(c->tubo, o.tubo);
    // Comparing shared pointers compares addresses: the copy must hold the same Template, not an
    // equal one of its own.
    EXPECT_EQ(c->curva, o.curva);
    EXPECT_EQ(c->status, o.status);
    EXPECT_EQ(c->nome, o.nome);
    EXPECT_EQ(c->lado, o.lado);
    EXPECT_EQ(c->fase, o.fase);
    EXPECT_EQ(c->bloqueado, o.bloqueado);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->posicao[i], o.posicao[i]);
        EXPECT_EQ(c->escala[i], o.escala[i]);
        EXPECT_EQ(c->orientacao[i], o.orientacao[i]);
        EXPECT_EQ(c->centroLocal[i], o.centroLocal[i]);
    }
    EXPECT_EQ(c->opacidade, o.opacidade);
    EXPECT_EQ(c->cor, o.cor);
    EXPECT_EQ(c->espessura, o.espessura);
    EXPECT_EQ(c->tamanhoLegenda, o.tamanhoLegenda);
    EXPECT_EQ(c->comprimento, o.comprimento);
    EXPECT_EQ(c->volumeCubico, o.volumeCubico);
    EXPECT_EQ(c->corteParasag, o.corteParasag);
    EXPECT_EQ(c->contorno, o.contorno);
    EXPECT_EQ(c->tipo, o.tipo);
    EXPECT_EQ(c->respeitaAngular, o.respeitaAngular);
    EXPECT_EQ(c->copias, o.copias);
    EXPECT_EQ(c->recortado, o.recortado);
    EXPECT_EQ(c->medida, o.medida);
    EXPECT_EQ(c->regiao, o.regiao);
    EXPECT_EQ(c->rotuloCanal, o.rotuloCanal);
    EXPECT_EQ(c->marcas, o.marcas);
    EXPECT_EQ(c->marca, o.marca);
    EXPECT_EQ(c->arquivoModelo, o.arquivoModelo);
    EXPECT_EQ(c->nomeModelo, o.nomeModelo);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(c->matriz[i], o.matriz[i]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c->limites[i], o.limites[i]);
    EXPECT_EQ(c->malha, o.malha);
    EXPECT_EQ(c->malhaOriginal, o.malhaOriginal);
    EXPECT_EQ(c->rotulo, o.rotulo);
    EXPECT_EQ(c->transformacao2, o.transformacao2);
    EXPECT_EQ(c->transformacao, o.transformacao);
    EXPECT_EQ(c->filtroTransformacao, o.filtroTransformacao);
    for (int i = 0; i < CAtor::PROPS_VISTA; ++i) EXPECT_EQ(c->propsVista[i], o.propsVista[i]);
    // The same JSON form, crop box included.
    EXPECT_EQ(c->paraJson(), o.paraJson());
    // The crop box is the copy's own: freeing one leaves the other.
    ASSERT_TRUE(c->caixaRecorte && c->caixaRecorte != o.caixaRecorte);
    EXPECT_EQ(c->caixaRecorte->zmax, 42);
    // The copy is destroyed before the original's box is read, so a destructor that freed a box
    // still used by the original would show up in the next check.
    c.reset();
    EXPECT_EQ(o.caixaRecorte->xmin, -3);
}

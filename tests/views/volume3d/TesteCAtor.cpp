#include "stores/Template.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CCrop.h"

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
    EXPECT_EQ(o.size(), static_cast<int>(std::size(esperados)));
    for (const auto& e : esperados) {
        ASSERT_TRUE(o.contains(QLatin1String(e.chave))) << e.chave;
        EXPECT_EQ(o.value(QLatin1String(e.chave)), e.valor) << e.chave;
    }
    // Identity placement, no curve.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.matriz[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
    EXPECT_EQ(a.curva, nullptr);
}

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
    a.nome = QString::fromUtf8("guia \xc3\xa7.stl");
    const QJsonObject o = a.paraJson();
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
    auto* a = new CAtor();
    a->curva = std::make_shared<Template>();
    const std::weak_ptr<Template> curva = a->curva;
    auto* copia = new CAtor();
    copia->curva = a->curva;  // as a duplicate shares it
    delete a;
    EXPECT_FALSE(curva.expired());
    delete copia;
    EXPECT_TRUE(curva.expired());
}

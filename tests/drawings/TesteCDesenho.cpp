/*
 * Checks the JSON form of a drawing record in two directions. A default-constructed record is
 * compared field by field and then key by key against a full table, so a key added, dropped or
 * renamed in `paraJson()` fails here until the table follows. A second record, given values that
 * differ from the defaults, shows that the fields themselves reach the JSON.
 */
#include "stores/CDesenho.h"

#include <QJsonValue>

#include <gtest/gtest.h>

TEST(CDesenho, NewDrawingHasTheInitialValuesInItsFieldsAndItsJson) {
    const CDesenho d;
    EXPECT_EQ(d.tipo, 1);
    EXPECT_EQ(d.lado, -1);
    EXPECT_DOUBLE_EQ(d.Haste, 6.0);
    EXPECT_EQ(d.IdOrigemLaudoFalado, -1);
    EXPECT_EQ(d.CasasDecimais, 0);
    EXPECT_EQ(d.Fase, 0);
    EXPECT_TRUE(d.Sufixo.isEmpty());
    EXPECT_TRUE(d.filhos.empty());

    const QJsonObject o = d.paraJson();
    // Every key of the JSON form with the value a new record has.
    const struct {
        const char* chave;
        QJsonValue valor;
    } esperados[] = {
        {"tipo", 1},
        {"x", 0},
        {"y", 0},
        {"z", 0},
        {"texto", ""},
        {"x2", 0},
        {"y2", 0},
        {"z2", 0},
        {"espessura", 0},
        {"cor", 0},
        {"grupo", ""},
        {"fonte", ""},
        {"tamanhoFonte", 0},
        {"tag", ""},
        {"negrito", false},
        {"sublinhado", false},
        {"italico", false},
        {"sombra", true},
        {"espelharHorizontal", false},
        {"espelharVertical", false},
        {"estilo", ""},
        {"estiloImagem", ""},
        {"previewImagemB64", ""},
        {"grupoVisivel", ""},
        {"ampliacao", 0},
        {"reducao", 0},
        {"giro", 0},
        {"corFundo", 0},
        {"corteX", 0},
        {"corteY", 0},
        {"corteX2", 0},
        {"corteY2", 0},
        {"panX", 0},
        {"panY", 0},
        {"lado", -1},
        {"corte", 0},
        {"lincar", false},
        {"lnkX", 0},
        {"lnkY", 0},
        {"lnkZ", 0},
        {"textoNoInicioSeta", true},
        {"medTextoOffsetX", 6.0},
        {"medTextoOffsetY", -6.0},
    };
    // With the lookups below, an equal count also rules out extra keys: 43 distinct names found
    // among 43 keys leave no room for another.
    EXPECT_EQ(o.size(), static_cast<int>(std::size(esperados)));
    for (const auto& e : esperados) {
        ASSERT_TRUE(o.contains(QLatin1String(e.chave))) << e.chave;
        // QJsonValue equality compares the type too, so a flag written as 0 instead of false
        // fails.
        EXPECT_EQ(o.value(QLatin1String(e.chave)), e.valor) << e.chave;
    }
    // Fields the JSON form does not carry.
    for (const char* ausente : {"Haste", "CasasDecimais", "Sufixo", "Fase", "IdOrigemLaudoFalado"})
        EXPECT_FALSE(o.contains(QLatin1String(ausente))) << ausente;
}

TEST(CDesenho, JsonCarriesTheFieldValuesAndWidensTheFontSize) {
    CDesenho d;
    d.tipo = 3;
    d.x = 1.5;
    d.y2 = -2.25;
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the "b"
    // of "bula" would join \xad.
    d.texto = QString::fromUtf8(
        "Mand\xc3\xad"
        "bula <&>");
    // The top byte sets the sign bit, so the stored colour is negative, -15720400, and must come
    // back as that same int.
    d.cor = static_cast<std::int32_t>(0xff102030u);
    // 8.25 is exact in binary, so float to double keeps it; 8.1f would not equal 8.1.
    d.tamanhoFonte = 8.25f;
    d.sombra = false;
    d.lnkZ = 7;
    const QJsonObject o = d.paraJson();
    EXPECT_EQ(o.value("tipo").toInt(), 3);
    EXPECT_DOUBLE_EQ(o.value("x").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(o.value("y2").toDouble(), -2.25);
    EXPECT_EQ(o.value("texto").toString(), d.texto);
    EXPECT_EQ(o.value("cor").toInt(), static_cast<int>(0xff102030u));
    EXPECT_DOUBLE_EQ(o.value("tamanhoFonte").toDouble(), 8.25);
    // The fallback of true makes a missing or non-boolean "sombra" fail instead of passing as
    // false.
    EXPECT_FALSE(o.value("sombra").toBool(true));
    EXPECT_DOUBLE_EQ(o.value("lnkZ").toDouble(), 7);
}

// A DICOM person name shown as a person reads it.
#include "app/NomePessoa.h"

#include <gtest/gtest.h>

TEST(NomePessoa, ADicomNameShowsInTheOrderItIsSpokenWithoutCarets) {
    const struct {
        const char* dicom;
        const char* nome;
    } casos[] = {
        {"Exemplo^Fantasma", "Fantasma Exemplo"},
        {"Quelbrant^Ysolde", "Ysolde Quelbrant"},
        {"Quelbrant^Ysolde^M^Dr.^Jr.", "Dr. Ysolde M Quelbrant Jr."},
        {"Cranium^Test^^^", "Test Cranium"},
        {"^Only", "Only"},
        {"Family^Given=Ideo^Graphic", "Given Family"},
        {" Ysolde Quelbrant ", "Ysolde Quelbrant"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nomePessoaDicom(QString::fromUtf8(c.dicom)), QString::fromUtf8(c.nome)) << c.dicom;
}

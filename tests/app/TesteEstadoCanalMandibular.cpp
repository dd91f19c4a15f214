/*
 * Fixes the default values of a plain state record and shows that assignment carries the fields
 * over. The test first settles what a fresh record holds, then fills another with values that
 * differ from those defaults, copies it, and ends by assigning a new record over the copy, which
 * must bring the defaults back.
 */
#include "app/EstadoCanalMandibular.h"

#include <gtest/gtest.h>

TEST(EstadoCanalMandibular, FreshRecordIsTheResetStateAndCopiesWhole) {
    const EstadoCanalMandibular novo;
    EXPECT_EQ(novo.etapa, 0);
    EXPECT_TRUE(novo.caminhoMascara.isEmpty());
    EXPECT_TRUE(novo.caminhoAparencia.isEmpty());
    EXPECT_EQ(novo.color, QColor(255, 77, 77, 255));
    EXPECT_DOUBLE_EQ(novo.opacity, 0.5);
    for (bool f : {novo.possuiMascara, novo.possuiCanal, novo.alterado, novo.visible, novo.canalSalvo, novo.recortando,
                   novo.ocupado})
        EXPECT_FALSE(f);

    EstadoCanalMandibular e;
    e.etapa = 3;
    e.caminhoMascara = QStringLiteral("/estudo/canal_mandibular.nii");
    e.caminhoAparencia = QStringLiteral("/estudo/canal_mandibular.json");
    e.color = QColor(1, 2, 3);
    e.opacity = 0.25;
    // The flags start false, so setting them to true lets the check after the assignment notice
    // one that was not copied.
    e.possuiMascara = e.possuiCanal = e.alterado = e.visible = e.canalSalvo = e.recortando = e.ocupado = true;
    EstadoCanalMandibular copia;
    copia = e;
    EXPECT_EQ(copia.etapa, 3);
    EXPECT_EQ(copia.caminhoMascara, e.caminhoMascara);
    EXPECT_EQ(copia.caminhoAparencia, e.caminhoAparencia);
    EXPECT_EQ(copia.color, QColor(1, 2, 3));
    EXPECT_DOUBLE_EQ(copia.opacity, 0.25);
    EXPECT_TRUE(copia.possuiMascara && copia.possuiCanal && copia.alterado && copia.visible && copia.canalSalvo &&
                copia.recortando && copia.ocupado);
    // Reset by copying a fresh record over it.
    copia = EstadoCanalMandibular();
    EXPECT_EQ(copia.etapa, 0);
    EXPECT_TRUE(copia.caminhoMascara.isEmpty());
    EXPECT_FALSE(copia.visible);
}

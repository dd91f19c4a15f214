// The mandibular canal marked by hand as a new user marks it on the phantom
// head in the real window: the arch drawn, the panoramic with its
// cross-sections, the elements panel's canal section and its "Marcar", then
// a click on the canal in each of four cross-sections (real mouse events on
// the cross-section pane). The canal is a canal element through the points
// clicked, the panoramic shows it, "Finalizar" ends the marking (a later
// click on a cut marks nothing), and it comes back after save, exit and
// reopening from the recent list. Screenshots under the build folder's
// screenshots/caminhada-2/.
#include "ApoioCaminhada.h"

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

TEST_F(Caminhada, TheCanalMarkedByHandOnTheCrossSectionsShowsOnThePanoramicAndComesBack) {
    fotos = QStringLiteral("caminhada-2");
    auto j = novaJanela(1366, 768);
    CVolumeCTR* e = abrirSerie(*j);
    ASSERT_TRUE(e);
    double dente[3];
    mundo(e, CabecaFantasma::denteSuperior(0), dente);
    ASSERT_TRUE(rodarAxialAte(*j, e, dente[2]));
    ASSERT_TRUE(desenharArco(*j, e)) << "the arch made no panoramic";
    clicar(*j, "btnPan");
    esperar(300);
    ASSERT_TRUE(j->isPanVisible());
    PanControle* pc = e->panControle;
    QVTKOpenGLNativeWidget* pCortes = painel(*j, kLadoCortes);
    ASSERT_TRUE(pc && pc->getRendererCortes() && pCortes);
    const int vermelhoAntes = vermelhos(quadro(*j, kLadoPan));

    // The canal section's "Marcar".
    marcarCanal(*j);

    // Four cuts along the arch, each clicked where it shows the canal.
    const int elementosAntes = e->elementos->elementos.size();
    const std::vector<QPoint> cliques = marcarNosCortes(*j, e, 4);
    ASSERT_EQ(cliques.size(), 4u) << "the cross-sections do not show the canal";
    foto(*j, QStringLiteral("canal-1-marcado"));
    const QList<const CAtor*> marcados = canais(e);
    ASSERT_EQ(marcados.size(), 1) << "the clicks made no canal (" << e->elementos->elementos.size() - elementosAntes
                                  << " new elements)";
    const CAtor* canal = marcados.first();
    ASSERT_EQ(canal->curva->itens.size(), static_cast<int>(cliques.size()));
    for (const ItemTemplate& no : canal->curva->itens) {
        const double p[3] = {no.x, no.y, no.z};
        EXPECT_LT(foraDoCanal(lps(e, p)), 1.5) << "a point of the canal lies off the phantom's canal";
    }
    // The panoramic shows it.
    ASSERT_FALSE(pc->canais.isEmpty()) << "the panoramic has no canal";
    EXPECT_GT(vermelhos(quadro(*j, kLadoPan)), vermelhoAntes + 10) << "the canal is not drawn on the panoramic";

    // "Finalizar": a later click on a cut marks nothing more.
    clicarEm(*j, "widElementos", "btnFinalizarCanal");
    const int nos = canal->curva->itens.size();
    QTest::mouseClick(pCortes, Qt::LeftButton, Qt::NoModifier, cliques.front());
    esperar(300);
    EXPECT_EQ(canais(e).size(), 1);
    EXPECT_EQ(canal->curva->itens.size(), nos) << "a click after Finalizar marked the canal";
    EXPECT_EQ(e->elementos->elementos.size(), elementosAntes + 1) << "a click after Finalizar made an element";

    std::vector<std::array<double, 3>> pontos;
    for (const ItemTemplate& no : canal->curva->itens) pontos.push_back({no.x, no.y, no.z});
    clicar(*j, "btnSalvar");
    esperar(200);
    ASSERT_TRUE(sairPeloMenu(*j));
    j.reset();
    esperar(100);
    auto k = reabrirRecente(1366, 768);
    ASSERT_TRUE(k) << "the recent entry opened nothing";
    const QList<const CAtor*> voltaram = canais(k->estudo());
    ASSERT_EQ(voltaram.size(), 1) << "the canal is not back";
    ASSERT_EQ(voltaram.first()->curva->itens.size(), static_cast<int>(pontos.size()));
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        const auto& no = voltaram.first()->curva->itens.at(static_cast<int>(i));
        EXPECT_NEAR(no.x, pontos[i][0], 0.01);
        EXPECT_NEAR(no.y, pontos[i][1], 0.01);
        EXPECT_NEAR(no.z, pontos[i][2], 0.01);
    }
    foto(*k, QStringLiteral("canal-2-reaberto"));
    k->estudo()->alterado = false;
    k->close();
}

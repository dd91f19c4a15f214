// The clinician's road a second time, grown by what a case needs before it
// is handed on, walked through the real main window at 1366 x 768 on the
// phantom head, its series' folder read-only: a distance and an angle (a
// stray click between them makes nothing), the arch and the panoramic, the
// canal marked by hand on the cross-sections, an implant from the generic
// library placed at the tooth chosen in the guided flow, a capture of the
// panes, save, File > Exit, and the case reopened from the recent list with
// its implant, canal and measurements back where they were, and saved as
// anonymous DICOM from there; nothing written into the series' folder. Each step leaves a screenshot in the build
// folder's screenshots/caminhada-2/.
#include "ApoioCaminhada.h"

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

TEST_F(Caminhada, TheSecondRoadAt1366x768FromTheMeasurementsToTheReopenedCase) {
    fotos = QStringLiteral("caminhada-2");
    auto j = novaJanela(1366, 768);

    // 1. Open, the series' folder then read-only; the wheel to the teeth.
    CVolumeCTR* e = abrirNosDentes(*j);
    ASSERT_TRUE(e);
    const QString caso = serie + QStringLiteral("_imagens");
    serieSomenteLeitura(true);
    const std::string serieAntes = conteudo(serie);
    foto(*j, QStringLiteral("walk-01-aberto"));

    // 2. A distance between the last molars, a stray click, an angle at the
    // incisor between the first premolars.
    QVTKOpenGLNativeWidget* pAxial = painel(*j, kLadoAxial);
    const QPoint molar0 = naAxial(*j, e, CabecaFantasma::denteSuperior(0));
    const QPoint molar9 = naAxial(*j, e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes - 1));
    const QPoint incisivo = naAxial(*j, e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2));
    ferramentaMedida(*j, QStringLiteral("0,00mm"));
    arrastar(pAxial, Qt::LeftButton, molar0, molar9, 10);
    porRotulo(pAxial, molar0, molar9, 40);
    QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, (molar0 + incisivo) / 2);
    esperar();
    const QPoint pre0 = naAxial(*j, e, CabecaFantasma::denteSuperior(1));
    const QPoint pre9 = naAxial(*j, e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes - 2));
    ferramentaMedida(*j, QString::fromUtf8("0,0\u00b0"));
    arrastar(pAxial, Qt::LeftButton, pre0, incisivo, 10);
    mover(pAxial, pre9, Qt::NoButton);
    QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, pre9);
    esperar();
    const QList<CDesenho*> feitas = medidas(e);
    ASSERT_EQ(feitas.size(), 2) << "the stray click made a measurement, or one is missing";
    QStringList valores;
    for (const CDesenho* d : feitas) valores << textoMedida(*d, true);
    foto(*j, QStringLiteral("walk-02-medidas"));

    // 3. The arch, and the panoramic with its cross-sections.
    ASSERT_TRUE(desenharArco(*j, e)) << "the arch made no panoramic";
    clicar(*j, "btnPan");
    esperar(300);
    ASSERT_TRUE(j->isPanVisible());
    foto(*j, QStringLiteral("walk-03-panoramica"));

    // 4. The canal marked by hand on the cross-sections, then "Finalizar".
    marcarCanal(*j);
    const std::vector<QPoint> cliques = marcarNosCortes(*j, e, 4);
    ASSERT_EQ(cliques.size(), 4u) << "the cross-sections do not show the canal";
    clicarEm(*j, "widElementos", "btnFinalizarCanal");
    ASSERT_EQ(canais(e).size(), 1) << "the clicks on the cross-sections made no canal";
    const int nosCanal = canais(e).first()->curva->itens.size();
    EXPECT_EQ(nosCanal, static_cast<int>(cliques.size()));
    foto(*j, QStringLiteral("walk-04-canal"));

    // 5. An implant of the generic library at "Dente 16", through the guided
    // flow with a guide file of the user's own.
    const QString guia = raiz + QStringLiteral("/guias/guia.stl");
    gravarGuia(e, guia);
    planejarImplante(*j, 16, guia, QStringLiteral("4.0x10"));
    ASSERT_EQ(implantes(e).size(), 1) << "no implant placed";
    const CAtor* implante = implantes(e).first();
    const double centro[3] = {implante->matriz[3], implante->matriz[7], implante->matriz[11]};
    EXPECT_LT(lps(e, centro)[0], -10) << "tooth 16 lies on the patient's right";
    foto(*j, QStringLiteral("walk-05-implante"));

    // 6. A capture of the panes: a new picture in the case's image folder.
    const QStringList imagensAntes = QDir(caso).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    clicar(*j, "btnCapturar");
    esperar(300);
    EXPECT_GT(QDir(caso).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), imagensAntes.size())
        << "the capture wrote no picture into the case folder";
    foto(*j, QStringLiteral("walk-06-captura"));

    // 7. Save, File > Exit.
    clicar(*j, "btnSalvar");
    esperar(200);
    EXPECT_FALSE(e->alterado);
    ASSERT_TRUE(sairPeloMenu(*j)) << "File > Exit left the window open";
    j.reset();
    esperar(100);

    // 8. Reopened from the recent list: implant, canal and measurements back.
    auto k = reabrirRecente(1366, 768);
    ASSERT_TRUE(k) << "the recent entry opened nothing";
    CVolumeCTR* r = k->estudo();
    ASSERT_EQ(implantes(r).size(), 1) << "the implant is not back";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(implantes(r).first()->matriz[4 * i + 3], centro[i], 0.01) << i;
    ASSERT_EQ(canais(r).size(), 1) << "the canal is not back";
    EXPECT_EQ(canais(r).first()->curva->itens.size(), nosCanal);
    QStringList lidos;
    for (const CDesenho* d : medidas(r)) lidos << textoMedida(*d, true);
    lidos.sort();
    valores.sort();
    EXPECT_EQ(lidos, valores) << "the measurements read otherwise after reopening";
    foto(*k, QStringLiteral("walk-07-reaberto"));

    // 9. Save as anonymous DICOM from the reopened case, through the menu:
    // a series of every slice in the case folder's "anonimo", the patient's
    // name gone from every file.
    const QString anonimo = r->pastaCaso + QStringLiteral("/anonimo");
    QDir(anonimo).removeRecursively();
    escolherNoMenu(*k, "actionSalvar_como_DICOM_Anonimo");
    esperar(200);
    const QStringList anonimos = QDir(anonimo).entryList({QStringLiteral("*.dcm")}, QDir::Files);
    EXPECT_EQ(anonimos.size(), cabeca.fatias) << "the anonymous export wrote no whole series";
    for (const QString& a : anonimos) {
        QFile f(anonimo + QLatin1Char('/') + a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.toStdString();
        EXPECT_FALSE(f.readAll().contains("Fantasma^Cabeca")) << a.toStdString() << " keeps the patient's name";
    }
    EXPECT_EQ(conteudo(serie), serieAntes) << "the road wrote into the series' folder";
    serieSomenteLeitura(false);
    r->alterado = false;
    k->close();
}

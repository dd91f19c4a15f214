// Measurements as a new user makes them on the phantom head in the real
// window: a click of the measuring tool without a drag (a slip, or a click
// meant to pick something) makes no measurement, neither with the distance
// nor with the angle profile; the real ones still come; an angle read after
// save, exit and reopening from the recent list shows the value it had.
// Screenshots under the build folder's screenshots/caminhada-2/.
#include "ApoioCaminhada.h"

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

TEST_F(Caminhada, AClickWithoutADragMakesNoMeasurementAndAnAngleKeepsItsValueAcrossSaveAndReopen) {
    fotos = QStringLiteral("caminhada-2");
    auto j = novaJanela(1366, 768);
    CVolumeCTR* e = abrirNosDentes(*j);
    ASSERT_TRUE(e);
    QVTKOpenGLNativeWidget* pAxial = painel(*j, kLadoAxial);
    const QPoint molar0 = naAxial(*j, e, CabecaFantasma::denteSuperior(0));
    const QPoint molar9 = naAxial(*j, e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes - 1));
    const QPoint incisivo = naAxial(*j, e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2));
    ASSERT_TRUE(pAxial->rect().contains(molar0) && pAxial->rect().contains(molar9));

    // Clicks without a drag, with each profile, before and after a real
    // measurement: none of them leaves a measurement behind.
    struct Caso {
        const char* perfil;
        QPoint ponto;
    };
    const QPoint palato = (molar0 + molar9) / 2 + QPoint(0, 20);
    const Caso casos[] = {{"0,00mm", palato}, {"0,0\u00b0", palato + QPoint(15, 0)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.perfil);
        ferramentaMedida(*j, QString::fromUtf8(c.perfil));
        const int antes = e->cortes->editorDesenhos->desenhos.size();
        const QImage quadroAntes = quadroAssentado(*j, kLadoAxial);
        mover(pAxial, c.ponto, Qt::NoButton);
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, c.ponto);
        esperar();
        // The pointer goes on: a value left following it would show here.
        mover(pAxial, c.ponto + QPoint(40, 30), Qt::NoButton);
        esperar();
        EXPECT_EQ(e->cortes->editorDesenhos->desenhos.size(), antes) << "a click without a drag made a measurement";
        EXPECT_TRUE(mesmoQuadro(quadroAntes, quadroAssentado(*j, kLadoAxial),
                                QStringLiteral("medidas-clique-") + QString::number(&c - casos)))
            << "the click drew something";
    }
    foto(*j, QStringLiteral("medidas-1-cliques"));

    // A real distance and a real angle still come.
    ferramentaMedida(*j, QStringLiteral("0,00mm"));
    arrastar(pAxial, Qt::LeftButton, molar0, incisivo, 10);
    porRotulo(pAxial, molar0, incisivo, 40);
    ASSERT_EQ(medidas(e).size(), 1) << "the distance was not made";
    // The angle's first arm from the other molar (a press on the distance
    // would take hold of it), its third point at the first molar.
    ferramentaMedida(*j, QString::fromUtf8("0,0\u00b0"));
    arrastar(pAxial, Qt::LeftButton, molar9, incisivo, 10);
    mover(pAxial, molar0, Qt::NoButton);
    QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, molar0);
    esperar();
    // Another click after the angle is done makes nothing either.
    QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, palato);
    esperar();
    const QList<CDesenho*> feitas = medidas(e);
    ASSERT_EQ(feitas.size(), 2);
    const CDesenho* angulo = feitas.last();
    ASSERT_TRUE(terceiroPontoDefinido(*angulo));
    const QString valor = textoMedida(*angulo, true);
    ASSERT_TRUE(valor.endsWith(QChar(0x00B0))) << valor.toStdString();
    // The phantom's arch: the molars seen from the front incisor open a
    // clearly acute angle, far from 0 and from 180.
    QString numero = valor;
    numero.chop(1);
    const double graus = numero.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    EXPECT_GT(graus, 20) << valor.toStdString();
    EXPECT_LT(graus, 160) << valor.toStdString();
    const QString distancia = textoMedida(*feitas.first(), false);
    foto(*j, QStringLiteral("medidas-2-angulo"));

    // Saved, left, opened again: the two measurements, with their values.
    clicar(*j, "btnSalvar");
    esperar(200);
    ASSERT_TRUE(sairPeloMenu(*j)) << "File > Exit left the window open";
    j.reset();
    esperar(100);
    auto k = reabrirRecente(1366, 768);
    ASSERT_TRUE(k) << "the recent entry opened nothing";
    CVolumeCTR* r = k->estudo();
    const QList<CDesenho*> lidas = medidas(r);
    ASSERT_EQ(lidas.size(), 2) << "the reopened case has other measurements";
    QStringList valores;
    for (const CDesenho* d : lidas) valores << textoMedida(*d, true);
    EXPECT_TRUE(valores.contains(valor)) << "the angle " << valor.toStdString() << " reads "
                                         << valores.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(valores.contains(distancia)) << valores.join(QStringLiteral(" / ")).toStdString();
    foto(*k, QStringLiteral("medidas-3-reaberto"));
    r->alterado = false;
    k->close();
}

// The pins menu tried as a new user tries it on the phantom head in the real
// window: "Pinos" > "Pino8x2" chosen from the menu bar, then a drag on the
// axial pane over the upper teeth places an 8 x 2 pin there, which the pane
// draws; chosen without a study, the command says why it places nothing.
#include "ApoioCaminhada.h"

#include <QStatusBar>

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

TEST_F(Caminhada, APinChosenFromThePinsMenuIsPlacedWhereTheUserDragsOrTheUserIsToldWhyNot) {
    fotos = QStringLiteral("odontogramas");
    auto j = novaJanela(1366, 768);
    // No study yet: the user is told, nothing else happens.
    roteiro.mostradas.clear();
    escolherNoMenu(*j, "actionPino8x2");
    QStringList avisos;
    for (const auto& m : roteiro.mostradas) avisos << m.texto;
    EXPECT_EQ(avisos, QStringList{"Abra um estudo para colocar um pino."});

    CVolumeCTR* e = abrirNosDentes(*j);
    ASSERT_TRUE(e && e->cortes && e->cortes->editorDesenhos);
    escolherNoMenu(*j, "actionPino8x2");
    EXPECT_EQ(e->cortes->ferramentaAtual(), kFerramentaPino);
    EXPECT_TRUE(j->statusBar()->currentMessage().startsWith(QStringLiteral("Pino 8x2")))
        << j->statusBar()->currentMessage().toStdString();
    QVTKOpenGLNativeWidget* w = painel(*j, kLadoAxial);
    const QImage antes = quadroAssentado(*j, kLadoAxial);
    double a[3], b[3];
    mundo(e, CabecaFantasma::denteSuperior(2), a);
    mundo(e, CabecaFantasma::denteSuperior(2), b);
    a[2] = b[2] = e->cortes->axial->posicaoCorte();
    b[1] += 8;
    const int desenhosAntes = e->cortes->editorDesenhos->desenhos.size();
    arrastar(w, Qt::LeftButton, naTela(e->cortes->axial, w, a), naTela(e->cortes->axial, w, b));
    esperar(100);
    const QList<CDesenho*>& desenhos = e->cortes->editorDesenhos->desenhos;
    ASSERT_EQ(desenhos.size(), desenhosAntes + 1) << "no pin placed";
    const CDesenho* pino = desenhos.last();
    EXPECT_EQ(pino->tipo, kDesenhoPino);
    EXPECT_NEAR(std::hypot(pino->x2 - pino->x, pino->y2 - pino->y), 8, 1.5);
    // The pane draws it: its pixels changed along the pin.
    const QImage depois = quadro(*j, kLadoAxial);
    int mudados = 0;
    const QPoint pa = naTela(e->cortes->axial, w, a), pb = naTela(e->cortes->axial, w, b);
    const QRect faixa = QRect(pa, pb).normalized().adjusted(-12, -12, 12, 12);
    const double k = w->devicePixelRatioF();
    for (int y = faixa.top(); y <= faixa.bottom(); ++y)
        for (int x = faixa.left(); x <= faixa.right(); ++x)
            mudados += antes.pixel(QPoint(x, y) * k) != depois.pixel(QPoint(x, y) * k);
    EXPECT_GT(mudados, 20) << "the pin does not show";
    foto(*j, QStringLiteral("pino-8x2"));
    e->alterado = false;
    j->close();
}

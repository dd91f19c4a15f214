// The clinician's main road, walked through the real main window as a user
// walks it: the controls are found by their object names and clicked with
// QTest, the panes get Qt's mouse and wheel events, which their VTK widgets
// hand to the panes' interactors, and the questions are answered through the
// question seam. The study is a phantom head written here as a DICOM series
// (CabecaFantasma: skull, nose, a bead on the left cheek, maxilla and
// mandible with teeth as dense cylinders, a canal).
//
// The steps: open it with the open button; scroll the axial pane down to the
// teeth with the wheel (never black, always its own slice); a plain click
// and an Alt click; window/level squeezed and brought back; distances (at
// the opening zoom and zoomed in) and an angle measured, their labels
// legible; the arch drawn on the axial pane and ended by a double click;
// the panoramic button; save; a text note and a last measurement, each
// marking the saved study changed; File > Exit (the question
// comes); reopen from the recent list, with the measurements and the arch
// back; Front, the Oblique tab, and the wheel over sharpened slices in the
// search mode. Each step leaves a screenshot in the build folder's
// screenshots/walk/.
#include "ApoioCaminhada.h"

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

TEST_F(Caminhada, TheMainRoadWorksFromTheWindowEndToEnd) {
    auto j = std::make_unique<QUZ3dView>();
    j->resize(1600, 1000);
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));

    // 1. Open: the open button, the chooser answered with a file of the
    // series; the four main panes show the head.
    {
        SCOPED_TRACE("open");
        roteiro.responderArquivo(serie + QStringLiteral("/IM0060.dcm"));
        clicar(*j, "btnAbrir");
        ASSERT_TRUE(j->estudo());
        ASSERT_EQ(j->estudo()->pastaEstudo, serie);
        esperar(200);
        for (int lado : {0, 1, 2, 3}) {
            const QImage q = quadro(*j, lado);
            ASSERT_FALSE(q.isNull()) << lado;
            EXPECT_GT(acima(q, 40), q.width() * q.height() / 50) << "pane " << lado << " shows nothing";
        }
        foto(*j, QStringLiteral("01-aberto"));
    }
    CVolumeCTR* e = j->estudo();
    CCorte2d* axial = e->cortes->axial;
    QVTKOpenGLNativeWidget* pAxial = painel(*j, 3);
    ASSERT_TRUE(axial && pAxial);

    // 2. The wheel over the axial pane scrolls down to the upper teeth, one
    // slice a notch; at every notch the pane shows its own slice (the head
    // is in every slice: never black).
    double dente[3];
    mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2), dente);
    {
        SCOPED_TRACE("wheel");
        const QPoint meio(pAxial->width() / 2, pAxial->height() / 2);
        const double passo = e->imagemAtual()->GetSpacing()[2];
        // Which way of the wheel goes toward the feet: one notch tried.
        double pes[3];
        e->eixosPaciente.direcaoMundo('I', pes);
        const double z0 = axial->posicaoCorte();
        roda(pAxial, meio, -1);
        const int paraBaixo = (axial->posicaoCorte() - z0) * pes[2] > 0 ? -1 : 1;
        roda(pAxial, meio, -paraBaixo);
        ASSERT_NEAR(axial->posicaoCorte(), z0, 1e-6);
        int notches = 0;
        const auto entalhe = [&](int sentido) {
            const double antes = axial->posicaoCorte();
            roda(pAxial, meio, sentido);
            ++notches;
            const double andou = std::fabs(axial->posicaoCorte() - antes);
            const QImage q = quadro(*j, kLadoAxial);
            EXPECT_GT(acima(q, 40), q.width() * q.height() / 50) << "black after notch " << notches;
            int amostras = 0;
            const double fora = desacordo(*j, e, 3, &amostras);
            EXPECT_GT(amostras, 200) << "notch " << notches;
            EXPECT_LT(fora, 0.03) << "the pane does not show its slice after notch " << notches;
            return andou;
        };
        // Down to the last slice toward the feet, then back up to the teeth.
        while (notches < 300 && entalhe(paraBaixo) > passo / 2) {
        }
        const double fundo = axial->posicaoCorte();
        EXPECT_NEAR(fundo, pes[2] > 0 ? e->imagemAtual()->GetBounds()[5] : e->imagemAtual()->GetBounds()[4], passo);
        while (std::fabs(axial->posicaoCorte() - dente[2]) > passo / 2 && notches < 600)
            EXPECT_NEAR(entalhe(-paraBaixo), passo, 1e-6) << "notch " << notches;
        ASSERT_LE(std::fabs(axial->posicaoCorte() - dente[2]), passo / 2) << "the wheel did not reach the teeth";
        EXPECT_GT(notches, 40);
        // The teeth show where they are.
        const QImage q = quadro(*j, kLadoAxial);
        for (int i : {0, CabecaFantasma::kDentes / 2, CabecaFantasma::kDentes - 1}) {
            double p[3];
            mundo(e, CabecaFantasma::denteSuperior(i), p);
            p[2] = axial->posicaoCorte();
            EXPECT_GT(cinza(q, naTela(axial, pAxial, p), 1), 150) << "tooth " << i;
        }
        foto(*j, QStringLiteral("02-dentes"));
    }

    // 3. A plain navigate click selects and moves nothing; an Alt click puts
    // the crossing on the tooth, and each pane shows its slice through it.
    {
        SCOPED_TRACE("crossing");
        clicar(*j, "btnNavegar");
        const double x0 = e->cortes->sagital->posicaoCorte(), y0 = e->cortes->coronal->posicaoCorte();
        const double z0 = axial->posicaoCorte();
        const QImage antes = quadroAssentado(*j, kLadoAxial);
        double alvo[3];
        mundo(e, CabecaFantasma::denteSuperior(2), alvo);
        alvo[2] = z0;
        const QPoint p = naTela(axial, pAxial, alvo);
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, p);
        esperar();
        EXPECT_DOUBLE_EQ(e->cortes->sagital->posicaoCorte(), x0);
        EXPECT_DOUBLE_EQ(e->cortes->coronal->posicaoCorte(), y0);
        EXPECT_DOUBLE_EQ(axial->posicaoCorte(), z0);
        EXPECT_TRUE(mesmoQuadro(antes, quadroAssentado(*j, kLadoAxial), QStringLiteral("clique-simples")))
            << "a plain click changed the axial pane";
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::AltModifier, p);
        esperar(100);
        const double tol = e->imagemAtual()->GetSpacing()[0];
        EXPECT_NEAR(e->cortes->sagital->posicaoCorte(), alvo[0], tol);
        EXPECT_NEAR(e->cortes->coronal->posicaoCorte(), alvo[1], tol);
        EXPECT_NEAR(axial->posicaoCorte(), z0, 1e-6);
        // The sagittal and coronal panes cut the tooth at the crossing.
        for (int lado : {1, 2}) {
            CCorte2d* c = lado == 1 ? e->cortes->coronal : e->cortes->sagital;
            double q[3] = {alvo[0], alvo[1], alvo[2]};
            EXPECT_GT(cinza(quadro(*j, lado), naTela(c, painel(*j, lado), q), 1), 150) << "pane " << lado;
        }
        // Each pane shows its whole slice, centred on the crossing.
        for (int lado : {1, 2, 3}) {
            int amostras = 0;
            EXPECT_LT(desacordo(*j, e, lado, &amostras), 0.03) << "pane " << lado;
            EXPECT_GT(amostras, 200) << "pane " << lado;
        }
        foto(*j, QStringLiteral("03-cruzamento"));
        // A later Alt click moves it again, to another tooth.
        double outro[3];
        mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes - 3), outro);
        outro[2] = z0;
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::AltModifier, naTela(axial, pAxial, outro));
        esperar(100);
        EXPECT_NEAR(e->cortes->sagital->posicaoCorte(), outro[0], tol);
        EXPECT_NEAR(e->cortes->coronal->posicaoCorte(), outro[1], tol);
        EXPECT_NEAR(axial->posicaoCorte(), z0, 1e-6);
        for (int lado : {1, 2, 3})
            EXPECT_LT(desacordo(*j, e, lado), 0.03) << "pane " << lado << " after the second click";
    }

    // 3b. The extra panes, as their views are defined: "Axi2" is an axial
    // view seen from the other side (from below, rolled half a turn, so it
    // shows the slice front to back against "Axi"), and neither it nor
    // "Sorriso" (a second coronal) follows the crossing: each keeps its own
    // slice. Each shows its own slice.
    {
        SCOPED_TRACE("extra panes");
        CCorte2d* axi2 = e->cortes->buscarCorte(kLadoAxial2);
        CCorte2d* sorriso = e->cortes->buscarCorte(kLadoCoronal2);
        ASSERT_TRUE(axi2 && sorriso);
        vtkCamera* c3 = axial->renderer->GetActiveCamera();
        vtkCamera* c103 = axi2->renderer->GetActiveCamera();
        double d3[3], d103[3], u3[3], u103[3];
        c3->GetDirectionOfProjection(d3);
        c103->GetDirectionOfProjection(d103);
        c3->GetViewUp(u3);
        c103->GetViewUp(u103);
        EXPECT_NEAR(d3[2], -1, 1e-6);
        EXPECT_NEAR(d103[2], 1, 1e-6) << "Axi2 does not look from the other side";
        EXPECT_NEAR(u3[1], 1, 1e-6);
        EXPECT_NEAR(u103[1], -1, 1e-6) << "Axi2 is not rolled half a turn";
        // The front teeth: up on "Axi", down on "Axi2", each on its own slice.
        double incisivo[3];
        mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2), incisivo);
        incisivo[2] = axial->posicaoCorte();
        const QPoint frente3 = naTela(axial, pAxial, incisivo);
        QVTKOpenGLNativeWidget* pAxi2 = painel(*j, kLadoAxial2);
        QVTKOpenGLNativeWidget* pSorriso = painel(*j, kLadoCoronal2);
        ASSERT_TRUE(pAxi2 && pSorriso);
        incisivo[2] = axi2->posicaoCorte();
        const QPoint frente103 = naTela(axi2, pAxi2, incisivo);
        EXPECT_LT(frente3.y(), pAxial->height() / 2);
        EXPECT_GT(frente103.y(), pAxi2->height() / 2) << "the face is not at the bottom of Axi2";
        // The crossing was moved twice above; the extra panes stayed.
        const double z103 = axi2->posicaoCorte(), y101 = sorriso->posicaoCorte();
        double alvo[3];
        mundo(e, CabecaFantasma::denteSuperior(1), alvo);
        alvo[2] = axial->posicaoCorte();
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::AltModifier, naTela(axial, pAxial, alvo));
        esperar(100);
        EXPECT_NEAR(e->cortes->sagital->posicaoCorte(), alvo[0], e->imagemAtual()->GetSpacing()[0]);
        EXPECT_DOUBLE_EQ(axi2->posicaoCorte(), z103) << "Axi2 followed the crossing";
        EXPECT_DOUBLE_EQ(sorriso->posicaoCorte(), y101) << "Sorriso followed the crossing";
        for (int lado : {kLadoAxial2, kLadoCoronal2}) {
            int amostras = 0;
            EXPECT_LT(desacordo(*j, e, lado, &amostras), 0.03) << "pane " << lado;
            EXPECT_GT(amostras, 200) << "pane " << lado;
        }
        foto(*j, QStringLiteral("03c-paineis-extras"));
    }

    // 4. Window/level: the brightness tool; a long drag left squeezes the
    // window to its floor, the drag back right restores it; the 2D panel
    // shows what the panes use.
    {
        SCOPED_TRACE("window/level");
        clicar(*j, "btnBrilhoContraste");
        ASSERT_EQ(e->cortes->ferramentaAtual(), 0);
        vtkImageProperty* prop = axial->propriedadeImagem();
        const double w0 = prop->GetColorWindow(), l0 = prop->GetColorLevel();
        const QPoint meio(pAxial->width() / 2, pAxial->height() / 2);
        arrastar(pAxial, Qt::LeftButton, meio, meio - QPoint(pAxial->width() * 2, 0));
        EXPECT_GE(prop->GetColorWindow(), 1);
        EXPECT_LT(prop->GetColorWindow(), w0 / 4);
        foto(*j, QStringLiteral("04a-janela-estreita"));
        arrastar(pAxial, Qt::LeftButton, meio, meio + QPoint(pAxial->width(), 0));
        EXPECT_GT(prop->GetColorWindow(), w0 / 2) << "the window could not be widened again";
        EXPECT_NEAR(prop->GetColorLevel(), l0, 1e-6);
        // Dragged to the same place it was, the window is the one it was.
        const double w1 = prop->GetColorWindow();
        arrastar(pAxial, Qt::LeftButton, meio, meio + QPoint(80, 40));
        arrastar(pAxial, Qt::LeftButton, meio, meio - QPoint(80, 40));
        EXPECT_NEAR(prop->GetColorWindow(), w1, 1e-6);
        EXPECT_NEAR(prop->GetColorLevel(), l0, 1e-6);
        if (CfrmFiltro2d* f = e->filtro2d) {
            EXPECT_EQ(f->ui->sldWindow->value(), qRound(prop->GetColorWindow()));
            EXPECT_EQ(f->ui->sldLevel->value(), qRound(prop->GetColorLevel()));
        }
        foto(*j, QStringLiteral("04b-janela"));
        clicar(*j, "btnNavegar");
    }

    // 5. A distance between the two middle incisors, panned to the middle
    // of the pane and zoomed in until a pixel is under a tenth of a
    // millimetre: the value within 0.1 mm of the phantom's, its label
    // legible (at least 9 pixels high) and with its unit.
    double molar0[3], molar9[3];
    mundo(e, CabecaFantasma::denteSuperior(0), molar0);
    mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes - 1), molar9);
    molar0[2] = molar9[2] = axial->posicaoCorte();
    double inc0[3], inc1[3];
    mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2 - 1), inc0);
    mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2), inc1);
    inc0[2] = inc1[2] = axial->posicaoCorte();
    const double distancia = std::hypot(inc1[0] - inc0[0], inc1[1] - inc0[1]);
    {
        SCOPED_TRACE("distance");
        const QPoint meio(pAxial->width() / 2, pAxial->height() / 2);
        {
            // First, zoomed out until the whole head shows (a right drag
            // down), a distance across it behind the teeth the later steps
            // press on: its label is legible at that zoom too.
            double nuca0[3], nuca1[3];
            mundo(e, {-40, 10, CabecaFantasma::denteSuperior(0)[2]}, nuca0);
            mundo(e, {40, 10, CabecaFantasma::denteSuperior(0)[2]}, nuca1);
            nuca0[2] = nuca1[2] = axial->posicaoCorte();
            for (int i = 0; i < 8 && naTela(axial, pAxial, nuca1).x() - naTela(axial, pAxial, nuca0).x() > 100; ++i)
                arrastar(pAxial, Qt::RightButton, meio, meio + QPoint(0, pAxial->height() / 6));
            const QPoint pa = naTela(axial, pAxial, nuca0), pb = naTela(axial, pAxial, nuca1);
            ASSERT_LE(pb.x() - pa.x(), 100) << "not zoomed out";
            ASSERT_TRUE(pAxial->rect().contains(pa) && pAxial->rect().contains(pb));
            const int altura = medirDistancia(*j, pa, pb);
            ASSERT_EQ(medidas(e).size(), 1);
            ASSERT_GT(altura, 0) << "no label drawn at its anchor";
            EXPECT_GE(altura, 9) << "the label is " << altura << " pixels high zoomed out";
            foto(*j, QStringLiteral("05a-distancia-afastada"));
        }
        const auto centrar = [&] {
            const QPoint m = (naTela(axial, pAxial, inc0) + naTela(axial, pAxial, inc1)) / 2;
            if ((m - meio).manhattanLength() > 2) arrastar(pAxial, Qt::MiddleButton, m, meio);
        };
        centrar();
        // A right drag up zooms in.
        for (int i = 0;
             i < 14 && (naTela(axial, pAxial, inc1) - naTela(axial, pAxial, inc0)).manhattanLength() < distancia / 0.07;
             ++i) {
            arrastar(pAxial, Qt::RightButton, meio, meio - QPoint(0, pAxial->height() / 6));
            centrar();
        }
        const QPoint pa = naTela(axial, pAxial, inc0), pb = naTela(axial, pAxial, inc1);
        ASSERT_GT(std::hypot(pb.x() - pa.x(), pb.y() - pa.y()), distancia / 0.1) << "not zoomed in";
        ASSERT_TRUE(pAxial->rect().contains(pa) && pAxial->rect().contains(pb));
        ferramentaMedida(*j, QStringLiteral("0,00mm"));
        const QImage semRotulo = quadroAssentado(*j, kLadoAxial);
        const int antes = medidas(e).size();
        arrastar(pAxial, Qt::LeftButton, pa, pb, 12);
        // The value put behind the incisors, over the palate.
        const QPoint rotulo = (pa + pb) / 2 + QPoint(-30, 120);
        mover(pAxial, rotulo, Qt::NoButton);
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, rotulo);
        esperar();
        const QList<CDesenho*> m = medidas(e);
        ASSERT_EQ(m.size(), antes + 1);
        const CDesenho* d = m.last();
        const double medida = std::hypot(d->x2 - d->x, d->y2 - d->y);
        EXPECT_NEAR(medida, distancia, 0.1);
        EXPECT_TRUE(textoMedida(*d, false).endsWith(QLatin1String("mm"))) << textoMedida(*d, false).toStdString();
        EXPECT_TRUE(e->alterado) << "a new measurement did not mark the study changed";
        foto(*j, QStringLiteral("05-distancia"));
        const int altura = alturaRotulo(semRotulo, quadro(*j, kLadoAxial), rotulo);
        ASSERT_GT(altura, 0) << "no label drawn at its anchor";
        EXPECT_GE(altura, 9) << "the label is " << altura << " pixels high";
    }

    // 6. An angle at the middle incisor between the two last molars: the
    // angle profile's drag draws its first arm, the next press sets the
    // third point.
    {
        SCOPED_TRACE("angle");
        double incisivo[3];
        mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2), incisivo);
        incisivo[2] = axial->posicaoCorte();
        // The whole arch in view again: the incisor panned to the middle,
        // a right drag down zooms out.
        clicar(*j, "btnNavegar");
        const QPoint meio(pAxial->width() / 2, pAxial->height() / 2);
        for (int i = 0; i < 10; ++i) {
            const QPoint m = naTela(axial, pAxial, incisivo);
            if ((m - meio).manhattanLength() > 2) arrastar(pAxial, Qt::MiddleButton, m, meio);
            if (naTela(axial, pAxial, molar9).x() - naTela(axial, pAxial, molar0).x() < pAxial->width() * 0.6 &&
                pAxial->rect().contains(naTela(axial, pAxial, molar0)))
                break;
            arrastar(pAxial, Qt::RightButton, meio, meio + QPoint(0, pAxial->height() / 6));
        }
        ASSERT_TRUE(pAxial->rect().contains(naTela(axial, pAxial, molar0)) &&
                    pAxial->rect().contains(naTela(axial, pAxial, molar9)));
        ferramentaMedida(*j, QString::fromUtf8("0,0°"));
        const QImage semRotulo = quadroAssentado(*j, kLadoAxial);
        const int antes = medidas(e).size();
        arrastar(pAxial, Qt::LeftButton, naTela(axial, pAxial, molar0), naTela(axial, pAxial, incisivo), 12);
        const QPoint terceiro = naTela(axial, pAxial, molar9);
        mover(pAxial, terceiro, Qt::NoButton);
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, terceiro);
        esperar();
        const QList<CDesenho*> m = medidas(e);
        ASSERT_EQ(m.size(), antes + 1);
        const CDesenho* d = m.last();
        ASSERT_TRUE(terceiroPontoDefinido(*d)) << "lincar " << d->lincar << " sufixo " << d->Sufixo.toStdString()
                                               << " p1 " << d->x << "," << d->y << " p2 " << d->x2 << "," << d->y2;
        const double a0 = std::atan2(molar0[1] - incisivo[1], molar0[0] - incisivo[0]);
        const double a9 = std::atan2(molar9[1] - incisivo[1], molar9[0] - incisivo[0]);
        double esperado = std::fabs(a9 - a0) * 180 / kPi;
        if (esperado > 180) esperado = 360 - esperado;
        const QString texto = textoMedida(*d, true);
        EXPECT_TRUE(texto.endsWith(QChar(0x00B0))) << texto.toStdString();
        QString numero = texto;
        numero.chop(1);
        EXPECT_NEAR(numero.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), esperado, 1.5)
            << texto.toStdString();
        foto(*j, QStringLiteral("06-angulo"));
        // At the zoom the whole arch is seen at, the value beside the third
        // point is as legible as zoomed in.
        const int altura = alturaRotulo(semRotulo, quadro(*j, kLadoAxial), terceiro);
        ASSERT_GT(altura, 0) << "no label drawn at the third point";
        EXPECT_GE(altura, 9) << "the angle's label is " << altura << " pixels high";
    }

    // 7. The arch: the curve tool, a press at each point along the upper
    // arch, a double click at the last one ends it and makes the panoramic.
    const int elementosAntes = e->elementos->elementos.size();
    {
        SCOPED_TRACE("arch");
        clicar(*j, "btnDesenhar");
        ASSERT_EQ(e->cortes->ferramentaAtual(), 4);
        const std::vector<PontoLps> arco = CabecaFantasma::arcoSuperior(9);
        QPoint ultimo;
        for (const PontoLps& lps : arco) {
            double p[3];
            mundo(e, lps, p);
            p[2] = axial->posicaoCorte();
            ultimo = naTela(axial, pAxial, p);
            mover(pAxial, ultimo, Qt::NoButton);
            QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, ultimo);
            esperar(300);  // more than a double click's interval apart
        }
        // A double click as the windowing system gives it: a press and a
        // release, then the double-click press and its release. The first
        // press is handled slowly, as a heavy render makes it: the second
        // one reaches the pane more than a double click's interval later,
        // still reported by the windowing system as a double click.
        // (QTest's double click would send a press of its own first.)
        auto* gerar = controle<QAbstractButton>(*j, "btnPanGerar");
        ASSERT_TRUE(gerar);
        QSignalSpy gerou(gerar, &QAbstractButton::pressed);
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, ultimo);
        esperar(QApplication::doubleClickInterval() + 150);
        QMouseEvent duplo(QEvent::MouseButtonDblClick, ultimo, pAxial->mapToGlobal(ultimo), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pAxial, &duplo);
        QTest::mouseRelease(pAxial, Qt::LeftButton, Qt::NoModifier, ultimo);
        esperar(200);
        ASSERT_EQ(e->elementos->elementos.size(), elementosAntes + 1) << "the arch is one curve";
        const CAtor* curva = e->elementos->elementos.last();
        ASSERT_TRUE(curva && curva->curva);
        EXPECT_EQ(curva->curva->itens.size(), static_cast<int>(arco.size()));
        EXPECT_TRUE(e->alterado);
        // The double click pressed the panoramic panel's Generate (once),
        // and the panoramic follows the arch's nodes.
        EXPECT_EQ(gerou.count(), 1) << "the double click did not end the arch";
        ASSERT_TRUE(e->panControle);
        ASSERT_TRUE(e->panControle->pontos);
        EXPECT_EQ(e->panControle->pontos->GetNumberOfPoints(), static_cast<vtkIdType>(arco.size()))
            << "the double click did not generate the panoramic from the arch";
        foto(*j, QStringLiteral("07-arco"));
    }

    // 8. The panoramic button shows the panoramic and its cross-sections:
    // the sheet stands centred on the slice the arch was drawn on, so the
    // teeth along the arch make one bright horizontal band across the
    // middle of the panoramic (a sheet left at another height shows the
    // skull's shell or the chin instead).
    {
        SCOPED_TRACE("panoramic");
        clicar(*j, "btnPan");
        esperar(300);
        foto(*j, QStringLiteral("08-panoramica"));
        ASSERT_TRUE(j->isPanVisible()) << "the panoramic button did not show the panoramic";
        const QImage pan = quadro(*j, kLadoPan);
        ASSERT_FALSE(pan.isNull());
        EXPECT_GT(acima(pan, 60), pan.width() * pan.height() / 50) << "the panoramic pane shows nothing of the study";
        const std::vector<std::pair<int, double>> linhas = linhasPanoramica(*j, e);
        ASSERT_GE(linhas.size(), 40u) << "the panoramic image is not on its pane";
        std::string perfil;
        for (const auto& l : linhas) perfil += std::to_string(static_cast<int>(l.second)) + " ";
        // The band: the run of rows around the brightest one whose mean is
        // above half-way between the darkest and the brightest row.
        const auto claro = std::max_element(linhas.begin(), linhas.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
        const double fundo = std::min_element(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->second;
        const double limiar = (fundo + claro->second) / 2;
        EXPECT_GT(claro->second - fundo, 30) << "the panoramic shows no band: " << perfil;
        const int meio = static_cast<int>(claro - linhas.begin());
        int primeira = meio, ultima = meio;
        while (primeira > 0 && linhas[primeira - 1].second > limiar) --primeira;
        while (ultima + 1 < static_cast<int>(linhas.size()) && linhas[ultima + 1].second > limiar) ++ultima;
        const double n = static_cast<double>(linhas.size());
        EXPECT_NEAR((primeira + ultima) / 2.0 / n, 0.5, 0.15) << "the band is not across the middle: " << perfil;
        EXPECT_LT((ultima - primeira + 1) / n, 0.5) << "the band fills the panoramic: " << perfil;
        // It is the band of the upper jaw the arch was drawn through: the
        // row of the arch's slice lies inside it.
        PanControle* pc = e->panControle;
        const QPointF arco = naPanoramica(*j, pc, pc->alturaTrabalho + pc->alturaPan / 2 - axial->posicaoCorte(),
                                          pc->comprimentoPan / 2);
        EXPECT_TRUE(arco.y() >= linhas[primeira].first && arco.y() <= linhas[ultima].first)
            << "the arch's slice (y " << arco.y() << ") is outside the band (y " << linhas[primeira].first << " to "
            << linhas[ultima].first << "): " << perfil;
        const QImage cortes = quadro(*j, kLadoCortes);
        ASSERT_FALSE(cortes.isNull());
        EXPECT_GT(acima(cortes, 60), cortes.width() * cortes.height() / 400) << "the cross-sections show nothing";
    }

    // 9. Save: the case folder beside the series gets the case volume and
    // the project files; the series folder is left as it was.
    const QStringList arquivosSerie = QDir(serie).entryList(QDir::Files, QDir::Name);
    {
        SCOPED_TRACE("save");
        roteiro.mostradas.clear();
        clicar(*j, "btnSalvar");
        esperar(200);
        const QString caso = serie + QStringLiteral("_imagens");
        for (const char* nome : {"Volume.dquz", "paciente.plan", "desenhos.dat", "projeto.json"})
            EXPECT_TRUE(QFileInfo::exists(caso + QLatin1Char('/') + QLatin1String(nome))) << nome;
        EXPECT_EQ(QDir(serie).entryList(QDir::Files, QDir::Name), arquivosSerie);
        EXPECT_FALSE(e->alterado);
        EXPECT_FALSE(e->naoConvertido);
        foto(*j, QStringLiteral("09-salvo"));
    }

    // 10. After the save a text note, and one more distance, between the
    // canines; then File > Exit: the question comes, and its Yes saves.
    {
        SCOPED_TRACE("close");
        // A text note first: the text tool's dialog answered with its text,
        // a click on the pane places it, and the saved study is changed again.
        {
            roteiro.responderDialogo([](QDialog* d) {
                d->show();
                auto* texto = d->findChild<QLineEdit*>(QStringLiteral("txtTexto"));
                auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
                if (!texto || !ok) return int(QDialog::Rejected);
                QTest::keyClicks(texto, QStringLiteral("Caso 1"));
                QTest::mouseClick(ok, Qt::LeftButton);
                return d->result();
            });
            clicar(*j, "btnTexto");
            ASSERT_EQ(e->cortes->ferramentaAtual(), kFerramentaTexto);
            const int antes = e->cortes->editorDesenhos->desenhos.size();
            double p[3];
            mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes / 2), p);
            p[2] = axial->posicaoCorte();
            const QPoint nota = naTela(axial, pAxial, p) + QPoint(0, 40);
            mover(pAxial, nota, Qt::NoButton);
            QTest::mouseClick(pAxial, Qt::LeftButton, Qt::NoModifier, nota);
            esperar();
            ASSERT_EQ(e->cortes->editorDesenhos->desenhos.size(), antes + 1) << "no text note placed";
            EXPECT_TRUE(e->alterado) << "the text note did not mark the study changed";
            // Saved again, so that the distance below has to mark it anew.
            clicar(*j, "btnSalvar");
            esperar(200);
            ASSERT_FALSE(e->alterado);
        }
        clicar(*j, "btnNavegar");
        double a[3], b[3];
        mundo(e, CabecaFantasma::denteSuperior(2), a);
        mundo(e, CabecaFantasma::denteSuperior(CabecaFantasma::kDentes - 3), b);
        a[2] = b[2] = axial->posicaoCorte();
        // In the panoramic layout's narrow axial pane the label is as
        // legible as in the zoomed-in main pane.
        const int altura = medirDistancia(*j, naTela(axial, pAxial, a), naTela(axial, pAxial, b));
        ASSERT_EQ(medidas(e).size(), 4);
        ASSERT_GT(altura, 0) << "no label drawn at its anchor";
        EXPECT_GE(altura, 9) << "the label is " << altura << " pixels high in the narrow pane";
        EXPECT_TRUE(e->alterado) << "the measurement after the save did not mark the study changed";
        foto(*j, QStringLiteral("10-antes-de-fechar"));
        roteiro.mostradas.clear();
        roteiro.responder(CInteracaoUsuario::Sim);
        // File > Exit, as the user leaves the program.
        auto* arquivo = j->findChild<QMenu*>(QStringLiteral("menuArquivo"));
        auto* sair = j->findChild<QAction*>(QStringLiteral("actionSair"));
        ASSERT_TRUE(arquivo && sair);
        arquivo->popup(j->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(arquivo));
        QTest::mouseClick(arquivo, Qt::LeftButton, Qt::NoModifier, arquivo->actionGeometry(sair).center());
        esperar(100);
        EXPECT_FALSE(j->isVisible()) << "File > Exit left the window open";
        bool perguntou = false;
        for (const QString& t : textos()) perguntou = perguntou || t.startsWith(QLatin1String("Salvar dados?"));
        EXPECT_TRUE(perguntou) << "closing with changes asked nothing";
        j.reset();
        esperar(100);
    }

    // 11. A new window (the program started again): the study from the
    // recent list, with the four measurements and the arch back.
    {
        SCOPED_TRACE("reopen");
        auto k = std::make_unique<QUZ3dView>();
        k->resize(1600, 1000);
        k->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(k.get()));
        auto* recentes = k->findChild<QMenu*>(QStringLiteral("menuRecentes"));
        ASSERT_TRUE(recentes);
        ASSERT_FALSE(recentes->actions().isEmpty()) << "the recent list is empty";
        recentes->popup(k->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(recentes));
        QAction* primeira = recentes->actions().first();
        QTest::mouseClick(recentes, Qt::LeftButton, Qt::NoModifier, recentes->actionGeometry(primeira).center());
        esperar(300);
        CVolumeCTR* r = k->estudo();
        ASSERT_TRUE(r) << "the recent entry opened nothing";
        EXPECT_FALSE(r->naoConvertido) << "the case volume was not found";
        ASSERT_TRUE(r->cortes && r->cortes->editorDesenhos);
        const QList<CDesenho*> m = medidas(r);
        EXPECT_EQ(m.size(), 4) << "the measurements are not back";
        bool incisivos = false;
        for (const CDesenho* d : m)
            incisivos = incisivos || std::fabs(std::hypot(d->x2 - d->x, d->y2 - d->y) - distancia) < 0.1;
        EXPECT_TRUE(incisivos) << "the distance between the incisors is not back";
        bool arco = false;
        if (r->elementos)
            for (const CAtor* a : r->elementos->elementos)
                arco = arco || (a && a->curva && a->curva->itens.size() == 9);
        EXPECT_TRUE(arco) << "the arch is not back";
        foto(*k, QStringLiteral("11-reaberto"));

        // 12. The 3D pane's Front shows the face; the Oblique tab lists its
        // protocols.
        {
            SCOPED_TRACE("3D and oblique");
            clicar(*k, "btn3dFrente");
            esperar(200);
            ASSERT_TRUE(r->volume3d && r->volume3d->renderizador);
            vtkCamera* camera = r->volume3d->renderizador->GetActiveCamera();
            double pos[3], foco[3], frente[3];
            camera->GetPosition(pos);
            camera->GetFocalPoint(foco);
            r->eixosPaciente.direcaoMundo('A', frente);
            double d[3] = {pos[0] - foco[0], pos[1] - foco[1], pos[2] - foco[2]};
            const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            EXPECT_GT((d[0] * frente[0] + d[1] * frente[1] + d[2] * frente[2]) / n, 0.99)
                << "Front does not look at the face";
            foto(*k, QStringLiteral("12a-frente"));
            auto* abas = k->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
            ASSERT_TRUE(abas);
            QWidget* aba = k->findChild<QWidget*>(QStringLiteral("tabPan"));
            ASSERT_TRUE(aba);
            const int i = abas->indexOf(aba);
            ASSERT_GE(i, 0);
            k->findChild<QWidget*>(QStringLiteral("widRightframe"))->show();
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, Qt::NoModifier, abas->tabBar()->tabRect(i).center());
            esperar(100);
            EXPECT_EQ(abas->currentIndex(), i);
            auto* lista = aba->findChild<QTreeWidget*>(QStringLiteral("grdObliquo"));
            ASSERT_TRUE(lista);
            EXPECT_GT(lista->topLevelItemCount(), 1) << "the Oblique tab lists no protocol";
            foto(*k, QStringLiteral("12b-obliquo"));
        }

        // 13. The search mode, and the slices sharpened on the 2D filter
        // tab: the panes then show each slice as an image one slice thick.
        // Forty-five notches of the wheel toward the head and back never
        // leave the axial pane black or on another slice.
        {
            SCOPED_TRACE("sharpened search mode");
            clicar(*k, "btnMpr");
            esperar(100);
            ASSERT_NE(r->modoAngulacao, 0) << "the search mode is not on";
            auto* abas = controle<QTabWidget>(*k, "tabWidget");
            QWidget* aba = controle(*k, "tabFiltro2d");
            ASSERT_TRUE(abas && aba);
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              abas->tabBar()->tabRect(abas->indexOf(aba)).center());
            esperar();
            clicar(*k, "btnAvancado2d");  // the advanced settings hold the sharpen
            esperar();
            auto* nitidez = controle<QSlider>(*k, "sldAmount");
            ASSERT_TRUE(nitidez);
            ASSERT_TRUE(nitidez->isVisible()) << "the sharpen slider is not on screen";
            const int antes = nitidez->value();
            nitidez->setFocus();
            QTest::keyClick(nitidez, Qt::Key_PageUp);
            esperar();
            ASSERT_GT(nitidez->value(), antes);
            CCorte2d* ax = r->cortes->axial;
            QVTKOpenGLNativeWidget* p = painel(*k, kLadoAxial);
            ASSERT_TRUE(ax && p);
            const QPoint meio(p->width() / 2, p->height() / 2);
            ASSERT_TRUE(vtkImageSliceMapper::SafeDownCast(ax->imagem->GetMapper())) << "the sharpen is not in force";
            // An Alt click on the coronal pane moves the crossing, and the
            // axial pane follows it to the slice of the click.
            QVTKOpenGLNativeWidget* coronal = painel(*k, kLadoCoronal);
            ASSERT_TRUE(coronal);
            const QPoint centro(coronal->width() / 2, coronal->height() / 2);
            mover(coronal, centro, Qt::NoButton, Qt::AltModifier);
            QTest::mouseClick(coronal, Qt::LeftButton, Qt::AltModifier, centro);
            esperar();
            double pes[3];
            r->eixosPaciente.direcaoMundo('I', pes);
            const double z0 = ax->posicaoCorte();
            roda(p, meio, -1);
            const int paraBaixo = (ax->posicaoCorte() - z0) * pes[2] > 0 ? -1 : 1;
            for (const int sentido : {-paraBaixo, paraBaixo})
                for (int i = 0; i < 45; ++i) {
                    roda(p, meio, sentido);
                    const QImage q = quadro(*k, kLadoAxial);
                    ASSERT_GT(acima(q, 40), q.width() * q.height() / 50) << "black after notch " << i;
                    int amostras = 0;
                    EXPECT_LT(desacordo(*k, r, kLadoAxial, &amostras), 0.03) << "not its slice after notch " << i;
                    EXPECT_GT(amostras, 200) << "notch " << i;
                }
            foto(*k, QStringLiteral("13-pesquisa-nitida"));
        }
        r->alterado = false;
        k->close();
    }
}

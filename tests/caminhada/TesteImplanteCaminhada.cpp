// An implant planned as a new user plans it on the phantom head in the real
// window, the series' folder made read-only as a DICOM source on a CD or a
// server share is: the arch drawn, the guided implant flow from the
// elements panel (upper arch, manual mode, "Dente 16", a guide file of the
// user's own, the crop, an implant from the generic library the program
// ships). The implant stands at the first molar's place on the patient's
// right of the arch and the panes cross there; its copy and the guide's
// placement go into the case folder; nothing is written into the series'
// folder nor beside the guide file; after save, exit and reopening from the
// recent list the implant is back where it was. Screenshots under the build
// folder's screenshots/caminhada-2/.
#include "ApoioCaminhada.h"
#include "mainwindow/ui/PercursoGuia.h"

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

TEST_F(Caminhada, TheImplantStandsAtTheChosenToothAndComesBackFromTheCaseFolder) {
    fotos = QStringLiteral("caminhada-2");
    // The user's own guide file, in a folder of its own.
    const QString pastaGuia = raiz + QStringLiteral("/minhas guias");
    QDir().mkpath(pastaGuia);
    const QString guia = pastaGuia + QStringLiteral("/guia superior.stl");
    auto j = novaJanela(1366, 768);
    CVolumeCTR* e = abrirNosDentes(*j);
    ASSERT_TRUE(e);
    const QString caso = serie + QStringLiteral("_imagens");
    // What lies in the read-only series' folder and in the guide's folder
    // is kept, to be compared at the end.
    serieSomenteLeitura(true);
    ASSERT_TRUE(desenharArco(*j, e)) << "the arch made no panoramic";
    gravarGuia(e, guia);
    const std::string serieAntes = conteudo(serie), guiaAntes = conteudo(pastaGuia);
    // Where the slices cross before the flow: the arch's last point, on the
    // patient's left.
    const Ponto3d antes = e->cortes->centroCortes();

    planejarImplante(*j, 16, guia, QStringLiteral("4.0x10"));
    foto(*j, QStringLiteral("implante-1-dente-16"));
    const QList<const CAtor*> colocados = implantes(e);
    ASSERT_EQ(colocados.size(), 1) << "no implant placed";
    const CAtor* implante = colocados.first();
    const double centro[3] = {implante->matriz[3], implante->matriz[7], implante->matriz[11]};

    // At the first molar's place on the arch: on the curve, on the patient's
    // right, past the upper quadrant's central incisor to second premolar
    // (typical widths 8.5, 6.5, 7.5, 7.0 and 6.5 mm) and half the molar's
    // 10 mm, of the quadrant's 63.5 mm, from the midline.
    {
        const std::vector<PontoLps> arco = CabecaFantasma::arcoSuperior(9);
        std::vector<std::array<double, 3>> nos;
        for (const PontoLps& l : arco) {
            std::array<double, 3> m;
            mundo(e, l, m.data());
            nos.push_back(m);
        }
        // The nearest point of the drawn polyline, and its arc length.
        double total = 0, melhor = 1e9, sMelhor = 0;
        for (std::size_t i = 1; i < nos.size(); ++i) {
            const auto &a = nos[i - 1], &b = nos[i];
            const double dx = b[0] - a[0], dy = b[1] - a[1], l = std::hypot(dx, dy);
            const double t = std::clamp(((centro[0] - a[0]) * dx + (centro[1] - a[1]) * dy) / (l * l), 0.0, 1.0);
            const double d = std::hypot(centro[0] - a[0] - t * dx, centro[1] - a[1] - t * dy);
            if (d < melhor) melhor = d, sMelhor = total + t * l;
            total += l;
        }
        EXPECT_LT(melhor, 1.0) << "the implant is not on the arch";
        // The arch runs from the patient's right leg to the left one.
        EXPECT_NEAR(sMelhor / total, 0.5 - 0.5 * (36.0 + 5.0) / 63.5, 0.02) << "not at tooth 16's place";
        EXPECT_LT(lps(e, centro)[0], -10) << "not on the patient's right";
        EXPECT_NEAR(centro[2], e->cortes->axial->posicaoCorte(), e->imagemAtual()->GetSpacing()[2])
            << "not at the arch's height";
        EXPECT_GT(std::hypot(centro[0] - antes.x, centro[1] - antes.y), 20) << "the implant stayed at the crossing";
    }
    // Each pane shows that place: the slices cross at the implant.
    {
        const Ponto3d agora = e->cortes->centroCortes();
        const double tol = e->imagemAtual()->GetSpacing()[0];
        EXPECT_NEAR(agora.x, centro[0], tol);
        EXPECT_NEAR(agora.y, centro[1], tol);
        EXPECT_NEAR(agora.z, centro[2], tol);
        for (int lado : {kLadoCoronal, kLadoSagital, kLadoAxial}) {
            CCorte2d* v = lado == kLadoCoronal   ? e->cortes->coronal
                          : lado == kLadoSagital ? e->cortes->sagital
                                                 : e->cortes->axial;
            const QPoint p = naTela(v, painel(*j, lado), centro);
            EXPECT_TRUE(painel(*j, lado)->rect().contains(p)) << "the implant is off pane " << lado;
        }
    }
    // Its copy is in the case folder; the case names it there.
    EXPECT_TRUE(implante->arquivoModelo.startsWith(QLatin1String("implantes/")))
        << implante->arquivoModelo.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(caso).filePath(implante->arquivoModelo)).isFile()) << "the copy is not in the case";
    const QString chave = implante->arquivoModelo;

    // Saved, left, reopened.
    roteiro.mostradas.clear();
    clicar(*j, "btnSalvar");
    esperar(200);
    EXPECT_EQ(conteudo(serie), serieAntes) << "the save wrote into the series' folder";
    EXPECT_EQ(conteudo(pastaGuia), guiaAntes) << "something was written beside the guide file";
    EXPECT_FALSE(QFileInfo::exists(guia + QStringLiteral(".prop")));
    EXPECT_TRUE(QFileInfo::exists(caso + QStringLiteral("/guia superior.stl.prop")))
        << "the guide's placement is not in the case folder";
    ASSERT_TRUE(sairPeloMenu(*j));
    j.reset();
    esperar(100);
    auto k = reabrirRecente(1366, 768);
    ASSERT_TRUE(k) << "the recent entry opened nothing";
    CVolumeCTR* r = k->estudo();
    for (const auto& m : roteiro.mostradas)
        EXPECT_FALSE(m.texto.contains(QLatin1String("Implant")) && m.texto.contains(QLatin1String("encontrado")))
            << m.texto.toStdString();
    const QList<const CAtor*> voltaram = implantes(r);
    ASSERT_EQ(voltaram.size(), 1) << "the implant is not back";
    EXPECT_EQ(voltaram.first()->arquivoModelo, chave);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(voltaram.first()->matriz[4 * i + 3], centro[i], 0.01) << "the implant moved, axis " << i;
    ASSERT_TRUE(voltaram.first()->ator);
    EXPECT_TRUE(r->volume3d->renderizador->HasViewProp(voltaram.first()->ator)) << "not in the 3D view";
    // The guide is back too, where it was placed.
    bool guiaDeVolta = false;
    for (const CAtor* a : r->elementos->elementos)
        guiaDeVolta = guiaDeVolta || (a && a->tipo == kTipoAtorGuia && a->nome == guia);
    EXPECT_TRUE(guiaDeVolta) << "the guide is not back";
    EXPECT_EQ(conteudo(serie), serieAntes) << "the reopening wrote into the series' folder";
    foto(*k, QStringLiteral("implante-2-reaberto"));
    serieSomenteLeitura(false);
    r->alterado = false;
    k->close();
}

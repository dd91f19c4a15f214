// An implant tried as a user would: imported into the study, moved and
// turned in the slice views by the panes' own mouse events, the plan saved,
// the study closed and opened again: the implant stands where it was left.

#include "CenaEventos.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "stores/CBuildPST.h"
#include "stores/CPlanoTratamento.h"
#include "stores/TiposAtor.h"
#include "views/slices/CenaContornos.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/ChaveImplante.h"
#include "volume/ContornosElementos.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <QDir>

#include <vtkCommand.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace ozra::teste;

namespace {

int px(double v) {
    return static_cast<int>(std::lround(v));
}

void evento(CCorte2d* c, unsigned long id, int x, int y) {
    c->interactor->SetEventInformation(x, y, 0, 0);
    c->interactor->InvokeEvent(id);
}

/// A press at (x0, y0), a drag to (x1, y1) and the release, on the pane's
/// interactor.
void arrastar(CCorte2d* c, int x0, int y0, int x1, int y1) {
    evento(c, vtkCommand::LeftButtonPressEvent, x0, y0);
    evento(c, vtkCommand::MouseMoveEvent, (x0 + x1) / 2, (y0 + y1) / 2);
    evento(c, vtkCommand::MouseMoveEvent, x1, y1);
    evento(c, vtkCommand::LeftButtonReleaseEvent, x1, y1);
}

/// The display point of the implant's handle on view `lado` (1 to 3).
void alcaNaTela(CCorte2d* c, const CAtor* a, int lado, double d[3]) {
    auto* alca = vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(kTriploAlcaImplante) + lado - 1]);
    ASSERT_TRUE(alca);
    const double* w = vtkSphereSource::SafeDownCast(alca->GetMapper()->GetInputAlgorithm())->GetCenter();
    Cena::tela(c, w[0], w[1], w[2], d);
}

/// The phantom study with its panes, a 3D view, a data store and a study
/// folder, as the open flow leaves them.
struct EstudoAberto {
    explicit EstudoAberto(const QString& pasta) : vista3d(cena.e.estudo) {
        antes = CInteracaoUsuario::instalar(&roteiro);
        cena.e.estudo.dados = &dados;
        cena.e.estudo.pastaEstudo = pasta;
        cena.e.cortes->setFerramenta(2);
    }
    ~EstudoAberto() {
        cena.e.estudo.dados = nullptr;
        CInteracaoUsuario::instalar(antes);
    }
    CAtor* implante() const {
        for (CAtor* a : cena.e.estudo.elementos->elementos)
            if (a && a->tipo == kTipoAtorCaixa) return a;
        return nullptr;
    }
    Cena cena;
    Vista3dTeste vista3d;
    CBuildPST dados;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
};

}  // namespace

TEST(ImplanteUsuario, AnImplantMovedAndTurnedInTheSlicesIsWhereItWasLeftAfterReopening) {
    const QString raiz = pastaPessoal() + QStringLiteral("/implante-usuario");
    QDir(raiz).removeRecursively();
    const QString pastaEstudo = raiz + QStringLiteral("/estudo");
    const QString biblioteca = raiz + QStringLiteral("/biblioteca");
    QDir().mkpath(biblioteca);
    const QString stl = QDir(biblioteca).filePath(QStringLiteral("Implante Cônico 4.1.stl"));
    escreverStl(poste(2.5, 1.5, 12), stl);
    const QString plano = QDir(pastaEstudo).filePath(QStringLiteral("paciente.plan"));

    std::array<double, 16> deixada{};
    QString chave;
    {
        EstudoAberto aberto(pastaEstudo);
        CVolumeCTR& e = aberto.cena.e.estudo;
        CAtor* a = e.importarImplante(stl);
        ASSERT_TRUE(a);
        EXPECT_TRUE(aberto.roteiro.mostradas.isEmpty());
        // The tool that moves what is under the pointer; the slice lines
        // scrolled off the implant, which stands at the crossing, so the
        // press takes the implant and not the lines.
        e.cortes->setFerramenta(2);
        e.cortes->moverCortes(a->matriz[3] + 12, a->matriz[7] + 12, a->matriz[11]);
        e.cortes->renderizarCortes();

        // Moved in the axial view: a press near its handle and a drag.
        CCorte2d* axial = aberto.cena.vista(kLadoAxial);
        double d[3];
        alcaNaTela(axial, a, kLadoAxial, d);
        const double antes[3] = {a->matriz[3], a->matriz[7], a->matriz[11]};
        arrastar(axial, px(d[0]) + 5, px(d[1]) - 5, px(d[0]) + 35, px(d[1]) + 10);
        EXPECT_GT(std::fabs(a->matriz[3] - antes[0]), 5) << "the drag moved it along x";
        EXPECT_GT(std::fabs(a->matriz[7] - antes[1]), 2) << "and along y";
        EXPECT_DOUBLE_EQ(a->matriz[11], antes[2]);

        // Turned in the coronal view: a press on its axis line, swung.
        e.cortes->moverCortes(a->matriz[3] - 12, a->matriz[7], a->matriz[11] - 12);
        e.cortes->renderizarCortes();
        CCorte2d* coronal = aberto.cena.vista(kLadoCoronal);
        double origem[3], p1[3], p2[3], dl[3], dc[3];
        eixoImplante(e, a, origem, p1, p2);
        Cena::tela(coronal, origem[0], origem[1], origem[2] + 9, dl);
        alcaNaTela(coronal, a, kLadoCoronal, dc);
        const int x0 = px(dl[0]) + 2, y0 = px(dl[1]);
        const double r = 25 * M_PI / 180;
        const int x1 = px(dc[0] + (x0 - dc[0]) * std::cos(r) - (y0 - dc[1]) * std::sin(r));
        const int y1 = px(dc[1] + (x0 - dc[0]) * std::sin(r) + (y0 - dc[1]) * std::cos(r));
        arrastar(coronal, x0, y0, x1, y1);
        EXPECT_NEAR(std::acos(a->matriz[10]) * 180 / M_PI, 25, 4) << "turned off the vertical";
        EXPECT_TRUE(e.alterado);

        std::copy(a->matriz, a->matriz + 16, deixada.begin());
        chave = chaveImplante(a);
        QString erro;
        ASSERT_TRUE(salvarPlano(aberto.dados.fases(), plano, e.elementos, &e, &erro)) << erro.toStdString();
    }
    // The study closed; opened again from its folder.
    EstudoAberto aberto(pastaEstudo);
    CVolumeCTR& e = aberto.cena.e.estudo;
    carregarPlano(aberto.dados.fases(), plano, e.elementos, &e);
    aberto.dados.adotarFasesPlano();
    e.abrirImplantes();
    EXPECT_TRUE(aberto.cena.ouvinte.mensagens.isEmpty());
    CAtor* a = aberto.implante();
    ASSERT_TRUE(a);
    EXPECT_EQ(chaveImplante(a), chave);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(a->matriz[k], deixada[k], 1e-12) << k;

    // And it is drawn there: its outline by its handle in the axial view
    // through its origin.
    e.cortes->moverCortes(a->matriz[3], a->matriz[7], a->matriz[11]);
    e.cortes->renderizarCortes();
    CCorte2d* axial = aberto.cena.vista(kLadoAxial);
    auto q = quadro(axial->renderer->GetRenderWindow());
    salvarCaptura(q, QStringLiteral("implante-reaberto-axial.png"));
    double d[3];
    alcaNaTela(axial, a, kLadoAxial, d);
    const Mancha m = mancha(q, [](const unsigned char* p) { return p[0] > 200 && p[1] > 160 && p[2] < 60; });
    ASSERT_GT(m.n, 10) << "the implant's default colour 255/204/0";
    // Tilted, its outline leans to one side of the handle but stays by it.
    EXPECT_NEAR((m.x0 + m.x1) / 2.0, d[0], 12);
    EXPECT_NEAR((m.y0 + m.y1) / 2.0, d[1], 12);
    EXPECT_LT(m.x1 - m.x0, 40);
}

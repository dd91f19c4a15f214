// Implants planned at chosen teeth of the example study (written by
// scripts/exemplo-cbct, whose phantom teeth stand at known places), as a
// clinician plans them in the real window: the series opened with the open
// button, the axial pane wheeled to the upper teeth and the arch drawn
// through them for the panoramic, the guided flow walked for each upper
// tooth; then the same on the lower arch. Each implant's head lies within
// one tooth width of its tooth's centre and its axis, platform to apex,
// within 20 degrees of that tooth's long axis from crown to root (into the
// jaw, never out into the air between the arches). Screenshot under the
// build folder's screenshots/odontogramas/.
#include "ApoioCaminhada.h"
#include "mainwindow/dados/ExemploCbct.h"
#include "volume/ContornosElementos.h"

#include <vtkMath.h>

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

namespace {

constexpr double kVoxel = 1.0;

/// The example's phantom (scripts/exemplo-cbct), in its own millimetres:
/// each arch a half ellipse about (60, cy) with semi-axes a across and b
/// forward, its fourteen teeth (central incisor to second molar on each
/// side) at evenly spread angles, upright cylinders between two heights.
struct Arcada {
    double cy, a, b;
    double base, topo;  ///< the teeth's lowest and highest points
};
constexpr Arcada kSuperior{68, 34, 42, 47, 66};
constexpr Arcada kInferior{70, 38, 46, 20, 46};

/// A point of the phantom as the series places it: pixel and slice centres
/// at (i + 0.5) voxels in the phantom, at i voxels in the files' LPS.
std::array<double, 3> lpsDoFantasma(double x, double y, double z) {
    return {x - kVoxel / 2, y - kVoxel / 2, z - kVoxel / 2};
}

std::array<double, 3> pontoDoArco(const Arcada& arco, double t, double z) {
    return lpsDoFantasma(60 + arco.a * std::cos(t), arco.cy - arco.b * std::sin(t), z);
}

/// The centre of the tooth `fdi` (LPS): the phantom's tooth j sits at the
/// angle 0.08 pi + j (0.84 pi / 13), j from the patient's left second molar
/// (+x is the patient's left) to the right one.
std::array<double, 3> centroDoDente(int fdi) {
    const int q = fdi / 10, k = fdi % 10;
    const Arcada& arco = q <= 2 ? kSuperior : kInferior;
    const int j = q == 1 || q == 4 ? 6 + k : 7 - k;
    const double t = 0.08 * M_PI + j * 0.84 * M_PI / 13;
    return pontoDoArco(arco, t, (arco.base + arco.topo) / 2);
}

/// Typical mesio-distal widths (mm) of the teeth the test plans at.
double larguraDoDente(int fdi) {
    switch (fdi) {
        case 11:
        case 21: return 8.5;
        case 13: return 7.5;
        case 16:
        case 26: return 10.0;
        default: return 11.0;  // 36, 46
    }
}

}  // namespace

TEST_F(Caminhada, EachImplantOfTheExampleStandsAtItsToothWithItsApexInTheJaw) {
    fotos = QStringLiteral("odontogramas");
    const QString guia = raiz + QStringLiteral("/guia.stl");
    struct Jaw {
        const Arcada& arco;
        int botao;            ///< the guide panel's arch button
        double alturaDoArco;  ///< the slice the arch is drawn on (phantom mm): in the bone
        std::vector<int> dentes;
        char apice;  ///< the side the roots point to
        const char* nome;
    };
    const Jaw arcadas[] = {
        {kSuperior, 1, 57, {11, 13, 16, 21, 26}, 'S', "implantes-superiores"},
        {kInferior, 2, 30, {36, 46}, 'I', "implantes-inferiores"},
    };
    // Each arch planned on an example of its own: the series opened with
    // the open button, its arch drawn, its implants placed.
    for (const Jaw& jaw : arcadas) {
        SCOPED_TRACE(jaw.apice);
        const QString exemplo = gerarExemploCbct("1.0", raiz + QLatin1Char('/') + QLatin1String(jaw.nome));
        ASSERT_TRUE(QFileInfo::exists(exemplo + QStringLiteral("/IM0001.dcm")));
        auto j = novaJanela(1920, 1080);
        roteiro.responderArquivo(exemplo + QStringLiteral("/IM0001.dcm"));
        clicar(*j, "btnAbrir");
        esperar(200);
        CVolumeCTR* e = j->estudo();
        ASSERT_TRUE(e && e->cortes && e->cortes->axial && e->eixosPaciente.conhecido);
        const auto mundo = [e](const std::array<double, 3>& lps) {
            std::array<double, 3> m;
            EXPECT_TRUE(e->eixosPaciente.doPaciente(lps.data(), m.data()));
            return m;
        };
        // The user's guide: a box over the front of the arches.
        gravarArquivo(guia, caixaStl(mundo(lpsDoFantasma(60, 30, 46)).data(), 20));
        // The axial pane wheeled to the arch's slice, the arch drawn through
        // the teeth, from one side's last tooth to the other's.
        ASSERT_TRUE(rodarAxialAte(*j, e, mundo(lpsDoFantasma(60, 60, jaw.alturaDoArco))[2]));
        std::vector<std::array<double, 3>> nos;
        for (int i = 0; i <= 12; ++i) nos.push_back(mundo(pontoDoArco(jaw.arco, M_PI * i / 12, jaw.alturaDoArco)));
        ASSERT_TRUE(desenharCurvaAxial(*j, e, nos)) << "the arch made no panoramic";
        double apical[3];
        e->eixosPaciente.direcaoMundo(jaw.apice, apical);
        for (int fdi : jaw.dentes) {
            SCOPED_TRACE(fdi);
            const int antes = implantes(e).size();
            planejarImplante(*j, fdi, guia, QStringLiteral("4.0x10"), jaw.botao);
            const QList<const CAtor*> todos = implantes(e);
            ASSERT_EQ(todos.size(), antes + 1) << "no implant placed";
            const CAtor* implante = todos.last();
            // Its axis from the platform (the wider end) to the apex, and
            // its head: the platform's end of the axis.
            double origem[3], plataforma[3], apice[3], eixo[3];
            eixoImplante(*e, implante, origem, plataforma, apice);
            vtkMath::Subtract(apice, plataforma, eixo);
            ASSERT_GT(vtkMath::Normalize(eixo), 0);
            const double* l = implante->limites;
            const double comprimento = std::max({l[1] - l[0], l[3] - l[2], l[5] - l[4]});
            EXPECT_NEAR(comprimento, 10, 0.5);
            double cabeca[3];
            for (int k = 0; k < 3; ++k) cabeca[k] = origem[k] - eixo[k] * comprimento / 2;
            const std::array<double, 3> dente = mundo(centroDoDente(fdi));
            EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(cabeca, dente.data())), larguraDoDente(fdi))
                << "the head is not at the tooth";
            EXPECT_LT(vtkMath::DegreesFromRadians(std::acos(std::clamp(vtkMath::Dot(eixo, apical), -1.0, 1.0))), 20)
                << "the axis does not follow the tooth's root";
        }
        foto(*j, QLatin1String(jaw.nome));
        e->alterado = false;
        j->close();
    }
}

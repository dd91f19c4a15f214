// The patient's frame a case keeps ("referencialPaciente.json", written
// beside the case volume and carried in case archives), read as the case
// open reads it. A frame the reader takes is the one every mesh, mask and
// series export goes through: it must map a point of a head-sized world to
// finite patient coordinates and back to the same point, and be written
// and read again unchanged.
#include "NucleoFuzz.h"

#include "volume/ReferencialPaciente.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

bool iguais(const EixosPaciente& a, const EixosPaciente& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.paraLps[r][c] != b.paraLps[r][c]) return false;
    return a.conhecido == b.conhecido;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("referencialPaciente.json"));
    const QString pasta = QFileInfo(caminho).absolutePath();
    EixosPaciente antes;
    EixosPaciente r;
    if (!ozra::volume::lerReferencial(pasta, r)) {
        if (!iguais(r, antes)) ozra::fuzz::falha(QStringLiteral("a refused frame changed the study's frame"));
        return 0;
    }
    if (!r.conhecido) ozra::fuzz::falha(QStringLiteral("a frame read is not known"));
    const double pontos[][3] = {{0, 0, 0}, {250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {-120, 80, 200}};
    for (const auto& p : pontos) {
        double lps[3], volta[3];
        r.paraPaciente(p, lps);
        for (double v : lps)
            if (!std::isfinite(v))
                ozra::fuzz::falha(QStringLiteral("a frame read maps a world point to no finite point"));
        if (!r.doPaciente(lps, volta)) ozra::fuzz::falha(QStringLiteral("a frame read cannot be inverted"));
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(volta[i]) || std::fabs(volta[i] - p[i]) > 1e-3 * (1 + std::fabs(p[i])))
                ozra::fuzz::falha(
                    QStringLiteral("a frame read does not map a point back (%1 gives %2)").arg(p[i]).arg(volta[i]));
    }
    // The export's round trip: written by the program and read again.
    QString erro;
    if (!ozra::volume::gravarReferencial(r, pasta, &erro))
        ozra::fuzz::falha(QStringLiteral("a frame read cannot be written: %1").arg(erro));
    EixosPaciente deNovo;
    if (!ozra::volume::lerReferencial(pasta, deNovo) || !iguais(r, deNovo))
        ozra::fuzz::falha(QStringLiteral("a frame written is not read back as it was"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // Frames as a DICOM read makes them: an axial series head first, one
    // tilted and scaled by the reader's slice spacing.
    EixosPaciente axial;
    const double o[3] = {0, 0, 0}, s[3] = {0.3, 0.3, 0.3}, p0[3] = {-75.5, -90.25, 120};
    const double passos[3][3] = {{0.3, 0, 0}, {0, 0.3, 0}, {0, 0, -0.3}};
    if (!axial.definirGrade(o, s, p0, passos)) ozra::fuzz::falha(QStringLiteral("no seed frame"));
    EixosPaciente inclinado;
    const double passosInclinados[3][3] = {{0.25, 0.05, 0}, {-0.05, 0.25, 0.01}, {0, 0.02, 0.5}};
    if (!inclinado.definirGrade(o, s, p0, passosInclinados)) ozra::fuzz::falha(QStringLiteral("no seed frame"));
    int n = 0;
    for (const EixosPaciente* e : {&axial, &inclinado}) {
        const QString sub = ozra::fuzz::pastaPrivada() + QStringLiteral("/semente");
        QString erro;
        if (!QDir().mkpath(sub) || !ozra::volume::gravarReferencial(*e, sub, &erro))
            ozra::fuzz::falha(QStringLiteral("cannot write the seed frame: %1").arg(erro));
        ozra::fuzz::copiarSemente(ozra::volume::arquivoReferencial(sub), pasta,
                                  QStringLiteral("referencial-%1.json").arg(++n));
    }
}

// The segmentation model package and the dental model's settings file, read
// as a canal or dental run reads them; the first byte picks which.
//  - The package: put where the program looks for it (the data folder's
//    package file), unpacked into a new cache folder by the program's own
//    unpacking, the model file looked up in it. Nothing may land outside the
//    cache folder, and a failure leaves no cache folder behind.
//  - The settings ("num_classes", "patch_size", "spacing_target"): read
//    into an engine opened once on a tiny test model; whatever the file
//    says, the engine's values stay inside the floors the reader promises.
#include "NucleoFuzz.h"

#include "app/CConfiguracaoGlobal.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/PacoteModelos.h"
#include "segmentation/inferencia/PastaCacheModelos.h"
#include "support/PacotesTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr const char* kPacoteDados = "f6a91c4d0b7e43aab3c55f7d2e8a1904.dat";

/// Every file, link or special file of the process's temporary folder
/// (NucleoFuzz.h) outside the cache folder `cache`: what a package left
/// outside its cache folder. Plain folders do not count (the cache's own
/// parents are made by the run).
QStringList entradasFora(const QString& cache) {
    QStringList r;
    QDirIterator it(QDir::tempPath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString e = it.next();
        const QFileInfo fi(e);
        if (fi.isDir() && !fi.isSymLink()) continue;
        if (!cache.isEmpty() && e.startsWith(cache + QLatin1Char('/'))) continue;
        r << e;
    }
    r.sort();
    return r;
}

void pacote(const std::uint8_t* dados, std::size_t tamanho) {
    const QString destino = caminhoDados(QString::fromLatin1(kPacoteDados));
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char*>(dados), static_cast<qint64>(tamanho)) != static_cast<qint64>(tamanho))
        ozra::fuzz::falha(QStringLiteral("cannot write %1").arg(destino));
    f.close();
    const QStringList antes = entradasFora(QString());
    std::string pasta;
    try {
        pasta = extrairPacoteModelos();
    } catch (const std::runtime_error&) {
        const QStringList depois = entradasFora(QString());
        if (depois != antes)
            ozra::fuzz::falha(QStringLiteral("a refused package left %1").arg(depois.join(QLatin1Char(' '))));
        return;
    }
    PastaCacheModelos cache(pasta);
    const QString qpasta = QString::fromStdString(pasta);
    const std::string modelo = localizarArquivoModelo(pasta, kModeloCanalMandibular);
    if (!modelo.empty() && !QString::fromStdString(modelo).startsWith(qpasta + QLatin1Char('/')))
        ozra::fuzz::falha(QStringLiteral("the model was found outside the cache folder"));
    const QStringList depois = entradasFora(qpasta);
    if (depois != antes) ozra::fuzz::falha(QStringLiteral("the package wrote %1").arg(depois.join(QLatin1Char(' '))));
}

std::unique_ptr<DentalSegmentatorEngine> motor;

void configuracao(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("dental.json"));
    motor->patchD = 128;
    motor->patchH = 160;
    motor->patchW = 112;
    motor->espacamentoAlvo = 0.45;
    motor->numClasses = 6;
    lerConfiguracaoJson(*motor, QFile::encodeName(caminho).toStdString());
    const auto fora = [](int v, int maximo) { return v < 1 || v > maximo; };
    if (fora(motor->numClasses, 256) || fora(motor->patchD, 512) || fora(motor->patchH, 512) ||
        fora(motor->patchW, 512) || !std::isfinite(motor->espacamentoAlvo) || !(motor->espacamentoAlvo > 0))
        ozra::fuzz::falha(QStringLiteral("settings outside the floors: %1 classes, patch %2 x %3 x %4, spacing %5")
                              .arg(motor->numClasses)
                              .arg(motor->patchD)
                              .arg(motor->patchH)
                              .arg(motor->patchW)
                              .arg(motor->espacamentoAlvo));
}

}  // namespace

void ozraFuzzIniciar() {
    // Opening the session takes a few hundred milliseconds.
    motor = std::make_unique<DentalSegmentatorEngine>(OZRA_MODELOS_FUZZ "/faixas.onnx", "/nao/existe.json");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    if (dados[0] & 1)
        pacote(dados + 1, tamanho - 1);
    else
        configuracao(dados + 1, tamanho - 1);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    using ozra::teste::FormatoPacote;
    using ozra::teste::MembroPacote;
    const std::vector<MembroPacote> membros = {
        {"modelos", {}, MembroPacote::Tipo::Pasta},
        {"modelos/canal/mandibular_canal_3d_fullres.onnx", QByteArray(256, 'm')},
        {"./leia-me.txt", "texto"},
    };
    int i = 0;
    for (FormatoPacote formato : {FormatoPacote::Tar, FormatoPacote::TarGz, FormatoPacote::TarXz, FormatoPacote::Zip}) {
        const QString c = ozra::fuzz::pastaPrivada() + QStringLiteral("/pacote");
        if (!ozra::teste::gravarPacote(c, formato, membros))
            ozra::fuzz::falha(QStringLiteral("cannot write the seed package"));
        QFile f(c);
        if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read the seed package"));
        ozra::fuzz::gravarSemente(pasta, QStringLiteral("pacote-%1").arg(++i), QByteArray(1, 1) + f.readAll());
        f.close();
        QFile::remove(c);
    }
    const QByteArray jsons[] = {
        R"({"num_classes": 3, "patch_size": [8, 8, 8], "spacing_target": 0.5})",
        R"({"patch_size": [64, 96, 80], "spacing_target": [0.3, 0.3, 0.3]})",
        R"({"num_classes": 0, "patch_size": [0, 9999, -1], "spacing_target": -1})",
        R"({"num_classes": "6", "spacing_target": "nan"})",
    };
    i = 0;
    for (const QByteArray& j : jsons)
        ozra::fuzz::gravarSemente(pasta, QStringLiteral("dental-%1.json").arg(++i), QByteArray(1, 0) + j);
}

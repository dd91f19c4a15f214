// A case archive from outside (tar, plain, gzip or xz, or zip) unpacked into
// the case's folder with the window's limits. After each input the whole
// sandbox around the target folder is looked at: nothing may exist outside
// the target folder but the archive itself, and nothing inside it may be a
// link, a device, a FIFO or a socket, whatever the unpack answered.
#include "NucleoFuzz.h"

#include "platform/DescompactacaoPacote.h"
#include "support/PacotesTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The window's limits for a case archive (mainwindow/ui/PacoteCaso.h).
constexpr qint64 kLimiteMembro = qint64(8) * 1024 * 1024 * 1024;
constexpr qint64 kLimiteTotal = qint64(64) * 1024 * 1024 * 1024;

void conferirSandbox(const QString& sandbox, const QString& alvo) {
    QDirIterator it(sandbox, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString e = it.next();
        const QFileInfo fi(e);
        if (e == sandbox + QStringLiteral("/caso.pacote") || e == alvo) continue;
        if (!e.startsWith(alvo + QLatin1Char('/')))
            ozra::fuzz::falha(QStringLiteral("the unpack wrote outside the case folder: %1").arg(e));
        if (fi.isSymLink() || (!fi.isFile() && !fi.isDir()))
            ozra::fuzz::falha(QStringLiteral("the unpack left a link or special file: %1").arg(e));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString arquivo = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("caso.pacote"));
    const QString sandbox = QFileInfo(arquivo).absolutePath();
    const QString alvo = sandbox + QStringLiteral("/caso");
    QDir().mkpath(alvo);
    QString erro;
    const bool ok = ozra::plataforma::descompactarPacote(arquivo, alvo, kLimiteMembro, kLimiteTotal, &erro);
    if (!ok && erro.isEmpty()) ozra::fuzz::falha(QStringLiteral("a refused archive without a reason"));
    conferirSandbox(sandbox, alvo);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    using ozra::teste::FormatoPacote;
    using ozra::teste::MembroPacote;
    const std::vector<MembroPacote> caso = {
        {"Caso", {}, MembroPacote::Tipo::Pasta},
        {"Caso/paciente.cef", QByteArray(64, 'c')},
        {"Caso/volume.dquz", QByteArray(300, 'v')},
        {"./Caso/paciente.plan", "<Plano/>"},
    };
    // The hostile members the unpack must refuse, each as a seed of its own.
    const std::vector<std::vector<MembroPacote>> hostis = {
        {{"../fora.txt", "x"}},
        {{"/tmp/absoluto.txt", "x"}},
        {{"Caso/ligacao", "../../fora", MembroPacote::Tipo::Ligacao}},
        {{"Caso/alvo", "x"}, {"Caso/fisica", "Caso/alvo", MembroPacote::Tipo::LigacaoFisica}},
        {{"Caso/fifo", {}, MembroPacote::Tipo::Fifo}},
        {{"C:/janelas.txt", "x"}},
    };
    const struct {
        const char* fim;
        FormatoPacote formato;
    } formatos[] = {
        {"tar", FormatoPacote::Tar},
        {"tar.gz", FormatoPacote::TarGz},
        {"tar.xz", FormatoPacote::TarXz},
        {"zip", FormatoPacote::Zip},
    };
    for (const auto& f : formatos) {
        const QString fim = QString::fromLatin1(f.fim);
        if (!ozra::teste::gravarPacote(pasta + QStringLiteral("/caso.") + fim, f.formato, caso))
            ozra::fuzz::falha(QStringLiteral("cannot write the seed archive %1").arg(fim));
    }
    int i = 0;
    for (const auto& membros : hostis) {
        ++i;
        for (const auto& f : {formatos[0], formatos[3]}) {
            const QString nome = QStringLiteral("%1/hostil-%2.%3").arg(pasta).arg(i).arg(QLatin1String(f.fim));
            // A member libarchive's writer refuses to write is no seed.
            ozra::teste::gravarPacote(nome, f.formato, membros);
        }
    }
    if (!ozra::teste::gravarTarTamanhoFalso(pasta + QStringLiteral("/tamanho-falso.tar"), "Caso/volume.dquz",
                                            qint64(1) << 32, QByteArray(512, 'v')))
        ozra::fuzz::falha(QStringLiteral("cannot write the seed archive with a false size"));
}

// The 2D display presets from outside (".f2d": three 64-byte blocks, or the
// text form). A block the reader says it took must be one a view can take.
#include "NucleoFuzz.h"

#include "stores/CFiltroPreset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("preset.f2d"));
    CFiltroPreset p;
    const CFiltroPreset::Leitura l = p.carregar(caminho);
    for (int i = 0; i < 3; ++i) {
        const QString defeito = CFiltroPreset::defeitoBloco(p.bloco(i));
        if (l.lido[i] && !defeito.isEmpty())
            ozra::fuzz::falha(QStringLiteral("block %1 was taken with a defect: %2").arg(i).arg(defeito));
        if (!l.lido[i] && l.aberto && l.defeito[i].isEmpty() && l.tamanho >= 64 * (i + 1) && !l.texto)
            ozra::fuzz::falha(QStringLiteral("block %1 was refused without a reason").arg(i));
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QString dados = QStringLiteral(OZRA_SOURCE_DIR "/tests/stores/data/");
    for (const char* n : {"preset.f2d", "preset_texto.f2d", "preset_falso.f2d"})
        ozra::fuzz::copiarSemente(dados + QLatin1String(n), pasta, QLatin1String(n));
    CFiltroPreset escrito;
    escrito.nome = QStringLiteral("Osso");
    const QString c = ozra::fuzz::pastaPrivada() + QStringLiteral("/escrito.f2d");
    if (!escrito.salvar(c)) ozra::fuzz::falha(QStringLiteral("cannot write the seed preset"));
    ozra::fuzz::copiarSemente(c, pasta, QStringLiteral("escrito.f2d"));
}

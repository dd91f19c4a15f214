// The version service's answer as it arrives, and the same bytes read as an
// update package: neither reader may fail on them, a plain message never
// carries versions, and no package verifies without a certificate.
#include "NucleoFuzz.h"

#include "platform/AssinaturaPacote.h"
#include "web/Atualizacao.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const RespostaVersao r = lerRespostaVersao(bytes);
    if (r.avisoTexto && !(r.versaoRelease.isEmpty() && r.versaoBeta.isEmpty()))
        ozra::fuzz::falha(QStringLiteral("a plain message came with versions"));
    if (r.mensagem.endsWith(QLatin1Char('.'))) ozra::fuzz::falha(QStringLiteral("a message kept its trailing dots"));
    if (versaoMaisNova(r.versaoRelease, r.versaoRelease))
        ozra::fuzz::falha(QStringLiteral("a version is newer than itself"));
    if (ozra::plataforma::verificarAssinaturaDados(bytes, QString()).valida())
        ozra::fuzz::falha(QStringLiteral("a package verified without a certificate"));
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("pacote"));
    if (ozra::plataforma::verificarAssinaturaArquivo(caminho, caminho).valida())
        ozra::fuzz::falha(QStringLiteral("a package verified against itself as certificate"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("json.txt"),
                              R"({"versaoRelease":"7.2.0.1","versaoBeta":"7.3","data":"01/12/2026"})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("texto.txt"), "Nova versao...atualizar_versao");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("assinado.bin"),
                              ozra::plataforma::anexarAssinatura("#!/bin/sh\nexit 0\n", QByteArray(40, '\x30')));
}

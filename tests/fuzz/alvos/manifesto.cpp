// The data service's manifests ("arqs" of "file" entries) as a download
// leaves them in the data folder. What the check accepts, the loader loads
// entry by entry; every name it keeps must map to a path inside the package
// folder, since the downloads write there by it.
#include "NucleoFuzz.h"

#include "web/CDownloadDados.h"
#include "web/VerificacaoDados.h"

#include <QByteArray>
#include <QDir>

// The same bytes are judged three ways: from memory, from the written file and by the loader. All
// three verdicts must match before the entries are looked at.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const bool valido = validarManifesto(bytes);
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("atualizar-app-1.xml"));
    if (validarManifesto(caminho) != valido)
        ozra::fuzz::falha(QStringLiteral("the file and its bytes are judged apart"));
    // A new loader for each input, so entries left by an earlier manifest cannot hide or cause a
    // failure.
    CDownloadDados d(ServicosDados{});
    const bool carregado = d.carregarManifesto(caminho);
    // Inequality catches both directions: a valid manifest the loader turns down, and an invalid
    // one it takes.
    if (carregado != valido) ozra::fuzz::falha(QStringLiteral("a manifest was loaded against its check"));
    if (!carregado && !d.entradas().isEmpty()) ozra::fuzz::falha(QStringLiteral("a refused manifest left entries"));
    const QString pacote = ozra::fuzz::pastaEntrada() + QStringLiteral("/pacote");
    for (const EntradaManifesto& e : d.entradas()) {
        // The entry keeps the name as it was sent, so the relative path is derived here; an empty
        // result means the name has no usable path.
        const QString relativo = caminhoRelativoSeguro(e.name);
        if (relativo.isEmpty()) ozra::fuzz::falha(QStringLiteral("an entry without a safe path was kept: ") + e.name);
        if (e.size < 0) ozra::fuzz::falha(QStringLiteral("an entry of negative size was kept"));
        // Only text is compared, so the package folder need not exist. A relative path of "../x"
        // would clean to a sibling of "pacote" and fail the prefix, and "." would clean to the
        // folder itself, which fails for want of the slash.
        const QString destino = QDir::cleanPath(pacote + QLatin1Char('/') + relativo);
        if (!destino.startsWith(pacote + QLatin1Char('/')))
            ozra::fuzz::falha(QStringLiteral("an entry leads out of the package folder: ") + e.name);
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // The second entry has a leading backslash, a space, no date and a size of zero, the lowest
    // the check above lets through.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("manifesto.xml"),
                              "<?xml version=\"1.0\"?>\n<arqs>\n"
                              " <file><name>presets/Osso.xml</name><versao>2</versao>"
                              "<date>01/02/2026 10:30</date><size>1234</size><Id>7</Id>"
                              "<mensagem>Novo</mensagem></file>\n"
                              " <file><name>\\cursos\\aula 1.mp4.deploy</name><size>0</size></file>\n"
                              "</arqs>\n");
    // Two steps up from "pacote" would land beside the input folder, outside the package.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("fora.xml"),
                              "<arqs><file><name>../../fora.txt</name><size>1</size></file></arqs>");
    // A manifest with no entries, for which the loop over them has nothing to check.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("vazio.xml"), "<arqs/>");
}

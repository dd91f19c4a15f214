// An appointment's storage list as the cloud may answer it: the reader may
// not fail, and no file it yields maps to a local path that climbs out of
// the root, holds an empty or hostile component, or comes from a link of
// another address than the storage service's.
#include "NucleoFuzz.h"

#include "cloud/ArquivosNuvem.h"

#include <QByteArray>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const QString armazenamento = QStringLiteral("https://127.0.0.1:9001");
    for (const SArquivoNuvem& a : lerListaArquivosNuvem(bytes)) {
        const QString r = caminhoRelativoArquivoNuvem(a.link, QStringLiteral("uid"), armazenamento);
        if (r.isEmpty()) continue;
        if (!a.link.startsWith(armazenamento + QLatin1Char('/')))
            ozra::fuzz::falha(QStringLiteral("a path from another address"));
        if (!r.startsWith(QLatin1Char('/')))
            ozra::fuzz::falha(QStringLiteral("a path that does not start at the root"));
        for (const QString& p : r.mid(1).split(QLatin1Char('/')))
            if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char('\\')))
                ozra::fuzz::falha(QStringLiteral("a hostile path component"));
        separarResolucoes({a});
        textoTamanhoArquivo(a.tamanho);
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::gravarSemente(
        pasta, QStringLiteral("lista.json"),
        R"({"00":[{"Name":"a-1.dfx","Size":5,"Link":"https://127.0.0.1:9001/uid/dfx/00/a-1.dfx","Date":"2026-01-02T03:04:05"}],)"
        R"("img":[{"Name":"f.png","Size":1,"Link":"https://127.0.0.1:9001/uid/img/f%20x.png"}]})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("hostil.json"),
                              R"({"00":[{"Name":"..","Link":"https://127.0.0.1:9001/uid/dcm/../../x"}]})");
}

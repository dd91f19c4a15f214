// The deployment's file list as the data service sends it: what the reader
// keeps must name a safe path inside the folder, once whatever its case,
// with a size and a date.
#include "NucleoFuzz.h"

#include "web/CAtualizador.h"

#include <QByteArray>
#include <QDir>
#include <QSet>

// Each input is parsed once and judged by what comes back. The answer, the list and the reason
// must agree first, then each kept entry is checked alone and against those before it. Input the
// reader refuses is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    QList<ArquivoAtualizacao> lista;
    QString erro;
    const bool ok = CAtualizador::lerListaArquivos(bytes, lista, &erro);
    // A refusal has to leave the list empty, so entries read before the bad one may not stay
    // behind.
    if (!ok && !lista.isEmpty()) ozra::fuzz::falha(QStringLiteral("a refused list left entries"));
    if (!ok && erro.isEmpty()) ozra::fuzz::falha(QStringLiteral("a refused list without a reason"));
    QSet<QString> vistos;
    for (const ArquivoAtualizacao& a : lista) {
        // The target is worked out again from the name, so a stored target that differs from what
        // the name gives fails too.
        if (a.destino.isEmpty() || a.destino != CAtualizador::destinoSeguro(a.nome))
            ozra::fuzz::falha(QStringLiteral("an entry without its safe target: ") + a.nome);
        // cleanPath folds ".." as text, without touching the disk: a target of "../x" becomes "/x"
        // and loses the prefix. The closing slash in the prefix also stops a sibling such as
        // "/pasta2/x".
        const QString limpo = QDir::cleanPath(QStringLiteral("/pasta/") + a.destino);
        if (!limpo.startsWith(QStringLiteral("/pasta/")) || limpo.startsWith(QStringLiteral("/pasta/.quz-update")))
            ozra::fuzz::falha(QStringLiteral("an entry leads out of the folder: ") + a.nome);
        if (a.tamanho < 0 || !a.data.isValid()) ozra::fuzz::falha(QStringLiteral("an entry without size or date"));
        // Targets are compared case-folded, so "A" and "a" count as one file even where the file
        // system tells them apart.
        if (vistos.contains(a.destino.toCaseFolded())) ozra::fuzz::falha(QStringLiteral("a duplicate was kept"));
        vistos.insert(a.destino.toCaseFolded());
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // Covers a backslash in a name, a subfolder element, a size of zero, which the check above
    // allows, and an element other than "file".
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("lista.xml"),
                              "<arqs><file><name>bin\\ozradx.deploy</name><versao>7.1</versao>"
                              "<date>01/12/2026 10:30</date><size>12</size></file>"
                              "<file><name>dados/a.xml</name><subpasta>v7</subpasta><date>01/12/2026 10:30</date>"
                              "<size>0</size></file><outro/></arqs>");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("duplicada.xml"),
                              "<arqs><file><name>A</name><date>01/12/2026 10:30</date><size>1</size></file>"
                              "<file><name>a</name><date>01/12/2026 10:30</date><size>1</size></file></arqs>");
}

// A dictated phrase as the speech service sends it, cleaned against a
// catalogue: the first byte picks how the rest is read (UTF-8, or raw UTF-16
// code units, which may hold lone surrogates); its lines before the last are
// catalogue terms, the last is the phrase. The clean-up and the correction
// never fail; without a catalogue nothing but a spoken command changes the
// phrase, and the phrase's words lie inside it, in order, as written.
#include "NucleoFuzz.h"

#include "voice/CorrecaoTermosAproximados.h"
#include "voice/CorretorDitado.h"

#include <QStringList>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    QString texto;
    if (dados[0] & 1) {
        // Copied, not cast: the input need not be aligned for 16-bit units.
        texto = QString(int((tamanho - 1) / 2), Qt::Uninitialized);
        std::memcpy(texto.data(), dados + 1, size_t(texto.size()) * 2);
    } else {
        texto = QString::fromUtf8(reinterpret_cast<const char*>(dados + 1), int(tamanho - 1));
    }
    QStringList linhas = texto.split(QLatin1Char('\n'));
    const QString frase = linhas.takeLast();

    const QVector<TokenTexto> tokens = tokenizarPalavras(frase);
    int depois = 0;
    for (const TokenTexto& t : tokens) {
        if (t.inicio < depois || t.fim <= t.inicio || t.fim > frase.size() ||
            frase.mid(t.inicio, t.fim - t.inicio) != t.texto)
            ozra::fuzz::falha(QStringLiteral("a word outside its place: %1..%2").arg(t.inicio).arg(t.fim));
        depois = t.fim;
    }

    const ResultadoFrase simples = processarFrase(frase, {}, {});
    if (simples.comando < 0 || simples.comando > 2)
        ozra::fuzz::falha(QStringLiteral("command %1").arg(simples.comando));
    if (simples.comando == 0 && simples.texto != frase.trimmed())
        ozra::fuzz::falha(QStringLiteral("a phrase without a command changed without a catalogue"));
    if (corrigirTermosAproximados({}, frase) != frase)
        ozra::fuzz::falha(QStringLiteral("the correction changed a phrase without a catalogue"));

    QMap<QString, QString> referencias;
    for (const QString& l : linhas)
        if (!l.contains(QLatin1Char(' '))) referencias.insert(l.trimmed().toUpper(), l.trimmed());
    const ResultadoFrase r = processarFrase(frase, referencias, montarDicionarioTermos(linhas));
    QVector<EntradaTermo> indice;
    montarIndiceTermos(indice, linhas, referencias);
    for (const EntradaTermo& e : indice)
        if (e.tokens.isEmpty() || e.chave.isEmpty()) ozra::fuzz::falha(QStringLiteral("an index entry without a key"));
    (void)corrigirTermosAproximados(indice, r.texto);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const auto semente = [&](const QString& nome, const QString& conteudo) {
        ozra::fuzz::gravarSemente(pasta, nome + QStringLiteral("-utf8"), QByteArray(1, '\0') + conteudo.toUtf8());
        const QByteArray utf16(reinterpret_cast<const char*>(conteudo.utf16()), conteudo.size() * 2);
        ozra::fuzz::gravarSemente(pasta, nome + QStringLiteral("-utf16"), QByteArray(1, '\1') + utf16);
    };
    semente(QStringLiteral("termos"), QStringLiteral("Cárie Oclusal\nLesão Periapical\nCARI\nFratura\n"
                                                     "Há lesao periapical e carie oclusal 36 (cari), fratira."));
    semente(QStringLiteral("comando"), QStringLiteral("Lesão Periapical\nlesao peri apical novo parágrafo"));
    semente(QStringLiteral("fora-do-plano"), QStringLiteral("𝐀nomalia Dentária\n😀 𝐀nomalia dentaria. Pausa"));
}

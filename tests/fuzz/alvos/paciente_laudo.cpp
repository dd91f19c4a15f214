// The patient of a report's placeholders: the patient dictionary of a case
// folder ("paci.xml", either form, as other programs may write it) and the
// removal of the phrases an unknown value takes with it, on report texts
// and on the HTML of document models. The first byte chooses: even, a
// dictionary; odd, a text (bit 1: HTML). Whatever the bytes, a name read
// is a person's (no caret left), and the removal only takes characters
// away, never a tag of HTML.
#include "NucleoFuzz.h"

#include "stores/DadosPaciente.h"
#include "stores/DicionarioPaciente.h"
#include "stores/RegistroCaso.h"

#include <QDir>

namespace {

/// Whether `parte` is `todo` with characters taken away.
bool subsequencia(const QString& parte, const QString& todo) {
    int i = 0;
    for (int k = 0; k < todo.size() && i < parte.size(); ++k)
        if (todo.at(k) == parte.at(i)) ++i;
    return i == parte.size();
}

/// The tags of an HTML text: each "<" with the first ">" after it.
int contarTags(const QString& t) {
    int n = 0;
    for (int i = t.indexOf(QLatin1Char('<')); i >= 0;) {
        const int fim = t.indexOf(QLatin1Char('>'), i);
        if (fim < 0) break;
        ++n;
        i = t.indexOf(QLatin1Char('<'), fim);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using ozra::fuzz::falha;
    if (tamanho == 0) return 0;
    if ((dados[0] & 1) == 0) {
        const QString caminho = ozra::fuzz::gravarEntrada(dados + 1, tamanho - 1, QStringLiteral("paci.xml"));
        const DadosPaciente d = dadosDicionarioPaciente(caminho);
        if (d.nome.contains(QLatin1Char('^'))) falha(QStringLiteral("a caret name: ") + d.nome);
        // The folder's patient, read through the cache, says the same.
        const std::optional<DadosPaciente> pasta = dadosPacientePasta(QFileInfo(caminho).absolutePath());
        if (!pasta || pasta->nome != d.nome) falha(QStringLiteral("the folder's patient differs from its dictionary"));
        return 0;
    }
    const bool html = dados[0] & 2;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados) + 1, static_cast<int>(tamanho - 1));
    const QStringList marcadores{QStringLiteral("=Idade"), QStringLiteral("[Idade]"), QStringLiteral("=Nome")};
    const QString r = removerFrasesComMarcadores(texto, marcadores, html);
    if (!subsequencia(r, texto)) falha(QStringLiteral("the removal added or moved characters"));
    if (html && contarTags(r) != contarTags(texto)) falha(QStringLiteral("a tag of the HTML was removed"));
    DadosPaciente vazio;
    const QString preenchido = preencherCamposPaciente(texto, vazio);
    if (!subsequencia(preenchido, texto)) falha(QStringLiteral("unknown values put something in"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    RegistroCaso caso;
    caso.setNome(QStringLiteral("Quelbrant^Ysolde"));
    RegistroCaso::definirTexto(caso.dataNasc, QStringLiteral("14/02/1987"));
    RegistroCaso::definirTexto(caso.dataAtend, QStringLiteral("12/03/2024"));
    const QList<CampoDicionario> campos = camposDicionarioPaciente(caso, pasta, QStringLiteral("x"), false);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("chave-valor.xml"),
                              QByteArray(1, '\0') + dicionarioChaveValor(campos));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("elementos.xml"), QByteArray(1, '\2') + dicionarioArray(campos));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("texto.txt"),
                              "\x01Paciente: =Nome\nIdade: =Idade anos  Sexo: F | Dr. X; Atendimento de =Idade.");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("modelo.html"),
                              "\x03<p><span>Idade: </span><b>[Idade]</b> anos. Fim</p><br><p title=\"[Idade]\">x</p>");
}

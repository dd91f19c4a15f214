/*
 * Converts a phase's fixed-width text buffers to and from QString, exports phases as JSON and
 * shows or hides a branch of the planning tree. definirCampo and textoCampo do the buffer work,
 * and each field must be written and read with the same encoding: Latin-1 for descricao, UTF-8 for
 * the others. The annotation buffer doubles as a small table of name=value lines that
 * valorAnotacao splits and searches on each call. The tree exists only as parent pointers within a
 * flat list, so finding children means scanning that list.
 */
#include "stores/CFases.h"

#include "app/CPosicao.h"
#include "app/CamposFixos.h"
#include "stores/CAtor.h"
#include "stores/ListaRegistros.h"

#include <QSet>
#include <QVector>

using namespace ozra::binario;

std::int32_t idRegistro(const CFases& fase) {
    return fase.numero;
}

void CFases::setDescricao(const QString& texto) {
    definirCampo(descricao, texto, Codificacao::Latin1);
}
void CFases::setArquivo(const QString& texto) {
    definirCampo(arquivo, texto, Codificacao::Utf8);
}
void CFases::setAjuda(const QString& texto) {
    definirCampo(ajuda, texto, Codificacao::Utf8);
}
void CFases::setIcone(const QString& texto) {
    definirCampo(icone, texto, Codificacao::Utf8);
}
QString CFases::textoDescricao() const {
    return textoCampo(descricao, Codificacao::Latin1);
}
QString CFases::textoArquivo() const {
    return textoCampo(arquivo, Codificacao::Utf8);
}
QString CFases::textoAjuda() const {
    return textoCampo(ajuda, Codificacao::Utf8);
}
QString CFases::textoAnotacao() const {
    return textoCampo(anotacao, Codificacao::Utf8);
}
QString CFases::textoIcone() const {
    return textoCampo(icone, Codificacao::Utf8);
}

// fase must not be null: it is dereferenced straight away.
void textoParaStd(CFases* fase, const QString& texto) {
    definirCampo(fase->anotacao, texto, Codificacao::Utf8);
}

// With nome "cor", the line "  Cor=12" gives "12", while "cor =12" doesn't match because the
// prefix includes the equals sign. A line "cor=" gives an empty text, not padrao.
QString CFases::valorAnotacao(const QString& nome, const QString& padrao) const {
    const QString prefixo = nome + QLatin1Char('=');
    const QStringList linhas = textoAnotacao().split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        // Leading white space is dropped for the match; the value keeps
        // what follows the "=" up to the end of the line.
        int inicio = 0;
        while (inicio < linha.size() && linha.at(inicio).isSpace()) ++inicio;
        const QString resto = linha.mid(inicio);
        if (resto.startsWith(prefixo, Qt::CaseInsensitive)) return resto.mid(prefixo.size());
    }
    return padrao;
}

QJsonObject CFases::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("numero"), numero);
    o.insert(QStringLiteral("mostrar"), mostrar);
    o.insert(QStringLiteral("descricao"), textoDescricao());
    o.insert(QStringLiteral("ordem"), ordem);
    o.insert(QStringLiteral("ferramentaPadrao"), ferramentaPadrao);
    o.insert(QStringLiteral("cor"), cor);
    o.insert(QStringLiteral("ajuda"), textoAjuda());
    o.insert(QStringLiteral("anotacao"), textoAnotacao());
    o.insert(QStringLiteral("icone"), textoIcone());
    o.insert(QStringLiteral("concluido"), concluido);
    o.insert(QStringLiteral("destacar"), destacar);
    o.insert(QStringLiteral("tipoElemento"), tipoElemento);
    o.insert(QStringLiteral("elemento"), elemento);
    o.insert(QStringLiteral("tipoImagem"), tipoImagem);
    o.insert(QStringLiteral("relatorio"), relatorio);
    o.insert(QStringLiteral("indexPosicao"), indexPosicao);
    // The parent goes out as its number, not as a nested object, so exporting one phase doesn't
    // pull in its ancestors.
    o.insert(QStringLiteral("pai"), pai ? pai->numero : 0);
    o.insert(QStringLiteral("arquivo"), textoArquivo());
    // Null entries are skipped, so a position in this array may differ from the position in
    // atores.
    QJsonArray a;
    for (const CAtor* ator : atores)
        if (ator) a.append(ator->paraJson());
    o.insert(QStringLiteral("atores"), a);
    o.insert(QStringLiteral("posicao"), posicao ? QJsonValue(posicao->paraJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("variaveis"), variaveis);
    o.insert(QStringLiteral("achado"), achado);
    o.insert(QStringLiteral("regiao"), regiao);
    return o;
}

QJsonArray fasesParaJson(const QList<CFases*>& fases) {
    QJsonArray a;
    for (const CFases* f : fases)
        if (f) a.append(f->paraJson());
    return a;
}

// If 10 has children 11 and 12, and 11 has child 13, the order is 10, 11, 13, 12. Each phase found
// costs a full pass over the list to collect its children.
void definirMostrarFase(const QList<CFases*>& fases, std::int32_t numero, bool mostrar) {
    QSet<std::int32_t> visitados;
    // Depth first with an explicit stack: a deep tree cannot exhaust the
    // call stack, and a number is handled once however the parents loop.
    QVector<std::int32_t> pendentes{numero};
    while (!pendentes.isEmpty()) {
        const std::int32_t n = pendentes.takeLast();
        // A number can be waiting twice, for instance when two records share it, so the test is
        // made on removal.
        if (visitados.contains(n)) continue;
        visitados.insert(n);
        CFases* fase = buscarPorIdLista(fases, n);
        if (!fase) continue;
        fase->mostrar = mostrar;
        // Children in list order: pushed in reverse so the first is next.
        QVector<std::int32_t> filhos;
        for (const CFases* f : fases)
            if (f && f->pai && f->pai->numero == n) filhos.append(f->numero);
        for (int i = filhos.size() - 1; i >= 0; --i) pendentes.append(filhos.at(i));
    }
}

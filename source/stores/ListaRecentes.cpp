/*
 * Mirrors a list of case paths held by the caller in a file of fixed-size entries. Loading creates
 * the folder, brings in a legacy file and appends the decoded entries to the list. Adding and
 * removing change the list first, then pass it to salvarRecentes, which rebuilds the whole file
 * from it.
 */
#include "stores/ListaRecentes.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "stores/ArquivosRegistro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ozra::recentes {

namespace {
QString nomeArquivo() {
    return QStringLiteral("recentes%1.rec").arg(configuracaoGlobal()->nomeProduto);
}
QString pastaArquivo() {
    return configuracaoGlobal()->pastaBase + QLatin1Char('/') + configuracaoGlobal()->nomeProduto;
}

/// A file of the legacy place becomes the file of the new place. When both
/// exist the legacy one is dropped, as the newer list wins; a legacy file
/// that cannot be copied stays where it is.
void moverArquivoAntigo(const QString& destino) {
    const QString antigo = caminhoDados(nomeArquivo());
    if (!QFileInfo::exists(antigo)) return;
    if (QFileInfo::exists(destino) || QFile::copy(antigo, destino)) {
        QFile::remove(antigo);
    } else {
        gravarLog(QStringLiteral("Lista de recentes: nao foi possivel mover %1").arg(antigo));
    }
}
}  // namespace

QString caminhoArquivoRecentes() {
    return pastaArquivo() + QLatin1Char('/') + nomeArquivo();
}

bool cabeNaEntrada(const QString& caminho) {
    // Strictly less leaves a byte for the NUL: 199 bytes fit, 200 do not. Bytes are counted, not
    // characters, so an accented letter such as ã takes two.
    return caminho.toUtf8().size() < kTamanhoEntrada;
}

}  // namespace ozra::recentes

using namespace ozra::recentes;

QStringList listaRecentes() {
    QStringList l;
    carregarRecentes(l);
    return l;
}

void carregarRecentes(QStringList& lista) {
    // The folder must exist before the move, as QFile::copy creates no directories.
    CConfiguracaoGlobal::criarPasta(pastaArquivo());
    const QString caminho = caminhoArquivoRecentes();
    moverArquivoAntigo(caminho);
    const QByteArray dados = ozra::registros::lerArquivoInteiro(caminho);
    if (dados.size() < 4) return;
    // A 404-byte file has room for two entries, so a stored count of 5 yields 2.
    const std::size_t n = ozra::binario::registrosPresentes(ozra::binario::lerI32(dados.constData(), 0),
                                                            dados.size() - 4, kTamanhoEntrada);
    for (std::size_t i = 0; i < n; ++i) {
        const char* e = dados.constData() + 4 + i * kTamanhoEntrada;
        if (!std::memchr(e, 0, kTamanhoEntrada)) {
            // Not written by this program: no path of an entry fills it.
            std::fputs("Erro\n", stdout);
            continue;
        }
        lista << ozra::binario::lerTexto(e, 0, kTamanhoEntrada, ozra::binario::Codificacao::Utf8);
    }
}

bool adicionarRecente(QStringList& lista, const QString& caminho) {
    if (!cabeNaEntrada(caminho)) {
        gravarLog(QStringLiteral("Lista de recentes: caminho longo demais (%1 bytes)").arg(caminho.toUtf8().size()));
        return false;
    }
    // Removing before prepending moves a reopened case to the head instead of listing it twice. A
    // new path on a full list makes 21 entries, and the last one is then dropped.
    lista.removeAll(caminho);
    lista.prepend(caminho);
    while (lista.size() > kMaximoRecentes) lista.removeLast();
    return salvarRecentes(lista);
}

bool removerRecente(QStringList& lista, int indice) {
    if (indice >= 0 && indice < lista.size()) lista.removeAt(indice);
    return salvarRecentes(lista);
}

bool salvarRecentes(const QStringList& lista) {
    // The count's four bytes are filled in after the loop because skipped paths do not count:
    // three paths, one of them too long, give a count of 2 and 404 bytes.
    QByteArray dados(4, '\0');
    std::int32_t n = 0;
    for (const QString& c : lista) {
        if (!cabeNaEntrada(c)) continue;
        QByteArray e(kTamanhoEntrada, '\0');
        ozra::binario::gravarTexto(e.data(), 0, kTamanhoEntrada, c, ozra::binario::Codificacao::Utf8);
        dados += e;
        ++n;
    }
    ozra::binario::gravarI32(dados.data(), 0, n);
    CConfiguracaoGlobal::criarPasta(pastaArquivo());
    QString erro;
    if (ozra::plataforma::gravarArquivoSeguro(caminhoArquivoRecentes(), dados, &erro)) return true;
    gravarLog(QStringLiteral("Lista de recentes nao gravada: %1").arg(erro));
    return false;
}

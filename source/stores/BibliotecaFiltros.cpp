/*
 * Fills filter lists from a folder tree or from a single binary list file, searches them by path
 * or bare file name, and writes them out as binary or JSON. The path each record carries in its
 * name field ties these together: loading builds it from folder plus relative name, and look-ups
 * compare against it after evening out separators and case. Labels are resolved apart from the
 * lists and leave the records unchanged.
 */
#include "stores/BibliotecaFiltros.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "stores/LeituraJson.h"
#include "stores/ListagemPastas.h"
#include "stores/NomesExibidos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

/// A path in the form look-ups compare: "/" separators, no doubled ones,
/// lower case.
QString formaComparada(const QString& caminho) {
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes must be replaced first, since cleanPath treats them as ordinary characters on
    // Unix. "A\\B//C.flt" becomes "a/b/c.flt".
    return QDir::cleanPath(c).toLower();
}

QString nomeArquivo(const QString& caminho) {
    // With neither separator present both searches give -1, so mid(0) returns the whole text.
    const int i = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return caminho.mid(i + 1);
}

}  // namespace

QString rotuloFiltro(const QString& nome) {
    QString chave = nomeArquivo(nome);
    for (const char* extensao : {".flt", ".f3d", ".f2d", ".pst", ".srp", ".bar"})
        if (chave.endsWith(QLatin1String(extensao), Qt::CaseInsensitive)) chave.chop(4);
    const QHash<QString, QString> nomes = ozra::nomes::lerNomesExibidos(QStringLiteral("Filtros/nomes.json"));
    // The look-up key has lost its folders and extension, but a file without an entry gets its
    // text back exactly as passed in.
    return nomes.contains(chave.toLower()) ? ozra::nomes::nomeExibido(nomes, chave) : nome;
}

ListaFiltros listarFiltros3d() {
    ListaFiltros lista;
    carregarPastaFiltros(lista, ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros/"))));
    return lista;
}

void carregarPastaFiltros(ListaFiltros& lista, const QString& pasta) {
    const QString base = ozra::json::comBarraFinal(pasta);
    for (const QString& relativo : listarArquivosFiltro(base, QStringLiteral("*.flt;*.f3d"), true)) {
        auto f = std::make_unique<Filtro>();
        f->carregar(base + relativo);
        lista.push_back(std::move(f));
    }
}

Filtro* buscarFiltro(const ListaFiltros& lista, const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return nullptr;
    if (t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\'))) {
        // A text with a separator is settled by full path alone; when none matches there is no
        // second try by file name.
        const QString alvo = formaComparada(configuracaoGlobal()->montarCaminho(QStringLiteral("Filtros/"), t));
        for (const auto& f : lista) {
            if (formaComparada(f->nome) == alvo) return f.get();
        }
        return nullptr;
    }
    const QString nome = t.toLower();
    // Files of the same name in different sub-folders all match here, so list order decides which
    // one is returned.
    for (const auto& f : lista) {
        if (nomeArquivo(f->nome).toLower() == nome) return f.get();
    }
    return nullptr;
}

bool lerListaFiltros(ListaFiltros& lista, const QString& caminho) {
    if (!QFileInfo::exists(caminho)) return false;
    lista.clear();
    QFile arq(caminho);
    if (!arq.open(QIODevice::ReadOnly)) return false;
    const QByteArray dados = arq.readAll();
    arq.close();
    const char* d = dados.constData();
    const auto tamanho = static_cast<std::size_t>(dados.size());
    if (tamanho < 4) return true;
    std::int64_t quantos = ozra::binario::lerI32(d, 0);
    std::size_t pos = 4;
    // The size test bounds a count larger than the data, and a zero or negative count reads
    // nothing. A 1000-byte file leaves 996 bytes after the count, less than one 1136-byte record,
    // so the list ends empty and the result is still true.
    for (; quantos > 0 && tamanho - pos >= Filtro::tamanhoRegistro; --quantos) {
        if (Filtro::pareceDocumento(d + pos, Filtro::tamanhoRegistro)) break;
        auto f = std::make_unique<Filtro>();
        f->lerRegistroBinario(d + pos, Filtro::tamanhoRegistro, false);
        pos += Filtro::tamanhoRegistro;
        // The point lists vary in length, so the next record's position is known only after these
        // are read.
        pos += f->lerPontosBinario(d + pos, tamanho - pos, 0.0);
        lista.push_back(std::move(f));
    }
    return true;
}

bool salvarListaFiltros(const ListaFiltros& lista, const QString& caminho) {
    QByteArray dados(4, '\0');
    ozra::binario::gravarI32(dados.data(), 0, static_cast<std::int32_t>(lista.size()));
    // Entries must not be null here, unlike in filtrosParaJson, because the count already written
    // includes every slot.
    for (const auto& f : lista) dados += f->corpoBinario(false);
    return ozra::plataforma::gravarArquivoSeguro(caminho, dados);
}

QJsonArray filtrosParaJson(const ListaFiltros& lista) {
    QJsonArray a;
    for (const auto& f : lista)
        if (f) a.append(f->paraJson());
    return a;
}

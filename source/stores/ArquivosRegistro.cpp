/*
 * File and id helpers that the record stores share. Paths are checked when they are built, and a
 * refused one travels on as an empty string that the read and write functions turn into no data or
 * a failure. Ids come either from the disk alone or from the disk together with a per-folder
 * memory of those already handed out.
 */
#include "stores/ArquivosRegistro.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "stores/ListagemPastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <limits>

namespace ozra::registros {

namespace {
QHash<QString, int>& idsReservados() {
    static QHash<QString, int> ids;  // UI thread only, like the stores
    return ids;
}
QString chavePasta(const QString& pasta) {
    // An absolute, cleaned path makes "Pontos" and "Pontos/" share one counter.
    return QDir::cleanPath(QDir(pasta).absolutePath());
}
}  // namespace

QString caminhoRegistro(const QString& pasta, const QString& nome, bool relativo) {
    if (!relativo) return nome;
    if (!ozra::plataforma::ehNomeArquivoSeguro(nome)) {
        gravarLog(QStringLiteral("Nome de registro recusado: %1").arg(nome));
        return QString();
    }
    return caminhoDadosSe(pasta, nome, true);
}

QByteArray lerInicioArquivo(const QString& caminho, qint64 maximo) {
    if (caminho.isEmpty()) return {};
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(maximo);
}

QByteArray lerArquivoInteiro(const QString& caminho) {
    if (caminho.isEmpty()) return {};
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool gravarArquivoRegistro(const QString& caminho, const QByteArray& dados, bool criarPasta) {
    if (caminho.isEmpty()) return false;
    if (criarPasta) QDir().mkpath(QFileInfo(caminho).absolutePath());
    QString erro;
    if (ozra::plataforma::gravarArquivoSeguro(caminho, dados, &erro)) return true;
    gravarLog(QStringLiteral("Registro nao gravado: %1: %2").arg(caminho, erro));
    return false;
}

int reservarProximoId(const QString& pasta, int maiorArmazenado) {
    // A reference into the hash, so the assignment below is what remembers the id. A folder seen
    // for the first time starts at 0.
    int& ultimo = idsReservados()[chavePasta(pasta)];
    // With 7 on disk and 9 last handed out the result is 10. A negative stored id counts as 0.
    const int maior = std::max(std::max(maiorArmazenado, 0), ultimo);
    // Tested before adding 1, since signed overflow is undefined in C++.
    if (maior == std::numeric_limits<int>::max()) {
        gravarLog(QStringLiteral("Nao ha mais ids livres em %1").arg(pasta));
        return maior;
    }
    ultimo = maior + 1;
    return ultimo;
}

int maiorIdEmDisco(const QString& pasta, const QString& padrao) {
    const QDir d(pasta);
    // Starting at 0 means that negative ids never win.
    int maior = 0;
    for (const QString& n : listarArquivos(pasta, padrao)) maior = std::max(maior, idArmazenado(d.filePath(n)));
    return maior;
}

int proximoIdEmDisco(const QString& pasta, const QString& padrao) {
    const int maior = maiorIdEmDisco(pasta, padrao);
    return maior == std::numeric_limits<int>::max() ? maior : maior + 1;
}

std::int32_t idArmazenado(const QString& caminho) {
    char b[4] = {0, 0, 0, 0};
    const QByteArray dados = lerInicioArquivo(caminho, 4);
    // The read was limited to 4 bytes, so the copy fits in b; bytes a short file lacks stay zero.
    std::memcpy(b, dados.constData(), static_cast<std::size_t>(dados.size()));
    return ozra::binario::lerI32(b, 0);
}

bool ehNumeroInteiro(const QString& texto, int* valor) {
    // The pattern refuses surrounding blanks, which toInt alone would accept. Digits beyond the
    // int range pass it but fail in toInt.
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+$"));
    if (!forma.match(texto).hasMatch()) return false;
    bool ok = false;
    const int v = texto.toInt(&ok, 10);
    if (ok && valor) *valor = v;
    return ok;
}

bool selecionadoPorPesquisa(const QString& texto, int id, const QString& nome) {
    int numero = 0;
    // "12" selects id 12 and not a record named "Sala 12". A number too large for an int falls
    // through to the name search.
    if (ehNumeroInteiro(texto, &numero)) return id == numero;
    return texto.isEmpty() || nome.contains(texto, Qt::CaseInsensitive);
}

int ultimoIdReservado(const QString& pasta) {
    // value() adds no entry for an unknown folder, as operator[] would.
    return idsReservados().value(chavePasta(pasta), 0);
}

}  // namespace ozra::registros

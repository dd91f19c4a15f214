/*
 * Writes and reads the binary case file: a header, the case record, then two counted lists of
 * point records. Saving builds all the bytes in memory and hands them over in one write. Loading
 * goes front to back, and the version found in the header decides which record fields are cleared
 * and how long a point record is. Each part starts where the one before it ended, so reading stops
 * at the first part that is cut short.
 */
#include "stores/ArquivoCaso.h"

#include "app/CamposBinarios.h"
#include "app/ListasPontos.h"
#include "platform/GravacaoSegura.h"
#include "stores/RegistroCaso.h"

#include <QFile>

#include <cstring>

namespace {

constexpr char VERSAO_ATUAL[] = "versao5";

enum class Versao { V2, V3, V4, V5, Outra };

/// Bytes 4 to 11 of the header (the version text with its NUL) against the
/// known names.
Versao versaoDoCabecalho(const char* cabecalho) {
    const char* v = cabecalho + 4;
    // Eight bytes take in the closing NUL, so a longer text such as "versao25" does not pass for
    // "versao2".
    if (std::memcmp(v, "versao2", 8) == 0) return Versao::V2;
    if (std::memcmp(v, "versao3", 8) == 0) return Versao::V3;
    if (std::memcmp(v, "versao4", 8) == 0) return Versao::V4;
    if (std::memcmp(v, "versao5", 8) == 0) return Versao::V5;
    return Versao::Outra;
}

// The count leaves out null slots, as the loop below does. If the two differed, the reader would
// look for the next list at the wrong place.
void gravarLista(QByteArray& dados, const QList<RegistroPonto*>& lista) {
    qint32 n = 0;
    for (const RegistroPonto* r : lista)
        if (r) ++n;
    char contagem[4];
    ozra::binario::gravarI32(contagem, 0, n);
    dados.append(contagem, 4);
    for (const RegistroPonto* r : lista)
        if (r) dados.append(r->paraBytes());
}

/// Reads one counted list from `f`. Returns false when the list was cut
/// short (the file ended before the records its count promised).
bool lerLista(QFile& f, QList<RegistroPonto*>& lista, std::size_t tamanhoRegistro) {
    char contagem[4];
    if (f.read(contagem, 4) != 4) return false;
    const qint32 n = ozra::binario::lerI32(contagem, 0);
    const qint64 restante = f.size() - f.pos();
    // A count of 10 with 200 bytes left and 96-byte records yields 2 records.
    const std::size_t presentes = ozra::binario::registrosPresentes(n, restante, tamanhoRegistro);
    QByteArray bloco(static_cast<int>(tamanhoRegistro), '\0');
    for (std::size_t i = 0; i < presentes; ++i) {
        if (f.read(bloco.data(), bloco.size()) != bloco.size()) return false;
        auto* r = new RegistroPonto();
        r->lerBytes(bloco.constData(), tamanhoRegistro);
        lista.append(r);
    }
    // False in that example (2 of 10), which keeps the caller from taking leftover bytes for the
    // second list's count.
    return static_cast<qint64>(presentes) >= static_cast<qint64>(n);
}

}  // namespace

bool salvarCaso(const QString& arquivo, const ListasPontos& listas, const RegistroCaso& caso, QString* erro) {
    // The zero fill supplies the id and everything after the version text.
    QByteArray dados(static_cast<int>(ozra::caso::TAMANHO_CABECALHO), '\0');
    std::memcpy(dados.data() + 4, VERSAO_ATUAL, sizeof VERSAO_ATUAL);
    dados.append(caso.paraBytes());
    gravarLista(dados, listas.lista1);
    gravarLista(dados, listas.lista2);
    return ozra::plataforma::gravarArquivoSeguro(arquivo, dados, erro);
}

void carregarCaso(const QString& arquivo, RegistroCaso* caso, ListasPontos* listas) {
    if (!caso) return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        caso->textoExtra[0] = '\0';
        return;
    }
    char cabecalho[ozra::caso::TAMANHO_CABECALHO] = {};
    f.read(cabecalho, sizeof cabecalho);
    const Versao versao = versaoDoCabecalho(cabecalho);

    QByteArray registro(static_cast<int>(RegistroCaso::TAMANHO), '\0');
    const qint64 lidos = f.read(registro.data(), registro.size());
    // Only the bytes read are passed on, so a short file leaves the rest of the record alone. The
    // version's clearing must come after this, or the file's bytes would fill those fields again.
    if (lidos > 0) caso->lerBytes(registro.constData(), static_cast<std::size_t>(lidos));
    if (versao == Versao::V2) {
        caso->clinica[0] = '\0';
        caso->idclinica[0] = '\0';
        caso->uuid[0] = '\0';
    } else if (versao == Versao::V3) {
        caso->uuid[0] = '\0';
    }
    caso->textoExtra[0] = '\0';

    const QString textoVersao =
        ozra::binario::lerTexto(cabecalho, 4, ozra::caso::TAMANHO_CABECALHO - 4, ozra::binario::Codificacao::Latin1);
    if (!listas || textoVersao.contains(QLatin1String("CTYPE"))) return;
    // A partial case record means the file has already ended, so no list can follow.
    if (lidos < static_cast<qint64>(RegistroCaso::TAMANHO)) return;

    // An unrecognised version text also takes the older, shorter size.
    const std::size_t tamanho = versao == Versao::V5 ? RegistroPonto::TAMANHO : RegistroPonto::TAMANHO_ANTIGO;
    if (!lerLista(f, listas->lista1, tamanho)) return;
    if (!f.atEnd()) lerLista(f, listas->lista2, tamanho);
}

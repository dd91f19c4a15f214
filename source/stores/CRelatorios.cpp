/*
 * Converts an analysis record between its fields, its 600-byte stored image and JSON. paraBytes
 * and lerBytes mirror each other offset by offset, so a field changed in one must change in the
 * other. Reading does not repair values: corrigir is a separate step for the caller, to run after
 * lerBytes. The detail rows stay outside the byte image and appear just in the JSON.
 */
#include "stores/CRelatorios.h"

#include "app/CamposFixos.h"

#include <QJsonArray>

#include <cstring>

using namespace ozra::binario;

namespace {
constexpr Codificacao kTexto = Codificacao::Utf8;
// Highest ordem that corrigir leaves as it is.
constexpr int kOrdemMaxima = 1300;
}  // namespace

CRelatorios::CRelatorios()
    : id(0),
      nome{},
      tipo(0),
      lado{},
      plano(0),
      filtro{},
      espacoLista{},
      marcador{},
      planoV(0),
      tipoImagem(0),
      superiorEsquerdo(0),
      inferiorDireito(0),
      profInicial(0),
      profFinal(0),
      quadrosAntes(0),
      quadrosDepois(0),
      espelhar{'N'},
      ordem(0),
      traduzir('S'),
      nomeeng{},
      nomeespa{},
      versao('1'),
      preenchimento{},
      angh(0),
      angv(0),
      ange(0),
      pontoEsquerdo(0),
      pontoDireito(0),
      limpoAoSalvar(0),
      resto{} {
    // The terminating NUL is not copied; the field was zeroed above, so the 9 characters are still
    // terminated within its 16 bytes.
    std::memcpy(marcador, kMarcador, std::strlen(kMarcador));
}

QByteArray CRelatorios::paraBytes() const {
    // Starting from zeros gives the bytes no field fills, 88 to 95 and 254 to 255, a fixed value.
    char d[TAMANHO] = {};
    gravarI32(d, 0, id);
    gravarCampo(d, 4, nome);
    gravarI32(d, 56, tipo);
    std::memcpy(d + 60, lado, sizeof lado);  // kept byte for byte: older files hold a number here
    gravarI32(d, 64, plano);
    gravarCampo(d, 68, filtro);
    gravarCampo(d, 96, marcador);
    // Eight consecutive integers from offset 112: index 3, inferiorDireito, lands at 112 + 12 =
    // 124. The order must match the pointer array in lerBytes.
    const std::int32_t inteiros[] = {planoV,      tipoImagem, superiorEsquerdo, inferiorDireito,
                                     profInicial, profFinal,  quadrosAntes,     quadrosDepois};
    for (int i = 0; i < 8; ++i) gravarI32(d, 112 + 4 * static_cast<std::size_t>(i), inteiros[i]);
    gravarCampo(d, 144, espelhar);
    gravarI32(d, 148, ordem);
    d[152] = traduzir;
    gravarCampo(d, 153, nomeeng);
    gravarCampo(d, 203, nomeespa);
    d[253] = versao;
    gravarI32(d, 256, angh);
    gravarI32(d, 260, angv);
    gravarI32(d, 264, ange);
    gravarI32(d, 268, pontoEsquerdo);
    gravarI32(d, 272, pontoDireito);
    d[276] = static_cast<char>(limpoAoSalvar);
    std::memcpy(d + 277, resto, sizeof resto);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

void CRelatorios::lerBytes(const char* dados, std::size_t n) {
    // The image starts as the record's current state and the input is laid over it, so fields
    // beyond `n` read back unchanged. With n = 256, angh and all that follows keep their values.
    // Input beyond 600 bytes is ignored, and `dados` is not touched when n is 0.
    QByteArray imagem = paraBytes();
    if (n > 0) std::memcpy(imagem.data(), dados, std::min(n, TAMANHO));
    const char* d = imagem.constData();
    id = lerI32(d, 0);
    lerCampo(d, 4, nome);
    tipo = lerI32(d, 56);
    std::memcpy(lado, d + 60, sizeof lado);
    plano = lerI32(d, 64);
    lerCampo(d, 68, filtro);
    lerCampo(d, 96, marcador);
    std::int32_t* inteiros[] = {&planoV,      &tipoImagem, &superiorEsquerdo, &inferiorDireito,
                                &profInicial, &profFinal,  &quadrosAntes,     &quadrosDepois};
    for (int i = 0; i < 8; ++i) *inteiros[i] = lerI32(d, 112 + 4 * static_cast<std::size_t>(i));
    lerCampo(d, 144, espelhar);
    ordem = lerI32(d, 148);
    traduzir = d[152];
    lerCampo(d, 153, nomeeng);
    lerCampo(d, 203, nomeespa);
    versao = d[253];
    angh = lerI32(d, 256);
    angv = lerI32(d, 260);
    ange = lerI32(d, 264);
    pontoEsquerdo = lerI32(d, 268);
    pontoDireito = lerI32(d, 272);
    // Going through unsigned char keeps values above 127 positive.
    limpoAoSalvar = static_cast<unsigned char>(d[276]);
    std::memcpy(resto, d + 277, sizeof resto);
}

bool CRelatorios::temMarcador() const {
    return textoCampo(marcador, Codificacao::Latin1) == QLatin1String(kMarcador);
}

QString CRelatorios::textoNome() const {
    return textoCampo(nome, kTexto);
}
void CRelatorios::definirNome(const QString& texto) {
    definirCampo(nome, texto, kTexto);
}

// An ordem of 0 with id 42 becomes 42. The id is not checked against the limit, so id 1500 with
// ordem 1400 gives 1500.
void CRelatorios::corrigir() {
    planoV = std::max(planoV, 0);
    quadrosAntes = std::max(quadrosAntes, 0);
    quadrosDepois = std::max(quadrosDepois, 0);
    if (ordem <= 0 || ordem > kOrdemMaxima) ordem = id;
    if (traduzir != 'S') {
        traduzir = 'N';
        std::memset(nomeeng, 0, sizeof nomeeng);
        std::memset(nomeespa, 0, sizeof nomeespa);
    }
    // The test is for the character '1', so a zero byte here also clears the angles and side
    // points.
    if (versao != '1') angh = angv = ange = pontoEsquerdo = pontoDireito = 0;
}

QJsonObject CRelatorios::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("nome"), textoCampo(nome, kTexto));
    o.insert(QStringLiteral("tipo"), tipo);
    // lado is raw bytes that may lack a NUL, so its size is passed as the limit.
    o.insert(QStringLiteral("lado"), lerTexto(lado, 0, sizeof lado, kTexto));
    o.insert(QStringLiteral("plano"), plano);
    o.insert(QStringLiteral("filtro"), textoCampo(filtro, kTexto));
    QJsonArray linhas;
    // Rows are followed through their pointers, so every one must still be alive and not null.
    for (const RelatorioDetalhe* l : detalhes) linhas.append(l->paraJson());
    o.insert(QStringLiteral("detalhes"), linhas);
    o.insert(QStringLiteral("planoV"), planoV);
    o.insert(QStringLiteral("tipoImagem"), tipoImagem);
    o.insert(QStringLiteral("superiorEsquerdo"), superiorEsquerdo);
    o.insert(QStringLiteral("inferiorDireito"), inferiorDireito);
    o.insert(QStringLiteral("profInicial"), profInicial);
    o.insert(QStringLiteral("profFinal"), profFinal);
    o.insert(QStringLiteral("quadrosAntes"), quadrosAntes);
    o.insert(QStringLiteral("quadrosDepois"), quadrosDepois);
    o.insert(QStringLiteral("espelhar"), textoCampo(espelhar, kTexto));
    o.insert(QStringLiteral("ordem"), ordem);
    // Written as a number, 'S' giving 83; the unsigned step avoids negative codes where char is
    // signed.
    o.insert(QStringLiteral("traduzir"), static_cast<int>(static_cast<unsigned char>(traduzir)));
    o.insert(QStringLiteral("nomeeng"), textoCampo(nomeeng, kTexto));
    o.insert(QStringLiteral("nomeespa"), textoCampo(nomeespa, kTexto));
    o.insert(QStringLiteral("versao"), static_cast<int>(static_cast<unsigned char>(versao)));
    o.insert(QStringLiteral("angh"), angh);
    o.insert(QStringLiteral("angv"), angv);
    o.insert(QStringLiteral("ange"), ange);
    // The marker, the two side points and the reserved bytes are left out, so this JSON cannot
    // rebuild the full record.
    return o;
}

// File images of the slide records.
#include "stores/Slide.h"

#include "app/CamposBinarios.h"
#include "app/CamposFixos.h"

#include <algorithm>
#include <cstring>

using namespace ozra::binario;

namespace {
// Overwrites at most `tamanho` bytes of the destination and leaves those from n on as they were.
// The partial reads below all rely on this.
void copiarSobre(char* destino, std::size_t tamanho, const char* origem, std::size_t n) {
    if (n > 0) std::memcpy(destino, origem, std::min(n, tamanho));
}
}  // namespace

// --- ImagemSlide -------------------------------------------------------------

QByteArray ImagemSlide::paraBytes() const {
    // Zero-filled first, so bytes between the fields are stored as zeros. The offsets are the file
    // layout and must stay equal to those in lerBytes.
    char d[TAMANHO] = {};
    gravarCampo(d, 0, titulo);
    gravarCampo(d, 200, caminho);
    gravarCampo(d, 400, tabela);
    gravarI32(d, 904, posicaoTabela);
    gravarI32(d, 908, largura);
    gravarI32(d, 912, altura);
    gravarI32(d, 916, idRel);
    gravarF64(d, 920, ponto.x);
    gravarF64(d, 928, ponto.y);
    gravarF64(d, 936, ponto.z);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

void ImagemSlide::lerBytes(const char* dados, std::size_t n) {
    // The current values are encoded first and the input laid over them, so a short input keeps
    // the later fields: with n = 904 the texts are replaced, while the table position, sizes,
    // idRel and point stay.
    QByteArray b = paraBytes();
    copiarSobre(b.data(), TAMANHO, dados, n);
    const char* d = b.constData();
    lerCampo(d, 0, titulo);
    lerCampo(d, 200, caminho);
    lerCampo(d, 400, tabela);
    posicaoTabela = lerI32(d, 904);
    largura = lerI32(d, 908);
    altura = lerI32(d, 912);
    idRel = lerI32(d, 916);
    ponto = Ponto3d{lerF64(d, 920), lerF64(d, 928), lerF64(d, 936)};
}

QString ImagemSlide::textoTitulo() const {
    return textoCampo(titulo, Codificacao::Utf8);
}
void ImagemSlide::definirTitulo(const QString& texto) {
    definirCampo(titulo, texto, Codificacao::Utf8);
}

// --- SobreposicaoSlide, MarcaSlide, CurvaSlide ---------------------------------

std::int32_t SobreposicaoSlide::idPonto(int i) const {
    // This record is kept as its raw image, and kPontos gives the byte offset of each point id.
    // The caller must pass a valid index of that table; the same holds for kFatores.
    return lerI32(dados, kPontos[i]);
}
std::int32_t SobreposicaoSlide::idFator(int i) const {
    return lerI32(dados, kFatores[i]);
}
void SobreposicaoSlide::definirIdPonto(int i, std::int32_t id) {
    gravarI32(dados, kPontos[i], id);
}
void SobreposicaoSlide::definirIdFator(int i, std::int32_t id) {
    gravarI32(dados, kFatores[i], id);
}
// No decoding is needed, since `dados` is itself the stored image; bytes past n keep their
// content.
void SobreposicaoSlide::lerBytes(const char* origem, std::size_t n) {
    copiarSobre(dados, TAMANHO, origem, n);
}

void MarcaSlide::lerBytes(const char* origem, std::size_t n) {
    copiarSobre(dados, TAMANHO, origem, n);
}

std::int32_t CurvaSlide::id() const {
    return lerI32(dados, 0);
}

QByteArray CurvaSlide::paraBytes() const {
    QByteArray b(dados, static_cast<int>(TAMANHO));
    // Eight bytes are replaced by eight zeros, so the length stays TAMANHO. Only the returned copy
    // is changed, not `dados`.
    b.replace(static_cast<int>(kEspacoLista), 8, QByteArray(8, '\0'));
    return b;
}

void CurvaSlide::lerBytes(const char* origem, std::size_t n) {
    copiarSobre(dados, TAMANHO, origem, n);
    // Cleared after the copy, because the input may cover this range; whatever it held there is
    // not kept in memory.
    std::memset(dados + kEspacoLista, 0, 8);
}

// --- Slide -------------------------------------------------------------------

QByteArray Slide::paraBytes() const {
    char d[TAMANHO] = {};
    gravarI32(d, 0, id);
    gravarCampo(d, 4, titulo);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

void Slide::lerBytes(const char* dados, std::size_t n) {
    // Same scheme as ImagemSlide: with n = 4 only the id changes and the title is read back from
    // the record's own image.
    QByteArray b = paraBytes();
    copiarSobre(b.data(), TAMANHO, dados, n);
    id = lerI32(b.constData(), 0);
    lerCampo(b.constData(), 4, titulo);
}

QString Slide::textoTitulo() const {
    return textoCampo(titulo, Codificacao::Utf8);
}
void Slide::definirTitulo(const QString& texto) {
    definirCampo(titulo, texto, Codificacao::Utf8);
}

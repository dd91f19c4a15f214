/*
 * Converts a curve preset between its in-memory fields and its fixed file image. Reading starts
 * from the image of the current values and lays the file bytes over it, so lerBytes depends on
 * paraBytes and both must use the same offsets.
 */
#include "stores/CVetor.h"

#include "app/CamposBinarios.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace ozra::binario;

void CVetor::setNome(const QString& texto) {
    nome = QString::fromLatin1(cortarTexto(texto, larguraNome, Codificacao::Latin1));
}

QJsonObject CVetor::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("nome"), nome);
    o.insert(QStringLiteral("cor"), cor);
    o.insert(QStringLiteral("espessura"), espessura);
    o.insert(QStringLiteral("ordem"), ordem);
    return o;
}

QByteArray CVetor::paraBytes() const {
    // Starting from zeros keeps the padding at 204 to 207 zero.
    std::vector<char> b(tamanhoArquivo, '\0');
    gravarTexto(b.data(), 0, larguraNome, nome, Codificacao::Latin1);
    gravarI32(b.data(), 196, ordem);
    gravarI32(b.data(), 200, cor);
    gravarF64(b.data(), 208, espessura);
    return QByteArray(b.data(), static_cast<int>(b.size()));
}

void CVetor::lerBytes(const char* dados, std::size_t n) {
    QByteArray img = paraBytes();
    img.detach();
    // A short input may end inside a field: with n = 202, cor takes its two low bytes from the
    // file and keeps its two high ones.
    std::memcpy(img.data(), dados, std::min(n, tamanhoArquivo));
    const char* d = img.constData();
    nome = lerTexto(d, 0, larguraNome, Codificacao::Latin1);
    ordem = lerI32(d, 196);
    cor = lerI32(d, 200);
    espessura = lerF64(d, 208);
}

bool compararOrdemVetor(const CVetor& a, const CVetor& b) {
    // Strictly less, as sorting needs: equal numbers put neither preset first.
    return a.ordem < b.ordem;
}

/*
 * Converts the font record between its fields, JSON and the stored 32 bytes; gravar and ler mirror
 * each other, so a change of layout has to reach both.
 */
#include "stores/Formatacao.h"

#include "app/CamposFixos.h"

using namespace ozra::binario;

Formatacao::Formatacao() : fonte{}, tamanho(8.25) {
    setFonte(QStringLiteral("Arial"));
}

QString Formatacao::textoFonte() const {
    return textoCampo(fonte, Codificacao::Utf8);
}

void Formatacao::setFonte(const QString& familia) {
    definirCampo(fonte, familia, Codificacao::Utf8);
}

QJsonObject Formatacao::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("fonte"), textoFonte());
    o.insert(QStringLiteral("tamanho"), tamanho);
    return o;
}

void Formatacao::gravar(char* d, std::size_t o) const {
    gravarCampo(d, o, fonte);
    // The size starts right behind the 24 bytes of fonte.
    gravarF64(d, o + 24, tamanho);
}

void Formatacao::ler(const char* d, std::size_t o) {
    lerCampo(d, o, fonte);
    tamanho = lerF64(d, o + 24);
}

/*
 * Holds the case record and converts it to and from its fixed byte layout, and one way to JSON.
 * paraBytes and deBytes list the same offsets separately and have to change together. Dates are
 * kept as text in the record; only dataFormatada parses one, to show it in the configured format.
 */
#include "stores/RegistroCaso.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/DataDigitos.h"

#include <QDate>

#include <cstring>

using namespace ozra::binario;

RegistroCaso::RegistroCaso() {
    limpar();
}

// Zero bytes make every text empty and every number 0, and the constructor relies on this for its
// starting state. Returns the record itself so calls can be chained.
RegistroCaso* RegistroCaso::limpar() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    return this;
}

// Sets the patient's name, the field paciente; the record's separate field nome is not touched.
void RegistroCaso::setNome(const QString& texto) {
    definirTexto(paciente, texto);
}

QString RegistroCaso::dataFormatada() const {
    const QString t = texto(dataAtend);
    // The record's own form read directly; anything else as Qt reads it.
    QDate d;
    // Only the length and the two slashes are tested here. "05/03/2024" qualifies, with its day at
    // 0, month at 3 and year at 6, the positions passed on.
    if (t.size() == 10 && t.at(2) == QLatin1Char('/') && t.at(5) == QLatin1Char('/'))
        d = dataDeDigitos(t, 0, 3, 6);
    else
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // An empty text or an impossible date ends here as an empty string, so callers never get a
    // half-formatted date.
    if (!d.isValid()) return QString();
    return d.toString(configuracaoGlobal()->formatoData);
}

QJsonObject RegistroCaso::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("nome"), texto(nome));
    o.insert(QStringLiteral("angx"), angx);
    o.insert(QStringLiteral("angy"), angy);
    o.insert(QStringLiteral("angz"), angz);
    o.insert(QStringLiteral("paciente"), texto(paciente));
    o.insert(QStringLiteral("dataNasc"), texto(dataNasc));
    // A zero byte means no sex recorded and gives an empty string; converting it directly would
    // give a one-character text holding a NUL.
    o.insert(QStringLiteral("sexo"), sexo ? QString(QChar::fromLatin1(sexo)) : QString());
    o.insert(QStringLiteral("indicacao"), texto(indicacao));
    o.insert(QStringLiteral("dataAtend"), texto(dataAtend));
    o.insert(QStringLiteral("idRaca"), idRaca);
    o.insert(QStringLiteral("seqAtend"), seqAtend);
    o.insert(QStringLiteral("aparelho"), texto(aparelho));
    o.insert(QStringLiteral("centrox"), centrox);
    o.insert(QStringLiteral("centroy"), centroy);
    o.insert(QStringLiteral("centroz"), centroz);
    o.insert(QStringLiteral("clinica"), texto(clinica));
    o.insert(QStringLiteral("idclinica"), texto(idclinica));
    o.insert(QStringLiteral("uuid"), texto(uuid));
    return o;
}

QByteArray RegistroCaso::paraBytes() const {
    // Starts as zeros, so bytes that no field covers are the same in every file written.
    char d[TAMANHO] = {};
    gravarCampo(d, 0, nome);
    gravarF64(d, 56, angx);
    gravarF64(d, 64, angy);
    gravarF64(d, 72, angz);
    gravarCampo(d, 80, paciente);
    gravarCampo(d, 130, dataNasc);
    gravar<char>(d, 150, sexo);
    gravarCampo(d, 151, indicacao);
    gravarCampo(d, 201, dataAtend);
    gravarI32(d, 224, idRaca);
    gravarI32(d, 228, seqAtend);
    gravarCampo(d, 232, aparelho);
    gravarF64(d, 288, centrox);
    gravarF64(d, 296, centroy);
    gravarF64(d, 304, centroz);
    gravarCampo(d, 312, clinica);
    gravarCampo(d, 372, idclinica);
    gravarCampo(d, 381, uuid);
    // Copied whole as raw bytes, so what follows a NUL inside it survives writing and reading
    // back. paraJson leaves this field out, so the JSON does not carry the full record.
    std::memcpy(d + 421, textoExtra, sizeof textoExtra);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

// Takes no length and reads through to the end of textoExtra, which starts at 421, so the buffer
// has to hold a complete record; lerBytes is the entry that takes a byte count.
void RegistroCaso::deBytes(const char* d) {
    lerCampo(d, 0, nome);
    angx = lerF64(d, 56);
    angy = lerF64(d, 64);
    angz = lerF64(d, 72);
    lerCampo(d, 80, paciente);
    lerCampo(d, 130, dataNasc);
    sexo = d[150];
    lerCampo(d, 151, indicacao);
    lerCampo(d, 201, dataAtend);
    idRaca = lerI32(d, 224);
    seqAtend = lerI32(d, 228);
    lerCampo(d, 232, aparelho);
    centrox = lerF64(d, 288);
    centroy = lerF64(d, 296);
    centroz = lerF64(d, 304);
    lerCampo(d, 312, clinica);
    lerCampo(d, 372, idclinica);
    lerCampo(d, 381, uuid);
    std::memcpy(textoExtra, d + 421, sizeof textoExtra);
}

void RegistroCaso::lerBytes(const char* dados, std::size_t n) {
    sobreporBytes(*this, dados, n);
}

/*
 * Helpers for stores of numbered records: one reads the id at the start of a file, the others
 * decide whether a search text selects a record.
 */
#include "stores/CArmazemFixo.h"

#include <QRegularExpression>

namespace ozra::registros {

std::int32_t idArmazenado(const QString& caminho) {
    // Bytes the file does not supply stay zero, so an empty file gives id 0.
    char b[4] = {0, 0, 0, 0};
    const QByteArray dados = lerInicioArquivo(caminho, 4);
    std::memcpy(b, dados.constData(), static_cast<std::size_t>(dados.size()));
    return ozra::binario::lerI32(b, 0);
}

bool ehNumeroInteiro(const QString& texto, int* valor) {
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+$"));
    if (!forma.match(texto).hasMatch()) return false;
    bool ok = false;
    const int v = texto.toInt(&ok, 10);
    if (ok && valor) *valor = v;
    // Digits beyond the int range, such as 99999999999, give false and leave valor untouched, so
    // the search treats them as part of a name.
    return ok;
}

bool selecionadoPorPesquisa(const QString& texto, int id, const QString& nome) {
    int numero = 0;
    if (ehNumeroInteiro(texto, &numero)) return id == numero;
    return texto.isEmpty() || nome.contains(texto, Qt::CaseInsensitive);
}

}  // namespace ozra::registros

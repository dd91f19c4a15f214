#pragma once
// Typed reading and writing of the JSON catalogue files.
//
// Readers never fail: a key that is missing, or whose value has another JSON
// type, gives the default (an integer key also takes the default for a
// number that is not whole or does not fit). Catalogue files are UTF-8 with
// an optional byte-order mark; they are written indented with CR LF line
// ends, through a temporary file and a rename.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace ozra::json {

int lerInteiro(const QJsonValue& v, int padrao = 0);
int lerInteiro(const QJsonObject& o, const QString& chave, int padrao = 0);
/// A colour: a whole number from INT32_MIN to UINT32_MAX, kept as its signed
/// 32-bit form (0xffdc2828 and -2349016 read the same).
qint32 lerCor(const QJsonValue& v, qint32 padrao = 0);
qint32 lerCor(const QJsonObject& o, const QString& chave, qint32 padrao = 0);
double lerNumero(const QJsonObject& o, const QString& chave, double padrao = 0.0);
QString lerTexto(const QJsonValue& v, const QString& padrao = QString());
QString lerTexto(const QJsonObject& o, const QString& chave, const QString& padrao = QString());
bool lerBooleano(const QJsonObject& o, const QString& chave, bool padrao = false);
/// The object, or an empty object when the value is not one.
QJsonObject lerObjeto(const QJsonValue& v);
QJsonArray lerArray(const QJsonObject& o, const QString& chave);

/// What reading a catalogue file found.
enum class EstadoArquivo {
    Ausente,   ///< no file at the path
    Lido,      ///< read and parsed; the top level is an array
    Ilegivel,  ///< the file exists but could not be opened
    Invalido,  ///< the text does not parse, or its top level is not an array
};

/// Reads a catalogue file whose top level is an array. The array is empty
/// unless the state is Lido. A file holding nothing but white space (after
/// an optional byte-order mark) reads as an empty array.
EstadoArquivo lerArrayArquivo(const QString& caminho, QJsonArray& saida);

/// The user-facing reason for a state other than Lido/Ausente.
QString descreverEstado(EstadoArquivo estado, const QString& caminho);

/// Indented JSON text with CR LF line ends.
QByteArray textoIndentadoCrLf(const QJsonDocument& doc);

/// Writes the array as an indented CR LF document through a temporary file
/// and a rename, creating the folder first. False when it could not be
/// written (the old file is then unchanged), with the user-facing reason in
/// `erro` and in the program log.
bool gravarArrayArquivo(const QString& caminho, const QJsonArray& array, QString* erro = nullptr);

/// Writes `texto` to the program log and, when given, into `erro`.
void relatarErro(QString* erro, const QString& texto);

/// `pasta` with a trailing "/" (an empty text stays empty).
QString comBarraFinal(const QString& pasta);

}  // namespace ozra::json

#pragma once
// The patient dictionary handed to the external report program and read by
// the findings view: who the patient of the open study is.
//
// Two files are written together: the named file in the key/value form
//   <?xml version='1.0' standalone='yes'?>
//   <dicionario>
//   <registro>
//   <chave>
//   Nome
//   </chave>
//   ...
// and the named file followed by ".new" with one element per key
//   <ArrayOfDicionario xmlns:xsi='?' xmlns:xsd='?'>
//      <dicionario>
//   \t<Nome>...</Nome>
// Both are UTF-8 with CR LF line ends. The keys and their order are those of
// camposDicionarioPaciente; anonymous mode replaces only the name (by
// "Anonimo") and the indication (by the program's name).

#include <QByteArray>
#include <QList>
#include <QString>

struct RegistroCaso;

/// One key of the dictionary.
struct CampoDicionario {
    QString chave;
    QString valor;
    /// Written only in the ".new" form.
    bool soSegundaForma = false;
};

/// The keys in the order they are written: Codigo, Nome, Indicacao,
/// DataNasc, BirthDate (only with a birth date), Sexo ("M" when empty),
/// DataAtendimento, DateAtend (only with a date of attendance), then the
/// second form's uuid, clinica, idClinica, sistema, aparelho, numDicom
/// ("00"), pastaImagem and idRaca.
QList<CampoDicionario> camposDicionarioPaciente(const RegistroCaso& caso, const QString& pastaCaso,
                                                const QString& nomeProduto, bool anonimo);

/// "dd/MM/yyyy" → "MM/dd/yyyy": the characters at positions 4, 5, 3, 1, 2
/// and 6 to 10 of the text (counting from 1); positions beyond a shorter
/// text give nothing.
QString dataMesDiaAno(const QString& data);

/// The key/value document (the named file).
QByteArray dicionarioChaveValor(const QList<CampoDicionario>& campos);
/// The one-element-per-key document (the ".new" file).
QByteArray dicionarioArray(const QList<CampoDicionario>& campos);

/// Writes `caminho` and `caminho` + ".new" for the open study, each through
/// a temporary file and a rename; a file that cannot be written does not
/// stop the other. Returns false, with the reasons in `erro`, unless both
/// were written; false without writing when no study is open.
bool gravarDicionarioPaciente(const QString& caminho, bool anonimo, QString* erro = nullptr);
/// gravarDicionarioPaciente, never anonymous (the slide export).
bool exportarPacienteXml(const QString& caminho, QString* erro = nullptr);

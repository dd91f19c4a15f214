/*
 * Turns a case record into one ordered list of key and value pairs and writes that list as two XML
 * files, the second beside the first with ".new" added to its name. The pairs are built once, so
 * both files agree on the values they share; entries flagged soSegundaForma reach the second file
 * alone. Writing needs an open study whose case record is available, since the record and the case
 * folder come from it.
 */
#include "stores/DicionarioPaciente.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/GravacaoSegura.h"
#include "stores/IConsultaEstudo.h"
#include "stores/RegistroCaso.h"
#include "stores/ValoresXml.h"

// Swaps day and month by position, keeping the separators: "25/12/1980" gives "12/25/1980".
// Nothing is validated, so the text must already be in "dd/MM/yyyy" form.
QString dataMesDiaAno(const QString& data) {
    return data.mid(3, 2) + data.mid(2, 1) + data.mid(0, 2) + data.mid(5, 5);
}

// List order is the order of the elements in both files. A true third value keeps an entry out of
// the key/value form.
QList<CampoDicionario> camposDicionarioPaciente(const RegistroCaso& caso, const QString& pastaCaso,
                                                const QString& nomeProduto, bool anonimo) {
    const QString dataNasc = RegistroCaso::texto(caso.dataNasc);
    const QString dataAtend = RegistroCaso::texto(caso.dataAtend);
    // The one-element array lets a single char go through the same conversion as the text fields.
    const char sexoCampo[1] = {caso.sexo};
    const QString sexo = RegistroCaso::texto(sexoCampo);

    QList<CampoDicionario> c;
    c.append({QStringLiteral("Codigo"), QString::number(caso.seqAtend)});
    c.append({QStringLiteral("Nome"), anonimo ? QStringLiteral("Anonimo") : RegistroCaso::texto(caso.paciente)});
    c.append({QStringLiteral("Indicacao"), anonimo ? nomeProduto : RegistroCaso::texto(caso.indicacao)});
    c.append({QStringLiteral("DataNasc"), dataNasc});
    // An empty date keeps its DataNasc entry with an empty value, but gets no month-first twin.
    if (!dataNasc.isEmpty()) c.append({QStringLiteral("BirthDate"), dataMesDiaAno(dataNasc)});
    c.append({QStringLiteral("Sexo"), sexo.isEmpty() ? QStringLiteral("M") : sexo});
    c.append({QStringLiteral("DataAtendimento"), dataAtend});
    if (!dataAtend.isEmpty()) c.append({QStringLiteral("DateAtend"), dataMesDiaAno(dataAtend.left(10))});
    c.append({QStringLiteral("uuid"), RegistroCaso::texto(caso.uuid), true});
    c.append({QStringLiteral("clinica"), RegistroCaso::texto(caso.clinica), true});
    c.append({QStringLiteral("idClinica"), RegistroCaso::texto(caso.idclinica), true});
    c.append({QStringLiteral("sistema"), nomeProduto, true});
    c.append({QStringLiteral("aparelho"), RegistroCaso::texto(caso.aparelho), true});
    c.append({QStringLiteral("numDicom"), QStringLiteral("00"), true});
    c.append({QStringLiteral("pastaImagem"), pastaCaso, true});
    c.append({QStringLiteral("idRaca"), QString::number(caso.idRaca), true});
    return c;
}

namespace {
const QLatin1String CRLF("\r\n");
const QLatin1String DECLARACAO("<?xml version='1.0' standalone='yes'?>");
}  // namespace

// Keys and values stand on their own lines, so the line breaks become part of the element text and
// a reader has to trim them.
QByteArray dicionarioChaveValor(const QList<CampoDicionario>& campos) {
    QString t = DECLARACAO + CRLF + QLatin1String("<dicionario>") + CRLF;
    for (const CampoDicionario& c : campos) {
        if (c.soSegundaForma) continue;
        t += QLatin1String("<registro>") + CRLF + QLatin1String("<chave>") + CRLF + ozra::xml::escaparTexto(c.chave) +
             CRLF + QLatin1String("</chave>") + CRLF + QLatin1String("<valor>") + CRLF +
             ozra::xml::escaparTexto(c.valor) + CRLF + QLatin1String("</valor>") + CRLF + QLatin1String("</registro>") +
             CRLF;
    }
    t += QLatin1String("</dicionario>") + CRLF;
    return t.toUtf8();
}

// Here the key is itself the element name and goes in unescaped, so each chave must be a valid XML
// name; only the value is escaped.
QByteArray dicionarioArray(const QList<CampoDicionario>& campos) {
    QString t = DECLARACAO + CRLF + QLatin1String("<ArrayOfDicionario xmlns:xsi='?' xmlns:xsd='?'>") + CRLF +
                QLatin1String("   <dicionario>") + CRLF;
    for (const CampoDicionario& c : campos)
        t += QLatin1String("\t<") + c.chave + QLatin1Char('>') + ozra::xml::escaparTexto(c.valor) +
             QLatin1String("</") + c.chave + QLatin1Char('>') + CRLF;
    t += QLatin1String("   </dicionario>") + CRLF + QLatin1String("</ArrayOfDicionario>") + CRLF;
    return t.toUtf8();
}

bool gravarDicionarioPaciente(const QString& caminho, bool anonimo, QString* erro) {
    IConsultaEstudo* estudo = estudoConsultado();
    const RegistroCaso* caso = estudo ? estudo->casoConsulta() : nullptr;
    if (!caso) {
        if (erro) *erro = QStringLiteral("no study is open");
        return false;
    }
    const QList<CampoDicionario> campos =
        camposDicionarioPaciente(*caso, estudo->pastaCasoConsulta(), configuracaoGlobal()->nomeProduto, anonimo);
    QString erro1, erro2;
    const bool ok1 = ozra::plataforma::gravarArquivoSeguro(caminho, dicionarioChaveValor(campos), &erro1);
    // The second write is tried even when the first fails, so a false result can still leave one
    // file written.
    const bool ok2 =
        ozra::plataforma::gravarArquivoSeguro(caminho + QStringLiteral(".new"), dicionarioArray(campos), &erro2);
    // On full success this sets the caller's text to empty; otherwise it holds one line per failed
    // file.
    if (erro) {
        QStringList e;
        if (!ok1) e << caminho + QStringLiteral(": ") + erro1;
        if (!ok2) e << caminho + QStringLiteral(".new: ") + erro2;
        *erro = e.join(QLatin1Char('\n'));
    }
    return ok1 && ok2;
}

bool exportarPacienteXml(const QString& caminho, QString* erro) {
    return gravarDicionarioPaciente(caminho, false, erro);
}

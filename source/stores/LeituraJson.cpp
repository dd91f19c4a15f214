/*
 * Turns Qt's JSON values into typed ones with a default, and reads and writes whole catalogue
 * arrays. The overloads that take an object and a key look the value up and apply the same type
 * test; a missing key yields an undefined value, which fails that test just as a wrong type does.
 * Reading a file reports a state that descreverEstado can put into words, while a failed write
 * goes through relatarErro.
 */
#include "stores/LeituraJson.h"

#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace ozra::json {

namespace {
// Accepts only a finite whole number within minimo and maximo, both included, and leaves saida
// untouched otherwise: 3.0 passes, 3.5 does not. A double holds every signed or unsigned 32-bit
// value exactly, so the range test is exact and the callers' casts cannot overflow.
bool inteiroEm(const QJsonValue& v, double minimo, double maximo, double& saida) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || d < minimo || d > maximo) return false;
    saida = d;
    return true;
}
}  // namespace

int lerInteiro(const QJsonValue& v, int padrao) {
    double d = 0;
    if (!inteiroEm(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), d)) return padrao;
    return static_cast<int>(d);
}

int lerInteiro(const QJsonObject& o, const QString& chave, int padrao) {
    return lerInteiro(o.value(chave), padrao);
}

qint32 lerCor(const QJsonValue& v, qint32 padrao) {
    double d = 0;
    if (!inteiroEm(v, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max(), d)) return padrao;
    const auto n = static_cast<qint64>(d);
    // The mask takes the low 32 bits, which brings both spellings of a colour together: 4292618280
    // and -2349016 both end as -2349016.
    return static_cast<qint32>(static_cast<quint32>(n & 0xffffffffLL));
}

qint32 lerCor(const QJsonObject& o, const QString& chave, qint32 padrao) {
    return lerCor(o.value(chave), padrao);
}

double lerNumero(const QJsonObject& o, const QString& chave, double padrao) {
    const QJsonValue v = o.value(chave);
    return v.isDouble() ? v.toDouble() : padrao;
}

QString lerTexto(const QJsonValue& v, const QString& padrao) {
    return v.isString() ? v.toString() : padrao;
}

QString lerTexto(const QJsonObject& o, const QString& chave, const QString& padrao) {
    return lerTexto(o.value(chave), padrao);
}

bool lerBooleano(const QJsonObject& o, const QString& chave, bool padrao) {
    const QJsonValue v = o.value(chave);
    return v.isBool() ? v.toBool() : padrao;
}

QJsonObject lerObjeto(const QJsonValue& v) {
    return v.isObject() ? v.toObject() : QJsonObject();
}

QJsonArray lerArray(const QJsonObject& o, const QString& chave) {
    const QJsonValue v = o.value(chave);
    return v.isArray() ? v.toArray() : QJsonArray();
}

EstadoArquivo lerArrayArquivo(const QString& caminho, QJsonArray& saida) {
    // Cleared first, so that each early return below leaves an empty array.
    saida = QJsonArray();
    if (caminho.isEmpty() || !QFileInfo::exists(caminho)) return EstadoArquivo::Ausente;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return EstadoArquivo::Ilegivel;
    QByteArray dados = f.readAll();
    // readAll returns whatever it got and signals a failure only through error(); without this
    // test a partly read file would go on to the parser.
    if (f.error() != QFileDevice::NoError) return EstadoArquivo::Ilegivel;
    f.close();
    // The mark has to go before the blank test, as its three bytes are not white space and would
    // make an otherwise blank file look filled.
    if (dados.startsWith("\xEF\xBB\xBF")) dados.remove(0, 3);
    if (dados.trimmed().isEmpty()) return EstadoArquivo::Lido;
    QJsonParseError erro{};
    const QJsonDocument doc = ozra::plataforma::lerJson(dados, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isArray()) return EstadoArquivo::Invalido;
    saida = doc.array();
    return EstadoArquivo::Lido;
}

QString descreverEstado(EstadoArquivo estado, const QString& caminho) {
    const QString nome = QDir::toNativeSeparators(caminho);
    switch (estado) {
        case EstadoArquivo::Ilegivel:
            return textoIdioma(QStringLiteral("Não foi possível ler o arquivo %1.").arg(nome),
                               QStringLiteral("The file %1 could not be read.").arg(nome));
        case EstadoArquivo::Invalido:
            return textoIdioma(QStringLiteral("O arquivo %1 está danificado (JSON inválido).").arg(nome),
                               QStringLiteral("The file %1 is damaged (invalid JSON).").arg(nome));
        case EstadoArquivo::Ausente:
        case EstadoArquivo::Lido: break;
    }
    return {};
}

QByteArray textoIndentadoCrLf(const QJsonDocument& doc) {
    QByteArray t = doc.toJson(QJsonDocument::Indented);
    // Line ends are the only raw newlines in the text, because JSON writes one inside a string as
    // a backslash and an n; the replacement therefore leaves the values alone.
    t.replace("\n", "\r\n");
    return t;
}

bool gravarArrayArquivo(const QString& caminho, const QJsonArray& array, QString* erro) {
    // This reason stands for an empty path; otherwise the writer is given motivo to fill.
    QString motivo = QStringLiteral("empty path");
    if (!caminho.isEmpty()) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        if (ozra::plataforma::gravarArquivoSeguro(caminho, textoIndentadoCrLf(QJsonDocument(array)), &motivo))
            return true;
    }
    // The two-argument arg fills both places in one pass, so a path that itself contains %2 is not
    // expanded.
    relatarErro(erro,
                textoIdioma(QStringLiteral("Não foi possível gravar %1: %2"), QStringLiteral("Could not write %1: %2"))
                    .arg(QDir::toNativeSeparators(caminho), motivo));
    return false;
}

void relatarErro(QString* erro, const QString& texto) {
    gravarLog(texto);
    if (erro) *erro = texto;
}

QString comBarraFinal(const QString& pasta) {
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/'))) return pasta;
    return pasta + QLatin1Char('/');
}

}  // namespace ozra::json

/*
 * Turns the cloud's JSON file listing into SArquivoNuvem records and works out where each file
 * belongs on the local disk. The listing is parsed first, and the resulting records can then be
 * filtered by folder or split by resolution, which is read from the file name's ending. Paths are
 * derived from a record's link: the storage address is cut off, the rest is reduced to a relative
 * path and checked, and a root is put in front. An empty string means "no path" throughout that
 * chain, so a refusal at one step carries through to the caller. The functions keep no state of
 * their own, but the storage address and DICOM root come from the global configuration at each
 * call.
 */
#include "cloud/ArquivosNuvem.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "cloud/PastasNuvem.h"
#include "platform/JsonExterno.h"
#include "platform/NomesSeguros.h"
#include "web/AcessoNuvem.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <cmath>

// The root object maps a folder name to an array of file objects. A root that is not an object
// gives an empty list, and a key whose value is not an array adds nothing, since toArray() is then
// empty.
QVector<SArquivoNuvem> lerListaArquivosNuvem(const QJsonDocument& documento) {
    QVector<SArquivoNuvem> arquivos;
    if (!documento.isObject()) return arquivos;
    const QJsonObject raiz = documento.object();
    // QJsonObject keeps its keys sorted: the folders come in key order.
    for (auto it = raiz.begin(); it != raiz.end(); ++it) {
        for (const QJsonValue& v : it.value().toArray()) {
            // An element that is not an object describes no file.
            if (!v.isObject()) continue;
            const QJsonObject o = v.toObject();
            SArquivoNuvem a;
            a.nome = o.value(QStringLiteral("Name")).toString();
            a.pasta = it.key();
            // A size that is not finite, negative or beyond any file is no
            // size (0): converting it would be undefined.
            const double tamanho = o.value(QStringLiteral("Size")).toDouble();
            a.tamanho = std::isfinite(tamanho) && tamanho >= 0 && tamanho < 9.0e15 ? static_cast<qint64>(tamanho) : 0;
            a.link = o.value(QStringLiteral("Link")).toString();
            const QString data = o.value(QStringLiteral("Date")).toString();
            a.data = QDateTime::fromString(data, Qt::ISODate);
            // Relabels the parsed clock time as UTC without shifting it, so that toLocalTime()
            // below does the conversion: 15:00 in the listing shows as 12:00 on a machine at
            // UTC-3.
            if (a.data.isValid()) a.data.setTimeSpec(Qt::UTC);
            // A date that does not parse is shown as received.
            a.dataTexto = a.data.isValid() ? a.data.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : data;
            arquivos.append(a);
        }
    }
    return arquivos;
}

QVector<SArquivoNuvem> lerListaArquivosNuvem(const QByteArray& corpo) {
    return lerListaArquivosNuvem(ozra::plataforma::lerJson(corpo));
}

int nivelResolucao(const QString& nome) {
    static const char* const finais[] = {"-0.dfx", "-1.dfx", "-2.dfx", "-3.dfx", "-4.dfx", "-5.dfx"};
    // Two neighbouring endings share a level: "x-3.dfx" matches at i = 3, and 3 / 2 + 1 gives 2.
    // The result 0 means the name is no resolution variant.
    for (int i = 0; i < 6; ++i)
        if (nome.endsWith(QLatin1String(finais[i]), Qt::CaseInsensitive)) return i / 2 + 1;
    return 0;
}

QString nomeResolucao(int nivel) {
    switch (nivel) {
        case 1: return textoIdioma(QStringLiteral("Máxima Resolução"), QStringLiteral("Max Resolution"));
        case 2: return textoIdioma(QStringLiteral("Média Resolução"), QStringLiteral("Medium Resolution"));
        case 3: return textoIdioma(QStringLiteral("Baixa Resolução"), QStringLiteral("Low Resolution"));
        default: return QString();
    }
}

bool ehArquivoImagem(const QString& nome) {
    static const char* const finais[] = {".jpg", ".jpeg", ".png", ".bmp", ".gif", ".tif", ".tiff"};
    for (const char* f : finais)
        if (nome.endsWith(QLatin1String(f), Qt::CaseInsensitive)) return true;
    return false;
}

// The first file of a level wins; a later one of the same level goes into neither variantes nor
// outros. Levels run from 1 to 3, hence the n - 1 indexes.
SResolucoesArquivo separarResolucoes(const QVector<SArquivoNuvem>& arquivos) {
    SResolucoesArquivo r;
    for (const SArquivoNuvem& a : arquivos) {
        const int n = nivelResolucao(a.nome);
        if (n == 0) {
            r.outros.append(a);
        } else if (!r.presente[n - 1]) {
            r.variantes[n - 1] = a;
            r.presente[n - 1] = true;
        }
    }
    return r;
}

QVector<SArquivoNuvem> filtrarArquivosPorPasta(const QVector<SArquivoNuvem>& arquivos, const QString& pasta) {
    QVector<SArquivoNuvem> r;
    for (const SArquivoNuvem& a : arquivos)
        if (a.pasta == pasta) r.append(a);
    return r;
}

QString textoTamanhoArquivo(qint64 bytes) {
    // Also covers sizes the listing reader set to 0 as unusable.
    if (bytes <= 0) return QStringLiteral("0 B");
    // QString::number formats in the C locale: a point whatever the user's.
    if (bytes >= 1048576) return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

// Trailing slashes go because callers add their own separator. An address that is not permitted
// becomes empty, and then no link resolves to a path.
QString urlArmazenamentoNuvem() {
    QString base = configuracaoGlobal()->valor(QStringLiteral("EnderecoArmazenamentoNuvem")).trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return enderecoNuvemPermitido(QUrl(base, QUrl::StrictMode)) ? base : QString();
}

QString caminhoRelativoArquivoNuvem(const QString& link, const QString& uid, const QString& armazenamento) {
    // Only the storage service's own links: any other host's would be
    // fetched and its path would land beside the root.
    if (armazenamento.isEmpty() || !link.startsWith(armazenamento + QLatin1Char('/'))) return QString();
    // With uid "abc", the remainder "/abc/dfx/Case%20A-0.dfx" ends as "/Case A-0.dfx". The leading
    // slash stays, so the result can be appended directly to a root.
    QString r = link.mid(armazenamento.size());
    if (!uid.isEmpty()) r.replace(uid + QLatin1Char('/'), QString());
    r.replace(QLatin1String("/dcm/"), QLatin1String("/"));
    r.replace(QLatin1String("/dfx/"), QLatin1String("/"));
    r.replace(QLatin1String("%20"), QLatin1String(" "));
    // The names are checked after the replacements, which can join or change them; mid(1) avoids
    // an empty first part.
    const QStringList partes = r.mid(1).split(QLatin1Char('/'));
    for (const QString& p : partes)
        if (!ozra::plataforma::ehNomeArquivoSeguro(p)) return QString();
    return r;
}

QString caminhoRelativoArquivoNuvem(const QString& link, const QString& uid) {
    return caminhoRelativoArquivoNuvem(link, uid, urlArmazenamentoNuvem());
}

// Expects `raiz` without a trailing slash. The joined path must still lie inside the root; whether
// the file exists is not looked at here.
QString destinoArquivoNuvem(const SArquivoNuvem& arquivo, const QString& uid, const QString& raiz) {
    if (raiz.isEmpty()) return QString();
    const QString relativo = caminhoRelativoArquivoNuvem(arquivo.link, uid);
    if (relativo.isEmpty()) return QString();
    const QString destino = raiz + relativo;
    return ozra::plataforma::caminhoDentroDe(raiz, destino) ? destino : QString();
}

namespace {
bool existeArquivo(const QString& caminho) {
    const QFileInfo f(caminho);
    return !caminho.isEmpty() && f.isFile();
}
}  // namespace

// Tries the folder registered for the file's cloud folder, then the configured DICOM root, then
// the fixed one, and returns the first hit or an empty string.
QString localizarArquivoLocal(const SArquivoNuvem& arquivo, const QString& uid,
                              const QHash<QString, QString>& pastaLocalArquivos) {
    const QString registrada = pastaLocalArquivos.value(arquivo.pasta);
    if (!registrada.isEmpty() && ozra::plataforma::ehNomeArquivoSeguro(arquivo.nome)) {
        const QString candidato = registrada + QLatin1Char('/') + arquivo.nome;
        const QFileInfo f(candidato);
        // Only this candidate must also match the listed size; under the two roots, existing is
        // enough.
        if (f.isFile() && f.size() == arquivo.tamanho) return candidato;
    }
    const QString padrao = pastaDicomPadrao();
    QString configurada = QDir::fromNativeSeparators(configuracaoGlobal()->caminhoDicom);
    while (configurada.endsWith(QLatin1Char('/'))) configurada.chop(1);
    // The file system is case-sensitive: only the very same path is the
    // fixed root.
    if (!configurada.isEmpty() && configurada != padrao) {
        const QString c = destinoArquivoNuvem(arquivo, uid, configurada);
        if (existeArquivo(c)) return c;
    }
    const QString c = destinoArquivoNuvem(arquivo, uid, padrao);
    return existeArquivo(c) ? c : QString();
}

/*
 * Puts the files of a case where they can be opened, without replacing a file already there.
 * baixarSerieZip tries the target, then the local images folder, then the server, and lets ehZip
 * judge the outcome; copiarArquivosCaso copies a fixed set of case files between two folders.
 */
#include "workstation/AberturaCaso.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/PastaInicialAbrir.h"
#include "web/CaminhosServidorClinica.h"
#include "web/DownloadArquivo.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString seisDigitos(qint64 n) {
    // 42 becomes "00000042" and then "000042".
    return (QStringLiteral("000000") + QString::number(n)).right(6);
}

/// Whether `caminho` begins with the ZIP local-file signature.
bool ehZip(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

}  // namespace

bool baixarSerieZip(const QString& n, const QString& servidor, const QString& serie) {
    bool ok = false;
    const qint64 numero = n.toLongLong(&ok);
    if (!ok || numero < 0) return false;
    const QString codigo = seisDigitos(numero);
    const QString nome = codigo + QStringLiteral("dcm") + serie + QStringLiteral(".zip");
    const QString alvo = pastaInicialAbrir() + QLatin1Char('/') + nome;
    if (QFileInfo::exists(alvo)) return ehZip(alvo);
    // The archives lie in sub-folders named by the first three digits: 123456 is sought in "123",
    // 42 in "000".
    const QString local =
        configuracaoGlobal()->caminhoImagens + QLatin1Char('/') + codigo.left(3) + QLatin1Char('/') + nome;
    if (QFileInfo(local).isFile()) {
        QFile::copy(local, alvo);
    } else {
        const QString url = caminhoSerieZipServidorClinica(servidor, numero, serie);
        if (url.isEmpty() || requisicaoWeb(url, alvo) != 0) return false;
    }
    // Judges copy and download alike: after a failed copy there is no file to open, so this is
    // false.
    if (ehZip(alvo)) return true;
    QFile::remove(alvo);
    return false;
}

int copiarArquivosCaso(const QString& origem, const QString& destino) {
    int copiados = 0;
    for (const char* nome :
         {"/inicio.png", "/dicom.xml", "/paci.xml", "/paci.xml.new", "/paciente.cef", "/paciente.plan"}) {
        const QString de = origem + QLatin1String(nome);
        const QString para = destino + QLatin1String(nome);
        // An existing target is kept, so running the copy again adds just what is still absent and
        // counts only that.
        if (!QFileInfo(de).isFile() || QFileInfo::exists(para)) continue;
        if (QFile::copy(de, para)) ++copiados;
    }
    return copiados;
}

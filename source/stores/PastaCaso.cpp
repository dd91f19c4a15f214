#include "stores/PastaCaso.h"

#include "platform/BuscaSemCaixa.h"

#include <QDir>
#include <QFileInfo>

namespace ozra::caso {

namespace {
const QLatin1String kSufixo("_imagens");

QString semBarraFinal(QString p) {
    p = QDir::fromNativeSeparators(p);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}
}  // namespace

bool ehPastaCaso(const QString& pasta) {
    return semBarraFinal(pasta).endsWith(kSufixo, Qt::CaseInsensitive);
}

QString pastaCasoDaAbertura(const QString& caminho) {
    const QString p = semBarraFinal(caminho);
    if (p.isEmpty()) return QString();
    const QFileInfo info(p);
    // A file's study is its folder's: a case folder keeps it, any other
    // folder is the case of the file opened in it.
    if (info.exists() && !info.isDir()) return info.absolutePath();
    if (ehPastaCaso(p)) return p;
    return ozra::plataforma::caminhoExistenteOu(p + kSufixo);
}

QString pastaCasoDividida(const QString& pastaCaso) {
    const QString p = semBarraFinal(pastaCaso);
    if (p.isEmpty() || !ehPastaCaso(p)) return QString();
    const QString dividida = ozra::plataforma::encontrarSemCaixa(p + kSufixo);
    return !dividida.isEmpty() && QFileInfo(dividida).isDir() ? dividida : QString();
}

}  // namespace ozra::caso

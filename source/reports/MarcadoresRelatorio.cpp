/*
 * Reads and rewrites marker lines in an object's Tag, and converts file references between their
 * stored and absolute forms. The two Tag helpers, valorMarcador and substituirMarcador, carry the
 * view-state functions, which add the base64 step and the length check. On the path side,
 * toAvulsasPath first runs resolveAvulsasPath, so a reference already in stored form can be passed
 * in again.
 */
#include "reports/MarcadoresRelatorio.h"

#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/CDesenho.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kSidecar = QStringLiteral("OZ_TEMPLATE_SIDECAR=");
const QString kPosicao = QStringLiteral("OZ_TEMPLATE_POS_B64=");
const QString kTrava = QStringLiteral("OZ_PREVIEW_LOCK=");

/// "\" as "/".
QString comBarras(QString t) {
    return t.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

/// The existing entry at the absolute `caminho`, found ignoring letter case
/// where the exact spelling is missing; empty when there is none.
QString existente(const QString& caminho) {
    // QFileInfo would test a relative path against the working folder, so such a path is turned
    // away before any disk lookup.
    if (caminho.isEmpty() || !QDir::isAbsolutePath(caminho)) return {};
    if (QFileInfo::exists(caminho)) return QFileInfo(caminho).absoluteFilePath();
    const QString achado = ozra::plataforma::encontrarSemCaixa(caminho);
    return achado.isEmpty() ? QString() : QFileInfo(achado).absoluteFilePath();
}

}  // namespace

// `achado` tells a marker line with an empty value from a missing one, as both return an empty
// text. "oz_preview_lock= 1 " read with the lock prefix gives "1".
QString valorMarcador(const QString& tag, const QString& prefixo, bool* achado) {
    if (achado) *achado = false;
    const QString t = tag.trimmed();
    if (t.isEmpty()) return {};
    for (const QString& linha : t.split(QLatin1Char('\n'))) {
        const QString l = linha.trimmed();
        if (!l.startsWith(prefixo, Qt::CaseInsensitive)) continue;
        if (achado) *achado = true;
        return l.mid(prefixo.size()).trimmed();
    }
    return {};
}

// With an empty `linha` this deletes the marker. "Carimbo\nOZ_PREVIEW_LOCK=0" given
// "OZ_PREVIEW_LOCK=1" becomes "Carimbo\nOZ_PREVIEW_LOCK=1"; a replaced marker moves to the end.
QString substituirMarcador(const QString& tag, const QString& prefixo, const QString& linha) {
    QStringList mantidas;
    const QString t = tag.trimmed();
    if (!t.isEmpty())
        for (const QString& l : t.split(QLatin1Char('\n'))) {
            const QString aparada = l.trimmed();
            if (aparada.isEmpty() || aparada.startsWith(prefixo, Qt::CaseInsensitive)) continue;
            mantidas << l;
        }
    if (!linha.isEmpty()) mantidas << linha;
    return mantidas.join(QLatin1Char('\n'));
}

bool ehLinhaMarcador(const QString& linha) {
    const QString l = linha.trimmed();
    return l.startsWith(kSidecar, Qt::CaseInsensitive) || l.startsWith(kPosicao, Qt::CaseInsensitive) ||
           l.startsWith(kTrava, Qt::CaseInsensitive);
}

QString templateSidecarPath(const CDesenho* objeto) {
    return objeto ? valorMarcador(objeto->tag, kSidecar) : QString();
}

QString imageSidecarPath(const QString& imagem) {
    if (imagem.isEmpty()) return {};
    const QString achado = localizarEstadoCaptura(imagem);
    return achado.isEmpty() ? arquivoEstadoCapturaAlternativo(imagem) : achado;
}

bool readEmbeddedViewState(const CDesenho* objeto, CPosicao* registro) {
    if (!objeto || !registro) return false;
    bool achado = false;
    const QString valor = valorMarcador(objeto->tag, kPosicao, &achado);
    if (!achado || valor.isEmpty()) return false;
    // Without the abort option Qt skips invalid characters, and damaged text could still decode to
    // some bytes.
    const auto r = QByteArray::fromBase64Encoding(valor.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // deBytes receives a bare pointer with no length, so the size must be proved before the call.
    if (!r || r.decoded.size() != static_cast<int>(CPosicao::TAMANHO)) return false;
    registro->deBytes(r.decoded.constData());
    return true;
}

void writeEmbeddedViewState(CDesenho* objeto, const CPosicao* registro) {
    if (!objeto || !registro) return;
    const QString linha = kPosicao + QString::fromLatin1(registro->paraBytes().toBase64());
    objeto->tag = substituirMarcador(objeto->tag, kPosicao, linha);
}

QString toAvulsasPath(const QString& caminho, const QString& base) {
    // Resolving first picks up the spelling found on disk; a relative path that resolves to
    // nothing is kept as given.
    QString c = resolveAvulsasPath(caminho, base);
    if (c.isEmpty()) c = caminho;
    if (!base.isEmpty() && QDir::isAbsolutePath(comBarras(c))) {
        const QString relativo = QDir(comBarras(base)).relativeFilePath(comBarras(c));
        // A path outside the base comes out with leading "..": for base "/pac", "/pac/fotos/a.jpg"
        // is stored as "[avulsas]\fotos\a.jpg", while "/outros/a.jpg" stays absolute.
        if (!relativo.isEmpty() && !relativo.startsWith(QLatin1String("..")))
            return QStringLiteral("[avulsas]\\") + QString(relativo).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    return c;
}

QString resolveAvulsasPath(const QString& referencia, const QString& base) {
    if (referencia.isEmpty()) return {};
    QString r = referencia;
    // Noted before the replacement below, which removes the placeholder from the text.
    const bool marcador = r.contains(QLatin1String("[avulsas]"), Qt::CaseInsensitive);
    r.replace(QLatin1String("[avulsas]"), base, Qt::CaseInsensitive);
    r = comBarras(r);
    // Without a base the placeholder stands for no folder: what follows it
    // is relative, not a path from the root.
    if (marcador && base.isEmpty())
        while (r.startsWith(QLatin1Char('/'))) r.remove(0, 1);
    if (QDir::isAbsolutePath(r)) {
        const QString achado = existente(r);
        // A missing absolute path is still returned, so a file yet to be written can get a stored
        // reference through toAvulsasPath.
        return achado.isEmpty() ? QFileInfo(r).absoluteFilePath() : achado;
    }
    if (!base.isEmpty()) {
        const QString achado = existente(QDir(comBarras(base)).absoluteFilePath(r));
        if (!achado.isEmpty()) return achado;
    }
    return {};
}

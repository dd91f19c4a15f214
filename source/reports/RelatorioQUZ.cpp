/*
 * Writes a report document to disk as XML. The whole text is built in memory from the page fields
 * and then the objects, and handed to the file writer in one call at the end. Default values go
 * into the written text, not back into the document, whose one changed member is its path after a
 * successful write.
 */
#include "reports/RelatorioQUZ.h"

#include "platform/GravacaoSegura.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/CPaginaImpressao.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Returns false so that a caller can report and leave in one statement; `erro` may be null.
bool falhar(QString* erro, const QString& motivo) {
    if (erro) *erro = motivo;
    return false;
}

}  // namespace

bool salvarRelatorioQUZ(CPaginaImpressao* documento, const QString& caminho, QString* erro) {
    if (!documento) return falhar(erro, QStringLiteral("no report"));
    if (caminho.isEmpty()) return falhar(erro, QStringLiteral("no path"));
    const QFileInfo info(caminho);
    if (!QDir().mkpath(info.absolutePath()))
        return falhar(erro, QStringLiteral("the folder %1 could not be created").arg(info.absolutePath()));

    CEscritorXmlNet w(QStringLiteral("RelatorioQUZ"), false);
    // Tests for null, not for empty, so a name cleared on purpose stays empty. With no name,
    // "Laudo.rel.xml" gives "Laudo".
    w.texto(QStringLiteral("Nome"),
            documento->Nome.isNull() ? info.fileName().section(QLatin1Char('.'), 0, 0) : documento->Nome);
    w.inteiro(QStringLiteral("Largura"), documento->Largura < 1 ? 210 : documento->Largura);
    w.inteiro(QStringLiteral("Altura"), documento->Altura < 1 ? 297 : documento->Altura);
    w.inteiro(QStringLiteral("CorFundo"), documento->CorFundo);
    w.inteiro(QStringLiteral("Resolucao"), documento->Resolucao < 1 ? 320 : documento->Resolucao);
    w.inteiro(QStringLiteral("IdGrupo"), documento->IdGrupo);
    w.texto(QStringLiteral("Tag"), documento->Tag);
    w.texto(QStringLiteral("Papel"), documento->Papel);
    w.inteiro(QStringLiteral("Orientacao"), documento->Orientacao);
    w.inteiro(QStringLiteral("MargemEsq"), documento->MargemEsq);
    w.inteiro(QStringLiteral("MargemSup"), documento->MargemSup);
    w.inteiro(QStringLiteral("MargemDir"), documento->MargemDir);
    w.inteiro(QStringLiteral("MargemInf"), documento->MargemInf);
    w.flag(QStringLiteral("Desativado"), documento->Desativado);
    w.inteiro(QStringLiteral("PageCount"), documento->PageCount < 1 ? 0 : documento->PageCount);
    for (const CDesenho* d : documento->desenhos) {
        // Null entries in the list are skipped and leave no element in the file.
        if (!d) continue;
        // The two fields whose stored form has a default; the point list
        // is not part of the file.
        CDesenho campos = *d;
        // Clears the copy's list; the object in the document keeps its points.
        campos.filhos.clear();
        if (campos.fonte.isNull()) campos.fonte = QStringLiteral("Microsoft Sans Serif");
        // Trimmed before the empty test, so a style of blanks also becomes "N", and " c " is
        // stored as "C".
        campos.estiloImagem = campos.estiloImagem.trimmed().toUpper();
        if (campos.estiloImagem.isEmpty()) campos.estiloImagem = QStringLiteral("N");
        escreverDesenhoXml(w, campos, true);
    }
    // The writer gets `erro` to fill in itself. The path is assigned after this line, so a failed
    // save leaves the document tied to its former file.
    if (!ozra::plataforma::gravarArquivoSeguro(caminho, w.documento(), erro)) return false;
    documento->caminho = caminho;
    return true;
}

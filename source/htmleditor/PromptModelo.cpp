/*
 * Keeps a model's prompt in a file whose path is derived from the model's path, with a second,
 * older path as fallback. Reading tries the new path and then the older one; writing commits the
 * new file before it touches the older one, and a blank prompt goes to removal instead.
 */
#include "htmleditor/PromptModelo.h"

#include <QFile>
#include <QSaveFile>

namespace htmleditor {

namespace {

QString lerUtf8(const QString& caminho) {
    if (caminho.isEmpty()) return QString();
    QFile f(caminho);
    // A missing file, an unreadable one and an empty one look the same to the caller, which lets
    // readTemplatePrompt fall back in all three cases.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

}  // namespace

QString templatePromptPath(const QString& modelo) {
    if (modelo.trimmed().isEmpty()) return QString();
    return modelo + QStringLiteral(".prompt");
}

QString legacyTemplatePromptPath(const QString& modelo) {
    const QString p = templatePromptPath(modelo);
    return p.isEmpty() ? QString() : p + QStringLiteral(".txt");
}

QString readTemplatePrompt(const QString& modelo) {
    const QString texto = lerUtf8(templatePromptPath(modelo));
    if (!texto.isEmpty()) return texto;
    return lerUtf8(legacyTemplatePromptPath(modelo));
}

bool writeTemplatePrompt(const QString& modelo, const QString& prompt) {
    const QString caminho = templatePromptPath(modelo);
    if (caminho.isEmpty()) return false;
    if (prompt.trimmed().isEmpty()) return removeTemplatePrompt(modelo);
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = prompt.toUtf8();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        // After cancelWriting, commit discards the temporary file and leaves the target untouched.
        f.commit();
        return false;
    }
    if (!f.commit()) return false;
    const QString antigo = legacyTemplatePromptPath(modelo);
    if (QFile::exists(antigo)) QFile::remove(antigo);
    return true;
}

bool removeTemplatePrompt(const QString& modelo) {
    // A failure on the first file does not stop the attempt on the second.
    bool ok = true;
    for (const QString& c : {templatePromptPath(modelo), legacyTemplatePromptPath(modelo)})
        if (!c.isEmpty() && QFile::exists(c) && !QFile::remove(c)) ok = false;
    return ok;
}

}  // namespace htmleditor

/*
 * Registers the program as handler of its file types by writing three files below a data folder: a
 * MIME package, a desktop entry and mimeapps.list. associarExtensoes builds the first two from the
 * table in tiposArquivoPrograma and edits the third line by line with definirLinha, keeping what
 * other programs put there. Every write goes through gravar, which records the path or the error
 * in the shared result. The first failure ends the run without undoing earlier writes, and `ok` is
 * set only after the last one.
 */
#include "app/AssociacaoArquivos.h"

#include "app/EscaparXml.h"
#include "platform/GravacaoSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A description as the MIME package's text: the program's own
// descriptions are Latin-1 text, written as character references.
QString textoXml(const QString& s) {
    // Descriptions have to stay within Latin-1, since toLatin1 loses other characters.
    return QString::fromLatin1(escaparXml(s.toLatin1()));
}

// A desktop entry's Exec value: the program in double quotes, with the
// characters that desktop entries reserve inside quotes escaped.
QString execAspas(QString exe) {
    // The backslash comes first; done later, it would double the backslashes the other
    // replacements add. "%" is doubled because Exec reads "%f" and the like as field codes.
    exe.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('`'), QLatin1String("\\`"))
        .replace(QLatin1Char('$'), QLatin1String("\\$"))
        .replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + exe + QLatin1Char('"');
}

// Sets `chave` in section `secao` of an INI-like text to `valor`, keeping
// every other line; a missing section is appended. With `acrescentar` the
// entries already listed for the key follow `valor` (other programs stay
// associated).
QStringList definirLinha(QStringList linhas, const QString& secao, const QString& chave, const QString& valor,
                         bool acrescentar) {
    const QString cabecalho = QLatin1Char('[') + secao + QLatin1Char(']');
    int inicio = linhas.indexOf(cabecalho);
    if (inicio < 0) {
        // A blank line sets the new section apart, unless the text already ends in one.
        if (!linhas.isEmpty() && !linhas.last().isEmpty()) linhas.append(QString());
        linhas.append(cabecalho);
        linhas.append(chave + QLatin1Char('=') + valor);
        return linhas;
    }
    // The section runs up to the next line that starts with "[", or to the end of the text.
    int fim = inicio + 1;
    while (fim < linhas.size() && !linhas.at(fim).startsWith(QLatin1Char('['))) ++fim;
    for (int i = inicio + 1; i < fim; ++i) {
        // The key is whatever precedes the first "=", trimmed, so "model/stl = x" matches too.
        // Only the first such line in the section is changed.
        if (linhas.at(i).section(QLatin1Char('='), 0, 0).trimmed() == chave) {
            // `valor` must end in ";" for the comparison to drop its own earlier entry, which
            // keeps repeated runs from piling up duplicates. Example: with `valor` "b.desktop;",
            // the list "a.desktop;b.desktop;" becomes "b.desktop;a.desktop;".
            QString novo = valor;
            if (acrescentar)
                for (const QString& e :
                     linhas.at(i).section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    if (e.trimmed() + QLatin1Char(';') != valor) novo += e.trimmed() + QLatin1Char(';');
            linhas[i] = chave + QLatin1Char('=') + novo;
            return linhas;
        }
    }
    // Steps back over blank lines so the key lands right below the last entry and the gap before
    // the next section stays. For "[A]", "x=1", "", "[B]" it goes from 3 to 2.
    int pos = fim;
    while (pos > inicio + 1 && linhas.at(pos - 1).trimmed().isEmpty()) --pos;
    linhas.insert(pos, chave + QLatin1Char('=') + valor);
    return linhas;
}

bool gravar(const QString& caminho, const QString& texto, ResultadoAssociacao& r) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QString erro;
    if (!ozra::plataforma::gravarArquivoSeguro(caminho, texto.toUtf8(), &erro)) {
        r.erro = QStringLiteral("%1: %2").arg(caminho, erro);
        return false;
    }
    // Added only after a successful write, so after an error the list tells which files an
    // incomplete run has already written.
    r.arquivos.append(caminho);
    return true;
}
}  // namespace

// The flag is `proprio`: the three types with true get a definition in the MIME package, the
// others are only associated. The descriptions are written just for those three.
QList<TipoArquivoPrograma> tiposArquivoPrograma() {
    return {
        {QStringLiteral(".dcm"), QStringLiteral("DICOM"), QStringLiteral("application/dicom"), false,
         QStringLiteral("Arquivo DICOM"), QStringLiteral("DICOM file")},
        {QStringLiteral(".dquz"), QStringLiteral("DQUZ"), QStringLiteral("application/x-quz-dquz"), true,
         QStringLiteral("Volume DQUZ"), QStringLiteral("DQUZ volume")},
        {QStringLiteral(".ezip"), QStringLiteral("EZIP"), QStringLiteral("application/x-quz-ezip"), true,
         QStringLiteral("Volume eZIP"), QStringLiteral("eZIP volume")},
        {QStringLiteral(".stl"), QStringLiteral("STL"), QStringLiteral("model/stl"), false,
         QStringLiteral("Arquivo 3d STL"), QStringLiteral("SLT 3d File")},
        {QStringLiteral(".ply"), QStringLiteral("PLY"), QStringLiteral("application/x-quz-ply"), true,
         QStringLiteral("Arquivo 3d PLY"), QStringLiteral("PLY 3d File")},
        {QStringLiteral(".obj"), QStringLiteral("OBJ"), QStringLiteral("model/obj"), false,
         QStringLiteral("Arquivo 3d OBJ"), QStringLiteral("OBJ 3d File")},
    };
}

// Each character that is no letter or digit becomes "_", so "Quz-3.1" gives "Quz_3_1". Accented
// letters stay, and "a-b" and "a b" share one key.
QString chaveExecutavel(const QString& nomeBaseCompleto) {
    QString k = nomeBaseCompleto;
    for (QChar& c : k)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    return k;
}

QString pastaDadosXdg() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and an empty one
    // counts as unset.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

ResultadoAssociacao associarExtensoes(const QString& executavel, const QString& aplicativo, const QString& pastaDados,
                                      bool portugues) {
    ResultadoAssociacao r;
    const QFileInfo exe(executavel);
    const QString chave = chaveExecutavel(exe.completeBaseName());
    // baseName stops at the first dot and completeBaseName at the last: "viewer.2.bin" is shown as
    // "viewer" while its key is "viewer_2".
    const QString nomeApp = aplicativo.trimmed().isEmpty() ? exe.baseName() : aplicativo.trimmed();
    // The name depends only on the executable's base name, so a second run replaces the same
    // files, and a copy in another folder takes over the entry.
    const QString entrada = QStringLiteral("quzsoftware-%1.desktop").arg(chave.toLower());
    const QList<TipoArquivoPrograma> tipos = tiposArquivoPrograma();

    QStringList mimes;
    QString pacote = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const TipoArquivoPrograma& t : tipos) {
        // Collected before the `proprio` test, because the desktop entry and mimeapps.list need
        // all the types.
        mimes.append(t.mime);
        if (!t.proprio) continue;
        pacote += QStringLiteral(
                      "  <mime-type type=\"%1\">\n    <comment>%2</comment>\n"
                      "    <comment xml:lang=\"pt_BR\">%3</comment>\n    <glob pattern=\"*%4\"/>\n"
                      "  </mime-type>\n")
                      .arg(t.mime, textoXml(t.descricaoEn), textoXml(t.descricaoPt), t.extensao);
    }
    pacote += QStringLiteral("</mime-info>\n");

    const QString descricao =
        portugues ? QStringLiteral("Visualizador de imagens odontológicas") : QStringLiteral("Dental image viewer");
    // One arg call fills all five values, so a "%" in the name or path is not taken for a
    // placeholder; "%f" is none and stays in the entry.
    const QString desktop = QStringLiteral(
                                "[Desktop Entry]\nType=Application\nName=%1\nComment=%2\nExec=%3 %f\n"
                                "Icon=%4\nTerminal=false\nCategories=Graphics;MedicalSoftware;Science;\nMimeType=%5;\n")
                                .arg(nomeApp, descricao, execAspas(exe.absoluteFilePath()), exe.absoluteFilePath(),
                                     mimes.join(QLatin1Char(';')));

    const QDir dados(pastaDados);
    // The package and the desktop entry are written before mimeapps.list, so the list never names
    // an entry that failed to be written in this run.
    if (!gravar(dados.filePath(QStringLiteral("mime/packages/quzsoftware-%1.xml").arg(chave.toLower())), pacote, r))
        return r;
    if (!gravar(dados.filePath(QStringLiteral("applications/") + entrada), desktop, r)) return r;

    const QString lista = dados.filePath(QStringLiteral("applications/mimeapps.list"));
    QStringList linhas;
    {
        QFile f(lista);
        if (f.exists()) {
            // An existing list that cannot be read ends the run: going on with no lines would
            // overwrite the user's other associations.
            if (!f.open(QIODevice::ReadOnly)) {
                r.erro = QStringLiteral("%1: %2").arg(lista, f.errorString());
                return r;
            }
            linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        }
        while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    }
    for (const QString& m : mimes) {
        // As default, this entry replaces whatever the type had; among the added associations it
        // goes first and the others follow.
        linhas = definirLinha(linhas, QStringLiteral("Default Applications"), m, entrada + QLatin1Char(';'), false);
        linhas = definirLinha(linhas, QStringLiteral("Added Associations"), m, entrada + QLatin1Char(';'), true);
    }
    // Trailing empty lines were dropped after reading, so this single newline does not make the
    // file grow with each run.
    if (!gravar(lista, linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'), r)) return r;
    r.ok = true;
    return r;
}

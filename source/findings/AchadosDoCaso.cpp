/*
 * Turns region references and drawing tags into display text and back, lists the findings of a
 * case's plan, and moves findings drawings and notes between memory and disk. A drawing's tag is
 * the format the tag functions share: the first line holds the finding's reference and later lines
 * its location, so the reader and the writer of the markers must change together. The drawings
 * sheet and its side file are treated as a pair when written, read or carried. Nothing is kept
 * between calls, and failures are reported through the optional text pointer.
 */
#include "findings/AchadosDoCaso.h"
#include "app/Traducao.h"

#include "platform/GravacaoSegura.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/NosDesenho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTextCodec>
#include <QXmlStreamReader>

namespace {

// Tags already stored hold these prefixes, so a changed one would no longer be found by
// readLocationMarkers.
const QLatin1String kLocRef("OZ_LOC_REF=");
const QLatin1String kLocRotulo("OZ_LOC_LABEL=");

// The defaults stand for absent elements. A pai of -1 differs from kFaseRaizLaudo, so a phase
// without a parent is not taken for one directly under the report root.
struct FasePlano {
    int id = 0;
    int pai = -1;
    QString achado;
    QString regiao;
};

/// Reads one `Fase` from its start element to its end; false when the
/// stream broke inside it (the phase is then not trusted).
bool lerFase(QXmlStreamReader& leitor, FasePlano& fase) {
    // Each branch below consumes its child up to that child's end tag, nested phases included, so
    // the first end tag named Fase met here belongs to this phase.
    while (!leitor.atEnd()) {
        const QXmlStreamReader::TokenType tipo = leitor.readNext();
        if (tipo == QXmlStreamReader::EndElement && leitor.name() == QLatin1String("Fase")) return true;
        if (tipo != QXmlStreamReader::StartElement) continue;
        const QStringRef nome = leitor.name();
        // Only the phase's own children count: its scene elements under
        // `Atores` carry elements of the same names, and every other child
        // is passed over with all it holds.
        if (nome == QLatin1String("Id") || nome == QLatin1String("Pai")) {
            // Text that is no number counts like a missing element: 0 for the id, -1 for the
            // parent.
            bool ok = false;
            const int valor = leitor.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toInt(&ok);
            if (nome == QLatin1String("Id"))
                fase.id = ok ? valor : 0;
            else
                fase.pai = ok ? valor : -1;
        } else if (nome == QLatin1String("Achado")) {
            fase.achado = leitor.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (nome == QLatin1String("Regiao")) {
            fase.regiao = leitor.readElementText(QXmlStreamReader::SkipChildElements);
        } else {
            leitor.skipCurrentElement();
        }
    }
    // atEnd() is true after an XML error as well as at the end of the document, so both ways of
    // being cut short arrive here.
    return false;
}

}  // namespace

// Only one D is taken off, and the rest is not trimmed again: "D 11" leaves three characters and
// gives nothing. QChar::isDigit() also accepts the digits of other scripts, which is why the code
// points are held below 128.
QString toothNumberOfRegion(const QString& regiaoRef) {
    QString r = regiaoRef.trimmed();
    if (r.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)) r.remove(0, 1);
    // Two digits: a sign ("+1", "-1") parses as a number but is no tooth.
    const bool digitos =
        r.size() == 2 && r.at(0).isDigit() && r.at(1).isDigit() && r.at(0).unicode() < 128 && r.at(1).unicode() < 128;
    return digitos ? r : QString();
}

// The label is searched for the number as plain text. "Dente 36" on D36 comes back unchanged,
// while "Dente 36" on D37 gives "Dente 36 (37)". With neither a label nor a tooth number the
// result is empty.
QString regionDisplayText(const QString& regiaoRef, const QString& regiaoRotulo) {
    const QString rotulo = regiaoRotulo.trimmed();
    const QString dente = toothNumberOfRegion(regiaoRef);
    if (rotulo.isEmpty()) return dente;
    if (!dente.isEmpty() && !rotulo.contains(dente)) return QStringLiteral("%1 (%2)").arg(rotulo, dente);
    return rotulo;
}

// The marker test keeps a location from posing as a finding: a tag that starts with
// "OZ_LOC_REF=D36" has no reference.
QString findingReferenceOfTag(const QString& tag) {
    const QString primeira = tag.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (primeira.isEmpty() || primeira.startsWith(QLatin1String("OZ_"), Qt::CaseInsensitive)) return QString();
    return primeira;
}

// An output is assigned only when its line is found, so the caller's earlier value survives a
// missing marker. When a marker is repeated, the last one wins.
bool readLocationMarkers(const CDesenho* desenho, QString& regiaoRef, QString& regiaoRotulo) {
    if (!desenho || desenho->tag.isEmpty()) return false;
    bool achou = false;
    for (const QString& bruta : desenho->tag.split(QLatin1Char('\n'))) {
        const QString linha = bruta.trimmed();
        if (linha.startsWith(kLocRef, Qt::CaseInsensitive)) {
            regiaoRef = linha.mid(kLocRef.size());
            achou = true;
        } else if (linha.startsWith(kLocRotulo, Qt::CaseInsensitive)) {
            regiaoRotulo = linha.mid(kLocRotulo.size());
            achou = true;
        }
    }
    return achou;
}

void writeLocationMarkers(CDesenho* desenho, const QString& regiaoRef, const QString& regiaoRotulo) {
    if (!desenho) return;
    // An empty tag yields an empty first line, which is kept so that the markers start on the
    // second line. With D36 and Molar, "F1" becomes the three lines "F1", "OZ_LOC_REF=D36" and
    // "OZ_LOC_LABEL=Molar".
    QStringList linhas{desenho->tag.section(QLatin1Char('\n'), 0, 0)};
    if (!regiaoRef.trimmed().isEmpty()) linhas << kLocRef + regiaoRef.trimmed();
    if (!regiaoRotulo.trimmed().isEmpty()) linhas << kLocRotulo + regiaoRotulo.trimmed();
    desenho->tag = linhas.join(QLatin1Char('\n'));
}

QList<CDesenho*> findingsDrawingsOf(const CPaginaImpressao* relatorio) {
    QList<CDesenho*> r;
    if (!relatorio) return r;
    for (CDesenho* d : relatorio->desenhos)
        if (d && d->grupoVisivel.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) r.append(d);
    return r;
}

QList<QPair<QString, QString>> readPlanFindings(const QString& pastaCaso) {
    QList<QPair<QString, QString>> r;
    QFile arquivo(QDir(pastaCaso).filePath(QStringLiteral("paciente.plan")));
    // The test for an empty folder matters because an empty QDir path means the working directory,
    // whose plan would otherwise be read.
    if (pastaCaso.isEmpty() || !arquivo.open(QIODevice::ReadOnly)) return r;
    QXmlStreamReader leitor(&arquivo);
    QList<FasePlano> fases;
    while (!leitor.atEnd() && !leitor.hasError()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement || leitor.name() != QLatin1String("Fase")) continue;
        FasePlano fase;
        if (!lerFase(leitor, fase)) break;
        fases.append(fase);
    }
    // The ids are gathered in a pass of their own because a child may stand before its parent in
    // the document. If phase 12 has parent 8999, phase 13 under 12 still counts, but phase 14
    // under 13 does not.
    QSet<int> itens;
    for (const FasePlano& f : fases)
        if (f.pai == kFaseRaizLaudo) itens.insert(f.id);
    for (const FasePlano& f : fases)
        if (!f.achado.isEmpty() && (f.pai == kFaseRaizLaudo || itens.contains(f.pai))) r.append({f.achado, f.regiao});
    return r;
}

bool writeFindingsDrawingsFile(const QString& arquivo, const QList<CDesenho*>& desenhos, QString* erro) {
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath())) {
        if (erro) *erro = QStringLiteral("pasta nao criada: %1").arg(QFileInfo(arquivo).absolutePath());
        return false;
    }
    // The sheet first: the side file names the sheet it belongs to, and a
    // sheet without its side file reads back with its own shapes.
    return salvarArrayOfDesenho(arquivo, desenhos, erro) && salvarNosDesenho(arquivo, desenhos, erro);
}

QList<CDesenho*> readFindingsDrawingsFile(const QString& arquivo, QString* dano) {
    if (dano) dano->clear();
    QList<CDesenho*> r;
    if (arquivo.isEmpty()) return r;
    // A sheet that fails or holds no drawings ends the read here, as there is nothing for point
    // lists to belong to.
    if (carregarArrayOfDesenho(arquivo, r, dano) && !r.isEmpty()) carregarNosDesenho(arquivo, r, dano);
    return r;
}

bool carryFindingsDrawings(const QString& de, const QString& para, bool mover, QString* erro) {
    if (de.isEmpty() || para.isEmpty() || !QFileInfo(de).isFile()) return true;
    // Without this test a move onto the same file would end by deleting it. canonicalFilePath() is
    // empty for a missing file, so a target that does not exist yet never equals the existing
    // source.
    if (QFileInfo(de).canonicalFilePath() == QFileInfo(para).canonicalFilePath()) return true;
    if (!QDir().mkpath(QFileInfo(para).absolutePath())) {
        if (erro) *erro = QStringLiteral("pasta nao criada: %1").arg(QFileInfo(para).absolutePath());
        return false;
    }
    const QString ladoDe = caminhoNosDesenho(de);
    const QString ladoPara = caminhoNosDesenho(para);
    if (!ozra::plataforma::copiarArquivoSeguro(de, para, true, erro)) return false;
    if (QFileInfo(ladoDe).isFile()) {
        if (!ozra::plataforma::copiarArquivoSeguro(ladoDe, ladoPara, true, erro)) return false;
    } else {
        // One left by an older sheet there would no longer match it.
        QFile::remove(ladoPara);
    }
    // The sources are removed only after the copying has succeeded, so an early return above
    // leaves the pair in its old place.
    if (mover) {
        QFile::remove(ladoDe);
        QFile::remove(de);
    }
    return true;
}

QString readObservationsFile(const QString& arquivo, QString* dano) {
    if (dano) dano->clear();
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // A note that does not exist is an ordinary empty note; only one that exists but cannot be
        // opened is reported as damaged.
        if (dano && !arquivo.isEmpty() && f.exists()) *dano = f.errorString();
        return QString();
    }
    const QByteArray bytes = f.readAll();
    QTextCodec::ConverterState estado;
    QString texto = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &estado);
    // A NUL byte is valid UTF-8 and does not raise invalidChars, so it is looked for separately.
    if (dano && (estado.invalidChars > 0 || bytes.contains('\0')))
        *dano = textoIdioma(QStringLiteral("há bytes que não são texto UTF-8"),
                            QStringLiteral("it holds bytes that are not UTF-8 text"));
    // A note written on Windows has CR LF line ends.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto;
}

bool writeObservationsFile(const QString& arquivo, const QString& texto, QString* erro) {
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (arquivo.isEmpty() || !QDir().mkpath(pasta)) {
        if (erro) *erro = QStringLiteral("pasta nao criada: %1").arg(pasta);
        return false;
    }
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (erro) *erro = f.errorString();
        return false;
    }
    const QByteArray bytes = texto.toUtf8();
    // The earlier note is replaced only by commit(). A short write skips it, and the temporary
    // file is dropped with f.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (erro) *erro = f.errorString();
        return false;
    }
    return true;
}

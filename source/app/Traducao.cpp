/*
 * Chooses the interface's texts and its number and date forms by the configured language code, and
 * loads and repairs the XML table that serves the other languages. The code is read from the
 * global configuration at each call, so a changed setting counts from the next text on. Pairs of
 * texts met on the way go to one process-wide observer. Loading first makes sure that the data
 * folder has a usable file, then reads it and, for Arabic, lays a text file of overrides over the
 * result.
 */
#include "app/Traducao.h"
#include "app/TraducaoQt.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTextStream>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>

namespace {
// A table without this key counts as outdated, and carregarTraducao then replaces its file by the
// built-in copy.
const QString kChaveAtualizada = QStringLiteral("ltr.excluir");

QString idiomaAtual() {
    return configuracaoGlobal()->idioma;
}

// Resource paths are case-sensitive, so the name is put in lower case: "en-US.xml" is looked up as
// ":/lang/lang/en-us.xml".
QString recursoIdioma(const QString& nomeArquivo) {
    return QStringLiteral(":/lang/lang/") + nomeArquivo.toLower();
}

// The data folder's file of a language, whatever the case of its name.
QString arquivoIdioma(const QString& nomeArquivo) {
    return ozra::plataforma::caminhoExistenteOu(configuracaoGlobal()->pastaDados + nomeArquivo);
}

/// Copies the built-in table `recurso` to `alvo` through a temporary file and
/// a rename, so a failed copy keeps the file that was there. The copy is ours
/// to replace later (copies from the resource bundle would be read-only).
bool copiarRecursoIdioma(const QString& recurso, const QString& alvo) {
    QFile f(recurso);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray dados = f.readAll();
    QDir().mkpath(QFileInfo(alvo).absolutePath());
    if (!ozra::plataforma::gravarArquivoSeguro(alvo, dados)) return false;
    QFile::setPermissions(alvo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

bool temChave(const TabelaTraducao& t, const QString& chave) {
    for (const Traducao& e : t)
        if (e.Controle == chave) return true;
    return false;
}

// Built on first use, so a text chosen while other statics are still being initialised finds a
// valid, empty observer.
ObservadorTextos& observador() {
    static ObservadorTextos o;
    return o;
}
}  // namespace

void definirObservadorTextos(ObservadorTextos o) {
    observador() = std::move(o);
}

void observarTextos(const QString& portugues, const QString& ingles) {
    // A pair without Portuguese is not reported; one without English is, as a text whose English
    // form is not known.
    if (observador() && !portugues.isEmpty()) observador()(portugues, ingles);
}

QString textoIdioma(const QString& portugues, const QString& ingles) {
    observarTextos(portugues, ingles);
    return idiomaAtual().startsWith(QLatin1String("pt")) ? portugues : ingles;
}

QString exemploEmailClinica() {
    return textoIdioma(QStringLiteral("nome@clinica.com.br"), QStringLiteral("name@clinic.com"));
}

bool interfaceEmPortugues() {
    return idiomaAtual().startsWith(QLatin1String("pt"));
}

QString formatoDataIdioma() {
    return interfaceEmPortugues() ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
}

QString rotuloFormatoData() {
    return interfaceEmPortugues() ? QStringLiteral("d/m/a") : QStringLiteral("m/d/y");
}

bool aplicarTraducaoQt() {
    // The translator is a child of the application object. The QPointer turns null when that
    // object deletes it, so a later application in the same process loads its own.
    static QPointer<QTranslator> instalado;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    const bool portugues = interfaceEmPortugues();
    // Only a Portuguese translator is ever kept, so this returns early when Portuguese is asked
    // for again; for another language the steps below remove it.
    if (instalado && instalado->property("ozraPortugues").toBool() == portugues) return true;
    if (instalado) {
        QCoreApplication::removeTranslator(instalado);
        delete instalado.data();
    }
    if (!portugues) return true;
    auto* t = new QTranslator(app);
    // After a failed load `instalado` stays null, so the next call tries again.
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    t->setProperty("ozraPortugues", true);
    QCoreApplication::installTranslator(t);
    instalado = t;
    return true;
}

QString textoIdiomaChave(const QString& chave, const QString& portugues, const QString& ingles) {
    const QString id = idiomaAtual();
    // Without an English text the report is left to buscarTraducao, which can pair the Portuguese
    // with the table's text. A Portuguese interface returns before that and reports nothing.
    if (!ingles.isEmpty()) observarTextos(portugues, ingles);
    if (id.startsWith(QLatin1String("pt"), Qt::CaseInsensitive)) return portugues;
    if (id.startsWith(QLatin1String("en"), Qt::CaseInsensitive) && !ingles.isEmpty()) return ingles;
    return buscarTraducao(configuracaoGlobal()->listaTraducao(), chave, portugues, ingles);
}

QString textoPtEn(const QString& texto, bool portugues) {
    const int i = texto.indexOf(QLatin1String("||"));
    // "Dentes||Teeth" has its bars at 6, so left(6) gives "Dentes" and mid(8) gives "Teeth". A
    // second "||" would stay in the English side. The observer hears both sides, whichever is
    // returned.
    if (i < 0) return texto;
    observarTextos(texto.left(i), texto.mid(i + 2));
    return portugues ? texto.left(i) : texto.mid(i + 2);
}

QString textoPtEnIdioma(const QString& texto) {
    return textoPtEn(texto, interfaceEmPortugues());
}

QChar separadorDecimal() {
    return idiomaAtual().startsWith(QLatin1String("pt")) ? QLatin1Char(',') : QLatin1Char('.');
}

QString textoDecimal(double valor, int casas) {
    // QString::number writes a point whatever the locale, which comSeparadorDecimal relies on:
    // 3.14159 with 2 places is "3.14", shown as "3,14" in Portuguese. Negative `casas` count as 0.
    return comSeparadorDecimal(QString::number(valor, 'f', std::max(0, casas)));
}

QString comSeparadorDecimal(QString numero) {
    const QChar s = separadorDecimal();
    // Every point is replaced, so `numero` must come without digit grouping.
    if (s != QLatin1Char('.')) numero.replace(QLatin1Char('.'), s);
    return numero;
}

QLocale localeIdioma() {
    QLocale l = idiomaAtual().startsWith(QLatin1String("pt")) ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                              : QLocale(QLocale::English, QLocale::UnitedStates);
    // In Brazilian Portuguese the point groups digits, so "1.234" would be read as 1234; rejecting
    // the separator makes such input fail instead of changing its value.
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

double lerNumeroDigitado(QString texto, bool* ok) {
    // "1,5" and "1.5" both give 1.5. "1.234,5" becomes "1.234.5", which does not parse: the result
    // is 0 and `ok` is false.
    return texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(ok);
}

QString traduzirChave(const TabelaTraducao* tabela, const QString& chave, const QString& portugues,
                      const QString& ingles) {
    return buscarTraducao(tabela, chave, portugues, ingles);
}

QString buscarTraducao(const TabelaTraducao* tabela, const QString& chave, const QString& portugues,
                       const QString& ingles) {
    const QString id = idiomaAtual();
    if (id.startsWith(QLatin1String("pt"), Qt::CaseInsensitive)) return portugues;
    if (id.startsWith(QLatin1String("en"), Qt::CaseInsensitive) && !ingles.isEmpty()) return ingles;
    // A text the table has no row for is known in Portuguese only.
    if (!tabela) {
        observarTextos(portugues, QString());
        return portugues;
    }
    // With this key the row is found by its Portuguese text, ignoring spaces at both ends. Rows
    // without a Portuguese text are skipped, so an empty `portugues` does not match them.
    if (chave == QLatin1String("ltrPalavraFrase")) {
        const QString alvo = portugues.trimmed();
        for (const Traducao& e : *tabela) {
            if (e.Portugues.isEmpty()) continue;
            if (e.Portugues.trimmed() == alvo) {
                observarTextos(portugues, e.Texto);
                return e.Texto;
            }
        }
    } else {
        // The first row with the key decides, even when its Texto is empty; the Portuguese text
        // stands in only when no row matches.
        for (const Traducao& e : *tabela)
            if (e.Controle == chave) {
                observarTextos(portugues, e.Texto);
                return e.Texto;
            }
    }
    observarTextos(portugues, QString());
    return portugues;
}

TabelaTraducao carregarTraducao() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString nome = cfg->idioma + QStringLiteral(".xml");
    // This writes the file under a lower-case name, while `nome` keeps the case of the setting;
    // arquivoIdioma finds the one by the other.
    garantirArquivoTraducao(cfg->idioma);
    if (!QFileInfo::exists(arquivoIdioma(nome))) restaurarTraducaoRecurso();
    // Resolved again here, because the steps above may have just created the file.
    const QString caminho = arquivoIdioma(nome);
    TabelaTraducao tabela;
    const bool legivel = lerArquivoTraducao(tabela, caminho);
    // An outdated file lacks the newest key; a broken one stops early. Both
    // are refreshed from the built-in copy when there is one.
    if (!legivel || !temChave(tabela, kChaveAtualizada)) {
        restaurarTraducaoRecurso();
        // Reading empties the table first, so nothing is doubled. Without a built-in copy the same
        // file is read again, and a broken one still gives the entries before its error.
        lerArquivoTraducao(tabela, caminho);
    }
    // The overrides come last, since each read of the XML would discard them.
    if (cfg->idioma.startsWith(QLatin1String("ar"), Qt::CaseInsensitive))
        aplicarTraducaoArabe(tabela, cfg->pastaBase + QStringLiteral("/arabe.txt"));
    return tabela;
}

void restaurarTraducaoRecurso() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString nome = cfg->idioma + QStringLiteral(".xml");
    const QString recurso = recursoIdioma(nome);
    if (!QFileInfo::exists(recurso)) return;
    copiarRecursoIdioma(recurso, arquivoIdioma(nome));
}

// A file already there is accepted without being read; its content is checked in carregarTraducao.
// A failed copy gives false as well.
bool garantirArquivoTraducao(const QString& idioma) {
    const QString nome = idioma.toLower() + QStringLiteral(".xml");
    if (QFileInfo::exists(arquivoIdioma(nome))) return true;
    const QString alvo = configuracaoGlobal()->pastaDados + nome;
    const QString recurso = recursoIdioma(nome);
    if (!QFileInfo::exists(recurso)) return false;
    return copiarRecursoIdioma(recurso, alvo);
}

bool lerArquivoTraducao(TabelaTraducao& tabela, const QString& caminho) {
    tabela.clear();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        // Other elements are stepped into, not skipped, so entries are found at any depth.
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == QLatin1String("Traducao")) tabela.append(lerEntradaTraducao(x));
    }
    return !x.hasError();
}

// Expects the reader on the start tag of a Traducao and leaves it on the matching end tag, from
// where the caller's loop goes on. Each branch consumes its whole child element. Absent fields
// keep their defaults, and a number that does not parse becomes 0. An XML error ends the loop
// through atEnd, and the partly filled entry is still returned.
Traducao lerEntradaTraducao(QXmlStreamReader& x) {
    Traducao e;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("Traducao")) break;
        if (t != QXmlStreamReader::StartElement) continue;
        const QStringRef n = x.name();
        if (n == QLatin1String("Id"))
            e.Id = x.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toInt();
        else if (n == QLatin1String("Sistema"))
            e.Sistema = x.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toInt();
        else if (n == QLatin1String("Controle"))
            e.Controle = x.readElementText(QXmlStreamReader::SkipChildElements);
        else if (n == QLatin1String("Texto"))
            e.Texto = x.readElementText(QXmlStreamReader::SkipChildElements);
        else if (n == QLatin1String("Portugues"))
            e.Portugues = x.readElementText(QXmlStreamReader::SkipChildElements);
        else if (n == QLatin1String("English"))
            e.English = x.readElementText(QXmlStreamReader::SkipChildElements);
        else if (n == QLatin1String("Descricao"))
            e.Descricao = x.readElementText(QXmlStreamReader::SkipChildElements);
        else if (n == QLatin1String("Idioma"))
            e.Idioma = x.readElementText(QXmlStreamReader::SkipChildElements);
        else
            x.skipCurrentElement();
    }
    return e;
}

void aplicarTraducaoArabe(TabelaTraducao& tabela, const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&f);
    // Set before the first read; otherwise the stream would decode by the system's locale.
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        const int barra = linha.indexOf(QLatin1Char('|'));
        bool ok = false;
        // "12|a|b" sets the text of id 12 to "a|b", as only the first bar divides. "12" alone
        // empties that text. A line whose id is not a number, such as a blank one, is skipped.
        // When an id comes twice, the later line wins.
        const int id = (barra < 0 ? linha : linha.left(barra)).trimmed().toInt(&ok);
        if (!ok) continue;
        const QString texto = barra < 0 ? QString() : linha.mid(barra + 1);
        for (Traducao& e : tabela)
            if (e.Id == id) {
                e.Texto = texto;
                break;
            }
    }
}

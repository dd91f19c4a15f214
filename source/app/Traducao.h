#pragma once
// Interface language: choosing Portuguese or English texts and looking texts
// up in the translation table.
//
// The table is the data folder's "<idioma>.xml" (root ArrayOfTraducao of
// Traducao entries), refreshed from the built-in ":/lang/lang/en-us.xml" when
// it is missing, stale (no "ltr.excluir" entry) or broken. Look-ups take the
// first entry with the key; a missing key gives the Portuguese text back.

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>

class QXmlStreamReader;

struct Traducao {
    int Id = 0;
    QString Controle;
    QString Texto;
    QString Portugues;
    QString English;
    QString Descricao;
    int Sistema = 0;
    QString Idioma = QStringLiteral("pt-BR");
};

using TabelaTraducao = QList<Traducao>;

/// The Portuguese text when the language code begins with "pt"
/// (case-sensitive), else the English text.
QString textoIdioma(const QString& portugues, const QString& ingles);
/// Whether the interface speaks Portuguese: the language textoIdioma
/// picks. Every choice of a language the program makes asks this.
bool interfaceEmPortugues();
/// The form dates take on screen in the interface's language
/// ("dd/MM/yyyy", "MM/dd/yyyy"), and the label that tells it to the user
/// beside a date field ("d/m/a", "m/d/y").
QString formatoDataIdioma();
QString rotuloFormatoData();
/// Portuguese for "pt*" (any case); English for "en*" when given; else the
/// table's text for the key.
QString textoIdiomaChave(const QString& chave, const QString& portugues, const QString& ingles);
/// The example address the e-mail fields show while empty, in the
/// interface's language.
QString exemploEmailClinica();
/// The side of a "Portuguese||English" text.
QString textoPtEn(const QString& texto, bool portugues);
/// The side of a "Portuguese||English" text for the interface's language
/// (the side textoIdioma would pick); a text without "||" as it stands.
/// For texts of the program's own data (phases, protocols, filter names).
QString textoPtEnIdioma(const QString& texto);

/// Who hears each pair of texts the interface chooses between: a
/// Portuguese text and its English form (empty when none is known), as
/// textoIdioma, the "||" texts, the table's look-ups and the forms'
/// language step meet them. A walk through the windows listens, to tell a
/// text shown in the other language from a text both languages share.
/// None by default; an empty function removes it.
using ObservadorTextos = std::function<void(const QString& portugues, const QString& ingles)>;
void definirObservadorTextos(ObservadorTextos observador);
/// Hands the pair to the observer, when there is one.
void observarTextos(const QString& portugues, const QString& ingles);

/// Numbers on screen follow the interface's language, never the system's
/// locale: a decimal comma where the texts are Portuguese (the language
/// textoIdioma picks), a point otherwise. Files keep the form of their
/// format (a point), so these serve only what the user reads.
QChar separadorDecimal();
/// `valor` in fixed notation with `casas` decimals and separadorDecimal.
QString textoDecimal(double valor, int casas);
/// A number already written with a point (QString::number) with
/// separadorDecimal in its place.
QString comSeparadorDecimal(QString numero);
/// The locale of the interface's language (Brazilian Portuguese or US
/// English, without digit grouping) for the widgets that show numbers
/// themselves (spin boxes, locale-aware formatting).
QLocale localeIdioma();
/// A number the user typed, with either separator.
double lerNumeroDigitado(QString texto, bool* ok = nullptr);
QString traduzirChave(const TabelaTraducao* tabela, const QString& chave, const QString& portugues,
                      const QString& ingles);
QString buscarTraducao(const TabelaTraducao* tabela, const QString& chave, const QString& portugues,
                       const QString& ingles);

/// A new table for the current language (see the file comment).
TabelaTraducao carregarTraducao();
/// Replaces the data folder's file of the current language by the built-in
/// copy, when there is one.
void restaurarTraducaoRecurso();
/// Makes sure the data folder has the language's file; false when it has
/// none and there is no built-in copy to put there.
bool garantirArquivoTraducao(const QString& idioma);
/// Empties the table and reads a language file into it. Returns false when
/// the file could not be opened or held an XML error (the entries before
/// the error are kept).
bool lerArquivoTraducao(TabelaTraducao& tabela, const QString& caminho);
Traducao lerEntradaTraducao(QXmlStreamReader& leitor);
/// Applies "<id>|<text>" override lines to the first entry of each id.
void aplicarTraducaoArabe(TabelaTraducao& tabela, const QString& caminho);

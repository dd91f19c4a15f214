#pragma once
// The two languages' words as the program itself knows them: every pair of
// texts it chose between while a walk ran (textoIdioma, the "||" texts, the
// translation table's look-ups and the forms' language step, heard through
// definirObservadorTextos), the built-in English table and the report
// templates the program ships in both languages. A word found only on the
// Portuguese sides is Portuguese, one found only on the English sides is
// English; a text the user reads in one language that holds a word only
// the other language uses has stayed in that other language.

#include "app/Traducao.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ozra::teste::idiomas {

class Vocabulario {
public:
    /// The words of a text: runs of letters, in lower case, two letters at
    /// least ("%1", numbers and single letters say nothing of a language).
    static QStringList palavras(const QString& texto) {
        static const QRegularExpression separador(QStringLiteral("[^\\p{L}]+"));
        QStringList r;
        for (const QString& p : texto.split(separador, Qt::SkipEmptyParts))
            if (p.size() >= 2) r << p.toLower();
        return r;
    }

    /// A pair the program chose between. A Portuguese text without an
    /// English form known says nothing of its words (a form's source text
    /// no row translates may well be English already).
    void par(const QString& portugues, const QString& ingles) {
        if (ingles.isEmpty()) return;
        for (const QString& p : palavras(portugues)) m_portugues.insert(p);
        for (const QString& p : palavras(ingles)) m_ingles.insert(p);
    }
    void portugues(const QString& texto) {
        for (const QString& p : palavras(texto)) m_portugues.insert(p);
    }
    void ingles(const QString& texto) {
        for (const QString& p : palavras(texto)) m_ingles.insert(p);
    }

    /// The words of `texto` that only the other language's sides hold: for
    /// an English window, the words only Portuguese texts use; for a
    /// Portuguese one, the words only English texts use.
    QStringList deOutroIdioma(const QString& texto, bool janelaEmPortugues) const {
        const QSet<QString>& outro = janelaEmPortugues ? m_ingles : m_portugues;
        const QSet<QString>& proprio = janelaEmPortugues ? m_portugues : m_ingles;
        QStringList r;
        for (const QString& p : palavras(texto))
            if (outro.contains(p) && !proprio.contains(p) && !r.contains(p)) r << p;
        return r;
    }

    int tamanho() const { return m_portugues.size() + m_ingles.size(); }

private:
    QSet<QString> m_portugues, m_ingles;
};

/// Letters an English text never holds (a Portuguese text left in it).
inline bool temLetraPortuguesa(const QString& texto) {
    static const QString letras = QString::fromUtf8("ãõçâêôáéíóúàÃÕÇÂÊÔÁÉÍÓÚÀ");
    for (const QChar c : texto)
        if (letras.contains(c)) return true;
    return false;
}

}  // namespace ozra::teste::idiomas

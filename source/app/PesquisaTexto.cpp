#include "app/PesquisaTexto.h"

namespace {
const QString& acentuadas() {
    static const QString s = QString::fromUtf8("áéíóúçâêîôûÁÉÍÓÚÇÂÊÎÔÛãõÃÕ");
    return s;
}
const QString& simples() {
    static const QString s = QStringLiteral("aeioucaeiouAEIOUCAEIOUaoAO");
    return s;
}
}  // namespace

QString removerAcentos(const QString& texto) {
    const QString& de = acentuadas();
    const QString& para = simples();
    QString r = texto;
    for (int i = 0; i < r.size(); ++i) {
        const int k = de.indexOf(r.at(i));
        if (k >= 0) r[i] = para.at(k);
    }
    return r;
}

const QStringList& palavrasIgnoradas() {
    static const QStringList lista = {
        // Portuguese
        QStringLiteral("a"), QStringLiteral("o"), QStringLiteral("as"), QStringLiteral("os"), QStringLiteral("um"),
        QStringLiteral("uma"), QStringLiteral("uns"), QStringLiteral("umas"), QStringLiteral("de"),
        QStringLiteral("do"), QStringLiteral("da"), QStringLiteral("dos"), QStringLiteral("das"), QStringLiteral("e"),
        QStringLiteral("ou"), QStringLiteral("em"), QStringLiteral("no"), QStringLiteral("na"), QStringLiteral("nos"),
        QStringLiteral("nas"), QStringLiteral("num"), QStringLiteral("numa"), QStringLiteral("ao"),
        QStringLiteral("aos"), QStringLiteral("com"), QStringLiteral("por"), QStringLiteral("para"),
        QStringLiteral("pelo"), QStringLiteral("pela"), QStringLiteral("pelos"), QStringLiteral("pelas"),
        QStringLiteral("que"), QStringLiteral("se"), QStringLiteral("sem"), QStringLiteral("sob"),
        QStringLiteral("sobre"), QStringLiteral("entre"),
        // English
        QStringLiteral("the"), QStringLiteral("of"), QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("in"),
        QStringLiteral("on"), QStringLiteral("at"), QStringLiteral("for"), QStringLiteral("to"),
        QStringLiteral("with")};
    return lista;
}

QStringList termosPesquisa(const QString& texto, bool inteiro) {
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty()) return {};
    if (inteiro) return {limpo};

    QString s = limpo;
    s.replace(QLatin1Char('+'), QLatin1Char(' '));
    QStringList candidatos;
    const QStringList pedacos = s.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString& p : pedacos) {
        const QString t = p.trimmed();
        bool temLetraOuDigito = false;
        for (const QChar c : t) {
            if (c.isLetter() || c.isDigit()) {
                temLetraOuDigito = true;
                break;
            }
        }
        if (temLetraOuDigito) candidatos << t;
    }

    const QStringList& ignoradas = palavrasIgnoradas();
    QStringList termos;
    for (const QString& c : candidatos) {
        if (!ignoradas.contains(removerAcentos(c).toLower())) termos << c;
    }
    return termos.isEmpty() ? candidatos : termos;
}

bool contemTodosTermos(const QStringList& termos, const QString& texto, const QString& texto2) {
    const QString dobrado = removerAcentos(texto);
    for (const QString& termo : termos) {
        if (!dobrado.contains(removerAcentos(termo), Qt::CaseInsensitive) &&
            !texto2.contains(termo, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

/*
 * Answers questions about the catalogue's descriptions: which tool settings apply by default, how
 * a reference in any case maps to its stored spelling, and which terms dictation should recognise.
 * The two list functions only read the list and build fresh results from it.
 * listarTermosDescricoes passes each name and synonym through semNumeracao before comparing, so
 * numbering can't hide a duplicate.
 */
#include "stores/CDescricao.h"

#include <QRegularExpression>
#include <QSet>

void CDescricao::parametrosFerramentaPadrao(int& espessura, int& tamanhoFonte, QString& estilo) const {
    espessura = 3;
    tamanhoFonte = 0;
    estilo.clear();
    for (const CFerramentaDescricao& f : ferramentas) {
        if (f.ferramenta != ferramentaPadrao) continue;
        if (f.espessura > 0) espessura = f.espessura;
        if (f.tamanhoFonte > 0) tamanhoFonte = f.tamanhoFonte;
        estilo = f.estilo;
        // Later rows for the same tool are ignored, even where this one left a default in place.
        return;
    }
}

QMap<QString, QString> mapearReferenciasDescricoes(const QList<CDescricao>& lista) {
    QMap<QString, QString> mapa;
    for (const CDescricao& d : lista) {
        const QString ref = d.referencia.trimmed();
        if (ref.isEmpty()) continue;
        mapa.insert(ref.toUpper(), ref);
    }
    return mapa;
}

namespace {
// "12A - Cisto" becomes "Cisto"; "12 dentes" stays whole because no hyphen follows the number.
QString semNumeracao(const QString& texto) {
    static const QRegularExpression numeracao(QStringLiteral("^\\s*\\d+[A-Za-z]?\\s*-\\s*"));
    QString t = texto.trimmed();
    t.remove(numeracao);
    return t.trimmed();
}
}  // namespace

QStringList listarTermosDescricoes(const QList<CDescricao>& lista) {
    QStringList termos;
    QSet<QString> vistos;
    const auto adicionar = [&](const QString& t) {
        const QString chave = t.toLower();
        if (t.isEmpty() || vistos.contains(chave)) return;
        vistos.insert(chave);
        termos << t;
    };
    for (const CDescricao& d : lista) {
        if (d.nome.isEmpty()) continue;
        const QString nome = semNumeracao(d.nome);
        if (nome.isEmpty() || nome.compare(QLatin1String("Teste"), Qt::CaseInsensitive) == 0) continue;
        adicionar(nome);
        for (const QString& s : d.sinonimos) adicionar(semNumeracao(s));
    }
    return termos;
}

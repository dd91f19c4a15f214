/*
 * Adds a phase to the plan's lists and, for kind 6, repairs its name before copying it to the
 * first element. Repeated phases are not filtered out.
 */
#include "stores/CPlanoTratamento.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CAtor.h"
#include "stores/CFases.h"

namespace {
const QString& posicaoNatural() {
    static const QString s = QString::fromUtf8("Posi\xc3\xa7\xc3\xa3o Natural");
    return s;
}
// The literal is split because "b" is a hexadecimal digit and would otherwise be read as part of
// the escape \xad.
const QString& mandibula() {
    static const QString s = QString::fromUtf8(
        "Mand\xc3\xad"
        "bula");
    return s;
}
}  // namespace

void adicionarFasePlano(CPlanoTratamento* plano, CFases* fase) {
    if (!plano || !fase) return;
    plano->fases.append(fase);
    // Runs before the kind test, so phases of every kind that name a file are listed.
    if (fase->arquivo[0] != '\0') plano->fasesArquivo.append(fase);
    if (fase->tipoElemento != 6) return;

    QString nome = fase->textoDescricao();
    if (nome == QLatin1String("Posi??o Natural"))
        nome = posicaoNatural();
    else if (nome == QLatin1String("Mand?bula"))
        nome = mandibula();
    if (configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive)) {
        // Only the start and end are compared, so whatever replaced the accented letter does not
        // matter.
        if (fase->elemento == 2 && nome.startsWith(QLatin1String("Mand")) && nome.endsWith(QLatin1String("bula")))
            nome = mandibula();
        else if (fase->elemento == 0 && nome.startsWith(QLatin1String("Posi")) &&
                 nome.endsWith(QLatin1String("atural")))
            nome = posicaoNatural();
    }
    fase->setDescricao(nome);
    if (!fase->atores.isEmpty() && fase->atores.first()) fase->atores.first()->nome = nome;
}

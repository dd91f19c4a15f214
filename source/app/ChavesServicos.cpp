/*
 * Gives each service its storage entry name and translated label, and stores its key through
 * cofre::gravar under that name.
 */
#include "app/ChavesServicos.h"

#include "app/CofreSenhas.h"
#include "app/Traducao.h"

namespace chaves_servico {

QString nomeChave(Servico s) {
    // Changing these names would orphan keys already stored under them.
    return s == Servico::Fala ? QStringLiteral("AzureSpeechKey") : QStringLiteral("OpenAIApiKey");
}

QString rotulo(Servico s) {
    return s == Servico::Fala
               ? textoIdioma(QStringLiteral("Chave do serviço de fala"), QStringLiteral("Speech service key"))
               : textoIdioma(QStringLiteral("Chave do serviço de IA"), QStringLiteral("AI service key"));
}

QString ondeConfigurar() {
    return textoIdioma(QStringLiteral("Configurações > Integração"), QStringLiteral("Settings > Integration"));
}

QString pedidoConfigurar(Servico s) {
    // Both markers are filled in one arg call, so a "%" sequence inside an inserted text is not
    // substituted again.
    return textoIdioma(QStringLiteral("Informe-a em %1 > \"%2\"."), QStringLiteral("Enter it in %1 > \"%2\"."))
        .arg(ondeConfigurar(), rotulo(s));
}

bool gravar(Servico s, const QString& chave, QString* erro) {
    // Blank input becomes an empty text here and is still passed on.
    return cofre::gravar(nomeChave(s), chave.trimmed(), erro);
}

}  // namespace chaves_servico

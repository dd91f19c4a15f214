/*
 * Reads the application key from the settings once, checks its form and hands out copies of the
 * result.
 */
#include "stores/ChaveAplicativo.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"

#include <QRegularExpression>

namespace ozra::servicos {

bool ehChaveAplicativoValida(const QString& texto) {
    static const QRegularExpression forma(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return forma.match(texto).hasMatch();
}

}  // namespace ozra::servicos

QString chaveAplicativo() {
    // The initialiser runs on the first call only, so a key changed in the settings takes effect
    // at the next start, and a bad one is logged once.
    static const QString chave = [] {
        const QString lida =
            configuracaoGlobal()->valor(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo)).trimmed();
        if (ozra::servicos::ehChaveAplicativoValida(lida)) return lida.toLower();
        gravarLog(lida.isEmpty() ? QStringLiteral("Chave do aplicativo nao configurada")
                                 : QStringLiteral("Chave do aplicativo em formato invalido"));
        return QString();
    }();
    QString copia = chave;
    // Detaching gives the caller a buffer that is not shared with the static text.
    copia.detach();
    return copia;
}

/*
 * Returns the stored identifier or, when it is missing or blank, creates a random one and saves it
 * first, so later calls find the same value.
 */
#include "app/IdentificacaoInstalacao.h"

#include "app/CConfiguracaoGlobal.h"

#include <QUuid>

QString identificadorInstalacao() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString chave = QStringLiteral("IdentificadorInstalacao");
    QString id = cfg->valor(chave).trimmed();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::Id128);
        cfg->gravarValor(chave, id, true);
    }
    return id;
}

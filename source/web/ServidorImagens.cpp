#include "web/ServidorImagens.h"

#include "app/CConfiguracaoGlobal.h"

QString urlServidorImagens(const QString& codigo) {
    if (!codigo.isEmpty() && codigo.at(0).isDigit() && codigo.contains(QLatin1Char('.')))
        return QStringLiteral("http://") + codigo + QStringLiteral(":8089");
    if (codigo.startsWith(QLatin1String("http://"))) return codigo;
    QString servidor = configuracaoGlobal()->valor(QStringLiteral("ServidorImagens")).trimmed();
    while (servidor.endsWith(QLatin1Char('/'))) servidor.chop(1);
    return servidor.isEmpty() ? QStringLiteral("erro") : servidor;
}

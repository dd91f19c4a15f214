#include "web/ConfiguracaoRemota.h"

QString configuracaoRemota(const QString&) {
    return QString();
}

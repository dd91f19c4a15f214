#include "app/PastaInicialAbrir.h"

#include "app/CConfiguracaoGlobal.h"

QString pastaInicialAbrir() {
    return configuracaoGlobal()->valor(QStringLiteral("pastaDicom"));
}

void definirPastaInicialAbrir(const QString& pasta) {
    configuracaoGlobal()->gravarValor(QStringLiteral("pastaDicom"), pasta, false);
}

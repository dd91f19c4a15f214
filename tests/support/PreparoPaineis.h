#pragma once
// A fresh start of the settings in Portuguese, with the base and data folders
// under the test's home, for the tests of widgets and windows; showing a
// window and counting its bright pixels.

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace ozra::teste {

inline CConfiguracaoGlobal* prepararPaineis() {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->cacheValores.clear();  // as at a new start of the program
    c->carregarIni();
    c->idioma = "pt-BR";
    c->pastaBase = pastaPessoal() + QStringLiteral("/base");
    c->pastaDados = pastaPessoal() + QStringLiteral("/dados/");
    QDir().mkpath(c->pastaBase);
    QDir().mkpath(c->pastaDados + QStringLiteral("Filtros"));
    return c;
}

/// Shows `janela` at 1400 x 900 and waits until it is on the screen.
template <class Janela>
bool mostrarJanela(Janela& janela) {
    janela.resize(1400, 900);
    janela.show();
    return QTest::qWaitForWindowExposed(&janela);
}

/// Pixels of `img` brighter than `limiar` in every channel.
inline int claros(const QImage& img, int limiar) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) > limiar && qGreen(p) > limiar && qBlue(p) > limiar) ++n;
        }
    return n;
}

}  // namespace ozra::teste

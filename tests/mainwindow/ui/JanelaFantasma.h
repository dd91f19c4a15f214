#pragma once
// The shown main window over a phantom study (FantasmaJanela.h), its panes
// attached and both views drawn, with the scripted user answering.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"

#include "mainwindow/ui/QUZ3dView.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>

namespace ozra::teste {

struct JanelaFantasma {
    struct Preparo {
        explicit Preparo(const char* idioma) { prepararPaineis()->idioma = QLatin1String(idioma); }
    } preparo;
    RoteiroInstalado r;
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;

    /// `preparar` changes the study before the panes take it, as the open
    /// road would leave it.
    /// `idioma`: the interface language the window is built in.
    explicit JanelaFantasma(const std::function<void(Fantasma&)>& preparar = {}, const char* idioma = "pt-BR")
        : preparo(idioma) {
        j.resize(1400, 900);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<Fantasma>(&j, 0, 1.0, 64);
        if (preparar) preparar(*f);
        f->ligarMontado(j);
    }
    ~JanelaFantasma() {
        j.desligarPaineis();
        if (f->cortes) f->cortes->editorDesenhos = nullptr;
    }
    JanelaFantasma(const JanelaFantasma&) = delete;
    JanelaFantasma& operator=(const JanelaFantasma&) = delete;
};

}  // namespace ozra::teste

#pragma once
// The phantom study with its three main slice views, the 2D filter host
// shown as the window's tab shows it, and its panel.

#include "filters/CfrmFiltro2d.h"
#include "filters/Cwid2dFilter.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/EstudoVistas.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vtkImageProperty.h>

#include <functional>
#include <memory>

namespace ozra::teste {

struct Bancada {
    /// `antesDoPainel` prepares the study before the panel is made.
    explicit Bancada(const std::function<void(EstudoVistas&)>& antesDoPainel = {}) {
        configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("S"), false);
        configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("N"), false);
        vistas = std::make_unique<EstudoVistas>();
        if (antesDoPainel) antesDoPainel(*vistas);
        host = std::make_unique<Cwid2dFilter>();
        host->resize(373, 760);
        host->show();
        QApplication::processEvents();
        painel = host->painel();
        if (painel) ui = painel->ui;
    }
    ~Bancada() {
        host.reset();
        vistas.reset();
    }
    CCortesMPR* cortes() const { return vistas->cortes.get(); }
    vtkImageProperty* propriedade() const { return cortes()->axial->propriedadeImagem(); }
    void enter(QLineEdit* caixa, const QString& texto) {
        caixa->setText(texto);
        QTest::keyClick(caixa, Qt::Key_Return);
    }

    std::unique_ptr<EstudoVistas> vistas;
    std::unique_ptr<Cwid2dFilter> host;
    CfrmFiltro2d* painel = nullptr;
    FormFiltro2d* ui = nullptr;
};

}  // namespace ozra::teste

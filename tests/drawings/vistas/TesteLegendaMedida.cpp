// The legend font-size command of the slice views' context menu: which
// legend it addresses, the entry's text and state, and what the size
// dialog (answered through the scripted dialog seam) stores.
#include "CenaEventos.h"

#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CLegendaMedidaWidget.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/Template.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"

#include <QInputDialog>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using ozra::teste::Cena;

namespace {

// Language chooser in the shape setCallbacks() takes: it drops the first text and returns the
// second, so the table expects English strings. The second test passes nullptr instead and gets
// the Portuguese ones.
QString ingles(const QString&, const QString& en) {
    return en;
}

// One row of the table test. The three flags switch on the candidate targets; a row with several
// on checks which one wins. alvo names the one whose stored size must change, while the other two
// keep their starting 14, 9 or 0.
struct Caso {
    const char* nome;
    bool desenho, classica, curva;
    const char* nomeCurva;
    const char* entrada;  ///< English entry text
    bool habilitada;
    double inicial;  ///< the dialog's initial value
    double minimo;
    double confirmado;   ///< the value typed
    double guardado;     ///< what the target then holds
    char alvo;           ///< 'd' drawing, 'c' classic, 'v' curve, 0 none
    const char* rotulo;  ///< English label
};

}  // namespace

TEST(LegendaMedida, TheEntryAndTheDialogAddressTheFirstTargetAndKeepItsLimits) {
    // The order of preference can be read off the rows: with all three candidates the drawing is
    // addressed, without it the classic measurement, and the curve when it stands alone.
    const Caso casos[] = {
        {"drawing wins over the classic measurement", true, true, true, "Canal", "Adjust Selected Measure Legend", true,
         14, 1, 33, 33, 'd', "Selected measure legend\nFont size:"},
        {"classic measurement stores 0", false, true, true, "Canal", "Adjust Classic Measure Legend", true, 9, 0, 0, 0,
         'c', "Classic measure legend\nFont size (0 = default):"},
        {"a curve without a name is the Curve", false, false, true, "", "Adjust Curve Legend: Curve", true, 8, 1, 0, 1,
         'v', "Curve legend: Curve\nFont size:"},
        {"a named curve takes 1 at least", false, false, true, "<b>canal</b>", "Adjust Curve Legend: <b>canal</b>",
         true, 8, 1, 0.5, 1, 'v', "Curve legend: <b>canal</b>\nFont size:"},
        {"no target", false, false, false, "", "Adjust Legend Font Size", false, 0, 0, 5, 0, 0, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Cena cena;
        CVolumeCTR* estudo = &cena.e.estudo;
        CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
        auto* d = new CDesenho();
        d->tipo = 3;
        d->tamanhoFonte = 14;
        editor->desenhos.append(d);
        if (k.desenho) editor->desenhoAtual = d;
        // A second drawing of another kind stays selected when the
        // measurement is not: it is no target.
        auto* linha = new CDesenho();
        linha->tipo = 2;
        editor->desenhos.append(linha);
        if (!k.desenho) editor->desenhoAtual = linha;
        auto* r = new RegistroPonto();
        // The point exists and is the current one in every row, so its type alone decides whether
        // it is a target: 1 counts as a classic measurement, 6 does not.
        r->tipo = k.classica ? 1 : 6;
        r->tamanhoFonteLegenda = 9;
        estudo->pontos->lista1.append(r);
        cena.e.cortes->pontoAtual = estudo->pontos->lista1.size() - 1;
        auto* a = new CAtor();
        a->curva = std::make_shared<Template>();
        a->nome = QString::fromUtf8(k.nomeCurva);
        a->medida = k.curva;
        // With 0 the curve has no size of its own, and the dialog opens at the configured
        // fontMedida, set to 8 below.
        a->tamanhoLegenda = 0;
        estudo->elementos->adicionar(a);
        estudo->elementos->selecionar(estudo->elementos->elementos.size() - 1);
        configuracaoGlobal()->fontMedida = 8;

        QWidget janela;
        CLegendaMedidaWidget legenda(&janela);
        EXPECT_EQ(widgetPai(&legenda), &janela);
        legenda.setCallbacks(&ingles, [estudo] { return estudo; });
        const CLegendaMedidaWidget::EntradaMenu e = legenda.textoMenu();
        EXPECT_EQ(e.texto, QString::fromUtf8(k.entrada));
        EXPECT_EQ(e.habilitado, k.habilitada);

        CInteracaoUsuarioRoteiro roteiro;
        // instalar() hands back the interaction it replaces. That one must be put back before
        // roteiro goes out of scope, and before the ASSERT further down, which would leave the
        // test early.
        CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
        double inicial = -1, minimo = -1;
        QString rotulo;
        bool textoSimples = false;
        QWidget* pai = nullptr;
        // The handler copies what the dialog shows into locals, which are checked once the command
        // has returned. Any other kind of dialog is rejected with 0, and the -1 values left behind
        // then fail the checks.
        roteiro.responderDialogo([&](QDialog* dlg) {
            auto* in = qobject_cast<QInputDialog*>(dlg);
            if (!in) return 0;
            pai = in->parentWidget();
            inicial = in->doubleValue();
            minimo = in->doubleMinimum();
            rotulo = in->labelText();
            // The label is found by its text. Its format matters for the name "<b>canal</b>": with
            // Qt's automatic detection it would appear as a bold "canal" without its tags.
            for (QLabel* l : in->findChildren<QLabel*>())
                if (l->text() == rotulo) textoSimples = l->textFormat() == Qt::PlainText;
            // QInputDialog keeps the value inside its range, which is why guardado can differ from
            // confirmado: 0.5 typed against a minimum of 1 is stored as 1, while the classic
            // measurement's minimum of 0 lets 0 through.
            in->setDoubleValue(k.confirmado);
            return static_cast<int>(QDialog::Accepted);
        });
        // Cleared after the setup, so that a raised flag can come from the command alone.
        estudo->alterado = false;
        legenda.ajustarTamanho();
        CInteracaoUsuario::instalar(antes);
        if (!k.alvo) {
            EXPECT_EQ(roteiro.dialogosExecutados, 0);
            EXPECT_FALSE(estudo->alterado);
            EXPECT_FLOAT_EQ(d->tamanhoFonte, 14);
            EXPECT_DOUBLE_EQ(r->tamanhoFonteLegenda, 9);
            continue;
        }
        ASSERT_EQ(roteiro.dialogosExecutados, 1);
        EXPECT_EQ(pai, &janela);
        EXPECT_DOUBLE_EQ(inicial, k.inicial);
        EXPECT_DOUBLE_EQ(minimo, k.minimo);
        EXPECT_EQ(rotulo, QString::fromUtf8(k.rotulo));
        EXPECT_TRUE(textoSimples) << "the label shows a curve's name as it stands";
        EXPECT_TRUE(estudo->alterado);
        // The sizes of all three candidates are checked, so a write to the wrong one shows: in the
        // first row the drawing goes to 33 while the point stays at 9 and the curve at 0.
        EXPECT_FLOAT_EQ(d->tamanhoFonte, k.alvo == 'd' ? k.guardado : 14);
        EXPECT_DOUBLE_EQ(r->tamanhoFonteLegenda, k.alvo == 'c' ? k.guardado : 9);
        EXPECT_DOUBLE_EQ(a->tamanhoLegenda, k.alvo == 'v' ? k.guardado : 0);
    }
}

TEST(LegendaMedida, PortugueseWithoutAChooserAndNothingWithoutAStudyOrCancelled) {
    Cena cena;
    CLegendaMedidaWidget legenda;
    EXPECT_EQ(widgetPai(&legenda), nullptr);
    // No study callback: the default entry, disabled, in Portuguese.
    CLegendaMedidaWidget::EntradaMenu e = legenda.textoMenu();
    EXPECT_EQ(e.texto, QStringLiteral("Ajustar Tamanho da Legenda"));
    EXPECT_FALSE(e.habilitado);
    CVolumeCTR* estudo = &cena.e.estudo;
    auto* d = new CDesenho();
    d->tipo = 3;
    d->tamanhoFonte = 12;
    cena.e.cortes->editorDesenhos->desenhos.append(d);
    cena.e.cortes->editorDesenhos->desenhoAtual = d;
    legenda.setCallbacks(nullptr, [estudo] { return estudo; });
    e = legenda.textoMenu();
    EXPECT_EQ(e.texto, QStringLiteral("Ajustar Legenda da Medida Selecionada"));
    EXPECT_TRUE(e.habilitado);
    CInteracaoUsuarioRoteiro roteiro;
    // The same script serves both halves of the test, so its dialog count carries over: 1 after
    // the cancelled dialog, and still 1 after the call without a study.
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    // Cancelled: nothing changes.
    roteiro.responderDialogo([](QDialog* dlg) {
        // A new value is entered before the rejection, so the unchanged 12 shows that the dialog's
        // result decides, not its content.
        if (auto* in = qobject_cast<QInputDialog*>(dlg)) in->setDoubleValue(50);
        return static_cast<int>(QDialog::Rejected);
    });
    legenda.ajustarTamanho();
    EXPECT_EQ(roteiro.dialogosExecutados, 1);
    EXPECT_FLOAT_EQ(d->tamanhoFonte, 12);
    EXPECT_FALSE(estudo->alterado);
    // No study: no dialog.
    legenda.setCallbacks(nullptr, [] { return static_cast<CVolumeCTR*>(nullptr); });
    legenda.ajustarTamanho();
    EXPECT_EQ(roteiro.dialogosExecutados, 1);
    EXPECT_FALSE(legenda.textoMenu().habilitado);
    CInteracaoUsuario::instalar(antes);
}

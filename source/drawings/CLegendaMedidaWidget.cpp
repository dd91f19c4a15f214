/*
 * Lets the user change the legend font size of one selected measurement through a small dialog,
 * and supplies the matching menu entry. Both the entry and the dialog ask buscarAlvo for the
 * target, so the menu names the same item that the command would change. The study is fetched
 * through the m_estudo callback on every call and not stored, so the command follows whichever
 * study is open. An accepted value is written to the target, the study is marked changed and the
 * slices are drawn again.
 */
#include "drawings/CLegendaMedidaWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/TiposDesenho.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QInputDialog>
#include <QLabel>
#include <QWidget>

namespace {

/// What the command addresses; at most one pointer is set.
struct Alvo {
    CDesenho* desenho = nullptr;
    RegistroPonto* registro = nullptr;
    CAtor* curva = nullptr;
};

// The order of the checks sets the priority: the editor's current measurement, then the current
// point record of type 1, then the first selected 3D curve that is a measurement. An empty result
// means there is nothing to adjust.
Alvo buscarAlvo(CVolumeCTR* estudo) {
    Alvo a;
    if (!estudo) return a;
    CCortesMPR* set = estudo->cortes;
    if (set && set->editorDesenhos) {
        CDesenho* d = set->editorDesenhos->desenhoAtual;
        // The membership test confirms that the current drawing is still in the editor's list
        // before its address is handed on.
        if (d && d->tipo == kDesenhoMedida && set->editorDesenhos->desenhos.contains(d)) {
            a.desenho = d;
            return a;
        }
    }
    if (set && estudo->pontos) {
        const QList<RegistroPonto*>& lista = estudo->pontos->lista1;
        const int i = set->pontoAtual;
        // The index is held by the slice set and the list by the study, so it is checked against
        // the list's bounds, and the entry against null, before use.
        if (i >= 0 && i < lista.size() && lista.at(i) && lista.at(i)->tipo == 1) {
            a.registro = lista.at(i);
            return a;
        }
    }
    if (CListaElementos* elementos = estudo->elementos) {
        for (int i = 0; i < elementos->elementos.size(); ++i) {
            CAtor* e = elementos->elementos.at(i);
            if (e && elementos->selecionado(i) && e->curva && e->medida) {
                a.curva = e;
                return a;
            }
        }
    }
    return a;
}

}  // namespace

// The cast relies on isWidgetType having confirmed the parent. With no widget parent the result is
// null, and the dialog opens without one.
QWidget* widgetPai(const QObject* objeto) {
    if (!objeto || !objeto->parent() || !objeto->parent()->isWidgetType()) return nullptr;
    return static_cast<QWidget*>(objeto->parent());
}

CLegendaMedidaWidget::CLegendaMedidaWidget(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("legendaMedida"));
}

// The flag beside the text is true only when a target exists. Without a callback, a study or a
// target the general text comes back with false.
CLegendaMedidaWidget::EntradaMenu CLegendaMedidaWidget::textoMenu() const {
    const EntradaMenu padrao{
        texto(QStringLiteral("Ajustar Tamanho da Legenda"), QStringLiteral("Adjust Legend Font Size")), false};
    if (!m_estudo) return padrao;
    const Alvo a = buscarAlvo(m_estudo());
    if (a.desenho)
        return {texto(QStringLiteral("Ajustar Legenda da Medida Selecionada"),
                      QStringLiteral("Adjust Selected Measure Legend")),
                true};
    if (a.registro)
        return {texto(QStringLiteral("Ajustar Legenda da Medida Classica"),
                      QStringLiteral("Adjust Classic Measure Legend")),
                true};
    if (a.curva) {
        const QString nome =
            a.curva->nome.isEmpty() ? texto(QStringLiteral("Curva"), QStringLiteral("Curve")) : a.curva->nome;
        // The name is put in with replace, which inserts it as it stands, so digits after a
        // percent sign in a name are not read as arg placeholders.
        return {texto(QStringLiteral("Ajustar Legenda da Curva: %0"), QStringLiteral("Adjust Curve Legend: %0"))
                    .replace(QLatin1String("%0"), nome),
                true};
    }
    return padrao;
}

void CLegendaMedidaWidget::ajustarTamanho() {
    CVolumeCTR* estudo = m_estudo ? m_estudo() : nullptr;
    if (!estudo) return;
    const Alvo a = buscarAlvo(estudo);
    QString titulo, rotulo;
    double inicial = 0, minimo = 1;
    if (a.desenho) {
        titulo = texto(QStringLiteral("Legenda da Medida"), QStringLiteral("Measure Legend"));
        rotulo = texto(QStringLiteral("Legenda da medida selecionada\nTamanho da fonte:"),
                       QStringLiteral("Selected measure legend\nFont size:"));
        inicial = a.desenho->tamanhoFonte;
    } else if (a.registro) {
        titulo = texto(QStringLiteral("Legenda da Medida"), QStringLiteral("Measure Legend"));
        rotulo = texto(QStringLiteral("Legenda da medida classica\nTamanho da fonte (0 = padrao):"),
                       QStringLiteral("Classic measure legend\nFont size (0 = default):"));
        // In a point record 0 means the default size, so an unset or negative size is shown as 0
        // and the minimum drops to 0 to let the user return to it. The other two targets accept
        // nothing below 1.
        inicial = a.registro->tamanhoFonteLegenda > 0 ? a.registro->tamanhoFonteLegenda : 0;
        minimo = 0;
    } else if (a.curva) {
        const QString nome =
            a.curva->nome.isEmpty() ? texto(QStringLiteral("Curva"), QStringLiteral("Curve")) : a.curva->nome;
        titulo = texto(QStringLiteral("Legenda da Curva"), QStringLiteral("Curve Legend"));
        rotulo = texto(QStringLiteral("Legenda da curva: %0\nTamanho da fonte:"),
                       QStringLiteral("Curve legend: %0\nFont size:"))
                     .replace(QLatin1String("%0"), nome);
        // A curve without a size of its own opens with the global measurement font size, and
        // accepting the dialog then stores that number on the curve.
        inicial = a.curva->tamanhoLegenda > 0 ? a.curva->tamanhoLegenda : configuracaoGlobal()->fontMedida;
    } else {
        return;
    }
    QInputDialog dialogo(widgetPai(this));
    dialogo.setObjectName(QStringLiteral("dlgLegendaMedida"));
    dialogo.setInputMode(QInputDialog::DoubleInput);
    dialogo.setWindowTitle(titulo);
    dialogo.setLabelText(rotulo);
    dialogo.setDoubleDecimals(1);
    // The range is set before the value, so a starting size outside it is pulled to the nearest
    // limit: 0.5 for a drawing would show as 1.
    dialogo.setDoubleRange(minimo, 200);
    dialogo.setDoubleValue(inicial);
    // A curve's name is a model path from outside: never rich text.
    for (QLabel* l : dialogo.findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
    // Cancelling leaves here, before anything is written, so neither the target nor the study's
    // changed flag is touched.
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    const double valor = dialogo.doubleValue();
    if (a.desenho)
        a.desenho->tamanhoFonte = static_cast<float>(valor);
    else if (a.registro)
        a.registro->tamanhoFonteLegenda = valor;
    else
        a.curva->tamanhoLegenda = valor;
    estudo->alterado = true;
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

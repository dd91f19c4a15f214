/*
 * Spreads the pieces of a phase name over the form's controls, with the pane number deciding which
 * ones change, and regenerates the cuts only for pane 8.
 */
#include "mainwindow/ui/FasePlanejamentoJanela.h"

#include "mainwindow/ui/CFormBuilder.h"

#include <QComboBox>
#include <QDoubleSpinBox>

namespace {

// A null combo or a text it doesn't list leaves the current choice untouched.
void selecionarTexto(QComboBox* c, const QString& texto, Qt::MatchFlags modo) {
    if (!c) return;
    const int i = c->findText(texto, modo);
    if (i >= 0) c->setCurrentIndex(i);
}

}  // namespace

void aplicarFaseNoPainel(CFormBuilder* b, int lado, const QStringList& partes) {
    if (!b) return;
    // The name's pieces, split at "_": "Cortes_3x4_40_2" is prefix, matrix, size
    // and step.
    const bool quatro = partes.size() >= 4;
    if (!quatro) return;
    if (lado >= 1 && lado <= 3 && !partes[2].isEmpty())
        selecionarTexto(b->cmbTamanhos, partes[2], Qt::MatchFixedString);
    if (lado == 4 && !partes[2].isEmpty()) selecionarTexto(b->cmbAlturaPan, partes[2], Qt::MatchFixedString);
    if (lado != 8) return;
    // The combos change one by one: the cuts wait until all are applied.
    b->geraCortesLigado = false;
    if (!partes[0].isEmpty() && b->cmbPrefixo) {
        // Unlike the other combos, an unlisted prefix selects the first entry; among entries
        // differing only in case, the last wins.
        int escolhido = 0;
        for (int i = 0; i < b->cmbPrefixo->count(); ++i)
            if (b->cmbPrefixo->itemText(i).compare(partes[0], Qt::CaseInsensitive) == 0) escolhido = i;
        if (b->cmbPrefixo->count() > 0) b->cmbPrefixo->setCurrentIndex(escolhido);
    }
    if (!partes[1].isEmpty()) selecionarTexto(b->cmbCortesRelacao, partes[1], Qt::MatchCaseSensitive);
    if (!partes[2].isEmpty() && b->cmbTamanhos) {
        // An unlisted size is appended so the selection below can find it: with 40 and 50 listed,
        // "45" becomes a third entry.
        if (b->cmbTamanhos->findText(partes[2], Qt::MatchCaseSensitive) < 0) b->cmbTamanhos->addItem(partes[2]);
        selecionarTexto(b->cmbTamanhos, partes[2], Qt::MatchFixedString);
    }
    // Non-numeric text converts to 0, which the spin box clamps to its range.
    if (!partes[3].isEmpty() && b->cmbPasso) b->cmbPasso->setValue(partes[3].toDouble());
    b->geraCortesLigado = true;
    b->geraCortesPan(QString());
}

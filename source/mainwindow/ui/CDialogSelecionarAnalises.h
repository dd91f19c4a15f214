#pragma once
// The modal dialog in which the user checks the presentations whose
// analyses to work on: one check box per saved presentation of the data
// folder ("Slide/*.sld", names beginning with "temp" left out), the ones
// already chosen ticked; "Gerar" and "Gerar PDF" accept and ask for the
// analysis documents, OK accepts without them, Cancel rejects. The kinds
// of evaluation the checked presentations place (graph: catalogue kind 1;
// factor: any other) are found through the analysis catalogue (not owned;
// without one there are none). Run through executarDialogo, so tests answer
// it by its controls' object names: "lstAnalises", "btnGerar",
// "btnGerarPdf", "btnOk", "btnCancelar".

#include <QDialog>
#include <QStringList>

class CRelatoriosPST;
class QListWidget;

class CDialogSelecionarAnalises : public QDialog {
    Q_OBJECT
public:
    CDialogSelecionarAnalises(const QStringList& selecionadas, CRelatoriosPST* catalogo, QWidget* pai = nullptr);

    /// The checked presentation names, in list order; the kind flags are
    /// recomputed.
    QStringList analisesSelecionadas();
    /// Closed by "Gerar" or "Gerar PDF".
    bool gerar() const { return m_gerar; }
    /// Closed by "Gerar PDF".
    bool gerarPdf() const { return m_gerarPdf; }
    /// Recompute the kinds and say whether a checked presentation places a
    /// factor / a graph evaluation.
    bool temAvaliacoesFator();
    bool temAvaliacoesGrafico();
    void verificarTipos();

private:
    QStringList marcadas() const;

    QListWidget* m_lista = nullptr;
    CRelatoriosPST* m_catalogo = nullptr;
    bool m_fator = false;
    bool m_grafico = false;
    bool m_gerar = false;
    bool m_gerarPdf = false;
};

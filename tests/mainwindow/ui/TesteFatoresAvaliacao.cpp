// The factors window of a factor-table evaluation on a study with marked
// landmarks: the values are worked out here from the coordinates.
#include "ApoioPaineis.h"
#include "analysis/ApoioEditores.h"

#include "analysis/CFrmRelatorioFatores.h"
#include "stores/CBuildPST.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/RelatorioDetalhe.h"
#include "support/estudo/EstudoControlador.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <cmath>

using namespace ozra::teste;

namespace {

// Each row is allocated here and handed to the caller, which stores it. Every row made here has
// tipo 1, so rows differ only in their factor id.
RelatorioDetalhe* linhaFator(int fator) {
    auto* l = new RelatorioDetalhe();
    l->fator = fator;
    l->tipo = 1;
    return l;
}

// Appends one row per id, in the order given, so row i of the grid is fatores[i]: {10, 11, 12}
// becomes rows 0, 1 and 2.
CRelatorios* avaliacaoFatores(int id, const QString& nome, const QList<int>& fatores) {
    auto* r = new CRelatorios();
    r->id = id;
    r->definirNome(nome);
    for (int f : fatores) r->detalhes << linhaFator(f);
    return r;
}

// Reads through the model, not the view. An index outside the model gives an empty variant, and so
// an empty string instead of a failure; callers check rowCount first.
QString celula(const QAbstractItemModel* m, int linha, int coluna, int papel = Qt::DisplayRole) {
    return m->data(m->index(linha, coluna), papel).toString();
}

}  // namespace

TEST(FatoresAvaliacao, EachRowShowsItsValueItsRangeColourAndDescription) {
    AmbienteEditores a;
    EstudoComPontos e;
    // The patient is 10 on the day of the study; landmarks 1 (0, 0, 0),
    // 2 (3, 4, 0) and 3 (0, 0, 12).
    e.definirPaciente(QStringLiteral("15/06/2000"), QStringLiteral("15/06/2010"), 3, 'F');
    e.marcar(1, 0, 0, 0);
    e.marcar(2, 3, 4, 0);
    e.marcar(3, 0, 0, 12);
    // The ampersand and angle brackets must reach the cell as typed. Text treated as a mnemonic or
    // as markup on its way there would come out changed.
    e.definirFator(10, 5, {1, 2, 0, 0}, {}, QString::fromUtf8("Distância & <1-2>"));  // 5
    e.definirFator(11, 5, {1, 3, 0, 0}, {}, QStringLiteral("Altura 1-3"));            // 12
    e.definirFator(12, 5, {2, 3, 0, 0}, {}, QStringLiteral("Sem faixa"));             // 13
    // Factor 10 measures 5, inside 4 to 6, so its row takes this range's name and colour.
    e.definirFaixa(1, 10, 4, 6, 0, 99, QStringLiteral("Normal"), QColor(10, 200, 30));
    // Factor 11 measures 12, above the upper limit of 10: it has a range but matches none. Factor
    // 12 gets no range at all, which must read differently.
    e.definirFaixa(2, 11, 0, 10, 0, 99, QStringLiteral("Baixa"), QColor(200, 0, 0));
    QList<CRelatorios*>& tabela = e.dados().relatorios()->lista;
    CRelatorios* analise = avaliacaoFatores(5, QStringLiteral("Análise A"), {10, 11, 12});
    CRelatorios* outra = avaliacaoFatores(6, QStringLiteral("Outra"), {11});
    // Prepending the second one first leaves the order analise, outra, "Nenhum". The combo indexes
    // 1 and 2 used further down depend on it.
    tabela.prepend(outra);
    tabela.prepend(analise);  // the table keeps its "Nenhum" last

    CFrmRelatorioFatores w;
    EXPECT_EQ(w.objectName(), QStringLiteral("frmRelatorioFatores"));
    EXPECT_EQ(w.label->text(), QString::fromUtf8("Relatório :"));
    EXPECT_EQ(textosCombo(w.cmbRelatorios), QStringList({"Análise A", "Outra", "Nenhum"}));
    EXPECT_EQ(w.grdLista->model(), nullptr) << "filling the combo shows nothing";
    w.ativarModoDetalhe();
    w.mostrarAvaliacao(analise);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Form"));
    const QAbstractItemModel* m = w.grdLista->model();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->columnCount(), 4);
    QStringList cabecalhos;
    for (int c = 0; c < 4; ++c) cabecalhos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabecalhos, QStringList({"Texto", "Fator", "Status", "Descricao"}));
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(celula(m, 0, 0), QString::fromUtf8("Distância & <1-2>"));
    // A default QColor is invalid, and so is the colour read from an empty decoration, so the last
    // two rows are expected to carry no colour.
    const struct {
        double valor;
        QColor cor;
        const char* descricao;
    } esperadas[] = {
        {5, QColor(10, 200, 30), "Normal"},
        {12, QColor(), "Fora das normalidades"},
        {std::sqrt(9 + 16 + 144.0), QColor(), "Sem normalidade"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Only the part before the first space is compared, since the cell may hold more than the
        // number. Text that is no number reads as 0 and fails against 5, 12 and 13.
        EXPECT_NEAR(celula(m, i, 1).section(QLatin1Char(' '), 0, 0).toDouble(), esperadas[i].valor, 1e-3)
            << celula(m, i, 1).toStdString();
        EXPECT_EQ(m->data(m->index(i, 2), Qt::DecorationRole).value<QColor>(), esperadas[i].cor);
        EXPECT_EQ(celula(m, i, 3), QLatin1String(esperadas[i].descricao));
    }
    salvarTela(&w, QStringLiteral("avaliacao-fatores.png"));
    // The status colour reaches the screen in the "Status" cell.
    const QRect status = w.grdLista->visualRect(m->index(0, 2));
    // The viewport is grabbed, not the whole grid, because visualRect answers in viewport
    // coordinates; x and y then index the image directly.
    const QImage tela = w.grdLista->viewport()->grab().toImage();
    bool achou = false;
    for (int y = status.top(); y <= status.bottom() && !achou; ++y)
        for (int x = status.left(); x <= status.right() && !achou; ++x)
            achou = tela.pixelColor(x, y) == QColor(10, 200, 30);
    EXPECT_TRUE(achou) << "the range's colour is drawn in its cell";

    // Another evaluation from the combo: its rows and its name as the title.
    w.cmbRelatorios->setCurrentIndex(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Outra"));
    ASSERT_EQ(w.grdLista->model()->rowCount(), 1);
    EXPECT_EQ(celula(w.grdLista->model(), 0, 3), QStringLiteral("Fora das normalidades"));
    // The last entry changes nothing.
    const QAbstractItemModel* antes = w.grdLista->model();
    w.cmbRelatorios->setCurrentIndex(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Outra"));
    EXPECT_EQ(w.grdLista->model(), antes);
    // Both evaluations leave the study's list before the window and the study are destroyed at the
    // end of the test.
    tabela.removeAll(analise);
    tabela.removeAll(outra);
}

TEST(FatoresAvaliacao, AnEvaluationWithoutRowsShowsTheFourHeaders) {
    AmbienteEditores a;
    EstudoComPontos e;
    // This evaluation is in no list; it is passed straight to the window. Declared before the
    // window, it also outlives it.
    CRelatorios vazia;
    CFrmRelatorioFatores w;
    w.ativarModoDetalhe();
    w.mostrarAvaliacao(&vazia);
    ASSERT_TRUE(w.grdLista->model());
    EXPECT_EQ(w.grdLista->model()->rowCount(), 0);
    EXPECT_EQ(w.grdLista->model()->columnCount(), 4);
    EXPECT_EQ(w.grdLista->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Descricao"));
    // The cast is unchecked, so this line relies on the grid holding a CRelatoriosDetalhePST once
    // ativarModoDetalhe has run.
    EXPECT_EQ(static_cast<CRelatoriosDetalhePST*>(w.grdLista->model())->modo, 1);
}

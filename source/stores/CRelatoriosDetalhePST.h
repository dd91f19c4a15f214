#pragma once
// The factor rows of one analysis in a table, with each factor's value for
// the open study and its evaluation against the normal ranges of the
// patient's race, sex and age; the same evaluation as a text export (the
// slide and report exports) and as the study's results files
// "FatoresCalc.xml" and "FatoresCalc.json".
//
// The open study is the settings object's `volumeAtual`: its case header
// gives race, sex and the two dates, its data store the factor and point
// models, its calculation the values (IConsultaEstudo). Without an open
// study every value is 0 and no range matches.
//
// Columns in evaluation mode (modo 1): 0 "Texto" (the factor's name, or
// the point's name for a point row), 1 "Fator" (value and unit, or why
// there is none), 2 "Status" (the matching range's colour as decoration),
// 3 "Descricao" (the matching range's description). Plain mode (modo 0):
// the row's text and the factor's name.
//
// Ranges: those of the factor, race and sex (CFatoresNormalidadePST::
// filtrar, norm table 0), sorted by id; the first with valorInicio <= value
// <= valorFim and idadeInicio <= age matches, with age <= idadeFim in the
// table and age < idadeFim in the export and the results files.
//
// Texts: factor names, row texts and point names are decoded with
// textoWindows1252 in every output; the range texts as UTF-8.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class CFatoresNormalidadePST;
class CFatoresPST;
struct RelatorioDetalhe;

class CRelatoriosDetalhePST : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Makes its own normal-range and factor models (each loading its
    /// catalogue from the data folder; they go with this model). Callers
    /// then set `detalhes` and usually put the store's models in their place.
    CRelatoriosDetalhePST(int colunas, int modo, QObject* pai = nullptr);
    /// Two columns, plain mode.
    CRelatoriosDetalhePST();

    /// The rows shown (an analysis's detail rows); not owned.
    QList<RelatorioDetalhe*>* detalhes = nullptr;
    /// Filtered for every evaluation; not owned unless it is the model's own.
    CFatoresNormalidadePST* normalidades = nullptr;
    /// Where the sub-factor of a factor's unit is looked up.
    CFatoresPST* fatores = nullptr;
    /// 1: evaluation columns; 0: plain two-column view.
    int modo = 0;
    /// The column count reported to views.
    int colunas = 2;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

    /// One line per row, each ended by "\n": the factor's name and ";"; for
    /// a factor the export can calculate (kinds 4, 5, 7, 9, 10, 12, 20, 31,
    /// 39) its value cut toward zero to hundredths, its unit and ";", then
    /// " ; " without evaluation or matching range, else the range's colour
    /// "r,g,b;", with more than 4 columns its normal and deviation texts each
    /// followed by the unit and ";", and its description; for another kind
    /// "Somente grafico <kind>" (chart kinds) or "Calculo <kind>".
    QString avaliar(int colunas, bool comAvaliacao);

    /// Evaluates every factor of the open study's factor model as the export
    /// does and writes "FatoresCalc.xml" (Latin-1, CR LF, the declaration
    /// line kept as the external report program expects it) and
    /// "FatoresCalc.json" into its case folder, each through a temporary
    /// file and a rename. Returns the XML text (empty without an open
    /// study); a file that could not be written is logged and listed in
    /// `falhas`.
    QString gravarFatoresCalc(QStringList* falhas = nullptr);
};

/// Whole years from `nascimento` to `data`, both "dd/MM/yyyy": the year
/// difference, less one when the month and day of `data` come before those
/// of `nascimento`. A part that is not a number counts as 0.
int calcularIdade(const QString& data, const QString& nascimento);

#pragma once
// The findings text of a case, without widgets: each marked finding (a row
// of the findings view's "Marcadas" table, with its teeth and region texts)
// written as HTML under the catalogue's group headings, in the order the
// clinician chose, with the diagnostic impressions per tooth or region for
// tomographic cases and the ticked check-list items last.
//
// Texts are compared by their UTF-16 code units; sorts are stable. Wording,
// teeth and headings are HTML-escaped; a stamp icon's source is the file's
// URL, escaped for the quoted attribute.

#include "stores/CDescricao.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

/// One row of the marked-findings table as the view reads it.
struct MarkedFindingRow {
    QString reference;    ///< column 2
    QColor colour;        ///< background of column 0; invalid when none
    QString column1;      ///< the name or reference the row shows
    QStringList teeth;    ///< the finding's teeth (or region labels)
    QStringList regions;  ///< the finding's region texts
};

/// One marked finding as the text sees it, built afresh at each generation.
struct FindingsReportEntry {
    QString reference;
    QColor colour;
    QString text;
    QStringList teeth;
    QStringList regionLabels;  ///< never shorter than teeth
    int groupId = -1;          ///< -1: no group
    int descriptionOrder = 0;
    int row = 0;
    QStringList impressionTexts;  ///< at most one
};

/// What shapes the text besides the entries.
struct FindingsTextOptions {
    /// "Marcação", "Crescente", "Horário" or "Cadastro"; any other text
    /// behaves as "Crescente".
    QString order = QStringLiteral("Marcação");
    bool toothNumberOnly = true;
    bool colours = true;
    bool generalText = true;
    /// The "DescricaoDupla" setting; with a tomographic odontogram type
    /// the document text gets the impressions section.
    bool doubleDescription = false;
    QString odontogramType;
    QString stampFolder;
    /// Region abbreviation or name -> position of the region in the tree.
    QHash<QString, int> regionOrder;
};

struct FindingsText {
    QString listHtml;      ///< the finding list (the Word preview)
    QString documentHtml;  ///< list, impressions and check list
};

/// The wording of a finding: the default tool's text, else the row's text,
/// else the description's name, each trimmed.
QString findingDisplayText(const CDescricao& descricao, const QString& coluna1);

/// The catalogue's groups, (id, name), sorted by the group's order (the
/// first description of each group gives it), catalogue order between
/// equal orders.
QList<QPair<int, QString>> descriptionGroups(const QList<CDescricao>& descricoes);

/// The entry of a table row; `indice` is its row index.
FindingsReportEntry findingsReportEntry(const QList<CDescricao>& catalogo, const MarkedFindingRow& linha, int indice);

/// The general text of a finding on `dentes`, or empty.
QString findingGeneralText(const CDescricao& descricao, const QStringList& dentes);

/// The whole text; `checklistSection` (checklistSectionHtml) ends the
/// document text.
FindingsText generateFindingsText(const QList<MarkedFindingRow>& linhas, const QList<CDescricao>& catalogo,
                                  const FindingsTextOptions& opcoes, const QString& checklistSection);

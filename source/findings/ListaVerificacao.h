#pragma once
// The installation's fixed check list ("CheckList.xml"): the items a
// clinician can tick for a case, each with a help text and the annotation a
// ticked item adds to the findings text. Read without widgets; the view
// builds its tree from arrangeChecklist.
//
// Tree rule: each identifier gives one tree item, with the texts of its
// last entry in sorted order, placed where and under the parent its first
// entry names. An item whose chain of parents comes back to itself (also an
// item that is its own parent) is placed at the top level, so the arranged
// list never makes an item its own ancestor: a depth-first walk of the tree
// always ends.

#include <QList>
#include <QString>
#include <QStringList>

struct ChecklistItem {
    QString id;            ///< trimmed; items without one are dropped
    QString description;   ///< trimmed, the caption in the tree
    QString help;          ///< as stored
    QString annotation;    ///< as stored, what a ticked item contributes
    QString parentId;      ///< trimmed; empty or "0" for a top-level item
    QString order;         ///< trimmed, compared as a decimal integer
    QString overallOrder;  ///< trimmed, compared as text
    bool initiallyTicked = false;
};

/// "CheckList.xml" under the base folder's "Pivex/CheckList/", else the
/// older installation's "C:/quz/Pivex/CheckList/CheckList.xml" (mapped
/// under the base folder); each found whatever its case. The first
/// candidate when none exists.
QString checklistFilePath();

/// The items of the file, sorted by overallOrder (as text), then by order
/// (as a number; not a number counts 0), file order between equals. Empty
/// when the file cannot be opened. An XML error ends the reading and keeps
/// what was read before it.
QList<ChecklistItem> readChecklist(const QString& caminho);
QList<ChecklistItem> readChecklist();

/// One tree item of the check list: the item's texts and the index in the
/// arranged list of its parent, -1 at the top level.
struct ChecklistNode {
    ChecklistItem item;
    int parent = -1;
};

/// The tree items in placing order (siblings come in this order; a child may
/// come before its parent), by the tree rule above.
QList<ChecklistNode> arrangeChecklist(const QList<ChecklistItem>& itens);

/// The check-list section of the findings text for the contributions of the
/// ticked items, in walk order: empty when there are none.
QString checklistSectionHtml(const QStringList& textos);

#pragma once
// The strip of tool rows above the paged document editor. Its formatting
// controls run named commands on the bound section controller, its file and
// panel buttons emit requests the editor widget carries out, and it shows
// the format at the caret of the bound section (applyFormatState, with the
// pickers' signals blocked, so showing a state never runs a command).
//
// Rows 1 to 4 take the 40 flowing controls and are refilled whenever the
// width changes (reflowRows): each control costs 24 px (a separator 14, a
// picker its widest size hint + 4), or the width its button really took in
// its row when wider, plus 2; a row is full at the toolbar width less 16
// (at least 220); the fourth row takes the rest, reached through its
// extension button. Row 5 always holds "new", dictation, AI and PDF.
// Icons are painted in code; the rows show icons only, with tool tips.
// Texts follow the interface language; the two colour dialogs' titles are
// English only. Nothing runs, and no colour dialog opens, while no
// controller is bound.
//
// Object names, for the style sheet and tests: the toolbar
// "htmlEditorToolBar", its rows "toolbarRow1" .. "toolbarRow5", each action
// "action_" + its key ("action_italic", "action_save", "action_mic",
// "action_font_weight_87", "action_text_color", "action_highlight",
// "action_image_panel"), and the pickers "boldSplitButton",
// "fontFamilyCombo", "fontSizeSpin", "blockStyleCombo",
// "lineSpacingCombo", "paragraphSpacingSpin".

#include "htmleditor/SelectionState.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QToolBar;
class QToolButton;

namespace htmleditor {

class HtmlEditorController;

class HtmlEditorToolBar : public QWidget {
    Q_OBJECT
public:
    explicit HtmlEditorToolBar(QWidget* parent = nullptr);
    ~HtmlEditorToolBar() override;

    /// Binds the toolbar to a section's controller (not owned; null unbinds):
    /// commands go to it, its format and undo states show here, at once and
    /// whenever it reports them.
    void setController(HtmlEditorController* controller);
    HtmlEditorController* controller() const { return m_controller; }
    /// Enables or disables the formatting controls (off while the source view shows).
    void setFormattingEnabled(bool enabled);
    void reflowRows();

public slots:
    void setVoiceDictationListening(bool listening);
    void applyFormatState(const htmleditor::SelectionState& state);

signals:
    void sourceModeToggled(bool enabled);
    void newDocumentRequested();
    void saveRequested();
    void savePdfRequested();
    void importCommandsRequested();
    void headerRequested();
    void imagePanelRequested();
    void voiceDictationRequested();
    void aiChatPanelRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QAction* newAction(const QString& key, const QString& text, const QString& toolTip, bool checkable = false);
    QAction* commandAction(const QString& key, const QString& iconKey, const QString& text, const QString& toolTip,
                           bool checkable = false);
    QAction* separator();
    QAction* pickerAction(QWidget* picker, const QString& toolTip);
    void runCommand(const QString& name, const QVariant& argument = QVariant());
    void pickColor(bool highlight);
    void connectPickers();

    QPointer<HtmlEditorController> m_controller;
    QAction* m_open = nullptr;
    QAction* m_save = nullptr;
    QAction* m_import = nullptr;
    QAction* m_header = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_bold = nullptr;
    QList<QAction*> m_weights;
    QAction* m_smaller = nullptr;
    QAction* m_larger = nullptr;
    QAction* m_italic = nullptr;
    QAction* m_underline = nullptr;
    QAction* m_strike = nullptr;
    QAction* m_subscript = nullptr;
    QAction* m_superscript = nullptr;
    QAction* m_bulletList = nullptr;
    QAction* m_numberedList = nullptr;
    QAction* m_indentDecrease = nullptr;
    QAction* m_indentIncrease = nullptr;
    QAction* m_alignLeft = nullptr;
    QAction* m_alignCenter = nullptr;
    QAction* m_alignRight = nullptr;
    QAction* m_link = nullptr;
    QAction* m_unlink = nullptr;
    QAction* m_image = nullptr;
    QAction* m_imagePanel = nullptr;
    QAction* m_textColor = nullptr;
    QAction* m_highlight = nullptr;
    QAction* m_clear = nullptr;
    QAction* m_new = nullptr;
    QAction* m_mic = nullptr;
    QAction* m_chat = nullptr;
    QAction* m_pdf = nullptr;

    QToolButton* m_boldButton = nullptr;
    QComboBox* m_fontFamily = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QComboBox* m_blockStyle = nullptr;
    QComboBox* m_lineSpacing = nullptr;
    QDoubleSpinBox* m_paragraphSpacing = nullptr;

    QToolBar* m_rows[4] = {};
    QToolBar* m_row5 = nullptr;
    QList<QAction*> m_flow;
    QList<QMetaObject::Connection> m_controllerConnections;
    bool m_pickersConnected = false;
    bool m_reflowing = false;
    /// Off while the source view shows: a new binding then leaves undo and redo off.
    bool m_formattingEnabled = true;
};

}  // namespace htmleditor

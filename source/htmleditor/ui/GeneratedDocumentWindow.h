#pragma once
// The generated document in a window of its own, one at a time: the editor
// with the clinic's header and footer templates filled with the patient's
// data, the auto-texts of the data file (three examples at the first start),
// and the image panel, AI assistant and new-document request the caller
// supplies. Closing a changed document asks to save; the window closes only
// once the save succeeded (a cancelled or failed save keeps it open).

#include <QMap>
#include <QString>

#include <functional>

class QObject;
class QWidget;
class ReportEditorWindow;

namespace htmleditor {

/// Builds a panel's widget: (parent, editor widget).
using PanelFactory = std::function<QWidget*(QWidget* parent, QObject* editor)>;
/// Builds the dictation recognizer: (parent, editor widget).
using DictationFactory = std::function<QObject*(QWidget* parent, QObject* editor)>;

/// 0 when the window opened; -1 when the open window refused to close
/// (then nothing else happens).
int openGeneratedDocumentEditor(ReportEditorWindow* caller, const QString& html,
                                const QMap<QString, QString>& placeholders, const PanelFactory& imagePanelFactory,
                                bool withHeaderFooter, const DictationFactory& dictationFactory,
                                const PanelFactory& aiChatFactory, const QString& documentsFolder,
                                const std::function<void()>& newDocumentHandler, const QString& documentPath);

/// The open window, null when none.
QWidget* currentGeneratedDocumentWindow();

}  // namespace htmleditor

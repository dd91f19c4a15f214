#pragma once
// The AI prompt of one document model, kept beside it: the model's file
// name followed by ".prompt" (Laudo.docx -> Laudo.docx.prompt), UTF-8 text
// without a header. Older installations wrote "<name>.prompt.txt"; it is
// read when the new file gives nothing and removed whenever the prompt is
// written or cleared. A prompt of white space only is never stored.

#include <QString>

namespace htmleditor {

/// The prompt file of the model `modelo`; empty when `modelo` is blank.
QString templatePromptPath(const QString& modelo);
/// The older prompt file's path; empty when templatePromptPath is.
QString legacyTemplatePromptPath(const QString& modelo);
/// The prompt file's text; when that gives nothing, the older file's; else
/// empty.
QString readTemplatePrompt(const QString& modelo);
/// Replaces the prompt file through a temporary file committed only after
/// the whole text was written (a failed write leaves the earlier prompt as
/// it was), then removes the older file. A blank prompt removes both
/// (removeTemplatePrompt). False when `modelo` is blank or the write failed.
bool writeTemplatePrompt(const QString& modelo, const QString& prompt);
/// Removes both prompt files where they exist; false when one was left.
bool removeTemplatePrompt(const QString& modelo);

}  // namespace htmleditor

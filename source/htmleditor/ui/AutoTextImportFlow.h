#pragma once
// The editor's "Import auto-texts": a file chosen by the user merged into
// the engine's data-file store, every answer in a message box. Only a store
// in the data file can take an import; the widget's in-memory default is
// told so before any file is asked for.

class QWidget;

namespace htmleditor {

class TextCommandEngine;

void runAutoTextImport(QWidget* parent, const TextCommandEngine* engine);

}  // namespace htmleditor

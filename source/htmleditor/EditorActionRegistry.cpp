#include "htmleditor/EditorActionRegistry.h"

namespace htmleditor {

EditorActionRegistry::EditorActionRegistry(QObject* parent) : QObject(parent) {}

}  // namespace htmleditor

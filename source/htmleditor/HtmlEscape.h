#pragma once
// A value put into document markup as text: &, <, > and " become entities
// and a line feed becomes "<br>", so a patient's name such as "Ana <b> & Cia"
// shows as typed and never changes the markup around it.

#include <QString>

namespace htmleditor {

QString escapeHtmlValue(const QString& value);

}  // namespace htmleditor

#pragma once
// The one way callers format a section: a command name ("bold",
// "align_center", "line_spacing", ...; lower case, matched exactly) and one
// argument. False when the name is unknown or the argument does not convert;
// then nothing changed.

#include <QObject>
#include <QString>
#include <QVariant>

namespace htmleditor {

class ICommandBus {
public:
    virtual ~ICommandBus() = default;
    virtual bool execute(const QString& name, const QVariant& argument) = 0;
};

}  // namespace htmleditor

Q_DECLARE_INTERFACE(htmleditor::ICommandBus, "ICommandBus")

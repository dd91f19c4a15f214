#pragma once
// The placeholder values of a generated document for its auto-text macros.
//
// With the document's placeholders, the engine knows one name: "paciente",
// the placeholder "NomePaciente" (none when the document has no such
// placeholder). A window opened without placeholders gets three samples,
// "paciente" "Paciente Exemplo", "regiao" "Mandibula" and "lado"
// "Esquerdo", so a macro can be tried there.

#include "htmleditor/IContextProvider.h"

#include <QMap>
#include <QString>

namespace htmleditor {

class NewContextProvider : public IContextProvider {
public:
    explicit NewContextProvider(const QMap<QString, QString>& placeholders);
    std::map<std::string, std::string> values() override;

private:
    QMap<QString, QString> m_placeholders;
};

}  // namespace htmleditor

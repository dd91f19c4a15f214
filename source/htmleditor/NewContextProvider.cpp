/*
 * Answers from a copy of the placeholders taken at construction, so later changes to the caller's
 * map do not reach it.
 */
#include "htmleditor/NewContextProvider.h"

namespace htmleditor {

NewContextProvider::NewContextProvider(const QMap<QString, QString>& placeholders) : m_placeholders(placeholders) {}

std::map<std::string, std::string> NewContextProvider::values() {
    if (m_placeholders.isEmpty())
        return {{"paciente", "Paciente Exemplo"}, {"regiao", "Mandibula"}, {"lado", "Esquerdo"}};
    std::map<std::string, std::string> v;
    const auto nome = m_placeholders.constFind(QStringLiteral("NomePaciente"));
    // A name that is present but empty still gives the key.
    if (nome != m_placeholders.constEnd()) v["paciente"] = nome.value().toStdString();
    return v;
}

}  // namespace htmleditor

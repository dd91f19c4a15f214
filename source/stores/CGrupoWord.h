#pragma once
// The document group of a description: the group of the report document
// the finding is written under. Stored as JSON "grupoWord" (null when the
// group is empty: id 0 and a blank name).

#include <QString>

struct CGrupoWord {
    qint32 id = 0;
    QString nome;
    qint32 ordem = 0;
    QString nomeArquivo;

    /// True when the group is written as an object rather than null.
    bool preenchido() const { return id != 0 || !nome.trimmed().isEmpty(); }
};

#pragma once
// The interface's language for one test: the captions a test reads are
// those of the language it names, whatever the machine's own.

#include "app/CConfiguracaoGlobal.h"

#include <QString>

namespace ozra::teste {

class IdiomaInterface {
public:
    explicit IdiomaInterface(const QString& idioma) : m_antes(configuracaoGlobal()->idioma) {
        configuracaoGlobal()->idioma = idioma;
    }
    ~IdiomaInterface() { configuracaoGlobal()->idioma = m_antes; }
    IdiomaInterface(const IdiomaInterface&) = delete;
    IdiomaInterface& operator=(const IdiomaInterface&) = delete;

private:
    QString m_antes;
};

}  // namespace ozra::teste

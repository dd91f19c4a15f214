// Linked into every test program that links the settings object: whenever
// the test main changes the HOME (a test's own, before it starts; the
// process's, after it ends) the settings object is made again in place, as
// a new start of the program makes it, with its base folder under the new
// HOME and nothing a test set on it (language, free-form values, the open
// study, the INI file's path). Pointers to it stay valid.
#include "support/ConfiguracaoTeste.h"
#include "support/TrocaPastaPessoal.h"

#include <new>

namespace ozra::teste {

void configuracaoComoNoInicio() {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->~CConfiguracaoGlobal();
    new (c) CConfiguracaoGlobal();
}

namespace {
[[maybe_unused]] const bool g_registrado = (aoTrocarPastaPessoal(configuracaoComoNoInicio), true);
}  // namespace

}  // namespace ozra::teste

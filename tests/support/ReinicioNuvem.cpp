// Linked into every test program that links the cloud workstation: the
// sign-in state of a run (the signed-in flag, the start-up sign-in pending,
// the accepted e-mail and password) is the process's, as one start of the
// program has one. Each test is a start of its own: whenever the test main
// changes the HOME the state is that of a new start, so a later test's
// window never takes over an earlier test's sign-in and signs in again
// against a server that test has closed.
#include "support/TrocaPastaPessoal.h"

#include "cloud/ui/Workstation.h"

namespace ozra::teste {
namespace {

void nuvemComoNoInicio() {
    nuvemLogada() = false;
    loginAutomaticoNuvemPendente() = false;
    sessaoNuvem() = SessaoNuvem{};
}

[[maybe_unused]] const bool g_registrado = (aoTrocarPastaPessoal(nuvemComoNoInicio), true);

}  // namespace
}  // namespace ozra::teste

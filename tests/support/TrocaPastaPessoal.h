#pragma once
// Each test of a program gets a HOME of its own from the test main, empty
// before it starts and removed after it ends (pastaPessoal() is the running
// test's), as when ctest runs each test in a process of its own: the files
// one test leaves there never reach the next test of a program run whole.
// What the program keeps in the process and derives from the HOME follows
// it through these hooks.

#include <functional>

namespace ozra::teste {

/// Runs `reinicio` whenever the HOME changes: before each test, once the
/// test's own HOME is set, and after it, once the process's is back. For
/// what the program keeps in the process and derives from the HOME (the
/// settings object), so that each test starts as the program does.
void aoTrocarPastaPessoal(std::function<void()> reinicio);

}  // namespace ozra::teste

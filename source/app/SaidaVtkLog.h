#pragma once
// VTK's output window in the program: every error, warning and text that
// VTK would print goes to the program log (Log.h), one line each, as
// "[VTK] <kind>: <message>" with the source-file line VTK puts before it
// left out. A reader's complaint thus reaches the log with the class that
// made it and, where the reader says it, the file's name; the program's own
// code logs the file it was reading besides.
//
// The program installs it at its start instead of switching VTK's warnings
// off; tests install their own (a VTK warning nobody expected fails them).
// Safe from any thread: the log is.

#include <QString>

/// Makes the log VTK's output window for the rest of the process.
void instalarSaidaVtkLog();

/// The line the log gets for one of VTK's texts of `tipo` ("erro", "aviso",
/// "texto"): the text without the "ERROR: In <file>, line <n>" line that VTK
/// puts first, its lines joined.
QString linhaLogVtk(const char* tipo, const char* texto);

#pragma once
// Crash report and toolkit message handler.
//
// filtroExcecaoNaoTratada writes one "[CRASH]" line to the program log for a
// fatal signal (see platform/TratadorSinais.h): the Windows-style exception
// code, the faulting address, the access detail and up to 17 frame lines
// (frame 0 is the word at the stack pointer). It runs inside the signal
// handler and only formats into a preallocated buffer and write(2)s it.
// tratadorMensagens logs fatal Qt messages only and passes every message on
// to the handler it replaced.

#include "platform/TratadorSinais.h"

#include <QString>
#include <QtGlobal>

/// Installs the crash filter for the log of the settings object as it is
/// now (call after the base folder is fixed). Returns false when the
/// handlers could not be installed.
bool instalarFiltroExcecao();
void filtroExcecaoNaoTratada(const ozra::plataforma::InformacaoFalha& info);
/// Appends "\n    #<indice> <module>+0x<offset>[ <symbol>+0x<disp>]".
void formatarQuadroPilha(ozra::plataforma::BufferSinal& texto, int indice, std::uintptr_t endereco);

/// Installs tratadorMensagens, keeping the handler it replaces (the one
/// kept before when it replaces itself).
void instalarTratadorMensagens();
void tratadorMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem);

#pragma once
// The times of the stages of the last study open, in milliseconds since
// the open began: the window marks where each stage of its open ends, the
// study where each stage of its read ends. The open's benchmark prints
// them as the open's breakdown; the log gets the whole open's time.
//
// Threads: the UI thread only (the open runs there).

#include <QString>
#include <QVector>

namespace ozra::volume {

struct EtapaAbertura {
    QString nome;
    double ms = 0;
};

/// Starts a new open's record (the previous one is dropped).
void iniciarEtapasAbertura();
/// The stage `nome` ended now; nothing outside an open.
void marcarEtapaAbertura(const char* nome);
/// Ends the record; the open's milliseconds (0 outside an open).
double terminarEtapasAbertura();
/// The stages of the last open, in the order they ended.
QVector<EtapaAbertura> etapasAbertura();

}  // namespace ozra::volume

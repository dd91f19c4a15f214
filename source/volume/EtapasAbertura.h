#pragma once
// The times of the stages of the last study open, in milliseconds since
// the open began: the window marks where each stage of its open ends, the
// study where each stage of its read ends. The open's benchmark prints
// them as the open's breakdown; the log gets the whole open's time.
//
// An observer may be told of every mark as it is made: tests act at a
// named stage of a real open (post a wheel event once the slices are up,
// start a second open while the first one reads).
//
// Threads: the UI thread only (the open's steps that touch the study run
// there; what runs off it marks nothing).

#include <QString>
#include <QVector>

#include <functional>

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

/// Called with the stage's name after every mark of an open (after
/// `marcarEtapaAbertura` recorded it); an empty function removes it. The
/// observer may run the event loop or start another open: the mark's caller
/// goes on when it returns.
void definirObservadorEtapas(std::function<void(const QString& etapa)> observador);

}  // namespace ozra::volume

#pragma once
// The protocol list: predefined phases in "protocolos.xml" of the data
// folder (root "ArrayOfProtocolo", one "Protocolo" element per phase) that
// the plan reader appends to the phases of a plan.

#include <QList>
#include <QString>

#include <cstdint>

struct CFases;

/// 7000: the first number given to protocol phases.
std::int32_t primeiroIdProtocolo();

/// Reads the protocol file and appends one phase of kind 10 per "Protocolo"
/// element to `fases`, numbered from *proximoId (which goes up by one for
/// each; an "Id" child replaces the number without changing the counter).
/// "IdGrupo" 9, 7, 8 and 0 make the phase a child of the phase numbered
/// 254, 252, 253 and 251 (252 for any other value), none when no phase of
/// the list has that number. A protocol whose number a phase of kind 10 of
/// the list already has (a plan saved with its protocols) is not added
/// again. Texts are cut to their fields. A file that
/// cannot be opened adds nothing; at the first XML error reading stops and
/// the phases read so far stay. The caller owns the new phases.
void lerProtocolos(std::int32_t* proximoId, const QString& caminho, QList<CFases*>* fases);

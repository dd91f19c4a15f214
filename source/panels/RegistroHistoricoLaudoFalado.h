#pragma once
// One dictated finding that became a finding phase: what was dictated and
// the phase its drawing was linked to. The planning panel keeps these for
// the open case until the project is saved, then appends them to the
// case's "laudo_falado_historico.json" (HistoricoLaudoFalado.h).

#include <QString>

struct RegistroHistoricoLaudoFalado {
    QString referenciaDescricao;  ///< finding kind (the findings catalogue's reference)
    QString referenciaDente;      ///< tooth dictated with it (may be empty)
    QString referenciaRegiao;     ///< region reference (may be empty)
    QString textoOriginal;        ///< the dictated excerpt
    QString timestamp;            ///< local time of registration, ISO, seconds, no zone
    int numeroFase = -1;          ///< the finding phase; -1 until set
};

#pragma once
// Why a dictation or an AI call stopped, as the user reads it in the window:
// in the interface's language, naming what to set where it is set (the
// settings dialog's field for a key, app/ChavesServicos.h). The log keeps
// its own lines; these texts never hold a key.

#include "app/ChavesServicos.h"

#include <QString>

namespace avisos_voz {

using chaves_servico::Servico;

/// No key known for the service (neither the cloud's nor the keyring's).
QString semChave(Servico s);
/// The service refused the key; `detalhe` is its answer (the HTTP status and
/// the service's message).
QString chaveRecusada(Servico s, const QString& detalhe);
/// No audio input device at all.
QString semMicrofone();
/// The input device could not be opened, or stopped sending.
QString microfoneFalhou(const QString& detalhe);
/// The service could not be reached at all.
QString semConexao(Servico s, const QString& detalhe);
/// An open connection to the service was lost.
QString conexaoCaiu(Servico s);
/// The service did not answer in time.
QString semResposta(Servico s);
/// The service answered with an error of its own.
QString erroServico(Servico s, const QString& detalhe);
/// The address setting names a place that may not receive the key.
QString enderecoRecusado(Servico s, const QString& chaveEndereco);

/// The HTTP status in an error text of the network layer or the WebSocket
/// handshake ("... 401 ...", "Unauthorized"); 0 when none is named.
int statusHttpDoErro(const QString& texto);

}  // namespace avisos_voz

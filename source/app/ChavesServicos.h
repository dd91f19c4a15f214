#pragma once
// The keys of the voice and AI services where the user sets them: the two
// masked fields of the settings dialog's "Integração" / "Integration" tab,
// kept in the desktop keyring under the names the services read them by
// ("AzureSpeechKey", "OpenAIApiKey"; the remote settings of the cloud come
// first). The captions are here once, so that every message that tells the
// user to set a key names the field as the dialog shows it.

#include <QString>

namespace chaves_servico {

enum class Servico {
    Fala,  ///< the one-shot speech recognition ("AzureSpeechKey")
    IA,    ///< the realtime transcription and the AI text services ("OpenAIApiKey")
};

/// The keyring entry and remote setting of the service's key.
QString nomeChave(Servico s);
/// The field's caption in the interface's language: "Chave do serviço de
/// fala" / "Speech service key", "Chave do serviço de IA" / "AI service key".
QString rotulo(Servico s);
/// Where the field is: "Configurações > Integração" / "Settings > Integration".
QString ondeConfigurar();
/// "<what> <where>": the sentence that sends the user to the field, as
/// "Informe-a em Configurações > Integração > "Chave do serviço de fala"."
QString pedidoConfigurar(Servico s);

/// Stores `chave` (trimmed) in the keyring; false with the reason when the
/// keyring did not keep it (it then lives in memory until the program ends).
bool gravar(Servico s, const QString& chave, QString* erro = nullptr);

}  // namespace chaves_servico

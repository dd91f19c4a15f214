#pragma once
// One-shot speech recognition: one utterance from the default microphone,
// recognised by the outside speech service with the key and region of the
// remote settings ("AzureSpeechKey", "AzureSpeechRegion"; the region
// "brazilsouth" when empty). Blocks its calling thread for the whole
// recognition, so it runs on a WorkerThread, never on the UI thread. The
// lines it writes to standard output are a developer trace, not the log.

#include <QString>

/// The recognised text; empty, at once, when no speech key is configured
/// (with the trace "AzureSpeechKey nao configurada - reconhecimento de voz
/// desabilitado."); "Cancelado!" / "Canceled!" when the recognition could
/// not run.
QString reconhecerFalaUmaVez();

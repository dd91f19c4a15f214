#pragma once
// A live audio capture for continuous dictation: once started, its device
// tells of new 16-bit signed little-endian mono PCM through `readyRead`,
// on the thread that started it. The microphone is one kind (in the voice
// library, over Qt Multimedia); the tests feed one from WAV files.

#include <QIODevice>

namespace ozra::plataforma {

class CapturaAudio {
public:
    enum class Inicio { Iniciada, SemDispositivo, FormatoRecusado };
    virtual ~CapturaAudio();
    /// Starts capturing. On `Iniciada`, `dispositivo()` delivers the PCM and
    /// `taxaAmostragem()` is the actual rate; otherwise nothing stays open.
    virtual Inicio iniciar() = 0;
    /// Owned by the capture; null before a successful start and after `parar`.
    virtual QIODevice* dispositivo() const = 0;
    virtual int taxaAmostragem() const = 0;
    /// Ends the capture; what was captured and not yet read is lost.
    virtual void parar() = 0;
};

}  // namespace ozra::plataforma

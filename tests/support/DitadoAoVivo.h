#pragma once
// Live dictation for a test that drives the spoken-report session through a
// window: the cloud (the HTTPS test server) gives the speech key, the
// scripted realtime server stands for the transcription service, the
// capture seam hands the client a silent input and the device seam one
// named input, so a capture starts as it does with a microphone and a
// connection, and pauses without touching the sound server.

#include "app/CConfiguracaoGlobal.h"
#include "platform/CapturaAudio.h"
#include "support/ServidorHttpTeste.h"
#include "support/ServidorRealtimeTeste.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/ReconhecimentoFala.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

namespace ozra::teste {

/// An input that is open and says nothing.
class CapturaSilenciosa : public ozra::plataforma::CapturaAudio {
public:
    Inicio iniciar() override {
        m_dispositivo = std::make_unique<QBuffer>();
        m_dispositivo->open(QIODevice::ReadOnly);
        return Inicio::Iniciada;
    }
    QIODevice* dispositivo() const override { return m_dispositivo.get(); }
    int taxaAmostragem() const override { return 24000; }
    void parar() override { m_dispositivo.reset(); }

private:
    std::unique_ptr<QBuffer> m_dispositivo;
};

class DitadoAoVivo {
public:
    explicit DitadoAoVivo(CConfiguracaoGlobal* c) : m_nuvem(ServidorHttpTeste::Protocolo::Https) {
        c->gravarValor(QStringLiteral("chaveAplicativo"), QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), m_nuvem.base(), false);
        m_nuvem.roteiro("/api/v1/ChaveIntegracao/Lista",
                        RespostaRoteiro::json(200, R"({"OpenAIApiKey":"sk-teste-janela-3f9c"})"));
        ozra::web::esquecerConfiguracaoRemota();
        prepararAcessoNuvem();
        c->gravarValor(QStringLiteral("EnderecoServicoIA"), servidor.base(), false);
        prepararServicosFala();
        definirCapturaAudioContinua([](const QAudioDeviceInfo&) -> std::unique_ptr<ozra::plataforma::CapturaAudio> {
            return std::make_unique<CapturaSilenciosa>();
        });
        definirDispositivosEntradaAudio([] {
            return DispositivosEntradaAudio{{QStringLiteral("Entrada de teste")}, QStringLiteral("Entrada de teste")};
        });
    }
    ~DitadoAoVivo() {
        // Stopped runs close their sockets before the servers go.
        QElapsedTimer t;
        t.start();
        while (!QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty() && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::msleep(1);
        }
        definirCapturaAudioContinua(nullptr);
        definirDispositivosEntradaAudio(nullptr);
        ozra::web::esquecerConfiguracaoRemota();
    }

private:
    ConfiancaCertificadoTeste m_confianca;
    ServidorHttpTeste m_nuvem;

public:
    ServidorRealtimeTeste servidor;
};

}  // namespace ozra::teste

#pragma once
// Live dictation for a test that drives the spoken-report session through a
// window: the cloud (the HTTPS test server) gives the speech key, the
// scripted realtime server stands for the transcription service, the
// capture seam hands the client an input that is silent until the test
// pushes PCM into it (`CapturaEmpurrada::atual()`), and the device seam one
// named input, so a capture starts as it does with a microphone and a
// connection, and pauses without touching the sound server.

#include "app/CConfiguracaoGlobal.h"
#include "platform/CapturaAudio.h"
#include "support/CapturaEmpurrada.h"
#include "support/ServidorHttpTeste.h"
#include "support/ServidorRealtimeTeste.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/ReconhecimentoFala.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <QCoreApplication>

#include <memory>

namespace ozra::teste {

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
            return std::make_unique<CapturaEmpurrada>();
        });
        definirDispositivosEntradaAudio([] {
            return DispositivosEntradaAudio{{QStringLiteral("Entrada de teste")}, QStringLiteral("Entrada de teste")};
        });
    }
    ~DitadoAoVivo() {
        // Stopped runs close their sockets before the servers go.
        esperarAte([] { return QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty(); }, 5000);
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

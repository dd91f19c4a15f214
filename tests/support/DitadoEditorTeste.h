#pragma once
// What the tests of the editor's dictation share: the AI provider played by
// one HTTP test server on 127.0.0.1 (its realtime transcription as a
// WebSocket on "/v1/realtime", its chat completions on
// "/v1/chat/completions"), the key given by the test cloud's remote
// settings, a capture the test pushes PCM into, and a stand-in for the
// document editor that records the controller's signals in order and keeps
// the text they build.

#include "app/CConfiguracaoGlobal.h"
#include "platform/CapturaAudio.h"
#include "support/CapturaEmpurrada.h"
#include "support/ServidorHttpTeste.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/ReconhecimentoFala.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <cstring>
#include <functional>
#include <memory>

namespace ozra::teste {

inline bool esperarDitado(const std::function<bool()>& f, int limiteMs = 10000) {
    return esperarAte(f, limiteMs);
}

/// The AI provider and the cloud that gives its key, for one test.
struct ProvedorIATeste {
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste nuvem{ServidorHttpTeste::Protocolo::Https};
    ServidorHttpTeste ia;
    static constexpr const char* chave() { return "sk-teste-ditado-editor-2b9c4d"; }

    ProvedorIATeste() {
        ia.aceitarWebSocket("/v1/realtime");
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->gravarValor(QStringLiteral("chaveAplicativo"), QStringLiteral("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d"), true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        c->gravarValor(QStringLiteral("EnderecoServicoIA"), ia.base(), false);
        darChave(chave());
        definirCapturaAudioContinua([](const QAudioDeviceInfo&) -> std::unique_ptr<ozra::plataforma::CapturaAudio> {
            return std::make_unique<CapturaEmpurrada>();
        });
    }
    ~ProvedorIATeste() {
        definirCapturaAudioContinua(nullptr);
        esperarDitado([] { return QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty(); }, 3000);
        ozra::web::esquecerConfiguracaoRemota();
    }
    void darChave(const QString& k) {
        nuvem.roteiro("/api/v1/ChaveIntegracao/Lista",
                      RespostaRoteiro::json(200, QByteArray(R"({"OpenAIApiKey":")") + k.toUtf8() + R"("})"));
        ozra::web::esquecerConfiguracaoRemota();
        prepararAcessoNuvem();
        prepararServicosFala();
    }
    /// The session.update frames the recogniser sent.
    QList<QJsonObject> configuracoes() const {
        QList<QJsonObject> r;
        for (const auto& m : ia.mensagensWebSocket()) {
            const QJsonObject o = QJsonDocument::fromJson(m.second).object();
            if (o.value(QStringLiteral("type")).toString() == QLatin1String("session.update")) r << o;
        }
        return r;
    }
    int quadros(const char* tipo) const {
        int n = 0;
        for (const auto& m : ia.mensagensWebSocket())
            if (QJsonDocument::fromJson(m.second).object().value(QStringLiteral("type")).toString() ==
                QLatin1String(tipo))
                ++n;
        return n;
    }
    /// Waits for the `n`-th run's configuration and confirms it.
    bool confirmar(int n = 1) {
        if (!esperarDitado([&] { return configuracoes().size() >= n; })) return false;
        return ia.enviarWebSocket("/v1/realtime", R"({"type":"session.updated"})") > 0;
    }
    void completo(const QString& item, const QString& texto) {
        ia.enviarWebSocket(
            "/v1/realtime",
            QJsonDocument(QJsonObject{{QStringLiteral("type"),
                                       QStringLiteral("conversation.item.input_audio_transcription.completed")},
                                      {QStringLiteral("item_id"), item},
                                      {QStringLiteral("transcript"), texto}})
                .toJson(QJsonDocument::Compact));
    }
    /// The user content of each chat-completions request, in order.
    QStringList frasesEnviadas() const {
        QStringList r;
        for (const PedidoHttp& p : ia.pedidos("/v1/chat/completions")) r << fraseDoPedido(p);
        return r;
    }
    /// The recognition hints of the `n`-th run's configuration.
    QJsonArray dicas(int n = 0) const {
        return configuracoes()
            .value(n)
            .value(QStringLiteral("session"))
            .toObject()
            .value(QStringLiteral("audio"))
            .toObject()
            .value(QStringLiteral("input"))
            .toObject()
            .value(QStringLiteral("transcription"))
            .toObject()
            .value(QStringLiteral("keywords"))
            .toArray();
    }
    /// The corrector's answer to `p`: its phrase with `errado` replaced by
    /// `certo`, streamed in three pieces.
    static RespostaRoteiro correcaoTrocando(const PedidoHttp& p, const QString& errado, const QString& certo) {
        QString frase = fraseDoPedido(p);
        frase.replace(errado, certo);
        return RespostaRoteiro::gotejar(
            QJsonDocument(QJsonObject{{QStringLiteral("choices"),
                                       QJsonArray{QJsonObject{{QStringLiteral("message"),
                                                               QJsonObject{{QStringLiteral("content"), frase}}}}}}})
                .toJson(QJsonDocument::Compact),
            3, 20);
    }
    /// The phrase (the user content) of one chat-completions request.
    static QString fraseDoPedido(const PedidoHttp& p) {
        return QJsonDocument::fromJson(p.corpo)
            .object()
            .value(QStringLiteral("messages"))
            .toArray()
            .at(1)
            .toObject()
            .value(QStringLiteral("content"))
            .toString();
    }
};

/// The document editor as the controller sees it: the five slots the editor
/// connects, each recorded in order, and the text they make (a correction
/// replaces the last place of its original).
class EditorDitadoTeste : public QWidget {
public:
    QStringList eventos;
    QString texto;

    /// Connects `c` as the document editor does (its error stays unconnected).
    template <class Controlador>
    void ligar(Controlador* c) {
        QObject::connect(c, &Controlador::phraseRecognized, this, &EditorDitadoTeste::insertText);
        QObject::connect(c, &Controlador::partialResultChanged, this, &EditorDitadoTeste::updatePartialText);
        QObject::connect(c, &Controlador::paragraphBreakRequested, this, &EditorDitadoTeste::insertParagraphBreak);
        QObject::connect(c, &Controlador::listeningChanged, this, &EditorDitadoTeste::setVoiceDictationListening);
        QObject::connect(c, &Controlador::correctionReady, this, &EditorDitadoTeste::applyDictationCorrection);
    }
    void insertText(const QString& t) {
        eventos << QStringLiteral("texto:") + t;
        texto += t;
    }
    void updatePartialText(const QString& t) { eventos << QStringLiteral("parcial:") + t; }
    void insertParagraphBreak() {
        eventos << QStringLiteral("paragrafo");
        texto += QLatin1Char('\n');
    }
    void setVoiceDictationListening(bool ouvindo) {
        eventos << (ouvindo ? QStringLiteral("ouvindo") : QStringLiteral("parado"));
    }
    void applyDictationCorrection(const QString& original, const QString& corrigido) {
        eventos << QStringLiteral("correcao:") + original + QStringLiteral("=>") + corrigido;
        const int i = texto.lastIndexOf(original);
        if (i >= 0) texto.replace(i, original.size(), corrigido);
    }
};

}  // namespace ozra::teste

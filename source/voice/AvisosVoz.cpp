/*
 * Composes messages from translated templates, filled where needed with the service's name and a
 * detail in parentheses. Failures to connect, lost connections and timeouts end in the same advice
 * to check the internet, while a missing or refused key ends by pointing to the setting, with
 * wording taken from chaves_servico. Nothing is shown or logged here. statusHttpDoErro goes the
 * other way and reads a status code out of an error text.
 */
#include "voice/AvisosVoz.h"

#include "app/Traducao.h"

#include <QRegularExpression>

namespace avisos_voz {

namespace {
// Both names are masculine in Portuguese and carry no article, because the templates supply "O",
// "do" or "ao" before them. Any value other than Fala is named as the AI service.
QString nomeServico(Servico s) {
    return s == Servico::Fala ? textoIdioma(QStringLiteral("serviço de fala"), QStringLiteral("speech service"))
                              : textoIdioma(QStringLiteral("serviço de IA"), QStringLiteral("AI service"));
}

/// " (detalhe)", or nothing; put in with the other arguments in one call,
/// so that a "%1" in a service's message stays as it came.
QString entreParenteses(const QString& detalhe) {
    // simplified() trims and turns line breaks and runs of blanks into single spaces, so a
    // multi-line answer fits in the sentence and a blank one leaves no empty parentheses. The
    // leading space belongs to the result, so templates put nothing before its placeholder.
    const QString d = detalhe.simplified();
    return d.isEmpty() ? QString() : QStringLiteral(" (") + d + QLatin1Char(')');
}

QString verifiqueInternet() {
    return textoIdioma(QStringLiteral("Verifique a conexão com a internet e tente de novo."),
                       QStringLiteral("Check the internet connection and try again."));
}
}  // namespace

QString semChave(Servico s) {
    return textoIdioma(QStringLiteral("Nenhuma chave do %1 está configurada."),
                       QStringLiteral("No %1 key is configured."))
               .arg(nomeServico(s)) +
           QLatin1Char(' ') + chaves_servico::pedidoConfigurar(s);
}

QString chaveRecusada(Servico s, const QString& detalhe) {
    // Each arg() call fills its own template before the pieces are joined, so the service's detail
    // is never searched for the second sentence's placeholders.
    return textoIdioma(QStringLiteral("O %1 recusou a chave%2."), QStringLiteral("The %1 refused the key%2."))
               .arg(nomeServico(s), entreParenteses(detalhe)) +
           QLatin1Char(' ') +
           textoIdioma(QStringLiteral("Confira \"%1\" em %2."), QStringLiteral("Check \"%1\" in %2."))
               .arg(chaves_servico::rotulo(s), chaves_servico::ondeConfigurar());
}

QString semMicrofone() {
    return textoIdioma(QStringLiteral("Nenhum microfone disponível. Conecte um microfone e escolha-o como entrada de "
                                      "som do sistema."),
                       QStringLiteral("No microphone available. Connect a microphone and choose it as the system's "
                                      "sound input."));
}

QString microfoneFalhou(const QString& detalhe) {
    return textoIdioma(QStringLiteral("O microfone não pôde ser usado%1. Confira se está conectado e escolhido como "
                                      "entrada de som do sistema."),
                       QStringLiteral("The microphone could not be used%1. Check that it is connected and chosen as "
                                      "the system's sound input."))
        .arg(entreParenteses(detalhe));
}

QString semConexao(Servico s, const QString& detalhe) {
    return textoIdioma(QStringLiteral("Não foi possível conectar ao %1%2."),
                       QStringLiteral("Could not connect to the %1%2."))
               .arg(nomeServico(s), entreParenteses(detalhe)) +
           QLatin1Char(' ') + verifiqueInternet();
}

QString conexaoCaiu(Servico s) {
    return textoIdioma(QStringLiteral("A conexão com o %1 caiu."), QStringLiteral("The connection to the %1 was lost."))
               .arg(nomeServico(s)) +
           QLatin1Char(' ') + verifiqueInternet();
}

QString semResposta(Servico s) {
    return textoIdioma(QStringLiteral("O %1 não respondeu a tempo."), QStringLiteral("The %1 did not answer in time."))
               .arg(nomeServico(s)) +
           QLatin1Char(' ') + verifiqueInternet();
}

QString erroServico(Servico s, const QString& detalhe) {
    // With Fala and the detail "503 busy", the English text reads: The speech service answered
    // with an error (503 busy).
    return textoIdioma(QStringLiteral("O %1 respondeu com um erro%2."),
                       QStringLiteral("The %1 answered with an error%2."))
        .arg(nomeServico(s), entreParenteses(detalhe));
}

QString enderecoRecusado(Servico s, const QString& chaveEndereco) {
    return textoIdioma(QStringLiteral("O endereço do %1 foi recusado: só https (ou http local) recebe a chave. Confira "
                                      "a configuração \"%2\"."),
                       QStringLiteral("The %1's address was refused: only https (or local http) may receive the key. "
                                      "Check the setting \"%2\"."))
        .arg(nomeServico(s), chaveEndereco);
}

int statusHttpDoErro(const QString& texto) {
    // The word boundaries keep out digits inside longer numbers: "HTTP 401" gives 401, "4012"
    // gives no match. The first match from 400 to 599 wins.
    static const QRegularExpression numero(QStringLiteral("\\b([45]\\d\\d)\\b"));
    const QRegularExpressionMatch m = numero.match(texto);
    if (m.hasMatch()) return m.captured(1).toInt();
    // The words are tried only when no number was found, for texts that carry just the reason
    // phrase.
    if (texto.contains(QLatin1String("Unauthorized"), Qt::CaseInsensitive)) return 401;
    if (texto.contains(QLatin1String("Forbidden"), Qt::CaseInsensitive)) return 403;
    return 0;
}

}  // namespace avisos_voz

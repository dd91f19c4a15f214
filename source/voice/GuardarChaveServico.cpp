// ozra-guardar-chave <OpenAIApiKey|AzureSpeechKey>: stores the key given on
// standard input in the desktop keyring.
//   printf '%s\n' "$CHAVE" | ozra-guardar-chave AzureSpeechKey
#include "voice/GravacaoChaveServico.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: ozra-guardar-chave OpenAIApiKey|AzureSpeechKey  (the key on standard input)\n", stderr);
        return 2;
    }
    return gravarChaveServico(args.at(1), stdin, stdout);
}

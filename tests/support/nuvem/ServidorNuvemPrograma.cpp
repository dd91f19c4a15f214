// servidor-nuvem-teste --porta N: the test cloud with its example data on
// 127.0.0.1, plain HTTP, for a hand run of the cloud workstation (the
// setting "EnderecoNuvem" = http://127.0.0.1:N). The storage service listens
// on N + 1 and the redirect target on N + 2. Ends with Ctrl+C.
#include "support/nuvem/ServidorNuvemTeste.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int i = args.indexOf(QStringLiteral("--porta"));
    bool ok = false;
    const int porta = i >= 0 ? args.value(i + 1).toInt(&ok) : 0;
    if (!ok || porta <= 0 || porta > 65533) {
        std::fprintf(stderr, "uso: servidor-nuvem-teste --porta N (1..65533)\n");
        return 2;
    }
    ozra::teste::ServidorNuvemTeste nuvem(ozra::teste::ServidorHttpTeste::Protocolo::Http, static_cast<quint16>(porta));
    if (!nuvem.ouvindo()) {
        std::fprintf(stderr, "servidor-nuvem-teste: a porta %d (ou %d, %d) esta ocupada\n", porta, porta + 1,
                     porta + 2);
        return 1;
    }
    nuvem.carregarExemplo();
    std::printf("nuvem de teste em %s (arquivos em %s)\n", qPrintable(nuvem.base()),
                qPrintable(nuvem.baseArmazenamento()));
    std::printf("contas: dentista@clinica.test / senha-dentista; primeiro@clinica.test / senha-provisoria\n");
    std::fflush(stdout);
    return app.exec();
}

/*
 * Checks the name, reads one line of input and hands it to the vault, answering with one line of
 * text and a code: 0 stored, 1 the vault refused, 2 rejected before reaching it.
 */
#include "voice/GravacaoChaveServico.h"

#include "app/CofreSenhas.h"

#include <QByteArray>

namespace {
void escrever(std::FILE* saida, const QString& linha) {
    std::fputs(linha.toUtf8().constData(), saida);
    std::fputc('\n', saida);
    std::fflush(saida);
}
}  // namespace

bool nomeChaveServicoValido(const QString& nome) {
    return nome == QLatin1String("OpenAIApiKey") || nome == QLatin1String("AzureSpeechKey");
}

int gravarChaveServico(const QString& nome, std::FILE* entrada, std::FILE* saida) {
    // Checked before the first read, so a wrong name consumes no input.
    if (!nomeChaveServicoValido(nome)) {
        escrever(saida, QStringLiteral("not stored: the key's name must be OpenAIApiKey or AzureSpeechKey"));
        return 2;
    }
    QByteArray linha;
    // c is an int so that EOF stays distinct from a 0xFF byte; whatever follows the newline stays
    // unread.
    for (int c; (c = std::fgetc(entrada)) != EOF && c != '\n';) {
        linha.append(char(c));
        // A key is a few dozen characters; a larger input is not one.
        if (linha.size() > 4096) {
            escrever(saida, QStringLiteral("not stored: the key is too long"));
            return 2;
        }
    }
    // Trimming also drops the carriage return of a CRLF line, and a line of blanks becomes empty.
    const QString chave = QString::fromUtf8(linha).trimmed();
    if (chave.isEmpty()) {
        escrever(saida, QStringLiteral("not stored: no key on standard input"));
        return 2;
    }
    QString erro;
    if (!cofre::gravar(nome, chave, &erro)) {
        escrever(saida, QStringLiteral("not stored: ") + (erro.isEmpty() ? QStringLiteral("no keyring") : erro));
        return 1;
    }
    escrever(saida, QStringLiteral("stored"));
    return 0;
}

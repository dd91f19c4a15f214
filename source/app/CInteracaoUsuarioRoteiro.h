#pragma once
// A scripted form of the user-interaction seam for runs without a person:
// every message is appended to a file as one JSON line ({"icone", "titulo",
// "texto", "botoes"}) and answered with its default button, or with the
// answers queued by responder().

#include "app/CInteracaoUsuario.h"

#include <QList>
#include <QString>

class CInteracaoUsuarioRoteiro : public CInteracaoUsuario {
public:
    /// `arquivo` may be empty: then messages are only kept in `mostradas`.
    explicit CInteracaoUsuarioRoteiro(const QString& arquivo = QString());
    int mostrar(const Mensagem& m) override;

    /// Answers the print dialog with `imprimirResposta` (no by default) and
    /// counts the questions.
    bool escolherImpressora(QPrinter& impressora) override;
    bool imprimirResposta = false;
    int impressoesPerguntadas = 0;

    /// Queues the answer to the next message (first in, first out).
    void responder(int botao) { m_respostas.append(botao); }

    QList<Mensagem> mostradas;

private:
    QString m_arquivo;
    QList<int> m_respostas;
};

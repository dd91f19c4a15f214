#pragma once
// One message of an appointment's group chat and its attachments, as the
// conversation cache stores them. The chat page reads them from the cloud's
// message pages; here they are plain values.

#include <QList>
#include <QString>
#include <QtGlobal>

/// One attachment of a file message.
struct SAnexoChat {
    qint64 idAnexo = 0;
    QString nomeArquivo;
    /// Without the dot.
    QString extensao;
    /// Bytes.
    qint64 tamanho = 0;
    /// Download address of the file.
    QString link;

    bool operator==(const SAnexoChat& o) const {
        return idAnexo == o.idAnexo && nomeArquivo == o.nomeArquivo && extensao == o.extensao && tamanho == o.tamanho &&
               link == o.link;
    }
};

/// One message; ids grow with time and order the conversation.
struct SMensagemChat {
    qint64 idMsg = 0;
    /// The signed-in user wrote it.
    bool minha = false;
    QString nome;
    QString texto;
    /// Display time, kept as the message holds it.
    QString hora;
    /// "file", "position", "audio"; anything else is a text message.
    QString tipo;
    QList<SAnexoChat> anexos;

    bool operator==(const SMensagemChat& o) const {
        return idMsg == o.idMsg && minha == o.minha && nome == o.nome && texto == o.texto && hora == o.hora &&
               tipo == o.tipo && anexos == o.anexos;
    }
};

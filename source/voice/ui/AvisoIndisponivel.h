#pragma once
// The notice a voice window shows while its part of the program is not in
// this version: a centred, wrapped, plain-text label.

#include <QLabel>
#include <QString>

/// A label named `nome` in `pai` holding `texto` as plain text.
inline QLabel* criarAvisoIndisponivel(QWidget* pai, const QString& nome, const QString& texto) {
    auto* aviso = new QLabel(pai);
    aviso->setObjectName(nome);
    aviso->setTextFormat(Qt::PlainText);
    aviso->setWordWrap(true);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setText(texto);
    return aviso;
}

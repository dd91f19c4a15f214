/*
 * Declares a stateless implementation of the interaction interface, in which every call opens its
 * own dialog and blocks until the user answers.
 */
#pragma once
// The windowed form of the user-interaction seam: QMessageBox, and the
// dialogs run modally (QDialog::exec, QFileDialog, QInputDialog).

#include "app/CInteracaoUsuario.h"

class CInteracaoUsuarioJanela : public CInteracaoUsuario {
public:
    int mostrar(const Mensagem& m) override;
    bool escolherImpressora(QPrinter& impressora) override;
    int executarDialogo(QDialog* dialogo) override;
    // An empty result from the path methods means the user cancelled.
    QString escolherArquivo(const PedidoArquivo& pedido) override;
    QStringList escolherArquivos(const PedidoArquivo& pedido) override;
    QString escolherArquivoSalvar(const PedidoArquivo& pedido) override;
    QString escolherPasta(QWidget* pai, const QString& titulo, const QString& inicio) override;
    // texto is written only on acceptance, which the return value reports.
    bool pedirTexto(const PedidoTexto& pedido, QString& texto) override;
    QAction* escolherMenu(QMenu* menu, const QPoint& ponto) override;
    bool escolherItem(const PedidoItem& pedido, QString& item) override;
};

#pragma once
// A scripted form of the user-interaction seam for runs without a person:
// every message is appended to a file as one JSON line ({"icone", "titulo",
// "texto", "botoes"}) and answered with its default button, or with the
// answers queued by responder().
//
// Dialog requests are kept in memory and answered from their own queues;
// with nothing queued a dialog is answered as cancelled (0, empty text),
// which is what closing it with its close box gives.

#include "app/CInteracaoUsuario.h"

#include <QList>
#include <QString>

#include <functional>

class CInteracaoUsuarioRoteiro : public CInteracaoUsuario {
public:
    /// Acts on a dialog the program runs (sets its controls, as a person
    /// would) and returns the dialog's result.
    using RespostaDialogo = std::function<int(QDialog*)>;
    /// Chooses an entry of a menu the program pops up (null: none).
    using RespostaMenu = std::function<QAction*(QMenu*)>;

    struct RespostaTexto {
        bool aceito = false;
        QString texto;
    };

    struct PedidoPasta {
        QWidget* pai = nullptr;
        QString titulo;
        QString inicio;
    };

    /// `arquivo` may be empty: then messages are only kept in `mostradas`.
    explicit CInteracaoUsuarioRoteiro(const QString& arquivo = QString());
    int mostrar(const Mensagem& m) override;
    int executarDialogo(QDialog* dialogo) override;
    QString escolherArquivo(const PedidoArquivo& pedido) override;
    /// The next queued list of files (responderArquivos), else the one file
    /// of escolherArquivo.
    QStringList escolherArquivos(const PedidoArquivo& pedido) override;
    QString escolherPasta(QWidget* pai, const QString& titulo, const QString& inicio) override;
    /// Answered from the same queue as escolherArquivo; the request is kept
    /// in `arquivosSalvarPedidos`.
    QString escolherArquivoSalvar(const PedidoArquivo& pedido) override;
    bool pedirTexto(const PedidoTexto& pedido, QString& texto) override;
    /// Keeps the point and answers from the queue; none queued: nothing chosen.
    QAction* escolherMenu(QMenu* menu, const QPoint& ponto) override;
    /// Keeps the request and answers from its queue; none queued: cancelled.
    bool escolherItem(const PedidoItem& pedido, QString& item) override;

    /// Answers the print dialog with `imprimirResposta` (no by default) and
    /// counts the questions.
    bool escolherImpressora(QPrinter& impressora) override;
    bool imprimirResposta = false;
    int impressoesPerguntadas = 0;

    /// Queues the answer to the next message (first in, first out).
    void responder(int botao) { m_respostas.append(botao); }
    /// Queues the handling of the next modal dialog.
    void responderDialogo(RespostaDialogo r) { m_dialogos.append(std::move(r)); }
    /// Queues the path given to the next file (or folder) request; empty
    /// text answers as cancelled.
    void responderArquivo(const QString& caminho) { m_arquivos.append(caminho); }
    void responderPasta(const QString& caminho) { m_pastas.append(caminho); }
    /// Queues the files given to the next multi-file request.
    void responderArquivos(const QStringList& caminhos) { m_listasArquivos.append(caminhos); }
    /// Queues the answer to the next text request.
    void responderTexto(bool aceito, const QString& texto) { m_textos.append({aceito, texto}); }
    /// Queues the choice in the next menu popped up.
    void responderMenu(RespostaMenu r) { m_menus.append(std::move(r)); }
    /// Queues the answer to the next item request (not accepted: cancelled).
    void responderItem(bool aceito, const QString& item) { m_itens.append({aceito, item}); }

    QList<Mensagem> mostradas;
    /// How many modal dialogs were run, and the requests, in order.
    int dialogosExecutados = 0;
    QList<PedidoArquivo> arquivosPedidos;
    QList<PedidoArquivo> arquivosSalvarPedidos;
    QList<PedidoPasta> pastasPedidas;
    QList<PedidoTexto> textosPedidos;
    /// Where each menu was popped up, in order.
    QList<QPoint> menusPedidos;
    QList<PedidoItem> itensPedidos;

private:
    QString m_arquivo;
    QList<int> m_respostas;
    QList<RespostaDialogo> m_dialogos;
    QStringList m_arquivos;
    QList<QStringList> m_listasArquivos;
    QStringList m_pastas;
    QList<RespostaTexto> m_textos;
    QList<RespostaMenu> m_menus;
    QList<RespostaTexto> m_itens;
};

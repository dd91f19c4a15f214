#pragma once
// The one seam through which the program asks the user something or tells
// the user something in a modal box.
//
// The windowed program installs the implementation that shows QMessageBox
// (app/ui); tests install a scripted one (tests/support), so no test ever
// waits on a person. Without an implementation installed, a message is
// written to the log and answered with its default button.

#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QWidget;

class QPrinter;

class CInteracaoUsuario {
public:
    enum class Icone { Informacao, Aviso, Critico, Pergunta };
    /// Button values; the same numbers as QMessageBox::StandardButton.
    enum Botao : int {
        Nenhum = 0x00000000,
        Ok = 0x00000400,
        Salvar = 0x00000800,
        Abrir = 0x00002000,
        Sim = 0x00004000,
        Nao = 0x00010000,
        Cancelar = 0x00400000,
        Descartar = 0x00800000,
    };

    struct Mensagem {
        Icone icone = Icone::Informacao;
        QString titulo;
        QString texto;
        int botoes = Ok;  ///< OR of Botao values
        int padrao = Ok;  ///< the default button
    };

    /// A request for one existing file to open.
    struct PedidoArquivo {
        QWidget* pai = nullptr;
        QString titulo;
        QString pasta;        ///< the folder shown first
        QStringList filtros;  ///< Qt name filters, e.g. "Images (*.png *.jpg)"; empty: every file
    };

    /// A request for one line of text.
    struct PedidoTexto {
        QWidget* pai = nullptr;
        QString titulo;
        QString rotulo;
        QString proposto;    ///< the text offered for editing
        bool senha = false;  ///< the typed text is not shown (a password)
    };

    virtual ~CInteracaoUsuario();
    /// Shows the message and waits for the answer; returns the button chosen.
    virtual int mostrar(const Mensagem& m) = 0;
    /// The system print dialog for `impressora`: true when the user chose to
    /// print (the printer then holds the choices). Without windows there is
    /// no one to ask: the default answers no.
    virtual bool escolherImpressora(QPrinter& impressora);

    /// Runs a modal dialog the program has built and returns its result
    /// (QDialog::Accepted, QDialog::Rejected or the value given to done()).
    /// This base form shows nothing and answers 0, as a dialog closed with
    /// its close box.
    virtual int executarDialogo(QDialog* dialogo);
    /// The existing file the user picks; empty when cancelled. Base: empty.
    virtual QString escolherArquivo(const PedidoArquivo& pedido);
    /// The existing files the user picks, in order; empty when cancelled.
    /// Base: the one file of escolherArquivo.
    virtual QStringList escolherArquivos(const PedidoArquivo& pedido);
    /// The file name the user gives to save to (it need not exist); empty
    /// when cancelled. Base: empty.
    virtual QString escolherArquivoSalvar(const PedidoArquivo& pedido);
    /// The existing folder the user picks; empty when cancelled. Base: empty.
    virtual QString escolherPasta(QWidget* pai, const QString& titulo, const QString& inicio);
    /// The text the user typed, in `texto`; false when cancelled. Base: false.
    virtual bool pedirTexto(const PedidoTexto& pedido, QString& texto);
    /// Pops `menu` up at the global point and returns the entry chosen;
    /// null when none was. Base: shows nothing, null.
    virtual QAction* escolherMenu(QMenu* menu, const QPoint& ponto);

    /// A request to pick one text of a list (a combo of `itens` under
    /// `rotulo`), `atual` preselected (clamped into the list).
    struct PedidoItem {
        QWidget* pai = nullptr;
        QString titulo;
        QString rotulo;
        QStringList itens;
        int atual = 0;
        bool editavel = false;  ///< the user may type a text of his own
    };
    /// The item the user chose, in `item`; false when cancelled. Base: false.
    virtual bool escolherItem(const PedidoItem& pedido, QString& item);

    /// The implementation in use; null until one is installed.
    static CInteracaoUsuario* atual();
    /// Installs `impl` (not owned) and returns the one it replaces.
    static CInteracaoUsuario* instalar(CInteracaoUsuario* impl);
};

/// The print dialog through the installed implementation (no: without one).
bool escolherImpressora(QPrinter& impressora);
/// Shows `m` through the installed implementation.
int mostrarMensagem(const CInteracaoUsuario::Mensagem& m);
/// The dialog requests through the installed implementation. Without one
/// they are written to the log and answered as cancelled.
int executarDialogo(QDialog* dialogo);
QString escolherArquivoUsuario(const CInteracaoUsuario::PedidoArquivo& pedido);
QStringList escolherArquivosUsuario(const CInteracaoUsuario::PedidoArquivo& pedido);
QString escolherArquivoSalvarUsuario(const CInteracaoUsuario::PedidoArquivo& pedido);
QString escolherPastaUsuario(QWidget* pai, const QString& titulo, const QString& inicio);
bool pedirTextoUsuario(const CInteracaoUsuario::PedidoTexto& pedido, QString& texto);
QAction* escolherMenuUsuario(QMenu* menu, const QPoint& ponto);
/// A one-button message box of the given icon, titled with the
/// application's display name when `titulo` is empty.
void mostrarAviso(CInteracaoUsuario::Icone icone, const QString& texto, const QString& titulo = QString());
/// A Yes/No question, titled as mostrarAviso; true when Yes was chosen.
/// `padraoSim`: Yes is the default button (else No).
bool perguntarSimNao(const QString& texto, bool padraoSim, const QString& titulo = QString());

/// The translated warning: `traduzirChave` of the key (placeholder %0 = the
/// argument) when the key is not empty, else the default text as it stands.
void avisoTraduzido(const QString& textoPadrao, const QString& chave, const QString& argumento);

/// The item request through the installed implementation; without one it is
/// logged and answered as cancelled.
bool escolherItemUsuario(const CInteracaoUsuario::PedidoItem& pedido, QString& item);

/*
 * Passes dialogs, menus, file choices and messages to the installed interface object, so that the
 * calling code also runs without a window. The free functions look at g_atual: when it is set they
 * forward the request, otherwise they log it and answer as if the user had cancelled, or with a
 * message's default button. The member functions here give the same kind of cancelled answer for
 * an implementation that does not replace them. g_atual is a plain pointer without a lock, so
 * installing and asking must not overlap on different threads.
 */
#include "app/CInteracaoUsuario.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
// Not owned: nothing here deletes it, so the object must be uninstalled before it is destroyed.
CInteracaoUsuario* g_atual = nullptr;
}

CInteracaoUsuario::~CInteracaoUsuario() = default;

bool CInteracaoUsuario::escolherImpressora(QPrinter&) {
    gravarLog(QStringLiteral("[OzraDxViewer] Impressao sem janela: nao impresso"));
    return false;
}

CInteracaoUsuario* CInteracaoUsuario::atual() {
    return g_atual;
}

// Returns the previous object so that a temporary replacement can put it back with a second call.
// Null uninstalls, after which requests are logged and get the answers for running without a
// window.
CInteracaoUsuario* CInteracaoUsuario::instalar(CInteracaoUsuario* impl) {
    CInteracaoUsuario* antigo = g_atual;
    g_atual = impl;
    return antigo;
}

bool escolherImpressora(QPrinter& impressora) {
    if (g_atual) return g_atual->escolherImpressora(impressora);
    gravarLog(QStringLiteral("[OzraDxViewer] Impressao sem janela: nao impresso"));
    return false;
}

int CInteracaoUsuario::executarDialogo(QDialog*) {
    return 0;
}

QString CInteracaoUsuario::escolherArquivo(const PedidoArquivo&) {
    return QString();
}

// Builds on the single choice, so an implementation that offers only escolherArquivo still yields
// a list of one file. A cancelled choice gives an empty list, not a list with one empty name.
QStringList CInteracaoUsuario::escolherArquivos(const PedidoArquivo& pedido) {
    const QString arquivo = escolherArquivo(pedido);
    return arquivo.isEmpty() ? QStringList() : QStringList{arquivo};
}

QString CInteracaoUsuario::escolherArquivoSalvar(const PedidoArquivo&) {
    return QString();
}

QString CInteracaoUsuario::escolherPasta(QWidget*, const QString&, const QString&) {
    return QString();
}

bool CInteracaoUsuario::pedirTexto(const PedidoTexto&, QString&) {
    return false;
}

QAction* CInteracaoUsuario::escolherMenu(QMenu*, const QPoint&) {
    return nullptr;
}

// Null means that nothing was chosen, so callers must test the result before comparing or using
// it.
QAction* escolherMenuUsuario(QMenu* menu, const QPoint& ponto) {
    if (!menu) return nullptr;
    if (g_atual) return g_atual->escolherMenu(menu, ponto);
    gravarLog(QStringLiteral("[OzraDxViewer] Menu sem janela: nada escolhido"));
    return nullptr;
}

int executarDialogo(QDialog* dialogo) {
    if (!dialogo) return 0;
    if (g_atual) return g_atual->executarDialogo(dialogo);
    gravarLog(QStringLiteral("[OzraDxViewer] Dialogo sem janela: cancelado"));
    // 0 is the value of QDialog::Rejected, so callers take the cancel path.
    return 0;
}

QString escolherArquivoUsuario(const CInteracaoUsuario::PedidoArquivo& pedido) {
    if (g_atual) return g_atual->escolherArquivo(pedido);
    gravarLog(QStringLiteral("[OzraDxViewer] Escolha de arquivo sem janela: %1").arg(pedido.titulo));
    return QString();
}

QStringList escolherArquivosUsuario(const CInteracaoUsuario::PedidoArquivo& pedido) {
    if (g_atual) return g_atual->escolherArquivos(pedido);
    gravarLog(QStringLiteral("[OzraDxViewer] Escolha de arquivos sem janela: %1").arg(pedido.titulo));
    return QStringList();
}

QString escolherArquivoSalvarUsuario(const CInteracaoUsuario::PedidoArquivo& pedido) {
    if (g_atual) return g_atual->escolherArquivoSalvar(pedido);
    gravarLog(QStringLiteral("[OzraDxViewer] Escolha de arquivo para gravar sem janela: %1").arg(pedido.titulo));
    return QString();
}

QString escolherPastaUsuario(QWidget* pai, const QString& titulo, const QString& inicio) {
    if (g_atual) return g_atual->escolherPasta(pai, titulo, inicio);
    gravarLog(QStringLiteral("[OzraDxViewer] Escolha de pasta sem janela: %1").arg(titulo));
    return QString();
}

// Without a window `texto` is left as it came in, so the caller must go by the returned bool and
// not by the text.
bool pedirTextoUsuario(const CInteracaoUsuario::PedidoTexto& pedido, QString& texto) {
    if (g_atual) return g_atual->pedirTexto(pedido, texto);
    gravarLog(QStringLiteral("[OzraDxViewer] Pedido de texto sem janela: %1").arg(pedido.titulo));
    return false;
}

// Without a window the answer is m.padrao, so the default button must be one whose action is
// acceptable when nobody has seen the question.
int mostrarMensagem(const CInteracaoUsuario::Mensagem& m) {
    if (g_atual) return g_atual->mostrar(m);
    gravarLog(QStringLiteral("[OzraDxViewer] Mensagem sem janela: %1 - %2").arg(m.titulo, m.texto));
    return m.padrao;
}

void mostrarAviso(CInteracaoUsuario::Icone icone, const QString& texto, const QString& titulo) {
    CInteracaoUsuario::Mensagem m;
    m.icone = icone;
    m.titulo = titulo.isEmpty() ? QCoreApplication::applicationName() : titulo;
    m.texto = texto;
    mostrarMensagem(m);
}

// Any result other than Sim counts as no. Without a window the answer is padraoSim itself.
bool perguntarSimNao(const QString& texto, bool padraoSim, const QString& titulo) {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = titulo.isEmpty() ? QCoreApplication::applicationName() : titulo;
    m.texto = texto;
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    m.padrao = padraoSim ? CInteracaoUsuario::Sim : CInteracaoUsuario::Nao;
    return mostrarMensagem(m) == CInteracaoUsuario::Sim;
}

// With an empty key the text is shown exactly as given and `argumento` is ignored. A text such as
// "a%20b" therefore keeps its percent sign and digits.
void avisoTraduzido(const QString& textoPadrao, const QString& chave, const QString& argumento) {
    QString texto = textoPadrao;
    if (!chave.isEmpty()) {
        texto = traduzirChave(configuracaoGlobal()->listaTraducao(), chave, textoPadrao, QString());
        static const QRegularExpression marcador(QStringLiteral("%\\d"));
        // arg() prints a warning when the text has no place marker, and a translation may lack
        // one, so it is called only when "%" and a digit are present. "Falha: %1" with "x" gives
        // "Falha: x".
        if (texto.contains(marcador)) texto = texto.arg(argumento);
    }
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto);
}

bool CInteracaoUsuario::escolherItem(const PedidoItem&, QString&) {
    return false;
}

// As with pedirTextoUsuario, `item` keeps its value when no window is there to ask.
bool escolherItemUsuario(const CInteracaoUsuario::PedidoItem& pedido, QString& item) {
    if (g_atual) return g_atual->escolherItem(pedido, item);
    gravarLog(QStringLiteral("[OzraDxViewer] Escolha de item sem janela: %1").arg(pedido.titulo));
    return false;
}

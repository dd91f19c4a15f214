#include "app/CInteracaoUsuarioRoteiro.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

CInteracaoUsuarioRoteiro::CInteracaoUsuarioRoteiro(const QString& arquivo) : m_arquivo(arquivo) {}

bool CInteracaoUsuarioRoteiro::escolherImpressora(QPrinter&) {
    ++impressoesPerguntadas;
    return imprimirResposta;
}

int CInteracaoUsuarioRoteiro::mostrar(const Mensagem& m) {
    mostradas.append(m);
    if (!m_arquivo.isEmpty()) {
        static const char* const nomes[] = {"informacao", "aviso", "critico", "pergunta"};
        QJsonObject o;
        o.insert(QStringLiteral("icone"), QString::fromLatin1(nomes[static_cast<int>(m.icone)]));
        o.insert(QStringLiteral("titulo"), m.titulo);
        o.insert(QStringLiteral("texto"), m.texto);
        o.insert(QStringLiteral("botoes"), m.botoes);
        QFile f(m_arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    }
    return m_respostas.isEmpty() ? m.padrao : m_respostas.takeFirst();
}

int CInteracaoUsuarioRoteiro::executarDialogo(QDialog* dialogo) {
    ++dialogosExecutados;
    if (m_dialogos.isEmpty()) return 0;
    const RespostaDialogo r = m_dialogos.takeFirst();
    return r ? r(dialogo) : 0;
}

QAction* CInteracaoUsuarioRoteiro::escolherMenu(QMenu* menu, const QPoint& ponto) {
    menusPedidos.append(ponto);
    if (m_menus.isEmpty()) return nullptr;
    const RespostaMenu r = m_menus.takeFirst();
    return r ? r(menu) : nullptr;
}

QString CInteracaoUsuarioRoteiro::escolherArquivo(const PedidoArquivo& pedido) {
    arquivosPedidos.append(pedido);
    return m_arquivos.isEmpty() ? QString() : m_arquivos.takeFirst();
}

QStringList CInteracaoUsuarioRoteiro::escolherArquivos(const PedidoArquivo& pedido) {
    if (m_listasArquivos.isEmpty()) return CInteracaoUsuario::escolherArquivos(pedido);
    arquivosPedidos.append(pedido);
    return m_listasArquivos.takeFirst();
}

QString CInteracaoUsuarioRoteiro::escolherArquivoSalvar(const PedidoArquivo& pedido) {
    arquivosSalvarPedidos.append(pedido);
    return m_arquivos.isEmpty() ? QString() : m_arquivos.takeFirst();
}

QString CInteracaoUsuarioRoteiro::escolherPasta(QWidget* pai, const QString& titulo, const QString& inicio) {
    pastasPedidas.append({pai, titulo, inicio});
    return m_pastas.isEmpty() ? QString() : m_pastas.takeFirst();
}

bool CInteracaoUsuarioRoteiro::pedirTexto(const PedidoTexto& pedido, QString& texto) {
    textosPedidos.append(pedido);
    if (m_textos.isEmpty()) return false;
    const RespostaTexto r = m_textos.takeFirst();
    if (r.aceito) texto = r.texto;
    return r.aceito;
}

bool CInteracaoUsuarioRoteiro::escolherItem(const PedidoItem& pedido, QString& item) {
    itensPedidos.append(pedido);
    if (m_itens.isEmpty()) return false;
    const RespostaTexto r = m_itens.takeFirst();
    if (r.aceito) item = r.texto;
    return r.aceito;
}

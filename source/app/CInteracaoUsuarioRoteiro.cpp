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

/*
 * Builds an XML document as one growing string, with a stack of open element names giving the
 * nesting and the indentation. An opened element's tag is left without its closing bracket until
 * the next call shows whether it has content: a child completes it with ">", an immediate close
 * turns it into "/>". Value elements are written whole and never enter the stack; the number
 * methods format first and then go through texto. documento() must come last, since it empties the
 * stack and ends the root.
 */
#include "stores/CEscritorXmlNet.h"

#include "stores/ValoresXml.h"

CEscritorXmlNet::CEscritorXmlNet(const QString& raiz, bool atributosXsi) {
    m_texto = QStringLiteral("<?xml version=\"1.0\"?>\n<") + raiz;
    if (atributosXsi) m_texto += QStringLiteral(" xmlns:xsi=\"?\" xmlns:xsd=\"?\"");
    m_abertos.append(raiz);
    m_aberturaPendente = true;
}

// Depth is the stack size at the call, so abrir indents before pushing its name and fechar after
// popping; a child of the root gets 4 spaces.
void CEscritorXmlNet::recuo() {
    m_texto += QString(4 * m_abertos.size(), QLatin1Char(' '));
}

void CEscritorXmlNet::fecharAbertura() {
    if (!m_aberturaPendente) return;
    m_texto += QLatin1String(">\n");
    m_aberturaPendente = false;
}

void CEscritorXmlNet::abrir(const QString& nome) {
    fecharAbertura();
    recuo();
    m_texto += QLatin1Char('<') + nome;
    m_abertos.append(nome);
    m_aberturaPendente = true;
}

void CEscritorXmlNet::fechar() {
    if (m_abertos.size() <= 1) return;  // the root stays open until documento()
    const QString nome = m_abertos.takeLast();
    if (m_aberturaPendente) {
        m_texto += QLatin1String("/>\n");
        m_aberturaPendente = false;
        return;
    }
    recuo();
    m_texto += QLatin1String("</") + nome + QLatin1String(">\n");
}

void CEscritorXmlNet::texto(const QString& nome, const QString& valor) {
    fecharAbertura();
    recuo();
    if (valor.isEmpty()) {
        m_texto += QLatin1Char('<') + nome + QLatin1String("/>\n");
        return;
    }
    m_texto += QLatin1Char('<') + nome + QLatin1Char('>') + ozra::xml::escaparTexto(valor) + QLatin1String("</") +
               nome + QLatin1String(">\n");
}

void CEscritorXmlNet::inteiro(const QString& nome, qint64 valor) {
    texto(nome, ozra::xml::formatarInteiro(valor));
}
void CEscritorXmlNet::real(const QString& nome, double valor) {
    texto(nome, ozra::xml::formatarReal(valor));
}
void CEscritorXmlNet::real17(const QString& nome, double valor) {
    texto(nome, ozra::xml::formatarReal17(valor));
}
void CEscritorXmlNet::fixo(const QString& nome, double valor, int casas) {
    texto(nome, ozra::xml::formatarFixo(valor, casas));
}
void CEscritorXmlNet::flag(const QString& nome, bool valor) {
    texto(nome, ozra::xml::formatarFlag(valor));
}
void CEscritorXmlNet::vazio(const QString& nome) {
    texto(nome, QString());
}

QByteArray CEscritorXmlNet::documento() {
    while (m_abertos.size() > 1) fechar();
    if (!m_abertos.isEmpty()) {
        const QString raiz = m_abertos.takeLast();
        if (m_aberturaPendente) {
            m_texto += QLatin1String("/>\n");
            m_aberturaPendente = false;
        } else {
            m_texto += QLatin1String("</") + raiz + QLatin1String(">\n");
        }
    }
    // The line ends are changed in a copy: m_texto keeps bare line feeds, so a second call returns
    // the same bytes instead of doubling the carriage returns.
    QString t = m_texto;
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

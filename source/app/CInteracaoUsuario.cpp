#include "app/CInteracaoUsuario.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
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

void avisoTraduzido(const QString& textoPadrao, const QString& chave, const QString& argumento) {
    QString texto = textoPadrao;
    if (!chave.isEmpty()) {
        texto = traduzirChave(configuracaoGlobal()->listaTraducao(), chave, textoPadrao, QString());
        static const QRegularExpression marcador(QStringLiteral("%\\d"));
        if (texto.contains(marcador)) texto = texto.arg(argumento);
    }
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto);
}

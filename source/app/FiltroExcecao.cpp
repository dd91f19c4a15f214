/*
 * Puts crashes and fatal Qt messages into the program log by two separate paths. The crash path
 * prepares first: instalarFiltroExcecao copies the log path into a static buffer, so the signal
 * handler needs neither the settings object nor a QString when it formats its line into g_linha.
 * The message path runs as ordinary code, so it logs through gravarLog and then passes the message
 * to the handler saved in g_anterior.
 */
#include "app/FiltroExcecao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"

#include <QFile>

#include <cstdio>
#include <cstring>

using ozra::plataforma::BufferSinal;
using ozra::plataforma::InformacaoFalha;

namespace {
char g_caminhoLog[4096];
char g_linha[32 * 1024];
QtMessageHandler g_anterior = nullptr;

// Returns a pointer into caminho itself, so nothing is allocated: "/usr/lib/libx.so" gives
// "libx.so".
const char* nomeArquivo(const char* caminho) {
    const char* barra = std::strrchr(caminho, '/');
    return barra ? barra + 1 : caminho;
}
}  // namespace

bool instalarFiltroExcecao() {
    const QByteArray c = QFile::encodeName(configuracaoGlobal()->caminhoLog());
    // A path longer than 4095 bytes is cut, which keeps room for the terminating zero.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(c.size()), sizeof g_caminhoLog - 1);
    std::memcpy(g_caminhoLog, c.constData(), n);
    g_caminhoLog[n] = '\0';
    return ozra::plataforma::instalarTratadorSinais(&filtroExcecaoNaoTratada);
}

void formatarQuadroPilha(BufferSinal& t, int indice, std::uintptr_t endereco) {
    t.texto("\n    #");
    t.decimal(indice);
    t.texto(" ");
    ozra::plataforma::ModuloEndereco m;
    if (ozra::plataforma::moduloDoEndereco(endereco, m) && m.arquivo) {
        t.texto(nomeArquivo(m.arquivo));
        t.texto("+0x");
        // The offset from the load base stays the same wherever the module is loaded: address
        // 0x5001234 with base 0x5000000 prints 0x1234.
        t.hex(endereco - m.base);
        if (m.simbolo && m.inicioSimbolo) {
            t.texto(" ");
            // The cap keeps one very long mangled name from using up the line that all frames
            // share.
            t.texto(m.simbolo, std::min<std::size_t>(std::strlen(m.simbolo), 2000));
            t.texto("+0x");
            t.hex(endereco - m.inicioSimbolo);
        }
    } else {
        t.texto("?+0x0");
    }
}

void filtroExcecaoNaoTratada(const InformacaoFalha& info) {
    BufferSinal t(g_linha, sizeof g_linha - 2);
    ozra::plataforma::horaLocalSinal(t);
    t.texto("  ");
    if (!info.temContexto && info.codigo == 0) {
        t.texto("[CRASH] Excecao nao tratada (sem detalhes disponiveis)");
    } else {
        t.texto("[CRASH] Excecao nao tratada - codigo 0x");
        t.hex(info.codigo, 8);
        t.texto(" no endereco 0x");
        t.hex(info.endereco);
        // 0xc0000005 is the Windows code for an access violation, the one case where an access
        // kind and address are printed. Kind 8 is execution and 1 is writing; every other value
        // prints as a read.
        if (info.codigo == 0xc0000005u && info.detalheAcesso) {
            t.texto(" (");
            t.texto(info.tipoAcesso == 8 ? "execucao" : (info.tipoAcesso == 1 ? "escrita" : "leitura"));
            t.texto(" no endereco de memoria 0x");
            t.hex(info.enderecoAcessado);
            t.texto(")");
        }
        t.texto(" - pilha:");
        // The stack word takes number 0, so the walked frames move up by one: quadros[0] prints as
        // #1 and the last possible one, quadros[15], as #16.
        if (info.temContexto && info.palavraPilha != 0) {
            formatarQuadroPilha(t, 0, info.palavraPilha);
            for (int i = 0; i < info.numeroQuadros && i < 16; ++i) formatarQuadroPilha(t, i + 1, info.quadros[i]);
        }
    }
    t.texto("\r\n");
    ozra::plataforma::escreverArquivoSinal(g_caminhoLog, t.dados(), t.tamanho());
}

void instalarTratadorMensagens() {
    // Installed again (a second start in one process, as the tests make):
    // the handler it replaces is itself, which it would then call forever.
    const QtMessageHandler anterior = qInstallMessageHandler(&tratadorMensagens);
    if (anterior != &tratadorMensagens) g_anterior = anterior;
}

void tratadorMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
    // Logged before the chaining below, since the earlier handler may not return and Qt ends the
    // program after a fatal message.
    if (tipo == QtFatalMsg) {
        gravarLog(
            QStringLiteral("[CRASH] Falha fatal do Qt: %1 (%2:%3)")
                .arg(mensagem, QString::fromUtf8(contexto.file ? contexto.file : ""), QString::number(contexto.line)));
    }
    if (g_anterior) {
        g_anterior(tipo, contexto, mensagem);
    } else {
        // No handler before ours: keep the toolkit's own console output.
        const QByteArray s = qFormatLogMessage(tipo, contexto, mensagem).toLocal8Bit();
        std::fprintf(stderr, "%s\n", s.constData());
        std::fflush(stderr);
    }
}

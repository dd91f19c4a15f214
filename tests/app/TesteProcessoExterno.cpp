// The seams through which the program starts external programs and shows a
// file in the file manager: the real QProcess forms run a small script of
// the test's own; the file manager falls back to the desktop seam.
#include "app/AreaTrabalho.h"
#include "app/GerenciadorArquivos.h"
#include "app/ProcessoExterno.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/PortaTeste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using ozra::teste::aplicacao;
using ozra::teste::lerArquivo;
using ozra::teste::PortaTeste;

namespace {

/// A program that writes its arguments to `saida`, one a line; with a door,
/// only once the door is open. It writes a temporary file and renames it,
/// so a test that waits for `saida` never reads half of it: the file is
/// there whole or not at all.
QString scriptGravador(const QString& pasta, const QString& saida, const PortaTeste* porta = nullptr) {
    const QString caminho = pasta + QStringLiteral("/programa.sh");
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        QStringLiteral("#!/bin/sh\n%1\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%2.tmp'\nmv '%2.tmp' '%2'\n")
            .arg(porta ? porta->esperaSh() : QString())
            .arg(saida)
            .toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return caminho;
}

bool esperarArquivo(const QString& caminho, int ms) {
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(caminho) && t.elapsed() < ms) QThread::msleep(20);
    return QFileInfo::exists(caminho);
}

}  // namespace

TEST(ProcessoExterno, DestacadoEEsperadoPassamOsArgumentosSemShell) {
    aplicacao();
    QTemporaryDir dir;
    const QString saida = dir.filePath(QStringLiteral("args.txt"));
    // An argument a shell would expand or split reaches the program as it is.
    const QStringList argumentos{QStringLiteral("gravar"), QStringLiteral("/tmp/a b"),
                                 QStringLiteral("$(touch x);\"q\"")};

    PedidoProcesso p;
    p.programa = scriptGravador(dir.path(), saida);
    p.argumentos = argumentos;
    p.esperar = true;
    const ResultadoProcesso r = executarProcesso(p);
    EXPECT_TRUE(r.iniciado && r.terminou) << r.erro.toStdString();
    EXPECT_EQ(r.codigoSaida, 0);
    EXPECT_EQ(QString::fromUtf8(lerArquivo(saida)), argumentos.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));

    QFile::remove(saida);
    p.esperar = false;
    const ResultadoProcesso d = executarProcesso(p);
    EXPECT_TRUE(d.iniciado);
    EXPECT_FALSE(d.terminou);
    ASSERT_TRUE(esperarArquivo(saida, 10000));
    EXPECT_EQ(QString::fromUtf8(lerArquivo(saida)), argumentos.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST(ProcessoExterno, ProgramaAusenteNaoIniciaEDizPorque) {
    aplicacao();
    QTemporaryDir dir;
    for (bool esperar : {false, true}) {
        PedidoProcesso p;
        p.programa = dir.filePath(QStringLiteral("OzraReport"));
        p.esperar = esperar;
        const ResultadoProcesso r = executarProcesso(p);
        EXPECT_FALSE(r.iniciado);
        EXPECT_FALSE(r.terminou);
        EXPECT_FALSE(r.erro.isEmpty());
    }
    // A folder or a file that cannot be run is no program either.
    ozra::teste::gravarArquivo(dir.filePath(QStringLiteral("texto")), "x");
    for (const QString& caminho : {dir.path(), dir.filePath(QStringLiteral("texto"))}) {
        PedidoProcesso p;
        p.programa = caminho;
        EXPECT_FALSE(executarProcesso(p).iniciado) << caminho.toStdString();
    }
}

TEST(ProcessoExterno, EsperadoAlemDoLimiteFicaRodandoEOChamadorSegue) {
    aplicacao();
    QTemporaryDir dir;
    const QString saida = dir.filePath(QStringLiteral("args.txt"));
    PedidoProcesso p;
    // The program waits at a door opened only once the call came back: the
    // call can only have ended at its limit, however loaded the machine.
    PortaTeste porta(dir.filePath(QStringLiteral("porta")));
    p.programa = scriptGravador(dir.path(), saida, &porta);
    p.argumentos = QStringList{QStringLiteral("cortar")};
    p.esperar = true;
    p.limiteMs = 200;
    const ResultadoProcesso r = executarProcesso(p);
    EXPECT_FALSE(porta.aberta()) << "the call waited for the program, past its limit";
    EXPECT_TRUE(r.iniciado);
    EXPECT_FALSE(r.terminou);
    porta.abrir();
    // Not killed: it ends by itself and writes what it was given.
    QElapsedTimer fim;
    fim.start();
    while (!QFileInfo::exists(saida) && fim.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(lerArquivo(saida), QByteArray("cortar\n"));
    // Its process object goes once the program ended (the file is written
    // a moment before that).
    EXPECT_TRUE(ozra::teste::esperarAte([] {
        return QCoreApplication::instance()->findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
    }));
}

TEST(ProcessoExterno, ExecutorInstaladoRecebeOPedidoEODevolveAoSair) {
    QList<PedidoProcesso> pedidos;
    ExecutorProcesso anterior = instalarExecutorProcesso([&](const PedidoProcesso& p) {
        pedidos << p;
        ResultadoProcesso r;
        r.iniciado = true;
        return r;
    });
    EXPECT_FALSE(anterior);
    PedidoProcesso p;
    p.programa = QStringLiteral("/nao/existe/OzraReport");
    p.argumentos = QStringList{QStringLiteral("exe")};
    EXPECT_TRUE(executarProcesso(p).iniciado);
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].argumentos, p.argumentos);
    EXPECT_TRUE(instalarExecutorProcesso({}));
    EXPECT_FALSE(executarProcesso(p).iniciado);
}

TEST(GerenciadorArquivos, SemGerenciadorNaSessaoAbreAPastaPelaAreaDeTrabalho) {
    // No session bus: the file manager cannot be asked, the folder opens.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    aplicacao();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("video 1.mp4"));
    ozra::teste::gravarArquivo(arquivo, "x");
    QList<QUrl> abertos;
    instalarAbridorDesktop([&](const QUrl& u) {
        abertos << u;
        return true;
    });
    EXPECT_TRUE(mostrarNoGerenciadorArquivos(arquivo));
    EXPECT_TRUE(mostrarNoGerenciadorArquivos(dir.path()));
    EXPECT_FALSE(mostrarNoGerenciadorArquivos(QString()));
    instalarAbridorDesktop({});
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(QFileInfo(dir.path()).absoluteFilePath()));
    EXPECT_EQ(abertos[1], QUrl::fromLocalFile(QFileInfo(dir.path()).absoluteFilePath()));

    QStringList mostrados;
    instalarMostradorArquivo([&](const QString& c) {
        mostrados << c;
        return true;
    });
    EXPECT_TRUE(mostrarNoGerenciadorArquivos(arquivo));
    EXPECT_EQ(mostrados, QStringList{arquivo});
    EXPECT_TRUE(instalarMostradorArquivo({}));
}

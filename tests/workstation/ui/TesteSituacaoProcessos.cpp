// The work orders' state changes on both back ends and the hand-over to the
// external sync tool: what reaches the server, what the tool is started
// with (a stub tool written here records its arguments), and when nothing
// is sent or started.
#include "AmbienteProcessos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "support/AmbienteTeste.h"
#include "support/ServidorHttpTeste.h"
#include "workstation/FerramentaSync.h"
#include "workstation/ui/CFrmProcessos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

using namespace ozra::teste;

namespace {

const QByteArray kSituacao = "/api/v1/Processo/PostAtualizaSituacao";

/// A program folder whose "Sync" holds a stub tool that appends its
/// arguments, one a line in brackets and then "--", to a file.
struct FerramentaFalsa {
    QTemporaryDir programa;
    QString registro;
    QString pastaAntes = configuracaoGlobal()->pastaExecutavel();
    explicit FerramentaFalsa(bool criar = true) {
        registro = programa.path() + "/argumentos.txt";
        configuracaoGlobal()->definirPastaExecutavel(programa.path());
        configuracaoGlobal()->gravarValor("ferramentaSync", "ozrasync", false);
        if (!criar) return;
        QDir().mkpath(programa.path() + "/Sync");
        const QString script = programa.path() + "/Sync/ozrasync";
        gravarArquivo(script, QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '") +
                                  registro.toUtf8() + "'; done\necho -- >> '" + registro.toUtf8() + "'\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    }
    ~FerramentaFalsa() { configuracaoGlobal()->definirPastaExecutavel(pastaAntes); }
    /// The argument lists recorded, waiting up to 10 s for `n` of them.
    QList<QStringList> chamadas(int n) const {
        QElapsedTimer t;
        t.start();
        QList<QStringList> r;
        while (t.elapsed() < 10000) {
            r.clear();
            QStringList atual;
            for (const QString& l : QString::fromUtf8(lerArquivo(registro)).split('\n')) {
                if (l == "--") {
                    r << atual;
                    atual.clear();
                } else if (l.startsWith('[') && l.endsWith(']')) {
                    atual << l.mid(1, l.size() - 2);
                }
            }
            if (r.size() >= n) break;
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        return r;
    }
};

/// Selects the rows `linhas` of the grid, as a person's clicks do.
void selecionar(Ambiente& a, std::initializer_list<int> linhas) {
    a.grade()->clearSelection();
    for (int r : linhas)
        a.grade()->selectionModel()->select(a.grade()->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

TEST(SituacaoProcessos, ThreeSelectedRowsSendThreeChangesAndListOnce) {
    Ambiente a;
    a.servidor.roteiro(kLista, RespostaRoteiro::json(200, linhas(3)));
    a.janela->modoEnviar();
    a.w<QComboBox>("cmbProcessos")->setCurrentIndex(1);  // "Laudo", id 5
    ASSERT_EQ(a.grade()->rowCount(), 3);
    selecionar(a, {0, 1, 2});
    const int listas = a.servidor.pedidos(kLista).size();
    a.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    emit a.w<QPushButton>("btnBaixarProcesso")->pressed();
    const QList<PedidoHttp> mudancas = a.servidor.pedidos(kSituacao);
    ASSERT_EQ(mudancas.size(), 3);
    QStringList uids;
    for (const PedidoHttp& p : mudancas) {
        uids << corpo(p).value("uid").toString();
        EXPECT_EQ(corpo(p).value("situacao").toInt(), 1);
        EXPECT_EQ(corpo(p).value("processo").toInt(), 5);
    }
    uids.sort();
    EXPECT_EQ(uids, QStringList({"uid-1", "uid-2", "uid-3"}));
    EXPECT_EQ(a.servidor.pedidos(kLista).size(), listas + 1);
    EXPECT_TRUE(a.roteiro.roteiro.mostradas.last().texto.contains(QString::fromUtf8("concluído")));

    // A refused change: the others are still sent, the list refreshed, and
    // the failure's text is kept.
    a.servidor.roteiro(kSituacao, RespostaRoteiro::json(404, R"({"Message": "Processo inexistente"})"));
    selecionar(a, {0, 1});
    a.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    a.janela->desfazerBaixa();
    EXPECT_EQ(a.servidor.pedidos(kSituacao).size(), 5);
    EXPECT_EQ(corpo(a.servidor.pedidos(kSituacao).last()).value("situacao").toInt(), 0);
    EXPECT_EQ(a.janela->ultimoErro, "Processo inexistente");
    EXPECT_EQ(a.servidor.pedidos(kLista).size(), listas + 2);
}

// What the state entries refuse before anything is sent.
TEST(SituacaoProcessos, NoRowNoProcessOrNoStopsBeforeSending) {
    Ambiente a;
    a.janela->modoEnviar();
    const struct {
        const char* nome;
        bool linha;
        int processo;
        int resposta;
        QString aviso;
    } casos[] = {
        {"no row", false, 1, 0, "Nenhum paciente selecionado!"},
        {"process at All", true, 0, 0, "Nenhum processo selecionado!"},
        {"answered No", true, 1, CInteracaoUsuario::Nao, QString::fromUtf8("Marcar como concluído?")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        a.w<QComboBox>("cmbProcessos")->setCurrentIndex(k.processo);
        a.grade()->clearSelection();
        if (k.linha) selecionar(a, {0});
        if (k.resposta) a.roteiro.roteiro.responder(k.resposta);
        a.janela->baixarProcesso();
        EXPECT_TRUE(a.servidor.pedidos(kSituacao).isEmpty());
        ASSERT_FALSE(a.roteiro.roteiro.mostradas.isEmpty());
        EXPECT_EQ(a.roteiro.roteiro.mostradas.last().texto, k.aviso);
    }
    // Without asking (the sync tool's automatic change) and no row: silent.
    const int vistas = a.roteiro.roteiro.mostradas.size();
    a.grade()->clearSelection();
    a.janela->realizarProcesso(1, true);
    EXPECT_EQ(a.roteiro.roteiro.mostradas.size(), vistas);
    // The state button follows the state filter: "Todos" does nothing.
    selecionar(a, {0});
    a.w<QComboBox>("cmbSituacao")->setCurrentIndex(0);
    a.janela->btnBaixaProcessoClick();
    EXPECT_TRUE(a.servidor.pedidos(kSituacao).isEmpty());
    a.w<QComboBox>("cmbProcessos")->setCurrentIndex(1);
    a.w<QComboBox>("cmbSituacao")->setCurrentIndex(2);  // "Concluídos": undo
    selecionar(a, {1});
    a.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    a.janela->btnBaixaProcessoClick();
    ASSERT_EQ(a.servidor.pedidos(kSituacao).size(), 1);
    EXPECT_EQ(corpo(a.servidor.pedidos(kSituacao).first()).value("situacao").toInt(), 0);
    EXPECT_EQ(corpo(a.servidor.pedidos(kSituacao).first()).value("uid").toString(), "uid-2");
}

// The details grid's "Baixar" cell: "ok" only once the server took it.
TEST(SituacaoProcessos, TheDetailsCellWritesOkOnlyAfterASuccess) {
    Ambiente a;
    a.servidor.roteiro(kLista, RespostaRoteiro::json(200, linhas(1, 7)));
    a.w<QLineEdit>("txtNomePac")->setText("7");
    a.janela->modoEnviar();
    QTableWidget* d = a.w<QTableWidget>("grdDetalhes");
    ASSERT_EQ(d->rowCount(), 1);
    ASSERT_EQ(d->item(0, 3)->text(), "Aberto");
    a.janela->grdDetalhesCellClicked(0, 3);  // not the last cell
    EXPECT_TRUE(a.servidor.pedidos(kSituacao).isEmpty());
    a.servidor.roteiro(kSituacao, RespostaRoteiro::json(500, R"({"Message": "Servidor ocupado"})"));
    a.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    a.janela->grdDetalhesCellClicked(0, 4);
    ASSERT_EQ(a.servidor.pedidos(kSituacao).size(), 1);
    EXPECT_EQ(d->item(0, 3)->text(), "Aberto");
    EXPECT_EQ(a.janela->ultimoErro, "Servidor ocupado");
    a.servidor.roteiro(kSituacao, RespostaRoteiro::json(200, "{}"));
    a.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    a.janela->grdDetalhesCellClicked(0, 4);
    ASSERT_EQ(a.servidor.pedidos(kSituacao).size(), 2);
    const QJsonObject s = corpo(a.servidor.pedidos(kSituacao).last());
    EXPECT_EQ(s.value("uid").toString(), "uid-7");
    EXPECT_EQ(s.value("processo").toInt(), 5);
    EXPECT_EQ(s.value("situacao").toInt(), 1);
    EXPECT_EQ(d->item(0, 3)->text(), "ok");
    // A closed process asks nothing.
    d->item(0, 3)->setText("Fechado");
    const int vistas = a.roteiro.roteiro.mostradas.size();
    a.janela->grdDetalhesCellClicked(0, 4);
    EXPECT_EQ(a.roteiro.roteiro.mostradas.size(), vistas);
    EXPECT_EQ(a.servidor.pedidos(kSituacao).size(), 2);
}

// The cloud lines of the sync tool and the state that follows them.
TEST(SituacaoProcessos, TheCloudHandsTheCaseToTheSyncTool) {
    FerramentaFalsa f;
    Ambiente a;
    a.janela->modoEnviar();
    a.w<QComboBox>("cmbProcessos")->setCurrentIndex(1);
    a.w<QComboBox>("cmbSerieDicom")->setCurrentIndex(2);
    const QString pasta = configuracaoGlobal()->caminhoDicom + "/12/000002/02";
    const struct {
        const char* emissor;
        int situacaoFiltro;
        bool automatico;
        QStringList argumentos;
        int novaSituacao;  ///< -1: none sent
    } casos[] = {
        {"btnEnviar", 1, true, {pasta, "enviar", "12", "2", "uid-2", "02", "dfx"}, 1},
        {"btnReceber", 1, true, {pasta, "receber", "12", "2", "uid-2", "02", "dfx"}, 2},
        {"btnEnviar", 1, false, {pasta, "enviar", "12", "2", "uid-2", "02", "dfx"}, -1},
        {"btnReceber", 3, true, {pasta, "receber", "12", "2", "uid-2", "02", "dfx"}, -1},
        {"sincronizar", 1, true, {"", "", "12", "2", "uid-2", "02", "dfx"}, -1},
    };
    int n = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.emissor << " " << k.situacaoFiltro << " " << k.automatico);
        a.w<QComboBox>("cmbSituacao")->setCurrentIndex(k.situacaoFiltro);
        a.w<QCheckBox>("chkAtualizacaoProcessoAutomatica")->setChecked(k.automatico);
        selecionar(a, {1});
        const int mudancas = a.servidor.pedidos(kSituacao).size();
        QPushButton* b = a.janela->findChild<QPushButton*>(k.emissor);
        if (b) {
            emit b->pressed();
        } else {
            QAction acao;  // the plain sync entry of the menu
            QObject::connect(&acao, &QAction::triggered, a.janela.get(), &CFrmProcessos::abrirFSync);
            acao.trigger();
        }
        const QList<QStringList> c = f.chamadas(++n);
        ASSERT_EQ(c.size(), n);
        EXPECT_EQ(c.last(), k.argumentos);
        const QList<PedidoHttp> p = a.servidor.pedidos(kSituacao);
        if (k.novaSituacao < 0) {
            EXPECT_EQ(p.size(), mudancas);
        } else {
            ASSERT_EQ(p.size(), mudancas + 1);
            EXPECT_EQ(corpo(p.last()).value("situacao").toInt(), k.novaSituacao);
        }
    }
}

// The older server's lines: the receive asks, then starts "download" even
// after No; without a tool nothing starts.
TEST(SituacaoProcessos, TheOlderServerAsksThenStartsTheTool) {
    Ambiente a("@", "joao", "pw");
    a.servidor.roteiro(kAg + "ListaProcessosAtendimento/0/5/0/", RespostaRoteiro::json(200, linhas(3)));
    a.janela->modoEnviar();
    a.w<QComboBox>("cmbProcessos")->setCurrentIndex(1);
    selecionar(a, {0});
    {
        FerramentaFalsa f;
        a.roteiro.roteiro.responder(CInteracaoUsuario::Nao);
        emit a.w<QPushButton>("btnReceber")->pressed();
        QList<QStringList> c = f.chamadas(1);
        ASSERT_EQ(c.size(), 1);
        EXPECT_EQ(c.last(), QStringList({"1", "download"}));
        EXPECT_TRUE(a.roteiro.roteiro.mostradas.last().texto.startsWith("Deseja iniciar o processo"));
        for (const PedidoHttp& p : a.servidor.pedidos()) EXPECT_FALSE(p.alvo.contains("BaixaPorLogin"));

        a.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
        emit a.w<QPushButton>("btnEnviar")->pressed();
        c = f.chamadas(2);
        ASSERT_EQ(c.size(), 2);
        EXPECT_EQ(c.last(), QStringList({"1", "upload"}));
        bool baixa = false;
        for (const PedidoHttp& p : a.servidor.pedidos())
            baixa = baixa || p.alvo.startsWith(kAg + "BaixaPorLogin/1001/5/1/");
        EXPECT_TRUE(baixa);

        // The start page's line, waited for.
        EXPECT_TRUE(executarFerramentaSync("42", QString(), nullptr, true));
        EXPECT_TRUE(executarFerramentaSync("43", "so", nullptr, true));
        c = f.chamadas(4);
        ASSERT_EQ(c.size(), 4);
        EXPECT_EQ(c[2], QStringList({"42"}));
        EXPECT_EQ(c[3], QStringList({"43", "so"}));
    }
    // No tool, or a name that is no plain file name: nothing starts.
    FerramentaFalsa vazia(false);
    EXPECT_TRUE(caminhoFerramentaSync().isEmpty());
    EXPECT_FALSE(executarFerramentaSync("42", "so", nullptr, false));
    {
        FerramentaFalsa f;
        EXPECT_FALSE(caminhoFerramentaSync().isEmpty());
        for (const char* nome : {"../Sync/ozrasync", "", "a/b"}) {
            configuracaoGlobal()->gravarValor("ferramentaSync", nome, false);
            EXPECT_TRUE(caminhoFerramentaSync().isEmpty()) << nome;
        }
        EXPECT_FALSE(executarFerramentaSync("42", "so", nullptr, false));
        EXPECT_TRUE(lerArquivo(f.registro).isEmpty());
    }
    EXPECT_TRUE(lerArquivo(configuracaoGlobal()->caminhoLog()).contains("nada foi iniciado"));
}

// The storage upload no part of the program calls: reached through the
// meta-object system, it posts the first file as a form part, and a file
// past its bound is not read at all.
TEST(SituacaoProcessos, TheStorageUploadSendsTheFileAndRefusesAHugeOne) {
    Ambiente a;
    QTemporaryDir d;
    const QString pequeno = d.path() + "/version.txt";
    gravarArquivo(pequeno, "versao 7");
    QString caminho = pequeno;
    QList<QString*> arqs{&caminho};
    const QByteArray alvo = "/api/v1/Storage/Upload/uid-9/00/dfw";
    ASSERT_TRUE(QMetaObject::invokeMethod(a.janela.get(), "sendfile", Q_ARG(QString, "uid-9"), Q_ARG(QString, "00"),
                                          Q_ARG(QString, "dfw"), Q_ARG(QList<QString*>, arqs)));
    ASSERT_EQ(a.servidor.pedidos(alvo).size(), 1);
    const PedidoHttp p = a.servidor.pedidos(alvo).first();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.cabecalhos.value("content-type").startsWith("multipart/form-data"));
    EXPECT_TRUE(p.corpo.contains("arqs"));
    EXPECT_TRUE(p.corpo.contains("filename=\"version.txt\""));
    EXPECT_TRUE(p.corpo.contains("versao 7"));

    // A sparse file past the bound, and a uid of dots: nothing is sent.
    const QString grande = d.path() + "/grande.bin";
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(257) * 1024 * 1024));
    }
    caminho = grande;
    a.janela->sendfile("uid-9", "00", "dfw", arqs);
    caminho = pequeno;
    a.janela->sendfile("..", "00", "dfw", arqs);
    EXPECT_EQ(a.servidor.pedidos().size(), 1);
}

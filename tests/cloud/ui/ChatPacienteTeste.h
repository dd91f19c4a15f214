#pragma once
// The chat page tests' common ground: the test cloud over TLS with the
// stand-in back end, a window signed in as the first account, an
// appointment opened from its list row, and the attachments' set-up.

#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "cloud/ConversaChat.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "platform/JsonExterno.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/RoteiroInstalado.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "web/RequisicaoHttp.h"

namespace chatpaciente {

using namespace ozra::teste;

inline const QString kEmail = QStringLiteral("dentista@clinica.test");
inline const QString kSenha = QStringLiteral("senha-dentista");
/// The access id the test cloud gives kEmail (the first account).
inline const int kId = 41;

inline QString uidLinha(int linha) {
    return QStringLiteral("6f1c2b3a-0000-4000-8000-%1").arg(linha, 12, 10, QLatin1Char('0'));
}

inline QByteArray caminhoPagina(const QString& uid, int pagina, int id = kId) {
    return QStringLiteral("/api/v1/Chat/ListGroupMessage/%1/%2/%3").arg(uid).arg(id).arg(pagina).toUtf8();
}

/// A page as the cloud sends it, newest first: messages `de`..`ate`, those
/// in `minhas` written by the reader.
inline QByteArray pagina(int de, int ate, const QList<int>& minhas = {}, const QString& prefixo = QStringLiteral("m")) {
    QJsonArray a;
    for (int i = ate; i >= de; --i)
        a.append(QJsonObject{{"idMsg", i},
                             {"owner", minhas.contains(i)},
                             {"name", "Dr. Outro"},
                             {"msg", prefixo + QString::number(i)},
                             {"date", "2026-12-28T10:00:00"},
                             {"type", "text"}});
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

inline QList<qint64> ids(const QList<SMensagemChat>& ms) {
    QList<qint64> r;
    for (const SMensagemChat& m : ms) r << m.idMsg;
    return r;
}

inline QList<qint64> faixa(int de, int ate) {
    QList<qint64> r;
    for (int i = de; i <= ate; ++i) r << i;
    return r;
}

class ConversaChat : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacao();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        QFile::remove(caminhoLoginNuvem());
        QDir(caminhoDados(QStringLiteral("cache/chat/"))).removeRecursively();
        nuvem = std::make_unique<ServidorNuvemTeste>();
        nuvem->carregarExemplo();
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem->base(), false);
        contagem = std::make_shared<ContagemRetaguarda>();
        instalarRetaguardaNuvem(fabricaRetaguardaFalsa(contagem));
        nuvemLogada() = false;
        loginAutomaticoNuvemPendente() = false;
        sessaoNuvem() = {};
        conversasChatPorAtendimento().clear();
        conversasChatAparadas().clear();
        temposNuvem() = TemposNuvem{};
        temposNuvem().requisicaoMs = 3000;
        temposNuvem().tentativaFechamentoMs = 20;
        temposNuvem().fimMovimentoMs = 40;
        // No tick unless a test asks for one.
        temposNuvem().pollChatMs = 600000;
    }
    void TearDown() override {
        delete janela.data();
        instalarRetaguardaNuvem({});
        temposNuvem() = TemposNuvem{};
        conversasChatPorAtendimento().clear();
        conversasChatAparadas().clear();
    }
    template <class T>
    T* filho(const char* nome) const {
        T* w = janela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    /// A new window, signed in (not remembered) with the Return key.
    void abrirLogado(const QString& email = kEmail, const QString& senha = kSenha) {
        janela = new CfrmProcessosWorkstation(nullptr, 0, false);
        QCoreApplication::processEvents();
        janela->resize(1600, 940);
        janela->show();
        filho<QLineEdit>("txtUsuario")->setText(email);
        filho<QLineEdit>("txtSenha")->setText(senha);
        filho<QCheckBox>("chkLembrar")->setChecked(false);
        QTest::keyClick(filho<QLineEdit>("txtSenha"), Qt::Key_Return);
        ASSERT_TRUE(nuvemLogada());
    }
    /// Opens list row `linha` by its name cell, as the user does, and waits
    /// for the prefetch of its conversation.
    void abrirLinha(int linha, bool esperarCarga = true) {
        auto* grade = filho<QTableWidget>("grdProcessos");
        QTableWidgetItem* item = grade->item(linha, 1);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(item).center());
        ASSERT_EQ(janela->uidAtendimentoAtual(), uidLinha(linha));
        if (esperarCarga) esperarAte([&] { return janela->conversaChatPaciente().carregada; }, 5000);
    }
    void voltar() { QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton); }
    /// Page 0 of `uid` answers `corpo` from now on.
    void pagina0(const QString& uid, const QByteArray& corpo) {
        nuvem->http().roteiro(caminhoPagina(uid, 0), RespostaRoteiro::json(200, corpo));
    }
    int pedidos(const QByteArray& caminho) const { return nuvem->pedidos(caminho).size(); }
    const CfrmProcessosWorkstation::ConversaChatPaciente& conversa() const { return janela->conversaChatPaciente(); }
    QLabel* badge() const { return janela->findChild<QLabel*>(QStringLiteral("badgeChatPaciente")); }
    bool socketConectado() const { return janela->socketChatPaciente()->state() == QAbstractSocket::ConnectedState; }

    ConfiancaCertificadoTeste confianca;
    RoteiroInstalado roteiro;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
    std::shared_ptr<ContagemRetaguarda> contagem;
    QPointer<CfrmProcessosWorkstation> janela;

    /// A conversation of `total` messages scrolled to its first message
    /// and back down: never more than the drawn-row limit exists, held rows
    /// come back without a request, and a new message is followed.
    void percorrerConversaLonga(int total);
};

inline QList<QWidget*> linhasThread(QWidget* janela) {
    return janela->findChildren<QWidget*>(QStringLiteral("linhaMensagemChatPaciente"));
}

inline QString textoLinha(QWidget* linha) {
    auto* b = linha->findChild<QLabel*>(QStringLiteral("bolhaTextoChatPaciente"));
    return b ? b->text() : QString();
}

/// Rows in the order they are drawn, top first.
inline QList<QWidget*> linhasEmOrdem(QWidget* janela) {
    QList<QWidget*> r = linhasThread(janela);
    std::sort(r.begin(), r.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return r;
}

inline QColor corNoCentro(QWidget* w) {
    const QImage img = w->grab().toImage();
    return QColor(img.pixel(img.width() / 2, img.height() / 2));
}

inline bool perto(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

/// A file of `tamanho` bytes in `pasta`: `conteudo` when given, else sparse.
inline QString criarArquivo(const QTemporaryDir& pasta, const QString& nome, qint64 tamanho,
                            const QByteArray& conteudo = QByteArray()) {
    const QString c = QDir(pasta.path()).filePath(nome);
    QFile f(c);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    if (!conteudo.isEmpty())
        f.write(conteudo);
    else
        EXPECT_TRUE(f.resize(tamanho));
    return c;
}

inline QByteArray pngDe(const QColor& cor, int largura = 40, int altura = 30) {
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

/// The name="…" and filename="…" of each part of a multipart request.
inline QStringList nomesPartes(const PedidoHttp& p, bool arquivos = false) {
    QStringList r;
    for (const ParteFormulario& parte : ServidorHttpTeste::partes(p)) {
        const QByteArray chave = arquivos ? "filename=\"" : "; name=\"";
        const int i = parte.disposicao.indexOf(chave);
        if (i < 0) continue;
        const QByteArray resto = parte.disposicao.mid(i + chave.size());
        r << QString::fromUtf8(resto.left(resto.indexOf('"')));
    }
    return r;
}

class AnexosChat : public ConversaChat {
protected:
    void SetUp() override {
        ConversaChat::SetUp();
        ASSERT_TRUE(pasta.isValid());
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), nuvem->baseArmazenamento(),
                                          false);
        rota = "/api/v1/Chat/PostEnviaAnexoGrupo/" + uidLinha(1).toLatin1();
    }
    void TearDown() override {
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
        ConversaChat::TearDown();
    }
    /// Signed in, on appointment 1's Chat tab.
    void abrirChat() {
        abrirLogado();
        abrirLinha(1);
        QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
        ASSERT_TRUE(esperarAte([&] { return conversa().carregada; }, 5000));
    }
    /// The Attach button, the menu's entry `acao`, and, for "File", the
    /// dialog answered with `arquivos`.
    void anexar(const char* acao, const QStringList& arquivos = {}) {
        const QString nome = QLatin1String(acao);
        roteiro.roteiro.responderMenu([nome](QMenu* m) { return m->findChild<QAction*>(nome); });
        if (nome == QLatin1String("acaoAnexarArquivoChat")) roteiro.roteiro.responderArquivos(arquivos);
        QTest::mouseClick(filho<QPushButton>("btnAnexarChat"), Qt::LeftButton);
    }
    QList<QFrame*> chips() const {
        return janela->findChildren<QFrame*>(QStringLiteral("chipAnexoPendenteChatPaciente"));
    }
    void enviar() { QTest::mouseClick(filho<QPushButton>("btnEnviarChat"), Qt::LeftButton); }

    QTemporaryDir pasta;
    QByteArray rota;
};

}  // namespace chatpaciente

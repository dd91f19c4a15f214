#pragma once
// What the tests of the analysis-table editors share: the settings in
// Portuguese with the data folder under the test's home, the scripted user,
// a listener that keeps the tray balloons, clicks on the editors' controls,
// record images laid out by the test from the byte offsets of the record
// formats, and pictures for review under the build folder.

#include "support/PreparoPaineis.h"
#include "support/RoteiroInstalado.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "support/LimiteGravacao.h"
#include "support/OuvinteVazio.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace ozra::teste {

/// Keeps the tray balloons the editors send.
class OuvinteBandeja : public OuvinteVazio {
public:
    struct Balao {
        QString titulo, mensagem, chave;
    };
    void mensagemTrayIcon(QString titulo, QString mensagem, QString chave) override {
        baloes << Balao{titulo, mensagem, chave};
    }
    QList<Balao> baloes;
};

/// The settings, the scripted user and the listener, for one test.
struct AmbienteEditores {
    CConfiguracaoGlobal* c = prepararPaineis();
    RoteiroInstalado r;
    OuvinteBandeja ouvinte;
    IEventListener* ouvinteAntes = c->ouvinte;
    AmbienteEditores() { c->definirOuvinte(&ouvinte); }
    ~AmbienteEditores() { c->definirOuvinte(ouvinteAntes); }
    AmbienteEditores(const AmbienteEditores&) = delete;
    AmbienteEditores& operator=(const AmbienteEditores&) = delete;

    /// The texts of the message boxes shown so far.
    QStringList caixas() const {
        QStringList t;
        for (const auto& m : r.roteiro.mostradas) t << m.texto;
        return t;
    }
};

/// A press and a release, as a user's click on the button.
inline void pressionar(QAbstractButton* botao) {
    ASSERT_TRUE(botao);
    QTest::mousePress(botao, Qt::LeftButton, {}, botao->rect().center());
    QTest::mouseRelease(botao, Qt::LeftButton, {}, botao->rect().center());
}

/// The user picks the entry whose item data is `dado`.
inline void escolherDado(QComboBox* combo, const QVariant& dado) {
    const int i = combo->findData(dado);
    ASSERT_GE(i, 0) << dado.toString().toStdString();
    combo->setCurrentIndex(i);
}

inline void escolherTexto(QComboBox* combo, const QString& texto) {
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    combo->setCurrentIndex(i);
}

/// The texts of a combo's entries, in order.
inline QStringList textosCombo(const QComboBox* combo) {
    QStringList t;
    for (int i = 0; i < combo->count(); ++i) t << combo->itemText(i);
    return t;
}

/// The centre of row `linha` of a table as shown.
inline QPoint centroLinha(QAbstractItemView* tabela, int linha) {
    return tabela->visualRect(tabela->model()->index(linha, 0)).center();
}

/// A click on row `linha` (it becomes the current row).
inline void clicarLinha(QAbstractItemView* tabela, int linha) {
    QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, centroLinha(tabela, linha));
}

inline void duploCliqueLinha(QAbstractItemView* tabela, int linha) {
    // The press first: a view acts on a double click only on the row the
    // press chose.
    QTest::mousePress(tabela->viewport(), Qt::LeftButton, {}, centroLinha(tabela, linha));
    QTest::mouseRelease(tabela->viewport(), Qt::LeftButton, {}, centroLinha(tabela, linha));
    QTest::mouseDClick(tabela->viewport(), Qt::LeftButton, {}, centroLinha(tabela, linha));
}

/// A right click on row `linha` with the menu's entry `entrada` chosen by
/// the scripted user; returns the entries the menu offered.
inline QStringList excluirPeloMenu(RoteiroInstalado& r, QAbstractItemView* tabela, int linha,
                                   const QString& entrada = QStringLiteral("Excluir")) {
    clicarLinha(tabela, linha);
    auto oferecidas = std::make_shared<QStringList>();
    r.roteiro.responderMenu([oferecidas, entrada](QMenu* menu) -> QAction* {
        QAction* escolhida = nullptr;
        for (QAction* a : menu->actions()) {
            *oferecidas << a->text();
            if (a->text() == entrada) escolhida = a;
        }
        return escolhida;
    });
    QContextMenuEvent evento(QContextMenuEvent::Mouse, centroLinha(tabela, linha));
    QApplication::sendEvent(tabela->viewport(), &evento);
    return *oferecidas;
}

/// The whole file; empty when missing.
inline QByteArray lerBytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void gravarBytes(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

/// A record image laid out byte by byte.
struct Imagem {
    QByteArray b;
    explicit Imagem(int tamanho) : b(tamanho, '\0') {}
    Imagem& i32(int deslocamento, std::int32_t v) {
        char t[4];
        ozra::binario::gravarI32(t, 0, v);
        b.replace(deslocamento, 4, QByteArray(t, 4));
        return *this;
    }
    Imagem& f64(int deslocamento, double v) {
        char t[8];
        ozra::binario::gravarF64(t, 0, v);
        b.replace(deslocamento, 8, QByteArray(t, 8));
        return *this;
    }
    Imagem& bytes(int deslocamento, const QByteArray& t) {
        b.replace(deslocamento, t.size(), t);
        return *this;
    }
    Imagem& byte(int deslocamento, char c) {
        b[deslocamento] = c;
        return *this;
    }
};

/// The longest start of `texto` whose UTF-8 bytes fit a field of `largura`
/// bytes with its terminating zero (whole characters only).
inline QByteArray cabeNoCampo(const QString& texto, int largura) {
    QByteArray r;
    for (int n = 0; n <= texto.size(); ++n) {
        const QByteArray b = texto.left(n).toUtf8();
        if (b.size() > largura - 1) break;
        r = b;
    }
    return r;
}

/// Saves a picture of the widget under the build folder's
/// screenshots/analysis/.
inline void salvarTela(QWidget* janela, const QString& nome) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/analysis");
    QDir().mkpath(pasta);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(QDir(pasta).filePath(nome))) << nome.toStdString();
}

/// A press on the button while no file can grow past 64 bytes, as on a
/// full disk: every record write of the press fails.
inline void pressionarSemEspaco(QAbstractButton* botao) {
    LimiteGravacao limite(64);
    pressionar(botao);
}

/// The ids in column 0 of a list as shown, top row first.
inline QList<int> idsDaLista(const QAbstractItemModel* m) {
    QList<int> ids;
    for (int i = 0; m && i < m->rowCount(); ++i) ids << m->data(m->index(i, 0)).toInt();
    return ids;
}

/// A name of exactly 60 UTF-8 bytes: `inicio` (hostile text: quotes, "<",
/// "&", accents), padded with "x" to 50 bytes, then a two-byte character as
/// the 51st and 52nd bytes: cut to a 52-byte field it keeps 50 bytes.
inline QString nomeHostil60(QString inicio) {
    while (inicio.toUtf8().size() < 50) inicio += QLatin1Char('x');
    return inicio + QString::fromUtf8("ã") + QStringLiteral("-fim1234");
}

/// Unlocks the main window's records menu as a user does: Alt+F8 and the
/// password of the setting "SenhaCadastros" typed into the question.
inline void liberarMenuCadastros(QWidget& janela, RoteiroInstalado& r) {
    configuracaoGlobal()->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
    r.roteiro.responderTexto(true, QStringLiteral("segredo"));
    QTest::keyClick(&janela, Qt::Key_F8, Qt::AltModifier);
    auto* menu = janela.findChild<QMenu*>(QStringLiteral("menuCadastros"));
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->isEnabled());
}

}  // namespace ozra::teste

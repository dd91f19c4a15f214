/*
 * Puts files on the test cloud, opens the thread that lists them and records what the window asks
 * the desktop to do. A test collects records from anexo into one array for abrirComAnexos, then
 * finds a card by its id and checks requests, files on disk or the recorded calls. SetUp fills uid
 * first, because the storage routes and the media folder are built from it.
 */
#pragma once
// The chat's attachments tests' fixture: signed in on appointment 1's Chat
// tab, whose thread holds one file message with the attachments a test
// stores on the test cloud, the desktop and file-manager seams recording
// what would be opened or shown.

#include "ChatPacienteTeste.h"

#include "app/AreaTrabalho.h"
#include "app/GerenciadorArquivos.h"
#include "cloud/PastasNuvem.h"

namespace chatpaciente {

// One yellow pixel marks every 50th row, with the modulo keeping x inside the image: at width 100,
// row 150 gets x = 50. A zero width with a positive height would divide by zero.
inline QByteArray pngGrande(int largura, int altura) {
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    for (int y = 0; y < altura; y += 50) img.setPixel(y % largura, y, qRgb(255, 255, 0));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

class MidiaChat : public AnexosChat {
protected:
    void SetUp() override {
        AnexosChat::SetUp();
        uid = uidLinha(1);
        // Files left by an earlier run would otherwise pass for ones fetched by this test.
        QDir(CfrmProcessosWorkstation::pastaMidiaChat(uid)).removeRecursively();
        // Both recorders capture this, so TearDown has to reinstall the previous handlers before
        // the fixture is destroyed. Returning true reports success to the caller.
        abridorAnterior = instalarAbridorDesktop([this](const QUrl& u) {
            abertos << u;
            return true;
        });
        mostradorAnterior = instalarMostradorArquivo([this](const QString& c) {
            mostrados << c;
            return true;
        });
    }
    void TearDown() override {
        instalarAbridorDesktop(abridorAnterior);
        instalarMostradorArquivo(mostradorAnterior);
        QDir(CfrmProcessosWorkstation::pastaMidiaChat(uid)).removeRecursively();
        AnexosChat::TearDown();
    }
    /// A stored chat file and its attachment record.
    QJsonObject anexo(qint64 id, const QString& nome, const QString& extensao, const QByteArray& dados) {
        // Stored under the same uid, folder and name that the link below spells out, so the
        // record's address leads to these bytes.
        nuvem->adicionarArquivo(uid, "chat", nome, dados);
        return QJsonObject{{"idAnexo", id},
                           {"nomeArquivo", nome},
                           {"extensao", extensao},
                           {"tamanho", dados.size()},
                           {"link", nuvem->baseArmazenamento() + "/arquivos/" + uid + "/chat/" + nome}};
    }
    /// Signed in on appointment 1's Chat tab, whose thread holds one file
    /// message with `anexos`.
    void abrirComAnexos(const QJsonArray& anexos) {
        abrirLogado();
        abrirLinha(1, false);
        pagina0(uid, QJsonDocument(QJsonArray{QJsonObject{{"idMsg", 1},
                                                          {"owner", false},
                                                          {"name", "Dr. Outro"},
                                                          {"msg", "arquivos"},
                                                          {"date", "2026-12-28T10:00:00"},
                                                          {"type", "file"},
                                                          {"anexos", anexos}}})
                         .toJson());
        QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
        // A failed assertion leaves only this function; the calling test carries on.
        ASSERT_TRUE(esperarAte([&] { return linhasThread(janela).size() == 1; }, 5000));
    }
    // A missing card records a failure and gives null, so check before dereferencing. Id 0 would
    // also match a card lacking the property.
    QFrame* card(qint64 id) const {
        for (QFrame* f : janela->findChildren<QFrame*>(QStringLiteral("cardAnexoChatPaciente")))
            if (f->property("idAnexoChatPaciente").toLongLong() == id) return f;
        ADD_FAILURE() << "no card " << id;
        return nullptr;
    }
    int pedidosArquivo(const QString& nome) const { return pedidos(("/arquivos/" + uid + "/chat/" + nome).toUtf8()); }
    QString noMidia(const QString& nome) const { return CfrmProcessosWorkstation::pastaMidiaChat(uid) + nome; }

    QString uid;
    QList<QUrl> abertos;
    QStringList mostrados;
    AbridorDesktop abridorAnterior;
    MostradorArquivo mostradorAnterior;
};

}  // namespace chatpaciente

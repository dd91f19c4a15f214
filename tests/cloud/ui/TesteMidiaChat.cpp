// The chat's pictures and files clicked in the thread of the cloud window,
// against the test cloud over TLS: a document downloaded once into the
// appointment's media folder and handed to the desktop, files the desktop
// would run shown in their folder instead, the image viewer with its scaling
// and its save, and which mouse releases the click dispatcher takes.
#include "MidiaChatTeste.h"

#include "platform/NomesSeguros.h"

#include <QDialog>
#include <QMouseEvent>
#include <QScreen>

using namespace ozra::teste;
using namespace chatpaciente;

namespace {

// "laudo.pdf" (id 42) lands in the media folder as 42_laudo.pdf, opens from
// there and, clicked again (with the right button too), opens without a
// request; a ".sh" script, a ".desktop" launcher and an ELF program under a
// document's name are downloaded without an execute bit and never handed to
// the desktop: their folder is shown. A failed download says so and leaves
// nothing behind.
TEST_F(MidiaChat, AttachmentsDownloadOnceAndProgramsAreNeverOpened) {
    const QByteArray pdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";
    const QByteArray elf = QByteArray(
                               "\x7f"
                               "ELF\x02\x01\x01",
                               7) +
                           QByteArray(120, '\0');
    abrirComAnexos({anexo(42, "laudo.pdf", "pdf", pdf), anexo(43, "instalar.sh", "sh", "echo oi\n"),
                    anexo(44, "atalho.desktop", "desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n"),
                    anexo(45, "relatorio.pdf", "pdf", elf),
                    QJsonObject{{"idAnexo", 46},
                                {"nomeArquivo", "sumiu.pdf"},
                                {"extensao", "pdf"},
                                {"tamanho", 10},
                                {"link", nuvem->baseArmazenamento() + "/arquivos/" + uid + "/chat/sumiu.pdf"}}});
    const QString raiz = pastaDicomPadrao();

    QTest::mouseClick(card(42), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return abertos.size() == 1; }, 5000));
    const QString local = raiz + "/" + uid + "/chat_midia/42_laudo.pdf";
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(local));
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    EXPECT_EQ(pedidosArquivo("laudo.pdf"), 1);
    EXPECT_FALSE(QFileInfo::exists(local + ".download"));
    EXPECT_FALSE(filho<QProgressBar>("progressoEnvioChat")->isVisibleTo(janela)) << "hidden after the download";

    QTest::mouseClick(card(42), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return abertos.size() == 2; }, 3000));
    QTest::mouseClick(card(42), Qt::RightButton);
    ASSERT_TRUE(esperarAte([&] { return abertos.size() == 3; }, 3000)) << "any button opens an attachment";
    EXPECT_EQ(pedidosArquivo("laudo.pdf"), 1) << "opened from the media folder";

    struct Caso {
        qint64 id;
        const char* nome;
    };
    for (const Caso& c : {Caso{43, "instalar.sh"}, Caso{44, "atalho.desktop"}, Caso{45, "relatorio.pdf"}}) {
        SCOPED_TRACE(c.nome);
        const int antes = mostrados.size();
        QTest::mouseClick(card(c.id), Qt::LeftButton);
        ASSERT_TRUE(esperarAte([&] { return mostrados.size() == antes + 1; }, 5000));
        const QString baixado = noMidia(QString::number(c.id) + "_" + c.nome);
        EXPECT_EQ(mostrados.last(), baixado);
        const QFileInfo fi(baixado);
        EXPECT_TRUE(fi.isFile());
        EXPECT_FALSE(fi.permissions() & (QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther));
        // Clicked again: from the folder, still only shown.
        QTest::mouseClick(card(c.id), Qt::LeftButton);
        ASSERT_TRUE(esperarAte([&] { return mostrados.size() == antes + 2; }, 3000));
        EXPECT_EQ(pedidosArquivo(c.nome), 1);
    }
    EXPECT_EQ(abertos.size(), 3) << "no program reached the desktop";

    QTest::mouseClick(card(46), Qt::LeftButton);
    auto* status = filho<QLabel>("lblStatusChatPaciente");
    ASSERT_TRUE(esperarAte([&] { return status->isVisibleTo(janela); }, 5000));
    EXPECT_EQ(status->text(), "Falha ao baixar o anexo. Tente novamente.");
    EXPECT_FALSE(QFileInfo::exists(noMidia("46_sumiu.pdf")));
    EXPECT_FALSE(QFileInfo::exists(noMidia("46_sumiu.pdf.download")));
    EXPECT_EQ(abertos.size(), 3);
}

// The media folder and the executable judgement without the window: a
// hostile uid stays one name inside the download root; names and contents
// that the desktop would run, and some that it would not.
TEST(MidiaChatNomes, TheMediaFolderStaysInsideTheRootAndProgramsAreKnown) {
    aplicacao();
    const QString raiz = pastaDicomPadrao();
    for (const char* uid : {"../x", "../../etc", "a/b", "..", "U"}) {
        SCOPED_TRACE(uid);
        const QString p = CfrmProcessosWorkstation::pastaMidiaChat(QLatin1String(uid));
        EXPECT_TRUE(p.endsWith("/chat_midia/"));
        const QString componente = p.mid(raiz.size() + 1).section('/', 0, 0);
        EXPECT_TRUE(ozra::plataforma::ehNomeArquivoSeguro(componente)) << componente.toStdString();
        EXPECT_TRUE(ozra::plataforma::caminhoDentroDe(raiz, p + "42_laudo.pdf"));
    }
    EXPECT_EQ(CfrmProcessosWorkstation::pastaMidiaChat("U"), raiz + "/U/chat_midia/");

    QTemporaryDir pasta;
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        bool executavel;
    };
    const Caso casos[] = {
        {"laudo.pdf", "%PDF-1.4\n%%EOF\n", false},
        {"notas.txt", "texto simples\n", false},
        {"foto.png", pngDe(QColor(1, 2, 3)), false},
        {"programa",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01",
                    7) +
             QByteArray(64, '\0'),
         true},
        {"biblioteca.so", "qualquer", true},
        {"script.txt", "#!/bin/sh\nrm -rf ~\n", true},
        {"instalar.sh", "echo\n", true},
        {"atalho.desktop", "[Desktop Entry]\nExec=x\n", true},
        {"App.AppImage", "AI", true},
        {"setup.exe", "MZ\x90\x00", true},
        {"documento.pdf", "MZ\x90\x00 este é um programa", true},
        {"ferramenta.jar", "PK\x03\x04", true},
        {"lancador.txt", "[Desktop Entry]\nExec=x\n", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = criarArquivo(pasta, QLatin1String(c.nome), 0, c.conteudo);
        EXPECT_EQ(CfrmProcessosWorkstation::ehArquivoExecutavel(caminho), c.executavel);
    }
    const QString comBit = criarArquivo(pasta, "leia.txt", 0, "texto\n");
    QFile::setPermissions(comBit, QFile::permissions(comBit) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    EXPECT_TRUE(CfrmProcessosWorkstation::ehArquivoExecutavel(comBit)) << "an execute bit";

    // 85 % of the area, the picture's aspect kept; a smaller one as it is.
    EXPECT_EQ(CfrmProcessosWorkstation::tamanhoVisualizadorImagem({4000, 3000}, {1920, 1080}), QSize(1224, 918));
    EXPECT_EQ(CfrmProcessosWorkstation::tamanhoVisualizadorImagem({400, 300}, {1920, 1080}), QSize(400, 300));
    EXPECT_EQ(CfrmProcessosWorkstation::tamanhoVisualizadorImagem({3000, 500}, {1920, 1080}), QSize(1632, 272));
}

// A picture whose extension is "PNG" opens in the viewer, scaled to 85 % of
// the screen's available area; "Download image" saves the bytes exactly as
// fetched; a cancelled save writes nothing; a picture that does not decode
// or comes from another host shows the error and no viewer. Both languages,
// with screenshots.
TEST_F(MidiaChat, PicturesOpenInTheViewerAndSaveAsFetched) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    const QString pastaTelas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(pastaTelas);
    const QByteArray png = pngGrande(4000, 3000);
    for (const char* idioma : {"pt-BR", "en"}) {
        SCOPED_TRACE(idioma);
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        abrirComAnexos({anexo(7, "FOTO.PNG", "PNG", png), anexo(8, "quebrada.png", "png", "nao e imagem"),
                        QJsonObject{{"idAnexo", 9},
                                    {"nomeArquivo", "fora.png"},
                                    {"extensao", "png"},
                                    {"tamanho", 10},
                                    {"link", "https://127.0.0.2:1/fora.png"}}});
        const QString destino = QDir(pasta.path()).filePath(QStringLiteral("salva_%1.png").arg(idioma));
        QFile::remove(destino);
        QSize mostrada;
        QString titulo;
        int salvos = 0;
        roteiro.roteiro.responderDialogo([&](QDialog* d) {
            titulo = d->windowTitle();
            auto* rotulo = d->findChild<QLabel*>("imagemVisualizadorChat");
            if (rotulo && rotulo->pixmap()) mostrada = rotulo->pixmap()->size();
            d->show();
            QCoreApplication::processEvents();
            d->grab().save(pastaTelas + QStringLiteral("/visualizador_imagem_%1.png").arg(pt ? "pt" : "en"));
            // Cancelled first, then saved.
            roteiro.roteiro.responderArquivo(QString());
            QTest::mouseClick(d->findChild<QPushButton*>("btnBaixarImagemChat"), Qt::LeftButton);
            salvos = QFileInfo::exists(destino) ? 1 : 0;
            roteiro.roteiro.responderArquivo(destino);
            QTest::mouseClick(d->findChild<QPushButton*>("btnBaixarImagemChat"), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        // The thumbnails fetched first, so that the count below is the viewer's.
        QLabel* miniatura = card(7)->findChild<QLabel*>("miniaturaAnexoChatPaciente");
        ASSERT_TRUE(esperarAte([&] { return miniatura->pixmap() && !miniatura->pixmap()->isNull(); }, 5000));
        rodarPor(50);
        const int buscasFoto = pedidosArquivo("FOTO.PNG");
        const int dialogos = roteiro.roteiro.dialogosExecutados;
        const int avisos = roteiro.roteiro.mostradas.size();
        QTest::mouseClick(card(7), Qt::LeftButton);
        ASSERT_TRUE(esperarAte([&] { return roteiro.roteiro.dialogosExecutados == dialogos + 1; }, 5000));
        EXPECT_EQ(titulo, "FOTO.PNG");
        QScreen* tela = janela->screen();
        ASSERT_NE(tela, nullptr);
        EXPECT_EQ(mostrada, CfrmProcessosWorkstation::tamanhoVisualizadorImagem(QSize(4000, 3000),
                                                                                tela->availableGeometry().size()));
        EXPECT_EQ(salvos, 0) << "a cancelled save writes nothing";
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), png) << "the bytes as fetched, not the scaled picture";
        ASSERT_EQ(roteiro.roteiro.arquivosSalvarPedidos.size() % 2, 0);
        EXPECT_EQ(roteiro.roteiro.arquivosSalvarPedidos.last().titulo,
                  pt ? QStringLiteral("Salvar imagem como...") : QStringLiteral("Save image as..."));
        EXPECT_EQ(roteiro.roteiro.arquivosSalvarPedidos.last().pasta, QDir::homePath() + "/FOTO.PNG");
        ASSERT_EQ(roteiro.roteiro.mostradas.size(), avisos + 1);
        EXPECT_EQ(roteiro.roteiro.mostradas.last().texto,
                  pt ? QStringLiteral("Imagem salva com sucesso.") : QStringLiteral("Image saved successfully."));

        for (qint64 id : {8, 9}) {
            SCOPED_TRACE(id);
            const int n = roteiro.roteiro.mostradas.size();
            QTest::mouseClick(card(id), Qt::LeftButton);
            ASSERT_TRUE(esperarAte([&] { return roteiro.roteiro.mostradas.size() == n + 1; }, 9000));
            EXPECT_EQ(roteiro.roteiro.mostradas.last().texto,
                      pt ? QString::fromUtf8("Não foi possível carregar a imagem.")
                         : QStringLiteral("Could not load the image."));
            EXPECT_EQ(roteiro.roteiro.dialogosExecutados, dialogos + 1) << "no viewer";
        }
        EXPECT_TRUE(abertos.isEmpty()) << "pictures never go to the desktop";
        EXPECT_EQ(pedidosArquivo("FOTO.PNG"), buscasFoto + 1) << "fetched on each opening";
        delete janela.data();
    }
}

// The dispatcher: only the left release opens a folder card; any release on
// an attachment card is taken; other events and other objects go on.
TEST_F(MidiaChat, WhichReleasesTheDispatcherTakes) {
    abrirComAnexos({anexo(42, "laudo.pdf", "pdf", "%PDF-1.4\n")});
    QFrame pastaCard;
    pastaCard.setProperty("pastaArquivoPaciente", "00");
    QFrame outro;
    const auto soltar = [](Qt::MouseButton b) {
        return QMouseEvent(QEvent::MouseButtonRelease, QPointF(1, 1), b, b, Qt::NoModifier);
    };
    QMouseEvent direito = soltar(Qt::RightButton);
    QMouseEvent esquerdo = soltar(Qt::LeftButton);
    QMouseEvent pressao(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(janela->tratarCliqueMidia(&pastaCard, &direito)) << "a right release on a folder card goes on";
    EXPECT_FALSE(janela->tratarCliqueMidia(&pastaCard, &pressao));
    EXPECT_FALSE(janela->tratarCliqueMidia(&outro, &esquerdo));
    EXPECT_TRUE(janela->tratarCliqueMidia(card(42), &direito));
    ASSERT_TRUE(esperarAte([&] { return abertos.size() == 1; }, 5000));
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(noMidia("42_laudo.pdf")));
}

}  // namespace

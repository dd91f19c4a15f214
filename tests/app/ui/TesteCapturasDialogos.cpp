// Pictures of the shell's small dialogs and tool windows in both interface
// languages, written under the build folder's screenshots/dialogos/ for
// review. Each picture is also checked: the window painted something and no
// caption or button text is cut short.
#include "RoteiroDialogos.h"
#include "ServicosEstudoVazio.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/CInteracaoUsuarioJanela.h"
#include "app/ui/CSelecionarDialog2.h"
#include "app/ui/Dialogos.h"
#include "app/ui/IConversaoDicom.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "app/ui/JanelasFerramenta.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {
QString pastaCapturas() {
    return QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/dialogos";
}

// The server answers each size and place Qt asks of a new window in turn,
// and a busy server may have answered only the first ones: Qt then holds
// the window at a size it has already left. It shows the window after all
// of them, so once it is exposed the size is the last one asked.
void esperarPintura(QWidget* w) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << w->objectName().toStdString();
}

// Shows the window, checks the picture and saves it. The colour and text checks are not fatal, so
// a window with a cut caption still leaves its picture for review.
void capturar(QWidget* w, const QString& nome, const QString& idioma) {
    // Stops before show() is called on null, for instance when no modal window was open at the
    // time the timer fired.
    ASSERT_TRUE(w) << nome.toStdString();
    esperarPintura(w);
    const QImage img = w->grab().toImage();
    ASSERT_FALSE(img.isNull()) << nome.toStdString();
    QSet<QRgb> cores;
    // Every third pixel in both directions is enough: 300 x 150 gives 100 x 50 = 5000 samples.
    // More than two colours are required, so a blank window, or one with a single other colour on
    // it, fails.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) cores.insert(img.pixel(x, y));
    EXPECT_GT(cores.size(), 2) << nome.toStdString() << ": nothing painted";
    for (auto* l : w->findChildren<QLabel*>()) {
        // Labels that wrap are left out because they may be narrower than their text. For the
        // others minimumSizeHint() is the width the whole text needs.
        if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->minimumSizeHint().width())
                << nome.toStdString() << " " << idioma.toStdString() << ": label cut: " << l->text().toStdString();
        }
    }
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        // Buttons without text, such as those with only an icon, have nothing to cut.
        if (b->isVisible() && !b->text().isEmpty()) {
            EXPECT_GE(b->width(), b->minimumSizeHint().width())
                << nome.toStdString() << " " << idioma.toStdString() << ": button cut: " << b->text().toStdString();
        }
    }
    QDir().mkpath(pastaCapturas());
    const QString arquivo = QStringLiteral("%1/%2-%3.png").arg(pastaCapturas(), nome, idioma);
    EXPECT_TRUE(img.save(arquivo)) << arquivo.toStdString();
}

// Takes the place of the real conversion to get hold of its progress dialog, which is handed to
// salvarVolumeInterno() while it is open. The picture is taken there, with the bar at 40.
struct ConversaoCaptura : IConversaoDicom {
    QString idioma;
    void separarSeries(const QString&) override {}
    ResultadoConversaoDicom salvarVolumeInterno(const QString&, const QString&, int, int, bool,
                                                QProgressDialog* p) override {
        p->setValue(40);
        capturar(p, "progresso-conversao", idioma);
        return {};
    }
};

struct EstudoCaptura : ServicosEstudoVazio {
    QStringList lista;
    bool temSegundoVolume() const override { return true; }
    QStringList filtros3d() const override { return lista; }
    QImage miniaturaFiltro3d(const QString& caminho, const QSize& tamanho) override {
        QImage i(tamanho, QImage::Format_RGB32);
        // The hue comes from the path's hash, brought into 0 to 359 as fromHsv() requires. A
        // filter keeps its colour during a run, and the gallery can be pictured without rendering
        // a volume.
        i.fill(QColor::fromHsv(int(qHash(caminho) % 360), 160, 200));
        return i;
    }
};
}  // namespace

TEST(CapturasDialogos, WrittenForReviewInBothLanguages) {
    for (const char* idiomaC : {"pt-BR", "en-US"}) {
        const QString idioma = QString::fromLatin1(idiomaC);
        // Comes before principal because it starts the application, which a window needs. It is
        // also destroyed after it, so the scripted interaction stays installed until the window is
        // gone.
        RoteiroDialogos r(idiomaC);
        QMainWindow principal;
        principal.setObjectName("QUZ3dView");
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
        principal.setGeometry(tela.adjusted(20, 20, -20, -20));
        definirJanelaPrincipal(&principal);
        EstudoCaptura estudo;
        const QString raiz = configuracaoGlobal()->pastaDados + "Filtros";
        // The names the study reports also exist as files; their content does not matter, since
        // the thumbnails come from EstudoCaptura.
        for (const char* n : {"osso.flt", "pele.flt", "dentes.flt"}) {
            ozra::teste::gravarArquivo(raiz + "/" + n, "f");
            estudo.lista << raiz + "/" + n;
        }
        IServicosEstudo* estudoAntes = definirServicosEstudo(&estudo);

        // Slider picker, with its default captions.
        {
            CSelecionarDialog2 d(&principal);
            d.setFaixa(0, 7);
            // Registered before montarTela(), which opens the dialog. The picture is taken inside
            // the callback while the dialog exists, and the 0 it returns is QDialog::Rejected.
            r.roteiro.responderDialogo([&](QDialog* dialogo) {
                capturar(dialogo, "selecionar-qualidade", idioma);
                return 0;
            });
            d.montarTela();
        }
        // Conversion progress.
        {
            ConversaoCaptura conversao;
            conversao.idioma = idioma;
            // Swapped only around this call and put back before conversao goes out of scope.
            IConversaoDicom* antes = definirConversaoDicom(&conversao);
            mostrarProgressoConversao("/dados/estudo", false);
            definirConversaoDicom(antes);
        }
        // Wait message.
        {
            QDialog* d = mostrarAguarde(nullptr, textoIdioma("Carregando Volume...", "Loading volume..."));
            capturar(d, "aguarde", idioma);
            d->close();
        }
        // Tool windows.
        {
            // A QPointer turns null if the window deletes itself, and deleting null does nothing.
            // Each tool window is deleted before the next one opens, so they do not cover each
            // other.
            QPointer<CGUIGrid> g = abrirPosicionarVolume();
            capturar(g, "posicionar-volume", idioma);
            delete g.data();
            g = abrirDensidadeMedia();
            capturar(g, "densidade-media", idioma);
            delete g.data();
            g = abrirGaleriaFiltros();
            capturar(g, "galeria-filtros", idioma);
            delete g.data();
            // Both the folder and the dialog's answer are queued first, because
            // abrirExportacaoDicom() uses them before it returns.
            r.roteiro.responderPasta("/saida");
            r.roteiro.responderDialogo([&](QDialog* dialogo) {
                capturar(dialogo, "exportar-dicom", idioma);
                return 0;
            });
            abrirExportacaoDicom();
        }
        // The windowed prompts: a timer plays the person and cancels.
        {
            CInteracaoUsuarioJanela janela;
            // Real windows replace the scripted answers for this block, so the prompts below block
            // until something closes them.
            CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&janela);
            QObject vida;  // each timer goes with these prompts, however they end
            auto capturarModal = [&](const char* nome) {
                // Must be started before the prompt: the prompt does not return until it is
                // closed, and its own event loop fires the timer. nome is copied because the timer
                // runs after capturarModal has returned. Without the reject() the test would wait
                // for ever.
                QTimer::singleShot(0, &vida, [&, nome] {
                    QWidget* modal = QApplication::activeModalWidget();
                    capturar(modal, nome, idioma);
                    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
                });
            };
            capturarModal("nomear-elemento");
            nomearElemento(0, "stl");
            capturarModal("abrir-arquivo");
            escolherArquivoNativo(&principal,
                                  configuracaoGlobal()->traduzir("Abrir arquivo Dicom...", "dlg.openDicom", QString()),
                                  ozra::teste::pastaPessoal(), "Dicom|*.dcm|All (*)|*.*|");
            // Puts the scripted interaction of r back before janela is destroyed.
            CInteracaoUsuario::instalar(antes);
        }
        // The cursor tip over a registered area.
        {
            registrarAreaDicaFerramenta(&principal);
            principal.show();
            QApplication::setActiveWindow(&principal);
            // The tip follows the cursor over a registered area, so the cursor is moved to (100,
            // 100) inside principal, which is already shown and active.
            QCursor::setPos(principal.mapToGlobal(QPoint(100, 100)));
            mostrarDicaFerramentaCursor(textoIdioma("Cárie", "Caries"), "Dente 36");
            capturar(CDicaFerramentaCursor::instancia()->janela(), "dica-cursor", idioma);
            esconderDicaFerramentaCursor();
            // The registration names a window that dies at the end of this pass.
            removerAreaDicaFerramenta(&principal);
        }
        // estudo and principal are locals of this pass, so the shared pointers must let go of them
        // before the next language begins.
        definirServicosEstudo(estudoAntes);
        definirJanelaPrincipal(nullptr);
    }
    // A capture callback that never ran raises no failure by itself, so the ten names in both
    // languages, 20 pictures in all, are looked for on disk.
    for (const char* nome :
         {"selecionar-qualidade", "progresso-conversao", "aguarde", "posicionar-volume", "densidade-media",
          "galeria-filtros", "exportar-dicom", "nomear-elemento", "abrir-arquivo", "dica-cursor"})
        for (const char* idioma : {"pt-BR", "en-US"})
            EXPECT_TRUE(QFileInfo::exists(QStringLiteral("%1/%2-%3.png").arg(pastaCapturas(), nome, idioma)))
                << nome << "-" << idioma;
}

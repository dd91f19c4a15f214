// The patient photos and the print page as a user reaches them from the
// window: the photos menu entry, a photo dropped on its slot, the layout
// chosen in the templates tree opened in the print preview by the report
// command, the photo dragged from the strip onto the page, the page
// exported as PDF.
#include "JanelaRelatorios.h"

#include "captures/CfrmEditor.h"
#include "captures/CfrmImagens.h"
#include "stores/CPaginaImpressao.h"

#include <QAction>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

using namespace ozra::teste;

namespace {

/// A real drop of `arquivo` on the middle of `alvo`.
bool soltarSobre(QWidget* alvo, const QString& arquivo) {
    QMimeData dados;
    dados.setUrls({QUrl::fromLocalFile(arquivo)});
    const QPoint meio = alvo->rect().center();
    QDragEnterEvent entrada(meio, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entrada);
    QDropEvent soltura(meio, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &soltura);
    return soltura.isAccepted();
}

void mouse(QWidget* w, QEvent::Type tipo, const QPoint& p, Qt::MouseButtons botoes) {
    QMouseEvent m(tipo, p, w->mapToGlobal(p), Qt::LeftButton, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &m);
}

bool vermelho(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70;
}

}  // namespace

TEST(ImagensCaso, APhotoDroppedOnItsSlotIsPlacedOnThePrintPageAndExported) {
    const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas");
    QDir().mkpath(telas);
    QDir().mkpath(pastaPessoal() + QStringLiteral("/tmp"));
    qputenv("TMPDIR", QFile::encodeName(pastaPessoal() + QStringLiteral("/tmp")));
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        const bool pt = QLatin1String(idioma).startsWith(QLatin1String("pt"));
        const QString sufixo = pt ? QStringLiteral("pt") : QStringLiteral("en");
        JanelaRelatorios t(QStringLiteral("Paciente ") + sufixo, idioma);
        configuracaoGlobal()->tabelaTraducao = nullptr;
        gravarLayout(t.pastaCaso + QStringLiteral("/Caso.rel"));
        t.j.carregarFases();
        const QString foto = pastaPessoal() + QStringLiteral("/fora/face.jpg");
        QDir().mkpath(QFileInfo(foto).absolutePath());
        QImage q(60, 60, QImage::Format_RGB32);
        q.fill(Qt::red);
        ASSERT_TRUE(q.save(foto));

        // The menu entry runs the dialog over the window for the case folder.
        int vistos = 0;
        t.r.roteiro.responderDialogo([&](QDialog* d) {
            auto* f = qobject_cast<CfrmImagens*>(d);
            EXPECT_TRUE(f);
            if (!f) return 0;
            ++vistos;
            EXPECT_EQ(f->parentWidget(), &t.j);
            EXPECT_EQ(f->prefixo(), t.pastaCaso + QStringLiteral("/"));
            EXPECT_EQ(f->windowTitle(), pt ? QStringLiteral("Imagens") : QStringLiteral("Images"));
            EXPECT_EQ(f->botao(QStringLiteral("ffr"))->text(),
                      pt ? QStringLiteral("Foto Frontal") : QStringLiteral("Frontal Photo"));
            EXPECT_TRUE(soltarSobre(f->botao(QStringLiteral("ffr")), foto));
            f->grab().save(telas + QStringLiteral("/imagens-paciente-%1.png").arg(sufixo));
            QTest::mousePress(f->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QAction* menu = t.j.findChild<QAction*>(QStringLiteral("actionCarregar_imagens_do_paciente"));
        ASSERT_TRUE(menu);
        menu->trigger();
        EXPECT_EQ(vistos, 1);
        const QString ffr = t.pastaCaso + QStringLiteral("/ffr.jpg");
        ASSERT_TRUE(QFileInfo::exists(ffr));

        // The layout chosen in the templates tree: with no study open, the
        // report command opens it in the print preview, loaded with its
        // folder (the case's).
        QTreeWidgetItem* item = itemTexto(t.templates(), QStringLiteral("Caso"));
        ASSERT_TRUE(item) << topo(t.templates()).join(' ').toStdString();
        t.clicar(item);
        tirarEstudo(t.j);
        t.j.chamaOzraReport(QStringLiteral("editar"));
        QCoreApplication::processEvents();
        const QList<CfrmEditor*> editores = t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor"));
        ASSERT_EQ(editores.size(), 1);
        CfrmEditor* e = editores[0];
        EXPECT_TRUE(e->isVisible());
        const int i = e->arquivos().indexOf(ffr);
        ASSERT_GE(i, 0) << e->arquivos().join(' ').toStdString();
        std::shared_ptr<CPaginaImpressao> layout = e->relatorio();
        ASSERT_TRUE(layout);
        const int antes = layout->desenhos.size();

        // The photo dragged from the strip onto the page.
        const QPoint de(e->width() - 25, CfrmEditor::kTopoPagina + 50 * i + 25), ate(250, 250);
        mouse(e, QEvent::MouseButtonPress, de, Qt::LeftButton);
        mouse(e, QEvent::MouseMove, ate, Qt::LeftButton);
        mouse(e, QEvent::MouseButtonRelease, ate, Qt::NoButton);
        ASSERT_EQ(layout->desenhos.size(), antes + 1);
        const QImage tela = e->grab().toImage();
        tela.save(telas + QStringLiteral("/editor-impressao-%1.png").arg(sufixo));
        EXPECT_TRUE(vermelho(tela.pixel(ate.x(), ate.y() - 20)));

        // Exported as PDF: one page that shows the photo.
        const QString pdf = CfrmEditor::arquivoExportacao(QStringLiteral("pdf"));
        QFile::remove(pdf);
        QTest::mousePress(e->findChild<QPushButton*>(QStringLiteral("btnPdf")), Qt::LeftButton);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
        QProcess ppm;
        ppm.start(QStringLiteral("pdftoppm"), {"-r", "30", "-png", "-singlefile", pdf, pdf + ".pagina"});
        ASSERT_TRUE(ppm.waitForFinished(30000));
        const QImage pagina = QImage(pdf + ".pagina.png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(pagina.isNull());
        int vermelhos = 0;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x) vermelhos += vermelho(pagina.pixel(x, y));
        // 60 layout pixels are 15 mm: about 18 pixels a side at 30 dpi.
        EXPECT_GT(vermelhos, 200);
        e->close();
        configuracaoGlobal()->volumeAtual = &t.estudo();
    }
}

// What the window tells the user and in which language, walked through the
// real window on the phantom head: a save and a pane capture say on the
// status line where they wrote and, when they fail, why; the canal command
// says why it cannot run; numbers on screen take the interface's decimal
// separator; the data the program ships names its phases, protocols and
// filters in the interface's language.
#include "JanelaCabeca.h"

#include "app/Lados.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/ui/CfrmMedida.h"
#include "mainwindow/ui/segmentacao/CanalMandibular.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "stores/CDesenho.h"
#include "support/LimiteGravacao.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace ozra::teste;

namespace {

class AvisosEIdioma : public JanelaCabeca {
protected:
    QString linhaEstado() const { return j->statusBar()->currentMessage(); }

    /// The tab of the right panel whose page is named `pagina`, by its tab.
    void aba(const char* pagina) {
        auto* abas = controle<QTabWidget>("tabWidget");
        QWidget* p = controle(pagina);
        ASSERT_TRUE(abas && p);
        const int i = abas->indexOf(p);
        ASSERT_GE(i, 0) << pagina;
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(i).center());
        esperar();
        ASSERT_EQ(abas->currentWidget(), p);
    }

    static void mover(QWidget* w, QPoint p, Qt::MouseButtons botoes) {
        QMouseEvent ev(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, botoes, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
    static void roda(QWidget* w, int passos) {
        const QPoint p(w->width() / 2, w->height() / 2);
        QWheelEvent ev(p, w->mapToGlobal(p), QPoint(), QPoint(0, passos * 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &ev);
        esperar(5);
    }
};

/// The file names `pasta` holds.
QStringList arquivos(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// A save and a pane capture say where they wrote on the status line; under a
// full disk (a file-size limit) the capture says which picture is missing
// and the system's reason, the save names each file with its reason, and
// neither claims success.
TEST_F(AvisosEIdioma, SaveAndCaptureSayWhereTheyWroteAndAFailureSaysWhy) {
    preparar("en-US");
    mostrar(1366, 768);
    abrir();
    CVolumeCTR* e = j->estudo();
    const QString caso = serie + QStringLiteral("_imagens");

    // The save: the case folder on the status line.
    clicar("btnSalvar");
    esperar(100);
    ASSERT_TRUE(QFileInfo::exists(caso + QStringLiteral("/projeto.json")));
    EXPECT_EQ(linhaEstado(), QStringLiteral("Case saved in %1").arg(QDir::toNativeSeparators(caso)));
    foto(QStringLiteral("09a-salvo-linha-de-estado"));

    // A pane's camera (the first pane that shows one): the picture's file
    // on the status line.
    CFormBuilder* axial = nullptr;
    for (CFormBuilder* b : j->formBuilders())
        if (!axial && b->btnSalvar && b->btnSalvar->isVisible()) axial = b;
    ASSERT_TRUE(axial) << "no pane shows its camera";
    const QString pastaImagens = caso;
    const QStringList antes = arquivos(pastaImagens);
    j->statusBar()->clearMessage();
    clicar(axial->btnSalvar);
    esperar(100);
    QStringList novos;
    for (const QString& f : arquivos(pastaImagens))
        if (!antes.contains(f) && f.endsWith(QLatin1String(".jpg"))) novos << f;
    ASSERT_EQ(novos.size(), 1) << "the capture wrote " << novos.join(' ').toStdString();
    const QString foto1 = QDir(pastaImagens).filePath(novos.first());
    EXPECT_EQ(linhaEstado(), QStringLiteral("Picture saved in %1").arg(QDir::toNativeSeparators(foto1)));
    EXPECT_TRUE(textos().isEmpty());
    foto(QStringLiteral("09b-captura-linha-de-estado"));

    // A full disk: nothing past 512 bytes can be written.
    const QString razao = QString::fromLocal8Bit(std::strerror(EFBIG));
    {
        j->statusBar()->clearMessage();
        const QStringList antesFalha = arquivos(pastaImagens);
        LimiteGravacao limite(512);
        clicar(axial->btnSalvar);
        esperar(100);
        const QStringList t = textos();
        ASSERT_EQ(t.size(), 1) << "the failed capture told nothing";
        EXPECT_TRUE(t.first().startsWith(QStringLiteral("The picture was not saved: "))) << t.first().toStdString();
        EXPECT_TRUE(t.first().contains(QDir::toNativeSeparators(pastaImagens))) << t.first().toStdString();
        EXPECT_TRUE(t.first().endsWith(QLatin1Char('\n') + razao)) << "no reason: " << t.first().toStdString();
        EXPECT_FALSE(linhaEstado().contains(QLatin1String("saved in"))) << linhaEstado().toStdString();
        QStringList jpg;
        for (const QString& f : arquivos(pastaImagens))
            if (!antesFalha.contains(f) && f.endsWith(QLatin1String(".jpg"))) jpg << f;
        EXPECT_TRUE(jpg.isEmpty()) << "a cut picture was left: " << jpg.join(' ').toStdString();

        // The save: its error names the files with the reason.
        e->alterado = true;
        clicar("btnSalvar");
        esperar(100);
        const QStringList s = textos();
        ASSERT_FALSE(s.isEmpty()) << "the failed save told nothing";
        EXPECT_TRUE(s.last().startsWith(QStringLiteral("Error while saving! Files not written:")))
            << s.last().toStdString();
        EXPECT_TRUE(s.last().contains(QStringLiteral(": ") + razao)) << s.last().toStdString();
        EXPECT_FALSE(linhaEstado().startsWith(QLatin1String("Case saved"))) << linhaEstado().toStdString();
        EXPECT_TRUE(e->alterado) << "a failed save marked the study saved";
    }
    foto(QStringLiteral("09c-falhas-disco-cheio"));
}

// The canal command, with no segmentation model installed, says why it
// cannot run (what the log alone said before).
TEST_F(AvisosEIdioma, TheCanalCommandSaysWhyItCannotRun) {
    preparar("en-US");
    instalarCanalMandibular();
    mostrar(1366, 768);
    abrir();
    aba("tabAtores");
    clicar("btnACCCanalIA");
    clicar("btnGerarCanal");  // start the crop
    roteiro.mostradas.clear();
    roteiro.responder(CInteracaoUsuario::Sim);
    clicar("btnGerarCanal");  // confirm and generate
    esperar(100);
    bool explicada = false;
    QString vistas;
    for (const auto& m : roteiro.mostradas) {
        vistas += m.texto + QStringLiteral(" | ");
        explicada = explicada || m.texto == QStringLiteral(
                                                "Unable to run the automatic segmentation.\n\nSegmentation model is "
                                                "unavailable.");
    }
    EXPECT_TRUE(explicada) << vistas.toStdString();
    foto(QStringLiteral("09d-canal-sem-modelo"));
}

// The interface's language decides the decimal separator of every number on
// screen: the slice readout, a measurement's label, the panes' spin boxes
// and the measurement picker's profiles; in Portuguese a comma, in English a
// point, whatever the system's locale.
TEST_F(AvisosEIdioma, NumbersOnScreenTakeTheInterfaceLanguagesSeparator) {
    const struct {
        const char* idioma;
        QChar separador, outro;
    } casos[] = {{"en-US", QLatin1Char('.'), QLatin1Char(',')}, {"pt-BR", QLatin1Char(','), QLatin1Char('.')}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        preparar(c.idioma);
        mostrar(1366, 768);
        abrir();
        CVolumeCTR* e = j->estudo();
        CCorte2d* ax = e->cortes->axial;
        QVTKOpenGLNativeWidget* pAxial = painel(kLadoAxial);
        ASSERT_TRUE(ax && pAxial);

        // The slice readout, at a slice whose position has a fraction.
        for (int i = 0; i < 5 && std::fabs(ax->posicaoCorte() * 10 - std::round(ax->posicaoCorte()) * 10) < 0.5; ++i)
            roda(pAxial, 1);
        const QString leitura = textoNumeroCorte(ax->posicaoCorte());
        EXPECT_TRUE(leitura.contains(c.separador)) << leitura.toStdString();
        EXPECT_FALSE(leitura.contains(c.outro)) << leitura.toStdString();

        // The pane's slab thickness box.
        QDoubleSpinBox* espessura = j->builderDoLado(kLadoAxial)->spnThickness;
        ASSERT_TRUE(espessura);
        EXPECT_TRUE(espessura->text().contains(c.separador)) << espessura->text().toStdString();
        EXPECT_FALSE(espessura->text().contains(c.outro)) << espessura->text().toStdString();

        // The measurement picker lists the millimetre profile with the
        // separator; a distance measured with it reads the same way.
        const QString perfil = QStringLiteral("0") + c.separador + QStringLiteral("00mm");
        QStringList listados;
        roteiro.responderDialogo([&](QDialog* d) {
            d->show();
            auto* lista = d->findChild<QListWidget*>(QStringLiteral("lwMedida"));
            if (!lista) return int(QDialog::Rejected);
            for (int i = 0; i < lista->count(); ++i) listados << lista->item(i)->text();
            for (int i = 0; i < lista->count(); ++i)
                if (lista->item(i)->text() == perfil) {
                    const QRect r = lista->visualItemRect(lista->item(i));
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
                    break;
                }
            return d->result();
        });
        clicar("btnMedida");
        EXPECT_TRUE(listados.contains(perfil)) << listados.join(QLatin1String(" ")).toStdString();
        EXPECT_TRUE(listados.contains(QStringLiteral("0") + c.separador + QStringLiteral("0") + QChar(0x00B0)))
            << listados.join(QLatin1String(" ")).toStdString();
        const int antes = e->cortes->editorDesenhos->desenhos.size();
        const QPoint a(pAxial->width() / 3, pAxial->height() / 2), b(2 * pAxial->width() / 3, pAxial->height() / 2);
        mover(pAxial, a, Qt::NoButton);
        QTest::mousePress(pAxial, Qt::LeftButton, {}, a);
        for (int i = 1; i <= 8; ++i) mover(pAxial, a + (b - a) * i / 8, Qt::LeftButton);
        QTest::mouseRelease(pAxial, Qt::LeftButton, {}, b);
        esperar();
        mover(pAxial, (a + b) / 2 + QPoint(0, 30), Qt::NoButton);
        QTest::mouseClick(pAxial, Qt::LeftButton, {}, (a + b) / 2 + QPoint(0, 30));
        esperar();
        ASSERT_EQ(e->cortes->editorDesenhos->desenhos.size(), antes + 1) << "no measurement made";
        const QString rotulo = textoMedida(*e->cortes->editorDesenhos->desenhos.last(), false);
        EXPECT_TRUE(rotulo.contains(c.separador)) << rotulo.toStdString();
        EXPECT_FALSE(rotulo.contains(c.outro)) << rotulo.toStdString();
        foto(QStringLiteral("08-numeros-%1").arg(QLatin1String(c.idioma)));
        TearDown();
    }
}

// The shipped reference plan's phases, their help and the shipped 3D
// filters read in the English window in English (the Portuguese side in a
// Portuguese one); the gallery's first thumbnail is a picture.
TEST_F(AvisosEIdioma, TheShippedDataSpeaksTheInterfacesLanguage) {
    const struct {
        const char* idioma;
        const char* fase;
        const char* ajuda;
        const char* filtro;
    } casos[] = {
        {"en-US", "Implants", "Place the implants from the library", "Soft tissue"},
        {"pt-BR", "Implantes", "Posicione os implantes a partir da biblioteca", "TecidoMole"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        preparar(c.idioma);
        mostrar(1366, 768);
        abrir();

        // The planning tab: the implant phase by its name, its help below.
        aba("tabPlanejamento");
        QTreeWidget* arvore = j->ui->widPlanejamento->arvoreFases();
        ASSERT_TRUE(arvore);
        const QList<QTreeWidgetItem*> achados =
            arvore->findItems(QString::fromUtf8(c.fase), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(achados.size(), 1) << "no phase " << c.fase;
        QStringList nomes;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it) nomes << (*it)->text(0);
        for (const QString& n : nomes) EXPECT_FALSE(n.contains(QLatin1String("||"))) << n.toStdString();
        QTreeWidgetItem* item = achados.first();
        arvore->scrollToItem(item);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(item).center());
        esperar();
        auto* ajuda = j->findChild<QTextEdit*>(QStringLiteral("lblAjuda"));
        ASSERT_TRUE(ajuda);
        EXPECT_TRUE(ajuda->toPlainText().contains(QString::fromUtf8(c.ajuda))) << ajuda->toPlainText().toStdString();
        EXPECT_FALSE(ajuda->toPlainText().contains(QLatin1String("||"))) << ajuda->toPlainText().toStdString();
        foto(QStringLiteral("10a-fases-%1").arg(QLatin1String(c.idioma)));

        // The 3D tab's filter gallery: the soft tissue filter by its tool
        // tip; the first thumbnail has a picture.
        aba("tabFiltros3d");
        auto* galeria = j->findChild<CFiltros3dWidget*>();
        ASSERT_TRUE(galeria);
        QListWidget* lista = galeria->findChild<QListWidget*>(QStringLiteral("lstFiltros"));
        ASSERT_TRUE(lista);
        ASSERT_GT(lista->count(), 1);
        QStringList dicas;
        for (int i = 0; i < lista->count(); ++i) dicas << lista->item(i)->toolTip();
        EXPECT_TRUE(dicas.contains(QString::fromUtf8(c.filtro))) << dicas.join(QLatin1String(" ")).toStdString();
        esperar(100);
        const QRect r = lista->visualItemRect(lista->item(0));
        ASSERT_FALSE(r.isEmpty());
        const QImage imagem = lista->viewport()->grab(r).toImage();
        int claros = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x) claros += qGray(imagem.pixel(x, y)) > 60;
        EXPECT_GT(claros, imagem.width() * imagem.height() / 20) << "the first thumbnail is blank";
        foto(QStringLiteral("10b-galeria-%1").arg(QLatin1String(c.idioma)));
        TearDown();
    }
}

// The report editor's image panel: which folders it lists and watches, the
// sort and the search, a file reached twice, the grid it fits to its
// width, its two signals, the hover popup and the drag data; and a burst
// of new captures reloading it once.

#include "JanelaEditor.h"
#include "reports/ui/ReportAssetsPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

using namespace ozra::teste;

namespace {

void jpg(const QString& caminho, QColor cor = Qt::red, QSize tamanho = QSize(40, 30)) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    ASSERT_TRUE(img.save(caminho, "JPG"));
}

struct Painel {
    QCoreApplication* app = aplicacao();
    QTemporaryDir tmp;
    QString p = tmp.path();
    ReportAssetsPanel painel;
    Painel() {
        painel.resize(300, 500);
        painel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&painel));
    }
    QStringList nomes() const {
        QStringList r;
        for (int i = 0; i < painel.list()->count(); ++i) r << painel.list()->item(i)->text();
        return r;
    }
};

}  // namespace

TEST(PainelImagensRelatorio, ListsAndWatchesTheFourFoldersAndHidesRepOnRequest) {
    Painel t;
    jpg(t.p + "/rep/r.jpg");
    jpg(t.p + "/Imagens/i.jpg");
    tocar(t.p + "/Documentos/d.pdf", "%PDF-1.4");
    jpg(t.p + "/p.jpg");
    tocar(t.p + "/notas.txt");
    t.painel.setPatientFolder(t.p);
    const QStringList pastas{t.p + "/rep", t.p + "/Imagens", t.p + "/Documentos", t.p};
    EXPECT_EQ(t.painel.folders(), pastas);
    EXPECT_EQ(t.nomes(), (QStringList{"d.pdf", "i.jpg", "p.jpg", "r.jpg"}));
    t.painel.setHideReportFolder(true);
    EXPECT_EQ(t.nomes(), (QStringList{"d.pdf", "i.jpg", "p.jpg"}));
    QStringList vigiadas = t.painel.watchedFolders();
    vigiadas.sort();
    QStringList esperadas = pastas;
    esperadas.sort();
    EXPECT_EQ(vigiadas, esperadas);
    // A folder that does not exist lists nothing.
    t.painel.setPatientFolder(t.p + "/nada");
    EXPECT_EQ(t.painel.list()->count(), 0);
    EXPECT_TRUE(t.painel.watchedFolders().isEmpty());
}

TEST(PainelImagensRelatorio, SortsByNameSearchesTrimmedAndShowsALinkedFileOnce) {
    Painel t;
    jpg(t.p + "/c.JPG");
    tocar(t.p + "/B.pdf", "%PDF-1.4");
    jpg(t.p + "/a.jpg");
    jpg(t.p + "/Imagens/laudo_final.jpg");
    jpg(t.p + "/Imagens/Laudo1.jpg");
    jpg(t.p + "/Imagens/report.jpg");
    ASSERT_TRUE(QFile::link(t.p + "/Imagens", t.p + "/rep"));
    t.painel.setPatientFolder(t.p);
    EXPECT_EQ(t.nomes(), (QStringList{"a.jpg", "B.pdf", "c.JPG", "Laudo1.jpg", "laudo_final.jpg", "report.jpg"}));
    t.painel.setSearchText(QStringLiteral(" LAUDO "));
    EXPECT_EQ(t.nomes(), (QStringList{"Laudo1.jpg", "laudo_final.jpg"}));
}

TEST(PainelImagensRelatorio, TheGridFitsTheViewportWidth) {
    Painel t;
    struct Caso {
        int largura, celula, icone;
    } casos[] = {{300, 99, 89}, {60, 59, 49}};
    for (const Caso& c : casos) {
        const int borda = t.painel.width() - t.painel.list()->viewport()->width();
        t.painel.setMinimumWidth(0);
        t.painel.list()->setMinimumWidth(0);
        t.painel.resize(c.largura + borda, 500);
        QTest::qWait(20);
        ASSERT_EQ(t.painel.list()->viewport()->width(), c.largura);
        EXPECT_EQ(t.painel.list()->gridSize(), QSize(c.celula, c.icone + 26));
        EXPECT_EQ(t.painel.list()->iconSize(), QSize(c.icone, c.icone));
    }
}

TEST(PainelImagensRelatorio, DoubleClickActivatesSelectionAnnouncesAndADragCarriesEveryFile) {
    Painel t;
    jpg(t.p + "/a.jpg");
    jpg(t.p + "/b.jpg");
    t.painel.setPatientFolder(t.p);
    QSignalSpy ativado(&t.painel, &ReportAssetsPanel::assetActivated);
    QSignalSpy selecionado(&t.painel, &ReportAssetsPanel::assetSelected);
    QListWidget* l = t.painel.list();
    const QRect r = l->visualItemRect(l->item(1));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(ativado.size(), 1);
    EXPECT_EQ(ativado[0][0].toString(), t.p + "/b.jpg");
    ASSERT_GE(selecionado.size(), 1);
    EXPECT_EQ(selecionado.last()[0].toString(), t.p + "/b.jpg");
    l->clearSelection();
    EXPECT_EQ(selecionado.last()[0].toString(), QString());
    // The drag data of two items (the model asks the list for it): one
    // local-file URL per item, in item order.
    std::unique_ptr<QMimeData> dados(l->model()->mimeData({l->model()->index(0, 0), l->model()->index(1, 0)}));
    ASSERT_TRUE(dados);
    EXPECT_EQ(dados->urls(), (QList<QUrl>{QUrl::fromLocalFile(t.p + "/a.jpg"), QUrl::fromLocalFile(t.p + "/b.jpg")}));
}

TEST(PainelImagensRelatorio, TheHoverPopupFollowsTheItemAndHidesWhenTheMouseLeaves) {
    Painel t;
    jpg(t.p + "/a.jpg", Qt::blue, QSize(640, 480));
    t.painel.setPatientFolder(t.p);
    QListWidget* l = t.painel.list();
    EXPECT_EQ(l->item(0)->toolTip(), t.p + "/a.jpg");
    t.painel.setHoverPreviewEnabled(true);
    ASSERT_EQ(l->count(), 1);
    EXPECT_TRUE(l->item(0)->toolTip().isEmpty());
    t.painel.showHoverPreview(l->item(0));
    ASSERT_TRUE(t.painel.hoverPopup()->isVisible());
    auto* imagem = t.painel.hoverPopup()->findChild<QLabel*>(QStringLiteral("hoverPreviewImage"));
    ASSERT_NE(imagem, nullptr);
    EXPECT_EQ(imagem->size(), QSize(320, 240));
    QEvent saida(QEvent::Leave);
    QCoreApplication::sendEvent(l->viewport(), &saida);
    EXPECT_FALSE(t.painel.hoverPopup()->isVisible());
    t.painel.showHoverPreview(l->item(0));
    t.painel.onApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(t.painel.hoverPopup()->isVisible());
}

TEST(PainelImagensRelatorio, TenCapturesWrittenAtOnceReloadOnceAndABrokenOneStaysDark) {
    Painel t;
    QDir().mkpath(t.p + "/Imagens");
    t.painel.setPatientFolder(t.p);
    QTest::qWait(150);
    const int antes = t.painel.reloadCount();
    for (int i = 0; i < 10; ++i) jpg(t.p + QStringLiteral("/Imagens/cap%1.jpg").arg(i), Qt::green);
    tocar(t.p + "/Imagens/cortado.jpg", QByteArray("\xff\xd8\xff\xe0", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.painel.list()->count() == 11; }, 3000));
    QTest::qWait(200);
    EXPECT_EQ(t.painel.reloadCount() - antes, 1);
    const QList<QListWidgetItem*> cortado = t.painel.list()->findItems("cortado.jpg", Qt::MatchExactly);
    ASSERT_EQ(cortado.size(), 1);
    const QImage escuro = cortado[0]->icon().pixmap(t.painel.list()->iconSize()).toImage();
    EXPECT_EQ(escuro.pixel(escuro.width() / 2, escuro.height() / 2), qRgb(8, 8, 8));
    const QImage verde = t.painel.list()
                             ->findItems("cap0.jpg", Qt::MatchExactly)[0]
                             ->icon()
                             .pixmap(t.painel.list()->iconSize())
                             .toImage();
    EXPECT_GT(qGreen(verde.pixel(verde.width() / 2, verde.height() / 2)), 200);
}

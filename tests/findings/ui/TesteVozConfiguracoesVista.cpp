// The findings view's voice button without a controller, its question
// about images unlocked on the document, and the stamps of an older
// installation's "Pivex.ini", in the view opened from the editor's "Open in
// Pivex".
#include "findings/PivexCatalogo.h"
#include "findings/ui/GaleriaOzraViewer.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"

#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"

#include "findings/ui/VistaAchadosTeste.h"

#include <QDockWidget>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace ozra::teste;

namespace {

/// What the view needs of a voice-search controller, counting the toggles.
class ControladorFalso : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Raised by alternar() alone, so it tells how many clicks on the button really reached this
    // object.
    int alternados = 0;

signals:
    // The class is local to this file and the factory hands it over as a plain QObject, so the
    // view can reach it only through Qt's meta-object: names and argument lists here must match
    // what the view looks up. Of these signals the tests emit only escutaAlterada.
    void escutaAlterada(bool ouvindo);
    void parcialAlterado(QString texto);
    void fraseReconhecida(QString texto, qulonglong sequencia);
    void achadoIdentificado(QString descricaoRef, QString regiaoRef, QString regiaoLabel, qulonglong sequencia);
    void erro(QString mensagem);

public slots:
    // Has to stay a slot (or be made invokable), since a plain method cannot be called by name.
    void alternar() { ++alternados; }
};

// Null when no button has that object name, so the test asserts the result before it relies on it.
QToolButton* microfone(ReportPivexView* vista) {
    return vista->findChild<QToolButton*>(QStringLiteral("pivexVoiceSearchButton"));
}

/// A stamp description and a coloured one, in the data folder's catalogue.
void catalogoComCarimbo() {
    QJsonArray a;
    // The colour goes in as a signed 32-bit ARGB number: 0xFF208040 is stored as -14647232,
    // because the opaque alpha byte sets the sign bit.
    const auto item = [&a](int id, const char* nome, const char* ref, const char* ferramenta, qint64 cor) {
        a.append(QJsonObject{{"id", id},
                             {"nome", QLatin1String(nome)},
                             {"referencia", QLatin1String(ref)},
                             {"grupo", QJsonArray{1}},
                             {"cor", cor},
                             {"ferramentaPadrao", QLatin1String(ferramenta)}});
    };
    item(1, "Implante Carimbo", "IMPC", "referencia", static_cast<qint32>(0xFF208040));
    item(2, "Carie", "CARIE", "seta", static_cast<qint32>(0xFFC83232));
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))), QJsonDocument(a).toJson());
    // The id 1 here is the one both descriptions carry in "grupo"; change them together.
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))), R"([{"id":1,"nome":"Dentes"}])");
}

// Grabs the viewport and not the whole table because visualItemRect() counts from the viewport's
// corner; with the headers in the picture the point would be shifted. The row must be scrolled
// into sight.
QColor corNoMeio(QTableWidget* t, int linha) {
    const QImage img = t->viewport()->grab().toImage();
    return img.pixelColor(t->visualItemRect(t->item(linha, 0)).center());
}

// Matches the text of column 2, passing over rows without an item there; -1 when no row has the
// reference.
int linhaDe(QTableWidget* t, const char* ref) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 2) && t->item(r, 2)->text() == QLatin1String(ref)) return r;
    return -1;
}

}  // namespace

TEST(VozConfiguracoesVista, TheMicrophoneShowsOnlyWhenTheFactoryGivesAController) {
    // Installs the findings page before building its editor and puts the previous factory back at
    // the end of the scope.
    EditorComVista comVista;
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1180, 720));
    ASSERT_TRUE(vista);
    // A dock behind another tab hides its children, so without this the checks for a hidden button
    // would pass for the wrong reason and the later one for a visible button would fail.
    vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
    QTest::qWait(20);
    // The editor's own request has no factory: no button.
    ASSERT_TRUE(microfone(vista));
    EXPECT_FALSE(microfone(vista)->isVisible());
    EXPECT_FALSE(vista->voiceController());
    // A factory that gives none: still no button, and asked again later.
    int chamadas = 0;
    vista->attachVoiceSearch([&](QObject*) -> QObject* {
        ++chamadas;
        return nullptr;
    });
    EXPECT_EQ(chamadas, 1);
    EXPECT_FALSE(microfone(vista)->isVisible());
    // An object that is no controller is not taken.
    vista->attachVoiceSearch([&](QObject* pai) -> QObject* {
        ++chamadas;
        // Parented to `pai`, so Qt deletes it with that parent although the view does not keep it.
        return new QObject(pai);
    });
    EXPECT_EQ(chamadas, 2);
    EXPECT_FALSE(vista->voiceController());
    EXPECT_FALSE(microfone(vista)->isVisible());
    // One that gives a controller: made once, a child of the view; the
    // button toggles it by name.
    ControladorFalso* feito = nullptr;
    const auto fabrica = [&](QObject* pai) -> QObject* {
        ++chamadas;
        feito = new ControladorFalso(pai);
        return feito;
    };
    vista->attachVoiceSearch(fabrica);
    vista->attachVoiceSearch(fabrica);
    // Two calls came before; the first attach with this factory makes the third, and the second
    // attach reuses the controller instead of making a fourth.
    EXPECT_EQ(chamadas, 3);
    ASSERT_TRUE(feito);
    EXPECT_EQ(feito->parent(), vista);
    EXPECT_EQ(vista->voiceController(), feito);
    ASSERT_TRUE(microfone(vista)->isVisible());
    QTest::mouseClick(microfone(vista), Qt::LeftButton);
    QTest::mouseClick(microfone(vista), Qt::LeftButton);
    EXPECT_EQ(feito->alternados, 2);
    emit feito->escutaAlterada(true);
    EXPECT_EQ(microfone(vista)->toolTip(), QStringLiteral("Listening... click to stop"));
    emit feito->escutaAlterada(false);
    EXPECT_EQ(microfone(vista)->toolTip(), QStringLiteral("Search by voice"));
    // An empty factory hides it.
    vista->attachVoiceSearch({});
    EXPECT_FALSE(microfone(vista)->isVisible());
}

TEST(VozConfiguracoesVista, AnImageUnlockedFromTheDocumentsMenuIsReportedToTheWindow) {
    EditorComVista comVista;
    EditorTeste& e = comVista.e;
    auto* d = new CPaginaImpressao();
    d->Largura = 210;
    d->Altura = 297;
    auto* imagem = new CDesenho();
    imagem->tipo = kDesenhoImagem;
    // The image spans 60..360 by 60..260, so its centre is (210, 160), the point right-clicked
    // below; move one and the other must follow.
    imagem->x = 60;
    imagem->y = 60;
    imagem->x2 = 360;
    imagem->y2 = 260;
    d->desenhos << imagem;
    d->caminho = e.paciente + QStringLiteral("/laudo.rel.xml");
    e.janela->setReport(d, e.pedido(d->caminho));
    // Goes straight to entrarNaVista, since abrirVista would first open the saved report in place
    // of the one built here.
    ReportPivexView* vista = entrarNaVista(e, QSize(1180, 720));
    ASSERT_TRUE(vista);
    ReportCanvas* canvas = vista->documentCanvas();
    ASSERT_TRUE(canvas && canvas->isPivexMode());
    EXPECT_FALSE(vista->hasUnlockedDocumentImages());
    const QPoint ponto = canvas->toWidgetPoint(QPointF(210, 160)).toPoint();
    ASSERT_TRUE(canvas->rect().contains(ponto));
    const auto menu = [&](const char* nome) {
        // The answer is set before the click, so that it is already waiting when the click opens
        // the menu.
        e.roteiro.roteiro.responderMenu([nome](QMenu* m) { return m->findChild<QAction*>(QLatin1String(nome)); });
        QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, ponto);
        QCoreApplication::processEvents();
    };
    menu("menuUnlockImage");
    EXPECT_TRUE(vista->hasUnlockedDocumentImages());
    menu("menuLockImage");
    EXPECT_FALSE(vista->hasUnlockedDocumentImages());
}

TEST(VozConfiguracoesVista, StampsComeFromTheFolderOfTheOlderInstallationsIniMappedToThisMachine) {
    catalogoComCarimbo();
    const QString ini = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini"));
    QDir().mkpath(QFileInfo(ini).absolutePath());
    // Emptied so that the INI is the only place the stamp folder can come from.
    configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoCarimbo"), QString(), false);
    const QString pasta = configuracaoGlobal()->caminhoLocal(QStringLiteral("D:\\carimbos"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    // A plain green far from the catalogue's colour for IMPC, so one pixel tells whether the stamp
    // or the colour was painted.
    QImage verde(64, 64, QImage::Format_RGB32);
    verde.fill(QColor(0, 200, 0));
    ASSERT_TRUE(verde.save(pasta + QStringLiteral("/IMPC.png")));

    // The picture stays on disk in both passes; only the INI's key goes away, so a missing stamp
    // in the second pass comes from the setting and not from the file.
    for (bool comIni : {true, false}) {
        SCOPED_TRACE(comIni);
        gravarArquivo(ini, comIni ? "[Carimbos]\r\nCaminhoCarimbo = D:\\carimbos\r\n" : "[Carimbos]\r\n");
        EXPECT_EQ(resolveStampFolder(QString()), comIni ? pasta : QString());
        // A new editor and view in each pass, made after the INI is written, so nothing loaded in
        // the first pass carries over.
        EditorComVista comVista;
        ReportPivexView* vista = abrirVista(comVista.e, QSize(1180, 720));
        ASSERT_TRUE(vista);
        EXPECT_TRUE(vista->attendanceContext().stampFolder.isEmpty()) << "the INI's folder is no folder here";
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
        QTest::qWait(20);
        QTableWidget* tabela = vista->descriptionsPanel()->descriptionsTable();
        const int carimbo = linhaDe(tabela, "IMPC");
        ASSERT_GE(carimbo, 0);
        EXPECT_EQ(tabela->item(carimbo, 0)->icon().isNull(), !comIni);
        const QColor c = corNoMeio(tabela, carimbo);
        // The two checks exclude each other: the stamp's (0, 200, 0) lies 32 + 72 + 64 = 168 from
        // the catalogue's (32, 128, 64), well over 30, while that colour's green of 128 fails the
        // stamp's limit of 150.
        if (comIni)
            EXPECT_TRUE(c.green() > 150 && c.red() < 60 && c.blue() < 60) << c.name().toStdString();
        else
            EXPECT_TRUE(std::abs(c.red() - 0x20) + std::abs(c.green() - 0x80) + std::abs(c.blue() - 0x40) < 30)
                << c.name().toStdString();
    }
    // A folder ending in a separator names the same files.
    EXPECT_EQ(QFileInfo(stampFile(pasta + QLatin1Char('/'), QStringLiteral("IMPC"))).absoluteFilePath(),
              QFileInfo(stampFile(pasta, QStringLiteral("IMPC"))).absoluteFilePath());
    // Later tests in the same process would otherwise find this INI.
    QFile::remove(ini);
}

TEST(VozConfiguracoesVista, EnteringTheViewAgainBringsBackTheAttendancesZooms) {
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomOdonto"), QStringLiteral("150"), false);
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomDocumento"), QStringLiteral("80"), false);
    // Not a number on purpose: the gallery then starts at scale 1.0.
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomGaleria"), QStringLiteral("abc"), false);
    EditorComVista comVista;
    EditorTeste& e = comVista.e;
    ReportPivexView* vista = abrirVista(e, QSize(1180, 720));
    ASSERT_TRUE(vista);
    ReportCanvas* documento = vista->documentCanvas();
    ReportPivexAnnotationCanvas* odonto = vista->odontogramCanvas();
    EXPECT_EQ(documento->zoom(), 80);
    EXPECT_EQ(odonto->zoomPercent(), 150);
    EXPECT_DOUBLE_EQ(vista->galleryViewer()->scale(), 1.0);
    // The user zooms all three, goes back to the report and comes again:
    // the same report, so the document is not rebuilt, yet the zooms are
    // the attendance's again.
    documento->setZoom(40);
    // Like the 40 and 300 beside it, a value unlike the stored one, so a zoom merely left over
    // cannot pass the checks after the return.
    odonto->setZoom(40);
    vista->galleryViewer()->setZoomPercent(300);
    auto* voltar = vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton"));
    ASSERT_TRUE(voltar);
    QTest::mouseClick(voltar, Qt::LeftButton);
    ASSERT_FALSE(vista->isVisible());
    // The same pointer shows that the view is reused, so the zooms are set on entry and not by
    // building a new view.
    ASSERT_EQ(entrarNaVista(e, QSize(1180, 720)), vista);
    EXPECT_EQ(documento->zoom(), 80);
    EXPECT_EQ(odonto->zoomPercent(), 150);
    EXPECT_DOUBLE_EQ(vista->galleryViewer()->scale(), 1.0);
    // The configuration is shared by the whole process, so the three keys are emptied for the
    // tests that follow.
    for (const char* chave : {"ZoomOdonto", "ZoomDocumento", "ZoomGaleria"})
        configuracaoGlobal()->gravarValor(QLatin1String(chave), QString(), false);
}

#include "TesteVozConfiguracoesVista.moc"

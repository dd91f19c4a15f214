// The example study's case folder made from its series: whole or not at
// all (a missing or unreadable series leaves nothing, a cut earlier run's
// folder is replaced), made once, and its start thumbnail drawn from the
// volume's slices.
#include "app/CConfiguracaoGlobal.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/FabricaDicom.h"
#include "volume/CasoExemplo.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <vtkImageData.h>
#include <vtkNew.h>

using namespace ozra::teste;

namespace {

// Each test works in its own emptied folder, raiz. A series is written inside it and its case
// folder lands beside the series, so listing raiz shows both the result and anything left behind.
struct CasoExemplo : ::testing::Test {
    QString raiz;
    void SetUp() override {
        aplicacao();
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        raiz = QDir(pastaPessoal()).filePath(QStringLiteral("caso-exemplo"));
        // Emptied first because a finished case folder from a previous run would count as already
        // made, and stray entries would break the exact lists compared below.
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
    }
    QString serie(int fatias) {
        const QString pasta = raiz + QStringLiteral("/FantasmaCBCT");
        QDir().mkpath(pasta);
        // Slice number and file name both run from 1, so serie(4) writes 1.dcm to 4.dcm. The
        // checks are EXPECT because gtest's ASSERT macros can't be used in a function that returns
        // a value.
        for (int i = 1; i <= fatias; ++i)
            EXPECT_TRUE(FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.91", i)
                            .campo(0x0010, 0x0010, "PN", "Exemplo^Fantasma")
                            .gravar(pasta + QStringLiteral("/%1.dcm").arg(i)));
        return pasta;
    }
    QStringList deixados() const {
        // Hidden entries are included so a dot-named leftover also fails the test; sorting by name
        // keeps the comparisons independent of disk order.
        return QDir(raiz).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

TEST_F(CasoExemplo, AMissingOrUnreadableSeriesLeavesNothing) {
    QString erro;
    EXPECT_FALSE(prepararCasoExemplo(raiz + QStringLiteral("/nenhuma"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(deixados().isEmpty());
    const QString lixo = raiz + QStringLiteral("/Lixo");
    QDir().mkpath(lixo);
    for (int i = 1; i <= 3; ++i) {
        // Each QFile closes as it leaves the loop body, so the text is on disk before the folder
        // is read.
        QFile f(lixo + QStringLiteral("/%1.dcm").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a DICOM file at all");
    }
    EXPECT_FALSE(prepararCasoExemplo(lixo, &erro));
    EXPECT_EQ(deixados(), QStringList{"Lixo"});
}

TEST_F(CasoExemplo, TheCaseFolderIsMadeWholeOnceAndReplacesACutRun) {
    const QString s = serie(4);
    const QString caso = s + QStringLiteral("_imagens");
    // An earlier run cut short: a folder without its case file.
    QDir().mkpath(caso);
    // The file list below is exact, so filling in the old folder without clearing it would show
    // resto.tmp as a fifth entry.
    QFile resto(caso + QStringLiteral("/resto.tmp"));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.close();
    QString erro;
    ASSERT_TRUE(prepararCasoExemplo(s, &erro)) << erro.toStdString();
    EXPECT_EQ(QDir(caso).entryList(QDir::Files, QDir::Name),
              (QStringList{"Dicom.xml", "Volume.dquz", "inicio.png", "paciente.cef"}));
    EXPECT_EQ(deixados(), (QStringList{"FantasmaCBCT", "FantasmaCBCT_imagens"}));
    RegistroCaso r;
    carregarCaso(caso + QStringLiteral("/paciente.cef"), r.limpar());
    EXPECT_EQ(RegistroCaso::texto(r.paciente), "Exemplo^Fantasma");
    // An absent or undecodable PNG gives a null QImage of size 0 x 0, so this also proves the
    // thumbnail loads.
    EXPECT_EQ(QImage(caso + QStringLiteral("/inicio.png")).size(), QSize(200, 200));
    // Made once: a second call reads nothing and writes nothing.
    const QDateTime feito = QFileInfo(caso + QStringLiteral("/Volume.dquz")).lastModified();
    // With the slices gone, a second call can succeed only by accepting the finished folder.
    QDir(s).removeRecursively();
    // The pause lets a rewritten Volume.dquz get a later time than feito.
    QThread::msleep(20);
    EXPECT_TRUE(prepararCasoExemplo(s, &erro));
    EXPECT_EQ(QFileInfo(caso + QStringLiteral("/Volume.dquz")).lastModified(), feito);
}

TEST(MiniaturaVolume, TheFourCellsShowTheSlicesInGreyAndAnEmptyVolumeGivesBlack) {
    vtkNew<vtkImageData> v;
    v->SetDimensions(40, 40, 20);
    v->AllocateScalars(VTK_SHORT, 1);
    // The short pointer matches VTK_SHORT, and x varies fastest: voxel (10, 10, 5), the block's
    // first, is at (5 * 40 + 10) * 40 + 10 = 8410.
    auto* p = static_cast<short*>(v->GetScalarPointer());
    // Air, with a bright block around the middle.
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                p[(z * 40 + y) * 40 + x] = (x >= 10 && x < 30 && y >= 10 && y < 30 && z >= 5 && z < 15) ? 2000 : -1000;
    const QImage m = miniaturaVolume(v);
    ASSERT_EQ(m.size(), QSize(200, 200));
    // Every cell's centre is in the block, its corner in the air.
    for (const QPoint celula : {QPoint(0, 0), QPoint(100, 0), QPoint(0, 100), QPoint(100, 100)}) {
        EXPECT_EQ(qGray(m.pixel(celula + QPoint(50, 50))), 255) << celula.x() << "," << celula.y();
        // For the cell at (100, 100) this reads pixel (112, 132), while the centre above is (150,
        // 150).
        EXPECT_LT(qGray(m.pixel(celula + QPoint(52, 52) - QPoint(40, 20))), 30);
    }
    // No dimensions or scalars are set. A null image would fail too, since its pixelColor is an
    // invalid colour, not black.
    vtkNew<vtkImageData> vazio;
    const QImage preto = miniaturaVolume(vazio);
    EXPECT_EQ(preto.pixelColor(100, 40), QColor(Qt::black));
}

}  // namespace

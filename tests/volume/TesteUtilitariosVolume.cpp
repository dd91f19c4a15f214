// Flipping an image along one or two axes, and an ITK float image into a
// VTK image of a chosen type.

#include "FabricaVolumes.h"
#include "volume/FiltrosImagem.h"
#include "volume/UtilitariosVolume.h"

#include <itkImage.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <vtkMatrix3x3.h>

using ozra::teste::volumeTeste;

namespace {

// Checks the image helpers on small images built in memory, where the value expected at each
// position can be worked out from its index. Every test makes its own images, calls one helper,
// then compares type, geometry and voxels, and ends with the input the helper must refuse or leave
// alone. No state passes between the tests; the picture-writing one also clears and refills a
// folder of its own. voxel reads through an unchecked cast to short, so the image's scalar type
// has to be asserted before it is used.
short voxel(vtkImageData* im, int i, int j, int k) {
    return *static_cast<short*>(im->GetScalarPointer(i, j, k));
}

// The flip works on the image it is given, so a second, identical volume serves as the source.
// Each voxel of the result is looked up there at its mirrored index.
TEST(UtilitariosVolume, FlipsMirrorTheVoxelsAlongTheAxesAskedFor) {
    // Three different sizes, so that a mirror along the wrong axis cannot pass by symmetry.
    const int n[3] = {4, 5, 6};
    const struct {
        // a names the first axis (0 x, 1 y, 2 z) and b a second one, where 0 stands for no second
        // flip: 0/0 mirrors x once, 1/0 only y, 0/2 both x and z. An invalid b cancels the whole
        // request, so 1/-1 leaves even y as it was.
        int a, b;
        bool x, y, z;
    } casos[] = {
        {0, 0, true, false, false},  {1, 0, false, true, false},   {2, 0, false, false, true},
        {1, 2, false, true, true},   {0, 2, true, false, true},    {2, 2, false, false, false},  // twice along z
        {3, 0, false, false, false}, {1, -1, false, false, false},                               // not axes
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        double esp[3] = {0.25, 0.5, 1}, origem[3] = {3, -2, 7};
        const auto original = volumeTeste(n[0], n[1], n[2], esp, origem);
        auto im = volumeTeste(n[0], n[1], n[2], esp, origem);
        espelharImagem(nullptr, c.a, c.b, im);
        // Fatal on purpose: voxel would misread any other scalar type.
        ASSERT_EQ(im->GetScalarType(), VTK_SHORT);
        // Mirroring moves values, not the grid: the origin stays at the same corner instead of
        // jumping to the far one.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(im->GetDimensions()[i], n[i]);
            EXPECT_DOUBLE_EQ(im->GetSpacing()[i], esp[i]);
            EXPECT_DOUBLE_EQ(im->GetOrigin()[i], origem[i]);
        }
        // Mismatches are counted, so a wrong flip gives one failure instead of up to 120.
        int diferentes = 0;
        for (int k = 0; k < n[2]; ++k)
            for (int j = 0; j < n[1]; ++j)
                for (int i = 0; i < n[0]; ++i) {
                    // With four voxels along x, a flipped x reads 3 - i: voxel 0 must hold what
                    // the original has at 3.
                    const short esperado =
                        voxel(original, c.x ? n[0] - 1 - i : i, c.y ? n[1] - 1 - j : j, c.z ? n[2] - 1 - k : k);
                    if (voxel(im, i, j, k) != esperado) ++diferentes;
                }
        EXPECT_EQ(diferentes, 0);
    }
    // A null image and one without scalars must both return quietly.
    espelharImagem(nullptr, 1, 2, nullptr);  // nothing to flip
    vtkNew<vtkImageData> vazia;
    espelharImagem(nullptr, 1, 2, vazia);
    EXPECT_EQ(vazia->GetNumberOfPoints(), 0);
}

TEST(FiltrosImagem, AnItkImageBecomesAVtkImageOfTheTypeAskedFor) {
    using Imagem = itk::Image<float, 3>;
    auto itk = Imagem::New();
    Imagem::RegionType regiao;
    // 3 x 4 x 2 gives the 24 pixels that the fill loop below writes.
    Imagem::SizeType tamanho = {{3, 4, 2}};
    regiao.SetSize(tamanho);
    itk->SetRegions(regiao);
    const double esp[3] = {0.3, 0.4, 0.5}, origem[3] = {-1, 2, 9};
    itk->SetSpacing(esp);
    itk->SetOrigin(origem);
    itk->Allocate();
    // The step is added before the store, so the pixels run from -1.25, 0.25, 1.75 up to 33.25.
    // The fractions and the negative start tell truncation from rounding or flooring.
    float v = -2.75f;
    for (float* p = itk->GetBufferPointer(); p != itk->GetBufferPointer() + 24; ++p) *p = (v += 1.5f);

    for (int tipo : {VTK_FLOAT, VTK_SHORT}) {
        SCOPED_TRACE(tipo);
        vtkNew<vtkImageData> destino;
        ASSERT_TRUE(ozra::volume::converterItkParaVtk(destino, tipo, itk));
        EXPECT_EQ(destino->GetScalarType(), tipo);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(destino->GetDimensions()[i], int(tamanho[i]));
            EXPECT_DOUBLE_EQ(destino->GetSpacing()[i], esp[i]);
            EXPECT_DOUBLE_EQ(destino->GetOrigin()[i], origem[i]);
        }
        // x fastest, as in ITK's buffer; the cast truncates like a C cast.
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 3; ++i) {
                    const float f = itk->GetPixel({{i, j, k}});
                    const double lido = destino->GetScalarComponentAsDouble(i, j, k, 0);
                    // For shorts, -1.25 must give -1 where flooring gives -2, and 1.75 must give 1
                    // where rounding gives 2.
                    EXPECT_DOUBLE_EQ(lido, tipo == VTK_FLOAT ? double(f) : double(short(f))) << i << j << k;
                }
        // A copy: changing ITK's image later leaves it alone.
        itk->GetBufferPointer()[0] += 100;
        // This bites for VTK_FLOAT, where a shared buffer would show the same 98.75 on both sides.
        EXPECT_NE(destino->GetScalarComponentAsDouble(0, 0, 0, 0), double(itk->GetBufferPointer()[0]));
        // The same ITK image feeds the next type, so its first pixel is put back.
        itk->GetBufferPointer()[0] -= 100;
    }
    vtkNew<vtkImageData> intocada;
    EXPECT_FALSE(ozra::volume::converterItkParaVtk(intocada, VTK_FLOAT, nullptr));
    EXPECT_EQ(intocada->GetNumberOfPoints(), 0);
}

TEST(FiltrosImagem, AVtkImageBecomesAnItkImageWithItsGeometryAndBackUnchanged) {
    vtkNew<vtkImageData> img;
    // The extent starts at 2, 0 and 1 rather than at zero, so a conversion that drops the start
    // index is caught. It spans 3 x 4 x 2 points.
    img->SetExtent(2, 4, 0, 3, 1, 2);
    img->SetSpacing(0.25, 0.5, 2);
    img->SetOrigin(-3, 1, 7);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (vtkIdType i = 0; i < img->GetNumberOfPoints(); ++i) p[i] = static_cast<short>(37 * i - 500);
    const auto itk = ozra::volume::converterVtkParaItk(img);
    ASSERT_TRUE(itk);
    const auto regiao = itk->GetBufferedRegion();
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(regiao.GetIndex()[i], img->GetExtent()[2 * i]);
        EXPECT_EQ(int(regiao.GetSize()[i]), img->GetDimensions()[i]);
        EXPECT_DOUBLE_EQ(itk->GetSpacing()[i], img->GetSpacing()[i]);
        EXPECT_DOUBLE_EQ(itk->GetOrigin()[i], img->GetOrigin()[i]);
    }
    // ITK indices are absolute here, like VTK's extent: (3, 2, 2) is one step in x, two in y and
    // one in z from the start, point 19, which holds 37 * 19 - 500 = 203.
    EXPECT_EQ(itk->GetPixel({{3, 2, 2}}), float(img->GetScalarComponentAsDouble(3, 2, 2, 0)));
    vtkNew<vtkImageData> volta;
    ASSERT_TRUE(ozra::volume::converterItkParaVtk(volta, VTK_SHORT, itk));
    // Shorts pass through float without loss, so the round trip must be exact.
    for (vtkIdType i = 0; i < img->GetNumberOfPoints(); ++i)
        EXPECT_EQ(static_cast<short*>(volta->GetScalarPointer())[i], p[i]) << i;
    EXPECT_FALSE(ozra::volume::converterVtkParaItk(nullptr));
    vtkNew<vtkImageData> vazia;
    EXPECT_FALSE(ozra::volume::converterVtkParaItk(vazia));
}

TEST(FiltrosImagem, TheAirRegionIsTheAirConnectedToTheSeedAndATissueSeedGivesZeros) {
    // Tissue (0) with two air pockets (-1000) apart: x 2..5 and x 10..13,
    // and a voxel of -1500 (below the air range) inside the first.
    vtkNew<vtkImageData> img;
    img->SetDimensions(16, 8, 8);
    img->AllocateScalars(VTK_SHORT, 1);
    for (int z = 0; z < 8; ++z)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                // Each pocket is 4 x 4 x 4, and the columns x 6 to 9 between them are tissue, so
                // growth from one cannot reach the other.
                const bool ar = y >= 2 && y <= 5 && z >= 2 && z <= 5 && ((x >= 2 && x <= 5) || (x >= 10 && x <= 13));
                img->SetScalarComponentFromDouble(x, y, z, 0, ar ? -1000 : 0);
            }
    img->SetScalarComponentFromDouble(3, 3, 3, 0, -1500);
    vtkNew<vtkImageData> regiao;
    // A seed with fractions is truncated to its voxel.
    ASSERT_TRUE(ozra::volume::crescerRegiaoAr(img, regiao, 4.9, 4.2, 2.7));
    ASSERT_EQ(regiao->GetScalarType(), VTK_SHORT);
    int marcados = 0;
    for (int z = 0; z < 8; ++z)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const double v = regiao->GetScalarComponentAsDouble(x, y, z, 0);
                // The -1500 voxel is enclosed by the region yet stays unmarked: belonging depends
                // on the value, not just on the surroundings.
                const bool primeira =
                    x >= 2 && x <= 5 && y >= 2 && y <= 5 && z >= 2 && z <= 5 && !(x == 3 && y == 3 && z == 3);
                EXPECT_EQ(v, primeira ? -200 : 0) << x << "," << y << "," << z;
                marcados += v == -200;
            }
    EXPECT_EQ(marcados, 4 * 4 * 4 - 1);

    // (8, 4, 4) lies between the pockets. The call still succeeds, so a caller learns that nothing
    // grew from the all-zero result, not from the return value.
    vtkNew<vtkImageData> tecido;
    ASSERT_TRUE(ozra::volume::crescerRegiaoAr(img, tecido, 8, 4, 4));
    double faixa[2];
    tecido->GetScalarRange(faixa);
    EXPECT_EQ(faixa[0], 0);
    EXPECT_EQ(faixa[1], 0);

    vtkNew<vtkImageData> intocada;
    EXPECT_FALSE(ozra::volume::crescerRegiaoAr(img, intocada, 16, 0, 0)) << "a seed outside the image";
    // Truncation alone would turn -0.5 into the valid voxel 0; -1.5 truncates to -1, which lies
    // outside.
    EXPECT_FALSE(ozra::volume::crescerRegiaoAr(img, intocada, -0.5 - 1, 0, 0));
    EXPECT_EQ(intocada->GetNumberOfPoints(), 0);
}

TEST(FiltrosImagem, ACapturedRgbFrameBecomesAPictureTopRowFirst) {
    vtkNew<vtkImageData> img;
    img->SetDimensions(4, 3, 1);
    img->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c) img->SetScalarComponentFromDouble(x, y, 0, c, 10 * y + x + 100 * c);
    // Every value encodes its place, at most 20 + 3 + 200 = 223, so swapped rows, columns or
    // channels all show.
    const QImage q = ozra::volume::imagemVtkParaQImage(img);
    ASSERT_EQ(q.width(), 4);
    ASSERT_EQ(q.height(), 3);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(q.pixel(x, 0), qRgba(20 + x, 120 + x, 220 + x, 255)) << "the top row is the image's row 2";
        EXPECT_EQ(q.pixel(x, 2), qRgba(x, 100 + x, 200 + x, 255));
    }
    vtkNew<vtkImageData> cinza;
    cinza->SetDimensions(4, 3, 1);
    cinza->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // A one-component image is refused with a null picture, not turned into grey.
    EXPECT_TRUE(ozra::volume::imagemVtkParaQImage(cinza).isNull());
}

TEST(UtilitariosVolume, TheReducedCopyTakesSeventyToTenPercentByLevelAndOtherLevelsChangeNothing) {
    const struct {
        int nivel;
        // Level n keeps 80 - 10n percent of each side: level 1 gives 14 of 20 and level 7 gives 2.
        // Levels 0, 8 and 9 fall outside 1 to 7.
        int lado;  // of a 20-voxel side
    } casos[] = {{1, 14}, {4, 8}, {7, 2}, {0, 20}, {8, 20}, {9, 20}};
    for (const auto& c : casos) {
        vtkSmartPointer<vtkImageData> img = volumeTeste(20, 20, 20);
        const vtkIdType antes = img->GetNumberOfPoints();
        vtkNew<vtkImageData> saida;
        reduzirVolume(img, saida, c.nivel);
        if (c.lado == 20) {
            // An untouched output is how a caller with a separate destination sees that no
            // reduction took place.
            EXPECT_EQ(saida->GetNumberOfPoints(), 0) << "level " << c.nivel << " writes nothing";
        } else {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(saida->GetDimensions()[i], c.lado) << "level " << c.nivel;
            EXPECT_EQ(img->GetNumberOfPoints(), antes) << "the source stays";
        }
        // In place: the image itself becomes the reduced copy.
        reduzirVolume(img, img, c.nivel);
        EXPECT_EQ(img->GetDimensions()[0], c.lado) << "level " << c.nivel;
    }
}

TEST(FiltrosImagem, AStandardPictureIsWrittenAtItsResolutionAndA3dNameIsCroppedToItsContent) {
    // Black, with a white block two pixels wide and three high.
    vtkNew<vtkImageData> img;
    img->SetDimensions(8, 6, 1);
    img->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto* p = static_cast<unsigned char*>(img->GetScalarPointer());
    std::fill(p, p + 8 * 6 * 3, 0);
    for (int y = 1; y <= 3; ++y)
        for (int x = 4; x <= 5; ++x)
            for (int c = 0; c < 3; ++c) img->SetScalarComponentFromDouble(x, y, 0, c, 255);
    // Under the build folder, whose name holds no "3d".
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/capturas-teste/padrao/");
    // Pictures from an earlier run would otherwise satisfy the reads below.
    QDir(pasta).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(pasta));
    const struct {
        const char* nome;
        // The plain name keeps the full 8 x 6 frame; the 3D one, matched whatever its case, is cut
        // to the 2 x 3 white block.
        QSize tamanho;
    } casos[] = {{"quadro.png", QSize(8, 6)}, {"quadro3D.png", QSize(2, 3)}};
    for (const auto& c : casos) {
        const QByteArray caminho = QFile::encodeName(pasta + QString::fromLatin1(c.nome));
        ASSERT_TRUE(salvarImagemPadrao(img, caminho.constData(), 150)) << c.nome;
        const QImage lida(QFile::decodeName(caminho));
        EXPECT_EQ(lida.size(), c.tamanho) << c.nome;
        // The resolution is given in dots per inch: 150 / 0.0254 is about 5905.5 per metre, and
        // PNG stores whole numbers, hence the tolerance of 1.
        EXPECT_NEAR(lida.dotsPerMeterX(), 150 / 0.0254, 1) << c.nome;
    }
    EXPECT_FALSE(salvarImagemPadrao(img, QFile::encodeName(pasta + QStringLiteral("nao/existe.png")).constData(), 96));
    EXPECT_FALSE(salvarImagemPadrao(nullptr, QFile::encodeName(pasta + QStringLiteral("nada.png")).constData(), 96));
    // A refused image must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("nada.png")));
}

}  // namespace

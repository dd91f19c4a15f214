// NIfTI masks: the label choice, the geometry as ITK and nibabel read it
// back, the images and headers refused, a failed write, and the two names
// the shared library exports.
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"
#include "support/NomesExportados.h"
#include "volume/nifti/NIfTIUtils.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkNiftiImageIO.h>

#include <vtkImageData.h>
#include <vtkNew.h>

#include <zlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

/// An 8-bit image of 7 x 5 x 4 voxels holding 0, 1 and 2 (and 255), with
/// spacing and origin of no round numbers.
vtkSmartPointer<vtkImageData> rotulos() {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(7, 5, 4);
    im->SetSpacing(0.3, 0.45, 1.25);
    im->SetOrigin(-10.5, 20.25, 3.75);
    im->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* v = static_cast<unsigned char*>(im->GetScalarPointer());
    // The buffer runs x fastest and is 7 wide, so i % 7 == 6 is the last column of every row,
    // which holds 255. Elsewhere the value is 0, 1 or 2: i = 1 gives 5 % 3 = 2, i = 9 gives (45 +
    // 1) % 3 = 1. The i / 9 term keeps the pattern out of step with the rows, so voxels read back
    // in another order are likely to show.
    for (int i = 0; i < 7 * 5 * 4; ++i) v[i] = static_cast<unsigned char>(i % 7 == 6 ? 255 : (i * 5 + i / 9) % 3);
    return im;
}

std::string nome(const QString& caminho) {
    // The test folder has an accent in its name, so the path must become bytes in the encoding Qt
    // uses for file names.
    return QFile::encodeName(caminho).toStdString();
}

/// The standard error output of `f`.
std::string erroDe(const std::function<void()>& f) {
    // The capture works on the process's stderr itself, so text written inside the library is
    // collected too. googletest allows one capture at a time: f must not call erroDe again, and
    // must return normally for the capture to end.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// googletest builds a new fixture for each test, so a test may change pasta without affecting the
// next one.
class NIfTI : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = QDir(ozra::teste::pastaPessoal()).filePath(QStringLiteral("máscaras"));
        QDir().mkpath(pasta);
    }
    // Holds no trailing slash; the tests append "/name" themselves.
    QString pasta;
};

}  // namespace

// Label 2: 1 exactly where the input is 2; label -1: the bytes unchanged;
// a label above 255 counts by its low byte.
TEST_F(NIfTI, TheLabelMakesAMaskOrKeepsTheBytes) {
    const auto im = rotulos();
    const auto* entrada = static_cast<const unsigned char*>(im->GetScalarPointer());
    // Each case pairs the label given to SaveNIfTI with the byte expected for an input byte. 258
    // is 0x102, whose low byte is 2, so it must select the same voxels as label 2. 255 and -1
    // share the low byte 255 yet differ in result: 255 makes a mask and -1 copies, so the -1 test
    // has to see the whole int, before any narrowing.
    const struct {
        int rotulo;
        std::function<int(int)> esperado;
    } casos[] = {{2, [](int v) { return v == 2 ? 1 : 0; }},
                 {0, [](int v) { return v == 0 ? 1 : 0; }},
                 {258, [](int v) { return v == 2 ? 1 : 0; }},
                 {255, [](int v) { return v == 255 ? 1 : 0; }},
                 {-1, [](int v) { return v; }}};
    for (const char* ext : {".nii", ".nii.gz"})
        for (const auto& c : casos) {
            const QString arquivo = pasta + QStringLiteral("/rotulo%1%2").arg(c.rotulo).arg(ext);
            ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nome(arquivo), im, c.rotulo)) << c.rotulo << ext;
            const auto lida = NIfTIUtils::LoadNIfTI(nome(arquivo));
            ASSERT_TRUE(lida) << c.rotulo << ext;
            int d[3];
            lida->GetDimensions(d);
            // Fatal because the loop below reads 140 bytes from lida. With the product, d[0] = 7
            // and d[2] = 4 all holding, d[1] can only be 5.
            ASSERT_EQ(d[0] * d[1] * d[2], 7 * 5 * 4);
            EXPECT_EQ(d[0], 7);
            EXPECT_EQ(d[2], 4);
            EXPECT_EQ(lida->GetScalarType(), VTK_UNSIGNED_CHAR);
            const auto* saida = static_cast<const unsigned char*>(lida->GetScalarPointer());
            int diferentes = 0;
            // Each mismatch adds 1, so a wrong file gives one failure with a count instead of up
            // to 140 messages.
            for (int i = 0; i < 7 * 5 * 4; ++i) diferentes += saida[i] != c.esperado(entrada[i]);
            EXPECT_EQ(diferentes, 0) << c.rotulo << ext;
        }
}

// ITK reads back the spacing and origin with the identity direction;
// nibabel's zooms are the spacing and its affine diag(-1, -1, 1, 1) x the
// LPS affine, for every file written.
TEST_F(NIfTI, ItkAndNibabelReadTheSameGeometry) {
    auto im = rotulos();
    // An extent not starting at 0: the first voxel keeps its place.
    auto deslocada = vtkSmartPointer<vtkImageData>::New();
    deslocada->DeepCopy(im);
    // The new extent still has 7 x 5 x 4 voxels, so the copied scalars fit it unchanged. Its first
    // index is (2, 0, -1), and the origin set next makes up for it: x is -11.1 + 2 * 0.3 = -10.5
    // and z is 5.0 - 1.25 = 3.75, the same place as the first voxel of im. A writer that stored
    // the image origin without the extent would put the mask 0.6 and 1.25 away.
    deslocada->SetExtent(2, 8, 0, 4, -1, 2);
    deslocada->SetOrigin(-10.5 - 2 * 0.3, 20.25, 3.75 + 1.25);
    QStringList arquivos;
    // The label changes voxels only, so the copy and the mask must carry the same geometry,
    // compressed or not.
    for (const char* ext : {".nii", ".nii.gz"})
        for (int rotulo : {-1, 2}) {
            const QString a = pasta + QStringLiteral("/geometria%1%2").arg(rotulo).arg(ext);
            ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nome(a), im, rotulo));
            arquivos << a;
        }
    const QString a = pasta + QStringLiteral("/deslocada.nii");
    ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nome(a), deslocada, -1));
    arquivos << a;
    const double espacamento[3] = {0.3, 0.45, 1.25};
    const double origem[3] = {-10.5, 20.25, 3.75};

    for (const QString& arquivo : arquivos) {
        auto leitor = itk::ImageFileReader<itk::Image<unsigned char, 3>>::New();
        // Naming the reader class keeps ITK from choosing another one through its factories.
        leitor->SetImageIO(itk::NiftiImageIO::New());
        leitor->SetFileName(nome(arquivo));
        ASSERT_NO_THROW(leitor->Update()) << arquivo.toStdString();
        const auto* lida = leitor->GetOutput();
        for (int e = 0; e < 3; ++e) {
            // NIfTI keeps its geometry in 32-bit floats, where 0.3 and 0.45 are not exact, hence a
            // tolerance and not equality.
            EXPECT_NEAR(lida->GetSpacing()[e], espacamento[e], 1e-6) << arquivo.toStdString();
            EXPECT_NEAR(lida->GetOrigin()[e], origem[e], 1e-5) << arquivo.toStdString();
            for (int f = 0; f < 3; ++f) EXPECT_NEAR(lida->GetDirection()[e][f], e == f ? 1 : 0, 1e-9);
        }
    }

    // nibabel, from Debian's python.
    const char* script =
        "import json, sys, nibabel\n"
        "r = []\n"
        "for f in sys.argv[1:]:\n"
        "    i = nibabel.load(f)\n"
        "    r.append({'zooms': [float(z) for z in i.header.get_zooms()],\n"
        "              'affine': [[float(x) for x in l] for l in i.affine],\n"
        "              'shape': list(i.shape), 'dtype': str(i.get_data_dtype())})\n"
        "print(json.dumps(r))\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arquivos);
    // False when python does not start as well as when it runs past a minute.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray respostas = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // The script answers in argument order, so entry k belongs to arquivos[k]. Output that is not
    // JSON parses to an empty array and stops here.
    ASSERT_EQ(respostas.size(), arquivos.size());
    const double lps[3][4] = {
        {espacamento[0], 0, 0, origem[0]}, {0, espacamento[1], 0, origem[1]}, {0, 0, espacamento[2], origem[2]}};
    // NIfTI's x and y axes point opposite to LPS, so the first two rows change sign, translation
    // included. Row 0 becomes -0.3, 0, 0, 10.5 and row 1 becomes 0, -0.45, 0, -20.25, while row 2
    // stays 0, 0, 1.25, 3.75.
    const double ras[3] = {-1, -1, 1};
    for (int k = 0; k < respostas.size(); ++k) {
        const QJsonObject r = respostas[k].toObject();
        const std::string rotulo = arquivos[k].toStdString();
        EXPECT_EQ(r["dtype"].toString(), "uint8") << rotulo;
        EXPECT_EQ(r["shape"].toArray(), (QJsonArray{7, 5, 4})) << rotulo;
        const QJsonArray zooms = r["zooms"].toArray();
        ASSERT_EQ(zooms.size(), 3) << rotulo;
        for (int e = 0; e < 3; ++e) EXPECT_NEAR(zooms[e].toDouble(), espacamento[e], 1e-6) << rotulo;
        const QJsonArray afim = r["affine"].toArray();
        ASSERT_EQ(afim.size(), 4) << rotulo;
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(afim[l].toArray()[c].toDouble(), ras[l] * lps[l][c], 1e-5) << rotulo << " " << l << c;
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(afim[3].toArray()[c].toDouble(), c == 3 ? 1 : 0, 1e-9);
    }
}

// Images that are not one unsigned 8-bit component, null images and names
// that are not NIfTI's write nothing; a failed write keeps the old file.
TEST_F(NIfTI, SaveRefusesOtherImagesAndAFailedWriteKeepsTheOldFile) {
    // A folder of its own: nothing but the old file may be left in it.
    pasta += QStringLiteral("/falha");
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/canal_mandibular.nii");
    // The old content need not be NIfTI: it is only compared byte for byte after all the refusals.
    ozra::teste::gravarArquivo(arquivo, "a mascara antiga");
    vtkNew<vtkImageData> curta;
    curta->SetDimensions(4, 4, 4);
    curta->AllocateScalars(VTK_SHORT, 1);
    vtkNew<vtkImageData> rgb;
    rgb->SetDimensions(4, 4, 4);
    rgb->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    vtkNew<vtkImageData> vazia;
    // The casts give the list a single element type, which the vtkNew objects and nullptr do not
    // share. The images fail in turn by scalar type, by component count and by having no scalars.
    for (vtkImageData* im : {static_cast<vtkImageData*>(curta), static_cast<vtkImageData*>(rgb),
                             static_cast<vtkImageData*>(vazia), static_cast<vtkImageData*>(nullptr)}) {
        const std::string erro = erroDe([&] { EXPECT_FALSE(NIfTIUtils::SaveNIfTI(nome(arquivo), im, -1)); });
        // A null image has only to return false; the message is required for the others.
        if (im) {
            EXPECT_NE(erro.find("Error saving NIfTI: "), std::string::npos) << erro;
        }
    }
    EXPECT_FALSE(NIfTIUtils::SaveNIfTI(nome(pasta + "/mascara.png"), rotulos(), -1));
    {
        // limite lives only inside this block, so it is gone before the old file is read back and
        // the folder listed.
        ozra::teste::LimiteGravacao limite(200);
        const std::string erro = erroDe([&] { EXPECT_FALSE(NIfTIUtils::SaveNIfTI(nome(arquivo), rotulos(), -1)); });
        EXPECT_NE(erro.find("Error saving NIfTI: "), std::string::npos);
    }
    EXPECT_EQ(ozra::teste::lerArquivo(arquivo), "a mascara antiga");
    // Hidden files are listed too, so a temporary file with a leading dot would also fail this, as
    // would a mascara.png.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"canal_mandibular.nii"});
    EXPECT_FALSE(NIfTIUtils::SaveNIfTI(nome(pasta + "/nao/existe.nii"), rotulos(), -1));
}

// Headers that lie are refused before ITK reads the file.
TEST_F(NIfTI, LoadRefusesHostileHeaders) {
    const QString valido = pasta + QStringLiteral("/valido.nii");
    ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nome(valido), rotulos(), -1));
    const QByteArray bom = ozra::teste::lerArquivo(valido);
    // A single-file NIfTI-1 has a 348-byte header and 4 bytes of extension flags before the
    // voxels. Being longer than 352 means every header offset patched below lies inside the buffer
    // and there are voxels to cut.
    ASSERT_GT(bom.size(), 352);
    // memcpy writes the value in the host's byte order and needs no alignment. d.data() detaches
    // the shared QByteArray first, so bom stays intact for the next case.
    const auto int16 = [](QByteArray& d, int deslocamento, qint16 v) { std::memcpy(d.data() + deslocamento, &v, 2); };
    const auto real = [](QByteArray& d, int deslocamento, float v) { std::memcpy(d.data() + deslocamento, &v, 4); };
    // Each case spoils the sound file in one respect and leaves the rest valid, so the refusal can
    // be put down to that field. The offsets are NIfTI-1 header fields: 40 is the number of
    // dimensions, 42 to 48 the sizes, 70 and 72 the voxel type and its bits, 108 the voxel offset,
    // 112 and 116 slope and intercept. Three sizes of 32767 claim about 3.5e13 voxels where the
    // file holds 140.
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> estragar;
        bool gz;
    } casos[] = {
        {"empty", [](QByteArray& d) { d.clear(); }, false},
        {"cut inside the header", [](QByteArray& d) { d.truncate(200); }, false},
        {"cut inside the voxels", [](QByteArray& d) { d.chop(10); }, false},
        {"sizeof_hdr", [&](QByteArray& d) { d[0] = 'x'; }, false},
        {"magic", [](QByteArray& d) { d[345] = 'i'; }, false},
        {"two dimensions", [&](QByteArray& d) { int16(d, 40, 2); }, false},
        {"a size of 0", [&](QByteArray& d) { int16(d, 42, 0); }, false},
        {"a negative size", [&](QByteArray& d) { int16(d, 46, -4); }, false},
        {"sizes past the file", [&](QByteArray& d) { int16(d, 42, 32767), int16(d, 44, 32767), int16(d, 46, 32767); },
         false},
        {"four volumes", [&](QByteArray& d) { int16(d, 40, 4), int16(d, 48, 3); }, false},
        {"16-bit voxels", [&](QByteArray& d) { int16(d, 70, 4), int16(d, 72, 16); }, false},
        {"offset inside the header", [&](QByteArray& d) { real(d, 108, 10); }, false},
        {"offset not a number", [&](QByteArray& d) { real(d, 108, std::nanf("")); }, false},
        {"offset past the file", [&](QByteArray& d) { real(d, 108, 1e9f); }, false},
        // Found by the fuzzer: ITK turned a scaled file's floats into bytes
        // with no defined result, and spun for ever on a NaN orientation.
        {"scaled voxels", [&](QByteArray& d) { real(d, 112, 2.0f), real(d, 116, -4.0f); }, false},
        {"an intercept alone", [&](QByteArray& d) { real(d, 112, 1.0f), real(d, 116, 1.0f); }, false},
        {"an intercept beside an infinite slope", [&](QByteArray& d) { real(d, 112, -INFINITY), real(d, 116, -13.0f); },
         false},
        {"a quaternion not a number", [&](QByteArray& d) { int16(d, 252, 1), real(d, 260, std::nanf("")); }, false},
        {"an affine row infinite", [&](QByteArray& d) { int16(d, 254, 1), real(d, 284, INFINITY); }, false},
        {"an affine value past any scanner", [&](QByteArray& d) { real(d, 300, 3e38f); }, false},
        {"qfac not a number", [&](QByteArray& d) { real(d, 76, std::nanf("")); }, false},
        {"compressed, sizes past the data",
         [&](QByteArray& d) { int16(d, 42, 32767), int16(d, 44, 32767), int16(d, 46, 32767); }, true},
        {"compressed, cut inside the voxels", [](QByteArray& d) { d.chop(10); }, true},
        {"compressed, cut inside the header", [](QByteArray& d) { d.truncate(100); }, true},
    };
    for (const auto& c : casos) {
        QByteArray d = bom;
        c.estragar(d);
        const QString arquivo = pasta + (c.gz ? QStringLiteral("/hostil.nii.gz") : QStringLiteral("/hostil.nii"));
        if (c.gz) {
            // The damage is done before compression, so the gzip stream itself is complete and its
            // checksum right. The shortage shows only in the length of the inflated data, which is
            // what the loader has to compare with the header.
            gzFile gz = gzopen(nome(arquivo).c_str(), "wb");
            ASSERT_TRUE(gz);
            if (!d.isEmpty()) gzwrite(gz, d.constData(), static_cast<unsigned>(d.size()));
            // Closing writes out the pending data and the gzip trailer, so it must come before the
            // load.
            gzclose(gz);
        } else {
            ozra::teste::gravarArquivo(arquivo, d);
        }
        // Declared inside the loop so that it starts null for every case and cannot carry an
        // earlier result.
        vtkSmartPointer<vtkImageData> lida;
        const std::string erro = erroDe([&] { lida = NIfTIUtils::LoadNIfTI(nome(arquivo)); });
        EXPECT_FALSE(lida) << c.caso;
        EXPECT_NE(erro.find("Error loading NIfTI: "), std::string::npos) << c.caso << ": " << erro;
    }
    // Not there, and not a NIfTI name.
    EXPECT_FALSE(erroDe([&] { EXPECT_FALSE(NIfTIUtils::LoadNIfTI(nome(pasta + "/nada.nii"))); }).empty());
    // Some text on stderr is enough here; its wording is not checked.
    EXPECT_FALSE(erroDe([&] { EXPECT_FALSE(NIfTIUtils::LoadNIfTI(nome(valido + ".bak"))); }).empty());
    // The sound file still reads.
    ozra::teste::gravarArquivo(valido, bom);
    // The control for the cases above: the same bytes, undamaged and written by the same helper,
    // must load, so neither the helper nor an earlier refusal explains the failures.
    EXPECT_TRUE(NIfTIUtils::LoadNIfTI(nome(valido)));
}

// The shared library exports the two functions and nothing else.
TEST(NIfTIBiblioteca, ExportsExactlyLoadAndSave) {
    // Comparing sets ignores order but fails on a missing name as much as on an extra one. The
    // macro must expand to a string literal for QStringLiteral to accept it.
    EXPECT_EQ(ozra::teste::nomesExportados(QStringLiteral(OZRA_NIFTI_BIBLIOTECA)),
              (QSet<QString>{"NIfTIUtils::LoadNIfTI", "NIfTIUtils::SaveNIfTI"}));
}

/*
 * Builds small volume files in memory, well formed or damaged, and checks what the readers make of
 * them: JmVolume containers, a raw export of one fixed size, and NRRD files. The JmVolume builder
 * turns its fields into bytes, which lerJm writes to disk and reads back through lerVolMorita;
 * some tests also hand the same bytes to lerCabecalhoJmVolume to look at the parsed header. The
 * NRRD tests join a header text to generated voxels in a similar way. Accepted files are checked
 * for dimensions, spacing, type or value range, and many refused ones differ from a valid file in
 * one place, so that the refusal can be put down to that change.
 */
#include "FabricaVolumes.h"
#include "support/AmbienteTeste.h"
#include "volume/LeitoresVolume.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>

#include <vtkImageData.h>

#include <gtest/gtest.h>

#include <functional>

using namespace ozra::volume;
using ozra::teste::escreverBytes;

namespace {

QString emCasa(const QString& nome) {
    return QDir(ozra::teste::pastaPessoal()).filePath(nome);
}

/// A JmVolume container built field by field.
struct JmVolume {
    // Applies to the block lengths, the axis bounds and the voxels alike.
    bool little = true;
    QByteArray versao = "JmVolumeVersion=1";
    QByteArray bloco3 = "CArray3D";
    // The three grid sizes differ so that a swapped axis shows up in the spacing. Tests edit this
    // text with exact replacements; if an attribute is respelt here, replace finds nothing and the
    // container stays valid.
    QByteArray atributos =
        "<tfXGridSize value=\"0.2\"/><tfYGridSize value=\"0.3\"/><tfZGridSize value=\"0.4\"/>"
        "<tfA value=\"1\"/><tfB value=\"-1000\"/>";
    // Goes after the Attribute element, still inside the root.
    QByteArray extraXml;
    QByteArray versaoXml = "<Version value=\"1\"/>";
    int d1 = 4, d2 = 5, d3 = 6;  // file order; d3 varies fastest
    // Values run from 100 to 149. The default 120 voxels pass through that cycle twice, so both
    // extremes are in the data.
    std::function<qint16(int)> valor = [](int i) { return static_cast<qint16>(i % 50 + 100); };
    // Bytes dropped from the end of the voxels while the axis bounds still promise the full count.
    int cortarDados = 0;

    QByteArray int32(qint32 v) const {
        char b[4];
        if (little)
            qToLittleEndian(v, b);
        else
            qToBigEndian(v, b);
        return QByteArray(b, 4);
    }
    // A length prefix in the chosen byte order, then the content: CArray3D takes 4 + 8 = 12 bytes.
    QByteArray bloco(const QByteArray& b) const { return int32(b.size()) + b; }
    QByteArray bytes() const {
        QByteArray x = "<JmVolume>" + versaoXml + "<Attribute>" + atributos + "</Attribute>" + extraXml + "</JmVolume>";
        QByteArray r = bloco(versao) + bloco(x) + bloco(bloco3);
        // An axis is stored as its first and last index, both inclusive. Starting at 10 instead of
        // 0 means the size must come from last - first + 1: d1 = 4 is written as 10 and 13.
        for (int n : {d1, d2, d3}) r += int32(10) + int32(10 + n - 1);
        QByteArray dados;
        for (int i = 0; i < d1 * d2 * d3; ++i) {
            char b[2];
            if (little)
                qToLittleEndian(valor(i), b);
            else
                qToBigEndian(valor(i), b);
            // The explicit length matters: a value such as 100 has a zero byte, which would end a
            // C string early.
            dados.append(b, 2);
        }
        return r + dados.left(dados.size() - cortarDados);
    }
};

// Goes through a file because lerVolMorita takes a path. It is not told the byte order either, so
// the reader has to work that out from the content.
bool lerJm(const JmVolume& v, vtkImageData* saida, QString* erro = nullptr) {
    const QString c = emCasa("teste.vol");
    escreverBytes(c, v.bytes());
    return lerVolMorita(c, saida, erro);
}

double minimo(vtkImageData* i) {
    return i->GetScalarRange()[0];
}

}  // namespace

TEST(LeitoresVolume, JmVolumeInEitherByteOrder) {
    for (bool little : {true, false}) {
        SCOPED_TRACE(little);
        JmVolume v;
        v.little = little;
        QBuffer b;
        b.setData(v.bytes());
        b.open(QIODevice::ReadOnly);
        CabecalhoJmVolume c;
        ASSERT_TRUE(lerCabecalhoJmVolume(b, little, c));
        // The same header must fail in the opposite order. With its bytes swapped, the version
        // block's length of 17 reads as 285212672.
        EXPECT_FALSE(lerCabecalhoJmVolume(b, !little, c));
        auto img = vtkSmartPointer<vtkImageData>::New();
        QString erro;
        ASSERT_TRUE(lerJm(v, img, &erro)) << erro.toStdString();
        // The reader's x, y, z are the file's d3, d2, d1 (d3 fastest); the
        // output's x, y, z are the reader's y, z, x: d2, d1, d3, with the y,
        // x and z grid sizes.
        EXPECT_EQ(img->GetDimensions()[0], 5);
        EXPECT_EQ(img->GetDimensions()[1], 4);
        EXPECT_EQ(img->GetDimensions()[2], 6);
        EXPECT_EQ(img->GetScalarType(), VTK_SHORT);
        EXPECT_NEAR(img->GetSpacing()[0], 0.3, 1e-9);
        EXPECT_NEAR(img->GetSpacing()[1], 0.2, 1e-9);
        EXPECT_NEAR(img->GetSpacing()[2], 0.4, 1e-9);
        // tfA 1 and tfB -1000: stored - 1000.
        EXPECT_EQ(img->GetScalarRange()[0], 100 - 1000);
        EXPECT_EQ(img->GetScalarRange()[1], 149 - 1000);
    }
}

TEST(LeitoresVolume, JmVolumeHounsfieldPairInUse) {
    JmVolume v;
    v.valor = [](int) { return qint16(500); };
    v.atributos += "<bIsUserDefinedV2Hu value=\"1\"/><tfUserV2HuSlope value=\"2\"/><tfUserV2HuIntercept value=\"10\"/>";
    auto img = vtkSmartPointer<vtkImageData>::New();
    ASSERT_TRUE(lerJm(v, img));
    // The two scalings are chained: 2 * (500 - 1000) + 10 = 2 * 500 - 1990 = -990.
    EXPECT_EQ(minimo(img), 2 * 500 - 1990);
    QBuffer b;
    b.setData(v.bytes());
    b.open(QIODevice::ReadOnly);
    CabecalhoJmVolume c;
    ASSERT_TRUE(lerCabecalhoJmVolume(b, true, c));
    EXPECT_TRUE(c.hounsfield);
    EXPECT_DOUBLE_EQ(c.inclinacao, 2);
    // The header already holds the combined pair: 2 * -1000 + 10 = -1990.
    EXPECT_DOUBLE_EQ(c.intercepto, -1990);
}

TEST(LeitoresVolume, JmVolumeAngleIsReducedAndZeroSkipsTheTurn) {
    const struct {
        const char* xml;
        // Expected angle after whole turns are removed: 370 - 360 = 10 and -190 + 360 = 170. The
        // radian case is half a turn.
        double graus;
    } casos[] = {{"<tfAntiAliasAngleInDegree value=\"370\"/>", 10},
                 {"<tfAntiAliasAngleInDegree value=\"-190\"/>", 170},
                 {"<tfAntiAliasAngleInRadian value=\"3.14159265358979\"/>", 180},
                 {"", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        JmVolume v;
        v.atributos += c.xml;
        QBuffer b;
        b.setData(v.bytes());
        b.open(QIODevice::ReadOnly);
        CabecalhoJmVolume cab;
        ASSERT_TRUE(lerCabecalhoJmVolume(b, true, cab));
        // Only magnitudes are compared, so 180 and -180 both pass and the direction of the turn is
        // not checked here.
        EXPECT_NEAR(std::abs(cab.anguloGraus), std::abs(c.graus), 1e-6);
        auto img = vtkSmartPointer<vtkImageData>::New();
        ASSERT_TRUE(lerJm(v, img));
        // A turned volume keeps the grid size of an unturned one.
        EXPECT_EQ(img->GetDimensions()[0], 5);
        EXPECT_EQ(img->GetDimensions()[2], 6);
    }
}

TEST(LeitoresVolume, BrokenJmVolumesAreRefused) {
    // Each entry changes one thing in a default container. The two short cases differ in kind: one
    // missing byte splits a voxel, two remove a whole one.
    const std::pair<const char*, std::function<void(JmVolume&)>> casos[] = {
        {"CArray2D", [](JmVolume& v) { v.bloco3 = "CArray2D"; }},
        {"two Version elements", [](JmVolume& v) { v.extraXml = "<Version value=\"1\"/>"; }},
        {"Version 2", [](JmVolume& v) { v.versaoXml = "<Version value=\"2\"/>"; }},
        {"no Version", [](JmVolume& v) { v.versaoXml.clear(); }},
        {"grid size 0",
         [](JmVolume& v) { v.atributos.replace("tfXGridSize value=\"0.2\"", "tfXGridSize value=\"0\""); }},
        {"grid size nan",
         [](JmVolume& v) { v.atributos.replace("tfXGridSize value=\"0.2\"", "tfXGridSize value=\"nan\""); }},
        {"no z grid", [](JmVolume& v) { v.atributos.replace("<tfZGridSize value=\"0.4\"/>", ""); }},
        {"duplicate attribute", [](JmVolume& v) { v.atributos += "<tfA value=\"1\"/>"; }},
        {"bIsHuAvailable 2", [](JmVolume& v) { v.atributos += "<bIsHuAvailable value=\"2\"/>"; }},
        {"HU without its pair", [](JmVolume& v) { v.atributos += "<bIsHuAvailable value=\"1\"/>"; }},
        {"tfA 0", [](JmVolume& v) { v.atributos.replace("tfA value=\"1\"", "tfA value=\"0\""); }},
        {"no tfB", [](JmVolume& v) { v.atributos.replace("<tfB value=\"-1000\"/>", ""); }},
        {"one byte short", [](JmVolume& v) { v.cortarDados = 1; }},
        {"two bytes short", [](JmVolume& v) { v.cortarDados = 2; }},
        {"wrong version text", [](JmVolume& v) { v.versao = "JmVolumeVersion=2"; }},
        {"broken XML", [](JmVolume& v) { v.extraXml = "<a>"; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.first);
        JmVolume v;
        c.second(v);
        auto img = vtkSmartPointer<vtkImageData>::New();
        QString erro;
        EXPECT_FALSE(lerJm(v, img, &erro));
        // A refusal has to come with a message for the caller.
        EXPECT_FALSE(erro.isEmpty());
    }
}

TEST(LeitoresVolume, AJmVolumeCutAtAnyLengthIsRefused) {
    JmVolume v;
    const QByteArray inteiro = v.bytes();
    // The step of 7 shares no factor with the 4-byte integers or the 2-byte voxels, so cuts fall
    // inside fields as well as between them. The loop stops before the full size, which would be a
    // valid file.
    for (int n = 0; n < inteiro.size(); n += 7) {
        escreverBytes(emCasa("cut.vol"), inteiro.left(n));
        auto img = vtkSmartPointer<vtkImageData>::New();
        EXPECT_FALSE(lerVolMorita(emCasa("cut.vol"), img)) << n;
    }
    // Lengths that lie: a block longer than the file, a huge axis.
    QByteArray mente = inteiro;
    // Overwrites the version block's length with the largest qint32, so adding even 1 to it in 32
    // bits would overflow.
    mente.replace(0, 4, v.int32(0x7fffffff));
    escreverBytes(emCasa("mente.vol"), mente);
    auto img = vtkSmartPointer<vtkImageData>::New();
    EXPECT_FALSE(lerVolMorita(emCasa("mente.vol"), img));
    JmVolume grande;
    QByteArray b = grande.bytes();
    // Offset of the axis bounds, counted back from the end: 240 bytes of voxels, then 24 bytes for
    // three pairs of 4-byte indices.
    const int pares = b.size() - 2 * 4 * 5 * 6 - 24;
    // Skipping 4 bytes keeps the first index, 10, so the axis claims 2147483632 - 10 + 1 =
    // 2147483623 slices.
    b.replace(pares + 4, 4, grande.int32(0x7ffffff0));  // last index of axis 1
    escreverBytes(emCasa("grande.vol"), b);
    EXPECT_FALSE(lerVolMorita(emCasa("grande.vol"), img));
}

TEST(LeitoresVolume, RawMoritaExportOfTheFixedSize) {
    const QString c = emCasa("export.raw");
    {
        // The enclosing braces close the file before the reader opens it.
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kCabecalhoRawMorita + 2LL * 504 * 501 * 500));  // zeros, without writing them
    }
    auto img = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    ASSERT_TRUE(lerRawMorita(c, img, &erro)) << erro.toStdString();
    EXPECT_EQ(img->GetDimensions()[0], 504);
    EXPECT_EQ(img->GetDimensions()[1], 501);
    EXPECT_EQ(img->GetDimensions()[2], 500);
    EXPECT_NEAR(img->GetSpacing()[0], 0.08, 1e-12);
    EXPECT_EQ(img->GetScalarType(), VTK_SHORT);
    // Lets go of the first volume, about 252 MB of voxels, before the next reads.
    img = nullptr;
    // Any other size is not the export.
    QFile::resize(c, kCabecalhoRawMorita + 2LL * 504 * 501 * 500 - 1);
    auto outra = vtkSmartPointer<vtkImageData>::New();
    EXPECT_FALSE(lerRawMorita(c, outra, &erro));
    escreverBytes(emCasa("vazio.raw"), QByteArray());
    EXPECT_FALSE(lerRawMorita(emCasa("vazio.raw"), outra, &erro));
}

namespace {

// Voxels count up from -100 in little-endian order, matching the endian field of the header below.
// The added newline follows the one that ends the header, giving the blank line that separates it
// from the data.
QByteArray nrrd(const QByteArray& cabecalho, int nx, int ny, int nz) {
    QByteArray dados;
    for (int i = 0; i < nx * ny * nz; ++i) {
        char b[2];
        qToLittleEndian(static_cast<qint16>(i - 100), b);
        dados.append(b, 2);
    }
    return cabecalho + "\n" + dados;
}

// Must end in a newline, since tests append further fields to it. They also replace some of its
// lines by exact text, so a change of wording here has to be repeated there.
const QByteArray kCabecalhoNrrd =
    "NRRD0004\n# comment\ntype: short\ndimension: 3\nsizes: 6 5 4\nspacings: 0.5 0.25 2\nendian: little\n"
    "encoding: raw\nspace origin: (1,2,3)\n";

}  // namespace

TEST(LeitoresVolume, NrrdReadsWithSizeSpacingAndType) {
    escreverBytes(emCasa("v.nrrd"), nrrd(kCabecalhoNrrd, 6, 5, 4));
    auto img = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    ASSERT_TRUE(lerNrrd(emCasa("v.nrrd"), img, &erro)) << erro.toStdString();
    EXPECT_EQ(img->GetDimensions()[0], 6);
    EXPECT_EQ(img->GetDimensions()[1], 5);
    EXPECT_EQ(img->GetDimensions()[2], 4);
    EXPECT_NEAR(img->GetSpacing()[0], 0.5, 1e-9);
    EXPECT_NEAR(img->GetSpacing()[2], 2, 1e-9);
    EXPECT_NEAR(img->GetOrigin()[1], 2, 1e-9);
    EXPECT_EQ(img->GetScalarType(), VTK_SHORT);
    EXPECT_EQ(img->GetScalarRange()[0], -100);
    // The last of the 120 voxels is 119 - 100 = 19.
    EXPECT_EQ(img->GetScalarRange()[1], 6 * 5 * 4 - 101);
}

TEST(LeitoresVolume, TheMetadataOfACheckedNrrdIsPrintedKeyByKey) {
    QByteArray cabecalho = kCabecalhoNrrd + "paciente:=Ana Souza\n";
    // Without this line ITK accepts the header; the second half of the test puts it back to get
    // ITK's error.
    cabecalho.replace("space origin: (1,2,3)\n", "");
    escreverBytes(emCasa("m.nrrd"), nrrd(cabecalho, 6, 5, 4));
    // Each capture must be collected before the same stream is captured again, so the calls come
    // in pairs around every print.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(imprimirMetadadosImagem(emCasa("m.nrrd")), 0);
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(saida.find("paciente: Ana Souza\n"), std::string::npos) << saida;
    // A header our checks pass but ITK refuses (an origin without its
    // space): ITK's error, and 1.
    escreverBytes(emCasa("m.nrrd"), nrrd(kCabecalhoNrrd, 6, 5, 4));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(imprimirMetadadosImagem(emCasa("m.nrrd")), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string erro = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(erro.rfind("Erro ao ler o arquivo: ", 0), 0u) << erro;
    EXPECT_NE(erro.find("space origin"), std::string::npos) << erro;
}

TEST(LeitoresVolume, HostileNrrdIsRefused) {
    const QByteArray bom = nrrd(kCabecalhoNrrd, 6, 5, 4);
    QByteArray grande = kCabecalhoNrrd;
    // 60000 cubed is 2.16e14 voxels, far beyond 32 bits, while the file still carries 240 bytes of
    // data.
    grande.replace("sizes: 6 5 4", "sizes: 60000 60000 60000");
    // A header that names another file as its data must not make the reader open that path.
    QByteArray externo = kCabecalhoNrrd + "data file: /etc/passwd\n";
    QByteArray gzip = kCabecalhoNrrd;
    gzip.replace("encoding: raw", "encoding: gzip");
    QByteArray dim2 = kCabecalhoNrrd;
    dim2.replace("dimension: 3", "dimension: 2");
    // bom.right(240) is the voxel data alone, 6 * 5 * 4 values of 2 bytes, so it can be put behind
    // an altered header.
    const std::pair<const char*, QByteArray> casos[] = {
        {"empty", QByteArray()},
        {"not NRRD", QByteArray("hello\n\n")},
        {"huge sizes", grande + "\n" + bom.right(240)},
        {"detached data", externo + "\n" + bom.right(240)},
        {"gzip", gzip + "\n" + bom.right(240)},
        {"two dimensions", dim2 + "\n" + bom.right(240)},
        {"one byte short", bom.left(bom.size() - 1)},
        {"one byte more", bom + "x"},
        {"header only", kCabecalhoNrrd},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.first);
        escreverBytes(emCasa("h.nrrd"), c.second);
        auto img = vtkSmartPointer<vtkImageData>::New();
        QString erro;
        EXPECT_FALSE(lerNrrd(emCasa("h.nrrd"), img, &erro));
        EXPECT_FALSE(erro.isEmpty());
        // The metadata print refuses the same header before ITK reads it.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(imprimirMetadadosImagem(emCasa("h.nrrd")), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Erro ao ler o arquivo: ", 0), 0u);
    }
    // Starts with an empty file and cuts through header and voxels alike, never reaching the full
    // length.
    for (int n = 0; n < bom.size(); n += 13) {
        escreverBytes(emCasa("cut.nrrd"), bom.left(n));
        auto img = vtkSmartPointer<vtkImageData>::New();
        EXPECT_FALSE(lerNrrd(emCasa("cut.nrrd"), img)) << n;
    }
}

// A volume image written as a derived DICOM series through the guard's
// child, read back by other software: pydicom (/usr/bin/python3) for the
// voxels, positions and elements of every file, dcmdump and dciodvfy for
// the files themselves. Phantoms built here, each voxel its own value.

#include "AmbienteAberturaDicom.h"

#include "volume/ExportacaoSerieDicom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <limits>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// Every "ozradx" file of a folder, by name: its elements as text, its
// geometry and its voxels (rows top to bottom, as the file has them).
const char* const kLerSerie = R"PY(
import sys, os, json, pydicom
pasta = sys.argv[1]
r = []
for n in sorted(os.listdir(pasta)):
    if not n.startswith('ozradx'): continue
    d = pydicom.dcmread(os.path.join(pasta, n))
    tags = {}
    for e in d:
        if e.tag == 0x7fe00010: continue
        tags['%04x,%04x' % (e.tag.group, e.tag.element)] = '' if e.value is None else str(e.value)
    r.append({'nome': n, 'tags': tags, 'sop': str(d.file_meta.MediaStorageSOPClassUID),
              'posicao': [float(x) for x in d.ImagePositionPatient],
              'orientacao': [float(x) for x in d.ImageOrientationPatient],
              'espacamento': [float(x) for x in d.PixelSpacing],
              'linhas': int(d.Rows), 'colunas': int(d.Columns),
              'voxels': [int(v) for v in d.pixel_array.flatten()]})
print(json.dumps(r))
)PY";

struct Saida {
    bool ok = false;
    QByteArray texto;
};

Saida rodar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programa, argumentos);
    Saida s;
    if (!p.waitForFinished(120000)) return s;
    s.texto = p.readAllStandardOutput() + p.readAllStandardError();
    s.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return s;
}

QJsonArray lerSerie(const QString& pasta) {
    const Saida s = rodar(kPython, {"-c", kLerSerie, pasta});
    EXPECT_TRUE(s.ok) << s.texto.toStdString();
    return QJsonDocument::fromJson(s.texto).array();
}

/// dciodvfy's errors on a file (none for a valid object).
QStringList errosDciodvfy(const QString& arquivo) {
    const Saida s = rodar(QStringLiteral("dciodvfy"), {arquivo});
    QStringList r;
    for (const QByteArray& l : s.texto.split('\n'))
        if (l.startsWith("Error")) r << QString::fromUtf8(l);
    return r;
}

/// A short volume of `n` voxels, each with a value of its own.
vtkSmartPointer<vtkImageData> fantasma(int nx, int ny, int nz, int z0 = 0) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetExtent(0, nx - 1, 0, ny - 1, z0, z0 + nz - 1);
    img->SetSpacing(0.4, 0.5, 0.3);
    img->SetOrigin(-10, 20, 5.5);
    img->AllocateScalars(VTK_SHORT, 1);
    for (int z = z0; z < z0 + nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                *static_cast<short*>(img->GetScalarPointer(x, y, z)) =
                    static_cast<short>(x + 17 * y + 211 * (z - z0) - 3000);
    return img;
}

double valor(vtkImageData* img, int x, int y, int z) {
    return img->GetScalarComponentAsDouble(x, y, z, 0);
}

QString nomeArquivo(int k) {
    return QString::asprintf("ozradx%03d.dcm", k);
}

class SerieDicomDerivada : public AmbienteAberturaDicom {};

// 120 slices from slice 0: ozradx000 to ozradx119, every file a valid
// Secondary Capture of one series, its voxels and position those of its
// slice.
TEST_F(SerieDicomDerivada, EachSliceIsAFileWithItsOwnVoxelsAndPosition) {
    const int nx = 16, ny = 12, nz = 120;
    auto img = fantasma(nx, ny, nz);
    const QString pasta = raiz + QStringLiteral("/serie/");
    QString erro;
    ASSERT_TRUE(salvarSerieDicomDerivada(img, pasta, false, false, nullptr, &erro)) << erro.toStdString();
    QStringList esperados;
    for (int k = 0; k < nz; ++k) esperados << nomeArquivo(k);
    EXPECT_EQ(arvore(pasta), esperados);

    const QJsonArray serie = lerSerie(pasta);
    ASSERT_EQ(serie.size(), nz);
    QSet<QString> instancias;
    const QString uidSerie = serie[0].toObject()["tags"].toObject()["0020,000e"].toString();
    EXPECT_FALSE(uidSerie.isEmpty());
    for (int k = 0; k < nz; ++k) {
        SCOPED_TRACE(k);
        const QJsonObject f = serie[k].toObject();
        const QJsonObject tags = f["tags"].toObject();
        EXPECT_EQ(f["nome"].toString(), nomeArquivo(k));
        EXPECT_EQ(f["sop"].toString(), "1.2.840.10008.5.1.4.1.1.7");
        EXPECT_EQ(tags["0008,0016"].toString(), "1.2.840.10008.5.1.4.1.1.7");
        EXPECT_EQ(tags["0008,0060"].toString(), "MR");
        EXPECT_EQ(tags["0008,0064"].toString(), "DV");
        EXPECT_EQ(tags["0008,0008"].toString(), "['DERIVED', 'SECONDARY']");
        EXPECT_EQ(tags["0020,000e"].toString(), uidSerie) << "one series";
        instancias.insert(tags["0008,0018"].toString());
        ASSERT_EQ(f["linhas"].toInt(), ny);
        ASSERT_EQ(f["colunas"].toInt(), nx);
        const QJsonArray p = f["posicao"].toArray();
        EXPECT_NEAR(p[0].toDouble(), -10, 1e-6);
        EXPECT_NEAR(p[1].toDouble(), 20, 1e-6);
        EXPECT_NEAR(p[2].toDouble(), 5.5 + 0.3 * k, 1e-6);
        EXPECT_EQ(f["orientacao"].toArray(), (QJsonArray{1, 0, 0, 0, 1, 0}));
        EXPECT_EQ(f["espacamento"].toArray(), (QJsonArray{0.5, 0.4}));
        const QJsonArray v = f["voxels"].toArray();
        ASSERT_EQ(v.size(), nx * ny);
        int diferentes = 0;
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) diferentes += v[y * nx + x].toInt() != valor(img, x, y, k);
        EXPECT_EQ(diferentes, 0);
    }
    EXPECT_EQ(instancias.size(), nz) << "every file an instance of its own";
    for (int k : {0, 57, 119}) EXPECT_EQ(errosDciodvfy(pasta + nomeArquivo(k)), QStringList()) << k;
    const Saida d = rodar(QStringLiteral("dcmdump"), {pasta + nomeArquivo(0)});
    EXPECT_TRUE(d.ok) << d.texto.toStdString();
    EXPECT_TRUE(d.texto.contains("=SecondaryCaptureImageStorage")) << d.texto.toStdString();
    EXPECT_FALSE(d.texto.contains("E: ")) << d.texto.toStdString();
}

// An extent starting at slice 1000 numbers its files from there, with four
// digits, and places them by their own index.
TEST_F(SerieDicomDerivada, AnExtentFromSlice1000IsNumberedFromThere) {
    auto img = fantasma(6, 5, 4, 1000);
    const QString pasta = raiz + QStringLiteral("/mil/");
    ASSERT_TRUE(salvarSerieDicomDerivada(img, pasta, false, false));
    EXPECT_EQ(arvore(pasta), (QStringList{"ozradx1000.dcm", "ozradx1001.dcm", "ozradx1002.dcm", "ozradx1003.dcm"}));
    const QJsonArray serie = lerSerie(pasta);
    ASSERT_EQ(serie.size(), 4);
    for (int k = 0; k < 4; ++k) {
        const QJsonObject f = serie[k].toObject();
        EXPECT_NEAR(f["posicao"].toArray()[2].toDouble(), 5.5 + 0.3 * (1000 + k), 1e-6) << k;
        EXPECT_EQ(f["voxels"].toArray()[7].toInt(), valor(img, 1, 1, 1000 + k)) << k;
    }
}

// With the tags: the summary's patient and study in every file, back in
// DICOM form; what would make the files lie about themselves (their UIDs,
// geometry, rescale) or break their VR stays out and is named in the log.
TEST_F(SerieDicomDerivada, TheSummarysPatientIsInEverySliceInDicomForm) {
    auto img = fantasma(6, 5, 3);
    ResumoDicom resumo{
        {"(0008,0005)", "Specific Character Set", "ISO_IR 100"},
        {"(0008,0020)", "Study Date", "19/12/2026"},
        {"(0008,0022)", "Acquisition Date", "31/13/2026"},
        {"(0008,0060)", "Modality", "CT"},
        {"(0008,1140)", "Referenced Image Sequence", ""},
        {"(0009,0010)", "Private Creator", "FABRICANTE"},
        {"(0010,0010)", "Patient's Name", QString::fromUtf8("José^Silva")},
        {"0010,0020", "Patient ID", "PAC-4711"},
        {"(0010,0030)", "Patient's Birth Date", "01/02/1980"},
        {"(0010,1010)", "Patient's Age", "045Y"},
        {"(0018,0050)", "Slice Thickness", "fino"},
        {"(0018,1150)", "Exposure Time", "16"},
        {"(0020,000d)", "Study Instance UID", "1.2.826.0.1.3680043.9.7.1"},
        {"(0020,000e)", "Series Instance UID", "1.2.3.4"},
        {"(0020,0032)", "Image Position (Patient)", "1\\2\\3"},
        {"(0020,0037)", "Image Orientation (Patient)", "0\\1\\0\\1\\0\\0"},
        {"(0028,1053)", "Rescale Slope", "2"},
        {"(0002,0010)", "Transfer Syntax UID", "1.2.840.10008.1.2.4.50"},
        {"nada", "Bad tag", "x"},
    };
    const QString pasta = raiz + QStringLiteral("/tags/");
    ASSERT_TRUE(salvarSerieDicomDerivada(img, pasta, true, false, &resumo));
    const QJsonArray serie = lerSerie(pasta);
    ASSERT_EQ(serie.size(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QJsonObject f = serie[k].toObject();
        const QJsonObject tags = f["tags"].toObject();
        EXPECT_EQ(tags["0010,0010"].toString(), QString::fromUtf8("José^Silva"));
        EXPECT_EQ(tags["0010,0020"].toString(), "PAC-4711");
        EXPECT_EQ(tags["0010,0030"].toString(), "19800201");
        EXPECT_EQ(tags["0010,1010"].toString(), "045Y");
        EXPECT_EQ(tags["0008,0020"].toString(), "20261219");
        EXPECT_EQ(tags["0018,1150"].toString(), "16000");
        EXPECT_EQ(tags["0008,0060"].toString(), "CT") << "the summary's modality replaces the fixed one";
        EXPECT_EQ(tags["0020,000d"].toString(), "1.2.826.0.1.3680043.9.7.1") << "the study it belongs to";
        EXPECT_NE(tags["0020,000e"].toString(), "1.2.3.4");
        EXPECT_EQ(tags["0008,0016"].toString(), "1.2.840.10008.5.1.4.1.1.7");
        for (const char* fora : {"0008,0022", "0008,1140", "0009,0010", "0018,0050"})
            EXPECT_FALSE(tags.contains(fora)) << fora;
        EXPECT_NE(tags["0028,1053"].toString(), "2");
        EXPECT_NEAR(f["posicao"].toArray()[2].toDouble(), 5.5 + 0.3 * k, 1e-6);
        EXPECT_EQ(f["orientacao"].toArray(), (QJsonArray{1, 0, 0, 0, 1, 0}));
    }
    EXPECT_EQ(errosDciodvfy(pasta + nomeArquivo(1)), QStringList());
    const QString log = ozra::teste::logInteiro();
    for (const char* recusado : {"(0008,0022)", "(0008,1140)", "(0009,0010)", "(0018,0050)"})
        EXPECT_TRUE(log.contains(QLatin1String(recusado))) << recusado << "\n" << log.toStdString();
}

// Inverted: slice i of the files is slice n-1-i of the image and its rows
// run the other way; the positions are those of ITK's flip about the
// origin.
TEST_F(SerieDicomDerivada, InvertedTheSeriesIsMirroredInYAndZ) {
    const int nx = 6, ny = 5, nz = 4;
    auto img = fantasma(nx, ny, nz);
    const QString pasta = raiz + QStringLiteral("/invertida/");
    ASSERT_TRUE(salvarSerieDicomDerivada(img, pasta, false, true));
    const QJsonArray serie = lerSerie(pasta);
    ASSERT_EQ(serie.size(), nz);
    for (int k = 0; k < nz; ++k) {
        SCOPED_TRACE(k);
        const QJsonObject f = serie[k].toObject();
        const QJsonArray v = f["voxels"].toArray();
        ASSERT_EQ(v.size(), nx * ny);
        int diferentes = 0;
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) diferentes += v[y * nx + x].toInt() != valor(img, x, ny - 1 - y, nz - 1 - k);
        EXPECT_EQ(diferentes, 0);
        const QJsonArray p = f["posicao"].toArray();
        EXPECT_NEAR(p[0].toDouble(), -10, 1e-6);
        EXPECT_NEAR(p[1].toDouble(), -(20 + 0.5 * (ny - 1)), 1e-6);
        EXPECT_NEAR(p[2].toDouble(), -(5.5 + 0.3 * (nz - 1 - k)), 1e-6);
    }
}

// Values beyond int16 take its nearest end; fractions go toward zero.
TEST_F(SerieDicomDerivada, VoxelsAreClampedToInt16) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(6, 1, 1);
    img->AllocateScalars(VTK_FLOAT, 1);
    const float v[6] = {40000.f, -40000.f, 1.7f, -1.7f, std::numeric_limits<float>::quiet_NaN(), 32767.4f};
    for (int x = 0; x < 6; ++x) *static_cast<float*>(img->GetScalarPointer(x, 0, 0)) = v[x];
    const QString pasta = raiz + QStringLiteral("/limites/");
    ASSERT_TRUE(salvarSerieDicomDerivada(img, pasta, false, false));
    const QJsonArray serie = lerSerie(pasta);
    ASSERT_EQ(serie.size(), 1);
    EXPECT_EQ(serie[0].toObject()["voxels"].toArray(), (QJsonArray{32767, -32768, 1, -1, 0, 32767}));
}

// A file that cannot be put in place stops the series: the files before it
// stay, a file of an earlier series after it is not touched, nothing
// half-written is left, and the caller learns why.
TEST_F(SerieDicomDerivada, AFailedWriteKeepsWhatWasWrittenAndTheEarlierFiles) {
    const QString pasta = raiz + QStringLiteral("/falha/");
    ASSERT_TRUE(QDir().mkpath(pasta + nomeArquivo(1) + "/ocupado"));
    {
        QFile antigo(pasta + nomeArquivo(2));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("a file of an earlier series");
    }
    QString erro;
    EXPECT_FALSE(salvarSerieDicomDerivada(fantasma(6, 5, 3), pasta, false, false, nullptr, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(arvore(pasta), (QStringList{nomeArquivo(0), nomeArquivo(2)}));
    EXPECT_EQ(ozra::teste::lerArquivo(pasta + nomeArquivo(2)), QByteArray("a file of an earlier series"));
    const Saida d = rodar(QStringLiteral("dcmdump"), {pasta + nomeArquivo(0)});
    EXPECT_TRUE(d.ok) << d.texto.toStdString();
    // An image without voxels writes nothing.
    const QString vazia = raiz + QStringLiteral("/vazia/");
    vtkNew<vtkImageData> nada;
    EXPECT_FALSE(salvarSerieDicomDerivada(nada, vazia, false, false));
    EXPECT_TRUE(arvore(vazia).isEmpty());
}

}  // namespace

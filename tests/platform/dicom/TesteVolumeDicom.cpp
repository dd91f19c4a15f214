// Whole volumes through the guard's child against the same reader run here
// directly on the good files only.

#include "CapturaLog.h"
#include "platform/CGuardaDicom.h"
#include "platform/LogPlataforma.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/FabricaDicom.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gdcmImageReader.h>
#include <gdcmReader.h>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include <vtkDICOMImageReader.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <mutex>

using namespace ozra::plataforma;
using ozra::teste::FabricaDicom;

namespace {

using ozra::teste::logInteiro;

/// A volume as plain values, from either side.
struct Volume {
    bool lido = false;
    int dim[3] = {0, 0, 0};
    int tipo = 0;
    int componentes = 0;
    double espacamento[3] = {0, 0, 0};
    double origem[3] = {0, 0, 0};
    double direcao[9] = {0};
    QByteArray voxels;
};

Volume deVtk(vtkImageData* im) {
    Volume v;
    if (!im || !im->GetPointData()->GetScalars()) return v;
    v.lido = true;
    im->GetDimensions(v.dim);
    v.tipo = im->GetScalarType();
    v.componentes = im->GetNumberOfScalarComponents();
    im->GetSpacing(v.espacamento);
    im->GetOrigin(v.origem);
    for (int i = 0; i < 9; ++i) v.direcao[i] = im->GetDirectionMatrix()->GetData()[i];
    vtkDataArray* a = im->GetPointData()->GetScalars();
    v.voxels = QByteArray(static_cast<const char*>(a->GetVoidPointer(0)),
                          static_cast<int>(a->GetNumberOfValues() * a->GetDataTypeSize()));
    return v;
}

Volume referenciaVtk(const QString& caminho) {
    auto r = vtkSmartPointer<vtkDICOMImageReader>::New();
    if (QFileInfo(caminho).isDir())
        r->SetDirectoryName(QFile::encodeName(caminho).constData());
    else
        r->SetFileName(QFile::encodeName(caminho).constData());
    r->Update();
    return deVtk(r->GetOutput());
}

using ImagemItk = itk::Image<float, 3>;

/// ITK's series reader as the open modes run it: the folder through GDCM's
/// series-name generator (with or without the series details), one series.
Volume referenciaItk(const QString& pasta, bool detalhes, int indiceSerie, std::vector<std::string>* series = nullptr) {
    Volume v;
    auto nomes = itk::GDCMSeriesFileNames::New();
    if (detalhes) {
        nomes->SetUseSeriesDetails(true);
        nomes->AddSeriesRestriction("0008|0021");
    }
    nomes->SetDirectory(QFile::encodeName(pasta).toStdString());
    const std::vector<std::string> uids = nomes->GetSeriesUIDs();
    if (series) *series = uids;
    if (int(uids.size()) <= indiceSerie) return v;
    auto r = itk::ImageSeriesReader<ImagemItk>::New();
    r->SetImageIO(itk::GDCMImageIO::New());
    r->SetFileNames(nomes->GetFileNames(uids[std::size_t(indiceSerie)]));
    r->Update();
    const ImagemItk* o = r->GetOutput();
    const auto t = o->GetLargestPossibleRegion().GetSize();
    v.lido = true;
    v.tipo = VTK_FLOAT;
    v.componentes = 1;
    for (int i = 0; i < 3; ++i) {
        v.dim[i] = int(t[i]);
        v.espacamento[i] = o->GetSpacing()[i];
        v.origem[i] = o->GetOrigin()[i];
        for (int j = 0; j < 3; ++j) v.direcao[i * 3 + j] = o->GetDirection()[i][j];
    }
    v.voxels = QByteArray(reinterpret_cast<const char*>(o->GetBufferPointer()),
                          int(o->GetLargestPossibleRegion().GetNumberOfPixels() * sizeof(float)));
    return v;
}

Volume referenciaGdcm(const QString& arquivo) {
    Volume v;
    gdcm::ImageReader r;
    r.SetFileName(QFile::encodeName(arquivo).constData());
    if (!r.Read()) return v;
    const gdcm::Image& im = r.GetImage();
    v.lido = true;
    v.dim[0] = int(im.GetDimensions()[0]);
    v.dim[1] = int(im.GetDimensions()[1]);
    v.dim[2] = im.GetNumberOfDimensions() > 2 ? int(im.GetDimensions()[2]) : 1;
    v.voxels.resize(int(im.GetBufferLength()));
    im.GetBuffer(v.voxels.data());
    for (int i = 0; i < 3; ++i) {
        v.espacamento[i] = im.GetSpacing()[i];
        v.origem[i] = im.GetOrigin()[i];
    }
    return v;
}

void compararVolumes(const Volume& guarda, const Volume& ref, bool geometriaCompleta = true) {
    ASSERT_TRUE(ref.lido) << "reference read failed";
    ASSERT_TRUE(guarda.lido);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(guarda.dim[i], ref.dim[i]) << "axis " << i;
        EXPECT_DOUBLE_EQ(guarda.espacamento[i], ref.espacamento[i]) << "axis " << i;
        EXPECT_DOUBLE_EQ(guarda.origem[i], ref.origem[i]) << "axis " << i;
    }
    if (geometriaCompleta) {
        EXPECT_EQ(guarda.tipo, ref.tipo);
        EXPECT_EQ(guarda.componentes, ref.componentes);
        for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(guarda.direcao[i], ref.direcao[i]) << "direction " << i;
    }
    ASSERT_EQ(guarda.voxels.size(), ref.voxels.size());
    const auto diferenca = std::mismatch(guarda.voxels.begin(), guarda.voxels.end(), ref.voxels.begin());
    EXPECT_TRUE(diferenca.first == guarda.voxels.end())
        << "voxels differ from byte " << (diferenca.first - guarda.voxels.begin());
}

/// The transfer syntax a file was written with.
std::string sintaxe(const QString& arquivo) {
    gdcm::Reader r;
    r.SetFileName(QFile::encodeName(arquivo).constData());
    if (!r.Read()) return {};
    return gdcm::TransferSyntax::GetTSString(r.GetFile().GetHeader().GetDataSetTransferSyntax());
}

struct OpcoesSerie {
    QByteArray serie = "1.2.826.0.1.3680043.2.1125.9";
    int fatias = 6;
    int lado = 16;
    int bits = 16;
    bool semSinal = false;
    bool rescala = false;
    bool embaralhar = false;
    QString prefixo = QStringLiteral("img");
    QString sufixo = QStringLiteral(".dcm");
    QByteArray dataSerie = "20190316";
};

/// Writes a series into `pasta`; the files in the order they were named.
QStringList gravarSerie(const QString& pasta, const OpcoesSerie& o) {
    QStringList r;
    for (int i = 0; i < o.fatias; ++i) {
        // Shuffled: file names in another order than the slice positions.
        const int z = o.embaralhar ? (i * 5 + 2) % o.fatias : i;
        FabricaDicom f = FabricaDicom::tomografia(o.serie, z + 1, o.lado);
        f.campo(0x0008, 0x0021, "DA", o.dataSerie);
        if (o.bits == 8) {
            f.campo(0x0028, 0x0100, "US", QByteArray("\x08\x00", 2))
                .campo(0x0028, 0x0101, "US", QByteArray("\x08\x00", 2))
                .campo(0x0028, 0x0102, "US", QByteArray("\x07\x00", 2))
                .campo(0x0028, 0x0103, "US", QByteArray("\x00\x00", 2))
                .campo(0x7FE0, 0x0010, "OB", ozra::teste::voxelsTeste(o.lado, z, 8));
        } else {
            f.campo(0x7FE0, 0x0010, "OW", ozra::teste::voxelsTeste(o.lado, z));
            if (o.semSinal) f.campo(0x0028, 0x0103, "US", QByteArray("\x00\x00", 2));
        }
        if (o.rescala) f.campo(0x0028, 0x1053, "DS", "2.5").campo(0x0028, 0x1052, "DS", "-1024");
        const QString c =
            pasta + QLatin1Char('/') + o.prefixo + QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')) + o.sufixo;
        if (!f.gravar(c)) return {};
        r << c;
    }
    return r;
}

/// Rewrites every file with a tool (`{in}` and `{out}` in the arguments).
bool transcodificar(const QStringList& arquivos, const QString& programa, const QStringList& modelo) {
    for (const QString& a : arquivos) {
        const QString saida = a + QStringLiteral(".novo");
        QStringList args;
        for (QString m : modelo) args << m.replace(QLatin1String("{in}"), a).replace(QLatin1String("{out}"), saida);
        if (!ozra::teste::executarFerramenta(programa, args)) return false;
        QFile::remove(a);
        if (!QFile::rename(saida, a)) return false;
    }
    return true;
}

/// A plain series rewritten by a tool into transfer syntax `ts`; empty when
/// the tool failed or wrote another syntax.
QStringList serieTranscodificada(const QString& pasta, const char* programa, const QStringList& modelo,
                                 const char* ts) {
    const QStringList a = gravarSerie(pasta, {});
    if (a.isEmpty() || !transcodificar(a, QString::fromLatin1(programa), modelo) || sintaxe(a[0]) != ts) return {};
    return a;
}

class VolumeGuarda : public ::testing::Test {
protected:
    void SetUp() override {
        CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
        ozra::teste::capturarLogDoTeste();
        ASSERT_TRUE(raiz.isValid());
    }
    void TearDown() override {
        definirFuncaoLog(nullptr);
        CGuardaDicom::definirCaminhoSonda(QString());
    }
    QString novaPasta(const QString& nome) {
        QDir(raiz.path()).mkpath(nome);
        return raiz.filePath(nome);
    }
    /// A folder holding copies of `arquivos` only: what the reference reads.
    QString copiaLimpa(const QString& nome, const QStringList& arquivos) {
        const QString p = novaPasta(nome);
        for (const QString& a : arquivos) QFile::copy(a, p + QLatin1Char('/') + QFileInfo(a).fileName());
        return p;
    }
    VolumeDicom lerPelaGuarda(CGuardaDicom& g, LeitorDicom leitor, const QString& pasta, int processos = 3,
                              const QString& serie = QString()) {
        PedidoVolumeDicom p;
        p.leitor = leitor;
        p.pasta = pasta;
        p.processos = processos;
        p.serie = serie;
        return g.lerVolume(p);
    }
    QTemporaryDir raiz;
};

struct CasoSerie {
    const char* nome;
    /// Writes the case's files into the folder; returns the good image files.
    std::function<QStringList(const QString&)> gravar;
    /// VTK's reader reads only uncompressed little-endian files: Sim, it
    /// must read the series; Igual, whether it reads it or not must be the
    /// same through the guard as here; Nao, not tried.
    enum { Nao, Sim, Igual } vtk;
};

const std::vector<CasoSerie>& casos() {
    static const std::vector<CasoSerie> c = {
        {"little endian", [](const QString& p) { return gravarSerie(p, {}); }, CasoSerie::Sim},
        {"big endian",
         [](const QString& p) {
             return serieTranscodificada(p, "dcmconv", {"+tb", "{in}", "{out}"}, "1.2.840.10008.1.2.2");
         },
         CasoSerie::Igual},
        {"JPEG lossless SV1",
         [](const QString& p) {
             return serieTranscodificada(p, "gdcmconv", {"-J", "{in}", "{out}"}, "1.2.840.10008.1.2.4.70");
         },
         CasoSerie::Nao},
        {"JPEG lossless process 14",
         [](const QString& p) {
             return serieTranscodificada(p, "dcmcjpeg", {"+el", "{in}", "{out}"}, "1.2.840.10008.1.2.4.57");
         },
         CasoSerie::Nao},
        {"JPEG 2000 lossless",
         [](const QString& p) {
             return serieTranscodificada(p, "gdcmconv", {"--j2k", "{in}", "{out}"}, "1.2.840.10008.1.2.4.90");
         },
         CasoSerie::Nao},
        {"RLE",
         [](const QString& p) {
             return serieTranscodificada(p, "gdcmconv", {"--rle", "{in}", "{out}"}, "1.2.840.10008.1.2.5");
         },
         CasoSerie::Nao},
        {"file order differs from position",
         [](const QString& p) {
             OpcoesSerie o;
             o.embaralhar = true;
             o.fatias = 7;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"rescale slope and intercept",
         [](const QString& p) {
             OpcoesSerie o;
             o.rescala = true;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"unsigned 16-bit",
         [](const QString& p) {
             OpcoesSerie o;
             o.semSinal = true;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"8-bit",
         [](const QString& p) {
             OpcoesSerie o;
             o.bits = 8;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"files without extension and a DICOMDIR",
         [](const QString& p) {
             OpcoesSerie o;
             o.prefixo = QStringLiteral("IM");
             o.sufixo = QString();
             const QStringList a = gravarSerie(p, o);
             const bool ok = ozra::teste::executarFerramenta(
                 QStringLiteral("dcmmkdir"), {"+I", "+r", "+id", p, "+D", p + QStringLiteral("/DICOMDIR")});
             return ok && QFile::exists(p + QStringLiteral("/DICOMDIR")) ? a : QStringList();
         },
         CasoSerie::Sim},
        {"GDCM crashers among good files",
         [](const QString& p) {
             const QStringList a = gravarSerie(p, {});
             const QString nocivos = ozra::teste::pastaArquivosNocivos();
             if (nocivos.isEmpty()) return QStringList();
             for (const QString& n : QDir(nocivos).entryList(QDir::Files))
                 QFile::copy(nocivos + QLatin1Char('/') + n, p + QStringLiteral("/") + n);
             return a;
         },
         CasoSerie::Sim},
    };
    return c;
}

/// One of the crashers makes GDCM spin until the time limit: a shorter one
/// keeps the tests quick (the files here take milliseconds).
constexpr int kLimiteTempoTesteMs = 2500;

TEST_F(VolumeGuarda, EverySeriesReadsAsTheReaderReadsItDirectly) {
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(kLimiteTempoTesteMs);
    int n = 0;
    for (const CasoSerie& caso : casos()) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = novaPasta(QStringLiteral("caso%1").arg(++n));
        const QStringList bons = caso.gravar(pasta);
        ASSERT_FALSE(bons.isEmpty()) << "test input not made";
        const QString ref = copiaLimpa(QStringLiteral("ref%1").arg(n), bons);

        struct {
            LeitorDicom leitor;
            const char* nome;
        } leitores[] = {
            {LeitorDicom::Vtk, "vtk"}, {LeitorDicom::ItkSerie, "itk serie"}, {LeitorDicom::ItkPasta, "itk pasta"}};
        for (const auto& l : leitores) {
            if (l.leitor == LeitorDicom::Vtk && caso.vtk == CasoSerie::Nao) continue;
            SCOPED_TRACE(l.nome);
            const VolumeDicom v = lerPelaGuarda(guarda, l.leitor, pasta);
            // VTK's reader, run here on files it cannot read (big endian),
            // says so through VTK's errors: expected for those cases.
            std::optional<ozra::teste::AvisoEsperado> semOrdem, semMemoria;
            if (l.leitor == LeitorDicom::Vtk && caso.vtk == CasoSerie::Igual) {
                semOrdem.emplace(QStringLiteral("Couldn't get sorted files"));
                semMemoria.emplace(QStringLiteral("No memory allocated for image data"));
            }
            const Volume esperado = l.leitor == LeitorDicom::Vtk
                                        ? referenciaVtk(ref)
                                        : referenciaItk(ref, l.leitor == LeitorDicom::ItkSerie, 0);
            if (l.leitor == LeitorDicom::Vtk && caso.vtk == CasoSerie::Igual && !v.lido) {
                EXPECT_FALSE(v.motivo.isEmpty());
                EXPECT_TRUE(!esperado.lido || esperado.voxels.isEmpty() || esperado.dim[2] == 0)
                    << "read here, not through the guard: " << v.motivo.toStdString();
                continue;
            }
            ASSERT_TRUE(v.lido) << v.motivo.toStdString();
            compararVolumes(deVtk(v.imagem), esperado);
            EXPECT_EQ(v.arquivosLidos.size(), bons.size());
            EXPECT_EQ(v.nomePaciente.trimmed(), QByteArray("Silva^Maria"));
        }
        // GDCM's image reader on one file of the series.
        PedidoVolumeDicom p;
        p.leitor = LeitorDicom::Gdcm;
        p.arquivos = QStringList{bons.first()};
        const VolumeDicom g = guarda.lerVolume(p);
        ASSERT_TRUE(g.lido) << g.motivo.toStdString();
        compararVolumes(deVtk(g.imagem), referenciaGdcm(bons.first()), false);
    }
    // The crashers were left out and named; this process lives on.
    const QString log = logInteiro();
    for (const QString& nome : QDir(ozra::teste::pastaArquivosNocivos()).entryList(QDir::Files))
        EXPECT_TRUE(log.contains(nome)) << nome.toStdString() << " not named in the log";
}

TEST_F(VolumeGuarda, ParallelChildrenGiveTheSingleReadersVoxels) {
    const QString pasta = novaPasta(QStringLiteral("serie"));
    OpcoesSerie o;
    o.fatias = 23;
    o.lado = 32;
    o.embaralhar = true;
    o.rescala = true;
    const QStringList bons = gravarSerie(pasta, o);
    ASSERT_EQ(bons.size(), 23);
    const Volume vtkRef = referenciaVtk(pasta);
    const Volume itkRef = referenciaItk(pasta, true, 0);
    CGuardaDicom guarda;
    for (int processos : {1, 2, 4, 7, 30}) {
        SCOPED_TRACE(processos);
        compararVolumes(deVtk(lerPelaGuarda(guarda, LeitorDicom::Vtk, pasta, processos).imagem), vtkRef);
        compararVolumes(deVtk(lerPelaGuarda(guarda, LeitorDicom::ItkSerie, pasta, processos).imagem), itkRef);
    }
}

TEST_F(VolumeGuarda, AHeaderCheckSharedByChildrenStillLeavesTheCrashersOut) {
    // Enough files that several children check the headers side by side,
    // with the crashers among them: each share names its own bad files.
    const QString pasta = novaPasta(QStringLiteral("longa"));
    OpcoesSerie o;
    o.fatias = 97;
    o.lado = 8;
    o.embaralhar = true;
    const QStringList bons = gravarSerie(pasta, o);
    ASSERT_EQ(bons.size(), 97);
    const QString ref = copiaLimpa(QStringLiteral("longaRef"), bons);
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty());
    QStringList nomes;
    for (const QString& n : QDir(nocivos).entryList(QDir::Files)) {
        // Named to fall in different shares of the sorted list.
        const QString alvo = QStringLiteral("img%1_%2").arg(nomes.size() * 31 + 5, 4, 10, QLatin1Char('0')).arg(n);
        QFile::copy(nocivos + QLatin1Char('/') + n, pasta + QLatin1Char('/') + alvo);
        nomes << alvo;
    }
    ASSERT_FALSE(nomes.isEmpty());
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(kLimiteTempoTesteMs);
    for (int processos : {4, 1}) {
        SCOPED_TRACE(processos);
        const VolumeDicom v = lerPelaGuarda(guarda, LeitorDicom::ItkSerie, pasta, processos);
        ASSERT_TRUE(v.lido) << v.motivo.toStdString();
        compararVolumes(deVtk(v.imagem), referenciaItk(ref, true, 0));
        EXPECT_EQ(v.arquivosLidos.size(), bons.size());
        QStringList ignorados;
        for (const QString& a : v.arquivosIgnorados) ignorados << QFileInfo(a).fileName();
        for (const QString& n : nomes) EXPECT_TRUE(ignorados.contains(n)) << n.toStdString() << " not left out";
    }
}

TEST_F(VolumeGuarda, TwoSeriesInOneFolderAreReadOneAtATime) {
    const QString pasta = novaPasta(QStringLiteral("duas"));
    OpcoesSerie a;
    a.serie = "1.2.826.0.1.3680043.2.1125.21";
    a.fatias = 4;
    OpcoesSerie b;
    b.serie = "1.2.826.0.1.3680043.2.1125.22";
    b.fatias = 5;
    b.prefixo = QStringLiteral("outra");
    b.dataSerie = "20190320";
    ASSERT_EQ(gravarSerie(pasta, a).size(), 4);
    ASSERT_EQ(gravarSerie(pasta, b).size(), 5);
    std::vector<std::string> esperadas;
    const Volume primeira = referenciaItk(pasta, true, 0, &esperadas);
    ASSERT_EQ(esperadas.size(), 2u);
    CGuardaDicom guarda;
    const VolumeDicom v = lerPelaGuarda(guarda, LeitorDicom::ItkSerie, pasta);
    ASSERT_TRUE(v.lido) << v.motivo.toStdString();
    ASSERT_EQ(v.series.size(), 2);
    EXPECT_EQ(v.series[0].toStdString(), esperadas[0]);
    EXPECT_EQ(v.series[1].toStdString(), esperadas[1]);
    EXPECT_EQ(v.serieLida, v.series[0]);
    compararVolumes(deVtk(v.imagem), primeira);
    // The second one by its identifier.
    const VolumeDicom s = lerPelaGuarda(guarda, LeitorDicom::ItkSerie, pasta, 3, v.series[1]);
    ASSERT_TRUE(s.lido) << s.motivo.toStdString();
    EXPECT_EQ(s.serieLida, v.series[1]);
    compararVolumes(deVtk(s.imagem), referenciaItk(pasta, true, 1));
    // A series that is not there is an error, not another series.
    const VolumeDicom x = lerPelaGuarda(guarda, LeitorDicom::ItkSerie, pasta, 3, QStringLiteral("1.2.3.nada"));
    EXPECT_FALSE(x.lido);
    EXPECT_FALSE(x.motivo.isEmpty());
}

TEST_F(VolumeGuarda, OneMultiFrameFileReadsWhole) {
    const QString pasta = novaPasta(QStringLiteral("multi"));
    const int lado = 16, quadros = 5;
    QByteArray voxels;
    for (int z = 0; z < quadros; ++z) voxels += ozra::teste::voxelsTeste(lado, z);
    const QString arquivo = pasta + QStringLiteral("/multi.dcm");
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.31", 1, lado)
                    .campo(0x0028, 0x0008, "IS", QByteArray::number(quadros))
                    .campo(0x7FE0, 0x0010, "OW", voxels)
                    .gravar(arquivo));
    CGuardaDicom guarda;
    PedidoVolumeDicom p;
    p.leitor = LeitorDicom::Gdcm;
    p.arquivos = QStringList{arquivo};
    const VolumeDicom g = guarda.lerVolume(p);
    ASSERT_TRUE(g.lido) << g.motivo.toStdString();
    const Volume vg = deVtk(g.imagem);
    EXPECT_EQ(vg.dim[2], quadros);
    EXPECT_EQ(vg.voxels, voxels);
    compararVolumes(vg, referenciaGdcm(arquivo), false);
    const VolumeDicom i = lerPelaGuarda(guarda, LeitorDicom::ItkPasta, pasta);
    ASSERT_TRUE(i.lido) << i.motivo.toStdString();
    compararVolumes(deVtk(i.imagem), referenciaItk(pasta, false, 0));
}

TEST_F(VolumeGuarda, ASeriesThatCannotBeReadGivesAClearError) {
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(kLimiteTempoTesteMs);
    // Only crashers: nothing is left to read.
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty());
    for (LeitorDicom l : {LeitorDicom::Vtk, LeitorDicom::ItkSerie, LeitorDicom::ItkPasta}) {
        const VolumeDicom v = lerPelaGuarda(guarda, l, nocivos);
        EXPECT_FALSE(v.lido);
        EXPECT_FALSE(v.motivo.isEmpty());
        EXPECT_FALSE(v.imagem);
        EXPECT_EQ(v.arquivosIgnorados.size(), 4);
    }
    const VolumeDicom semPasta = lerPelaGuarda(guarda, LeitorDicom::Vtk, raiz.filePath(QStringLiteral("nao-existe")));
    EXPECT_FALSE(semPasta.lido);
    EXPECT_TRUE(semPasta.motivo.contains(QLatin1String("nao encontrada"))) << semPasta.motivo.toStdString();
    // Slices of different sizes in one series: the reader refuses each odd one
    // and the rest is read without it.
    const QString pasta = novaPasta(QStringLiteral("mista"));
    OpcoesSerie o;
    o.fatias = 4;
    const QStringList bons = gravarSerie(pasta, o);
    ASSERT_TRUE(FabricaDicom::tomografia(o.serie, 9, 8).gravar(pasta + QStringLiteral("/zz-menor.dcm")));
    const VolumeDicom m = lerPelaGuarda(guarda, LeitorDicom::Vtk, pasta);
    ASSERT_TRUE(m.lido) << m.motivo.toStdString();
    EXPECT_TRUE(m.arquivosIgnorados.join(QLatin1Char(' ')).contains(QLatin1String("zz-menor.dcm")));
    compararVolumes(deVtk(m.imagem), referenciaVtk(copiaLimpa(QStringLiteral("mista-ref"), bons)));
}

/// The guard's child among this process's children, or 0.
pid_t filhoSonda() {
    for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& p : ozra::teste::lerArquivo("/proc/self/task/" + t + "/children").split(' '))
            if (!p.trimmed().isEmpty() &&
                ozra::teste::lerArquivo("/proc/" + QString::fromLatin1(p.trimmed()) + "/cmdline")
                    .contains("ozra_dicom_sonda"))
                return pid_t(p.trimmed().toInt());
    return 0;
}

TEST_F(VolumeGuarda, AChildKilledWhileIdleDoesNotMakeTheNextFileUnreadable) {
    const QString pasta = novaPasta(QStringLiteral("ocioso"));
    const QStringList bons = gravarSerie(pasta, {});
    CGuardaDicom guarda;
    ASSERT_TRUE(guarda.lerCabecalho(bons[0]).lido);
    for (int vez = 0; vez < 5; ++vez) {
        SCOPED_TRACE(vez);
        const pid_t pid = filhoSonda();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        // At once: the guard may still see the child as running.
        const CabecalhoDicom c = guarda.lerCabecalho(bons[0]);
        EXPECT_TRUE(c.lido) << c.motivo.toStdString();
    }
    const pid_t pid = filhoSonda();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    const VolumeDicom v = lerPelaGuarda(guarda, LeitorDicom::Vtk, pasta, 1);
    EXPECT_TRUE(v.lido) << v.motivo.toStdString();
    EXPECT_TRUE(v.arquivosIgnorados.isEmpty());
    EXPECT_FALSE(logInteiro().contains(QLatin1String("ilegivel"))) << logInteiro().toStdString();
}

TEST_F(VolumeGuarda, AChildThatDiesAsTheCallComesIsReplacedForThatFile) {
    // The first child greets and dies on the first request without an
    // answer, as one killed idle just then; the next is the real one.
    const QString marca = raiz.filePath(QStringLiteral("ja-morreu"));
    const QString script = raiz.filePath(QStringLiteral("sonda-morre.sh"));
    ozra::teste::gravarArquivo(
        script,
        "#!/bin/sh\nif [ -e '" + QFile::encodeName(marca) + "' ]; then exec '" +
            QFile::encodeName(ozra::teste::caminhoSondaDicom()) + "' \"$@\"; fi\ntouch '" + QFile::encodeName(marca) +
            "'\nprintf '\\005\\000\\000\\000\\001\\001\\000\\000\\000' >&3\nhead -c 1 <&3 >/dev/null\nexit 0\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CGuardaDicom::definirCaminhoSonda(script);
    const QString pasta = novaPasta(QStringLiteral("morre"));
    const QStringList bons = gravarSerie(pasta, {});
    CGuardaDicom guarda;
    const CabecalhoDicom c = guarda.lerCabecalho(bons[0]);
    EXPECT_TRUE(c.lido) << c.motivo.toStdString();
    EXPECT_EQ(guarda.processosIniciados(), 2);
}

TEST_F(VolumeGuarda, ConversionRewritesUncompressedBesideTheTarget) {
    const QString pasta = novaPasta(QStringLiteral("conv"));
    OpcoesSerie o;
    o.fatias = 1;
    const QStringList a = gravarSerie(pasta, o);
    ASSERT_TRUE(transcodificar(a, QStringLiteral("gdcmconv"), {"-J", "{in}", "{out}"}));
    ASSERT_EQ(sintaxe(a[0]), "1.2.840.10008.1.2.4.70");
    const QString destino = pasta + QStringLiteral("/convertido.dcm");
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(kLimiteTempoTesteMs);
    QString motivo;
    ASSERT_TRUE(guarda.converterSemCompressao(a[0], destino, &motivo)) << motivo.toStdString();
    EXPECT_EQ(sintaxe(destino), "1.2.840.10008.1.2.1");
    EXPECT_EQ(referenciaGdcm(destino).voxels, referenciaGdcm(a[0]).voxels);
    EXPECT_EQ(referenciaGdcm(destino).voxels, ozra::teste::voxelsTeste(o.lado, 0));

    // A file that kills the child: false, and the target as it was.
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty());
    const QByteArray antes = ozra::teste::lerArquivo(destino);
    for (const QString& n : QDir(nocivos).entryList(QDir::Files)) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_FALSE(guarda.converterSemCompressao(nocivos + QLatin1Char('/') + n, destino, &motivo));
        EXPECT_FALSE(motivo.isEmpty());
        EXPECT_EQ(ozra::teste::lerArquivo(destino), antes);
    }
    // Nothing half-written is left beside it.
    QStringList esperado{QFileInfo(a[0]).fileName(), QStringLiteral("convertido.dcm")};
    esperado.sort();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperado);
}

}  // namespace

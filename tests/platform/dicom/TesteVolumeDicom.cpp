// Whole volumes through the guard's child against the same reader run here
// directly on the good files only.

#include "platform/CGuardaDicom.h"
#include "platform/LogPlataforma.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/CapturaLog.h"
#include "support/dicom/FabricaDicom.h"
#include "support/dicom/ReferenciaDicom.h"
#include "support/dicom/SeriesTeste.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>

using namespace ozra::plataforma;
using ozra::teste::FabricaDicom;

namespace {

using ozra::teste::logInteiro;

using Volume = ozra::teste::VolumeReferencia;
using ozra::teste::compararVolumes;
using ozra::teste::deVtk;
using ozra::teste::gravarSerie;
using ozra::teste::kLimiteTempoTesteMs;
using ozra::teste::OpcoesSerie;
using ozra::teste::referenciaGdcm;
using ozra::teste::referenciaItk;
using ozra::teste::referenciaVtk;
using ozra::teste::sintaxe;
using ozra::teste::transcodificar;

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

using ozra::teste::CasoSerie;

TEST_F(VolumeGuarda, EverySeriesReadsAsTheReaderReadsItDirectly) {
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(kLimiteTempoTesteMs);
    int n = 0;
    for (const CasoSerie& caso : ozra::teste::casosSerie()) {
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

TEST_F(VolumeGuarda, SlicesReadWhileTheSeriesIsPlannedLandInThePlansOrder) {
    // Two series of page-sized slices in one folder, their files named out
    // of slice order: the children read every file while a child of its own
    // plans, and the plan's slices are mapped in its order; the other
    // series' slots are dropped. ITK's readers make floats, VTK's the
    // stored 16-bit samples (signed here, and unsigned in a second folder).
    for (bool semSinal : {false, true}) {
        const QString pasta = novaPasta(semSinal ? QStringLiteral("antecipadaU") : QStringLiteral("antecipada"));
        OpcoesSerie a;
        a.fatias = 24;
        a.lado = 64;
        a.embaralhar = true;
        a.semSinal = semSinal;
        OpcoesSerie b = a;
        b.serie = "1.2.826.0.1.3680043.2.1125.77";
        b.prefixo = QStringLiteral("outra");
        b.fatias = 13;
        b.dataSerie = "20200101";
        ASSERT_EQ(gravarSerie(pasta, a).size(), 24);
        ASSERT_EQ(gravarSerie(pasta, b).size(), 13);
        for (LeitorDicom leitor : {LeitorDicom::ItkSerie, LeitorDicom::ItkPasta, LeitorDicom::Vtk}) {
            if (semSinal && leitor != LeitorDicom::Vtk) continue;
            const bool detalhes = leitor == LeitorDicom::ItkSerie;
            SCOPED_TRACE(leitor == LeitorDicom::Vtk ? "vtk" : detalhes ? "itk serie" : "itk pasta");
            CGuardaDicom guarda;
            guarda.definirLimiteTempoMs(kLimiteTempoTesteMs);
            std::vector<std::string> esperadas;
            const Volume primeira =
                leitor == LeitorDicom::Vtk ? referenciaVtk(pasta) : referenciaItk(pasta, detalhes, 0, &esperadas);
            if (leitor != LeitorDicom::Vtk) {
                ASSERT_EQ(esperadas.size(), 2u);
            }
            const VolumeDicom v = lerPelaGuarda(guarda, leitor, pasta, 2);
            ASSERT_TRUE(v.lido) << v.motivo.toStdString();
            compararVolumes(deVtk(v.imagem), primeira);
            // Two readers and the planner.
            EXPECT_EQ(guarda.processosIniciados(), 3);
            if (leitor == LeitorDicom::Vtk) continue;
            const VolumeDicom s = lerPelaGuarda(guarda, leitor, pasta, 2, v.series.value(1));
            ASSERT_TRUE(s.lido) << s.motivo.toStdString();
            compararVolumes(deVtk(s.imagem), referenciaItk(pasta, detalhes, 1));
        }
    }
}

TEST_F(VolumeGuarda, TwoSeriesInOneFolderAreReadOneAtATime) {
    const QString pasta = novaPasta(QStringLiteral("duas"));
    ASSERT_TRUE(ozra::teste::gravarDuasSeries(pasta));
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

TEST_F(VolumeGuarda, AFileTheChildRunsOutOfTimeOnIsLeftOutAndNamedForTheUser) {
    // The first child greets and then hangs on the first file it is given,
    // as on a file that holds a reader up; the next one is the real child.
    const QString marca = raiz.filePath(QStringLiteral("ja-travou"));
    const QString script = raiz.filePath(QStringLiteral("sonda-trava.sh"));
    ozra::teste::gravarArquivo(script,
                               "#!/bin/sh\nif [ -e '" + QFile::encodeName(marca) + "' ]; then exec '" +
                                   QFile::encodeName(ozra::teste::caminhoSondaDicom()) + "' \"$@\"; fi\ntouch '" +
                                   QFile::encodeName(marca) +
                                   "'\nprintf '\\005\\000\\000\\000\\001\\001\\000\\000\\000' >&3\nexec sleep 60\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CGuardaDicom::definirCaminhoSonda(script);
    const QString pasta = novaPasta(QStringLiteral("trava"));
    OpcoesSerie o;
    const QStringList serie = gravarSerie(pasta, o);
    ASSERT_GE(serie.size(), 3);
    const QString lento = serie.first();
    // A named pipe no one writes to is left out at once: it is not waited
    // on, so it is not among the files that ran out of time.
    const QString pipe = pasta + QStringLiteral("/img-pipe.dcm");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(500);
    PedidoVolumeDicom p;
    p.leitor = LeitorDicom::Vtk;
    p.arquivos = QStringList(serie) << pipe;
    p.processos = 1;
    const VolumeDicom v = guarda.lerVolume(p);
    ASSERT_TRUE(v.lido) << v.motivo.toStdString();
    EXPECT_EQ(v.arquivosLidos.size(), serie.size() - 1);
    EXPECT_FALSE(v.arquivosLidos.contains(lento));
    QStringList ignorados = v.arquivosIgnorados;
    ignorados.sort();
    QStringList esperados{lento, pipe};
    esperados.sort();
    EXPECT_EQ(ignorados, esperados);
    EXPECT_EQ(v.arquivosDemorados, QStringList{lento});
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

/// How many of the guard's children this process has.
int filhosSonda() {
    int n = 0;
    for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& p : ozra::teste::lerArquivo("/proc/self/task/" + t + "/children").split(' '))
            if (!p.trimmed().isEmpty() &&
                ozra::teste::lerArquivo("/proc/" + QString::fromLatin1(p.trimmed()) + "/cmdline")
                    .contains("ozra_dicom_sonda"))
                ++n;
    return n;
}

TEST_F(VolumeGuarda, ACancelledReadStopsItsReadersGivesNothingAndTheNextReadIsWhole) {
    // Slices of whole pages, enough of them that two children read them
    // for a while beside the one that plans the series.
    const QString pasta = novaPasta(QStringLiteral("cancelada"));
    OpcoesSerie o;
    o.fatias = 600;
    o.lado = 64;
    ASSERT_EQ(gravarSerie(pasta, o).size(), 600);
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(kLimiteTempoTesteMs);
    std::atomic<bool> cancelar{true};
    PedidoVolumeDicom p;
    p.pasta = pasta;
    p.processos = 2;
    p.cancelar = &cancelar;
    // Cancelled before it began: nothing is read.
    VolumeDicom v = guarda.lerVolume(p);
    EXPECT_TRUE(v.cancelado);
    EXPECT_FALSE(v.lido);
    EXPECT_FALSE(v.imagem);

    // Cancelled once the readers and the planner are up.
    cancelar = false;
    std::atomic<bool> fim{false};
    std::thread vigia([&] {
        while (!fim && filhosSonda() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancelar = true;
    });
    v = guarda.lerVolume(p);
    fim = true;
    vigia.join();
    EXPECT_TRUE(v.cancelado) << v.motivo.toStdString();
    EXPECT_FALSE(v.lido);
    EXPECT_FALSE(v.imagem);
    // The readers were stopped and reaped: the planner alone is left.
    EXPECT_EQ(filhosSonda(), 1);

    // The next read starts them again and gives the whole series.
    p.cancelar = nullptr;
    v = guarda.lerVolume(p);
    ASSERT_TRUE(v.lido) << v.motivo.toStdString();
    EXPECT_FALSE(v.cancelado);
    EXPECT_TRUE(v.arquivosIgnorados.isEmpty());
    compararVolumes(deVtk(v.imagem), referenciaVtk(pasta));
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

// The segmentation model package: which source wins, the archive forms it
// may take, the model picked out by name, the one error of every failure
// with nothing left outside (or inside) the cache, and a folder per run
// that does not outlive it.
#include "ApoioInferencia.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/CaminhosPlataforma.h"
#include "segmentation/inferencia/CanalSegmentatorEngine.h"
#include "segmentation/inferencia/PacoteModelos.h"
#include "segmentation/inferencia/PastaCacheModelos.h"
#include "support/PacotesTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>

using ozra::teste::FormatoPacote;
using ozra::teste::MembroPacote;

namespace {

// Fixture that starts each test with no package in either place the lookup reads, a fresh log and
// a temporary folder under the test's home. The configuration comes from configuracaoGlobal() and
// is not owned here, so paths set on it are seen by the code under test. The tests then write
// packages to arquivoDados() or arquivoExe() and inspect what a run leaves behind through restos()
// and foraDoCache().
class PacoteModelos : public ::testing::Test {
protected:
    void SetUp() override {
        apoio::aplicacaoNucleo();
        const QString home = ozra::teste::pastaPessoal();
        // A temporary folder of this process: ctest runs the cases side by
        // side, and each looks at what its runs leave in the cache.
        tmp = home + QStringLiteral("/tmp");
        QDir().mkpath(tmp);
        // Must come before anything asks for the private temporary folder, since cache() and
        // foraDoCache() are expected to resolve below this path.
        qputenv("TMPDIR", QFile::encodeName(tmp));
        cfg = configuracaoGlobal();
        // The trailing slash is needed: arquivoDados() appends the file name straight to this
        // string.
        cfg->pastaDados = home + QStringLiteral("/quz/3d/");
        QDir().mkpath(cfg->pastaDados);
        exe = home + QStringLiteral("/exe");
        QDir().mkpath(exe);
        cfg->definirPastaExecutavel(exe);
        // The failure test searches the whole log, so lines from an earlier test would satisfy it
        // wrongly.
        QFile::remove(cfg->caminhoLog());
        QFile::remove(arquivoDados());
        QFile::remove(arquivoExe());
    }
    void TearDown() override { cfg->definirPastaExecutavel(QString()); }

    // The tests write zip, tar and tar.gz content under this one name, so the format has to be
    // recognised from the bytes and not from the extension.
    QString arquivoDados() const { return cfg->pastaDados + QStringLiteral("f6a91c4d0b7e43aab3c55f7d2e8a1904.dat"); }
    QString arquivoExe() const { return exe + QStringLiteral("/segmentation_models.zip"); }
    QString cache() const { return ozra::plataforma::pastaTemporariaPrivada(QStringLiteral("ozraCache")); }
    QStringList restos() const {
        // Hidden and System make dot files, and special files such as devices, count as leftovers
        // too. A cache folder that does not exist also gives an empty list.
        return QDir(cache()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    /// Everything under the private temporary folder but the cache itself.
    QStringList foraDoCache() const {
        QStringList r;
        const QString raiz = ozra::plataforma::pastaTemporariaPrivada();
        QDirIterator it(raiz, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = QDir(raiz).relativeFilePath(it.next());
            // The prefix is compared with its slash, so a sibling such as "ozraCache2" is still
            // reported while "ozraCache/123_456" is skipped.
            if (p != QLatin1String("ozraCache") && !p.startsWith(QLatin1String("ozraCache/"))) r << p;
        }
        return r;
    }
    static QByteArray modeloCanal() { return ozra::teste::lerArquivo(apoio::modeloQ("faixas.onnx")); }
    // Runs extraction and lookup as one step and returns the error text, or "no error" so that a
    // run that succeeds by mistake fails the comparison. If the lookup throws, pasta is destroyed
    // during unwinding, before the handler runs, so callers can check the cache right after this
    // returns. Only std::runtime_error is caught; another exception type fails the test by
    // escaping.
    std::string falha() {
        try {
            PastaCacheModelos pasta(extrairPacoteModelos());
            caminhoModelo(pasta.caminho(), kModeloCanalMandibular);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    }

    CConfiguracaoGlobal* cfg = nullptr;
    QString tmp, exe;
};

}  // namespace

TEST_F(PacoteModelos, DataFolderFileWinsOverTheZipBesideTheExecutable) {
    // Both packages hold the same model bytes; only the member's folder, "dados" or "exe", tells
    // which package was unpacked.
    ASSERT_TRUE(ozra::teste::gravarPacote(arquivoDados(), FormatoPacote::Tar,
                                          {{"dados/mandibular_canal_3d_fullres.onnx", modeloCanal()}}));
    ASSERT_TRUE(ozra::teste::gravarPacote(arquivoExe(), FormatoPacote::Zip,
                                          {{"exe/mandibular_canal_3d_fullres.onnx", modeloCanal()}}));
    {
        PastaCacheModelos pasta(extrairPacoteModelos());
        const std::string m = caminhoModelo(pasta.caminho(), kModeloCanalMandibular);
        EXPECT_NE(m.find("/dados/"), std::string::npos) << m;
        // The copy of the package is gone once unpacked; the model opens.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pasta.caminho()) + "/segmentation_models.pkg"));
        // Declared after pasta, so the engine is destroyed first and its model file exists for its
        // whole life.
        CanalSegmentatorEngine motor(m);
    }
    // With the data folder's file gone, the same call has to fall back to the zip.
    QFile::remove(arquivoDados());
    PastaCacheModelos pasta(extrairPacoteModelos());
    EXPECT_NE(caminhoModelo(pasta.caminho(), kModeloCanalMandibular).find("/exe/"), std::string::npos);
}

TEST_F(PacoteModelos, ZipTarAndTarGzUnpackAndAnUpperCaseDentalNameIsFound) {
    const struct {
        const char* nome;
        FormatoPacote formato;
        std::vector<MembroPacote> membros;
        // Path expected relative to the run's folder, in the archive's own spelling: matching
        // ignores case but does not rename the file.
        const char* achado;
    } casos[] = {
        {"zip",
         FormatoPacote::Zip,
         {{"modelos/", {}, MembroPacote::Tipo::Pasta}, {"modelos/Mandibular_Canal_3D_FullRes.ONNX", modeloCanal()}},
         "modelos/Mandibular_Canal_3D_FullRes.ONNX"},
        {"tar",
         FormatoPacote::Tar,
         {{"a/b/c/mandibular_canal_3d_fullres.onnx", modeloCanal()}},
         "a/b/c/mandibular_canal_3d_fullres.onnx"},
        {"tar.gz",
         FormatoPacote::TarGz,
         {{"leia-me.txt", "sem modelo de canal"}, {"ia/DENTAL_SEGMENTATOR_INFERENCE.ONNX", modeloCanal()}},
         "ia/DENTAL_SEGMENTATOR_INFERENCE.ONNX"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case replaces the package at the same path, so the cases must run one after
        // another.
        ASSERT_TRUE(ozra::teste::gravarPacote(arquivoDados(), c.formato, c.membros));
        {
            PastaCacheModelos pasta(extrairPacoteModelos());
            const std::string m = caminhoModelo(pasta.caminho(), kModeloCanalMandibular);
            EXPECT_EQ(QDir(QString::fromStdString(pasta.caminho())).relativeFilePath(QString::fromStdString(m)),
                      QLatin1String(c.achado));
            // Comparing the bytes shows that the member was unpacked whole, not merely created
            // under the right name.
            EXPECT_EQ(ozra::teste::lerArquivo(QString::fromStdString(m)), modeloCanal());
        }
        EXPECT_TRUE(restos().isEmpty()) << restos().join(',').toStdString();
    }
    EXPECT_EQ(nomesModeloPorTipo(kModeloCanalMandibular),
              std::vector<std::string>({"mandibular_canal_3d_fullres.onnx", "dental_segmentator_inference.onnx"}));
    EXPECT_TRUE(nomesModeloPorTipo(1).empty());
    // The plain lookup answers a missing folder with an empty string instead of throwing.
    EXPECT_EQ(localizarArquivoModelo("/nao/existe", kModeloCanalMandibular), "");
}

TEST_F(PacoteModelos, EveryFailureIsUnavailableAndLeavesNothing) {
    const QString fora = tmp + QStringLiteral("/fora");
    // The folder has to exist, or a write through the absolute path or the link could fail by
    // itself and hide an escape.
    QDir().mkpath(fora);
    using T = MembroPacote::Tipo;
    const std::string indisponivel = "Segmentation model is unavailable.";
    // No package at all.
    EXPECT_EQ(falha(), indisponivel);
    const struct {
        const char* nome;
        std::vector<MembroPacote> membros;
    } casos[] = {
        {"no candidate", {{"modelos/outro.onnx", modeloCanal()}, {"canal.onnx.txt", "x"}}},
        {"absolute", {{(fora + "/mandibular_canal_3d_fullres.onnx").toUtf8(), modeloCanal()}}},
        {"dot dot", {{"../fora/mandibular_canal_3d_fullres.onnx", modeloCanal()}}},
        {"dot dot inside", {{"a/../../../fora/subida.onnx", modeloCanal()}}},
        {"link", {{"link", fora.toUtf8(), T::Ligacao}, {"link/mandibular_canal_3d_fullres.onnx", modeloCanal()}}},
        {"hard link", {{"duro.onnx", (fora + "/alvo").toUtf8(), T::LigacaoFisica}}},
        {"device", {{"mandibular_canal_3d_fullres.onnx", {}, T::Dispositivo}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(ozra::teste::gravarPacote(arquivoDados(), FormatoPacote::TarGz, c.membros));
        EXPECT_EQ(falha(), indisponivel);
        // Catches the "../fora" case as well: run folders sit directly in the cache, so one step
        // up from a run would land in the cache itself.
        EXPECT_TRUE(restos().isEmpty()) << restos().join(',').toStdString();
        EXPECT_TRUE(QDir(fora).isEmpty()) << QDir(fora).entryList().join(',').toStdString();
    }
    // A member whose header claims more than the member limit.
    ASSERT_TRUE(ozra::teste::gravarTarTamanhoFalso(arquivoDados(), "mandibular_canal_3d_fullres.onnx",
                                                   kLimiteMembroPacoteModelos + 1, modeloCanal()));
    EXPECT_EQ(falha(), indisponivel);
    // Bytes that are no archive.
    ozra::teste::gravarArquivo(arquivoDados(), QByteArray(4096, 'z'));
    EXPECT_EQ(falha(), indisponivel);
    EXPECT_TRUE(restos().isEmpty()) << restos().join(',').toStdString();
    // "a/../../../fora" climbs from the run's folder past the cache into the private temporary
    // folder, where neither restos() nor the check on fora would see it.
    EXPECT_TRUE(foraDoCache().isEmpty()) << foraDoCache().join(",").toStdString();
    // Each reason reached the log, and in Portuguese the error is too.
    const QString log = QString::fromUtf8(ozra::teste::lerArquivo(cfg->caminhoLog()));
    // The exception text is the same for every cause, so the log is the only place where the
    // reasons can be told apart. It has gathered all the failures above, the first being the call
    // with no package.
    EXPECT_TRUE(log.contains(QLatin1String("Pacote de modelos indisponivel: no package"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("leaves the archive's folder"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("is larger than"))) << log.toStdString();
    // Changed last, because the comparisons above expect English. The package that is no archive
    // is still in place, so the same failure repeats in the other language.
    cfg->idioma = QStringLiteral("pt-BR");
    EXPECT_EQ(falha(), "Modelo de segmentacao indisponivel.");
}

TEST_F(PacoteModelos, TwoRunsUseTwoFoldersAndNeitherOutlivesItsRun) {
    ASSERT_TRUE(ozra::teste::gravarPacote(arquivoExe(), FormatoPacote::Zip,
                                          {{"mandibular_canal_3d_fullres.onnx", modeloCanal()}}));
    std::string primeira, segunda;
    {
        // Both holders are alive together, so the second run cannot reuse a name freed by the
        // first.
        PastaCacheModelos a(extrairPacoteModelos());
        PastaCacheModelos b(extrairPacoteModelos());
        primeira = a.caminho();
        segunda = b.caminho();
        EXPECT_NE(primeira, segunda);
        for (const std::string& p : {primeira, segunda}) {
            const QFileInfo fi(QString::fromStdString(p));
            EXPECT_TRUE(fi.isDir());
            EXPECT_EQ(fi.absolutePath(), cache());
            // "<process id>_<milliseconds>", a suffix only when two runs
            // meet in one millisecond.
            EXPECT_TRUE(fi.fileName().startsWith(QString::number(QCoreApplication::applicationPid()) + "_")) << p;
            struct stat st {};
            ASSERT_EQ(::stat(p.c_str(), &st), 0);
            // The mask drops the file type bits; what remains must be access for the owner alone.
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        // The second folder holds its own unpacked model and does not rely on the first.
        EXPECT_FALSE(caminhoModelo(segunda, kModeloCanalMandibular).empty());
    }
    // The paths were copied out of the block, so they can be checked after both holders are
    // destroyed.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(primeira)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(segunda)));
    EXPECT_TRUE(restos().isEmpty()) << restos().join(',').toStdString();
    // A run whose model is missing also leaves nothing once its holder goes.
    ASSERT_TRUE(ozra::teste::gravarPacote(arquivoExe(), FormatoPacote::Zip, {{"outro.onnx", "x"}}));
    EXPECT_EQ(falha(), "Segmentation model is unavailable.");
    EXPECT_TRUE(restos().isEmpty()) << restos().join(',').toStdString();
}

#include "platform/CGuardaDicom.h"
#include "platform/LogPlataforma.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/CapturaLog.h"
#include "support/dicom/FabricaDicom.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gdcmReader.h>
#include <gdcmStringFilter.h>

#include <memory>
#include <mutex>
#include <vector>

#include <sched.h>
#include <sys/stat.h>

using namespace ozra::plataforma;
using ozra::teste::FabricaDicom;

namespace {

using ozra::teste::logInteiro;

class GuardaDicom : public ::testing::Test {
protected:
    void SetUp() override {
        CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
        ozra::teste::capturarLogDoTeste();
        ASSERT_TRUE(pasta.isValid());
    }
    void TearDown() override {
        definirFuncaoLog(nullptr);
        CGuardaDicom::definirCaminhoSonda(QString());
    }

    QString novoDicom(const QString& nome, const QByteArray& serie, int instancia) {
        const QString c = pasta.filePath(nome);
        EXPECT_TRUE(FabricaDicom::tomografia(serie, instancia).gravar(c)) << nome.toStdString();
        return c;
    }

    /// A stand-in child: a shell script that greets as the real one does and
    /// then does what `depois` says.
    QString sondaFalsa(const char* depois) {
        const QString c = pasta.filePath(QStringLiteral("sonda-falsa.sh"));
        ozra::teste::gravarArquivo(
            c, QByteArray("#!/bin/sh\nprintf '\\005\\000\\000\\000\\001\\001\\000\\000\\000' >&3\n") + depois + "\n");
        QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return c;
    }

    QTemporaryDir pasta;
};

TEST_F(GuardaDicom, ReadsEveryHeaderOfASeriesWithOneStart) {
    QStringList arquivos;
    for (int i = 1; i <= 30; ++i)
        arquivos << novoDicom(QStringLiteral("img%1.dcm").arg(i, 3, 10, QLatin1Char('0')), "1.2.3.4", i);
    // Names outside ASCII reach the child as the file system takes them.
    arquivos << novoDicom(QString::fromUtf8("Jo\xc3\xa3o & Concei\xc3\xa7\xc3\xa3o #1 \xe6\xbc\xa2.dcm"), "1.2.3.4",
                          31);

    CGuardaDicom guarda;
    const QVector<CabecalhoDicom> r = guarda.lerCabecalhos(arquivos);
    ASSERT_EQ(r.size(), arquivos.size());
    for (int i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(arquivos[i].toStdString());
        EXPECT_EQ(r[i].caminho, arquivos[i]);
        ASSERT_TRUE(r[i].lido) << r[i].motivo.toStdString();
        EXPECT_TRUE(r[i].motivo.isEmpty());
        const ElementoCabecalhoDicom* inst = r[i].buscar(0x0020, 0x0013);
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(inst->valor.trimmed().toInt(), i + 1);
        const ElementoCabecalhoDicom* data = r[i].buscar(0x0008, 0x0020);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->nome, QByteArray("Study Date"));
        EXPECT_EQ(data->valor, QByteArray("20190315"));
        // The main data set only, in ascending tag order.
        for (int k = 0; k < r[i].elementos.size(); ++k) {
            const auto& e = r[i].elementos[k];
            EXPECT_NE(e.grupo, 0x0002);
            if (k > 0) {
                const auto& a = r[i].elementos[k - 1];
                EXPECT_LT((quint32(a.grupo) << 16) | a.elemento, (quint32(e.grupo) << 16) | e.elemento);
            }
        }
    }
    EXPECT_EQ(guarda.processosIniciados(), 1);
    // The child stays for the next call.
    EXPECT_TRUE(guarda.lerCabecalho(arquivos[0]).lido);
    EXPECT_EQ(guarda.processosIniciados(), 1);
    EXPECT_TRUE(logInteiro().isEmpty()) << logInteiro().toStdString();
}

TEST_F(GuardaDicom, ReturnsOnlyTheTagsAskedForThatTheFileHolds) {
    const QString a = novoDicom(QStringLiteral("a.dcm"), "1.2.3.99", 1);
    CGuardaDicom guarda;
    const CabecalhoDicom r = guarda.lerCabecalho(a, {{0x0020, 0x000E}, {0x0009, 0x0010}, {0x0008, 0x1090}});
    ASSERT_TRUE(r.lido);
    ASSERT_EQ(r.elementos.size(), 2);
    EXPECT_EQ(r.elementos[0].grupo, 0x0020);
    EXPECT_EQ(r.elementos[0].nome, QByteArray("Series Instance UID"));
    EXPECT_EQ(r.elementos[0].valor, QByteArray("1.2.3.99"));
    EXPECT_EQ(r.elementos[1].nome, QByteArray("Manufacturer's Model Name"));
    EXPECT_EQ(r.elementos[1].valor, QByteArray("Tomo 3D Plus"));
}

TEST_F(GuardaDicom, EveryAnswerIsGdcmsOwnConversionWhenValuesComeAndGo) {
    // Values that change from file to file and come back, of text, number
    // and binary VRs, public and private: each answer must be what GDCM's
    // string conversion gives for that very file.
    QStringList arquivos;
    for (int i = 0; i < 8; ++i) {
        const char us[2] = {static_cast<char>(i % 3), 0};
        const QString c = pasta.filePath(QStringLiteral("v%1.dcm").arg(i));
        ASSERT_TRUE(FabricaDicom::tomografia("1.2.3.5", i + 1)
                        .campo(0x0008, 0x0070, "LO", i % 2 ? "Alfa" : "Beta Gama")
                        .campo(0x0018, 0x0050, "DS", i % 3 ? "0.2" : "0.25")
                        .campo(0x0028, 0x0106, "US", QByteArray(us, 2))
                        .campo(0x0008, 0x1030, "LO", i < 4 ? QByteArray("antes\0depois", 12) : QByteArray("x"))
                        .campo(0x0009, 0x0010, "LO", i % 2 ? "CRIADOR A" : "CRIADOR B")
                        .campo(0x0009, 0x1001, "DS", i % 2 ? "1" : "2")
                        .gravar(c));
        arquivos << c;
    }
    CGuardaDicom guarda;
    for (const QVector<TagDicom>& tags : {QVector<TagDicom>{}, QVector<TagDicom>{{0x0018, 0x0050}, {0x0028, 0x0106}}}) {
        const QVector<CabecalhoDicom> r = guarda.lerCabecalhos(arquivos + arquivos, tags);
        ASSERT_EQ(r.size(), 2 * arquivos.size());
        for (int i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(r[i].caminho.toStdString());
            ASSERT_TRUE(r[i].lido) << r[i].motivo.toStdString();
            gdcm::Reader leitor;
            leitor.SetFileName(QFile::encodeName(r[i].caminho).constData());
            ASSERT_TRUE(leitor.Read());
            gdcm::StringFilter sf;
            sf.SetFile(leitor.GetFile());
            const gdcm::DataSet& ds = leitor.GetFile().GetDataSet();
            int k = 0;
            for (const gdcm::DataElement& de : ds.GetDES()) {
                const gdcm::Tag& t = de.GetTag();
                if (t.GetGroup() == 0x0002 || t == gdcm::Tag(0x7fe0, 0x0010)) continue;
                if (!tags.isEmpty() && !(t == gdcm::Tag(0x0018, 0x0050) || t == gdcm::Tag(0x0028, 0x0106))) continue;
                ASSERT_LT(k, r[i].elementos.size());
                const ElementoCabecalhoDicom& e = r[i].elementos[k++];
                const auto par = sf.ToStringPair(de);
                EXPECT_EQ(e.grupo, t.GetGroup());
                EXPECT_EQ(e.elemento, t.GetElement());
                EXPECT_EQ(e.nome.toStdString(), par.first);
                EXPECT_EQ(e.valor.toStdString(), par.second) << std::hex << t.GetGroup() << "," << t.GetElement();
            }
            EXPECT_EQ(k, r[i].elementos.size());
        }
    }
}

TEST_F(GuardaDicom, BadFilesAreUnreadableAndTheFilesAfterThemAreStillRead) {
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty()) << "shared GDCM crasher files not found";
    const QString bom = novoDicom(QStringLiteral("bom.dcm"), "1.2.3.4", 1);
    ASSERT_TRUE(ozra::teste::gravarTruncado(bom, pasta.filePath(QStringLiteral("truncado.dcm")), 300));
    ozra::teste::gravarArquivo(pasta.filePath(QStringLiteral("notas.dcm")),
                               "Paciente chegou as 10h.\nSem DICOM aqui.\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta.filePath(QStringLiteral("fila.dcm"))).constData(), 0600), 0);
    QDir(pasta.path()).mkdir(QStringLiteral("pasta.dcm"));

    const struct {
        QString arquivo;
        const char* motivo;  // part of the reason, or "" for any
    } casos[] = {
        {nocivos + "/abort-5-bytes.dcm", "SIGABRT"},
        {nocivos + "/abort-15-bytes.dcm", "SIGABRT"},
        // Under the header limit GDCM's growing buffer fails before it
        // reaches its abort: refused, or the abort when the limit is raised.
        {nocivos + "/abort-89-bytes.dcm", ""},
        {nocivos + "/alloc-17-bytes.dcm", ""},
        {pasta.filePath(QStringLiteral("truncado.dcm")), ""},
        {pasta.filePath(QStringLiteral("notas.dcm")), ""},
        {pasta.filePath(QStringLiteral("nao-existe.dcm")), "nao encontrado"},
        {pasta.filePath(QStringLiteral("fila.dcm")), "arquivo comum"},
        {pasta.filePath(QStringLiteral("pasta.dcm")), "arquivo comum"},
    };
    // Each bad file between good ones: the good ones must all be read.
    QStringList lista;
    for (const auto& c : casos) lista << bom << c.arquivo;
    lista << bom;

    CGuardaDicom guarda;
    const QVector<CabecalhoDicom> r = guarda.lerCabecalhos(lista, {{0x0020, 0x000E}});
    ASSERT_EQ(r.size(), lista.size());
    for (int i = 0; i < r.size(); i += 2) {
        EXPECT_TRUE(r[i].lido) << "good file at " << i << ": " << r[i].motivo.toStdString();
        ASSERT_NE(r[i].buscar(0x0020, 0x000E), nullptr);
        EXPECT_EQ(r[i].buscar(0x0020, 0x000E)->valor, QByteArray("1.2.3.4"));
    }
    const QString log = logInteiro();
    int i = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        EXPECT_FALSE(r[i].lido);
        EXPECT_TRUE(r[i].elementos.isEmpty());
        EXPECT_FALSE(r[i].motivo.isEmpty());
        EXPECT_TRUE(r[i].motivo.contains(QLatin1String(c.motivo))) << r[i].motivo.toStdString();
        EXPECT_TRUE(log.contains(c.arquivo)) << "not named in the log";
        i += 2;
    }
    // The three aborts each took the child down; it was started again after each.
    EXPECT_GE(guarda.processosIniciados(), 4);
}

// A file that killed the child is remembered: asked again, alone or in a
// list, it is unreadable at once and no child is started for it; the files
// beside it are still read. Changed since, it is tried again. A file that
// hung the child is remembered the same way.
TEST_F(GuardaDicom, AFileThatKilledOrHungTheChildIsNotHandedToOneAgain) {
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty()) << "shared GDCM crasher files not found";
    const QString mata = pasta.filePath(QStringLiteral("mata.dcm"));
    ASSERT_TRUE(QFile::copy(nocivos + "/abort-15-bytes.dcm", mata));
    const QString bom = novoDicom(QStringLiteral("bom.dcm"), "1.2.3.4", 1);

    CGuardaDicom guarda;
    const CabecalhoDicom primeiro = guarda.lerCabecalho(mata);
    EXPECT_FALSE(primeiro.lido);
    EXPECT_TRUE(primeiro.motivo.contains(QLatin1String("SIGABRT"))) << primeiro.motivo.toStdString();
    // Once on the child kept for the calls, once more on a fresh one.
    const int inicios = guarda.processosIniciados();
    EXPECT_EQ(inicios, 2);

    const CabecalhoDicom segundo = guarda.lerCabecalho(mata);
    EXPECT_FALSE(segundo.lido);
    EXPECT_TRUE(segundo.motivo.contains(QLatin1String("SIGABRT"))) << segundo.motivo.toStdString();
    const QVector<CabecalhoDicom> lista = guarda.lerCabecalhos({bom, mata, bom}, {{0x0020, 0x000E}});
    ASSERT_EQ(lista.size(), 3);
    EXPECT_TRUE(lista[0].lido);
    EXPECT_FALSE(lista[1].lido);
    EXPECT_EQ(lista[1].caminho, mata);
    EXPECT_TRUE(lista[2].lido);
    ASSERT_NE(lista[2].buscar(0x0020, 0x000E), nullptr);
    // The good files went to a new child (the last one died); the bad file
    // to none.
    EXPECT_EQ(guarda.processosIniciados(), inicios + 1);
    EXPECT_TRUE(logInteiro().contains(mata));

    // Rewritten, the file is another file: it goes to the child again.
    QFile::remove(mata);
    ASSERT_TRUE(QFile::copy(bom, mata));
    EXPECT_TRUE(guarda.lerCabecalho(mata).lido);

    // A file on which the child hangs.
    CGuardaDicom::definirCaminhoSonda(sondaFalsa("exec sleep 60"));
    CGuardaDicom lenta;
    lenta.definirLimiteTempoMs(300);
    const QString preso = pasta.filePath(QStringLiteral("preso.dcm"));
    ozra::teste::gravarArquivo(preso, "DICM");
    EXPECT_FALSE(lenta.lerCabecalho(preso).lido);
    const int inicioLenta = lenta.processosIniciados();
    const CabecalhoDicom denovo = lenta.lerCabecalho(preso);
    EXPECT_FALSE(denovo.lido);
    EXPECT_TRUE(denovo.motivo.contains(QLatin1String("tempo"))) << denovo.motivo.toStdString();
    EXPECT_EQ(lenta.processosIniciados(), inicioLenta);
}

/// The "Max ..." line of /proc/<pid>/limits: its soft limit.
QString limiteDoProcesso(const QString& pid, const char* nome) {
    for (const QByteArray& linha : ozra::teste::lerArquivo("/proc/" + pid + "/limits").split('\n'))
        if (linha.startsWith(nome)) return QString::fromLatin1(linha.mid(26).simplified().split(' ').value(0));
    return {};
}

TEST_F(GuardaDicom, TheChildRunsUnderTheAddressSpaceLimitWithoutCoreFiles) {
    const QString a = novoDicom(QStringLiteral("a.dcm"), "1.2.3", 1);
    CGuardaDicom guarda;
    guarda.definirLimiteMemoriaMb(512);
    ASSERT_TRUE(guarda.lerCabecalho(a).lido);
    // The child stays alive between calls: find it among this process's children.
    QStringList filhos;
    for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& p : ozra::teste::lerArquivo("/proc/self/task/" + t + "/children").split(' '))
            if (!p.trimmed().isEmpty()) filhos << QString::fromLatin1(p.trimmed());
    QString sonda;
    for (const QString& p : filhos)
        if (ozra::teste::lerArquivo("/proc/" + p + "/cmdline").contains("ozra_dicom_sonda")) sonda = p;
    ASSERT_FALSE(sonda.isEmpty()) << "child not found";
    EXPECT_EQ(limiteDoProcesso(sonda, "Max address space"), QString::number(512LL * 1024 * 1024));
    EXPECT_EQ(limiteDoProcesso(sonda, "Max core file size"), QStringLiteral("0"));
}

TEST_F(GuardaDicom, AChildThatHangsIsStoppedAtTheTimeLimit) {
    CGuardaDicom::definirCaminhoSonda(sondaFalsa("exec sleep 60"));
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(300);
    const QStringList lista{pasta.filePath(QStringLiteral("a.dcm")), pasta.filePath(QStringLiteral("b.dcm"))};
    const QVector<CabecalhoDicom> r = guarda.lerCabecalhos(lista);
    ASSERT_EQ(r.size(), 2);
    for (const CabecalhoDicom& c : r) {
        EXPECT_FALSE(c.lido);
        EXPECT_TRUE(c.motivo.contains(QLatin1String("tempo"))) << c.motivo.toStdString();
    }
    // Killed after the first file and started again for the second.
    EXPECT_EQ(guarda.processosIniciados(), 2);
    EXPECT_TRUE(logInteiro().contains(lista[1]));
}

TEST_F(GuardaDicom, AChildThatSpinsIsStoppedByItsProcessorTime) {
    CGuardaDicom::definirCaminhoSonda(sondaFalsa("while :; do :; done"));
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(300);
    QElapsedTimer relogio;
    relogio.start();
    const CabecalhoDicom r = guarda.lerCabecalho(pasta.filePath(QStringLiteral("a.dcm")));
    EXPECT_FALSE(r.lido);
    EXPECT_TRUE(r.motivo.contains(QLatin1String("tempo"))) << r.motivo.toStdString();
    // The clock's time, then as much of the child's own work.
    EXPECT_LT(relogio.elapsed(), 20000);
}

TEST_F(GuardaDicom, AChildThatWorksSlowlyPastTheClocksTimeIsNotStopped) {
    // As a child on a loaded machine: it works a little now and then, and
    // greets long after the time on the clock (1 s) has passed.
    const QString real = ozra::teste::caminhoSondaDicom();
    const QString c = pasta.filePath(QStringLiteral("sonda-lenta.sh"));
    ozra::teste::gravarArquivo(c,
                               "#!/bin/sh\ni=0\nwhile [ $i -lt 50 ]; do\n  sleep 0.05\n  n=0\n"
                               "  while [ $n -lt 500 ]; do n=$((n+1)); done\n  i=$((i+1))\ndone\nexec '" +
                                   QFile::encodeName(real) + "' \"$@\"\n");
    QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CGuardaDicom::definirCaminhoSonda(c);
    const QString a = novoDicom(QStringLiteral("a.dcm"), "1.2.3", 1);
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(1000);
    QElapsedTimer relogio;
    relogio.start();
    const CabecalhoDicom r = guarda.lerCabecalho(a);
    EXPECT_TRUE(r.lido) << r.motivo.toStdString();
    EXPECT_GT(relogio.elapsed(), 1000) << "the child was not slow: the test shows nothing";
    EXPECT_EQ(guarda.processosIniciados(), 1);
}

TEST_F(GuardaDicom, AChildKeptWaitingForAProcessorIsNotStopped) {
    // As on a machine busy with other work: the child shares one processor,
    // at the lowest priority, with six programs that spin for 6 s, and
    // answers long after the time on the clock (1 s) has passed. One rival
    // left it enough of the processor to read the file too soon on a fast
    // machine; the idle priority would starve it without bound while other
    // tests keep that processor busy.
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    ASSERT_EQ(::sched_getaffinity(0, sizeof permitidos, &permitidos), 0);
    int cpu = 0;
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &permitidos)) ++cpu;
    ASSERT_LT(cpu, CPU_SETSIZE);
    const QByteArray numero = QByteArray::number(cpu);
    const QString c = pasta.filePath(QStringLiteral("sonda-sem-processador.sh"));
    ozra::teste::gravarArquivo(c, "#!/bin/sh\nexec taskset -c " + numero + " nice -n 19 '" +
                                      QFile::encodeName(ozra::teste::caminhoSondaDicom()) + "' \"$@\"\n");
    QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CGuardaDicom::definirCaminhoSonda(c);
    const QString a = novoDicom(QStringLiteral("a.dcm"), "1.2.3", 1);
    // Each rival ends itself after 6 s; taskset runs the shell itself, so a
    // kill (the test stopping early) reaches the spinning process.
    std::vector<std::unique_ptr<QProcess>> rivais;
    for (int i = 0; i < 6; ++i) {
        rivais.push_back(std::make_unique<QProcess>());
        rivais.back()->start(QStringLiteral("taskset"),
                             {QStringLiteral("-c"), QString::fromLatin1(numero), QStringLiteral("bash"),
                              QStringLiteral("-c"), QStringLiteral("echo go; while ((SECONDS < 6)); do :; done")});
        ASSERT_TRUE(rivais.back()->waitForStarted());
    }
    // On a loaded machine a rival's shell can start after the child has
    // already read the file: the child is asked only once all of them spin.
    for (auto& p : rivais) ASSERT_TRUE(p->waitForReadyRead(10000));
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(1000);
    QElapsedTimer relogio;
    relogio.start();
    const CabecalhoDicom r = guarda.lerCabecalho(a);
    const qint64 decorrido = relogio.elapsed();
    for (auto& p : rivais) p->waitForFinished(15000);
    EXPECT_TRUE(r.lido) << r.motivo.toStdString();
    // Of its two answers (greeting, header), one at least came after more
    // than the clock's time: a limit on the clock alone would have dropped
    // the file.
    EXPECT_GT(decorrido, 2 * 1000 + 500) << "the child was not kept waiting: the test shows nothing";
    EXPECT_EQ(guarda.processosIniciados(), 1);
}

TEST_F(GuardaDicom, AnswersThatBreakTheProtocolMakeTheFileUnreadable) {
    const struct {
        const char* depois;
    } casos[] = {
        {"printf '\\377\\377\\377\\377' >&3; exec sleep 60"},  // a length beyond any frame
        // a well-formed answer to a request that was never made
        {"printf '\\016\\000\\000\\000\\021\\007\\000\\000\\000\\001\\000\\000\\000\\000\\000\\000\\000\\000' >&3; "
         "exec sleep 60"},
        {"printf '\\005\\000\\000\\000\\021\\000\\000' >&3; exit 0"},  // short frame, then gone
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.depois);
        CGuardaDicom::definirCaminhoSonda(sondaFalsa(c.depois));
        CGuardaDicom guarda;
        guarda.definirLimiteTempoMs(2000);
        const CabecalhoDicom r = guarda.lerCabecalho(pasta.filePath(QStringLiteral("a.dcm")));
        EXPECT_FALSE(r.lido);
        EXPECT_FALSE(r.motivo.isEmpty());
    }
}

TEST_F(GuardaDicom, WithoutItsChildProgramEveryFileIsUnreadable) {
    CGuardaDicom::definirCaminhoSonda(pasta.filePath(QStringLiteral("nao-ha-sonda")));
    const QString a = novoDicom(QStringLiteral("a.dcm"), "1.2.3", 1);
    CGuardaDicom guarda;
    const QVector<CabecalhoDicom> r = guarda.lerCabecalhos({a, a});
    ASSERT_EQ(r.size(), 2);
    for (const CabecalhoDicom& c : r) {
        EXPECT_FALSE(c.lido);
        EXPECT_TRUE(c.motivo.contains(QLatin1String("nao encontrado"))) << c.motivo.toStdString();
    }
    EXPECT_EQ(guarda.processosIniciados(), 0);
    EXPECT_TRUE(logInteiro().contains(a));
}

}  // namespace

#pragma once
// A real PACS for the tests: Debian's Orthanc, started by each test as its
// own process on 127.0.0.1 from a configuration the test writes (storage in
// its temporary folder, HTTP off, every caller refused but the test's own
// calling and storing AE titles at 127.0.0.1), seeded by dcmtk's storescu
// with GDCM-written series: one kept in explicit VR as GDCM writes it, the
// others rewritten in implicit VR by dcmtk's dcmconv (Orthanc keeps the
// transfer syntax it received, and sends it so on a retrieve).
// A test on a machine without Orthanc or storescu is skipped.
#include "platform/CGuardaDicom.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/FabricaDicom.h"
#include "workstation/PacsDicom.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <iostream>
#include <random>

namespace ozra::teste {

inline const QString kOrthanc = QStringLiteral("/usr/sbin/Orthanc");
inline const QString kStorescu = QStringLiteral("/usr/bin/storescu");
inline const QString kAePacs = QStringLiteral("ORTHANCT");
inline const QString kAeNosso = QStringLiteral("OZRATESTE");
inline const QString kAeGuarda = QStringLiteral("OZRAGUARDA");

/// A port nobody listens on for a peer or the program to bind later. A port
/// the kernel hands out (listen on 0) comes from the range it also gives
/// outgoing connections; once let go, another test's connection can take it
/// before the bind, as the suite runs many tests at once. So the port is
/// drawn at random below that range (only tests choosing as this one does
/// compete there), and checked free.
inline quint16 portaLivre() {
    int inicioEfemeras = 32768;
    QFile faixa(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (faixa.open(QIODevice::ReadOnly)) inicioEfemeras = faixa.readAll().simplified().split(' ').value(0).toInt();
    if (inicioEfemeras > 12000) {
        static std::mt19937 gerador(std::random_device{}());
        std::uniform_int_distribution<int> sorteio(10000, inicioEfemeras - 1);
        for (int tentativa = 0; tentativa < 100; ++tentativa) {
            const auto p = static_cast<quint16>(sorteio(gerador));
            QTcpServer s;
            if (s.listen(QHostAddress::LocalHost, p)) return p;
        }
    }
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    return s.serverPort();
}

struct PacienteOrthanc {
    const char* nome;
    const char* id;
    int fatias;
    bool explicito;
};
inline const PacienteOrthanc kPacientes[] = {
    {"SMITH^JOHN", "P001", 3, true}, {"SMITH^ANNA", "P002", 2, false}, {"JONES^BOBY", "P003", 1, false}};

/// The transfer syntax a Part 10 file's meta group names; empty when none.
inline QByteArray sintaxeArquivoDicom(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.read(4096);
    const int i = b.indexOf(QByteArray("\x02\x00\x10\x00UI", 6));
    if (i < 0 || i + 8 > b.size()) return {};
    const int n = static_cast<unsigned char>(b[i + 6]) | (static_cast<unsigned char>(b[i + 7]) << 8);
    QByteArray v = b.mid(i + 8, n);
    while (v.endsWith('\0') || v.endsWith(' ')) v.chop(1);
    return v;
}

/// A Part 10 file's data set bytes, after its preamble and meta group.
inline QByteArray dataSetArquivoDicom(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    if (b.size() < 144 || b.mid(128, 4) != "DICM" || b.mid(132, 6) != QByteArray("\x02\x00\x00\x00UL", 6)) return {};
    const quint32 n = static_cast<unsigned char>(b[140]) | (static_cast<unsigned char>(b[141]) << 8) |
                      (static_cast<unsigned char>(b[142]) << 16) |
                      (static_cast<quint32>(static_cast<unsigned char>(b[143])) << 24);
    return b.mid(144 + static_cast<int>(n));
}

struct Orthanc : ::testing::Test {
    QTemporaryDir dir;
    QProcess orthanc;
    quint16 porta = 0;
    quint16 portaScp = 0;
    /// Lets any caller ask for a move (the destination must still be
    /// known): a fixture sets it before SetUp.
    bool moverLivre = false;

    void SetUp() override {
        if (!QFileInfo(kOrthanc).isExecutable() || !QFileInfo(kStorescu).isExecutable())
            GTEST_SKIP() << "Orthanc (" << kOrthanc.toStdString() << ") or dcmtk's storescu is not installed";
        ASSERT_TRUE(dir.isValid());
        definirCaminhoSondaPacs(QStringLiteral(OZRA_BINARY_DIR "/source/app/ozra_pacs_sonda"));
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        porta = portaLivre();
        portaScp = portaLivre();
        ASSERT_TRUE(porta && portaScp);
        const QString conf = dir.filePath(QStringLiteral("orthanc.json"));
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(R"({
  "Name": "ozra-teste", "StorageDirectory": "%1", "IndexDirectory": "%1",
  "HttpServerEnabled": false, "DicomServerEnabled": true,
  "DicomAet": "%2", "DicomPort": %3, "DicomCheckCalledAet": true,
  "DicomAlwaysAllowEcho": false, "DicomAlwaysAllowStore": false,
  "DicomAlwaysAllowFind": false, "DicomAlwaysAllowMove": %7,
  "DicomCheckModalityHost": true, "RemoteAccessAllowed": false, "Plugins": [],
  "DicomModalities": {
    "nosso": {"AET": "%4", "Host": "127.0.0.1", "Port": %5, "AllowStore": false},
    "guarda": {"AET": "%6", "Host": "127.0.0.1", "Port": 1, "AllowFind": false, "AllowMove": false}
  }
})")
                    .arg(dir.filePath(QStringLiteral("db")), kAePacs)
                    .arg(porta)
                    .arg(kAeNosso)
                    .arg(portaScp)
                    .arg(kAeGuarda)
                    .arg(moverLivre ? QStringLiteral("true") : QStringLiteral("false"))
                    .toUtf8());
        f.close();
        orthanc.setProcessChannelMode(QProcess::MergedChannels);
        orthanc.setStandardOutputFile(dir.filePath(QStringLiteral("orthanc.log")));
        orthanc.start(kOrthanc, {QStringLiteral("--verbose"), conf});
        ASSERT_TRUE(orthanc.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        bool pronto = false;
        while (!pronto && t.elapsed() < 20000 && orthanc.state() == QProcess::Running) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, porta);
            pronto = s.waitForConnected(200);
            if (!pronto) QThread::msleep(50);
        }
        ASSERT_TRUE(pronto) << "Orthanc did not listen on " << porta;
        QStringList arquivos;
        int serie = 0;
        for (const PacienteOrthanc& p : kPacientes) {
            const QByteArray uidSerie = "1.2.826.0.1.3680043.2.1125.77." + QByteArray::number(++serie);
            for (int i = 1; i <= p.fatias; ++i) {
                const QString a = dir.filePath(QStringLiteral("semente/%1_%2.dcm").arg(serie).arg(i));
                QDir().mkpath(QFileInfo(a).absolutePath());
                ASSERT_TRUE(FabricaDicom::tomografia(uidSerie, i)
                                .campo(0x0010, 0x0010, "PN", p.nome)
                                .campo(0x0010, 0x0020, "LO", p.id)
                                .campo(0x0020, 0x000D, "UI", uidSerie + ".0")
                                .gravar(a));
                if (p.explicito) {
                    arquivos << a;
                    continue;
                }
                const QString implicito = a + QStringLiteral(".i");
                ASSERT_TRUE(executarFerramenta(QStringLiteral("dcmconv"), {QStringLiteral("+ti"), a, implicito}));
                arquivos << implicito;
            }
        }
        ASSERT_TRUE(
            executarFerramenta(kStorescu, QStringList{QStringLiteral("-aet"), kAeGuarda, QStringLiteral("-aec"),
                                                      kAePacs, QStringLiteral("127.0.0.1"), QString::number(porta)}
                                              << arquivos));
    }
    void TearDown() override {
        if (HasFailure()) {
            QFile log(dir.filePath(QStringLiteral("orthanc.log")));
            if (log.open(QIODevice::ReadOnly)) std::cerr << "Orthanc's log:\n" << log.readAll().right(4000).constData();
        }
        if (orthanc.state() != QProcess::NotRunning) {
            orthanc.terminate();
            if (!orthanc.waitForFinished(5000)) {
                orthanc.kill();
                orthanc.waitForFinished(-1);
            }
        }
    }
    QVector<PacientePacs> buscar(const QString& nome, QString* erro = nullptr, const QString& ae = kAeNosso) {
        return consultarPacs(nome, QStringLiteral("127.0.0.1"), porta, ae, kAePacs, erro);
    }
    static QStringList pares(const QVector<PacientePacs>& v) {
        QStringList r;
        for (const PacientePacs& p : v) r << p.nome + QLatin1Char('=') + p.id;
        return r;
    }
};

}  // namespace ozra::teste

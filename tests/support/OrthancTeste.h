#pragma once
// A real PACS for the tests: Debian's Orthanc, started by each test as its
// own process on 127.0.0.1 from a configuration the test writes (storage in
// its temporary folder, HTTP off, every caller refused but the test's own
// calling and storing AE titles at 127.0.0.1), seeded with GDCM-written
// series (rewritten in implicit VR by dcmtk's dcmconv) by dcmtk's storescu.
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

namespace ozra::teste {

inline const QString kOrthanc = QStringLiteral("/usr/sbin/Orthanc");
inline const QString kStorescu = QStringLiteral("/usr/bin/storescu");
inline const QString kAePacs = QStringLiteral("ORTHANCT");
inline const QString kAeNosso = QStringLiteral("OZRATESTE");
inline const QString kAeGuarda = QStringLiteral("OZRAGUARDA");

inline quint16 portaLivre() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    return s.serverPort();
}

struct PacienteOrthanc {
    const char* nome;
    const char* id;
    int fatias;
};
inline const PacienteOrthanc kPacientes[] = {
    {"SMITH^JOHN", "P001", 3}, {"SMITH^ANNA", "P002", 2}, {"JONES^BOBY", "P003", 1}};

struct Orthanc : ::testing::Test {
    QTemporaryDir dir;
    QProcess orthanc;
    quint16 porta = 0;
    quint16 portaScp = 0;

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
  "DicomAlwaysAllowFind": false, "DicomAlwaysAllowMove": false,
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
                // GDCM's retrieve receiver reads only implicit VR data
                // sets: the peer holds them so, as many scanners write.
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

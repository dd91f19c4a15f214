#pragma once
// Debian's Orthanc as a PACS of the tests' and the benchmarks' own: started
// as this process's child on 127.0.0.1 from a configuration written into a
// folder of the caller's (storage there, HTTP off, every caller refused but
// our own calling and storing AE titles at 127.0.0.1), and filled by
// dcmtk's storescu. Nothing here needs GoogleTest: the tests' fixture
// (OrthancTeste.h) and the PACS benchmark both start it.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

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

class ServidorOrthanc {
public:
    /// Orthanc and storescu are installed.
    static bool disponivel() { return QFileInfo(kOrthanc).isExecutable() && QFileInfo(kStorescu).isExecutable(); }

    ~ServidorOrthanc() { parar(); }

    /// Starts Orthanc with its storage and log in `pasta`, its DICOM port
    /// and our receiving port on free ports; `moverLivre` lets any caller
    /// ask for a move (the destination must still be known). False, with
    /// the reason, when it did not listen.
    bool iniciar(const QString& pasta, bool moverLivre, QString* erro) {
        m_pasta = pasta;
        porta = portaLivre();
        portaScp = portaLivre();
        if (!porta || !portaScp) return falhar(erro, QStringLiteral("no free port"));
        const QString conf = QDir(pasta).filePath(QStringLiteral("orthanc.json"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) return falhar(erro, QStringLiteral("cannot write ") + conf);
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
                    .arg(QDir(pasta).filePath(QStringLiteral("db")), kAePacs)
                    .arg(porta)
                    .arg(kAeNosso)
                    .arg(portaScp)
                    .arg(kAeGuarda)
                    .arg(moverLivre ? QStringLiteral("true") : QStringLiteral("false"))
                    .toUtf8());
        f.close();
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.setStandardOutputFile(QDir(pasta).filePath(QStringLiteral("orthanc.log")));
        processo.start(kOrthanc, {QStringLiteral("--verbose"), conf});
        if (!processo.waitForStarted(10000)) return falhar(erro, QStringLiteral("Orthanc did not start"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && processo.state() == QProcess::Running) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, porta);
            if (s.waitForConnected(200)) return true;
            QThread::msleep(50);
        }
        return falhar(erro, QStringLiteral("Orthanc did not listen on %1").arg(porta));
    }

    /// Stores the files in Orthanc as the storing AE title, with storescu.
    bool guardar(const QStringList& arquivos) {
        QProcess p;
        p.start(kStorescu, QStringList{QStringLiteral("-aet"), kAeGuarda, QStringLiteral("-aec"), kAePacs,
                                       QStringLiteral("127.0.0.1"), QString::number(porta)}
                               << arquivos);
        return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    /// The end of Orthanc's log.
    QByteArray log() const {
        QFile l(QDir(m_pasta).filePath(QStringLiteral("orthanc.log")));
        return l.open(QIODevice::ReadOnly) ? l.readAll().right(4000) : QByteArray();
    }

    void parar() {
        if (processo.state() == QProcess::NotRunning) return;
        processo.terminate();
        if (!processo.waitForFinished(5000)) {
            processo.kill();
            processo.waitForFinished(-1);
        }
    }

    QProcess processo;
    quint16 porta = 0;
    /// The port Orthanc sends a move to our calling AE title on.
    quint16 portaScp = 0;

private:
    static bool falhar(QString* erro, const QString& texto) {
        if (erro) *erro = texto;
        return false;
    }
    QString m_pasta;
};

}  // namespace ozra::teste

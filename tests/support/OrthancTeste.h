#pragma once
// A real PACS for the tests: Debian's Orthanc (OrthancProcesso.h), started
// by each test as its own process on 127.0.0.1 with its storage in the
// test's temporary folder, seeded by dcmtk's storescu with GDCM-written
// series: one kept in explicit VR as GDCM writes it, the
// others rewritten in implicit VR by dcmtk's dcmconv (Orthanc keeps the
// transfer syntax it received, and sends it so on a retrieve).
// A test on a machine without Orthanc or storescu is skipped.
#include "platform/CGuardaDicom.h"
#include "support/AmbienteTeste.h"
#include "support/OrthancProcesso.h"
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
    ServidorOrthanc servidor;
    QProcess& orthanc = servidor.processo;
    quint16 porta = 0;
    quint16 portaScp = 0;
    /// Lets any caller ask for a move (the destination must still be
    /// known): a fixture sets it before SetUp.
    bool moverLivre = false;

    void SetUp() override {
        if (!ServidorOrthanc::disponivel())
            GTEST_SKIP() << "Orthanc (" << kOrthanc.toStdString() << ") or dcmtk's storescu is not installed";
        ASSERT_TRUE(dir.isValid());
        definirCaminhoSondaPacs(QStringLiteral(OZRA_BINARY_DIR "/source/app/ozra_pacs_sonda"));
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        QString erro;
        ASSERT_TRUE(servidor.iniciar(dir.path(), moverLivre, &erro)) << erro.toStdString();
        porta = servidor.porta;
        portaScp = servidor.portaScp;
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
        ASSERT_TRUE(servidor.guardar(arquivos));
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << "Orthanc's log:\n" << servidor.log().constData();
        servidor.parar();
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

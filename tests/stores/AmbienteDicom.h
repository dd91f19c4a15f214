#pragma once
// Shared by the DICOM summary and series tests: the guard's child program of
// the build tree, the program log wired as the program entry wires it, a
// study folder under HOME, and DICOM files written with GDCM.

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/CGuardaDicom.h"
#include "platform/LogPlataforma.h"
#include "stores/EstudoAbertoDicom.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/FabricaDicom.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

class AmbienteDicom : public ::testing::Test {
protected:
    void SetUp() override {
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
        ozra::plataforma::definirFuncaoLog(&gravarLog);
        QDir().mkpath(configuracaoGlobal()->pastaBase);
        QFile::remove(configuracaoGlobal()->caminhoLog());
        estudo = ozra::teste::pastaPessoal() + QStringLiteral("/estudos/Paciente 1");
        ASSERT_TRUE(QDir().mkpath(estudo));
    }
    void TearDown() override {
        definirFonteEstudoAbertoDicom({});
        ozra::plataforma::definirFuncaoLog(nullptr);
    }

    QString em(const QString& nome) const { return estudo + QLatin1Char('/') + nome; }

    /// Writes `n` slices of series `uid` named prefixo001.dcm, prefixo002.dcm ...
    void gravarSerie(const QString& pasta, const QByteArray& uid, int n, const QString& prefixo, int primeira = 1) {
        QDir().mkpath(pasta);
        for (int i = primeira; i < primeira + n; ++i)
            ASSERT_TRUE(ozra::teste::FabricaDicom::tomografia(uid, i).gravar(
                QStringLiteral("%1/%2%3.dcm").arg(pasta, prefixo).arg(i, 3, 10, QLatin1Char('0'))));
    }

    /// Copies the four shared GDCM crasher files into `pasta`.
    void copiarNocivos(const QString& pasta) {
        const QString origem = ozra::teste::pastaArquivosNocivos();
        ASSERT_FALSE(origem.isEmpty()) << "shared GDCM crasher files not found";
        for (const QString& n : nomesNocivos()) ASSERT_TRUE(QFile::copy(origem + "/" + n, pasta + "/" + n));
    }
    static QStringList nomesNocivos() {
        return {"abort-15-bytes.dcm", "abort-5-bytes.dcm", "abort-89-bytes.dcm", "alloc-17-bytes.dcm"};
    }

    static QString lerLog() { return QString::fromUtf8(ozra::teste::lerArquivo(configuracaoGlobal()->caminhoLog())); }

    /// True when xmllint finds the document well-formed.
    static bool xmlBemFormado(const QString& caminho) {
        QProcess p;
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), caminho});
        if (!p.waitForFinished(30000)) return false;
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    /// Makes the open study answer with `e`.
    static void abrirEstudo(const EstudoAbertoDicom& e) {
        definirFonteEstudoAbertoDicom([e]() -> std::optional<EstudoAbertoDicom> { return e; });
    }

    QString estudo;
};

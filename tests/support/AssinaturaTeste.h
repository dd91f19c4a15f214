#pragma once
// Signing certificates and signed package files for the update tests, made
// with Debian's `openssl` in a folder of the test: an authority, a
// code-signing certificate it issued, and a stranger (a self-signed
// certificate nobody configured).

#include "platform/AssinaturaPacote.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ozra::teste {

class ChavesTeste {
public:
    /// Makes the three certificates under `pasta`; `pronto()` tells whether
    /// openssl did.
    explicit ChavesTeste(const QString& pasta) : m_pasta(pasta) {
        QDir().mkpath(pasta);
        m_ok = autoAssinado(QStringLiteral("ac")) && autoAssinado(QStringLiteral("estranho")) &&
               openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", caminho("assinante.key"), "-subj",
                        "/CN=Assinante", "-out", caminho("assinante.csr")}) &&
               gravar("ext.cnf", "extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature\n") &&
               openssl({"x509", "-req", "-in", caminho("assinante.csr"), "-CA", caminho("ac.pem"), "-CAkey",
                        caminho("ac.key"), "-CAcreateserial", "-days", "30", "-extfile", caminho("ext.cnf"), "-out",
                        caminho("assinante.pem")});
    }

    bool pronto() const { return m_ok; }
    /// The authority's certificate: the one an installation configures.
    QString autoridade() const { return caminho("ac.pem"); }
    /// The code-signing certificate the authority issued.
    QString assinante() const { return caminho("assinante.pem"); }
    QString estranho() const { return caminho("estranho.pem"); }

    /// `conteudo` with a signature appended by the issued certificate (or,
    /// with `porEstranho`, by the stranger).
    QByteArray assinar(const QByteArray& conteudo, bool porEstranho = false) const {
        const QString nome = porEstranho ? QStringLiteral("estranho") : QStringLiteral("assinante");
        QFile f(caminho("conteudo.bin"));
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size()) return {};
        f.close();
        if (!openssl({"cms", "-sign", "-binary", "-noattr", "-in", caminho("conteudo.bin"), "-signer",
                      caminho(nome + ".pem"), "-inkey", caminho(nome + ".key"), "-outform", "DER", "-out",
                      caminho("assinatura.der")}))
            return {};
        QFile der(caminho("assinatura.der"));
        if (!der.open(QIODevice::ReadOnly)) return {};
        return ozra::plataforma::anexarAssinatura(conteudo, der.readAll());
    }

private:
    QString caminho(const QString& nome) const { return QDir(m_pasta).filePath(nome); }
    QString caminho(const char* nome) const { return caminho(QString::fromLatin1(nome)); }
    bool gravar(const char* nome, const QByteArray& dados) const {
        QFile f(caminho(nome));
        return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
    }
    bool autoAssinado(const QString& nome) const {
        return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj",
                        QStringLiteral("/CN=") + nome, "-keyout", caminho(nome + ".key"), "-out",
                        caminho(nome + ".pem")});
    }
    static bool openssl(const QStringList& argumentos) {
        QProcess p;
        p.start(QStringLiteral("openssl"), argumentos);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_pasta;
    bool m_ok = false;
};

}  // namespace ozra::teste

// The signature check of update packages against certificates made by
// Debian's openssl: which files verify, and the reason of each refusal.
#include "platform/AssinaturaPacote.h"
#include "support/AssinaturaTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ozra::plataforma::MotivoAssinatura;
using ozra::plataforma::verificarAssinaturaArquivo;
using ozra::plataforma::verificarAssinaturaDados;

namespace {

// The certificates are made once and shared by the whole suite. The tests sign with them and read
// them, and write nothing but the package file in the same temporary folder.
class AssinaturaPacote : public ::testing::Test {
protected:
    // The folder comes first because the keys live inside it. Teardown runs the other way round,
    // and deleting the QTemporaryDir removes the files from disk.
    static void SetUpTestSuite() {
        pasta = new QTemporaryDir;
        chaves = new ozra::teste::ChavesTeste(pasta->filePath(QStringLiteral("chaves")));
    }
    static void TearDownTestSuite() {
        delete chaves;
        delete pasta;
    }
    // A fatal failure in SetUp skips the test body, so a machine without a working openssl gets
    // this message instead of a row of misleading refusals.
    void SetUp() override { ASSERT_TRUE(chaves->pronto()) << "openssl did not make the test certificates"; }

    static inline QTemporaryDir* pasta = nullptr;
    static inline ozra::teste::ChavesTeste* chaves = nullptr;
};

const QByteArray kScript = QByteArrayLiteral("#!/bin/sh\necho atualizado\nexit 0\n");

TEST_F(AssinaturaPacote, SoOArquivoIntactoAssinadoPelaConfiancaVerifica) {
    const QByteArray assinado = chaves->assinar(kScript);
    // Also guards the fixed offsets used below, which need a file that is not empty.
    ASSERT_FALSE(assinado.isEmpty());
    QByteArray umByte = assinado;
    // Flips the lowest bit of one content byte: offset 3 is the b of /bin, which becomes c. The
    // length and everything after the content stay the same.
    umByte[3] = char(umByte[3] ^ 0x01);
    QByteArray assinaturaCortada = assinado;
    // The script is 33 bytes long, so this drops the byte at offset 43, past the content. The end
    // of the file is untouched, hence the expected reason is an invalid signature and not a
    // missing one.
    assinaturaCortada.remove(kScript.size() + 10, 1);
    QByteArray tamanhoExcessivo = assinado;
    // Raises two bytes near the end so that the recorded signature length exceeds the file. Such a
    // file is expected to count as unsigned, not as badly signed.
    tamanhoExcessivo[tamanhoExcessivo.size() - 29] = char(0xff);
    tamanhoExcessivo[tamanhoExcessivo.size() - 30] = char(0xff);

    struct Caso {
        const char* nome;
        QByteArray dados;
        // A path, not the certificate itself; an empty one means that none is configured.
        QString certificado;
        MotivoAssinatura esperado;
    };
    const Caso casos[] = {
        {"signed, the authority configured", assinado, chaves->autoridade(), MotivoAssinatura::Valida},
        {"signed, the signer itself configured", assinado, chaves->assinante(), MotivoAssinatura::Valida},
        {"no certificate configured", assinado, QString(), MotivoAssinatura::SemCertificado},
        {"a certificate file that is missing", assinado, pasta->filePath(QStringLiteral("nada.pem")),
         MotivoAssinatura::CertificadoIlegivel},
        {"a certificate file that is no PEM", assinado, pasta->filePath(QStringLiteral("chaves/ext.cnf")),
         MotivoAssinatura::CertificadoIlegivel},
        {"unsigned", kScript, chaves->autoridade(), MotivoAssinatura::SemAssinatura},
        {"empty", QByteArray(), chaves->autoridade(), MotivoAssinatura::SemAssinatura},
        {"only the marker", ozra::plataforma::marcadorAssinatura(), chaves->autoridade(),
         MotivoAssinatura::SemAssinatura},
        {"one content byte changed", umByte, chaves->autoridade(), MotivoAssinatura::AssinaturaInvalida},
        {"a byte cut from the signature", assinaturaCortada, chaves->autoridade(),
         MotivoAssinatura::AssinaturaInvalida},
        {"a signature length beyond the file", tamanhoExcessivo, chaves->autoridade(), MotivoAssinatura::SemAssinatura},
        {"signed by a stranger", chaves->assinar(kScript, true), chaves->autoridade(),
         MotivoAssinatura::AssinaturaInvalida},
        {"signed, another certificate configured", assinado, chaves->estranho(), MotivoAssinatura::AssinaturaInvalida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The same bytes go through both entry points, in memory here and from disk below, and
        // must give the same reason.
        EXPECT_EQ(verificarAssinaturaDados(c.dados, c.certificado).motivo, c.esperado);
        const QString arquivo = pasta->filePath(QStringLiteral("pacote"));
        QFile f(arquivo);
        // The cases share one file name, so old content has to go: the empty case must not see
        // bytes of the case before it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.dados);
        // Closing flushes the buffered bytes; the check opens the file by its path and would
        // otherwise risk reading it short.
        f.close();
        EXPECT_EQ(verificarAssinaturaArquivo(arquivo, c.certificado).motivo, c.esperado);
    }
}

TEST_F(AssinaturaPacote, UmaRecusaDizOMotivoDaBiblioteca) {
    const auto r = verificarAssinaturaDados(chaves->assinar(kScript, true), chaves->autoridade());
    EXPECT_FALSE(r.valida());
    EXPECT_FALSE(r.detalhe.isEmpty());
    // The certificate is good here, so the reason must name the package file as unreadable and not
    // the certificate.
    EXPECT_EQ(verificarAssinaturaArquivo(pasta->filePath(QStringLiteral("falta")), chaves->autoridade()).motivo,
              MotivoAssinatura::ArquivoIlegivel);
}

}  // namespace

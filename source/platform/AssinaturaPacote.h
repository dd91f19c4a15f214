#pragma once
// The signature of an update package file: whether the file came from the
// holder of the signing certificate this installation trusts.
//
// A signed file is its content followed by a detached CMS (PKCS#7)
// signature over that content in DER, a 12-byte block and the marker
// "~Module signature appended~\n". The block holds, in order, the
// algorithm, hash, key-identifier kind (2: PKCS#7), signer-name length and
// key-identifier length (one byte each, the last three 0 here), three
// padding bytes, and the signature's length as a big-endian 32-bit number.
// The file stays as it is when installed: the appended bytes do not change
// what a script, an ELF program or a library does.
//
// Trust: only the configured certificate itself, or a certificate it
// issued, is accepted; the store's purpose is set to any, since OpenSSL
// otherwise refuses a code-signing certificate for a CMS signature. Without
// a configured certificate nothing verifies.

#include <QByteArray>
#include <QString>

namespace ozra::plataforma {

enum class MotivoAssinatura {
    Valida,
    SemCertificado,       ///< no certificate is configured
    CertificadoIlegivel,  ///< the configured file holds no PEM certificate
    ArquivoIlegivel,      ///< the package file cannot be read
    SemAssinatura,        ///< no signature block is appended
    AssinaturaInvalida,   ///< the signature does not verify against the certificate
};

struct VerificacaoAssinatura {
    MotivoAssinatura motivo = MotivoAssinatura::SemCertificado;
    QString detalhe;  ///< the library's reason, when it gave one
    bool valida() const { return motivo == MotivoAssinatura::Valida; }
};

/// The marker that ends a signed file.
QByteArray marcadorAssinatura();

/// Verifies the file `arquivo` against the PEM certificate at
/// `certificadoPem` (empty: none configured).
VerificacaoAssinatura verificarAssinaturaArquivo(const QString& arquivo, const QString& certificadoPem);
/// The same for bytes held in memory.
VerificacaoAssinatura verificarAssinaturaDados(const QByteArray& dados, const QString& certificadoPem);

/// The content with `assinaturaDer` appended in the form above (what a
/// signing tool writes).
QByteArray anexarAssinatura(const QByteArray& conteudo, const QByteArray& assinaturaDer);

}  // namespace ozra::plataforma

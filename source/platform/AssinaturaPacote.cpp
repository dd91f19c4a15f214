/*
 * Checks and writes a CMS signature appended to the end of a file, laid out as content, DER
 * signature, 12-byte block, then marker text. The file and in-memory entry points both end in
 * verificar, which loads the configured PEM certificate, works backwards from the end to find the
 * signature, and verifies the bytes before it against that certificate. anexarAssinatura writes
 * the same layout, so the block offsets and marker must stay in step on both sides. Failures come
 * back as a reason plus optional detail, often drained from OpenSSL's per-thread error queue.
 */
#include "platform/AssinaturaPacote.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <limits>
#include <memory>

namespace ozra::plataforma {

namespace {

constexpr int kTamanhoBloco = 12;
constexpr unsigned char kIdPkcs7 = 2;

// The release function is a template argument and must return void, which BIO_free_all does and
// BIO_free does not. unique_ptr skips the call for null.
template <typename T, void (*Liberar)(T*)>
struct Liberador {
    void operator()(T* p) const { Liberar(p); }
};
using Bio = std::unique_ptr<BIO, Liberador<BIO, BIO_free_all>>;
using Certificado = std::unique_ptr<X509, Liberador<X509, X509_free>>;
using Loja = std::unique_ptr<X509_STORE, Liberador<X509_STORE, X509_STORE_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Liberador<CMS_ContentInfo, CMS_ContentInfo_free>>;

// Empties the queue, oldest error first, joining the entries with "; ". A second call finds
// nothing until OpenSSL fails again.
QString erroOpenSsl() {
    QString texto;
    char linha[256];
    while (const unsigned long e = ERR_get_error()) {
        ERR_error_string_n(e, linha, sizeof linha);
        if (!texto.isEmpty()) texto += QStringLiteral("; ");
        texto += QString::fromLatin1(linha);
    }
    return texto;
}

VerificacaoAssinatura resultado(MotivoAssinatura motivo, const QString& detalhe = QString()) {
    return VerificacaoAssinatura{motivo, detalhe};
}

VerificacaoAssinatura verificar(const char* dados, qint64 tamanho, const QString& certificadoPem) {
    // Errors left by earlier OpenSSL calls on this thread would otherwise appear in this result's
    // detail.
    ERR_clear_error();
    if (certificadoPem.trimmed().isEmpty()) return resultado(MotivoAssinatura::SemCertificado);
    QFile arquivoCert(certificadoPem);
    if (!arquivoCert.open(QIODevice::ReadOnly))
        return resultado(MotivoAssinatura::CertificadoIlegivel, arquivoCert.errorString());
    // A certificate is a few kilobytes; anything far larger is not one.
    const QByteArray pem = arquivoCert.read(1 << 20);
    // The BIO reads `pem` in place, so `pem` must outlive it.
    Bio bioCert(BIO_new_mem_buf(pem.constData(), pem.size()));
    Certificado cert(bioCert ? PEM_read_bio_X509(bioCert.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!cert) return resultado(MotivoAssinatura::CertificadoIlegivel, erroOpenSsl());

    const QByteArray marcador = marcadorAssinatura();
    // 28 marker bytes plus 12 block bytes: 40.
    const qint64 cauda = marcador.size() + kTamanhoBloco;
    // The size test comes first, so the pointers below never fall before the start of `dados`.
    if (tamanho < cauda || QByteArray::fromRawData(dados + tamanho - marcador.size(), marcador.size()) != marcador)
        return resultado(MotivoAssinatura::SemAssinatura);
    const auto* bloco = reinterpret_cast<const unsigned char*>(dados + tamanho - cauda);
    // Big-endian length: bytes 00 00 05 DC give 1500.
    const quint64 tamanhoAssinatura =
        (quint64(bloco[8]) << 24) | (quint64(bloco[9]) << 16) | (quint64(bloco[10]) << 8) | quint64(bloco[11]);
    if (bloco[2] != kIdPkcs7 || tamanhoAssinatura == 0 || tamanhoAssinatura > quint64(tamanho - cauda))
        return resultado(MotivoAssinatura::SemAssinatura);
    // For a 10,000-byte file with a 1500-byte signature, 10,000 - 40 - 1500 leaves 8460 content
    // bytes. The check above keeps this from going negative.
    const qint64 tamanhoConteudo = tamanho - cauda - qint64(tamanhoAssinatura);

    // d2i advances the pointer it is given, hence a separate variable.
    const auto* der = reinterpret_cast<const unsigned char*>(dados + tamanhoConteudo);
    Cms cms(d2i_CMS_ContentInfo(nullptr, &der, long(tamanhoAssinatura)));
    if (!cms) return resultado(MotivoAssinatura::AssinaturaInvalida, erroOpenSsl());

    Loja loja(X509_STORE_new());
    // The store takes its own reference to the certificate, so `cert` still frees its own. Purpose
    // ANY replaces the S/MIME signing purpose that CMS_verify would otherwise demand of the
    // signer.
    if (!loja || X509_STORE_add_cert(loja.get(), cert.get()) != 1 ||
        X509_STORE_set_purpose(loja.get(), X509_PURPOSE_ANY) != 1 ||
        // The configured certificate is an anchor even when it is not
        // self-signed (the signer's own certificate, issued by a maker's
        // authority this installation does not hold).
        X509_STORE_set_flags(loja.get(), X509_V_FLAG_PARTIAL_CHAIN) != 1)
        return resultado(MotivoAssinatura::AssinaturaInvalida, erroOpenSsl());
    // The content is read where it lies: a program file may be large.
    if (tamanhoConteudo > std::numeric_limits<int>::max()) return resultado(MotivoAssinatura::ArquivoIlegivel);
    Bio conteudo(BIO_new_mem_buf(dados, int(tamanhoConteudo)));
    if (!conteudo) return resultado(MotivoAssinatura::ArquivoIlegivel);
    // CMS_BINARY: the bytes are verified as they are, without line-end
    // translation. Only certificates of the store anchor the chain.
    const int ok = CMS_verify(cms.get(), nullptr, loja.get(), conteudo.get(), nullptr, CMS_BINARY);
    if (ok != 1) return resultado(MotivoAssinatura::AssinaturaInvalida, erroOpenSsl());
    return resultado(MotivoAssinatura::Valida);
}

}  // namespace

QByteArray marcadorAssinatura() {
    return QByteArrayLiteral("~Module signature appended~\n");
}

VerificacaoAssinatura verificarAssinaturaDados(const QByteArray& dados, const QString& certificadoPem) {
    return verificar(dados.constData(), dados.size(), certificadoPem);
}

VerificacaoAssinatura verificarAssinaturaArquivo(const QString& arquivo, const QString& certificadoPem) {
    if (certificadoPem.trimmed().isEmpty()) return resultado(MotivoAssinatura::SemCertificado);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return resultado(MotivoAssinatura::ArquivoIlegivel, f.errorString());
    // An empty file cannot be mapped; testing here reports it as unsigned instead of unreadable.
    if (f.size() == 0) return resultado(MotivoAssinatura::SemAssinatura);
    const uchar* mapa = f.map(0, f.size());
    if (!mapa) return resultado(MotivoAssinatura::ArquivoIlegivel, f.errorString());
    const VerificacaoAssinatura r = verificar(reinterpret_cast<const char*>(mapa), f.size(), certificadoPem);
    // The result holds no pointer into the mapping, so it outlives the unmap.
    f.unmap(const_cast<uchar*>(mapa));
    return r;
}

// Bytes other than the type and the length stay zero. An empty signature writes length 0, which
// verificar reports as unsigned.
QByteArray anexarAssinatura(const QByteArray& conteudo, const QByteArray& assinaturaDer) {
    QByteArray bloco(kTamanhoBloco, '\0');
    bloco[2] = char(kIdPkcs7);
    const quint32 n = quint32(assinaturaDer.size());
    bloco[8] = char((n >> 24) & 0xff);
    bloco[9] = char((n >> 16) & 0xff);
    bloco[10] = char((n >> 8) & 0xff);
    bloco[11] = char(n & 0xff);
    return conteudo + assinaturaDer + bloco + marcadorAssinatura();
}

}  // namespace ozra::plataforma

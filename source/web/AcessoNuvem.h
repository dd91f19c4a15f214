#pragma once
// How the program reaches the cloud back end: its base address, the
// application key and the embedding model, read once on the application's
// thread (`prepararAcessoNuvem`, at start-up) and then readable from any
// thread, so that a worker's first request never touches the settings or
// waits on the credential storage.
//
// The base address is the setting "EnderecoNuvem": an https address, or an
// http one on a loopback host (127.0.0.1, ::1, localhost), which is how
// every cloud call of the program is addressed; anything else (an empty
// setting, another scheme, http to another host) leaves it empty, and
// nothing is sent to the cloud. No cloud back end is part of this program.

#include <QByteArray>
#include <QString>
#include <QUrl>

/// The cloud back end's base address: the setting "EnderecoNuvem", trimmed
/// and without a trailing "/"; empty when it is not set or not allowed
/// (see above). On the settings' thread.
QString urlBaseNuvem();

/// The cloud endpoint `caminho` ("api/v1/...", a leading "/" or none):
/// urlBaseNuvem and the path joined by one "/"; empty, so that nothing is
/// sent, while the cloud is not configured.
QString enderecoApiNuvem(const QString& caminho);

/// Whether `endereco` may receive the cloud's requests (and their secrets):
/// https with a host, or http to a loopback host.
bool enderecoNuvemPermitido(const QUrl& endereco);

/// The model the embedding requests name and the cache is made for, unless
/// the setting "ModeloEmbedding" names another.
inline constexpr const char* kModeloEmbeddingPadrao = "text-embedding-3-small";

struct AcessoNuvem {
    QString base;      ///< urlBaseNuvem; empty: not configured
    QByteArray chave;  ///< the application key's bytes (UTF-8); a secret
    QString modelo;    ///< the embedding model
    bool preparado = false;
};

/// Reads the base address, the application key (ChaveAplicativo.h: the
/// credential storage) and the embedding model. On the application's
/// thread; again after a settings change.
void prepararAcessoNuvem();

/// What `prepararAcessoNuvem` read. Not yet prepared: prepared now when
/// called on the application's thread, else an empty access (nothing is
/// configured for that caller). Any thread.
AcessoNuvem acessoNuvem();

#pragma once
// The web layer's addresses: which ones may be sent at all, how a page of a
// service is joined to the service's base address, and the maker's host
// names, which are settings.
//
// Only absolute http and https addresses with a host are used: the network
// layer would otherwise read "file:" and "qrc:" addresses from disk, and
// many addresses come from settings or from a server's reply. Every request
// of the web layer goes through `enderecoWebValido` first.

#include <QString>
#include <QUrl>

/// Whether `endereco` is an absolute http or https address with a host.
bool enderecoWebValido(const QUrl& endereco);

/// The page `pagina` (a path relative to the service root, as
/// "cli/p/upload.aspx" or "api/v1/Clinica/PostListaAcesso") of the service
/// whose base address is `base`, joined with exactly one "/" whether or not
/// the base ends with one and the page starts with one; a query of the base
/// is dropped. An invalid address when the base is not a usable http(s)
/// address.
QUrl enderecoPaginaServico(const QString& base, const QString& pagina);

/// The maker's host names that a download may be moved between (the second
/// download host of the setting "dw"), each a setting of the "Config" group.
enum class HostFabricante {
    ServicoDados,     ///< "HostServicoDados": the data service's host name
    Dominio,          ///< "DominioFabricante": the maker's domain name
    SegundoDownload,  ///< "HostDownload2": the second download host
};

/// The setting's value, trimmed; when it is absent, the host this program
/// ships with ("dados.ozradx.com", "ozradx.com", and no second download
/// host: without one the downloads stay where they are). Read through the
/// settings object, so on its thread.
QString hostFabricante(HostFabricante qual);

/// `valor` as one query or path parameter: UTF-8, every character but the
/// letters, digits and "-", ".", "_", "~" percent-encoded, so that no "&",
/// "=", "/", "?", "#" or "%" of outside text changes what is asked for.
QString codificarParametro(const QString& valor);

/// `url` with the query `consulta`, whose values the caller encoded with
/// `codificarParametro` (kept as they are).
QUrl comConsulta(QUrl url, const QString& consulta);

/// The maker's services, each a base address (its root) in the settings of
/// the "Config" group. No service of the maker is part of this program: an
/// empty setting means none, and nothing is sent to it. Read through the
/// settings object, so on its thread.
///
/// The data service: "EnderecoServicoDados" (the manifests of the data
/// packages under "cli/p/getdados.aspx", the clinic logo, the support
/// service); when it is empty, the older setting "servicoDados", whose path
/// ends in "cli/p/", with that ending dropped.
QString enderecoServicoDados();
/// The download service of the data packages' files, the help-video list
/// and the single data files ("install/..."): "EnderecoServicoDownload".
QString enderecoServicoDownload();
/// The look-up service that turns a clinic's client code into its image
/// server ("cli/p/so.ashx"): "EnderecoServicoConsulta".
QString enderecoServicoConsulta();
/// The version service that says which release and beta are published
/// ("cli/api/mobile/clientes/VerificaAtualizacao/..."):
/// "EnderecoServicoVersao".
QString enderecoServicoVersao();

#pragma once
// A clinic's image server (the older clinic server) and the local copies of
// an appointment's images.
//
// The base address comes from a client code, the app name of the cloud
// sign-in settings ("app" of the group "Config"). A code that is itself an
// address gives that address: a numeric host (its first character a digit,
// with a ".") becomes "http://<code>:8089", the port the clinic server
// listens on; a code that starts with "http://" is taken as it stands. Any
// other code is a client name or number that the maker's look-up service
// resolves: "cli/p/so.ashx?so=<code>&geturl=S" of the service
// "EnderecoServicoConsulta" (EnderecoWeb.h), asked with `requisicaoGet`
// (30 s). Only an answer that is an http(s) address with a host counts
// (blanks and a final "/" dropped). Without a look-up service the setting
// "ServidorImagens" (the base address) answers for every such code. The
// word "erro" stands for an address that could not be found; its callers
// tell the user the image server is not configured.
//
// On the settings' thread.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

/// The image server's base address, or "erro" (see above).
QString urlServidorImagens(const QString& codigo);

/// Brings the local copies of appointment `atendimento`'s images up to date
/// from the image server of client `codigoCliente`: the server's list
/// (GetListaImagens, 30 s) names each image by its "Complemento" and its
/// "DataAlteracao"; the local file is the appointment's six digits followed
/// by the Complemento in the group folder of its first three digits under
/// the images folder (made when missing). An image is fetched when its file
/// is missing, or when the server's date lies in 2021 or later and the file
/// is older; up to 20 at a time (baixarListaParalela), each taking the time
/// of the server's "DataModif" header. A name that is not one safe file
/// name ("/", "..") is skipped and logged. Returns when every download has
/// ended; an unresolved server or a failed list fetches nothing.
void sincronizarImagensAgendamento(unsigned codigoCliente, unsigned atendimento, const QString& naoUsado = QString());

/// One image of the server's list.
struct ImagemServidor {
    QString complemento;      ///< as the server names it, for its address
    QString nome;             ///< the local file's name: the prefix and the Complemento
    QDateTime dataAlteracao;  ///< invalid when missing or not an ISO date
};

/// The image server's list (GetListaImagens), a JSON array of objects with
/// "Complemento" and "DataAlteracao". False when the reply is not a JSON
/// array with at least one element. Otherwise true, with `imagens` the
/// objects whose `prefixo` + Complemento is one safe file name
/// (ehNomeArquivoSeguro) and whose Complemento comes back whole from the
/// download address, in order, and `recusados` the Complementos of the
/// others; an element that is not an object is passed over.
bool lerListaImagens(const QString& resposta, const QString& prefixo, QList<ImagemServidor>& imagens,
                     QStringList& recusados);

/// The look-up service's answer as the server's base address: the answer
/// without surrounding blanks and final "/", when that is an http(s)
/// address with a host; else the empty text.
QString lerEnderecoServidorImagens(const QString& resposta);

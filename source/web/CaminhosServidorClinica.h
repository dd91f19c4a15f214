#pragma once
// The paths of the older clinic server (the image server a clinic runs
// itself): built on the server's base address (scheme, host and port, no
// trailing "/"), every parameter percent-encoded as one segment or query
// value, so that a "/", "?", "#", "&", "%" or a segment of dots in a
// server's or a user's text cannot change the endpoint (a text of dots
// alone gives an empty address instead).
//
// No credential travels in an address. Where the server's own paths put the
// user and the password (or the access hash) in segments, the request goes
// instead as a POST to the same path without those segments, with the JSON
// body {"usuario": ..., "senha": ...} or {"hash": ...}; every other
// parameter stays where the server's path has it. An older clinic server
// must accept this form; its requests still travel unencrypted over http.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

/// "<base>/api/mobile/AgendamentoAtendimento/GetListaImagens/<atendimento>/0/S":
/// the images of one appointment.
QString caminhoListaImagensAgendamento(const QString& base, qint64 atendimento);

/// "<base>/p/getfile.aspx?err=S&atd=<atendimento>&cmp=<componente>": one
/// file of an appointment, named by its component (an image's suffix, a
/// series archive).
QString caminhoArquivoServidorClinica(const QString& base, qint64 atendimento, const QString& componente);

/// The series archive of an appointment: the file "dcm<serie>.zip" (serie
/// empty, "01" or "02").
QString caminhoSerieZipServidorClinica(const QString& base, qint64 atendimento, const QString& serie);

/// `valor` as one path segment (codificarParametro); a null text for a
/// value of dots alone ("." or ".."), which no encoding keeps from climbing
/// (QUrl decodes "%2E"). A builder given such a text gives an empty
/// address: nothing is sent.
QString segmentoCaminho(const QString& valor);

/// One request of the older server: its address, and the body of a POST
/// (absent for a GET).
struct PedidoServidorClinica {
    QString url;
    std::optional<QByteArray> corpo;
};

/// The body {"usuario": usuario, "senha": senha} (indented JSON, UTF-8).
QByteArray corpoCredenciaisServidorClinica(const QString& usuario, const QString& senha);
/// The body {"hash": hash}.
QByteArray corpoHashServidorClinica(const QString& hash);

/// The work-order list: POST ".../ListaProcessosAtendimento/<pagina>/<processo>/<situacao>/<nome>"
/// with the user and password in the body.
PedidoServidorClinica pedidoListaProcessosAtendimento(const QString& base, const QString& usuario, const QString& senha,
                                                      int pagina, int processo, int situacao, const QString& nome);
/// The work-order list by access hash: POST ".../ListaProcessoPorHash/0/<processo>/<situacao>/<nome>"
/// with the hash in the body (the name is the last segment, maybe empty).
PedidoServidorClinica pedidoListaProcessoPorHash(const QString& base, const QString& hash, int processo, int situacao,
                                                 const QString& nome);
/// The start page's list by hash: ".../ListaProcessoPorHash/0/-1/-1/<nome>".
PedidoServidorClinica pedidoListaInicioPorHash(const QString& base, const QString& hash, const QString& nome);
/// The start page's list by login: ".../ListaPorLoginIndicacao2/0/<nome>".
PedidoServidorClinica pedidoListaPorLoginIndicacao(const QString& base, const QString& usuario, const QString& senha,
                                                   const QString& nome);
/// The start page's list by process: ".../ListaPorLoginProcesso/0/<processo>/<situacao>/1901-01-01<nome>".
PedidoServidorClinica pedidoListaPorLoginProcesso(const QString& base, const QString& usuario, const QString& senha,
                                                  int processo, int situacao, const QString& nome);
/// The state change: ".../BaixaPorLogin/<id>/<processo>/<situacao>/<data>", the date
/// as month-day-year without leading zeros (dataBaixaServidorClinica).
PedidoServidorClinica pedidoBaixaPorLogin(const QString& base, const QString& usuario, const QString& senha,
                                          int idAtendimento, int processo, int situacao, const QDate& hoje);
/// "M-D-YYYY" without leading zeros (7 March 2024: "3-7-2024").
QString dataBaixaServidorClinica(const QDate& data);
/// The process types: GET "<base>/api/mobile/Processos/listaprocessos/0".
QString caminhoListaProcessosServidorClinica(const QString& base);
/// The search by name: GET ".../AgendamentoAtendimento/ListaPorNome/0/<texto>".
QString caminhoListaPorNomeServidorClinica(const QString& base, const QString& texto);
/// The server's file listing of an appointment: POST "<base>/api/mobile/imagens/<atendimento>"
/// with the image-list user and password in the body.
PedidoServidorClinica pedidoListaArquivosServidorClinica(const QString& base, qint64 atendimento,
                                                         const QString& usuario, const QString& senha);

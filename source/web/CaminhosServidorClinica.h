#pragma once
// The paths of the older clinic server (the image server a clinic runs
// itself) that the appointment images use: built on the server's base
// address (scheme, host and port, no trailing "/"), every parameter
// percent-encoded as one segment or query value, so that a "/", "?", "#",
// "&" or "%" of a server's or a user's text cannot change the endpoint.
// The work-order list adds the other paths of this server here.

#include <QString>

/// "<base>/api/mobile/AgendamentoAtendimento/GetListaImagens/<atendimento>/0/S":
/// the images of one appointment.
QString caminhoListaImagensAgendamento(const QString& base, qint64 atendimento);

/// "<base>/p/getfile.aspx?err=S&atd=<atendimento>&cmp=<componente>": one
/// file of an appointment, named by its component (an image's suffix, a
/// series archive).
QString caminhoArquivoServidorClinica(const QString& base, qint64 atendimento, const QString& componente);

#include "web/CaminhosServidorClinica.h"

#include "web/EnderecoWeb.h"

QString caminhoListaImagensAgendamento(const QString& base, qint64 atendimento) {
    return base + QStringLiteral("/api/mobile/AgendamentoAtendimento/GetListaImagens/") +
           codificarParametro(QString::number(atendimento)) + QStringLiteral("/0/S");
}

QString caminhoArquivoServidorClinica(const QString& base, qint64 atendimento, const QString& componente) {
    return base + QStringLiteral("/p/getfile.aspx?err=S&atd=") + codificarParametro(QString::number(atendimento)) +
           QStringLiteral("&cmp=") + codificarParametro(componente);
}

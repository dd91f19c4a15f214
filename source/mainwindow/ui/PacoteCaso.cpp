#include "mainwindow/ui/PacoteCaso.h"

#include "platform/NomesSeguros.h"

#include <QDir>
#include <QFileInfo>

QString pastaAlvoPacote(const QString& arquivo) {
    QString r = arquivo;
    r.replace(QLatin1String(".ezip"), QLatin1String("_ozra"), Qt::CaseInsensitive);
    r.replace(QLatin1String(".zip"), QLatin1String("_ozra"), Qt::CaseInsensitive);
    return r;
}

QString arquivoPacoteCaso(const QString& pasta, const QString& paciente) {
    QString base = QDir::cleanPath(pasta);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
    QString nome = paciente.trimmed();
    nome.replace(QLatin1Char(' '), QLatin1Char('_'));
    return base + QLatin1Char('_') + ozra::plataforma::nomeArquivoSeguro(nome) + QStringLiteral(".ezip");
}

// The case's record of the patient's frame ("referencialPaciente.json"),
// apart from the conversions that use it: the reading takes a file that may
// come from another machine, and its fuzz target builds these functions
// without the study they belong to.
#include "volume/ReferencialPaciente.h"

#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace ozra::volume {

QString arquivoReferencial(const QString& pasta) {
    return QDir(pasta).filePath(QStringLiteral("referencialPaciente.json"));
}

bool gravarReferencial(const EixosPaciente& referencial, const QString& pasta, QString* erro) {
    const QString arquivo = arquivoReferencial(pasta);
    if (!referencial.conhecido) {
        if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo)) {
            if (erro) *erro = QStringLiteral("%1 could not be removed").arg(arquivo);
            return false;
        }
        return true;
    }
    return ozra::plataforma::gravarArquivoSeguro(arquivo, QJsonDocument(referencial.paraJson()).toJson(), erro);
}

bool lerReferencial(const QString& pasta, EixosPaciente& referencial) {
    QFile f(arquivoReferencial(pasta));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // A file from another machine: a few hundred bytes, never more than 64 KB read.
    const QByteArray dados = f.read(1 << 16);
    const QJsonDocument doc = ozra::plataforma::lerJson(dados);
    EixosPaciente lido = referencial;
    if (!doc.isObject() || !lido.deJson(doc.object())) {
        gravarLog(QStringLiteral("The patient's frame %1 is damaged: the study keeps its own frame").arg(f.fileName()));
        return false;
    }
    referencial = lido;
    return true;
}

}  // namespace ozra::volume

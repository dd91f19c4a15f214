#include "cloud/ui/CasoNuvem.h"

#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstring>

namespace {

bool versaoComUid(const QByteArray& cabecalho) {
    // The version text stands at header bytes 4 to 11, NUL included.
    const QByteArray versao = cabecalho.mid(4, 8);
    return versao == QByteArray("versao4", 8) || versao == QByteArray("versao5", 8);
}

}  // namespace

QString uidDoCaso(const QString& pasta) {
    if (pasta.isEmpty()) return QString();
    QFile f(pasta + QStringLiteral("/paciente.cef"));
    constexpr qint64 minimo = ozra::caso::TAMANHO_CABECALHO + RegistroCaso::TAMANHO;
    if (!f.exists() || f.size() < minimo || !f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.read(minimo);
    if (bytes.size() != minimo) return QString();
    if (!versaoComUid(bytes)) return QString();
    RegistroCaso r;
    std::memcpy(&r, bytes.constData() + ozra::caso::TAMANHO_CABECALHO, sizeof r);
    const std::size_t n = strnlen(r.uuid, 39);
    return QString::fromLatin1(r.uuid, static_cast<int>(n)).trimmed();
}

void carimbarAtendimento(RegistroCaso& caso, const QString& uid, int idClinica, int seqAtend) {
    std::memset(caso.uuid, 0, sizeof caso.uuid);
    const QByteArray u = uid.toLatin1().left(int(sizeof caso.uuid) - 1);
    std::memcpy(caso.uuid, u.constData(), std::size_t(u.size()));
    if (idClinica > 0) {
        std::memset(caso.idclinica, 0, sizeof caso.idclinica);
        const QByteArray c = QByteArray::number(idClinica).left(int(sizeof caso.idclinica) - 1);
        std::memcpy(caso.idclinica, c.constData(), std::size_t(c.size()));
    }
    if (seqAtend > 0) caso.seqAtend = seqAtend;
}

bool gravarAtendimentoNoCaso(const QString& pasta, const QString& uid, int idClinica, int seqAtend, QString* erro) {
    const auto falha = [erro](const QString& texto) {
        if (erro) *erro = texto;
        return false;
    };
    if (pasta.isEmpty() || uid.isEmpty()) return falha(QString());
    const QString caminho = QDir(pasta).filePath(QStringLiteral("paciente.cef"));
    constexpr qint64 minimo = ozra::caso::TAMANHO_CABECALHO + RegistroCaso::TAMANHO;
    QFile f(caminho);
    if (!f.exists() || f.size() < minimo)
        return falha(textoIdioma(QStringLiteral("O arquivo do caso não existe ou está incompleto."),
                                 QStringLiteral("The case file is missing or incomplete.")));
    if (!f.open(QIODevice::ReadOnly)) return falha(f.errorString());
    QByteArray bytes = f.readAll();
    f.close();
    if (bytes.size() < minimo)
        return falha(textoIdioma(QStringLiteral("O arquivo do caso não existe ou está incompleto."),
                                 QStringLiteral("The case file is missing or incomplete.")));
    if (!versaoComUid(bytes))
        return falha(textoIdioma(QStringLiteral("Versão do arquivo do caso sem vínculo de atendimento."),
                                 QStringLiteral("The case file's version holds no appointment link.")));
    RegistroCaso r;
    std::memcpy(&r, bytes.constData() + ozra::caso::TAMANHO_CABECALHO, sizeof r);
    carimbarAtendimento(r, uid, idClinica, seqAtend);
    std::memcpy(bytes.data() + ozra::caso::TAMANHO_CABECALHO, &r, sizeof r);
    return ozra::plataforma::gravarArquivoSeguro(caminho, bytes, erro);
}

CasoAbertoNuvem& casoAbertoNuvem() {
    static CasoAbertoNuvem gancho;
    return gancho;
}

QDate dataDoCaso(const char* texto, std::size_t tamanho) {
    const QString t = QString::fromLatin1(texto, int(strnlen(texto, tamanho)));
    if (t.size() != 10) return QDate();
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

// Whether the case open in the viewer belongs to the appointment on screen:
// its record's link first, then its DICOM study against the study stored in
// the cloud. The cloud file is fetched to the path the storage link gives
// inside the default DICOM folder (checked: no ".." nor a link out), and
// only the DICOM guard's child process reads its bytes.
#include "cloud/ArquivosNuvem.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/PastasNuvem.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

/// A stored DICOM file of the cloud is well below this.
constexpr qint64 kMaximoArquivoEstudo = qint64(1) << 30;

bool pastaNumerada(const QString& pasta) {
    if (pasta.isEmpty()) return false;
    for (const QChar c : pasta)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

bool CfrmProcessosWorkstation::casoAbertoPertenceAoAtendimento() {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr;
    if (caso && !m_uidAtendimentoAtual.isEmpty()) {
        const QString uid = RegistroCaso::texto(caso->uuid).trimmed();
        if (!uid.isEmpty() && uid.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0) return true;
    }
    const QString pasta = dono && aberto.pastaEstudo ? aberto.pastaEstudo(dono).trimmed() : QString();
    if (!pasta.isEmpty()) {
        const QString local = lerTagDicom(listarResumoDicom(pasta), QStringLiteral("0020,000D")).trimmed();
        QString nuvem;
        if (!local.isEmpty() && obterStudyInstanceUidNuvem(m_uidAtendimentoAtual, &nuvem))
            return local.compare(nuvem, Qt::CaseInsensitive) == 0;
    }
    if (!m_uidUltimoCasoAberto.isEmpty() &&
        m_uidUltimoCasoAberto.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0)
        return true;
    return pastaCasoCorrespondeAtendimento();
}

bool CfrmProcessosWorkstation::obterStudyInstanceUidNuvem(const QString& uid, QString* studyUid) {
    if (uid.isEmpty()) return false;
    const auto it = m_studyUidNuvem.constFind(uid);
    if (it != m_studyUidNuvem.constEnd()) {
        if (studyUid) *studyUid = it.value();
        return true;
    }
    const QString base = urlBaseNuvem();
    if (base.isEmpty() || m_abandonada) return false;
    QString resposta;
    {
        GuardaOcupado guarda(this);
        if (!requisicaoSincrona(
                base + QStringLiteral("/api/v1/Storage/Lista/") + QString::fromLatin1(QUrl::toPercentEncoding(uid)),
                QString(), std::nullopt, &resposta, nullptr, temposNuvem().requisicaoMs))
            return false;
    }
    const QVector<SArquivoNuvem> arquivos = lerListaArquivosNuvem(resposta.toUtf8());
    const SArquivoNuvem* escolhido = nullptr;
    for (const SArquivoNuvem& a : arquivos)
        if (pastaNumerada(a.pasta) && !a.link.isEmpty()) {
            escolhido = &a;
            break;
        }
    if (!escolhido) return false;
    const QString raiz = QDir::cleanPath(pastaDicomPadrao());
    if (!QDir().mkpath(raiz)) return false;
    // The checked link-to-path: a hostile link gives no path at all.
    const QString destino = destinoArquivoNuvem(*escolhido, uid, raiz);
    if (destino.isEmpty() || !QDir().mkpath(QFileInfo(destino).path())) return false;
    {
        GuardaOcupado guarda(this);
        if (!baixarArquivoComProgresso(
                escolhido->link, destino, raiz, 0, 1, {}, nullptr,
                escolhido->tamanho > 0 ? qMin(escolhido->tamanho, kMaximoArquivoEstudo) : kMaximoArquivoEstudo))
            return false;
    }
    ResumoDicom cabecalho;
    if (!lerCabecalhoDicom(cabecalho, QString(), destino)) return false;
    const QString lido = lerTagDicom(cabecalho, QStringLiteral("0020,000D")).trimmed();
    if (lido.isEmpty()) return false;
    m_studyUidNuvem.insert(uid, lido);
    if (studyUid) *studyUid = lido;
    return true;
}

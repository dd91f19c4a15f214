// Following the case open in the viewer: the provisional patient screen
// shown while its appointment is looked up, the look-up itself by the uid
// the case record carries, and the request the main window made before the
// sign-in had finished.
#include "app/Traducao.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "stores/RegistroCaso.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QString>

namespace {

/// The open study's case record, or null without a study or a record.
RegistroCaso* registroDoCasoAberto(QWidget* dono) {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    return dono && aberto.registro ? aberto.registro(dono) : nullptr;
}

/// The appointment uid a case record carries, trimmed; empty when none.
QString uidDoRegistro(const RegistroCaso& caso) {
    return QString::fromLatin1(caso.uuid, int(qstrnlen(caso.uuid, sizeof caso.uuid))).trimmed();
}

QString pacienteDoRegistro(const RegistroCaso& caso) {
    return QString::fromLatin1(caso.paciente, int(qstrnlen(caso.paciente, sizeof caso.paciente))).trimmed();
}

}  // namespace

bool CfrmProcessosWorkstation::mostrarTelaPacienteDoExameAberto() {
    if (!m_sessao->aberturaPendente() || !m_telas || !m_telaPaciente || !m_uidAtendimentoAtual.isEmpty()) return false;
    const RegistroCaso* caso = registroDoCasoAberto(m_dono);
    if (!caso || uidDoRegistro(*caso).isEmpty()) return false;
    m_lblTituloPaciente->setText(pacienteDoRegistro(*caso));
    m_lblSubtituloPaciente->clear();
    m_lblStatusArquivos->setText(
        textoIdioma(QStringLiteral("Carregando atendimento..."), QStringLiteral("Loading appointment...")));
    m_lblStatusArquivos->show();
    mostrarAbaPacienteDicom();
    mostrarTela(Tela::Paciente);
    return true;
}

void CfrmProcessosWorkstation::concluirAberturaPendente() {
    if (m_sessao->tomarAbertura()) {
        QPointer<CfrmProcessosWorkstation> eu(this);
        abrirAtendimentoDoCasoAberto();
        if (!eu) return;
    }
    // The provisional screen of a look-up that found nothing gives way to
    // the list: no appointment came to fill it.
    if (telaAtual() == Tela::Paciente && m_uidAtendimentoAtual.isEmpty()) {
        if (m_lblStatusArquivos) m_lblStatusArquivos->hide();
        mostrarTela(Tela::Lista);
    }
}

void CfrmProcessosWorkstation::abrirAtendimentoDoCasoAberto() {
    if (m_buscandoAtendimentoDoCaso || !m_telaPaciente || !m_telas) return;
    const RegistroCaso* caso = registroDoCasoAberto(m_dono);
    if (!caso) return;
    // Copied now: the study may be closed while the look-up waits.
    const QString uid = uidDoRegistro(*caso);
    const int seqAtend = caso->seqAtend;
    const QString paciente = pacienteDoRegistro(*caso);
    if (uid.isEmpty()) return;
    const auto mostrandoUid = [this, &uid] {
        return telaAtual() == Tela::Paciente && m_uidAtendimentoAtual.compare(uid, Qt::CaseInsensitive) == 0;
    };
    if (mostrandoUid()) return;
    m_buscandoAtendimentoDoCaso = true;
    QPointer<CfrmProcessosWorkstation> eu(this);
    QJsonObject atendimento;
    const bool achou = buscarAtendimentoPorUid(uid, seqAtend, paciente, &atendimento);
    if (!eu) return;
    m_buscandoAtendimentoDoCaso = false;
    // What the user started meanwhile is not taken away from under them.
    if (!achou || m_downloadRodando || envioArquivos().envioEmAndamento || m_fechamentoPendente || m_abandonada) return;
    const Tela tela = telaAtual();
    if ((tela != Tela::Lista && tela != Tela::Paciente) || mostrandoUid()) return;
    // Nor is a message being written on the patient screen.
    if (tela == Tela::Paciente && m_editMensagemChat && !m_editMensagemChat->text().isEmpty()) return;
    const QString origem = atendimento.value(QStringLiteral("Compartilhado")).toBool()
                               ? textoIdioma(QStringLiteral("Compartilhado"), QStringLiteral("Shared"))
                               : atendimento.value(QStringLiteral("NomeClinica")).toString();
    abrirTelaPaciente(uid, atendimento.value(QStringLiteral("IdClinica")).toInt(),
                      atendimento.value(QStringLiteral("SeqAtend")).toInt(),
                      atendimento.value(QStringLiteral("Paciente")).toString(),
                      QStringLiteral("%1   #%2").arg(origem, uid), false);
}

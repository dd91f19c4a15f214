// Sending the case open in the viewer to the cloud: the checks of its
// folder, the link to an appointment (its own, the one on screen once the
// user confirms it, or a new one in a clinic the user picks), the upload
// with the list toolbar's progress and Cancel, and the result.
//
// Adopting the appointment on screen is a guess (the last case opened from
// it, or the folder's "/<clinic>/<sequence>/"), and a wrong guess would put
// one patient's study into another patient's appointment: nothing is linked
// until the user says Yes to a question naming both patients.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/PastasNuvem.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/DialogosEnvio.h"
#include "cloud/ui/TemaWorkstation.h"
#include "stores/RegistroCaso.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString tituloEnvio() {
    return textoIdioma(QStringLiteral("Enviar para Cloud"), QStringLiteral("Send to Cloud"));
}

void mensagemEnvio(CInteracaoUsuario::Icone icone, const QString& texto) {
    mostrarAviso(icone, texto, tituloEnvio());
}

// strnlen stops at the end of the field, so one filled to its last byte, with no terminating zero,
// is not read past its end.
QString textoLatin1(const char* campo, std::size_t tamanho) {
    return QString::fromLatin1(campo, int(strnlen(campo, tamanho))).trimmed();
}

}  // namespace

// The label, the bar and Cancel start hidden. executarEnvioParaCloud reveals them step by step,
// and restaurarToolbarEnvio hides them again.
void CfrmProcessosWorkstation::montarTransferenciaToolbar(QWidget* barra, QHBoxLayout* layout) {
    m_lblTransferencia = new QLabel(barra);
    m_lblTransferencia->setObjectName(QStringLiteral("lblTransferenciaLista"));
    m_lblTransferencia->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; background: transparent; }"));
    m_lblTransferencia->hide();
    layout->addWidget(m_lblTransferencia);
    m_barraTransferencia = new QProgressBar(barra);
    m_barraTransferencia->setObjectName(QStringLiteral("barraTransferenciaLista"));
    m_barraTransferencia->setRange(0, 100);
    m_barraTransferencia->setFixedWidth(160);
    m_barraTransferencia->hide();
    layout->addWidget(m_barraTransferencia);
    m_btnCancelarTransferencia =
        criarBotao(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), barra, false);
    m_btnCancelarTransferencia->setObjectName(QStringLiteral("btnCancelarTransferenciaLista"));
    m_btnCancelarTransferencia->hide();
    connect(m_btnCancelarTransferencia, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::cancelarEnviosEmAndamento);
    layout->addWidget(m_btnCancelarTransferencia);
}

// Blocks the new-appointment button for as long as a send is running, so each call needs a later
// restaurarToolbarEnvio, which executarEnvioParaCloud ensures with a guard object.
void CfrmProcessosWorkstation::mostrarEnviandoParaCloud() {
    if (m_lblTransferencia) {
        m_lblTransferencia->setText(
            textoIdioma(QStringLiteral("Enviando para Cloud..."), QStringLiteral("Sending to Cloud...")));
        m_lblTransferencia->show();
    }
    if (m_btnNovoAtendimento) m_btnNovoAtendimento->setEnabled(false);
}

// Each widget is checked for null, so it also works when the toolbar has not been built.
void CfrmProcessosWorkstation::restaurarToolbarEnvio() {
    for (QWidget* w : {static_cast<QWidget*>(m_lblTransferencia), static_cast<QWidget*>(m_barraTransferencia),
                       static_cast<QWidget*>(m_btnCancelarTransferencia)})
        if (w) w->hide();
    if (m_btnNovoAtendimento) m_btnNovoAtendimento->setEnabled(true);
}

// Looks for the appointment's own folder in the path of the open study. Clinic 12 and sequence 345
// give "/12/000345/", which "D:/dicom/12/000345/00" contains.
bool CfrmProcessosWorkstation::pastaCasoCorrespondeAtendimento() const {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    // Clinic and sequence must both be positive; zero would produce a mark that belongs to no
    // current appointment.
    if (!dono || !aberto.pastaEstudo || m_idClinicaAtual <= 0 || m_seqAtendAtual <= 0) return false;
    // The slashes on both sides keep clinic 12 from matching a folder named 112. The sequence is
    // padded to six digits, and a longer one is kept whole.
    const QString marca = QStringLiteral("/%1/%2/").arg(m_idClinicaAtual).arg(m_seqAtendAtual, 6, 10, QLatin1Char('0'));
    return aberto.pastaEstudo(dono).contains(marca, Qt::CaseSensitive);
}

// Returns true only if the user pressed Continue. In the other cases idClinica is left untouched,
// and a failed or empty list has already been explained to the user.
bool CfrmProcessosWorkstation::selecionarClinicaEnvio(int* idClinica) {
    QJsonArray clinicas;
    QString erro;
    if (!listarClinicasAcesso(&clinicas, &erro)) {
        mensagemEnvio(CInteracaoUsuario::Icone::Aviso,
                      erro.isEmpty() ? textoIdioma(QString::fromUtf8("Falha ao buscar a lista de clínicas."),
                                                   QStringLiteral("Failed to fetch the clinic list."))
                                     : erro);
        return false;
    }
    // Stops here so that the combo below has at least one entry; an empty one would yield 0 as the
    // clinic.
    if (clinicas.isEmpty()) {
        mensagemEnvio(CInteracaoUsuario::Icone::Aviso,
                      textoIdioma(QString::fromUtf8("Você não está atribuído a nenhuma clínica."),
                                  QStringLiteral("You are not assigned to any clinic.")));
        return false;
    }
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgSelecionarClinicaEnvio"));
    dialogo.setWindowTitle(textoIdioma(QString::fromUtf8("Selecionar clínica"), QStringLiteral("Select clinic")));
    dialogo.resize(340, 160);
    dialogo.setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(&dialogo);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* pergunta = new QLabel(textoIdioma(QStringLiteral("Para qual clínica deseja enviar?"),
                                            QStringLiteral("Which clinic do you want to send to?")),
                                &dialogo);
    pergunta->setWordWrap(true);
    pergunta->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt; }"));
    l->addWidget(pergunta);
    auto* cmb = new QComboBox(&dialogo);
    cmb->setObjectName(QStringLiteral("cmbClinicaEnvio"));
    preencherClinicas(cmb, clinicas);
    l->addLayout(
        criarCampoRotulado(textoIdioma(QString::fromUtf8("Clínica"), QStringLiteral("Clinic")), cmb, &dialogo));
    l->addStretch(1);
    const auto botoes =
        adicionarBotoesDialogo(l, &dialogo, textoIdioma(QStringLiteral("Continuar"), QStringLiteral("Continue")),
                               "btnCancelarClinicaEnvio", "btnContinuarClinicaEnvio");
    QPushButton* cancelar = botoes.first;
    QPushButton* continuar = botoes.second;
    connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    connect(continuar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return false;
    // preencherClinicas stored each clinic's Id as the data of its entry.
    if (idClinica) *idClinica = cmb->currentData().toInt();
    return true;
}

// Works in a fixed order: check the folder, settle the appointment, save the link, then upload.
// The checks come first so that a refused folder creates no appointment.
void CfrmProcessosWorkstation::executarEnvioParaCloud() {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr;
    // Leaves without a message when no case record is open or another send is running.
    if (!caso || envioDicomEmAndamento()) return;
    CEnvioArquivosNuvem& envio = envioArquivos();
    // Raised before the first dialog or processEvents, during which the user could start another
    // send.
    envio.envioEmAndamento = true;
    // Lowers the flag on every way out. As the first of the guards to be declared it is the last
    // to be destroyed, so the toolbar and the busy state are back to normal before the flag drops.
    struct Fim {
        CEnvioArquivosNuvem& envio;
        ~Fim() { envio.envioEmAndamento = false; }
    } fim{envio};
    GuardaOcupado guarda(this);

    const QString pasta = aberto.pastaEstudo ? aberto.pastaEstudo(dono) : QString();
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta).isDir()) {
        mensagemEnvio(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QString::fromUtf8("Não foi possível identificar a pasta de imagens do paciente aberto."),
                        QStringLiteral("Could not identify the open patient's images folder.")));
        return;
    }
    QStringList arquivos;
    // Takes the files directly in the folder, without subfolders, and leaves out those of zero
    // bytes.
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files, QDir::NoSort))
        if (f.size() > 0) arquivos << f.absoluteFilePath();
    if (arquivos.isEmpty()) {
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao,
                      textoIdioma(QString::fromUtf8("A pasta de imagens do paciente não tem arquivos para enviar."),
                                  QStringLiteral("The patient's images folder has no files to upload.")));
        return;
    }
    // One processed volume among the files is enough to go on; the others are sent along with it.
    if (!contemVolumeProcessado(arquivos)) {
        mensagemEnvio(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QString::fromUtf8("A pasta de imagens deste paciente não tem nenhum arquivo .dquz/.dfx - o "
                                          "volume ainda não foi gerado. Gere o volume no visualizador antes de "
                                          "enviar para o Cloud."),
                        QStringLiteral("This patient's images folder has no .dquz/.dfx file - the volume has not "
                                       "been generated yet. Generate the volume in the viewer before sending it to "
                                       "the Cloud.")));
        return;
    }

    // The case's own link comes first: with a uid in the record, neither the question nor the
    // clinic dialog appears.
    QString uid = textoLatin1(caso->uuid, sizeof caso->uuid);
    int seq = caso->seqAtend;
    // Saves the link in the project, so that the next send finds it and updates the same
    // appointment. A negative sequence is stamped as 0, while seqAtend takes the number as it is.
    const auto gravarVinculo = [&](const QString& u, int s) {
        carimbarAtendimento(*caso, u, 0, s > 0 ? s : 0);
        caso->seqAtend = s;
        if (aberto.salvarProjeto) aberto.salvarProjeto(dono);
    };
    // The question is asked only for a case without a link, with an appointment on screen, and
    // with one of two hints: it was the last one whose case was opened, or the study's path
    // contains its folder.
    if (uid.isEmpty() && !m_uidAtendimentoAtual.isEmpty() &&
        ((!m_uidUltimoCasoAberto.isEmpty() &&
          m_uidUltimoCasoAberto.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0) ||
         pastaCasoCorrespondeAtendimento())) {
        const QString pacienteTela = m_lblTituloPaciente ? m_lblTituloPaciente->text() : QString();
        const QString pacienteCaso = textoLatin1(caso->paciente, sizeof caso->paciente);
        const bool adotar = perguntarSimNao(
            textoIdioma(QString::fromUtf8("Enviar o caso aberto (paciente: %0) para o atendimento #%1 (paciente: "
                                          "%2)?\n\nNão: escolher a clínica de um novo atendimento."),
                        QStringLiteral("Send the open case (patient: %0) to appointment #%1 (patient: %2)?\n\nNo: "
                                       "choose the clinic of a new appointment."))
                .replace(QLatin1String("%0"), pacienteCaso)
                .replace(QLatin1String("%1"), QString::number(m_seqAtendAtual))
                .replace(QLatin1String("%2"), pacienteTela),
            false, tituloEnvio());
        // After a No the uid stays empty, which leads to the branch that creates an appointment.
        if (adotar) {
            uid = m_uidAtendimentoAtual;
            seq = m_seqAtendAtual;
            gravarVinculo(uid, seq);
        }
    }

    // Puts the toolbar back on every return, but only once ativo is set, so cancelling the clinic
    // choice leaves the toolbar as it was.
    struct Restaurar {
        CfrmProcessosWorkstation* janela;
        bool ativo = false;
        ~Restaurar() {
            if (ativo) janela->restaurarToolbarEnvio();
        }
    } restaurar{this};
    // Remembered here because uid is filled in below; the success text needs to know whether the
    // appointment is new.
    const bool criar = uid.isEmpty();
    if (!criar) {
        mostrarEnviandoParaCloud();
        restaurar.ativo = true;
    } else {
        int idClinica = 0;
        // Cancelling here ends the send before anything has been created.
        if (!selecionarClinicaEnvio(&idClinica)) return;
        mostrarEnviandoParaCloud();
        restaurar.ativo = true;
        QCoreApplication::processEvents();
        QString nome = textoLatin1(caso->paciente, sizeof caso->paciente);
        if (nome.isEmpty()) nome = textoIdioma(QStringLiteral("Paciente sem nome"), QStringLiteral("Unnamed patient"));
        // Whatever the record holds other than 'F' is sent as male.
        const QString sexo = caso->sexo == 'F' ? QStringLiteral("F") : QStringLiteral("M");
        QDate nascimento = dataDoCaso(caso->dataNasc, sizeof caso->dataNasc);
        // A missing or unreadable birth date is replaced by the day thirty years before today, and
        // a missing appointment date below by today.
        if (!nascimento.isValid()) nascimento = QDate::currentDate().addYears(-30);
        QDate data = dataDoCaso(caso->dataAtend, sizeof caso->dataAtend);
        if (!data.isValid()) data = QDate::currentDate();
        // Stays set through the creation and the list reload. Both ways out of this stretch clear
        // it, and the page is reset once after that.
        m_paginacaoSuspensa = true;
        QString erro;
        // The create request takes the sex as the interface shows it.
        const QString sexoTexto = sexo == QLatin1String("F")
                                      ? textoIdioma(QStringLiteral("Feminino"), QStringLiteral("Female"))
                                      : textoIdioma(QStringLiteral("Masculino"), QStringLiteral("Male"));
        if (!criarAtendimentoNuvem(nome, sexoTexto, nascimento, data, &uid, &seq, &erro, idClinica)) {
            m_paginacaoSuspensa = false;
            mensagemEnvio(CInteracaoUsuario::Icone::Aviso,
                          erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao criar o atendimento."),
                                                       QStringLiteral("Failed to create the appointment."))
                                         : erro);
            return;
        }
        // Saved before the upload starts, so a cancelled or failed upload leaves the case linked
        // and the next send goes to the same appointment instead of creating another.
        gravarVinculo(uid, seq);
        if (m_retaguarda.recarregarLista) m_retaguarda.recarregarLista();
        m_paginacaoSuspensa = false;
        resetarPaginaUI(true, true);
        configurarColunasLista();
    }
    // Comes before the upload, so the folder is on record for this appointment however the upload
    // ends.
    registrarVolumeLocal(uid, QStringLiteral("00"), pasta);
    if (m_lblTransferencia)
        m_lblTransferencia->setText(
            textoIdioma(QStringLiteral("Enviando arquivos..."), QStringLiteral("Uploading files...")));
    if (m_barraTransferencia) {
        m_barraTransferencia->setValue(0);
        m_barraTransferencia->show();
    }
    if (m_btnCancelarTransferencia) {
        m_btnCancelarTransferencia->setEnabled(true);
        m_btnCancelarTransferencia->show();
    }
    QCoreApplication::processEvents();
    // Cleared for this run, as a cancel left over from an earlier send would make a plain failure
    // below look like a cancel.
    envio.cancelamentoEnvioSolicitado = false;
    QString erro;
    QStringList recusados;
    // Drives the progress bar itself. Files refused for their type come back in recusados, apart
    // from the error text, and are listed in the success message.
    const bool ok = enviarArquivosDicom(uid, arquivos, m_barraTransferencia, &erro, &recusados);
    // Cancel goes away before the result message, while the label and the bar stay until the guard
    // runs on return.
    if (m_btnCancelarTransferencia) m_btnCancelarTransferencia->hide();
    if (ok) {
        QString texto = (criar ? textoIdioma(QStringLiteral("Atendimento enviado com sucesso (#%0)."),
                                             QStringLiteral("Appointment sent successfully (#%0)."))
                               : textoIdioma(QStringLiteral("Atendimento atualizado com sucesso (#%0)."),
                                             QStringLiteral("Appointment updated successfully (#%0).")))
                            .replace(QLatin1String("%0"), QString::number(seq));
        texto += paragrafoRecusados(recusados);
        // The chat is prepared only if the record really holds a uid after the send, and before
        // the message is shown.
        if (dono && aberto.prepararChat && !textoLatin1(caso->uuid, sizeof caso->uuid).isEmpty())
            aberto.prepararChat(dono);
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao, texto);
    } else if (envio.cancelamentoEnvioSolicitado) {
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao,
                      textoIdioma(QStringLiteral("Envio cancelado. O atendimento criado foi mantido - use o mesmo "
                                                 "botão para reenviar os arquivos pendentes."),
                                  QStringLiteral("Upload canceled. The created appointment was kept - use the same "
                                                 "button to resend the pending files.")));
    } else {
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao,
                      erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao enviar os arquivos."),
                                                   QStringLiteral("Failed to upload the files."))
                                     : erro);
    }
}

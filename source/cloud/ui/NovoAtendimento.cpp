// New appointments from the list's toolbar: the user's clinics, the dialog
// filled from the case open in the viewer, the create request, and the link
// of that case to the new appointment.
//
// Secrets: the clinic list is a POST with the e-mail and password in its
// JSON body; neither ever goes into an address, where server and proxy logs
// keep it.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/ConversaChat.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/DialogosEnvio.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "platform/JsonExterno.h"
#include "stores/RegistroCaso.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString tituloNovoAtendimento() {
    return textoIdioma(QStringLiteral("Novo Atendimento"), QStringLiteral("New appointment"));
}

void avisar(const QString& texto) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto, tituloNovoAtendimento());
}

QDateEdit* criarData(const QDate& inicio, QWidget* pai, const char* nome) {
    auto* d = new QDateEdit(inicio, pai);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
    return d;
}

}  // namespace

QPushButton* CfrmProcessosWorkstation::criarBotaoNovoAtendimento(QWidget* pai) {
    QPushButton* b = criarBotao(tituloNovoAtendimento(), pai, false);
    b->setObjectName(QStringLiteral("btnNovoAtendimento"));
    m_btnNovoAtendimento = b;
    connect(b, &QPushButton::clicked, this, &CfrmProcessosWorkstation::abrirDialogoNovoAtendimento);
    return b;
}

bool CfrmProcessosWorkstation::listarClinicasAcesso(QJsonArray* clinicas, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Clinica/PostListaAcesso"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text().trimmed()},
                                 {QStringLiteral("senha"), m_txtSenha->text()}},
                     &resposta, erro))
        return false;
    const QJsonDocument d = ozra::plataforma::lerJson(resposta.toUtf8());
    if (!d.isArray()) {
        if (erro) *erro = QString();
        return false;
    }
    if (clinicas) *clinicas = d.array();
    return true;
}

int CfrmProcessosWorkstation::acessoLogadoAtendimento(QString* erro) {
    // One access id serves the chat and the new appointments; sign-out
    // clears it with the chat.
    if (m_sessao->idAcesso() > 0) return m_sessao->idAcesso();
    if (!m_txtUsuario || !m_txtSenha) return 0;
    if (!m_sessao->obterIdAcesso(m_txtUsuario->text().trimmed(), m_txtSenha->text(), erro)) return 0;
    return m_sessao->idAcesso();
}

bool CfrmProcessosWorkstation::criarAtendimentoNuvem(const QString& nome, const QString& sexo, const QDate& nascimento,
                                                     const QDate& data, QString* uid, int* seqAtend, QString* erro,
                                                     int idClinica) {
    if (!m_txtUsuario || !m_txtSenha || !m_cmbClinica) return false;
    QString erroAcesso;
    const int acesso = acessoLogadoAtendimento(&erroAcesso);
    if (acesso <= 0) {
        if (erro)
            *erro = erroAcesso.isEmpty()
                        ? textoIdioma(QString::fromUtf8("Não foi possível identificar o usuário logado."),
                                      QStringLiteral("Could not identify the logged in user."))
                        : erroAcesso;
        return false;
    }
    if (idClinica < 1) idClinica = m_cmbClinica->currentData().toInt();
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    const QString hora = dono && aberto.horaEstudo ? aberto.horaEstudo(dono) : QString();
    const QJsonObject corpo{
        {QStringLiteral("IdProfissional"), acesso},
        {QStringLiteral("IdIndicacao"), acesso},
        {QStringLiteral("NomePaciente"), nome.trimmed()},
        {QStringLiteral("Sexo"), sexo},
        {QStringLiteral("DataNasc"), nascimento.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("DataAtend"), data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                                          (hora.size() == 8 ? hora : QStringLiteral("00:00:00"))},
        {QStringLiteral("IdReferencia"), 0}};
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Atendimento/Salvar/%1").arg(idClinica), corpo, &resposta, erro))
        return false;
    const QJsonObject o = ozra::plataforma::lerJson(resposta.toUtf8()).object();
    if (uid) *uid = o.value(QStringLiteral("Uid")).toString();
    if (seqAtend) {
        const QJsonValue s = o.value(QStringLiteral("SeqAtend"));
        *seqAtend = s.isDouble() ? s.toInt() : s.toString().trimmed().toInt();
    }
    return true;
}

void CfrmProcessosWorkstation::abrirDialogoNovoAtendimento() {
    QJsonArray clinicas;
    QString erro;
    if (!listarClinicasAcesso(&clinicas, &erro)) {
        avisar(erro.isEmpty() ? textoIdioma(QString::fromUtf8("Falha ao buscar a lista de clínicas."),
                                            QStringLiteral("Failed to fetch the clinic list."))
                              : erro);
        return;
    }
    if (clinicas.isEmpty()) {
        avisar(textoIdioma(QString::fromUtf8("Você não está atribuído a nenhuma clínica."),
                           QStringLiteral("You are not assigned to any clinic.")));
        return;
    }
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgNovoAtendimento"));
    dialogo.setWindowTitle(tituloNovoAtendimento());
    dialogo.resize(420, 340);
    dialogo.setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(&dialogo);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* titulo =
        new QLabel(textoIdioma(QStringLiteral("Dados do paciente"), QStringLiteral("Patient data")), &dialogo);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt; }"));
    l->addWidget(titulo);
    auto* cmbClinica = new QComboBox(&dialogo);
    cmbClinica->setObjectName(QStringLiteral("cmbClinicaNovoAtendimento"));
    preencherClinicas(cmbClinica, clinicas);
    l->addLayout(
        criarCampoRotulado(textoIdioma(QString::fromUtf8("Clínica"), QStringLiteral("Clinic")), cmbClinica, &dialogo));
    auto* txtNome = new QLineEdit(&dialogo);
    txtNome->setObjectName(QStringLiteral("txtNomeNovoAtendimento"));
    l->addLayout(criarCampoRotulado(textoIdioma(QStringLiteral("Nome do paciente"), QStringLiteral("Patient name")),
                                    txtNome, &dialogo));
    auto* cmbSexo = new QComboBox(&dialogo);
    cmbSexo->setObjectName(QStringLiteral("cmbSexoNovoAtendimento"));
    cmbSexo->addItems({textoIdioma(QStringLiteral("Masculino"), QStringLiteral("Male")),
                       textoIdioma(QStringLiteral("Feminino"), QStringLiteral("Female"))});
    l->addLayout(criarCampoRotulado(textoIdioma(QStringLiteral("Sexo"), QStringLiteral("Sex")), cmbSexo, &dialogo));
    auto* datas = new QHBoxLayout;
    QDateEdit* nascimento = criarData(QDate::currentDate().addYears(-30), &dialogo, "dataNascNovoAtendimento");
    QDateEdit* atendimento = criarData(QDate::currentDate(), &dialogo, "dataAtendNovoAtendimento");
    datas->addLayout(criarCampoRotulado(
        textoIdioma(QStringLiteral("Data de nascimento"), QStringLiteral("Date of birth")), nascimento, &dialogo));
    datas->addLayout(criarCampoRotulado(
        textoIdioma(QStringLiteral("Data do atendimento"), QStringLiteral("Appointment date")), atendimento, &dialogo));
    l->addLayout(datas);
    auto* mensagem = new QLabel(&dialogo);
    mensagem->setObjectName(QStringLiteral("lblMensagemNovoAtendimento"));
    mensagem->setWordWrap(true);
    mensagem->setStyleSheet(QStringLiteral("QLabel { color: #E67E22; font: 9pt; }"));
    mensagem->hide();
    l->addWidget(mensagem);
    l->addStretch(1);
    const QString textoCriar = textoIdioma(QStringLiteral("Criar atendimento"), QStringLiteral("Create appointment"));
    const auto botoes =
        adicionarBotoesDialogo(l, &dialogo, textoCriar, "btnCancelarNovoAtendimento", "btnCriarNovoAtendimento");
    QPushButton* cancelar = botoes.first;
    QPushButton* criar = botoes.second;

    // The form starts from the open case.
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    if (const RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr) {
        const QString nome =
            QString::fromLatin1(caso->paciente, int(strnlen(caso->paciente, sizeof caso->paciente))).trimmed();
        if (!nome.isEmpty()) txtNome->setText(nome);
        if (caso->sexo == 'F') cmbSexo->setCurrentIndex(1);
        if (caso->sexo == 'M') cmbSexo->setCurrentIndex(0);
        const QDate nasc = dataDoCaso(caso->dataNasc, sizeof caso->dataNasc);
        if (nasc.isValid()) nascimento->setDate(nasc);
        const QDate atend = dataDoCaso(caso->dataAtend, sizeof caso->dataAtend);
        if (atend.isValid()) atendimento->setDate(atend);
    }

    connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    connect(criar, &QPushButton::clicked, &dialogo, [&, this] {
        if (txtNome->text().trimmed().isEmpty()) {
            mensagem->setText(textoIdioma(QStringLiteral("Informe o nome do paciente."),
                                          QStringLiteral("Enter the patient's name.")));
            mensagem->show();
            return;
        }
        const QString sexo = cmbSexo->currentText();
        const int idClinica = cmbClinica->currentData().toInt();
        criar->setEnabled(false);
        criar->setText(textoIdioma(QStringLiteral("Criando..."), QStringLiteral("Creating...")));
        txtNome->setEnabled(false);
        QCoreApplication::processEvents();
        m_paginacaoSuspensa = true;
        QString uid;
        int seq = 0;
        QString erroCriar;
        const bool ok = criarAtendimentoNuvem(txtNome->text(), sexo, nascimento->date(), atendimento->date(), &uid,
                                              &seq, &erroCriar, idClinica);
        criar->setEnabled(true);
        criar->setText(textoCriar);
        txtNome->setEnabled(true);
        if (!ok) {
            m_paginacaoSuspensa = false;
            mensagem->setText(erroCriar.isEmpty() ? textoIdioma(QStringLiteral("Falha ao criar o atendimento."),
                                                                QStringLiteral("Failed to create the appointment."))
                                                  : erroCriar);
            mensagem->show();
            return;
        }
        dialogo.accept();
        QWidget* d = janelaPrincipal();
        if (RegistroCaso* caso = d && aberto.registro ? aberto.registro(d) : nullptr) {
            carimbarAtendimento(*caso, uid, 0, seq);
            if (aberto.salvarProjeto) aberto.salvarProjeto(d);
        }
        if (m_retaguarda.recarregarLista) m_retaguarda.recarregarLista();
        m_paginacaoSuspensa = false;
        resetarPaginaUI(true, true);
        configurarColunasLista();
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     textoIdioma(QStringLiteral("Atendimento criado com sucesso (#%0)."),
                                 QStringLiteral("Appointment created successfully (#%0)."))
                         .replace(QLatin1String("%0"), QString::number(seq)),
                     tituloNovoAtendimento());
    });
    executarDialogo(&dialogo);
}

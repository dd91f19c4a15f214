// The window's uploads: the one-upload guard, the engine's calls with the
// window's busy depth and a progress bar, and the Upload DICOM dialog of
// the DICOM tab with the link of the uploaded folder to the appointment.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/PastasNuvem.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/DialogosEnvio.h"
#include "cloud/ui/TemaWorkstation.h"
#include "stores/RegistroCaso.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString tituloEnviarDicom() {
    return textoIdioma(QStringLiteral("Enviar DICOM"), QStringLiteral("Upload DICOM"));
}

/// The folder as compared and recorded: "/" separators, no trailing "/",
/// and, where it exists, its canonical form (links resolved), since this
/// file system tells letter cases apart.
QString normalizarPasta(const QString& pasta) {
    // The root alone ends up empty, which the caller treats as no folder at all. The loop stops at
    // one character, so "/dados/caso_imagens//" gives "/dados/caso_imagens" while "//" first
    // shrinks to "/" and is then cleared by the line after it.
    QString p = QDir::fromNativeSeparators(pasta.trimmed());
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    if (p == QLatin1String("/")) p.clear();
    return p;
}

// Resolves symbolic links so that two spellings of one folder compare equal. Qt gives an empty
// canonical path for a folder that does not exist, and two such folders would then look the same,
// so the path is kept as given in that case.
QString pastaCanonica(const QString& pasta) {
    const QString c = QFileInfo(pasta).canonicalFilePath();
    return c.isEmpty() ? pasta : c;
}

/// The engine's progress on a bar (may be null, or go away meanwhile); the
/// bar only moves forward.
CEnvioArquivosNuvem::Progresso progressoNaBarra(QProgressBar* barra) {
    // The callback may outlive the bar, so it holds a guarded pointer that turns null when the bar
    // is destroyed. A null bar from the caller takes the same path and the progress is dropped.
    QPointer<QProgressBar> b(barra);
    return [b](int pct) {
        if (b && pct > b->value()) b->setValue(pct);
    };
}

}  // namespace

// The engine is created at the first use and has the window as its Qt parent, which deletes it.
// Every upload method of the window goes through here, so they share one engine and with it the
// flags for a running and a canceled upload.
CEnvioArquivosNuvem& CfrmProcessosWorkstation::envioArquivos() {
    if (!m_envio) m_envio = new CEnvioArquivosNuvem(this);
    return *m_envio;
}

// Besides answering, this tells the user why a second upload is refused, so call it when an upload
// is about to start and not as a silent test. The flag it reads is raised and lowered by the
// Upload button's handler in abrirDialogoEnviarDicom.
bool CfrmProcessosWorkstation::envioDicomEmAndamento() {
    if (!envioArquivos().envioEmAndamento) return false;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Aviso;
    m.titulo = textoIdioma(QStringLiteral("Enviar para Cloud"), QStringLiteral("Send to Cloud"));
    m.texto = textoIdioma(
        QString::fromUtf8("Já existe um envio de DICOM em andamento. Só é possível enviar um DICOM por atendimento de "
                          "cada vez - aguarde a conclusão ou use o botão \"Cancelar\" ao lado da barra de progresso "
                          "antes de iniciar outro envio."),
        QStringLiteral("A DICOM upload is already in progress. Only one DICOM upload per appointment can run at a "
                       "time - wait for it to finish or use the \"Cancel\" button next to the progress bar before "
                       "starting another upload."));
    mostrarMensagem(m);
    return true;
}

bool CfrmProcessosWorkstation::enviarArquivosDicom(const QString& uid, const QStringList& caminhos, QProgressBar* barra,
                                                   QString* erro, QStringList* recusados) {
    // The guard lives until the return, so the window counts as busy for the whole transfer, also
    // when the engine fails. This method does not set envioEmAndamento; its caller has to do that
    // around the call.
    GuardaOcupado guarda(this);
    return envioArquivos().enviarArquivosDicom(uid, caminhos, progressoNaBarra(barra), erro, recusados);
}

bool CfrmProcessosWorkstation::enviarLotesArquivos(const QString& url, const QStringList& caminhos, QProgressBar* barra,
                                                   QString* erro) {
    GuardaOcupado guarda(this);
    return envioArquivos().enviarLotesArquivos(url, caminhos, progressoNaBarra(barra), erro);
}

void CfrmProcessosWorkstation::cancelarEnviosEmAndamento() {
    envioArquivos().cancelarEnviosEmAndamento();
}

QPushButton* CfrmProcessosWorkstation::criarBotaoEnviarDicom(QWidget* pai) {
    QPushButton* b =
        criarBotao(textoIdioma(QStringLiteral("Enviar DICOM..."), QStringLiteral("Upload DICOM...")), pai, false);
    // The object name is what look-ups by name rely on, so it must stay stable while the caption
    // changes with the language.
    b->setObjectName(QStringLiteral("btnEnviarDicom"));
    connect(b, &QPushButton::clicked, this, &CfrmProcessosWorkstation::abrirDialogoEnviarDicom);
    return b;
}

// Builds the dialog, lets the user pick a folder, uploads its files and then links the folder to
// the appointment. The handlers capture local variables by reference; that holds because
// executarDialogo returns only when the dialog is over, and the connections use the dialog as
// context and end with it.
void CfrmProcessosWorkstation::abrirDialogoEnviarDicom() {
    // The uid is both the target of the upload and the key of the link, so without an open
    // appointment there is nothing to send to.
    if (m_uidAtendimentoAtual.isEmpty()) return;
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgEnviarDicom"));
    dialogo.setWindowTitle(tituloEnviarDicom());
    dialogo.resize(460, 320);
    dialogo.setStyleSheet(
        QStringLiteral("QDialog { background: #1c1c1c; } QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; }"));
    auto* l = new QVBoxLayout(&dialogo);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* titulo = new QLabel(textoIdioma(QString::fromUtf8("Selecione a pasta do caso já processado (.dquz/.dfx)"),
                                          QStringLiteral("Select the already processed case folder (.dquz/.dfx)")),
                              &dialogo);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt \"Segoe UI\"; }"));
    titulo->setWordWrap(true);
    l->addWidget(titulo);
    auto* dica = new QLabel(
        textoIdioma(QString::fromUtf8("A pasta deve ser a mesma usada pelo visualizador ao abrir o caso (termina em "
                                      "\"_imagens\"), já com o volume convertido - não uma pasta de exportação DICOM "
                                      "crua (só .dcm)."),
                    QStringLiteral("The folder must be the same one the viewer uses to open the case (ends with "
                                   "\"_imagens\"), already with the converted volume - not a raw DICOM export "
                                   "folder (only .dcm).")),
        &dialogo);
    dica->setWordWrap(true);
    l->addWidget(dica);

    auto* linhaPasta = new QHBoxLayout;
    auto* txtPasta = new QLineEdit(&dialogo);
    txtPasta->setObjectName(QStringLiteral("txtPastaEnviarDicom"));
    // Read-only, because the file list is filled by the folder button's handler. A path typed by
    // hand would leave the list and the text telling different folders.
    txtPasta->setReadOnly(true);
    txtPasta->setStyleSheet(QString::fromLatin1(tema_nuvem::kEstiloEntradaDialogo));
    linhaPasta->addWidget(txtPasta, 1);
    QPushButton* btnPasta = criarBotao(
        textoIdioma(QStringLiteral("Selecionar pasta..."), QStringLiteral("Select folder...")), &dialogo, false);
    btnPasta->setObjectName(QStringLiteral("btnSelecionarPastaDicom"));
    linhaPasta->addWidget(btnPasta);
    l->addLayout(linhaPasta);

    auto* resumo = new QLabel(&dialogo);
    resumo->setObjectName(QStringLiteral("lblResumoEnviarDicom"));
    l->addWidget(resumo);
    auto* barra = new QProgressBar(&dialogo);
    barra->setObjectName(QStringLiteral("barraEnviarDicom"));
    barra->setRange(0, 100);
    barra->setTextVisible(true);
    barra->setFixedHeight(20);
    barra->setStyleSheet(
        QStringLiteral("QProgressBar { background: #2a2a2a; border: 1px solid #1E1E1E; color: #E6E6E6; "
                       "text-align: center; } QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                       "y2:0, stop:0 #1FB5E5, stop:1 #1188AD); }"));
    barra->hide();
    l->addWidget(barra);
    auto* lblErro = new QLabel(&dialogo);
    lblErro->setObjectName(QStringLiteral("lblErroEnviarDicom"));
    lblErro->setWordWrap(true);
    lblErro->setStyleSheet(QStringLiteral("QLabel { color: #E67E22; font: 9pt \"Segoe UI\"; }"));
    lblErro->hide();
    l->addWidget(lblErro);
    l->addStretch(1);
    const auto botoes =
        adicionarBotoesDialogo(l, &dialogo, textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Upload")),
                               "btnCancelarEnviarDicom", "btnConfirmarEnviarDicom");
    QPushButton* btnCancelar = botoes.first;
    QPushButton* btnEnviar = botoes.second;
    // Stays disabled until a chosen folder holds at least one non-empty file and a processed
    // volume.
    btnEnviar->setEnabled(false);
    // Qt makes push buttons inside a dialog auto-default, so without these two lines the Enter key
    // could open the folder chooser.
    btnPasta->setAutoDefault(false);
    btnPasta->setDefault(false);

    // The dialog's own state, lost with it.
    QStringList arquivos;
    // The folder is kept beside the file list because the upload needs the files and the later
    // link needs the folder. Both are set in the same handler, so they describe the same choice.
    QString pastaEscolhida;

    connect(btnPasta, &QPushButton::clicked, &dialogo, [&] {
        const QString pasta =
            escolherPastaUsuario(&dialogo,
                                 textoIdioma(QString::fromUtf8("Selecionar pasta do caso já processado"),
                                             QStringLiteral("Select the already processed case folder")),
                                 QString());
        // A canceled chooser leaves the previous choice, its summary and the state of the buttons
        // as they were.
        if (pasta.isEmpty()) return;
        arquivos.clear();
        int vazios = 0;
        // Just the files directly in the folder are taken; subfolders are not entered. Files of
        // zero bytes are left out of the upload and counted for the summary: five files, one of
        // them empty, read as "4 file(s) found (1 empty file(s) skipped)."
        for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files, QDir::NoSort)) {
            if (f.size() > 0)
                arquivos << f.absoluteFilePath();
            else
                ++vazios;
        }
        txtPasta->setText(pasta);
        pastaEscolhida = pasta;
        if (arquivos.isEmpty())
            resumo->setText(textoIdioma(QStringLiteral("Nenhum arquivo encontrado nesta pasta."),
                                        QStringLiteral("No files found in this folder.")));
        else if (vazios == 0)
            resumo->setText(
                textoIdioma(QStringLiteral("%0 arquivo(s) encontrado(s)."), QStringLiteral("%0 file(s) found."))
                    .replace(QLatin1String("%0"), QString::number(arquivos.size())));
        else
            resumo->setText(textoIdioma(QString::fromUtf8("%0 arquivo(s) encontrado(s) (%1 vazio(s) ignorado(s))."),
                                        QStringLiteral("%0 file(s) found (%1 empty file(s) skipped)."))
                                .replace(QLatin1String("%0"), QString::number(arquivos.size()))
                                .replace(QLatin1String("%1"), QString::number(vazios)));
        // The test sees the filtered list, so an empty .dquz file does not make the folder count
        // as processed.
        const bool processado = contemVolumeProcessado(arquivos);
        lblErro->setText(textoIdioma(
            QString::fromUtf8("Esta pasta não tem nenhum arquivo .dquz/.dfx - parece ser uma pasta de DICOM cru, não o "
                              "caso já processado. Abra o caso no visualizador e gere o volume antes de enviar."),
            QStringLiteral("This folder has no .dquz/.dfx file - it looks like a raw DICOM export, not the already "
                           "processed case. Open the case in the viewer and generate the volume before uploading.")));
        // The warning is for a folder with files but no volume. When the list is empty the summary
        // has already said so, and a second message about raw DICOM would mislead.
        lblErro->setVisible(!arquivos.isEmpty() && !processado);
        btnEnviar->setEnabled(!arquivos.isEmpty() && processado);
    });
    // The button has two roles. While the engine has replies pending it cancels them and leaves
    // the dialog open, so that the upload handler can finish and show the outcome; otherwise it
    // closes the dialog.
    connect(btnCancelar, &QPushButton::clicked, &dialogo, [&] {
        if (!envioArquivos().respostasEnvioEmAndamento.isEmpty())
            cancelarEnviosEmAndamento();
        else
            dialogo.reject();
    });
    connect(btnEnviar, &QPushButton::clicked, &dialogo, [&, this] {
        if (arquivos.isEmpty() || envioDicomEmAndamento()) return;
        CEnvioArquivosNuvem& envio = envioArquivos();
        // Raised before events are processed below, so that a second start, also from elsewhere in
        // the window, meets the guard in envioDicomEmAndamento.
        envio.envioEmAndamento = true;
        btnEnviar->setEnabled(false);
        btnEnviar->setText(textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Uploading...")));
        btnPasta->setEnabled(false);
        // The progress callback refuses to move the bar backwards, so a retry after a failure at
        // 60% would stand still until 61% without this reset.
        barra->setValue(0);
        barra->show();
        lblErro->hide();
        // Lets the disabled buttons and the empty bar be painted before the transfer begins.
        QCoreApplication::processEvents();
        // The failure branch below reads this flag to choose its text. Left over from an earlier
        // canceled upload, it would report a plain failure of this one as canceled.
        envio.cancelamentoEnvioSolicitado = false;
        QString erro;
        QStringList recusados;
        const bool ok = enviarArquivosDicom(m_uidAtendimentoAtual, arquivos, barra, &erro, &recusados);
        // Lowered right after the call and before the result is looked at, so both outcomes free
        // the guard. An early return placed above this line would block later uploads.
        envio.envioEmAndamento = false;
        btnEnviar->setEnabled(true);
        btnEnviar->setText(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Upload")));
        btnPasta->setEnabled(true);
        if (!ok) {
            // A cancellation takes precedence over the engine's own text, since aborted requests
            // may leave an error too. The general text is the last resort, for a failure without
            // an explanation.
            lblErro->setText(envio.cancelamentoEnvioSolicitado
                                 ? textoIdioma(QStringLiteral("Envio cancelado."), QStringLiteral("Upload canceled."))
                             : erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao enviar os arquivos."),
                                                            QStringLiteral("Failed to upload the files."))
                                              : erro);
            lblErro->show();
            // The dialog stays open with the same file list, so the user can try again without
            // choosing the folder a second time.
            return;
        }
        QString erroVinculo;
        // The files are already on the server here, so a failed link does not turn the upload into
        // a failure; it just adds a paragraph to the final message.
        const bool vinculado = vincularPastaEnviada(pastaEscolhida, &erroVinculo);
        dialogo.accept();
        carregarArquivosPaciente();
        QString texto = textoIdioma(QStringLiteral("Arquivos enviados com sucesso."),
                                    QStringLiteral("Files uploaded successfully."));
        texto += paragrafoRecusados(recusados);
        // A link that could not be written is said, so that the user knows
        // the case will not find its appointment by itself.
        if (!vinculado)
            texto += QStringLiteral("\n\n") +
                     textoIdioma(QString::fromUtf8("O caso não pôde ser vinculado ao atendimento: %0"),
                                 QStringLiteral("The case could not be linked to the appointment: %0"))
                         .replace(QLatin1String("%0"), erroVinculo);
        mostrarAviso(CInteracaoUsuario::Icone::Informacao, texto, tituloEnviarDicom());
    });

    // The chat poll is paused while the dialog is up and resumed afterwards on three conditions:
    // it was running before, the timer still exists, and the window still shows the patient
    // screen. The guarded pointer is needed because the timer may be deleted while the dialog
    // runs.
    QTimer* poll = m_timerPollChat;
    const bool pausar = poll && poll->isActive();
    if (pausar) poll->stop();
    QPointer<QTimer> guardaPoll(poll);
    executarDialogo(&dialogo);
    if (pausar && guardaPoll && telaAtual() == Tela::Paciente) iniciarTimer(guardaPoll);
}

// Ties the folder to the current appointment, by way of the viewer's record if that case is open
// there, otherwise straight in the case's file. Having nothing to link counts as success, so the
// caller shows no error for it.
bool CfrmProcessosWorkstation::vincularPastaEnviada(const QString& pasta, QString* erro) {
    if (m_uidAtendimentoAtual.isEmpty() || pasta.isEmpty()) return true;
    const QString p = normalizarPasta(pasta);
    if (p.isEmpty()) return true;
    // Registered ahead of both ways of writing, so this entry is made even when the case itself
    // cannot be saved and the method returns false.
    registrarVolumeLocal(m_uidAtendimentoAtual, QStringLiteral("00"), p);
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    // The open case is reached through callbacks that may be unset and need the main window.
    // Lacking either, the path stays empty and the folder is handled as a case that is not open.
    const QString pastaAberta = dono && aberto.pastaEstudo ? normalizarPasta(aberto.pastaEstudo(dono)) : QString();
    RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr;
    // Compared in canonical form, so a case opened through a symbolic link is still recognised as
    // the uploaded folder.
    if (!pastaAberta.isEmpty() && caso && pastaCanonica(pastaAberta) == pastaCanonica(p)) {
        // The viewer holds this record: stamping the file under it would be
        // undone by its next save.
        carimbarAtendimento(*caso, m_uidAtendimentoAtual, m_idClinicaAtual, m_seqAtendAtual);
        // Stamping changes the record in memory, and the save is what puts it on disk. A missing
        // save callback is therefore reported like a failed save.
        if (aberto.salvarProjeto && aberto.salvarProjeto(dono)) return true;
        if (erro)
            *erro = textoIdioma(QString::fromUtf8("Falha ao salvar o projeto."),
                                QStringLiteral("Failed to save the project."));
        return false;
    }
    // Reached when the viewer does not hold this folder, so no record in memory can overwrite what
    // is written to the file.
    return gravarAtendimentoNoCaso(p, m_uidAtendimentoAtual, m_idClinicaAtual, m_seqAtendAtual, erro);
}

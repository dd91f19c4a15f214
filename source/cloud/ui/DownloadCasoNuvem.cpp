// The DICOM tab's downloads and the opening of an appointment's case in the
// main window: the progress bar and its cancel button, the click on a
// folder card, the case download, and the stamp of the appointment into the
// case record of the study just opened.
//
// The main window is reached through its port (portas/IJanelaPrincipal.h)
// and the system's file browser through the desktop seam (app/AreaTrabalho.h).
// Cards are rebuilt after every download, so a card's click is served from a
// queued call, never from inside the card's own event.
#include "app/AreaTrabalho.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/PastasNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "portas/IJanelaPrincipal.h"
#include "stores/RegistroCaso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Goes by the ending of the name alone, in either case: "CASO.DFX" counts. abrirConjuntoArquivos
// uses it to find the file to open.
bool ehVolumeProcessado(const QString& nome) {
    return nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) ||
           nome.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive);
}

/// `texto` into a fixed field of `n` bytes, zero-terminated and padded.
void copiarCampo(char* campo, std::size_t n, const QByteArray& texto) {
    // Clearing the whole field first keeps the tail of a longer, older value from surviving behind
    // a shorter one.
    std::memset(campo, 0, n);
    // At most n - 1 bytes are copied, so the last byte stays zero. The field must have at least
    // one byte, as n - 1 would wrap around for zero.
    std::memcpy(campo, texto.constData(), qMin<std::size_t>(std::size_t(texto.size()), n - 1));
}

// Brings two spellings of a folder to one form so that they can be compared as text:
// "C:/casos/x/../y/" becomes "C:/casos/y".
QString pastaLimpa(const QString& caminho) {
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

}  // namespace

// Both widgets start hidden; baixarArquivosPaciente shows them for the length of a download.
void CfrmProcessosWorkstation::montarBarraDownload(QWidget* pai, QVBoxLayout* layout) {
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(6);
    m_barraDownload = new QProgressBar(pai);
    m_barraDownload->setObjectName(QStringLiteral("barraDownloadArquivos"));
    // The progress callback passes its number straight to setValue, so it has to count from 0 to
    // 100.
    m_barraDownload->setRange(0, 100);
    m_barraDownload->setTextVisible(true);
    m_barraDownload->setFixedHeight(20);
    m_barraDownload->setAlignment(Qt::AlignCenter);
    m_barraDownload->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #2a2a2a; border: 1px solid #1E1E1E; border-radius: 3px; color: #E6E6E6; "
        "font: 8pt \"Segoe UI\"; text-align: center; }"
        "QProgressBar::chunk { border-radius: 3px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
        "stop:0 #1FB5E5, stop:1 #1188AD); }"));
    m_barraDownload->hide();
    linha->addWidget(m_barraDownload, 1);
    m_btnCancelarDownload = new QPushButton(QStringLiteral("\u2715"), pai);
    m_btnCancelarDownload->setObjectName(QStringLiteral("btnCancelarDownloadArquivos"));
    m_btnCancelarDownload->setFixedSize(20, 20);
    m_btnCancelarDownload->setCursor(Qt::PointingHandCursor);
    m_btnCancelarDownload->setToolTip(
        textoIdioma(QStringLiteral("Cancelar download"), QStringLiteral("Cancel download")));
    m_btnCancelarDownload->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2a2a2a; color: #E6E6E6; border: 1px solid #1E1E1E; border-radius: 3px; "
        "font: 9pt \"Segoe UI\"; padding: 0px; }QPushButton:hover { background: #c0392b; }"));
    m_btnCancelarDownload->hide();
    connect(m_btnCancelarDownload, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::cancelarDownloadArquivosPaciente);
    linha->addWidget(m_btnCancelarDownload);
    layout->addLayout(linha);
}

void CfrmProcessosWorkstation::cancelarDownloadArquivosPaciente() {
    confirmarCancelamentoDownload();
}

// True means that a cancel was requested; false means that nothing was being downloaded or that
// the user chose to go on.
bool CfrmProcessosWorkstation::confirmarCancelamentoDownload() {
    if (m_controleDownload.emAndamento.isEmpty()) return false;
    if (!perguntarSimNao(textoIdioma(QStringLiteral("Deseja cancelar o download?"),
                                     QStringLiteral("Do you want to cancel the download?")),
                         false, textoIdioma(QStringLiteral("Cancelar download"), QStringLiteral("Cancel download"))))
        return false;
    // Cleaning up is left to baixarArquivosPaciente, which looks at cancelamentoPedido once the
    // download call has returned.
    m_controleDownload.cancelar();
    return true;
}

// Returns no result: callers look for the local copies again afterwards. The outcome is shown in
// the status label, where a cancel takes precedence over a failure.
void CfrmProcessosWorkstation::baixarArquivosPaciente(const QVector<SArquivoNuvem>& arquivos) {
    // A call made while a download is running returns at once; going on would replace the control
    // object that download is using.
    if (m_downloadRodando) return;
    m_downloadRodando = true;
    GuardaOcupado ocupado(this);
    // A fresh object, so that a cancel requested in the previous run does not stop this one.
    m_controleDownload = ControleDownloadNuvem{};
    qint64 total = 0;
    // A negative size counts as zero instead of lowering the total: 100, -1 and 50 add up to 150.
    for (const SArquivoNuvem& a : arquivos) total += qMax<qint64>(0, a.tamanho);
    if (m_lblStatusArquivos) {
        m_lblStatusArquivos->setText(
            textoIdioma(QStringLiteral("Baixando arquivos..."), QStringLiteral("Downloading files...")));
        m_lblStatusArquivos->show();
    }
    // The callback holds its own guarded pointer, so a progress report is harmless after the bar
    // has been destroyed.
    QPointer<QProgressBar> barra = m_barraDownload;
    if (barra) {
        barra->setValue(0);
        barra->show();
    }
    if (m_btnCancelarDownload) m_btnCancelarDownload->show();
    m_controleDownload.progresso = [barra](int p) {
        if (barra) barra->setValue(p);
    };
    // Copied now, so the files are fetched and recorded under this appointment even if the current
    // one changes during the download.
    const QString uid = m_uidAtendimentoAtual;
    const QString raiz = pastaDicomPadrao();
    QStringList concluidos;
    // Mind the sense of the result: true means failure. The finished paths are collected in
    // concluidos, which the cancel branch needs.
    const bool falhou = baixarArquivosNuvem(arquivos, uid, raiz, total, &concluidos, m_controleDownload);
    const bool cancelado = m_controleDownload.cancelamentoPedido;
    m_controleDownload.progresso = nullptr;
    if (m_barraDownload) m_barraDownload->hide();
    if (m_btnCancelarDownload) m_btnCancelarDownload->hide();
    if (cancelado) {
        // Only what this run brought goes; what was here before stays.
        for (const QString& c : concluidos) QFile::remove(c);
        if (m_lblStatusArquivos) {
            m_lblStatusArquivos->setText(
                textoIdioma(QStringLiteral("Download cancelado."), QStringLiteral("Download canceled.")));
            m_lblStatusArquivos->show();
        }
    } else if (falhou) {
        // Unlike a cancel, a failure removes nothing here.
        if (m_lblStatusArquivos) {
            m_lblStatusArquivos->setText(
                textoIdioma(QStringLiteral("Falha ao baixar um ou mais arquivos. Tente novamente."),
                            QStringLiteral("Failed to download one or more files. Please try again.")));
            m_lblStatusArquivos->show();
        }
    } else if (m_lblStatusArquivos) {
        m_lblStatusArquivos->hide();
    }
    // Folders are recorded only after a complete run, and only when there is an appointment to
    // record them for.
    if (!cancelado && !falhou && !uid.isEmpty()) {
        QSet<QString> vistas;
        for (const SArquivoNuvem& a : arquivos) {
            // The first file of each folder speaks for the rest, so a folder is recorded once
            // however many files it has.
            if (a.pasta.isEmpty() || vistas.contains(a.pasta)) continue;
            vistas.insert(a.pasta);
            const QString destino = destinoArquivoNuvem(a, uid, raiz);
            const int corte = destino.lastIndexOf(QLatin1Char('/'));
            // Cuts the file name off: "C:/d/00/a.dcm" is recorded as "C:/d/00". A path with no
            // slash, or with its last one at the very start, is skipped.
            if (corte > 0) registrarVolumeLocal(uid, a.pasta, destino.left(corte));
        }
    }
    // Done while m_downloadRodando is still set, so nothing reached from the rebuild can begin
    // another download.
    renderizarCardsArquivosPaciente();
    m_downloadRodando = false;
}

// All or nothing: one missing copy gives an empty list, otherwise the paths come in the order of
// the input. An empty result therefore means "not complete", also for empty input.
QStringList CfrmProcessosWorkstation::copiasLocais(const QVector<SArquivoNuvem>& arquivos) const {
    QStringList r;
    for (const SArquivoNuvem& a : arquivos) {
        const QString c = localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos);
        if (c.isEmpty()) return {};
        r << c;
    }
    return r;
}

// Asks for more before the download than after it: the download is skipped only if every file is
// here, but afterwards the main file alone decides the result, even if a companion is missing.
bool CfrmProcessosWorkstation::garantirArquivosLocais(const SArquivoNuvem& arquivo,
                                                      const QVector<SArquivoNuvem>& companheiros) {
    QVector<SArquivoNuvem> todos{arquivo};
    todos += companheiros;
    if (!copiasLocais(todos).isEmpty()) {
        renderizarCardsArquivosPaciente();
        return true;
    }
    baixarArquivosPaciente(todos);
    return !localizarArquivoLocal(arquivo, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty();
}

// Picks the way to open a folder: "img" goes to the file browser, a folder without resolution
// variants is opened as a set, and otherwise one variant is opened.
void CfrmProcessosWorkstation::abrirPastaArquivos(const QString& pasta) {
    if (!m_retaguarda.formulario) return;
    const QVector<SArquivoNuvem> arquivos = filtrarArquivosPorPasta(m_arquivosPaciente, pasta);
    if (arquivos.isEmpty()) return;
    if (pasta == QLatin1String("img")) {
        if (copiasLocais(arquivos).isEmpty()) baixarArquivosPaciente(arquivos);
        // Checked again because the download may have been cancelled or have failed, in which case
        // nothing opens.
        if (!copiasLocais(arquivos).isEmpty()) abrirPastaImagensLocal(pasta, arquivos);
        return;
    }
    const SResolucoesArquivo r = separarResolucoes(arquivos);
    if (!r.algumaVariante()) {
        abrirConjuntoArquivos(arquivos);
        return;
    }
    // Takes the first variant present, in index order: with 1 and 2 present, 1 is opened. The
    // return follows either way, so a failed download does not fall back to the next variant.
    for (int i = 0; i < 3; ++i) {
        if (!r.presente[i]) continue;
        if (garantirArquivosLocais(r.variantes[i], r.outros)) abrirArquivoNoVisualizador(r.variantes[i]);
        return;
    }
}

// Opens the first processed volume with all the other files as companions; a set without one is
// opened through its folder.
void CfrmProcessosWorkstation::abrirConjuntoArquivos(const QVector<SArquivoNuvem>& arquivos) {
    int indice = -1;
    for (int i = 0; i < arquivos.size() && indice < 0; ++i)
        if (ehVolumeProcessado(arquivos[i].nome)) indice = i;
    if (indice < 0) {
        abrirArquivosNoVisualizador(arquivos);
        return;
    }
    // Removing the entry from a copy leaves indice valid for the original list. From a.dcm, b.dfx
    // and c.dquz, b.dfx is opened and the other two are companions.
    QVector<SArquivoNuvem> companheiros = arquivos;
    companheiros.remove(indice);
    abrirArquivoOuBaixar(arquivos[indice], companheiros);
}

void CfrmProcessosWorkstation::abrirArquivosNoVisualizador(const QVector<SArquivoNuvem>& arquivos) {
    // Tested before the download too, so that nothing is fetched when there is no main window to
    // show it.
    if (!dynamic_cast<IJanelaPrincipal*>(m_dono.data()) || arquivos.isEmpty()) return;
    if (copiasLocais(arquivos).isEmpty()) baixarArquivosPaciente(arquivos);
    const QStringList copias = copiasLocais(arquivos);
    if (copias.isEmpty()) return;
    // The folder of the first copy stands for the whole set, since the window is given one path.
    const QString pasta = QFileInfo(copias.first()).path();
    // The main window may have gone during the download.
    auto* janela = dynamic_cast<IJanelaPrincipal*>(m_dono.data());
    if (!janela || !QFileInfo(pasta).isDir()) return;
    janela->abrirG(pasta);
    concluirAberturaCaso(pasta);
}

// A main file that is already here is opened at once, without fetching missing companions; they
// are asked for only when the main file has to be downloaded.
void CfrmProcessosWorkstation::abrirArquivoOuBaixar(const SArquivoNuvem& arquivo,
                                                    const QVector<SArquivoNuvem>& companheiros) {
    if (!localizarArquivoLocal(arquivo, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty() ||
        garantirArquivosLocais(arquivo, companheiros))
        abrirArquivoNoVisualizador(arquivo);
}

void CfrmProcessosWorkstation::abrirArquivoNoVisualizador(const SArquivoNuvem& arquivo) {
    const QString local = localizarArquivoLocal(arquivo, m_uidAtendimentoAtual, m_pastaLocalArquivos);
    auto* janela = dynamic_cast<IJanelaPrincipal*>(m_dono.data());
    if (local.isEmpty() || !janela) return;
    janela->abrirG(local);
    concluirAberturaCaso(local);
}

// Opens the folder holding the first file's copy, and does nothing if that copy is missing.
void CfrmProcessosWorkstation::abrirPastaImagensLocal(const QString& pasta, const QVector<SArquivoNuvem>& arquivos) {
    if (pasta != QLatin1String("img") || arquivos.isEmpty()) return;
    const QString local = localizarArquivoLocal(arquivos.first(), m_uidAtendimentoAtual, m_pastaLocalArquivos);
    if (!local.isEmpty()) abrirUrlDesktop(QUrl::fromLocalFile(QFileInfo(local).path()));
}

// Links the opened study to the current appointment. It is called after every abrirG here and
// finds out for itself whether that opening took effect.
void CfrmProcessosWorkstation::concluirAberturaCaso(const QString& aberto) {
    auto* janela = dynamic_cast<IJanelaPrincipal*>(m_dono.data());
    if (!janela || !janela->temEstudoAberto()) return;
    // Only the study just opened is this appointment's: an opening that was
    // given up leaves another study on screen, maybe another patient's.
    const QString pastaEstudo = janela->pastaEstudoAberto();
    const QFileInfo info(aberto);
    // The path may be a folder or a file, and for a file its folder is expected: "C:/d/00/a.dfx"
    // must have opened "C:/d/00".
    const QString esperada = pastaLimpa(info.isDir() ? aberto : info.path());
    if (pastaEstudo.isEmpty() || pastaLimpa(pastaEstudo) != esperada) return;
    // Without an editable record or a positive sequence number nothing is written, but the steps
    // after this block still run.
    if (RegistroCaso* caso = janela->casoAbertoEditavel(); caso && m_seqAtendAtual > 0) {
        caso->seqAtend = m_seqAtendAtual;
        copiarCampo(caso->idclinica, sizeof caso->idclinica, QByteArray::number(m_idClinicaAtual).left(8));
        copiarCampo(caso->uuid, sizeof caso->uuid, m_uidAtendimentoAtual.toLatin1().left(39));
        // The fields were changed directly through the pointer, so the window is told of the
        // change before it is asked to save.
        janela->marcarEstudoAlterado();
        // A failed save leads to a warning and no more: the case stays open and is still
        // remembered below.
        if (!janela->salvar())
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("O caso foi aberto, mas o vínculo com o atendimento não foi "
                                                    "gravado."),
                                     QStringLiteral("The case was opened, but its link to the appointment was not "
                                                    "saved.")));
    }
    // executarEnvioParaCloud compares this with the appointment on screen before it offers to send
    // the case there.
    m_uidUltimoCasoAberto = m_uidAtendimentoAtual;
    if (janela->temEstudoAberto() && !janela->pastaEstudoAberto().isEmpty())
        registrarVolumeLocal(m_uidAtendimentoAtual, QStringLiteral("00"), janela->pastaEstudoAberto());
    trazerParaFrente(janela->widgetJanelaPrincipal());
}

// The window's save command, its named pane pictures, the camera sound of a
// capture, a curve saved as a named vector or as a template, and the close
// of the window with the question to save a changed study.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/MotivoGravacao.h"
#include "app/Traducao.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/LinhaEstado.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CfrmSalvarTemplate.h"
#include "platform/NomesSeguros.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/ListaVetores.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/ImportacaoDicom.h"

#include <QAudioDeviceInfo>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QUrl>

bool QUZ3dView::salvar() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return false;
    if (estudo->naoConvertido) {
        // Read straight from DICOM, the case has no folder nor volume of its
        // own yet: both are made first, so that what is saved next can be
        // opened again (a save that wrote nothing would lose the work).
        QString erro;
        if (!gravarVolumeCaso(*estudo, &erro)) {
            gravarLog(QStringLiteral("Case volume not saved: %1").arg(erro));
            mostrarAviso(CInteracaoUsuario::Icone::Critico,
                         textoIdioma(QStringLiteral("Erro ao salvar! O volume do caso não foi gravado em\n%1\n%2"),
                                     QStringLiteral("Error while saving! The case volume was not written to\n%1\n%2"))
                             .arg(QDir::toNativeSeparators(estudo->pastaCaso), erro),
                         textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
            return false;
        }
    }
    // The canal panel saves its canals first; a canal not written leaves
    // the save incomplete, and the project files are written all the same.
    const bool canais = !m_canal || m_canal->salvarCanais();
    if (!canais) gravarLog(QStringLiteral("The canals were not saved"));
    const bool projeto = estudo->salvarProjeto();
    // A failed file was named to the user with its reason; a whole save
    // says where it went, since it opens no window of its own.
    if (canais && projeto)
        mostrarNaLinhaEstado(this, textoIdioma(QStringLiteral("Caso salvo em %1"), QStringLiteral("Case saved in %1"))
                                       .arg(QDir::toNativeSeparators(estudo->pastaCaso)));
    else if (!canais)
        mostrarNaLinhaEstado(this, textoIdioma(QStringLiteral("Os canais não foram salvos"),
                                               QStringLiteral("The canals were not saved")));
    return canais && projeto;
}

namespace {

/// The study's current polyline: the selected element when it is a curve,
/// else the curve added last; null when there is none.
const CAtor* polilinhaAtual(const CVolumeCTR& estudo) {
    if (!estudo.elementos) return nullptr;
    const CAtor* a = estudo.elementos->elemento(estudo.elementoSelecionado);
    if (a && a->curva) return a;
    a = estudo.elementos->ultimo;
    return a && a->curva ? a : nullptr;
}

}  // namespace

void QUZ3dView::salvarVetorComo() {
    CVolumeCTR* estudo = this->estudo();
    const CAtor* curva = estudo ? polilinhaAtual(*estudo) : nullptr;
    if (!curva || !m_dados) return;
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = QStringLiteral("Vectors");
    pedido.rotulo = QStringLiteral("Nome :");
    QString nome;
    if (!pedirTextoUsuario(pedido, nome) || nome.trimmed().isEmpty()) return;
    // A vector record keeps the curve's style (colour and thickness): its
    // file has no room for points. The file name is made safe from the name.
    CVetor vetor;
    vetor.setNome(nome.trimmed());
    vetor.cor = curva->cor & 0xFFFFFF;
    vetor.espessura = curva->espessura;
    const QString arquivo = nomeArquivoVetor(vetor.nome, QStringLiteral("vec"));
    if (!gravarArquivoVetor(arquivo, vetor, true)) {
        mostrarAviso(
            CInteracaoUsuario::Icone::Critico,
            textoIdioma(QStringLiteral("Vetor nao gravado: %1"), QStringLiteral("Vector not written: %1")).arg(arquivo),
            pedido.titulo);
        return;
    }
    std::vector<CVetor>& lista = *m_dados->vetores();
    for (auto it = lista.begin(); it != lista.end();) it = it->nome == vetor.nome ? lista.erase(it) : it + 1;
    lista.push_back(vetor);
}

void QUZ3dView::salvarComoTemplate() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->elementos) return;
    const int indice = ui->widElementos->linhaAtual();
    const CAtor* a = estudo->elementos->elemento(indice);
    // Any element with a control set: the wizard itself tells the user
    // when it has no legs.
    if (!a || !a->curva) return;
    CfrmSalvarTemplate assistente(this);
    assistente.indiceElemento = indice;
    assistente.setControlador(estudo);
    executarDialogo(&assistente);
}

bool QUZ3dView::tocarSomCamera() {
    const QString arquivo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("camera.wav"));
    if (!QFileInfo::exists(arquivo)) return false;
    // Without a sound output (a machine without one, a remote session) the
    // capture goes on in silence.
    if (QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty()) return false;
    if (!m_somCamera) {
        m_somCamera = new QSoundEffect(this);
        m_somCamera->setSource(QUrl::fromLocalFile(arquivo));
    }
    m_somCamera->play();
    return true;
}

void QUZ3dView::salvarImg(QString nomeImg, int q) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    // The pane name becomes part of a file name: one safe component only.
    const QString nome = QStringLiteral("%1_%2.jpg")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HHmmss")),
                                  ozra::plataforma::nomeArquivoSeguro(nomeImg));
    const QString caminho = QDir(pasta).filePath(nome);
    // The joint layout's panoramic writes its two blocks under other names
    // (which the capture hands the gallery itself): the gallery takes only
    // a file that is there.
    if (estudo->capturarImagem3d(caminho, q, 2, false)) {
        if (QFileInfo::exists(caminho)) {
            ui->widGaleria->adicionarImagem(caminho);
            mostrarNaLinhaEstado(
                this, textoIdioma(QStringLiteral("Imagem gravada em %1"), QStringLiteral("Picture saved in %1"))
                          .arg(QDir::toNativeSeparators(caminho)));
        }
    } else {
        const QString motivo = motivoFalhaGravacao(caminho);
        gravarLog(QStringLiteral("Pane picture not written: %1 %2").arg(caminho, motivo));
        mostrarAviso(
            CInteracaoUsuario::Icone::Critico,
            textoIdioma(QStringLiteral("A imagem não foi gravada: %1"), QStringLiteral("The picture was not saved: %1"))
                    .arg(QDir::toNativeSeparators(caminho)) +
                (motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo));
    }
}

void QUZ3dView::closeEvent(QCloseEvent* e) {
    fecharWorkstationSemRetorno();
    // A report editor that refuses (it asks its own question) keeps the
    // window open.
    if (!ReportEditorWindow::closeAllEditors()) {
        e->ignore();
        return;
    }
    CVolumeCTR* estudo = this->estudo();
    if (estudo && estudo->alterado) {
        bool salvarAgora = configuracaoGlobal()->valor(QStringLiteral("AutoSave")) == QLatin1String("S");
        if (!salvarAgora) {
            CInteracaoUsuario::Mensagem m;
            m.icone = CInteracaoUsuario::Icone::Pergunta;
            m.titulo = QGuiApplication::applicationDisplayName();
            m.texto = textoIdioma(QStringLiteral("Salvar dados?\n"), QStringLiteral("Save project?\n"));
            m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
            m.padrao = CInteracaoUsuario::Sim;
            const int r = mostrarMensagem(m);
            if (r == CInteracaoUsuario::Cancelar) {
                e->ignore();
                return;
            }
            salvarAgora = r == CInteracaoUsuario::Sim;
        }
        // A save that did not write the whole case (the user was told which
        // files) keeps the window, and the changes, open.
        if (salvarAgora && !salvar()) {
            e->ignore();
            return;
        }
    }
    fecharWorkstation();
    const QRect g = geometry();
    configuracaoGlobal()->salvarJanela(QStringLiteral("principal"), g.x(), g.y(), g.width(), g.height());
    if (m_tray) m_tray->hide();
    QMainWindow::closeEvent(e);
}

// The pane's plain and high-resolution saves and its window capture: the
// picture in the study's picture folder under a free name built from the
// prefix and the pane's tags, its capture state file beside it, and the
// plan entry of a save.
#include "mainwindow/ui/CFormBuilder.h"

#include "app/Lados.h"
#include "app/Traducao.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/IEventListener.h"
#include "mainwindow/ui/Despachante.h"
#include "platform/NomesSeguros.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/GravacaoEstadoCaptura.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace {
constexpr int kEscalaNormal = 2;
constexpr int kEscalaAlta = 4;

/// Outside text (the typed prefix, a combo text) as one file name part.
QString parteSegura(const QString& texto) {
    return ozra::plataforma::nomeArquivoSeguro(texto.trimmed());
}
/// A capture that wrote nothing says so, with the file it meant to write.
void avisarNaoGravada(CVolumeCTR* estudo, const QString& caminho) {
    if (!estudo->listener) return;
    estudo->listener->showMessage(
        textoIdioma(QStringLiteral("A imagem não foi gravada: %0"), QStringLiteral("The picture was not saved: %0")),
        QStringLiteral("msg.capturanaogravada"), caminho);
}
}  // namespace

void CFormBuilder::salvar(bool hd, bool semRecortar, QString quid) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || m_lado == kLadoGaleria) return;
    renderJan();
    const bool fatia = ladoCortePrincipal(m_lado);
    // A slice pane saved while another one is sliced would come out cut.
    if (fatia && !hd && estudo->fatiaRecorte != 0 && estudo->fatiaRecorte != m_lado) {
        if (estudo->listener)
            estudo->listener->showMessage(textoIdioma(QStringLiteral("No Modo fatiado a imagem pode sair cortada"),
                                                      QStringLiteral("Using sliced mode the image could be cropped!")),
                                          QStringLiteral("ltr.modofatiadocortada"), QString());
        return;
    }
    const QString origem = sender() ? sender()->objectName() : QString();
    if (cmbPrefixo) m_prefixo = cmbPrefixo->currentText();
    if (hd || origem == QLatin1String("btnPrintScreen")) {
        printScreen(origem == QLatin1String("btnPrintScreen"), semRecortar, quid);
        return;
    }
    // The print, video and page-series captures are not built yet: those
    // commands write nothing rather than a picture that is not what they
    // promise.
    if (origem == QLatin1String("btnImprimir") || origem == QLatin1String("btnSalvaVideo") || m_lado == kLadoPan ||
        m_lado == kLadoPan2 || m_lado == kLadoCortes)
        return;
    salvarCaptura(m_prefixo, m_lado, origem == QLatin1String("btnSalvarHD") ? kEscalaAlta : kEscalaNormal,
                  !origem.isEmpty());
}

void CFormBuilder::printScreen(bool blnAddGaleria, bool semRecortar, QString quid) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || m_lado == kLadoGaleria) return;
    renderJan();
    // The 3D view's window, or the slice view's; the panoramic and
    // cross-section page walks are not built, so those panes write nothing.
    vtkRenderer* renderizador = nullptr;
    if (m_lado == kLado3d && estudo->volume3d) {
        renderizador = estudo->volume3d->renderizador;
    } else if (ladoCortePrincipal(m_lado) && estudo->cortes) {
        if (CCorte2d* c = estudo->cortes->buscarCorte(m_lado)) renderizador = c->renderer;
    }
    vtkRenderWindow* janela = renderizador ? renderizador->GetRenderWindow() : nullptr;
    if (!janela || !estudo->volume3d) return;

    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    QString tags = parteSegura(quid + m_prefixo);
    if (ladoCortePrincipal(m_lado))
        tags += QStringLiteral("_1x1_") + parteSegura(cmbTamanhos ? cmbTamanhos->currentText() : QString()) +
                QStringLiteral("_1");
    QString caminho;
    for (int n = 1;; ++n) {
        caminho = QDir(pasta).filePath(QStringLiteral("%1_%2.jpg").arg(tags).arg(n));
        if (!QFileInfo::exists(caminho)) break;
    }
    ultimaCaptura = caminho;

    // The reference lines' grab circles stay out of the picture.
    const int alcas = ocultarAlcasOverlay();
    setOcultarAlcasOverlay(1);
    janela->Render();
    const bool gravado =
        estudo->volume3d->capturarJanela(caminho, m_lado, renderizador, janela, 96, blnAddGaleria, semRecortar) &&
        QFileInfo(caminho).isFile();
    if (gravado)
        gravarEstadoCaptura(estudo, caminho, m_lado);
    else
        avisarNaoGravada(estudo, caminho);
    setOcultarAlcasOverlay(alcas);
    janela->Render();
}

QString CFormBuilder::salvarCaptura(const QString& nome, int lado, int escala, bool registrarPlano) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo) return {};
    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);

    QString layout, tamanho, passo;
    if (ladoCortePrincipal(lado)) {
        layout = QStringLiteral("_1x1");
        tamanho = QLatin1Char('_') + parteSegura(cmbTamanhos ? cmbTamanhos->currentText() : QString());
        passo = QStringLiteral("_1");
    }
    const QString prefixo = parteSegura(nome);
    const QString tags = prefixo + layout + tamanho + passo;
    QString caminho;
    for (int n = 1;; ++n) {
        caminho = QDir(pasta).filePath(QStringLiteral("%1_%2.jpg").arg(tags).arg(n));
        if (!QFileInfo::exists(caminho)) break;
    }
    const bool gravado = estudo->capturarImagem3d(caminho, lado, escala, false) && QFileInfo(caminho).isFile();
    if (!gravado) {
        avisarNaoGravada(estudo, caminho);
        return {};
    }
    gravarEstadoCaptura(estudo, caminho, lado);
    ultimaCaptura = caminho;
    if (registrarPlano && estudo->tipoEstudo == 0) estudo->adicionarFaseCaptura(tags + QStringLiteral(".jpg"));
    return caminho;
}

// The pane's plain and high-resolution saves: the picture in the study's
// picture folder under a free name built from the prefix and the pane's
// tags, its capture state file beside it, and the plan entry.
#include "mainwindow/ui/CFormBuilder.h"

#include "app/Lados.h"
#include "app/Traducao.h"
#include "mainwindow/IEventListener.h"
#include "mainwindow/ui/Despachante.h"
#include "platform/NomesSeguros.h"
#include "volume/CVolumeCTR.h"
#include "volume/GravacaoEstadoCaptura.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kEscalaNormal = 2;
constexpr int kEscalaAlta = 4;

/// Outside text (the typed prefix, a combo text) as one file name part.
QString parteSegura(const QString& texto) {
    return ozra::plataforma::nomeArquivoSeguro(texto.trimmed());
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
    // The print, window, video and page-series captures are not built yet:
    // those commands write nothing rather than a picture that is not what
    // they promise.
    if (hd || origem == QLatin1String("btnPrintScreen") || origem == QLatin1String("btnImprimir") ||
        origem == QLatin1String("btnSalvaVideo") || m_lado == kLadoPan || m_lado == kLadoPan2 ||
        m_lado == kLadoCortes) {
        Q_UNUSED(semRecortar);
        Q_UNUSED(quid);
        return;
    }
    if (cmbPrefixo) m_prefixo = cmbPrefixo->currentText();
    salvarCaptura(m_prefixo, m_lado, origem == QLatin1String("btnSalvarHD") ? kEscalaAlta : kEscalaNormal,
                  !origem.isEmpty());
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
        if (estudo->listener)
            estudo->listener->showMessage(textoIdioma(QStringLiteral("A imagem não foi gravada: %0"),
                                                      QStringLiteral("The picture was not saved: %0")),
                                          QStringLiteral("msg.capturanaogravada"), caminho);
        return {};
    }
    gravarEstadoCaptura(estudo, caminho, lado);
    ultimaCaptura = caminho;
    if (registrarPlano && estudo->tipoEstudo == 0) estudo->adicionarFaseCaptura(tags + QStringLiteral(".jpg"));
    return caminho;
}

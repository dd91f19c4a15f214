// The choice of the analyses to work on: the presentations checked in the
// dialog decide the landmarks to mark and can ask for the analysis
// documents.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "captures/LayoutRelatorioAnalise.h"
#include "mainwindow/ui/CDialogSelecionarAnalises.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CFiltros3dWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CModeloLista.h"
#include "stores/CPontosPST.h"
#include "stores/CSlidePST.h"
#include "stores/Slide.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <QProgressDialog>

#include <memory>

// Nothing in the study changes until the dialog is accepted; then the chosen names are stored and,
// if asked for, the documents are generated. The landmark list is rebuilt in two passes: first the
// ids needed by the slides are gathered, then each id is resolved against the case, which may gain
// copies from the catalogue. The slice views' definition counters and the landmark panel are
// refreshed last, because both depend on the finished list.
void QUZ3dView::selecionarAnalisesPontos() {
    logRecebido("selecionarAnalisesPontos");
    CVolumeCTR* e = estudo();
    if (!e || !e->dados || !e->idsPontosAnalises) return;
    CBuildPST* dados = e->dados;
    CDialogSelecionarAnalises dialogo(e->analisesSelecionadas, dados->relatorios(), this);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;

    ui->tabWidget->setCurrentWidget(ui->tabFiltros3d);
    ui->widFiltros3d->abrirAcordeon(false, false, true);
    e->analisesSelecionadas = dialogo.analisesSelecionadas();
    const QStringList& nomes = e->analisesSelecionadas;
    const bool grafico = dialogo.temAvaliacoesGrafico();
    const bool fatores = dialogo.temAvaliacoesFator();
    if (dialogo.gerar() && (grafico || fatores)) {
        // A range of 0 to 0 shows a busy bar instead of a percentage, and the null cancel text
        // leaves out the cancel button.
        QProgressDialog progresso(textoIdioma(QStringLiteral("Aguarde..."), QStringLiteral("Please wait...")),
                                  QString(), 0, 0, this);
        progresso.setObjectName(QStringLiteral("dlgAguardeAnalises"));
        progresso.setWindowModality(Qt::WindowModal);
        progresso.setMinimumDuration(0);
        progresso.show();
        LayoutRelatorioAnalise construtor(e);
        if (dialogo.gerarPdf())
            construtor.gerarPdf(nomes, grafico, fatores);
        else
            construtor.gerarDocumentos(nomes, grafico, fatores);
        progresso.close();
    }

    // The landmarks the chosen presentations' evaluations need, each once.
    e->idsPontosAnalises->clear();
    // Ids keep the order in which they are first met: slides needing 5, 8 and then 8, 3 give 5, 8,
    // 3.
    QList<int> necessarios;
    for (const QString& nome : nomes) {
        ApresentacaoLida slides;
        slides.carregar(nome);
        for (const Slide* s : slides.lista) {
            if (!s) continue;
            for (int id : slides.pontosNecessarios(s->id, dados->relatorios(), dados->fatores()))
                if (!necessarios.contains(id)) necessarios << id;
        }
    }
    CPontosPST* caso = dados->pontosCaso();
    bool copiou = false;
    for (int id : necessarios) {
        const Ponto* p = buscarPorId(*caso, id);
        if (!p) {
            // A catalogue landmark joins the case; a calculated one is never marked.
            const Ponto* definicao = buscarPorId(*dados->pontos(), id);
            if (!definicao || definicao->tipoCalculo >= 1) continue;
            // The case gets its own record, so marking the landmark does not write into the
            // catalogue. After release() the list holds the same pointer, so p stays valid for the
            // check below.
            auto copia = std::make_unique<Ponto>(*definicao);
            p = copia.get();
            caso->lista << copia.release();
            copiou = true;
        }
        // This test is still needed after the one above, because a landmark found directly in the
        // case may be a calculated one.
        if (p->tipoCalculo < 1) e->idsPontosAnalises->append(id);
    }
    if (copiou) {
        caso->ordenar();
        reiniciarModelo(*caso);
    }
    e->atualizarPontosNecessarios();
    // The total must be read after the copies have joined the case. The search for the next
    // pending landmark starts again from index 0.
    if (CCortesMPR* cortes = e->cortes) {
        cortes->indicePontoDefinicao = 0;
        cortes->pontoAtual = 0;
        cortes->totalPontosDefinicao = static_cast<int>(caso->lista.size());
        cortes->proximoPontoPendente();
    }
    ui->widFiltros3d->atualizarPontos();
    ui->widFiltros3d->repintarPontos();
    if (e->cortes) e->cortes->renderizarCortes();
    if (!nomes.isEmpty()) setFerramenta(QStringLiteral("btnPontos"));
}

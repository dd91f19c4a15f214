// The guided implant-guide flow's step machine: the window decides the
// step, prepares the guide panel for it, marks its checklist and answers
// its signals; the panel only shows and reports.

#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "panels/CElementosWidget.h"
#include "planning/CDlgImportaImplante.h"
#include "planning/GuideCropWidget.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/PosicaoDente.h"

#include <QDialog>
#include <QToolButton>

namespace {

/// The window's steps (the panel numbers them one less).
constexpr int kEtapaArcada = 1, kEtapaModo = 2, kEtapaDentes = 3, kEtapaImportacao = 4, kEtapaRecorte = 5,
              kEtapaImplante = 6;
constexpr int kModoAutomatico = 1, kModoManual = 2;
constexpr int kArcadaSuperior = 1, kArcadaInferior = 2, kArcadaAmbas = 3;
/// Checklist states.
constexpr int kPendente = 0, kAtual = 1, kConcluida = 2;

/// "Dente %1" of the FDI numbers of one arch: upper 11-18 then 21-28,
/// lower 31-38 then 41-48, both the upper list and then the lower one.
QStringList dentesManuais(int arcada) {
    QStringList rotulos;
    auto quadrantes = [&rotulos](int a, int b) {
        for (int q : {a, b})
            for (int d = 1; d <= 8; ++d)
                rotulos << textoIdioma(QStringLiteral("Dente %1"), QStringLiteral("Tooth %1")).arg(q * 10 + d);
    };
    if (arcada == kArcadaSuperior || arcada == kArcadaAmbas) quadrantes(1, 2);
    if (arcada == kArcadaInferior || arcada == kArcadaAmbas) quadrantes(3, 4);
    return rotulos;
}

/// The placed objects (kind 16) of the study's scene.
QList<int> objetosColocados(const CVolumeCTR* estudo) {
    QList<int> indices;
    if (!estudo || !estudo->elementos) return indices;
    const QList<CAtor*>& lista = estudo->elementos->elementos;
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i) && lista.at(i)->tipo == kTipoAtorObjeto) indices << i;
    return indices;
}

/// The placed objects out of the views. Only when there are any: the
/// removal also drops the study's selection, which must not take the
/// implant just placed by the last step.
void removerObjetosColocados(CVolumeCTR* estudo) {
    if (!objetosColocados(estudo).isEmpty()) estudo->limparObjetos();
}

void renderizarEstudo(CVolumeCTR* estudo) {
    if (estudo) estudo->renderizarVistas();
}

}  // namespace

void QUZ3dView::iniciarFluxoImplanteGuiado() {
    if (!m_guia || !this->estudo()) return;
    m_fluxoGuia = FluxoGuia{};
    m_fluxoGuia.ativo = true;
    m_fluxoGuia.etapa = kEtapaArcada;
    // The implant button shows the flow it started while it runs.
    if (QToolButton* b = ui->widElementos->botaoAdicionarImplante()) b->setChecked(true);
    ui->widElementos->ocultarSecoesParaGuia(true);
    configurarEtapaArcadaGuia();
}

void QUZ3dView::configurarEtapaGuia(int etapa) {
    if (!m_guia) return;
    m_fluxoGuia.etapa = etapa;
    setDisposicao(0);
    switch (etapa) {
        case kEtapaArcada:
            m_guia->prepararEtapaArcada();
            m_guia->setArcada(m_fluxoGuia.arcada);
            break;
        case kEtapaModo:
            m_guia->prepararEtapaModoSelecao();
            m_guia->setModoSelecao(m_fluxoGuia.modo);
            break;
        case kEtapaDentes: {
            QStringList rotulos;
            if (m_fluxoGuia.modo == kModoManual) {
                rotulos = dentesManuais(m_fluxoGuia.arcada);
            } else if (m_fluxoGuia.modo == kModoAutomatico) {
                const CVolumeCTR* estudo = this->estudo();
                for (int i : objetosColocados(estudo)) rotulos << estudo->elementos->elementos.at(i)->nome;
            }
            m_guia->prepararEtapaDentes(rotulos);
            break;
        }
        case kEtapaImportacao: m_guia->prepararEtapaImportacao(); break;
        case kEtapaRecorte: m_guia->prepararEtapaRecorte(); break;
        case kEtapaImplante: m_guia->prepararEtapaImplante(); break;
        default: return;
    }
    // Passed steps done and clickable, this one current, later ones locked.
    for (int i = 0; i < 6; ++i) {
        const int passo = i + 1;
        m_guia->setEstadoEtapa(i, passo < etapa ? kConcluida : passo == etapa ? kAtual : kPendente, passo <= etapa);
    }
    m_guia->atualizarEstiloChecklist(etapa - 1);
    m_guia->mostrarEtapaGuia();
    if (etapa == kEtapaRecorte) {
        // The crop box shows on the slice views until "Recortar" keeps it.
        if (CVolumeCTR* estudo = this->estudo()) {
            estudo->setRecorte(true);
            renderizarEstudo(estudo);
        }
    }
}

void QUZ3dView::configurarEtapaArcadaGuia() {
    configurarEtapaGuia(kEtapaArcada);
}

void QUZ3dView::configurarEtapaModoSelecaoGuia() {
    configurarEtapaGuia(kEtapaModo);
}

void QUZ3dView::configurarEtapaDentesGuia() {
    configurarEtapaGuia(kEtapaDentes);
}

void QUZ3dView::configurarEtapaImportacaoGuia() {
    configurarEtapaGuia(kEtapaImportacao);
}

void QUZ3dView::configurarEtapaRecorteGuia() {
    configurarEtapaGuia(kEtapaRecorte);
}

void QUZ3dView::configurarEtapaImplanteGuia() {
    configurarEtapaGuia(kEtapaImplante);
}

void QUZ3dView::avancarFluxoGuia() {
    if (!m_guia || !m_fluxoGuia.ativo) return;
    CVolumeCTR* estudo = this->estudo();
    switch (m_fluxoGuia.etapa) {
        case kEtapaArcada:
            if (m_fluxoGuia.arcada > 0) configurarEtapaModoSelecaoGuia();
            return;
        case kEtapaModo:
            if (m_fluxoGuia.modo == 0) return;
            m_fluxoGuia.dente = 0;
            if (m_fluxoGuia.modo == kModoManual) {
                configurarEtapaDentesGuia();
                return;
            }
            // The automatic mode needs the study's teeth segmented.
            if (estudo && estudo->segmentarDentes()) {
                configurarEtapaDentesGuia();
                return;
            }
            m_guia->setBotaoPrincipalHabilitado(false);
            return;
        case kEtapaDentes:
            if (m_fluxoGuia.dente > 0) configurarEtapaImportacaoGuia();
            return;
        case kEtapaImportacao: {
            const QString arquivo = m_guia->arquivoGuia();
            if (arquivo.isEmpty()) return;
            const int antes = estudo && estudo->elementos ? estudo->elementos->elementos.size() : 0;
            adicionarModeloArquivo(arquivo, 0, QStringLiteral("Guia"));
            // The model the import added becomes the study's guide mesh.
            if (estudo && estudo->elementos && estudo->elementos->elementos.size() > antes)
                estudo->marcarGuia(estudo->elementos->elementos.size() - 1, true);
            configurarEtapaRecorteGuia();
            return;
        }
        case kEtapaRecorte:
            if (estudo) {
                if (estudo->volume3d) estudo->volume3d->aplicarRecorteVolume();
                estudo->setRecorte(false);
                renderizarEstudo(estudo);
            }
            configurarEtapaImplanteGuia();
            return;
        case kEtapaImplante: break;
        default: return;
    }
    // The implant library, on its last folder or the study's image folder;
    // the chosen implant goes into the study, then the flow ends, accepted
    // or not.
    CDlgImportaImplante dialogo(this);
    dialogo.carregarPastaInicial(estudo && !estudo->pastaEstudo.isEmpty() ? pastaImagensEstudo(*estudo) : QString());
    if (executarDialogo(&dialogo) == QDialog::Accepted && estudo && !dialogo.arquivoSelecionado().isEmpty()) {
        const QString arquivo = dialogo.arquivoSelecionado();
        const int selecionado = estudo->elementoSelecionado;
        const CAtor* atual = estudo->elementos ? estudo->elementos->elemento(selecionado) : nullptr;
        if (dialogo.modoSubstituir() && atual && atual->tipo == kTipoAtorCaixa) {
            estudo->substituirImplante(selecionado, arquivo);
        } else {
            // A new implant stands at the chosen tooth: the slices cross
            // there first (the implant takes the crossing), so every pane
            // that shows that place shows the implant; its apex then points
            // into that tooth's jaw.
            double dente[3];
            if (estudo->cortes && m_fluxoGuia.dente > 0 && posicaoDente(*estudo, m_fluxoGuia.dente, dente)) {
                estudo->cortes->moverCortes(dente[0], dente[1], dente[2]);
                for (CCorte2d* v : {estudo->cortes->axial, estudo->cortes->coronal, estudo->cortes->sagital})
                    if (v) v->centralizarNoCruzamento();
            }
            double apical[3];
            if (CAtor* novo = estudo->importarImplante(arquivo);
                novo && direcaoApicalDente(*estudo, m_fluxoGuia.dente, apical))
                estudo->orientarImplante(static_cast<int>(estudo->elementos->elementos.indexOf(novo)), apical);
        }
    }
    concluirFluxoGuia();
}

void QUZ3dView::confirmarRecorteGuia() {
    avancarFluxoGuia();
}

void QUZ3dView::concluirFluxoGuia() {
    if (CVolumeCTR* estudo = this->estudo()) {
        estudo->setRecorte(false);
        removerObjetosColocados(estudo);
    }
    m_fluxoGuia = FluxoGuia{};
    if (m_guia) m_guia->ocultarEtapaGuia();
    ui->widElementos->ocultarSecoesParaGuia(false);
    if (QToolButton* b = ui->widElementos->botaoAdicionarImplante()) b->setChecked(false);
    atualizarControles();
}

void QUZ3dView::cancelarRecorteGuia() {
    concluirFluxoGuia();
}

void QUZ3dView::selecionarArcadaGuia(int arcada) {
    if (!m_guia || !m_fluxoGuia.ativo) return;
    m_fluxoGuia.arcada = arcada;
    m_guia->setArcada(arcada);
}

void QUZ3dView::selecionarModoSelecaoGuia(int modo) {
    if (!m_guia || !m_fluxoGuia.ativo) return;
    m_fluxoGuia.modo = modo;
    m_guia->setModoSelecao(modo);
}

void QUZ3dView::selecionarDenteGuia(int fdiLabel) {
    if (!m_guia || !m_fluxoGuia.ativo) return;
    CVolumeCTR* estudo = this->estudo();
    if (m_fluxoGuia.modo == kModoAutomatico && !estudo) return;
    m_fluxoGuia.dente = fdiLabel;
    if (m_fluxoGuia.modo == kModoAutomatico) {
        const QString nome = QStringLiteral("Dente %1").arg(fdiLabel);
        for (int i : objetosColocados(estudo))
            if (estudo->elementos->elementos.at(i)->nome.compare(nome, Qt::CaseInsensitive) == 0) {
                estudo->selecionarObjeto(i, false);
                break;
            }
    }
    m_guia->selecionarDente(fdiLabel);
}

void QUZ3dView::selecionarArquivoGuia() {
    if (!m_guia) return;
    m_guia->procurarArquivoGuia();
    if (m_fluxoGuia.etapa == kEtapaImportacao) m_guia->setBotaoPrincipalHabilitado(!m_guia->arquivoGuia().isEmpty());
}

void QUZ3dView::selecionarEtapaChecklistGuia(int etapa) {
    if (!m_guia || !m_fluxoGuia.ativo || etapa < 0 || etapa > 5) return;
    const int passo = etapa + 1;
    CVolumeCTR* estudo = this->estudo();
    if (passo > m_fluxoGuia.etapa) return;
    switch (passo) {
        case kEtapaArcada:
            m_fluxoGuia.dente = 0;
            m_fluxoGuia.modo = 0;
            if (estudo) removerObjetosColocados(estudo);
            configurarEtapaArcadaGuia();
            return;
        case kEtapaModo:
            m_fluxoGuia.dente = 0;
            if (estudo) removerObjetosColocados(estudo);
            configurarEtapaModoSelecaoGuia();
            return;
        case kEtapaDentes:
            if (m_fluxoGuia.modo == kModoAutomatico) {
                if (!estudo) break;
                if (!objetosColocados(estudo).isEmpty() || estudo->segmentarDentes()) configurarEtapaDentesGuia();
                break;
            }
            configurarEtapaDentesGuia();
            return;
        case kEtapaImportacao:
            if (estudo) estudo->setRecorte(false);
            configurarEtapaImportacaoGuia();
            return;
        default: configurarEtapaGuia(passo); return;
    }
    // Not gone back: the click toggled the entry's box; its marking stands again.
    m_guia->setEstadoEtapa(etapa, passo < m_fluxoGuia.etapa ? kConcluida : kAtual, true);
}

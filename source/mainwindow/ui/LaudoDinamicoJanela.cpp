/*
 * Gives the dynamic report form its access to the study open in a window, through an adapter that
 * passes each request on to that study. The adapter holds the window and not the study: each call
 * asks for the study again, and without one it does nothing or returns null or an empty text.
 * Removing drawings and points is where it does work of its own, as it deletes the objects and
 * then corrects the selections that referred to them.
 */
#include "mainwindow/ui/LaudoDinamicoJanela.h"

#include "app/CPosicao.h"
#include "app/ListasPontos.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CDesenho.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "volume/CVolumeCTR.h"

#include <QFileInfo>
#include <QPointer>

namespace {

class VistasLaudoJanela : public VistasLaudo {
public:
    explicit VistasLaudoJanela(QUZ3dView* janela) : m_janela(janela) {}

    CFases* faseAtual() override {
        CVolumeCTR* e = estudo();
        return e ? e->faseAtual : nullptr;
    }
    void definirFaseAtual(CFases* fase) override {
        if (CVolumeCTR* e = estudo()) e->faseAtual = fase;
    }
    void adicionarFaseNome(const QString& nome) override {
        if (CVolumeCTR* e = estudo()) e->adicionarFaseNome(nome);
    }
    void adicionarNovaFase() override {
        if (CVolumeCTR* e = estudo()) e->adicionarNovaFase();
    }
    void ativarPosicao(CFases* fase) override {
        CVolumeCTR* e = estudo();
        if (!e) return;
        m_janela->ativaPosicaoGUI(fase);
        CCortesMPR* c = e->cortes;
        // The slice positions are read after the window has activated the phase's position, so the
        // 3D cursor follows the new one. It is left alone unless all three views exist.
        if (c && c->sagital && c->coronal && c->axial)
            e->posicionarCursor3d(c->sagital->posicaoCorte(), c->coronal->posicaoCorte(), c->axial->posicaoCorte());
    }
    void renderizarCortes() override {
        if (CVolumeCTR* e = estudo(); e && e->cortes) e->cortes->renderizarCortes();
    }
    void renderizar3d() override {
        if (CVolumeCTR* e = estudo()) e->renderizar3d();
    }
    void setFerramenta(int codigo) override {
        if (CVolumeCTR* e = estudo(); e && e->cortes) e->cortes->setFerramenta(codigo);
    }
    void setTextoPaciente(const QString& texto) override {
        if (CVolumeCTR* e = estudo()) e->setTextoPaciente(texto, nullptr);
    }
    void aplicarEspessuraSeta(int espessura) override {
        if (CVolumeCTR* e = estudo(); e && e->cortes && e->cortes->editorDesenhos)
            e->cortes->editorDesenhos->espessuraSeta = espessura;
    }
    void removerDesenhosEPontos(const QList<std::int32_t>& ids) override {
        CVolumeCTR* e = estudo();
        if (!e) return;
        // The cross-section renderer is never created in this program, so
        // only the slice views' editor holds phase drawings.
        if (CEditorDesenhos* ed = e->cortes ? e->cortes->editorDesenhos : nullptr) {
            // Goes backwards because removeAt shifts the later entries down; going forwards would
            // skip the drawing after each one removed.
            for (int k = ed->desenhos.size() - 1; k >= 0; --k) {
                CDesenho* d = ed->desenhos.at(k);
                if (!d || !ids.contains(d->Fase)) continue;
                ed->desenhos.removeAt(k);
                // The editor's current drawing is let go before the delete, so it does not keep a
                // pointer to freed memory.
                if (ed->desenhoAtual == d) {
                    ed->desenhoAtual = nullptr;
                    ed->parteSelecionada = 0;
                }
                delete d;
            }
        }
        // A marked record's id is its phase's id, except for a landmark
        // (kind 6), whose id names its point definition: landmarks stay.
        if (e->pontos) {
            QList<RegistroPonto*>& pontos = e->pontos->lista1;
            for (int k = pontos.size() - 1; k >= 0; --k) {
                RegistroPonto* p = pontos.at(k);
                if (!p || p->tipo == 6 || !ids.contains(p->id)) continue;
                pontos.removeAt(k);
                delete p;  // the study's point list owns its records
            }
        }
        if (e->cortes && e->pontos) {
            // Taken by reference, so the correction reaches the slices' own index. With 10
            // records, index 9 and 3 removed, 7 remain and the index becomes 6; an empty list
            // gives 0.
            int& indice = e->cortes->indicePontoDefinicao;
            const int n = e->pontos->lista1.size();
            if (n == 0 || indice < 0)
                indice = 0;
            else if (indice >= n)
                indice = n - 1;
        }
    }
    void capturarEstado(CPosicao* estado) override {
        if (CVolumeCTR* e = estudo()) e->capturarEstado(estado);
    }
    QString filtro3dAtual() override {
        CVolumeCTR* e = estudo();
        if (!e || !e->volume3d) return {};
        // Only the name is returned, without its folder: "filtros/osso.x" gives "osso.x".
        return QFileInfo(e->volume3d->caminhoFiltro.trimmed()).fileName();
    }
    void separarPorFase(bool ligado) override {
        if (CVolumeCTR* e = estudo(); e && e->cortes && e->cortes->editorDesenhos)
            e->cortes->editorDesenhos->separarPorFase = ligado;
    }
    void marcarAlterado() override {
        if (CVolumeCTR* e = estudo()) e->alterado = true;
    }

private:
    CVolumeCTR* estudo() const { return m_janela ? m_janela->estudo() : nullptr; }
    // QPointer turns null when the window is destroyed, so an adapter that outlives it finds no
    // study and does not reach a dead window.
    QPointer<QUZ3dView> m_janela;
};

}  // namespace

std::unique_ptr<VistasLaudo> novasVistasLaudo(QUZ3dView* janela) {
    return std::make_unique<VistasLaudoJanela>(janela);
}

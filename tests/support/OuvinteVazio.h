/*
 * Gives the listener interface a body for each operation, so that code which calls back to its
 * owner can run in a test with no window behind it. The void operations drop their arguments, the
 * queries answer with fixed values, and nothing is stored between calls.
 */
#pragma once
// A call-back interface that does nothing: test listeners derive from it and
// override only the operations they watch.

#include "portas/IEventListener.h"

namespace ozra::teste {

// Each body is marked override, so a signature changed in IEventListener stops the build here
// instead of leaving a listener that is silently never called.
class OuvinteVazio : public IEventListener {
public:
    void atorAdicionado(CAtor*) override {}
    void PontoSelecionado(int, int) override {}
    void objetoSelecionado(int, int) override {}
    void empilhaLog(QString*) override {}
    void addLog(QString, int) override {}
    void solicitaCalibragem(double) override {}
    void showMessage(QString, QString, QString) override {}
    void mensagemTrayIcon(QString, QString, QString) override {}
    void setVisualizacao(int) override {}
    void ativaPosicaoGUI(CFases*) override {}
    void objetoAdicionado(int, int) override {}
    void contextMenuVTK(int) override {}
    void addGaleria(QString) override {}
    void salvarImagemAtual(int) override {}
    // The visibility queries answer false, so code that asks first takes its path for a hidden
    // view unless the test overrides them.
    bool isPanVisible() override { return false; }
    bool is3dVisible() override { return false; }
    bool isCortesVisible() override { return false; }
    // A listener that overrides just one of the two overloads hides the other for calls made
    // through its own type; calls through IEventListener still reach both.
    void setCursorCorte(int, vtkRenderWindow*) override {}
    void setCursorCorte(int) override {}
    void trocaCorHistograma() override {}
    void disparaAcao(int) override {}
    void novoExibirPan(int) override {}
    void atualizarCanaisFastPan() override {}
    void duploClick(int) override {}
    void atualizaSBR() override {}
    void alternaTipoFiltro(int) override {}
    void atualizaWL() override {}
    void notificarMouseMoveAngulacaoMPR() override {}
    void setContainer(int) override {}
    void reabrir(const char*) override {}
    void fechaProgresso() override {}
    bool getOption(int) override { return false; }
    void ligarRastreamento() override {}
    void atualizarControles() override {}
    void setDisposicao(int) override {}
    void setFerramentaDescricao(CDescricao*, CRegiao*) override {}
    void atualizaCameraSolumbra() override {}
    void atualizaDatasetSolumbra() override {}
    void atualizaCropSolumbra(CCrop*) override {}
    bool isMprAngleOnReleaseEnabled() override { return false; }
    void menuController(QString, QString) override {}
    void teclaVTK(int, int) override {}
    void syncMandibularCanalDisplayFromActor(int) override {}
    void atualizaFrmAngulacao() override {}
    // The one query that answers true: a test of a hidden window has to override it.
    bool isJanelaVisivel(vtkRenderWindow*) override { return true; }
};

}  // namespace ozra::teste

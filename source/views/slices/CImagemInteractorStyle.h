#pragma once
// The interaction style of the 2D image windows that are not slice views:
// the panoramic pane (pane 4) and the cross-section pane (pane 8) of the
// panoramic controller, and the cross-section and skull windows of the DICOM
// dialogs. It keeps the interface of VTK's image style (window/level, pick,
// slice, the interaction mode and the view vectors) on top of the
// multi-touch camera style, and adds the panoramic's tools: window/level of
// the panoramic or of the cross-sections, the handles drawn over the
// panoramic (level line, cut lines, centre line, joint blocks), the series
// drag and the wheel stepping of the cross-sections, drawings on both panes,
// the Alt press that takes the slice planes to a point of a cut, canal and
// implant points marked on the cuts, and the brackets of the brush strokes
// (the brush itself paints on the slice views only).
//
// Modes: 2, 3, 4 VTK's image modes (SetInteractionMode keeps to them), 40
// the tool mode and 1024 the plain window/level mode of the panoramic
// controller's windows (both through setModo). States: 1024 window/level,
// 1025 pick, 1026 slice, 40 a tool drag.
//
// The study is the panoramic controller's (setPanControle); a style without
// a controller reaches no study.

#include <vtkInteractorStyleMultiTouchCamera.h>

class CFatias;
class CVolumeCTR;
class PanControle;
class vtkImageProperty;
class vtkRenderer;

class CImagemInteractorStyle : public vtkInteractorStyleMultiTouchCamera {
public:
    static CImagemInteractorStyle* New();
    vtkTypeMacro(CImagemInteractorStyle, vtkInteractorStyleMultiTouchCamera);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    CImagemInteractorStyle(const CImagemInteractorStyle&) = delete;
    void operator=(const CImagemInteractorStyle&) = delete;

    static constexpr int kModoCurva = 40;
    static constexpr int kModoJanela = 1024;
    static constexpr int kEstadoFerramenta = 40;
    static constexpr int kEstadoJanelaNivel = 1024;
    static constexpr int kEstadoPick = 1025;
    static constexpr int kEstadoFatia = 1026;
    /// Squared display distance (12 pixels) within which a handle is picked.
    static constexpr double kDistanciaAlca2 = 144;

    // --- VTK's image style interface -------------------------------------------
    vtkGetVector2Macro(WindowLevelStartPosition, int);
    vtkGetVector2Macro(WindowLevelCurrentPosition, int);
    virtual void WindowLevel();
    virtual void Pick();
    virtual void Slice();
    virtual void StartWindowLevel();
    virtual void EndWindowLevel();
    virtual void StartPick();
    virtual void EndPick();
    virtual void StartSlice();
    virtual void EndSlice();
    /// Keeps to VTK's image modes 2..4.
    virtual void SetInteractionMode(int modo);
    virtual int GetInteractionModeMinValue() { return 2; }
    virtual int GetInteractionModeMaxValue() { return 4; }
    virtual int GetInteractionMode() { return InteractionMode; }
    vtkSetVector3Macro(XViewRightVector, double);
    vtkGetVector3Macro(XViewRightVector, double);
    vtkSetVector3Macro(XViewUpVector, double);
    vtkGetVector3Macro(XViewUpVector, double);
    vtkSetVector3Macro(YViewRightVector, double);
    vtkGetVector3Macro(YViewRightVector, double);
    vtkSetVector3Macro(YViewUpVector, double);
    vtkGetVector3Macro(YViewUpVector, double);
    vtkSetVector3Macro(ZViewRightVector, double);
    vtkGetVector3Macro(ZViewRightVector, double);
    vtkSetVector3Macro(ZViewUpVector, double);
    vtkGetVector3Macro(ZViewUpVector, double);

    void OnChar() override;
    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    void OnKeyDown() override {}
    void OnKeyUp() override {}
    void OnKeyPress() override;

    // --- set-up by the owning window (no render, no Modified) -------------------
    /// The mode without the 2..4 clamp (40, 1024).
    void setModo(int m) { InteractionMode = m; }
    int getModo() const { return InteractionMode; }
    void setRenderer(vtkRenderer* r);
    void setPanControle(PanControle* c) { panControle = c; }
    void setJanela(CFatias* j) { janela = j; }
    void setTipoDesenho(int t) { tipoDesenho = t; }
    int getTipoDesenho() const { return tipoDesenho; }
    void setIndiceImplante(int i) { indiceImplante = i; }
    /// In the window/level state: ends it and releases the focus.
    void terminarJanelaNivel();
    /// What the panoramic controller does to each of its styles.
    void configurar(int modo, vtkRenderer* renderer, PanControle* controle);

    // --- the running drag, for the controller and for inspection ---------------
    int getSelecao() const { return selecao; }
    int getSelecao2() const { return selecao2; }
    void limparSelecao() { selecao = selecao2 = -1; }
    bool getArrastandoSerie() const { return arrastandoSerie; }
    int getSerieArrastada() const { return serieArrastada; }
    int getAlvoJanelaNivel() const { return alvoJanelaNivel; }
    vtkImageProperty* getCurrentImageProperty() const { return CurrentImageProperty; }
    bool gestoAtivo() { return GetState() != VTKIS_NONE; }
    bool getNovoDesenho() const { return novoDesenho; }
    bool getMoverDesenho() const { return moverDesenho; }

protected:
    CImagemInteractorStyle();
    ~CImagemInteractorStyle() override;

    int WindowLevelStartPosition[2] = {0, 0};
    int WindowLevelCurrentPosition[2] = {0, 0};
    double WindowLevelInitial[2] = {1.0, 0.5};
    /// The value span of the image under the drag, which scales it.
    double amplitudeJanelaNivel = 4096;
    vtkImageProperty* CurrentImageProperty = nullptr;
    int alvoJanelaNivel = 0;
    int InteractionMode = 2;
    double XViewRightVector[3] = {0, 1, 0};
    double XViewUpVector[3] = {0, 0, -1};
    double YViewRightVector[3] = {1, 0, 0};
    double YViewUpVector[3] = {0, 0, -1};
    double ZViewRightVector[3] = {1, 0, 0};
    double ZViewUpVector[3] = {0, 1, 0};
    CFatias* janela = nullptr;
    PanControle* panControle = nullptr;
    int selecao = -1;
    int selecao2 = -1;
    double delta[3] = {0, 0, 0};
    bool botaoPressionado = false;
    int posicaoAnterior[2] = {0, 0};
    int posicaoAtual[2] = {0, 0};
    int cliques = 0;
    int tipoDesenho = 0;
    int indiceImplante = -1;
    bool moverDesenho = false;
    bool novoDesenho = false;
    int alcaAtm = -1;
    int ladoDesenho = 4;
    double idCorteDesenho = 0;
    double origemCorte[2] = {0, 0};
    bool arrastandoSerie = false;
    int serieArrastada = 0;
    double restoArraste = 0;
    double posicaoSalva[3] = {0, 0, 0};

private:
    /// The study of the panoramic controller; null without one.
    CVolumeCTR* estudo() const;
    // Dispatch helpers (EstiloImagemFerramentas.cpp holds the tools).
    int alvoJanela();
    void aplicarJanelaNivel(int alvo, double janelaValor, double nivel);
    void calcularDelta();
    bool condicaoJanelaNivel() const;
    bool ferramentaPincel() const;
    bool noRendererPan() const;
    bool noRendererCortes() const;
    void encontrar();
    bool ladoDireito(int x) const;
    void atualizarBarraCortes();
    void fimArrasteFerramenta();

    bool pegarAlcaPan();
    void moverAlcaPan();
    void soltarAlcaPan();
    bool iniciarArrasteSerie();
    void moverArrasteSerie();
    void soltarArrasteSerie();
    void passoCortes(int direcao);
    // Drawings on the panoramic's panes (EstiloImagemDesenhos.cpp).
    bool pickDesenhoPan();
    bool moverDesenhoPan();
    bool soltarDesenhoPan();
    void renderizarLado(int lado);

public:
    /// A canal or implant point marked at the volume point (x, y, z): the
    /// element at `indiceImplante` takes it (a new one when that is no
    /// element), with the colour and thickness of the study's canal
    /// template; a template length makes a two-point implant of that length.
    void marcarPontoCurva(double x, double y, double z);
    int getIndiceImplante() const { return indiceImplante; }
};

#pragma once
// The mandibular-canal panel: the section of the elements side panel in
// which the user makes and edits the canal of the open study. The steps:
// crop around the mandible ("Iniciar Recorte" puts the study's crop box
// around the bright content and turns crop mode on), confirm to generate
// (the crop resliced out of the shown image goes to the AI canal
// generation, which shows its own progress dialog with its cancel), correct
// the mask with the brush and the eraser on the slice views (tools 17 and
// 18; the painting is the slice views' and the brush engine's, the panel
// only picks the tool and its size and offers undo and redo), choose the
// colour and the opacity, then save, regenerate or delete. A saved canal
// comes back with its study (the window calls reiniciarParaEstudo and
// possuiCanal after an open).
//
// The canal's state and its two files ("canal_mandibular.nii" and its
// ".json") belong to the panel's controller (ControladorCanalMandibular);
// aplicarEstado is the one refresh of the panel from that record. The
// panel has no signals or slots of its own: its controls call its handlers
// and it reaches the window through the callbacks it is handed.
//
// Sizes are millimetres of the world (the brush radius); the size slider
// counts tenths of a millimetre (1..100). Questions and messages go
// through CInteracaoUsuario, the colour dialog through escolherCorUsuario.
// Without a study every step does nothing (opening the panel warns);
// a mask file that cannot be read leaves the panel usable and logs why.
// UI thread.

#include "mainwindow/ui/segmentacao/CallbacksCanalMandibular.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>

class ControladorCanalMandibular;
class CVolumeCTR;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;
class vtkImageData;

class MandibularCanalWidget : public QWidget {
    Q_OBJECT
public:
    /// The header button "btnACCCanalIA" is a child of `parent` (the
    /// elements panel's container), so the window can place it beside the
    /// panel.
    explicit MandibularCanalWidget(QWidget* parent = nullptr);
    ~MandibularCanalWidget() override;
    MandibularCanalWidget(const MandibularCanalWidget&) = delete;
    MandibularCanalWidget& operator=(const MandibularCanalWidget&) = delete;

    /// Takes the window's callbacks, derives the canal paths again and sets
    /// every caption in the interface language.
    void configurar(CallbacksCanalMandibular callbacks);
    const CallbacksCanalMandibular& callbacks() const { return m_callbacks; }
    /// The section header the elements panel shows above the panel.
    QPushButton* botaoAcordeao() const { return m_botaoAcordeao; }

    /// The canal command: selects the elements tab and opens the panel at
    /// the step the study's canal is at; without a study with a volume it
    /// only warns "Volume DICOM não carregado.".
    void abrirAbaCanal();
    /// The elements panel opens this section (by name).
    Q_INVOKABLE void openCanalTab() { abrirAbaCanal(); }
    /// A study has been opened: the previous canal is forgotten and the
    /// saved flag follows the new study's mask file.
    void reiniciarParaEstudo();
    /// The study folder holds "canal_mandibular.nii".
    bool existeCanalSalvo() const;
    /// Opens the saved canal without showing the panel: whether its element
    /// was created.
    bool possuiCanal();
    /// The index of the study's canal element, -1 when none.
    int indiceElementoCanal() const;
    /// The canal mask image (label 5, unsigned 8-bit, world millimetres),
    /// or null.
    vtkImageData* mascaraCanal() const;
    /// The study is saved: the edited mask and its appearance are written.
    bool salvarCanais();
    /// Another tool was chosen (or the AI dental segmentation starts): the
    /// brush and the eraser are switched off.
    void desligarEdicao();
    /// The canal element was shown or hidden elsewhere.
    void sincronizarVisibilidade(bool visivel);
    /// The canal element was deleted in the elements panel: the canal and
    /// its files go, and the panel hides.
    void descartarCanal();

    /// The canal controller (the canal's state record and files).
    ControladorCanalMandibular& controlador() { return *m_controlador; }
    /// The brush and eraser sizes in millimetres.
    double tamanhoPincel() const { return m_tamanhoPincel; }
    double tamanhoBorracha() const { return m_tamanhoBorracha; }
    /// Sets the brush size kept for the brush tool (millimetres above 0;
    /// the slider shows it clamped to 0.1..10 mm) and applies it when the
    /// brush is on.
    void definirTamanhoPincel(double mm);
    QColor corAtual() const { return m_cor; }
    double opacidadeAtual() const { return m_opacidade; }

private:
    void montarFormulario();
    void ligarControles();
    void traduzirTextos();
    QString tr2(const char* portugues, const char* ingles) const;
    CVolumeCTR* estudo() const;
    bool temVolume() const;

    void abrirSecao(int secao);
    void atualizarFaixaDesfazer();
    void aplicarEstado();
    void atualizarControlesCor();
    void atualizarControlesTamanho();
    void setOcupado(bool ocupado, const QString& texto = QString());
    void desligarRecorte();
    /// A crop or generation step threw: its message in a critical box.
    void mostrarErro(const std::exception& ex);

    void acionarGeracao();
    void iniciarRecorte();
    void confirmarEGerar();
    void cancelarRecorte();
    void fecharPainel();
    void regenerarCanal();
    void apagarCanal();
    void salvarAlteracoes();
    void esquecerCanal();
    void alternarFerramenta(bool pincel, bool ligado);
    void tamanhoAlterado(int valor);
    void desfazer(bool refazer);
    void escolherCor(const QColor& cor);
    void escolherCorDialogo();

    CallbacksCanalMandibular m_callbacks;
    std::unique_ptr<ControladorCanalMandibular> m_controlador;
    QPointer<QPushButton> m_botaoAcordeao;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_navegacao = nullptr;
    QToolButton* m_voltar = nullptr;
    QToolButton* m_avancar = nullptr;
    QToolButton* m_cabecalhos[3] = {nullptr, nullptr, nullptr};
    QWidget* m_secoes[3] = {nullptr, nullptr, nullptr};
    QLabel* m_lblCor = nullptr;
    QToolButton* m_paleta[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QLabel* m_previaCor = nullptr;
    QPushButton* m_botaoCor = nullptr;
    QLabel* m_lblOpacidade = nullptr;
    QSlider* m_opacidadeSlider = nullptr;
    QLabel* m_opacidadeValor = nullptr;
    QLabel* m_guiaGeracao = nullptr;
    QPushButton* m_gerar = nullptr;
    QPushButton* m_cancelar = nullptr;
    QWidget* m_secaoCache = nullptr;
    QLabel* m_cache = nullptr;
    QLabel* m_lblEdicao = nullptr;
    QToolButton* m_pincel = nullptr;
    QToolButton* m_borracha = nullptr;
    QLabel* m_lblTamanho = nullptr;
    QSlider* m_tamanhoSlider = nullptr;
    QLabel* m_tamanhoValor = nullptr;
    QFrame* m_separador = nullptr;
    QPushButton* m_regenerar = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_apagar = nullptr;
    QPushButton* m_fechar = nullptr;

    QColor m_cor{255, 77, 77};
    double m_opacidade = 0.5;
    double m_tamanhoPincel = 2.0;
    double m_tamanhoBorracha = 2.0;
    bool m_cursorEspera = false;
    // Mirrors of the record, refreshed by aplicarEstado.
    bool m_possuiCanal = false;
    bool m_canalSalvo = false;
    bool m_recortando = false;
    bool m_ocupado = false;
};

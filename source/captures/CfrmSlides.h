#pragma once
// The presentation editor: the window in which the user composes the
// presentations of case reports. A presentation is a named, ordered list of
// slides ("Slide/<name>.sld" of the data folder, read and written by
// CSlidePST); a slide has a title and an ordered list of details, each
// placing on the slide an evaluation of the analysis catalogue (a captured
// graph or a table of factor values) or a plain picture of the study.
//
// Two tabs: the presentations (tab 0: the list, "Novo", "Duplicar" and the
// export controls) and the slides of the open presentation (tab 1: the
// slides grid, the slide title, the details grid and the detail fields).
// The export-only form (removeAba) has no tab 1 and "Novo" and "Duplicar"
// disabled. Every command runs on its button's pressed(), not on clicked.
//
// Every slide or detail change is written to the presentation file at
// once. Names: "temp" and every name that begins with it (any case; such
// presentations are hidden from the lists) and every name that is not one
// safe file name once ".sld" is added are refused with "Nome inválido!
// Tente outro.". Text fields are written in UTF-8 and read through
// textoWindows1252 (older Windows-1252 text, repaired double UTF-8).
// Titles are cut at a character boundary to fit their fields (199 bytes for
// a detail, 203 for a slide) and shown as stored; an image path longer
// than its 199-byte field is refused with a message, since a cut path would
// name another file. A presentation file that cannot be written is told to
// the user and the editor keeps what was typed (never "Registro salvo").
//
// Lifetime: the window owns every slide model, detail model and record it
// ever made or loaded (replaced models and removed records included) and
// frees them when it is destroyed. The export commands reach the open study
// through the hook handed at construction (the window's study).

#include <QMainWindow>
#include <QModelIndex>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CImagemSlidePST;
class CRelatoriosPST;
class CSlidePST;
class CVolumeCTR;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableView;
struct ImagemSlide;
struct Slide;

class CfrmSlides : public QMainWindow {
    Q_OBJECT
public:
    /// The controls of the form "frmSlides", by their object names.
    struct Controles {
        QTabWidget* tabWidget = nullptr;
        QListWidget* lstArqs = nullptr;
        QPushButton *btnNovo = nullptr, *btnDuplicar = nullptr, *btnGerarPPT = nullptr, *btnGerarPDF = nullptr,
                    *btnGerarVideo = nullptr, *btnGerarViewer = nullptr, *btnVisualizar = nullptr,
                    *btnImprimir = nullptr;
        QComboBox* cmbTemplate = nullptr;
        QCheckBox *chkAbrirArq = nullptr, *chkGerarNovamente = nullptr, *chkGerarJson = nullptr;
        QTableView *grdSlides = nullptr, *grdImagens = nullptr;
        QLineEdit* txtSlideTitulo = nullptr;
        QPushButton *btnSlideSalvar = nullptr, *btnSlideNovo = nullptr;
        QLineEdit *txtImgTitulo = nullptr, *txtImgCaminho = nullptr;
        QComboBox *cmbImgPosTab = nullptr, *cmbImgRelatorio = nullptr;
        QLineEdit *txtImgX = nullptr, *txtImgY = nullptr, *txtImgW = nullptr, *txtImgH = nullptr;
        QPushButton *btnImgSalvar = nullptr, *btnImgNovo = nullptr;
        QLabel* label_3 = nullptr;
    };

    /// `estudo` gives the open study for the exports (may be empty: none).
    explicit CfrmSlides(QWidget* pai = nullptr, std::function<CVolumeCTR*()> estudo = {});
    ~CfrmSlides() override;

    const Controles& ui() const { return m_ui; }
    /// The open presentation's name (empty until one is opened).
    QString nomeApresentacao() const { return m_nome; }
    CSlidePST* modeloSlides() const { return m_modelo; }
    Slide* slideAtual() const { return m_slide; }
    ImagemSlide* detalheAtual() const { return m_detalhe; }

public slots:
    virtual void salvar();
    virtual void salvarSlide();
    virtual void salvarDetalhe();
    virtual void cancelar();
    virtual void novoSlide();
    virtual void novoDetalhe();
    virtual void Buscar();
    virtual void selecionaSlide(const QModelIndex& indice);
    virtual void selecionaDetalhe(const QModelIndex& indice);
    virtual void ListaRelatorios();
    virtual void contextMenuEvent(const QPoint& ponto);
    virtual void excluirSlide();
    virtual void excluirDetalhe();
    virtual void novaApresentacao();
    virtual void imprimir();
    virtual void gerarPDF();
    virtual void gerarVideo();
    virtual void gerarViewer();
    virtual void gerarDoc(const char* tipo);
    virtual void gerarPPT();
    virtual void visualizar();
    virtual void duplicar();
    virtual void selecionaAp(QListWidgetItem* item);
    virtual void carregarSlides();
    virtual void removeAba();
    virtual void setAcima();
    virtual void setAbaixo();
    virtual void setImageAcima();
    virtual void setImagemAbaixo();

protected:
    using QMainWindow::contextMenuEvent;

private:
    void montarFormulario();
    void mostrarSlide(Slide* slide);
    void mostrarDetalhe(ImagemSlide* detalhe);
    /// A new slide model, kept by the window.
    CSlidePST* novoModelo();
    /// Every record of `modelo` becomes the window's to free.
    void adotar(CSlidePST* modelo);
    Slide* novoRegistroSlide();
    ImagemSlide* novoRegistroDetalhe();
    /// Writes the open presentation; false (told to the user) when the
    /// file was not written.
    bool gravarApresentacao();
    /// A new detail model over the current slide's details on grdImagens.
    void atualizarDetalhes();
    /// The name typed for a new presentation, or empty when refused or
    /// cancelled (the refusal is told).
    QString pedirNomeApresentacao();
    void notificar(const QString& titulo);
    /// The open study and the presentation selected in lstArqs, both or
    /// neither (an export then does nothing).
    CVolumeCTR* estudoExportacao(QString* nome) const;
    /// Starts the exporter with `tipo` and the form's options; `esperar`
    /// waits 30,000 ms at most and then ends it. A missing exporter is told
    /// once per window.
    void iniciarExportador(const QString& tipo, CVolumeCTR* estudo, bool esperar);

    Controles m_ui;
    std::function<CVolumeCTR*()> m_estudo;
    Slide* m_slide = nullptr;
    ImagemSlide* m_detalhe = nullptr;
    CSlidePST* m_modelo = nullptr;
    CImagemSlidePST* m_modeloDetalhes = nullptr;
    QString m_nome;
    std::unique_ptr<CRelatoriosPST> m_catalogo;
    std::vector<std::unique_ptr<CSlidePST>> m_modelos;
    std::vector<std::unique_ptr<CImagemSlidePST>> m_modelosDetalhes;
    QSet<Slide*> m_registrosSlide;
    QSet<ImagemSlide*> m_registrosDetalhe;
    bool m_exportadorAusenteAvisado = false;
};

/// The external document exporter's full path: "QUZExportaDoc" in the
/// folder of the running executable.
QString caminhoExportador();

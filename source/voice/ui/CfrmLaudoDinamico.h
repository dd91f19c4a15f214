#pragma once
// The dynamic report form: the findings of the open case (phases under the
// report root 8999) as the items grid and the details of the selected item
// as the details grid, in the report section of the planning panel. The
// main window creates it once and keeps it.
//
// The form keeps no copy of the report: every command reads the plan of the
// study open at that moment (through IConsultaEstudo) and changes its
// records. What only the study's views and tools can do (restore a view,
// capture one, arm a tool, drop drawings, render) goes through the
// VistasLaudo the window hands; without one, those parts do nothing.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

struct CFases;
struct CPosicao;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

/// The open study's views and tools as the form uses them; the window
/// implements it over its study. Every member does nothing by default.
class VistasLaudo {
public:
    virtual ~VistasLaudo();
    /// The study's current phase (null when none or no study).
    virtual CFases* faseAtual() { return nullptr; }
    virtual void definirFaseAtual(CFases*) {}
    /// A new phase under the current one (the window's phase dialog runs).
    virtual void adicionarFaseNome(const QString&) {}
    virtual void adicionarNovaFase() {}
    /// Restores the phase's view state (the window's ativaPosicaoGUI), then
    /// places the 3D cursor where the main slice planes cross.
    virtual void ativarPosicao(CFases*) {}
    virtual void renderizarCortes() {}
    virtual void renderizar3d() {}
    /// Tool code on every slice view (2 navigate, 5 arrow, 15 text).
    virtual void setFerramenta(int) {}
    /// Caption of the drawings made next; empty clears it.
    virtual void setTextoPaciente(const QString&) {}
    /// Line thickness of the slice views' arrows.
    virtual void aplicarEspessuraSeta(int) {}
    /// Takes the drawings of the phases `ids` out of both drawing editors.
    virtual void removerDesenhosEPontos(const QList<std::int32_t>&) {}
    /// Fills the record from the current views.
    virtual void capturarEstado(CPosicao*) {}
    /// File name of the 3D filter applied now; empty when none.
    virtual QString filtro3dAtual() { return {}; }
    /// The switch that limits the slice views' drawings to the current phase.
    virtual void separarPorFase(bool) {}
    virtual void marcarAlterado() {}
};

class CfrmLaudoDinamico : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmLaudoDinamico(QWidget* parent = nullptr);
    ~CfrmLaudoDinamico() override;

    void definirVistas(std::unique_ptr<VistasLaudo> vistas);

    /// What the study does after phases left its plan: clears its current
    /// phase when it is one of `removidas`, marks the case changed and
    /// renders its views. The window hands it; the form knows no study.
    using FasesRemovidas = std::function<void(const QList<CFases*>& removidas)>;
    void definirFasesRemovidas(FasesRemovidas f) { m_fasesRemovidas = std::move(f); }

    /// Deletes the finding phase `id` and its descendants, with their
    /// drawings, like excluirItem but without its signals. False when `id`
    /// is below 1, no study is open or the plan has no such phase.
    bool removerAchado(int id);
    /// Refills the items grid (and, with `comDetalhes`, the details grid).
    void recarregarAchados(bool comDetalhes);
    /// Selects the first items row, from the current one on, whose caption
    /// contains `texto` (ignoring case); nothing without a current row.
    void selecionarItemPorTexto(const QString& texto);
    /// A new detail under the items grid's current row, without a message.
    bool adicionarDetalheItemSelecionado();

    QTableWidget* gradeItens() const { return m_grade; }
    QTableWidget* gradeDetalhes() const { return m_detalhes; }
    QPushButton* botaoModelosDocumento() const { return m_modelos; }
    QPushButton* botaoEditorRelatorios() const { return m_editor; }
    /// `texto` with "&", "<" and ">" escaped, as the descriptive HTML takes it.
    static QString textoHtml(const QString& texto);

    bool eventFilter(QObject* objeto, QEvent* evento) override;

signals:
    void signalFasesLaudoExcluidas(QList<int> idsExcluidos);
    void signalAchadosLaudoExcluidos(QStringList achados);
    void abrirModelosDocumentoRequested();
    void abrirEditorRelatoriosRequested();

public slots:
    void grdLaudoClique(int row, int col);
    void btnNovoDetalheClick();
    void btnNovoAchadoClick();
    void contextMenuDetalhes(const QPoint& ponto);
    void editarItem();
    void selFerramenta();
    void excluirItem();
    void TrocarFiltroItem();
    void chkSepararPorFase_Click();
    void chkAnimacao_Click();
    void novoDetalheContexto();
    /// Stores the current view settings in the selected row's view state.
    void usarAtualContexto();
    void moveUp();
    void moveDown();
    void mover(int tipo, int direcao);
    void btnUploadClick();
    void abrirModelosDocumentoClick();
    void abrirEditorRelatoriosClick();
    int getNumFase();
    int getIndex(int id);
    void gerarDescritivo();
    void gerarDescritivo(int pai, QString* saida);
    void recognizeAsync(QString s);
    void executeWork();
    /// A one-shot result: speech goes to recognizeAsync, a notice to the
    /// status text and the field's tool tip.
    void ditadoClassificado(const QString& s, bool aviso);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void preencherGrade(QTableWidget* grade, int pai);
    void preencherDetalhesDoItemAtual();
    bool adicionarDetalheNaLinha(int linha);
    bool editarFaseDialogo(CFases* fase);
    QList<std::int32_t> idsComDescendentes(std::int32_t id) const;
    QStringList achadosDasFases(const QList<std::int32_t>& ids) const;
    bool removerFases(const QList<std::int32_t>& ids);
    void ajustarFerramentaAposRemocao(const QList<std::int32_t>* ids, bool detalheExcluido);
    int idDaLinha(QTableWidget* grade, int linha) const;
    QTableWidget* gradePorRemetente(const char* nomeItens, const char* nomeDetalhes) const;
    void aplicarEspessuraSeta();
    /// Gives consecutive orders to the rows of `grade`, in shown order,
    /// keeping the others' relative order.
    void renumerarOrdens(QTableWidget* grade);
    bool escreverArquivo(const QString& nome, const QString& texto, QString* erro);
    void avisar(const QString& texto);

    QTableWidget* m_grade = nullptr;
    QTableWidget* m_detalhes = nullptr;
    QCheckBox* m_animacao = nullptr;
    QCheckBox* m_separar = nullptr;
    QPushButton* m_modelos = nullptr;
    QPushButton* m_editor = nullptr;
    QWidget* m_frame = nullptr;
    QPointer<QWidget> campoVoz;
    int gradeAtiva = 0;
    std::unique_ptr<VistasLaudo> m_vistas;
    FasesRemovidas m_fasesRemovidas;
};

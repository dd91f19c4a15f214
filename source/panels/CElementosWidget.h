#pragma once
// The scene elements panel of the "Elem." tab: the study's elements in a
// grouped tree (Elements, Curves, Canal, 3D Files) over the flat list
// "lstAtores", their look and pose, the element menu, the routine grid and
// the canal and implant sections. Created by the main window's form with
// its tab page as parent.
//
// Row i of "lstAtores" is element i of the study's element list: the main
// window appends one row per element, and every removal takes the row and
// the element out together. The tree is a view of the list, never a store:
// a child keeps its row number in column 0 under Qt::UserRole.
//
// The panel never reaches the window directly. It asks for the study, the
// data store and every repaint through call-backs with working defaults
// (the process-wide study and listener), so that a panel built before any
// study exists does nothing until one is open; and it talks to the window
// by signals and by command names for the action dispatcher.

#include <QAbstractItemDelegate>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class CAtorRotacaoWidget;
class CBuildPST;
class CVolumeCTR;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

/// The controls of the elements panel, under their object names.
struct CElementosWidgetUi {
    QPushButton* btnACCElementos = nullptr;
    QFrame* fmeElementos = nullptr;
    QListWidget* lstAtores = nullptr;
    QFrame* frame_3 = nullptr;
    QSlider* sldTransparencia = nullptr;
    QLabel* label_3 = nullptr;
    QSlider* sldAmpliacao = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QPushButton* btnGiroA = nullptr;
    QPushButton* btnGiroH = nullptr;
    QDoubleSpinBox* updGiro = nullptr;
    QComboBox* cmbDirecaoGiro = nullptr;
    QPushButton* btnOclusaoAtor = nullptr;
    QWidget* widAtorRotacaoHost = nullptr;
    QPushButton* btnACCSTL = nullptr;
    QFrame* fmeSTL = nullptr;
    QListWidget* lstRotinas = nullptr;
    // canal section
    QPushButton* btnACCCanal = nullptr;
    QFrame* fmeCanalMand = nullptr;
    QWidget* widSubCanal = nullptr;
    QLabel* label_29 = nullptr;
    QComboBox* cmbCanais = nullptr;
    QPushButton* btnRemoverPresetCanal = nullptr;
    QWidget* widget = nullptr;
    QDoubleSpinBox* spbCanalEsp = nullptr;
    QLabel* label_9 = nullptr;
    QPushButton* btnCanalCor = nullptr;
    QLabel* label_13 = nullptr;
    QCheckBox* ckbContorno = nullptr;
    QSlider* sldCanalTrans = nullptr;
    QLabel* label_10 = nullptr;
    QPushButton* btnSalvarCanalComo = nullptr;
    QCheckBox* chkMarcarSemAjustar = nullptr;
    QCheckBox* chkCanalMPR = nullptr;
    QPushButton* btnGerarCanalVetores = nullptr;
    QFrame* frame = nullptr;
    QLabel* lblPassoPosicionar = nullptr;
    QLabel* label_19 = nullptr;
    QLabel* lblPassoAngular = nullptr;
    QToolButton* btnAngular_Canal = nullptr;
    QLabel* lblPassoEspelhar = nullptr;
    QToolButton* btnEspelharCanal = nullptr;
    QLabel* lblPassoMarcar = nullptr;
    QToolButton* btnCanal = nullptr;
    QLabel* lblPassoFinalizar = nullptr;
    QPushButton* btnFinalizarCanal = nullptr;
    QListWidget* lstCanal = nullptr;
    // implant section
    QPushButton* btnACCPino = nullptr;
    QFrame* fmePinos = nullptr;
    QLabel* lblTextoImplante = nullptr;
    QToolButton* btnAddImplante = nullptr;
    QDoubleSpinBox* spnComprimento = nullptr;
    QLabel* lblComprimento = nullptr;
    QDoubleSpinBox* sldEspesImpl = nullptr;
    QLabel* label_16 = nullptr;
    QFrame* fmeOcupaElementos = nullptr;

    /// Builds the controls in `painel` (the geometry is the layouts').
    void setupUi(QWidget* painel);
};

class CElementosWidget : public QWidget {
    Q_OBJECT
public:
    explicit CElementosWidget(QWidget* parent = nullptr);
    ~CElementosWidget() override;

    static constexpr int kGrupos = 4;

    CElementosWidgetUi* ui = nullptr;
    std::function<QString(QString, QString)> callbackTexto;
    QWidget* widgetCanalIA = nullptr;
    std::function<void(bool)> callbackAbrirCanalIA;
    std::function<CVolumeCTR*()> callbackVolume;
    std::function<CBuildPST*()> callbackDados;
    std::function<void()> callbackRenderizar3d;
    std::function<void()> callbackRenderizarCortes;
    std::function<void()> callbackAtualizarControles;
    std::function<void()> callbackAtualizarArvore;
    std::function<void(int)> callbackSincronizarCanal;
    std::function<void(QString, QString)> callbackMenu;
    std::function<void()> callbackConverterAtor;
    std::function<void()> callbackAtualizarVetores;
    std::function<void()> callbackCanalExcluido;
    QWidget* botaoCanalIA = nullptr;
    QTreeWidget* arvore = nullptr;
    std::array<QTreeWidgetItem*, kGrupos> gruposArvore{};
    std::array<bool, kGrupos> gruposExpandidos{{true, false, false, false}};
    bool sincronizando = false;
    QList<int> selecaoPressionada;
    int atualPressionado = -1;
    bool pressionadoNoOlho = false;
    bool oclusaoAplicada = false;
    CAtorRotacaoWidget* rotacaoWidget = nullptr;

    // --- construction by the window ---------------------------------------------
    void criarArvoreElementos();
    /// Signals 0-4 to the window's slots of the same meaning.
    void conectarSinais(QObject* janela);
    void configurarListaRotinas();
    void inserirSecaoCanalIA(QWidget* painel, QWidget* cabecalho, bool visivel);
    void inserirWidgetAposPinos(QWidget* w);
    void setCallbackElemento(std::function<void()> f) { callbackCanalExcluido = std::move(f); }
    void traduzirArvoreElementos();
    void traduzirBotoesSecoes();

    // --- the tree ----------------------------------------------------------------
    void atualizarArvoreElementos();
    /// While held (the holds nest), a call of atualizarArvoreElementos only
    /// notes that the tree is due; the last release rebuilds it once. A
    /// batch of rows (a study's slice views each list their image as they
    /// bind) would rebuild the whole tree once per row.
    void segurarArvoreElementos();
    void soltarArvoreElementos();
    /// 0 Elements, 1 Curves, 2 Canal, 3 3D Files; -1 not in the tree.
    int grupoElemento(int i) const;
    /// A text that, trimmed and lower-cased, ends in a mesh file extension.
    static bool ehNomeMalha(const QString& texto);

    // --- visibility ----------------------------------------------------------------
    void atualizarIconesVisibilidade(CVolumeCTR* estudo);
    void alternarVisibilidadeSelecionados(CVolumeCTR* estudo);
    void ocultarSecoesParaGuia(bool ocultar);

    // --- the accordion -----------------------------------------------------------------
    void abrirAcordeon(const QString& nome);

    // --- thin accessors of "lstAtores" -----------------------------------------------
    void adicionarItemAtor(QListWidgetItem* item, bool tornarAtual);
    void adicionarItemRotina(QListWidgetItem* item);
    void setTextoElemento(int i, const QString& texto);
    QList<QListWidgetItem*> procurarItensAtores(const QString& texto, Qt::MatchFlags flags) const;
    QList<int> linhasSelecionadas() const;
    int linhaAtual() const;
    void setLinhaAtual(int linha);
    void setItemAtual(QListWidgetItem* item);
    void selecionarLinha(int linha);
    QListWidgetItem* itemAtor(int linha) const;
    QListWidgetItem* removerItemAtor(int linha);
    int quantidadeAtores() const;
    void limparListaAtores();
    void limparSelecaoAtores();
    QListWidget* listaAtores() const;
    QListWidget* listaRotinas() const;
    /// The tree item of a row (null when none).
    QTreeWidgetItem* itemArvoreDaLinha(int linha) const;

    // --- commands ---------------------------------------------------------------------
    /// Selects row i alone, deletes it and repaints the 3D view.
    void excluirElemento(int i);
    void excluirElementosSelecionados();
    /// Builds and runs the element menu for the current row.
    void exibirMenuElemento(const QPoint& pt);

    // --- canal and implant sections ----------------------------------------------------
    void abrirSecaoCanal(bool aberta);
    void abrirSecaoPinos(bool aberta);
    void mostrarSubCanal(bool mostrar);
    /// The widget that holds the section headers (the panel's body).
    QWidget* containerSecaoCanal() const;
    void inicializarCorCanal();
    void preencherComboCanais(CBuildPST* dados, int selecionado);
    bool possuiComboCanais() const;
    int indiceCanalAtual() const;
    void adicionarItemCanal(QListWidgetItem* item, bool tornarAtual);
    void preencherListaCanais(CVolumeCTR* estudo);
    QListWidget* listaCanais() const;
    void setMarcarCanalHabilitado(bool v);
    void setAngularCanalHabilitado(bool v);
    void setPassosCanalHabilitados(bool v);
    void setOpcoesCanalHabilitadas(bool v);
    void setListaCanaisHabilitada(bool v);
    void setMarcarCanalMarcado(bool v);
    void setEspelharCanalMarcado(bool v);
    void setAngularCanalMarcado(bool v);
    void setDicaAngularCanal(const QString& dica);
    void setCanalNaMPR(bool v);
    bool canalNaMPR() const;
    bool marcarSemAjustar() const;
    double espessuraCanal() const;
    QToolButton* botaoAdicionarImplante() const;
    void setAdicionarImplanteMarcado(bool v);
    double comprimentoImplante() const;
    double espessuraImplante() const;
    /// Checks or unchecks `botao` without emitting its signals; a checked
    /// auto-exclusive button is unchecked too (and stays auto-exclusive),
    /// which a plain setChecked(false) is refused.
    static void marcarBotaoSemSinal(QAbstractButton* botao, bool marcado);
    /// The element index of the current canal row when it names an element
    /// of the study, else -1.
    int canalAtual() const;

signals:
    void signalSelecionaRotina(QListWidgetItem* item);
    void signalMenuController(QString objectName, QString parametros);
    void signalAdicionarCurva(QString objectName);
    void signalSalvarVetorComo();
    void signalAngularPelaMPR(QString objectName);
    void signalSelecionaAtorDuploClique(QListWidgetItem* item);
    void signalSelecionaAtor(QListWidgetItem* item);
    void signalSelecionaCanal(QListWidgetItem* item);
    void signalSelecionaCanalDuploClique(QListWidgetItem* item);
    void signalAbrirCanalMandibular();
    void signalSetCanalEsp(QString send);
    void signalSetCanalTrans(int valor);
    void signalSetCanalCor();
    void signalSetTransparencia(int valor);
    void signalSetAmpliacao(int valor);
    void signalSetGiro(QString objectName);
    void signalCmbCanaisClique(QString text);
    void signalAccordion(QString objectName);

public slots:
    void onEmitMenuController();
    void onEmitMenuController(bool);
    void onEmitAdicionarCurva();
    void onEmitAngularPelaMPR();
    void onEmitSetGiro();
    void onToggleOclusaoAtor();
    void onAccordionPressed();
    void onCanalContextMenu(QPoint pt);
    void onExcluirCanalAcionado();
    void onElementoEditEnd(QWidget* wid, QAbstractItemDelegate::EndEditHint hint);
    void itemArvoreElementosPressionado(QTreeWidgetItem* item, int coluna);
    void itemArvoreElementosClicado(QTreeWidgetItem* item, int coluna);
    void itemArvoreElementosDuploClique(QTreeWidgetItem* item, int coluna);
    void contextoArvoreElementos(QPoint pt);
    void selecaoArvoreElementosMudou();
    void sincronizarArvoreElementosComListaSelecao();

protected:
    /// Mouse presses and clicks on the tree's eye column go to the eye slots
    /// and never reach the view, so that they leave the selection alone.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTreeWidgetItem* m_itemOlho = nullptr;  ///< item of the pending eye press
    int m_arvoreSegura = 0;                 ///< holds of the tree (segurarArvoreElementos)
    bool m_arvoreDevida = false;            ///< a rebuild was asked while held
    QString texto(const QString& pt, const QString& en) const;
    CVolumeCTR* estudo() const;
    void renderizar3d();
    void renderizarCortes();
    void enviarComando(const QString& nome);
    /// The row of a tree item (a child's stored row), -1 when none.
    int linhaDoItemArvore(const QTreeWidgetItem* item) const;
    void definirIconeLinha(int linha, const QString& icone);
    /// After a press on the eye column: the selection and current item of
    /// before the press come back; the press state is forgotten.
    void restaurarSelecaoPressionada();
    /// A click on a row (or on the tree's name column).
    void selecionarElementoDaLista();
    void mostrarValoresElemento(int i);
    // canal section handlers
    void aplicarPresetCanal();
    void aplicarEspessuraCanal();
    void aplicarTransparenciaCanal(int v);
    void escolherCorCanal();
    void selecionarCanalDaLista();
    void alternarVisibilidadeCanais();
    void mostrarCorCanal(const QColor& cor);
    void aplicarTransparencia(int v);
    void aplicarAmpliacao(int v);
    void moverElemento(int eixo, double d);
    void girarElementoAtual(int eixo, double d);
    void atualizarTextoOclusao();
    void estilizarCabecalhos();
    // element menu handlers
    void bloquearSelecionados();
    void planificarSelecionados();
    void posicionarSelecionados(double p);
    void axialEmCurva();
    void salvarComoTemplate();
    void fecharCurvasSelecionadas();
    void duplicarSelecionados();
    void renomearAtual();
    void alternarMedidaSelecionados();
    void transferirParaFaseAtual();
    /// The selected rows that name an element of `e`.
    QList<int> linhasValidas(CVolumeCTR* e) const;
};

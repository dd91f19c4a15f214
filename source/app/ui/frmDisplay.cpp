/*
 * Edits the display profile of the open study in a small tool window, passes changes on to the
 * study, and keeps profiles as .shw files in the data folder. carregarControles copies the profile
 * into the controls, and aplicar copies the controls back, stores related settings and redraws;
 * most edits end in aplicar. The text of cmbJanela names the profile file that selecionaJanela
 * loads and salvarPerfil writes. perfilSalvo ties these to closeEvent: edits clear it and a save
 * sets it. The list of pane controls is separate, kept as text in the settings under the scheme's
 * name. The constructor fills controls before connecting the signals that would write them back.
 */
#include "app/ui/frmDisplay.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/IExibicaoEstudo.h"
#include "platform/BuscaSemCaixa.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The profile switches: the field each one edits, and the tab it stands on
// (0 default, 1 2d, 2 3d).
struct Interruptor {
    // Pointer to a member of PerfilDisplay: applied to a profile as p->*campo, it lets one loop
    // read or write every switch without naming the fields.
    bool PerfilDisplay::*campo;
    const char* nome;
    const char* texto;
    int aba;
};

// The position in this table is also the index in Formulario::interruptores, so both loops that
// copy between profile and boxes rely on it. An entry on tab 0 gets its place in the grid from its
// order here; one on tab 1 or 2 is created by the same loop but must be laid out by hand in
// montar.
const Interruptor kInterruptores[] = {
    {&PerfilDisplay::regua, "chkRegua", "Régua", 0},
    {&PerfilDisplay::linhaH, "chkLinhaH", "Linha H", 0},
    {&PerfilDisplay::linhaV, "chkLinhaV", "Linha V Pan", 0},
    {&PerfilDisplay::borda, "chkBorda", "Borda", 0},
    {&PerfilDisplay::numero, "chkNumero", "Número", 0},
    {&PerfilDisplay::guias, "chkGuias", "Guias MPR", 0},
    {&PerfilDisplay::referencia, "chkReferencia", "Referências", 0},
    {&PerfilDisplay::legenda, "chkLegenda", "Legenda", 0},
    {&PerfilDisplay::selecao, "chkSelecao", "Seleção", 0},
    {&PerfilDisplay::medidas, "chkMedidas", "Anotações", 0},
    {&PerfilDisplay::grades, "chkGrades", "Grade no 3d", 0},
    {&PerfilDisplay::degrade, "chkDegrade", "Degradê", 0},
    {&PerfilDisplay::guiasAngulo, "chkGuiasAngulo", "Angulo MPR", 0},
    {&PerfilDisplay::curvaObq, "chkCurvaObq", "Curva Obq", 0},
    {&PerfilDisplay::ocultarBordaSalvar, "chkOcultarBordaSalvar", "Ocultar Borda ao salvar", 0},
    {&PerfilDisplay::reguaMM, "chkReguaMM", "Régua mm", 0},
    {&PerfilDisplay::ocultarMPRSalvar, "chkOcultarMPRSalvar", "Ocultar Guias MPR ao salvar", 0},
    {&PerfilDisplay::canalMandibular, "chkCanalMandibular", "Canal Mand.", 0},
    {&PerfilDisplay::mprPequena, "chkMPRPequena", "", 0},
    {&PerfilDisplay::posicaoCirculo, "chkPosicaoCirculo", "Posição MPR||MPR Position", 2},
    {&PerfilDisplay::guiasFina, "chkGuiasFina", "Guias Finas", 0},
    {&PerfilDisplay::pontinho, "chkPontinho", "Ponto Centro", 1},
    {&PerfilDisplay::salvarAnotacaoSep, "chkSalvarAnotacaoSep",
     "Salvar Anotações Separadamente||Save Annotations Separately", 0},
    {&PerfilDisplay::canalTransp, "chkCanalTransp", "", 0},
};
constexpr int kNInterruptores = sizeof(kInterruptores) / sizeof(kInterruptores[0]);

// The id, not the row, is what the settings store, so an id must keep its meaning once saved. Ids
// index visivelControle and must stay within 1 to kControles. The row order matters too: id 23
// sits in row 10, ahead of ids 11 to 16.
const struct {
    int id;
    const char* pt;
    const char* en;
} kItensControle[] = {
    {1, "Exportar", "Export"},
    {2, "Imprimir", "Print"},
    {3, "3d+MPR", "3d+MPR"},
    {4, "Fatiar Axial", "Axial Slicing"},
    {5, "Adicionar Posicao", "Add Position"},
    {6, "Capturar visiveis", "Capture visibles"},
    {7, "Capturar Juntas", "Capture together"},
    {8, "Gravar tela", "Screen recorder"},
    {9, "Atalho obliquo", "Oblique shortcut"},
    {10, "Botao Painel Direito", "Right panel button"},
    {23, "Anotacoes", "Annotation"},
    {11, "Marcar Ponto", "Landmark button"},
    {12, "Ferramenta Texto", "Text Tool"},
    {13, "Ferramenta Medir", "Measurement tool"},
    {14, "Ferramenta Seta", "Arrows tool"},
    {15, "Ferramenta Linha", "Line tool"},
    {16, "Ferramenta Curva", "Curve tool"},
    {17, "Arrastar", "Drag"},
    {18, "Window Level", "Window Level"},
    {19, "Rastreamento", "Planes"},
    {20, "Angular volume", "Angulate volume"},
    {21, "Botao Filtros 2d", "2d Filters button"},
    {22, "Solumbra", "Solumbra"},
    {24, "Capturar", "Capture"},
    {25, "Capturar UHD", "Capture UHD"},
    {26, "Capturar Tela", "Capture Screen"},
    {27, "Expandir", "Expand"},
    {28, "Posicoes", "Positions"},
    {29, "Posicoes 45", "Positions 45"},
    {30, "Recorte 3d", "3d clipping"},
    {31, "Pan 3d", "3d Pan"},
    {32, "Fixar janela", "Float window button"},
    {33, "Espessura", "Thickness"},
    {34, "Proporcao", "Proportion"},
    {35, "Tipo de imagem", "Image Type"},
    {36, "Mapa de cor", "Color Map"},
    {37, "Espelhar", "Mirror"},
    {38, "Fatiar 3d", "Slice 3d"},
};
constexpr int kIdAnotacoes = 23;
// Counted from 0: ids 1 to 10 fill rows 0 to 9 and id 23 takes row 10, so ids 11 to 16 land on
// rows 11 to 16. Moving or inserting an entry above them in kItensControle means changing these
// bounds.
constexpr int kPrimeiraFerramenta = 11, kUltimaFerramenta = 16;  // list rows of the six annotation tools

QString pt(const char* portugues, const char* ingles) {
    return textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles));
}

// The stored form of a yes or no setting; carregarControles compares against the same two letters.
QString simNao(bool v) {
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

// The parent passed in owns the widget, so callers keep plain pointers and delete nothing.
template <class W>
W* criar(QWidget* pai, const char* nome) {
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = criar<QPushButton>(pai, nome);
    b->setText(texto);
    return b;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = criar<QLabel>(pai, nome);
    l->setText(texto);
    return l;
}
}  // namespace

// Pointers to the widgets that montar creates. Their Qt parents own them, so this struct frees
// nothing, and the pointers are null until montar has run.
struct frmDisplay::Formulario {
    QTabWidget* tabWidget = nullptr;
    QPushButton* btnCancelar = nullptr;
    QComboBox* cmbJanela = nullptr;
    QCheckBox* interruptores[kNInterruptores] = {};
    QCheckBox *chkCortarPorCor = nullptr, *chkPosicaoLinhas = nullptr, *chkIgnorarRecorte = nullptr;
    // The 2D tab.
    QSlider *sldFonte = nullptr, *sldDistancia = nullptr;
    QLabel *lblFonteCorte = nullptr, *lblDistCentro = nullptr;
    QPushButton *btnFundo2d = nullptr, *btnCorFerramenta = nullptr, *btnAplicar_2d = nullptr;
    QDoubleSpinBox* sbEspCap = nullptr;
    QSpinBox *spnFonteEndo = nullptr, *spnDistanciaEndo = nullptr;
    // The 3D tab.
    QSlider *sldReducaoRuido = nullptr, *sldGaussian = nullptr, *sldTamEsfera = nullptr;
    QLabel *lblRuido = nullptr, *lblSuavizacao = nullptr;
    QSpinBox *spbHoriz = nullptr, *spbVert = nullptr, *spbEixo = nullptr;
    QPushButton *btnAplicar = nullptr, *btnFundo3d = nullptr, *btnCorEsfera = nullptr, *btnOrientacao = nullptr,
                *btnLogo = nullptr, *btnStereo = nullptr;
    QComboBox* cmbTipoFatiar = nullptr;
    // Personalizar
    QComboBox* cmbEsquemas = nullptr;
    QPushButton *btnNovoEsquema = nullptr, *btnSalvarComo = nullptr, *btnSalvarPerfil = nullptr, *btnExcluir = nullptr;
    QListWidget* lstControles = nullptr;

    // Finds the box of a profile field by comparing member pointers along the table. A field
    // without an entry gives nullptr, and the callers use the result unchecked, so a field asked
    // for here must stay in kInterruptores.
    QCheckBox* caixa(bool PerfilDisplay::*campo) const {
        for (int i = 0; i < kNInterruptores; ++i)
            if (kInterruptores[i].campo == campo) return interruptores[i];
        return nullptr;
    }
};

// Order matters throughout: montar creates the widgets that all later lines use, and most values
// are set before the signals that would send them back through aplicar are connected. The study
// may be null; the window then opens with its built-in values.
frmDisplay::frmDisplay(QWidget* parent, IExibicaoEstudo* estudo)
    : QMainWindow(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_estudo(estudo),
      m_form(std::make_unique<Formulario>()) {
    setObjectName(QStringLiteral("frmDisplay"));
    montar();
    Formulario& f = *m_form;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();

    // Over the parent's bottom-right corner, then the stored geometry.
    if (parent) {
        // With a parent at 0,0 that is 1920 wide, right() is 1919, so a window 268 wide goes to x
        // = 1919 - 268 - 20 = 1631.
        const QRect p = parent->geometry();
        move(p.right() - width() - 20, p.bottom() - height() - 20);
    }
    cfg->restaurarJanela(QStringLiteral("display"), nullptr, this);

    // Every switch applies at once; the buttons apply, cancel or apply one tab.
    for (QCheckBox* c : f.interruptores) connect(c, &QCheckBox::clicked, this, &frmDisplay::aplicar);
    // clicked fires for the user's clicks but not for setChecked, so carregarControles can set the
    // boxes without starting aplicar.
    for (QCheckBox* c : {f.chkPosicaoLinhas, f.chkCortarPorCor, f.chkIgnorarRecorte})
        connect(c, &QCheckBox::clicked, this, &frmDisplay::aplicar);
    connect(f.btnCancelar, &QPushButton::clicked, this, &frmDisplay::cancelar);
    connect(f.btnAplicar, &QPushButton::clicked, this, &frmDisplay::aplicar3d);
    connect(f.btnAplicar_2d, &QPushButton::clicked, this, &frmDisplay::aplicar2d);
    connect(f.btnSalvarComo, &QPushButton::clicked, this, &frmDisplay::novoPerfil);
    connect(f.btnSalvarPerfil, &QPushButton::clicked, this, &frmDisplay::salvarPerfil);
    connect(f.btnExcluir, &QPushButton::clicked, this, &frmDisplay::excluirPerfil);
    connect(f.btnFundo2d, &QPushButton::clicked, this, &frmDisplay::setFundo2d);
    connect(f.btnFundo3d, &QPushButton::clicked, this, &frmDisplay::setFundo3d);
    connect(f.btnOrientacao, &QPushButton::clicked, this, &frmDisplay::setOrientacao);
    connect(f.btnLogo, &QPushButton::clicked, this, &frmDisplay::ligaLogomarca);
    connect(f.btnCorFerramenta, &QPushButton::clicked, this, &frmDisplay::setCorFerramenta);
    connect(f.btnStereo, &QPushButton::clicked, this, &frmDisplay::toggleStereo);
    connect(f.btnCorEsfera, &QPushButton::clicked, this, &frmDisplay::btnCorEsferaClick);
    connect(f.sldTamEsfera, &QSlider::valueChanged, this, &frmDisplay::setTamanhoEsfera);
    connect(f.sbEspCap, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &frmDisplay::alteraEspCap);
    connect(f.cmbTipoFatiar, &QComboBox::currentTextChanged, this, &frmDisplay::trocaFatiar);
    // The label shows the slider's raw number as it moves; the study gets the values only when
    // aplicar3d runs.
    connect(f.sldReducaoRuido, &QSlider::valueChanged, f.lblRuido, qOverload<int>(&QLabel::setNum));
    connect(f.sldGaussian, &QSlider::valueChanged, f.lblSuavizacao, qOverload<int>(&QLabel::setNum));

    // The profiles, the current profile's values and the chosen window's controls.
    listarPerfis();
    if (m_estudo && m_estudo->perfilAtual()) carregarControles();
    // Called directly because its signal is connected only two lines below: this loads the file of
    // the profile chosen by listarPerfis, and fills the controls again from it.
    selecionaJanela(f.cmbJanela->currentIndex());
    // The box is hidden, not removed: carregarControles and aplicar still carry its field, so the
    // profile keeps the value it was loaded with.
    f.caixa(&PerfilDisplay::linhaH)->hide();
    connect(f.cmbJanela, qOverload<int>(&QComboBox::currentIndexChanged), this, &frmDisplay::selecionaJanela);

    // Texts translated; a caption read with a broken encoding gets its text back.
    cfg->traduzirTela(this);
    QCheckBox* circulo = f.caixa(&PerfilDisplay::posicaoCirculo);
    const QString c = circulo->text();
    // These are the usual marks of UTF-8 text read in a one-byte encoding, where "Posição" turns
    // into "PosiÃ§Ã£o"; U+FFFD stands where a byte could not be decoded at all.
    if (c.contains(QChar(0xFFFD)) || c.contains(QStringLiteral("Ã")) || c.contains(QStringLiteral("Â")))
        circulo->setText(pt("Posição MPR", "MPR Position"));

    // The capture thickness and the slice font and distance of the current profile.
    f.sbEspCap->setValue(cfg->espCaptura);
    const PerfilDisplay* p = m_estudo ? m_estudo->perfilAtual() : nullptr;
    // Without a profile the labels show 1 and 20, which match the starting positions montar gives
    // the sliders: 100 hundredths and 20.
    f.lblFonteCorte->setText(comSeparadorDecimal(QString::number(p ? p->escalaFonte : 1.0, 'g', 6)));
    f.lblDistCentro->setText(QString::number(p ? p->distanciaCentro : 20));

    // The list of controls shown on the panes.
    montarListaControles();
    // Connected after the list is filled, so that only later changes of a check mark are saved.
    connect(f.lstControles, &QListWidget::itemChanged, this, &frmDisplay::highlightChecked);

    // The endoscopy font and distance, with their defaults when unset.
    const int fonte = cfg->valor(QStringLiteral("FonteEndo")).toInt();
    const int distancia = cfg->valor(QStringLiteral("DistanciaEndo")).toInt();
    f.spnFonteEndo->setValue(fonte >= 1 ? fonte : 6);
    f.spnDistanciaEndo->setValue(distancia >= 1 ? distancia : 35);
    // Connected only now: set earlier, the initial values would have run aplicar and written
    // half-filled controls into the profile and the settings.
    for (QSlider* s : {f.sldFonte, f.sldDistancia}) connect(s, &QSlider::valueChanged, this, &frmDisplay::setZoomFonte);
    for (QSpinBox* s : {f.spnFonteEndo, f.spnDistanciaEndo})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, &frmDisplay::setZoomFonte);
    perfilSalvo = false;
}

frmDisplay::~frmDisplay() = default;

// Creates and lays out all widgets and sets their ranges and first values, but connects nothing,
// so no slot runs from here. It must run once, before anything reads m_form.
void frmDisplay::montar() {
    Formulario& f = *m_form;
    resize(268, 418);
    setMinimumSize(268, 418);
    setWindowTitle(textoIdiomaChave(QStringLiteral("Display.title"), QStringLiteral("Exibir"), QString()));
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    f.tabWidget = criar<QTabWidget>(central, "tabWidget");
    v->addWidget(f.tabWidget);
    f.btnCancelar = botao(central, "btnCancelar", QStringLiteral("Fechar"));
    v->addWidget(f.btnCancelar);
    setCentralWidget(central);

    QWidget* abas[3];
    QGridLayout* grades[3];
    // The object names do not follow the tab order: index 1, the 2d tab, is "tab_3" and index 2,
    // the 3d tab, is "tab_2". Switches refer to tabs by index.
    const char* nomes[3] = {"tab", "tab_3", "tab_2"};
    const QString titulos[3] = {pt("Padrao", "Default"), QStringLiteral("2d"), QStringLiteral("3d")};
    for (int i = 0; i < 3; ++i) {
        abas[i] = criar<QWidget>(f.tabWidget, nomes[i]);
        f.tabWidget->addTab(abas[i], titulos[i]);
        grades[i] = new QGridLayout(abas[i]);
    }

    // Padrao: the profile list, then the switches in two columns.
    f.cmbJanela = criar<QComboBox>(abas[0], "cmbJanela");
    grades[0]->addWidget(f.cmbJanela, 0, 0, 1, 2);
    int n0 = 0;
    for (int i = 0; i < kNInterruptores; ++i) {
        const Interruptor& s = kInterruptores[i];
        QCheckBox* c = criar<QCheckBox>(abas[s.aba], s.nome);
        c->setText(QString::fromUtf8(s.texto));
        f.interruptores[i] = c;
        if (s.aba == 0) {
            // n0 counts just the switches of this tab, so those of other tabs leave no gap. The
            // sixth one, n0 = 5, goes to row 1 + 5 / 2 = 3, column 1.
            grades[0]->addWidget(c, 1 + n0 / 2, n0 % 2);
            ++n0;
        }
    }
    f.caixa(&PerfilDisplay::canalTransp)->setToolTip(pt("Canal Transparente", "Transparent Canal"));
    f.chkCortarPorCor = criar<QCheckBox>(abas[0], "chkCortarPorCor");
    f.chkCortarPorCor->setText(pt("Cortar 3d automaticamente", "Trim 3d Automatically"));
    // The offset of 2 keeps this row free for an odd or an even count. With 22 switches the last
    // is in row 11 and this box in row 13; with 21 the last would still be in row 11 and this box
    // in row 12, where an offset of 1 would overlap it.
    grades[0]->addWidget(f.chkCortarPorCor, 2 + n0 / 2, 0, 1, 2);

    // The 2D tab.
    QGridLayout* g2 = grades[1];
    QWidget* a2 = abas[1];
    g2->addWidget(rotulo(a2, "label_3", pt("Fonte de Cortes :", "Slice Font :")), 0, 0);
    f.lblFonteCorte = rotulo(a2, "lblFonteCorte", QString());
    g2->addWidget(f.lblFonteCorte, 0, 1);
    f.sldFonte = criar<QSlider>(a2, "sldFonte");
    f.sldFonte->setOrientation(Qt::Horizontal);
    // Hundredths of the font scale: 1 to 3000 stands for 0.01 to 30, and the starting 100 for 1.0.
    // aplicar divides by 100 and carregarControles multiplies.
    f.sldFonte->setRange(1, 3000);
    f.sldFonte->setValue(100);
    g2->addWidget(f.sldFonte, 1, 0, 1, 2);
    g2->addWidget(rotulo(a2, "label_9", pt("Distância do centro:", "Distance from centre:")), 2, 0);
    f.lblDistCentro = rotulo(a2, "lblDistCentro", QString());
    g2->addWidget(f.lblDistCentro, 2, 1);
    f.sldDistancia = criar<QSlider>(a2, "sldDistancia");
    f.sldDistancia->setOrientation(Qt::Horizontal);
    f.sldDistancia->setRange(0, 300);
    f.sldDistancia->setValue(20);
    g2->addWidget(f.sldDistancia, 3, 0, 1, 2);
    // The box was created in the switch loop with this tab as its parent; it only gets its place
    // in the grid here.
    g2->addWidget(f.caixa(&PerfilDisplay::pontinho), 4, 0, 1, 2);
    g2->addWidget(rotulo(a2, "label_8", pt("Cores:", "Colors:")), 5, 0, 1, 2);
    f.btnFundo2d = botao(a2, "btnFundo2d", pt("Fundo", "Background"));
    f.btnCorFerramenta = botao(a2, "btnCorFerramenta", pt("Ferramenta", "Tool"));
    g2->addWidget(f.btnFundo2d, 6, 0);
    g2->addWidget(f.btnCorFerramenta, 6, 1);
    g2->addWidget(rotulo(a2, "label_10", pt("Espessura Captura:", "Capture Thickness:")), 7, 0);
    f.sbEspCap = criar<QDoubleSpinBox>(a2, "sbEspCap");
    f.sbEspCap->setDecimals(1);
    f.sbEspCap->setSingleStep(0.5);
    g2->addWidget(f.sbEspCap, 7, 1);
    g2->addWidget(rotulo(a2, "label_11", pt("Fonte Endo:", "Font Endo:")), 8, 0);
    f.spnFonteEndo = criar<QSpinBox>(a2, "spnFonteEndo");
    f.spnFonteEndo->setRange(-360, 360);
    g2->addWidget(f.spnFonteEndo, 8, 1);
    g2->addWidget(rotulo(a2, "label_12", pt("Distancia endo:", "Distance Endo")), 9, 0);
    f.spnDistanciaEndo = criar<QSpinBox>(a2, "spnDistanciaEndo");
    f.spnDistanciaEndo->setRange(-360, 360);
    g2->addWidget(f.spnDistanciaEndo, 9, 1);
    f.btnAplicar_2d = botao(a2, "btnAplicar_2d", pt("Aplicar", "Apply"));
    g2->addWidget(f.btnAplicar_2d, 10, 0, 1, 2);
    g2->setRowStretch(11, 1);

    // The 3D tab.
    QGridLayout* g3 = grades[2];
    QWidget* a3 = abas[2];
    const auto deslizante = [a3](const char* nome, int minimo, int maximo) {
        QSlider* s = criar<QSlider>(a3, nome);
        s->setOrientation(Qt::Horizontal);
        s->setRange(minimo, maximo);
        return s;
    };
    g3->addWidget(new QLabel(pt("Redução de ruído:", "Noise reduction:"), a3), 0, 0);
    f.lblRuido = rotulo(a3, "lblRuido", QStringLiteral("0"));
    g3->addWidget(f.lblRuido, 0, 2);
    // aplicar3d computes 8 minus this value, so a maximum above 8 would give a negative result
    // there.
    f.sldReducaoRuido = deslizante("sldReducaoRuido", 0, 8);
    g3->addWidget(f.sldReducaoRuido, 1, 0, 1, 3);
    g3->addWidget(new QLabel(pt("Suavização:", "Smoothing:"), a3), 2, 0);
    f.lblSuavizacao = rotulo(a3, "lblSuavizacao", QStringLiteral("0"));
    g3->addWidget(f.lblSuavizacao, 2, 2);
    f.sldGaussian = deslizante("sldGaussian", 0, 40);
    g3->addWidget(f.sldGaussian, 3, 0, 1, 3);
    g3->addWidget(new QLabel(pt("Giro", "Rotation"), a3), 4, 0, 1, 3);
    const char* giros[3][3] = {
        {"spbHoriz", "Horizontal", "Horizontal"}, {"spbVert", "Vertical", "Vertical"}, {"spbEixo", "Eixo", "Axis"}};
    // Addresses of the struct's own pointers, so that the loop stores each new spin box in its
    // field of Formulario.
    QSpinBox** campos[3] = {&f.spbHoriz, &f.spbVert, &f.spbEixo};
    for (int i = 0; i < 3; ++i) {
        g3->addWidget(new QLabel(pt(giros[i][1], giros[i][2]), a3), 5, i);
        *campos[i] = criar<QSpinBox>(a3, giros[i][0]);
        (*campos[i])->setRange(-360, 360);
        g3->addWidget(*campos[i], 6, i);
    }
    f.btnAplicar = botao(a3, "btnAplicar", pt("Aplicar", "Apply"));
    f.btnFundo3d = botao(a3, "btnFundo3d", pt("Fundo", "Background"));
    g3->addWidget(f.btnAplicar, 7, 0);
    g3->addWidget(f.btnFundo3d, 7, 1);
    g3->addWidget(f.caixa(&PerfilDisplay::posicaoCirculo), 8, 0, 1, 2);
    f.chkPosicaoLinhas = criar<QCheckBox>(a3, "chkPosicaoLinhas");
    f.chkPosicaoLinhas->setText(pt("Com Linhas", "With Lines"));
    // This state is not part of the profile: the box starts checked each time the window is built,
    // and aplicar reads it directly.
    f.chkPosicaoLinhas->setChecked(true);
    g3->addWidget(f.chkPosicaoLinhas, 8, 2);
    f.sldTamEsfera = deslizante("sldTamEsfera", 0, 1000);
    // Hundredths of the size sent to the study. Set before setTamanhoEsfera is connected, so
    // opening the window does not resize an existing sphere.
    f.sldTamEsfera->setValue(3);
    g3->addWidget(f.sldTamEsfera, 9, 0, 1, 2);
    f.btnCorEsfera = botao(a3, "btnCorEsfera", pt("Cor Esfera", "Sphere Color"));
    g3->addWidget(f.btnCorEsfera, 9, 2);
    f.cmbTipoFatiar = criar<QComboBox>(a3, "cmbTipoFatiar");
    // trocaFatiar goes by the position of these entries, not by their translated text, so their
    // order must stay.
    f.cmbTipoFatiar->addItems({pt("No Inicio", "Beginning"), pt("No meio", "In the middle")});
    g3->addWidget(f.cmbTipoFatiar, 10, 0, 1, 2);
    f.chkIgnorarRecorte = criar<QCheckBox>(a3, "chkIgnorarRecorte");
    f.chkIgnorarRecorte->setText(pt("Ignora Recorte", "Ignore Crop"));
    g3->addWidget(f.chkIgnorarRecorte, 10, 2);
    f.btnOrientacao = botao(a3, "btnOrientacao", pt("Orientação", "Orientation"));
    f.btnLogo = botao(a3, "btnLogo", QStringLiteral("Logo"));
    f.btnStereo = botao(a3, "btnStereo", QStringLiteral("Stereo"));
    g3->addWidget(f.btnOrientacao, 11, 0);
    g3->addWidget(f.btnLogo, 11, 1);
    g3->addWidget(f.btnStereo, 11, 2);
    g3->setRowStretch(12, 1);

    // Personalizar
    QWidget* a4 = criar<QWidget>(f.tabWidget, "tab_4");
    f.tabWidget->addTab(a4, pt("Personalizar", "Customize"));
    auto* g4 = new QGridLayout(a4);
    f.cmbEsquemas = criar<QComboBox>(a4, "cmbEsquemas");
    // The scheme's name is stored in the settings ("Schema", "VW<name>"): the
    // item keeps it as its data and shows its translation.
    const char* esquemas[][2] = {{"Geral", "General"}, {"Básico", "Basic"}, {"Mínimo", "Minimal"}};
    for (const auto& e : esquemas) f.cmbEsquemas->addItem(pt(e[0], e[1]), QString::fromUtf8(e[0]));
    g4->addWidget(f.cmbEsquemas, 0, 0, 1, 2);
    f.btnNovoEsquema = botao(a4, "btnNovoEsquema", QStringLiteral("+"));
    g4->addWidget(f.btnNovoEsquema, 0, 2);
    f.lstControles = criar<QListWidget>(a4, "lstControles");
    g4->addWidget(f.lstControles, 1, 0, 1, 3);
    f.btnSalvarComo = botao(a4, "btnSalvarComo", pt("Novo Perfil", "New Profile"));
    f.btnSalvarPerfil = botao(a4, "btnSalvarPerfil", pt("Salvar", "Save"));
    f.btnExcluir = botao(a4, "btnExcluir", pt("Excluir", "Delete"));
    g4->addWidget(f.btnSalvarComo, 2, 0);
    g4->addWidget(f.btnSalvarPerfil, 2, 1);
    g4->addWidget(f.btnExcluir, 2, 2);
    f.tabWidget->setCurrentIndex(0);
}

// Points the window at another study and shows that study's profile as it is in memory, without
// reading its file again. With a null study or no profile the controls keep what they showed, and
// the slots skip their calls to the study.
void frmDisplay::carregarDaVista(IExibicaoEstudo* estudo) {
    m_estudo = estudo;
    if (m_estudo && m_estudo->perfilAtual()) carregarControles();
}

// The reverse of aplicar: copies the profile and two settings into the controls, and changes
// nothing when there is no profile.
void frmDisplay::carregarControles() {
    Formulario& f = *m_form;
    const PerfilDisplay* p = m_estudo ? m_estudo->perfilAtual() : nullptr;
    if (!p) return;
    // Without the blockers, moving sldFonte would run aplicar through setZoomFonte, and that would
    // write the old position of sldDistancia into the profile before its stored distance is read
    // below.
    const QSignalBlocker b1(f.sldFonte), b2(f.sldDistancia);
    for (int i = 0; i < kNInterruptores; ++i) f.interruptores[i]->setChecked(p->*kInterruptores[i].campo);
    f.sldFonte->setValue(static_cast<int>(p->escalaFonte * 100));
    f.sldDistancia->setValue(p->distanciaCentro);
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // The two settings have opposite defaults: automatic trimming is on unless "N" is stored,
    // while ignoring the crop is off unless "S" is stored.
    f.chkCortarPorCor->setChecked(cfg->valor(QStringLiteral("cortarPorCor")) != QLatin1String("N"));
    f.chkIgnorarRecorte->setChecked(cfg->valor(QStringLiteral("ignorarRecorte")) == QLatin1String("S"));
}

// Copies all controls into the current profile, whichever of them changed, then updates the study
// and redraws it. Without a profile it only clears perfilSalvo, and no setting is written. The
// profile changes in memory only; salvarPerfil writes its file.
void frmDisplay::aplicar() {
    perfilSalvo = false;
    Formulario& f = *m_form;
    PerfilDisplay* p = m_estudo ? m_estudo->perfilAtual() : nullptr;
    if (!p) return;
    for (int i = 0; i < kNInterruptores; ++i) p->*kInterruptores[i].campo = f.interruptores[i]->isChecked();
    // Turning the switch on places the cursor at the crossing; turning it off hides the sphere,
    // but only when the study has one.
    if (p->posicaoCirculo)
        m_estudo->cursorNoCruzamento();
    else if (m_estudo->possuiEsfera())
        m_estudo->esconderEsfera();
    // The second argument, for the lines, can be true only together with the first: unchecking the
    // circle turns both off even while "Com Linhas" stays checked.
    m_estudo->visibilidadeCursor(p->posicaoCirculo, p->posicaoCirculo && f.chkPosicaoLinhas->isChecked());
    m_estudo->mostrarCurvaFase(p->curvaObq);
    m_estudo->degrade3d(f.caixa(&PerfilDisplay::degrade)->isChecked());
    p->indicePerfil = f.cmbJanela->currentIndex();
    // Slider position 150 becomes a scale of 1.5, which the label below shows with the decimal
    // separator of comSeparadorDecimal.
    p->escalaFonte = f.sldFonte->value() / 100.0;
    p->distanciaCentro = f.sldDistancia->value();
    f.lblFonteCorte->setText(comSeparadorDecimal(QString::number(p->escalaFonte, 'g', 6)));
    f.lblDistCentro->setText(QString::number(p->distanciaCentro));
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->gravarValor(QStringLiteral("cortarPorCor"), simNao(f.chkCortarPorCor->isChecked()), false);
    cfg->gravarValor(QStringLiteral("ignorarRecorte"), simNao(f.chkIgnorarRecorte->isChecked()), false);
    cfg->gravarValor(QStringLiteral("FonteEndo"), QString::number(f.spnFonteEndo->value()), true);
    cfg->gravarValor(QStringLiteral("DistanciaEndo"), QString::number(f.spnDistanciaEndo->value()), true);
    // The redraws come last, when the profile and the settings already hold the new values.
    m_estudo->renderizar3d();
    m_estudo->renderizarCortes();
}

void frmDisplay::aplicar2d() {
    // The 2D tab's controls act as they change; the button has nothing left to do.
    perfilSalvo = false;
}

void frmDisplay::aplicar3d() {
    perfilSalvo = false;
    if (!m_estudo) return;
    const Formulario& f = *m_form;
    // Both sliders must be above 0, otherwise the resolution is left as it is. Noise 3 and
    // smoothing 15 pass (8 - 3) * 10 = 50 and 15 / 10.0 = 1.5.
    if (f.sldReducaoRuido->value() > 0 && f.sldGaussian->value() > 0)
        m_estudo->resolucao3d((8 - f.sldReducaoRuido->value()) * 10, f.sldGaussian->value() / 10.0);
    // The axis angle is passed with its sign turned: 30 in the box goes out as -30. The other two
    // go as shown.
    m_estudo->girarCamera(f.spbHoriz->value(), f.spbVert->value(), -f.spbEixo->value());
    m_estudo->renderizar3d();
}

// Closes the window through closeEvent and undoes nothing: changes already applied stay in the
// profile and the study.
void frmDisplay::cancelar() {
    close();
}

// The file of the profile named in the list, or an empty string when caminhoPerfil gives no path
// for that name; callers must then leave the disk alone. The list shows names in lower case, so
// the text may differ in case from the file on disk, and the path goes through caminhoExistenteOu
// first.
QString frmDisplay::arquivoPerfilAtual() const {
    const QString caminho = PerfilDisplay::caminhoPerfil(m_form->cmbJanela->currentText());
    return caminho.isEmpty() ? QString() : ozra::plataforma::caminhoExistenteOu(caminho);
}

// Loads the chosen profile's file over the current profile, then brings controls and study in line
// with it. The index argument is ignored because the name is read from the list, which lets the
// constructor call this directly. Without a profile, only the chosen name is remembered.
void frmDisplay::selecionaJanela(int) {
    perfilSalvo = false;
    Formulario& f = *m_form;
    PerfilDisplay* p = m_estudo ? m_estudo->perfilAtual() : nullptr;
    if (p) {
        const QString arquivo = arquivoPerfilAtual();
        if (!arquivo.isEmpty()) p->carregar(arquivo);
        // Has to follow carregar, since the two calls below read the switches from the boxes and
        // not from the profile.
        carregarControles();
        m_estudo->mostrarCurvaFase(f.caixa(&PerfilDisplay::curvaObq)->isChecked());
        m_estudo->degrade3d(f.caixa(&PerfilDisplay::degrade)->isChecked());
        m_estudo->renderizar3d();
        m_estudo->renderizarCortes();
    }
    configuracaoGlobal()->gravarValor(QStringLiteral("DisplayPerfilAtual"), f.cmbJanela->currentText(), false);
}

// Fills the profile list from the .shw files and picks the current entry: the index kept in the
// profile, else the first name starting with "design". It selects without loading; reading the
// file is left to selecionaJanela.
void frmDisplay::listarPerfis() {
    Formulario& f = *m_form;
    // Clearing and refilling change the current index, which would otherwise load a profile for
    // each step once the signal is connected.
    const QSignalBlocker bloqueio(f.cmbJanela);
    f.cmbJanela->clear();
    const QString pasta = configuracaoGlobal()->pastaDados;
    const QStringList arquivos =
        QDir(pasta).entryList({QStringLiteral("*.shw")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    PerfilDisplay* p = m_estudo ? m_estudo->perfilAtual() : nullptr;
    int indice = p ? p->indicePerfil : -1;
    for (const QString& a : arquivos) {
        // Cuts the four characters of ".shw" and lowers the case, so "Design.shw" is listed as
        // "design".
        const QString texto = a.left(a.size() - 4).toLower();
        f.cmbJanela->addItem(texto, a);
        // The test for a negative index makes the first match win, and a position already kept in
        // the profile is never replaced. count() - 1 is the entry just added.
        if (indice < 0 && texto.startsWith(QLatin1String("design"))) indice = f.cmbJanela->count() - 1;
    }
    // With no profile file at all, one is written from a default-constructed PerfilDisplay, so
    // that the list has an entry with a file behind it.
    if (arquivos.isEmpty()) {
        f.cmbJanela->addItem(QStringLiteral("Design"), QStringLiteral("Design.shw"));
        PerfilDisplay padrao;
        padrao.salvar(QDir(pasta).filePath(QStringLiteral("Design.shw")));
        if (indice < 0) indice = 0;
    }
    if (p) p->indicePerfil = indice;
    // A kept index can lie beyond the list when files have gone since; the list then stays on its
    // first entry.
    if (indice >= 0 && indice < f.cmbJanela->count()) f.cmbJanela->setCurrentIndex(indice);
}

void frmDisplay::novoPerfil() {
    perfilSalvo = false;
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = pt("Adicionar Perfil", "Add Profile");
    pedido.rotulo = pt("Nome :", "Name :");
    QString nome;
    // Cancelling and confirming an empty name both end here, with the list unchanged.
    if (!pedirTextoUsuario(pedido, nome) || nome.isEmpty()) return;
    // The name becomes part of a file path, so it is tested with the same function that
    // arquivoPerfilAtual uses to build that path.
    if (PerfilDisplay::caminhoPerfil(nome).isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     pt("O nome do perfil não pode conter barras, \"..\" nem caracteres de controle.",
                        "A profile name cannot hold slashes, \"..\" or control characters."));
        return;
    }
    m_form->cmbJanela->addItem(nome, nome);
    // Selecting the new entry runs selecionaJanela through the index signal, and aplicar then
    // stores the controls and the new index in the profile. No file is written for the new name
    // here; that is left to salvarPerfil.
    m_form->cmbJanela->setCurrentIndex(m_form->cmbJanela->count() - 1);
    aplicar();
}

void frmDisplay::salvarPerfil() {
    // Comes first so that the profile written below holds what the controls show.
    aplicar();
    PerfilDisplay* p = m_estudo ? m_estudo->perfilAtual() : nullptr;
    const QString arquivo = arquivoPerfilAtual();
    // The conditions are tested in order, so salvar runs only with a profile and a usable path,
    // and the warning appears only when the write itself fails.
    if (p && !arquivo.isEmpty() && !p->salvar(arquivo))
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     pt("Não foi possível gravar o perfil %1.", "Could not write the profile %1.").arg(arquivo));
    // Must come after aplicar, which clears the flag. closeEvent reads it to decide whether to
    // keep the chosen index.
    perfilSalvo = true;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const Formulario& f = *m_form;
    cfg->gravarValor(QStringLiteral("FonteEndo"), QString::number(f.spnFonteEndo->value()), true);
    cfg->gravarValor(QStringLiteral("DistanciaEndo"), QString::number(f.spnDistanciaEndo->value()), true);
    cfg->gravarValor(QStringLiteral("DisplayPerfilAtual"), f.cmbJanela->currentText(), true);
    // Called after the values above are set, so that they are part of what is saved.
    cfg->salvar();
}

void frmDisplay::excluirPerfil() {
    perfilSalvo = false;
    Formulario& f = *m_form;
    if (f.cmbJanela->count() == 0) return;
    // Taken before the entry is removed, because the path comes from the list's current text,
    // which removal changes to another profile's name.
    const QString arquivo = arquivoPerfilAtual();
    if (!arquivo.isEmpty()) QFile::remove(arquivo);
    // The list's new current item (none after the last) is applied through
    // its index signal.
    f.cmbJanela->removeItem(f.cmbJanela->currentIndex());
}

void frmDisplay::setFundo2d() {
    perfilSalvo = false;
    const QColor c = escolherCorUsuario(Qt::black, this);
    // An invalid colour means that none was chosen, and the study keeps its own.
    if (c.isValid() && m_estudo) m_estudo->corFundoCortes(c);
}

void frmDisplay::setCorFerramenta() {
    perfilSalvo = false;
    const QColor c = escolherCorUsuario(Qt::white, this);
    // QColor::rgb() carries the alpha in its top byte; the mask drops it, so opaque red 0xFFFF0000
    // is passed as 0xFF0000.
    if (c.isValid() && m_estudo) m_estudo->corFerramenta(c.rgb() & 0xFFFFFFu);
}

// Writes straight to the shared configuration, not to the profile, and redraws nothing. It also
// runs while the constructor fills the box.
void frmDisplay::alteraEspCap(double v) {
    perfilSalvo = false;
    configuracaoGlobal()->espCaptura = v;
}

// Shared by the two sliders of the 2D tab and the two endoscopy boxes. The value is ignored
// because aplicar reads all the controls itself.
void frmDisplay::setZoomFonte(int) {
    aplicar();
}

void frmDisplay::setFundo3d() {
    perfilSalvo = false;
    const QColor c = escolherCorUsuario(Qt::black, this);
    // Without a valid colour or a study, the 3D view is not redrawn either.
    if (!c.isValid() || !m_estudo) return;
    m_estudo->corFundo3d(c);
    m_estudo->renderizar3d();
}

void frmDisplay::btnCorEsferaClick() {
    perfilSalvo = false;
    if (!m_estudo) return;
    // The colour dialog opens only when the study has a sphere to colour; the redraw below happens
    // either way.
    if (m_estudo->possuiEsfera()) {
        const QColor c = escolherCorUsuario(Qt::white, this);
        if (c.isValid()) m_estudo->corEsfera(c);
    }
    m_estudo->renderizar3d();
}

void frmDisplay::setTamanhoEsfera(int v) {
    perfilSalvo = false;
    if (!m_estudo) return;
    // The slider counts hundredths: 3 gives 0.03 and the maximum of 1000 gives 10.0.
    if (m_estudo->possuiEsfera()) m_estudo->tamanhoEsfera(v / 100.0);
    m_estudo->renderizar3d();
}

void frmDisplay::setOrientacao() {
    perfilSalvo = false;
    if (!m_estudo) return;
    // No on or off state is passed, and the window keeps none; the call is the same on each click.
    // The logo and stereo buttons work likewise.
    m_estudo->marcadorOrientacao();
    m_estudo->renderizar3d();
}

void frmDisplay::ligaLogomarca() {
    perfilSalvo = false;
    if (!m_estudo) return;
    m_estudo->logomarca();
    m_estudo->renderizar3d();
}

void frmDisplay::toggleStereo() {
    perfilSalvo = false;
    if (!m_estudo) return;
    m_estudo->alternarStereo();
    m_estudo->renderizar3d();
}

void frmDisplay::trocaFatiar(const QString&) {
    perfilSalvo = false;
    // Goes by position because the text depends on the language: the second entry gives 2.0, and
    // the first, or no selection, gives 1.0.
    if (m_estudo) m_estudo->fatorFatiar(m_form->cmbTipoFatiar->currentIndex() == 1 ? 2.0 : 1.0);
}

// Reads the stored scheme into visivelControle, then builds the list from it. Ids that the text
// does not mention keep the value they had, so an empty or missing setting changes none.
void frmDisplay::montarListaControles() {
    Formulario& f = *m_form;
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString texto = cfg->valor(QStringLiteral("VW") + cfg->valor(QStringLiteral("Schema")));
    // The text is a run of "id,state" pairs: "7,0;12,1;" hides control 7 and shows control 12.
    // Empty pieces, such as the one after the last semicolon, are skipped.
    for (const QString& entrada : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int virgula = entrada.indexOf(QLatin1Char(','));
        if (virgula < 0) continue;
        bool ok = false;
        const int id = entrada.left(virgula).trimmed().toInt(&ok);
        // The id comes from stored text and is used as an array index, so one that is not a number
        // or is out of range is dropped.
        if (!ok || id < 1 || id > kControles) continue;
        visivelControle[id] = entrada.mid(virgula + 1).trimmed() == QLatin1String("1");
    }
    // Setting an item's data, flags or check mark emits itemChanged, and highlightChecked would
    // then save a list that is only partly filled.
    const QSignalBlocker bloqueio(f.lstControles);
    f.lstControles->clear();
    for (const auto& it : kItensControle) {
        auto* item = new QListWidgetItem(pt(it.pt, it.en), f.lstControles);
        // The id travels with the item, since row and id differ; highlightChecked reads it back
        // from the same role.
        item->setData(Qt::StatusTipRole, it.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(visivelControle[it.id] ? Qt::Checked : Qt::Unchecked);
    }
}

void frmDisplay::highlightChecked(QListWidgetItem* item) {
    perfilSalvo = false;
    Formulario& f = *m_form;
    if (!item) return;
    // The annotation row drives the six tools. Each tool whose mark changes emits itemChanged and
    // so enters this method again with its own item; those inner calls write the scheme, and this
    // one returns.
    if (item->data(Qt::StatusTipRole).toInt() == kIdAnotacoes) {
        for (int r = kPrimeiraFerramenta; r <= kUltimaFerramenta && r < f.lstControles->count(); ++r)
            f.lstControles->item(r)->setCheckState(item->checkState());
        return;
    }
    QString texto;
    for (int r = 0; r < f.lstControles->count(); ++r) {
        const QListWidgetItem* i = f.lstControles->item(r);
        // Writes the format that montarListaControles parses, in row order: the text runs
        // "1,1;2,0;" and so on, with id 23 between ids 10 and 11.
        texto += QString::number(i->data(Qt::StatusTipRole).toInt()) +
                 (i->checkState() == Qt::Checked ? QStringLiteral(",1;") : QStringLiteral(",0;"));
    }
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // The item's data is the Portuguese name in any language, so "Basic" on screen still saves
    // under "VWBásico".
    const QString esquema = f.cmbEsquemas->currentData().toString();
    cfg->gravarValor(QStringLiteral("Schema"), esquema, true);
    cfg->gravarValor(QStringLiteral("VW") + esquema, texto, true);
    // Called after both settings are stored, so the study is told only when the new list is in
    // place.
    if (m_estudo) m_estudo->atualizarControles();
}

void frmDisplay::closeEvent(QCloseEvent* e) {
    PerfilDisplay* p = m_estudo ? m_estudo->perfilAtual() : nullptr;
    // The flag is still set only if no slot that clears it ran after the last save, so the index
    // of the chosen entry is kept just for a saved profile.
    if (perfilSalvo && p) p->indicePerfil = m_form->cmbJanela->currentIndex();
    // geometry() leaves out the window frame. It is stored under "display", the name the
    // constructor restores from.
    const QRect g = geometry();
    configuracaoGlobal()->salvarJanela(QStringLiteral("display"), g.x(), g.y(), g.width(), g.height());
    QMainWindow::closeEvent(e);
}

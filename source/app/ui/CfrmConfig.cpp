/*
 * Builds a five-tab settings window in code, fills its controls from the global settings object
 * and writes them back when the user saves. Small tables of member pointers drive the repeated
 * controls, and kValores serves both popular and salvar, so loading and saving of those check
 * boxes stay in step. Edits live only in the controls until salvar runs: validar goes first and
 * can stop the save, then the fields, the secrets and the text values are stored in that order.
 * The folder texts remembered by popular let validar tell an edited folder from an untouched one.
 * A change of language ends with an offer to restart, which is passed on as a signal.
 */
#include "app/ui/CfrmConfig.h"

#include "app/AssociacaoArquivos.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CLoginNuvem.h"
#include "app/ChavesServicos.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
using F = CfrmConfig::Formulario;

// A "valor" setting shown by a check box: with `padraoMarcado` the box is
// checked unless the value is `nao`, otherwise only when it is `sim`.
struct ValorCaixa {
    // Points at the form's member rather than at a widget, so the one constant table serves each
    // open window.
    QCheckBox* F::*caixa;
    // The key under which the settings object reads and writes the text.
    const char* chave;
    // Written when the box is checked.
    const char* sim;
    // Written when the box is unchecked.
    const char* nao;
    // Decides how a missing or unknown text is shown. An absent "NaoFechar" is not "F", so its box
    // is checked; an absent "Dicas" is not "S", so its box is unchecked.
    bool padraoMarcado;
};

// In the order salvar writes them.
const ValorCaixa kValores[] = {
    {&F::chkDicas, "Dicas", "S", "N", false},
    {&F::chkRecolherPainelDireito, "RecolherPainel", "S", "N", false},
    {&F::chkNaoFechar, "NaoFechar", "T", "F", true},
    {&F::chkAngulaAoVivo, "PosReal", "2", "1", false},
    {&F::chkOpcaoCompactar, "MostraCompactar", "S", "N", false},
    {&F::chkAutoSave, "AutoSave", "S", "N", false},
    {&F::chkUsarEditorRelatorioNovo, "Recursos novos", "X", "N", false},
    {&F::chkInicioRecentes, "Inicio/Recentes", "S", "N", true},
    {&F::chkInicioExemplos, "Inicio/Exemplos", "S", "N", true},
    {&F::chkInicioCursos, "Inicio/Cursos", "S", "N", true},
    {&F::chkInicioOzraCloud, "Inicio/OzraCloud", "S", "N", true},
    {&F::chkInicioPacs, "Inicio/Pacs", "S", "N", true},
    {&F::chkInicioAbrirPastaDicom, "Inicio/AbrirPastaDicom", "S", "N", true},
};

// Ranges a saved value must lie in (the views draw nothing sensible outside).
constexpr double kFonteMinima = 1.0, kFonteMaxima = 200.0;
// Both ends are accepted: 1 and 240 pass, 0 and 241 are refused.
constexpr int kFrameMinimo = 1, kFrameMaximo = 240;

// Creates a child of `pai`, which owns it, and gives it the name by which it can be found in the
// object tree.
template <class W>
W* criar(QWidget* pai, const char* nome, const QString& texto = QString()) {
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    // Only button types take the text here. For other widgets, such as QLineEdit or QGroupBox, a
    // text passed in is dropped, so a group box has to set its title itself.
    if constexpr (std::is_base_of_v<QAbstractButton, W>) w->setText(texto);
    return w;
}

// The order of the calls fixes the tab indexes, and the constructor's title table relies on that
// order. The page comes back without a layout; the caller adds one.
QWidget* pagina(QTabWidget* abas, const char* nome, const QString& titulo) {
    auto* p = new QWidget(abas);
    p->setObjectName(QLatin1String(nome));
    abas->addTab(p, titulo);
    return p;
}

QLabel* rotulo(QWidget* pai, const QString& texto) {
    return new QLabel(texto, pai);
}

// The swatch's colour is its style sheet's background; the palette follows
// the style sheet only once the button is polished, so the colour is also
// kept on the button.
void definirCorAmostra(QPushButton* b, const QColor& cor) {
    // name() gives the "#rrggbb" form, which has no alpha; the property below keeps the colour
    // whole.
    b->setStyleSheet(QStringLiteral("background-color:") + cor.name());
    b->setProperty("corAmostra", cor);
}

// Used when loading: it also empties the caption, so the button shows nothing but its colour.
void pintarAmostra(QPushButton* b, const QColor& cor) {
    b->setText(QString());
    definirCorAmostra(b, cor);
}

// Reads back what definirCorAmostra stored. A button that never got a valid colour has no valid
// property, and then the palette's window colour is the answer.
QColor corAmostra(const QPushButton* b) {
    const QColor guardada = b->property("corAmostra").value<QColor>();
    return guardada.isValid() ? guardada : b->palette().color(QPalette::Current, QPalette::Window);
}

QToolButton* botaoPasta(QWidget* pai, const char* nome) {
    auto* b = criar<QToolButton>(pai, nome, QStringLiteral("..."));
    b->setIcon(QIcon(QStringLiteral(":/img/img/abrir.png")));
    b->setToolTip(textoIdioma(QStringLiteral("Abrir DICOM"), QStringLiteral("Open DICOM")));
    return b;
}

// Puts a field and its button in one widget, so that they fill a single form row. Both move from
// their first parent to the row widget, which then owns them.
QWidget* linhaComBotao(QWidget* pai, QLineEdit* campo, QToolButton* botao) {
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    // Without this the layout's default margins would indent the field against the plain fields of
    // the other rows.
    h->setContentsMargins(0, 0, 0, 0);
    campo->setParent(w);
    botao->setParent(w);
    h->addWidget(campo);
    h->addWidget(botao);
    return w;
}

// A folder typed into the dialog: refused when it was changed and is not an
// existing folder.
bool pastaRecusada(const QLineEdit* campo, const QString& mostrado) {
    // The text is taken as typed, without trimming, so an added space counts as a change.
    const QString t = campo->text();
    // A saved folder that is absent now, such as one on an unplugged disk, does not block a save
    // as long as its text is untouched. Emptying a filled field is a change, and an empty path is
    // no folder, so that is refused.
    return t != mostrado && !QFileInfo(t).isDir();
}
}  // namespace

// Builds the controls first, then translates them, then loads the values. Most captions are
// written as "Portuguese||English" pairs, while those made with textoIdioma are already in the
// chosen language.
CfrmConfig::CfrmConfig(QWidget* parent) : QMainWindow(parent), m_form(std::make_unique<Formulario>()) {
    setObjectName(QStringLiteral("frmConfig"));
    resize(446, 309);
    Formulario& f = *m_form;
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    f.tabWidget = criar<QTabWidget>(central, "tabWidget");
    v->addWidget(f.tabWidget);
    auto* botoes = new QHBoxLayout;
    // The stretch takes the free width and keeps both buttons at the right edge.
    botoes->addStretch();
    f.btnSalvar =
        criar<QPushButton>(central, "btnSalvar", textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
    f.btnCancelar =
        criar<QPushButton>(central, "btnCancelar", textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    botoes->addWidget(f.btnSalvar);
    botoes->addWidget(f.btnCancelar);
    v->addLayout(botoes);
    setCentralWidget(central);

    // Geral
    QWidget* geral = pagina(f.tabWidget, "tab", QStringLiteral("Geral||General"));
    auto* lg = new QFormLayout(geral);
    f.txtFonte = criar<QLineEdit>(geral, "txtFonte");
    lg->addRow(rotulo(geral, QStringLiteral("Tamanho da Fonte da Medida: ||Measurement Font Size: ")), f.txtFonte);
    f.spEsp = criar<QSpinBox>(geral, "spEsp");
    // The spin box clamps what popular gives it: a stored 150 would show as 99, and the next save
    // would write 99.
    f.spEsp->setRange(0, 99);
    lg->addRow(rotulo(geral, QStringLiteral("Espessura Plano: ||Plane Thickness: ")), f.spEsp);
    f.cmbIdioma = criar<QComboBox>(geral, "cmbIdioma");
    // popular selects these by index, 0 for English and 1 for Portuguese, so the order matters.
    // salvar stores the text itself.
    f.cmbIdioma->addItems({QStringLiteral("en-us"), QStringLiteral("pt-br")});
    lg->addRow(rotulo(geral, QStringLiteral("Idioma/Language: ")), f.cmbIdioma);
    f.txtDados = criar<QLineEdit>(geral, "txtDados");
    f.btnDados = botaoPasta(geral, "btnDados");
    lg->addRow(rotulo(geral, QStringLiteral("Caminho Dados: ||Data Path: ")),
               linhaComBotao(geral, f.txtDados, f.btnDados));
    f.spEspCursor = criar<QDoubleSpinBox>(geral, "spEspCursor");
    f.spEspCursor->setDecimals(1);
    // Values outside the range are clamped, and one decimal is kept: 12 shows as 10.0 and 1.26 as
    // 1.3. A save stores the number shown.
    f.spEspCursor->setRange(0.5, 10.0);
    f.spEspCursor->setSingleStep(0.5);
    lg->addRow(rotulo(geral, QStringLiteral("Espessura Cursor: ||Cursor Thickness: ")), f.spEspCursor);
    f.cmbIdioma_2 = criar<QComboBox>(geral, "cmbIdioma_2");
    // The list is not editable, so popular can only select a format that is in it. These texts are
    // stored as they stand.
    f.cmbIdioma_2->addItems({QStringLiteral("dd/MM/yyyy"), QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd/MMM/yyyy"),
                             QStringLiteral("MMM/dd/yyyy")});
    lg->addRow(rotulo(geral, QStringLiteral("Formato Data:||Date Format:")), f.cmbIdioma_2);
    f.btnDPI4k = criar<QPushButton>(geral, "btnDPI4k", QStringLiteral("DPI 4K"));
    f.btnAssociarExtensoes = criar<QPushButton>(geral, "btnAssociarExtensoes",
                                                QStringLiteral("Associar .dcm e .dquz||Associate .dcm and .dquz"));
    f.btnAssociarExtensoes->setToolTip(
        QStringLiteral("Registrar o aplicativo e abrir as configurações de Aplicativos Padrão do Windows||"
                       "Register the application and open Windows Default Apps settings"));
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(f.btnDPI4k);
    acoes->addWidget(f.btnAssociarExtensoes);
    lg->addRow(acoes);

    // Opções
    QWidget* opcoes = pagina(f.tabWidget, "tab_3", QStringLiteral("Opções||Options"));
    auto* lo = new QVBoxLayout(opcoes);
    // Each row ties a form member to its object name and caption. A new box needs a row here, and
    // also one in kValores if it is stored as a text value; otherwise popular and salvar must
    // handle it by name.
    const struct {
        QCheckBox* F::*campo;
        const char* nome;
        const char* texto;
    } caixas[] = {
        {&F::chkAnonimo, "chkAnonimo", "Modo Anônimo/curso||Anonimous Mode/Course"},
        {&F::chkRecolherPainelDireito, "chkRecolherPainelDireito", "Painel direito recolhido||Collapse right panel"},
        {&F::chkNaoFechar, "chkNaoFechar", "Manter aberto entre pacientes||Keep open between patients"},
        {&F::chkDicas, "chkDicas", "Mostrar dicas||Show tips"},
        {&F::chkObliquoNoArquivo, "chkObliquoNoArquivo",
         "Colocar Obliquo no nome do arq||Put Oblique in the file name"},
        {&F::chkSalvarSR_D, "chkSalvarSR_D", "Salvar Cópia Sem Ref e Régua||Save a Copy Without Reference and Ruler"},
        {&F::chkMostraGiroVolume, "chkMostraGiroVolume", "Usar Ferramenta de Giro do Volume||Use addional spin tool"},
        {&F::chkAngulaAoVivo, "chkAngulaAoVivo", "Angular em tempo real||Real time Angulation"},
        {&F::chkOpcaoCompactar, "chkOpcaoCompactar", "Mostrar Opção de compactar||Show Compress option"},
        {&F::chkAutoSave, "chkAutoSave", "Auto save"},
        {&F::chkUsarEditorRelatorioNovo, "chkUsarEditorRelatorioNovo",
         "Usar editor de relatório novo||Use new report editor"},
    };
    for (const auto& c : caixas) {
        // The captions hold accented letters in UTF-8, so they are decoded explicitly.
        f.*c.campo = criar<QCheckBox>(opcoes, c.nome, QString::fromUtf8(c.texto));
        lo->addWidget(f.*c.campo);
    }
    // The user cannot change this box, but it still takes part in loading and saving: "PosReal"
    // shows as checked only for "2", and a save turns any other stored text into "1".
    f.chkAngulaAoVivo->setEnabled(false);
    lo->addStretch();

    // Integração
    QWidget* integracao = pagina(f.tabWidget, "tab_2", QStringLiteral("Integração||Integration"));
    auto* li = new QVBoxLayout(integracao);
    auto* grupo = criar<QGroupBox>(integracao, "groupBox");
    li->addWidget(grupo);
    auto* lgr = new QFormLayout(grupo);
    f.txtUser = criar<QLineEdit>(grupo, "txtUser");
    lgr->addRow(rotulo(grupo, QStringLiteral("Usuário admin:||Admin user:")), f.txtUser);
    f.txtPass = criar<QLineEdit>(grupo, "txtPass");
    // What is typed appears as dots or similar marks, not as letters.
    f.txtPass->setEchoMode(QLineEdit::Password);
    lgr->addRow(rotulo(grupo, QStringLiteral("Senha admin:||Admin password:")), f.txtPass);
    f.cmbFilme = criar<QComboBox>(grupo, "cmbFilme");
    // As with the date format, the chosen text is what gets stored, and a stored size missing from
    // this list cannot be selected.
    f.cmbFilme->addItems({QStringLiteral("8x10"), QStringLiteral("10x12"), QStringLiteral("11x14"),
                          QStringLiteral("14x14"), QStringLiteral("14x17")});
    lgr->addRow(rotulo(grupo, QStringLiteral("Filme Padrão:||Default Film:")), f.cmbFilme);
    f.txtCaminhoImagens = criar<QLineEdit>(grupo, "txtCaminhoImagens");
    f.btnCamImg = botaoPasta(grupo, "btnCamImg");
    lgr->addRow(rotulo(grupo, QStringLiteral("Caminho Imagens:||Images Path:")),
                linhaComBotao(grupo, f.txtCaminhoImagens, f.btnCamImg));
    f.txtCaminhoDICOM = criar<QLineEdit>(grupo, "txtCaminhoDICOM");
    lgr->addRow(rotulo(grupo, QStringLiteral("Caminho DICOM:||DICOM Path:")), f.txtCaminhoDICOM);
    f.txtFrame = criar<QLineEdit>(grupo, "txtFrame");
    lgr->addRow(rotulo(grupo, QStringLiteral("Frame Vídeo :||Video Frame :")), f.txtFrame);
    f.txtCaminhoDICOM2 = criar<QLineEdit>(grupo, "txtCaminhoDICOM2");
    lgr->addRow(rotulo(grupo, QStringLiteral("Caminho DICOM 2:||Dicom Path 2 :")), f.txtCaminhoDICOM2);
    // The voice and AI services' keys, for an installation without the
    // cloud's remote settings; like the password, never shown.
    auto* servicos = criar<QGroupBox>(integracao, "grpChavesServicos");
    // Set here because criar gives a text to buttons only.
    servicos->setTitle(QStringLiteral("Serviços de voz e IA||Voice and AI services"));
    li->addWidget(servicos);
    auto* ls = new QFormLayout(servicos);
    // The service goes with the field so that the label comes from the same function that
    // gravarChavesServicos uses to name the key in its warning.
    const struct {
        QLineEdit* F::*campo;
        const char* nome;
        chaves_servico::Servico servico;
    } chaves[] = {{&F::txtChaveFala, "txtChaveFala", chaves_servico::Servico::Fala},
                  {&F::txtChaveIA, "txtChaveIA", chaves_servico::Servico::IA}};
    for (const auto& k : chaves) {
        f.*k.campo = criar<QLineEdit>(servicos, k.nome);
        (f.*k.campo)->setEchoMode(QLineEdit::Password);
        (f.*k.campo)
            ->setPlaceholderText(
                textoIdioma(QStringLiteral("digite para definir ou trocar"), QStringLiteral("type to set or change")));
        ls->addRow(rotulo(servicos, chaves_servico::rotulo(k.servico) + QLatin1Char(':')), f.*k.campo);
    }
    li->addStretch();

    // Exibição
    QWidget* exibicao = pagina(f.tabWidget, "tab_exibicao", QStringLiteral("Exibição||Display"));
    auto* le = new QVBoxLayout(exibicao);
    auto* lblInicio =
        rotulo(exibicao, QStringLiteral("Itens visíveis na janela inicial:||Visible items in the start window:"));
    lblInicio->setObjectName(QStringLiteral("lblExibicaoInicio"));
    le->addWidget(lblInicio);
    // These boxes are all in kValores with the checked default, so an installation that has stored
    // nothing yet shows every item ticked.
    const struct {
        QCheckBox* F::*campo;
        const char* nome;
        const char* texto;
    } inicio[] = {
        {&F::chkInicioRecentes, "chkInicioRecentes", "Recentes||Recents"},
        {&F::chkInicioExemplos, "chkInicioExemplos", "Exemplos||Examples"},
        {&F::chkInicioCursos, "chkInicioCursos", "Cursos||Courses"},
        {&F::chkInicioOzraCloud, "chkInicioOzraCloud", "Ozra Cloud"},
        {&F::chkInicioPacs, "chkInicioPacs", "PACS"},
        {&F::chkInicioAbrirPastaDicom, "chkInicioAbrirPastaDicom", "Abrir Pasta DICOM||Open DICOM Folder"},
    };
    for (const auto& c : inicio) {
        f.*c.campo = criar<QCheckBox>(exibicao, c.nome, QString::fromUtf8(c.texto));
        le->addWidget(f.*c.campo);
    }
    le->addStretch();

    // Cor
    QWidget* cor = pagina(f.tabWidget, "tab_cor", QStringLiteral("Cor||Color"));
    auto* lc = new QFormLayout(cor);
    const struct {
        QPushButton* F::*campo;
        const char* nome;
        const char* texto;
    } amostras[] = {
        {&F::pbCoronal, "pbCoronal", "Cor da Coronal :||Coronal Color :"},
        {&F::pbSagital, "pbSagital", "Cor da Sagital :||Sagittal Color :"},
        {&F::pbAxial, "pbAxial", "Cor da Axial :||Axial Color :"},
        {&F::pbCorRegua, "pbCorRegua", "Cor da Régua :||Ruler Color :"},
        {&F::pbCorNumeros, "pbCorNumeros", "Cor dos Números :||Numbers Color :"},
        {&F::pbCorCurva, "pbCorCurva", "Cor da Curva :||Curves Color :"},
    };
    // The swatches share one slot, which finds the button through sender(). They get their colours
    // later, in popular.
    for (const auto& a : amostras) {
        f.*a.campo = criar<QPushButton>(cor, a.nome);
        lc->addRow(rotulo(cor, QString::fromUtf8(a.texto)), f.*a.campo);
        connect(f.*a.campo, &QPushButton::pressed, this, &CfrmConfig::selecionaCor);
    }
    f.tabWidget->setCurrentIndex(0);

    // pressed fires when the mouse button goes down, not when it is released. The slots are
    // virtual, so an override in a derived class is the one that runs.
    connect(f.btnSalvar, &QPushButton::pressed, this, &CfrmConfig::salvar);
    connect(f.btnCancelar, &QPushButton::pressed, this, &CfrmConfig::cancelar);
    connect(f.btnDados, &QToolButton::pressed, this, &CfrmConfig::dados_click);
    connect(f.btnCamImg, &QToolButton::pressed, this, &CfrmConfig::img_click);
    connect(f.btnDPI4k, &QPushButton::pressed, this, &CfrmConfig::btnDPI4K_Click);
    connect(f.btnAssociarExtensoes, &QPushButton::pressed, this, &CfrmConfig::associarExtensoesWindows);

    // Comes after all the pages are built, since it is handed the whole window and the captions
    // set above still hold both languages.
    configuracaoGlobal()->traduzirTela(this);
    setWindowTitle(textoIdioma(QStringLiteral("Configurações"), QStringLiteral("Settings")));
    // One row per tab, in the order of the pagina calls. A new or moved tab needs the same change
    // here and in the loop's count of five.
    const char* titulos[][2] = {{"Geral", "General"},
                                {"Opções", "Options"},
                                {"Integração", "Integration"},
                                {"Exibição", "Display"},
                                {"Cor", "Color"}};
    for (int i = 0; i < 5; ++i)
        f.tabWidget->setTabText(i, textoIdioma(QString::fromUtf8(titulos[i][0]), QString::fromUtf8(titulos[i][1])));
    // Needs every control to exist, because it uses the form's pointers without checking them.
    // Called from the constructor, it runs this class's version even if a derived class overrides
    // it.
    popular();
}

// Defined here, where Formulario is complete, as unique_ptr needs that to delete it. The form
// holds plain pointers; the controls themselves belong to their parent widgets.
CfrmConfig::~CfrmConfig() = default;

// Loads the settings into the controls and may be called again, in which case edits not yet saved
// are replaced.
void CfrmConfig::popular() {
    Formulario& f = *m_form;
    const CConfiguracaoGlobal* c = configuracaoGlobal();
    f.txtDados->setText(c->pastaDados);
    f.spEsp->setValue(c->ep);
    f.spEspCursor->setValue(c->espCursor3d);
    // Only the start of the code counts, so "pt-BR" and "pt" both select "pt-br". Any other
    // language leaves the selection as it was, which in a new window is "en-us", and a save then
    // stores that.
    if (c->idioma.startsWith(QLatin1String("en"), Qt::CaseInsensitive))
        f.cmbIdioma->setCurrentIndex(0);
    else if (c->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        f.cmbIdioma->setCurrentIndex(1);
    // A text that is not in the list leaves the current selection alone; in a new window that is
    // the first entry.
    f.cmbIdioma_2->setCurrentText(c->formatoData);
    f.txtCaminhoImagens->setText(c->caminhoImagens);
    f.txtCaminhoDICOM->setText(c->caminhoDicom);
    f.txtCaminhoDICOM2->setText(c->caminhoDicom2);
    f.cmbFilme->setCurrentText(c->filmePadrao);
    f.txtUser->setText(c->adminUser);
    f.txtPass->clear();  // a secret is never shown
    f.txtChaveFala->clear();
    f.txtChaveIA->clear();
    pintarAmostra(f.pbCoronal, c->corCoronal2);
    pintarAmostra(f.pbSagital, c->corSagital2);
    pintarAmostra(f.pbAxial, c->corAxial2);
    pintarAmostra(f.pbCorRegua, c->corRegua);
    pintarAmostra(f.pbCorNumeros, c->corNumeroRegua);
    pintarAmostra(f.pbCorCurva, c->corCurva);
    // Up to six significant digits without trailing zeros: 14.0 shows as "14". The separator is
    // adapted for display, and lerNumeroDigitado reads the text back.
    f.txtFonte->setText(comSeparadorDecimal(QString::number(c->fontMedida, 'g', 6)));
    // Only the number 1 counts as checked; salvar writes 1 or 0.
    f.chkObliquoNoArquivo->setChecked(c->obliquoNoArquivo == 1);
    f.txtFrame->setText(QString::number(c->frameVideo));
    f.chkSalvarSR_D->setChecked(c->salvarSR_DV);
    f.chkMostraGiroVolume->setChecked(c->giroVolume);
    f.chkAnonimo->setChecked(c->modoAnonimo);
    // With the checked default only the `nao` text clears the box; without it only the `sim` text
    // sets it.
    for (const ValorCaixa& v : kValores) {
        const QString valor = c->valor(QLatin1String(v.chave));
        (f.*v.caixa)->setChecked(v.padraoMarcado ? valor != QLatin1String(v.nao) : valor == QLatin1String(v.sim));
    }
    // Taken from the fields after they are filled, not from the settings, so an untouched field
    // compares equal to its copy even if the control altered the text.
    f.dadosMostrado = f.txtDados->text();
    f.imagensMostrado = f.txtCaminhoImagens->text();
    f.dicomMostrado = f.txtCaminhoDICOM->text();
    f.dicom2Mostrado = f.txtCaminhoDICOM2->text();
}

// Checks the folders first, then the font size, then the video frame, and stops at the first
// refusal. It changes nothing, so salvar can return with the window still open and the typed
// values in place.
QString CfrmConfig::validar() const {
    const Formulario& f = *m_form;
    const struct {
        const QLineEdit* campo;
        // A reference to the form's own text, not a copy; the table lives only for this call.
        const QString& mostrado;
    } pastas[] = {{f.txtDados, f.dadosMostrado},
                  {f.txtCaminhoImagens, f.imagensMostrado},
                  {f.txtCaminhoDICOM, f.dicomMostrado},
                  {f.txtCaminhoDICOM2, f.dicom2Mostrado}};
    for (const auto& p : pastas)
        if (pastaRecusada(p.campo, p.mostrado))
            return textoIdioma(QStringLiteral("A pasta \"%1\" não existe."),
                               QStringLiteral("The folder \"%1\" does not exist."))
                .arg(p.campo->text());
    bool ok = false;
    const double fonte = lerNumeroDigitado(f.txtFonte->text(), &ok);
    // The isfinite test is needed for NaN, which is neither below 1 nor above 200 and would pass
    // both comparisons.
    if (!ok || !std::isfinite(fonte) || fonte < kFonteMinima || fonte > kFonteMaxima)
        return textoIdioma(QStringLiteral("O tamanho da fonte da medida deve ser um número de %1 a %2."),
                           QStringLiteral("The measurement font size must be a number from %1 to %2."))
            .arg(kFonteMinima)
            .arg(kFonteMaxima);
    // Outer spaces are allowed, but the rest must be a whole number: " 30 " gives 30, while "30.5"
    // and an empty field fail.
    const int frame = f.txtFrame->text().trimmed().toInt(&ok);
    if (!ok || frame < kFrameMinimo || frame > kFrameMaximo)
        return textoIdioma(QStringLiteral("O frame de vídeo deve ser um número inteiro de %1 a %2."),
                           QStringLiteral("The video frame must be a whole number from %1 to %2."))
            .arg(kFrameMinimo)
            .arg(kFrameMaximo);
    return {};
}

// Nothing is stored before validar accepts the values; after that the save runs to its end, even
// if a service key cannot be stored.
void CfrmConfig::salvar() {
    const QString recusa = validar();
    if (!recusa.isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, recusa);
        return;
    }
    Formulario& f = *m_form;
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // Kept before the field below is overwritten, for the comparison that decides on the restart
    // question.
    const QString idiomaAnterior = c->idioma;
    c->pastaDados = f.txtDados->text();
    c->ep = f.spEsp->value();
    c->espCursor3d = f.spEspCursor->value();
    c->idioma = f.cmbIdioma->currentText();
    c->formatoData = f.cmbIdioma_2->currentText();
    c->caminhoImagens = f.txtCaminhoImagens->text();
    c->caminhoDicom = f.txtCaminhoDICOM->text();
    c->caminhoDicom2 = f.txtCaminhoDICOM2->text();
    c->filmePadrao = f.cmbFilme->currentText();
    c->adminUser = f.txtUser->text();
    // Read from the colour kept on each button, so swatches on a tab the user never opened give
    // the right value too.
    c->corCoronal2 = corAmostra(f.pbCoronal);
    c->corSagital2 = corAmostra(f.pbSagital);
    c->corAxial2 = corAmostra(f.pbAxial);
    c->corRegua = corAmostra(f.pbCorRegua);
    c->corNumeroRegua = corAmostra(f.pbCorNumeros);
    c->corCurva = corAmostra(f.pbCorCurva);
    // No success flag here: validar has just accepted the same text. The same goes for the frame
    // below.
    c->fontMedida = lerNumeroDigitado(f.txtFonte->text());
    c->obliquoNoArquivo = f.chkObliquoNoArquivo->isChecked() ? 1 : 0;
    c->frameVideo = f.txtFrame->text().trimmed().toInt();
    c->salvarSR_DV = f.chkSalvarSR_D->isChecked();
    c->giroVolume = f.chkMostraGiroVolume->isChecked();
    c->modoAnonimo = f.chkAnonimo->isChecked();

    // A typed password goes to the credential storage; the member is emptied
    // either way, so the INI file never holds it.
    if (!f.txtPass->text().isEmpty()) {
        gravarSenhaAdministrador(f.txtPass->text());
        // popular leaves this field empty, so an empty one means "no change". Clearing it after
        // storing keeps a second save from storing the same password again.
        f.txtPass->clear();
    }
    gravarChavesServicos();
    c->salvar();
    // Both states are written out, so after the first save the boxes no longer depend on their
    // default for a missing text.
    for (const ValorCaixa& v : kValores)
        c->gravarValor(QLatin1String(v.chave), QLatin1String((f.*v.caixa)->isChecked() ? v.sim : v.nao), true);
    // Sent after the last write, so a directly connected receiver finds the new values in the
    // settings object.
    emit configuracaoSalva();
    // Compares the first two letters without regard to case: "pt-BR" to "pt-br" is no change,
    // "en-us" to "pt-br" is one. An empty former language also counts as changed.
    const bool novoIdioma = c->idioma.left(2).compare(idiomaAnterior.left(2), Qt::CaseInsensitive) != 0;
    // This object is still used after close(), for the question and its signal, so a deletion on
    // close must be deferred to the event loop, as Qt's own delete-on-close attribute does.
    close();
    if (novoIdioma) oferecerReinicio();
}

// Handles each service on its own: a failure is logged and shown, and the loop goes on, so two
// failures give two warnings.
void CfrmConfig::gravarChavesServicos() {
    Formulario& f = *m_form;
    const std::pair<QLineEdit*, chaves_servico::Servico> chaves[] = {{f.txtChaveFala, chaves_servico::Servico::Fala},
                                                                     {f.txtChaveIA, chaves_servico::Servico::IA}};
    for (const auto& [campo, servico] : chaves) {
        const QString chave = campo->text().trimmed();
        // Emptied before the attempt and whatever its result, so the key does not stay in the
        // window. The trimmed copy is what gets stored, and a field with only spaces counts as
        // empty.
        campo->clear();
        if (chave.isEmpty()) continue;
        QString erro;
        if (chaves_servico::gravar(servico, chave, &erro)) continue;
        // The log line carries the error text only, not the key.
        gravarLog(QStringLiteral("[OzraDxViewer] Cofre de senhas: %1").arg(erro));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("\"%1\" não foi armazenada: nenhum cofre de senhas respondeu. Ela "
                                                "vale só até o programa ser fechado."),
                                 QStringLiteral("\"%1\" was not stored: no credential storage answered. It is kept "
                                                "only until the program closes."))
                         .arg(chaves_servico::rotulo(servico)));
    }
}

void CfrmConfig::oferecerReinicio() {
    // The open windows keep the texts they were built with: the language is
    // the next start's, which the user may ask for now.
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = textoIdioma(QStringLiteral("Idioma"), QStringLiteral("Language"));
    m.texto = textoIdioma(QStringLiteral("O novo idioma será aplicado na próxima vez que o programa for aberto.\n"
                                         "Reiniciar o programa agora?"),
                          QStringLiteral("The new language applies the next time the program starts.\n"
                                         "Restart the program now?"));
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    // No is the preselected answer, so confirming without choosing does not restart the program.
    m.padrao = CInteracaoUsuario::Nao;
    // This window does not restart anything itself; it only reports the wish, and whoever is
    // connected to the signal acts on it. Any answer other than Yes does nothing.
    if (mostrarMensagem(m) == CInteracaoUsuario::Sim) emit reinicioPedido();
}

void CfrmConfig::btnDPI4K_Click() {
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("O Linux não tem a opção de compatibilidade de DPI: nada foi alterado."),
                             QStringLiteral("Linux has no DPI compatibility setting: nothing was changed.")));
}

void CfrmConfig::associarExtensoesWindows() {
    // Follows the language in the settings object, not the one selected in the window, so an
    // unsaved choice has no effect here.
    const bool portugues = configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"));
    const ResultadoAssociacao r = associarExtensoes(QCoreApplication::applicationFilePath(),
                                                    QCoreApplication::applicationName(), pastaDadosXdg(), portugues);
    // A failure shows the reason and ends here; the list of written files appears only on success,
    // one per line.
    if (!r.ok) {
        avisoTraduzido(textoIdioma(QStringLiteral("Não foi possível registrar as extensões: %1"),
                                   QStringLiteral("Could not register the file extensions: %1"))
                           .arg(r.erro),
                       QString(), QString());
        return;
    }
    mostrarAviso(
        CInteracaoUsuario::Icone::Informacao,
        textoIdioma(QStringLiteral("Extensões .dcm, .dquz, .ezip, .stl, .ply e .obj associadas a este programa "
                                   "para este usuário. Arquivos gravados:\n%1"),
                    QStringLiteral("The .dcm, .dquz, .ezip, .stl, .ply and .obj extensions now open with this "
                                   "program for this user. Files written:\n%1"))
            .arg(r.arquivos.join(QLatin1Char('\n'))));
}

// There is nothing to undo, because the controls reach the settings object only in salvar.
void CfrmConfig::cancelar() {
    close();
}

// Only fills the field: the choice is checked and stored by salvar, like a typed path.
void CfrmConfig::dados_click() {
    const QString pasta = escolherPastaUsuario(
        this, textoIdioma(QStringLiteral("Selecionar pasta de dados..."), QStringLiteral("Select data folder...")),
        configuracaoGlobal()->pastaBase);
    // An empty result keeps the present text. The data folder gets a closing slash, so
    // "/home/dados" becomes "/home/dados/".
    if (!pasta.isEmpty()) m_form->txtDados->setText(pasta + QLatin1Char('/'));
}

void CfrmConfig::img_click() {
    const QString pasta = escolherPastaUsuario(
        this, textoIdioma(QStringLiteral("Selecionar pasta de imagens..."), QStringLiteral("Select images folder...")),
        configuracaoGlobal()->pastaBase);
    // Unlike the data folder, this path goes in as it was returned, without an added slash.
    if (!pasta.isEmpty()) m_form->txtCaminhoImagens->setText(pasta);
}

// Shared by all the colour buttons; the one pressed is found through sender(), so a direct call,
// with no signal behind it, does nothing.
void CfrmConfig::selecionaCor() {
    auto* b = qobject_cast<QPushButton*>(sender());
    if (!b) return;
    // The picker starts from the swatch's present colour, which may be an earlier choice not yet
    // saved.
    const QColor c = escolherCorUsuario(corAmostra(b), this);
    // An invalid colour means none was chosen, and the swatch stays as it is. A valid one is kept
    // on the button until salvar reads it.
    if (c.isValid()) definirCorAmostra(b, c);
}

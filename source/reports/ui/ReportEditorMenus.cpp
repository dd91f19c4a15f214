// The report editor window's menus after "Arquivo": "Editar", "Exibir",
// "Cadastro", "Laudo" and "Ferramentas". Each entry carries an object name
// ("actionLocalizarSubstituir", "actionZoom250", ...) so a test finds and
// triggers it as a user would. The entries for functions this editor does
// not perform show their message and change nothing.

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "reports/ExportarRelatorio.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportObjectPropertiesPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

// Reads both literals as UTF-8, which keeps accented letters such as those in "Descrições" intact,
// and returns the one for the current language. Menu labels are chosen once, when the menus are
// built.
QString tr2(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// An entry that only shows a message: its action name plus title and text in both languages. The
// pointers refer to string literals, which live as long as the program, so copies of the struct
// stay valid wherever they are kept.
struct Mensagem {
    const char* objeto;
    const char* tituloPt;
    const char* tituloEn;
    const char* textoPt;
    const char* textoEn;
};

// The entries that stand for functions of the legacy editor.
const Mensagem kEspaco = {"actionEspacoPontos", "Espaco entre pontos", "Point spacing",
                          "Configuracao de espaco entre pontos ainda depende de backend legado.",
                          "Point spacing configuration still depends on the legacy backend."};
const Mensagem kDescricoes = {"actionCadastroDescricoes", "Cadastro", "Registration",
                              "Cadastro de descrições ainda depende do editor legado.",
                              "Description registration still depends on the legacy editor."};
const Mensagem kRegioes = {"actionCadastroRegioes", "Cadastro", "Registration",
                           "Cadastro de regiões ainda depende do editor legado.",
                           "Region registration still depends on the legacy editor."};
const Mensagem kGerarTodos = {"actionGerarTodos", "Laudo", "Report",
                              "Geracao de todos os documentos segue o fluxo local atual.",
                              "Generation of all documents follows the current local flow."};
const Mensagem kCentral = {"actionEnviarCentral", "Laudo", "Report",
                           "Envio para Central de Diagnóstico ainda depende do backend legado.",
                           "Sending to the Diagnostic Center still depends on the legacy backend."};
const Mensagem kIa = {"actionEnviarIa", "Laudo", "Report", "Envio para IA ainda depende do backend legado.",
                      "Sending to AI still depends on the legacy backend."};
const Mensagem kAutoTexto = {"actionEnviarAutoTexto", "Auto-texto", "Auto-text",
                             "Envio para auto-texto ainda depende de backend legado.",
                             "Sending to auto-text still depends on the legacy backend."};

// Percentages. Each value supplies the label, the action name and the argument of setZoom, so 250
// gives "250%", actionZoom250 and setZoom(250). Keep 100 in the list: it is the entry checked at
// the start.
const int kZooms[] = {50, 75, 100, 125, 150, 200, 250, 300, 350, 400};

// Used untranslated, both as menu label and as inserted text. The position forms the action name,
// counted from 0, so "RECONSTRUCAO PANORAMICA" is actionAutoTexto6; inserting or moving a line
// renames the entries after it.
const char* const kAutoTextos[] = {
    "Selecione",
    "CORTE AXIAL",
    "CORTES AXIAIS 1:1 COM INTERVALO DE 1 MM EM 1 MM",
    "CORTES LONGITUDINAIS 1:1 COM INTERVALO DE 0,5 MM EM 0,5 MM",
    "CORTES TRANSVERSAIS",
    "Nota: Os numeros no rodape da Panoramica correspondem aos numeros na porcao superior dos cortes transversais",
    "RECONSTRUCAO PANORAMICA",
    "REFERENCIA DE CORTES",
    "REFERENCIAS",
};

// A drawing tool's menu entry. codigo is what selecionarFerramenta receives, so it must match the
// numbers used there.
struct Ferramenta {
    int codigo;
    const char* objeto;
    const char* pt;
    const char* en;
};

// The row order sets only the menu order; the tool is chosen by codigo. Code 5 is also written out
// in the "Imagens" entry of the Inserir submenu, so changing it here means changing it there.
const Ferramenta kFerramentas[] = {
    {0, "actionFerramentaSelecionar", "Selecionar", "Select"},
    {1, "actionFerramentaTexto", "Texto", "Text"},
    {2, "actionFerramentaLinha", "Linha", "Line"},
    {3, "actionFerramentaRetangulo", "Retangulo", "Rectangle"},
    {4, "actionFerramentaCirculo", "Circulo", "Circle"},
    {5, "actionFerramentaImagem", "Imagem", "Image"},
    {6, "actionFerramentaSubRelatorio", "SubRelatorio", "Subreport"},
};

}  // namespace

// Must run once per window, since each call appends a further set of menus to the bar. The shared
// actions for undo, redo, copy, paste, delete, select all and clear must already exist, because
// they are added right away. The canvas, tabs and panels are touched only when an entry is
// triggered.
void ReportEditorWindow::construirMenusEdicao() {
    // Creates, names and connects one entry. The menu owns the action, and using the window as the
    // connection's context ends the link when the window is destroyed. The name is copied into a
    // QString, so a temporary buffer may be passed. The action is returned so that callers can add
    // a shortcut or a check mark.
    auto acao = [this](QMenu* menu, const QString& texto, const char* nome, auto efeito) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, efeito);
        return a;
    };
    // Builds on acao for entries whose whole effect is a message. The Mensagem is captured by
    // copy, and its language is chosen when the entry is triggered, not when the menu is built.
    auto mensagem = [this, acao](QMenu* menu, const QString& texto, const Mensagem& m) {
        return acao(menu, texto, m.objeto, [m] {
            mostrarAviso(CInteracaoUsuario::Icone::Informacao, tr2(m.textoPt, m.textoEn), tr2(m.tituloPt, m.tituloEn));
        });
    };

    QMenu* editar = menuBar()->addMenu(tr2("Editar", "Edit"));
    editar->setObjectName(QStringLiteral("menuEditar"));
    QMenu* inserir = editar->addMenu(tr2("Inserir", "Insert"));
    inserir->setObjectName(QStringLiteral("menuInserir"));
    acao(inserir, tr2("Logomarca", "Logo"), "actionLogomarca", [this] { inserirLogomarca(false); });
    acao(inserir, tr2("Logomarca fundo preto", "Black background logo"), "actionLogomarcaFundoPreto",
         [this] { inserirLogomarca(true); });
    // Does not open a file chooser itself; it selects the image tool, as the "Imagem" entry under
    // Ferramentas does.
    acao(inserir, tr2("Imagens", "Images"), "actionInserirImagens", [this] { selecionarFerramenta(5); });
    // These are existing action objects, not new ones, so their enabled state, text and shortcut
    // stay the same wherever else they are shown.
    editar->addAction(m_acaoDesfazer);
    editar->addAction(m_acaoRefazer);
    acao(editar, tr2("Propriedades Relatorio", "Report Properties"), "actionPropriedadesRelatorio",
         [this] { propriedadesRelatorio(); });
    editar->addAction(m_acaoCopiar);
    editar->addAction(m_acaoColar);
    editar->addAction(m_acaoExcluir);
    editar->addAction(m_acaoSelecionarTodos);
    // Kept in a member, unlike most entries made here, so other methods of the window can reach
    // it.
    m_acaoPropriedades =
        acao(editar, tr2("Propriedades", "Properties"), "actionPropriedades", [this] { openPropertiesDialog(); });
    m_acaoPropriedades->setShortcut(QKeySequence(Qt::Key_F4));
    m_acaoPropriedades->setShortcutContext(Qt::WindowShortcut);
    // Ties the action to the window as well as to the menu, so F4 belongs to the window itself and
    // does not rest on the menu entry alone.
    addAction(m_acaoPropriedades);
    acao(editar, tr2("Lista de Objetos", "Object List"), "actionListaObjetos", [this] { listaObjetos(); });
    acao(editar, tr2("Remover pontos", "Remove points"), "actionRemoverPontos", [this] { removerPontosAuxiliares(); });
    acao(editar, tr2("Localizar e Substituir...", "Find and Replace..."), "actionLocalizarSubstituir",
         [this] { localizarSubstituir(); });
    editar->addAction(m_acaoLimpar);
    QMenu* espaco = editar->addMenu(tr2("Espaco entre pontos (mm)", "Point spacing (mm)"));
    espaco->setObjectName(QStringLiteral("menuEspacoPontos"));
    mensagem(espaco, tr2("Configurar...", "Configure..."), kEspaco);

    QMenu* exibir = menuBar()->addMenu(tr2("Exibir", "View"));
    exibir->setObjectName(QStringLiteral("menuExibir"));
    QMenu* zoom = exibir->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(QStringLiteral("menuZoom"));
    // An exclusive group keeps one zoom level checked: choosing 200% clears the mark on 100%.
    auto* grupo = new QActionGroup(zoom);
    grupo->setExclusive(true);
    for (int nivel : kZooms) {
        const QByteArray nome = "actionZoom" + QByteArray::number(nivel);
        QAction* a =
            acao(zoom, QStringLiteral("%1%").arg(nivel), nome.constData(), [this, nivel] { m_canvas->setZoom(nivel); });
        a->setCheckable(true);
        // Sets only the mark. setChecked does not emit triggered, so the canvas zoom is not
        // changed while the menu is built.
        a->setChecked(nivel == 100);
        grupo->addAction(a);
    }
    // This entry and the next only bring a tab to the front; both panels already exist as pages of
    // m_abas.
    acao(exibir, tr2("Painel de Imagens", "Image Panel"), "actionPainelImagens",
         [this] { m_abas->setCurrentWidget(m_painelImagens); });
    acao(exibir, tr2("Propriedades do Objeto", "Object Properties"), "actionPropriedadesObjeto",
         [this] { m_abas->setCurrentWidget(m_painelPropriedades); });
    // Each trigger reads the panel's current setting and writes the opposite, so the menu code
    // holds no state of its own. The entry below works the same way with the report folder's
    // visibility.
    QAction* previa = acao(exibir, tr2("Preview do Painel", "Panel Preview"), "actionPreviewPainel", [this] {
        m_painelImagens->setHoverPreviewEnabled(!m_painelImagens->hoverPreviewEnabled());
    });
    previa->setCheckable(true);
    QAction* elementos = acao(exibir, tr2("Elementos Ozra DX", "Ozra DX Elements"), "actionElementosOzra",
                              [this] { m_painelImagens->setHideReportFolder(!m_painelImagens->hideReportFolder()); });
    elementos->setCheckable(true);

    // This menu and the two after it are held in members, while Editar and Exibir are reached only
    // through their object names or the menu bar.
    m_menuCadastro = menuBar()->addMenu(tr2("Cadastro", "Registration"));
    m_menuCadastro->setObjectName(QStringLiteral("cadastroMenu"));
    mensagem(m_menuCadastro, tr2("Descrições", "Descriptions"), kDescricoes);
    mensagem(m_menuCadastro, tr2("Regiões", "Regions"), kRegioes);

    m_menuLaudo = menuBar()->addMenu(tr2("Laudo", "Report"));
    m_menuLaudo->setObjectName(QStringLiteral("laudoMenu"));
    // Marking the report as changed comes first, so saveReport meets pending changes even if
    // nothing was edited since the last save. The shortcut is set on the action that acao returns,
    // as in the other entries of this menu that have one.
    acao(m_menuLaudo, tr2("Gerar Documento", "Generate Document"), "actionGerarDocumento", [this] {
        markDirty();
        saveReport();
    })->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_D));
    acao(m_menuLaudo, tr2("Gerar JPG", "Generate JPG"), "actionGerarJpg", [this] {
        exportJpg();
    })->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_J));
    // A message entry can carry a shortcut too, because mensagem returns its action: Ctrl+Shift+T
    // shows the same text as a click.
    mensagem(m_menuLaudo, tr2("Gerar Todos", "Generate All"), kGerarTodos)
        ->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_T));
    acao(m_menuLaudo, tr2("Gerar PDF", "Generate PDF"), "actionGerarPdf", [this] {
        exportPdf();
    })->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_P));
    mensagem(m_menuLaudo, tr2("Enviar para Central de Diagnóstico", "Send to Diagnostic Center"), kCentral);
    acao(m_menuLaudo, tr2("Impressão", "Print"), "actionImpressao", [this] {
        // With no report loaded the entry does nothing. The printing function gets a plain
        // pointer, and the window keeps ownership of the report.
        if (m_documento) imprimirRelatorio(m_documento.get(), m_pedido.patientPath, this);
    });
    mensagem(m_menuLaudo, tr2("Enviar para IA", "Send to AI"), kIa);

    m_menuFerramentas = menuBar()->addMenu(tr2("Ferramentas", "Tools"));
    m_menuFerramentas->setObjectName(QStringLiteral("toolsMenu"));
    mensagem(m_menuFerramentas, tr2("Enviar para auto-texto", "Send to auto-text"), kAutoTexto);
    QMenu* autoTextos = m_menuFerramentas->addMenu(tr2("Inserir auto-texto", "Insert auto-text"));
    autoTextos->setObjectName(QStringLiteral("menuInserirAutoTexto"));
    int n = 0;
    for (const char* t : kAutoTextos) {
        const QString texto = QString::fromUtf8(t);
        // The counter moves on after its value is used, so the first name ends in 0. The buffer
        // lives only for this pass of the loop, which is enough because acao copies it.
        const QByteArray nome = "actionAutoTexto" + QByteArray::number(n++);
        // The text is captured by value; each entry therefore inserts its own string after the
        // loop has ended.
        acao(autoTextos, texto, nome.constData(), [this, texto] { inserirAutoTexto(texto); });
    }
    m_menuFerramentas->addSeparator();
    for (const Ferramenta& f : kFerramentas) {
        // Copied to a plain int so that the lambda holds only the code and no reference to the
        // table row.
        const int codigo = f.codigo;
        acao(m_menuFerramentas, tr2(f.pt, f.en), f.objeto, [this, codigo] { selecionarFerramenta(codigo); });
    }
}

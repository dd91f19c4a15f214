/*
 * Builds the editor's tool bar, sends its clicks and picker changes as named commands to the bound
 * controller, and shows that controller's format state on the same controls. The constructor
 * creates the controls and appends them to m_flow, whose order is the order on screen; reflowRows
 * deals that list out over four rows by width, while a fifth row is fixed. setController moves the
 * bar from one section to another, and applyFormatState brings the state back. That return path
 * must not trigger commands, so pickers are updated with their signals blocked. Some actions run
 * no command but emit a request signal for the owner to carry out.
 */
#include "htmleditor/ui/HtmlEditorToolBar.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/ICommandBus.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/ToolbarIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHash>
#include <QMenu>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace htmleditor {

namespace {

const QColor kBranco(Qt::white);

// qFuzzyCompare is relative and fails when one side is zero, which is a normal value here (no
// paragraph spacing). Shifting both by 1 cures that: 0 against 1e-13 becomes 1 against
// 1.0000000000001 and counts as equal. Meant for values that are not negative.
bool iguais(double a, double b) {
    return qFuzzyCompare(1 + a, 1 + b);
}

// The bar cannot be moved or floated, since reflowRows decides what stands where. The number ends
// up in the object name, toolbarRow1 to toolbarRow5.
QToolBar* novaLinha(QWidget* pai, int numero) {
    auto* linha = new QToolBar(pai);
    linha->setObjectName(QStringLiteral("toolbarRow%1").arg(numero));
    linha->setMovable(false);
    linha->setFloatable(false);
    linha->setIconSize(QSize(20, 20));
    return linha;
}

}  // namespace

// Nothing is sent while the controls are being filled: the pickers' change signals are connected
// later, by the first setController, so the initial values and items set here cause no command. A
// new control takes its place on screen from where it is appended to m_flow.
HtmlEditorToolBar::HtmlEditorToolBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("htmlEditorToolBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The count must agree with the row limit in reflowRows, which indexes m_rows up to 3.
    for (int i = 0; i < 4; ++i) {
        m_rows[i] = novaLinha(this, i + 1);
        layout->addWidget(m_rows[i]);
    }

    m_open = commandAction(QStringLiteral("open"), QStringLiteral("open"), QStringLiteral("Abrir"),
                           textoIdioma(QStringLiteral("Abrir Documento"), QStringLiteral("Open Document")));
    m_open->setShortcut(QKeySequence::Open);
    // Unlike open, saving does not go to the command bus: the action emits saveRequested and
    // leaves the work to the receiver. Import and header are wired in the same way.
    m_save = newAction(QStringLiteral("save"), QStringLiteral("Salvar"),
                       textoIdioma(QStringLiteral("Salvar Documento"), QStringLiteral("Save Document")));
    m_save->setShortcut(QKeySequence::Save);
    m_save->setIcon(paintToolbarIcon(QStringLiteral("save"), kBranco));
    connect(m_save, &QAction::triggered, this, &HtmlEditorToolBar::saveRequested);
    m_import = newAction(QStringLiteral("import"), QStringLiteral("Importar auto-textos"),
                         textoIdioma(QStringLiteral("Importar auto-textos"), QStringLiteral("Import auto-texts")));
    m_import->setIcon(paintToolbarIcon(QStringLiteral("import"), kBranco));
    connect(m_import, &QAction::triggered, this, &HtmlEditorToolBar::importCommandsRequested);
    m_header = newAction(QStringLiteral("header"), QStringLiteral("Cabecalho"),
                         textoIdioma(QStringLiteral("Cabeçalho/Rodapé"), QStringLiteral("Header/Footer")));
    m_header->setIcon(paintToolbarIcon(QStringLiteral("header"), kBranco));
    connect(m_header, &QAction::triggered, this, &HtmlEditorToolBar::headerRequested);
    m_flow << m_open << m_save << m_import << m_header << separator();

    // The icon key is empty because undo and redo have a painter of their own; commandAction then
    // sets no icon.
    m_undo = commandAction(QStringLiteral("undo"), QString(), QStringLiteral("Desfazer"),
                           textoIdioma(QStringLiteral("Desfazer"), QStringLiteral("Undo")));
    m_undo->setShortcut(QKeySequence::Undo);
    m_undo->setIcon(paintUndoRedoIcon(true, kBranco));
    // Undo and redo start disabled and are enabled by the controller's undoAvailable and
    // redoAvailable, or by setController from the document's history.
    m_undo->setEnabled(false);
    m_redo = commandAction(QStringLiteral("redo"), QString(), QStringLiteral("Refazer"),
                           textoIdioma(QStringLiteral("Refazer"), QStringLiteral("Redo")));
    m_redo->setShortcut(QKeySequence::Redo);
    m_redo->setIcon(paintUndoRedoIcon(false, kBranco));
    m_redo->setEnabled(false);
    m_flow << m_undo << m_redo << separator();

    // The bold split button: its face runs "bold", its menu the weights.
    m_bold = commandAction(QStringLiteral("bold"), QStringLiteral("bold"), QStringLiteral("Negrito"),
                           textoIdioma(QStringLiteral("Negrito"), QStringLiteral("Bold")), true);
    m_bold->setShortcut(QKeySequence::Bold);
    auto* pesos = new QMenu(this);
    pesos->setObjectName(QStringLiteral("fontWeightMenu"));
    // The numbers are sent as the argument of "font_weight" and are also the thresholds
    // applyFormatState tests to choose the face's letter. Picking 63 thus comes back as "Sb" on
    // the button; a changed or added weight needs both places.
    const std::pair<const char*, int> tabelaPesos[] = {
        {"Normal", 50}, {"Seminegrito", 63}, {"Negrito", 75}, {"Extra", 87}};
    for (const auto& [texto, peso] : tabelaPesos) {
        QAction* a = pesos->addAction(QString::fromLatin1(texto));
        a->setObjectName(QStringLiteral("action_font_weight_%1").arg(peso));
        a->setToolTip(textoIdioma(QStringLiteral("Espessura da Fonte: %1"), QStringLiteral("Font Weight: %1"))
                          .arg(QString::fromLatin1(texto)));
        // A structured binding cannot be captured by a lambda in C++17, so the weight is copied
        // into a plain variable first.
        const int p = peso;
        connect(a, &QAction::triggered, this, [this, p] { runCommand(QStringLiteral("font_weight"), p); });
        m_weights << a;
    }
    m_boldButton = new QToolButton(this);
    m_boldButton->setObjectName(QStringLiteral("boldSplitButton"));
    m_boldButton->setPopupMode(QToolButton::MenuButtonPopup);
    // The button mirrors its default action: a click on the face triggers m_bold, and the checked
    // state and icon follow the action.
    m_boldButton->setDefaultAction(m_bold);
    m_boldButton->setMenu(pesos);
    m_boldButton->setText(QString());
    m_boldButton->setIconSize(QSize(20, 20));
    m_flow << pickerAction(m_boldButton, textoIdioma(QStringLiteral("Negrito"), QStringLiteral("Bold")));

    m_fontFamily = new QComboBox(this);
    m_fontFamily->setObjectName(QStringLiteral("fontFamilyCombo"));
    m_fontFamily->setMinimumWidth(150);
    m_fontFamily->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_fontFamily->setMaxVisibleItems(20);
    // The family is stored as item data as well as text, because applyFormatState looks it up and
    // connectPickers sends it by data.
    for (const QString& familia : QFontDatabase().families()) m_fontFamily->addItem(familia, familia);
    m_flow << pickerAction(m_fontFamily,
                           textoIdioma(QStringLiteral("Família da Fonte"), QStringLiteral("Font Family")));

    m_smaller = commandAction(QStringLiteral("font_smaller"), QStringLiteral("font_smaller"), QStringLiteral("A-"),
                              textoIdioma(QStringLiteral("Diminuir fonte"), QStringLiteral("Decrease font size")));
    m_larger = commandAction(QStringLiteral("font_larger"), QStringLiteral("font_larger"), QStringLiteral("A+"),
                             textoIdioma(QStringLiteral("Aumentar fonte"), QStringLiteral("Increase font size")));
    m_flow << m_smaller << m_larger;

    m_fontSize = new QDoubleSpinBox(this);
    m_fontSize->setObjectName(QStringLiteral("fontSizeSpin"));
    // A value outside the range is clamped by the spin box: text of 200 pt is shown as 144. As
    // applyFormatState blocks the signals, the clamped number is not written back to the text.
    m_fontSize->setRange(6, 144);
    m_fontSize->setDecimals(1);
    m_fontSize->setSingleStep(1);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setValue(12);
    m_fontSize->setMinimumWidth(78);
    m_flow << pickerAction(m_fontSize, textoIdioma(QStringLiteral("Tamanho da Fonte"), QStringLiteral("Font Size")));

    m_italic = commandAction(QStringLiteral("italic"), QStringLiteral("italic"), QStringLiteral("Itálico"),
                             textoIdioma(QStringLiteral("Itálico"), QStringLiteral("Italic")), true);
    m_italic->setShortcut(QKeySequence::Italic);
    m_underline = commandAction(QStringLiteral("underline"), QStringLiteral("underline"), QStringLiteral("Subl."),
                                textoIdioma(QStringLiteral("Sublinhado"), QStringLiteral("Underline")), true);
    m_underline->setShortcut(QKeySequence::Underline);
    // Command name and icon key may differ: the command is "strikethrough", the icon "strike".
    m_strike = commandAction(QStringLiteral("strikethrough"), QStringLiteral("strike"), QStringLiteral("Riscado"),
                             textoIdioma(QStringLiteral("Riscado"), QStringLiteral("Strikethrough")), true);
    m_subscript = commandAction(QStringLiteral("subscript"), QStringLiteral("subscript"), QStringLiteral("X2"),
                                textoIdioma(QStringLiteral("Subscrito"), QStringLiteral("Subscript")), true);
    m_superscript = commandAction(QStringLiteral("superscript"), QStringLiteral("superscript"), QStringLiteral("X^2"),
                                  textoIdioma(QStringLiteral("Sobrescrito"), QStringLiteral("Superscript")), true);
    m_flow << m_italic << m_underline << m_strike << m_subscript << m_superscript << separator();

    m_bulletList =
        commandAction(QStringLiteral("unordered_list"), QStringLiteral("unordered_list"), QStringLiteral("Lista"),
                      textoIdioma(QStringLiteral("Lista com marcadores"), QStringLiteral("Bulleted list")), true);
    m_numberedList =
        commandAction(QStringLiteral("ordered_list"), QStringLiteral("ordered_list"), QStringLiteral("Num."),
                      textoIdioma(QStringLiteral("Lista numerada"), QStringLiteral("Numbered list")), true);
    m_indentDecrease = commandAction(QStringLiteral("indent_decrease"), QStringLiteral("indent_decrease"),
                                     QStringLiteral("Menos recuo"),
                                     textoIdioma(QStringLiteral("Diminuir recuo"), QStringLiteral("Decrease indent")));
    m_indentIncrease = commandAction(QStringLiteral("indent_increase"), QStringLiteral("indent_increase"),
                                     QStringLiteral("Mais recuo"),
                                     textoIdioma(QStringLiteral("Aumentar recuo"), QStringLiteral("Increase indent")));
    m_flow << m_bulletList << m_numberedList << m_indentDecrease << m_indentIncrease << separator();

    m_alignLeft = commandAction(QStringLiteral("align_left"), QStringLiteral("align_left"), QStringLiteral("Esq."),
                                textoIdioma(QStringLiteral("Alinhar à esquerda"), QStringLiteral("Align left")), true);
    m_alignCenter =
        commandAction(QStringLiteral("align_center"), QStringLiteral("align_center"), QStringLiteral("Centro"),
                      textoIdioma(QStringLiteral("Centralizar"), QStringLiteral("Align center")), true);
    m_alignRight = commandAction(QStringLiteral("align_right"), QStringLiteral("align_right"), QStringLiteral("Dir."),
                                 textoIdioma(QStringLiteral("Alinhar à direita"), QStringLiteral("Align right")), true);
    // The group keeps one alignment checked at a time. Clicking the one already checked leaves it
    // checked and still triggers its command.
    auto* alinhamentos = new QActionGroup(this);
    alinhamentos->setExclusive(true);
    for (QAction* a : {m_alignLeft, m_alignCenter, m_alignRight}) alinhamentos->addAction(a);
    m_flow << m_alignLeft << m_alignCenter << m_alignRight;

    // The item data is the command name itself, not an argument. The order matters too:
    // applyFormatState sets the index straight from the heading level, so paragraph must be 0,
    // heading 1 must be 1 and heading 2 must be 2.
    m_blockStyle = new QComboBox(this);
    m_blockStyle->setObjectName(QStringLiteral("blockStyleCombo"));
    m_blockStyle->addItem(textoIdioma(QStringLiteral("Parágrafo"), QStringLiteral("Paragraph")),
                          QStringLiteral("paragraph"));
    m_blockStyle->addItem(textoIdioma(QStringLiteral("Título 1"), QStringLiteral("Heading 1")),
                          QStringLiteral("heading1"));
    m_blockStyle->addItem(textoIdioma(QStringLiteral("Título 2"), QStringLiteral("Heading 2")),
                          QStringLiteral("heading2"));
    m_flow << pickerAction(m_blockStyle, textoIdioma(QStringLiteral("Estilo de Bloco (Parágrafo / Cabeçalhos)"),
                                                     QStringLiteral("Block Style (Paragraph / Headings)")))
           << separator();

    // The data strings are the arguments of "line_spacing" and the keys applyFormatState searches
    // for, so both sides must use the same spelling. The visible text may be translated freely.
    m_lineSpacing = new QComboBox(this);
    m_lineSpacing->setObjectName(QStringLiteral("lineSpacingCombo"));
    m_lineSpacing->addItem(textoIdioma(QStringLiteral("Padrão"), QStringLiteral("Default")), QStringLiteral("default"));
    m_lineSpacing->addItem(textoIdioma(QStringLiteral("Simples"), QStringLiteral("Single")), QStringLiteral("simple"));
    m_lineSpacing->addItem(QStringLiteral("1.5"), QStringLiteral("1.5"));
    m_lineSpacing->addItem(textoIdioma(QStringLiteral("Duplo"), QStringLiteral("Double")), QStringLiteral("double"));
    m_flow << pickerAction(m_lineSpacing,
                           textoIdioma(QStringLiteral("Espaçamento entre linhas"), QStringLiteral("Line Spacing")));

    m_paragraphSpacing = new QDoubleSpinBox(this);
    m_paragraphSpacing->setObjectName(QStringLiteral("paragraphSpacingSpin"));
    m_paragraphSpacing->setRange(0, 72);
    m_paragraphSpacing->setDecimals(1);
    m_paragraphSpacing->setSingleStep(2);
    m_paragraphSpacing->setSuffix(QStringLiteral(" pt"));
    m_paragraphSpacing->setValue(0);
    m_paragraphSpacing->setMinimumWidth(78);
    m_flow << pickerAction(m_paragraphSpacing, textoIdioma(QStringLiteral("Espaçamento após parágrafo"),
                                                           QStringLiteral("Spacing After Paragraph")))
           << separator();

    m_link = commandAction(QStringLiteral("link"), QStringLiteral("link"), QStringLiteral("Link"),
                           textoIdioma(QStringLiteral("Inserir link"), QStringLiteral("Insert link")));
    m_link->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    m_unlink = commandAction(QStringLiteral("unlink"), QStringLiteral("unlink"), QStringLiteral("Remover link"),
                             textoIdioma(QStringLiteral("Remover link"), QStringLiteral("Remove link")));
    m_image = commandAction(QStringLiteral("image"), QStringLiteral("image"), QStringLiteral("Imagem"),
                            textoIdioma(QStringLiteral("Inserir imagem"), QStringLiteral("Insert image")));
    // Shares its picture with the image action but runs no command: it emits imagePanelRequested,
    // whereas "image" goes to the controller.
    m_imagePanel = newAction(QStringLiteral("image_panel"), QStringLiteral("Painel de Imagens"),
                             textoIdioma(QStringLiteral("Painel de Imagens"), QStringLiteral("Image Panel")));
    m_imagePanel->setIcon(paintToolbarIcon(QStringLiteral("image"), kBranco));
    connect(m_imagePanel, &QAction::triggered, this, &HtmlEditorToolBar::imagePanelRequested);
    m_flow << m_link << m_unlink << m_image << m_imagePanel << separator();

    // Neither colour action is connected here. Both need a dialog before there is an argument to
    // send, so connectPickers ties them to pickColor.
    m_textColor = newAction(QStringLiteral("text_color"), QStringLiteral("Texto"),
                            textoIdioma(QStringLiteral("Cor do Texto"), QStringLiteral("Text Color")));
    paintColorActionIcon(m_textColor, kBranco, false);
    m_highlight = newAction(QStringLiteral("highlight"), QStringLiteral("Realce"),
                            textoIdioma(QStringLiteral("Realce (Cor de Fundo do Texto)"),
                                        QStringLiteral("Highlight (Text Background Color)")));
    paintColorActionIcon(m_highlight, QColor(Qt::transparent), true);
    m_clear = commandAction(QStringLiteral("clear_format"), QStringLiteral("clear"), QStringLiteral("Limpar formato"),
                            textoIdioma(QStringLiteral("Limpar formato"), QStringLiteral("Clear formatting")));
    m_flow << m_textColor << m_highlight << m_clear;

    // Rows show icons only: the texts go once the icons are set.
    for (QAction* a : findChildren<QAction*>()) {
        if (a->isSeparator() || qobject_cast<QWidgetAction*>(a) || a->parent() != this) continue;
        a->setText(QString());
        a->setIconText(QString());
    }

    reflowRows();

    // This row is not part of m_flow, so reflowRows neither empties nor hides it. Its actions are
    // created after the loop above and therefore have their texts removed in a loop of their own.
    m_row5 = novaLinha(this, 5);
    m_new = newAction(QStringLiteral("new"), QStringLiteral("Novo"),
                      textoIdioma(QStringLiteral("Novo Documento (a partir de um template)"),
                                  QStringLiteral("New Document (from a template)")));
    m_new->setShortcut(QKeySequence::New);
    connect(m_new, &QAction::triggered, this, &HtmlEditorToolBar::newDocumentRequested);
    // Checkable, so a click flips the mark at once; setVoiceDictationListening then sets it to the
    // state that really holds.
    m_mic = newAction(QStringLiteral("mic"),
                      textoIdioma(QStringLiteral("Ditado por Voz"), QStringLiteral("Voice Dictation")),
                      textoIdioma(QStringLiteral("Ditado por Voz"), QStringLiteral("Voice Dictation")), true);
    connect(m_mic, &QAction::triggered, this, &HtmlEditorToolBar::voiceDictationRequested);
    m_chat =
        newAction(QStringLiteral("chat"), textoIdioma(QStringLiteral("Assistente IA"), QStringLiteral("AI Assistant")),
                  textoIdioma(QStringLiteral("Assistente IA"), QStringLiteral("AI Assistant")));
    connect(m_chat, &QAction::triggered, this, &HtmlEditorToolBar::aiChatPanelRequested);
    m_pdf =
        newAction(QStringLiteral("pdf"), textoIdioma(QStringLiteral("Salvar como PDF"), QStringLiteral("Save as PDF")),
                  textoIdioma(QStringLiteral("Salvar como PDF"), QStringLiteral("Save as PDF")));
    connect(m_pdf, &QAction::triggered, this, &HtmlEditorToolBar::savePdfRequested);
    for (QAction* a : {m_new, m_mic, m_chat, m_pdf}) {
        // Skips the seven characters of "action_" that newAction put in front: "action_pdf" gives
        // the icon key "pdf".
        a->setIcon(paintToolbarIcon(a->objectName().mid(7), kBranco));
        a->setText(QString());
        a->setIconText(QString());
        m_row5->addAction(a);
    }
    layout->addWidget(m_row5);
}

HtmlEditorToolBar::~HtmlEditorToolBar() = default;

// The bar is the parent and so the owner. That lets reflowRows take actions out of the rows and
// put them back without losing them, and lets the constructor tell its own actions from those of
// the menu.
QAction* HtmlEditorToolBar::newAction(const QString& key, const QString& text, const QString& toolTip, bool checkable) {
    auto* a = new QAction(text, this);
    a->setObjectName(QStringLiteral("action_") + key);
    a->setToolTip(toolTip);
    a->setCheckable(checkable);
    return a;
}

// `key` serves as command name and as the end of the object name, so renaming it changes both. The
// checked flag of triggered is dropped: a toggle command decides from the selection whether to
// switch on or off, and applyFormatState then corrects the mark.
QAction* HtmlEditorToolBar::commandAction(const QString& key, const QString& iconKey, const QString& text,
                                          const QString& toolTip, bool checkable) {
    QAction* a = newAction(key, text, toolTip, checkable);
    if (!iconKey.isEmpty()) a->setIcon(paintToolbarIcon(iconKey, kBranco));
    connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
    return a;
}

QAction* HtmlEditorToolBar::separator() {
    auto* a = new QAction(this);
    a->setSeparator(true);
    return a;
}

// Wraps a widget in an action so that it can stand in m_flow beside the buttons and be moved
// between rows like them. The action takes ownership of the widget. The tool tip is set on both,
// as the mouse rests on the widget and not on the action.
QAction* HtmlEditorToolBar::pickerAction(QWidget* picker, const QString& toolTip) {
    auto* a = new QWidgetAction(this);
    a->setObjectName(QStringLiteral("action_") + picker->objectName());
    picker->setToolTip(toolTip);
    a->setToolTip(toolTip);
    a->setDefaultWidget(picker);
    return a;
}

// All commands of the bar pass through here, and without a controller they do nothing.
// m_controller is read at the time of the call, so a handler connected once serves whichever
// section is bound now.
void HtmlEditorToolBar::runCommand(const QString& name, const QVariant& argument) {
    if (!m_controller) return;
    static_cast<ICommandBus*>(m_controller.data())->execute(name, argument);
}

// The dialog starts from a fixed colour, white for highlight and black for text, not from the
// colour at the caret. Cancelling or an invalid colour sends nothing. runCommand looks at
// m_controller again after the dialog, during which it may have changed.
void HtmlEditorToolBar::pickColor(bool highlight) {
    if (!m_controller) return;
    QColorDialog dialogo(highlight ? QColor(Qt::white) : QColor(Qt::black), this);
    dialogo.setWindowTitle(highlight ? QStringLiteral("Select Highlight Color") : QStringLiteral("Select Text Color"));
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    const QColor cor = dialogo.currentColor();
    if (!cor.isValid()) return;
    runCommand(highlight ? QStringLiteral("background_color") : QStringLiteral("foreground_color"), cor);
}

// These change signals fire for changes made by code as well as by the user. Whoever sets a picker
// from code must block its signals, as applyFormatState does, or the value shown is sent back as a
// command.
void HtmlEditorToolBar::connectPickers() {
    // The chosen item's data is run as the command. An index of -1 means no item is current, as in
    // an empty combo, and is ignored.
    connect(m_blockStyle, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0) runCommand(m_blockStyle->itemData(i).toString());
    });
    connect(m_fontSize, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { runCommand(QStringLiteral("font_size"), v); });
    // Here, and for line spacing, the item data goes along as the argument of a fixed command
    // name.
    connect(m_fontFamily, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0) runCommand(QStringLiteral("font_family"), m_fontFamily->itemData(i).toString());
    });
    connect(m_lineSpacing, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0) runCommand(QStringLiteral("line_spacing"), m_lineSpacing->itemData(i).toString());
    });
    connect(m_paragraphSpacing, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { runCommand(QStringLiteral("paragraph_spacing"), v); });
    connect(m_textColor, &QAction::triggered, this, [this] { pickColor(false); });
    connect(m_highlight, &QAction::triggered, this, [this] { pickColor(true); });
}

// Moves the bar to another section. The old connections go first, otherwise the previous section
// would keep changing the buttons. Null only unbinds: the controls keep their last look and
// commands are ignored until a controller is given.
void HtmlEditorToolBar::setController(HtmlEditorController* controller) {
    for (const QMetaObject::Connection& c : m_controllerConnections) disconnect(c);
    m_controllerConnections.clear();
    m_controller = controller;
    if (!controller) return;
    m_controllerConnections << connect(controller, &HtmlEditorController::formatStateChanged, this,
                                       &HtmlEditorToolBar::applyFormatState)
                            << connect(controller, &HtmlEditorController::undoAvailable, m_undo, &QAction::setEnabled)
                            << connect(controller, &HtmlEditorController::redoAvailable, m_redo, &QAction::setEnabled);
    // Done once for the life of the bar. The picker handlers belong to the bar and find the
    // controller through runCommand, so connecting them on each change of section would run every
    // choice several times.
    if (!m_pickersConnected) {
        m_pickersConnected = true;
        connectPickers();
    }
    // The section bound now shows at once, its caret's format and its own
    // undo history: a section made active by the focus alone (Tab, a click
    // where its caret already was) reports nothing, and the previous
    // section's state would stay on the buttons until its first change.
    if (HtmlTextEdit* editor = controller->editor()) {
        applyFormatState(editor->selectionState());
        // With formatting off, undo and redo stay disabled instead of following this section's
        // history.
        if (m_formattingEnabled) {
            m_undo->setEnabled(editor->document()->isUndoAvailable());
            m_redo->setEnabled(editor->document()->isRedoAvailable());
        }
    }
}

// Shows a section's format without running commands. setChecked on an action emits toggled but not
// triggered, and the commands hang on triggered, so the buttons need no blocking. Combos and spin
// boxes do: their change signals are the ones connectPickers listens to.
void HtmlEditorToolBar::applyFormatState(const SelectionState& s) {
    paintColorActionIcon(m_textColor, s.textColor, false);
    paintColorActionIcon(m_highlight, s.backgroundColor, true);
    // The weight is tested from heavy to light, so each icon covers a span: 87 and up gives "Ex",
    // 75 to 86 the normal bold icon, 63 to 74 "Sb" and anything lower "N". A weight of 80
    // therefore shows as bold.
    m_bold->setChecked(s.bold);
    // On the bold action itself: its button takes the action's icon back
    // whenever the action changes.
    if (s.fontWeight >= 87)
        m_bold->setIcon(paintLetterIcon(QStringLiteral("Ex"), kBranco, QColor()));
    else if (s.fontWeight >= 75)
        m_bold->setIcon(paintToolbarIcon(QStringLiteral("bold"), kBranco));
    else if (s.fontWeight >= 63)
        m_bold->setIcon(paintLetterIcon(QStringLiteral("Sb"), kBranco, QColor()));
    else
        m_bold->setIcon(paintLetterIcon(QStringLiteral("N"), kBranco, QColor()));
    m_boldButton->setIcon(m_bold->icon());
    m_italic->setChecked(s.italic);
    m_underline->setChecked(s.underline);
    m_strike->setChecked(s.strikeOut);
    m_subscript->setChecked(s.subscript);
    m_superscript->setChecked(s.superscript);
    m_unlink->setEnabled(s.isLink);
    // An empty family, or one the combo does not list, leaves the combo as it was. The match is
    // exact and respects case, so that a family does not select another whose name merely contains
    // it.
    if (!s.fontFamily.isEmpty()) {
        const int i = m_fontFamily->findData(s.fontFamily, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0 && i != m_fontFamily->currentIndex()) {
            const QSignalBlocker b(m_fontFamily);
            m_fontFamily->setCurrentIndex(i);
        }
    }
    // A size of zero or less is not shown and the previous number stays. Without the blocker,
    // setValue would send "font_size", and since a character command without a selection formats
    // the caret's whole paragraph, merely moving the caret would change text.
    if (s.fontSize > 0 && !iguais(s.fontSize, m_fontSize->value())) {
        const QSignalBlocker b(m_fontSize);
        m_fontSize->setValue(s.fontSize);
    }
    // Heights are matched with the fuzzy comparison, as a factor may carry rounding. One without
    // an entry of its own, such as 1.15, shows as "default".
    const QString espacamento = iguais(s.lineHeight, 1)     ? QStringLiteral("simple")
                                : iguais(s.lineHeight, 1.5) ? QStringLiteral("1.5")
                                : iguais(s.lineHeight, 2)   ? QStringLiteral("double")
                                                            : QStringLiteral("default");
    const int e = m_lineSpacing->findData(espacamento);
    if (e >= 0 && e != m_lineSpacing->currentIndex()) {
        const QSignalBlocker b(m_lineSpacing);
        m_lineSpacing->setCurrentIndex(e);
    }
    // Zero is a real value here, unlike for the font size: it must be shown, so that leaving a
    // spaced paragraph sets the box back to 0.
    if (!iguais(s.paragraphSpacing, m_paragraphSpacing->value())) {
        const QSignalBlocker b(m_paragraphSpacing);
        m_paragraphSpacing->setValue(s.paragraphSpacing);
    }
    m_bulletList->setChecked(s.bulletList);
    m_numberedList->setChecked(s.numberedList);
    // 0x1F is Qt's mask for the horizontal flags, where left is 1, right 2 and horizontal centre
    // 4. Qt::AlignCenter, 0x84, is reduced to 4 and checks the centre button; a value without a
    // horizontal flag gives 0 and counts as left, as 1 does. Justified text, 8, checks none of the
    // three.
    const int horizontal = s.alignment & 0x1F;
    m_alignLeft->setChecked(horizontal < 2);
    m_alignCenter->setChecked(horizontal == 4);
    m_alignRight->setChecked(horizontal == 2);
    // The result is the row in the block style combo. Levels without an entry, such as 3, show as
    // paragraph.
    const int bloco = s.headingLevel == 1 ? 1 : s.headingLevel == 2 ? 2 : 0;
    if (bloco != m_blockStyle->currentIndex()) {
        const QSignalBlocker b(m_blockStyle);
        m_blockStyle->setCurrentIndex(bloco);
    }
}

// Switches the formatting controls together. Open, save, import, header, link and the two image
// actions are left out of the list and stay as they are, as does the fifth row. The flag is
// remembered because setController consults it before it touches undo and redo.
void HtmlEditorToolBar::setFormattingEnabled(bool enabled) {
    m_formattingEnabled = enabled;
    QList<QAction*> acoes{m_undo,           m_redo,           m_bold,      m_smaller,     m_larger,     m_italic,
                          m_underline,      m_strike,         m_subscript, m_superscript, m_bulletList, m_numberedList,
                          m_indentDecrease, m_indentIncrease, m_alignLeft, m_alignCenter, m_alignRight, m_unlink,
                          m_clear,          m_textColor,      m_highlight};
    // The weight entries are actions of the menu and are not reached through m_bold, so they are
    // added separately.
    acoes << m_weights;
    for (QAction* a : acoes) a->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{m_boldButton, m_fontFamily, m_fontSize, m_blockStyle,
                                                      m_lineSpacing, m_paragraphSpacing})
        w->setEnabled(enabled);
}

// Sets the mark from outside, for instance when listening ends without a click. setChecked does
// not emit triggered, so this cannot raise voiceDictationRequested again.
void HtmlEditorToolBar::setVoiceDictationListening(bool listening) {
    m_mic->setChecked(listening);
    m_mic->setToolTip(listening ? textoIdioma(QStringLiteral("Ouvindo... (clique para pausar)"),
                                              QStringLiteral("Listening... (click to pause)"))
                                : textoIdioma(QStringLiteral("Ditado por Voz"), QStringLiteral("Voice Dictation")));
}

void HtmlEditorToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Which row a control goes to depends on the width alone. Refilling the
    // rows changes the height once more after the reflow (the last row's
    // extension button settles), and reflowing on that would refill the
    // rows again without end.
    if (!m_reflowing && event->size().width() != event->oldSize().width()) reflowRows();
}

// Deals m_flow out over the rows from left to right, going down a row when the next control does
// not fit. It runs in three steps whose order matters: measure the buttons, empty the rows, fill
// them again. Adding and hiding can cause resize events, and m_reflowing stops those from starting
// a second pass inside this one.
void HtmlEditorToolBar::reflowRows() {
    if (m_reflowing) return;
    m_reflowing = true;
    // The width each button really takes in its row, when it is wider than
    // the estimate below: the editor's style sheet pads the buttons (35 px
    // instead of 24), and with the estimate alone the first rows took more
    // than they can show, hiding formatting buttons behind their extension
    // buttons while the rows below had room.
    QHash<const QAction*, int> larguras;
    // Must come before the rows are emptied, since a row has a widget for an action only while it
    // holds that action. On the first call the rows are still empty, nothing is measured and the
    // estimates alone decide. Pickers are left out because their widget is measured directly
    // below.
    for (QToolBar* linha : m_rows)
        for (QAction* a : linha->actions())
            if (!qobject_cast<QWidgetAction*>(a))
                if (const QWidget* w = linha->widgetForAction(a)) larguras.insert(a, w->sizeHint().width());
    for (QToolBar* linha : m_rows) {
        // clear takes the actions out without deleting them; they belong to the bar. Rows are
        // hidden so that those left unused take no height, and shown again with their first
        // control.
        linha->clear();
        linha->hide();
    }
    if (!m_flow.isEmpty()) {
        // Keeps 16 pixels back and never plans with less than 220, so a bar not yet laid out or
        // very narrow does not put every control on a row of its own.
        const int disponivel = std::max(width() - 16, 220);
        int r = 0, usado = 0;
        for (QAction* a : m_flow) {
            if (!a) continue;
            // The estimate for a plain button, used when no greater width was measured.
            int custo = 24;
            if (a->isSeparator()) {
                custo = 14;
            } else if (auto* wa = qobject_cast<QWidgetAction*>(a); wa && wa->defaultWidget()) {
                const QWidget* w = wa->defaultWidget();
                // The larger of the two hints is taken, as a minimum width set on a picker may
                // exceed its preferred size; 4 pixels are added as margin.
                custo = std::max(w->sizeHint().width(), w->minimumSizeHint().width()) + 4;
            }
            custo = std::max(custo, larguras.value(a, 0));
            // An empty row accepts a control however wide, so no row is skipped for it, and the
            // fourth row takes whatever is left, even beyond its width. Example: a bar 400 wide
            // has 384 available and buttons of 35 count 37 with their gap. After nine, 333 + 35 =
            // 368 still fits; after ten, 370 + 35 = 405 does not, and the eleventh opens the next
            // row.
            if (usado > 0 && custo + usado > disponivel && r + 1 < 4) {
                ++r;
                usado = 0;
            }
            m_rows[r]->addAction(a);
            m_rows[r]->show();
            usado += custo + 2;
        }
    }
    m_reflowing = false;
}

}  // namespace htmleditor

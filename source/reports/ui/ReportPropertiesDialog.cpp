/*
 * Builds the "Geral" and "Outros" tabs of the dialog and writes the edited values back into the
 * report object. The constructor loads the capture state first and then builds the three tabs,
 * which read the object but leave it unchanged. While the dialog is open, edits stay in the
 * controls and in m_cor, and the browse and colour buttons change only those. aplicar is the
 * single step here that writes to the object, and it finishes with the view-state record. Decimal
 * boxes go through valorCaixa and m_mostrado, so that a box nobody touched does not round its
 * stored value.
 */
#include "reports/ui/ReportPropertiesDialog.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "reports/FontesRelatorio.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "stores/CDesenho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Values of CDesenho::tipo that this dialog treats specially. 10 changes the window title and, in
// aplicar, turns on the preview refresh and the crop reset; 14 only changes the title and file
// filters of the content chooser.
constexpr int kImagem = 10;
constexpr int kSubrelatorio = 14;
const char* const kNotaOutros =
    "Estes filtros (nitidez, brilho/contraste/gama) ainda dependem do motor antigo do editor.";

// Range and decimals are set before the value because setValue clamps and rounds with the settings
// in force. With Qt's default maximum of 99.99, a value of 150 set first would already be cut. The
// box has no parent yet; the layout that receives it provides one.
QDoubleSpinBox* caixaDecimal(const char* nome, double minimo, double maximo, int casas, double valor) {
    auto* c = new QDoubleSpinBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->setRange(minimo, maximo);
    c->setDecimals(casas);
    c->setValue(valor);
    return c;
}

// Puts two boxes and the unit label on one form row. The returned widget becomes their parent
// through its layout, and the form then takes over the widget.
QWidget* comMm(QDoubleSpinBox* a, QDoubleSpinBox* b) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    l->addWidget(b);
    l->addWidget(new QLabel(QStringLiteral("mm")));
    l->addStretch();
    return w;
}

QToolButton* alternar(const char* nome, const QString& texto, bool marcado) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setCheckable(true);
    b->setChecked(marcado);
    return b;
}

// A decimal box the user left as it was gives back the stored value, so a
// Save does not move an object by its display's rounding; a value the box
// had to clamp is written clamped.
double valorCaixa(const QDoubleSpinBox* caixa, double mostrado, double guardado) {
    // Equality with the displayed value is not enough to call a box untouched, since a clamped box
    // also equals what it displayed. With a maximum of 10000, a stored 20000 shows as 10000; the
    // range test fails, so 10000 is returned. A stored 12.34 shown as 12.3 passes both tests and
    // comes back as 12.34.
    const bool noIntervalo = guardado >= caixa->minimum() && guardado <= caixa->maximum();
    return (caixa->value() == mostrado && noIntervalo) ? guardado : caixa->value();
}

}  // namespace

// Keeps the object pointer without owning it, so the object must outlive the dialog and any later
// call of aplicar.
ReportPropertiesDialog::ReportPropertiesDialog(CDesenho* objeto, const QString& pastaPaciente, QWidget* pai)
    : QDialog(pai), m_objeto(objeto), m_pasta(pastaPaciente) {
    setObjectName(QStringLiteral("reportPropertiesDialog"));
    setModal(true);
    resize(680, 360);
    const QString qual = objeto->tipo == kImagem ? textoIdioma(QStringLiteral("imagem"), QStringLiteral("image"))
                                                 : textoIdioma(QStringLiteral("objeto"), QStringLiteral("object"));
    setWindowTitle(textoIdioma(QStringLiteral("Propriedades - %1"), QStringLiteral("Properties - %1")).arg(qual));

    // Must come before the tabs are built: construirOzraDx chooses its controls from m_estado, and
    // aplicarOzraDx later edits the record held there.
    m_estado = carregarEstadoCapturaObjeto(objeto, pastaPaciente);

    auto* coluna = new QVBoxLayout(this);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("propertiesTabs"));
    m_abas->addTab(construirGeral(), QStringLiteral("Geral"));
    m_abas->addTab(construirOutros(), QStringLiteral("Outros"));
    m_abas->addTab(construirOzraDx(), QStringLiteral("OzraDx"));
    coluna->addWidget(m_abas);

    auto* botoes = new QDialogButtonBox(this);
    QPushButton* salvar =
        botoes->addButton(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")), QDialogButtonBox::AcceptRole);
    salvar->setObjectName(QStringLiteral("propertiesSave"));
    QPushButton* cancelar = botoes->addButton(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")),
                                              QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("propertiesCancel"));
    // Save only closes the dialog with Accepted. Nothing is written at this point; the caller runs
    // aplicar after seeing that result.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    coluna->addWidget(botoes);
}

ReportPropertiesDialog::~ReportPropertiesDialog() = default;

// Fills the controls from the object and records in m_mostrado what the seven decimal boxes show:
// indexes 0 to 3 are x, y, width and height, and 4 to 6 are zoom in, zoom out and rotation.
// aplicar uses the same indexes, so both must change together.
QWidget* ReportPropertiesDialog::construirGeral() {
    const CDesenho& d = *m_objeto;
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabGeral"));
    auto* form = new QFormLayout(aba);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The object stores two corner points at four units per millimetre, while the tab shows a
    // position and a size. With x = 40 and x2 = 100 the boxes show 10.000 and 15.000 mm. A size
    // may be negative when the second corner lies before the first.
    m_mostrado[0] = d.x / 4.0;
    m_mostrado[1] = d.y / 4.0;
    m_mostrado[2] = (d.x2 - d.x) / 4.0;
    m_mostrado[3] = (d.y2 - d.y) / 4.0;
    m_x = caixaDecimal("propPosX", -100000, 100000, 3, m_mostrado[0]);
    m_y = caixaDecimal("propPosY", -100000, 100000, 3, m_mostrado[1]);
    m_largura = caixaDecimal("propWidth", -100000, 100000, 3, m_mostrado[2]);
    m_altura = caixaDecimal("propHeight", -100000, 100000, 3, m_mostrado[3]);
    for (int i = 0; i < 4; ++i) {
        QDoubleSpinBox* c = (i == 0 ? m_x : i == 1 ? m_y : i == 2 ? m_largura : m_altura);
        // The exact figure is replaced by what the box really holds after rounding to three
        // decimals and clamping. valorCaixa compares with ==, so keeping the exact figure would
        // make an untouched box look edited.
        m_mostrado[i] = c->value();
    }
    form->addRow(QStringLiteral("Posicao (x/y):"), comMm(m_x, m_y));
    form->addRow(QStringLiteral("Tamanho (L/A):"), comMm(m_largura, m_altura));

    auto* linhaConteudo = new QWidget;
    auto* lc = new QHBoxLayout(linhaConteudo);
    lc->setContentsMargins(0, 0, 0, 0);
    m_conteudo = new QLineEdit(d.texto);
    m_conteudo->setObjectName(QStringLiteral("propContent"));
    auto* escolher = new QPushButton(QStringLiteral("..."));
    escolher->setObjectName(QStringLiteral("propContentBrowse"));
    lc->addWidget(m_conteudo, 1);
    lc->addWidget(escolher);
    connect(escolher, &QPushButton::clicked, this, &ReportPropertiesDialog::escolherConteudo);
    form->addRow(QStringLiteral("Conteudo:"), linhaConteudo);

    m_espessura = new QSpinBox;
    m_espessura->setObjectName(QStringLiteral("propPenWidth"));
    m_espessura->setRange(0, 30);
    m_espessura->setValue(d.espessura);
    form->addRow(QStringLiteral("Espessura:"), m_espessura);

    // The colour is kept as a signed 32-bit number holding alpha, red, green and blue. The cast to
    // QRgb keeps the bits, so a stored -65536 is read as 0xFFFF0000, opaque red. aplicar casts the
    // other way.
    m_cor = QColor::fromRgba(static_cast<QRgb>(d.cor));
    m_botaoCor = new QPushButton;
    m_botaoCor->setObjectName(QStringLiteral("propColor"));
    pintarBotaoCor();
    connect(m_botaoCor, &QPushButton::clicked, this, &ReportPropertiesDialog::escolherCor);
    form->addRow(QStringLiteral("Cor:"), m_botaoCor);

    auto* linhaFonte = new QWidget;
    auto* lf = new QHBoxLayout(linhaFonte);
    lf->setContentsMargins(0, 0, 0, 0);
    m_fonte = new QComboBox;
    m_fonte->setObjectName(QStringLiteral("propFontFamily"));
    m_fonte->setEditable(false);
    m_fonte->addItems(reportFontFamilies());
    // An object without a font name is shown with this family, and the name is then stored on Save
    // like any other choice.
    const QString familia = d.fonte.isEmpty() ? QStringLiteral("Microsoft Sans Serif") : d.fonte;
    m_fonte->setCurrentIndex(std::max(0, m_fonte->findText(familia)));
    m_tamanhoFonte = new QSpinBox;
    m_tamanhoFonte->setObjectName(QStringLiteral("propFontSize"));
    m_tamanhoFonte->setRange(1, 200);
    // A size of zero or less counts as not set and is shown as 10.
    m_tamanhoFonte->setValue(d.tamanhoFonte > 0 ? static_cast<int>(std::floor(d.tamanhoFonte)) : 10);
    m_negrito = alternar("propBold", textoIdioma(QStringLiteral("N"), QStringLiteral("B")), d.negrito);
    m_italico = alternar("propItalic", QStringLiteral("I"), d.italico);
    m_sublinhado = alternar("propUnderline", textoIdioma(QStringLiteral("S"), QStringLiteral("U")), d.sublinhado);
    lf->addWidget(m_fonte, 1);
    lf->addWidget(m_tamanhoFonte);
    lf->addWidget(m_negrito);
    lf->addWidget(m_italico);
    lf->addWidget(m_sublinhado);
    form->addRow(QStringLiteral("Fonte:"), linhaFonte);

    m_alinhamento = new QComboBox;
    m_alinhamento->setObjectName(QStringLiteral("propAlignment"));
    // The visible text follows the interface language, while the item data holds the letter that
    // aplicar stores. Translating a label therefore never changes what is saved.
    m_alinhamento->addItem(textoIdioma(QStringLiteral("Esquerda"), QStringLiteral("Left")), QStringLiteral("L"));
    m_alinhamento->addItem(textoIdioma(QStringLiteral("Centro"), QStringLiteral("Center")), QStringLiteral("C"));
    m_alinhamento->addItem(textoIdioma(QStringLiteral("Direita"), QStringLiteral("Right")), QStringLiteral("R"));
    const QString estilo = d.estilo.isEmpty() ? QStringLiteral("L") : d.estilo.toUpper();
    // The letter is looked for anywhere in the style text, C before R, and anything else means
    // left. A style "cr" is upper-cased and selects the centre entry.
    m_alinhamento->setCurrentIndex(estilo.contains(QLatin1Char('C')) ? 1 : estilo.contains(QLatin1Char('R')) ? 2 : 0);
    form->addRow(QStringLiteral("Alinhamento:"), m_alinhamento);

    m_estiloImagem = new QComboBox;
    m_estiloImagem->setObjectName(QStringLiteral("propImageStyle"));
    m_estiloImagem->addItem(QStringLiteral("1:1"), QStringLiteral("N"));
    m_estiloImagem->addItem(textoIdioma(QStringLiteral("Ajustar"), QStringLiteral("Fit")), QStringLiteral("A"));
    m_estiloImagem->addItem(textoIdioma(QStringLiteral("Preencher"), QStringLiteral("Fill")), QStringLiteral("P"));
    m_estiloImagem->addItem(QStringLiteral("Ozra 200%"), QStringLiteral("E"));
    const QString estiloImg =
        d.estiloImagem.trimmed().isEmpty() ? QStringLiteral("N") : d.estiloImagem.trimmed().toUpper();
    // A style code that is not among the four items gives -1 from findData and is shown as 1:1.
    m_estiloImagem->setCurrentIndex(std::max(0, m_estiloImagem->findData(estiloImg)));
    form->addRow(QStringLiteral("Estilo Imagem:"), m_estiloImagem);

    m_ampliar = caixaDecimal("propZoomIn", -10000, 10000, 1, d.ampliacao);
    m_reduzir = caixaDecimal("propZoomOut", -10000, 10000, 1, d.reducao);
    m_giro = caixaDecimal("propRotation", -10000, 10000, 1, d.giro);
    // Read back from the boxes for the same reason as the position values: these boxes keep one
    // decimal, so 12.34 is recorded as 12.3.
    m_mostrado[4] = m_ampliar->value();
    m_mostrado[5] = m_reduzir->value();
    m_mostrado[6] = m_giro->value();
    form->addRow(QStringLiteral("Ampliar:"), m_ampliar);
    form->addRow(QStringLiteral("Reduzir:"), m_reduzir);
    form->addRow(QStringLiteral("Giro:"), m_giro);

    auto* linhaEspelho = new QWidget;
    auto* le = new QHBoxLayout(linhaEspelho);
    le->setContentsMargins(0, 0, 0, 0);
    m_espelharH = new QCheckBox(QStringLiteral("Horizontal"));
    m_espelharH->setObjectName(QStringLiteral("propMirrorH"));
    m_espelharH->setChecked(d.espelharHorizontal);
    m_espelharV = new QCheckBox(QStringLiteral("Vertical"));
    m_espelharV->setObjectName(QStringLiteral("propMirrorV"));
    m_espelharV->setChecked(d.espelharVertical);
    le->addWidget(m_espelharH);
    le->addWidget(m_espelharV);
    le->addStretch();
    form->addRow(QStringLiteral("Espelhar:"), linhaEspelho);
    return aba;
}

// Builds a tab that is only for display. Its controls start at fixed values, are not kept in
// members and are not read by aplicar.
QWidget* ReportPropertiesDialog::construirOutros() {
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabOutros"));
    auto* coluna = new QVBoxLayout(aba);
    coluna->setContentsMargins(10, 10, 10, 10);
    coluna->setSpacing(10);
    const QString nota = QString::fromUtf8(kNotaOutros);
    QList<QWidget*> controles;

    auto* nitidez = new QGroupBox(QStringLiteral("Sharpen"));
    auto* g1 = new QGridLayout(nitidez);
    auto* quantidade = new QSpinBox;
    quantidade->setRange(0, 1000);
    quantidade->setValue(0);
    auto* raio = caixaDecimal("", 0, 1000, 1, 0);
    auto* adquirir1 = new QCheckBox(QStringLiteral("Aplicar ao adquirir"));
    auto* imprimir1 = new QCheckBox(QStringLiteral("Aplicar ao imprimir"));
    g1->addWidget(new QLabel(QStringLiteral("Quantidade:")), 0, 0);
    g1->addWidget(quantidade, 0, 1);
    g1->addWidget(adquirir1, 0, 2);
    g1->addWidget(new QLabel(QStringLiteral("Raio :")), 1, 0);
    g1->addWidget(raio, 1, 1);
    g1->addWidget(imprimir1, 1, 2);
    controles << quantidade << raio << adquirir1 << imprimir1;

    auto* bcg = new QGroupBox(QStringLiteral("B/C/G"));
    auto* g2 = new QGridLayout(bcg);
    auto* brilho = caixaDecimal("", -1000, 1000, 1, 0);
    auto* contraste = caixaDecimal("", -1000, 1000, 1, 0);
    auto* gama = caixaDecimal("", -1000, 1000, 1, 0);
    auto* adquirir2 = new QCheckBox(QStringLiteral("Aplicar ao adquirir"));
    auto* imprimir2 = new QCheckBox(QStringLiteral("Aplicar ao imprimir"));
    g2->addWidget(new QLabel(QStringLiteral("Brilho:")), 0, 0);
    g2->addWidget(brilho, 0, 1);
    g2->addWidget(adquirir2, 0, 2);
    g2->addWidget(new QLabel(QStringLiteral("Contraste:")), 1, 0);
    g2->addWidget(contraste, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("Gama:")), 2, 0);
    g2->addWidget(gama, 2, 1);
    g2->addWidget(imprimir2, 2, 2);
    controles << brilho << contraste << gama << adquirir2 << imprimir2;

    // Every input of both groups has to be in this list to be disabled and to get the explanatory
    // tooltip, so a new control must be added to it as well.
    for (QWidget* c : controles) {
        c->setEnabled(false);
        c->setToolTip(nota);
    }
    auto* rotulo = new QLabel(nota);
    rotulo->setObjectName(QStringLiteral("otherFiltersNote"));
    coluna->addWidget(nitidez);
    coluna->addWidget(bcg);
    coluna->addWidget(rotulo);
    coluna->addStretch();
    return aba;
}

void ReportPropertiesDialog::pintarBotaoCor() {
    // HexRgb leaves the alpha out of the style sheet, so the button shows the plain colour while
    // m_cor keeps its transparency.
    m_botaoCor->setStyleSheet(QStringLiteral("background:%1; min-width:80px;").arg(m_cor.name(QColor::HexRgb)));
}

void ReportPropertiesDialog::escolherCor() {
    const QColor c = escolherCorUsuario(m_cor, this, QString());
    // An invalid colour means that nothing was chosen; the current colour and the button stay as
    // they are.
    if (!c.isValid()) return;
    m_cor = c;
    pintarBotaoCor();
}

void ReportPropertiesDialog::escolherConteudo() {
    // The chooser opens where the content is: a "[avulsas]" reference is
    // resolved first, as it names no folder by itself.
    const QString texto = m_conteudo->text().trimmed();
    // The patient folder is the starting point, and it stays so when the content is empty or its
    // folder does not exist.
    QString pasta = m_pasta;
    if (!texto.isEmpty()) {
        const QString resolvido = resolveAvulsasPath(texto, m_pasta);
        // A text that cannot be resolved is tried as an ordinary path. absolutePath gives the
        // folder that holds the file, so the file itself may be gone and its folder is still
        // opened.
        const QString candidata = QFileInfo(resolvido.isEmpty() ? texto : resolvido).absolutePath();
        if (QFileInfo(candidata).isDir()) pasta = candidata;
    }
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.pasta = pasta;
    if (m_objeto->tipo == kSubrelatorio) {
        pedido.titulo = QStringLiteral("Selecionar subrelatorio");
        pedido.filtros =
            QStringList{QStringLiteral("Relatorios (*.rel *.rel.xml *.xml)"), QStringLiteral("Todos (*.*)")};
    } else {
        pedido.titulo = QStringLiteral("Selecionar imagem");
        pedido.filtros = QStringList{QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)"),
                                     QStringLiteral("Todos (*.*)")};
    }
    const QString escolhido = escolherArquivoUsuario(pedido);
    if (escolhido.isEmpty()) return;
    // The chosen path goes only into the text field, in its "[avulsas]" form where toAvulsasPath
    // gives one. The object takes it when aplicar runs.
    m_conteudo->setText(toAvulsasPath(escolhido, m_pasta));
}

// Reads every control and writes the object in one pass, with no checks that could stop it
// halfway. Style and size are compared with the object's old values, so those are read before the
// new ones are stored.
void ReportPropertiesDialog::aplicar() {
    CDesenho& d = *m_objeto;
    // All four figures are worked out before any coordinate is written, because the width and
    // height fall back on the old corners. Dividing by four and multiplying again loses nothing in
    // binary, so an untouched x compares equal to d.x below.
    const double x = valorCaixa(m_x, m_mostrado[0], d.x / 4.0) * 4.0;
    const double y = valorCaixa(m_y, m_mostrado[1], d.y / 4.0) * 4.0;
    const double w = valorCaixa(m_largura, m_mostrado[2], (d.x2 - d.x) / 4.0) * 4.0;
    const double h = valorCaixa(m_altura, m_mostrado[3], (d.y2 - d.y) / 4.0) * 4.0;
    // Untouched boxes of an untouched position give the stored points back
    // exactly, not through a subtraction and an addition.
    const bool mesmoX = x == d.x, mesmoY = y == d.y;
    const bool mesmaL = m_largura->value() == m_mostrado[2], mesmaA = m_altura->value() == m_mostrado[3];
    // Changing only the position moves the object and keeps its size. With x = 40, x2 = 80 and 15
    // mm typed for x, the new x is 60, the width is still 40 and x2 becomes 100.
    d.x2 = (mesmoX && mesmaL) ? d.x2 : x + w;
    d.y2 = (mesmoY && mesmaA) ? d.y2 : y + h;
    d.x = x;
    d.y = y;

    d.texto = m_conteudo->text();
    // The new text must already be stored, since the preview path is resolved from it. The refresh
    // runs on each Save of an image, whether or not the content was edited.
    if (d.tipo == kImagem) {
        definirPreviewTravado(&d, false);
        refreshImagePreview(&d, resolveAvulsasPath(d.texto, m_pasta));
    }

    d.espessura = m_espessura->value();
    d.cor = static_cast<std::int32_t>(m_cor.rgba());
    d.fonte = m_fonte->currentText();
    d.tamanhoFonte = static_cast<float>(m_tamanhoFonte->value());
    d.negrito = m_negrito->isChecked();
    d.italico = m_italico->isChecked();
    d.sublinhado = m_sublinhado->isChecked();
    d.estilo = m_alinhamento->currentData().toString();

    // The old style is taken before it is overwritten and normalised as in construirGeral, with
    // blank read as "N". Differences of case or spaces alone therefore do not count as a change.
    const QString antigo =
        d.estiloImagem.trimmed().isEmpty() ? QStringLiteral("N") : d.estiloImagem.trimmed().toUpper();
    d.estiloImagem = m_estiloImagem->currentData().toString();
    // Crop and pan were chosen for the old way of fitting the picture, so a new style starts again
    // from the whole picture, 0 to 100 on both axes, with no shift. With the style unchanged they
    // are kept.
    if (d.tipo == kImagem && antigo != estiloImagem(&d)) {
        d.corteX = 0;
        d.corteY = 0;
        d.corteX2 = 100;
        d.corteY2 = 100;
        d.panX = 0;
        d.panY = 0;
    }

    d.ampliacao = valorCaixa(m_ampliar, m_mostrado[4], d.ampliacao);
    d.reducao = valorCaixa(m_reduzir, m_mostrado[5], d.reducao);
    d.giro = valorCaixa(m_giro, m_mostrado[6], d.giro);
    d.espelharHorizontal = m_espelharH->isChecked();
    d.espelharVertical = m_espelharV->isChecked();

    // Runs for objects of every kind, not only for images.
    aplicarOzraDx();
}

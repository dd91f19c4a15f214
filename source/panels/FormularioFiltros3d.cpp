/*
 * Builds the controls of the 3D filters panel and stores their pointers in the form's members,
 * which are null until montar has run. montar stacks header buttons and sections in one vertical
 * layout, in the order it adds them, while small helpers create and fill single controls.
 * frameFiltro and wgACLuzes place their contents by fixed coordinates and so depend on the heights
 * set for them. No signal is connected and no section hidden here; that is left to the code using
 * the form.
 */
#include "panels/FormularioFiltros3d.h"
#include "app/Traducao.h"

#include "panels/FormularioPaineis.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using ozra::paineis::nomeado;

namespace {

// Sets the range before the value because QSlider clamps: against its default range of 0 to 99, a
// start of -500 would become 0 and 100 would become 99.
QSlider* controleDeslizante(QWidget* pai, const char* nome, Qt::Orientation o, int minimo, int maximo, int valor,
                            const QRect& g) {
    auto* s = nomeado<QSlider>(pai, nome, o);
    s->setRange(minimo, maximo);
    s->setValue(valor);
    s->setGeometry(g);
    return s;
}

// Works for control types that have setText, here labels, check boxes and push buttons. A text
// with "||" is passed on whole, both languages included.
template <class W>
W* posto(QWidget* pai, const char* nome, const QString& texto, const QRect& g) {
    auto* w = nomeado<W>(pai, nome);
    w->setText(texto);
    w->setGeometry(g);
    return w;
}

// Appends to the layout at once, so it has to be called before the section is added for the header
// to stand above it.
QPushButton* cabecalho(QWidget* pai, QVBoxLayout* layout, const char* nome, const QString& texto) {
    auto* b = nomeado<QPushButton>(pai, nome);
    b->setText(texto);
    layout->addWidget(b);
    return b;
}

}  // namespace

void FormularioFiltros3d::montar(QWidget* painel) {
    if (painel->objectName().isEmpty()) painel->setObjectName(QStringLiteral("CFiltros3d"));
    painel->resize(294, 1160);
    // Qt refuses a second layout on a widget that already has one, so montar may run only once per
    // panel, on a panel without a layout.
    verticalLayout = new QVBoxLayout(painel);
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    // Filters: favourites, gallery, filter properties.
    btnACCFiltros = cabecalho(painel, verticalLayout, "btnACCFiltros", QStringLiteral("Filtros"));
    fmACFiltros = nomeado<QFrame>(painel, "fmACFiltros");
    fmACFiltros->setMinimumHeight(251);
    auto* lf = new QVBoxLayout(fmACFiltros);
    lf->setContentsMargins(0, 0, 0, 0);
    twFavoritos = nomeado<QTreeWidget>(fmACFiltros, "twFavoritos");
    twFavoritos->setColumnCount(1);
    twFavoritos->setHeaderLabel(textoIdioma(QStringLiteral("Favoritos"), QStringLiteral("Favourites")));
    twFiltros = nomeado<QTreeWidget>(fmACFiltros, "twFiltros");
    twFiltros->setColumnCount(1);
    twFiltros->setHeaderLabel(textoIdioma(QStringLiteral("Filtro"), QStringLiteral("Filter")));
    holdFltPrincipal = nomeado<QFrame>(fmACFiltros, "holdFltPrincipal");
    holdFltPrincipal->setMinimumHeight(130);
    // The maximum height here and on the frame inside leaves spare height in this section to the
    // two trees.
    holdFltPrincipal->setMaximumHeight(220);
    auto* lh = new QVBoxLayout(holdFltPrincipal);
    lh->setContentsMargins(0, 0, 0, 0);
    frameFiltro = nomeado<QFrame>(holdFltPrincipal, "frameFiltro");
    frameFiltro->setMinimumHeight(180);
    frameFiltro->setMaximumHeight(220);
    lh->addWidget(frameFiltro);
    lf->addWidget(twFavoritos);
    lf->addWidget(twFiltros);
    lf->addWidget(holdFltPrincipal);
    verticalLayout->addWidget(fmACFiltros);

    // The controls of this frame are placed by coordinates, which a layout on it would override.
    // The vertical slider starts at x = 255, so the horizontal sliders beside it end at x = 245,
    // as 140 + 105 does for noise reduction.
    QWidget* f = frameFiltro;
    lblMsgShift = posto<QLabel>(
        f, "lblMsgShift", textoIdioma(QStringLiteral("Propriedades do filtro"), QStringLiteral("Filter properties")),
        QRect(5, 2, 160, 16));
    // The two value labels start with the numbers their sliders are given, 0 for sldShift and 100
    // for sldShiftAltura, so change them together.
    lblDensidade =
        posto<QLabel>(f, "lblDensidade", textoIdioma(QStringLiteral("Valor = 0"), QStringLiteral("Value = 0")),
                      QRect(180, 2, 100, 16));
    sldShift = controleDeslizante(f, "sldShift", Qt::Horizontal, -1500, 3000, 0, QRect(5, 20, 240, 20));
    chkAjusteFino =
        posto<QCheckBox>(f, "chkAjusteFino", QStringLiteral("Ajuste fino||Fine tuning"), QRect(5, 42, 120, 17));
    sldShiftAltura = controleDeslizante(f, "sldShiftAltura", Qt::Vertical, 0, 300, 100, QRect(255, 20, 20, 130));
    lblTransparencia =
        posto<QLabel>(f, "lblTransparencia", textoIdioma(QStringLiteral("Valor = 100"), QStringLiteral("Value = 100")),
                      QRect(200, 155, 90, 16));
    lblMsgShift_2 =
        posto<QLabel>(f, "lblMsgShift_2", QStringLiteral("Faixa do Paciente:||Patient range:"), QRect(5, 62, 120, 16));
    sldShiftPaciente = controleDeslizante(f, "sldShiftPaciente", Qt::Horizontal, -1500, 3000, 0, QRect(5, 80, 240, 20));
    btnShiftPadrao = posto<QPushButton>(
        f, "btnShiftPadrao",
        textoIdioma(QStringLiteral("Definir Faixa do aparelho"), QStringLiteral("Set the scanner's range")),
        QRect(130, 40, 120, 22));
    label_12 =
        posto<QLabel>(f, "label_12", QStringLiteral("Redução de ruído:||Noise reduction:"), QRect(5, 104, 110, 16));
    lblRuido = posto<QLabel>(f, "lblRuido", QStringLiteral("0"), QRect(120, 104, 20, 16));
    sldReducaoRuido = controleDeslizante(f, "sldReducaoRuido", Qt::Horizontal, 0, 8, 0, QRect(140, 102, 105, 20));
    // Without tracking, valueChanged comes once when the handle is released, not at each step of
    // the drag. Anything that must follow the handle while it moves has to use sliderMoved.
    sldReducaoRuido->setTracking(false);
    label_11 = posto<QLabel>(f, "label_11", QStringLiteral("Suavização:||Smoothing:"), QRect(5, 126, 110, 16));
    lblSuavizacao = posto<QLabel>(f, "lblSuavizacao", QStringLiteral("0"), QRect(120, 126, 20, 16));
    sldGaussian = controleDeslizante(f, "sldGaussian", Qt::Horizontal, 0, 40, 0, QRect(140, 124, 105, 20));
    sldGaussian->setTracking(false);
    btnCorFundo = posto<QPushButton>(f, "btnCorFundo", textoIdioma(QStringLiteral("Cor"), QStringLiteral("Color")),
                                     QRect(5, 150, 50, 22));
    sldTamEsfera = controleDeslizante(f, "sldTamEsfera", Qt::Horizontal, 1, 100, 3, QRect(60, 152, 60, 20));
    chkPosicaoCirculo =
        posto<QCheckBox>(f, "chkPosicaoCirculo", QStringLiteral("Posição MPR||MPR Position"), QRect(5, 176, 100, 17));
    chkPosicaoLinhas = posto<QCheckBox>(f, "chkPosicaoLinhas", QStringLiteral("Com Linhas"), QRect(110, 176, 90, 17));
    chkPosicaoLinhas->setChecked(true);

    // Lights.
    btnACCLuzes = cabecalho(painel, verticalLayout, "btnACCLuzes", QStringLiteral("Luzes"));
    wgACLuzes = nomeado<QWidget>(painel, "wgACLuzes");
    // A plain widget without a layout has no size hint, so without a set height the section could
    // shrink to nothing. 150 covers the lowest row, the buttons ending at y = 142.
    wgACLuzes->setFixedHeight(150);
    label_14 = posto<QLabel>(wgACLuzes, "label_14", QStringLiteral("Luz"), QRect(5, 5, 40, 16));
    // One row per axis: the spin box holds the coordinate, the slider drags it.
    QSpinBox** caixas[3] = {&txtLuzX, &txtLuzY, &txtLuzZ};
    // The arrays hold the addresses of the members, so the loop fills the members themselves. They
    // must all list the axes in the same order, since one index picks the box, the slider, both
    // names and the start value.
    QSlider** deslizantes[3] = {&sldLuzX, &sldLuzY, &sldLuzZ};
    const char* nomesCaixas[3] = {"txtLuzX", "txtLuzY", "txtLuzZ"};
    const char* nomesDeslizantes[3] = {"sldLuzX", "sldLuzY", "sldLuzZ"};
    const int padroes[3] = {-500, 500, 500};
    for (int i = 0; i < 3; ++i) {
        QSpinBox* c = nomeado<QSpinBox>(wgACLuzes, nomesCaixas[i]);
        c->setRange(-2000, 2000);
        c->setValue(0);
        // Rows are 30 apart: the third box (i = 2) runs from y = 85 to 107, clear of the buttons
        // at 120.
        c->setGeometry(QRect(5, 25 + 30 * i, 60, 22));
        *caixas[i] = c;
        QSlider* s = controleDeslizante(wgACLuzes, nomesDeslizantes[i], Qt::Horizontal, -2000, 2000, padroes[i],
                                        QRect(70, 26 + 30 * i, 170, 20));
        s->setTracking(false);
        *deslizantes[i] = s;
    }
    btnAplicarLuz = posto<QPushButton>(wgACLuzes, "btnAplicarLuz", QStringLiteral("Ok"), QRect(5, 120, 50, 22));
    btnResetLuzes = posto<QPushButton>(wgACLuzes, "btnResetLuzes", QStringLiteral("Reset"), QRect(60, 120, 60, 22));
    verticalLayout->addWidget(wgACLuzes);

    // Landmark points.
    btnACCPontos = cabecalho(painel, verticalLayout, "btnACCPontos", QStringLiteral("Pontos"));
    fmACPontos = nomeado<QFrame>(painel, "fmACPontos");
    fmACPontos->setMinimumHeight(200);
    auto* lp = new QVBoxLayout(fmACPontos);
    lp->setContentsMargins(0, 0, 0, 0);
    btnAdicionarAnalise = nomeado<QPushButton>(fmACPontos, "btnAdicionarAnalise");
    btnAdicionarAnalise->setText(textoIdioma(QString::fromUtf8("Análise"), QStringLiteral("Analysis")));
    btnLimparPlanosERecorte = nomeado<QPushButton>(fmACPontos, "btnLimparPlanosERecorte");
    btnLimparPlanosERecorte->setText(
        textoIdioma(QStringLiteral("Remover planos e recorte"), QStringLiteral("Remove planes and crop")));
    fmACCOcupa_2 = nomeado<QFrame>(fmACPontos, "fmACCOcupa_2");
    auto* lbusca = new QHBoxLayout(fmACCOcupa_2);
    lbusca->setContentsMargins(0, 0, 0, 0);
    label_8 = nomeado<QLabel>(fmACCOcupa_2, "label_8");
    label_8->setText(textoIdioma(QStringLiteral("Pesquisar ponto :"), QStringLiteral("Find point :")));
    txtPesquisarPonto = nomeado<QLineEdit>(fmACCOcupa_2, "txtPesquisarPonto");
    lbusca->addWidget(label_8);
    lbusca->addWidget(txtPesquisarPonto);
    grdPontos = nomeado<QTableView>(fmACPontos, "grdPontos");
    // Clicks select nothing, so code that needs the row must take it from the clicked signal, not
    // from the selection. The table has no model yet.
    grdPontos->setSelectionMode(QAbstractItemView::NoSelection);
    lblPontos = nomeado<QLabel>(fmACPontos, "lblPontos");
    lblPontos->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    lblPontos->setWordWrap(true);
    lblPontos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Text set here is read as HTML, so a literal less-than sign or ampersand must be escaped. The
    // fixed height cuts off a longer text instead of letting it push the sections below.
    lblPontos->setTextFormat(Qt::RichText);
    lblPontos->setFixedHeight(100);
    // The order of this list is the order on screen. The casts are needed because a braced list in
    // a range-for must have a single element type.
    for (QWidget* w :
         {static_cast<QWidget*>(btnAdicionarAnalise), static_cast<QWidget*>(btnLimparPlanosERecorte),
          static_cast<QWidget*>(fmACCOcupa_2), static_cast<QWidget*>(grdPontos), static_cast<QWidget*>(lblPontos)})
        lp->addWidget(w);
    verticalLayout->addWidget(fmACPontos);

    // Lifelike render: three headers, three sections with empty layouts.
    const auto secao = [&](const char* nomeBotao, const QString& texto, const char* nomeFrame, const char* nomeLayout,
                           QPushButton*& botao, QFrame*& frame, QVBoxLayout*& layout) {
        // The reference parameters are members of the form, so a call fills in its own header,
        // frame and layout. The layout keeps the default margins, unlike the zero margins set
        // above.
        botao = cabecalho(painel, verticalLayout, nomeBotao, texto);
        frame = nomeado<QFrame>(painel, nomeFrame);
        layout = new QVBoxLayout(frame);
        layout->setObjectName(QLatin1String(nomeLayout));
        verticalLayout->addWidget(frame);
    };
    secao("btnACCSolumbraAparencia", QStringLiteral("Aparencia"), "fmACCSolumbraAparencia",
          "layoutACCSolumbraAparencia", btnACCSolumbraAparencia, fmACCSolumbraAparencia, layoutACCSolumbraAparencia);
    secao("btnACCSolumbraLuzes", QStringLiteral("Luzes Solumbra"), "fmACCSolumbraLuzes", "layoutACCSolumbraLuzes",
          btnACCSolumbraLuzes, fmACCSolumbraLuzes, layoutACCSolumbraLuzes);
    secao("btnACCSolumbraCamera", QStringLiteral("Camera"), "fmACCSolumbraCamera", "layoutACCSolumbraCamera",
          btnACCSolumbraCamera, fmACCSolumbraCamera, layoutACCSolumbraCamera);

    // Added last, beneath the sections. Once these are hidden it is the only item left that can
    // grow, so it takes the spare height and the header buttons stay together at the top.
    fmACCOcupa = nomeado<QFrame>(painel, "fmACCOcupa");
    fmACCOcupa->setMinimumHeight(20);
    verticalLayout->addWidget(fmACCOcupa);
}

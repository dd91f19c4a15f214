/*
 * Builds the whole control tree of the elements panel and stores a pointer to each control in the
 * form struct, without connecting a single signal. Small helpers create a named child widget and
 * give it its first values; setupUi then fills one vertical column in which each section header
 * sits directly above the frame it belongs to. The canal options come from a shared builder whose
 * controls are copied into the struct and extended here. Ownership rests with the Qt parents, so
 * the struct's pointers are valid only as long as the panel that was passed in.
 */
#include "app/Traducao.h"
#include "panels/CElementosWidget.h"

#include "panels/OpcoesCanal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Parent and object name are set together here because other code finds controls by name, for
// example a slot that reads sender()->objectName(). The parent owns the result, so nobody deletes
// it by hand. Names go through Latin-1 and must stay plain ASCII to survive unchanged.
template <typename T>
T* criar(QWidget* pai, const char* nome) {
    auto* w = new T(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = criar<QLabel>(pai, nome);
    l->setText(texto);
    return l;
}

// The range has to be set before the value: a new QSlider runs from 0 to 99, so the start value
// 100 of sldTransparencia would be cut to 99 if it came first.
QSlider* deslizador(QWidget* pai, const char* nome, int minimo, int maximo, int valor) {
    auto* s = criar<QSlider>(pai, nome);
    s->setOrientation(Qt::Horizontal);
    s->setRange(minimo, maximo);
    s->setValue(valor);
    return s;
}

// Makes a checkable button for one canal step. `escuro` picks black text, false picks white. The
// default tool button style draws the icon alone, so a caller that wants its text seen must also
// change the button style, as btnCanal does.
QToolButton* botaoPasso(QWidget* pai, const char* nome, const char* icone, const QString& dica, bool escuro) {
    auto* b = criar<QToolButton>(pai, nome);
    b->setCheckable(true);
    b->setIcon(QIcon(QString::fromLatin1(icone)));
    b->setToolTip(dica);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(escuro ? QStringLiteral("color: rgb(0, 0, 0);") : QStringLiteral("color: rgb(255, 255, 255);"));
    return b;
}

}  // namespace

// Call it once, on a widget that has no layout yet, since Qt refuses to install a second one.
// Values set here reach nobody, because connections are made later by the panel; whoever connects
// afterwards has to read the initial state from the controls.
void CElementosWidgetUi::setupUi(QWidget* painel) {
    auto* corpo = new QVBoxLayout(painel);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);

    // Elements
    btnACCElementos = criar<QPushButton>(painel, "btnACCElementos");
    btnACCElementos->setFlat(false);
    fmeElementos = criar<QFrame>(painel, "fmeElementos");
    fmeElementos->setFrameShape(QFrame::StyledPanel);
    fmeElementos->setFrameShadow(QFrame::Raised);
    auto* elementos = new QVBoxLayout(fmeElementos);
    elementos->setContentsMargins(0, 0, 0, 0);
    lstAtores = criar<QListWidget>(fmeElementos, "lstAtores");
    // Several rows can be selected at once, which the commands on "selected" elements rely on. The
    // custom context menu policy below makes the list emit a signal with the position instead of
    // handling the menu itself.
    lstAtores->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstAtores->setIconSize(QSize(50, 50));
    lstAtores->setContextMenuPolicy(Qt::CustomContextMenu);
    elementos->addWidget(lstAtores, 1);
    frame_3 = criar<QFrame>(fmeElementos, "frame_3");
    // The fixed height covers the three rows of the grid: transparency, zoom and spin. Adding a
    // row means raising it, or the rows get squeezed.
    frame_3->setFixedHeight(80);
    auto* grade = new QGridLayout(frame_3);
    grade->setContentsMargins(2, 2, 2, 2);
    label_3 =
        rotulo(frame_3, "label_3", textoIdioma(QString::fromUtf8("Transparência :"), QStringLiteral("Transparency :")));
    sldTransparencia = deslizador(frame_3, "sldTransparencia", 0, 100, 100);
    label_4 = rotulo(frame_3, "label_4", textoIdioma(QString::fromUtf8("Ampliação :"), QStringLiteral("Zoom :")));
    sldAmpliacao = deslizador(frame_3, "sldAmpliacao", 2, 300, 100);
    label_5 = rotulo(frame_3, "label_5", textoIdioma(QStringLiteral("Giro :"), QStringLiteral("Spin :")));
    btnGiroA = criar<QPushButton>(frame_3, "btnGiroA");
    btnGiroH = criar<QPushButton>(frame_3, "btnGiroH");
    // Both spin buttons share size and tool tip and differ only in the icon. The tool tip keeps
    // Portuguese and English in one text joined by "||", whereas textoIdioma picks one language at
    // once.
    for (auto [b, icone] : {std::pair<QPushButton*, const char*>{btnGiroA, ":/img/img/giroesq.png"},
                            std::pair<QPushButton*, const char*>{btnGiroH, ":/img/img/girodir.png"}}) {
        b->setIcon(QIcon(QString::fromLatin1(icone)));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(QStringLiteral("Girar||Rotate"));
    }
    updGiro = criar<QDoubleSpinBox>(frame_3, "updGiro");
    // A new QDoubleSpinBox accepts 0 to 99.99, so the start value of 1 fits without setting a
    // range. The same holds for the implant length of 8 and thickness of 2 further down.
    updGiro->setValue(1.0);
    cmbDirecaoGiro = criar<QComboBox>(frame_3, "cmbDirecaoGiro");
    // The order fixes the indexes: 0 coronal, 1 sagittal, 2 axial. The sagittal text changes with
    // the language, so the index is the stable way to tell the entries apart.
    cmbDirecaoGiro->addItems({QStringLiteral("Coronal"),
                              textoIdioma(QStringLiteral("Sagital"), QStringLiteral("Sagittal")),
                              QStringLiteral("Axial")});
    grade->addWidget(label_3, 0, 0);
    grade->addWidget(sldTransparencia, 0, 1, 1, 4);
    grade->addWidget(label_4, 1, 0);
    grade->addWidget(sldAmpliacao, 1, 1, 1, 4);
    grade->addWidget(label_5, 2, 0);
    grade->addWidget(btnGiroA, 2, 1);
    grade->addWidget(btnGiroH, 2, 2);
    grade->addWidget(updGiro, 2, 3);
    grade->addWidget(cmbDirecaoGiro, 2, 4);
    elementos->addWidget(frame_3);
    btnOclusaoAtor = criar<QPushButton>(fmeElementos, "btnOclusaoAtor");
    btnOclusaoAtor->setMaximumWidth(120);
    widAtorRotacaoHost = criar<QWidget>(fmeElementos, "widAtorRotacaoHost");
    // Nothing is put into this host here; the minimum height keeps its room in the column even
    // while it is empty.
    widAtorRotacaoHost->setMinimumHeight(116);
    elementos->addWidget(btnOclusaoAtor);
    elementos->addWidget(widAtorRotacaoHost);

    // STL
    btnACCSTL = criar<QPushButton>(painel, "btnACCSTL");
    btnACCSTL->setText(QStringLiteral("STL"));
    fmeSTL = criar<QFrame>(painel, "fmeSTL");
    fmeSTL->setFrameShape(QFrame::StyledPanel);
    auto* stl = new QVBoxLayout(fmeSTL);
    stl->setContentsMargins(0, 4, 0, 6);
    stl->setSpacing(6);
    lstRotinas = criar<QListWidget>(fmeSTL, "lstRotinas");
    lstRotinas->setFixedHeight(180);
    stl->addWidget(lstRotinas);

    // Mandibular canal
    btnACCCanal = criar<QPushButton>(painel, "btnACCCanal");
    btnACCCanal->setText(textoIdioma(QStringLiteral("Canal Mandibular"), QStringLiteral("Mandibular Canal")));
    fmeCanalMand = criar<QFrame>(painel, "fmeCanalMand");
    // An explicit minimum overrides what the layout would ask for. With 391 here and 358 for
    // widSubCanal below, 33 pixels remain at the tightest size for the layout spacing and the
    // canal list.
    fmeCanalMand->setMinimumHeight(391);
    auto* canal = new QVBoxLayout(fmeCanalMand);
    canal->setContentsMargins(0, 0, 0, 0);
    widSubCanal = criar<QWidget>(fmeCanalMand, "widSubCanal");
    widSubCanal->setMinimumHeight(358);
    auto* sub = new QVBoxLayout(widSubCanal);
    sub->setContentsMargins(2, 2, 2, 2);
    auto* linhaPreset = new QHBoxLayout();
    label_29 = rotulo(widSubCanal, "label_29", QStringLiteral("1."));
    cmbCanais = criar<QComboBox>(widSubCanal, "cmbCanais");
    btnRemoverPresetCanal = criar<QPushButton>(widSubCanal, "btnRemoverPresetCanal");
    btnRemoverPresetCanal->setText(QStringLiteral("-"));
    linhaPreset->addWidget(label_29);
    linhaPreset->addWidget(cmbCanais, 1);
    linhaPreset->addWidget(btnRemoverPresetCanal);
    sub->addLayout(linhaPreset);
    const OpcoesCanal opcoesCanal = criarOpcoesCanal(
        widSubCanal, "label_9", textoIdioma(QStringLiteral("Espessura:"), QStringLiteral("Thickness:")));
    // These pointers alias controls already created under widSubCanal. `widget` must be taken over
    // before btnGerarCanalVetores is made, because that button uses it as its parent.
    widget = opcoesCanal.widget;
    label_9 = opcoesCanal.rotuloEspessura;
    spbCanalEsp = opcoesCanal.espessura;
    label_13 = opcoesCanal.rotuloCor;
    btnCanalCor = opcoesCanal.cor;
    ckbContorno = opcoesCanal.contorno;
    // Right-to-left direction puts the check box indicator on the right of its text.
    ckbContorno->setLayoutDirection(Qt::RightToLeft);
    label_10 = opcoesCanal.rotuloTransparencia;
    sldCanalTrans = opcoesCanal.transparencia;
    btnSalvarCanalComo = opcoesCanal.salvarComo;
    chkMarcarSemAjustar = opcoesCanal.marcarSemAjustar;
    chkCanalMPR = opcoesCanal.mostrarNaMpr;
    btnGerarCanalVetores = criar<QPushButton>(widget, "btnGerarCanalVetores");
    btnGerarCanalVetores->setText(QStringLiteral("Gerar Canal||Generate Canal"));
    btnGerarCanalVetores->setToolTip(QStringLiteral("Gerar Canal||Generate Canal"));
    btnGerarCanalVetores->setCursor(Qt::PointingHandCursor);
    // The button joins the grid that criarOpcoesCanal returned, on row 6 across columns 0 to 3. A
    // change to the rows used by that builder has to keep row 6 free.
    opcoesCanal.grade->addWidget(btnGerarCanalVetores, 6, 0, 1, 4);
    sub->addWidget(widget);
    frame = criar<QFrame>(widSubCanal, "frame");
    // The steps continue the numbering begun by the preset row, which is step 1, so a step's grid
    // row is its number minus 2: "Mark" is step 5 and sits on row 3.
    auto* passos = new QGridLayout(frame);
    passos->setContentsMargins(0, 0, 0, 0);
    lblPassoPosicionar = rotulo(frame, "lblPassoPosicionar", QStringLiteral("2."));
    label_19 = rotulo(frame, "label_19", textoIdioma(QStringLiteral("Posicionar"), QStringLiteral("Position")));
    lblPassoAngular = rotulo(frame, "lblPassoAngular", QStringLiteral("3."));
    btnAngular_Canal = botaoPasso(frame, "btnAngular_Canal", ":/img/img/Angular.png", QStringLiteral("MPR"), true);
    btnAngular_Canal->setText(QStringLiteral("..."));
    lblPassoEspelhar = rotulo(frame, "lblPassoEspelhar", QStringLiteral("4."));
    btnEspelharCanal = botaoPasso(frame, "btnEspelharCanal", ":/img/img/espelhar.png",
                                  textoIdioma(QStringLiteral("Espelhar"), QStringLiteral("Mirror")), true);
    btnEspelharCanal->setText(QStringLiteral("..."));
    lblPassoMarcar = rotulo(frame, "lblPassoMarcar", QStringLiteral("5."));
    btnCanal = botaoPasso(frame, "btnCanal", ":/img/img/Nao.png", QStringLiteral("Canal"), false);
    // Auto-exclusive buttons exclude each other only under the same parent. This one lives in
    // `frame` and btnAddImplante in fmePinos, so checking one does not uncheck the other; code
    // that wants a single active tool has to clear the other itself.
    btnCanal->setAutoExclusive(true);
    btnCanal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnCanal->setText(textoIdioma(QStringLiteral("Marcar"), QStringLiteral("Mark")));
    lblPassoFinalizar = rotulo(frame, "lblPassoFinalizar", QStringLiteral("6."));
    btnFinalizarCanal = criar<QPushButton>(frame, "btnFinalizarCanal");
    btnFinalizarCanal->setText(textoIdioma(QStringLiteral("Finalizar"), QStringLiteral("Finish")));
    passos->addWidget(lblPassoPosicionar, 0, 0);
    passos->addWidget(label_19, 0, 1);
    passos->addWidget(lblPassoAngular, 1, 0);
    passos->addWidget(btnAngular_Canal, 1, 1);
    passos->addWidget(lblPassoEspelhar, 2, 0);
    passos->addWidget(btnEspelharCanal, 2, 1);
    passos->addWidget(lblPassoMarcar, 3, 0);
    passos->addWidget(btnCanal, 3, 1);
    passos->addWidget(lblPassoFinalizar, 4, 0);
    passos->addWidget(btnFinalizarCanal, 4, 1);
    sub->addWidget(frame);
    canal->addWidget(widSubCanal);
    lstCanal = criar<QListWidget>(fmeCanalMand, "lstCanal");
    lstCanal->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCanal->setIconSize(QSize(50, 50));
    lstCanal->setContextMenuPolicy(Qt::CustomContextMenu);
    canal->addWidget(lstCanal, 1);

    // Implants
    btnACCPino = criar<QPushButton>(painel, "btnACCPino");
    btnACCPino->setText(QStringLiteral("Implante||Implant"));
    fmePinos = criar<QFrame>(painel, "fmePinos");
    auto* pinos = new QGridLayout(fmePinos);
    lblTextoImplante =
        rotulo(fmePinos, "lblTextoImplante", QStringLiteral("Adicionar um novo implante :||Add a new implant:"));
    btnAddImplante = criar<QToolButton>(fmePinos, "btnAddImplante");
    btnAddImplante->setCheckable(true);
    btnAddImplante->setAutoExclusive(true);
    btnAddImplante->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAddImplante->setToolTip(textoIdioma(QStringLiteral("Canal"), QStringLiteral("Canal")));
    btnAddImplante->setText(QStringLiteral("Adicionar||Add"));
    btnAddImplante->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    btnAddImplante->setCursor(Qt::PointingHandCursor);
    lblComprimento =
        rotulo(fmePinos, "lblComprimento", textoIdioma(QStringLiteral("Comprimento:"), QStringLiteral("Length:")));
    spnComprimento = criar<QDoubleSpinBox>(fmePinos, "spnComprimento");
    spnComprimento->setValue(8.0);
    label_16 = rotulo(fmePinos, "label_16", textoIdioma(QStringLiteral("Espessura:"), QStringLiteral("Thickness:")));
    sldEspesImpl = criar<QDoubleSpinBox>(fmePinos, "sldEspesImpl");
    sldEspesImpl->setValue(2.0);
    pinos->addWidget(lblTextoImplante, 0, 0, 1, 2);
    pinos->addWidget(btnAddImplante, 1, 0, 1, 2);
    pinos->addWidget(lblComprimento, 2, 0);
    pinos->addWidget(spnComprimento, 2, 1);
    pinos->addWidget(label_16, 3, 0);
    pinos->addWidget(sldEspesImpl, 3, 1);

    fmeOcupaElementos = criar<QFrame>(painel, "fmeOcupaElementos");

    // The order of these calls is the order on screen, whatever the order of creation. Only
    // fmeElementos has a stretch factor, so spare height goes to the element list while that
    // section is shown, and the other sections keep close to their own height.
    corpo->addWidget(btnACCElementos);
    corpo->addWidget(fmeElementos, 1);
    corpo->addWidget(btnACCSTL);
    corpo->addWidget(fmeSTL);
    corpo->addWidget(btnACCCanal);
    corpo->addWidget(fmeCanalMand);
    corpo->addWidget(btnACCPino);
    corpo->addWidget(fmePinos);
    corpo->addWidget(fmeOcupaElementos);
}

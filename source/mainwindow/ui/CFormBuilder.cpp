/*
 * Builds the controls around one VTK pane and ties that pane to a study. criarControles() must run
 * first, since it creates the render window that ligarVolume() uses without a check; ligarVolume()
 * then hands the window to the study's 3D volume or to a slice view, and adds the study's own
 * controls the first time. desligarVolume() undoes the tie but leaves the controls in place for
 * the next study. The pane number m_lado decides which controls exist and which way a study is
 * attached. Tool column and top bar are laid out by hand with two running cursors, so the order of
 * creation is the order on screen.
 */
#include "mainwindow/ui/CFormBuilder.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "drawings/EventosMouse.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CDimensionGridPopup.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <algorithm>

namespace {
// The row has no parent yet; it belongs to the layout it is added to.
QHBoxLayout* linhaSemMargens(const char* nome) {
    auto* l = new QHBoxLayout;
    l->setObjectName(QString::fromLatin1(nome));
    l->setSpacing(0);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

// Decodes the literal as UTF-8, which keeps accented texts such as "Opções" whole; fromLatin1 is
// kept for plain ASCII names.
QString pt(const char* texto) {
    return QString::fromUtf8(texto);
}

QString idioma(const char* portugues, const char* ingles) {
    return textoIdioma(pt(portugues), pt(ingles));
}

QString chave(const char* nome, const char* portugues) {
    return traduzirChave(configuracaoGlobal()->listaTraducao(), QString::fromLatin1(nome), pt(portugues), QString());
}

/// Combo items pass through Qt's translation with the window's context (no
/// translator is installed, so they stand as given); each keeps its given
/// form as its value.
void itensTraduzidos(QComboBox* c, std::initializer_list<const char*> itens) {
    for (const char* i : itens) c->addItem(QCoreApplication::translate("QUZ3dView", i), QString::fromLatin1(i));
}

/// The slice-size entry that asks for a size: shown in the interface's
/// language, its value the stored "Personalizado".
void itemPersonalizado(QComboBox* c) {
    c->addItem(idioma("Personalizado", "Custom"), QStringLiteral("Personalizado"));
}

constexpr const char* kEstiloPreto = "background-color: rgb(0, 0, 0);";
}  // namespace

// Gives the stored value when the entry has one, otherwise the shown text. In English the custom
// size reads "Custom" but yields "Personalizado", while a matrix entry such as "3x5", added
// without a value, yields its own text. With no entry selected the current text is returned, and a
// null combo gives an empty string.
QString valorCombo(const QComboBox* c) {
    if (!c || c->currentIndex() < 0) return c ? c->currentText() : QString();
    const QVariant valor = c->currentData();
    return valor.isValid() ? valor.toString() : c->currentText();
}

// The two spare widgets of the 3D pane live without a parent until a pane
// takes them.
CFormBuilder::CFormBuilder() : m_esquerda(new QWidget), m_direita(new QWidget) {}

// The order matters: the picker goes first, while the builder is whole, then the tie to the study,
// which needs the render window, and last the widgets that the builder itself still owns.
CFormBuilder::~CFormBuilder() {
    // An open grid picker closes as a cancel while this builder still stands;
    // its deletion follows on the event loop.
    if (CDimensionGridPopup* picker = popupDimensoes) {
        if (picker->isVisible())
            picker->close();
        else
            delete picker;
        popupDimensoes = nullptr;
    }
    // Only a study still alive is let go of: one freed without detaching the
    // pane first is forgotten, never reached.
    if (m_volume && m_vidaVolume) desligarVolume();
    // A side widget that criarControles() put into a pane has a parent and is deleted with it;
    // deleting is left to the builder just for one that no pane took.
    if (m_esquerda && !m_esquerda->parent()) delete m_esquerda;
    if (m_direita && !m_direita->parent()) delete m_direita;
    // The gallery window this builder made ("widOutras"), with the pane's
    // container it took in.
    delete m_janelaGaleria.data();
}

void CFormBuilder::registrarLog(const QString& texto) const {
    registrarLogGaleria(texto);
}

vtkGenericOpenGLRenderWindow* CFormBuilder::renderWindow() const {
    return m_renderWindow;
}

// A pane with no study attached falls back on the study given by the window's callback, if one is
// set. The result can be null, so callers test it before use.
CVolumeCTR* CFormBuilder::estudoAtual() const {
    if (m_volume) return m_volume;
    return m_estudoJanela ? m_estudoJanela() : nullptr;
}

// Meant to run once per container, since a widget accepts just one layout and the members set here
// would be replaced. Later steps lean on earlier ones: the render window must exist before a study
// is attached, and the bars before any button is placed on them.
void CFormBuilder::criarControles(int lado, const QString& nome, QWidget* container, bool ferramentas3d) {
    m_lado = lado;
    m_nome = nome;
    m_prefixo = nome;
    // Gallery mode needs all three signs: the 3D pane, the name "outras" and the container
    // "widOutrasGaleria". Such a pane gets the render widget without scroll bar, tool column or
    // top bar. A pane named "outras" in another container keeps its controls.
    m_galeria = lado == kLado3d && nome == QLatin1String("outras") && container &&
                container->objectName() == QLatin1String("widOutrasGaleria");

    auto* vertical = new QVBoxLayout(container);
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    // Both rows are added now although the top one stays empty until the bars are built. The lower
    // row fills from left to right in the order of the addWidget calls below: left widget,
    // picture, scroll bar, right widget, tool column.
    QHBoxLayout* topo = linhaSemMargens("hltopo");
    QHBoxLayout* principal = linhaSemMargens("hl3d");
    vertical->addLayout(topo);
    vertical->addLayout(principal);

    janelaVTK_ = new QVTKOpenGLNativeWidget;
    janelaVTK_->setObjectName(QStringLiteral("janelaVTK_%1").arg(lado));
    janelaVTK_->setMinimumSize(0, 0);
    janelaVTK_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    janelaVTK_->setAcceptDrops(!m_galeria);
    if (m_galeria) {
        janelaVTK_->setStyleSheet(QStringLiteral("border: 0px;"));
        registrarLog(
            QStringLiteral("FormBuilder::criarControles modo visualizacao galeria (sem controles; "
                           "interacao/zoom habilitados)"));
    }
    // Placing the widget in the row gives it a parent, which takes it out of the destructor's
    // care. It stays hidden until something shows it, so it takes no room.
    if (ferramentas3d) {
        principal->addWidget(m_esquerda);
        m_esquerda->hide();
    }
    m_renderWindow = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    // The slice panes draw without multisampling: their picture is a texture
    // of the resliced volume, which samples per pixel do not smooth, and the
    // buffers would hold four samples of colour and depth for every pixel
    // of every pane, resolved at each frame (the software renderer's memory
    // and time). The "Video Board" menu sets the main slice views' samples;
    // the 3D pane keeps VTK's, for the edges of its surfaces.
    if (lado != kLado3d) m_renderWindow->SetMultiSamples(0);
    // The widget also supplies the window with an interactor fed by Qt's events. ligarVolume()
    // later fetches that one and moves each slice view's style onto it.
    janelaVTK_->setRenderWindow(m_renderWindow);
    // Only the three main slice panes watch their render widget's input.
    if (ladoCortePrincipal(lado)) observar(janelaVTK_);
    // Every pane hears when it shows: its slice views skipped their renders
    // while it was hidden.
    if (lado != kLado3d) janelaVTK_->installEventFilter(this);
    principal->addWidget(janelaVTK_);

    if (lado == kLado3d && nome != QLatin1String("outras")) {
        // The window holds its own reference to the renderer, so it survives the end of this
        // block, where the vtkNew lets go of it.
        vtkNew<vtkRenderer> marcador;
        m_renderWindow->AddRenderer(marcador);
        registrarLog(QStringLiteral("FormBuilder::criarControles lado=0 adicionou renderer placeholder"));
    } else if (lado == kLado3d) {
        registrarLog(QStringLiteral("FormBuilder::criarControles lado=0 sem renderer placeholder para 'outras'"));
    }
    renderJan();

    if (!m_galeria) {
        sb = new QScrollBar(Qt::Vertical);
        sb->setObjectName(QStringLiteral("sb"));
        sb->setValue(50);
        sb->setStyleSheet(QStringLiteral("width:10px"));
        sb->setCursor(Qt::PointingHandCursor);
        // sliderMoved comes from dragging the handle, not from setValue(), so code that places the
        // bar, such as the line above, does not move the slice in turn.
        connect(sb, &QScrollBar::sliderMoved, this, &CFormBuilder::moverCorte);
        connect(sb, &QScrollBar::sliderReleased, this, &CFormBuilder::soltaScroll);
        principal->addWidget(sb);
    }
    if (ferramentas3d) {
        principal->addWidget(m_direita);
        m_direita->hide();
    }
    // criarBarras() creates both bars without a parent, and the rows take them over here.
    // ocultarCapturas() has to come last: it puts the capture buttons at the column's cursor,
    // which is below every other button once the 3D ones have been added.
    if (!m_galeria) {
        criarBarras();
        principal->addWidget(wgToolBar);
        topo->addWidget(wgBarraTopo);
        if (ferramentas3d) criarBotoes3d();
        // Panes 0 to 4 keep their capture buttons, hidden, below the others.
        if (lado <= kLadoPan) ocultarCapturas();
    }
    m_container = container;
    renderJan();
}

// --- tool column -----------------------------------------------------------

QToolButton* CFormBuilder::botaoColuna(const char* nome, const char* icone, const char* portugues, const char* ingles) {
    // Places the button at the column's cursor but does not move the cursor; the caller does that
    // with avancarColuna(). A caller that leaves this out puts the next button on the same spot,
    // which criarBarras() uses for the capture buttons.
    auto* b = new QToolButton(wgToolBar);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(0, m_cursorColuna, m_tamBotao, m_tamBotao);
    b->setCursor(Qt::PointingHandCursor);
    QIcon i;
    i.addFile(pt(icone), QSize(), QIcon::Normal, QIcon::Off);
    b->setIcon(i);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(idioma(portugues, ingles));
    return b;
}

// --- top bar -----------------------------------------------------------------

template <class W>
W* CFormBuilder::controleBarra(const char* nome, int largura, int passo) {
    // The width is the control's own and the step is how far the cursor moves, so their difference
    // is the gap. The pin button (20, step 24) sits at x 0, the prefix box (68, step 69) at 24,
    // and the next control starts at 93. A null name leaves the control unnamed, as for labels.
    auto* w = new W(wgBarraTopo);
    if (nome) w->setObjectName(QString::fromLatin1(nome));
    w->setGeometry(m_cursorBarra, 0, largura, 20);
    // The place and width the bar's layout gives, before any control is
    // widened to its text (ajustarLargurasBarra).
    w->setProperty(kXBarra, m_cursorBarra);
    w->setProperty(kLarguraBarra, largura);
    // A child added to a visible bar stays hidden unless shown.
    w->show();
    m_cursorBarra += passo;
    return w;
}

// Can be run again at any time: positions are worked out from the x and width stored by
// controleBarra(), not from the present geometry, so widening does not add up. It runs after the
// bar is first built and again once the study's controls have joined it.
void CFormBuilder::ajustarLargurasBarra() {
    if (!wgBarraTopo) return;
    // The bar's widths were made for short Portuguese texts in one font:
    // a control whose text needs more gets it, and the ones after it move
    // along by as much, so that nothing is cut ("Espessur", "Defau").
    int deslocamento = 0;
    // Direct children come in the order they were created, which is also their order from left to
    // right. The running shift depends on this, as each control must be met after the ones that
    // push it along.
    for (QWidget* w : wgBarraTopo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant x = w->property(kXBarra), largura = w->property(kLarguraBarra);
        if (!x.isValid() || !largura.isValid()) continue;
        int necessaria = largura.toInt();
        // A picture-only button keeps the size its picture was drawn for.
        auto* botao = qobject_cast<QAbstractButton*>(w);
        const bool soFigura = botao && botao->text().isEmpty();
        // isHidden() tells whether the control itself was hidden, whereas isVisible() would also
        // be false while the bar is not yet on screen, and nothing would be measured. A hidden
        // control keeps its stored width and so adds no shift.
        if (!w->isHidden() && !soFigura) {
            necessaria = std::max(necessaria, w->sizeHint().width());
            if (auto* r = qobject_cast<QLabel*>(w))
                necessaria = std::max(necessaria, r->fontMetrics().horizontalAdvance(r->text()) + 2);
        }
        // With a stored x of 93 and width of 58, a label that needs 70 is made 70 wide and adds 12
        // to the shift, so the control stored at 152 lands at 164.
        w->setGeometry(x.toInt() + deslocamento, 0, necessaria, 20);
        deslocamento += necessaria - largura.toInt();
        // A list wider than its box shows its entries whole too.
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->view()->setMinimumWidth(std::max(necessaria, c->view()->sizeHintForColumn(0) + 8));
    }
}

// The label gets no object name, so callers that need it later keep the returned pointer; the
// others leave it to the bar.
QLabel* CFormBuilder::rotuloBarra(const QString& texto, int largura, int passo) {
    auto* l = controleBarra<QLabel>(nullptr, largura, passo);
    l->setText(texto);
    l->setStyleSheet(QStringLiteral("color: rgb(169,169,169);"));
    return l;
}

// Creates the tool column and the top bar with the controls that do not depend on a study.
// criarBotoes3d(), ocultarCapturas() and criarControlesEstudo() go on from the cursors it leaves,
// so it must run before them and must not run again, or both cursors would start from zero.
void CFormBuilder::criarBarras() {
    wgToolBar = new QWidget;
    wgToolBar->setObjectName(QStringLiteral("wgToolBar"));
    wgToolBar->setMinimumSize(m_tamBotao, 0);
    wgToolBar->setMaximumSize(m_tamBotao, QWIDGETSIZE_MAX);
    wgToolBar->setStyleSheet(QString::fromLatin1(kEstiloPreto));
    m_cursorColuna = 0;

    const int l = m_lado;
    const bool fatia = l == kLadoCoronal || l == kLadoSagital || l == kLadoAxial || l == kLadoCoronal2 ||
                       l == kLadoAxial2 || l == kLadoAxial3;
    // Panes 0 to 4 keep their capture buttons at the top until the column
    // is done, then move them below the last button and hide them.
    const bool capturasNoFim = l <= kLadoPan;
    // On panes up to kLadoPan the cursor stays at 0 here, so the capture buttons and btnExpandir
    // are all created at the top. ocultarCapturas() moves the capture buttons away afterwards;
    // without it they would lie on the same spot.
    const auto passoCaptura = [&] {
        if (!capturasNoFim) avancarColuna(m_tamBotao + 4);
    };

    btnSalvar = botaoColuna("btnSalvar", ":/img/img/foto.png", "Salvar", "Save");
    connect(btnSalvar, &QToolButton::pressed, this, [this] { salvar(); });
    passoCaptura();
    btnSalvarHD = botaoColuna("btnSalvarHD", ":/img/img/ultraHD.png", "Salvar HD", "Save HD");
    connect(btnSalvarHD, &QToolButton::pressed, this, [this] { salvar(); });
    passoCaptura();
    if (l <= kLadoAxial) {
        btnPrintScreen = botaoColuna("btnPrintScreen", ":/img/img/foto.png", "Salvar Janela", "Save Window");
        connect(btnPrintScreen, &QToolButton::clicked, this, [this] { salvar(); });
        passoCaptura();
    }
    if (l == kLadoCortes) {
        btnSalvaVideo = botaoColuna("btnSalvaVideo", ":/img/img/media-button-2x.png", "Gerar Video", "Generate Video");
        connect(btnSalvaVideo, &QToolButton::pressed, this, [this] { salvar(); });
        avancarColuna(m_tamBotao + 4);
    }
    btnExpandir = botaoColuna("btnExpandir", ":/img/img/expandir.png", "Expandir", "Expand");
    // expandir is overloaded; the empty qOverload picks the form without arguments, which a plain
    // member pointer would leave ambiguous.
    connect(btnExpandir, &QToolButton::pressed, this, qOverload<>(&CFormBuilder::expandir));
    avancarColuna(m_tamBotao + 4);
    if (fatia) {
        btnEspelhar = botaoColuna("btnEspelhar", ":/img/img/espelhar.png", "Espelhar", "Mirror");
        connect(btnEspelhar, &QToolButton::pressed, this, &CFormBuilder::espelhar);
        avancarColuna(m_tamBotao + 4);
        // The axial pane has a second mirror button on the same slot. No member keeps it, so its
        // object name "btnEspelhar2" is what tells it from the first.
        if (l == kLadoAxial) {
            QToolButton* v = botaoColuna("btnEspelhar2", ":/img/img/espelharV.png", "Espelhar", "Mirror");
            connect(v, &QToolButton::pressed, this, &CFormBuilder::espelhar);
            avancarColuna(m_tamBotao + 4);
        }
        btnFatiar3d = botaoColuna("btnFatiar3d", ":/img/img/razor.png", "Fatia no 3d", "Slice on 3d");
        connect(btnFatiar3d, &QToolButton::pressed, this, &CFormBuilder::fatiar3d);
        avancarColuna(m_tamBotao + 4);
        btnContexto = botaoColuna("btnContexto", ":/img/img/ajustes.png", "Opções", "Options");
        connect(btnContexto, &QToolButton::pressed, this, &CFormBuilder::Contexto);
        avancarColuna(m_tamBotao + 4);
    }
    // This button is not kept in a member either; it can be reached through its object name.
    if (l == kLadoPan) {
        QToolButton* curva = botaoColuna("btnEditarCurvaPan", ":/img/img/Oclusao.png", "Editar Curva", "Edit Curve");
        connect(curva, &QToolButton::clicked, this, &CFormBuilder::editarCurvaPanoramica);
        curva->show();
        avancarColuna(m_tamBotao + 4);
    }

    wgBarraTopo = new QWidget;
    wgBarraTopo->setObjectName(QStringLiteral("wgBarraTopo"));
    wgBarraTopo->setMinimumSize(0, 21);
    wgBarraTopo->setMaximumSize(QWIDGETSIZE_MAX, 21);
    wgBarraTopo->setStyleSheet(QString::fromLatin1(kEstiloPreto));
    m_cursorBarra = 0;

    btnPin = controleBarra<QToolButton>("btnPin", 20, 24);
    btnPin->setIcon(QIcon(QStringLiteral(":/img/img/pin.png")));
    btnPin->setIconSize(QSize(20, 20));
    btnPin->setToolTip(idioma("Salvar", "Save"));
    btnPin->setCursor(Qt::PointingHandCursor);
    connect(btnPin, &QToolButton::pressed, this, &CFormBuilder::modoPin);

    cmbPrefixo = controleBarra<QComboBox>("cmbPrefixo", 68, 69);
    cmbPrefixo->setToolTip(idioma("Prefixo do arquivo\n", "File Prefix\n"));
    cmbPrefixo->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    // The first entry added to an empty combo becomes the current one, so the pane starts with its
    // own name as prefix, in line with the m_prefixo set by criarControles().
    cmbPrefixo->addItem(QCoreApplication::translate("QUZ3dView", m_nome.toUtf8().constData()));
    cmbPrefixo->addItem(QCoreApplication::translate("QUZ3dView", idioma("Cortes", "Psg").toUtf8().constData()));
    itensTraduzidos(cmbPrefixo, {"Md", "Mx", "CtsA", "CtsB", "CtsC", "CtsD", "CtsE", "CtsF"});
    cmbPrefixo->addItem(QCoreApplication::translate("QUZ3dView", idioma("Fratu", "Crack").toUtf8().constData()));
    // A file prefix the form gives in one form for both languages.
    cmbPrefixo->addItem(QCoreApplication::translate("QUZ3dView", "Espec"));
    cmbPrefixo->addItem(QCoreApplication::translate("QUZ3dView", idioma("Grupo", "Grp").toUtf8().constData()));
    itensTraduzidos(cmbPrefixo, {"ATM", "Max", "Man", "CCoro", "CAxi", "CSagi"});
    ajustarLargurasBarra();
}

// Continues the tool column from where criarBarras() left the cursor, with a gap of 2 between
// buttons instead of 4.
void CFormBuilder::criarBotoes3d() {
    struct Botao {
        QToolButton** membro;
        const char* nome;
        const char* icone;
        const char* pt;
        const char* en;
        void (CFormBuilder::*slot)();
    };
    // Each row carries the address of the member to fill, so the loop both creates the button and
    // stores it for later use. The order of the rows is the order down the column. The eight view
    // buttons share one slot and differ by member and object name.
    const Botao botoes[] = {
        {&btn3dFrente, "btn3dFrente", ":/img/img/3d frente.png", "Frente", "Front", &CFormBuilder::posicionar},
        {&btn3dAtras, "btn3dAtras", ":/img/img/3d atras.png", "Atras", "Back", &CFormBuilder::posicionar},
        {&btn3dCima, "btn3dCima", ":/img/img/3d cima.png", "Acima", "Upper", &CFormBuilder::posicionar},
        {&btn3dAbaixo, "btn3dAbaixo", ":/img/img/3d baixo.png", "Abaixo", "Lower", &CFormBuilder::posicionar},
        {&btn3dEsquerda, "btn3dEsquerda", ":/img/img/3d esquerda.png", "Esquerda", "Left", &CFormBuilder::posicionar},
        {&btn3dDireita, "btn3dDireita", ":/img/img/3d direita.png", "Direita", "Right", &CFormBuilder::posicionar},
        {&btn3dEsquerda45, "btn3dEsquerda45", ":/img/img/3d esquerda 45.png", "Esquerda 45", "Left 45",
         &CFormBuilder::posicionar},
        {&btn3dDireita45, "btn3dDireita45", ":/img/img/3d direita 45.png", "Direita 45", "Right 45",
         &CFormBuilder::posicionar},
        {&btnRecorte3d, "btnRecorte3d", ":/img/img/recorte.png", "Recorte3d", "Scissors", &CFormBuilder::recorte3d},
        {&btnRecortePolyData, "btnRecortePolyData", ":/img/img/recortar-polydata-branco-24.png", "Recorte mesh",
         "Mesh scissors", &CFormBuilder::recortePolyData},
        {&btnPan3d, "btnPan3d", ":/img/img/pan.png", "Pan", "Pan", &CFormBuilder::pan3d},
        {&btnFlipar, "btnFlipar", ":/img/img/Sharpen.png", "Pan", "Pan", &CFormBuilder::btnFlipar_click},
    };
    for (const Botao& b : botoes) {
        *b.membro = botaoColuna(b.nome, b.icone, b.pt, b.en);
        connect(*b.membro, &QToolButton::pressed, this, b.slot);
        avancarColuna(m_tamBotao + 2);
    }
}

void CFormBuilder::ocultarCapturas() {
    // btnPrintScreen is made just for panes up to kLadoAxial, so an entry may be null. The cursor
    // moves on for each button found, which gives every one a place of its own should it be shown
    // later.
    for (QToolButton* b : {btnSalvar, btnSalvarHD, btnPrintScreen}) {
        if (!b) continue;
        b->move(0, m_cursorColuna);
        avancarColuna(m_tamBotao + 4);
        b->hide();
    }
}

// --- attaching a study -------------------------------------------------------

void CFormBuilder::ligarVolume(CVolumeCTR* estudo) {
    // A null study, or one without slices, changes nothing: a study attached before stays
    // attached.
    if (!estudo || !estudo->cortes) return;
    // A former study may be gone already: it is forgotten, never reached.
    m_corte = nullptr;
    m_volume = estudo;
    m_vidaVolume = estudo->contexto();
    // The study lists the panes tied to it, and desligarVolume() takes this one out again. The
    // test keeps the pane from being listed twice when the same study is attached once more.
    if (!estudo->formBuilders.contains(this)) estudo->formBuilders.append(this);
    // The 3D pane uses the study's one volume and leaves m_corte null. The window is assigned
    // before the volume's interaction is set up. Choosing anaglyph here only prepares stereo;
    // neither call turns stereo drawing on.
    if (m_lado == kLado3d) {
        if (CVolume3d* v = estudo->volume3d) {
            v->janela = m_renderWindow;
            m_renderWindow->StereoCapableWindowOn();
            m_renderWindow->SetStereoType(VTK_STEREO_ANAGLYPH);
            v->criarInteracao();
            v->voltarParaJanela();
        }
    } else {
        CCortesMPR* cortes = estudo->cortes;
        // Fetched before adicionarCorte(), after which the window may have another interactor.
        // usarInterador() needs the widget's own one to put back.
        vtkSmartPointer<vtkRenderWindowInteractor> doWidget = m_renderWindow->GetInteractor();
        // A study that comes back to the pane (the next one failed to open)
        // gets its own view back: a second one would list its slice twice.
        CCorte2d* proprio = m_lado == kLadoPan ? nullptr : cortes->buscarCorte(m_lado);
        if (proprio && proprio->janela.Get() == m_renderWindow.Get()) {
            m_corte = proprio;
            // desligarVolume() took these renderers out of the window and cleared the style, so
            // both are put back here. The HasRenderer test keeps a renderer that never left from
            // being added a second time.
            for (vtkRenderer* r : {proprio->rendererSobreposicao.Get(), proprio->renderer.Get()})
                if (r && !m_renderWindow->HasRenderer(r)) m_renderWindow->AddRenderer(r);
            if (doWidget && proprio->estilo) doWidget->SetInteractorStyle(proprio->estilo);
        } else {
            // The count taken beforehand shows whether a view was really added. The interactor is
            // exchanged just in that case, so a view that was already in the list keeps the one it
            // has.
            const int antes = cortes->cortesLista.size();
            cortes->adicionarCorte(m_renderWindow, m_lado);
            m_corte = cortes->cortesLista.isEmpty() ? nullptr : cortes->cortesLista.last();
            if (cortes->cortesLista.size() > antes) usarInterador(m_corte, doWidget);
        }
    }
    // Controls are made for the first study and then stay, so starting values read from a study,
    // such as the thickness, come from that first one.
    if (!m_controlesEstudo) criarControlesEstudo();
    if (ladoCortePrincipal(m_lado))
        ajustarScrollEixo(m_lado == kLadoCoronal ? 'X' : m_lado == kLadoSagital ? 'Y' : 'Z');
    // Only the slice size follows each new study.
    if (cmbTamanhos) cmbTamanhos->setEnabled(estudo->tipoEstudo == kEstudoVolume || estudo->tipoEstudo == kEstudoMalha);
}

void CFormBuilder::usarInterador(CCorte2d* corte, vtkRenderWindowInteractor* doWidget) {
    // The widget hands Qt's input to VTK through its own interactor, and a
    // window driven by another interactor draws nothing in the widget: the
    // view's style moves onto the widget's interactor, which the view then
    // uses for its style changes.
    if (!corte || !doWidget || corte->interactor.Get() == doWidget) return;
    // The style must be read from the view's old interactor before the next line replaces it.
    // Afterwards view, window and widget all share one interactor. When the view already uses the
    // widget's interactor, the guard above has returned.
    if (corte->interactor) doWidget->SetInteractorStyle(corte->interactor->GetInteractorStyle());
    corte->interactor = doWidget;
    m_renderWindow->SetInteractor(doWidget);
}

// Reaches into m_volume, so the study must still be alive; the destructor checks m_vidaVolume for
// that before calling. With no study attached it merely clears pointers that are already null. The
// controls on the bars stay.
void CFormBuilder::desligarVolume() {
    if (m_volume) m_volume->formBuilders.removeAll(this);
    // Nothing of the study's views stays on the pane: their renderers leave
    // the window and the style that calls into a view leaves the interactor.
    if (m_renderWindow && m_volume) {
        if (m_corte && m_lado != kLadoPan) {
            for (vtkRenderer* r : {m_corte->renderer.Get(), m_corte->rendererSobreposicao.Get()})
                if (r) m_renderWindow->RemoveRenderer(r);
            if (vtkRenderWindowInteractor* i = m_renderWindow->GetInteractor()) i->SetInteractorStyle(nullptr);
        }
        CVolume3d* v = m_volume->volume3d;
        // The study's single 3D volume may have been given another window in the meantime. It is
        // let go just when it still draws in this one, so that a pane being detached does not
        // blank the volume elsewhere.
        if (m_lado == kLado3d && v && v->janela.Get() == m_renderWindow.Get()) {
            if (v->renderizador) m_renderWindow->RemoveRenderer(v->renderizador);
            if (vtkRenderWindowInteractor* i = m_renderWindow->GetInteractor()) i->SetInteractorStyle(nullptr);
            v->janela = nullptr;
        }
    }
    m_corte = nullptr;
    m_volume = nullptr;
    m_vidaVolume = nullptr;
}

// Reads the attached study through m_volume, which ligarVolume() sets before the call. The flag is
// raised first, so the controls are not made twice. The blocks run in bar order, since each
// control takes the next place at the cursor; moving a block moves its controls.
void CFormBuilder::criarControlesEstudo() {
    m_controlesEstudo = true;
    const int l = m_lado;
    CVolumeCTR* estudo = m_volume;
    if (l >= kLado3d && l <= kLadoPan) {
        lblEspessura = rotuloBarra(chave("ltrEspessura", "Espessura : "), 58, 59);
        spnThickness = controleBarra<QDoubleSpinBox>("spnThickness", 50, 55);
        spnThickness->setToolTip(idioma("Espessura", "Thickness"));
        spnThickness->setStyleSheet(QStringLiteral("border: 0px;"));
        spnThickness->setMaximum(300);
        // The 3D pane starts at 1 and the panoramic one at 12. The main slice panes take the
        // image's first spacing instead, or 1 without an image. The spin box keeps two decimals by
        // default, so a spacing of 0.288 becomes 0.29.
        double inicial = l == kLado3d ? 1.0 : 12.0;
        if (ladoCortePrincipal(l)) {
            vtkImageData* img = estudo->imagemAtual();
            inicial = img ? img->GetSpacing()[0] : 1.0;
        }
        spnThickness->setValue(inicial);
        spnThickness->setEnabled(estudo->tipoEstudo == kEstudoVolume);
        // No change signal is connected to this box: its input reaches the builder through the
        // event filter that observar() installs.
        observar(spnThickness);
        chkThicknessTodos = controleBarra<QCheckBox>("chkThicknessTodos", 20, 30);
        chkThicknessTodos->setToolTip(idioma("Aplicar em todos", "Apply to all"));
        observar(chkThicknessTodos);
        connect(chkThicknessTodos, &QCheckBox::clicked, this, &CFormBuilder::chkThicknessTodos_click);
    }
    if (l == kLadoPan) {
        rotuloBarra(idioma("Altura : ", "Height:"), 48, 49);
        cmbAlturaPan = controleBarra<QComboBox>("cmbAlturaPan", 48, 49);
        cmbAlturaPan->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
        itensTraduzidos(cmbAlturaPan, {"Normal", "30", "40", "50", "55", "60", "65", "70", "75", "80", "90", "100",
                                       "110", "120", "130", "140", "150"});
        // Index 3 is "50" and index 0 is "Normal". A sixth limit of 80 therefore starts at "50",
        // while one of exactly 60 stays at "Normal". The signal is connected afterwards, so this
        // first choice does not call the slot.
        cmbAlturaPan->setCurrentIndex(estudo->limites[5] > 60 ? 3 : 0);
        connect(cmbAlturaPan, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
                &CFormBuilder::cmbAlturaPanAlteraIndex);
    }
    if (l == kLadoCortes) criarControlesCortes();
    if (l >= kLado3d && l <= kLadoAxial) {
        lblProporcao = rotuloBarra(chave("ltrProporcao", "Proporção : "), 58, 59);
        cmbTamanhos = controleBarra<QComboBox>("cmbTamanhos", 68, 69);
        cmbTamanhos->setToolTip(idioma("Tamanho do corte\n", "Slice size"));
        cmbTamanhos->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
        itensTraduzidos(cmbTamanhos,
                        {"Normal", "20x30", "20x40", "30x30", "30x40", "30x70", "40x20", "40x30", "40x40", "40x50",
                         "50x40", "50x50", "50x70", "50x80", "60x90", "70x30", "70x40", "70x50", "90x60"});
        itemPersonalizado(cmbTamanhos);
    }
    // Just the controls are made here; the call to tipoExibicao is connected near the end of the
    // method.
    if (ladoCortePrincipal(l)) {
        lblTipo = rotuloBarra(chave("ltrTipo", "Tipo : "), 48, 49);
        cmbPan = controleBarra<QComboBox>("cmbPan", 48, 49);
        cmbPan->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
        itensTraduzidos(cmbPan, {"RX", "MIP", "Sum", "Min"});
        cmbPan->setCurrentIndex(0);
        connect(cmbPan, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
                &CFormBuilder::cmbPanAlteraIndex);
        cmbMapCor = controleBarra<QComboBox>("cmbMapCor", 64, 66);
        cmbMapCor->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
        cmbMapCor->addItem(idioma("Normal", "Default"));
        cmbMapCor->addItem(QStringLiteral("Color"));
        connect(cmbMapCor, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
                &CFormBuilder::cmbMapCorAlteraIndex);
    }
    if (l == kLado3d) {
        struct Botao {
            const char* nome;
            int largura, passo;
            const char* icone;
            const char* textoPt;
            const char* textoEn;
            const char* dicaPt;
            const char* dicaEn;
            void (CFormBuilder::*slot)();
        };
        // These buttons are not stored in members, so code that needs one finds it by object name.
        // Three of them share mudaFiltro and are told apart in the same way.
        const Botao botoes[] = {
            {"btnFiltroPrev", 20, 24, ":/img/img/setaesqb.png", "", "", "Filtro Anterior", "Former filter",
             &CFormBuilder::mudaFiltro},
            {"btnFiltroNext", 20, 32, ":/img/img/setadirb.png", "", "", "Proximo Filtro", "Next Filter",
             &CFormBuilder::mudaFiltro},
            {"btnAlternaVol", 34, 38, nullptr, "Vol 1/2", "Vol 1/2", "Alternar entre Volumes",
             "Alternate between volumes", &CFormBuilder::alternarVolume},
            {"btnFiltroGaleria", 60, 64, nullptr, "Galeria", "Galery", "Galeria de filtros", "3d Filter Galery",
             &CFormBuilder::mudaFiltro},
            {"btnCursor3d", 34, 38, nullptr, "Cursor", "Cursor", "Mostra cursor 3d", "show 3d cursor",
             &CFormBuilder::ligaCursor},
        };
        for (const Botao& b : botoes) {
            auto* w = controleBarra<QToolButton>(b.nome, b.largura, b.passo);
            w->setText(idioma(b.textoPt, b.textoEn));
            if (b.icone) {
                w->setIcon(QIcon(pt(b.icone)));
                w->setIconSize(QSize(10, 10));
            }
            w->setToolTip(idioma(b.dicaPt, b.dicaEn));
            w->setCursor(Qt::PointingHandCursor);
            // With this policy a right click on the cursor button emits
            // customContextMenuRequested, to which a menu can be connected.
            if (qstrcmp(b.nome, "btnCursor3d") == 0) w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QToolButton::pressed, this, b.slot);
        }
    }
    if (l == kLadoPan) criarControlesPan();
    // Connected after the entries are in, because filling an empty combo already changes its
    // index. The lambdas pass valorCombo(), so the custom entry arrives as "Personalizado" in
    // either language. The kLadoCortes pane is left out here, having connected its sizes to
    // geraCortesPan.
    if (cmbTamanhos) {
        if (l == kLado3d)
            connect(cmbTamanhos, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this] { proporcao3d(valorCombo(cmbTamanhos)); });
        else if (l != kLadoCortes)
            connect(cmbTamanhos, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this] { quadroCorte(valorCombo(cmbTamanhos)); });
    }
    // A second connection on the same signal; Qt calls the slots in the order they were connected,
    // so cmbPanAlteraIndex runs first. The panoramic pane's cmbPan does not get this one.
    if (cmbPan && ladoCortePrincipal(l))
        connect(cmbPan, qOverload<const QString&>(&QComboBox::currentIndexChanged), this, &CFormBuilder::tipoExibicao);
    ajustarLargurasBarra();
}

// Fills the bar of the kLadoCortes pane. Combos report a new choice to geraCortesPan, while the
// number boxes are watched through the event filter; cmbCortesRelacao has both.
void CFormBuilder::criarControlesCortes() {
    const auto combo = [this](const char* nome, int largura, int passo, const char* pt, const char* en) {
        auto* c = controleBarra<QComboBox>(nome, largura, passo);
        c->setToolTip(idioma(pt, en));
        c->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
        return c;
    };
    // The range is set here, before the callers set a value, since a spin box clamps what it is
    // given to its present range.
    const auto decimal = [this](const char* nome, int largura, int passo, const char* pt, const char* en) {
        auto* d = controleBarra<QDoubleSpinBox>(nome, largura, passo);
        d->setToolTip(idioma(pt, en));
        d->setStyleSheet(QStringLiteral("border: 0px;"));
        d->setRange(0, 99.99);
        d->setDecimals(2);
        observar(d);
        return d;
    };
    // To be called once a combo has its entries and starting choice, so that building the bar does
    // not set off geraCortesPan for each change of index.
    const auto gerar = [this](QComboBox* c) {
        connect(c, qOverload<const QString&>(&QComboBox::currentIndexChanged), this, &CFormBuilder::geraCortesPan);
    };
    lblEspessuraCortes = rotuloBarra(chave("ltrEspessura", "Espessura : "), 57, 58);
    cmbCortesEspessura = decimal("cmbCortesEspessura", 68, 69, "Espessura dos cortes\n", "Thickness of parasagitals");
    cmbCortesEspessura->setSingleStep(0.25);
    cmbCortesEspessura->setValue(0);
    lblProporcao = rotuloBarra(chave("ltrProporcao", "Proporção : "), 58, 59);
    cmbTamanhos = combo("cmbTamanhos", 68, 69, "Tamanho do corte\n", "Slice size");
    // This list has its own order: "30x40" comes first and is thus the starting size, where the
    // other panes begin with "Normal".
    itensTraduzidos(cmbTamanhos,
                    {"30x40", "20x40", "30x30", "30x35", "30x70", "50x70", "40x40", "40x50", "50x50", "50x80"});
    itemPersonalizado(cmbTamanhos);
    gerar(cmbTamanhos);
    rotuloBarra(idioma("Dimensões : ", "Dimensions :"), 58, 59);
    cmbCortesRelacao = combo("cmbCortesRelacao", 68, 69, "Matriz\n", "Matrix\n");
    cmbCortesRelacao->setEditable(false);
    itensTraduzidos(cmbCortesRelacao,
                    {"Nenhum", "1x1", "1x4", "2x4", "4x4", "1x8", "2x8", "3x8", "4x8", "5x8", "6x11", "------"});
    // Adds 196 entries after the 12 fixed ones, so r x c stands at index 12 + (r - 1) * 14 + (c -
    // 1). "2x4" is found at index 3 and again at 29; a search by text meets the fixed one first.
    // These entries have no stored value, so valorCombo() returns their text.
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 14; ++c)
            cmbCortesRelacao->addItem(QCoreApplication::translate("QUZ3dView", "%0x%1").arg(r).arg(c));
    // Index 1 is "1x1"; index 0 is "Nenhum". Entries added at the front of the list would shift
    // this choice.
    cmbCortesRelacao->setCurrentIndex(1);
    observar(cmbCortesRelacao);
    gerar(cmbCortesRelacao);
    rotuloBarra(idioma("Passo : ", "Spc :"), 55, 56);
    cmbPasso = decimal("cmbPasso", 42, 53, "Passo em mm\nNormal 1 em 1 mm\nPara Relatorio analitico use 2 em 2mm\n",
                       "Spacing in mm\nDefault 1mm\nFor analitic report select 2mm");
    cmbPasso->setValue(1);
    rotuloBarra(idioma("Exibir : ", "Display : "), 48, 49);
    cmbTipos = combo("cmbTipos", 78, 79, "Tipo\n", "Type\n");
    cmbTipos->addItem(idioma("Todos", "All"));
    cmbTipos->addItem(idioma("Selecionados", "Selected"));
    gerar(cmbTipos);
    cmbDirecao = combo("cmbDirecao", 78, 79, "Direcao\n", "Direction\n");
    cmbDirecao->addItem(idioma("Obliquo", "Oblique"));
    cmbDirecao->addItem(idioma("Axiais", "Axials"));
    cmbDirecao->addItem(QStringLiteral("ATM"));
    gerar(cmbDirecao);
    rotuloBarra(chave("ltrPaginas", "Páginas : "), 55, 56);
    spnPaginas = decimal("spnPaginas", 42, 53,
                         "N.o Paginas\nSalva os cortes mostrados e reposiciona para proxima\nSalvando em sequencia\n",
                         "Page #\nSave the shown slices and move to next\nthen Save\n");
    spnPaginas->setValue(1);
    chkReposicionarCortes = controleBarra<QCheckBox>("chkReposicionarCortes", 150, 151);
    chkReposicionarCortes->setText(idioma("Reposicionar posição", "Reposition position"));
    chkReposicionarCortes->setStyleSheet(QStringLiteral("color: rgb(169,169,169);"));
    chkReposicionarCortes->setToolTip(idioma("Ao soltar o arraste nos cortes, volta para a posição original",
                                             "When releasing the drag on the slices, return to the original position"));
    observar(chkReposicionarCortes);
    connect(chkReposicionarCortes, &QCheckBox::clicked, this, &CFormBuilder::chkReposicionarCortes_click);
    // The label and its box are hidden after creation, because controleBarra() shows what it
    // makes. Their places on the bar stay reserved, 56 and 53 wide, so they can be shown later
    // without covering other controls.
    rotuloBarra(chave("ltrQtdPular", "Espaço Pag 1 : "), 55, 56)->hide();
    spnQtdPularNaPrimeira = controleBarra<QSpinBox>("spnQtdPularNaPrimeira", 42, 53);
    spnQtdPularNaPrimeira->setToolTip(
        idioma("Primeira pagina\nQuantidade de cortes a menos na primeira pagina para \nreservar espaco para a pan",
               "First page\nAmount of slices supressed to\nreserve room for the panoramic\n"));
    spnQtdPularNaPrimeira->setStyleSheet(QStringLiteral("border: 0px;"));
    spnQtdPularNaPrimeira->setRange(0, 99);
    observar(spnQtdPularNaPrimeira);
    spnQtdPularNaPrimeira->hide();
}

// Uses the same cmbPan member as the main slice panes but with other entries: "Volume" stands
// third, where those panes have "Sum" and "Min". Code that reads the choice must therefore know
// the pane, or compare texts rather than indexes.
void CFormBuilder::criarControlesPan() {
    rotuloBarra(chave("ltrTipo", "Tipo : "), 48, 49);
    cmbPan = controleBarra<QComboBox>("cmbPan", 48, 49);
    cmbPan->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    itensTraduzidos(cmbPan, {"RX", "MIP", "Volume"});
    cmbPan->setCurrentIndex(0);
    connect(cmbPan, qOverload<const QString&>(&QComboBox::currentIndexChanged), this, &CFormBuilder::cmbPanAlteraIndex);
    rotuloBarra(idioma("Linha Média : ", "Medium line"), 68, 69);
    // The object name carries one trailing space.
    cmbTravarPan = controleBarra<QComboBox>("cmbTravarPan ", 58, 59);
    cmbTravarPan->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    cmbTravarPan->setToolTip(idioma("Linha média da panorâmica\n", "Panoramic medium line"));
    cmbTravarPan->addItem(idioma("Móvel", "Movable"));
    cmbTravarPan->addItem(textoIdioma(QCoreApplication::translate("QUZ3dView", "Fixa"), QStringLiteral("Fixed")));
    connect(cmbTravarPan, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
            &CFormBuilder::toggleTravar);
}

// --- slots ---------------------------------------------------------------------

void CFormBuilder::Contexto() {
    // Goes through estudoAtual(), so the menu also works on a pane without a study of its own. The
    // pane number tells the listener where it was asked for; without a study or listener nothing
    // happens.
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || !estudo->listener) return;
    estudo->listener->contextMenuVTK(m_lado);
}

// The pane commands not built yet (the rest are in ComandosPainel.cpp): their
// buttons and controls are in place and connected, and the slots do nothing.
void CFormBuilder::interacao() {}
void CFormBuilder::pan3d() {
    // Volumes only: the straightened panoramic in the 3D pane, seen from the front.
    CVolumeCTR* e = estudoAtual();
    // The study may be absent, or have no 3D volume, so both are tested before the type is read.
    if (!e || !e->volume3d || e->tipoEstudo != kEstudoVolume) return;
    e->volume3d->pan3d(1);
    e->posicionarCamera3d('A', true);
}
void CFormBuilder::btnFlipar_click() {}
void CFormBuilder::fatiar3d() {}
void CFormBuilder::mudaFiltro() {}
void CFormBuilder::ligaCursor() {}
void CFormBuilder::alternarVolume() {}
void CFormBuilder::chkThicknessTodos_click() {}
void CFormBuilder::cmbPanAlteraIndex(QString) {}
void CFormBuilder::cmbAlturaPanAlteraIndex(QString) {}
void CFormBuilder::cmbEspessuraCortesChange(QString) {}
void CFormBuilder::editarCurvaPanoramica() {}
void CFormBuilder::spinThickness(QString) {}
void CFormBuilder::toggleTravar(QString) {}

// Installing the filter again on the same object does not make it run twice, as Qt just moves it
// to the front. This is why criarControles() can install it on a render widget that is already
// observed. The list does not own the objects.
void CFormBuilder::observar(QObject* objeto) {
    objeto->installEventFilter(this);
    m_observados << objeto;
}

// An observed control may have been deleted with its pane; its QPointer is then null and is left
// out. The rest come in the order they were registered, as plain pointers that hold good just
// while the controls live.
QList<QObject*> CFormBuilder::objetosObservados() const {
    QList<QObject*> r;
    for (const QPointer<QObject>& o : m_observados)
        if (o) r << o;
    return r;
}

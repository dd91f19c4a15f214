/*
 * Cuts a volume study into series of slices and saves them as numbered pictures, either along one
 * view, at positions chosen by hand, or with the 3D view changing from frame to frame. The window
 * works on the study's own state: updating rewrites its crop box and position markers, and
 * generating moves its views and camera. The constructor copies the crop state and two display
 * settings, and cancelling or closing puts them back. The study may be destroyed before the
 * window; m_estudo is then null, so the commands test it first.
 */
#include "captures/frmCortes.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/MotivoGravacao.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "portas/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListagemPastas.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkPlane.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {

// Dot product. With b a unit axis it is the coordinate of a along that axis, which is how
// ajustarCaixa moves into the crop frame.
double produto(const double a[3], const Ponto3d& b) {
    return a[0] * b.x + a[1] * b.y + a[2] * b.z;
}

// The range is set before the value because a new spin box allows 0 to 99 only: a start of -1000
// set first would be cut to 0.
QSpinBox* caixaInteira(QWidget* pai, const char* nome, int minimo, int maximo, int valor) {
    auto* s = new QSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    s->setRange(minimo, maximo);
    s->setValue(valor);
    return s;
}

QDoubleSpinBox* caixaDecimal(QWidget* pai, const char* nome) {
    auto* s = new QDoubleSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    s->setDecimals(2);
    s->setRange(0.0, 99.99);
    s->setValue(1.0);
    return s;
}

// The order of the entries is a contract: vista() turns the index into a view, and gerar() passes
// the index plus one as the side to capture. The list starts on Axial.
QComboBox* comboLado(QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems({QStringLiteral("Coronal"), QStringLiteral("Sagital"), QStringLiteral("Axial")});
    c->setCurrentIndex(2);
    return c;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& pt, const QString& en) {
    auto* l = new QLabel(textoIdioma(pt, en), pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

/// Two spin boxes joined by "até"/"to" in one row.
QWidget* faixa(QWidget* pai, QSpinBox* de, QSpinBox* ate, const char* nomeAte) {
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    de->setParent(w);
    ate->setParent(w);
    h->addWidget(de);
    h->addWidget(rotulo(w, nomeAte, QStringLiteral("até"), QStringLiteral("to")));
    h->addWidget(ate);
    return w;
}

}  // namespace

// The widgets must exist before the signals are connected, and the study's state is copied before
// any command can change it. The profiles come last: the first entry put into the empty combo
// becomes current, and through the connected signal its file is loaded. With no profile to load,
// the fields show what m_perfil starts with.
frmCortes::frmCortes(CVolumeCTR* estudo, QWidget* pai) : QMainWindow(pai), m_estudo(estudo) {
    setObjectName(QStringLiteral("frmCortes"));
    setWindowFlag(Qt::Window);
    // Closing frees the window, so it has to be created with new, and no pointer to it may be used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(405, 332);
    setWindowTitle(textoIdioma(QStringLiteral("Cortes"), QStringLiteral("Slices")));
    montar();
    connect(btnOk, &QPushButton::pressed, this, &frmCortes::Atualizar);
    connect(btnCancelar, &QPushButton::pressed, this, &frmCortes::cancelar);
    connect(btnGerar, &QPushButton::pressed, this, &frmCortes::gerar);
    connect(btnAdicionar, &QPushButton::pressed, this, &frmCortes::adicionar);
    connect(btnSalvar, &QToolButton::pressed, this, &frmCortes::salvarPerfil);
    connect(btnDelete, &QToolButton::pressed, this, &frmCortes::deletar);
    connect(cmbPerfil, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { changePerfilIndex(cmbPerfil->currentText()); });
    if (m_estudo) {
        if (m_estudo->perfilDisplay) {
            m_guias = m_estudo->perfilDisplay->guias;
            m_selecao = m_estudo->perfilDisplay->selecao;
        }
        m_recorte = m_estudo->recorteLigado;
        // The twelve values are six bounds, then the centre (6 to 8) and the sizes (9 to 11). All
        // are kept because updating writes one half or the other, depending on whether the crop is
        // angled.
        if (m_estudo->cortes) std::copy(m_estudo->cortes->caixaRecorte, m_estudo->cortes->caixaRecorte + 12, m_caixa);
        // The study may go before the window (another one opened): the
        // window then closes without touching it.
        m_vivo = m_estudo->contexto();
        if (m_vivo)
            connect(m_vivo, &QObject::destroyed, this, [this] {
                // Both are set before close(), so that closeEvent() does not start the undo on a
                // study that is gone.
                m_estudo = nullptr;
                m_cancelado = true;
                close();
            });
    }
    carregarPerfis();
    aplicarPerfil();
}

// The window owns the markers, while the lists hold bare pointers to them. Every position list of
// the study is searched, not just the current one, because another position may have been current
// when a marker was added.
frmCortes::~frmCortes() {
    // The entries hold pointers to the markers only: none may point at a
    // freed one.
    if (m_estudo && m_vivo)
        for (CListaCortes* l : m_estudo->posicoes)
            if (l)
                for (const auto& m : m_marcadores) l->pontos.lista1.removeAll(m.get());
}

// Only builds the widgets; the signals are connected by the constructor. The tabs must stay in the
// order Automatic, Custom, GIF, 3D, because the commands compare the index of the current tab with
// constants.
void frmCortes::montar() {
    auto* centro = new QWidget(this);
    setCentralWidget(centro);
    auto* v = new QVBoxLayout(centro);
    tabOpcao = new QTabWidget(centro);
    tabOpcao->setObjectName(QStringLiteral("tabOpcao"));
    v->addWidget(tabOpcao);

    // Automatic.
    auto* tab = new QWidget(tabOpcao);
    tab->setObjectName(QStringLiteral("tab"));
    auto* g = new QGridLayout(tab);
    cmbLado = comboLado(tab, "cmbLado");
    spbQtdAcima = caixaInteira(tab, "spbQtdAcima", 0, 99, 0);
    spbQtdAbaixo = caixaInteira(tab, "spbQtdAbaixo", 0, 99, 7);
    spbEspaco = caixaDecimal(tab, "spbEspaco");
    g->addWidget(rotulo(tab, "label_6", QStringLiteral("Imagem :"), QStringLiteral("Image :")), 0, 0);
    g->addWidget(cmbLado, 0, 1);
    g->addWidget(rotulo(tab, "label", QStringLiteral("Quantidade acima:"), QStringLiteral("Amount above:")), 1, 0);
    g->addWidget(spbQtdAcima, 1, 1);
    g->addWidget(rotulo(tab, "label_5", QStringLiteral("Quantidade abaixo:"), QStringLiteral("Amount below:")), 2, 0);
    g->addWidget(spbQtdAbaixo, 2, 1);
    g->addWidget(rotulo(tab, "label_4", QStringLiteral("Espaçamento :"), QStringLiteral("Spacing :")), 3, 0);
    g->addWidget(spbEspaco, 3, 1);
    lblQtdCortes = new QLabel(QStringLiteral("00"), tab);
    lblQtdCortes->setObjectName(QStringLiteral("lblQtdCortes"));
    QFont grande = lblQtdCortes->font();
    grande.setPointSize(24);
    grande.setBold(true);
    lblQtdCortes->setFont(grande);
    lblQtdCortes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(lblQtdCortes, 0, 2, 2, 1);
    g->addWidget(rotulo(tab, "label_10", QStringLiteral("Cortes"), QStringLiteral("Slices")), 2, 2);
    cmbPerfil = new QComboBox(tab);
    cmbPerfil->setObjectName(QStringLiteral("cmbPerfil"));
    // The name of a new profile is typed here. NoInsert keeps Enter from adding the typed text as
    // an entry, so the list shows only profiles read from files.
    cmbPerfil->setEditable(true);
    cmbPerfil->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(rotulo(tab, "label_9", QStringLiteral("Perfil:"), QStringLiteral("Profile:")), 4, 0);
    g->addWidget(cmbPerfil, 4, 1);
    auto* botoes = new QHBoxLayout();
    const auto ferramenta = [tab](const char* nome, const char* icone, const QString& dica) {
        auto* b = new QToolButton(tab);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(QIcon(QString::fromLatin1(icone)));
        b->setIconSize(QSize(48, 48));
        b->setToolTip(dica);
        return b;
    };
    btnSalvar = ferramenta("btnSalvar", ":/img/img/salvar.png",
                           textoIdioma(QStringLiteral("Salvar Perfil"), QStringLiteral("Save Profile")));
    btnDelete = ferramenta("btnDelete", ":/img/img/lixeira.png",
                           textoIdioma(QStringLiteral("Remover"), QStringLiteral("Remove")));
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnDelete);
    g->addLayout(botoes, 3, 2, 2, 1);
    tabOpcao->addTab(tab, textoIdioma(QStringLiteral("Automático"), QStringLiteral("Automatic")));

    // Custom.
    auto* tab2 = new QWidget(tabOpcao);
    tab2->setObjectName(QStringLiteral("tab_2"));
    auto* v2 = new QVBoxLayout(tab2);
    label_7 = new QLabel(tab2);
    label_7->setObjectName(QStringLiteral("label_7"));
    label_7->setTextFormat(Qt::RichText);
    label_7->setText(
        textoIdioma(QStringLiteral("<html><head/><body><p>1) Selecione  'Cortes Personalizados' no painel "
                                   "planejamento</p><p>2) Posicione a axial manualmente e clique em adicionar</p><p>3) "
                                   "Repita o passo 2 para cada axial</p><p>4) Clique em gerar</p></body></html>"),
                    QStringLiteral("<html><head/><body><p>1) Select 'Custom Cuts' in the planning panel</p><p>2) "
                                   "Manually position the axial and click add</p><p>3) Repeat step 2 for each "
                                   "axial</p><p>4) Click generate</p></body></html>")));
    v2->addWidget(label_7);
    btnAdicionar = new QPushButton(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")), tab2);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    v2->addWidget(btnAdicionar);
    tabOpcao->addTab(tab2, textoIdioma(QStringLiteral("Personalizado"), QStringLiteral("Custom")));

    // GIF.
    auto* tab3 = new QWidget(tabOpcao);
    tab3->setObjectName(QStringLiteral("tab_3"));
    auto* f3 = new QFormLayout(tab3);
    spbQtdGif = caixaInteira(tab3, "spbQtdGif", 0, 99, 7);
    cmbLadoGif = comboLado(tab3, "cmbLadoGif");
    spbEspacoGif = caixaDecimal(tab3, "spbEspacoGif");
    // The start cannot exceed 0 and the end cannot fall below it, so the density never runs
    // backwards. The transparency values below are hundredths: rampa() divides them by 100.
    spbDensIni = caixaInteira(tab3, "spbDensIni", -1000, 0, -1000);
    spbDensFim = caixaInteira(tab3, "spbDensFim", 0, 1000, 1000);
    spbTransIni = caixaInteira(tab3, "spbTransIni", 0, 200, 0);
    spbTransFim = caixaInteira(tab3, "spbTransFim", 0, 200, 200);
    f3->addRow(rotulo(tab3, "label_11", QStringLiteral("Quantidade de cortes:"), QStringLiteral("Number of cuts:")),
               spbQtdGif);
    f3->addRow(rotulo(tab3, "label_12", QStringLiteral("Imagem :"), QStringLiteral("Image :")), cmbLadoGif);
    f3->addRow(rotulo(tab3, "label_13", QStringLiteral("Espaçamento :"), QStringLiteral("Spacing :")), spbEspacoGif);
    f3->addRow(rotulo(tab3, "label_14", QStringLiteral("Densidade 3D:"), QStringLiteral("3D Density:")),
               faixa(tab3, spbDensIni, spbDensFim, "label_16"));
    f3->addRow(rotulo(tab3, "label_15", QStringLiteral("Transparência 3D:"), QStringLiteral("3D Transparency:")),
               faixa(tab3, spbTransIni, spbTransFim, "label_17"));
    tabOpcao->addTab(tab3, textoIdioma(QStringLiteral("Gif"), QStringLiteral("GIF")));

    // 3D.
    auto* tab4 = new QWidget(tabOpcao);
    tab4->setObjectName(QStringLiteral("tab_4"));
    auto* f4 = new QFormLayout(tab4);
    spbQtd3d = caixaInteira(tab4, "spbQtd3d", 0, 99, 7);
    spbDensIni3d = caixaInteira(tab4, "spbDensIni3d", -1000, 0, -1000);
    spbDensFim3d = caixaInteira(tab4, "spbDensFim3d", 0, 1000, 1000);
    spbTransIni3d = caixaInteira(tab4, "spbTransIni3d", 0, 200, 0);
    spbTransFim3d = caixaInteira(tab4, "spbTransFim3d", 0, 200, 200);
    cmbGiro = new QComboBox(tab4);
    cmbGiro->setObjectName(QStringLiteral("cmbGiro"));
    cmbGiro->addItems({textoIdioma(QStringLiteral("Giro Horizontal"), QStringLiteral("Horizontal Rotation")),
                       textoIdioma(QStringLiteral("Giro Vertical"), QStringLiteral("Vertical Rotation")),
                       textoIdioma(QStringLiteral("Giro Eixo"), QStringLiteral("Axis Rotation"))});
    // The turn of the whole series in degrees, not per image; the sign gives the direction.
    spbGiro = caixaInteira(tab4, "spbGiro", -360, 360, 0);
    f4->addRow(rotulo(tab4, "label_20", QStringLiteral("Quantidade de imagens:"), QStringLiteral("Number of images:")),
               spbQtd3d);
    f4->addRow(rotulo(tab4, "label_19", QStringLiteral("Densidade:"), QStringLiteral("Density:")),
               faixa(tab4, spbDensIni3d, spbDensFim3d, "label_23"));
    f4->addRow(rotulo(tab4, "label_18", QStringLiteral("Transparência:"), QStringLiteral("Transparency:")),
               faixa(tab4, spbTransIni3d, spbTransFim3d, "label_21"));
    f4->addRow(cmbGiro, spbGiro);
    tabOpcao->addTab(tab4, QStringLiteral("3D"));

    // Below the tabs: the picture size, the prefix and the commands.
    auto* baixo = new QGridLayout();
    // Height comes first in the row, then width. Atualizar() reads them as decimal numbers, while
    // salvarPerfil() takes whole numbers only.
    txtAltura = new QLineEdit(QStringLiteral("50"), centro);
    txtAltura->setObjectName(QStringLiteral("txtAltura"));
    txtLargura = new QLineEdit(QStringLiteral("50"), centro);
    txtLargura->setObjectName(QStringLiteral("txtLargura"));
    auto* tamanho = new QHBoxLayout();
    tamanho->addWidget(rotulo(centro, "label_2", QStringLiteral("Tamanho :"), QStringLiteral("Size :")));
    tamanho->addWidget(txtAltura);
    tamanho->addWidget(rotulo(centro, "label_3", QStringLiteral("x"), QStringLiteral("x")));
    tamanho->addWidget(txtLargura);
    cmbPrefixo = new QComboBox(centro);
    cmbPrefixo->setObjectName(QStringLiteral("cmbPrefixo"));
    cmbPrefixo->addItems({QStringLiteral("axiA"), QStringLiteral("axiB"), QStringLiteral("axiC"),
                          QStringLiteral("axiD"), QStringLiteral("axiE")});
    tamanho->addWidget(rotulo(centro, "label_8", QStringLiteral("Prefixo :"), QStringLiteral("Prefix :")));
    tamanho->addWidget(cmbPrefixo);
    baixo->addLayout(tamanho, 0, 0, 1, 3);
    chkGerarPan = new QCheckBox(textoIdioma(QStringLiteral("Gerar Pan"), QStringLiteral("Generate Pan")), centro);
    chkGerarPan->setObjectName(QStringLiteral("chkGerarPan"));
    btnOk = new QPushButton(textoIdioma(QStringLiteral("Atualizar quadro"), QStringLiteral("Update panel")), centro);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), centro);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnGerar = new QPushButton(textoIdioma(QStringLiteral("Gerar"), QStringLiteral("Generate")), centro);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    baixo->addWidget(chkGerarPan, 1, 0);
    baixo->addWidget(btnOk, 1, 1);
    baixo->addWidget(btnCancelar, 2, 1);
    baixo->addWidget(btnGerar, 2, 2);
    v->addLayout(baixo);
}

// --- names and markers ------------------------------------------------------------------

QString frmCortes::numeroNN(int numero) {
    // Pads with zeros on the left and keeps the last two characters: 7 becomes "0007" and then
    // "07", and 12 becomes "00012" and then "12".
    return QStringLiteral("000%1").arg(numero).right(2);
}

QString frmCortes::nomeArquivo(const QString& pasta, const QString& prefixo, int numero) {
    // Folder and prefix are filled in by one arg() call, so a percent sign in the folder's name is
    // left alone. Prefix axiA and number 3 give "axiA_03.jpg".
    return QStringLiteral("%0/%1_%2.jpg").arg(pasta, prefixo, numeroNN(numero));
}

QString frmCortes::nomeMarcador(double q) {
    // Rounds halves upwards, also below zero: 12.5 gives 13 and -2.5 gives -2, where std::round
    // would give -3.
    return QString::asprintf("%d", static_cast<int>(std::floor(q + 0.5)));
}

QString frmCortes::pastaCaso() const {
    return m_estudo ? m_estudo->pastaCaso : QString();
}

void frmCortes::adicionarMarcador(double q) {
    // Without a study, its views or a current position list there is nowhere to put a marker, and
    // the call does nothing.
    CListaCortes* lista = m_estudo && m_estudo->cortes ? m_estudo->cortes->posicaoAngulacaoAtual() : nullptr;
    if (!lista) return;
    ListasPontos& p = lista->pontos;
    // The positions sit in a fixed array, so once it is full further markers are dropped without a
    // message.
    if (p.quantidadePosicoes < 0 || p.quantidadePosicoes >= ListasPontos::MAX_POSICOES) return;
    // The marker is placed on an axis running the other way, measured from limites[5]: with a
    // limit of 120, a slice at 30 is drawn at 90. The label still shows the slice's own position,
    // 30.
    const double m = m_estudo->limites[5] - q;
    auto r = std::make_unique<RegistroPonto>();
    r->lado = kLadoCortes;
    r->x = r->y = m;
    r->z = 0;
    r->definir(m + 20, m + 20, 0, 12);
    r->setNome(nomeMarcador(q));
    p.posicoes[p.quantidadePosicoes++] = m;
    adicionarRegistroPonto(&p.lista1, r.get());
    // The list was given the bare pointer just before. Moving the unique_ptr does not move the
    // marker, so that pointer stays valid until the window is destroyed.
    m_marcadores.push_back(std::move(r));
}

void frmCortes::limparMarcadores() {
    // Clears the list of the position that is current now, the same one adicionarMarcador() fills.
    CListaCortes* lista = m_estudo && m_estudo->cortes ? m_estudo->cortes->posicaoAngulacaoAtual() : nullptr;
    if (lista) limparRegistroListas(&lista->pontos);
}

// --- the views and the crop box ---------------------------------------------------------

CCorte2d* frmCortes::vista(int indice) const {
    // Takes the index of a side combo. Without a study or its views, or with no entry chosen (-1),
    // the result is null, and a view itself may be missing too, so callers must test it.
    CCortesMPR* c = m_estudo ? m_estudo->cortes : nullptr;
    if (!c) return nullptr;
    switch (indice) {
        case 0: return c->coronal;
        case 1: return c->sagital;
        case 2: return c->axial;
        default: return nullptr;
    }
}

void frmCortes::prepararRecorte() {
    // Comes before the box is written. The caller must already have checked the study and its
    // cortes, which this method and aplicarRecorte() use without a test.
    if (!m_estudo->recorteLigado) m_estudo->recorteLigado = true;
    m_estudo->cortes->travado = false;
}

void frmCortes::aplicarRecorte() {
    // Runs after caixaRecorte has its new values, so that the crop set here and the 3D picture
    // drawn last show the new box.
    m_estudo->cortes->setFerramenta(2);
    m_estudo->recorteLigado = true;
    m_estudo->setRecorte(true);
    m_estudo->renderizar3d();
}

void frmCortes::ajustarCaixa(int indice, double de, double ate, double w, double h) {
    // Lays the crop box as a slab across the chosen view, from de to ate counted from its slice,
    // with w and h as the size along it. An angled crop uses only the centre and sizes (6 to 11),
    // a straight one only the bounds (0 to 5), and each branch leaves the other half alone.
    double* c = m_estudo->cortes->caixaRecorte;
    CCorte2d* v = vista(indice);
    const double p = v ? v->posicaoCorte() : 0;
    if (m_estudo->recorteAnguladoAtivo()) {
        // The box lives in the crop frame: its centre along the view's axis
        // moves to the slab's middle, its sizes follow the frame's axes.
        Ponto3d X, Y, Z;
        m_estudo->eixosRecorte(X, Y, Z);
        // The old centre is copied and expressed along the three axes first. The switch then
        // replaces only the coordinate across the view, so the box does not shift sideways.
        const double centro[3] = {c[6], c[7], c[8]};
        double cx = produto(centro, X), cy = produto(centro, Y), cz = produto(centro, Z);
        double o[3] = {0, 0, 0};
        if (vtkPlane* plano = v ? v->planoCorte() : nullptr) plano->GetOrigin(o);
        // With de -3 and ate 4.5 the middle lies 0.75 beyond the slice and the slab is 7.5 thick.
        const double meio = (de + ate) / 2, espessura = ate - de;
        switch (indice) {
            case 2:
                cz = produto(o, Z) + meio;
                c[9] = w, c[10] = h, c[11] = espessura;
                break;
            case 1:
                cx = produto(o, X) + meio;
                c[9] = espessura, c[10] = w, c[11] = h;
                break;
            default:
                cy = produto(o, Y) + meio;
                c[9] = w, c[10] = espessura, c[11] = h;
                break;
        }
        // Turns the three coordinates back into a point. This reverses the dot products above as
        // long as the frame's axes are perpendicular and of unit length.
        c[6] = cx * X.x + cy * Y.x + cz * Z.x;
        c[7] = cx * X.y + cy * Y.y + cz * Z.y;
        c[8] = cx * X.z + cy * Y.z + cz * Z.z;
        return;
    }
    // Axis-aligned: only the six bounds (xmin, ymin, xmax, ymax, zmin, zmax).
    switch (indice) {
        // The axial box keeps its centre: bounds 0 to 100 with a width of 50 become 25 to 75.
        case 2: {
            const double mx = (c[0] + c[2]) / 2, my = (c[1] + c[3]) / 2;
            c[0] = mx - w / 2, c[2] = mx + w / 2;
            c[1] = my - h / 2, c[3] = my + h / 2;
            c[4] = p + de, c[5] = p + ate;
            break;
        }
        // Here the lower corner stays put and the box grows from it by w along y and h along z,
        // unlike the axial case; the coronal case does the same along x and z.
        case 1:
            c[3] = c[1] + w, c[5] = c[4] + h;
            c[0] = p + de, c[2] = p + ate;
            break;
        default:
            c[2] = c[0] + w, c[5] = c[4] + h;
            c[1] = p + de, c[3] = p + ate;
            break;
    }
}

void frmCortes::recortarVista(CCorte2d* v) {
    if (!v || !m_estudo->recorteLigado) return;
    // The box is stored as both minimums, then both maximums, then the z pair, while the view is
    // given a minimum and maximum per axis. That is why the indexes run 0, 2, 1, 3.
    const double* c = m_estudo->cortes->caixaRecorte;
    v->setPlanoObliquo(c[0], c[2], c[1], c[3], c[4], c[5]);
}

// --- update panel -----------------------------------------------------------------------

void frmCortes::Atualizar() {
    // Shows on screen what gerar() would capture: it sets the crop box, draws it, then places one
    // marker per slice. No picture is written.
    if (!m_estudo || !m_estudo->cortes) return;
    const int aba = tabOpcao->currentIndex();
    if (aba == kGif || aba == kTres) {
        atualizarGif();
        return;
    }
    const int indice = cmbLado->currentIndex();
    CCorte2d* v = vista(indice);
    // Tested before prepararRecorte(), so a refusal leaves the study as it was.
    if (m_estudo->recorteAnguladoAtivo() && !(v && v->planoCorte())) {
        // The angled box is laid along the view's plane: without one there
        // is nothing to lay it along.
        avisoTraduzido(textoIdioma(QStringLiteral("A imagem escolhida não tem corte: o quadro não foi alterado."),
                                   QStringLiteral("The chosen image has no slice: the panel was not changed.")),
                       QStringLiteral("msg.cortesSemPlano"), QString());
        return;
    }
    prepararRecorte();
    const double h = lerNumeroDigitado(txtAltura->text()), w = lerNumeroDigitado(txtLargura->text());
    const int a = spbQtdAcima->value(), b = spbQtdAbaixo->value();
    const double s = spbEspaco->value();
    // The current slice counts too: 0 above and 7 below make 8.
    lblQtdCortes->setText(QString::number(a + b + 1));
    const double p = v ? v->posicaoCorte() : 0;
    // The first slice is a steps before the current one and the last b steps after it. With 2
    // above, 3 below and a spacing of 1.5 the slab runs from -3 to 4.5.
    ajustarCaixa(indice, -a * s, b * s, w, h);
    aplicarRecorte();
    if (aba == kPersonalizado) {
        atualizarAdicionados();
    } else {
        // The old markers go first, or each update would add to them. With the slice at 40 and the
        // numbers above, the six markers stand at 37, 38.5, 40, 41.5, 43 and 44.5, the slab's two
        // ends included.
        limparMarcadores();
        for (int i = -a; i <= b; ++i) adicionarMarcador(p + i * s);
    }
    m_estudo->cortes->renderizarCortes();
}

void frmCortes::atualizarGif() {
    // Serves both the GIF and the 3D tab. No markers are placed for these series.
    if (!m_estudo || !m_estudo->cortes) return;
    prepararRecorte();
    const double h = lerNumeroDigitado(txtAltura->text()), w = lerNumeroDigitado(txtLargura->text());
    if (tabOpcao->currentIndex() == kGif) {
        // The slab covers the frames the series steps through, p0 - (n - 1)
        // s to p0; across it the size by the view's rule.
        const int n = spbQtdGif->value();
        // Seven frames spaced by 1 give a slab from -6 to 0, since gerarGif() steps backwards from
        // the current slice. std::max keeps a count of 0 from giving a slab on the other side.
        ajustarCaixa(cmbLadoGif->currentIndex(), -std::max(0, n - 1) * spbEspacoGif->value(), 0, w, h);
    } else {
        // The 3D series has no slice to follow: the box grows from its lower corner, with the
        // width used for both x and y and the height for z.
        double* c = m_estudo->cortes->caixaRecorte;
        c[2] = c[0] + w;
        c[3] = c[1] + w;
        c[5] = c[4] + h;
    }
    aplicarRecorte();
    m_estudo->cortes->renderizarCortes();
}

// --- the custom cuts ----------------------------------------------------------------------

void frmCortes::avisarSemFase() {
    if (!m_estudo || !m_estudo->listener) return;
    m_estudo->listener->showMessage(textoIdioma(QStringLiteral("Selecione uma fase na janela planejamento!"),
                                                QStringLiteral("Select a phase in the planning window!")),
                                    QStringLiteral("msg.selecionefase"), QString());
}

void frmCortes::adicionar() {
    if (!m_estudo || !m_estudo->cortes) return;
    // Raised only while the phase is being added, and lowered again before the markers are
    // redrawn.
    m_estudo->cortes->faseSemEstado = true;
    CCorte2d* axial = m_estudo->cortes->axial;
    const double z = axial ? axial->posicaoCorte() : 0;
    // The window takes a phase added quietly as its current one; the cuts
    // are the children of the phase chosen for them, which stays current
    // so that the next cut and the series find them.
    CFases* pai = m_estudo->faseAtual;
    CFases* nova = m_estudo->adicionarFaseNome(QStringLiteral("Axial %0").arg(z, 0, 'f', 1));
    // Undone only when the new phase really became the current one; if none was created, the
    // choice stays as it is.
    if (nova && m_estudo->faseAtual == nova) m_estudo->faseAtual = pai;
    m_estudo->cortes->faseSemEstado = false;
    atualizarAdicionados();
}

void frmCortes::atualizarAdicionados() {
    if (!m_estudo) return;
    // Cleared before the phase is checked, so with no phase chosen the old markers disappear as
    // well.
    limparMarcadores();
    CFases* atual = m_estudo->faseAtual;
    CPlanoTratamento* plano = m_estudo->dados ? m_estudo->dados->fases() : nullptr;
    if (!atual || !plano) {
        avisarSemFase();
        return;
    }
    for (CFases* f : plano->fases) {
        // Only direct children of the current phase are custom cuts; other phases and deeper
        // levels are passed over.
        if (!f || f->pai != atual) continue;
        // A child without a position ends the work with the notice; markers already placed for the
        // children before it stay.
        if (!f->posicao) {
            avisarSemFase();
            return;
        }
        adicionarMarcador(f->posicao->corteAxial);
    }
}

// --- generating ---------------------------------------------------------------------------

void frmCortes::capturar(const QString& caminho, int lado) {
    // An exception counts as a failed picture, and so does a capture that reports success but
    // leaves no file. Only a picture that exists reaches the gallery. A failure is noted for
    // avisarNaoGravadas(), so one bad picture does not stop the series.
    bool escrito = false;
    try {
        escrito = m_estudo->capturarImagem3d(caminho, lado, 2, false);
    } catch (...) {
        escrito = false;
    }
    if (escrito && QFileInfo(caminho).isFile()) {
        if (m_estudo->listener) m_estudo->listener->addGaleria(caminho);
    } else {
        m_naoGravadas << caminho;
    }
}

void frmCortes::avisarNaoGravadas() {
    // Gathers the failures of a series into one message, with the reason where one is found. The
    // log is written before the listener is tested, so the failures are recorded even when nobody
    // can show them.
    if (m_naoGravadas.isEmpty()) return;
    QStringList linhas;
    for (const QString& c : m_naoGravadas) {
        const QString motivo = motivoFalhaGravacao(c);
        linhas << QDir::toNativeSeparators(c) + (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo);
    }
    gravarLog(QStringLiteral("[frmCortes] imagens nao gravadas: %1").arg(linhas.join(QStringLiteral("; "))));
    m_naoGravadas.clear();
    if (!m_estudo || !m_estudo->listener) return;
    m_estudo->listener->showMessage(
        textoIdioma(QStringLiteral("Imagens não gravadas:\n%0"), QStringLiteral("Pictures not saved:\n%0")),
        QStringLiteral("msg.cortesNaoGravados"), linhas.join(QLatin1Char('\n')));
}

void frmCortes::gerar() {
    // Captures with the crop box as it stands: the sizes typed in the window take effect only
    // through Atualizar().
    if (!m_estudo || !m_estudo->cortes) return;
    const int aba = tabOpcao->currentIndex();
    if (aba == kGif) {
        gerarGif();
        return;
    }
    if (aba == kTres) {
        gerar3d();
        return;
    }
    const int a = spbQtdAcima->value(), b = spbQtdAbaixo->value();
    const double s = spbEspaco->value();
    const int indice = cmbLado->currentIndex();
    CCorte2d* v = vista(indice);
    if (!v) return;
    // Capturing moves the view from slice to slice, so its position is kept here and put back
    // after the loops, also when the custom series stops early.
    const double p0 = v->posicaoCorte();
    recortarVista(v);
    const QString pasta = pastaCaso();
    CConfiguracaoGlobal::criarPasta(pasta);
    m_naoGravadas.clear();
    // The panoramic picture is written as "Panc_1.jpg" each time, without the chosen prefix or a
    // running number.
    if (chkGerarPan->isChecked())
        capturar(QStringLiteral("%0/%1_%2.jpg").arg(pasta, QStringLiteral("Panc")).arg(1), kLadoPan);
    const QString prefixo = cmbPrefixo->currentText();
    if (aba == kAutomatico) {
        // The numbers start at 1 with the topmost slice. With 2 above and 3 below, i runs from -2
        // to 3 and the files from 01 to 06, the current slice being 03.
        for (int i = -a; i <= b; ++i) {
            v->setPosicaoCorte(p0 + i * s);
            capturar(nomeArquivo(pasta, prefixo, a + i + 1), indice + 1);
        }
    } else {
        CFases* atual = m_estudo->faseAtual;
        CPlanoTratamento* plano = m_estudo->dados ? m_estudo->dados->fases() : nullptr;
        if (!atual || !plano) {
            avisarSemFase();
        } else {
            // Counts only the phases captured, so the numbers have no gaps when phases that are
            // not children lie between them.
            int k = 0;
            for (CFases* f : plano->fases) {
                if (!f || f->pai != atual) continue;
                // Leaves the loop, not the method: the view is still put back and earlier failures
                // are still reported.
                if (!f->posicao) {
                    avisarSemFase();
                    break;
                }
                v->setPosicaoCorte(f->posicao->corteAxial);
                capturar(nomeArquivo(pasta, prefixo, ++k), indice + 1);
            }
        }
    }
    v->setPosicaoCorte(p0);
    avisarNaoGravadas();
}

int frmCortes::contar(const QString& pasta, const QString& filtro) {
    // The result is the number of files already there; a new series goes on from it, so after
    // seven frames the next one is 08.
    return listarArquivosFiltro(pasta, filtro, false).size();
}

void frmCortes::rampa(int k, int n, int d0, int d1, int t0, int t1) {
    // Sets threshold and opacity for frame k of n. As k ends at n - 1, the last frame is one step
    // before the end values: four frames from -1000 to 1000 use -1000, -500, 0 and 500. The
    // division is done in double so that small steps are not lost, and n of 0 returns before it.
    CVolume3d* v3 = m_estudo->volume3d;
    if (!v3 || n <= 0) return;
    v3->setLimiar(static_cast<int>(d0 + k * double(d1 - d0) / n));
    v3->setOpacidade((t0 + k * double(t1 - t0) / n) / 100.0);
    m_estudo->renderizar3d();
}

void frmCortes::gerarGif() {
    if (!m_estudo || !m_estudo->cortes) return;
    const double s = spbEspacoGif->value();
    const int n = spbQtdGif->value();
    const int d0 = spbDensIni->value(), d1 = spbDensFim->value(), t0 = spbTransIni->value(), t1 = spbTransFim->value();
    CCorte2d* v = vista(cmbLadoGif->currentIndex());
    if (!v) return;
    const double p0 = v->posicaoCorte();
    recortarVista(v);
    // The frames of this series go into a temp folder inside the case folder, apart from the
    // pictures gerar() makes.
    const QString pasta = pastaCaso() + QStringLiteral("/temp");
    CConfiguracaoGlobal::criarPasta(pasta);
    // Counted once, before the loop adds files. The axial count alone sets the number for all four
    // pictures of a frame, so axi, sagi, coro and 3d with the same number belong together.
    const int m = contar(pasta, QStringLiteral("axi_*.jpg"));
    m_naoGravadas.clear();
    CCorte2d* axial = m_estudo->cortes->axial;
    CVolume3d* v3 = m_estudo->volume3d;
    for (int k = 0; k < n; ++k) {
        // Comes before the captures, so that the frame's 3D picture already has its threshold and
        // opacity.
        rampa(k, n, d0, d1, t0, t1);
        const int numero = m + k + 1;
        // Moves away from the current slice in the falling direction, over the slab atualizarGif()
        // laid out.
        v->setPosicaoCorte(p0 - k * s);
        capturar(nomeArquivo(pasta, QStringLiteral("axi"), numero), kLadoAxial);
        capturar(nomeArquivo(pasta, QStringLiteral("sagi"), numero), kLadoSagital);
        capturar(nomeArquivo(pasta, QStringLiteral("coro"), numero), kLadoCoronal);
        // The 3D view's window through the axial view's capture.
        const QString tres = nomeArquivo(pasta, QStringLiteral("3d"), numero);
        // Needs the axial view and the 3D view's renderer and window. If one is missing, the
        // study's own capture is used, with the same check of the file and the same note of
        // failures.
        if (axial && v3 && v3->renderizador && v3->janela) {
            if (axial->capturarImagem(tres, v3->renderizador, v3->janela, 2) && QFileInfo(tres).isFile()) {
                if (m_estudo->listener) m_estudo->listener->addGaleria(tres);
            } else {
                m_naoGravadas << tres;
            }
        } else {
            capturar(tres, kLado3d);
        }
    }
    v->setPosicaoCorte(p0);
    m_estudo->cortes->renderizarCortes();
    avisarNaoGravadas();
}

void frmCortes::gerar3d() {
    if (!m_estudo) return;
    const int n = spbQtd3d->value();
    const int d0 = spbDensIni3d->value(), d1 = spbDensFim3d->value(), t0 = spbTransIni3d->value(),
              t1 = spbTransFim3d->value();
    // A turn of 90 over 7 images is 15 degrees at each of the six steps. The division drops the
    // remainder: 100 over 7 images gives steps of 16, or 96 in all.
    const int giro = spbGiro->value(), tipo = cmbGiro->currentIndex();
    // Whole degrees per frame; one image does not turn.
    const int passo = n >= 2 ? giro / (n - 1) : 0;
    const QString pasta = pastaCaso();
    CConfiguracaoGlobal::criarPasta(pasta);
    // Unlike the GIF series, these pictures lie in the case folder itself, and they are numbered
    // after the 3d pictures already there.
    const int m = contar(pasta, QStringLiteral("3d_*.jpg"));
    m_naoGravadas.clear();
    CCorte2d* axial = m_estudo->cortes ? m_estudo->cortes->axial : nullptr;
    CVolume3d* v3 = m_estudo->volume3d;
    for (int k = 0; k < n; ++k) {
        rampa(k, n, d0, d1, t0, t1);
        // The first image shows the camera as the user left it. Each later one turns it further
        // from the frame before, so the steps add up.
        if (k > 0) {
            if (tipo == 0)
                m_estudo->girarCamera(passo, 0, 0);
            else if (tipo == 1)
                m_estudo->girarCamera(0, passo, 0);
            else
                m_estudo->girarCamera(0, 0, -passo);
        }
        const QString arquivo = nomeArquivo(pasta, QStringLiteral("3d"), m + k + 1);
        if (axial && v3 && v3->renderizador && v3->janela) {
            if (axial->capturarImagem(arquivo, v3->renderizador, v3->janela, 2) && QFileInfo(arquivo).isFile()) {
                if (m_estudo->listener) m_estudo->listener->addGaleria(arquivo);
            } else {
                m_naoGravadas << arquivo;
            }
        } else {
            capturar(arquivo, kLado3d);
        }
    }
    avisarNaoGravadas();
}

// --- profiles -----------------------------------------------------------------------------

void frmCortes::carregarPerfis() {
    // Rebuilds the list from the .prf files in the data folder. The first name added becomes
    // current and is loaded, so saving or deleting a profile ends with the first one in the
    // fields.
    cmbPerfil->clear();
    for (const QString& arquivo : listarArquivosFiltro(caminhoDados(QString()), QStringLiteral("*.prf"), false)) {
        // The entry shows the name in lower case without its four-character ending, "Rotina.prf"
        // as "rotina"; the name as found is kept as the entry's data.
        QString nome = arquivo.toLower();
        nome.chop(4);
        cmbPerfil->addItem(nome, arquivo);
    }
}

void frmCortes::changePerfilIndex(QString send) {
    // No text, a name that gives no file, or a file that cannot be loaded leaves the fields as
    // they are.
    if (send.isEmpty()) return;
    const QString arquivo = arquivoPerfilCortes(send);
    if (arquivo.isEmpty() || !m_perfil.carregar(arquivo)) return;
    aplicarPerfil();
}

void frmCortes::aplicarPerfil() {
    // The widgets limit what a profile file may hold: a spin box cuts 120 to 99, and an index
    // beyond a combo's list leaves nothing chosen, for which vista() then returns null.
    spbQtdAcima->setValue(m_perfil.acima);
    spbQtdAbaixo->setValue(m_perfil.abaixo);
    spbEspaco->setValue(m_perfil.espaco);
    cmbLado->setCurrentIndex(m_perfil.lado);
    txtLargura->setText(QString::number(m_perfil.largura));
    txtAltura->setText(QString::number(m_perfil.altura));
    cmbPrefixo->setCurrentIndex(m_perfil.prefixo);
    chkGerarPan->setChecked(m_perfil.gerarPan != 0);
}

void frmCortes::salvarPerfil() {
    const QString nome = cmbPerfil->currentText();
    const QString arquivo = arquivoPerfilCortes(nome);
    // The name becomes part of a file name. One that cannot is refused before m_perfil is changed.
    if (arquivo.isEmpty()) {
        avisoTraduzido(textoIdioma(QStringLiteral("O nome do perfil não pode ser um nome de arquivo: %0"),
                                   QStringLiteral("The profile name cannot be a file name: %0")),
                       QStringLiteral("msg.perfilNomeInvalido"), nome);
        return;
    }
    m_perfil.acima = spbQtdAcima->value();
    m_perfil.abaixo = spbQtdAbaixo->value();
    m_perfil.espaco = spbEspaco->value();
    m_perfil.lado = cmbLado->currentIndex();
    // Whole numbers only: "12.5" is no integer and saves as 0.
    m_perfil.largura = txtLargura->text().toInt(nullptr, 10);
    m_perfil.altura = txtAltura->text().toInt(nullptr, 10);
    m_perfil.prefixo = cmbPrefixo->currentIndex();
    m_perfil.gerarPan = chkGerarPan->isChecked() ? 1 : 0;
    QString erro;
    // A failed save goes to the log only, and the list is read again either way, so it shows what
    // is on disk.
    if (!m_perfil.salvar(arquivo, &erro))
        gravarLog(QStringLiteral("[frmCortes] perfil nao gravado %1: %2").arg(arquivo, erro));
    carregarPerfis();
}

void frmCortes::deletar() {
    const QString arquivo = arquivoPerfilCortes(cmbPerfil->currentText());
    // A name that gives no file removes nothing. The list is read again even then, which also
    // clears a typed name that was never saved.
    if (!arquivo.isEmpty()) QFile::remove(arquivo);
    carregarPerfis();
}

// --- cancel ---------------------------------------------------------------------------------

void frmCortes::cancelar() {
    // Puts back what the constructor copied, once only, and then closes. Pictures already saved
    // are kept.
    if (!m_cancelado && m_estudo && m_estudo->cortes) {
        m_cancelado = true;
        limparMarcadores();
        double* c = m_estudo->cortes->caixaRecorte;
        std::copy(m_caixa, m_caixa + 12, c);
        if (m_estudo->perfilDisplay) {
            m_estudo->perfilDisplay->guias = m_guias;
            m_estudo->perfilDisplay->selecao = m_selecao;
        }
        m_estudo->recorteLigado = m_recorte;
        m_estudo->cortes->resetarCameras();
        // The centre and sizes are worked out again from the restored bounds: 10 to 60 along x
        // gives centre 35 and size 50. An angled crop keeps the restored centre and sizes, as its
        // bounds do not describe it. The test comes after the crop switch is back, so it judges
        // the restored state.
        if (!m_estudo->recorteAnguladoAtivo()) {
            c[6] = (c[0] + c[2]) / 2;
            c[7] = (c[1] + c[3]) / 2;
            c[8] = (c[4] + c[5]) / 2;
            c[9] = c[2] - c[0];
            c[10] = c[3] - c[1];
            c[11] = c[5] - c[4];
        }
        // Only now is the whole box valid again, so the crop is applied and both kinds of view are
        // redrawn from here on.
        m_estudo->setRecorte(m_recorte);
        m_estudo->renderizar3d();
        m_estudo->cortes->renderizarCortes();
    }
    // Set here as well for the case without a study, so that closeEvent() does not call back into
    // this method.
    m_cancelado = true;
    close();
}

void frmCortes::closeEvent(QCloseEvent* evento) {
    // Closing in any way undoes what the window set.
    if (!m_cancelado) cancelar();
    QMainWindow::closeEvent(evento);
}

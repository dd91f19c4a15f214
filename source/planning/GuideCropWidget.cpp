/*
 * Guides the user through the steps of a guided implant: arch, selection mode, reference tooth,
 * guide file, crop and implant. Each prepararEtapa method shows one step's page and sets the texts
 * and the main button, while clicks on the choices, checklist and main button leave as signals.
 * The listener answers through setters such as setArcada(), setModoSelecao() and
 * selecionarDente(), which store or mark the choice and unlock the button if their step is
 * showing. The guide file is handled here itself: it is read, drawn in a small VTK preview and
 * summarised. The free functions at the top do the mesh reading, number formatting and camera
 * framing.
 */
#include "planning/GuideCropWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/CGuardaMalha.h"
#include "views/slices/LeitorStl.h"

#include <QVTKInteractor.h>
#include <QVTKOpenGLNativeWidget.h>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkDataSet.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

QString caminhoIniPrincipal() {
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // Both parts go in through one arg() call, which replaces the markers in a single pass; a
    // percent sign in the folder name is therefore not taken for a marker. The global
    // configuration must already exist.
    return QStringLiteral("%1/%2.ini").arg(cfg->pastaBase, cfg->nomeProduto);
}

namespace {

void registrarRecusa(const QString& caminho, const QString& motivo) {
    gravarLog(QStringLiteral("[OzraDxViewer] Could not read the mesh %1: %2").arg(caminho, motivo));
}

/// A VTK reader's output, copied, once the guard has passed the file.
template <class Leitor>
vtkSmartPointer<vtkPolyData> lerVerificado(const QString& caminho, ozra::plataforma::FormatoMalha formato) {
    QString motivo;
    // The check comes before the reader is created, so a refused file never reaches the VTK
    // parser. The reason goes to the log and the caller just gets null.
    if (!ozra::plataforma::CGuardaMalha::compartilhada().verificar(caminho, formato, &motivo)) {
        registrarRecusa(caminho, motivo);
        return nullptr;
    }
    // Kept in a named variable so that the pointer handed to the reader stays valid until Update()
    // has read the file.
    const QByteArray nome = QFile::encodeName(caminho);
    vtkNew<Leitor> leitor;
    leitor->SetFileName(nome.constData());
    leitor->Update();
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    // The reader is destroyed on return; the deep copy has arrays of its own and does not depend
    // on the reader's output.
    malha->DeepCopy(leitor->GetOutput());
    return malha;
}

}  // namespace

// Chooses the reader by the extension, ignoring case. Null means an unknown extension, which is
// not logged, or a file that was refused or unreadable, which is. A mesh that comes back may still
// have no points, so callers check that too.
vtkSmartPointer<vtkPolyData> lerMalhaGuia(const QString& caminho) {
    using ozra::plataforma::FormatoMalha;
    // The lower-case copy serves only for comparing; the readers get the path as given, since file
    // systems can be case-sensitive.
    const QString minusculo = caminho.toLower();
    if (minusculo.endsWith(QLatin1String(".stl"))) {
        auto malha = vtkSmartPointer<vtkPolyData>::New();
        QString erro;
        if (!lerStl(caminho, malha, &erro, true)) {
            registrarRecusa(caminho, erro);
            return nullptr;
        }
        return malha;
    }
    if (minusculo.endsWith(QLatin1String(".ply"))) return lerVerificado<vtkPLYReader>(caminho, FormatoMalha::Ply);
    if (minusculo.endsWith(QLatin1String(".obj"))) return lerVerificado<vtkOBJReader>(caminho, FormatoMalha::Obj);
    return nullptr;
}

// Writes at most two decimals and drops the trailing zeros: 12.50 becomes 12.5 and 12.00 becomes
// 12. The decimal separator is exchanged last, because the trimming looks for the point that
// QString::number() writes.
QString formatarNumeroCompacto(double valor) {
    QString t = QString::number(valor, 'f', 2);
    // Without a point, as in the text of an infinite value, there is nothing to trim. With one,
    // the loop stops at the point, so 100.00 ends as 100 and keeps its own zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return comSeparadorDecimal(t);
}

// Uses steps of 1024: 1023 gives "1023 B" and 1536 gives 1.5 KB. The unit is chosen before
// rounding, so one byte below a megabyte reads "1024 KB". Megabytes are the largest unit, so 3 GB
// appears as 3072 MB.
QString formatarTamanhoArquivo(qint64 bytes) {
    constexpr qint64 kKb = 1024, kMb = 1024 * 1024;
    if (bytes <= 0) return QStringLiteral("0 B");
    if (bytes < kKb) return QStringLiteral("%1 B").arg(bytes);
    if (bytes < kMb) return QStringLiteral("%1 KB").arg(formatarNumeroCompacto(static_cast<double>(bytes) / kKb));
    return QStringLiteral("%1 MB").arg(formatarNumeroCompacto(static_cast<double>(bytes) / kMb));
}

// Adds the mesh to the renderer with the given colour and lighting, points the camera at it and
// writes its size along x, y and z into `extensao`. The mesh must have points, which
// carregarPreviewGuia() checks beforehand. Nothing is drawn yet; the caller renders afterwards.
vtkSmartPointer<vtkActor> mostrarMalhaPrevia(vtkRenderer* renderizador, vtkPolyData* malha, const double cor[3],
                                             double ambiente, double difusa, double especular, double extensao[3]) {
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputData(malha);
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    vtkProperty* p = ator->GetProperty();
    p->SetColor(cor[0], cor[1], cor[2]);
    p->SetAmbient(ambiente);
    p->SetDiffuse(difusa);
    p->SetSpecular(especular);
    p->SetSpecularPower(18);
    // The renderer now holds the actor, the actor its mapper and the mapper the mesh, so the mesh
    // stays alive after the caller lets go of its own pointer.
    renderizador->AddActor(ator);
    enquadrarCameraMalha(renderizador, malha);
    double b[6];
    malha->GetBounds(b);
    for (int i = 0; i < 3; ++i) extensao[i] = std::abs(b[2 * i + 1] - b[2 * i]);
    return ator;
}

// Looks at the centre of the bounds along a main axis, with the longest side upright. A mesh of 60
// x 50 x 20 gets x as up and is seen from +y; one of 20 x 30 x 80 gets z as up, also from +y; one
// of 20 x 70 x 30 gets y as up and is seen from +x. On a tie between x and y, x wins, and z is up
// only when strictly the longest.
void enquadrarCameraMalha(vtkRenderer* renderizador, vtkDataSet* dados) {
    if (!renderizador || !dados || dados->GetNumberOfPoints() < 1) return;
    double b[6];
    dados->GetBounds(b);
    const double c[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    const double ex = std::abs(b[1] - b[0]), ey = std::abs(b[3] - b[2]), ez = std::abs(b[5] - b[4]);
    double a = std::max({ex, ey, ez});
    // A single point has no extent, and the camera would then sit on its own focal point with no
    // direction of view. The negated test also catches a NaN size.
    if (!(a > 0)) a = 1;
    double posicao[3] = {c[0], c[1], c[2]};
    double cima[3] = {0, 0, 0};
    if (ez > std::max(ex, ey)) {
        cima[2] = 1;
        posicao[1] += 3 * a;
    } else if (ey > ex) {
        cima[1] = 1;
        posicao[0] += 3 * a;
    } else {
        cima[0] = 1;
        posicao[1] += 3 * a;
    }
    vtkCamera* camera = renderizador->GetActiveCamera();
    if (!camera) return;
    camera->SetFocalPoint(c);
    camera->SetPosition(posicao);
    camera->SetViewUp(cima);
    camera->OrthogonalizeViewUp();
    // Keeps the direction set above and moves the camera to the distance at which the bounds fill
    // the view. The factor 3 used for the position therefore settles only the side the camera
    // looks from, not the final zoom.
    renderizador->ResetCamera(b);
    renderizador->ResetCameraClippingRange(b);
}

// --- the panel -------------------------------------------------------------

namespace {

struct TextoEtapa {
    const char* pt;
    const char* en;
};

/// The checklist captions, in step order.
constexpr TextoEtapa kEtapas[6] = {{"Arcada", "Arch"},  {"Modo de Selecao", "Selection Mode"},
                                   {"Dentes", "Teeth"}, {"Importar Guia", "Import Guide"},
                                   {"Recorte", "Crop"}, {"Implante", "Implant"}};
// The number of checklist entries created in the constructor; it must agree with the size of
// kEtapas.
constexpr int kNumeroEtapas = 6;
// These numbers index the captions and the checklist, and 0 to 4 also index the page array in
// mostrarPagina(). Changing the order means changing all three together. The implant step has no
// page.
constexpr int kEtapaArcada = 0, kEtapaModo = 1, kEtapaDentes = 2, kEtapaImportacao = 3, kEtapaRecorte = 4,
              kEtapaImplante = 5;
// Must equal the id that the manual button gets in m_grupoModo.
constexpr int kModoManual = 2;
// The state that ticks a checklist entry; any other value leaves it unticked.
constexpr int kEstadoConcluida = 2;
// Dynamic properties on each checklist box: the first holds its step number for the click handler,
// the second its last state for atualizarEstiloChecklist().
const char* const kPropriedadeEtapa = "guideStage";
const char* const kPropriedadeEstado = "guideChecklistState";

// Used twice, as the description of the crop step and as the text on its page.
const char* const kTextoRecorte =
    "Escolha a area que quer trabalhar nos modelos MPR 2D. Quando estiver satisfeito, clique em Recortar para "
    "manter esse recorte no volume.";
const char* const kTextoRecorteEn =
    "Choose the area you want to work on in the 2D MPR views. When satisfied, click Crop to keep that crop in the "
    "volume.";
const char* const kStatusInicial = "Selecione um arquivo para liberar o proximo passo.";
const char* const kStatusInicialEn = "Select a file to unlock the next step.";

// The rules with a # match by object name, so renaming the widget, its title, its description or
// its main button in the constructor would silently lose their style.
const char* const kEstilo =
    R"(QWidget#GuideCropWidget { background: #1f1f1f; border: 1px solid #343434; border-radius: 10px; }
QLabel { color: #e0e0e0; font-family: 'Segoe UI', Arial; font-size: 11px; background: transparent; }
QLabel#lblGuideFlowTitle { font-size: 18px; font-weight: 800; color: #f4f4f4; margin-bottom: 2px; }
QLabel#lblGuideFlowDescription { font-size: 12px; line-height: 1.4; color: #d8d8d8; margin-bottom: 8px; }
QListWidget { background: #111111; color: #bdbdbd; border: 1px solid #3a3a3a; border-radius: 6px; padding: 4px; selection-background-color: #3a3a3a; selection-color: #f0f0f0; }
QListWidget::item { padding: 6px 8px; color: #bdbdbd; background: #1a1a1a; }
QListWidget::item:alternate { background: #222222; }
QListWidget::item:selected { background: #3a3a3a; color: #f0f0f0; }
QLineEdit { background: #252525; color: #f0f0f0; border: 1px solid #3a3a3a; border-radius: 6px; padding: 6px; }
QPushButton { background-color: #2b2b2b; color: #e0e0e0; border: 1px solid #444; border-radius: 6px; padding: 8px 14px; font-family: 'Segoe UI', Arial; font-size: 11px; min-height: 18px; }
QPushButton:hover { background-color: #353535; border: 1px solid #666; }
QPushButton:pressed { background-color: rgba(43, 159, 255, 40); border: 1px solid #2b9fff; }
QPushButton:checked { background-color: #0078d4; color: white; border: 1px solid #1a8ae8; font-weight: bold; }
QPushButton:checked:hover { background-color: #1a8ae8; }
QPushButton#btnPrimaryGuideFlow { background-color: #0078d4; color: white; border: none; font-weight: bold; }
QPushButton#btnPrimaryGuideFlow:disabled { background-color: #17344a; color: #86a4ba; border: none; font-weight: bold; }
QPushButton#btnPrimaryGuideFlow:hover { background-color: #1a8ae8; }
QPushButton#btnPrimaryGuideFlow:pressed { background-color: #005a9e; }
)";

QPushButton* botaoEscolha(QWidget* pai) {
    auto* b = new QPushButton(pai);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* rotuloQuebrado(QWidget* pai) {
    auto* l = new QLabel(pai);
    l->setWordWrap(true);
    return l;
}

/// A button group's buttons follow `id` (0 none): the one with that id
/// checked, the others not. An exclusive group cannot uncheck its last
/// button, so it is opened for the change.
void marcarGrupo(QButtonGroup* grupo, int id) {
    // setChecked() does not make the group emit buttonClicked, so marking from code sends no
    // choice signal back to the listener. Id 0 matches no button, because the ids start at 1, and
    // so clears the group.
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons()) b->setChecked(grupo->id(b) == id);
    grupo->setExclusive(true);
}

}  // namespace

// Builds all pages in one column, of which mostrarPagina() later shows at most one, and leaves the
// captions blank. The texts come from configurar() at the end, which needs every widget to exist.
GuideCropWidget::GuideCropWidget(QWidget* parent) : QWidget(parent) {
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(18, 18, 18, 18);
    coluna->setSpacing(12);

    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("lblGuideFlowTitle"));
    coluna->addWidget(m_titulo);
    m_descricao = rotuloQuebrado(this);
    m_descricao->setObjectName(QStringLiteral("lblGuideFlowDescription"));
    coluna->addWidget(m_descricao);

    // The checklist: only the current and the passed steps are clickable.
    m_containerChecklist = new QWidget(this);
    auto* lista = new QVBoxLayout(m_containerChecklist);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(4);
    for (int i = 0; i < kNumeroEtapas; ++i) {
        auto* entrada = new QCheckBox(m_containerChecklist);
        entrada->setObjectName(QStringLiteral("chkGuideStage%1").arg(i));
        // Entries start locked; setEstadoEtapa() unlocks them one by one.
        entrada->setEnabled(false);
        entrada->setProperty(kPropriedadeEtapa, i);
        lista->addWidget(entrada);
        m_checklist << entrada;
        connect(entrada, &QCheckBox::clicked, this, [this, entrada] {
            // The click toggled the box; the window's marking puts it back.
            emit signalChecklistEtapaSelecionada(entrada->property(kPropriedadeEtapa).toInt());
        });
    }
    coluna->addWidget(m_containerChecklist);

    // The arch page.
    m_paginaArcada = new QWidget(this);
    auto* gradeArcada = new QGridLayout(m_paginaArcada);
    gradeArcada->setContentsMargins(0, 0, 0, 0);
    gradeArcada->setSpacing(8);
    m_botaoMaxila = botaoEscolha(m_paginaArcada);
    m_botaoMaxila->setObjectName(QStringLiteral("btnGuideArchMaxilla"));
    m_botaoMandibula = botaoEscolha(m_paginaArcada);
    m_botaoMandibula->setObjectName(QStringLiteral("btnGuideArchMandible"));
    m_botaoAmbos = botaoEscolha(m_paginaArcada);
    m_botaoAmbos->setObjectName(QStringLiteral("btnGuideArchBoth"));
    gradeArcada->addWidget(m_botaoMaxila, 0, 0);
    gradeArcada->addWidget(m_botaoMandibula, 0, 1);
    gradeArcada->addWidget(m_botaoAmbos, 1, 0, 1, 2);
    m_grupoArcada = new QButtonGroup(this);
    m_grupoArcada->setExclusive(true);
    // The ids 1 to 3 are the arch values that the signal carries and setArcada() accepts; 0 stays
    // free for no choice.
    m_grupoArcada->addButton(m_botaoMaxila, 1);
    m_grupoArcada->addButton(m_botaoMandibula, 2);
    m_grupoArcada->addButton(m_botaoAmbos, 3);
    // The click only passes the id on. m_arcada and the main button change when setArcada() is
    // called in reply.
    connect(m_grupoArcada, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &GuideCropWidget::signalArcadaSelecionada);
    coluna->addWidget(m_paginaArcada);

    // The selection-mode page.
    m_paginaModo = new QWidget(this);
    auto* gradeModo = new QGridLayout(m_paginaModo);
    gradeModo->setContentsMargins(0, 0, 0, 0);
    gradeModo->setSpacing(8);
    m_botaoAutomatico = botaoEscolha(m_paginaModo);
    m_botaoAutomatico->setObjectName(QStringLiteral("btnGuideModeAutomatic"));
    m_botaoManual = botaoEscolha(m_paginaModo);
    m_botaoManual->setObjectName(QStringLiteral("btnGuideModeManual"));
    gradeModo->addWidget(m_botaoAutomatico, 0, 0);
    gradeModo->addWidget(m_botaoManual, 0, 1);
    m_grupoModo = new QButtonGroup(this);
    m_grupoModo->setExclusive(true);
    // Id 2 is what kModoManual is compared with in prepararEtapaDentes().
    m_grupoModo->addButton(m_botaoAutomatico, 1);
    m_grupoModo->addButton(m_botaoManual, 2);
    connect(m_grupoModo, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &GuideCropWidget::signalModoSelecaoAlterado);
    coluna->addWidget(m_paginaModo);

    // The tooth list page.
    m_paginaDentes = new QWidget(this);
    auto* colunaDentes = new QVBoxLayout(m_paginaDentes);
    colunaDentes->setContentsMargins(0, 0, 0, 0);
    colunaDentes->setSpacing(8);
    m_listaDentes = new QListWidget(m_paginaDentes);
    m_listaDentes->setObjectName(QStringLiteral("lstGuideTeeth"));
    m_listaDentes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listaDentes->setAlternatingRowColors(true);
    colunaDentes->addWidget(m_listaDentes, 1);
    // itemClicked comes from the user's mouse alone, so selecionarDente() can change the selection
    // without this signal firing again. A row whose label held no number sends 0.
    connect(m_listaDentes, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit signalDenteSelecionado(item->data(Qt::UserRole).toInt()); });
    coluna->addWidget(m_paginaDentes);

    // The import page.
    m_paginaImportacao = new QWidget(this);
    auto* colunaImportacao = new QVBoxLayout(m_paginaImportacao);
    colunaImportacao->setContentsMargins(0, 0, 0, 0);
    colunaImportacao->setSpacing(8);
    m_instrucaoImportacao = rotuloQuebrado(m_paginaImportacao);
    colunaImportacao->addWidget(m_instrucaoImportacao);
    auto* linhaArquivo = new QHBoxLayout;
    linhaArquivo->setSpacing(8);
    m_campoCaminho = new QLineEdit(m_paginaImportacao);
    m_campoCaminho->setObjectName(QStringLiteral("txtGuideFile"));
    // Display only: carregarPreviewGuia() fills it, so the text cannot drift from the loaded file
    // through typing.
    m_campoCaminho->setReadOnly(true);
    linhaArquivo->addWidget(m_campoCaminho, 1);
    m_botaoProcurar = new QPushButton(m_paginaImportacao);
    m_botaoProcurar->setObjectName(QStringLiteral("btnGuideBrowse"));
    m_botaoProcurar->setCursor(Qt::PointingHandCursor);
    linhaArquivo->addWidget(m_botaoProcurar);
    colunaImportacao->addLayout(linhaArquivo);
    connect(m_botaoProcurar, &QPushButton::clicked, this, &GuideCropWidget::procurarArquivoGuia);
    m_status = rotuloQuebrado(m_paginaImportacao);
    m_status->setObjectName(QStringLiteral("lblGuideStatus"));
    colunaImportacao->addWidget(m_status);
    m_resumo = rotuloQuebrado(m_paginaImportacao);
    m_resumo->setObjectName(QStringLiteral("lblGuideSummary"));
    colunaImportacao->addWidget(m_resumo);
    m_previa = new QVTKOpenGLNativeWidget(m_paginaImportacao);
    m_previa->setObjectName(QStringLiteral("vtkGuidePreview"));
    m_previa->setMinimumSize(300, 220);
    vtkNew<vtkGenericOpenGLRenderWindow> janela;
    // Set before the renderer and the interactor are used, since interactor() takes it from the
    // render window. The widget holds its own reference, so the local pointer may go out of scope.
    m_previa->setRenderWindow(janela);
    m_renderizador = vtkSmartPointer<vtkRenderer>::New();
    m_renderizador->SetBackground(0.11, 0.12, 0.15);
    janela->AddRenderer(m_renderizador);
    // Dragging turns the guide, the wheel zooms.
    if (vtkRenderWindowInteractor* interador = m_previa->interactor()) {
        vtkNew<vtkInteractorStyleTrackballCamera> estilo;
        interador->SetInteractorStyle(estilo);
    }
    colunaImportacao->addWidget(m_previa, 1);
    m_dicaPrevia = rotuloQuebrado(m_paginaImportacao);
    colunaImportacao->addWidget(m_dicaPrevia);
    coluna->addWidget(m_paginaImportacao);

    // The crop page.
    m_paginaRecorte = new QWidget(this);
    auto* colunaRecorte = new QVBoxLayout(m_paginaRecorte);
    colunaRecorte->setContentsMargins(0, 0, 0, 0);
    colunaRecorte->setSpacing(8);
    m_textoRecorte = rotuloQuebrado(m_paginaRecorte);
    colunaRecorte->addWidget(m_textoRecorte);
    colunaRecorte->addStretch();
    coluna->addWidget(m_paginaRecorte);

    coluna->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    m_botaoCancelar = new QPushButton(this);
    m_botaoCancelar->setObjectName(QStringLiteral("btnCancelGuideFlow"));
    m_botaoCancelar->setCursor(Qt::PointingHandCursor);
    m_botaoPrincipal = new QPushButton(this);
    m_botaoPrincipal->setObjectName(QStringLiteral("btnPrimaryGuideFlow"));
    m_botaoPrincipal->setCursor(Qt::PointingHandCursor);
    botoes->addWidget(m_botaoCancelar, 0);
    botoes->addWidget(m_botaoPrincipal, 1);
    coluna->addLayout(botoes);
    // The panel does not move to the next step by itself; the listener decides that and calls the
    // matching prepararEtapa method.
    connect(m_botaoPrincipal, &QPushButton::clicked, this, &GuideCropWidget::signalAvancar);
    connect(m_botaoCancelar, &QPushButton::clicked, this, &GuideCropWidget::signalCancelar);

    setObjectName(QStringLiteral("GuideCropWidget"));
    setStyleSheet(QString::fromLatin1(kEstilo));
    setMinimumWidth(320);
    // Set before configurar(), because aplicarTextosFixos() translates whatever these two pointers
    // hold.
    m_statusPt = kStatusInicial;
    m_statusEn = kStatusInicialEn;
    configurar(ConfiguracaoFluxoGuia{});
    // Stays hidden until mostrarEtapaGuia().
    hide();
}

GuideCropWidget::~GuideCropWidget() = default;

vtkRenderer* GuideCropWidget::renderizadorPrevia() const {
    return m_renderizador;
}

// Without a translator the Portuguese text is used. Both literals are read as UTF-8.
QString GuideCropWidget::texto(const char* portugues, const char* ingles) const {
    const QString pt = QString::fromUtf8(portugues);
    return m_tradutor ? m_tradutor(pt, QString::fromUtf8(ingles)) : pt;
}

// Takes the translator first, since every text set below goes through it, then rewrites all
// captions and returns to the arch step. The arch, mode and file already chosen are kept;
// reiniciar() is what clears them.
void GuideCropWidget::configurar(const ConfiguracaoFluxoGuia& configuracao) {
    m_tradutor = configuracao.tradutor;
    m_botaoFluxo = configuracao.botaoFluxo;
    if (m_botaoFluxo) m_botaoFluxo->setToolTip(texto("Fluxo de implante guiado", "Guided implant workflow"));
    aplicarTextosFixos();
    prepararEtapaArcada();
}

void GuideCropWidget::aplicarTextosFixos() {
    for (int i = 0; i < kNumeroEtapas; ++i) m_checklist[i]->setText(texto(kEtapas[i].pt, kEtapas[i].en));
    m_botaoMaxila->setText(texto("Maxila", "Maxilla"));
    m_botaoMandibula->setText(texto("Mandibula", "Mandible"));
    m_botaoAmbos->setText(texto("Ambos", "Both"));
    m_botaoAutomatico->setText(texto("Automatico", "Automatic"));
    m_botaoManual->setText(texto("Manual", "Manual"));
    m_instrucaoImportacao->setText(
        texto("Escolha o arquivo da guia em .stl, .ply ou .obj. O preview 3D abaixo ajuda a conferir antes de "
              "continuar.",
              "Choose the guide file in .stl, .ply or .obj. The 3D preview below helps you verify it before "
              "continuing."));
    m_campoCaminho->setPlaceholderText(texto("Nenhum arquivo selecionado.", "No file selected."));
    m_botaoProcurar->setText(texto("Procurar...", "Browse..."));
    // The status is stored as a pair of literals rather than as translated text, so it can be
    // written again in another language without knowing how it came about.
    m_status->setText(texto(m_statusPt, m_statusEn));
    m_dicaPrevia->setText(texto("Preview interativo: arraste para rotacionar e use a roda do mouse para zoom.",
                                "Interactive preview: drag to rotate and use the mouse wheel to zoom."));
    m_textoRecorte->setText(texto(kTextoRecorte, kTextoRecorteEn));
    atualizarResumoArquivo();
}

void GuideCropWidget::mostrarPagina(int etapa) {
    QWidget* paginas[5] = {m_paginaArcada, m_paginaModo, m_paginaDentes, m_paginaImportacao, m_paginaRecorte};
    // A step without a page, such as the implant step with number 5, matches no index and hides
    // all of them.
    for (int i = 0; i < 5; ++i) paginas[i]->setVisible(i == etapa);
}

// The setup shared by all steps. It leaves the checklist alone; setEstadoEtapa() and
// atualizarEstiloChecklist() keep that in line with the step.
void GuideCropWidget::prepararEtapa(int etapa, const char* descricaoPt, const char* descricaoEn,
                                    const char* principalPt, const char* principalEn, bool habilitado) {
    // The setters compare m_etapa with their own step before touching the main button, so it has
    // to name the step whose page is showing.
    m_etapa = etapa;
    mostrarPagina(etapa);
    m_titulo->setText(texto("Planejamento", "Planning"));
    m_descricao->setText(texto(descricaoPt, descricaoEn));
    m_botaoPrincipal->setText(texto(principalPt, principalEn));
    m_botaoPrincipal->setEnabled(habilitado);
    m_botaoCancelar->setText(texto("Cancelar", "Cancel"));
}

void GuideCropWidget::prepararEtapaArcada() {
    prepararEtapa(kEtapaArcada,
                  "Escolha primeiro qual parte da boca deseja preparar. O checklist abaixo acompanha todo o fluxo e "
                  "marca cada etapa concluida. Tenha em maos o arquivo da guia cirurgica (.stl, .ply ou .obj): o "
                  "fluxo so segue com ele.",
                  "First choose which part of the mouth you want to prepare. The checklist below stays visible "
                  "through the whole workflow and marks each completed step. Have the surgical guide file at hand "
                  "(.stl, .ply or .obj): the workflow cannot go on without it.",
                  "Proximo", "Next", m_arcada > 0);
    // Shows the stored choice again when the user comes back to this step;
    // prepararEtapaModoSelecao() does the same for the mode.
    marcarGrupo(m_grupoArcada, m_arcada);
}

void GuideCropWidget::prepararEtapaModoSelecao() {
    prepararEtapa(kEtapaModo,
                  "Escolha como deseja selecionar o dente de referencia. No modo Automatico seguimos com a "
                  "segmentacao atual. No modo Manual mostramos apenas a lista fixa de dentes filtrada pela arcada.",
                  "Choose how you want to select the reference tooth. Automatic keeps the current segmentation "
                  "flow. Manual shows only the fixed tooth list filtered by the selected arch.",
                  "Proximo", "Next", m_modo != 0);
    marcarGrupo(m_grupoModo, m_modo);
}

// The mode must be set beforehand, as it picks the description. Next starts disabled because
// refilling the list drops the selection; selecionarDente() enables it again.
void GuideCropWidget::prepararEtapaDentes(const QStringList& rotulos) {
    if (m_modo == kModoManual)
        prepararEtapa(kEtapaDentes,
                      "Selecione o dente de referencia na lista. Neste modo nao usamos segmentacao automatica.",
                      "Select the reference tooth from the list. This mode does not use automatic segmentation.",
                      "Proximo", "Next", false);
    else
        prepararEtapa(kEtapaDentes,
                      "Agora clique no dente que sera usado como referencia do implante. Voce tambem pode "
                      "selecionar o dente diretamente no modelo 3D.",
                      "Now click the tooth that will be used as the implant reference. You can also select the "
                      "tooth directly in the 3D model.",
                      "Proximo", "Next", false);
    preencherListaDentes(rotulos);
}

void GuideCropWidget::prepararEtapaImportacao() {
    prepararEtapa(kEtapaImportacao,
                  "Escolha o arquivo da guia e revise o preview 3D inline antes de seguir para o recorte.",
                  "Choose the guide file and review the inline 3D preview before proceeding to the crop.", "Proximo",
                  "Next", !m_caminhoGuia.isEmpty());
    atualizarResumoArquivo();
    // Comes after the page has been made visible, since renderizarPreview() skips a hidden
    // preview.
    renderizarPreview();
}

void GuideCropWidget::prepararEtapaRecorte() {
    prepararEtapa(kEtapaRecorte, kTextoRecorte, kTextoRecorteEn, "Recortar", "Crop", true);
}

void GuideCropWidget::prepararEtapaImplante() {
    prepararEtapa(kEtapaImplante, "Ultima etapa: escolha o implante a ser inserido para concluir o planejamento.",
                  "Final step: choose the implant to insert and finish the planning.", "Selecionar Implante",
                  "Select Implant", true);
}

void GuideCropWidget::setArcada(int arcada) {
    m_arcada = arcada;
    marcarGrupo(m_grupoArcada, arcada);
    // The main button is shared by all steps, so a choice set while another step is showing must
    // not change it. setModoSelecao() and selecionarDente() follow the same rule.
    if (m_etapa == kEtapaArcada) m_botaoPrincipal->setEnabled(arcada > 0);
}

void GuideCropWidget::setModoSelecao(int modo) {
    m_modo = modo;
    marcarGrupo(m_grupoModo, modo);
    if (m_etapa == kEtapaModo) m_botaoPrincipal->setEnabled(modo != 0);
}

// Selects the row of the given tooth and deselects the rest; 0 just clears the selection.
void GuideCropWidget::selecionarDente(int fdi) {
    for (int i = 0; i < m_listaDentes->count(); ++i) {
        QListWidgetItem* item = m_listaDentes->item(i);
        // Rows without a readable number store 0, so without the first test clearing with 0 would
        // select them.
        const bool escolhido = fdi != 0 && item->data(Qt::UserRole).toInt() == fdi;
        item->setSelected(escolhido);
        // NoUpdate moves the current row without letting the list alter the selection made in the
        // line above.
        if (escolhido) m_listaDentes->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
    // Depends on the number given and not on a matching row, so a tooth chosen outside the list
    // also unlocks Next.
    if (m_etapa == kEtapaDentes) m_botaoPrincipal->setEnabled(fdi > 0);
}

int GuideCropWidget::denteSelecionado() const {
    const QList<QListWidgetItem*> selecao = m_listaDentes->selectedItems();
    // Gives 0 both when nothing is selected and when the selected row has no tooth number.
    return selecao.isEmpty() ? 0 : selecao.first()->data(Qt::UserRole).toInt();
}

void GuideCropWidget::setEstadoEtapa(int etapa, int estado, bool habilitada) {
    // value() gives null for an index outside the list, so an unknown step is ignored.
    QCheckBox* entrada = m_checklist.value(etapa);
    if (!entrada) return;
    // Keeps setChecked() from announcing a toggle the user did not make. The earlier blocking
    // state is restored at the end rather than simply switched off, in case a caller had blocked
    // the box already.
    const bool bloqueado = entrada->blockSignals(true);
    entrada->setChecked(estado == kEstadoConcluida);
    entrada->setEnabled(habilitada);
    entrada->setProperty(kPropriedadeEstado, estado);
    entrada->blockSignals(bloqueado);
}

// Reads the states left by setEstadoEtapa(), so it should run after them. The current step's style
// wins even when that step is already completed; an entry that was never given a state counts as
// not completed.
void GuideCropWidget::atualizarEstiloChecklist(int etapaAtual) {
    for (int i = 0; i < m_checklist.size(); ++i) {
        QCheckBox* entrada = m_checklist[i];
        const int estado = entrada->property(kPropriedadeEstado).toInt();
        if (i == etapaAtual)
            entrada->setStyleSheet(QStringLiteral("font-weight: 700; color: #ffffff;"));
        else if (estado == kEstadoConcluida)
            entrada->setStyleSheet(QStringLiteral("font-weight: 500; color: #cfe8ff;"));
        else
            entrada->setStyleSheet(QStringLiteral("font-weight: 400; color: #d0d0d0;"));
    }
}

void GuideCropWidget::setBotaoPrincipalHabilitado(bool habilitado) {
    m_botaoPrincipal->setEnabled(habilitado);
}

void GuideCropWidget::setTextoBotaoPrincipal(const QString& texto) {
    // Lasts until the next step is prepared, which writes its own caption. The parameter hides the
    // texto() method here, so the text must arrive already translated.
    m_botaoPrincipal->setText(texto);
}

QPushButton* GuideCropWidget::botaoArcada(int id) const {
    // Null for an id that has no button, such as 0.
    return qobject_cast<QPushButton*>(m_grupoArcada->button(id));
}

QPushButton* GuideCropWidget::botaoModo(int id) const {
    return qobject_cast<QPushButton*>(m_grupoModo->button(id));
}

// Replaces all rows, and the selection goes with the old ones. The tooth number is taken from the
// second word of each label: "Dente 36" stores 36, while a one-word label or a second word that is
// not a number stores 0.
void GuideCropWidget::preencherListaDentes(const QStringList& rotulos) {
    m_listaDentes->clear();
    for (int i = 0; i < rotulos.size(); ++i) {
        auto* item = new QListWidgetItem(rotulos.at(i), m_listaDentes);
        item->setBackground(QColor(i % 2 == 0 ? QStringLiteral("#111111") : QStringLiteral("#2a2a2a")));
        item->setForeground(QColor(QStringLiteral("#bdbdbd")));
        // Empty parts are skipped, so doubled spaces do not shift the number away from the second
        // position.
        const QStringList palavras = rotulos.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const int fdi = palavras.size() > 1 ? palavras.at(1).toInt(&ok) : 0;
        item->setData(Qt::UserRole, ok ? fdi : 0);
    }
}

void GuideCropWidget::procurarArquivoGuia() {
    QSettings ini(caminhoIniPrincipal(), QSettings::IniFormat);
    QString pasta = ini.value(QStringLiteral("Guia/UltimaPasta")).toString();
    // The remembered folder may have been removed or be on a drive that is gone. The folder of the
    // current guide is tried next, and with no guide the path stays empty.
    if (pasta.isEmpty() || !QDir(pasta).exists())
        pasta = m_caminhoGuia.isEmpty() ? QString() : QFileInfo(m_caminhoGuia).absolutePath();
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = texto("Selecionar guia", "Select guide");
    pedido.pasta = pasta;
    // The filters are translated as one string and only then split at the double semicolons, which
    // gives four entries with the combined one first.
    pedido.filtros = texto("Guia 3D (*.stl *.ply *.obj);;STL (*.stl);;PLY (*.ply);;OBJ (*.obj)",
                           "3D Guide (*.stl *.ply *.obj);;STL (*.stl);;PLY (*.ply);;OBJ (*.obj)")
                         .split(QStringLiteral(";;"));
    const QString arquivo = escolherArquivoUsuario(pedido);
    // Cancelling leaves the guide that was loaded before untouched.
    if (arquivo.isEmpty()) return;
    const QString pastaArquivo = QFileInfo(arquivo).absolutePath();
    if (!pastaArquivo.isEmpty()) {
        // Saved before the file is read, so the folder is remembered even when the mesh turns out
        // to be unreadable. sync() writes it to disk at once.
        ini.setValue(QStringLiteral("Guia/UltimaPasta"), pastaArquivo);
        ini.sync();
    }
    carregarPreviewGuia(arquivo);
}

// Forgets the guide's path, counts, size and actor. The path field, status and summary keep their
// old texts, and the callers update those afterwards.
void GuideCropWidget::limparPreviewGuia() {
    m_caminhoGuia.clear();
    m_pontos = m_celulas = 0;
    m_extensao[0] = m_extensao[1] = m_extensao[2] = 0;
    if (m_etapa == kEtapaImportacao) m_botaoPrincipal->setEnabled(false);
    // The renderer and m_atorPrevia both hold the actor; it is released, together with its mesh,
    // once both have let go.
    m_renderizador->RemoveAllViewProps();
    m_atorPrevia = nullptr;
}

bool GuideCropWidget::carregarPreviewGuia(const QString& caminho) {
    // The old guide goes first, so the preview never shows two meshes at once and its figures do
    // not remain if the new file fails.
    limparPreviewGuia();
    vtkSmartPointer<vtkPolyData> malha = lerMalhaGuia(caminho);
    m_caminhoGuia = caminho;
    m_campoCaminho->setText(QDir::toNativeSeparators(caminho));
    // Null covers an unreadable file or unknown extension, the second test a file that was read
    // but holds no points. Both end with the same message.
    if (!malha || malha->GetNumberOfPoints() < 1) {
        m_statusPt = "Falha ao abrir o arquivo selecionado. Use um .stl, .ply ou .obj valido.";
        m_statusEn = "Failed to open the selected file. Use a valid .stl, .ply or .obj file.";
        m_status->setText(texto(m_statusPt, m_statusEn));
        atualizarResumoArquivo();
        renderizarPreview();
        if (m_etapa == kEtapaImportacao) m_botaoPrincipal->setEnabled(false);
        return false;
    }
    const double cor[3] = {0.78, 0.84, 0.90};
    m_atorPrevia = mostrarMalhaPrevia(m_renderizador, malha, cor, 0.22, 0.88, 0.16, m_extensao);
    // The counts, like the extents filled in by the call above, must be in place before
    // atualizarResumoArquivo() prints them.
    m_pontos = malha->GetNumberOfPoints();
    m_celulas = malha->GetNumberOfCells();
    m_statusPt = "Preview carregado. Confirme para continuar no fluxo de guia.";
    m_statusEn = "Preview loaded. Confirm to continue in the guide flow.";
    m_status->setText(texto(m_statusPt, m_statusEn));
    if (m_etapa == kEtapaImportacao) m_botaoPrincipal->setEnabled(true);
    atualizarResumoArquivo();
    renderizarPreview();
    return true;
}

// Writes the accepted formats while no guide is set, otherwise the figures of the current one. The
// size on disk is asked for anew each time, whereas points, polygons and extents come from the
// fields set at loading.
void GuideCropWidget::atualizarResumoArquivo() {
    if (m_caminhoGuia.isEmpty()) {
        m_resumo->setText(texto("Formatos aceitos: .stl, .ply e .obj", "Accepted formats: .stl, .ply and .obj"));
        return;
    }
    const QFileInfo info(m_caminhoGuia);
    // All seven values go into one arg() call: a file named "guia%2.stl" then stays as it is,
    // where chained calls would put the size into its name.
    m_resumo->setText(texto("Arquivo: %1\nTamanho: %2\nPontos: %3\nPoligonos: %4\nDimensoes aproximadas: %5 x %6 x %7",
                            "File: %1\nSize: %2\nPoints: %3\nPolygons: %4\nApprox. dimensions: %5 x %6 x %7")
                          .arg(info.fileName(), formatarTamanhoArquivo(info.size()), QString::number(m_pontos),
                               QString::number(m_celulas), formatarNumeroCompacto(m_extensao[0]),
                               formatarNumeroCompacto(m_extensao[1]), formatarNumeroCompacto(m_extensao[2])));
}

void GuideCropWidget::renderizarPreview() {
    // A hidden widget has no surface to draw on yet; it draws when shown.
    if (m_previa && m_previa->renderWindow() && m_previa->isVisible()) m_previa->renderWindow()->Render();
}

void GuideCropWidget::mostrarEtapaGuia() {
    show();
    raise();
}

void GuideCropWidget::ocultarEtapaGuia() {
    hide();
}

// Returns the panel to its first state. The guide is dropped before the summary is written,
// because the summary depends on the path, and the choices are cleared before the arch step is
// prepared, so that Next comes up disabled. The rows of the tooth list and the checklist marks are
// not reset here.
void GuideCropWidget::reiniciar() {
    limparPreviewGuia();
    m_campoCaminho->clear();
    m_statusPt = kStatusInicial;
    m_statusEn = kStatusInicialEn;
    m_status->setText(texto(m_statusPt, m_statusEn));
    atualizarResumoArquivo();
    setArcada(0);
    setModoSelecao(0);
    selecionarDente(0);
    prepararEtapaArcada();
}

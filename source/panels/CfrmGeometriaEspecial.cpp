// The special-geometry dialog: construction, the generator and its preview,
// the commit, the crop and the 3D filter. Textures and presets are in the
// files of the same name.
#include "panels/CfrmGeometriaEspecial.h"

#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "reports/ui/ReportColorPaletteWidget.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/ExportacaoMalha.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkProperty.h>

#include <cmath>
#include <cstdint>

namespace {

// Read anew at each use and possibly null, so every caller tests it before sending an event.
IEventListener* janelaOuvinte() {
    return configuracaoGlobal()->ouvinte;
}

/// The 3D filters panel of the main window, if one is shown. The dialog
/// finds the panel as a child of the window rather than asking the window
/// for it: it lives with the panels, below the window.
CFiltros3dWidget* painelFiltros3d() {
    QWidget* janela = janelaPrincipal();
    return janela ? janela->findChild<CFiltros3dWidget*>(QStringLiteral("widFiltros3d")) : nullptr;
}

}  // namespace

// The order matters: form and captions first, then the added buttons, the connections, the timer
// and the palette. The preset list is loaded last because a change of the preset combo runs
// carregarPreset, and by then the timer and the palette are in place.
CfrmGeometriaEspecial::CfrmGeometriaEspecial(QWidget* parent) : QDialog(parent), ui(new CfrmGeometriaEspecialUi) {
    ui->setupUi(this);
    aplicarTextos();
    // atualizarFiltroSelecionadoPreview scales its picture to this label's size, so the layout
    // must not be free to stretch the label.
    ui->lblFiltroIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->btnCorFrente->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    construirTexturas();
    // Not modal, so the main window stays usable beside it, and kept alive on close, so abrir()
    // shows the same object again with its sliders and preview index as they were.
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumWidth(800);
    resize(800, height());
    // Hidden but not unused: gerarGeometria still reads these boxes for the rotation options of
    // the export, so they have to stay in the form.
    for (QCheckBox* c : {ui->chkInverterX, ui->chkInverterY, ui->chkInverterZ}) c->hide();
    connect(ui->btnGerar, &QPushButton::clicked, this, &CfrmGeometriaEspecial::gerarGeometria);
    m_btnImportarTextura =
        new QPushButton(textoIdioma(QStringLiteral("Importar Textura"), QStringLiteral("Import Texture")), this);
    m_btnImportarTextura->setObjectName(QStringLiteral("btnImportarTextura"));
    // Places the button right after "Gerar" by looking up its position. Were that button not in
    // this layout, indexOf would give -1 and the new one would land at the front.
    ui->gerarLayout->insertWidget(ui->gerarLayout->indexOf(ui->btnGerar) + 1, m_btnImportarTextura);
    connect(m_btnImportarTextura, &QPushButton::clicked, this, &CfrmGeometriaEspecial::importarTextura);
    connect(ui->btnRecortar, &QPushButton::toggled, this, &CfrmGeometriaEspecial::alternarRecorte);
    connect(ui->btnSalvar, &QPushButton::clicked, this, &CfrmGeometriaEspecial::salvarPresetSelecionado);
    connect(ui->btnSalvarComo, &QPushButton::clicked, this, &CfrmGeometriaEspecial::salvarComo);
    // Passes the text, not the index, since presets are identified by name. An emptied combo
    // reports index -1, for which itemText gives an empty string.
    connect(ui->cmbPresets, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { carregarPreset(ui->cmbPresets->itemText(i)); });
    btnExcluirPreset =
        new QPushButton(textoIdioma(QStringLiteral("Excluir Preset"), QStringLiteral("Delete Preset")), this);
    btnExcluirPreset->setObjectName(QStringLiteral("btnExcluirPreset"));
    btnExcluirPreset->setFixedWidth(130);
    btnExcluirPreset->setEnabled(false);
    ui->presetLayout->insertWidget(ui->presetLayout->indexOf(ui->btnSalvarComo) + 1, btnExcluirPreset);
    atualizarEstadoExclusaoPreset(ui->cmbPresets->currentText());
    connect(btnExcluirPreset, &QPushButton::clicked, this, &CfrmGeometriaEspecial::excluirPreset);
    connect(ui->btnFiltro3d, &QPushButton::clicked, this, &CfrmGeometriaEspecial::selecionarFiltro3d);
    // These sliders shape the surface, so a change asks for a rebuild. The slot uses
    // timerAtualizacao, which is created further down: nothing may move a slider or change the
    // type between here and there.
    for (QSlider* s :
         {ui->sldThresholdInicial, ui->sldThresholdFinal, ui->sldCompactar, ui->sldSuavizar, ui->sldFeatAngle})
        connect(s, &QSlider::valueChanged, this, &CfrmGeometriaEspecial::solicitarAtualizacaoAutomatica);
    connect(ui->cmbTipos, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CfrmGeometriaEspecial::solicitarAtualizacaoAutomatica);
    // Transparency joins the sliders only here, for its label: it changes the look and not the
    // mesh, so it is applied at once by the connection below, without a rebuild.
    for (QSlider* s : {ui->sldThresholdInicial, ui->sldThresholdFinal, ui->sldCompactar, ui->sldSuavizar,
                       ui->sldFeatAngle, ui->sldTransparencia})
        connect(s, &QSlider::valueChanged, this, &CfrmGeometriaEspecial::atualizarValoresSliders);
    connect(ui->sldTransparencia, &QSlider::valueChanged, this, &CfrmGeometriaEspecial::aplicarAparenciaPreview);
    // Connecting does not replay the current values, so the labels are filled once by hand.
    atualizarValoresSliders();
    timerAtualizacao = new QTimer(this);
    timerAtualizacao->setSingleShot(true);
    timerAtualizacao->setInterval(200);
    connect(timerAtualizacao, &QTimer::timeout, this, &CfrmGeometriaEspecial::atualizarGeometria);
    paleta = new ReportColorPaletteWidget(ui->paletteHost);
    paleta->setObjectName(QStringLiteral("paleta"));
    auto* hospedeiro = new QHBoxLayout(ui->paletteHost);
    hospedeiro->setContentsMargins(0, 0, 0, 0);
    hospedeiro->setSpacing(0);
    hospedeiro->addWidget(paleta);
    paleta->setFixedWidth(ui->btnCorFrente->width());
    connect(paleta, &ReportColorPaletteWidget::colorSelected, this, &CfrmGeometriaEspecial::selecionarCorPaleta);
    atualizarCorBotao();
    atualizarFiltroSelecionadoPreview();
    carregarListaPresets();
}

CfrmGeometriaEspecial::~CfrmGeometriaEspecial() {
    // The timer, the palette and the two added buttons have Qt parents inside the dialog and are
    // deleted with it.
    delete ui;
}

void CfrmGeometriaEspecial::aplicarTextos() {
    // Takes plain char pointers, for which QStringLiteral cannot be used, and decodes them as
    // UTF-8 because of the accented captions.
    const auto t = [](const char* pt, const char* en) {
        return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
    };
    setWindowTitle(t("Geometria Espacial", "Spatial Geometry"));
    ui->lblTipos->setText(t("Tipos:", "Types:"));
    // Only the texts may change here. The row order carries meaning: parametrosGeometria and
    // atualizarGeometria treat index 0 as the lesion type.
    ui->cmbTipos->setItemText(0, t("Lesão", "Lesion"));
    ui->cmbTipos->setItemText(1, t("Polpa", "Pulp"));
    ui->btnSalvar->setText(t("Salvar", "Save"));
    ui->btnSalvarComo->setText(t("Salvar Como...", "Save As..."));
    ui->lblThresholdInicial->setText(t("Threshold Ini.", "Initial threshold"));
    ui->lblThresholdFinal->setText(t("Threshold Final", "Final threshold"));
    ui->lblCompactar->setText(t("Compactar", "Compress"));
    ui->lblSuavizar->setText(t("Suavizar", "Smooth"));
    ui->lblFeatAngle->setText(t("Ângulo de feição", "Feature angle"));
    ui->lblTransparencia->setText(t("Transparência", "Transparency"));
    ui->chkInverterX->setText(t("Inverter X", "Flip X"));
    ui->chkInverterY->setText(t("Inverter Y", "Flip Y"));
    ui->chkInverterZ->setText(t("Inverter Z", "Flip Z"));
    ui->chkFecharBuracos->setText(t("Preenchido", "Filled"));
    ui->lblFiltroSelecionado->setText(t("Filtro selecionado", "Selected filter"));
    ui->lblTexturas->setText(t("Texturas", "Textures"));
    ui->btnRemoverTextura->setToolTip(t("Remover textura", "Remove texture"));
    ui->lblCor->setText(t("Cor", "Color"));
    ui->btnFiltro3d->setText(t("Selecionar Filtro 3D", "Select 3D Filter"));
    ui->btnRecortar->setText(t("Recortar", "Crop"));
    ui->btnGerar->setText(t("Gerar Geometria", "Generate Geometry"));
}

// Asks for the current study each time instead of keeping it, because it can be closed or replaced
// while the dialog is open. The result may be null.
CVolumeCTR* CfrmGeometriaEspecial::estudo() {
    return configuracaoGlobal()->volumeAtual;
}

void CfrmGeometriaEspecial::abrir() {
    carregarListaPresets();
    atualizarEstadoExclusaoPreset(ui->cmbPresets->currentText());
    {
        // Without the blocker, setChecked would emit toggled and run alternarRecorte, so merely
        // opening the dialog would send the crop command.
        const QSignalBlocker bloqueio(ui->btnRecortar);
        CVolumeCTR* e = estudo();
        ui->btnRecortar->setChecked(e && e->recorteLigado);
    }
    if (width() < 800) resize(800, height());
    atualizarFiltroSelecionadoPreview();
    showNormal();
    raise();
    activateWindow();
}

// The gate to the preview: gives its index only while that still points to a geometry actor of the
// study it was created in, else -1. The range test has to come before at(), which requires a valid
// index. A result of 0 or more also means that a study is open.
int CfrmGeometriaEspecial::elementoAtual() const {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos || indiceElemento < 0 || indiceElemento >= e->elementos->elementos.size()) return -1;
    // An index kept from another study, or one whose preview was deleted
    // (another element has moved into its place), names no preview: that
    // element's mesh is not the dialog's to replace.
    const CAtor* a = e->elementos->elementos.at(indiceElemento);
    if (e != m_estudoPreview || !a || a->tipo != kTipoAtorGeometria) return -1;
    return indiceElemento;
}

QString CfrmGeometriaEspecial::parametrosGeometria() const {
    // Lesion thresholds are set in tenths, so a slider at 25 means 2.5; for the other type 25
    // stays 25.
    const bool lesao = ui->cmbTipos->currentIndex() == 0;
    const double fator = lesao ? 10.0 : 1.0;
    // The order is initial threshold, final threshold, compaction, smoothing, feature angle,
    // filled. A lesion with sliders at 15, 40, 30, 20 and 60 and the box ticked gives
    // "1.5;4;30;20;60;1". QString::number writes a decimal point in any locale.
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(QString::number(ui->sldThresholdInicial->value() / fator))
        .arg(QString::number(ui->sldThresholdFinal->value() / fator))
        .arg(ui->sldCompactar->value())
        .arg(ui->sldSuavizar->value())
        .arg(ui->sldFeatAngle->value())
        .arg(ui->chkFecharBuracos->isChecked() ? 1 : 0);
}

// --- the generator ----------------------------------------------------------------

void CfrmGeometriaEspecial::solicitarAtualizacaoAutomatica() {
    // Loading a preset can move several sliders in a row; while the flag is set, none of those
    // changes queues a rebuild.
    if (carregandoPreset) return;
    // Starting a running timer restarts it, so a drag that reports a change every 50 ms leads to
    // one rebuild, 200 ms after the last change.
    timerAtualizacao->start(200);
}

// Rewrites all six labels whichever slider moved. They show raw slider positions: a lesion
// threshold displayed as 25 goes to the generator as 2.5.
void CfrmGeometriaEspecial::atualizarValoresSliders() {
    const struct {
        QSlider* s;
        QLabel* l;
    } linhas[] = {{ui->sldThresholdInicial, ui->lblThresholdInicialValor},
                  {ui->sldThresholdFinal, ui->lblThresholdFinalValor},
                  {ui->sldCompactar, ui->lblCompactarValor},
                  {ui->sldSuavizar, ui->lblSuavizarValor},
                  {ui->sldFeatAngle, ui->lblFeatAngleValor},
                  {ui->sldTransparencia, ui->lblTransparenciaValor}};
    for (const auto& l : linhas) l.l->setText(QString::number(l.s->value()));
}

// Creates the preview element on the first call and generates into that same element afterwards,
// so moving sliders does not pile up elements. Without a study or its element list it only stops
// the timer.
void CfrmGeometriaEspecial::atualizarGeometria() {
    // Called directly (Generate, Import Texture) it stands for the pending
    // rebuild too: the timer would otherwise build the same surface again,
    // or, after a commit, a new preview nobody asked for.
    timerAtualizacao->stop();
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return;
    if (elementoAtual() < 0) {
        const int antes = static_cast<int>(e->elementos->elementos.size());
        e->importarMalha(QStringLiteral("geometria"));
        const int depois = static_cast<int>(e->elementos->elementos.size());
        // An import that appended nothing (no 3D view) leaves the last
        // element another one: its mesh is not replaced.
        if (depois <= antes) {
            indiceElemento = -1;
            return;
        }
        // With 4 elements before and 5 after, the preview is index 4. The study is recorded along
        // with the index because elementoAtual() rejects an index whose study does not match.
        indiceElemento = depois - 1;
        m_estudoPreview = e;
        if (indiceElemento < 0) return;
    }
    if (indiceElemento >= e->elementos->elementos.size()) return;
    const QString parametros = parametrosGeometria();
    // Counts only rebuilds that reach the generator; the early returns above leave it unchanged.
    ++m_reconstrucoes;
    if (ui->cmbTipos->currentIndex() == 0)
        e->gerarSuperficieElemento(indiceElemento, parametros);
    else
        e->gerarGeometriaPorRegiao(indiceElemento, parametros);
    // Looked up after the generator has run, and tested again, since everything below needs the
    // element's VTK actor.
    CAtor* a = e->elementos->elemento(indiceElemento);
    if (!a || !a->ator) return;
    // The generator has rendered every view with the new surface. What
    // changes after it shows only with one more render; the look the
    // preview already has is not applied again, since each setter renders
    // the 3D and slice views anew (a rebuild would cost three renders).
    vtkProperty* propriedade = a->ator->GetProperty();
    // Culling is turned off so that the surface shows from both sides. Only a preview that still
    // had it on needs a further render for that.
    bool renderizar = propriedade->GetBackfaceCulling() != 0;
    propriedade->BackfaceCullingOff();
    // A texture stays set on the actor across rebuilds, but the points are new, so the coordinates
    // are made again for them.
    if (a->ator->GetTexture()) gerarCoordenadasTextura(a->ator);
    if (!caminhoTextura.isEmpty()) {
        // The call stands on the left of || on purpose: on the right it would be skipped whenever
        // renderizar is already true, and the texture would not be applied.
        renderizar = aplicarTextura(caminhoTextura, false) || renderizar;
    } else if (a->ator->GetTexture()) {
        a->ator->SetTexture(nullptr);
        renderizar = true;
    }
    if (!aparenciaAplicada(a)) {
        aplicarAparenciaPreview();
        // The setters have just rendered, with the culling and texture changes included, so the
        // pending render is dropped.
        renderizar = false;
    }
    if (renderizar) e->renderizar3d();
    atualizarFiltroSelecionadoPreview();
}

// Tells whether the actor already has the chosen colour and opacity. Both the VTK property and the
// element's own packed colour must agree, since either can differ alone. The small tolerance
// absorbs floating-point rounding. The caller must have checked that the element and its actor
// exist.
bool CfrmGeometriaEspecial::aparenciaAplicada(const CAtor* a) const {
    vtkProperty* propriedade = a->ator->GetProperty();
    double rgb[3];
    propriedade->GetColor(rgb);
    const double alvo[3] = {cor.redF(), cor.greenF(), cor.blueF()};
    for (int k = 0; k < 3; ++k)
        if (std::abs(rgb[k] - alvo[k]) > 1e-9) return false;
    return a->cor == static_cast<std::int32_t>(cor.rgba()) &&
           std::abs(propriedade->GetOpacity() - ui->sldTransparencia->value() / 100.0) <= 1e-9;
}

// Without a preview nothing happens: the colour and slider position are kept, and
// atualizarGeometria applies them once a surface exists.
void CfrmGeometriaEspecial::aplicarAparenciaPreview() {
    const int i = elementoAtual();
    if (i < 0) return;
    CVolumeCTR* e = estudo();
    e->setCorElemento(i, cor);
    // The slider's value serves as the opacity in percent: 100 is opaque, 25 gives 0.25 and 0 is
    // invisible.
    e->setOpacidadeElemento(i, ui->sldTransparencia->value() / 100.0);
}

void CfrmGeometriaEspecial::atualizarCorBotao() {
    ui->btnCorFrente->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid #ffffff;").arg(cor.name(QColor::HexRgb)));
    paleta->setCurrentColor(cor);
}

void CfrmGeometriaEspecial::selecionarCorPaleta(QColor nova) {
    // An invalid colour leaves the last one in force. The member is set before the two calls,
    // which both read it.
    if (!nova.isValid()) return;
    cor = nova;
    atualizarCorBotao();
    aplicarAparenciaPreview();
}

// Turns the preview into an ordinary element of the study and writes it as STL. The name is asked
// for and checked before anything is touched, so a cancelled, empty or refused answer leaves the
// scene as it was.
void CfrmGeometriaEspecial::gerarGeometria() {
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Gerar Geometria"), QStringLiteral("Generate Geometry"));
    pedido.rotulo = textoIdioma(QStringLiteral("Nome da Geometria:"), QStringLiteral("Geometry name:"));
    QString resposta;
    if (!pedirTextoUsuario(pedido, resposta) || resposta.trimmed().isEmpty()) return;
    // The file part of the answer, whatever separator it was typed with.
    QString arquivo = resposta.trimmed();
    arquivo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:\casos\molar" gives "molar". Without a separator lastIndexOf returns -1, so mid(0) keeps
    // the whole answer.
    arquivo = arquivo.mid(arquivo.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    // "..", control characters or characters other systems refuse never
    // become a file of the study folder: like an empty answer.
    if (arquivo.isEmpty() || !ozra::plataforma::ehNomeArquivoSeguro(arquivo)) return;
    if (!arquivo.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".stl");

    // Rebuilds now, so the committed surface matches the sliders even if a delayed rebuild was
    // still waiting. The index is read afterwards, because this call may create the preview.
    atualizarGeometria();
    const int i = elementoAtual();
    CVolumeCTR* e = estudo();
    if (i < 0 || !e) return;
    CAtor* a = e->elementos->elemento(i);
    if (!a) return;

    // The window lists the element (once: a listed element keeps its row)
    // before it selects it.
    QWidget* janela = janelaPrincipal();
    auto* painel = janela ? janela->findChild<CElementosWidget*>(QStringLiteral("widElementos")) : nullptr;
    if (IEventListener* o = janelaOuvinte()) {
        o->atorAdicionado(a);
        o->objetoSelecionado(kSelecaoElemento, i);
    }

    // The geometry is the case's: into its case folder, never into the
    // folder the study was read from (a DICOM source, perhaps read-only).
    const QString pasta = e->pastaCaso;
    const QString caminho = pasta + QLatin1Char('/') + arquivo;
    a->arquivoModelo = caminho;
    a->nomeModelo = caminho;
    // Cutting 4 characters is right because the name ends in ".stl" in some letter case, typed or
    // appended above.
    a->nome = caminho.left(caminho.size() - 4);
    e->removerContornoMalha(a);
    // With its type changed, the element no longer passes as a preview in elementoAtual(), so
    // later slider moves leave it alone.
    a->tipo = kTipoAtorGenerico;
    if (painel) {
        // The list shows the trimmed answer as typed, while the file uses only its last part. The
        // text is set before the tree is refreshed.
        painel->setTextoElemento(i, resposta.trimmed());
        painel->atualizarArvoreElementos();
    }

    exportacaoMalha::Opcoes opcoes;
    opcoes.formato = QStringLiteral("stl");
    opcoes.girarX = ui->chkInverterX->isChecked();
    opcoes.girarY = ui->chkInverterY->isChecked();
    opcoes.girarZ = ui->chkInverterZ->isChecked();
    // Handed to the export, the last link of the && chain below. If the folder is empty or cannot
    // be made, the export does not run and both are still empty; the warning then names caminho
    // instead.
    QString gravado, erro;
    // Without a study folder there is nowhere to write: told like a failed
    // write (the element stays in the scene).
    const bool ok =
        !pasta.isEmpty() && QDir().mkpath(pasta) && exportarMalha(*e, a, opcoes, nullptr, 0, &gravado, &erro);
    if (!ok) {
        if (pasta.isEmpty())
            erro = textoIdioma(QStringLiteral("o estudo não tem pasta"), QStringLiteral("the study has no folder"));
        gravarLog(QStringLiteral("CfrmGeometriaEspecial: %1 not written: %2").arg(caminho, erro));
        mostrarAviso(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QStringLiteral("Não foi possível gravar %1: %2"), QStringLiteral("Could not write %1: %2"))
                .arg(gravado.isEmpty() ? caminho : gravado, erro),
            pedido.titulo);
    }
    // Set even when the file could not be written, because the scene has gained an element either
    // way.
    e->alterado = true;
    // Lets go of the committed element, so the next change of a slider imports a new preview.
    indiceElemento = -1;
}

// --- crop and 3D filter -------------------------------------------------------------

void CfrmGeometriaEspecial::alternarRecorte(bool) {
    // The button's new state is ignored: the command goes to the window, and the button is then
    // set from the study's recorteLigado, which is what counts if the command had no effect.
    IEventListener* o = janelaOuvinte();
    CVolumeCTR* e = estudo();
    if (!o || !e) return;
    o->menuController(QStringLiteral("btnCortar"), QString());
    // The dispatcher may have closed or replaced the study.
    CVolumeCTR* depois = estudo();
    // Keeps the correction below from emitting toggled, which would call this slot again and send
    // a second command.
    const QSignalBlocker bloqueio(ui->btnRecortar);
    ui->btnRecortar->setChecked(depois && depois->recorteLigado);
}

void CfrmGeometriaEspecial::selecionarFiltro3d() {
    // No result is read back; the filter picture is refreshed whenever
    // atualizarFiltroSelecionadoPreview runs next, as in abrir() or after a rebuild.
    if (IEventListener* o = janelaOuvinte()) o->menuController(QStringLiteral("tabFiltros3d"), QString());
}

// Finds the picture of the current filter by searching the 3D filters panel for a list item with
// the same file name. Folder and letter case are ignored, so "Osso.FLT" matches "osso.flt".
// Without a study, panel or match, the built-in picture and the "none" tooltip remain.
void CfrmGeometriaEspecial::atualizarFiltroSelecionadoPreview() {
    QLabel* icone = ui->lblFiltroIcon;
    if (!icone) return;
    QString dica = textoIdioma(QStringLiteral("Filtro selecionado: nenhum"), QStringLiteral("Selected filter: none"));
    QPixmap figura;
    CVolumeCTR* e = estudo();
    const QString atual = e && e->volume3d ? QFileInfo(e->volume3d->caminhoFiltro).fileName().toLower() : QString();
    QSize alvo = icone->size();
    // A label without a usable size would give an empty picture, so a fixed size stands in.
    if (!alvo.isValid() || alvo.width() <= 0 || alvo.height() <= 0) alvo = QSize(96, 58);
    QWidget* painel = painelFiltros3d();
    if (painel && !atual.isEmpty()) {
        // Several lists can share this object name; the search ends at the first one that yields a
        // picture.
        for (QListWidget* lista : painel->findChildren<QListWidget*>(QStringLiteral("lstFiltros"))) {
            for (int k = 0; k < lista->count() && figura.isNull(); ++k) {
                QListWidgetItem* item = lista->item(k);
                const QString caminho = item->data(Qt::StatusTipRole).toString();
                // A matching item without an icon is passed over too, so a later entry for the
                // same file can still supply one.
                if (QFileInfo(caminho).fileName().toLower() != atual || item->icon().isNull()) continue;
                figura = item->icon().pixmap(alvo);
                // Second try at a larger size: expandedTo takes the greater of each dimension, so
                // 40 x 80 becomes 96 x 80.
                if (figura.isNull()) figura = item->icon().pixmap(alvo.expandedTo(QSize(96, 58)));
                dica = item->text().isEmpty() ? caminho : item->text();
            }
            if (!figura.isNull()) break;
        }
    }
    if (figura.isNull()) figura = QPixmap(QStringLiteral(":/img/img/Sim.png"));
    // A null pixmap cannot be scaled, hence the test. The proportions are kept: a 100 x 100
    // picture in a 96 x 58 label becomes 58 x 58.
    icone->setPixmap(figura.isNull() ? figura : figura.scaled(alvo, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icone->setToolTip(dica);
}

// Returns false only when a named filter is not found. An empty name or no open study counts as
// success, as there is nothing to load.
bool CfrmGeometriaEspecial::carregarFiltroPreset(const QString& nome) {
    CVolumeCTR* e = estudo();
    if (nome.isEmpty() || !e) return true;
    // A name read from the database is looked up inside the filter folder
    // only, whatever its case.
    const QString pasta = ozra::aparelho::pastaFiltrosDados();
    const auto procurar = [&pasta](const QString& arquivo) {
        const QString junto = ozra::plataforma::juntarSeguro(pasta, arquivo);
        // An empty result means the name could not be joined to the folder, and it is treated as
        // not found.
        if (junto.isEmpty()) return QString();
        const QString achado = ozra::plataforma::encontrarSemCaixa(junto);
        return QFileInfo(achado).isFile() ? achado : QString();
    };
    QString caminho = procurar(nome);
    if (caminho.isEmpty()) {
        // Falls back to the same name with another extension, .flt before .f3d: a missing
        // "Osso.v2.f3d" is tried as "Osso.v2.flt". completeBaseName drops only the last extension.
        const QString base = QFileInfo(nome).completeBaseName();
        caminho = procurar(base + QStringLiteral(".flt"));
        if (caminho.isEmpty()) caminho = procurar(base + QStringLiteral(".f3d"));
        if (caminho.isEmpty()) return false;
    }
    const QString arquivo = QFileInfo(caminho).fileName();
    CFiltros3dWidget* painel = painelFiltros3d();
    // With the panel present, it applies the filter and its lists are brought in line. Otherwise
    // the study loads the file directly, and the path and the render have to be handled here.
    if (painel) {
        painel->aplicarFiltro(arquivo);
        selecionarFiltroNaLista(painel, arquivo);
    } else {
        e->carregarFiltro3d(caminho);
        // The view's current filter is kept as a full path; its file name
        // is what presets store and the filter icon looks for.
        if (e->volume3d) e->volume3d->caminhoFiltro = caminho;
        e->renderizar3d();
    }
    atualizarFiltroSelecionadoPreview();
    return true;
}

void CfrmGeometriaEspecial::selecionarFiltroNaLista(QWidget* painel, const QString& arquivo) {
    if (!painel) return;
    const QString alvo = arquivo.toLower();
    // Marks the first match in each list of this name: the break leaves only the inner loop, so
    // the other lists are still visited. Signals are not blocked, so slots connected to these
    // lists run as for a selection by the user.
    for (QListWidget* lista : painel->findChildren<QListWidget*>(QStringLiteral("lstFiltros"))) {
        for (int k = 0; k < lista->count(); ++k) {
            QListWidgetItem* item = lista->item(k);
            if (QFileInfo(item->data(Qt::StatusTipRole).toString()).fileName().toLower() != alvo) continue;
            lista->setCurrentItem(item);
            item->setSelected(true);
            break;
        }
    }
}

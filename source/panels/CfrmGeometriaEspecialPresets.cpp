// The special-geometry dialog's presets: the preset row over the table
// `geometry` of "Ozra.dat" (BancoPresetsGeometria).
#include "panels/CfrmGeometriaEspecial.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

// Both texts begin with "<", which is the mark ehPresetNomeado rejects, so the entry is never
// taken for a stored preset in either language. excluirPreset also searches the list for this
// exact text.
QString CfrmGeometriaEspecial::textoNenhumPreset() {
    return textoIdioma(QStringLiteral("<Nenhum>"), QStringLiteral("<None>"));
}

// "  Bone " counts as named, while "", "   " and " <None>" do not, because the test runs on the
// trimmed text. Save, Delete and loading all branch on this, so a new pseudo-entry in the list
// must begin with "<" too.
bool CfrmGeometriaEspecial::ehPresetNomeado(const QString& nome) {
    const QString t = nome.trimmed();
    return !t.isEmpty() && !t.startsWith(QLatin1Char('<'));
}

// Comes first in each database sequence here: callers chain it with garantirTabelaGeometria by ||,
// so the table is not touched when the file fails to open.
bool CfrmGeometriaEspecial::abrirBancoPresets() {
    return m_banco.abrir();
}

bool CfrmGeometriaEspecial::garantirTabelaGeometria() {
    return m_banco.garantirTabela();
}

bool CfrmGeometriaEspecial::semearPresets() {
    return m_banco.semear();
}

// `operacao` is a verb phrase already in the user's language, since it lands in the middle of the
// sentence: "load preset" gives "Could not load preset in Ozra.dat." followed by the reason. The
// two-argument arg() fills both places at once, so a "%1" inside the database's reason is left as
// it is.
void CfrmGeometriaEspecial::mostrarErroBanco(const QString& operacao) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("Nao foi possivel %1 no banco Ozra.dat. %2"),
                             QStringLiteral("Could not %1 in Ozra.dat. %2"))
                     .arg(operacao, m_banco.ultimoErro()),
                 textoIdioma(QStringLiteral("Geometria Espacial"), QStringLiteral("Spatial Geometry")));
}

void CfrmGeometriaEspecial::atualizarEstadoExclusaoPreset(const QString& nome) {
    const bool nomeado = ehPresetNomeado(nome);
    ui->btnSalvar->setEnabled(nomeado);
    // Delete depends on the number of entries, not on `nome`: a count of 1 is the none entry
    // alone. With presets stored it stays enabled even on the none entry, and excluirPreset
    // answers that case with a message. The button is a member of its own rather than part of
    // `ui`, hence the null test.
    if (btnExcluirPreset) btnExcluirPreset->setEnabled(ui->cmbPresets->count() > 1);
    ui->lblFiltroSelecionado->setVisible(nomeado);
    ui->lblFiltroIcon->setVisible(nomeado);
    ui->textureContainer->setVisible(nomeado);
}

// Opens the database, makes sure of the table and seeds it before reading. A failure in those
// steps leaves the combo box as it was; a failure while listing leaves it with the none entry
// alone.
void CfrmGeometriaEspecial::carregarListaPresets() {
    if (!abrirBancoPresets() || !garantirTabelaGeometria()) {
        mostrarErroBanco(textoIdioma(QStringLiteral("acessar os presets"), QStringLiteral("access presets")));
        return;
    }
    if (!semearPresets()) {
        mostrarErroBanco(textoIdioma(QStringLiteral("inicializar os presets"), QStringLiteral("initialize presets")));
        return;
    }
    // Clearing and refilling change the current text. While this flag is up carregarPreset stops
    // after updating the buttons, so a refill does not overwrite the user's slider values with a
    // stored preset.
    carregandoPreset = true;
    // Must be read before clear(), which empties the current text.
    const QString anterior = ui->cmbPresets->currentText();
    ui->cmbPresets->clear();
    ui->cmbPresets->addItem(textoNenhumPreset());
    QStringList nomes;
    if (m_banco.listar(nomes))
        ui->cmbPresets->addItems(nomes);
    else
        mostrarErroBanco(textoIdioma(QStringLiteral("listar os presets"), QStringLiteral("list presets")));
    // The old selection is put back while the flag is still up, so nothing is reloaded. When the
    // name is gone, the combo box stays on its first item, the none entry.
    const int k = ui->cmbPresets->findText(anterior, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (k >= 0) ui->cmbPresets->setCurrentIndex(k);
    carregandoPreset = false;
    // Needed after the refill because the delete button looks at the count: when the none entry
    // became current the count was still 1, and adding the names after it does not change the
    // selection.
    atualizarEstadoExclusaoPreset(ui->cmbPresets->currentText());
}

// Reads the whole preset before touching a control, then sets the controls, the appearance, the
// filter and the texture, and finally starts one delayed rebuild. A missing filter or texture
// gives a warning and the rest of the preset still applies.
void CfrmGeometriaEspecial::carregarPreset(QString nome) {
    // Stands before the flag test so that the buttons follow the name even during a refill.
    atualizarEstadoExclusaoPreset(nome);
    if (carregandoPreset) return;
    // Choosing the none entry cancels a pending rebuild and takes the texture off; the sliders,
    // checks and colour keep their values.
    if (!ehPresetNomeado(nome)) {
        timerAtualizacao->stop();
        tirarTexturaPreview();
        caminhoTextura.clear();
        atualizarBotoesTextura();
        return;
    }
    if (!abrirBancoPresets() || !garantirTabelaGeometria()) return;
    PresetGeometria p;
    if (!m_banco.carregar(nome, p)) {
        mostrarErroBanco(textoIdioma(QStringLiteral("carregar o preset"), QStringLiteral("load preset")));
        return;
    }
    // The dialog counts as loading until all controls hold the preset's values, so that a half-set
    // mixture of old and new parameters is not treated as a user's change. The flag must come down
    // again before this method returns.
    carregandoPreset = true;
    timerAtualizacao->stop();
    // QSlider limits a value to its range, so a stored number beyond it ends at the nearest limit
    // instead of being refused.
    ui->sldThresholdInicial->setValue(p.thresholdInicial);
    ui->sldThresholdFinal->setValue(p.thresholdFinal);
    ui->sldCompactar->setValue(p.compactar);
    ui->sldSuavizar->setValue(p.suavizar);
    ui->sldFeatAngle->setValue(p.anguloFeicao);
    ui->chkInverterX->setChecked(p.inverterX);
    ui->chkInverterY->setChecked(p.inverterY);
    ui->chkInverterZ->setChecked(p.inverterZ);
    // fromRgba keeps the alpha part, matching cor.rgba() in presetDosControles, so a colour comes
    // back from the database unchanged.
    cor = QColor::fromRgba(p.corArgb);
    ui->sldTransparencia->setValue(p.transparencia);
    ui->chkFecharBuracos->setChecked(p.fecharBuracos);
    // Any stored type other than 1 is read as 0, the same rule presetDosControles uses when
    // saving.
    ui->cmbTipos->setCurrentIndex(p.tipo == 1 ? 1 : 0);
    carregandoPreset = false;
    atualizarCorBotao();
    aplicarAparenciaPreview();
    // An empty filter name returns true, so a preset saved without a filter loads without this
    // warning.
    if (!carregarFiltroPreset(p.filtro))
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O filtro salvo no preset nao foi encontrado: %1"),
                                 QStringLiteral("The filter saved in the preset was not found: %1"))
                         .arg(p.filtro),
                     textoIdioma(QStringLiteral("Filtro 3D"), QStringLiteral("3D Filter")));
    // Cleared first, so that a preset with no texture, or one whose picture is not found, does not
    // keep the path of the preset before it.
    caminhoTextura.clear();
    if (!p.textura.isEmpty()) {
        // A path of the old layout ("C:/quz/...") is this platform's; a file
        // made on a file system that ignores case is found whatever its case.
        const QString local = configuracaoGlobal()->caminhoLocal(p.textura);
        const QString achado = ozra::plataforma::encontrarSemCaixa(local);
        if (!achado.isEmpty() && QFileInfo(achado).isFile()) {
            // The path is kept whatever aplicarTextura returns: without a preview element yet
            // there is nothing to lay it on, but the choice still belongs to the loaded preset. No
            // render is asked for, as the rebuild is started below.
            caminhoTextura = QFileInfo(achado).absoluteFilePath();
            aplicarTextura(caminhoTextura, false);
        } else {
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("A textura salva no preset nao foi encontrada: %1"),
                                     QStringLiteral("The texture saved in the preset was not found: %1"))
                             .arg(p.textura),
                         textoIdioma(QStringLiteral("Textura"), QStringLiteral("Texture")));
        }
    }
    atualizarBotoesTextura();
    atualizarFiltroSelecionadoPreview();
    // Starting a running timer restarts it, so whatever the steps above set off, the rebuild waits
    // 200 ms from here.
    timerAtualizacao->start(200);
}

// The counterpart of carregarPreset: a field added to one must be added to the other. Thresholds
// are stored as raw slider values, not the divided ones the generators get; a slider at 255 is
// stored as 255, though Lesion works with 25.5.
PresetGeometria CfrmGeometriaEspecial::presetDosControles(const QString& nome) const {
    PresetGeometria p;
    p.nome = nome;
    p.thresholdInicial = ui->sldThresholdInicial->value();
    p.thresholdFinal = ui->sldThresholdFinal->value();
    p.compactar = ui->sldCompactar->value();
    p.suavizar = ui->sldSuavizar->value();
    p.anguloFeicao = ui->sldFeatAngle->value();
    p.inverterX = ui->chkInverterX->isChecked();
    p.inverterY = ui->chkInverterY->isChecked();
    p.inverterZ = ui->chkInverterZ->isChecked();
    p.corArgb = cor.rgba();
    p.transparencia = ui->sldTransparencia->value();
    CVolumeCTR* e = estudo();
    // The filter comes from the open study's 3D view, not from a control of the dialog. Just the
    // file name is kept, which carregarFiltroPreset looks up in the filter folder; without a study
    // or 3D view it is empty. The texture, by contrast, is stored with its full path.
    p.filtro = e && e->volume3d ? QFileInfo(e->volume3d->caminhoFiltro).fileName() : QString();
    p.textura = caminhoTextura;
    p.fecharBuracos = ui->chkFecharBuracos->isChecked();
    p.tipo = ui->cmbTipos->currentIndex() == 1 ? 1 : 0;
    return p;
}

bool CfrmGeometriaEspecial::salvarPreset(const QString& nome) {
    const QString operacao = textoIdioma(QStringLiteral("salvar o preset"), QStringLiteral("save preset"));
    if (!abrirBancoPresets() || !garantirTabelaGeometria() || !m_banco.salvar(presetDosControles(nome))) {
        mostrarErroBanco(operacao);
        return false;
    }
    carregarListaPresets();
    // carregarListaPresets puts back the former selection, so the saved name must be chosen
    // afterwards: with "A" selected and the controls saved as "B", the refill returns to "A" and
    // this moves to "B".
    const int k = ui->cmbPresets->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (k >= 0) ui->cmbPresets->setCurrentIndex(k);
    // Called directly because saving over the preset already selected changes no index, and so no
    // selection change would update the buttons.
    atualizarEstadoExclusaoPreset(nome);
    return true;
}

// Overwrites the selected preset without asking; the question about replacing belongs to
// salvarComo.
void CfrmGeometriaEspecial::salvarPresetSelecionado() {
    const QString nome = ui->cmbPresets->currentText().trimmed();
    if (!ehPresetNomeado(nome)) return;
    salvarPreset(nome);
}

void CfrmGeometriaEspecial::salvarComo() {
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Salvar como..."), QStringLiteral("Save as..."));
    pedido.rotulo = textoIdioma(QStringLiteral("Nome do preset:"), QStringLiteral("Preset name:"));
    QString resposta;
    if (!pedirTextoUsuario(pedido, resposta)) return;
    const QString nome = resposta.trimmed();
    if (nome.isEmpty()) return;
    // The table has to be open before existe() below can look for the name.
    if (!abrirBancoPresets() || !garantirTabelaGeometria()) {
        mostrarErroBanco(textoIdioma(QStringLiteral("salvar o preset"), QStringLiteral("save preset")));
        return;
    }
    if (m_banco.existe(nome)) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.titulo = textoIdioma(QStringLiteral("Substituir preset"), QStringLiteral("Replace preset"));
        m.texto = textoIdioma(QStringLiteral("Ja existe um preset com este nome. Deseja substitui-lo?"),
                              QStringLiteral("A preset with this name already exists. Replace it?"));
        m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
        m.padrao = CInteracaoUsuario::Nao;
        // Any answer but Yes, including a dismissed question, ends here with the stored preset
        // untouched.
        if (mostrarMensagem(m) != CInteracaoUsuario::Sim) return;
    }
    salvarPreset(nome);
}

void CfrmGeometriaEspecial::excluirPreset() {
    const QString titulo = textoIdioma(QStringLiteral("Excluir preset"), QStringLiteral("Delete preset"));
    const QString nome = ui->cmbPresets->currentText().trimmed();
    // Reachable from the button, which is enabled whenever at least one preset is listed, whatever
    // entry is selected.
    if (!ehPresetNomeado(nome)) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     textoIdioma(QStringLiteral("Selecione um preset nomeado antes de exclui-lo."),
                                 QStringLiteral("Select a named preset before deleting it.")),
                     titulo);
        return;
    }
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = titulo;
    m.texto = textoIdioma(QStringLiteral("Deseja excluir o preset '%1'?"),
                          QStringLiteral("Do you want to delete preset '%1'?"))
                  .arg(nome);
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    m.padrao = CInteracaoUsuario::Nao;
    // The question comes before any access to the database, so declining has no effect at all.
    if (mostrarMensagem(m) != CInteracaoUsuario::Sim) return;
    const QString operacao = textoIdioma(QStringLiteral("excluir o preset"), QStringLiteral("delete the preset"));
    if (!abrirBancoPresets() || !garantirTabelaGeometria()) {
        mostrarErroBanco(operacao);
        return;
    }
    if (!m_banco.excluir(nome)) {
        mostrarErroBanco(operacao);
        return;
    }
    carregarListaPresets();
    // The deleted name is no longer found by the refill, so the list normally stands on the none
    // entry already; selecting it by text, with index 0 as the fallback, makes that certain. The
    // sliders keep the deleted preset's values.
    const int k = ui->cmbPresets->findText(textoNenhumPreset(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->cmbPresets->setCurrentIndex(k >= 0 ? k : 0);
    atualizarEstadoExclusaoPreset(ui->cmbPresets->currentText());
}

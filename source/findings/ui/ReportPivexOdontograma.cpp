// The odontogram of the findings view: the type box of the top strip, the
// picture, region tree and annotations of the chosen type, and the regions
// editor. Part of ReportPivexView, kept apart from the view's shell.
#include "findings/ui/ReportPivexOdontograma.h"

#include "findings/ConversaoLegado.h"
#include "findings/OdontogramaTipos.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "findings/ui/ReportPivexView.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "findings/ui/ReportPivexRegioesDialog.h"
#include "platform/BuscaSemCaixa.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportPivexCatalogDialogs.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/TiposDesenho.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalBlocker>

using RegionNode = ReportPivexAnnotationCanvas::RegionNode;
using RegionDrawing = ReportPivexAnnotationCanvas::RegionDrawing;

RegionNode readRegionNode(const QJsonObject& o) {
    RegionNode no;
    // The program's own odontograms name their regions in both languages.
    no.name = textoPtEnIdioma(o.value(QStringLiteral("name")).toString());
    no.abbr = o.value(QStringLiteral("abbr")).toString();
    no.type = o.value(QStringLiteral("type")).toString();
    const QString chaves[] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x2"), QStringLiteral("y2")};
    const bool todas =
        std::all_of(std::begin(chaves), std::end(chaves), [&](const QString& c) { return o.contains(c); });
    if (todas) {
        auto n = [&](const QString& c) { return o.value(c).toDouble(-1); };
        no.box = QRectF(QPointF(n(chaves[0]), n(chaves[1])), QPointF(n(chaves[2]), n(chaves[3]))).normalized();
    }
    for (const QJsonValue v : o.value(QStringLiteral("drawings")).toArray()) {
        const QJsonObject d = v.toObject();
        if (!std::all_of(std::begin(chaves), std::end(chaves), [&](const QString& c) { return d.contains(c); }))
            continue;
        RegionDrawing r;
        r.x = d.value(chaves[0]).toDouble(0);
        r.y = d.value(chaves[1]).toDouble(0);
        r.x2 = d.value(chaves[2]).toDouble(0);
        r.y2 = d.value(chaves[3]).toDouble(0);
        r.drawingType = d.value(QStringLiteral("drawingType")).toInt(0);
        r.thickness = d.value(QStringLiteral("thickness")).toDouble(2);
        // An outline drawn in the regions editor is one stroke whose corners
        // are only its running box; its segments ("nos") are the outline,
        // each starting at a point of it, as the region search needs.
        const QJsonArray nos = d.value(QStringLiteral("nos")).toArray();
        if (r.drawingType == kDesenhoPincel && !nos.isEmpty()) {
            for (const QJsonValue n : nos) {
                const QJsonArray c = n.toArray();
                if (c.size() != 4) continue;
                RegionDrawing s = r;
                s.x = c[0].toDouble(0);
                s.y = c[1].toDouble(0);
                s.x2 = c[2].toDouble(0);
                s.y2 = c[3].toDouble(0);
                no.drawings.append(s);
            }
            continue;
        }
        no.drawings.append(r);
    }
    for (const QJsonValue v : o.value(QStringLiteral("children")).toArray())
        no.children.append(readRegionNode(v.toObject()));
    return no;
}

namespace {

RegionTree arvoreDe(const QJsonArray& lista) {
    RegionTree arvore;
    for (const QJsonValue v : lista) arvore.append(readRegionNode(v.toObject()));
    return arvore;
}

void dizer(QString* mensagem, const QString& texto) {
    if (mensagem) *mensagem = texto;
}

/// The tree of the editor's file of a type folder, when there is one that
/// reads (also an empty one); false otherwise.
bool lerArquivoEditor(const QString& pasta, RegionTree& arvore, QString* mensagem) {
    // The editor's file is read with the region catalogue's limits (its
    // size and nesting), since it may come with copied data.
    const QString editor =
        ozra::plataforma::encontrarSemCaixa(QDir(pasta).filePath(QStringLiteral("regioes_editor.json")));
    if (editor.isEmpty()) return false;
    QJsonArray lista;
    const ozra::json::EstadoArquivo estado = lerCatalogoRegioes(editor, lista);
    if (estado == ozra::json::EstadoArquivo::Ilegivel || estado == ozra::json::EstadoArquivo::Ausente) return false;
    dizer(mensagem, QStringLiteral("Regioes carregadas do editor (%1)").arg(lista.size()));
    arvore = arvoreDe(lista);
    return true;
}

}  // namespace

RegionTree loadOdontogramRegions(const QString& tipo, QString* mensagem, const QString& pastaOdontograma) {
    const QString nomePasta = odontogramRegionFolderName(tipo);
    const QString pasta = ozra::plataforma::caminhoExistenteOu(QDir(pastaLegadoOdontograma()).filePath(nomePasta));
    RegionTree arvore;
    if (lerArquivoEditor(pasta, arvore, mensagem)) return arvore;
    // An older installation's folder of the type wins; without one, the
    // editor's file of the type in the attendance's odontogram folder, then
    // in the data folder's (the odontograms the program ships).
    if (!QFileInfo(pasta).isDir())
        for (const QString& base : {pastaOdontograma, pastaOdontogramasDados()})
            if (!base.isEmpty() &&
                lerArquivoEditor(ozra::plataforma::caminhoExistenteOu(QDir(base).filePath(nomePasta)), arvore,
                                 mensagem))
                return arvore;
    const QString cache = QDir(pasta).filePath(QStringLiteral("%1_regions.json").arg(nomePasta));
    QString conversao;
    if (!convertLegacyOdontogram(nomePasta, cache, &conversao)) {
        dizer(mensagem, conversao);
        return {};
    }
    QJsonArray lista;
    const ozra::json::EstadoArquivo estado = lerCatalogoRegioes(cache, lista);
    if (estado == ozra::json::EstadoArquivo::Ilegivel || estado == ozra::json::EstadoArquivo::Ausente) {
        dizer(mensagem, QStringLiteral("Falha ao ler o cache legado do odontograma em %1").arg(cache));
        return {};
    }
    // The warnings of region files the conversion skipped stay with the
    // message.
    QStringList linhas = conversao.split(QLatin1Char('\n')).mid(1);
    linhas.prepend(QStringLiteral("Cache legado carregado com hierarquia completa (%1 regioes)").arg(lista.size()));
    dizer(mensagem, linhas.join(QLatin1Char('\n')));
    return arvoreDe(lista);
}

namespace {

void percorrer(const RegionTree& arvore, QHash<QString, int>& ordem, int& contador) {
    for (const RegionNode& no : arvore) {
        if (!no.abbr.isEmpty()) ordem.insert(no.abbr, contador);
        if (!no.name.isEmpty()) ordem.insert(no.name, contador);
        ++contador;
        percorrer(no.children, ordem, contador);
    }
}

}  // namespace

QHash<QString, int> regionOrderOf(const RegionTree& arvore) {
    QHash<QString, int> ordem;
    int contador = 0;
    percorrer(arvore, ordem, contador);
    return ordem;
}

// --- the view's side ---------------------------------------------------------

QComboBox* ReportPivexView::buildOdontogramTypeBox(QWidget* pai) {
    m_tipoOdontograma = new QComboBox(pai);
    m_tipoOdontograma->setObjectName(QStringLiteral("pivexOdontogramTypeBox"));
    m_tipoOdontograma->setFixedWidth(170);
    m_tipoOdontograma->addItems(odontogramTypeNames());
    connect(m_tipoOdontograma, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexView::changeOdontogramType);
    return m_tipoOdontograma;
}

void ReportPivexView::changeOdontogramType(int) {
    loadOdontogram(m_tipoOdontograma ? m_tipoOdontograma->currentText() : QString());
}

void ReportPivexView::showContextOdontogramType() {
    if (!m_tipoOdontograma) return;
    // Not blocked: a changed selection loads its odontogram itself.
    const QString tipo = m_contexto.odontogramType.trimmed();
    const int i = m_tipoOdontograma->findText(odontogramTypeName(tipo.isEmpty() ? QStringLiteral("tom") : tipo),
                                              Qt::MatchFixedString);
    if (i >= 0) m_tipoOdontograma->setCurrentIndex(i);
}

void ReportPivexView::rebuildRegionOrder(const QList<ReportPivexAnnotationCanvas::RegionNode>& arvore) {
    m_ordemRegioes = regionOrderOf(arvore);
}

void ReportPivexView::resetOdontogramTool() {
    if (ReportPivexToolsPanel* f = toolsPanel()) {
        const QList<QAbstractButton*> botoes = f->toolGroup()->buttons();
        if (!botoes.isEmpty()) botoes.first()->setChecked(true);
        f->showRowsForTool(0);
    }
    if (m_odontograma) m_odontograma->setTool(0);
    if (m_canvas) m_canvas->setTool(documentToolForAnnotationTool(0));
}

void ReportPivexView::loadOdontogram(const QString& texto) {
    if (!m_odontograma) return;
    const QString tipo = texto.trimmed().isEmpty() ? QStringLiteral("tomografico") : texto.trimmed();
    const QString codigo = odontogramTypeCode(tipo);
    const QString nome = odontogramTypeName(codigo);
    const QString anterior = m_contexto.odontogramType;
    m_contexto.odontogramType = codigo;
    const bool mudou = anterior.compare(codigo, Qt::CaseInsensitive) != 0;
    if (mudou) {
        reloadDescriptionGroups();
        fillDescriptionList(m_descricoes ? m_descricoes->searchField()->text() : QString());
        // The annotations file named after the earlier type belongs to that
        // type's picture: drawn on this one they would land elsewhere.
        if (!m_contexto.odontogramAnnotationsFile.isEmpty() &&
            m_contexto.odontogramAnnotationsFile == odontogramAnnotationsFileFor(m_contexto.patientFolder,
                                                                                 m_contexto.attendanceCode,
                                                                                 odontogramTypeCode(anterior)))
            m_contexto.odontogramAnnotationsFile = QString();
    }
    if (m_contexto.odontogramImage.isEmpty() || mudou)
        m_contexto.odontogramImage = findOdontogramImageForType(m_contexto.odontogramFolder, tipo);
    if (!m_contexto.odontogramImage.isEmpty()) {
        QString mensagem;
        const RegionTree arvore = loadOdontogramRegions(nome, &mensagem, m_contexto.odontogramFolder);
        rebuildRegionOrder(arvore);
        m_odontograma->setRegions(arvore);
        if (m_contexto.odontogramAnnotationsFile.isEmpty())
            m_contexto.odontogramAnnotationsFile =
                odontogramAnnotationsFileFor(m_contexto.patientFolder, m_contexto.attendanceCode, codigo);
        m_odontograma->loadImage(m_contexto.odontogramImage, m_contexto.odontogramAnnotationsFile);
        // After the picture's own status text, which would hide it at once.
        if (arvore.isEmpty())
            emit statusMessageRequested(
                QStringLiteral("Regioes do odontograma '%1' nao carregadas. %2").arg(nome, mensagem));
        m_odontograma->registerAnnotationRegions();
        m_odontograma->setStampFolder(m_contexto.stampFolder);
        resetOdontogramTool();
        m_odontograma->setZoom(m_contexto.zoomOdonto < 1 ? 100 : m_contexto.zoomOdonto);
        if (m_tipoOdontograma && m_tipoOdontograma->currentText().compare(nome, Qt::CaseInsensitive) != 0) {
            const QSignalBlocker bloqueio(m_tipoOdontograma);
            const int i = m_tipoOdontograma->findText(nome, Qt::MatchFixedString);
            if (i >= 0) m_tipoOdontograma->setCurrentIndex(i);
        }
    } else {
        resetOdontogramTool();
    }
    // The docks take the arrangement saved for the type, else the default
    // one; only when the type changed, and the default only over a saved
    // arrangement: laying the same docks out again splits their tab group.
    if (m_interna && codigo != m_tipoDoArranjo) {
        m_tipoDoArranjo = codigo;
        const bool restaurado = restoreDockLayout();
        if (!restaurado && m_arranjoRestaurado) applyDefaultDockLayout();
        m_arranjoRestaurado = restaurado;
    }
}

void ReportPivexView::openRegionsEditor() {
    convertAllLegacyOdontograms();
    ReportPivexRegioesDialog dialogo(m_contexto, this);
    executarDialogo(&dialogo);
    if (!dialogo.changed() || !m_odontograma) return;
    const RegionTree arvore =
        loadOdontogramRegions(m_tipoOdontograma ? m_tipoOdontograma->currentText() : m_contexto.odontogramType, nullptr,
                              m_contexto.odontogramFolder);
    rebuildRegionOrder(arvore);
    m_odontograma->setRegions(arvore);
    m_odontograma->update();
}

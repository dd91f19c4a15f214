// The findings view's working copy of the editor's report: what the
// document page shows, draws on and exports, and the one way the view
// writes the report file itself.
//
// The copy is the report without the pictures only a stored preview could
// show, plus the findings drawings kept for the patient (".pivex.pt" beside
// the patient's own report, in the case for a shared template), each
// marked "auto". The view also keeps the report as it was copied: the
// report file the view writes when images were unlocked is that copy, in
// which only the unlocked images take the working copy's values, so every
// object the working copy left out (those preview-only pictures), the page
// count and the spoken-report links stay as the editor had them. Each image
// of the working copy carries its index in the source as a last Tag line
// ("OZ_SOURCE_INDEX="), so that the pairing survives the canvas's undo,
// which replaces its objects by new ones; the line never leaves the view.
#include "findings/ui/ReportPivexView.h"

#include "app/ArquivoDanificado.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "findings/AchadosDoCaso.h"
#include "reports/ImagemDesenho.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QFileInfo>
#include <QSet>

namespace {

const QLatin1String kIndiceOrigem("OZ_SOURCE_INDEX=");

bool ehAuto(const CDesenho* d) {
    return d && d->grupoVisivel.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
}

bool ehLinhaIndice(const QString& linha) {
    return linha.trimmed().startsWith(kIndiceOrigem, Qt::CaseInsensitive);
}

/// The tag without its source-index lines, every other line kept as it is.
QString semIndiceOrigem(const QString& tag) {
    if (!tag.contains(kIndiceOrigem, Qt::CaseInsensitive)) return tag;
    QStringList linhas = tag.split(QLatin1Char('\n'));
    for (int i = linhas.size() - 1; i >= 0; --i)
        if (ehLinhaIndice(linhas.at(i))) linhas.removeAt(i);
    return linhas.join(QLatin1Char('\n'));
}

void marcarIndiceOrigem(CDesenho* d, int indice) {
    const QString tag = semIndiceOrigem(d->tag);
    const QString linha = kIndiceOrigem + QString::number(indice);
    d->tag = tag.isEmpty() ? linha : tag + QLatin1Char('\n') + linha;
}

/// The index of the last source-index line; -1 without one.
int indiceOrigem(const CDesenho* d) {
    if (!d || !d->tag.contains(kIndiceOrigem, Qt::CaseInsensitive)) return -1;
    const QStringList linhas = d->tag.split(QLatin1Char('\n'));
    for (int i = linhas.size() - 1; i >= 0; --i) {
        const QString l = linhas.at(i).trimmed();
        if (!ehLinhaIndice(l)) continue;
        bool ok = false;
        const int n = l.mid(kIndiceOrigem.size()).trimmed().toInt(&ok);
        return ok && n >= 0 ? n : -1;
    }
    return -1;
}

}  // namespace

std::unique_ptr<CDesenho> copyDrawing(const CDesenho* desenho) {
    // The nodes are values: the copy owns its own.
    return desenho ? std::make_unique<CDesenho>(*desenho) : nullptr;
}

std::unique_ptr<CPaginaImpressao> copyReport(const CPaginaImpressao* relatorio) {
    if (!relatorio) return nullptr;
    auto copia = std::make_unique<CPaginaImpressao>();
    copia->Nome = relatorio->Nome;
    copia->Largura = relatorio->Largura;
    copia->Altura = relatorio->Altura;
    copia->CorFundo = relatorio->CorFundo;
    copia->Resolucao = relatorio->Resolucao;
    copia->IdGrupo = relatorio->IdGrupo;
    copia->Tag = relatorio->Tag;
    copia->caminho = relatorio->caminho;
    copia->Papel = relatorio->Papel;
    copia->Orientacao = relatorio->Orientacao;
    copia->MargemEsq = relatorio->MargemEsq;
    copia->MargemSup = relatorio->MargemSup;
    copia->MargemDir = relatorio->MargemDir;
    copia->MargemInf = relatorio->MargemInf;
    copia->Desativado = relatorio->Desativado;
    copia->PageCount = relatorio->PageCount;
    copia->pastaAvulsas = relatorio->pastaAvulsas;
    copia->molduraImagens = relatorio->molduraImagens;
    for (const CDesenho* d : relatorio->desenhos)
        if (std::unique_ptr<CDesenho> c = copyDrawing(d)) copia->desenhos.append(c.release());
    return copia;
}

bool ReportPivexView::appendStoredAnnotations(CPaginaImpressao* relatorio, const QString& arquivo) {
    const QString caminho = arquivo.trimmed();
    if (!relatorio || caminho.isEmpty() || !QFileInfo(caminho).isFile()) return false;
    QString dano;
    const QList<CDesenho*> lidos = readFindingsDrawingsFile(caminho, &dano);
    if (!dano.isEmpty() && m_anotacoesDanificadas != caminho) {
        m_anotacoesDanificadas = caminho;
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoArquivoDanificado(caminho, dano,
                                            textoIdioma(QStringLiteral("Os desenhos dos achados que puderam ser lidos "
                                                                       "são mostrados, mas não serão gravados nele."),
                                                        QStringLiteral("The findings drawings that could be read are "
                                                                       "shown, but will not be written to it."))));
    } else if (dano.isEmpty() && m_anotacoesDanificadas == caminho) {
        m_anotacoesDanificadas.clear();
    }
    for (CDesenho* d : lidos) {
        if (!d) continue;
        // Whatever group they were stored under, they are findings drawings.
        d->grupoVisivel = QStringLiteral("auto");
        relatorio->desenhos.append(d);
    }
    return true;
}

void ReportPivexView::setReport(const CPaginaImpressao* relatorio, const QString& pastaBase, bool somenteLeitura) {
    m_relatorioSomenteLeitura = somenteLeitura;
    std::unique_ptr<CPaginaImpressao> anterior;
    if (!m_previaValida || !m_copia || relatorio != m_origem) {
        anterior = std::move(m_copia);
        m_fonte = copyReport(relatorio);
        m_copia = copyReport(m_fonte.get());
        if (m_copia) {
            QList<CDesenho*>& desenhos = m_copia->desenhos;
            for (int i = 0; i < desenhos.size(); ++i)
                if (desenhos[i]->tipo == kDesenhoImagem && !ehAuto(desenhos[i])) marcarIndiceOrigem(desenhos[i], i);
            for (int i = desenhos.size() - 1; i >= 0; --i)
                if (usaPreviewImagem(desenhos[i], m_copia.get(), pastaBase)) delete desenhos.takeAt(i);
            appendStoredAnnotations(m_copia.get(), m_contexto.reportAnnotationsFile);
        }
        m_origem = relatorio;
        m_previaValida = true;
    }
    if (m_canvas) {
        // The canvas holds the new copy before the old one goes: no object
        // of the old one can be named by a freed address.
        m_canvas->setReport(m_copia.get(), pastaBase);
        m_canvas->setPivexMode(true);
        m_canvas->setReadOnly(false);
        m_canvas->setTool(0);
        showWorkingCopyFromStart();
        m_canvas->setFocus(Qt::OtherFocusReason);
        m_canvas->announcePivexDrawings();
    }
    anterior.reset();
    updatePreviewPageLabel();
}

bool ReportPivexView::hasUnlockedDocumentImages() const {
    if (!m_copia || !m_canvas) return false;
    for (const CDesenho* d : m_copia->desenhos)
        if (d && m_canvas->isImageUnlockedForFindings(d)) return true;
    return false;
}

std::unique_ptr<CPaginaImpressao> ReportPivexView::reportWithUnlockedImages() {
    // A report held read-only is never written; nor one the editor changed
    // since the copy was made (its copy here would undo those changes).
    if (m_relatorioSomenteLeitura || !m_previaValida || !m_copia || !m_fonte || !hasUnlockedDocumentImages())
        return nullptr;
    QSet<int> feitos;
    for (const CDesenho* d : m_copia->desenhos) {
        if (!d || d->tipo != kDesenhoImagem || ehAuto(d) || !m_canvas->isImageUnlockedForFindings(d)) continue;
        const int i = indiceOrigem(d);
        if (i < 0 || i >= m_fonte->desenhos.size() || feitos.contains(i)) continue;
        CDesenho* alvo = m_fonte->desenhos[i];
        if (!alvo || alvo->tipo != kDesenhoImagem || ehAuto(alvo)) continue;
        // The source as the file holds it from now on, so that a later save
        // keeps this image where it is even once it is locked again.
        *alvo = *d;
        alvo->tag = semIndiceOrigem(d->tag);
        feitos.insert(i);
    }
    std::unique_ptr<CPaginaImpressao> saida = copyReport(m_fonte.get());
    for (int i = saida->desenhos.size() - 1; i >= 0; --i)
        if (ehAuto(saida->desenhos[i])) delete saida->desenhos.takeAt(i);
    return saida;
}

bool ReportPivexView::saveUnlockedImages() {
    const QString arquivo = m_contexto.reportFile.trimmed();
    // A report that is not the patient's (a shared template) is never
    // written for the patient: the editor takes the moved images into its
    // document, which it saves with the patient.
    if (m_contexto.reportIsShared || arquivo.isEmpty()) return true;
    const std::unique_ptr<CPaginaImpressao> saida = reportWithUnlockedImages();
    if (!saida) return true;
    QString erro;
    if (!salvarRelatorioQUZ(saida.get(), arquivo, &erro)) {
        gravarLog(QStringLiteral("[Pivex] relatorio nao gravado: %1").arg(erro));
        return false;
    }
    return true;
}

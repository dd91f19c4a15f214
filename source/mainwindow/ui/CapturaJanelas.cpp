// Capturing every visible pane at once: one picture per pane, or the
// panes' window captures joined into one picture ("capW_<n>.jpg") in the
// study's picture folder.
#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/ImagemJunta.h"
#include "mainwindow/ui/PaginasRelatorio.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <algorithm>

namespace {

/// The panes a capture of all takes, in their order.
constexpr int kOrdemPaineis[] = {kLado3d, kLadoCoronal, kLadoSagital, kLadoAxial, kLadoPan, kLadoCortes};

/// A joined page's name: "_Pg" + the page before the extension.
QString paginaJunta(const QString& nome, int pagina) {
    // "capW_3.jpg" with page 2 becomes "capW_3_Pg2.jpg"; a name without a dot gets the suffix at
    // its end.
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0) return QStringLiteral("%0_Pg%1").arg(nome).arg(pagina);
    return QStringLiteral("%0_Pg%1%2").arg(nome.left(ponto)).arg(pagina).arg(nome.mid(ponto));
}

/// A pane capture of this joined capture (its path holds `quid`) leaves
/// the folder with its pages and their state files.
void removerCaptura(const QString& caminho, const QString& quid) {
    // A pane that was not captured this time still holds the path of an earlier picture. That path
    // lacks `quid`, so the user's own saved picture stays on disk.
    if (caminho.isEmpty() || !caminho.contains(quid)) return;
    for (const QString& arquivo : arquivosPaginasImagem(caminho)) {
        QFile::remove(arquivo);
        QFile::remove(arquivoEstadoCaptura(arquivo));
    }
}

/// Disables the control that sent a command while it runs.
class RemetenteDesligado {
public:
    // With no sender, or one that is neither widget nor action, both pointers stay null and
    // nothing is switched. The destructor switches the control on again at whichever return ends
    // the scope, and QPointer covers a control deleted in the meantime.
    explicit RemetenteDesligado(QObject* remetente) {
        if (auto* w = qobject_cast<QWidget*>(remetente)) m_widget = w;
        if (auto* a = qobject_cast<QAction*>(remetente)) m_acao = a;
        ligar(false);
    }
    ~RemetenteDesligado() { ligar(true); }
    RemetenteDesligado(const RemetenteDesligado&) = delete;
    RemetenteDesligado& operator=(const RemetenteDesligado&) = delete;

private:
    void ligar(bool sim) {
        if (m_widget) m_widget->setEnabled(sim);
        if (m_acao) m_acao->setEnabled(sim);
    }
    QPointer<QWidget> m_widget;
    QPointer<QAction> m_acao;
};

}  // namespace

// Gives a null image for a path without `quid`, so that a pane's picture from an earlier capture
// does not enter the joined one.
QImage QUZ3dView::carregarImagemCaptura(const QString& caminho, const QString& quid) {
    if (caminho.isEmpty() || !caminho.contains(quid)) return QImage();
    return QImage(caminho);
}

// Falls back on `caminho` when the pane has no file for this page: a pane with one picture beside
// one with three pages repeats its picture on pages 2 and 3.
QImage QUZ3dView::carregarImagemPagina(const QString& caminho, const QString& quid, int pagina) {
    const QString arquivo = CFormBuilder::nomePagina(caminho, pagina);
    return carregarImagemCaptura(QFileInfo::exists(arquivo) ? arquivo : caminho, quid);
}

void QUZ3dView::capturarJanelas() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    // Saving the panes can change the current phase, so it is kept here and put back at the end.
    CFases* fase = estudo->faseAtual;
    // The dynamic report form, which is disabled meanwhile too, does not
    // exist in this program yet.
    const RemetenteDesligado remetente(sender());
    // Only this button asks for the joined picture; any other sender, or a direct call, saves each
    // visible pane to its own file.
    if (sender() && sender()->objectName() == QLatin1String("btnCapturarTodas")) {
        capturarJanelasEJuntar();
    } else {
        for (int lado : kOrdemPaineis) {
            QWidget* c = containerDoLado(lado);
            CFormBuilder* b = builderDoLado(lado);
            if (c && b && c->isVisibleTo(this)) b->salvar(false, lado == kLado3d, QString());
        }
    }
    tocarSomCamera();
    estudo->faseAtual = fase;
}

QString QUZ3dView::capturarJanelasEJuntar() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return QString();
    CFases* fase = estudo->faseAtual;
    // Marks the files of this run: at 09:05:07 it is "090507", which printScreen puts in front of
    // the prefix in each file name. The loading and removing helpers later look for it in the
    // path.
    const QString quid = QTime::currentTime().toString(QStringLiteral("HHmmss"));
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // espLinha is borrowed for the capture and must be put back below, since the configuration
    // object is shared.
    const double espLinha = cfg->espLinha;
    cfg->espLinha = cfg->espCaptura;
    cfg->gravarValor(QStringLiteral("JanelaTodas"), QStringLiteral("S"), true);
    // The grab circles stay hidden over all the pane captures (each pane
    // would otherwise draw itself again to show them between two).
    setOcultarAlcasOverlay(1);
    for (int lado : kOrdemPaineis) {
        QWidget* c = containerDoLado(lado);
        CFormBuilder* b = builderDoLado(lado);
        // The first argument selects the window capture, which passes over the sliced-mode check
        // that can turn a plain save away.
        if (c && b && c->isVisibleTo(this)) b->salvar(true, lado == kLado3d, quid);
    }
    const QString solumbra = capturarSolumbraParaJunta(QString());
    const QString junta = gerarImagemJunta(quid, solumbra);
    if (!solumbra.isEmpty()) QFile::remove(solumbra);
    cfg->espLinha = espLinha;
    setOcultarAlcasOverlay(0);
    cfg->gravarValor(QStringLiteral("JanelaTodas"), QStringLiteral("N"), true);
    // Comes after espLinha and the grab circles are restored, so the slices are redrawn with the
    // normal settings.
    if (estudo->cortes) estudo->cortes->renderizarCortes();
    estudo->faseAtual = fase;
    return junta;
}

QString QUZ3dView::capturarSolumbraParaJunta(const QString&) {
    return QString();
}

// Joins the captures marked with `quid`, deletes them and returns the joined file's path. The path
// is empty when nothing was written and also when several pages were, since no single file stands
// for them; those pages enter the gallery one by one.
QString QUZ3dView::gerarImagemJunta(const QString& quid, const QString& solumbraPath) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return QString();
    const QString pasta = pastaImagensEstudo(*estudo);
    QString saida = pasta + QStringLiteral("/capW_1.jpg");
    // A number counts as taken if either its plain file or its first page exists: with capW_1.jpg
    // and capW_2_Pg1.jpg in the folder, the result is capW_3.jpg. The bound ends the search if
    // every name is reported as taken.
    for (int n = 2; (QFileInfo::exists(saida) || QFileInfo::exists(paginaJunta(saida, 1))) && n < 100000; ++n)
        saida = QStringLiteral("%0/capW_%1.jpg").arg(pasta).arg(n);

    const auto ultima = [this](int lado) {
        CFormBuilder* b = builderDoLado(lado);
        return b ? b->ultimaCaptura : QString();
    };
    const auto visivel = [this](int lado) {
        QWidget* c = containerDoLado(lado);
        return c && c->isVisibleTo(this);
    };
    // A null image returns false without a log entry; only a failed write is logged.
    const auto gravar = [](const QImage& junta, const QString& arquivo) {
        QString erro;
        if (junta.isNull()) return false;
        if (gravarImagemArquivo(junta, arquivo, &erro)) return true;
        gravarLog(QStringLiteral("[OzraDxViewer] Imagem junta nao gravada: %1 %2").arg(arquivo, erro));
        return false;
    };

    // The 3D layout comes first, so the panoramic one is joined only when the 3D pane is hidden.
    // The three panes beside the 3D view follow from the study's layout, and a hidden one loads as
    // null because its last path lacks `quid`.
    if (visivel(kLado3d)) {
        const OrdemJunta ordem = ordemJunta(estudo->disposicao);
        const QString t = ultima(kLado3d), a = ultima(ordem.a), b = ultima(ordem.b), c = ultima(ordem.c);
        const QImage z = solumbraPath.isEmpty() ? QImage() : QImage(solumbraPath);
        const bool escrito =
            gravar(juntarImagens3d(carregarImagemCaptura(t, quid), carregarImagemCaptura(a, quid),
                                   carregarImagemCaptura(b, quid), carregarImagemCaptura(c, quid), ordem.deslocado, z),
                   saida);
        // The pictures are already in memory, so the pane files go whether or not the join was
        // written.
        for (const QString& captura : {t, a, b, c}) removerCaptura(captura, quid);
        if (!escrito) return QString();
    } else if (visivel(kLadoPan)) {
        const QString p = ultima(kLadoPan), x = ultima(kLadoAxial), k = ultima(kLadoCortes);
        const QString s = visivel(kLadoSagital) ? ultima(kLadoSagital) : QString();
        const QString co = visivel(kLadoCoronal) ? ultima(kLadoCoronal) : QString();
        // A pane without a capture from this run counts as one page, whatever its older files
        // hold.
        const auto paginas = [&quid](const QString& captura) {
            return captura.contains(quid) ? contarPaginasImagem(captura) : 1;
        };
        // The longer of the two paged panes sets the count. With 1 and 3 pages there are three
        // joined files, _Pg1 to _Pg3, and the axial, sagittal and coronal pictures are the same on
        // each.
        const int total = std::max(paginas(p), paginas(k));
        int escritas = 0;
        for (int m = 1; m <= total; ++m) {
            const QString pagina = total == 1 ? saida : paginaJunta(saida, m);
            if (!gravar(juntarImagensPan(carregarImagemPagina(p, quid, m), carregarImagemCaptura(x, quid),
                                         carregarImagemPagina(k, quid, m), carregarImagemCaptura(s, quid),
                                         carregarImagemCaptura(co, quid)),
                        pagina))
                continue;
            // Reached only for a page that was written; a failed one is skipped and the rest still
            // go on. A single page is left for the addGaleria call at the end, so that it is not
            // added twice.
            ++escritas;
            if (total > 1) addGaleria(pagina);
        }
        // Waits until after the loop, because every page loads these files again.
        for (const QString& captura : {p, x, k, s, co}) removerCaptura(captura, quid);
        if (escritas == 0 || total > 1) return QString();
    } else {
        // Neither the 3D nor the panoramic pane is shown: nothing to join.
        return QString();
    }
    addGaleria(saida);
    return saida;
}

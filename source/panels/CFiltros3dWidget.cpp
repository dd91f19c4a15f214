#include "panels/CFiltros3dWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "filters/CFiltrosFavoritosWidget.h"
#include "filters/CfrmHistograma.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/ListagemPastas.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPapelCaminho = Qt::StatusTipRole;  // role 4: the path relative to "Filtros/"
constexpr int kIconesPorLinha = 5;
constexpr int kAlturaLinha = 60;
constexpr int kAlturaMaxima = 600;

/// The data folder's filter library folder, found whatever its case.
QString pastaFiltros() {
    return ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros")));
}

QString normalizarCaminho(QString c) {
    return c.replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
}

void ajustarAltura(QListWidget* lista) {
    const int n = lista->count();
    const int altura =
        n < 51 ? static_cast<int>(std::ceil(n / static_cast<double>(kIconesPorLinha))) * kAlturaLinha : kAlturaMaxima;
    lista->setMinimumHeight(altura);
    lista->setMaximumHeight(altura);
}

}  // namespace

CFiltros3dWidget::CFiltros3dWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_twFavoritos = new QTreeWidget(this);
    m_twFavoritos->setObjectName(QStringLiteral("twFavoritos"));
    m_twFavoritos->setHeaderLabel(QStringLiteral("Favoritos"));
    m_twFavoritos->setColumnCount(1);
    layout->addWidget(m_twFavoritos);
    m_twFiltros = new QTreeWidget(this);
    m_twFiltros->setObjectName(QStringLiteral("twFiltros"));
    m_twFiltros->setHeaderLabel(QStringLiteral("Filtro"));
    m_twFiltros->setColumnCount(1);
    layout->addWidget(m_twFiltros);
    favoritos = new CFiltrosFavoritosWidget(m_twFavoritos);
    connect(favoritos, &CFiltrosFavoritosWidget::signalFavoritoDoubleClicked, this,
            &CFiltros3dWidget::onFavoritoDoubleClicked);
}

void CFiltros3dWidget::onFavoritoDoubleClicked(QString nomeFiltro) {
    if (!nomeFiltro.trimmed().isEmpty()) aplicarFiltro3d(nomeFiltro.trimmed(), 0);
}

CfrmHistograma* CFiltros3dWidget::abrirEditorFiltro() {
    QWidget* janela = window();
    auto* editor = janela->findChild<CfrmHistograma*>(QStringLiteral("frmHistograma"), Qt::FindDirectChildrenOnly);
    if (!editor) editor = new CfrmHistograma(janela);
    editor->showNormal();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void CFiltros3dWidget::carregarFiltros3d() {
    m_twFiltros->clear();
    m_listaFiltrosAtual = nullptr;
    if (favoritos) favoritos->recarregarFavoritos();
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString pasta = pastaFiltros();
    const QStringList entradas = listarArquivosFiltro(pasta + QLatin1Char('/'), QStringLiteral("*.flt;*.f3d"), true);
    QString grupo = QStringLiteral("---");
    QListWidget* lista = nullptr;
    for (int i = 0; i < entradas.size(); ++i) {
        const QString& entrada = entradas.at(i);
        const int barra = entrada.lastIndexOf(QLatin1Char('/'));
        // Entries of a nested folder stay in the group of the folder their
        // path begins with.
        if (i == 0 || (barra > 0 && !entrada.startsWith(grupo))) {
            if (barra > 0) grupo = entrada.left(barra);
            if (lista) ajustarAltura(lista);
            auto* item = new QTreeWidgetItem(m_twFiltros);
            item->setText(0, cfg->traduzir(grupo, QStringLiteral("ltrPalavraFrase"), QString()));
            auto* filho = new QTreeWidgetItem(item);
            lista = new QListWidget();
            lista->setObjectName(QStringLiteral("lstFiltros"));
            lista->setLayoutDirection(Qt::LeftToRight);
            lista->setViewMode(QListView::IconMode);
            lista->setIconSize(QSize(50, 50));
            lista->setResizeMode(QListView::Adjust);
            lista->setContextMenuPolicy(Qt::CustomContextMenu);
            m_twFiltros->setItemWidget(filho, 0, lista);
            item->setExpanded(m_twFiltros->topLevelItemCount() == 1);
            connect(lista, &QListWidget::itemDoubleClicked, this, &CFiltros3dWidget::onSelecionaFiltroItem);
            connect(lista, &QListWidget::itemClicked, this, &CFiltros3dWidget::onCliqueFiltro);
        }
        QString nome = entrada;
        const int primeiraBarra = nome.indexOf(QLatin1Char('/'));
        if (primeiraBarra > 0) nome = nome.mid(primeiraBarra + 1);
        const int ponto = nome.lastIndexOf(QLatin1Char('.'));
        if (ponto > 0) nome = nome.left(ponto);
        auto* item = new QListWidgetItem(lista);
        item->setToolTip(cfg->traduzir(nome, QStringLiteral("ltrPalavraFrase"), QString()));
        item->setData(kPapelCaminho, entrada);
        QString previa = entrada;
        previa.replace(QLatin1String(".flt"), QLatin1String(".bmp"))
            .replace(QLatin1String(".f3d"), QLatin1String(".bmp"));
        const QString arquivoPrevia = QDir(pasta).filePath(previa);
        item->setIcon(QIcon(QFileInfo(arquivoPrevia).isFile() ? arquivoPrevia : QStringLiteral(":/img/img/Sim.png")));
    }
    if (lista) ajustarAltura(lista);
}

QString CFiltros3dWidget::filtroSelecionado(bool usarAtual) const {
    if (!m_listaFiltrosAtual) return QString();
    const QList<QListWidgetItem*> selecionados = m_listaFiltrosAtual->selectedItems();
    if (!selecionados.isEmpty()) return selecionados.first()->data(kPapelCaminho).toString();
    if (usarAtual && m_listaFiltrosAtual->currentItem())
        return m_listaFiltrosAtual->currentItem()->data(kPapelCaminho).toString();
    return QString();
}

void CFiltros3dWidget::onCliqueFiltro(QListWidgetItem* item) {
    if (item) m_listaFiltrosAtual = item->listWidget();
}

void CFiltros3dWidget::onSelecionaFiltroItem(QListWidgetItem* item) {
    if (!item) return;
    m_listaFiltrosAtual = item->listWidget();
    aplicarFiltro3d(item->data(kPapelCaminho).toString(), 0);
}

void CFiltros3dWidget::aplicarFiltro3d(const QString& caminho, int modo) {
    CVolumeCTR* estudo = m_callbacks.estudoAtual ? m_callbacks.estudoAtual()
                                                 : static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
    CBuildPST* dados = m_callbacks.dados ? m_callbacks.dados() : (estudo ? estudo->dados : nullptr);
    if (!estudo || !dados || !estudo->volume3d) return;
    const QString alvo = normalizarCaminho(caminho);
    const bool temSeparador = caminho.contains(QLatin1Char('/')) || caminho.contains(QLatin1Char('\\'));
    const QString completo = QFileInfo(caminho).isAbsolute()
                                 ? caminho
                                 : configuracaoGlobal()->montarCaminho(QStringLiteral("filtros/"), caminho);
    const QString alvoCompleto = normalizarCaminho(completo);
    Filtro* achado = nullptr;
    int indice = -1;
    for (const auto& f : *dados->filtros()) {
        ++indice;
        if (!f) continue;
        const QString nome = normalizarCaminho(f->nome);
        const QString arquivo = QFileInfo(nome).fileName();
        if (nome == alvoCompleto ||
            normalizarCaminho(QFileInfo(f->nome).absoluteFilePath()) ==
                normalizarCaminho(QFileInfo(completo).absoluteFilePath()) ||
            (!temSeparador && (nome == alvo || arquivo == alvo))) {
            achado = f.get();
            break;
        }
    }
    if (!achado) return;
    CVolume3d* vista = estudo->volume3d;
    if (auto* editor =
            window()->findChild<CfrmHistograma*>(QStringLiteral("frmHistograma"), Qt::FindDirectChildrenOnly)) {
        // The open editor loads and applies the library filter itself.
        editor->alteraIndex(indice);
        estudo->renderizar3d();
        notificarFiltroAlterado(caminho, 0, 1, m_shiftPaciente);
        return;
    }
    vista->setCorFundo(achado->background[0], achado->background[1], achado->background[2]);
    vista->filtroOriginal = std::make_unique<Filtro>(*achado);
    vista->caminhoFiltro = achado->nome;
    // The view shows a copy: the library record changes only when saved.
    vista->usarCopiaUnica(std::make_unique<Filtro>(*achado));
    vista->aplicarPreset(false, modo);
    estudo->renderizar3d();
    notificarFiltroAlterado(caminho, 0, 1, m_shiftPaciente);
}

QStringList CFiltros3dWidget::acoesFiltro() {
    return {QStringLiteral("actionCadastro3D"), QStringLiteral("pRepararFiltros"),
            QStringLiteral("pGaleriaPaciente"), QStringLiteral("pLimparVideo"),
            QStringLiteral("pAddVideo"),        QStringLiteral("pAplicarMPR"),
            QStringLiteral("pBloquearFiltro"),  QStringLiteral("pDesbloquearFiltro"),
            QStringLiteral("pAtualizarIcone"),  QStringLiteral("btnShiftPadrao")};
}

bool CFiltros3dWidget::executarAcaoFiltro(const QString& nome, const QString& parametros) {
    Q_UNUSED(parametros)
    if (!acoesFiltro().contains(nome)) return false;
    if (nome == QLatin1String("pLimparVideo")) {
        m_filtrosVideo.clear();
    } else if (nome == QLatin1String("pAddVideo")) {
        const QString f = filtroSelecionado();
        if (!f.isEmpty()) m_filtrosVideo << f;
    } else if (nome == QLatin1String("pRepararFiltros")) {
        auto* estudo = static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
        // The study's filters linked to the library's records again.
        if (estudo && estudo->volume3d) estudo->volume3d->atualizarFiltrosEstudo();
    } else if (nome == QLatin1String("pAplicarMPR") || nome == QLatin1String("pBloquearFiltro") ||
               nome == QLatin1String("pDesbloquearFiltro") || nome == QLatin1String("pAtualizarIcone")) {
        // These act on the filter chosen in the list; with none, nothing.
        if (!filtroSelecionado().isEmpty())
            gravarLog(QStringLiteral("[OzraDxViewer] Acao de filtro ainda nao disponivel nesta versao: %1").arg(nome));
    } else if (nome == QLatin1String("actionCadastro3D")) {
        abrirEditorFiltro();
    } else {
        // The filter gallery window and the scanner threshold window come
        // with their own windows.
        gravarLog(QStringLiteral("[OzraDxViewer] Comando ainda nao disponivel nesta versao: %1").arg(nome));
    }
    return true;
}

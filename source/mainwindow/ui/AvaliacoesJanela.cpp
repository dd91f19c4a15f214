// The group operations on a report template group of the templates tree
// ("Grupo: <name>", the folder "Impressao/<name>" of the data folder, whose
// "*.rel.xml" layouts reference assessments by number): the slice-image
// series and the table of each referenced assessment, the JPG pages of the
// group's layouts, the viewer phases of the group; and the presentation and
// assessment editors.
//
// Files written in the case folder: "<id><suffix>.jpg" (suffix "an<k>" for
// the slices before the assessment's own, none for it, "dp<k>" after it;
// "uhd" appended when the options ask for it) and "<group>Tabelas.xml".
// The external report program crops the pictures and renders the pages,
// each run waited for up to 30 s.
#include "analysis/CfrmRelatorios.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "captures/CfrmSlides.h"
#include "mainwindow/ui/PaginasRelatorio.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CPanWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/Filtro.h"
#include "stores/LayoutImpressao.h"
#include "stores/ListaRegistros.h"
#include "stores/ListagemPastas.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/SerieAvaliacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QSet>
#include <QTreeWidget>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

namespace {

constexpr std::int32_t kRaizLaudo = 8999;

QString textoCampo(const char* campo, std::size_t tamanho) {
    return QString::fromUtf8(campo, static_cast<int>(qstrnlen(campo, static_cast<uint>(tamanho))));
}

/// Calls `cada` once for every assessment the layouts of the group folder
/// `pasta` reference, in the order first met, with the drawing that first
/// referenced it and its id. An id the store does not hold comes as the
/// store's new empty record, freed after the call.
void avaliacoesDoGrupo(CBuildPST* dados, const QString& pasta,
                       const std::function<void(const CDesenho& desenho, int id, CRelatorios& avaliacao)>& cada) {
    CRelatoriosPST* lista = dados->relatorios();
    QSet<int> vistas;
    for (const QString& arquivo : QUZ3dView::layoutsGrupo(pasta)) {
        const std::unique_ptr<CPaginaImpressao> layout = carregarLayoutImpressao(arquivo);
        for (const CDesenho* d : layout->desenhos) {
            int id = 0;
            if (!numeroImagemPlaceholder(d, &id) || vistas.contains(id)) continue;
            vistas.insert(id);
            CRelatorios* avaliacao = lista->buscarPorId(id);
            if (!avaliacao) continue;
            cada(*d, id, *avaliacao);
        }
    }
}

}  // namespace

void QUZ3dView::progressoRelatorio(const QString& texto, double valor) {
    if (!m_progresso) return;
    if (!texto.isEmpty()) m_progresso->setLabelText(texto);
    m_progresso->setValue(static_cast<int>(valor));
    m_progresso->show();
    QCoreApplication::processEvents();
}

QString QUZ3dView::grupoRelatorioAtual() const {
    QTreeWidgetItem* atual = ui->widPanWidget->arvoreTemplates()->currentItem();
    QString nome = atual ? atual->text(0) : QString();
    nome.remove(QStringLiteral("Grupo: "));
    return nome;
}

QString QUZ3dView::pastaGrupoRelatorio(const QString& grupo) {
    // The group's name becomes one path component, never more.
    if (!ozra::plataforma::ehNomeArquivoSeguro(grupo)) return QString();
    return ozra::plataforma::caminhoExistenteOu(
        QStringLiteral("%0Impressao/%1").arg(configuracaoGlobal()->pastaDados, grupo));
}

QStringList QUZ3dView::layoutsGrupo(const QString& pasta) {
    QStringList r;
    if (pasta.isEmpty()) return r;
    for (const QString& nome : listarArquivos(pasta, QStringLiteral("*.rel.xml"))) r << pasta + QLatin1Char('/') + nome;
    return r;
}

QString QUZ3dView::arquivoImagemAvaliacao(const QString& pasta, int id, int deslocamento, int antes, bool uhd) {
    return arquivoSerieAvaliacao(pasta, id, deslocamento, antes, uhd);
}

QStringList QUZ3dView::serieAvaliacao(CVolumeCTR* estudo, CRelatorios* avaliacao) {
    // The group's pictures are cuts of a slice view: without one there is
    // nothing to crop.
    if (!estudo->cortes || !estudo->cortes->buscarCorte(avaliacao->tipoImagem)) {
        gravarLog(QStringLiteral("[OzraDxViewer] avaliacao %1: vista %2 inexistente")
                      .arg(avaliacao->id)
                      .arg(avaliacao->tipoImagem));
        return {};
    }
    const bool uhd =
        textoCampo(avaliacao->lado, sizeof(avaliacao->lado)).contains(QLatin1String("uhd"), Qt::CaseInsensitive);
    return serieCapturasAvaliacao(
        estudo, avaliacao, [this](int vista) { objetoSelecionado(4, vista); }, uhd);
}

void QUZ3dView::gerarImagensAvaliacao(QString exePath) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !m_dados) return;
    const QString grupo = grupoRelatorioAtual();
    const QString pasta = pastaGrupoRelatorio(grupo);
    if (pasta.isEmpty()) {
        gravarLog(QStringLiteral("[OzraDxViewer] grupo de relatorios sem pasta valida: '%1'").arg(grupo));
        return;
    }
    prepararVistasCaptura(estudo);

    QByteArray tabela;
    QXmlStreamWriter xml(&tabela);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TabelaCollection"));
    xml.writeStartElement(QStringLiteral("Tabelas"));
    QStringList recortes;
    avaliacoesDoGrupo(m_dados.get(), pasta, [&](const CDesenho& d, int, CRelatorios& avaliacao) {
        if (d.texto.contains(QLatin1String("[avulsas]")) && avaliacao.tipo == 1) {
            recortes << serieAvaliacao(estudo, &avaliacao);
        } else if (d.texto.contains(QLatin1String("[tab]"))) {
            CRelatoriosDetalhePST fatores(2, 1);
            fatores.detalhes = &avaliacao.detalhes;
            fatores.normalidades = m_dados->fatoresNormalidade();
            fatores.fatores = m_dados->fatores();
            xml.writeStartElement(QStringLiteral("Tabela"));
            xml.writeTextElement(QStringLiteral("Id"), QString::number(avaliacao.id));
            xml.writeTextElement(QStringLiteral("Texto"), fatores.avaliar(2, true));
            xml.writeEndElement();
        }
    });
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    const QString arquivoTabela = QStringLiteral("%0/%1Tabelas.xml").arg(estudo->pastaCaso, grupo);
    QString erro;
    if (!ozra::plataforma::gravarArquivoSeguro(arquivoTabela, tabela, &erro))
        gravarLog(QStringLiteral("[OzraDxViewer] tabela nao gravada: %1 (%2)").arg(arquivoTabela, erro));

    // The pictures cropped by the report program, one run each; a run that
    // overruns its limit is left running and the next one goes on.
    progressoRelatorio(QStringLiteral("Cortando imagens..."), 0);
    for (int i = 0; i < recortes.size(); ++i) {
        executarProgramaRelatorio(exePath, QStringList{QStringLiteral("cortar"), recortes.at(i)}, true);
        progressoRelatorio(QString(), static_cast<double>(i) / recortes.size() * 100);
    }
    progressoRelatorio(QString(), 100);
    if (m_progresso) m_progresso->hide();
}

void QUZ3dView::gerarPdfGrupo(QString exePath) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    const QString pasta = pastaGrupoRelatorio(grupoRelatorioAtual());
    const QStringList layouts = layoutsGrupo(pasta);
    progressoRelatorio(QStringLiteral("Gerando JPG dos Relatorios..."), 0);
    for (int i = 0; i < layouts.size(); ++i) {
        // The page's name as the report program knows it: the group folder
        // and the layout's file name in lower case, without ".rel.xml".
        QString nome = QFileInfo(layouts.at(i)).fileName().toLower();
        nome.remove(QStringLiteral(".rel.xml"));
        executarProgramaRelatorio(
            exePath, QStringList{QStringLiteral("jpg"), estudo->pastaEstudo, QStringLiteral("%0/%1").arg(pasta, nome)},
            true);
        progressoRelatorio(QString(), static_cast<double>(i) / layouts.size() * 100);
    }
    progressoRelatorio(QString(), 100);
    if (m_progresso) m_progresso->hide();
}

void QUZ3dView::gerarViewerAvaliacao() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !m_dados) return;
    CPlanoTratamento* plano = m_dados->fases();
    CFases* raiz = buscarPorIdLista(plano->fases, kRaizLaudo);
    const QString grupo = grupoRelatorioAtual();
    // Phases made by the program ask for no name.
    const bool automaticaAntes = estudo->cortes && estudo->cortes->faseSemEstado;
    if (estudo->cortes) estudo->cortes->faseSemEstado = true;
    estudo->adicionarFase(grupo, raiz);

    const bool substituir =
        perguntarSimNao(textoIdioma(QStringLiteral("Refazer filtros?\n"), QStringLiteral("Replace filtros?\n")), true);

    avaliacoesDoGrupo(m_dados.get(), pastaGrupoRelatorio(grupo), [&](const CDesenho&, int id, CRelatorios& avaliacao) {
        QString nome = avaliacao.textoNome();
        nome.remove(QChar(0x0001));
        if (CFases* fase = estudo->adicionarFase(nome, raiz)) {
            fase->tipoElemento = 1;
            fase->elemento = id;
        }
        aplicarFiltroAvaliacao(estudo, textoCampo(avaliacao.filtro, sizeof(avaliacao.filtro)), substituir);
    });
    if (estudo->cortes) estudo->cortes->faseSemEstado = automaticaAntes;
    estudo->alterado = true;
    showMessage(textoIdioma(QStringLiteral("Gerado!"), QStringLiteral("Generated!")), QStringLiteral("ltrGerado"),
                QString());
}

void QUZ3dView::aplicarFiltroAvaliacao(CVolumeCTR* estudo, const QString& filtro, bool substituir) {
    const QString texto = filtro.trimmed();
    if (texto.isEmpty()) return;
    if (texto.endsWith(QLatin1String(".f3d"))) {
        CVolume3d* vista = estudo->volume3d;
        const Filtro* achado = buscarFiltro(*m_dados->filtros(), texto);
        if (!vista || !achado) {
            gravarLog(QStringLiteral("[OzraDxViewer] filtro da avaliacao nao encontrado: %1").arg(texto));
            return;
        }
        // The view keeps its own copy: a library re-read frees the records.
        if (substituir)
            vista->usarCopiaUnica(std::make_unique<Filtro>(*achado));
        else
            vista->acrescentarCopia(std::make_unique<Filtro>(*achado));
        vista->aplicarPreset(!substituir, 0);
        estudo->renderizar3d();
        return;
    }
    // The patient's own filter, in the case folder (one file name only).
    const QString caminho = ozra::plataforma::juntarSeguro(estudo->pastaCaso, texto);
    const QString existente = caminho.isEmpty() ? QString() : ozra::plataforma::encontrarSemCaixa(caminho);
    if (existente.isEmpty() || !estudo->volume3d) {
        gravarLog(QStringLiteral("[OzraDxViewer] filtro do paciente nao aberto: %1").arg(texto));
        return;
    }
    estudo->volume3d->carregarFiltro(existente);
    estudo->renderizar3d();
}

void QUZ3dView::gerarSlides() {
    if (!this->estudo() || !verificarDadosPaciente()) return;
    ui->widAvaliacao->limparLog();
    auto* slides = new CfrmSlides(this, [this] { return estudo(); });
    slides->removeAba();
    slides->show();
}

void QUZ3dView::editaRelatorio() {
    const int id = ui->widAvaliacao->avaliacaoSelecionada();
    auto* editor = new CfrmRelatorios(this);
    editor->prepararEdicao(m_dados.get());
    editor->editarRelatorio(id);
    editor->show();
}

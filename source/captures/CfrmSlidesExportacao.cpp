// The exports of the presentation editor: the report description for the
// document exporter (print, preview, PDF), the slide-show description with
// its companion presentation file (PPT), the evaluation video and the
// viewer phases. Every file named here lies in the open study's case folder
// (`pastaCaso`); the exporter is given the folder that was opened
// (`pastaEstudo`) and finds the case folder from it.
#include "captures/CfrmSlides.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/ProcessoExterno.h"
#include "app/TextoWindows1252.h"
#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/DicionarioPaciente.h"
#include "stores/ImagemSlide.h"
#include "stores/ListaRegistros.h"
#include "stores/Slide.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"
#include "volume/SerieAvaliacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QXmlStreamWriter>

#include <cstring>
#include <memory>

namespace {

constexpr int kTipoGrafico = 1;
constexpr int kTipoImagemAvulsa = 99;  // a plain picture, in memory only
constexpr int kFaseLaudo = 8999;
constexpr int kLimiteExportadorMs = 30000;
// The companion file keeps a table whole up to this many characters, else
// its first kCorteTabela.
constexpr int kTabelaInteira = 503;
constexpr int kCorteTabela = 403;

QString texto(const char* campo, std::size_t largura) {
    return textoWindows1252(campo, largura);
}

/// "&", "<" and ">" as character references: the report description is
/// written line by line, not by an XML writer.
QString escaparLinha(QString t) {
    t.replace(QLatin1Char('&'), QLatin1String("&#38;"));
    t.replace(QLatin1Char('<'), QLatin1String("&#60;"));
    t.replace(QLatin1Char('>'), QLatin1String("&#62;"));
    return t;
}

/// The factor table of an evaluation for the open study.
QString tabelaFatores(CVolumeCTR* estudo, CRelatorios* avaliacao, int colunas, bool comAvaliacao) {
    CRelatoriosDetalhePST tabela(colunas, 1);
    tabela.detalhes = &avaliacao->detalhes;
    if (estudo->dados) {
        tabela.normalidades = estudo->dados->fatoresNormalidade();
        tabela.fatores = estudo->dados->fatores();
    }
    return tabela.avaliar(colunas, comAvaliacao);
}

/// The catalogue record of `id`, or a cleared one (id 0, kind 0; the
/// catalogue's arena holds it): an id the catalogue does not hold is a
/// factor evaluation without factors.
struct Avaliacao {
    CRelatorios* registro = nullptr;
    Avaliacao(const CRelatoriosPST& catalogo, int id) : registro(catalogo.buscarPorId(id)) {}
};

/// Copies `t` into a fixed text field when its UTF-8 bytes fit with the
/// terminating zero; else the field is emptied and false returned.
bool copiarCampo(char* campo, std::size_t tamanho, const QString& t) {
    const QByteArray b = t.toUtf8();
    std::memset(campo, 0, tamanho);
    if (static_cast<std::size_t>(b.size()) >= tamanho) return false;
    std::memcpy(campo, b.constData(), static_cast<std::size_t>(b.size()));
    return true;
}

/// `t` cut at a character boundary to at most `bytes` UTF-8 bytes.
QString cortarBytes(QString t, int bytes) {
    while (!t.isEmpty() && t.toUtf8().size() > bytes) {
        t.chop(1);
        if (!t.isEmpty() && t.at(t.size() - 1).isHighSurrogate()) t.chop(1);
    }
    return t;
}

bool gravarDescricao(const QString& pasta, const QString& caminho, const QByteArray& dados) {
    CConfiguracaoGlobal::criarPasta(pasta);
    QString erro;
    if (ozra::plataforma::gravarArquivoSeguro(caminho, dados, &erro)) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] descricao nao gravada: %1 (%2)").arg(caminho, erro));
    mostrarAviso(CInteracaoUsuario::Icone::Critico, textoIdioma(QStringLiteral("Não foi possível gravar %1.\n%2"),
                                                                QStringLiteral("Could not write %1.\n%2"))
                                                        .arg(caminho, erro));
    return false;
}

void gravarPaciente() {
    const QString caminho = caminhoDados(QStringLiteral("Slide/paci.xml"));
    QString erro;
    if (!exportarPacienteXml(caminho, &erro))
        gravarLog(QStringLiteral("[OzraDxViewer] paci.xml nao gravado: %1 (%2)").arg(caminho, erro));
}

/// What one export reads: the open study's catalogue (the one its window
/// edits) where it has one, else the catalogue on disk; and the presentation
/// `nome`, whose records go with this object. Every catalogue record
/// outlives its catalogue: the study keeps the evaluation it applied.
struct Leitura {
    std::unique_ptr<CRelatoriosPST> proprio;
    const CRelatoriosPST* catalogo = nullptr;
    ApresentacaoLida apresentacao;
    Leitura(CVolumeCTR* estudo, const QString& nome) {
        if (estudo->dados && estudo->dados->relatorios()) {
            catalogo = estudo->dados->relatorios();
        } else {
            proprio = std::make_unique<CRelatoriosPST>();
            catalogo = proprio.get();
        }
        apresentacao.carregar(nome);
    }
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;
};

}  // namespace

QString caminhoExportador() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/QUZExportaDoc");
}

CVolumeCTR* CfrmSlides::estudoExportacao(QString* nome) const {
    CVolumeCTR* estudo = m_estudo ? m_estudo() : nullptr;
    const QListWidgetItem* item = m_ui.lstArqs->currentItem();
    if (!estudo || !item || !item->isSelected() || item->text().isEmpty()) return nullptr;
    *nome = item->text();
    return estudo;
}

void CfrmSlides::iniciarExportador(const QString& tipo, CVolumeCTR* estudo, bool esperar) {
    PedidoProcesso pedido;
    pedido.programa = caminhoExportador();
    pedido.argumentos = QStringList{tipo, estudo->pastaEstudo,
                                    m_ui.chkAbrirArq->isChecked() ? QStringLiteral("true") : QStringLiteral("false"),
                                    m_ui.cmbTemplate->currentText()};
    pedido.esperar = esperar;
    pedido.limiteMs = kLimiteExportadorMs;
    pedido.encerrarNoLimite = true;
    if (!esperar) pedido.dono = this;
    const ResultadoProcesso r = executarProcesso(pedido);
    if (r.iniciado) {
        if (esperar && !r.terminou) gravarLog(QStringLiteral("[OzraDxViewer] exportador encerrado: %1").arg(r.erro));
        return;
    }
    gravarLog(QStringLiteral("[OzraDxViewer] exportador nao iniciado: %1").arg(r.erro));
    if (m_exportadorAusenteAvisado) return;
    m_exportadorAusenteAvisado = true;
    mostrarAviso(CInteracaoUsuario::Icone::Critico,
                 textoIdioma(QStringLiteral("O exportador de documentos não pôde ser iniciado:\n%1"),
                             QStringLiteral("The document exporter could not be started:\n%1"))
                     .arg(pedido.programa));
}

void CfrmSlides::imprimir() {
    gerarDoc("print");
}

void CfrmSlides::visualizar() {
    gerarDoc("preview");
}

void CfrmSlides::gerarPDF() {
    gerarDoc("pdf");
}

void CfrmSlides::gerarDoc(const char* tipo) {
    QString nome;
    CVolumeCTR* estudo = estudoExportacao(&nome);
    if (!estudo) return;
    const QString pasta = estudo->pastaCaso;
    const Leitura lida(estudo, nome);
    const CRelatoriosPST& catalogo = *lida.catalogo;
    const CSlidePST& apresentacao = lida.apresentacao;

    QByteArray saida;
    const auto linha = [&saida](const QString& t) { saida += t.toUtf8() + "\r\n"; };
    linha(QStringLiteral("<?xml version='1.0' standalone='yes'?>"));
    linha(QStringLiteral("<paciente>"));
    for (const Slide* slide : apresentacao.lista) {
        linha(QStringLiteral("<slide>"));
        linha(QStringLiteral("<titulo>"));
        linha(escaparLinha(texto(slide->titulo, sizeof slide->titulo)));
        linha(QStringLiteral("</titulo>"));
        for (const ImagemSlide* detalhe : slide->imagens) {
            const QString titulo = texto(detalhe->titulo, sizeof detalhe->titulo);
            linha(QStringLiteral("<imagem>"));
            linha(QStringLiteral("<titulo>"));
            linha(escaparLinha(titulo));
            linha(QStringLiteral("</titulo>"));
            Avaliacao a(catalogo, detalhe->idRel);
            if (a.registro->tipo == kTipoGrafico) {
                const QString captura = QStringLiteral("%0/%1.jpg").arg(pasta).arg(a.registro->id);
                if (m_ui.chkGerarNovamente->isChecked()) {
                    estudo->aplicarRelatorio(a.registro, true);
                    CConfiguracaoGlobal::criarPasta(pasta);
                    if (!estudo->capturarImagem3d(captura, 0, 2, false))
                        gravarLog(QStringLiteral("[OzraDxViewer] captura nao gravada: %1").arg(captura));
                }
                linha(QStringLiteral("<caminho>"));
                linha(escaparLinha(captura));
                linha(QStringLiteral("</caminho>"));
                linha(QStringLiteral("<tabela>"));
                linha(QStringLiteral("</tabela>"));
            } else {
                // The title's ";"-separated headings choose the column count.
                const int colunas = titulo.split(QLatin1Char(';')).size();
                QString tabela = tabelaFatores(estudo, a.registro, colunas, true);
                tabela.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
                linha(QStringLiteral("<caminho>"));
                linha(QStringLiteral("</caminho>"));
                linha(QStringLiteral("<tabela>"));
                linha(escaparLinha(tabela));
                linha(QStringLiteral("</tabela>"));
            }
            linha(QStringLiteral("</imagem>"));
        }
        linha(QStringLiteral("</slide>"));
    }
    linha(QStringLiteral("</paciente>"));
    if (!gravarDescricao(pasta, pasta + QStringLiteral("/Relatorio.xml"), saida)) return;
    gravarPaciente();
    const QString kind = QLatin1String(tipo);
    if (kind == QLatin1String("pdf") && m_ui.chkGerarJson->isChecked()) {
        const QString ia = pasta + QStringLiteral("/RelatorioIA.xml");
        QFile::remove(ia);
        if (!gravarDescricao(pasta, ia, saida)) return;
    }
    iniciarExportador(kind, estudo, true);
}

void CfrmSlides::gerarPPT() {
    QString nome;
    CVolumeCTR* estudo = estudoExportacao(&nome);
    if (!estudo) return;
    prepararVistasCaptura(estudo);
    const QString pasta = estudo->pastaCaso;
    const Leitura lida(estudo, nome);
    const CRelatoriosPST& catalogo = *lida.catalogo;
    const CSlidePST& entrada = lida.apresentacao;
    CSlidePST saida;
    std::vector<std::unique_ptr<Slide>> slidesSaida;
    std::vector<std::unique_ptr<ImagemSlide>> detalhesSaida;

    QByteArray xmlBytes;
    QXmlStreamWriter xml(&xmlBytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Apresentacao"));
    for (const Slide* slide : entrada.lista) {
        const QString tituloSlide = texto(slide->titulo, sizeof slide->titulo);
        const bool slideVideo = tituloSlide == QString::fromUtf8(
                                                   "V\xc3\xad"
                                                   "deo");
        slidesSaida.push_back(std::make_unique<Slide>());
        Slide* novo = slidesSaida.back().get();
        novo->id = slide->id;
        std::memcpy(novo->titulo, slide->titulo, sizeof novo->titulo);
        novo->sobreposicoes = slide->sobreposicoes;
        novo->marcas = slide->marcas;
        novo->curvas = slide->curvas;
        xml.writeStartElement(QStringLiteral("Slide"));
        xml.writeTextElement(QStringLiteral("titulo"), tituloSlide);
        xml.writeStartElement(QStringLiteral("ImagemSlides"));
        for (const ImagemSlide* detalhe : slide->imagens) {
            detalhesSaida.push_back(std::make_unique<ImagemSlide>(*detalhe));
            ImagemSlide* copia = detalhesSaida.back().get();
            novo->imagens << copia;
            Avaliacao a(catalogo, detalhe->idRel);
            const QString caminhoDetalhe = texto(detalhe->caminho, sizeof detalhe->caminho);
            const int tipo = detalhe->idRel == 0 && !caminhoDetalhe.isEmpty() ? kTipoImagemAvulsa : a.registro->tipo;
            xml.writeStartElement(QStringLiteral("ImagemSlide"));
            xml.writeTextElement(QStringLiteral("titulo"), texto(detalhe->titulo, sizeof detalhe->titulo));
            if (tipo == kTipoImagemAvulsa) {
                // The picture must stay inside the case folder once joined.
                const QString junto = QStringLiteral("%0/%1").arg(pasta, caminhoDetalhe);
                const bool dentro = ozra::plataforma::caminhoDentroDe(pasta, junto);
                if (!dentro)
                    gravarLog(QStringLiteral("[OzraDxViewer] imagem fora da pasta do caso: %1").arg(caminhoDetalhe));
                xml.writeTextElement(QStringLiteral("caminho"), dentro ? junto : QString());
            } else if (tipo == kTipoGrafico) {
                QString caminho;
                if (slideVideo) {
                    caminho = pasta + QStringLiteral("/video.avi");
                } else {
                    if (m_ui.chkGerarNovamente->isChecked()) {
                        IEventListener* ouvinte = configuracaoGlobal()->ouvinte;
                        serieCapturasAvaliacao(estudo, a.registro, [ouvinte](int vista) {
                            if (ouvinte) ouvinte->objetoSelecionado(4, vista);
                        });
                    }
                    caminho = QStringLiteral("%0/%1.jpg").arg(pasta).arg(a.registro->id);
                }
                // A path too long for the companion's field is stored empty
                // there (a cut path would name another file); the XML keeps it.
                if (!copiarCampo(copia->caminho, sizeof copia->caminho, caminho))
                    gravarLog(QStringLiteral("[OzraDxViewer] caminho longo demais para o campo: %1").arg(caminho));
                xml.writeTextElement(QStringLiteral("caminho"), caminho);
                xml.writeTextElement(QStringLiteral("tabela"), QString());
            } else {
                const QString tabela = tabelaFatores(estudo, a.registro, 2, false);
                QString guardada = tabela.size() > kTabelaInteira ? tabela.left(kCorteTabela) : tabela;
                guardada = cortarBytes(guardada, static_cast<int>(sizeof copia->tabela) - 1);
                copiarCampo(copia->tabela, sizeof copia->tabela, guardada);
                xml.writeTextElement(QStringLiteral("caminho"), QString());
                xml.writeTextElement(QStringLiteral("tabela"), tabela);
            }
            xml.writeTextElement(QStringLiteral("x"), QString::number(detalhe->ponto.x, 'g', 6));
            xml.writeTextElement(QStringLiteral("y"), QString::number(detalhe->ponto.y, 'g', 6));
            xml.writeTextElement(QStringLiteral("w"), QString::number(detalhe->largura));
            xml.writeTextElement(QStringLiteral("h"), QString::number(detalhe->altura));
            xml.writeTextElement(QStringLiteral("posicaoTabela"), QString::number(detalhe->posicaoTabela));
            xml.writeTextElement(QStringLiteral("idRel"),
                                 QString::number(tipo == kTipoImagemAvulsa ? 0 : a.registro->id));
            xml.writeEndElement();
        }
        saida.lista << novo;
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (!gravarDescricao(pasta, pasta + QStringLiteral("/Apresentacao.xml"), xmlBytes)) return;
    if (!saida.salvarSlides(pasta + QStringLiteral("/Apresentacao"), false)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Apresentacao.sld nao gravado em %1").arg(pasta));
        mostrarAviso(CInteracaoUsuario::Icone::Critico,
                     textoIdioma(QStringLiteral("Não foi possível gravar a apresentação em %1."),
                                 QStringLiteral("Could not write the presentation in %1."))
                         .arg(pasta));
        return;
    }
    gravarPaciente();
    iniciarExportador(QStringLiteral("ppt"), estudo, false);
}

void CfrmSlides::gerarVideo() {
    QString nome;
    CVolumeCTR* estudo = estudoExportacao(&nome);
    if (!estudo) return;
    const Leitura lida(estudo, nome);
    const CRelatoriosPST& catalogo = *lida.catalogo;
    const CSlidePST& apresentacao = lida.apresentacao;
    CConfiguracaoGlobal::criarPasta(estudo->pastaCaso);
    estudo->limparFiltrosVideo();
    estudo->limparRelatoriosVideo();
    for (const Slide* slide : apresentacao.lista) {
        for (const ImagemSlide* detalhe : slide->imagens) {
            // Only catalogue records: the recorder keeps the pointers.
            CRelatorios* r = catalogo.buscarPorId(detalhe->idRel);
            if (!catalogo.lista.contains(r)) continue;
            if (r->tipo == kTipoGrafico) estudo->adicionarRelatorioVideo(r);
        }
    }
    const QByteArray arquivo = QFile::encodeName(estudo->pastaCaso + QStringLiteral("/video.avi"));
    if (!estudo->gravarVideo(arquivo.constData(), 20, 92, 0, 180))
        gravarLog(QStringLiteral("[OzraDxViewer] video nao gravado: %1").arg(QFile::decodeName(arquivo)));
}

void CfrmSlides::gerarViewer() {
    QString nome;
    CVolumeCTR* estudo = estudoExportacao(&nome);
    if (!estudo || !estudo->dados) return;
    const bool semPerguntaAntes = estudo->cortes && estudo->cortes->faseSemEstado;
    if (estudo->cortes) estudo->cortes->faseSemEstado = true;
    CPlanoTratamento* plano = estudo->dados->fases();
    CFases* pai = plano ? buscarPorIdLista(plano->fases, kFaseLaudo) : nullptr;
    estudo->adicionarFase(nome, pai);
    const Leitura lida(estudo, nome);
    const CRelatoriosPST& catalogo = *lida.catalogo;
    const CSlidePST& apresentacao = lida.apresentacao;
    for (const Slide* slide : apresentacao.lista) {
        for (int i = 0; i < slide->imagens.size(); ++i) {
            const ImagemSlide* detalhe = slide->imagens.at(i);
            Avaliacao a(catalogo, detalhe->idRel);
            if (a.registro->tipo != kTipoGrafico) continue;
            const QString tituloDetalhe = texto(detalhe->titulo, sizeof detalhe->titulo);
            QString fase = (i == 0 ? texto(slide->titulo, sizeof slide->titulo) : QString()) + tituloDetalhe;
            // The name without the catalogue's leading marker, as the
            // window's own viewer phases have it.
            if (tituloDetalhe.isEmpty()) fase += a.registro->textoNome().remove(QChar(0x0001));
            estudo->adicionarFase(fase, pai);
            if (!plano) continue;
            const std::int32_t ultima = maiorId(plano->fases);
            if (CFases* f = buscarPorIdLista(plano->fases, ultima)) {
                f->tipoElemento = 1;
                f->elemento = a.registro->id;
            }
        }
    }
    if (estudo->cortes) estudo->cortes->faseSemEstado = semPerguntaAntes;
    if (IEventListener* ouvinte = configuracaoGlobal()->ouvinte)
        ouvinte->showMessage(textoIdioma(QStringLiteral("Gerado!"), QStringLiteral("Generated!")),
                             QStringLiteral("ltrGerado"), QString());
}

// The pane's captures: the plain and high-resolution saves, the print, the
// cross-section video, the page-by-page saves of the cross-section series
// and of the panes linked to it, the SD_/SR_ copies of the axial and
// panoramic panes, and the window capture. Every picture lands in the
// study's picture folder under a free name built from the prefix and the
// pane's tags, with its capture state file beside it; the views end as they
// started.
#include "mainwindow/ui/CFormBuilder.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/MotivoGravacao.h"
#include "app/PerfilDisplay.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/LinhaEstado.h"
#include "mainwindow/ui/PaginasRelatorio.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/GravacaoEstadoCaptura.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {
constexpr int kTipoImpressao = 1;
constexpr int kTipoNormal = 2;
constexpr int kTipoAlta = 4;
/// Past this number a name is not looked for any further (a folder that
/// answers every name as taken).
constexpr int kMaiorNumero = 99999;

const QString& nomeImprimir() {
    static const QString n = QStringLiteral("imprimir");
    return n;
}

/// Outside text (the typed prefix, a combo text) as one file name part;
/// nothing for an empty text.
QString parteSegura(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? QString() : ozra::plataforma::nomeArquivoSeguro(t);
}

QString textoCombo(const QComboBox* c) {
    return c ? c->currentText() : QString();
}

/// The first number from `numero` on whose names are all free; it stays
/// where it is when none is below the limit.
int numeroLivre(int numero, const std::function<QStringList(int)>& nomes) {
    for (int n = std::max(1, numero); n <= kMaiorNumero; ++n) {
        bool livre = true;
        for (const QString& c : nomes(n)) livre = livre && !QFileInfo::exists(c);
        if (livre) return n;
    }
    return numero;
}

/// The overlays' annotation file of the capture that renders (they append
/// to it while the display profile keeps annotations apart).
QString arquivoAnotacoes() {
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("c:/temp/dispSaida.txt"));
}

void descartarAnotacoes() {
    const QString a = arquivoAnotacoes();
    if (QFileInfo::exists(a)) QFile::remove(a);
}

/// The annotations of the picture just written beside it (its name +
/// ".dx", only when that is free), then the temporary file goes.
void copiarAnotacoes(const QString& imagem) {
    const QString a = arquivoAnotacoes();
    if (!QFileInfo::exists(a)) return;
    const QString dx = imagem + QStringLiteral(".dx");
    if (!QFileInfo::exists(dx)) QFile::copy(a, dx);
    QFile::remove(a);
}

/// The pane's name tags of a capture: layout, slice size and spacing, and
/// how many pages it spans.
struct TagsCaptura {
    QString layout, tamanho, passo;
    int paginas = 1;
    QString juntas() const { return layout + tamanho + passo; }
};

/// "_OB" and the current oblique's index when the setting asks for it.
QString tagObliquo(const CVolumeCTR& estudo) {
    if (configuracaoGlobal()->obliquoNoArquivo != 1) return {};
    return QStringLiteral("_OB%1").arg(estudo.cortes ? estudo.cortes->indicePosicao : 0);
}

/// The page walk of the panoramic controller: where its pages stood, put
/// back (and the cut page rebuilt and drawn) when the walk ends.
class PasseioPaginas {
public:
    explicit PasseioPaginas(PanControle* pan) : m_pan(pan) {
        if (m_pan) m_guardado = m_pan->estadoPaginas();
    }
    ~PasseioPaginas() {
        if (!m_pan) return;
        m_pan->restaurarPaginas(m_guardado);
        atualizarCurvaPan(m_pan, false);
    }
    PasseioPaginas(const PasseioPaginas&) = delete;
    PasseioPaginas& operator=(const PasseioPaginas&) = delete;

private:
    PanControle* m_pan;
    PanControle::EstadoPaginas m_guardado;
};

}  // namespace

QString CFormBuilder::nomePagina(const QString& caminho, int pagina) {
    // The rule the report pages and the joined capture's page count use.
    return nomeArquivoPagina(caminho, pagina);
}

QString CFormBuilder::nomePaginaVinculada(const QString& pasta, const QString& prefixo, const QString& tag, int pagina,
                                          int numero) {
    return QStringLiteral("%0/%1_1x1_%2_1_Pg%3_%4.jpg").arg(pasta, prefixo, tag).arg(pagina).arg(numero);
}

bool CFormBuilder::configCortesCaptura(ConfigCortesCaptura& c) const {
    if (!cmbCortesEspessura || !cmbTamanhos || !cmbCortesRelacao || !cmbPasso || !cmbTipos || !spnPaginas) return false;
    c.presente = true;
    c.espessura = cmbCortesEspessura->value();
    c.tamanho = valorCombo(cmbTamanhos);
    c.relacao = cmbCortesRelacao->currentText();
    c.passo = cmbPasso->value();
    c.tipo = cmbTipos->currentIndex();
    c.paginas = spnPaginas->value();
    return true;
}

void CFormBuilder::avisarNaoGravada(const QString& caminho) const {
    CVolumeCTR* estudo = estudoAtual();
    const QString motivo = motivoFalhaGravacao(caminho);
    gravarLog(QStringLiteral("[OzraDxViewer] Captura nao gravada: %1 %2").arg(caminho, motivo));
    if (!estudo || !estudo->listener) return;
    estudo->listener->showMessage(
        textoIdioma(QStringLiteral("A imagem não foi gravada: %0"), QStringLiteral("The picture was not saved: %0")),
        QStringLiteral("msg.capturanaogravada"),
        QDir::toNativeSeparators(caminho) + (motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo));
}

namespace {

/// The status line's words for the pictures a capture wrote: the file, or
/// how many went into which folder.
QString textoCapturasGravadas(const QStringList& arquivos) {
    if (arquivos.size() == 1)
        return textoIdioma(QStringLiteral("Imagem gravada em %1"), QStringLiteral("Picture saved in %1"))
            .arg(QDir::toNativeSeparators(arquivos.first()));
    return textoIdioma(QStringLiteral("%1 imagens gravadas em %2"), QStringLiteral("%1 pictures saved in %2"))
        .arg(arquivos.size())
        .arg(QDir::toNativeSeparators(QFileInfo(arquivos.first()).absolutePath()));
}

}  // namespace

void CFormBuilder::salvar(bool janela, bool semRecortar, QString quid) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || m_lado == kLadoGaleria) return;
    const QString origem = sender() ? sender()->objectName() : QString();
    const bool hd = origem == QLatin1String("btnSalvarHD"), impressao = origem == QLatin1String("btnImprimir"),
               video = origem == QLatin1String("btnSalvaVideo");
    const bool capturaJanela = !hd && !impressao && !video && (janela || origem == QLatin1String("btnPrintScreen"));
    // The window capture draws the pane itself, once, as it is to be taken.
    if (!capturaJanela) renderJan();
    // A slice pane saved while another one slices the 3D view would come
    // out cut.
    if (ladoCortePrincipal(m_lado) && !janela && estudo->fatiaRecorte != 0 && estudo->fatiaRecorte != m_lado) {
        if (estudo->listener)
            estudo->listener->showMessage(textoIdioma(QStringLiteral("No Modo fatiado a imagem pode sair cortada"),
                                                      QStringLiteral("Using sliced mode the image could be cropped!")),
                                          QStringLiteral("ltr.modofatiadocortada"), QString());
        return;
    }
    QDir().mkpath(pastaImagensEstudo(*estudo));
    if (cmbPrefixo) m_prefixo = cmbPrefixo->currentText();
    m_origemCaptura = origem;
    m_capturasGravadas.clear();
    if (hd) {
        salvarCaptura(m_prefixo, m_lado, kTipoAlta);
    } else if (impressao) {
        salvarCaptura(nomeImprimir(), m_lado, kTipoImpressao);
    } else if (video) {
        // The cross-section renderer's window of a 1 x 1 grid is not built:
        // the video is the cross-section pane's.
        salvarCaptura(QStringLiteral("video"), m_lado, kTipoAlta);
    } else if (capturaJanela) {
        printScreen(origem == QLatin1String("btnPrintScreen"), semRecortar, quid);
    } else {
        salvarCaptura(m_prefixo, m_lado, kTipoNormal);
    }
    m_origemCaptura.clear();
    if (!m_capturasGravadas.isEmpty())
        mostrarNaLinhaEstado(janelaPrincipal(), textoCapturasGravadas(m_capturasGravadas));
    m_capturasGravadas.clear();
    if (auto* j = qobject_cast<QUZ3dView*>(janelaPrincipal())) j->tocarSomCamera();
}

void CFormBuilder::salvarCaptura(const QString& nome, int lado, int tipo) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo) return;
    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);

    TagsCaptura t;
    if (ladoCortePrincipal(lado)) {
        t.layout = QStringLiteral("_1x1");
        t.tamanho = QLatin1Char('_') + parteSegura(valorCombo(cmbTamanhos));
        t.passo = QStringLiteral("_1");
    } else if (lado == kLadoPan || lado == kLadoPan2) {
        t.layout = QStringLiteral("_1x1");
        t.tamanho = QLatin1Char('_') + parteSegura(textoCombo(cmbAlturaPan));
        t.passo = QStringLiteral("_1");
    } else if (lado == kLadoCortes) {
        t.layout = QLatin1Char('_') + parteSegura(textoCombo(cmbCortesRelacao));
        t.tamanho = QLatin1Char('_') + parteSegura(valorCombo(cmbTamanhos));
        t.passo = QLatin1Char('_') + QString::number(cmbPasso ? cmbPasso->value() : 1.0, 'g', 6);
        t.paginas = spnPaginas ? static_cast<int>(spnPaginas->value()) : 1;
        if (t.paginas <= 0) {
            avisoTraduzido(textoIdioma(QStringLiteral("A quantidade de páginas não pode estar com valor zerado!"),
                                       QStringLiteral("Page count zero is not allowed")),
                           QStringLiteral("ltr.paginazerada"), QString());
            return;
        }
    }
    if (salvarPaginasVinculadas(nome, lado, tipo)) return;

    const bool imprimir = nome == nomeImprimir();
    const bool video = nome == QLatin1String("video");
    const bool varias = lado == kLadoCortes && t.paginas > 1;
    const bool copias = (lado == kLadoAxial || lado == kLadoPan) && configuracaoGlobal()->salvarSR_DV;
    const bool mip = lado == kLadoPan && cmbPan && cmbPan->currentIndex() == 1;
    const QString prefixo = parteSegura(nome);
    const QString base = prefixo + t.juntas();
    PanControle* pan = estudo->panControle;
    // Pages step the panoramic controller's cut page; it comes back after.
    std::unique_ptr<PasseioPaginas> passeio;
    if (varias && pan) passeio = std::make_unique<PasseioPaginas>(pan);

    int numero = 1, escritas = 0;
    QString entradaPlano;
    for (int i = 0; i < t.paginas; ++i) {
        const QString pagina = varias ? QStringLiteral("_Pg%1").arg(i + 1) : QString();
        const QString obliquo = tagObliquo(*estudo);
        const auto principal = [&](int n) {
            if (video) return QStringLiteral("%0/%1%2_%3.avi").arg(pasta, QStringLiteral("video"), t.juntas()).arg(n);
            return QStringLiteral("%0/%1%2_%3.jpg").arg(pasta, base + pagina, obliquo).arg(n);
        };
        const auto copia = [&](const char* marca, int n) {
            if (mip)
                return QStringLiteral("%0/%1%2_%3MIP.jpg")
                    .arg(pasta, QLatin1String(marca), base + pagina)
                    .arg(estudo->cortes ? estudo->cortes->indicePosicao : 0);
            return QStringLiteral("%0/%1_%2.jpg").arg(pasta, QLatin1String(marca) + base + pagina).arg(n);
        };
        const bool comCopias = copias && i == 0;
        // The copies share the main picture's number: it is free for all of
        // them, so that no earlier copy is written over.
        numero = numeroLivre(numero, [&](int n) {
            QStringList nomes{principal(n)};
            if (comCopias && !mip) nomes << copia("SD_", n) << copia("SR_", n);
            return nomes;
        });
        const QString caminho = principal(numero);
        if (imprimir) {
            estudo->capturarImagem3d(nomeImprimir(), lado, kTipoImpressao, false);
        } else {
            descartarAnotacoes();
            const bool escrito = estudo->capturarImagem3d(caminho, lado, tipo, false);
            if (!escrito) {
                avisarNaoGravada(caminho);
            } else if (QFileInfo(caminho).isFile()) {
                ConfigCortesCaptura cortes;
                gravarEstadoCaptura(estudo, caminho, lado,
                                    lado == kLadoCortes && configCortesCaptura(cortes) ? &cortes : nullptr);
                copiarAnotacoes(caminho);
                if (escritas == 0) ultimaCaptura = caminho;
                ++escritas;
                m_capturasGravadas << caminho;
                entradaPlano = base + pagina + obliquo + QStringLiteral(".jpg");
            }
        }
        if (comCopias && estudo->perfilDisplay) {
            PerfilDisplay& p = *estudo->perfilDisplay;
            const bool regua = p.regua, referencia = p.referencia, selecao = p.selecao;
            p.referencia = p.selecao = false;
            estudo->capturarImagem3d(copia("SD_", numero), lado, tipo, false);
            p.regua = false;
            estudo->capturarImagem3d(copia("SR_", numero), lado, tipo, false);
            p.regua = regua;
            p.referencia = referencia;
            p.selecao = selecao;
            descartarAnotacoes();
        }
        if (varias && pan && i + 1 < t.paginas) {
            pan->avancarPagina(1);
            atualizarCurvaPan(pan, false);
        }
    }
    passeio.reset();
    // A save from a button enters the plan, the current phase kept.
    if (!m_origemCaptura.isEmpty() && estudo->tipoEstudo == kEstudoVolume && escritas > 0) {
        CFases* atual = estudo->faseAtual;
        estudo->adicionarFaseCaptura(entradaPlano);
        estudo->faseAtual = atual;
    }
}

bool CFormBuilder::salvarPaginasVinculadas(const QString& nome, int lado, int tipo) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || !m_cortes || !m_cortes->spnPaginas || (lado != kLadoAxial && lado != kLadoPan)) return false;
    if (nome == QLatin1String("video") || nome == nomeImprimir()) return false;
    PanControle* pan = estudo->panControle;
    if (!pan) return false;
    if (lado == kLadoAxial && (!estudo->cortes || !estudo->cortes->axial)) return false;
    const int paginas = static_cast<int>(std::lround(m_cortes->spnPaginas->value()));
    if (paginas < 2) return false;

    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    const QComboBox* fonte = lado == kLadoPan ? cmbAlturaPan : cmbTamanhos;
    const QString tag = fonte ? parteSegura(fonte->currentText()) : QStringLiteral("50");
    const QString prefixo = parteSegura(nome);
    const int numero =
        numeroLivre(1, [&](int n) { return QStringList{nomePaginaVinculada(pasta, prefixo, tag, 1, n)}; });
    {
        PasseioPaginas passeio(pan);
        pan->setMultiplicador(1);
        for (int p = 1; p <= paginas; ++p) {
            if (p > 1) {
                pan->avancarPagina(1);
                if (lado == kLadoAxial) atualizarCurvaPan(pan, false);
            }
            pan->desenharLinhasCorte(false);
            renderizarPan(pan);
            const QString caminho = nomePaginaVinculada(pasta, prefixo, tag, p, numero);
            descartarAnotacoes();
            if (!estudo->capturarImagem3d(caminho, lado, tipo, false)) {
                avisarNaoGravada(caminho);
                continue;
            }
            gravarEstadoCaptura(estudo, caminho, lado);
            copiarAnotacoes(caminho);
            if (p == 1) ultimaCaptura = caminho;
            m_capturasGravadas << caminho;
        }
    }
    pan->desenharLinhasCorte(true);
    renderizarPan(pan);
    return true;
}

void CFormBuilder::printScreen(bool blnAddGaleria, bool semRecortar, QString quid) {
    CVolumeCTR* estudo = estudoAtual();
    if (!estudo || m_lado == kLadoGaleria || !estudo->volume3d) return;
    // The window and renderer of the pane: the 3D view's, the panoramic
    // controller's in the panoramic pane, the slice view's otherwise.
    PanControle* pan = estudo->panControle;
    vtkRenderer* renderizador = nullptr;
    vtkRenderWindow* janela = nullptr;
    if (m_lado == kLado3d) {
        renderizador = estudo->volume3d->renderizador;
        janela = estudo->volume3d->janela;
    } else if (m_lado == kLadoPan && pan && pan->getRendererPan()) {
        renderizador = pan->getRendererPan();
        janela = m_renderWindow;
    } else if (estudo->cortes) {
        CCorte2d* c = m_lado == kLadoNenhum ? estudo->cortes->corteLado9 : estudo->cortes->buscarCorte(m_lado);
        if (c) {
            renderizador = c->renderer;
            janela = c->janela;
        }
    }
    if (!renderizador || !janela) return;

    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    QString tags = parteSegura(quid + m_prefixo);
    if (ladoCortePrincipal(m_lado))
        tags += QStringLiteral("_1x1_") + parteSegura(valorCombo(cmbTamanhos)) + QStringLiteral("_1");
    const int numero =
        numeroLivre(1, [&](int n) { return QStringList{QStringLiteral("%1/%2_%3.jpg").arg(pasta, tags).arg(n)}; });
    const QString caminho = QStringLiteral("%1/%2_%3.jpg").arg(pasta, tags).arg(numero);
    ultimaCaptura = caminho;

    // The reference lines' grab circles and the panoramic's cut lines stay
    // out of the picture; what was changed for it comes back after.
    const int alcas = ocultarAlcasOverlay();
    setOcultarAlcasOverlay(1);
    const bool linhas = m_lado == kLadoPan && pan;
    if (linhas) pan->desenharLinhasCorte(false);
    // The pane at its widget's size: the capture's grab draws it, once, as
    // it is to be taken.
    ajustarJanela();

    const auto capturar = [&](const QString& arquivo, bool galeria, CFormBuilder* construtor) {
        if (!estudo->volume3d->capturarJanela(arquivo, m_lado, renderizador, janela, 96, galeria, semRecortar) ||
            !QFileInfo(arquivo).isFile()) {
            avisarNaoGravada(arquivo);
            return;
        }
        ConfigCortesCaptura cortes;
        gravarEstadoCaptura(estudo, arquivo, m_lado,
                            construtor && construtor->configCortesCaptura(cortes) ? &cortes : nullptr);
        m_capturasGravadas << arquivo;
    };
    // The pages the panoramic controller shows at once, one file each.
    const int paginas = (m_lado == kLadoPan || m_lado == kLadoCortes) && pan ? pan->multiplicador : 1;
    if (paginas > 1) {
        {
            PasseioPaginas passeio(pan);
            pan->setMultiplicador(1);
            for (int p = 1; p <= paginas; ++p) {
                if (p > 1) pan->avancarPagina(1);
                atualizarCurvaPan(pan, false);
                if (linhas) pan->desenharLinhasCorte(false);
                capturar(nomePagina(caminho, p), blnAddGaleria && p == 1, m_lado == kLadoCortes ? this : nullptr);
            }
        }
        ultimaCaptura = nomePagina(caminho, 1);
    } else {
        capturar(caminho, blnAddGaleria, this);
    }

    if (linhas) pan->desenharLinhasCorte(true);
    setOcultarAlcasOverlay(alcas);
    if (linhas || alcas != 1 || paginas > 1) janela->Render();
}

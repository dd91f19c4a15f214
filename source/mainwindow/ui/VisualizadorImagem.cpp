// The gallery's picture viewer and reopening a capture: a captured
// picture's state file puts the open study's views back as they were when
// it was taken. The state file may come from elsewhere (a report, a copied
// case): it is read only as a regular file and only as much as one record,
// and every value is checked before it reaches a view or a control.
#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/ReaberturaCaptura.h"
#include "panels/CPanWidget.h"
#include "platform/NomesSeguros.h"
#include "stores/CAtor.h"
#include "stores/CListaCortes.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Formats an address for the log; a null pointer gives 0x0, which tells a first opening of the
// viewer from a reuse.
QString hex(const void* p) {
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

// Case is ignored, so "OSSO.F3D" passes as well as "osso.f3d".
bool temExtensaoFiltro(const QString& nome) {
    return nome.endsWith(QLatin1String(".f3d"), Qt::CaseInsensitive) ||
           nome.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive);
}

/// A real inside the range of `caixa` (a spin box the value is meant for).
bool cabeEm(double v, const QDoubleSpinBox* caixa) {
    // Both ends of the range are allowed. A missing box refuses the value, so callers need no null
    // test of their own for it.
    return caixa && std::isfinite(v) && v >= caixa->minimum() && v <= caixa->maximum();
}

/// A size of two integers joined by "x", each 1 to `maximo`.
bool tamanhoValido(const QString& texto, int maximo) {
    // "120x80" gives two parts and passes; "120" gives one and "1x2x3" three, so both are refused.
    // Blanks around a number are allowed, but the separator has to be a lower-case "x".
    const QStringList p = texto.split(QLatin1Char('x'));
    if (p.size() != 2) return false;
    for (const QString& n : p) {
        bool ok = false;
        const int v = n.trimmed().toInt(&ok);
        if (!ok || v < 1 || v > maximo) return false;
    }
    return true;
}

/// Selects the item of `combo` whose data or text is `texto`, appending it
/// first when there is none; signals blocked.
void escolherOuAcrescentar(QComboBox* combo, const QString& texto) {
    // The blocker lives until the return, so no change handler runs for the new item or the new
    // index; the caller has to apply the choice itself.
    const QSignalBlocker b(combo);
    // Data is searched before text because an item may show a label that differs from its value.
    int i = combo->findData(texto);
    if (i < 0) i = combo->findText(texto);
    if (i < 0) {
        combo->addItem(texto);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

/// A number of a tag of the record; nothing when the tag is missing, not a
/// number or not finite.
std::optional<double> numeroTag(const CPosicao& r, const char* chave) {
    bool ok = false;
    const double v = valorDaChave(r, QLatin1String(chave)).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

/// The capture's 3D filter, with the switch and the source pane that let
/// it apply.
struct FiltroReaberto {
    // `nome` can be set while `caminho` is empty: the look-up then knows which file was meant but
    // found none. Such a filter does not apply.
    QString nome, caminho;
    bool aplica() const { return !nome.isEmpty() && !caminho.isEmpty(); }
};

/// The six display switches a reopened capture takes from its record:
/// ruler, border, guides, references, oblique curve, millimetre ruler.
constexpr bool PerfilDisplay::*kChavesReabertura[] = {&PerfilDisplay::regua,    &PerfilDisplay::borda,
                                                      &PerfilDisplay::guias,    &PerfilDisplay::referencia,
                                                      &PerfilDisplay::curvaObq, &PerfilDisplay::reguaMM};

}  // namespace

// --- the filter look-up and the element count --------------------------------------

void resolverArquivoFiltro3d(const QString& texto, const QString& pastaCaso, QString& nome, QString& caminho) {
    // Both results are cleared first, so each early return leaves a defined answer: both empty for
    // a refused text, a name alone for a file not found, both filled for a file that can be
    // loaded.
    nome.clear();
    caminho.clear();
    const QString t = texto.trimmed();
    if (t.isEmpty()) return;
    if (QDir::isAbsolutePath(t)) {
        // A path from elsewhere: only a filter file, never a device or a
        // file too large for one.
        const QFileInfo info(t);
        if (!info.isFile() || !temExtensaoFiltro(t) || info.size() > kTamanhoMaximoFiltro3d) return;
        nome = info.fileName();
        caminho = info.absoluteFilePath();
        return;
    }
    // From here on the text is a bare name to be joined to a folder, so it has to pass as a file
    // name before any path is built from it.
    if (!ozra::plataforma::ehNomeArquivoSeguro(t)) return;
    if (t.startsWith(QLatin1String("fltPac"), Qt::CaseInsensitive)) {
        // The patient filter the capture saved beside the case.
        nome = t.contains(QLatin1Char('.')) ? t : t + QStringLiteral(".f3d");
        if (pastaCaso.isEmpty()) return;
        const QString arquivo = QDir(pastaCaso).filePath(nome);
        if (QFileInfo(arquivo).isFile()) caminho = QFileInfo(arquivo).absoluteFilePath();
        return;
    }
    // A name without a dot is tried with both extensions: "osso" looks for "osso.flt" and then
    // "osso.f3d", and the first one that exists wins.
    const QStringList candidatos = t.contains(QLatin1Char('.'))
                                       ? QStringList{t}
                                       : QStringList{t + QStringLiteral(".flt"), t + QStringLiteral(".f3d")};
    for (const QString& c : candidatos) {
        const QString arquivo = caminhoDados(QStringLiteral("filtros/") + c);
        if (QFileInfo(arquivo).isFile()) {
            nome = c;
            caminho = QFileInfo(arquivo).absoluteFilePath();
            return;
        }
    }
    // Nothing was found, so only the first candidate's name is returned; the empty path keeps the
    // filter from applying.
    nome = candidatos.first();
}

// Returns -1 when there is no study or no element list, so the log can tell that from a list with
// no element of this side, which gives 0.
int contarElementosLado(const CVolumeCTR* estudo, int lado) {
    if (!estudo || !estudo->elementos) return -1;
    int n = 0;
    for (const CAtor* a : estudo->elementos->elementos)
        if (a && a->lado == lado) ++n;
    return n;
}

// --- the gallery viewer -----------------------------------------------------------------

void QUZ3dView::abrirImageViewer(QString path) {
    // The study may be null here. The viewer still opens and shows the picture's window, so each
    // later use of `estudo` tests it again.
    CVolumeCTR* estudo = this->estudo();
    const QFileInfo info(path);
    const QString caminho = info.absoluteFilePath().isEmpty() ? path : info.absoluteFilePath();
    // The encoded bytes are logged in hex, so a name with accents that fails to open can be
    // compared byte by byte with the one on disk.
    const QByteArray codificado = QFile::encodeName(caminho);
    registrarLogGaleria(
        QStringLiteral("abrirImageViewer inicio arq=%1 caminho=%2 encoded=%3 existe=%4 tamanho=%5 atores500Antes=%6 "
                       "fmOutras=%7")
            .arg(path, caminho, QString::fromLatin1(codificado.toHex()))
            .arg(info.exists() ? 1 : 0)
            .arg(info.exists() ? info.size() : -1)
            .arg(contarElementosLado(estudo, kLadoGaleria))
            .arg(hex(m_builderGaleria.get())));
    // The picture is added under the name read back from its encoded bytes, while `caminho` keeps
    // the original form for the log and the window title.
    const QString local = QString::fromLocal8Bit(codificado);
    // The builder is made on the first opening and kept in the member; later openings take the
    // else branch and add their picture to the same window.
    if (!m_builderGaleria) {
        registrarLogGaleria(QStringLiteral("abrirImageViewer criando fmOutras"));
        // The host is created without a parent, so until the viewer's window takes it in nothing
        // else would free it.
        auto* host = new QWidget;
        host->setObjectName(QStringLiteral("widOutrasGaleria"));
        host->setStyleSheet(ui->widOutras->styleSheet());
        m_hostGaleria = host;
        m_builderGaleria = std::make_unique<CFormBuilder>();
        m_builderGaleria->definirEstudoJanela(estudoEnquantoViva());
        m_builderGaleria->criarControles(kLado3d, QStringLiteral("outras"), host, false);
        // The viewer's window takes the host in and frees it with itself.
        m_builderGaleria->preparaJanImagens();
        m_builderGaleria->mostrarJanImagens();
        registrarLogGaleria(QStringLiteral("abrirImageViewer addJanelaImagem caminho=%1").arg(caminho));
        m_builderGaleria->addJanelaImagem(local);
        m_builderGaleria->renderJan();
        registrarLogGaleria(QStringLiteral("abrirImageViewer fmOutras criado e preparado"));
    } else {
        registrarLogGaleria(QStringLiteral("abrirImageViewer reutilizando fmOutras atores500AntesOcultar=%1")
                                .arg(contarElementosLado(estudo, kLadoGaleria)));
        if (!estudo || !estudo->elementos) {
            registrarLogGaleria(QStringLiteral("abrirImageViewer reutilizando fmOutras com vctr/atores nulo"));
        } else {
            // Pictures opened earlier left elements under the gallery's id; they are hidden before
            // the new one is added, so that the old picture does not show along with it.
            estudo->elementos->ocultarLado(kLadoGaleria);
            registrarLogGaleria(QStringLiteral("abrirImageViewer chamou ocultarPorLado(500)"));
        }
        registrarLogGaleria(QStringLiteral("abrirImageViewer addJanelaImagem (reuso) caminho=%1").arg(caminho));
        m_builderGaleria->addJanelaImagem(local);
        m_builderGaleria->mostrarJanImagens();
        m_builderGaleria->renderJan();
        registrarLogGaleria(QStringLiteral("abrirImageViewer mostrarJanImagens executado"));
    }
    if (QVTKOpenGLNativeWidget* vtk = m_builderGaleria->janelaVTK()) {
        // Qt writes absolute paths with "/" on every platform, so one separator is enough:
        // "/casos/a/foto.png" gives the title "foto.png". Without a slash the whole text is the
        // title.
        const int barra = caminho.lastIndexOf(QLatin1Char('/'));
        vtk->window()->setWindowTitle(barra > 0 ? caminho.mid(barra + 1) : caminho);
    }
    // The picture just added is the last view of the gallery's id.
    CCorte2d* vista = nullptr;
    // There is no break on a match: a later view of the same id replaces an earlier one, which is
    // how the last is found.
    if (estudo && estudo->cortes)
        for (CCorte2d* c : estudo->cortes->cortesLista)
            if (c && c->idVista == kLadoGaleria) vista = c;
    // Without a study or a slice list `vista` stays null, and only the log entry is written.
    if (vista) {
        vista->resetarCamera();
        vista->ajustarZoom();
        vista->renderizar();
        m_builderGaleria->renderJan();
        registrarLogGaleria(QStringLiteral("abrirImageViewer fim corte500=ok atores500=%1")
                                .arg(contarElementosLado(estudo, kLadoGaleria)));
    } else {
        registrarLogGaleria(QStringLiteral("abrirImageViewer fim corte500=nulo atores500=%1")
                                .arg(contarElementosLado(estudo, kLadoGaleria)));
    }
}

// --- reopening a capture ------------------------------------------------------------------

void QUZ3dView::abrirImagemNoOzraDx(QString imagePath) {
    // Works in two stages. The record is read into `salvo`, the present state is taken into
    // `novo`, the capture's parts are copied over it and the result is restored. After that the
    // pane controls and the pan are set from the record's tags, since these act on the restored
    // state.
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    const QString titulo = QStringLiteral("OzraDx");
    const QString arquivo = localizarEstadoCaptura(imagePath);
    if (arquivo.isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     textoIdioma(QStringLiteral("A imagem selecionada nao possui estado salvo para abrir no OzraDx."),
                                 QStringLiteral("The selected image has no saved state to open in OzraDx.")),
                     titulo);
        return;
    }
    // Values in `salvo` come from the file and are tested one by one where they are used; the
    // record is never restored as a whole.
    CPosicao salvo;
    QString erro;
    if (!carregarPosicao(arquivo, &salvo, &erro)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Estado da captura nao lido: %1").arg(erro));
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     textoIdioma(QStringLiteral("Nao foi possivel carregar o estado salvo desta imagem."),
                                 QStringLiteral("Could not load the saved state of this image.")),
                     titulo);
        return;
    }
    // The side decides which parts of the record count: filter and crop for the 3D pane, the slice
    // settings for the slices pane, the pan settings for the pan pane, and the curve position for
    // both of the last two.
    const int lado = ladoOrigemCaptura(salvo);
    const bool aplicarProporcao = aplicarTagCaptura(salvo, QStringLiteral("APPLY_RATIO"));
    const bool aplicarFiltro = aplicarTagCaptura(salvo, QStringLiteral("APPLY_FILTER3D"));
    const bool aplicarRecorte = aplicarTagCaptura(salvo, QStringLiteral("APPLY_CROP"));
    // The field is a fixed array that may be filled to its last byte with no terminating zero, so
    // the length is bounded by the array's size.
    const QString textoFiltro =
        QString::fromUtf8(salvo.filtro3d, static_cast<int>(qstrnlen(salvo.filtro3d, sizeof salvo.filtro3d))).trimmed();

    // What is applied: the present state, with the capture's parts put in.
    CPosicao novo;
    // Starting from the present state means that a part of the record that is missing or refused
    // leaves the study's own value in place.
    estudo->capturarEstado(&novo);

    // The capture's oblique, by its name among the study's.
    if ((lado == kLadoPan || lado == kLadoCortes) && ui->widPanWidget) {
        // The same bounded read, but as Latin-1. An empty name matches no curve, so a curve
        // without a name is not picked by accident; when two curves share a name the first one in
        // the list is taken.
        const QString obliquo =
            QString::fromLatin1(salvo.obliquo, static_cast<int>(qstrnlen(salvo.obliquo, sizeof salvo.obliquo)))
                .trimmed();
        for (const CListaCortes* p : estudo->posicoes)
            if (p && !obliquo.isEmpty() && nomeCurva(p).trimmed() == obliquo) {
                ui->widPanWidget->trocaObliquo(p->idobq);
                break;
            }
    }

    // Stays empty, and so does not apply, unless the capture is a 3D one that asks for its filter
    // and names one.
    FiltroReaberto filtro;
    if (aplicarFiltro && lado == kLado3d && !textoFiltro.isEmpty())
        resolverArquivoFiltro3d(textoFiltro, this->estudo() ? this->estudo()->pastaCaso : QString(), filtro.nome,
                                filtro.caminho);
    // The present filter is wiped from the state before the capture's is put in, so a capture
    // without a usable filter reopens with none. The zeros also end the name copied in below.
    std::memset(novo.filtro3d, 0, sizeof novo.filtro3d);
    std::memset(novo.preenchimento50, 0, sizeof novo.preenchimento50);
    novo.qualidade3d = 0;
    if (filtro.aplica()) {
        QByteArray b = filtro.nome.toUtf8();
        // At most the field's size less one byte is copied, which keeps a zero at the end. If the
        // cut falls inside a UTF-8 character it moves back to that character's start: between the
        // bytes C3 A3 of "ã", A3 & C0 is 80, so `fim` steps back to C3 and the whole letter is
        // left out. A name that fits skips the loop.
        int fim = std::min(b.size(), static_cast<int>(sizeof novo.filtro3d) - 1);
        while (fim > 0 && fim < b.size() && (static_cast<unsigned char>(b[fim]) & 0xC0) == 0x80) --fim;
        std::memcpy(novo.filtro3d, b.constData(), static_cast<std::size_t>(fim));
    }

    // The crop of the 3D capture, when its box is sound and lies in the
    // study.
    if (lado == kLado3d && aplicarRecorte) {
        // The values are laid out as minimum and maximum for x, y and z, the same order as
        // `limites`, so one index serves both arrays.
        const double caixa[6] = {salvo.Cropx1, salvo.Cropx2, salvo.Cropy1, salvo.Cropy2, salvo.Cropz1, salvo.Cropz2};
        bool valida = true;
        for (int i = 0; i < 6; ++i) {
            // `i & ~1` is the axis minimum and `i | 1` its maximum: for i = 3 these are 2 and 3,
            // the y axis. The margin is the axis length plus 1, so limits of 0 and 100 accept
            // values from -101 to 201.
            const double margem = 1 + std::abs(estudo->limites[i | 1] - estudo->limites[i & ~1]);
            valida = valida && std::isfinite(caixa[i]) && caixa[i] >= estudo->limites[i & ~1] - margem &&
                     caixa[i] <= estudo->limites[i | 1] + margem;
        }
        // Each minimum may equal its maximum but not pass it, so an inverted box is refused.
        valida = valida && caixa[0] <= caixa[1] && caixa[2] <= caixa[3] && caixa[4] <= caixa[5];
        // The box is taken whole or not at all; when it fails, `novo` keeps the study's present
        // crop. A direction outside 0 to 2 is left out without refusing the box.
        if (valida) {
            novo.corte = salvo.corte;
            if (salvo.direcao >= 0 && salvo.direcao <= 2) novo.direcao = salvo.direcao;
            novo.Cropx1 = salvo.Cropx1;
            novo.Cropy1 = salvo.Cropy1;
            novo.Cropz1 = salvo.Cropz1;
            novo.Cropx2 = salvo.Cropx2;
            novo.Cropy2 = salvo.Cropy2;
            novo.Cropz2 = salvo.Cropz2;
        }
    }
    // A capture that doesn't ask for its crop reopens uncropped, whichever pane it came from.
    if (!aplicarRecorte) novo.corte = false;

    // The display profile stays the study's, but for the capture's six
    // switches (and the grid off in the slice layout).
    const PerfilDisplay guardado = estudo->perfilDisplay ? *estudo->perfilDisplay : PerfilDisplay();
    // The profile is copied before this call and put back after it, so whatever the restore does
    // to the profile does not last.
    estudo->restaurarEstado(&novo);
    if (estudo->perfilDisplay) {
        PerfilDisplay& p = *estudo->perfilDisplay;
        p = guardado;
        for (bool PerfilDisplay::*chave : kChavesReabertura) p.*chave = salvo.perfil.*chave;
        if (novo.modo == 0) p.grades = false;
        // The oblique curve switch was written straight into the profile, so the position element
        // has to be shown or hidden here to agree with it.
        if (estudo->cortes) {
            if (p.curvaObq)
                estudo->cortes->mostrarElementoPosicao();
            else
                estudo->cortes->ocultarElementoPosicao();
        }
    }
    // The filter is loaded after the restore and from its full path, because the state holds only
    // a file name, which may have been cut short.
    if (filtro.aplica() && estudo->volume3d) {
        estudo->carregarFiltro3d(filtro.caminho);
        estudo->volume3d->caminhoFiltro = filtro.caminho;
    }

    // The source pane's slice size ("Personalizado" would ask for one).
    const QString proporcao = valorDaChave(salvo, QStringLiteral("MPR_RATIO")).trimmed();
    CFormBuilder* origem = formBuilderForLado(lado);
    const bool normal = proporcao.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0;
    // Accepts "normal" in any case, or a size such as "120x80" with each number up to 1000.
    // "Personalizado" has no "x" and is refused by the size test.
    if (aplicarProporcao && origem && origem->cmbTamanhos && (normal || tamanhoValido(proporcao, 1000))) {
        const QString texto = normal ? QStringLiteral("Normal") : proporcao;
        {
            // Signals are held back only inside this block. The size is then applied by the one
            // direct call below, not a second time by the combo's change.
            const QSignalBlocker b(origem->cmbTamanhos);
            // A size missing from the list is set as the text of an editable combo and is not
            // added as an item.
            const int i = origem->cmbTamanhos->findText(texto, Qt::MatchFixedString);
            if (i >= 0)
                origem->cmbTamanhos->setCurrentIndex(i);
            else
                origem->cmbTamanhos->setCurrentText(texto);
        }
        if (lado == kLado3d)
            origem->proporcao3d(texto);
        else
            origem->quadroCorte(texto);
    }

    // May be null; the pan branches below test it before use.
    PanControle* pan = estudo->panControle;
    if (lado == kLadoCortes) {
        const ConfigCortesCaptura c = lerCCFG(salvo);
        CFormBuilder* b = formBuilderForLado(kLadoCortes);
        // The settings are applied only when the record's line was valid and all the controls
        // exist, so the code below uses them without further null tests.
        if (c.valido && b && b->cmbCortesEspessura && b->cmbTamanhos && b->cmbCortesRelacao && b->cmbPasso &&
            b->cmbTipos && b->cmbDirecao && b->spnPaginas) {
            // A field that is not a number, or lies outside its control's
            // range, is left out; the others apply.
            const auto bom = [&c](int campo) { return !(c.malformados & (1u << campo)); };
            {
                // These combos stay silent while they are set, so their handlers do not run on a
                // half-applied set of values; the call after the block does the work once.
                const QSignalBlocker b1(b->cmbCortesRelacao), b2(b->cmbTipos), b3(b->cmbDirecao);
                if (bom(0) && cabeEm(c.espessura, b->cmbCortesEspessura)) b->cmbCortesEspessura->setValue(c.espessura);
                const QString tamanho = c.tamanho.trimmed();
                if (!tamanho.isEmpty() && tamanho.compare(QLatin1String("Personalizado"), Qt::CaseInsensitive) != 0 &&
                    tamanhoValido(tamanho, 1000))
                    escolherOuAcrescentar(b->cmbTamanhos, tamanho);
                const QString relacao = c.relacao.trimmed();
                // A relation already in the list is taken as it is; any other must be two numbers
                // up to 14. "3x4" is appended when missing, while "15x2" is refused unless listed.
                if (b->cmbCortesRelacao->findText(relacao) >= 0 || tamanhoValido(relacao, 14))
                    escolherOuAcrescentar(b->cmbCortesRelacao, relacao);
                // A step of zero is refused even where the box's range would allow it, since the
                // slices would not advance.
                if (bom(3) && cabeEm(c.passo, b->cmbPasso) && c.passo > 0) b->cmbPasso->setValue(c.passo);
                // The type is used as an index, so it must be below the number of items: with five
                // items, 0 to 4 are accepted.
                if (bom(4) && c.tipo >= 0 && c.tipo < b->cmbTipos->count()) b->cmbTipos->setCurrentIndex(c.tipo);
                // The direction comes from the record's own field, not from the settings line, so
                // it has no bit in `malformados` and is bounded here.
                if (salvo.direcao >= 0 && salvo.direcao < 3 && salvo.direcao < b->cmbDirecao->count())
                    b->cmbDirecao->setCurrentIndex(salvo.direcao);
                if (bom(5) && cabeEm(c.paginas, b->spnPaginas) && c.paginas >= 1) b->spnPaginas->setValue(c.paginas);
            }
            b->geraCortesPan(QString());
        }
    } else if (lado == kLadoPan) {
        const ConfigPanCaptura c = lerPCFG(salvo);
        CFormBuilder* b = formBuilderForLado(kLadoPan);
        if (c.valido && pan && b && b->spnThickness && b->cmbAlturaPan && b->cmbPan) {
            // The same bit test as for the slices, with this line's own positions: 0 is the
            // thickness and 2 the type.
            const auto bom = [&c](int campo) { return !(c.malformados & (1u << campo)); };
            if (bom(0) && cabeEm(c.espessura, b->spnThickness)) {
                b->spnThickness->setValue(c.espessura);
                // The pan gets the recorded value directly, because the box rounds what it shows
                // to its number of decimals.
                pan->setEspessuraPan(c.espessura);
            }
            const QString altura = c.altura.trimmed();
            if (!altura.isEmpty()) {
                const QSignalBlocker bloqueio(b->cmbAlturaPan);
                // A height that is not in the list leaves the combo as it was, but is still
                // applied to the pan below if it is a usable number.
                int i = b->cmbAlturaPan->findData(altura);
                if (i < 0) i = b->cmbAlturaPan->findText(altura);
                if (i >= 0) b->cmbAlturaPan->setCurrentIndex(i);
                bool ok = false;
                const double numero = altura.toDouble(&ok);
                const bool normalPan = altura.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0;
                // "Normal" is the study's whole height.
                const double profundidade = normalPan ? estudo->limites[5] - estudo->limites[4] : numero;
                // With limits of 0 and 90, "Normal" gives 90, and "60" gives 60. The result is
                // tested in both cases, so an empty study height is refused just like a zero or an
                // infinite number in the record.
                if ((normalPan || ok) && std::isfinite(profundidade) && profundidade > 0 && profundidade <= 1000) {
                    // The new height goes in first; the curve's points, the spline and the cuts
                    // are then redone in that order.
                    pan->setAlturaPan(profundidade);
                    pan->pontosCurva(nullptr);
                    pan->gerarSpline();
                    pan->montarCortes(false);
                }
            }
            if (bom(2) && c.tipo >= 0 && c.tipo < b->cmbPan->count()) {
                const QSignalBlocker bloqueio(b->cmbPan);
                b->cmbPan->setCurrentIndex(c.tipo);
                // Only the first type maps to mode 2; every other index gives mode 1.
                pan->setModoProjecao(c.tipo == 0 ? 2 : 1);
            }
            // One render after the fields have been handled, also when some of them were left out.
            renderizarPan(pan);
        }
    }
    if ((lado == kLadoPan || lado == kLadoCortes) && pan) {
        bool mudou = false;
        // A length of zero or less means there is no curve to measure against, and the upper
        // bounds below are then dropped.
        const double comprimento = pan->comprimentoCurva();
        // With a curve 120 long, a position of 45.6 is accepted and 130 is not. The finite test
        // comes first, so a broken number is never compared.
        const bool dentro =
            std::isfinite(salvo.cortePan) && salvo.cortePan >= 0 && (comprimento <= 0 || salvo.cortePan <= comprimento);
        if (dentro) {
            pan->setPosicaoInicial(salvo.cortePan);
            if (CFormBuilder* b = formBuilderForLado(kLadoCortes); b && b->barraRolagem()) {
                // The bar holds whole numbers: 45.6 is shown as 46. Its signal is blocked so that
                // the rounded value cannot replace the exact position just set.
                const QSignalBlocker bloqueio(b->barraRolagem());
                b->barraRolagem()->setValue(static_cast<int>(std::lround(salvo.cortePan)));
            }
            mudou = true;
        }
        const std::optional<double> altura = numeroTag(salvo, "PAN_ALTURA_TRAB");
        // The height must lie within the study's z limits, give or take 1, and above zero: limits
        // of 0 and 90 accept values up to 91 but not 0.
        if (altura && *altura > 0 && *altura >= estudo->limites[4] - 1 && *altura <= estudo->limites[5] + 1) {
            pan->setAlturaCurva(*altura);
            mudou = true;
        }
        const std::optional<double> linha = numeroTag(salvo, "PAN_LINHA_MEDIA");
        // Zero is refused here, unlike for the cut position above, where it is the start of the
        // curve.
        if (linha && *linha > 0 && (comprimento <= 0 || *linha <= comprimento)) {
            pan->posicaoAtual = *linha;
            mudou = true;
        }
        // The cuts are rebuilt once for up to three changes, and not at all when each value was
        // refused.
        if (mudou) {
            pan->montarCortes(false);
            renderizarPan(pan);
        }
    }

    // The controls and views are refreshed last, once the settings above are in place, so that
    // they show the final state.
    atualizarControles();
    atualizaWL();
    if (estudo->cortes) estudo->cortes->renderizarCortes();
    estudo->renderizar3d();
}

// The 3D view's filter layers: loading filter files into the study's
// volume, the text form's reader, the default filter of a study, and the
// application of the layers with the threshold shift, the opacity factor
// and the airway ramp.
#include "views/volume3d/CVolume3d.h"

#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/CListaCortes.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/PropriedadePadraoVolume.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <vtkColorTransferFunction.h>
#include <vtkDiscretizableColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeCollection.h>
#include <vtkVolumeProperty.h>

#include <algorithm>

namespace {

/// The study's extra volumes (the study dialogs' skull windows) take the
/// 3D view's volume property.
void aplicarNosExtras(CVolumeCTR* estudo, vtkVolumeProperty* p) {
    // A null study or a null entry is skipped. Each extra volume gets the same property object
    // rather than a copy, so a later change to that object shows in all of them at once.
    if (!estudo) return;
    for (vtkVolume* extra : estudo->volumesExtras)
        if (extra) extra->SetProperty(p);
}

/// Lower-cased file-name part (after the last "/" or "\").
QString parteNome(const QString& caminho) {
    // The later of the two separators wins, and a missing one counts as -1, so mixed paths work:
    // "C:\Filtros/FLT016.FLT" gives "flt016.flt". A path without a separator is returned whole.
    // Callers rely on the lower case for comparing names and for stripping the extensions.
    QString n = caminho.toLower();
    const int i = std::max(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? n : n.mid(i + 1);
}

/// The scanner model of the study's case record, as one safe path component
/// (empty when the record holds none).
QString modeloAparelho(const CVolumeCTR* estudo) {
    // The record's field is a fixed char array that may fill its whole width without a terminator,
    // so the length is bounded by the array size before the Latin-1 conversion. A field of blanks
    // trims to empty, which callers read as "no model".
    if (!estudo || !estudo->caso) return QString();
    const char* texto = estudo->caso->aparelho;
    const QString modelo =
        QString::fromLatin1(texto, static_cast<int>(qstrnlen(texto, sizeof(estudo->caso->aparelho)))).trimmed();
    return modelo.isEmpty() ? QString() : ozra::plataforma::nomeArquivoSeguro(modelo);
}

/// Adds a layer's nodes: colour and scalar opacity at x + deslocamento (the
/// opacity times `fator`), gradient nodes unshifted.
void adicionarNos(const Filtro& f, double deslocamento, double fator, vtkColorTransferFunction* c,
                  vtkPiecewiseFunction* o, vtkPiecewiseFunction* g) {
    // With deslocamento -20 a node at 300 lands at 280. By default both VTK functions hold one
    // node per x, so when two layers place a node at the same x, the one added later replaces the
    // earlier one.
    for (const PontoCor& p : f.color) c->AddRGBPoint(p.x + deslocamento, p.r, p.g, p.b, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.scalarOpacity)
        o->AddPoint(p.x + deslocamento, p.y * fator, p.midpoint, p.sharpness);
    // A null g means the caller has no use for gradient opacity, as with the slice lookup table.
    // Gradient nodes lie on an axis of gradient magnitude, not of voxel value, so the shift does
    // not apply to them.
    if (g)
        for (const PontoOpacidade& p : f.gradientOpacity) g->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
}

// Brings a colour space read from a filter into VTK's range; -1, for example, becomes VTK_CTF_RGB.
int colorSpaceValido(int c) {
    return std::clamp(c, VTK_CTF_RGB, VTK_CTF_STEP);
}

}  // namespace

// --- shift ----------------------------------------------------------------------

int CVolume3d::lerDeslocamentoScanner() const {
    // The general shift is the fallback, and the model's own ini file replaces it rather than
    // adding to it: with 5 in general and 12 in the file the result is 12. No model, no file, a
    // missing key or text that is not an integer all give the general value. A 0 in the file is a
    // valid value and replaces it too.
    const int base = Filtro::lerDeslocamentoAparelho();
    const QString modelo = modeloAparelho(volumeCTR);
    if (modelo.isEmpty()) return base;
    const QString arquivo = ozra::aparelho::arquivoIniAparelho(modelo);
    if (!QFileInfo(arquivo).isFile()) return base;
    QSettings ini(arquivo, QSettings::IniFormat);
    bool ok = false;
    const int v = ini.value(QStringLiteral("Config/shift")).toString().trimmed().toInt(&ok);
    return ok ? v : base;
}

// The ini file is looked up on each call, so callers take the sum once per application. With a
// scanner shift of 10, a threshold of -50 and the rest 0, the total is -40. A layer already stored
// with a shift of 10 is then moved by -40 - 10 = -50, because aplicarCamadas subtracts the layer's
// own shift.
int CVolume3d::deslocamentoTotal() const {
    // The patient range moves the nodes too (its slider would move nothing
    // otherwise); it is counted here once, beside the other offsets.
    return lerDeslocamentoScanner() + deslocamentoLimiar + deslocamentoExtra + faixaPaciente;
}

// --- layers ---------------------------------------------------------------------

std::unique_ptr<Filtro> CVolume3d::fundirCamadas() const {
    // Joins the layers into one new filter owned by the caller. The copy of the first layer brings
    // its lighting, background, shift and other settings, and its nodes are then cleared so that
    // the loop can add them again with those of the others. Without a first layer the result is
    // null.
    if (camadasFiltro.empty() || !camadasFiltro.front()) return nullptr;
    const Filtro* primeira = camadasFiltro.front();
    auto r = std::make_unique<Filtro>(*primeira);
    r->color.clear();
    r->scalarOpacity.clear();
    r->gradientOpacity.clear();
    for (const Filtro* f : camadasFiltro) {
        if (!f) continue;
        // Nodes are kept in the first layer's frame of the scanner shift.
        const double ajuste = primeira->deslocamento - f->deslocamento;
        // With a first layer at shift 10 and this one at 4, the nodes move by +6. When
        // aplicarCamadas later adds s - 10, they have moved s - 4 in total, just as if the layer
        // had been applied by itself.
        for (PontoCor p : f->color) {
            p.x += ajuste;
            r->color.push_back(p);
        }
        for (PontoOpacidade p : f->scalarOpacity) {
            p.x += ajuste;
            r->scalarOpacity.push_back(p);
        }
        r->gradientOpacity.insert(r->gradientOpacity.end(), f->gradientOpacity.begin(), f->gradientOpacity.end());
    }
    // The nodes were appended layer after layer, so where layers overlap they are not yet in order
    // of x.
    r->ordenarPontos();
    return r;
}

// Takes ownership of the filter. Names are compared by their lower-cased file part, so folders do
// not count. When the study already has a match and substituir is false, that record stays and the
// new filter is freed on return; when it is true, the new filter takes over and goes to the end of
// the list.
void CVolume3d::registrarFiltroEstudo(std::unique_ptr<Filtro> filtro, const QString& caminho, bool substituir) {
    if (!filtro || !volumeCTR) return;
    ListaFiltros& lista = volumeCTR->filtrosUsados;
    const QString nome = parteNome(caminho);
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        if (!*it || !parteNome((*it)->nome).contains(nome)) continue;
        if (!substituir) return;
        // Both raw pointers are taken before the erase and the move. After the erase, antigo is
        // only compared, not dereferenced. The loop must end here too, since the erase invalidates
        // its iterator.
        Filtro* antigo = it->get();
        Filtro* novo = filtro.get();
        lista.erase(it);
        lista.push_back(std::move(filtro));
        // Layers never point at a freed record.
        std::replace(camadasFiltro.begin(), camadasFiltro.end(), antigo, novo);
        if (estadoLuz.filtroSalvo == antigo) estadoLuz.filtroSalvo = novo;
        return;
    }
    lista.push_back(std::move(filtro));
}

// Refreshes the study's filters from the library by name. A filter the library does not have keeps
// its present contents, and a record that is itself the library's is not copied onto itself.
void CVolume3d::atualizarFiltrosEstudo() {
    CVolumeCTR* estudo = volumeCTR;
    if (!estudo || !estudo->dados || !estudo->dados->filtros()) return;
    const ListaFiltros& biblioteca = *estudo->dados->filtros();
    for (auto& f : estudo->filtrosUsados) {
        if (!f) continue;
        const Filtro* achado = buscarFiltro(biblioteca, f->nome);
        // Copied in place: layers pointing at the record stay valid.
        if (achado && achado != f.get()) *f = *achado;
    }
}

// Stores the current layers as one filter, either in the study's list or in a file at caminho. The
// result tells only about the filter: it is false when there are no layers or when salvar fails,
// while the preview is requested in every case.
bool CVolume3d::abrirFiltro(const QString& caminho, const QString& descricao, const QString& etiqueta, bool noEstudo) {
    bool gravado = false;
    if (!camadasFiltro.empty()) {
        std::unique_ptr<Filtro> r = fundirCamadas();
        if (r) {
            // The texts are cut to one character less than the declared widths of their fields, so
            // a width of 64 would keep 63 characters.
            r->descricao = descricao.left(Filtro::larguraDescricao - 1);
            r->tag = etiqueta.left(Filtro::larguraTag - 1);
            r->nome = caminho;
            if (noEstudo) {
                registrarFiltroEstudo(std::move(r), caminho, false);
                gravado = true;
            } else {
                gravado = r->salvar(caminho);
            }
        }
    }
    gravarPrevia(caminho, false);
    return gravado;
}

// Makes the copy the only layer. m_copiasCamadas owns it, while camadasFiltro and the returned
// pointer only refer to it; that pointer is valid until the next call, which frees the copy. A
// null copy changes nothing.
Filtro* CVolume3d::usarCopiaUnica(std::unique_ptr<Filtro> copia) {
    if (!copia) return nullptr;
    Filtro* f = copia.get();
    camadasFiltro = {f};
    // Earlier copies no layer points at any more; the saved lighting keeps
    // no pointer to a freed record.
    for (auto it = m_copiasCamadas.begin(); it != m_copiasCamadas.end();) {
        if (estadoLuz.filtroSalvo == it->get()) estadoLuz.filtroSalvo = nullptr;
        it = m_copiasCamadas.erase(it);
    }
    // Added after the loop, because the loop frees everything the list holds at that point.
    m_copiasCamadas.push_back(std::move(copia));
    return f;
}

// Adds a layer on top of the present ones, and earlier copies stay alive because layers may still
// point at them. The pointer is taken before the move; moving a unique_ptr does not move the
// filter, so it remains valid.
Filtro* CVolume3d::acrescentarCopia(std::unique_ptr<Filtro> copia) {
    if (!copia) return nullptr;
    Filtro* f = copia.get();
    m_copiasCamadas.push_back(std::move(copia));
    camadasFiltro.push_back(f);
    return f;
}

// Compares the text of the paths without going to the disk: "C:\Filtros\.\A.flt" and
// "c:/filtros/a.flt" are the same. An empty path equals nothing, not even another empty one, so
// "no filter" never counts as a match.
bool CVolume3d::mesmoCaminhoFiltro(const QString& a, const QString& b) {
    const auto normal = [](QString c) {
        c = c.trimmed();
        c.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::cleanPath(c).toLower();
    };
    const QString na = normal(a);
    return !na.isEmpty() && na == normal(b);
}

// A resource path also counts as absolute for QFileInfo, hence the separate test for the leading
// colon. Resources and relative paths use their file name under "filtros/": ":/img/img/FLT020.flt"
// becomes FLT020.flt there. An ordinary absolute path is passed on as it is.
QString CVolume3d::previaFiltroAtual() const {
    const QString c = caminhoFiltro.trimmed();
    if (c.isEmpty()) return QString();
    const QFileInfo info(c);
    if (info.isAbsolute() && !c.startsWith(QLatin1Char(':'))) return nomePrevia(c);
    return nomePrevia(configuracaoGlobal()->montarCaminho(QStringLiteral("filtros/"), info.fileName()));
}

// --- default filter and loading ---------------------------------------------------

const char* const CVolume3d::kFiltroEmbutido = ":/img/img/FLT020.flt";

// Tries the candidates in order and returns the first that is a file: the three files of the
// scanner model, then the general FLT016.flt. Without any of them it falls back on the library's
// first filter and last on the embedded one, so there is always a path to load.
QString CVolume3d::caminhoFiltroPadrao(const QString& aparelho, CVolumeCTR* estudo) {
    const QString modelo = aparelho.trimmed().isEmpty() ? QString() : ozra::plataforma::nomeArquivoSeguro(aparelho);
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    QStringList candidatos;
    if (!modelo.isEmpty()) {
        candidatos << ozra::aparelho::arquivoPadraoAntigo(modelo)
                   << ozra::aparelho::arquivoFiltroPadrao(modelo, QStringLiteral(".f3d"))
                   << ozra::aparelho::arquivoFiltroPadrao(modelo, QStringLiteral(".flt"));
    }
    candidatos << cfg->montarCaminho(QStringLiteral("filtros/"), QStringLiteral("FLT016.flt"));
    for (const QString& c : candidatos) {
        const QString achado = ozra::plataforma::caminhoExistenteOu(c);
        if (QFileInfo(achado).isFile()) return achado;
    }
    // This filter is returned by its name alone, with no check that a file of that name exists.
    if (estudo && estudo->dados && estudo->dados->filtros() && !estudo->dados->filtros()->empty() &&
        estudo->dados->filtros()->front())
        return estudo->dados->filtros()->front()->nome;
    return QString::fromLatin1(kFiltroEmbutido);
}

// Brings the view to its starting state. The crop and undo state is cleared even when there is no
// main volume. After that the order matters: angulation and resolution settle the image first,
// then the filter is applied, and the camera is placed once the volume is in the renderer.
void CVolume3d::iniciarVolume3d(double percentual, double sigma) {
    // The crop and undo state emptied.
    arquivosFiltro.clear();
    recortesVolume.clear();
    recortesMalha.clear();
    pilhaDesfazer.clear();
    imagemEditada = nullptr;
    imagemOriginal = nullptr;
    copiaEditada = nullptr;
    contorno = vtkSmartPointer<vtkPoints>::New();
    modoRecorte = false;
    recorteMalha = false;
    vtkVolume* v = volumePrincipal();
    if (!v) return;
    // The study's angulation, the slice views and geometry untouched: the
    // first angulation position's, else the case record's; a volume file
    // that already holds it is not turned again.
    if (volumeCTR && !volumeCTR->volumeAngulado) {
        const CListaCortes* posicao = volumeCTR->posicoes.isEmpty() ? nullptr : volumeCTR->posicoes.first();
        const RegistroCaso* caso = volumeCTR->caso;
        if (posicao)
            setAngulacao(posicao->angx, posicao->angy, posicao->angz, false, false);
        else if (caso)
            setAngulacao(caso->angx, caso->angy, caso->angz, false, false);
    }
    // The 3D input at the asked resolution and smoothing. At full
    // resolution without smoothing the input is the study's own image:
    // the mapper keeps rendering it, and no copy of the volume is made
    // (the first contour crop keeps the uncut input when it needs it).
    const bool completa = (percentual == 0 || percentual == 100) && sigma == 0;
    // Both 0 and 100 stand for full resolution, so 100 with sigma 0 skips the call, while 100 with
    // sigma 1 still needs it for the smoothing. The percentage loses its fraction here.
    if (!completa) setResolucao3d(static_cast<int>(percentual), sigma);
    const QString caminho = caminhoFiltroPadrao(modeloAparelho(volumeCTR), volumeCTR);
    carregarFiltroEm(caminho, v);
    // carregarFiltroEm records the path only in arquivosFiltro; caminhoFiltro, which
    // previaFiltroAtual reads, has to be set separately.
    caminhoFiltro = caminho;
    // A second start finds the volume already present and does not add it again. ResetCamera comes
    // afterwards because it frames what the renderer holds.
    if (!renderizador->GetVolumes()->IsItemPresent(v)) renderizador->AddVolume(v);
    renderizador->ResetCamera();
    posicionarCamera('A', false);
    // The first display shows the whole volume.
    if (volumeCTR) volumeCTR->setRecorte(false);
}

void CVolume3d::carregarFiltro(const QString& caminho) {
    carregarFiltroEm(caminho, volumePrincipal());
}

// Looks for the filter in three places: the study's own records, then a text file for ".flt", then
// the binary form. The saved lighting is dropped first because it belongs to the former filter.
void CVolume3d::carregarFiltroEm(const QString& caminho, vtkVolume*) {
    estadoLuz = EstadoLuz();
    // Starts the list of text files afresh with this path. lerFiltroTexto reads the whole list,
    // and adicionarArquivoFiltro extends it later.
    arquivosFiltro = QStringList{caminho};
    if (!volumeCTR) return;
    const auto semExtensao = [](QString n) { return n.remove(QLatin1String(".flt")).remove(QLatin1String(".f3d")); };
    const QString pedido = parteNome(caminho);
    // The extension does not count, so a request for "FLT016.flt" is met by a record named
    // "flt016.f3d". The layer points at the study's record itself, and only filtroOriginal is a
    // copy; this is why aplicarNivel must put the nodes back after changing them.
    for (const auto& f : volumeCTR->filtrosUsados) {
        if (!f) continue;
        const QString nome = parteNome(f->nome);
        if (nome == pedido || semExtensao(nome) == semExtensao(pedido)) {
            filtroOriginal = std::make_unique<Filtro>(*f);
            camadasFiltro = {f.get()};
            aplicarCamadas(false, true, true, false);
            return;
        }
    }
    if (caminho.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive)) {
        lerFiltroTexto(volumePrincipal());
        return;
    }
    auto r = std::make_unique<Filtro>();
    // A file that reads well but holds no colour nodes is treated as unreadable, since it would
    // give the volume no colours.
    if (!r->carregarBinario(caminho, false) || r->color.empty()) {
        // Nothing readable: the default look, and the user is told.
        propriedadePadraoVolume(volumePrincipal());
        mensagemFiltroAusente();
        return;
    }
    // The copy for aplicarNivel is taken while r still owns the filter. The layer keeps a raw
    // pointer, which stays valid because m_filtrosProprios takes over the ownership without moving
    // the object.
    filtroOriginal = std::make_unique<Filtro>(*r);
    camadasFiltro = {r.get()};
    m_filtrosProprios.push_back(std::move(r));
    aplicarCamadas(false, true, true, false);
}

// The whole list is read again and a new property built, so the added file's nodes join those of
// the earlier files, whose first readable one still decides the lighting and background.
void CVolume3d::adicionarArquivoFiltro(const QString& caminho) {
    arquivosFiltro.append(caminho);
    lerFiltroTexto(volumePrincipal());
}

// Any language that starts with "pt", in either case, gets the Portuguese text; all others get the
// English one. Without a study or a listener nothing is shown.
void CVolume3d::mensagemFiltroAusente() {
    if (!volumeCTR || !volumeCTR->listener) return;
    const bool portugues = configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive);
    volumeCTR->listener->showMessage(portugues
                                         ? QStringLiteral("Filtro ausente, impossivel visualizar volume no modo 3d!")
                                         : QStringLiteral("Filter not found, impossible to view 3d volume on 3d mode"),
                                     QStringLiteral("msg.filtroAusente"), QString());
}

// Merges all files of arquivosFiltro into one property and creates no layers. The full total shift
// is added to the nodes as read, with no layer shift subtracted as in aplicarCamadas, and
// fatorOpacidade is applied here directly because aplicarNivel takes no part.
void CVolume3d::lerFiltroTexto(vtkVolume* volume) {
    if (!volume) return;
    const double s = deslocamentoTotal();
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto g = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto p = vtkSmartPointer<vtkVolumeProperty>::New();
    int lidos = 0;
    for (const QString& caminho : arquivosFiltro) {
        Filtro f;
        bool ok = QFileInfo(caminho).isFile() && f.carregarTextoBruto(caminho);
        if (!ok) {
            QString outro = caminho;
            outro.replace(QLatin1String(".flt"), QLatin1String(".f3d"));
            // A failed read may leave nodes behind, so the second attempt starts with an empty
            // filter. When the replacement left the name unchanged there is no second file to try.
            f = Filtro();
            ok = outro != caminho && QFileInfo(outro).isFile() && f.carregarTextoBruto(outro);
        }
        // One missing file does not stop the rest. The default look set here is replaced at the
        // end if any other file of the list was read.
        if (!ok) {
            propriedadePadraoVolume(volume);
            mensagemFiltroAusente();
            continue;
        }
        adicionarNos(f, s, fatorOpacidade, c, o, g);
        // Nodes are gathered from every readable file, but the settings below come from the first
        // readable one alone.
        if (lidos++ > 0) continue;
        p->SetInterpolationType(f.interpolationType == 0 ? VTK_NEAREST_INTERPOLATION : VTK_LINEAR_INTERPOLATION);
        p->SetShade(0, f.shade);
        p->SetAmbient(0, f.ambient);
        p->SetDiffuse(0, f.diffuse);
        p->SetSpecular(0, f.specular);
        p->SetSpecularPower(0, f.specularPower);
        // The renderer scales opacity by this distance, so 0 or a negative value cannot be used
        // and becomes 1.0.
        p->SetScalarOpacityUnitDistance(0, f.scalarOpacityUnitDistance > 0 ? f.scalarOpacityUnitDistance : 1.0);
        p->SetDisableGradientOpacity(0, f.disableGradientOpacity);
        c->SetClamping(f.clamping);
        c->SetColorSpace(colorSpaceValido(f.colorSpace));
        // Filters store the background as 0 to 255 and VTK expects 0 to 1: 51 becomes 0.2.
        renderizador->SetBackground(f.background[0] / 255.0, f.background[1] / 255.0, f.background[2] / 255.0);
    }
    // With nothing read the property is still empty; leaving here keeps the default look already
    // put on the volume.
    if (lidos == 0) return;
    p->SetColor(0, c);
    p->SetScalarOpacity(0, o);
    p->SetGradientOpacity(0, g);
    volume->SetProperty(p);
    if (volume == volumePrincipal()) aplicarNosExtras(volumeCTR, p);
}

// Covers the second volume and the extras but not the main one, whose property the caller sets.
// The second volume's mapper is attached again only when there is one.
void CVolume3d::aplicarEmTodosVolumes(vtkVolumeProperty* p) {
    if (!volumeCTR) return;
    if (volumeCTR->volume2) {
        volumeCTR->volume2->SetProperty(p);
        if (volumeCTR->mapperVolume2) volumeCTR->volume2->SetMapper(volumeCTR->mapperVolume2);
    }
    aplicarNosExtras(volumeCTR, p);
}

// Turns the layers into VTK functions, merged first through fundirCamadas or added one by one; the
// nodes land at the same x either way. Slices are coloured only in the unmerged mode. The settings
// come from the first layer, and without one nothing changes.
void CVolume3d::aplicarCamadas(bool mesclar, bool aplicarPropriedades, bool todosVolumes, bool colorirCortes) {
    if (camadasFiltro.empty() || !camadasFiltro.front()) return;
    const Filtro* primeira = camadasFiltro.front();
    // Lighting saved for another filter must not be restored onto this one.
    if (estadoLuz.salvo && estadoLuz.filtroSalvo != primeira) estadoLuz = EstadoLuz();
    const double s = deslocamentoTotal();
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto g = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto p = vtkSmartPointer<vtkVolumeProperty>::New();
    const auto rampa = [this](vtkColorTransferFunction* cor, vtkPiecewiseFunction* opac) {
        // Without airways there is no ramp. Colour runs from red at the minimum through green to
        // blue at the maximum, while opacity rises from 0 to 0.5 within quartoFaixa and stays
        // there. With base 3000, minimum 0, quarter 25 and maximum 100, opacity is 0 at 3000 and
        // 0.5 from 3025 to 3100. The filter shift does not move these nodes.
        if (volumeVias <= 0) return;
        const double b = baseMarcacao;
        cor->AddRGBPoint(contagemMinima + b, 1, 0, 0);
        cor->AddRGBPoint(contagemMedia + b, 0, 1, 0);
        cor->AddRGBPoint(contagemMaxima + b, 0, 0, 1);
        opac->AddPoint(contagemMinima + b, 0);
        opac->AddPoint(contagemMinima + quartoFaixa + b, 0.5);
        opac->AddPoint(contagemMaxima + b, 0.5);
    };
    if (mesclar) {
        std::unique_ptr<Filtro> r = fundirCamadas();
        // The merged filter cannot be null, as the first layer was checked on entry. Its nodes
        // already include its own shift, so only the difference is added: a total of 40 with a
        // stored 10 moves them by 30. The factor is 1.0 because aplicarNivel has already scaled
        // the nodes.
        adicionarNos(*r, s - r->deslocamento, 1.0, c, o, g);
        rampa(c, o);
    } else {
        for (const Filtro* f : camadasFiltro) {
            if (!f) continue;
            adicionarNos(*f, s - f->deslocamento, 1.0, c, o, g);
            // Repeating the ramp for each layer does not double it, since a node at the same x is
            // replaced. Adding it after each layer lets it win over a filter node at the same
            // place.
            rampa(c, o);
        }
    }
    p->SetColor(0, c);
    p->SetScalarOpacity(0, o);
    p->SetGradientOpacity(0, g);

    if (colorirCortes && !mesclar && volumeCTR && volumeCTR->cortes && volumeCTR->cortes->propriedade) {
        // The slice views coloured by the 3D filter: one lookup table shared
        // by the image slices of every slice view (and by the second
        // volume's slices when the sagittal view shows one). The axial
        // view's colour mode 22 marks it.
        CCortesMPR* set = volumeCTR->cortes;
        if (set->axial) set->axial->paleta = 22;
        auto d = vtkSmartPointer<vtkDiscretizableColorTransferFunction>::New();
        auto od = vtkSmartPointer<vtkPiecewiseFunction>::New();
        // The slices show the first layer only. A lookup table has no gradient opacity, so those
        // nodes are dropped from this working copy.
        Filtro so(*primeira);
        so.gradientOpacity.clear();
        adicionarNos(so, s - primeira->deslocamento, 1.0, d, od, nullptr);
        rampa(d, od);
        // The table gives opaque colours until opacity mapping is enabled; setting the function
        // alone would leave the filter's transparency without effect.
        d->SetScalarOpacityFunction(od);
        d->EnableOpacityMappingOn();
        set->propriedade->SetLookupTable(d);
        if (set->sagital && set->sagital->imagem2 && set->propriedade2) set->propriedade2->SetLookupTable(d);
        set->renderizarCortes();
    }

    // From here on the volumes change. A caller that passes false gets at most the slice
    // colouring, and the new property is discarded.
    if (!aplicarPropriedades) return;
    p->SetInterpolationType(primeira->interpolationType == 0 ? VTK_NEAREST_INTERPOLATION : VTK_LINEAR_INTERPOLATION);
    // The view's light switch forces shading on; when it is off, the filter's own setting decides.
    p->SetShade(0, luzAtiva ? 1 : primeira->shade);
    p->SetAmbient(0, primeira->ambient);
    p->SetDiffuse(0, primeira->diffuse);
    p->SetSpecular(0, primeira->specular);
    p->SetSpecularPower(0, primeira->specularPower);
    p->SetScalarOpacityUnitDistance(
        0, primeira->scalarOpacityUnitDistance > 0 ? primeira->scalarOpacityUnitDistance : 1.0);
    p->SetDisableGradientOpacity(0, primeira->disableGradientOpacity);
    // The property already holds c by reference, so these settings still reach it although
    // SetColor was called earlier.
    c->SetClamping(primeira->clamping);
    c->SetColorSpace(colorSpaceValido(primeira->colorSpace));
    renderizador->SetBackground(primeira->background[0] / 255.0, primeira->background[1] / 255.0,
                                primeira->background[2] / 255.0);
    vtkVolume* v = volumePrincipal();
    if (v) v->SetProperty(p);
    if (todosVolumes) aplicarEmTodosVolumes(p);
    // Inside a bulk change of the study (the open filling its panes) the
    // frame is only noted as due, as the study's own renders are.
    if (janela && v && v->GetMapper() && v->GetMapper()->GetDataSetInput()) {
        if (volumeCTR && volumeCTR->rendersSegurados())
            volumeCTR->renderizar3d();
        else
            janela->Render();
    }
}

// Applies threshold and opacity without changing the filter for good. The first layer's opacities
// are scaled from filtroOriginal, applied and put back, so factors do not pile up: 0.4 at factor
// 0.5 gives 0.2 on every call, not 0.1 on the second. The threshold is not written to the nodes;
// it reaches them through deslocamentoTotal. Other layers keep their opacity.
void CVolume3d::aplicarNivel(int deslocamento, double fator) {
    if (camadasFiltro.empty() || !camadasFiltro.front()) return;
    deslocamentoLimiar = deslocamento;
    Filtro* f = camadasFiltro.front();
    // The stored copy must describe this layer; a copy of another filter (or
    // none) is taken afresh so no node is read out of range.
    if (!filtroOriginal || filtroOriginal->color.size() != f->color.size() ||
        filtroOriginal->scalarOpacity.size() != f->scalarOpacity.size())
        filtroOriginal = std::make_unique<Filtro>(*f);
    for (std::size_t i = 0; i < f->color.size(); ++i) f->color[i].x = filtroOriginal->color[i].x;
    for (std::size_t i = 0; i < f->scalarOpacity.size(); ++i) {
        f->scalarOpacity[i].x = filtroOriginal->scalarOpacity[i].x;
        f->scalarOpacity[i].y = fator * filtroOriginal->scalarOpacity[i].y;
    }
    aplicarCamadas(false, true, true, false);
    // The layer may be the study's own record, and fundirCamadas reads it when saving, so the
    // scaled values must not remain in it.
    for (std::size_t i = 0; i < f->color.size(); ++i) f->color[i].x = filtroOriginal->color[i].x;
    for (std::size_t i = 0; i < f->scalarOpacity.size(); ++i) f->scalarOpacity[i] = filtroOriginal->scalarOpacity[i];
}

// Reapplies with the opacity factor in force, just as setOpacidade keeps the threshold: after
// setLimiar(-50), setOpacidade(0.5) still draws at -50.
void CVolume3d::setLimiar(int deslocamento) {
    deslocamentoLimiar = deslocamento;
    aplicarNivel(deslocamentoLimiar, fatorOpacidade);
}

void CVolume3d::setOpacidade(double fator) {
    fatorOpacidade = fator;
    aplicarNivel(deslocamentoLimiar, fatorOpacidade);
}

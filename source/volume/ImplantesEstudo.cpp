// Implants of the study: an STL mesh centred on its own centre, placed by a
// matrix, shown in the 3D view with its axis and on the main slice views
// with its silhouette, handle and axis (ContornosElementos.h).

#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ChaveImplante.h"
#include "volume/ContornosElementos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <vtkActor.h>
#include <vtkLineSource.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataSilhouette.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>

namespace {

/// Default implant colour: red 255, green 204, blue 0.
constexpr int kCorImplante = 0xffcc00;

/// An actor on `fonte` with the element's colour, kept by the list.
vtkActor* atorDe(CListaElementos& lista, vtkAlgorithm* fonte, const double cor[3], double opacidade, double largura) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(fonte->GetOutputPort());
    // Without this, scalars carried by the mesh would override the element's colour.
    mapper->ScalarVisibilityOff();
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetColor(cor[0], cor[1], cor[2]);
    ator->GetProperty()->SetOpacity(opacidade);
    ator->GetProperty()->SetLineWidth(static_cast<float>(largura));
    ator->PickableOff();
    // The local smart pointers end with this function, so the raw pointer returned stays valid
    // only through the reference the list keeps.
    lista.guardar(ator);
    lista.guardar(fonte);
    return ator;
}

// The first phase with this number, or null without study data or without a match; criarImplante
// then falls back to the default colour.
const CFases* faseDoNumero(const CVolumeCTR& e, int numero) {
    if (!e.dados) return nullptr;
    for (const CFases* f : e.dados->fases()->fases)
        if (f && f->numero == numero) return f;
    return nullptr;
}

/// The name under which the display of an implant file shows it: the
/// complete base name, or the file name when that is empty.
QString nomeExibicao(const QString& arquivo) {
    // Only the last suffix goes: "pino.v2.stl" shows as "pino.v2", and ".stl", whose base name is
    // empty, shows as ".stl".
    const QFileInfo info(arquivo);
    const QString base = info.completeBaseName();
    return base.isEmpty() ? info.fileName() : base;
}

/// The largest phase number of the plan, or 0 without one.
int maiorFase(const CVolumeCTR& e) {
    int maior = 0;
    // Lets the first phase set the maximum whatever its sign, so a plan holding only phase -2
    // gives -2 and not 0.
    bool alguma = false;
    if (e.dados)
        for (const CFases* f : e.dados->fases()->fases)
            if (f && (!alguma || f->numero > maior)) {
                maior = f->numero;
                alguma = true;
            }
    return maior;
}

/// Copies `origem` into `destino` through a temporary file beside it and a
/// rename: a failed or interrupted copy leaves no half file at `destino`.
bool copiarInteiro(const QString& origem, const QString& destino) {
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly)) return false;
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) return false;
    QByteArray bloco;
    // Copies in blocks of 1 MiB. An empty block means either the end of the file or a read error,
    // which is why the error is checked after the loop.
    while (!(bloco = entrada.read(1 << 20)).isEmpty())
        if (saida.write(bloco) != bloco.size()) {
            // After cancelWriting, commit discards the temporary file and leaves whatever was at
            // `destino` as it was.
            saida.cancelWriting();
            saida.commit();
            return false;
        }
    if (entrada.error() != QFileDevice::NoError) {
        saida.cancelWriting();
        saida.commit();
        return false;
    }
    return saida.commit();
}

// Both texts are read as Latin-1, so they are written in plain ASCII without accents.
void avisar(const char* portugues, const char* ingles) {
    avisoTraduzido(textoIdioma(QString::fromLatin1(portugues), QString::fromLatin1(ingles)), QString(), QString());
}

}  // namespace

// Turns spaces into underscores and drops whatever is not an ASCII letter, a digit, "_", "-" or
// ".": "Pino nº 3.stl" gives "Pino_n_3.stl". The result can be empty; copiarImplante puts an
// identifier in front, so its file name never is.
QString nomeArquivoSeguroImplante(const QString& nome) {
    QString seguro;
    seguro.reserve(nome.size());
    for (QChar c : nome) {
        if (c == QLatin1Char(' ')) c = QLatin1Char('_');
        const ushort u = c.unicode();
        const bool aceito = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                            u == '-' || u == '.';
        if (aceito) seguro.append(c);
    }
    return seguro;
}

namespace {

/// `relativo` joined to `pasta` and cleaned, only when it stays inside it.
QString dentroDe(const QString& pasta, const QString& relativo) {
    if (pasta.isEmpty()) return QString();
    // Both sides are made clean paths because the test below compares text. The slash added to the
    // base keeps "/casos/12" from accepting "/casos/123/a.stl".
    const QString base = QDir::cleanPath(QDir(pasta).absolutePath());
    const QString junto = QDir::cleanPath(QDir(base).filePath(relativo));
    return junto.startsWith(base + QLatin1Char('/')) ? junto : QString();
}

}  // namespace

// Resolves the relative path kept in an implant record to a file path, trying the case folder
// before the study folder. Empty means that the path was refused or that there is no folder to
// look in.
QString CVolumeCTR::caminhoImplanteGuardado(const QString& caminhoGuardado) const {
    if ((pastaCaso.isEmpty() && pastaEstudo.isEmpty()) || caminhoGuardado.isEmpty()) return QString();
    QString relativo = caminhoGuardado;
    // Done before the checks below, so that a path written with backslashes is split into the same
    // parts as one with slashes.
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only a path below the case (or study) folder is used: an absolute
    // one, or one climbing out with "..", could point anywhere on the disk.
    if (QDir::isAbsolutePath(relativo) || relativo.startsWith(QLatin1Char('/'))) return QString();
    // Compares whole path parts, so a file name such as "a..b.stl" still passes.
    if (relativo.split(QLatin1Char('/')).contains(QStringLiteral(".."))) return QString();
    // The case folder holds the copies; cases saved before kept them in
    // the study folder.
    const QString noCaso = dentroDe(pastaCaso, relativo);
    if (!noCaso.isEmpty() && QFileInfo::exists(noCaso)) return noCaso;
    const QString noEstudo = dentroDe(pastaEstudo, relativo);
    if (!noEstudo.isEmpty() && QFileInfo::exists(noEstudo)) return noEstudo;
    // Neither file exists, yet a candidate path is returned: a non-empty result does not prove
    // that the file is there, and abrirImplantes tests it with isFile.
    return !noCaso.isEmpty() ? noCaso : noEstudo;
}

// Copies an STL into the "implantes" folder. On success `caminho` is the file to read now and
// `caminhoGuardado` the path to record; both are cleared first, so they are empty after any
// failure.
bool CVolumeCTR::copiarImplante(const QString& origem, QString& caminho, QString& caminhoGuardado) {
    caminho.clear();
    caminhoGuardado.clear();
    // The copy belongs to the case: into the case folder, never into the
    // folder the study was opened from (a DICOM source, perhaps read-only).
    const QString destinoCaso = !pastaCaso.isEmpty() ? pastaCaso : pastaEstudo;
    if (destinoCaso.isEmpty() || origem.isEmpty() || !QFileInfo(origem).isFile()) return false;
    const QString pasta = QDir(destinoCaso).filePath(QStringLiteral("implantes"));
    if (!QDir().mkpath(pasta)) return false;
    // The fresh identifier keeps two imports of the same STL as separate files, so deleting or
    // replacing one does not touch the other.
    const QString nome = QStringLiteral("%1_%2").arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                     nomeArquivoSeguroImplante(QFileInfo(origem).fileName()));
    const QString destino = QDir(pasta).filePath(nome);
    if (QFileInfo::exists(destino)) QFile::remove(destino);
    if (!copiarInteiro(origem, destino)) return false;
    caminho = destino;
    // Relative and with forward slashes, the form caminhoImplanteGuardado accepts, so the record
    // still resolves after the case folder is moved.
    caminhoGuardado = QStringLiteral("implantes/%1").arg(nome);
    return true;
}

// Builds the 3D and slice display of the implants recorded in the plan. A record whose file is
// missing is reported and skipped, and the others still open.
void CVolumeCTR::abrirImplantes() {
    if (!dados || !cortes) return;
    CPlanoTratamento* plano = dados->fases();
    if (!plano) return;
    // A copy of the list, so the loop does not depend on the plan's own list staying unchanged
    // while implants are created.
    const QList<CAtor*> guardados = plano->implantes;
    for (const CAtor* g : guardados) {
        if (!g || g->tipo != kTipoAtorCaixa) continue;
        const QString caminho = caminhoImplanteGuardado(g->arquivoModelo);
        if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
            if (listener)
                listener->showMessage(
                    textoIdioma(QStringLiteral("Implante nao encontrado: %0"), QStringLiteral("Implant not found: %0"))
                        .replace(QStringLiteral("%0"), g->arquivoModelo),
                    QString(), QString());
            continue;
        }
        // An implant already among the elements under the same key is not built again, so a second
        // call adds no duplicates.
        const QString chave = chaveImplante(g);
        bool existe = false;
        if (elementos)
            for (const CAtor* a : elementos->elementos)
                if (a && a->tipo == kTipoAtorCaixa && chaveImplante(a) == chave) existe = true;
        if (existe) continue;
        const QString nome = g->nome.isEmpty() ? nomeExibicao(caminho) : g->nome;
        criarImplante(caminho, g->arquivoModelo, nome, g->fase, g->matriz, g->centroLocal, g->cor, g->opacidade);
    }
    atualizarContornos();
}

// Copies the STL into the case and builds the implant from that copy, not from the user's file.
// Null means failure, and the user has already been told; callers need not warn again.
CAtor* CVolumeCTR::colocarImplanteCopiado(const QString& arquivoStl, int fase, const double* matriz, int cor,
                                          double opacidade) {
    QString caminho, guardado;
    if (!copiarImplante(arquivoStl, caminho, guardado)) {
        avisar("Nao foi possivel copiar o STL do implante.", "Could not copy implant STL.");
        return nullptr;
    }
    CAtor* a = criarImplante(caminho, guardado, nomeExibicao(arquivoStl), fase, matriz, nullptr, cor, opacidade);
    if (!a) {
        // The copy was made for this implant alone, so it is deleted rather than left in the case
        // folder with no record naming it.
        QFile::remove(caminho);
        avisar("Nao foi possivel abrir o STL do implante.", "Could not open implant STL.");
    }
    return a;
}

// Expects `elementos` to exist and `a` to be in it already; both callers make sure of this. The
// index is looked up here because adding or removing elements changes it.
void CVolumeCTR::selecionarImplanteNovo(CAtor* a) {
    atualizarContornos();
    const int i = static_cast<int>(elementos->elementos.indexOf(a));
    ativarWidgetElemento(i, true);
    // A hidden implant gets no widget, but it is still the one selected.
    elementoSelecionado = i;
    alterado = true;
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
}

CAtor* CVolumeCTR::importarImplante(const QString& arquivoStl) {
    if (arquivoStl.isEmpty() || !QFileInfo(arquivoStl).isFile() || !cortes || !elementos) return nullptr;
    const int fase = faseAtual ? faseAtual->numero : maiorFase(*this);
    // The null matrix and colour 0 leave the choice to criarImplante: the centre of the slices,
    // and the colour of the phase or the default.
    CAtor* a = colocarImplanteCopiado(arquivoStl, fase, nullptr, 0, 1);
    if (a) selecionarImplanteNovo(a);
    return a;
}

// Puts another STL in the place of an implant, keeping its matrix, phase, colour, opacity and
// visibility. The old one is removed only once the new one exists, so a failed copy or read leaves
// it in place.
CAtor* CVolumeCTR::substituirImplante(int elemento, const QString& arquivoStl) {
    if (arquivoStl.isEmpty() || !QFileInfo(arquivoStl).isFile() || !cortes || !elementos) return nullptr;
    CAtor* antigo = elementos->elemento(elemento);
    if (!antigo || antigo->tipo != kTipoAtorCaixa) return nullptr;
    double matriz[16];
    std::copy(antigo->matriz, antigo->matriz + 16, matriz);
    // Read while the old implant is still in the list, since visibility is asked by index.
    const bool oculto = !elementos->visivel(elemento);
    CAtor* novo = colocarImplanteCopiado(arquivoStl, antigo->fase, matriz, antigo->cor, antigo->opacidade);
    if (!novo) return nullptr;
    if (oculto) elementos->ocultar(static_cast<int>(elementos->elementos.indexOf(novo)));
    // The removal shifts the later indexes: with the old implant at 2 and the new one at 5, the
    // new one ends at 4. Selection therefore comes last and looks the index up again.
    removerImplante(elemento);
    selecionarImplanteNovo(novo);
    return novo;
}

// Takes the implant out of the renderers, the plan's records and the element list, in that order,
// because the first two steps still read its props and key. The copied STL stays on disk.
bool CVolumeCTR::removerImplante(int elemento) {
    CAtor* a = elementos ? elementos->elemento(elemento) : nullptr;
    if (!a || a->tipo != kTipoAtorCaixa) return false;
    if (volume3d) {
        volume3d->desligarWidget();
        if (volume3d->renderizador) {
            if (a->ator) volume3d->renderizador->RemoveActor(a->ator);
            if (vtkProp* eixo = a->propsVista[CAtor::slotSimples(kSimplesEixo3dImplante)])
                volume3d->renderizador->RemoveViewProp(eixo);
        }
    }
    if (cortes) {
        CCorte2d* vistas[3] = {cortes->coronal, cortes->sagital, cortes->axial};
        for (int v = 0; v < 3; ++v) {
            // Same view order as in criarImplante (coronal, sagittal, axial), because `v` is the
            // offset inside each slot triple. A view skipped there has an empty slot here.
            if (!vistas[v] || !vistas[v]->renderer) continue;
            for (int triplo : {kTriploSilhuetaImplante, kTriploAlcaImplante, kTriploEixoImplante})
                if (vtkProp* p = a->propsVista[CAtor::slotTriplo(triplo) + v]) vistas[v]->renderer->RemoveViewProp(p);
        }
    }
    if (dados) {
        QList<CAtor*>& guardados = dados->fases()->implantes;
        const QString chave = chaveImplante(a);
        // Runs backwards so that removeAt does not shift records still to be checked; each record
        // with this key goes, not just the first.
        for (int k = static_cast<int>(guardados.size()) - 1; k >= 0; --k)
            if (chaveImplante(guardados.at(k)) == chave) guardados.removeAt(k);
    }
    elementos->elementos.removeAt(elemento);
    // The record stays alive with the removed ones: phases may still name it.
    a->lado = kLadoNenhum;
    elementos->removidos.append(a);
    if (elementoSelecionado == elemento) {
        elementoSelecionado = -1;
        elementos->limparSelecao();
    } else if (elementoSelecionado > elemento) {
        // The elements after it moved up one place.
        --elementoSelecionado;
    }
    alterado = true;
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
    return true;
}

// Reads the STL, centres it and builds its actors. The null returns come before the CAtor is
// allocated, so a failure leaves nothing in the list or the renderers. The slice handles and axes
// get no position here: callers run atualizarContornos afterwards.
CAtor* CVolumeCTR::criarImplante(const QString& caminho, const QString& caminhoGuardado, const QString& nome, int fase,
                                 const double* matriz, const double* centro, int cor, double opacidade) {
    if (!volume3d || !volume3d->renderizador || !cortes || !elementos) return nullptr;
    auto lida = vtkSmartPointer<vtkPolyData>::New();
    QString erro;
    // Merged points: the silhouettes need triangles that share their edges.
    if (!lerStl(caminho, lida, &erro, true) || lida->GetNumberOfPoints() < 1) {
        gravarLog(QStringLiteral("Implant not created: %1").arg(erro.isEmpty() ? caminho : erro));
        return nullptr;
    }
    double c[3];
    // The centre of the bounding box, not of mass. A mesh spanning 10 to 20 in x has centre 15 and
    // is moved to -5 to 5, so the matrix's translation is where the implant's centre lands.
    lida->GetCenter(c);
    auto centrar = vtkSmartPointer<vtkTransform>::New();
    centrar->Translate(-c[0], -c[1], -c[2]);
    auto filtroCentro = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    filtroCentro->SetInputData(lida);
    filtroCentro->SetTransform(centrar);
    filtroCentro->Update();
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    // Takes the centred result out of the filter, so the mesh no longer depends on that temporary
    // pipeline.
    malha->ShallowCopy(filtroCentro->GetOutput());

    auto* a = new CAtor();
    a->tipo = kTipoAtorCaixa;
    a->nome = nome;
    a->fase = fase;
    a->lado = 0;
    a->arquivoModelo = caminhoGuardado;
    a->nomeModelo = caminho;
    a->malha = malha;
    // The list's reference keeps the mesh alive after the local smart pointer ends; the transforms
    // and the filter below are kept the same way.
    elementos->guardar(malha);
    auto local = vtkSmartPointer<vtkTransform>::New();
    auto mundo = vtkSmartPointer<vtkTransform>::New();
    local->PostMultiply();
    mundo->PostMultiply();
    a->transformacao = local;
    a->transformacao2 = mundo;
    auto filtro = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    filtro->SetInputData(malha);
    // The silhouettes take this filter's output, so a change to `mundo` reaches them without
    // rebuilding the mesh.
    filtro->SetTransform(mundo);
    a->filtroTransformacao = filtro;
    for (vtkObjectBase* o :
         {static_cast<vtkObjectBase*>(local), static_cast<vtkObjectBase*>(mundo), static_cast<vtkObjectBase*>(filtro)})
        elementos->guardar(o);
    // Bounds of the centred mesh, before any placement.
    malha->GetBounds(a->limites);
    // Only recorded, not used to centre the mesh: a saved centre is kept as it was, and a new
    // implant gets the one computed above.
    const double* centroUsado = centro ? centro : c;
    std::copy(centroUsado, centroUsado + 3, a->centroLocal);
    if (matriz) {
        std::copy(matriz, matriz + 16, a->matriz);
    } else {
        // The matrix is stored by rows, so 3, 7 and 11 hold the translation. The other entries
        // keep the values CAtor starts with.
        const Ponto3d t = desfazerAngulacao(cortes->centroCortes());
        a->matriz[3] = t.x;
        a->matriz[7] = t.y;
        a->matriz[11] = t.z;
    }
    local->SetMatrix(matrizDeValores(a->matriz));

    const CFases* f = faseDoNumero(*this, fase);
    // Colour 0 means "not given": the phase's colour is taken next, and the default when the phase
    // is missing or has none. Pure black therefore cannot be asked for.
    a->cor = cor != 0 ? cor : f && f->cor != 0 ? f->cor : kCorImplante;
    // Zero or a negative opacity becomes fully opaque.
    a->opacidade = opacidade > 0 ? opacidade : 1.0;
    Ponto3d rgb;
    corRgbParaPonto(a->cor, &rgb);
    double corD[3] = {rgb.x, rgb.y, rgb.z};
    const double o = a->opacidade;

    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    // Draws the centred mesh itself and not the transformed output, so without a placement of its
    // own the actor would appear at the origin.
    mapper->SetInputData(malha);
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetColor(corD);
    ator->GetProperty()->SetOpacity(o);
    elementos->guardar(ator);
    a->ator = ator;
    atualizarTransformacaoImplante(*this, a);
    volume3d->renderizador->AddActor(ator);

    auto eixo3d = vtkSmartPointer<vtkLineSource>::New();
    // The axis is a little more opaque than the body, so it shows through it: 0.5 gives 0.75, and
    // 0.9 is capped at 1.
    vtkActor* atorEixo3d = atorDe(*elementos, eixo3d, corD, std::min(o + 0.25, 1.0), 4);
    // Ambient light only: the line keeps one flat colour from whatever side it is seen.
    atorEixo3d->GetProperty()->SetAmbient(1);
    atorEixo3d->GetProperty()->SetDiffuse(0);
    a->propsVista[CAtor::slotSimples(kSimplesEixo3dImplante)] = atorEixo3d;
    volume3d->renderizador->AddActor(atorEixo3d);

    const double branco[3] = {1, 1, 1};
    CCorte2d* vistas[3] = {cortes->coronal, cortes->sagital, cortes->axial};
    for (int v = 0; v < 3; ++v) {
        CCorte2d* vista = vistas[v];
        if (!vista || !vista->renderer || !vista->planoCorte()) continue;
        auto silhueta = vtkSmartPointer<vtkPolyDataSilhouette>::New();
        silhueta->SetInputConnection(filtro->GetOutputPort());
        // The silhouette edges depend on the viewing direction, so each view needs its own filter
        // tied to its own camera.
        silhueta->SetCamera(vista->renderer->GetActiveCamera());
        // The slice views look along parallel rays.
        silhueta->SetDirectionToCameraVector();
        // An opaque implant gets 0.65; one at 0.5 would get 0.325 and is raised to 0.45, so the
        // outline of a faint implant can still be seen.
        vtkActor* s = atorDe(*elementos, silhueta, corD, std::clamp(0.65 * o, 0.45, 0.9), 2);
        auto esfera = vtkSmartPointer<vtkSphereSource>::New();
        esfera->SetRadius(raioAlcaImplante(*this));
        vtkActor* alca = atorDe(*elementos, esfera, corD, 0.9, 1);
        auto linha = vtkSmartPointer<vtkLineSource>::New();
        vtkActor* eixo = atorDe(*elementos, linha, branco, 1, 4);
        a->propsVista[CAtor::slotTriplo(kTriploSilhuetaImplante) + v] = s;
        a->propsVista[CAtor::slotTriplo(kTriploAlcaImplante) + v] = alca;
        a->propsVista[CAtor::slotTriplo(kTriploEixoImplante) + v] = eixo;
        for (vtkActor* p : {s, alca, eixo}) vista->renderer->AddActor(p);
    }
    // Must come before the hiding below, which needs the implant's index in the list.
    elementos->adicionar(a);
    // An implant added to a phase that is not shown starts hidden like the rest of it.
    if (f && !f->mostrar) elementos->ocultar(elementos->elementos.indexOf(a));
    return a;
}

// A surface model entering the study as a scene element: STL (through our
// own checked reader), PLY and OBJ without material (VTK's readers, after
// the model guard checked the file here), and VTK XML poly data, OBJ with
// its material and VRML (read in the guard's child, which hands back the
// meshes and their actors: VTK's XML reader and importers never run here).
// Textures are decoded by the checked picture readers: a damaged texture of
// a material refuses the model, a damaged picture beside it is left out.
// (VTK's OBJ reader
// resolves negative face indices itself; the check has made sure they name
// vertices read before them.) A refused file adds
// nothing: no element, no actor in the 3D view.

#include "volume/CVolumeCTR.h"

#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CCrop.h"
#include "stores/CFases.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/PropriedadesCaso.h"
#include "volume/FiltrosImagem.h"
#include "volume/IProgressoEstudo.h"
#include "volume/RecorteVolume.h"
#include "volume/ReferencialPaciente.h"
#include "volume/VerificacaoModelo.h"

#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTexture.h>

namespace {

bool termina(const QString& caminho, const char* fim, Qt::CaseSensitivity caixa = Qt::CaseInsensitive) {
    return caminho.endsWith(QLatin1String(fim), caixa);
}

/// A texture decoded by the checked picture readers; null when the file
/// is damaged or not a PNG or JPEG picture.
vtkSmartPointer<vtkTexture> texturaDe(const QString& arquivo) {
    vtkSmartPointer<vtkImageData> imagem = filtrosImagem::abreArqImg(QFile::encodeName(arquivo).constData());
    if (!imagem) return nullptr;
    auto textura = vtkSmartPointer<vtkTexture>::New();
    textura->SetInputData(imagem);
    return textura;
}

/// The texture beside an OBJ or PLY model: its base name with ".png", then
/// ".jpg" (a JPEG wins over a PNG of the same base); null without either.
/// A picture that does not decode gives no texture (the model is read
/// without it, and the log says why).
vtkSmartPointer<vtkTexture> texturaAoLado(const QString& base) {
    vtkSmartPointer<vtkTexture> textura;
    for (const char* fim : {".png", ".jpg"}) {
        const QString arquivo = base + QLatin1String(fim);
        if (!QFileInfo::exists(arquivo)) continue;
        if (vtkSmartPointer<vtkTexture> t = texturaDe(arquivo))
            textura = t;
        else
            gravarLog(QStringLiteral("The texture %1 is damaged or not a PNG or JPEG picture: left out").arg(arquivo));
    }
    return textura;
}

/// The actor of one mesh an importer made in the model guard's child, as
/// the importer had made it; null, with the reason, when the texture of its
/// material does not decode.
vtkSmartPointer<vtkActor> atorImportado(const ozra::plataforma::AtorLido& lido, QString& motivo) {
    auto ator = vtkSmartPointer<vtkActor>::New();
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputData(lido.malha);
    ator->SetMapper(mapper);
    vtkProperty* p = ator->GetProperty();
    p->SetAmbientColor(lido.corAmbiente);
    p->SetDiffuseColor(lido.corDifusa);
    p->SetSpecularColor(lido.corEspecular);
    p->SetAmbient(lido.coeficientes[0]);
    p->SetDiffuse(lido.coeficientes[1]);
    p->SetSpecular(lido.coeficientes[2]);
    p->SetSpecularPower(lido.coeficientes[3]);
    p->SetOpacity(lido.opacidade);
    vtkNew<vtkMatrix4x4> m;
    m->DeepCopy(lido.matriz);
    if (!m->IsIdentity()) ator->SetUserMatrix(m);
    if (!lido.textura.isEmpty()) {
        vtkSmartPointer<vtkTexture> t = texturaDe(lido.textura);
        if (!t) {
            motivo = QStringLiteral("its texture %1 is damaged or not a PNG or JPEG picture").arg(lido.textura);
            return nullptr;
        }
        t->InterpolateOn();
        ator->SetTexture(t);
    }
    return ator;
}

}  // namespace

bool formatoModelo(const QString& caminho, ozra::plataforma::FormatoMalha& formato, QString& material) {
    using ozra::plataforma::FormatoMalha;
    material.clear();
    if (termina(caminho, ".stl")) {
        formato = FormatoMalha::Stl;
    } else if (termina(caminho, ".pd")) {
        formato = FormatoMalha::PolyDataXml;
    } else if (termina(caminho, ".obj")) {
        const QString mtl = caminho.left(caminho.size() - 4) + QStringLiteral(".mtl");
        formato = QFileInfo::exists(mtl) ? FormatoMalha::ObjMaterial : FormatoMalha::Obj;
        if (formato == FormatoMalha::ObjMaterial) material = mtl;
    } else if (termina(caminho, ".ply", Qt::CaseSensitive)) {
        formato = FormatoMalha::Ply;
    } else if (termina(caminho, ".wrl", Qt::CaseSensitive)) {
        formato = FormatoMalha::Vrml;
    } else {
        return false;
    }
    return true;
}

bool modeloLegivel(const QString& caminho, QString* motivo) {
    ozra::plataforma::FormatoMalha formato;
    QString material;
    if (!formatoModelo(caminho, formato, material)) return true;
    return ozra::plataforma::CGuardaMalha::compartilhada().verificar(caminho, formato, motivo, material);
}

void avisarModeloRecusado(IEventListener* ouvinte, const QString& caminho, const QString& motivo) {
    const QString linha = QStringLiteral("Could not read the model %1: %2").arg(caminho, motivo);
    gravarLog(linha);
    if (ouvinte) ouvinte->addLog(linha, 0);
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("Nao foi possivel abrir o modelo:\n%1\n%2"),
                             QStringLiteral("Could not open the model:\n%1\n%2"))
                     .arg(caminho, motivo),
                 QFileInfo(caminho).suffix().toUpper());
}

void CVolumeCTR::importarMalha(const QString& caminho) {
    importarArquivoMalha(caminho);
}

void CVolumeCTR::importarMalhaTipo(const QString& caminho, int /*arcada*/) {
    // The jaw choice of the model-file command does not change the import.
    importarArquivoMalha(caminho);
}

void CVolumeCTR::importarArquivoMalha(const QString& caminho) {
    // Without a 3D view or element list there is nowhere to put the model.
    if (!volume3d || !volume3d->renderizador || !volume3d->janela || !elementos) return;
    vtkRenderer* ren = volume3d->renderizador;
    // The model is read by its extension; an OBJ with its material file and a VRML scene come as actors.
    vtkNew<vtkPolyDataMapper> mapper;
    const bool geometria = caminho.endsWith(QLatin1String("geometria"));
    const QByteArray nome = QFile::encodeName(caminho);
    vtkSmartPointer<vtkActor> importado;
    bool objSemTextura = false;
    QString erro;
    // A damaged or hostile file gives no element and adds nothing to the
    // views (the importers write straight into the 3D view): the user is
    // told why, and the log keeps it.
    const auto recusar = [&](const QString& motivo) { avisarModeloRecusado(listener, caminho, motivo); };
    using ozra::plataforma::FormatoMalha;
    ozra::plataforma::CGuardaMalha& guarda = ozra::plataforma::CGuardaMalha::compartilhada();
    FormatoMalha formato = FormatoMalha::Stl;
    QString material;
    const bool conhecido = !geometria && formatoModelo(caminho, formato, material);
    // The actors an importer makes (an OBJ with its material, a VRML
    // scene): read in the guard's child, built here only once all passed.
    QList<vtkSmartPointer<vtkActor>> cena;
    if (geometria) {
        mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    } else if (conhecido && formato == FormatoMalha::Stl) {
        // Points merged as VTK's own STL reader gives them: the outlines'
        // silhouettes and the exports see one mesh, not loose triangles.
        auto malha = vtkSmartPointer<vtkPolyData>::New();
        if (!lerStl(caminho, malha, &erro, true)) {
            recusar(erro);
            return;
        }
        mapper->SetInputData(malha);
    } else if (conhecido && (formato == FormatoMalha::Ply || formato == FormatoMalha::Obj)) {
        // Checked here first: VTK's readers trust counts and indices.
        if (!guarda.verificar(caminho, formato, &erro)) {
            recusar(erro);
            return;
        }
        vtkSmartPointer<vtkPolyDataAlgorithm> r;
        if (formato == FormatoMalha::Ply) {
            auto ply = vtkSmartPointer<vtkPLYReader>::New();
            ply->SetFileName(nome.constData());
            r = ply;
        } else {
            auto obj = vtkSmartPointer<vtkOBJReader>::New();
            obj->SetFileName(nome.constData());
            r = obj;
        }
        r->Update();
        mapper->SetInputConnection(r->GetOutputPort());
    } else if (conhecido) {
        // VTK XML poly data, VRML and OBJ with its material: what the
        // child read is drawn, never the file itself.
        std::vector<ozra::plataforma::AtorLido> lidos;
        const QString definido = formato == FormatoMalha::Vrml ? caminho : QString();
        if (!guarda.lerNoFilho(caminho, formato, lidos, &erro, material, definido)) {
            recusar(erro);
            return;
        }
        if (formato == FormatoMalha::PolyDataXml) {
            mapper->SetInputData(lidos.empty() ? vtkSmartPointer<vtkPolyData>::New() : lidos.front().malha);
        } else {
            for (const ozra::plataforma::AtorLido& l : lidos) {
                if (!l.comAtor) continue;
                vtkSmartPointer<vtkActor> a = atorImportado(l, erro);
                if (!a) {
                    recusar(erro);
                    return;
                }
                cena << a;
                // The OBJ importer's actor is the last it made; the VRML
                // one is the node named after the file.
                if (formato == FormatoMalha::ObjMaterial || l.definido) importado = a;
            }
            if (formato == FormatoMalha::ObjMaterial) objSemTextura = !importado || !importado->GetTexture();
            // Without an actor of its own the element keeps an empty mesh.
            mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
        }
    } else {
        // Another kind of file (".PLY" and ".WRL" among them: those two
        // endings are told apart by case) is not read.
        recusar(QStringLiteral("it is not a kind of model the import reads (STL, PD, OBJ, ply, wrl)"));
        return;
    }
    // A model without a material file (or whose material has no texture)
    // takes a picture of the same name beside it as texture.
    vtkSmartPointer<vtkTexture> texturaLado;
    QString base = caminho;
    base.replace(QLatin1String(".obj"), QLatin1String(".xxx"));
    base.replace(QLatin1String(".ply"), QLatin1String(".xxx"));
    if (!geometria && base.endsWith(QLatin1String(".xxx"))) {
        base.chop(4);
        if (!QFileInfo::exists(base + QStringLiteral(".mtl")) || objSemTextura) texturaLado = texturaAoLado(base);
    }
    // What the importer had put into the 3D view.
    for (const vtkSmartPointer<vtkActor>& a : cena) ren->AddActor(a);
    // The element joins the list in the 3D pane, under the current phase; a file named "...geometria" is a special
    // geometry.
    vtkSmartPointer<vtkActor> ator = importado ? importado : vtkSmartPointer<vtkActor>::New();
    const int fase = faseAtual ? faseAtual->numero : 0;
    CAtor* a = elementos->adicionarAtor(ator, caminho, kLado3d, fase,
                                        geometria ? kTipoAtorGeometria : kTipoAtorGenerico, true);
    if (!a) return;
    a->arquivoModelo = caminho;
    a->nomeModelo = caminho;
    // The placement the user left the model in.
    const bool propLida = lerPropCaso(*elementos, caminho, a, pastaCaso);
    // The mapper of a plain mesh; every mesh but a special geometry shows its contour in the slices.
    if (!importado) ator->SetMapper(mapper);
    if (a->tipo != kTipoAtorGeometria && ator->GetMapper()) a->contorno = true;
    // A phase colour colours the model.
    if (faseAtual && faseAtual->cor != 0 && ator->GetProperty()) {
        const int c = faseAtual->cor;
        ator->GetProperty()->SetColor(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
        a->cor = c;
    }
    if (texturaLado) ator->SetTexture(texturaLado);
    ren->AddViewProp(ator);
    // A model cropped on its own keeps its crop; without a property
    // file a special geometry stands upside down.
    if (propLida) {
        if (a->recortado && a->caixaRecorte && ator->GetMapper()) {
            const CCrop* c = a->caixaRecorte;
            recortarMapperPorCaixa(c->xmin, c->xmax, c->ymin, c->ymax, c->zmin, c->zmax, ator->GetMapper());
        }
    } else if (a->tipo == kTipoAtorGeometria) {
        ator->RotateX(180);
    } else if (tipoEstudo == 0) {
        // A model from another program lies in the patient's frame (as
        // this program's own exports do): its placement brings it into the
        // study's world. The property file then keeps that placement, so
        // the case reopens it where it was, and a case saved before keeps
        // the placement it recorded.
        const EixosPaciente referencial = ozra::volume::referencialAtual(*this);
        if (referencial.conhecido) {
            vtkNew<vtkMatrix4x4> paraMundo;
            if (ozra::volume::matrizDoPaciente(referencial, paraMundo)) ator->SetUserMatrix(paraMundo);
        }
    }
    // The element's opacity is the actor's, as its property file left it.
    if (ator->GetProperty()) a->opacidade = ator->GetProperty()->GetOpacity();
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
    // A mesh study is framed on the model.
    if (tipoEstudo == kEstudoMalha) {
        if (ator->GetMapper()) {
            ator->GetMapper()->Update();
            ator->GetMapper()->GetBounds(limites);
        }
        ren->ResetCamera();
        ren->GetActiveCamera()->SetParallelScale(limites[5] * 0.125);
        renderizar3d();
        if (!termina(caminho, ".obj") && !termina(caminho, ".ply") && !termina(caminho, ".wrl"))
            volume3d->posicionarCamera('A', true);
    }
    // The progress dialog closes.
    if (progresso) setProgresso(100);
}

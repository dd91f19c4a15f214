// A surface model entering the study as a scene element: STL (through the
// checked reader), VTK XML poly data, OBJ with or without its material,
// PLY and VRML.

#include "volume/CVolumeCTR.h"

#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Traducao.h"
#include "stores/CFases.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CCrop.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/TiposAtor.h"
#include "volume/FiltrosImagem.h"
#include "volume/IProgressoEstudo.h"
#include "volume/RecorteVolume.h"

#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkOBJImporter.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTexture.h>
#include <vtkVRMLImporter.h>
#include <vtkXMLPolyDataReader.h>

namespace {

bool termina(const QString& caminho, const char* fim, Qt::CaseSensitivity caixa = Qt::CaseInsensitive) {
    return caminho.endsWith(QLatin1String(fim), caixa);
}

/// The texture beside an OBJ or PLY model: its base name with ".png", then
/// ".jpg" (a JPEG wins over a PNG of the same base); null without either.
/// A picture from outside is decoded by the checked picture readers: a
/// damaged one gives no texture rather than a crash.
vtkSmartPointer<vtkTexture> texturaAoLado(const QString& base) {
    vtkSmartPointer<vtkTexture> textura;
    for (const char* fim : {".png", ".jpg"}) {
        const QString arquivo = base + QLatin1String(fim);
        if (!QFileInfo::exists(arquivo)) continue;
        vtkSmartPointer<vtkImageData> imagem = filtrosImagem::abreArqImg(QFile::encodeName(arquivo).constData());
        if (!imagem) continue;
        textura = vtkSmartPointer<vtkTexture>::New();
        textura->SetInputData(imagem);
    }
    return textura;
}

}  // namespace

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
    if (geometria) {
        mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    } else if (termina(caminho, ".stl")) {
        auto malha = vtkSmartPointer<vtkPolyData>::New();
        if (!lerStl(caminho, malha, &erro)) {
            // A damaged file gives no element: the user is told why.
            registrar(QStringLiteral("Could not read the model %1: %2").arg(caminho, erro));
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("Nao foi possivel abrir o modelo:\n%1\n%2"),
                                     QStringLiteral("Could not open the model:\n%1\n%2"))
                             .arg(caminho, erro),
                         QStringLiteral("STL"));
            return;
        }
        mapper->SetInputData(malha);
    } else if (termina(caminho, ".pd")) {
        vtkNew<vtkXMLPolyDataReader> r;
        r->SetFileName(nome.constData());
        r->Update();
        mapper->SetInputConnection(r->GetOutputPort());
    } else if (termina(caminho, ".obj")) {
        const QString mtl = caminho.left(caminho.size() - 4) + QStringLiteral(".mtl");
        if (QFileInfo::exists(mtl)) {
            vtkNew<vtkOBJImporter> imp;
            const QByteArray nomeMtl = QFile::encodeName(mtl);
            const QByteArray pasta = QFile::encodeName(QFileInfo(caminho).absolutePath());
            imp->SetFileName(nome.constData());
            imp->SetFileNameMTL(nomeMtl.constData());
            imp->SetTexturePath(pasta.constData());
            imp->SetRenderWindow(volume3d->janela);
            imp->Update();
            vtkActorCollection* atores = ren->GetActors();
            importado = atores->GetNumberOfItems() > 0 ? vtkActor::SafeDownCast(atores->GetLastActor()) : nullptr;
            objSemTextura = !importado || !importado->GetTexture();
        } else {
            vtkNew<vtkOBJReader> r;
            r->SetFileName(nome.constData());
            r->Update();
            mapper->SetInputConnection(r->GetOutputPort());
        }
    } else if (termina(caminho, ".ply", Qt::CaseSensitive)) {
        vtkNew<vtkPLYReader> r;
        r->SetFileName(nome.constData());
        r->Update();
        mapper->SetInputConnection(r->GetOutputPort());
    } else if (termina(caminho, ".wrl", Qt::CaseSensitive)) {
        vtkNew<vtkVRMLImporter> imp;
        imp->SetFileName(nome.constData());
        imp->SetRenderWindow(volume3d->janela);
        imp->Update();
        importado = vtkActor::SafeDownCast(imp->GetVRMLDEFObject(caminho.toLatin1().constData()));
    }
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
    const bool propLida = elementos->lerProp(caminho, a);
    // The mapper of a plain mesh; every mesh but a special geometry shows its contour in the slices.
    if (!importado) ator->SetMapper(mapper);
    if (a->tipo != kTipoAtorGeometria && ator->GetMapper()) a->contorno = true;
    // A phase colour colours the model.
    if (faseAtual && faseAtual->cor != 0 && ator->GetProperty()) {
        const int c = faseAtual->cor;
        ator->GetProperty()->SetColor(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
        a->cor = c;
    }
    // A model without a material file (or whose material has no texture) takes a picture of the same name beside it
    // as texture.
    QString base = caminho;
    base.replace(QLatin1String(".obj"), QLatin1String(".xxx"));
    base.replace(QLatin1String(".ply"), QLatin1String(".xxx"));
    if (base.endsWith(QLatin1String(".xxx"))) {
        base.chop(4);
        if (!QFileInfo::exists(base + QStringLiteral(".mtl")) || objSemTextura)
            if (vtkSmartPointer<vtkTexture> t = texturaAoLado(base)) ator->SetTexture(t);
    }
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
    }
    // The element's opacity is the actor's, as its property file left it.
    if (ator->GetProperty()) a->opacidade = ator->GetProperty()->GetOpacity();
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
    // A mesh study is framed on the model.
    if (tipoEstudo == 1) {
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

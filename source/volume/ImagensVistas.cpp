// Pictures (photographs, radiographs) placed into the study's views as flat
// image elements, and files dropped on a view.
//
// Pictures come from outside: they are decoded by Qt's readers
// (filtrosImagem), and one that does not decode is refused with a message
// before any element or phase is made.

#include "volume/CVolumeCTR.h"

#include "app/CInteracaoUsuario.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/RecusaImagem.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/FiltrosImagem.h"
#include "volume/VerificacaoModelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <vtkImageActor.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace {

/// The pane of an image type; -1 for a code that is no type.
int ladoDoTipo(int tipo) {
    switch (tipo) {
        case 1: return kLadoAxial;
        case 2: return kLadoAxial2;
        case 3: return kLadoCoronal;
        case 4: return kLadoCoronal2;
        case 5: return kLadoSagital;
        case 6: return kLadoPan;
        case 7: return kLadoGaleria;
        default: return -1;
    }
}

int contarLado(const CListaElementos* elementos, int lado) {
    if (!elementos) return -1;
    return int(std::count_if(elementos->elementos.begin(), elementos->elementos.end(),
                             [lado](const CAtor* a) { return a && a->lado == lado; }));
}

QString numero(double v) {
    return QString::number(v, 'g', 10);
}

QString um(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

void avisarImagem(const QString& caminho, const QString& motivo) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("Nao foi possivel abrir a imagem:\n%1\n%2"),
                             QStringLiteral("Could not open the picture:\n%1\n%2"))
                     .arg(caminho, motivo),
                 textoIdioma(QStringLiteral("Imagem"), QStringLiteral("Picture")));
}

/// The views a picture of type `tipo` is drawn in: the axial for types 1
/// and 2, the coronal, second coronal and sagittal for types 3 to 5.
void renderizarVistasDoTipo(CCortesMPR* cortes, int tipo) {
    if (!cortes) return;
    if (tipo == 1 || tipo == 2) {
        if (cortes->axial) cortes->axial->renderizar();
    } else if (tipo >= 3 && tipo <= 5) {
        for (CCorte2d* c : {cortes->coronal, cortes->buscarCorte(kLadoCoronal2), cortes->sagital})
            if (c) c->renderizar();
    }
}

QString textoDanificada() {
    return textoIdioma(QStringLiteral("a imagem esta danificada ou incompleta"),
                       QStringLiteral("the picture is damaged or incomplete"));
}

/// Why the picture cannot be placed, or empty when it decodes. A file of
/// another kind still goes by the readers' entry, which logs why it
/// refuses it.
QString motivoImagemRecusada(const QString& caminho) {
    const QString sufixo = QFileInfo(caminho).suffix().toLower();
    const QByteArray local = QFile::encodeName(caminho);
    if (sufixo != QLatin1String("png") && sufixo != QLatin1String("jpg") && sufixo != QLatin1String("jpeg"))
        filtrosImagem::abreArqImg(local.constData());
    const QString motivo = motivoRecusa(caminho);
    if (!motivo.isEmpty()) return motivo;
    // A sound header over pixels that do not decode.
    return filtrosImagem::abreArqImg(local.constData()) ? QString() : textoDanificada();
}

}  // namespace

bool CVolumeCTR::AbrirImagem(const char* caminhoLocal, int tipo, bool flip, bool invisivel) {
    const QString caminho = caminhoLocal ? QString::fromLocal8Bit(caminhoLocal) : QString();
    registrarLogGaleria(
        QStringLiteral("VolumeCTR::AbrirImagem inicio tipo=%1 caminho=%2 existe=%3 flip=%4 invisivel=%5 "
                       "atoresLado500Antes=%6")
            .arg(tipo)
            .arg(caminho, um(QFileInfo::exists(caminho)), um(flip), um(invisivel))
            .arg(contarLado(elementos, kLadoGaleria)));
    const int lado = ladoDoTipo(tipo);
    if (lado < 0 || !caminhoLocal) return false;
    // The picture is decoded first; a file that does not decode adds nothing.
    QImage lida;
    vtkSmartPointer<vtkImageData> foto = filtrosImagem::abreArqImg(caminhoLocal, &lida);
    if (!foto) {
        registrarLogGaleria(
            QStringLiteral("VolumeCTR::AbrirImagem reader nulo tipo=%1 caminho=%2").arg(tipo).arg(caminho));
        // An empty element would stand for a picture nobody can see: the
        // user is told instead.
        const QString motivo = motivoRecusa(caminho);
        avisarImagem(caminho, motivo.isEmpty() ? textoDanificada() : motivo);
        return false;
    }
    auto ator = vtkSmartPointer<vtkImageActor>::New();
    ator->GetMapper()->SetInputData(foto);
    ator->GetProperty()->SetOpacity(1);
    ator->GetProperty()->SetColorWindow(255);
    ator->GetProperty()->SetColorLevel(127.5);
    // The view of the image type takes the picture.
    CCorte2d* vista = nullptr;
    if (cortes) switch (tipo) {
            case 1: vista = cortes->axial; break;
            case 2: vista = cortes->buscarCorte(kLadoAxial2); break;
            case 3: vista = cortes->coronal; break;
            case 4: vista = cortes->buscarCorte(kLadoCoronal2); break;
            case 5: vista = cortes->sagital; break;
            case 7: vista = cortes->buscarCorte(kLadoGaleria); break;
            default: break;
        }
    if ((tipo == 2 || tipo == 4) && (!vista || !vista->renderer)) return false;
    double direita = 0;
    if (tipo == 7) {
        if (!vista || !vista->renderer) {
            registrarLogGaleria(QStringLiteral("VolumeCTR::AbrirImagem tipo7 corte500 nulo"));
            return false;
        }
        if (elementos)
            for (int i = elementos->elementos.size() - 1; i >= 0; --i) {
                const CAtor* a = elementos->elementos.at(i);
                // The picture view's own picture is held as a slice image.
                vtkProp* p = a ? (a->prop ? static_cast<vtkProp*>(a->prop) : a->volume) : nullptr;
                const double* b = p && a->lado == kLadoGaleria ? p->GetBounds() : nullptr;
                if (b) {
                    direita = b[1];
                    break;
                }
            }
        const int dpm = filtrosImagem::pontosPorMetro(caminhoLocal);
        registrarLogGaleria(QStringLiteral("VolumeCTR::AbrirImagem tipo7 qtLoad ok=%1 size=%2x%3 dpi=%4")
                                .arg(um(!lida.isNull()))
                                .arg(lida.width())
                                .arg(lida.height())
                                .arg(dpm));
        if (lida.width() > 0 && dpm > 0) ator->SetScale(1000.0 / dpm);
    }
    if (vista && vista->renderer) vista->renderer->AddActor(ator);
    // A hidden picture is added hidden.
    if (invisivel) ator->VisibilityOff();
    // The two cephalometric pictures keep the landmarks of their calibration and stay known to the study.
    const int idsPontos[2][4] = {{35, 39, 676, 677}, {36, 42, 679, 678}};
    std::optional<RegistroPonto> marcos[4];
    if (tipo == 1 || tipo == 2) {
        for (int k = 0; k < 4; ++k) marcos[k] = buscarPonto(idsPontos[tipo - 1][k]);
        (tipo == 1 ? atorImagem1 : atorImagem2) = ator;
    }
    // The picture joins the element list in its pane, under the current phase.
    const int fase = faseAtual ? faseAtual->numero : 0;
    CAtor* elemento = elementos ? elementos->adicionarProp(ator, caminho, lado, fase) : nullptr;
    if (elemento && invisivel) elemento->status = 1;
    const double* b = ator->GetBounds();
    const double* e = ator->GetScale();
    registrarLogGaleria(QStringLiteral("VolumeCTR::AbrirImagem atorInserido tipo=%1 lado=%2 nome=%3 atoresLadoAtual=%4 "
                                       "bounds=[%5,%6,%7,%8,%9,%10] scale=[%11,%12,%13]")
                            .arg(tipo)
                            .arg(lado)
                            .arg(caminho)
                            .arg(contarLado(elementos, lado))
                            .arg(numero(b[0]), numero(b[1]), numero(b[2]), numero(b[3]), numero(b[4]), numero(b[5]),
                                 numero(e[0]), numero(e[1]), numero(e[2])));
    if (tipoEstudo == kEstudoImagem) {
        // The picture is the study: it stays where it is and the view
        // frames it.
        if (cortes && cortes->axial) cortes->axial->setFerramenta(kFerramentaJanelaNivel);
        CCorte2d* camera = nullptr;
        if (cortes) switch (tipo) {
                case 1: camera = cortes->axial; break;
                case 3: camera = cortes->coronal; break;
                case 4: camera = cortes->buscarCorte(kLadoCoronal2); break;
                case 5: camera = cortes->sagital; break;
                default: break;
            }
        if (tipo == 3 || tipo == 4) ator->RotateX(-90);
        if (tipo == 5) {
            ator->RotateY(-90);
            ator->RotateZ(90);
        }
        if (camera) camera->resetarCamera();
        if (volume3d && volume3d->renderizador) volume3d->renderizador->AddActor(ator);
    } else if (elemento && elementos->lerProp(caminho, elemento)) {
        // The picture's property file holds its placement: only its view
        // is drawn again.
        renderizarVistasDoTipo(cortes, tipo);
    } else {
        // No property file: the default placement of the type.
        const double* p = ator->GetPosition();
        const double x = p[0], y = p[1];
        const double xmax = limites[1], ymax = limites[3], zmax = limites[5];
        auto escalaLargura = [&]() {
            const double* bb = ator->GetBounds();
            const double largura = bb[1] - bb[0];
            return largura == 0 ? 1.0 : std::min(1.0, xmax / largura);
        };
        switch (tipo) {
            case 1:
                ator->SetPosition(x, y, zmax + 1);
                ator->SetScale(0.17402);
                break;
            case 2:
                ator->SetPosition(x, 0.5 * zmax + y, 0);
                ator->RotateX(180);
                ator->SetScale(0.17402);
                break;
            case 3:
            case 4: {
                const double s = escalaLargura();
                ator->SetPosition(x, ymax + 1, zmax + 1);
                ator->RotateX(-90);
                ator->SetScale(s);
                break;
            }
            case 5: {
                const double s = escalaLargura();
                ator->SetPosition(0, y, zmax - 1);
                ator->RotateY(-90);
                ator->RotateZ(90);
                ator->SetScale(s);
                break;
            }
            case 6:
                ator->SetPosition(0, y, zmax - 1);
                ator->RotateY(-90);
                ator->SetScale(0.3);
                break;
            case 7: ator->SetPosition(direita, p[1], p[2]); break;
            default: break;
        }
        if ((tipo == 1 || tipo == 2) && marcos[0] && marcos[1] && marcos[2] && marcos[3]) {
            // The landmarks marked on the picture (C, D) onto the study's (A, B).
            const RegistroPonto &a = *marcos[0], &bp = *marcos[1], &c = *marcos[2], &d = *marcos[3];
            const double cd = distancia2d(c.x, c.y, d.x, d.y);
            if (cd > 0) {
                const double s = distancia2d(a.x, a.y, bp.x, bp.y) / cd;
                const double* q = ator->GetPosition();
                ator->SetPosition(q[0] - (s * c.x - a.x), q[1] - (s * c.y - a.y), zmax + 1);
                ator->RotateZ(anguloLinhaGraus(c.x, c.y, d.x, d.y) - anguloLinhaGraus(a.x, a.y, bp.x, bp.y));
                ator->SetScale(s);
            }
            selecionarPonto(35);
        }
        renderizarVistasDoTipo(cortes, tipo);
    }
    registrarLogGaleria(QStringLiteral("VolumeCTR::AbrirImagem fim tipo=%1 lado=%2 atoresLado500=%3")
                            .arg(tipo)
                            .arg(lado)
                            .arg(contarLado(elementos, kLadoGaleria)));
    return true;
}

void CVolumeCTR::adicionarImagem(const QString& caminho, int lado) {
    registrarLogGaleria(QStringLiteral("VolumeCTR::adicionarImagem inicio lado=%1 nome=%2 existe=%3")
                            .arg(lado)
                            .arg(caminho.isEmpty() ? QStringLiteral("(nulo)") : caminho,
                                 um(!caminho.isEmpty() && QFileInfo::exists(caminho))));
    if (caminho.isEmpty()) return;
    // Model and volume files do not become pictures.
    if (caminho.endsWith(QLatin1String("dquz"), Qt::CaseInsensitive) ||
        caminho.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive)) {
        registrarLogGaleria(QStringLiteral("VolumeCTR::adicionarImagem desvio addVolume para dquz/dcm"));
        // The second volume makes no phase: the 3D view reports a file it
        // cannot read.
        if (volume3d) volume3d->abrirSegundoVolume(caminho);
        return;
    }
    // A picture goes to the coronal, sagittal or axial view of its pane.
    const int tipo = lado == kLadoCoronal ? 3 : lado == kLadoSagital ? 5 : 1;
    const bool malha = caminho.endsWith(QLatin1String("stl"), Qt::CaseInsensitive) ||
                       caminho.endsWith(QLatin1String("obj"), Qt::CaseInsensitive) ||
                       caminho.endsWith(QLatin1String("ply"), Qt::CaseInsensitive) ||
                       caminho.endsWith(QLatin1String(".wrl"), Qt::CaseInsensitive);
    // A picture that cannot be placed, or a model the guard refuses, leaves
    // no phase behind.
    if (!malha) {
        const QString motivo = motivoImagemRecusada(caminho);
        if (!motivo.isEmpty()) {
            registrarLogGaleria(
                QStringLiteral("VolumeCTR::adicionarImagem recusada arquivo=%1 motivo=%2").arg(caminho, motivo));
            avisarImagem(caminho, motivo);
            return;
        }
    } else if (QString motivo; !modeloLegivel(caminho, &motivo)) {
        avisarModeloRecusado(listener, caminho, motivo);
        return;
    }
    // A volume study files what is added under a new "Arquivos" phase.
    CFases* nova = nullptr;
    if (tipoEstudo == kEstudoVolume) {
        if (cortes) cortes->faseSemEstado = true;
        nova = criarFase(QStringLiteral("Arquivos"), faseAtual);
        if (nova && listener) listener->objetoAdicionado(kEventoFaseAdicionada, nova->numero);
        if (cortes) cortes->faseSemEstado = false;
    }
    // A model opens in the 3D view, a picture in its slice view.
    if (malha) {
        registrarLogGaleria(
            QStringLiteral("VolumeCTR::adicionarImagem abrindo 3d lado=%1 arquivo=%2").arg(lado).arg(caminho));
        importarArquivoMalha(caminho);
    } else {
        const QByteArray local = QFile::encodeName(caminho);
        registrarLogGaleria(QStringLiteral("VolumeCTR::adicionarImagem AbrirImagem tipo=%1 arquivo=%2 encoded=%3")
                                .arg(tipo)
                                .arg(caminho, QString::fromLatin1(local.toHex())));
        // A picture the user adds is a change of the case (placing the
        // study's own or its phases' pictures while opening is not).
        if (AbrirImagem(local.constData(), tipo, false, false)) alterado = true;
    }
    // The file is recorded in the phase made for it. Without one (a
    // picture study makes none) the phase of largest id is one of the
    // window's fixed phases, which must not turn into a file phase.
    QString arquivoFase;
    CPlanoTratamento* plano = dados ? dados->fases() : nullptr;
    if (nova && plano && plano->fases.contains(nova)) {
        faseAtual = nova;
        nova->tipoElemento = 5;
        nova->elemento = tipo;
        nova->setArquivo(QDir::fromNativeSeparators(caminho));
        arquivoFase = nova->textoArquivo();
    }
    registrarLogGaleria(
        QStringLiteral("VolumeCTR::adicionarImagem fim nrTipo=%1 faseArquivo=%2").arg(tipo).arg(arquivoFase));
}

void CVolumeCTR::abrirImagemNoCorteAtual(const QString& caminho) {
    CCorte2d* atual = cortes ? (cortes->corteClicado ? cortes->corteClicado : cortes->corteSobMouse) : nullptr;
    adicionarImagem(caminho, atual ? atual->ladoVista : 0);
}

void CVolumeCTR::reorientarImagem(int i) {
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a || !a->prop) return;
    const double* p = a->prop->GetPosition();
    const double x = p[0], y = p[1];
    switch (a->lado) {
        case kLadoCoronal:
        case kLadoCoronal2:
            a->prop->SetOrientation(270, 0, 0);
            a->prop->SetPosition(x, limites[3] + 1, limites[5] + 1);
            break;
        case kLadoSagital:
            a->prop->SetOrientation(-90, -90, 0);
            a->prop->SetPosition(0, y, limites[5] - 1);
            break;
        case kLadoAxial:
        case kLadoAxial2: a->prop->SetOrientation(0, 0, 0); break;
        default: break;
    }
    if (cortes) cortes->renderizarCortes();
    alterado = true;
}

vtkProp3D* CVolumeCTR::imagemNoPonto(double x, double y, double z, int lado) {
    if (!elementos) return nullptr;
    for (const CAtor* a : elementos->elementos) {
        if (!a || !a->prop || a->lado != lado) continue;
        const double* p = a->prop->GetPosition();
        const bool px = lado == kLadoSagital || std::abs(p[0] - x) <= 4;
        const bool py = lado == kLadoCoronal || std::abs(p[1] - y) <= 4;
        const bool pz = lado == kLadoAxial || std::abs(p[2] - z) <= 4;
        if (px && py && pz) return a->prop;
    }
    return nullptr;
}

// How a slice view turns the resliced volume into pixels: the filtered slice
// (median, then an unsharp mask) chosen before every render, the colour
// modes and the 2D filter text files.
#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "drawings/EventosMouse.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "volume/CVolumeCTR.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <vtkCamera.h>
#include <vtkDiscretizableColorTransferFunction.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageMathematics.h>
#include <vtkImageMedian3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkInteractorStyle.h>
#include <vtkLinearTransform.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Which stage feeds the slice mapper.
constexpr int kFonteRealcada = 1;
constexpr int kFonteReslice = 2;
constexpr int kFonteMediana = 3;

// The style is in a window/level drag: its tool is window/level and VTK's
// style state says so.
bool emJanelaNivel(EventosMouse* estilo) {
    return estilo && estilo->ferramenta() == kFerramentaJanelaNivel && estilo->GetState() == VTKIS_WINDOW_LEVEL;
}

bool modoJanelaNivel(const EventosMouse* estilo) {
    return estilo && estilo->ferramenta() == kFerramentaJanelaNivel;
}

// An arithmetic stage of the unsharp mask, made once.
void criarOperacao(vtkSmartPointer<vtkImageMathematics>& estagio, void (vtkImageMathematics::*operacao)(),
                   vtkAlgorithm* entrada0, vtkAlgorithm* entrada1) {
    if (estagio) return;
    estagio = vtkSmartPointer<vtkImageMathematics>::New();
    (estagio.Get()->*operacao)();
    estagio->SetInputConnection(0, entrada0->GetOutputPort());
    if (entrada1) estagio->SetInputConnection(1, entrada1->GetOutputPort());
}

}  // namespace

void CCorte2d::setNitidez(int forca, double r) {
    nitidez = forca;
    raio = r;
    if (forca <= 1 && r <= 1) nitidezLigada = 0;
}

bool CCorte2d::nitidezEfetiva() const {
    return nitidezLigada && nitidez != 0 && raio > 1;
}

void CCorte2d::setNivelNitidez(int nivel) {
    nivel = std::clamp(nivel, 0, 10);
    if (nivel == nivelNitidez) return;
    nivelNitidez = nivel;
    parametrosValidos = false;
    kernelCache = -1;
    fonteSliceMapper = 0;
}

void CCorte2d::parametrosNitidez(int forca, double r, double tamanho, double& k, double& sigma) {
    const double s = std::max(std::min(forca / 100.0, 1.0), 0.01);
    k = (9.9 * std::pow(s, 0.8) + 0.1) * tamanho;
    const double rr = std::max(std::min(r / 100.0, 3.0), 0.01);
    sigma = rr <= 1 ? 0.6 * std::pow(rr, 0.35) + 0.2 : 0.6 * (rr - 1) + 0.8;
}

void CCorte2d::prepararNitidez() {
    prepararReslice();
    if (!reslice) return;
    if (!imagemCast) {
        imagemCast = vtkSmartPointer<vtkImageCast>::New();
        imagemCast->SetOutputScalarTypeToFloat();
        imagemCast->SetInputConnection(reslice->GetOutputPort());
    }
    if (!mediana) {
        mediana = vtkSmartPointer<vtkImageMedian3D>::New();
        mediana->SetKernelSize(1, 1, 1);
        mediana->SetInputConnection(imagemCast->GetOutputPort());
        kernelCache = 1;
    }
    if (!gaussiana) {
        gaussiana = vtkSmartPointer<vtkImageGaussianSmooth>::New();
        gaussiana->SetDimensionality(2);
        gaussiana->SetInputConnection(mediana->GetOutputPort());
        parametrosValidos = false;
    }
    criarOperacao(detalhe, &vtkImageMathematics::SetOperationToSubtract, mediana, gaussiana);
    if (!detalheEscalado) parametrosValidos = false;
    criarOperacao(detalheEscalado, &vtkImageMathematics::SetOperationToMultiplyByK, detalhe, nullptr);
    criarOperacao(realcada, &vtkImageMathematics::SetOperationToAdd, mediana, detalheEscalado);
    if (!sliceMapper) {
        sliceMapper = vtkSmartPointer<vtkImageSliceMapper>::New();
        fonteSliceMapper = 0;
    }
}

void CCorte2d::copiarRecortesSliceMapper() {
    if (!mapper || !sliceMapper) return;
    sliceMapper->RemoveAllClippingPlanes();
    vtkPlaneCollection* planos = mapper->GetClippingPlanes();
    if (!planos) return;
    for (int i = 0; i < planos->GetNumberOfItems(); ++i) {
        vtkPlane* p = planos->GetItem(i);
        auto novo = vtkSmartPointer<vtkPlane>::New();
        novo->SetOrigin(p->GetOrigin());
        novo->SetNormal(p->GetNormal());
        sliceMapper->AddClippingPlane(novo);
    }
}

void CCorte2d::setGiroImagem(vtkLinearTransform* giro) {
    giroImagem = giro;
    eixosValidos = false;
    if (imagem && imagem->GetMapper() == mapper.Get()) imagem->SetUserTransform(giro);
}

void CCorte2d::restaurarMapperReslice() {
    if (!imagem || !mapper) return;
    const bool trocou = imagem->GetMapper() != mapper.Get();
    if (trocou) imagem->SetMapper(mapper);
    // The plain slice shows the plane angulation's turn, if any.
    if (giroImagem) {
        if (imagem->GetUserTransform() != giroImagem.Get()) imagem->SetUserTransform(giroImagem);
    } else if (imagem->GetUserMatrix()) {
        imagem->SetUserMatrix(nullptr);
    }
    atualizarTranslucidez();
    sincronizarSegundaImagem(trocou);
}

void CCorte2d::atualizarNitidez() {
    // Only the three main slice views are sharpened.
    if (!ladoCortePrincipal(ladoVista) || !imagem || !mapper || !volume || !volume->perfilDisplay) return;
    const bool overlayVisivel = imagem2 && imagem2->GetVisibility();
    // The older sharpening (unangulated study or the "SharpenAntigo" setting) has a median level of 0.
    const bool modoAntigo = volume->modoAngulacao == 0 ||
                            configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo")) == QLatin1String("S");
    // Without a second image shown, the older mode leaves the plain slice.
    if (modoAntigo && !overlayVisivel) {
        restaurarMapperReslice();
        return;
    }
    // Window/level in this view or the one under the mouse shows the plain slice: the user judges grey values there.
    CCortesMPR* set = conjunto();
    EventosMouse* sobMouse = set && set->corteSobMouse ? set->corteSobMouse->estilo.Get() : nullptr;
    if (emJanelaNivel(estilo) || emJanelaNivel(sobMouse)) {
        restaurarMapperReslice();
        return;
    }
    // Nothing to sharpen: no unsharp mask and no median level.
    const int nivel = modoAntigo ? 0 : std::clamp(nivelNitidez, 0, 10);
    const bool aguda = nitidezLigada && nitidez != 0 && raio >= 1;
    if (!aguda && nivel < 1) {
        restaurarMapperReslice();
        return;
    }
    // A tool drag shows the plain slice, unless it is a window/level one.
    if (set && set->pressionado == 1 && set->ferramentaAtual() != kFerramentaJanelaNivel && !modoJanelaNivel(estilo) &&
        !modoJanelaNivel(sobMouse)) {
        restaurarMapperReslice();
        return;
    }
    // The filter chain is built on first use and follows the reslice axes.
    prepararNitidez();
    if (!reslice || !imagemCast || !mediana || !gaussiana || !detalhe || !detalheEscalado || !realcada || !sliceMapper)
        return;
    atualizarEixosReslice();
    // The median kernel is rebuilt only when the level changes.
    const int k = std::max(1, nivel);
    if (k != kernelCache) {
        mediana->SetKernelSize(k, k, 1);
        kernelCache = k;
    }
    // The unsharp mask, when on, feeds the slice; its gain and spread follow the capture factor.
    int fonte = nivel >= 1 ? kFonteMediana : kFonteReslice;
    if (aguda) {
        const PerfilDisplay* perfil = volume->perfilDisplay;
        double h = perfil->fatorCaptura > 0 ? perfil->fatorCaptura : 2;
        if (perfil->capturando && perfil->fatorCaptura == 4) h *= 1.5;
        double kGanho = 0, sigma = 0;
        parametrosNitidez(nitidez, raio, h, kGanho, sigma);
        if (kGanho > 1e-6 && sigma > 1e-6) {
            if (!parametrosValidos || std::abs(sigma - desvioCache) > 1e-6) {
                const double f = std::max(1.25 / sigma, 2.0);
                gaussiana->SetRadiusFactors(f, f, 0);
                gaussiana->SetStandardDeviations(sigma, sigma, 0);
            }
            if (!parametrosValidos || std::abs(kGanho - kCache) > 1e-6) detalheEscalado->SetConstantK(kGanho);
            kCache = kGanho;
            desvioCache = sigma;
            parametrosValidos = true;
            fonte = kFonteRealcada;
        }
    }
    // The slice mapper is reconnected only when its source changes.
    if (fonte != fonteSliceMapper) {
        vtkAlgorithm* origem = fonte == kFonteRealcada  ? static_cast<vtkAlgorithm*>(realcada)
                               : fonte == kFonteMediana ? static_cast<vtkAlgorithm*>(mediana)
                                                        : static_cast<vtkAlgorithm*>(reslice);
        sliceMapper->SetInputConnection(origem->GetOutputPort());
        fonteSliceMapper = fonte;
    }
    // The slice image shows the filtered slice in the view's axes.
    if (imagem->GetUserMatrix() != matrizEixos.Get()) imagem->SetUserMatrix(matrizEixos);
    copiarRecortesSliceMapper();
    const bool trocou = imagem->GetMapper() != sliceMapper.Get();
    if (trocou) imagem->SetMapper(sliceMapper);
    atualizarTranslucidez();
    sincronizarSegundaImagem(trocou);
}

// --- colour modes -------------------------------------------------------------------

void CCorte2d::setPaleta(int modo) {
    if (modo < 0 || modo > 4) return;
    vtkImageProperty* p = propriedadeImagem();
    auto copiaPadrao = [](bool inverter) {
        auto base = vtkSmartPointer<vtkLookupTable>::New();
        base->Build();
        const vtkIdType n = base->GetNumberOfTableValues();
        auto t = vtkSmartPointer<vtkLookupTable>::New();
        t->SetNumberOfTableValues(n);
        for (vtkIdType i = 0; i < n; ++i) t->SetTableValue(i, base->GetTableValue(inverter ? n - 1 - i : i));
        t->SetTableValue(0, 0, 0, 0, 1);
        return t;
    };
    vtkSmartPointer<vtkScalarsToColors> tabela;
    switch (modo) {
        case 0: break;
        case 1: tabela = copiaPadrao(true); break;
        case 3: tabela = copiaPadrao(false); break;
        case 2: {
            // The diverging map, taken into a table of its 256 colours: a
            // table is stretched over the view's window and level as in the
            // other modes, while a colour function keeps its own points.
            auto f = vtkSmartPointer<vtkDiscretizableColorTransferFunction>::New();
            f->DiscretizeOn();
            f->SetColorSpaceToDiverging();
            f->SetNumberOfValues(256);
            f->AddRGBPoint(0, 0.23, 0.299, 0.754);
            f->AddRGBPoint(1000, 0.706, 0.016, 0.15);
            f->Build();
            auto t = vtkSmartPointer<vtkLookupTable>::New();
            constexpr int n = 256;
            t->SetNumberOfTableValues(n);
            for (int i = 0; i < n; ++i) {
                double rgb[3];
                f->GetColor(1000.0 * (i + 0.5) / n, rgb);
                t->SetTableValue(i, rgb[0], rgb[1], rgb[2], 1);
            }
            tabela = t;
            break;
        }
        case 4: {
            auto t = vtkSmartPointer<vtkLookupTable>::New();
            t->SetRange(9000, 9000);
            t->SetSaturationRange(0, 1);
            t->SetValueRange(0, 1);
            t->SetRampToSCurve();
            t->Build();
            tabela = t;
            break;
        }
    }
    if (p) p->SetLookupTable(tabela);
    paleta = modo == 4 ? 2 : modo;
}

// --- 2D filter text files -------------------------------------------------------------

void CCorte2d::carregarFiltro2d(const char* arquivo, vtkImageProperty* propriedade, bool renderizarVistas) {
    CCortesMPR* set = conjunto();
    QFile f(QFile::decodeName(arquivo ? arquivo : ""));
    if (!arquivo || !f.open(QIODevice::ReadOnly)) {
        if (IEventListener* o = ouvinte())
            o->showMessage(textoIdioma(QStringLiteral("Filtro não encontrado!"), QStringLiteral("Filter not found!")),
                           QStringLiteral("msg.no-filter"), QString());
    } else {
        // Five numbers at most, whitespace-separated; a file cut short leaves
        // the rest at 0. Only the start of the file is read: the numbers are
        // a few dozen bytes.
        const QByteArray texto = f.read(4096);
        f.close();
        double v[5] = {};
        const char* c = texto.constData();
        for (double& x : v) {
            int lidos = 0;
            if (std::sscanf(c, "%lf%n", &x, &lidos) != 1) {
                x = 0;
                break;
            }
            c += lidos;
        }
        if (propriedade) {
            propriedade->SetColorWindow(v[0]);
            propriedade->SetColorLevel(v[1]);
            propriedade->SetAmbient(v[2]);
            propriedade->SetDiffuse(v[3]);
            propriedade->SetOpacity(v[4]);
        }
        if (set && set->propriedade2) {
            vtkImageProperty* p2 = set->propriedade2;
            if (p2->GetLookupTable()) {
                p2->SetColorWindow(255);
                p2->SetColorLevel(127.5);
                p2->Modified();
            } else {
                p2->SetColorWindow(v[0]);
                p2->SetColorLevel(v[1]);
                p2->SetAmbient(v[2]);
                p2->SetDiffuse(v[3]);
                p2->SetOpacity(v[4]);
            }
        }
    }
    if (renderizarVistas && set) set->renderizarCortes();
}

void CCorte2d::carregarFiltro2d(const char* arquivo, bool renderizarVistas) {
    carregarFiltro2d(arquivo, propriedadeImagem(), renderizarVistas);
}

void CCorte2d::salvarFiltro2d(const char* arquivo) {
    salvarFiltro2d(arquivo, propriedadeImagem());
}

void CCorte2d::salvarFiltro2d(const char* arquivo, vtkImageProperty* propriedade) {
    if (!arquivo || !propriedade) return;
    char linhas[512];
    std::snprintf(linhas, sizeof linhas, "%lf\n%lf\n%lf\n%lf\n%lf\n%d\n%lf\n", propriedade->GetColorWindow(),
                  propriedade->GetColorLevel(), propriedade->GetAmbient(), propriedade->GetDiffuse(),
                  propriedade->GetOpacity(), nitidez, raio);
    // Written beside the old file and put in its place at the end, so a
    // failed save leaves the previous filter as it was.
    QSaveFile f(QFile::decodeName(arquivo));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(linhas);
    f.commit();
}

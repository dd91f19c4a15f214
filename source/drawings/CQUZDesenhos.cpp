#include "drawings/CQUZDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/PintorDesenhos.h"
#include "drawings/Tradutores.h"
#include "stores/CBuildPST.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/Ponto.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkImageData.h>
#include <vtkPen.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

int g_ocultarAlcas = 0;
constexpr double kTempoLegendasMs = 15000;

void escrever(vtkContext2D* c, double x, double y, const QString& t) {
    c->DrawString(static_cast<float>(x), static_cast<float>(y), vtkStdString(textoSimples(t).toStdString()));
}

void tamanhoFonte(vtkContext2D* c, double tamanho) {
    c->GetTextProp()->SetFontSize(std::max(1, static_cast<int>(tamanho)));
}

}  // namespace

void setOcultarAlcasOverlay(int ocultar) {
    g_ocultarAlcas = ocultar;
}
int ocultarAlcasOverlay() {
    return g_ocultarAlcas;
}

QString textoNumeroCorte(double posicao) {
    QString t = QString::number(posicao, 'f', 1);
    t.replace(QLatin1String(".0"), QLatin1String(" "));
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

CQUZDesenhos::CQUZDesenhos() {
    volume = configuracaoGlobal()->volumeAtual;
}

CQUZDesenhos::~CQUZDesenhos() = default;

void CQUZDesenhos::setLado(int lado) {
    m_lado = lado;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const QString letraLado =
        g->idioma.toLower().startsWith(QLatin1String("pt")) ? QStringLiteral("E") : QStringLiteral("L");
    const double* lim = volume ? volume->limites : nullptr;
    const double xmax = lim ? lim[1] : 0, ymax = lim ? lim[3] : 0, zmax = lim ? lim[5] : 0;
    // Colours of the three planes come from the settings; the secondary
    // and the other views have fixed ones.
    const auto rgb = [](const QColor& c) { return std::array<double, 3>{c.redF(), c.greenF(), c.blueF()}; };
    const auto coronal = rgb(g->corCoronal2), sagital = rgb(g->corSagital2), axial = rgb(g->corAxial2);
    std::array<double, 3> propria{0, 0, 1}, linhaA{1, 0, 0}, linhaB{0, 1, 0};
    extensaoH = xmax;
    extensaoV = zmax;
    switch (lado) {
        case 1:
            propria = coronal, linhaA = axial, linhaB = sagital;
            tradutorInicio = std::make_unique<TradutorCoronal>();
            tradutorFim = std::make_unique<TradutorCoronal>();
            letraOrientacao = letraLado;
            break;
        case 2:
            propria = sagital, linhaA = axial, linhaB = coronal;
            tradutorInicio = std::make_unique<TradutorSagital>();
            tradutorFim = std::make_unique<TradutorSagital>();
            extensaoH = ymax;
            letraOrientacao = QStringLiteral("A");
            break;
        case 3:
            propria = axial, linhaA = coronal, linhaB = sagital;
            tradutorInicio = std::make_unique<TradutorAxial>();
            tradutorFim = std::make_unique<TradutorAxial>();
            extensaoV = ymax;
            letraOrientacao = letraLado;
            break;
        case 9:
            propria = {1, 1, 0}, linhaA = {1, 0, 0}, linhaB = {1, 1, 0};
            tradutorInicio = std::make_unique<TradutorSec>();
            tradutorFim = std::make_unique<TradutorSec>();
            extensaoV = ymax;
            break;
        default:
            tradutorInicio = std::make_unique<TradutorCoronal>();
            tradutorFim = std::make_unique<TradutorCoronal>();
            break;
    }
    std::copy(propria.begin(), propria.end(), corPropria);
    std::copy(linhaA.begin(), linhaA.end(), corLinhaA);
    std::copy(linhaB.begin(), linhaB.end(), corLinhaB);
}

void CQUZDesenhos::reexibirLegendas() {
    m_inicioExibicao = -1;
    if (corte) corte->renderizar();
}

bool CQUZDesenhos::legendasVisiveis(double agora) const {
    if (configuracaoGlobal()->modoAnonimo) return false;
    return m_inicioExibicao < 0 || agora - m_inicioExibicao < kTempoLegendasMs;
}

bool CQUZDesenhos::retanguloRecorte(double canto0[3], double canto1[3]) const {
    for (int i = 0; i < 3; ++i) canto0[i] = canto1[i] = 0;
    CCortesMPR* set = volume ? volume->cortes : nullptr;
    if (!set || !corte || !corte->renderer) return false;
    const double* b = set->caixaRecorte;
    if (b[0] == b[2] && b[1] == b[3] && b[4] == b[5]) return false;
    TradutorReal t;
    t.converter(corte->renderer, b[0], b[1], b[4], canto0);
    t.converter(corte->renderer, b[2], b[3], b[5], canto1);
    return true;
}

void CQUZDesenhos::adicionarPonto(double x, double y, double z, int tipo) {
    CVolumeCTR* estudo = configuracaoGlobal()->volumeAtual;
    if (!estudo || !estudo->pontos) return;
    auto* r = new RegistroPonto();  // the study's point list owns it
    definirPonto(r, x, y, z);
    r->definir(x, y, z, tipo);
    r->lado = m_lado;
    estudo->pontos->lista1.append(r);
    if (estudo->cortes) estudo->cortes->pontoAtual = static_cast<int>(estudo->pontos->lista1.size()) - 1;
}

QString CQUZDesenhos::linhaDensidade() const {
    vtkImageData* im = volume->imagemAtual();
    CCortesMPR* set = volume->cortes;
    if (!im || !set || !set->sagital || !set->coronal || !set->axial) return {};
    const double cx = set->sagital->posicaoCorte(), cy = set->coronal->posicaoCorte(), cz = set->axial->posicaoCorte();
    const QString palavra = textoIdioma(QStringLiteral("Densidade"), QStringLiteral("Density"));
    double origem[3], esp[3];
    int dims[3];
    im->GetOrigin(origem);
    im->GetSpacing(esp);
    im->GetDimensions(dims);
    // One spacing for the three axes, the image's second.
    const double s = esp[1];
    if (s <= 0) return {};
    const int idx[3] = {static_cast<int>((cx - origem[0]) / s), static_cast<int>((cy - origem[1]) / s),
                        static_cast<int>((cz - origem[2]) / s)};
    const auto dentro = [&](int i, int j, int k) {
        return i >= 0 && j >= 0 && k >= 0 && i < dims[0] && j < dims[1] && k < dims[2];
    };
    if (im->GetScalarType() == VTK_SHORT) {
        const std::int16_t* v = volume->voxelEm(cx, cy, cz);
        if (!v) return {};
        double soma = 0;
        bool fora = false;
        for (int k = -1; k <= 1; ++k)
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    if (!dentro(idx[0] + i, idx[1] + j, idx[2] + k)) {
                        fora = true;
                        continue;
                    }
                    soma += im->GetScalarComponentAsDouble(idx[0] + i, idx[1] + j, idx[2] + k, 0);
                }
        const double media = fora ? std::nan("") : soma / 27;
        return QStringLiteral(" %2 : %0 avg2: %1").arg(*v).arg(media).arg(palavra);
    }
    if (im->GetScalarType() == VTK_DOUBLE) {
        if (!dentro(idx[0], idx[1], idx[2])) return {};
        return QStringLiteral(" %1 : %0 ").arg(im->GetScalarComponentAsDouble(idx[0], idx[1], idx[2], 0)).arg(palavra);
    }
    return {};
}

void CQUZDesenhos::pintarLegendas(vtkContext2D* c, double esq, double baixo, double dir, double topo, double e) {
    (void)e;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    vtkTextProperty* tp = c->GetTextProp();
    tp->SetFontFamilyToCourier();
    const bool pt = g->idioma == QLatin1String("pt-br");
    const RegistroCaso* caso = volume->caso;
    const QString paciente = caso ? QString::fromLatin1(caso->paciente) : QString();
    const QString indicacao = caso ? QString::fromLatin1(caso->indicacao) : QString();
    const double meio = (esq + dir) / 2;
    escrever(c, meio, topo - 10, (pt ? QStringLiteral("Paciente : %0") : QStringLiteral("Patient : %0")).arg(paciente));
    escrever(c, meio, topo - 27,
             (pt ? QStringLiteral("Indicacao : %0") : QStringLiteral("Doctor : %0")).arg(indicacao));
    if (textoKv.isEmpty()) {
        const ResumoDicom* r = volume->dados ? volume->dados->resumoDicom() : nullptr;
        auto tag = [r](const char* chave) { return r ? lerTagDicom(*r, QLatin1String(chave)) : QString(); };
        textoKv = QStringLiteral("%0 kV").arg(tag("0018,0060"));
        textoMa = QStringLiteral("%0 mA").arg(tag("0018,1151"));
        textoEspessura = QStringLiteral("Thickness : %0 mm").arg(tag("0018,0050"));
        textoLinhasColunas = QStringLiteral("R/C : %0x%1").arg(tag("0028,0010"), tag("0028,0011"));
        textoFabricante = tag("0008,0070");
        textoModelo = tag("0008,1090");
    }
    tp->SetJustificationToLeft();
    escrever(c, esq + 30, baixo + 61, textoKv);
    escrever(c, esq + 30, baixo + 44, textoMa);
    escrever(c, esq + 30, baixo + 27, textoEspessura);
    escrever(c, esq + 30, baixo + 10, textoLinhasColunas);
    tp->SetJustificationToRight();
    escrever(c, dir - 30, baixo + 27, textoFabricante);
    escrever(c, dir - 30, baixo + 10, textoModelo);
    tp->SetJustificationToCentered();
    tp->SetFontFamilyToArial();
}

bool CQUZDesenhos::Paint(vtkContext2D* c) {
    std::fill(alcas, alcas + 8, 0.0);
    if (!c || !corte || !volume || !corte->renderer) return true;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    if (perfil.suspenderDesenhos) return true;
    if (ocultar) return true;
    CCortesMPR* set = volume->cortes;
    vtkRenderer* ren = corte->renderer;
    vtkTextProperty* tp = c->GetTextProp();

    // 4. set-up
    c->GetPen()->SetOpacityF(1);
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetPen()->SetWidth(static_cast<float>(g->espLinha));
    tp->SetFontFamilyToArial();
    const double agora = CCorte2d::agoraMs();
    if (m_inicioExibicao < 0) m_inicioExibicao = agora;
    const bool capturando = perfil.capturando;
    double w = CEditorDesenhos::fatorZoom(ren), e = 1;
    if (capturando) w = e = perfil.fatorCaptura;
    const int* tamanho = ren->GetSize();
    const double wid = tamanho[0], hei = tamanho[1];
    double esq = 0, baixo = 0, dir = wid, topo = hei;
    if (capturando && volume->recorteLigado && m_lado <= 3) {
        double c0[3], c1[3];
        if (retanguloRecorte(c0, c1)) {
            esq = std::min(c0[0], c1[0]);
            dir = std::max(c0[0], c1[0]);
            baixo = std::min(c0[1], c1[1]);
            topo = std::max(c0[1], c1[1]);
        }
    }
    tp->SetJustificationToCentered();
    tp->SetVerticalJustificationToCentered();
    tamanhoFonte(c, 20 * e);
    c->GetPen()->SetColorF(1, 1, 1);
    const int ferramenta = set ? set->ferramentaAtual() : 0;
    CCorte2d* principal = set && !set->cortesLista.isEmpty() ? set->cortesLista.first() : nullptr;

    // 5. slice number, captions and information line
    if (perfil.numero) {
        tamanhoFonte(c, 12 * e);
        QString numero;
        if (m_lado <= 3) {
            if (ferramenta == 6 && !capturando && set && set->pontoPendente) {
                // The landmark that the next click marks.
                tp->SetJustificationToLeft();
                escrever(c, 30, hei - 10, QStringLiteral("%0").arg(QString::fromUtf8(set->pontoPendente->nome)));
                tp->SetJustificationToCentered();
            }
            if (legendasVisiveis(agora)) pintarLegendas(c, esq, baixo, dir, topo, e);
            numero = textoNumeroCorte(corte->posicaoCorte());
        }
        c->GetPen()->SetColorF(1, 1, 1);
        c->GetBrush()->SetColorF(0, 0, 0);
        tp->SetColor(1, 1, 1);
        if (corte->espelhado)
            escrever(c, esq + 40 * e, topo - 10 * e, numero);
        else
            escrever(c, dir - 20 * e, topo - 10 * e, numero);
        QString info;
        if (perfil.modoLeitura == 1) info = linhaDensidade();
        if (perfil.modoLeitura == 2) info = QStringLiteral(" Zoom : %0 ").arg(w);
        if (!info.isEmpty()) {
            tp->SetJustificationToLeft();
            tp->SetFontFamilyToCourier();
            escrever(c, esq + 20, topo - 10 * e, info);
            tp->SetJustificationToCentered();
            tp->SetFontFamilyToArial();
        }
    }

    // 6. orientation letter
    if (perfil.legenda) {
        tamanhoFonte(c, 12 * e);
        c->GetPen()->SetColorF(1, 1, 1);
        c->GetBrush()->SetColorF(0, 0, 0);
        tp->SetColor(1, 1, 1);
        if (corte->espelhado)
            escrever(c, esq + 40 * e, topo - 25 * e, letraOrientacao);
        else
            escrever(c, dir - 20 * e, topo - 25 * e, letraOrientacao);
    }

    // 7. element volumes
    if (m_lado >= 1 && m_lado <= 3 && volume->elementos) {
        tamanhoFonte(c, 12 * e);
        tp->SetJustificationToLeft();
        const CListaElementos& lista = *volume->elementos;
        double k = 30;
        for (int i = 0; i < lista.elementos.size(); ++i) {
            const CAtor* a = lista.elementos.at(i);
            if (!a || a->volumeCubico <= 0 || !lista.visivel(i)) continue;
            escrever(c, 20, hei - k * e,
                     QStringLiteral("%1: %2 mm\u00b3").arg(a->nome, QString::number(a->volumeCubico, 'f', 1)));
            k += 17;
        }
        tp->SetJustificationToCentered();
    }

    // 8. view colour and border of the main view
    c->GetBrush()->SetColorF(corPropria[0], corPropria[1], corPropria[2]);
    c->GetPen()->SetColorF(corPropria[0], corPropria[1], corPropria[2]);
    if (perfil.borda && !capturando && principal == corte && m_lado <= 3 && !g_ocultarAlcas) {
        c->GetBrush()->SetOpacityF(0);
        c->GetPen()->SetOpacityF(1);
        c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        c->GetPen()->SetWidth(static_cast<float>(g->espLinha));
        c->DrawRect(1, 1, static_cast<float>(wid - 2), static_cast<float>(hei - 2));
    }
    c->GetBrush()->SetOpacityF(1);

    // 10. crop box
    if (g->valor(QStringLiteral("JanelaTodas")) != QLatin1String("S") && !capturando && m_lado <= 4 &&
        volume->recorteLigado && ferramenta != 4) {
        double c0[3], c1[3];
        if (retanguloRecorte(c0, c1)) {
            c->GetPen()->SetColorF(1, 0.5, 0.5);
            c->GetPen()->SetLineType(vtkPen::DASH_LINE);
            c->GetBrush()->SetColorF(0.8, 0.8, 1);
            c->GetBrush()->SetOpacityF(0);
            c->DrawRect(static_cast<float>(std::min(c0[0], c1[0])), static_cast<float>(std::min(c0[1], c1[1])),
                        static_cast<float>(std::fabs(c1[0] - c0[0])), static_cast<float>(std::fabs(c1[1] - c0[1])));
            c->DrawEllipse(static_cast<float>((c0[0] + c1[0]) / 2), static_cast<float>((c0[1] + c1[1]) / 2), 2, 2);
            c->GetBrush()->SetOpacityF(1);
            c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        }
    }

    // 15. pen for the layers below
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetPen()->SetOpacityF(capturando ? 1 : 0.75);
    c->GetPen()->SetWidth(static_cast<float>(g->espLinha));

    // 17. measurement layer
    if (m_lado < 4 || m_lado == 8 || m_lado == 500) {
        c->GetPen()->SetOpacityF(1);
        c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        c->GetPen()->SetColorF(1, 1, 1);
        tp->SetColor(1, 1, 1);
        tamanhoFonte(c, 10 * e);
        tp->SetJustificationToCentered();
        if (perfil.medidas && set && set->editorDesenhos) {
            if (capturando) tamanhoFonte(c, 6 * w);
            tp->SetOrientation(0);
            desenharDesenhos(set->editorDesenhos, c, 0, 0, 0, corte->posicaoCorte(), m_lado, w, ren, &perfil,
                             volume->limites);
        }
        tp->SetOrientation(0);
        tp->SetColor(1, 1, 1);
    }
    return true;
}

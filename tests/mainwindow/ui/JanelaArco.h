#pragma once
// The window over the arch phantom of the panoramic tests: its panes
// attached, the panoramic controller on panes 4 and 8, an angulation
// position and (when asked) the arch curve element of its name.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFiltroPreset.h"
#include "stores/CListaCortes.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/Template.h"
#include "support/FantasmaArco.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <vtkGenericOpenGLRenderWindow.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ozra::teste {

/// The window over the arch phantom, its panes attached, the panoramic
/// controller on panes 4 and 8, an angulation position and (when asked) the
/// arch curve element of its name; presets in a temporary data folder.
struct JanelaArco {
    struct Preparo {
        Preparo() { prepararPaineis(); }
    } preparo;
    struct Roteiro {
        CInteracaoUsuarioRoteiro roteiro;
        CInteracaoUsuario* anterior;
        Roteiro() : anterior(CInteracaoUsuario::instalar(&roteiro)) {}
        ~Roteiro() { CInteracaoUsuario::instalar(anterior); }
    } r;
    QTemporaryDir pasta;
    QString pastaAntes = configuracaoGlobal()->pastaDados;
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;
    PanControle pan;
    CListaCortes posicao;
    CAtor arco;
    std::shared_ptr<Template> pontos = std::make_shared<Template>();

    JanelaArco(const char* nomePosicao, bool comCurva) {
        configuracaoGlobal()->pastaDados = pasta.path() + QLatin1Char('/');
        j.resize(1400, 900);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<Fantasma>(&j, 0, 1.0, kNz);
        // The arch in place of the block.
        f->imagem = fantasmaArco();
        f->estudo->imagemBruta = f->imagem;
        f->estudo->estagioImagem->SetInputData(f->imagem);
        f->estudo->estagioImagem->Update();
        f->imagem->GetBounds(f->estudo->limites);
        f->ligarMontado(j);
        std::strncpy(posicao.nome, nomePosicao, sizeof posicao.nome - 1);
        posicao.idobq = 285;
        f->estudo->posicoes = {&posicao};
        // The controller as the open road sets it on the panoramic panes.
        f->estudo->panControle = &pan;
        pan.setEstudo(f->estudo.get());
        pan.setImagem(f->estudo->imagemAtual());
        pan.setAlturaPan(kAlturaPan);
        pan.setJanelaRenderPan(j.builderDoLado(kLadoPan)->renderWindow());
        pan.setJanelaRenderCortes(j.builderDoLado(kLadoCortes)->renderWindow());
        if (comCurva) {
            CurvaArco c;
            for (RegistroPonto* p : c.lista) pontos->adicionarPonto(0, p->x, p->y, kZArco);
            arco.tipo = 11;
            arco.nome = QStringLiteral("Caminho ") + nomePosicao;
            arco.curva = pontos;
            f->estudo->elementos->elementos << &arco;
        }
        // The axial slice at the arch's height: the curve follows it.
        f->cortes->moverCortes(48, 40, kZArco);
        *j.dados()->resumoDicom() = {{"0008,1090", "Manufacturer's Model Name", "Orthophos SL"},
                                     {"0028,0010", "Rows", "96"},
                                     {"0028,0011", "Columns", "96"},
                                     {"0028,0030", "Pixel Spacing", "1\\1"}};
    }
    ~JanelaArco() {
        f->estudo->elementos->elementos.removeAll(&arco);
        f->estudo->posicoes.clear();
        f->estudo->panControle = nullptr;
        j.desligarPaineis();
        configuracaoGlobal()->pastaDados = pastaAntes;
    }
    /// A preset file whose panoramic and cross-section blocks carry these
    /// window, level and thickness values.
    void gravarPreset(const QString& relativo, double janela, double nivel, double espessura) {
        CFiltroPreset p;
        for (ParametrosImagem2d* b : {&p.mpr2d, &p.pan2d, &p.cortes2d}) {
            b->window = janela;
            b->level = nivel;
            b->ambiente = 1;
            b->opacidade = 1;
        }
        p.pan2d.thickness = espessura;
        p.cortes2d.thickness = espessura / 2;
        const QString arquivo = pasta.path() + "/filtros/" + relativo;
        QDir().mkpath(QFileInfo(arquivo).path());
        ASSERT_TRUE(p.salvar(arquivo)) << arquivo.toStdString();
    }
    QString filtros() const { return pasta.path() + "/filtros/"; }
    /// The study as a case on disk (a folder and its "_imagens"), the 3D
    /// pane under the library filter "Realce.flt" and a crop box in place:
    /// what a 3D capture records. Gives the filter's path.
    static constexpr double kRecorte3d[6] = {20, 22, 70, 72, 10, 30};
    QString prepararCaptura3d() {
        CVolumeCTR& e = *f->estudo;
        e.pastaEstudo = pasta.path() + QStringLiteral("/caso");
        e.pastaCaso = e.pastaEstudo + QStringLiteral("_imagens");
        e.arquivoUnico = false;
        QDir().mkpath(e.pastaCaso);
        QDir().mkpath(caminhoDados(QStringLiteral("filtros")));
        const QString realce = caminhoDados(QStringLiteral("filtros/Realce.flt"));
        filtroOsso().gravar(realce);
        EXPECT_TRUE(QFileInfo::exists(realce));
        f->vista->carregarFiltro(realce);
        f->vista->caminhoFiltro = realce;
        std::copy(kRecorte3d, kRecorte3d + 6, e.cortes->caixaRecorte);
        e.atualizarLimitesRecorte();
        e.setRecorte(true);
        return realce;
    }
};

}  // namespace ozra::teste

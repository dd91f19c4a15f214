// Canal elements of a phantom study with its slice views: the three name
// rules (canal element, AI canal, colour and angulation), the canal label
// image shown while a canal is visible, and the plane angulation replacing
// the previous one.
#include "EstudoVistas.h"

#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CanaisEstudo.h"

#include <QColor>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkLinearTransform.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

class CanaisEstudo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        v.estudo.volume3d = &vista;
        // The canal label image over every slice view, and its colour table.
        rotulo->SetDimensions(8, 8, 8);
        rotulo->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        for (CCorte2d* c : v.cortes->cortesLista) c->setImagem(rotulo);
        tabela->SetNumberOfTableValues(256);
        tabela->Build();
        v.cortes->propriedade2->SetLookupTable(tabela);
    }
    void TearDown() override { v.estudo.volume3d = nullptr; }

    /// Adds a canal named `nome` (inside the test folder), with a property
    /// file that moves it to x = 7; its element.
    CAtor* canal(const QString& nome) {
        const QString caminho = pasta.filePath(nome);
        gravarArquivo(caminho + QStringLiteral(".prop"), "7 0 0\n0 0 0\n1 1 1\n");
        vtkNew<vtkSphereSource> esfera;
        esfera->SetCenter(32, 32, 32);
        esfera->Update();
        auto malha = vtkSmartPointer<vtkPolyData>::New();
        malha->DeepCopy(esfera->GetOutput());
        v.estudo.adicionarCanalIA(malha, caminho, 1, kTipoAtorSegmentacao);
        return v.estudo.elementos->elementos.last();
    }
    int indice(const CAtor* a) const { return v.estudo.elementos->elementos.indexOf(const_cast<CAtor*>(a)); }
    bool nosCortes(const CAtor* a) const {
        for (CCorte2d* c : v.cortes->cortesLista)
            if (c->renderer->GetViewProps()->IsItemPresent(a->ator)) return true;
        return false;
    }
    bool rotuloVisivel() const {
        bool todos = true;
        for (CCorte2d* c : v.cortes->cortesLista) todos = todos && c->imagem2 && c->imagem2->GetVisibility();
        return todos;
    }
    bool rotuloOculto() const {
        for (CCorte2d* c : v.cortes->cortesLista)
            if (!c->imagem2 || c->imagem2->GetVisibility()) return false;
        return true;
    }
    /// Whether recolouring `a` recolours the canal label image.
    bool recoloreRotulo(const CAtor* a) {
        tabela->SetTableValue(1, 0, 0, 0, 1);
        v.estudo.setCorElemento(indice(a), QColor(0, 0, 255));
        double c[4];
        tabela->GetTableValue(1, c);
        return c[2] > 0.99;
    }
    /// Whether a plane angulation turns `a`'s actor.
    bool giraComAngulacao(const CAtor* a) {
        a->ator->SetUserTransform(nullptr);
        v.estudo.aplicarAngulacaoPlano(10, 0, 0, Ponto3d{32, 32, 32});
        return a->ator->GetUserTransform() != nullptr;
    }

    EstudoVistas v;
    CVolume3d vista{&v.estudo};
    vtkNew<vtkImageData> rotulo;
    vtkNew<vtkLookupTable> tabela;
    QTemporaryDir pasta;
};

}  // namespace

TEST_F(CanaisEstudo, TheThreeNameRules) {
    const struct {
        const char* nome;
        bool ia;        // no property file, no slice-view actors, no phase
        bool corEGiro;  // recolours the label image and follows the angulation
    } casos[] = {
        {"Canal Mandibular (IA)", true, true},
        {"Canal Manibular", false, false},
        {"canal mandibular esquerdo", false, true},
        {"Segmentação do Canal Mandibular", true, true},
        // The canal generation's element in English, trailing blank and all.
        {"Mandibular Canal Segmentation ", true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        CAtor* a = canal(QString::fromUtf8(c.nome));
        ASSERT_TRUE(a && a->ator);
        EXPECT_EQ(a->tipo, kTipoAtorSegmentacao);
        EXPECT_TRUE(a->ator->GetVisibility());
        EXPECT_TRUE(vista.renderizador->GetViewProps()->IsItemPresent(a->ator));
        EXPECT_EQ(a->ator->GetPosition()[0], c.ia ? 0 : 7);
        EXPECT_EQ(nosCortes(a), !c.ia);
        EXPECT_EQ(ehCanalIA(a->nome), c.ia);
        EXPECT_TRUE(ehCanal(a));
        EXPECT_EQ(recoloreRotulo(a), c.corEGiro);
        EXPECT_EQ(giraComAngulacao(a), c.corEGiro);
    }
    EXPECT_FALSE(ehCanal(nullptr));
}

TEST_F(CanaisEstudo, TheLabelImageShowsWhileSomeCanalIsVisible) {
    CAtor* um = canal(QStringLiteral("Canal Mandibular (IA)"));
    CAtor* dois = canal(QStringLiteral("Canal Manibular"));
    v.estudo.atualizarCanaisCortes();
    EXPECT_TRUE(rotuloVisivel());
    EXPECT_TRUE(haCanalVisivel(&v.estudo));
    v.estudo.ocultarElemento(indice(um));
    EXPECT_TRUE(rotuloVisivel()) << "one canal is still shown";
    v.estudo.ocultarElemento(indice(dois));
    EXPECT_FALSE(haCanalVisivel(&v.estudo));
    EXPECT_TRUE(rotuloOculto());
    v.estudo.alternarVisibilidadeElemento(indice(um));
    EXPECT_TRUE(rotuloVisivel());
    v.estudo.ocultarElemento(indice(um));
    EXPECT_TRUE(rotuloOculto());
    v.estudo.mostrarElemento(indice(dois));
    EXPECT_TRUE(rotuloVisivel());
    EXPECT_FALSE(haCanalVisivel(nullptr));
}

TEST_F(CanaisEstudo, ASecondAngulationReplacesTheFirst) {
    CAtor* a = canal(QStringLiteral("Canal Mandibular"));
    const Ponto3d centro{32, 30, 28};
    v.estudo.aplicarAngulacaoPlano(25, 0, 0, centro);
    v.estudo.aplicarAngulacaoPlano(0, 15, -5, centro);
    // The second turn alone: b about Y, then c about Z about the centre.
    vtkNew<vtkTransform> esperado;
    esperado->Translate(centro.x, centro.y, centro.z);
    esperado->RotateY(15);
    esperado->RotateZ(-5);
    esperado->Translate(-centro.x, -centro.y, -centro.z);
    const auto igual = [&](vtkLinearTransform* t) {
        ASSERT_TRUE(t);
        vtkMatrix4x4* m = t->GetMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(m->GetElement(i, j), esperado->GetMatrix()->GetElement(i, j), 1e-9);
    };
    igual(a->ator->GetUserTransform());
    igual(v.estudo.volume->GetUserTransform());
    for (CCorte2d* c : {v.cortes->sagital, v.cortes->coronal, v.cortes->axial})
        if (c) igual(vtkLinearTransform::SafeDownCast(c->imagem->GetUserTransform()));
    // The inverse undoes it exactly.
    v.estudo.aplicarAngulacaoPlano(0, 15, -5, centro, true);
    vtkNew<vtkMatrix4x4> produto;
    vtkMatrix4x4::Multiply4x4(a->ator->GetUserTransform()->GetMatrix(), esperado->GetMatrix(), produto);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(produto->GetElement(i, j), i == j ? 1 : 0, 1e-9);
}

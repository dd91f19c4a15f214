#pragma once
// What the panel and window tests of the videos share: the settings in a
// language, records of the data folder written as the program writes them,
// and a recorder standing in for the desktop's opener.

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/GerenciadorArquivos.h"
#include "mainwindow/ui/ApoioPaineis.h"
#include "stores/CGravaVideo.h"
#include "stores/CGravaVideoPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace ozra::teste {

/// The settings as a new start leaves them, in `idioma`.
inline CConfiguracaoGlobal* prepararIdioma(const char* idioma) {
    CConfiguracaoGlobal* c = prepararPaineis();
    c->idioma = QString::fromLatin1(idioma);
    return c;
}

/// An assessment record file "Relatorios/<id>.rel" of the data folder.
inline void gravarAvaliacao(int id, const char* nome, int ordem, int tipo = 1) {
    CRelatorios r;
    r.id = id;
    r.definirNome(QString::fromUtf8(nome));
    r.ordem = ordem;
    r.tipo = tipo;
    QDir().mkpath(caminhoDados(QStringLiteral("Relatorios")));
    EXPECT_TRUE(CRelatoriosPST::salvarRelatorio(QStringLiteral("%1.rel").arg(id), r, true));
}

/// A video script file "GravaVideo/<id>.gvd" of the data folder.
inline CGravaVideo gravarRoteiro(int id, const char* nome, int inicio, int fim, double tempo, int eixo = 0,
                                 int avaliacao = 0, int janela = 0) {
    CGravaVideo v;
    v.id = id;
    v.nome = QString::fromUtf8(nome);
    v.inicio = inicio;
    v.fim = fim;
    v.tempo = tempo;
    v.eixo = eixo;
    v.avaliacao = avaliacao;
    v.janela = janela;
    CGravaVideoPST m;
    EXPECT_TRUE(m.salvarVideo(QStringLiteral("%1.gvd").arg(id), v));
    return v;
}

/// Records what the program hands the desktop, and the files it shows in
/// the file manager (as their file URLs): nothing is opened.
struct AbridorGravado {
    QList<QUrl> abertos;
    AbridorDesktop anterior;
    MostradorArquivo mostradorAnterior;
    AbridorGravado()
        : anterior(instalarAbridorDesktop([this](const QUrl& u) {
              abertos << u;
              return true;
          })),
          mostradorAnterior(instalarMostradorArquivo([this](const QString& c) {
              abertos << QUrl::fromLocalFile(c);
              return true;
          })) {}
    ~AbridorGravado() {
        instalarAbridorDesktop(anterior);
        instalarMostradorArquivo(mostradorAnterior);
    }
};

/// Calls `f` at the end of every render of `janela` while alive.
class AoRenderizarFim {
public:
    AoRenderizarFim(vtkRenderWindow* janela, std::function<void()> f) : m_janela(janela), m_f(std::move(f)) {
        m_cb = vtkSmartPointer<vtkCallbackCommand>::New();
        m_cb->SetClientData(this);
        m_cb->SetCallback(
            [](vtkObject*, unsigned long, void* dados, void*) { static_cast<AoRenderizarFim*>(dados)->m_f(); });
        m_tag = janela->AddObserver(vtkCommand::EndEvent, m_cb);
    }
    ~AoRenderizarFim() { m_janela->RemoveObserver(m_tag); }
    AoRenderizarFim(const AoRenderizarFim&) = delete;
    AoRenderizarFim& operator=(const AoRenderizarFim&) = delete;

private:
    vtkRenderWindow* m_janela;
    std::function<void()> m_f;
    vtkSmartPointer<vtkCallbackCommand> m_cb;
    unsigned long m_tag = 0;
};

}  // namespace ozra::teste

/*
 * Lets routine actions run without the real window or study: two fakes answer queries from plain
 * fields and append each requested operation as text to their own `chamadas` list. The setting's
 * constructor puts the fakes behind the program's global setters and registers the routines last;
 * its destructor takes them out again. A test fills the fields, triggers an action and reads the
 * lists. The study and the window record separately, so the order of calls between the two is not
 * kept. The globals hold plain pointers to members of the setting, which must therefore outlive
 * every action.
 */
#pragma once
// The setting of the routine tests: an empty data folder of its own, the
// scripted question seam, a main window stand-in, and phantom forms of the
// study and of the main window that record what the routine actions ask
// of them, one line per call.

#include "../../app/ui/ServicosEstudoVazio.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "portas/IEstudoRotinas.h"
#include "portas/IEventListener.h"
#include "portas/IJanelaRotinas.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// The defaults describe a mesh-like element: it has an actor and is not a volume.
struct ElementoFantasma {
    int tipo = 0;
    QString arquivo;
    bool ator = true;
    bool volume = false;
};

// The study: a list of elements and a record of every operation asked for.
struct EstudoFantasma : IEstudoRotinas, ServicosEstudoVazio {
    // The texts are exact, spaces included. Plain queries such as numeroElementos() leave no
    // entry.
    QStringList chamadas;
    std::vector<ElementoFantasma> elementos;
    bool segundoVolume = false;

    // IEstudoRotinas
    QString medirDensidade(int t) override {
        // With t = 2 the record is "medirDensidade 2" and the answer "media de 2", so a caller's
        // use of the answer can be told from the request.
        chamadas << QString("medirDensidade %1").arg(t);
        return QString("media de %1").arg(t);
    }
    void definirFerramentaCortes(int f) override { chamadas << QString("ferramenta %1").arg(f); }
    void prepararPosicionamento() override { chamadas << "prepararPosicionamento"; }
    void refinarRegistro() override { chamadas << "refinarRegistro"; }
    void salvarVolumeStitch() override { chamadas << "salvarVolumeStitch"; }
    int numeroElementos() const override { return int(elementos.size()); }
    // `at` throws on a bad index; -1 becomes a huge size_t and throws too.
    int tipoElemento(int i) const override { return elementos.at(size_t(i)).tipo; }
    void definirTipoElemento(int i, int t) override {
        elementos.at(size_t(i)).tipo = t;
        chamadas << QString("tipo %1 %2").arg(i).arg(t);
    }
    QString arquivoElemento(int i) const override { return elementos.at(size_t(i)).arquivo; }
    bool elementoTemAtor(int i) const override { return elementos.at(size_t(i)).ator; }
    bool exportarMalha(int i, const ExportacaoMalha& o) override {
        // The three turn flags are joined without spaces: turning only about X gives "100". The
        // last marker has no space before it because " posicionado" brings its own, and an
        // unpositioned export ends right after the articulator value.
        chamadas << QString("exportarMalha %1 %2 %3%4%5 %6%7")
                        .arg(i)
                        .arg(o.formato)
                        .arg(int(o.girarX))
                        .arg(int(o.girarY))
                        .arg(int(o.girarZ))
                        .arg(o.articulador)
                        .arg(o.posicionado ? " posicionado" : "");
        return true;
    }
    unsigned numeroCaso() const override { return 12345; }
    QString pastaCaso() const override { return "/caso"; }
    void gravarNivelMediana(int n, const QString& c, std::function<void(bool)> feito) override {
        chamadas << QString("nivelMediana %1 %2").arg(n).arg(c);
        // The completion runs before this method returns, always with success; an empty function
        // is skipped.
        if (feito) feito(true);
    }
    void gravarVolumeCarregado(const QString& c, int n) override {
        chamadas << QString("volumeCarregado %1 %2").arg(c).arg(n);
    }
    void mostrarProgresso(bool m) override { chamadas << QString("progresso %1").arg(int(m)); }
    void limiarImagem(int m, int a, int b, bool o) override {
        chamadas << QString("limiarImagem %1 %2 %3 %4").arg(m).arg(a).arg(b).arg(int(o));
    }
    void calcularViasAereas(int m, int n) override { chamadas << QString("viasAereas %1 %2").arg(m).arg(n); }
    void ajustarZoom3d() override { chamadas << "ajustarZoom3d"; }
    void posicionarCamera3d(char v) override { chamadas << QString("camera %1").arg(QChar(v)); }
    bool gravarSuperficieCranio(const QString& f, QString* arquivo) override {
        chamadas << "cranio " + f;
        // The path is only made up, "stl" giving "/caso/Cranio.stl"; no file is written. A null
        // `arquivo` is allowed.
        if (arquivo) *arquivo = "/caso/Cranio." + f;
        return true;
    }
    // -1 matches no element, so nothing is selected until a test sets an index.
    int selecionado = -1;
    int elementoSelecionado() const override { return selecionado; }
    bool elementoEhVolume(int i) const override { return elementos.at(size_t(i)).volume; }
    CAtor* atorElemento(int i) const override {
        // A marker rather than an object: element 2 gives the address 0x1002, which moverElemento
        // records in hexadecimal as "1002". It may be compared and passed on but never
        // dereferenced.
        return elementos.at(size_t(i)).ator ? reinterpret_cast<CAtor*>(quintptr(0x1000 + i)) : nullptr;
    }
    void definirPassoGraus(int c) override { chamadas << QString("passoGraus %1").arg(c); }
    void definirPassoMM(int c) override { chamadas << QString("passoMM %1").arg(c); }
    void moverElemento(CAtor* a, const QString& acao, int t) override {
        chamadas << QString("mover %1 %2 %3").arg(quintptr(a), 0, 16).arg(acao).arg(t);
    }
    QSize tamanhoVistas() const override { return {400, 300}; }
    QObject* contexto() const override { return vida.get(); }
    // Held by pointer so that it can be destroyed before the study itself; after a reset
    // contexto() returns null.
    std::unique_ptr<QObject> vida = std::make_unique<QObject>();

    // IServicosEstudo (the element naming and the second-volume condition)
    void renomearElemento(int i, const QString& c) override {
        elementos.at(size_t(i)).arquivo = c;
        chamadas << QString("renomear %1 %2").arg(i).arg(c);
    }
    bool temSegundoVolume() const override { return segundoVolume; }
};

// The main window: its command dispatcher, selection call-back, elements
// panel and message box, recorded.
struct JanelaFantasma : IJanelaRotinas, ozra::teste::OuvinteVazio {
    QStringList chamadas;
    QList<int> linhas;
    // An empty parameter still leaves the brackets: "acao()".
    void encaminharAcao(const QString& a, const QString& p) override { chamadas << a + "(" + p + ")"; }
    void objetoSelecionado(int t, int id) override { chamadas << QString("objetoSelecionado %1 %2").arg(t).arg(id); }
    QList<int> linhasElementosSelecionadas() const override { return linhas; }
    void showMessage(QString m, QString c, QString p) override {
        chamadas << QString("showMessage %1 %2 %3").arg(m, c, p);
    }
};

struct AmbienteRotinas {
    // Before any widget member.
    QCoreApplication* app = ozra::teste::aplicacao();
    CInteracaoUsuarioRoteiro roteiro;
    // The handler that was installed before `roteiro`, put back by the destructor.
    CInteracaoUsuario* interacaoAnterior;
    QTemporaryDir dados;
    QString pastaAnterior;
    QMainWindow principal;
    EstudoFantasma estudo;
    JanelaFantasma janela;
    bool comEstudo;

    // With `estudoAberto` false the two study setters are not called, while the window fake is
    // installed all the same.
    explicit AmbienteRotinas(const char* idioma = "pt-BR", bool estudoAberto = true)
        : interacaoAnterior(CInteracaoUsuario::instalar(&roteiro)), comEstudo(estudoAberto) {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->carregarIni();
        c->idioma = QString::fromLatin1(idioma);
        c->tabelaTraducao = nullptr;
        // Taken after the settings are loaded and before the next line replaces the folder; later
        // it would save the temporary path.
        pastaAnterior = c->pastaDados;
        // path() has no trailing slash, but file names are appended directly to `pastaDados`, so
        // it must end in one.
        c->pastaDados = dados.path() + "/";
        c->caminhoDicom2 = dados.path() + "/dicom2";
        principal.setObjectName("QUZ3dView");
        principal.setGeometry(100, 80, 1000, 700);
        definirJanelaPrincipal(&principal);
        definirJanelaRotinas(&janela);
        c->definirOuvinte(&janela);
        if (comEstudo) {
            definirEstudoRotinas(&estudo);
            definirServicosEstudo(&estudo);
        }
        // Comes last so that registration already finds the data folder, window and study in
        // place.
        registrarRotinas();
    }
    ~AmbienteRotinas() {
        // Grids go first, while the fakes and the settings they may still call are in place.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CGUIGrid*>(w)) delete w;
        // Deletions queued with deleteLater() would otherwise wait for an event loop and run after
        // the members are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->definirOuvinte(nullptr);
        c->pastaDados = pastaAnterior;
        definirEstudoRotinas(nullptr);
        definirServicosEstudo(nullptr);
        definirJanelaRotinas(nullptr);
        definirJanelaPrincipal(nullptr);
        CGUIGrid::definirDespachante({});
        // The members are destroyed after this body, so `roteiro` must stop being the installed
        // handler here.
        CInteracaoUsuario::instalar(interacaoAnterior);
    }

    // Only builds the path, "abc" giving "rotinas/abc.rot" under the temporary folder; it creates
    // neither folder nor file.
    QString caminho(const QString& rotina) const { return dados.path() + "/rotinas/" + rotina + ".rot"; }
};

/// The grid windows alive now (deferred deletions done first).
inline QList<CGUIGrid*> gradesAbertas() {
    // Without this a grid already closed with deleteLater() would still be among the top-level
    // widgets and be counted. Hidden grids are counted as well, since visibility is not checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<CGUIGrid*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<CGUIGrid*>(w)) r << g;
    return r;
}

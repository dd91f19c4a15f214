/*
 * Runs the actions behind the buttons of the routine grids. A press arrives as a grid and an
 * action name, and a table gives the handler; names without one are forwarded to the main window.
 * Handlers read their parameters from the grid's controls and reach the study through an
 * interface, giving up when something they need is absent. Several also send requests to the main
 * window through despacharAcaoRotina, which does not consult the table again, so a handler can
 * forward its own name without calling itself. registrarRotinas installs the entry points.
 */
#include "mainwindow/ui/AcoesRotina.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/Dialogos.h"
#include "app/ui/Janelas.h"
#include "mainwindow/ui/CFatiarDicom.h"
#include "mainwindow/ui/CMovimentar.h"
#include "mainwindow/ui/CViewDicom.h"
#include "mainwindow/ui/Rotinas.h"
#include "portas/CodigosEvento.h"
#include "portas/IEstudoRotinas.h"
#include "portas/IEventListener.h"
#include "portas/IJanelaRotinas.h"
#include "views/slices/CodigosFerramenta.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSlider>

#include <QSpinBox>
#include <memory>

#include <functional>
#include <map>

namespace {

// Gives null both for an empty cell and for a control of another type, so the handlers' null tests
// also check that the grid has the layout they expect.
template <class T>
T* naCelula(CGUIGrid* g, int linha, int coluna) {
    return qobject_cast<T*>(g->controleNaCelula(linha, coluna));
}

template <class T>
T* porNome(CGUIGrid* g, const char* nome) {
    return qobject_cast<T*>(g->controlePorNome(QString::fromLatin1(nome)));
}

void desabilitar(CGUIGrid* g, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes)
        if (QWidget* w = g->controlePorNome(QString::fromLatin1(n))) w->setEnabled(false);
}

// A missing box counts as unchecked, which makes the rotation boxes optional in a grid.
bool marcada(QCheckBox* c) {
    return c && c->isChecked();
}

void ocultarVistaRegistro() {
    if (QWidget* w = encontrarJanelaPorNome(QStringLiteral("dicomview"))) w->hide();
}

// The study for an action that needs one; logs when there is none.
IEstudoRotinas* estudo(const QString& acao) {
    IEstudoRotinas* e = estudoRotinas();
    if (!e) gravarLog(QStringLiteral("[rotinas] %1: no study").arg(acao));
    return e;
}

// Elements of type 17 are named by the user; once they carry a file name of
// their own (not the "geometria" placeholder) they become ordinary meshes.
void nomearSeNovo(IEstudoRotinas* e, int indice, const QString& extensao) {
    // An element named "maxila.stl" becomes type 0. If the naming leaves the placeholder or no
    // name, it stays 17 and the next export asks again.
    if (e->tipoElemento(indice) != 17) return;
    nomearElemento(indice, extensao);
    const QString arquivo = e->arquivoElemento(indice);
    if (!arquivo.isEmpty() && !arquivo.endsWith(QLatin1String("geometria"), Qt::CaseInsensitive))
        e->definirTipoElemento(indice, 0);
}

// Shared by four actions. Each of them sends the slider values on as a threshold; only btnGerarSTL
// continues to the export and closes the grid.
void acaoStl(CGUIGrid* g, const QString& nome) {
    QSlider* sliders[5];
    for (int i = 0; i < 5; ++i) sliders[i] = naCelula<QSlider>(g, i, 1);
    // All five sliders are checked before any is read, so an incomplete grid sends nothing.
    for (QSlider* s : sliders)
        if (!s) {
            avisoTraduzido(
                textoIdioma(QStringLiteral("exclua a rotina gerar stl"), QStringLiteral("Delete generate stl file")),
                QStringLiteral("ltr.deleteRotStl"), QString());
            return;
        }
    QStringList valores;
    for (QSlider* s : sliders) valores << QString::number(s->value());
    // The values travel as one string in row order, for example "300;1200;2;0;5".
    despacharAcaoRotina(QStringLiteral("setThreshold"), valores.join(QLatin1Char(';')));
    if (nome != QLatin1String("btnGerarSTL")) return;

    IEstudoRotinas* e = estudo(nome);
    if (!e) return;
    // Counted after the threshold request has been sent; the last element, n - 1, is the one
    // exported.
    const int n = e->numeroElementos();
    if (n <= 0) {
        gravarLog(QStringLiteral("[rotinas] btnGerarSTL: the study has no element to export"));
        return;
    }
    // The selection moves to the element before it is named and exported. Without a main window
    // the export still goes ahead.
    if (IJanelaRotinas* j = janelaRotinas()) j->objetoSelecionado(kSelecaoElemento, n - 1);
    nomearSeNovo(e, n - 1, QStringLiteral("stl"));
    IEstudoRotinas::ExportacaoMalha o;
    o.formato = QStringLiteral("stl");
    o.girarX = marcada(naCelula<QCheckBox>(g, 8, 2));
    o.girarY = marcada(naCelula<QCheckBox>(g, 9, 2));
    o.girarZ = marcada(naCelula<QCheckBox>(g, 10, 2));
    e->exportarMalha(n - 1, o);
    // The press that got here is still being delivered by a button of this
    // window: it goes once the event loop is back.
    g->close();
    g->deleteLater();
}

// The four move dialogs of the selected element; none without one.
void abrirMovimentar(const QString& acao) {
    IEstudoRotinas* e = estudo(acao);
    if (!e) return;
    const int selecionado = e->elementoSelecionado();
    // Rejects both "nothing selected" and an index past the end, so atorElemento gets a valid one.
    if (selecionado < 0 || selecionado >= e->numeroElementos()) {
        gravarLog(QStringLiteral("[rotinas] %1: no element selected").arg(acao));
        return;
    }
    // One dialog for each tipo from 0 to 3, with object names frmMovimentar0 to frmMovimentar3.
    // They have no parent widget, so their lifetime depends on the tie to the study made below.
    for (int tipo = 0; tipo < 4; ++tipo) {
        auto* m = new CMovimentar(QStringLiteral("Movimentar"), nullptr, tipo);
        m->setObjectName(QStringLiteral("frmMovimentar%1").arg(tipo));
        m->ator = e->atorElemento(selecionado);
        // The element is the study's: the dialogs go with it.
        m->ligarEstudo(e->contexto());
        m->mostrar();
    }
}

// Closes the other open grids first and then this one. deleteLater keeps the widgets alive while
// the loop walks its list and while the button press that led here is still being delivered.
void acaoFinalizar(CGUIGrid* g) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* outra = qobject_cast<CGUIGrid*>(w); outra && outra != g) {
            outra->close();
            outra->deleteLater();
        }
    g->close();
    g->deleteLater();
}

void acaoMultiQuz(CGUIGrid* g, const QString& nome) {
    QSlider* niveis[2] = {naCelula<QSlider>(g, 0, 1), naCelula<QSlider>(g, 1, 1)};
    if (!niveis[0] || !niveis[1]) return;
    IEstudoRotinas* e = estudo(nome);
    if (!e) return;
    const unsigned numero = e->numeroCaso();
    const QString pasta = pastaDicom2Grupo(numero);
    // The folder must exist before the first level is written into it.
    CConfiguracaoGlobal::criarPasta(pasta);
    // The levels are built beside the work: "Generated!" once every file is
    // written (a level that could not be is logged, and no success shown).
    const auto avisar = [] {
        if (IEventListener* o = configuracaoGlobal()->ouvinte)
            o->showMessage(textoIdioma(QStringLiteral("Gerado!"), QStringLiteral("Generated!")),
                           QStringLiteral("ltr.Gerado"), QString());
    };
    // Shared pointers, because the completion callbacks can run after this function has returned.
    // The counters are plain values, so the callbacks must not run concurrently.
    auto faltam = std::make_shared<int>(0);
    auto falhou = std::make_shared<bool>(false);
    // The count is complete before the first write starts. Counting inside the next loop would let
    // a callback that fires at once reach zero early and announce success too soon.
    for (QSlider* s : niveis)
        if (s->value() > 0) ++*faltam;
    // With both sliders at zero there is nothing to wait for, and no callback would ever show the
    // message.
    if (*faltam == 0) avisar();
    for (QSlider* s : niveis) {
        const int nivel = s->value();
        if (nivel <= 0) continue;
        // Case 1234 at level 3 is written as 1234-mquz3.dquz in the case's folder.
        e->gravarNivelMediana(nivel, QStringLiteral("%1/%2-mquz%3.dquz").arg(pasta).arg(numero).arg(nivel),
                              [faltam, falhou, avisar](bool gravado) {
                                  if (!gravado) *falhou = true;
                                  // With levels 3 and 5 the count starts at 2: the first result
                                  // leaves 1 and the second 0, and the message appears only if
                                  // both were written.
                                  if (--*faltam == 0 && !*falhou) avisar();
                              });
    }
}

void acaoGerar3d(CGUIGrid* g, const QString& nome) {
    auto* tipo = porNome<QComboBox>(g, "cmbTipo");
    auto* articulador = porNome<QComboBox>(g, "cmbArticulador");
    if (!tipo || !articulador) return;
    IEstudoRotinas* e = estudo(nome);
    if (!e) return;
    // The selected rows are used directly as element indexes; without a main window the list is
    // empty and nothing is exported.
    const QList<int> linhas = janelaRotinas() ? janelaRotinas()->linhasElementosSelecionadas() : QList<int>();
    setCursorOcupado(1);
    for (int i : linhas) {
        // Skips unsuitable rows with continue rather than return, so that the busy cursor is
        // always released after the loop.
        if (i < 0 || i >= e->numeroElementos() || !e->elementoTemAtor(i)) continue;
        // The lower-case text serves as the extension for naming, while the export gets the format
        // as the box shows it.
        nomearSeNovo(e, i, tipo->currentText().toLower());
        IEstudoRotinas::ExportacaoMalha o;
        o.formato = tipo->currentText();
        o.girarX = marcada(porNome<QCheckBox>(g, "chkGirarX"));
        o.girarY = marcada(porNome<QCheckBox>(g, "chkGirarY"));
        o.girarZ = marcada(porNome<QCheckBox>(g, "chkGirarZ"));
        o.articulador = articulador->currentIndex();
        e->exportarMalha(i, o);
    }
    setCursorOcupado(0);
}

void acaoGerarVolumes(CGUIGrid* g, const QString& nome) {
    IEstudoRotinas* e = estudo(nome);
    if (!e) return;
    setCursorOcupado(1);
    e->mostrarProgresso(true);
    // Lets the progress display and the cursor appear before the writes below occupy this thread.
    QCoreApplication::processEvents();
    for (const char* n : {"cmbVolume1", "cmbVolume2", "cmbVolume3"}) {
        auto* c = porNome<QComboBox>(g, n);
        // Entry 0 means no volume, so entry k stands for volume k - 1: choosing index 2 writes
        // volume 1 to volume-1.dfx. A missing box counts as entry 0.
        const int k = c ? c->currentIndex() : 0;
        if (k <= 0) continue;
        e->gravarVolumeCarregado(QDir(e->pastaCaso()).filePath(QStringLiteral("volume-%1.dfx").arg(k - 1)), k - 1);
    }
    setCursorOcupado(0);
    e->mostrarProgresso(false);
}

void acaoLimiarImagem(CGUIGrid* g, const QString& nome) {
    auto* inferior = naCelula<QSlider>(g, 0, 1);
    auto* superior = naCelula<QSlider>(g, 1, 1);
    auto* tipo = naCelula<QComboBox>(g, 2, 2);
    auto* original = naCelula<QCheckBox>(g, 3, 2);
    if (!inferior || !superior || !tipo || !original) return;
    // Translates the box's position into the mode code limiarImagem expects; index 1 sends 5. The
    // order must match the entries of the box.
    static const int kModos[] = {2, 5, 6};
    const int i = tipo->currentIndex();
    // An empty selection is -1; the test also keeps the index inside the table.
    if (i < 0 || i > 2) return;
    if (IEstudoRotinas* e = estudo(nome))
        e->limiarImagem(kModos[i], inferior->value(), superior->value(), original->isChecked());
}

using Acao = std::function<void(CGUIGrid*, const QString&)>;

// The actions, by name.
const std::map<QString, Acao>& acoes() {
    static const std::map<QString, Acao> tabela = [] {
        std::map<QString, Acao> t;
        t[QStringLiteral("btnRun")] = [](CGUIGrid* g, const QString& n) {
            auto* tamanho = naCelula<QSpinBox>(g, 0, 2);
            auto* saida = naCelula<QLabel>(g, 2, 1);
            if (!tamanho || !saida) return;
            if (IEstudoRotinas* e = estudo(n)) saida->setText(e->medirDensidade(tamanho->value()));
        };
        // The button disables itself along with the STL one, so this grid takes a single second
        // object, either a volume or a mesh.
        t[QStringLiteral("btnAbreSegundo")] = [](CGUIGrid* g, const QString&) {
            despacharAcaoRotina(QStringLiteral("actionAddVolume"), QString());
            desabilitar(g, {"btnAbreSegundo", "btnAbreSTL"});
        };
        t[QStringLiteral("btnAbreSTL")] = [](CGUIGrid* g, const QString&) {
            desabilitar(g, {"btnSalvarDQUZ", "btnAbreSegundo", "btnAbreSTL", "btnSoldarPos"});
            despacharAcaoRotina(QStringLiteral("actionAbrir_STL"), QString());
        };
        t[QStringLiteral("btnMarcarPontos")] = [](CGUIGrid* g, const QString& n) {
            // Disabled first, so a second press cannot open another registration view from this
            // grid.
            desabilitar(g, {"btnMarcarPontos"});
            (new CViewDicom(QStringLiteral("Registro"), nullptr, 0))->mostrar();
            despacharAcaoRotina(QStringLiteral("btnMarcarPontos"), QStringLiteral("modoRegistro"));
        };
        t[QStringLiteral("btnDesenhar")] = [](CGUIGrid*, const QString& n) {
            if (IEstudoRotinas* e = estudo(n)) e->definirFerramentaCortes(kFerramentaCurva);
        };
        t[QStringLiteral("btnPosicionarObj")] = [](CGUIGrid* g, const QString& n) {
            ocultarVistaRegistro();
            desabilitar(g, {"btnPosicionarObj", "btnVoltarPonto"});
            // The study is prepared before the window is asked to switch to positioning; that
            // request is sent even when no study is open.
            if (IEstudoRotinas* e = estudo(n)) e->prepararPosicionamento();
            despacharAcaoRotina(QStringLiteral("pPosicionaVolume"), QStringLiteral("ferramenta=1"));
        };
        t[QStringLiteral("btnRefinarPos")] = [](CGUIGrid*, const QString& n) {
            IEstudoRotinas* e = estudo(n);
            if (!e) return;
            setCursorOcupado(1);
            e->refinarRegistro();
            setCursorOcupado(0);
        };
        t[QStringLiteral("btnSoldarPos")] = [](CGUIGrid*, const QString&) {
            despacharAcaoRotina(QStringLiteral("pSoldarVolume"), QString());
        };
        // These names share one handler, which tells them apart by the name it is given.
        for (const char* n : {"setThreshold", "btnAtualizarSTL", "setCompactaSTL", "btnGerarSTL"})
            t[QString::fromLatin1(n)] = acaoStl;
        t[QStringLiteral("btnFinalizar")] = [](CGUIGrid* g, const QString&) { acaoFinalizar(g); };
        t[QStringLiteral("btnGerarMultiQUZ")] = acaoMultiQuz;
        t[QStringLiteral("btnSalvarDQUZ")] = [](CGUIGrid*, const QString& n) {
            if (IEstudoRotinas* e = estudo(n)) e->salvarVolumeStitch();
        };
        t[QStringLiteral("btnAjusteManualPos")] = [](CGUIGrid*, const QString& n) {
            ocultarVistaRegistro();
            abrirMovimentar(n);
        };
        t[QStringLiteral("btnGerar3d")] = acaoGerar3d;
        t[QStringLiteral("btnSlice3d")] = [](CGUIGrid*, const QString&) {
            (new CFatiarDicom(QStringLiteral("Slice 3d"), nullptr, 0))->mostrar();
        };
        t[QStringLiteral("btnGerarVolumes")] = acaoGerarVolumes;
        t[QStringLiteral("btnEndoscopy")] = [](CGUIGrid*, const QString& n) {
            if (IEstudoRotinas* e = estudo(n)) e->ajustarZoom3d();
        };
        t[QStringLiteral("btnFecharEndo")] = [](CGUIGrid*, const QString& n) {
            if (IEstudoRotinas* e = estudo(n)) e->posicionarCamera3d('A');
        };
        t[QStringLiteral("setThresholdImg")] = acaoLimiarImagem;
        t[QStringLiteral("btnMostrarVias_Aereas")] = [](CGUIGrid* g, const QString& n) {
            auto* nivel = naCelula<QSlider>(g, 2, 1);
            if (!nivel) return;
            IEstudoRotinas* e = estudo(n);
            if (!e) return;
            // The airways are computed first, so the camera is placed with the result already in
            // the scene.
            e->calcularViasAereas(1, nivel->value());
            e->posicionarCamera3d('A');
        };
        return t;
    }();
    return tabela;
}

}  // namespace

// A name missing from the table is not an error: it goes on to the main window without parameters.
// A null grid is ignored.
void processarAcaoRotina(CGUIGrid* grade, const QString& nome) {
    if (!grade) return;
    const auto it = acoes().find(nome);
    if (it != acoes().end())
        it->second(grade, nome);
    else
        despacharAcaoRotina(nome, QString());
}

// Lists only the names handled here, in the map's sorted order; forwarded names do not appear.
QStringList acoesDespachadas() {
    QStringList nomes;
    for (const auto& [nome, acao] : acoes()) nomes << nome;
    return nomes;
}

void despacharAcaoRotina(const QString& acao, const QString& parametros) {
    // The two skull actions write the bone surface of the current image;
    // the OBJ one stays here, everything else goes on to the main window.
    // The PLY one goes on to the window with the file it wrote (empty when
    // none), so that the user learns where it is.
    QString repassar = parametros;
    if (acao == QLatin1String("btnGerarPLY") || acao == QLatin1String("btnGerarOBJ")) {
        QString arquivo;
        // The last three letters of the action give the format, so "btnGerarPLY" asks for "ply".
        // With no study the path stays empty, and the PLY action is still forwarded.
        if (IEstudoRotinas* e = estudo(acao)) e->gravarSuperficieCranio(acao.right(3).toLower(), &arquivo);
        if (acao == QLatin1String("btnGerarOBJ")) return;
        repassar = arquivo;
    }
    IJanelaRotinas* janela = janelaRotinas();
    if (!janela) {
        gravarLog(QStringLiteral("[rotinas] %1 (%2): no main window dispatcher").arg(acao, repassar));
        return;
    }
    janela->encaminharAcao(acao, repassar);
}

// Installs the two entry points: the opener that loads a routine by name and the handler for grid
// presses. It has to run before a grid is used, or presses do not reach the table.
void registrarRotinas() {
    abridoresJanelas().rotina = [](const QString& nome) { carregarRotina(nome); };
    CGUIGrid::definirDespachante(&processarAcaoRotina);
}

// Every window of the program speaks the interface's language, fits a
// laptop's 1366 x 768 screen and names its controls. The real window is
// opened on the phantom head in English and in Portuguese; then the walk
// runs, one after the other, every command of its menus, of its two tool
// bars and every button of its right-hand panels (the openers below), as a
// user clicks them. Every window and dialog they open, and every message,
// menu and question they put to the user, is checked:
// - language: no text the user reads holds a word found only on the other
//   language's side of the texts the program chose between (the pairs it
//   resolved during the walk, its translation table, its shipped report
//   templates), and an English text holds no Portuguese letter; the
//   analysis tables' editors keep their forms' Portuguese captions in both
//   languages, so of those forms only the controls their descriptions give
//   in two languages are checked (kEditoresTabelas);
// - fit: each window, its frame included, lies inside the screen's
//   available area, and each dialog and tool window closes with Esc;
// - names: every control without visible text has an accessible name, in
//   the interface's language.
// Screenshots of the main window and of every dialog the walk meets, in
// both languages, go to the build folder's screenshots/idiomas/.
#include "caminhada/JanelaCabeca.h"
#include "caminhada/idiomas/Vocabulario.h"

#include "app/AreaTrabalho.h"
#include "app/DadosDistribuidos.h"
#include "app/ProcessoExterno.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "ui_QUZ3dView.h"
#include "voice/CLaudoPorVozLog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace ozra::teste;
using ozra::teste::idiomas::Vocabulario;

namespace {

/// The commands the walk does not run: they end the program, and the run
/// needs the program.
const char* const kNaoExecutar[] = {"actionSair", "actionExit", "actionSair_sem_salvar"};

/// The texts the window's own description gives in one language only, or
/// the same in both, shown as they stand in either window: their words
/// belong to both languages. Each is here because the description of its
/// control says so ("(same)", "both languages the same", one text with no
/// other), never because a run found it.
const char* const kTextosUmIdioma[] = {
    // The patient photos' slots: captions kept in both languages, and the
    // slot codes their tool tips show.
    "Intrabucal Direita",
    "Intrabucal Esquerda",
    "Intrabucal Frontal",
    "Oclusal Superior",
    "Oclusal Inferior",
    "Scan Md",
    "Scan Mx",
    "Scan facial sorrindo",
    "Scan Facial Normal",
    "file",
    "foi",
    // Menu entries whose English row holds the Portuguese text, or the
    // Portuguese text holds English words.
    "Pinos",
    "Inserir Modelo Superior",
    "Inserir Modelo Inferior",
    "Inserir Fotos do Modelo",
    "Inserir Fotos An. Facial",
    "Videos",
    "Flip",
    "Multi - QUZ",
    // Of "Log do sistema" and "Salvar como DICOM Multi Files...": the
    // English words these Portuguese texts hold.
    "Log",
    "DICOM Multi Files",
    // Tool bar tips and tab texts given once for both languages.
    "Screen Recorder",
    "Lupa|Magnifier",
    "Elem.",
    // The panes' names and their bar's items.
    "Axi",
    "Axi2",
    "Axi3",
    "Coro",
    "Sagi",
    "Md",
    "Mx",
    "RX",
    "MIP",
    "Color",
    // Captions of forms and requests given in one language.
    "ID",
    "ID :",
    "Add",
    "Canal Mand.",
    "Default=100",
    "Off",
    "Open Directory",
    "Type A",
    "Vectors",
    "Frame Rate:",
    "Form",
    "Spanish :",
    "Multi QUZ",
    "Multi QUZ 3D",
    "Element 3d",
    "All",
    // The phase dialog's buttons.
    "Cancel",
    // The text tool's fonts and the image formats of the save requests.
    "Times New Roman",
    "Courier New",
    "JPG",
    // The GPU report's lines given in Portuguese only, and the English words
    // of the driver's version it quotes ("4.5 (Core Profile)").
    "GPU Atual em uso pelo Software:",
    "OpenGL Version:",
    "Core Profile",
    // The English words the Portuguese mouse help holds ("move 3d",
    // "delete remove o desenho selecionado").
    "move",
    "delete remove",
    // The exporter's template names.
    "SYM3D",
    "OR3D",
    "VPC",
    "SEG",
    // The interface languages' codes the settings list ("pt-br"), no words.
    "pt-br",
    // The registration landmarks the point catalogue adds ("Reg Left 1"...).
    "Reg Left",
    "Reg Right",
};

/// The analysis tables' editors: their forms keep the Portuguese captions
/// in both languages, but for these controls (an unnamed label counts as
/// the control it labels; "(title)" is the window title), which their
/// descriptions give in Portuguese and in English.
struct EditorTabela {
    const char* forma;
    std::set<std::string> bilingues;
};
const EditorTabela kEditoresTabelas[] = {
    {"frmPontos",
     {"btnNovo", "btnSalvar", "btnCancelar", "btnBusca", "label_3", "txtDescricao", "label_5", "cmbFerramentas"}},
    {"frmPontosCalculados", {"btnNovo", "btnSalvar", "btnCancelar", "btnBusca", "label_3", "txtDescricao"}},
    {"frmFatores",
     {"btnNovo", "btnSalvar", "btnCancelar", "btnBusca", "btnExportar", "label_7", "txtNomeEng", "lblPonto4_3",
      "cmbPosicaoImp", "ckbConsideraDE", "ckbConsideraAcAb", "ckbConsideraZ"}},
    {"frmFatoresNormalidade",
     {"btnNovo", "btnSalvar", "btnCancelar", "btnBusca", "label_3", "label_2", "txtDescricao", "label_27",
      "txtVariacao", "label_24", "ckbSexoOposto", "ckbTodasRacas"}},
    {"frmRelatorios", {"(title)", "btnNovo", "btnSalvar", "btnCancelar", "txtNomeEng", "cmbPontoEsq", "cmbPontoDir"}},
    {"frmRelatoriosDetalhe", {"label_22"}},
    {"frmRaca", {"(title)"}},
    {"frmVariavel", {}},
    {"frmProporcao", {"(title)", "btnNovo", "btnSalvar", "btnCancelar", "label_2", "txtProp"}},
};

/// Whether the text of `objeto` (an object name, or "(title)") under `w`
/// is one of an analysis table editor's Portuguese-only captions.
bool legendaSoPortugues(const QWidget* w, const QString& objeto) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const std::string nome = p->objectName().toStdString();
        for (const EditorTabela& e : kEditoresTabelas)
            if (nome == e.forma) return !e.bilingues.count(objeto.toStdString());
        if (p->isWindow()) break;
    }
    return false;
}

/// The name by which the table above knows `w`.
QString nomeNaTabela(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w); l && w->objectName().isEmpty() && l->buddy())
        return l->buddy()->objectName();
    return w->objectName();
}

struct Caso {
    const char* idioma;
    bool portugues;
};

QString simples(QString t) {
    if (Qt::mightBeRichText(t)) t = QTextDocumentFragment::fromHtml(t).toPlainText();
    return t.simplified();
}

/// Where `w` is: "window/.../name".
QString caminho(const QWidget* w) {
    QStringList r;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        r.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
        if (p->isWindow()) break;
    }
    return r.join(QLatin1Char('/'));
}

/// A control the user reaches that must have a name (the parts of another
/// control, Qt's own and scroll bars aside).
bool ehControle(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w) || w->objectName().startsWith(QLatin1String("qt_"))) return false;
    const QWidget* pai = w->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(pai) || qobject_cast<const QComboBox*>(pai) ||
        qobject_cast<const QTabBar*>(pai) || qobject_cast<const QAbstractItemView*>(pai))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

/// A name that names: two letters or digits at least ("..." does not).
bool nomeia(const QString& t) {
    int n = 0;
    for (const QChar c : t)
        if (c.isLetterOrNumber() && ++n >= 2) return true;
    return false;
}

class IdiomasJanelas : public JanelaCabeca, public ::testing::WithParamInterface<Caso> {
protected:
    /// What the walk saw, kept to the end, when the vocabulary is whole.
    struct Texto {
        QString texto, onde;
    };

    /// The seam that checks each dialog the program runs and records each
    /// message, menu and request it puts to the user.
    class Verificador : public CInteracaoUsuarioRoteiro {
    public:
        explicit Verificador(IdiomasJanelas& t) : m_t(t) {}
        int executarDialogo(QDialog* d) override {
            ++dialogosExecutados;
            m_t.conferirDialogo(d);
            return QDialog::Rejected;
        }
        int mostrar(const Mensagem& m) override {
            m_t.texto(m.titulo, QStringLiteral("message title"));
            m_t.texto(m.texto, QStringLiteral("message"));
            return CInteracaoUsuarioRoteiro::mostrar(m);
        }
        // Each request is read, then answered from the queue (nothing
        // queued: cancelled).
        QString escolherArquivo(const PedidoArquivo& p) override {
            m_t.pedido(p);
            return CInteracaoUsuarioRoteiro::escolherArquivo(p);
        }
        QStringList escolherArquivos(const PedidoArquivo& p) override {
            m_t.pedido(p);
            return CInteracaoUsuarioRoteiro::escolherArquivos(p);
        }
        QString escolherArquivoSalvar(const PedidoArquivo& p) override {
            m_t.pedido(p);
            return CInteracaoUsuarioRoteiro::escolherArquivoSalvar(p);
        }
        QString escolherPasta(QWidget* pai, const QString& titulo, const QString& inicio) override {
            m_t.texto(titulo, QStringLiteral("folder request"));
            return CInteracaoUsuarioRoteiro::escolherPasta(pai, titulo, inicio);
        }
        bool pedirTexto(const PedidoTexto& p, QString& t) override {
            m_t.texto(p.titulo, QStringLiteral("text request"));
            m_t.texto(p.rotulo, QStringLiteral("text request"));
            return CInteracaoUsuarioRoteiro::pedirTexto(p, t);
        }
        bool escolherItem(const PedidoItem& p, QString& item) override {
            m_t.texto(p.titulo, QStringLiteral("item request"));
            m_t.texto(p.rotulo, QStringLiteral("item request"));
            for (const QString& i : p.itens) m_t.texto(i, QStringLiteral("item request"));
            return CInteracaoUsuarioRoteiro::escolherItem(p, item);
        }
        QAction* escolherMenu(QMenu* menu, const QPoint& ponto) override {
            m_t.textosMenu(menu, QStringLiteral("context menu ") + menu->objectName());
            return CInteracaoUsuarioRoteiro::escolherMenu(menu, ponto);
        }

    private:
        IdiomasJanelas& m_t;
    };

    void SetUp() override {
        passosDeAntes = static_cast<int>(CLaudoPorVozLog::instancia()->entradas().size());
        definirObservadorTextos([this](const QString& pt, const QString& en) { vocabulario.par(pt, en); });
        m_urls = instalarAbridorDesktop([](const QUrl&) { return true; });
        m_processos = instalarExecutorProcesso([](const PedidoProcesso&) { return ResultadoProcesso{}; });
        // The system's colour dialog is Qt's, not the program's: cancelled.
        m_cores = definirEscolhaCor([](const QColor&, QWidget*) { return QColor(); });
    }
    void TearDown() override {
        JanelaCabeca::TearDown();
        verificador.reset();
        definirObservadorTextos({});
        instalarAbridorDesktop(std::move(m_urls));
        instalarExecutorProcesso(std::move(m_processos));
        definirEscolhaCor(std::move(m_cores));
    }

    static const QStringList& fontes() {
        static const QStringList f = QFontDatabase().families();
        return f;
    }
    int passosDeAntes = 0;
    bool portugues() const { return GetParam().portugues; }
    QString idioma() const { return QString::fromLatin1(GetParam().idioma); }
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void texto(const QString& t, const QString& onde) {
        const QString s = simples(t);
        if (nomeia(s)) vistos.push_back({s, onde});
    }
    void pedido(const CInteracaoUsuario::PedidoArquivo& p) {
        texto(p.titulo, QStringLiteral("file request"));
        for (const QString& f : p.filtros) texto(f.section(QLatin1Char('('), 0, 0), QStringLiteral("file request"));
    }
    void textosMenu(QMenu* m, const QString& onde) {
        texto(m->title(), onde);
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            texto(a->text(), onde + QLatin1Char('/') + a->objectName());
            if (a->menu()) textosMenu(a->menu(), onde + QLatin1Char('/') + a->menu()->objectName());
        }
    }

    /// The texts, the names and, for a window, the fit of `raiz` and of
    /// everything visible under it.
    void conferirTela(QWidget* raiz, const QString& onde) {
        if (raiz->isWindow()) {
            if (!legendaSoPortugues(raiz, QStringLiteral("(title)")))
                texto(raiz->windowTitle(), onde + QStringLiteral(" (title)"));
            QRect f = raiz->frameGeometry();
            // Without a window manager no frame is drawn: a title bar of
            // 24 pixels and thin borders are counted all the same, from
            // where the window is, as a window manager puts a window's frame
            // at the point the window was moved to.
            if (f == raiz->geometry()) f.setSize(f.size() + QSize(4, 26));
            if (!area().contains(f))
                falhasTela.insert(QStringLiteral("%1: at (%2, %3) %4 x %5 with its frame, past the %6 x %7 screen")
                                      .arg(onde)
                                      .arg(f.x())
                                      .arg(f.y())
                                      .arg(f.width())
                                      .arg(f.height())
                                      .arg(area().width())
                                      .arg(area().height()));
        }
        QList<QWidget*> todos = raiz->findChildren<QWidget*>();
        todos.prepend(raiz);
        for (QWidget* w : todos) {
            if (!w->isVisible() || (w != raiz && w->window() != raiz->window())) continue;
            const QString aqui = onde + QStringLiteral(": ") + caminho(w);
            // A caption kept in Portuguese: its control is still checked for a name.
            const bool soPortugues = legendaSoPortugues(w, nomeNaTabela(w));
            const auto texto = [&](const QString& t, const QString& o) {
                if (!soPortugues) this->texto(t, o);
            };
            texto(w->toolTip(), aqui + QStringLiteral(" (tool tip)"));
            if (auto* l = qobject_cast<QLabel*>(w)) texto(l->text(), aqui);
            if (auto* b = qobject_cast<QAbstractButton*>(w)) texto(b->text(), aqui);
            if (auto* g = qobject_cast<QGroupBox*>(w)) texto(g->title(), aqui);
            if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i) texto(t->tabText(i), aqui);
            if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count() && i < 60; ++i)
                    // A font's family is its name, in no language.
                    if (!fontes().contains(c->itemText(i))) texto(c->itemText(i), aqui);
            if (auto* e = qobject_cast<QLineEdit*>(w)) texto(e->placeholderText(), aqui);
            if (auto* e = qobject_cast<QTextEdit*>(w); e && e->isReadOnly()) texto(e->toPlainText().left(2000), aqui);
            if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
                QAbstractItemModel* m = v->model();
                for (int c = 0; c < m->columnCount() && c < 20; ++c)
                    texto(m->headerData(c, Qt::Horizontal).toString(), aqui + QStringLiteral(" (header)"));
                // The DICOM header viewer's rows are the file's elements
                // under the standard's names, as stored.
                const bool cabecalhoDicom = w->window()->objectName() == QLatin1String("frmDicomInfo");
                // The voice steps' viewer shows the process's whole log: the
                // steps of the other language's walk were written in that one.
                const int primeira = w->objectName() == QLatin1String("lstLogLaudoPorVoz") ? passosDeAntes : 0;
                for (int r = primeira; r < m->rowCount() && r < 100 && !cabecalhoDicom; ++r)
                    for (int c = 0; c < m->columnCount() && c < 10; ++c) texto(m->index(r, c).data().toString(), aqui);
            }
            if (auto* mb = qobject_cast<QMenuBar*>(w))
                for (QAction* a : mb->actions())
                    if (a->menu()) textosMenu(a->menu(), onde + QStringLiteral(": menu ") + a->menu()->objectName());
            if (!ehControle(w)) continue;
            QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(w);
            // On Linux Qt gives a combo box its value as its name (its label
            // comes as a relation): its name is the one it was given.
            const QString nome = qobject_cast<QComboBox*>(w) && !w->accessibleName().isEmpty() ? w->accessibleName()
                                 : ai ? ai->text(QAccessible::Name)
                                      : QString();
            if (!nomeia(nome))
                falhasNomes.insert(
                    QStringLiteral("%1 (%2) is named \"%3\"").arg(aqui, w->metaObject()->className(), nome));
            else
                texto(nome, aqui + QStringLiteral(" (name)"));
        }
    }

    /// The whole screen as the user sees it, as screenshots/idiomas/<name>.png.
    void fotoTela(const QString& nome) {
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/idiomas");
        QDir().mkpath(pasta);
        QGuiApplication::primaryScreen()->grabWindow(0).save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
    QString nomeFoto(const QWidget* w) {
        QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
        return QStringLiteral("%1-%2-%3").arg(idioma()).arg(++m_fotos, 2, 10, QLatin1Char('0')).arg(n);
    }

    /// A window the walk met: checked, photographed once, closed with Esc.
    void conferirJanela(QWidget* w, const QString& onde) {
        QPointer<QWidget> p(w);
        esperar(60);
        if (!p) return;
        const QString nome = onde + QStringLiteral(" -> ") + caminho(w);
        conferirTela(w, nome);
        const QString chave = QString::fromLatin1(w->metaObject()->className()) + w->objectName();
        if (!m_fotografadas.contains(chave)) {
            m_fotografadas.insert(chave);
            fotoTela(nomeFoto(w));
        }
        QWidget* alvo = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(alvo, Qt::Key_Escape);
        esperar(30);
        if (p && p->isVisible()) {
            falhasTela.insert(nome + QStringLiteral(": Esc does not close it"));
            p->close();
            esperar(30);
        }
    }
    void conferirDialogo(QDialog* d) {
        // As exec() does: the dialog is not deleted when it closes, and it
        // shows modal (an open in progress lets the user reach only the
        // modal dialog it asks with).
        const bool apagar = d->testAttribute(Qt::WA_DeleteOnClose);
        const bool modal = d->testAttribute(Qt::WA_ShowModal);
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->setAttribute(Qt::WA_ShowModal, true);
        d->show();
        if (!QTest::qWaitForWindowExposed(d)) falhasTela.insert(m_comando + QStringLiteral(": a dialog never showed"));
        conferirJanela(d, m_comando + QStringLiteral(" (modal)"));
        if (d->isVisible()) d->reject();
        d->setAttribute(Qt::WA_ShowModal, modal);
        d->setAttribute(Qt::WA_DeleteOnClose, apagar);
    }

    QSet<QWidget*> janelasVisiveis() const {
        QSet<QWidget*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) r.insert(w);
        return r;
    }

    /// Runs one command and checks whatever it opened.
    template <class F>
    void executar(const QString& comando, F&& f) {
        m_comando = comando;
        std::fprintf(stderr, "[idiomas] %s\n", qPrintable(comando));
        const QSet<QWidget*> antes = janelasVisiveis();
        f();
        esperar(120);
        for (QWidget* w : janelasVisiveis())
            if (!antes.contains(w) && w != j.get()) conferirJanela(w, comando);
        ++comandos;
    }

    /// Every command of a menu and its submenus, top to bottom.
    void executarMenu(QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
            if (a->menu()) {
                executarMenu(a->menu());
                continue;
            }
            bool pular = false;
            for (const char* n : kNaoExecutar) pular = pular || a->objectName() == QLatin1String(n);
            if (pular) continue;
            QPointer<QAction> p(a);
            executar(QStringLiteral("menu ") + m->objectName() + QLatin1Char('/') +
                         (a->objectName().isEmpty() ? a->text() : a->objectName()),
                     [p] {
                         if (p) p->trigger();
                     });
            if (!j || !j->estudo()) return;
        }
    }

    /// Every button of `raiz` a user can click, clicked.
    void clicarBotoes(QWidget* raiz, const QString& onde) {
        QList<QPointer<QAbstractButton>> botoes;
        for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>())
            if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) botoes << b;
        for (const QPointer<QAbstractButton>& b : botoes) {
            if (!b || !b->isVisible() || !b->isEnabled() || b->objectName().startsWith(QLatin1String("qt_"))) continue;
            if (qobject_cast<QTabBar*>(b->parentWidget())) continue;
            executar(onde + QLatin1Char('/') + (b->objectName().isEmpty() ? b->text() : b->objectName()), [b] {
                if (b && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
            });
            if (!j || !j->estudo()) return;
        }
    }

    /// The language check of everything the walk saw, against the
    /// vocabulary as the walk left it.
    QStringList falhasIdioma() const {
        std::set<std::string> r;
        const QString casa = pastaPessoal();
        for (const Texto& t : vistos) {
            // Paths of the test's own files are data, not the program's words.
            if (t.texto.contains(casa)) continue;
            // A person's name shows as a name, never in its DICOM form (the
            // DICOM header viewer shows the stored values as they are).
            if (t.texto.contains(QLatin1Char('^')) && !t.onde.contains(QLatin1String("frmDicomInfo"))) {
                r.insert(QStringLiteral("\"%1\" (a DICOM name) at %2").arg(t.texto, t.onde).toStdString());
                continue;
            }
            const QStringList outras = vocabulario.deOutroIdioma(t.texto, portugues());
            if (!outras.isEmpty())
                r.insert(QStringLiteral("\"%1\" (%2) at %3")
                             .arg(t.texto, outras.join(QLatin1Char(' ')), t.onde)
                             .toStdString());
            else if (!portugues() && idiomas::temLetraPortuguesa(t.texto))
                r.insert(QStringLiteral("\"%1\" (a Portuguese letter) at %2").arg(t.texto, t.onde).toStdString());
        }
        QStringList l;
        for (const std::string& s : r) l << QString::fromStdString(s);
        return l;
    }

    /// The texts of the shipped data in its two languages: every text file
    /// of the data folder's English copy ("idiomas/en-us/": the report
    /// template, the findings catalogue and its regions, the landmarks, the
    /// normal values with their factors' names) beside the Portuguese file
    /// it stands for. Each string of a JSON file and each element's text of
    /// an XML file is a text of its file's language.
    int dadosDistribuidos() {
        const QString dados = QStringLiteral(OZRA_BINARY_DIR "/source/app/dados/");
        const QString ingles = dados + QLatin1String(ozra::dados::kPastaIdiomaIngles) + QLatin1Char('/');
        static const QRegularExpression elemento(QStringLiteral(">([^<>]+)<"));
        const auto textos = [](const QString& arquivo) {
            const QByteArray bytes = lerArquivo(arquivo);
            QStringList r;
            if (arquivo.endsWith(QLatin1String(".json"))) {
                std::function<void(const QJsonValue&)> juntar = [&](const QJsonValue& v) {
                    if (v.isString()) r << v.toString();
                    if (v.isArray())
                        for (const QJsonValue& x : v.toArray()) juntar(x);
                    if (v.isObject())
                        for (const QJsonValue& x : v.toObject()) juntar(x);
                };
                const QJsonDocument d = QJsonDocument::fromJson(bytes);
                juntar(d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object()));
            } else {
                for (auto it = elemento.globalMatch(QString::fromUtf8(bytes)); it.hasNext();)
                    r << it.next().captured(1);
            }
            return r;
        };
        int pares = 0;
        QDirIterator it(ingles, {QStringLiteral("*.json"), QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString en = it.next();
            const QString pt = dados + en.mid(ingles.size());
            if (!QFileInfo::exists(pt)) continue;
            for (const QString& t : textos(pt)) vocabulario.portugues(t);
            for (const QString& t : textos(en)) vocabulario.ingles(t);
            ++pares;
        }
        return pares;
    }

    std::unique_ptr<Verificador> verificador;
    Vocabulario vocabulario;
    std::vector<Texto> vistos;
    std::set<QString> falhasTela, falhasNomes;
    int comandos = 0;

private:
    AbridorDesktop m_urls;
    ExecutorProcesso m_processos;
    EscolhaCor m_cores;
    QString m_comando;
    int m_fotos = 0;
    QSet<QString> m_fotografadas;
};

std::string juntar(const std::set<QString>& s) {
    std::string r;
    for (const QString& t : s) r += "\n  " + t.toStdString();
    return r;
}

}  // namespace

TEST_P(IdiomasJanelas, EveryWindowSpeaksTheLanguageFitsTheScreenAndNamesItsControls_1366x768) {
    preparar(GetParam().idioma);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768))
        << "the case runs on a 1366 x 768 screen (com_tela.sh)";
    verificador = std::make_unique<Verificador>(*this);
    CInteracaoUsuario::instalar(verificador.get());
    // The built-in English table, the English side of every keyed text.
    TabelaTraducao tabela;
    ASSERT_TRUE(lerArquivoTraducao(tabela, QStringLiteral(":/lang/lang/en-us.xml")));
    for (const Traducao& e : tabela) vocabulario.par(e.Portugues, e.Texto);
    for (const char* t : kTextosUmIdioma) vocabulario.par(QString::fromUtf8(t), QString::fromUtf8(t));
    // The template, the findings catalogue and its regions, the landmarks,
    // the normal values: each in both languages.
    EXPECT_GE(dadosDistribuidos(), 5) << "the shipped data has no English copy";

    // The window as the program starts it: the size of the screen.
    const QRect t = area();
    mostrar(t.width(), t.height());
    verificador->responderArquivo(serie + QStringLiteral("/IM0060.dcm"));
    clicar("btnAbrir");
    ASSERT_TRUE(j->estudo()) << "the open button opened nothing";
    esperar(300);
    conferirTela(j.get(), QStringLiteral("main window"));
    fotoTela(idioma() + QStringLiteral("-00-janela-principal"));

    // The right panel, tab by tab, and the buttons of each tab.
    auto* abas = controle<QTabWidget>("tabWidget");
    ASSERT_TRUE(abas);
    for (int i = 0; i < abas->count() && j->estudo(); ++i) {
        if (!abas->isTabEnabled(i) || !abas->isTabVisible(i)) continue;
        abas->tabBar()->setCurrentIndex(i);
        esperar(60);
        QWidget* pagina = abas->widget(i);
        conferirTela(pagina, QStringLiteral("tab ") + pagina->objectName());
        fotoTela(idioma() + QStringLiteral("-00-aba-") + pagina->objectName());
        clicarBotoes(pagina, QStringLiteral("tab ") + pagina->objectName());
    }
    // The two tool bars.
    for (const char* barra : {"swBarraFerramentas", "swFerramentas"})
        if (j->estudo()) clicarBotoes(controle(barra), QString::fromLatin1(barra));
    // The menus.
    for (QAction* a : j->menuBar()->actions())
        if (a->menu() && j->estudo()) executarMenu(a->menu());
    ASSERT_TRUE(j && j->estudo()) << "the walk lost the window or its study at " << comandos << " commands";
    conferirTela(j.get(), QStringLiteral("main window after the walk"));
    fotoTela(idioma() + QStringLiteral("-99-janela-principal-depois"));

    EXPECT_GT(comandos, 200) << "the walk ran too few commands";
    EXPECT_GT(verificador->dialogosExecutados, 5) << "the walk met too few dialogs";
    EXPECT_GT(vocabulario.tamanho(), 1000) << "the program chose between too few texts";
    const QStringList idiomaErrado = falhasIdioma();
    // The findings, whole, beside the screenshots.
    {
        QFile f(QStringLiteral(OZRA_BINARY_DIR "/screenshots/idiomas/") + idioma() + QStringLiteral("-achados.txt"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QStringList linhas = idiomaErrado;
            for (const QString& x : falhasTela) linhas << x;
            for (const QString& x : falhasNomes) linhas << x;
            f.write(linhas.join(QLatin1Char('\n')).toUtf8());
        }
    }
    EXPECT_TRUE(idiomaErrado.isEmpty()) << idiomaErrado.size() << " texts in the other language:\n  "
                                        << idiomaErrado.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(falhasTela.empty()) << falhasTela.size()
                                    << " windows past the screen or kept by Esc:" << juntar(falhasTela);
    EXPECT_TRUE(falhasNomes.empty()) << falhasNomes.size() << " controls without a name:" << juntar(falhasNomes);
}

INSTANTIATE_TEST_SUITE_P(Idiomas, IdiomasJanelas, ::testing::Values(Caso{"en-US", false}, Caso{"pt-BR", true}),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return std::string(i.param.portugues ? "Portugues" : "English");
                         });

// The patient images dialog of the work-order list: which files of the
// image folder it lists for an attendance, what it opens and adds, what it
// reports, and that it and the list close after an open.
#include "AmbienteProcessos.h"

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "workstation/ui/CFrmProcessos.h"
#include "workstation/ui/CFrmProcessosImagens.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ozra::teste;

namespace {

/// An image folder of its own with files of attendances 42 and 43.
struct PastaImagens {
    QTemporaryDir raiz;
    QString antes = configuracaoGlobal()->caminhoImagens;
    PastaImagens() {
        configuracaoGlobal()->caminhoImagens = raiz.path();
        for (const char* f : {"000042_x.JPEG", "000042_a.jpg", "000042_b.jpg", "000042_m1.stl", "000042_m2.STL",
                              "000042_c.Jpg", "000042.txt", "000043.jpg"})
            gravarArquivo(caminho(f), f);
    }
    ~PastaImagens() { configuracaoGlobal()->caminhoImagens = antes; }
    QString caminho(const QString& nome) const { return raiz.path() + "/000/" + nome; }
};

QStringList nomes(QListWidget* l) {
    QStringList n;
    for (int i = 0; i < l->count(); ++i) n << l->item(i)->text();
    return n;
}

/// Checks (or selects) the items named `escolhidos`.
void escolher(QListWidget* l, const QStringList& escolhidos, bool marcar) {
    for (int i = 0; i < l->count(); ++i) {
        if (!escolhidos.contains(l->item(i)->text())) continue;
        if (marcar)
            l->item(i)->setCheckState(Qt::Checked);
        else
            l->item(i)->setSelected(true);
    }
}

}  // namespace

TEST(ProcessosImagens, TheAttendancesFilesAreListedWithTheirPaths) {
    PastaImagens p;
    Ambiente a;
    CFrmProcessosImagens d(a.janela.get());
    d.carregarImagens(42);
    auto* lista = d.findChild<QListWidget*>("lstImagens");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(d.objectName(), "frmProcessosImagens");
    EXPECT_EQ(d.windowTitle(), "Imagens do paciente");
    // The older program's case-sensitive patterns: ".Jpg" is not one.
    EXPECT_EQ(nomes(lista),
              QStringList({"000042_a.jpg", "000042_b.jpg", "000042_m1.stl", "000042_m2.STL", "000042_x.JPEG"}));
    EXPECT_EQ(lista->item(0)->data(Qt::StatusTipRole).toString(), p.caminho("000042_a.jpg"));
    EXPECT_EQ(lista->item(0)->toolTip(), p.caminho("000042_a.jpg"));
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
    emit d.findChild<QPushButton*>("btnMarcarTodos")->pressed();
    for (int i = 0; i < lista->count(); ++i) EXPECT_EQ(lista->item(i)->checkState(), Qt::Checked);
    emit d.findChild<QPushButton*>("btnDesmarcarTodos")->pressed();
    for (int i = 0; i < lista->count(); ++i) EXPECT_EQ(lista->item(i)->checkState(), Qt::Unchecked);
    // Another attendance without a sub-folder lists nothing; opening then
    // says nothing is selected.
    d.carregarImagens(7001);
    EXPECT_EQ(lista->count(), 0);
    d.abrirImagens();
    EXPECT_EQ(a.roteiro.roteiro.mostradas.last().texto, "Nenhuma imagem selecionada para abrir.");
}

// What is opened and added, and what is reported, by the files chosen.
TEST(ProcessosImagens, TheFirstFileOpensAndFurtherModelsAreAdded) {
    const struct {
        const char* nome;
        QStringList escolhidos;
        bool marcar;
        QStringList removidos;  ///< removed after listing
        QStringList aberturas;
        QString aviso;  ///< empty: no report
        bool fecha;
    } casos[] = {
        {"a photo and two models",
         {"000042_a.jpg", "000042_m1.stl", "000042_m2.STL"},
         true,
         {},
         {"abrirG:@000042_a.jpg", "modelo:@000042_m1.stl:0:", "modelo:@000042_m2.STL:0:"},
         QString(),
         true},
        {"two photos",
         {"000042_a.jpg", "000042_b.jpg"},
         true,
         {},
         {"abrirG:@000042_a.jpg"},
         "Abertura concluida com observacoes:\nModelos adicionados: 0 | Ignorados (nao-modelo): 1",
         true},
        {"selected rows in place of checked ones",
         {"000042_a.jpg", "000042_m1.stl"},
         false,
         {},
         {"abrirG:@000042_a.jpg", "modelo:@000042_m1.stl:0:"},
         QString(),
         true},
        {"a file removed after listing",
         {"000042_a.jpg", "000042_b.jpg"},
         true,
         {"000042_b.jpg"},
         {"abrirG:@000042_a.jpg"},
         "Abertura concluida com observacoes:\nModelos adicionados: 0 | Ignorados (nao-modelo): 0 | Arquivos "
         "inexistentes: 1",
         true},
        {"every file removed",
         {"000042_a.jpg"},
         true,
         {"000042_a.jpg"},
         {},
         "Nenhuma imagem foi aberta.\nArquivos inexistentes: 1",
         false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        PastaImagens p;
        Ambiente a;
        {
            AvisoEsperado aviso("propagateSizeHints");
            a.janela->show();
        }
        CFrmProcessosImagens d(a.janela.get());
        d.carregarImagens(42);
        auto* lista = d.findChild<QListWidget*>("lstImagens");
        escolher(lista, k.escolhidos, k.marcar);
        for (const QString& r : k.removidos) QFile::remove(p.caminho(r));
        const int vistas = a.roteiro.roteiro.mostradas.size();
        d.findChild<QPushButton*>("btnAbrir")->click();
        QStringList esperadas;
        for (QString e : k.aberturas) esperadas << e.replace("@", p.caminho(QString()));
        EXPECT_EQ(a.principal.aberturas, esperadas);
        if (k.aviso.isEmpty()) {
            EXPECT_EQ(a.roteiro.roteiro.mostradas.size(), vistas);
        } else {
            ASSERT_EQ(a.roteiro.roteiro.mostradas.size(), vistas + 1);
            EXPECT_EQ(a.roteiro.roteiro.mostradas.last().texto, k.aviso);
        }
        EXPECT_EQ(d.result() == QDialog::Accepted, k.fecha);
        EXPECT_EQ(a.janela->isVisible(), !k.fecha);
    }
}

TEST(ProcessosImagens, AParentThatIsNoWorkOrderListOpensNothing) {
    PastaImagens p;
    Ambiente a;
    QWidget outro;
    CFrmProcessosImagens d(&outro);
    d.carregarImagens(42);
    d.marcarTodos();
    d.abrirImagens();
    EXPECT_TRUE(a.principal.aberturas.isEmpty());
    EXPECT_EQ(a.roteiro.roteiro.mostradas.last().texto,
              "Nao foi possivel localizar a janela principal para abrir os arquivos.");
}

// From the older server's list: the menu's "Imagens do paciente" runs the
// dialog for the row, whose "Abrir" opens the checked photo.
TEST(ProcessosImagens, TheContextMenuEntryRunsTheDialogForTheRow) {
    PastaImagens p;
    Ambiente a("@", "joao", "pw");
    a.servidor.roteiro(kAg + "ListaProcessosAtendimento/0/-1/0/", RespostaRoteiro::json(200, linhas(1, 42)));
    a.janela->modoEnviar();
    ASSERT_EQ(a.grade()->rowCount(), 1);
    a.roteiro.roteiro.responderMenu([](QMenu* m) {
        for (QAction* acao : m->actions())
            if (acao->text() == "Imagens do paciente") return acao;
        return static_cast<QAction*>(nullptr);
    });
    QStringList listados;
    a.roteiro.roteiro.responderDialogo([&](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>("lstImagens");
        listados = nomes(lista);
        escolher(lista, {"000042_x.JPEG"}, true);
        d->findChild<QPushButton*>("btnAbrir")->click();
        return d->result();
    });
    a.janela->contextMenuProcessos(a.grade()->visualItemRect(a.grade()->item(0, 0)).center());
    EXPECT_EQ(listados.size(), 5);
    EXPECT_EQ(a.principal.aberturas, QStringList({"abrirG:" + p.caminho("000042_x.JPEG")}));
    // A row without an attendance number says so.
    a.grade()->item(0, 0)->setData(Qt::StatusTipRole, 0);
    a.janela->abrirImagensPaciente();
    EXPECT_EQ(a.roteiro.roteiro.mostradas.last().texto, "Paciente nao selecionado!");
}

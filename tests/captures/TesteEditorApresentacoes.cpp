// The presentation editor driven through its own controls over a data
// folder of the test's: the list of presentations, the names it refuses,
// duplication, the export-only form, and slides and details edited with
// the file read again after each change.
#include "analysis/ApoioEditores.h"

#include "app/CConfiguracaoGlobal.h"
#include "captures/CfrmSlides.h"
#include "stores/CImagemSlidePST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ImagemSlide.h"
#include "stores/Slide.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace ozra::teste;

namespace {

QString arquivoApresentacao(const QString& nome) {
    return caminhoDados(QStringLiteral("Slide/")) + nome + QStringLiteral(".sld");
}

/// A presentation of slides titled `titulos`, each with `detalhes` details
/// titled "<slide>.<k>".
void gravarApresentacao(const QString& nome, const QStringList& titulos, int detalhes = 0) {
    ApresentacaoLida m;
    for (const QString& t : titulos) {
        auto* s = new Slide();
        s->definirTitulo(t);
        for (int k = 0; k < detalhes; ++k) {
            auto* d = new ImagemSlide();
            d->definirTitulo(QStringLiteral("%1.%2").arg(t).arg(k));
            s->imagens << d;
        }
        m.lista << s;
    }
    QDir().mkpath(caminhoDados(QStringLiteral("Slide")));
    ASSERT_TRUE(m.salvar(nome)) << nome.toStdString();
}

/// The slide titles of a presentation file as read again.
QStringList titulosNoArquivo(const QString& nome) {
    ApresentacaoLida m;
    m.carregar(nome);
    QStringList t;
    for (const Slide* s : m.lista) t << s->textoTitulo();
    return t;
}

QStringList textosLista(const QListWidget* lista) {
    QStringList t;
    for (int i = 0; i < lista->count(); ++i) t << lista->item(i)->text();
    return t;
}

/// An analysis of the catalogue on disk.
void gravarAvaliacao(int id, const QString& nome, int tipo) {
    CRelatorios r;
    r.id = id;
    r.tipo = tipo;
    r.definirNome(nome);
    ASSERT_TRUE(CRelatoriosPST::salvarRelatorio(CRelatoriosPST::nomeArquivo(id), r, true));
}

struct Editor : AmbienteEditores {
    CfrmSlides* janela = nullptr;

    ~Editor() { delete janela; }
    void abrir() {
        delete janela;
        janela = new CfrmSlides();
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    }
    const CfrmSlides::Controles& u() const { return janela->ui(); }
    /// Double-clicks the presentation `nome` in the list.
    void abrirApresentacao(const QString& nome) {
        const auto achados = u().lstArqs->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << nome.toStdString();
        duploCliqueLinha(u().lstArqs, u().lstArqs->row(achados.first()));
        ASSERT_EQ(janela->nomeApresentacao(), nome);
    }
    void selecionarApresentacao(const QString& nome) {
        const auto achados = u().lstArqs->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << nome.toStdString();
        clicarLinha(u().lstArqs, u().lstArqs->row(achados.first()));
    }
    /// The open presentation's file as read again equals the model.
    void arquivoIgualAoModelo() const {
        EXPECT_EQ(lerBytes(arquivoApresentacao(janela->nomeApresentacao())),
                  janela->modeloSlides()->imagemApresentacao());
    }
    QStringList titulosModelo() const {
        QStringList t;
        for (const Slide* s : janela->modeloSlides()->lista) t << s->textoTitulo();
        return t;
    }
    /// A right click on row `linha` of `grade`, choosing `entrada`.
    void menu(QTableView* grade, int linha, const QString& entrada) {
        const QStringList oferecidas = excluirPeloMenu(r, grade, linha, entrada);
        EXPECT_EQ(oferecidas, (QStringList{"Acima", "Abaixo", "Excluir"}));
    }
    void salvarSlide(const QString& titulo) {
        u().txtSlideTitulo->setText(titulo);
        pressionar(u().btnSlideSalvar);
    }
};

}  // namespace

TEST(EditorApresentacoes, ListsThePresentationsButTheScratchOnes) {
    Editor t;
    for (const char* n : {"Caso A", "Temp_1", "temp1", "TEMPORARIO", "Zeta"}) gravarApresentacao(n, {"s"});
    gravarArquivo(caminhoDados(QStringLiteral("Slide/nota.txt")), "x");
    t.abrir();
    QStringList lista = textosLista(t.u().lstArqs);
    lista.sort();
    EXPECT_EQ(lista, (QStringList{"Caso A", "Zeta"}));
    EXPECT_EQ(t.janela->objectName(), QStringLiteral("frmSlides"));
    EXPECT_EQ(t.janela->size(), QSize(770, 526));
    EXPECT_EQ(t.u().tabWidget->count(), 2);
    EXPECT_EQ(textosCombo(t.u().cmbTemplate), (QStringList{"SYM3D", "OR3D", "VPC", "SEG"}));
    EXPECT_TRUE(t.u().chkAbrirArq->isChecked());
    EXPECT_TRUE(t.u().chkGerarNovamente->isChecked());
    EXPECT_FALSE(t.u().chkGerarJson->isChecked());
}

TEST(EditorApresentacoes, NamesOfNewPresentations) {
    Editor t;
    gravarApresentacao(QStringLiteral("Aberta"), {"um"});
    t.abrir();
    t.abrirApresentacao(QStringLiteral("Aberta"));
    CSlidePST* aberto = t.janela->modeloSlides();
    const struct {
        bool aceito;
        const char* nome;
        bool gravado;
        bool recusado;
    } casos[] = {
        {true, "TEMP", false, true},        {true, "temp1", false, true}, {true, "Temporario", false, true},
        {true, "a/b", false, true},         {true, "..", false, true},    {true, "c:d", false, true},
        {false, "Cancelada", false, false}, {true, "", false, false},     {true, "Caso B", true, false},
        {true, "Análise 2", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome);
        const int mensagens = t.r.roteiro.mostradas.size();
        t.r.roteiro.responderTexto(c.aceito, nome);
        t.u().lstArqs->addItem(QStringLiteral("sobra"));  // the list is read again in every case
        pressionar(t.u().btnNovo);
        ASSERT_FALSE(t.r.roteiro.textosPedidos.isEmpty());
        EXPECT_EQ(t.r.roteiro.textosPedidos.last().rotulo, QStringLiteral("Nome: "));
        EXPECT_EQ(t.r.roteiro.mostradas.size(), mensagens + (c.recusado ? 1 : 0));
        if (c.recusado) {
            EXPECT_EQ(t.r.roteiro.mostradas.last().texto, QString::fromUtf8("Nome inválido! Tente outro."));
        }
        if (!nome.isEmpty() && !nome.contains('/') && nome != QLatin1String("..")) {
            EXPECT_EQ(QFileInfo::exists(arquivoApresentacao(nome)), c.gravado);
        }
        EXPECT_FALSE(textosLista(t.u().lstArqs).contains(QStringLiteral("sobra")));
        EXPECT_EQ(textosLista(t.u().lstArqs).contains(nome), c.gravado);
        if (c.gravado) {
            // Zero slides.
            EXPECT_EQ(lerBytes(arquivoApresentacao(nome)), QByteArray(4, '\0'));
        }
        // The open presentation stays open.
        EXPECT_EQ(t.janela->nomeApresentacao(), QStringLiteral("Aberta"));
        EXPECT_EQ(t.janela->modeloSlides(), aberto);
    }
    EXPECT_FALSE(QFileInfo::exists(caminhoDados(QStringLiteral("a"))));
    // A new presentation over an existing name replaces it without asking.
    t.r.roteiro.responderTexto(true, QStringLiteral("Aberta"));
    pressionar(t.u().btnNovo);
    EXPECT_EQ(lerBytes(arquivoApresentacao(QStringLiteral("Aberta"))), QByteArray(4, '\0'));
}

TEST(EditorApresentacoes, DuplicatesTheSelectedPresentationUnderANewName) {
    Editor t;
    gravarApresentacao(QStringLiteral("Caso A"), {"Título 1", "Título 2"}, 2);
    t.abrir();
    // Nothing selected: nothing is asked.
    pressionar(t.u().btnDuplicar);
    EXPECT_TRUE(t.r.roteiro.textosPedidos.isEmpty());

    t.selecionarApresentacao(QStringLiteral("Caso A"));
    t.r.roteiro.responderTexto(true, QStringLiteral("Caso C"));
    pressionar(t.u().btnDuplicar);
    EXPECT_EQ(lerBytes(arquivoApresentacao(QStringLiteral("Caso C"))),
              lerBytes(arquivoApresentacao(QStringLiteral("Caso A"))));
    EXPECT_EQ(titulosNoArquivo(QStringLiteral("Caso C")), (QStringList{"Título 1", "Título 2"}));
    EXPECT_TRUE(textosLista(t.u().lstArqs).contains(QStringLiteral("Caso C")));
    // Duplicating opens nothing.
    EXPECT_TRUE(t.janela->nomeApresentacao().isEmpty());

    // A refused name writes nothing.
    t.selecionarApresentacao(QStringLiteral("Caso A"));
    t.r.roteiro.responderTexto(true, QStringLiteral("temp-copia"));
    pressionar(t.u().btnDuplicar);
    EXPECT_FALSE(QFileInfo::exists(arquivoApresentacao(QStringLiteral("temp-copia"))));
    EXPECT_EQ(t.r.roteiro.mostradas.last().texto, QString::fromUtf8("Nome inválido! Tente outro."));
}

// A presentation file cut short or with garbage in its middle: opening it
// says which file is damaged and opens nothing, so no edit (each saves the
// whole presentation) can replace it; Duplicate keeps what could be read
// under a new name. The reader says the same of such files, and nothing of
// whole ones.
TEST(EditorApresentacoes, ADamagedPresentationIsNotOpenedAndKeepsItsBytes) {
    Editor t;
    gravarApresentacao(QStringLiteral("Inteira"), {"Título 1", "Título 2", "Título 3"}, 2);
    const QByteArray inteira = lerBytes(arquivoApresentacao(QStringLiteral("Inteira")));
    const int meio = static_cast<int>(inteira.size()) / 2;
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"Cortada", inteira.left(meio)},
        {"Com lixo", inteira.left(meio) + QByteArray("\xde\xad\xbe\xef lixo", 9) + inteira.mid(meio)},
        {"Vazia", QByteArray()},
    };
    for (const auto& c : casos) {
        const QString nome = QLatin1String(c.nome);
        gravarArquivo(arquivoApresentacao(nome), c.bytes);
        ApresentacaoLida m;
        QString dano;
        ASSERT_TRUE(m.carregar(nome, &dano));
        EXPECT_FALSE(dano.isEmpty()) << c.nome;
    }
    {
        ApresentacaoLida m;
        QString dano = QStringLiteral("x");
        ASSERT_TRUE(m.carregar(QStringLiteral("Inteira"), &dano));
        EXPECT_TRUE(dano.isEmpty()) << dano.toStdString();
        EXPECT_EQ(m.lista.size(), 3);
    }
    t.abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QLatin1String(c.nome);
        const int antes = static_cast<int>(t.r.roteiro.mostradas.size());
        const auto achados = t.u().lstArqs->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1);
        duploCliqueLinha(t.u().lstArqs, t.u().lstArqs->row(achados.first()));
        ASSERT_EQ(t.r.roteiro.mostradas.size(), antes + 1);
        EXPECT_TRUE(t.r.roteiro.mostradas.last().texto.contains(QDir::toNativeSeparators(arquivoApresentacao(nome))))
            << t.r.roteiro.mostradas.last().texto.toStdString();
        EXPECT_TRUE(t.janela->nomeApresentacao().isEmpty()) << "nothing opened";
        t.salvarSlide(QStringLiteral("Novo"));
        EXPECT_EQ(lerBytes(arquivoApresentacao(nome)), c.bytes);
    }
    // Duplicate keeps what could be read under a new name.
    t.selecionarApresentacao(QStringLiteral("Cortada"));
    t.r.roteiro.responderTexto(true, QStringLiteral("Recuperada"));
    pressionar(t.u().btnDuplicar);
    const QStringList recuperados = titulosNoArquivo(QStringLiteral("Recuperada"));
    ASSERT_FALSE(recuperados.isEmpty());
    EXPECT_EQ(recuperados.first(), QStringLiteral("Título 1"));
    EXPECT_EQ(lerBytes(arquivoApresentacao(QStringLiteral("Cortada"))), casos[0].bytes);
}

TEST(EditorApresentacoes, TheExportOnlyFormHasNoSlidesTab) {
    Editor t;
    gravarApresentacao(QStringLiteral("Caso A"), {"um", "dois"});
    t.abrir();
    t.janela->removeAba();
    EXPECT_EQ(t.u().tabWidget->count(), 1);
    EXPECT_FALSE(t.u().btnNovo->isEnabled());
    EXPECT_FALSE(t.u().btnDuplicar->isEnabled());
    for (QPushButton* b : {t.u().btnGerarPPT, t.u().btnGerarPDF, t.u().btnGerarVideo, t.u().btnGerarViewer,
                           t.u().btnVisualizar, t.u().btnImprimir})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The list tab still opens a presentation; there is no tab to switch to.
    t.abrirApresentacao(QStringLiteral("Caso A"));
    EXPECT_EQ(t.u().tabWidget->currentIndex(), 0);
    EXPECT_EQ(t.titulosModelo(), (QStringList{"um", "dois"}));
}

TEST(EditorApresentacoes, SlidesAndDetailsEditedAreWrittenAtOnce) {
    Editor t;
    gravarAvaliacao(7, QStringLiteral("Zeta analise"), 0);
    gravarAvaliacao(8, QStringLiteral("Alfa analise"), 1);
    gravarApresentacao(QStringLiteral("Aula"), {});
    t.abrir();
    // The evaluations sorted by name, "Nenhum" among them.
    EXPECT_EQ(textosCombo(t.u().cmbImgRelatorio), (QStringList{"Alfa analise", "Nenhum", "Zeta analise"}));
    EXPECT_EQ(textosCombo(t.u().cmbImgPosTab), (QStringList{"Acima", "Abaixo", "Direita", "Esquerda"}));

    // A presentation without slides: an empty title and details grid.
    t.u().txtSlideTitulo->setText(QStringLiteral("sobra"));
    t.abrirApresentacao(QStringLiteral("Aula"));
    EXPECT_EQ(t.u().tabWidget->currentIndex(), 1);
    EXPECT_TRUE(t.u().txtSlideTitulo->text().isEmpty());
    EXPECT_EQ(t.u().grdImagens->model()->rowCount(), 0);

    // Saving the slide makes the first one; saving it again keeps one.
    t.salvarSlide(QStringLiteral("Análise & <1>"));
    EXPECT_EQ(titulosNoArquivo(QStringLiteral("Aula")), QStringList{"Análise & <1>"});
    t.arquivoIgualAoModelo();
    ASSERT_EQ(t.ouvinte.baloes.size(), 1);
    EXPECT_EQ(t.ouvinte.baloes.last().titulo, QStringLiteral("Slide"));
    EXPECT_EQ(t.ouvinte.baloes.last().mensagem, QStringLiteral("Registro salvo com sucesso!"));
    EXPECT_EQ(t.ouvinte.baloes.last().chave, QStringLiteral("ltr.registroSalvo"));
    pressionar(t.u().btnSlideSalvar);
    EXPECT_EQ(titulosNoArquivo(QStringLiteral("Aula")), QStringList{"Análise & <1>"});

    // A new slide goes last when no row is current, before the current row
    // otherwise.
    pressionar(t.u().btnSlideNovo);
    EXPECT_TRUE(t.u().txtSlideTitulo->text().isEmpty());
    t.salvarSlide(QStringLiteral("Segundo"));
    clicarLinha(t.u().grdSlides, 1);
    EXPECT_EQ(t.u().txtSlideTitulo->text(), QStringLiteral("Segundo"));
    pressionar(t.u().btnSlideNovo);
    t.salvarSlide(QStringLiteral("Meio"));
    EXPECT_EQ(titulosNoArquivo(QStringLiteral("Aula")), (QStringList{"Análise & <1>", "Meio", "Segundo"}));
    t.arquivoIgualAoModelo();

    // A detail with the fields as typed: a width of 12.5 is 0, a height of
    // 12.5 is 12, an x that is not a number 0, no evaluation 0.
    clicarLinha(t.u().grdSlides, 0);
    pressionar(t.u().btnImgNovo);
    EXPECT_EQ(t.u().label_3->text(), QStringLiteral("Detalhes 0 :"));
    EXPECT_EQ(t.u().cmbImgRelatorio->currentIndex(), -1);
    t.u().txtImgTitulo->setText(QStringLiteral("Foto"));
    t.u().txtImgCaminho->setText(QStringLiteral("fotos/a.jpg"));
    escolherDado(t.u().cmbImgPosTab, 1);
    t.u().txtImgX->setText(QStringLiteral("abc"));
    t.u().txtImgY->setText(QStringLiteral("2.5"));
    t.u().txtImgW->setText(QStringLiteral("12.5"));
    t.u().txtImgH->setText(QStringLiteral("12.5"));
    pressionar(t.u().btnImgSalvar);
    EXPECT_EQ(t.ouvinte.baloes.last().titulo, QStringLiteral("Detalhe"));
    t.arquivoIgualAoModelo();
    {
        ApresentacaoLida lido;
        lido.carregar(QStringLiteral("Aula"));
        ASSERT_EQ(lido.lista.size(), 3);
        ASSERT_EQ(lido.lista[0]->imagens.size(), 1);
        const ImagemSlide& d = *lido.lista[0]->imagens[0];
        EXPECT_EQ(d.textoTitulo(), QStringLiteral("Foto"));
        EXPECT_STREQ(d.caminho, "fotos/a.jpg");
        EXPECT_EQ(d.posicaoTabela, 1);
        EXPECT_EQ(d.idRel, 0);
        EXPECT_EQ(d.ponto.x, 0);
        EXPECT_EQ(d.ponto.y, 2.5);
        EXPECT_EQ(d.largura, 0);
        EXPECT_EQ(d.altura, 12);
    }
    // Saved again it keeps no evaluation.
    pressionar(t.u().btnImgSalvar);
    EXPECT_EQ(t.janela->modeloSlides()->lista[0]->imagens[0]->idRel, 0);

    // A second detail showing evaluation 7; the fields show it back.
    pressionar(t.u().btnImgNovo);
    t.u().txtImgTitulo->setText(QStringLiteral("Tabela"));
    t.u().txtImgCaminho->clear();
    escolherTexto(t.u().cmbImgRelatorio, QStringLiteral("Zeta analise"));
    t.u().txtImgW->setText(QStringLiteral("300"));
    pressionar(t.u().btnImgSalvar);
    t.arquivoIgualAoModelo();
    clicarLinha(t.u().grdImagens, 1);
    EXPECT_EQ(t.u().label_3->text(), QStringLiteral("Detalhes 7 :"));
    EXPECT_EQ(t.u().cmbImgRelatorio->currentText(), QStringLiteral("Zeta analise"));
    EXPECT_EQ(t.u().txtImgW->text(), QStringLiteral("300"));
    EXPECT_EQ(t.u().grdImagens->model()->data(t.u().grdImagens->model()->index(1, 1)).toString(),
              QStringLiteral("Zeta analise"));

    // Details move up and down by their context menu.
    t.menu(t.u().grdImagens, 1, QStringLiteral("Acima"));
    EXPECT_EQ(t.janela->modeloSlides()->lista[0]->imagens[0]->idRel, 7);
    t.arquivoIgualAoModelo();
    t.menu(t.u().grdImagens, 0, QStringLiteral("Abaixo"));
    EXPECT_EQ(t.janela->modeloSlides()->lista[0]->imagens[1]->idRel, 7);
    t.arquivoIgualAoModelo();
    t.menu(t.u().grdImagens, 1, QStringLiteral("Excluir"));
    ASSERT_EQ(t.janela->modeloSlides()->lista[0]->imagens.size(), 1);
    t.arquivoIgualAoModelo();

    // Moving the first slide up or the last down changes no order, and the
    // file is written all the same.
    const QString arquivo = arquivoApresentacao(QStringLiteral("Aula"));
    for (const auto& [linha, entrada] : {std::pair{0, "Acima"}, std::pair{2, "Abaixo"}}) {
        gravarArquivo(arquivo, "estragado");
        t.menu(t.u().grdSlides, linha, QLatin1String(entrada));
        EXPECT_EQ(titulosNoArquivo(QStringLiteral("Aula")), (QStringList{"Análise & <1>", "Meio", "Segundo"}));
        t.arquivoIgualAoModelo();
    }
    t.menu(t.u().grdSlides, 1, QStringLiteral("Abaixo"));
    EXPECT_EQ(titulosNoArquivo(QStringLiteral("Aula")), (QStringList{"Análise & <1>", "Segundo", "Meio"}));
    // The moved slide stays the current one, re-read.
    EXPECT_EQ(t.janela->slideAtual(), t.janela->modeloSlides()->lista[2]);
    t.menu(t.u().grdSlides, 1, QStringLiteral("Excluir"));
    EXPECT_EQ(titulosNoArquivo(QStringLiteral("Aula")), (QStringList{"Análise & <1>", "Meio"}));
    EXPECT_EQ(t.janela->slideAtual(), t.janela->modeloSlides()->lista[0]);
    t.arquivoIgualAoModelo();

    // Opened again, the accented title shows unchanged.
    t.abrirApresentacao(QStringLiteral("Aula"));
    EXPECT_EQ(t.u().txtSlideTitulo->text(), QStringLiteral("Análise & <1>"));
    EXPECT_EQ(t.u().txtImgTitulo->text(), QStringLiteral("Foto"));
}

TEST(EditorApresentacoes, LongTitlesAreCutToTheirFieldsAndALongPathIsRefused) {
    Editor t;
    gravarApresentacao(QStringLiteral("Aula"), {"um"}, 1);
    t.abrir();
    t.abrirApresentacao(QStringLiteral("Aula"));
    // 150 "á" are 300 bytes: a slide title keeps 101 (202 bytes of 203), a
    // detail title 99 (198 of 199), never half a letter.
    const QString longo(150, QChar(0xE1));
    t.salvarSlide(longo);
    EXPECT_EQ(t.u().txtSlideTitulo->text(), QString(101, QChar(0xE1)));
    EXPECT_EQ(titulosNoArquivo(QStringLiteral("Aula")), QStringList{QString(101, QChar(0xE1))});
    t.u().txtImgTitulo->setText(longo);
    t.u().txtImgCaminho->setText(QString(199, QLatin1Char('p')));
    pressionar(t.u().btnImgSalvar);
    EXPECT_EQ(t.u().txtImgTitulo->text(), QString(99, QChar(0xE1)));
    t.arquivoIgualAoModelo();
    EXPECT_EQ(QString::fromUtf8(t.janela->modeloSlides()->lista[0]->imagens[0]->caminho), QString(199, 'p'));

    // One byte more: refused, told, and nothing changes.
    const QByteArray antes = lerBytes(arquivoApresentacao(QStringLiteral("Aula")));
    const int mensagens = t.r.roteiro.mostradas.size();
    t.u().txtImgTitulo->setText(QStringLiteral("outro"));
    t.u().txtImgCaminho->setText(QString(200, QLatin1Char('p')));
    pressionar(t.u().btnImgSalvar);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), mensagens + 1);
    EXPECT_TRUE(t.r.roteiro.mostradas.last().texto.contains(QStringLiteral("199")));
    EXPECT_EQ(lerBytes(arquivoApresentacao(QStringLiteral("Aula"))), antes);
    EXPECT_EQ(t.janela->modeloSlides()->lista[0]->imagens[0]->textoTitulo(), QString(99, QChar(0xE1)));
}

TEST(EditorApresentacoes, AWriteThatFailsIsToldAndKeepsWhatWasMade) {
    Editor t;
    gravarApresentacao(QStringLiteral("Aula"), {"um"});
    t.abrir();
    t.abrirApresentacao(QStringLiteral("Aula"));
    // The file's place is taken by a folder that holds a file: no rename
    // can replace it.
    const QString arquivo = arquivoApresentacao(QStringLiteral("Aula"));
    ASSERT_TRUE(QFile::remove(arquivo));
    gravarArquivo(arquivo + QStringLiteral("/dentro"), "x");
    const int baloes = t.ouvinte.baloes.size();
    pressionar(t.u().btnSlideNovo);
    t.salvarSlide(QStringLiteral("dois"));
    EXPECT_EQ(t.ouvinte.baloes.size(), baloes);
    ASSERT_FALSE(t.r.roteiro.mostradas.isEmpty());
    EXPECT_TRUE(t.r.roteiro.mostradas.last().texto.contains(QStringLiteral("Aula")));
    EXPECT_EQ(t.titulosModelo(), (QStringList{"um", "dois"}));
}

TEST(EditorApresentacoes, ReplacedModelsAndRemovedRecordsGoWithTheWindow) {
    Editor t;
    gravarApresentacao(QStringLiteral("Aula"), {"um", "dois"}, 1);
    t.abrir();
    t.abrirApresentacao(QStringLiteral("Aula"));
    QPointer<CSlidePST> primeiro = t.janela->modeloSlides();
    QPointer<QAbstractItemModel> detalhes = t.u().grdImagens->model();
    t.salvarSlide(QStringLiteral("um"));
    // Replaced, not yet freed: the window still holds them.
    ASSERT_NE(t.janela->modeloSlides(), primeiro.data());
    EXPECT_TRUE(primeiro && detalhes);
    t.menu(t.u().grdSlides, 1, QStringLiteral("Excluir"));
    delete t.janela;
    t.janela = nullptr;
    EXPECT_FALSE(primeiro);
    EXPECT_FALSE(detalhes);
}

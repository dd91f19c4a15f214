// The window's table of signal connections against the live window: each
// entry is joined exactly once, the rows of commands not built yet reach a
// slot listed with its reason that only logs so, and a sample of them is
// fired end to end on a phantom study.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "cloud/ui/CChatWidget.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "panels/CVectorWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "voice/ui/CFrmLaudoPorVoz.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

using namespace ozra::teste;

namespace {

/// How many slots a signal of `objeto` reaches (QObject keeps the count
/// protected; a member pointer named through a derived class reads it).
struct Receptores : QObject {
    using QObject::receivers;
};
int receptores(const QObject* objeto, const QByteArray& sinal) {
    int (QObject::*contar)(const char*) const = &Receptores::receivers;
    return (objeto->*contar)(sinal.constData());
}

QByteArray codigo(int tipo, const QString& assinatura) {
    return QByteArray::number(tipo) + QMetaObject::normalizedSignature(assinatura.toLatin1().constData());
}

/// The shown window with a phantom study open in it.
struct JanelaComFantasma {
    CConfiguracaoGlobal* c = prepararPaineis();
    QUZ3dView j;
    bool mostrada = mostrarJanela(j);
    Fantasma f{&j, 0, 1.0, 64};
    JanelaComFantasma() { f.ligarMontado(j); }
};

/// A stand-in for the special-geometry form: counts its preview refreshes.
class GeometriaEspecialTeste : public QObject {
    Q_OBJECT
public:
    explicit GeometriaEspecialTeste(QObject* pai) : QObject(pai) {
        setObjectName(QStringLiteral("CfrmGeometriaEspecial"));
    }
    int atualizacoes = 0;
    Q_INVOKABLE void atualizarFiltroSelecionadoPreview() { ++atualizacoes; }
};

}  // namespace

TEST(LigacoesJanela, EachEntryIsJoinedExactlyOnce) {
    prepararPaineis();
    QUZ3dView j;
    const QList<LigacaoJanela> tabela = QUZ3dView::tabelaLigacoes();
    ASSERT_FALSE(tabela.isEmpty());
    // No row is left out: a row whose work is not built reaches a slot that
    // says so, so nothing stays pending.
    for (const LigacaoJanela& l : j.ligacoesPendentes())
        ADD_FAILURE() << "not joined: " << (l.emissor + " " + l.sinal + " -> " + l.slot).toStdString();
    int ligadas = 0, minimas = 0;
    QSet<QString> linhas;
    for (const LigacaoJanela& l : tabela) {
        const std::string nome = (l.emissor + " " + l.sinal + " -> " + l.slot).toStdString();
        EXPECT_FALSE(linhas.contains(QString::fromStdString(nome))) << "listed twice: " << nome;
        linhas << QString::fromStdString(nome);
        QObject* emissor = j.findChild<QObject*>(l.emissor);
        ASSERT_TRUE(emissor) << nome;
        ASSERT_GE(j.metaObject()->indexOfSlot(QMetaObject::normalizedSignature(l.slot.toLatin1().constData())), 0)
            << nome;
        ASSERT_GE(
            emissor->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(l.sinal.toLatin1().constData())), 0)
            << nome;
        // Exactly one connection of this signal reaches this slot.
        const QByteArray sinal = codigo(QSIGNAL_CODE, l.sinal);
        const int antes = receptores(emissor, sinal);
        EXPECT_TRUE(QObject::disconnect(emissor, sinal.constData(), &j, codigo(QSLOT_CODE, l.slot).constData()))
            << nome;
        EXPECT_EQ(antes - receptores(emissor, sinal), 1) << nome;
        ++ligadas;
        if (!QUZ3dView::motivoLigacaoMinima(l.slot).isEmpty()) ++minimas;
    }
    std::cout << "ligadas " << ligadas << " (" << minimas << " a comandos ainda nao disponiveis)\n";
    // No row is listed twice (a second listing would join the same signal
    // to the same slot again).
    EXPECT_EQ(linhas.size(), tabela.size());
}

namespace {

/// Emits `sinal` of `emissor` with empty arguments (a null pointer, false,
/// 0, an empty text), as a user action with nothing chosen would.
bool emitirVazio(QObject* emissor, const QString& sinal) {
    const QMetaObject* mo = emissor->metaObject();
    const int i = mo->indexOfSignal(QMetaObject::normalizedSignature(sinal.toLatin1().constData()));
    if (i < 0) return false;
    const QMetaMethod m = mo->method(i);
    std::vector<QVariant> valores(static_cast<size_t>(m.parameterCount()));
    void* nulo = nullptr;
    QGenericArgument a[2];
    if (m.parameterCount() > 2) return false;
    for (int k = 0; k < m.parameterCount(); ++k) {
        const QByteArray tipo = m.parameterTypes().at(k);
        if (tipo.endsWith('*')) {
            a[k] = QGenericArgument(tipo.constData(), &nulo);
        } else {
            valores[static_cast<size_t>(k)] = QVariant(m.parameterType(k), nullptr);
            a[k] = QGenericArgument(tipo.constData(), valores[static_cast<size_t>(k)].constData());
        }
    }
    return m.invoke(emissor, Qt::DirectConnection, a[0], a[1]);
}

}  // namespace

// Every slot that only reports its command not available is listed with its
// reason and reached by a row; fired through each of its senders on a
// phantom study it logs that and changes nothing. A slot that does its work
// has no reason and does not log so.
TEST(LigacoesJanela, RowsOfCommandsNotBuiltLogAndChangeNothing) {
    JanelaComFantasma w;
    ASSERT_TRUE(w.mostrada);
    QSet<QString> alcancados;
    for (const LigacaoJanela& l : QUZ3dView::tabelaLigacoes())
        alcancados << QString::fromLatin1(QMetaObject::normalizedSignature(l.slot.toLatin1().constData()));
    const auto minimos = QUZ3dView::slotsMinimos();
    ASSERT_FALSE(minimos.isEmpty());
    for (const auto& m : minimos) {
        EXPECT_FALSE(m.second.isEmpty()) << m.first.toStdString();
        // A stale entry (a slot no row reaches) would hide nothing, but it
        // would no longer say what is missing.
        EXPECT_TRUE(alcancados.contains(m.first)) << "listed, reached by no row: " << m.first.toStdString();
    }
    auto* abas = w.j.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    ASSERT_TRUE(abas);
    for (const LigacaoJanela& l : QUZ3dView::tabelaLigacoes()) {
        const QString motivo = QUZ3dView::motivoLigacaoMinima(l.slot);
        if (motivo.isEmpty()) continue;
        const std::string nome = (l.emissor + " " + l.sinal + " -> " + l.slot).toStdString();
        std::cout << "ainda nao disponivel: " << nome << ": " << motivo.toStdString() << "\n";
        QObject* emissor = w.j.findChild<QObject*>(l.emissor);
        ASSERT_TRUE(emissor) << nome;
        const int abaAntes = abas->currentIndex();
        const int janelasAntes = QApplication::topLevelWidgets().size();
        const int tamanhoLog = lerArquivo(w.c->caminhoLog()).size();
        w.f.estudo->alterado = false;
        ASSERT_TRUE(emitirVazio(emissor, l.sinal)) << nome;
        const QByteArray novo = lerArquivo(w.c->caminhoLog()).mid(tamanhoLog);
        const QString nomeSlot = l.slot.left(l.slot.indexOf(QLatin1Char('(')));
        EXPECT_TRUE(novo.contains("Comando ainda nao disponivel nesta versao: " + nomeSlot.toLatin1())) << nome;
        EXPECT_FALSE(w.f.estudo->alterado) << nome;
        EXPECT_EQ(abas->currentIndex(), abaAntes) << nome;
        EXPECT_EQ(QApplication::topLevelWidgets().size(), janelasAntes) << nome;
    }
    // Slots that do their work carry no reason and say nothing of the kind.
    for (const char* real :
         {"mostrarPontos()", "removeMarcaDagua()", "confirmarFase()", "selecionaAvaliacao(int)", "removerAvaliacao()"})
        EXPECT_TRUE(QUZ3dView::motivoLigacaoMinima(QLatin1String(real)).isEmpty()) << real;
    const int tamanhoLog = lerArquivo(w.c->caminhoLog()).size();
    auto* todos = w.j.findChild<QAction*>(QStringLiteral("actionTodos_os_Pontos"));
    ASSERT_TRUE(todos);
    todos->trigger();
    EXPECT_TRUE(w.f.estudo->perfilDisplay->mostrarTodosPontos);
    EXPECT_FALSE(lerArquivo(w.c->caminhoLog()).mid(tamanhoLog).contains("nao disponivel"));
    // The assessments panel's choice reaches the window's real slot: -1
    // applies the empty record (id -1, no rows).
    CRelatorios relatorio{};
    relatorio.id = 12;
    w.f.estudo->relatorioAtual = &relatorio;
    emit w.j.ui->widAvaliacao->signalSelecionaAvaliacaoId(-1);
    ASSERT_TRUE(w.f.estudo->relatorioAtual);
    EXPECT_NE(w.f.estudo->relatorioAtual, &relatorio);
    EXPECT_EQ(w.f.estudo->relatorioAtual->id, -1);
    EXPECT_TRUE(w.f.estudo->relatorioAtual->detalhes.isEmpty());
    // Its remove button does the same.
    w.f.estudo->relatorioAtual = &relatorio;
    emit w.j.ui->widAvaliacao->signalRemoverAvaliacao();
    ASSERT_TRUE(w.f.estudo->relatorioAtual);
    EXPECT_NE(w.f.estudo->relatorioAtual, &relatorio);
    EXPECT_EQ(w.f.estudo->relatorioAtual->id, -1);
    EXPECT_FALSE(lerArquivo(w.c->caminhoLog()).mid(tamanhoLog).contains("nao disponivel"));
    w.j.desligarPaineis();
}

// A sample of the table fired end to end: the slice-on-3D actions put the
// 3D pane's scroll bar on the chosen view, and in sliced mode that bar
// moves the sliced view.
TEST(LigacoesJanela, SampleOfConnectionsFiredOnAPhantomStudy) {
    prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    auto* axial = j.findChild<QAction*>(QStringLiteral("actionFatiarAxial"));
    ASSERT_TRUE(axial);
    axial->trigger();
    // The 3D pane's scroll bar takes the axial pane's range.
    EXPECT_EQ(f.estudo->vistaAtual, 3);
    EXPECT_EQ(j.builderDoLado(kLado3d)->barraRolagem()->maximum(),
              j.builderDoLado(kLadoAxial)->barraRolagem()->maximum());
    // In sliced mode on the axial view the 3D pane's bar moves that view.
    f.estudo->fatiaRecorte = 3;
    emit j.builderDoLado(kLado3d)->barraRolagem()->sliderMoved(20);
    EXPECT_DOUBLE_EQ(f.cortes->axial->posicaoCorte(), 20);
    f.estudo->fatiaRecorte = 0;
    auto* desligar = j.findChild<QAction*>(QStringLiteral("actionFatiarDesligar"));
    ASSERT_TRUE(desligar);
    desligar->trigger();
    EXPECT_EQ(f.estudo->vistaAtual, 0);
    j.desligarPaineis();
}

// Rows joined since their slots were built, fired by their senders.
TEST(LigacoesJanela, TheSmallSlotsOfTheTableActThroughTheirSenders) {
    JanelaComFantasma w;
    ASSERT_TRUE(w.mostrada);
    QUZ3dView& j = w.j;
    Fantasma& f = w.f;
    const auto acao = [&](const char* nome) {
        auto* a = j.findChild<QAction*>(QLatin1String(nome));
        EXPECT_TRUE(a) << nome;
        if (a) a->trigger();
    };
    acao("actionTodos_os_Pontos");
    EXPECT_TRUE(f.estudo->perfilDisplay->mostrarTodosPontos);
    acao("actionPonto_Atual");
    EXPECT_FALSE(f.estudo->perfilDisplay->mostrarTodosPontos);
    acao("actionMarca_D_agua");
    EXPECT_EQ(f.vista->arquivosFiltro, QStringList{":/img/img/FLT020.flt"});
    // The planning panel's phase click reaches the window's slot.
    QTreeWidget* arvore = j.ui->widPlanejamento->arvoreFases();
    auto* fase = new CFases();
    fase->numero = 4242;
    fase->setDescricao(QStringLiteral("fase"));
    fase->setAjuda(QStringLiteral("ajuda da fase"));
    j.dados()->fases()->fases << fase;
    auto* item = new QTreeWidgetItem(arvore, QStringList{"fase"});
    item->setData(0, Qt::StatusTipRole, 4242);
    emit arvore->itemClicked(item, 0);
    EXPECT_TRUE(j.ui->widPlanejamento->findChild<QTextEdit*>(QStringLiteral("lblAjuda"))
                    ->toPlainText()
                    .contains("ajuda da fase"));
    j.desligarPaineis();
}

// The picture command through its actions: the chosen picture joins the
// first slice view's pane, and each photo-set action loads its case photos
// from the study folder, in order, with their panes and flips, even when
// the dialog is cancelled.
TEST(LigacoesJanela, ThePictureCommandAddsThePictureAndThePhotoSet) {
    JanelaComFantasma w;
    ASSERT_TRUE(w.mostrada);
    ASSERT_FALSE(w.f.cortes->cortesLista.isEmpty());
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    w.f.estudo->pastaEstudo = pasta.path();
    QImage foto(8, 8, QImage::Format_RGB32);
    foto.fill(Qt::gray);
    const QString escolhida = pasta.filePath(QStringLiteral("escolhida.jpg"));
    ASSERT_TRUE(foto.save(escolhida));
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    const auto disparar = [&](const char* nome) {
        const int tamanho = lerArquivo(w.c->caminhoLog()).size();
        auto* a = w.j.findChild<QAction*>(QLatin1String(nome));
        EXPECT_TRUE(a) << nome;
        if (a) a->trigger();
        return lerArquivo(w.c->caminhoLog()).mid(tamanho);
    };
    roteiro.responderArquivo(escolhida);
    const QByteArray imagem = disparar("actionAbrir_Imagem");
    EXPECT_TRUE(imagem.contains(QStringLiteral("VolumeCTR::adicionarImagem inicio lado=%1 nome=%2")
                                    .arg(w.f.cortes->cortesLista.first()->lado())
                                    .arg(escolhida)
                                    .toUtf8()))
        << imagem.toStdString();
    EXPECT_FALSE(imagem.contains("AbrirImagem inicio tipo=2"));
    ASSERT_EQ(roteiro.arquivosPedidos.size(), 1);
    EXPECT_EQ(roteiro.arquivosPedidos.first().titulo, QStringLiteral("Abrir arquivo..."));
    // Cancelled: no picture is added, the model photos still come.
    const QByteArray modelo = disparar("actionInserir_Fotos_do_Modelo");
    EXPECT_FALSE(modelo.contains("adicionarImagem inicio"));
    const QByteArray superior =
        "AbrirImagem inicio tipo=1 caminho=" + pasta.path().toUtf8() + "/superior.jpg existe=0 flip=0";
    const QByteArray inferior =
        "AbrirImagem inicio tipo=2 caminho=" + pasta.path().toUtf8() + "/inferior.jpg existe=0 flip=1";
    EXPECT_TRUE(modelo.contains(superior)) << modelo.toStdString();
    EXPECT_TRUE(modelo.contains(inferior)) << modelo.toStdString();
    EXPECT_LT(modelo.indexOf(superior), modelo.indexOf(inferior));
    // The facial photos: frontal, side and profile on panes 3, 4 and 5.
    for (const char* nomeFoto : {"ffr", "fs", "fpd"})
        ASSERT_TRUE(foto.save(pasta.filePath(QLatin1String(nomeFoto) + ".jpg")));
    const QByteArray facial = disparar("actionInserir_Fotos_An_Facial");
    int ultimo = -1;
    for (const auto& [tipo, nomeFoto] : {std::pair{3, "ffr"}, std::pair{4, "fs"}, std::pair{5, "fpd"}}) {
        const QByteArray linha = QStringLiteral("AbrirImagem inicio tipo=%1 caminho=%2/%3.jpg existe=1 flip=0")
                                     .arg(tipo)
                                     .arg(pasta.path(), QLatin1String(nomeFoto))
                                     .toUtf8();
        EXPECT_GT(facial.indexOf(linha), ultimo) << linha.toStdString();
        ultimo = facial.indexOf(linha);
    }
    EXPECT_FALSE(facial.contains("tipo=1 caminho="));
    CInteracaoUsuario::instalar(anterior);
    w.j.desligarPaineis();
}

// The callback records the window hands its panels, and its functor and
// member connections, fired on the live window with a phantom study.
TEST(LigacoesJanela, CallbackRecordsAndFunctorsActOnTheLiveWindow) {
    JanelaComFantasma w;
    ASSERT_TRUE(w.mostrada);
    QUZ3dView& j = w.j;
    CVolumeCTR* estudo = w.f.estudo.get();
    w.c->idioma = QStringLiteral("en");
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    const auto logDesde = [&](int tamanho) { return lerArquivo(w.c->caminhoLog()).mid(tamanho); };

    // The chat panel: the cloud at the study's appointment, the study.
    const CChatWidget::Callbacks& chat = j.findChild<CChatWidget*>(QStringLiteral("chatWidget"))->callbacks();
    ASSERT_TRUE(chat.abrirAtendimento && chat.estudoAtual);
    EXPECT_EQ(chat.estudoAtual(), estudo);
    int t = lerArquivo(w.c->caminhoLog()).size();
    chat.abrirAtendimento();
    // The cloud workstation opens.
    EXPECT_TRUE(logDesde(t).contains("OzraCloud: estacao de trabalho aberta"));
    ASSERT_TRUE(workstationAtual());
    EXPECT_TRUE(workstationAtual()->isVisible());
    EXPECT_TRUE(roteiro.mostradas.isEmpty());

    // The 3D filters panel: queries, empty entries never called, then each
    // tool entry with what it reaches.
    CFiltros3dWidget* filtros = j.ui->widFiltros3d;
    const CallbacksFiltros3d& cb = filtros->callbacks();
    ASSERT_TRUE(cb.volumeAtual && cb.dadosEstudo);
    EXPECT_EQ(cb.volumeAtual(), estudo);
    EXPECT_EQ(cb.dadosEstudo(), j.dados());
    // The window leaves these to the panel's fallbacks.
    EXPECT_FALSE(cb.panoramicaVisivel || cb.centralizarNoPonto);
    EXPECT_FALSE(cb.acaoFaixaAparelho || cb.acaoGaleriaFiltros || cb.acaoCadastro3D || cb.acaoRepararFiltros);
    const struct {
        std::function<void()> CallbacksFiltros3d::*membro;
        const char* nome;
        QByteArray registro;
    } casos[] = {
        {&CallbacksFiltros3d::ferramentaCefalometria, "ferramentaCefalometria", "selecionarAnalisesPontos"},
        {&CallbacksFiltros3d::ferramentaLaudoFalado, "ferramentaLaudoFalado", QByteArray()},
        // The report launcher's Pivex, with no report chosen in the
        // templates panel (checked below).
        {&CallbacksFiltros3d::ferramentaPivex, "ferramentaPivex", QByteArray()},
        // The text tool goes to the document models (checked below).
        {&CallbacksFiltros3d::ferramentaEditorTexto, "ferramentaEditorTexto", QByteArray()},
        {&CallbacksFiltros3d::ferramentaNuvem, "ferramentaNuvem",
         "OzraCloud: estacao de trabalho trazida para a frente"},
        {&CallbacksFiltros3d::ferramentaAtualizacao, "ferramentaAtualizacao", "Atualizacao nao aplicada"},
    };
    QString tituloDialogo;
    for (const auto& caso : casos) {
        t = lerArquivo(w.c->caminhoLog()).size();
        ASSERT_TRUE(cb.*caso.membro) << caso.nome;
        if (caso.membro == &CallbacksFiltros3d::ferramentaEditorTexto)
            roteiro.responderDialogo([&tituloDialogo](QDialog* d) {
                tituloDialogo = d->objectName();
                return int(QDialog::Rejected);
            });
        (cb.*caso.membro)();
        EXPECT_TRUE(logDesde(t).contains(caso.registro)) << caso.nome;
    }
    EXPECT_EQ(tituloDialogo, QStringLiteral("dlgModelosDocumento")) << "the text tool offers the document models";
    // The spoken report's tool opened its window; the cloud's came to the
    // front, the update check why nothing was installed, and the report
    // tool that there is no report to open (the phantom, which has no case
    // folder, may also say that its project was not saved).
    ASSERT_TRUE(laudoPorVozAtual());
    delete laudoPorVozAtual();
    delete workstationAtual();
    int semRelatorio = 0;
    for (const CInteracaoUsuario::Mensagem& m : roteiro.mostradas)
        if (m.texto == QStringLiteral("Could not open the selected template.")) ++semRelatorio;
    EXPECT_EQ(semRelatorio, 1);
    EXPECT_TRUE(
        std::any_of(roteiro.mostradas.begin(), roteiro.mostradas.end(), [](const CInteracaoUsuario::Mensagem& m) {
            return m.texto.endsWith(QStringLiteral("nothing was installed.")) ||
                   m.texto.endsWith(QStringLiteral("no update was applied."));
        }));
    roteiro.mostradas.clear();
    // The AI dental segmentation on the study's volume: no dental model is
    // installed, so nothing happens (no box, no element).
    ASSERT_TRUE(cb.segmentarDentes);
    const int elementosAntes = estudo->elementos ? estudo->elementos->elementos.size() : 0;
    cb.segmentarDentes();
    EXPECT_TRUE(roteiro.mostradas.isEmpty()) << roteiro.mostradas.value(0).texto.toStdString();
    EXPECT_EQ(estudo->elementos ? estudo->elementos->elementos.size() : 0, elementosAntes);
    roteiro.mostradas.clear();
    // The panoramic tool: the panoramic page, then the panoramic.
    j.ui->tabWidget->setCurrentIndex(0);
    ASSERT_NE(j.ui->tabWidget->currentWidget(), j.ui->tabPan);
    t = lerArquivo(w.c->caminhoLog()).size();
    ASSERT_TRUE(cb.ferramentaPanoramica);
    cb.ferramentaPanoramica();
    EXPECT_EQ(j.ui->tabWidget->currentWidget(), j.ui->tabPan);
    EXPECT_TRUE(logDesde(t).contains("novoExibirPan"));
    // "Aplicar na MPR": the coronal pane's colour map to its second entry, without a signal.
    ASSERT_TRUE(j.builderDoLado(kLadoCoronal) && j.builderDoLado(kLadoCoronal)->cmbMapCor);
    QComboBox* mapa = j.builderDoLado(kLadoCoronal)->cmbMapCor;
    {
        const QSignalBlocker b(mapa);
        mapa->setCurrentIndex(0);
    }
    QSignalSpy mudou(mapa, qOverload<int>(&QComboBox::currentIndexChanged));
    ASSERT_TRUE(cb.aoAplicarNaMpr);
    cb.aoAplicarNaMpr();
    EXPECT_EQ(mapa->currentIndex(), 1);
    EXPECT_EQ(mudou.count(), 0);
    // The filter notice: without the special-geometry form only the first step runs.
    ASSERT_TRUE(cb.sincronizarFiltro);
    cb.sincronizarFiltro(QStringLiteral("osso"), 1, 0.5, 3);
    EXPECT_TRUE(roteiro.mostradas.isEmpty());
    // With it, its preview refresh is queued: it runs after the current event.
    auto* geometria = new GeometriaEspecialTeste(&j);
    cb.sincronizarFiltro(QStringLiteral("osso"), 1, 0.5, 3);
    EXPECT_EQ(geometria->atualizacoes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(geometria->atualizacoes, 1);
    delete geometria;
    // The canal task with a study: the canal tab, the elements panel's canal section closed.
    MandibularCanalWidget* canal = j.findChild<MandibularCanalWidget*>(QStringLiteral("MandibularCanalWidget"));
    ASSERT_TRUE(canal);
    j.ui->widElementos->abrirSecaoCanal(true);
    ASSERT_TRUE(cb.segmentarCanal);
    cb.segmentarCanal();
    EXPECT_FALSE(canal->isHidden()) << "the canal panel is shown";
    EXPECT_EQ(canal->findChild<QPushButton*>(QStringLiteral("btnGerarCanal"))->text(),
              QStringLiteral("  Start Crop  "));
    EXPECT_EQ(j.ui->tabWidget->currentWidget(), j.ui->tabAtores);
    EXPECT_TRUE(j.ui->widElementos->findChild<QFrame*>(QStringLiteral("fmeCanalMand"))->isHidden());
    EXPECT_TRUE(roteiro.mostradas.isEmpty());
    // The canal task with no study, chosen in the segmentation chooser of
    // the tools grid: one warning while the chooser is open, then it closes.
    tirarEstudo(j);
    j.ui->widElementos->abrirSecaoCanal(true);
    auto* segmentacao = j.findChild<QToolButton*>(QStringLiteral("btnFerramenta_segmentacao"));
    ASSERT_TRUE(segmentacao);
    int avisosComEscolhaAberta = -1;
    roteiro.responderDialogo([&](QDialog* d) {
        auto* canalBotao = d->findChild<QPushButton*>(QStringLiteral("btnSegmentarCanal"));
        if (!canalBotao) return 0;
        // The task runs (and warns) before the chooser is answered.
        EXPECT_EQ(d->result(), 0);
        canalBotao->click();
        EXPECT_EQ(d->result(), int(QDialog::Accepted));
        avisosComEscolhaAberta = roteiro.mostradas.size();
        return d->result();
    });
    segmentacao->click();
    EXPECT_EQ(avisosComEscolhaAberta, 1);
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_EQ(roteiro.mostradas[0].titulo, QStringLiteral("Canal"));
    EXPECT_EQ(roteiro.mostradas[0].texto, QStringLiteral("DICOM volume not loaded."));
    EXPECT_EQ(roteiro.mostradas[0].botoes, int(CInteracaoUsuario::Ok));
    EXPECT_FALSE(j.ui->widElementos->findChild<QFrame*>(QStringLiteral("fmeCanalMand"))->isHidden());
    ozra::teste::devolverEstudo(j, estudo);

    // The canal panel's record, in its order.
    const CallbacksCanalMandibular& ctx = canal->callbacks();
    ASSERT_TRUE(ctx.estudo && ctx.elementosAlterados && ctx.atualizarPanoramica && ctx.cursorCorte &&
                ctx.voltarElementos && ctx.traduzir);
    EXPECT_EQ(ctx.estudo(), estudo);
    EXPECT_EQ(ctx.abas, j.ui->tabWidget);
    EXPECT_EQ(ctx.abaAtores, j.ui->tabAtores);
    EXPECT_EQ(ctx.listaElementos, j.ui->widElementos->arvore);
    ASSERT_TRUE(ctx.listaElementos);
    EXPECT_EQ(ctx.listaElementos->objectName(), QStringLiteral("tvwElemAtores"));
    ASSERT_TRUE(ctx.botaoFerramenta);
    EXPECT_EQ(ctx.botaoFerramenta, j.findChild<QToolButton*>(QStringLiteral("btnFerramenta_segmentacao")));
    EXPECT_EQ(ctx.traduzir(QStringLiteral("sim"), QStringLiteral("yes")), QStringLiteral("yes"));
    // Brush cursor by tool.
    for (const auto& [ferramenta, cursor] : std::vector<std::pair<int, int>>{{17, 92}, {18, 93}, {2, 0}}) {
        w.f.cortes->setFerramenta(ferramenta);
        ASSERT_EQ(w.f.cortes->ferramentaAtual(), ferramenta);
        ctx.cursorCorte();
        EXPECT_EQ(j.ultimoCursorCorte(), cursor) << ferramenta;
    }
    // Element lists refilled from the study, the vector panel refreshed.
    ASSERT_TRUE(estudo->elementos);
    // The vectors panel's refresh drops a row whose element is gone.
    j.ui->widVector->carregarPresetsVetores(estudo);
    auto* orfa = new QListWidgetItem(QStringLiteral("gone - (0)"));
    orfa->setData(Qt::StatusTipRole, 999);
    j.ui->widVector->ui->lstCanal->addItem(orfa);
    const int vetorAntes = j.ui->widVector->ui->lstCanal->count();
    j.ui->widElementos->limparListaAtores();
    ctx.elementosAlterados();
    ASSERT_EQ(j.ui->widElementos->quantidadeAtores(), estudo->elementos->elementos.size()) << "one row per element";
    EXPECT_EQ(j.ui->widVector->ui->lstCanal->count(), vetorAntes - 1) << "the stale row left";
    // The canal panel's AI button opens its section, closing the others;
    // the canal panel then opens the elements section again.
    auto* fmeElementos = j.ui->widElementos->findChild<QFrame*>(QStringLiteral("fmeElementos"));
    ASSERT_TRUE(fmeElementos);
    // The canal command above showed the canal panel: the elements section
    // first, which closes it.
    ctx.voltarElementos();
    ASSERT_TRUE(canal->isHidden());
    emit canal->botaoAcordeao()->pressed();
    EXPECT_FALSE(canal->isHidden());
    EXPECT_TRUE(fmeElementos->isHidden());
    ctx.voltarElementos();
    EXPECT_FALSE(fmeElementos->isHidden());
    EXPECT_TRUE(canal->isHidden());

    // Functor and member connections.
    // A spoken-report entry removed from the history: the dynamic report
    // form is made (once) to take the phase out of its grid.
    EXPECT_FALSE(j.laudoDinamico());
    emit j.ui->widPlanejamento->signalFaseLaudoRemovidaPorHistorico(3);
    EXPECT_TRUE(j.laudoDinamico());
    // A template named for the axial pane sets that pane's slice size.
    CFormBuilder* axial = j.formBuilderForLado(3);
    ASSERT_TRUE(axial && axial->cmbTamanhos);
    auto* item = new QTreeWidgetItem(j.ui->widPanWidget->arvoreTemplates(), QStringList{"axi_x_50X50_1"});
    emit j.ui->widPanWidget->signalTemplateDoubleClicked(item, 0);
    EXPECT_EQ(axial->cmbTamanhos->currentText(), "50x50");
    // The templates tree's menu is the planning panel's, on that tree.
    j.ui->widPanWidget->arvoreTemplates()->setCurrentItem(item);
    QStringList oferecidas;
    roteiro.responderMenu([&](QMenu* m) {
        for (QAction* a : m->actions())
            if (!a->isSeparator()) oferecidas << a->objectName();
        return nullptr;
    });
    emit j.ui->widPanWidget->signalTemplateContextMenu(QPoint(2, 2));
    ASSERT_FALSE(oferecidas.isEmpty());
    EXPECT_EQ(oferecidas.first(), "removerNode") << "a template without a file gets the phase menu";
    EXPECT_TRUE(oferecidas.contains("pRepararFiltros"));
    t = lerArquivo(w.c->caminhoLog()).size();
    j.ui->actionOzraCloud->trigger();
    EXPECT_TRUE(logDesde(t).contains("OzraCloud: estacao de trabalho"));
    ASSERT_TRUE(workstationAtual());
    delete workstationAtual();
    // Upper accordion: open, then a second click closes it, both closed.
    j.ui->widPanWidget->hide();
    j.ui->btnACCPanSuperior->click();
    EXPECT_FALSE(j.ui->widPanWidget->isHidden());
    j.ui->btnACCPanSuperior->click();
    EXPECT_TRUE(j.ui->widPanWidget->isHidden());
    EXPECT_TRUE(j.ui->widPanInferior->isHidden());

    // Rows made outside the table reach their slots (a disconnect succeeds
    // only for a connection that exists).
    QShortcut* escape = nullptr;
    for (QShortcut* s : j.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_Escape)) escape = s;
    ASSERT_TRUE(escape);
    EXPECT_TRUE(QObject::disconnect(escape, &QShortcut::activated, &j, &QUZ3dView::voltarParaNavegar));
    const struct {
        QMenu* menu;
        void (QUZ3dView::*slot)();
    } menus[] = {{j.ui->menuRecentes, &QUZ3dView::abreRecentes},
                 {j.ui->menuPadroes, &QUZ3dView::carregaFiltro2d},
                 {j.ui->menuRotinas, &QUZ3dView::abreRotina}};
    for (const auto& m : menus)
        for (QAction* a : m.menu->actions())
            EXPECT_TRUE(QObject::disconnect(a, &QAction::triggered, &j, m.slot)) << a->text().toStdString();
    EXPECT_FALSE(j.ui->menuRotinas->actions().isEmpty());
    EXPECT_TRUE(QObject::disconnect(j.ui->widPlanejamento, &CPlanejamentoWidget::signalFaseLaudoRemovidaPorHistorico,
                                    &j, &QUZ3dView::onFaseLaudoRemovidaPorHistorico));
    EXPECT_TRUE(QObject::disconnect(j.ui->widPanWidget, &CPanWidget::signalTemplateDoubleClicked, j.ui->widPlanejamento,
                                    &CPlanejamentoWidget::faseDuploClique));
    CInteracaoUsuario::instalar(anterior);
    j.desligarPaineis();
}

// The window works on its own study, whatever the settings publish: the
// panels' hooks and its commands reach the study it was handed, another
// study published or none.
TEST(LigacoesJanela, ThePanelsAndCommandsAskTheWindowForItsStudyNotThePublishedOne) {
    JanelaComFantasma w;
    ASSERT_TRUE(w.mostrada);
    QUZ3dView& j = w.j;
    CVolumeCTR* estudo = w.f.estudo.get();
    w.c->volumeAtual = nullptr;
    ASSERT_EQ(j.estudo(), estudo);
    EXPECT_EQ(j.ui->widElementos->callbackVolume(), estudo);
    EXPECT_EQ(j.findChild<CChatWidget*>(QStringLiteral("chatWidget"))->callbacks().estudoAtual(), estudo);
    EXPECT_EQ(j.ui->widFiltros3d->callbacks().volumeAtual(), estudo);
    auto* todos = j.findChild<QAction*>(QStringLiteral("actionTodos_os_Pontos"));
    ASSERT_TRUE(todos);
    estudo->perfilDisplay->mostrarTodosPontos = false;
    todos->trigger();
    EXPECT_TRUE(estudo->perfilDisplay->mostrarTodosPontos) << "the command reached the window's study";

    {
        CVolumeCTR outro;
        w.c->volumeAtual = &outro;
        EXPECT_EQ(j.estudo(), estudo);
        EXPECT_EQ(j.ui->widElementos->callbackVolume(), estudo);
        EXPECT_EQ(j.findChild<CChatWidget*>(QStringLiteral("chatWidget"))->callbacks().estudoAtual(), estudo);
        EXPECT_EQ(j.ui->widFiltros3d->callbacks().volumeAtual(), estudo);
        w.c->volumeAtual = nullptr;
    }
    // Taken back, with nothing published, the window has no study.
    entregarEstudoJanela(j, nullptr);
    EXPECT_EQ(j.estudo(), nullptr);
    EXPECT_EQ(j.ui->widElementos->callbackVolume(), nullptr);
    EXPECT_EQ(j.findChild<CChatWidget*>(QStringLiteral("chatWidget"))->callbacks().estudoAtual(), nullptr);
    EXPECT_EQ(j.ui->widFiltros3d->callbacks().volumeAtual(), nullptr);
    // Nor does a study the settings publish become the window's.
    {
        CVolumeCTR outro;
        w.c->volumeAtual = &outro;
        EXPECT_EQ(j.estudo(), nullptr);
        EXPECT_EQ(j.ui->widElementos->callbackVolume(), nullptr);
        EXPECT_EQ(j.ui->widFiltros3d->callbacks().volumeAtual(), nullptr);
        outro.perfilDisplay->mostrarTodosPontos = false;
        todos->trigger();
        EXPECT_FALSE(outro.perfilDisplay->mostrarTodosPontos) << "a command reached the published study";
        w.c->volumeAtual = nullptr;
    }
    entregarEstudoJanela(j, estudo);
    w.c->volumeAtual = estudo;
    j.desligarPaineis();
}

#include "TesteLigacoesJanela.moc"

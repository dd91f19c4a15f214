// The dispatcher's commands on the open study: crop, captions and guides,
// pane captures, the camera video dialog, actor and camera modes, clipping
// planes, interpolation, element commands, point marking and the registration
// tools. A command whose work belongs to a part of the program not built yet
// tells the user so in the window.

#include "analysis/CfrmDicomInfo.h"
#include "analysis/CfrmFatores.h"
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "app/ui/JanelasFerramenta.h"
#include "captures/frmCortes.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CVectorWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/RelatorioDetalhe.h"
#include "stores/TiposAtor.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "volume/CVolumeCTR.h"
#include "volume/GeometriaAnalise.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>
#include <vtkXMLPolyDataWriter.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

/// A canal element: the canal kinds, or the mandibular canal by its name.
bool ehCanalElemento(const CAtor* a) {
    // Null counts as no canal, so callers can hand over what elemento() gives them without a test
    // of their own. The name test widens the kinds: an element of another kind called "canal
    // mandibular direito" is a canal too, whatever its letter case.
    return a && (a->tipo == kTipoAtorCanal || a->tipo == kTipoAtorTubo || a->tipo == kTipoAtorSegmentacao ||
                 a->nome.contains(QLatin1String("Canal Mandibular"), Qt::CaseInsensitive));
}

/// The names of the commands on the study whose work waits for a part of
/// the program not built yet, with what each waits for.
struct Indisponivel {
    // The exact command string: comandoEstudo() compares it case by case with the one it receives,
    // so a different spelling lets the command through to the branches below.
    const char* nome;
    // Plain text for the list that comandosEstudoIndisponiveis() returns. The message to the user
    // never shows it: avisarIndisponivel() gets the command name alone.
    const char* motivo;
};

// comandoEstudo() walks this table before its long chain of branches, so a row here hides a branch
// of the same name further down. A command that gets its own branch there must lose its row; the
// commands tested above the walk are not affected.
const Indisponivel kIndisponiveis[] = {
    {"mnuSelecionarTodos", "the cross-section renderer's selection (CFatiaCTR)"},
    {"mnuDesselecionarTodos", "the cross-section renderer's selection (CFatiaCTR)"},
    {"mnuLimparSelecao", "the cross-section renderer's selection (CFatiaCTR)"},
    {"mnuToggleQualidade", "the cross-section windows' quality switch (CFatias::setQualidade)"},
    {"pAdd2SegundoVolume", "the second volume from the cross-section (CVolumeCTR::adicionarVolume2)"},
};

}  // namespace

// Builds a new list at each call, as pairs of name and reason in the table's order. Both texts are
// read as Latin-1, so a row must not hold characters outside that set.
QList<QPair<QString, QString>> QUZ3dView::comandosEstudoIndisponiveis() {
    QList<QPair<QString, QString>> r;
    for (const Indisponivel& i : kIndisponiveis) r.append({QString::fromLatin1(i.nome), QString::fromLatin1(i.motivo)});
    return r;
}

// Registers the command before the message is shown, and puts its raw name into the sentence.
// Besides the commands of the table, the delete command comes here when the current element is a
// box.
void QUZ3dView::avisarIndisponivel(const QString& ch) {
    registrarIndisponivel(ch);
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("O comando \"%1\" ainda não está disponível nesta versão."),
                             QStringLiteral("The command \"%1\" is not available in this version."))
                     .arg(ch));
}

// Works in two stages. The merge runs first on the image the study displays and changes no
// visibility; only when it gives an image do the two volumes trade places. Without a second volume
// it writes to the log and ends, with no message to the user.
void QUZ3dView::soldarVolume(CVolumeCTR* estudo) {
    if (!estudo->volume2) {
        gravarLog(QStringLiteral("Volume merge: the study has no second volume."));
        return;
    }
    // Qt stacks override cursors, so this one needs exactly one restore. The normal end and the
    // caught exception both meet at that restore, which comes before the warning so that the user
    // does not answer it under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    vtkImageData* fundida = nullptr;
    QString falha;
    try {
        fundida = estudo->fundirVolume(estudo->imagemExibida());
        if (!fundida) falha = estudo->ultimoErro;
    } catch (const std::system_error& e) {
        // The text of a system error comes in the local 8-bit encoding, hence the conversion. The
        // image pointer is still null here, so the exception ends in the same failure branch as a
        // merge that returned nothing.
        falha = QString::fromLocal8Bit(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (!fundida) {
        gravarLog(QStringLiteral("Volume merge failed: %1").arg(falha));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Não foi possível fundir os volumes:\n"),
                                 QStringLiteral("The volumes could not be merged:\n")) +
                         falha);
        return;
    }
    // The merged volume is the second one: the study's own steps aside, and
    // two renders let the mappers take the new image.
    // It takes the study volume's look with its place: a text filter
    // colours only the study volume, and the second one would show opaque.
    if (estudo->volume) {
        estudo->volume->SetVisibility(false);
        // Both volumes now point to one property object, not to two equal ones. A later change of
        // colour or opacity made on the study volume's property therefore shows on the merged
        // volume as well.
        estudo->volume2->SetProperty(estudo->volume->GetProperty());
    }
    estudo->volume2->SetVisibility(true);
    for (int i = 0; i < 2; ++i) {
        estudo->renderizar3d();
        if (estudo->cortes) estudo->cortes->renderizarCortes();
    }
    atualizarIconesElementos();
}

// The list row doubles as the index into the study's elements. Callers pass it straight to
// elemento() and test the pointer that comes back, so a row without an element ends their command
// there.
int QUZ3dView::elementoDaLinhaAtual() const {
    return ui->widElementos->linhaAtual();
}

// Reads the open study again instead of taking it as a parameter. The "this->" is needed: the
// local variable has the method's name and would hide it inside its own initialiser.
void QUZ3dView::atualizarIconesElementos() {
    CVolumeCTR* estudo = this->estudo();
    ui->widElementos->atualizarIconesVisibilidade(estudo);
    ui->widVector->atualizarElementos();
}

// One toggle for two kinds of crop. The button of the kind already on turns the crop off, and the
// other button changes the kind without turning it off. Any command but "btnCortarAngulado" means
// the straight box. The flags and the box are settled first; setRecorte() and the redraws follow.
void QUZ3dView::alternarRecorte(CVolumeCTR* estudo, const QString& ch) {
    CCortesMPR* cortes = estudo->cortes;
    const bool angulado = ch == QLatin1String("btnCortarAngulado");
    const bool estavaLigado = estudo->recorteLigado;
    const bool estavaAngulado = estudo->recorteAngulado;
    // With the straight crop on, btnCortarAngulado compares false with true, so the crop stays on
    // and becomes angled. A second press compares true with true and gives false: off. With the
    // crop off, either button turns it on.
    const bool ligar = !(estavaLigado && estavaAngulado == angulado);
    const bool novoAngulado = ligar && angulado;
    if (!ligar) {
        estudo->recorteLigado = false;
        estudo->recorteAngulado = false;
        // Turning off also resets the box, so the next crop does not start from the limits the
        // user left.
        estudo->resetarCaixaRecorte();
    } else if (novoAngulado) {
        estudo->recorteLigado = true;
        estudo->recorteAngulado = true;
        // Coming from no crop there is no box worth keeping, so the angled one starts from the
        // reset box. Only a straight crop already in place is converted below.
        if (!estavaLigado) {
            estudo->resetarCaixaRecorte();
        } else if (cortes) {
            // From the straight box: its centre and sizes become the angled
            // box's.
            double* c = cortes->caixaRecorte;
            // Entries 0 and 2, 1 and 3, 4 and 5 are the limits of the straight box on its three
            // axes; 6 to 8 take the centre and 9 to 11 the sizes. Limits of 40 and 100 give centre
            // 70 and size 60. The absolute value keeps a size positive when the two limits are in
            // reverse order.
            c[6] = (c[0] + c[2]) / 2;
            c[7] = (c[1] + c[3]) / 2;
            c[8] = (c[4] + c[5]) / 2;
            c[9] = std::abs(c[2] - c[0]);
            c[10] = std::abs(c[3] - c[1]);
            c[11] = std::abs(c[5] - c[4]);
            estudo->atualizarLimitesRecorte();
        }
    } else {
        // From angled to straight the box stays as it is.
        estudo->recorteAngulado = false;
    }
    // Runs after the branches above, so that the flags and the box already describe the new state
    // when the crop is applied and the views are drawn.
    estudo->setRecorte(ligar);
    estudo->renderizar3d();
    if (cortes) cortes->renderizarCortes();
    // The panoramic view is drawn again only when its control exists and the pane is on screen;
    // the 3D view and the slices need no such test of visibility.
    if (estudo->panControle && isPanVisible()) renderizarPan(estudo->panControle);
    if (ligar) {
        // The hint appears only when the "Dicas" setting is exactly "S", and only when a crop was
        // turned on or changed kind.
        if (configuracaoGlobal()->valor(QStringLiteral("Dicas")) == QLatin1String("S"))
            mensagemTrayIcon(QStringLiteral("OzraDX"),
                             QStringLiteral("Dica:\nUse o botão do meio para arrastar o recorte ou shift+botão do "
                                            "meio para arrastar a imagem"),
                             QStringLiteral("ltr.dicaRecorte"));
    } else {
        estudo->fatiaRecorte = 0;
    }
    atualizarControles();
}

// Collects the filters, asks for the values, keeps the request and then records. The recording
// runs inside this call: the window waits, and the result is known when gravarVideo() returns. The
// command name decides nothing but the file extension.
void QUZ3dView::dialogoVideo(CVolumeCTR* estudo, const QString& ch) {
    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    QStringList filtros;
    // The names come from a list in the panel and become part of a path, so a name that does not
    // pass as a plain file name is dropped. What passes is looked for in the Filtros folder of the
    // data directory.
    for (const QString& f : ui->widFiltros3d->listaFiltrosVideo())
        if (ozra::plataforma::ehNomeArquivoSeguro(f)) filtros << caminhoDados(QStringLiteral("/Filtros/") + f);
    // Used when the panel lists no filter, and also when none of its names passed the test above.
    // One accepted name is enough to keep these three out.
    if (filtros.isEmpty())
        for (const char* f : {"/Filtros/FLT015.flt", "/Filtros/FLT012.flt", "/Filtros/FLT020.flt"})
            filtros << caminhoDados(QString::fromLatin1(f));
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgVideo"));
    dialogo.setMinimumSize(300, 150);
    auto* grade = new QGridLayout(&dialogo);
    // Puts a label and its field on one row of the grid. The grid belongs to the dialog, which
    // lives on the stack, so the widgets go away with it at the end of the method; their values
    // must be read before that.
    const auto campo = [&](int linha, const QString& rotulo, QWidget* w) {
        grade->addWidget(new QLabel(rotulo, &dialogo), linha, 0);
        grade->addWidget(w, linha, 1);
    };
    auto* taxa = new QLineEdit(QStringLiteral("20"), &dialogo);
    taxa->setObjectName(QStringLiteral("txtTaxa"));
    auto* quadros = new QLineEdit(QStringLiteral("92"), &dialogo);
    quadros->setObjectName(QStringLiteral("txtQuadros"));
    auto* orientacao = new QComboBox(&dialogo);
    orientacao->setObjectName(QStringLiteral("cmbOrientacao"));
    // The order of the entries is part of the request: the index, not the letter, is sent on as
    // the axis, so H is 0, V is 1 and C is 2.
    orientacao->addItems({QStringLiteral("H"), QStringLiteral("V"), QStringLiteral("C")});
    auto* angulo = new QLineEdit(QStringLiteral("360"), &dialogo);
    angulo->setObjectName(QStringLiteral("txtAngulo"));
    auto* nome = new QLineEdit(QStringLiteral("Video"), &dialogo);
    nome->setObjectName(QStringLiteral("txtNome"));
    campo(0, QStringLiteral("Frame Rate: "), taxa);
    campo(1, textoIdioma(QStringLiteral("Qtd Frames: "), QStringLiteral("Frame count: ")), quadros);
    campo(2, textoIdioma(QStringLiteral("Orientacao: "), QStringLiteral("Orientation: ")), orientacao);
    campo(3, textoIdioma(QStringLiteral("Angulo: "), QStringLiteral("Angle: ")), angulo);
    campo(4, textoIdioma(QStringLiteral("Nome: "), QStringLiteral("Name: ")), nome);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    grade->addWidget(ok, 5, 1);
    connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    // However the dialog is closed, the video is made with what the fields
    // hold.
    executarDialogo(&dialogo);
    // The fallback is for text that is no whole number, such as an empty field or "12.5". A number
    // is taken as typed, zero and negatives included, since no range is checked here.
    const auto numero = [](const QLineEdit* e, int padrao) {
        bool valido = false;
        const int v = e->text().trimmed().toInt(&valido);
        return valido ? v : padrao;
    };
    // The last case takes whatever is neither AVI nor MP4. comandoEstudo() sends only one more
    // command here, the PNG sequence.
    const QString extensao = ch == QLatin1String("actionAVI")   ? QStringLiteral(".avi")
                             : ch == QLatin1String("actionMP4") ? QStringLiteral(".mp4")
                                                                : QStringLiteral(".png");
    PedidoVideo pedido;
    // The extension is added after the typed name has been made into a file name, so what the user
    // types cannot replace it.
    pedido.arquivo = QDir(pasta).filePath(ozra::plataforma::nomeArquivoSeguro(nome->text().trimmed()) + extensao);
    pedido.filtros = filtros;
    pedido.taxa = numero(taxa, 20);
    // The labels say frame count and angle; the recorder takes the frame
    // count as its quality and half the angle as its frame count.
    pedido.qualidade = numero(quadros, 92);
    pedido.eixo = orientacao->currentIndex();
    // Whole-number division: 360 gives 180 and 361 gives 180 too.
    pedido.quadros = numero(angulo, 360) / 2;
    // Kept before the recording starts, so the member holds the last request even when the
    // recording fails. Its filter list is the full one, with files that may not exist on disk.
    m_ultimoPedidoVideo = pedido;
    // A new video shows only its own filters: the recorder's lists last
    // until they are cleared.
    estudo->limparFiltrosVideo();
    estudo->limparRelatoriosVideo();
    // A default filter the data folder lacks is left out, not reported.
    for (const QString& f : pedido.filtros)
        if (QFileInfo::exists(f)) estudo->adicionarFiltroVideo(QFile::encodeName(f).constData());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The encoded path is a temporary whose bytes last only until this call ends. The recorder may
    // use the pointer during the call but must not keep it.
    const bool gravado = estudo->gravarVideo(QFile::encodeName(pedido.arquivo).constData(), pedido.taxa,
                                             pedido.qualidade, pedido.eixo, pedido.quadros);
    QApplication::restoreOverrideCursor();
    if (!gravado)
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("O vídeo não foi gravado:\n%1"),
                                                                  QStringLiteral("The video was not recorded:\n%1"))
                                                          .arg(pedido.arquivo));
}

// Gives the selected elements that are curves to measure: not canals and not those with status 1,
// the status that the show-canals command turns back on. A null study or a missing list gives an
// empty result.
QList<CAtor*> QUZ3dView::curvasMedidaSelecionadas(CVolumeCTR* estudo) {
    QListWidget* lista = ui->widElementos->listaAtores();
    QList<CAtor*> curvas;
    if (!estudo || !lista) return curvas;
    // List rows and elements share their index, but the two counts can differ. The smaller one
    // bounds the loop: with 5 rows and 3 elements, rows 3 and 4 are not looked at. A study without
    // an element list counts as zero.
    const int n =
        std::min(lista->count(), estudo->elementos ? static_cast<int>(estudo->elementos->elementos.size()) : 0);
    for (int linha = 0; linha < n; ++linha) {
        if (!lista->item(linha)->isSelected()) continue;
        CAtor* a = estudo->elementos->elemento(linha);
        if (a && a->curva && !ehCanalElemento(a) && a->status != 1) curvas << a;
    }
    return curvas;
}

// Sets the measure flag of the selected curves to one common value and redraws only if a flag
// changed.
void QUZ3dView::medidasCurvas(CVolumeCTR* estudo) {
    const QList<CAtor*> curvas = curvasMedidaSelecionadas(estudo);
    bool valor = true;
    // A menu action has already flipped its check mark, so its state is the value wanted. Any
    // other caller gets a toggle for the group: with flags on, on and off, not all are on, so all
    // go on; the next call turns them all off. An empty selection gives false and changes nothing.
    if (auto* acao = qobject_cast<QAction*>(sender()))
        valor = acao->isChecked();
    else
        valor = !std::all_of(curvas.begin(), curvas.end(), [](const CAtor* a) { return a->medida; });
    bool mudou = false;
    for (CAtor* a : curvas)
        if (a->medida != valor) {
            a->medida = valor;
            mudou = true;
        }
    // Leaves before the element tree is rebuilt and the slices are drawn when each curve already
    // had the value.
    if (!mudou) return;
    ui->widElementos->atualizarArvoreElementos();
    atualizarIconesElementos();
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

// Returns true for a command it knows, even if the user cancelled or there was nothing to act on,
// and false only when no branch takes the name. The study must not be null, as it is read at once;
// its slices, display profile and 3D view may be, and are tested where used. Commands that return
// on their own come first, then the table of unavailable ones, then the long chain.
bool QUZ3dView::comandoEstudo(CVolumeCTR* estudo, const QString& ch, const QString& parametros) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    CCortesMPR* cortes = estudo->cortes;
    PerfilDisplay* perfil = estudo->perfilDisplay;
    CVolume3d* vista = estudo->volume3d;
    // The comparison is exact and sees letter case, which matters here: one of the names below
    // starts with "ActionDesfazer" and its neighbour with "actionDesfazer".
    const auto eh = [&ch](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
            if (ch == QLatin1String(n)) return true;
        return false;
    };
    const auto renderizarCortes = [cortes] {
        if (cortes) cortes->renderizarCortes();
    };
    // Takes a pointer to a member, so one helper flips whichever flag the branch names: with
    // &PerfilDisplay::regua it inverts regua and draws the slices again. Without a profile it
    // neither changes nor draws anything.
    const auto alternarPerfil = [&](bool PerfilDisplay::*campo) {
        if (!perfil) return;
        perfil->*campo = !(perfil->*campo);
        renderizarCortes();
    };

    if (ch == QLatin1String("actionSelecionar_Fatores")) {
        // A new factor editor over the window, in selection mode: each
        // double-click adds a factor to the study's current evaluation.
        // The study is asked at each double-click: the editor may outlive it.
        auto* editor = new CfrmFatores(this);
        editor->show();
        // The callback captures the window and no study pointer. The window is also the editor's
        // parent, and the editor is shown without blocking, so other commands can run between two
        // double-clicks.
        editor->modoSelecao([this](int fator) {
            CVolumeCTR* aberto = this->estudo();
            if (!aberto || !aberto->relatorioAtual) {
                gravarLog(QStringLiteral("[OzraDxViewer] Fator %1 nao acrescentado: %2")
                              .arg(fator)
                              .arg(aberto ? QStringLiteral("nenhuma avaliacao atual")
                                          : QStringLiteral("nenhum estudo aberto")));
                return;
            }
            auto* linha = CRelatoriosPST::guardarLinha(new RelatorioDetalhe());
            linha->fator = fator;
            CRelatorios* relatorio = aberto->relatorioAtual;
            relatorio->detalhes << linha;
            // The earlier drawings go first, so that the evaluation is drawn once with its new row
            // and not on top of what was there.
            aberto->limparDesenhosAnalise();
            aberto->mostrarRelatorio(relatorio);
            aberto->renderizar3d();
        });
        return true;
    }
    if (eh({"actionVideo1", "actionVideo2", "actionVideo3"})) {
        // The anti-aliasing samples of the main slice views' windows.
        const int valor = ch.right(1).toInt() - 1;
        for (CCorte2d* v :
             {cortes ? cortes->coronal : nullptr, cortes ? cortes->sagital : nullptr, cortes ? cortes->axial : nullptr})
            if (v && v->janela) v->janela->SetMultiSamples(valor);
        return true;
    }
    if (eh({"pAvalicaoSTLAction", "pAvaliacaoSTLSepAction"})) {
        // The assessment chosen in the assessments panel, shown, and what it
        // draws written as STL into the image folder under its name.
        const int id = ui->widAvaliacao->avaliacaoSelecionada();
        // The selection must come before the export: exportarDesenhosStl() gets the study and not
        // the id, so it depends on the assessment being the one shown.
        selecionaAvaliacao(id);
        const CRelatorios* r = buscarPorIdLista(m_dados->relatorios()->lista, id);
        const QString nome = r ? r->textoNome().trimmed() : QString();
        const QString pasta = pastaImagensEstudo(*estudo);
        QDir().mkpath(pasta);
        // An assessment that is not found, or whose name is blank, is filed under its id: id 12
        // gives "12.stl".
        const QString arquivo = QDir(pasta).filePath(
            ozra::plataforma::nomeArquivoSeguro(nome.isEmpty() ? QString::number(id) : nome) + QStringLiteral(".stl"));
        QString erro;
        if (!exportarDesenhosStl(*estudo, arquivo, ch == QLatin1String("pAvaliacaoSTLSepAction"), &erro))
            mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("O STL não foi gravado: %1"),
                                                                      QStringLiteral("The STL was not written: %1"))
                                                              .arg(erro.isEmpty() ? arquivo : erro));
        return true;
    }
    if (eh({"actionAVI", "actionMP4", "actionSequencia_PNG"})) {
        dialogoVideo(estudo, ch);
        return true;
    }
    if (ch == QLatin1String("actionMedian")) {
        // The 3D view rebuilt from a multi-scale level: a level not made yet
        // is built beside the work and the view follows when it is there.
        CInteracaoUsuario::PedidoTexto pedido;
        pedido.pai = this;
        pedido.titulo = QStringLiteral("Multi QUZ");
        pedido.rotulo = textoIdioma(QStringLiteral("Valor :"), QStringLiteral("Value :"));
        QString texto;
        // A cancelled question, a blank answer and a study without a 3D view all end here quietly,
        // with the command counted as handled.
        if (!pedirTextoUsuario(pedido, texto) || texto.trimmed().isEmpty() || !vista) return true;
        bool numero = false;
        const int nivel = texto.trimmed().toInt(&numero);
        // Both ends are allowed, so 0 and 10 pass. Text that is no number and numbers outside the
        // range are only logged.
        if (!numero || nivel < 0 || nivel > 10) {
            gravarLog(QStringLiteral("Multi QUZ: \"%1\" is no level from 0 to 10").arg(texto));
            return true;
        }
        // The study's builder runs the continuation on the UI thread while
        // the study lives (closing it cancels first); its 3D view is read
        // again then.
        estudo->pedirNivel(nivel, vista, [estudo, nivel](bool pronto, vtkImageData*) {
            if (!pronto || !estudo->volume3d) return;
            estudo->volume3d->reconstruir(nivel);
            estudo->renderizar3d();
        });
        return true;
    }
    if (ch == QLatin1String("actionAddVolume")) {
        // A second scan or a mesh beside the study: a volume file or a mesh
        // by itself, else the chosen file's folder as a DICOM series.
        CInteracaoUsuario::PedidoArquivo pedido;
        pedido.pai = this;
        pedido.titulo =
            textoIdiomaChave(QStringLiteral("dlg.openDicom"), QStringLiteral("Abrir"), QStringLiteral("Open"));
        pedido.pasta = configuracaoGlobal()->valor(QStringLiteral("pastaDicom"));
        pedido.filtros = QStringList{QStringLiteral("All Files (*.*)"), QStringLiteral("Dicom (*.dcm)"),
                                     QStringLiteral("STL (*.stl)")};
        const QString arquivo = escolherArquivoUsuario(pedido);
        if (arquivo.isEmpty() || !vista) return true;
        // The three extensions mark files that are opened by themselves. Anything else stands for
        // its folder: choosing "/exames/serie/im1.dcm" opens "/exames/serie", with the chosen file
        // passed along as the second argument.
        const bool proprio = arquivo.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive) ||
                             arquivo.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) ||
                             arquivo.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive);
        // A file that cannot be read is named to the user and changes nothing.
        if (vista->abrirSegundoVolume(proprio ? arquivo : QFileInfo(arquivo).absolutePath(), arquivo))
            estudo->renderizar3d();
        return true;
    }
    if (eh({"pPosicionaVolume", "pPosicionarScan"})) {
        // The routine's step back to navigation comes first, as before the
        // element moves.
        if (parametros == QLatin1String("ferramenta=1")) setFerramenta(QStringLiteral("btnNavegar"));
        // The element is looked up after the tool change above, and the wait cursor is set only
        // once there is an element, so leaving early needs no restore.
        CAtor* a = estudo->elementos ? estudo->elementos->elemento(elementoDaLinhaAtual()) : nullptr;
        if (!a) return true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        estudo->registrarPorPontos(a);
        QApplication::restoreOverrideCursor();
        return true;
    }
    if (ch == QLatin1String("pSoldarVolume")) {
        soldarVolume(estudo);
        return true;
    }
    if (ch == QLatin1String("actionAngular_Pela_Fotografia")) {
        estudo->angularPelaFotografia();
        showMessage(textoIdioma(QStringLiteral("Checar oclusao"), QStringLiteral("Check oclusion!")),
                    QStringLiteral("ltr.checarOclusao"), QString());
        return true;
    }
    if (ch == QLatin1String("btnAlterarVolume")) {
        if (vista) vista->alternarVolumes(1);
        return true;
    }
    if (ch == QLatin1String("actionDicom_Info")) {
        // A new window per request, over the main window, with the summary
        // of the open study (read through the DICOM guard, never here).
        CBuildPST* dados = estudo->dados ? estudo->dados : m_dados.get();
        auto* info = new CfrmDicomInfo(this);
        info->popular(*dados->resumoDicom());
        info->show();
        return true;
    }
    if (eh({"actionAddCorte", "btnAddCorte"})) {
        // A new Slices window each time, over this one, bound to the study;
        // a phase it adds quietly must not inherit an earlier quiet add.
        if (cortes) cortes->faseSemEstado = false;
        auto* janela = new frmCortes(estudo, this);
        janela->show();
        return true;
    }
    if (eh({"actionNovo_Item_New_Item", "actionNovo_Detalhe_New_Detail"})) {
        // The member is tested after this call and not taken for granted: if there is still no
        // report window, the command ends as handled.
        garantirLaudoDinamicoPlanejamento();
        if (!m_laudoDinamico) return true;
        if (ch == QLatin1String("actionNovo_Item_New_Item"))
            m_laudoDinamico->btnNovoAchadoClick();
        else
            m_laudoDinamico->adicionarDetalheItemSelecionado();
        return true;
    }
    // Comes after the commands that return on their own and before the chain, so a name in the
    // table is answered with the message and goes no further. It still returns true, because the
    // command is known.
    for (const Indisponivel& i : kIndisponiveis)
        if (ch == QLatin1String(i.nome)) {
            if (eh({"pPosicionaVolume", "pPosicionarScan"}) && parametros == QLatin1String("ferramenta=1"))
                setFerramenta(QStringLiteral("btnNavegar"));
            avisarIndisponivel(ch);
            return true;
        }

    // From here on a branch that runs to its end reaches the common "return true" at the bottom.
    // The early returns inside the branches give true as well, so a branch can leave at any point
    // without changing the answer.
    if (eh({"actionCortar", "btnCortar", "btnCortarAngulado"})) {
        alternarRecorte(estudo, ch);
    } else if (eh({"actionImprimir", "btnImprimir"})) {
        chamaOzraReport(ch);
    } else if (ch == QLatin1String("pGerarViewerAction")) {
        gerarViewerAvaliacao();
    } else if (ch == QLatin1String("setThreshold")) {
        // The "Gerar STL" panel's sliders: the surface of the last special
        // geometry, made first when the last element is something else.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A function and not a stored pointer, because the import below can add an element. Each
        // call reads the list again, so the tests before and after the import can see different
        // elements. An empty or missing list gives null.
        const auto ultimo = [estudo]() -> CAtor* {
            return estudo->elementos && !estudo->elementos->elementos.isEmpty() ? estudo->elementos->elementos.last()
                                                                                : nullptr;
        };
        // If the last element is a curve, for example, the import is asked for a geometry. If that
        // adds one, it is now last, and its index, the size minus one, receives the surface with
        // the slider values in the parameters.
        if (!ultimo() || ultimo()->tipo != kTipoAtorGeometria) estudo->importarMalha(QStringLiteral("geometria"));
        // An import that made nothing leaves another element last: its own
        // mesh is never replaced.
        if (ultimo() && ultimo()->tipo == kTipoAtorGeometria)
            estudo->gerarSuperficieElemento(static_cast<int>(estudo->elementos->elementos.size()) - 1, parametros);
        QApplication::restoreOverrideCursor();
    } else if (ch == QLatin1String("actionSiglas")) {
        alternarPerfil(&PerfilDisplay::siglas);
    } else if (eh({"actionPlanos_na_MPR", "btnMpr"})) {
        angularPelaMPR(ch);
        atualizarControles();
    } else if (ch == QLatin1String("actionExcluir")) {
        // The current row only decides whether the command is available. For anything but a box,
        // the slices are told to drop their last item, and the row is not passed on.
        const CAtor* a = estudo->elementos ? estudo->elementos->elemento(elementoDaLinhaAtual()) : nullptr;
        if (a && a->tipo == kTipoAtorCaixa) {
            avisarIndisponivel(QStringLiteral("actionExcluir"));
            return true;
        }
        if (cortes) cortes->removerUltimoItem();
        renderizarCortes();
    } else if (ch == QLatin1String("excluirElemento")) {
        // The slice views and the curve style name the element's row; the
        // panel's delete takes it (and the rows selected without a number).
        CElementosWidget* painel = ui->widElementos;
        // "3" deletes row 3 if the panel has it. Text that is no number deletes nothing; it does
        // not fall back to the selected rows, which are meant only when the parameter is empty.
        if (!parametros.isEmpty()) {
            bool ok = false;
            const int linha = parametros.trimmed().toInt(&ok);
            if (ok && painel->itemAtor(linha)) painel->excluirElemento(linha);
        } else {
            painel->excluirElementosSelecionados();
        }
    } else if (eh({"actionSalvar_como_imagem", "btn3dSalvar"})) {
        CInteracaoUsuario::PedidoArquivo p;
        p.pai = this;
        p.titulo = textoIdioma(QStringLiteral("Salvar Imagem Como..."), QStringLiteral("Save Image As..."));
        p.pasta = pastaImagensEstudo(*estudo);
        p.filtros = QStringList{QStringLiteral("JPG (*.jpg)")};
        const QString arquivo = escolherArquivoSalvarUsuario(p);
        if (arquivo.isEmpty()) return true;
        QMessageBox caixa(this);
        caixa.setText(textoIdioma(QStringLiteral("Salvar a imagem 3d ou MPR selecionada?\n"),
                                  QStringLiteral("Save the selected 3D or MPR image?\n")));
        // The position in this list is the side number given to capturarImagem3d(): 3d is 0,
        // Coronal 1, Sagital 2 and Axial 3. Changing the order of the buttons changes which image
        // is saved.
        QList<QAbstractButton*> botoes;
        for (const char* b : {"3d", "Coronal", "Sagital", "Axial"})
            botoes << caixa.addButton(QString::fromLatin1(b), QMessageBox::ActionRole);
        executarDialogo(&caixa);
        // A clicked button that is not in the list, or none at all, gives -1, and nothing is
        // saved.
        const int lado = static_cast<int>(botoes.indexOf(caixa.clickedButton()));
        if (lado >= 0 && !estudo->capturarImagem3d(arquivo, lado, 2, false))
            gravarLog(QStringLiteral("[OzraDxViewer] imagem nao gravada: %1").arg(arquivo));
    } else if (eh({"btnAxiSalvar", "btnCoroSalvar", "btnSagiSalvar", "btnPanSalvar", "btnAtmESalvar", "btnAtmDSalvar",
                   "btnCortesSalvar"})) {
        // Ties each save button to the short name and the side that salvarImg() needs. The same
        // button names stand in the condition above: a name added only there would count as
        // handled and save nothing.
        static const struct {
            const char* botao;
            const char* nome;
            int lado;
        } paineis[] = {{"btnAxiSalvar", "Axi", kLadoAxial},         {"btnCoroSalvar", "Coro", kLadoCoronal},
                       {"btnSagiSalvar", "Sagi", kLadoSagital},     {"btnPanSalvar", "Pan", kLadoPan},
                       {"btnAtmESalvar", "AtmE", kLadoAtmEsquerda}, {"btnAtmDSalvar", "AtmD", kLadoAtmDireita},
                       {"btnCortesSalvar", "Cortes", kLadoCortes}};
        for (const auto& p : paineis)
            if (ch == QLatin1String(p.botao)) salvarImg(QString::fromLatin1(p.nome), p.lado);
    } else if (ch == QLatin1String("actionHistograma") || ch == QLatin1String("btnAjusteManualPos")) {
        // Nothing to do.
    } else if (ch == QLatin1String("actionMoveAtor")) {
        estudo->setModoInteracao(0);
    } else if (ch == QLatin1String("actionMoveCamera")) {
        estudo->setModoInteracao(1);
    } else if (eh({"actionNormal", "actionIntermediaria", "actionAlta"})) {
        // The modes do not follow the order of the names: actionAlta is 0, actionNormal 1 and
        // actionIntermediaria 2. Only mode 2 is followed by a render here.
        const int modo = ch == QLatin1String("actionNormal") ? 1 : ch == QLatin1String("actionAlta") ? 0 : 2;
        estudo->setModoRenderizacao(modo);
        if (modo == 2) estudo->renderizar3d();
    } else if (ch == QLatin1String("actionFatores_no_3d")) {
        // Does not use the shared profile helper, which draws the slices: this flag concerns the
        // 3D view, and that is what is drawn again.
        if (perfil) perfil->fatoresNo3d = !perfil->fatoresNo3d;
        estudo->renderizar3d();
    } else if (eh({"actionPainel_Direito", "btnPainelDireito"})) {
        // isHidden() asks for the panel's own state, while isVisible() would also be false when a
        // parent is hidden. The variable holds the state before the switch, so a panel that was
        // open gets the icon for the closed state, seta_esq.png.
        const bool visivel = !ui->widRightframe->isHidden();
        ui->widRightframe->setVisible(!visivel);
        ui->btnPainelDireito->setIcon(
            QIcon(QStringLiteral(":/img/img/%0")
                      .arg(visivel ? QStringLiteral("seta_esq.png") : QStringLiteral("seta_dir.png"))));
    } else if (eh({"mnuMostrarCanal", "btnMostrarTodos"})) {
        // Both commands bring back the canals with status 1 and leave the others alone. They
        // differ afterwards: the menu command also turns on the canal flag of the profile and
        // refreshes the controls, while the button draws the 3D view.
        if (estudo->elementos)
            for (int i = 0; i < estudo->elementos->elementos.size(); ++i) {
                const CAtor* a = estudo->elementos->elemento(i);
                if (ehCanalElemento(a) && a->status == 1) estudo->mostrarElemento(i);
            }
        if (ch == QLatin1String("mnuMostrarCanal")) {
            if (perfil) perfil->canalMandibular = true;
            atualizarControles();
        } else {
            estudo->renderizar3d();
        }
    } else if (ch == QLatin1String("btnPastaImagens")) {
        abrirUrlDesktop(QUrl::fromLocalFile(pastaImagensEstudo(*estudo)));
    } else if (ch == QLatin1String("btnPan")) {
        exibirPanRx();
    } else if (ch == QLatin1String("actionSalvar_Filtro_como")) {
        CInteracaoUsuario::PedidoArquivo p;
        p.pai = this;
        p.titulo = textoIdioma(QStringLiteral("Salvar Filtro"), QStringLiteral("Save Filter"));
        // The save dialog starts in the filter folder; the helper puts another folder in its place
        // when that one does not exist.
        p.pasta = ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("filtros")));
        p.filtros = QStringList{textoIdioma(QStringLiteral("Filtros (*.flt)"), QStringLiteral("Filters (*.flt)"))};
        const QString arquivo = escolherArquivoSalvarUsuario(p);
        // The empty name is tested first, so a cancelled dialog does not attempt a save and shows
        // no warning.
        if (!arquivo.isEmpty() && !estudo->salvarFiltro3d(arquivo))
            mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("O filtro não foi salvo."),
                                                                      QStringLiteral("The filter was not saved.")));
    } else if (ch == QLatin1String("actionEspelhar")) {
        if (cortes && !cortes->cortesLista.isEmpty() && cortes->cortesLista.first())
            cortes->cortesLista.first()->espelhar(true, true, true);
    } else if (eh({"actionCadastro2D", "mnuFiltros2d", "btnFiltros"})) {
        // Studies of another type have no use for the tab; the command ends as handled without
        // opening the side panel.
        if (estudo->tipoEstudo != kEstudoVolume) return true;
        // The notice does not end the command. The tab can be the current one while the side panel
        // is hidden, so the panel is still shown below.
        if (ui->tabWidget->currentWidget() == ui->tabFiltro2d)
            avisoTraduzido(textoIdioma(QStringLiteral("A aba de filtro já está aberta"),
                                       QStringLiteral("Filters tab already open!")),
                           QStringLiteral("ltr.abafiltrosabertas"), QString());
        // The side panel holds the tab: it is shown with it.
        ui->widRightframe->show();
        ui->tabWidget->setCurrentWidget(ui->tabFiltro2d);
        ui->tabFiltro2d->show();
    } else if (eh({"actionBicubica", "actionLinear", "actionNearest"})) {
        if (cortes)
            cortes->setInterpolacao(ch == QLatin1String("actionBicubica") ? 2
                                    : ch == QLatin1String("actionLinear") ? 1
                                                                          : 0);
    } else if (ch == QLatin1String("actionAtualizar_Fases")) {
        QFile::remove(caminhoDados(cfg->nomeProduto + QStringLiteral(".xml")));
        // No data service sends the reference plan back here: the program's
        // own copy takes the deleted file's place, so the new plan has its
        // phases.
        instalarDadosDoPrograma();
        // Order matters: the reference file is in place first, the new plan is made next, and the
        // phases are loaded last, when the plan they belong to exists.
        if (m_dados) m_dados->novoPlano();
        carregarFases();
    } else if (ch == QLatin1String("btnMarcarPontos")) {
        setFerramenta(QStringLiteral("btnPontos"));
        CQUZDesenhos* desenhos = cortes && cortes->axial ? cortes->axial->desenhos : nullptr;
        // Clears the ten registration points, ids 10000 to 10009, before they are marked again.
        // The index is asked for anew for each id because a removal shifts the rows behind it:
        // with points at rows 4 and 5, deleting row 4 moves the other one to 4. takeAt() only
        // unlinks the entry, so the delete is needed to free it.
        for (int id = 10000; desenhos && estudo->pontos && id <= 10009; ++id) {
            const int k = desenhos->indicePontoPorId(id);
            if (k >= 0 && k < estudo->pontos->lista1.size()) delete estudo->pontos->lista1.takeAt(k);
        }
        CPontosPST* modelo = m_dados ? m_dados->pontosCaso() : nullptr;
        if (cortes) {
            // Marking starts at the point with id 10000. A model that does not have it, or no
            // model at all, gives index 0 and not a negative one.
            cortes->pontoAtual = modelo ? std::max(0, modelo->indicePorId(10000)) : 0;
            PontoSelecionado(0, cortes->pontoAtual);
        }
    } else if (ch == QLatin1String("btnVoltarPonto")) {
        // The index goes down before it is used, so from point 3 the selection moves to point 2.
        // At the first point nothing happens.
        if (cortes && cortes->pontoAtual > 0) PontoSelecionado(0, --cortes->pontoAtual);
    } else if (ch == QLatin1String("actionVias_Aereas")) {
        if (vista) {
            vista->pedirNivelVias(1);
            vista->posicionarCamera('A', true);
        }
    } else if (ch == QLatin1String("actionRedimensionar_Volume")) {
        if (vista) vista->salvarMha();
    } else if (ch == QLatin1String("actionDesfazer_recorte_3d_Todos")) {
        if (vista) vista->desfazerTodosRecortes(true);
        estudo->renderizar3d();
    } else if (ch == QLatin1String("ActionDesfazer_recorte_3dUltimo")) {
        if (vista) vista->desfazerUltimoRecorte();
        estudo->renderizar3d();
    } else if (ch == QLatin1String("btnFinalizarCanal")) {
        // Closing the canal leaves drawing for navigation and turns the guides on. The controls
        // are refreshed after both, so that they show the new state.
        if (perfil) perfil->guias = true;
        if (cortes) cortes->setFerramenta(kFerramentaNavegar);
        atualizarControles();
        estudo->renderizar3d();
    } else if (ch == QLatin1String("chkMarcarSemAjustar")) {
        if (cortes) cortes->marcarSemAjustar = ui->widElementos->marcarSemAjustar();
    } else if (ch == QLatin1String("chkCanalMPR")) {
        if (perfil) perfil->canalMandibular = ui->widElementos->canalNaMPR();
        renderizarCortes();
    } else if (ch == QLatin1String("btnEspelharCanal")) {
        // The mirror command acts on the first cross-section if there is one, otherwise on the
        // sagittal view, and on nothing if there are no slices.
        CCorte2d* v = cortes && !cortes->cortesLista.isEmpty() ? cortes->cortesLista.first()
                                                               : (cortes ? cortes->sagital : nullptr);
        if (v) v->atualizarTudo();
    } else if (ch == QLatin1String("mnuReset")) {
        if (cortes) cortes->resetarCortes(true, true, true);
    } else if (ch == QLatin1String("mnuResetPlano")) {
        if (cortes) cortes->atualizarLayout();
    } else if (ch == QLatin1String("mnuExibirGuias")) {
        alternarPerfil(&PerfilDisplay::guias);
    } else if (ch == QLatin1String("mnuExibirPontoCentral")) {
        alternarPerfil(&PerfilDisplay::pontinho);
    } else if (ch == QLatin1String("mnuExibirRegua")) {
        alternarPerfil(&PerfilDisplay::regua);
    } else if (ch == QLatin1String("mnuExibirMostrarMedidaCurva")) {
        medidasCurvas(estudo);
    } else if (ch == QLatin1String("mnuRecorteAA")) {
        // Takes away the planes that the six commands of the next branch add. Those do not replace
        // one another: each adds one more plane, until this command clears them.
        if (estudo->mapperVolume) estudo->mapperVolume->RemoveAllClippingPlanes();
        estudo->renderizar3d();
    } else if (eh({"mnuRecorteBB", "mnuRecorteCC", "mnuRecorteDD", "mnuRecorteEE", "mnuRecorteFF", "mnuRecorteGG"})) {
        // The last letter picks both the view and the side: B and C are axial, D and E coronal, F
        // and G sagittal, and the second letter of each pair asks for the opposite flag. So
        // mnuRecorteEE uses the coronal plane with the flag true.
        const char letra = ch.at(ch.size() - 1).toLatin1();
        CCorte2d* v = !cortes        ? nullptr
                      : letra <= 'C' ? cortes->axial
                      : letra <= 'E' ? cortes->coronal
                                     : cortes->sagital;
        if (v && v->planoCorte() && estudo->mapperVolume) {
            // The mapper receives a plane of its own, filled from the view's, so the cut is a
            // separate object from the one the view works with. The mapper keeps its own
            // reference, so the plane outlives this block.
            vtkNew<vtkPlane> plano;
            v->copiarPlano(plano, letra == 'C' || letra == 'E' || letra == 'G');
            estudo->mapperVolume->AddClippingPlane(plano);
        }
        estudo->renderizar3d();
    } else if (ch == QLatin1String("pSelectColor")) {
        // The row is read before the dialog opens, so the colour goes to the element that was
        // current when the command was given. The pointer is looked up only after the dialog
        // closes, so none is held while it runs.
        const int i = elementoDaLinhaAtual();
        QColorDialog dialogo(Qt::black, this);
        dialogo.setWindowTitle(QString());
        if (executarDialogo(&dialogo) != QDialog::Accepted) return true;
        // Accepted: the colour it holds is the one chosen.
        const QColor cor = dialogo.currentColor();
        CAtor* a = estudo->elementos ? estudo->elementos->elemento(i) : nullptr;
        if (!cor.isValid() || !a) return true;
        estudo->setCorElemento(i, cor);
        CBuildPST* dados = estudo->dados ? estudo->dados : m_dados.get();
        // The phase the element belongs to takes the same colour. It is copied from the element,
        // after setCorElemento(), so the two hold one value. An element without a phase in the
        // list changes only itself.
        if (CFases* f = dados && dados->fases() ? buscarPorIdLista(dados->fases()->fases, a->fase) : nullptr)
            f->cor = a->cor;
    } else if (ch == QLatin1String("pExportarSTL")) {
        exportarElementoAtual(estudo);
    } else if (ch == QLatin1String("pPosicionarEmZero")) {
        CAtor* a = estudo->elementos ? estudo->elementos->elemento(elementoDaLinhaAtual()) : nullptr;
        if (!a || !a->ator) return true;
        const double* c = a->ator->GetCenter();
        vtkNew<vtkTransform> t;
        t->Translate(-c[0], -c[1], -c[2]);
        // The shift is set as a transform on the actor; the points of the mesh keep their
        // coordinates.
        a->ator->SetUserTransform(t);
        estudo->renderizar3d();
    } else if (ch == QLatin1String("pIncorporarRecorte")) {
        const int i = elementoDaLinhaAtual();
        CAtor* a = estudo->elementos ? estudo->elementos->elemento(i) : nullptr;
        if (!a) return true;
        // The flag is switched first and read afterwards. If it has just gone off, the planes left
        // in the actor's mapper must be removed by hand, or the element would go on being cut; if
        // it has gone on, nothing more is done here.
        estudo->elementos->alternarRecorte(i);
        if (!a->recortado && a->ator && a->ator->GetMapper()) {
            a->ator->GetMapper()->RemoveAllClippingPlanes();
            estudo->renderizarVistas();
        }
    } else if (eh({"pWizardRegistro", "btnRegistro"})) {
        abrirPosicionarVolume();
        QApplication::restoreOverrideCursor();
    } else if (ch == QLatin1String("mnuZoomTodos")) {
        estudo->sincronizarZoomCortes();
    } else if (eh({"mnuCursor20", "mnuCursor40", "mnuCursor90"})) {
        // The distance is the number that ends the command, so mnuCursor40 gives 40. A new command
        // of this kind needs a value of two digits.
        if (perfil) perfil->distanciaCentro = ch.right(2).toInt();
        renderizarCortes();
    } else if (eh({"mnuOcultarFotos", "btnDesligarFoto"})) {
        for (int i = 0; estudo->elementos && i < estudo->elementos->elementos.size(); ++i) {
            const CAtor* a = estudo->elementos->elemento(i);
            if (!a) continue;
            // Photos and scans are recognised by the file extension in their name, not by their
            // kind. The name is put in lower case first, so "Face.JPG" is hidden as well.
            const QString n = a->nome.toLower();
            if (n.endsWith(QLatin1String(".obj")) || n.endsWith(QLatin1String(".jpg")) ||
                n.endsWith(QLatin1String(".stl")) || n.endsWith(QLatin1String(".ply")))
                estudo->ocultarElemento(i);
        }
        estudo->renderizar3d();
        renderizarCortes();
        atualizarIconesElementos();
    } else if (ch == QLatin1String("mnuOcultaCanal")) {
        for (int i = 0; estudo->elementos && cortes && i < estudo->elementos->elementos.size(); ++i) {
            // Takes the canals out of the renderers of the three slice views only. The elements
            // stay in the list with their status, and the 3D view keeps its actors.
            CAtor* a = estudo->elementos->elemento(i);
            if (!ehCanalElemento(a) || !a->ator) continue;
            for (CCorte2d* v : {cortes->coronal, cortes->sagital, cortes->axial})
                if (v && v->renderer) v->renderer->RemoveActor(a->ator);
        }
        estudo->renderizar3d();
        renderizarCortes();
    } else if (ch == QLatin1String("btnArrastar")) {
        CCorte2d* vistas[3] = {cortes ? cortes->coronal : nullptr, cortes ? cortes->sagital : nullptr,
                               cortes ? cortes->axial : nullptr};
        // The button's state after the click decides, so the same command both starts and ends the
        // mode. The two branches must stay in step: each view put into the actor style by the
        // first is given its own interaction back by the second.
        if (ui->btnArrastar->isChecked()) {
            if (cfg->valor(QStringLiteral("Dicas")) == QLatin1String("S"))
                mensagemTrayIcon(QStringLiteral("Arrastar os atores"),
                                 QStringLiteral("Utilize o alt e botao direito para ZOOM"),
                                 QStringLiteral("ltr.AltZoom"));
            if (vista) vista->ativarModoAtores();
            for (CCorte2d* v : vistas)
                if (v) v->usarEstiloAtores();
        } else {
            if (vista) vista->criarInteracao();
            for (CCorte2d* v : vistas)
                if (v) v->reativarEstilo();
        }
        atualizarControles();
    } else if (ch == QLatin1String("pSelecionaPlanos")) {
        // Copies both planes of the current evaluation into the study's selection. Without a
        // current evaluation the earlier selection stays.
        if (const CRelatorios* r = estudo->relatorioAtual) {
            estudo->planoHSel = r->plano;
            estudo->planoVSel = r->planoV;
        }
    } else if (eh({"pTraduzirInglesAction", "pTraduzirEspanholAction", "pRemoverTraducaoAction"})) {
        // The translation is a file inside the study's image folder, so it goes with this study.
        // Removing it is all that the remove command does.
        const QString destino = pastaImagensEstudo(*estudo) + QStringLiteral("/traducao.txt");
        if (ch == QLatin1String("pRemoverTraducaoAction")) {
            QFile::remove(destino);
            return true;
        }
        // The remove command has already returned, so whatever is not English here is the Spanish
        // one.
        const QString origem =
            caminhoDados(ch == QLatin1String("pTraduzirInglesAction") ? QStringLiteral("English.txt")
                                                                      : QStringLiteral("Spanish.txt"));
        // The old override goes only once its replacement is there whole.
        if (!QFileInfo(origem).isFile() || !ozra::plataforma::copiarArquivoSeguro(origem, destino, true))
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("A tradução não pôde ser copiada:\n%1"),
                                     QStringLiteral("The translation could not be copied:\n%1"))
                             .arg(origem));
    } else if (eh({"pGirar90", "pGirar90N"})) {
        estudo->girarElemento(elementoDaLinhaAtual(), ch == QLatin1String("pGirar90") ? 180 : -180, 0);
        estudo->renderizar3d();
    } else if (ch == QLatin1String("pMovimentarBX")) {
        empilharElementoAtual(estudo);
    } else if (ch == QLatin1String("resetSBRCortes")) {
        CFormBuilder* b = builderDoLado(kLadoCortes);
        // The bar ends at the length of the panoramic curve with its fraction cut off: 87.6 gives
        // 87.
        if (estudo->panControle && b && b->barraRolagem())
            b->barraRolagem()->setMaximum(static_cast<int>(estudo->panControle->comprimentoCurva()));
    } else if (ch == QLatin1String("updateSBRCortes")) {
        CFormBuilder* b = builderDoLado(kLadoCortes);
        if (estudo->panControle && b && b->barraRolagem()) {
            // The bar only follows a position that has already changed. Without the blocker,
            // setValue() would announce the change and send the same position round again. The
            // signals come back when this block ends.
            const QSignalBlocker bloqueio(b->barraRolagem());
            b->barraRolagem()->setValue(static_cast<int>(estudo->panControle->posicaoAtual));
        }
    } else if (ch.endsWith(QLatin1String("Ator")) && moverAtorPainel(estudo, ch)) {
        // The pane's actor-moving button.
    } else {
        // Reached by names no branch knows, and by names ending in "Ator" for which
        // moverAtorPainel() found no button. That test stands last because it acts while it is
        // being evaluated.
        return false;
    }
    return true;
}

// Switches one pane between moving actors and moving the camera, where btnArrastar does it for the
// 3D view and the three slice views together. Returns false only when the window has no button of
// that name, which leaves the command unhandled.
bool QUZ3dView::moverAtorPainel(CVolumeCTR* estudo, const QString& ch) {
    auto* botao = qobject_cast<QToolButton*>(sender());
    // The sender is used when it is the button named by the command. A call from elsewhere, such
    // as a shortcut or a routine, has another sender or none, and the button is then searched for
    // by name.
    if (!botao || botao->objectName() != ch) botao = findChild<QToolButton*>(ch);
    if (!botao) return false;
    const bool ligado = botao->isChecked();
    CCortesMPR* cortes = estudo->cortes;
    CCorte2d* vista = nullptr;
    if (ch == QLatin1String("btn3dAtor")) {
        if (estudo->volume3d) {
            if (ligado)
                estudo->volume3d->ativarModoAtores();
            else
                estudo->volume3d->criarInteracao();
        }
    } else if (cortes) {
        // A button of a pane not listed here leaves the view null: no style changes, but its
        // tooltip is still updated and the command counts as handled.
        vista = ch == QLatin1String("btnAxiAtor")    ? cortes->axial
                : ch == QLatin1String("btnCoroAtor") ? cortes->coronal
                : ch == QLatin1String("btnSagiAtor") ? cortes->sagital
                                                     : nullptr;
    }
    if (vista) {
        if (ligado)
            vista->usarEstiloAtores();
        else
            vista->reativarEstilo();
    }
    // The tooltip names the mode now in force, not the one the next click would bring.
    botao->setToolTip(ligado ? textoIdioma(QStringLiteral("Mover Ator"), QStringLiteral("Move actor"))
                             : textoIdioma(QStringLiteral("Mover Câmera"), QStringLiteral("Move camera")));
    return true;
}

// Chooses the export by what the element holds. A mesh, or an actor without a curve, goes to the
// STL export; an element with neither starts the Gerar3d routine; a curve without a mesh is
// written here as a polyline file.
void QUZ3dView::exportarElementoAtual(CVolumeCTR* estudo) {
    CAtor* a = estudo->elementos ? estudo->elementos->elemento(elementoDaLinhaAtual()) : nullptr;
    if (!a) return;
    // The curve test applies only to the actor: a curve drawn with an actor is still exported as a
    // curve, but one that has a mesh goes to the STL export.
    if (a->malha || (a->ator && !a->curva)) {
        exportaSLT();
        return;
    }
    if (!a->curva) {
        carregarRotina(QStringLiteral("Gerar3d"));
        return;
    }
    // The curve as a polyline of 2000 subdivisions, no tube.
    vtkNew<vtkPolyData> linha;
    estudo->elementos->gerarCurva(a, linha, 2000);
    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    // An element's name can be a whole path. Only its last part is used, so "/dados/arco.obj"
    // counts as "arco.obj" and the file stays in the image folder.
    const QString nome = ozra::plataforma::nomeArquivoSeguro(QFileInfo(a->nome).fileName());
    const QString destino = QDir(pasta).filePath(nome + QStringLiteral("_curval.pd"));
    // Written beside its destination, so that the rename at the end stays inside one folder and
    // does not have to move data between disks.
    const QString temporario = destino + QStringLiteral(".tmp");
    vtkNew<vtkXMLPolyDataWriter> escritor;
    escritor->SetInputData(linha);
    escritor->SetFileName(QFile::encodeName(temporario).constData());
    // Write() gives 1 on success. The test that follows depends on its order: a failed write stops
    // it before the older file is touched, and the older file must go before the rename, because
    // QFile::rename() does not overwrite.
    const bool escrito = escritor->Write() == 1;
    // The curve replaces an older file only once it is written whole.
    if (!escrito || (QFileInfo::exists(destino) && !QFile::remove(destino)) || !QFile::rename(temporario, destino)) {
        QFile::remove(temporario);
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("A curva não foi exportada:\n%1"),
                                                                  QStringLiteral("The curve was not exported:\n%1"))
                                                          .arg(destino));
    }
}

// Turns the current element over and stacks it with its neighbour in the list. It needs an element
// with an actor; without one it returns before the extra window or the camera changes.
void QUZ3dView::empilharElementoAtual(CVolumeCTR* estudo) {
    const int linha = ui->widElementos->linhaAtual();
    const int i = elementoDaLinhaAtual();
    CAtor* atual = estudo->elementos ? estudo->elementos->elemento(i) : nullptr;
    if (!atual || !atual->ator) return;
    if (!estudo->janelas3dExtras.isEmpty() && estudo->janelas3dExtras.first()) {
        vtkRenderWindow* extra = estudo->janelas3dExtras.first();
        const int* t = extra->GetSize();
        // Narrows the first extra 3D window to at most 0.6 of its height: 1000 by 800 becomes 480
        // by 800, while 400 by 800 stays. The test for a positive height leaves a window without a
        // size alone.
        if (t[1] > 0 && t[0] > 0.6 * t[1]) extra->SetSize(static_cast<int>(0.6 * t[1]), t[1]);
        // Lets the pending events, the resize among them, be handled before the element is turned
        // and the camera placed.
        QCoreApplication::processEvents();
    }
    // Comes before the stacking, so empilharModelos() receives the actor already turned.
    estudo->girarElemento(i, 180, 0);
    // The neighbour: the next element, or the previous one past the first row.
    const int vizinho = linha != 0 ? linha - 1 : linha + 1;
    CAtor* outro = estudo->elementos->elemento(vizinho);
    if (outro && outro != atual) empilharModelos(outro->ator, atual->ator);
    // Runs with or without a neighbour, since the element has been turned in both cases.
    estudo->posicionarCamera3d('A', true);
}

/*
 * Builds the tool windows as grids of captioned controls and connects them to the open study.
 * Buttons made by botao report to the grid's processarAcoes, while the export window is read
 * directly here once its modal run ends. The study is fetched through servicosEstudo when a
 * function needs it and may be null, so it is tested before use. The gallery is the delicate one:
 * it is filled while events are being processed, so its window can close halfway through.
 */
#include "app/ui/JanelasFerramenta.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "platform/BuscaSemCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Without a main window this is QRect(), at (0, 0) with no size, so the offsets callers add count
// from the origin and the placement step brings the result onto a screen.
QRect geometriaPrincipal() {
    QMainWindow* p = janelaPrincipal();
    return p ? p->geometry() : QRect();
}

// The grid is both the button's parent, which frees it, and the receiver of its signal. The
// connection is to pressed, not clicked, so the action starts as the mouse button goes down; a
// programmatic click() emits pressed too.
QPushButton* botao(CGUIGrid* grade, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, grade);
    b->setObjectName(QString::fromLatin1(nome));
    QObject::connect(b, &QPushButton::pressed, grade, &CGUIGrid::processarAcoes);
    return b;
}

QCheckBox* marca(CGUIGrid* grade, bool marcada) {
    auto* c = new QCheckBox(grade);
    c->setChecked(marcada);
    return c;
}

// For non-modal windows only: closing one deletes it, so a pointer kept by a caller goes stale
// unless it is a QPointer.
CGUIGrid* novaGrade(const QString& titulo) {
    auto* grade = new CGUIGrid(titulo);
    grade->setAttribute(Qt::WA_DeleteOnClose);
    return grade;
}
}  // namespace

CGUIGrid* abrirPosicionarVolume() {
    IServicosEstudo* estudo = servicosEstudo();
    CGUIGrid* g = novaGrade(textoIdioma(QStringLiteral("Posicionar Volume"), QStringLiteral("Position Volume")));
    g->setObjectName(QStringLiteral("frmPosicionarVolume"));
    // The captions arrive as char literals, some with accents, hence fromUtf8. The name becomes
    // the button's object name, which identifies the command, so changing it changes what the
    // button asks for.
    auto linha = [g](const char* pt, const char* en, const char* nome, const char* bPt, const char* bEn) {
        g->adicionarControle(textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en)),
                             botao(g, nome, textoIdioma(QString::fromUtf8(bPt), QString::fromUtf8(bEn))));
    };
    linha("Fotos", "Photos", "btnDesligarFoto", "Ocultar Fotos", "Hide Photos");
    // Decided once, when the window opens; the row is also offered when there is no study.
    if (!estudo || !estudo->temSegundoVolume())
        linha("Abrir 2.o volume", "Open 2nd volume", "btnAbreSegundo", "Abrir", "Open");
    linha("Abrir STL/OBJ/PLY", "Open STL/OBJ/PLY", "btnAbreSTL", "Abrir", "Open");
    linha("Marcar Pontos", "Mark Points", "btnMarcarPontos", "Marcar", "Mark");
    linha("Pontos", "Points", "btnVoltarPonto", "Voltar Ponto", "Undo Point");
    linha("Posicionar Objeto", "Position Object", "btnPosicionarObj", "Posicionar", "Position");
    linha("Refinar / automático", "Refine / automatic", "btnRefinarPos", "Refinar", "Refine");
    linha("Ajuste Manual", "Manual Adjustment", "btnAjusteManualPos", "Ajuste Manual", "Manual Adjustment");
    linha("Stitch Objeto", "Stitch Object", "btnSoldarPos", "Stitch", "Stitch");
    linha("Salvar como", "Save as", "btnSalvarDQUZ", "Salvar DQUZ", "Save DQUZ");
    g->adicionarControle(QStringLiteral("."), nullptr);
    linha("Alternar Volume", "Toggle Volume", "btnAlterarVolume", "Alternar", "Toggle");
    linha("Finalizar", "Finish", "btnFinalizar", "Finalizar", "Finish");
    // 300 × 320 beside the main window's right edge; wider where the
    // captions need it, so no text is cut.
    const QRect p = geometriaPrincipal();
    // With the main window at x = 100 and 1200 wide, the left edge is 100 + 1200 - 310 = 990, so a
    // window 300 wide ends 10 pixels before the main one does. A wider one grows to the right from
    // the same left edge, until the screen's limit moves it back.
    posicionarJanelaNaTela(
        g, QRect(QPoint(p.x() + p.width() - 310, p.y() + 130), QSize(300, 320).expandedTo(g->minimumSizeHint())));
    g->mostrar();
    return g;
}

bool abrirExportacaoDicom() {
    const QString pasta =
        escolherPastaUsuario(janelaPrincipal(), QStringLiteral("Open Directory"), QStringLiteral("/"));
    if (pasta.isEmpty()) return false;
    IServicosEstudo* estudo = servicosEstudo();
    // Not made with novaGrade: the controls are read after the window has closed, so it must not
    // delete itself. The delete at the end frees it together with the controls, which are its
    // children.
    auto* g = new CGUIGrid(QStringLiteral("Salvar como DICOM Multi-Files"));
    g->setObjectName(QStringLiteral("frmExportarDicom"));
    auto* tags = marca(g, true);
    auto* invertido = marca(g, true);
    auto* girarX = marca(g, false);
    auto* girarY = marca(g, false);
    auto* girarZ = marca(g, false);
    auto* articulador = new QComboBox(g);
    articulador->addItems({textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")), QStringLiteral("Bioart"),
                           QStringLiteral("Type A")});
    auto* volume = new QComboBox(g);
    volume->addItem(QStringLiteral("Original"));
    volume->addItem(textoIdioma(QStringLiteral("Com filtros"), QStringLiteral("With filters")));
    if (estudo && estudo->temSegundoVolume()) {
        volume->addItem(textoIdioma(QStringLiteral("Usar o Segundo volume"), QStringLiteral("Use the Second volume")));
        // Index 2 is the entry just added, after "Original" (0) and the filtered volume (1). A
        // loaded second volume is thus the preselected source.
        volume->setCurrentIndex(2);
    }
    tags->setObjectName(QStringLiteral("chkTags"));
    invertido->setObjectName(QStringLiteral("chkInvertido"));
    girarX->setObjectName(QStringLiteral("chkGirarX"));
    girarY->setObjectName(QStringLiteral("chkGirarY"));
    girarZ->setObjectName(QStringLiteral("chkGirarZ"));
    articulador->setObjectName(QStringLiteral("cmbArticulador"));
    volume->setObjectName(QStringLiteral("cmbVolume"));
    g->adicionarControle(textoIdioma(QStringLiteral("Exportar as TAGS Dicom?"), QStringLiteral("Export DICOM Tags?")),
                         tags);
    g->adicionarControle(textoIdioma(QStringLiteral("Invertido:"), QStringLiteral("Inverted:")), invertido);
    g->adicionarControle(textoIdioma(QStringLiteral("Girar X:"), QStringLiteral("Rotate X:")), girarX);
    g->adicionarControle(textoIdioma(QStringLiteral("Girar Y:"), QStringLiteral("Rotate Y:")), girarY);
    g->adicionarControle(textoIdioma(QStringLiteral("Girar Z:"), QStringLiteral("Rotate Z:")), girarZ);
    g->adicionarControle(textoIdioma(QStringLiteral("Articulador:"), QStringLiteral("Articulator:")), articulador);
    g->adicionarControle(QStringLiteral("Volume:"), volume);
    g->adicionarBotaoOk();
    const bool aceito = g->executar() == QDialog::Accepted;
    if (aceito && estudo) {
        OpcoesExportacaoDicom o;
        o.exportarTags = tags->isChecked();
        o.invertido = invertido->isChecked();
        o.girarX = girarX->isChecked();
        o.girarY = girarY->isChecked();
        o.girarZ = girarZ->isChecked();
        // Both combo boxes are passed on as positions, not texts, so the order in which their
        // entries were added is part of the meaning of the options. Inserting an entry in the
        // middle would shift the numbers the export receives.
        o.articulador = articulador->currentIndex();
        o.volume = volume->currentIndex();
        estudo->exportarSerieDicom(pasta + QLatin1Char('/'), o);
    }
    delete g;
    // True means only that a folder was chosen: it is also returned when the options were
    // cancelled or there was no study to export.
    return true;
}

CGUIGrid* abrirDensidadeMedia() {
    CGUIGrid* g = novaGrade(textoIdioma(QString::fromUtf8("Densidade Média"), QStringLiteral("Mean Density")));
    g->setObjectName(QStringLiteral("frmDensidadeMedia"));
    g->setMinimumHeight(180);
    auto* tamanho = new QSpinBox(g);
    tamanho->setObjectName(QStringLiteral("txtTamanho"));
    tamanho->setMaximum(300);
    tamanho->setValue(5);
    QPushButton* atualizar = botao(g, "btnRun", textoIdioma(QStringLiteral("Atualizar"), QStringLiteral("Refresh")));
    auto* saida = new QLabel(g);
    saida->setObjectName(QStringLiteral("lblsaida"));
    // Plain text keeps a result holding characters such as "<" from being taken for markup.
    saida->setTextFormat(Qt::PlainText);
    g->adicionarControle(textoIdioma(QStringLiteral("Dimensao"), QStringLiteral("Dimension")), tamanho);
    g->adicionarControle(QString(), atualizar);
    g->adicionarControle(QString(), saida, 2);
    g->adicionarBotaoOk();
    g->mostrar();
    // This works because click() also emits pressed, the signal botao connects. It comes last so
    // that the size box and the output label already exist in the grid when the action runs.
    atualizar->click();
    return g;
}

CGUIGrid* abrirGaleriaFiltros() {
    CGUIGrid* g = novaGrade(textoIdioma(QStringLiteral("Galeria de Filtros"), QStringLiteral("Filter galery")));
    g->setObjectName(QStringLiteral("frmGaleriaFiltros"));
    const QRect p = geometriaPrincipal();
    posicionarJanelaNaTela(g, QRect(p.x() + 60, p.y() + 130, 900, 600));

    auto* grupos = new QComboBox(g);
    grupos->setObjectName(QStringLiteral("cmbGrupos"));
    // The caption is translated, so the group itself travels in the item data; empty is the value
    // preencherGaleriaFiltros takes as no group.
    grupos->addItem(textoIdioma(QStringLiteral("Sem grupo"), QStringLiteral("No group")), QString());
    // No separator is added between the two parts, so pastaDados has to end with its own slash.
    const QString raiz =
        ozra::plataforma::caminhoExistenteOu(configuracaoGlobal()->pastaDados + QStringLiteral("filtros"));
    for (const QString& nome : QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        grupos->addItem(nome, nome);
    // Connected after the entries are in: the first addItem of an empty combo box changes the
    // current index and would otherwise start a fill before the list exists.
    QObject::connect(grupos, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), g,
                     &CGUIGrid::cmbGrupoFiltroClique);

    auto* galeria = new QListWidget(g);
    galeria->setObjectName(QStringLiteral("galeria"));
    galeria->setViewMode(QListView::IconMode);
    galeria->setFlow(QListView::LeftToRight);
    galeria->setIconSize(QSize(175, 175));
    QObject::connect(galeria, &QListWidget::itemDoubleClicked, g, &CGUIGrid::galeriaItemClique);

    g->adicionarControle(textoIdioma(QStringLiteral("Grupo"), QStringLiteral("Group")), grupos);
    g->adicionarControle(QString(), galeria);
    g->mostrar();

    // The fill runs the event loop, so the window may be closed and deleted before it returns. It
    // must also be shown beforehand, since the fill stops after one item when the grid is not
    // visible.
    QPointer<CGUIGrid> viva(g);
    preencherGaleriaFiltros(galeria, g, QString());
    // The previews used the study's volume: its own filter goes back on.
    IServicosEstudo* estudo = servicosEstudo();
    if (estudo) {
        const QString emUso = estudo->filtro3dEmUso();
        // A filter whose file has gone is not reloaded, but the 3D view is still rendered again.
        // This runs even when the gallery was closed during the fill, because the previews had
        // already used the volume.
        if (!emUso.isEmpty() && QFileInfo::exists(emUso)) estudo->carregarFiltro3d(emUso);
        estudo->renderizar3d();
    }
    // Null when the window was deleted during the fill, so callers must test the result.
    return viva.data();
}

void preencherGaleriaFiltros(QListWidget* lista, CGUIGrid* grade, const QString& grupo) {
    if (!lista) return;
    // Cleared before the study is looked up, so without a study the list ends up empty rather than
    // keeping old entries.
    lista->clear();
    IServicosEstudo* estudo = servicosEstudo();
    if (!estudo) return;
    QPointer<QListWidget> listaViva(lista);
    QPointer<CGUIGrid> gradeViva(grade);
    for (const QString& caminho : estudo->filtros3d()) {
        const QStringList partes = caminho.split(QLatin1Char('/'));
        // The folder is the part before the file name: "/d/filtros/Ossos/a.x" splits into five
        // parts and part 3, "Ossos", is the group. A path with no slash has an empty folder and
        // matches no group.
        const QString pasta = partes.size() >= 2 ? partes.at(partes.size() - 2) : QString();
        const bool pertence = grupo.isEmpty() ? pasta.compare(QLatin1String("filtros"), Qt::CaseInsensitive) == 0
                                              : pasta.compare(grupo, Qt::CaseInsensitive) == 0;
        if (!pertence || !QFileInfo::exists(caminho)) continue;
        const QImage previa = estudo->miniaturaFiltro3d(caminho, lista->iconSize());
        auto* item = new QListWidgetItem;
        item->setToolTip(caminho);
        item->setStatusTip(caminho);
        item->setForeground(Qt::black);
        // A filter without a preview still gets its entry, with no icon; its path stays readable
        // in the tool tip.
        if (!previa.isNull()) item->setIcon(QIcon(QPixmap::fromImage(previa)));
        lista->addItem(item);
        // Lets each preview appear as it is made. A closed window can be hidden with its deletion
        // still pending, so the test below looks at visibility as well as at the pointers.
        QCoreApplication::processEvents();
        // The user may close the gallery while it fills.
        if (!listaViva || (grade && (!gradeViva || !gradeViva->isVisible()))) return;
    }
}

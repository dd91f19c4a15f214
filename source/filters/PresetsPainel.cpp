// The presets of the 2D filter panel: the preset tree (".f2d" files of the
// library or of the study's scanner), the window/level, sharpen and
// blooming lists (".pst", ".srp", ".bar"), the special-filter buttons
// (".FES"), the context menu and saving.
//
// Preset files lie in the data folder, which other programs and people
// write to: every file is read again before its values reach a view; a view
// whose block the file does not give whole and sound is left as it is, and
// the user is told once, naming the file. Every name that becomes part of a
// path is one safe path component.

#include "filters/CfrmFiltro2d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/ListagemPastas.h"
#include "stores/PresetsFiltro2d.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CFatiaCTR.h"
#include "views/slices/PanControle.h"
#include "volume/CVolumeCTR.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextStream>
#include <QTreeWidget>

#include <vtkImageProperty.h>

#include <cmath>
#include <functional>

using namespace ozra::plataforma;

namespace {

// Stands in the place of a preset index, so it has to stay negative: indices into presets start at
// 0.
constexpr int kMostrarTodos = -1000;
// Item data role shared by the tree and the lists. A tree preset holds its index in presets, a
// list row its full file path, and "Off" the integer -1. Group rows hold nothing, and an empty
// QVariant converts to 0, which is a valid index, so code reading this role from the tree must
// rule groups out first.
constexpr int kPapel = Qt::StatusTipRole;

/// `relativo` ("g/x.f2d") under `pasta`, each part found whatever its case;
/// empty when a part is not one safe path component.
QString caminhoNaPasta(const QString& pasta, const QString& relativo) {
    // The path is resolved one part at a time, so that each part is looked up in the folder really
    // found for the part before it. "g/x.f2d" first becomes the folder for g, then the file inside
    // it. One refused part empties the whole result; callers take an empty path as "no file".
    if (pasta.isEmpty() || relativo.isEmpty()) return {};
    QString caminho = pasta;
    for (const QString& parte : relativo.split(QLatin1Char('/'))) {
        if (!ehNomeArquivoSeguro(parte)) return {};
        caminho = caminhoExistenteOu(juntarSeguro(caminho, parte));
    }
    return caminho;
}

/// The data folder's "filtros/<scanner>/" or "filtros/Default/".
QString pastaListas(const QString& sub) {
    if (!ehNomeArquivoSeguro(sub)) return {};
    return caminhoNaPasta(caminhoExistenteOu(caminhoDados(QStringLiteral("filtros"))), sub);
}

/// True when `caminho` lies in the scanner's list folder or in "Default".
bool naPastaDeListas(const QString& aparelho, const QString& caminho) {
    // Used before a list row's path is read or deleted. The scanner name is the one of the study
    // at the time of the call, not of the time the list was filled, so a row left from another
    // scanner's folder is refused.
    return (!aparelho.isEmpty() && caminhoDentroDe(pastaListas(aparelho), caminho)) ||
           caminhoDentroDe(pastaListas(QStringLiteral("Default")), caminho);
}

// Target 4 is the panoramic, 8 the cross-sections, and every other value, 3 included, falls to the
// MPR block. The result refers into p, which must outlive it. Whether the block was really read is
// told by Leitura::lido, which has to be asked for the same target.
const ParametrosImagem2d& blocoDoAlvo(const CFiltroPreset& p, int alvo) {
    return alvo == 4 ? p.pan2d : alvo == 8 ? p.cortes2d : p.mpr2d;
}

void avisoNaoGravado(const QString& arquivo) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("O filtro não pôde ser gravado em \"%1\"."),
                             QStringLiteral("The filter could not be written to \"%1\"."))
                     .arg(QDir::toNativeSeparators(arquivo)));
}

}  // namespace

// --- folders and checked reading ------------------------------------------------------------

QString CfrmFiltro2d::pastaAparelho() const {
    // Gives a single folder name rather than a path. It is empty without a study, its data or its
    // DICOM summary, and callers test for that before they build a path from it.
    CVolumeCTR* e = estudo();
    if (!e || !e->dados || !e->dados->resumoDicom()) return {};
    return fabricanteModelo(*e->dados->resumoDicom());
}

// The names in presets are relative to this folder, which follows the form the tree was last
// filled in: the whole library, or one scanner's folder inside it. formaAparelho and presets
// therefore have to change together, as preencherArvore does. With an unknown scanner the scanner
// form gives an empty path.
QString CfrmFiltro2d::pastaFormaAtual() const {
    const QString base = caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros")));
    if (!formaAparelho) return base;
    return caminhoNaPasta(base, pastaAparelho());
}

QString CfrmFiltro2d::pastaFiltros() const {
    return caminhoExistenteOu(caminhoDados(QStringLiteral("filtros")));
}

// Reads a preset and reports everything it lacks in one message. The file may be read in part, so
// callers must check the flag of the block they want before using p. An empty path is not opened
// and is reported as a file that does not exist; callers pass one to refuse a file.
CFiltroPreset::Leitura CfrmFiltro2d::lerPreset(const QString& caminho, CFiltroPreset& p) {
    CFiltroPreset::Leitura l;
    if (!caminho.isEmpty()) l = p.carregar(caminho);
    if (l.blocosLidos() == 3) return l;
    // One message for the file, whatever it lacks.
    QStringList faltas;
    if (!l.aberto) {
        faltas << (caminho.isEmpty() || !QFileInfo::exists(caminho)
                       ? textoIdioma(QStringLiteral("o arquivo não existe"), QStringLiteral("the file does not exist"))
                       : textoIdioma(QStringLiteral("o arquivo não pode ser lido"),
                                     QStringLiteral("the file cannot be read")));
    } else {
        // The names follow the order of the flags in lido: MPR, panoramic, cross-sections. If just
        // the panoramic fails with the defect "bytes" in a file of 120 bytes, the message lists
        // "panoramic: missing (the file holds 120 bytes)". A defect other than "bytes" and "texto"
        // is shown as the name of the impossible value.
        const QString alvos[3] = {QStringLiteral("MPR"),
                                  textoIdioma(QStringLiteral("panorâmica"), QStringLiteral("panoramic")),
                                  textoIdioma(QStringLiteral("cortes"), QStringLiteral("cross-sections"))};
        for (int i = 0; i < 3; ++i) {
            if (l.lido[i]) continue;
            const QString& d = l.defeito[i];
            QString motivo;
            if (d == QLatin1String("bytes"))
                motivo = textoIdioma(QStringLiteral("falta (o arquivo tem %1 bytes)"),
                                     QStringLiteral("missing (the file holds %1 bytes)"))
                             .arg(l.tamanho);
            else if (d == QLatin1String("texto"))
                motivo = textoIdioma(QStringLiteral("o texto não tem cinco números"),
                                     QStringLiteral("the text does not hold five numbers"));
            else
                motivo = textoIdioma(QStringLiteral("valor impossível em %1"), QStringLiteral("impossible value in %1"))
                             .arg(d);
            faltas << QStringLiteral("%1: %2").arg(alvos[i], motivo);
        }
    }
    // Both values go into one arg call, which fills the markers in a single pass. With two chained
    // calls a "%2" inside the file name would be taken for the second marker.
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("O filtro 2D \"%1\" não foi aplicado por inteiro (%2)."),
                             QStringLiteral("The 2D filter \"%1\" was not applied in full (%2)."))
                     .arg(QDir::toNativeSeparators(caminho), faltas.join(QStringLiteral("; "))));
    return l;
}

// --- filling the tree and the lists -------------------------------------------------------

void CfrmFiltro2d::preencherArvore(bool aparelho) {
    // Rebuilds presets and the tree together, since each row refers to its preset by index. The
    // selection is kept as group text and position, copied before clear() deletes the items that
    // hold them.
    QTreeWidget* arvore = ui->tvwFiltros;
    QString grupoLembrado;
    int posicaoLembrada = -1;
    if (QTreeWidgetItem* atual = arvore->currentItem(); atual && atual->parent()) {
        grupoLembrado = atual->parent()->text(0);
        posicaoLembrada = atual->parent()->indexOfChild(atual);
    }
    arvore->clear();
    formaAparelho = aparelho;
    const QString aparelhoNome = pastaAparelho();
    CVolumeCTR* e = estudo();
    if (!aparelho) {
        // The library form copies the list held by the study, so a file added or removed on disk
        // shows here after iniciarPresetsFiltro2d has run. Without a study the folder is listed
        // directly.
        presets = e && e->dados ? *e->dados->presetsFiltro2d() : listarFiltros2d();
        textoSemGrupo = configuracaoGlobal()->traduzir(QStringLiteral("Sem Grupo"), QStringLiteral("ltr.semGrupo"),
                                                       QStringLiteral("No groups"));
    } else {
        presets.clear();
        // Without a scanner name there is no scanner folder to list.
        if (!aparelhoNome.isEmpty()) listarFiltros2dPasta(presets, aparelhoNome + QLatin1Char('/'));
        textoSemGrupo = aparelhoNome;
    }

    const auto grupoCom = [&](const QString& texto) -> QTreeWidgetItem* {
        for (int i = 0; i < arvore->topLevelItemCount(); ++i)
            if (arvore->topLevelItem(i)->text(0) == texto) return arvore->topLevelItem(i);
        return nullptr;
    };
    const auto novoGrupo = [&](const QString& texto) {
        auto* g = new QTreeWidgetItem(arvore, QStringList{texto});
        g->setExpanded(true);
        return g;
    };
    // "x.f2d" goes under textoSemGrupo, "A/x.f2d" under the group of A as "x.f2d", and "A/B/x.f2d"
    // under the same group as "B/x.f2d". A name without any part is skipped, but i still counts
    // it, so the stored indices keep matching presets.
    for (int i = 0; i < presets.size(); ++i) {
        const QStringList partes = presets.at(i).nome.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (partes.isEmpty()) continue;
        QTreeWidgetItem* grupo = nullptr;
        QString texto;
        if (partes.size() == 1) {
            grupo = grupoCom(textoSemGrupo);
            if (!grupo) grupo = novoGrupo(textoSemGrupo);
            texto = partes.first();
        } else {
            // Deeper presets go under their first folder, named by the rest
            // of their path, so that no two of them look alike.
            const QString nomeGrupo = textoGrupo + QLatin1Char(' ') + partes.first();
            grupo = grupoCom(nomeGrupo);
            if (!grupo) grupo = novoGrupo(nomeGrupo);
            texto = QStringList(partes.mid(1)).join(QLatin1Char('/'));
        }
        auto* item = new QTreeWidgetItem(grupo, QStringList{texto});
        item->setData(0, kPapel, i);
    }
    // This row has no parent, unlike the preset rows, so code that asks for a parent passes over
    // it just as it does over groups.
    if (aparelho) {
        auto* todos = new QTreeWidgetItem(
            arvore, QStringList{textoIdioma(QStringLiteral("Mostrar todos"), QStringLiteral("Show all"))});
        todos->setData(0, kPapel, kMostrarTodos);
    }

    QTreeWidgetItem* escolhido = nullptr;
    // The old place is restored by position, not by name. After a deletion the row now standing
    // there is chosen; if the last row of the group went, or the group is gone, nothing is chosen.
    // The default search below runs just when no preset row was current before the rebuild.
    if (posicaoLembrada >= 0) {
        if (QTreeWidgetItem* g = grupoCom(grupoLembrado); g && posicaoLembrada < g->childCount())
            escolhido = g->child(posicaoLembrada);
    } else if (e && e->dados && e->dados->resumoDicom()) {
        // Looks for the preset named after the study's field of view and voxel, under the group of
        // its scanner. The group reads textoGrupo plus the scanner name in the library form and
        // the bare scanner name in the scanner form, so both spellings are accepted. Group names
        // are compared without regard to case, the file name exactly.
        const QString padrao = nomeFovVoxel(*e->dados->resumoDicom()) + QStringLiteral(".f2d");
        const QString grupoAparelho = (textoGrupo + QLatin1Char(' ') + aparelhoNome).toLower();
        // A std::function is needed because the lambda calls itself, which it can do through the
        // captured variable but not through an auto one. The search goes depth first and the first
        // match ends it.
        std::function<QTreeWidgetItem*(QTreeWidgetItem*)> procurar = [&](QTreeWidgetItem* no) -> QTreeWidgetItem* {
            for (int i = 0; i < no->childCount(); ++i) {
                QTreeWidgetItem* c = no->child(i);
                const QString pai = no->text(0).toLower();
                if (c->text(0) == padrao && (pai == grupoAparelho || pai == aparelhoNome.toLower())) return c;
                if (QTreeWidgetItem* achado = procurar(c)) return achado;
            }
            return nullptr;
        };
        escolhido = procurar(arvore->invisibleRootItem());
        if (escolhido) {
            // Groups are created expanded; closing them all and opening one leaves the default
            // preset in sight in a long library.
            arvore->collapseAll();
            escolhido->parent()->setExpanded(true);
        }
    }
    if (escolhido) {
        arvore->setCurrentItem(escolhido);
        escolhido->setSelected(true);
        // The boxes show the values held in presets, without reading the file again as
        // selecionaFiltro does.
        if (const CFiltroPreset* p = presetDoItem(escolhido)) mostrarEspessuras(*p);
        arvore->scrollToItem(escolhido);
    }
}

void CfrmFiltro2d::preencherListas() {
    const QString aparelho = pastaAparelho();
    struct Lista {
        QListWidget* widget;
        const char* padrao;
        const char* icone;
    };
    for (const Lista& l :
         {Lista{ui->lstWindowLevel, "*.pst", ":img/img/brilho.png"},
          Lista{ui->lstSharpen, "*.srp", ":img/img/navegar.png"}, Lista{ui->lstBar, "*.bar", ":img/img/Gray.png"}}) {
        l.widget->clear();
        const QIcon icone(QString::fromLatin1(l.icone));
        QStringList pastas;
        // The scanner's own files come before those of "Default". A file name present in both
        // folders gives two rows, and a search from the top meets the scanner's row first.
        if (!aparelho.isEmpty()) pastas << pastaListas(aparelho);
        pastas << pastaListas(QStringLiteral("Default"));
        for (const QString& pasta : pastas) {
            if (pasta.isEmpty()) continue;
            const QDir d(pasta);
            for (const QString& arquivo : listarArquivosFiltro(pasta, QString::fromLatin1(l.padrao), false)) {
                // The label is built from the name up to its first dot, so "a.b.pst" is labelled
                // from "a". Two files can share a label; the full path in the item data is what
                // tells them apart.
                auto* item =
                    new QListWidgetItem(icone, rotuloFiltro(arquivo.section(QLatin1Char('.'), 0, 0)), l.widget);
                item->setData(kPapel, d.filePath(arquivo));
            }
        }
        // "Off" carries an integer where file rows carry a string. The click handler tells them
        // apart by that type.
        if (l.widget == ui->lstBar) {
            auto* off = new QListWidgetItem(icone, QStringLiteral("Off"), l.widget);
            off->setData(kPapel, -1);
        }
        l.widget->setViewMode(QListView::IconMode);
    }
}

// Shows the thickness of all three blocks, whichever view the preset goes to. Six significant
// digits are written, so 0.1234567 appears as 0.123457, and that is also what presetDasVistas
// reads back when saving.
void CfrmFiltro2d::mostrarEspessuras(const CFiltroPreset& p) {
    const std::pair<QLineEdit*, double> caixas[] = {{ui->txtThickMpr, p.mpr2d.thickness},
                                                    {ui->txtThickPan, p.pan2d.thickness},
                                                    {ui->txtThickCortes, p.cortes2d.thickness}};
    for (const auto& [caixa, valor] : caixas) {
        // Without the blocker, filling the box would run whatever is connected to its text signals
        // as if the user had typed.
        const QSignalBlocker b(caixa);
        caixa->setText(comSeparadorDecimal(QString::number(valor, 'g', 6)));
    }
}

// --- applying -------------------------------------------------------------------------------

bool CfrmFiltro2d::aplicarPresetAlvo(const CFiltroPreset& p, const CFiltroPreset::Leitura& lido, int alvo) {
    // The result says whether the file gave the target's block, not whether a view changed: it is
    // true even when the study has no panoramic controller or no slices. selecionaFiltro relies on
    // false to leave the remembered preset alone.
    CVolumeCTR* e = estudo();
    // A block the file did not give leaves its views as they are.
    if (!e || !lido.lido[CFiltroPreset::indiceBloco(alvo)]) return false;
    if (alvo == 4 || alvo == 8) {
        if (PanControle* pan = e->panControle) {
            if (alvo == 4)
                pan->aplicarJanelaPan(&p.pan2d);
            else
                pan->aplicarJanelaCortes(&p.cortes2d);
            renderizarPan(pan);
        }
        return true;
    }
    if (e->cortes) {
        e->cortes->aplicarJanela(p.mpr2d, true);
        e->cortes->renderizarCortes();
    }
    return true;
}

// Chooses the target when the effective one may be neither 4 nor 8. A hidden panoramic gives 3.
// With it visible, 4 and 8 pass through, and anything else becomes 3 in display mode 3 and 4 in
// the other modes.
int CfrmFiltro2d::alvoPreset() const {
    CVolumeCTR* e = estudo();
    if (!panVisivel()) return 3;
    const int t = alvoEfetivo();
    if (t == 4 || t == 8) return t;
    return e && e->fatCTR && e->fatCTR->modoExibicao == 3 ? 3 : 4;
}

void CfrmFiltro2d::selecionaFiltro(QTreeWidgetItem* item, int) {
    if (!item) return;
    const QString texto = item->text(0);
    // Groups are told by their text and must leave here: their empty item data would read as index
    // 0 below and apply the first preset.
    if (texto == textoSemGrupo || texto.startsWith(textoGrupo + QLatin1Char(' '))) return;
    if (item->data(0, kPapel).toInt() == kMostrarTodos) {
        // The refill deletes every row, item included, so nothing may use item after this call.
        preencherArvore(false);
        return;
    }
    CVolumeCTR* e = estudo();
    const CFiltroPreset* lista = presetDoItem(item);
    if (!e || !lista) return;
    // The file is read again: it may have been damaged or replaced since it
    // was listed.
    CFiltroPreset p;
    p.nome = lista->nome;
    const CFiltroPreset::Leitura lido = lerPreset(caminhoNaPasta(pastaFormaAtual(), lista->nome), p);
    difusoPadraoPreset(p);
    // The target is stored for later calls as well. When the panoramic is visible but neither test
    // holds, janelaAlvo keeps the value it had.
    if (panVisivel()) {
        const int t = alvoEfetivo();
        if (t == 4 || t == 8)
            janelaAlvo = t;
        else if (e->fatCTR && e->fatCTR->modoExibicao == 3)
            janelaAlvo = 3;
    } else {
        janelaAlvo = 3;
    }
    // Stopping here keeps filtro2dAtual and the boxes on the preset that was in force; lerPreset
    // has already told the user about the missing block.
    if (!aplicarPresetAlvo(p, lido, janelaAlvo)) return;
    // Remembered relative to "Filtros/", so that "Off" finds it from either form.
    e->filtro2dAtual = formaAparelho ? pastaAparelho() + QLatin1Char('/') + p.nome : p.nome;
    carregaProps();
    {
        // The percentage goes back to 100 for the new preset, with signals blocked so that
        // handlers of the slider and the box do not run on top of the values just applied.
        const QSignalBlocker bs(ui->sldPercentagem);
        const QSignalBlocker bt(ui->txtPercentagem);
        ui->sldPercentagem->setValue(100);
        ui->txtPercentagem->setText(QStringLiteral("100"));
    }
    mostrarEspessuras(p);
    espessuraNosPaineis(p.mpr2d.thickness);
}

// Selects and applies a preset by name as if its row had been chosen. "A/x.f2d" is sought as
// "x.f2d" under the group of A, and "x.f2d" alone under textoSemGrupo. Both texts must match the
// tree's exactly; without a match nothing changes.
void CfrmFiltro2d::setFiltro(QString send) {
    const QStringList partes = send.split(QLatin1Char('/'));
    if (partes.isEmpty()) return;
    const QString grupo = partes.size() == 1 ? textoSemGrupo : textoGrupo + QLatin1Char(' ') + partes.first();
    const QString nome = partes.size() == 1 ? partes.first() : partes.at(1);
    for (int i = 0; i < ui->tvwFiltros->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = ui->tvwFiltros->topLevelItem(i);
        if (g->text(0) != grupo) continue;
        for (int j = 0; j < g->childCount(); ++j)
            if (g->child(j)->text(0) == nome) {
                ui->tvwFiltros->setCurrentItem(g->child(j));
                g->child(j)->setSelected(true);
                selecionaFiltro(g->child(j), 0);
                return;
            }
        return;
    }
}

void CfrmFiltro2d::lstPresetClick() {
    // A plain call keeps sender() valid, so the method below still sees which list was clicked.
    sincronizarPresetWindowLevelAtivo();
}

// Serves as the click handler of the three lists and as a direct call without a sender. A click
// applies the current row of its own list. Otherwise the window/level list is used, after the row
// of the active preset has been looked for.
void CfrmFiltro2d::sincronizarPresetWindowLevelAtivo() {
    auto* lista = qobject_cast<QListWidget*>(sender());
    if (!lista) lista = ui->lstWindowLevel;
    CVolumeCTR* e = estudo();
    if (!e) return;
    const auto normalizar = [](QString s) { return QDir::fromNativeSeparators(s.trimmed()); };
    // The active preset is the one remembered from the tree, or else the one named after the
    // scanner. It is a relative name while rows hold full paths, so a row matches by the end of
    // its path or by file name alone, without regard to case. The first match wins.
    if (!sender() || !lista->currentItem()) {
        QString ativo = e->filtro2dAtual;
        if (ativo.isEmpty() && e->dados && e->dados->resumoDicom())
            ativo = nomePresetAparelho(*e->dados->resumoDicom());
        ativo = normalizar(ativo);
        const QString arquivoAtivo = QFileInfo(ativo).fileName();
        // The empty test matters: every path ends with the empty string, so without it the first
        // row would be chosen and applied.
        for (int i = 0; !ativo.isEmpty() && i < lista->count(); ++i) {
            const QString caminho = normalizar(lista->item(i)->data(kPapel).toString());
            if (caminho.endsWith(ativo, Qt::CaseInsensitive) ||
                QFileInfo(caminho).fileName().compare(arquivoAtivo, Qt::CaseInsensitive) == 0) {
                lista->setCurrentItem(lista->item(i));
                break;
            }
        }
        // A row that was current before an unsuccessful search stays current and is applied below.
        if (!lista->currentItem()) return;
    }
    // Window and level go by t, sharpening by janelaAlvo, and the two can differ. With the
    // panoramic visible, no pan target in effect and a display mode other than 3, t leads to the
    // axial slice while janelaAlvo is 4.
    const int t = alvoEfetivo();
    janelaAlvo = alvoPreset();

    CFiltroPreset r;
    const QVariant dado = lista->currentItem()->data(kPapel);
    const bool desligar = dado.type() == QVariant::Int && dado.toInt() == -1;
    // "Off" is no file: its empty block brings the window from before the
    // blooming back.
    CFiltroPreset::Leitura lido;
    for (bool& b : lido.lido) b = desligar;
    if (!desligar) {
        // A path outside the two folders reaches lerPreset as an empty string, so the file is not
        // opened and the user gets the usual warning.
        const QString caminho = dado.toString();
        // Only files of the two preset folders: the item's path is not taken on trust.
        lido = lerPreset(naPastaDeListas(pastaAparelho(), caminho) ? caminho : QString(), r);
    }
    const ParametrosImagem2d& b = blocoDoAlvo(r, t);
    const bool blocoLido = lido.lido[CFiltroPreset::indiceBloco(t)];

    // The sharpen list passes this test because its block belongs to janelaAlvo and is checked in
    // its own branch.
    if (!blocoLido && lista != ui->lstSharpen) {
        // The target's block is not in the file: its view stays as it is.
    } else if (lista == ui->lstWindowLevel || lista == ui->lstBar) {
        // p is borrowed, not owned. The MPR target works on the axial slice's property; targets 4
        // and 8 take the controller's when there is one and fatCTR's otherwise. It stays null when
        // the view does not exist, and then nothing is applied.
        vtkImageProperty* p = e->cortes && e->cortes->axial ? e->cortes->axial->propriedadeImagem() : nullptr;
        if (t == 4)
            p = e->panControle ? e->panControle->propriedadePan.Get()
                : e->fatCTR    ? e->fatCTR->panoramica.getPropriedadeImagem()
                               : nullptr;
        if (t == 8)
            p = e->panControle ? e->panControle->propriedadeCortes.Get()
                : e->fatCTR    ? e->fatCTR->cortes.getPropriedadeImagem()
                               : nullptr;
        if (p) {
            // janelaAnteriorBar at 0 means nothing is remembered. From window 400 and level 40, a
            // first blooming preset stores 400/40, a second one leaves that memory alone, and
            // "Off", whose block has window 0, brings 400/40 back. Choosing a window/level preset
            // empties the memory, since it sets a new starting point.
            if (lista == ui->lstBar) {
                if (janelaAnteriorBar == 0) {
                    janelaAnteriorBar = p->GetColorWindow();
                    nivelAnteriorBar = p->GetColorLevel();
                }
            } else {
                janelaAnteriorBar = 0;
                nivelAnteriorBar = 0;
            }
            if (b.window != 0) {
                p->SetColorLevel(b.level);
                p->SetColorWindow(b.window);
            } else if (nivelAnteriorBar != 0) {
                p->SetColorLevel(nivelAnteriorBar);
                p->SetColorWindow(janelaAnteriorBar);
            }
            // The controller gets the values read back from p, so it follows a restored window as
            // well as one from a file.
            if (PanControle* pan = e->panControle; pan && (t == 4 || t == 8)) {
                if (t == 4)
                    pan->setJanelaNivelPan(p->GetColorWindow(), p->GetColorLevel());
                else
                    pan->setJanelaNivelCortes(p->GetColorWindow(), p->GetColorLevel());
                renderizarPan(pan);
            }
        }
    } else if (lista == ui->lstSharpen && lido.lido[CFiltroPreset::indiceBloco(janelaAlvo)]) {
        const ParametrosImagem2d& n = blocoDoAlvo(r, janelaAlvo);
        // The slices are switched on and given amount and radius for all three planes, skipping
        // any that is absent. The controller takes the two in the other order and the radius as an
        // integer, so 2.7 arrives as 2.
        if (janelaAlvo != 4 && janelaAlvo != 8) {
            if (e->cortes)
                for (CCorte2d* v : {e->cortes->axial, e->cortes->sagital, e->cortes->coronal}) {
                    if (!v) continue;
                    v->setNitidezAtiva(1);
                    v->setNitidez(n.sharpen, n.raio);
                }
        } else if (PanControle* pan = e->panControle) {
            if (janelaAlvo == 4)
                pan->setNitidezPan(static_cast<int>(n.raio), n.sharpen);
            else
                pan->setNitidezCortes(static_cast<int>(n.raio), n.sharpen);
            renderizarPan(pan);
        }
    }
    // Reached from every branch above, also when no block was applied.
    if (e->cortes) e->cortes->renderizarCortes();
}

// The button's object name decides the file: btnF1_3 would read "FT3.FES" from "Filtros", so
// renaming a button changes what it loads. A name containing "off" reads filtro2dAtual instead.
// That field is not written here, which is why "Off" can still find the tree preset after several
// buttons.
void CfrmFiltro2d::btnFiltroEspecialClick() {
    CVolumeCTR* e = estudo();
    if (!e || !sender()) return;
    janelaAlvo = alvoPreset();
    QString nome = sender()->objectName();
    nome.replace(QLatin1String("btnF1_"), QLatin1String("FT"));
    nome += QLatin1String(".FES");
    if (nome.contains(QLatin1String("off"), Qt::CaseInsensitive)) {
        // Back to the tree preset chosen last; before any there is nothing
        // to go back to.
        nome = e->filtro2dAtual;
        if (nome.isEmpty()) return;
    }
    CFiltroPreset p;
    const CFiltroPreset::Leitura lido =
        lerPreset(caminhoNaPasta(caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros"))), nome), p);
    aplicarPresetAlvo(p, lido, janelaAlvo);
}

// --- the context menu, adding, saving and deleting ----------------------------------------------

void CfrmFiltro2d::contextMenuFiltros(QPoint pt) {
    auto* origem = qobject_cast<QWidget*>(sender());
    // The list's name is kept in a member because the menu slots run later, when sender() is the
    // menu action. Without a sending widget it is empty, which excluir takes as the tree, and pt
    // is used as a screen position.
    m_listaMenu = origem ? origem->objectName() : QString();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuFiltros2d"));
    // popup() returns while the menu is still open, so the menu cannot live on the stack; this
    // attribute frees it once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto acao = [&](const QString& texto, const QString& nome, void (CfrmFiltro2d::*slot)()) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, slot);
    };
    acao(textoIdioma(QStringLiteral("Exluir"), QStringLiteral("Delete")), QStringLiteral("excluir"),
         &CfrmFiltro2d::excluir);
    // The list's name is part of the action's name, as in "pAddActionlstSharpen". pAddAction_Click
    // compares these texts to choose the extension, so both places must change together.
    acao(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")), QStringLiteral("pAddAction") + m_listaMenu,
         &CfrmFiltro2d::pAddAction_Click);
    acao(textoIdioma(QStringLiteral("Mostrar Todos"), QStringLiteral("Show all")),
         QStringLiteral("pTodosAction") + m_listaMenu, &CfrmFiltro2d::pTodosAction_Click);
    menu->popup(origem ? origem->mapToGlobal(pt) : pt);
}

void CfrmFiltro2d::pTodosAction_Click() {
    preencherArvore(false);
}

void CfrmFiltro2d::pAddAction_Click() {
    const QString acao = sender() ? sender()->objectName() : QString();
    QString extensao;
    if (acao == QLatin1String("pAddActiontvwFiltros")) {
        // Adding from the tree needs a preset row to be current; a group or "Show all" has no
        // parent and ends the action.
        if (!ui->tvwFiltros->currentItem() || !ui->tvwFiltros->currentItem()->parent()) return;
        extensao = QStringLiteral(".f2d");
    } else if (acao == QLatin1String("pAddActionlstWindowLevel")) {
        extensao = QStringLiteral(".pst");
    } else if (acao == QLatin1String("pAddActionlstSharpen")) {
        extensao = QStringLiteral(".srp");
    } else {
        return;
    }
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Salvar como..."), QStringLiteral("Save as.."));
    pedido.rotulo = textoIdioma(QStringLiteral("Digite o nome do novo filtro :"),
                                QStringLiteral("Enter a name for the new filter :"));
    QString nome;
    if (!pedirTextoUsuario(pedido, nome) || nome.isEmpty()) return;
    const QString aparelho = pastaAparelho();
    // The typed name becomes one file of the scanner's folder, nothing else.
    if (aparelho.isEmpty() || !ehNomeArquivoSeguro(nome + extensao)) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     aparelho.isEmpty()
                         ? textoIdioma(QStringLiteral("O aparelho do estudo não é conhecido: o filtro não foi salvo."),
                                       QStringLiteral("The study's scanner is not known: the filter was not saved."))
                         : textoIdioma(QStringLiteral("\"%1\" não pode ser nome de arquivo: o filtro não foi salvo."),
                                       QStringLiteral("\"%1\" cannot be a file name: the filter was not saved."))
                               .arg(nome));
        return;
    }
    const QString pasta = pastaListas(aparelho);
    // The scanner may have no list folder yet. If it cannot be made, writing the file fails and
    // salvarComo tells the user.
    QDir().mkpath(pasta);
    QString arquivo = juntarSeguro(pasta, nome + extensao);
    // This call rebuilds the tree but not the lists, which are refilled on the next line.
    salvarComo(&arquivo);
    preencherListas();
}

// Builds a preset from what is on screen. The three blocks start as copies of the MPR values, or
// of a default block without slices; the controller's values then replace those of the panoramic
// and cross-sections, and the thickness boxes come last. The preset's name is left for the caller
// to set.
CFiltroPreset CfrmFiltro2d::presetDasVistas() const {
    CVolumeCTR* e = estudo();
    const ParametrosImagem2d base = e && e->cortes ? e->cortes->janelaAtual() : ParametrosImagem2d();
    CFiltroPreset p;
    p.mpr2d = p.pan2d = p.cortes2d = base;
    // The panoramic and its cross-sections show what their controller holds.
    if (PanControle* pan = e ? e->panControle : nullptr) {
        const std::pair<ParametrosImagem2d*, const PanControle::Exibicao*> alvos[] = {{&p.pan2d, &pan->pan},
                                                                                      {&p.cortes2d, &pan->cortes}};
        for (const auto& [bloco, ex] : alvos) {
            bloco->sharpen = ex->nitidez;
            bloco->raio = ex->raio;
            bloco->window = ex->janela;
            bloco->level = ex->nivel;
            if (ex->propriedade) {
                bloco->ambiente = ex->propriedade->GetAmbient();
                bloco->difuso = ex->propriedade->GetDiffuse();
                bloco->opacidade = ex->propriedade->GetOpacity();
            }
        }
    }
    const auto espessura = [](const QLineEdit* caixa) {
        bool ok = false;
        const double v = caixa->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok && std::isfinite(v) ? v : 0.0;
    };
    p.mpr2d.thickness = espessura(ui->txtThickMpr);
    p.pan2d.thickness = espessura(ui->txtThickPan);
    p.cortes2d.thickness = espessura(ui->txtThickCortes);
    return p;
}

void CfrmFiltro2d::salvarComo() {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Salvar Filtro"), QStringLiteral("Save Filter"));
    pedido.pasta = pastaFiltros();
    pedido.filtros = QStringList{textoIdioma(QStringLiteral("Filtros (*.f2d)"), QStringLiteral("Filters (*.f2d)"))};
    QString arquivo = escolherArquivoSalvarUsuario(pedido);
    if (!arquivo.isEmpty()) salvarComo(&arquivo);
}

void CfrmFiltro2d::salvarComo(QString* arq) {
    if (!arq || arq->isEmpty()) return;
    if (!presetDasVistas().salvar(*arq)) {
        avisoNaoGravado(*arq);
        return;
    }
    CVolumeCTR* e = estudo();
    // The study's list is renewed before the refill; otherwise "Show all", which copies that list,
    // would not know the new file.
    if (e && e->dados) e->dados->iniciarPresetsFiltro2d();
    preencherArvore(true);
}

void CfrmFiltro2d::salvar() {
    QTreeWidgetItem* item = ui->tvwFiltros->currentItem();
    // Groups and "Show all" have no parent and get -1. The index is used further down just when
    // presetDoItem finds a preset and the row has a parent.
    const int i = item && item->parent() ? item->data(0, kPapel).toInt() : -1;
    const QString arquivo =
        presetDoItem(item) && item->parent() ? caminhoNaPasta(pastaFormaAtual(), presets.at(i).nome) : QString();
    if (arquivo.isEmpty()) {
        CVolumeCTR* e = estudo();
        if (e && e->listener)
            e->listener->showMessage(textoIdioma(QStringLiteral("Erro ao salvar filtro, utilize salvar como...!"),
                                                 QStringLiteral("Error saving filter, use save as...!")),
                                     QStringLiteral("msg.erroSalvarFiltro"), QString());
        return;
    }
    CFiltroPreset p = presetDasVistas();
    // presetDasVistas gives no name, and the entry must keep its own: later reads, saves and
    // deletions build the file path from it.
    p.nome = presets.at(i).nome;
    if (!p.salvar(arquivo)) {
        avisoNaoGravado(arquivo);
        return;
    }
    // Replacing the entry in place keeps every row's index valid, so the tree need not be rebuilt.
    // A failed write returns earlier and leaves the entry as it was.
    presets[i] = p;
}

// Deletes the preset or list file chosen in the list the menu was opened on. The path is settled
// before the question is asked, and an empty one ends the action without a question.
void CfrmFiltro2d::excluir() {
    QString arquivo;
    const bool daArvore = m_listaMenu.isEmpty() || m_listaMenu == QLatin1String("tvwFiltros");
    if (daArvore) {
        QTreeWidgetItem* item = ui->tvwFiltros->currentItem();
        const CFiltroPreset* p = item && item->parent() ? presetDoItem(item) : nullptr;
        if (p) arquivo = caminhoNaPasta(pastaFormaAtual(), p->nome);
    } else {
        // A list item names its file: only one of the two preset folders is
        // ever touched.
        auto* lista = m_listaMenu == QLatin1String("lstSharpen") ? ui->lstSharpen : ui->lstWindowLevel;
        const QString caminho = lista->currentItem() ? lista->currentItem()->data(kPapel).toString() : QString();
        if (naPastaDeListas(pastaAparelho(), caminho)) arquivo = caminho;
    }
    if (arquivo.isEmpty()) return;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = QCoreApplication::applicationName();
    m.texto = textoIdioma(QStringLiteral("Excluir filtro?\n"), QStringLiteral("Delete filter?\n"));
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    m.padrao = CInteracaoUsuario::Sim;
    // Any answer other than Yes keeps the file.
    if (mostrarMensagem(m) != CInteracaoUsuario::Sim) return;
    QFile::remove(arquivo);
    // The rows are read from disk again rather than taken out by hand, so a file that could not be
    // removed shows up once more.
    if (daArvore) {
        CVolumeCTR* e = estudo();
        if (e && e->dados) e->dados->iniciarPresetsFiltro2d();
        preencherArvore(true);
    } else {
        preencherListas();
    }
}

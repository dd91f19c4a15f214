// The "OzraDx" tab of the object properties dialog: where a picture's
// view-state record comes from, what "Preparar no OzraDx" restores, the
// cross-section or panoramic settings of the capture and its display
// switches; and the state file "Preparar no OzraDx" leaves beside the
// picture.

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "app/EstadoCaptura.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/ui/ReportPropertiesDialog.h"
#include "stores/CDesenho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSize>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

// Must stay equal to the constant of the same name in ReportPropertiesDialog.cpp; each file keeps
// its own private copy.
constexpr int kImagem = 10;
// The two values of srcLado that get their own settings group: 4 the panoramic one, 8 the
// cross-section one. Any other value gets the restore switches and the MPR ratio instead.
constexpr int kLadoPan = 4;
constexpr int kLadoCortes = 8;

// The chosen label itself is stored under MPR_RATIO and later found again by exact text. Changing
// a spelling here would make records saved with the old one fall back to the first entry,
// "Normal".
const char* const kProporcoesMpr[] = {"Normal", "20x30", "20x40", "30x30", "30x40", "30x70", "40x20",
                                      "40x30",  "40x40", "40x50", "50x40", "50x50", "50x70", "50x80",
                                      "60x90",  "70x30", "70x40", "70x50", "90x60"};
const char* const kProporcoesCortes[] = {"30x40", "20x40", "30x30", "30x35", "30x70",        "50x70",
                                         "40x40", "40x50", "50x50", "50x80", "Personalizado"};
// The order matters: construirOzraDx falls back to index 2, which is "1x4". The numbered grid from
// 1x1 to 14x14 is added after these entries.
const char* const kDimensoesFixas[] = {"Nenhum", "1x1", "1x4", "2x4", "4x4",  "1x8",
                                       "2x8",    "3x8", "4x8", "5x8", "6x11", "------"};
// Index 3, "50", is the fallback when a stored height is not in this list, so new entries must not
// shift it.
const char* const kAlturasPan[] = {"Normal", "30", "40",  "50",  "55",  "60",  "65",  "70", "75",
                                   "80",     "90", "100", "110", "120", "130", "140", "150"};

// A restore switch of the tab: on when its tag is absent or empty, else on
// exactly for "1".
bool chaveLigada(const CPosicao& registro, const char* chave) {
    const QString v = valorDaChave(registro, QString::fromLatin1(chave));
    return v.isEmpty() || v == QLatin1String("1");
}

QString uma(bool ligado) {
    return ligado ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads the fixed-size field by its offset and size, with the same encoding that aplicarOzraDx
// uses to write it.
QString filtroDoRegistro(const CPosicao& r) {
    return ozra::binario::lerTexto(reinterpret_cast<const char*>(&r), offsetof(CPosicao, filtro3d), sizeof r.filtro3d,
                                   ozra::binario::Codificacao::Utf8)
        .trimmed();
}

// The list is not editable, so its current text is one of the given items, which lets Save store
// that text without checking it.
QComboBox* lista(const char* nome, const QStringList& itens) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(false);
    c->addItems(itens);
    return c;
}

// Taking the array by reference lets the compiler supply its length, so the tables above can grow
// without a separate count.
template <std::size_t N>
QStringList textos(const char* const (&v)[N]) {
    QStringList l;
    for (const char* s : v) l << QString::fromLatin1(s);
    return l;
}

// Leaves the decimals at Qt's default of two, which is enough for the 0.25 steps and matches the
// two decimals written to PCFG. The range is set before the value so that the value is not cut to
// the default range.
QDoubleSpinBox* decimal(const char* nome, double minimo, double maximo, double passo, double valor) {
    auto* c = new QDoubleSpinBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->setRange(minimo, maximo);
    c->setSingleStep(passo);
    c->setValue(valor);
    c->setMaximumWidth(90);
    return c;
}

// The bytes of a filter file for the twin comparison; false for a file
// missing, unreadable, empty or above the bound.
bool lerFiltroLimitado(const QString& caminho, QByteArray* dados) {
    const QFileInfo info(caminho);
    // The size is checked before opening, so a huge file in a filter folder is never read into
    // memory.
    if (!info.isFile() || info.size() <= 0 || info.size() > kLimiteGemeoFiltro) return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *dados = f.read(kLimiteGemeoFiltro + 1);
    // One byte more than the bound was requested, so a file that grew after the size check shows
    // itself here and is refused. Empty data is refused too, otherwise two empty files would count
    // as twins.
    return !dados->isEmpty() && dados->size() <= kLimiteGemeoFiltro;
}

// Both suffixes have four characters, which is why a fixed four are cut. "Osso.FLT" gives "Osso";
// a name with neither suffix comes back unchanged.
QString semSufixoFiltro(const QString& nome) {
    for (const char* s : {".flt", ".f3d"})
        if (nome.endsWith(QLatin1String(s), Qt::CaseInsensitive)) return nome.left(nome.size() - 4);
    return nome;
}

// Returns absolute folders without repeats, and their order is the search order. The filter list
// and the lookup of relative "fltPac" names both use it, so they search the same places.
QStringList pastasFiltros(const QString& imagePath) {
    QStringList pastas;
    const auto juntar = [&pastas](const QString& p) {
        if (p.isEmpty()) return;
        const QString a = QDir(p).absolutePath();
        if (!pastas.contains(a)) pastas << a;
    };
    // The library folder is found whatever its letter case ("filtros" on
    // installations copied from Windows).
    // Without a data folder the name would be looked for in the working
    // folder, which must not decide what is listed.
    if (!configuracaoGlobal()->pastaDados.trimmed().isEmpty())
        juntar(ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros"))));
    // Without a picture path only the library folder can be searched. Otherwise the picture's own
    // folder comes before its parent, and cdUp fails at the root of a drive, so no parent is added
    // there.
    if (!imagePath.isEmpty()) {
        const QDir pasta = QFileInfo(imagePath).absoluteDir();
        juntar(pasta.absolutePath());
        QDir mae = pasta;
        if (mae.cdUp() && mae.exists()) juntar(mae.absolutePath());
    }
    return pastas;
}

}  // namespace

QString defaultMprRatioLabel(const CPosicao& r) {
    // The absolute value allows the crop corners to be stored in either order.
    const double ex = std::abs(r.Cropx2 - r.Cropx1), ey = std::abs(r.Cropy2 - r.Cropy1);
    // Written as a negated comparison so that a NaN extent also ends up as "Normal", not only
    // zero.
    if (!(ex > 0) || !(ey > 0)) return QStringLiteral("Normal");
    // Extents of 29.6 and 40.2 are rounded to 30 and 40 and give "30x40".
    return QStringLiteral("%1x%2").arg(std::lround(ex)).arg(std::lround(ey));
}

// Works in a fixed order: picture path, embedded record, state file, and only then the values
// derived from the record. A null object gives the default state, with no path and nothing
// available.
EstadoCapturaObjeto carregarEstadoCapturaObjeto(const CDesenho* objeto, const QString& pasta) {
    EstadoCapturaObjeto e;
    if (!objeto) return e;
    e.imagePath = resolveAvulsasPath(objeto->texto, pasta);
    e.embedded = readEmbeddedViewState(objeto, &e.registro);
    // The template state file named by the object is preferred, and the file beside the picture is
    // used when that one is missing. The path is worked out even when an embedded record exists,
    // though the file is then not read.
    e.sidecarPath = resolveAvulsasPath(templateSidecarPath(objeto), pasta);
    if (e.sidecarPath.isEmpty() || !QFileInfo(e.sidecarPath).isFile()) e.sidecarPath = imageSidecarPath(e.imagePath);
    e.sidecarExists = !e.sidecarPath.isEmpty() && QFileInfo(e.sidecarPath).isFile();
    if (!e.embedded && e.sidecarExists) {
        // The file is read into a separate record and copied only on success, so a failed read
        // leaves the default record and not a half-filled one.
        CPosicao lido;
        QString erro;
        if (carregarPosicao(e.sidecarPath, &lido, &erro)) e.registro = lido;
    }
    // Everything from here on is derived from the final record, so it must stay after both ways of
    // loading it.
    e.srcLado = ladoOrigemCaptura(e.registro);
    e.aplicarProporcao = chaveLigada(e.registro, "APPLY_RATIO");
    e.aplicarFiltro = chaveLigada(e.registro, "APPLY_FILTER3D");
    e.aplicarRecorte = chaveLigada(e.registro, "APPLY_CROP");
    const int disp = e.registro.disposicao;
    // The 3D filter needs an image object with a resolved path, some capture state, a disposition
    // other than 6, 7 or 8, and srcLado 0. If one of these is missing, the filter list is not
    // built and its restore switch is disabled.
    e.filter3dAvailable = objeto->tipo == kImagem && !e.imagePath.isEmpty() && (e.embedded || e.sidecarExists) &&
                          disp != 6 && disp != 7 && disp != 8 && e.srcLado == 0;
    return e;
}

QList<EntradaFiltro3d> listarFiltros3d(const QString& imagePath) {
    QList<EntradaFiltro3d> entradas;
    // Index 0 must remain the entry with an empty path: escolherFiltro3d returns 0 for an empty
    // reference and starts its own search at 1.
    entradas.append({textoIdioma(QStringLiteral("Sem Filtro"), QStringLiteral("No Filter")), QString(), QString()});
    QStringList vistos;
    for (const QString& pasta : pastasFiltros(imagePath)) {
        const QDir d(pasta);
        if (!d.exists()) continue;
        // Names are sorted without regard to case within one folder only. Folders are not merged,
        // so all library filters come before those beside the picture.
        const QFileInfoList arquivos = d.entryInfoList({QStringLiteral("*.flt"), QStringLiteral("*.f3d")}, QDir::Files,
                                                       QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& f : arquivos) {
            const QString caminho = f.absoluteFilePath();
            if (vistos.contains(caminho)) continue;
            vistos << caminho;
            // The picture of a filter is the .bmp of the same name in the same folder: "osso.flt"
            // shows "osso.bmp" when that file exists.
            const QString bmp = semSufixoFiltro(caminho) + QStringLiteral(".bmp");
            entradas.append({semSufixoFiltro(f.fileName()), caminho, QFileInfo(bmp).isFile() ? bmp : QString()});
        }
    }
    return entradas;
}

// Tries the cheap comparison of names first and reads file contents only for an "fltPac" reference
// that no name matched. The returned index refers to the given list, so the caller must fill its
// combo box in the same order.
int escolherFiltro3d(const QList<EntradaFiltro3d>& entradas, const QString& referencia, const QString& imagePath) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) return 0;
    QString normal = ref;
    // References may hold Windows separators, which QFileInfo does not split on other platforms.
    // Without this step the base name of such a path would be the whole path.
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = QFileInfo(normal).completeBaseName().trimmed();
    for (int i = 1; i < entradas.size(); ++i) {
        const QString& v = entradas[i].caminho;
        if (v.compare(ref, Qt::CaseInsensitive) == 0) return i;
        // The base name alone is enough, so a reference still works after the folder has changed.
        // "C:\Filtros\Osso.flt" becomes "C:/Filtros/Osso.flt" with the base "Osso", and it finds
        // "/dados/Filtros/osso.flt".
        if (!base.isEmpty() && QFileInfo(v).completeBaseName().compare(base, Qt::CaseInsensitive) == 0) return i;
    }
    if (QFileInfo(normal).fileName().startsWith(QLatin1String("fltPac"), Qt::CaseInsensitive) ||
        ref.startsWith(QLatin1String("fltPac"), Qt::CaseInsensitive)) {
        QString arquivo;
        // An absolute reference to an existing file is used as it is. Anything else is looked for
        // in the filter folders, and the first folder that has it wins.
        if (QFileInfo(normal).isAbsolute() && QFileInfo(normal).isFile()) {
            arquivo = normal;
        } else {
            for (const QString& pasta : pastasFiltros(imagePath)) {
                const QString c = QDir(pasta).filePath(normal);
                if (QFileInfo(c).isFile()) {
                    arquivo = c;
                    break;
                }
            }
        }
        QByteArray alvo;
        if (!arquivo.isEmpty() && lerFiltroLimitado(arquivo, &alvo)) {
            // The candidates are compared in list order, and the first one with the same bytes is
            // selected. Candidates that cannot be read or exceed the bound are passed over.
            for (int i = 1; i < entradas.size(); ++i) {
                QByteArray candidato;
                if (lerFiltroLimitado(entradas[i].caminho, &candidato) && candidato == alvo) return i;
            }
        }
    }
    return -1;
}

// Creates only the controls that fit the loaded state; the others keep their null pointers.
// aplicarOzraDx tests those pointers to know which parts of the record it may change, so a control
// built here under a new condition needs a matching test there.
QWidget* ReportPropertiesDialog::construirOzraDx() {
    const EstadoCapturaObjeto& e = m_estado;
    const CPosicao& r = e.registro;
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabOzraDx"));
    auto* coluna = new QVBoxLayout(aba);
    coluna->setContentsMargins(10, 10, 10, 10);
    coluna->setSpacing(8);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coluna->addLayout(form);

    QString status;
    // The order of the cases follows the order of loading: without a path nothing else matters,
    // and the embedded record is named before the state file because it wins over it.
    if (e.imagePath.isEmpty())
        status =
            textoIdioma(QStringLiteral("Imagem sem caminho resolvido. O sidecar .ozpos sera criado apenas quando o "
                                       "caminho da imagem for valido."),
                        QStringLiteral("Image without resolved path. The .ozpos sidecar will only be created when "
                                       "the image path is valid."));
    else if (e.embedded)
        status =
            textoIdioma(QStringLiteral("Configuracao do template carregada do quadro do relatorio (estado embutido)."),
                        QStringLiteral("Template configuration loaded from the report frame (embedded state)."));
    else if (e.sidecarExists)
        status = textoIdioma(QStringLiteral("Sidecar carregado: %1"), QStringLiteral("Sidecar loaded: %1"))
                     .arg(toAvulsasPath(e.sidecarPath, m_pasta));
    else
        status = textoIdioma(QStringLiteral("Sidecar nao encontrado. Ao salvar, o estado OzraDx sera gravado no "
                                            "quadro do relatorio."),
                             QStringLiteral("Sidecar not found. When saving, the OzraDx state will be written to the "
                                            "report frame."));
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("ozraStatus"));
    m_status->setWordWrap(true);
    coluna->addWidget(m_status);

    if (e.srcLado != kLadoPan && e.srcLado != kLadoCortes) {
        auto* grupo = new QGroupBox(QStringLiteral("Aplicar no 'Preparar no OzraDx'"));
        grupo->setObjectName(QStringLiteral("ozraRestoreGroup"));
        auto* grade = new QGridLayout(grupo);
        grade->setContentsMargins(10, 10, 10, 10);
        grade->setHorizontalSpacing(14);
        grade->setVerticalSpacing(8);
        m_todos = new QCheckBox(QStringLiteral("Selecionar tudo"));
        m_todos->setObjectName(QStringLiteral("ozraSelectAll"));
        m_proporcao = new QCheckBox(QStringLiteral("Proporcao"));
        m_proporcao->setObjectName(QStringLiteral("ozraApplyRatio"));
        m_proporcao->setChecked(e.aplicarProporcao);
        m_filtro = new QCheckBox(QStringLiteral("Filtro 3D"));
        m_filtro->setObjectName(QStringLiteral("ozraApplyFilter"));
        m_filtro->setChecked(e.aplicarFiltro);
        // The switch stays visible when no 3D filter applies, but disabled. marcarTodos and
        // recalcularTodos then leave it out of "Selecionar tudo".
        m_filtro->setEnabled(e.filter3dAvailable);
        if (!e.filter3dAvailable)
            m_filtro->setToolTip(textoIdioma(QStringLiteral("Disponivel apenas para imagens de origem 3D."),
                                             QStringLiteral("Available only for images with 3D origin.")));
        m_recorte = new QCheckBox(QStringLiteral("Recorte dos planos"));
        m_recorte->setObjectName(QStringLiteral("ozraApplyCrop"));
        m_recorte->setChecked(e.aplicarRecorte);
        grade->addWidget(m_todos, 0, 0, 1, 2);
        grade->addWidget(m_proporcao, 1, 0);
        grade->addWidget(m_filtro, 1, 1);
        grade->addWidget(m_recorte, 2, 0);
        coluna->addWidget(grupo);
        connect(m_todos, &QCheckBox::toggled, this, &ReportPropertiesDialog::marcarTodos);
        for (QCheckBox* c : {m_proporcao, m_filtro, m_recorte})
            connect(c, &QCheckBox::toggled, this, &ReportPropertiesDialog::recalcularTodos);
        // Sets "Selecionar tudo" from the three loaded switches. The toggled signal this may send
        // reaches marcarTodos, which returns at once because m_atualizandoTodos is set.
        recalcularTodos();

        m_proporcaoMpr = lista("ozraMprRatio", textos(kProporcoesMpr));
        // A saved ratio wins; without one the label is derived from the crop box. A label outside
        // the list, such as "33x41", selects "Normal".
        QString atual = valorDaChave(r, QStringLiteral("MPR_RATIO")).trimmed();
        if (atual.isEmpty()) atual = defaultMprRatioLabel(r);
        m_proporcaoMpr->setCurrentIndex(std::max(0, m_proporcaoMpr->findText(atual, Qt::MatchExactly)));
        form->addRow(QStringLiteral("Proporcao MPR:"), m_proporcaoMpr);
    }

    if (e.filter3dAvailable) {
        m_listaFiltros = new QComboBox;
        m_listaFiltros->setObjectName(QStringLiteral("ozraFilterList"));
        m_listaFiltros->setEditable(false);
        m_listaFiltros->setIconSize(QSize(40, 40));
        const QList<EntradaFiltro3d> entradas = listarFiltros3d(e.imagePath);
        // The items are added in the order of the entries, so the index from escolherFiltro3d is
        // valid for the combo box. The file path travels as item data and is what Save writes.
        for (const EntradaFiltro3d& f : entradas)
            m_listaFiltros->addItem(f.icone.isEmpty() ? QIcon() : QIcon(f.icone), f.nome, f.caminho);
        const QString salvo = filtroDoRegistro(r);
        int indice = escolherFiltro3d(entradas, salvo, e.imagePath);
        // A saved filter that is no longer found gets an entry of its own with the saved reference
        // as data. Saving without touching the list then keeps the reference instead of dropping
        // the filter.
        if (indice < 0) {
            m_listaFiltros->addItem(
                textoIdioma(QStringLiteral("Filtro salvo: %1"), QStringLiteral("Saved filter: %1")).arg(salvo), salvo);
            indice = m_listaFiltros->count() - 1;
        }
        m_listaFiltros->setCurrentIndex(indice);
        form->addRow(QStringLiteral("Filtro 3D:"), m_listaFiltros);
    }

    if (e.srcLado == kLadoCortes) {
        // When the record holds no cross-section settings, each control below starts from its own
        // default: thickness 0, ratio 30x40, layout 1x4, step 1 and one page.
        const ConfigCortesCaptura c = lerCCFG(r);
        auto* grupo = new QGroupBox(QStringLiteral("Configuracoes de Cortes"));
        grupo->setObjectName(QStringLiteral("ozraSlicesGroup"));
        auto* f = new QFormLayout(grupo);
        m_cortesEspessura = decimal("ozraSlicesThickness", 0, 200, 0.25, c.presente ? c.espessura : 0);
        m_cortesProporcao = lista("ozraSlicesRatio", textos(kProporcoesCortes));
        m_cortesProporcao->setCurrentIndex(
            std::max(0, m_cortesProporcao->findText(c.presente ? c.tamanho : QStringLiteral("30x40"))));
        QStringList dims = textos(kDimensoesFixas);
        // Adds 196 numbered layouts after the twelve fixed ones, so some texts appear twice.
        // findText returns the first, so "2x4" selects the fixed entry; as the text is what gets
        // saved, either entry gives the same result.
        for (int i = 1; i <= 14; ++i)
            for (int j = 1; j <= 14; ++j) dims << QStringLiteral("%1x%2").arg(i).arg(j);
        m_cortesDimensoes = lista("ozraSlicesLayout", dims);
        const int dim = m_cortesDimensoes->findText(c.presente ? c.relacao : QStringLiteral("1x4"));
        m_cortesDimensoes->setCurrentIndex(dim < 0 ? 2 : dim);
        m_cortesPasso = decimal("ozraSlicesStep", 0.1, 50, 0.5, c.presente ? c.passo : 1);
        m_cortesExibir = lista("ozraSlicesShow", {QStringLiteral("Todos"), QStringLiteral("Selecionados")});
        // A stored number outside the list selects the first entry, so a damaged or foreign record
        // cannot leave the box without a selection.
        m_cortesExibir->setCurrentIndex(c.presente && c.tipo >= 0 && c.tipo <= 1 ? c.tipo : 0);
        m_cortesObliquo =
            lista("ozraSlicesDirection", {QStringLiteral("Obliquo"), QStringLiteral("Axiais"), QStringLiteral("ATM")});
        // The direction comes from its own field of the record and not from the CCFG text, and it
        // is saved there separately.
        m_cortesObliquo->setCurrentIndex(r.direcao >= 0 && r.direcao <= 2 ? r.direcao : 0);
        m_cortesPaginas = decimal("ozraSlicesPages", 1, 999, 1, c.presente ? c.paginas : 1);
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_cortesProporcao, m_cortesDimensoes, m_cortesExibir, m_cortesObliquo})
            w->setMaximumWidth(90);
        f->addRow(QStringLiteral("Espessura:"), m_cortesEspessura);
        f->addRow(QStringLiteral("Proporcao:"), m_cortesProporcao);
        f->addRow(QStringLiteral("Dimensoes:"), m_cortesDimensoes);
        f->addRow(QStringLiteral("Passo:"), m_cortesPasso);
        f->addRow(QStringLiteral("Exibir:"), m_cortesExibir);
        f->addRow(QStringLiteral("Obliquo:"), m_cortesObliquo);
        f->addRow(QStringLiteral("Paginas:"), m_cortesPaginas);
        coluna->addWidget(grupo);
    }

    if (e.srcLado == kLadoPan) {
        // Without stored panoramic settings the controls start at thickness 12, height 50 and type
        // RX.
        const ConfigPanCaptura p = lerPCFG(r);
        auto* grupo = new QGroupBox(QStringLiteral("Configuracoes de Panoramica"));
        grupo->setObjectName(QStringLiteral("ozraPanGroup"));
        auto* f = new QFormLayout(grupo);
        m_panEspessura = decimal("ozraPanThickness", 0, 200, 0.25, p.presente ? p.espessura : 12);
        m_panAltura = lista("ozraPanHeight", textos(kAlturasPan));
        const int alt = m_panAltura->findText(p.presente ? p.altura : QStringLiteral("50"));
        m_panAltura->setCurrentIndex(alt < 0 ? 3 : alt);
        m_panTipo = lista("ozraPanType", {QStringLiteral("RX"), QStringLiteral("MIP"), QStringLiteral("Volume")});
        m_panTipo->setCurrentIndex(p.presente && p.tipo >= 0 && p.tipo <= 2 ? p.tipo : 0);
        m_panAltura->setMaximumWidth(90);
        m_panTipo->setMaximumWidth(90);
        f->addRow(QStringLiteral("Espessura:"), m_panEspessura);
        f->addRow(QStringLiteral("Altura:"), m_panAltura);
        f->addRow(QStringLiteral("Tipo:"), m_panTipo);
        coluna->addWidget(grupo);
    }

    auto* linha = new QWidget;
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    // These three arrays run in parallel, and aplicarOzraDx reads m_exibicao by the same
    // positions. Moving an entry in one place alone would store a switch in the wrong field.
    const char* nomes[6] = {"Regua", "Regua mm", "Borda", "Guias MPR", "Curva Obq", "Referencias"};
    const char* objetos[6] = {"ozraRuler", "ozraRulerMm", "ozraBorder", "ozraGuides", "ozraCurve", "ozraReferences"};
    const bool valores[6] = {r.perfil.regua, r.perfil.reguaMM,  r.perfil.borda,
                             r.perfil.guias, r.perfil.curvaObq, r.perfil.referencia};
    for (int i = 0; i < 6; ++i) {
        m_exibicao[i] = new QCheckBox(QString::fromLatin1(nomes[i]));
        m_exibicao[i]->setObjectName(QString::fromLatin1(objetos[i]));
        m_exibicao[i]->setChecked(valores[i]);
        l->addWidget(m_exibicao[i]);
    }
    l->addStretch();
    form->addRow(QStringLiteral("Exibicao:"), linha);
    coluna->addStretch();
    return aba;
}

// Passes the state of "Selecionar tudo" on to the switches. The flag silences recalcularTodos in
// the meantime; without it, the first switch to change would recompute "Selecionar tudo" from a
// half-updated set.
void ReportPropertiesDialog::marcarTodos(bool marcado) {
    if (m_atualizandoTodos) return;
    m_atualizandoTodos = true;
    m_proporcao->setChecked(marcado);
    m_recorte->setChecked(marcado);
    if (m_filtro->isEnabled()) m_filtro->setChecked(marcado);
    m_atualizandoTodos = false;
    // Run once the flag is down, so that "Selecionar tudo" is matched to the final state of the
    // switches.
    recalcularTodos();
}

// Keeps "Selecionar tudo" on exactly when every switch that can be used is on. With ratio and crop
// checked and the filter disabled, it is on. The flag stops the resulting signal from running
// marcarTodos, which would otherwise clear the other switches when one is unchecked.
void ReportPropertiesDialog::recalcularTodos() {
    if (m_atualizandoTodos || !m_todos) return;
    m_atualizandoTodos = true;
    m_todos->setChecked(m_proporcao->isChecked() && m_recorte->isChecked() &&
                        (!m_filtro->isEnabled() || m_filtro->isChecked()));
    m_atualizandoTodos = false;
}

// Changes the record loaded with the dialog in place and embeds it in the object at the end.
// Fields without a control therefore keep their loaded values, apart from the plane and mode reset
// below.
void ReportPropertiesDialog::aplicarOzraDx() {
    CPosicao& r = m_estado.registro;
    if (m_listaFiltros) {
        // The whole field is cleared first, so a shorter name leaves no remains of a longer one
        // behind it. Without a filter list the field is not touched and the saved filter survives.
        std::memset(r.filtro3d, 0, sizeof r.filtro3d);
        // UTF-8 as the capture writes it, cut on a character boundary. A
        // full path too long for the field is stored as its file name,
        // which the viewer and this tab still find, where a cut path would
        // name nothing.
        QString valor = m_listaFiltros->currentData().toString();
        if (valor.toUtf8().size() > static_cast<int>(sizeof r.filtro3d) - 1 && QFileInfo(valor).isAbsolute())
            valor = QFileInfo(valor).fileName();
        ozra::binario::gravarTexto(reinterpret_cast<char*>(&r), offsetof(CPosicao, filtro3d), sizeof r.filtro3d, valor,
                                   ozra::binario::Codificacao::Utf8);
    }
    // m_todos exists only when the restore group was built, together with the MPR ratio list, so
    // this one test covers all the controls read here.
    if (m_todos) {
        setTagCaptura(&r, QStringLiteral("MPR_RATIO"), m_proporcaoMpr->currentText().trimmed());
        setTagCaptura(&r, QStringLiteral("APPLY_RATIO"), uma(m_proporcao->isChecked()));
        // A disabled filter switch is written as "0", whatever its check mark shows.
        setTagCaptura(&r, QStringLiteral("APPLY_FILTER3D"), uma(m_filtro->isEnabled() && m_filtro->isChecked()));
        setTagCaptura(&r, QStringLiteral("APPLY_CROP"), uma(m_recorte->isChecked()));
    }
    // srcLado is the value found at loading and matches the group that was built; the pointer test
    // also guards against a tab without it.
    if (m_estado.srcLado == kLadoCortes && m_cortesEspessura) {
        ConfigCortesCaptura c;
        c.espessura = m_cortesEspessura->value();
        c.tamanho = m_cortesProporcao->currentText().trimmed();
        c.relacao = m_cortesDimensoes->currentText().trimmed();
        c.passo = m_cortesPasso->value();
        c.tipo = m_cortesExibir->currentIndex();
        c.paginas = m_cortesPaginas->value();
        setTagCaptura(&r, QStringLiteral("CCFG"), formatarCCFG(c));
        r.direcao = m_cortesObliquo->currentIndex();
    }
    if (m_estado.srcLado == kLadoPan && m_panEspessura) {
        // Thickness with two decimals, height and type index are joined by bars; the untouched
        // defaults give "12.00|50|0". The text is limited to 63 characters.
        const QString valor =
            QStringList{QString::number(m_panEspessura->value(), 'f', 2), m_panAltura->currentText().trimmed(),
                        QString::number(m_panTipo->currentIndex())}
                .join(QLatin1Char('|'))
                .left(63);
        setTagCaptura(&r, QStringLiteral("PCFG"), valor);
    }
    if (m_estado.srcLado != 0) {
        // For a record with a nonzero srcLado, the three planes go back to the values of a newly
        // built CPosicao, and mode 2 becomes 0. Records with srcLado 0 keep their planes and mode.
        const CPosicao fresco;
        r.planoAxi = fresco.planoAxi;
        r.planoSagi = fresco.planoSagi;
        r.planoCoro = fresco.planoCoro;
        if (r.modo == 2) r.modo = 0;
    }
    r.perfil.regua = m_exibicao[0]->isChecked();
    r.perfil.reguaMM = m_exibicao[1]->isChecked();
    r.perfil.borda = m_exibicao[2]->isChecked();
    r.perfil.guias = m_exibicao[3]->isChecked();
    r.perfil.curvaObq = m_exibicao[4]->isChecked();
    r.perfil.referencia = m_exibicao[5]->isChecked();
    writeEmbeddedViewState(m_objeto, &r);
}

// Looks for a state to leave beside the picture, the embedded record first and the template file
// second. Having neither is not an error. erro may be null in the branches that fill it here.
bool prepararEstadoNoOzra(const CDesenho* objeto, const QString& imagePath, const QString& pasta, QString* erro) {
    if (imagePath.isEmpty() || !QFileInfo(imagePath).isFile()) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("a imagem %1 nao existe"), QStringLiteral("the image %1 does not exist"))
                        .arg(imagePath);
        return false;
    }
    const QString destino = imageSidecarPath(imagePath);
    // With no destination name or no object there is nothing to write, which counts as success.
    if (destino.isEmpty() || !objeto) return true;
    CPosicao embutido;
    if (readEmbeddedViewState(objeto, &embutido)) {
        // Written whole through a temporary file: the old state stays when
        // the write fails.
        if (salvarPosicao(embutido, destino)) return true;
        if (erro) *erro = ozra::plataforma::ultimaFalhaGravacao().motivo;
        // A failed write ends here and does not fall back to the template file, which could hold
        // an older state than the embedded record.
        return false;
    }
    const QString modelo = resolveAvulsasPath(templateSidecarPath(objeto), pasta);
    if (modelo.isEmpty() || !QFileInfo(modelo).isFile()) return true;
    // When the template already is the destination, copying would replace the file with itself.
    // The paths are compared without regard to case, so two spellings of one Windows path count as
    // the same file.
    if (QFileInfo(modelo).absoluteFilePath().compare(QFileInfo(destino).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return true;
    return ozra::plataforma::copiarArquivoSeguro(modelo, destino, true, erro);
}

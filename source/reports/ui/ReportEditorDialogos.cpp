// The report editor window's small dialogs and document edits of the Edit
// and Tools menus: find and replace, the report properties, the object
// list, removing a curve's points, auto-texts, the logo search, and two
// small helpers (a path inside a folder, a widget holding a layout).

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <set>

namespace {

QString tr2(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// The arguments come as text first, then title, each in Portuguese and then English. All four are
// plain literals, so swapping a pair compiles but shows the wrong words.
void informar(const char* textoPt, const char* textoEn, const char* tituloPt, const char* tituloEn) {
    mostrarAviso(CInteracaoUsuario::Icone::Informacao, tr2(textoPt, textoEn), tr2(tituloPt, tituloEn));
}

// Tests just the pointer. A document with no objects passes, so callers must still cope with an
// empty list.
bool temLista(const CPaginaImpressao* d) {
    return d != nullptr;
}

// The names are the same in both interface languages, since they do not go through tr2. A type
// that matches none of the cases is listed as "Objeto".
QString nomeTipo(int tipo) {
    switch (tipo) {
        case kDesenhoLinha: return QStringLiteral("Linha");
        case kDesenhoQuadro: return QStringLiteral("Retangulo");
        case kDesenhoCirculo: return QStringLiteral("Circulo");
        case kDesenhoTexto: return QStringLiteral("Texto");
        case kDesenhoImagem: return QStringLiteral("Imagem");
        case kDesenhoSubrelatorio: return QStringLiteral("SubRelatorio");
        default: return QStringLiteral("Objeto");
    }
}

/// "#AARRGGBB" of a packed colour: every 32-bit value shows and reads back.
QString textoArgb(std::int32_t argb) {
    // The cast to unsigned shows the bits as they are stored: -65536 is written as "#FFFF0000".
    // Padding to eight digits keeps the alpha part visible when it is zero, so 0 gives
    // "#00000000".
    return QStringLiteral("#%1").arg(static_cast<quint32>(argb), 8, 16, QLatin1Char('0')).toUpper();
}

// Reverses textoArgb, with or without the "#". Exactly eight characters are required, so a
// half-typed "#FF00" or a six-digit colour fails. On failure *argb is not touched, and the callers
// use that to keep the value they started with.
bool lerArgb(const QString& texto, std::int32_t* argb) {
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('#'))) t.remove(0, 1);
    if (t.size() != 8) return false;
    bool ok = false;
    // Read as unsigned because a colour with high alpha, such as "FFFF0000", is beyond the range
    // of a signed 32-bit integer and would be rejected.
    const quint32 v = t.toUInt(&ok, 16);
    if (ok) *argb = static_cast<std::int32_t>(v);
    return ok;
}

// Surrounding blanks are allowed. When the text is not a whole number, *valor keeps what the
// caller put there.
bool inteiro(const QString& texto, int* valor) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (ok) *valor = v;
    return ok;
}

}  // namespace

// ---------------------------------------------------------- find and replace

void ReportEditorWindow::localizarSubstituir() {
    // The dialog lives on the stack and owns its widgets, so the fields captured by the button
    // handlers exist for as long as the buttons can be clicked.
    if (!temLista(m_documento.get())) return;
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgLocalizarSubstituir"));
    dlg.setWindowTitle(tr2("Localizar e Substituir", "Find and Replace"));
    dlg.resize(430, 150);
    auto* coluna = new QVBoxLayout(&dlg);
    auto* form = new QFormLayout();
    auto* localizar = new QLineEdit(&dlg);
    localizar->setObjectName(QStringLiteral("localizarTexto"));
    auto* substituir = new QLineEdit(&dlg);
    substituir->setObjectName(QStringLiteral("substituirTexto"));
    form->addRow(tr2("Localizar:", "Find:"), localizar);
    form->addRow(tr2("Substituir por:", "Replace with:"), substituir);
    coluna->addLayout(form);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
    // The action role gives the button no closing effect, so the user can step through several
    // matches, or replace and search again, without reopening the dialog. Close is the button that
    // ends it.
    QPushButton* proximo = botoes->addButton(tr2("Localizar proximo", "Find Next"), QDialogButtonBox::ActionRole);
    proximo->setObjectName(QStringLiteral("btnLocalizarProximo"));
    QPushButton* tudo = botoes->addButton(tr2("Substituir tudo", "Replace All"), QDialogButtonBox::ActionRole);
    tudo->setObjectName(QStringLiteral("btnSubstituirTudo"));
    coluna->addWidget(botoes);
    // The text is read at the moment of the click, not when the dialog is built, so each press
    // uses what the field holds then.
    connect(proximo, &QPushButton::clicked, this, [this, localizar] { localizarProximo(localizar->text()); });
    connect(tudo, &QPushButton::clicked, this,
            [this, localizar, substituir] { substituirTudo(localizar->text(), substituir->text()); });
    connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    executarDialogo(&dlg);
}

// Selects the next object whose text contains the search text, ignoring case. Objects of every
// type are searched, so the file reference an image keeps in texto can match as well.
void ReportEditorWindow::localizarProximo(const QString& texto) {
    if (texto.isEmpty() || !m_documento) return;
    const QList<CDesenho*>& lista = m_documento->desenhos;
    const int n = lista.size();
    // The index is used just when an object is selected. Otherwise -1 makes the search start at
    // object 0.
    const int c = m_canvas->selectedObject() ? m_canvas->selectedIndex() : -1;
    const int b = c + 1;
    // From the one after the selection to the end, then from the start up
    // to and including the selection itself.
    for (int k = 0; k < n; ++k) {
        // The modulo wraps the search round. With 5 objects and number 3 selected, b is 4 and the
        // order is 4, 0, 1, 2, 3. With the last one selected, b is 5 and the search starts at 0.
        // An empty list does not enter the loop, so there is no division by zero.
        const int i = (b + k) % n;
        const CDesenho* d = lista[i];
        if (d && !d->texto.isEmpty() && d->texto.contains(texto, Qt::CaseInsensitive)) {
            m_canvas->selectObject(i);
            return;
        }
    }
    informar("Texto nao encontrado.", "Text not found.", "Localizar", "Find");
}

// Replaces every occurrence in every object, ignoring case. An empty search text is refused
// because contains would find it in each object; an empty substitute is allowed and deletes the
// matches.
void ReportEditorWindow::substituirTudo(const QString& texto, const QString& substituto) {
    if (texto.isEmpty() || !m_documento || m_somenteLeitura) return;
    bool alguma = false;
    // A first pass looks for a match, so a search that finds nothing leaves no empty step in the
    // undo history. The undo step has to be taken before the first text changes.
    for (const CDesenho* d : m_documento->desenhos)
        alguma = alguma || (d && d->texto.contains(texto, Qt::CaseInsensitive));
    int n = 0;
    if (alguma) {
        // One undo step brings every replaced text back.
        m_canvas->pushUndo();
        for (CDesenho* d : m_documento->desenhos) {
            if (!d || !d->texto.contains(texto, Qt::CaseInsensitive)) continue;
            d->texto.replace(texto, substituto, Qt::CaseInsensitive);
            // Counts objects, not occurrences: a text that holds the word three times adds one to
            // the number in the closing message.
            ++n;
        }
    }
    if (n > 0) {
        m_canvas->update();
        markDirty();
        // The replaced texts may lie on any page.
        refreshThumbnails();
    }
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 tr2("%1 objeto(s) atualizado(s).", "%1 object(s) updated.").arg(n), tr2("Substituir", "Replace"));
}

// ---------------------------------------------------------- report properties

void ReportEditorWindow::propriedadesRelatorio() {
    // The dialog works on its own fields, and the document is written after OK, so Cancel leaves
    // everything as it was.
    if (!m_documento) return;
    CPaginaImpressao* doc = m_documento.get();
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgPropriedadesRelatorio"));
    dlg.setWindowTitle(tr2("Propriedades do Relatorio", "Report Properties"));
    dlg.resize(560, 220);
    auto* coluna = new QVBoxLayout(&dlg);
    coluna->setContentsMargins(12, 10, 12, 10);
    coluna->setSpacing(8);
    auto* grade = new QGridLayout();
    grade->setHorizontalSpacing(10);
    grade->setVerticalSpacing(8);

    auto* nome = new QLineEdit(doc->Nome, &dlg);
    nome->setObjectName(QStringLiteral("propNome"));
    grade->addWidget(new QLabel(tr2("Nome:", "Name:"), &dlg), 0, 0);
    grade->addWidget(nome, 0, 1, 1, 3);

    auto caixa = [&dlg](const char* objeto, int minimo, int maximo, int valor) {
        auto* s = new QSpinBox(&dlg);
        s->setObjectName(QLatin1String(objeto));
        // The range must be set before the value. A spin box starts with the range 0 to 99 and
        // clamps what it is given, so a width of 210 would otherwise end up as 99.
        s->setRange(minimo, maximo);
        s->setValue(valor);
        return s;
    };
    // A stored size below 1 is shown as the A4 value, the same replacement setReport makes when a
    // document is loaded.
    QSpinBox* largura = caixa("propLargura", 1, 2000, doc->Largura < 1 ? 210 : doc->Largura);
    QSpinBox* altura = caixa("propAltura", 1, 2000, doc->Altura < 1 ? 297 : doc->Altura);
    auto* vezes = new QLabel(QStringLiteral("x"), &dlg);
    vezes->setAlignment(Qt::AlignCenter);
    grade->addWidget(new QLabel(tr2("Tamanho (L/A) mm:", "Size (W/H) mm:"), &dlg), 1, 0);
    grade->addWidget(largura, 1, 1);
    grade->addWidget(vezes, 1, 2);
    grade->addWidget(altura, 1, 3);

    // The colour as "#AARRGGBB": every value the document can hold shows
    // and is kept as it was when the field is not touched.
    auto* cor = new QLineEdit(textoArgb(doc->CorFundo), &dlg);
    cor->setObjectName(QStringLiteral("propCor"));
    // The validator keeps other characters out but must let unfinished entries through, or typing
    // would be impossible. Whether the text is a full colour is decided by lerArgb each time it is
    // used.
    cor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,8}")), cor));
    auto* amostra = new QPushButton(&dlg);
    amostra->setObjectName(QStringLiteral("propCorAmostra"));
    amostra->setFixedWidth(90);
    auto reestilizar = [cor, amostra] {
        std::int32_t v = 0;
        // While the text is incomplete, the swatch keeps the last full colour instead of
        // flickering to another.
        if (!lerArgb(cor->text(), &v)) return;
        amostra->setStyleSheet(
            QStringLiteral("background:%1;").arg(QColor::fromRgba(static_cast<QRgb>(v)).name(QColor::HexRgb)));
    };
    reestilizar();
    connect(cor, &QLineEdit::textChanged, amostra, reestilizar);
    // The chooser starts from the colour in the field, or from 0 if the field cannot be read. A
    // cancelled choice comes back as an invalid colour and changes nothing. A valid one is written
    // to the field, whose textChanged signal then restyles the swatch.
    connect(amostra, &QPushButton::clicked, &dlg, [cor, &dlg] {
        std::int32_t v = 0;
        lerArgb(cor->text(), &v);
        const QColor escolhida =
            escolherCorUsuario(QColor::fromRgba(static_cast<QRgb>(v)), &dlg, tr2("Cor do relatorio", "Report color"));
        if (escolhida.isValid()) cor->setText(textoArgb(static_cast<std::int32_t>(escolhida.rgba())));
    });
    grade->addWidget(new QLabel(tr2("Cor:", "Color:"), &dlg), 2, 0);
    grade->addWidget(cor, 2, 1);
    grade->addWidget(amostra, 2, 2, 1, 2);

    QSpinBox* resolucao = caixa("propResolucao", 10, 2400, doc->Resolucao < 1 ? 320 : doc->Resolucao);
    grade->addWidget(new QLabel(tr2("Resolucao:", "Resolution:"), &dlg), 3, 0);
    grade->addWidget(resolucao, 3, 1, 1, 2);

    auto* grupo = new QComboBox(&dlg);
    grupo->setObjectName(QStringLiteral("propGrupo"));
    grupo->setEditable(true);
    // The set sorts the group numbers and drops duplicates. With IdGrupo 3 and objects in groups
    // "1", "3" and "x", the list offers 1 and 3, because a group that is not a number is skipped.
    std::set<int> grupos{doc->IdGrupo};
    for (const CDesenho* d : doc->desenhos) {
        int g = 0;
        if (d && inteiro(d->grupo, &g)) grupos.insert(g);
    }
    for (int g : grupos) grupo->addItem(QString::number(g), g);
    // Set after the items are added: the first item put into an empty box becomes the current one,
    // so the field would otherwise show the lowest group instead of the document's own.
    grupo->setEditText(QString::number(doc->IdGrupo));
    grade->addWidget(new QLabel(tr2("Grupo:", "Group:"), &dlg), 4, 0);
    grade->addWidget(grupo, 4, 1, 1, 3);
    coluna->addLayout(grade);

    auto* linhaBotoes = new QHBoxLayout();
    auto* pagina = new QPushButton(tr2("Pagina", "Page"), &dlg);
    pagina->setObjectName(QStringLiteral("propPagina"));
    connect(pagina, &QPushButton::clicked, &dlg, [] {
        informar("Configuracao avancada de pagina sera adicionada em etapa posterior.",
                 "Advanced page configuration will be added at a later stage.", "Pagina", "Page");
    });
    linhaBotoes->addWidget(pagina, 0, Qt::AlignLeft);
    linhaBotoes->addStretch();
    coluna->addLayout(linhaBotoes);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    coluna->addWidget(botoes);

    if (executarDialogo(&dlg) != QDialog::Accepted) return;
    doc->Nome = nome->text();
    doc->Largura = largura->value();
    doc->Altura = altura->value();
    // v starts from the stored colour, and an incomplete entry leaves the background as it was.
    // The group number below is handled the same way: text that is not an integer is ignored.
    std::int32_t v = doc->CorFundo;
    if (lerArgb(cor->text(), &v)) doc->CorFundo = v;
    doc->Resolucao = resolucao->value();
    int g = 0;
    if (inteiro(grupo->currentText(), &g)) doc->IdGrupo = g;
    // The page size and count are taken anew; the canvas's history is of
    // the old page geometry.
    doc->PageCount = m_canvas->pageCount();
    m_canvas->setReport(doc, m_pedido.patientPath);
    updateWindowTitle();
    markDirty();
    refreshThumbnails();
}

// ---------------------------------------------------------------- object list

void ReportEditorWindow::listaObjetos() {
    // An empty list is reported at once rather than shown as an empty dialog; this test also
    // covers having no document.
    if (!m_documento || m_documento->desenhos.isEmpty()) {
        informar("Nao existem objetos no relatorio.", "There are no objects in the report.", "Lista de Objetos",
                 "Object List");
        return;
    }
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgListaObjetos"));
    dlg.setWindowTitle(tr2("Lista de Objetos", "Object List"));
    dlg.resize(380, 340);
    auto* coluna = new QVBoxLayout(&dlg);
    auto* lista = new QListWidget(&dlg);
    lista->setObjectName(QStringLiteral("listaObjetosLista"));
    // Each entry gets a row, even a null one, so that the row number equals the index in desenhos.
    // Leaving entries out would make the later selectObject pick the wrong object. The number
    // shown is one higher than the index.
    const QList<CDesenho*>& objetos = m_documento->desenhos;
    for (int i = 0; i < objetos.size(); ++i)
        lista->addItem(QStringLiteral("%1 - %2").arg(i + 1).arg(nomeTipo(objetos[i] ? objetos[i]->tipo : 0)));
    const int selecionado = m_canvas->selectedObject() ? m_canvas->selectedIndex() : -1;
    if (selecionado >= 0 && selecionado < lista->count()) lista->setCurrentRow(selecionado);
    coluna->addWidget(lista);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // A double click on a row counts as OK. The click has already made that row current, so the
    // code after the dialog handles both ways alike.
    connect(lista, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
    coluna->addWidget(botoes);
    if (executarDialogo(&dlg) != QDialog::Accepted) return;
    // currentRow is -1 when nothing was chosen, which the range test below turns into no
    // selection.
    const int linha = lista->currentRow();
    // The document may have changed while the dialog ran.
    if (linha >= 0 && linha < m_documento->desenhos.size()) m_canvas->selectObject(linha);
}

// ------------------------------------------------------------- small edits

void ReportEditorWindow::removerPontosAuxiliares() {
    if (m_somenteLeitura) return;
    // The canvas does the removal and returns whether there was anything to remove. The report is
    // marked as changed in that case alone; otherwise the user gets the message below.
    if (m_canvas->removeAuxiliaryPoints()) {
        updateSelection(nullptr);
        m_canvas->update();
        markDirty();
        return;
    }
    informar("O objeto selecionado nao possui pontos auxiliares.", "The selected object has no auxiliary points.",
             "Remover pontos", "Remove points");
}

void ReportEditorWindow::inserirAutoTexto(const QString& texto) {
    CDesenho* d = m_canvas->selectedObject();
    // The auto-text needs a selected text box. For other types texto can mean something else, as
    // for images, where it holds the file reference.
    if (!d || d->tipo != kDesenhoTexto) {
        informar("Selecione uma caixa de texto para inserir o auto-texto.",
                 "Select a text box to insert the auto-text.", "Inserir auto-texto", "Insert auto-text");
        return;
    }
    if (!m_somenteLeitura) m_canvas->pushUndo();
    // The auto-text begins on a line of its own: "A" plus "B" gives "A", a line break and "B". A
    // text that is empty or already ends in a line break gets no extra one.
    if (!d->texto.isEmpty() && !d->texto.endsWith(QLatin1Char('\n'))) d->texto += QLatin1Char('\n');
    d->texto += texto;
    m_canvas->update();
    markDirty();
    refreshActiveThumbnail();
}

// --------------------------------------------------------------------- logos

QString ReportEditorWindow::procurarLogomarca(bool fundoPreto) const {
    // The order is the preference. In each folder the header pictures come before the logos, and
    // JPG before PNG before BMP. An earlier pattern with any match wins over all later ones.
    static const char* const kNormal[] = {"cabec*.jpg", "cabec*.png", "cabec*.bmp",
                                          "logo*.jpg",  "logo*.png",  "logo*.bmp"};
    // The last two patterns are wider than the first three: "cabecalho_b.jpg" does not match
    // "cabec_b*.jpg" but is caught by "cabe*_b*.jpg".
    static const char* const kPreto[] = {"cabec_b*.jpg", "cabec_b*.png", "cabec_b*.bmp", "cabe*_b*.jpg",
                                         "cabe*_b*.png"};
    QStringList pastas;
    auto acrescentar = [&pastas](const QString& p) {
        if (p.isEmpty()) return;
        // The path is cleaned before the duplicate test, so a report that lies directly in the
        // patient's folder does not cause that folder to be searched twice.
        const QString limpa = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
        if (!pastas.contains(limpa)) pastas << limpa;
    };
    acrescentar(m_pedido.patientPath);
    if (!m_pedido.reportPath.isEmpty()) acrescentar(QFileInfo(m_pedido.reportPath).absolutePath());
    // The patient's folder was added first, and all patterns are tried in one folder before the
    // next. A low-ranking match there therefore beats a high-ranking one beside the report.
    for (const QString& pasta : pastas) {
        const QDir dir(pasta);
        if (!dir.exists()) continue;
        auto tentar = [&dir](const char* padrao) {
            // QDir's name filters ignore case unless told otherwise.
            const QStringList nomes = dir.entryList({QLatin1String(padrao)}, QDir::Files, QDir::Name);
            // The names are sorted, so with "logo1.jpg" and "logo2.jpg" present the first is taken
            // on each call, whatever order the file system lists them in.
            return nomes.isEmpty() ? QString() : dir.filePath(nomes.first());
        };
        if (fundoPreto) {
            for (const char* p : kPreto)
                if (const QString f = tentar(p); !f.isEmpty()) return f;
        } else {
            for (const char* p : kNormal)
                if (const QString f = tentar(p); !f.isEmpty()) return f;
        }
    }
    // With no match in the folders, the picture currently named in the images panel is used, for
    // the black background too. The text is empty if there is no panel, and inserirLogomarca reads
    // that as nothing found.
    return m_painelImagens ? m_painelImagens->currentFileName() : QString();
}

void ReportEditorWindow::inserirLogomarca(bool fundoPreto) {
    if (m_somenteLeitura) return;
    // The search runs anew on each insertion, so a logo file added to the folder while the editor
    // is open is found.
    const QString f = procurarLogomarca(fundoPreto);
    if (f.isEmpty()) {
        if (fundoPreto)
            informar("Nenhuma logomarca com fundo preto encontrada no contexto atual.",
                     "No black-background logo found in the current context.", "Inserir", "Insert");
        else
            informar("Nenhuma logomarca encontrada no contexto atual.", "No logo found in the current context.",
                     "Inserir", "Insert");
        return;
    }
    m_canvas->insertImage(f, false);
    markDirty();
}

// ------------------------------------------------------------------- helpers

bool ReportEditorWindow::caminhoDentroDaPasta(const QString& arquivo, const QString& pasta) {
    // An empty path would be resolved to the current directory and could give a false match, so it
    // is turned down first.
    if (arquivo.isEmpty() || pasta.isEmpty()) return false;
    // Canonical where the path exists, cleaned otherwise: "/p/../q" is
    // "/q", and a link leads where it points.
    auto canonico = [](const QString& c) {
        const QFileInfo f(c);
        const QString r = f.canonicalFilePath();
        return r.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : r;
    };
    const QString a = canonico(arquivo);
    QString p = canonico(pasta);
    // The closing slash limits the prefix test to whole folder names: "/dados/p1" must not contain
    // "/dados/p10/a.rel". It also means that the folder itself does not count as being inside
    // itself. A root such as "/" already ends in one and gets no second.
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    // Letter case is ignored here, so "/Dados/P1/a.rel" is found inside "/dados/p1" on any
    // platform, including those whose file systems tell the two apart.
    return a.startsWith(p, Qt::CaseInsensitive);
}

QWidget* ReportEditorWindow::criarWidgetComLayout(QWidget* pagina, QLayout* layout) {
    // The page owns the new widget, and setLayout passes ownership of the layout to that widget,
    // so the caller deletes neither. The layout must not be installed on another widget already. A
    // null layout gives a plain empty widget.
    auto* w = new QWidget(pagina);
    if (layout) w->setLayout(layout);
    return w;
}

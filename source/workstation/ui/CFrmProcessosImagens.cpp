/*
 * Lets the user pick image and 3D model files of one attendance and hands them to the main window.
 * The constructor only builds the dialog with an empty list, so the creator calls carregarImagens
 * to fill it from disk. Each row carries its file's full path, which abrirImagens reads back,
 * checks against the disk and passes on. The main window is reached through the parent, which
 * therefore has to be a CFrmProcessos. A successful opening closes both this dialog and that list
 * window.
 */
#include "workstation/ui/CFrmProcessosImagens.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "portas/IJanelaPrincipal.h"
#include "workstation/ui/CFrmProcessos.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Item role for the absolute path; the row's visible text is only the file name.
constexpr int kPapelCaminho = Qt::StatusTipRole;

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

void avisar(const QString& pt, const QString& en) {
    avisoTraduzido(textoIdioma(pt, en), QString(), QString());
}

}  // namespace

CFrmProcessosImagens::CFrmProcessosImagens(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProcessosImagens"));
    resize(640, 420);
    auto* coluna = new QVBoxLayout(this);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstImagens"));
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    coluna->addWidget(m_lista, 1);
    auto* linha = new QHBoxLayout;
    QPushButton* marcar = botao(this, "btnMarcarTodos", QStringLiteral("Marcar todos"));
    QPushButton* desmarcar = botao(this, "btnDesmarcarTodos", QStringLiteral("Desmarcar todos"));
    QPushButton* abrir = botao(this, "btnAbrir", QStringLiteral("Abrir||Open"));
    QPushButton* fechar = botao(this, "btnFechar", QStringLiteral("Fechar||Close"));
    // Buttons in a QDialog are auto-default, so without this Enter on the focused button would
    // open the files.
    abrir->setAutoDefault(false);
    linha->addWidget(marcar);
    linha->addWidget(desmarcar);
    linha->addWidget(abrir);
    linha->addStretch();
    linha->addWidget(fechar);
    coluna->addLayout(linha);
    connect(marcar, &QPushButton::pressed, this, &CFrmProcessosImagens::marcarTodos);
    connect(desmarcar, &QPushButton::pressed, this, &CFrmProcessosImagens::desmarcarTodos);
    // Uses clicked, not pressed, so the mouse button is already released when the handler shows
    // messages and closes the dialog.
    connect(abrir, &QPushButton::clicked, this, &CFrmProcessosImagens::abrirImagens);
    connect(fechar, &QPushButton::pressed, this, &QWidget::close);
    configuracaoGlobal()->traduzirTela(this);
    setWindowTitle(textoIdioma(QStringLiteral("Imagens do paciente"), QStringLiteral("Patient images")));
}

CFrmProcessosImagens::~CFrmProcessosImagens() = default;

// Replaces the rows with the files of attendance `seqAtend`. The list is cleared first, so a
// missing folder leaves it empty rather than showing the previous attendance.
void CFrmProcessosImagens::carregarImagens(int seqAtend) {
    m_lista->clear();
    // Pads to six digits: 42 gives "00000042", whose last six are "000042". Beyond six digits only
    // the last six remain, so 1234567 gives "234567".
    const QString codigo = (QStringLiteral("000000") + QString::number(seqAtend)).right(6);
    QString caminho = configuracaoGlobal()->pastaImagensCodigo(seqAtend).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the folder part of the path is used; with no slash, or only a leading one, `pasta`
    // stays empty and nothing is listed.
    const int barra = caminho.lastIndexOf(QLatin1Char('/'));
    const QString pasta = barra > 0 ? caminho.left(barra) : QString();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) return;
    QStringList padroes;
    // Both cases are listed because the filter below is case-sensitive; a mixed-case "Jpg" does
    // not match. For 42, "000042*.jpg" takes "000042.jpg" and "000042_1.jpg".
    for (const char* s : {"jpg", "JPG", "jpeg", "JPEG", "png", "PNG", "bmp", "BMP", "tif", "TIF", "tiff", "TIFF", "ply",
                          "PLY", "stl", "STL", "obj", "OBJ"})
        padroes << codigo + QStringLiteral("*.") + QLatin1String(s);
    QDir dir(pasta);
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    dir.setNameFilters(padroes);
    dir.setSorting(QDir::Name);
    for (const QFileInfo& f : dir.entryInfoList()) {
        auto* item = new QListWidgetItem(f.fileName(), m_lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(kPapelCaminho, f.absoluteFilePath());
        item->setToolTip(f.absoluteFilePath());
    }
}

void CFrmProcessosImagens::marcarTodos() {
    for (int i = 0; i < m_lista->count(); ++i) m_lista->item(i)->setCheckState(Qt::Checked);
}

// Leaves the row selection alone, so abrirImagens can still fall back to the highlighted rows.
void CFrmProcessosImagens::desmarcarTodos() {
    for (int i = 0; i < m_lista->count(); ++i) m_lista->item(i)->setCheckState(Qt::Unchecked);
}

void CFrmProcessosImagens::abrirImagens() {
    QStringList caminhos;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked) caminhos << m_lista->item(i)->data(kPapelCaminho).toString();
    // Highlighted rows count only when no box is checked; the two choices are never merged.
    if (caminhos.isEmpty())
        for (int i = 0; i < m_lista->count(); ++i)
            if (m_lista->item(i)->isSelected()) caminhos << m_lista->item(i)->data(kPapelCaminho).toString();
    if (caminhos.isEmpty()) {
        avisar(QStringLiteral("Nenhuma imagem selecionada para abrir."), QStringLiteral("No image selected to open."));
        return;
    }
    QStringList existentes;
    QSet<QString> vistos;
    int ausentes = 0;
    // Works on a copy of each path, so trimming leaves `caminhos` unchanged. Duplicates are
    // dropped before the disk check, so a missing file counts once.
    for (QString c : caminhos) {
        c = c.trimmed();
        if (c.isEmpty() || vistos.contains(c)) continue;
        vistos.insert(c);
        if (QFileInfo::exists(c))
            existentes << c;
        else
            ++ausentes;
    }
    const QString textoAusentes =
        textoIdioma(QStringLiteral("Arquivos inexistentes: "), QStringLiteral("Missing files: "));
    if (existentes.isEmpty()) {
        QString texto =
            textoIdioma(QStringLiteral("Nenhuma imagem foi aberta."), QStringLiteral("No image was opened."));
        if (ausentes > 0) texto += QLatin1Char('\n') + textoAusentes + QString::number(ausentes);
        avisoTraduzido(texto, QString(), QString());
        return;
    }
    // Null when the parent is of another type; the warning below then leaves the dialog open.
    QPointer<CFrmProcessos> lista = qobject_cast<CFrmProcessos*>(parentWidget());
    IJanelaPrincipal* principal = lista ? lista->janelaPrincipal : nullptr;
    if (!principal) {
        avisar(QStringLiteral("Nao foi possivel localizar a janela principal para abrir os arquivos."),
               QStringLiteral("Could not find the main window to open files."));
        return;
    }
    // The guarded pointers turn null if either window is destroyed during the calls below, which
    // the closing steps check.
    QPointer<CFrmProcessosImagens> eu(this);
    // The first file is opened whatever its type; later ones are added only if they are models, so
    // the list order decides which file leads.
    principal->abrirG(existentes.first());
    int adicionados = 0, ignorados = 0;
    for (int i = 1; i < existentes.size(); ++i) {
        const QString sufixo = QFileInfo(existentes[i]).suffix().toLower();
        if (sufixo == QLatin1String("stl") || sufixo == QLatin1String("obj") || sufixo == QLatin1String("ply") ||
            sufixo == QLatin1String("wrl")) {
            principal->adicionarModeloArquivo(existentes[i], 0, QString());
            ++adicionados;
        } else {
            ++ignorados;
        }
    }
    // The first file is in neither counter. With a.png, b.stl, c.jpg and one missing path, three
    // exist: 1 added, 1 ignored, 1 missing, so remarks appear. A full success stays silent.
    if ((existentes.size() >= 2 && (ignorados > 0 || ausentes > 0)) || (existentes.size() == 1 && ausentes > 0)) {
        QString texto =
            textoIdioma(QStringLiteral("Abertura concluida com observacoes:"),
                        QStringLiteral("Open completed with remarks:")) +
            QLatin1Char('\n') + textoIdioma(QStringLiteral("Modelos adicionados: "), QStringLiteral("Models added: ")) +
            QString::number(adicionados) + QStringLiteral(" | ") +
            textoIdioma(QStringLiteral("Ignorados (nao-modelo): "), QStringLiteral("Ignored (non-model): ")) +
            QString::number(ignorados);
        if (ausentes > 0) texto += QStringLiteral(" | ") + textoAusentes + QString::number(ausentes);
        avisoTraduzido(texto, QString(), QString());
    }
    if (eu) accept();
    if (lista) lista->close();
}

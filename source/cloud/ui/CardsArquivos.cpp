// The DICOM tab of the patient screen: the appointment's cloud folders as
// cards, small (4 a row) or large (3 a row), each with its badge, its file
// count and size, its newest date and a mark when the case is already on
// this computer.
#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "stores/ListaRecentes.h"

#include <QDir>
#include <QFileInfo>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kBotaoAtivo = QStringLiteral(
    "QPushButton { background: #1FB5E5; color: #06212E; font: 700 8pt \"Segoe UI\"; border: 1px solid #1E1E1E; "
    "border-radius: 3px; padding: 3px 10px; }");
const QString kBotaoInativo = QStringLiteral(
    "QPushButton { background: #2a2a2a; color: #8B95A0; font: 8pt \"Segoe UI\"; border: 1px solid #1E1E1E; "
    "border-radius: 3px; padding: 3px 10px; }QPushButton:hover { color: #d8e8f6; }");

// The measures of one card size. Integers are pixels except fonteMarca, which is in points; the
// text fonts are strings carrying their own unit, ready for a style sheet. The two constants below
// fill the fields by position, so a field added or moved here must be added or moved in both
// lists.
struct MedidasCard {
    int largura, margemE, margemT, margemD, margemB, espaco, icone;
    const char* fonteBadge;
    int raioBadge;
    const char *fonteTitulo, *fonteContagem, *fonteData, *fonteDica;
    int marca, fonteMarca;
};
// With the grid's 14 px gaps and 4 px margins, three large cards need 3*300 + 2*14 + 8 = 936 px
// and four small ones 4*200 + 3*14 + 8 = 850 px. The scroll area has no horizontal bar, so check
// these sums before widening a card or adding a column.
constexpr MedidasCard kGrande{300, 18, 24, 18, 20, 12, 110, "15pt", 14, "13pt", "11pt", "10pt", "12pt", 28, 14};
constexpr MedidasCard kPequeno{200, 14, 20, 14, 16, 10, 68, "11pt", 10, "10pt", "9pt", "8pt", "9pt", 20, 11};

// Labels let the mouse through, so a release on any of a card's texts lands on the card, whose
// event filter opens the folder.
QLabel* rotulo(const QString& texto, QWidget* pai, const QString& estilo) {
    auto* l = new QLabel(texto, pai);
    // Server text: never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(estilo);
    return l;
}

}  // namespace

// Builds the tab's fixed parts from top to bottom: upload and size buttons, status line, download
// bar and the scrolled grid. No card is made here; renderizarCardsArquivosPaciente fills the grid,
// and returns without effect until this method has created it.
QWidget* CfrmProcessosWorkstation::montarAbaDicom(QWidget* pai) {
    auto* dicom = new QWidget(pai);
    dicom->setObjectName(QStringLiteral("abaDicomPaciente"));
    dicom->setStyleSheet(QStringLiteral("QWidget#abaDicomPaciente { background: transparent; }"));
    auto* ld = new QVBoxLayout(dicom);
    ld->setContentsMargins(14, 12, 14, 12);
    ld->setSpacing(8);
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(6);
    linha->addWidget(criarBotaoEnviarDicom(dicom));
    linha->addStretch(1);
    auto* tamanho = new QLabel(textoIdioma(QStringLiteral("Tamanho:"), QStringLiteral("Size:")), dicom);
    tamanho->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; }"));
    linha->addWidget(tamanho);
    m_btnCardsPequenos = new QPushButton(textoIdioma(QStringLiteral("Pequeno"), QStringLiteral("Small")), dicom);
    m_btnCardsPequenos->setObjectName(QStringLiteral("btnCardsPequenos"));
    connect(m_btnCardsPequenos, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::mostrarCardsArquivosPacientePequenos);
    linha->addWidget(m_btnCardsPequenos);
    m_btnCardsGrandes = new QPushButton(textoIdioma(QStringLiteral("Grande"), QStringLiteral("Large")), dicom);
    m_btnCardsGrandes->setObjectName(QStringLiteral("btnCardsGrandes"));
    connect(m_btnCardsGrandes, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::mostrarCardsArquivosPacienteGrandes);
    linha->addWidget(m_btnCardsGrandes);
    ld->addLayout(linha);
    // Called once both buttons exist, so the one matching the current size starts out highlighted.
    aplicarEstiloBotoesTamanhoCards();

    m_lblStatusArquivos = new QLabel(dicom);
    m_lblStatusArquivos->setObjectName(QStringLiteral("lblStatusArquivosPaciente"));
    m_lblStatusArquivos->setTextFormat(Qt::PlainText);
    m_lblStatusArquivos->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; background: transparent; }"));
    // Hidden until there is something to report; a hidden widget takes no room in the layout, so
    // the cards sit directly below the buttons.
    m_lblStatusArquivos->hide();
    ld->addWidget(m_lblStatusArquivos);
    montarBarraDownload(dicom, ld);

    auto* rolagem = new QScrollArea(dicom);
    rolagem->setObjectName(QStringLiteral("rolagemCardsArquivos"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; border: none; }"
        "QScrollBar:vertical { background: transparent; width: 11px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 5px; min-height: 24px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,90); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"));
    auto* container = new QWidget(rolagem);
    container->setObjectName(QStringLiteral("containerCardsArquivos"));
    container->setStyleSheet(QStringLiteral("QWidget#containerCardsArquivos { background: transparent; }"));
    m_gradeCards = new QGridLayout(container);
    m_gradeCards->setContentsMargins(4, 4, 4, 4);
    m_gradeCards->setSpacing(14);
    // Cards gather at the top left instead of spreading over the tab. The render adds stretch
    // beyond the last row and column to the same end.
    m_gradeCards->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rolagem->setWidget(container);
    ld->addWidget(rolagem, 1);
    return dicom;
}

// Either button may still be missing, so each is tested; the call is then harmless before the tab
// is built.
void CfrmProcessosWorkstation::aplicarEstiloBotoesTamanhoCards() {
    if (m_btnCardsPequenos) m_btnCardsPequenos->setStyleSheet(m_cardsGrandes ? kBotaoInativo : kBotaoAtivo);
    if (m_btnCardsGrandes) m_btnCardsGrandes->setStyleSheet(m_cardsGrandes ? kBotaoAtivo : kBotaoInativo);
}

// A click on the size already in use returns early, as a render deletes and rebuilds every card.
// The flag is changed before the two calls because both the button styles and the card measures
// are read from it.
void CfrmProcessosWorkstation::mostrarCardsArquivosPacienteGrandes() {
    if (m_cardsGrandes) return;
    m_cardsGrandes = true;
    aplicarEstiloBotoesTamanhoCards();
    renderizarCardsArquivosPaciente();
}

void CfrmProcessosWorkstation::mostrarCardsArquivosPacientePequenos() {
    if (!m_cardsGrandes) return;
    m_cardsGrandes = false;
    aplicarEstiloBotoesTamanhoCards();
    renderizarCardsArquivosPaciente();
}

// Fills the map from cloud folder to local path for one appointment. The map is emptied first, so
// a missing uid, a missing account or a database that won't open leaves it empty, not holding the
// previous appointment's folders. Paths are kept per account, so the database is opened for the
// e-mail in the user field.
void CfrmProcessosWorkstation::carregarVolumesLocais(const QString& uid) {
    m_pastaLocalArquivos.clear();
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    if (uid.isEmpty() || email.isEmpty() || !m_bancoVolumes.abrirConta(email)) return;
    const QMap<QString, QString> pastas = m_bancoVolumes.caminhoVolume(uid);
    for (auto it = pastas.begin(); it != pastas.end(); ++it) m_pastaLocalArquivos.insert(it.key(), it.value());
}

// Remembers where a cloud folder lives on this computer, first in the account's database and then,
// if that worked, in the map used by the cards. An empty argument or an unopened account ends it
// without writing anything.
void CfrmProcessosWorkstation::registrarVolumeLocal(const QString& uid, const QString& pasta,
                                                    const QString& pastaLocal) {
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    if (uid.isEmpty() || pasta.isEmpty() || pastaLocal.isEmpty() || email.isEmpty() ||
        !m_bancoVolumes.abrirConta(email))
        return;
    // Paths are stored in one form, with forward slashes and none at the end. On Windows
    // "D:\casos\abc\" becomes "D:/casos/abc". A path made of slashes alone ends up empty and is
    // refused below.
    QString caminho = QDir::fromNativeSeparators(pastaLocal);
    while (caminho.endsWith(QLatin1Char('/'))) caminho.chop(1);
    if (caminho.isEmpty() || !m_bancoVolumes.registrarVolume(uid, pasta, caminho)) return;
    // The record may be for an appointment other than the one on screen. The map describes only
    // the current one, so it is updated just when the uids match, whatever their letter case.
    if (uid.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0) m_pastaLocalArquivos.insert(pasta, caminho);
}

// A fallback for a case that is on this computer but was never recorded: it looks through the
// recently opened entries for one whose uid matches. It needs the account's database open and an
// empty map, so it has to run after carregarVolumesLocais, and it does nothing once any folder is
// known.
void CfrmProcessosWorkstation::procurarCasoNosRecentes(const QString& uid) {
    if (uid.isEmpty() || !m_bancoVolumes.estaAberto() || !m_pastaLocalArquivos.isEmpty()) return;
    for (QString entrada : listaRecentes()) {
        entrada = QDir::fromNativeSeparators(entrada).trimmed();
        if (entrada.isEmpty()) continue;
        const QFileInfo info(entrada);
        // An entry may be a folder or a file. "D:/x/abc.dfx" leads to "D:/x", and the candidates
        // are then "D:/x" and "D:/x_imagens".
        const QString pasta = info.isDir() ? entrada : info.path();
        for (const QString& candidato : {pasta, pasta + QStringLiteral("_imagens")}) {
            if (uidDoCaso(candidato).compare(uid, Qt::CaseInsensitive) == 0) {
                // The match is recorded under folder "00" whichever candidate it came from, and
                // the search stops at the first one found.
                registrarVolumeLocal(uid, QStringLiteral("00"), candidato);
                return;
            }
        }
    }
}

// Two rules decide the mark. "img" counts as local only when every file in it is found, so 2 of 3
// pictures is not enough. Any other folder needs just one .dfx or .dquz file found; other files
// there, however many are local, don't count.
bool CfrmProcessosWorkstation::pastaDisponivelLocal(const QVector<SArquivoNuvem>& arquivos,
                                                    const QString& pasta) const {
    if (pasta == QLatin1String("img")) {
        // Without this test an empty picture folder would pass the loop below untouched and be
        // reported as present.
        if (arquivos.isEmpty()) return false;
        for (const SArquivoNuvem& a : arquivos)
            if (localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty()) return false;
        return true;
    }
    for (const SArquivoNuvem& a : arquivos)
        if ((a.nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) ||
             a.nome.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive)) &&
            !localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty())
            return true;
    return false;
}

// Rebuilds the whole grid from m_arquivosPaciente: files are grouped by folder, and each folder's
// total, newest date, badge, picture and local state are worked out and handed to
// criarCardArquivoPaciente. Call it again after any change to the file list, the local paths or
// the card size, as nothing is updated in place.
void CfrmProcessosWorkstation::renderizarCardsArquivosPaciente() {
    if (!m_gradeCards) return;
    // takeAt hands over the layout item but leaves its widget a child of the container, so both
    // are deleted; otherwise the old cards would stay on screen under the new ones.
    while (QLayoutItem* item = m_gradeCards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A QGridLayout keeps its rows and columns after its items are gone. Without this reset, going
    // from four columns to three would leave the stretch on column 4 and add another on column 3,
    // sharing out the spare width between them.
    for (int c = 0; c < m_gradeCards->columnCount(); ++c) m_gradeCards->setColumnStretch(c, 0);
    for (int r = 0; r < m_gradeCards->rowCount(); ++r) m_gradeCards->setRowStretch(r, 0);
    QStringList pastas;
    for (const SArquivoNuvem& a : m_arquivosPaciente)
        if (!pastas.contains(a.pasta)) pastas << a.pasta;
    // Folders are sorted as text, so "10" comes before "2", digits come before letters, and "img"
    // follows the numbered folders.
    std::sort(pastas.begin(), pastas.end());
    const int colunas = m_cardsGrandes ? 3 : 4;
    for (int j = 0; j < pastas.size(); ++j) {
        const QVector<SArquivoNuvem> arquivos = filtrarArquivosPorPasta(m_arquivosPaciente, pastas[j]);
        qint64 total = 0;
        const SArquivoNuvem* recente = nullptr;
        for (const SArquivoNuvem& a : arquivos) {
            total += a.tamanho;
            // The first file is taken whatever its date, then replaced by any with a valid and
            // later one. For dates invalid, 3 May, 1 May the second file wins; on equal dates the
            // earlier in the list stays. The pointer refers into this round's arquivos and must
            // not be kept beyond it.
            if (!recente || (a.data.isValid() && (!recente->data.isValid() || a.data > recente->data))) recente = &a;
        }
        QString badge;
        for (const SArquivoNuvem& a : arquivos) {
            const int ponto = a.nome.lastIndexOf(QLatin1Char('.'));
            // The text after the last dot, cut to four capitals: "model.dquz" gives "DQUZ". A name
            // without a dot uses its own start, so "leitura" gives "LEIT". A name ending in a dot
            // gives nothing, and the next file is tried.
            badge = (ponto < 0 ? a.nome : a.nome.mid(ponto + 1)).toUpper().left(4);
            if (!badge.isEmpty()) break;
        }
        // The first picture in the folder stands for all of it; a folder without one keeps an
        // empty link and shows its badge.
        QString linkImagem;
        for (const SArquivoNuvem& a : arquivos)
            if (ehArquivoImagem(a.nome)) {
                linkImagem = a.link;
                break;
            }
        // Without any readable date the card shows the first file's text.
        const QString data = recente ? recente->dataTexto : QString();
        // Cards fill the grid row by row: with three columns, index 4 lands in row 1, column 1.
        m_gradeCards->addWidget(criarCardArquivoPaciente(pastas[j], arquivos.size(), total, data, badge,
                                                         pastaDisponivelLocal(arquivos, pastas[j]), linkImagem),
                                j / colunas, j % colunas, Qt::AlignLeft | Qt::AlignTop);
    }
    // The stretch goes to a column and a row that hold no card, so spare room collects there and
    // the cards keep their places. Five folders in three columns use rows 0 and 1 and stretch row
    // 2; six also fill rows 0 and 1, and stretch row 3.
    m_gradeCards->setColumnStretch(colunas, 1);
    m_gradeCards->setRowStretch(pastas.size() / colunas + 1, 1);
}

// Builds one card without a parent; adding it to the grid gives it one. The folder name goes into
// a property, which is how the card can be told apart from the others later. Sizes come from the
// measures of the current mode, so the flag must be set before the render.
QFrame* CfrmProcessosWorkstation::criarCardArquivoPaciente(const QString& pasta, int quantidade, qint64 total,
                                                           const QString& dataTexto, const QString& badge,
                                                           bool disponivel, const QString& linkImagem) {
    const MedidasCard& m = m_cardsGrandes ? kGrande : kPequeno;
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("cardArquivoPaciente"));
    card->setProperty("pastaArquivoPaciente", pasta);
    // A left-button release opens the folder (eventFilter).
    card->installEventFilter(this);
    card->setCursor(Qt::PointingHandCursor);
    card->setFixedWidth(m.largura);
    card->setStyleSheet(
        QStringLiteral("QFrame#cardArquivoPaciente { background: #232323; border: 2px solid #5A6672; border-radius: "
                       "6px; }QFrame#cardArquivoPaciente:hover { border-color: #1FB5E5; }"));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(m.margemE, m.margemT, m.margemD, m.margemB);
    l->setSpacing(m.espaco);

    // A fixed square with no layout: the badge and the local mark are placed by coordinates, which
    // lets the mark lie over the badge's corner.
    auto* caixa = new QWidget(card);
    caixa->setObjectName(QStringLiteral("iconeCardArquivo"));
    caixa->setFixedSize(m.icone, m.icone);
    caixa->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icone = rotulo(badge, caixa,
                         QStringLiteral("QLabel { font: 800 %1 \"Segoe UI\"; color: #06212E; border-radius: %2px; "
                                        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7FD4EE, "
                                        "stop:1 #0B6D8C); }")
                             .arg(QLatin1String(m.fonteBadge))
                             .arg(m.raioBadge));
    icone->setObjectName(QStringLiteral("badgeCardArquivo"));
    icone->setGeometry(0, 0, m.icone, m.icone);
    // The thumbnail is requested at the icon's own side. With no link, or when the request yields
    // no picture, the badge with its text and gradient simply stays.
    const QPixmap miniatura = linkImagem.isEmpty() ? QPixmap() : miniaturaRemota(linkImagem, m.icone);
    if (!miniatura.isNull()) {
        // The text is cleared and the gradient dropped before the picture is set, so the badge's
        // background doesn't show through transparent parts of it.
        icone->setText(QString());
        icone->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; }"));
        icone->setPixmap(miniatura);
    }
    if (disponivel) {
        // The radius is half the side (14 of 28, or 10 of 20), which turns the square label into a
        // disc.
        auto* marca = rotulo(QStringLiteral("\u2713"), caixa,
                             QStringLiteral("QLabel { background: #2ECC71; color: #06210F; font: 800 %1pt \"Segoe "
                                            "UI\"; border: 2px solid #232323; border-radius: %2px; }")
                                 .arg(m.fonteMarca)
                                 .arg(m.marca / 2));
        marca->setObjectName(QStringLiteral("marcaDisponivelCard"));
        marca->setToolTip(
            textoIdioma(QStringLiteral("Disponível nesta máquina"), QStringLiteral("Available on this computer")));
        // Set flush with the top right corner: x is 110 - 28 = 82 on a large card and 68 - 20 = 48
        // on a small one.
        marca->setGeometry(m.icone - m.marca, 0, m.marca, m.marca);
        marca->raise();
    }
    l->addWidget(caixa, 0, Qt::AlignHCenter);

    // "img" is the one folder with a name of its own; any other is shown as a series with its
    // folder name, so "00" reads "Series 00".
    const QString titulo = pasta == QLatin1String("img")
                               ? textoIdioma(QStringLiteral("Imagens"), QStringLiteral("Images"))
                               : textoIdioma(QStringLiteral("Série %1"), QStringLiteral("Series %1")).arg(pasta);
    auto* lt = rotulo(titulo, card,
                      QStringLiteral("QLabel { color: #E6E6E6; font: %1 \"Segoe UI\"; background: transparent; "
                                     "border: none; }")
                          .arg(QLatin1String(m.fonteTitulo)));
    lt->setObjectName(QStringLiteral("tituloCardArquivo"));
    lt->setWordWrap(true);
    l->addWidget(lt);
    auto* lc = rotulo(
        textoIdioma(QStringLiteral("%1 arquivo(s) \u00b7 %2"), QStringLiteral("%1 file(s) \u00b7 %2"))
            .arg(quantidade)
            .arg(textoTamanhoArquivo(total)),
        card,
        QStringLiteral("QLabel { color: #8B95A0; font: %1 \"Segoe UI\"; background: transparent; border: none; }")
            .arg(QLatin1String(m.fonteContagem)));
    lc->setObjectName(QStringLiteral("contagemCardArquivo"));
    l->addWidget(lc);
    // The text is shown as it came from the server, without reformatting; it is empty only when
    // the chosen file has none.
    auto* ldt = rotulo(
        dataTexto, card,
        QStringLiteral("QLabel { color: #6b7480; font: %1 \"Segoe UI\"; background: transparent; border: none; }")
            .arg(QLatin1String(m.fonteData)));
    ldt->setObjectName(QStringLiteral("dataCardArquivo"));
    l->addWidget(ldt);
    auto* dica = rotulo(textoIdioma(QStringLiteral("Baixar / Abrir"), QStringLiteral("Download / Open")), card,
                        QStringLiteral("QLabel { color: #7FD4EE; font: 700 %1 \"Segoe UI\"; background: transparent; "
                                       "border: none; }")
                            .arg(QLatin1String(m.fonteDica)));
    l->addWidget(dica);
    // The menu button is added outside the rows above, and is given the card's width and size mode
    // so that it can follow the same measures.
    adicionarBotaoMenuCard(card, pasta, m.largura, m_cardsGrandes);
    return card;
}

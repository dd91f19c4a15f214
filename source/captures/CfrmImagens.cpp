/*
 * Fills and shows a patient's fixed picture and scan slots. One table drives the constructor,
 * which builds and names a button per row; that object name, reduced by codigoDoBotao, is the code
 * each slot's file name is built from. A button press and a drop both end in copiarParaSlot, which
 * checks the source, copies it and redraws the icon from the case folder. The methods share the
 * folder prefix and the button list, so setPrefixo has to run before carregaFotos or a copy, as
 * executarImagensPaciente does.
 */
#include "captures/CfrmImagens.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "volume/FiltrosImagem.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace {

// One row of the button table: the object name the slot code is derived from, the UTF-8 caption,
// and foto, which picks the large icon layout over the small text-only one. The constructor
// computes positions from the row index, so the ten photos must stay ahead of the scans.
struct Slot {
    const char* nome;
    const char* legenda;
    bool foto;
};

// Captions in Portuguese; the English ones come from the translation table
// (frmImagens.<button>).
const Slot kSlots[] = {
    {"btnFfr", "Foto Frontal", true},
    {"btnFs", "Foto Sorrindo", true},
    {"btnFpd", "Foto Perfil Direito", true},
    {"btnSuperior", "Modelo Superior", true},
    {"btnInferior", "Modelo Inferior", true},
    {"btnFild", "Intrabucal Direita", true},
    {"btnFifr", "Intrabucal Frontal", true},
    {"btnFile", "Intrabucal Esquerda", true},
    {"btnFis", "Oclusal Superior", true},
    {"btnFoi", "Oclusal Inferior", true},
    {"btnSFN", "Scan \nFacial\nNormal", false},
    {"btnSFS", "Scan\nfacial\nsorrindo", false},
    {"btnMX", "Scan Mx", false},
    {"btnMD", "Scan Md", false},
};

// The longer side, 110, is also the size handed to the thumbnail reader.
const QSize kIcone(90, 110);

/// The slot file's extension: the last three characters of the name in
/// lower case; a ".jpeg" photo is the ".jpg" the program reads.
QString extensaoSlot(const QString& arquivo) {
    const QString nome = QFileInfo(arquivo).fileName().toLower();
    // Without this case "foto.jpeg" would get the extension "peg".
    if (nome.endsWith(QLatin1String(".jpeg"))) return QStringLiteral("jpg");
    return nome.right(3);
}

// Expects the lower-case extension that extensaoSlot returns; the comparison is case sensitive.
bool ehMalha(const QString& extensao) {
    return extensao == QLatin1String("obj") || extensao == QLatin1String("ply");
}

/// Whether the name is that of a picture the checked reader decodes.
bool ehImagem(const QString& arquivo) {
    static const QStringList sufixos{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("bmp"), QStringLiteral("tif"),  QStringLiteral("tiff")};
    return sufixos.contains(QFileInfo(arquivo).suffix().toLower());
}

/// `arquivo`'s companion in its own folder: the file name with its suffix
/// replaced by `novoSufixo` (folders named like "scan.obj.d/" stay as they
/// are), found whatever its case; empty when there is none.
QString companheiro(const QString& arquivo, const QString& novoNome) {
    // novoNome is a whole file name built by the caller; only the folder comes from arquivo. For
    // "/a/scan.obj" and "scan.jpg" the search is for "/a/scan.jpg".
    const QFileInfo f(arquivo);
    return ozra::plataforma::encontrarSemCaixa(f.absoluteDir().filePath(novoNome));
}

// Logs a refusal and tells the user; path and reason are joined by a line break to fill the
// message's single %0.
void avisarRecusa(const QString& arquivo, const QString& motivo) {
    gravarLog(QStringLiteral("[CfrmImagens] recusado %1: %2").arg(arquivo, motivo));
    avisoTraduzido(
        textoIdioma(QStringLiteral("A imagem não foi colocada: %0"), QStringLiteral("The picture was not placed: %0")),
        QStringLiteral("msg.fotoRecusada"), QDir::toNativeSeparators(arquivo) + QStringLiteral("\n") + motivo);
}

}  // namespace

CfrmImagens::CfrmImagens(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmImagens"));
    setWindowTitle(QStringLiteral("Imagens"));
    setFixedSize(624, 347);
    // passo is the button width plus a gap of 4, so five columns end at 4 + 4 * 122 + 118 = 610 of
    // the 624 pixels.
    const int largura = 118, altura = 134, passo = 122;
    for (int i = 0; i < int(std::size(kSlots)); ++i) {
        const Slot& s = kSlots[i];
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(s.nome));
        b->setText(QString::fromUtf8(s.legenda));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAcceptDrops(true);
        if (s.foto) {
            b->setIconSize(kIcone);
            // Two rows of five: index 7 is column 2 of the second row, at x = 4 + 2 * 122 = 248
            // and y = 4 + 134 + 4 = 142.
            b->setGeometry(4 + (i % 5) * passo, i < 5 ? 4 : 4 + altura + 4, largura, altura);
        } else {
            // The scans, smaller, in a row below.
            b->setIconSize(kIcone / 2);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // Index 10 starts this row at x = 4, y = 2 * 134 + 16 = 284; index 13 ends at x = 360,
            // left of the OK button at 530, and the row's 62 pixels end at 346 of 347.
            b->setGeometry(4 + (i - 10) * 90, 2 * altura + 16, 86, 62);
        }
        // pressed carries no argument, so salvaFotos learns the slot from sender().
        connect(b, &QToolButton::pressed, this, &CfrmImagens::salvaFotos);
        m_botoes << b;
    }
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setGeometry(624 - 4 - 90, 347 - 4 - 30, 90, 30);
    connect(m_ok, &QPushButton::pressed, this, &CfrmImagens::fechar);
    setAcceptDrops(true);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->traduzirTela(this);
    setWindowTitle(traduzirChave(cfg->listaTraducao(), QStringLiteral("Imagens.title"), windowTitle(), QString()));
}

// Each code must equal a photo button's object name in lower case without "btn"; carregarFoto
// skips a code that has no button.
const QStringList& CfrmImagens::codigosFotos() {
    static const QStringList c{QStringLiteral("ffr"),      QStringLiteral("fs"),       QStringLiteral("fpd"),
                               QStringLiteral("superior"), QStringLiteral("inferior"), QStringLiteral("fild"),
                               QStringLiteral("fifr"),     QStringLiteral("file"),     QStringLiteral("fis"),
                               QStringLiteral("foi")};
    return c;
}

const QStringList& CfrmImagens::codigosScans() {
    static const QStringList c{QStringLiteral("sfn"), QStringLiteral("sfs"), QStringLiteral("mx"),
                               QStringLiteral("md")};
    return c;
}

QString CfrmImagens::codigoDoBotao(const QObject* botao) {
    if (!botao) return QString();
    // "btnSuperior" becomes "superior". remove takes out every occurrence, so a code must not
    // contain "btn" itself.
    QString c = botao->objectName().toLower();
    c.remove(QStringLiteral("btn"));
    return c;
}

// Compares with codes already in lower case, so "FFR" finds nothing while "ffr" does.
QToolButton* CfrmImagens::botao(const QString& codigo) const {
    for (QToolButton* b : m_botoes)
        if (codigoDoBotao(b) == codigo) return b;
    return nullptr;
}

QToolButton* CfrmImagens::botaoSobPosicao(const QPoint& posicao) const {
    for (QToolButton* b : m_botoes) {
        // Edges included: QRect::contains counts the right and bottom edge
        // pixels as inside already.
        if (b->geometry().contains(posicao)) return b;
    }
    return nullptr;
}

void CfrmImagens::setPrefixo(const QString& prefixo) {
    m_prefixo = prefixo;
    // Paths are built by joining the prefix and the file name directly, hence the final slash. An
    // empty prefix stays empty, since a lone "/" would mean the root folder.
    if (!m_prefixo.isEmpty() && !m_prefixo.endsWith(QLatin1Char('/'))) m_prefixo += QLatin1Char('/');
}

void CfrmImagens::mostrarImagem(QToolButton* botao, const QString& caminho) {
    if (!botao) return;
    QString motivo;
    const QImage imagem = filtrosImagem::abreMiniatura(caminho, std::max(kIcone.width(), kIcone.height()), &motivo);
    if (imagem.isNull()) {
        // A missing file is just an unfilled slot; only one that exists and cannot be read is
        // worth a log line.
        if (QFileInfo::exists(caminho))
            gravarLog(QStringLiteral("[CfrmImagens] imagem do slot nao lida %1: %2").arg(caminho, motivo));
        botao->setIcon(QIcon());
        return;
    }
    botao->setIcon(QIcon(QPixmap::fromImage(imagem)));
}

void CfrmImagens::carregarFoto(const QString& codigo) {
    QToolButton* b = botao(codigo);
    if (!b) return;
    CConfiguracaoGlobal::criarPasta(m_prefixo);
    // The two-argument arg fills both markers in one pass, so a "%1" inside the folder path is
    // left alone. Prefix "caso/" and code "ffr" give "caso/ffr.jpg".
    QString foto = QStringLiteral("%0%1.jpg").arg(m_prefixo, codigo);
    if (!QFileInfo::exists(foto)) foto = QStringLiteral("%0/%1.jpg").arg(caminhoDados(QStringLiteral("img")), codigo);
    mostrarImagem(b, foto);
    b->setToolTip(codigo);
    // The buttons fill one by one.
    QCoreApplication::processEvents();
}

void CfrmImagens::carregaFotos() {
    for (const QString& c : codigosFotos()) carregarFoto(c);
}

bool CfrmImagens::copiarArquivoSlot(const QString& origem, const QString& destino) {
    // No source is not a failure: the result is true even when the old file cannot be removed,
    // which is only logged. copiarParaSlot passes an empty name here when a mesh has no companion.
    if (origem.isEmpty() || !QFileInfo::exists(origem)) {
        // The slot's old companion goes with the file that had it.
        if (QFileInfo::exists(destino) && !QFile::remove(destino))
            gravarLog(QStringLiteral("[CfrmImagens] %1 nao removido").arg(destino));
        return true;
    }
    QString erro;
    if (ozra::plataforma::copiarArquivoSeguro(origem, destino, true, &erro)) return true;
    gravarLog(QStringLiteral("[CfrmImagens] copia de %1 para %2 falhou: %3").arg(origem, destino, erro));
    avisoTraduzido(textoIdioma(QStringLiteral("O arquivo não foi copiado para o caso: %0"),
                               QStringLiteral("The file was not copied into the case: %0")),
                   QStringLiteral("msg.fotoNaoCopiada"),
                   QDir::toNativeSeparators(destino) + QStringLiteral("\n") + erro);
    return false;
}

bool CfrmImagens::copiarParaSlot(QToolButton* botao, const QString& arquivo) {
    if (!botao || arquivo.isEmpty()) return false;
    const QFileInfo info(arquivo);
    // A folder, or a name that is gone, is skipped as a drop skips it.
    if (!info.exists() || info.isDir()) return false;
    if (!filtrosImagem::arquivoComum(arquivo)) {
        avisarRecusa(arquivo,
                     textoIdioma(QStringLiteral("nao e um arquivo comum"), QStringLiteral("it is not a regular file")));
        return false;
    }
    QString motivo;
    // The decoded picture is thrown away; only success counts. Doing this ahead of the copy leaves
    // the slot's file untouched on a refusal.
    if (ehImagem(arquivo) && filtrosImagem::abreMiniatura(arquivo, kIcone.height(), &motivo).isNull()) {
        avisarRecusa(arquivo, motivo);
        return false;
    }
    const QString codigo = codigoDoBotao(botao);
    const QString e = extensaoSlot(arquivo);
    CConfiguracaoGlobal::criarPasta(m_prefixo);
    // "Arcada.OBJ" on the button btnMX lands as "mx.obj" in the case folder.
    const QString destino = QStringLiteral("%0%1.%2").arg(m_prefixo, codigo, e);
    if (!copiarArquivoSlot(arquivo, destino)) return false;
    QString mostrada = destino;
    if (ehMalha(e)) {
        // The texture picture, checked as any picture from outside: a
        // refused one keeps the slot's old texture.
        const QString textura = companheiro(arquivo, info.completeBaseName() + QStringLiteral(".jpg"));
        // Only the last suffix of the mesh name was replaced for the search, so "scan.v2.obj"
        // brings "scan.v2.jpg", stored for the slot mx as "mx.jpg".
        const QString destinoTextura = QStringLiteral("%0%1.jpg").arg(m_prefixo, codigo);
        // An empty textura is not a refusal: it goes on to the copy, which then removes the old
        // texture.
        if (!textura.isEmpty() && filtrosImagem::abreMiniatura(textura, kIcone.height(), &motivo).isNull())
            avisarRecusa(textura, motivo);
        else
            copiarArquivoSlot(textura, destinoTextura);
        // The mesh suffix stays in both names: "scan.ply.prop" becomes "md.ply.prop". The
        // companions' results are not checked, because the mesh is already in place and the slot
        // counts as filled.
        copiarArquivoSlot(companheiro(arquivo, info.fileName() + QStringLiteral(".prop")),
                          QStringLiteral("%0%1.%2.prop").arg(m_prefixo, codigo, e));
        // A mesh is shown by its texture; without one the icon ends up empty.
        mostrada = destinoTextura;
    }
    mostrarImagem(botao, mostrada);
    return true;
}

void CfrmImagens::salvaFotos() {
    auto* b = qobject_cast<QToolButton*>(sender());
    // A direct call has no slot button as sender and does nothing.
    if (!b || !m_botoes.contains(b)) return;
    CInteracaoUsuario::PedidoArquivo p;
    p.pai = this;
    p.titulo = QStringLiteral("Abrir imagem...");
    p.filtros =
        QStringList{textoIdioma(QStringLiteral("Todos (*)"), QStringLiteral("All (*)")),
                    textoIdioma(QStringLiteral("Imagem (*.jpeg *.jpg)"), QStringLiteral("Image (*.jpeg *.jpg)"))};
    const QString arquivo = escolherArquivoUsuario(p);
    if (arquivo.isEmpty()) return;
    copiarParaSlot(b, arquivo);
}

void CfrmImagens::fechar() {
    close();
}

void CfrmImagens::dragEnterEvent(QDragEnterEvent* evento) {
    // Only the kind of data is tested here; whether it falls on a slot is decided in dropEvent.
    if (evento->mimeData() && evento->mimeData()->hasUrls()) evento->acceptProposedAction();
}

void CfrmImagens::dropEvent(QDropEvent* evento) {
    QToolButton* b = botaoSobPosicao(evento->pos());
    if (!b || !evento->mimeData()) {
        evento->ignore();
        return;
    }
    // All local files of one drop go to the same slot in turn, so of two ".jpg" pictures copied
    // the later one stays.
    for (const QUrl& u : evento->mimeData()->urls()) {
        if (!u.isLocalFile()) continue;
        copiarParaSlot(b, u.toLocalFile());
    }
    evento->acceptProposedAction();
}

int executarImagensPaciente(QWidget* pai, const QString& pasta) {
    CfrmImagens dialogo(pai);
    dialogo.setPrefixo(pasta);
    // Shown ahead of the loading, so the user sees the icons appear as carregarFoto processes
    // events after each photo.
    dialogo.show();
    dialogo.carregaFotos();
    return executarDialogo(&dialogo);
}

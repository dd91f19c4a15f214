// A file message's bubble: its cards (a thumbnail for a picture, a badge
// with the name and size for any other file) and its caption.
//
// Names, sizes and captions come from the cloud and are drawn as plain
// text; thumbnails come through the bounded, size-checked fetch of the
// files tab, queued after the render so that drawing never waits on the
// network.
#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Turning text interaction off and letting the mouse pass through leaves clicks to the widget
// underneath, so a press on a badge or a file name still reaches the card that carries the event
// filter. The plain format is set before the text, so a name such as "<b>x</b>" is drawn with its
// tags visible.
QLabel* rotuloSimples(const QString& texto, const QString& estilo, QWidget* pai) {
    auto* r = new QLabel(pai);
    r->setTextFormat(Qt::PlainText);
    r->setTextInteractionFlags(Qt::NoTextInteraction);
    r->setText(texto);
    r->setStyleSheet(estilo);
    r->setAttribute(Qt::WA_TransparentForMouseEvents);
    return r;
}

// Shown both while a picture is still queued and when its fetch gave nothing; the 12 px radius
// matches the rounding given to the real thumbnail.
const char* const kPlaceholderMiniatura = "QLabel { background: #2e2e2e; border-radius: 12px; }";

}  // namespace

// The width is worked out once, with -1 standing for "not yet known". The visible thread is
// measured first and the tab widget is the fallback. 44 px are taken off and the result is held
// between 200 and 320: a 300 px viewport gives 256, 220 px gives 200 and 500 px gives 320.
int CfrmProcessosWorkstation::larguraCardAnexoChatPaciente() {
    if (m_larguraCardAnexoChat != -1) return m_larguraCardAnexoChat;
    int w = 0;
    if (m_scrollThreadChat && m_scrollThreadChat->isVisible())
        w = m_scrollThreadChat->viewport()->width();
    else if (m_abasPaciente)
        w = m_abasPaciente->width();
    // With nothing measurable the width counts as 320 before the 44 px are taken off, so such a
    // card gets 276 rather than the 200 minimum.
    if (w <= 0) w = 320;
    // Kept for the window's life: cards already drawn keep their width.
    m_larguraCardAnexoChat = qBound(200, w - 44, 320);
    return m_larguraCardAnexoChat;
}

// Builds one of two layouts, chosen by the extension. Both share the object name, the id property
// and this window's event filter, so a click is handled the same way whichever one was drawn. The
// style sheets select by that object name, so renaming it in one place drops the card's look.
QFrame* CfrmProcessosWorkstation::criarCardAnexoChatPaciente(const SAnexoChat& a, QWidget* pai, int largura) {
    auto* card = new QFrame(pai);
    card->setObjectName(QStringLiteral("cardAnexoChatPaciente"));
    card->setCursor(Qt::PointingHandCursor);
    card->setProperty("idAnexoChatPaciente", a.idAnexo);
    card->installEventFilter(this);
    // The check takes a file name while the attachment carries a bare extension, so a stand-alone
    // "x." is put in front: "png" is tested as "x.png".
    if (ehArquivoImagem(QStringLiteral("x.") + a.extensao)) {
        card->setStyleSheet(QStringLiteral("QFrame#cardAnexoChatPaciente { background: transparent; border: none; }"));
        auto* l = new QVBoxLayout(card);
        l->setContentsMargins(0, 0, 0, 0);
        auto* imagem = new QLabel(card);
        imagem->setObjectName(QStringLiteral("miniaturaAnexoChatPaciente"));
        imagem->setFixedSize(largura, largura);
        imagem->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only a thumbnail already in the cache is asked for here. Link and side are passed
        // together, so the lookup must use the same width as the queued request. A cached entry
        // can still come back null, and the placeholder then stays.
        if (miniaturaEmCache(a.link, largura)) {
            const QPixmap p = arredondarMiniatura(miniaturaRemota(a.link, largura), largura, 12);
            imagem->setStyleSheet(
                QLatin1String(p.isNull() ? kPlaceholderMiniatura : "QLabel { background: transparent; }"));
            if (!p.isNull()) imagem->setPixmap(p);
        } else {
            imagem->setStyleSheet(QLatin1String(kPlaceholderMiniatura));
            // The label is held weakly because a redraw of the thread may delete it before the
            // queue is worked through. Link and side are stored beside it, so the later fetch
            // doesn't need the card or the message.
            m_miniaturasPendentesChat.append({QPointer<QLabel>(imagem), a.link, largura});
        }
        l->addWidget(imagem);
        return card;
    }
    card->setStyleSheet(
        QStringLiteral("QFrame#cardAnexoChatPaciente { background: rgba(255,255,255,20); border-radius: 10px; }"
                       "QFrame#cardAnexoChatPaciente:hover { background: rgba(255,255,255,35); }"));
    card->setFixedWidth(largura);
    auto* l = new QHBoxLayout(card);
    l->setContentsMargins(10, 8, 14, 8);
    l->setSpacing(8);
    // The badge is 32 px wide, so at most four letters of the extension are shown: "torrent"
    // becomes "TORR".
    QLabel* selo = rotuloSimples(
        a.extensao.left(4).toUpper(),
        QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7FD4EE, stop:1 #0B6D8C); "
                       "color: #06212E; font: 800 7pt \"Segoe UI\"; border-radius: 6px; }"),
        card);
    selo->setObjectName(QStringLiteral("seloAnexoChatPaciente"));
    selo->setFixedSize(32, 32);
    selo->setAlignment(Qt::AlignCenter);
    l->addWidget(selo);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    QLabel* nome = rotuloSimples(
        a.nomeArquivo,
        QStringLiteral("QLabel { color: #E6E6E6; font: 700 8pt \"Segoe UI\"; background: transparent; }"), card);
    nome->setObjectName(QStringLiteral("nomeAnexoChatPaciente"));
    // A long name is cut to the card, never widening it.
    nome->setMinimumWidth(1);
    nome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textos->addWidget(nome);
    QLabel* tamanho = rotuloSimples(
        textoTamanhoArquivo(a.tamanho),
        QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; }"), card);
    tamanho->setObjectName(QStringLiteral("tamanhoAnexoChatPaciente"));
    textos->addWidget(tamanho);
    l->addLayout(textos, 1);
    return card;
}

// Every card in the bubble gets the same width, and the caption goes below them. A message without
// text gets no caption label, which would otherwise add an empty row and its spacing.
QWidget* CfrmProcessosWorkstation::criarBolhaAnexoChatPaciente(const SMensagemChat& m, QWidget* coluna) {
    QFrame* bolha = criarBolhaChat(QStringLiteral("bolhaAnexoChatPaciente"), m.minha, coluna);
    auto* l = new QVBoxLayout(bolha);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);
    const int largura = larguraCardAnexoChatPaciente();
    for (const SAnexoChat& a : m.anexos) l->addWidget(criarCardAnexoChatPaciente(a, bolha, largura));
    if (!m.texto.isEmpty()) {
        QLabel* legenda =
            rotuloSimples(m.texto,
                          QStringLiteral("QLabel { color: %1; font: 9pt \"Segoe UI\"; background: transparent; }")
                              .arg(m.minha ? QStringLiteral("#06212E") : QStringLiteral("#E6E6E6")),
                          bolha);
        legenda->setObjectName(QStringLiteral("legendaAnexoChatPaciente"));
        legenda->setWordWrap(true);
        // The caption may be no wider than the cards, so long text wraps to more lines instead of
        // stretching the bubble past its attachments.
        legenda->setMaximumWidth(largura);
        l->addWidget(legenda);
    }
    return bolha;
}

// Works through the thumbnails that criarCardAnexoChatPaciente queued. The queue is copied and
// emptied first, so cards drawn while the fetches run are added to a fresh queue for the next call
// and can't disturb this loop. The copy is local and outlives the window if that is destroyed
// midway.
void CfrmProcessosWorkstation::carregarMiniaturasPendentesChatPaciente() {
    const auto fila = m_miniaturasPendentesChat;
    m_miniaturasPendentesChat.clear();
    QPointer<CfrmProcessosWorkstation> eu(this);
    for (const MiniaturaPendenteChat& p : fila) {
        // A label already deleted by a redraw is skipped before the fetch, so no request is spent
        // on a picture that has nowhere to go.
        if (!p.rotulo) continue;
        const QPixmap img = miniaturaRemota(p.link, p.lado);
        // The window may have been destroyed during the fetch, so this check comes before any
        // further use of it. The label is then tested a second time, since it can vanish on its
        // own while the window lives on.
        if (!eu) return;
        if (p.rotulo && !img.isNull()) {
            p.rotulo->setPixmap(arredondarMiniatura(img, p.lado, 12));
            p.rotulo->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
        }
    }
}

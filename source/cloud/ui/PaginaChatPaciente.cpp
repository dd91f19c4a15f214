// The chat page's drawing: the thread of bubbles, the presence panel, the
// composer and the thread's scrolling.
//
// The thread is bounded: a conversation may hold thousands of messages, and
// rebuilding a row per message on every poll froze the window for tens of
// seconds. So at most `kLinhasDesenhadasChat` rows exist, a range of the
// held messages by id; scrolling near an edge draws `kLinhasPorPassoChat`
// more there and drops as many at the far edge; a render keeps every row
// whose message is unchanged, so a poll with nothing new touches no widget.
//
// Everything the cloud sends is drawn as plain text: a message, a name or a
// time never becomes markup, a link or a picture.
#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/ui/AudioChatPaciente.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "platform/GravacaoSegura.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The rows' labels take their looks from one sheet on the thread's column:
// a sheet of their own per label would be parsed again for every row, which
// was most of the cost of drawing a long thread.
const char* const kEstiloThread =
    "QLabel#bolhaTextoChatPaciente[minha=\"true\"] { background: #1188AD; color: #06212E; font: 9pt \"Segoe UI\"; "
    "padding: 9px 15px; border-radius: 14px; }"
    "QLabel#bolhaTextoChatPaciente[minha=\"false\"] { background: #2e2e2e; color: #E6E6E6; font: 9pt \"Segoe UI\"; "
    "padding: 9px 15px; border-radius: 14px; }"
    "QLabel#nomeMensagemChatPaciente { color: #7FD4EE; font: 700 8pt \"Segoe UI\"; background: transparent; }"
    "QLabel#horaMensagemChatPaciente { color: #6B7480; font: 8pt \"Segoe UI\"; background: transparent; }";

// Makes a label that `pai` owns. The format is fixed before the text is set, so Qt never guesses
// whether the text is rich text. With an empty `estilo` the label gets no sheet of its own and
// takes its look from the sheet of an ancestor, as the thread's rows do.
QLabel* rotuloTexto(const QString& texto, const QString& estilo, QWidget* pai) {
    auto* r = new QLabel(pai);
    r->setTextFormat(Qt::PlainText);
    r->setTextInteractionFlags(Qt::NoTextInteraction);
    r->setOpenExternalLinks(false);
    r->setText(texto);
    if (!estilo.isEmpty()) r->setStyleSheet(estilo);
    return r;
}

// The file name comes from the number alone, so no text sent by the cloud enters the path. The
// same path serves the chip's existence test, the read and the write.
QString arquivoAvatarChat(qint32 id) {
    return caminhoDados(QStringLiteral("cache/avatares/")) + QString::number(id) + QStringLiteral(".png");
}

/// `origem` covering a 20 by 20 circle, transparent around it.
QImage avatarRedondo(const QImage& origem) {
    // A picture that could not be decoded stays a null image, which the callers test before they
    // show or store it.
    if (origem.isNull()) return QImage();
    QImage r(20, 20, QImage::Format_ARGB32_Premultiplied);
    r.fill(Qt::transparent);
    QPainter p(&r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circulo;
    circulo.addEllipse(QRectF(0, 0, 20, 20));
    p.setClipPath(circulo);
    // Expanding makes the shorter side 20 and lets the longer one overflow, and the offsets below
    // centre the excess. An 80 by 40 picture becomes 40 by 20 and is drawn at x = (20 - 40) / 2 =
    // -10, so its middle shows and the circle clips the rest.
    const QImage escalada = origem.scaled(20, 20, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawImage((20 - escalada.width()) / 2, (20 - escalada.height()) / 2, escalada);
    p.end();
    return r;
}

/// Index of the first held message with an id not below `id`.
int indiceDoId(const QList<SMensagemChat>& ms, qint64 id) {
    // The binary search needs the messages in ascending id order. With ids 10, 20 and 30, asking
    // for 20 gives 1, asking for 21 gives 2, and asking for 31 gives 3, the list's size, so the
    // result must be checked before it is used as an index.
    const auto it =
        std::lower_bound(ms.begin(), ms.end(), id, [](const SMensagemChat& m, qint64 v) { return m.idMsg < v; });
    return int(it - ms.begin());
}

}  // namespace

// Finds the width for a bubble: the natural width if the text fits in `maximo` without wrapping,
// else the width of the longest wrapped line, so a wrapped bubble is no wider than its text needs.
// `minimo` is applied last and wins over `maximo`. `cabeEmUmaLinha` may be null.
int CfrmProcessosWorkstation::larguraBolhaChatPaciente(QLabel* rotulo, int maximo, int minimo, bool* cabeEmUmaLinha) {
    // The sheet's font and padding reach the label only when it is polished. Measured earlier, the
    // size hint and `font()` would still be those of an unstyled label.
    rotulo->ensurePolished();
    const bool quebra = rotulo->wordWrap();
    // Wrapping is switched off for the measurement because a wrapping label's size hint is already
    // folded to some width. The label's own setting is put back right after.
    rotulo->setWordWrap(false);
    const int natural = rotulo->sizeHint().width();
    rotulo->setWordWrap(quebra);
    if (maximo >= natural) {
        if (cabeEmUmaLinha) *cabeEmUmaLinha = true;
        return qMax(minimo, natural);
    }
    if (cabeEmUmaLinha) *cabeEmUmaLinha = false;
    QTextLayout layout(rotulo->text(), rotulo->font());
    layout.beginLayout();
    qreal maior = 0;
    for (;;) {
        QTextLine linha = layout.createLine();
        if (!linha.isValid()) break;
        // The text gets the bubble's width less the 15 px of padding the sheet puts on each side.
        // With `maximo` 420 the lines break at 390.
        linha.setLineWidth(maximo - 30);
        maior = qMax(maior, linha.naturalTextWidth());
    }
    layout.endLayout();
    // Adds the 30 px of padding back, plus 8 px to spare so that rounding does not make the label
    // wrap earlier than this layout did. A longest line of 371.6 gives 372 + 38 = 410; one of 388
    // gives 426, which is cut to a `maximo` of 420.
    const int e = qRound(maior) + 38;
    return qMax(minimo, qMin(maximo, e));
}

// Builds one row: a column with the sender's name (only for other people's messages), the bubble
// and the time, pushed to one side by a stretch. `pai` should be the thread's column, since the
// bubble is measured here and its font and padding come from that column's sheet.
QWidget* CfrmProcessosWorkstation::criarLinhaMensagemChatPaciente(const SMensagemChat& m, QWidget* pai) {
    auto* linha = new QWidget(pai);
    linha->setObjectName(QStringLiteral("linhaMensagemChatPaciente"));
    linha->setProperty("idMsgChatPaciente", m.idMsg);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 4, 0, 4);
    lh->setSpacing(0);
    auto* coluna = new QWidget(linha);
    auto* lc = new QVBoxLayout(coluna);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(2);
    if (!m.minha) {
        QLabel* nome = rotuloTexto(m.nome, QString(), coluna);
        nome->setObjectName(QStringLiteral("nomeMensagemChatPaciente"));
        lc->addWidget(nome);
    }
    if (m.tipo == QLatin1String("file")) {
        lc->addWidget(criarBolhaAnexoChatPaciente(m, coluna));
    } else if (m.tipo == QLatin1String("position")) {
        lc->addWidget(criarBolhaPosicaoChatPaciente(m, coluna));
    } else if (m.tipo == QLatin1String("audio")) {
        lc->addWidget(m_audio->criarBolha(m, coluna));
    } else {
        // Any type not matched above is drawn as text, so an unknown kind of message still gets a
        // row.
        QLabel* bolha = rotuloTexto(m.texto, QString(), coluna);
        // The sheet selects the bubble's colours by this property and by the object name. Both are
        // set before the width is measured, because measuring polishes the label, and Qt does not
        // apply a property selector again when the property changes later.
        bolha->setProperty("minha", m.minha);
        bolha->setObjectName(QStringLiteral("bolhaTextoChatPaciente"));
        bolha->setWordWrap(true);
        int w = 0;
        // The viewport's width counts only while the scroll area is visible, as a hidden one may
        // not have been laid out yet. The tab widget's width is the next choice, and 420 the last.
        if (m_scrollThreadChat && m_scrollThreadChat->isVisible())
            w = m_scrollThreadChat->viewport()->width();
        else if (m_abasPaciente)
            w = m_abasPaciente->width();
        if (w <= 0) w = 420;
        // The limit follows the window between 200 and 420: a width of 300 gives 272, a width of
        // 210 gives 182 and is raised to 200, and a width of 800 is cut to 420.
        const int maximo = qBound(200, w - 28, 420);
        bool umaLinha = false;
        bolha->setFixedWidth(larguraBolhaChatPaciente(bolha, maximo, 56, &umaLinha));
        bolha->setAlignment(umaLinha ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        lc->addWidget(bolha);
    }
    QLabel* hora = rotuloTexto(m.hora, QString(), coluna);
    hora->setObjectName(QStringLiteral("horaMensagemChatPaciente"));
    hora->setAlignment(m.minha ? Qt::AlignRight : Qt::AlignLeft);
    lc->addWidget(hora);
    // The stretch takes the free space, so it stands before the column to push the user's own
    // messages right, and after it to keep the others left.
    if (m.minha) {
        lh->addStretch(1);
        lh->addWidget(coluna);
    } else {
        lh->addWidget(coluna);
        lh->addStretch(1);
    }
    return linha;
}

// Brings the rows in line with the held messages: it picks the range to draw, notes where the
// reader is, trims the range, reuses or builds rows, then posts the scrolling for when the layout
// has settled. Callers that want more rows set `m_estenderAcimaChat` or `m_estenderAbaixoChat`
// first.
void CfrmProcessosWorkstation::renderizarThreadChatPaciente() {
    // The counter stops a render from starting inside another one. It also silences the scroll
    // handler, which would otherwise take the bar's movements during a render for the reader's
    // own.
    if (!m_layoutThreadChat || m_renderizandoThreadChat > 0) return;
    ++m_renderizandoThreadChat;
    // A copy, so the indices worked out below stay valid even if the conversation's list changes
    // while rows are being built. `c` is a reference, because the scroll state is written back to
    // it.
    const QList<SMensagemChat> ms = m_conversa.estado().mensagens;
    ConversaChatPaciente& c = m_conversa.estado();
    QScrollBar* barra = m_scrollThreadChat ? m_scrollThreadChat->verticalScrollBar() : nullptr;
    QWidget* conteudo = m_layoutThreadChat->parentWidget();
    // Set once only: giving a widget a sheet makes Qt style all its children again.
    if (conteudo->styleSheet().isEmpty()) conteudo->setStyleSheet(QLatin1String(kEstiloThread));

    // The drawn range, as indices of the held messages.
    const int n = ms.size();
    int ini = 0;
    int fim = n;
    // The range is remembered by id, not by index, so older messages put in front do not shift it.
    // While the drawing reaches the end, `fim` follows `n` and new messages come in by themselves.
    // A start id of 0 means nothing has been drawn yet, and the range starts at the first message.
    if (m_idFimDesenhoChat == 0 || m_desenhoAteFinalChat) {
        fim = n;
        ini = m_idInicioDesenhoChat == 0 ? 0 : indiceDoId(ms, m_idInicioDesenhoChat);
    } else {
        ini = indiceDoId(ms, m_idInicioDesenhoChat);
        // Searching for the last id plus one gives the exclusive end. With ids 10, 20 and 30 and a
        // last drawn id of 20, the search for 21 returns 2, so indices 0 and 1 are drawn.
        fim = qMin(n, indiceDoId(ms, m_idFimDesenhoChat + 1));
    }
    // An older page the conversation fetched is drawn in at the top.
    const bool paginaAntiga = c.restaurarRolagem;
    if (paginaAntiga && m_estenderAcimaChat == 0) m_estenderAcimaChat = kLinhasPorPassoChat;
    const bool acima = m_estenderAcimaChat > 0;
    const bool abaixo = m_estenderAbaixoChat > 0;
    ini = qMax(0, ini - m_estenderAcimaChat);
    fim = qMin(n, fim + m_estenderAbaixoChat);
    // The requests are used up here; left set, every later poll would extend the range again.
    m_estenderAcimaChat = m_estenderAbaixoChat = 0;

    // Where the reader is: following the end, or kept at a row.
    m_ancoraChat = nullptr;
    // Rows are about to appear or go above the reader, so a pixel position would no longer mean
    // the same place. The first row reaching the viewport's top becomes the anchor, with its
    // offset. At scroll 30, a row at y 10 gives -20; if it later sits at y 610, the bar goes to
    // 610 + 20 = 630. This must be read before any row is changed.
    if (acima || abaixo) {
        c.seguirFinal = false;
        if (barra) {
            for (const LinhaDesenhadaChat& l : m_linhasDesenhadasChat) {
                if (l.widget && l.widget->geometry().bottom() >= barra->value()) {
                    m_ancoraChat = l.widget;
                    m_deslocamentoAncoraChat = l.widget->y() - barra->value();
                    break;
                }
            }
        }
    } else if (barra) {
        // With no extension asked for, the pixel position is enough. Within 4 px of the end, or
        // with nothing to scroll, the reader counts as following the end: with a maximum of 1000,
        // 997 follows and 990 stays where it is.
        c.posicaoRolagem = barra->value();
        c.seguirFinal = barra->maximum() <= 0 || barra->value() >= barra->maximum() - 4;
    } else {
        c.seguirFinal = true;
    }
    // Too many rows: drop those farthest from the reader.
    if (fim - ini > kLinhasDesenhadasChat) {
        if (acima)
            fim = ini + kLinhasDesenhadasChat;
        else
            ini = fim - kLinhasDesenhadasChat;
    }
    // Stored after the trim, so it describes what is really drawn. An empty range stores 0 for
    // both ids, which makes the next render start afresh.
    m_desenhoAteFinalChat = fim == n;
    m_idInicioDesenhoChat = ini < n ? ms[ini].idMsg : 0;
    m_idFimDesenhoChat = fim > 0 && fim > ini ? ms[fim - 1].idMsg : 0;

    // Unchanged rows stay; only what differs is built, moved or deleted.
    QHash<qint64, LinhaDesenhadaChat> antigas;
    // Rows are looked up by message id. A row that is reused is taken out of this table, so what
    // remains after the loop is the rows that left the range and those whose message changed; the
    // changed ones are built anew.
    for (const LinhaDesenhadaChat& l : qAsConst(m_linhasDesenhadasChat))
        if (l.widget) antigas.insert(l.mensagem.idMsg, l);
    QList<LinhaDesenhadaChat> novas;
    novas.reserve(fim - ini);
    bool mudou = false;
    for (int i = ini; i < fim; ++i) {
        auto it = antigas.find(ms[i].idMsg);
        if (it != antigas.end() && it->mensagem == ms[i]) {
            novas.append(*it);
            antigas.erase(it);
        } else {
            // Painting stops at the first difference and only once. `mudou` also stands for
            // painting being off, and it leads to the block near the end that turns it on again;
            // the two must stay paired.
            if (!mudou) conteudo->setUpdatesEnabled(false);
            mudou = true;
            novas.append({ms[i], nullptr});
        }
    }
    // Covers the case where rows only disappear, which the loop above does not notice because
    // every remaining row was reused.
    if (!antigas.isEmpty() && !mudou) {
        conteudo->setUpdatesEnabled(false);
        mudou = true;
    }
    for (const LinhaDesenhadaChat& l : qAsConst(antigas)) {
        m_layoutThreadChat->removeWidget(l.widget);
        delete l.widget.data();
    }
    const bool vazioAntes = m_rotuloVazioChat != nullptr;
    if (n == 0 && !m_rotuloVazioChat) {
        m_rotuloVazioChat = rotuloTexto(
            textoIdioma(QStringLiteral("Nenhuma mensagem ainda neste grupo."),
                        QStringLiteral("No messages in this group yet.")),
            QStringLiteral(
                "QLabel { color: #6B7480; font: 9pt \"Segoe UI\"; background: transparent; margin-top: 20px; }"),
            conteudo);
        m_rotuloVazioChat->setObjectName(QStringLiteral("rotuloVazioChatPaciente"));
        m_rotuloVazioChat->setAlignment(Qt::AlignCenter);
        m_layoutThreadChat->insertWidget(0, m_rotuloVazioChat);
    } else if (n > 0 && m_rotuloVazioChat) {
        // The label has to go before the rows are placed. They are inserted at, and compared with,
        // their index in `novas`, and a label left at position 0 would put every row one off.
        delete m_rotuloVazioChat;
        m_rotuloVazioChat = nullptr;
    }
    if (mudou) {
        // A row shown under a visible column lays the whole column out again
        // before it appears, so 300 new rows shown one by one (as the layout
        // would show them, each on its own posted call) laid out 300 rows
        // 300 times. The column's layout sits out while the new rows go in
        // and are shown, and runs once below.
        m_layoutThreadChat->setEnabled(false);
        QList<QWidget*> criadas;
        // Going from top to bottom keeps the layout's first `i` places final. With A and B kept
        // and X new above them, X goes in at 0, which already moves A to 1 and B to 2, so neither
        // is touched again.
        for (int i = 0; i < novas.size(); ++i) {
            LinhaDesenhadaChat& l = novas[i];
            if (!l.widget) {
                l.widget = criarLinhaMensagemChatPaciente(l.mensagem, conteudo);
                m_layoutThreadChat->insertWidget(i, l.widget);
                criadas.append(l.widget);
            } else if (m_layoutThreadChat->indexOf(l.widget) != i) {
                m_layoutThreadChat->removeWidget(l.widget);
                m_layoutThreadChat->insertWidget(i, l.widget);
            }
        }
        if (conteudo->isVisible())
            for (QWidget* w : qAsConst(criadas)) w->show();
        m_layoutThreadChat->setEnabled(true);
        m_layoutThreadChat->invalidate();
    }
    m_linhasDesenhadasChat = novas;
    if (mudou || vazioAntes != (m_rotuloVazioChat != nullptr)) {
        // The layout runs now, before painting is allowed again, so the column is not painted with
        // rows still unplaced. Scrolling and thumbnails wait for the event loop, after this render
        // has ended.
        m_layoutThreadChat->activate();
        conteudo->setUpdatesEnabled(true);
        if (n > 0) QTimer::singleShot(0, this, &CfrmProcessosWorkstation::rolarThreadChatPacienteParaFinal);
        if (!m_miniaturasPendentesChat.isEmpty())
            QTimer::singleShot(0, this, &CfrmProcessosWorkstation::carregarMiniaturasPendentesChatPaciente);
    }
    c.restaurarRolagem = false;
    --m_renderizandoThreadChat;
}

// Sets the scroll position after a render has changed the rows. The anchor comes first, then
// following the end, then the remembered pixel position.
void CfrmProcessosWorkstation::rolarThreadChatPacienteParaFinal() {
    if (!m_scrollThreadChat) return;
    QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
    // The scroll area would learn its content's new height from a posted
    // layout request; the position must be set against the new range.
    QEvent pedido(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scrollThreadChat, &pedido);
    // Keeps the value handler quiet, so a position set by the program neither changes
    // `seguirFinal` nor asks for more rows.
    ++m_renderizandoThreadChat;
    if (m_ancoraChat) {
        barra->setValue(m_ancoraChat->y() - m_deslocamentoAncoraChat);
        // Dropping the anchor also wakes the range and value handlers, which ignore everything
        // while one is pending.
        m_ancoraChat = nullptr;
    } else if (m_conversa.estado().seguirFinal) {
        barra->setValue(barra->maximum());
    } else {
        barra->setValue(m_conversa.estado().posicaoRolagem);
    }
    --m_renderizandoThreadChat;
    barra->update();
}

// When the content grows, for instance as a row becomes taller, a reader at the end is kept there.
// With an anchor pending the position is left to the posted scroll.
void CfrmProcessosWorkstation::scrollThreadChatPacienteRangeAlterado(int, int maximo) {
    if (m_conversa.estado().seguirFinal && m_scrollThreadChat && !m_ancoraChat)
        m_scrollThreadChat->verticalScrollBar()->setValue(maximo);
}

// Turns the reader's scrolling into requests for rows. With a maximum of 1000, values up to 40 ask
// for older rows, values from 960 ask for newer held ones if some are undrawn, and from 996 the
// thread follows the end. The end is followed only once the newest held message is drawn.
void CfrmProcessosWorkstation::scrollThreadChatPacienteValorAlterado(int valor) {
    if (m_renderizandoThreadChat > 0 || !m_scrollThreadChat || m_ancoraChat) return;
    const QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
    // Only the chat tab at index 1 counts. With a range of 40 px or less every position would lie
    // in the top zone, so a short thread would ask for older pages at any movement.
    if (!m_abasPaciente || m_abasPaciente->currentIndex() != 1 || barra->maximum() <= 40) return;
    const QList<SMensagemChat>& ms = m_conversa.estado().mensagens;
    if (valor <= 40) {
        // Held rows above come first; the cloud is asked only at the oldest.
        if (!ms.isEmpty() && m_idInicioDesenhoChat > ms.first().idMsg) {
            m_estenderAcimaChat = kLinhasPorPassoChat;
            renderizarThreadChatPaciente();
        } else if (!m_conversa.estado().todasCarregadas && !m_conversa.estado().carregandoAntigas) {
            carregarPaginaAntigaChatPaciente();
        }
    } else if (valor >= barra->maximum() - 40 && !m_desenhoAteFinalChat) {
        m_estenderAbaixoChat = kLinhasPorPassoChat;
        renderizarThreadChatPaciente();
    } else if (valor >= barra->maximum() - 4) {
        m_conversa.estado().seguirFinal = true;
    } else {
        m_conversa.estado().seguirFinal = false;
    }
}

QWidget* CfrmProcessosWorkstation::criarChipPresencaChatPaciente(const QPair<qint32, QString>& usuario, QWidget* pai) {
    auto* chip = new QWidget(pai);
    chip->setObjectName(QStringLiteral("chipPresencaChatPaciente"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(
        QStringLiteral("QWidget#chipPresencaChatPaciente { background: rgba(31,181,229,25); border-radius: 10px; }"));
    auto* l = new QHBoxLayout(chip);
    l->setContentsMargins(3, 3, 9, 3);
    l->setSpacing(5);
    auto* avatar = new QLabel(chip);
    avatar->setObjectName(QStringLiteral("avatarChatPaciente"));
    avatar->setFixedSize(20, 20);
    avatar->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    // A picture in memory or with a file on disk is fetched at once. For the others the label
    // stays blank and joins the queue, so the panel appears without waiting for their downloads.
    // The guarded pointer matters because a new render of the panel deletes the label.
    if (m_cacheAvataresChat.contains(usuario.first) || QFileInfo(arquivoAvatarChat(usuario.first)).isFile()) {
        const QImage img = avatarChatPaciente(usuario.first);
        if (!img.isNull()) avatar->setPixmap(QPixmap::fromImage(img));
    } else {
        m_filaAvataresChat.append({QPointer<QLabel>(avatar), usuario.first});
    }
    l->addWidget(avatar);
    QLabel* nome =
        rotuloTexto(usuario.second, QStringLiteral("QLabel { color: #7FD4EE; font: 8pt \"Segoe UI\"; }"), chip);
    l->addWidget(nome);
    return chip;
}

// Looks in memory, then on disk, then asks the cloud, and fills the nearer stores on the way back.
// The result may be null. The window can be gone after this call, so a caller that goes on to use
// members must check for that.
QImage CfrmProcessosWorkstation::avatarChatPaciente(qint32 idUsuario) {
    const auto it = m_cacheAvataresChat.constFind(idUsuario);
    if (it != m_cacheAvataresChat.constEnd()) return it.value();
    const QString arquivo = arquivoAvatarChat(idUsuario);
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) {
        const QImage doDisco = avatarRedondo(MiniaturasNuvem::decodificar(f.read(kMaximoMiniaturaNuvem), 20));
        if (!doDisco.isNull()) {
            m_cacheAvataresChat.insert(idUsuario, doDisco);
            return doDisco;
        }
    }
    QImage r;
    const QString base = urlBaseNuvem();
    if (!base.isEmpty()) {
        // Events may run during the download and destroy the window. The pointer is tested before
        // any member is touched again.
        QPointer<CfrmProcessosWorkstation> eu(this);
        QByteArray corpo;
        {
            GuardaOcupado guarda(this);
            corpo = baixarBytes(base + QStringLiteral("/p/getFile.aspx?user=") + QString::number(idUsuario),
                                temposNuvem().avatarMs, kMaximoMiniaturaNuvem);
        }
        if (!eu) return QImage();
        r = avatarRedondo(MiniaturasNuvem::decodificar(corpo, 20));
    }
    // Remembered even when empty: a failed avatar is not asked for again
    // while the program runs.
    m_cacheAvataresChat.insert(idUsuario, r);
    // Only a usable picture reaches the disk, as the small round PNG and not the bytes received. A
    // failed write is ignored: the picture is already in memory, and a later run can download it
    // again.
    if (!r.isNull()) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        if (r.save(&b, "PNG")) {
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            ozra::plataforma::gravarArquivoSeguro(arquivo, png);
        }
    }
    return r;
}

void CfrmProcessosWorkstation::carregarAvataresPendentesChatPaciente() {
    // The queue is copied and emptied first, because a download may let the panel be drawn again,
    // which appends to the member queue. Those new entries are handled by the timer that render
    // posts.
    const auto fila = m_filaAvataresChat;
    m_filaAvataresChat.clear();
    QPointer<CfrmProcessosWorkstation> eu(this);
    for (const auto& e : fila) {
        if (!e.first) continue;
        const QImage img = avatarChatPaciente(e.second);
        if (!eu) return;
        // The label is tested a second time, since the panel may have been rebuilt during the
        // download. The picture is still cached for the next chip.
        if (e.first && !img.isNull()) e.first->setPixmap(QPixmap::fromImage(img));
    }
}

void CfrmProcessosWorkstation::renderizarPainelPresencaChat() {
    if (!m_painelPresencaChat || !m_painelPresencaChat->layout()) return;
    QLayout* l = m_painelPresencaChat->layout();
    // Empties the layout completely. The closing stretch is an item without a widget, and deleting
    // its null pointer does nothing. Queue entries of deleted chips become null and are skipped
    // later.
    while (QLayoutItem* item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_painelPresencaChat->setVisible(!m_usuariosOnlineChat.isEmpty());
    if (m_usuariosOnlineChat.isEmpty()) return;
    // The cast is unchecked, so the panel must have been given a QHBoxLayout where it is built.
    auto* lh = static_cast<QHBoxLayout*>(l);
    QLabel* total =
        rotuloTexto(QStringLiteral("● %1 online").arg(m_usuariosOnlineChat.size()),
                    QStringLiteral("QLabel { color: #5CE07A; font: 700 8pt \"Segoe UI\"; }"), m_painelPresencaChat);
    total->setObjectName(QStringLiteral("rotuloPresencaChatPaciente"));
    lh->addWidget(total);
    for (const auto& u : qAsConst(m_usuariosOnlineChat))
        lh->addWidget(criarChipPresencaChatPaciente(u, m_painelPresencaChat));
    lh->addStretch(1);
    if (!m_filaAvataresChat.isEmpty())
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::carregarAvataresPendentesChatPaciente);
}

// Adds three strips to `l` from top to bottom: the pending attachments, the upload's progress and
// the composer. The first two start hidden and take no room until they are shown.
void CfrmProcessosWorkstation::montarComposerChatPaciente(QWidget* aba, QVBoxLayout* l) {
    m_barraAnexosPendentesChat = new QWidget(aba);
    m_barraAnexosPendentesChat->setObjectName(QStringLiteral("barraAnexosPendentesChat"));
    m_barraAnexosPendentesChat->setAttribute(Qt::WA_StyledBackground);
    m_barraAnexosPendentesChat->setStyleSheet(
        QStringLiteral("QWidget#barraAnexosPendentesChat { background: rgba(30, 45, 55, 210); }"));
    auto* lp = new QHBoxLayout(m_barraAnexosPendentesChat);
    lp->setContentsMargins(10, 8, 10, 2);
    lp->setSpacing(8);
    m_barraAnexosPendentesChat->hide();
    l->addWidget(m_barraAnexosPendentesChat);
    m_progressoEnvioChat = new QProgressBar(aba);
    m_progressoEnvioChat->setObjectName(QStringLiteral("progressoEnvioChat"));
    m_progressoEnvioChat->setRange(0, 100);
    m_progressoEnvioChat->setTextVisible(true);
    m_progressoEnvioChat->setFixedHeight(16);
    m_progressoEnvioChat->hide();
    l->addWidget(m_progressoEnvioChat);
    auto* barra = new QFrame(aba);
    barra->setObjectName(QStringLiteral("composerChatPaciente"));
    barra->setFixedHeight(46);
    barra->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    barra->setStyleSheet(
        QStringLiteral("QFrame#composerChatPaciente { background: rgba(30, 45, 55, 210); border-top: 1px solid "
                       "rgba(255, 255, 255, 20); }"));
    auto* lh = new QHBoxLayout(barra);
    lh->setContentsMargins(10, 6, 10, 6);
    lh->setSpacing(6);
    m_btnAnexarChat = criarBotao(textoIdioma(QStringLiteral("Anexar"), QStringLiteral("Attach")), barra, false);
    m_btnAnexarChat->setObjectName(QStringLiteral("btnAnexarChat"));
    lh->addWidget(m_btnAnexarChat);
    connect(m_btnAnexarChat, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarMenuAnexarChatPaciente);
    m_editMensagemChat = new QLineEdit(barra);
    m_editMensagemChat->setObjectName(QStringLiteral("editMensagemChat"));
    m_editMensagemChat->setPlaceholderText(textoIdioma(QStringLiteral("Mensagem para o grupo do atendimento..."),
                                                       QStringLiteral("Message to the group...")));
    m_editMensagemChat->setStyleSheet(
        QStringLiteral("QLineEdit { color: #E6E6E6; background: #4D4D4D; border: 1px solid #1E1E1E; border-radius: "
                       "3px; padding: 4px; } QLineEdit:focus { border: 2px solid #17A0CC; }"));
    lh->addWidget(m_editMensagemChat, 1);
    m_btnMicrofoneChat = criarBotao(textoIdioma(QStringLiteral("Gravar"), QStringLiteral("Record")), barra, false);
    m_btnMicrofoneChat->setObjectName(QStringLiteral("btnMicrofoneChat"));
    m_btnMicrofoneChat->setToolTip(
        textoIdioma(QStringLiteral("Gravar mensagem de voz"), QStringLiteral("Record a voice message")));
    lh->addWidget(m_btnMicrofoneChat);
    connect(m_btnMicrofoneChat, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::iniciarGravacaoAudioChatPaciente);
    m_btnEnviarChat = criarBotao(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")), barra, true);
    m_btnEnviarChat->setObjectName(QStringLiteral("btnEnviarChat"));
    lh->addWidget(m_btnEnviarChat);
    // The recording bar takes the composer's place while a voice message
    // is recorded.
    m_barraGravacaoChat = new QWidget(barra);
    m_barraGravacaoChat->setObjectName(QStringLiteral("barraGravacaoChat"));
    auto* lg = new QHBoxLayout(m_barraGravacaoChat);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->setSpacing(6);
    m_rotuloGravacaoChat =
        rotuloTexto(textoIdioma(QStringLiteral("Gravando... 0:00"), QStringLiteral("Recording... 0:00")),
                    QStringLiteral("QLabel { color: #FF6B6B; font: 700 9pt \"Segoe UI\"; }"), m_barraGravacaoChat);
    m_rotuloGravacaoChat->setObjectName(QStringLiteral("rotuloGravacaoChat"));
    lg->addWidget(m_rotuloGravacaoChat, 1);
    QPushButton* cancelar =
        criarBotao(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), m_barraGravacaoChat, false);
    cancelar->setObjectName(QStringLiteral("btnCancelarGravacaoChat"));
    lg->addWidget(cancelar);
    QPushButton* enviarAudio =
        criarBotao(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")), m_barraGravacaoChat, true);
    enviarAudio->setObjectName(QStringLiteral("btnEnviarGravacaoChat"));
    lg->addWidget(enviarAudio);
    connect(cancelar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::cancelarGravacaoChatPaciente);
    connect(enviarAudio, &QPushButton::clicked, this, &CfrmProcessosWorkstation::enviarAudioChatPaciente);
    m_barraGravacaoChat->hide();
    lh->addWidget(m_barraGravacaoChat, 1);
    connect(m_editMensagemChat, &QLineEdit::returnPressed, this, &CfrmProcessosWorkstation::enviarMensagemChatPaciente);
    connect(m_btnEnviarChat, &QPushButton::clicked, this, &CfrmProcessosWorkstation::enviarMensagemChatPaciente);
    l->addWidget(barra);
}

void CfrmProcessosWorkstation::definirEnviandoChatPaciente(bool enviando) {
    if (m_editMensagemChat) m_editMensagemChat->setEnabled(!enviando);
    if (m_btnAnexarChat) m_btnAnexarChat->setEnabled(!enviando);
    if (m_btnEnviarChat) {
        m_btnEnviarChat->setEnabled(!enviando);
        m_btnEnviarChat->setText(enviando ? textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Sending..."))
                                          : textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")));
    }
    // Lets the disabled controls and the new caption be painted before the caller blocks on the
    // network. Any pending event may run here, even one that closes the window, so this stays the
    // last statement and callers test their guarded pointer afterwards.
    QCoreApplication::processEvents();
}

bool CfrmProcessosWorkstation::enviarTextoSimplesChatPaciente(const QString& texto, QString* erro) {
    const QString base = urlBaseNuvem();
    // Returns false with `erro` untouched, so the caller falls back to its general failure text.
    if (base.isEmpty() || !m_txtUsuario || !m_txtSenha) return false;
    const QJsonObject corpo{{QStringLiteral("email"), m_txtUsuario->text()},
                            {QStringLiteral("senha"), m_txtSenha->text()},
                            {QStringLiteral("uid"), m_uidAtendimentoAtual},
                            {QStringLiteral("mensagem"), texto}};
    QString resposta;
    return postJsonNuvem(base + QStringLiteral("/api/v1/Chat/PostEnviaMensagemGrupo"), QJsonDocument(corpo), &resposta,
                         erro, temposNuvem().envioChatMs);
}

// Sends the typed text, with the pending attachments if there are some. Each call that can run
// events is followed by a test of `eu`, because the window may have been closed meanwhile.
void CfrmProcessosWorkstation::enviarMensagemChatPaciente() {
    if (!m_editMensagemChat || !m_txtUsuario || !m_txtSenha || m_uidAtendimentoAtual.isEmpty()) return;
    const QString texto = m_editMensagemChat->text().trimmed();
    const bool comAnexos = !m_anexos->pendentes().isEmpty();
    if (texto.isEmpty() && !comAnexos) return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    definirEnviandoChatPaciente(true);
    if (!eu) return;
    esconderStatusChat();
    // A notice left from an earlier send must not be shown as the result of this one.
    m_anexos->limparAviso();
    QString erro;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        obterAcessoLogadoChatPaciente();
        if (!eu) return;
        ok = comAnexos ? enviarAnexosPendentesComoMensagemChatPaciente(texto, &erro)
                       : enviarTextoSimplesChatPaciente(texto, &erro);
        if (!eu) return;
    }
    definirEnviandoChatPaciente(false);
    if (!eu) return;
    if (ok) {
        // The text and the attachments are cleared only after success, so a failed send leaves
        // them in place for another try.
        m_editMensagemChat->clear();
        if (comAnexos) {
            m_anexos->limpar();
            renderizarAnexosPendentesChatPaciente();
        }
        const QString aviso = m_anexos->aviso();
        carregarUltimaPaginaChatPaciente();
        if (!eu) return;
        // After the reload, which clears the status line.
        if (!aviso.isEmpty()) mostrarStatusChat(aviso);
    } else if (!erro.isEmpty()) {
        mostrarStatusChat(erro);
    } else {
        mostrarStatusChat(
            comAnexos
                ? textoIdioma(QStringLiteral("Falha ao enviar anexo."), QStringLiteral("Failed to send attachment."))
                : textoIdioma(QStringLiteral("Falha ao enviar mensagem."), QStringLiteral("Failed to send message.")));
    }
}

// Prepares the drawing for another conversation. With both ids at 0 the next render starts from
// the whole list and keeps its newest rows; old rows stay until that render finds no matching
// message for them. The typed text and pending attachments go too, so they cannot be sent to the
// next group.
void CfrmProcessosWorkstation::reiniciarDesenhoChatPaciente() {
    m_idInicioDesenhoChat = m_idFimDesenhoChat = 0;
    m_desenhoAteFinalChat = true;
    m_estenderAcimaChat = m_estenderAbaixoChat = 0;
    m_ancoraChat = nullptr;
    if (m_editMensagemChat) m_editMensagemChat->clear();
    m_anexos->limpar();
    renderizarAnexosPendentesChatPaciente();
}

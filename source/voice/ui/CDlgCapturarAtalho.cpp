/*
 * Starts from the given sequence, replaces it with each new combination pressed and keeps the last
 * one for the caller to read after OK. Key presses arrive in keyPressEvent, which cancels,
 * previews a lone modifier or stores a sequence in m_atalho; atualizarRotulo then redraws the
 * label from that field. This needs the keyboard focus on the dialog itself, so the constructor
 * takes it and keeps the buttons from getting it.
 */
#include "voice/ui/CDlgCapturarAtalho.h"

#include "app/Traducao.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgCapturarAtalho::CDlgCapturarAtalho(const QKeySequence& inicial, QWidget* parent)
    : QDialog(parent), m_atalho(inicial) {
    setWindowTitle(textoIdioma(QStringLiteral("Configurar atalho"), QStringLiteral("Configure shortcut")));
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto* instrucao = new QLabel(
        textoIdioma(QStringLiteral("Aperte uma tecla (única ou combinação, ex. J ou Ctrl+J). A captura fica ativa "
                                   "enquanto você mantiver essa tecla pressionada, e para quando você soltar."),
                    QStringLiteral("Press a key (single or combination, e.g. J or Ctrl+J). Capture stays active "
                                   "while you hold that key down, and stops when you release it.")),
        this);
    instrucao->setWordWrap(true);
    layout->addWidget(instrucao);
    m_rotulo = new QLabel(this);
    m_rotulo->setObjectName(QStringLiteral("lblAtalhoCapturado"));
    m_rotulo->setAlignment(Qt::AlignCenter);
    QFont fonte = m_rotulo->font();
    fonte.setPointSize(fonte.pointSize() + 4);
    // 75 is the bold weight on the 0 to 99 scale of Qt 5.
    fonte.setWeight(75);
    m_rotulo->setFont(fonte);
    layout->addWidget(m_rotulo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Enter is a key to capture like any other.
    for (QAbstractButton* b : botoes->buttons()) {
        if (auto* p = qobject_cast<QPushButton*>(b)) {
            p->setAutoDefault(false);
            p->setDefault(false);
            // A focused button would take Space as a click, and the press would not reach
            // keyPressEvent.
            p->setFocusPolicy(Qt::NoFocus);
        }
    }
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    atualizarRotulo();
}

void CDlgCapturarAtalho::atualizarRotulo() {
    m_rotulo->setText(m_atalho.isEmpty() ? textoIdioma(QStringLiteral("Nenhum atalho cadastrado"),
                                                       QStringLiteral("No shortcut configured"))
                                         : m_atalho.toString(QKeySequence::NativeText));
}

void CDlgCapturarAtalho::keyPressEvent(QKeyEvent* evento) {
    // Without this, letting go of Ctrl first while holding Ctrl+J would let the repeats of J
    // overwrite the capture with plain J.
    if (evento->isAutoRepeat()) return;
    const int tecla = evento->key();
    if (tecla == Qt::Key_Escape) {
        reject();
        return;
    }
    // Other flags, such as the keypad one, are masked out so that they do not become part of the
    // sequence.
    const int modificadores =
        int(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
    // A modifier alone shows what is held (itself included; some platforms
    // report it in the event's modifiers only from the next event on).
    const int sozinho = tecla == Qt::Key_Shift     ? int(Qt::ShiftModifier)
                        : tecla == Qt::Key_Control ? int(Qt::ControlModifier)
                        : tecla == Qt::Key_Meta    ? int(Qt::MetaModifier)
                        : tecla == Qt::Key_Alt     ? int(Qt::AltModifier)
                                                   : 0;
    if (sozinho) {
        // Only the label changes; m_atalho keeps its last value until a non-modifier key arrives.
        m_rotulo->setText(QKeySequence(modificadores | sozinho).toString(QKeySequence::NativeText));
        return;
    }
    // Key code and modifier bits do not overlap, so OR joins them: J (0x4A) with Ctrl (0x04000000)
    // gives 0x0400004A. Each press replaces the whole sequence instead of adding a second step to
    // it.
    m_atalho = QKeySequence(tecla | modificadores);
    atualizarRotulo();
}

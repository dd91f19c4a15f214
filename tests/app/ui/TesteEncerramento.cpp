// The end of a test program closes the windows still open as the program's
// own end does: each window no widget owns, with what it owns. A window that
// has an owner (a combo box's popup list, a dialog) must not go before it:
// the combo box keeps a plain pointer to its popup and reads it when its
// window hides it on the way out.
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <vector>

namespace {

/// A window that says when its own deletion begins, before Qt deletes what
/// it owns.
class JanelaDona : public QWidget {
public:
    explicit JanelaDona(bool* indo) : m_indo(indo) {}
    ~JanelaDona() override { *m_indo = true; }

private:
    bool* m_indo;
};

}  // namespace

TEST(Encerramento, EveryWindowLeftOpenGoesAndOneWithAnOwnerOnlyWithItsOwner) {
    ozra::teste::aplicacao();
    // Qt lists its windows in an order that changes from run to run: with
    // this many, some popup or dialog comes before its owner in any run.
    constexpr int kJanelas = 24;
    std::deque<bool> indo(kJanelas, false);
    std::vector<QPointer<QWidget>> todas;
    int antesDoDono = 0;
    for (int i = 0; i < kJanelas; ++i) {
        auto* janela = new JanelaDona(&indo[size_t(i)]);
        auto* lista = new QComboBox(janela);
        lista->addItems({QStringLiteral("Axial"), QStringLiteral("Coronal")});
        QWidget* popup = lista->view()->window();
        ASSERT_NE(popup, janela);
        ASSERT_TRUE(popup->isWindow());
        auto* dialogo = new QDialog(janela);
        for (QWidget* dependente : {popup, static_cast<QWidget*>(dialogo)}) {
            QObject::connect(dependente, &QObject::destroyed, [&antesDoDono, &indo, i] {
                if (!indo[size_t(i)]) ++antesDoDono;
            });
            todas.emplace_back(dependente);
        }
        todas.emplace_back(janela);
        janela->resize(120, 60);
        janela->show();
        dialogo->show();
    }

    ozra::teste::encerrarAplicacao();

    EXPECT_EQ(antesDoDono, 0) << "a popup or a dialog was deleted while its window still stood";
    for (const QPointer<QWidget>& w : todas) EXPECT_TRUE(w.isNull());
    // The later tests of this program get an application of their own.
    ozra::teste::aplicacao();
}

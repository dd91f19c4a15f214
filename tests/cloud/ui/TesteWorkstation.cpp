// The register of the open cloud workstation window: closing it on the way
// out, a window that refuses to close being kept.
#include "cloud/ui/Workstation.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QCloseEvent>

using namespace ozra::teste;

namespace {

class Estacao : public QWidget {
public:
    bool recusar = false;
    int pedidos = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++pedidos;
        if (recusar)
            e->ignore();
        else
            e->accept();
    }
};

}  // namespace

TEST(WorkstationNuvem, ClosingWithoutAWindowSucceedsAndAWindowThatRefusesIsKept) {
    aplicacao();
    workstationNuvem().clear();
    EXPECT_TRUE(fecharWorkstation());
    Estacao janela;
    janela.recusar = true;
    workstationNuvem() = &janela;
    janela.show();
    EXPECT_FALSE(fecharWorkstation());
    EXPECT_EQ(janela.pedidos, 1);
    EXPECT_EQ(workstationNuvem().data(), &janela) << "kept";
    EXPECT_TRUE(janela.isVisible());
    janela.recusar = false;
    fecharWorkstationSemRetorno();
    EXPECT_EQ(janela.pedidos, 2);
    EXPECT_TRUE(workstationNuvem().isNull()) << "forgotten once closed";
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(fecharWorkstation()) << "nothing left to close";
    EXPECT_EQ(janela.pedidos, 2);
}

// A test that asks the application to quit with no event loop running (the
// window's File > Exit does) must not take the event loops of the tests
// after it in the same process: the second case runs right after the first
// in the declared order and waits through a loop of its own.
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

/// Whether a QEventLoop ran until a timer of its own ended it.
bool lacoRoda() {
    QEventLoop laco;
    bool rodou = false;
    QTimer::singleShot(0, &laco, [&] {
        rodou = true;
        laco.quit();
    });
    laco.exec();
    return rodou;
}

}  // namespace

TEST(SaidaPedida, AQuitAskedWithNoLoopRunningEndsEveryLoopOfThatTest) {
    ozra::teste::aplicacao();
    ASSERT_TRUE(lacoRoda());
    QCoreApplication::exit(0);
    EXPECT_FALSE(lacoRoda()) << "Qt no longer keeps a quit asked outside any loop";
}

TEST(SaidaPedida, TheNextTestsLoopsRunAfterAQuitAskedInAnEarlierTest) {
    ozra::teste::aplicacao();
    EXPECT_TRUE(lacoRoda());
}

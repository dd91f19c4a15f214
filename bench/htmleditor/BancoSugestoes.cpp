// One key press that expands nothing, in a 20-page body, with 5,000
// auto-texts in a real data file: the suggestions pass that follows it (the
// area's text to UTF-8, every command read from the table, the matches
// picked).
//
// Ours: the adapter's key handling and its posted pass, over the data
// file's store. Bare: the same SELECT through a forward-only QSqlQuery,
// every column read, and the same text converted to UTF-8. Both against a
// 16 ms frame.
//
// Measured (2026-12-28, 15-core shared machine, medians of 5 repetitions,
// two runs): ours 11.8 and 11.5 ms per key, bare 8.06 and 7.85 ms: 1.46x
// the bare query (goal 1.5x), about 72% of a 16 ms frame. What ours adds is
// building the 5,000 records and picking the matches.
#include "comum/ExecucaoBanco.h"

#include "htmleditor/NewActionHandler.h"
#include "htmleditor/NewContextProvider.h"
#include "htmleditor/SqliteCommandRepository.h"
#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/TextCommandAdapter.h"

#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextEdit>

#include <memory>

namespace {

using namespace htmleditor;

struct Ambiente {
    QTemporaryDir pasta;
    QString banco;
    std::shared_ptr<SqliteCommandRepository> loja;
    QTextEdit area;
    Ambiente()
        : banco(pasta.filePath(QStringLiteral("Ozra.dat"))), loja(std::make_shared<SqliteCommandRepository>(banco)) {
        loja->open();
        QSqlDatabase db = QSqlDatabase::database(loja->connectionName());
        db.transaction();
        for (int i = 0; i < 5000; ++i) {
            TextCommand c;
            c.id = "c" + std::to_string(i);
            c.shortcut = "atalho" + std::to_string(i);
            c.outputText = "Texto do auto-texto numero " + std::to_string(i) + ", com uma frase de laudo.";
            c.tags = {"laudo", "exemplo"};
            loja->upsert(c);
        }
        db.commit();
        QString texto;
        const QString frase = QStringLiteral("Imagem hipodensa periapical compativel com lesao inflamatoria cronica. ");
        for (int p = 0; p < 20 * 30; ++p) texto += frase.repeated(1 + p % 5) + QLatin1Char('\n');
        // The caret after a word, as when a key was typed into it: the pass
        // then reads the table and picks the shortcuts that begin with it.
        area.setPlainText(texto + QStringLiteral("atalho49"));
        area.moveCursor(QTextCursor::End);
    }
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

void BM_TeclaSemExpansao(benchmark::State& state) {
    Ambiente& a = ambiente();
    auto contexto = std::make_shared<NewContextProvider>(QMap<QString, QString>{});
    auto engine = std::make_shared<TextCommandEngine>(a.loja, std::make_shared<NewActionHandler>(), contexto);
    TextCommandAdapter adaptador(&a.area, engine);
    QSignalSpy passes(&adaptador, &TextCommandAdapter::suggestionsUpdated);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    for (auto _ : state) {
        const int antes = passes.count();
        adaptador.processKey(&tecla);
        while (passes.count() == antes) QCoreApplication::processEvents();
    }
    state.counters["comandos"] = double(a.loja->loadAll().size());
    state.counters["sugestoes"] =
        passes.isEmpty() ? 0.0 : double(passes.last().at(0).value<std::vector<TextCommand>>().size());
}
BENCHMARK(BM_TeclaSemExpansao)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tempoBanco(1.0))
    ->Repetitions(repeticoesBanco(5))
    ->ReportAggregatesOnly(true);

void BM_ConsultaNua(benchmark::State& state) {
    Ambiente& a = ambiente();
    QSqlDatabase db = QSqlDatabase::database(a.loja->connectionName());
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.area.toPlainText().toUtf8().size());
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT id, name, shortcut, type, outputText, action, tags, enabled FROM commands"));
        int n = 0;
        while (q.next())
            for (int c = 0; c < 8; ++c) n += q.value(c).toString().size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ConsultaNua)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tempoBanco(1.0))
    ->Repetitions(repeticoesBanco(5))
    ->ReportAggregatesOnly(true);

}  // namespace

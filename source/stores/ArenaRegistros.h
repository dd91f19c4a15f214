#pragma once
// Who frees the records a kind of store makes.
//
// Records of the catalogues (analyses and their rows, factors, normal
// ranges, races, variables, patients) travel: a search's list, an editor,
// an analysis row's cached factor, the open study's copy and the shared
// store's catalogue may all hold the same record, and a store's list may
// drop it while others still point at it. So no single list can free it.
// Instead every store of a kind shares one arena: the records the stores
// made (and those handed to it with adotar) live as long as any store of
// that kind lives, and are freed, each once, when the last one goes. The
// shared store of the window keeps its catalogues for the window's life,
// so nothing a window shows is freed under it; a program or a test that
// lets go of every store of a kind gets its records back. A record handed
// over while no store of its kind lives (a row of an analysis read on its
// own) has no store to go with: it lives until the program ends.
//
// One arena per record type T for the whole process (a function-local
// static of the template; the program's libraries export it once), guarded
// by a mutex since the fuzz targets and readers may build stores off the
// UI thread.

#include <mutex>
#include <unordered_set>
#include <vector>

template <class T>
class ArenaRegistros {
public:
    /// A store of the kind begins: the arena lives at least as long.
    ArenaRegistros() {
        const std::lock_guard<std::mutex> trava(estado().mutex);
        ++estado().lojas;
    }
    ArenaRegistros(const ArenaRegistros&) : ArenaRegistros() {}
    ArenaRegistros& operator=(const ArenaRegistros&) { return *this; }

    /// The last store of the kind going frees every record of the arena.
    ~ArenaRegistros() {
        std::vector<T*> livres;
        {
            const std::lock_guard<std::mutex> trava(estado().mutex);
            if (--estado().lojas > 0) return;
            livres.assign(estado().registros.begin(), estado().registros.end());
            estado().registros.clear();
        }
        for (T* r : livres) delete r;
    }

    /// Hands `registro` (made with new; null is ignored) to the arena, which
    /// frees it with the last store of the kind, or at the program's end
    /// when none lives now; handing it again changes nothing. Returns it.
    static T* adotar(T* registro) {
        if (!registro) return registro;
        Estado& e = estado();
        const std::lock_guard<std::mutex> trava(e.mutex);
        if (e.registros.count(registro) || e.ateOFim.count(registro)) return registro;
        (e.lojas > 0 ? e.registros : e.ateOFim).insert(registro);
        return registro;
    }

    /// Frees `registro` now, and the arena forgets it: for records read for
    /// one look, which nothing else can hold yet (null is ignored).
    static void liberar(T* registro) {
        if (!registro) return;
        {
            Estado& e = estado();
            const std::lock_guard<std::mutex> trava(e.mutex);
            e.registros.erase(registro);
            e.ateOFim.erase(registro);
        }
        delete registro;
    }

    /// Whether the arena holds `registro` (to free with the stores or at
    /// the end).
    static bool adotado(const T* registro) {
        Estado& e = estado();
        const std::lock_guard<std::mutex> trava(e.mutex);
        T* r = const_cast<T*>(registro);
        return e.registros.count(r) > 0 || e.ateOFim.count(r) > 0;
    }

    /// How many stores of the kind live now.
    static int lojasVivas() {
        const std::lock_guard<std::mutex> trava(estado().mutex);
        return estado().lojas;
    }

private:
    struct Estado {
        std::mutex mutex;
        int lojas = 0;
        /// Freed when the last store goes.
        std::unordered_set<T*> registros;
        /// Handed over while no store lived: kept until the program ends.
        std::unordered_set<T*> ateOFim;
    };
    // Never destroyed: a store held by a static object made before the
    // first store (a benchmark's environment, a test's fixture) goes at
    // exit after any static arena would have gone, and must still find it.
    // What it holds at the end stays reachable from here, so the leak
    // checker does not count it.
    static Estado& estado() {
        static Estado* e = new Estado;
        return *e;
    }
};

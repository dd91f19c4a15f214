#pragma once
// A viewing position received in the chat, read as its Apply reads it: the
// message text is outside input.

#include "app/CPosicao.h"
#include "stores/Filtro.h"

#include <QString>

#include <memory>

class QJsonObject;
class QWidget;

/// A received filter with more points than this in one of its lists is not
/// installed.
inline constexpr int kMaximoPontosFiltroChat = 4096;

struct PosicaoRecebidaChat {
    /// The text is a JSON object; nothing else below is read otherwise.
    bool objeto = false;
    /// The view state under "posicao", through CPosicao::lerJson.
    CPosicao posicao;
    /// The state's filter name (Latin-1, trimmed).
    QString nomeFiltro;
    /// The payload's "filtro3d", named `nomeFiltro`: only when that name is
    /// one safe file name ending in ".f3d" or ".flt" and no point list is
    /// beyond the bound.
    std::unique_ptr<Filtro> filtro;
    bool solumbraAberto = false;
};

/// `texto` (a message's text) read as a received position.
PosicaoRecebidaChat lerPosicaoRecebidaChat(const QString& texto);

/// The filter of `carga` under `nome`, or null when the name or the point
/// lists are refused (see PosicaoRecebidaChat::filtro) or it has none.
std::unique_ptr<Filtro> filtroRecebidoChat(const QJsonObject& carga, const QString& nome);

/// The view state's filter name: its Latin-1 field up to the first NUL,
/// trimmed.
QString nomeFiltroPosicaoChat(const CPosicao& posicao);

/// Adds a received filter to the study open in `dono` (through the main
/// window's hooks) unless the study has one of that name in any letter
/// case, saving it first into the study folder under its name; false,
/// writing nothing, otherwise (no filter, no viewer, no hooks, no folder,
/// a failed save).
bool instalarFiltroRecebidoChat(QWidget* dono, std::unique_ptr<Filtro> filtro);

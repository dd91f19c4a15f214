#pragma once
// Who this installation is to the maker's support service: a random
// identifier made once, on first use, and kept in the settings
// ("IdentificadorInstalacao"), never the system's machine id; and the
// product code, a constant of this program.

#include <QString>

/// The product code the support service knows this program by.
inline constexpr int kCodigoProduto = 7;

/// The installation's identifier (32 hexadecimal digits); made and stored
/// at once in the INI file when there is none yet.
QString identificadorInstalacao();

#pragma once
// The owner of one run's model cache folder (extrairPacoteModelos): the
// folder and everything in it are removed when the owner goes, whether the
// run succeeded, failed or was cancelled. The canal run destroys it after
// the inference session that reads the model from it.

#include <string>

class PastaCacheModelos {
public:
    /// Takes `pasta` (UTF-8; empty owns nothing).
    explicit PastaCacheModelos(std::string pasta);
    /// Removes the folder recursively when the path is not empty. Links in
    /// it are removed, never followed.
    ~PastaCacheModelos();
    PastaCacheModelos(const PastaCacheModelos&) = delete;
    PastaCacheModelos& operator=(const PastaCacheModelos&) = delete;

    const std::string& caminho() const { return m_pasta; }

private:
    std::string m_pasta;
};

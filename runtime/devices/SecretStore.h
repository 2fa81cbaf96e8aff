#pragma once

#include <QString>

namespace quenvaris::runtime {

// Secrets that form files must not hold in clear, kept under a key that the form file holds
// instead: in the desktop's credential store where one runs, else in a file of a folder that
// only the user may read. Keys are made here; a key of another shape (an edited form file)
// reads nothing and writes nowhere.
QString newSecretKey();
// The same key for the same seed, every time.
QString secretKeyFor(const QString &seed);
bool isSecretKey(const QString &key);
// Empty when nothing is kept under the key.
QString readSecret(const QString &key);
// Throws std::runtime_error when the secret cannot be kept.
void writeSecret(const QString &key, const QString &secret);
// Nothing is kept under the key afterwards.
void removeSecret(const QString &key);

// Where the file store keeps its files; the tests point it elsewhere.
QString secretFolder();
void setSecretFolderForTests(const QString &folder);

} // namespace quenvaris::runtime

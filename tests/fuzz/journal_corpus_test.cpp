// The fuzz target's seed corpus, fed through its entry point in every test run.
#include "JournalFuzzInput.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Every file in the corpus folder is one seed; the folder path comes from the build as
// QUENVARIS_JOURNAL_CORPUS.
TEST(JournalFuzzCorpus, NoSeedChangesAFileOutsideTheProject)
{
    const QDir corpus(QStringLiteral(QUENVARIS_JOURNAL_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files);
    // An empty or misplaced corpus folder fails here instead of passing with nothing run.
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString &seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        // EXPECT rather than ASSERT, so a failing seed still lets the later seeds run, and each
        // failure names its seed.
        EXPECT_TRUE(quenvaris::testing::runJournalFuzzInput(
            reinterpret_cast<const std::uint8_t *>(bytes.constData()), size_t(bytes.size())))
            << seed.toStdString();
    }
}

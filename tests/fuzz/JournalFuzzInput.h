#pragma once

#include <cstddef>
#include <cstdint>

namespace quenvaris::testing {

// Puts the input as a record of an interrupted save into a project folder of a private
// temporary sandbox and recovers the project, agreeing to everything. The first byte chooses
// the place: even, the record lies beside the files as it is; odd, it goes to the private
// journal folder with each name it holds made a path (a plain name in the project folder,
// "o:" followed by a name outside the project, "j:" in the journal folder). Answers false when
// a file outside the project changed.
bool runJournalFuzzInput(const std::uint8_t *data, std::size_t size);

} // namespace quenvaris::testing

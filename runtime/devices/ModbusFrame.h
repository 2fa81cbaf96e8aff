#pragma once

#include <cstdint>
#include <vector>

namespace quenvaris::runtime::modbus {

// Modbus TCP application data units: a 7-byte header (transaction id, protocol id 0, length of
// what follows, unit id) and the protocol data unit (function code and its data).
constexpr int kHeaderSize = 7;
constexpr int kMaxAnswerSize = 260;

std::vector<std::uint8_t> frame(std::uint16_t transaction,
                                std::uint8_t unit,
                                const std::vector<std::uint8_t> &pdu);

// How many bytes the whole answer holds, read from its header; 0 when the header cannot begin
// an answer (another protocol, or a length no answer has).
int answerSize(const std::uint8_t *header);

enum class AnswerFault {
    None,
    OtherTransaction, // the rest of an earlier answer, or another client's
    OtherUnit,
    OtherFunction,
    Malformed, // a length that does not fit what was asked
    Exception, // the server refused the request: exceptionCode says why
};

struct AnswerCheck
{
    AnswerFault fault = AnswerFault::None;
    int exceptionCode = 0;
    int unit = 0; // the unit the answer came from
};

// Checks a whole answer (answerSize() bytes) against the request it should answer.
// expectedPduSize is the size of the answer's protocol data unit when it is not an exception.
AnswerCheck checkAnswer(const std::vector<std::uint8_t> &request,
                        const std::vector<std::uint8_t> &answer,
                        int expectedPduSize);

} // namespace quenvaris::runtime::modbus

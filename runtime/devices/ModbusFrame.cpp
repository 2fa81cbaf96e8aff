/*
 * Frames Modbus TCP requests and checks answers. answerSize() tells from an answer's first six
 * bytes how many to read in all, and checkAnswer() then holds the whole answer against the framed
 * request, field by field in header order.
 */
#include "ModbusFrame.h"

namespace quenvaris::runtime::modbus {

namespace {

// Reads a big-endian 16-bit field, so the bytes 0x01 0x02 give 258.
int word(const std::uint8_t *bytes)
{
    return (bytes[0] << 8) | bytes[1];
}

} // namespace

std::vector<std::uint8_t> frame(std::uint16_t transaction,
                                std::uint8_t unit,
                                const std::vector<std::uint8_t> &pdu)
{
    // The length field counts the unit id and the PDU, so a 5-byte PDU gives 6.
    const auto length = std::uint16_t(pdu.size() + 1);
    std::vector<std::uint8_t> adu{std::uint8_t(transaction >> 8),
                                  std::uint8_t(transaction),
                                  0,
                                  0,
                                  std::uint8_t(length >> 8),
                                  std::uint8_t(length),
                                  unit};
    adu.insert(adu.end(), pdu.begin(), pdu.end());
    return adu;
}

int answerSize(const std::uint8_t *header)
{
    // A protocol id other than 0 cannot begin a Modbus answer.
    if (word(header + 2) != 0)
        return 0;
    // The unit id and at least a function code and an exception code or a byte of data.
    const int length = word(header + 4);
    // A length of 5 gives 11 bytes in all; 255 would give 261, which exceeds kMaxAnswerSize and
    // yields 0.
    if (length < 3 || 6 + length > kMaxAnswerSize)
        return 0;
    return 6 + length;
}

AnswerCheck checkAnswer(const std::vector<std::uint8_t> &request,
                        const std::vector<std::uint8_t> &answer,
                        int expectedPduSize)
{
    AnswerCheck check;
    // Filled in even when the answer fails a check.
    check.unit = answer[6];
    // The transaction is checked first, so the rest of an earlier answer counts as
    // OtherTransaction whatever else differs.
    if (word(answer.data()) != word(request.data()))
        check.fault = AnswerFault::OtherTransaction;
    else if (answer[6] != request[6])
        check.fault = AnswerFault::OtherUnit;
    else if (answer[7] == (request[7] | 0x80) && answer.size() == kHeaderSize + 2) {
        check.fault = AnswerFault::Exception;
        check.exceptionCode = answer[8];
    } else if (answer[7] != request[7])
        check.fault = AnswerFault::OtherFunction;
    else if (int(answer.size()) != kHeaderSize + expectedPduSize)
        check.fault = AnswerFault::Malformed;
    return check;
}

} // namespace quenvaris::runtime::modbus

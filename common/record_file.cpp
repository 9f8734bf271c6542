// Fixed-size record access over a byte buffer.
#include "common/record_file.h"

#include <algorithm>
#include <cstring>

#include "common/vb_error.h"

namespace vb {

RecordFile::RecordFile(std::vector<uint8_t> bytes, int recordLength)
    : bytes_(std::move(bytes)), len_(recordLength) {
    if (len_ <= 0) throwError(kErrBadFileName);
}

// Records count from 1 and offsets from 0: with 20-byte records, record 3 at offset 4 gives 2 * 20
// + 4 = 44. The buffer's size is not checked here, so callers test hasRecord or call ensure before
// touching the bytes.
size_t RecordFile::position(int rec, int offset) const {
    if (rec < 1 || offset < 0 || offset >= len_) throwError(kErrBadFileName);
    return static_cast<size_t>(rec - 1) * static_cast<size_t>(len_) + static_cast<size_t>(offset);
}

// Only ever grows the buffer; the zero fill makes records skipped by a write read as zeros.
void RecordFile::ensure(size_t size) {
    if (bytes_.size() < size) bytes_.resize(size, 0);
}

int16_t RecordFile::value(int rec, int slot) const {
    size_t pos = position(rec, (slot - 1) * 2);
    // Both bytes of the slot must lie inside the record: with length 5, slot 3 starts at offset 4
    // and is refused.
    if (slot < 1 || (slot - 1) * 2 + 1 >= len_) throwError(kErrBadFileName);
    if (!hasRecord(rec)) return 0;
    // Low byte first: FE FF becomes 0xFFFE, which is -2 once signed.
    uint16_t v = static_cast<uint16_t>(bytes_[pos] | (bytes_[pos + 1] << 8));
    return static_cast<int16_t>(v);
}

void RecordFile::values(int rec, std::span<int16_t> out) const {
    if (out.size() * 2 > static_cast<size_t>(len_)) throwError(kErrBadFileName);
    const size_t pos = position(rec, 0);
    if (!hasRecord(rec)) {
        std::fill(out.begin(), out.end(), int16_t(0));
        return;
    }
    const uint8_t* b = bytes_.data() + pos;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | (b[2 * i + 1] << 8)));
}

void RecordFile::setValue(int rec, int slot, int16_t v) {
    if (slot < 1 || (slot - 1) * 2 + 1 >= len_) throwError(kErrBadFileName);
    size_t pos = position(rec, (slot - 1) * 2);
    // Grows to the end of the whole record, not just the slot, so a write never leaves its record
    // partial.
    ensure(static_cast<size_t>(rec) * static_cast<size_t>(len_));
    uint16_t u = static_cast<uint16_t>(v);
    bytes_[pos] = static_cast<uint8_t>(u & 0xFF);
    bytes_[pos + 1] = static_cast<uint8_t>(u >> 8);
}

std::string RecordFile::bytesAt(int rec, int offset, int count) const {
    // A negative offset passes this test but is refused by position.
    if (count < 0 || offset + count > len_) throwError(kErrBadFileName);
    size_t pos = position(rec, offset);
    if (!hasRecord(rec)) return std::string(static_cast<size_t>(count), '\0');
    return std::string(reinterpret_cast<const char*>(bytes_.data() + pos),
                       static_cast<size_t>(count));
}

void RecordFile::setBytes(int rec, int offset, std::string_view data) {
    if (offset + static_cast<int>(data.size()) > len_) throwError(kErrBadFileName);
    size_t pos = position(rec, offset);
    ensure(static_cast<size_t>(rec) * static_cast<size_t>(len_));
    // An empty view may carry a null pointer, which memcpy must not get; the buffer has still
    // grown to hold the record.
    if (!data.empty()) std::memcpy(bytes_.data() + pos, data.data(), data.size());
}

void RecordFile::append(std::string_view data) {
    // Adds at the buffer's current end without padding to a record boundary, so alignment depends
    // on the lengths appended.
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

}  // namespace vb

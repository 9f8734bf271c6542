// Random access to numbered fixed-size records over a byte buffer, little-endian 16-bit values.
// The one place record bytes are read or written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class RecordFile {
  public:
    // `bytes` is the whole file; records are numbered from 1. A partial trailing record is
    // not a record: it is ignored on reading and kept as it is until a write reaches it.
    RecordFile(std::vector<uint8_t> bytes, int recordLength);
    explicit RecordFile(int recordLength) : RecordFile({}, recordLength) {}

    int recordLength() const { return len_; }
    // Number of whole records.
    int recordCount() const { return static_cast<int>(bytes_.size() / static_cast<size_t>(len_)); }
    bool hasRecord(int rec) const { return rec >= 1 && rec <= recordCount(); }

    // Value `slot` (counted from 1) of record `rec` as a signed 16-bit integer.
    // A record that is not in the file reads as zeros, as a read past the end does.
    int16_t value(int rec, int slot) const;
    // Values 1 to out.size() of record `rec` at once, as value() reads each (zeros for a record
    // not in the file).
    void values(int rec, std::span<int16_t> out) const;
    // Writes value `slot` of record `rec`; the file grows (with zero records) as needed.
    void setValue(int rec, int slot, int16_t v);

    // Bytes [offset, offset+count) of record `rec`, offset from 0.
    std::string bytesAt(int rec, int offset, int count) const;
    void setBytes(int rec, int offset, std::string_view data);
    // Appends bytes after the last one; a partial record among them stays one.
    void append(std::string_view data);
    // Room for a file of `bytes` bytes, so that writing it record by record moves nothing.
    void reserve(size_t bytes) { bytes_.reserve(bytes); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    size_t position(int rec, int offset) const;
    void ensure(size_t size);

    std::vector<uint8_t> bytes_;
    int len_;
};

}  // namespace vb

#pragma once
// A zip file written front to back as its parts are produced: a part the program writes is
// deflated as its bytes come, a part kept from the source archive is copied as its compressed
// bytes. Nothing is held whole; the file goes through a FileReplacement, so the old file at the
// path stays as it was until finish() renames the new one over it, and a failure on the way
// (a full disk) leaves it untouched.
#include "core/storage/file_replacement.h"
#include "core/workbook/workbook_errors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

class ZipStreamWriter {
public:
    explicit ZipStreamWriter(const QString& path);
    ~ZipStreamWriter();
    ZipStreamWriter(const ZipStreamWriter&) = delete;
    ZipStreamWriter& operator=(const ZipStreamWriter&) = delete;

    // Creates the temporary file beside the path.
    WorkbookStatus open();
    // Entry `index` of `source` as it is stored there (its compressed bytes, time and checksum).
    WorkbookStatus copy(zip* source, uint64_t index);
    // A part written by the program: begin, its bytes in any number of pieces, end.
    WorkbookStatus begin(const std::string& name);
    WorkbookStatus write(std::string_view bytes);
    WorkbookStatus end();
    // A whole part at once.
    WorkbookStatus add(const std::string& name, std::string_view bytes);
    // Writes the directory and puts the file in place of the old one.
    WorkbookStatus finish();

    // The first failure; every call after it does nothing and returns it again.
    const WorkbookStatus& status() const { return m_status; }

private:
    struct Entry {
        std::string name;
        uint16_t method = 0;
        uint16_t time = 0;
        uint16_t date = 0;
        uint32_t crc = 0;
        uint64_t compressedSize = 0;
        uint64_t size = 0;
        uint64_t offset = 0;
    };
    struct Deflater;

    WorkbookStatus fail(int error, const QString& detail);
    WorkbookStatus failWrite(const IoResult& io);
    void putHeader(const Entry& entry);
    void put(const char* data, size_t size);
    WorkbookStatus flushOut();
    WorkbookStatus deflatePending(bool last);

    FileReplacement m_file;
    WorkbookStatus m_status;
    std::vector<Entry> m_entries;
    std::string m_out;      // bytes not yet in the file
    uint64_t m_written = 0; // bytes in the file
    std::unique_ptr<Deflater> m_deflater;
    std::string m_pending;  // bytes of the open part not yet deflated
};
